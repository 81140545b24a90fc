// The coordinate grids as plain geometry: which lines are generated for a view, where their points
// lie, what their numbers say.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <set>

#include "astro/AngleMath.h"
#include "views/layers/GridLayers.h"

namespace {

double Radius(double x, double y) { return std::sqrt(x * x + y * y); }

// Chart radius of an altitude above the horizon.
double ChartRadius(double altitude) {
  const double h = altitude * kDegToRad;
  return 90.0 * std::cos(h) / (1.0 + std::sin(h));
}

// A mid-northern observer looking at the zenith region with labels on.
EquatorialGridInput NorthernView(double centreRa, double centreDec, double radius, double fov) {
  EquatorialGridInput in;
  in.fov = fov;
  in.viewRadius = radius;
  in.centreLongitude = centreRa;
  in.centreDeclination = centreDec;
  in.lst = 60.0;
  in.latitude = 50.0;
  in.cosLat = std::cos(50.0 * kDegToRad);
  in.sinLat = std::sin(50.0 * kDegToRad);
  in.collectLabels = true;
  return in;
}

// The horizontal grid of a view centred at an altitude and azimuth.
HorizontalGridInput HorizontalView(double altitude, double azimuth, double radius, double fov, bool labels) {
  HorizontalGridInput in;
  in.fov = fov;
  in.viewRadius = radius;
  in.centreAltitude = altitude;
  in.centreAzimuth = azimuth;
  in.collectLabels = labels;
  return in;
}

}  // namespace

TEST(GridLongitudeRange, AlignsOneStepBeyondEachEndAndTakesTheWholeCircleFrom180) {
  struct Case {
    double centre, half, step, first, last;
  } cases[] = {
      {100.0, 20.0, 5.0, 75.0, 125.0},  // 80..120 on whole steps, one more each side
      {0.0, 7.0, 15.0, -30.0, 30.0},    // across 0 the range goes negative rather than wrapping
      {10.3, 2.2, 2.5, 5.0, 15.0},
      {200.0, 0.0, 10.0, 190.0, 210.0},
      {42.0, 180.0, 15.0, 0.0, 360.0},
      {42.0, 360.0, 7.5, 0.0, 360.0},
  };
  for (const Case& c : cases) {
    double first = -1.0, last = -1.0;
    GridLongitudeRange(c.centre, c.half, c.step, first, last);
    EXPECT_DOUBLE_EQ(first, c.first) << c.centre << " +- " << c.half;
    EXPECT_DOUBLE_EQ(last, c.last) << c.centre << " +- " << c.half;
  }
}

TEST(GridCircleHalfWidth, CutsCirclesToTheViewCircle) {
  // Circle of radius 30 around the pole, view of radius 20 centred 40 from the pole: the circle's
  // part inside the view spans acos(0.875) either side, widened by the factor.
  EXPECT_NEAR(GridCircleHalfWidth(30.0, 40.0, 20.0, 1.1), std::acos(0.875) * kRadToDeg * 1.1, 1e-9);
  EXPECT_EQ(GridCircleHalfWidth(10.0, 60.0, 20.0, 1.1), -1.0);  // wholly outside the view
  EXPECT_EQ(GridCircleHalfWidth(10.0, 5.0, 20.0, 1.0), 360.0);  // wholly inside
  // Widening never takes more than the whole circle's half.
  EXPECT_EQ(GridCircleHalfWidth(80.0, 10.0, 85.0, 1.6), 180.0);
}

TEST(GridCircleHalfWidth, ViewOnThePoleDecidesWithoutAFloatingPointException) {
  // With the view centred on the pole the cosine would be a division by zero; the exception flags
  // show that none was made (a program trapping them would stop there).
  feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(GridCircleHalfWidth(10.0, 0.0, 20.0, 1.0), 360.0);  // nearer the pole than the view radius
  EXPECT_EQ(GridCircleHalfWidth(30.0, 0.0, 20.0, 1.0), -1.0);   // beyond it
  EXPECT_EQ(GridCircleHalfWidth(20.0, 0.0, 20.0, 1.0), -1.0);   // exactly on the view circle
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
  EXPECT_EQ(GridCircleHalfWidth(20.0, 0.0, std::nan(""), 1.0), -1.0);
  EXPECT_EQ(GridCircleHalfWidth(20.0, 10.0, std::nan(""), 1.0), -1.0);
}

