// The program on the small screens of netbooks and laptops as people use it: under a window manager,
// which frames its windows, maximises the main window and keeps every window to its least size. Each
// test runs on an X server of that size of its own with the manager on it (KV_TEST_SCREEN and
// KV_TEST_WINDOW_MANAGER, set by the test list).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "DialogInspection.h"
#include "DialogPlaces.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "LayoutCheck.h"
#include "TabOrderCheck.h"
#include "TestSupport.h"
#include "TestUtcClock.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "app/CalcPage.h"
#include "app/CommandIds.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeSliderDlg.h"
#include "download/gui/DownloadDlg.h"
#include "app/MessageLog.h"
#include "observations/MeasDlg.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatList.h"
#include "app/ToolBar.h"
#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "predictions/GUIList.h"
#include "predictions/PassSearch.h"
#include "predictions/TableColumns.h"
#include "satellites/SatDatabase.h"
#include "satellites/Satellite.h"
#include "settings/FirmLayout.h"
#include "settings/CustomVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "views/FinderDlg.h"

// Last: the X headers define names (None, Status) that the others use.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace {

using kvtest::RectText;
using kvtest::ViewOf;

using apptest::ShownRect;

wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }

// The main window as the manager has it, maximised: every page's controls lie inside its client area.
struct ManagedScreen : ::testing::Test {
  apptest::WorkDir dir;
  void SetUp() override {
    if (!std::getenv("KV_TEST_MANAGED")) GTEST_SKIP() << "no window manager runs on the test's screen (openbox)";
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    ASSERT_TRUE(Settled(true)) << "the shipped settings maximise the window";
  }
  void TearDown() override { dir.Close(); }

  // The window is maximised (or not) and has been laid out at the size the manager gave it.
  static bool Settled(bool maximised) {
    wxSize last;
    int calm = 0;
    return kvtest::WaitUntil([&] {
      const wxSize now = g_mainFrame->GetClientSize();
      calm = now == last ? calm + 1 : 0;
      last = now;
      return g_mainFrame->IsMaximized() == maximised && calm >= 5;
    });
  }

  static void ShowPage(size_t page) {
    wxNotebook* book = g_mainFrame->GetNotebook();
    book->SetSelection(page);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetPage(page)->IsShownOnScreen(); })) << "page " << page;
    apptest::RunEventLoopFor(100);
  }

  // Every page's controls seen whole or reached through a scroll bar, the calculations page's five
  // search pages one by one, and the tool column's.
  static void ExpectEveryPageSeen(const std::string& when) {
    auto expectSeen = [&](wxWindow* top, const std::string& where) {
      for (const std::string& fault : kvtest::CutOffControls(top)) ADD_FAILURE() << when << ", " << where << ": " << fault;
    };
    wxNotebook* book = g_mainFrame->GetNotebook();
    for (size_t page = 0; page < book->GetPageCount(); ++page) {
      ShowPage(page);
      const std::string name = "page \"" + book->GetPageText(page).utf8_string() + "\"";
      auto* calc = dynamic_cast<CCalcPage*>(book->GetPage(page));
      if (!calc) {
        expectSeen(book, name);
        continue;
      }
      wxNotebook* searches = calc->GetSearchNotebook();
      for (size_t s = 0; s < searches->GetPageCount(); ++s) {
        searches->SetSelection(s);
        ASSERT_TRUE(kvtest::WaitUntil([&] { return searches->GetPage(s)->IsShownOnScreen(); }));
        expectSeen(book, name + ", search page \"" + searches->GetPageText(s).utf8_string() + "\"");
      }
    }
    expectSeen(g_mainFrame->GetCommandToolBar()->GetParent(), "the tool column");
  }
};

struct NetbookScreen : ManagedScreen {};

// Maximised on a 1024 x 600 screen, and at its least size, the window shows every control of every
// page inside it (the calculations page's search tabs and Begin buttons among them; a search page
// wider than the window scrolls sideways to the rest) and asks for no more than the screen's work
// area; the sky's picture is wholly in view, so that the width the view states is that of the
// picture seen.
TEST_F(NetbookScreen, EveryPageFitsTheMaximisedWindowAndTheWindowAtItsLeastSize) {
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 600));
  EXPECT_TRUE(WorkArea().Contains(ShownRect(g_mainFrame))) << RectText(ShownRect(g_mainFrame));
  const wxSize contents = g_mainFrame->GetSizer()->CalcMin();
  EXPECT_LE(contents.y, g_mainFrame->GetClientSize().y) << "the pages need more height than the window has";
  EXPECT_LE(contents.x, g_mainFrame->GetClientSize().x);
  ExpectEveryPageSeen("maximised");
  kvtest::SaveScreenshot(g_mainFrame, "netbook_maximised");

  C3DPanel* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  ShowPage(g_mainFrame->GetNotebook()->FindPage(sky));
  // The picture seen: the part of the sky's page inside the window.
  const wxRect seen = sky->GetScreenRect().Intersect(ViewOf(g_mainFrame));
  EXPECT_EQ(seen, sky->GetScreenRect()) << "the sky's picture runs past the window's "
                                        << RectText(ViewOf(g_mainFrame));
  EXPECT_TRUE(kvtest::WaitUntil([&] {
    const SbVec2s area = sky->GetRenderArea()->getViewportRegion().getViewportSizePixels();
    return area[0] == sky->GetClientSize().x && area[1] == sky->GetClientSize().y;
  })) << "the sky is not drawn at its page's size";
  sky->TouchScene(true);
  const double halfWidth =
      std::atan(std::tan(sky->GetFov() / 2 * kDegToRad) * seen.width / seen.height) * kRadToDeg;
  EXPECT_TRUE(kvtest::WaitUntil([&] { return std::abs(sky->GetViewWidth() - 2 * halfWidth) < 0.1; }))
      << "the view states a width of " << sky->GetViewWidth() << " degrees; the picture seen is " << 2 * halfWidth
      << " degrees wide";
  kvtest::SaveScreenshot(g_mainFrame, "netbook_sky");

  // Un-maximised and made as small as the manager lets it be.
  g_mainFrame->Maximize(false);
  ASSERT_TRUE(Settled(false));
  const wxSize least = g_mainFrame->GetMinSize();
  EXPECT_LE(least.x, WorkArea().width);
  EXPECT_LE(least.y, WorkArea().height);
  g_mainFrame->SetSize(least);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetSize() == least; })) << "not at its least size";
  ASSERT_TRUE(Settled(false));
  EXPECT_TRUE(WorkArea().Contains(ShownRect(g_mainFrame))) << RectText(ShownRect(g_mainFrame));
  ExpectEveryPageSeen("at the least size");
}

// What GTK and GLib wrote on the error output, line by line.
std::string ToolkitLines(const std::string& output) {
  std::string lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.find("Gtk-") != std::string::npos || line.find("GLib-") != std::string::npos) lines += line + "\n";
  return lines;
}

