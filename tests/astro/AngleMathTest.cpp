// Angle wrapping, spherical geometry, sidereal time (against ERFA) and the chart projections.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <random>
#include <string>

#include "astro/AngleMath.h"
#include "astro/EarthShape.h"

namespace {

TEST(AngleWrapTest, WrappersAndTheirDifferentEnds) {
  struct Case {
    double x, wrap, n360, n180;
  };
  // The rows at -360 and 180 separate the wrappers: WrapDegrees takes -360 to 0 while Normalize360
  // keeps a full 360, and Normalize180 keeps +180 instead of turning it into -180.
  const Case cases[] = {
      {360, 0, 0, 0},       {-360, 0, 360, 0},   {-30, 330, 330, -30}, {-400, 320, 320, -40},
      {725, 5, 5, 5},       {190, 190, 190, -170}, {180, 180, 180, 180}, {0, 0, 0, 0},
      {720, 0, 0, 0},       {359.5, 359.5, 359.5, -0.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(WrapDegrees(c.x), c.wrap) << c.x;
    EXPECT_DOUBLE_EQ(Normalize360(c.x), c.n360) << c.x;
    EXPECT_DOUBLE_EQ(Normalize180(c.x), c.n180) << c.x;
  }
  // A plain std::fmod keeps the sign of the dividend and would give -1 here; the positive form
  // adds the modulus once more.
  EXPECT_DOUBLE_EQ(FModPositive(-1.0, 3.0), 2.0);
  EXPECT_DOUBLE_EQ(FModPositive(7.0, 3.0), 1.0);
  EXPECT_NEAR(WrapRadians(-kPi / 2), 1.5 * kPi, 1e-15);
  EXPECT_NEAR(WrapRadians(5 * kPi), kPi, 1e-14);
}

TEST(AngleWrapTest, Atan2ShiftedAndRounding) {
  // Only the third-quadrant point gains a full turn, from -135 to 225 degrees; the fourth-quadrant
  // point below stays at -45. Arguments come in the order y, x, as for std::atan2.
  EXPECT_DOUBLE_EQ(Atan2Shifted(-1, -1), -3 * kPi / 4 + kTwoPi);
  EXPECT_DOUBLE_EQ(Atan2Shifted(-1, 1), -kPi / 4);
  EXPECT_DOUBLE_EQ(Atan2Shifted(1, -1), 3 * kPi / 4);
  struct Case {
    double x;
    int r;
  };
  // These values fit adding 0.5 and then truncating toward zero: 2.5 becomes 3.0 and gives 3,
  // while -2.7 becomes -2.2 and gives -2.
  const Case cases[] = {{2.5, 3}, {2.4999, 2}, {-2.7, -2}, {-2.5, -2}, {0.0, 0}, {0.5, 1}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.r) << c.x;
  EXPECT_EQ(Min(1, 2), 1);
  EXPECT_EQ(Max(1, 2), 2);
  EXPECT_EQ(Pow4(-2), 16);
  EXPECT_EQ(Cube(-2), -8);
}

TEST(AngleMathTest, TimeFromTrueAnomalyAndLimitingMagnitude) {
  // The arguments are true anomaly, eccentricity and mean motion; the result is the mean anomaly
  // divided by the mean motion, so zero at periapsis.
  EXPECT_DOUBLE_EQ(TimeFromTrueAnomaly(0.0, 0.3, 2.0), 0.0);
  EXPECT_NEAR(TimeFromTrueAnomaly(1.0, 0.0, 2.0), 0.5, 1e-15);  // circular: uniform motion
  // v = 90 degrees, e = 0.5: E = 60 degrees, M = E - e sin E.
  EXPECT_NEAR(TimeFromTrueAnomaly(kPi / 2, 0.5, 2.0), (kPi / 3 - 0.5 * std::sin(kPi / 3)) / 2.0, 1e-14);
  // The result is held between 5 and 13. At 0 the two exponentials sum to 9.027 + 7.693 = 16.72
  // and are cut to 13; at 180 they fall to about 2.4 and are raised to 5; at 60 they give about
  // 5.21, so the bare formula shows through.
  EXPECT_DOUBLE_EQ(DefaultLimitingMagnitude(0), 13.0);
  EXPECT_DOUBLE_EQ(DefaultLimitingMagnitude(180), 5.0);
  EXPECT_NEAR(DefaultLimitingMagnitude(60), 9.027 * std::exp(-0.4559 * 60) + 7.693 * std::exp(-0.006483 * 60),
              1e-12);
  // Every ordered comparison with NaN is false, so the bound that comes out depends on how the
  // clamp orders its comparisons. This pins the lower one.
  EXPECT_DOUBLE_EQ(DefaultLimitingMagnitude(NAN), 5.0);
}

// GMST against ERFA's of the same (IAU 1982) definition for 1950 to 2050, far inside 0.01 s of time;
// and against ERFA's IAU 2006 definition (TT taken 65 s after UT), from which the 1982 expression drifts
// by up to about 0.01 s at the ends of that century through the revised precession rate.
TEST(SiderealTimeTest, GmstAgreesWithErfa) {
  // The fixed seed makes a failing date reproducible from run to run.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> day(2433282.5, 2469807.5);
  // One full turn of sidereal angle corresponds to 86400 seconds of time.
  const double radToSec = 86400.0 / kTwoPi;
  double worst82 = 0, worst06 = 0;
  for (int i = 0; i < 20000; ++i) {
    // The first 100 samples step through the century one Julian year at a time, so its early end
    // is always covered; the rest are spread at random.
    double jd = i < 100 ? 2433282.5 + i * 365.25 : day(rng);
    double ours = CalcGmst(jd);
    ASSERT_GE(ours, 0.0);
    ASSERT_LT(ours, kTwoPi);
    // std::remainder folds the difference into half a turn either side of zero. Without it, angles
    // just either side of the 0 / 2 pi seam would appear almost 86400 seconds apart.
    double d82 = std::remainder(ours - eraGmst82(jd, 0.0), kTwoPi) * radToSec;
    // ERFA takes each date in two parts, so the 65 second offset goes in the small part and isn't
    // rounded away against a seven-digit day number.
    double d06 = std::remainder(ours - eraGmst06(jd, 0.0, jd, 65.0 / 86400.0), kTwoPi) * radToSec;
    worst82 = std::max(worst82, std::fabs(d82));
    worst06 = std::max(worst06, std::fabs(d06));
  }
  EXPECT_LT(worst82, 1e-4) << "seconds of time";
  EXPECT_LT(worst06, 0.015) << "seconds of time";
  // The worst errors go into the test report even on success, so a shrinking margin can be noticed
  // before a limit is crossed.
  RecordProperty("worst_gmst82_seconds", std::to_string(worst82));
  RecordProperty("worst_gmst06_seconds", std::to_string(worst06));
  // A negative raw angle is moved into the circle.
  double early = CalcGmst(-1.0e6);
  EXPECT_GE(early, 0.0);
  EXPECT_LT(early, kTwoPi);
}

TEST(EarthShapeTest, RadiusFromEquatorToPole) {
  // The Earth shape is shared state that outlives this test, so it's saved here and put back on
  // the last line. The checks between are EXPECT, not ASSERT, because an early return would leave
  // the changed shape in force for later tests.
  const EarthShape saved = GetEarthShape();
  EXPECT_DOUBLE_EQ(EarthRadiusAt(0.0, 1.0), saved.equatorialRadiusKm);
  EXPECT_NEAR(EarthRadiusAt(kPi / 2, 0.0), saved.equatorialRadiusKm * (1 - saved.flattening), 1e-9);
  SetEarthShape({6378.137, 1.0 / 298.257223563});
  // The polar radius is a(1 - f): 6378.137 * (1 - 1/298.257223563) = 6356.752314245 km. The
  // southern pole must match the northern.
  EXPECT_NEAR(EarthRadiusAt(-kPi / 2, 2.0), 6356.752314245, 1e-6);
  // Changing only the second argument must leave the radius as it was, since the shape is
  // symmetric about its axis.
  EXPECT_NEAR(EarthRadiusAt(45 * kDegToRad, 0.0), EarthRadiusAt(45 * kDegToRad, 3.0), 1e-12);
  SetEarthShape(saved);
}

TEST(SphericalTest, CartesianRoundTripAndPoles) {
  double lat, lon;
  // The third argument is the component along the polar axis, so (1, 0, -1) lies 45 degrees south
  // on longitude 0.
  CartesianToSpherical(1, 0, -1, lat, lon, 1.0);
  EXPECT_DOUBLE_EQ(lat, -kPi / 4);
  EXPECT_DOUBLE_EQ(lon, 0.0);
  // The south pole is a latitude of -90 degrees, never 270.
  CartesianToSpherical(0, 0, -5, lat, lon, 1.0);
  EXPECT_DOUBLE_EQ(lat, -kPi / 2);
  CartesianToSpherical(0, 0, 5, lat, lon, 1.0);
  EXPECT_DOUBLE_EQ(lat, kPi / 2);
  for (double la = -90; la <= 90; la += 15)
    for (double lo = 0; lo < 360; lo += 30) {
      XYZ p = SphericalToXYZ(la * kDegToRad, lo * kDegToRad, 2.0, 0.5, 1.0);
      // The third and fourth arguments are added to form the distance: 2.0 + 0.5 = 2.5.
      EXPECT_NEAR(p.Length(), 2.5, 1e-12);
      double v[3];
      SphericalToVec3(la * kDegToRad, lo * kDegToRad, 2.0, 0.5, 1.0, v);
      EXPECT_EQ(XYZ(v[0], v[1], v[2]), p);
      // XYZ holds the polar axis in y, whereas CartesianToSpherical wants it third, hence the
      // swapped y and z. Passing them in their natural order would exchange latitude for something
      // else.
      CartesianToSpherical(p.x, p.z, p.y, lat, lon, 1.0);
      EXPECT_NEAR(lat * kRadToDeg, la, 1e-9);
      // At the poles every longitude names the same point, so it can't be recovered.
      if (std::fabs(la) < 90) {
        EXPECT_NEAR(lon * kRadToDeg, lo, 1e-9) << la << " " << lo;
      }
    }
  // The sign mirrors the first component only.
  XYZ m = SphericalToXYZ(0.3, 0.4, 1.0, 0.0, -1.0);
  XYZ n = SphericalToXYZ(0.3, 0.4, 1.0, 0.0, 1.0);
  EXPECT_EQ(m.x, -n.x);
  EXPECT_EQ(m.y, n.y);
}

TEST(SphericalTest, SeparationOfAPointFromItselfIsZeroNotNan) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> lat(-kPi / 2, kPi / 2), lon(-kPi, 3 * kPi);
  for (int i = 0; i < 20000; ++i) {
    double a = lat(rng), b = lon(rng);
    // For identical points the computed cosine can round to slightly above 1, where an unclamped
    // arccosine returns NaN.
    double s = AngularSeparationDeg(a, b, a, b);
    ASSERT_FALSE(std::isnan(s)) << a << " " << b;
    // The arccosine is steep near 1: a cosine error of 1.1e-16 already means about 1.5e-8 radians,
    // or 8.5e-7 degrees. A much tighter limit would fail on rounding alone.
    ASSERT_LT(s, 1e-5);
    double p[3], q[3], v[3] = {0, 0, 0};
    SphericalToVec3(a, b, 1.0, 0.0, 1.0, p);
    SphericalToVec3(a, b, 1.0, 0.0, 1.0, q);
    ASSERT_FALSE(std::isnan(AngleAtVertex(v, p, q)));
  }
  EXPECT_NEAR(AngularSeparationDeg(0, 0, 0, kPi / 2), 90.0, 1e-12);
  // These points are antipodal, where the cosine is near -1 and the same loss of precision calls
  // for the looser tolerance.
  EXPECT_NEAR(AngularSeparationDeg(kPi / 4, 0, -kPi / 4, kPi), 180.0, 1e-6);
  EXPECT_NEAR(AngularSeparationCos(0, 0, 0, kPi / 3), 0.5, 1e-15);
  // The angle is taken between the arms from the vertex, here (1, 0, 0) and (0, 0, 4), not between
  // the position vectors themselves.
  double v[3] = {1, 1, 1}, p1[3] = {2, 1, 1}, p2[3] = {1, 1, 5};
  EXPECT_NEAR(AngleAtVertex(v, p1, p2), kPi / 2, 1e-15);
}

TEST(SphericalTest, OffsetsLandAtTheirDistanceAndPositionAngle) {
  const double lat0 = 40 * kDegToRad, lon0 = 100 * kDegToRad;
  for (double a : {0.5, 5.0, 30.0})
    for (double t : {0.0, 90.0, 200.0}) {
      double ar = a * kDegToRad, tr = t * kDegToRad;
      double latDeg, lonDeg;
      // The last three inputs are the target's unit vector minus the centre's, in the centre's own
      // frame: outward, sideways and north. The outward part is cos(a) - 1 because the centre
      // itself lies at 1 along that axis.
      OffsetToRaDec(std::cos(lat0), std::sin(lat0), std::cos(lon0), std::sin(lon0), std::cos(ar) - 1,
                    std::sin(ar) * std::cos(tr), std::sin(ar) * std::sin(tr), latDeg, lonDeg);
      EXPECT_NEAR(AngularSeparationDeg(lat0, lon0, latDeg * kDegToRad, lonDeg * kDegToRad), a, 1e-9);
      EXPECT_GT(lonDeg, -180.0);
      EXPECT_LE(lonDeg, 180.0);
    }
  // Straight north (position angle 90 degrees) by 10 degrees.
  double latDeg, lonDeg;
  OffsetToRaDec(std::cos(lat0), std::sin(lat0), std::cos(lon0), std::sin(lon0), std::cos(10 * kDegToRad) - 1, 0,
                std::sin(10 * kDegToRad), latDeg, lonDeg);
  EXPECT_NEAR(latDeg, 50.0, 1e-9);
  EXPECT_NEAR(lonDeg, 100.0, 1e-9);
  // A zero offset must return the centre direction itself, here latitude 0 and longitude 0.
  XYZ p = OffsetToXYZ(1, 0, 1, 0, 0, 0, 0);
  EXPECT_EQ(p, XYZ(1, 0, 0));
}

TEST(SphericalTest, OrthographicProjection) {
  double e, n;
  ProjectOrthographic(30, 40, 2.0, 30, 40, e, n);
  EXPECT_NEAR(e, 0, 1e-15);
  EXPECT_NEAR(n, 0, 1e-15);
  // A point 90 degrees east of the centre falls on the edge of the disc, one full radius (2.0)
  // out. The centre is given first, then the radius, then the point.
  ProjectOrthographic(0, 0, 2.0, 0, 90, e, n);
  EXPECT_NEAR(e, 2.0, 1e-15);
  EXPECT_NEAR(n, 0, 1e-15);
  // Northward distance goes as the sine of the angle, so 30 degrees on a unit radius gives 0.5.
  ProjectOrthographic(0, 10, 1.0, 30, 10, e, n);
  EXPECT_NEAR(e, 0, 1e-15);
  EXPECT_NEAR(n, 0.5, 1e-15);
}

TEST(GreatCircleTest, ClosestPointAndSignedFraction) {
  struct Case {
    double lat, lon;
    // The fraction counts segment lengths from the first point and isn't clamped: longitude 50
    // gives 50 / 40 = 1.25. The distance is unsigned, so latitudes 5 and -5 both give 5, and foot
    // longitudes are reported from 0 up, so -10 appears as 350.
    double footLat, footLon, fraction, distance;
  };
  // Segment along the equator from longitude 0 to 40.
  const Case cases[] = {
      {0, 10, 0, 10, 0.25, 0},     {0, 20, 0, 20, 0.5, 0},    {5, 20, 0, 20, 0.5, 5},
      {-5, 30, 0, 30, 0.75, 5},    {0, -10, 0, 350, -0.25, 0},  // before the first point: negative
      {3, 50, 0, 50, 1.25, 3},     {0, 0, 0, 0, 0, 0},        {0, 40, 0, 40, 1, 0},
  };
  for (const Case& c : cases) {
    double fl, fo, fr, d;
    ASSERT_TRUE(GreatCircleClosestPoint(0, 0, 0, 40, c.lat, c.lon, fl, fo, fr, d));
    EXPECT_NEAR(fl, c.footLat, 1e-9) << c.lat << " " << c.lon;
    EXPECT_NEAR(fo, c.footLon, 1e-9) << c.lat << " " << c.lon;
    EXPECT_NEAR(fr, c.fraction, 1e-9) << c.lat << " " << c.lon;
    EXPECT_NEAR(d, c.distance, 1e-9) << c.lat << " " << c.lon;
  }
  // A meridian segment, to leave the equator's special symmetry.
  double fl, fo, fr, d;
  // The point is level with the middle of the segment, (30 - 10) / 40 = 0.5, but one degree to the
  // side, so the foot lies slightly north of latitude 30 and the fraction is only bracketed.
  ASSERT_TRUE(GreatCircleClosestPoint(10, 60, 50, 60, 30, 61, fl, fo, fr, d));
  EXPECT_NEAR(fo, 60, 1e-9);
  EXPECT_GT(fr, 0.45);
  EXPECT_LT(fr, 0.55);
  EXPECT_NEAR(d, AngularSeparationDeg(30 * kDegToRad, 61 * kDegToRad, fl * kDegToRad, 60 * kDegToRad), 1e-9);
  // Coincident ends define no circle: a failure, never 0/0.
  fl = fo = fr = d = 123;
  EXPECT_FALSE(GreatCircleClosestPoint(10, 20, 10, 20, 0, 0, fl, fo, fr, d));
  EXPECT_EQ(fr, 123);
  double x, y, z;
  // An eastward stretch of the equator gives the pole on the negative y side, so callers that use
  // the sign depend on this orientation.
  GreatCirclePole(0, 0, 0, 40, x, y, z);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, -1, 1e-15);
  EXPECT_NEAR(z, 0, 1e-15);
}

