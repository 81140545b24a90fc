// The engine's series and conversions: nutation, precession, the Earth, apparent star places (ERFA is
// the independent reference) and the horizon conversions.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "StarTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"

namespace {

using startest::kDeg;
constexpr double kArcsec = kDeg / 3600.0;

double Separation(double ra1, double dec1, double ra2, double dec2) {
  double a[3], b[3];
  eraS2c(ra1, dec1, a);
  eraS2c(ra2, dec2, b);
  return eraSepp(a, b);
}

// An engine with no star data at all, in a throw-away working directory.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : dir_(false), engine_(Settings()) {}
  static AstroSettings Settings() {
    AstroSettings s = startest::Switches(false, false, false);
    s.latitudeDeg = 52.5;
    s.longitudeDeg = 13.4;
    s.heightM = 40;
    return s;
  }
  void Observer(double lat, double lon, double height) {
    AstroSettings s = engine_.GetSettings();
    s.latitudeDeg = lat;
    s.longitudeDeg = lon;
    s.heightM = height;
    engine_.SetSettings(s);
  }
  startest::SkyDir dir_;
  CAstroEngine engine_;
};

TEST(NutationTest, WorkedExampleAndErfaOverCenturies) {
  double dpsi, deps;
  CAstroEngine::CalcNutation(2446895.5, dpsi, deps);  // 1987 April 10, 0h TT
  // The example's figures come from the abridged table; the full one differs in the fourth decimal.
  EXPECT_NEAR(dpsi / kArcsec, -3.788, 0.001);
  EXPECT_NEAR(deps / kArcsec, 9.443, 0.001);
  for (double jd = 2415020.5; jd < 2488070.5; jd += 377.3) {
    double ep, ee;
    eraNut80(jd, 0.0, &ep, &ee);
    CAstroEngine::CalcNutation(jd, dpsi, deps);
    EXPECT_NEAR(dpsi, ep, 1e-11) << jd;
    EXPECT_NEAR(deps, ee, 1e-11) << jd;
  }
}

TEST(PrecessionTest, IdentityAtJ2000RoundTripAndErfa) {
  double v0[3] = {0.3, -0.4, std::sqrt(1 - 0.25)};
  for (int direction : {1, -1}) {
    double v[3] = {v0[0], v0[1], v0[2]};
    CAstroEngine::PrecessVector(v, 2451545.0, direction);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], v0[i]);
  }
  for (double jd : {2415020.5, 2440000.5, 2455000.5, 2461000.5, 2470000.5}) {
    double v[3] = {v0[0], v0[1], v0[2]};
    CAstroEngine::PrecessVector(v, jd, -1);
    // ERFA's IAU 2006 precession (frame bias left out: the catalogue places are mean places of J2000).
    double rb[3][3], rp[3][3], rbp[3][3], e[3];
    eraBp06(jd, 0.0, rb, rp, rbp);
    eraRxp(rp, v0, e);
    EXPECT_LT(eraSepp(v, e), 0.01 * kArcsec) << jd;
    CAstroEngine::PrecessVector(v, jd, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], v0[i], 1e-14);
  }
}

TEST(EarthTest, HeliocentricStateMatchesErfa) {
  for (double tt : {2451545.0, 2455197.5, 2461386.5, 2447000.5}) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(tt, 0.0, pvh, pvb);
    double p[3];
    CAstroEngine::CalcEarthHeliocentric(tt, p);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], pvh[0][i], 3e-7) << tt;
  }
}

TEST_F(EngineTest, ObserverGeocentricTermsMatchErfa) {
  struct Case {
    double lat, height;
  };
  for (const Case& c : {Case{52.5, 40}, Case{-33.9, 1200}, Case{0, 2500}, Case{89.9, 0}, Case{-90, 0}}) {
    Observer(c.lat, 10, c.height);
    double xyz[3];
    eraGd2gc(ERFA_WGS84, 0.0, c.lat * kDeg, c.height, xyz);
    const double r = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
    // 1e-10 of an Earth radius is 0.6 mm.
    EXPECT_NEAR(engine_.GetGeocentricLatitude() * kDeg, std::asin(xyz[2] / r), 1e-10) << c.lat;
    EXPECT_NEAR(engine_.GetGeocentricDistance(), r / 6378137.0, 1e-10) << c.lat;
    if (c.lat < 0) {
      EXPECT_LT(engine_.GetGeocentricLatitude(), 0);
    }
  }
  Observer(0, 0, 500);
  EXPECT_EQ(engine_.GetGeocentricLatitude(), 0.0);
  EXPECT_DOUBLE_EQ(engine_.GetGeocentricDistance(), 1 + 500 / 6378137.0);
}

