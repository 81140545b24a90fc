// The geometry of the sky figures without drawing: the Earth's shadow radii against the cone geometry
// they come from, the antisolar point, the compass captions' offsets and the ground's points.
#include <Inventor/SoDB.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "StarFieldViews.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "satellites/ObserverState.h"
#include "views/ViewRecords.h"
#include "views/layers/FigureLayers.h"

namespace {

constexpr double kRe = 6378.14;
constexpr double kSunRadius = 695989.0;
constexpr double kSunDistance = kAstronomicalUnitKm;

double Deg(double radians) { return radians * kRadToDeg; }

TEST(ShadowRadiusTest, UmbraClosesAtItsConesApexAndIsNegativeBeyond) {
  // At the ground the umbra's edge lies the cone's half-angle short of a right angle.
  const double halfAngle = Deg(std::asin((kSunRadius - kRe) / kSunDistance));
  EXPECT_NEAR(CGLRenderAntisolar::UmbraRadius(0, kRe, kSunRadius, kSunDistance), 90.0 - halfAngle, 1e-9);
  // The umbra ends where the cone tangent to Sun and Earth meets its axis.
  const double apex = kSunDistance * kRe / (kSunRadius - kRe);
  EXPECT_NEAR(CGLRenderAntisolar::UmbraRadius(apex - kRe, kRe, kSunRadius, kSunDistance), 0.0, 1e-7);
  EXPECT_GT(CGLRenderAntisolar::UmbraRadius(apex - kRe - 1000, kRe, kSunRadius, kSunDistance), 0.0);
  EXPECT_LT(CGLRenderAntisolar::UmbraRadius(apex - kRe + 1000, kRe, kSunRadius, kSunDistance), 0.0);
}

TEST(ShadowRadiusTest, PenumbraMeetsTheConeThroughTheSunwardApexAndEnclosesTheUmbra) {
  // The penumbra's cone has its apex sunward at D Re / (Rs + Re) from the Earth's centre; by the sine
  // rule in the triangle apex, centre, edge point, the edge lies asin(Re / H) + alpha from the
  // antisolar direction.
  const double alpha = std::asin((kSunRadius + kRe) / kSunDistance);
  for (double h : {100.0, 500.0, 2000.0, 35786.0, 400000.0}) {
    const double expected = Deg(std::asin(kRe / (kRe + h)) + alpha);
    EXPECT_NEAR(CGLRenderAntisolar::PenumbraRadius(h, kRe, kSunRadius, kSunDistance), expected, 1e-6) << h;
    EXPECT_GT(CGLRenderAntisolar::PenumbraRadius(h, kRe, kSunRadius, kSunDistance),
              CGLRenderAntisolar::UmbraRadius(h, kRe, kSunRadius, kSunDistance))
        << h;
  }
}

TEST(AntisolarPointTest, FarAwayItIsOppositeTheSunAndNearerItRises) {
  const double jd = startest_views::kSummerNight - 0.3;  // afternoon in central Europe
  SetPlanetObserver(MakePlanetObserver(0, 0, 0));
  ObserverState observer;
  observer.Set(0, 0, 0, jd);
  CSun sun;
  sun.Update(jd);
  ASSERT_GT(sun.altitude, 10.0);
  double elevation, azimuth, dec, ra;
  CGLRenderAntisolar::CalcAntisolarPoint(sun, 1e10, kRe, observer, elevation, azimuth, dec, ra);
  EXPECT_NEAR(elevation, -sun.altitude, 0.01);
  EXPECT_NEAR(std::remainder(azimuth - sun.azimuth - 180.0, 360.0), 0.0, 0.01);
  EXPECT_NEAR(dec, -sun.topoDec, 1e-4);
  EXPECT_NEAR(std::remainder(ra - sun.topoRa - kPi, kTwoPi), 0.0, 1e-4);
  // At a satellite's height the point, below the horizon for a Sun above it, is seen lower still.
  double lowElevation, lowAzimuth;
  CGLRenderAntisolar::CalcAntisolarPoint(sun, 500, kRe, observer, lowElevation, lowAzimuth, dec, ra);
  EXPECT_LT(lowElevation, elevation - 1.0);
}

// On the chart a compass letter stands on the side of its point that lies outside the horizon
// circle, by the quadrant of the screen its point lies in, seen from the circle's centre.
TEST(CompassCaptionTest, ChartLettersStepOutOfTheHorizonByTheirQuadrant) {
  const struct {
    double angle;
    LabelSide side;
  } cases[] = {
      {0, LabelSide::RightUp},        {89.99, LabelSide::RightUp},   {90, LabelSide::RightDown},
      {180, LabelSide::RightDown},    {180.01, LabelSide::LeftDown}, {270, LabelSide::LeftDown},
      {270.01, LabelSide::LeftUp},    {359.99, LabelSide::LeftUp},
  };
  for (const auto& c : cases) EXPECT_EQ(CGLRenderAzimuths::OutwardSide(c.angle), c.side) << c.angle;
}

// A letter 12 x 14 pixels on the horizon circle of radius 300 round (500, 400) in a window of
// 1000 x 800: the sides where it lies wholly outside the circle and inside the window, the one facing
// away from the centre first; where no side does, every side.
TEST(CompassCaptionTest, ChartLettersTakeOnlySidesOutsideTheCircleWhereOneFitsTheWindow) {
  using S = LabelSide;
  const LabelBox extent{0, -3, 12, 11};
  const struct {
    const char* what;
    double x, y;
    std::vector<LabelSide> sides;
  } cases[] = {
      {"at the top", 500, 700, {S::RightUp, S::LeftUp, S::AboveRight, S::AboveLeft, S::Above}},
      {"on the left (east on a mirrored chart)", 200, 400,
       {S::LeftDown, S::LeftUp, S::AboveLeft, S::BelowLeft, S::Left}},
      {"a little left of the top (a turned chart)", 500 - 300 * std::sin(0.35), 400 + 300 * std::cos(0.35),
       {S::LeftUp, S::AboveLeft, S::Above}},
      {"at the top, where nothing outside fits below the window's top", 500, 795,
       {S::RightUp, S::LeftUp, S::RightDown, S::LeftDown, S::AboveRight, S::AboveLeft, S::BelowRight, S::BelowLeft,
        S::Right, S::Left, S::Above, S::Below}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double cy = c.y == 795 ? 495 : 400;
    std::vector<int> sides, expected;
    for (LabelSide s : CGLRenderAzimuths::ChartLetterSides(500, cy, c.x, c.y, extent, 1000, 800))
      sides.push_back(static_cast<int>(s));
    for (LabelSide s : c.sides) expected.push_back(static_cast<int>(s));
    EXPECT_EQ(sides, expected);
  }
}

TEST(GroundPointsTest, RowsFromTheNadirToJustAboveTheHorizonMirroredWithTheView) {
  EXPECT_EQ(CGLRenderSurface::RowAltitudes(10), (std::vector<int>{-90, -85, -75, -65, -55, -45, -35, -25, -15, -5, 5}));
  EXPECT_EQ(CGLRenderSurface::RowAltitudes(30), (std::vector<int>{-90, -85, -55, -25, 5}));
  SoDB::init();
  startest_views::ViewWindow<startest_views::StarsView> window;
  auto* ground = new CGLRenderSurface(window.view);
  ground->ref();
  ground->BuildPoints();
  const XYZArray& points = ground->GetPoints();
  const std::vector<int> rows = CGLRenderSurface::RowAltitudes(10);
  const int n = static_cast<int>(rows.size());
  ASSERT_EQ(points.Count(), n * 37);
  auto at = [&](int row, int column) { return points[row * 37 + column]; };
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < 37; ++column) {
      const XYZ expected = SphericalToXYZ(rows[row] * kDegToRad, 10 * column * kDegToRad, 0, 20, 1);
      EXPECT_NEAR(at(row, column).x, expected.x, 1e-12);
      EXPECT_NEAR(at(row, column).y, expected.y, 1e-12);
      EXPECT_NEAR(at(row, column).z, expected.z, 1e-12);
    }
  }
  EXPECT_NEAR(at(0, 17).y, -20, 1e-12);
  EXPECT_NEAR(at(n - 1, 0).y, 20 * std::sin(5 * kDegToRad), 1e-12);

  window.view->flip = true;
  ground->BuildPoints();
  ASSERT_EQ(points.Count(), n * 37);
  EXPECT_NEAR(at(4, 0).x, -20 * std::cos(55 * kDegToRad), 1e-12);
  EXPECT_NEAR(at(7, 9).z, 20 * std::cos(25 * kDegToRad), 1e-12);  // east stays east in z
  EXPECT_EQ(ground->GetBuildCount(), 2);
  ground->unref();
}

}  // namespace
