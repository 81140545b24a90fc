#pragma once
// The SGP4/SDP4 theory in pieces the three propagator variants share: recovery of the theory's mean
// motion and semi-major axis, the drag and gravity coefficients, the lunar-solar and resonance terms
// of deep-space orbits, and the final routine that solves Kepler's equation and applies the
// short-period terms.
//
// Inside everything is in Earth radii and minutes; positions leave in km, velocities in km/s.
#include <cmath>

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
  // Cached periodic terms (pe, pinc, pl, pgh, ph) and the time they were computed for.
  double cachedPeriodics[5];
  double cachedPeriodicsT;
  bool periodicsValid;
};

// Everything a variant's initialisation derives from the element set.
struct SgpCoeffs {
  SgpElements el;
  bool deepSpace;
  bool isimp;  // perigee below 220 km: the higher-order drag terms are left out
  double gsto;
  double no;   // mean motion of the theory (un-Kozai'd), rad/min
  double ao;   // semi-major axis of the theory, Earth radii
  double cosio, sinio, cosio2, eccsq, omeosq, rteosq, con41, con42, x1mth2, x7thm1;
  double rp;   // perigee radius, Earth radii
  double eta, cc1, cc4, cc5, d2, d3, d4, delmo, sinmao, t2cof, t3cof, t4cof, t5cof;
  double mdot, argpdot, nodedot, xpidot, nodecf, omgcof, xmcof, xlcof, aycof;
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

// Lunar-solar secular terms and the resonance integration to t (minutes). In: the drag-updated mean
// elements; out: the same with the deep-space terms and the mean motion nm.
void SgpDeepSecular(const SgpCoeffs& c, SgpDeepSpace& ds, double t, ResonanceIntegration mode, double& em,
                    double& inclm, double& argpm, double& nodem, double& mm, double& nm);

// Lunar-solar periodic terms at t (pe, pinc, pl, pgh, ph).
void SgpDeepPeriodicTerms(const SgpDeepSpace& ds, double t, double out[5]);

// Adds the periodic terms. At inclinations below 0.2 rad (tested on lyddaneIncl) the node and the
// argument of perigee go through the Lyddane modification; the new node is kept within pi of the old.
void SgpApplyPeriodics(const double terms[5], double lyddaneIncl, double& ep, double& inclp, double& nodep,
                       double& argpp, double& mp, bool lyddaneOnPerturbed);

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
  double su;         // argument of latitude
  double xnode, xinc;
  double ecc;        // sqrt(ecosE^2 + esinE^2)
  // Sines and cosines the routine already has: of su, xnode, xinc and of the argument of perigee
  // it was given.
  double sinsu, cossu, sinnode, cosnode, sininc, cosinc, sinargp, cosargp;
};

// Long-period terms, Kepler's equation and short-period terms for the mean elements (am, ep, xincp,
// nodep, argpp) and mean longitude xl; sinI and cosI belong to xincp. Returns 0, or 4 when the
// semi-latus rectum is negative. The second-order solver also screens its input first: -1 when the
// long-period eccentricity reaches 1, -2 for a negative semi-major axis, -3 when the whole orbit lies
// inside the Earth, -4 when the perigee does, -10 when the position is not a number.
int SgpFinish(const SgpConstants& k, double am, double ep, double xincp, double sinI, double cosI, double nodep,
              double argpp, double xl, KeplerSolver solver, SgpOsculating& out);

// Sine and cosine of a + d from those of a. Most angles of a step are a known angle plus a small
// correction; for |d| up to 0.05 the series (terms to d^7 and d^8) is exact to double precision and
// costs a fraction of a sine.
inline void SgpAddAngle(double& s, double& c, double d) {
  double sd, cdm1;  // sin d, cos d - 1
  if (std::fabs(d) <= 0.05) {
    double d2 = d * d;
    sd = d * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
    cdm1 = -0.5 * d2 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0 * (1.0 - d2 / 56.0)));
  } else {
    sd = std::sin(d);
    cdm1 = std::cos(d) - 1.0;
  }
  double s0 = s;
  s = s0 + (s0 * cdm1 + c * sd);
  c = c + (c * cdm1 - s0 * sd);
}

// Greenwich mean sidereal time from the Julian date split into day and fraction, radians.
double GmstFromJd(double jd);
// x modulo 2 pi into [0, 2 pi).
double WrapTwoPi(double x);
