// On a 1280 x 800 screen every column of the satellite database dialog's two lists, and on a smaller
// window every group of lines and every grid column of the map's information pages, can be brought
// into view: each is read from where it is drawn, scrolled to when its window scrolls, and found
// inside the part of the screen its window shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/CalcPage.h"
#include "app/KestravonFrame.h"
#include "app/ToolBar.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatList.h"
#include "mapview/InfoPages.h"
#include "mapview/InfoStorages.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "mapview/SatFreqPanel.h"
#include "mapview/SatMirrorPanel.h"
#include "satellites/SatDatabase.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "views/ViewHost.h"

namespace {

// The screen columns [left, right] of a span of a window's client area.
struct Span {
  int left, right;
};
Span OnScreen(wxWindow* window, int left, int right) {
  return {window->ClientToScreen(wxPoint(left, 0)).x, window->ClientToScreen(wxPoint(right, 0)).x};
}
bool Inside(const Span& s, const wxRect& shown) { return s.left >= shown.GetLeft() && s.right <= shown.GetRight(); }

// Scrolls `strip` sideways until the span of `window` (client pixels) is inside the strip's part of
// the screen; true when it is.
template <class Strip>
bool Reveal(Strip* strip, wxWindow* window, int left, int right) {
  int unit = 1;
  strip->GetScrollPixelsPerUnit(&unit, nullptr);
  if (unit <= 0) unit = 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Span s = OnScreen(window, left, right);
    const wxRect shown = strip->GetScreenRect();
    if (Inside(s, shown)) return true;
    const int by = s.right > shown.GetRight() ? s.right - shown.GetRight() : s.left - shown.GetLeft();
    int x = 0;
    strip->GetViewStart(&x, nullptr);
    strip->Scroll(std::max(0, x + (by > 0 ? (by + unit - 1) / unit : -((-by + unit - 1) / unit))), -1);
    kvtest::WaitUntil([&] { return Inside(OnScreen(window, left, right), strip->GetScreenRect()); }, 2.0);
  }
  return Inside(OnScreen(window, left, right), strip->GetScreenRect());
}

// Every column of a grid: scrolled into the grid's own view, then into the strip's.
template <class Strip>
void ExpectGridColumnsReachable(Strip* strip, wxGrid* grid, const std::string& page) {
  ASSERT_GT(grid->GetNumberCols(), 0) << page;
  wxWindow* cells = grid->GetGridWindow();
  int unit = 1;
  grid->GetScrollPixelsPerUnit(&unit, nullptr);
  int left = 0;
  for (int c = 0; c < grid->GetNumberCols(); left += grid->GetColSize(c), ++c) {
    const int right = left + grid->GetColSize(c);
    EXPECT_LE(right - left, cells->GetClientSize().x) << page << " column " << c << " is wider than the grid";
    grid->Scroll(unit > 0 ? left / unit : 0, -1);
    const int shownLeft = grid->CalcScrolledPosition(wxPoint(left, 0)).x;
    const int shownRight = grid->CalcScrolledPosition(wxPoint(right, 0)).x;
    EXPECT_GE(shownLeft, 0) << page << " column " << c;
    EXPECT_LE(shownRight, cells->GetClientSize().x) << page << " column " << c << " " << grid->GetColLabelValue(c);
    EXPECT_TRUE(Reveal(strip, cells, std::max(0, shownLeft), std::min(shownRight, cells->GetClientSize().x)))
        << page << " column " << c << " " << grid->GetColLabelValue(c);
  }
}

// The widest text of a storage in the page's font.
int WidestText(wxWindow* page, const CControlStorage& items) {
  const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  int widest = 0;
  for (int i = 0; i < items.GetItemCount(); ++i) {
    int w = 0, h = 0;
    page->GetTextExtent(items.GetItem(i)->text, &w, &h, nullptr, nullptr, &font);
    widest = std::max(widest, w);
  }
  return widest;
}

