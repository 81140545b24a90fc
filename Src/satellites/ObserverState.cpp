#include "satellites/ObserverState.h"

#include <cmath>

#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"
#include "satellites/EarthModel.h"
#include "satellites/Satellite.h"
#include "satellites/SatelliteSettings.h"

namespace {

// Earth's rotation relative to the stars, rad/s: the rate of the sidereal angle the horizon frame is
// turned by (CalcGmst), so also the rate of that frame's turn in the look angles' derivatives. One
// turn per 86400 s there left every elevation rate 0.27 % of the Earth's part off, a constant bias
// that moved the culmination of a slow satellite by seconds.
constexpr double kSiderealRate = kTwoPi * 1.00273790934 / 86400.0;

struct Sez {
  double s, e, z;
};

Sez ToSez(double rx, double ry, double rz, const ObserverState& o) {
  double a = o.cosTheta * rx + o.sinTheta * ry;
  return Sez{o.sinLat * a - o.cosLat * rz, o.cosTheta * ry - o.sinTheta * rx, o.cosLat * a + o.sinLat * rz};
}

// Azimuth from north through east, degrees [0, 360). Straight up or down it is 0.
double AzimuthDeg(double s, double e) {
  if (s == 0.0 && e == 0.0) return 0.0;
  double az = std::atan2(e, -s);
  if (az < 0.0) az += kTwoPi;
  return az * kRadToDeg;
}

double ElevationDeg(double zenith, double range) {
  if (!(range > 0.0)) return 90.0;
  return SafeAsin(zenith / range) * kRadToDeg;
}

}  // namespace

void ObserverState::SetFromOptions(double jdUt) {
  const SatelliteSettingsProvider& s = SatelliteSettings();
  Set(s.Latitude(), s.Longitude(), s.Height(), jdUt);
}

void ObserverState::Set(double latitudeDeg, double longitudeDeg, double heightMetres, double jdUt) {
  latitude = latitudeDeg * kDegToRad;
  longitude = longitudeDeg * kDegToRad;
  height = heightMetres * 0.001;
  jd = jdUt;
  Recompute();
}

void ObserverState::Recompute() {
  theta = FModPositive(CalcGmst(jd) + longitude, kTwoPi);
  sinLat = std::sin(latitude);
  cosLat = std::cos(latitude);
  sinTheta = std::sin(theta);
  cosTheta = std::cos(theta);
  double f = g_earthFlattening;
  double re = g_earthRadius;
  double c = 1.0 / std::sqrt(1.0 + f * (f - 2.0) * sinLat * sinLat);
  double sq = (1.0 - f) * (1.0 - f) * c;
  double horiz = (re * c + height) * cosLat;
  x = horiz * cosTheta;
  y = horiz * sinTheta;
  z = (re * sq + height) * sinLat;
  r = std::sqrt(x * x + y * y + z * z);
  vx = -kSiderealRate * y;
  vy = kSiderealRate * x;
  vz = 0.0;
  v = std::sqrt(vx * vx + vy * vy);
  cosThetaRate = -sinTheta * kSiderealRate;
  sinThetaRate = cosTheta * kSiderealRate;
}

XYZ CalcTopoSez(const XYZ& point, const ObserverState& o) {
  Sez t = ToSez(point.x - o.x, point.y - o.y, point.z - o.z, o);
  return XYZ(t.s, t.e, t.z);
}

void CalcTopoAzEl(const XYZ& point, const ObserverState& o, double& elevation, double& azimuth) {
  double rx = point.x - o.x, ry = point.y - o.y, rz = point.z - o.z;
  Sez t = ToSez(rx, ry, rz, o);
  elevation = ElevationDeg(t.z, std::sqrt(rx * rx + ry * ry + rz * rz));
  azimuth = AzimuthDeg(t.s, t.e);
}

void CalcLookAngles(double px, double py, double pz, double vx, double vy, double vz, const ObserverState& o,
                    SatCalcResult& result) {
  double rx = px - o.x, ry = py - o.y, rz = pz - o.z;
  double range = std::sqrt(rx * rx + ry * ry + rz * rz);
  double dx = vx - o.vx, dy = vy - o.vy, dz = vz - o.vz;
  Sez t = ToSez(rx, ry, rz, o);

  double cr = o.cosThetaRate, sr = o.sinThetaRate;
  double q = cr * rx + o.cosTheta * dx + sr * ry + o.sinTheta * dy;
  double eDot = cr * ry + o.cosTheta * dy - sr * rx - o.sinTheta * dx;
  double sDot = o.sinLat * q - o.cosLat * dz;
  double zDot = o.cosLat * q + o.sinLat * dz;

  double rangeRate = range > 0.0 ? (rx * dx + ry * dy + rz * dz) / range : 0.0;
  double elevRate = 0.0;
  if (range > 0.0) {
    double sinEl = t.z / range;
    double cosEl2 = 1.0 - sinEl * sinEl;
    // Straight overhead the rate changes sign and has no finite value; 0 stands for it.
    if (cosEl2 > 0.0) elevRate = (zDot * range - rangeRate * t.z) / (range * range) / std::sqrt(cosEl2) * kRadToDeg;
  }
  double n0 = std::sqrt(t.s * t.s + t.e * t.e + t.z * t.z);
  double s1 = t.s + sDot, e1 = t.e + eDot, z1 = t.z + zDot;
  double n1 = std::sqrt(s1 * s1 + e1 * e1 + z1 * z1);
  double cosMove = 1.0;
  if (n0 > 0.0 && n1 > 0.0) cosMove = (t.s * s1 + t.e * e1 + t.z * z1) / (n0 * n1);
  cosMove = Min(Max(cosMove, 0.0), 1.0);

  result.elevation = ElevationDeg(t.z, range);
  result.azimuth = AzimuthDeg(t.s, t.e);
  result.elevationRate = elevRate;
  result.angularMotion = std::acos(cosMove) * kRadToDeg;
  result.range = range;
  result.rangeRate = rangeRate;
}