TEST_F(EngineTest, DynamicalTimeIsAlwaysAdded) {
  AstroSettings s = engine_.GetSettings();
  s.deltaTSeconds = 69.2;
  engine_.SetSettings(s);
  EXPECT_DOUBLE_EQ(engine_.UtToTt(2460000.5), 2460000.5 + 69.2 / 86400);
}

TEST(Atan2PositiveTest, QuadrantsAndAxes) {
  const double pi = startest::kDeg * 180;
  struct Case {
    double y, x, expected;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, pi / 2}, Case{-1, 0, 1.5 * pi}, Case{0, 2, 0}, Case{0, -2, pi},
                        Case{1, 1, pi / 4}, Case{1, -1, 0.75 * pi}, Case{-1, -1, 1.25 * pi}, Case{-1, 1, 1.75 * pi}})
    EXPECT_NEAR(Atan2Positive(c.y, c.x), c.expected, 1e-15) << c.y << " " << c.x;
}

TEST_F(EngineTest, HorizonRoundTripToANanoradian) {
  struct Site {
    double lat, lon;
  };
  const double jd = 2461387.2345;
  for (const Site& site : {Site{52.5, 13.4}, Site{-33.9, -70.6}, Site{0.0, -150.0}, Site{78.2, 15.6}}) {
    Observer(site.lat, site.lon, 0);
    for (double ra = 0.05; ra < 6.28; ra += 0.61)
      for (double dec = -1.5; dec < 1.55; dec += 0.37) {
        double alt, az, ra2, dec2, H;
        RaDecToAltAz(jd, ra, dec, alt, az);
        EXPECT_GE(az, 0.0);
        EXPECT_LT(az, 360.0);
        AltAzToRaDec(jd, alt, az, ra2, dec2, H);
        EXPECT_GE(ra2, 0.0);
        EXPECT_LT(ra2, 2 * 3.14159265358979323846);
        EXPECT_LT(Separation(ra, dec, ra2, dec2), 1e-9) << site.lat << " " << ra << " " << dec;
        // The member form with precession to J2000 and back lands on the same place.
        double r0, d0, r1, d1;
        engine_.AltAzToRaDec(jd, alt, az, r0, d0, true);
        engine_.Precess(jd, r0, d0, r1, d1, -1);
        EXPECT_LT(Separation(ra, dec, r1, d1), 1e-9);
      }
  }
}

TEST_F(EngineTest, MeridianAzimuthAndZenith) {
  Observer(40, 0, 0);
  const double jd = 2461387.5;
  const double lst = engine_.CalcLocalSiderealTime(jd);
  double alt, az;
  RaDecToAltAz(jd, lst, 60 * kDeg, alt, az);  // north of the zenith
  EXPECT_NEAR(az, 0.0, 1e-9);
  EXPECT_NEAR(alt, 70.0, 1e-9);
  RaDecToAltAz(jd, lst, 10 * kDeg, alt, az);  // south of it
  EXPECT_NEAR(az, 180.0, 1e-9);
  EXPECT_NEAR(alt, 60.0, 1e-9);
  // Rounding may put the sine just past 1 at the zenith: the asin is clamped, never NaN.
  RaDecToAltAz(jd, lst, 40 * kDeg, alt, az);
  EXPECT_FALSE(std::isnan(alt));
  EXPECT_NEAR(alt, 90.0, 1e-6);
}

TEST_F(EngineTest, DiurnalAberration) {
  Observer(0, 0, 0);
  const double k = 1.5472e-6;
  // At the pole (cos dec exactly 0) the right ascension stays and the declination still moves.
  double ra = 1.0, dec = kDeg * 90;
  const double lst = 2.0;
  engine_.ApplyDiurnalAberration(lst, 0.0, 1.0, ra, dec);
  EXPECT_EQ(ra, 1.0);
  EXPECT_NEAR(dec, kDeg * 90 + k * std::sin(lst - 1.0), 1e-15);
  // The member conversion includes it, the free one does not: they differ by about 0.3" at most.
  double a1, z1, a2, z2;
  engine_.RaDecToAltAz(2461387.5, 1.0, 0.2, a1, z1);
  RaDecToAltAz(2461387.5, 1.0, 0.2, a2, z2);
  EXPECT_GT(std::fabs(a1 - a2) + std::fabs(z1 - z2), 0.0);
  EXPECT_LT(std::fabs(a1 - a2) * 3600, 0.33);
}