// Every dialog the program opens lies on the screen whole with every control drawn at the size it
// needs, seen or reached through a scroll bar: the options dialog on each page, also made as small as
// it may be, and each dialog its pages' buttons open, with nothing written to the error output; each
// dialog from every other place that opens one, the toolkit's file choosers among them.
void ExpectEveryDialogOnTheScreenOptionsWithoutAWarning() {
  auto expectReachable = [](wxWindow* dialog, const std::string& name) {
    for (const std::string& fault : kvtest::CutOffControls(dialog)) ADD_FAILURE() << name << ": " << fault;
  };
  auto optionPages = [&](wxDialog* dialog) {
    auto* options = dynamic_cast<COptionsDlg*>(dialog);
    ASSERT_NE(options, nullptr);
    wxNotebook* pages = options->GetNotebook();
    for (const bool least : {false, true}) {
      if (least) {
        options->SetSize(options->GetMinSize());
        ASSERT_TRUE(apptest::WaitUntilSettled(options));
      }
      for (size_t p = 0; p < pages->GetPageCount(); ++p) {
        pages->SetSelection(p);
        ASSERT_TRUE(kvtest::WaitUntil([&] { return pages->GetPage(p)->IsShownOnScreen(); }));
        const std::string name = std::string(least ? "options at its least size" : "options") + ", page " +
                                 pages->GetPageText(p).utf8_string();
        apptest::Inspect(options, name);
        expectReachable(options, name);
        // The dialogs they open are looked at in turn.
        if (!least)
          for (wxButton* button : apptest::OptionsPageDialogButtons(pages->GetPage(p))) kvtest::Click(button);
      }
    }
  };
  {
    kvtest::ErrorOutput errors;
    {
      apptest::Inspector inspector("options", nullptr, optionPages);
      apptest::Command(ID_OPTIONS);
      EXPECT_GT(inspector.seen, 1);
    }
    EXPECT_EQ(ToolkitLines(errors.Text()), "") << "while the options dialog was open";
  }
  apptest::DialogPlaces places;
  for (const apptest::DialogPlace& place : places.All()) {
    if (place.dialogs.front() == typeid(COptionsDlg)) continue;
    ASSERT_TRUE(places.Show(place)) << place.Title();
    apptest::Inspector inspector(place.Title(), nullptr, [&](wxDialog* dialog) {
      expectReachable(dialog, place.Title());
      if (place.inside) place.inside(dialog);
    });
    place.open();
    EXPECT_EQ(inspector.types, place.dialogs) << place.Title();
  }
}

TEST_F(NetbookScreen, EveryDialogLiesOnTheScreenAndOptionsOpensWithoutAWarning) {
  ExpectEveryDialogOnTheScreenOptionsWithoutAWarning();
}

// ---- Nothing on the error output ----

// Starts as the user makes them, each with nothing on the error output until its page has come and
// been laid out: on each page the settings may start on, with satellites in the active list (a list
// of a few rows and wide columns shows both its scroll bars) and without.
TEST_F(NetbookScreen, StartsOnEveryPageWithAndWithoutActiveSatellitesWriteNothing) {
  const struct {
    const char* name;
    int page;  // InitPage: 1 calculations, 2 sky, 3 chart, 4 map
    bool active;
  } starts[] = {
      {"calculations page, two active satellites", 1, true}, {"sky page, two active satellites", 2, true},
      {"chart page, two active satellites", 3, true},        {"map page, two active satellites", 4, true},
      {"chart page, no active satellite", 3, false},         {"map page, no active satellite", 4, false},
  };
  const std::string header = "#[norad number] [filename] [element] [epoch]\n";
  for (const auto& start : starts) {
    SCOPED_TRACE(start.name);
    dir.Close();
    ASSERT_TRUE(kvtest::WriteFile(dir / "Data/satellites.dat",
                                  header + (start.active ? "25544 | visual.txt | 999 | 18020.89808844\n"
                                                           "20580 | visual.txt | 999 | 18020.43993022\n"
                                                         : "")));
    apptest::SetIniField(dir / "Ini/common.ini", "InitPage", "value2", std::to_string(start.page));
    kvtest::ErrorOutput errors;
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    ASSERT_TRUE(Settled(true));
    wxNotebook* book = g_mainFrame->GetNotebook();
    ASSERT_EQ(book->GetSelection(), start.page - 1);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetCurrentPage()->IsShownOnScreen(); }));
    apptest::RunEventLoopFor(300);
    CMapPanel* map = g_mainFrame->GetMapView();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetRightPanel()->GetActiveList()->GetAllItemCount(), start.active ? 2 : 0);
    EXPECT_EQ(errors.Text(), "");
  }
}

// The status bar's fields keep an inside of their own whatever their texts (the bar repaints that
// inside at every new text): the place under the pointer written, changed and cleared beside a
// satellite's line shorter than the bar has room for, about as long and far longer.
TEST_F(NetbookScreen, EveryStatusFieldKeepsItsInsideWhateverItsTexts) {
  wxStatusBar* bar = g_mainFrame->GetStatusBar();
  const int width = bar->GetClientSize().x;
  const wxString part =
      wxString::FromUTF8("GPS BIIR-12 (PRN 23) (28361)  El: 44.0\u00b0  Az: 62.2\u00b0  Range: 22099 km  ");
  kvtest::ErrorOutput errors;
  for (const int pixels : {width / 3, width - 250, width - 150, width, 2 * width}) {
    wxString line = part;
    while (bar->GetTextExtent(line + part).x < pixels) line += part;
    SCOPED_TRACE("a satellite's line " + std::to_string(bar->GetTextExtent(line).x) + " pixels long in a bar " +
                 std::to_string(width) + " wide");
    const std::pair<wxString, int> steps[] = {{wxString(), 0},
                                              {line, 1},
                                              {wxString::FromUTF8("Alt: 87.86\u00b0  Az: 110.05\u00b0"), 0},
                                              {wxString::FromUTF8("Alt: 7.1\u00b0  Az: 3.0\u00b0"), 0},
                                              {wxString(), 0},
                                              {wxString(), 1}};
    for (const auto& [text, field] : steps) {
      g_mainFrame->SetFrameStatusText(text, field);
      for (int f = 0; f < bar->GetFieldsCount(); ++f) {
        wxRect inside;
        ASSERT_TRUE(bar->GetFieldRect(f, inside));
        EXPECT_GE(inside.width, 0) << "field " << f << " after \"" << text << "\" in field " << field;
      }
    }
  }
  apptest::RunEventLoopFor(100);
  EXPECT_EQ(errors.Text(), "");
}

// The pointer moved on the display itself to a point of a window's client area, in a few steps from
// where it is, as a hand moves it.
void MovePointerTo(wxWindow* window, const wxPoint& at) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const wxPoint to = window->ClientToScreen(at), from = wxGetMousePosition();
  for (int i = 1; i <= 5; ++i)
    XTestFakeMotionEvent(display, DefaultScreen(display), from.x + (to.x - from.x) * i / 5,
                         from.y + (to.y - from.y) * i / 5, CurrentTime);
  XFlush(display);
  apptest::RunEventLoopFor(50);
}

// Clicks of a button of the pointer where it is: two at once make a double click.
void ClickHere(unsigned button, int times = 1) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  XFlush(display);
}

