// One satellite object computed from several threads at once (the views and the search workers do
// this). Run under ThreadSanitizer with -DKV_SANITIZE=thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "satellites/Satellite.h"

namespace {

struct Sample {
  double jd;
  SatCalcResult expected;
};

TEST(SatelliteConcurrency, ParallelCalculationsOnSharedObjects) {
  ApplyEarthModel(1, nullptr);
  const char* sets[][2] = {
      {"1 25544U 98067A   24001.50000000  .00016717  00000-0  30306-3 0  9999",
       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579432108"},
      {"1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814",
       "2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380"},
  };
  for (int model : {1, 2, 3}) {
    for (auto& set : sets) {
      std::string error;
      auto shared = MakeSatelliteFromTle("X", set[0], set[1], model, nullptr, true, error);
      ASSERT_TRUE(shared) << error;
      ObserverState obs;
      // Expected values from a private copy, one instant at a time.
      std::vector<Sample> samples;
      for (int i = 0; i < 40; ++i) {
        Sample s;
        s.jd = shared->GetEpoch() + (i % 2 ? -1.0 : 1.0) * i * 0.37;
        auto own = shared->Clone();
        obs.Set(50, 14, 300, s.jd);
        ASSERT_TRUE(own->Calc(s.jd, kCalcLookSubPoint, &obs, &s.expected));
        samples.push_back(s);
      }
      // Models 1 and 3 continue the resonance integration from wherever the last caller left it; the
      // step grid then differs and a 12-hour orbit moves by up to 8 m (measured). Model 2 steps from
      // epoch on a fixed grid and repeats itself exactly.
      const double rangeTol = model == 2 ? 1e-9 : 0.05;
      const double latTol = model == 2 ? 1e-12 : 1e-3;
      std::atomic<int> mismatches{0};
      std::vector<std::thread> threads;
      for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
          for (int round = 0; round < 25; ++round) {
            const Sample& s = samples[(t * 7 + round * 3) % samples.size()];
            ObserverState o;
            o.Set(50, 14, 300, s.jd);
            SatCalcResult r;
            double lat, lon, h;
            if (!shared->Calc(s.jd, kCalcLookSubPoint, &o, &r) || std::fabs(r.range - s.expected.range) > rangeTol ||
                std::fabs(r.latitude - s.expected.latitude) > latTol)
              ++mismatches;
            shared->GetSubPoint(lat, lon, h);
            shared->GetOrbit();
          }
        });
      }
      for (auto& th : threads) th.join();
      EXPECT_EQ(mismatches.load(), 0) << "model " << model;
    }
  }
}

// The catalogue's mark is set on the GUI thread (a view's menu adds a satellite) while a pass search
// reads it on its workers and a search's copy takes it over.
TEST(SatelliteConcurrency, TheCatalogueMarkIsSetWhileSearchesReadAndCopyIt) {
  ApplyEarthModel(1, nullptr);
  std::string error;
  auto shared = MakeSatelliteFromTle("ISS", "1 25544U 98067A   24001.50000000  .00016717  00000-0  30306-3 0  9999",
                                     "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579432108", 2,
                                     nullptr, true, error);
  ASSERT_TRUE(shared) << error;
  std::atomic<bool> done{false};
  std::thread gui([&] {
    for (int i = 0; i < 2000; ++i) shared->SetEnabled(i % 2 == 0);
    done = true;
  });
  while (!done.load()) {
    const bool mark = shared->IsEnabled();
    const bool copied = shared->Clone()->IsEnabled();
    (void)mark;
    (void)copied;
  }
  gui.join();
  for (bool mark : {true, false}) {
    shared->SetEnabled(mark);
    EXPECT_EQ(shared->Clone()->IsEnabled(), mark);
  }
}

}  // namespace
