// The options dialog's Apply and the event table's Go to on the started program's own sky and chart:
// what each changes in what the views draw (read back from the frames they draw) and in the window's
// check marks.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/ToolBar.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/StarCatalog.h"
#include "core/JulianDate.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"
#include "views/ChartView.h"
#include "views/GLTextFont.h"
#include "views/SkyView.h"
#include "views/ViewRecords.h"

using apptest::RecordingView;
using apptest::WorkDir;
using kvtest::FrameReadback;

namespace {

// The started program with its options dialog; a view is shown still, with a read-back at the end of
// its scene.
struct DialogsOnViews : ::testing::Test {
  WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;
  COptionsDlg* dialog = nullptr;
  COptions* o = nullptr;

  void SetUp() override {
    apptest::StartWithViews(dir, sky, chart);
    o = g_options;
    dialog = g_mainFrame ? g_mainFrame->GetOptionsDialog() : nullptr;
  }
  void TearDown() override { dir.Close(); }

  static FrameReadback* Show(CSatelliteCoinPanel* view) { return apptest::ShowStill<FrameReadback>(view); }
  static void Redraw(CSatelliteCoinPanel* view, FrameReadback* probe) { apptest::RedrawAndWait(view, probe); }
  // The dialog filled as a showing fills it, edited, then applied as its button applies it.
  bool Apply(const std::function<void()>& edit) {
    dialog->FillControls();
    edit();
    return dialog->Apply();
  }
  static bool MenuChecked(int command) { return g_mainFrame->GetMenuBar()->IsChecked(command); }
};

// ---- Apply ----

TEST_F(DialogsOnViews, ASwitchedGridFigureOrMilkyWayChecksItsMenuItemAndToolAtOnce) {
  Show(sky);
  const struct {
    CCustom2Var* var;
    int command;
  } cases[] = {
      {o->SkyEqGrid, ID_EQ_GRID},
      {o->SkyHorGrid, ID_HOR_GRID},
      {o->SkyConstelColor, ID_CONSTELLATIONS},
      {o->SkyMilkyway, ID_MILKYWAY},
  };
  CToolBar* tools = g_mainFrame->GetCommandToolBar();
  for (const auto& c : cases) {
    for (int round = 0; round < 2; ++round) {
      const bool on = !c.var->flag;
      ASSERT_TRUE(Apply([&] {
        ASSERT_NE(c.var->GetCheckBox(), nullptr);
        c.var->GetCheckBox()->SetValue(on);
      }));
      EXPECT_EQ(c.var->flag, on) << c.command;
      EXPECT_EQ(MenuChecked(c.command), on) << c.command;
      if (tools->FindById(c.command)) {
        EXPECT_EQ(tools->GetToolState(c.command), on) << c.command;
      }
    }
  }
  // The grid's tool is on the tool column: the check there is the one first seen missing.
  EXPECT_NE(tools->FindById(ID_EQ_GRID), nullptr);
}

// Rows of the picture that the head-up text covers when it holds only "HHHH", in the upper left
// quarter where the text is written.
int LetterHeight(CSatelliteCoinPanel* view, FrameReadback* probe) {
  CHud* hud = view->GetHud();
  EXPECT_NE(hud, nullptr);
  if (!hud) return 0;
  hud->SetFovText("HHHH");
  for (auto set : {&CHud::SetTimeText, &CHud::SetFovCenterText, &CHud::SetVisMagText, &CHud::SetTargetText})
    (hud->*set)(wxString());
  hud->visible = 0;
  DialogsOnViews::Redraw(view, probe);
  const std::vector<unsigned char> hidden = probe->rgb;
  hud->visible = 1;
  DialogsOnViews::Redraw(view, probe);
  int lowest = probe->height, highest = -1;
  for (int y = probe->height / 2; y < probe->height; ++y)
    for (int x = 0; x < probe->width / 2; ++x) {
      const size_t i = (static_cast<size_t>(y) * probe->width + x) * 3;
      if (std::equal(&hidden[i], &hidden[i] + 3, &probe->rgb[i])) continue;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
  return highest < 0 ? 0 : highest - lowest + 1;
}

TEST_F(DialogsOnViews, ANewTextSizeIsTheSizeOfTheLettersEachViewDraws) {
  const struct {
    CSatelliteCoinPanel* view;
    CFontVar* font;
  } cases[] = {{sky, o->SkyFont}, {chart, o->ChartFont}};
  for (const auto& c : cases) {
    FrameReadback* probe = Show(c.view);
    ASSERT_EQ(c.font->GetSize(), 14);
    const int before = LetterHeight(c.view, probe);
    ASSERT_GT(before, 5);
    ASSERT_TRUE(Apply([&] {
      ASSERT_NE(c.font->GetSizeChoice(), nullptr);
      const int index = c.font->GetSizeChoice()->FindString("26");
      ASSERT_NE(index, wxNOT_FOUND);
      c.font->GetSizeChoice()->SetSelection(index);
    }));
    ASSERT_EQ(c.font->GetSize(), 26);
    EXPECT_EQ(c.view->GetTextFont()->GetHeight(), 26);
    const int after = LetterHeight(c.view, probe);
    EXPECT_NEAR(after, before * 26.0 / 14.0, before * 0.2) << "letters of " << before << " rows became " << after;
    kvtest::SaveScreenshot(c.view, c.view == sky ? "sky_text_26" : "chart_text_26");
  }
}

TEST_F(DialogsOnViews, ANewMountOrMirroredChartTurnsTheShownViewAboutItsCentre) {
  // The sky on the equatorial mount, looking east: the way up is towards the pole, not the zenith.
  FrameReadback* probe = Show(sky);
  sky->SetMountType(1);
  sky->SetFov(60, false);
  sky->LookAt(30, 100, true);
  Redraw(sky, probe);
  const double cx = sky->GetViewerWidth() / 2.0, cy = sky->GetViewerHeight() / 2.0;
  double x, y;
  probe->Project(sky->HorizontalToView(50, 100, 0), x, y);
  ASSERT_GT(std::abs(x - cx), 20) << "the equatorial mount already shows the zenith straight up";

  ASSERT_TRUE(Apply([&] { o->SkyMountType->GetControl()->SetSelection(1); }));
  EXPECT_EQ(sky->GetMountType(), 2);
  EXPECT_FALSE(MenuChecked(ID_EQ_MOUNT));
  Redraw(sky, probe);
  probe->Project(sky->HorizontalToView(50, 100, 0), x, y);
  EXPECT_NEAR(x, cx, 1.0) << "higher on the same azimuth is straight up";
  EXPECT_GT(y, cy + 20);
  EXPECT_NEAR(sky->GetCenterAltitude(), 30, 0.01);
  EXPECT_NEAR(sky->GetCenterAzimuth(), 100, 0.01);

  // The chart mirrored: its centre still shows the direction it showed.
  probe = Show(chart);
  chart->LookAt(30, 100, true);
  Redraw(chart, probe);
  const bool inverted = o->ChartInvertMap->value;
  ASSERT_TRUE(Apply([&] { o->ChartInvertMap->GetControl()->SetValue(!inverted); }));
  ASSERT_NE(o->ChartInvertMap->value, inverted);
  Redraw(chart, probe);
  double alt, az;
  chart->ScreenToHorizontal(chart->GetViewerWidth() / 2, chart->GetViewerHeight() / 2, alt, az);
  EXPECT_NEAR(alt, 30, 0.1);
  EXPECT_NEAR(az, 100, 0.1);

  // The box says what it does: ticked, the chart (north up) has east on the left.
  EXPECT_EQ(o->ChartInvertMap->GetControl()->GetLabel(), "Mirrored chart (east on the left)");
  for (bool ticked : {true, false}) {
    ASSERT_TRUE(Apply([&] { o->ChartInvertMap->GetControl()->SetValue(ticked); }));
    chart->ResetView(false);
    Redraw(chart, probe);
    probe->Project(chart->HorizontalToView(0, 90, 0), x, y);
    EXPECT_EQ(x < chart->GetViewerWidth() / 2.0, ticked) << (ticked ? "ticked" : "cleared");
  }
}

// The view shown again (its page chosen, or drawn anew when it is the one shown), and waited for.
void ShowAgain(CSatelliteCoinPanel* view, FrameReadback* probe) {
  wxNotebook* book = g_mainFrame->GetNotebook();
  const int page = book->FindPage(view);
  if (book->GetSelection() == page)
    apptest::RedrawAndWait(view, probe);
  else
    apptest::DrawnAfter(probe, [&] { book->SetSelection(page); });
}

// The picture is the one a look at the view's own centre gives now: two directions near the centre
// stay on the same pixels through such a look.
void ExpectAsAFreshLook(CSatelliteCoinPanel* view, FrameReadback* probe, const std::string& what) {
  const double alt = view->GetCenterAltitude(), az = view->GetCenterAzimuth();
  const XYZ points[] = {view->HorizontalToView(alt + 10, az, 0), view->HorizontalToView(alt, az + 10, 0)};
  double before[2][2], after[2][2];
  for (int i = 0; i < 2; ++i) probe->Project(points[i], before[i][0], before[i][1]);
  view->LookAt(alt, az, false);
  apptest::RedrawAndWait(view, probe);
  for (int i = 0; i < 2; ++i) {
    probe->Project(points[i], after[i][0], after[i][1]);
    EXPECT_NEAR(before[i][0], after[i][0], 1.0) << what << ", point " << i;
    EXPECT_NEAR(before[i][1], after[i][1], 1.0) << what << ", point " << i;
  }
}

// A new site turns the equatorial mount's picture as a look at the same centre from there does, the
// site typed or picked from the observer menu, with the sky shown or the calculations page.
TEST_F(DialogsOnViews, ANewSiteTurnsTheEquatorialSkyAsAFreshLookAtTheSameCentre) {
  const double t = 2458139.4166666667;  // 20.01.2018 22:00 UT
  FrameReadback* probe = Show(sky);
  CObserverList* sites = o->GetObserverList();
  sites->GetArray().DeleteAll();
  sites->GetArray().Add(new CObserver(19.8207, -155.468, 4205, -10, "Mauna Kea"));
  const struct {
    const char* name;
    const char *lat, *lon;  // typed; null: the site is picked from the menu
    double azimuth;  // of the centre, on the side of the visible pole
    bool skyShown;
  } cases[] = {
      {"typed", "19.8207", "-155.468", 21.89, true},
      {"picked", nullptr, nullptr, 21.89, true},
      {"typed with the calculations page shown", "19.8207", "-155.468", 21.89, false},
      {"typed south of the equator", "-33.87", "151.21", 201.89, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    o->MoveObserver(51.4779, -0.0015, 46);
    g_astroEngine->SetSettings(MakeAstroSettings(*o));
    sky->SetMountType(1);
    sky->SetFlipHorizontal(false);
    sky->SetFlipVertical(false);
    sky->SetFov(60, false);
    g_mainFrame->SetTime(t);
    sky->LookAt(19.69, c.azimuth, true);
    ShowAgain(sky, probe);
    if (!c.skyShown) g_mainFrame->GetNotebook()->SetSelection(0);
    ASSERT_TRUE(Apply([&] {
      if (c.lat) {
        o->Latitude->GetTextCtrl()->ChangeValue(c.lat);
        o->Longitude->GetTextCtrl()->ChangeValue(c.lon);
      } else {
        dialog->OnObserverMenuItem(ID_OPT_OBSERVER_FIRST);
      }
    }));
    ASSERT_NE(o->Latitude->value, 51.4779);
    ShowAgain(sky, probe);
    EXPECT_NEAR(sky->GetCenterAltitude(), 19.69, 1e-6);
    EXPECT_NEAR(sky->GetCenterAzimuth(), c.azimuth, 1e-6);
    // The visible pole is what the equatorial mount puts on top.
    double poleAlt, poleAz;
    RaDecToAltAz(g_mainFrame->GetTime(), 0, o->Latitude->value > 0 ? kPi / 2 : -kPi / 2, poleAlt, poleAz);
    double x, y, freshX, freshY;
    probe->Project(sky->HorizontalToView(poleAlt, poleAz, 0), x, y);
    sky->LookAt(19.69, c.azimuth, false);
    Redraw(sky, probe);
    probe->Project(sky->HorizontalToView(poleAlt, poleAz, 0), freshX, freshY);
    EXPECT_NEAR(x, freshX, 1.0);
    EXPECT_NEAR(y, freshY, 1.0);
    EXPECT_NEAR(x, sky->GetViewerWidth() / 2.0, 1.0) << "the pole straight above the centre";
  }
  sites->GetArray().DeleteAll();
}

// The mount and the flips are the sky's own: applied from any page, their menu checks and tools show
// them at once, and the sky and the chart (mirrored) show them when their pages come.
TEST_F(DialogsOnViews, TheMountAndFlipChecksFollowOptionsFromEveryPageAndTheViewsComeTurned) {
  FrameReadback* chartProbe = Show(chart);
  chart->LookAt(30, 100, true);
  FrameReadback* skyProbe = Show(sky);
  sky->SetFov(60, false);
  sky->LookAt(30, 100, true);
  wxNotebook* book = g_mainFrame->GetNotebook();
  CToolBar* tools = g_mainFrame->GetCommandToolBar();
  for (int page = 0; page < static_cast<int>(book->GetPageCount()); ++page) {
    for (int round = 0; round < 2; ++round) {
      const std::string where = "page " + std::to_string(page) + ", round " + std::to_string(round);
      book->SetSelection(page);
      const bool equatorial = sky->GetMountType() != 1;
      const bool flipH = !o->SkyFlipHorizontal->value, flipV = !o->SkyFlipVertical->value;
      const bool mirrored = !o->ChartInvertMap->value;
      ASSERT_TRUE(Apply([&] {
        o->SkyMountType->GetControl()->SetSelection(equatorial ? 0 : 1);
        o->SkyFlipHorizontal->GetControl()->SetValue(flipH);
        o->SkyFlipVertical->GetControl()->SetValue(flipV);
        o->ChartInvertMap->GetControl()->SetValue(mirrored);
      }));
      ASSERT_EQ(sky->GetMountType() == 1, equatorial) << where;
      for (const auto& [command, on] :
           {std::pair{ID_EQ_MOUNT, equatorial}, {ID_FLIP_HORIZONTAL, flipH}, {ID_FLIP_VERTICAL, flipV}}) {
        EXPECT_EQ(MenuChecked(command), on) << where << ", command " << command;
        if (tools->FindById(command)) {
          EXPECT_EQ(tools->GetToolState(command), on) << where << ", tool " << command;
        }
      }
      ShowAgain(sky, skyProbe);
      EXPECT_NEAR(sky->GetCenterAltitude(), 30, 1e-6) << where;
      EXPECT_NEAR(sky->GetCenterAzimuth(), 100, 1e-6) << where;
      ExpectAsAFreshLook(sky, skyProbe, "the sky, " + where);
      ShowAgain(chart, chartProbe);
      double alt, az;
      chart->ScreenToHorizontal(chart->GetViewerWidth() / 2, chart->GetViewerHeight() / 2, alt, az);
      EXPECT_NEAR(alt, 30, 0.1) << "the chart's centre, " << where;
      EXPECT_NEAR(az, 100, 0.1) << "the chart's centre, " << where;
      ExpectAsAFreshLook(chart, chartProbe, "the chart, " + where);
    }
  }
}

// Without the bright-star catalogue no view keeps its figures on, whichever page was shown when it
// went: each view's check comes up cleared.
TEST_F(DialogsOnViews, TheFiguresGoFromEveryViewWithTheBrightStarCatalogue) {
  for (CSatelliteCoinPanel* view : {static_cast<CSatelliteCoinPanel*>(sky), static_cast<CSatelliteCoinPanel*>(chart)})
    view->SetConstellations(true);
  g_mainFrame->GetNotebook()->SetSelection(0);
  ASSERT_TRUE(Apply([&] { o->BSCCat->GetCheckBox()->SetValue(false); }));
  for (CSatelliteCoinPanel* view : {static_cast<CSatelliteCoinPanel*>(sky), static_cast<CSatelliteCoinPanel*>(chart)}) {
    Show(view);
    EXPECT_FALSE(view->IsConstellations());
    EXPECT_FALSE(MenuChecked(ID_CONSTELLATIONS));
  }
}

TEST_F(DialogsOnViews, AnEditedMagnitudeTableIsTheShownViewsLimitAtOnce) {
  Show(sky);
  const double before = sky->GetLimitingMagnitude();
  ASSERT_TRUE(Apply([&] {
    for (VisMagEntry& row : o->SkyVisMag->GetControlCopy()) row.magnitude -= 1.0;
  }));
  EXPECT_NEAR(sky->GetLimitingMagnitude(), before - 1.0, 1e-9);
  EXPECT_TRUE(sky->GetHud()->visMag.Contains(wxString::Format("%.1f", before - 1.0))) << sky->GetHud()->visMag;
}

TEST_F(DialogsOnViews, ATargetStarGoesWithANewCatalogueChoiceAndStaysOtherwise) {
  Show(sky);
  const STAR* polaris = g_astroEngine->GetBSC()->FindByHR(424);
  ASSERT_NE(polaris, nullptr);
  sky->SetTargetStar(*polaris);
  ASSERT_TRUE(Apply([] {}));
  EXPECT_TRUE(sky->HasTargetStar()) << "nothing changed the stars";
  ASSERT_TRUE(Apply([&] { o->BSCCat->GetCheckBox()->SetValue(false); }));
  EXPECT_FALSE(sky->HasTargetStar());
  EXPECT_FALSE(sky->HasTargetStarPair());
}

// ---- The event table's Go to ----

TEST_F(DialogsOnViews, GoingToAnEventAimsTheShownViewWhereItLookedAndSelectsItsSatellite) {
  ASSERT_GT(g_satDatabase->GetSatCount(), 3);
  CEventDlg* events = g_mainFrame->GetEventDialog();
  const double t = g_mainFrame->GetTime() + 0.01;
  const struct {
    CSatelliteCoinPanel* view;
    int satellite;
  } cases[] = {{sky, 3}, {chart, 2}};
  for (const auto& c : cases) {
    Show(c.view);
    c.view->LookAt(0, 0, true);
    events->ClearEvents();
    g_mainFrame->AddEventToTable(t, c.satellite, 17.78, 311.23);
    events->RefillList();
    events->SelectRow(0);
    kvtest::Press(events, ID_EVENT_GOTO);
    EXPECT_NEAR(c.view->GetCenterAltitude(), 17.78, 0.1);
    EXPECT_NEAR(c.view->GetCenterAzimuth(), 311.23, 0.1);
    double alt, az;
    c.view->ScreenToHorizontal(c.view->GetViewerWidth() / 2, c.view->GetViewerHeight() / 2, alt, az);
    EXPECT_NEAR(alt, 17.78, 0.1) << "the picture's centre";
    EXPECT_NEAR(az, 311.23, 0.1);
    EXPECT_EQ(c.view->GetSelectedSatellite(), c.satellite);
    EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), c.satellite);
    EXPECT_EQ(g_mainFrame->GetTime(), t);
  }

  // An event typed in by hand names no satellite: the selection goes with the satellite's status text.
  g_mainFrame->SetStatusText("ISS", 1);
  events->ClearEvents();
  g_mainFrame->AddEventToTable(t, -1, 40, 90);
  events->RefillList();
  events->GoToEvent(0);
  EXPECT_EQ(chart->GetSelectedSatellite(), -1);
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(1), "");
  EXPECT_NEAR(chart->GetCenterAzimuth(), 90, 0.1);
}

