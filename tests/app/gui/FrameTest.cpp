// The main window's menus, page commands and clock, with a stand-in view page where a view is needed.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "TestTicks.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/MenuTable.h"
#include "app/ToolBar.h"
#include "core/JulianDate.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

using apptest::StandInView;
using apptest::WorkDir;

namespace {

// A main window without the rest of the program (its settings then read as a fresh installation's).
struct BareFrame : ::testing::Test {
  apptest::RecordingViewsOnly viewsOnly;
  apptest::BoxesAnswered boxes;
  KestravonFrame* frame = nullptr;
  StandInView* sky = nullptr;
  void SetUp() override {
    frame = new KestravonFrame("", wxDefaultPosition, wxSize(800, 600));
    sky = new StandInView(frame->GetNotebook(), 1);
    frame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, false);
    frame->Show();
  }
  void TearDown() override {
    if (g_mainFrame) delete g_mainFrame;
  }
  void ShowPage(int index) { frame->GetNotebook()->SetSelection(index); }
};

TEST(Menus, EveryItemHasItsCaptionFromTheLanguageFileAndItsAccelerator) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  wxMenuBar* bar = g_mainFrame->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), static_cast<size_t>(MENU_COUNT));
  for (int i = 0; i < MENU_COUNT; ++i) {
    EXPECT_FALSE(g_options->Translate(kTopMenuKeys[i]).empty()) << kTopMenuKeys[i];
    EXPECT_EQ(bar->GetMenuLabelText(i), g_options->Translate(kTopMenuKeys[i]));
  }
  auto check = [&](const MenuEntry& e) {
    wxMenuItem* item = bar->FindItem(e.id);
    ASSERT_NE(item, nullptr) << e.captionKey;
    wxString caption = g_options->Translate(e.captionKey);
    EXPECT_FALSE(caption.empty()) << e.captionKey;
    if (e.kind == MenuKind::Submenu) {
      EXPECT_NE(item->GetSubMenu(), nullptr) << e.captionKey;
      EXPECT_EQ(item->GetItemLabelText(), caption);
      return;
    }
    // The toolkit keeps the tab only with an accelerator after it.
    wxString accel = e.accelerator;
    EXPECT_EQ(item->GetItemLabel(), accel.empty() ? caption : caption + "\t" + accel) << e.captionKey;
    // Control and function keys work as accelerators; the page keys reach the view as keys.
    if (accel.StartsWith("Ctrl-") || accel.StartsWith("F")) {
      std::unique_ptr<wxAcceleratorEntry> entry(item->GetAccel());
      ASSERT_NE(entry, nullptr) << e.captionKey;
      EXPECT_EQ(entry->ToString(), accel.StartsWith("Ctrl-") ? "Ctrl+" + accel.Mid(5) : accel) << e.captionKey;
    }
    EXPECT_EQ(item->IsCheck(), e.kind == MenuKind::Check) << e.captionKey;
    EXPECT_EQ(item->IsRadio(), e.kind == MenuKind::Radio) << e.captionKey;
    EXPECT_EQ(g_mainFrame->GetPageClass(e.id), e.pageClass) << e.captionKey;
  };
  for (const MenuEntry& e : MainMenuEntries()) {
    if (e.kind == MenuKind::Separator) continue;
    check(e);
    for (const MenuEntry& s : SubmenuEntries(e.submenu))
      if (s.kind != MenuKind::Separator) check(s);
  }
  // Items sit in their menus in table order, separators included, and each takes its row as the
  // toolkit draws the menu: a line between two groups is seen.
  const auto rows = [](wxMenu* menu) {
    std::vector<std::string> shown;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu->m_menu));
    for (GList* c = children; c; c = c->next) {
      GtkWidget* row = GTK_WIDGET(c->data);
      int height = 0;
      gtk_widget_get_preferred_height(row, nullptr, &height);
      if (!gtk_widget_get_visible(row) || height <= 0) continue;
      const char* label = GTK_IS_SEPARATOR_MENU_ITEM(row) ? "-" : gtk_menu_item_get_label(GTK_MENU_ITEM(row));
      shown.push_back(wxString::FromUTF8(label ? label : "").BeforeFirst('\t').utf8_string());
    }
    g_list_free(children);
    return shown;
  };
  const auto caption = [](const MenuEntry& e) {
    return e.kind == MenuKind::Separator ? std::string("-") : g_options->Translate(e.captionKey).utf8_string();
  };
  for (int m = 0; m < MENU_COUNT; ++m) {
    SCOPED_TRACE(kTopMenuKeys[m]);
    std::vector<int> expected, actual;
    std::vector<std::string> expectedRows;
    for (const MenuEntry& e : MainMenuEntries()) {
      if (e.menu != m) continue;
      expected.push_back(e.kind == MenuKind::Separator ? wxID_SEPARATOR : e.id);
      expectedRows.push_back(caption(e));
      if (e.kind != MenuKind::Submenu || e.submenu == SubmenuKind::Fov) continue;  // presets join that one
      std::vector<std::string> subRows;
      for (const MenuEntry& s : SubmenuEntries(e.submenu)) subRows.push_back(caption(s));
      EXPECT_EQ(rows(bar->FindItem(e.id)->GetSubMenu()), subRows) << e.captionKey;
    }
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) actual.push_back(item->GetId());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(rows(bar->GetMenu(m)), expectedRows);
  }
}

