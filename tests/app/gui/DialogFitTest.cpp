// Every dialog of a started program on a 1280 x 800 screen, as each opener shows it: no control is
// drawn smaller than the toolkit needs to draw it whole, none runs past the edge of what holds it,
// every list column is as wide as its header and its cells, the dialog lies wholly on the screen, and
// Tab goes through its controls in the order the screen shows them, reaching each one the mouse works.
// The tests run on an X server of exactly that size of their own (KV_TEST_SCREEN, set by the test
// list), so the toolkit places and sizes the dialogs for it as it would for a person.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/slider.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "AppTestSupport.h"
#include "DialogInspection.h"
#include "DialogPlaces.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "LayoutCheck.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "app/TimeSliderDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatInfoDlg.h"
#include "catalogue/SatList.h"
#include "download/gui/DownloadDlg.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "observations/MeasDialogs.h"
#include "observations/MeasDlg.h"
#include "observations/Measurement.h"
#include "predictions/SetupColumnsDlg.h"
#include "predictions/StarDlg.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/SettingControls.h"
#include "views/FindStarDlg.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"

namespace {

const wxSize kScreen(1280, 800);

using apptest::Inspect;
using apptest::Inspector;

struct DialogFit : ::testing::Test {
  apptest::WorkDir dir;
  void SetUp() override {
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), kScreen)
        << "these tests need a screen of 1280 x 800: run them with KV_TEST_SCREEN=1280x800";
    ASSERT_TRUE(dir.StartAt(kScreen));
    ASSERT_TRUE(kvtest::WaitUntil([] { return g_mainFrame->GetStatusBar()->GetSize().x <= kScreen.x; }));
  }
  void TearDown() override { dir.Close(); }
  void ShowPage(int page) {
    g_mainFrame->GetNotebook()->SetSelection(page);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetNotebook()->GetPage(page)->IsShownOnScreen(); }));
  }
};

TEST_F(DialogFit, TheOptionsDialogAndEveryDialogItsButtonsOpen) {
  COptionsDlg* options = g_mainFrame->GetOptionsDialog();
  options->FillControls();
  options->Centre();
  wxNotebook* pages = options->GetNotebook();
  for (size_t p = 0; p < pages->GetPageCount(); ++p) {
    pages->SetSelection(p);
    const std::string page = "options_" + std::to_string(p);
    Inspect(options, page);
    const std::vector<wxButton*> buttons = apptest::OptionsPageDialogButtons(pages->GetPage(p));
    for (size_t i = 0; i < buttons.size(); ++i) {
      Inspector inspector(page + "_button" + std::to_string(i), options);
      kvtest::Click(buttons[i]);
    }
  }
  options->Hide();
}

// Each dialog from each place that opens it: the map's satellite lists, the views' pop-up menus, the
// satellite database dialog and the main menu. Each opener centres its dialog over its own window, a
// panel at the right of the main window among them: the dialog is still wholly on the screen.
TEST_F(DialogFit, EachDialogFromEachPlaceThatOpensIt) {
  apptest::DialogPlaces places;
  for (const apptest::DialogPlace& place : places.All()) {
    SCOPED_TRACE(place.Title());
    ASSERT_TRUE(places.Show(place));
    std::string fileName = place.Title();
    for (char& c : fileName)
      if (c == ' ' || c == '-') c = '_';
    Inspector inspector(fileName, nullptr, place.inside);
    place.open();
    EXPECT_EQ(inspector.types, place.dialogs) << "not the dialogs this place opens";
  }
}

TEST_F(DialogFit, TheMainWindowsDialogs) {
  ShowPage(1);
  g_mainFrame->ShowTimeSlider();
  ASSERT_NE(g_mainFrame->GetTimeSlider(), nullptr);
  Inspect(g_mainFrame->GetTimeSlider(), "time_slider");
  g_mainFrame->GetTimeSlider()->Close(true);
  g_mainFrame->AddEventToTable(g_mainFrame->GetTime(), -1, 0, 0);
  {
    Inspector inspector("event_table");
    apptest::Command(ID_EVENT_TABLE);
    EXPECT_EQ(inspector.seen, 1);
  }
  // A loaded measurement fills the date column with its widest text.
  MeasSet measured;
  wxArrayString messages;
  measured.LoadText(wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}),
                    messages);
  ASSERT_EQ(measured.GetCount(), 1);
  MeasDlg* meas = MeasDlg::Open(g_mainFrame, g_mainFrame, &measured);
  ASSERT_NE(meas, nullptr);
  Inspect(meas, "measurements");
  {
    Inspector inspector("measurement_options");
    kvtest::Click(meas->FindWindow(MeasDlg::ID_OPTIONS));
    EXPECT_EQ(inspector.seen, 1);
  }
  {
    Inspector inspector("measurements_typed");
    kvtest::SendMenuCommand(meas, MeasDlg::ID_LOAD_MANUAL);
    EXPECT_EQ(inspector.seen, 1);
  }
  meas->Close(true);
  CStarDlg stars(g_mainFrame, wxID_ANY, " ", wxDefaultPosition, wxSize(400, 500), wxDEFAULT_DIALOG_STYLE);
  stars.Centre();
  Inspect(&stars, "special_stars");
}