// Apparent places of date by ERFA: space motion and parallax, light deflection, aberration with the
// barycentric velocity, IAU 2006 precession and IAU 1980 nutation.
void ErfaApparent(double tt, double ra, double dec, double pmRaCy, double pmDecCy, double plxRad, double rv,
                  double& raOut, double& decOut) {
  double pvh[2][3], pvb[2][3];
  eraEpv00(tt, 0.0, pvh, pvb);
  double p[3], p1[3], p2[3];
  eraPmpx(ra, dec, pmRaCy / 100, pmDecCy / 100, plxRad / ERFA_DAS2R, rv, (tt - ERFA_DJ00) / ERFA_DJY, pvb[0], p);
  double eh[3], em;
  eraPn(pvh[0], &em, eh);
  eraLdsun(p, eh, em, p1);
  double v[3];
  eraSxp(ERFA_AULT / ERFA_DAYSEC, pvb[1], v);
  eraAb(p1, v, em, std::sqrt(1 - eraPdp(v, v)), p2);
  double rb[3][3], rp[3][3], rbp[3][3], rn[3][3], r[3][3], out[3];
  eraBp06(tt, 0.0, rb, rp, rbp);
  eraNutm80(tt, 0.0, rn);
  eraRxr(rn, rp, r);
  eraRxp(r, p2, out);
  eraC2s(out, &raOut, &decOut);
  raOut = eraAnp(raOut);
}

TEST_F(EngineTest, ApparentPlacesOfBrightStarsAgreeWithErfa) {
  struct StarData {
    const char* name;
    double raDeg, decDeg, pmRaCosDecMas, pmDecMas, plxMas, rv;
  };
  const StarData stars[] = {
      {"Sirius", 101.28715533, -16.71611586, -546.01, -1223.07, 379.21, -5.5},
      {"Vega", 279.23473479, 38.78368896, 200.94, 286.23, 130.23, -13.5},
      {"Polaris", 37.95456067, 89.26410897, 44.48, -11.85, 7.54, -17.4},
      {"Rigil Kentaurus", 219.90205833, -60.83399269, -3679.25, 473.67, 754.81, -21.4},
      {"Arcturus", 213.91530029, 19.18240916, -1093.39, -2000.06, 88.83, -5.2},
  };
  const double masToRad = kArcsec / 1000;
  for (double tt : {2451545.0, 2447966.25, 2455368.75, 2461386.9, 2465000.1}) {
    CAstroState state(false);
    engine_.UpdateEarth(state, tt - engine_.GetSettings().deltaTSeconds / 86400);
    for (const StarData& s : stars) {
      const double dec = s.decDeg * kDeg;
      const double pmRa = s.pmRaCosDecMas / std::cos(dec) * masToRad * 100;
      const double pmDec = s.pmDecMas * masToRad * 100;
      BSCSTAR place;
      engine_.ReduceStarPlace(state, tt, s.raDeg * kDeg, dec, pmRa, pmDec, s.rv, s.plxMas * masToRad, place);
      double ra, de;
      ErfaApparent(tt, s.raDeg * kDeg, dec, pmRa, pmDec, s.plxMas * masToRad, s.rv, ra, de);
      EXPECT_LT(Separation(place.apparentRa, place.apparentDec, ra, de), 0.1 * kArcsec) << s.name << " " << tt;
      EXPECT_DOUBLE_EQ(place.cosDec, std::cos(place.apparentDec));
    }
  }
}

