// The shipped star data in the started program's sky and chart: on a summer night at 50 N 14 E the
// bright stars shine where they stand, stars below the horizon are missing, and the constellation
// figures and the Milky Way are drawn in their colours. With KV_SCREENSHOT_DIR set, pictures of both.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/notebook.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/KestravonFrame.h"
#include "astro/AstroEngine.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"
#include "satellites/SatDatabase.h"
#include "settings/ColorVar.h"
#include "settings/Options.h"
#include "views/ChartView.h"
#include "views/GLLayer.h"
#include "views/SkyView.h"
#include "views/StarField.h"

namespace {

// 2026-07-15 22:00 UT: Vega near the zenith, Sirius far below the horizon.
constexpr double kSummerNight = 2461237.4166666667;
constexpr int kVegaHr = 7001;
constexpr int kSiriusHr = 2491;

using Rgb = std::array<int, 3>;

// The last layer of a view's scene: keeps the picture drawn before it and the mapping to its pixels.
class PictureProbe : public kvtest::FrameReadback {
 public:
  explicit PictureProbe(CSatellitePanel* owner) : FrameReadback(owner) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Pixel of a scene point; false when it is off the picture.
  bool PixelOf(const XYZ& p, int& x, int& y) const {
    double px, py;
    Project(p, px, py);
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    return Inside(x, y);
  }
  // Largest channel sum within r pixels.
  int Brightest(int x, int y, int r) const {
    int best = 0;
    for (int j = y - r; j <= y + r; ++j)
      for (int i = x - r; i <= x + r; ++i)
        if (Inside(i, j)) best = std::max(best, At(i, j)[0] + At(i, j)[1] + At(i, j)[2]);
    return best;
  }
  bool HasColourNear(int x, int y, int r, const Rgb& colour) const {
    for (int j = y - r; j <= y + r; ++j)
      for (int i = x - r; i <= x + r; ++i)
        if (Inside(i, j) && At(i, j) == colour) return true;
    return false;
  }
};

struct StarsInViews : ::testing::Test {
  apptest::WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;

  void SetUp() override {
    apptest::StartWithViews(dir, sky, chart);
    if (HasFatalFailure()) return;
    apptest::PlaceObserver(50, 14, 300);
  }
  // Turns to the view's page at its full size, with a probe at the end of its scene.
  static PictureProbe* Show(CSatelliteCoinPanel* view) {
    g_mainFrame->GetNotebook()->SetSelection(g_mainFrame->GetNotebook()->FindPage(view));
    EXPECT_TRUE(kvtest::WaitUntil([&] { return view->IsShownOnScreen() && view->GetClientSize().GetHeight() > 100; }));
    view->SetViewerSize(view->GetClientSize().x, view->GetClientSize().y);
    auto* probe = new PictureProbe(view);
    view->GetRoot()->addChild(probe);
    // The first page shown starts the real-time clock; the pictures are of the test's night.
    g_mainFrame->StopTimeRun();
    g_mainFrame->SetTime(kSummerNight);
    return probe;
  }
  // A full tick at the test's time, from scratch, and the picture it draws.
  static void Tick(CSatellitePanel* view, PictureProbe* probe, double jd = kSummerNight) {
    const int before = probe->renders;
    g_mainFrame->SetTime(jd);
    view->ResetCaches();
    view->OnTimeChanged(jd);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return probe->renders > before; }));
  }
  static STAR* Star(int hr) {
    STAR* s = g_astroEngine->GetBSC()->FindByHR(hr);
    g_astroEngine->UpdateStar(kSummerNight, s);
    return s;
  }
  static bool Listed(CSatellitePanel* view, const STAR* star) {
    const VisibleStarList& list = view->GetStarField()->GetVisibleStars();
    for (int i = 0; i < list.Count(); ++i)
      if (list[i].star == star) return true;
    return false;
  }

  // Many stars listed, Vega among them and shining where it stands, Sirius (below the horizon) not.
  static void ExpectStars(CSatellitePanel* view, const PictureProbe& probe, int enoughStars) {
    EXPECT_GT(view->GetStarField()->GetVisibleStars().Count(), enoughStars);
    const STAR* vega = Star(kVegaHr);
    EXPECT_TRUE(Listed(view, vega));
    EXPECT_FALSE(Listed(view, Star(kSiriusHr)));
    int x, y;
    ASSERT_TRUE(probe.PixelOf(view->HorizontalToView(vega->altitude, vega->azimuth, 0.3), x, y));
    EXPECT_GT(probe.Brightest(x, y, 1), 3 * 150) << "Vega at " << x << "," << y;
  }
  // The figures are drawn in their colours: the middles of the constellations' longer segments (their
  // ends are stars) and the points of the Milky Way's short steps, where they are in the picture.
  static void ExpectFigures(CSatellitePanel* view, const PictureProbe& probe, const CCustom2Var* constellations,
                            const CCustom2Var* milkyWay, int enoughSegments) {
    struct Figure {
      const char* name;
      const HorizontalSegments& segments;
      const CCustom2Var* colour;
      bool middles;
    };
    for (const Figure& f : {Figure{"constellations", view->GetConstellationSegments(), constellations, true},
                            Figure{"Milky Way", view->GetMilkyWaySegments(), milkyWay, false}}) {
      int checked = 0, shown = 0;
      for (size_t i = 0; i + 1 < f.segments.size(); i += 2) {
        int x1, y1, x2, y2;
        if (!probe.PixelOf(view->GetSegmentViewPos(f.segments[i]), x1, y1) ||
            !probe.PixelOf(view->GetSegmentViewPos(f.segments[i + 1]), x2, y2))
          continue;
        if (f.middles && std::abs(x2 - x1) + std::abs(y2 - y1) < 30) continue;
        const int x = f.middles ? (x1 + x2) / 2 : x1, y = f.middles ? (y1 + y2) / 2 : y1;
        ++checked;
        shown += probe.HasColourNear(x, y, 1, {f.colour->red, f.colour->green, f.colour->blue});
      }
      EXPECT_GE(checked, enoughSegments) << f.name;
      EXPECT_GT(shown, 0.8 * checked) << f.name;
    }
  }
};

