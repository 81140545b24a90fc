// Every dialog of a started program on a 1280 x 800 screen, as each opener shows it: no control is
// drawn smaller than the toolkit needs to draw it whole, none runs past the edge of what holds it,
// every list column is as wide as its header and its cells, and the dialog fits on the screen.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/slider.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "LayoutCheck.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeSliderDlg.h"
#include "app/EventDlg.h"
#include "catalogue/SatInfoDlg.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapPanel.h"
#include "observations/MeasDlg.h"
#include "observations/Measurement.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "settings/SettingControls.h"

namespace {

const wxSize kScreen(1280, 800);

// Shows a window, lets it take its size, and reports what of it is cut off.
// Dialogs show every column of their lists, except those whose lists are built to scroll sideways.
const std::set<std::string> kListsThatScroll = {"database"};

void Inspect(wxWindow* window, const std::string& name) {
  SCOPED_TRACE(name);
  window->Show();
  window->Raise();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return window->IsShownOnScreen() && window->GetClientSize().x > 0; }));
  wxTheApp->ProcessIdle();
  const bool allColumnsInView = dynamic_cast<wxDialog*>(window) && !kListsThatScroll.count(name);
  for (const std::string& fault : kvtest::LayoutFaults(window, allColumnsInView))
    ADD_FAILURE() << name << ": " << fault;
  const wxSize size = window->GetSize();
  EXPECT_LE(size.x, kScreen.x) << name << " is wider than the screen";
  EXPECT_LE(size.y, kScreen.y) << name << " is taller than the screen";
  if (window->IsTopLevel()) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(screen.Contains(window->GetScreenRect())) << name << " lies partly off the screen";
  }
  kvtest::SaveScreenshot(window, "fit_" + name);
}

// Every dialog shown modally while it lives is inspected instead of run, then answered Cancel;
// message boxes are answered OK.
class Inspector : public wxModalDialogHook {
 public:
  // With `centredOn`, each dialog must also be shown centred over that window.
  explicit Inspector(std::string name, wxWindow* centredOn = nullptr) : m_name(std::move(name)), m_centredOn(centredOn) {
    Register();
  }
  ~Inspector() override { Unregister(); }
  int seen = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) return wxID_OK;
    ++seen;
    const std::string name = m_name + (seen > 1 ? "_" + std::to_string(seen) : "");
    Inspect(dialog, name);
    // An angle's editor opens under the pointer, as a pop-up does.
    if (m_centredOn && !dynamic_cast<AngleEditorDialog*>(dialog)) {
      const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
      const wxPoint wanted = m_centredOn->GetScreenRect().GetPosition() + m_centredOn->GetSize() / 2;
      EXPECT_NEAR(centre.x, wanted.x, 10) << name << " is not centred over its window";
      EXPECT_NEAR(centre.y, wanted.y, 10) << name << " is not centred over its window";
    }
    dialog->Hide();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::string m_name;
  wxWindow* m_centredOn;
};

struct DialogFit : ::testing::Test {
  apptest::WorkDir dir;
  void SetUp() override {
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
    // The buttons of the page's settings and of the result columns.
    std::vector<wxButton*> buttons;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
      if (auto* b = dynamic_cast<wxButton*>(w)) {
        const int id = b->GetId();
        if (dynamic_cast<CButtonCtrl*>(b) || (id >= ID_OPT_PASS_COLUMNS && id <= ID_OPT_FLARE_COLUMNS))
          buttons.push_back(b);
      }
      for (wxWindow* c : w->GetChildren()) collect(c);
    };
    collect(pages->GetPage(p));
    for (size_t i = 0; i < buttons.size(); ++i) {
      Inspector inspector(page + "_button" + std::to_string(i), options);
      kvtest::Click(buttons[i]);
    }
  }
  options->Hide();
}

TEST_F(DialogFit, TheMainWindowsDialogs) {
  ShowPage(1);
  for (const auto& c : std::vector<std::pair<int, const char*>>{{ID_TIME_SET, "time"},
                                                                 {ID_ABOUT, "about"},
                                                                 {ID_FIND_SAT, "find_satellite"},
                                                                 {ID_FIND_STAR_BSC, "find_star"},
                                                                 {ID_SET_FOV, "fov_centre"},
                                                                 {ID_FINDER, "finder"},
                                                                 {ID_SAT_FILTER, "satellite_filter"},
                                                                 {ID_SAT_EPHEMERIS, "ephemeris"},
                                                                 {ID_SAT_DATABASE, "database"}}) {
    Inspector inspector(c.second);
    apptest::Command(c.first);
    EXPECT_EQ(inspector.seen, 1) << c.second;
  }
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
  meas->Close(true);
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
