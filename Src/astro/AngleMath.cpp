#include "astro/AngleMath.h"

#include <cmath>

#include "astro/EarthShape.h"

double SafeAcos(double x) { return std::acos(x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x)); }
double SafeAsin(double x) { return std::asin(x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x)); }

double FModPositive(double a, double b) {
  double d = a - std::trunc(a / b) * b;
  if (d < 0) d += b;
  return d;
}

double WrapRadians(double x) { return FModPositive(x, kTwoPi); }

double Normalize360(double x) {
  double v = x;
  if (v >= 360.0) v = v - std::trunc(v / 360.0) * 360.0;
  if (v < 0.0) v = v - std::trunc(v / 360.0) * 360.0 + 360.0;
  return v;
}

double WrapDegrees(double x) {
  double v = Normalize360(x);
  return v == 360.0 ? 0.0 : v;
}

double Normalize180(double x) {
  double v = Normalize360(x);
  return v > 180.0 ? v - 360.0 : v;
}

double Atan2Shifted(double y, double x) {
  double a = std::atan2(y, x);
  if (a < -kPi / 2.000000001) a += kTwoPi;
  return a;
}

double TimeFromTrueAnomaly(double v, double e, double n) {
  double E = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(v / 2.0));
  return (E - e * std::sin(E)) / n;
}

double DefaultLimitingMagnitude(double fovDeg) {
  double m = 9.027 * std::exp(-0.4559 * fovDeg) + 7.693 * std::exp(-0.006483 * fovDeg);
  if (!(m >= 5.0)) return 5.0;  // also NaN
  return m > 13.0 ? 13.0 : m;
}

double CalcGmst(double jd) {
  double T = (jd - 2451545.0) / 36525.0;
  double s = 67310.54841 + 3164400184.812866 * T + 0.093104 * T * T - 6.2e-6 * T * T * T;
  double r = std::fmod(s / 240.0 * kDegToRad, kTwoPi);
  if (r < 0) r += kTwoPi;
  return r;
}

double EarthRadiusAt(double latitude, double /*longitude*/) {
  EarthShape e = GetEarthShape();
  double f = e.flattening;
  double s = std::sin(latitude), c = std::cos(latitude);
  double C = 1.0 / std::sqrt(1.0 - (2.0 * f - f * f) * s * s);
  return e.equatorialRadiusKm * C * std::sqrt(c * c + Pow4(1.0 - f) * s * s);
}

XYZ SphericalToXYZ(double lat, double lon, double r1, double r2, double sign) {
  double x, y, z;
  SphericalToCartesian(lat, lon, r1, r2, sign, x, y, z);
  return XYZ(x, y, z);
}

void SphericalToCartesian(double lat, double lon, double r1, double r2, double sign, double& x, double& y,
                          double& z) {
  double r = r1 + r2;
  double cl = std::cos(lat);
  x = sign * r * cl * std::cos(lon);
  y = r * std::sin(lat);
  z = r * cl * std::sin(lon);
}

void SphericalToVec3(double lat, double lon, double r1, double r2, double sign, double v[3]) {
  SphericalToCartesian(lat, lon, r1, r2, sign, v[0], v[1], v[2]);
}

void CartesianToSpherical(double x, double y, double z, double& lat, double& lon, double sign) {
  lon = WrapRadians(std::atan2(y, sign * x));
  // Plain atan2: the denominator is never negative, so the result is a latitude in [-pi/2, pi/2]
  // (the south pole stays -pi/2).
  lat = std::atan2(z, std::sqrt(x * x + y * y));
}

double AngularSeparationCos(double lat1, double lon1, double lat2, double lon2) {
  return std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
}

double AngularSeparationDeg(double lat1, double lon1, double lat2, double lon2) {
  return SafeAcos(AngularSeparationCos(lat1, lon1, lat2, lon2)) * kRadToDeg;
}

double AngularSeparationOfDegrees(double lat1, double lon1, double lat2, double lon2) {
  return AngularSeparationDeg(lat1 * kDegToRad, lon1 * kDegToRad, lat2 * kDegToRad, lon2 * kDegToRad);
}

XYZ OffsetToXYZ(double cosLat0, double sinLat0, double cosLon0, double sinLon0, double radial, double east,
                double north) {
  XYZ u(cosLat0 * cosLon0, cosLat0 * sinLon0, sinLat0);
  XYZ E(-sinLon0, cosLon0, 0.0);
  XYZ N(-sinLat0 * cosLon0, -sinLat0 * sinLon0, cosLat0);
  return u * (1.0 + radial) + E * east + N * north;
}

void OffsetToRaDec(double cosLat0, double sinLat0, double cosLon0, double sinLon0, double radial, double east,
                   double north, double& latDeg, double& lonDeg) {
  XYZ p = OffsetToXYZ(cosLat0, sinLat0, cosLon0, sinLon0, radial, east, north);
  double len = p.Length();
  latDeg = len > 0 ? SafeAsin(p.z / len) * kRadToDeg : 0.0;
  lonDeg = std::atan2(p.y, p.x) * kRadToDeg;
}

