// Transit searches for a list of sites: each site searched over its own local hours from a copy on the
// worker, while the program's observer stays as it was for every other thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include "PredictionsTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"
#include "satellites/ObserverState.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {

// Stops the searcher at its first progress text and notes whether it still counted as busy then.
class StoppingPage : public SearchPage {
 public:
  void SetStatusText(const wxString&) override {
    ++texts;
    busyEachTime = busyEachTime && searcher->IsBusy();
    searcher->RequestCancel();
  }
  CEventSearcher* searcher = nullptr;
  int texts = 0;
  bool busyEachTime = true;
};

class SiteTransits : public ::testing::Test {
 protected:
  void SetUp() override {
    sats.reset(new kvtest::GlobalSatellites({"S1", "S2", "S3", "S4", "S5", "S6"}));
    // The program's observer, somewhere else than either site.
    sats->dir.settings.latitude = 10;
    sats->dir.settings.longitude = 20;
    sats->dir.settings.height = 0;
    SetPlanetObserver(MakePlanetObserver(10, 20, 0));
    // Every pass while the Sun is up gives one event: the closest the satellite comes to it.
    request.targetBody = 2;
    request.useBodySize = false;
    request.degreesUnit = true;
    request.distanceLimit = 180;
    request.minElevation = 0;
    request.satMagnitudeLimit = 99;
    request.sunlitOnly = false;
    start = DateTimeFields{};
    start.year = 2006;
    start.month = 6;
    start.day = 25;
    start.hour = 7;
    // As the page fills it: the span of the local start in the program's zone (UT here).
    request.requestedStart = request.windowStart = DateTimeFieldsToJdZone(start, 0);
    request.requestedEnd = request.windowEnd = JdPlusSeconds(request.requestedStart, minutes * 60);
    request.duration = minutes;
  }
  void TearDown() override { SetPlanetObserver(PlanetObserver()); }

  bool ProgramObserverAsItWas() const {
    return SatelliteSettings().Latitude() == 10 && SatelliteSettings().Longitude() == 20 &&
           GetPlanetObserver().latitudeDeg == 10 && GetPlanetObserver().longitudeDeg == 20 &&
           CurrentSearchSite() == nullptr;
  }
  // Satellite and Sun as seen from a site, computed here with the site given outright.
  void Look(int sat, double jd, const CObserver& site, double& satElevation, double& sunSeparation) {
    ObserverState o;
    o.Set(site.latitude, site.longitude, site.height, jd);
    SatCalcResult r;
    ASSERT_TRUE(sats->db().GetSat(sat)->Calc(jd, kCalcLook, &o, &r));
    SetPlanetObserver(MakePlanetObserver(site.latitude, site.longitude, site.height));
    CSun sun;
    double h = 0, A = 0;
    sun.GetAzEl(jd, h, A);
    SetPlanetObserver(MakePlanetObserver(10, 20, 0));
    satElevation = r.elevation;
    sunSeparation =
        AngularSeparationDeg(h * kDegToRad, A * kDegToRad, r.elevation * kDegToRad, r.azimuth * kDegToRad);
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  SearchRequest request;
  DateTimeFields start;
  const double minutes = 9 * 60;
};

TEST_F(SiteTransits, EachSiteIsSearchedOverItsOwnLocalHoursWhileTheProgramKeepsItsObserver) {
  // 07:00 to 16:00 local at each: the eastern site's hours end in UT where the western site's begin,
  // so every event of the eastern site lies outside the span of the first.
  const std::vector<CObserver> sites = {CObserver(45, 0, 0, 0, "West"), CObserver(40, 150, 0, 10, "East")};
  CEventSearcher searcher;
  SearchEventList events;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    FindTransitsForSites(searcher, request, start, minutes, sites, events);
    done = true;
  });
  bool unchanged = true;
  int looks = 0;
  while (!done) {
    unchanged = unchanged && ProgramObserverAsItWas();
    ++looks;
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_GT(looks, 0);
  EXPECT_TRUE(unchanged) << "another thread saw the worker's site";
  EXPECT_TRUE(ProgramObserverAsItWas());
  EXPECT_FALSE(searcher.IsBusy());

  std::map<wxString, int> perSite;
  for (int i = 0; i < events.Count(); ++i) {
    const CSearchEvent& e = *events.Item(i);
    const int k = e.GetObserverName() == "West" ? 0 : 1;
    ASSERT_TRUE(e.GetObserverName() == sites[k].GetName()) << e.GetObserverName();
    SCOPED_TRACE(sites[k].GetName());
    ++perSite[sites[k].GetName()];
    // The event keeps its site, time zone included, and lies in that site's own hours.
    EXPECT_EQ(e.GetObserverLatitude(), sites[k].latitude);
    EXPECT_EQ(e.GetObserverLongitude(), sites[k].longitude);
    EXPECT_EQ(e.GetObserverTimeZone(), sites[k].timezone);
    const double from = DateTimeFieldsToJdZone(start, sites[k].timezone);
    const double to = JdPlusSeconds(from, minutes * 60);
    EXPECT_GE(e.eventJd, from - 1e-9);
    EXPECT_LE(e.eventJd, to + 1e-9);
    // Seen from its own site the satellite is up and the distance is the one to the Sun there; from
    // the other site it is below the horizon.
    double elevation = 0, separation = 0, otherElevation = 0, unused = 0;
    Look(e.satellite, e.eventJd, sites[k], elevation, separation);
    Look(e.satellite, e.eventJd, sites[1 - k], otherElevation, unused);
    EXPECT_GE(elevation, -0.01);
    EXPECT_NEAR(e.distance, separation, 0.01);
    EXPECT_LT(otherElevation, 0);
  }
  EXPECT_GT(perSite["West"], 0);
  EXPECT_GT(perSite["East"], 0) << "the second site's own hours were not searched";
}

TEST_F(SiteTransits, AStopEndsTheListAndTheSearcherStaysBusyUntilThen) {
  const std::vector<CObserver> sites = {CObserver(45, 0, 0, 0, "West"), CObserver(40, 150, 0, 10, "East")};
  StoppingPage page;
  CEventSearcher searcher(&page);
  page.searcher = &searcher;
  SearchEventList events;
  std::thread worker([&] { FindTransitsForSites(searcher, request, start, minutes, sites, events); });
  worker.join();
  EXPECT_GE(page.texts, 1);
  EXPECT_TRUE(page.busyEachTime);
  EXPECT_FALSE(searcher.IsBusy());
  for (int i = 0; i < events.Count(); ++i) EXPECT_EQ(events.Item(i)->GetObserverName(), "West");
}

}  // namespace