// Where the toolkit has put a scrolled window's sideways scroll bar: true when the bar is shown and
// lies wholly under the scrolled contents (an overlay bar lies over their lower edge and is drawn
// only while the pointer moves there).
bool ScrollBarUnderTheContents(wxWindow* window) {
  GtkWidget* scrolled = window->GetHandle();
  if (!GTK_IS_SCROLLED_WINDOW(scrolled)) return false;
  GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(scrolled));
  GtkWidget* contents = gtk_bin_get_child(GTK_BIN(scrolled));
  if (!bar || !contents || !gtk_widget_get_mapped(bar)) return false;
  GtkAllocation b, c;
  gtk_widget_get_allocation(bar, &b);
  gtk_widget_get_allocation(contents, &c);
  return b.height > 0 && b.y >= c.y + c.height;
}

// What the process writes to its error output while the object lives (the toolkit's warnings go there).
class ErrorOutput {
 public:
  ErrorOutput() : m_file(std::tmpfile()) {
    std::fflush(stderr);
    if (m_file) m_saved = dup(STDERR_FILENO);
    if (m_saved >= 0) dup2(fileno(m_file), STDERR_FILENO);
  }
  ~ErrorOutput() {
    Restore();
    if (m_file) std::fclose(m_file);
  }
  // The lines written so far that come from GTK or GLib.
  std::vector<std::string> ToolkitLines() {
    Restore();
    std::vector<std::string> lines;
    if (!m_file) return lines;
    std::rewind(m_file);
    std::string text;
    for (int c; (c = std::fgetc(m_file)) != EOF;) text += static_cast<char>(c);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.find("Gtk-") != std::string::npos || line.find("GLib-") != std::string::npos) lines.push_back(line);
    return lines;
  }

 private:
  void Restore() {
    std::fflush(stderr);
    if (m_saved >= 0) {
      dup2(m_saved, STDERR_FILENO);
      close(m_saved);
      m_saved = -1;
    }
  }
  std::FILE* m_file;
  int m_saved = -1;
};

struct SmallScreen : ::testing::Test {
  apptest::WorkDir dir;
  void SetUp() override {
    ASSERT_TRUE(dir.StartAt(wxSize(1280, 800)));
    // The pages have been laid out at that size (the tool column takes the frame's right edge).
    ASSERT_TRUE(kvtest::WaitUntil([] { return g_mainFrame->GetNotebook()->GetSize().x < 1260; }));
  }
  void TearDown() override { dir.Close(); }
};

// The map page of a window smaller than the screen, where the information pages no longer fit beside
// the time controls.
CMapPanel* ShowMapPageOnASmallerWindow() {
  CMapPanel* map = apptest::ShowMapPage();
  if (!map) return nullptr;
  g_mainFrame->SetSize(0, 0, 900, 700);
  const bool small = kvtest::WaitUntil([&] {
    return map->GetSize().x < 820 && map->GetBottomPanel()->GetSize().x == map->GetDrawWindow()->GetSize().x;
  });
  return small ? map : nullptr;
}

