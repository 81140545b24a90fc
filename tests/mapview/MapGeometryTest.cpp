// The map's projection, its seam and the figures drawn across it, worked out on pixels alone.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/RayEarth.h"
#include "core/AngleConstants.h"
#include "mapview/MapGeometry.h"
#include "views/ViewRecords.h"

namespace {

constexpr int W = 720, H = 360;  // two pixels a degree

struct Line {
  int x1, y1, x2, y2;
  bool shadow = false;
};

std::vector<Line> Collect(const std::function<void(const MapLineSink&)>& trace) {
  std::vector<Line> lines;
  trace([&](int x1, int y1, int x2, int y2) { lines.push_back({x1, y1, x2, y2}); });
  return lines;
}

double SeparationDeg(double lat1, double lon1, double lat2, double lon2) {
  return AngularSeparationDeg(lat1 * kDegToRad, lon1 * kDegToRad, lat2 * kDegToRad, lon2 * kDegToRad);
}

TEST(MapProjection, PlacesComeBackFromTheirPixelsWithinHalfAPixel) {
  const double cases[][2] = {{0, 0}, {51.5, -0.1}, {-33.9, 151.2}, {89.9, 10}, {-89.9, -170}, {10, 179.9},
                             {-10, -179.9}, {45, 359}, {0, 540}, {0, -720}};
  for (const auto& c : cases) {
    int x = 0, y = 0;
    MapLatLonToPixel(c[0], c[1], W, H, x, y);
    ASSERT_GE(x, 0);
    ASSERT_LE(x, W);
    double lat = 0, lon = 0;
    ASSERT_TRUE(MapPixelToLatLon(x, y, W, H, 0.0, lat, lon));
    EXPECT_NEAR(lat, c[0], 0.25 + 1e-9) << c[0] << " " << c[1];
    // On the seam -180 and 180 are the same meridian.
    EXPECT_NEAR(std::fabs(Normalize180(lon - c[1]) - 0.0), 0.0, 0.25 + 1e-9) << c[0] << " " << c[1];
  }
  // Longitude -180 (= 180) is the left edge; the top is latitude 90.
  int x = 0, y = 0;
  MapLatLonToPixel(90, 180, W, H, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  MapLatLonToPixel(-90, -180, W, H, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, H);
}

TEST(MapProjection, TheAreaIncludesItsFarEdgesAndNothingBeyondThem) {
  double lat = 0, lon = 0;
  EXPECT_TRUE(MapPixelToLatLon(W, H, W, H, 0.0, lat, lon));
  EXPECT_DOUBLE_EQ(lat, -90.0);
  EXPECT_DOUBLE_EQ(lon, 180.0);
  EXPECT_FALSE(MapPixelToLatLon(W + 1, H, W, H, 0.0, lat, lon));
  EXPECT_FALSE(MapPixelToLatLon(W, H + 1, W, H, 0.0, lat, lon));
  EXPECT_FALSE(MapPixelToLatLon(-1, 0, W, H, 0.0, lat, lon));
  // A map squeezed to nothing has no places, rather than places computed by dividing by zero.
  lat = lon = 1.0;
  EXPECT_FALSE(MapPixelToLatLon(0, 0, 0, H, 0.0, lat, lon));
  EXPECT_FALSE(MapPixelToLatLon(0, 0, W, 0, 0.0, lat, lon));
  EXPECT_EQ(lat, 1.0);
  int x = 5, y = 5;
  MapLatLonToPixel(45, 45, 0, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(MapProjection, DraggingScrollsWithoutEndAndAMapWithoutWidthStaysPut) {
  // A drag to the right by a quarter of the width brings the places from the west into view.
  double scroll = MapScrolled(0.0, W / 4, W);
  EXPECT_DOUBLE_EQ(scroll, 270.0);
  double lat = 0, lon = 0;
  ASSERT_TRUE(MapPixelToLatLon(0, H / 2, W, H, scroll, lat, lon));
  EXPECT_NEAR(lon, 90.0, 1e-9);
  // Half the width further shows longitude 0 at the left edge; a whole width more changes nothing.
  scroll = MapScrolled(scroll, W / 4, W);
  EXPECT_DOUBLE_EQ(scroll, 180.0);
  ASSERT_TRUE(MapPixelToLatLon(0, H / 2, W, H, scroll, lat, lon));
  EXPECT_NEAR(lon, 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(MapScrolled(scroll, W, W), 180.0);
  EXPECT_DOUBLE_EQ(MapScrolled(scroll, -3 * W, W), 180.0);
  for (int dx : {-1, 1, 7 * W + 3, -5 * W - 1}) {
    const double s = MapScrolled(10.0, dx, W);
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 360.0);
  }
  EXPECT_DOUBLE_EQ(MapScrolled(42.0, 100, 0), 42.0);
}

// Drags in many small steps leave the scroll a hair off the whole turn it would be in exact
// arithmetic; the column shown at the map's left edge is still the one the pointer's travel put
// there, and never the right edge itself (which would leave the painter a strip of no width).
// Drags are (travel in pixels, motions); the column of a travel t is -t modulo W.
TEST(MapProjection, TheLeftEdgeShowsTheColumnTheTravelPutThereWhateverTheMotions) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> drags;
  } cases[] = {
      {"out in 100 one-pixel motions, back in one", {{100, 100}, {-100, 1}}},
      {"out in 100 one-pixel motions, back in ten", {{100, 100}, {-100, 10}}},
      {"out in one, back in 100 one-pixel motions", {{100, 1}, {-100, 100}}},
      {"round the seam three times and back", {{600, 100}, {600, 100}, {600, 100}, {-900, 1}, {-900, 1}}},
      {"westward over the seam in small steps", {{-7, 7}, {-300, 300}, {307, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every width from a netbook's map to a large screen's: the drift differs with each.
    for (int width = 600; width <= 1900; ++width) {
      double scroll = 0.0;
      int travel = 0;
      for (const auto& [pixels, motions] : c.drags) {
        for (int i = 1; i <= motions; ++i)
          scroll = MapScrolled(scroll, pixels * i / motions - pixels * (i - 1) / motions, width);
        travel += pixels;
      }
      const int column = MapColumn(scroll, width);
      ASSERT_EQ(column, ((-travel) % width + width) % width) << "width " << width << ", scroll " << scroll;
    }
  }
  // Meridians on the scrolled map: the right edge is the left one; an unscrolled or empty map
  // starts at column 0.
  EXPECT_EQ(MapColumn(360.0 - 1e-12, W), 0);
  EXPECT_EQ(MapColumn(-1e-15, W), 0);
  EXPECT_EQ(MapColumn(-0.3, W), W - 1);  // more than half a pixel west: the last column
  EXPECT_EQ(MapColumn(-0.25, W), 0);     // half a pixel west rounds up to the right edge, the left one
  EXPECT_EQ(MapColumn(90.0, W), W / 4);
  EXPECT_EQ(MapColumn(450.0, W), W / 4);
  EXPECT_EQ(MapColumn(123.0, 0), 0);
}

TEST(MapSeam, ASegmentOverTheDatelineMeetsBothEdgesAtOneHeight) {
  int px = 0, py = 0, x = 0, y = 0;
  MapLatLonToPixel(10, 175, W, H, px, py);
  MapLatLonToPixel(20, -175, W, H, x, y);
  auto east = Collect([&](const MapLineSink& l) { SplitAtSeam(px, py, x, y, W, l); });
  ASSERT_EQ(east.size(), 2u);
  EXPECT_EQ(east[0].x1, px);
  EXPECT_EQ(east[0].x2, W);
  EXPECT_EQ(east[1].x1, 0);
  EXPECT_EQ(east[1].x2, x);
  EXPECT_EQ(east[0].y2, east[1].y1);
  // Halfway in longitude, halfway in height.
  EXPECT_NEAR(east[0].y2, (py + y) / 2.0, 1.0);

  // The same crossing westward, and a short segment that stays one line.
  auto west = Collect([&](const MapLineSink& l) { SplitAtSeam(x, y, px, py, W, l); });
  ASSERT_EQ(west.size(), 2u);
  EXPECT_EQ(west[0].x2, 0);
  EXPECT_EQ(west[1].x1, W);
  EXPECT_EQ(west[0].y2, west[1].y1);
  EXPECT_NEAR(west[0].y2, (py + y) / 2.0, 1.0);
  EXPECT_EQ(Collect([&](const MapLineSink& l) { SplitAtSeam(100, 50, 140, 60, W, l); }).size(), 1u);
}

TEST(MapSmallCircle, EveryPointLiesAtTheRadiusAndCrossesTheSeamWhole) {
  // A visibility circle round a satellite over the dateline.
  const double radius = RadioHorizonRadius(800.0);
  const auto lines = Collect([&](const MapLineSink& l) { TraceSmallCircle(radius, 30.0, 178.0, W, H, l); });
  int seamLines = 0;
  for (const Line& line : lines) {
    for (auto [x, y] : {std::make_pair(line.x1, line.y1), std::make_pair(line.x2, line.y2)}) {
      if (x == 0 || x == W) {
        ++seamLines;
        continue;
      }
      double lat = 0, lon = 0;
      ASSERT_TRUE(MapPixelToLatLon(x, y, W, H, 0.0, lat, lon));
      // Half a pixel of rounding at the circle's latitudes is at most about half a degree.
      EXPECT_NEAR(SeparationDeg(lat, lon, 30.0, 178.0), radius, 0.5);
    }
  }
  EXPECT_EQ(seamLines, 4);  // out over one edge and back over it, each time to both edges
}

TEST(MapSmallCircle, ACircleThroughAPoleKeepsTwoPixelsOffTheEdges) {
  for (double latitude : {80.0, -80.0}) {
    const auto lines = Collect([&](const MapLineSink& l) { TraceSmallCircle(10.0, latitude, 40.0, W, H, l); });
    ASSERT_FALSE(lines.empty());
    bool atGap = false;
    for (const Line& line : lines) {
      for (int y : {line.y1, line.y2}) {
        EXPECT_GE(y, 2);
        EXPECT_LE(y, H - 2);
        atGap = atGap || y == 2 || y == H - 2;
      }
    }
    EXPECT_TRUE(atGap) << latitude;
  }
}

TEST(MapHorizonRadius, KnownHeightsAndSunAltitudes) {
  EXPECT_NEAR(RadioHorizonRadius(0.0), 0.0, 1e-9);
  EXPECT_NEAR(RadioHorizonRadius(400.0), 19.78, 0.01);
  EXPECT_NEAR(RadioHorizonRadius(35786.0), 81.30, 0.01);
  // The Sun's twilight line lies 90 degrees less its altitude from the point under it.
  const double sun = 1.496e8;
  EXPECT_NEAR(HorizonCircleRadius(sun, 0.0), 90.0, 1e-9);
  EXPECT_NEAR(HorizonCircleRadius(sun, -6.0), 96.0, 0.003);
  EXPECT_NEAR(HorizonCircleRadius(sun, -18.0), 108.0, 0.003);
}

TrackPoint* Point(double lat, double lon, double shadow) {
  auto* p = new TrackPoint;
  p->latitude = lat;
  p->longitude = lon;
  p->shadow = shadow;
  return p;
}

std::vector<Line> TrackLines(const std::vector<std::tuple<double, double, double>>& points) {
  TrackPointList track;
  for (const auto& [lat, lon, shadow] : points) track.Add(Point(lat, lon, shadow));
  std::vector<Line> lines;
  TraceGroundTrack(track, W, H, [&](int x1, int y1, int x2, int y2, bool s) { lines.push_back({x1, y1, x2, y2, s}); });
  track.Clear();
  return lines;
}

TEST(MapTrack, ColoursFollowTheShadowAndTheDatelineSplitsASegment) {
  EXPECT_TRUE(TrackLines({{0, 0, 0}, {1, 10, 0}}).empty());
  // Sunlit, entering the shadow (keeps the sunlit colour), in shadow, leaving (keeps the shadow colour).
  const auto lines = TrackLines({{0, 0, 0}, {1, 10, 0}, {2, 20, 1}, {3, 30, 0.5}, {4, 40, 0}, {5, 50, 0}});
  ASSERT_EQ(lines.size(), 5u);
  const bool expected[] = {false, false, true, true, false};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].shadow, expected[i]) << i;
  // A track that starts in shadow draws its first change in the shadow colour.
  EXPECT_TRUE(TrackLines({{0, 0, 2}, {1, 10, 0}, {2, 20, 0}})[0].shadow);

  const auto seam = TrackLines({{0, 170, 0}, {5, 179, 0}, {10, -172, 0}});
  ASSERT_EQ(seam.size(), 3u);
  EXPECT_EQ(seam[1].x2, W);
  EXPECT_EQ(seam[2].x1, 0);
}

TEST(MapFootprint, RaysThatMissTheEarthLeaveAGapAndTheRingCrossesTheDateline) {
  GroundFootprint footprint;
  footprint.ring = {XYZ(10, 178, 1), XYZ(11, 179, 1), XYZ(12, 181, 1), XYZ(12, 181, -1), XYZ(13, 183, 1),
                    XYZ(14, 184, 1)};
  const auto lines = Collect([&](const MapLineSink& l) { TraceFootprintRing(footprint, W, H, l); });
  // First point to itself, 178 -> 179, 179 -> 181 over the seam (two lines), then the gap, 183 -> 184.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2].x2, W);
  EXPECT_EQ(lines[3].x1, 0);
  int x183 = 0, y183 = 0;
  MapLatLonToPixel(13, 183, W, H, x183, y183);
  EXPECT_EQ(lines[4].x1, x183);
  EXPECT_EQ(lines[4].y1, y183);
  EXPECT_TRUE(Collect([&](const MapLineSink& l) { TraceFootprintRing(GroundFootprint(), W, H, l); }).empty());
}

TEST(MapPictures, TheFillStopsAtTheBorderColourAndIsOredIntoTheMap) {
  wxImage image(20, 10, true);
  const wxColour border(100, 0, 0), fill(43, 41, 0);
  RasterLine(image, 8, 0, 8, 9, border);
  FloodFillToBorder(image, 2, 5, fill, border);
  EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), fill);
  EXPECT_EQ(wxColour(image.GetRed(8, 4), image.GetGreen(8, 4), image.GetBlue(8, 4)), border);
  EXPECT_EQ(image.GetRed(9, 4), 0);
  // A seed on the border fills nothing.
  FloodFillToBorder(image, 8, 4, *wxWHITE, border);
  EXPECT_EQ(image.GetRed(9, 4), 0);

  wxImage map(4, 4);
  map.SetRGB(wxRect(0, 0, 4, 4), 0x10, 0x20, 0x40);
  wxImage over(6, 6, true);
  over.SetRGB(1, 1, 0x01, 0x02, 0x80);
  OrImageInto(map, over, 1, 1);
  EXPECT_EQ(map.GetRed(0, 0), 0x11);
  EXPECT_EQ(map.GetGreen(0, 0), 0x22);
  EXPECT_EQ(map.GetBlue(0, 0), 0xC0);
  EXPECT_EQ(map.GetRed(1, 1), 0x10);
}

TEST(MapPictures, TheMarkerTakesTheColourWhereTheIconIsWhiteAndIsSeeThroughWhereBlack) {
  wxImage icon(16, 8, true);
  icon.SetRGB(wxRect(4, 2, 8, 4), 255, 255, 255);
  icon.SetRGB(0, 0, 0x0F, 0xFF, 0xFF);
  const wxImage marker = TintedMarker(icon, wxColour(0xFF, 0x80, 0x00));
  ASSERT_EQ(marker.GetSize(), wxSize(16, 8));
  EXPECT_EQ(wxColour(marker.GetRed(5, 3), marker.GetGreen(5, 3), marker.GetBlue(5, 3)), wxColour(0xFF, 0x80, 0x00));
  EXPECT_EQ(marker.GetRed(0, 0), 0x0F);
  EXPECT_EQ(marker.GetGreen(0, 0), 0x80);
  EXPECT_TRUE(marker.IsTransparent(1, 1));
  EXPECT_FALSE(marker.IsTransparent(5, 3));
  // Without an icon the marker is a block of the colour.
  EXPECT_FALSE(TintedMarker(wxImage(), *wxRED).IsTransparent(0, 0));
}

}  // namespace
