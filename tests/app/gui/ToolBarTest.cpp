// The main window's tool column: its tools and pictures, its tooltips' timing and place, tools and
// menu items acting as one command with one check state, the room the window keeps for the column and
// the overflow menu of a column with too little room.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/ToolBar.h"
#include "platform/base/TickCount.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"
#include "views/SatellitePanel.h"

using apptest::WorkDir;

namespace {

std::uint32_t g_ticks = 1000;
std::uint32_t FakeTicks() { return g_ticks; }

struct ToolColumn : ::testing::Test {
  WorkDir dir;
  CToolBar* bar = nullptr;

  kvtest::ToolkitAssertions asserts;
  void SetUp() override {
    asserts.Begin();
    SetTickSource(&FakeTicks);
  }
  void TearDown() override {
    SetTickSource(nullptr);
    asserts.End();
  }

  void Start(int page = 1) {
    ASSERT_TRUE(dir.Start());
    bar = g_mainFrame->GetCommandToolBar();
    ASSERT_NE(bar, nullptr);
    g_mainFrame->GetNotebook()->SetSelection(page);
    // The clock stays still: a running clock would keep the idle events coming and the views busy.
    g_mainFrame->StopTimeRun();
    g_mainFrame->Show();
    kvtest::WaitUntil([&] { return bar->IsShownOnScreen() && bar->GetSize().GetHeight() > 100; });
  }
  // The middle of a tool on the screen.
  wxPoint ToolCentre(int id) {
    const wxRect rect = bar->GetToolScreenRect(id);
    EXPECT_FALSE(rect.IsEmpty()) << "tool " << id;
    EXPECT_EQ(bar->FindToolAtScreen(rect.GetTopLeft()), bar->FindById(id));
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
  }
  // Moves the pointer there and lets the toolbar see it.
  void PointAt(const wxPoint& screen) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    kvtest::WaitUntil([&] { return wxGetMousePosition() == screen; });
    wxMouseEvent move(wxEVT_MOTION);
    bar->OnMouseMove(move);
  }
  void Idle() {
    wxIdleEvent idle;
    bar->OnIdle(idle);
  }
  bool PopupShown() const { return bar->GetTooltipPopup() && bar->GetTooltipPopup()->IsShown(); }
  wxString PopupText() const {
    for (wxWindow* child : bar->GetTooltipPopup()->GetChildren())
      if (auto* text = dynamic_cast<wxStaticText*>(child)) return text->GetLabel();
    return wxString();
  }
};