// As the user does it on a netbook's screen from a fresh start: the sky page, Find satellite, a double
// click on the first row, Escape, and a right click on the view's centre, where the satellite now
// stands. Its menu comes, and nothing is written on the error output meanwhile (the satellite's line
// in the status bar is about as long as the bar has room for, and the place under the pointer comes
// beside it).
TEST_F(NetbookScreen, TheSatelliteFindSatelliteCentredOpensItsMenuWithoutAWarning) {
  C3DPanel* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  ShowPage(g_mainFrame->GetNotebook()->FindPage(sky));
  // A little after the elements' epoch, the observer under the station: it stands high, others about.
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  const double t = CalendarToJd(2018, 1, 21, 0.0, 0, 0, 0);
  SatCalcResult under{};
  ASSERT_TRUE(g_satDatabase->CalcSatAt(iss, t, kCalcSubPoint, &under));
  apptest::PlaceObserver(under.latitude, Normalize180(under.longitude), 0.0);
  // The first showing of a view starts the clock: stopped again, so that the time stays.
  g_mainFrame->StopTimeRun();
  sky->ResetSatellites();
  g_mainFrame->SetTimeAndRedraw(t);
  const auto stationUp = [&] {
    const SatViewRecord* records = sky->GetSatRecords();
    for (int i = 0; records && i < sky->GetCandidateCount(); ++i)
      if (records[i].satIndex == iss && records[i].altitude > 0.0) return true;
    return false;
  };
  ASSERT_TRUE(kvtest::WaitUntil(stationUp)) << "the station is not up in the sky view";

  kvtest::ErrorOutput errors;
  int found = -1;
  {
    kvtest::WhileOpen find([&](wxDialog* dialog) {
      auto* finder = dynamic_cast<CFindSatDlg*>(dialog);
      ASSERT_NE(finder, nullptr);
      CSatList* list = finder->GetList();
      ASSERT_GT(list->GetItemCount(), 0) << "no satellite above the horizon";
      wxRect row;
      ASSERT_TRUE(list->GetItemRect(0, row));
      MovePointerTo(list, wxPoint(row.x + 20, row.y + row.height / 2));
      ClickHere(1, 2);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return sky->GetSelectedSatellite() >= 0; })) << "the double click chose none";
      found = sky->GetSelectedSatellite();
      kvtest::PressKey(WXK_ESCAPE);
      EXPECT_TRUE(kvtest::WaitUntil([&] { return !dialog->IsModal(); })) << "Escape left Find satellite open";
    });
    apptest::Command(ID_FIND_SAT);
    ASSERT_TRUE(find.hadKeyboard);
  }
  ASSERT_GE(found, 0);
  apptest::RunEventLoopFor(100);

  wxWindow* canvas = sky->GetRenderArea()->getWidget();
  kvtest::EscapeNextPopup menu;
  MovePointerTo(canvas, wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
  ClickHere(3);
  EXPECT_TRUE(kvtest::WaitUntil([&] { return menu.ended; })) << "no menu came";
  wxString name = g_satDatabase->GetSatName(found);
  name.Trim(true);
  EXPECT_NE(std::find(menu.labels.begin(), menu.labels.end(), name), menu.labels.end()) << "not the menu of " << name;
  apptest::RunEventLoopFor(100);
  EXPECT_EQ(errors.Text(), "");
  kvtest::SaveScreenshot(g_mainFrame, "netbook_found_satellite_menu");
}

// A small laptop's screen: the manager's frame takes the room of a title bar from what a window that
// fills the screen's height may ask for.
struct LaptopScreen : ManagedScreen {};

// A laptop of 1366 x 768 pixels whose desktop draws everything a quarter larger: the program sees a
// screen of 1093 x 614.
struct ScaledLaptopScreen : ManagedScreen {};

// A laptop of 1366 x 768 pixels drawn at their size.
struct WideLaptopScreen : ManagedScreen {};

// ---- Where dialogs open ----

// Where the frame of a shown dialog of that size belongs: at `place` (its frame's top left corner) or,
// without one, centred over the main window's frame; in both cases moved as little as needed to lie
// on the work area.
wxPoint Belongs(const wxSize& size, const wxPoint& place = wxDefaultPosition) {
  const wxRect area = WorkArea(), main = ShownRect(g_mainFrame);
  wxPoint at = place;
  if (place == wxDefaultPosition)
    at = wxPoint(main.x + (main.width - size.x) / 2, main.y + (main.height - size.y) / 2);
  at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
  at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
  return at;
}

