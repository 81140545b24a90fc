// The plot window's transform and axis arithmetic, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "analysis/PlotView.h"
#include "core/CoreSettings.h"

namespace {

// The right and top margins stay zero, so a 900 by 650 window leaves a plot area of 800 by 600
// pixels, starting at column 100 and ending at row 600. Several tests below choose ranges that
// give round scales on those sizes. The scales and position mean nothing until FitToRange has run.
PlotView ChartLikeView() {
  PlotView v;
  v.marginTop = 0;
  v.marginRight = 0;
  v.marginBottom = 50;
  v.marginLeft = 100;
  return v;
}

TEST(PlotViewFit, RangeFillsThePlotArea) {
  struct Case {
    const char* what;
    double x0, x1, y0, y1;
    int w, h;
    // The order is top, right, bottom, left, and the initialisers are positional, so swapping two
    // numbers would still compile.
    int top, right, bottom, left;
  };
  const Case cases[] = {
      {"no margins", 0, 10, -5, 5, 500, 200, 0, 0, 0, 0},
      {"chart margins", 2460000.5, 2460100.5, 6600, 7200, 900, 650, 0, 0, 50, 100},
      {"all margins", -3, 1, 0.001, 0.002, 401, 301, 7, 11, 13, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotView v;
    v.marginTop = c.top;
    v.marginRight = c.right;
    v.marginBottom = c.bottom;
    v.marginLeft = c.left;
    // A failed assertion leaves the whole test, not just this round, so later cases are not run.
    ASSERT_TRUE(v.FitToRange(c.x0, c.x1, c.y0, c.y1, c.w, c.h));
    // For the chart margins this is (900 - 100 - 0) / 100 days = 8 pixels per day, and the
    // vertical scale is (650 - 50) / 600 = 1.
    EXPECT_DOUBLE_EQ(v.scaleX, (c.w - c.left - c.right) / (c.x1 - c.x0));
    EXPECT_DOUBLE_EQ(v.scaleY, (c.h - c.top - c.bottom) / (c.y1 - c.y0));
    // The range's corners land on the plot area's edges, within the integer halving of odd sizes.
    EXPECT_NEAR(v.ToPixelXd(c.x0), c.left, 1.0);
    EXPECT_NEAR(v.ToPixelXd(c.x1), c.w - c.right, 1.0);
    // Rows grow downwards while data grows upwards, so the largest y belongs at the top margin.
    EXPECT_NEAR(v.ToPixelYd(c.y1), c.top, 1.0);
    EXPECT_NEAR(v.ToPixelYd(c.y0), c.h - c.bottom, 1.0);
    // Compared exactly, because the requested range must be kept as given and not recomputed from
    // the rounded position and scale.
    EXPECT_EQ(v.desiredXMin, c.x0);
    EXPECT_EQ(v.desiredYMax, c.y1);
  }
}

// A range of zero width would divide by zero, so each axis falls back to one pixel per unit. The
// plot area is 500 by 400 here, which puts the point 250 columns right of the left margin and 200
// rows down.
TEST(PlotViewFit, SinglePointGetsUnitScalesCentredOnIt) {
  PlotView v = ChartLikeView();
  ASSERT_TRUE(v.FitToRange(42.0, 42.0, -7.0, -7.0, 600, 450));
  EXPECT_EQ(v.scaleX, 1.0);
  EXPECT_EQ(v.scaleY, 1.0);
  EXPECT_EQ(v.ToPixelX(42.0), 100 + 250);
  EXPECT_EQ(v.ToPixelY(-7.0), 0 + 200);
}

// A nonzero flatHalf replaces the tenth-of-value rule when both ends are equal, and leaves a range
// with real width alone: the 400 day case comes back unchanged. Without it 0.00111 opens by
// 0.000111 each side. The margin is a share of the span, so 0.001 to 0.0015 grows by 0.000025 at
// each end.
TEST(PlotViewFit, DataRangesOpenAroundAFlatSeriesAndKeepClearOfTheFrame) {
  const struct {
    double lo, hi, margin, wantLo, wantHi;
    double flatHalf;
  } cases[] = {
      {0.00111, 0.00111, 0.05, 0.000999, 0.001221, 0},  // one sample: a tenth of its value each side
      {-7.0, -7.0, 0.05, -7.7, -6.3, 0},
      {0.0, 0.0, 0.05, -1.0, 1.0, 0},                    // about zero: one unit each side
      {0.001, 0.0015, 0.05, 0.000975, 0.001525, 0},      // a series: 5 % of its span each side
      {2460000.5, 2460400.5, 0.0, 2460000.5, 2460400.5, 1},
      {2460000.5, 2460000.5, 0.0, 2459999.5, 2460001.5, 1},  // one date: a day each side
      {0.0, 0.0, 0.05, -1.0, 1.0, 1},
  };
  for (const auto& c : cases) {
    double lo = c.lo, hi = c.hi;
    PaddedDataRange(lo, hi, c.margin, c.flatHalf);
    // The tolerance scales with the expected value for Julian dates, where doubles are about
    // 4.7e-10 apart, and stays at 1e-12 for values below one.
    EXPECT_NEAR(lo, c.wantLo, 1e-12 * std::max(1.0, std::fabs(c.wantLo))) << c.lo << " " << c.hi;
    EXPECT_NEAR(hi, c.wantHi, 1e-12 * std::max(1.0, std::fabs(c.wantHi))) << c.lo << " " << c.hi;
  }
  // A NaN bound leaves both arguments as they were. It needs isnan, since NaN never compares equal
  // to itself.
  double lo = NAN, hi = 1.0;
  PaddedDataRange(lo, hi, 0.05);
  EXPECT_TRUE(std::isnan(lo));
  EXPECT_EQ(hi, 1.0);
}

TEST(PlotViewFit, FixedAspectUsesTheSmallerScaleForBoth) {
  PlotView v;
  v.fixedAspect = true;
  // The axes alone would give 400 / 20 = 20 and 400 / 10 = 40. Taking 20 for both makes the y
  // range fill only 200 of the 400 rows, so the centre has to be checked separately.
  ASSERT_TRUE(v.FitToRange(0, 20, 0, 10, 400, 400));  // twice as wide as high
  EXPECT_DOUBLE_EQ(v.scaleX, 20.0);
  EXPECT_DOUBLE_EQ(v.scaleY, 20.0);
  EXPECT_NEAR(v.ToPixelXd(10), 200, 1e-9);  // still centred
  EXPECT_NEAR(v.ToPixelYd(5), 200, 1e-9);
}

TEST(PlotViewFit, NonFiniteRangeIsRefusedAndTheViewKept) {
  PlotView v;
  ASSERT_TRUE(v.FitToRange(0, 1, 0, 1, 200, 200));
  // The refused calls must not write anything, not even the finite half of the range, so the copy
  // is compared after both of them.
  PlotView before = v;
  EXPECT_FALSE(v.FitToRange(0, NAN, 0, 1, 200, 200));
  EXPECT_FALSE(v.FitToRange(-INFINITY, 1, 0, 1, 200, 200));
  EXPECT_EQ(v.scaleX, before.scaleX);
  EXPECT_EQ(v.posX, before.posX);
  EXPECT_EQ(v.desiredXMax, before.desiredXMax);
}

TEST(PlotViewFit, PlotAreaSmallerThanTheMarginsKeepsAPositiveScale) {
  PlotView v = ChartLikeView();
  // Subtracting the margins gives 60 - 100 = -40 and 40 - 50 = -10 pixels. Used directly, those
  // would turn the scales negative and mirror the chart.
  ASSERT_TRUE(v.FitToRange(0, 10, 0, 10, 60, 40));  // narrower than the left margin
  EXPECT_GT(v.scaleX, 0.0);
  EXPECT_GT(v.scaleY, 0.0);
  EXPECT_TRUE(std::isfinite(v.posX));
  EXPECT_TRUE(std::isfinite(v.posY));
}

TEST(PlotViewZoom, InThenOutKeepsTheDataUnderThePixel) {
  // A point inside, the first and last pixels of the plot area, and one in the left margin, where
  // the anchor must hold as well.
  const int pixels[][2] = {{350, 300}, {100, 0}, {899, 599}, {0, 0}};
  for (auto& p : pixels) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
    PlotView v = ChartLikeView();
    ASSERT_TRUE(v.FitToRange(2460000.5, 2460400.5, 6700, 7100, 900, 650));
    const PlotView start = v;
    double dx = v.ToDataX(p[0]), dy = v.ToDataY(p[1]);
    v.ZoomAt(p[0], p[1], 1.5);
    EXPECT_NEAR(v.ToDataX(p[0]), dx, 1e-6);
    EXPECT_NEAR(v.ToDataY(p[1]), dy, 1e-9);
    EXPECT_DOUBLE_EQ(v.scaleX, start.scaleX * 1.5);
    v.ZoomAt(p[0], p[1], 1 / 1.5);
    EXPECT_NEAR(v.posX, start.posX, 1e-6);
    EXPECT_NEAR(v.posY, start.posY, 1e-9);
    EXPECT_NEAR(v.scaleX, start.scaleX, start.scaleX * 1e-12);
  }
}

// The desired range is what a resize refits to; after a zoom it must be what the plot area shows,
// or the chart jumps by the left margin on the next resize.
TEST(PlotViewZoom, RefitToTheDesiredRangeAfterAZoomKeepsTheView) {
  PlotView v = ChartLikeView();
  ASSERT_TRUE(v.FitToRange(0, 800, 0, 600, 900, 650));
  // Pixel 400 lies over x = 300 at scale 1. After this zoom the plot area, from column 100 on,
  // runs from x = 100 to about 633.3, and that is the desired range, not the span of the whole
  // window.
  v.ZoomAt(400, 200, 1.5);
  v.ZoomAt(700, 500, 1.5);
  const PlotView zoomed = v;
  ASSERT_TRUE(v.FitToRange(v.desiredXMin, v.desiredXMax, v.desiredYMin, v.desiredYMax, 900, 650));
  EXPECT_NEAR(v.scaleX, zoomed.scaleX, 1e-9);
  EXPECT_NEAR(v.scaleY, zoomed.scaleY, 1e-9);
  // Half a pixel of slack allows for rounding when the refit centres the range.
  EXPECT_NEAR(v.ToPixelXd(zoomed.ToDataX(500)), 500, 0.51);
  EXPECT_NEAR(v.ToPixelYd(zoomed.ToDataY(300)), 300, 0.51);
}

// Sixty zoom steps on Julian dates used to drive the pixel size below the spacing of doubles: the
// tick loop then stopped advancing and the paint never returned.
TEST(PlotViewZoom, ScaleStopsWhereAPixelStillResolvesJulianDates) {
  PlotView v = ChartLikeView();
  ASSERT_TRUE(v.FitToRange(2451545.0, 2461545.0, 6700, 7100, 900, 650));
  // The fit starts at 800 / 10000 = 0.08 pixels per day. Unbounded, 1.5 to the 60th would bring a
  // pixel to about 3.4e-10 days, under the 4.7e-10 spacing of doubles at this size.
  for (int i = 0; i < 60; ++i) v.ZoomAt(500, 300, 1.5);
  const double pixelSpan = 1 / v.scaleX;
  EXPECT_GE(pixelSpan, 2.45e6 * kPlotMinPixelSpanRelative * 0.999);
  EXPECT_LT(pixelSpan, 1e-5);  // it did zoom a long way
  EXPECT_TRUE(std::isfinite(v.posX));
  // Neighbouring pixels are distinct dates, and the ticks across the window advance.
  EXPECT_LT(v.ToDataX(500), v.ToDataX(501));
  // Ticks 256 pixels apart give about 900 / 256 = 3.5 across the window, plus one that may lie
  // before its left edge.
  const double step = 256 / v.scaleX;
  auto ticks = PlotTicks(v.posX, v.posX + v.screenWidth / v.scaleX, step);
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_LE(ticks.size(), 6u);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i], ticks[i - 1]);
  // Zooming further changes nothing.
  PlotView at = v;
  v.ZoomAt(500, 300, 1.5);
  EXPECT_DOUBLE_EQ(v.scaleX, at.scaleX);
  EXPECT_NEAR(v.posX, at.posX, 1e-6);
}