TEST_F(DialogFit, TheSatelliteDialogs) {
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  {
    CSatInfoDlg info(g_mainFrame, wxID_ANY, wxString());
    info.SetSatellite(*g_satDatabase->GetSat(iss), g_mainFrame->GetTime());
    info.Centre();
    Inspect(&info, "satellite_information");
  }
  {
    ElementsChartDlg chart(g_mainFrame, iss);
    chart.Centre();
    Inspect(&chart, "orbit_evolution");
  }
  {
    MirrorsDlg mirrors(g_mainFrame, iss, g_mainFrame->GetTime());
    mirrors.Centre();
    Inspect(&mirrors, "mirrors");
  }
  {
    FreqsDlg freqs(g_mainFrame, iss);
    freqs.Centre();
    Inspect(&freqs, "frequencies");
  }
}

TEST_F(DialogFit, TheTimeSliderShowsTheRangeItMovesIn) {
  ShowPage(2);
  g_mainFrame->ShowTimeSlider();
  CDynamicDlg* dialog = g_mainFrame->GetTimeSlider();
  ASSERT_NE(dialog, nullptr);
  wxSlider* slider = dialog->GetSlider();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return slider->IsShownOnScreen(); }));
  wxTheApp->ProcessIdle();
  // The trough runs along the slider's middle: most points there differ from the dialog's face
  // (the thumb covers only a few of them).
  const wxSize size = slider->GetClientSize();
  auto pointsOnTrough = [&] {
    const wxColour face = kvtest::ScreenColour(slider, wxPoint(size.x / 2, 1));
    int points = 0;
    for (int i = 1; i <= 9; ++i) {
      bool differs = false;
      for (int y = size.y / 2 - 2; y <= size.y / 2 + 2; ++y)
        differs |= kvtest::ScreenColour(slider, wxPoint(size.x * i / 10, y)) != face;
      points += differs;
    }
    return points;
  };
  dialog->Raise();
  // Waits for the slider to paint.
  EXPECT_TRUE(kvtest::WaitUntil([&] { return pointsOnTrough() >= 7; })) << "the slider shows no trough";
  kvtest::SaveScreenshot(dialog, "time_slider_trough");
  dialog->Close(true);
}

TEST_F(DialogFit, TheMainWindowsPages) {
  for (int page = 0; page < 3; ++page) {
    ShowPage(page);
    Inspect(g_mainFrame, "main_page" + std::to_string(page));
  }
}

// The map page holds the Sun and Moon page alone without a selected satellite, and the satellite's
// pages before it with one: each of them is inspected as shown.
TEST_F(DialogFit, TheMapPageWithAndWithoutASelectedSatellite) {
  CMapPanel* map = apptest::ShowMapPage();
  ASSERT_NE(map, nullptr);
  CMapBottomPanel* bottom = map->GetBottomPanel();
  wxNotebook* book = bottom->GetNotebook();

  map->SelectSatelliteAndRedraw(-1);
  ASSERT_EQ(book->GetPageCount(), 1u);
  Inspect(g_mainFrame, "map_page");

  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  map->SelectSatelliteAndRedraw(iss);
  ASSERT_EQ(book->GetPageCount(), 4u);
  for (size_t p = 0; p < book->GetPageCount(); ++p) {
    book->SetSelection(p);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return book->GetPage(p)->IsShownOnScreen(); })) << "page " << p;
    Inspect(g_mainFrame, "map_page_iss_" + std::to_string(p));
  }
  map->SelectSatelliteAndRedraw(-1);
}

}  // namespace

namespace {

TEST_F(DialogFit, TheStatusBarShowsASelectedSatellitesLineWhole) {
  const wxString line =
      "GPS BIIR-12 (PRN 23) (28361)  El: 44.0°  Az: 62.2°  RA: 10h46m11.9s  Dec: 47°50'02.5\"  Range: 22099 km  "
      "Height: 20541 km  Magnitude: unknown";
  wxStatusBar* bar = g_mainFrame->GetStatusBar();
  for (const wxString& first : {wxString(), wxString("123°45'06\" (123.7517°)")}) {
    g_mainFrame->SetFrameStatusText(first, 0);
    g_mainFrame->SetFrameStatusText(line, 1);
    wxRect middle, left;
    ASSERT_TRUE(bar->GetFieldRect(1, middle));
    ASSERT_TRUE(bar->GetFieldRect(0, left));
    EXPECT_GE(middle.width, bar->GetTextExtent(line).x) << "with \"" << first << "\" in the first field";
    EXPECT_GE(left.width, first.empty() ? 0 : bar->GetTextExtent(first).x);
  }
  g_mainFrame->SetFrameStatusText(wxString(), 0);
  g_mainFrame->SetFrameStatusText(wxString(), 1);
}

}  // namespace
