// The planetary-theory layer against an independent evaluation of the same series (astronomia's
// JavaScript), against a second ephemeris (python3-ephem) and against JPL Horizons for the Moon.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/vsop87/Vsop87.h"

namespace {

struct RefRow {
  std::string body;
  double jd;
  double xyz[3];
};

std::vector<RefRow> ReadRows(const std::string& fixture) {
  std::vector<RefRow> rows;
  std::ifstream in(kvtest::DataPath(fixture));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    RefRow r;
    s >> r.body >> r.jd >> r.xyz[0] >> r.xyz[1] >> r.xyz[2];
    if (s) rows.push_back(r);
  }
  return rows;
}

using BodyFunction = void (*)(double, double*);

BodyFunction FunctionFor(const std::string& body) {
  if (body == "mercury") return GetMercuryHelioCoordsv;
  if (body == "venus") return GetVenusHelioCoordsv;
  if (body == "earth") return GetEarthHelioCoordsv;
  if (body == "mars") return GetMarsHelioCoordsv;
  if (body == "jupiter") return GetJupiterHelioCoordsv;
  if (body == "saturn") return GetSaturnHelioCoordsv;
  if (body == "uranus") return GetUranusHelioCoordsv;
  if (body == "neptune") return GetNeptuneHelioCoordsv;
  if (body == "moon") return GetLunarParentCoordsv;
  return nullptr;
}

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double Length(const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

}  // namespace

// Reference: tests/data/platform/vsop87_astronomia.txt (tools/vsop87/reference.mjs), the same VSOP87B
// and ELP/MPP02 series evaluated by astronomia 4.2.0, seven instants 1900-2100. Tolerance 1e-8 au for
// the planets; the Moon (given in km there) to 1 m.
TEST(Vsop87, AgreesWithIndependentEvaluationOfTheSameSeries) {
  std::vector<RefRow> rows = ReadRows("platform/vsop87_astronomia.txt");
  ASSERT_EQ(rows.size(), 7u * 9u);
  for (const RefRow& r : rows) {
    SCOPED_TRACE(r.body + " " + std::to_string(r.jd));
    if (r.body == "moon") {
      double km[3];
      EvaluateElpMpp02(r.jd, km);
      EXPECT_LT(Distance(km, r.xyz), 0.001);
      double au[3];
      GetLunarParentCoordsv(r.jd, au);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(au[i], r.xyz[i] / kVsop87AuKm, 1e-8);
    } else {
      BodyFunction f = FunctionFor(r.body);
      ASSERT_NE(f, nullptr);
      double xyz[3];
      f(r.jd, xyz);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(xyz[i], r.xyz[i], 1e-8);
    }
  }
}

// Reference: tests/data/platform/vsop87_ephem.txt (tools/vsop87/ephem_reference.py), python3-ephem
// 4.1.4, whose libastro uses a truncated VSOP87 and a truncated ELP2000-82 Moon; its heliocentric
// places were precessed to J2000 by ephem itself. Its stated precision is about one arcsecond: the
// tolerance is 5e-6 of the body's distance for the planets (1 arcsecond) and 1e-5 for the Moon
// (2 arcseconds, about 4 km).
TEST(Vsop87, AgreesWithSecondEphemeris) {
  std::vector<RefRow> rows = ReadRows("platform/vsop87_ephem.txt");
  ASSERT_EQ(rows.size(), 7u * 9u);
  for (const RefRow& r : rows) {
    SCOPED_TRACE(r.body + " " + std::to_string(r.jd));
    BodyFunction f = FunctionFor(r.body);
    ASSERT_NE(f, nullptr);
    double xyz[3];
    f(r.jd, xyz);
    const double relative = r.body == "moon" ? 1e-5 : 5e-6;
    EXPECT_LT(Distance(xyz, r.xyz), relative * Length(r.xyz));
  }
}

// Reference: JPL Horizons, geocentric Moon at 2022-12-25 00:00 TDB (JD 2459938.5), ICRF:
// x = 151595.8828, y = -284757.4091, z = -156748.4114 km. The theory's frame is the J2000 ecliptic;
// it is turned to the equator with the J2000 obliquity 84381.406". The frame bias and the theory's
// own error leave about 0.1 km; tolerance 1 km.
TEST(Vsop87, MoonAgreesWithPublishedEphemeris) {
  double km[3];
  EvaluateElpMpp02(2459938.5, km);
  const double eps = 84381.406 / 3600.0 * 3.14159265358979323846 / 180.0;
  const double eq[3] = {km[0], km[1] * std::cos(eps) - km[2] * std::sin(eps), km[1] * std::sin(eps) + km[2] * std::cos(eps)};
  const double horizons[3] = {151595.8828, -284757.4091, -156748.4114};
  EXPECT_LT(Distance(eq, horizons), 1.0);
}

// Dates far outside the series' span give finite numbers (no crash, no NaN); the planets stay at a
// heliocentric distance of the right order and the Moon near the Earth for the next few thousand years.
TEST(Vsop87, FarDatesGiveFiniteNumbers) {
  const double dates[] = {-1.0e6, 0.0, 1.0e6, 2451545.0 + 365250.0 * 40.0, 1.0e8, -1.0e8};
  for (double jd : dates) {
    for (const char* body : {"mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune", "moon"}) {
      SCOPED_TRACE(std::string(body) + " " + std::to_string(jd));
      double xyz[3] = {NAN, NAN, NAN};
      FunctionFor(body)(jd, xyz);
      for (double v : xyz) EXPECT_TRUE(std::isfinite(v));
    }
  }
  double earth[3], moon[3];
  GetEarthHelioCoordsv(2451545.0 + 3000.0 * 365.25, earth);
  GetLunarParentCoordsv(2451545.0 + 3000.0 * 365.25, moon);
  EXPECT_NEAR(Length(earth), 1.0, 0.03);
  EXPECT_GT(Length(moon) * kVsop87AuKm, 350000.0);
  EXPECT_LT(Length(moon) * kVsop87AuKm, 410000.0);
}

// The functions keep no state: calls in any order give the same bytes.
TEST(Vsop87, ResultDependsOnTheDateAlone) {
  double a[3], b[3], c[3];
  GetMarsHelioCoordsv(2460000.5, a);
  GetMarsHelioCoordsv(2420000.5, c);
  GetLunarParentCoordsv(2440000.5, c);
  GetMarsHelioCoordsv(2460000.5, b);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
}
