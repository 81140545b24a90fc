// A pass search over the whole active list holds the site, the time zone, the active satellites, the
// filter and the flare mirrors it began with: every command that would change them while it runs, and
// every setter of what owns them, waits for it, says so in a box (where the search's progress cannot
// cover the words), and changes nothing; the search lists one site's passes under one header, and the
// commands act again once it has ended.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../predictions/gui/CalcPageTestSupport.h"
#include "../../predictions/gui/HeldSearch.h"
#include "AppTestSupport.h"
#include "DialogPlaces.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "app/CalcPage.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "astro/AstroEngine.h"
#include "core/SearchWait.h"
#include "catalogue/SatList.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "observations/Measurement.h"
#include "predictions/GUIList.h"
#include "predictions/SearchEvent.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "views/ViewCommands.h"

namespace {

// What a search computes with, as the program holds it.
struct Inputs {
  double latitude, longitude, height, zone, engineLatitude, engineLongitude;
  wxString siteName;
  std::vector<wxString> catalogue;
  int enabled;
  size_t mirrorEntries, mirrors;

  static Inputs Now() {
    const COptions& o = *g_options;
    Inputs in{o.Latitude->value, o.Longitude->value, o.Height->value, o.Timezone->value,
              g_astroEngine->GetSettings().latitudeDeg, g_astroEngine->GetSettings().longitudeDeg,
              o.GetObserverName(), {}, 0, g_satDatabase->GetMirrorTable().size(), 0};
    for (int n = 0; n < g_satDatabase->GetCatalogCount(); ++n)
      in.catalogue.push_back(g_satDatabase->GetCatalogItem(n)->FormatLine());
    for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) in.enabled += g_satDatabase->GetSat(i)->IsEnabled();
    for (const auto& entry : g_satDatabase->GetMirrorTable()) in.mirrors += entry.second.size();
    return in;
  }
  std::string Describe() const {
    std::ostringstream out;
    out << "site " << latitude << " " << longitude << " " << height << " zone " << zone << " name \""
        << siteName << "\", engine " << engineLatitude << " " << engineLongitude << ", " << catalogue.size()
        << " active (" << (catalogue.empty() ? wxString() : catalogue.front()) << "), " << enabled
        << " enabled, " << mirrorEntries << " mirror entries, " << mirrors << " mirrors";
    return out.str();
  }
};

// A pop-up menu of a view or of the map's list is answered with the item `choose`, as a click sends it;
// the views' own boxes are answered OK and kept with the program's.
struct PopupAnswers {
  int choose = 0;
  explicit PopupAnswers(std::vector<apptest::Box>& boxes) {
    ViewInteractionHooks& hooks = GetViewInteractionHooks();
    hooks.popupMenu = [this](wxWindow& window, wxMenu& menu, const wxPoint&) {
      wxMenuInvokingWindowSetter setter(menu, &window);
      menu.SendEvent(choose);
    };
    hooks.messageBox = [&boxes](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
      boxes.push_back({text, caption, style, false, parent});
      return wxOK;
    };
  }
  ~PopupAnswers() { GetViewInteractionHooks() = ViewInteractionHooks(); }
};

// The list's row of the satellite; null when it has none.
ITEM* RowOf(CSatList* list, int satellite) {
  for (int i = 0; i < list->GetAllItemCount(); ++i) {
    auto* row = static_cast<ITEM*>(list->GetItemAt(i));
    if (row->index == satellite) return row;
  }
  return nullptr;
}

// The lines of the last search: from its start line to the rule that closes it.
std::vector<wxString> LastSearchLines(CGUIList* list, const wxString& startPrefix) {
  std::vector<wxString> lines;
  for (int i = 0; i < list->GetLineCount(); ++i) {
    const wxString text = static_cast<CGUIListLine*>(list->Model().GetItemAt(i))->text;
    if (text.StartsWith(startPrefix)) lines.clear();
    lines.push_back(text);
  }
  return lines;
}

