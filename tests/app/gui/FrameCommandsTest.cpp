// The main window's commands on the views inside the started program: the drawing switches with
// their check marks, mount and flips, the satellite sources and tools, the field-of-view presets, the
// clock tool, the commands typed into the calculations page, the satellite filter and night vision.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/FrameCommands.h"
#include "app/KestravonFrame.h"
#include "app/ToolBar.h"
#include "observations/MeasDlg.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "platform/gui/SystemColours.h"
#include "predictions/GUIPanel.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "catalogue/SatList.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "views/ChartView.h"
#include "views/FindStarDlg.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/SkyView.h"

using apptest::Command;
using apptest::WorkDir;

namespace {

// The distance measurement is made by clicks in the view; the tests show one directly.
struct DistanceAccess : CSatellitePanel {
  static void Show(CSatellitePanel* view) { view->*(&DistanceAccess::m_distanceShown) = true; }
};

// A check item clicked into that state.
void Click(int id, bool on) {
  g_mainFrame->GetMenuBar()->Check(id, on);
  Command(id);
}

bool MenuChecked(int id) { return g_mainFrame->GetMenuBar()->IsChecked(id); }
bool ToolPressed(int id) { return g_mainFrame->GetCommandToolBar()->GetToolState(id); }
// The tool of the command is pressed as told, or the command has no tool.
bool ToolAgrees(int id, bool on) {
  CToolBar* tools = g_mainFrame->GetCommandToolBar();
  return !tools->FindById(id) || tools->GetToolState(id) == on;
}

struct Commands : ::testing::Test {
  WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;
  std::vector<std::vector<std::pair<int, wxString>>> popups;  // items of each menu popped up

  kvtest::ToolkitAssertions asserts;
  void SetUp() override {
    asserts.Begin();
    SetFramePopupHook([this](wxMenu& menu, const wxPoint&) {
      std::vector<std::pair<int, wxString>> items;
      for (wxMenuItem* item : menu.GetMenuItems()) items.push_back({item->GetId(), item->GetItemLabelText()});
      popups.push_back(items);
    });
  }
  void TearDown() override {
    SetFramePopupHook(nullptr);
    asserts.End();
  }

