// The program on the small screens of netbooks and laptops as people use it: under a window manager,
// which frames its windows, maximises the main window and keeps every window to its least size. Each
// test runs on an X server of that size of its own with the manager on it (KV_TEST_SCREEN and
// KV_TEST_WINDOW_MANAGER, set by the test list).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "LayoutCheck.h"
#include "ViewPages.h"
#include "app/CalcPage.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/ToolBar.h"
#include "core/AngleConstants.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "settings/FirmLayout.h"

namespace {

using kvtest::RectText;
using kvtest::ViewOf;

// A top-level window with the manager's frame around it, as the window system has it.
wxRect FramedOnScreen(wxWindow* window) {
  GdkWindow* shown = window->GetHandle() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
  GdkRectangle r{};
  if (shown) gdk_window_get_frame_extents(shown, &r);
  return wxRect(r.x, r.y, r.width, r.height);
}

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
  EXPECT_TRUE(WorkArea().Contains(FramedOnScreen(g_mainFrame))) << RectText(FramedOnScreen(g_mainFrame));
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
  EXPECT_TRUE(WorkArea().Contains(FramedOnScreen(g_mainFrame))) << RectText(FramedOnScreen(g_mainFrame));
  ExpectEveryPageSeen("at the least size");
}

}  // namespace
