// The plain computations behind the Sun, Moon and planet layers: the chart mapping at a free radius,
// the phase, the selection ring's size, the shading of the unlit part and the Moon's lighting.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleMath.h"
#include "astro/Planet.h"
#include "views/layers/BodyLayers.h"

TEST(StereographicAtRadius, NorthUpEastRightAndMirrored) {
  struct Case {
    double altitude, azimuth;
    bool mirror;
    double radius, x, y;
  } cases[] = {
      {0.0, 0.0, false, 90.0, 0.0, 90.0},    // north up
      {0.0, 90.0, false, 90.0, 90.0, 0.0},   // east right
      {0.0, 90.0, true, 90.0, -90.0, 0.0},   // mirrored: east left
      {0.0, 180.0, false, 110.0, 0.0, -110.0},
      {90.0, 123.0, false, 90.0, 0.0, 0.0},  // zenith in the centre
  };
  for (const Case& c : cases) {
    double x, y;
    StereographicAtRadius(c.altitude, c.azimuth, c.mirror, c.radius, x, y);
    EXPECT_NEAR(x, c.x, 1e-9) << c.altitude << " " << c.azimuth;
    EXPECT_NEAR(y, c.y, 1e-9) << c.altitude << " " << c.azimuth;
  }
  // At radius 90 it is the chart's own mapping above the horizon.
  for (double h : {5.0, 30.0, 75.0}) {
    double x, y, cx, cy;
    StereographicAtRadius(h, 211.0, true, 90.0, x, y);
    HorizontalToStereographic(h, 211.0, -1.0, cx, cy);
    EXPECT_NEAR(x, cx, 1e-9);
    EXPECT_NEAR(y, cy, 1e-9);
  }
}

TEST(BodyPhaseAngle, FromFullToNew) {
  CMoon moon;
  moon.earthHelio[0] = 1.0;
  struct Case {
    double x, y, angle;
  } cases[] = {
      {1.0026, 0.0, 0.0},    // beyond the Earth from the Sun: full
      {0.9974, 0.0, 180.0},  // between: new
      {1.0, 0.0026, 90.0},   // quarter (the Sun seen at right angles from the Moon)
  };
  for (const Case& c : cases) {
    moon.helio[0] = c.x;
    moon.helio[1] = c.y;
    EXPECT_NEAR(BodyPhaseAngle(moon), c.angle, 0.2) << c.x << " " << c.y;
  }
  CSun sun;
  EXPECT_EQ(BodyPhaseAngle(sun), 0.0);
}

TEST(SelectionRingHalfSize, SmallAndLargeRingsWithAFloorOf25Pixels) {
  bool large = true;
  // A 20-pixel disk (radius) gets the small ring 2.4 times as large.
  EXPECT_DOUBLE_EQ(SelectionRingHalfSize(1000.0, 1.0, 50.0, 1.45, large), 48.0);
  EXPECT_FALSE(large);
  // From 27.2 pixels on the large ring, sized by the view's factor.
  EXPECT_DOUBLE_EQ(SelectionRingHalfSize(1000.0, 1.5, 50.0, 1.45, large), 1.45 * 30.0);
  EXPECT_TRUE(large);
  EXPECT_DOUBLE_EQ(SelectionRingHalfSize(1000.0, 1.5, 50.0, 1.595, large), 1.595 * 30.0);
  // A point-like body still gets a ring that can be seen; a view without size no NaN.
  EXPECT_DOUBLE_EQ(SelectionRingHalfSize(1000.0, 0.001, 50.0, 1.45, large), 25.0);
  EXPECT_DOUBLE_EQ(SelectionRingHalfSize(0.0, 0.5, 0.0, 1.45, large), 25.0);
}

TEST(UnlitPartStrip, PairsEachLimbPointWithTheNextTerminatorPointAndStaysInTheList) {
  std::vector<std::pair<int, int>> pairs;
  // The Moon's list: 61 limb points, then 61 terminator points over the same position angles.
  UnlitPartStrip(122, pairs);
  ASSERT_EQ(pairs.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(pairs[i].first, i);
    EXPECT_EQ(pairs[i].second, i + 62);
  }
  // An odd count: the last index used is still inside the list.
  UnlitPartStrip(7, pairs);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs.back().second, 5);
  UnlitPartStrip(3, pairs);  // too few for one quad
  EXPECT_TRUE(pairs.empty());
  UnlitPartStrip(0, pairs);
  EXPECT_TRUE(pairs.empty());
}

TEST(MoonShading, DaylightDimsTheMoonAndDrownsTheEarthshine) {
  struct Case {
    double luminance;
    int contrast;
    double grey, emission;
  } cases[] = {
      {0.0, 12, 1.0, 1.0},               // night, full earthshine
      {0.0, 6, 1.0, 0.25},
      {0.0, 0, 1.0, 0.0},
      {0.2, 12, 0.6, 0.25},              // 1 / (15 * 0.2 + 1)
      {0.9, 12, 0.1, 1.0 / 14.5},        // grey never below 0.1
      {0.0, 30, 1.0, 1.0},               // emission never above 1
  };
  for (const Case& c : cases) {
    double grey, emission;
    MoonShading(c.luminance, c.contrast, grey, emission);
    EXPECT_NEAR(grey, c.grey, 1e-12) << c.luminance << " " << c.contrast;
    EXPECT_NEAR(emission, c.emission, 1e-12) << c.luminance << " " << c.contrast;
  }
}
