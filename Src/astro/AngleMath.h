#pragma once
// Angle arithmetic, spherical geometry, rotations and the two chart projections.
// Radians unless a name or comment says degrees. Chart coordinates put the horizon at radius 90.
//
// Spherical convention of these functions: x = cos(lat) cos(lon), y = sin(lat), z = cos(lat) sin(lon);
// the second component is the polar axis.
#include "core/AngleConstants.h"
#include "core/MathUtil.h"
#include "core/XYZ.h"

inline double Min(double a, double b) { return a >= b ? b : a; }
inline double Max(double a, double b) { return a <= b ? b : a; }
inline double Square(double x) { return x * x; }
inline double Cube(double x) { return x * x * x; }
inline double Pow4(double x) { return (x * x) * (x * x); }
// acos and asin of arguments that rounding may push just past +-1.
double SafeAcos(double x);
double SafeAsin(double x);

double FModPositive(double a, double b);
double WrapRadians(double x);
// [0, 360).
double WrapDegrees(double x);
// As WrapDegrees without the last step: -360 gives 360.
double Normalize360(double x);
// (-180, 180].
double Normalize180(double x);
// atan2 lifted by 2 pi when below about -pi/2: results in [-pi/2, 3pi/2).
double Atan2Shifted(double y, double x);
double TimeFromTrueAnomaly(double v, double e, double n);
// Starting value of the magnitude-limit tables for a field of view in degrees, within [5, 13].
double DefaultLimitingMagnitude(double fovDeg);

// Greenwich mean sidereal time, radians in [0, 2 pi).
double CalcGmst(double jd);
// Distance from the Earth's centre to the ellipsoid of the current Earth model at a geodetic latitude,
// km.
double EarthRadiusAt(double latitude, double longitude);

XYZ SphericalToXYZ(double lat, double lon, double r1, double r2, double sign);
void SphericalToCartesian(double lat, double lon, double r1, double r2, double sign, double& x, double& y,
                          double& z);
void SphericalToVec3(double lat, double lon, double r1, double r2, double sign, double v[3]);
// Longitude in [0, 2 pi) from atan2(y, sign x); latitude atan2(z, hypot(x, y)) in [-pi/2, pi/2].
// Called with (x, z, y) it inverts SphericalToXYZ.
void CartesianToSpherical(double x, double y, double z, double& lat, double& lon, double sign);
double AngularSeparationDeg(double lat1, double lon1, double lat2, double lon2);
// The same for two directions given in degrees (altitude and azimuth, say).
double AngularSeparationOfDegrees(double lat1, double lon1, double lat2, double lon2);
double AngularSeparationCos(double lat1, double lon1, double lat2, double lon2);
XYZ OffsetToXYZ(double cosLat0, double sinLat0, double cosLon0, double sinLon0, double radial, double east,
                double north);
// Degrees; longitude in (-180, 180].
void OffsetToRaDec(double cosLat0, double sinLat0, double cosLon0, double sinLon0, double radial, double east,
                   double north, double& latDeg, double& lonDeg);
void ProjectOrthographic(double lat1Deg, double lon1Deg, double r, double lat2Deg, double lon2Deg, double& east,
                         double& north);
XYZ CrossProduct(const XYZ& a, const XYZ& b);
// Angle at the vertex between p1 and p2, radians.
double AngleAtVertex(const double vertex[3], const double p1[3], const double p2[3]);
// Unit normal of the great circle through two points (degrees).
void GreatCirclePole(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double& x, double& y,
                     double& z);
// Foot of the perpendicular from a point to the great circle through points 1 and 2 (degrees), its
// fraction along the segment (0 at point 1, 1 at point 2, negative before point 1, above 1 past point 2)
// and the point's angular distance from the circle. False when points 1 and 2 coincide or are
// antipodal (no single circle).
bool GreatCircleClosestPoint(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double latDeg,
                             double lonDeg, double& footLatDeg, double& footLonDeg, double& fraction,
                             double& distanceDeg);

// Angular distance in degrees of a point from the great circle through points 1 and 2 (all degrees),
// in [0, 90]; -1 when points 1 and 2 coincide or are antipodal.
double DistanceFromGreatCircle(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double latDeg,
                               double lonDeg);

// 4x4 matrices are 16 doubles in column order: element (r, c) is m[4c + r].
void RotationFromAxisAngle(const double axis[3], double angle, double m[16]);
void RotationFromAxisAngle(const XYZ& axis, double angle, double m[16]);
void TransformPoint(const double m[16], const double v[3], double out[3]);
XYZ TransformPoint(const double m[16], const XYZ& v);

double DotN(const double* a, const double* b, int n);
double NormN(const double* a, int n);
void NormalizeN(const double* src, double* dst, int n);
void SubN(const double* a, const double* b, double* out, int n);
void ScaleN(double s, const double* a, double* out, int n);
void AddN(const double* a, const double* b, double* out, int n);
// Three-element arrays; out may be one of the inputs.
double Dot3(const double a[3], const double b[3]);
void Cross3(const double a[3], const double b[3], double out[3]);
// a x b scaled to unit length; zeros when a and b are parallel or either is zero.
void NormalizedCross3(const double a[3], const double b[3], double out[3]);
// Angle between two vectors from the sides of the triangle they span (law of cosines), radians; 0 when
// either is zero. Loses precision for angles below about 1e-7 rad, where AngleAtVertex does better.
double AngleByLawOfCosines(const double a[3], const double b[3]);
// Radians to degrees as 360/(2 pi).
double RadToDeg(double radians);

// Chart projections; altitude and azimuth in degrees, azimuth from north through east.
void HorizontalToEquidistant(double h, double A, double& x, double& y);
void EquidistantToHorizontal(double x, double y, double& h, double& A);
// Straight-line distance between two chart points, chart degrees.
double ChartDistance(double x1, double y1, double x2, double y2);
// Above the horizon the stereographic radius 90 tan((90 - h)/2); below it the radius continues
// linearly as 90 - h. mirror is +1 or -1.
void HorizontalToStereographic(double h, double A, double mirror, double& x, double& y);
void StereographicToHorizontal(double x, double y, double mirror, double& h, double& A);
// Moves the second end of a chart segment onto the horizon circle.
void ClipToHorizon(double h1, double A1, double& h2, double& A2);