TEST(PlotViewZoom, OutwardZoomIsBoundedToo) {
  PlotView v;
  ASSERT_TRUE(v.FitToRange(0, 1, 0, 1, 500, 500));
  // 1.5 to the 3000th is beyond the range of a double, so without a bound the scale would reach
  // zero and the data coordinates would become infinite.
  for (int i = 0; i < 3000; ++i) v.ZoomAt(250, 250, 1 / 1.5);
  EXPECT_GT(v.scaleX, 0.0);
  EXPECT_TRUE(std::isfinite(v.ToDataX(0)));
  EXPECT_TRUE(std::isfinite(v.ToDataX(500)));
  EXPECT_GT(v.ToDataX(500), v.ToDataX(0));
}

// The upper limit on the scale follows the size of the coordinates, with an absolute limit taking
// over when the magnitude is zero. Zero, negative and NaN scales all end at the smallest allowed
// scale, so the result can be divided by.
TEST(PlotViewScale, Bounds) {
  struct Case {
    double scale, magnitude, expected;
  };
  const Case cases[] = {
      {5.0, 100.0, 5.0},
      {1e20, 2.46e6, 1 / (2.46e6 * kPlotMinPixelSpanRelative)},
      {1e250, 0.0, 1 / kPlotMinPixelSpanAbsolute},
      {0.0, 1.0, 1 / kPlotMaxPixelSpan},
      {-3.0, 1.0, 1 / kPlotMaxPixelSpan},
      {NAN, 1.0, 1 / kPlotMaxPixelSpan},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(BoundPlotScale(c.scale, c.magnitude), c.expected) << c.scale;
}

TEST(PlotViewPan, ShiftsMoveViewAndDesiredRangeTogether) {
  PlotView v = ChartLikeView();
  ASSERT_TRUE(v.FitToRange(0, 80, 0, 60, 900, 650));
  PlotView before = v;
  // If only the position moved, the next refit to the desired range would undo the pan.
  v.ShiftX(2.5);
  v.ShiftY(-1.25);
  EXPECT_DOUBLE_EQ(v.posX, before.posX + 2.5);
  EXPECT_DOUBLE_EQ(v.desiredXMin, 2.5);
  EXPECT_DOUBLE_EQ(v.desiredXMax, 82.5);
  EXPECT_DOUBLE_EQ(v.posY, before.posY - 1.25);
  EXPECT_DOUBLE_EQ(v.desiredYMin, -1.25);
  EXPECT_DOUBLE_EQ(v.desiredYMax, 58.75);
}

// The position is the data value at pixel (0, 0), set here directly without a fit. Truncation goes
// towards zero: 9.6 gives (9.6 - 10) * 2 = -0.8 and lands in column 0, while 8.9 gives -2.2 and
// column -2. Huge values are clamped because converting an out-of-range double to int is
// undefined; NaN goes to the lower limit.
TEST(PlotViewPixels, ConversionsTruncateAndStayInRange) {
  PlotView v;
  v.scaleX = 2.0;
  v.scaleY = 4.0;
  v.posX = 10.0;
  v.posY = 5.0;
  struct Case {
    double x;
    int column;
  };
  const Case xs[] = {{10.0, 0}, {12.6, 5}, {9.6, 0}, {8.9, -2}, {1e300, kPlotPixelLimit},
                     {-1e300, -kPlotPixelLimit}, {NAN, -kPlotPixelLimit}};
  for (const Case& c : xs) EXPECT_EQ(v.ToPixelX(c.x), c.column) << c.x;
  // The y axis is flipped: (5 - 4) * 4 = 4 rows down, and 5.3 is above the top at -1.2, truncated
  // to -1.
  EXPECT_EQ(v.ToPixelY(4.0), 4);
  EXPECT_EQ(v.ToPixelY(5.3), -1);
  EXPECT_DOUBLE_EQ(v.ToDataX(7), 13.5);
  EXPECT_DOUBLE_EQ(v.ToDataY(8), 3.0);
}

TEST(PlotClip, Segments) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    bool inside;
    double ex0, ey0, ex1, ey1;
  };
  // The segment through both sides climbs 100 over 300 columns, so it enters at x = 0 with y =
  // 33.3 and leaves at x = 100 with y = 66.7. The expected ends of rejected segments are fillers
  // and are not compared.
  const Case cases[] = {
      {"inside", 10, 10, 20, 30, true, 10, 10, 20, 30},
      {"crossing left edge", -10, 50, 10, 50, true, 0, 50, 10, 50},
      {"through both sides", -100, 0, 200, 100, true, 0, 100.0 / 3, 100, 200.0 / 3},
      {"far point", 50, 50, 5e8, 50, true, 50, 50, 100, 50},
      {"outside above", 10, -5, 90, -1, false, 0, 0, 0, 0},
      {"vertical outside", 150, 10, 150, 90, false, 0, 0, 0, 0},
      {"NaN end", 10, 10, NAN, 10, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The clip overwrites its end points, so it works on copies of the constant case.
    double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    ASSERT_EQ(ClipPlotSegment(x0, y0, x1, y1, 0, 0, 100, 100), c.inside);
    if (!c.inside) continue;
    EXPECT_NEAR(x0, c.ex0, 1e-9);
    EXPECT_NEAR(y0, c.ey0, 1e-9);
    EXPECT_NEAR(x1, c.ex1, 1e-9);
    EXPECT_NEAR(y1, c.ey1, 1e-9);
  }
}

