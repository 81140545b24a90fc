// The solar-system bodies against an independent computation with the same corrections, magnitudes and
// the Moon's phase against a second ephemeris, and the bodies' edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "astro/SolarSystem.h"

namespace {

constexpr double kAuKm = 149597870.691;

const std::map<std::string, int> kIds = {{"sun", kBodySun},         {"mercury", kBodyMercury}, {"venus", kBodyVenus},
                                         {"moon", kBodyMoon},       {"mars", kBodyMars},       {"jupiter", kBodyJupiter},
                                         {"saturn", kBodySaturn},   {"uranus", kBodyUranus},   {"neptune", kBodyNeptune}};

struct PlaceRow {
  double lat, lon, height, jd;
  std::string body;
  double eclLon, eclLat, ra, dec, topoRa, topoDec, alt, az, dist, topoDist, elong;
};

std::vector<PlaceRow> ReadPlaces() {
  std::vector<PlaceRow> rows;
  std::ifstream in(kvtest::DataPath("astro/planet_places_astronomia.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    PlaceRow r;
    s >> r.lat >> r.lon >> r.height >> r.jd >> r.body >> r.eclLon >> r.eclLat >> r.ra >> r.dec >> r.topoRa >>
        r.topoDec >> r.alt >> r.az >> r.dist >> r.topoDist >> r.elong;
    if (s) rows.push_back(r);
  }
  return rows;
}

// Difference of two angles in degrees, across the 0/360 seam, in arcseconds.
double ArcsecDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d) * 3600.0;
}

// Restores the default observer after a test.
class ObserverGuard {
 public:
  ObserverGuard() : saved_(GetPlanetObserver()) {}
  ~ObserverGuard() { SetPlanetObserver(saved_); }

 private:
  PlanetObserver saved_;
};

void ExpectPlace(const CPlanet& p, const PlaceRow& r) {
  const bool moon = r.body == "moon";
  // Same theory, same corrections: the two computations should agree to well under an arcsecond; the
  // tolerances are those asked of the bodies (planets and Sun a few arcseconds, Moon 10").
  const double tol = moon ? 10.0 : 2.0;
  const double cosDec = std::cos(r.dec * 3.14159265358979323846 / 180.0);
  const double cosTopoDec = std::cos(r.topoDec * 3.14159265358979323846 / 180.0);
  const double cosAlt = std::cos(r.alt * 3.14159265358979323846 / 180.0);
  EXPECT_LT(ArcsecDiff(p.eclLon, r.eclLon) * std::cos(r.eclLat * 3.14159265358979323846 / 180.0), tol);
  EXPECT_LT(ArcsecDiff(p.eclLat, r.eclLat), tol);
  EXPECT_LT(ArcsecDiff(p.ra * 180.0 / 3.14159265358979323846, r.ra) * cosDec, tol);
  EXPECT_LT(ArcsecDiff(p.dec * 180.0 / 3.14159265358979323846, r.dec), tol);
  EXPECT_LT(ArcsecDiff(p.topoRa * 180.0 / 3.14159265358979323846, r.topoRa) * cosTopoDec, tol);
  EXPECT_LT(ArcsecDiff(p.topoDec * 180.0 / 3.14159265358979323846, r.topoDec), tol);
  EXPECT_LT(ArcsecDiff(p.altitude, r.alt), tol);
  EXPECT_LT(ArcsecDiff(p.azimuth, r.az) * cosAlt, tol);
  EXPECT_GE(p.azimuth, 0.0);
  EXPECT_LT(p.azimuth, 360.0);
  EXPECT_GT(p.ra, -3.14159265358979323846);
  EXPECT_LE(p.ra, 3.14159265358979323846);
  if (moon) {
    EXPECT_NEAR(p.distance * kAuKm, r.dist * kAuKm, 1.0);
    EXPECT_NEAR(p.topoDistance * kAuKm, r.topoDist * kAuKm, 1.0);
  } else {
    EXPECT_NEAR(p.distance, r.dist, 1e-6);
    EXPECT_NEAR(p.topoDistance, r.dist, 1e-6);
  }
  EXPECT_LT(ArcsecDiff(p.elongation, r.elong), tol);
}

}  // namespace

