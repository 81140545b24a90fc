// A dialog shown modally keeps the main window out of reach for as long as it is open: before the
// work it starts, while the work's progress window is up, and after that window has gone. The
// clicks reach the main window through the display server, as the user's hand gives them.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "KeyboardSupport.h"
#include "WindowClicks.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "catalogue/SatDlg.h"
#include "settings/CustomVar.h"

namespace {

// Clicks the main window once, as soon as a progress window has been shown; the toolkit handles them
// when it next looks at the display, which a run on the GUI thread does only once it has ended.
class ClickWhenProgressShown : public wxEventFilter {
 public:
  explicit ClickWhenProgressShown(kvtest::WindowClicks& clicks) : m_clicks(clicks) { wxEvtHandler::AddFilter(this); }
  ~ClickWhenProgressShown() override { wxEvtHandler::RemoveFilter(this); }
  bool clicked = false;

  int FilterEvent(wxEvent& event) override {
    if (!clicked && event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
        dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject())) {
      clicked = true;
      m_clicks.Click("while the progress window is up");
    }
    return Event_Skip;
  }

 private:
  kvtest::WindowClicks& m_clicks;
};

// An ephemeris run that computes on a thread of its own waits at its first step until let go: the
// clicks given meanwhile are handled while it runs.
class HeldRun {
 public:
  HeldRun() {
    SetEphemerisStepObserver([this](double) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_held = true;
      m_changed.wait(lock, [this] { return m_released; });
    });
  }
  ~HeldRun() {
    Release();
    SetEphemerisStepObserver(nullptr);
  }
  bool IsHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_held = false, m_released = false;
};

struct ModalRun {
  const char* name;
  std::function<void()> open;            // shows the dialog modally, as the user's command does
  std::function<void(wxDialog*)> start;  // starts the work, which shows a progress window
  bool onItsOwnThread;                   // the work computes beside the windows
};

// Each progress window the program shows from a modal dialog: the ephemeris runs (every satellite to
// files, one satellite's table), the orbit evolution's reading of element files, the database
// dialog's loading of the element files checked.
TEST(ModalRuns, TheMainWindowTakesNoClickWhileTheDialogThatRunsIsOpen) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.StartAt(wxSize(1000, 700)));
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  auto shortSpan = [](wxDialog* dialog, const char* minutes) {
    auto* eph = static_cast<CEphemerisDlg*>(dialog);
    eph->GetDuration()->GetTextCtrl()->SetValue(minutes);
    eph->GetDuration()->GetUnitChoice()->SetSelection(0);
  };
  const ModalRun runs[] = {
      {"the ephemeris of every satellite", [] { apptest::Command(ID_SAT_EPHEMERIS); },
       [&](wxDialog* dialog) {
         shortSpan(dialog, "60");
         kvtest::Press(dialog, ID_EPH_CALC_FILES);
       },
       true},
      {"the ephemeris of one satellite",
       [&] {
         CEphemerisDlg dialog(g_mainFrame, iss, g_mainFrame->GetTime());
         dialog.ShowModal();
       },
       [&](wxDialog* dialog) {
         // Long enough at its one-minute step to be computed beside the windows.
         shortSpan(dialog, "1440");
         static_cast<CEphemerisDlg*>(dialog)->GetStep()->GetTextCtrl()->SetValue("1");
         static_cast<CEphemerisDlg*>(dialog)->GetStep()->GetUnitChoice()->SetSelection(0);
         kvtest::Press(dialog, ID_EPH_CALC_TABLE);
       },
       true},
      {"the orbit evolution",
       [&] {
         ElementsChartDlg dialog(g_mainFrame, iss);
         dialog.ShowModal();
       },
       [&](wxDialog* dialog) {
         static_cast<ElementsChartDlg*>(dialog)->GetPathCtrl()->ChangeValue(wxString::FromUTF8(dir / "tle/history"));
         kvtest::Press(dialog, ID_CHART_PLOT);
       },
       false},
      {"the satellite database", [] { apptest::Command(ID_SAT_DATABASE); },
       [](wxDialog* dialog) {
         wxCommandEvent checkAll(wxEVT_MENU, ID_SATDLG_CHECK_ALL);
         dialog->ProcessWindowEvent(checkAll);
       },
       false},
  };
  for (const ModalRun& run : runs) {
    SCOPED_TRACE(run.name);
    kvtest::WindowClicks clicks(g_mainFrame, g_mainFrame->GetNotebook());
    bool started = false, progressShown = false;
    kvtest::WhileOpen open([&](wxDialog* dialog) {
      // Clear of the tabs and the menus.
      dialog->Move(100, 200);
      clicks.Click("before the work");
      clicks.Settle();

      ClickWhenProgressShown during(clicks);
      HeldRun held;
      wxTimer watch;
      watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!held.IsHeld() || !during.clicked) return;
        clicks.Settle();
        held.Release();
      });
      if (run.onItsOwnThread) watch.Start(10);
      started = true;
      run.start(dialog);
      watch.Stop();
      progressShown = during.clicked;
      clicks.Settle();

      clicks.Click("after the work");
      clicks.Settle();
    });
    run.open();
    EXPECT_TRUE(open.hadKeyboard);
    EXPECT_TRUE(started);
    EXPECT_TRUE(progressShown) << "no progress window came";
    EXPECT_EQ(clicks.taken, "");
  }
  dir.Close();
}

}  // namespace
