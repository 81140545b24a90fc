// Showing a found event: the clock, the observer, the selected satellite and what every view is asked
// to do, with recording view pages standing in for the sky, chart and map.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../predictions/gui/CalcPageTestSupport.h"
#include "../../predictions/gui/HeldSearch.h"
#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "LayoutCheck.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Star.h"
#include "predictions/GUIList.h"
#include "predictions/SearchEvent.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"

using apptest::RecordingView;
using apptest::WorkDir;

namespace {

BSCSTAR MakeStar(int hr) {
  BSCSTAR star;
  star.hr = static_cast<std::int16_t>(hr);
  return star;
}

const CObserver kVictoria(48.4284, -123.3656, 23.0, -8.0, "Victoria");
constexpr double kEventJd = 2461200.25, kRise = 2461200.2, kSet = 2461200.3;

std::unique_ptr<CSearchEvent> MakePass(int satellite, const CObserver* observer = &kVictoria) {
  return std::make_unique<CSearchEvent>(satellite, "ISS", 2.0f, -1.5f, true, 0.5, kEventJd, kRise, kSet, observer);
}

// The program started in its working directory, with a sky, a chart and a map page after the
// calculations page.
struct GoToEvent : ::testing::Test {
  apptest::RecordingViewsOnly viewsOnly;
  WorkDir dir;
  RecordingView* sky = nullptr;
  RecordingView* chart = nullptr;
  RecordingView* map = nullptr;
  void SetUp() override { ASSERT_TRUE(dir.Start()); }
  void AddViews() {
    sky = new RecordingView(g_mainFrame->GetNotebook());
    chart = new RecordingView(g_mainFrame->GetNotebook());
    map = new RecordingView(g_mainFrame->GetNotebook());
    g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, false);
    g_mainFrame->AddViewPage(chart, chart, ShownPage::Chart, "Chart", 2, false);
    g_mainFrame->AddViewPage(map, map, ShownPage::Map, "Map", 3, false);
  }
  int ShownPageIndex() const { return g_mainFrame->GetNotebook()->GetSelection(); }
};

