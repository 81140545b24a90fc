#pragma once
// The SGP4/SDP4 theory in pieces the three propagator variants share: recovery of the theory's mean
// motion and semi-major axis, the drag and gravity coefficients, the lunar-solar and resonance terms
// of deep-space orbits, and the final routine that solves Kepler's equation and applies the
// short-period terms.
//
// Inside everything is in Earth radii and minutes; positions leave in km, velocities in km/s.
#include <cmath>
#include <cstdint>

#include "core/AngleConstants.h"

// The small numerical helpers below sit inside every step's innermost loops; a call costs as much as
// their work.
#if defined(__GNUC__)
#define KV_SGP_INLINE inline __attribute__((always_inline))
#else
#define KV_SGP_INLINE inline
#endif

// The steps are chains of multiply-adds: on a processor with fused multiply-add (x86-64 level 3) they
// run some 10-15% faster, and the build's baseline cannot assume one. The step functions are built
// twice and the loader picks one at start-up; the two differ only in the last bits (a fused
// multiply-add rounds once). Sanitizer builds take the baseline alone: the loader's resolver runs
// before their runtime is set up. KV_SGP_ONE_VERSION builds the baseline alone too, which the tests use
// to check that version on any processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12 && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__) && !defined(KV_SGP_ONE_VERSION)
#define KV_SGP_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define KV_SGP_CLONES
#endif

// Gravity constants as the propagators read them.
struct SgpConstants {
  double radius;     // km
  double xke;        // Earth radii^1.5 per minute
  double j2;         // J2 (twice CK2)
  double j3oj2;      // J3 / J2
  double j4;
  double vkmpersec;  // km/s per (Earth radius per minute)
  double s;          // 78 km above the surface, Earth radii from the centre
  double qoms2t;     // (42 / Re)^4
};

struct EarthConstants;
// From a model record (the revised variant) or from the program-wide values (the other two).
SgpConstants SgpConstantsFrom(const EarthConstants& rec);
SgpConstants SgpConstantsFromGlobals();

// Mean elements of one element set, radians and radians per minute.
struct SgpElements {
  double epochJd;
  double bstar;
  double incl;
  double node;
  double ecc;
  double argp;
  double mo;
  double no;  // Kozai mean motion as the element set gives it
};

// How a variant recovers the theory's semi-major axis from the recovered mean motion.
enum class SgpRecovery {
  FromMeanMotion,  // a0'' = (XKE / n0'')^(2/3), as the 2006 revision does
  ReportFormula,   // a0'' = a0 / (1 - delta0), as the 1980 report does
};

// Lunar-solar and resonance terms of a deep-space orbit.
struct SgpDeepSpace {
  // Periodic coefficients.
  double e3, ee2, peo, pgho, pho, pinco, plo, se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3, sl2, sl3, sl4;
  double xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4, zmol, zmos;
  // Secular rates.
  double dedt, didt, dmdt, dndt, dnodt, domdt;
  // Resonance.
  int irez;  // 0 none, 1 synchronous (24 h), 2 half-day (12 h) with high eccentricity
  double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433;
  double del1, del2, del3, xfact, xlamo;
  // Integrator state; written by every step.
  double atime, xli, xni;
  // Rates of the integrator at its current state (xli, xni at atime), kept until the state moves: a
  // run of instants between two integrator steps needs them once.
  double xldot, xndt, xnddt;
  bool ratesValid;
  // Cached periodic terms (pe, pinc, pl, pgh, ph) and the time they were computed for.
  double cachedPeriodics[5];
  double cachedPeriodicsT;
  bool periodicsValid;
};

// The terms of the final routine that follow from the inclination alone.
struct SgpInclination {
  double sinI, cosI;
  double xlcof, aycof;  // long-period coefficients of the mean longitude and of the y eccentricity
  double con41, x1mth2, x7thm1;
};
SgpInclination SgpInclinationTerms(const SgpConstants& k, double sinI, double cosI);

