// Searches run from the calculations page on their worker thread.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/notebook.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "../../../tools/synthetic_tle/SyntheticCatalogue.h"
#include "CalcPageTestSupport.h"
#include "GuiTestSupport.h"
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
#include "astro/Planet.h"

namespace {
using namespace calctest;

// The database's own reports go nowhere here (the page shows its progress through the host).
class QuietUi : public SatDatabaseUi {};

// A working directory whose element directory holds one file, a database over it, the page.
class PassSearchPage {
 public:
  PassSearchPage(const std::string& elementFile, const std::string& bytes) {
    kvtest::WriteFile(dir / ("tle/" + elementFile), bytes);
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
    COptions& o = *g_options;
    DateTimeFields f{};
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    o.PassDate->SetDateTime(f);
    o.PassDate->ToControl();
    o.PassDuration->SetValue(minutes);
    o.PassDuration->SetUnit(0);
    o.PassDuration->ToControl();
    o.PassSatEl->SetValue(satEl);
    o.PassSatEl->ToControl();
    o.PassSunEl->SetValue(sunEl);
    o.PassSunEl->ToControl();
    o.PassSatMag->SetValue(mag);
    o.PassSatMag->ToControl();
    o.PassIllum->SetValue(sunlit);
    o.PassIllum->ToControl();
    o.PassUseFilter->SetValue(false);
    o.PassUseFilter->ToControl();
    o.PassSatSrc->SetValue(1);
    o.PassSatSrc->ToControl();
    o.PassAge->Set(0, 0, false);
    o.PassAge->ToControl();
    o.PassTimeWindow->Set("", "", false);
    o.PassTimeWindow->ToControl();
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
  ASSERT_TRUE(RunUntil([&] { return page->IsSearchRunning(); }, 10000));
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
  t.host.status.back().StartsWith(wxString::Format("Passes found: %zu", events.size()));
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
void RunEventSearchToItsEnd(PassSearchPage& t, int beginId, const char* startText, const char* foundText) {
  CGUIPanel* page = t.page();
  wxButton* begin = static_cast<wxButton*>(page->FindWindow(beginId));
  ASSERT_NE(begin, nullptr);
  ASSERT_TRUE(begin->IsEnabled());
  const wxString caption = begin->GetLabel();
  wxCommandEvent click(wxEVT_BUTTON, beginId);
  page->GetEventHandler()->ProcessEvent(click);
  ASSERT_TRUE(page->IsBusy());
  ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }, 120000));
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
}

DateTimeFields At(int year, int month, int day, int hour) {
  DateTimeFields f{};
  f.year = year;
  f.month = month;
  f.day = day;
  f.hour = hour;
  return f;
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