TEST_F(GoToEvent, AnActivatedResultLineStopsTheClockAtItsEventAndShowsItInEveryView) {
  AddViews();
  g_options->ResultPage->SetSelection(2);
  g_options->Timezone->SetFlag(true);
  const wxString siteName = g_options->GetObserverName();
  g_mainFrame->GetNotebook()->SetSelection(1);
  g_mainFrame->SetSimulationRun(true);
  ASSERT_TRUE(g_mainFrame->IsTimeRunning());
  g_mainFrame->SetSelectedSatellite(3);
  g_mainFrame->SetTrackMode(true);
  sky->calls.clear();

  // The calculations page hands the line's event to the window when the line is activated.
  std::shared_ptr<const CSearchEvent> found = MakePass(7);
  CCalcPage* page = g_mainFrame->GetCalcPage();
  page->AddLine("a pass", *wxBLACK, found);
  CGUIList* list = page->GetList();
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activate.m_itemIndex = list->GetRowCount() - 1;
  activate.SetEventObject(list);
  list->ProcessWindowEvent(activate);

  const CSearchEvent* shown = g_mainFrame->GetShownEvent();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, found.get());  // a copy of its own
  EXPECT_FALSE(g_mainFrame->IsTimeRunning());
  EXPECT_FALSE(g_mainFrame->GetMenuBar()->IsChecked(ID_SIMULATION));
  EXPECT_DOUBLE_EQ(g_mainFrame->GetTime(), kEventJd);

  // The observer is the event's; the site's name stays.
  EXPECT_DOUBLE_EQ(g_options->Latitude->value, 48.4284);
  EXPECT_DOUBLE_EQ(g_options->Longitude->value, -123.3656);
  EXPECT_DOUBLE_EQ(g_options->Height->GetValue(), 23.0);
  EXPECT_DOUBLE_EQ(g_options->Timezone->value, -8.0);
  EXPECT_FALSE(g_options->Timezone->flag);
  EXPECT_EQ(g_options->GetObserverName(), siteName);
  EXPECT_DOUBLE_EQ(g_astroEngine->GetSettings().latitudeDeg, 48.4284);
  EXPECT_DOUBLE_EQ(g_astroEngine->GetSettings().longitudeDeg, -123.3656);

  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), 7);
  EXPECT_TRUE(g_mainFrame->IsTrackModeOn());
  EXPECT_TRUE(g_mainFrame->GetMenuBar()->IsChecked(ID_TRACK));
  // The old track is not dropped through the shown view (no satellite is selected at that moment);
  // the sky centres on the satellite, the others go back to their initial view; the shown view then
  // computes the next track as track mode comes on.
  EXPECT_EQ(sky->calls, (std::vector<std::string>{"ClearTrack", "ClearTarget", "Center 7", "SelectSatellite 7",
                                                  "CalcTrack event", "CalcTrack next"}));
  EXPECT_DOUBLE_EQ(sky->centredAt, kEventJd);
  const std::vector<std::string> eachView = {"ClearTrack", "ClearTarget", "ResetView refresh", "SelectSatellite 7",
                                          "CalcTrack event"};
  EXPECT_EQ(map->calls, eachView);
  // The chart is then turned to: it already holds the selection and the event's track, so it is only
  // told the stopped clock and drawn afresh at the event's time.
  std::vector<std::string> chartCalls = eachView;
  for (const char* call : {"RealTime off", "Simulation off", "ResetSatellites", "ResetCaches", "TimeChanged"})
    chartCalls.push_back(call);
  EXPECT_EQ(chart->calls, chartCalls);
  ASSERT_FALSE(chart->told.empty());
  EXPECT_DOUBLE_EQ(chart->told.back(), kEventJd);
  for (RecordingView* view : {sky, chart, map}) {
    EXPECT_EQ(view->trackEvent, shown);  // the pass of the kept copy
    EXPECT_DOUBLE_EQ(view->dragDistance, 10.0);
  }
  EXPECT_EQ(ShownPageIndex(), 2);
}