// Everything a variant's initialisation derives from the element set.
struct SgpCoeffs {
  SgpElements el;
  bool deepSpace;
  bool isimp;  // perigee below 220 km: the higher-order drag terms are left out
  double gsto;
  double no;   // mean motion of the theory (un-Kozai'd), rad/min
  double ao;   // semi-major axis of the theory, Earth radii
  double aoFromNo, invNo;  // (XKE / no)^(2/3) (ao itself in the revised variant) and 1 / no
  double cosio, sinio, cosio2, eccsq, omeosq, rteosq, con41, con42, x1mth2, x7thm1;
  double rp;   // perigee radius, Earth radii
  double eta, cc1, cc4, cc5, d2, d3, d4, delmo, sinmao, t2cof, t3cof, t4cof, t5cof;
  double mdot, argpdot, nodedot, xpidot, nodecf, omgcof, xmcof;
  // The final routine's inclination terms at the element set's inclination, which a near-Earth orbit
  // keeps.
  SgpInclination epochIncl;
  SgpDeepSpace ds;
};

// Recovers n0'' and a0'' and the inclination and eccentricity functions. Returns false when the
// perigee radius is below one Earth radius (the coefficients are complete all the same).
bool SgpRecoverElements(const SgpElements& el, const SgpConstants& k, SgpRecovery recovery, SgpCoeffs& c);

// Drag and secular coefficients; divisions by (1 + cos i) and by the eccentricity are guarded so that
// a retrograde-equatorial or exactly circular element set stays finite. A deep-space orbit keeps only
// the first-order drag terms.
void SgpCommonInit(const SgpConstants& k, SgpCoeffs& c, bool deepSpace);

// True when the recovered mean motion gives a period of 225 minutes or more.
inline bool SgpIsDeepSpacePeriod(const SgpCoeffs& c) { return 2.0 * 3.14159265358979323846 / c.no >= 225.0; }

// Deep-space initialisation: lunar-solar coefficients and, near the 12-hour and 24-hour
// commensurabilities, the resonance coefficients. gsto is Greenwich sidereal time at epoch.
void SgpDeepInit(const SgpConstants& k, SgpCoeffs& c, double gsto);

// How the resonance integration reaches time t.
enum class ResonanceIntegration {
  RestartWhenInside,  // back to epoch when t lies between epoch and the integrator, then 720-min steps
  StepBack,           // from where the integrator stands, stepping back toward epoch when needed
  Advance,            // Taylor steps of at most 720 min that leave the integrator at t
};

// How far from the epoch (minutes, either way) the deep-space theory is taken: 150 years, every
// instant from the first element sets to the end of the calendar the program offers. The resonance
// integration walks there in 720-minute steps, so the bound is also what keeps one propagation
// within some 10^5 steps; a Julian date of 0 or 10^8 would otherwise integrate for minutes.
constexpr double kSgpDeepSpaceRangeMinutes = 150.0 * 365.25 * 1440.0;

// Lunar-solar secular terms and the resonance integration to t (minutes). In: the drag-updated mean
// elements; out: the same with the deep-space terms and the mean motion nm. False, with nothing
// integrated and nothing changed, when t lies beyond kSgpDeepSpaceRangeMinutes (or is not a number).
bool SgpDeepSecular(const SgpCoeffs& c, SgpDeepSpace& ds, double t, ResonanceIntegration mode, double& em,
                    double& inclm, double& argpm, double& nodem, double& mm, double& nm);

// Lunar-solar periodic terms at t (pe, pinc, pl, pgh, ph).
void SgpDeepPeriodicTerms(const SgpDeepSpace& ds, double t, double out[5]);

// Adds the periodic terms to the mean elements of c's orbit. At inclinations below 0.2 rad (the
// perturbed one when lyddaneOnPerturbed, else the element set's) the node and the argument of perigee
// go through the Lyddane modification; the new node is kept within pi of the old. sinip and cosip come
// back for the perturbed inclination.
void SgpApplyPeriodics(const SgpCoeffs& c, const double terms[5], bool lyddaneOnPerturbed, double& ep,
                       double& inclp, double& nodep, double& argpp, double& mp, double& sinip, double& cosip);

// How Kepler's equation is solved.
enum class KeplerSolver {
  Revised,   // Newton, steps clipped to 0.95, stop below 1e-12
  Report,    // Newton, stop when a step is at most 1e-6
  SecondOrder,  // Newton first (clipped to 1.25 e), then second-order steps, stop below 1e-12
};

// Osculating quantities of the final routine.
struct SgpOsculating {
  double r[3], v[3];
  double mrt;        // distance, Earth radii
  double su;         // argument of latitude, not reduced: within 5 pi of 0
  double xnode, xinc;
  double ecc;        // sqrt(ecosE^2 + esinE^2)
  // Sines and cosines the routine already has: of su, xnode, xinc and of the argument of perigee
  // it was given.
  double sinsu, cossu, sinnode, cosnode, sininc, cosinc, sinargp, cosargp;
};

