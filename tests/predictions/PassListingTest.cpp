#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "core/JulianDate.h"
#include "core/ParallelWork.h"
#include "predictions/PassListing.h"

namespace {

constexpr double kMinute = 1.0 / 1440.0;
const double kStart = CalendarToJd(2031, 5, 1, 20, 0, 0, 0);  // UT; no settings: UT is local too

// Passes with made-up details: the Sun follows a function of time, each satellite has its details.
class FakeSource : public PassListingSource {
 public:
  double SunElevation(double jd) override {
    sunSamples.push_back(jd);
    return sun(jd);
  }
  bool CalcPassDetails(int sat, double, double, PassSummary& d) override {
    auto it = details.find(sat);
    if (it == details.end()) return false;
    d = it->second;
    return true;
  }
  double Epoch(int sat) override { return epochs.count(sat) ? epochs[sat] : kStart; }
  std::function<double(double)> sun = [](double) { return -20.0; };
  std::map<int, PassSummary> details;
  std::map<int, double> epochs;
  std::vector<double> sunSamples;
};

PassSummary Lit(double mag, double maxEl, double maxSunlitEl) {
  PassSummary d;
  d.maxElevation = maxEl;
  d.maxElevationJd = kStart + 5 * kMinute;
  d.maxSunlitElevation = maxSunlitEl;
  d.maxSunlitElevationJd = kStart + 4 * kMinute;
  d.minMagnitude = mag;
  d.visible = maxSunlitEl > -90;
  return d;
}

PassListingRequest Request() {
  PassListingRequest r;
  r.start = kStart;
  r.end = kStart + 600 * kMinute;
  r.satElevation = 10;
  r.sunElevation = -6;
  r.satMagnitude = 4;
  return r;
}

std::vector<int> Listed(const std::vector<VisiblePass>& v) {
  std::vector<int> sats;
  for (const VisiblePass& p : v) sats.push_back(p.sat);
  return sats;
}

TEST(PassListing, EachFilterRefusesItsPasses) {
  FakeSource src;
  src.details[1] = Lit(2.0, 50, 40);       // listed
  src.details[2] = Lit(5.0, 50, 40);       // too faint
  src.details[3] = Lit(999, 50, 40);       // unknown magnitude: never refused by the limit
  src.details[4] = Lit(2.0, 8, 8);         // too low
  src.details[5] = Lit(2.0, 50, -90);      // never sunlit: listed only without the sunlit switch
  src.details[6] = Lit(2.0, 50, 9);        // highest sunlit point below the limit
  std::vector<PassCandidate> passes;
  for (int s = 1; s <= 7; ++s)  // 7 has no details: the engine failed, skipped
    passes.push_back({s, kStart + (10 + s) * kMinute, kStart + (20 + s) * kMinute, s});
  PassListingRequest r = Request();
  EXPECT_EQ(Listed(ListVisiblePasses(passes, r, src)), (std::vector<int>{1, 3, 5, 6}));
  r.sunlitOnly = true;
  std::vector<VisiblePass> lit = ListVisiblePasses(passes, r, src);
  EXPECT_EQ(Listed(lit), (std::vector<int>{1, 3}));
  EXPECT_FLOAT_EQ(lit[0].culmination, 40.0f);  // the sunlit culmination
  EXPECT_DOUBLE_EQ(lit[0].culminationJd, kStart + 4 * kMinute);
  EXPECT_TRUE(lit[0].lit);
  EXPECT_NEAR(lit[0].minutes, 10, 1e-6);
  EXPECT_FALSE(lit[0].partial);
}

TEST(PassListing, PassesCutByTheSpanAreListedFromItsEdgesAndMarkedPartial) {
  FakeSource src;
  src.details[1] = Lit(2.0, 50, 40);
  src.details[2] = Lit(2.0, 50, 40);
  src.details[3] = Lit(2.0, 50, 40);
  PassListingRequest r = Request();
  std::vector<PassCandidate> passes = {{1, kStart - 3 * kMinute, kStart + 4 * kMinute, 1},
                                       {2, 0, kStart + 4 * kMinute, 1},
                                       {3, r.end - 2 * kMinute, 0, 1}};
  std::vector<VisiblePass> v = ListVisiblePasses(passes, r, src);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_DOUBLE_EQ(v[0].from, kStart);
  EXPECT_DOUBLE_EQ(v[1].from, kStart);
  EXPECT_DOUBLE_EQ(v[2].to, r.end);
  for (const VisiblePass& p : v) EXPECT_TRUE(p.partial);
  EXPECT_DOUBLE_EQ(v[0].rise, kStart - 3 * kMinute);  // the found rise is kept
}

// A pass of which nothing lies inside the span is no pass: one that sets as the span begins, one that
// rises as it ends, and every satellite that is up during a span of no length.
TEST(PassListing, APassWithNoTimeInsideTheSpanIsNotListed) {
  FakeSource src;
  for (int s = 1; s <= 4; ++s) src.details[s] = Lit(2.0, 50, 40);
  PassListingRequest r = Request();
  const std::vector<PassCandidate> passes = {{1, kStart - 9 * kMinute, kStart, 1},
                                             {2, r.end, 0, 1},
                                             {3, 0, 0, 1},
                                             {4, kStart - kMinute, kStart + kMinute, 1}};
  EXPECT_EQ(Listed(ListVisiblePasses(passes, r, src)), (std::vector<int>{3, 4}));
  r.end = r.start;
  EXPECT_TRUE(ListVisiblePasses(passes, r, src).empty());
  EXPECT_EQ(src.sunSamples.size(), 2u) << "only the two listed passes are looked at";
}

TEST(PassListing, DarknessIsSampledEvery900SecondsAndAtTheEnd) {
  FakeSource src;
  src.details[1] = Lit(2.0, 50, 40);
  // Dark only for a moment between two samples: not listed.
  const double from = kStart + 60 * kMinute, to = from + 40 * kMinute;
  src.sun = [&](double jd) { return std::fabs(jd - (from + 7 * kMinute)) < kMinute ? -20.0 : 5.0; };
  PassListingRequest r = Request();
  std::vector<PassCandidate> passes = {{1, from, to, 1}};
  EXPECT_TRUE(ListVisiblePasses(passes, r, src).empty());
  // Samples at 0, 15, 30 minutes and exactly at the end.
  ASSERT_EQ(src.sunSamples.size(), 4u);
  EXPECT_NEAR((src.sunSamples[1] - from) * 1440, 15, 1e-6);
  EXPECT_DOUBLE_EQ(src.sunSamples[3], to);
  // Dark at the end only: listed.
  src.sun = [&](double jd) { return jd >= to ? -7.0 : 5.0; };
  EXPECT_EQ(ListVisiblePasses(passes, r, src).size(), 1u);
}

TEST(PassListing, TimeOfDayAndDataAge) {
  FakeSource src;
  src.details[1] = Lit(2.0, 50, 40);
  src.epochs[1] = kStart - 10;  // ten days old
  std::vector<PassCandidate> passes = {{1, kStart + 60 * kMinute, kStart + 70 * kMinute, 1}};  // 21:00
  struct Case {
    bool windowOn;
    const char* from;
    const char* to;
    AgeFilter age;
    bool listed;
  } cases[] = {
      {false, "", "", {}, true},
      {true, "20:30", "21:30", {}, true},
      {true, "22:00", "23:00", {}, false},
      {false, "", "", {0, 5, true, false, true}, false},    // older than the maximum
      {false, "", "", {0, 15, true, false, true}, true},
      {false, "", "", {11, 0, true, true, false}, false},   // younger than the minimum
      {false, "", "", {11, 5, false, true, true}, true},    // the switch is off
  };
  for (const Case& c : cases) {
    PassListingRequest r = Request();
    r.window.Set(c.windowOn, c.from, c.to);
    r.age = c.age;
    std::vector<VisiblePass> v = ListVisiblePasses(passes, r, src);
    EXPECT_EQ(v.size() == 1, c.listed) << c.from << " " << c.age.minimum << " " << c.age.maximum;
    if (!v.empty()) {
      EXPECT_NEAR(v[0].ageDays, 10 + 60 * kMinute, 1e-9);
    }
  }
}

TEST(PassListing, AStopEndsTheListing) {
  FakeSource src;
  src.details[1] = Lit(2.0, 50, 40);
  std::atomic<bool> cancel{true};
  std::vector<PassCandidate> passes = {{1, kStart + kMinute, kStart + 9 * kMinute, 1}};
  EXPECT_TRUE(ListVisiblePasses(passes, Request(), src, &cancel).empty());
}

// The listing shared out among a team of threads, each with a source of its own: the passes of one
// thread's listing in the candidates' order; a stop, and then at most one more pass looked at on
// each other thread, the passes looked at before it listed.
class TeamSource : public PassListingSource {
 public:
  TeamSource(std::atomic<int>& asked, std::atomic<int>& askedAfterStop, std::atomic<bool>* stop, int stopAt)
      : m_asked(asked), m_askedAfterStop(askedAfterStop), m_stop(stop), m_stopAt(stopAt) {}
  double SunElevation(double) override { return -20; }
  double Epoch(int) override { return kStart; }
  bool CalcPassDetails(int sat, double, double, PassSummary& d) override {
    if (m_stop && m_stop->load()) ++m_askedAfterStop;
    // Every thread past the mark stops the team, not only the one that reached it: that one may be
    // held up between its count and its store while the others run on.
    if (++m_asked >= m_stopAt && m_stop) m_stop->store(true);
    d = Lit(sat % 7, 10 + sat % 80, 10 + sat % 80);  // some too faint, some too low
    return true;
  }