TEST_F(ToolColumn, TwentyToolsStandInAColumnAtTheWindowsRightEdgeWithTheirOwnTexts) {
  Start();
  const std::vector<ToolEntry>& tools = ToolBarEntries();
  ASSERT_EQ(bar->GetToolsCount(), tools.size());
  ASSERT_EQ(tools.size(), 20u);
  for (size_t i = 0; i < tools.size(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    EXPECT_EQ(tool->GetId(), tools[i].id) << i;
    EXPECT_EQ(tool->CanBeToggled(), tools[i].check) << tools[i].id;
    // The toolkit's own tooltips and help texts stay empty.
    EXPECT_TRUE(tool->GetShortHelp().empty());
    EXPECT_TRUE(tool->GetLongHelp().empty());
    auto* storage = dynamic_cast<CTooltipStorage*>(tool->GetClientData());
    ASSERT_NE(storage, nullptr) << tools[i].id;
    EXPECT_FALSE(storage->GetText().empty()) << tools[i].tooltipKey;
    EXPECT_EQ(storage->GetText(), g_options->Translate(tools[i].tooltipKey));
  }
  // A column below one another, right of the pages, reaching the window's right edge.
  const wxRect book = g_mainFrame->GetNotebook()->GetScreenRect();
  const wxRect column = bar->GetScreenRect();
  EXPECT_GE(column.GetLeft(), book.GetRight());
  EXPECT_GT(column.GetHeight(), column.GetWidth() * 5);
  EXPECT_GT(ToolCentre(ID_OPTIONS).y, ToolCentre(ID_ZOOM_IN).y);
  const wxRect client(g_mainFrame->ClientToScreen(wxPoint(0, 0)), g_mainFrame->GetClientSize());
  EXPECT_LE(bar->GetParent()->GetScreenRect().GetRight(), client.GetRight());
  EXPECT_GE(bar->GetParent()->GetScreenRect().GetRight(), client.GetRight() - 1);
  kvtest::SaveScreenshot(g_mainFrame, "main_window_tools");
  g_mainFrame->GetNotebook()->SetSelection(0);
  g_mainFrame->SetNightVision(true);
  kvtest::SaveScreenshot(g_mainFrame, "main_window_night_vision");
  g_mainFrame->SetNightVision(false);
}

TEST_F(ToolColumn, AMissingPictureIsToldOnceAndItsToolIsLeftOutWhileTheMenuItemStillWorks) {
  wxRemoveFile(dir / "Bitmaps/zoomin.png");
  wxRemoveFile(dir / "Bitmaps/lock.png");
  Start();
  ASSERT_EQ(dir.boxes.size(), 2u);
  // Normal and check tools tell it in differently made boxes.
  EXPECT_EQ(dir.boxes[0].text, "Cannot find file bitmaps/zoomin.png: No such file or directory");
  EXPECT_EQ(dir.boxes[0].caption, "Kestravon");  // without a caption of its own: the program's name
  EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_ERROR);
  EXPECT_EQ(dir.boxes[1].text, "Cannot find file bitmaps/lock.png: No such file or directory");
  EXPECT_EQ(dir.boxes[1].caption, wxMessageBoxCaptionStr);
  EXPECT_EQ(dir.boxes[1].style, wxOK | wxCENTRE);
  EXPECT_EQ(bar->GetToolsCount(), 18u);
  EXPECT_EQ(bar->FindById(ID_ZOOM_IN), nullptr);
  EXPECT_EQ(bar->FindById(ID_LOCK_SAT), nullptr);
  g_mainFrame->GetMenuBar()->Check(ID_LOCK_SAT, true);
  wxCommandEvent lock(wxEVT_MENU, ID_LOCK_SAT);
  g_mainFrame->GetEventHandler()->ProcessEvent(lock);
  EXPECT_TRUE(g_mainFrame->IsSatelliteLocked());
}

TEST_F(ToolColumn, ATooltipShowsLeftOfThePointerAfterARestAndGoesAfterTwoSecondsOncePerVisit) {
  Start();
  g_mainFrame->SetStatusText("pointer", 0);
  const wxPoint pointer = ToolCentre(ID_TRACK);
  PointAt(pointer);
  // The tools have no help texts for the status bar: its pointer field stays.
  kvtest::WaitUntil([] { return false; }, 0.2);
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(0), "pointer");
  ASSERT_NE(bar->GetHoveredTool(), nullptr);
  EXPECT_EQ(bar->GetHoveredTool()->GetId(), ID_TRACK);
  const std::uint32_t arrived = g_ticks;
  g_ticks = arrived + CToolBar::kShowAfterMs;
  Idle();
  EXPECT_FALSE(PopupShown()) << "not after exactly 250 ms";
  g_ticks = arrived + CToolBar::kShowAfterMs + 1;
  Idle();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), g_options->Translate("mainfrm_toolbar_track"));
  const wxRect popup = bar->GetTooltipPopup()->GetScreenRect();
  EXPECT_EQ(popup.GetRight() + 1, pointer.x - 5);
  EXPECT_EQ(popup.GetTop(), pointer.y);

  // Moving within the tool changes nothing.
  PointAt(pointer + wxPoint(0, 1));
  EXPECT_TRUE(PopupShown());
  const std::uint32_t shown = g_ticks;
  g_ticks = shown + CToolBar::kHideAfterMs;
  Idle();
  EXPECT_TRUE(PopupShown());
  g_ticks = shown + CToolBar::kHideAfterMs + 1;
  Idle();
  EXPECT_FALSE(PopupShown());
  // Still on the tool: no second showing.
  g_ticks += 5000;
  Idle();
  Idle();
  EXPECT_FALSE(PopupShown());

  // Another tool is a new visit.
  PointAt(ToolCentre(ID_GUIDING));
  g_ticks += CToolBar::kShowAfterMs + 1;
  Idle();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), g_options->Translate("mainfrm_toolbar_guiding"));
  // Leaving the column takes it away.
  PointAt(g_mainFrame->GetNotebook()->GetScreenRect().GetPosition() + wxPoint(50, 50));
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  bar->OnLeaveWindow(leave);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(bar->GetHoveredTool(), nullptr);
  g_ticks += 5000;
  Idle();
  EXPECT_FALSE(PopupShown());
}

