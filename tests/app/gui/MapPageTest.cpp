// The map view as a page of the started program: its place in the notebook, what it draws from the
// shipped tree, the right-panel command, a new satellite colour from the options dialog and the
// satellite database's reload.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatList.h"
#include "core/JulianDate.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/Options.h"

namespace {

// The started program showing its map page with the clock stopped.
struct MapPage : ::testing::Test {
  apptest::WorkDir dir;
  CMapPanel* map = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    // With the time run stopped, the records a test reads after a redraw still belong to the layer
    // that was drawn.
    g_mainFrame->StopTimeRun();
    map = g_mainFrame->GetMapView();
    ASSERT_NE(map, nullptr);
    g_mainFrame->GetNotebook()->SetSelection(g_mainFrame->GetNotebook()->FindPage(map));
    // The draw window gets its size through events after the page is selected, so the tests wait
    // for a usable width before they turn positions into pixels.
    ASSERT_TRUE(kvtest::WaitUntil([&] { return map->GetDrawWindow()->GetMapWidth() > 100; }));
  }
  void TearDown() override { dir.Close(); }
};

TEST_F(MapPage, IsTheFourthPageAndDrawsTheShippedEarthWithItsSatellites) {
  EXPECT_EQ(g_mainFrame->GetNotebook()->FindPage(map), 3);
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetPageText(3), g_options->Translate("map_caption"));
  EXPECT_EQ(g_mainFrame->GetActiveViewPanel(), map);
  EXPECT_EQ(map->GetEarthImage().GetSize(), wxSize(2048, 1024));
  EXPECT_EQ(map->GetDrawWindow()->GetScaledEarth().GetWidth(), map->GetDrawWindow()->GetMapWidth());
  EXPECT_EQ(map->GetRightPanel()->GetAllList()->GetAllItemCount(), g_satDatabase->GetSatCount());
  // Track mode goes on before the selection, so that selecting satellite 0 also computes its
  // track.
  g_mainFrame->SetTrackMode(true);
  map->SelectSatelliteAndRedraw(0);
  EXPECT_GT(map->GetTrackPoints().Count(), 2);
  kvtest::SaveScreenshot(map, "map_page");
}

TEST_F(MapPage, TheRightPanelCommandShowsAndHidesTheListPaneOnlyOnTheMapPage) {
  wxSplitterWindow* splitter = map->GetSplitter();
  ASSERT_TRUE(splitter->IsSplit());
  // The check state is set first and the command sent after it, since the pane is expected to
  // follow the check: off joins the splitter, on splits it again.
  g_mainFrame->SetCommandCheck(ID_RIGHT_PANEL, false);
  apptest::Command(ID_RIGHT_PANEL);
  EXPECT_FALSE(splitter->IsSplit());
  g_mainFrame->SetCommandCheck(ID_RIGHT_PANEL, true);
  apptest::Command(ID_RIGHT_PANEL);
  EXPECT_TRUE(splitter->IsSplit());

  // On another page the same pair of calls, with the check off, must leave the map's splitter
  // split.
  g_mainFrame->GetNotebook()->SetSelection(1);
  g_mainFrame->SetCommandCheck(ID_RIGHT_PANEL, false);
  apptest::Command(ID_RIGHT_PANEL);
  EXPECT_TRUE(splitter->IsSplit());
}