// A request about the window sent to the window manager as a pager or a task bar sends it for the
// user: the message's name and its data.
void AskTheWindowManager(wxWindow* window, const char* message, std::initializer_list<long> data) {
  GdkWindow* shown = gtk_widget_get_window(window->GetHandle());
  Display* display = GDK_WINDOW_XDISPLAY(shown);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(shown);
  event.xclient.message_type = XInternAtom(display, message, False);
  event.xclient.format = 32;
  int i = 0;
  for (long value : data) event.xclient.data.l[i++] = value;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// What a pager asks the window manager for on the user's behalf: the window's frame moved there.
void MoveAsTheUser(wxWindow* window, const wxPoint& to) {
  // x and y, from a pager, the window's gravity
  AskTheWindowManager(window, "_NET_MOVERESIZE_WINDOW", {(1 << 8) | (1 << 9) | (2 << 12), to.x, to.y});
}

// The Select... of the satellites shown on the calculations page.
CButtonCtrl* ShownSatelliteSourceButton(wxWindow* page) {
  CButtonCtrl* found = nullptr;
  std::function<void(wxWindow*)> look = [&](wxWindow* w) {
    auto* button = dynamic_cast<CButtonCtrl*>(w);
    if (!found && button && button->GetVar() && button->IsShownOnScreen() &&
        button->GetVar()->GetName().EndsWith("SatSrc"))
      found = button;
    for (wxWindow* child : w->GetChildren()) look(child);
  };
  look(page);
  return found;
}

// The database dialog and the orbit-evolution chart on a screen about as tall as they are, under the
// window manager: from every place that opens them, on their first showing and again after another
// dialog was closed (the options dialog, kept for its next showing; the database dialog, destroyed
// only once the loop is idle), each lies whole on the work area, centred over the main window or
// where the user left it, as far as the work area allows. The user's move applies from the next
// showing; a stored size taller than the screen is made to fit. Nothing is written on the error
// output meanwhile: the spin boxes of the chart and of the time dialog are laid out at their least
// size or more (a dialog shown while the toolkit misjudged its frame gave them less). With
// `optionsFirst` the options dialog, which the user may not resize and which the manager frames
// otherwise, is the first dialog of the run: the toolkit then takes its frame for the first dialog
// that the user may resize.
void ExpectDialogsPlacedOnEveryShowing(bool optionsFirst = false) {
  COptions& o = *g_options;
  ASSERT_EQ(o.SatDlgXPos->value, wxDefaultCoord) << "the shipped settings give the database dialog no place";
  apptest::DialogPlaces places;
  wxWindow* calc = g_mainFrame->GetCalcPage();
  const auto opener = [&](const std::string& title) -> const apptest::DialogPlace* {
    for (const apptest::DialogPlace& place : places.All())
      if (place.Title() == title) return &place;
    ADD_FAILURE() << "no place \"" << title << "\"";
    return nullptr;
  };
  struct Opener {
    std::string name;
    const apptest::DialogPlace* place;  // null for the calculations page's button
    std::function<void()> open;         // runs the dialog modally
    std::type_index dialog;
  };
  std::vector<Opener> openers;
  for (const char* title : {"main menu database", "map list database", "map list orbit_evolution",
                            "map pop-up orbit_evolution", "sky pop-up orbit_evolution",
                            "chart pop-up orbit_evolution", "main menu time", "main menu options"}) {
    const apptest::DialogPlace* place = opener(title);
    if (!place) return;
    openers.push_back({title, place, place->open, place->dialogs.front()});
  }
  openers.push_back({"calculations page Select...", nullptr,
                     [calc] {
                       CButtonCtrl* select = ShownSatelliteSourceButton(calc);
                       ASSERT_NE(select, nullptr) << "no Select... beside the satellites";
                       kvtest::Click(select);
                     },
                     typeid(CSatDlg)});
  const auto find = [&](const std::string& name) -> const Opener& {
    for (const Opener& o : openers)
      if (o.name == name) return o;
    return openers.front();
  };

  // Opens the dialog from there and ends it with Escape once it has come to rest, as the user ends it;
  // the user first moves it when asked. Returns where its frame stood, an empty rectangle when it did
  // not come.
  const auto showing = [&](const Opener& from, const wxPoint& moveTo = wxDefaultPosition) {
    if (from.place) {
      EXPECT_TRUE(places.Show(*from.place)) << from.name << ": the page does not come";
    } else {
      wxNotebook* book = g_mainFrame->GetNotebook();
      book->SetSelection(book->FindPage(calc));
      EXPECT_TRUE(kvtest::WaitUntil([&] { return calc->IsShownOnScreen(); }));
    }
    wxRect shown;
    bool right = false;
    kvtest::WhileOpen act([&](wxDialog* dialog) {
      right = std::type_index(typeid(*dialog)) == from.dialog;
      EXPECT_TRUE(apptest::WaitUntilSettled(dialog)) << from.name << ": the dialog does not come to rest";
      shown = ShownRect(dialog);
      if (moveTo != wxDefaultPosition) {
        MoveAsTheUser(dialog, moveTo);
        EXPECT_TRUE(kvtest::WaitUntil([&] { return ShownRect(dialog).GetPosition() == moveTo; }))
            << "the manager did not move it: at " << RectText(ShownRect(dialog));
        EXPECT_TRUE(apptest::WaitUntilSettled(dialog));
      }
      kvtest::PressKey(WXK_ESCAPE);
      EXPECT_TRUE(kvtest::WaitUntil([&] { return !dialog->IsModal(); })) << from.name << ": Escape left it open";
    });
    from.open();
    EXPECT_TRUE(act.dialog && act.hadKeyboard) << from.name << ": no dialog with the keyboard";
    EXPECT_TRUE(right) << from.name << ": another dialog came";
    return shown;
  };

  const auto expectAt = [](const std::string& what, const wxRect& shown, const wxPoint& place) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(WorkArea().Contains(shown)) << RectText(shown) << " is not whole on the work area "
                                            << RectText(WorkArea());
    const wxPoint belongs = Belongs(shown.GetSize(), place);
    EXPECT_NEAR(shown.x, belongs.x, 1) << "at " << RectText(shown) << ", not at " << belongs.x << "," << belongs.y;
    EXPECT_NEAR(shown.y, belongs.y, 1) << "at " << RectText(shown) << ", not at " << belongs.x << "," << belongs.y;
  };

  // Each opener twice, the options dialog (or, for the chart, the database dialog) shown between.
  const Opener& options = find("main menu options");
  const Opener& database = find("main menu database");
  if (optionsFirst) expectAt(options.name, showing(options), wxDefaultPosition);
  for (const Opener& from : openers) {
    SCOPED_TRACE(from.name);
    kvtest::ErrorOutput errors;
    const Opener& between = from.dialog == typeid(ElementsChartDlg) ? database : options;
    const wxRect first = showing(from);
    expectAt("first showing", first, wxDefaultPosition);
    if (::testing::Test::HasFatalFailure()) return;
    // Shown again and again after the other dialog, it comes back the same, to the pixel.
    for (const char* again : {"second", "third"}) {
      expectAt(between.name, showing(between), wxDefaultPosition);
      const wxRect shown = showing(from);
      expectAt(std::string(again) + " showing, after " + between.name, shown, wxDefaultPosition);
      EXPECT_EQ(RectText(shown), RectText(first)) << again << " showing, after " << between.name;
    }
    EXPECT_EQ(errors.Text(), "") << "written on the error output";
  }

  kvtest::ErrorOutput errors;

  // The user's move: kept from the next showing on, whichever place opens it; the settings hold it.
  const wxRect area = WorkArea();
  const wxPoint moved(area.x + 20, area.y + std::max(0, area.height - 600) / 3);
  showing(database, moved);
  EXPECT_EQ(wxPoint(o.SatDlgXPos->value, o.SatDlgYPos->value), moved) << "the user's place is not stored";
  for (const char* name : {"calculations page Select...", "map list database", "main menu database"}) {
    expectAt(std::string("after the user's move, from ") + name, showing(find(name)), moved);
    showing(options);
  }

  // A stored size taller than the work area: the dialog is made to fit, and the stored size stays.
  o.SatDlgXPos->SetValue(wxDefaultCoord);
  o.SatDlgYPos->SetValue(wxDefaultCoord);
  o.SatDlgHeight->SetValue(area.height + 100);
  const wxRect fitted = showing(database);
  EXPECT_LE(fitted.height, area.height) << "not made to fit the screen";
  expectAt("stored taller than the screen", fitted, wxDefaultPosition);
  EXPECT_EQ(o.SatDlgHeight->value, area.height + 100);

  EXPECT_EQ(errors.Text(), "") << "written on the error output";
}

TEST_F(NetbookScreen, TheDatabaseDialogAndTheOrbitChartOpenWholeAndCentredOnEveryShowing) {
  ExpectDialogsPlacedOnEveryShowing();
}

TEST_F(ScaledLaptopScreen, TheDatabaseDialogAndTheOrbitChartOpenWholeAndCentredOnEveryShowing) {
  ExpectDialogsPlacedOnEveryShowing();
}

TEST_F(ScaledLaptopScreen, TheDatabaseDialogAndTheOrbitChartOpenAlikeOnEveryShowingAfterTheOptionsFirst) {
  ExpectDialogsPlacedOnEveryShowing(true);
}

TEST_F(LaptopScreen, EveryDialogLiesOnTheScreenAndOptionsOpensWithoutAWarning) {
  ExpectEveryDialogOnTheScreenOptionsWithoutAWarning();
}