 private:
  std::atomic<int>& m_asked;
  std::atomic<int>& m_askedAfterStop;
  std::atomic<bool>* m_stop;
  int m_stopAt;
};

TEST(PassListing, ATeamListsThePassesOfOneThreadAndAStopEndsEveryThread) {
  std::vector<PassCandidate> passes;
  for (int s = 0; s < 3000; ++s) passes.push_back({s, kStart + (s % 500) * kMinute, kStart + (s % 500 + 5) * kMinute, 0});
  const PassListingRequest r = Request();
  std::atomic<int> asked{0}, after{0};
  TeamSource one(asked, after, nullptr, 0);
  const std::vector<int> alone = Listed(ListVisiblePasses(passes, r, one));
  ASSERT_GT(alone.size(), 100u);
  ASSERT_LT(alone.size(), passes.size());
  for (int threads : {3, 8}) {
    SCOPED_TRACE(threads);
    WorkThreadCountScope team(threads);
    EXPECT_EQ(Listed(ListVisiblePasses(passes, r, [&] { return std::make_unique<TeamSource>(asked, after, nullptr, 0); })),
              alone);
    std::atomic<bool> stop{false};
    asked = after = 0;
    const std::vector<int> part = Listed(ListVisiblePasses(
        passes, r, [&] { return std::make_unique<TeamSource>(asked, after, &stop, 400); }, &stop));
    EXPECT_LE(after.load(), threads - 1);
    EXPECT_LE(part.size(), static_cast<size_t>(asked.load()));
    EXPECT_LT(asked.load(), 400 + threads);
    // What was listed is what one thread lists of those passes, in the same order.
    size_t j = 0;
    for (int sat : part) {
      while (j < alone.size() && alone[j] != sat) ++j;
      EXPECT_LT(j, alone.size()) << sat << " is not listed so, or not in this order";
    }
  }
}

}  // namespace
