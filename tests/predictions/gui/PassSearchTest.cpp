// Searches run from the calculations page on their worker thread.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/notebook.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "../../../tools/synthetic_tle/SyntheticCatalogue.h"
#include "CalcPageTestSupport.h"
#include "GuiTestSupport.h"
#include "HeldSearch.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "predictions/GUIList.h"
#include "predictions/SearchEvent.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "astro/AstroEngine.h"
#include "astro/AstroSettings.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "satellites/SatelliteSettings.h"
#include "settings/ObserverList.h"
#include "../../satellites/TleTestSupport.h"

namespace {
using namespace calctest;

// The database's own reports go nowhere here (the page shows its progress through the host).
class QuietUi : public SatDatabaseUi {};

// A working directory whose element directory holds one file, a database over it, the page.
class PassSearchPage {
 public:
  // Further files of the working directory (such as Data/flares.dat) are written before the database
  // reads them.
  PassSearchPage(const std::string& elementFile, const std::string& bytes,
                 const std::vector<std::pair<std::string, std::string>>& otherFiles = {}) {
    kvtest::WriteFile(dir / ("tle/" + elementFile), bytes);
    for (const auto& f : otherFiles) kvtest::WriteFile(dir / f.first, f.second);
    COptions& o = dir.MakeOptions();
    wxArrayString files;
    files.Add(elementFile);
    o.LoadTles->SetItems(files);
    o.SetLatitude(50.0);
    o.SetLongitude(14.0);
    o.SetHeight(300.0);
    o.Timezone->SetValue(0);
    o.Timezone->SetFlag(false);
    settings.reset(new COptionsSatelliteSettings(&o));
    settings->Install();
    SetSatDatabaseUi(&ui);
    g_satDatabase = new CSatDatabase;
    window.reset(new PageWindow(&host));
  }
  ~PassSearchPage() {
    // A search still running is stopped and waited for before its database goes.
    if (window && window->page) window->page->RequestStopSearch();
    if (window) RunUntil([&] { return !window->page->IsBusy(); }, 30000);
    window.reset();
    delete g_satDatabase;
    g_satDatabase = nullptr;
    SetSatDatabaseUi(nullptr);
    settings.reset();
  }
  // Start date (UT, the observer's zone here), duration in minutes, and the limits.
  void Settings(int year, int month, int day, int hour, double minutes, double satEl = 0, double sunEl = -6,
                double mag = 99, bool sunlit = false) {
    DateTimeFields f{};
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    SetPassSearch(f, minutes, satEl, sunEl, mag, sunlit);
  }
  CGUIPanel* page() { return window->page; }
  void ClickBegin() {
    wxCommandEvent click(wxEVT_BUTTON, ID_BEGIN_PASSES);
    page()->GetEventHandler()->ProcessEvent(click);
  }
  int StartLines() {
    int n = 0;
    for (int i = 0; i < page()->GetList()->GetLineCount(); ++i)
      n += page()->GetList()->Model().GetItemAt(i) &&
           static_cast<CGUIListLine*>(page()->GetList()->Model().GetItemAt(i))->text.StartsWith("Passes from ");
    return n;
  }
  std::vector<const CSearchEvent*> Events() {
    std::vector<const CSearchEvent*> events;
    CGUIList* list = page()->GetList();
    for (int i = 0; i < list->GetLineCount(); ++i) {
      auto* line = static_cast<CGUIListLine*>(list->Model().GetItemAt(i));
      if (line->event) events.push_back(line->event.get());
    }
    return events;
  }

  WorkDir dir;
  FakeHost host;
  QuietUi ui;
  std::unique_ptr<COptionsSatelliteSettings> settings;
  std::unique_ptr<PageWindow> window;
};

std::string Synthetic(int count) {
  kvtest::TempDir tmp;
  std::string path = tmp / "cat.txt";
  synthetic::WriteCatalogue(path, count);
  return kvtest::ReadFile(path);
}

TEST(PassSearch, StopReturnsThePageToIdleWithBeginRestoredAndNoSecondDriver) {
  PassSearchPage t("synthetic.txt", Synthetic(3000));
  t.Settings(2024, 4, 10, 0, 3 * 1440);
  CGUIPanel* page = t.page();
  COptions& o = *g_options;
  t.ClickBegin();
  // The page is taken at once: Stop on the button, top controls off, the header lines written.
  EXPECT_TRUE(page->IsBusy());
  EXPECT_EQ(page->GetBeginButton(SearchKind::Passes)->GetLabel(), o.Translate("string_stop"));
  EXPECT_FALSE(page->GetFindBox()->IsEnabled());
  EXPECT_EQ(t.StartLines(), 1);
  EXPECT_GE(page->GetList()->GetLineCount(), 4);
  ASSERT_TRUE(RunUntil([&] { return page->IsSearchRunning(); }, 60000));
  // Other pages' Begin buttons and this one stop the search; none starts a second driver.
  t.ClickBegin();
  t.ClickBegin();
  ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 30000));
  EXPECT_EQ(t.StartLines(), 1);
  EXPECT_EQ(page->GetBeginButton(SearchKind::Passes)->GetLabel(), o.Translate("PassesPanel_begin_btn"));
  EXPECT_TRUE(page->GetBeginButton(SearchKind::Passes)->IsEnabled());
  EXPECT_TRUE(page->GetFindBox()->IsEnabled());
  EXPECT_TRUE(page->FindWindow(ID_CALC_SAVE)->IsEnabled());
  EXPECT_FALSE(page->IsSearchRunning());
  ASSERT_FALSE(t.host.status.empty());
  EXPECT_TRUE(t.host.status.back().StartsWith("Passes found: ")) << t.host.status.back();
  // The list ends with the rule line and an empty line.
  CGUIList* list = page->GetList();
  EXPECT_EQ(list->GetLineText(list->GetLineCount() - 1), "");
  EXPECT_TRUE(list->GetLineText(list->GetLineCount() - 2).StartsWith("___"));
}

