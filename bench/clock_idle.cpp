// The clock of the main window left running: processor time per second of wall time while the
// window does nothing but follow the clock (a view that only shows the time in the status bar), and
// the cost of one clock tick when nothing is due. Needs a display (run under Xvfb); without one the
// window benchmark is skipped.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <ctime>

#include "app/AppMessages.h"
#include "app/Clock.h"
#include "app/KestravonFrame.h"
#include "core/JulianDate.h"

namespace {

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// A view page that does what every view does on each tick at the least: shows the time.
class TimeOnlyView : public wxPanel, public ViewPanel {
 public:
  TimeOnlyView(wxWindow* parent, int interval) : wxPanel(parent), m_interval(interval) {}
  void OnTimeChanged(double jd) override {
    ++ticks;
    g_mainFrame->SetStatusText(FormatLocalTimeMs(jd), 2);
  }
  int GetRefreshInterval() const override { return m_interval; }
  long ticks = 0;

 private:
  int m_interval;
};

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

bool StartToolkit() {
  static int result = -1;
  if (result < 0) {
    static int argc = 1;
    static char name[] = "bench_clock_idle";
    static char* argv[] = {name, nullptr};
    result = wxEntryStart(argc, argv) && wxTheApp && wxTheApp->CallOnInit() ? 1 : 0;
    // Outside a working directory the window finds none of its tool pictures; nobody is there to
    // answer the boxes that say so.
    SetMessageBoxHook([](const wxString&, const wxString&, long) { return wxOK; });
  }
  return result == 1;
}

// Processor use of the running clock in percent of one core; the view's refresh interval (ms) is the
// argument: 1 for the sky and chart, 1000 for the map.
void BM_RunningClockCpuPercent(benchmark::State& state) {
  if (!StartToolkit()) {
    state.SkipWithError("no display");
    return;
  }
  auto* frame = new KestravonFrame("", wxDefaultPosition, wxSize(1000, 700));
  auto* view = new TimeOnlyView(frame->GetNotebook(), static_cast<int>(state.range(0)));
  frame->AddViewPage(view, view, ShownPage::Sky, "Sky", 1, false);
  frame->Show();
  frame->GetNotebook()->SetSelection(1);
  frame->SetSimulationRun(true);
  const int runMs = 2000;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpu0 = ProcessCpuSeconds(), wall0 = WallSeconds();
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(runMs);
    loop.Run();
    cpu += ProcessCpuSeconds() - cpu0;
    wall += WallSeconds() - wall0;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["ticks_per_s"] = view->ticks / wall;
  delete frame;
}
BENCHMARK(BM_RunningClockCpuPercent)->Arg(1)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

class NullView : public ClockView {
 public:
  void OnTimeChanged(double) override {}
  int GetRefreshInterval() const override { return 1000; }
};

class BenchHost : public ClockHost {
 public:
  ClockView* GetActiveClockView() override { return &view; }
  void SetCommandCheck(int, bool) override {}
  double GetTimeStepSeconds() override { return 1.0; }
  NullView view;
};

// One tick that finds nothing due: what every timer event and idle event costs.
void BM_ClockTickNothingDue(benchmark::State& state) {
  BenchHost host;
  CClock clock(host);
  clock.SetTime(GetCurrentJd());
  clock.SetRealTimeRun(true);
  clock.Tick();
  for (auto _ : state) benchmark::DoNotOptimize(clock.Tick());
}
BENCHMARK(BM_ClockTickNothingDue);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);