TEST_F(ToolColumn, ARestingPointerOnADisabledToolGetsItsTooltipOnceTheToolIsEnabled) {
  Start(0);  // the calculations page: the view tools are disabled
  ASSERT_FALSE(bar->GetToolEnabled(ID_ZOOM_IN));
  PointAt(ToolCentre(ID_ZOOM_IN));
  g_ticks += 1000;
  Idle();
  EXPECT_FALSE(PopupShown());
  g_mainFrame->GetNotebook()->SetSelection(1);
  ASSERT_TRUE(bar->GetToolEnabled(ID_ZOOM_IN));
  Idle();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), g_options->Translate("mainfrm_menu_zoomin"));
}

TEST_F(ToolColumn, AClickHidesTheTooltipAtOnceAndTheCommandStillRuns) {
  Start();
  PointAt(ToolCentre(ID_LOCK_SAT));
  g_ticks += CToolBar::kShowAfterMs + 1;
  Idle();
  ASSERT_TRUE(PopupShown());
  wxUIActionSimulator sim;
  sim.MouseClick();
  EXPECT_TRUE(kvtest::WaitUntil([] { return g_mainFrame->IsSatelliteLocked(); })) << "the click did not lock";
  EXPECT_FALSE(PopupShown());
  // The click counts as the end of the visit.
  g_ticks += 5000;
  Idle();
  EXPECT_FALSE(PopupShown());
}

// Every check tool and its menu item are one command: a click on the tool marks the menu item, the
// menu item presses the tool, and both act alike.
TEST_F(ToolColumn, CheckToolsAndMenuItemsShareTheirCheckState) {
  Start();
  wxMenuBar* menus = g_mainFrame->GetMenuBar();
  auto* view = g_mainFrame->GetActiveSatellitePanel();
  ASSERT_NE(view, nullptr);
  const struct {
    int id;
    std::function<bool()> state;
  } cases[] = {
      {ID_SAT_LABELS, [] { return g_options->DrawSatNames->value; }},
      {ID_TRACK, [] { return g_mainFrame->IsTrackModeOn(); }},
      {ID_LOCK_SAT, [] { return g_mainFrame->IsSatelliteLocked(); }},
      {ID_GUIDING, [] { return g_mainFrame->IsGuidingMode(); }},
      {ID_DISTANCE, [] { return g_mainFrame->IsDistanceToolOn(); }},
      {ID_CONSTELLATIONS, [view] { return view->IsConstellations(); }},
      {ID_EQ_MOUNT, [view] { return view->GetMountType() == 1; }},
      {ID_FLIP_VERTICAL, [view] { return view->IsFlipVertical(); }},
      {ID_FLIP_HORIZONTAL, [view] { return view->IsFlipHorizontal(); }},
      {ID_EQ_GRID, [view] { return view->IsEqGrid(); }},
      {ID_HOR_GRID, [view] { return view->IsHorGrid(); }},
      {ID_SIMULATION, [] { return g_mainFrame->IsSimulationMode(); }},
  };
  for (const auto& c : cases) {
    const bool before = c.state();
    ASSERT_EQ(menus->IsChecked(c.id), before) << c.id;
    ASSERT_EQ(bar->GetToolState(c.id), before) << c.id;
    // A click on the tool, as the toolkit reports it.
    bar->ToggleTool(c.id, !before);
    bar->OnLeftClick(c.id, !before);
    EXPECT_EQ(c.state(), !before) << c.id;
    EXPECT_EQ(menus->IsChecked(c.id), !before) << c.id;
    // The menu item back.
    menus->Check(c.id, before);
    wxCommandEvent item(wxEVT_MENU, c.id);
    g_mainFrame->GetEventHandler()->ProcessEvent(item);
    EXPECT_EQ(c.state(), before) << c.id;
    EXPECT_EQ(bar->GetToolState(c.id), before) << c.id;
  }
  g_mainFrame->StopTimeRun();
}