  void Start(int page = 1) {
    ASSERT_TRUE(dir.Start());
    wxNotebook* book = g_mainFrame->GetNotebook();
    sky = dynamic_cast<C3DPanel*>(book->GetPage(1));
    chart = dynamic_cast<C2DPanel*>(book->GetPage(2));
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(chart, nullptr);
    Show(page);
  }
  // The page shown with the clock still (a fresh start runs it in real time).
  static void Show(int page) {
    g_mainFrame->GetNotebook()->SetSelection(page);
    g_mainFrame->StopTimeRun();
  }
};

// ---- Drawing switches ----

TEST_F(Commands, DrawingSwitchesActOnTheShownViewAndMarkBothMenuItemAndTool) {
  Start();
  struct Case {
    int id;
    bool (*state)(CSatellitePanel*);
    bool skyOnly;
  };
  const Case cases[] = {
      {ID_EQ_GRID, [](CSatellitePanel* v) { return v->IsEqGrid(); }, false},
      {ID_HOR_GRID, [](CSatellitePanel* v) { return v->IsHorGrid(); }, false},
      {ID_CONSTELLATIONS, [](CSatellitePanel* v) { return v->IsConstellations(); }, false},
      {ID_MILKYWAY, [](CSatellitePanel* v) { return v->IsMilkyWay(); }, false},
      {ID_UMBRA, [](CSatellitePanel* v) { return v->IsUmbra(); }, false},
      {ID_PENUMBRA, [](CSatellitePanel* v) { return v->IsPenumbra(); }, false},
      {ID_EQ_MOUNT, [](CSatellitePanel* v) { return v->GetMountType() == 1; }, true},
      {ID_FLIP_VERTICAL, [](CSatellitePanel* v) { return v->IsFlipVertical(); }, true},
      {ID_FLIP_HORIZONTAL, [](CSatellitePanel* v) { return v->IsFlipHorizontal(); }, true},
  };
  for (CSatellitePanel* view : {static_cast<CSatellitePanel*>(sky), static_cast<CSatellitePanel*>(chart)}) {
    Show(view == sky ? 1 : 2);
    for (const Case& c : cases) {
      if (c.skyOnly && view != sky) continue;
      for (bool on : {true, false, true}) {
        Click(c.id, on);
        EXPECT_EQ(c.state(view), on) << c.id << (view == sky ? " sky" : " chart");
        EXPECT_EQ(MenuChecked(c.id), on) << c.id;
        EXPECT_TRUE(ToolAgrees(c.id, on)) << c.id;
      }
    }
  }
  // The mount switched off is the horizontal one, not none.
  Show(1);
  Click(ID_EQ_MOUNT, false);
  EXPECT_EQ(sky->GetMountType(), 2);
  // Star names have a command but no menu item: the setting follows all the same.
  wxCommandEvent names(wxEVT_MENU, ID_STAR_NAMES);
  names.SetInt(1);
  g_mainFrame->GetEventHandler()->ProcessEvent(names);
  EXPECT_TRUE(g_options->SkyStarNames->value);
}

TEST_F(Commands, ConstellationFiguresAreRefusedWithoutTheBrightStarCatalogue) {
  Start();
  Click(ID_CONSTELLATIONS, false);
  ASSERT_FALSE(sky->IsConstellations());
  g_options->BSCCat->flag = false;
  dir.boxes.clear();
  Click(ID_CONSTELLATIONS, true);
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, g_options->Translate("msgbox_appr_nobsc"));
  EXPECT_FALSE(dir.boxes[0].text.empty());
  // Raised over the main window without a caption of its own: titled with the program's name.
  EXPECT_EQ(dir.boxes[0].caption, "Kestravon");
  EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_WARNING);
  EXPECT_FALSE(MenuChecked(ID_CONSTELLATIONS));
  EXPECT_FALSE(ToolPressed(ID_CONSTELLATIONS));
  EXPECT_FALSE(sky->IsConstellations());
  // Switching them off needs no catalogue.
  Click(ID_CONSTELLATIONS, false);
  EXPECT_EQ(dir.boxes.size(), 1u);
}

TEST_F(Commands, TheLimitingMagnitudeStepsByATenthOnTheShownView) {
  Start();
  const double before = sky->GetLimitingMagnitude();
  Command(ID_VISMAG_INC);
  EXPECT_NEAR(sky->GetLimitingMagnitude(), before + 0.1, 1e-9);
  Command(ID_VISMAG_DEC);
  Command(ID_VISMAG_DEC);
  EXPECT_NEAR(sky->GetLimitingMagnitude(), before - 0.1, 1e-9);
}

TEST_F(Commands, ZoomAndTheInitialViewChangeTheShownViewsFieldOfView) {
  Start();
  Command(ID_INITIAL_VIEW);
  const double initial = sky->GetViewFov();
  Command(ID_ZOOM_IN);
  const double once = sky->GetViewFov();
  EXPECT_LT(once, initial);
  Command(ID_ZOOM_IN);
  EXPECT_LT(sky->GetViewFov(), once);
  Command(ID_ZOOM_OUT);
  EXPECT_DOUBLE_EQ(sky->GetViewFov(), once);
  Command(ID_INITIAL_VIEW);
  EXPECT_DOUBLE_EQ(sky->GetViewFov(), initial);
}

TEST_F(Commands, SatelliteSourcesActOnTheShownViewAndTheMapItemsOnlyOnTheMapPage) {
  Start(2);
  const struct {
    int id, source;
  } cases[] = {{ID_SKY_SRC_SELECTED, 2}, {ID_SKY_SRC_THIRD, 3}, {ID_SKY_SRC_ALL, 1},
               {ID_MAP_SRC_SELECTED, 2}, {ID_MAP_SRC_THIRD, 3}, {ID_MAP_SRC_ALL, 1}};
  for (const auto& c : cases) {
    Command(c.id);
    EXPECT_EQ(chart->GetSatSource(), c.source) << c.id;
  }
  wxMenuBar* bar = g_mainFrame->GetMenuBar();
  EXPECT_TRUE(bar->IsEnabled(ID_SKY_SAT_SOURCE));
  EXPECT_FALSE(bar->IsEnabled(ID_MAP_SAT_SOURCE));
  // Without a view nothing happens.
  Show(0);
  Command(ID_SKY_SRC_SELECTED);
  EXPECT_EQ(chart->GetSatSource(), 1);
}

