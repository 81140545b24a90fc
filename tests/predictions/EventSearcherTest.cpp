#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PredictionsTestSupport.h"
#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "core/ParallelWork.h"
#include "predictions/EventSearcher.h"
#include "satellites/PassEngine.h"

namespace {

constexpr double kSec = 1.0 / 86400.0;

class RecordingPage : public SearchPage {
 public:
  void SetStatusText(const wxString& text) override { texts.push_back(std::string(text.utf8_str())); }
  std::vector<std::string> texts;
};

// Records the windows it is given; can cancel after a number of them.
class WindowRecorder : public CEventSearcher {
 public:
  using CEventSearcher::CEventSearcher;
  std::vector<std::pair<double, double>> windows;
  std::vector<int> numbers;
  int cancelAfter = -1;

 protected:
  void ScanWindow(int, const SearchRequest& w, RiseSetList&, SearchEventList&) override {
    windows.emplace_back((w.windowStart - w.requestedStart) * 1440.0, (w.windowEnd - w.requestedStart) * 1440.0);
    numbers.push_back(w.windowNumber);
    if (static_cast<int>(windows.size()) == cancelAfter) RequestCancel();
  }
};

TEST(EventSearcher, WindowsOfThirtyMinutesCoverTheDurationAndStopOnCancel) {
  struct Case {
    double duration;
    std::vector<std::pair<double, double>> windows;
    int cancelAfter;
  };
  const Case cases[] = {
      {45, {{0, 30}, {30, 45}}, -1},
      {60, {{0, 30}, {30, 60}}, -1},
      {0, {{0, 0}}, -1},  // one empty window at the start, and the progress does not divide by 0
      {20, {{0, 20}}, -1},
      {150, {{0, 30}, {30, 60}}, 2},
  };
  // One thread: the recorder writes down the windows in the order they come, and a stop after the
  // second window leaves exactly two.
  WorkThreadCountScope oneThread(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    RecordingPage page;
    WindowRecorder searcher(&page);
    searcher.cancelAfter = c.cancelAfter;
    SearchRequest r;
    r.requestedStart = r.windowStart = 2460311.5;
    r.requestedEnd = r.windowEnd = 2460311.5 + c.duration / 1440.0;
    r.duration = c.duration;
    SearchEventList results;
    searcher.FindApproaches(r, results);
    ASSERT_EQ(searcher.windows.size(), c.windows.size());
    for (size_t k = 0; k < c.windows.size(); ++k) {
      EXPECT_NEAR(searcher.windows[k].first, c.windows[k].first, 1e-6);
      EXPECT_NEAR(searcher.windows[k].second, c.windows[k].second, 1e-6);
      EXPECT_EQ(searcher.numbers[k], static_cast<int>(k));
    }
    EXPECT_FALSE(searcher.IsBusy());
    ASSERT_FALSE(page.texts.empty());
    EXPECT_EQ(page.texts.back(), "Searching: 100% (0 found)");
  }
}

DateTimeFields Clock(int h, int m) {
  DateTimeFields f{};
  f.hour = h;
  f.minute = m;
  return f;
}

TEST(EventSearcher, AnApproachGoesOnIntoTheNextWindowWhateverItsNumber) {
  // An event keeps its window's number in 16 bits: a span of more than 682 days has windows beyond
  // 32767, and the one after it follows it as any other does; a window between the two does not.
  struct Case {
    int earlier, later;
    bool joined;
  };
  const Case cases[] = {{5, 6, true}, {5, 7, false}, {32766, 32767, true}, {32767, 32768, true},
                        {32768, 32769, true}, {65535, 65536, true}, {32767, 32769, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.earlier << " to " << c.later);
    SearchEventList results;
    // The first leaves its window inside the Sun's circle, the second enters the next inside it, closer.
    auto* first = new CSearchEvent(0, "Sun", 0, 0, true, 0.5, 2458140.0, 0, 0, nullptr);
    first->body = 2;
    first->entryCode = 2;
    first->windowNumber = static_cast<short>(c.earlier);
    AddWindowEvent(results, first);
    auto* second = new CSearchEvent(0, "Sun", 0, 0, true, 0.3, 2458140.0001, 0, 0, nullptr);
    second->body = 2;
    second->entryCode = 1;
    second->windowNumber = static_cast<short>(c.later);
    AddWindowEvent(results, second);
    ASSERT_EQ(results.Count(), c.joined ? 1 : 2);
    EXPECT_EQ(results.Item(results.Count() - 1)->distance, 0.3);
    results.Clear();
  }
}

TEST(EventSearcher, TimeOfDayWindowAcrossMidnight) {
  TimeWindow w;
  w.enabled = true;
  w.from = Clock(22, 0);
  w.to = Clock(2, 0);
  const double day = 2460311.5;  // 00:00 UT; the program's zone is UT here
  struct Case {
    double hour;
    bool contains;
  };
  for (const Case& c : {Case{23.5, true}, Case{1.0, true}, Case{12.0, false}, Case{21.9, false}, Case{2.1, false}}) {
    EXPECT_EQ(TimeWindowContains(0, day + c.hour / 24.0, w), c.contains) << c.hour;
  }
  struct Span {
    double fromHour, toHour;
    bool overlaps;
  };
  for (const Span& s : {Span{12, 13, false}, Span{21, 22.5, true}, Span{1.5, 3, true}, Span{12, 12 + 30, true},
                        Span{3, 21, false}, Span{3, 23, true}}) {
    EXPECT_EQ(TimeWindowOverlaps(day + s.fromHour / 24.0, day + s.toHour / 24.0, w), s.overlaps)
        << s.fromHour << "-" << s.toHour;
  }
  w.enabled = false;
  EXPECT_TRUE(TimeWindowContains(0, day + 0.5, w));
  EXPECT_TRUE(TimeWindowOverlaps(day + 0.5, day + 0.51, w));
}

TEST(EventSearcher, AgeFilterOfPassesAndInstants) {
  kvtest::GlobalSatellites sats({"ONE"});
  const double epoch = sats.db().GetSatEpoch(0);
  AgeFilter f;
  f.on = true;
  f.maximumOn = true;
  f.maximum = 2.0;
  // The window covers days 1 to 4 after the epoch; a pass from day 2.5 to 2.51 begins too late even
  // though the window's start would pass.
  CRiseSet late(0, epoch + 2.5, epoch + 2.51, 0), early(0, epoch + 1.5, epoch + 1.51, 0), upAtStart(0, 0, epoch + 1.2, 0);
  EXPECT_FALSE(AgeFilterAcceptsPass(epoch + 1, epoch + 4, f, late));
  EXPECT_TRUE(AgeFilterAcceptsPass(epoch + 1, epoch + 4, f, early));
  EXPECT_TRUE(AgeFilterAcceptsPass(epoch + 1, epoch + 4, f, upAtStart));
  f.minimumOn = true;
  f.minimum = 1.4;  // judged at the covered part's end
  EXPECT_FALSE(AgeFilterAcceptsPass(epoch + 1, epoch + 4, f, upAtStart));
  EXPECT_TRUE(AgeFilterAcceptsPass(epoch + 1, epoch + 4, f, early));
  EXPECT_TRUE(AgeFilterAcceptsTime(0, epoch - 1.5, f));  // age is a distance in time
  EXPECT_FALSE(AgeFilterAcceptsTime(0, epoch + 1.0, f));
  EXPECT_FALSE(AgeFilterAcceptsTime(0, epoch + 2.5, f));
  f.on = false;
  EXPECT_TRUE(AgeFilterAcceptsTime(0, epoch + 10, f));
}

TEST(EventSearcher, DropEndedPassesDeletesThePassesBehindTheWindow) {
  RiseSetList passes;
  passes.Add(new CRiseSet(0, 10.0, 10.1, 0));
  passes.Add(new CRiseSet(1, 0, 10.6, 0));
  passes.Add(new CRiseSet(2, 10.4, 0, 0));
  passes.Add(new CRiseSet(3, 11.0, 11.1, 0));
  EXPECT_TRUE(DropEndedPasses(passes, 10.5, 10.7));
  ASSERT_EQ(passes.Count(), 3);
  EXPECT_EQ(passes.Item(0)->satIndex, 1);
  EXPECT_TRUE(DropEndedPasses(passes, 10.9, 10.95));
  ASSERT_EQ(passes.Count(), 2);  // the pass ending at 10.6 is gone; the one still up at the end stays
  EXPECT_EQ(passes.Item(0)->satIndex, 2);
  EXPECT_TRUE(DropEndedPasses(passes, 12.0, 12.1));
  ASSERT_EQ(passes.Count(), 1);
  EXPECT_EQ(passes.Item(0)->satIndex, 2);

  RiseSetList later;
  later.Add(new CRiseSet(0, 13.0, 13.1, 0));
  EXPECT_FALSE(DropEndedPasses(later, 12.0, 12.5));  // the first pass starts after the window
  EXPECT_EQ(later.Count(), 1);
  EXPECT_FALSE(DropEndedPasses(later, 14.0, 14.5));  // nothing left
  EXPECT_EQ(later.Count(), 0);
}

TrackSegment Segment(double x1, double y1, double x2, double y2, double t1 = 0, double t2 = 0) {
  TrackSegment s;
  s.Set(t1, t2, 0, 0, x1, x2, y1, y2);
  return s;
}

TEST(TrackArcs, SegmentAgainstCircle) {
  struct Case {
    const char* what;
    TrackSegment s;
    int expected;
  };
  // Circle of radius 2 around (10, 10).
  const Case cases[] = {
      {"misses", Segment(0, 0, 5, 1), -1},
      {"passes through", Segment(5, 10.5, 15, 10.2), 3},
      {"passes through, straight up the chart", Segment(10.5, 0, 10.5, 20), 3},
      {"passes through, straight across", Segment(0, 11, 20, 11), 3},
      {"line meets the circle beyond the piece", Segment(0, 10, 6, 10), -1},
      {"reaches inside from outside: enters", Segment(5, 10, 10, 10), 2},
      {"enters, straight up", Segment(10, 0, 10, 10.5), 2},
      {"leaves", Segment(10, 10, 10, 20), 1},
      {"inside", Segment(9.5, 9.5, 10.5, 10.8), 4},
      {"touches at one point of the piece", Segment(5, 12, 10, 12), 0},
      {"a piece of no length inside", Segment(10.1, 10.1, 10.1, 10.1), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifySegmentCircle(10, 10, 2, c.s), c.expected) << c.what;
  SegmentLineRecord line;
  EXPECT_TRUE(SegmentLine(30, 0, 60, 0, line));   // straight up the chart: usable now
  EXPECT_TRUE(SegmentLine(30, 90, 30, 270, line));
  EXPECT_FALSE(SegmentLine(30, 90, 30, 90, line));
}

TEST(TrackArcs, StaysInsideTheCircleAndEntryCodes) {
  // Circle of radius 2 around (10, 10); the pieces of one pass, one second each; the window's ends.
  struct Case {
    const char* what;
    std::vector<TrackSegment> track;
    double windowStart, windowEnd;
    std::vector<CircleSpan> spans;
  };
  const std::vector<TrackSegment> backAgain = {Segment(5, 10, 10, 10, 1, 2), Segment(10, 10, 10, 20, 2, 3),
                                               Segment(10, 20, 10, 5, 3, 4)};
  const Case cases[] = {
      {"through",
       {Segment(0, 10, 5, 10, 1, 2), Segment(5, 10, 9, 10, 2, 3), Segment(9, 10, 15, 10, 3, 4),
        Segment(15, 10, 20, 10, 4, 5)},
       1, 5, {{2, 4, 0}}},
      {"starts inside", {Segment(10, 10, 11, 10, 1, 2), Segment(11, 10, 20, 10, 2, 3)}, 1, 3, {{1, 3, 1}}},
      {"ends inside", {Segment(0, 10, 5, 10, 1, 2), Segment(5, 10, 9, 10, 2, 3)}, 1, 3, {{2, 3, 2}}},
      {"inside all along", {Segment(9, 10, 10, 10, 1, 2), Segment(10, 10, 11, 10, 2, 3)}, 1, 3, {{1, 3, 3}}},
      {"touches, then enters", {Segment(5, 12, 10, 12, 1, 2), Segment(10, 12, 10, 9, 2, 3)}, 1, 3,
       {{1, 2, 0}, {2, 3, 2}}},
      {"enters, leaves and passes through again", backAgain, 1, 4, {{1, 3, 0}, {3, 4, 0}}},
      {"the second stay begins after the window", backAgain, 1, 2.5, {{1, 3, 0}}},
      {"leaves, comes back and ends inside",
       {Segment(10, 10, 10, 20, 1, 2), Segment(10, 20, 10, 30, 2, 3), Segment(10, 30, 10.5, 11, 3, 4)}, 1, 4,
       {{1, 2, 1}, {3, 4, 2}}},
      {"misses", {Segment(0, 0, 5, 0, 1, 2)}, 1, 2, {}},
  };
  CEventSearcher searcher;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRiseSet pass(0, 1, 10, 0);
    for (const TrackSegment& s : c.track) pass.track->Add(s);
    std::vector<CircleSpan> spans = {{-1, -1, -1}};  // what was there before goes
    searcher.FindCircleSpans(pass, c.windowStart, c.windowEnd, 10, 10, 2, spans);
    ASSERT_EQ(spans.size(), c.spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].from, c.spans[i].from) << i;
      EXPECT_EQ(spans[i].to, c.spans[i].to) << i;
      EXPECT_EQ(spans[i].entryCode, c.spans[i].entryCode) << i;
    }
  }
}

