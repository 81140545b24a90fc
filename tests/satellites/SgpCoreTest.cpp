// Numerical helpers of the propagators.
#include <gtest/gtest.h>

#include <cmath>

#include "satellites/SgpCore.h"

namespace {

// Rotating a known sine and cosine by a small angle must be as good as calling sin and cos.
TEST(SgpCore, AddAngleMatchesDirectEvaluation) {
  for (double a : {0.0, 0.3, 1.5707963267948966, 2.9, -2.2, 5.5, 100.25})
    for (double d : {0.0, 1e-12, -3e-7, 0.001, -0.02, 0.049999, 0.05, -0.05, 0.050001, 0.3, -0.95, 2.5}) {
      double s = std::sin(a), c = std::cos(a);
      SgpAddAngle(s, c, d);
      // The reference itself carries the rounding of a + d: half an ulp of the sum.
      double tol = 4e-16 + 2.3e-16 * std::fabs(a + d);
      EXPECT_NEAR(s, std::sin(a + d), tol) << a << " " << d;
      EXPECT_NEAR(c, std::cos(a + d), tol) << a << " " << d;
    }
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
}

}  // namespace
