// Observer state, horizon and geodetic conversions, and look angles against an independent
// computation (tests/data/satellites/look_angles.txt, made by tools/make_look_angles.py).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"
#include "satellites/Satellite.h"

namespace {

class LookAnglesTest : public ::testing::Test {
 protected:
  void SetUp() override { ApplyEarthModel(1, nullptr); }
};

double AngleDiffDeg(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

TEST_F(LookAnglesTest, AgreeWithIndependentComputation) {
  std::istringstream in(kvtest::ReadFile(kvtest::DataPath("satellites/look_angles.txt")));
  std::string line, name;
  std::unique_ptr<CSGP4_SDP4> sat;
  const EarthConstants k72 = MakeEarthConstants(1);
  int rows = 0, above = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("sat ", 0) == 0) {
      name = line.substr(4);
      std::string l1, l2, error;
      std::getline(in, l1);
      std::getline(in, l2);
      sat = MakeSatelliteFromTle(name, l1, l2, kSgpRevised, &k72, true, error);
      ASSERT_TRUE(sat) << name << ": " << error;
      continue;
    }
    ASSERT_TRUE(sat);
    std::istringstream row(line);
    double jd, el, az, range, rangeRate;
    ASSERT_TRUE(row >> jd >> el >> az >> range >> rangeRate) << line;
    ObserverState obs;
    obs.Set(50.0, 14.0, 300.0, jd);
    SatCalcResult r;
    ASSERT_TRUE(sat->Calc(jd, kCalcLook, &obs, &r)) << name << " " << jd;
    // Asked for: 0.001 degree and 10 m. Measured: 2.1e-7 degree, 2.5 cm, 4e-8 km/s; the bounds below
    // leave room for rounding and still catch a wrong ellipsoid or Earth rotation rate.
    EXPECT_NEAR(r.elevation, el, 1e-5) << name << " " << jd;
    EXPECT_LT(AngleDiffDeg(r.azimuth, az), 1e-5 / std::max(std::cos(el * kDegToRad), 0.05)) << name << " " << jd;
    EXPECT_NEAR(r.range, range, 0.001) << name << " " << jd;
    EXPECT_NEAR(r.rangeRate, rangeRate, 1e-5) << name << " " << jd;
    ++rows;
    if (el > 0) ++above;
  }
  EXPECT_EQ(rows, 27);
  EXPECT_GE(above, 10);
}

TEST_F(LookAnglesTest, ObserverOnTheEquatorAtZeroSiderealAngle) {
  double jd = 2451545.0;
  double gmstDeg = CalcGmst(jd) * kRadToDeg;
  ObserverState o;
  o.Set(0.0, -gmstDeg, 0.0, jd);
  EXPECT_NEAR(std::fmod(o.theta + 1e-12, kTwoPi), 0.0, 1e-9);
  EXPECT_NEAR(o.x, 6378.135, 1e-6);
  EXPECT_NEAR(o.y, 0.0, 1e-6);
  EXPECT_NEAR(o.z, 0.0, 1e-9);
  double w = kTwoPi * 1.00273790934 / 86400.0;
  EXPECT_NEAR(o.vx, 0.0, 1e-9);
  EXPECT_NEAR(o.vy, w * 6378.135, 1e-9);
  EXPECT_DOUBLE_EQ(o.vz, 0.0);
  // WGS-84 moves the observer with the model's radius.
  ApplyEarthModel(2, nullptr);
  o.Recompute();
  EXPECT_NEAR(o.x, 6378.137, 1e-6);
}