TEST(PlotTicks, WholeMultiplesOfTheStepBelowTheEnd) {
  // One pixel per day: a tick every 256 days on multiples of 256.
  auto ticks = PlotTicks(2460000.3, 2460000.3 + 900, 256);
  // 2460000.3 / 256 is about 9609.4, so the first tick is 9609 * 256 = 2459904, before the start.
  // The ticks for 9610 to 9612 follow, and 9613 * 256 = 2460928 is past the end.
  ASSERT_EQ(ticks.size(), 4u);
  EXPECT_EQ(ticks[0], 9609.0 * 256);
  for (double t : ticks) EXPECT_EQ(std::fmod(t, 256.0), 0.0);
  // The fourth argument keeps every third step, counted from the first tick: the stride is 300,
  // but the ticks need not be multiples of 300.
  auto every3 = PlotTicks(-1000, 1000, 100, 3);
  EXPECT_EQ(every3, (std::vector<double>{-1000, -700, -400, -100, 200, 500, 800}));
}

TEST(PlotTicks, DegenerateInputsEndAtOnce) {
  EXPECT_TRUE(PlotTicks(0, 10, 0).empty());
  EXPECT_TRUE(PlotTicks(0, 10, -1).empty());
  EXPECT_TRUE(PlotTicks(0, 10, NAN).empty());
  EXPECT_TRUE(PlotTicks(NAN, 10, 1).empty());
  EXPECT_TRUE(PlotTicks(0, INFINITY, 1).empty());
  EXPECT_TRUE(PlotTicks(0, 10, 1, 0).empty());
  // A step below the spacing of doubles at the start used to spin for ever; now it ends at the cap.
  auto tiny = PlotTicks(2460000.5, 2460000.5 + 1e-8, 1e-12, 1, 500);
  // The span holds 1e-8 / 1e-12 = 10000 steps, well over the cap of 500 passed as the last
  // argument.
  EXPECT_LE(tiny.size(), 500u);
}