// Long-period terms, Kepler's equation and short-period terms for the mean elements (am, ep, xincp,
// nodep, argpp, mp); the mean argument of latitude mp + argpp stands for the mean longitude less the
// node. inc belongs to xincp. Returns 0, or 4 when the semi-latus rectum is negative. The second-order solver
// also screens its input first: -1 when the long-period eccentricity reaches 1, -2 for a negative
// semi-major axis, -3 when the whole orbit lies inside the Earth, -4 when the perigee does, -10 when
// the position is not a number.
int SgpFinish(const SgpConstants& k, double am, double ep, double xincp, const SgpInclination& inc, double nodep,
              double argpp, double mp, KeplerSolver solver, SgpOsculating& out);

// sin(k pi / 32) for k = 0 to 63 (cos(k pi / 32) is entry k + 16), each the double nearest the exact
// value.
inline constexpr double kSgpSinOf32nds[64] = {
    0.0, 0.0980171403295606, 0.19509032201612828, 0.2902846772544624,
    0.3826834323650898, 0.47139673682599764, 0.5555702330196022, 0.6343932841636455,
    0.7071067811865476, 0.773010453362737, 0.8314696123025452, 0.881921264348355,
    0.9238795325112867, 0.9569403357322088, 0.9807852804032304, 0.9951847266721969,
    1.0, 0.9951847266721969, 0.9807852804032304, 0.9569403357322088,
    0.9238795325112867, 0.881921264348355, 0.8314696123025452, 0.773010453362737,
    0.7071067811865476, 0.6343932841636455, 0.5555702330196022, 0.47139673682599764,
    0.3826834323650898, 0.2902846772544624, 0.19509032201612828, 0.0980171403295606,
    0.0, -0.0980171403295606, -0.19509032201612828, -0.2902846772544624,
    -0.3826834323650898, -0.47139673682599764, -0.5555702330196022, -0.6343932841636455,
    -0.7071067811865476, -0.773010453362737, -0.8314696123025452, -0.881921264348355,
    -0.9238795325112867, -0.9569403357322088, -0.9807852804032304, -0.9951847266721969,
    -1.0, -0.9951847266721969, -0.9807852804032304, -0.9569403357322088,
    -0.9238795325112867, -0.881921264348355, -0.8314696123025452, -0.773010453362737,
    -0.7071067811865476, -0.6343932841636455, -0.5555702330196022, -0.47139673682599764,
    -0.3826834323650898, -0.2902846772544624, -0.19509032201612828, -0.0980171403295606
};

// Sine and cosine of x at once, within two units in the last place for |x| below 1e5 (beyond that they
// are the library's). A step takes four to eight of them; the library's general routine costs three
// times as much for the arguments the propagators give it.
KV_SGP_INLINE void SgpSinCos(double x, double& s, double& c) {
  if (!(std::fabs(x) < 1.0e5)) {  // also not a number
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  // The nearest multiple n of pi/32 (adding and taking away 1.5 * 2^52 rounds to an integer), and
  // r = x - n pi/32 with pi/32 in three parts: the first two carry 33 bits, so their products with n
  // (under 2^20) are exact.
  constexpr double kThirtyTwoOverPi = 10.185916357881301489;
  constexpr double kRound = 6755399441055744.0;
  constexpr double kPio32Hi = 1.57079632673412561417e+00 / 16.0;
  constexpr double kPio32Mid = 6.07710050630396597660e-11 / 16.0;
  constexpr double kPio32Lo = 2.02226624879595063154e-21 / 16.0;
  const double n = (x * kThirtyTwoOverPi + kRound) - kRound;
  const double r = ((x - n * kPio32Hi) - n * kPio32Mid) - n * kPio32Lo;
  // Taylor series on |r| <= pi/64 to r^9 and r^8: the first terms left out are below 1e-19.
  const double z = r * r;
  const double sr = r + r * z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0))));
  const double cr = 1.0 + z * (-0.5 + z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0))));
  // Turned by n pi/32 from the table: no branch on the quadrant, which is as good as random.
  const unsigned k = static_cast<unsigned>(static_cast<std::int64_t>(n)) & 63u;
  const double sk = kSgpSinOf32nds[k], ck = kSgpSinOf32nds[(k + 16u) & 63u];
  s = sk * cr + ck * sr;
  c = ck * cr - sk * sr;
}

