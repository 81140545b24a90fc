// An ephemeris computed for a site of its own while a transit search runs on another thread: each
// gives exactly what it gives alone, and the program's observer stays where it was. Run under
// ThreadSanitizer (-DKV_SANITIZE=thread) this also shows that the two share no unguarded state.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../predictions/PredictionsTestSupport.h"
#include "analysis/Ephemeris.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "predictions/EventSearcher.h"

namespace {

// The program's observer, and a site of the ephemeris far from it.
const double kLat = 10, kLon = 20;
const EphemerisSite kFarSite{-35.0, 150.0, 600.0};

class EphemerisBesideSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    sats.reset(new kvtest::GlobalSatellites({"S1", "S2", "S3", "S4"}));
    sats->dir.settings.latitude = kLat;
    sats->dir.settings.longitude = kLon;
    SetPlanetObserver(MakePlanetObserver(kLat, kLon, 0));
    epoch = sats->db().GetSatEpoch(0);
    // Every pass while the Sun is up gives one event: the closest the satellite comes to it.
    request.targetBody = 2;
    request.degreesUnit = true;
    request.distanceLimit = 180;
    request.satMagnitudeLimit = 99;
    request.requestedStart = request.windowStart = epoch;
    request.requestedEnd = request.windowEnd = epoch + 0.25;
    request.duration = 360;
  }
  void TearDown() override { SetPlanetObserver(PlanetObserver()); }

  struct Event {
    int satellite;
    double jd, distance;
    bool operator==(const Event& o) const { return satellite == o.satellite && jd == o.jd && distance == o.distance; }
  };
  std::vector<Event> Search() {
    CEventSearcher searcher;
    SearchEventList results;
    searcher.FindTransits(request, results);
    std::vector<Event> out;
    for (int i = 0; i < results.Count(); ++i)
      out.push_back({results.Item(i)->satellite, results.Item(i)->eventJd, results.Item(i)->distance});
    return out;
  }
  // The samples of a night-only ephemeris of a copy of the first satellite for the far site.
  std::vector<double> Ephemeris() {
    std::unique_ptr<CSGP4_SDP4> sat = sats->db().GetSat(0)->Clone();
    std::vector<double> out;
    EphemerisCallbacks cb;
    cb.sample = [&](const EphemerisRow& r, bool computed) {
      out.push_back(r.jd);
      out.push_back(computed ? r.elevation : -999);
    };
    cb.stepSeconds = [](const EphemerisRow&, bool) { return 600.0; };
    SampleEphemeris(*sat, kFarSite, epoch, epoch + 1, 0, cb);
    return out;
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  SearchRequest request;
  double epoch = 0;
};

TEST_F(EphemerisBesideSearch, EachGivesWhatItGivesAlone) {
  const std::vector<Event> alone = Search();
  const std::vector<double> ephemerisAlone = Ephemeris();
  ASSERT_FALSE(alone.empty());
  ASSERT_FALSE(ephemerisAlone.empty());

  std::vector<Event> beside;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    beside = Search();
    done = true;
  });
  int runs = 0;
  bool ephemerisSame = true;
  do {
    ephemerisSame = ephemerisSame && Ephemeris() == ephemerisAlone;
    ++runs;
  } while (!done);
  worker.join();
  EXPECT_GT(runs, 0);
  EXPECT_TRUE(ephemerisSame);
  EXPECT_TRUE(beside == alone) << "the search saw the ephemeris's site";
  const PlanetObserver program = GetPlanetObserver();
  EXPECT_EQ(program.latitudeDeg, kLat);
  EXPECT_EQ(program.longitudeDeg, kLon);
}

// On a thread that computes for a site of its own (a search's worker), the Sun's elevation is still
// the ephemeris's site's, and neither that thread's nor the program's observer moves.
TEST_F(EphemerisBesideSearch, TheSunIsTakenForTheEphemerisSiteOnAnyThread) {
  const double jd = epoch + 0.3;
  SunElevation sun(kFarSite);
  const double expected = sun.At(jd);
  std::thread worker([&] {
    const PlanetObserver own = MakePlanetObserver(60, -100, 0);
    SetThreadPlanetObserver(&own);
    EXPECT_EQ(sun.At(jd), expected);
    EXPECT_EQ(GetPlanetObserver().latitudeDeg, 60);
    SetThreadPlanetObserver(nullptr);
    EXPECT_EQ(GetPlanetObserver().latitudeDeg, kLat);
  });
  worker.join();
  // Computed here with the site put in force outright.
  SetPlanetObserver(MakePlanetObserver(kFarSite.latitude, kFarSite.longitude, kFarSite.height));
  CSun direct;
  double h = 0, A = 0;
  direct.GetAzEl(jd, h, A);
  EXPECT_EQ(expected, h);
  EXPECT_NE(expected, SunElevation(EphemerisSite{kLat, kLon, 0}).At(jd));
}

}  // namespace
