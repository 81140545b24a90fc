// The pass engine against passes found independently (tests/data/predictions/passes.txt, made by
// tools/make_pass_fixture.py with Skyfield), on edge orbits, with faults injected into the
// calculations, under cancellation and beside a thread that computes the same satellites.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include "../../tools/synthetic_tle/SyntheticCatalogue.h"
#include "SatDatabaseTestSupport.h"
#include "TleTestSupport.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/ParallelWork.h"
#include "satellites/PassEngine.h"

namespace {

constexpr double kSec = 1.0 / 86400.0;

struct FixturePass {
  double rise = 0, culmination = 0, maxElevation = 0, set = 0;
  bool hasCulmination = false;
};
struct FixtureSat {
  std::string name, line1, line2;
  double start = 0, end = 0;
  std::vector<FixturePass> passes;
};

// A pass table of tools/make_pass_fixture.py's layout under tests/data/.
std::vector<FixtureSat> ReadFixture(const std::string& file = "predictions/passes.txt") {
  std::istringstream in(kvtest::ReadFile(kvtest::DataPath(file)));
  std::vector<FixtureSat> sats;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("sat ", 0) == 0) {
      sats.emplace_back();
      sats.back().name = line.substr(4);
      std::getline(in, sats.back().line1);
      std::getline(in, sats.back().line2);
    } else if (line.rfind("window ", 0) == 0) {
      std::istringstream w(line.substr(7));
      w >> sats.back().start >> sats.back().end;
    } else {
      std::istringstream r(line);
      std::string rise, culm, el, set;
      r >> rise >> culm >> el >> set;
      FixturePass p;
      p.rise = std::stod(rise);
      p.set = std::stod(set);
      p.hasCulmination = culm != "-";
      if (p.hasCulmination) {
        p.culmination = std::stod(culm);
        p.maxElevation = std::stod(el);
      }
      sats.back().passes.push_back(p);
    }
  }
  return sats;
}

// A database holding the given sets, with the observer at 50 N 14 E 300 m and the revised variant.
class PassDb {
 public:
  explicit PassDb(const std::string& elements) {
    dir.AddFile("sats.txt", elements);
    dir.Make();
  }
  CSatDatabase& db() { return *dir.db; }
  kvtest::SatDatabaseDir dir;
};

// Searches the window of a table's satellite in a database of it alone and checks the passes against
// the table: the same ones in order, each rise and set within a second (0 where the table has 0). Then
// hands each pass to check with the part of it inside the window.
void CheckAgainstTable(const FixtureSat& f,
                       const std::function<void(CSatDatabase&, const FixturePass&, double from, double to)>& check) {
  PassDb p(f.name + "\n" + f.line1 + "\n" + f.line2 + "\n");
  ASSERT_EQ(p.db().GetSatCount(), 1);
  RiseSetList list;
  ASSERT_TRUE(p.db().FindPasses(0, f.start, f.end, list, false, false));
  ASSERT_EQ(list.Count(), static_cast<int>(f.passes.size()));
  for (int k = 0; k < list.Count(); ++k) {
    SCOPED_TRACE(k);
    const CRiseSet& got = *list.Item(k);
    const FixturePass& want = f.passes[k];
    EXPECT_EQ(got.satIndex, 0);
    EXPECT_EQ(got.passNumber, k);
    if (want.rise == 0) {
      EXPECT_EQ(got.start, 0);
    } else {
      EXPECT_NEAR(got.start, want.rise, 1 * kSec);
    }
    if (want.set == 0) {
      EXPECT_EQ(got.end, 0);
    } else {
      EXPECT_NEAR(got.end, want.set, 1 * kSec);
    }
    check(p.db(), want, got.start == 0 ? f.start : got.start, got.end == 0 ? f.end : got.end);
  }
}

TEST(PassEngine, AgreesWithAnIndependentFinder) {
  std::vector<FixtureSat> sats = ReadFixture();
  ASSERT_EQ(sats.size(), 4u);
  bool sawGrazing = false, sawUpAtStart = false, sawUpAtEnd = false;
  for (const FixtureSat& f : sats) {
    SCOPED_TRACE(f.name);
    CheckAgainstTable(f, [&](CSatDatabase& db, const FixturePass& want, double from, double to) {
      sawUpAtStart |= want.rise == 0;
      sawUpAtEnd |= want.set == 0;
      if (!want.hasCulmination) return;
      PassDetails d;
      ASSERT_TRUE(db.CalcPassDetails(0, from, to, d));
      EXPECT_NEAR(d.maxElevation, want.maxElevation, 0.01);
      // A geostationary satellite's elevation changes by micro-degrees a day: its highest instant is
      // not defined to seconds.
      if (f.name.rfind("GEO", 0) != 0) {
        EXPECT_NEAR(d.maxElevationJd, want.culmination, 2 * kSec);
      }
      if (want.maxElevation < 1.0) sawGrazing = true;
    });
  }
  EXPECT_TRUE(sawGrazing);
  EXPECT_TRUE(sawUpAtStart);
  EXPECT_TRUE(sawUpAtEnd);
}