void ProjectOrthographic(double lat1Deg, double lon1Deg, double r, double lat2Deg, double lon2Deg, double& east,
                         double& north) {
  double p1 = lat1Deg * kDegToRad, p2 = lat2Deg * kDegToRad;
  double dl = (lon2Deg - lon1Deg) * kDegToRad;
  east = r * std::cos(p2) * std::sin(dl);
  north = r * (std::sin(p2) * std::cos(p1) - std::cos(p2) * std::sin(p1) * std::cos(dl));
}

XYZ CrossProduct(const XYZ& a, const XYZ& b) { return a.Cross(b); }

double AngleAtVertex(const double vertex[3], const double p1[3], const double p2[3]) {
  double a[3], b[3];
  SubN(p1, vertex, a, 3);
  SubN(p2, vertex, b, 3);
  NormalizeN(a, a, 3);
  NormalizeN(b, b, 3);
  return SafeAcos(DotN(a, b, 3));
}

void GreatCirclePole(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double& x, double& y,
                     double& z) {
  XYZ p1 = SphericalToXYZ(lat1Deg * kDegToRad, lon1Deg * kDegToRad, 22.0, 0.0, 1.0);
  XYZ p2 = SphericalToXYZ(lat2Deg * kDegToRad, lon2Deg * kDegToRad, 22.0, 0.0, 1.0);
  XYZ n = p1.Cross(p2);
  n.Normalize();
  x = n.x;
  y = n.y;
  z = n.z;
}

namespace {

// Points 1 and 2 at radius 22 and the unit normal of their great circle; false when the circle is
// undefined (coincident or antipodal points).
bool GreatCircleFrame(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, XYZ& p1, XYZ& n) {
  p1 = SphericalToXYZ(lat1Deg * kDegToRad, lon1Deg * kDegToRad, 22.0, 0.0, 1.0);
  XYZ p2 = SphericalToXYZ(lat2Deg * kDegToRad, lon2Deg * kDegToRad, 22.0, 0.0, 1.0);
  n = p1.Cross(p2);
  if (n.Length() < 1e-9 * 22.0 * 22.0) return false;
  n.Normalize();
  return true;
}

}  // namespace

bool GreatCircleClosestPoint(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double latDeg,
                             double lonDeg, double& footLatDeg, double& footLonDeg, double& fraction,
                             double& distanceDeg) {
  XYZ p1, n;
  if (!GreatCircleFrame(lat1Deg, lon1Deg, lat2Deg, lon2Deg, p1, n)) return false;
  XYZ p = SphericalToXYZ(latDeg * kDegToRad, lonDeg * kDegToRad, 22.0, 0.0, 1.0);
  double d = p.x * n.x + p.y * n.y + p.z * n.z;
  distanceDeg = std::fabs(SafeAsin(d / 22.0)) * kRadToDeg;
  XYZ foot = p - n * d;
  double lat, lon;
  CartesianToSpherical(foot.x, foot.z, foot.y, lat, lon, 1.0);
  footLatDeg = lat * kRadToDeg;
  footLonDeg = lon * kRadToDeg;
  // Signed angle from point 1 to the foot, positive toward point 2.
  XYZ c = p1.Cross(foot);
  double along = std::atan2(c.x * n.x + c.y * n.y + c.z * n.z, p1.x * foot.x + p1.y * foot.y + p1.z * foot.z);
  double span = AngularSeparationDeg(lat1Deg * kDegToRad, lon1Deg * kDegToRad, lat2Deg * kDegToRad,
                                     lon2Deg * kDegToRad) * kDegToRad;
  fraction = along / span;
  return true;
}

double DistanceFromGreatCircle(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double latDeg,
                               double lonDeg) {
  XYZ p1, n;
  if (!GreatCircleFrame(lat1Deg, lon1Deg, lat2Deg, lon2Deg, p1, n)) return -1.0;
  XYZ p = SphericalToXYZ(latDeg * kDegToRad, lonDeg * kDegToRad, 1.0, 0.0, 1.0);
  return std::fabs(SafeAsin(p.x * n.x + p.y * n.y + p.z * n.z)) * kRadToDeg;
}

void RotationFromAxisAngle(const double axis[3], double angle, double m[16]) {
  double w = std::cos(angle / 2.0), s = std::sin(angle / 2.0);
  double x = s * axis[0], y = s * axis[1], z = s * axis[2];
  for (int i = 0; i < 16; ++i) m[i] = 0.0;
  m[0] = w * w + x * x - y * y - z * z;
  m[1] = 2 * x * y + 2 * w * z;
  m[2] = 2 * x * z - 2 * w * y;
  m[4] = 2 * x * y - 2 * w * z;
  m[5] = w * w - x * x + y * y - z * z;
  m[6] = 2 * y * z + 2 * w * x;
  m[8] = 2 * x * z + 2 * w * y;
  m[9] = 2 * y * z - 2 * w * x;
  m[10] = w * w - x * x - y * y + z * z;
  m[15] = w * w + x * x + y * y + z * z;
}

