// The map page of a program started on a 1280 x 800 screen, as its first start lays it out: with the
// shipped split every panel shows all it holds (the satellite page's four groups of lines, every tab
// of the information notebook, the satellite source and the database button under the lists) with no
// scroll bar; made smaller (a smaller window, a sash moved by hand), what a panel can no longer show
// is reached through a scroll bar, never cut off. The tests run on an X server of exactly that size of
// their own (KV_TEST_SCREEN, set by the test list), so the window has the size a person gets.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "LayoutCheck.h"
#include "app/KestravonFrame.h"
#include "mapview/InfoPages.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"

namespace {

using namespace kvtest;

const wxSize kScreen(1280, 800);

// Every control of the map page either seen whole or reached through a scroll bar; the scrolled
// panels themselves are seen whole.
void ExpectNothingCutOff(CMapPanel* map, const std::string& when) {
  for (wxWindow* panel : {static_cast<wxWindow*>(map->GetBottomPanel()), static_cast<wxWindow*>(map->GetRightPanel())})
    if (panel->IsShownOnScreen()) {
      EXPECT_TRUE(WhollySeen(panel)) << when << ": " << Describe(panel) << " is cut off at " << RectText(SeenRect(panel));
    }
  std::vector<wxWindow*> controls;
  Controls(map, controls);
  ASSERT_GT(controls.size(), 20u) << when;
  for (const std::string& fault : CutOffControls(map)) ADD_FAILURE() << when << ": " << fault;
  for (const std::string& fault : kvtest::LayoutFaults(map, false)) ADD_FAILURE() << when << ": " << fault;
}

// Whether every tab caption of the notebook is drawn whole inside it (the toolkit hides the tabs it
// has no room for behind arrows).
std::string HiddenTabs(wxNotebook* book) {
  GtkNotebook* notebook = GTK_NOTEBOOK(book->GetHandle());
  std::string hidden;
  for (int p = 0; p < gtk_notebook_get_n_pages(notebook); ++p) {
    GtkWidget* label = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, p));
    int x = 0, y = 0, minimum = 0, natural = 0;
    GtkAllocation a;
    const bool placed = label && gtk_widget_get_mapped(label) &&
                        gtk_widget_translate_coordinates(label, book->GetHandle(), 0, 0, &x, &y);
    if (label) {
      gtk_widget_get_allocation(label, &a);
      gtk_widget_get_preferred_width(label, &minimum, &natural);
    }
    // Inside the notebook, at its whole width, and across the part of the screen the notebook is seen on
    // (the toolkit's and the window's own positions of the notebook differ by its frame).
    wxRect onScreen;
    if (placed) {
      int originX = 0, originY = 0;
      gdk_window_get_origin(gtk_widget_get_window(label), &originX, &originY);
      onScreen = wxRect(originX + a.x, originY + a.y, a.width, a.height);
    }
    if (!placed || x < 0 || x + a.width > book->GetSize().x || a.width < natural ||
        onScreen.x < SeenRect(book).x || onScreen.GetRight() > SeenRect(book).GetRight())
      hidden += " \"" + book->GetPageText(p).utf8_string() + "\"";
  }
  return hidden;
}

// Runs the toolkit until the map page's panels keep their sizes.
void Settle(CMapPanel* map) {
  auto sizes = [&] {
    return std::vector<wxSize>{map->GetSize(),
                               map->GetBottomPanel()->GetSize(),
                               map->GetBottomPanel()->GetVirtualSize(),
                               map->GetRightPanel()->GetSize(),
                               map->GetRightPanel()->GetVirtualSize(),
                               map->GetDrawWindow()->GetSize()};
  };
  std::vector<wxSize> last = sizes();
  int calm = 0;
  kvtest::WaitUntil(
      [&] {
        const std::vector<wxSize> now = sizes();
        calm = now == last ? calm + 1 : 0;
        last = now;
        return calm >= 5;
      },
      10.0);
}

// Drags a splitter's sash with the pointer, as a person does, to `to` (splitter client pixels).
void DragSash(wxSplitterWindow* splitter, int to) {
  const bool vertical = splitter->GetSplitMode() == wxSPLIT_VERTICAL;
  const int along = splitter->GetSashPosition() + splitter->GetSashSize() / 2;
  const int across = (vertical ? splitter->GetClientSize().y : splitter->GetClientSize().x) / 2;
  auto at = [&](int p) { return splitter->ClientToScreen(vertical ? wxPoint(p, across) : wxPoint(across, p)); };
  wxUIActionSimulator pointer;
  auto moveTo = [&](const wxPoint& screen) {
    pointer.MouseMove(screen);
    kvtest::WaitUntil([&] { return wxGetMousePosition() == screen; }, 5.0);
  };
  moveTo(at(along));
  pointer.MouseDown();
  kvtest::WaitUntil([] { return false; }, 0.1);
  for (int step = 1; step <= 4; ++step) moveTo(at(along + (to - along) * step / 4));
  pointer.MouseUp();
  kvtest::WaitUntil([] { return false; }, 0.2);
}