TEST_F(GoToEvent, TheResultPageSettingChoosesAViewAndLeavesThePageOtherwise) {
  AddViews();
  const struct {
    int setting, shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
  for (const auto& c : cases) {
    g_mainFrame->GetNotebook()->SetSelection(0);
    g_options->ResultPage->SetSelection(c.setting);
    g_mainFrame->GoToEvent(*MakePass(1));
    EXPECT_EQ(ShownPageIndex(), c.shown) << "ResultPage " << c.setting;
  }
}

TEST_F(GoToEvent, TheComputersTimeZoneIsGivenUpOnlyForANamedSite) {
  AddViews();
  const CObserver unnamed(-33.86, 151.21, 40.0, 10.0, "");
  const struct {
    const CObserver* site;
    double latitude, zone;
    bool zoneFlag;
  } cases[] = {
      {&kVictoria, 48.4284, -8.0, false},
      {&unnamed, -33.86, 10.0, true},
      {nullptr, 12.5, 1.0, true},  // an event without an observer copy leaves the observer alone
  };
  for (const auto& c : cases) {
    g_options->SetLatitude(12.5);
    g_options->Timezone->SetValue(1.0);
    g_options->Timezone->SetFlag(true);
    g_mainFrame->GoToEvent(*MakePass(1, c.site));
    EXPECT_DOUBLE_EQ(g_options->Latitude->value, c.latitude) << c.latitude;
    EXPECT_DOUBLE_EQ(g_options->Timezone->value, c.zone) << c.latitude;
    EXPECT_EQ(g_options->Timezone->flag, c.zoneFlag) << c.latitude;
  }
}

TEST_F(GoToEvent, TheOptionsDialogThenShowsTheEventsSiteWholeAndItsApplyKeepsIt) {
  AddViews();
  // A site found by a search carries whatever digits its arithmetic left; the fields take it to a
  // millionth of a degree (under 0.1 m on the ground), and that is the site kept.
  const CObserver computed(-33.85678912345678, -151.21529876543211, 40.0, 10.0, "Pacific");
  const CObserver edge(0.0000004, -179.99999963, 0.0, 0.0, "Edge");
  const struct {
    const CObserver* site;
    const char *latitude, *longitude, *height;
  } cases[] = {
      {&kVictoria, "48.4284", "-123.3656", "23"},  // six digits would show -123.366: 30 m off at the next Apply
      {&computed, "-33.856789", "-151.215299", "40"},  // the widest text a site can have
      {&edge, "0", "-180", "0"},
  };
  COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
  for (const auto& c : cases) {
    g_options->SetLatitude(12.5);
    g_mainFrame->GoToEvent(*MakePass(1, c.site));
    dialog->FillControls();
    wxTextCtrl* lat = g_options->Latitude->GetTextCtrl();
    wxTextCtrl* lon = g_options->Longitude->GetTextCtrl();
    EXPECT_EQ(lat->GetValue(), c.latitude);
    EXPECT_EQ(lon->GetValue(), c.longitude);
    EXPECT_EQ(g_options->Height->GetTextCtrl()->GetValue(), c.height);
    EXPECT_TRUE(kvtest::ShowsItsTextWhole(lat)) << c.latitude << " in " << lat->GetSize().x << " px";
    EXPECT_TRUE(kvtest::ShowsItsTextWhole(lon)) << c.longitude << " in " << lon->GetSize().x << " px";
    // What is shown is what is kept, within 0.1 m of the event's site.
    const double keptLat = g_options->Latitude->value, keptLon = g_options->Longitude->value;
    EXPECT_EQ(CLatLonVar::SiteText(keptLat), c.latitude);
    EXPECT_EQ(CLatLonVar::SiteText(keptLon), c.longitude);
    EXPECT_LT(std::fabs(keptLat - c.site->latitude) * 111320.0, 0.1) << c.latitude;
    EXPECT_LT(std::fabs(keptLon - c.site->longitude) * 111320.0, 0.1) << c.longitude;
    EXPECT_EQ(g_astroEngine->GetSettings().latitudeDeg, keptLat);
    // An OK in the dialog does not move the site again.
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(g_options->Latitude->value, keptLat);
    EXPECT_EQ(g_options->Longitude->value, keptLon);
    EXPECT_EQ(g_options->Height->GetValue(), c.site->height);
    EXPECT_EQ(g_options->Timezone->value, c.site->timezone);
    // What the dialog showed is what the next start reads.
    std::ifstream in(dir / "Ini/observer.ini");
    std::stringstream file;
    file << in.rdbuf();
    for (const std::string& expected : {std::string("value=[") + c.latitude + "]", std::string("value=[") + c.longitude + "]"})
      EXPECT_NE(file.str().find(expected), std::string::npos) << expected << "\n" << file.str();
  }
}

TEST_F(GoToEvent, NothingChangesWithoutAViewOrWhileASearchRuns) {
  const double before = g_mainFrame->GetTime();
  const double latitude = g_options->Latitude->value;
  const bool pending = g_mainFrame->IsStartRealTimePending();
  auto unchanged = [&](const char* when) {
    EXPECT_EQ(g_mainFrame->GetShownEvent(), nullptr) << when;
    EXPECT_DOUBLE_EQ(g_mainFrame->GetTime(), before) << when;
    EXPECT_DOUBLE_EQ(g_options->Latitude->value, latitude) << when;
    EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), -1) << when;
    EXPECT_FALSE(g_mainFrame->IsTrackModeOn()) << when;
    EXPECT_EQ(g_mainFrame->IsStartRealTimePending(), pending) << when;
  };
  g_mainFrame->GoToEvent(*MakePass(7));
  unchanged("no view");

  // A search reads the observer: showing an event meanwhile would move it under the search.
  AddViews();
  ASSERT_TRUE(g_satDatabase->BeginSearch());
  dir.boxes.clear();
  g_mainFrame->GoToEvent(*MakePass(7));
  unchanged("search running");
  for (RecordingView* view : {sky, chart, map}) EXPECT_TRUE(view->calls.empty());
  // A box says why nothing moved (the search's progress would cover words in the status bar).
  EXPECT_FALSE(g_options->Translate("msgbox_views_wait").empty());
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, g_options->Translate("msgbox_views_wait"));
  g_satDatabase->EndSearch();

  g_mainFrame->GoToEvent(*MakePass(7));
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), 7);
  EXPECT_FALSE(g_mainFrame->IsStartRealTimePending());
}