TEST(GridSteps, SamplingGetsFinerAsTheFieldShrinks) {
  double previous[5] = {1e9, 1e9, 1e9, 1e9, 1e9};
  for (double fov = 200.0; fov >= 0.1; fov *= 0.9) {
    const double steps[5] = {ChartParallelStep(fov), ChartMeridianStep(fov, 50.0), ChartAzimuthStep(fov),
                             SkyParallelStep(fov), SkyAzimuthStep(fov)};
    for (int i = 0; i < 5; ++i) {
      EXPECT_GT(steps[i], 0.0);
      EXPECT_LE(steps[i], previous[i]) << "step " << i << " at field " << fov;
      previous[i] = steps[i];
    }
  }
  EXPECT_EQ(ChartParallelStep(200.0), 15.0);
  EXPECT_EQ(SkyParallelStep(0.5), 1.5);
  // Hour circles are sampled twice as densely for observers nearer the equator.
  EXPECT_EQ(ChartMeridianStep(10.0, 30.0), ChartMeridianStep(10.0, 50.0) / 2.0);
  EXPECT_EQ(ChartMeridianStep(10.0, -39.0), ChartMeridianStep(10.0, -40.0) / 2.0);
}

TEST(GridLabelText, HoursRunFrom0To23AndDegreesCarryTheDegreeSign) {
  for (int hour = 0; hour <= 24; ++hour)
    EXPECT_EQ(FormatGridLabel(2, hour * 15.0, 0.0, true, "h"), std::to_string(hour % 24) + "h") << hour;
  EXPECT_EQ(FormatGridLabel(2, -15.0, 0.0, true, "h"), "23h");
  EXPECT_EQ(FormatGridLabel(2, 370.0, 0.0, false, "h"), "10\xB0");
  EXPECT_EQ(FormatGridLabel(1, 123.0, -30.0, true, "h"), "-30\xB0");  // circles show their own coordinate
  EXPECT_EQ(FormatGridLabel(1, 123.0, 40.0, false, ""), "40\xB0");
}

TEST(GridEquatorialToHorizontal, PlacesKnownDirections) {
  const double c = std::cos(50.0 * kDegToRad), s = std::sin(50.0 * kDegToRad);
  double h, A;
  GridEquatorialToHorizontal(0.0, 90.0, c, s, h, A);  // the pole at the latitude's altitude, north
  EXPECT_NEAR(h, 50.0, 1e-9);
  EXPECT_NEAR(std::fmod(A + 180.0, 360.0), 180.0, 1e-9);
  GridEquatorialToHorizontal(0.0, 50.0, c, s, h, A);  // the zenith
  EXPECT_NEAR(h, 90.0, 1e-6);
  GridEquatorialToHorizontal(-90.0, 0.0, c, s, h, A);  // six hours before the meridian: due east
  EXPECT_NEAR(h, 0.0, 1e-9);
  EXPECT_NEAR(A, 90.0, 1e-9);
}

TEST(ChartEquatorialGrid, SegmentsStayInsideTheHorizonCircle) {
  // The whole chart: every parallel that dips below the horizon is cut at it.
  EquatorialGridInput in = NorthernView(60.0, 50.0, 90.0, 170.0);
  ChartGridGeometry grid;
  BuildChartEquatorialGrid(in, grid);
  ASSERT_GT(grid.segments.size(), 100u);
  ASSERT_EQ(grid.segments.size() % 2, 0u);
  int onHorizon = 0;
  for (const XYZ& p : grid.segments) {
    const double r = Radius(p.x, p.y);
    EXPECT_LE(r, 90.0 + 1e-6);
    EXPECT_EQ(p.z, 0.0);
    if (std::fabs(r - 90.0) < 1e-6) ++onHorizon;
  }
  EXPECT_GT(onHorizon, 10);
  // Far below the horizon a line keeps only the point where it went down past -10 degrees.
  for (size_t i = 1; i < grid.labels.size(); ++i) {
    const ChartGridPoint& p = grid.labels[i];
    if (p.lineStart || p.kind != 1 || p.altitude >= -10.0) continue;
    const ChartGridPoint& before = grid.labels[i - 1];
    EXPECT_TRUE(!before.lineStart && before.altitude >= -10.0) << "point " << i << " at " << p.altitude;
  }
}

