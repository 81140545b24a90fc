// Transits over the Sun and flares of a satellite's mirrors, each checked against a case built in the
// test: an observer put on the line from the Sun through the satellite, and a mirror whose flares the
// mirror rows' own predictor computes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "PredictionsTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "astro/RayEarth.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"
#include "predictions/FlareSearch.h"
#include "satellites/FlareMirrors.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/ObserverState.h"

namespace {

constexpr double kSec = 1.0 / 86400.0;
constexpr double kAuKm = 149597870.7;

class CountingPage : public SearchPage {
 public:
  void SetStatusText(const wxString&) override { ++updates; }
  std::atomic<int> updates{0};
};

class SiteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sats.reset(new kvtest::GlobalSatellites({"LOW", "PLAIN"}));
    epoch = sats->db().GetSatEpoch(0);
  }
  void TearDown() override { SetPlanetObserver(PlanetObserver()); }
  void PlaceObserver(double lat, double lon, double heightM) {
    sats->dir.settings.latitude = lat;
    sats->dir.settings.longitude = lon;
    sats->dir.settings.height = heightM;
    SetPlanetObserver(MakePlanetObserver(lat, lon, heightM));
  }
  // Degrees between the satellite and the Sun's centre as the program sees them from the observer.
  double SunSeparation(double jd) {
    SatCalcResult r;
    EXPECT_TRUE(sats->db().CalcSatAt(0, jd, kCalcLook, &r));
    CSun sun;
    double h, A;
    sun.GetAzEl(jd, h, A);
    return AngularSeparationDeg(h * kDegToRad, A * kDegToRad, r.elevation * kDegToRad, r.azimuth * kDegToRad);
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  double epoch = 0;
};

using Transits = SiteFixture;