// A fixed point of the sky as a target.
class FixedTarget : public CTransitObject {
 public:
  FixedTarget(double h, double A, double r = 0) : m_h(h), m_a(A), m_r(r) {}
  void GetName(wxString& name) const override { name = "Point"; }
  double GetMagnitude() const override { return 1.5; }
  int GetBodyId() const override { return 9; }
  bool GetAltAz(double, double& h, double& A, double& r) override {
    h = m_h;
    A = m_a;
    r = m_r;
    return true;
  }

 private:
  double m_h, m_a, m_r;
};

// A target that rises through the window (or sets, or culminates).
class MovingTarget : public FixedTarget {
 public:
  MovingTarget(double h0, double rate, double t0) : FixedTarget(0, 0), m_h0(h0), m_rate(rate), m_t0(t0) {}
  bool GetAltAz(double jd, double& h, double& A, double& r) override {
    double s = (jd - m_t0) * 86400.0;
    h = m_h0 + m_rate * s - (m_rate == 0 ? 1e-6 * (s - 900) * (s - 900) : 0);
    A = 180;
    r = 0;
    return true;
  }

 private:
  double m_h0, m_rate, m_t0;
};

TEST(TrackArcs, TargetsOutOfReachAreRejectedBeforeAnyPass) {
  const double t0 = 2460311.5, t1 = t0 + 1800 * kSec;
  struct Case {
    const char* what;
    double h0, rate;  // degrees, degrees per second
    bool accepted;
  };
  const Case cases[] = {
      {"below all window", -20, 0.001, false},
      {"rises into reach", -1, 0.005, true},
      {"rises but stays under the minimum", -1, 0.001, false},
      {"above but under the minimum", 2, 0.0001, false},
      {"culminates inside the window under the minimum at both ends", 2, 0, true},
  };
  for (const Case& c : cases) {
    MovingTarget target(c.h0, c.rate, t0);
    SearchRequest r;
    r.windowStart = t0;
    r.windowEnd = t1;
    r.minElevation = 5;
    EXPECT_EQ(PrepareTarget(r, target), c.accepted) << c.what;
  }
}