// Clicks while the driver holds the page but no search flag is set yet (or any more): a stop request,
// never a second driver.
TEST(PassSearch, BeginWhileThePageIsHeldStartsNoSecondDriver) {
  PassSearchPage t("synthetic.txt", Synthetic(300));
  t.Settings(2024, 4, 10, 18, 240);
  CGUIPanel* page = t.page();
  t.ClickBegin();
  ASSERT_TRUE(page->IsBusy());
  t.ClickBegin();  // before the worker has begun its search
  int clicksWhileBusy = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (page->IsBusy()) {
          t.ClickBegin();
          ++clicksWhileBusy;
        }
        return !page->IsBusy();
      },
      60000));
  EXPECT_EQ(t.StartLines(), 1);
  EXPECT_EQ(t.host.clockStops, 2 + clicksWhileBusy);
  EXPECT_EQ(page->GetBeginButton(SearchKind::Passes)->GetLabel(), g_options->Translate("PassesPanel_begin_btn"));
  // Idle again: the next click starts the next search.
  t.ClickBegin();
  EXPECT_TRUE(page->IsBusy());
  ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 60000));
  EXPECT_EQ(t.StartLines(), 2);
}

TEST(PassSearch, ARunToItsEndListsLinesWhileRunningAndSavesThemThroughATemporaryFile) {
  PassSearchPage t("synthetic.txt", Synthetic(400));
  t.Settings(2024, 4, 10, 18, 8 * 60);
  CGUIPanel* page = t.page();
  t.ClickBegin();
  // Lines appear while the search runs: the header lines at once, the results as they are listed.
  size_t seenWhileBusy = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (page->IsBusy()) seenWhileBusy = std::max<size_t>(seenWhileBusy, page->GetList()->GetLineCount());
        return !page->IsBusy();
      },
      60000));
  EXPECT_GE(seenWhileBusy, 4u);
  std::vector<const CSearchEvent*> events = t.Events();
  ASSERT_GT(events.size(), 20u);
  for (const CSearchEvent* e : events) {
    EXPECT_GE(e->shownFrom, e->rise - 1e-9);
    EXPECT_GE(e->maxElevation, 0.0f);
  }
  ASSERT_FALSE(t.host.status.empty());
  EXPECT_EQ(t.host.status.back(), wxString::Format("Passes found: %zu", events.size()));
  page->GetSearchNotebook()->SetSelection(2);  // the passes page
  kvtest::SaveScreenshot(t.window->frame, "calculations_page");

  kvtest::TempDir out;
  std::string path = out / "passes.txt";
  kvtest::WriteFile(path, "previous\n");
  page->GetFindBox()->SetValue("");
  wxString error;
  ASSERT_TRUE(page->GetList()->SaveToFile(path, &error)) << error;
  std::string expected;
  for (int i = 0; i < page->GetList()->GetLineCount(); ++i)
    expected += page->GetList()->GetLineText(i).ToStdString() + "\n";
  EXPECT_EQ(kvtest::ReadFile(path), expected);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(out.path())) files += 1, (void)e;
  EXPECT_EQ(files, 1);  // no temporary file left beside it
}

// The listing against an independent walk through the span: every 5 s the satellite's elevation,
// sunlight, the Sun's elevation and the magnitude.
TEST(PassSearch, TheVisiblePassesAreExactlyTheMomentsAWalkFindsVisible) {
  PassSearchPage t("iss.txt", kvtest::ReadFile(kvtest::DataPath("predictions/calcpage_iss.txt")));
  const double sunLimit = -6, satLimit = 10, magLimit = 4;
  t.Settings(2018, 1, 12, 0, 16 * 1440, satLimit, sunLimit, magLimit, true);
  CGUIPanel* page = t.page();
  t.ClickBegin();
  ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 60000));
  std::vector<const CSearchEvent*> events = t.Events();
  ASSERT_GE(events.size(), 5u);

  const double start = CalendarToJd(2018, 1, 12, 0, 0, 0, 0), end = start + 16.0;
  CSun sun;
  const double step = 5.0 / 86400.0;
  // Visible moments of the walk, each within a listed span, and each listed pass with a visible moment.
  std::vector<int> hits(events.size(), 0);
  std::vector<double> brightest(events.size(), 999), highest(events.size(), -90);
  int unlistedVisible = 0;
  // 5 s steps, 1 s inside a listed span so that its extremes are met closely.
  for (double jd = start; jd <= end;) {
    bool inSpan = false;
    for (const CSearchEvent* e : events) inSpan = inSpan || (jd >= e->shownFrom - step && jd <= e->shownTo + step);
    jd += inSpan ? step / 5 : step;
    SatCalcResult r;
    if (!g_satDatabase->CalcSatAt(0, jd, 3, &r) || r.elevation < 0) continue;
    double sunAlt, sunAz;
    sun.GetAzEl(jd, sunAlt, sunAz);
    bool sunlit = r.illumination == 0;
    double mag = g_satDatabase->GetSatMagnitude(0, r.range, r.sunAngle);
    int in = -1;
    for (size_t k = 0; k < events.size(); ++k)
      if (jd >= events[k]->shownFrom - step && jd <= events[k]->shownTo + step) in = static_cast<int>(k);
    // The engine counts the penumbra as sunlit; the check of unlisted moments takes full sunlight only.
    if (in >= 0 && r.illumination < 1) {
      brightest[in] = std::min(brightest[in], mag);
      highest[in] = std::max(highest[in], r.elevation);
    }
    if (in >= 0) ++hits[in];
    // A moment the pass listing should show: sunlit, Sun well below the limit, high and bright.
    if (sunlit && sunAlt < sunLimit - 1 && r.elevation > satLimit + 2 && mag < magLimit - 0.5 && in < 0)
      ++unlistedVisible;
  }
  EXPECT_EQ(unlistedVisible, 0);
  for (size_t k = 0; k < events.size(); ++k) {
    EXPECT_GT(hits[k], 0) << k;
    EXPECT_NEAR(events[k]->satMagnitude, brightest[k], 0.15) << k;
    EXPECT_NEAR(events[k]->maxElevation, highest[k], 0.3) << k;
    EXPECT_LE(events[k]->satMagnitude, magLimit);
    EXPECT_GE(events[k]->maxElevation, satLimit);
    EXPECT_NEAR(events[k]->duration, (events[k]->shownTo - events[k]->shownFrom) * 1440, 1e-6);
  }
}

}  // namespace