// Reference: tests/data/astro/planet_places_astronomia.txt (tools/vsop87/reference.mjs): astronomia's
// own VSOP87B and ELP/MPP02 evaluation, its ecliptic precession, Laskar obliquity, parallax with
// apparent sidereal time and horizontal place with mean sidereal time, for two observers and seven
// instants 1990-2030. Stand-alone bodies and bodies in a container must both agree.
TEST(Planet, PlacesAgreeWithIndependentComputation) {
  ObserverGuard guard;
  std::vector<PlaceRow> rows = ReadPlaces();
  ASSERT_EQ(rows.size(), 2u * 7u * 9u);
  CSolarSystem system(nullptr, true, nullptr);
  for (const PlaceRow& r : rows) {
    SCOPED_TRACE(r.body + " " + std::to_string(r.jd) + " at " + std::to_string(r.lat));
    SetPlanetObserver(MakePlanetObserver(r.lat, r.lon, r.height));
    std::unique_ptr<CPlanet> alone(CreateSolarBody(kIds.at(r.body)));
    ASSERT_TRUE(alone);
    alone->Update(r.jd);
    ExpectPlace(*alone, r);

    system.SetTime(r.jd);
    CPlanet* inSystem = system.FindBody(kIds.at(r.body));
    ASSERT_NE(inSystem, nullptr);
    inSystem->Update(r.jd);
    ExpectPlace(*inSystem, r);
    EXPECT_EQ(inSystem->time, r.jd);
  }
}