TEST(ChartEquatorialGrid, EndsMovedToTheHorizonReplaceTheirLabelPoints) {
  EquatorialGridInput in = NorthernView(60.0, 50.0, 90.0, 170.0);
  ChartGridGeometry grid;
  BuildChartEquatorialGrid(in, grid);
  // A label point next to one above the horizon is either above it or on the horizon circle; a
  // point whose segment to the next lies wholly below the horizon is not visible.
  int hidden = 0;
  for (size_t i = 1; i + 1 < grid.labels.size(); ++i) {
    const ChartGridPoint& p = grid.labels[i];
    const ChartGridPoint& q = grid.labels[i + 1];
    if (p.lineStart || q.lineStart) continue;
    for (const ChartGridPoint* below : {&p, &q}) {
      if ((below == &p ? q : p).altitude > 0.0 && below->altitude <= 0.0) {
        EXPECT_EQ(below->altitude, 0.0);
        EXPECT_NEAR(Radius(below->x, below->y), 90.0, 1e-6);
      }
    }
    if (!p.visible) {
      ++hidden;
      EXPECT_LE(p.altitude, 0.0);
    }
  }
  EXPECT_GT(hidden, 0);
}

TEST(ChartEquatorialGrid, ViewOnThePoleDrawsOnlyTheNearParallelWhole) {
  // Centre on the celestial pole (distance 0): of the parallels only 80 lies within 20 degrees.
  EquatorialGridInput in = NorthernView(0.0, 90.0, 20.0, 40.0);
  ChartGridGeometry grid;
  BuildChartEquatorialGrid(in, grid);
  std::set<double> circles, hours;
  double low = 1e9, high = -1e9;
  for (const ChartGridPoint& p : grid.labels) {
    if (p.lineStart) continue;
    if (p.kind == 1) {
      circles.insert(p.line);
      low = std::min(low, p.value);
      high = std::max(high, p.value);
    } else {
      hours.insert(p.value);
    }
  }
  EXPECT_EQ(circles, std::set<double>({80.0}));
  EXPECT_LE(low, 0.0);
  EXPECT_GE(high, 360.0);
  EXPECT_EQ(grid.largestHalfWidth, 360.0);
  EXPECT_EQ(hours.size(), 25u);  // 0 to 360 in hours, both ends
}

TEST(ChartEquatorialGrid, PointsFollowTheHourAngleOrTheRightAscension) {
  for (bool hourAngleMode : {false, true}) {
    EquatorialGridInput in = NorthernView(30.0, 40.0, 25.0, 30.0);
    in.hourAngleMode = hourAngleMode;
    in.mirror = -1.0;
    ChartGridGeometry grid;
    BuildChartEquatorialGrid(in, grid);
    int checked = 0;
    for (const ChartGridPoint& p : grid.labels) {
      if (p.lineStart || p.altitude <= 0.0) continue;
      const double H = hourAngleMode ? p.value : in.lst - p.value;
      double h, A;
      GridEquatorialToHorizontal(H, p.line, in.cosLat, in.sinLat, h, A);
      EXPECT_NEAR(p.altitude, h, 1e-9);
      EXPECT_NEAR(p.azimuth, A, 1e-9);
      // Mirrored chart: east on the left.
      double x, y;
      HorizontalToStereographic(h, A, -1.0, x, y);
      EXPECT_NEAR(p.x, x, 1e-6);
      EXPECT_NEAR(p.y, y, 1e-6);
      ++checked;
    }
    EXPECT_GT(checked, 50);
  }
}

TEST(ChartEquatorialGrid, MeaninglessViewsGiveNoLinesAndEndQuickly) {
  const double bad[] = {std::nan(""), INFINITY, -INFINITY};
  for (double v : bad) {
    EquatorialGridInput in = NorthernView(60.0, 50.0, v, 170.0);
    ChartGridGeometry grid;
    BuildChartEquatorialGrid(in, grid);
    EXPECT_TRUE(grid.segments.empty());
    in = NorthernView(v, 50.0, 30.0, 30.0);
    BuildChartEquatorialGrid(in, grid);
    EXPECT_TRUE(grid.segments.empty());
    SkyGridLineList lines;
    BuildSkyEquatorialGrid(in, lines);
    EXPECT_TRUE(lines.empty());
    const HorizontalGridInput h = HorizontalView(0.0, 0.0, v, 30.0, false);
    BuildChartHorizontalGrid(h, grid);
    EXPECT_TRUE(grid.strips.empty());
    BuildSkyHorizontalGrid(h, lines);
    EXPECT_TRUE(lines.empty());
  }
}

