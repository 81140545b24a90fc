// Dragging the sky and the chart and stretching the distance tool, with the pointer's motions handed
// to the views' render areas as the window system hands them: the same travel of the pointer ends at
// the same view and the same reading whether it came in one motion, in ten or in a hundred, and a
// pan keeps the point under the press under the pointer. The windows that follow the pointer take
// every motion the window system reports, not hints of them. The status bar tells the place under the
// pointer on the page that is shown, never the last page's.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/AppSettings.h"
#include "app/KestravonFrame.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "settings/BoolChoiceVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "views/ChartView.h"
#include "views/GLLayer.h"
#include "views/SkyView.h"
#include "views/ViewCommands.h"

namespace {

using apptest::WorkDir;

double Separation(double alt1, double az1, double alt2, double az2) {
  return AngularSeparationOfDegrees(alt1, az1, alt2, az2);
}

// The angular distance between the directions a view shows at two pixels (origin upper left).
double Apart(CSatellitePanel* view, const wxPoint& a, const wxPoint& b) {
  const int h = view->GetViewerHeight();
  double alt1, az1, alt2, az2;
  view->ScreenToHorizontal(a.x, h - 1 - a.y, alt1, az1);
  view->ScreenToHorizontal(b.x, h - 1 - b.y, alt2, az2);
  return Separation(alt1, az1, alt2, az2);
}

struct ViewDrag : ::testing::Test {
  WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;
  long long now = 1000000;  // the views' click clock, ms

  void SetUp() override {
    apptest::StartWithViews(dir, sky, chart);
    // Presses a second apart: no press of a drag is taken for the second of a double click.
    GetViewInteractionHooks().clockMs = [this] { return now; };
    g_options->SetLatitude(48.2);
    g_astroEngine->SetSettings(MakeAstroSettings(*g_options));
  }
  void TearDown() override { GetViewInteractionHooks().clockMs = nullptr; }

  void Show(CSatelliteCoinPanel* view) { apptest::ShowStill<apptest::DrawCounter>(view); }

  // A mouse event of the kind at a pixel of the view's render area (origin upper left), handed to the
  // area as the toolkit hands it.
  static void Send(CSatelliteCoinPanel* view, wxEventType type, const wxPoint& at, bool left, bool right) {
    wxWindow* canvas = view->GetRenderArea()->getWidget();
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(left);
    event.SetRightDown(right);
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
  }

  // The pointer moves to `from`, the button goes down, the pointer travels on a straight line to
  // `to` in `motions` motions (each a whole pixel), and the button comes up there.
  void Drag(CSatelliteCoinPanel* view, bool right, const wxPoint& from, const wxPoint& to, int motions) {
    now += 1000;
    Send(view, wxEVT_MOTION, from, false, false);
    Send(view, right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, from, !right, right);
    for (int i = 1; i <= motions; ++i) {
      const wxPoint at(from.x + (to.x - from.x) * i / motions, from.y + (to.y - from.y) * i / motions);
      Send(view, wxEVT_MOTION, at, !right, right);
    }
    Send(view, right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, to, false, false);
  }