// Reference: tests/data/astro/planet_ephem.txt (tools/vsop87/ephem_reference.py), python3-ephem's
// visual magnitudes (photometric formulas fitted to observations) and the Moon's illuminated
// percentage, seven instants 1990-2030. The bodies use a Lambert sphere of the given albedo, which is
// cruder. Figures reached: Mars, Jupiter, Uranus and Neptune within 0.3 magnitude; Saturn within 1.2
// (its rings are not modelled); Mercury and Venus within 1.0 at elongations of 15 degrees or more, but
// only within 3.5 near inferior conjunction (Venus 3.4 fainter, Mercury 1.8 brighter), where a Lambert
// sphere's phase law departs most from the real planets. The Moon's lit fraction (1 - cos elongation)/2 agrees within 0.2 percentage points.
TEST(Planet, MagnitudesAndMoonPhaseArePlausible) {
  const std::map<std::string, double> tolerance = {{"mercury", 1.0}, {"venus", 1.0}, {"mars", 0.3},
                                                   {"jupiter", 0.3}, {"saturn", 1.2}, {"uranus", 0.3},
                                                   {"neptune", 0.3}};
  std::ifstream in(kvtest::DataPath("astro/planet_ephem.txt"));
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    double jd, value;
    std::string body;
    s >> jd >> body >> value;
    SCOPED_TRACE(body + " " + std::to_string(jd));
    std::unique_ptr<CPlanet> p(CreateSolarBody(kIds.at(body)));
    p->Update(jd);
    if (body == "moon") {
      const double lit = (1.0 - std::cos(p->elongation * 3.14159265358979323846 / 180.0)) / 2.0 * 100.0;
      EXPECT_NEAR(lit, value, 0.2);
    } else {
      ASSERT_TRUE(std::isfinite(p->magnitude));
      const bool innerNearConjunction = (body == "mercury" || body == "venus") && p->elongation < 15.0;
      if (innerNearConjunction) {
        EXPECT_NEAR(p->magnitude, value, 3.5);
      } else {
        EXPECT_NEAR(p->magnitude, value, tolerance.at(body));
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, 7 * 8);
}

TEST(Planet, SunMagnitudeFollowsDistance) {
  // 2.5 log10(R^2) - 26.73: about -26.77 near perihelion (0.9833 au in early January).
  CSun sun;
  sun.Update(2451545.0);
  const double r2 = sun.earthHelio[0] * sun.earthHelio[0] + sun.earthHelio[1] * sun.earthHelio[1] +
                    sun.earthHelio[2] * sun.earthHelio[2];
  EXPECT_NEAR(sun.magnitude, 2.5 * std::log10(r2) - 26.73, 1e-5);
  EXPECT_NEAR(sun.magnitude, -26.766, 0.002);
  // The Sun seen from the Earth: elongation 0, not NaN, even where rounding pushes the cosine past 1.
  for (double jd = 2447000.5; jd < 2462000.0; jd += 377.7) {
    sun.Update(jd);
    EXPECT_FALSE(std::isnan(sun.elongation));
    EXPECT_NEAR(sun.elongation, 0.0, 1e-5);
  }
}

TEST(Planet, GetAzElGivesAltitudeFirst) {
  ObserverGuard guard;
  SetPlanetObserver(MakePlanetObserver(50.0, 10.0, 0.0));
  CMars mars;
  double alt = 0.0, az = 0.0;
  mars.GetAzEl(2460000.5, alt, az);
  EXPECT_EQ(alt, mars.altitude);
  EXPECT_EQ(az, mars.azimuth);
  EXPECT_NE(alt, az);
}

TEST(Planet, EarthKeepsOnlyItsHeliocentricPlace) {
  CEarth earth;
  earth.Update(2455000.5);
  EXPECT_EQ(earth.ra, 0.0);
  EXPECT_EQ(earth.dec, 0.0);
  EXPECT_EQ(earth.altitude, 0.0);
  EXPECT_EQ(earth.azimuth, 0.0);
  EXPECT_EQ(earth.distance, 0.0);
  EXPECT_EQ(earth.magnitude, -1.0);
  EXPECT_EQ(earth.elongation, 180.0);
  EXPECT_NEAR(std::sqrt(earth.helio[0] * earth.helio[0] + earth.helio[1] * earth.helio[1] + earth.helio[2] * earth.helio[2]),
              1.0, 0.02);
}

// The Sun's direction for the searches: (d cos dec cos ra, d sin dec, d cos dec sin ra).
TEST(Planet, GeocentricXYZUsesThePolarSecondComponent) {
  CSun sun;
  XYZ v = sun.CalcGeocentricXYZ(2460000.5);
  EXPECT_NEAR(v.x, sun.distance * std::cos(sun.dec) * std::cos(sun.ra), 1e-15);
  EXPECT_NEAR(v.y, sun.distance * std::sin(sun.dec), 1e-15);
  EXPECT_NEAR(v.z, sun.distance * std::cos(sun.dec) * std::sin(sun.ra), 1e-15);
  EXPECT_NEAR(v.Length(), 0.99, 0.02);
}

TEST(Planet, ConstructionDefaults) {
  struct Case {
    int id;
    double radius, albedo;
  } cases[] = {{kBodySun, 695989.0, -1.0}, {kBodyMercury, 2439.7, 0.06}, {kBodyVenus, 6051.0, 0.77},
               {kBodyMoon, 1737.0, 0.12},  {kBodyMars, 3396.0, 0.15},    {kBodyJupiter, 71491.0, 0.51},
               {kBodySaturn, 60267.0, 0.5}, {kBodyUranus, 26200.0, 0.66}, {kBodyNeptune, 25225.0, 0.62}};
  for (const Case& c : cases) {
    std::unique_ptr<CPlanet> p(CreateSolarBody(c.id));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bodyId, c.id);
    EXPECT_EQ(p->radius, c.radius);
    EXPECT_EQ(p->GetRadius(), c.radius);
    EXPECT_EQ(p->albedo, c.albedo);
    EXPECT_EQ(p->magnitude, -1.0);
    EXPECT_EQ(p->brightness, -1.0);
    EXPECT_FALSE(p->visible);
    EXPECT_TRUE(p->pointLike);
    EXPECT_EQ(p->minPixels, 4);
    EXPECT_EQ(p->container, nullptr);
  }
}