TEST_F(ToolColumn, TheTimeSliderToolOpensAndClosesTheSliderAndShowsWhetherItIsOpen) {
  Start();
  bar->ToggleTool(ID_TIME_SLIDER, true);
  bar->OnLeftClick(ID_TIME_SLIDER, true);
  ASSERT_NE(g_mainFrame->GetTimeSlider(), nullptr);
  EXPECT_TRUE(bar->GetToolState(ID_TIME_SLIDER));
  // The menu item is a plain one: the same command closes it.
  wxCommandEvent item(wxEVT_MENU, ID_TIME_SLIDER);
  g_mainFrame->GetEventHandler()->ProcessEvent(item);
  EXPECT_EQ(g_mainFrame->GetTimeSlider(), nullptr);
  EXPECT_FALSE(bar->GetToolState(ID_TIME_SLIDER));
}

// Made as small as it may be, the window shows every tool of its column beside its pages, also where
// the pages need less room than the column: the tools are left to the overflow menu only on a screen
// too small for them.
TEST_F(ToolColumn, AWindowAsSmallAsItMayBeShowsEveryToolBesideItsPages) {
  Start();
  wxNotebook* book = g_mainFrame->GetNotebook();
  book->SetMinSize(wxSize(200, 200));
  // The least size is taken again when the window is shown.
  g_mainFrame->Hide();
  g_mainFrame->Show();
  const wxSize least = g_mainFrame->GetMinSize();
  ASSERT_LT(least.y, wxDisplay(0u).GetClientArea().height) << "the screen is too small for the test";
  g_mainFrame->SetSize(0, 0, least.x, least.y);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetSize() == least && bar->GetSize().y < 900; }))
      << "the window is " << g_mainFrame->GetSize().x << " x " << g_mainFrame->GetSize().y;
  const wxRect client(g_mainFrame->ClientToScreen(wxPoint(0, 0)), g_mainFrame->GetClientSize());
  const auto inside = [&](const ToolEntry& t) { return client.Contains(bar->GetToolScreenRect(t.id)); };
  // The toolkit places the tools in its own time.
  kvtest::WaitUntil([&] {
    return std::all_of(ToolBarEntries().begin(), ToolBarEntries().end(), inside);
  });
  for (const ToolEntry& t : ToolBarEntries()) {
    EXPECT_FALSE(bar->GetToolScreenRect(t.id).IsEmpty()) << t.picture << " is left out of the column";
    EXPECT_TRUE(inside(t)) << t.picture << " is not wholly inside the window";
    EXPECT_GE(bar->GetToolScreenRect(t.id).GetLeft(), book->GetScreenRect().GetRight())
        << t.picture << " is over the pages";
  }
}

// Where a widget stands on the screen.
wxRect ScreenRect(GtkWidget* widget) {
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  return wxRect(x + a.x, y + a.y, a.width, a.height);
}

void ClickAt(const wxRect& rect) {
  const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
  wxUIActionSimulator sim;
  sim.MouseMove(centre);
  kvtest::WaitUntil([&] { return wxGetMousePosition() == centre; });
  sim.MouseClick();
}

// The toolkit's overflow arrow, the one button its column holds besides the tools; null while the
// arrow is not shown.
GtkWidget* OverflowArrow(CToolBar* bar) {
  GtkWidget* arrow = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(bar->GTKGetToolbar()),
      [](GtkWidget* child, gpointer found) {
        if (GTK_IS_BUTTON(child) && !GTK_IS_TOOL_ITEM(child)) *static_cast<GtkWidget**>(found) = child;
      },
      &arrow);
  return arrow && gtk_widget_get_mapped(arrow) ? arrow : nullptr;
}

// The overflow menu while it is on the screen; null otherwise.
GtkWidget* ShownOverflowMenu(CToolBar* bar) {
  for (GList* m = gtk_menu_get_for_attach_widget(GTK_WIDGET(bar->GTKGetToolbar())); m; m = m->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(m->data))) return GTK_WIDGET(m->data);
  return nullptr;
}

// A row of the overflow menu as the user sees it.
struct Entry {
  GtkWidget* item;
  std::string text;
  GdkPixbuf* picture = nullptr;
};