// Directions around an observer at (Re, 0, 0): south is -z, east +y, up +x.
TEST_F(LookAnglesTest, AzimuthAndElevationOfEachDirection) {
  double jd = 2451545.0;
  ObserverState o;
  o.Set(0.0, -CalcGmst(jd) * kRadToDeg, 0.0, jd);
  XYZ at(o.x, o.y, o.z);
  struct Case {
    XYZ offset;
    double elevation, azimuth;
  } cases[] = {
      {XYZ(0, 0, 100), 0.0, 0.0},          {XYZ(0, 100, 0), 0.0, 90.0},
      {XYZ(0, 0, -100), 0.0, 180.0},       {XYZ(0, -100, 0), 0.0, 270.0},
      {XYZ(0, 100, 1e-9), 0.0, 90.0},      {XYZ(0, 100, -1e-9), 0.0, 90.0},
      {XYZ(100, 0, 0), 90.0, 0.0},         {XYZ(-100, 0, 0), -90.0, 0.0},
      {XYZ(100, 100, 0), 45.0, 90.0},      {XYZ(0, 100, -100), 0.0, 135.0},
  };
  for (const Case& c : cases) {
    double el, az;
    CalcTopoAzEl(at + c.offset, o, el, az);
    EXPECT_NEAR(el, c.elevation, 1e-6) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    EXPECT_LT(AngleDiffDeg(az, c.azimuth), 1e-6) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    EXPECT_GE(az, 0.0);
    EXPECT_LT(az, 360.0);
  }
  // Straight overhead every output is a number.
  SatCalcResult r{};
  CalcLookAngles(o.x + 500, o.y, o.z, 0, 7.5, 0, o, r);
  EXPECT_DOUBLE_EQ(r.elevation, 90.0);
  EXPECT_TRUE(std::isfinite(r.azimuth) && std::isfinite(r.elevationRate) && std::isfinite(r.angularMotion));
  XYZ sez = CalcTopoSez(at + XYZ(1, 2, 3), o);
  EXPECT_NEAR(sez.x, -3, 1e-9);
  EXPECT_NEAR(sez.y, 2, 1e-9);
  EXPECT_NEAR(sez.z, 1, 1e-9);
}

// Rates agree with differences of positions 0.2 s apart, for a fast and two slow satellites. The slow
// ones show a wrong rate of the frame's turn: one turn per 86400 s instead of the sidereal rate put
// their elevation rates 3e-6 to 7e-6 degrees per second off. What is left, up to 6e-7, is the
// propagator's velocity, which is not exactly the derivative of its positions.
TEST_F(LookAnglesTest, RatesMatchFiniteDifferences) {
  struct Case {
    const char* name;
    const char* line1;
    const char* line2;
    std::vector<double> jds;
  } cases[] = {
      {"ISS", "1 25544U 98067A   24001.50000000  .00016717  00000-0  30306-3 0  9999",
       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579432108", {2460311.06042, 2460311.12778, 2460311.3}},
      {"MOLNIYA 1-53", "1 13070U 82015A   18019.33649993  .00000405  00000-0 -24669-3 0  9992",
       "2 13070  62.4528 108.1401 7349782 265.0722  44.8738  2.00563378262951", {2458138.0, 2458138.2, 2458138.45}},
      {"GEO 10E", "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
       "2 28626   0.0019 286.9433 0000335  13.7918 150.6504  1.00270176  4897", {2453913.0, 2453913.3}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto sat = MakeSatelliteFromTle(c.name, c.line1, c.line2, 2, nullptr, true, error);
    ASSERT_TRUE(sat) << error;
    for (double jd : c.jds) {
      // The two instants as the Julian dates hold them: 0.2 s apart to 1e-4 of it.
      const double before = jd - 0.1 / 86400.0, after = jd + 0.1 / 86400.0, dt = (after - before) * 86400.0;
      ObserverState o0, o1, o2;
      o0.Set(50, 14, 300, before);
      o1.Set(50, 14, 300, jd);
      o2.Set(50, 14, 300, after);
      SatCalcResult r0, r1, r2;
      ASSERT_TRUE(sat->Calc(before, 0, &o0, &r0));
      ASSERT_TRUE(sat->Calc(after, 0, &o2, &r2));
      ASSERT_TRUE(sat->Calc(jd, 0, &o1, &r1));
      EXPECT_NEAR(r1.rangeRate, (r2.range - r0.range) / dt, 1e-4) << c.name << " " << jd;
      const double rise = (r2.elevation - r0.elevation) / dt;
      EXPECT_NEAR(r1.elevationRate, rise, 1e-6 + 1e-5 * std::fabs(r1.elevationRate)) << c.name << " " << jd;
      double move = AngleDiffDeg(r2.azimuth, r0.azimuth) / dt * std::cos(r1.elevation * kDegToRad);
      EXPECT_NEAR(r1.angularMotion, std::hypot(move, rise), 0.01 * r1.angularMotion + 1e-4) << c.name << " " << jd;
    }
  }
}

TEST_F(LookAnglesTest, GeodeticRoundTrip) {
  double jd = 2453912.3;
  struct Case {
    double lat, lon, heightKm;
  } cases[] = {
      {0, 0, 0},       {50, 14, 0.3},        {-33.9, 151.2, 400}, {-89.99999, 10, 800}, {89.9999999, 200, 35786},
      {90, 0, 500},    {-90, 0, 0},          {45, 359.5, 20000},  {-45, 180, -0.4},     {10, 90, 1e5},
  };
  for (const Case& c : cases) {
    ObserverState o;
    o.Set(c.lat, c.lon, c.heightKm * 1000.0, jd);
    double lat, lon, h;
    ASSERT_TRUE(EciToGeodeticDeg(o.GetPosition(), jd, lat, lon, h));
    EXPECT_NEAR(lat, c.lat, 1e-6) << c.lat << " " << c.lon;
    EXPECT_NEAR(h, c.heightKm, 1e-5) << c.lat << " " << c.lon;  // 1 cm, also over the poles
    if (std::fabs(c.lat) < 89.99) {
      EXPECT_LT(AngleDiffDeg(lon, c.lon), 1e-9) << c.lat << " " << c.lon;
    }
    EXPECT_GE(lon, 0.0);
    EXPECT_LT(lon, 360.0);
  }
}

TEST_F(LookAnglesTest, GeodeticConversionRefusesNonFiniteInput) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  double out[4] = {1, 2, 3, 4};
  for (XYZ p : {XYZ(nan, 0, 0), XYZ(7000, nan, 0), XYZ(7000, 0, nan), XYZ(inf, 0, 0), XYZ(7000, 0, -inf)}) {
    EXPECT_FALSE(EciToGeodetic(p.x, p.y, p.z, 2451545.0, out));
  }
  EXPECT_FALSE(EciToGeodetic(7000, 0, 0, nan, out));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 3);
  // The Earth's centre has no latitude to converge to; it still ends.
  EXPECT_TRUE(EciToGeodetic(0, 0, 0, 2451545.0, out));
}