  // Pointer motions without a button, on a straight line from `from` to `to`.
  void Move(CSatelliteCoinPanel* view, const wxPoint& from, const wxPoint& to, int motions) {
    for (int i = 1; i <= motions; ++i)
      Send(view, wxEVT_MOTION, wxPoint(from.x + (to.x - from.x) * i / motions, from.y + (to.y - from.y) * i / motions),
           false, false);
  }
};

// What a view shows after a drag.
struct Shown {
  double altitude, azimuth, rotation;  // the centre (degrees) and the chart's turn (radians)
  double pressAltitude, pressAzimuth;   // what lies under the pixel where the button went down
};

TEST_F(ViewDrag, TheSameTravelInOneTenOrAHundredMotionsEndsAtTheSameViewAndTheGrabbedPointFollows) {
  struct Case {
    const char* name;
    bool isSky;
    int mount;            // sky: 1 equatorial, 2 horizontal
    bool flipH, flipV;    // sky
    bool mirrored;        // chart
    bool rotate;          // second button: the chart turns
    double fov, el, az;   // the view at the press
    double turned;        // the chart's turn before the drag, pixels of a second-button drag
    bool atLimit;         // the mount's limit stops the drag: the grabbed point cannot follow
  };
  const Case cases[] = {
      {"sky horizontal", true, 2, false, false, false, false, 40, 30, 200, 0, false},
      {"sky horizontal wide, across north", true, 2, false, false, false, false, 100, 25, 350, 0, false},
      {"sky horizontal flipped left to right", true, 2, true, false, false, false, 40, 30, 200, 0, false},
      {"sky horizontal upside down", true, 2, false, true, false, false, 40, 45, 80, 0, false},
      {"sky horizontal narrow", true, 2, false, false, false, false, 2, 50, 120, 0, false},
      {"sky horizontal from the horizon", true, 2, false, false, false, false, 60, 0, 0, 0, true},
      {"sky equatorial", true, 1, false, false, false, false, 40, 40, 100, 0, false},
      {"sky equatorial flipped both ways", true, 1, true, true, false, false, 40, 40, 100, 0, false},
      {"sky equatorial wide, stopped short of the pole", true, 1, false, false, false, false, 100, 40, 10, 0, true},
      {"chart", false, 0, false, false, false, false, 40, 50, 60, 0, false},
      {"chart mirrored", false, 0, false, false, true, false, 40, 50, 60, 0, false},
      {"chart turned", false, 0, false, false, false, false, 40, 50, 60, 300, false},
      {"chart turning", false, 0, false, false, false, true, 40, 50, 60, 0, false},
      {"chart mirrored turning", false, 0, false, false, true, true, 60, 40, 250, 0, false},
  };
  Show(sky);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSatelliteCoinPanel* view = c.isSky ? static_cast<CSatelliteCoinPanel*>(sky) : chart;
    if (!c.isSky) g_options->ChartInvertMap->value = c.mirrored;
    Show(view);
    const int w = view->GetViewerWidth(), h = view->GetViewerHeight();
    const wxPoint from(w / 2 - 60, h / 2 - 40), to(w / 2 + 90, h / 2 + 60);
    const double pixel = c.isSky ? c.fov / h : 0.0;  // the chart's is taken once it has its field

    std::vector<Shown> shown;
    for (int motions : {1, 10, 100}) {
      SCOPED_TRACE(motions);
      if (c.isSky) {
        sky->SetMountType(c.mount);
        sky->SetFlipHorizontal(c.flipH);
        sky->SetFlipVertical(c.flipV);
        sky->SetZoom(c.fov, false);
        sky->LookAt(c.el, c.az, false);
      } else {
        chart->ResetView(false);
        chart->SetFov(c.fov, false);
        chart->LookAt(c.el, c.az, false);
        if (c.turned != 0) chart->RotateChart(static_cast<int>(c.turned), 0);
      }
      Shown s{};
      view->ScreenToHorizontal(from.x, h - 1 - from.y, s.pressAltitude, s.pressAzimuth);
      Drag(view, c.rotate, from, to, motions);
      s.altitude = view->GetCenterAltitude();
      s.azimuth = view->GetCenterAzimuth();
      s.rotation = view->GetChartRotation();
      shown.push_back(s);
    }
    const double tolerance = c.isSky ? pixel : view->GetFov() / h;
    const Shown& one = shown.front();
    for (size_t i = 1; i < shown.size(); ++i) {
      EXPECT_LT(Separation(shown[i].altitude, shown[i].azimuth, one.altitude, one.azimuth), tolerance)
          << (i == 1 ? "ten" : "a hundred") << " motions end elsewhere than one";
      EXPECT_NEAR(std::remainder(shown[i].rotation - one.rotation, 2 * kPi), 0.0, 1e-4);
    }
    if (c.rotate) {
      EXPECT_GT(std::fabs(std::remainder(one.rotation, 2 * kPi)), 0.05) << "the chart did not turn";
      continue;
    }
    EXPECT_GT(Separation(one.altitude, one.azimuth, c.el, c.az), 20 * tolerance) << "the view did not move";
    if (c.atLimit) continue;
    // The point under the press is under the pointer where the drag ended.
    double endAltitude, endAzimuth;
    view->ScreenToHorizontal(to.x, h - 1 - to.y, endAltitude, endAzimuth);
    EXPECT_LT(Separation(endAltitude, endAzimuth, shown.back().pressAltitude, shown.back().pressAzimuth), tolerance);
  }
  g_options->ChartInvertMap->value = false;
}