TEST_F(EngineTest, LightDeflectionNearTheSunAndBehindIt) {
  const double jd = 2461387.5;
  CAstroState state(false);
  engine_.UpdateEarth(state, jd);
  const double tt = engine_.UtToTt(jd);
  // Direction of the Sun seen from the Earth, J2000.
  const double* E = state.earthPosition;
  double sunRa = std::atan2(-E[1], -E[0]), sunDec = std::atan2(-E[2], std::hypot(E[0], E[1]));
  // Without motion and parallax the only difference between two places 0.5 deg apart in declination
  // from the Sun is the deflection; compare with a star far from the Sun by the same rotation.
  auto reduce = [&](double ra, double dec, BSCSTAR& out) {
    engine_.ReduceStarPlace(state, tt, ra, dec, 0, 0, 0, 0, out);
  };
  for (double offsetDeg : {0.5, 0.1, 0.0}) {
    BSCSTAR near;
    reduce(sunRa, sunDec + offsetDeg * kDeg, near);
    EXPECT_TRUE(std::isfinite(near.apparentRa) && std::isfinite(near.apparentDec)) << offsetDeg;
  }
  // At 0.5 deg the deflection is 1.974e-8 x 2 / 0.0087 rad, about 0.9", away from the Sun: measured
  // against the same place reduced with the Earth moved far enough for the Sun to be elsewhere.
  CAstroState far(false);
  far.earthPosition[0] = -E[0];
  far.earthPosition[1] = -E[1];
  far.earthPosition[2] = -E[2];
  for (int i = 0; i < 3; ++i) far.earthVelocity[i] = state.earthVelocity[i];
  BSCSTAR a, b;
  engine_.ReduceStarPlace(state, tt, sunRa, sunDec + 0.5 * kDeg, 0, 0, 0, 0, a);
  engine_.ReduceStarPlace(far, tt, sunRa, sunDec + 0.5 * kDeg, 0, 0, 0, 0, b);
  const double shift = Separation(a.apparentRa, a.apparentDec, b.apparentRa, b.apparentDec) / kArcsec;
  const double en = std::sqrt(E[0] * E[0] + E[1] * E[1] + E[2] * E[2]);
  EXPECT_NEAR(shift, 1.974e-8 / std::tan(0.25 * kDeg) / en / kArcsec, 0.02);
  EXPECT_GT(a.apparentDec, b.apparentDec);  // pushed away from the Sun, which is south of it
}

TEST_F(EngineTest, StarCacheFollowsTheEarthState) {
  const double jd = 2461387.5;
  BSCSTAR s, t;
  s.meanRa = t.meanRa = 1.2;
  s.meanDec = t.meanDec = 0.4;
  auto stamp = [&] { return engine_.ViewState().earthStamp; };
  engine_.UpdateStar(jd, &s);
  const double ra0 = s.apparentRa, alt0 = s.altitude;
  const auto first = stamp();
  engine_.UpdateStar(jd, &s);  // same date: nothing is recomputed
  EXPECT_EQ(stamp(), first);
  engine_.UpdateStar(jd + 900 / 86400.0, &s);  // within 906 s: only the horizon place moves
  EXPECT_EQ(stamp(), first);
  EXPECT_EQ(s.apparentRa, ra0);
  EXPECT_NE(s.altitude, alt0);
  engine_.UpdateStar(jd + 1807 / 86400.0, &s);  // 907 s after the last Earth update
  EXPECT_NE(stamp(), first);
  EXPECT_NE(s.apparentRa, ra0);
  // After a reset an unchanged date recomputes the Earth and the place.
  const auto second = stamp();
  engine_.ResetStarCaches();
  engine_.UpdateStar(jd + 1807 / 86400.0, &s);
  EXPECT_NE(stamp(), second);

  // A clock jump: t was placed a year ago; s moves the Earth; t's next update must not keep a place a
  // year old although the Earth does not move again in that call.
  engine_.UpdateStar(jd - 365, &t);
  engine_.UpdateStar(jd, &s);
  engine_.UpdateStar(jd + 10 / 86400.0, &t);
  BSCSTAR fresh;
  engine_.ReduceStarPlace(engine_.ViewState(), engine_.UtToTt(jd + 10 / 86400.0), t.meanRa, t.meanDec, 0, 0, 0, 0,
                          fresh);
  EXPECT_LT(Separation(t.apparentRa, t.apparentDec, fresh.apparentRa, fresh.apparentDec), 0.01 * kArcsec);
}