TEST(RotationTest, AxisAngleRotationAndTransform) {
  double m[16];
  const double zAxis[3] = {0, 0, 1};
  // A positive quarter turn about z carries x onto y, which fixes the right-handed sense of
  // rotation.
  RotationFromAxisAngle(zAxis, kPi / 2, m);
  double out[3];
  const double v[3] = {1, 0, 0};
  TransformPoint(m, v, out);
  EXPECT_NEAR(out[0], 0, 1e-15);
  EXPECT_NEAR(out[1], 1, 1e-15);
  EXPECT_NEAR(out[2], 0, 1e-15);
  EXPECT_DOUBLE_EQ(m[15], 1.0);
  EXPECT_EQ(m[3], 0.0);
  EXPECT_EQ(m[12], 0.0);
  // Any unit axis: lengths are kept and the axis stays put.
  XYZ axis(1, 2, 2);
  axis.Normalize();
  RotationFromAxisAngle(axis, 1.1, m);
  XYZ r = TransformPoint(m, XYZ(3, -1, 4));
  EXPECT_NEAR(r.Length(), XYZ(3, -1, 4).Length(), 1e-12);
  XYZ a = TransformPoint(m, axis);
  EXPECT_NEAR((a - axis).Length(), 0, 1e-15);
  // A translation in entries 12 to 14 is added.
  m[12] = 10;
  EXPECT_NEAR(TransformPoint(m, XYZ(0, 0, 0)).x, 10, 1e-15);
  EXPECT_EQ(CrossProduct(XYZ(0, 1, 0), XYZ(0, 0, 1)), XYZ(1, 0, 0));
}