// A result list whose rows are wider than it shows a scroll bar under them (not one drawn over its
// last row only while the pointer moves there), and scrolled sideways to its end shows its last
// column whole: the calculations page's list with nine pass columns in the shipped 14-point font, and
// the database dialog's list of active satellites.
TEST_F(LaptopScreen, AResultListWiderThanItsWindowScrollsSidewaysToItsLastColumn) {
  CCalcPage* calc = g_mainFrame->GetCalcPage();
  ShowPage(g_mainFrame->GetNotebook()->FindPage(calc));
  TableColumnList columns;
  const wxString header = MakeResultColumns(GetPassColumnKeys(), columns);
  ASSERT_EQ(columns.Count(), 9);
  calc->AddText(header);

  auto* database = new CSatDlg(g_mainFrame, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(900, 600));
  database->Show();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return database->GetAllList()->IsShownOnScreen(); }));
  database->AddToActive({database->AllRow(0)});
  CSatList* active = database->GetActiveList();

  const struct {
    const char* name;
    wxListCtrl* list;
    wxString lastText;  // the text that ends the first row
  } lists[] = {{"the calculations page's", calc->GetList(), header},
               {"the database dialog's active", active, active->GetItemText(0, active->GetColumnCount() - 1)}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    wxListCtrl* list = l.list;
    ASSERT_GT(list->GetItemCount(), 0);
    // Where the text of the first row's last column ends, in the list's client pixels.
    auto rowEnd = [&] {
      wxRect cell;
      if (!list->GetSubItemRect(0, list->GetColumnCount() - 1, cell)) return 0;
      return cell.x + list->GetTextExtent(l.lastText).x;
    };
    ASSERT_TRUE(kvtest::WaitUntil([&] { return rowEnd() > list->GetClientSize().x; }))
        << "the rows are not wider than the list: " << rowEnd() << " in " << list->GetClientSize().x;
    EXPECT_TRUE(kvtest::WaitUntil([&] { return kvtest::ScrollBarShown(list, wxHORIZONTAL); }))
        << "no scroll bar under the rows";
    // As the scroll bar moved to its end scrolls it.
    int unit = 1;
    list->GetScrollPixelsPerUnit(&unit, nullptr);
    list->Scroll((rowEnd() - list->GetClientSize().x + 2 * std::max(1, unit) - 1) / std::max(1, unit), -1);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return rowEnd() <= list->GetClientSize().x && rowEnd() > 0; }))
        << "scrolled to the end, the row ends at " << rowEnd() << " in a list " << list->GetClientSize().x
        << " px wide";
    kvtest::SaveScreenshot(list, std::string("laptop_wide_list_") + (list == active ? "database" : "calculations"));
  }
  database->Destroy();
}

// A tooltip shown by the toolkit: where one is shown, it lies below the pointer, over what is there.
bool TooltipShown() {
  bool shown = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (gtk_window_get_type_hint(GTK_WINDOW(w->data)) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
        gtk_widget_get_mapped(GTK_WIDGET(w->data)))
      shown = true;
  g_list_free(windows);
  return shown;
}

// The pointer moved to the middle of the control (`by` pixels across from it) on the display itself.
void MovePointer(wxWindow* control, int by = 0) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const wxPoint at = control->ClientToScreen(wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2));
  XTestFakeMotionEvent(display, DefaultScreen(display), at.x + by, at.y, CurrentTime);
  XFlush(display);
}

// The pointer moved to the middle of the control and its first button clicked there at once, as a
// quick hand does: nothing of the program runs between the move and the click.
void ClickAtOnce(wxWindow* control) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  MovePointer(control);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// Options left with Enter in a field leaves the pointer resting on that field; shown again, the dialog
// shows the field's tooltip over the field below it. The first click into any field then takes the
// keyboard, and what is typed goes into that field: a row for each field of every page, the pointer
// left on the field before it on its page (the first on itself).
TEST_F(LaptopScreen, TheFirstClickIntoAFieldOfOptionsShownAgainAfterEnterTakesWhatIsTyped) {
  // The time zone typed, not the computer's: its field is open to the keyboard.
  g_options->Timezone->SetFlag(false);
  wxNotebook* notebook = g_mainFrame->GetOptionsDialog()->GetNotebook();
  struct Row {
    size_t page;
    wxTextCtrl* rest;
    wxTextCtrl* field;
  };
  std::vector<Row> rows;
  {
    kvtest::WhileOpen filled([&](wxDialog*) {
      for (size_t p = 0; p < notebook->GetPageCount(); ++p) {
        notebook->SetSelection(p);
        std::vector<wxTextCtrl*> fields;
        std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
          for (wxWindow* child : w->GetChildren()) {
            auto* field = dynamic_cast<wxTextCtrl*>(child);
            if (field && field->IsEnabled() && field->IsEditable() && !field->IsMultiLine()) fields.push_back(field);
            collect(child);
          }
        };
        collect(notebook->GetPage(p));
        for (size_t i = 0; i < fields.size(); ++i) rows.push_back({p, fields[i == 0 ? 0 : i - 1], fields[i]});
      }
    });
    apptest::Command(ID_OPTIONS);
  }
  ASSERT_GT(rows.size(), 4u) << "the observer page alone has latitude, longitude, height and time zone";
  bool tooltipCovered = false;
  for (const Row& row : rows) {
    wxTextCtrl* rest = row.rest;
    wxTextCtrl* field = row.field;
    SCOPED_TRACE("page " + std::to_string(row.page) + ": clicked " + field->GetName().ToStdString() +
                 " at " + std::to_string(field->GetPosition().y) + ", the pointer left on the field at " +
                 std::to_string(rest->GetPosition().y));
    // A field scrolled out of its page's view is brought into it, as the user scrolls before a click.
    auto show = [&](wxTextCtrl* control) {
      for (wxWindow* w = control->GetParent(); w && w != notebook; w = w->GetParent())
        if (auto* scrolled = dynamic_cast<wxScrolled<wxPanel>*>(w)) {
          int unit = 1;
          scrolled->GetScrollPixelsPerUnit(nullptr, &unit);
          const wxPoint at = scrolled->CalcUnscrolledPosition(control->GetScreenPosition() - w->GetScreenPosition());
          if (unit > 0) scrolled->Scroll(-1, std::max(0, at.y - 20) / unit);
        }
      kvtest::WaitUntil([&] { return control->IsShownOnScreen(); });
    };
    {
      kvtest::WhileOpen enter([&](wxDialog* dialog) {
        notebook->SetSelection(row.page);
        show(rest);
        ClickAtOnce(rest);
        ASSERT_TRUE(kvtest::WaitUntil([&] { return wxWindow::FindFocus() == rest; })) << "the click gave no keyboard";
        kvtest::PressKey(WXK_RETURN);
        ASSERT_TRUE(kvtest::WaitUntil([&] { return !dialog->IsShown(); })) << "Enter left Options open";
      });
      apptest::Command(ID_OPTIONS);
      ASSERT_TRUE(enter.hadKeyboard);
    }
    {
      kvtest::WhileOpen again([&](wxDialog*) {
        // Where the field under the pointer tells something, its words are up before the click (the
        // hand resting on the mouse stirs it a pixel, and again now and then: the toolkit may have
        // taken the first stir as the end of the click that closed the dialog).
        if (rest->GetToolTip() && rest->IsShownOnScreen()) {
          int stirs = 0;
          ASSERT_TRUE(kvtest::WaitUntil([&] {
            if (TooltipShown()) return true;
            if (stirs++ % 250 == 0) MovePointer(rest, 1 + (stirs / 250) % 2);
            return false;
          })) << "no tooltip under the resting pointer";
          tooltipCovered = tooltipCovered || rest != field;
        }
        show(field);
        const wxString before = field->GetValue();
        ClickAtOnce(field);
        kvtest::WaitUntil([&] { return wxWindow::FindFocus() == field; });
        kvtest::TypeText("7");
        kvtest::WaitUntil([&] { return field->GetValue().length() > before.length(); });
        EXPECT_EQ(wxWindow::FindFocus(), field) << "the first click gave the field no keyboard";
        EXPECT_TRUE(field->GetValue().Contains("7")) << "typed 7, the field shows \"" << field->GetValue() << "\"";
      });
      apptest::Command(ID_OPTIONS);
      ASSERT_TRUE(again.hadKeyboard);
    }
  }
  EXPECT_TRUE(tooltipCovered) << "no field had a tooltip over the field below it: the rows show nothing";
}

