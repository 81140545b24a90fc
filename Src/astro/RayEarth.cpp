/*
 * Finds where a line of sight from space meets the flattened Earth by solving the simpler sphere
 * case repeatedly: each pass meets a sphere, turns the crossing into geodetic latitude and
 * longitude, and takes the Earth's radius there for the next sphere. The cone footprint runs this
 * search once for its axis and once per degree around it.
 */
#include "astro/RayEarth.h"

#include <cmath>

#include "astro/AngleMath.h"
#include "astro/EarthShape.h"

namespace {

double Dot(const XYZ& a, const XYZ& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool IsFinite(const XYZ& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool RaySphereIntersection(const XYZ& p1, const XYZ& p2, const XYZ& c, double r, XYZ& q) {
  XYZ d = p2 - p1;
  double a = d.LengthSquared();
  // Coinciding points give no direction, and the division by 2a below would fail; the negated test
  // also turns away NaN.
  if (!(a > 0.0) || !std::isfinite(a)) return false;
  double b = 2.0 * Dot(d, p1 - c);
  double cc = c.LengthSquared() + p1.LengthSquared() - 2.0 * Dot(c, p1) - r * r;
  double disc = b * b - 4.0 * a * cc;
  if (!(disc >= 0.0)) return false;
  double root = std::sqrt(disc);
  // With a > 0, t1 is the smaller root. From (7000, 0, 0) towards the centre with d of length 1
  // and r = 6378, b = -14000 and root = 12756, so t1 = 622 and t2 = 13378.
  double t1 = (-b - root) / (2.0 * a), t2 = (-b + root) / (2.0 * a);
  // Only crossings on p2's side of p1 count; from inside the sphere the one ahead is the answer.
  double t = t1 >= 0.0 ? t1 : t2;
  if (!(t >= 0.0)) return false;
  q = p1 + d * t;
  return true;
}

bool InertialToGeodeticDeg(const XYZ& point, double jd, double& latitude, double& longitude, double& height) {
  if (!IsFinite(point) || !std::isfinite(jd) || point.LengthSquared() == 0.0) return false;
  const EarthShape shape = GetEarthShape();
  const double a = shape.equatorialRadiusKm, f = shape.flattening;
  const double e2 = f * (2.0 - f);
  const double rho = std::hypot(point.x, point.y);
  // This start is exact for a point on the ellipsoid itself, so points near the surface settle in
  // few passes.
  double phi = std::atan2(point.z, rho * (1.0 - e2));
  double n = a;
  for (int pass = 0; pass < 30; ++pass) {
    double s = std::sin(phi);
    n = a / std::sqrt(1.0 - e2 * s * s);
    double next = std::atan2(point.z + n * e2 * s, rho);
    bool settled = std::fabs(next - phi) < 1e-12;
    phi = next;
    if (settled) break;
  }
  double s = std::sin(phi), c = std::cos(phi);
  n = a / std::sqrt(1.0 - e2 * s * s);
  // Projection onto the normal: well conditioned at every latitude.
  height = rho * c + point.z * s - a * a / n;
  latitude = phi * kRadToDeg;
  longitude = FModPositive(std::atan2(point.y, point.x) - CalcGmst(jd), kTwoPi) * kRadToDeg;
  return true;
}

bool RayEarthIntersection(double jd, const XYZ& origin, const XYZ& direction, double& latitude,
                          double& longitude) {
  if (!IsFinite(origin) || !IsFinite(direction)) return false;
  // direction points up from the ground, so the ray runs against it. far only sets the side: a
  // crossing beyond it counts too.
  const XYZ far = origin - direction * 1000000.0;
  double lat = 0.0, lon = 0.0, h = 0.0, previous = 999999.0;
  for (int pass = 0; pass < 50; ++pass) {
    XYZ q;
    // The first pass has lat = lon = 0 and so takes the radius at the equator; later passes use
    // the place just found.
    if (!RaySphereIntersection(origin, far, XYZ(), EarthRadiusAt(lat * kDegToRad, lon * kDegToRad), q))
      return false;
    if (!InertialToGeodeticDeg(q, jd, lat, lon, h)) return false;
    // The sphere's crossing may fall below the ellipsoid as well as above it: the distance counts.
    h = std::fabs(h);
    if (h > previous) return false;  // diverging
    if (h <= 0.001) {
      latitude = lat;
      longitude = lon;
      return true;
    }
    previous = h;
  }
  return false;
}

bool GroundFootprint::Compute(double jd, double halfAngle, const XYZ& origin, const XYZ& axis) {
  ring.clear();
  // A miss leaves latitude and longitude as they were, so they belong to this call only when
  // centreHit is true.
  centreHit = RayEarthIntersection(jd, origin, axis, latitude, longitude);
  XYZ unitAxis = axis;
  unitAxis.Normalize();
  if (unitAxis.LengthSquared() == 0.0 || !IsFinite(unitAxis)) return centreHit;

  // A helper direction well away from the axis: the coordinate axis it leans on least.
  XYZ helper(1.0, 0.0, 0.0);
  if (std::fabs(unitAxis.y) <= std::fabs(unitAxis.x) && std::fabs(unitAxis.y) <= std::fabs(unitAxis.z))
    helper = XYZ(0.0, 1.0, 0.0);
  else if (std::fabs(unitAxis.z) <= std::fabs(unitAxis.x))
    helper = XYZ(0.0, 0.0, 1.0);
  XYZ perpendicular = unitAxis.Cross(helper);
  perpendicular.Normalize();

  double m[16];
  RotationFromAxisAngle(perpendicular, halfAngle, m);
  // One edge of the cone: the axis tilted by halfAngle. It must be taken before the loop reuses m.
  const XYZ generator = TransformPoint(m, unitAxis);

  bool anyHit = false;
  double lat = 0.0, lon = 0.0;
  ring.reserve(361);
  for (int degree = 0; degree < 360; ++degree) {
    RotationFromAxisAngle(unitAxis, degree * kDegToRad, m);
    bool hit = RayEarthIntersection(jd, origin, TransformPoint(m, generator), lat, lon);
    anyHit = anyHit || hit;
    ring.push_back(XYZ(lat, lon, hit ? 1.0 : -1.0));
  }
  ring.push_back(ring.front());
  return centreHit || anyHit;
}