// The instant of the highest elevation between a and b that the program's own calculation gives,
// found by sampling it: every 10 s, then every 0.1 s around the best sample.
double SampledCulmination(CSatDatabase& db, int sat, double a, double b) {
  SatCalcResult r;
  auto elevation = [&](double jd) {
    EXPECT_TRUE(db.CalcSatAt(sat, jd, kCalcLook, &r));
    return r.elevation;
  };
  double best = a, bestEl = elevation(a);
  for (double t = a;; t += 10 * kSec) {
    const double jd = std::min(t, b);
    const double el = elevation(jd);
    if (el > bestEl) bestEl = el, best = jd;
    if (jd >= b) break;
  }
  const double from = std::max(a, best - 10 * kSec), to = std::min(b, best + 10 * kSec);
  for (double jd = from; jd <= to; jd += 0.1 * kSec) {
    const double el = elevation(jd);
    if (el > bestEl) bestEl = el, best = jd;
  }
  return best;
}

// Culminations of a Molniya, a geostationary-transfer orbit and the ISS, each within a second of the
// highest point of the program's own elevation and of the one found independently
// (tests/data/predictions/culminations.txt, made by tools/make_culmination_fixture.py). Around the
// highest point of the slow ones the elevation changes by micro-degrees in seconds: a culmination taken
// where the elevation rate changes sign, with that rate a few micro-degrees per second off, was 7 to 15
// seconds early.
TEST(PassEngine, CulminationsOfEveryOrbitClassWithinASecond) {
  const std::vector<FixtureSat> sats = ReadFixture("predictions/culminations.txt");
  ASSERT_EQ(sats.size(), 3u);
  int checked = 0;
  for (const FixtureSat& f : sats) {
    SCOPED_TRACE(f.name);
    CheckAgainstTable(f, [&](CSatDatabase& db, const FixturePass& want, double from, double to) {
      if (!want.hasCulmination) return;
      PassDetails d;
      ASSERT_TRUE(db.CalcPassDetails(0, from, to, d));
      EXPECT_NEAR(d.maxElevationJd, SampledCulmination(db, 0, from, to), 1 * kSec);
      EXPECT_NEAR(d.maxElevationJd, want.culmination, 1 * kSec);
      EXPECT_NEAR(d.maxElevation, want.maxElevation, 1e-3);
      ++checked;
    });
  }
  EXPECT_GE(checked, 25);
}

// Grazing passes: every pass that the program's own calculation puts above the horizon is found,
// wherever the search starts. The table (tests/data/predictions/grazing.txt, made by
// tools/make_grazing_fixture.py) holds the passes of the shipped low-orbit sets that culminate below
// 0.2 degrees within ten days, found independently; among them PRISM's of 2018 January 23 at 6:01:59
// UT. The orbit-reach test at the two ends of a step alone dropped such a pass from some starts.
TEST(PassEngine, GrazingPassesAreFoundFromAnyStart) {
  const std::vector<FixtureSat> sats = ReadFixture("predictions/grazing.txt");
  std::string elements;
  for (const FixtureSat& f : sats) elements += f.name + "\n" + f.line1 + "\n" + f.line2 + "\n";
  PassDb p(elements);
  ASSERT_EQ(p.db().GetSatCount(), static_cast<int>(sats.size()));
  bool sawPrism = false;
  int checked = 0;
  for (const FixtureSat& f : sats) {
    SCOPED_TRACE(f.name);
    int first = 0, last = 0;
    ASSERT_TRUE(p.db().FindSatRange(std::stoi(f.line1.substr(2, 5)), first, last));
    for (const FixturePass& want : f.passes) {
      SCOPED_TRACE(std::to_string(want.rise));
      ASSERT_GT(want.maxElevation, 0.0);
      sawPrism |= f.line1.compare(2, 5, "33493") == 0 && std::fabs(want.rise - 2458141.75137) < 10 * kSec;
      // Three starts at unrelated times before the pass: the steps fall differently around it.
      for (double before : {7291.0, 3125.5, 1037.25}) {
        RiseSetList list;
        ASSERT_TRUE(p.db().FindPasses(first, want.rise - before * kSec, want.set + 300 * kSec, list, false, false));
        bool found = false;
        for (int k = 0; k < list.Count(); ++k)
          found |= std::fabs(list.Item(k)->start - want.rise) < 1 * kSec &&
                   std::fabs(list.Item(k)->end - want.set) < 1 * kSec;
        EXPECT_TRUE(found) << "searched from " << before << " s before the rise";
        ++checked;
      }
    }
  }
  EXPECT_TRUE(sawPrism);
  EXPECT_GE(checked, 3 * 21);
}