TEST(ChartHorizontalGrid, CirclesAtTheirRadiiWithoutTheHorizonAndLinesDownToIt) {
  const HorizontalGridInput in = HorizontalView(30.0, 180.0, 40.0, 60.0, true);
  ChartGridGeometry grid;
  BuildChartHorizontalGrid(in, grid);
  std::set<double> circles;
  double lowestOnLines = 90.0;
  for (const ChartGridPoint& p : grid.labels) {
    if (p.lineStart) continue;
    if (p.kind == 1) {
      circles.insert(p.line);
      EXPECT_NEAR(Radius(p.x, p.y), ChartRadius(p.line), 1e-9);
    } else {
      EXPECT_EQ(std::fmod(p.value, 10.0), 0.0);
      lowestOnLines = std::min(lowestOnLines, p.altitude);
    }
  }
  EXPECT_EQ(circles, std::set<double>({10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0}));
  EXPECT_EQ(lowestOnLines, 0.0);
  // Circles are cut to the view: the 70 circle, far from the view's centre direction, is partial.
  EXPECT_LT(grid.largestHalfWidth, 180.0);
}

TEST(ChartHorizontalGrid, ZenithViewDrawsWholeCirclesWithinTheRadius) {
  const HorizontalGridInput in = HorizontalView(90.0, 0.0, 45.0, 100.0, false);
  ChartGridGeometry grid;
  BuildChartHorizontalGrid(in, grid);
  // 80, 70, 60 and 50 lie within 45 degrees of the zenith; 40 and lower do not.
  int circles = 0;
  for (const std::vector<XYZ>& strip : grid.strips) {
    if (strip.size() < 2) continue;
    const double r = Radius(strip[0].x, strip[0].y);
    if (std::fabs(r - Radius(strip[1].x, strip[1].y)) > 1e-9) continue;  // an azimuth line
    ++circles;
    EXPECT_LT(r, ChartRadius(44.0));
  }
  EXPECT_EQ(circles, 4);
  EXPECT_EQ(grid.largestHalfWidth, 360.0);
}

TEST(SkyEquatorialGrid, PointsOnTheSphereAboveTheCutAndHourCirclesNearTheCentre) {
  EquatorialGridInput in = NorthernView(60.0, 30.0, 35.0, 50.0);
  in.centreAltitude = 20.0;
  in.centreAzimuth = 150.0;
  in.mirror = -1.0;
  SkyGridLineList lines;
  double half = 0.0;
  BuildSkyEquatorialGrid(in, lines, &half);
  ASSERT_FALSE(lines.empty());
  const XYZ v = SphericalToXYZ(20.0 * kDegToRad, 150.0 * kDegToRad, 0.0, 1.0, -1.0);
  const double cone = std::cos((35.0 + 10.0) * 1.1 * kDegToRad);
  int hourLines = 0;
  for (const SkyGridLine& line : lines) {
    for (const SkyGridPoint& p : line) {
      EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 22.0, 1e-9);
      EXPECT_GE(p.y, -4.0);
      if (p.kind == 2) {
        EXPECT_GE((p.x * v.x + p.y * v.y + p.z * v.z) / 22.0, cone - 1e-12);
        EXPECT_EQ(std::fmod(p.value, 15.0), 0.0);
      }
    }
    if (line[0].kind == 2) ++hourLines;
  }
  EXPECT_GT(hourLines, 2);
  EXPECT_GT(half, 0.0);
}

TEST(SkyHorizontalGrid, NoHorizonCircleAndAzimuthLinesEveryTwentyDegrees) {
  const HorizontalGridInput in = HorizontalView(10.0, 90.0, 60.0, 90.0, false);
  SkyGridLineList lines;
  BuildSkyHorizontalGrid(in, lines);
  std::set<double> circles;
  for (const SkyGridLine& line : lines) {
    for (const SkyGridPoint& p : line) {
      if (p.kind == 1) {
        circles.insert(p.line);
        EXPECT_NEAR(p.y, 22.0 * std::sin(p.line * kDegToRad), 1e-9);
      } else {
        EXPECT_EQ(std::fmod(p.value, 20.0), 0.0);
      }
    }
  }
  EXPECT_FALSE(circles.empty());
  EXPECT_EQ(circles.count(0.0), 0u);
  EXPECT_EQ(*circles.begin(), 10.0);
  // Circles that are cut run out of the view circle at both ends.
  const XYZ v = SphericalToXYZ(10.0 * kDegToRad, 90.0 * kDegToRad, 0.0, 1.0, 1.0);
  for (const SkyGridLine& line : lines) {
    if (line[0].kind != 1 || line.back().value - line.front().value >= 360.0) continue;
    for (const SkyGridPoint* end : {&line.front(), &line.back()})
      EXPECT_GE(std::acos((end->x * v.x + end->y * v.y + end->z * v.z) / 22.0) * kRadToDeg, 60.0 - 1e-6)
          << "altitude circle " << end->line;
  }
}

