/*
 * Pins the numbers behind the sky's appearance: its colour by direction and Sun altitude, the
 * dimming of grid lines, the filling of the corner grid and the colour of the ground. The colour
 * tests follow one order: the shared extinction coefficient is set, SetSun derives the
 * Sun-dependent values from it, and then a direction is turned into a colour. Part of that state,
 * the Sun's transmission and the tone operator's adaptation, lies outside the model object and is
 * shared between models. The grid and ground tests need no model, because they pass in their own
 * callbacks or just an altitude.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "views/Sky.h"
#include "views/SkyView.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives a unit vector with y up: azimuth 0 lies along +x, 90 along +z and 180 along -x, so
// altitude 0 at azimuth 180 is about (-1, 0, 0).
XYZ Direction(double altitudeDeg, double azimuthDeg) {
  const double h = altitudeDeg * kPi / 180.0, a = azimuthDeg * kPi / 180.0;
  return XYZ(std::cos(h) * std::cos(a), std::sin(h), std::cos(h) * std::sin(a));
}

struct Colour {
  double r, g, b, luminance;
};

// The model gets only a direction here, so SetSun must have been called before for the Sun wanted.
Colour ColourToward(const SkyModel& model, const XYZ& d) {
  Colour c{};
  model.Colour(d.x, d.y, d.z, c.r, c.g, c.b, c.luminance);
  return c;
}

// Every sky shares the extinction of the one site the constructor sets; the model reads it.
class SkyModelTest : public ::testing::Test {
 protected:
  // Runs before each test, so none depends on a coefficient left by another. The first argument is
  // in radians; the 0.977 used further down is the same 56 degrees.
  void SetUp() override {
    SharedSkyExtinction().k = ExtinctionCoefficient(56.0 * kPi / 180.0, 100.0, 15.0, 0.10);
  }
  SkyModel model_;
};

TEST_F(SkyModelTest, ExtinctionOfTheFixedSiteAndTheAirmass) {
  EXPECT_NEAR(SharedSkyExtinction().k, 0.28917, 1e-5);
  EXPECT_NEAR(SkyAirmass(1.0), 1.0, 1e-5);
  // The argument is the sine of the altitude. The formula reaches 1 / 0.025 = 40 at the horizon
  // and is held there below it; unheld, -0.3 would give about 2.65, a thinner air path than at the
  // horizon.
  EXPECT_NEAR(SkyAirmass(0.5), 1.0 / (0.5 + 0.025 * std::exp(-5.5)), 1e-12);
  EXPECT_DOUBLE_EQ(SkyAirmass(0.0), 40.0);
  EXPECT_DOUBLE_EQ(SkyAirmass(-0.3), 40.0);
  // Humidity and height move the coefficient the way the air does: wetter is murkier, higher clearer.
  EXPECT_GT(ExtinctionCoefficient(0.977, 100.0, 15.0, 0.8), SharedSkyExtinction().k);
  EXPECT_LT(ExtinctionCoefficient(0.977, 3000.0, 15.0, 0.1), SharedSkyExtinction().k);
}

// Colours worked out separately from the published formulas (Sun at azimuth 180), five decimals.
TEST_F(SkyModelTest, ColoursMatchTheModelAtChosenSunAltitudes) {
  struct Case {
    double sunAltitude, altitude, azimuth;
    Colour expected;
  };
  // Each row gives the Sun's altitude, the altitude and azimuth looked at, then red, green, blue
  // and luminance. Azimuth 180 faces the Sun and 0 faces away. Entries of 1.00000 sit at the
  // ceiling, so they cannot reveal a value that came out too high.
  const std::vector<Case> cases = {
      {60, 45, 0, {0.27784, 0.38307, 0.82548, 0.40016}},   {60, 90, 0, {0.40745, 0.47466, 0.96370, 0.50829}},
      {60, 65, 180, {1.00000, 1.00000, 1.00000, 1.00000}}, {60, -10, 0, {0.90555, 0.78689, 1.00000, 0.84593}},
      {10, 45, 0, {0.23373, 0.25230, 0.46944, 0.27061}},   {10, 15, 180, {1.00000, 0.74811, 0.67685, 0.81584}},
      {0, 45, 0, {0.12942, 0.11290, 0.18873, 0.12620}},    {0, 5, 180, {0.39479, 0.21755, 0.08346, 0.25597}},
      {-6, 45, 0, {0.07164, 0.05611, 0.10626, 0.06629}},   {-6, 5, 180, {0.22385, 0.10998, 0.06280, 0.13895}},
      {-85, 45, 0, {0.01706, 0.01027, 0.02658, 0.01410}},  {-85, 5, 180, {0.05063, 0.02210, 0.03419, 0.03199}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Sun at " << c.sunAltitude << ", looking at " << c.altitude << "/"
                                    << c.azimuth);
    model_.SetSun(c.sunAltitude, 180.0, 1.0);
    const Colour got = ColourToward(model_, Direction(c.altitude, c.azimuth));
    EXPECT_NEAR(got.r, c.expected.r, 2e-5);
    EXPECT_NEAR(got.g, c.expected.g, 2e-5);
    EXPECT_NEAR(got.b, c.expected.b, 2e-5);
    EXPECT_NEAR(got.luminance, c.expected.luminance, 2e-5);
  }
}

TEST_F(SkyModelTest, DaySkyIsBlueAndBrightensTowardTheSunAndDarkensThroughTwilight) {
  model_.SetSun(40.0, 180.0, 1.0);
  // With the Sun at altitude 40 on the opposite side, this direction is 90 degrees from it, while
  // nearSun is only 5 degrees away.
  const Colour away = ColourToward(model_, Direction(50.0, 0.0));
  const Colour nearSun = ColourToward(model_, Direction(45.0, 180.0));
  EXPECT_GT(away.b, 0.6);
  EXPECT_GT(away.b, away.g);
  EXPECT_GT(away.g, away.r);
  EXPECT_GT(nearSun.luminance, away.luminance + 0.3);

  // Each luminance becomes the limit for the next, so the sky must darken strictly at every step
  // down from 40 to -18. The night check after the loop uses fixed ceilings instead and does not
  // ask for less light than at -18.
  double previous = away.luminance;
  for (double sun : {5.0, -3.0, -9.0, -18.0}) {
    model_.SetSun(sun, 180.0, 1.0);
    const double luminance = ColourToward(model_, Direction(50.0, 0.0)).luminance;
    EXPECT_LT(luminance, previous) << "Sun at " << sun;
    previous = luminance;
  }
  model_.SetSun(-40.0, 180.0, 1.0);
  const Colour night = ColourToward(model_, Direction(50.0, 0.0));
  EXPECT_LT(night.luminance, 0.03);
  EXPECT_LT(std::max({night.r, night.g, night.b}), 0.05);
}

// Below the horizon the Sun still dims the sky through its transmission at airmass 40, the adaptation
// stops following it at -18 degrees, and the twilight factor stops changing at -15.
TEST_F(SkyModelTest, SunBelowTheHorizon) {
  const double k = SharedSkyExtinction().k;
  model_.SetSun(-2.0, 180.0, 1.0);
  // With k near 0.289 the exponent is about -4.63, which leaves some 0.00002 of the sunlight; with
  // the Sun overhead about 0.77 gets through.
  EXPECT_NEAR(SharedSkyExtinction().sunTransmission, std::pow(10.0, -0.4 * k * 40.0), 1e-12);
  model_.SetSun(90.0, 0.0, 1.0);
  EXPECT_NEAR(SharedSkyExtinction().sunTransmission, std::pow(10.0, -0.4 * k * SkyAirmass(1.0)), 1e-12);

  struct Adaptation {
    double sun, worldLuminance;
  };
  // The adaptation value grows as the Sun sinks. The altitudes 75 and -80 repeat the values of 60
  // and -18 to pin the flat stretch at both ends. The tolerance is relative because the values
  // span two orders of magnitude.
  for (const Adaptation& a : {Adaptation{60.0, 8928.4}, Adaptation{75.0, 8928.4}, Adaptation{0.0, 65484.0},
                              Adaptation{-18.0, 9.6698e5}, Adaptation{-80.0, 9.6698e5}}) {
    model_.SetSun(a.sun, 180.0, 1.0);
    EXPECT_NEAR(SkyToneOperator().GetWorldAdaptation(), a.worldLuminance, a.worldLuminance * 1e-4) << a.sun;
  }

  struct Twilight {
    double sun, factor;
  };
  for (const Twilight& t : {Twilight{0.0, 1.1563}, Twilight{20.0, 1.0499}, Twilight{45.0, 1.0499},
                            Twilight{-15.0, 1.3499}, Twilight{-40.0, 1.3499}}) {
    model_.SetSun(t.sun, 180.0, 1.0);
    EXPECT_NEAR(model_.GetTwilightFactor(), t.factor, 1e-4) << t.sun;
  }

}

TEST_F(SkyModelTest, DirectionsBelowTheHorizonAndMirroredViews) {
  model_.SetSun(30.0, 180.0, 1.0);
  // Direction(-90, 0) keeps a tiny horizontal remainder from rounding, so the exact (0, -1, 0) is
  // tried as well.
  for (const XYZ& d : {Direction(-10.0, 0.0), Direction(-90.0, 0.0), XYZ(0.0, -1.0, 0.0), Direction(0.0, 0.0)}) {
    const Colour c = ColourToward(model_, d);
    EXPECT_TRUE(std::isfinite(c.luminance));
    EXPECT_GE(c.r, 0.0);
    EXPECT_LE(c.b, 1.0);
  }
  // A mirrored view has the Sun at -x: the same sky, mirrored.
  SkyModel mirrored;
  // Both models write the same shared extinction, so the second SetSun replaces what the first
  // left. The comparison holds because both use altitude 30. Azimuth 120 puts the Sun off the
  // plane x = 0, where mirroring would change nothing.
  mirrored.SetSun(30.0, 120.0, -1.0);
  model_.SetSun(30.0, 120.0, 1.0);
  const XYZ d = Direction(20.0, 100.0);
  const Colour plain = ColourToward(model_, d);
  const Colour flipped = ColourToward(mirrored, XYZ(-d.x, d.y, d.z));
  EXPECT_NEAR(plain.luminance, flipped.luminance, 1e-12);
  EXPECT_NEAR(mirrored.GetSunDirection().x, -model_.GetSunDirection().x, 1e-12);
}

// Up to a luminance of 0.8 the grid keeps full intensity; above that it loses as much as the
// excess, so 0.9 gives 1 - 0.1 = 0.9.
TEST(SkyGridIntensity, BrightGridsAreToneDown) {
  EXPECT_DOUBLE_EQ(CSky::GridIntensity(0.3), 1.0);
  EXPECT_DOUBLE_EQ(CSky::GridIntensity(0.8), 1.0);
  EXPECT_NEAR(CSky::GridIntensity(0.9), 0.9, 1e-12);
  EXPECT_NEAR(CSky::GridIntensity(1.0), 0.8, 1e-12);
}

// A 4 x 2 grid (the grid of a 120 x 80 pixel view) with a colour that tells where it was asked.
TEST(SkyGrid, CornersAreAskedOnceAndShareTheRowBelow) {
  const int columns = 4, rows = 2, cell = 50;
  std::vector<SkyGridRecord> grid(columns * rows);
  std::vector<std::pair<double, double>> asked;
  // The first callback turns a pixel into a direction and the second a direction into a colour.
  // Here the pixel itself is passed on as the direction, so each stored colour reveals the corner
  // it came from.
  const double average = FillSkyGrid(
      grid, columns, rows, cell,
      [&](double px, double py) {
        asked.push_back({px, py});
        return XYZ(px, py, 0.0);
      },
      [](const XYZ& d, double rgb[3], double& luminance) {
        rgb[0] = d.x / 1000.0;
        rgb[1] = d.y / 1000.0;
        rgb[2] = 0.5;
        luminance = d.y / 100.0;  // 0, 0.5, 1 for the three rows of corners
      });

  // Two corners for each of the 8 records would make 16 requests; sharing the middle row brings it
  // to 4 * 3 = 12.
  EXPECT_EQ(asked.size(), static_cast<size_t>(columns * (rows + 1)));
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < columns; ++k) {
      SCOPED_TRACE(testing::Message() << "row " << j << " column " << k);
      // Records are stored row by row: row 1, column 2 is index 6, with its lower corner at 100,50
      // and its upper at 100,100.
      const SkyGridRecord& rec = grid[j * columns + k];
      EXPECT_EQ(rec.lowerXY[0], k * cell);
      EXPECT_EQ(rec.upperXY[0], k * cell);
      EXPECT_EQ(rec.lowerXY[1], j * cell);
      EXPECT_EQ(rec.upperXY[1], (j + 1) * cell);
      EXPECT_DOUBLE_EQ(rec.lower[0], k * cell / 1000.0);
      EXPECT_DOUBLE_EQ(rec.lower[1], j * cell / 1000.0);
      EXPECT_DOUBLE_EQ(rec.upper[1], (j + 1) * cell / 1000.0);
      EXPECT_DOUBLE_EQ(rec.lowerLuminance, j * 0.5);
      EXPECT_DOUBLE_EQ(rec.upperLuminance, (j + 1) * 0.5);
    }
  }
  // Row 0 has 0 and 0.5 at its corners, row 1 has 0.5 and 1.
  EXPECT_DOUBLE_EQ(average, 0.5);

  // The vector is empty although columns and rows still say 4 and 2, so its size has to be checked
  // before anything is written or averaged.
  std::vector<SkyGridRecord> none;
  EXPECT_EQ(FillSkyGrid(none, columns, rows, cell, [](double, double) { return XYZ(); },
                        [](const XYZ&, double*, double&) { FAIL() << "an empty grid asks for no colour"; }),
            0.0);
}

}  // namespace

namespace {

// The ground's colour: white by day, reddening at sunset, bluish and dim at night.
TEST(SkyGroundColour, FollowsTheSunsAltitude) {
  struct Case {
    double sun;
    double rgb[3];
  };
  // From 0 to 40 degrees red rises by 1/90 per degree, and the share of green and blue in it grows
  // from 0.5 through 0.75 to 1, so at 20 it is 0.74444 * 0.75 = 0.55833. By -5 blue leads, and
  // from -35 down the colour stays fixed.
  const Case cases[] = {
      {60.0, {1.0, 1.0, 1.0}},
      {40.0, {0.96667, 0.96667, 0.96667}},
      {20.0, {0.74444, 0.55833, 0.55833}},
      {0.0, {0.52222, 0.26111, 0.26111}},
      {-2.0, {0.4, 0.25, 0.31}},
      {-5.0, {0.23333, 0.23333, 0.37333}},
      {-20.0, {0.12, 0.12, 0.27}},
      {-35.0, {0.09, 0.09, 0.3}},
      {-70.0, {0.09, 0.09, 0.3}},
  };
  for (const Case& c : cases) {
    double rgb[3];
    C3DPanel::GroundColour(c.sun, rgb);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], c.rgb[i], 1e-5) << "Sun at " << c.sun << ", component " << i;
  }
}

}  // namespace
