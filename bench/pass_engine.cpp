// Every pass over 7 days for one observer (50 N 14 E 300 m), one thread: of the first 100 satellites of
// the 30,000-set synthetic catalogue, and (with KV_BENCH_FULL=1 in the environment; about a minute) of
// the whole catalogue. The first 100 sets are also written to pass_engine_work/first100.txt, and the
// passes found for them to pass_engine_work/engine_passes.txt (NORAD number, rise and set JD, 0 for
// one outside the window), for bench/compare_skyfield_passes.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BenchSettings.h"
#include "satellites/PassEngine.h"
#include "satellites/SatDatabase.h"
#include "satellites/TwoLineElements.h"

namespace {

constexpr int kCatalogueSize = 30000;
const double kStart = JdOfYearStart(2024) + 100.3;
constexpr double kDays = 7.0;

CSatDatabase& Database() {
  static CSatDatabase* db = [] {
    BenchSettings& settings = UseSyntheticCatalogue("pass_engine_work", kCatalogueSize);
    settings.height = 300.0;
    // The first 100 sets (three lines each) for the comparison script, with the window.
    std::ifstream in("tle/synthetic.txt");
    std::ofstream out("first100.txt");
    out.precision(12);
    out << "# window " << kStart << " " << kStart + kDays << "\n";
    std::string line;
    for (int i = 0; i < 300 && std::getline(in, line); ++i) out << line << "\n";
    return new CSatDatabase;
  }();
  return *db;
}

// The first n satellites in file order are those the database sorted anywhere; the search takes the
// file's first 100 by NORAD number.
void BM_PassesOfSatellites(benchmark::State& state) {
  CSatDatabase& db = Database();
  const int n = std::min<int>(static_cast<int>(state.range(0)), db.GetSatCount());
  std::vector<int> chosen;
  if (n == db.GetSatCount()) {
    for (int i = 0; i < n; ++i) chosen.push_back(i);
  } else {
    std::ifstream in("first100.txt");
    std::string line;
    std::getline(in, line);
    for (int i = 0; i < n; ++i) {
      std::string name, l1, l2;
      std::getline(in, name);
      std::getline(in, l1);
      std::getline(in, l2);
      int first = 0, last = 0;
      if (db.FindSatRange(std::atoi(l1.substr(2, 5).c_str()), first, last)) chosen.push_back(first);
    }
  }
  long long passes = 0;
  RiseSetList list;
  for (auto _ : state) {
    list.Clear();
    for (int i : chosen) db.FindPasses(i, kStart, kStart + kDays, list, false, false);
    passes = list.Count();
  }
  if (n < db.GetSatCount()) {
    std::ofstream out("engine_passes.txt");
    out.setf(std::ios::fixed);
    out.precision(9);
    for (int k = 0; k < list.Count(); ++k) {
      const CRiseSet& p = *list.Item(k);
      out << db.GetSat(p.satIndex)->GetNoradNumber() << " " << p.start << " " << p.end << "\n";
    }
  }
  state.counters["passes"] = static_cast<double>(passes);
  state.counters["satellites"] = static_cast<double>(chosen.size());
}
BENCHMARK(BM_PassesOfSatellites)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Full() {
  const char* v = std::getenv("KV_BENCH_FULL");
  return v && *v && *v != '0';
}
const int kFullRegistered = [] {
  if (Full())
    benchmark::RegisterBenchmark("BM_PassesOfSatellites/catalogue", BM_PassesOfSatellites)
        ->Arg(kCatalogueSize)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  return 0;
}();

}  // namespace