namespace {

// A 200 x 200 window showing the chart plane from -10 to 10 in both directions: pixel = 10 x + 100.
PixelSpace ChartWindow() {
  const double m[4][4] = {{0.1, 0, 0, 0}, {0, 0.1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  return PixelSpace(m, 200, 200);
}

ChartGridPoint Marker() {
  ChartGridPoint p;
  p.lineStart = 1;
  return p;
}

ChartGridPoint At(double x, double y, int kind, double value, double altitude = 30.0) {
  ChartGridPoint p;
  p.x = x;
  p.y = y;
  p.kind = kind;
  p.value = value;
  p.line = 40.0;
  p.altitude = altitude;
  p.visible = 1;
  return p;
}

}  // namespace

TEST(ChartGridLabels, OneNumberWhereALineCrossesTheBorderTwoWhereItPassesThrough) {
  // The numbers belong to the points where the lines meet the border, on the border itself.
  const ChartGridPointList points = {
      Marker(), At(0, 0, 2, 30), At(15, 0, 2, 30),   // inside to beyond the right edge
      Marker(), At(-15, 2, 2, 60), At(15, 2, 2, 60),  // through the window from left to right
      Marker(), At(0, -15, 2, 90), At(0, 0, 2, 90),   // from below into the window
      Marker(), At(-2, 0, 2, 120), At(2, 5, 2, 120),  // wholly inside: no number
      Marker(), At(-5, 15, 2, 150), At(5, 15, 2, 150),  // wholly above the window
  };
  std::vector<PlacedGridLabel> placed;
  PlaceChartLabels(points, ChartWindow(), 40.0, placed);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_FLOAT_EQ(placed[0].x, 200.0f);
  EXPECT_FLOAT_EQ(placed[0].y, 100.0f);
  EXPECT_EQ(placed[0].point, 1);
  EXPECT_FLOAT_EQ(placed[1].x, 0.0f);
  EXPECT_FLOAT_EQ(placed[1].y, 120.0f);
  EXPECT_FLOAT_EQ(placed[2].x, 200.0f);
  EXPECT_FLOAT_EQ(placed[2].y, 120.0f);
  EXPECT_EQ(placed[1].point, 4);
  EXPECT_FLOAT_EQ(placed[3].x, 100.0f);
  EXPECT_FLOAT_EQ(placed[3].y, 0.0f);
  EXPECT_EQ(placed[3].point, 7);
}

TEST(ChartGridLabels, SegmentsBelowTheHorizonOrHiddenGetNoNumber) {
  ChartGridPointList points = {Marker(), At(0, 0, 2, 30, 0.0), At(15, 0, 2, 30, -5.0)};
  std::vector<PlacedGridLabel> placed;
  PlaceChartLabels(points, ChartWindow(), 40.0, placed);
  EXPECT_TRUE(placed.empty());
  points = {Marker(), At(0, 0, 2, 30), At(15, 0, 2, 30)};
  points[1].visible = 0;
  PlaceChartLabels(points, ChartWindow(), 40.0, placed);
  EXPECT_TRUE(placed.empty());
}

TEST(ChartGridLabels, AWholeCircleClosesOnItsFirstPointARadialLineDoesNot) {
  // Circle points at longitudes 0, 120 and 360: the last one is the first again, so the segment back
  // to it counts. Only that closing segment leaves the window.
  const ChartGridPointList circle = {Marker(), At(0, 0, 1, 0), At(5, 5, 1, 120), At(15, 0, 1, 360)};
  std::vector<PlacedGridLabel> placed;
  PlaceChartLabels(circle, ChartWindow(), 40.0, placed);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].point, 3);  // the closing pair, labelled at its clipped first end
  EXPECT_FLOAT_EQ(placed[1].x, 200.0f);
  // A partial circle (ends 200 degrees apart) and a radial line are not closed.
  ChartGridPointList open = circle;
  open[3].value = 200.0;
  placed.clear();
  PlaceChartLabels(open, ChartWindow(), 40.0, placed);
  EXPECT_EQ(placed.size(), 1u);
  ChartGridPointList radial = circle;
  for (ChartGridPoint& p : radial) p.kind = p.lineStart ? 0 : 2;
  placed.clear();
  PlaceChartLabels(radial, ChartWindow(), 40.0, placed);
  EXPECT_EQ(placed.size(), 1u);
}