void ReadRow(GtkWidget* widget, Entry& entry) {
  if (GTK_IS_LABEL(widget)) entry.text += gtk_label_get_text(GTK_LABEL(widget));
  if (GTK_IS_IMAGE(widget) && gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_PIXBUF)
    entry.picture = gtk_image_get_pixbuf(GTK_IMAGE(widget));
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c; c = c->next) ReadRow(GTK_WIDGET(c->data), entry);
    g_list_free(children);
  }
}

std::vector<Entry> Entries(GtkWidget* menu) {
  std::vector<Entry> entries;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* c = children; c; c = c->next) {
    GtkWidget* item = GTK_WIDGET(c->data);
    if (!GTK_IS_MENU_ITEM(item) || !gtk_widget_get_visible(item)) continue;
    entries.push_back({item, std::string()});
    ReadRow(item, entries.back());
  }
  g_list_free(children);
  return entries;
}

bool SamePicture(GdkPixbuf* shown, const wxBitmap& tool) {
  GdkPixbuf* own = tool.GetPixbuf();
  if (!shown || !own || gdk_pixbuf_get_width(shown) != gdk_pixbuf_get_width(own) ||
      gdk_pixbuf_get_height(shown) != gdk_pixbuf_get_height(own) ||
      gdk_pixbuf_get_rowstride(shown) != gdk_pixbuf_get_rowstride(own) ||
      gdk_pixbuf_get_n_channels(shown) != gdk_pixbuf_get_n_channels(own))
    return false;
  return std::memcmp(gdk_pixbuf_get_pixels(shown), gdk_pixbuf_get_pixels(own),
                     gdk_pixbuf_get_byte_length(own)) == 0;
}

// Modal dialogs opened by a command, answered without being shown.
class DialogCatcher : public wxModalDialogHook {
 public:
  DialogCatcher() { Register(); }
  ~DialogCatcher() override { Unregister(); }
  std::vector<std::string> opened;

 protected:
  int Enter(wxDialog* dialog) override {
    opened.push_back(typeid(*dialog).name());
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

// A screen smaller than the column.
struct ToolOverflow : ToolColumn {
  void SetUp() override {
    ToolColumn::SetUp();
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 600))
        << "these tests need a screen of 1024 x 600: run them with KV_TEST_SCREEN=1024x600";
  }
  // The column laid out in the window: it ends at the window's lower edge with the overflow arrow shown.
  bool LaidOut() {
    return kvtest::WaitUntil([&] {
      const wxRect client(g_mainFrame->ClientToScreen(wxPoint(0, 0)), g_mainFrame->GetClientSize());
      return bar->GetScreenRect().GetBottom() <= client.GetBottom() && OverflowArrow(bar) &&
             client.Contains(ScreenRect(OverflowArrow(bar)));
    });
  }
  GtkWidget* OpenMenu() {
    GtkWidget* arrow = OverflowArrow(bar);
    if (!arrow) return nullptr;
    ClickAt(ScreenRect(arrow));
    GtkWidget* menu = nullptr;
    kvtest::WaitUntil([&] {
      menu = ShownOverflowMenu(bar);
      if (!menu) return false;
      for (const Entry& e : Entries(menu))
        if (!gtk_widget_get_mapped(e.item)) return false;
      return true;
    });
    return menu;
  }
};

