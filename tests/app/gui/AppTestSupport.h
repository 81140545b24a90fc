#pragma once
// A working directory laid out as the program runs in it, with the program started and closed inside
// it, and message boxes answered by the test.
#include <wx/panel.h>
#include <wx/string.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ViewPanel.h"
#include "app/KestravonFrame.h"

namespace apptest {

struct Box {
  wxString text;
  wxString caption;
  long style;
  bool splashShown;  // a splash window was on the screen when the box came
};

// A copy of the shipped working-directory tree; the process works inside it while the object lives.
// Boxes are recorded and answered with `answer`.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  std::string operator/(const std::string& name) const { return m_dir / name; }
  // Starts the program; true when the main window is up.
  bool Start();
  // Closes the main window (as the quit command does) and lets the toolkit destroy it.
  void Close();
  // After a failed start the process would end; the test deletes what was created instead.
  void CleanUpFailedStart();

  std::vector<Box> boxes;
  int answer;

 private:
  kvtest::TempDir m_dir{true};
};

// A page that follows the clock as a view does, recording what it is told and what the frame's time
// was at that moment.
class StandInView : public wxPanel, public ViewPanel {
 public:
  StandInView(wxWindow* parent, int interval) : wxPanel(parent), interval(interval) {}
  void OnTimeChanged(double jd) override {
    told.push_back(jd);
    frameTime.push_back(g_mainFrame ? g_mainFrame->GetTime() : 0.0);
  }
  int GetRefreshInterval() const override { return interval; }
  void OnRealTimeRun(bool on) override { realTime = on; }
  void OnSimulationRun(bool on) override { simulation = on; }
  void ResetCaches() override { ++resets; }
  int interval;
  bool realTime = false, simulation = false;
  int resets = 0;
  std::vector<double> told, frameTime;
};

// Runs the toolkit's event loop for that long (timers fire, idle events come).
void RunEventLoopFor(int milliseconds);

}  // namespace apptest