TEST(ChartGridLabels, AWindowWithoutSizeGetsNoNumbers) {
  const ChartGridPointList points = {Marker(), At(0, 0, 2, 30), At(15, 0, 2, 30)};
  const double m[4][4] = {{0.1, 0, 0, 0}, {0, 0.1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::vector<PlacedGridLabel> placed;
  PlaceChartLabels(points, PixelSpace(m, 0, 0), 40.0, placed);
  EXPECT_TRUE(placed.empty());
}

namespace {

// A camera at the origin looking down -z with a 90-degree field in a 200 x 200 window, near 1, far
// 100 (row-vector convention).
PixelSpace SkyWindow() {
  const double n = 1.0, f = 100.0;
  const double m[4][4] = {
      {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -(f + n) / (f - n), -1}, {0, 0, -2 * f * n / (f - n), 0}};
  return PixelSpace(m, 200, 200);
}

SkyGridPoint SkyAt(double x, double y, double z, int kind = 2) {
  SkyGridPoint p;
  p.x = x;
  p.y = y;
  p.z = z;
  p.kind = kind;
  p.value = 45.0;
  return p;
}

}  // namespace

TEST(SkyGridLabels, CrossingsPassingLinesOnlyInNarrowViewsAndNothingFromBehindTheEye) {
  const SkyGridLineList lines = {
      {SkyAt(0, 1, -22), SkyAt(30, 1, -22)},    // centre to beyond the right edge
      {SkyAt(-30, 2, -22), SkyAt(30, 2, -22)},  // through the window
      {SkyAt(0, 1, -22), SkyAt(30, 1, 22)},     // to a point behind the eye
      {SkyAt(0, -1, -22), SkyAt(30, -1, -22)},  // below the horizon
  };
  std::vector<PlacedGridLabel> placed;
  PlaceSkyLabels(lines, SkyWindow(), 20.0, placed);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].line, 0);
  EXPECT_FLOAT_EQ(placed[0].x, 200.0f);
  EXPECT_EQ(placed[1].line, 1);
  EXPECT_FLOAT_EQ(placed[1].x, 0.0f);
  EXPECT_EQ(placed[2].line, 1);
  placed.clear();
  PlaceSkyLabels(lines, SkyWindow(), 30.0, placed);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].line, 0);
}