// Returns once the window manager has handled everything asked of it so far (a window shown, and the
// keyboard it gives a window it takes on) and the program has heard the outcome: the manager answers
// a question put after them, in turn.
bool WindowManagerCaughtUp() {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const Window root = DefaultRootWindow(display);
  const Window asking = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = asking;
  event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  const bool answered = kvtest::WaitUntil([&] {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, asking, extents, 0, 4, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return type != 0;
  });
  XDestroyWindow(display, asking);
  XSync(display, False);
  wxTheApp->Yield(true);
  return answered;
}

// ---- The time slider and the windows beside the main window ----

// The sky page shown, its clock stopped and the keyboard in its view; null without a sky view.
C3DPanel* SkyWithTheKeyboard() {
  C3DPanel* sky = apptest::FindViewPage<C3DPanel>();
  if (!sky) return nullptr;
  wxNotebook* book = g_mainFrame->GetNotebook();
  const size_t page = book->FindPage(sky);
  book->SetSelection(page);
  if (!kvtest::WaitUntil([&] { return book->GetPage(page)->IsShownOnScreen(); })) return nullptr;
  g_mainFrame->StopTimeRun();
  g_mainFrame->Raise();
  g_mainFrame->SetFocus();
  return sky;
}

// Whether the main window has the keyboard and, in it, the sky view.
bool ViewHasKeyboard(C3DPanel* sky) {
  wxWindow* focus = wxWindow::FindFocus();
  while (focus && focus != sky) focus = focus->GetParent();
  return kvtest::HasKeyboard(g_mainFrame) && focus == sky;
}

// The time slider once it is on the screen where the window manager put it, and the manager has
// done with the keyboard.
bool SliderShown() {
  CDynamicDlg* slider = g_mainFrame->GetTimeSlider();
  return slider && slider->IsShownOnScreen() && apptest::WaitUntilSettled(slider) && WindowManagerCaughtUp();
}

bool SliderGone() { return kvtest::WaitUntil([] { return !g_mainFrame->GetTimeSlider(); }, 10.0); }

// "+" as the test display's keyboard (US) makes it: Shift and the key of "=".
void TypePlus() { kvtest::PressKey('=', wxMOD_SHIFT); }

// Ctrl-D shows the time slider and Ctrl-D hides it again, twice over: the slider comes without taking
// the keyboard, which stays in the main window, in the view shown.
TEST_F(LaptopScreen, CtrlDShowsAndHidesTheTimeSliderAndTheKeyboardStaysWithTheView) {
  C3DPanel* sky = SkyWithTheKeyboard();
  ASSERT_NE(sky, nullptr);
  ASSERT_TRUE(kvtest::WaitUntil([sky] { return ViewHasKeyboard(sky); }))
      << "the view shown has no keyboard to begin with";
  for (const char* round : {"first", "second"}) {
    SCOPED_TRACE(std::string(round) + " Ctrl-D pair");
    kvtest::PressKey('D', wxMOD_CONTROL);
    ASSERT_TRUE(kvtest::WaitUntil(SliderShown)) << "Ctrl-D showed no slider";
    EXPECT_TRUE(ViewHasKeyboard(sky)) << "the slider took the keyboard";
    kvtest::PressKey('D', wxMOD_CONTROL);
    EXPECT_TRUE(SliderGone()) << "the second Ctrl-D left the slider open";
    if (CDynamicDlg* slider = g_mainFrame->GetTimeSlider()) slider->Close();
  }
}

// The first button pressed at `from` in the control, the pointer taken to `to` (client points) in
// steps as a hand drags, and the button let go there once `moved` holds.
void DragAsTheUser(wxWindow* control, const wxPoint& from, const wxPoint& to, const std::function<bool()>& moved) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const wxPoint a = control->ClientToScreen(from), b = control->ClientToScreen(to);
  XTestFakeMotionEvent(display, DefaultScreen(display), a.x, a.y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  for (int i = 1; i <= 10; ++i)
    XTestFakeMotionEvent(display, DefaultScreen(display), a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10,
                         CurrentTime);
  XFlush(display);
  EXPECT_TRUE(kvtest::WaitUntil(moved)) << "the drag moved nothing";
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// The pointer taken to three quarters of the slider's length, and a click there.
void ClickBesideTheThumb(wxSlider* thumb) {
  MovePointerTo(thumb, wxPoint(thumb->GetClientSize().x * 3 / 4, thumb->GetClientSize().y / 2));
  ClickHere(1);
}

// Every mouse action on the time slider, whether it moves the slider or not, ends with the keyboard
// back in the view, where "+" and "-" zoom and Ctrl-D hides the slider again. A click into the slider
// while the clock runs stops the clock and takes the time to the place clicked at once: the thumb
// stays there, and the time is the one under it in the slider the user saw.
void ExpectEveryMouseActionOnTheSliderGivesTheKeyboardBack() {
  C3DPanel* sky = SkyWithTheKeyboard();
  ASSERT_NE(sky, nullptr);
  ASSERT_TRUE(kvtest::WaitUntil([sky] { return ViewHasKeyboard(sky); }));
  // The computer's clock is the test's: the running clock moves only when the test moves it.
  kvtest::TestUtcClock utc(2030, 3, 14, 21, 0, 0, 0);
  const struct {
    const char* name;
    std::function<void(wxSlider*)> act;
    int moves;  // which way the slider goes: back, not at all (a step re-centres it), forward
    bool clockRuns = false;
  } actions[] = {
      {"a drag of the thumb past the slider's left end",
       [](wxSlider* thumb) {
         const int before = thumb->GetValue();
         const wxSize size = thumb->GetClientSize();
         DragAsTheUser(thumb, wxPoint(size.x / 2, size.y / 2), wxPoint(-size.x / 2, size.y / 2),
                       [&] { return thumb->GetValue() < before; });
       },
       -1},
      {"a click on the thumb", [](wxSlider* thumb) { ClickAtOnce(thumb); }, 0},
      {"a click into the slider beside the thumb", ClickBesideTheThumb, 1},
      {"the step-forward button", [](wxSlider* thumb) { ClickAtOnce(thumb->GetParent()->FindWindow(ID_SLIDER_FORWARD)); }, 0},
      {"the step-back button", [](wxSlider* thumb) { ClickAtOnce(thumb->GetParent()->FindWindow(ID_SLIDER_BACK)); }, 0},
      {"a click into the slider beside the thumb while the clock runs", ClickBesideTheThumb, 1, true},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.name);
    kvtest::PressKey('D', wxMOD_CONTROL);
    ASSERT_TRUE(kvtest::WaitUntil(SliderShown)) << "Ctrl-D showed no slider";
    CDynamicDlg* slider = g_mainFrame->GetTimeSlider();
    wxSlider* thumb = slider->GetSlider();
    // The action is over once the slider's window has heard the button let go.
    int releases = 0;
    for (wxWindow* child : slider->GetChildren())
      child->Bind(wxEVT_LEFT_UP, [&releases](wxMouseEvent& event) {
        ++releases;
        event.Skip();
      });
    if (action.clockRuns) {
      // The clock runs in real time, ten minutes on from where it started, and the slider follows it.
      utc.Set(2030, 3, 14, 21, 0, 0, 0);
      g_mainFrame->SetRealTimeRun(true);
      utc.Set(2030, 3, 14, 21, 10, 0, 0);
      ASSERT_TRUE(kvtest::WaitUntil([&] {
        return std::fabs(JdDiffSeconds(slider->TimeAt(CDynamicDlg::kSteps / 2), utc.Jd())) < 1e-3;
      })) << "the slider does not follow the running clock";
    }
    const int before = thumb->GetValue();
    const double windowStart = slider->GetWindowStart();
    action.act(thumb);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return releases > 0; })) << "the slider's window heard no release";
    const int moved = thumb->GetValue() - before;
    EXPECT_EQ((moved > 0) - (moved < 0), action.moves) << "from " << before << " to " << thumb->GetValue();
    if (action.clockRuns) {
      EXPECT_FALSE(g_mainFrame->IsTimeRunning()) << "the click left the clock running";
      EXPECT_EQ(slider->GetWindowStart(), windowStart) << "the slider moved under the click";
      const double clicked = slider->TimeAt(thumb->GetValue());
      EXPECT_NEAR(JdDiffSeconds(g_mainFrame->GetTime(), clicked), 0.0, 1e-3) << "the time is not the one clicked at";
      EXPECT_GT((clicked - utc.Jd()) * 86400.0, 60.0) << "the click took the time nowhere ahead";
      g_mainFrame->StopTimeRun();
    }
    EXPECT_TRUE(kvtest::WaitUntil([sky] { return ViewHasKeyboard(sky); })) << "the keyboard stayed with the slider";
    const int at = thumb->GetValue();
    const double fov = sky->GetViewFov();
    TypePlus();
    EXPECT_TRUE(kvtest::WaitUntil([&] { return sky->GetViewFov() < fov; }, 10.0)) << "\"+\" zoomed nothing";
    EXPECT_EQ(thumb->GetValue(), at) << "\"+\" moved the slider";
    kvtest::PressKey('-');
    EXPECT_TRUE(kvtest::WaitUntil([&] { return sky->GetViewFov() == fov; }, 10.0)) << "\"-\" did not zoom back";
    kvtest::PressKey('D', wxMOD_CONTROL);
    EXPECT_TRUE(SliderGone()) << "Ctrl-D left the slider open";
    if (g_mainFrame->GetTimeSlider()) g_mainFrame->GetTimeSlider()->Close();
    ASSERT_TRUE(SliderGone());
  }
}