// A search places a star by the instant alone: whatever instants its state was brought to before, and
// in whatever order, the place at an instant is the same to the last bit; the Earth of a step is
// computed once (its stamp comes back), and every instant within 906 s of the first one takes the
// first one's Earth and apparent place.
TEST_F(EngineTest, ASearchPlacesAStarByTheInstantAlone) {
  const double origin = 2461387.5;
  auto at = [&](double seconds) { return origin + seconds / 86400.0; };
  BSCSTAR model;
  model.meanRa = 1.2;
  model.meanDec = 0.4;
  model.pmRa = 1e-6;
  model.pmDec = -2e-6;
  struct Place {
    double alt, az, ra, dec;
    std::uint64_t stamp;
  };
  // The state's first instant is the origin; then the instants visited before, then the one looked at.
  auto place = [&](const std::vector<double>& before, double seconds) {
    auto state = engine_.CreateSearchState();
    BSCSTAR star = model;
    engine_.UpdateStar(*state, origin, &star);
    for (double s : before) engine_.UpdateStar(*state, at(s), &star);
    engine_.UpdateStar(*state, at(seconds), &star);
    return Place{star.altitude, star.azimuth, star.apparentRa, star.apparentDec, state->earthStamp};
  };
  struct Case {
    const char* what;
    std::vector<double> before;  // seconds from the origin
    double seconds;
  };
  const Case cases[] = {
      {"after a far instant", {2000}, 300},
      {"after instants on either side", {-1500, 4000, 2500, 100}, 300},
      {"in the next step, after the first one again", {1000, 10, 1200}, 1500},
      {"hours away, after a round trip", {-7200, 30000, 0}, 20000},
  };
  for (const Case& c : cases) {
    const Place direct = place({}, c.seconds), roundabout = place(c.before, c.seconds);
    EXPECT_EQ(roundabout.alt, direct.alt) << c.what;
    EXPECT_EQ(roundabout.az, direct.az) << c.what;
    EXPECT_EQ(roundabout.ra, direct.ra) << c.what;
    EXPECT_EQ(roundabout.dec, direct.dec) << c.what;
  }

  auto state = engine_.CreateSearchState();
  BSCSTAR star = model;
  engine_.UpdateStar(*state, origin, &star);
  const Place first{star.altitude, star.azimuth, star.apparentRa, star.apparentDec, state->earthStamp};
  engine_.UpdateStar(*state, at(900), &star);
  EXPECT_EQ(state->earthStamp, first.stamp);
  EXPECT_EQ(star.apparentRa, first.ra);
  EXPECT_NE(star.altitude, first.alt);
  engine_.UpdateStar(*state, at(907), &star);  // the next step
  EXPECT_NE(state->earthStamp, first.stamp);
  EXPECT_NE(star.apparentRa, first.ra);
  engine_.UpdateStar(*state, at(-600), &star);  // back in the first step: its Earth, not a new one
  EXPECT_EQ(state->earthStamp, first.stamp);
  EXPECT_EQ(star.apparentRa, first.ra);
  // The step's place is the true one for its instant, not only a repeatable one.
  BSCSTAR fresh;
  engine_.ReduceStarPlace(*state, engine_.UtToTt(origin), model.meanRa, model.meanDec, model.pmRa, model.pmDec, 0, 0,
                          fresh);
  EXPECT_EQ(fresh.apparentRa, first.ra);
  EXPECT_EQ(fresh.apparentDec, first.dec);
}

// A search computes for the site of its making: a change of the engine's site reaches the searches
// made after it, never one under way.
TEST_F(EngineTest, ASearchStateKeepsTheSiteOfItsMaking) {
  const double jd = 2461387.5;
  BSCSTAR model;
  model.meanRa = 1.2;
  model.meanDec = 0.4;
  auto running = engine_.CreateSearchState();
  BSCSTAR before = model;
  engine_.UpdateStar(*running, jd, &before);
  Observer(-33.9, 151.2, 50);
  auto later = engine_.CreateSearchState();
  BSCSTAR stillBefore = model, after = model;
  engine_.UpdateStar(*running, jd, &stillBefore);
  engine_.UpdateStar(*later, jd, &after);
  EXPECT_EQ(stillBefore.altitude, before.altitude);
  EXPECT_EQ(stillBefore.azimuth, before.azimuth);
  EXPECT_GT(std::fabs(after.altitude - before.altitude), 1.0);
  double alt, az;
  engine_.RaDecToAltAz(jd, after.apparentRa, after.apparentDec, alt, az);
  EXPECT_NEAR(alt, after.altitude, 1e-9);
}

// ---- Routines the engine offers beside its conversions ----