// ---- Tracks, with recording views ----

struct ApplyTracks : ::testing::Test {
  apptest::RecordingViewsOnly viewsOnly;
  WorkDir dir;
  RecordingView* sky = nullptr;
  RecordingView* chart = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    sky = new RecordingView(g_mainFrame->GetNotebook());
    chart = new RecordingView(g_mainFrame->GetNotebook());
    g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
    g_mainFrame->AddViewPage(chart, chart, ShownPage::Chart, "Chart", 2, false);
  }
  void TearDown() override { dir.Close(); }
  static int Count(const RecordingView* view, const std::string& call) {
    return static_cast<int>(std::count(view->calls.begin(), view->calls.end(), call));
  }
};

TEST_F(ApplyTracks, NewTimeTicksAndANewTrackTypeEachRecomputeEveryViewsTrackWhileTheTrackIsOn) {
  COptions* o = g_options;
  COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
  const struct {
    bool track, ticks, type;
    int expected;
  } cases[] = {
      {true, true, false, 1}, {true, false, true, 1}, {true, true, true, 2},
      {false, true, true, 0}, {true, false, false, 0},
  };
  for (const auto& c : cases) {
    g_mainFrame->SetTrackMode(c.track);
    dialog->FillControls();
    if (c.ticks) o->SkyTimeTick->GetCheckBox()->SetValue(!o->SkyTimeTick->IsActive());
    if (c.type) {
      wxRadioBox* box = o->ChartTrackType->GetControl();
      box->SetSelection(1 - box->GetSelection());
    }
    sky->calls.clear();
    chart->calls.clear();
    ASSERT_TRUE(dialog->Apply());
    for (const RecordingView* view : {sky, chart})
      EXPECT_EQ(Count(view, "CalcTrack next"), c.expected)
          << (c.track ? "track" : "no track") << (c.ticks ? " ticks" : "") << (c.type ? " type" : "");
    // Every Apply ends in the shown view building its satellites anew and drawing once.
    ASSERT_GE(sky->calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sky->calls.end() - 3, sky->calls.end()),
              (std::vector<std::string>{"ResetSatellites", "ResetCaches", "TimeChanged"}));
  }
}

}  // namespace