// A real pass of a low satellite and a target close to its track.
class TargetEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> names{"LOW"};
    sats.reset(new kvtest::GlobalSatellites(names));
    epoch = sats->db().GetSatEpoch(0);
    ASSERT_TRUE(sats->db().FindPasses(0, epoch, epoch + 1, passes, false, false));
    for (int k = 0; k < passes.Count(); ++k) {
      PassDetails d;
      CRiseSet& p = *passes.Item(k);
      if (p.start != 0 && p.end != 0 && sats->db().CalcPassDetails(0, p.start, p.end, d) && d.maxElevation > 30) {
        pass = &p;
        culmination = d.maxElevationJd;
        break;
      }
    }
    ASSERT_NE(pass, nullptr);
    SatCalcResult r;
    ASSERT_TRUE(sats->db().CalcSatAt(0, culmination, kCalcLook, &r));
    h = r.elevation;
    A = r.azimuth;
  }
  SearchRequest Window(double start, double end, int number) {
    SearchRequest w;
    w.requestedStart = pass->start - 0.01;
    w.requestedEnd = pass->end + 0.01;
    w.windowStart = start;
    w.windowEnd = end;
    w.windowNumber = number;
    w.distanceLimit = 1.0;
    w.minElevation = 0;
    return w;
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  RiseSetList passes;
  CRiseSet* pass = nullptr;
  double epoch = 0, culmination = 0, h = 0, A = 0;
};