TEST_F(SmallScreen, OnASmallerWindowEveryPartOfTheMapsInformationPagesCanBeBroughtIntoView) {
  CMapPanel* map = ShowMapPageOnASmallerWindow();
  ASSERT_NE(map, nullptr);
  // The ISS: the shipped frequencies name it.
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  map->SelectSatelliteAndRedraw(iss);
  CMapBottomPanel* bottom = map->GetBottomPanel();
  ASSERT_NE(bottom, nullptr);
  wxNotebook* book = bottom->GetNotebook();
  ASSERT_EQ(book->GetPageCount(), 4u);
  // The panel is as wide as the map; what it cannot show it scrolls to, with a scroll bar drawn in a
  // place of its own under the contents (one drawn over them shows only while the pointer moves there).
  EXPECT_EQ(bottom->GetSize().x, map->GetDrawWindow()->GetSize().x);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return bottom->GetVirtualSize().x > bottom->GetClientSize().x; }, 5.0))
      << "the satellite's four columns fit beside the time controls: nothing here scrolls";
  EXPECT_GE(bottom->GetClientSize().y, bottom->GetSizer()->CalcMin().y) << "the scroll bar covers the contents";
  EXPECT_TRUE(kvtest::WaitUntil([&] { return ScrollBarUnderTheContents(bottom); }, 5.0))
      << "no scroll bar is drawn under the contents";

  // The satellite page: the identity lines and the four groups under them.
  book->SetSelection(0);
  CSatInfoPanel* info = bottom->GetInfoPage();
  ASSERT_TRUE(kvtest::WaitUntil([&] {
    return info->IsShownOnScreen() && info->GetClientSize().x > 100 &&
           !info->GetGroupRect(CSatInfoPanel::STATE_VECTOR).IsEmpty();
  }));
  for (int g = 0; g < CSatInfoPanel::GROUP_COUNT; ++g) {
    const wxRect r = info->GetGroupRect(CSatInfoPanel::Group(g));
    EXPECT_FALSE(r.IsEmpty()) << "group " << g;
    EXPECT_LE(r.GetRight(), info->GetClientSize().x) << "group " << g << " runs off the page";
    EXPECT_TRUE(Reveal(bottom, info, r.GetLeft(), r.GetRight())) << "group " << g;
  }
  EXPECT_LE(WidestText(info, bottom->GetIdentityItems()), info->GetClientSize().x);
  kvtest::SaveScreenshot(g_mainFrame, "small_screen_map_satellite_page");

  // The two grids, scrolled within themselves where they must.
  const struct {
    int index;
    wxGrid* grid;
    const char* name;
  } grids[] = {{1, bottom->GetMirrorPage()->GetGrid(), "mirrors"}, {2, bottom->GetFreqPage()->GetGrid(), "frequencies"}};
  for (const auto& g : grids) {
    book->SetSelection(g.index);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g.grid->IsShownOnScreen() && g.grid->GetGridWindow()->GetClientSize().x > 50; }))
        << g.name;
    ExpectGridColumnsReachable(bottom, g.grid, g.name);
    kvtest::SaveScreenshot(g_mainFrame, std::string("small_screen_map_") + g.name);
  }

  // The Sun and Moon page: one column.
  book->SetSelection(3);
  wxWindow* sunMoon = bottom->GetSunMoonPage();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return sunMoon->IsShownOnScreen() && sunMoon->GetClientSize().x > 100; }));
  const int widest = WidestText(sunMoon, bottom->GetSunMoonItems());
  EXPECT_LE(widest, sunMoon->GetClientSize().x);
  EXPECT_TRUE(Reveal(bottom, sunMoon, 0, widest));
  // The time controls come back into view as well.
  EXPECT_TRUE(Reveal(bottom, bottom->GetTimeField(CMapBottomPanel::YEAR)->GetTextCtrl(), 0, 10));
}

// Without a selected satellite the notebook holds the Sun and Moon page alone; every line of it is
// whole inside the page and can be brought into view. The window made larger and smaller again, the
// panel needs no more room than it did (it would, were the width once given to the pages kept as
// their least width).
TEST_F(SmallScreen, WithoutASelectionEveryLineOfTheSunAndMoonPageCanBeReadWhole) {
  CMapPanel* map = apptest::ShowMapPage();
  ASSERT_NE(map, nullptr);
  map->SelectSatelliteAndRedraw(-1);
  CMapBottomPanel* bottom = map->GetBottomPanel();
  ASSERT_EQ(bottom->GetNotebook()->GetPageCount(), 1u);
  wxWindow* sunMoon = bottom->GetSunMoonPage();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return sunMoon->IsShownOnScreen() && sunMoon->GetClientSize().x > 0; }));

  auto expectEveryLineWhole = [&](const std::string& when) {
    const CSunMoonItems& items = bottom->GetSunMoonItems();
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    for (int i = 0; i < items.GetItemCount(); ++i) {
      const wxString& text = items.GetItem(i)->text;
      ASSERT_FALSE(text.empty()) << when << " line " << i;
      int w = 0, h = 0;
      sunMoon->GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
      EXPECT_LE(w, sunMoon->GetClientSize().x) << when << ": \"" << text << "\" runs off the page";
      EXPECT_TRUE(Reveal(bottom, sunMoon, 0, w)) << when << ": \"" << text << "\" cannot be brought into view";
    }
  };
  expectEveryLineWhole("at 1280 x 800");
  kvtest::SaveScreenshot(g_mainFrame, "small_screen_map_sun_and_moon");

  // The panel scrolls only for room its contents need: while it scrolls, the notebook beside the time
  // controls has no more than its least width.
  wxNotebook* book = bottom->GetNotebook();
  auto scrollsOnlyForWhatItShows = [&] {
    return bottom->GetVirtualSize().x <= bottom->GetClientSize().x ||
           book->GetSize().x <= book->GetEffectiveMinSize().x;
  };
  EXPECT_TRUE(scrollsOnlyForWhatItShows()) << "the notebook is " << book->GetSize().x << " px wide, at least "
                                           << book->GetEffectiveMinSize().x << ", in a scrolled panel";
  bottom->Scroll(0, -1);
  const int needed = bottom->GetVirtualSize().x;
  const int shown = bottom->GetSize().x;
  g_mainFrame->SetSize(0, 0, 1560, 960);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return bottom->GetSize().x > shown + 50; }, 10.0)) << bottom->GetSize().x;
  // A line grows (the Moon's azimuth passes 100 degrees) and the panel is laid out again.
  sunMoon->InvalidateBestSize();
  map->SelectSatelliteAndRedraw(-1);
  g_mainFrame->SetSize(0, 0, 1280, 800);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return bottom->GetSize().x == shown; })) << bottom->GetSize().x;
  EXPECT_TRUE(kvtest::WaitUntil(
      [&] { return bottom->GetVirtualSize().x == needed && scrollsOnlyForWhatItShows(); }, 5.0))
      << "the panel needed " << needed << " px and now needs " << bottom->GetVirtualSize().x << "; the notebook is "
      << book->GetSize().x << " px wide, at least " << book->GetEffectiveMinSize().x;
  expectEveryLineWhole("after a larger window");
}

