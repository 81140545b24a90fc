// The bodies read from a table over a span against the same bodies worked out from the full series at
// each instant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "astro/BodyPlaceTable.h"
#include "astro/PlanetObserver.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"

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
  // observer's part is worked out at each reading, so one table serves any site.
  const double from = 2458139.5, to = from + 7;
  const std::vector<int> ids(std::begin(kIds), std::end(kIds));
  const BodyPlaceTable table(from, to, ids);
  struct Site {
    double latitude, longitude, height;
  };
  const Site sites[] = {{50, 14, 300}, {-5, -120, 3000}};
  // Random instants, and grid instants and the middles between them, where a reading is exact and where
  // it is worst, over the first day of the span, and its end.
  std::mt19937 random(69);
  std::vector<double> instants;
  for (int i = 0; i < 300; ++i) instants.push_back(std::uniform_real_distribution<double>(from, to)(random));
  for (double step = 0; step * BodyPlaceTable::kStepDays < 1.0; step += 0.5)
    instants.push_back(std::min(to, from + step * BodyPlaceTable::kStepDays));
  instants.push_back(to);
  for (const Site& site : sites) {
    ThreadPlanetObserverScope observer(MakePlanetObserver(site.latitude, site.longitude, site.height));
    for (int id : ids) {
      std::unique_ptr<CPlanet> read(CreateSolarBody(id)), series(CreateSolarBody(id));
      // Largest differences: arcseconds, arcseconds, magnitudes; the geocentric place alone (as the
      // flare search reads the Sun) in arcseconds and in parts of its distance.
      double place = 0, size = 0, magnitude = 0, geocentric = 0, distance = 0;
      for (double jd : instants) {
        ASSERT_TRUE(table.Place(*read, jd)) << jd - from;
        series->Update(jd);
        place = std::max(place, ArcsecondsApart(read->altitude, read->azimuth, series->altitude, series->azimuth));
        size = std::max(size, std::fabs(read->semiDiameter - series->semiDiameter) * 3600);
        magnitude = std::max(magnitude, std::fabs(read->magnitude - series->magnitude));
        ASSERT_EQ(read->time, jd);
        ASSERT_TRUE(table.PlaceGeocentric(*read, jd));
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
  const BodyPlaceTable moonOnly(from, to, {kBodyMoon, 99});
  EXPECT_TRUE(moonOnly.Holds(kBodyMoon));
  EXPECT_FALSE(moonOnly.Holds(99));
  std::unique_ptr<CPlanet> moon(CreateSolarBody(kBodyMoon)), sun(CreateSolarBody(kBodySun));
  moon->Update(from - 1);
  const double before = moon->altitude;
  EXPECT_TRUE(moonOnly.Place(*moon, from));
  EXPECT_TRUE(moonOnly.Place(*moon, to));
  EXPECT_FALSE(moonOnly.Place(*sun, from));
  for (double jd : {from - 1.0, to + 1.0, std::nan("")}) {
    moon->Update(from - 1);
    EXPECT_FALSE(moonOnly.Place(*moon, jd)) << jd;
    EXPECT_EQ(moon->altitude, before);
  }
  // A stop asked before it is made leaves a table that holds no instant.
  const std::atomic<bool> stop{true};
  const BodyPlaceTable stopped(from, to, {kBodyMoon}, &stop);
  EXPECT_FALSE(stopped.Place(*moon, from));
}

}  // namespace
