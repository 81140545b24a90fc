// The selected satellite's sky track: its span, marks, point spacing, shadow boundary, the event's
// shown interval, the re-placement of a track fixed against the stars, and its time labels.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "../../predictions/PredictionsTestSupport.h"
#include "../../satellites/SatDatabaseTestSupport.h"
#include "TestView.h"
#include "ViewBaseTestSupport.h"
#include "astro/AstroEngine.h"
#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"

namespace {

constexpr double kSec = 1.0 / 86400.0;

// The ISS at an observer at 50 N 14 E 300 m: passes checked against an independent finder
// (tests/data/predictions/passes.txt).
const char* const kIss =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   24001.50000000  .00016717  00000-0  30306-3 0  9999\n"
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579432108\n";
constexpr double kRise = 2460316.921185766, kSet = 2460316.928611224;  // a pass culminating at 45.9 degrees

class Zone : public CoreSettingsProvider {
 public:
  double hours = 0.0;
  double TimezoneHours() const override { return hours; }
};

// A view of the whole sky with the ISS selected, the program's engine and observer at the site of
// the fixture passes.
struct SkyTrack : ::testing::Test {
  kvtest::SatDatabaseDir dir;
  std::unique_ptr<CAstroEngine> engine;
  viewtest::FakeViewHost host;
  Zone zone;
  wxFrame* frame = nullptr;
  viewtest::TestView* view = nullptr;