// ---- Satellite tools ----

TEST_F(Commands, LockOnSatelliteAndGuidingExcludeEachOther) {
  Start();
  Click(ID_GUIDING, true);
  ASSERT_TRUE(g_mainFrame->IsGuidingMode());
  Click(ID_LOCK_SAT, true);
  EXPECT_TRUE(g_mainFrame->IsSatelliteLocked());
  EXPECT_FALSE(g_mainFrame->IsGuidingMode());
  EXPECT_FALSE(MenuChecked(ID_GUIDING));
  EXPECT_FALSE(ToolPressed(ID_GUIDING));
  Click(ID_GUIDING, true);
  EXPECT_TRUE(g_mainFrame->IsGuidingMode());
  EXPECT_FALSE(g_mainFrame->IsSatelliteLocked());
  EXPECT_FALSE(MenuChecked(ID_LOCK_SAT));
  EXPECT_FALSE(ToolPressed(ID_LOCK_SAT));
  // Switching one off leaves the other off.
  Click(ID_GUIDING, false);
  EXPECT_FALSE(g_mainFrame->IsGuidingMode() || g_mainFrame->IsSatelliteLocked());
}

// Switched off, the tool takes every view's measurement away, the one on a page not shown too, and
// the reading of it in the status bar.
TEST_F(Commands, SwitchingTheDistanceToolOffHidesTheShownMeasurement) {
  Start();
  Click(ID_DISTANCE, true);
  EXPECT_TRUE(g_mainFrame->IsDistanceToolOn());
  EXPECT_TRUE(GetViewHost()->IsDistanceToolOn());
  DistanceAccess::Show(sky);
  DistanceAccess::Show(chart);
  ASSERT_TRUE(sky->IsDistanceShown());
  g_mainFrame->SetFrameStatusText(L"12\u00b034'00\" (12.5667\u00b0)", 0);
  Click(ID_DISTANCE, false);
  EXPECT_FALSE(g_mainFrame->IsDistanceToolOn());
  EXPECT_FALSE(sky->IsDistanceShown());
  EXPECT_FALSE(chart->IsDistanceShown());
  EXPECT_EQ(g_mainFrame->GetFrameStatusText(0), wxString());
  EXPECT_FALSE(ToolPressed(ID_DISTANCE));
}

TEST_F(Commands, AnAddedEventIsTheCurrentTimeWithTheViewsCentre) {
  Start();
  sky->LookAt(35.0, 120.0, true);
  Command(ID_ADD_EVENT);
  const CEventList& events = g_mainFrame->GetEventDialog()->GetEvents();
  ASSERT_EQ(events.Count(), 1);
  EXPECT_EQ(events.At(0).time, g_mainFrame->GetTime());
  EXPECT_EQ(events.At(0).satellite, -1);
  EXPECT_NEAR(events.At(0).viewEl, sky->GetCenterAltitude(), 1e-9);
  EXPECT_NEAR(events.At(0).viewAz, sky->GetCenterAzimuth(), 1e-9);
}

TEST_F(Commands, TheClockToolOffersSetTimeAndNowOnTheSkyAndChartPagesOnly) {
  Start(0);
  CToolBar* tools = g_mainFrame->GetCommandToolBar();
  EXPECT_FALSE(tools->GetToolEnabled(ID_CLOCK_TOOL));
  Show(2);
  EXPECT_TRUE(tools->GetToolEnabled(ID_CLOCK_TOOL));
  Command(ID_CLOCK_TOOL);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], (std::vector<std::pair<int, wxString>>{{ID_TIME_SET, g_options->Translate("mainfrm_menu_time_set")},
                                                              {ID_TIME_NOW, g_options->Translate("mainfrm_menu_time_actualtime")}}));
}