// Both kinds of lines of a grid cross every edge of a view looking up at 57 degrees: each number
// belongs to the point on the border where its line meets it (the text placer puts the text beside
// it, inside the window), and the point lies on the line's segment that crosses the border.
TEST(SkyGridLabels, EveryNumberBelongsToWhereItsLineMeetsTheBorder) {
  // The sky window's camera turned up to altitude 57 in the west (north to the right).
  const double up = -57.0 * kDegToRad;
  const double n = 1.0, f = 100.0;
  const double projection[4][4] = {
      {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -(f + n) / (f - n), -1}, {0, 0, -2 * f * n / (f - n), 0}};
  const double view[4][4] = {
      {1, 0, 0, 0}, {0, std::cos(up), std::sin(up), 0}, {0, -std::sin(up), std::cos(up), 0}, {0, 0, 0, 1}};
  double m[4][4] = {};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) m[r][c] += view[r][k] * projection[k][c];
  const PixelSpace window(m, 200, 200);
  const double altitude = 57.0, azimuth = 270.0, radius = 55.0, fov = 90.0;

  EquatorialGridInput eq = NorthernView(0.0, 0.0, radius, fov);
  eq.hourAngleMode = true;
  eq.centreAltitude = altitude;
  eq.centreAzimuth = azimuth;
  // The centre's hour angle and declination for the observer at 50 N.
  const double h = altitude * kDegToRad, A = azimuth * kDegToRad;
  const double dec = std::asin(std::sin(h) * eq.sinLat + std::cos(h) * std::cos(A) * eq.cosLat);
  eq.centreDeclination = dec * kRadToDeg;
  eq.centreLongitude =
      std::atan2(-std::cos(h) * std::sin(A), (std::sin(dec) * eq.cosLat - std::cos(h) * std::cos(A)) / eq.sinLat) *
      kRadToDeg;
  // Check the inverse on the grid's own formulas.
  double ch, cA;
  GridEquatorialToHorizontal(eq.centreLongitude, eq.centreDeclination, eq.cosLat, eq.sinLat, ch, cA);
  ASSERT_NEAR(ch, altitude, 1e-6);
  ASSERT_NEAR(WrapDegrees(cA), azimuth, 1e-6);
  const HorizontalGridInput hor = HorizontalView(altitude, azimuth, radius, fov, true);

  for (bool equatorial : {true, false}) {
    SCOPED_TRACE(equatorial ? "equatorial grid" : "horizontal grid");
    SkyGridLineList lines;
    if (equatorial)
      BuildSkyEquatorialGrid(eq, lines);
    else
      BuildSkyHorizontalGrid(hor, lines);
    std::vector<PlacedGridLabel> placed;
    PlaceSkyLabels(lines, window, radius, placed);
    int edges[3][4] = {};  // by kind: left, right, bottom, top
    for (const PlacedGridLabel& label : placed) {
      const SkyGridPoint& p = lines[label.line][label.point];
      const SkyGridPoint& q = lines[label.line][label.point + 1];
      // The point lies between the pixels of the segment's ends.
      double x1, y1, x2, y2;
      ASSERT_TRUE(window.ProjectInFront(XYZ(p.x, p.y, p.z), x1, y1));
      ASSERT_TRUE(window.ProjectInFront(XYZ(q.x, q.y, q.z), x2, y2));
      EXPECT_GE(label.x, std::min(x1, x2) - 1e-3);
      EXPECT_LE(label.x, std::max(x1, x2) + 1e-3);
      EXPECT_GE(label.y, std::min(y1, y2) - 1e-3);
      EXPECT_LE(label.y, std::max(y1, y2) + 1e-3);
      const int edge = label.x == 0.0f ? 0 : label.x == 200.0f ? 1 : label.y == 0.0f ? 2 : label.y == 200.0f ? 3 : -1;
      ASSERT_GE(edge, 0) << "kind " << p.kind << " at " << label.x << "," << label.y << ", off the border";
      ++edges[p.kind][edge];
    }
    for (int kind : {1, 2}) {
      EXPECT_GT(edges[kind][2], 0) << "no line of kind " << kind << " crosses the bottom edge";
      EXPECT_GT(edges[kind][3], 0) << "no line of kind " << kind << " crosses the top edge";
    }
    EXPECT_GT(edges[1][0] + edges[1][1] + edges[2][0] + edges[2][1], 0);
  }
}

TEST(SkyEquatorialGrid, ParallelsCrossTheWholeViewCircle) {
  // Parallels far from their pole: each one that is cut must run out of the view circle at both
  // ends, so that no line stops inside the window.
  const struct {
    double declination, radius;
  } cases[] = {{20.0, 30.0}, {-20.0, 24.0}, {5.0, 60.0}, {60.0, 20.0}};
  for (const auto& c : cases) {
    EquatorialGridInput in = NorthernView(0.0, c.declination, c.radius, c.radius * 1.2);
    in.hourAngleMode = true;
    GridEquatorialToHorizontal(0.0, c.declination, in.cosLat, in.sinLat, in.centreAltitude, in.centreAzimuth);
    const XYZ v = SphericalToXYZ(in.centreAltitude * kDegToRad, in.centreAzimuth * kDegToRad, 0.0, 1.0, 1.0);
    SkyGridLineList lines;
    BuildSkyEquatorialGrid(in, lines);
    int cut = 0;
    for (const SkyGridLine& line : lines) {
      if (line[0].kind != 1 || line.back().value - line.front().value >= 360.0) continue;
      ++cut;
      for (const SkyGridPoint* end : {&line.front(), &line.back()}) {
        if (end->y < 0.0) continue;  // the line may end at the cut below the horizon instead
        const double distance = std::acos((end->x * v.x + end->y * v.y + end->z * v.z) / 22.0) * kRadToDeg;
        EXPECT_GE(distance, c.radius - 1e-6) << "parallel " << end->line << " in a view of radius " << c.radius
                                      << " at declination " << c.declination;
      }
    }
    EXPECT_GT(cut, 0);
  }
}