  void SetUp() override {
    dir.AddFile("sats.txt", kIss);
    g_satDatabase = &dir.Make();
    ASSERT_EQ(g_satDatabase->GetSatCount(), 1);
    AstroSettings s;
    s.latitudeDeg = 50;
    s.longitudeDeg = 14;
    s.heightM = 300;
    s.bsc.enabled = s.sky2000.enabled = s.tycho2.enabled = false;
    engine.reset(new CAstroEngine(s));
    SetCoreSettingsProvider(&zone);
    CSatellitePanel::ForgetCaptions();
    frame = new wxFrame(nullptr, wxID_ANY, "track");
    view = new viewtest::TestView(frame);
    Select(0);
  }
  void TearDown() override {
    frame->Destroy();
    SetCoreSettingsProvider(nullptr);
    CSatellitePanel::ForgetCaptions();
    engine.reset();
    g_satDatabase = nullptr;
  }
  void Select(int satellite) {
    host.selected = satellite;
    view->SelectSatellite(satellite);
  }
  CSearchEvent Pass(double rise, double set, int satellite = 0) {
    return CSearchEvent(satellite, "ISS", -1.0f, 0.0f, true, -1.0, -1.0, rise, set, nullptr);
  }
  const TrackPointList& Points() const { return view->GetTrackPoints(); }
};


// Angular distance between two horizontal places, degrees.
double Separation(double h1, double A1, double h2, double A2) {
  const double d = M_PI / 180.0;
  double c = std::sin(h1 * d) * std::sin(h2 * d) + std::cos(h1 * d) * std::cos(h2 * d) * std::cos((A1 - A2) * d);
  return std::acos(std::min(1.0, std::max(-1.0, c))) / d;
}

SatCalcResult At(double jd) {
  SatCalcResult r{};
  EXPECT_TRUE(g_satDatabase->CalcSatAt(0, jd, kCalcLookSun, &r));
  return r;
}

TEST_F(SkyTrack, AnEventsPassBecomesATrackFromItsRiseToItsSetWithMarkedEnds) {
  CSearchEvent pass = Pass(kRise, kSet);
  ASSERT_TRUE(view->CalcTrack(&pass));
  EXPECT_TRUE(view->IsTrackComputed());
  EXPECT_EQ(view->touches, 1);

  const TrackPointList& points = Points();
  const int n = points.Count();
  ASSERT_GT(n, 20);
  // The line begins at the rise and ends at the set, on the horizon below the satellite's place then
  // (where their marks stand), not a step (0.3 degree) inside them.
  for (auto [end, jd] : {std::make_pair(points[0], kRise), std::make_pair(points[n - 1], kSet)}) {
    SCOPED_TRACE(end == points[0] ? "rise" : "set");
    EXPECT_NEAR(end->time, jd, 0.5 * kSec);
    EXPECT_GE(end->altitude, 0.0);
    EXPECT_LT(Separation(end->altitude, end->azimuth, 0.0, At(jd).azimuth), 0.005);
  }
  const double longest = 2 * M_PI / (g_satDatabase->GetSat(0)->GetMeanMotion() / 60.0) / 150.0;  // seconds
  for (int i = 0; i < n; ++i) {
    const TrackPoint& p = *points[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(p.valid);
    EXPECT_GE(p.altitude, 0.0);
    EXPECT_FALSE(p.outsideEvent);  // the event has no shown interval
    EXPECT_EQ(p.shadow, 0.0);      // a daylight pass
    // The fixed sky place leads back to the horizontal place at the point's time.
    double h, A;
    engine->RaDecToAltAz(p.time, p.ra, p.dec, h, A);
    EXPECT_LT(Separation(h, A, p.altitude, p.azimuth), 0.01);
    // Between the ends, about 0.3 degree apart, never closer than 1 s, never farther than 1/150 of a
    // revolution; an end may lie nearer to its neighbour.
    if (i <= 1 || i == n - 1) continue;
    const TrackPoint& q = *points[i - 1];
    const double seconds = (p.time - q.time) / kSec;
    EXPECT_GE(seconds, 0.999);
    EXPECT_LE(seconds, longest + 0.001);
    if (seconds > 1.001 && seconds < longest - 0.001) {
      EXPECT_NEAR(Separation(q.altitude, q.azimuth, p.altitude, p.azimuth), 0.3, 0.05);
    }
  }

  EXPECT_EQ(view->GetRiseText(), "Rise " + FormatLocalTime(kRise));
  EXPECT_EQ(view->GetSetText(), "Set " + FormatLocalTime(kSet));
  EXPECT_TRUE(view->IsRiseMarkUp());
  EXPECT_TRUE(view->IsSetMarkUp());
  // The marks stand on the horizon below the satellite's place at rise and set, in front of the rest.
  for (auto [jd, mark] : {std::make_pair(kRise, view->GetRiseMarkPos()), std::make_pair(kSet, view->GetSetMarkPos())}) {
    XYZ want = view->HorizontalToView(0.0, At(jd).azimuth, 5.0);
    EXPECT_NEAR(mark.x, want.x, 1e-9);
    EXPECT_NEAR(mark.y, want.y, 1e-9);
    EXPECT_EQ(mark.z, 5.0);
  }
}

TEST_F(SkyTrack, NoTrackForAnEventOfAnotherSatelliteOrWithoutASelection) {
  CSearchEvent mine = Pass(kRise, kSet);
  CSearchEvent other = Pass(kRise, kSet, 1);
  ASSERT_TRUE(view->CalcTrack(&mine));
  // The old track goes either way.
  EXPECT_FALSE(view->CalcTrack(&other));
  EXPECT_EQ(Points().Count(), 0);
  EXPECT_EQ(view->GetRiseText(), "");
  EXPECT_EQ(view->GetSetText(), "");
  EXPECT_FALSE(view->IsTrackComputed());
  Select(-1);
  EXPECT_FALSE(view->CalcTrack(&mine));
  EXPECT_FALSE(view->CalcTrack(nullptr));
  EXPECT_EQ(Points().Count(), 0);
}

TEST_F(SkyTrack, AnEventWithoutItsRiseOrSetGetsThePassAfterTheWindowsTime) {
  struct Case {
    const char* what;
    double frameTime, rise, set;
  } cases[] = {
      {"no set", kRise - 20 * 60 * kSec, kRise, 0.0},
      {"neither", kRise - 20 * 60 * kSec, 0.0, 0.0},
      // Already up at the window's time: the search steps back to the rise.
      {"in progress", kRise + 5 * 60 * kSec, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.time = c.frameTime;
    CSearchEvent pass = Pass(c.rise, c.set);
    ASSERT_TRUE(view->CalcTrack(&pass));
    EXPECT_EQ(view->GetRiseText(), "Rise " + FormatLocalTime(kRise));
    EXPECT_EQ(view->GetSetText(), "Set " + FormatLocalTime(kSet));
    ASSERT_GT(Points().Count(), 0);
    EXPECT_NEAR(Points()[0]->time, kRise, 6 * kSec);
  }
}

TEST_F(SkyTrack, TheNextPassOfTheSelectedSatelliteIsFoundFromItsLastComputation) {
  EXPECT_FALSE(view->CalcTrack(nullptr)) << "not a candidate";
  SatViewRecord& record = view->AddCandidate(0);
  EXPECT_FALSE(view->CalcTrack(nullptr)) << "never computed";
  record.calcTime = kRise + 3 * 60 * kSec;
  ASSERT_TRUE(view->CalcTrack(nullptr));
  EXPECT_NEAR(record.riseTime, kRise, 1 * kSec);
  EXPECT_NEAR(record.setTime, kSet, 1 * kSec);
  EXPECT_EQ(view->GetSetText(), "Set " + FormatLocalTime(record.setTime));
  ASSERT_GT(Points().Count(), 0);
  EXPECT_LE(Points()[Points().Count() - 1]->time, record.setTime);
}

TEST_F(SkyTrack, TheLineChangesColourWithinATenthOfASecondOfTheShadowEntry) {
  // An evening pass that enters the Earth's shadow about 2 min 40 s before it sets.
  constexpr double rise = 2460312.225223708, set = 2460312.232184982;
  CSearchEvent pass = Pass(rise, set);
  ASSERT_TRUE(view->CalcTrack(&pass));
  const TrackPointList& points = Points();
  int entry = -1;
  for (int i = 1; i < points.Count(); ++i) {
    if ((points[i - 1]->shadow == 0) == (points[i]->shadow == 0)) continue;
    EXPECT_EQ(entry, -1) << "a second change at " << i;
    entry = i;
  }
  ASSERT_GT(entry, 0);
  EXPECT_EQ(points[entry - 1]->shadow, 0.0);
  EXPECT_NE(points[entry]->shadow, 0.0);
  const double t = points[entry]->time;
  EXPECT_EQ(At(t - 0.11 * kSec).illumination, 0.0);
  EXPECT_NE(At(t + 0.11 * kSec).illumination, 0.0);
  // The point at the boundary has the place of its own time, and stepping goes on from there.
  SatCalcResult there = At(t);
  EXPECT_NEAR(points[entry]->altitude, there.elevation, 1e-9);
  ASSERT_LT(entry + 1, points.Count());
  EXPECT_GE(points[entry + 1]->time - t, 0.999 * kSec);
  for (int i = entry; i < points.Count(); ++i) EXPECT_NE(points[i]->shadow, 0.0) << i;
}

TEST_F(SkyTrack, TheShownIntervalsEndsAreTrackPointsAndThePointsOutsideItAreMarked) {
  CSearchEvent pass = Pass(kRise, kSet);
  // Ends that the steps from the rise do not meet on their own.
  const double from = kRise + 100.2577 * kSec, to = kSet - 95.3311 * kSec;
  pass.SetInterval(from, to);
  ASSERT_TRUE(view->CalcTrack(&pass));
  bool sawFrom = false, sawTo = false;
  int inside = 0;
  for (int i = 0; i < Points().Count(); ++i) {
    const TrackPoint& p = *Points()[i];
    sawFrom |= p.time == from;
    sawTo |= p.time == to;
    EXPECT_EQ(p.outsideEvent != 0, p.time < from || p.time > to) << i;
    inside += !p.outsideEvent;
  }
  EXPECT_TRUE(sawFrom);
  EXPECT_TRUE(sawTo);
  EXPECT_GT(inside, 10);
}

TEST_F(SkyTrack, ATrackFixedAgainstTheStarsIsPlacedForTheWindowsTimeAndEndsAtTheHorizon) {
  view->secondTrackType = true;
  view->timeTicks = true;
  host.time = kRise + 4 * 60 * kSec;
  CSearchEvent pass = Pass(kRise, kSet);
  ASSERT_TRUE(view->CalcTrack(&pass));

  // Two hours later the sky has turned by 30 degrees: part of the track is below the horizon.
  const double later = kRise + 2.0 / 24.0;
  view->UpdateTrackView(later);
  const TrackPointList& points = Points();
  int valid = 0, onHorizon = 0, below = 0;
  for (int i = 0; i < points.Count(); ++i) {
    const TrackPoint& p = *points[i];
    double h, A;
    engine->RaDecToAltAz(later, p.ra, p.dec, h, A);
    below += h < 0;
    if (!p.valid) {
      EXPECT_LT(h, 0.0) << i;
      continue;
    }
    ++valid;
    EXPECT_GE(p.altitude, -1e-9) << i;
    if (std::fabs(p.altitude) < 1e-6) {
      ++onHorizon;
    } else if (h > 0) {
      EXPECT_NEAR(p.altitude, h, 1e-9) << i;
      EXPECT_NEAR(p.azimuth, A, 1e-9) << i;
    }
  }
  EXPECT_GT(below, 0);
  EXPECT_GT(valid, 0);
  EXPECT_EQ(onHorizon, 1);  // the track runs from above to below the horizon once

  // The marks keep the sky places of the satellite at rise and set.
  for (auto [jd, up, mark] : {std::make_tuple(kRise, view->IsRiseMarkUp(), view->GetRiseMarkPos()),
                              std::make_tuple(kSet, view->IsSetMarkUp(), view->GetSetMarkPos())}) {
    SatCalcResult r = At(jd);
    double ra, dec, h, A;
    engine->AltAzToRaDec(jd, r.elevation, r.azimuth, ra, dec, false);
    engine->RaDecToAltAz(later, ra, dec, h, A);
    EXPECT_EQ(up, h >= 0);
    XYZ want = view->HorizontalToView(h, A, 5.0);
    EXPECT_NEAR(mark.x, want.x, 1e-9);
    EXPECT_NEAR(mark.y, want.y, 1e-9);
  }
  // Labels follow their fixed places too, shown only above the horizon.
  ASSERT_GT(view->GetAllLabels().Count(), 0);
  for (int i = 0; i < view->GetAllLabels().Count(); ++i) {
    const TrackLabel& label = *view->GetAllLabels()[i];
    double h, A;
    engine->RaDecToAltAz(later, label.ra, label.dec, h, A);
    EXPECT_EQ(label.visible != 0, h > 0) << i;
    EXPECT_NEAR(label.altitude, h, 1e-9) << i;
    EXPECT_NEAR(label.azimuth, A, 1e-9) << i;
  }
}

TEST_F(SkyTrack, ASatelliteWithoutAMeanMotionGetsNoPassSearchButAnEventsPassStillGetsItsTrack) {
  // A Keplerian set whose period field is 0: its orbit comes from the semi-major axis alone.
  dir.AddFile("nomotion.kep",
              "|  NKO  |fl|  name  |  date  |  time  |f6|f7|   a   |  T   |  i  | node |  e  |  w  |  u  |f15|f16|"
              "f17|f18|mag|f20|f21|\n"
              "| 90001|0|NOMOTION|01022009|123456.25|10.0|0.5|6778.137|0|51.6|120.0|0.0010|90.0|45.0|1.0|2.0|x|3.0|"
              "4.5|y|z|\n");
  view->ClearTrack();
  g_satDatabase = &dir.Make();
  ASSERT_EQ(g_satDatabase->GetSatCount(), 2);
  ASSERT_EQ(g_satDatabase->GetSat(1)->GetMeanMotion(), 0.0);
  Select(1);
  const double epoch = g_satDatabase->GetSatEpoch(1);
  host.time = epoch;
  CSearchEvent noSet = Pass(epoch, 0.0, 1);
  EXPECT_FALSE(view->CalcTrack(&noSet));
  view->AddCandidate(1).calcTime = epoch;
  EXPECT_FALSE(view->CalcTrack(nullptr));
  CSearchEvent both = Pass(epoch, epoch + 30 * 60 * kSec, 1);
  EXPECT_TRUE(view->CalcTrack(&both));
}

TEST_F(SkyTrack, LabelsComeAtRoundLocalTimesSpacedByTheLengthOfTheTrack) {
  struct Case {
    double minutes;
    int step;     // seconds
    double zone;  // hours
  } cases[] = {{60, 1, 0.0}, {61, 5, 5.75}, {120, 5, -3.5}, {121, 30, 1.0}, {300, 30, 0.0}, {301, 60, 5.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    zone.hours = c.zone;
    view->ClearTrack();
    const double start = kRise - 37.3 * kSec, end = start + c.minutes * 60 * kSec;
    ASSERT_TRUE(view->CalcTrackLabels(0, start, end));
    const TrackLabelList& labels = view->GetAllLabels();
    ASSERT_GT(labels.Count(), 1);
    // Every label within the span's minutes, where the satellite is up, at its own local time.
    double gap = 1e9;
    for (int i = 0; i < labels.Count(); ++i) {
      const TrackLabel& label = *labels[i];
      EXPECT_GE(label.time, start - 60 * kSec);
      EXPECT_LE(label.time, end);
      EXPECT_EQ(label.satellite, 0);
      EXPECT_TRUE(label.visible);
      EXPECT_GT(At(label.time).elevation, 0.0);
      // It stands where the satellite is then.
      EXPECT_NEAR(label.altitude, At(label.time).elevation, 1e-9);
      EXPECT_NEAR(label.azimuth, At(label.time).azimuth, 1e-9);
      const DateTimeFields f = JdToLocalDateTimeFields(label.time);
      EXPECT_EQ(f.millisecond, 0);
      EXPECT_EQ(label.hour, f.hour);
      EXPECT_EQ(label.minute, f.minute);
      EXPECT_EQ(label.second, f.second);
      EXPECT_EQ(label.second % c.step, 0) << i;
      if (i > 0) gap = std::min(gap, (label.time - labels[i - 1]->time) / kSec);
    }
    EXPECT_NEAR(gap, c.step, 0.002);
  }
}

// Made-up labels one second apart from 12:00:00, along the horizon 0.05 degree a second (the test
// view's horizon is a circle of radius 90 of its plane, 0.6 below the labels' depth: the labels seen
// from its centre are as far apart, to 2e-5 of the spacing).
void MakeLabels(viewtest::TestView& view, int count, double degreesApart = 0.05) {
  view.ClearTrack();
  for (int i = 0; i < count; ++i) {
    TrackLabel* label = new TrackLabel;
    label->altitude = 0.0;
    label->azimuth = i * degreesApart;
    label->hour = 12 + i / 3600;
    label->minute = i / 60 % 60;
    label->second = i % 60;
    view.AllLabels().Add(label);
  }
}

TEST_F(SkyTrack, TheShownLabelsThinOutAsTheViewWidensAndFollowTheDensity) {
  view->minuteSteps = view->secondSteps = wxArrayInt();
  for (int step : {30, 15, 5, 1}) {
    view->minuteSteps.Add(step);
    view->secondSteps.Add(step);
  }
  struct Case {
    const char* what;
    int count;
    double degreesApart, fov;
    int density;
    int shown;
    int unit;  // the round time every shown label has: 1 whole hours, 2 whole minutes, 3 seconds
    int step;
  } cases[] = {
      {"narrow view: every 30 s", 600, 0.05, 3, 3, 20, kLabelUnitSeconds, 30},
      {"wide view: the whole quarter hours", 600, 0.05, 30, 3, 1, kLabelUnitMinutes, 15},
      {"wider still: too few to show", 600, 0.05, 60, 3, 0, 0, 0},
      {"density 0", 600, 0.05, 3, 0, 0, 0, 0},
      {"negative density", 600, 0.05, 3, -3, 0, 0, 0},
      // The view spans less than one label spacing: every label is wanted.
      {"zoomed in past the spacing", 600, 0.05, 0.01, 3, 600, kLabelUnitSeconds, 1},
      {"one label", 1, 0.05, 3, 3, 0, 0, 0},
      {"labels on one spot", 600, 0.0, 3, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLabels(*view, c.count, c.degreesApart);
    view->SetViewSize(c.fov);
    view->timeTickDensity = c.density;
    view->SelectShownLabels();
    view->SelectShownLabels();  // a new selection replaces the old one
    const TrackLabelList& shown = view->GetShownLabels();
    EXPECT_EQ(shown.Count(), c.shown);
    for (int i = 0; i < shown.Count(); ++i) {
      const TrackLabel& label = *shown[i];
      if (c.unit == kLabelUnitSeconds) {
        EXPECT_EQ(label.second % c.step, 0);
      }
      if (c.unit == kLabelUnitMinutes) {
        EXPECT_TRUE(label.second == 0 && label.minute % c.step == 0);
      }
    }
  }
  // The shown labels belong to the list of all labels: clearing the track deletes each once.
  view->ClearTrack();
  EXPECT_EQ(view->GetShownLabels().Count(), 0);
  EXPECT_EQ(view->GetAllLabels().Count(), 0);
}

// Made-up labels of a track of `minutes` from `start` (seconds of the day), as dense as a computed
// track's (every second up to an hour, 5 s up to two, 30 s up to five, then every minute), spread
// evenly along the horizon over `degrees`.
void MakePass(viewtest::TestView& view, int start, int minutes, double degrees) {
  view.ClearTrack();
  const int step = minutes <= 60 ? 1 : minutes <= 120 ? 5 : minutes <= 300 ? 30 : 60;
  const int count = minutes * 60 / step;
  for (int i = 0; i < count; ++i) {
    const int t = start + i * step;
    TrackLabel* label = new TrackLabel;
    label->azimuth = i * degrees / (count - 1);
    label->hour = t / 3600;
    label->minute = t / 60 % 60;
    label->second = t % 60;
    view.AllLabels().Add(label);
  }
}

// The user's minute steps over passes of a few minutes to tracks of hours, at the shipped density
// with the shipped second steps. A list of short steps alone labels a short pass with its largest
// step where no listed step is as wide as the spacing wanted; the larger unit's round marks serve
// only a spacing of more than half of it, where the span has some, so the shipped list chooses as
// it always did.
TEST_F(SkyTrack, TheUsersMinuteStepsLabelPassesOfAFewMinutesAsWellAsTracksOfHours) {
  const wxArrayInt one = [] {
    wxArrayInt a;
    a.Add(1);
    return a;
  }();
  const wxArrayInt five = [] {
    wxArrayInt a;
    a.Add(5);
    return a;
  }();
  const wxArrayInt shipped = [] {
    wxArrayInt a;
    for (int step : {30, 15, 5, 1}) a.Add(step);
    return a;
  }();
  view->secondSteps = shipped;
  view->timeTickDensity = 10;
  const int shortStart = 12 * 3600 + 7 * 60 + 20;  // 12:07:20, no whole hour in a pass of minutes
  const int longStart = 11 * 3600 + 40 * 60;        // 11:40:00
  struct Case {
    const char* what;
    const wxArrayInt* steps;
    int start, minutes;
    double degrees, fov;
    int shown, unit, step;
  } cases[] = {
      // 3 labels wanted in 5 minutes: 2 minutes apart.
      {"5 min pass, list 1", &one, shortStart, 5, 33, 100, 5, kLabelUnitMinutes, 1},
      {"5 min pass, list 5", &five, shortStart, 5, 33, 100, 1, kLabelUnitMinutes, 5},
      {"5 min pass, shipped list", &shipped, shortStart, 5, 33, 100, 1, kLabelUnitMinutes, 5},
      // Zoomed in: 30 wanted, 12 s apart, from the second steps whatever the minute steps.
      {"5 min pass zoomed in, list 1", &one, shortStart, 5, 33, 10, 20, kLabelUnitSeconds, 15},
      {"5 min pass zoomed in, shipped list", &shipped, shortStart, 5, 33, 10, 20, kLabelUnitSeconds, 15},
      // 4 wanted in 10 minutes: 3 minutes apart.
      {"10 min pass, list 1", &one, shortStart, 10, 44, 100, 10, kLabelUnitMinutes, 1},
      {"10 min pass, list 5", &five, shortStart, 10, 44, 100, 2, kLabelUnitMinutes, 5},
      {"10 min pass, shipped list", &shipped, shortStart, 10, 44, 100, 2, kLabelUnitMinutes, 5},
      // 10 wanted in 30 minutes: 3 minutes apart.
      {"30 min track, list 1", &one, shortStart, 30, 100, 100, 30, kLabelUnitMinutes, 1},
      {"30 min track, list 5", &five, shortStart, 30, 100, 100, 6, kLabelUnitMinutes, 5},
      {"30 min track, shipped list", &shipped, shortStart, 30, 100, 100, 6, kLabelUnitMinutes, 5},
      // 12 wanted with two whole hours: 12 minutes apart.
      {"90 min track, list 1", &one, longStart, 90, 120, 100, 90, kLabelUnitMinutes, 1},
      {"90 min track, list 5", &five, longStart, 90, 120, 100, 18, kLabelUnitMinutes, 5},
      {"90 min track, shipped list", &shipped, longStart, 90, 120, 100, 6, kLabelUnitMinutes, 15},
      // 12 wanted with three whole hours: 20 minutes apart.
      {"3 h track, list 1", &one, longStart, 180, 120, 100, 180, kLabelUnitMinutes, 1},
      {"3 h track, list 5", &five, longStart, 180, 120, 100, 36, kLabelUnitMinutes, 5},
      {"3 h track, shipped list", &shipped, longStart, 180, 120, 100, 6, kLabelUnitMinutes, 30},
      // 4 wanted with three whole hours: an hour apart, the whole hours.
      {"3 h track wide, list 1", &one, longStart, 180, 120, 250, 3, kLabelUnitHours, 1},
      {"3 h track wide, list 5", &five, longStart, 180, 120, 250, 3, kLabelUnitHours, 1},
      {"3 h track wide, shipped list", &shipped, longStart, 180, 120, 250, 3, kLabelUnitHours, 1},
      // 15 wanted with ten whole hours.
      {"10 h track, list 1", &one, longStart, 600, 150, 100, 10, kLabelUnitHours, 1},
      {"10 h track, shipped list", &shipped, longStart, 600, 150, 100, 10, kLabelUnitHours, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->minuteSteps = *c.steps;
    MakePass(*view, c.start, c.minutes, c.degrees);
    view->SetViewSize(c.fov);
    view->SelectShownLabels();
    const TrackLabelList& shown = view->GetShownLabels();
    EXPECT_EQ(shown.Count(), c.shown);
    // Each at the round time of the step.
    int offStep = 0;
    for (int i = 0; i < shown.Count(); ++i) {
      const TrackLabel& label = *shown[i];
      switch (c.unit) {
        case kLabelUnitHours:
          offStep += !(label.minute == 0 && label.second == 0 && label.hour % c.step == 0);
          break;
        case kLabelUnitMinutes:
          offStep += !(label.second == 0 && label.minute % c.step == 0);
          break;
        default:
          offStep += label.second % c.step != 0;
      }
    }
    EXPECT_EQ(offStep, 0);
  }
}

TEST(LabelSteps, TheSmallestListedStepNotBelowTheWantedSpacing) {
  wxArrayInt standard, ascending, coarseOnly, shortOnly, none;
  for (int s : {30, 15, 5, 1}) standard.Add(s);
  for (int s : {1, 5, 30}) ascending.Add(s);
  for (int s : {30, 15}) coarseOnly.Add(s);
  for (int s : {1, 5}) shortOnly.Add(s);
  struct Case {
    int c, coarse, fine;
    const wxArrayInt* steps;
    int step;
  } cases[] = {
      {30, 10, 590, &standard, 30},   // 2 between marks: 30 units apart
      {18, 2, 100, &standard, 15},    // 8 between: 7.5 rounds up to 8
      {26, 2, 100, &standard, 5},     // 12 between: exactly 5
      {28, 2, 100, &standard, 5},     // 13 between: 4.6 rounds to 5
      {50, 2, 100, &standard, 5},     // 24 between: 2.5 rounds up to 3
      {2, 1, 10, &standard, 15},      // fewer than 2 marks: the fine labels' count is spread
      {2, 1, 40, &standard, -1},      // 40 wanted: no listed step is that large
      {2000, 2, 100, &standard, 1},   // a spacing below 1 counts as 1
      {1, 5, 10, &standard, -1},      // fewer labels than marks: one between, 60 wanted
      {42, 2, 10, &ascending, 30},    // 3 wanted: the list is taken in its order, not searched
      {26, 2, 100, &coarseOnly, 15},  // wanted 5: the smallest listed that is not below
      {26, 2, 100, &none, -1},
      // None as wide as wanted: the largest listed...
      {3, 0, 20, &shortOnly, 5},     // 7 wanted, no coarse mark
      {12, 2, 100, &shortOnly, 5},   // 12 wanted, though there are coarse marks
      {2, 1, 30, &shortOnly, 5},     // 30 wanted
      {2, 0, 70, &standard, 30},     // 35 wanted with no coarse mark to fall back on
      // ... but more than 30 wanted where there are coarse marks: none.
      {4, 2, 120, &shortOnly, -1},   // 60 wanted
      {2, 1, 31, &shortOnly, -1},    // 31 wanted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << " " << c.coarse << " " << c.fine);
    EXPECT_EQ(ChooseTickStep(c.c, c.coarse, c.fine, *c.steps), c.step);
  }
}

TEST_F(SkyTrack, TheLabelUnitFallsBackFromSecondsToMinutesToHours) {
  view->minuteSteps = view->secondSteps = wxArrayInt();
  for (int step : {30, 15, 5, 1}) view->secondSteps.Add(step);
  int step = 0, unit = 0;
  // Fewer whole minutes than wanted: seconds.
  view->ChooseLabelStep(30, 1, 10, 590, step, unit);
  EXPECT_EQ(unit, kLabelUnitSeconds);
  EXPECT_EQ(step, 30);
  // Enough whole minutes, but no minute steps listed: whole hours.
  view->ChooseLabelStep(5, 1, 10, 590, step, unit);
  EXPECT_EQ(unit, kLabelUnitHours);
  EXPECT_EQ(step, 1);
  // At least as many whole hours as wanted: every (hours / c)-th hour.
  view->ChooseLabelStep(3, 10, 600, 0, step, unit);
  EXPECT_EQ(unit, kLabelUnitHours);
  EXPECT_EQ(step, 3);
  view->minuteSteps.Add(15);
  view->ChooseLabelStep(5, 1, 10, 590, step, unit);
  EXPECT_EQ(unit, kLabelUnitMinutes);
  EXPECT_EQ(step, 15);
}

TEST(TrackCaptions, TheShippedMarkCaptionsTakeTheTimeText) {
  kvtest::ShippedTexts texts;
  for (const char* key : {"sky_rise", "sky_set"}) {
    ASSERT_TRUE(texts.Has(key)) << key;
    EXPECT_TRUE(FormatMatches(wxString::FromUTF8(texts.texts[key]), "%s")) << key;
  }
}

}  // namespace
