// Time to bring every solar-system body of a view's container to a new instant, as a view tick does
// (shared quantities, the nine listed bodies, the sort), and the cost of the series behind it.
#include <benchmark/benchmark.h>

#include "astro/SolarSystem.h"
#include "platform/vsop87/Vsop87.h"

static void BM_UpdateAllBodies(benchmark::State& state) {
  CSolarSystem system(nullptr, true, nullptr);
  double jd = 2460500.5;
  for (auto _ : state) {
    jd += 1.0 / 86400.0;
    system.SetTime(jd);
    for (int i = 0; i < system.GetBodyCount(); ++i) system.GetBody(i)->Update(jd);
    system.SortByDistance();
    benchmark::DoNotOptimize(system.GetBody(0)->altitude);
  }
}
BENCHMARK(BM_UpdateAllBodies)->Unit(benchmark::kMicrosecond);

static void BM_MoonSeries(benchmark::State& state) {
  double jd = 2460500.5, xyz[3];
  for (auto _ : state) {
    jd += 1.0 / 86400.0;
    GetLunarParentCoordsv(jd, xyz);
    benchmark::DoNotOptimize(xyz[0]);
  }
}
BENCHMARK(BM_MoonSeries)->Unit(benchmark::kMicrosecond);

static void BM_AllPlanetSeries(benchmark::State& state) {
  double jd = 2460500.5, xyz[3];
  for (auto _ : state) {
    jd += 1.0 / 86400.0;
    GetMercuryHelioCoordsv(jd, xyz);
    GetVenusHelioCoordsv(jd, xyz);
    GetEarthHelioCoordsv(jd, xyz);
    GetMarsHelioCoordsv(jd, xyz);
    GetJupiterHelioCoordsv(jd, xyz);
    GetSaturnHelioCoordsv(jd, xyz);
    GetUranusHelioCoordsv(jd, xyz);
    GetNeptuneHelioCoordsv(jd, xyz);
    benchmark::DoNotOptimize(xyz[0]);
  }
}
BENCHMARK(BM_AllPlanetSeries)->Unit(benchmark::kMicrosecond);