// ERFA's refraction for the apparent zenith distance z: A tan z + B tan^3 z (dry air, 0.55 micrometre),
// a model it holds good to zenith distances of about 75 degrees.
double ErfaRefractionDeg(double apparentAltDeg, double pressure, double temperature) {
  double A, B;
  eraRefco(pressure, temperature, 0.0, 0.55, &A, &B);
  const double t = std::tan((90.0 - apparentAltDeg) * kDeg);
  return (A * t + B * t * t * t) / kDeg;
}

// Each of the four formulas against ERFA from 15 degrees up, for four atmospheres. The formulas, fitted
// to older refraction tables, run 3 to 4 % above ERFA's model (9" at 15 degrees); 5 % and 1" still catch
// a pressure or temperature left out (15 % at 900 mbar and 30 C). Near the horizon, where ERFA's model no
// longer holds, the formula for the true altitude and the one for the apparent altitude undo each other,
// and the horizon value is the standard half degree.
TEST(RefractionFormulasTest, AgreeWithErfaAndWithEachOther) {
  struct Air {
    double pressure, temperature;
  };
  for (const Air& air : {Air{1010, 10}, Air{1013.25, 0}, Air{900, 30}, Air{1040, -25}}) {
    for (double a = 15.0; a <= 90.0; a += 2.5) {
      const double erfa = ErfaRefractionDeg(a, air.pressure, air.temperature);
      const double trueAlt = a - erfa;
      const double tolerance = 1.0 / 3600 + 0.05 * erfa;
      EXPECT_NEAR(CAstroEngine::RefractionOfApparentAltitude(a, air.pressure, air.temperature), erfa, tolerance)
          << a << " " << air.pressure;
      EXPECT_NEAR(CAstroEngine::RefractionOfTrueAltitude(trueAlt, air.pressure, air.temperature), erfa, tolerance)
          << a << " " << air.pressure;
      EXPECT_NEAR(CAstroEngine::RefractionIterated(trueAlt, air.pressure, air.temperature), erfa, tolerance)
          << a << " " << air.pressure;
      if (air.pressure == 1010 && air.temperature == 10) {
        EXPECT_NEAR(CAstroEngine::RefractionOfTrueAltitude(trueAlt), erfa, tolerance) << a;
      }
    }
    for (double a = -1.0; a < 15.0; a += 0.5) {
      const double r = CAstroEngine::RefractionOfApparentAltitude(a, air.pressure, air.temperature);
      EXPECT_NEAR(CAstroEngine::RefractionIterated(a - r, air.pressure, air.temperature), r, 0.01 / 60) << a;
    }
  }
  // Saemundsson's and Bennett's formulas were fitted to the same table (1010 mbar, 10 C) and agree on it
  // to 0.07' from the horizon up.
  for (double a = 0.0; a < 15.0; a += 0.25) {
    const double r = CAstroEngine::RefractionOfApparentAltitude(a, 1010, 10);
    EXPECT_NEAR(CAstroEngine::RefractionOfTrueAltitude(a - r), r, 0.07 / 60) << a;
    EXPECT_NEAR(CAstroEngine::RefractionOfTrueAltitude(a - r, 1010, 10), r, 0.07 / 60) << a;
  }
  EXPECT_NEAR(CAstroEngine::RefractionOfApparentAltitude(0.0, 1010, 10) * 60, 34.5, 0.5);
  EXPECT_NEAR(CAstroEngine::RefractionOfTrueAltitude(0.0) * 60, 28.9, 0.5);
  // The zenith has none, and outside -2 to 90 degrees the formulas give nothing rather than their poles.
  EXPECT_NEAR(CAstroEngine::RefractionOfTrueAltitude(90.0, 1010, 10), 0.0, 1e-6 / 60);
  EXPECT_NEAR(CAstroEngine::RefractionOfApparentAltitude(90.0, 1010, 10), 0.0, 1e-6 / 60);
  EXPECT_EQ(CAstroEngine::RefractionIterated(90.0, 1010, 10), 0.0);
  for (double h : {-5.11, -4.4, -2.01, 90.01, std::nan("")}) {
    EXPECT_EQ(CAstroEngine::RefractionOfTrueAltitude(h), 0.0) << h;
    EXPECT_EQ(CAstroEngine::RefractionOfTrueAltitude(h, 1010, 10), 0.0) << h;
    EXPECT_EQ(CAstroEngine::RefractionOfApparentAltitude(h, 1010, 10), 0.0) << h;
    EXPECT_EQ(CAstroEngine::RefractionIterated(h, 1010, 10), 0.0) << h;
  }
}