// A drag's end is where the pointer is: a drag that comes back to its press point leaves the view as
// it was, and one that stays within 7 pixels of it is a click however many motions it makes.
TEST_F(ViewDrag, ADragThatComesBackLeavesTheViewAndAJitterIsAClick) {
  Show(sky);
  sky->SetMountType(2);
  sky->SetFlipHorizontal(false);
  sky->SetFlipVertical(false);
  sky->SetZoom(40, false);
  sky->LookAt(30, 200, false);
  const int w = sky->GetViewerWidth(), h = sky->GetViewerHeight();
  const wxPoint press(w / 2, h / 2), away(w / 2 + 150, h / 2 - 90);
  now += 1000;
  Send(sky, wxEVT_MOTION, press, false, false);
  Send(sky, wxEVT_LEFT_DOWN, press, true, false);
  for (int i = 1; i <= 100; ++i)
    Send(sky, wxEVT_MOTION, wxPoint(press.x + (away.x - press.x) * i / 100, press.y + (away.y - press.y) * i / 100), true,
         false);
  for (int i = 1; i <= 100; ++i)
    Send(sky, wxEVT_MOTION, wxPoint(away.x + (press.x - away.x) * i / 100, away.y + (press.y - away.y) * i / 100), true,
         false);
  Send(sky, wxEVT_LEFT_UP, press, false, false);
  EXPECT_LT(Separation(sky->GetCenterAltitude(), sky->GetCenterAzimuth(), 30, 200), 40.0 / h);

  // Forty motions that wander a pixel or two round the press point: a click, which selects nothing
  // here but leaves the view where it was.
  const double altitude = sky->GetCenterAltitude(), azimuth = sky->GetCenterAzimuth();
  now += 1000;
  Send(sky, wxEVT_MOTION, press, false, false);
  Send(sky, wxEVT_LEFT_DOWN, press, true, false);
  for (int i = 0; i < 40; ++i) Send(sky, wxEVT_MOTION, press + wxPoint(i % 3, (i / 3) % 2), true, false);
  Send(sky, wxEVT_LEFT_UP, press, false, false);
  EXPECT_EQ(sky->GetCenterAltitude(), altitude);
  EXPECT_EQ(sky->GetCenterAzimuth(), azimuth);
}