namespace {
// Runs the page's search of the given Begin button to its end; the page must come back idle with the
// Begin caption it had and one start line written.
void RunEventSearchToItsEnd(PassSearchPage& t, int beginId, const char* startText, const char* foundText,
                            const std::function<void()>& onEachTurn = nullptr) {
  CGUIPanel* page = t.page();
  wxButton* begin = static_cast<wxButton*>(page->FindWindow(beginId));
  ASSERT_NE(begin, nullptr);
  ASSERT_TRUE(begin->IsEnabled());
  const wxString caption = begin->GetLabel();
  wxCommandEvent click(wxEVT_BUTTON, beginId);
  page->GetEventHandler()->ProcessEvent(click);
  ASSERT_TRUE(page->IsBusy());
  ASSERT_TRUE(RunUntil(
      [&] {
        if (onEachTurn) onEachTurn();
        return !page->IsBusy();
      },
      120000));
  EXPECT_FALSE(page->IsSearchRunning());
  EXPECT_EQ(begin->GetLabel(), caption);
  EXPECT_TRUE(begin->IsEnabled());
  int starts = 0;
  for (int i = 0; i < page->GetList()->GetLineCount(); ++i) {
    auto* line = static_cast<CGUIListLine*>(page->GetList()->Model().GetItemAt(i));
    starts += line->text.StartsWith(startText);
  }
  EXPECT_EQ(starts, 1);
  ASSERT_FALSE(t.host.status.empty());
  EXPECT_TRUE(t.host.status.back().StartsWith(foundText)) << t.host.status.back();
  // Every line, the header too, can be scrolled to its end.
  CGUIList* list = page->GetList();
  for (int i = 0; i < list->GetLineCount(); ++i)
    EXPECT_LE(list->GetTextExtent(list->GetLineText(i)).x, list->GetColumnWidth(0)) << list->GetLineText(i);
}

DateTimeFields At(int year, int month, int day, int hour) {
  DateTimeFields f{};
  f.year = year;
  f.month = month;
  f.day = day;
  f.hour = hour;
  return f;
}

// Transits of every body within 5 degrees, from 2024-04-10 07:00 on, seen from the program's observer
// (observers 1) or from every listed site (2).
void SetTransitSearch(int minutes, int observers) {
  COptions& o = *g_options;
  o.TransitDate->SetDateTime(At(2024, 4, 10, 7));
  o.TransitDate->ToControl();
  o.TransitDuration->SetValue(minutes);
  o.TransitDuration->SetUnit(0);
  o.TransitDuration->ToControl();
  o.TransitObserver->SetValue(observers);
  o.TransitObserver->ToControl();
  o.TransitObjects->SetSelection(1);  // every body
  o.TransitObjects->ToControl();
  o.TransitDistance->SetValue(5);
  o.TransitDistance->ToControl();
  o.TransitDiskEl->SetValue(0);
  o.TransitDiskEl->ToControl();
  o.TransitSatMag->SetValue(99);
  o.TransitSatMag->ToControl();
  o.TransitIllum->SetValue(false);
  o.TransitIllum->ToControl();
  o.TransitUseFilter->SetValue(false);
  o.TransitUseFilter->ToControl();
  o.TransitSatSrc->SetValue(1);
  o.TransitSatSrc->ToControl();
  o.TransitAge->Set(0, 0, false);
  o.TransitAge->ToControl();
  o.TransitTimeWindow->Set("", "", false);
  o.TransitTimeWindow->ToControl();
}

// Flares of one day from 2006-06-25 00:00 on, by day too, however faint.
void SetFlareSearch() {
  COptions& o = *g_options;
  o.FlaresDate->SetDateTime(At(2006, 6, 25, 0));
  o.FlaresDate->ToControl();
  o.FlaresDuration->SetValue(1);
  o.FlaresDuration->SetUnit(2);  // one day
  o.FlaresDuration->ToControl();
  o.FlaresSatEl->SetValue(0);
  o.FlaresSatEl->ToControl();
  o.FlaresSunEl->SetValue(90);
  o.FlaresSunEl->ToControl();
  o.FlaresSatMag->SetValue(99);
  o.FlaresSatMag->ToControl();
  o.FlaresUseFilter->SetValue(false);
  o.FlaresUseFilter->ToControl();
  o.FlaresSatSrc->SetValue(1);
  o.FlaresSatSrc->ToControl();
  o.FlaresAge->Set(0, 0, false);
  o.FlaresAge->ToControl();
  o.FlareTimeWindow->Set("", "", false);
  o.FlareTimeWindow->ToControl();
}
}  // namespace