// Selecting a satellite puts three tabs before the Sun and Moon tab, dropping it takes them away; the
// pages are painted at once, yet never before the toolkit has given the notebook the room for its
// tabs (it would warn of tabs drawn with a negative width).
TEST_F(SmallScreen, TheSatellitePagesComeAndGoWithoutAWarningFromTheToolkit) {
  CMapPanel* map = apptest::ShowMapPage();
  ASSERT_NE(map, nullptr);
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  CMapBottomPanel* bottom = map->GetBottomPanel();
  wxNotebook* book = bottom->GetNotebook();
  map->SelectSatelliteAndRedraw(-1);
  // The toolkit has placed the notebook where the panel's layout put it.
  auto settled = [&] {
    GtkAllocation a;
    gtk_widget_get_allocation(book->GetHandle(), &a);
    return book->IsShownOnScreen() && a.width == book->GetSize().x;
  };
  ASSERT_TRUE(kvtest::WaitUntil(settled));

  ErrorOutput errors;
  for (int satellite : {iss, -1, iss, -1}) {
    map->SelectSatelliteAndRedraw(satellite);
    ASSERT_EQ(book->GetPageCount(), satellite < 0 ? 1u : 4u);
    ASSERT_TRUE(kvtest::WaitUntil(settled)) << "satellite " << satellite;
    // The clock's next tick paints the pages at once again, now in their place.
    map->OnTimeChanged(GetFrameTime() + 2.0 / 86400.0);
  }
  const std::vector<std::string> lines = errors.ToolkitLines();
  EXPECT_TRUE(lines.empty()) << lines.size() << " lines, the first: " << (lines.empty() ? "" : lines.front());
}