TEST_F(NetbookScreen, EveryMouseActionOnTheTimeSliderGivesTheKeyboardBackToTheView) {
  ExpectEveryMouseActionOnTheSliderGivesTheKeyboardBack();
}

TEST_F(LaptopScreen, EveryMouseActionOnTheTimeSliderGivesTheKeyboardBackToTheView) {
  ExpectEveryMouseActionOnTheSliderGivesTheKeyboardBack();
}

// What a task bar or a pager asks the window manager for when the user picks a window: the keyboard
// goes to it, without a click into it.
void ActivateAsTheUser(wxTopLevelWindow* window) {
  AskTheWindowManager(window, "_NET_ACTIVE_WINDOW", {2 /* from a pager */, CurrentTime});
}

// Each window shown beside the main window, given the keyboard as a keyboard user does: there the
// main window's keys do what they do in the main window. "+" and "-" zoom the view, Page Up and Page
// Down step its time, and Ctrl-D hides the time slider and shows it again; the keyboard stays in the
// window meanwhile. The slider's own arrows still move it step by step.
TEST_F(LaptopScreen, TheMainWindowsKeysWorkInEveryWindowBesideIt) {
  C3DPanel* sky = SkyWithTheKeyboard();
  ASSERT_NE(sky, nullptr);
  const struct {
    const char* name;
    std::function<wxTopLevelWindow*()> open;
  } windows[] = {
      {"the measurements",
       [] {
         apptest::Command(ID_MEASUREMENTS);
         for (wxWindow* top : wxTopLevelWindows)
           if (auto* dialog = dynamic_cast<MeasDlg*>(top)) return static_cast<wxTopLevelWindow*>(dialog);
         return static_cast<wxTopLevelWindow*>(nullptr);
       }},
      {"the messages",
       [] {
         g_mainFrame->LogMessage("A message for the window beside the main window.");
         return static_cast<wxTopLevelWindow*>(g_mainFrame->GetMessageLog()->GetWindow());
       }},
      {"the time slider, worked with the keyboard",
       [] {
         if (!g_mainFrame->GetTimeSlider()) kvtest::PressKey('D', wxMOD_CONTROL);
         return kvtest::WaitUntil(SliderShown) ? static_cast<wxTopLevelWindow*>(g_mainFrame->GetTimeSlider()) : nullptr;
       }},
  };
  for (const auto& beside : windows) {
    SCOPED_TRACE(beside.name);
    if (!g_mainFrame->GetTimeSlider()) g_mainFrame->ShowTimeSlider();
    ASSERT_TRUE(kvtest::WaitUntil(SliderShown));
    wxTopLevelWindow* window = beside.open();
    ASSERT_NE(window, nullptr);
    ActivateAsTheUser(window);
    const auto keyboardInWindow = [window] {
      wxWindow* focus = wxWindow::FindFocus();
      return kvtest::HasKeyboard(window) && focus && wxGetTopLevelParent(focus) == window;
    };
    ASSERT_TRUE(kvtest::WaitUntil(keyboardInWindow)) << "the window got no keyboard";
    CDynamicDlg* slider = g_mainFrame->GetTimeSlider();
    if (window == slider) {
      // Tab leads to the slider; its arrows move it, and it keeps the keyboard for the next one.
      wxSlider* thumb = slider->GetSlider();
      for (int tabs = 0; tabs < 3 && wxWindow::FindFocus() != thumb; ++tabs) {
        wxWindow* was = wxWindow::FindFocus();
        kvtest::PressKey(WXK_TAB);
        kvtest::WaitUntil([was] { return wxWindow::FindFocus() != was; });
      }
      ASSERT_EQ(wxWindow::FindFocus(), thumb) << "Tab leads nowhere near the slider";
      const int before = thumb->GetValue();
      for (const int steps : {1, 2, 3}) {
        kvtest::PressKey(WXK_RIGHT);
        EXPECT_TRUE(kvtest::WaitUntil([&] { return thumb->GetValue() == before + steps; }, 10.0))
            << "arrow " << steps << " left the slider at " << thumb->GetValue() << ", from " << before;
      }
      EXPECT_TRUE(keyboardInWindow()) << "an arrow gave the keyboard away";
    }
    const double fov = sky->GetViewFov();
    TypePlus();
    EXPECT_TRUE(kvtest::WaitUntil([&] { return sky->GetViewFov() < fov; }, 10.0)) << "\"+\" zoomed nothing";
    kvtest::PressKey('-');
    EXPECT_TRUE(kvtest::WaitUntil([&] { return sky->GetViewFov() == fov; }, 10.0)) << "\"-\" did not zoom back";
    const double time = g_mainFrame->GetTime();
    kvtest::PressKey(WXK_PAGEUP);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetTime() > time; }, 10.0)) << "Page Up stepped nothing";
    kvtest::PressKey(WXK_PAGEDOWN);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return std::fabs(g_mainFrame->GetTime() - time) * 86400.0 < 1e-3; }, 10.0))
        << "Page Down did not step back";
    EXPECT_TRUE(keyboardInWindow()) << "a key of the main window took the keyboard out of the window";
    kvtest::PressKey('D', wxMOD_CONTROL);
    EXPECT_TRUE(SliderGone()) << "Ctrl-D left the slider open";
    if (window != slider) {
      kvtest::PressKey('D', wxMOD_CONTROL);
      EXPECT_TRUE(kvtest::WaitUntil(SliderShown)) << "Ctrl-D showed no slider";
      window->Close();
    }
  }
  if (CDynamicDlg* slider = g_mainFrame->GetTimeSlider()) slider->Close();
}