// A drag that runs into the limit of where the view may look and comes back to its press point ends
// where it began, whether the pointer went out and back in one motion each way (as a program that
// stalled a moment delivers them) or in a hundred. 400 pixels down from the window's centre ask for
// far more than the limit leaves: the sky looks up at most to 89.9 degrees (the pole of the
// equatorial mount likewise), and the chart moves its centre no farther than the horizon circle.
TEST_F(ViewDrag, ADragIntoTheLimitAndBackEndsWhereItBegan) {
  const struct {
    const char* name;
    bool isSky;
    int mount;           // sky: 1 equatorial, 2 horizontal
    double turned;       // chart: pixels of a turning drag before
    double fov, el, az;  // the view at the press
    double limitAltitude;  // the centre's altitude at the far end, where it is known
  } cases[] = {
      {"sky horizontal, up to the zenith", true, 2, 0, 90, 50, 0, 89.9},
      {"sky equatorial, up to the pole", true, 1, 0, 90, 40, 0, NAN},
      {"chart, out to the horizon", false, 0, 0, 40, 10, 0, 0.0},
      {"chart turned, out to the horizon", false, 0, 300, 40, 10, 100, NAN},
  };
  const struct {
    const char* name;
    int out, back;  // motions each way
  } ways[] = {
      {"one motion out, one back", 1, 1}, {"a hundred out, one back", 100, 1}, {"one out, a hundred back", 1, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSatelliteCoinPanel* view = c.isSky ? static_cast<CSatelliteCoinPanel*>(sky) : chart;
    Show(view);
    const int w = view->GetViewerWidth(), h = view->GetViewerHeight();
    const wxPoint press(w / 2, h / 2), far(w / 2, h / 2 + 400);
    ASSERT_LT(far.y, h) << "the window is too low for the drag";
    for (const auto& way : ways) {
      SCOPED_TRACE(way.name);
      if (c.isSky) {
        sky->SetMountType(c.mount);
        sky->SetFlipHorizontal(false);
        sky->SetFlipVertical(false);
        sky->LookAt(c.el, c.az, false);
        sky->SetFov(c.fov, false);
      } else {
        chart->ResetView(false);
        if (c.turned != 0) chart->RotateChart(static_cast<int>(c.turned), 0);
        chart->LookAt(c.el, c.az, false);
        chart->SetFov(c.fov, false);
      }
      const double altitude = view->GetCenterAltitude(), azimuth = view->GetCenterAzimuth();
      const double rotation = view->GetChartRotation();
      now += 1000;
      Send(view, wxEVT_MOTION, press, false, false);
      Send(view, wxEVT_LEFT_DOWN, press, true, false);
      for (int i = 1; i <= way.out; ++i)
        Send(view, wxEVT_MOTION, wxPoint(press.x, press.y + (far.y - press.y) * i / way.out), true, false);
      const double farAltitude = view->GetCenterAltitude();
      EXPECT_GT(Separation(farAltitude, view->GetCenterAzimuth(), altitude, azimuth), 5.0) << "the view did not move";
      if (!std::isnan(c.limitAltitude)) {
        EXPECT_NEAR(farAltitude, c.limitAltitude, 1e-3) << "not at the limit";
      }
      for (int i = 1; i <= way.back; ++i)
        Send(view, wxEVT_MOTION, wxPoint(press.x, far.y + (press.y - far.y) * i / way.back), true, false);
      Send(view, wxEVT_LEFT_UP, press, false, false);
      EXPECT_LT(Separation(view->GetCenterAltitude(), view->GetCenterAzimuth(), altitude, azimuth), 1e-6)
          << "ended at El " << view->GetCenterAltitude() << " Az " << view->GetCenterAzimuth();
      EXPECT_NEAR(std::remainder(view->GetChartRotation() - rotation, 2 * kPi), 0.0, 1e-9);
    }
  }
}

TEST_F(ViewDrag, TheDistanceToolReadsTheSameWhateverTheNumberOfMotions) {
  g_mainFrame->SetDistanceTool(true);
  for (CSatelliteCoinPanel* view : std::initializer_list<CSatelliteCoinPanel*>{sky, chart}) {
    SCOPED_TRACE(view == sky ? "sky" : "chart");
    Show(view);
    view->SetZoom(view == sky ? 20.0 : 950.0, false);
    view->LookAt(40, 150, false);
    const int w = view->GetViewerWidth(), h = view->GetViewerHeight();
    const wxPoint start(w / 2, h / 2 + 60), end(w / 2 + 3, h / 2 - 71);  // 131 pixels up, 3 across
    const double pixel = view->GetFov() / h;
    std::vector<double> read;
    std::vector<wxString> texts;
    for (int motions : {1, 10, 131}) {
      SCOPED_TRACE(motions);
      now += 1000;
      // A click starts a measurement; the pointer stretches it.
      Send(view, wxEVT_MOTION, start, false, false);
      Send(view, wxEVT_LEFT_DOWN, start, true, false);
      Send(view, wxEVT_LEFT_UP, start, false, false);
      ASSERT_TRUE(view->IsDistanceShown());
      Move(view, start, end, motions);
      double a1, z1, a2, z2;
      view->GetDistanceEnds(a1, z1, a2, z2);
      read.push_back(Separation(a1, z1, a2, z2));
      texts.push_back(g_mainFrame->GetFrameStatusText(0));
      // The next click ends it.
      now += 1000;
      Send(view, wxEVT_LEFT_DOWN, end, true, false);
      Send(view, wxEVT_LEFT_UP, end, false, false);
      ASSERT_FALSE(view->IsDistanceShown());
    }
    EXPECT_NEAR(read[0], Apart(view, start, end), pixel / 10);
    EXPECT_NEAR(read[1], read[0], pixel / 10);
    EXPECT_NEAR(read[2], read[0], pixel / 10);
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], texts[0]);
  }
  g_mainFrame->SetDistanceTool(false);
}