// A window manager may give the window less room for a moment than it asks for (one that disregards
// the least size it asks, or while it restores a window it maximised): the pages keep their least
// sizes and are cut off at the window's edge, the tool column keeps its width and the room for its
// overflow arrow. Squeezed into no room, every notebook and tool bar in them would be drawn broken,
// and the toolkit says so on the error output.
TEST_F(SmallScreen, AWindowGivenLessRoomThanItsPagesNeedCutsThemOffWithoutAWarning) {
  wxNotebook* book = g_mainFrame->GetNotebook();
  // Only the toolkit's own least size holds the window: its menu bar's.
  g_mainFrame->SetMinSize(wxDefaultSize);
  GtkRequisition least;
  gtk_widget_get_preferred_size(g_mainFrame->GetHandle(), &least, nullptr);
  const wxSize tiny(least.width, least.height);
  ErrorOutput errors;
  for (size_t page = 0; page < book->GetPageCount(); ++page) {
    book->SetSelection(page);
    g_mainFrame->SetSize(0, 0, tiny.x, tiny.y);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetClientSize().y <= 1; })) << "page " << page;
    // The toolkit has placed the notebook where the window's layout put it.
    ASSERT_TRUE(kvtest::WaitUntil([&] {
      GtkAllocation a;
      gtk_widget_get_allocation(book->GetHandle(), &a);
      return a.height == book->GetSize().y;
    })) << "page " << page;
    for (const wxSizerItem* item : g_mainFrame->GetSizer()->GetChildren()) {
      const wxWindow* w = item->GetWindow();
      const wxString name = w->GetClassInfo()->GetClassName();
      wxSize kept = w->GetEffectiveMinSize();
      // The column asks for the height of all its tools; what it has no room for is in its overflow menu.
      if (w == g_mainFrame->GetCommandToolBar()->GetParent()) kept.y = w->GetSizer()->CalcMin().y;
      EXPECT_GE(w->GetSize().x, kept.x) << "page " << page << ": " << name;
      EXPECT_GE(w->GetSize().y, kept.y) << "page " << page << ": " << name;
    }
    g_mainFrame->SetSize(0, 0, 1280, 800);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetClientSize().y > 600; })) << "page " << page;
  }
  const std::vector<std::string> lines = errors.ToolkitLines();
  EXPECT_TRUE(lines.empty()) << lines.size() << " lines, the first: " << (lines.empty() ? "" : lines.front());
}

// Scrolled to the far end of the satellite's pages, the panel goes back to its start when they close
// (a new filter, a reloaded catalogue, a dropped selection): the time controls and the clock choice are
// whole again without the user scrolling back.
TEST_F(SmallScreen, TheBottomPanelScrollsBackToItsStartWhenTheSatellitePagesClose) {
  CMapPanel* map = ShowMapPageOnASmallerWindow();
  ASSERT_NE(map, nullptr);
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  CMapBottomPanel* bottom = map->GetBottomPanel();
  wxWindow* year = bottom->GetTimeField(CMapBottomPanel::YEAR)->GetTextCtrl();
  wxWindow* clock = bottom->GetClockModeBox();
  // The panel's part of the screen holds the whole field.
  auto whole = [&](wxWindow* w) { return bottom->GetScreenRect().Contains(w->GetScreenRect()); };
  auto scrolled = [&] {
    int x = 0;
    bottom->GetViewStart(&x, nullptr);
    return x;
  };

  for (int round = 0; round < 2; ++round) {
    map->SelectSatelliteAndRedraw(iss);
    map->OnTimeChanged(GetFrameTime());
    ASSERT_TRUE(kvtest::WaitUntil([&] { return bottom->GetVirtualSize().x > bottom->GetClientSize().x; }, 5.0));
    bottom->Scroll(bottom->GetVirtualSize().x, -1);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return !whole(year); })) << "scrolled to the end, the year field is out of view";

    map->SelectSatelliteAndRedraw(-1);
    map->OnTimeChanged(GetFrameTime() + 1.0 / 86400.0);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return scrolled() == 0 && whole(year) && whole(clock); }))
        << "round " << round << ": scrolled by " << scrolled() << " units, virtual width "
        << bottom->GetVirtualSize().x << ", client width " << bottom->GetClientSize().x;
  }
  kvtest::SaveScreenshot(g_mainFrame, "small_screen_map_pages_closed");
}

// Columns of a list as the list shows them: each scrolled to and found inside the list.
void ExpectListColumnsReachable(wxListCtrl* list, const std::string& name) {
  ASSERT_GT(list->GetItemCount(), 0) << name;
  list->EnsureVisible(0);
  int unit = 1;
  list->GetScrollPixelsPerUnit(&unit, nullptr);
  if (unit <= 0) unit = 1;
  const int width = list->GetClientSize().x;
  for (int c = 0; c < list->GetColumnCount(); ++c) {
    wxRect cell;
    list->Scroll(0, -1);
    ASSERT_TRUE(list->GetSubItemRect(0, c, cell)) << name << " column " << c;
    EXPECT_LE(cell.width, width) << name << " column " << c << " is wider than the list";
    // Scrolled so far that the column's right edge shows (not further than the list lets it).
    if (cell.GetRight() >= width) list->Scroll((cell.GetRight() - width + unit) / unit, -1);
    list->GetSubItemRect(0, c, cell);
    EXPECT_GE(cell.x, 0) << name << " column " << c;
    // The list scrolls in whole steps and its range is a whole number of them, so its last column
    // may stay short of the edge by less than one step (how much depends on the column widths).
    EXPECT_LT(cell.GetRight(), width + unit) << name << " column " << c << " ends at " << cell.GetRight()
                                              << " in a list " << width << " px wide";
  }
  list->Scroll(0, -1);
}