void CalcLookAngles(double px, double py, double pz, double vx, double vy, double vz, double jd, double latitudeDeg,
                    double longitudeDeg, double heightMetres, SatCalcResult& result) {
  ObserverState o;
  o.Set(latitudeDeg, longitudeDeg, heightMetres, jd);
  CalcLookAngles(px, py, pz, vx, vy, vz, o, result);
}

bool FindShadowCrossing(const ObserverState& o, double azimuthDeg, double elevationDeg, double& heightKm) {
  // Unit line of sight: south, east and zenith components turned back into the inertial frame (the
  // transpose of the rotation in ToSez).
  const double el = elevationDeg * kDegToRad, az = azimuthDeg * kDegToRad;
  const double s = -std::cos(el) * std::cos(az), e = std::cos(el) * std::sin(az), z = std::sin(el);
  const double horiz = o.sinLat * s + o.cosLat * z;
  const XYZ dir(o.cosTheta * horiz - o.sinTheta * e, o.sinTheta * horiz + o.cosTheta * e,
                -o.cosLat * s + o.sinLat * z);
  double sun[3], moon[3];
  CalcSunMoonGeocentric(o.jd, sun, moon);
  const double observer[3] = {o.x, o.y, o.z};
  auto pointAt = [&](double d) { return XYZ(o.x + d * dir.x, o.y + d * dir.y, o.z + d * dir.z); };
  auto inShadow = [&](double d) {
    const XYZ p = pointAt(d);
    const double point[3] = {p.x, p.y, p.z};
    double sunAngle;
    // Mode 1: only the full shadow of the Earth counts; the Moon's shadow is not the Earth's.
    const double state = CalcShadowState(observer, point, sun, moon, sunAngle, 1);
    return state == 1.0;
  };
  double near = 100.0, far = 100000.0;  // km along the line
  const bool nearShadow = inShadow(near);
  if (inShadow(far) == nearShadow) return false;
  while (far - near > 1.0) {
    const double mid = 0.5 * (near + far);
    if (inShadow(mid) == nearShadow)
      near = mid;
    else
      far = mid;
  }
  heightKm = pointAt(0.5 * (near + far)).Length() - 6378.137;
  return true;
}

bool EciToGeodetic(double x, double y, double z, double jd, double out[4]) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(jd)) return false;
  double alpha = std::atan2(y, x);
  double lon = FModPositive(alpha - CalcGmst(jd), kTwoPi);
  double r = std::sqrt(x * x + y * y);
  const double f = kGeodeticFlattening;
  double e2 = f * (2.0 - f);
  double re = g_earthRadius;
  double phi = std::atan2(z, r);
  double c = 1.0;
  // Converges to 1e-7 rad in a handful of passes anywhere outside the Earth's centre; the cap only
  // guards against input that would otherwise never settle.
  for (int pass = 0; pass < 50; ++pass) {
    double prev = phi;
    double s = std::sin(prev);
    c = 1.0 / std::sqrt(1.0 - e2 * s * s);
    phi = std::atan2(z + re * c * e2 * s, r);
    if (std::fabs(phi - prev) <= 1e-7) break;
  }
  double height;
  // r / cos(phi) loses all precision near the poles; there the polar form is the well-conditioned one.
  if (std::fabs(phi) < kPi / 4.0)
    height = r / std::cos(phi) - re * c;
  else
    height = z / std::sin(phi) - re * c * (1.0 - e2);
  out[0] = phi;
  out[1] = lon;
  out[2] = height;
  out[3] = alpha;
  return true;
}

bool EciToGeodeticDeg(const XYZ& point, double jd, double& latitude, double& longitude, double& height) {
  double g[4];
  if (!EciToGeodetic(point.x, point.y, point.z, jd, g)) return false;
  latitude = g[0] * kRadToDeg;
  longitude = g[1] * kRadToDeg;
  height = g[2];
  return true;
}
