// Numerical helpers of the propagators.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "satellites/SgpCore.h"

namespace {

// Rotating a known sine and cosine by a small angle must be as good as calling sin and cos, on both
// sides of each change of method (1/1024 and 0.125).
TEST(SgpCore, AddAngleMatchesDirectEvaluation) {
  for (double a : {0.0, 0.3, 1.5707963267948966, 2.9, -2.2, 5.5, 100.25})
    for (double d : {0.0, 1e-12, -3e-7, 0.0009765, -0.0009766, 0.001, -0.02, 0.05, 0.11, -0.1249999, 0.1250001,
                     0.3, -0.95, 2.5}) {
      double s = std::sin(a), c = std::cos(a);
      SgpAddAngle(s, c, d);
      // The reference itself carries the rounding of a + d: half an ulp of the sum.
      double tol = 4e-16 + 2.3e-16 * std::fabs(a + d);
      EXPECT_NEAR(s, std::sin(a + d), tol) << a << " " << d;
      EXPECT_NEAR(c, std::cos(a + d), tol) << a << " " << d;
    }
}

// The propagators' own sine and cosine against the library's: every quadrant, both signs, the edges of
// the quadrants and the arguments a step meets (up to thousands of radians), then the library's range.
TEST(SgpCore, SinCosMatchesTheLibrary) {
  std::mt19937_64 rng(7);
  std::vector<double> xs = {0.0, -0.0, 1e-300, 0.7853981633974483, 0.7853981633974484, 1.5707963267948966,
                            3.141592653589793, -3.141592653589793, 4.71238898038469, 6.283185307179586, 99999.9,
                            -99999.9, 1.0e5, 3.0e7, -1.0e12};
  for (double scale : {1.0, 10.0, 1000.0, 90000.0}) {
    std::uniform_real_distribution<double> u(-scale, scale);
    for (int i = 0; i < 20000; ++i) xs.push_back(u(rng));
  }
  for (double x : xs) {
    double s, c;
    SgpSinCos(x, s, c);
    const double tol = 4.5e-16;  // two units in the last place of a value near 1
    ASSERT_NEAR(s, std::sin(x), tol) << x;
    ASSERT_NEAR(c, std::cos(x), tol) << x;
  }
  double s, c;
  SgpSinCos(std::nan(""), s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(SgpCore, SiderealTimeAndAngleWrap) {
  // 2000 January 1, 12h UT: 18h 41m 50.54841s; at 0h UT: 6h 39m 52.2707s.
  EXPECT_NEAR(GmstFromJd(2451545.0), (18 + 41 / 60.0 + 50.54841 / 3600.0) * 15.0 * M_PI / 180.0, 1e-10);
  EXPECT_NEAR(GmstFromJd(2451544.5), (6 + 39 / 60.0 + 52.2707 / 3600.0) * 15.0 * M_PI / 180.0, 1e-8);
  for (double x : {-1e6, -7.0, -1e-300, 0.0, 3.0, 6.283185307179586, 1e6}) {
    double w = WrapTwoPi(x);
    EXPECT_GE(w, 0.0) << x;
    EXPECT_LT(w, 2 * M_PI) << x;
    EXPECT_NEAR(std::sin(w), std::sin(x), 1e-9) << x;
  }
  // The quick remainder keeps fmod's sign and its value to the argument's rounding.
  for (double x : {-1e6, -7.0, -1e-300, 0.0, 3.0, 6.5, 2500.25, 1e6, 1e20, -1e20}) {
    EXPECT_NEAR(SgpFmodTwoPi(x), std::fmod(x, 2 * M_PI), 2.3e-16 * std::fabs(x) + 1e-300) << x;
  }
}

// The deep-space semi-major axis from its series agrees with the power it stands for, on both sides of
// the series' range.
TEST(SgpCore, DeepSemiMajorAxisMatchesThePower) {
  SgpConstants k = SgpConstantsFromGlobals();
  SgpCoeffs c{};
  c.no = 0.0043752;  // a day's orbit, rad/min
  c.aoFromNo = std::pow(k.xke / c.no, 2.0 / 3.0);
  c.invNo = 1.0 / c.no;
  for (double d : {0.0, 1e-9, -3e-6, 2e-4, -0.004, 0.0155, -0.0156, 0.016, -0.3, 1.5}) {
    const double nm = c.no * (1.0 + d);
    const double want = std::pow(k.xke / nm, 2.0 / 3.0);
    EXPECT_NEAR(SgpDeepSemiMajorAxis(c, k, nm), want, 8e-16 * want) << d;  // a few units in the last place
  }
}

}  // namespace
