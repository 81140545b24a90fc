// The program left running with its clock on the sky page: the processor time the whole process
// (the software renderer's threads included) takes per second of wall time while the sky only
// follows the clock, in real time and in simulation, with how often the sky was drawn and the
// machine's load meanwhile; and the cost of one clock tick when nothing is due.
//
// Needs a display (run under Xvfb); without one the window benchmark is skipped. Each span lasts
// KV_BENCH_SECONDS seconds, 20 unless told. The program is started in a copy of data/, as it starts
// in its working directory.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/AppMessages.h"
#include "app/Clock.h"
#include "app/KestravonApp.h"
#include "app/KestravonFrame.h"
#include "core/JulianDate.h"
#include "views/GLLayer.h"
#include "views/SkyView.h"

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

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0.0;
  in >> load;
  return load;
}

int SpanSeconds() {
  const char* text = std::getenv("KV_BENCH_SECONDS");
  const int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 20;
}

// The program runs in the toolkit's own loop, as it does on its own, for that long; the timer that
// ends the span runs `atEnd` first, so its readings are taken within the span.
void RunProgramFor(int milliseconds, const std::function<void()>& atEnd = {}) {
  wxGUIEventLoop loop;
  wxTimer end;
  end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (atEnd) atEnd();
    loop.Exit();
  });
  end.StartOnce(milliseconds);
  loop.Run();
}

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
    // Nobody is there to answer a box.
    SetMessageBoxHook([](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
  }
  return result == 1;
}

// Counts the sky's drawings from the end of its scene.
class DrawCounter : public CGLRenderLayer {
 public:
  explicit DrawCounter(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction*) override { ++draws; }
  long draws = 0;
};

// The program started in a fresh copy of the shipped working directory, its sky page shown; closed,
// and the copy removed, when the object goes.
class Program {
 public:
  Program() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/kv_bench_XXXXXX";
    if (!mkdtemp(pattern)) return;
    m_dir = pattern;
    for (const auto& entry : fs::directory_iterator(KV_DATA_DIR))
      if (entry.path().filename() != "SOURCES.md")
        fs::copy(entry.path(), m_dir / entry.path().filename(), fs::copy_options::recursive);
    m_oldDir = fs::current_path();
    fs::current_path(m_dir);
    if (!KestravonApp::StartUp() || !g_mainFrame) return;
    wxNotebook* book = g_mainFrame->GetNotebook();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
      if (auto* sky = dynamic_cast<C3DPanel*>(book->GetPage(i))) {
        book->SetSelection(i);
        m_counter = new DrawCounter(sky);
        sky->GetRoot()->addChild(m_counter);
      }
  }
  ~Program() {
    if (g_mainFrame) {
      g_mainFrame->Close(true);
      wxTheApp->ProcessIdle();
    }
    if (!g_mainFrame) DeleteCoreObjects();
    std::error_code ignored;
    if (!m_oldDir.empty()) std::filesystem::current_path(m_oldDir, ignored);
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }
  bool IsUp() const { return g_mainFrame && m_counter; }
  long Draws() const { return m_counter ? m_counter->draws : 0; }

 private:
  std::filesystem::path m_dir, m_oldDir;
  DrawCounter* m_counter = nullptr;  // owned by the sky's scene
};

// Argument 0: the clock in real time; 1: in simulation. cpu_core_share is the process's processor time
// over the wall time (1 = one core busy).
void BM_SkyClockCpu(benchmark::State& state) {
  if (!StartToolkit()) {
    state.SkipWithError("no display");
    return;
  }
  Program program;
  if (!program.IsUp()) {
    state.SkipWithError("the program did not start with a sky page");
    return;
  }
  // Start-up painting and loading are over before the span begins.
  RunProgramFor(3000);
  if (state.range(0) == 0)
    g_mainFrame->SetRealTimeRun(true);
  else
    g_mainFrame->SetSimulationRun(true);
  RunProgramFor(1000);
  const int runMs = SpanSeconds() * 1000;
  double cpu = 0, wall = 0, load = 0;
  long draws = 0;
  for (auto _ : state) {
    const long draws0 = program.Draws();
    const double cpu0 = ProcessCpuSeconds(), wall0 = WallSeconds();
    RunProgramFor(runMs, [&] {
      cpu += ProcessCpuSeconds() - cpu0;
      wall += WallSeconds() - wall0;
      draws += program.Draws() - draws0;
      load = LoadAverage();
    });
  }
  state.counters["cpu_core_share"] = cpu / wall;
  state.counters["draws_per_s"] = draws / wall;
  state.counters["running"] = g_mainFrame->IsTimeRunning() ? 1 : 0;
  state.counters["load_1min"] = load;
  state.SetLabel(state.range(0) == 0 ? "real time" : "simulation");
}
BENCHMARK(BM_SkyClockCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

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