void RotationFromAxisAngle(const XYZ& axis, double angle, double m[16]) {
  double a[3] = {axis.x, axis.y, axis.z};
  RotationFromAxisAngle(a, angle, m);
}

void TransformPoint(const double m[16], const double v[3], double out[3]) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

XYZ TransformPoint(const double m[16], const XYZ& v) {
  double in[3] = {v.x, v.y, v.z}, out[3];
  TransformPoint(m, in, out);
  return XYZ(out[0], out[1], out[2]);
}

double DotN(const double* a, const double* b, int n) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

double NormN(const double* a, int n) { return std::sqrt(DotN(a, a, n)); }

void NormalizeN(const double* src, double* dst, int n) {
  double len = NormN(src, n);
  for (int i = 0; i < n; ++i) dst[i] = len == 0.0 ? 0.0 : src[i] / len;
}

void SubN(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] - b[i];
}

void ScaleN(double s, const double* a, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = s * a[i];
}

void AddN(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross3(const double a[3], const double b[3], double out[3]) {
  // Through temporaries, so that out may alias a or b.
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

void NormalizedCross3(const double a[3], const double b[3], double out[3]) {
  Cross3(a, b, out);
  NormalizeN(out, out, 3);
}

double AngleByLawOfCosines(const double a[3], const double b[3]) {
  const double aa = Dot3(a, a), bb = Dot3(b, b);
  if (aa == 0.0 || bb == 0.0) return 0.0;
  double c[3];
  SubN(a, b, c, 3);
  return SafeAcos((aa + bb - Dot3(c, c)) / (2.0 * std::sqrt(aa) * std::sqrt(bb)));
}

double RadToDeg(double radians) { return radians * 360.0 / kTwoPi; }

void HorizontalToEquidistant(double h, double A, double& x, double& y) {
  double r = 90.0 - h;
  double t = (450.0 - A) * kDegToRad;
  x = r * std::cos(t);
  y = r * std::sin(t);
}

void EquidistantToHorizontal(double x, double y, double& h, double& A) {
  A = WrapDegrees(450.0 - std::atan2(y, x) * kRadToDeg);
  h = 90.0 - std::sqrt(x * x + y * y);
}

double ChartDistance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

void HorizontalToStereographic(double h, double A, double mirror, double& x, double& y) {
  double r;
  if (h >= 0.0) {
    double hr = h * kDegToRad;
    r = 90.0 * std::cos(hr) / (1.0 + std::sin(hr));
  } else {
    r = 90.0 - h;
  }
  double t = (450.0 - A) * kDegToRad;
  x = mirror * r * std::cos(t);
  y = r * std::sin(t);
}

void StereographicToHorizontal(double x, double y, double mirror, double& h, double& A) {
  A = WrapDegrees(450.0 - std::atan2(y, mirror * x) * kRadToDeg);
  double r = std::sqrt(x * x + y * y);
  if (r > 90.0) {
    // Beyond the horizon circle the radius grows linearly with depression.
    h = 90.0 - r;
    return;
  }
  double d = r / 90.0, d2 = d * d;
  h = std::atan2((1.0 - d2) / (1.0 + d2), 2.0 * d / (1.0 + d2)) * kRadToDeg;
}

void ClipToHorizon(double h1, double A1, double& h2, double& A2) {
  double x1, y1, x2, y2;
  HorizontalToEquidistant(h1, A1, x1, y1);
  HorizontalToEquidistant(h2, A2, x2, y2);
  double ux = x1 - x2, uy = y1 - y2;
  double ul = std::sqrt(ux * ux + uy * uy);
  double p2 = std::sqrt(x2 * x2 + y2 * y2);
  double c = 0.0;
  if (ul > 0 && p2 > 0) {
    ux /= ul;
    uy /= ul;
    c = (-x2 * ux - y2 * uy) / p2;
  }
  if (c == 1.0 || c == -1.0) {
    // The segment runs along a line through the centre: it meets the horizon on the second end's own
    // azimuth (taking the first end's would put the end on the far side of the chart when the two
    // ends lie on opposite sides of the zenith).
    h2 = 0.0;
    return;
  }
  double disc = p2 * p2 * c * c - p2 * p2 + 8100.0;
  double e = p2 * c - std::sqrt(disc > 0 ? disc : 0.0);
  if (e > 0) {
    double hx, ax;
    EquidistantToHorizontal(x2 + e * ux, y2 + e * uy, hx, ax);
    A2 = ax;
  }
  h2 = 0.0;
}