TEST_F(Transits, AnObserverUnderTheLineToTheSunSeesTheTransitAtThatInstant) {
  // The instant: the satellite over the day side with the anti-Sun ray closest to straight down.
  double T = 0, best = -2;
  XYZ satAtT, rayAtT;
  for (double t = epoch + 0.2; t < epoch + 1.2; t += 30 * kSec) {
    ObserverState o(t);
    XYZ p, v;
    SatCalcResult r;
    ASSERT_TRUE(SatelliteStateAt(*sats->db().GetSat(0), t, o, p, v, r));
    const XYZ s = FlareSunVector(t);
    const XYZ sun(s.x * kAuKm, s.z * kAuKm, s.y * kAuKm);
    XYZ toSun(sun.x - p.x, sun.y - p.y, sun.z - p.z);
    const double n = std::sqrt(toSun.x * toSun.x + toSun.y * toSun.y + toSun.z * toSun.z);
    toSun = XYZ(toSun.x / n, toSun.y / n, toSun.z / n);
    const double pn = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const double c = (toSun.x * p.x + toSun.y * p.y + toSun.z * p.z) / pn;  // 1: the Sun straight overhead
    if (c > best) best = c, T = t, satAtT = p, rayAtT = toSun;
  }
  ASSERT_GT(best, 0.85);
  // The ground point of the line from the Sun through the satellite, as the ray-Earth code gives it.
  double lat0 = 0, lon0 = 0;
  ASSERT_TRUE(RayEarthIntersection(T, satAtT, rayAtT, lat0, lon0));
  // A small solver: move the observer until the satellite sits on the Sun's centre at T (Newton steps
  // on latitude and longitude with numerical derivatives of the two look-angle differences).
  double lat = lat0, lon = Normalize180(lon0);
  auto offset = [&](double la, double lo, double& dh, double& dA) {
    PlaceObserver(la, lo, 0);
    SatCalcResult r;
    EXPECT_TRUE(sats->db().CalcSatAt(0, T, kCalcLook, &r));
    CSun sun;
    double h, A;
    sun.GetAzEl(T, h, A);
    dh = r.elevation - h;
    dA = std::remainder(r.azimuth - A, 360.0) * std::cos(h * kDegToRad);
  };
  for (int k = 0; k < 8; ++k) {
    double f1, f2, a1, a2, b1, b2;
    const double e = 1e-4;
    offset(lat, lon, f1, f2);
    offset(lat + e, lon, a1, a2);
    offset(lat, lon + e, b1, b2);
    const double j11 = (a1 - f1) / e, j21 = (a2 - f2) / e, j12 = (b1 - f1) / e, j22 = (b2 - f2) / e;
    const double det = j11 * j22 - j12 * j21;
    ASSERT_NE(det, 0);
    lat -= (j22 * f1 - j12 * f2) / det;
    lon -= (-j21 * f1 + j11 * f2) / det;
  }
  PlaceObserver(lat, lon, 0);
  ASSERT_LT(SunSeparation(T), 1e-5);
  // The solved place lies where the ray-Earth code put the line's foot (aberration and the light time
  // move the apparent Sun by well under a kilometre on the ground).
  EXPECT_NEAR(lat, lat0, 0.02);
  EXPECT_NEAR(std::remainder(lon - lon0, 360.0), 0, 0.02);

  struct Case {
    const char* what;
    bool useBodySize, degrees;
  };
  const Case cases[] = {{"disc, in radii", true, false}, {"fixed distance, degrees", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SearchRequest r;
    r.requestedStart = r.windowStart = T - 20 * 60 * kSec;
    r.requestedEnd = r.windowEnd = T + 20 * 60 * kSec;
    r.duration = 40;
    r.targetBody = 1;
    r.useBodySize = c.useBodySize;
    r.degreesUnit = c.degrees;
    r.distanceLimit = 0.5;
    r.satMagnitudeLimit = -30;  // a transit of the Sun is listed however faint the satellite
    CountingPage page;
    CEventSearcher searcher(&page);
    SearchEventList results;
    searcher.FindTransits(r, results);
    std::vector<const CSearchEvent*> sun;
    for (int i = 0; i < results.Count(); ++i)
      if (results.Item(i)->body == 2 && results.Item(i)->satellite == 0) sun.push_back(results.Item(i));
    ASSERT_EQ(sun.size(), 1u);
    EXPECT_NEAR(JdDiffSeconds(T, sun[0]->eventJd), 0, 0.1);
    // The separation at the found instant, in the event's unit.
    CSun disc;
    disc.Update(sun[0]->eventJd);
    const double s = SunSeparation(sun[0]->eventJd);
    EXPECT_NEAR(sun[0]->distance, c.degrees ? s : s / disc.semiDiameter, 1e-6);
    EXPECT_LT(sun[0]->distance, 0.01);
    EXPECT_TRUE(sun[0]->HasPlanet());
    EXPECT_GT(page.updates.load(), 0);
  }
}

TEST_F(Transits, NoBodyInReachOrAnUnknownBodyGivesNothing) {
  PlaceObserver(50, 14, 300);
  struct Case {
    int body;
    double minElevation;
  };
  // An unknown id, the Earth's id, and every body asked to stand above 89 degrees.
  const Case cases[] = {{6, 0}, {0, 0}, {1, 89.5}};
  for (const Case& c : cases) {
    SearchRequest r;
    r.requestedStart = r.windowStart = epoch;
    r.requestedEnd = r.windowEnd = epoch + 0.25;
    r.duration = 360;
    r.targetBody = c.body;
    r.minElevation = c.minElevation;
    CEventSearcher searcher;
    SearchEventList results;
    searcher.FindTransits(r, results);
    EXPECT_EQ(results.Count(), 0) << c.body;
    EXPECT_FALSE(searcher.IsBusy());
  }
}

using Flares = SiteFixture;

TEST(FlareMagnitude, KindsAndTheBrightestFlare) {
  struct Case {
    int kind;
    double angle, range, expected;
  };
  const Case cases[] = {
      {2, 1e-9, 1000, -8},                                    // the brightest flare at 1000 km
      {2, 1e-9, 2000, -8 + 5 * std::log10(2.0)},              // five magnitudes per decade of range
      {2, 0.05, 1000, 2.2205 * std::log(0.05) + 7.5753},      // above the floor: the angle term
      {5, 1e-9, 1000, -8 + 14.1},
      {3, 0.05, 1000, 999},
  };
  for (const Case& c : cases) EXPECT_NEAR(CalcFlareMagnitude(c.kind, c.angle, c.range), c.expected, 1e-9) << c.kind;
}

TEST_F(Flares, FoundFlaresAgreeWithTheMirrorRowsPredictor) {
  PlaceObserver(50, 14, 300);
  const CMirror mirror("M1", 40 * kDegToRad, 240 * kDegToRad, 25 * kDegToRad, false);
  sats->db().SetMirrorsForNorad(90001, {mirror});
  SearchRequest r;
  r.requestedStart = epoch;
  r.requestedEnd = epoch + 2;
  CountingPage page;
  CEventSearcher searcher(&page);
  SearchEventList results;
  searcher.FindFlares(r, results);
  ASSERT_GT(results.Count(), 0);
  for (int i = 0; i < results.Count(); ++i) {
    const CSearchEvent& e = *results.Item(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(e.satellite, 0);  // the satellite without mirrors has no flares
    EXPECT_EQ(e.GetName(), "M1");
    double angle = 0, la, lo;
    bool hit;
    ASSERT_TRUE(CalcFlareCentre(0, e.eventJd, mirror, angle, la, lo, hit));
    EXPECT_NEAR(e.flareAngle, angle, 1e-9);
    EXPECT_LE(angle, mirror.GetMaxAngle());
    SatCalcResult s;
    ASSERT_TRUE(sats->db().CalcSatAt(0, e.eventJd, kCalcLookSun, &s));
    EXPECT_NEAR(e.satMagnitude, CalcFlareMagnitude(2, angle, s.range), 1e-4);
    EXPECT_GT(s.elevation, 0);
    EXPECT_EQ(s.illumination, 0);
    // A minimum of the predictor's angle (to the refinement's 0.05 s), unless at an end of the pass.
    if (e.eventJd > e.shownFrom + kSec && e.eventJd < e.shownTo - kSec) {
      double before, after;
      ASSERT_TRUE(CalcFlareCentre(0, JdPlusSeconds(e.eventJd, -0.5), mirror, before, la, lo, hit));
      ASSERT_TRUE(CalcFlareCentre(0, JdPlusSeconds(e.eventJd, 0.5), mirror, after, la, lo, hit));
      EXPECT_GE(before, angle);
      EXPECT_GE(after, angle);
    }
  }
  EXPECT_GT(page.updates.load(), 0);
}

TEST_F(Flares, LimitsDropFlaresAndCancelStops) {
  PlaceObserver(50, 14, 300);
  sats->db().SetMirrorsForNorad(90001, {CMirror("M1", 40 * kDegToRad, 240 * kDegToRad, 25 * kDegToRad, false)});
  SearchRequest base;
  base.requestedStart = epoch;
  base.requestedEnd = epoch + 2;
  CEventSearcher all;
  SearchEventList every;
  all.FindFlares(base, every);
  ASSERT_GT(every.Count(), 1);
  double faintest = -99, highest = -99;
  for (int i = 0; i < every.Count(); ++i) {
    SatCalcResult at;
    ASSERT_TRUE(sats->db().CalcSatAt(0, every.Item(i)->eventJd, kCalcLookSun, &at));
    faintest = std::max(faintest, CalcFlareMagnitude(2, every.Item(i)->flareAngle, at.range));
    highest = std::max(highest, every.Item(i)->elevation);
  }
  struct Case {
    const char* what;
    double magnitudeLimit, minElevation, sunLimit;
    bool fewer;
  };
  const Case cases[] = {
      {"a flare exactly at the magnitude limit is dropped", faintest, 0, 90, true},
      {"none above the highest elevation", 99, highest, 90, true},
      {"a Sun limit of 90 keeps daytime flares", 99, 0, 90, false},
      {"night only", 99, 0, -6, true},
  };
  for (const Case& c : cases) {
    SearchRequest r = base;
    r.satMagnitudeLimit = c.magnitudeLimit;
    r.minElevation = c.minElevation;
    r.sunElevationLimit = c.sunLimit;
    CEventSearcher s;
    SearchEventList found;
    s.FindFlares(r, found);
    if (c.fewer) {
      EXPECT_LT(found.Count(), every.Count()) << c.what;
    } else {
      EXPECT_EQ(found.Count(), every.Count()) << c.what;
    }
    if (c.minElevation >= highest) {
      EXPECT_EQ(found.Count(), 0) << c.what;
    }
  }
  // Cancelled from another thread: it returns, not busy, with at most what the whole search finds.
  CEventSearcher s;
  SearchEventList part;
  SearchRequest longer = base;
  longer.requestedEnd = epoch + 30;
  std::thread worker([&] { s.FindFlares(longer, part); });
  // Cancel once it is under way (or has finished: a cancel then changes nothing).
  for (int k = 0; k < 2000 && !s.IsBusy(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  s.RequestCancel();
  worker.join();
  EXPECT_FALSE(s.IsBusy());
}

}  // namespace