TEST_F(Commands, TheFilterDialogsOkDropsTheSelectionAndTheTrack) {
  Start();
  g_mainFrame->SetSelectedSatellite(0);
  Click(ID_TRACK, true);
  g_mainFrame->SetStatusText("satellite", 1);
  CSatFilterDlg dialog(g_mainFrame);
  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  ok.SetEventObject(dialog.FindWindow(wxID_OK));
  dialog.GetEventHandler()->ProcessEvent(ok);
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), -1);
  EXPECT_FALSE(g_mainFrame->IsTrackModeOn());
  EXPECT_FALSE(MenuChecked(ID_TRACK));
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(1), "");
}

// ---- The tool dialogs ----

// Modal dialogs the commands open, answered without showing them.
class DialogCatcher : public wxModalDialogHook {
 public:
  explicit DialogCatcher(int answer) : answer(answer) { Register(); }
  ~DialogCatcher() override { Unregister(); }
  std::vector<std::string> kinds;
  int answer;

 protected:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<CFovCencterDlg*>(dialog)) kinds.push_back("fov");
    else if (dynamic_cast<CFindStarDlg*>(dialog)) kinds.push_back("star");
    else if (dynamic_cast<FinderDlg*>(dialog)) kinds.push_back("finder");
    else kinds.push_back("other");
    return answer;
  }
  void Exit(wxDialog*) override {}
};

TEST_F(Commands, TheToolCommandsOpenTheirDialogsAndEachMeasurementCommandOneMore) {
  Start();
  DialogCatcher catcher(wxID_CANCEL);
  for (int id : {ID_SET_FOV, ID_FIND_STAR_BSC, ID_FIND_STAR_SKY2000, ID_FIND_STAR_TYCHO2, ID_FINDER}) Command(id);
  EXPECT_EQ(catcher.kinds, (std::vector<std::string>{"fov", "star", "star", "star", "finder"}));
  auto measDialogs = [] {
    std::vector<MeasDlg*> found;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<MeasDlg*>(w)) found.push_back(d);
    return found;
  };
  Command(ID_MEASUREMENTS);
  Command(ID_MEASUREMENTS);
  const std::vector<MeasDlg*> open = measDialogs();
  ASSERT_EQ(open.size(), 2u);
  for (MeasDlg* d : open) {
    EXPECT_TRUE(d->IsShown());
    EXPECT_FALSE(d->IsModal());
    d->Destroy();
  }
  // Without a view the view's dialogs stay shut.
  Show(0);
  for (int id : {ID_SET_FOV, ID_FIND_STAR_BSC, ID_FIND_STAR_TYCHO2, ID_FINDER}) Command(id);
  EXPECT_EQ(catcher.kinds.size(), 5u);
}

TEST_F(Commands, TheFindersOkBringsTheShownViewToTheWindowsTime) {
  Start();
  sky->OnTimeChanged(g_mainFrame->GetTime());
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    SCOPED_TRACE(answer);
    DialogCatcher catcher(answer);
    // Stored in the window only; the view still shows the time before.
    const double later = g_mainFrame->GetTime() + 1.0;
    g_mainFrame->SetTime(later);
    Command(ID_FINDER);
    EXPECT_EQ(catcher.kinds, std::vector<std::string>{"finder"});
    EXPECT_EQ(sky->GetHud()->time == FormatLocalDateTime(later), answer == wxID_OK) << sky->GetHud()->time;
  }
}

// ---- Field-of-view presets ----

std::vector<int> FovMenuIds() {
  std::vector<int> ids;
  for (wxMenuItem* item : g_mainFrame->GetFovMenu()->GetMenuItems()) ids.push_back(item->GetId());
  return ids;
}

// The submenu's rows as the toolkit shows them, not as the menu lists its items: each item's text,
// "-" for a separator.
std::vector<std::string> ShownFovMenu() {
  std::vector<std::string> rows;
  GList* children = gtk_container_get_children(GTK_CONTAINER(g_mainFrame->GetFovMenu()->m_menu));
  for (GList* c = children; c; c = c->next) {
    GtkWidget* item = GTK_WIDGET(c->data);
    if (!gtk_widget_get_visible(item)) continue;
    if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
      rows.push_back("-");
      continue;
    }
    const gchar* label = GTK_IS_MENU_ITEM(item) ? gtk_menu_item_get_label(GTK_MENU_ITEM(item)) : nullptr;
    rows.push_back(label ? label : "?");
  }
  g_list_free(children);
  return rows;
}