// The geodetic conversion keeps the WGS-72 flattening under WGS-84: a WGS-84 site comes back within
// the flattening difference (tens of metres at most in height).
TEST_F(LookAnglesTest, GeodeticFlatteningStaysWgs72) {
  ApplyEarthModel(2, nullptr);
  ObserverState o;
  o.Set(45, 10, 0, 2451545.0);
  double lat, lon, h;
  ASSERT_TRUE(EciToGeodeticDeg(o.GetPosition(), o.jd, lat, lon, h));
  EXPECT_GT(std::fabs(h) + std::fabs(lat - 45) * 111.0, 1e-6);
  EXPECT_LT(std::fabs(h), 0.01);
  EXPECT_LT(std::fabs(lat - 45), 1e-4);
}

TEST_F(LookAnglesTest, SiteVariantMatchesTheObserverState) {
  struct Site {
    double jd, lat, lon, height;
  } sites[] = {{2451545.0, 50, 14, 300}, {2458928.25, -33.9, 151.2, 0}, {2460000.7, 78, -120, 2500}};
  for (const Site& s : sites) {
    ObserverState o;
    o.Set(s.lat, s.lon, s.height, s.jd);
    SatCalcResult expected, got;
    CalcLookAngles(4000, -3000, 5000, 3.1, 5.2, -2.4, o, expected);
    CalcLookAngles(4000, -3000, 5000, 3.1, 5.2, -2.4, s.jd, s.lat, s.lon, s.height, got);
    for (double SatCalcResult::*field : {&SatCalcResult::elevation, &SatCalcResult::azimuth,
                                         &SatCalcResult::elevationRate, &SatCalcResult::angularMotion,
                                         &SatCalcResult::range, &SatCalcResult::rangeRate})
      EXPECT_EQ(got.*field, expected.*field) << s.jd;
  }
}

