// An ephemeris of every satellite over a long span, on a started program: the run computes beside the
// windows, so the main window redraws and its clock goes on while it works, and the progress box's
// Cancel ends it in the satellite in hand.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>

#include "AppTestSupport.h"
#include "ViewPages.h"
#include "GuiTestSupport.h"
#include "TestUtcClock.h"
#include "analysis/EphemerisDlg.h"
#include "app/KestravonFrame.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/StringVar.h"

namespace {

wxGenericProgressDialog* ProgressBox() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* box = dynamic_cast<wxGenericProgressDialog*>(w)) return box;
  return nullptr;
}

TEST(EphemerisRun, TheMainWindowGoesOnAndCancelEndsTheRunInTheSatelliteInHand) {
  // The run is held at this step of its first satellite until the test lets it go.
  constexpr long kHeldAt = 2000;
  kvtest::TestUtcClock utc(2026, 12, 13, 20, 0, 0, 0);
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  KestravonFrame* frame = g_mainFrame;
  // The sky view shown follows the clock.
  wxNotebook* pages = frame->GetNotebook();
  pages->SetSelection(pages->FindPage(apptest::FindViewPage<C3DPanel>()));
  frame->SetRealTimeRun(true);

  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, released = false;
  long steps = 0, stepsAfterCancel = 0;
  SetEphemerisStepObserver([&](double) {
    // A run that computes on the GUI thread would hold it here, and no window could come alive: it
    // ends at its first step, and the test fails there instead of waiting through the whole span.
    if (wxThread::IsMain()) throw std::runtime_error("the run computes on the GUI thread");
    std::unique_lock<std::mutex> lock(mutex);
    if (released) ++stepsAfterCancel;
    if (++steps != kHeldAt) return;
    held = true;
    changed.wait_for(lock, std::chrono::minutes(2), [&] { return released; });
  });
  auto isHeld = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return held;
  };

  // While the run is held in the middle of a satellite, the GUI thread goes on: the clock follows the
  // time of day, the status bar is drawn again; then the box's Cancel is pressed and the run let go.
  wxStatusBar* bar = frame->GetStatusBar();
  int paints = 0;
  bar->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });
  bool clockWent = false, redrawn = false, boxSeen = false;
  int phase = 0, looks = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!isHeld()) return;
    if (phase == 0) {
      utc.Set(2026, 12, 13, 21, 30, 0, 0);
      paints = 0;
      bar->Refresh();
      phase = 1;
      return;
    }
    clockWent = clockWent || std::fabs(frame->GetTime() - utc.Jd()) * 86400.0 < 1.0;
    redrawn = redrawn || paints > 0;
    // A window that never comes alive is given up after a while, so that the run still ends.
    if (!(clockWent && redrawn) && ++looks < 1500) return;
    watch.Stop();
    wxGenericProgressDialog* box = ProgressBox();
    boxSeen = box != nullptr;
    if (box) kvtest::Press(box, wxID_CANCEL);
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  });
  watch.Start(20);

  wxString runFile;
  {
    CEphemerisDlg dlg(frame, -1, frame->GetTime());
    // Ten years at one-minute steps, a sample at every one.
    dlg.GetDuration()->GetTextCtrl()->SetValue("3652");
    dlg.GetDuration()->GetUnitChoice()->SetSelection(2);
    for (CCustom3Var* step : {dlg.GetStepLEO(), dlg.GetStepHEO(), dlg.GetStepGEO()}) {
      step->GetTextCtrl()->SetValue("1");
      step->GetUnitChoice()->SetSelection(0);
    }
    dlg.GetSunEl()->GetTextCtrl()->SetValue("90");
    dlg.GetEl()->GetTextCtrl()->SetValue("-90");
    EXPECT_TRUE(dlg.CalcFiles());
    runFile = dlg.GetLastRunFile();
  }
  watch.Stop();
  SetEphemerisStepObserver(nullptr);

  EXPECT_TRUE(isHeld());
  EXPECT_TRUE(clockWent) << "the clock stood still while the run computed";
  EXPECT_TRUE(redrawn) << "the main window was not drawn while the run computed";
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(stepsAfterCancel, 0) << "the run went on after its Cancel";
  // What was computed is kept: the first satellite's header and its samples up to the Cancel.
  const std::string written = kvtest::ReadFile(dir / runFile.ToStdString());
  EXPECT_EQ(std::count(written.begin(), written.end(), '#'), 2) << "one header: \"#NORAD #set\"";
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), kHeldAt - 1 + 2)
      << "the header, the rows and the empty line after them";
  dir.Close();
}

}  // namespace
