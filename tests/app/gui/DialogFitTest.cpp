// Every dialog of a started program on a 1280 x 800 screen, as each opener shows it: no control is
// drawn smaller than the toolkit needs to draw it whole, none runs past the edge of what holds it,
// every list column is as wide as its header and its cells, and the dialog lies wholly on the screen.
// The tests run on an X server of exactly that size of their own (KV_TEST_SCREEN, set by the test
// list), so the toolkit places and sizes the dialogs for it as it would for a person.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/slider.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "LayoutCheck.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "app/TimeSliderDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatInfoDlg.h"
#include "catalogue/SatList.h"
#include "download/gui/DownloadDlg.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "observations/MeasDialogs.h"
#include "observations/MeasDlg.h"
#include "observations/Measurement.h"
#include "predictions/SetupColumnsDlg.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/SettingControls.h"
#include "views/FindStarDlg.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"

namespace {

const wxSize kScreen(1280, 800);

// Shows a window, lets it take its size, and reports what of it is cut off.
// Dialogs show every column of their lists, except the database dialog, whose lists are built to
// scroll sideways.

// The window's rectangle on the screen as the window system has it.
wxRect ShownRect(wxWindow* window) {
  GdkWindow* shown = window->GetHandle() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
  GdkRectangle r{};
  if (shown) gdk_window_get_frame_extents(shown, &r);
  return wxRect(r.x, r.y, r.width, r.height);
}

// Paints of a window counted, and whether it was given a new size or place since the last one.
struct Settling {
  int calmPaints = 0;
  bool configured = false;
  static void AfterPaint(GdkFrameClock*, gpointer data) {
    auto* s = static_cast<Settling*>(data);
    s->calmPaints = s->configured ? 0 : s->calmPaints + 1;
    s->configured = false;
  }
  static gboolean Configured(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Settling*>(data)->configured = true;
    return FALSE;
  }
};

// Runs the toolkit until the shown top-level window has been drawn twice in a row without a new size
// or place in between. A window whose contents ask for more room once they are drawn (GTK gives some
// texts their own font only then) is resized after its first paint, and GTK draws it no more until
// that size has come: the window is then as large, and where, it stays.
bool WaitUntilSettled(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!shown) return false;
  GdkFrameClock* clock = gdk_window_get_frame_clock(shown);
  Settling settling;
  const gulong painted = g_signal_connect(clock, "after-paint", G_CALLBACK(Settling::AfterPaint), &settling);
  const gulong configured = g_signal_connect(widget, "configure-event", G_CALLBACK(Settling::Configured), &settling);
  const bool settled = kvtest::WaitUntil([&] {
    gtk_widget_queue_draw(widget);
    return settling.calmPaints >= 2;
  });
  g_signal_handler_disconnect(clock, painted);
  g_signal_handler_disconnect(widget, configured);
  return settled;
}

void Inspect(wxWindow* window, const std::string& name) {
  SCOPED_TRACE(name);
  window->Show();
  window->Raise();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return window->IsShownOnScreen() && ShownRect(window).width > 1; }));
  EXPECT_TRUE(WaitUntilSettled(window)) << name << " does not come to rest";
  wxTheApp->ProcessIdle();
  const bool allColumnsInView = dynamic_cast<wxDialog*>(window) && !dynamic_cast<CSatDlg*>(window);
  for (const std::string& fault : kvtest::LayoutFaults(window, allColumnsInView))
    ADD_FAILURE() << name << ": " << fault;
  const wxRect shown = ShownRect(window);
  EXPECT_LE(shown.width, kScreen.x) << name << " is wider than the screen";
  EXPECT_LE(shown.height, kScreen.y) << name << " is taller than the screen";
  const wxRect screen = wxDisplay(0u).GetClientArea();
  EXPECT_TRUE(screen.Contains(shown)) << name << " at " << shown.x << "," << shown.y << " size " << shown.width << "x"
                                      << shown.height << " lies partly off the screen";
  kvtest::SaveScreenshot(window, "fit_" + name);
}

// Every dialog shown modally while it lives is inspected instead of run, then answered Cancel;
// message boxes are answered OK.
class Inspector : public wxModalDialogHook {
 public:
  // With `centredOn`, each dialog must also be shown centred over that window. `inside` runs while the
  // first dialog is open, to open the dialogs it opens itself.
  explicit Inspector(std::string name, wxWindow* centredOn = nullptr, std::function<void(wxDialog*)> inside = nullptr)
      : m_name(std::move(name)), m_centredOn(centredOn), m_inside(std::move(inside)) {
    Register();
  }
  ~Inspector() override { Unregister(); }
  int seen = 0;
  std::vector<std::type_index> types;  // of the dialogs seen, in order

