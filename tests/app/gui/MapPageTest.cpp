// The map view as a page of the started program: its place in the notebook, what it draws from the
// shipped tree, the right-panel command and the satellite database dialog's reload.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "catalogue/SatList.h"
#include "core/JulianDate.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "satellites/SatDatabase.h"

namespace {

int PageOf(wxWindow* page) { return g_mainFrame->GetNotebook()->FindPage(page); }

TEST(MapPage, TheMapIsTheFourthPageAndDrawsTheShippedEarth) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  CMapPanel* map = g_mainFrame->GetMapView();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(PageOf(map), 3);
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetPageText(3), "Map");
  g_mainFrame->GetNotebook()->SetSelection(3);
  CMapDraw* draw = map->GetDrawWindow();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return draw->GetMapWidth() > 100 && draw->GetMapHeight() > 50; }));
  EXPECT_TRUE(map->GetEarthImage().IsOk());
  map->SelectSatelliteAndRedraw(0);
  map->OnTimeChanged(g_mainFrame->GetTime());
  kvtest::SaveScreenshot(map, "map_page");
  dir.Close();
}

}  // namespace
