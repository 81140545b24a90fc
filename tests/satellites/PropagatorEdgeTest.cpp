// Orbits at the edges of the theory: retrograde-equatorial, geostationary with the node anywhere,
// circular and near-circular under drag, sets without a usable mean motion.
#include <gtest/gtest.h>

#include <cmath>

#include "TleTestSupport.h"
#include "core/AngleConstants.h"
#include "satellites/EarthModel.h"
#include "satellites/Keplerian.h"
#include "satellites/SatFilter.h"
#include "satellites/Satellite.h"
#include "satellites/SgpCore.h"

namespace {

std::unique_ptr<CSGP4_SDP4> Make(const kvtest::TleFields& f, int model) {
  std::string l1, l2, error;
  kvtest::MakeTle(f, l1, l2);
  auto sat = MakeSatelliteFromTle("TEST", l1, l2, model, nullptr, true, error);
  EXPECT_TRUE(sat) << error;
  return sat;
}

bool Finite(const XYZ& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Largest distance between the states of two variants over a day, or -1 when either fails.
double MaxDifference(const kvtest::TleFields& f, int modelA, int modelB, double step = 60.0) {
  auto a = Make(f, modelA), b = Make(f, modelB);
  double worst = 0.0;
  for (double t = 0.0; t <= 1440.0; t += step) {
    XYZ pa, va, pb, vb;
    if (a->Propagate(t, pa, va) != 0 || b->Propagate(t, pb, vb) != 0) return -1.0;
    if (!Finite(pa) || !Finite(pb)) return -1.0;
    worst = std::max(worst, (pa - pb).Length());
  }
  return worst;
}

class PropagatorEdgeTest : public ::testing::Test {
 protected:
  void SetUp() override { ApplyEarthModel(1, nullptr); }
};

// 1 + cos i vanishes for a retrograde-equatorial orbit; the long-period coefficient then uses a tiny
// fixed divisor in every variant instead of dividing by zero.
TEST_F(PropagatorEdgeTest, RetrogradeEquatorialOrbitsStayFinite) {
  struct Case {
    double revPerDay;
    double tolKm;  // agreement of the variants
  } cases[] = {{15.2, 0.01}, {1.0027, 5.0}, {2.006, 5.0}};
  for (const Case& c : cases) {
    kvtest::TleFields f;
    f.incl = 180.0;
    f.ecc7 = 10000;
    f.revPerDay = c.revPerDay;
    for (int m : {1, 3}) {
      double d = MaxDifference(f, m, 2);
      EXPECT_GE(d, 0.0) << c.revPerDay << " model " << m;
      EXPECT_LT(d, c.tolKm) << c.revPerDay << " model " << m;
    }
  }
}

// Near-equatorial deep-space orbits go through the Lyddane form of the lunar-solar terms, which finds
// the node again with atan2; the new node must stay within pi of the old one, or a node between 270
// and 360 degrees jumps by a full turn and the argument of perigee by 2 pi cos i, which puts an
// inclined geostationary satellite hundreds to thousands of km off.
TEST_F(PropagatorEdgeTest, GeostationaryAgreesForAnyNode) {
  for (double node : {80.0, 200.0, 300.0, 359.0})
  for (double incl : {0.05, 3.0, 9.5}) {
    kvtest::TleFields f;
    f.incl = incl;
    f.node = node;
    f.ecc7 = 2000;
    f.argp = 10.0;
    f.revPerDay = 1.00271;
    for (int m : {1, 3}) {
      double d = MaxDifference(f, m, 2);
      EXPECT_GE(d, 0.0) << node << " " << incl << " model " << m;
      EXPECT_LT(d, 2.0) << node << " " << incl << " model " << m;
    }
  }
}

// A near-circular orbit under heavy drag: the drag series pushes the mean eccentricity a hair below
// zero, which is rounding, not an escape from the theory; all variants carry on and agree.
TEST_F(PropagatorEdgeTest, NearCircularHighDragKeepsPropagating) {
  kvtest::TleFields f;
  f.ecc7 = 10;
  f.bstar = " 50000-3";
  f.revPerDay = 15.75;
  f.argp = 0.0;
  f.mo = 270.0;
  for (int m : {1, 3}) {
    double d = MaxDifference(f, m, 2, 10.0);
    EXPECT_GE(d, 0.0) << "model " << m;
    EXPECT_LT(d, 0.01) << "model " << m;
  }
}

// Exactly circular with the full drag terms in use (perigee above 220 km): the terms that divide by
// the eccentricity are dropped below 1e-4 instead of becoming infinite.
TEST_F(PropagatorEdgeTest, CircularOrbitWithDragTerms) {
  kvtest::TleFields f;
  f.ecc7 = 0;
  f.revPerDay = 14.2;
  f.bstar = " 20000-3";
  // Model 3 holds every eccentricity at 1e-6 or more: 7 m on this orbit.
  for (int m : {1, 3}) {
    double d = MaxDifference(f, m, 2, 30.0);
    EXPECT_GE(d, 0.0) << "model " << m;
    EXPECT_LT(d, m == 1 ? 0.001 : 0.02) << "model " << m;
  }
}

// Objects made directly from columns the strict check would refuse: no crash, no state, an error.
TEST_F(PropagatorEdgeTest, UnusableMeanMotionFailsEveryStep) {
  const char* l1 = "1 90001U 06001A   06176.50000000  .00000000  00000-0  10000-3 0  9993";
  const char* lines2[] = {
      "2 90001  51.6000  80.0000 0005000  90.0000  45.0000 -15.5000000   120",
      "2 90001  51.6000  80.0000 0005000  90.0000  45.0000  0.00000000   120",
      "2 90001  51.6000  80.0000 0005000  90.0000  45.0000 abcdefghijk   120",
  };
  for (const char* l2 : lines2) {
    for (bool deep : {false, true}) {
      std::unique_ptr<CSGP4_SDP4> sat;
      if (deep)
        sat.reset(new CSDP4("X", l1, l2));
      else
        sat.reset(new CSGP4("X", l1, l2));
      for (int m : {1, 2, 3}) {
        sat->Init(m);
        XYZ p, v;
        EXPECT_NE(sat->Propagate(100.0, p, v), 0) << l2 << " model " << m;
        SatCalcResult r{};
        EXPECT_FALSE(sat->Calc(sat->GetEpoch() + 0.1, 3, nullptr, &r)) << l2 << " model " << m;
      }
    }
  }
}

// Backwards in time the resonance integration runs from epoch in negative steps, and an instant
// comes out the same whichever instant was computed before it (to the integrator's rounding).
TEST_F(PropagatorEdgeTest, ResonanceIntegrationIsIndependentOfHistory) {
  const char* l1 = "1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814";
  const char* l2 = "2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380";
  std::string error;
  for (int m : {1, 2, 3}) {
    auto a = MakeSatelliteFromTle("MOLNIYA", l1, l2, m, nullptr, true, error);
    auto b = MakeSatelliteFromTle("MOLNIYA", l1, l2, m, nullptr, true, error);
    XYZ pa, va, pb, vb;
    for (double t : {-5000.0, 4000.0, -10.0, 2880.0}) {
      ASSERT_EQ(a->Propagate(t, pa, va), 0);
    }
    ASSERT_EQ(a->Propagate(-2000.0, pa, va), 0);
    ASSERT_EQ(b->Propagate(-2000.0, pb, vb), 0);
    EXPECT_LT((pa - pb).Length(), 1e-3) << "model " << m;
  }
}

// A set a variant refuses has no orbit heights: the variant's recovered semi-major axis can be
// anything (-4.5e22 km under the classic and alternative variants for e = 0.9999999), and those
// numbers must reach neither the pages nor the filter. The verdict is the theory's at the epoch, per
// variant; a set only the program's decay rule refuses keeps its (real) heights.
TEST_F(PropagatorEdgeTest, ARefusedSetHasNoOrbitHeights) {
  struct Case {
    const char* what;
    int ecc7;
    double revPerDay;
    bool known[3];  // under the classic, revised and alternative variants
  } cases[] = {
      {"a low circular orbit", 5000, 15.5, {true, true, true}},
      {"e = 0.9999999", 9999999, 15.5, {false, false, false}},
      {"e = 0.9999999, deep space", 9999999, 2.0, {false, false, false}},
      {"e = 0.999", 9990000, 15.5, {false, false, false}},
      {"perigee inside the Earth", 9000000, 10.0, {false, true, false}},
      {"below the surface altogether", 5000, 17.5, {false, false, false}},
      // One revolution in 27 years: the revised variant alone refuses it.
      {"beyond the Moon", 5000, 0.0001, {true, false, true}},
  };
  for (const Case& c : cases) {
    kvtest::TleFields f;
    f.ecc7 = c.ecc7;
    f.revPerDay = c.revPerDay;
    std::string l1, l2, error;
    kvtest::MakeTle(f, l1, l2);
    auto sat = MakeSatelliteFromTle("T", l1, l2, 1, nullptr, true, error);
    ASSERT_TRUE(sat) << c.what << ": " << error;
    for (int m : {1, 2, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", model " + std::to_string(m));
      sat->Init(m);
      const bool known = c.known[m - 1];
      SatCalcResult r{};
      const bool computed = sat->Calc(sat->GetEpoch(), kCalcSubPoint, nullptr, &r);
      EXPECT_TRUE(known || !computed);
      EXPECT_EQ(sat->IsOrbitKnown(), known);
      EXPECT_EQ(std::isfinite(sat->GetApogeeAtEpoch()), known) << sat->GetApogeeAtEpoch();
      EXPECT_EQ(std::isfinite(sat->GetPerigeeAtEpoch()), known) << sat->GetPerigeeAtEpoch();
      if (known) {
        EXPECT_GE(sat->GetApogeeAtEpoch(), sat->GetPerigeeAtEpoch());
      }
      EXPECT_EQ(sat->Clone()->IsOrbitKnown(), known);
      // Heights that are not a number pass a range, as the filter's rule has it: they can neither
      // be in nor out of it.
      CSatelliteFilter filter;
      filter.apogee->range.enabled = filter.perigee->range.enabled = true;
      filter.apogee->range.hasMin = filter.perigee->range.hasMin = true;
      filter.apogee->range.minimum = filter.perigee->range.minimum = 100;
      EXPECT_EQ(filter.Accept(*sat), !known || sat->GetPerigeeAtEpoch() >= 100);
    }
  }
}

// The same for Keplerian sets: an ellipse that dips into the Earth is no orbit to show.
TEST_F(PropagatorEdgeTest, ARefusedKeplerianSetHasNoOrbitHeights) {
  struct Case {
    double a, e;
    bool known;
  } cases[] = {{6778.137, 0.001, true}, {6000.0, 0.001, false}, {6778.137, 0.95, false}};
  for (const Case& c : cases) {
    KepElements rec;
    rec.norad = 90001;
    rec.epoch = 2454863.5;
    rec.semiMajorAxis = c.a;
    rec.eccentricity = c.e;
    rec.inclination = 51.6 * kDegToRad;
    rec.period = kTwoPi * std::sqrt(c.a * c.a * c.a / kKepMu) / 60.0;
    CKEP sat(rec);
    sat.Init(1);
    EXPECT_EQ(sat.IsOrbitKnown(), c.known) << c.a << " " << c.e;
    EXPECT_EQ(std::isfinite(sat.GetApogeeAtEpoch()), c.known) << c.a << " " << c.e;
  }
}

// A deep-space set is taken no farther than kSgpDeepSpaceRangeMinutes from its epoch. Beyond that the
// propagation fails at once: the resonance integrator is left exactly where a nearby instant put it
// (not one step is taken), where before a Julian date of 0 walked it back 3.6e9 minutes in 720-minute
// steps.
TEST_F(PropagatorEdgeTest, DeepSpaceSetsFailAtOnceFarFromTheirEpoch) {
  struct Set {
    const char* name;
    const char* line1;
    const char* line2;
    int irez;
  } sets[] = {
      {"MOLNIYA, half-day resonance", "1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814",
       "2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380", 2},
      {"GEO, day resonance", "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
       "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891", 1},
      {"no resonance", "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13",
       "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13", 0},
  };
  const double beyond[] = {kSgpDeepSpaceRangeMinutes * 1.001, -kSgpDeepSpaceRangeMinutes * 1.001, -3.6e9, 1.4e11,
                           std::nan(""), HUGE_VAL};
  const SgpConstants k = SgpConstantsFrom(*DefaultEarthConstants());
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    // The theory's own pieces: out of range nothing moves, in range the integrator walks.
    std::string error;
    auto sat = MakeSatelliteFromTle(set.name, set.line1, set.line2, kSgpRevised, nullptr, false, error);
    ASSERT_TRUE(sat) << error;
    SgpElements el{sat->GetEpoch(), sat->GetBstar(), sat->GetInclination(), sat->GetNode(),
                   sat->GetEccentricity(), sat->GetArgPerigee(), sat->GetMeanAnomaly(), sat->GetMeanMotion()};
    SgpCoeffs c{};
    SgpRecoverElements(el, k, SgpRecovery::FromMeanMotion, c);
    SgpCommonInit(k, c, true);
    SgpDeepInit(k, c, GmstFromJd(el.epochJd));
    ASSERT_EQ(c.ds.irez, set.irez);
    for (ResonanceIntegration mode :
         {ResonanceIntegration::RestartWhenInside, ResonanceIntegration::StepBack, ResonanceIntegration::Advance}) {
      double e = 0, i = 0, w = 0, n = 0, m = 0, nm = 0;
      ASSERT_TRUE(SgpDeepSecular(c, c.ds, 5000.0, mode, e, i, w, n, m, nm));
      const SgpDeepSpace before = c.ds;
      for (double t : beyond) {
        double e2 = 1, i2 = 2, w2 = 3, n2 = 4, m2 = 5, nm2 = 6;
        EXPECT_FALSE(SgpDeepSecular(c, c.ds, t, mode, e2, i2, w2, n2, m2, nm2)) << t;
        EXPECT_EQ(c.ds.atime, before.atime) << t;
        EXPECT_EQ(c.ds.xli, before.xli) << t;
        EXPECT_EQ(c.ds.xni, before.xni) << t;
        EXPECT_EQ(e2 + i2 + w2 + n2 + m2 + nm2, 21.0) << t;
      }
      // Inside, even near the edge, the integration is made (the edge is not the limit of the work).
      ASSERT_TRUE(SgpDeepSecular(c, c.ds, 0.99 * kSgpDeepSpaceRangeMinutes, mode, e, i, w, n, m, nm));
      if (set.irez != 0) {
        EXPECT_GT(std::fabs(c.ds.atime), 0.98 * kSgpDeepSpaceRangeMinutes);
      }
    }
    // The objects of all three variants: an error at Julian dates 0, 10^6 and 10^8, the time dialog's
    // old extremes, and a result again close to the epoch.
    for (int model : {kSgpClassic, kSgpRevised, kSgpAlternative}) {
      SCOPED_TRACE(model);
      auto s = MakeSatelliteFromTle(set.name, set.line1, set.line2, model, nullptr, false, error);
      XYZ p0, v0, p, v;
      ASSERT_EQ(s->Propagate(100.0, p0, v0), 0);
      for (double t : beyond) EXPECT_EQ(s->Propagate(t, p, v), model == kSgpAlternative ? -7 : 7) << t;
      SatCalcResult r{};
      for (double jd : {0.0, 1.0e6, 1.0e8}) EXPECT_FALSE(s->Calc(jd, kCalcSubPoint, nullptr, &r)) << jd;
      ASSERT_EQ(s->Propagate(100.0, p, v), 0);
      EXPECT_LT((p - p0).Length(), 1e-6);
    }
  }
}

}  // namespace
