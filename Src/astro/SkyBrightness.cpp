#include "astro/SkyBrightness.h"

#include <algorithm>
#include <cmath>

#include "core/AngleConstants.h"

namespace {

struct BandData {
  double wavelength;     // micrometres
  double moonMag;        // magnitude constant of the band (the brightness zero point)
  double ozone;          // ozone absorption per unit of the ozone factor
  double water;          // water-vapour absorption per unit of the water factor
  double nightSky;       // dark-sky brightness at the zenith
  double moonColour;     // colour of moonlight against V
  double sunMag;         // the Sun's magnitude in the band
};

const BandData kBands[kSkyBandCount] = {
    {0.365, -10.93, 0.000, 0.074, 8.0e-14, 1.36, -25.96},
    {0.44, -10.45, 0.000, 0.045, 7.0e-14, 0.91, -26.09},
    {0.55, -11.05, 0.031, 0.031, 1.0e-13, 0.00, -26.74},
    {0.70, -11.90, 0.008, 0.020, 1.0e-13, -0.76, -27.26},
    {0.90, -12.70, 0.000, 0.015, 3.0e-13, -1.17, -27.55},
};

double Pow10(double x) { return std::pow(10.0, x); }

// Air mass toward a zenith distance (radians) for the scattered light; 40 at and below the horizon.
double AirMass(double z) {
  const double c = std::cos(z);
  return c > 0.0 ? 1.0 / (c + 0.025 * std::exp(-11.0 * c)) : 40.0;
}

// Light scattered toward a direction rho degrees from a bright body (Mie and Rayleigh parts).
double ScatteringFunction(double rhoDeg) {
  const double c = std::cos(rhoDeg * kDegToRad);
  return 6.2e7 / (rhoDeg * rhoDeg) + Pow10(6.15 - rhoDeg / 40.0) + Pow10(5.36) * (1.06 + c * c);
}

}  // namespace

double SkyBrightnessToMagPerArcsec2(double brightness) { return -2.5 * std::log10(brightness) - 11.055; }

SkyBrightnessResult CalcSkyBrightness(const SkyConditions& in) {
  SkyBrightnessResult out{};
  // The formulas are singular at 100 % humidity, in the Moon's and the Sun's centres and below the
  // horizon; the inputs are held just inside the range where they mean something.
  const double rh = std::clamp(in.humidityPercent, 0.0, 99.9) / 100.0;
  const double zDeg = std::clamp(in.objectZenithDeg, 0.0, 90.0);
  const double rmDeg = std::max(in.moonDistanceDeg, 0.25);
  const double rsDeg = std::max(in.sunDistanceDeg, 0.25);
  const double z = zDeg * kDegToRad;
  const double lat = in.latitudeDeg * kDegToRad;
  const double season = (in.month - 3.0) * kPi / 6.0;
  const double hemisphere = in.latitudeDeg < 0.0 ? -1.0 : 1.0;

  // Extinction per air mass: Rayleigh scattering, aerosols (humidity, height, season), ozone (latitude,
  // season) and water vapour (humidity, temperature, height).
  const double rayleigh = 0.1066 * std::exp(-in.heightM / 8200.0);
  const double humidityFactor = rh > 0.0 ? std::pow(1.0 - 0.32 / std::log(rh), 1.33) : 1.0;
  const double aerosol = 0.1 * std::exp(-in.heightM / 1500.0) * humidityFactor *
                         (1.0 + 0.33 * hemisphere * std::sin(season));
  const double ozone = (3.0 + 0.4 * (lat * std::cos(season) - std::cos(3.0 * lat))) / 3.0;
  const double water = 0.94 * rh * std::exp(in.temperatureC / 15.0) * std::exp(-in.heightM / 8200.0);

  // Separate air masses of the gases, the aerosols (lower layer) and the ozone (a layer 20 km up).
  const double cz = std::cos(z);
  const double airGas = 1.0 / (cz + 0.0286 * std::exp(-10.5 * cz));
  const double airAerosol = 1.0 / (cz + 0.0123 * std::exp(-24.5 * cz));
  const double sOzone = std::sin(z) / (1.0 + 20.0 / 6378.0);
  const double airOzone = 1.0 / std::sqrt(1.0 - sOzone * sOzone);

  const double air = AirMass(z);
  const double airMoon = AirMass(in.moonZenithDeg * kDegToRad);
  const double airSun = AirMass(in.sunZenithDeg * kDegToRad);
  const double moonV = -12.73 + 0.026 * std::fabs(in.moonPhaseDeg) + 4e-9 * std::pow(in.moonPhaseDeg, 4);
  const double solarCycle = 1.0 + 0.3 * std::cos(kTwoPi * (in.year - 1992.0) / 11.0);
  const double sz = std::sin(z);
  const double vanRhijn = 0.4 + 0.6 / std::sqrt(1.0 - 0.96 * sz * sz);
  const double fMoon = ScatteringFunction(rmDeg);
  const double fSun = ScatteringFunction(rsDeg);

  for (int i = 0; i < kSkyBandCount; ++i) {
    const BandData& b = kBands[i];
    const double kr = rayleigh * std::pow(b.wavelength / 0.55, -4.0);
    const double ka = aerosol * std::pow(b.wavelength / 0.55, -1.3);
    const double ko = ozone * b.ozone;
    const double kw = water * b.water;
    const double k = kr + ka + ko + kw;
    out.extinctionCoefficient[i] = k;
    out.extinction[i] = (kr + kw) * airGas + ka * airAerosol + ko * airOzone;

    const double transmitted = Pow10(-0.4 * k * air);
    const double night = b.nightSky * solarCycle * vanRhijn * transmitted;

    // Moonlight scattered toward the object; none while the Moon is below the horizon.
    double moon = 0.0;
    if (in.moonZenithDeg <= 90.0) {
      const double c3 = Pow10(-0.4 * k * airMoon);
      moon = Pow10(-0.4 * (moonV + b.moonColour - b.moonMag + 43.27)) * (1.0 - transmitted) *
             (fMoon * c3 + 440000.0 * (1.0 - c3));
    }
    const double sunAltitude = 90.0 - in.sunZenithDeg;
    const double twilight = Pow10(-0.4 * (b.sunMag - b.moonMag + 32.5 - sunAltitude - zDeg / (360.0 * k))) *
                            (100.0 / rsDeg) * (1.0 - transmitted);
    const double c4 = Pow10(-0.4 * k * airSun);
    const double daylight = Pow10(-0.4 * (b.sunMag - b.moonMag + 43.27)) * (1.0 - transmitted) *
                            (fSun * c4 + 440000.0 * (1.0 - c4));
    // Twilight and daylight describe the same sunlight; the smaller one holds at any solar altitude.
    out.brightness[i] = night + moon + std::min(twilight, daylight);
  }

  // Threshold of the eye (Hecht's law in two branches, scotopic and photopic) against the V sky.
  const double bl = out.brightness[kBandV] / 1.11e-15;
  out.brightnessNanolamberts = bl;
  double c1, c2;
  if (bl > 1500.0) {
    c1 = Pow10(-8.35);
    c2 = Pow10(-5.9);
  } else {
    c1 = Pow10(-9.8);
    c2 = Pow10(-1.9);
  }
  const double root = 1.0 + std::sqrt(c2 * bl);
  const double threshold = c1 * root * root;
  out.limitingMagnitude = -16.57 - 2.5 * std::log10(threshold) - out.extinction[kBandV];
  return out;
}
