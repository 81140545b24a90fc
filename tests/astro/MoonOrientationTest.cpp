#include "astro/MoonOrientation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/Planet.h"
#include "core/AngleConstants.h"

// Meeus' examples 53.a and 48.a, 1992 April 12 0h TD: the Moon at 134.688470, +13.768368 and the Sun at
// 1h22m37.9s, +8d41'47" give the optical librations l' = -1.206, b' = +4.194 degrees, the axis at
// 15.08 (with the physical libration, below 0.03 degrees) and the bright limb at 285.0 degrees.
TEST(MoonOrientation, WorkedExample) {
  const double sunRa = (1.0 + 22.0 / 60.0 + 37.9 / 3600.0) * 15.0 * kDegToRad;
  const double sunDec = (8.0 + 41.0 / 60.0 + 47.0 / 3600.0) * kDegToRad;
  MoonOrientation o = CalcMoonOrientation(2448724.5, 134.688470 * kDegToRad, 13.768368 * kDegToRad, sunRa, sunDec);
  EXPECT_NEAR(o.librationLongitude * kRadToDeg, -1.206, 0.005);
  EXPECT_NEAR(o.librationLatitude * kRadToDeg, 4.194, 0.005);
  EXPECT_NEAR(o.axisAngle * kRadToDeg, 15.08, 0.05);
  EXPECT_NEAR(o.brightLimbAngle * kRadToDeg, 285.0, 0.1);
}

TEST(MoonOrientation, BrightLimbFacesTheSun) {
  MoonOrientation east = CalcMoonOrientation(2451545.0, 1.0, 0.0, 1.5, 0.0);
  EXPECT_NEAR(east.brightLimbAngle, kPi / 2.0, 1e-12);
  MoonOrientation west = CalcMoonOrientation(2451545.0, 1.0, 0.0, 0.5, 0.0);
  EXPECT_NEAR(west.brightLimbAngle, 3.0 * kPi / 2.0, 1e-12);
}

// Over two decades of real Moon places the optical librations stay within their known bounds
// (longitude about 7.9 degrees, latitude 6.9) and the axis angle in [0, 2 pi). Mixing the argument of
// latitude in degrees with radians throws the longitude far outside them.
TEST(MoonOrientation, LibrationsStayInTheirBounds) {
  CMoon moon;
  CSun sun;
  double maxL = 0.0, maxB = 0.0;
  for (double jd = 2451545.0; jd < 2451545.0 + 20.0 * 365.25; jd += 3.17) {
    moon.Update(jd);
    sun.Update(jd);
    MoonOrientation o = CalcMoonOrientation(jd, moon.ra, moon.dec, sun.ra, sun.dec);
    maxL = std::max(maxL, std::fabs(o.librationLongitude) * kRadToDeg);
    maxB = std::max(maxB, std::fabs(o.librationLatitude) * kRadToDeg);
    EXPECT_GE(o.axisAngle, 0.0);
    EXPECT_LT(o.axisAngle, kTwoPi);
    EXPECT_GE(o.brightLimbAngle, 0.0);
    EXPECT_LT(o.brightLimbAngle, kTwoPi);
  }
  EXPECT_LT(maxL, 8.2);
  EXPECT_GT(maxL, 7.0);
  EXPECT_LT(maxB, 7.0);
  EXPECT_GT(maxB, 6.5);
}

// The truncated lunar theory against the full one (the container's Moon, geometric and of date):
// within 0.3 degrees in direction and 500 km in distance.
TEST(MoonOrientation, TruncatedLunarTheoryIsClose) {
  CMoon moon;
  for (double jd = 2447000.5; jd < 2462000.0; jd += 211.3) {
    moon.Update(jd);
    double lon, lat, r;
    CalcMoonPositionLow(jd + 65.0 / 86400.0, lon, lat, r);
    double dl = std::fmod(lon * kRadToDeg - moon.eclLon + 540.0, 360.0) - 180.0;
    EXPECT_LT(std::fabs(dl), 0.3) << jd;
    EXPECT_LT(std::fabs(lat * kRadToDeg - moon.eclLat), 0.3) << jd;
    EXPECT_NEAR(r * 6378.14, moon.distance * kAstronomicalUnitKm, 500.0) << jd;
  }
}

TEST(MoonOrientation, SupportingFunctions) {
  EXPECT_NEAR(MoonWrapTwoPi(-0.5), kTwoPi - 0.5, 1e-15);
  EXPECT_NEAR(Wrap360(-30.0), 330.0, 1e-12);
  EXPECT_EQ(Wrap360(360.0), 0.0);
  EXPECT_NEAR(Atan2TwoPi(-1.0, 0.0), 1.5 * kPi, 1e-15);
  EXPECT_NEAR(MoonObliquity(0.0) * kRadToDeg, 23.4392911111111, 1e-12);
  double lon, lat, ra, dec;
  EquatorialToEclipticMoon(2.0, 0.4, MoonObliquity(1000.0), lon, lat);
  EclipticToEquatorialMoon(lon, lat, MoonObliquity(1000.0), ra, dec);
  EXPECT_NEAR(ra, 2.0, 1e-12);
  EXPECT_NEAR(dec, 0.4, 1e-12);
}