struct MapFit : ::testing::Test {
  apptest::WorkDir dir;
  CMapPanel* map = nullptr;
  int iss = -1;
  void SetUp() override {
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), kScreen)
        << "these tests need a screen of 1280 x 800: run them with KV_TEST_SCREEN=1280x800";
    // The first start, as a person gets it: the window takes the screen.
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    ASSERT_TRUE(kvtest::WaitUntil([] { return g_mainFrame->GetSize() == kScreen; })) << g_mainFrame->GetSize().x;
    map = apptest::ShowMapPage();
    ASSERT_NE(map, nullptr);
    iss = apptest::SatelliteIndex(25544);
    ASSERT_GE(iss, 0);
  }
  void TearDown() override { dir.Close(); }
  // The ISS selected and its pages painted.
  void SelectIss() {
    map->SelectSatelliteAndRedraw(iss);
    map->OnTimeChanged(g_mainFrame->GetTime());
    CSatInfoPanel* info = map->GetBottomPanel()->GetInfoPage();
    map->GetBottomPanel()->GetNotebook()->SetSelection(0);
    Settle(map);
    info->Refresh();
    ASSERT_TRUE(kvtest::WaitUntil([&] {
      return info->IsShownOnScreen() && !info->GetGroupRect(CSatInfoPanel::STATE_VECTOR).IsEmpty();
    })) << "the satellite page was never painted";
  }
};

TEST_F(MapFit, AtTheShippedSplitEveryPanelShowsAllItHoldsWithoutAScrollBar) {
  CMapBottomPanel* bottom = map->GetBottomPanel();
  CMapRightPanel* right = map->GetRightPanel();
  wxNotebook* book = bottom->GetNotebook();
  auto expectNoScrolling = [&](const std::string& when) {
    EXPECT_LE(bottom->GetVirtualSize().x, bottom->GetClientSize().x) << when << ": the bottom panel scrolls sideways";
    EXPECT_FALSE(ScrollBarShown(bottom, wxHORIZONTAL)) << when;
    EXPECT_LE(right->GetVirtualSize().x, right->GetClientSize().x) << when << ": the lists' panel scrolls sideways";
    EXPECT_LE(right->GetVirtualSize().y, right->GetClientSize().y) << when << ": the lists' panel scrolls upright";
    EXPECT_FALSE(ScrollBarShown(right, wxHORIZONTAL) || ScrollBarShown(right, wxVERTICAL)) << when;
    EXPECT_EQ(HiddenTabs(book), "") << when << ": tabs not shown whole";
    for (wxWindow* control : {static_cast<wxWindow*>(right->GetSourceBox()),
                              right->FindWindow(kRightDatabaseButton), static_cast<wxWindow*>(right->GetFindBox())})
      EXPECT_TRUE(WhollySeen(control)) << when << ": " << Describe(control) << " is cut off at "
                                       << RectText(SeenRect(control));
    ExpectNothingCutOff(map, when);
  };

  Settle(map);
  expectNoScrolling("without a satellite");
  kvtest::SaveScreenshot(g_mainFrame, "map_fit_shipped");

  SelectIss();
  const int mapHeight = map->GetDrawWindow()->GetSize().y;
  for (size_t p = 0; p < book->GetPageCount(); ++p) {
    book->SetSelection(p);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetPage(p)->IsShownOnScreen(); })) << p;
    Settle(map);
    expectNoScrolling("the ISS's page " + book->GetPageText(p).utf8_string());
    kvtest::SaveScreenshot(g_mainFrame, "map_fit_shipped_iss_" + std::to_string(p));
  }
  // The map keeps its height as the satellite's pages come.
  EXPECT_EQ(map->GetDrawWindow()->GetSize().y, mapHeight);

  // The satellite page: the identity lines over the four groups, each whole inside the page and none
  // over another.
  book->SetSelection(0);
  CSatInfoPanel* info = bottom->GetInfoPage();
  info->Refresh();
  info->Update();
  const wxRect page(info->GetClientSize());
  for (int g = 0; g < CSatInfoPanel::GROUP_COUNT; ++g) {
    const wxRect r = info->GetGroupRect(CSatInfoPanel::Group(g));
    EXPECT_FALSE(r.IsEmpty()) << "group " << g;
    EXPECT_TRUE(page.Contains(r)) << "group " << g << " at " << RectText(r) << " runs off the page " << RectText(page);
    for (int h = 0; h < g; ++h)
      EXPECT_FALSE(r.Intersects(info->GetGroupRect(CSatInfoPanel::Group(h)))) << "groups " << h << " and " << g;
  }
}

