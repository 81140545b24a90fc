// Propagations per second of the three propagator variants over catalogues of element sets taken
// from the published verification set: a mixed one (near-Earth and deep-space), near-Earth only and
// deep-space only; and over the shipped catalogue (data/tle/gpredict.txt, about a thousand sets, most
// of them near-Earth), read by the program's own element reader, which is what a user's searches
// propagate. One thread; every satellite is stepped through the first day after its epoch in 10-minute
// steps, as the searches do.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "satellites/ElementFiles.h"
#include "satellites/Satellite.h"

namespace {

// Sets that propagate over the whole day under every variant (the decaying and deliberately broken
// cases of the verification set are left out). bench/compare_satellitejs.sh uses the same list.
const std::set<int> kNearEarth = {5, 6251, 28057, 29238, 88888};
const std::set<int> kDeepSpace = {4632,  8195,  9880,  9998,  11801, 14128, 16925, 20413, 21897, 22674,
                                  23177, 23599, 24208, 25954, 26900, 26975, 28129, 28623, 28626, 33335};

enum Catalogue { kMixed, kNearOnly, kDeepOnly };

std::vector<std::unique_ptr<CSGP4_SDP4>> LoadCatalogue(Catalogue which, int model) {
  ApplyEarthModel(1, nullptr);
  std::ifstream in(std::string(KV_TEST_DATA_DIR) + "/satellites/SGP4-VER.TLE");
  std::vector<std::unique_ptr<CSGP4_SDP4>> sats;
  std::set<int> seen;
  std::string line, line1;
  while (std::getline(in, line)) {
    if (line.rfind("1 ", 0) == 0) line1 = line.substr(0, 69);
    if (line.rfind("2 ", 0) != 0) continue;
    int norad = std::stoi(line.substr(2, 5));
    bool near = kNearEarth.count(norad) > 0, deep = kDeepSpace.count(norad) > 0;
    if (!seen.insert(norad).second) continue;
    if ((which == kNearOnly && !near) || (which == kDeepOnly && !deep) || (!near && !deep)) continue;
    std::string error;
    auto sat = MakeSatelliteFromTle("", line1, line.substr(0, 69), model, nullptr, false, error);
    if (sat) sats.push_back(std::move(sat));
  }
  return sats;
}

struct Loaded {
  std::vector<std::unique_ptr<CSGP4_SDP4>> sats;
  int deepSpace = 0;
  int leftOut = 0;  // unreadable, or failing somewhere in the day (decayed before its epoch's day ended)
};

Loaded LoadShippedCatalogue(int model) {
  ApplyEarthModel(1, nullptr);
  Loaded out;
  std::vector<SatFileEntryTLE> entries;
  ElementFileProblems problems;
  if (!ReadTleFile(std::string(KV_DATA_DIR) + "/tle/gpredict.txt", "gpredict.txt", entries, -1, &problems))
    return out;
  DropRepeatedSets(entries);
  for (const SatFileEntryTLE& e : entries) {
    std::string error;
    auto sat = MakeSatelliteFromTle(e.GetName().ToStdString(), e.GetLine1Bytes(), e.GetLine2Bytes(), model, nullptr,
                                    true, error);
    bool usable = sat != nullptr;
    XYZ p, v;
    for (double t = 0.0; usable && t <= 1440.0; t += 10.0) usable = sat->Propagate(t, p, v) == 0;
    if (!usable) {
      ++out.leftOut;
      continue;
    }
    if (sat->IsDeepSpaceObject()) ++out.deepSpace;
    out.sats.push_back(std::move(sat));
  }
  out.leftOut += static_cast<int>(problems.CountFor("gpredict.txt"));
  return out;
}

void Propagate(benchmark::State& state, std::vector<std::unique_ptr<CSGP4_SDP4>>& sats) {
  if (sats.empty()) {
    state.SkipWithError("no element sets");
    return;
  }
  XYZ p, v;
  int64_t count = 0;
  double t = 0.0;
  for (auto _ : state) {
    for (auto& sat : sats) {
      if (sat->Propagate(t, p, v) != 0) {
        state.SkipWithError("propagation failed");
        return;
      }
      benchmark::DoNotOptimize(p);
    }
    count += static_cast<int64_t>(sats.size());
    t += 10.0;
    if (t > 1440.0) t = 0.0;
  }
  state.SetItemsProcessed(count);
  state.counters["satellites"] = static_cast<double>(sats.size());
}

void PropagateVerification(benchmark::State& state, Catalogue which) {
  auto sats = LoadCatalogue(which, static_cast<int>(state.range(0)));
  Propagate(state, sats);
}

void BM_Mixed(benchmark::State& state) { PropagateVerification(state, kMixed); }
void BM_NearEarth(benchmark::State& state) { PropagateVerification(state, kNearOnly); }
void BM_DeepSpace(benchmark::State& state) { PropagateVerification(state, kDeepOnly); }

void BM_ShippedCatalogue(benchmark::State& state) {
  Loaded loaded = LoadShippedCatalogue(static_cast<int>(state.range(0)));
  Propagate(state, loaded.sats);
  state.counters["deep_space"] = loaded.deepSpace;
  state.counters["left_out"] = loaded.leftOut;
}

// Argument: the propagator variant (SgpModel 1, 2, 3).
BENCHMARK(BM_Mixed)->DenseRange(1, 3);
BENCHMARK(BM_NearEarth)->DenseRange(1, 3);
BENCHMARK(BM_DeepSpace)->DenseRange(1, 3);
BENCHMARK(BM_ShippedCatalogue)->DenseRange(1, 3);

// A full calculation as the views make it: propagation, look angles and the point under the satellite.
void BM_CalcLookSubPoint(benchmark::State& state) {
  auto sats = LoadCatalogue(kMixed, 2);
  ObserverState obs;
  double jd0 = sats.front()->GetEpoch();
  int64_t count = 0;
  double t = 0.0;
  SatCalcResult r;
  for (auto _ : state) {
    double jd = jd0 + t / 1440.0;
    obs.Set(50, 14, 300, jd);
    for (auto& sat : sats) benchmark::DoNotOptimize(sat->Calc(sat->GetEpoch() + t / 1440.0, kCalcLookSubPoint, &obs, &r));
    count += static_cast<int64_t>(sats.size());
    t += 10.0;
    if (t > 1440.0) t = 0.0;
  }
  state.SetItemsProcessed(count);
}
BENCHMARK(BM_CalcLookSubPoint);

}  // namespace
