// What the main window asks of its views when a page is turned to, at start-up, at close, and when
// the lock, guiding and label states change, with recording view pages standing in for the views.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/TimeSliderDlg.h"
#include "core/JulianDate.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"

using apptest::RecordingView;
using apptest::WorkDir;

namespace {

using Calls = std::vector<std::string>;

Calls Join(Calls first, const Calls& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A main window alone with a sky, a chart and a map page after the calculations page; the fresh
// installation's pending real-time start is used up, so every test begins with the clock stopped on
// the calculations page.
struct ViewPages : ::testing::Test {
  apptest::RecordingViewsOnly viewsOnly;
  apptest::BoxesAnswered boxes;
  KestravonFrame* frame = nullptr;
  RecordingView* sky = nullptr;
  RecordingView* chart = nullptr;
  RecordingView* map = nullptr;
  void SetUp() override { Build(true); }
  void Build(bool useUpPendingStart) {
    frame = new KestravonFrame("", wxDefaultPosition, wxSize(800, 600));
    sky = AddView(ShownPage::Sky);
    chart = AddView(ShownPage::Chart);
    map = AddView(ShownPage::Map);
    frame->Show();
    if (useUpPendingStart) {
      ShowPage(1);
      frame->StopTimeRun();
      ShowPage(0);
    }
    ClearCalls();
  }
  void TearDown() override {
    if (g_mainFrame) delete g_mainFrame;
  }
  RecordingView* AddView(ShownPage kind) {
    auto* view = new RecordingView(frame->GetNotebook());
    frame->AddViewPage(view, view, kind, "view", static_cast<int>(kind), false);
    return view;
  }
  void ShowPage(int index) { frame->GetNotebook()->SetSelection(index); }
  void ClearCalls() {
    for (RecordingView* view : {sky, chart, map}) view->calls.clear();
  }
  bool Checked(int id) const { return frame->GetMenuBar()->IsChecked(id); }
};

TEST_F(ViewPages, TurningToAViewBringsItsSelectionAndTrackUpToDateBeforeItIsDrawn) {
  const Calls told = {"RealTime off", "Simulation off"};
  const Calls drawn = {"ResetSatellites", "ResetCaches", "TimeChanged"};
  const struct {
    bool trackMode, trackShown;
    int frameSelected, viewSelected;
    Calls expected;
  } cases[] = {
      {false, false, 4, 4, Join(told, drawn)},
      {false, true, 4, 4, Join(Join(told, drawn), {"ClearTrack"})},
      {false, true, 4, 2, Join(Join(Join(told, {"SelectSatellite 4"}), drawn), {"ClearTrack"})},
      {false, false, -1, 2, Join(Join(told, {"SelectSatellite -1"}), drawn)},
      {true, false, 4, 4, Join(Join(told, drawn), {"CalcTrack next"})},
      {true, true, 4, 4, Join(told, drawn)},  // the view's track is already the selected one's
      {true, true, 4, 2, Join(Join(told, {"SelectSatellite 4"}), drawn)},
      {true, false, 4, 2, Join(Join(Join(told, {"SelectSatellite 4"}), drawn), {"CalcTrack next"})},
      {true, false, -1, -1, Join(Join(told, drawn), {"CalcTrack next"})},
  };
  for (const auto& c : cases) {
    const std::string what = std::string("track mode ") + (c.trackMode ? "on" : "off") + ", shown " +
                             (c.trackShown ? "yes" : "no") + ", frame " + std::to_string(c.frameSelected) +
                             ", view " + std::to_string(c.viewSelected);
    ShowPage(0);
    frame->SetSelectedSatellite(c.frameSelected);
    frame->SetTrackMode(c.trackMode);  // no view is shown: only the mode and its check
    sky->trackShown = c.trackShown;
    sky->selected = c.viewSelected;
    frame->SetTime(2461500.5);
    ClearCalls();
    ShowPage(1);
    EXPECT_EQ(sky->calls, c.expected) << what;
    EXPECT_EQ(sky->selected, c.frameSelected) << what;
    ASSERT_FALSE(sky->told.empty());
    EXPECT_DOUBLE_EQ(sky->told.back(), 2461500.5) << what;
    EXPECT_TRUE(chart->calls.empty() && map->calls.empty()) << what;  // hidden views are left alone
  }
}

TEST_F(ViewPages, TheMapRefreshesItsListsGuidingEndsAndTheChecksFollowTheShownView) {
  sky->eqGrid = true;
  sky->constellations = true;
  sky->umbra = true;
  map->horGrid = true;
  map->milkyWay = true;
  map->penumbra = true;
  const int checks[] = {ID_EQ_GRID, ID_HOR_GRID, ID_CONSTELLATIONS, ID_MILKYWAY, ID_UMBRA, ID_PENUMBRA};
  auto shownChecks = [&] {
    std::vector<bool> states;
    for (int id : checks) states.push_back(Checked(id));
    return states;
  };

  ShowPage(1);
  frame->SetGuidingMode(true);
  ASSERT_TRUE(Checked(ID_GUIDING));
  frame->SetStatusText("ISS 400 km", 1);
  ShowPage(3);
  EXPECT_EQ(map->calls, (Calls{"RealTime off", "Simulation off", "ResetSatellites", "ResetCaches", "TimeChanged",
                               "SatelliteLists"}));
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "");
  EXPECT_FALSE(frame->IsGuidingMode());
  EXPECT_FALSE(Checked(ID_GUIDING));
  EXPECT_EQ(shownChecks(), (std::vector<bool>{false, true, false, true, false, true}));

  // The sky leaves the status text alone and has no lists.
  frame->SetStatusText("ISS 400 km", 1);
  ShowPage(1);
  EXPECT_EQ(sky->calls.back(), "TimeChanged");
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "ISS 400 km");
  EXPECT_EQ(shownChecks(), (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(ViewPages, LockAndGuidingShowTheirChecksAndGuidingTakesTheShownViewsCentre) {
  frame->SetLockSatellite(true);
  EXPECT_TRUE(frame->IsSatelliteLocked());
  EXPECT_TRUE(Checked(ID_LOCK_SAT));
  frame->SetLockSatellite(false);
  EXPECT_FALSE(frame->IsSatelliteLocked());
  EXPECT_FALSE(Checked(ID_LOCK_SAT));

  frame->SetGuidingMode(true);  // calculations page: no view to ask
  EXPECT_TRUE(frame->IsGuidingMode());
  EXPECT_TRUE(Checked(ID_GUIDING));
  ShowPage(2);
  ClearCalls();
  frame->SetGuidingMode(true);
  frame->SetGuidingMode(false);
  EXPECT_EQ(chart->calls, (Calls{"UpdateCenterRaDec"}));
  EXPECT_TRUE(sky->calls.empty() && map->calls.empty());
  EXPECT_FALSE(Checked(ID_GUIDING));
}

TEST_F(ViewPages, AtStartEveryViewReappliesItsDaylightAndRestoresItsViewBeforeTheShownOneIsDrawn) {
  delete g_mainFrame;
  Build(false);
  sky->daylight = true;
  // Shown without a page-change event, so that the pending real-time start is still to come.
  frame->GetNotebook()->ChangeSelection(2);
  ASSERT_TRUE(frame->IsStartRealTimePending());
  ClearCalls();
  frame->ApplyStartState();
  const Calls restored = {"ResetView", "LoadViewSettings"};
  EXPECT_EQ(sky->calls, Join({"SetDaylight on"}, restored));
  EXPECT_EQ(map->calls, Join({"SetDaylight off"}, restored));
  EXPECT_EQ(chart->calls, Join(Join({"SetDaylight off"}, restored),
                               {"ResetCaches", "TimeChanged", "RealTime on", "ResetCaches"}));
  EXPECT_TRUE(frame->IsRealTimeMode());
  EXPECT_FALSE(frame->IsStartRealTimePending());
}

TEST_F(ViewPages, ShowingASatelliteInAViewTurnsToItsPageAndCentresItThere) {
  frame->SetTime(2461700.75);
  frame->ShowSatelliteInChart(12);
  EXPECT_EQ(frame->GetNotebook()->GetSelection(), 2);
  EXPECT_EQ(chart->calls.back(), "Center 12 refresh");
  EXPECT_DOUBLE_EQ(chart->centredAt, 2461700.75);
  frame->ShowSatelliteInSky(3);
  EXPECT_EQ(frame->GetNotebook()->GetSelection(), 1);
  EXPECT_EQ(sky->calls.back(), "Center 3 refresh");

  // Every view computes its track again, only in track mode.
  ClearCalls();
  frame->RecalcTracks();
  EXPECT_TRUE(sky->calls.empty() && chart->calls.empty() && map->calls.empty());
  frame->SetTrackMode(true);
  ClearCalls();
  frame->RecalcTracks();
  for (RecordingView* view : {sky, chart, map}) EXPECT_EQ(view->calls, (Calls{"CalcTrack next"}));
}

// ---- With the program's settings ----

TEST(TimeSliderView, OpeningItRedrawsTheShownViewWithFreshSatellites) {
  WorkDir dir;  // the slider reads its interval from the settings
  ASSERT_TRUE(dir.Start());
  auto* view = new RecordingView(g_mainFrame->GetNotebook());
  g_mainFrame->AddViewPage(view, view, ShownPage::Chart, "Chart", 2, true);
  g_mainFrame->SetTime(2461600.25);
  view->calls.clear();
  g_mainFrame->ShowTimeSlider();
  ASSERT_NE(g_mainFrame->GetTimeSlider(), nullptr);
  EXPECT_EQ(view->calls, (Calls{"ResetSatellites", "TimeChanged"}));
  EXPECT_DOUBLE_EQ(view->told.back(), 2461600.25);
  dir.Close();
}

TEST(ViewLabels, SwitchedOffEveryViewDropsThemAndAViewTurnedToLaterToo) {
  apptest::RecordingViewsOnly viewsOnly;
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  auto* sky = new RecordingView(g_mainFrame->GetNotebook());
  auto* map = new RecordingView(g_mainFrame->GetNotebook());
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  g_mainFrame->AddViewPage(map, map, ShownPage::Map, "Map", 3, false);
  g_options->DrawSatNames->SetValue(true);
  sky->calls.clear();

  g_mainFrame->SetSatelliteLabels(false);
  EXPECT_FALSE(g_options->DrawSatNames->value);
  EXPECT_FALSE(g_mainFrame->GetMenuBar()->IsChecked(ID_SAT_LABELS));
  EXPECT_EQ(sky->calls, (Calls{"ClearSatelliteLabels", "UpdateSatelliteMarkers"}));
  EXPECT_EQ(map->calls, (Calls{"ClearSatelliteLabels"}));

  // A view that has built labels since drops them when it is turned to while the setting is off...
  map->labels = true;
  map->calls.clear();
  g_mainFrame->GetNotebook()->SetSelection(2);
  ASSERT_GE(map->calls.size(), 3u);
  EXPECT_EQ(map->calls[2], "ClearSatelliteLabels");

  // ...and keeps them when it is on.
  g_mainFrame->SetSatelliteLabels(true);
  EXPECT_TRUE(g_mainFrame->GetMenuBar()->IsChecked(ID_SAT_LABELS));
  EXPECT_EQ(map->calls.back(), "UpdateSatelliteMarkers");
  sky->labels = true;
  sky->calls.clear();
  g_mainFrame->GetNotebook()->SetSelection(1);
  for (const std::string& call : sky->calls) EXPECT_NE(call, "ClearSatelliteLabels");
  dir.Close();
}

// A view that outlives its page in what it writes down: the log is the test's.
class ClosingView : public RecordingView {
 public:
  ClosingView(wxWindow* parent, std::string name, Calls& log) : RecordingView(parent), name(std::move(name)), log(log) {}
  ~ClosingView() override { log.push_back(name + " destroyed"); }
  void SaveViewSettings() override { log.push_back(name + " saved"); }
  std::string name;
  Calls& log;
};

TEST(ViewClose, EveryViewSavesItsDirectionBeforeThePagesGoOnlyWhenTheSettingAsksForIt) {
  for (bool fovPosition : {true, false}) {
    Calls log;
    WorkDir dir;
    ASSERT_TRUE(dir.Start());
    auto* sky = new ClosingView(g_mainFrame->GetNotebook(), "sky", log);
    auto* map = new ClosingView(g_mainFrame->GetNotebook(), "map", log);
    g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, false);
    g_mainFrame->AddViewPage(map, map, ShownPage::Map, "Map", 3, true);
    g_options->FovPosition->SetValue(fovPosition);
    dir.Close();
    // Saved in the views' order while every view still exists; then the pages go (in the toolkit's order).
    const Calls saved = fovPosition ? Calls{"sky saved", "map saved"} : Calls{};
    ASSERT_EQ(log.size(), saved.size() + 2) << fovPosition;
    EXPECT_EQ(Calls(log.begin(), log.begin() + saved.size()), saved);
    for (size_t i = saved.size(); i < log.size(); ++i) EXPECT_NE(log[i].find("destroyed"), std::string::npos);
  }
}

}  // namespace
