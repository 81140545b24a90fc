// The main window's tool column: its tools and pictures, its tooltips' timing and place, and tools and
// menu items acting as one command with one check state.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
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
  EXPECT_EQ(dir.boxes[0].text, "Cannot find file bitmaps/zoomin.png");
  EXPECT_EQ(dir.boxes[0].caption, "Kestravon");  // without a caption of its own: the program's name
  EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_ERROR);
  EXPECT_EQ(dir.boxes[1].text, "Cannot find file bitmaps/lock.png");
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

}  // namespace