// The lines of the calculations list from the last search's start line on.
std::vector<wxString> LastSearchLines(CGUIList* list) {
  const wxString start = g_options->Translate("list_start_passes").BeforeFirst('%');
  std::vector<wxString> lines;
  for (int i = 0; i < list->GetRowCount(); ++i) {
    const wxString text = list->GetLine(i)->text;
    if (!start.empty() && text.StartsWith(start)) lines.clear();
    lines.push_back(text);
  }
  return lines;
}

// A pass found from the program's own site changes nothing a search computes with: it is shown at
// once while the next search runs, as a double click on its line asks. One seen from another site
// would take the program there, which waits for the search and says so. The search meanwhile lists
// what it lists alone.
TEST_F(GoToEvent, APassOfTheProgramsSiteIsShownWhileASearchRunsAndOneOfAnotherSiteWaits) {
  AddViews();
  g_mainFrame->StopTimeRun();
  g_options->ResultPage->SetSelection(1);
  DateTimeFields start{};
  start.year = 2024;
  start.month = 4;
  start.day = 10;
  calctest::SetPassSearch(start, 12 * 60, 0, 90, 99, false);
  CCalcPage* page = g_mainFrame->GetCalcPage();
  CGUIList* list = page->GetList();
  kvtest::Press(page, ID_BEGIN_PASSES);
  ASSERT_TRUE(calctest::RunUntil([&] { return !page->IsBusy(); }, 300000));
  const std::vector<wxString> alone = LastSearchLines(list);
  int found = -1;
  for (int i = 0; i < list->GetRowCount() && found < 0; ++i)
    if (list->GetLine(i)->event) found = i;
  ASSERT_GE(found, 0);
  const CSearchEvent pass = *list->GetLine(found)->event;
  const double latitude = g_options->Latitude->value, longitude = g_options->Longitude->value;
  const double zone = g_options->Timezone->value;

  // The same search again, its threads held before their first satellite.
  heldsearch::HeldTeams held;
  kvtest::Press(page, ID_BEGIN_PASSES);
  ASSERT_TRUE(calctest::RunUntil([&] { return held.Reached(); }, 300000));
  dir.boxes.clear();
  for (RecordingView* view : {sky, chart, map}) view->calls.clear();

  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activate.m_itemIndex = found;
  activate.SetEventObject(list);
  list->ProcessWindowEvent(activate);
  EXPECT_TRUE(dir.boxes.empty()) << (dir.boxes.empty() ? wxString() : dir.boxes[0].text);
  const CSearchEvent* shown = g_mainFrame->GetShownEvent();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->satellite, pass.satellite);
  EXPECT_EQ(shown->rise, pass.rise);
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), pass.satellite);
  EXPECT_FALSE(g_mainFrame->IsTimeRunning());
  // A pass listed without an instant of its own is shown from the start of its listed interval.
  EXPECT_DOUBLE_EQ(g_mainFrame->GetTime(), pass.eventJd != -1 ? pass.eventJd : pass.shownFrom);
  const std::string selected = "SelectSatellite " + std::to_string(pass.satellite);
  for (RecordingView* view : {sky, chart, map}) {
    EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), selected), view->calls.end());
    EXPECT_EQ(view->trackEvent, shown);
  }
  EXPECT_EQ(ShownPageIndex(), 1);
  EXPECT_EQ(g_options->Latitude->value, latitude);
  EXPECT_EQ(g_options->Longitude->value, longitude);
  EXPECT_EQ(g_options->Timezone->value, zone);

  // Another site waits, and says what to do.
  for (RecordingView* view : {sky, chart, map}) view->calls.clear();
  g_mainFrame->GoToEvent(*MakePass(pass.satellite == 7 ? 8 : 7));
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, g_options->Translate("msgbox_views_wait"));
  EXPECT_EQ(g_mainFrame->GetShownEvent(), shown);
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), pass.satellite);
  for (RecordingView* view : {sky, chart, map}) EXPECT_TRUE(view->calls.empty());
  EXPECT_EQ(g_options->Latitude->value, latitude);
  EXPECT_EQ(g_options->Longitude->value, longitude);
  EXPECT_EQ(g_options->Timezone->value, zone);
  EXPECT_TRUE(page->IsBusy()) << "the search was still running";

  held.Release();
  ASSERT_TRUE(calctest::RunUntil([&] { return !page->IsBusy(); }, 300000));
  EXPECT_EQ(LastSearchLines(list), alone);
}