TEST_F(Commands, AddPresetIsEnabledByTheCountBeforeEachPresetCommand) {
  Start();
  FovPresetList* presets = g_options->GetFovPresets();
  wxMenuBar* bar = g_mainFrame->GetMenuBar();
  ASSERT_EQ(presets->Count(), 3);  // as shipped
  Command(ID_CLEAR_PRESETS);
  EXPECT_EQ(presets->Count(), 0);
  EXPECT_FALSE(bar->IsEnabled(ID_ADD_PRESET)) << "counted before clearing";
  const int sep = wxID_SEPARATOR;
  EXPECT_EQ(FovMenuIds(), (std::vector<int>{ID_SET_FOV, sep, ID_ADD_PRESET, ID_CLEAR_PRESETS}));
  auto tr = [](const char* key) { return std::string(g_options->Translate(key).utf8_str()); };
  const std::vector<std::string> cleared = {tr("mainfrm_menu_setfov"), "-", tr("mainfrm_menu_addpreset"),
                                            tr("mainfrm_menu_clearall")};
  EXPECT_EQ(ShownFovMenu(), cleared);
  // The field-of-view tool is a preset command too; it pops the submenu up.
  Command(ID_FOV);
  EXPECT_TRUE(bar->IsEnabled(ID_ADD_PRESET));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].size(), 4u);
  EXPECT_EQ(popups[0][2].first, ID_ADD_PRESET);
  for (int n = 1; n <= 3; ++n) {
    Command(ID_ADD_PRESET);
    EXPECT_EQ(presets->Count(), n);
    EXPECT_TRUE(bar->IsEnabled(ID_ADD_PRESET)) << n;
  }
  EXPECT_EQ(FovMenuIds(), (std::vector<int>{ID_SET_FOV, sep, 10045, 10046, 10047, sep, ID_ADD_PRESET, ID_CLEAR_PRESETS}));
  const std::vector<std::string> shown = ShownFovMenu();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "-"), 2);
  // A fourth adds nothing and leaves the item disabled.
  Command(ID_ADD_PRESET);
  EXPECT_EQ(presets->Count(), 3);
  EXPECT_FALSE(bar->IsEnabled(ID_ADD_PRESET));
  // The list is on disk after every change.
  FovPresetList saved;
  wxArrayString messages;
  ASSERT_TRUE(ReadFovPresetFile(ResolvePath("Data/fovpresets.dat"), saved, messages));
  EXPECT_EQ(saved.Count(), 3);
  Command(ID_CLEAR_PRESETS);
  EXPECT_FALSE(bar->IsEnabled(ID_ADD_PRESET));
  saved.Clear();
  ASSERT_TRUE(ReadFovPresetFile(ResolvePath("Data/fovpresets.dat"), saved, messages));
  EXPECT_EQ(saved.Count(), 0);
  EXPECT_EQ(FovMenuIds(), (std::vector<int>{ID_SET_FOV, sep, ID_ADD_PRESET, ID_CLEAR_PRESETS}));
  EXPECT_EQ(ShownFovMenu(), cleared);
}

TEST_F(Commands, APresetListThatCannotBeWrittenIsSaidAndKeptForTheSession) {
  Start();
  FovPresetList* presets = g_options->GetFovPresets();
  Command(ID_CLEAR_PRESETS);
  kvtest::FileBlocked blocked(dir / "Data/fovpresets.dat");
  dir.boxes.clear();
  for (int command : {ID_ADD_PRESET, ID_CLEAR_PRESETS}) {
    Command(command);
    ASSERT_EQ(dir.boxes.size(), 1u) << command;
    EXPECT_EQ(dir.boxes[0].caption, "Error");
    EXPECT_EQ(dir.boxes[0].text, "Error while opening file Data/fovpresets.dat: Is a directory");
    dir.boxes.clear();
    if (command == ID_ADD_PRESET) {
      EXPECT_EQ(presets->Count(), 1);
    }
  }
  EXPECT_EQ(presets->Count(), 0);
}

