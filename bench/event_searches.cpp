// The event searches over the shipped catalogue (data/tle/gpredict.txt, its flare mirrors in
// data/Data) with the shipped bright-star catalogue, seen from 50 N 14 E 300 m with the pages' default
// limits, as the pages run them: a thread per core. With KV_BENCH_FULL=1 in the environment the span is
// 7 days from 2018-01-21 0h UT; otherwise 2 hours, so that the smoke run stays short. Each prints its
// wall and processor seconds (all threads; the CPU column is the process's too) and the number of
// events found. KV_BENCH_EVENTS=<prefix> writes the events of each search, one a line to the last bit,
// to <prefix>.<search>, to compare two builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSettings.h"
#include "BenchTempDir.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "core/ParallelWork.h"
#include "astro/Planet.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLatitude = 50.0, kLongitude = 14.0, kHeight = 300.0;
constexpr double kStart = 2458139.5;  // 2018-01-21 0h UT, a day after most of the sets' epochs

// The satellites (from a copy of the element file, in a folder of their own) and the stars, made once.
struct World {
  World() : work("kv_bench_event_searches") {
    fs::create_directories(work.path() / "tle");
    fs::create_directories(work.path() / "Data");
    fs::copy_file(fs::path(KV_DATA_DIR) / "tle/gpredict.txt", work.path() / "tle/gpredict.txt");
    for (const char* f : {"flares.dat", "iridium_status.dat"})
      fs::copy_file(fs::path(KV_DATA_DIR) / "Data" / f, work.path() / "Data" / f);
    fs::current_path(work.path());
    settings.directory = (work.path() / "tle").string();
    settings.files.Clear();
    settings.files.Add("gpredict.txt");
    settings.height = kHeight;
    SetSatelliteSettingsProvider(&settings);
    database = std::make_unique<CSatDatabase>();
    g_satDatabase = database.get();
    AstroSettings a;
    a.dataRoot = KV_DATA_DIR;
    a.latitudeDeg = kLatitude;
    a.longitudeDeg = kLongitude;
    a.heightM = kHeight;
    engine = std::make_unique<CAstroEngine>(a);
  }
  BenchTempDir work;
  BenchSettings settings;
  std::unique_ptr<CSatDatabase> database;
  std::unique_ptr<CAstroEngine> engine;
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

// The pages' shipped settings (kind: 0 approaches, 1 crossings, 2 transits of every body, 3 flares).
SearchRequest Request(int kind, double days) {
  SearchRequest r;
  r.requestedStart = r.windowStart = kStart;
  r.requestedEnd = r.windowEnd = kStart + days;
  r.duration = days * 1440.0;
  r.catalogue = 1;
  r.sunlitOnly = true;
  switch (kind) {
    case 0:  // the shipped settings of the approach page
      r.distanceLimit = 0.1;
      r.minElevation = 10.0;
      r.satMagnitudeLimit = 0.0;
      r.starMagnitudeLimit = 0.0;
      break;
    case 1:
      r.distanceLimit = 1.0;
      r.minElevation = 10.0;
      r.satMagnitudeLimit = 15.0;
      r.starMagnitudeLimit = 5.0;
      r.crossMagnitudeDifference = 0.5;
      r.crossAngle = 20.0;
      r.crossPart = 0.1;
      break;
    case 2:
      r.targetBody = 1;
      r.distanceLimit = 0.1;
      r.minElevation = 0.0;
      r.satMagnitudeLimit = 0.0;
      break;
    default:
      r.minElevation = 0.0;
      r.sunElevationLimit = 0.0;
      r.satMagnitudeLimit = 0.0;
      break;
  }
  return r;
}

void WriteEvents(const SearchEventList& events, const char* what) {
  const char* prefix = std::getenv("KV_BENCH_EVENTS");
  if (!prefix) return;
  std::ofstream out(std::string(prefix) + "." + what);
  for (int i = 0; i < events.Count(); ++i) {
    const CSearchEvent& e = *events.Item(i);
    char line[200];
    std::snprintf(line, sizeof line, "%d %d %.17g %.17g %.17g %.17g ", g_satDatabase->GetSatNorad(e.satellite),
                  e.body, e.eventJd, e.distance, e.elevation, e.azimuth);
    out << line << e.GetName().utf8_str() << "\n";
  }
}

void Search(benchmark::State& state, int kind, const char* what) {
  World& world = TheWorld();
  const double days = BenchFull() ? 7.0 : 2.0 / 24.0;
  double wall = 0, cpu = 0;
  int found = 0;
  for (auto _ : state) {
    CEventSearcher searcher;
    SearchEventList events;
    const std::clock_t cpuBegin = std::clock();
    const auto begin = std::chrono::steady_clock::now();
    if (kind == 3) {
      searcher.FindFlares(Request(kind, days), events);
    } else if (kind == 2) {
      // As the transit page runs it: for a copy of the site, on the search's thread alone.
      SearchSiteScope site(CObserver(kLatitude, kLongitude, kHeight, 0, "bench"));
      searcher.FindTransits(Request(kind, days), events);
    } else {
      searcher.ScanStarEvents(Request(kind, days), kind, events);
    }
    cpu = static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    found = events.Count();
    WriteEvents(events, what);
  }
  std::printf("%s: %d satellites x %.3g days, %d threads: %d events, wall %.2f s, cpu %.2f s\n", what,
              world.database->GetSatCount(), days, WorkThreadCount(), found, wall, cpu);
  state.counters["satellites"] = world.database->GetSatCount();
  state.counters["events"] = found;
  state.counters["threads"] = WorkThreadCount();
  state.counters["wall_s"] = wall;
  state.counters["cpu_s"] = cpu;
}

void BM_StarCrossings(benchmark::State& state) { Search(state, 1, "star crossings"); }
void BM_StarApproaches(benchmark::State& state) { Search(state, 0, "star approaches"); }
void BM_Transits(benchmark::State& state) { Search(state, 2, "transits"); }
void BM_Flares(benchmark::State& state) { Search(state, 3, "flares"); }
BENCHMARK(BM_StarCrossings)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_StarApproaches)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Transits)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Flares)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