TEST(PlotLabels, HorizontalFormats) {
  struct Case {
    int mode;
    const char* user;
    double scaleX, rightEnd;
    const char* expected;
  };
  // The short time layout switches on the right end of the axis: below 120 seconds it shows
  // minutes and seconds with milliseconds, from 120 on it includes hours. A user format must take
  // one number, so two conversions are refused like a string one.
  const Case cases[] = {
      {kPlotLabelNumber, "", 1.0, 0, "%.f"},        // 64 units per 64 px: whole numbers
      {kPlotLabelNumber, "", 10.0, 0, "%.2f"},      // fine scale: two decimals
      {kPlotLabelNumber, "%.4f", 10.0, 0, "%.4f"},  // set format wins
      {kPlotLabelNumber, "%s", 10.0, 0, "%.2f"},    // a format that cannot take a number is ignored
      {kPlotLabelNumber, "%f %f", 1.0, 0, "%.f"},
      {kPlotLabelTimeShort, "", 1.0, 119, "%02.0f:%02.3f"},
      {kPlotLabelTimeShort, "", 1.0, 120, "%02.0f:%02.0f:%02.0f"},
      {kPlotLabelTime, "", 1.0, 0, "%02.0f:%02.0f:%02.0f"},
      {kPlotLabelDate, "", 1.0, 0, "%04.0f-%02.0f-%02.0f"},
      {kPlotLabelJulianDate, "", 1.0, 0, "%04.0f-%02.0f-%02.0fT%02.0f:%02.0f:%02.0f"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlotXLabelFormat(c.mode, c.user, c.scaleX, c.rightEnd), c.expected) << c.mode << " " << c.user;
}

TEST(PlotLabels, HorizontalLabelTexts) {
  struct Case {
    int mode;
    const char* format;
    double t;
    const char* expected;
  };
  // Seconds are cut, not rounded: 3725.9 is 1 h 2 min 5.9 s and prints 05, although %02.0f alone
  // would give 06. A negative time carries its sign on the first field only, even when that field
  // is zero, as in -0:30.500. Julian days begin at noon, so .5 is midnight and .75 is six in the
  // morning.
  const Case cases[] = {
      {kPlotLabelNumber, "%.2f", 3.14159, "3.14"},
      {kPlotLabelNumber, "%s", 3.14159, "3.14"},
      {kPlotLabelTime, "%02.0f:%02.0f:%02.0f", 3725.9, "01:02:05"},
      {kPlotLabelTime, "%02.0f:%02.0f:%02.0f", -3725.9, "-1:02:05"},
      {kPlotLabelTimeShort, "%02.0f:%02.3f", 75.25, "01:15.250"},
      {kPlotLabelTimeShort, "%02.0f:%02.3f", -30.5, "-0:30.500"},
      {kPlotLabelJulianDate, "", 2460000.5, "25.02.2023 00:00:00"},
      {kPlotLabelJulianDate, "", 2460000.75, "25.02.2023 06:00:00"},
      {kPlotLabelNumber, "%.2f", NAN, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlotXLabel(c.mode, c.format, c.t), c.expected) << c.t;
}

TEST(PlotLabels, JulianDateLabelsFollowTheChosenLayout) {
  struct Layout3 : CoreSettingsProvider {
    int DateFormat() const override { return 3; }
  } layout;
  SetCoreSettingsProvider(&layout);
  wxString text = PlotXLabel(kPlotLabelJulianDate, "", 2460000.5 + 256);
  // The provider is a local object, so it must be unregistered before the test returns. Doing so
  // before the check also keeps the setting from reaching other tests.
  SetCoreSettingsProvider(nullptr);
  EXPECT_EQ(text, "2023.11.08 00:00:00");
}

TEST(PlotLabels, DateLabelsReadSecondsSince1970InLocalTime) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // One hour into 1971 in UTC. A zone more than an hour west would still show 1970, hence the
  // fixed TZ.
  wxString a = PlotXLabel(kPlotLabelDate, "%04.0f-%02.0f-%02.0f", 86400.0 * 365 + 3600);
  wxString far = PlotXLabel(kPlotLabelDate, "%04.0f-%02.0f-%02.0f", 1e300);
  // An unset TZ and an empty one mean different things to the C library, so the unset state is
  // restored as such, and tzset must run again to apply it.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  EXPECT_EQ(a, "1971-01-01");
  // A time too large for the calendar conversion gives an empty label.
  EXPECT_EQ(far, "");
}

TEST(PlotLabels, VerticalFormats) {
  struct Case {
    const char* user;
    double y0, y1;
    const char* expected;
  };
  // Exponents start when the larger absolute end reaches 10000, or when it is no more than 0.001;
  // both limits are inclusive, as 9999.9 and 0.0011 show from the other side. A usable format wins
  // at any range, while %d and %s cannot take a double and fall back to the choice by range.
  const Case cases[] = {
      {"", 0, 5000, "%.2f"},       {"", -9999.9, 10, "%.2f"}, {"", 0, 10000, "%.1e"},
      {"", 6500, 42000, "%.1e"},   {"", 0, 0.001, "%.1e"},    {"", -0.0005, 0.0002, "%.1e"},
      {"", 0, 0.0011, "%.2f"},     {"%g", 0, 1e9, "%g"},      {"%g", 0, 1, "%g"},
      {"%d", 0, 1, "%.2f"},        {"%s", 0, 1e6, "%.1e"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlotYLabelFormat(c.user, c.y0, c.y1), c.expected) << c.user << " " << c.y0 << " " << c.y1;
}

}  // namespace