TEST_F(Commands, APresetTakesTheViewsStateAndGivesBackItsFlipsFieldAndOnlyAnEquatorialMount) {
  Start();
  FovPresetList* presets = g_options->GetFovPresets();
  Command(ID_CLEAR_PRESETS);
  Click(ID_EQ_MOUNT, false);
  Click(ID_FLIP_VERTICAL, true);
  Click(ID_FLIP_HORIZONTAL, false);
  Command(ID_ADD_PRESET);
  ASSERT_EQ(presets->Count(), 1);
  const FovPreset* p = presets->Item(0);
  EXPECT_DOUBLE_EQ(p->fov, sky->GetViewFov());
  EXPECT_FALSE(p->equatorialMount);
  EXPECT_TRUE(p->verticalFlip);
  EXPECT_FALSE(p->horizontalFlip);
  const double fov = p->fov;

  // The preset made with the horizontal mount, applied to an equatorial view elsewhere.
  Click(ID_EQ_MOUNT, true);
  Click(ID_FLIP_VERTICAL, false);
  Click(ID_FLIP_HORIZONTAL, true);
  Command(ID_ZOOM_IN);
  Command(ID_PRESET_FIRST);
  EXPECT_EQ(sky->GetMountType(), 1);
  EXPECT_TRUE(sky->IsFlipVertical());
  EXPECT_FALSE(sky->IsFlipHorizontal());
  EXPECT_NEAR(sky->GetViewFov(), fov, 1e-9);
  EXPECT_TRUE(MenuChecked(ID_EQ_MOUNT));
  EXPECT_TRUE(MenuChecked(ID_FLIP_VERTICAL));
  EXPECT_FALSE(MenuChecked(ID_FLIP_HORIZONTAL));
  EXPECT_TRUE(ToolPressed(ID_FLIP_VERTICAL));
  // An equatorial preset brings the equatorial mount; a preset that is not there does nothing.
  presets->Item(0)->equatorialMount = true;
  Click(ID_EQ_MOUNT, false);
  Command(ID_PRESET_FIRST);
  EXPECT_EQ(sky->GetMountType(), 1);
  EXPECT_TRUE(MenuChecked(ID_EQ_MOUNT));
  Click(ID_FLIP_VERTICAL, false);
  Command(ID_PRESET_FIRST + 1);
  EXPECT_FALSE(sky->IsFlipVertical());

  // On the chart, whose zoom is no field, a preset keeps the field in degrees, as its menu item says,
  // and gives it back at the centre the chart looks at then.
  Command(ID_CLEAR_PRESETS);
  Show(2);
  chart->LookAt(50, 100, false);
  chart->SetFov(20, false);
  Command(ID_ADD_PRESET);
  ASSERT_EQ(presets->Count(), 1);
  EXPECT_NEAR(presets->Item(0)->fov, 20, 1e-4);
  chart->SetZoom(100, false);
  chart->LookAt(25, 300, false);
  Command(ID_PRESET_FIRST);
  EXPECT_NEAR(chart->GetFov(), 20, 1e-4);
  EXPECT_NEAR(chart->GetCenterAltitude(), 25, 1e-9);
  EXPECT_NEAR(chart->GetCenterAzimuth(), 300, 1e-9);
}

// ---- Commands typed into the calculations page ----

void Type(const wxString& text) {
  auto* find = dynamic_cast<wxTextCtrl*>(g_mainFrame->GetCalcPage()->FindWindow(ID_CALC_FIND));
  ASSERT_NE(find, nullptr);
  find->ChangeValue(text);
  wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_CALC_FIND);
  enter.SetEventObject(find);
  find->GetEventHandler()->ProcessEvent(enter);
}

TEST_F(Commands, TypedMirrorCommandsShowTheChartAndTellTheAnalysisProblems) {
  Start(0);
  dir.boxes.clear();
  // Without a file name nothing happens.
  Type("$fload");
  Type("  $fload   ");
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetSelection(), 0);
  EXPECT_TRUE(dir.boxes.empty());
  Type("$fload nosuch.txt");
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetSelection(), 2);
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, "Can't open file Data/nosuch.txt: No such file or directory\n");
  EXPECT_EQ(dir.boxes[0].caption, "Calculation status:");
  EXPECT_EQ(dir.boxes[0].style, wxOK);
  EXPECT_TRUE(g_satDatabase->GetMirrorFits().empty());
  // Only the start of the text counts.
  Show(0);
  Type("$fclear all of them");
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetSelection(), 2);
  EXPECT_TRUE(g_satDatabase->GetMirrorFits().empty());
  Show(0);
  Type("$other");
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetSelection(), 0);
  EXPECT_EQ(dir.boxes.size(), 1u);
}