// A window's rectangle in the client area of one of its parents.
wxRect RectIn(wxWindow* window, wxWindow* parent) {
  wxRect r(window->GetPosition(), window->GetSize());
  for (wxWindow* w = window->GetParent(); w && w != parent; w = w->GetParent()) {
    r.Offset(w->GetPosition());
    r.Offset(w->GetClientAreaOrigin());
  }
  return r;
}

// The calculations page fits as it is: every control of every search page and the buttons under the
// list lie inside the page without scrolling.
TEST_F(SmallScreen, TheCalculationsPageAndEachOfItsSearchPagesFitWithoutScrolling) {
  CCalcPage* calc = g_mainFrame->GetCalcPage();
  g_mainFrame->GetNotebook()->SetSelection(g_mainFrame->GetNotebook()->FindPage(calc));
  // The page has taken the smaller window's width (the tool column takes the rest).
  ASSERT_TRUE(kvtest::WaitUntil([&] { return calc->IsShownOnScreen() && calc->GetClientSize().x < 1200; }));
  wxNotebook* book = calc->GetSearchNotebook();
  for (size_t i = 0; i < book->GetPageCount(); ++i) {
    book->SetSelection(i);
    wxWindow* page = book->GetPage(i);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return page->IsShownOnScreen() && page->GetClientSize().x > 1000; }))
        << book->GetPageText(i) << " is " << page->GetClientSize().x << " px wide";
    const wxRect area(page->GetClientSize());
    for (wxWindow* control : page->GetChildren()) {
      if (!control->IsShown()) continue;
      EXPECT_TRUE(area.Contains(RectIn(control, page)))
          << book->GetPageText(i) << ": " << control->GetLabel() << " at " << RectIn(control, page).x << ","
          << RectIn(control, page).y << " size " << RectIn(control, page).width << "x" << RectIn(control, page).height
          << " in " << area.width << "x" << area.height;
    }
    // (A notebook page's own position is not relative to the notebook: compare on the screen.)
    EXPECT_TRUE(calc->GetScreenRect().Contains(page->GetScreenRect())) << book->GetPageText(i);
  }
  for (int id : {ID_CALC_SAVE, ID_CALC_CLEAR}) {
    wxWindow* button = calc->FindWindow(id);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(wxRect(calc->GetClientSize()).Contains(RectIn(button, calc))) << button->GetLabel();
  }
}

TEST_F(SmallScreen, TheDatabaseDialogAtItsShippedSizeShowsBothListsWithEveryColumn) {
  const wxSize shipped(g_options->SatDlgWidth->value, g_options->SatDlgHeight->value);
  ASSERT_EQ(shipped, wxSize(900, 600));
  auto* dlg = new CSatDlg(g_mainFrame, wxID_ANY, wxString(), wxPoint(20, 20), shipped);
  dlg->Show();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return dlg->IsShownOnScreen() && dlg->GetAllList()->GetClientSize().x > 50; }));
  // One active row, so that the active list has cells to read.
  dlg->AddToActive({dlg->AllRow(0)});
  ASSERT_GT(dlg->GetActiveList()->GetItemCount(), 0);
  const int dialogWidth = dlg->GetClientSize().x;
  for (CSatList* list : {dlg->GetAllList(), dlg->GetActiveList()}) {
    const std::string name = list == dlg->GetAllList() ? "all satellites" : "active satellites";
    EXPECT_TRUE(kvtest::WaitUntil([&] { return list->GetClientSize().x >= dialogWidth / 4; }))
        << name << " is " << list->GetClientSize().x << " px wide";
    EXPECT_TRUE(wxRect(dlg->GetClientSize()).Contains(RectIn(list, dlg))) << name;
    ExpectListColumnsReachable(list, name);
  }
  kvtest::SaveScreenshot(dlg, "small_screen_database_dialog");
  dlg->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