TEST(VectorArrayTest, ArithmeticOnPlainArrays) {
  const double a[4] = {1, 2, 3, 4}, b[4] = {4, 3, 2, 1};
  EXPECT_EQ(DotN(a, b, 4), 20.0);
  // Only the first two of the four elements count here: sqrt(1 + 4).
  EXPECT_EQ(NormN(a, 2), std::sqrt(5.0));
  double out[4];
  SubN(a, b, out, 4);
  EXPECT_EQ(out[0], -3);
  EXPECT_EQ(out[3], 3);
  ScaleN(2, a, out, 3);
  EXPECT_EQ(out[2], 6);
  const double zero[3] = {0, 0, 0};
  // The output still holds 2, 4, 6 from the scaling above, so reading zeros proves that a zero
  // vector is written out as zeros and not skipped or divided by its length.
  NormalizeN(zero, out, 3);
  EXPECT_EQ(out[0], 0);
  EXPECT_FALSE(std::isnan(out[1]));
  const double v[3] = {0, 3, 4};
  NormalizeN(v, out, 3);
  EXPECT_DOUBLE_EQ(out[2], 0.8);
}

TEST(ChartProjectionTest, StereographicKnownPoints) {
  struct Case {
    double h, A, mirror, x, y;
  };
  // From the horizon up, the radius is 90 * tan((90 - h) / 2), which is 90 at h = 0. Below the
  // horizon it grows linearly as 90 - h, so -10 gives 100 and -30 gives 120, where the tangent
  // would give about 156. Azimuth 0 points to +y, and the mirror factor flips x.
  const Case cases[] = {
      {0, 90, 1, 90, 0},   {0, 90, -1, -90, 0}, {90, 37, 1, 0, 0},  {-10, 0, 1, 0, 100},
      {0, 180, 1, 0, -90}, {-30, 270, 1, -120, 0},
  };
  for (const Case& c : cases) {
    double x, y;
    HorizontalToStereographic(c.h, c.A, c.mirror, x, y);
    EXPECT_NEAR(x, c.x, 1e-12) << c.h << " " << c.A;
    EXPECT_NEAR(y, c.y, 1e-12) << c.h << " " << c.A;
  }
  double h, A;
  // The inverse undoes the tangent: a radius of 90 * tan(15 degrees) is a zenith distance of 30
  // degrees, hence an altitude of 60.
  StereographicToHorizontal(0, 90 * std::tan(15 * kDegToRad), 1, h, A);
  EXPECT_NEAR(h, 60, 1e-12);
  EXPECT_NEAR(A, 0, 1e-12);
}

