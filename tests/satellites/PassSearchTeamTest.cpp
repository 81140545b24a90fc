// The pass search over many satellites shared out among a team of threads: the list one thread finds,
// whatever the team; a stop asked at any moment, also before the search begins; the step-by-step
// poll of the stop inside one satellite's search.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

#include "../../tools/synthetic_tle/SyntheticCatalogue.h"
#include "SatDatabaseTestSupport.h"
#include "core/AngleConstants.h"
#include "core/ParallelWork.h"
#include "satellites/PassEngine.h"

namespace {

constexpr double kStart = 2460311.0;

using PassRow = std::tuple<int, double, double, int>;

std::vector<PassRow> Rows(const RiseSetList& list) {
  std::vector<PassRow> rows;
  for (int k = 0; k < list.Count(); ++k) {
    const CRiseSet& p = *list.Item(k);
    rows.emplace_back(p.satIndex, p.start, p.end, p.passNumber);
  }
  return rows;
}

class TeamSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(synthetic::WriteCatalogue(dir / "tle/synthetic.txt", 400));
    dir.settings.files.Add("synthetic.txt");
    db = &dir.Make();
  }
  std::vector<PassRow> Search(int threads, double days, bool useFilter, int source, std::atomic<bool>* stop = nullptr) {
    WorkThreadCountScope team(threads);
    RiseSetList list;
    db->FindAllPasses(kStart, kStart + days, list, useFilter, source, false, stop);
    return Rows(list);
  }
  kvtest::SatDatabaseDir dir;
  CSatDatabase* db = nullptr;
};

TEST_F(TeamSearch, ManyThreadsFindTheListThatOneThreadFinds) {
  // Every third satellite filtered out; a catalogue in an order of its own (not the index order).
  for (int i = db->GetSatCount() - 1; i >= 0; i -= 2) db->AddToCatalog(i);
  for (int i = 0; i < db->GetSatCount(); ++i) db->GetSat(i)->SetEnabled(i % 3 != 0);
  struct Case {
    const char* what;
    bool useFilter;
    int source;
  };
  const Case cases[] = {{"every satellite", false, 1}, {"the filter's", true, 1}, {"the catalogue's", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PassRow> alone = Search(1, 2, c.useFilter, c.source);
    ASSERT_GT(alone.size(), 500u);
    for (int threads : {2, 5, 0}) EXPECT_EQ(Search(threads, 2, c.useFilter, c.source), alone) << threads;
  }
  // The catalogue's order, not the index order.
  const std::vector<PassRow> catalogue = Search(0, 1, false, 2);
  ASSERT_FALSE(catalogue.empty());
  EXPECT_GT(std::get<0>(catalogue.front()), std::get<0>(catalogue.back()));
}

TEST_F(TeamSearch, ASpanOfNoLengthHasNoPasses) {
  // Satellites are up at the start (a long list of them over a short span), but none for no time.
  ASSERT_FALSE(Search(0, 1.0 / 1440, false, 1).empty());
  EXPECT_TRUE(Search(0, 0, false, 1).empty());
  EXPECT_TRUE(Search(0, -1, false, 1).empty());
}

TEST_F(TeamSearch, AStopAskedBeforeTheSearchBeginsHoldsAndAStopOfEverySearchIsNotLeftBehind) {
  // The search's own flag, set before it begins: nothing is searched, and nothing clears the flag.
  std::atomic<bool> stop{true};
  EXPECT_TRUE(Search(0, 2, false, 1, &stop).empty());
  EXPECT_TRUE(stop.load());
  EXPECT_FALSE(db->IsBusy());
  // A stop of every search while none runs changes nothing for the next one.
  db->RequestCancel();
  EXPECT_FALSE(db->IsCancelled());
  std::atomic<bool> fresh{false};
  EXPECT_FALSE(Search(0, 1, false, 1, &fresh).empty());
  // A stop of every search reaches each running search's own flag, and a search that begins while
  // that stop is pending.
  std::atomic<bool> first{false}, second{false}, later{false};
  {
    SatSearchScope a(*db, &first), b(*db, &second);
    ASSERT_TRUE(a.Started() && b.Started());
    db->RequestCancel();
    EXPECT_TRUE(first.load());
    EXPECT_TRUE(second.load());
    SatSearchScope c(*db, &later);
    EXPECT_TRUE(later.load());
  }
  EXPECT_FALSE(db->IsCancelled());
}

// The scan of one satellite looks at the stop at every step: once it is set, the step in hand is
// finished (with its refinements) and the scan returns.
class SteppedSource : public PassSource {
 public:
  explicit SteppedSource(std::atomic<bool>& stop) : m_stop(stop) {
    meanMotion = 10.0 * kDegToRad / 200.0;  // a step of 200 s
    elementEccentricity = 0;
  }
  bool Calc(double jd, int, SatCalcResult& r) override {
    const double s = (jd - kStart) * 86400.0;
    if (m_stop.load()) ++callsAfterStop;
    if (++calls == stopAtCall) m_stop = true;
    r = SatCalcResult{};
    // A pass of about 1500 s every 5400 s.
    auto el = [](double t) { return 30.0 * std::sin(kTwoPi * t / 5400.0) - 15.0; };
    r.elevation = el(s);
    r.elevationRate = (el(s + 0.001) - el(s - 0.001)) / 0.002;
    r.range = 1000;
    r.argLatitude = std::fmod(meanMotion * s, kTwoPi);
    r.illumination = 0;
    return true;
  }
  PassOrbitState GetState() override {
    PassOrbitState state;
    state.distance = 7000;
    state.speed = 7.5;
    return state;
  }
  double Magnitude(double, double) override { return 3; }
  int calls = 0, stopAtCall = 0, callsAfterStop = 0;

 private:
  std::atomic<bool>& m_stop;
};

TEST(PassEngineStop, TheStepInHandIsTheLastOne) {
  // Without a stop the week has its passes, and every step computes a little.
  std::atomic<bool> never{false};
  SteppedSource whole(never);
  RiseSetList all;
  ASSERT_TRUE(PassEngine(whole, 0, &never).FindPasses(kStart, kStart + 7, all, false));
  ASSERT_GT(all.Count(), 100);
  // A stop at any of these calculations: what is left is at most the rest of one step, whose
  // refinements (the culmination and the two horizon crossings) are bounded.
  for (int at : {1, 2, 50, 777, whole.calls / 2}) {
    SCOPED_TRACE(at);
    std::atomic<bool> stop{false};
    SteppedSource source(stop);
    source.stopAtCall = at;
    RiseSetList list;
    EXPECT_FALSE(PassEngine(source, 0, &stop).FindPasses(kStart, kStart + 7, list, false));
    EXPECT_LE(source.callsAfterStop, 400);
    EXPECT_LT(list.Count(), all.Count());
  }
}

}  // namespace
