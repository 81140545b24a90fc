// A pass search over a whole catalogue x 7 days for one observer (50 N 14 E 300 m), as the pass page
// runs it (CSatDatabase::FindAllPasses), once on one thread and once with a thread per core. With
// KV_BENCH_FULL=1 in the environment the catalogue is the 30,000-set synthetic one of
// tools/synthetic_tle (about a minute on one thread); otherwise its first 600 sets, so that the
// smoke run stays short. Prints both times and their ratio, and aborts when the two pass lists are
// not the same list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "BenchSettings.h"
#include "core/ParallelWork.h"
#include "satellites/PassRecords.h"
#include "satellites/SatDatabase.h"
#include "satellites/TwoLineElements.h"

namespace {

const double kStart = JdOfYearStart(2024) + 100.3;
constexpr double kDays = 7.0;

bool Full() {
  const char* full = std::getenv("KV_BENCH_FULL");
  return full && std::string(full) == "1";
}

CSatDatabase& Database() {
  static CSatDatabase* db = [] {
    const int count = Full() ? 30000 : 600;
    UseSyntheticCatalogue("pass_search_threads_work_" + std::to_string(count), count).height = 300.0;
    return new CSatDatabase;
  }();
  return *db;
}

// Seconds of one whole search with that many threads (0: one per core); cpu: the processor seconds
// all threads spent (on a busy machine the wall-clock ratio says little, this says what the team
// cost on top of the work itself).
double Search(CSatDatabase& db, int threads, RiseSetList& passes, double& cpu) {
  WorkThreadCountScope team(threads);
  const std::clock_t cpuBegin = std::clock();
  const auto begin = std::chrono::steady_clock::now();
  db.FindAllPasses(kStart, kStart + kDays, passes, false, 1, false);
  cpu = static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

bool SameList(const RiseSetList& a, const RiseSetList& b) {
  if (a.Count() != b.Count()) return false;
  for (int k = 0; k < a.Count(); ++k) {
    const CRiseSet &p = *a.Item(k), &q = *b.Item(k);
    if (p.satIndex != q.satIndex || p.start != q.start || p.end != q.end || p.passNumber != q.passNumber) return false;
  }
  return true;
}

void BM_OneThreadAgainstEveryCore(benchmark::State& state) {
  CSatDatabase& db = Database();
  const int cores = WorkThreadCount();
  double one = 0, all = 0, oneCpu = 0, allCpu = 0;
  long long count = 0;
  for (auto _ : state) {
    RiseSetList alone, team;
    one = Search(db, 1, alone, oneCpu);
    all = Search(db, 0, team, allCpu);
    if (!SameList(alone, team)) {
      std::fprintf(stderr, "The pass lists differ: %d passes on one thread, %d on %d threads\n", alone.Count(),
                   team.Count(), cores);
      std::abort();
    }
    count = alone.Count();
  }
  std::printf(
      "%d satellites x %.0f days, %lld passes: one thread %.3f s (cpu %.3f s), %d threads %.3f s (cpu %.3f s), "
      "ratio %.2f\n",
      db.GetSatCount(), kDays, count, one, oneCpu, cores, all, allCpu, all > 0 ? one / all : 0.0);
  state.counters["satellites"] = db.GetSatCount();
  state.counters["passes"] = static_cast<double>(count);
  state.counters["threads"] = cores;
  state.counters["one_thread_s"] = one;
  state.counters["all_cores_s"] = all;
  state.counters["ratio"] = all > 0 ? one / all : 0.0;
  state.counters["one_thread_cpu_s"] = oneCpu;
  state.counters["all_cores_cpu_s"] = allCpu;
}
BENCHMARK(BM_OneThreadAgainstEveryCore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
