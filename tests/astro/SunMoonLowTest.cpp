// The fast analytic Sun and Moon against an independent ephemeris, the eclipse state of points near the
// Earth and the Moon, and the separation rate.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <erfa.h>

#include "TestSupport.h"
#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"

namespace {

constexpr double kAuKm = 149597870.691;

struct Place {
  double ra, dec, distKm;
};
struct Row {
  double jd;
  Place sun, moon;
};

std::vector<Row> ReadReference() {
  std::vector<Row> rows;
  std::ifstream in(kvtest::DataPath("astro/sunmoon_reference.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ss(line);
    Row r;
    ss >> r.jd >> r.sun.ra >> r.sun.dec >> r.sun.distKm >> r.moon.ra >> r.moon.dec >> r.moon.distKm;
    if (ss) rows.push_back(r);
  }
  return rows;
}

// Angle in degrees between a position (metres) and a catalogue place; the position's length in km.
double MissDeg(const double v[3], const Place& p, double& lengthKm) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  lengthKm = len / 1000.0;
  return AngularSeparationDeg(std::asin(v[2] / len), std::atan2(v[1], v[0]), p.dec * kDegToRad, p.ra * kDegToRad);
}

// 201 instants from 1950 to 2050 computed once with python3-ephem (tools/make_sunmoon_reference.py).
// The series is good to about 0.01 degree for the Sun and a few hundredths of a degree for the Moon.
TEST(SunMoonLowTest, AgreesWithAnIndependentEphemeris) {
  std::vector<Row> rows = ReadReference();
  ASSERT_GE(rows.size(), 200u);
  double worstSun = 0, worstMoon = 0, worstSunKm = 0, worstMoonKm = 0;
  for (const Row& r : rows) {
    double sun[3], moon[3], sunKm, moonKm;
    CalcSunMoonGeocentric(r.jd, sun, moon);
    double s = MissDeg(sun, r.sun, sunKm), m = MissDeg(moon, r.moon, moonKm);
    EXPECT_LT(s, 0.01) << "Sun at jd " << r.jd;
    EXPECT_LT(m, 0.05) << "Moon at jd " << r.jd;
    EXPECT_LT(std::fabs(sunKm - r.sun.distKm), 2e-4 * kAuKm) << "Sun at jd " << r.jd;
    EXPECT_LT(std::fabs(moonKm - r.moon.distKm), 200.0) << "Moon at jd " << r.jd;
    worstSun = std::max(worstSun, s);
    worstMoon = std::max(worstMoon, m);
    worstSunKm = std::max(worstSunKm, std::fabs(sunKm - r.sun.distKm));
    worstMoonKm = std::max(worstMoonKm, std::fabs(moonKm - r.moon.distKm));
  }
  RecordProperty("worst_sun_arcsec", std::to_string(worstSun * 3600));
  RecordProperty("worst_moon_arcsec", std::to_string(worstMoon * 3600));
  RecordProperty("worst_sun_km", std::to_string(worstSunKm));
  RecordProperty("worst_moon_km", std::to_string(worstMoonKm));
}

TEST(SunMoonLowTest, DistancesAtJ2000AndOverAMonth) {
  double sun[3], moon[3];
  CalcSunMoonGeocentric(2451545.0, sun, moon);
  double sunAu = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]) / 1000.0 / kAuKm;
  EXPECT_NEAR(sunAu, 0.9833, 0.0005);
  for (double jd = 2451545.0; jd < 2451545.0 + 60; jd += 0.25) {
    CalcSunMoonGeocentric(jd, sun, moon);
    double km = std::sqrt(moon[0] * moon[0] + moon[1] * moon[1] + moon[2] * moon[2]) / 1000.0;
    EXPECT_GT(km, 356000.0) << jd;
    EXPECT_LT(km, 407000.0) << jd;
  }
}

// A Sun far along +x (metres) and a Moon out of the way unless a case puts it somewhere.
const double kSun[3] = {1.496e11, 0, 0};
const double kMoonAway[3] = {0, 3.844e8, 0};

TEST(ShadowTest, EarthShadowStates) {
  const double obs[3] = {6378.0, 0, 0};
  double angle = 0;
  const double behind[3] = {-7000, 0, 0}, sunward[3] = {7000, 0, 0};
  EXPECT_EQ(CalcShadowState(obs, behind, kSun, kMoonAway, angle, 0), 1.0);
  EXPECT_EQ(CalcShadowState(obs, sunward, kSun, kMoonAway, angle, 0), 0.0);
  // On the edge of the Earth's disk as seen from the point: the Sun is partly hidden.
  const double phi = std::asin(6378.14 / 7000.0);
  const double edge[3] = {-7000 * std::cos(phi), 7000 * std::sin(phi), 0};
  EXPECT_EQ(CalcShadowState(obs, edge, kSun, kMoonAway, angle, 0), 0.5);
  EXPECT_EQ(CalcShadowState(obs, edge, kSun, kMoonAway, angle, 1), 0.0);
  // The Sun angle is taken at the observer: a point straight "up" in y from it is 90 degrees off.
  const double beside[3] = {6378.0, 1000, 0};
  EXPECT_EQ(CalcShadowState(obs, beside, kSun, kMoonAway, angle, 0), 0.0);
  EXPECT_NEAR(angle, kPi / 2, 1e-6);
}