// An observer on the equator at local midnight near an equinox: the Earth's shadow lies overhead.
class ShadowCrossingTest : public LookAnglesTest {
 protected:
  void SetUp() override {
    LookAnglesTest::SetUp();
    CalcSunMoonGeocentric(jd, sun, moon);
    const double sunRa = std::atan2(sun[1], sun[0]);
    midnight.Set(0, FModPositive(sunRa + kPi - CalcGmst(jd), kTwoPi) * kRadToDeg, 0, jd);
    noon.Set(0, FModPositive(sunRa - CalcGmst(jd), kTwoPi) * kRadToDeg, 0, jd);
    // Two hours after midnight at 40 degrees north: the shadow's axis is well off the zenith, so
    // each direction meets its edge at its own height.
    offAxis.Set(40, midnight.longitude * kRadToDeg + 30, 500, jd);
  }
  // The crossing found by walking the line in 1 km steps; the line is built from the horizon
  // components of the inertial axes, independently of the routine under test.
  bool Walk(const ObserverState& o, double az, double el, double& height) {
    const double a = az * kDegToRad, e = el * kDegToRad;
    const XYZ sez(-std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e));
    const XYZ o0 = o.GetPosition();
    const XYZ ax = CalcTopoSez(XYZ(o0.x + 1, o0.y, o0.z), o), ay = CalcTopoSez(XYZ(o0.x, o0.y + 1, o0.z), o),
              az3 = CalcTopoSez(XYZ(o0.x, o0.y, o0.z + 1), o);
    auto dot = [](const XYZ& u, const XYZ& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const XYZ dir(dot(sez, ax), dot(sez, ay), dot(sez, az3));
    const double obs[3] = {o0.x, o0.y, o0.z};
    auto dark = [&](double d) {
      const double p[3] = {o0.x + d * dir.x, o0.y + d * dir.y, o0.z + d * dir.z};
      double angle;
      return CalcShadowState(obs, p, sun, moon, angle, 1) == 1.0;
    };
    const bool start = dark(100);
    for (double d = 101; d <= 100000; d += 1) {
      if (dark(d) == start) continue;
      height = XYZ(o0.x + d * dir.x, o0.y + d * dir.y, o0.z + d * dir.z).Length() - 6378.137;
      return true;
    }
    return false;
  }

  const double jd = 2458928.5;  // 2020-03-20 0h UT
  double sun[3], moon[3];
  ObserverState midnight, noon, offAxis;
};

TEST_F(ShadowCrossingTest, BisectionAgreesWithAWalkAlongTheLine) {
  struct Case {
    const ObserverState* o;
    double az, el;
    bool crosses;
  } cases[] = {
      {&midnight, 0, 0, true},  // due north along the horizon leaves the shadow's side
      {&midnight, 90, 10, true},
      {&midnight, 200, 30, true},
      {&midnight, 300, 60, true},
      {&offAxis, 0, 20, true},
      {&offAxis, 90, 20, true},
      {&offAxis, 180, 20, true},
      {&offAxis, 270, 20, true},
      {&midnight, 0, 90, false},  // straight up stays inside the shadow past 100000 km
      {&noon, 0, 90, false},      // at noon the whole line is lit
      {&noon, 120, 5, false},
  };
  for (const Case& c : cases) {
    const ObserverState& o = *c.o;
    double got = -1, walked = -1;
    EXPECT_EQ(FindShadowCrossing(o, c.az, c.el, got), c.crosses) << c.az << " " << c.el;
    ASSERT_EQ(Walk(o, c.az, c.el, walked), c.crosses) << c.az << " " << c.el;
    if (c.crosses) {
      EXPECT_NEAR(got, walked, 1.5) << c.az << " " << c.el;
    }
  }
  double north = 0, south = 0;
  ASSERT_TRUE(FindShadowCrossing(offAxis, 0, 20, north));
  ASSERT_TRUE(FindShadowCrossing(offAxis, 180, 20, south));
  EXPECT_GT(std::fabs(north - south), 100.0) << "the directions are told apart";
  // Looking north along the horizon the line meets the shadow's edge about one Earth radius away,
  // at a height of about (sqrt 2 - 1) Earth radii.
  double h = 0;
  ASSERT_TRUE(FindShadowCrossing(midnight, 0, 0, h));
  EXPECT_NEAR(h, (std::sqrt(2.0) - 1.0) * 6378.137, 100.0);
}

}  // namespace
