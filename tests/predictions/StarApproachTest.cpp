// Close approaches to stars and crossings of the line between two stars, for stars placed in a small
// catalogue beside the track of a real pass, checked against sampling the separations directly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "../astro/StarTestSupport.h"
#include "PredictionsTestSupport.h"
#include "gui/HeldSearch.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/PlanetObserver.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"
#include "predictions/StarLists.h"
#include "predictions/TableColumns.h"
#include "satellites/PassEngine.h"
#include "settings/ObserverList.h"

namespace {

constexpr double kSec = 1.0 / 86400.0;

class StarEvents : public ::testing::Test {
 protected:
  // A star `offset` degrees above the satellite's place `seconds` after the culmination.
  struct Placed {
    int hr;
    double seconds, offset, magnitude;
  };
  virtual std::vector<Placed> Stars() const {
    return {
        {1, 0, 0.3, 3.0},   // beside the track at the culmination
        {2, 0, 3.0, 3.0},   // too far for a limit of 1 degree
        {3, 0, -0.2, 7.0},  // close but faint
        // A pair straddling the track 40 s later, half a degree either side of it.
        {4, 40, 0.5, 4.0},
        {5, 40, -0.5, 4.5},
    };
  }
  // Shipped files of star names put beside the catalogue; none: every star goes by its designation.
  virtual std::vector<std::string> NameFiles() const { return {}; }