// Sine and cosine of a + d from those of a. Most angles of a step are a known angle plus a small
// correction; for |d| up to 0.125 (the Moon's equation of centre in the lunar-solar terms reaches
// 0.11) the series is exact to double precision and costs a fraction of a sine: to d^11 and d^12, or
// to d^5 and d^6 below 1/128 (Kepler's iterations, the short-period terms), the first terms left out
// being below 1e-18.
void SgpAddLargeAngle(double& s, double& c, double d);
KV_SGP_INLINE void SgpAddAngle(double& s, double& c, double d) {
  double sd, cdm1;  // sin d, cos d - 1
  const double d2 = d * d;
  const double ad = std::fabs(d);
  if (ad <= 1.0 / 128.0) {
    sd = d + d * d2 * (-1.0 / 6.0 + d2 * (1.0 / 120.0));
    cdm1 = d2 * (-0.5 + d2 * (1.0 / 24.0 + d2 * (-1.0 / 720.0)));
  } else if (ad <= 0.125) {
    sd = d + d * d2 *
                 (-1.0 / 6.0 +
                  d2 * (1.0 / 120.0 + d2 * (-1.0 / 5040.0 + d2 * (1.0 / 362880.0 + d2 * (-1.0 / 39916800.0)))));
    cdm1 = d2 * (-0.5 + d2 * (1.0 / 24.0 +
                              d2 * (-1.0 / 720.0 +
                                    d2 * (1.0 / 40320.0 + d2 * (-1.0 / 3628800.0 + d2 * (1.0 / 479001600.0))))));
  } else {
    SgpAddLargeAngle(s, c, d);
    return;
  }
  double s0 = s;
  s = s0 + (s0 * cdm1 + c * sd);
  c = c + (c * cdm1 - s0 * sd);
}

// x less the whole turns in it, with the sign of x, as std::fmod(x, 2 pi) gives it. The steps reduce
// angles of up to thousands of radians several times each, where fmod's exact long division costs
// more than the rest of the reduction; this one is as good as x itself (a turn more or less only
// where x lies within rounding of a whole turn).
KV_SGP_INLINE double SgpFmodTwoPi(double x) {
  if (!(std::fabs(x) < 1.0e15)) return std::fmod(x, kTwoPi);
  const double turns = static_cast<double>(static_cast<long long>(x * (1.0 / kTwoPi)));
  return x - turns * kTwoPi;
}

// x^(2/3).
KV_SGP_INLINE double SgpTwoThirdsPower(double x) {
  const double c = std::cbrt(x);
  return c * c;
}

// The semi-major axis (XKE / nm)^(2/3) of a deep-space mean motion nm. Without resonance nm is the
// theory's own n0''; with it nm stays within a small fraction of n0'', and the binomial series of
// (nm / n0'')^(-2/3) to the 9th power (the first term left out below 1e-18) saves the cube root.
KV_SGP_INLINE double SgpDeepSemiMajorAxis(const SgpCoeffs& c, const SgpConstants& k, double nm) {
  if (nm == c.no) return c.aoFromNo;
  const double d = nm * c.invNo - 1.0;
  if (!(std::fabs(d) <= 1.0 / 64.0)) return SgpTwoThirdsPower(k.xke / nm);
  // Term k of (1 + d)^(-2/3) is term k-1 times -(3k - 1) d / 3k.
  const double series =
      1.0 - (2.0 / 3.0) * d *
                (1.0 - (5.0 / 6.0) * d *
                           (1.0 - (8.0 / 9.0) * d *
                                      (1.0 - (11.0 / 12.0) * d *
                                                 (1.0 - (14.0 / 15.0) * d *
                                                            (1.0 - (17.0 / 18.0) * d *
                                                                       (1.0 - (20.0 / 21.0) * d *
                                                                                  (1.0 - (23.0 / 24.0) * d *
                                                                                             (1.0 - (26.0 / 27.0) * d))))))));
  return c.aoFromNo * series;
}

// Greenwich mean sidereal time from the Julian date split into day and fraction, radians.
double GmstFromJd(double jd);
// x modulo 2 pi into [0, 2 pi).
double WrapTwoPi(double x);
