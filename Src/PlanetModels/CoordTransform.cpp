/*
 * Converts positions between the equatorial, ecliptic, horizontal and galactic frames, and moves
 * places by proper motion or motion in space. A frame change turns its inputs into radians, takes
 * the longitude-like result from atan2 so that the quadrant survives, takes the latitude-like one
 * from asin, and reduces the first through MapTo360 or MapTo24. The functions share no state, so
 * they can be called in any order. AdjustForProperMotion adds to its angles without reducing them.
 */
#include "PlanetModels/CoordTransform.h"

#include <cmath>

#include "core/AngleConstants.h"

namespace {

// Reduction into [0, period] keeping the end points the way repeated adding and subtracting of the
// period would: period itself and its multiples above it give period, negative multiples give 0.
double MapToPeriod(double x, double period) {
  if (!std::isfinite(x)) return std::fmod(x, period);  // NaN for infinities and NaN, never a loop
  // Both ends count as inside, so 0 and 360 stay as they are; a caller comparing two results has
  // to treat them as the same direction.
  if (x >= 0.0 && x <= period) return x;
  if (x > period) {
    double r = std::fmod(x, period);
    // 725 with a period of 360 gives 5, while 720 leaves a remainder of 0 and gives 360.
    return r == 0.0 ? period : r;
  }
  double r = std::fmod(x, period);  // in (-period, 0]
  // -30 leaves -30 and becomes 330 below; -360 leaves a negative zero, which the literal turns
  // into plain 0.
  if (r == 0.0) return 0.0;
  return r + period;
}

}  // namespace

// The sign is separate because a whole part of 0 cannot carry it: (0, 30, 0, false) gives -0.5.
double DmsToDegrees(double degrees, double minutes, double seconds, bool positive) {
  double v = degrees + minutes / 60.0 + seconds / 3600.0;
  return positive ? v : -v;
}

double MapTo360(double degrees) { return MapToPeriod(degrees, 360.0); }
double MapTo24(double hours) { return MapToPeriod(hours, 24.0); }

double IntPart(double x) { return x >= 0.0 ? std::trunc(x) : std::trunc(x - 1.0); }

double RadiansToDegrees(double radians) { return radians * kRadToDeg; }
double HoursToRadians(double hours) { return hours * 15.0 * kDegToRad; }

Coord2D EquatorialToEcliptic(double raHours, double decDeg, double obliquityDeg) {
  const double a = HoursToRadians(raHours), d = decDeg * kDegToRad, e = obliquityDeg * kDegToRad;
  // Both atan2 arguments are the textbook ones divided by cos(dec). That factor is positive
  // between the poles, so the quadrant is unchanged.
  double lon = std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a));
  double lat = std::asin(std::sin(d) * std::cos(e) - std::cos(d) * std::sin(e) * std::sin(a));
  return Coord2D(MapTo360(lon * kRadToDeg), lat * kRadToDeg);
}

Coord2D EclipticToEquatorial(double lonDeg, double latDeg, double obliquityDeg) {
  const double l = lonDeg * kDegToRad, b = latDeg * kDegToRad, e = obliquityDeg * kDegToRad;
  double ra = std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l));
  double dec = std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
  return Coord2D(MapTo24(ra * kRadToDeg / 15.0), dec * kRadToDeg);
}

// Azimuth 0 is south: hour angle 0, declination 0 and latitude 50 give atan2(0, sin 50) = 0, at an
// altitude of asin(cos 50) = 40 degrees.
Coord2D EquatorialToHorizontal(double localHourAngleHours, double decDeg, double latitudeDeg) {
  const double h = HoursToRadians(localHourAngleHours), d = decDeg * kDegToRad, p = latitudeDeg * kDegToRad;
  double az = std::atan2(std::sin(h), std::cos(h) * std::sin(p) - std::tan(d) * std::cos(p));
  double alt = std::asin(std::sin(p) * std::sin(d) + std::cos(p) * std::cos(d) * std::cos(h));
  return Coord2D(MapTo360(az * kRadToDeg), alt * kRadToDeg);
}