// The status bar's first field tells where the pointer is (or the distance it measured) on the page
// it was read on: a page turned to shows none of the last page's text, until the pointer moves over it.
TEST_F(ViewDrag, ThePointersPlaceInTheStatusBarIsTheShownPagesOwn) {
  CMapPanel* map = apptest::FindViewPage<CMapPanel>();
  ASSERT_NE(map, nullptr);
  wxNotebook* book = g_mainFrame->GetNotebook();
  auto field = [] { return g_mainFrame->GetFrameStatusText(0); };
  Show(sky);
  Send(sky, wxEVT_MOTION, wxPoint(200, 150), false, false);
  ASSERT_FALSE(field().empty());
  const wxString skyText = field();

  book->SetSelection(book->FindPage(map));
  ASSERT_TRUE(kvtest::WaitUntil([&] { return map->GetDrawWindow()->IsShownOnScreen(); }));
  EXPECT_EQ(field(), wxString()) << "the map page shows the sky's place";
  CMapDraw* draw = map->GetDrawWindow();
  wxMouseEvent motion(wxEVT_MOTION);
  motion.SetPosition(wxPoint(draw->GetClientSize().x / 2, draw->GetClientSize().y / 2));
  motion.SetEventObject(draw);
  draw->GetEventHandler()->ProcessEvent(motion);
  ASSERT_FALSE(field().empty());
  EXPECT_NE(field(), skyText);

  // The chart shows neither the map's place nor, later, the sky's distance.
  Show(chart);
  EXPECT_EQ(field(), wxString()) << "the chart page shows the map's place";
  g_mainFrame->SetDistanceTool(true);
  Show(sky);
  now += 1000;
  Send(sky, wxEVT_LEFT_DOWN, wxPoint(200, 150), true, false);
  Send(sky, wxEVT_LEFT_UP, wxPoint(200, 150), false, false);
  Move(sky, wxPoint(200, 150), wxPoint(300, 250), 1);
  ASSERT_FALSE(field().empty());
  book->SetSelection(book->FindPage(map));
  EXPECT_EQ(field(), wxString()) << "the map page shows the sky's distance";
  g_mainFrame->SetDistanceTool(false);
}

// The windows the pointer drags (the sky's and the chart's render areas, the map) get every motion:
// with motion hints the toolkit drops the motions that come after a hint, and a pointer that stops
// just after one is never reported where it stopped.
TEST_F(ViewDrag, TheWindowsThatFollowThePointerAskForEveryMotion) {
  CMapPanel* map = apptest::FindViewPage<CMapPanel>();
  ASSERT_NE(map, nullptr);
  wxNotebook* book = g_mainFrame->GetNotebook();
  book->SetSelection(book->FindPage(map));
  ASSERT_TRUE(kvtest::WaitUntil([&] { return map->GetDrawWindow()->IsShownOnScreen(); }));
  Show(sky);
  Show(chart);
  for (wxWindow* window : {sky->GetRenderArea()->getWidget(), chart->GetRenderArea()->getWidget(),
                           static_cast<wxWindow*>(map->GetDrawWindow())}) {
    SCOPED_TRACE(window->GetName().ToStdString());
    GdkWindow* drawn = window->GTKGetDrawingWindow();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(gdk_window_get_events(drawn) & GDK_POINTER_MOTION_MASK);
    EXPECT_FALSE(gdk_window_get_events(drawn) & GDK_POINTER_MOTION_HINT_MASK);
  }
}

}  // namespace
