// The satellite database over a synthetic catalogue of 30,000 element sets (written into the
// benchmark's working directory at start): loading it at start-up (read, check, sort, prepare every
// propagator), one CalcSatAt of every satellite at one instant, and the choice of satellites near the
// view. One thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSettings.h"
#include "satellites/SatDatabase.h"
#include "satellites/TwoLineElements.h"

namespace {

constexpr int kCatalogueSize = 30000;

// The working folder with the catalogue, made once per run.
BenchSettings& Settings() {
  static BenchSettings& settings = UseSyntheticCatalogue("satellite_database_work", kCatalogueSize);
  return settings;
}

CSatDatabase& Database() {
  static CSatDatabase* db = [] {
    Settings();
    return new CSatDatabase;
  }();
  return *db;
}

const double kJd = JdOfYearStart(2024) + 100.3;

void BM_LoadCatalogue(benchmark::State& state) {
  Settings().model = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CSatDatabase db;
    benchmark::DoNotOptimize(db.GetSatCount());
    if (db.GetSatCount() != kCatalogueSize) state.SkipWithError("catalogue not loaded");
  }
  Settings().model = 2;
  state.SetItemsProcessed(state.iterations() * kCatalogueSize);
}
BENCHMARK(BM_LoadCatalogue)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalcSatAtEverySatellite(benchmark::State& state) {
  CSatDatabase& db = Database();
  SatCalcResult r;
  int n = db.GetSatCount();
  int selector = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int good = 0;
    for (int i = 0; i < n; ++i) good += db.CalcSatAt(i, kJd, selector, &r);
    benchmark::DoNotOptimize(good);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CalcSatAtEverySatellite)->Arg(kCalcLook)->Arg(kCalcLookSubPointSun)->Unit(benchmark::kMillisecond);

void BM_FindSatellitesInView(benchmark::State& state) {
  CSatDatabase& db = Database();
  std::vector<SatViewRecord> records(static_cast<size_t>(db.GetSatCount()));
  int chosen = 0;
  for (auto _ : state) {
    chosen = db.FindSatellitesInView(kJd - 450.0 / 86400.0, kJd + 450.0 / 86400.0, records.data(), 1);
    benchmark::DoNotOptimize(chosen);
  }
  state.counters["chosen"] = chosen;
  state.SetItemsProcessed(state.iterations() * db.GetSatCount());
}
BENCHMARK(BM_FindSatellitesInView)->Unit(benchmark::kMillisecond);

}  // namespace
