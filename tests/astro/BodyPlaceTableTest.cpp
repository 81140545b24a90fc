// The bodies read from a table over a span against the same bodies worked out from the full series at
// each instant; the table worked out a day at a time, on the threads that read it, and kept to a few
// days whatever the span.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "astro/BodyPlaceTable.h"
#include "astro/PlanetObserver.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"
#include "core/ParallelWork.h"

namespace {

const int kIds[] = {kBodySun, kBodyMercury, kBodyVenus, kBodyMoon, kBodyMars,
                    kBodyJupiter, kBodySaturn, kBodyUranus, kBodyNeptune};

// Arcseconds between two places of the sky (degrees), exact for the smallest angles (the cosine's
// arc loses them below some thousandths of an arcsecond).
double ArcsecondsApart(double h1, double A1, double h2, double A2) {
  auto unit = [](double h, double A, double v[3]) {
    v[0] = std::cos(h * kDegToRad) * std::cos(A * kDegToRad);
    v[1] = std::cos(h * kDegToRad) * std::sin(A * kDegToRad);
    v[2] = std::sin(h * kDegToRad);
  };
  double a[3], b[3];
  unit(h1, A1, a);
  unit(h2, A2, b);
  const double cross = std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
  return std::atan2(cross, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * kRadToDeg * 3600;
}

TEST(BodyPlaceTable, EveryBodyAsTheSeriesPutItOverAWeekForAnySite) {
  // The week the transit bench searches; the table made once, read from two sites far apart: the
  // observer's part is worked out at each reading, so one table serves any site. The second site's
  // span begins 5 h 45 min later, between the grid's instants, as the span of a site in another time
  // zone does in a run over several sites.
  const double from = 2458139.5, to = from + 7;
  const std::vector<int> ids(std::begin(kIds), std::end(kIds));
  const BodyPlaceTable table(from, ids);
  struct Site {
    double latitude, longitude, height;
    double from;  // of its span
  };
  const Site sites[] = {{50, 14, 300, from}, {-5, -120, 3000, from + 5.75 / 24}};
  for (const Site& site : sites) {
    // Random instants, and grid instants and the middles between them, where a reading is exact and
    // where it is worst, over the first day and a half of the span (a reading near the end of the first
    // day uses instants of two days' pieces), and its end.
    std::mt19937 random(69);
    std::vector<double> instants;
    for (int i = 0; i < 300; ++i) instants.push_back(std::uniform_real_distribution<double>(site.from, to)(random));
    for (double step = 0; step * BodyPlaceTable::kStepDays < 1.5; step += 0.5)
      instants.push_back(std::min(to, site.from + step * BodyPlaceTable::kStepDays));
    instants.push_back(to);
    BodyPlaceReader reader(&table, site.from, to);
    ThreadPlanetObserverScope observer(MakePlanetObserver(site.latitude, site.longitude, site.height));
    for (int id : ids) {
      std::unique_ptr<CPlanet> read(CreateSolarBody(id)), series(CreateSolarBody(id));
      // Largest differences: arcseconds, arcseconds, magnitudes; the geocentric place alone (as the
      // flare search reads the Sun) in arcseconds and in parts of its distance.
      double place = 0, size = 0, magnitude = 0, geocentric = 0, distance = 0;
      for (double jd : instants) {
        ASSERT_TRUE(reader.Place(*read, jd)) << jd - from;
        series->Update(jd);
        place = std::max(place, ArcsecondsApart(read->altitude, read->azimuth, series->altitude, series->azimuth));
        size = std::max(size, std::fabs(read->semiDiameter - series->semiDiameter) * 3600);
        magnitude = std::max(magnitude, std::fabs(read->magnitude - series->magnitude));
        ASSERT_EQ(read->time, jd);
        ASSERT_TRUE(reader.PlaceGeocentric(*read, jd));
        const XYZ g = read->GeocentricXYZ(), s = series->CalcGeocentricXYZ(jd);
        const double gn = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z), sn = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        const double cross = std::hypot(g.y * s.z - g.z * s.y, g.z * s.x - g.x * s.z, g.x * s.y - g.y * s.x);
        geocentric = std::max(geocentric, std::atan2(cross, g.x * s.x + g.y * s.y + g.z * s.z) * kRadToDeg * 3600);
        distance = std::max(distance, std::fabs(gn - sn) / sn);
      }
      std::printf("site %+.0f %+.0f, body %2d: place %.1e\"  radius %.1e\"  magnitude %.1e  geocentric %.1e\" %.1e\n",
                  site.latitude, site.longitude, id, place, size, magnitude, geocentric, distance);
      EXPECT_LT(place, 1e-4) << id;
      EXPECT_LT(size, 1e-6) << id;
      EXPECT_LT(magnitude, 1e-6) << id;
      EXPECT_LT(geocentric, 1e-4) << id;
      EXPECT_LT(distance, 1e-10) << id;
    }
  }
}

TEST(BodyPlaceTable, OutsideItsSpanOrBodiesNothingIsRead) {
  const double from = 2458139.5, to = from + 0.5;
  const BodyPlaceTable moonOnly(from, {kBodyMoon, 99});
  EXPECT_TRUE(moonOnly.Holds(kBodyMoon));
  EXPECT_FALSE(moonOnly.Holds(99));
  BodyPlaceReader reader(&moonOnly, from, to);
  std::unique_ptr<CPlanet> moon(CreateSolarBody(kBodyMoon)), sun(CreateSolarBody(kBodySun));
  moon->Update(from - 1);
  const double before = moon->altitude;
  EXPECT_TRUE(reader.Place(*moon, from));
  EXPECT_TRUE(reader.Place(*moon, to));
  EXPECT_FALSE(reader.Place(*sun, from));
  for (double jd : {from - 1.0, to + 1.0, std::nan("")}) {
    moon->Update(from - 1);
    EXPECT_FALSE(reader.Place(*moon, jd)) << jd;
    EXPECT_EQ(moon->altitude, before);
  }
  // No table, a span that ends before it begins or has no end: nothing.
  BodyPlaceReader none(nullptr, from, to), reversed(&moonOnly, to, from), endless(&moonOnly, from, HUGE_VAL);
  for (BodyPlaceReader* r : {&none, &reversed, &endless}) EXPECT_FALSE(r->Place(*moon, from));
}

namespace {

// Every number a reading gives, to the last bit.
std::vector<double> Reading(BodyPlaceReader& reader, int id, double jd) {
  std::unique_ptr<CPlanet> body(CreateSolarBody(id));
  if (!reader.Place(*body, jd)) return {};
  return {body->altitude, body->azimuth, body->semiDiameter, body->magnitude, body->ra, body->dec, body->distance};
}

}  // namespace

TEST(BodyPlaceTable, ALongSpanIsReadWithAFewDaysKeptAndADayDroppedIsMadeAgainToTheSameNumbers) {
  // Two centuries read day after day as a search's windows read them: the table keeps a bounded number
  // of days, and an early day read again after it was dropped gives what it gave the first time, as
  // does a table read in another order.
  const double from = 2458139.5, to = from + 200 * 365.25;
  const BodyPlaceTable table(from, {kBodyMoon, kBodySun});
  BodyPlaceReader reader(&table, from, to);
  ThreadPlanetObserverScope observer(MakePlanetObserver(50, 14, 300));
  const double early = from + 1.37;
  const std::vector<double> first = Reading(reader, kBodyMoon, early);
  ASSERT_FALSE(first.empty());
  int mostKept = 0;
  const int days = table.KeptLimit() + 5;
  for (int day = 0; day < days; ++day) {
    for (double hour : {0.2, 11.9, 23.7}) ASSERT_FALSE(Reading(reader, kBodySun, from + day + hour / 24).empty());
    mostKept = std::max(mostKept, table.PiecesKept());
  }
  EXPECT_LE(mostKept, table.KeptLimit());
  // The far end of the span, then the early instant again: its day was dropped long ago.
  EXPECT_FALSE(Reading(reader, kBodyMoon, to).empty());
  const int made = table.PiecesMade();
  EXPECT_EQ(Reading(reader, kBodyMoon, early), first);
  EXPECT_GT(table.PiecesMade(), made) << "the early day was still kept";
  EXPECT_LE(table.PiecesKept(), table.KeptLimit());

  const BodyPlaceTable backwards(from, {kBodyMoon, kBodySun});
  BodyPlaceReader other(&backwards, from, to);
  EXPECT_FALSE(Reading(other, kBodyMoon, to).empty());
  EXPECT_EQ(Reading(other, kBodyMoon, early), first);
}

TEST(BodyPlaceTable, ThePiecesWorkedOutAheadAreAllTheReadingsOfTheirInstantsUse) {
  // A search works out the days of its next stretch of windows beforehand: reading any instant of the
  // stretch then works out nothing more. Stretches over several days, before the grid's first instant,
  // within an hour of the border between two days, and one whose first and last readings use a day's
  // last grid instant and the next day's first (the grid's day begins 3 hours before `from`).
  const double from = 2458139.5;
  struct Case {
    double a, b;  // days from `from`
  };
  const Case cases[] = {{0, 1}, {0.3, 3.7}, {-2.1, -0.05}, {0.874, 0.876}, {20.9, 21.0}, {-1.5 / 24, 18.5 / 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
    const BodyPlaceTable table(from, {kBodyMoon});
    long long first = 0;
    int count = 0;
    table.PiecesFor(from + c.a, from + c.b, first, count);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) table.MakePiece(first + i);
    ASSERT_EQ(table.PiecesMade(), count);
    BodyPlaceReader reader(&table, from - 3, from + 30);
    for (double t = c.a; t <= c.b; t += (c.b - c.a) / 200) EXPECT_FALSE(Reading(reader, kBodyMoon, from + t).empty());
    EXPECT_FALSE(Reading(reader, kBodyMoon, from + c.b).empty());
    EXPECT_EQ(table.PiecesMade(), count) << "a reading needed a day not worked out ahead";
  }
}

TEST(BodyPlaceTable, ThreadsReadingOneTableAtOnceGetWhatOneThreadGets) {
  // Every thread starts on the same days, so that they work out the same pieces together; each reads
  // through a reader of its own. Under ThreadSanitizer this also shows they share nothing unguarded.
  const double from = 2458139.5, to = from + 10;
  const std::vector<int> ids(std::begin(kIds), std::end(kIds));
  std::vector<double> instants;
  std::mt19937 random(3);
  for (int i = 0; i < 400; ++i) instants.push_back(std::uniform_real_distribution<double>(from, to)(random));
  std::sort(instants.begin(), instants.end());
  auto readAll = [&](const BodyPlaceTable& table, std::vector<std::vector<double>>& out) {
    BodyPlaceReader reader(&table, from, to);
    ThreadPlanetObserverScope observer(MakePlanetObserver(50, 14, 300));
    for (double jd : instants)
      for (int id : ids) out.push_back(Reading(reader, id, jd));
  };
  std::vector<std::vector<double>> alone;
  {
    const BodyPlaceTable table(from, ids);
    readAll(table, alone);
  }
  const BodyPlaceTable shared(from, ids);
  std::vector<std::vector<std::vector<double>>> seen(6);
  std::vector<std::thread> threads;
  for (auto& out : seen) threads.emplace_back([&] { readAll(shared, out); });
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < seen.size(); ++t) EXPECT_TRUE(seen[t] == alone) << "thread " << t;
  // Each day worked out once, whichever threads shared it.
  EXPECT_EQ(shared.PiecesMade(), 11);
}

}  // namespace
