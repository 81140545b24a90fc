// Rays from a satellite meeting the Earth's ellipsoid and the ring of a cone of rays, against a
// closed-form ray-ellipsoid intersection with ERFA's geodetic conversion.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <string>

#include "astro/AngleMath.h"
#include "astro/EarthShape.h"
#include "astro/RayEarth.h"

namespace {

const double kJd = 2461021.75;  // 2026 Dec 12, 06:00 UT

double Dot(const XYZ& a, const XYZ& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// First crossing of the ray origin - t v (t >= 0) with the ellipsoid, by stretching the polar axis so
// that the ellipsoid becomes a sphere.
bool ReferenceHit(const XYZ& origin, const XYZ& v, XYZ& hit) {
  EarthShape e = GetEarthShape();
  double k = 1.0 / (1.0 - e.flattening);
  XYZ o(origin.x, origin.y, origin.z * k), d(-v.x, -v.y, -v.z * k);
  double a = Dot(d, d), b = 2 * Dot(o, d), c = Dot(o, o) - e.equatorialRadiusKm * e.equatorialRadiusKm;
  double disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  double t1 = (-b - std::sqrt(disc)) / (2 * a), t2 = (-b + std::sqrt(disc)) / (2 * a);
  double t = t1 >= 0 ? t1 : t2;
  if (t < 0) return false;
  hit = origin - v * t;
  return true;
}

// Geodetic latitude and east longitude (degrees, 0-360) of an inertial point by ERFA.
void ReferenceGeodetic(const XYZ& p, double jd, double& lat, double& lon, double& height) {
  EarthShape e = GetEarthShape();
  double turn = CalcGmst(jd);
  double xyz[3] = {p.x * std::cos(turn) + p.y * std::sin(turn), -p.x * std::sin(turn) + p.y * std::cos(turn), p.z};
  double elong, phi;
  ASSERT_EQ(eraGc2gde(e.equatorialRadiusKm, e.flattening, xyz, &elong, &phi, &height), 0);
  lat = phi * 180 / kPi;
  lon = std::fmod(elong * 180 / kPi + 360.0, 360.0);
}

// Inertial position of a geodetic point (degrees, km) at jd, by ERFA.
XYZ InertialOf(double latDeg, double lonDeg, double heightKm, double jd) {
  EarthShape e = GetEarthShape();
  double xyz[3];
  eraGd2gce(e.equatorialRadiusKm, e.flattening, lonDeg * kPi / 180, latDeg * kPi / 180, heightKm, xyz);
  double turn = CalcGmst(jd);
  return XYZ(xyz[0] * std::cos(turn) - xyz[1] * std::sin(turn), xyz[0] * std::sin(turn) + xyz[1] * std::cos(turn),
             xyz[2]);
}

double LonDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(RayEarthTest, HitsGrazesAndMissesAgreeWithTheClosedForm) {
  const double re = GetEarthShape().equatorialRadiusKm;
  XYZ sat45 = InertialOf(45.0, 30.0, 800.0, kJd);
  XYZ ground45 = InertialOf(41.0, 36.0, 0.0, kJd);
  XYZ nearPole = InertialOf(88.0, 200.0, 0.0, kJd);
  struct Case {
    std::string name;
    XYZ origin, v;  // the ray runs along -v
    bool hit;
    // Degrees. The search stops within 1 m of the surface, which at grazing incidence is tens of
    // metres along the ray.
    double tolerance = 2e-4;
  };
  const Case cases[] = {
      {"straight down from 7000 km at the equator", XYZ(7000, 0, 0), XYZ(1, 0, 0), true},
      {"straight down onto the pole", XYZ(0, 0, 9000), XYZ(0, 0, 1), true},
      {"oblique from a satellite over 45N to 41N", sat45, sat45 - ground45, true},
      {"oblique across the pole region", XYZ(3000, 2000, 7500), XYZ(3000, 2000, 7500) - nearPole, true},
      {"grazing 1 km inside the equator", XYZ(9000, re - 1.0, 0), XYZ(1, 0, 0), true},
      {"grazing 1 km inside the polar limb", XYZ(9000, 0, re * (1 - GetEarthShape().flattening) - 1.0),
       XYZ(1, 0, 0), true, 1e-3},
      {"passing 1 km outside the equator", XYZ(9000, re + 1.0, 0), XYZ(1, 0, 0), false},
      {"passing 5 km over the polar limb", XYZ(9000, 0, re * (1 - GetEarthShape().flattening) + 5.0),
       XYZ(1, 0, 0), false},
      {"pointing away from the Earth", XYZ(7000, 0, 0), XYZ(-1, 0, 0), false},
      {"aimed past the Earth", XYZ(7000, 0, 0), XYZ(1, -3, 0.5), false},
      {"from inside, outwards", XYZ(2000, 1000, 500), XYZ(-2, -1, -0.5), true},
      {"from inside, through the centre to the far side", XYZ(2000, 1000, 500), XYZ(1, 0.5, 0.25), true},
      {"from the centre along an oblique line", XYZ(0, 0, 0), XYZ(-1, 2, -3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XYZ expectedPoint;
    ASSERT_EQ(ReferenceHit(c.origin, c.v, expectedPoint), c.hit) << "reference disagrees with the table";
    double lat = -1234, lon = -1234;
    ASSERT_EQ(RayEarthIntersection(kJd, c.origin, c.v, lat, lon), c.hit);
    if (!c.hit) {
      EXPECT_EQ(lat, -1234);
      EXPECT_EQ(lon, -1234);
      continue;
    }
    double refLat = 0, refLon = 0, refHeight = 0;
    ReferenceGeodetic(expectedPoint, kJd, refLat, refLon, refHeight);
    EXPECT_NEAR(refHeight, 0.0, 1e-6);
    EXPECT_NEAR(lat, refLat, c.tolerance);
    if (std::fabs(refLat) < 89.9) {
      EXPECT_LT(LonDiff(lon, refLon), c.tolerance);
    }
    EXPECT_GE(lon, 0.0);
    EXPECT_LT(lon, 360.0);
  }
}

TEST(RayEarthTest, SphereCrossingsOnTheRightSideOfTheFirstPoint) {
  struct Case {
    XYZ p1, p2;
    bool hit;
    XYZ q;
  };
  const Case cases[] = {
      {XYZ(10, 0, 0), XYZ(0, 0, 0), true, XYZ(5, 0, 0)},    // from outside: the near crossing
      {XYZ(10, 0, 0), XYZ(20, 0, 0), false, XYZ()},         // both crossings behind
      {XYZ(1, 0, 0), XYZ(0, 0, 0), true, XYZ(-5, 0, 0)},    // from inside: the crossing ahead
      {XYZ(10, 5, 0), XYZ(0, 5, 0), true, XYZ(0, 5, 0)},    // tangent
      {XYZ(10, 6, 0), XYZ(0, 6, 0), false, XYZ()},          // clear of the sphere
      {XYZ(10, 0, 0), XYZ(10, 0, 0), false, XYZ()},         // no direction
  };
  for (const Case& c : cases) {
    XYZ q(99, 99, 99);
    ASSERT_EQ(RaySphereIntersection(c.p1, c.p2, XYZ(), 5.0, q), c.hit) << c.p1.x << "," << c.p1.y;
    if (c.hit) {
      EXPECT_NEAR((q - c.q).Length(), 0.0, 1e-6);
    } else {
      EXPECT_EQ(q, XYZ(99, 99, 99));
    }
  }
  XYZ q;
  ASSERT_TRUE(RaySphereIntersection(XYZ(110, 100, 100), XYZ(90, 100, 100), XYZ(100, 100, 100), 5.0, q));
  EXPECT_NEAR((q - XYZ(105, 100, 100)).Length(), 0.0, 1e-9);
}

// The ring point of a hit lies on the ellipsoid, on the cone: the angle at the satellite between the
// ray to it and the axis is the half-angle.
void ExpectOnCone(const GroundFootprint& f, const XYZ& origin, const XYZ& axis, double halfAngle) {
  for (size_t i = 0; i < f.ring.size(); ++i) {
    if (f.ring[i].z < 0) continue;
    XYZ ground = InertialOf(f.ring[i].x, f.ring[i].y, 0.0, kJd);
    XYZ toGround = ground - origin;
    double c = -Dot(toGround, axis) / (toGround.Length() * axis.Length());
    EXPECT_NEAR(std::acos(std::min(1.0, c)), halfAngle, 2e-6) << "entry " << i;
  }
}

TEST(GroundFootprintTest, RingClosesAndLiesOnTheEllipsoid) {
  const XYZ origin = InertialOf(52.0, 13.0, 780.0, kJd);
  struct Case {
    std::string name;
    XYZ axis;
    double halfAngle;
    bool centre;
    int hits;  // -1: some but not all
  };
  const Case cases[] = {
      {"small cone straight down", origin, 2 * kDegToRad, true, 360},
      {"axis along the diagonal of the x-y plane", XYZ(1, 1, 0), 0.5 * kDegToRad, false, 0},
      {"cone over the limb", origin - InertialOf(30.0, 20.0, 0.0, kJd), 12 * kDegToRad, true, -1},
      {"cone off the Earth", origin * -1.0, 5 * kDegToRad, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundFootprint f;
    bool result = f.Compute(kJd, c.halfAngle, origin, c.axis);
    ASSERT_EQ(f.ring.size(), 361u);
    EXPECT_EQ(f.ring.front(), f.ring.back());
    int hits = 0;
    for (size_t i = 0; i + 1 < f.ring.size(); ++i) hits += f.ring[i].z > 0 ? 1 : 0;
    if (c.hits >= 0)
      EXPECT_EQ(hits, c.hits);
    else
      EXPECT_TRUE(hits > 0 && hits < 360) << hits;
    EXPECT_EQ(f.centreHit, c.centre);
    EXPECT_EQ(result, c.centre || hits > 0);
    ExpectOnCone(f, origin, c.axis, c.halfAngle);
    // A second call replaces the outline instead of appending to it.
    f.Compute(kJd, c.halfAngle, origin, c.axis);
    EXPECT_EQ(f.ring.size(), 361u);
  }
}

TEST(GroundFootprintTest, AxisOfAnyLengthGivesTheSameRing) {
  const XYZ origin = InertialOf(-20.0, 140.0, 700.0, kJd);
  GroundFootprint unit, scaled;
  XYZ axis = origin;
  axis.Normalize();
  ASSERT_TRUE(unit.Compute(kJd, 3 * kDegToRad, origin, axis));
  ASSERT_TRUE(scaled.Compute(kJd, 3 * kDegToRad, origin, axis * 1234.5));
  ASSERT_EQ(unit.ring.size(), scaled.ring.size());
  for (size_t i = 0; i < unit.ring.size(); ++i) {
    EXPECT_NEAR(unit.ring[i].x, scaled.ring[i].x, 1e-9);
    EXPECT_NEAR(unit.ring[i].y, scaled.ring[i].y, 1e-9);
  }
  EXPECT_TRUE(unit.centreHit);
  EXPECT_EQ(unit.latitude, scaled.latitude);
}

}  // namespace