TEST(Menus, OnlyCommandsThatCanActOnTheShownPageAreEnabled) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  wxMenuBar* bar = g_mainFrame->GetMenuBar();
  auto enabledIds = [&] {
    std::set<int> ids;
    for (const MenuEntry& e : MainMenuEntries())
      if (e.kind != MenuKind::Separator && bar->IsEnabled(e.id)) ids.insert(e.id);
    return ids;
  };
  // Calculations page: the commands of every page.
  EXPECT_EQ(enabledIds(), (std::set<int>{ID_QUIT, ID_FULLSCREEN, ID_NIGHTVISION, ID_OPTIONS, ID_ABOUT, ID_SAT_DATABASE,
                                        ID_SAT_EPHEMERIS, ID_SAT_FILTER}));
  auto* sky = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  // A view page: every command of its classes.
  auto idsOfPage = [](ShownPage page) {
    std::set<int> ids;
    for (const MenuEntry& e : MainMenuEntries())
      if (e.kind != MenuKind::Separator && IsPageClassEnabled(e.pageClass, page)) ids.insert(e.id);
    return ids;
  };
  EXPECT_EQ(enabledIds(), idsOfPage(ShownPage::Sky));
  // A map page: the commands of the map's classes; the clock tool belongs to the sky and the chart.
  auto* map = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(map, map, ShownPage::Map, "Map", 3, true);
  EXPECT_EQ(enabledIds(), idsOfPage(ShownPage::Map));
  EXPECT_TRUE(bar->IsEnabled(ID_RIGHT_PANEL));
  EXPECT_FALSE(g_mainFrame->GetCommandToolBar()->GetToolEnabled(ID_CLOCK_TOOL));
  g_mainFrame->GetNotebook()->SetSelection(0);
  EXPECT_FALSE(bar->IsEnabled(ID_RIGHT_PANEL));
  EXPECT_FALSE(bar->IsEnabled(ID_TIME_NOW));
}

// A menu item as the user sees it: its command (wxID_ANY for one of none), its text, whether it can be chosen.
struct MenuItemState {
  int id;
  wxString label;
  bool enabled;
  bool operator==(const MenuItemState& o) const { return id == o.id && label == o.label && enabled == o.enabled; }
};
std::ostream& operator<<(std::ostream& out, const MenuItemState& i) {
  return out << "{" << i.id << " \"" << i.label.utf8_string() << "\" " << (i.enabled ? "on" : "off") << "}";
}

// Every shipped preset can be chosen; a file with more presets than the menu has commands lists the
// further ones greyed, with a line saying why, instead of leaving them out.
TEST(Menus, TheFieldOfViewSubmenuOffersThreePresetsAndTellsOfFurtherOnes) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  FovPresetList* presets = g_options->GetFovPresets();
  using Item = MenuItemState;
  auto layout = [] {
    std::vector<Item> items;
    for (wxMenuItem* item : g_mainFrame->GetFovMenu()->GetMenuItems())
      items.push_back({item->IsSeparator() ? wxID_SEPARATOR : item->GetId() < 0 ? wxID_ANY : item->GetId(),
                       item->IsSeparator() ? wxString() : item->GetItemLabel(), item->IsEnabled()});
    return items;
  };
  auto caption = [&](int i) {
    const FovPreset* p = presets->Item(i);
    return wxString::FromUTF8(FovPresetCaption(p->fov, p->equatorialMount, p->verticalFlip, p->horizontalFlip));
  };
  const Item sep{wxID_SEPARATOR, "", true};
  const Item setFov{ID_SET_FOV, g_options->Translate("mainfrm_menu_setfov"), true};
  const Item tail[] = {sep, {ID_ADD_PRESET, g_options->Translate("mainfrm_menu_addpreset"), true},
                       {ID_CLEAR_PRESETS, g_options->Translate("mainfrm_menu_clearall"), true}};
  auto with = [&](std::vector<Item> middle) {
    std::vector<Item> all{setFov, sep};
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), std::begin(tail), std::end(tail));
    return all;
  };
  // As shipped: each preset of the file is a command.
  ASSERT_EQ(presets->Count(), 3);
  EXPECT_EQ(layout(), with({{10045, caption(0), true}, {10046, caption(1), true}, {10047, caption(2), true}}));
  EXPECT_EQ(caption(2), wxString::FromUTF8("0.5\xC2\xB0, eq. mount, ver. flip, hor. flip"));

  presets->Add(new FovPreset{12.5, true, false, true});
  presets->Add(new FovPreset{45, false, false, false});
  g_mainFrame->BuildFovMenu();
  const wxString beyond = g_options->Translate("mainfrm_menu_presets_beyond");
  EXPECT_EQ(beyond, "Only the first three presets can be chosen");
  EXPECT_EQ(layout(), with({{10045, caption(0), true},
                            {10046, caption(1), true},
                            {10047, caption(2), true},
                            {wxID_ANY, wxString::FromUTF8("12.5\xC2\xB0, eq. mount, hor. flip"), false},
                            {wxID_ANY, wxString::FromUTF8("45.0\xC2\xB0, hor. mount"), false},
                            {wxID_ANY, beyond, false}}));

  presets->Clear();
  g_mainFrame->BuildFovMenu();
  EXPECT_EQ(layout(), (std::vector<Item>{setFov, sep, tail[1], tail[2]}));
  presets->Add(new FovPreset{12.5, true, false, true});
  g_mainFrame->BuildFovMenu();
  EXPECT_EQ(layout(), with({{10045, wxString::FromUTF8("12.5\xC2\xB0, eq. mount, hor. flip"), true}}));
}

