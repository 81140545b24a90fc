// How the bottom panel looks: the owner-drawn pages take the night palette while night vision is on
// and their own colours otherwise, the groups of the satellite page do not overlap, and pictures of
// the panel's pages for a look by eye (with KV_SCREENSHOT_DIR set).
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/settings.h>

#include "BottomPanelWorld.h"
#include "mapview/InfoPages.h"
#include "mapview/InfoStorages.h"
#include "mapview/SatFreqPanel.h"
#include "mapview/SatMirrorPanel.h"

namespace {

using maptest::BottomWorld;

// The lower right corner of the page, where no line is drawn.
wxColour BackgroundOf(wxWindow* page) {
  const wxSize size = page->GetClientSize();
  return kvtest::ScreenColour(page, wxPoint(size.x - 3, size.y - 3));
}

TEST(BottomPanelLook, NightVisionRepaintsThePagesInTheNightPalette) {
  BottomWorld w;
  w.panel->SetSatellite(w.Index(25544));
  w.panel->UpdateTime(w.Time());
  wxNotebook* book = w.panel->GetNotebook();
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  struct Page {
    wxWindow* window;
    int index;
  } pages[] = {{w.panel->GetInfoPage(), 0}, {w.panel->GetSunMoonPage(), 3}};
  for (const Page& p : pages) {
    book->SetSelection(p.index);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return p.window->IsShownOnScreen() && p.window->GetClientSize().y > 50; }));
    w.host.night = true;
    w.panel->RefreshGridColours();
    EXPECT_TRUE(kvtest::WaitUntil([&] { return BackgroundOf(p.window) == wxColour(110, 0, 0); }))
        << p.index << " " << BackgroundOf(p.window).GetAsString().utf8_string();
    w.host.night = false;
    w.panel->RefreshGridColours();
    EXPECT_TRUE(kvtest::WaitUntil([&] { return BackgroundOf(p.window) == face; }))
        << p.index << " " << BackgroundOf(p.window).GetAsString().utf8_string();
  }
}

// The identity lines and the four groups under them lie inside the page, none over another or
// touching it; later times never move a group left or up (its lines only push the columns right of it
// further right), and a new satellite lays the columns out anew.
TEST(BottomPanelLook, TheSatellitePagesGroupsStandApartAndStayPut) {
  BottomWorld w;
  w.panel->SetSatellite(w.Index(25544));
  w.panel->UpdateTime(w.Time());
  CSatInfoPanel* page = w.panel->GetInfoPage();
  page->Refresh();
  auto rect = [&](int g) { return page->GetGroupRect(CSatInfoPanel::Group(g)); };
  ASSERT_TRUE(kvtest::WaitUntil([&] { return !rect(CSatInfoPanel::STATE_VECTOR).IsEmpty(); }))
      << "the page was never painted";
  wxRect placed[CSatInfoPanel::GROUP_COUNT];
  for (int g = 0; g < CSatInfoPanel::GROUP_COUNT; ++g) {
    placed[g] = rect(g);
    EXPECT_FALSE(placed[g].IsEmpty()) << g;
    EXPECT_TRUE(wxRect(page->GetClientSize()).Contains(placed[g])) << g << " runs off the page";
    for (int h = 0; h < g; ++h)
      EXPECT_FALSE(wxRect(placed[g]).Inflate(4).Intersects(placed[h])) << "groups " << h << " and " << g << " touch";
  }
  int edges[4];
  for (int c = 0; c < 4; ++c) edges[c] = page->GetColumnEdge(c);
  for (int minute = 1; minute < 30; minute += 7) {
    w.panel->UpdateTime(w.Time() + minute / 1440.0);
    kvtest::WaitUntil([] { return false; }, 0.05);
    for (int g = 0; g < CSatInfoPanel::GROUP_COUNT; ++g) {
      EXPECT_GE(rect(g).x, placed[g].x) << g;
      EXPECT_EQ(rect(g).y, placed[g].y) << g;
    }
    for (int c = 0; c < 4; ++c) EXPECT_GE(page->GetColumnEdge(c), edges[c]) << c;
  }
  w.panel->SetSatellite(w.Index(20580));
  EXPECT_EQ(page->GetColumnEdge(3), 0);
}

TEST(BottomPanelLook, PicturesOfThePages) {
  if (kvtest::ScreenshotDir().empty()) GTEST_SKIP() << "KV_SCREENSHOT_DIR not set";
  BottomWorld w;
  w.panel->UpdateTime(w.Time());
  kvtest::SaveScreenshot(w.panel, "map_bottom_sunmoon");
  w.panel->SetSatellite(w.Index(25544));
  w.panel->UpdateTime(w.Time());
  kvtest::SaveScreenshot(w.panel, "map_bottom_satellite");
  w.panel->GetNotebook()->SetSelection(2);
  kvtest::SaveScreenshot(w.panel, "map_bottom_frequencies");
  w.panel->SetSatellite(w.Index(20580));
  w.panel->UpdateTime(w.Time());
  w.panel->GetNotebook()->SetSelection(1);
  kvtest::SaveScreenshot(w.panel, "map_bottom_mirrors");
  w.host.night = true;
  w.panel->GetNotebook()->SetSelection(0);
  kvtest::SaveScreenshot(w.panel, "map_bottom_night");
  w.host.night = false;
  w.host.realTime = true;
  w.panel->UpdateTimeModeControls();
  kvtest::SaveScreenshot(w.panel, "map_bottom_realtime");
}

}  // namespace
