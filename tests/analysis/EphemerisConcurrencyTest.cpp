// An ephemeris computed for a site of its own while a transit search runs on another thread: each
// gives exactly what it gives alone, and the program's observer stays where it was. Run under
// ThreadSanitizer (-DKV_SANITIZE=thread) this also shows that the two share no unguarded state.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../predictions/PredictionsTestSupport.h"
#include "TestSupport.h"
#include "analysis/Ephemeris.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "core/FileUtils.h"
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

// A long run computed on a thread of its own and held there in the middle of its first satellite;
// the window's stop, set meanwhile, is seen at the run's next step: nothing after it is computed,
// however long the span, whether the run is taking samples or crossing a day the Sun never leaves.
TEST_F(EphemerisBesideSearch, AStopIsSeenAtTheNextStepOfTheSatelliteInHand) {
  constexpr long kHeldAt = 2000;
  const double from = epoch, to = epoch + 3652.5;  // ten years at one-minute steps
  kvtest::TempDir dir;
  // Files with a name while they are written, so that the rows can be read beside the run's file
  // while it is held.
  const WriterAbilities previous = SetWriterAbilities({false, true});
  struct Case {
    const char* name;
    bool files;
    double sunLimit;  // 90: every step a sample; -90: the Sun never sinks to it
  };
  for (const Case& c : {Case{"table, samples", false, 90}, Case{"table, daylight", false, -90},
                        Case{"files, samples", true, 90}, Case{"files, daylight", true, -90}}) {
    SCOPED_TRACE(c.name);
    EphemerisProgress progress;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false, finished = false;
    long steps = 0;
    progress.onStep = [&](double) {
      std::unique_lock<std::mutex> lock(mutex);
      if (++steps != kHeldAt) return;
      held = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    };
    std::vector<EphemerisRow> rows;
    bool tableStopped = false;
    EphemerisFilesResult files;
    EphemerisFilesRun run;
    if (c.files) {
      for (int i = 0; i < 2; ++i) {
        CSGP4_SDP4* sat = sats->db().GetSat(i);
        run.satellites.push_back({sat->Clone(), sat->GetName(), sat->GetNoradNumber(), sat->GetElementSetNumber()});
      }
      run.site = kFarSite;
      run.from = from;
      run.to = to;
      run.sunLimit = c.sunLimit;
      run.minElevation = -90;
      run.leo = run.heo = run.geo = 1;
      run.folder = dir.path();
      run.runFile = dir / (std::string(c.name) + ".txt");
    }
    std::unique_ptr<CSGP4_SDP4> own = sats->db().GetSat(0)->Clone();
    std::thread worker([&] {
      if (c.files)
        files = WriteEphemerisFiles(run, progress);
      else
        rows = ComputeEphemerisTable(*own, kFarSite, from, to, c.sunLimit, -90, 60, progress, tableStopped);
      std::lock_guard<std::mutex> lock(mutex);
      finished = true;
      changed.notify_all();
    });
    std::string meanwhile;
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return held || finished; });
      EXPECT_TRUE(held) << "the run ended after " << steps << " steps without coming to the held one";
      // The rows are on their way to the disk as they are made, beside the file, which is not there
      // yet.
      if (c.files) {
        EXPECT_FALSE(std::filesystem::exists(run.runFile.ToStdString()));
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
          if (IsAtomicWriteTempName(e.path().filename().string())) meanwhile = kvtest::ReadFile(e.path().string());
        if (c.sunLimit > 0) {
          EXPECT_GT(meanwhile.size(), 1000u);
        }
      }
      progress.stop = true;
      released = true;
      changed.notify_all();
    }
    worker.join();
    EXPECT_EQ(steps, kHeldAt) << "steps were computed after the stop";
    EXPECT_EQ(progress.satellite.load(), 0);
    EXPECT_LT(progress.fraction.load(), 0.01);
    if (c.files) {
      EXPECT_TRUE(files.stopped);
      EXPECT_TRUE(files.error.empty()) << files.error;
      const std::string written = kvtest::ReadFile(run.runFile.ToStdString());
      EXPECT_EQ(written.substr(0, meanwhile.size()), meanwhile);
      if (c.sunLimit > 0) {
        // What was computed is kept: the first satellite's samples up to the stop, nothing of the second.
        EXPECT_EQ(files.rows, kHeldAt - 1);
        EXPECT_EQ(written.find(run.satellites[1].name.ToStdString()), std::string::npos);
        EXPECT_NE(written.find(run.satellites[0].name.ToStdString()), std::string::npos);
      } else {
        EXPECT_EQ(files.rows, 0);
        EXPECT_EQ(written, "");
      }
    } else {
      EXPECT_TRUE(tableStopped);
      EXPECT_EQ(static_cast<long>(rows.size()), c.sunLimit > 0 ? kHeldAt - 1 : 0);
    }
  }
  SetWriterAbilities(previous);
}

}  // namespace
