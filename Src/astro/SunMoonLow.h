#pragma once
// Fast analytic Sun and Moon for the satellite computations, the eclipse state of a point, and the rate
// of change of the angle between two targets.
//
// Positions are geocentric equatorial of date; the Sun and Moon come out in metres, satellites and
// observers are in km.

// Sun and Moon positions (metres) at a Julian date (UT).
void CalcSunMoonGeocentric(double jd, double sun[3], double moon[3]);

// Eclipse state of a point (km) lit by the Sun and Moon of CalcSunMoonGeocentric (metres):
// 0 sunlit, 0.5 partly / 1 fully in the Earth's shadow, 1.5 partly / 2 fully in the Moon's shadow.
// With mode 1 a partial Earth shadow counts as sunlit. sunAngle receives
// the angle at the observer between the point and the Sun, radians.
double CalcShadowState(const double observer[3], const double point[3], const double sun[3],
                       const double moon[3], double& sunAngle, int mode);

// d(theta)/dt of the angle between the target and a fixed second target seen from a moving observer,
// radians per unit time of the velocities. 0 where the angle is 0 or 180 degrees (its rate has no sign
// there) and for degenerate input.
double CalcSeparationRate(const double observer[3], const double target[3], const double target2[3],
                          const double observerVel[3], const double targetVel[3]);

// Atmospheric refraction in degrees to add to a true altitude (degrees) for the pressure (mbar) and the
// temperature (Celsius); 0 below -2 and above 90 degrees. Above 15 degrees the tangent law; below it
// Bennett's cotangent formula (made for the apparent altitude, so solved for the true one).
double CalcRefraction(double altitudeDeg, double pressureMbar, double temperatureC);

// The older low-precision Sun referred to 1900: geometric ecliptic longitude of the mean equinox of
// date (degrees, [0, 360)) and distance (AU) at a Julian date, good to about 0.01 degree in the 20th
// and 21st centuries.
void CalcSunPosition1900(double jd, double& longitudeDeg, double& distanceAu);

constexpr double kSunRadiusKm = 696000.0;
constexpr double kEarthShadowRadiusKm = 6378.14;
constexpr double kMoonRadiusKm = 1738.0;