TEST(ShadowTest, MoonShadowStates) {
  const double obs[3] = {6378.0, 0, 0};
  const double point[3] = {7000, 0, 0};
  double angle;
  // The Moon 10000 km sunward of the point covers the Sun completely ...
  const double moonAhead[3] = {17000e3, 0, 0};
  EXPECT_EQ(CalcShadowState(obs, point, kSun, moonAhead, angle, 0), 2.0);
  EXPECT_EQ(CalcShadowState(obs, point, kSun, moonAhead, angle, 1), 2.0);
  // ... and, moved aside by its apparent radius, partly.
  const double rM = std::asin(1738.0 / 10000.0);
  const double moonAside[3] = {(7000 + 10000 * std::cos(rM)) * 1e3, 10000 * std::sin(rM) * 1e3, 0};
  EXPECT_EQ(CalcShadowState(obs, point, kSun, moonAside, angle, 0), 1.5);
  const double moonFar[3] = {(7000 + 10000 * std::cos(0.5)) * 1e3, 10000 * std::sin(0.5) * 1e3, 0};
  EXPECT_EQ(CalcShadowState(obs, point, kSun, moonFar, angle, 0), 0.0);
}

TEST(ShadowTest, PointsInsideABodyGiveAStateNotNan) {
  const double obs[3] = {6378.0, 0, 0};
  double angle = 0;
  // Inside the Earth, inside the Moon, at the Moon's centre, at the Earth's centre.
  const double insideEarth[3] = {-100, 0, 0};
  const double moonAt[3] = {17000e3, 0, 0};
  const double insideMoon[3] = {17000 - 500, 0, 0}, moonCentre[3] = {17000, 0, 0}, earthCentre[3] = {0, 0, 0};
  for (const double* p : {insideEarth, insideMoon, moonCentre, earthCentre}) {
    double s = CalcShadowState(obs, p, kSun, moonAt, angle, 0);
    EXPECT_TRUE(s == 0.0 || s == 0.5 || s == 1.0 || s == 1.5 || s == 2.0) << s;
    EXPECT_FALSE(std::isnan(angle));
  }
  EXPECT_EQ(CalcShadowState(obs, insideEarth, kSun, moonAt, angle, 0), 1.0);
  // Inside the Moon the Moon fills half the sky: fully shadowed, not "sunlit" by a NaN radius.
  EXPECT_EQ(CalcShadowState(obs, insideMoon, kSun, moonAt, angle, 0), 2.0);
}

// The rate against a numerical derivative of the angle.
double AngleBetweenTargets(const double o[3], const double a[3], const double b[3]) {
  double u[3], v[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = a[i] - o[i];
    v[i] = b[i] - o[i];
  }
  double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return std::acos(dot / (lu * lv));
}