TEST(EventSearches, ATransitSearchOverAShortWindowRunsToItsEnd) {
  PassSearchPage t("synthetic.txt", Synthetic(60));
  COptions& o = *g_options;
  o.TransitDate->SetDateTime(At(2024, 4, 10, 10));
  o.TransitDate->ToControl();
  o.TransitDuration->SetValue(90);
  o.TransitDuration->SetUnit(0);
  o.TransitDuration->ToControl();
  o.TransitTimeWindow->Set("", "", false);
  o.TransitTimeWindow->ToControl();
  RunEventSearchToItsEnd(t, ID_BEGIN_TRANSITS, "Transits from ", "Transits found: ");
}

TEST(EventSearches, AFlareSearchOverSatellitesRunsToItsEnd) {
  PassSearchPage t("synthetic.txt", Synthetic(60));
  COptions& o = *g_options;
  o.FlaresDate->SetDateTime(At(2024, 4, 10, 18));
  o.FlaresDate->ToControl();
  o.FlaresDuration->SetValue(4 * 60);
  o.FlaresDuration->SetUnit(0);
  o.FlaresDuration->ToControl();
  o.FlareTimeWindow->Set("", "", false);
  o.FlareTimeWindow->ToControl();
  RunEventSearchToItsEnd(t, ID_BEGIN_FLARES, "Flares from ", "Flares found: ");
}

TEST(EventSearches, AStarSearchWithoutItsCatalogueShowsWhyAndStartsNothing) {
  PassSearchPage t("synthetic.txt", Synthetic(5));
  COptions& o = *g_options;
  o.BSCCat->available = false;
  o.SearchCatalog->SetSelection(1);
  o.SearchCatalog->ToControl();
  o.SearchStarsVec->SetValue("HR 7001");
  o.SearchStarsVec->SetFlag(true);
  o.SearchStarsVec->ToControl();
  const int lines = t.page()->GetList()->GetLineCount();
  wxCommandEvent click(wxEVT_BUTTON, ID_BEGIN_APPROACHES);
  t.page()->GetEventHandler()->ProcessEvent(click);
  ASSERT_EQ(t.host.boxes.size(), 1u);
  EXPECT_EQ(t.host.boxes[0].text, TranslateKey("msgbox_appr_nocats"));
  EXPECT_FALSE(t.page()->IsBusy());
  EXPECT_EQ(t.page()->GetList()->GetLineCount(), lines);
}

namespace {
// The events of the page's result lines.
std::vector<const CSearchEvent*> ListedEvents(CGUIPanel* page) {
  std::vector<const CSearchEvent*> events;
  for (int i = 0; i < page->GetList()->GetLineCount(); ++i) {
    auto* line = static_cast<CGUIListLine*>(page->GetList()->Model().GetItemAt(i));
    if (line->event) events.push_back(line->event.get());
  }
  return events;
}
}  // namespace

TEST(EventSearches, ATransitSearchOverEveryListedSiteSearchesEachInItsOwnHoursAndLeavesTheObserverAlone) {
  PassSearchPage t("synthetic.txt", Synthetic(800));
  COptions& o = *g_options;
  // Two listed sites half a world apart; the program's observer (50N 14E, UT) is neither.
  kvtest::WriteFile(t.dir / "Data/observer.dat",
                    "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
                    "[West] 45.000000 0.000000 0 0\n"
                    "[East] 40.000000 150.000000 0 10\n");
  ASSERT_TRUE(o.GetObserverList()->Load());
  ASSERT_EQ(o.GetObserverList()->Count(), 2);
  o.SetObserverName("Home");
  SetTransitSearch(6 * 60, 2);

  // The GUI thread sees the program's observer on every turn of the loop while the worker searches.
  int turns = 0, changed = 0;
  auto asItWas = [&] {
    return o.GetObserverName() == "Home" && o.Latitude->value == 50 && o.Longitude->value == 14 &&
           o.Height->value == 300 && o.Timezone->value == 0 && !o.Timezone->flag &&
           SatelliteSettings().Latitude() == 50 && SatelliteSettings().Longitude() == 14;
  };
  RunEventSearchToItsEnd(t, ID_BEGIN_TRANSITS, "Transits from ", "Transits found: ", [&] {
    ++turns;
    changed += !asItWas();
  });
  EXPECT_GT(turns, 0);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(asItWas());

  std::set<wxString> sites;
  for (const CSearchEvent* e : ListedEvents(t.page())) {
    const wxString name = e->GetObserverName();
    sites.insert(name);
    ASSERT_TRUE(name == "West" || name == "East") << name;
    // Each site's events lie in its own 07:00 to 13:00.
    const double zone = name == "West" ? 0 : 10;
    EXPECT_EQ(e->GetObserverTimeZone(), zone);
    const double from = DateTimeFieldsToJdZone(At(2024, 4, 10, 7), zone);
    EXPECT_GE(e->eventJd, from - 1e-9) << name;
    EXPECT_LE(e->eventJd, JdPlusSeconds(from, 6 * 3600.0) + 1e-9) << name;
  }
  EXPECT_EQ(sites.size(), 2u) << "each site has its transits";
}