 protected:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) return wxID_OK;
    ++seen;
    types.emplace_back(typeid(*dialog));
    const std::string name = m_name + (seen > 1 ? "_" + std::to_string(seen) : "");
    Inspect(dialog, name);
    if (m_inside && seen == 1) m_inside(dialog);
    // An angle's editor opens under the pointer, as a pop-up does.
    if (m_centredOn && !dynamic_cast<AngleEditorDialog*>(dialog)) {
      const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
      const wxPoint wanted = m_centredOn->GetScreenRect().GetPosition() + m_centredOn->GetSize() / 2;
      EXPECT_NEAR(centre.x, wanted.x, 10) << name << " is not centred over its window";
      EXPECT_NEAR(centre.y, wanted.y, 10) << name << " is not centred over its window";
    }
    dialog->Hide();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::string m_name;
  wxWindow* m_centredOn;
  std::function<void(wxDialog*)> m_inside;
};

struct DialogFit : ::testing::Test {
  apptest::WorkDir dir;
  void SetUp() override {
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), kScreen)
        << "these tests need a screen of 1280 x 800: run them with KV_TEST_SCREEN=1280x800";
    ASSERT_TRUE(dir.StartAt(kScreen));
    ASSERT_TRUE(kvtest::WaitUntil([] { return g_mainFrame->GetStatusBar()->GetSize().x <= kScreen.x; }));
  }
  void TearDown() override { dir.Close(); }
  void ShowPage(int page) {
    g_mainFrame->GetNotebook()->SetSelection(page);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetNotebook()->GetPage(page)->IsShownOnScreen(); }));
  }
};

TEST_F(DialogFit, TheOptionsDialogAndEveryDialogItsButtonsOpen) {
  COptionsDlg* options = g_mainFrame->GetOptionsDialog();
  options->FillControls();
  options->Centre();
  wxNotebook* pages = options->GetNotebook();
  for (size_t p = 0; p < pages->GetPageCount(); ++p) {
    pages->SetSelection(p);
    const std::string page = "options_" + std::to_string(p);
    Inspect(options, page);
    // The buttons of the page's settings and of the result columns.
    std::vector<wxButton*> buttons;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
      if (auto* b = dynamic_cast<wxButton*>(w)) {
        const int id = b->GetId();
        if (dynamic_cast<CButtonCtrl*>(b) || (id >= ID_OPT_PASS_COLUMNS && id <= ID_OPT_FLARE_COLUMNS))
          buttons.push_back(b);
      }
      for (wxWindow* c : w->GetChildren()) collect(c);
    };
    collect(pages->GetPage(p));
    for (size_t i = 0; i < buttons.size(); ++i) {
      Inspector inspector(page + "_button" + std::to_string(i), options);
      kvtest::Click(buttons[i]);
    }
  }
  options->Hide();
}

// Selects the satellite's row alone in the list and right-clicks it, as the user does.
void RightClickRow(CSatList* list, int satellite) {
  long row = -1;
  for (long i = 0; i < list->GetItemCount(); ++i) {
    list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    if (static_cast<ITEM*>(list->Model().GetShownItemAt(i))->index == satellite) row = i;
  }
  ASSERT_GE(row, 0) << "the list does not show the satellite";
  list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
  click.SetEventObject(list);
  click.m_itemIndex = row;
  list->GetEventHandler()->ProcessEvent(click);
}

// A menu command of the dialog's, as its pop-up menus send it.
void SendMenuCommand(wxWindow* window, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(command);
}

