// A transit search of every body over a long span, as the page runs it: the first 100 sets of the
// shipped catalogue (data/tle/gpredict.txt: low, middle, high and geostationary orbits, some of them
// decaying within the span) seen from 50 N 14 E 300 m from 2018-01-21 0h UT with the page's default
// limits, a thread per core. With KV_BENCH_FULL=1 in the environment the span is 10 years (KV_BENCH_DAYS
// sets another); otherwise 2 days, so that the smoke run stays short.
//
// Besides wall and processor seconds it gives what a user sees while it runs: when the first progress
// text came (the passes' or the search's), when the search's own first came (after the pass list),
// and the longest time without any; and how far the run raised the process's peak of resident memory.
// KV_BENCH_EVENTS=<file> writes the events found, one a line to the last bit, to compare two builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "BenchMemory.h"
#include "BenchSettings.h"
#include "BenchTempDir.h"
#include "core/ParallelWork.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLatitude = 50.0, kLongitude = 14.0, kHeight = 300.0;
constexpr double kStart = 2458139.5;  // 2018-01-21 0h UT, a day after most of the sets' epochs
constexpr int kSets = 100;

using Clock = std::chrono::steady_clock;

// The times of every progress text, from the passes' search (the database's) and the events' search.
class ProgressTimes {
 public:
  void Start() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_begin = m_last = Clock::now();
    m_first = m_firstSearch = -1;
    m_longestGap = 0;
  }
  // Seconds from Start: to the first text, to the search's first, the longest without a text (up to now).
  void Read(double& first, double& firstSearch, double& longestGap) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const double tail = std::chrono::duration<double>(Clock::now() - m_last).count();
    first = m_first;
    firstSearch = m_firstSearch;
    longestGap = std::max(m_longestGap, tail);
  }
  // The search's texts come through the searcher, the passes' through the database.
  class Search : public SearchPage {
   public:
    explicit Search(ProgressTimes& times) : m_times(times) {}
    void SetStatusText(const wxString&) override { m_times.Note(true); }

   private:
    ProgressTimes& m_times;
  };
  class Passes : public SatDatabaseUi {
   public:
    explicit Passes(ProgressTimes& times) : m_times(times) {}
    void SetStatusText(const wxString&) override { m_times.Note(false); }

   private:
    ProgressTimes& m_times;
  };

 private:
  void Note(bool search) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Clock::time_point now = Clock::now();
    const double at = std::chrono::duration<double>(now - m_begin).count();
    m_longestGap = std::max(m_longestGap, std::chrono::duration<double>(now - m_last).count());
    m_last = now;
    if (m_first < 0) m_first = at;
    if (search && m_firstSearch < 0) m_firstSearch = at;
  }
  std::mutex m_mutex;
  Clock::time_point m_begin, m_last;
  double m_first = -1, m_firstSearch = -1, m_longestGap = 0;
};

struct World {
  World() : work("kv_bench_long_transits") {
    fs::create_directories(work.path() / "tle");
    std::ifstream in(fs::path(KV_DATA_DIR) / "tle/gpredict.txt");
    std::ofstream out(work.path() / "tle/sets.txt");
    std::string line;
    for (int i = 0; i < 3 * kSets && std::getline(in, line); ++i) out << line << "\n";
    out.close();
    fs::current_path(work.path());
    settings.directory = (work.path() / "tle").string();
    settings.files.Clear();
    settings.files.Add("sets.txt");
    settings.height = kHeight;
    SetSatelliteSettingsProvider(&settings);
    database = std::make_unique<CSatDatabase>();
    g_satDatabase = database.get();
  }
  BenchTempDir work;
  BenchSettings settings;
  std::unique_ptr<CSatDatabase> database;
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

double SpanDays() {
  if (!BenchFull()) return 2.0;
  const char* days = std::getenv("KV_BENCH_DAYS");
  return days ? std::atof(days) : 3652.5;
}

// The transit page's shipped settings, every body.
SearchRequest Request(double days) {
  SearchRequest r;
  r.requestedStart = r.windowStart = kStart;
  r.requestedEnd = r.windowEnd = kStart + days;
  r.duration = days * 1440.0;
  r.targetBody = 1;
  r.distanceLimit = 0.1;
  r.minElevation = 0.0;
  r.satMagnitudeLimit = 0.0;
  r.sunlitOnly = true;
  return r;
}

void WriteEvents(const SearchEventList& events) {
  const char* file = std::getenv("KV_BENCH_EVENTS");
  if (!file) return;
  std::ofstream out(file);
  for (int i = 0; i < events.Count(); ++i) {
    const CSearchEvent& e = *events.Item(i);
    char line[200];
    std::snprintf(line, sizeof line, "%d %d %.17g %.17g %.17g %.17g\n", g_satDatabase->GetSatNorad(e.satellite),
                  e.body, e.eventJd, e.distance, e.elevation, e.azimuth);
    out << line;
  }
}

void BM_TransitsLongSpan(benchmark::State& state) {
  World& world = TheWorld();
  const double days = SpanDays();
  ProgressTimes times;
  ProgressTimes::Search searchTexts(times);
  ProgressTimes::Passes passTexts(times);
  SetSatDatabaseUi(&passTexts);
  double wall = 0, cpu = 0, first = 0, firstSearch = 0, gap = 0, memory = 0, peak = 0;
  int found = 0;
  for (auto _ : state) {
    const double before = StartPeak();
    CEventSearcher searcher(&searchTexts);
    SearchEventList events;
    const std::clock_t cpuBegin = std::clock();
    const auto begin = Clock::now();
    times.Start();
    {
      SearchSiteScope site(CObserver(kLatitude, kLongitude, kHeight, 0, "bench"));
      searcher.FindTransits(Request(days), events);
    }
    cpu = static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
    wall = std::chrono::duration<double>(Clock::now() - begin).count();
    times.Read(first, firstSearch, gap);
    peak = StatusMiB("VmHWM:");
    memory = peak - before;
    found = events.Count();
    WriteEvents(events);
  }
  SetSatDatabaseUi(nullptr);
  std::printf("transits over a long span: %d satellites x %.6g days, %d threads: %d events, wall %.2f s, cpu %.2f s, "
              "first progress %.3f s, first search progress %.3f s, longest without progress %.3f s, "
              "peak memory +%.1f MiB (process %.1f MiB)\n",
              world.database->GetSatCount(), days, WorkThreadCount(), found, wall, cpu, first, firstSearch, gap,
              memory, peak);
  state.counters["satellites"] = world.database->GetSatCount();
  state.counters["events"] = found;
  state.counters["wall_s"] = wall;
  state.counters["cpu_s"] = cpu;
  state.counters["first_progress_s"] = first;
  state.counters["first_search_progress_s"] = firstSearch;
  state.counters["longest_silence_s"] = gap;
  state.counters["peak_rise_MiB"] = memory;
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_TransitsLongSpan)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