namespace {
// The bright-star catalogue with its zone tables in the working directory, loaded into the engine.
class StarData {
 public:
  explicit StarData(const WorkDir& dir) {
    for (const char* f : {"StarCatalogs/zonesb.dat", "StarCatalogs/zoness.dat", "StarCatalogs/BSC/bsc.cat"})
      kvtest::WriteFile(dir / f, kvtest::ReadFile(kvtest::ShippedPath(f)));
    AstroSettings s;
    s.latitudeDeg = 50;
    s.longitudeDeg = 14;
    s.heightM = 300;
    s.bsc.enabled = true;
    s.sky2000.enabled = false;
    s.tycho2.enabled = false;
    engine.reset(new CAstroEngine(s));
  }
  std::unique_ptr<CAstroEngine> engine;
};

// A star approach search over the chosen stars: three hours of an April evening at 50N.
void SetApproachSearch(const std::set<wxString>& chosen) {
  COptions& o = *g_options;
  o.BSCCat->flag = true;
  o.BSCCat->available = true;
  o.SearchCatalog->SetSelection(1);
  o.SearchCatalog->ToControl();
  wxString list;
  for (const wxString& star : chosen) list += (list.empty() ? "" : ", ") + star;
  o.SearchStarsVec->SetValue(list);
  o.SearchStarsVec->SetFlag(true);
  o.SearchStarsVec->ToControl();
  o.SearchDate->SetDateTime(At(2024, 4, 10, 20));
  o.SearchDate->ToControl();
  o.SearchDuration->SetValue(3 * 60);
  o.SearchDuration->SetUnit(0);
  o.SearchDuration->ToControl();
  o.SearchDistance->SetValue(5);
  o.SearchDistance->ToControl();
  o.SearchSatEl->SetValue(0);
  o.SearchSatEl->ToControl();
  o.SearchStarMag->SetValue(6);
  o.SearchStarMag->ToControl();
  o.SearchSatMag->SetValue(99);
  o.SearchSatMag->ToControl();
  o.SearchIllum->SetValue(false);
  o.SearchIllum->ToControl();
  o.SearchUseFilter->SetValue(false);
  o.SearchUseFilter->ToControl();
  o.SearchSatSrc->SetValue(1);
  o.SearchSatSrc->ToControl();
  o.SearchAge->Set(0, 0, false);
  o.SearchAge->ToControl();
  o.SearchTimeWindow->Set("", "", false);
  o.SearchTimeWindow->ToControl();
}

// Stars of an April evening sky at 50N, and Polaris, which is always up.
const std::set<wxString> kEveningStars = {"HR 424",  "HR 1708", "HR 2943", "HR 2990", "HR 3982",
                                          "HR 4301", "HR 5191", "HR 5340", "HR 7001"};
}  // namespace

TEST(EventSearches, AStarApproachSearchOverASpecialStarListRunsToItsEndAndListsItsApproaches) {
  PassSearchPage t("synthetic.txt", Synthetic(200));
  StarData stars(t.dir);
  ASSERT_NE(g_astroEngine, nullptr);
  ASSERT_NE(g_astroEngine->GetBSC(), nullptr);
  ASSERT_TRUE(g_astroEngine->GetBSC()->IsLoaded());
  const std::set<wxString>& chosen = kEveningStars;
  SetApproachSearch(chosen);

  int linesWhileBusy = 0;
  RunEventSearchToItsEnd(t, ID_BEGIN_APPROACHES, "Star approaches from ", "Star approaches found: ", [&] {
    if (t.page()->IsBusy()) linesWhileBusy = t.page()->GetList()->GetLineCount();
  });
  EXPECT_TRUE(t.host.boxes.empty()) << t.host.boxes.front().text;
  EXPECT_GE(linesWhileBusy, 4);  // the start, rule and header lines at once
  const std::vector<const CSearchEvent*> events = ListedEvents(t.page());
  ASSERT_FALSE(events.empty());
  const double from = DateTimeFieldsToJdZone(At(2024, 4, 10, 20), 0);
  for (const CSearchEvent* e : events) {
    // Only the listed stars, each within the distance, inside the span.
    ASSERT_NE(e->GetStar(), nullptr);
    EXPECT_LE(e->distance, 5.0);
    EXPECT_GE(e->eventJd, from - 1e-9);
    EXPECT_LE(e->eventJd, JdPlusSeconds(from, 3 * 3600.0) + 1e-9);
  }
  EXPECT_EQ(t.host.status.back(), wxString::Format("Star approaches found: %d", static_cast<int>(events.size())));
}

namespace {
// A made-up constellation of 30 satellites in six near-polar planes, the mirror carriers of the
// flare test: NORAD 95001 upwards, element epoch 2006-06-25 12:00 UT.
std::string MirrorSatellites(std::string& flares) {
  std::string file;
  flares = "// Flare mirrors of the test's satellites\n";
  for (int plane = 0; plane < 6; ++plane) {
    for (int k = 0; k < 5; ++k) {
      kvtest::TleFields f;
      f.norad = 95001 + plane * 5 + k;
      f.incl = 86.4;
      f.node = 30.0 * plane;
      f.mo = 72.0 * k + 12.0 * plane;
      f.revPerDay = 14.34;
      f.ecc7 = 2000;
      std::string l1, l2;
      kvtest::MakeTle(f, l1, l2);
      file += "MIRRORSAT " + std::to_string(f.norad) + "\n" + l1 + "\n" + l2 + "\n";
      for (const char* mirror : {" right 40 240 10 1\n", " left 40 120 10 1\n", " front 40 0 10 1\n"})
        flares += std::to_string(f.norad) + mirror;
      flares += "\n";
    }
  }
  return file;
}
}  // namespace