TEST_F(TargetEvents, TheClosestApproachToATargetNearTheTrack) {
  FixedTarget target(h + 0.5, A);
  SearchRequest w = Window(pass->start - 0.001, pass->end + 0.001, 0);
  ASSERT_TRUE(PrepareTarget(w, target));
  CEventSearcher searcher;
  SearchEventList results;
  searcher.SearchTarget(w, passes, target, results);
  ASSERT_EQ(results.Count(), 1);
  const CSearchEvent& e = *results.Item(0);
  EXPECT_NEAR(e.eventJd, culmination, 30 * kSec);
  EXPECT_LT(e.distance, 0.5 + 1e-3);
  EXPECT_GT(e.distance, 0.1);
  EXPECT_EQ(e.GetName(), "Point");
  EXPECT_EQ(e.body, 9);
  EXPECT_EQ(e.entryCode, 0);
  EXPECT_EQ(e.elevation, h + 0.5);
  EXPECT_EQ(e.rise, pass->start);
  EXPECT_FALSE(e.clipped);
  EXPECT_NEAR(e.duration, (pass->end - pass->start) * 1440.0, 1e-6);
  // Too far for the limit: nothing.
  FixedTarget far(h + 3, A);
  ASSERT_TRUE(PrepareTarget(w, far));
  SearchEventList none;
  searcher.SearchTarget(w, passes, far, none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(TargetEvents, AnApproachInTheTracksSecondStayInTheCircleIsFound) {
  // The pass's track as pieces of the chart made here: it comes into the target's circle soon after
  // the rise, leaves it, and comes back for the culmination, where the satellite passes the target.
  FixedTarget target(h + 0.5, A);
  SearchRequest w = Window(pass->start, pass->end, 0);
  ASSERT_TRUE(PrepareTarget(w, target));
  double x = 0, y = 0;
  HorizontalToEquidistant(h + 0.5, A, x, y);
  const double t0 = pass->start, t1 = t0 + 60 * kSec, t2 = t0 + 120 * kSec, t3 = culmination - 60 * kSec;
  ASSERT_LT(t2, t3);
  for (const TrackSegment& piece : {Segment(x - 5, y, x - 1, y, t0, t1), Segment(x - 1, y, x - 1, y + 5, t1, t2),
                                    Segment(x - 1, y + 5, x + 5, y + 5, t2, t3),
                                    Segment(x + 5, y + 5, x - 5, y - 5, t3, pass->end)})
    pass->track->Add(piece);
  CEventSearcher searcher;
  SearchEventList results;
  searcher.FindTargetEvent(w, *pass, target, results);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_NEAR(results.Item(0)->eventJd, culmination, 30 * kSec);
  EXPECT_LT(results.Item(0)->distance, 0.5 + 1e-3);
}

TEST_F(TargetEvents, AnApproachAcrossTwoWindowsIsOneEventTheCloser) {
  // The windows meet a second before the closest approach: the first window's track ends inside the
  // circle (code 2), the second's starts inside (code 1); the second is closer and replaces the first.
  FixedTarget target(h + 0.3, A);
  const double split = culmination - 1 * kSec;
  CEventSearcher searcher;
  SearchEventList results;
  SearchRequest w1 = Window(pass->start + 60 * kSec, split, 0), w2 = Window(split, pass->end - 60 * kSec, 1);
  w1.distanceLimit = w2.distanceLimit = 2;
  ASSERT_TRUE(PrepareTarget(w1, target));
  searcher.FindTargetEvent(w1, *pass, target, results);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results.Item(0)->entryCode, 2);
  const double firstDistance = results.Item(0)->distance;
  ASSERT_TRUE(PrepareTarget(w2, target));
  searcher.FindTargetEvent(w2, *pass, target, results);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results.Item(0)->windowNumber, 1);
  EXPECT_EQ(results.Item(0)->entryCode, 1);
  EXPECT_LT(results.Item(0)->distance, firstDistance);
  // The other way round: the earlier event is the closer one and stays as it was; the second window's
  // track only moves away from the target, which makes no approach of its own there.
  SearchEventList kept;
  const double late = culmination + 1 * kSec;
  SearchRequest v1 = Window(pass->start + 60 * kSec, late, 0), v2 = Window(late, pass->end - 60 * kSec, 1);
  v1.distanceLimit = v2.distanceLimit = 2;
  ASSERT_TRUE(PrepareTarget(v1, target));
  searcher.FindTargetEvent(v1, *pass, target, kept);
  ASSERT_TRUE(PrepareTarget(v2, target));
  searcher.FindTargetEvent(v2, *pass, target, kept);
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept.Item(0)->windowNumber, 0);
  EXPECT_EQ(kept.Item(0)->entryCode, 2);
}

}  // namespace
