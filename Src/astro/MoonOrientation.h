#pragma once
// The Moon's optical libration, the position angle of its axis and of its bright limb, from the
// geocentric places of the Moon and the Sun (no physical libration, no nutation). Radians throughout.

struct MoonOrientation {
  double librationLatitude;   // b'
  double librationLongitude;  // l', about [-pi/2, pi/2]
  double axisAngle;           // P, [0, 2 pi)
  double brightLimbAngle;     // chi, [0, 2 pi)
};

MoonOrientation CalcMoonOrientation(double jd, double moonRa, double moonDec, double sunRa, double sunDec);

// Supporting functions.
// [0, 2 pi). Named apart from the satellite model's own WrapTwoPi, with which it is linked.
double MoonWrapTwoPi(double x);
double Wrap360(double degrees);  // [0, 360)
double Atan2TwoPi(double y, double x);
// Mean obliquity (radians) for d days from JD 2451545.0: 23.4392911111111 - T (46.815 + 0.00059 T)/3600
// degrees, T = d / 36525.
double MoonObliquity(double d);
void EquatorialToEclipticMoon(double ra, double dec, double obliquity, double& lon, double& lat);
void EclipticToEquatorialMoon(double lon, double lat, double obliquity, double& ra, double& dec);

// A truncated geocentric lunar theory (the largest 16 longitude, 12 latitude and 14 distance terms of
// the ELP-2000/82 tables in Meeus' form): ecliptic longitude and latitude of date (radians) and the
// distance in Earth radii of 6378.14 km. Good to a few tenths of a degree.
void CalcMoonPositionLow(double jd, double& lon, double& lat, double& distanceEarthRadii);