// Each dialog from each place that opens it: the map's satellite lists, the views' pop-up menus, the
// satellite database dialog and the main menu. Each opener centres its dialog over its own window, a
// panel at the right of the main window among them: the dialog is still wholly on the screen.
TEST_F(DialogFit, EachDialogFromEachPlaceThatOpensIt) {
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  auto* sky = apptest::FindViewPage<C3DPanel>();
  auto* chart = apptest::FindViewPage<C2DPanel>();
  CMapPanel* map = g_mainFrame->GetMapView();
  ASSERT_TRUE(sky && chart && map);
  CSatList* mapList = map->GetRightPanel()->GetAllList();
  const STAR* polaris = g_astroEngine->GetBSC()->FindByHR(424);
  ASSERT_NE(polaris, nullptr);
  CSun sun;
  double elevation = 0, azimuth = 0;
  sun.GetAzEl(g_mainFrame->GetTime(), elevation, azimuth);
  MeasSet measured;
  wxArrayString messages;
  measured.LoadText(wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}),
                    messages);
  ASSERT_EQ(measured.GetCount(), 1);

  // A pop-up menu is answered with the row's item, as a click on it sends it.
  int choose = 0;
  GetViewInteractionHooks().popupMenu = [&](wxWindow& window, wxMenu& menu, const wxPoint&) {
    wxMenuInvokingWindowSetter setter(menu, &window);
    menu.SendEvent(choose);
  };
  auto show = [&](wxWindow* page) {
    wxNotebook* pages = g_mainFrame->GetNotebook();
    pages->SetSelection(pages->FindPage(page));
    ASSERT_TRUE(kvtest::WaitUntil([&] { return page->IsShownOnScreen(); }));
  };
  // The database dialog opens, while it is open, the satellite information of a row, the column
  // chooser, the download dialog and the folder chooser.
  auto databaseChildren = [](wxDialog* dialog) {
    auto* database = dynamic_cast<CSatDlg*>(dialog);
    ASSERT_NE(database, nullptr);
    ASSERT_GT(database->GetAllList()->GetItemCount(), 0);
    database->ShowInfo(*database->AllRow(0));
    for (int id : {ID_SATDLG_COLUMNS, ID_SATDLG_DOWNLOAD, ID_SATDLG_DIRECTORY}) SendMenuCommand(database, id);
  };
  using Types = std::vector<std::type_index>;
  const Types database = {typeid(CSatDlg), typeid(CSatInfoDlg), typeid(CSetupColumnsDlg), typeid(CDownloadDlg),
                          typeid(wxDirDialog)};
  struct Row {
    const char* place;
    const char* name;
    wxWindow* page;  // shown while the place is used
    int choose;      // the pop-up menu's item
    std::function<void()> open;
    Types dialogs;  // that come, in order
    std::function<void(wxDialog*)> inside = {};
  };
  const Row rows[] = {
      {"map list", "satellite_information", map, kRightMenuInfo, [&] { RightClickRow(mapList, iss); },
       {typeid(CSatInfoDlg)}},
      {"map list", "ephemeris", map, kRightMenuEphemeris, [&] { RightClickRow(mapList, iss); }, {typeid(CEphemerisDlg)}},
      {"map list", "orbit_evolution", map, kRightMenuOrbitEvolution, [&] { RightClickRow(mapList, iss); },
       {typeid(ElementsChartDlg)}},
      {"map list", "database", map, 0, [&] { kvtest::Press(map->GetRightPanel(), kRightDatabaseButton); }, database,
       databaseChildren},
      {"map pop-up", "satellite_information", map, kMapMenuSatelliteInfo, [&] { map->ShowSatelliteMenu(iss); },
       {typeid(CSatInfoDlg)}},
      {"map pop-up", "ephemeris", map, kMapMenuEphemeris, [&] { map->ShowSatelliteMenu(iss); }, {typeid(CEphemerisDlg)}},
      {"map pop-up", "orbit_evolution", map, kMapMenuOrbitEvolution, [&] { map->ShowSatelliteMenu(iss); },
       {typeid(ElementsChartDlg)}},
      {"map pop-up", "mirrors", map, kMapMenuMirrors, [&] { map->ShowSatelliteMenu(iss); }, {typeid(MirrorsDlg)}},
      {"map pop-up", "frequencies", map, kMapMenuFrequencies, [&] { map->ShowSatelliteMenu(iss); }, {typeid(FreqsDlg)}},
      {"sky pop-up", "satellite_information", sky, kMenuSatelliteInfo, [&] { sky->ShowSatelliteMenu(iss); },
       {typeid(CSatInfoDlg)}},
      {"sky pop-up", "ephemeris", sky, kMenuEphemeris, [&] { sky->ShowSatelliteMenu(iss); }, {typeid(CEphemerisDlg)}},
      {"sky pop-up", "orbit_evolution", sky, kMenuOrbitEvolution, [&] { sky->ShowSatelliteMenu(iss); },
       {typeid(ElementsChartDlg)}},
      {"sky pop-up", "mirrors", sky, kMenuMirrors, [&] { sky->ShowSatelliteMenu(iss); }, {typeid(MirrorsDlg)}},
      {"sky pop-up", "frequencies", sky, kMenuFrequencies, [&] { sky->ShowSatelliteMenu(iss); }, {typeid(FreqsDlg)}},
      {"sky pop-up", "star", sky, kMenuStarInfo, [&] { sky->ShowStarMenu(const_cast<STAR*>(polaris)); },
       {typeid(wxDialog)}},
      {"sky pop-up", "body", sky, kMenuBodyInfo, [&] { sky->ShowBodyMenu(&sun); }, {typeid(wxDialog)}},
      {"sky pop-up", "measurement", sky, kMenuMeasurementInfo,
       [&] { sky->ShowMeasurementMenu(&measured.records[0]); }, {typeid(MeasInfoDlg)}},
      {"chart pop-up", "satellite_information", chart, kMenuSatelliteInfo, [&] { chart->ShowSatelliteMenu(iss); },
       {typeid(CSatInfoDlg)}},
      {"chart pop-up", "orbit_evolution", chart, kMenuOrbitEvolution, [&] { chart->ShowSatelliteMenu(iss); },
       {typeid(ElementsChartDlg)}},
      {"chart pop-up", "star", chart, kMenuStarInfo, [&] { chart->ShowStarMenu(const_cast<STAR*>(polaris)); },
       {typeid(wxDialog)}},
      {"main menu", "time", sky, 0, [] { apptest::Command(ID_TIME_SET); }, {typeid(CTimeDlg)}},
      {"main menu", "about", sky, 0, [] { apptest::Command(ID_ABOUT); }, {typeid(CAboutDlg)}},
      {"main menu", "find_satellite", sky, 0, [] { apptest::Command(ID_FIND_SAT); }, {typeid(CFindSatDlg)}},
      {"main menu", "find_star", sky, 0, [] { apptest::Command(ID_FIND_STAR_BSC); }, {typeid(CFindStarDlg)}},
      {"main menu", "fov_centre", sky, 0, [] { apptest::Command(ID_SET_FOV); }, {typeid(CFovCencterDlg)}},
      {"main menu", "finder", sky, 0, [] { apptest::Command(ID_FINDER); }, {typeid(FinderDlg)}},
      {"main menu", "satellite_filter", sky, 0, [] { apptest::Command(ID_SAT_FILTER); }, {typeid(CSatFilterDlg)}},
      {"main menu", "ephemeris", sky, 0, [] { apptest::Command(ID_SAT_EPHEMERIS); }, {typeid(CEphemerisDlg)}},
      {"main menu", "event_table", sky, 0, [] { apptest::Command(ID_EVENT_TABLE); }, {typeid(CEventDlg)}},
      {"main menu", "options", sky, 0, [] { apptest::Command(ID_OPTIONS); }, {typeid(COptionsDlg)}},
      {"main menu", "database", sky, 0, [] { apptest::Command(ID_SAT_DATABASE); }, database, databaseChildren},
  };
  for (const auto& row : rows) {
    const std::string name = std::string(row.place) + " " + row.name;
    SCOPED_TRACE(name);
    show(row.page);
    choose = row.choose;
    std::string fileName = name;
    for (char& c : fileName)
      if (c == ' ' || c == '-') c = '_';
    Inspector inspector(fileName, nullptr, row.inside);
    row.open();
    EXPECT_EQ(inspector.types, row.dialogs) << "not the dialogs this place opens";
  }
  GetViewInteractionHooks() = ViewInteractionHooks();
}

