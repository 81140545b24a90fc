#pragma once
// The calculations page in a frame of its own, with the shipped settings in a throw-away working
// directory and a main window stand-in that records what the page asks of it.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/JulianDate.h"
#include "predictions/GUIPanel.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

namespace calctest {

struct Box {
  wxString text, caption;
  long style;
};

class FakeHost : public CalcPageHost {
 public:
  void StopTimeRun() override { ++clockStops; }
  void SetSearchStatus(const wxString& text) override { status.push_back(text); }
  int ShowPageMessage(const wxString& text, const wxString& caption, long style) override {
    boxes.push_back({text, caption, style});
    return wxOK;
  }
  void RunHiddenCommand(const wxString& command) override { commands.push_back(command); }
  int clockStops = 0;
  std::vector<wxString> status;
  std::vector<Box> boxes;
  std::vector<wxString> commands;
};

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  wxStopWatch watch;
  while (!done()) {
    if (watch.Time() > timeoutMs) return false;
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxMilliSleep(5);
  }
  return true;
}

// A copy of the shipped working directory (settings, language, element files) with an options
// object; the element files listed can be replaced before the page is built.
class WorkDir {
 public:
  WorkDir() : m_dir(true) {
    namespace fs = std::filesystem;
    for (const char* part : {"Ini", "Languages", "Data"})
      fs::copy(fs::path(kvtest::ShippedPath(part)), fs::path(m_dir.path()) / part, fs::copy_options::recursive);
  }
  ~WorkDir() { CloseOptions(); }
  COptions& MakeOptions() {
    options.reset(new COptions);
    g_options = options.get();
    return *options;
  }
  void CloseOptions() {
    if (g_options == options.get()) g_options = nullptr;
    options.reset();
  }
  std::string operator/(const std::string& name) const { return m_dir / name; }

  std::unique_ptr<COptions> options;

 private:
  kvtest::TempDir m_dir;
};

// The pass page's settings in its controls: the start (in the program's time zone), the duration in
// minutes and the limits; every satellite of the active list, no filter, no age or time-of-day limit.
inline void SetPassSearch(const DateTimeFields& start, double minutes, double satEl, double sunEl, double mag,
                          bool sunlit) {
  COptions& o = *g_options;
  o.PassDate->SetDateTime(start);
  o.PassDate->ToControl();
  o.PassDuration->SetValue(minutes);
  o.PassDuration->SetUnit(0);
  o.PassDuration->ToControl();
  o.PassSatEl->SetValue(satEl);
  o.PassSatEl->ToControl();
  o.PassSunEl->SetValue(sunEl);
  o.PassSunEl->ToControl();
  o.PassSatMag->SetValue(mag);
  o.PassSatMag->ToControl();
  o.PassIllum->SetValue(sunlit);
  o.PassIllum->ToControl();
  o.PassUseFilter->SetValue(false);
  o.PassUseFilter->ToControl();
  o.PassSatSrc->SetValue(1);
  o.PassSatSrc->ToControl();
  o.PassAge->Set(0, 0, false);
  o.PassAge->ToControl();
  o.PassTimeWindow->Set("", "", false);
  o.PassTimeWindow->ToControl();
}

// Every pass of two days from 10 April 2024, whatever the Sun, the brightness and the elevation: a
// long listing.
inline void SetEveryPassOfTwoDays() {
  DateTimeFields start{};
  start.year = 2024;
  start.month = 4;
  start.day = 10;
  SetPassSearch(start, 2 * 1440, 0, 90, 99, false);
}

// A frame holding the page in a notebook, as the main window does.
class PageWindow {
 public:
  explicit PageWindow(CalcPageHost* host) {
    frame = new wxFrame(nullptr, wxID_ANY, "Calculations", wxDefaultPosition, wxSize(1250, 800));
    book = new wxNotebook(frame, wxID_ANY);
    page = new CGUIPanel(book, host);
    book->AddPage(page, "Calculations", true);
    frame->Show();
    frame->Layout();
  }
  ~PageWindow() { Destroy(); }
  void Destroy() {
    if (!frame) return;
    delete frame;
    frame = nullptr;
    page = nullptr;
  }
  wxFrame* frame;
  wxNotebook* book;
  CGUIPanel* page;
};

}  // namespace calctest