// A main window alone (no options object): the choices made from the event itself.
struct FrameAlone : ::testing::Test {
  apptest::RecordingViewsOnly viewsOnly;
  apptest::BoxesAnswered boxes;
  KestravonFrame* frame = nullptr;
  RecordingView* sky = nullptr;
  void SetUp() override {
    frame = new KestravonFrame("", wxDefaultPosition, wxSize(800, 600));
    sky = new RecordingView(frame->GetNotebook());
    frame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, false);
  }
  void TearDown() override {
    if (g_mainFrame) delete g_mainFrame;
  }
};

TEST_F(FrameAlone, TheViewsTargetFollowsWhatTheEventIsAbout) {
  const BSCSTAR first = MakeStar(1708), second = MakeStar(2061);
  const struct {
    const STAR* star;
    const STAR* secondStar;
    int body;
    std::string target;
  } cases[] = {
      {&first, nullptr, 0, "TargetStar 1708"},
      {&first, nullptr, 5, "TargetStar 1708"},  // a single star comes before a body
      {nullptr, nullptr, 5, "TargetBody 5"},
      {&first, &second, 0, "TargetStars 1708 2061"},
      {&first, &second, 4, "TargetBody 4"},  // a body comes before a pair
      {nullptr, nullptr, 0, "ClearTarget"},
  };
  for (const auto& c : cases) {
    auto event = MakePass(2);
    if (c.star) event->SetStar(c.star);
    if (c.secondStar) event->SetSecondStar(c.secondStar);
    event->body = c.body;
    sky->calls.clear();
    frame->GoToEvent(*event);
    ASSERT_GE(sky->calls.size(), 2u);
    EXPECT_EQ(sky->calls[1], c.target) << c.target;
  }
}

TEST_F(FrameAlone, APassWithoutAnEventTimeIsShownAtTheStartOfItsIntervalElseAtItsRise) {
  const struct {
    double eventJd, shownFrom, expected;
  } cases[] = {
      {kEventJd, 2461200.22, kEventJd},
      {-1, 2461200.22, 2461200.22},
      {-1, -1, kRise},
  };
  for (const auto& c : cases) {
    auto event = MakePass(2);
    event->eventJd = c.eventJd;
    if (c.shownFrom != -1) event->SetInterval(c.shownFrom, kSet);
    frame->GoToEvent(*event);
    EXPECT_DOUBLE_EQ(frame->GetTime(), c.expected) << c.eventJd << " " << c.shownFrom;
    EXPECT_DOUBLE_EQ(sky->centredAt, c.expected);
  }
}

}  // namespace