// ---- Night vision ----

std::vector<std::uint32_t> Colours() {
  std::vector<std::uint32_t> c;
  for (int e = 0; e < kvcolours::kElementCount; ++e) c.push_back(kvcolours::GetSysColour(e));
  return c;
}

TEST_F(Commands, NightVisionTwiceOnThenOffGivesBackTheColoursOfBefore) {
  Start(0);
  CGUIPanel* page = g_mainFrame->GetCalcPage();
  const std::vector<std::uint32_t> before = Colours();
  ASSERT_FALSE(kvcolours::IsPaletteReplaced());
  Command(ID_NIGHTVISION);
  EXPECT_TRUE(g_mainFrame->IsNightVision());
  EXPECT_TRUE(kvcolours::IsPaletteReplaced());
  EXPECT_EQ(kvcolours::GetSysColour(kvcolours::kWindowText), kvcolours::PackRgb(192, 48, 48));
  EXPECT_EQ(kvcolours::GetSysColour(kvcolours::kButtonFace), kvcolours::PackRgb(110, 0, 0));
  EXPECT_EQ(page->GetBackgroundColour(), wxColour(110, 0, 0));
  // The map's satellite lists take the night palette as a view's night mode.
  CSatList* mapList = g_mainFrame->GetMapView()->GetRightPanel()->GetAllList();
  EXPECT_TRUE(mapList->GetNightPalette());
  EXPECT_TRUE(GetViewHost()->IsNightVision());
  // A second switch on changes nothing; the colours saved are still those of before.
  g_mainFrame->SetNightVision(true);
  Command(ID_NIGHTVISION);
  EXPECT_FALSE(g_mainFrame->IsNightVision());
  EXPECT_EQ(Colours(), before);
  EXPECT_FALSE(kvcolours::IsPaletteReplaced());
  EXPECT_EQ(page->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  EXPECT_FALSE(mapList->GetNightPalette());
  // Off while off touches nothing, not even a colour the page was given since.
  page->SetBackgroundColour(*wxBLUE);
  g_mainFrame->SetNightVision(false);
  EXPECT_EQ(page->GetBackgroundColour(), *wxBLUE);
  EXPECT_EQ(Colours(), before);
  EXPECT_FALSE(kvcolours::IsPaletteReplaced());
}

TEST_F(Commands, ClosingTheWindowInNightVisionGivesBackTheColours) {
  Start(0);
  const std::vector<std::uint32_t> before = Colours();
  g_mainFrame->SetNightVision(true);
  ASSERT_TRUE(kvcolours::IsPaletteReplaced());
  dir.Close();
  EXPECT_EQ(g_mainFrame, nullptr);
  EXPECT_FALSE(kvcolours::IsPaletteReplaced());
  EXPECT_EQ(Colours(), before);
}

// Daylight acts on every view, not only the shown one.
TEST(CommandsOnEveryView, DaylightReachesEveryView) {
  apptest::RecordingViewsOnly viewsOnly;
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  auto* first = new apptest::RecordingView(g_mainFrame->GetNotebook());
  auto* second = new apptest::RecordingView(g_mainFrame->GetNotebook());
  g_mainFrame->AddViewPage(first, first, ShownPage::Sky, "Sky", 1, true);
  g_mainFrame->AddViewPage(second, second, ShownPage::Chart, "Chart", 2, false);
  Click(ID_DAYLIGHT, true);
  EXPECT_TRUE(first->daylight);
  EXPECT_TRUE(second->daylight);
  EXPECT_TRUE(MenuChecked(ID_DAYLIGHT));
  Click(ID_DAYLIGHT, false);
  EXPECT_FALSE(first->daylight || second->daylight);
  EXPECT_FALSE(MenuChecked(ID_DAYLIGHT));
}

}  // namespace
