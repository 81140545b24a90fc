/*
 * Turns one satellite calculation into the values that the views print. ComputeSatInfoValues runs
 * the calculation, then SkyPlace converts its look angles to equatorial places and
 * FormatPlaceTexts writes the ground point. ClassifySatBody and AngularSizeDeg stand apart and
 * work on plain numbers.
 */
#include "catalogue/SatInfoValues.h"

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/AngleConstants.h"
#include "satellites/SatelliteSettings.h"
#include "settings/Options.h"

namespace {

// Right ascension, declination (of date) and local hour angle (radians) of a place in the sky of the
// observer, and the J2000 place.
void SkyPlace(double jd, double elevation, double azimuth, SatInfoValues& v) {
  if (g_astroEngine) {
    g_astroEngine->AltAzToRaDec(jd, elevation, azimuth, v.ra, v.dec, v.hourAngle);
    g_astroEngine->Precess(jd, v.ra, v.dec, v.ra2000, v.dec2000, 1);
    return;
  }
  // Without an engine the observer's terms come straight from the settings, in degrees there and
  // radians here; CalcGmst plus the east longitude is the observer's local sidereal angle.
  const SatelliteSettingsProvider& s = SatelliteSettings();
  CAstroEngine::ObserverTerms o;
  o.cosLat = std::cos(s.Latitude() * kDegToRad);
  o.sinLat = std::sin(s.Latitude() * kDegToRad);
  o.longitude = s.Longitude() * kDegToRad;
  CAstroEngine::AltAzToRaDecWith(o, CalcGmst(jd) + o.longitude, elevation, azimuth, v.ra, v.dec, v.hourAngle);
  double u[3] = {std::cos(v.dec) * std::cos(v.ra), std::cos(v.dec) * std::sin(v.ra), std::sin(v.dec)};
  CAstroEngine::PrecessVector(u, jd, 1);
  double p[3];
  CartesianToPolar(u, p);
  v.ra2000 = p[0];
  v.dec2000 = p[1];
}

}  // namespace

bool ComputeSatInfoValues(CSGP4_SDP4& sat, double jd, SatInfoValues& v) {
  ObserverState observer(jd);
  // Cleared so that nothing of an earlier call remains. The steps below run even when Calc returns
  // false, so the places and texts are filled either way.
  v.result = SatCalcResult{};
  const bool computed = sat.Calc(jd, kCalcLookSubPointSun, &observer, &v.result);
  const SatCalcResult& r = v.result;
  SkyPlace(jd, r.elevation, r.azimuth, v);
  FormatPlaceTexts(r.latitude, r.longitude, v.latitudeText, v.longitudeText);
  return computed;
}

void FormatPlaceTexts(double latitude, double longitude, wxString& latitudeText, wxString& longitudeText) {
  // Calculations give longitudes from 0 to 360 degrees east; the texts say east or west of Greenwich.
  longitude = Normalize180(longitude);
  if (g_options) {
    g_options->FormatLatLon(latitude, longitude, "%.3f", latitudeText, longitudeText, false);
  } else {
    // Plain signed degrees: 270 east has become -90 and reads -90.000.
    latitudeText = wxString::Format("%.3f", latitude);
    longitudeText = wxString::Format("%.3f", longitude);
  }
}

SatBodyShape ClassifySatBody(double length, double width, double depth, double& largest) {
  if (length == -1) return SatBodyShape::kUnknown;
  // Sizes 2, 0, 0 are a sphere of 2; 4, 1.5, 0 a cylinder with largest 4; 1, 2, 3 a box with
  // largest 3. A width of -1 falls through to unknown.
  if (width == 0 && depth == 0) {
    largest = length;
    return SatBodyShape::kSphere;
  }
  if (width != -1 && depth == 0) {
    largest = std::max(length, width);
    return SatBodyShape::kCylinder;
  }
  if (width != -1 && depth != -1) {
    largest = std::max({length, width, depth});
    return SatBodyShape::kBox;
  }
  return SatBodyShape::kUnknown;
}

double AngularSizeDeg(double sizeMetres, double rangeKm) {
  // 10 m at 1000 km: 2 * atan(5 / 1000000) is 0.00001 radians, about 0.00057 degrees.
  return 2.0 * std::atan(sizeMetres / 2.0 / (rangeKm * 1000.0)) * kRadToDeg;
}