TEST_F(BareFrame, TheStartStateStoresTheTimeBeforeTheViewDrawsIt) {
  ShowPage(1);
  frame->StopTimeRun();  // the page change has started the real time a fresh installation asks for
  sky->told.clear();
  sky->frameTime.clear();
  double before = GetCurrentJd();
  frame->ApplyStartState();
  double after = GetCurrentJd();
  ASSERT_EQ(sky->told.size(), 1u);
  EXPECT_DOUBLE_EQ(sky->frameTime[0], sky->told[0]);
  // Without a saved time: the computer's time of that moment (millisecond fields, hence the margin).
  EXPECT_GE(sky->told[0], before - 0.002 / 86400.0);
  EXPECT_LE(sky->told[0], after + 0.002 / 86400.0);
  // Only once.
  frame->ApplyStartState();
  EXPECT_EQ(sky->told.size(), 1u);
}

TEST_F(BareFrame, APendingRealTimeStartsAtTheFirstPageChangeToAView) {
  frame->ApplyStartState();  // calculations page shown: nothing runs yet
  EXPECT_TRUE(frame->IsStartRealTimePending());
  EXPECT_FALSE(frame->IsTimeRunning());
  ShowPage(1);
  EXPECT_FALSE(frame->IsStartRealTimePending());
  EXPECT_TRUE(frame->IsRealTimeMode());
  EXPECT_TRUE(sky->realTime);
}

TEST_F(BareFrame, ARunningClockIsDrivenByItsTimerWithoutAnyInputAndStopsOnTheCalculationsPage) {
  // The millisecond counter is the test's: it moves 20 ms before each stretch of the event loop, and the
  // times the view is told must come from it, however late a loaded machine runs the timer.
  kvtest::TestTicks ticks;
  ShowPage(1);
  frame->SetTime(LocalCalendarToJd(2030, 1, 1, 0, 0, 0, 0));
  const double start = frame->GetTime();
  frame->SetSimulationRun(true);
  EXPECT_TRUE(frame->IsClockTimerRunning());
  const std::uint32_t startTicks = ticks.Now();
  sky->told.clear();
  for (int stretch = 0; stretch < 300 && sky->told.size() < 5; ++stretch) {
    ticks.Advance(20);
    apptest::RunEventLoopFor(100);
  }
  ASSERT_GE(sky->told.size(), 5u) << "the timer did not drive the clock";
  const double counted = (ticks.Now() - startTicks) * 0.001;
  for (size_t i = 0; i < sky->told.size(); ++i) {
    const double offset = (sky->told[i] - start) * 86400.0;
    if (i > 0) {
      EXPECT_GT(sky->told[i], sky->told[i - 1]);
    }
    // A whole number of the counter's 20 ms moves, never beyond what it counted.
    EXPECT_NEAR(offset / 0.02, std::round(offset / 0.02), 1e-3) << offset;
    EXPECT_LE(offset, counted + 1e-4);
  }
  EXPECT_GT((frame->GetTime() - start) * 86400.0, 0.0);
  // The calculations page has no view: the clock keeps its mode but its timer stops.
  ShowPage(0);
  EXPECT_TRUE(kvtest::WaitUntil([&] { return !frame->IsClockTimerRunning(); }));
  EXPECT_TRUE(frame->IsTimeRunning());
  size_t told = sky->told.size();
  ticks.Advance(500);
  apptest::RunEventLoopFor(100);
  EXPECT_EQ(sky->told.size(), told);
  // Stepping stops the clock and its timer.
  ShowPage(1);
  EXPECT_TRUE(frame->IsClockTimerRunning());
  frame->StepTimeForward();
  EXPECT_FALSE(frame->IsTimeRunning());
  EXPECT_FALSE(frame->IsClockTimerRunning());
  EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_SIMULATION));
}