TEST(ChartProjectionTest, StereographicInvertsAboveAndBelowTheHorizon) {
  for (double mirror : {1.0, -1.0})
    for (double h = -40; h <= 89; h += 7)
      for (double A = 5; A < 360; A += 40) {
        double x, y, h2, A2;
        HorizontalToStereographic(h, A, mirror, x, y);
        StereographicToHorizontal(x, y, mirror, h2, A2);
        EXPECT_NEAR(h2, h, 1e-9) << h << " " << A << " " << mirror;
        EXPECT_NEAR(A2, A, 1e-9) << h << " " << A << " " << mirror;
      }
}

TEST(ChartProjectionTest, EquidistantInverts) {
  for (double h = -40; h <= 89; h += 13)
    for (double A = 5; A < 360; A += 50) {
      double x, y, h2, A2;
      HorizontalToEquidistant(h, A, x, y);
      // The radius is the zenith distance on both sides of the horizon: altitude -40 lies 130 from
      // the centre.
      EXPECT_NEAR(std::hypot(x, y), 90 - h, 1e-12);
      EquidistantToHorizontal(x, y, h2, A2);
      EXPECT_NEAR(h2, h, 1e-12);
      EXPECT_NEAR(A2, A, 1e-9);
    }
  double x, y;
  HorizontalToEquidistant(0, 90, x, y);  // east is +x
  EXPECT_NEAR(x, 90, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
}

TEST(ChartProjectionTest, ClipToHorizonPutsTheEndOnTheCircle) {
  // Along a line through the zenith: the segment from 30 degrees up in the north to 30 degrees down in
  // the south meets the horizon in the south, not in the north.
  struct Case {
    double h1, A1, h2, A2, wantA2;
  };
  // In the first case the chart line runs from y = 60 to y = -120 and its extension meets the
  // radius 90 circle at both +90 and -90; only -90 lies within the segment. The others start at
  // the zenith and on the southern side.
  const Case throughCentre[] = {{30, 0, -30, 180, 180}, {90, 0, -30, 180, 180}, {30, 180, -30, 180, 180}};
  for (const Case& c : throughCentre) {
    // The second end is both input and output, so each case is copied before the call.
    double h2 = c.h2, A2 = c.A2;
    ClipToHorizon(c.h1, c.A1, h2, A2);
    EXPECT_EQ(h2, 0);
    EXPECT_NEAR(A2, c.wantA2, 1e-9) << c.h1 << " " << c.A1;
  }
  // A slanting segment: the new end lies on the horizon circle and on the segment's line.
  const double h1 = 45, A1 = 90;
  double hb = -20, Ab = 180;
  double x1, y1, xb, yb;
  HorizontalToEquidistant(h1, A1, x1, y1);
  // The unclipped end must be projected before ClipToHorizon overwrites hb and Ab; the
  // collinearity check needs it.
  HorizontalToEquidistant(hb, Ab, xb, yb);
  ClipToHorizon(h1, A1, hb, Ab);
  EXPECT_EQ(hb, 0);
  double xc, yc;
  HorizontalToEquidistant(0, Ab, xc, yc);
  // This is the cross product of the two chart vectors drawn from the old end, which vanishes when
  // the new end lies on the original line.
  EXPECT_NEAR((x1 - xb) * (yc - yb) - (y1 - yb) * (xc - xb), 0, 1e-9);
  EXPECT_GT(Ab, 90);
  EXPECT_LT(Ab, 180);
}

// The small vector and great-circle helpers against ERFA's vector routines.
TEST(VectorHelperTest, AgreeWithErfa) {
  // The third pair is almost opposite and the fourth almost parallel, the directions in which an
  // arccosine loses most precision.
  const double vectors[][2][3] = {
      {{1, 0, 0}, {0, 1, 0}},          {{3, -4, 12}, {-2, 7, 1.5}}, {{1, 2, 3}, {-1, -2, -3.0001}},
      {{0.3, 0.2, 0.1}, {0.31, 0.19, 0.12}}, {{-5, 1e-3, 8}, {2, 2, 2}},
  };
  for (const auto& v : vectors) {
    const double* a = v[0];
    const double* b = v[1];
    // ERFA's vector parameters aren't const, so the constant table rows are copied into local
    // arrays.
    double ea[3] = {a[0], a[1], a[2]}, eb[3] = {b[0], b[1], b[2]}, want[3], got[3], sum[3];
    EXPECT_NEAR(AngleByLawOfCosines(a, b), eraSepp(ea, eb), 1e-9);
    EXPECT_NEAR(Dot3(a, b), eraPdp(ea, eb), 1e-12);
    eraPxp(ea, eb, want);
    Cross3(a, b, got);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12);
    double unit[3], len;
    // The unit vector is taken from the cross product while it's still in want, which the sum
    // below reuses.
    eraPn(want, &len, unit);
    NormalizedCross3(a, b, got);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], unit[i], 1e-12);
    eraPpp(ea, eb, want);
    AddN(a, b, sum, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sum[i], want[i]);
  }
  // The cross product may be written over an input.
  double a[3] = {1, 2, 3};
  const double b[3] = {4, 5, 6};
  // By hand: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3). Storing the first component before
  // reading the old a[0] would turn the second into 12 + 18 = 30.
  Cross3(a, b, a);
  EXPECT_EQ(a[0], -3);
  EXPECT_EQ(a[1], 6);
  EXPECT_EQ(a[2], -3);
  const double zero[3] = {0, 0, 0}, x[3] = {2, 0, 0}, x2[3] = {-4, 0, 0};
  double out[3];
  NormalizedCross3(x, x2, out);  // parallel: no direction
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  // A zero vector has no direction, so the angle is defined as 0 instead of coming out of a
  // division by zero.
  EXPECT_EQ(AngleByLawOfCosines(zero, x), 0);
  EXPECT_NEAR(AngleByLawOfCosines(x, x2), kPi, 1e-12);
  const double five[5] = {1, 2, 3, 4, 5}, ones[5] = {1, 1, 1, 1, 1};
  double five2[5];
  AddN(five, ones, five2, 5);
  EXPECT_EQ(five2[4], 6);
  EXPECT_DOUBLE_EQ(RadToDeg(kPi / 4), 45.0);
  EXPECT_DOUBLE_EQ(RadToDeg(-kTwoPi), -360.0);
  EXPECT_DOUBLE_EQ(ChartDistance(10, -20, 13, -16), 5.0);
  EXPECT_DOUBLE_EQ(ChartDistance(-90, 0, 90, 0), 180.0);
}