// Every tool the column has no room for is in its overflow menu, in the column's order, named by its
// tooltip with its picture beside, a check tool with its check state; choosing it runs its command as
// a click on the tool does.
TEST_F(ToolOverflow, EveryToolLeftOutIsNamedInTheMenuWithItsPictureAndRunsItsCommand) {
  Start();
  // First a window taller than the screen, with room for every tool; the tools then left out keep the
  // places they had.
  g_mainFrame->SetSize(0, 0, 1024, 800);
  ASSERT_TRUE(kvtest::WaitUntil([&] {
    return !bar->GetToolScreenRect(ToolBarEntries().back().id).IsEmpty() && !OverflowArrow(bar);
  }));
  g_mainFrame->SetSize(0, 0, 1024, 600);
  ASSERT_TRUE(LaidOut()) << "the column does not end at the window's lower edge with its overflow arrow";
  const wxRect client(g_mainFrame->ClientToScreen(wxPoint(0, 0)), g_mainFrame->GetClientSize());
  std::vector<const ToolEntry*> hidden;
  for (const ToolEntry& t : ToolBarEntries()) {
    const wxRect tool = bar->GetToolScreenRect(t.id);
    if (tool.IsEmpty())
      hidden.push_back(&t);
    else
      EXPECT_TRUE(client.Contains(tool)) << t.picture << " is cut off at the window's edge";
  }
  ASSERT_FALSE(hidden.empty()) << "the screen has room for every tool";
  // The arrow stands where tools left out stood: no tooltip of theirs shows there.
  const wxRect arrow = ScreenRect(OverflowArrow(bar));
  EXPECT_EQ(bar->FindToolAtScreen(arrow.GetPosition() + arrow.GetSize() / 2), nullptr);

  // The frame's own account of the commands the test can see run.
  const std::map<int, std::function<bool()>> state = {
      {ID_DISTANCE, [] { return g_mainFrame->IsDistanceToolOn(); }},
      {ID_GUIDING, [] { return g_mainFrame->IsGuidingMode(); }},
      {ID_LOCK_SAT, [] { return g_mainFrame->IsSatelliteLocked(); }},
      {ID_TRACK, [] { return g_mainFrame->IsTrackModeOn(); }},
      {ID_SAT_LABELS, [] { return g_options->DrawSatNames->value; }},
  };
  DialogCatcher dialogs;
  for (size_t chosen = 0; chosen < hidden.size(); ++chosen) {
    const ToolEntry& t = *hidden[chosen];
    GtkWidget* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "no overflow menu for " << t.picture;
    const std::vector<Entry> entries = Entries(menu);
    ASSERT_EQ(entries.size(), hidden.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      const wxToolBarToolBase* tool = bar->FindById(hidden[i]->id);
      EXPECT_EQ(wxString::FromUTF8(entries[i].text), g_options->Translate(hidden[i]->tooltipKey)) << hidden[i]->picture;
      EXPECT_TRUE(SamePicture(entries[i].picture, tool->GetNormalBitmap())) << hidden[i]->picture;
      EXPECT_EQ(GTK_IS_CHECK_MENU_ITEM(entries[i].item), tool->CanBeToggled()) << hidden[i]->picture;
      if (GTK_IS_CHECK_MENU_ITEM(entries[i].item)) {
        EXPECT_EQ(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(entries[i].item)) != 0, tool->IsToggled())
            << hidden[i]->picture;
      }
      EXPECT_TRUE(gtk_widget_is_sensitive(entries[i].item)) << hidden[i]->picture;
    }

    const bool before = bar->GetToolState(t.id);
    ClickAt(ScreenRect(entries[chosen].item));
    EXPECT_TRUE(kvtest::WaitUntil([&] { return !ShownOverflowMenu(bar); })) << t.picture;
    if (bar->FindById(t.id)->CanBeToggled()) {
      ASSERT_TRUE(state.count(t.id)) << "the test cannot see the command of " << t.picture << " run";
      EXPECT_TRUE(kvtest::WaitUntil([&] { return state.at(t.id)() != before; })) << t.picture;
      EXPECT_EQ(bar->GetToolState(t.id), !before) << t.picture;
      EXPECT_EQ(g_mainFrame->GetMenuBar()->IsChecked(t.id), !before) << t.picture;
    } else {
      ASSERT_EQ(t.id, ID_OPTIONS) << "the test cannot see the command of " << t.picture << " run";
      EXPECT_TRUE(kvtest::WaitUntil([&] { return !dialogs.opened.empty(); })) << t.picture;
      EXPECT_EQ(dialogs.opened, std::vector<std::string>{typeid(COptionsDlg).name()});
    }
  }

  // A disabled tool's entry cannot be chosen: the view tools on the calculations page.
  g_mainFrame->GetNotebook()->SetSelection(0);
  GtkWidget* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  const std::vector<Entry> entries = Entries(menu);
  ASSERT_EQ(entries.size(), hidden.size());
  int disabled = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(gtk_widget_is_sensitive(entries[i].item) != 0, bar->GetToolEnabled(hidden[i]->id)) << hidden[i]->picture;
    disabled += bar->GetToolEnabled(hidden[i]->id) ? 0 : 1;
  }
  EXPECT_GT(disabled, 0) << "no tool left out is disabled on the calculations page";
  gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
  EXPECT_TRUE(kvtest::WaitUntil([&] { return !ShownOverflowMenu(bar); }));
}

}  // namespace