TEST_F(BareFrame, TheTimeCommandsReachTheClock) {
  ShowPage(1);
  double start = LocalCalendarToJd(2030, 6, 1, 12, 0, 0, 0);
  frame->SetTime(start);
  auto command = [&](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  command(ID_TIME_FORWARD);
  command(ID_TIME_FORWARD);
  command(ID_TIME_BACK);
  EXPECT_NEAR((frame->GetTime() - start) * 86400.0, 1.0, 1e-3);  // TimeStep of a fresh installation: 1 s
  frame->GetMenuBar()->Check(ID_SIMULATION, true);
  command(ID_SIMULATION);
  EXPECT_TRUE(frame->IsSimulationMode());
  command(ID_TIME_NOW);
  EXPECT_TRUE(frame->IsRealTimeMode());
  EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_SIMULATION));
}

TEST_F(BareFrame, KeyboardNavigationNeverChangesThePageAndReachesTheViewAsPageKeys) {
  ShowPage(1);
  // The view hands the key back as the application object does with keys nobody handles.
  std::vector<int> keys;
  sky->Bind(wxEVT_KEY_DOWN, [&keys](wxKeyEvent& key) {
    keys.push_back(key.GetKeyCode());
    g_mainFrame->ForwardPageKey(key);
  });
  for (bool forward : {true, false}) {
    wxNavigationKeyEvent nav;
    nav.SetDirection(forward);
    nav.SetFromTab(false);
    nav.SetEventObject(frame->GetNotebook());
    frame->GetNotebook()->GetEventHandler()->ProcessEvent(nav);
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), 1);
  }
  EXPECT_EQ(keys, (std::vector<int>{WXK_PAGEDOWN, WXK_PAGEUP}));
}

// Page Up and Page Down that no control took reach the view from the main window's own controls only:
// a modal dialog keeps them (a number field pages its value there) while the main window waits for it.
TEST_F(BareFrame, PageKeysOfAModalDialogStayInTheDialog) {
  ShowPage(1);
  std::vector<int> keys;
  sky->Bind(wxEVT_KEY_DOWN, [&keys](wxKeyEvent& key) { keys.push_back(key.GetKeyCode()); });
  const auto pressIn = [](wxWindow* control, int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(control);
    g_mainFrame->ForwardPageKey(key);
    return key.GetSkipped();
  };
  wxDialog dialog(frame, wxID_ANY, "");
  auto* field = new wxSpinCtrl(&dialog, wxID_ANY);
  kvtest::WhileOpen open([&](wxDialog*) {
    EXPECT_TRUE(pressIn(field, WXK_PAGEUP));
    EXPECT_TRUE(pressIn(field, WXK_PAGEDOWN));
  });
  dialog.ShowModal();
  ASSERT_TRUE(open.hadKeyboard);
  EXPECT_TRUE(keys.empty()) << "a key of the dialog reached the view";
  EXPECT_FALSE(pressIn(frame->GetCommandToolBar(), WXK_PAGEUP));
  EXPECT_EQ(keys, std::vector<int>{WXK_PAGEUP}) << "a key of the main window's own did not reach the view";
}

}  // namespace

namespace {

TEST(Menus, CheckMarksFollowTheSkySettings) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  wxMenuBar* bar = g_mainFrame->GetMenuBar();
  struct Case {
    int mount;
    bool vertical, horizontal;
  } cases[] = {{1, false, true}, {2, true, false}, {1, true, true}, {2, false, false}};
  for (const Case& c : cases) {
    g_options->SkyMountType->SetValue(c.mount);
    g_options->SkyFlipVertical->SetValue(c.vertical);
    g_options->SkyFlipHorizontal->SetValue(c.horizontal);
    g_mainFrame->SyncMountCheck();
    g_mainFrame->SyncFlipVerticalCheck();
    g_mainFrame->SyncFlipHorizontalCheck();
    EXPECT_EQ(bar->IsChecked(ID_EQ_MOUNT), c.mount == 1);
    EXPECT_EQ(bar->IsChecked(ID_FLIP_VERTICAL), c.vertical);
    EXPECT_EQ(bar->IsChecked(ID_FLIP_HORIZONTAL), c.horizontal);
  }
  g_mainFrame->CheckRightPanelItem(false);
  EXPECT_FALSE(bar->IsChecked(ID_RIGHT_PANEL));
}

}  // namespace