TEST(EventSearches, AFlareSearchOverMirrorSatellitesRunsToItsEndAndListsItsFlares) {
  std::string flares;
  const std::string elements = MirrorSatellites(flares);
  PassSearchPage t("mirrors.txt", elements, {{"Data/flares.dat", flares}});
  ASSERT_TRUE(g_satDatabase->HasMirrors(0));
  SetFlareSearch();
  RunEventSearchToItsEnd(t, ID_BEGIN_FLARES, "Flares from ", "Flares found: ");
  const std::vector<const CSearchEvent*> events = ListedEvents(t.page());
  ASSERT_FALSE(events.empty());
  const double from = DateTimeFieldsToJdZone(At(2006, 6, 25, 0), 0);
  const std::set<wxString> mirrors = {"right", "left", "front"};
  for (const CSearchEvent* e : events) {
    // A flare of one of the satellite's own mirrors, within its largest angle, the satellite up.
    EXPECT_TRUE(mirrors.count(e->GetName())) << e->GetName();
    EXPECT_LE(e->flareAngle, 10.0 * kDegToRad + 1e-9);
    EXPECT_GT(e->elevation, 0);
    EXPECT_GE(e->eventJd, from - 1e-9);
    EXPECT_LE(e->eventJd, from + 1 + 1e-9);
  }
  EXPECT_EQ(t.host.status.back(), wxString::Format("Flares found: %d", static_cast<int>(events.size())));
}

namespace {

// Clicks the page's Begin button and waits until the page is given back; the events this search listed.
std::vector<const CSearchEvent*> RunSearch(PassSearchPage& t, int beginId, bool stopAtOnce,
                                           heldsearch::HeldTeams* held = nullptr) {
  CGUIPanel* page = t.page();
  const int before = page->GetList()->GetLineCount();
  wxCommandEvent click(wxEVT_BUTTON, beginId);
  page->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(page->IsBusy());
  if (stopAtOnce) page->GetEventHandler()->ProcessEvent(click);
  if (held) held->Release();
  EXPECT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 120000));
  std::vector<const CSearchEvent*> events;
  for (int i = before; i < page->GetList()->GetLineCount(); ++i) {
    auto* line = static_cast<CGUIListLine*>(page->GetList()->Model().GetItemAt(i));
    if (line->event) events.push_back(line->event.get());
  }
  return events;
}

// The found message of a search that was stopped: it may lack whole satellites, and says so.
std::string StoppedFound(const std::string& found) { return found + " (search stopped: the list may be incomplete)"; }

}  // namespace

// Begin and Stop clicked back to back: the stop holds however soon it comes (the search's threads are
// held until both clicks are in, so that the machine's load cannot let the search get ahead of the
// stop). The search ends with nothing searched and the page lists that: no result line, found 0, and
// the found message says the search was stopped. The same search left to run finds events and its
// found message is the plain count.
TEST(SearchStop, BeginAndStopBackToBackEndEverySearchAtOnceAndItsFoundLineSaysSo) {
  std::string flareFile;
  const std::string mirrorSats = MirrorSatellites(flareFile);
  struct Case {
    const char* what;
    int beginId;
    const char* foundText;
  };
  const Case cases[] = {{"passes", ID_BEGIN_PASSES, "Passes found: "},
                        {"transits", ID_BEGIN_TRANSITS, "Transits found: "},
                        {"flares", ID_BEGIN_FLARES, "Flares found: "},
                        {"star approaches", ID_BEGIN_APPROACHES, "Star approaches found: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool flares = c.beginId == ID_BEGIN_FLARES;
    PassSearchPage t(flares ? "mirrors.txt" : "synthetic.txt", flares ? mirrorSats : Synthetic(800),
                     {{"Data/flares.dat", flares ? flareFile : std::string("\n")}});
    if (c.beginId == ID_BEGIN_PASSES) t.Settings(2024, 4, 10, 0, 1440, 0, 90);
    if (c.beginId == ID_BEGIN_TRANSITS) SetTransitSearch(6 * 60, 1);
    if (flares) SetFlareSearch();
    std::unique_ptr<StarData> stars;
    if (c.beginId == ID_BEGIN_APPROACHES) {
      stars.reset(new StarData(t.dir));
      SetApproachSearch(kEveningStars);
    }
    CGUIPanel* page = t.page();
    {
      heldsearch::HeldTeams held;
      EXPECT_TRUE(RunSearch(t, c.beginId, true, &held).empty());
    }
    EXPECT_EQ(t.host.status.back().ToStdString(), StoppedFound(std::string(c.foundText) + "0"));
    CGUIList* list = page->GetList();
    EXPECT_EQ(list->GetLineText(list->GetLineCount() - 1), "");
    EXPECT_TRUE(list->GetLineText(list->GetLineCount() - 2).StartsWith("___"));
    EXPECT_TRUE(page->FindWindow(c.beginId)->IsEnabled());
    // Left to run, the same search lists what it finds.
    const std::vector<const CSearchEvent*> whole = RunSearch(t, c.beginId, false);
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(t.host.status.back().ToStdString(), c.foundText + std::to_string(whole.size()));
  }
}

// A stop while the passes are being listed: the Begin button still reads Stop and answers; no further
// pass is looked at, and the passes looked at before the stop are listed with their count.
TEST(SearchStop, AStopDuringTheListingEndsItAndListsThePassesLookedAtBefore) {
  PassSearchPage t("synthetic.txt", Synthetic(600));
  t.Settings(2024, 4, 10, 0, 1440, 0, 90);  // no darkness needed: every pass reaches its details
  CGUIPanel* page = t.page();
  wxButton* begin = page->GetBeginButton(SearchKind::Passes);
  std::vector<const CSearchEvent*> stopped;
  int asked = 0, team = 0;
  {
    heldsearch::HeldListing listing;
    team = WorkThreadCount();
    t.ClickBegin();
    ASSERT_TRUE(RunUntil([&] { return listing.asked.load() > 0 && !t.host.status.empty(); }, 120000));
    EXPECT_TRUE(begin->IsEnabled());
    EXPECT_EQ(begin->GetLabel(), g_options->Translate("string_stop"));
    EXPECT_EQ(t.host.status.back(), g_options->Translate("list_panel_prepare_string"));
    t.ClickBegin();
    ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 60000));
    asked = listing.asked.load();
    stopped = t.Events();
  }
  // Each thread of the listing's team had at most its one pass in hand.
  EXPECT_LE(asked, team);
  EXPECT_LE(static_cast<int>(stopped.size()), asked);
  EXPECT_EQ(t.host.status.back().ToStdString(), StoppedFound("Passes found: " + std::to_string(stopped.size())));
  EXPECT_EQ(begin->GetLabel(), g_options->Translate("PassesPanel_begin_btn"));
  // The whole listing has far more.
  const std::vector<const CSearchEvent*> whole = RunSearch(t, ID_BEGIN_PASSES, false);
  EXPECT_GT(whole.size(), stopped.size() + 50);
}