TEST(PassEngine, SteppingBackFindsTheRiseOfAPassInProgress) {
  FixtureSat f = ReadFixture()[0];  // the low orbit: its window starts 120 s after a rise
  PassDb p(f.name + "\n" + f.line1 + "\n" + f.line2 + "\n");
  RiseSetList list;
  ASSERT_TRUE(p.db().FindPasses(0, f.start, f.end, list, false, true));
  ASSERT_EQ(list.Count(), static_cast<int>(f.passes.size()));
  EXPECT_NEAR(list.Item(0)->start, f.start - 120 * kSec, 1 * kSec);
  EXPECT_NEAR(list.Item(0)->end, f.passes[0].set, 1 * kSec);
  // A satellite that never sets: one period back it is still up, so the record keeps start 0.
  FixtureSat geo = ReadFixture()[2];
  PassDb g(geo.name + "\n" + geo.line1 + "\n" + geo.line2 + "\n");
  RiseSetList up;
  ASSERT_TRUE(g.db().FindPasses(0, geo.start, geo.end, up, false, true));
  ASSERT_EQ(up.Count(), 1);
  EXPECT_EQ(up.Item(0)->start, 0);
  EXPECT_EQ(up.Item(0)->end, 0);
  double rise = -1, set = -1;
  EXPECT_TRUE(g.db().FindRiseSetAround(0, geo.start, rise, set));
  EXPECT_EQ(rise, 0);
  EXPECT_EQ(set, 0);
}

// A made-up satellite: a circular orbit whose step of 10 degrees takes exactly 200 s, with an elevation
// that is a function of the seconds since t0, and instants where the calculation fails.
class ScriptedSource : public PassSource {
 public:
  ScriptedSource(double t0, std::function<double(double)> elevation) : m_t0(t0), m_el(std::move(elevation)) {
    meanMotion = 10.0 * kDegToRad / 200.0;
    elementEccentricity = 0;
  }
  bool Calc(double jd, int selector, SatCalcResult& r) override {
    double s = (jd - m_t0) * 86400.0;
    ++calls;
    if (fails && fails(s)) return false;
    r = SatCalcResult{};
    r.elevation = m_el(s);
    r.elevationRate = (m_el(s + 0.001) - m_el(s - 0.001)) / 0.002;
    r.range = 1000;
    r.argLatitude = std::fmod(meanMotion * s, kTwoPi);
    r.argPerigee = 0;
    r.illumination = 0;
    r.sunAngle = kPi / 2;
    return true;
  }
  PassOrbitState GetState() override {
    PassOrbitState st;
    st.distance = 7000;
    st.speed = 7.5;
    st.apogeeHeight = 620;
    return st;
  }
  double Magnitude(double, double) override { return 999; }

  std::function<bool(double)> fails;
  int calls = 0;

 private:
  double m_t0;
  std::function<double(double)> m_el;
};

// Rises at 1050 s, culminates at 20 degrees at 1550 s, sets at 2050 s; samples fall on multiples of 200 s.
double Tent(double s) { return 20.0 - 0.04 * std::fabs(s - 1550.0); }

