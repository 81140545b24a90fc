#pragma once
// Sky brightness and naked-eye limiting magnitude after Schaefer's model of 1998 ("To the Visual
// Limits"), in the five bands U, B, V, R and I: the extinction of the air for a site and season, the
// brightness of the night sky, moonlight, twilight and daylight at a point of the sky, and the faintest
// star the eye sees there.

enum SkyBand { kBandU, kBandB, kBandV, kBandR, kBandI, kSkyBandCount };

struct SkyConditions {
  double moonPhaseDeg = 150.0;     // phase angle: 0 full, 180 new
  double moonZenithDeg = 180.0;    // zenith distances
  double sunZenithDeg = 180.0;
  double objectZenithDeg = 0.0;
  double moonDistanceDeg = 180.0;  // angular distances of the object from the Moon and the Sun
  double sunDistanceDeg = 180.0;
  double heightM = 0.0;            // observer above sea level
  double latitudeDeg = 56.0;
  double temperatureC = 20.0;
  double humidityPercent = 40.0;
  double year = 2004.0;
  double month = 7.0;              // 1 to 12
};

struct SkyBrightnessResult {
  double extinctionCoefficient[kSkyBandCount];  // magnitudes per air mass at the zenith
  double extinction[kSkyBandCount];             // magnitudes lost by the object at its zenith distance
  // The model's brightness unit: divided by 1.11e-15 it gives nanolamberts; -2.5 log10(b) - 11.055 is
  // magnitudes per square arcsecond.
  double brightness[kSkyBandCount];
  double brightnessNanolamberts;                // V band
  double limitingMagnitude;                     // V band, for an eye of normal acuity
};

SkyBrightnessResult CalcSkyBrightness(const SkyConditions& conditions);

// Sky brightness in the model's unit turned into magnitudes per square arcsecond.
double SkyBrightnessToMagPerArcsec2(double brightness);
