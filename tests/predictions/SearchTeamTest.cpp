// The event searches with their windows and passes shared out among a team of threads: the events a
// single thread finds, in its order (approaches that go on from one window into the next joined as
// one thread joins them); a stop asked before the search begins.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../astro/StarTestSupport.h"
#include "PredictionsTestSupport.h"
#include "astro/AstroEngine.h"
#include "astro/PlanetObserver.h"
#include "core/AngleConstants.h"
#include "core/ParallelWork.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"
#include "satellites/FlareMirrors.h"

namespace {

// Everything a search writes into an event that a result line shows or sorts by.
using EventRow = std::tuple<int, std::string, int, double, double, double, double, int, int, int>;

std::vector<EventRow> Rows(const SearchEventList& events) {
  std::vector<EventRow> rows;
  for (int i = 0; i < events.Count(); ++i) {
    const CSearchEvent& e = *events.Item(i);
    rows.emplace_back(e.satellite, std::string(e.GetName().utf8_str()), e.body, e.eventJd, e.distance, e.elevation,
                      e.flareAngle, e.windowNumber, e.entryCode, e.passNumber);
  }
  return rows;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("SAT" + std::to_string(i));
  return names;
}

class TeamEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    sats.reset(new kvtest::GlobalSatellites(Names(9)));
    epoch = sats->db().GetSatEpoch(0);
    SetPlanetObserver(MakePlanetObserver(50, 14, 300));
  }
  void TearDown() override {
    engine.reset();
    SetPlanetObserver(PlanetObserver());
  }
  SearchRequest Span(double hours) {
    SearchRequest r;
    r.requestedStart = r.windowStart = epoch + 0.1;
    r.requestedEnd = r.windowEnd = r.requestedStart + hours / 24.0;
    r.duration = hours * 60.0;
    r.satMagnitudeLimit = 99;
    r.starMagnitudeLimit = 6;
    r.catalogue = 1;
    return r;
  }
  // The events of the search (0 approaches, 1 crossings, 2 transits, 3 flares) on that many threads.
  std::vector<EventRow> Run(int threads, int kind, const SearchRequest& r) {
    WorkThreadCountScope team(threads);
    CEventSearcher searcher;
    SearchEventList events;
    if (kind == 3)
      searcher.FindFlares(r, events);
    else
      searcher.ScanStarEvents(r, kind, events);
    EXPECT_FALSE(searcher.IsBusy());
    return Rows(events);
  }
  // Bright stars scattered over the whole sky, in the bright-star catalogue of the search.
  void ScatterStars() {
    sky.reset(new startest::SkyDir);
    std::vector<catlayout::BscStar> stars;
    for (int i = 0; i < 400; ++i) {
      const double dec = std::asin(std::fmod(i * 0.618034, 1.0) * 2 - 1) * kRadToDeg;
      stars.push_back(startest::Bsc(i + 1, std::fmod(i * 137.508, 360.0), dec, 2.0 + (i % 4)));
    }
    sky->Put("StarCatalogs/BSC/bsc.cat", startest::BscBytes(stars));
    AstroSettings s = startest::Switches(true, false, false);
    s.latitudeDeg = 50;
    s.longitudeDeg = 14;
    s.heightM = 300;
    engine.reset(new CAstroEngine(s));
    ASSERT_TRUE(engine->GetBSC() && engine->GetBSC()->IsLoaded());
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  std::unique_ptr<startest::SkyDir> sky;
  std::unique_ptr<CAstroEngine> engine;
  double epoch = 0;
};

TEST_F(TeamEvents, TransitsOverEveryWindowAreTheEventsOfOneThreadInItsOrder) {
  // Every body within 40 degrees of a pass: approaches that go on over a window's end, and are joined.
  SearchRequest r = Span(36);
  r.targetBody = 1;
  r.distanceLimit = 40;
  r.useBodySize = false;
  const std::vector<EventRow> alone = Run(1, 2, r);
  ASSERT_GT(alone.size(), 30u);
  int joined = 0;
  for (const EventRow& e : alone) joined += std::get<8>(e) == 1 || std::get<8>(e) == 3;
  EXPECT_GT(joined, 0) << "no approach went on from one window into the next";
  for (int threads : {2, 7, 0}) EXPECT_EQ(Run(threads, 2, r), alone) << threads;
}

TEST_F(TeamEvents, ApproachesAndCrossingsOfStarsAreTheEventsOfOneThread) {
  ScatterStars();
  SearchRequest r = Span(6);
  r.distanceLimit = 3;
  const std::vector<EventRow> approaches = Run(1, 0, r);
  ASSERT_GT(approaches.size(), 10u);
  for (int threads : {3, 0}) EXPECT_EQ(Run(threads, 0, r), approaches) << threads;
  r.distanceLimit = 8;
  r.crossMagnitudeDifference = 2;
  const std::vector<EventRow> crossings = Run(1, 1, r);
  ASSERT_FALSE(crossings.empty());
  for (int threads : {3, 0}) EXPECT_EQ(Run(threads, 1, r), crossings) << threads;
}

TEST_F(TeamEvents, FlaresOfEveryPassAreTheEventsOfOneThread) {
  for (int i = 0; i < sats->db().GetSatCount(); ++i) {
    std::vector<CMirror> mirrors = sats->db().GetSatMirrors(i);
    for (double az : {0.0, 120.0, 240.0})
      mirrors.push_back(CMirror("M" + std::to_string(static_cast<int>(az)), 40 * kDegToRad, az * kDegToRad,
                                25 * kDegToRad, false));
    sats->db().SetSatMirrors(i, mirrors);
  }
  SearchRequest r = Span(48);
  r.sunElevationLimit = 90;
  const std::vector<EventRow> alone = Run(1, 3, r);
  ASSERT_GT(alone.size(), 10u);
  for (int threads : {2, 0}) EXPECT_EQ(Run(threads, 3, r), alone) << threads;
}

// The searcher shares the stop flag of whoever may ask for the stop: set before the search begins
// (the Begin and Stop clicks back to back), it holds; nothing in the searches clears it.
TEST_F(TeamEvents, AStopAskedBeforeTheSearchBeginsEndsItWithNothingFound) {
  SearchRequest r = Span(24);
  r.targetBody = 1;
  r.distanceLimit = 40;
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    auto stop = std::make_shared<std::atomic<bool>>(true);
    CEventSearcher searcher(nullptr, stop);
    SearchEventList events;
    if (kind == 3)
      searcher.FindFlares(r, events);
    else
      searcher.FindTransits(r, events);
    EXPECT_EQ(events.Count(), 0);
    EXPECT_TRUE(searcher.IsCancelled());
    EXPECT_FALSE(searcher.IsBusy());
  }
  // The same over every listed site.
  auto stop = std::make_shared<std::atomic<bool>>(true);
  CEventSearcher searcher(nullptr, stop);
  SearchEventList events;
  DateTimeFields start{};
  start.year = 2006;
  start.month = 6;
  start.day = 25;
  FindTransitsForSites(searcher, r, start, 24 * 60, {CObserver(45, 0, 0, 0, "West")}, events);
  EXPECT_EQ(events.Count(), 0);
  EXPECT_TRUE(stop->load());
}

}  // namespace