  void SetUp() override {
    sats.reset(new kvtest::GlobalSatellites({"LOW"}));
    const double epoch = sats->db().GetSatEpoch(0);
    RiseSetList passes;
    ASSERT_TRUE(sats->db().FindPasses(0, epoch, epoch + 1, passes, false, false));
    for (int k = 0; k < passes.Count() && culmination == 0; ++k) {
      PassDetails d;
      CRiseSet& p = *passes.Item(k);
      if (p.start != 0 && p.end != 0 && sats->db().CalcPassDetails(0, p.start, p.end, d) && d.maxElevation > 30 &&
          d.maxElevation < 70)
        culmination = d.maxElevationJd, rise = p.start, set = p.end;
    }
    ASSERT_NE(culmination, 0);
    sky.reset(new startest::SkyDir);
    for (const std::string& f : NameFiles()) sky->CopyShipped(f);
    AstroSettings s = startest::Switches(true, false, false);
    s.latitudeDeg = 50;
    s.longitudeDeg = 14;
    s.heightM = 300;
    std::vector<catlayout::BscStar> stars;
    {
      CAstroEngine placer(s);
      for (const Placed& p : Stars()) {
        SatCalcResult c;
        ASSERT_TRUE(sats->db().CalcSatAt(0, culmination + p.seconds * kSec, kCalcLook, &c));
        double ra, dec;
        placer.AltAzToRaDec(culmination, c.elevation + p.offset, c.azimuth, ra, dec, true);
        stars.push_back(startest::Bsc(p.hr, std::fmod(ra * kRadToDeg + 360, 360), dec * kRadToDeg, p.magnitude));
      }
    }
    sky->Put("StarCatalogs/BSC/bsc.cat", startest::BscBytes(stars));
    engine.reset(new CAstroEngine(s));
    ASSERT_NE(engine->GetBSC(), nullptr);
    ASSERT_TRUE(engine->GetBSC()->IsLoaded());
  }
  void TearDown() override {
    engine.reset();
    SetPlanetObserver(PlanetObserver());
  }
  SearchRequest Request() {
    SearchRequest r;
    r.requestedStart = r.windowStart = rise - 60 * kSec;
    r.requestedEnd = r.windowEnd = set + 60 * kSec;
    r.duration = (r.requestedEnd - r.requestedStart) * 1440.0;
    r.distanceLimit = 1.0;
    r.starMagnitudeLimit = 6;
    r.catalogue = 1;
    return r;
  }
  // The crossings of the placed pairs: stars up to 1.5 degrees apart whose magnitudes differ by 1 at
  // the most.
  SearchEventList& Crossings(SearchEventList& results) {
    SearchRequest r = Request();
    r.distanceLimit = 1.5;
    r.crossMagnitudeDifference = 1;
    CEventSearcher searcher;
    searcher.FindCrossings(r, results);
    return results;
  }
  static int Hr(const STAR* s) { return s ? static_cast<const BSCSTAR*>(s)->hr : 0; }
  // Degrees between the satellite and a star (the engine's place, on a copy) at jd.
  double Separation(int hr, double jd) {
    std::unique_ptr<STAR> star(engine->CopyStar(engine->GetBSC()->FindByHR(hr)));
    auto state = engine->CreateSearchState();
    engine->UpdateStar(*state, jd, star.get());
    SatCalcResult r;
    EXPECT_TRUE(sats->db().CalcSatAt(0, jd, kCalcLook, &r));
    return AngularSeparationDeg(star->altitude * kDegToRad, star->azimuth * kDegToRad, r.elevation * kDegToRad,
                                r.azimuth * kDegToRad);
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  std::unique_ptr<startest::SkyDir> sky;
  std::unique_ptr<CAstroEngine> engine;
  double culmination = 0, rise = 0, set = 0;
};

TEST_F(StarEvents, TheClosestApproachIsFoundAtItsInstantAndSeparation) {
  CEventSearcher searcher;
  SearchEventList results;
  searcher.FindApproaches(Request(), results);
  const CSearchEvent* e = nullptr;
  for (int i = 0; i < results.Count(); ++i)
    if (Hr(results.Item(i)->GetStar()) == 1) e = results.Item(i);
  ASSERT_NE(e, nullptr);
  // Sampling every 0.05 s around the culmination gives the instant and the least separation.
  double bestT = 0, best = 999;
  for (double t = culmination - 20 * kSec; t < culmination + 20 * kSec; t += 0.05 * kSec) {
    const double s = Separation(1, t);
    if (s < best) best = s, bestT = t;
  }
  EXPECT_NEAR(JdDiffSeconds(bestT, e->eventJd), 0, 0.1);
  EXPECT_NEAR(e->distance, best, 1e-4);
  EXPECT_NEAR(e->distance, Separation(1, e->eventJd), 1e-9);
  EXPECT_GT(best, 0.1);
  EXPECT_EQ(e->body, 0);
  EXPECT_TRUE(e->HasSingleStar());
}

TEST_F(StarEvents, ThresholdsAndFiltersOfApproaches) {
  struct Case {
    const char* what;
    double distanceLimit, starLimit, minElevation;
    int catalogue;
    const char* special;  // null: catalogue
    std::set<int> stars;
  };
  const Case cases[] = {
      {"the catalogue within 1 degree", 1.0, 6, 0, 1, nullptr, {1, 4, 5}},
      {"a tighter distance", 0.4, 6, 0, 1, nullptr, {1}},
      {"fainter stars admitted", 1.0, 8, 0, 1, nullptr, {1, 3, 4, 5}},
      {"everything under the minimum elevation", 1.0, 6, 80, 1, nullptr, {}},
      {"a catalogue that is not loaded", 1.0, 6, 0, 2, nullptr, {}},
      {"the special list replaces the catalogue", 1.0, 6, 0, 1, "hr 1, hr 2", {1}},
      {"an empty special list means no stars", 1.0, 6, 0, 1, "", {}},
  };
  for (const Case& c : cases) {
    SearchRequest r = Request();
    r.distanceLimit = c.distanceLimit;
    r.starMagnitudeLimit = c.starLimit;
    r.minElevation = c.minElevation;
    r.catalogue = c.catalogue;
    SpecStarList special;
    if (c.special) {
      special.Parse(c.special, *engine->GetBSC());
      r.specialStarsOn = true;
      r.specialStarList = &special.GetStars();
    }
    CEventSearcher searcher;
    SearchEventList results;
    searcher.FindApproaches(r, results);
    std::set<int> found;
    for (int i = 0; i < results.Count(); ++i) found.insert(Hr(results.Item(i)->GetStar()));
    EXPECT_EQ(found, c.stars) << c.what;
  }
}

TEST_F(StarEvents, TheCrossingOfAPairAndItsLimits) {
  SearchEventList results;
  Crossings(results);
  ASSERT_EQ(results.Count(), 1);
  const CSearchEvent& e = *results.Item(0);
  EXPECT_EQ(Hr(e.GetStar()) + Hr(e.GetSecondStar()), 9);
  // The instant the satellite is on the great circle of the pair, by sampling.
  std::unique_ptr<STAR> a(engine->CopyStar(engine->GetBSC()->FindByHR(4))), b(engine->CopyStar(engine->GetBSC()->FindByHR(5)));
  auto state = engine->CreateSearchState();
  double bestT = 0, best = 999;
  for (double t = culmination + 20 * kSec; t < culmination + 60 * kSec; t += 0.05 * kSec) {
    engine->UpdateStar(*state, t, a.get());
    engine->UpdateStar(*state, t, b.get());
    SatCalcResult s;
    ASSERT_TRUE(sats->db().CalcSatAt(0, t, kCalcLook, &s));
    const double d = DistanceFromGreatCircle(a->altitude, a->azimuth, b->altitude, b->azimuth, s.elevation, s.azimuth);
    if (d < best) best = d, bestT = t;
  }
  EXPECT_NEAR(JdDiffSeconds(bestT, e.eventJd), 0, 0.1);
  EXPECT_NEAR(e.distance, 1.0, 0.05);      // the stars' separation
  EXPECT_GT(e.crossPosition, 0.8);        // near the middle of the pair
  EXPECT_GT(e.crossAngle, 45);
  EXPECT_LE(e.crossAngle, 90);

  struct Case {
    const char* what;
    double pairLimit, magDiff, angle, part;
    int count;
  };
  const Case cases[] = {
      {"the stars farther apart than the limit", 0.8, 1, 0, 0, 0},
      {"magnitudes differing by more than the limit", 1.5, 0.4, 0, 0, 0},
      {"a steeper crossing asked for", 1.5, 1, e.crossAngle + 1, 0, 0},
      {"a part limit the crossing meets", 1.5, 1, 0, e.crossPosition, 1},
      {"a part nearer the middle than the crossing", 1.5, 1, 0, e.crossPosition + 1e-6, 0},
  };
  for (const Case& c : cases) {
    SearchRequest q = Request();
    q.distanceLimit = c.pairLimit;
    q.crossMagnitudeDifference = c.magDiff;
    q.crossAngle = c.angle;
    q.crossPart = c.part;
    CEventSearcher s;
    SearchEventList found;
    s.FindCrossings(q, found);
    EXPECT_EQ(found.Count(), c.count) << c.what;
  }
}

// Pairs of named stars and of stars known only by their designation, each straddling the track at
// its own time.
class NamedPairs : public StarEvents {
 protected:
  std::vector<Placed> Stars() const override {
    return {
        {7001, -40, 0.5, 3.0}, {7924, -40, -0.5, 3.5},  // Vega and Deneb
        {2491, 40, 0.5, 3.0},  {9999, 40, -0.5, 3.2},   // Sirius and a star with no names record
        {3, 80, 0.5, 4.0},     {2, 80, -0.5, 4.5},      // names records without a common name
    };
  }
  std::vector<std::string> NameFiles() const override {
    return {"StarCatalogs/refs.dat", "StarCatalogs/cons.dat", "Languages/english/starnames.dat",
            "Languages/english/connames.dat", "Languages/english/alp.dat"};
  }
};

// Each crossing's row names both stars of its pair: the second star's column gives that star's name
// as the first star's column gives the first's, whether the sky view has drawn the stars or not.
TEST_F(NamedPairs, TheSecondStarColumnNamesTheSecondStarOfEachPair) {
  SearchEventList results;
  Crossings(results);
  wxArrayString keys;
  keys.Add("tc_star");
  keys.Add("tc_star2");
  TableColumnList columns;
  CreateTableColumns(keys, columns);
  ASSERT_EQ(columns.Count(), 2);
  auto cell = [&](int column, const CSearchEvent& e) {
    columns.Item(column)->FillCell(e);
    return std::string(wxString(columns.Item(column)->GetCell()).Trim().utf8_str());
  };
  std::set<std::set<std::string>> rows;
  for (int i = 0; i < results.Count(); ++i) {
    const CSearchEvent& e = *results.Item(i);
    const std::string first = cell(0, e), second = cell(1, e);
    SCOPED_TRACE(first + " / " + second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(e.GetSecondStar()->GetLabel().empty());  // no view has drawn it
    rows.insert({first, second});
  }
  const std::set<std::set<std::string>> expected = {
      {"Vega", "Deneb"}, {"Sirius", "HR: 9999"}, {"HR:    3", "HR:    2"}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(results.Count(), 3);
}

// A star search on its own thread while a view brings the same catalogue stars to other dates and
// collects its own field; the search finds what it finds alone. Also run under ThreadSanitizer.
TEST_F(StarEvents, ASearchBesideAViewUpdatingTheSameStars) {
  auto describe = [](const SearchEventList& l) {
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < l.Count(); ++i) v.emplace_back(l.Item(i)->eventJd, l.Item(i)->distance);
    return v;
  };
  SearchEventList alone;
  CEventSearcher first;
  first.FindApproaches(Request(), alone);
  ASSERT_GT(alone.Count(), 0);
  std::atomic<bool> done{false};
  SearchEventList beside;
  CEventSearcher searcher;
  std::thread worker([&] {
    searcher.FindApproaches(Request(), beside);
    done = true;
  });
  double jd = culmination - 0.3;
  while (!done) {
    for (int hr = 1; hr <= 5; ++hr) engine->UpdateStar(jd, engine->GetBSC()->FindByHR(hr));
    StarList field;
    engine->CollectVisibleStars(jd, 90, 0, 90, 0, 8, field, true, false);
    engine->ResetStarCaches();
    jd += 0.01;
  }
  worker.join();
  EXPECT_EQ(describe(beside), describe(alone));
}

// The stars of every window of a search are placed for the observer the search began with: the copy
// of the site it was given, or, without one, the astronomy engine's as it began; never for the site
// the engine is told of meanwhile (the views turned to another observer, say).
TEST_F(StarEvents, EveryWindowPlacesTheStarsForTheObserverTheSearchBeganWith) {
  auto describe = [](const SearchEventList& l) {
    std::vector<std::tuple<int, double, double>> v;
    for (int i = 0; i < l.Count(); ++i) v.emplace_back(Hr(l.Item(i)->GetStar()), l.Item(i)->eventJd, l.Item(i)->distance);
    return v;
  };
  // Two windows, the pass in the second: the windows are shared out among a team of threads.
  SearchRequest request = Request();
  request.requestedStart = request.windowStart = rise - 40.0 / 1440.0;
  request.duration = (request.requestedEnd - request.requestedStart) * 1440.0;
  SearchEventList alone;
  CEventSearcher first;
  first.FindApproaches(request, alone);
  ASSERT_GT(alone.Count(), 0);

  const AstroSettings here = engine->GetSettings();
  AstroSettings elsewhere = here;
  elsewhere.latitudeDeg = -33.9;
  elsewhere.longitudeDeg = 151.2;
  elsewhere.heightM = 40;
  auto placeEngine = [&](const AstroSettings& s) {
    engine->SetSettings(s);
    engine->UpdateObserverGeocentric();
  };

  {
    SCOPED_TRACE("the site copied at the search's Begin, the engine elsewhere from the start");
    placeEngine(elsewhere);
    const CObserver site(here.latitudeDeg, here.longitudeDeg, here.heightM, 1.0, "Home");
    SearchEventList found;
    std::thread worker([&] {
      SearchSiteScope scope(site);
      CEventSearcher searcher;
      searcher.FindApproaches(request, found);
    });
    worker.join();
    EXPECT_EQ(describe(found), describe(alone));
  }
  {
    SCOPED_TRACE("no site of its own, the engine moved while the search is under way");
    placeEngine(here);
    heldsearch::HeldTeams held;
    SearchEventList found;
    std::thread worker([&] {
      CEventSearcher searcher;
      searcher.FindApproaches(request, found);
    });
    // However slow the machine: the bound only keeps a broken hold from hanging the run.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!held.Reached() && std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool reached = held.Reached();
    if (reached) placeEngine(elsewhere);
    held.Release();
    worker.join();
    ASSERT_TRUE(reached);
    EXPECT_EQ(describe(found), describe(alone));
  }
  placeEngine(here);
}

}  // namespace
