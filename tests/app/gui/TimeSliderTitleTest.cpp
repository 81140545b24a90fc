// The time slider's title is the time of day the program shows: whatever moves the time while the
// slider is open, from the slider itself or from anywhere else, the title follows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/slider.h>

#include <functional>
#include <string>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/TimeSliderDlg.h"
#include "core/JulianDate.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapPanel.h"
#include "observations/Measurement.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"

// Last: the window system's names would clash with those above.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace {

// One step of the mouse wheel (down) with the pointer over the window, as the user turns it. The
// server takes the pointer there before the wheel turns.
void TurnWheelOver(wxWindow* window) {
  const wxRect r = window->GetScreenRect();
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(display, -1, r.x + r.width / 2, r.y + r.height / 2, CurrentTime);
  XTestFakeButtonEvent(display, 5, True, CurrentTime);
  XTestFakeButtonEvent(display, 5, False, CurrentTime);
  XFlush(display);
}

void ShowPage(wxWindow* page) {
  wxNotebook* book = g_mainFrame->GetNotebook();
  book->SetSelection(book->FindPage(page));
  ASSERT_TRUE(kvtest::WaitUntil([page] { return page->IsShownOnScreen(); }));
}

TEST(TimeSlider, ItsTitleFollowsEveryChangeOfTheTime) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_options->SliderInterval->SetValue(60);
  g_options->Timezone->SetFlag(false);
  g_options->Timezone->SetValue(0.0);
  auto* sky = apptest::FindViewPage<C3DPanel>();
  CMapPanel* map = g_mainFrame->GetMapView();
  ASSERT_TRUE(sky && map && map->GetBottomPanel());
  ShowPage(sky);
  // The shipped settings start the clock in real time once a view is shown; a running clock would
  // set the title at its every tick.
  g_mainFrame->StopTimeRun();
  g_mainFrame->SetTime(CalendarToJd(2031, 7, 4, 21, 0, 0, 0));
  g_mainFrame->ShowTimeSlider();
  CDynamicDlg* slider = g_mainFrame->GetTimeSlider();
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return slider->GetSlider()->IsShownOnScreen(); }));
  ASSERT_EQ(slider->GetTitle(), "21:00:00");

  // A measurement made from Leiden of a place that never rises there.
  MeasRecord belowHorizon;
  belowHorizon.objectNumber = 25544;
  belowHorizon.stationNumber = 4353;
  belowHorizon.jd = CalendarToJd(2031, 7, 5, 3, 15, 20, 0);
  belowHorizon.raOfDate = 1.0;
  belowHorizon.decOfDate = -1.2;  // about -69 degrees
  belowHorizon.SetStation(MeasStation(4353, 52.1545, 4.4837, 6.0, "LE", "Leiden"));

  const struct {
    const char* how;
    std::function<void()> change;
  } cases[] = {
      {"a step of the mouse wheel over the slider", [&] { TurnWheelOver(slider->GetSlider()); }},
      {"an arrow key in the slider",
       [&] {
         slider->Raise();
         ASSERT_TRUE(kvtest::WaitUntil([&] { return kvtest::HasKeyboard(slider); }));
         slider->GetSlider()->SetFocus();
         ASSERT_TRUE(kvtest::WaitUntil([&] { return wxWindow::FindFocus() == slider->GetSlider(); }));
         kvtest::PressKey(WXK_LEFT);
       }},
      {"the slider's >> button", [&] { kvtest::Press(slider, ID_SLIDER_FORWARD); }},
      {"the step command", [] { apptest::Command(ID_TIME_BACK); }},
      {"the time dialog", [] { g_mainFrame->ApplyTimeFromDialog(CalendarToJd(2031, 7, 6, 8, 30, 15, 0)); }},
      {"the map's Julian date field",
       [&] {
         ShowPage(map);
         // Typed, then Enter.
         wxTextCtrl* field = map->GetBottomPanel()->GetJdVar()->GetTextCtrl();
         field->ChangeValue("2462695.125");
         wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
         enter.SetEventObject(field);
         field->GetEventHandler()->ProcessEvent(enter);
       }},
      {"a measurement below the horizon", [&] { g_mainFrame->GoToMeasurement(belowHorizon); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const double before = g_mainFrame->GetTime();
    c.change();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetTime() != before; })) << "the time did not move";
    ASSERT_FALSE(g_mainFrame->IsTimeRunning());
    EXPECT_TRUE(kvtest::WaitUntil([&] { return slider->GetTitle() == FormatLocalTimeOfDay(g_mainFrame->GetTime()); }))
        << "the title shows " << slider->GetTitle() << " at " << FormatLocalTimeOfDay(g_mainFrame->GetTime());
  }
  slider->Close(true);
  dir.Close();
}

}  // namespace