TEST_F(DialogFit, TheMainWindowsDialogs) {
  ShowPage(1);
  g_mainFrame->ShowTimeSlider();
  ASSERT_NE(g_mainFrame->GetTimeSlider(), nullptr);
  Inspect(g_mainFrame->GetTimeSlider(), "time_slider");
  g_mainFrame->GetTimeSlider()->Close(true);
  g_mainFrame->AddEventToTable(g_mainFrame->GetTime(), -1, 0, 0);
  {
    Inspector inspector("event_table");
    apptest::Command(ID_EVENT_TABLE);
    EXPECT_EQ(inspector.seen, 1);
  }
  // A loaded measurement fills the date column with its widest text.
  MeasSet measured;
  wxArrayString messages;
  measured.LoadText(wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}),
                    messages);
  ASSERT_EQ(measured.GetCount(), 1);
  MeasDlg* meas = MeasDlg::Open(g_mainFrame, g_mainFrame, &measured);
  ASSERT_NE(meas, nullptr);
  Inspect(meas, "measurements");
  meas->Close(true);
}

TEST_F(DialogFit, TheSatelliteDialogs) {
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  {
    CSatInfoDlg info(g_mainFrame, wxID_ANY, wxString());
    info.SetSatellite(*g_satDatabase->GetSat(iss), g_mainFrame->GetTime());
    info.Centre();
    Inspect(&info, "satellite_information");
  }
  {
    ElementsChartDlg chart(g_mainFrame, iss);
    chart.Centre();
    Inspect(&chart, "orbit_evolution");
  }
  {
    MirrorsDlg mirrors(g_mainFrame, iss, g_mainFrame->GetTime());
    mirrors.Centre();
    Inspect(&mirrors, "mirrors");
  }
  {
    FreqsDlg freqs(g_mainFrame, iss);
    freqs.Centre();
    Inspect(&freqs, "frequencies");
  }
}