// ---- The keys on a notebook's tabs ----

// The notebooks shown in the window or page; one inside a page of another is not among them: it is
// looked at on that page.
std::vector<wxBookCtrlBase*> NotebooksIn(wxWindow* window) {
  std::vector<wxBookCtrlBase*> found;
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
      found.push_back(book);
      continue;
    }
    for (wxBookCtrlBase* inner : NotebooksIn(child)) found.push_back(inner);
  }
  return found;
}

std::string RoundText(const std::vector<kvtest::KeyboardStop>& round) {
  std::string text;
  for (const kvtest::KeyboardStop& stop : round) text += "\n  " + kvtest::Describe(stop);
  return text;
}

// With the keyboard on the notebook's tabs, on each of its pages: Shift+Tab goes round the window's
// controls in the exact reverse of Tab, every control Tab reaches reached backwards as well; the
// notebooks inside the page are looked at there. From the first tab Right goes on to every next page
// and Left back to the first, the keyboard staying on the tabs for the next arrow.
void ExpectTheKeysOnTheTabs(wxBookCtrlBase* book, const std::string& where) {
  using kvtest::KeyboardStop;
  const KeyboardStop tabs{book};
  for (size_t p = 0; p < book->GetPageCount(); ++p) {
    book->SetSelection(p);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetPage(p)->IsShownOnScreen(); }));
    const std::string page = where + ", page \"" + book->GetPageText(p).utf8_string() + "\"";
    const std::vector<KeyboardStop> forward = kvtest::KeyboardRoundFromTabs(book, true);
    ASSERT_FALSE(forward.empty()) << page << ": the tabs take no keyboard";
    // A stop the user cannot see as a control (a bare panel that took the keyboard because nothing in
    // it would) leaves him guessing where the keys go, and the arrows from it jump to whatever is near.
    for (const KeyboardStop& stop : forward) {
      EXPECT_FALSE(stop.control && typeid(*stop.control) == typeid(wxPanel))
          << page << ": Tab stops on a bare panel: " << kvtest::Describe(stop);
    }
    EXPECT_EQ(forward.back(), tabs) << page << ": Tab never comes back to the tabs:" << RoundText(forward);
    std::vector<KeyboardStop> reverse(forward.rbegin() + 1, forward.rend());
    reverse.push_back(tabs);
    const std::vector<KeyboardStop> backward = kvtest::KeyboardRoundFromTabs(book, false);
    EXPECT_TRUE(backward == reverse) << page << ": from the tabs Shift+Tab goes to" << RoundText(backward)
                                     << "\nthe reverse of Tab is" << RoundText(reverse);
    for (wxBookCtrlBase* inner : NotebooksIn(book->GetPage(p))) ExpectTheKeysOnTheTabs(inner, page);
  }
  book->SetSelection(0);
  book->SetFocus();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return kvtest::KeyboardAt(book) == tabs; })) << where;
  const std::pair<int, int> arrows[] = {{WXK_RIGHT, 1}, {WXK_LEFT, -1}};
  for (const auto& [key, step] : arrows) {
    for (size_t i = 1; i < book->GetPageCount(); ++i) {
      const int from = book->GetSelection();
      kvtest::PressKey(key);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetSelection() == from + step; }, 5.0))
          << where << ": " << (key == WXK_RIGHT ? "Right" : "Left") << " on the tab of page " << from
          << " left page " << book->GetSelection() << " shown";
      ASSERT_EQ(kvtest::KeyboardAt(book), tabs) << where << ": the change to page " << book->GetSelection()
                                                << " took the keyboard to " << kvtest::Describe(kvtest::KeyboardAt(book));
    }
  }
}

// Every dialog shown modally while it lives is shown without its modal loop; the keys on the tabs of
// each of its notebooks are looked at, then it is answered Cancel (message boxes OK). `inside` runs
// while the first dialog is open, to open the dialogs it opens itself.
class KeysOnTabsInDialogs : public wxModalDialogHook {
 public:
  KeysOnTabsInDialogs(std::string name, std::function<void(wxDialog*)> inside)
      : m_name(std::move(name)), m_inside(std::move(inside)) {
    Register();
  }
  ~KeysOnTabsInDialogs() override { Unregister(); }
  std::vector<std::type_index> withNotebooks;  // the dialogs looked at

 protected:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) return wxID_OK;
    const bool first = ++m_seen == 1;
    const std::vector<wxBookCtrlBase*> books = NotebooksIn(dialog);
    if (!books.empty() || (first && m_inside)) {
      dialog->Show();
      EXPECT_TRUE(apptest::WaitUntilSettled(dialog));
      EXPECT_TRUE(kvtest::WaitUntil([dialog] { return kvtest::HasKeyboard(dialog); })) << m_name;
    }
    if (!books.empty()) {
      const std::string name = m_name + ", dialog \"" + dialog->GetTitle().utf8_string() + "\"";
      withNotebooks.emplace_back(typeid(*dialog));
      for (wxBookCtrlBase* book : books) ExpectTheKeysOnTheTabs(book, name);
    }
    if (first && m_inside) m_inside(dialog);
    dialog->Hide();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::string m_name;
  std::function<void(wxDialog*)> m_inside;
  int m_seen = 0;
};

// The keys on the tabs of every notebook of the program: the main window's pages with a satellite
// selected (the map then shows the satellite's pages beside its own), the calculations page's search
// pages, and those of every dialog any place of the program opens.
void ExpectTheKeysOnEveryNotebooksTabs() {
  CMapPanel* map = g_mainFrame->GetMapView();
  ASSERT_NE(map, nullptr);
  map->SelectSatelliteAndRedraw(apptest::SatelliteIndex(25544));
  g_mainFrame->Raise();
  ASSERT_TRUE(kvtest::WaitUntil([] { return kvtest::HasKeyboard(g_mainFrame); }));
  ExpectTheKeysOnTheTabs(g_mainFrame->GetNotebook(), "the main window");

  apptest::DialogPlaces places;
  std::set<std::type_index> looked;
  for (const apptest::DialogPlace& place : places.All()) {
    ASSERT_TRUE(places.Show(place)) << place.Title();
    KeysOnTabsInDialogs keys(place.Title(), place.inside);
    place.open();
    looked.insert(keys.withNotebooks.begin(), keys.withNotebooks.end());
  }
  const std::set<std::type_index> expected = {typeid(COptionsDlg), typeid(FinderDlg), typeid(CDownloadDlg)};
  EXPECT_EQ(looked, expected) << "the dialogs with notebooks are not those looked at";
}

TEST_F(NetbookScreen, ShiftTabIsTheReverseOfTabAndArrowsKeepTheKeyboardOnEveryNotebooksTabs) {
  ExpectTheKeysOnEveryNotebooksTabs();
}

TEST_F(WideLaptopScreen, ShiftTabIsTheReverseOfTabAndArrowsKeepTheKeyboardOnEveryNotebooksTabs) {
  ExpectTheKeysOnEveryNotebooksTabs();
}

}  // namespace