TEST(SeparationRateTest, MatchesTheChangeOfTheAngle) {
  struct Case {
    double obs[3], target[3], target2[3], obsVel[3], targetVel[3];
  };
  const Case cases[] = {
      {{6378, 0, 0}, {7000, 500, 300}, {1e8, 2e7, -1e7}, {0, 0.46, 0}, {-1, 7.5, 0.3}},
      {{0, 6378, 0}, {100, 7000, -900}, {-5e5, 4e5, 1e5}, {-0.4, 0, 0}, {6, 1, -3}},
      {{1, 2, 3}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    double rate = CalcSeparationRate(c.obs, c.target, c.target2, c.obsVel, c.targetVel);
    const double dt = 1e-3;
    double o1[3], t1[3], o0[3], t0[3];
    for (int i = 0; i < 3; ++i) {
      o1[i] = c.obs[i] + c.obsVel[i] * dt;
      t1[i] = c.target[i] + c.targetVel[i] * dt;
      o0[i] = c.obs[i] - c.obsVel[i] * dt;
      t0[i] = c.target[i] - c.targetVel[i] * dt;
    }
    double numeric = (AngleBetweenTargets(o1, t1, c.target2) - AngleBetweenTargets(o0, t0, c.target2)) / (2 * dt);
    EXPECT_NEAR(rate, numeric, 1e-6 * std::max(1.0, std::fabs(numeric)));
  }
}

TEST(SeparationRateTest, ZeroOnTheCentreLineAndForRadialMotion) {
  const double obs[3] = {6378, 0, 0}, obsVel[3] = {0, 0.46, 0};
  // The target crosses the line to the second target: sin(theta) is 0, the rate is 0, not inf or NaN.
  const double onLine[3] = {7000, 0, 0}, sunOnLine[3] = {1.5e8, 0, 0}, vel[3] = {0, 7.5, 0};
  double r = CalcSeparationRate(obs, onLine, sunOnLine, obsVel, vel);
  EXPECT_EQ(r, 0.0);
  // Straight behind the observer (theta 180 degrees).
  const double behind[3] = {-1e6, 0, 0};
  EXPECT_EQ(CalcSeparationRate(obs, onLine, behind, obsVel, vel), 0.0);
  // A target moving straight toward a resting observer keeps its angle.
  const double still[3] = {0, 0, 0}, target[3] = {7000, 3000, 1000}, other[3] = {1e5, -2e4, 3e4};
  const double toward[3] = {-(7000 - 6378) * 1e-3, -3000e-3, -1000e-3};
  EXPECT_NEAR(CalcSeparationRate(obs, target, other, still, toward), 0.0, 1e-15);
  // Degenerate input: target on the observer.
  EXPECT_EQ(CalcSeparationRate(obs, obs, other, obsVel, vel), 0.0);
}

// Below 15 degrees the refraction is Bennett's formula solved for the true altitude; the figures were
// found by bisection to 1e-12 degree, so they also show that the four secant steps have converged.
TEST(RefractionTest, LowAltitudesSolveBennettsFormula) {
  struct Case {
    double h, pressure, temperature, want;
  };
  const Case cases[] = {
      {-1.9, 1010, 10, 0.844760368},  {-0.5752, 1010, 10, 0.574727377}, {0, 1010, 10, 0.482220076},
      {5, 1010, 10, 0.160589551},     {10, 1000, -10, 0.094888460},    {14.9, 1020, 25, 0.058285793},
  };
  for (const Case& c : cases) EXPECT_NEAR(CalcRefraction(c.h, c.pressure, c.temperature), c.want, 1e-7) << c.h;
}

TEST(RefractionTest, HighAltitudesAndRangeEnds) {
  struct Case {
    double h, pressure, temperature, want;
  };
  const Case cases[] = {
      {20, 1010, 10, 0.044320791220}, {45, 1013.25, 0, 0.016776153846}, {80, 900, 30, 0.002367320652},
      {-2.01, 1010, 10, 0.0},         {90.01, 1010, 10, 0.0},           {NAN, 1010, 10, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(CalcRefraction(c.h, c.pressure, c.temperature), c.want, 1e-12) << c.h;
  EXPECT_NEAR(CalcRefraction(90, 1010, 10), 0.0, 1e-15);
  // ERFA's refraction (A tan z + B tan^3 z, dry air, 0.55 micrometre): the tangent law is its first term,
  // and the cubic term it leaves out bounds the difference.
  double A, B;
  eraRefco(1010.0, 10.0, 0.0, 0.55, &A, &B);
  for (double h : {16.0, 25.0, 40.0, 60.0, 85.0}) {
    const double t = 1.0 / std::tan(h * kDegToRad);
    const double cubic = std::fabs(B * t * t * t) * kRadToDeg * 3600.0;
    EXPECT_NEAR(CalcRefraction(h, 1010, 10) * 3600.0, (A * t + B * t * t * t) * kRadToDeg * 3600.0, 0.3 + cubic)
        << h;
  }
}

// The older Sun referred to 1900 against ERFA's Earth ephemeris turned to the ecliptic and equinox of
// date (1900 to 2100): a Kepler orbit without perturbations.
TEST(SunPosition1900Test, AgreesWithErfa) {
  double worstLon = 0.0, worstDist = 0.0;
  for (double jd = 2415020.0; jd <= 2488070.0; jd += 1234.567) {
    double pvh[2][3], pvb[2][3], rm[3][3], sun[3], ecl[3];
    eraEpv00(jd, 0.0, pvh, pvb);
    for (int i = 0; i < 3; ++i) sun[i] = -pvh[0][i];
    eraEcm06(jd, 0.0, rm);
    eraRxp(rm, sun, ecl);
    const double wantLon = eraAnp(std::atan2(ecl[1], ecl[0])) * kRadToDeg;
    const double wantDist = eraPm(sun);
    double lon, dist;
    CalcSunPosition1900(jd, lon, dist);
    ASSERT_GE(lon, 0.0);
    ASSERT_LT(lon, 360.0);
    double dLon = std::fabs(lon - wantLon);
    dLon = std::fmin(dLon, 360.0 - dLon);
    worstLon = std::fmax(worstLon, dLon);
    worstDist = std::fmax(worstDist, std::fabs(dist - wantDist));
  }
  // Found 0.012 degree and 1.1e-4 AU (the fixed eccentricity and the Moon's pull on the Earth).
  EXPECT_LT(worstLon, 0.015);
  EXPECT_LT(worstDist, 1.5e-4);
}

}  // namespace