// A stop while the passes are being found ends the finding there; the passes found before it are
// detailed and listed (the results phase shows its progress), and the found count is the number of
// lines. The whole search finds far more.
TEST(SearchStop, AStopWhileFindingListsThePassesFoundBeforeIt) {
  PassSearchPage t("synthetic.txt", Synthetic(300));
  t.Settings(2024, 4, 10, 0, 1440, 0, 90);
  CGUIPanel* page = t.page();
  std::vector<const CSearchEvent*> stopped;
  {
    heldsearch::HeldFinding finding;
    t.ClickBegin();
    ASSERT_TRUE(RunUntil([&] { return finding.reached.load(); }, 120000));
    t.ClickBegin();
    finding.Release();
    ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 120000));
    stopped = t.Events();
  }
  EXPECT_GT(stopped.size(), 0u);
  // Only the first satellite was searched.
  for (const CSearchEvent* e : stopped) EXPECT_EQ(e->satellite, stopped.front()->satellite);
  EXPECT_EQ(t.host.status.back().ToStdString(), StoppedFound("Passes found: " + std::to_string(stopped.size())));
  const wxString prepare = g_options->Translate("list_panel_prepare_string");
  EXPECT_TRUE(std::any_of(t.host.status.begin(), t.host.status.end(),
                          [&](const wxString& s) { return s.StartsWith(prepare + " ") && s.EndsWith("%"); }));
  const std::vector<const CSearchEvent*> whole = RunSearch(t, ID_BEGIN_PASSES, false);
  EXPECT_GT(whole.size(), 10 * stopped.size());
}

// A pass search computes for the site it began with: the program's site moved while it finds its
// passes (held after the first satellite) and while it goes on changes neither what it lists nor the
// site its passes carry. Its threads read the site taken at Begin, never the program's (the run under
// ThreadSanitizer checks that no read meets the moves).
TEST(PassSearch, ASearchComputesForTheSiteItBeganWithWhereverTheProgramsSiteMovesMeanwhile) {
  PassSearchPage t("synthetic.txt", Synthetic(300));
  t.Settings(2024, 4, 10, 0, 1440, 0, 90);
  CGUIPanel* page = t.page();
  auto described = [](const std::vector<const CSearchEvent*>& events) {
    std::vector<std::string> out;
    for (const CSearchEvent* e : events)
      out.push_back(wxString::Format("%d %.8f %.8f %.3f %.8f at %g %g %g", e->satellite, e->rise, e->set, e->maxElevation, e->culminationJd,
                                     e->GetObserverLatitude(), e->GetObserverLongitude(), e->GetObserverHeight())
                        .ToStdString());
    return out;
  };
  const std::vector<std::string> undisturbed = described(RunSearch(t, ID_BEGIN_PASSES, false));
  ASSERT_GT(undisturbed.size(), 100u);

  const int before = page->GetList()->GetLineCount();
  {
    heldsearch::HeldFinding finding;
    t.ClickBegin();
    ASSERT_TRUE(RunUntil([&] { return finding.reached.load(); }, 120000));
    g_options->MoveObserver(-33.9, 151.2, 40.0);
    finding.Release();
    g_options->MoveObserver(35.0, -100.0, 0.0);
    ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 120000));
  }
  std::vector<const CSearchEvent*> moved;
  for (int i = before; i < page->GetList()->GetLineCount(); ++i)
    if (auto* line = static_cast<CGUIListLine*>(page->GetList()->Model().GetItemAt(i)); line->event)
      moved.push_back(line->event.get());
  EXPECT_EQ(described(moved), undisturbed);
}

// A search over no time lists no satellite, even those up at that instant; over one minute it lists them.
TEST(PassSearch, ASpanOfNoLengthListsNothingAndFindsNone) {
  PassSearchPage t("synthetic.txt", Synthetic(800));
  t.Settings(2024, 4, 10, 0, 0, 0, 90);
  EXPECT_TRUE(RunSearch(t, ID_BEGIN_PASSES, false).empty());
  EXPECT_EQ(t.host.status.back().ToStdString(), "Passes found: 0");
  t.Settings(2024, 4, 10, 0, 1, 0, 90);
  EXPECT_FALSE(RunSearch(t, ID_BEGIN_PASSES, false).empty());
}

