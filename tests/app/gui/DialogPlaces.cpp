/*
 * Builds a table of ways to open dialogs in the running main window, each entry pairing a page
 * with an action and the dialog types expected from it. The constructor gathers what the actions
 * need (a satellite, a star, the sun, one measurement) and installs a hook that answers pop-up
 * menus without user input. Show stores the menu item for that hook and brings the page up, so it
 * has to run before the entry's open action. The hook and some actions point back into the object,
 * which must therefore outlive their use; its destructor takes the hook out.
 */
#include "DialogPlaces.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/AboutDlg.h"
#include "app/CalcPage.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "astro/AstroEngine.h"
#include "astro/StarCatalog.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatInfoDlg.h"
#include "catalogue/SatList.h"
#include "download/gui/DownloadDlg.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "observations/MeasDialogs.h"
#include "predictions/SetupColumnsDlg.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/SettingControls.h"
#include "views/FindStarDlg.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"

namespace apptest {

// Returns void because ASSERT_GE leaves the function with a plain return; after such a failure the
// caller carries on, so no click is sent but the test still fails.
void RightClickRow(CSatList* list, int satellite) {
  long row = -1;
  // The loop doesn't stop at a match, since the rows after it must be deselected too.
  for (long i = 0; i < list->GetItemCount(); ++i) {
    list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    // A row's position in the shown list differs from the satellite's index, so the match goes
    // through the model's item.
    if (static_cast<ITEM*>(list->Model().GetShownItemAt(i))->index == satellite) row = i;
  }
  ASSERT_GE(row, 0) << "the list does not show the satellite";
  list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
  click.SetEventObject(list);
  click.m_itemIndex = row;
  // ProcessEvent runs the handlers before it returns, so a pop-up menu raised by the click is
  // answered within this call.
  list->GetEventHandler()->ProcessEvent(click);
}

// Needs a started program, as the main frame and engine are dereferenced at once. If a lookup
// fails, the constructor returns early with an empty table and no hook installed. EXPECT is used
// because the ASSERT macros can't be used in a constructor.
DialogPlaces::DialogPlaces() {
  const int iss = SatelliteIndex(25544);
  auto* sky = FindViewPage<C3DPanel>();
  auto* chart = FindViewPage<C2DPanel>();
  CMapPanel* map = g_mainFrame->GetMapView();
  CCalcPage* calc = g_mainFrame->GetCalcPage();
  const STAR* polaris = g_astroEngine->GetBSC()->FindByHR(424);
  EXPECT_GE(iss, 0);
  EXPECT_TRUE(sky && chart && map && polaris);
  if (iss < 0 || !sky || !chart || !map || !polaris) return;
  CSatList* mapList = map->GetRightPanel()->GetAllList();
  double elevation = 0, azimuth = 0;
  m_sun.GetAzEl(g_mainFrame->GetTime(), elevation, azimuth);
  wxArrayString messages;
  m_measured.LoadText(
      wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}), messages);
  // Exactly one record must load, because the address of records[0] is taken further down.
  EXPECT_EQ(m_measured.GetCount(), 1);
  if (m_measured.GetCount() != 1) return;

  // The hook reads m_choose when a menu appears, not when it is installed, so this one hook serves
  // every place.
  GetViewInteractionHooks().popupMenu = [this](wxWindow& window, wxMenu& menu, const wxPoint&) {
    // The menu is never really popped up, so the invoking window is set by hand for the command to
    // reach that window's handlers.
    wxMenuInvokingWindowSetter setter(menu, &window);
    menu.SendEvent(m_choose);
  };

  // While it is open, the database dialog opens the information of a row, the column chooser, the
  // download dialog and the folder chooser.
  auto databaseChildren = [](wxDialog* dialog) {
    auto* database = dynamic_cast<CSatDlg*>(dialog);
    ASSERT_NE(database, nullptr);
    ASSERT_GT(database->GetAllList()->GetItemCount(), 0);
    database->ShowInfo(*database->AllRow(0));
    // The order of these ids must match the last three types in the list below; ShowInfo accounts
    // for the CSatInfoDlg before them.
    for (int id : {ID_SATDLG_COLUMNS, ID_SATDLG_DOWNLOAD, ID_SATDLG_DIRECTORY}) kvtest::SendMenuCommand(database, id);
  };
  using Types = std::vector<std::type_index>;
  const Types database = {typeid(CSatDlg), typeid(CSatInfoDlg), typeid(CSetupColumnsDlg), typeid(CDownloadDlg),
                          typeid(wxDirDialog)};
  STAR* star = const_cast<STAR*>(polaris);
  // Points into m_measured, so it holds only while that set lives and its records stay where they
  // are.
  MeasRecord* record = &m_measured.records[0];
  // The actions capture window pointers by value and are usable only while those windows exist.
  // The body entry captures this to reach m_sun, so a copied DialogPlaces would still refer to the
  // original's sun.
  m_places = {
      {"map list", "satellite_information", map, kRightMenuInfo, [=] { RightClickRow(mapList, iss); },
       {typeid(CSatInfoDlg)}},
      {"map list", "ephemeris", map, kRightMenuEphemeris, [=] { RightClickRow(mapList, iss); },
       {typeid(CEphemerisDlg)}},
      {"map list", "orbit_evolution", map, kRightMenuOrbitEvolution, [=] { RightClickRow(mapList, iss); },
       {typeid(ElementsChartDlg)}},
      {"map list", "database", map, 0, [=] { kvtest::Press(map->GetRightPanel(), kRightDatabaseButton); }, database,
       databaseChildren},
      {"map pop-up", "satellite_information", map, kMapMenuSatelliteInfo, [=] { map->ShowSatelliteMenu(iss); },
       {typeid(CSatInfoDlg)}},
      {"map pop-up", "ephemeris", map, kMapMenuEphemeris, [=] { map->ShowSatelliteMenu(iss); },
       {typeid(CEphemerisDlg)}},
      {"map pop-up", "orbit_evolution", map, kMapMenuOrbitEvolution, [=] { map->ShowSatelliteMenu(iss); },
       {typeid(ElementsChartDlg)}},
      {"map pop-up", "mirrors", map, kMapMenuMirrors, [=] { map->ShowSatelliteMenu(iss); }, {typeid(MirrorsDlg)}},
      {"map pop-up", "frequencies", map, kMapMenuFrequencies, [=] { map->ShowSatelliteMenu(iss); },
       {typeid(FreqsDlg)}},
      {"sky pop-up", "satellite_information", sky, kMenuSatelliteInfo, [=] { sky->ShowSatelliteMenu(iss); },
       {typeid(CSatInfoDlg)}},
      {"sky pop-up", "ephemeris", sky, kMenuEphemeris, [=] { sky->ShowSatelliteMenu(iss); },
       {typeid(CEphemerisDlg)}},
      {"sky pop-up", "orbit_evolution", sky, kMenuOrbitEvolution, [=] { sky->ShowSatelliteMenu(iss); },
       {typeid(ElementsChartDlg)}},
      {"sky pop-up", "mirrors", sky, kMenuMirrors, [=] { sky->ShowSatelliteMenu(iss); }, {typeid(MirrorsDlg)}},
      {"sky pop-up", "frequencies", sky, kMenuFrequencies, [=] { sky->ShowSatelliteMenu(iss); }, {typeid(FreqsDlg)}},
      {"sky pop-up", "star", sky, kMenuStarInfo, [=] { sky->ShowStarMenu(star); }, {typeid(wxDialog)}},
      {"sky pop-up", "body", sky, kMenuBodyInfo, [this, sky] { sky->ShowBodyMenu(&m_sun); }, {typeid(wxDialog)}},
      {"sky pop-up", "measurement", sky, kMenuMeasurementInfo, [=] { sky->ShowMeasurementMenu(record); },
       {typeid(MeasInfoDlg)}},
      {"chart pop-up", "satellite_information", chart, kMenuSatelliteInfo, [=] { chart->ShowSatelliteMenu(iss); },
       {typeid(CSatInfoDlg)}},
      {"chart pop-up", "orbit_evolution", chart, kMenuOrbitEvolution, [=] { chart->ShowSatelliteMenu(iss); },
       {typeid(ElementsChartDlg)}},
      {"chart pop-up", "star", chart, kMenuStarInfo, [=] { chart->ShowStarMenu(star); }, {typeid(wxDialog)}},
      {"main menu", "time", sky, 0, [] { Command(ID_TIME_SET); }, {typeid(CTimeDlg)}},
      {"main menu", "about", sky, 0, [] { Command(ID_ABOUT); }, {typeid(CAboutDlg)}},
      {"main menu", "find_satellite", sky, 0, [] { Command(ID_FIND_SAT); }, {typeid(CFindSatDlg)}},
      {"main menu", "find_star", sky, 0, [] { Command(ID_FIND_STAR_BSC); }, {typeid(CFindStarDlg)}},
      {"main menu", "fov_centre", sky, 0, [] { Command(ID_SET_FOV); }, {typeid(CFovCencterDlg)}},
      // The angle editors of its three fields, opened by the buttons beside them.
      {"main menu", "fov_centre_angle_editors", sky, 0, [] { Command(ID_SET_FOV); },
       {typeid(CFovCencterDlg), typeid(AngleEditorDialog), typeid(AngleEditorDialog), typeid(AngleEditorDialog)},
       [](wxDialog* dialog) {
         // All buttons are gathered before the first click, so the dialogs opened by clicking
         // can't disturb the walk over the children.
         std::vector<CButtonCtrl*> buttons;
         std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
           if (auto* b = dynamic_cast<CButtonCtrl*>(w)) buttons.push_back(b);
           for (wxWindow* c : w->GetChildren()) collect(c);
         };
         collect(dialog);
         // Three buttons match the three AngleEditorDialog entries after CFovCencterDlg, four
         // dialogs in all.
         ASSERT_EQ(buttons.size(), 3u);
         for (CButtonCtrl* b : buttons) kvtest::Click(b);
       }},
      {"main menu", "finder", sky, 0, [] { Command(ID_FINDER); }, {typeid(FinderDlg)}},
      {"main menu", "satellite_filter", sky, 0, [] { Command(ID_SAT_FILTER); }, {typeid(CSatFilterDlg)}},
      {"main menu", "ephemeris", sky, 0, [] { Command(ID_SAT_EPHEMERIS); }, {typeid(CEphemerisDlg)}},
      {"main menu", "event_table", sky, 0, [] { Command(ID_EVENT_TABLE); }, {typeid(CEventDlg)}},
      {"main menu", "options", sky, 0, [] { Command(ID_OPTIONS); }, {typeid(COptionsDlg)}},
      {"main menu", "database", sky, 0, [] { Command(ID_SAT_DATABASE); }, database, databaseChildren},
      {"calculations page", "save_list", calc, 0, [=] { kvtest::Press(calc, ID_CALC_SAVE); },
       {typeid(wxFileDialog)}},
  };
}