// The Moon of the planetary-theory layer against ERFA's Moon (eraMoon98, a different theory good to a
// few arcseconds), and the Earth recovered from the Earth-Moon barycentre: the barycentre made from
// ERFA's heliocentric Earth and Moon gives ERFA's Earth back with the engine's Moon.
TEST(MoonAndBarycentreTest, AgreeWithErfa) {
  double worstAngle = 0, worstDistance = 0;
  for (double tt = 2433282.5; tt < 2469807.5; tt += 987.654) {
    double pv[2][3], moon[3];
    eraMoon98(tt, 0.0, pv);
    CAstroEngine::CalcMoonGeocentric(tt, moon);
    const double km = ERFA_DAU / 1000.0;
    worstAngle = std::max(worstAngle, eraSepp(moon, pv[0]) / kArcsec);
    worstDistance = std::max(worstDistance, std::fabs(eraPm(moon) - eraPm(pv[0])) * km);

    double pvh[2][3], pvb[2][3];
    eraEpv00(tt, 0.0, pvh, pvb);
    double emb[3], earth[3];
    for (int i = 0; i < 3; ++i) emb[i] = pvh[0][i] + pv[0][i] / 82.300585;
    CAstroEngine::EarthFromBarycentre(emb, moon, earth);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(earth[i] * km, pvh[0][i] * km, 0.5) << tt;
    // The shift itself is the Earth's monthly swing of 4330 to 4940 km about the barycentre.
    double shift[3];
    eraPmp(emb, earth, shift);
    EXPECT_GT(eraPm(shift) * km, 4300.0);
    EXPECT_LT(eraPm(shift) * km, 4960.0);
  }
  EXPECT_LT(worstAngle, 10.0) << "arcseconds";
  EXPECT_LT(worstDistance, 10.0) << "km";
  RecordProperty("worst_moon_arcsec", std::to_string(worstAngle));
  RecordProperty("worst_moon_km", std::to_string(worstDistance));
}

// The apparent sidereal time in seconds of time against ERFA's (IAU 1982 mean sidereal time and the
// 1994 equation of the equinoxes); and the two further horizon conversions against the ones they stand
// beside and ERFA's hour-angle conversion.
TEST_F(EngineTest, ApparentSiderealTimeAndHorizonFormsAgreeWithErfa) {
  AstroSettings s = engine_.GetSettings();
  s.deltaTSeconds = 65;
  engine_.SetSettings(s);
  for (double jd = 2433282.5; jd < 2469807.5; jd += 733.21) {
    const double seconds = engine_.CalcApparentSiderealTimeSeconds(jd);
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    const double diff = std::remainder(seconds - eraGst94(jd, 0.0) / (2 * ERFA_DPI) * 86400.0, 86400.0);
    EXPECT_LT(std::fabs(diff), 1e-3) << jd;
  }
  Observer(-33.9, -70.6, 600);
  const double jd = 2461387.2345;
  const double lst = engine_.CalcLocalSiderealTime(jd);
  for (double ra = 0.1; ra < 6.28; ra += 0.77)
    for (double dec = -1.4; dec < 1.5; dec += 0.41) {
      double alt, az, alt2, az2;
      engine_.RaDecToAltAzAtLstPlain(lst, ra, dec, alt, az);
      engine_.RaDecToAltAzPlain(jd, ra, dec, alt2, az2);
      EXPECT_NEAR(alt, alt2, 1e-12);
      EXPECT_NEAR(az, az2, 1e-12);
      double eAz, eEl;
      eraHd2ae(lst - ra, dec, -33.9 * kDeg, &eAz, &eEl);
      EXPECT_NEAR(alt, eEl / kDeg, 1e-9) << ra << " " << dec;
      EXPECT_NEAR(std::remainder(az - eAz / kDeg, 360.0), 0.0, 1e-9) << ra << " " << dec;
      engine_.RaDecToAltAzAtLst(lst, ra, dec, alt, az);
      engine_.RaDecToAltAz(jd, ra, dec, alt2, az2);
      EXPECT_NEAR(alt, alt2, 1e-12);
      EXPECT_NEAR(az, az2, 1e-12);
    }
}

}  // namespace