TEST_F(StarsInViews, TheSkyShowsBrightStarsFiguresAndTheMilkyWay) {
  PictureProbe* probe = Show(sky);
  const STAR* vega = Star(kVegaHr);
  ASSERT_GT(vega->altitude, 60);
  sky->SetMountType(2);
  sky->SetFlipVertical(false);
  sky->SetZoom(80, false);
  // Lyra, Cygnus and the Milky Way between them.
  sky->LookAt(vega->altitude - 25, vega->azimuth + 20, false);
  Tick(sky, probe);
  kvtest::SaveScreenshot(sky, "stars_sky");

  ExpectStars(sky, *probe, 300);

  ExpectFigures(sky, *probe, g_options->SkyConstelColor, g_options->SkyMilkyway, 10);
}

// As shipped the sky view stands upright: the sky above the ground, east to the right of north.
TEST_F(StarsInViews, TheShippedSettingsShowTheSkyUpright) {
  PictureProbe* probe = Show(sky);
  sky->LookAt(0, 0, false);
  Tick(sky, probe);
  int highX, highY, lowX, lowY, eastX, eastY;
  ASSERT_TRUE(probe->PixelOf(sky->HorizontalToView(40, 0, 0), highX, highY));
  ASSERT_TRUE(probe->PixelOf(sky->HorizontalToView(-20, 0, 0), lowX, lowY));
  ASSERT_TRUE(probe->PixelOf(sky->HorizontalToView(0, 30, 0), eastX, eastY));
  // The probe's rows count from the bottom of the picture, as OpenGL reads them.
  EXPECT_GT(highY, lowY);
  EXPECT_GT(eastX, lowX);
}

TEST_F(StarsInViews, TheWholeSkyChartShowsTheStarsAboveTheHorizonAndTheFigures) {
  PictureProbe* probe = Show(chart);
  chart->ResetView(false);
  Tick(chart, probe);
  kvtest::SaveScreenshot(chart, "stars_chart");

  ExpectStars(chart, *probe, 500);

  ExpectFigures(chart, *probe, g_options->ChartConstelColor, g_options->ChartMilkyway, 30);
}

TEST_F(StarsInViews, ADaylightSkyHidesTheStarsUntilDaylightIsSwitchedOff) {
  PictureProbe* probe = Show(sky);
  const double noon = kSummerNight - 10.0 / 24;
  sky->SetMountType(2);
  sky->SetZoom(80, false);
  sky->LookAt(45, 100, false);
  sky->SetDaylight(true);
  Tick(sky, probe, noon);
  EXPECT_EQ(sky->GetStarField()->GetVisibleStars().Count(), 0);
  sky->SetDaylight(false);
  Tick(sky, probe, noon);
  // The field holds some 300 bright stars; how many exactly depends on the view's shape, which the
  // screen and the faces of the window's texts decide (276 in a view of 922 x 682, 319 in 1818 x 994).
  EXPECT_GT(sky->GetStarField()->GetVisibleStars().Count(), 200);
}