TEST_F(MapPage, ANewSatelliteColourFromTheOptionsRecoloursTheMarkers) {
  COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
  dialog->FillControls();
  ASSERT_NE(g_options->MapSatColor->GetControl(), nullptr);
  g_options->MapSatColor->GetControl()->SetColour(wxColour(0, 250, 0));
  // Names are turned off so that no text can cover a marker's pixels or be counted as one.
  g_options->DrawSatNames->value = false;
  ASSERT_TRUE(dialog->Apply());
  map->OnTimeChanged(g_mainFrame->GetTime());
  CMapDraw* draw = map->GetDrawWindow();
  draw->RebuildLayer();
  const wxImage layer = draw->GetLayer().ConvertToImage();
  int recoloured = 0, sunlit = 0;
  for (const MapSatRecord& r : map->GetMapRecords()) {
    // Records without a computed time are passed over, and so are satellites with any shadow: the
    // new colour is looked for only where the shadow is exactly 0.
    if (r.calcTime == 0.0 || r.shadow != 0.0) continue;
    ++sunlit;
    int x = 0, y = 0;
    draw->LatLonToPixel(r.latitude, r.longitude, x, y);
    for (int dx = -2; dx <= 2; ++dx)
      if (x + dx >= 0 && wxColour(layer.GetRed(x + dx, y), layer.GetGreen(x + dx, y), layer.GetBlue(x + dx, y)) ==
                             wxColour(0, 250, 0)) {
        ++recoloured;
        break;
      }
  }
  ASSERT_GT(sunlit, 0);
  // A satellite counts once at most, as the search stops at its first matching pixel. Markers may
  // cover one another, so more than half is enough: with 21 sunlit, 21 / 2 is 10 and at least 11
  // must match.
  EXPECT_GT(recoloured, sunlit / 2);
}

TEST_F(MapPage, AReloadOfTheDatabaseRefillsTheListsAndDropsTheSelectionAndTheTrack) {
  g_mainFrame->SetTrackMode(true);
  map->SelectSatelliteAndRedraw(5);
  ASSERT_EQ(g_mainFrame->GetSelectedSatellite(), 5);
  ASSERT_TRUE(map->IsTrackComputed());
  const int before = g_satDatabase->GetSatCount();
  // A smaller element file: indices of the old satellites now name others or none.
  const wxString smaller = "sgp4-verification.txt";
  // The file must not be among those already loaded, or the reload would not prove that the set
  // was exchanged.
  ASSERT_EQ(g_options->LoadTles->GetItems().Index(smaller), wxNOT_FOUND);
  g_options->LoadTles->SetItems(wxArrayString(1, &smaller));
  ASSERT_TRUE(g_satDatabase->ReloadElements());
  ASSERT_LT(g_satDatabase->GetSatCount(), before);
  // The reload exchanges the database's satellites; this callback then brings the windows into
  // line, so the checks on selection, track and lists come after it.
  GetSatDlgHost().afterReload();
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), -1);
  EXPECT_EQ(map->GetSelectedSatellite(), -1);
  EXPECT_FALSE(g_mainFrame->IsTrackModeOn());
  EXPECT_FALSE(g_mainFrame->GetMenuBar()->IsChecked(ID_TRACK));
  EXPECT_FALSE(map->IsTrackComputed());
  EXPECT_EQ(map->GetRightPanel()->GetAllList()->GetAllItemCount(), g_satDatabase->GetSatCount());
  for (const MapSatRecord& r : map->GetMapRecords()) EXPECT_LT(r.index, g_satDatabase->GetSatCount());
  // One more step of a minute has no expectation of its own: it runs the map's update over the
  // new, shorter set, where an index kept from the old one could reach past the end.
  map->OnTimeChanged(JdPlusSeconds(g_mainFrame->GetTime(), 60));
}

TEST_F(MapPage, TheSatelliteFiltersOkDropsTheMapsSelectionAndTheTrack) {
  g_mainFrame->SetTrackMode(true);
  map->SelectSatelliteAndRedraw(5);
  ASSERT_TRUE(map->IsTrackComputed());
  // The status field is filled by hand, so that finding it empty at the end shows that OK cleared
  // it.
  g_mainFrame->SetStatusText("ISS", 1);
  {
    // The block destroys the dialog before the checks, which therefore see the state it leaves
    // behind.
    CSatFilterDlg dialog(g_mainFrame);
    kvtest::Press(&dialog, wxID_OK);
  }
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), -1);
  EXPECT_EQ(map->GetSelectedSatellite(), -1);
  EXPECT_FALSE(map->IsTrackComputed());
  EXPECT_FALSE(g_mainFrame->IsTrackModeOn());
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(1), "");
}

}  // namespace