TEST_F(DialogFit, TheTimeSliderShowsTheRangeItMovesIn) {
  ShowPage(2);
  g_mainFrame->ShowTimeSlider();
  CDynamicDlg* dialog = g_mainFrame->GetTimeSlider();
  ASSERT_NE(dialog, nullptr);
  wxSlider* slider = dialog->GetSlider();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return slider->IsShownOnScreen(); }));
  wxTheApp->ProcessIdle();
  // The trough runs along the slider's middle: most points there differ from the dialog's face
  // (the thumb covers only a few of them).
  const wxSize size = slider->GetClientSize();
  auto pointsOnTrough = [&] {
    const wxColour face = kvtest::ScreenColour(slider, wxPoint(size.x / 2, 1));
    int points = 0;
    for (int i = 1; i <= 9; ++i) {
      bool differs = false;
      for (int y = size.y / 2 - 2; y <= size.y / 2 + 2; ++y)
        differs |= kvtest::ScreenColour(slider, wxPoint(size.x * i / 10, y)) != face;
      points += differs;
    }
    return points;
  };
  dialog->Raise();
  // Waits for the slider to paint.
  EXPECT_TRUE(kvtest::WaitUntil([&] { return pointsOnTrough() >= 7; })) << "the slider shows no trough";
  kvtest::SaveScreenshot(dialog, "time_slider_trough");
  dialog->Close(true);
}

TEST_F(DialogFit, TheMainWindowsPages) {
  for (int page = 0; page < 3; ++page) {
    ShowPage(page);
    Inspect(g_mainFrame, "main_page" + std::to_string(page));
  }
}

// The map page holds the Sun and Moon page alone without a selected satellite, and the satellite's
// pages before it with one: each of them is inspected as shown.
TEST_F(DialogFit, TheMapPageWithAndWithoutASelectedSatellite) {
  CMapPanel* map = apptest::ShowMapPage();
  ASSERT_NE(map, nullptr);
  CMapBottomPanel* bottom = map->GetBottomPanel();
  wxNotebook* book = bottom->GetNotebook();

  map->SelectSatelliteAndRedraw(-1);
  ASSERT_EQ(book->GetPageCount(), 1u);
  Inspect(g_mainFrame, "map_page");

  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  map->SelectSatelliteAndRedraw(iss);
  ASSERT_EQ(book->GetPageCount(), 4u);
  for (size_t p = 0; p < book->GetPageCount(); ++p) {
    book->SetSelection(p);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetPage(p)->IsShownOnScreen(); })) << "page " << p;
    Inspect(g_mainFrame, "map_page_iss_" + std::to_string(p));
  }
  map->SelectSatelliteAndRedraw(-1);
}

}  // namespace

namespace {

TEST_F(DialogFit, TheStatusBarShowsASelectedSatellitesLineWhole) {
  const wxString line =
      "GPS BIIR-12 (PRN 23) (28361)  El: 44.0°  Az: 62.2°  RA: 10h46m11.9s  Dec: 47°50'02.5\"  Range: 22099 km  "
      "Height: 20541 km  Magnitude: unknown";
  wxStatusBar* bar = g_mainFrame->GetStatusBar();
  for (const wxString& first : {wxString(), wxString("123°45'06\" (123.7517°)")}) {
    g_mainFrame->SetFrameStatusText(first, 0);
    g_mainFrame->SetFrameStatusText(line, 1);
    wxRect middle, left;
    ASSERT_TRUE(bar->GetFieldRect(1, middle));
    ASSERT_TRUE(bar->GetFieldRect(0, left));
    EXPECT_GE(middle.width, bar->GetTextExtent(line).x) << "with \"" << first << "\" in the first field";
    EXPECT_GE(left.width, first.empty() ? 0 : bar->GetTextExtent(first).x);
  }
  g_mainFrame->SetFrameStatusText(wxString(), 0);
  g_mainFrame->SetFrameStatusText(wxString(), 1);
}

}  // namespace