// The number of pixels lit in the view font's grey within a box.
int TextPixels(const PictureProbe& probe, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i) {
      if (!probe.Inside(i, j)) continue;
      const Rgb c = probe.At(i, j);
      n += c[0] > 120 && c[1] > 120 && c[2] > 120;
    }
  return n;
}

// Looking south: the caption "S" stands over its point on the horizon, in the sky, never on the
// ground below it.
TEST_F(StarsInViews, TheSouthCaptionStandsOverItsPointOnTheHorizon) {
  PictureProbe* probe = Show(sky);
  sky->SetMountType(2);
  sky->SetFlipVertical(false);
  sky->SetZoom(60, false);
  sky->LookAt(10, 180, false);
  Tick(sky, probe);
  kvtest::SaveScreenshot(sky, "stars_sky_south");
  int x, y;
  ASSERT_TRUE(probe->PixelOf(sky->HorizontalToView(0, 180, 5), x, y));
  int size;
  double r, g, b;
  sky->GetTextColor(size, r, g, b);
  EXPECT_GT(TextPixels(*probe, x - size, y + 1, x + size, y + size + 6), 5) << "over " << x << "," << y;
  EXPECT_EQ(TextPixels(*probe, x - size - 2, y - size - 2, x + size + 2, y - 1), 0) << "below";
}

// The selected satellite's track of a pass: its rise and set captions stand at their marks on the
// horizon, over the ground.
TEST_F(StarsInViews, TheTracksRiseAndSetCaptionsStandAtTheirMarks) {
  PictureProbe* probe = Show(sky);
  ASSERT_GT(g_satDatabase->GetSatCount(), 0);
  const double epoch = g_satDatabase->GetSatEpoch(0);
  RiseSetList passes;
  ASSERT_TRUE(g_satDatabase->FindPasses(0, epoch, epoch + 1, passes, false, false));
  double rise = 0, set = 0;
  for (int i = 0; i < passes.Count() && rise == 0; ++i)
    if (passes[i]->start != 0 && passes[i]->end != 0) rise = passes[i]->start, set = passes[i]->end;
  ASSERT_NE(rise, 0);
  sky->SetMountType(2);
  sky->SetFlipVertical(false);
  sky->SetZoom(100, false);
  sky->SelectSatellite(0);
  const CSearchEvent pass(0, g_satDatabase->GetSatName(0), -1.0f, 0.0f, true, -1.0, -1.0, rise, set, nullptr);
  g_mainFrame->SetTime(rise);
  ASSERT_TRUE(sky->CalcTrack(&pass));
  int size;
  double r, g, b;
  sky->GetTextColor(size, r, g, b);
  struct Mark {
    const char* name;
    double jd;
    bool up;
    XYZ place;
    const wxString& caption;
  };
  for (const Mark& m : {Mark{"rise", rise, sky->IsRiseMarkUp(), sky->GetRiseMarkPos(), sky->GetRiseText()},
                        Mark{"set", set, sky->IsSetMarkUp(), sky->GetSetMarkPos(), sky->GetSetText()}}) {
    ASSERT_TRUE(m.up) << m.name;
    ASSERT_FALSE(m.caption.empty()) << m.name;
    SatCalcResult at{};
    ASSERT_TRUE(g_satDatabase->CalcSatAt(0, m.jd, kCalcLook, &at));
    sky->LookAt(20, at.azimuth, false);
    Tick(sky, probe, rise);
    kvtest::SaveScreenshot(sky, std::string("stars_track_") + m.name);
    int x, y;
    ASSERT_TRUE(probe->PixelOf(m.place, x, y)) << m.name;
    // Beside the mark, above the horizon: on the right or, when something more important stands
    // there, on the left.
    const int width = static_cast<int>(m.caption.length()) * size;
    EXPECT_GT(TextPixels(*probe, x - width - 4, y + 1, x + width + 4, y + size + 6),
              3 * static_cast<int>(m.caption.length()))
        << m.name;
    EXPECT_EQ(TextPixels(*probe, x - width, y - 3 * size, x + width, y - 1), 0) << m.name << ": below the horizon";
  }
}

}  // namespace