// Uses the same south-based azimuth as EquatorialToHorizontal; changing the zero point in one of
// them would break the round trip.
Coord2D HorizontalToEquatorial(double azimuthDeg, double altitudeDeg, double latitudeDeg) {
  const double A = azimuthDeg * kDegToRad, h = altitudeDeg * kDegToRad, p = latitudeDeg * kDegToRad;
  double H = std::atan2(std::sin(A), std::cos(A) * std::sin(p) + std::tan(h) * std::cos(p));
  double dec = std::asin(std::sin(p) * std::sin(h) - std::cos(p) * std::cos(h) * std::cos(A));
  return Coord2D(MapTo24(H * kRadToDeg / 15.0), dec * kRadToDeg);
}

// Galactic pole at ra 192.25, dec 27.4 (B1950); the node terms 303 and 123 degrees.
Coord2D EquatorialToGalactic(double raHours, double decDeg) {
  const double a = raHours * 15.0, d = decDeg * kDegToRad;
  const double p = 27.4 * kDegToRad, da = (192.25 - a) * kDegToRad;
  double x = std::atan2(std::sin(da), std::cos(da) * std::sin(p) - std::tan(d) * std::cos(p));
  double b = std::asin(std::sin(d) * std::sin(p) + std::cos(d) * std::cos(p) * std::cos(da));
  return Coord2D(MapTo360(303.0 - x * kRadToDeg), b * kRadToDeg);
}

// The constants are those of EquatorialToGalactic less half a turn: 123 is 303 - 180 and 12.25 is
// 192.25 - 180. Change them together.
Coord2D GalacticToEquatorial(double lonDeg, double latDeg) {
  const double l = (lonDeg - 123.0) * kDegToRad, b = latDeg * kDegToRad, p = 27.4 * kDegToRad;
  double y = std::atan2(std::sin(l), std::cos(l) * std::sin(p) - std::tan(b) * std::cos(p));
  double d = std::asin(std::sin(b) * std::sin(p) + std::cos(b) * std::cos(p) * std::cos(l));
  return Coord2D(MapTo24((y * kRadToDeg + 12.25) / 15.0), d * kRadToDeg);
}

// Right ascension is in degrees here, not hours, and its motion is a change of the coordinate
// itself, with no cos(dec) applied: 0.36" a year over 100 years adds 0.01 degree.
Coord2D AdjustForProperMotion(double raDeg, double decDeg, double muRaArcsec, double muDecArcsec, double years) {
  return Coord2D(raDeg + muRaArcsec * years / 3600.0, decDeg + muDecArcsec * years / 3600.0);
}

// Builds the position vector in parsecs, moves it along a straight line at constant velocity and
// reads the angles back. The distance must be above zero, since the radial terms divide by it.
Coord2D AdjustForSpaceMotion(double raHours, double decDeg, double distancePc, double radialVelocityKms,
                             double muRaSecondsPerYear, double muDecArcsecPerYear, double years) {
  const double a = HoursToRadians(raHours), d = decDeg * kDegToRad, r = distancePc;
  const double x = r * std::cos(d) * std::cos(a), y = r * std::cos(d) * std::sin(a), z = r * std::sin(d);
  const double dr = radialVelocityKms / 977792.0;       // parsecs per year
  // 13751 is the seconds of time in a radian (86400 / 2 pi); 206265 below is the arcseconds in
  // one.
  const double da = muRaSecondsPerYear / 13751.0;       // radians per year
  const double dd = muDecArcsecPerYear / 206265.0;      // radians per year
  const double dx = (x / r) * dr - z * dd * std::cos(a) - y * da;
  const double dy = (y / r) * dr - z * dd * std::sin(a) + x * da;
  const double dz = (z / r) * dr + r * dd * std::cos(d);
  const double x1 = x + years * dx, y1 = y + years * dy, z1 = z + years * dz;
  double ra = std::atan2(y1, x1) * kRadToDeg / 15.0;
  // atan2 over the equatorial projection needs no new distance and keeps the declination within
  // -90 to 90.
  double dec = std::atan2(z1, std::sqrt(x1 * x1 + y1 * y1)) * kRadToDeg;
  return Coord2D(MapTo24(ra), dec);
}