TEST(RunningSearchInputs, EveryCommandThatChangesWhatASearchReadsWaitsForItAndSaysSoInABox) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  COptions& o = *g_options;
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  const int other = iss == 0 ? 1 : 0;
  // One satellite in the active list, to be removed; the ISS out of it, to be added.
  g_satDatabase->ClearCatalog();
  g_satDatabase->AddToCatalog(other);
  CMapPanel* map = apptest::ShowMapPage();
  ASSERT_NE(map, nullptr);
  map->UpdateSatelliteLists(true);
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  apptest::PlaceObserver(50.0, 14.0, 300.0);
  o.SetObserverName("Home");
  g_mainFrame->SetSelectedSatellite(-1);
  // A flag the filter would set again: putting the filter's verdicts in force is a change.
  g_satDatabase->GetSat(iss)->SetEnabled(false);

  // The listing's threads wait in their first pass until the search is stopped: the commands come
  // while it runs, however loaded the machine.
  calctest::SetEveryPassOfTwoDays();
  CCalcPage* page = g_mainFrame->GetCalcPage();
  heldsearch::HeldListing listing;
  kvtest::Press(page, ID_BEGIN_PASSES);
  ASSERT_TRUE(calctest::RunUntil([&] { return listing.asked.load() > 0; }, 120000));
  const Inputs before = Inputs::Now();

  PopupAnswers popup(dir.boxes);
  MeasSet measured;
  wxArrayString messages;
  measured.LoadText(
      wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}), messages);
  ASSERT_EQ(measured.GetCount(), 1);
  MeasRecord atStation = measured.records[0];
  atStation.SetStation(MeasStation(2701, -33.9, 151.2, 40.0, "SY", "Sydney"));
  const CObserver elsewhere(-33.9, 151.2, 40.0, 10.0, "Sydney");
  const CSearchEvent event(iss, "ISS", 2.0f, -1.5f, true, 0.5, 2460411.25, 2460411.2, 2460411.3, &elsewhere);
  auto mapPixel = [&](double latitude, double longitude) {
    int x = 0, y = 0;
    map->GetDrawWindow()->LatLonToPixel(latitude, longitude, x, y);
    return wxPoint(x + CMapDraw::kMargin, y + CMapDraw::kMargin);
  };
  auto rightClickMap = [&](double latitude, double longitude) {
    const wxPoint p = mapPixel(latitude, longitude);
    map->OnMapMouse(kMapRightDown, p.x, p.y);
    map->OnMapMouse(kMapRightUp, p.x, p.y);
  };
  CSatList* all = map->GetRightPanel()->GetAllList();
  CSatList* active = map->GetRightPanel()->GetActiveList();

  const struct {
    const char* command;
    const char* words;
    int choose;  // the pop-up menu's item
    std::function<void()> act;
  } cases[] = {
      {"map: set the observer's site here", "msgbox_site_wait", kMapMenuSetSite, [&] { rightClickMap(-33.9, 151.2); }},
      {"map: add to the active satellites", "msgbox_activelist_wait", kMapMenuAddToActive,
       [&] { map->ShowSatelliteMenu(iss); }},
      {"map: remove from the active satellites", "msgbox_activelist_wait", kMapMenuRemoveFromActive,
       [&] { map->ShowSatelliteMenu(other); }},
      {"map: flare mirrors", "msgbox_mirrors_wait", kMapMenuMirrors, [&] { map->ShowSatelliteMenu(iss); }},
      {"map list: add to the active satellites", "msgbox_activelist_wait", kRightMenuAddToActive,
       [&] { apptest::RightClickRow(all, iss); }},
      {"map list: remove from the active satellites", "msgbox_activelist_wait", kRightMenuRemoveFromActive,
       [&] { apptest::RightClickRow(active, other); }},
      {"map list: the satellite database", "msgbox_database_wait", 0,
       [&] { kvtest::Press(map->GetRightPanel(), kRightDatabaseButton); }},
      {"sky: add to the active satellites", "msgbox_activelist_wait", kMenuAddToActive,
       [&] { sky->ShowSatelliteMenu(iss); }},
      {"sky: remove from the active satellites", "msgbox_activelist_wait", kMenuRemoveFromActive,
       [&] { sky->ShowSatelliteMenu(other); }},
      {"sky: flare mirrors", "msgbox_mirrors_wait", kMenuMirrors, [&] { sky->ShowSatelliteMenu(iss); }},
      {"a found event's site", "msgbox_views_wait", 0, [&] { g_mainFrame->GoToEvent(event); }},
      {"a measurement's station", "msgbox_views_wait", 0, [&] { g_mainFrame->GoToMeasurement(atStation); }},
      {"the options", "msgbox_options_wait", 0, [] { apptest::Command(ID_OPTIONS); }},
      {"the satellite database", "msgbox_database_wait", 0, [] { apptest::Command(ID_SAT_DATABASE); }},
      {"the pass page's satellite choice", "msgbox_database_wait", 0, [&] { kvtest::Click(o.PassSatSrc->GetButton()); }},
      {"the satellite filter", "msgbox_filter_wait", 0, [] { apptest::Command(ID_SAT_FILTER); }},
      {"the pass page's filter", "msgbox_filter_wait", 0, [&] { kvtest::Click(o.PassUseFilter->GetButton()); }},
      // What owns the inputs refuses every change itself, whoever asks.
      {"the site moved", "msgbox_site_wait", 0, [&] { o.MoveObserver(-33.9, 151.2, 40.0); }},
      {"the latitude", "msgbox_site_wait", 0, [&] { o.SetLatitude(-33.9); }},
      {"the longitude", "msgbox_site_wait", 0, [&] { o.SetLongitude(151.2); }},
      {"the height", "msgbox_site_wait", 0, [&] { o.SetHeight(40.0); }},
      {"the site's name", "msgbox_site_wait", 0, [&] { o.SetObserverName("Sydney"); }},
      {"the time zone", "msgbox_site_wait", 0, [&] { o.SetTimezone(o.Timezone->value + 1.0); }},
      {"a satellite added to the catalogue", "msgbox_activelist_wait", 0, [&] { g_satDatabase->AddToCatalog(iss); }},
      {"an entry added to the catalogue", "msgbox_activelist_wait", 0,
       [&] { g_satDatabase->AddCatalogEntry(g_satDatabase->GetSat(iss)->GetEntryInfo()); }},
      {"a satellite removed from the catalogue", "msgbox_activelist_wait", 0,
       [&] { g_satDatabase->RemoveFromCatalog(other); }},
      {"the catalogue emptied", "msgbox_activelist_wait", 0, [&] { g_satDatabase->ClearCatalog(); }},
      {"the catalogue replaced", "msgbox_activelist_wait", 0,
       [&] { g_satDatabase->ReplaceCatalog({UserSat(g_satDatabase->GetSat(iss)->GetEntryInfo(), iss)}); }},
      {"the catalogue's newest sets", "msgbox_activelist_wait", 0, [&] { g_satDatabase->UpdateCatalogToNewest(); }},
      {"the map list's rows joining the active list", "msgbox_activelist_wait", 0,
       [&] {
         ITEM* row = RowOf(all, iss);
         ASSERT_NE(row, nullptr);
         map->GetRightPanel()->AddToActive({row});
       }},
      {"the map list's rows leaving the active list", "msgbox_activelist_wait", 0,
       [&] {
         ITEM* row = RowOf(active, other);
         ASSERT_NE(row, nullptr);
         map->GetRightPanel()->RemoveFromActive({row});
       }},
      {"the filter's verdicts", "msgbox_filter_wait", 0, [&] { g_satDatabase->SetFilterFlags(); }},
      {"a satellite's mirrors", "msgbox_mirrors_wait", 0,
       [&] { g_satDatabase->SetSatMirrors(iss, {CMirror("panel", 0.5, 1.0, 0.1, true)}); }},
      {"the mirrors loaded again", "msgbox_mirrors_wait", 0, [&] { g_satDatabase->LoadMirrors(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Inputs was = Inputs::Now();
    dir.boxes.clear();
    popup.choose = c.choose;
    bool opened = false;
    {
      kvtest::WhileOpen dialog([&opened](wxDialog*) { opened = true; });
      c.act();
    }
    EXPECT_FALSE(opened) << "a dialog opened";
    EXPECT_EQ(Inputs::Now().Describe(), was.Describe());
    EXPECT_FALSE(o.Translate(c.words).empty());
    EXPECT_EQ(dir.boxes.size(), 1u) << "one box says why nothing happens";
    if (!dir.boxes.empty()) {
      EXPECT_EQ(dir.boxes[0].text, o.Translate(c.words));
    }
    // Not in the status bar's field, which the search's progress writes several times a second.
    EXPECT_NE(g_mainFrame->GetFrameStatusText(1), o.Translate(c.words));
  }
  EXPECT_EQ(Inputs::Now().Describe(), before.Describe());
  EXPECT_TRUE(page->IsBusy()) << "the search was still running";

  // Stopped, the search lists the passes it looked at: one site's, under the header it began with.
  kvtest::Press(page, ID_BEGIN_PASSES);
  ASSERT_TRUE(calctest::RunUntil([&] { return !page->IsBusy(); }, 120000));
  const std::vector<wxString> lines = LastSearchLines(page->GetList(), "Passes from ");
  ASSERT_GE(lines.size(), 5u);
  const wxString observerLine = o.Translate("list_obs_info_string").BeforeFirst('%');
  ASSERT_FALSE(observerLine.empty());
  int events = 0;
  for (const wxString& line : lines) EXPECT_FALSE(line.StartsWith(observerLine)) << line;
  for (int i = 0; i < page->GetList()->GetLineCount(); ++i) {
    const auto* line = static_cast<CGUIListLine*>(page->GetList()->Model().GetItemAt(i));
    if (!line->event) continue;
    ++events;
    EXPECT_EQ(line->event->GetObserverLatitude(), 50.0);
    EXPECT_EQ(line->event->GetObserverLongitude(), 14.0);
  }
  EXPECT_GT(events, 0);

  // Once the search has ended the same command acts, without a box.
  dir.boxes.clear();
  popup.choose = kMapMenuSetSite;
  rightClickMap(-33.9, 151.2);
  EXPECT_TRUE(dir.boxes.empty());
  EXPECT_NEAR(o.Latitude->value, -33.9, 1.0);
  EXPECT_NEAR(o.Longitude->value, 151.2, 1.0);
}

std::mutex g_assertionsMutex;
std::vector<wxString> g_assertions;
void RecordAssertion(const wxString&, int, const wxString&, const wxString&, const wxString& message) {
  std::lock_guard<std::mutex> lock(g_assertionsMutex);
  g_assertions.push_back(message);
}

// The gate answers on the window thread, whose box is a window: asked on another thread it is a fault
// of the program, told as the toolkit tells its own (a message in a release build, where nothing
// stops), and the answer holds all the same. A change that would wait waits, and its box comes on
// the window thread; with no search running nothing waits and no box comes.
TEST(RunningSearchInputs, AChangeAskedForOffTheWindowThreadIsAnAssertionAndItsBoxComesOnTheWindowThread) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  COptions& o = *g_options;
  ASSERT_TRUE(o.SetObserverName("Home"));
  g_assertions.clear();
  const wxAssertHandler_t old = wxSetAssertHandler(RecordAssertion);
  const struct {
    const char* what;
    bool searching;
  } cases[] = {{"while a search runs", true}, {"with no search", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_assertions.clear();
    dir.boxes.clear();
    if (c.searching) {
      ASSERT_TRUE(g_satDatabase->BeginSearch());
    }
    bool changed = false, boxedOnTheWorker = false;
    std::thread worker([&] {
      changed = o.SetObserverName("Elsewhere");
      boxedOnTheWorker = !dir.boxes.empty();
    });
    worker.join();
    {
      std::lock_guard<std::mutex> lock(g_assertionsMutex);
      ASSERT_EQ(g_assertions.size(), 1u);
      EXPECT_TRUE(g_assertions[0].Contains("window thread")) << g_assertions[0];
      g_assertions.clear();
    }
    EXPECT_FALSE(boxedOnTheWorker);
    EXPECT_EQ(changed, !c.searching);
    EXPECT_EQ(o.GetObserverName(), c.searching ? "Home" : "Elsewhere");
    wxTheApp->ProcessPendingEvents();
    if (c.searching) {
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text, o.Translate(searchwait::kSite));
      g_satDatabase->EndSearch();
    } else {
      EXPECT_TRUE(dir.boxes.empty());
    }
    ASSERT_TRUE(o.SetObserverName("Home"));
  }
  wxSetAssertHandler(old);
  EXPECT_TRUE(g_assertions.empty()) << "the window thread's own asking is no fault: " << g_assertions[0];
}

}  // namespace
