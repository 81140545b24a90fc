// The map's bottom panel in the started program: its fields and buttons set and drive the main
// window's own clock, and the clock's modes come back into its controls.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/KestravonFrame.h"
#include "core/JulianDate.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"

namespace {

struct MapBottomPage : ::testing::Test {
  apptest::WorkDir dir;
  CMapPanel* map = nullptr;
  CMapBottomPanel* bottom = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    map = g_mainFrame->GetMapView();
    ASSERT_NE(map, nullptr);
    bottom = map->GetBottomPanel();
    ASSERT_NE(bottom, nullptr);
    g_mainFrame->GetNotebook()->SetSelection(g_mainFrame->GetNotebook()->FindPage(map));
    ASSERT_TRUE(kvtest::WaitUntil([&] { return map->GetDrawWindow()->GetMapWidth() > 100; }));
  }
  void TearDown() override {
    if (g_mainFrame) g_mainFrame->StopTimeRun();
    dir.Close();
  }
};

TEST_F(MapBottomPage, TheFieldsAndButtonsDriveTheWindowsClock) {
  // A typed time in UT becomes the window's time, and the map's tick writes it back.
  bottom->GetZoneBox()->SetSelection(0);
  const char* typed[] = {"2019", "7", "14", "21", "30", "15", "250"};
  for (int f = 0; f < CMapBottomPanel::FIELD_COUNT; ++f)
    bottom->GetTimeField(CMapBottomPanel::Field(f))->GetTextCtrl()->ChangeValue(typed[f]);
  wxTextCtrl* year = bottom->GetTimeField(CMapBottomPanel::YEAR)->GetTextCtrl();
  wxCommandEvent enter(wxEVT_TEXT_ENTER, year->GetId());
  enter.SetEventObject(year);
  year->ProcessWindowEvent(enter);
  const double jd = CalendarToJd(2019, 7, 14, 21.0, 30, 15, 250);
  EXPECT_NEAR(g_mainFrame->GetTime(), jd, 1e-8);
  EXPECT_EQ(bottom->GetJdVar()->GetTextCtrl()->GetValue(), wxString::Format("%.10f", g_mainFrame->GetTime()));

  // A step forward moves the window's time by its step setting.
  kvtest::Click(bottom->GetForwardButton());
  EXPECT_GT(g_mainFrame->GetTime(), jd);

  // The start/stop toggle runs and stops the simulation clock; the fields are closed meanwhile.
  bottom->GetRunButton()->SetValue(true);
  kvtest::Click(bottom->GetRunButton(), wxEVT_TOGGLEBUTTON);
  EXPECT_TRUE(g_mainFrame->IsSimulationMode());
  EXPECT_FALSE(year->IsEnabled());
  bottom->GetRunButton()->SetValue(false);
  kvtest::Click(bottom->GetRunButton(), wxEVT_TOGGLEBUTTON);
  EXPECT_FALSE(g_mainFrame->IsSimulationMode());
  EXPECT_TRUE(year->IsEnabled());

  // The clock choice: real time, then the stopped simulation clock.
  wxRadioBox* mode = bottom->GetClockModeBox();
  for (int selection : {0, 1}) {
    mode->SetSelection(selection);
    wxCommandEvent chosen(wxEVT_RADIOBOX, mode->GetId());
    chosen.SetEventObject(mode);
    chosen.SetInt(selection);
    mode->ProcessWindowEvent(chosen);
    EXPECT_EQ(g_mainFrame->IsRealTimeMode(), selection == 0);
    EXPECT_FALSE(g_mainFrame->IsSimulationMode());
    EXPECT_EQ(bottom->GetRunButton()->IsEnabled(), selection == 1);
  }

  // The window's own commands come back into the panel.
  g_mainFrame->SetSimulationRun(true);
  EXPECT_TRUE(bottom->GetRunButton()->GetValue());
  g_mainFrame->StopTimeRun();
  g_mainFrame->StepTimeForward();
  EXPECT_FALSE(bottom->GetRunButton()->GetValue());
  EXPECT_TRUE(year->IsEnabled());

  map->SelectSatelliteAndRedraw(0);
  EXPECT_EQ(bottom->GetNotebook()->GetPageCount(), 4u);
  kvtest::SaveScreenshot(map, "map_page_bottom_panel");
}

}  // namespace