TEST(VectorHelperTest, DistanceFromGreatCircleAgreesWithErfa) {
  // The distance of a point from a great circle is 90 degrees less its separation from the circle's pole.
  struct Case {
    double lat1, lon1, lat2, lon2, lat, lon;
  };
  const Case cases[] = {
      {0, 0, 0, 90, 30, 45},      {0, 0, 0, 90, -60, 200},    {10, 20, 40, 80, 10, 20},
      {-35, 300, 50, 10, 89, 0},  {20, 100, -20, 120, -5, 330}, {0, 0, 90, 0, 0, 90},
  };
  for (const Case& c : cases) {
    double p1[3], p2[3], p[3], pole[3];
    // eraS2c takes longitude before latitude, the reverse of the order used by the helpers under
    // test.
    eraS2c(c.lon1 * kDegToRad, c.lat1 * kDegToRad, p1);
    eraS2c(c.lon2 * kDegToRad, c.lat2 * kDegToRad, p2);
    eraS2c(c.lon * kDegToRad, c.lat * kDegToRad, p);
    eraPxp(p1, p2, pole);
    // The pole may lie on either side of the circle, so the sign is dropped. For the second case
    // the separation is 150 degrees, and |90 - 150| = 60. The pole needs no normalizing because
    // eraSepp ignores vector lengths.
    const double want = std::fabs(90.0 - eraSepp(p, pole) * kRadToDeg);
    EXPECT_NEAR(DistanceFromGreatCircle(c.lat1, c.lon1, c.lat2, c.lon2, c.lat, c.lon), want, 1e-9)
        << c.lat << " " << c.lon;
    // The same figure as the closest-point construction reports.
    double fl, fo, frac, dist;
    ASSERT_TRUE(GreatCircleClosestPoint(c.lat1, c.lon1, c.lat2, c.lon2, c.lat, c.lon, fl, fo, frac, dist));
    EXPECT_NEAR(dist, want, 1e-9);
  }
  // Coincident ends, and the antipodal ends on the next line, fix no single great circle. Real
  // distances are never negative, so -1 can't be mistaken for one.
  EXPECT_EQ(DistanceFromGreatCircle(10, 20, 10, 20, 0, 0), -1.0);
  EXPECT_EQ(DistanceFromGreatCircle(10, 20, -10, 200, 0, 0), -1.0);
}

}  // namespace
