/*
 * Carries places from the equinox of one Julian date to that of another, and turns equatorial
 * proper motion into ecliptic motion. The precession functions evaluate three angles as
 * polynomials in arcseconds, with the starting date setting the coefficients and the interval as
 * the variable, and then rotate the place. Both equatorial forms share RotateEquatorial and differ
 * in their constants and length of century; the ecliptic form does its own rotation. The functions
 * keep no state.
 */
#include "PlanetModels/Precession.h"

#include <cmath>

#include "core/AngleConstants.h"

namespace {

constexpr double kArcsecToRad = kDegToRad / 3600.0;

// Applies the three precession angles, with everything in radians: zeta shifts the right ascension
// before the tilt by theta, and z is added after it.
Coord2D RotateEquatorial(double ra, double dec, double zeta, double z, double theta) {
  const double A = std::cos(dec) * std::sin(ra + zeta);
  const double B = std::cos(theta) * std::cos(dec) * std::cos(ra + zeta) - std::sin(theta) * std::sin(dec);
  const double C = std::sin(theta) * std::cos(dec) * std::cos(ra + zeta) + std::cos(theta) * std::sin(dec);
  double a = std::atan2(A, B) + z;
  // fmod keeps the sign of its argument, so a negative angle still needs one turn added to land in
  // [0, 2 pi).
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  // asin of a value a rounding step past 1 would be NaN at the poles.
  return Coord2D(a, std::asin(std::fmax(-1.0, std::fmin(1.0, C))));
}

}  // namespace

// T places the starting epoch and t is the signed interval, so the two dates are not
// interchangeable. With jd equal to jd0 the three angles vanish and the place returns unchanged,
// apart from the reduction of its right ascension.
Coord2D PrecessEquatorial(double ra, double dec, double jd0, double jd) {
  const double T = (jd0 - 2451545.0) / 36525.0;
  const double t = (jd - jd0) / 36525.0;
  // From J2000.0 over one century this is 2306.2181 + 0.30188 + 0.017988 = 2306.538", about 0.64
  // degree.
  const double zeta = ((2306.2181 + 1.39656 * T - 0.000139 * T * T) * t + (0.30188 - 0.0000344 * T) * t * t +
                       0.017988 * t * t * t) * kArcsecToRad;
  const double z = ((2306.2181 + 1.39656 * T - 0.000138 * T * T) * t + (1.09468 + 0.000066 * T) * t * t +
                    0.018203 * t * t * t) * kArcsecToRad;
  const double theta = ((2004.3109 - 0.8533 * T - 0.000217 * T * T) * t - (0.42665 + 0.000217 * T) * t * t -
                        0.041833 * t * t * t) * kArcsecToRad;
  return RotateEquatorial(ra, dec, zeta, z, theta);
}

Coord2D PrecessEcliptic(double lonDeg, double latDeg, double jd0, double jd) {
  const double T = (jd0 - 2451545.0) / 36525.0;
  const double t = (jd - jd0) / 36525.0;
  const double eta = ((47.0029 - 0.06603 * T + 0.000598 * T * T) * t + (-0.03302 + 0.000598 * T) * t * t +
                      0.00006 * t * t * t) * kArcsecToRad;
  // Unlike eta and p, this angle does not vanish at t = 0; it starts near 174.88 degrees for
  // J2000.0. That does no harm: with eta and p at 0, atan2 returns Pi - l up to whole turns, and
  // the longitude below comes back as l.
  const double Pi = (629554.9824 + 3289.4789 * T + 0.60622 * T * T - (869.8089 + 0.50491 * T) * t +
                     0.03536 * t * t) * kArcsecToRad;
  const double p = ((5029.0966 + 2.22226 * T - 0.000042 * T * T) * t + (1.11113 - 0.000042 * T) * t * t -
                    0.000006 * t * t * t) * kArcsecToRad;
  const double l = lonDeg * kDegToRad, b = latDeg * kDegToRad;
  const double A = std::cos(eta) * std::cos(b) * std::sin(Pi - l) - std::sin(eta) * std::sin(b);
  const double B = std::cos(b) * std::cos(Pi - l);
  const double C = std::cos(eta) * std::sin(b) + std::sin(eta) * std::cos(b) * std::sin(Pi - l);
  double lon = (Pi + p - std::atan2(A, B)) * kRadToDeg;
  lon = std::fmod(lon, 360.0);
  if (lon < 0.0) lon += 360.0;
  return Coord2D(lon, std::asin(std::fmax(-1.0, std::fmin(1.0, C))) * kRadToDeg);
}

Coord2D PrecessEquatorialFK4(double ra, double dec, double jd0, double jd) {
  // Tropical centuries of 36524.2199 days from B1900.0 (JD 2415020.3135).
  const double T = (jd0 - 2415020.3135) / 36524.2199;
  const double t = (jd - jd0) / 36524.2199;
  // The three angles stay in arcseconds until the call, because z is built from zeta. Converting
  // zeta here would mix units in the next line.
  const double zeta = (2304.25 + 1.396 * T) * t + 0.302 * t * t + 0.018 * t * t * t;
  const double z = zeta + 0.791 * t * t + 0.001 * t * t * t;
  const double theta = (2004.682 - 0.853 * T) * t - 0.426 * t * t - 0.042 * t * t * t;
  return RotateEquatorial(ra, dec, zeta * kArcsecToRad, z * kArcsecToRad, theta * kArcsecToRad);
}

Coord2D EquatorialProperMotionToEcliptic(double ra, double dec, double muRa, double muDec, double obliquityDeg) {
  const double e = obliquityDeg * kDegToRad;
  // Ecliptic latitude of the place, then the rotation of the motion vector by the parallactic-like
  // angle between the two frames' north directions.
  const double beta = std::asin(std::sin(dec) * std::cos(e) - std::cos(dec) * std::sin(e) * std::sin(ra));
  // Goes to 0 at the ecliptic poles, where the divisions below have no useful result.
  const double cb = std::cos(beta);
  // One cos(beta) belongs to the angle between the two north directions, the other turns arc along
  // the parallel into a change of longitude. The latitude motion needs just the first. muRa is a
  // rate of the coordinate, hence its factor cos(dec).
  const double muLon = (muDec * std::sin(e) * std::cos(ra) + muRa * std::cos(dec) *
                        (std::cos(e) * std::cos(dec) + std::sin(e) * std::sin(dec) * std::sin(ra))) / (cb * cb);
  const double muLat = (muDec * (std::cos(e) * std::cos(dec) + std::sin(e) * std::sin(dec) * std::sin(ra)) -
                        muRa * std::sin(e) * std::cos(ra) * std::cos(dec)) / cb;
  return Coord2D(muLon, muLat);
}