// Assigning a default object clears every view interaction hook, including any set elsewhere, so
// popupMenu no longer holds a pointer to this object.
DialogPlaces::~DialogPlaces() { GetViewInteractionHooks() = ViewInteractionHooks(); }

// Walks the page depth first, parents before children, so the buttons come back in the order of
// the window tree.
std::vector<wxButton*> OptionsPageDialogButtons(wxWindow* page) {
  std::vector<wxButton*> buttons;
  std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
    if (auto* b = dynamic_cast<wxButton*>(w)) {
      const int id = b->GetId();
      // A CButtonCtrl counts whatever its id; other buttons count only within the inclusive id
      // range, so an id added between the two ends is picked up as well.
      if (dynamic_cast<CButtonCtrl*>(b) || (id >= ID_OPT_PASS_COLUMNS && id <= ID_OPT_FLARE_COLUMNS))
        buttons.push_back(b);
    }
    for (wxWindow* c : w->GetChildren()) collect(c);
  };
  collect(page);
  return buttons;
}

// For the sky's ephemeris entry, m_choose becomes kMenuEphemeris, and the menu raised by the later
// open action receives that command.
bool DialogPlaces::Show(const DialogPlace& place) {
  m_choose = place.choose;
  wxNotebook* pages = g_mainFrame->GetNotebook();
  pages->SetSelection(pages->FindPage(place.page));
  // IsShownOnScreen also requires every parent to be visible, so a hidden main window makes this
  // fail even with the right page selected.
  return kvtest::WaitUntil([&] { return place.page->IsShownOnScreen(); });
}

}  // namespace apptest