// What the panels can no longer show when the room is smaller is reached through a scroll bar: a
// smaller window, the sash moved far right (the lists narrow) or far left (the map and its panel
// narrow), and the sash between the lists moved far down.
TEST_F(MapFit, SmallerThanItsContentsEveryPanelScrollsToWhatItCannotShow) {
  SelectIss();
  wxSplitterWindow* splitter = map->GetSplitter();
  const struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"window_900x700", [] { g_mainFrame->SetSize(0, 0, 900, 700); }},
      {"sash_far_right", [&] { DragSash(splitter, splitter->GetClientSize().x - 110); }},
      {"sash_far_left", [&] { DragSash(splitter, 110); }},
      {"lists_sash_far_down",
       [&] {
         wxSplitterWindow* lists = map->GetRightPanel()->GetSplitter();
         DragSash(lists, lists->GetClientSize().y - 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_mainFrame->SetSize(0, 0, kScreen.x, kScreen.y);
    g_options->MapHorSplitter->SetValue(0.8);
    g_options->MapVerSplitter->SetValue(0.5);
    map->SendSizeEvent();
    map->GetRightPanel()->SendSizeEvent();
    Settle(map);
    c.make();
    Settle(map);
    wxNotebook* book = map->GetBottomPanel()->GetNotebook();
    for (size_t p = 0; p < book->GetPageCount(); ++p) {
      book->SetSelection(p);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetPage(p)->IsShownOnScreen(); })) << p;
      Settle(map);
      ExpectNothingCutOff(map, std::string(c.name) + ", page " + book->GetPageText(p).utf8_string());
    }
    book->SetSelection(0);
    Settle(map);
    kvtest::SaveScreenshot(g_mainFrame, std::string("map_fit_") + c.name);
  }
}

// Dragged to the left edge the sash stops at the map's least width: the map stays (the splitter
// would otherwise take the map away and leave the lists alone). Dragged to the right edge the lists
// go, and the window's check mark with them.
TEST_F(MapFit, TheSashDraggedToAnEdgeKeepsTheMapAndHidesTheLists) {
  wxSplitterWindow* splitter = map->GetSplitter();
  Settle(map);
  DragSash(splitter, 0);
  Settle(map);
  ASSERT_TRUE(splitter->IsSplit()) << "the map went";
  EXPECT_EQ(splitter->GetWindow1(), map->GetDrawWindow()->GetParent());
  EXPECT_GE(splitter->GetSashPosition(), splitter->GetMinimumPaneSize());
  EXPECT_TRUE(map->GetDrawWindow()->IsShownOnScreen());
  ExpectNothingCutOff(map, "sash at the left edge");

  DragSash(splitter, splitter->GetClientSize().x);
  Settle(map);
  EXPECT_FALSE(splitter->IsSplit());
  EXPECT_FALSE(map->GetRightPanel()->IsShownOnScreen());
  EXPECT_TRUE(map->GetDrawWindow()->IsShownOnScreen());
}

// A map given very little room for a moment (as a window manager's restore of a maximised window can
// give it) has the splitter move the sash by itself to keep the lists' least width: that move is not
// the user's, and the sash comes back to the shipped share of the width with the map's room.
TEST_F(MapFit, ASashTheSplitterMovesItselfIsNotTakenForTheUsers) {
  const double shipped = g_options->MapHorSplitter->GetValue();
  for (const wxSize& size : {wxSize(228, 20), wxSize(300, 1), wxSize(150, 400)}) {
    map->SetSize(size);
    Settle(map);
    g_mainFrame->Layout();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return map->GetClientSize().x > 1000; }));
    Settle(map);
    EXPECT_EQ(g_options->MapHorSplitter->GetValue(), shipped) << size.x << " x " << size.y;
    EXPECT_NEAR(map->GetSplitter()->GetSashPosition(), shipped * map->GetClientSize().x, 2)
        << size.x << " x " << size.y;
  }
}

}  // namespace