// A start date is taken only as a date that exists, within the searches' years. Every page refuses
// any other with one box that gives the rule, keeps what the user typed and starts nothing; a leap
// day that exists starts the search.
TEST(SearchStart, AStartDateThatDoesNotExistIsRefusedWithOneBoxAndALeapDayStartsTheSearch) {
  PassSearchPage t("synthetic.txt", Synthetic(20));
  COptions& o = *g_options;
  t.Settings(2024, 4, 10, 0, 60);
  SetFlareSearch();
  o.FlaresDuration->SetValue(60);
  o.FlaresDuration->SetUnit(0);
  o.FlaresDuration->ToControl();
  SetTransitSearch(60, 1);
  o.BSCCat->flag = true;
  o.BSCCat->available = true;
  for (CChoiceVar* catalogue : {o.SearchCatalog, o.CrossCatalog}) {
    catalogue->SetSelection(1);
    catalogue->ToControl();
  }
  struct Page {
    const char* what;
    int beginId;
    CDateVar* date;
    const char* startText;  // null: the page's search is not started here
  };
  const Page pages[] = {{"passes", ID_BEGIN_PASSES, o.PassDate, "Passes from "},
                        {"flares", ID_BEGIN_FLARES, o.FlaresDate, "Flares from "},
                        {"transits", ID_BEGIN_TRANSITS, o.TransitDate, "Transits from "},
                        {"approaches", ID_BEGIN_APPROACHES, o.SearchDate, nullptr},
                        {"crossings", ID_BEGIN_CROSS, o.CrossDate, nullptr}};
  struct Typed {
    const char* what;
    const char* fields[6];
  };
  const Typed refused[] = {{"30 February", {"2026", "02", "30", "12", "00", "00"}},
                           {"31 April", {"2026", "04", "31", "12", "00", "00"}},
                           {"29 February of a common year", {"2027", "02", "29", "12", "00", "00"}},
                           {"month 13", {"2026", "13", "01", "12", "00", "00"}},
                           {"month 0", {"2026", "00", "10", "12", "00", "00"}},
                           {"hour 24", {"2026", "03", "01", "24", "00", "00"}},
                           {"minute 60", {"2026", "03", "01", "12", "60", "00"}},
                           {"letters", {"2026", "ma", "01", "12", "00", "00"}},
                           {"an empty field", {"2026", "03", "", "12", "00", "00"}},
                           {"a year after the searches' years", {"2100", "01", "01", "00", "00", "00"}},
                           {"a year before them", {"1956", "12", "31", "23", "59", "59"}}};
  CGUIPanel* page = t.page();
  for (const Page& p : pages) {
    SCOPED_TRACE(p.what);
    wxButton* begin = static_cast<wxButton*>(page->FindWindow(p.beginId));
    const wxString caption = begin->GetLabel();
    for (const Typed& typed : refused) {
      SCOPED_TRACE(typed.what);
      t.host.boxes.clear();
      const DateTimeFields before = p.date->dateTime;
      for (int i = 0; i < 6; ++i) p.date->GetField(i)->ChangeValue(typed.fields[i]);
      const int lines = page->GetList()->GetLineCount();
      wxCommandEvent click(wxEVT_BUTTON, p.beginId);
      page->GetEventHandler()->ProcessEvent(click);
      ASSERT_EQ(t.host.boxes.size(), 1u);
      EXPECT_EQ(t.host.boxes[0].text, o.Translate("msgbox_start_date"));
      EXPECT_EQ(t.host.boxes[0].style, wxOK | wxICON_EXCLAMATION);
      EXPECT_FALSE(page->IsBusy());
      EXPECT_FALSE(page->IsSearchRunning());
      EXPECT_EQ(page->GetList()->GetLineCount(), lines);
      EXPECT_EQ(begin->GetLabel(), caption);
      EXPECT_TRUE(page->GetFindBox()->IsEnabled());
      // What the user typed stays for mending; the date the page holds stays the one it had.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(p.date->GetField(i)->GetValue(), typed.fields[i]);
      EXPECT_EQ(p.date->dateTime.month, before.month);
      EXPECT_EQ(p.date->dateTime.day, before.day);
      EXPECT_EQ(p.date->dateTime.hour, before.hour);
    }
    if (!p.startText) continue;
    t.host.boxes.clear();
    const char* const leapDay[6] = {"2028", "02", "29", "12", "00", "00"};
    for (int i = 0; i < 6; ++i) p.date->GetField(i)->ChangeValue(leapDay[i]);
    const int lines = page->GetList()->GetLineCount();
    wxCommandEvent click(wxEVT_BUTTON, p.beginId);
    page->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(t.host.boxes.empty()) << t.host.boxes.front().text;
    ASSERT_TRUE(page->IsBusy());
    ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 120000));
    const wxString from = FormatLocalDateTime(LocalDateTimeFieldsToJd(At(2028, 2, 29, 12)));
    ASSERT_GT(page->GetList()->GetLineCount(), lines + 1);
    EXPECT_TRUE(page->GetList()->GetLineText(lines + 1).StartsWith(wxString(p.startText) + from + " "))
        << page->GetList()->GetLineText(lines + 1);
    EXPECT_EQ(begin->GetLabel(), caption);
  }
}