TEST(PassEngine, AStretchEndsAtItsEndThoughTheSatelliteRisesOnlyMonthsLater) {
  // Below the horizon for 300 days, then one pass: a stretch of a day computes a day's steps, not the
  // 300 days up to the next rise (a search's first stretch waited for such a satellite over the whole
  // span), and the stretches together find what one search of the span finds.
  const double t0 = 2460000.5, later = 300 * 86400.0;
  ScriptedSource src(t0, [later](double s) { return Tent(s - later); });
  PassEngine engine(src, 3);
  engine.BeginPasses(t0, t0 + 400, false);
  RiseSetList list;
  EXPECT_TRUE(engine.ContinuePasses(t0 + 1, list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_LE(src.calls, 86400 / 200 + 10);
  while (engine.ContinuePasses(t0 + 400, list)) {
  }
  EXPECT_TRUE(engine.PassesResult());
  RiseSetList whole;
  ASSERT_TRUE(PassEngine(src, 3).FindPasses(t0, t0 + 400, whole, false));
  ASSERT_EQ(whole.Count(), 1);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(0)->start, whole.Item(0)->start);
  EXPECT_EQ(list.Item(0)->end, whole.Item(0)->end);
  EXPECT_NEAR(list.Item(0)->start, t0 + (later + 1050) * kSec, 0.05 * kSec);
}

TEST(PassEngine, AFailedRiseRefinementKeepsTheLastInstantBelowTheHorizon) {
  const double t0 = 2460000.5;
  ScriptedSource src(t0, Tent);
  RiseSetList list;
  ASSERT_TRUE(PassEngine(src, 3).FindPasses(t0, t0 + 3000 * kSec, list, false));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_NEAR(list.Item(0)->start, t0 + 1050 * kSec, 0.05 * kSec);
  EXPECT_NEAR(list.Item(0)->end, t0 + 2050 * kSec, 0.05 * kSec);

  // Calculations fail between the samples around the rise: the pass keeps the sample before the rise,
  // never 0 (which would read "already up at the start").
  src.fails = [](double s) { return s > 1010 && s < 1190; };
  RiseSetList failed;
  ASSERT_TRUE(PassEngine(src, 3).FindPasses(t0, t0 + 3000 * kSec, failed, false));
  ASSERT_EQ(failed.Count(), 1);
  EXPECT_NEAR(failed.Item(0)->start, t0 + 1000 * kSec, 0.01 * kSec);
  EXPECT_NEAR(failed.Item(0)->end, t0 + 2050 * kSec, 0.05 * kSec);
}

TEST(PassEngine, EdgeOrbitsEndWithoutHangingOrLosingPasses) {
  const double t0 = 2460000.5;
  struct Case {
    const char* what;
    std::function<double(double)> elevation;
    std::function<bool(double)> fails;
    bool result;
    int passes;
  };
  auto periodic = [](double s) { return 10.0 * std::sin(2 * kPi * s / 6000.0) - 5.0; };
  const Case cases[] = {
      {"propagation fails from the middle of the window on", periodic, [](double s) { return s > 20000; }, false,
       3},
      {"propagation fails at the start", periodic, [](double) { return true; }, false, 0},
      {"always up", [](double) { return 30.0; }, nullptr, true, 1},
      {"never up", [](double) { return -30.0; }, nullptr, true, 0},
      {"elevation not a number", [](double s) { return s > 5000 ? std::nan("") : -1.0; }, nullptr, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSource src(t0, c.elevation);
    src.fails = c.fails;
    RiseSetList list;
    EXPECT_EQ(PassEngine(src, 0).FindPasses(t0, t0 + 40000 * kSec, list, false), c.result);
    EXPECT_EQ(list.Count(), c.passes);
    EXPECT_LT(src.calls, 20000);
    for (int k = 0; k < list.Count(); ++k) {
      const CRiseSet& r = *list.Item(k);
      EXPECT_EQ(r.passNumber, k);
      if (r.start != 0 && r.end != 0) {
        EXPECT_LT(r.start, r.end);
      }
    }
  }
}

TEST(PassEngine, RealEdgeOrbits) {
  using kvtest::MakeTle;
  kvtest::TleFields decaying;  // perigee about 130 km with a heavy drag term: decays within days
  decaying.norad = 90010;
  decaying.revPerDay = 16.3;
  decaying.ecc7 = 100;
  decaying.bstar = " 50000-1";
  kvtest::TleFields reentered = decaying;  // already below the surface at the epoch
  reentered.norad = 90011;
  reentered.revPerDay = 17.5;
  std::string a1, a2, b1, b2;
  MakeTle(decaying, a1, a2);
  MakeTle(reentered, b1, b2);
  PassDb p("DECAYING\n" + a1 + "\n" + a2 + "\nREENTERED\n" + b1 + "\n" + b2 + "\n");
  ASSERT_EQ(p.db().GetSatCount(), 2);
  const double epoch = p.db().GetSatEpoch(0);
  RiseSetList list;
  // Some passes before the set stops propagating, then false; nothing else.
  EXPECT_FALSE(p.db().FindPasses(0, epoch, epoch + 30, list, false, false));
  EXPECT_FALSE(p.db().FindPasses(1, epoch, epoch + 3, list, false, false));
  for (int k = 0; k < list.Count(); ++k) EXPECT_EQ(list.Item(k)->satIndex, 0);
  PassDetails d;
  EXPECT_FALSE(p.db().CalcPassDetails(1, epoch, epoch + 0.01, d));
  EXPECT_FALSE(p.db().FindPasses(5, epoch, epoch + 1, list, false, false));  // no such satellite
}

// The refinements at their boundaries.
TEST(PassEngine, Refinements) {
  const double t0 = 2460000.5;
  ScriptedSource src(t0, Tent);
  PassEngine e(src, 0);
  double jd = 0, el = 0;
  ASSERT_TRUE(e.FindMaxElevation(t0 + 1000 * kSec, t0 + 2000 * kSec, jd, el));
  EXPECT_NEAR(jd, t0 + 1550 * kSec, 0.01 * kSec);
  EXPECT_NEAR(el, 20.0, 1e-3);
  // Highest at an end.
  ASSERT_TRUE(e.FindMaxElevation(t0 + 1600 * kSec, t0 + 2000 * kSec, jd, el));
  EXPECT_NEAR(jd, t0 + 1600 * kSec, 1e-9);
  ASSERT_TRUE(e.ScanMaxElevation(t0 + 1000 * kSec, t0 + 2000 * kSec, jd, el));
  EXPECT_NEAR(el, 20.0 - 0.04 * 50, 1e-3);  // the best of the 100 s samples
  // An elevation of exactly 0 at an end is no crossing.
  EXPECT_FALSE(e.FindHorizonCrossing(t0 + 1050 * kSec, t0 + 1300 * kSec, jd));
  ASSERT_TRUE(e.FindHorizonCrossing(t0 + 2000 * kSec, t0 + 2200 * kSec, jd));
  EXPECT_NEAR(jd, t0 + 2050 * kSec, 0.02 * kSec);
  // No sign change.
  EXPECT_FALSE(e.FindHorizonCrossing(t0 + 1200 * kSec, t0 + 1300 * kSec, jd));
}

// A search over a catalogue, cancelled from another thread.
TEST(PassEngine, CancellingKeepsThePassesFoundSoFar) {
  kvtest::SatDatabaseDir dir;
  ASSERT_TRUE(synthetic::WriteCatalogue(dir / "tle/synthetic.txt", 3000));
  dir.settings.files.Add("synthetic.txt");
  CSatDatabase& db = dir.Make();
  const double jd = 2460311.0;
  RiseSetList list;
  std::atomic<bool> done{false};
  std::chrono::steady_clock::time_point cancelledAt;
  std::thread search([&] {
    db.FindAllPasses(jd, jd + 7, list, false, 1, false);
    done = true;
  });
  while (!db.IsBusy() && !done) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  cancelledAt = std::chrono::steady_clock::now();
  db.RequestCancel();
  search.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelledAt).count();
  // Not a speed measure: a search that ignored the flag would run on for minutes.
  EXPECT_LT(seconds, 30.0);
  EXPECT_FALSE(db.IsBusy());
  EXPECT_FALSE(db.IsCancelled()) << "the stop is not left behind for the next search";
  ASSERT_GT(list.Count(), 0);
  // The satellites come in index order, each with the first passes that a search of it alone finds:
  // all of them, but for the satellites in hand when the stop came, at most one per thread.
  int k = 0, cut = 0, lastSat = -1;
  while (k < list.Count()) {
    const int sat = list.Item(k)->satIndex;
    EXPECT_GT(sat, lastSat);
    lastSat = sat;
    RiseSetList alone;
    db.FindPasses(sat, jd, jd + 7, alone, false, false);
    int m = 0;
    for (; k < list.Count() && list.Item(k)->satIndex == sat; ++k, ++m) {
      ASSERT_LT(m, alone.Count()) << sat;
      EXPECT_EQ(list.Item(k)->start, alone.Item(m)->start);
      EXPECT_EQ(list.Item(k)->end, alone.Item(m)->end);
    }
    cut += m < alone.Count();
  }
  EXPECT_LE(cut, WorkThreadCount());
  EXPECT_LT(lastSat, db.GetSatCount() - 1) << "the search was not cancelled";
}

// A long search takes the passes of many satellites a stretch of time at a time: joined, the stretches
// are FindAllPasses' list sorted stably by rise (satellites up from the start rise at 0, in the source's
// order), each pass once, whatever the stretches are, and a stretch holds only what rose in it.
TEST(PassEngine, AStreamOfStretchesHandsOutTheWholeSpansPassesSortedByRise) {
  kvtest::SatDatabaseDir dir;
  ASSERT_TRUE(synthetic::WriteCatalogue(dir / "tle/synthetic.txt", 60));
  dir.settings.files.Add("synthetic.txt");
  CSatDatabase& db = dir.Make();
  using Pass = std::tuple<int, double, double, int>;  // satellite, rise, set, number
  auto record = [](const CRiseSet& p) { return Pass(p.satIndex, p.start, p.end, p.passNumber); };
  const double from = 2460311.0, to = from + 3;
  RiseSetList all;
  db.FindAllPasses(from, to, all, false, 1, false);
  std::vector<Pass> sorted;
  for (int i = 0; i < all.Count(); ++i) sorted.push_back(record(*all.Item(i)));
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Pass& a, const Pass& b) { return std::get<1>(a) < std::get<1>(b); });
  ASSERT_GT(sorted.size(), 300u);
  int upAtStart = 0;
  for (const Pass& p : sorted) upAtStart += std::get<1>(p) == 0;
  ASSERT_GE(upAtStart, 2) << "no tie of satellites up from the start";

  struct Case {
    const char* what;
    std::vector<double> untils;
  };
  std::vector<double> hourly, atRises;
  for (int h = 1; h <= 72; ++h) hourly.push_back(from + h / 24.0);
  // A stretch that ends at a rise holds that pass.
  for (size_t i = upAtStart; i < sorted.size(); i += 7) atRises.push_back(std::get<1>(sorted[i]));
  atRises.push_back(to);
  const Case cases[] = {{"one stretch", {to}},
                        {"hour by hour", hourly},
                        {"to rises", atRises},
                        {"past the end", {from + 0.5, to + 1, to + 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassStream stream(db, from, to, false, 1, false, nullptr);
    std::vector<Pass> joined;
    double previous = -HUGE_VAL;
    for (double until : c.untils) {
      RiseSetList stretch;
      stream.Next(until, stretch);
      for (int i = 0; i < stretch.Count(); ++i) {
        const CRiseSet& p = *stretch.Item(i);
        EXPECT_LE(p.start, until);
        EXPECT_GT(p.start, previous);
        joined.push_back(record(p));
      }
      previous = until;
    }
    EXPECT_TRUE(joined == sorted) << joined.size() << " passes handed out of " << sorted.size();
  }
}

// A search and a view computing the same satellite objects at once give the search's results of a
// search alone (run once under ThreadSanitizer).
TEST(PassEngine, SearchBesideAViewComputingTheSameSatellites) {
  kvtest::SatDatabaseDir dir;
  ASSERT_TRUE(synthetic::WriteCatalogue(dir / "tle/synthetic.txt", 60));
  dir.settings.files.Add("synthetic.txt");
  CSatDatabase& db = dir.Make();
  const double jd = 2460311.0;
  RiseSetList alone;
  db.FindAllPasses(jd, jd + 1, alone, false, 1, false);
  ASSERT_GT(alone.Count(), 10);

  std::atomic<bool> stop{false};
  std::thread view([&] {
    SatCalcResult r;
    double t = jd - 3;
    while (!stop) {
      for (int i = 0; i < db.GetSatCount(); ++i) db.CalcSatAt(i, t, kCalcLookSubPointSun, &r);
      t += 0.37;
    }
  });
  RiseSetList together;
  db.FindAllPasses(jd, jd + 1, together, false, 1, false);
  PassDetails d1, d2;
  bool ok1 = db.CalcPassDetails(alone.Item(3)->satIndex, jd, jd + 0.1, d1);
  stop = true;
  view.join();
  bool ok2 = db.CalcPassDetails(alone.Item(3)->satIndex, jd, jd + 0.1, d2);
  ASSERT_EQ(together.Count(), alone.Count());
  for (int k = 0; k < alone.Count(); ++k) {
    EXPECT_EQ(together.Item(k)->satIndex, alone.Item(k)->satIndex);
    EXPECT_EQ(together.Item(k)->start, alone.Item(k)->start);
    EXPECT_EQ(together.Item(k)->end, alone.Item(k)->end);
  }
  EXPECT_EQ(ok1, ok2);
  EXPECT_EQ(d1.maxElevation, d2.maxElevation);
  EXPECT_EQ(d1.minMagnitude, d2.minMagnitude);
}

}  // namespace
