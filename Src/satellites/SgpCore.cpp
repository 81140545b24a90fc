#include "satellites/SgpCore.h"

#include <cmath>

#include "core/AngleConstants.h"
#include "satellites/EarthModel.h"

namespace {

constexpr double kTwoThirds = 2.0 / 3.0;
// Divisor used in place of 1 + cos i when the orbit is retrograde-equatorial.
constexpr double kTinyOnePlusCos = 1.5e-12;

// Earth's rotation in radians per minute, as the resonance terms use it.
constexpr double kRptim = 4.37526908801129966e-3;

// atan x for |x| up to 1/16: the series to x^13, exact to double precision.
KV_SGP_INLINE double AtanSeries(double x) {
  const double x2 = x * x;
  return x * (1.0 - x2 * (1.0 / 3.0 -
                          x2 * (1.0 / 5.0 -
                                x2 * (1.0 / 7.0 - x2 * (1.0 / 9.0 - x2 * (1.0 / 11.0 - x2 * (1.0 / 13.0)))))));
}

// atan of 0, 1/16, ..., 1.
struct AtanSixteenths {
  double v[17];
  AtanSixteenths() {
    for (int k = 0; k <= 16; ++k) v[k] = std::atan(k / 16.0);
  }
};
const AtanSixteenths kAtanSixteenths;

// atan x at a fraction of the library's cost: the series near 0, where the arguments of a near-circular
// orbit lie, and up to 1 the nearest sixteenth c's atan plus the series of (x - c) / (1 + x c), which
// is under 1/32.
KV_SGP_INLINE double FastAtan(double x) {
  const double ax = std::fabs(x);
  if (ax <= 0.0625) return AtanSeries(x);
  if (!(ax <= 1.0)) return std::atan(x);
  const int k = static_cast<int>(ax * 16.0 + 0.5);
  const double c = k * (1.0 / 16.0);
  const double r = kAtanSixteenths.v[k] + AtanSeries((ax - c) / (1.0 + ax * c));
  return x < 0.0 ? -r : r;
}

// atan2(y, x) from FastAtan of the smaller over the larger of |x| and |y|.
KV_SGP_INLINE double FastAtan2(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax > 0.0 || ay > 0.0)) return std::atan2(y, x);  // both 0, or not a number
  double a = ay <= ax ? FastAtan(ay / ax) : 0.5 * kPi - FastAtan(ax / ay);
  if (x < 0.0) a = kPi - a;
  return std::signbit(y) ? -a : a;
}

double LongPeriodCoefficient(double j3oj2, double sinI, double cosI) {
  double d = 1.0 + cosI;
  if (std::fabs(d) <= kTinyOnePlusCos) d = kTinyOnePlusCos;
  return -0.25 * j3oj2 * sinI * (3.0 + 5.0 * cosI) / d;
}

// Solar and lunar coefficients (the classic "dscom" step) for the orbit at epoch.
struct DeepCommon {
  double snodm, cnodm, sinim, cosim, sinomm, cosomm, emsq;
  double s1, s2, s3, s4, s5, ss1, ss2, ss3, ss4, ss5;
  double sz1, sz3, sz11, sz13, sz21, sz23, sz31, sz33;
  double z1, z3, z11, z13, z21, z23, z31, z33;
};

void DeepCommonTerms(double epoch1950, double ep, double argpp, double inclp, double nodep, double np,
                     SgpDeepSpace& ds, DeepCommon& o) {
  const double zes = 0.01675, zel = 0.05490, c1ss = 2.9864797e-6, c1l = 4.7968065e-7;
  const double zsinis = 0.39785416, zcosis = 0.91744867, zcosgs = 0.1945905, zsings = -0.98088458;

  double nm = np, em = ep;
  o.snodm = std::sin(nodep);
  o.cnodm = std::cos(nodep);
  o.sinomm = std::sin(argpp);
  o.cosomm = std::cos(argpp);
  o.sinim = std::sin(inclp);
  o.cosim = std::cos(inclp);
  o.emsq = em * em;
  double betasq = 1.0 - o.emsq;
  double rtemsq = std::sqrt(betasq);

  ds.peo = ds.pinco = ds.plo = ds.pgho = ds.pho = 0.0;
  // Days since 1900 January 0.5.
  double day = epoch1950 + 18261.5;
  double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, kTwoPi);
  double stem = std::sin(xnodce), ctem = std::cos(xnodce);
  double zcosil = 0.91375164 - 0.03568096 * ctem;
  double zsinil = std::sqrt(1.0 - zcosil * zcosil);
  double zsinhl = 0.089683511 * stem / zsinil;
  double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  double gam = 5.8351514 + 0.0019443680 * day;
  double zx = 0.39785416 * stem / zsinil;
  double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  zx = std::atan2(zx, zy);
  zx = gam + zx - xnodce;
  double zcosgl = std::cos(zx), zsingl = std::sin(zx);

  double zcosg = zcosgs, zsing = zsings, zcosi = zcosis, zsini = zsinis;
  double zcosh = o.cnodm, zsinh = o.snodm, cc = c1ss, xnoi = 1.0 / nm;
  double s6 = 0, s7 = 0, ss6 = 0, ss7 = 0, z2 = 0, z12 = 0, z22 = 0, z32 = 0;
  double sz2 = 0, sz12 = 0, sz22 = 0, sz32 = 0;
  for (int lsflg = 1; lsflg <= 2; ++lsflg) {
    double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
    double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
    double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
    double a8 = zsing * zsini;
    double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
    double a10 = zcosg * zsini;
    double a2 = o.cosim * a7 + o.sinim * a8;
    double a4 = o.cosim * a9 + o.sinim * a10;
    double a5 = -o.sinim * a7 + o.cosim * a8;
    double a6 = -o.sinim * a9 + o.cosim * a10;

    double x1 = a1 * o.cosomm + a2 * o.sinomm;
    double x2 = a3 * o.cosomm + a4 * o.sinomm;
    double x3 = -a1 * o.sinomm + a2 * o.cosomm;
    double x4 = -a3 * o.sinomm + a4 * o.cosomm;
    double x5 = a5 * o.sinomm;
    double x6 = a6 * o.sinomm;
    double x7 = a5 * o.cosomm;
    double x8 = a6 * o.cosomm;

    o.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    o.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    o.z1 = 3.0 * (a1 * a1 + a2 * a2) + o.z31 * o.emsq;
    z2 = 6.0 * (a1 * a3 + a2 * a4) + z32 * o.emsq;
    o.z3 = 3.0 * (a3 * a3 + a4 * a4) + o.z33 * o.emsq;
    o.z11 = -6.0 * a1 * a5 + o.emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    z12 = -6.0 * (a1 * a6 + a3 * a5) + o.emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    o.z13 = -6.0 * a3 * a6 + o.emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    o.z21 = 6.0 * a2 * a5 + o.emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    z22 = 6.0 * (a4 * a5 + a2 * a6) + o.emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    o.z23 = 6.0 * a4 * a6 + o.emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    o.z1 = o.z1 + o.z1 + betasq * o.z31;
    z2 = z2 + z2 + betasq * z32;
    o.z3 = o.z3 + o.z3 + betasq * o.z33;
    o.s3 = cc * xnoi;
    o.s2 = -0.5 * o.s3 / rtemsq;
    o.s4 = o.s3 * rtemsq;
    o.s1 = -15.0 * em * o.s4;
    o.s5 = x1 * x3 + x2 * x4;
    s6 = x2 * x3 + x1 * x4;
    s7 = x2 * x4 - x1 * x3;

    if (lsflg == 1) {
      // Keep the solar set, then go round again for the Moon.
      o.ss1 = o.s1; o.ss2 = o.s2; o.ss3 = o.s3; o.ss4 = o.s4; o.ss5 = o.s5; ss6 = s6; ss7 = s7;
      o.sz1 = o.z1; sz2 = z2; o.sz3 = o.z3;
      o.sz11 = o.z11; sz12 = z12; o.sz13 = o.z13;
      o.sz21 = o.z21; sz22 = z22; o.sz23 = o.z23;
      o.sz31 = o.z31; sz32 = z32; o.sz33 = o.z33;
      zcosg = zcosgl;
      zsing = zsingl;
      zcosi = zcosil;
      zsini = zsinil;
      zcosh = zcoshl * o.cnodm + zsinhl * o.snodm;
      zsinh = o.snodm * zcoshl - o.cnodm * zsinhl;
      cc = c1l;
    }
  }

  ds.zmol = std::fmod(4.7199672 + 0.22997150 * day - gam, kTwoPi);
  ds.zmos = std::fmod(6.2565837 + 0.017201977 * day, kTwoPi);

  ds.se2 = 2.0 * o.ss1 * ss6;
  ds.se3 = 2.0 * o.ss1 * ss7;
  ds.si2 = 2.0 * o.ss2 * sz12;
  ds.si3 = 2.0 * o.ss2 * (o.sz13 - o.sz11);
  ds.sl2 = -2.0 * o.ss3 * sz2;
  ds.sl3 = -2.0 * o.ss3 * (o.sz3 - o.sz1);
  ds.sl4 = -2.0 * o.ss3 * (-21.0 - 9.0 * o.emsq) * zes;
  ds.sgh2 = 2.0 * o.ss4 * sz32;
  ds.sgh3 = 2.0 * o.ss4 * (o.sz33 - o.sz31);
  ds.sgh4 = -18.0 * o.ss4 * zes;
  ds.sh2 = -2.0 * o.ss2 * sz22;
  ds.sh3 = -2.0 * o.ss2 * (o.sz23 - o.sz21);

  ds.ee2 = 2.0 * o.s1 * s6;
  ds.e3 = 2.0 * o.s1 * s7;
  ds.xi2 = 2.0 * o.s2 * z12;
  ds.xi3 = 2.0 * o.s2 * (o.z13 - o.z11);
  ds.xl2 = -2.0 * o.s3 * z2;
  ds.xl3 = -2.0 * o.s3 * (o.z3 - o.z1);
  ds.xl4 = -2.0 * o.s3 * (-21.0 - 9.0 * o.emsq) * zel;
  ds.xgh2 = 2.0 * o.s4 * z32;
  ds.xgh3 = 2.0 * o.s4 * (o.z33 - o.z31);
  ds.xgh4 = -18.0 * o.s4 * zel;
  ds.xh2 = -2.0 * o.s2 * z22;
  ds.xh3 = -2.0 * o.s2 * (o.z23 - o.z21);
}

// Sine and cosine of a fixed phase of the resonance terms.
struct Phase {
  double s, c;
  explicit Phase(double angle) : s(std::sin(angle)), c(std::cos(angle)) {}
};

// sin and cos of (a - phase) from those of a.
KV_SGP_INLINE void LessPhase(double sa, double ca, const Phase& p, double& s, double& c) {
  s = sa * p.c - ca * p.s;
  c = ca * p.c + sa * p.s;
}

// The phases of the synchronous terms (fasx2, 2 fasx4, 3 fasx6) and of the half-day terms (G22 to
// G54): every argument of the resonance terms is a multiple of the integrator's longitude, plus or
// minus a multiple of the argument of perigee, less one of these.
const Phase kFasx2(0.13130908), kFasx4x2(2.0 * 2.8843198), kFasx6x3(3.0 * 0.37448087);
const Phase kG22(5.7686396), kG32(0.95240898), kG44(1.8014998), kG52(1.0508330), kG54(4.4108898);

// Time derivatives of the resonance integrator's mean longitude and mean motion at its current state,
// into ds (kept there until the state moves). Two sines and cosines at most: the arguments are sums
// of multiples of the longitude and of the argument of perigee.
KV_SGP_INLINE void ResonanceRates(const SgpCoeffs& c, SgpDeepSpace& ds) {
  if (ds.ratesValid) return;
  double sl, cl;
  SgpSinCos(ds.xli, sl, cl);
  const double s2l = 2.0 * sl * cl, c2l = cl * cl - sl * sl;
  double xndt, xnddt;
  ds.xldot = ds.xni + ds.xfact;
  if (ds.irez != 2) {
    const double s3l = s2l * cl + c2l * sl, c3l = c2l * cl - s2l * sl;
    double s1, c1, s2, c2, s3, c3;
    LessPhase(sl, cl, kFasx2, s1, c1);
    LessPhase(s2l, c2l, kFasx4x2, s2, c2);
    LessPhase(s3l, c3l, kFasx6x3, s3, c3);
    xndt = ds.del1 * s1 + ds.del2 * s2 + ds.del3 * s3;
    xnddt = ds.del1 * c1 + 2.0 * ds.del2 * c2 + 3.0 * ds.del3 * c3;
  } else {
    const double xomi = c.el.argp + c.argpdot * ds.atime;
    double so, co;
    SgpSinCos(xomi, so, co);
    const double s2o = 2.0 * so * co, c2o = co * co - so * so;
    // l + w, l - w, l + 2w, 2l + 2w, 2l + w, 2l - w.
    const double sLpW = sl * co + cl * so, cLpW = cl * co - sl * so;
    const double sLmW = sl * co - cl * so, cLmW = cl * co + sl * so;
    const double sLp2W = sl * c2o + cl * s2o, cLp2W = cl * c2o - sl * s2o;
    const double s2Lp2W = 2.0 * sLpW * cLpW, c2Lp2W = cLpW * cLpW - sLpW * sLpW;
    const double s2LpW = s2l * co + c2l * so, c2LpW = c2l * co - s2l * so;
    const double s2LmW = s2l * co - c2l * so, c2LmW = c2l * co + s2l * so;
    double s[10], k[10];
    LessPhase(sLp2W, cLp2W, kG22, s[0], k[0]);    // 2w + l - G22
    LessPhase(sl, cl, kG22, s[1], k[1]);          // l - G22
    LessPhase(sLpW, cLpW, kG32, s[2], k[2]);      // w + l - G32
    LessPhase(sLmW, cLmW, kG32, s[3], k[3]);      // -w + l - G32
    LessPhase(s2Lp2W, c2Lp2W, kG44, s[4], k[4]);  // 2w + 2l - G44
    LessPhase(s2l, c2l, kG44, s[5], k[5]);        // 2l - G44
    LessPhase(sLpW, cLpW, kG52, s[6], k[6]);      // w + l - G52
    LessPhase(sLmW, cLmW, kG52, s[7], k[7]);      // -w + l - G52
    LessPhase(s2LpW, c2LpW, kG54, s[8], k[8]);    // w + 2l - G54
    LessPhase(s2LmW, c2LmW, kG54, s[9], k[9]);    // -w + 2l - G54
    xndt = ds.d2201 * s[0] + ds.d2211 * s[1] + ds.d3210 * s[2] + ds.d3222 * s[3] + ds.d4410 * s[4] +
           ds.d4422 * s[5] + ds.d5220 * s[6] + ds.d5232 * s[7] + ds.d5421 * s[8] + ds.d5433 * s[9];
    xnddt = ds.d2201 * k[0] + ds.d2211 * k[1] + ds.d3210 * k[2] + ds.d3222 * k[3] + ds.d5220 * k[6] +
            ds.d5232 * k[7] + 2.0 * (ds.d4410 * k[4] + ds.d4422 * k[5] + ds.d5421 * k[8] + ds.d5433 * k[9]);
  }
  ds.xndt = xndt;
  ds.xnddt = xnddt * ds.xldot;
  ds.ratesValid = true;
}

}  // namespace

SgpConstants SgpConstantsFrom(const EarthConstants& rec) {
  SgpConstants k;
  k.radius = rec.radiusearthkm;
  k.xke = rec.xke;
  k.j2 = rec.j2;
  k.j3oj2 = rec.j3oj2;
  k.j4 = rec.j4;
  k.vkmpersec = rec.vkmpersec;
  k.s = rec.ss;
  k.qoms2t = rec.qzms2t;
  return k;
}

void SgpAddLargeAngle(double& s, double& c, double d) {
  double sd, cd;
  SgpSinCos(d, sd, cd);
  const double s0 = s;
  s = s0 * cd + c * sd;
  c = c * cd - s0 * sd;
}

SgpInclination SgpInclinationTerms(const SgpConstants& k, double sinI, double cosI) {
  SgpInclination t;
  t.sinI = sinI;
  t.cosI = cosI;
  t.xlcof = LongPeriodCoefficient(k.j3oj2, sinI, cosI);
  t.aycof = -0.5 * k.j3oj2 * sinI;
  const double cosisq = cosI * cosI;
  t.con41 = 3.0 * cosisq - 1.0;
  t.x1mth2 = 1.0 - cosisq;
  t.x7thm1 = 7.0 * cosisq - 1.0;
  return t;
}

SgpConstants SgpConstantsFromGlobals() {
  SgpConstants k;
  k.radius = g_earthRadius;
  k.xke = g_sgpXKE;
  k.j2 = 2.0 * g_sgpCK2;
  // A3OVK2 = -J3 / CK2, so J3 / J2 = -A3OVK2 / 2.
  k.j3oj2 = -0.5 * g_sgpA3OVK2;
  k.j4 = -g_sgpCK4 / 0.375;
  k.vkmpersec = g_earthRadius * g_sgpXKE / 60.0;
  k.s = g_sgpS;
  k.qoms2t = g_sgpQOMS2T;
  return k;
}

double GmstFromJd(double jd) {
  double ut = std::fmod(jd + 0.5, 1.0);
  if (ut < 0) ut += 1.0;
  double T = (jd - ut - 2451545.0) / 36525.0;
  double seconds = 24110.54841 + T * (8640184.812866 + T * (0.093104 - 6.2e-6 * T)) + 86636.555366976 * ut;
  seconds = std::fmod(seconds, 86400.0);
  if (seconds < 0) seconds += 86400.0;
  return kTwoPi * seconds / 86400.0;
}

double WrapTwoPi(double x) {
  double r = std::fmod(x, kTwoPi);
  if (r < 0) r += kTwoPi;
  // A tiny negative remainder plus 2 pi rounds to 2 pi itself.
  if (r >= kTwoPi) r = 0.0;
  return r;
}

bool SgpRecoverElements(const SgpElements& el, const SgpConstants& k, SgpRecovery recovery, SgpCoeffs& c) {
  c.el = el;
  c.eccsq = el.ecc * el.ecc;
  c.omeosq = 1.0 - c.eccsq;
  c.rteosq = std::sqrt(c.omeosq);
  c.cosio = std::cos(el.incl);
  c.cosio2 = c.cosio * c.cosio;
  c.sinio = std::sin(el.incl);

  double ak = std::pow(k.xke / el.no, kTwoThirds);
  double d1 = 0.75 * k.j2 * (3.0 * c.cosio2 - 1.0) / (c.rteosq * c.omeosq);
  double del = d1 / (ak * ak);
  double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  c.no = el.no / (1.0 + del);
  c.aoFromNo = std::pow(k.xke / c.no, kTwoThirds);
  c.invNo = 1.0 / c.no;
  if (recovery == SgpRecovery::FromMeanMotion)
    c.ao = c.aoFromNo;
  else
    c.ao = adel / (1.0 - del);

  c.con42 = 1.0 - 5.0 * c.cosio2;
  c.con41 = -c.con42 - c.cosio2 - c.cosio2;
  c.x1mth2 = 1.0 - c.cosio2;
  c.x7thm1 = 7.0 * c.cosio2 - 1.0;
  c.rp = c.ao * (1.0 - el.ecc);
  c.deepSpace = false;
  c.isimp = false;
  c.ds = SgpDeepSpace{};
  return c.rp >= 1.0;
}

void SgpCommonInit(const SgpConstants& k, SgpCoeffs& c, bool deepSpace) {
  const SgpElements& el = c.el;
  double po = c.ao * c.omeosq;
  double posq = po * po;
  double radius = k.radius;

  c.isimp = c.rp < 220.0 / radius + 1.0;

  double sfour = k.s;
  double qzms24 = k.qoms2t;
  double perige = (c.rp - 1.0) * radius;
  if (perige < 156.0) {
    sfour = perige - 78.0;
    if (perige < 98.0) sfour = 20.0;
    double q = (120.0 - sfour) / radius;
    qzms24 = q * q * q * q;
    sfour = sfour / radius + 1.0;
  }
  double pinvsq = 1.0 / posq;
  double tsi = 1.0 / (c.ao - sfour);
  c.eta = c.ao * el.ecc * tsi;
  double etasq = c.eta * c.eta;
  double eeta = el.ecc * c.eta;
  double psisq = std::fabs(1.0 - etasq);
  double coef = qzms24 * tsi * tsi * tsi * tsi;
  double coef1 = coef / std::pow(psisq, 3.5);
  double cc2 = coef1 * c.no *
               (c.ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                0.375 * k.j2 * tsi / psisq * c.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  c.cc1 = el.bstar * cc2;
  double cc3 = 0.0;
  if (el.ecc > 1.0e-4) cc3 = -2.0 * coef * tsi * k.j3oj2 * c.no * c.sinio / el.ecc;
  c.cc4 = 2.0 * c.no * coef1 * c.ao * c.omeosq *
          (c.eta * (2.0 + 0.5 * etasq) + el.ecc * (0.5 + 2.0 * etasq) -
           k.j2 * tsi / (c.ao * psisq) *
               (-3.0 * c.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * c.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * el.argp)));
  c.cc5 = 2.0 * coef1 * c.ao * c.omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
  double cosio4 = c.cosio2 * c.cosio2;
  double temp1 = 1.5 * k.j2 * pinvsq * c.no;
  double temp2 = 0.5 * temp1 * k.j2 * pinvsq;
  double temp3 = -0.46875 * k.j4 * pinvsq * pinvsq * c.no;
  c.mdot = c.no + 0.5 * temp1 * c.rteosq * c.con41 +
           0.0625 * temp2 * c.rteosq * (13.0 - 78.0 * c.cosio2 + 137.0 * cosio4);
  c.argpdot = -0.5 * temp1 * c.con42 + 0.0625 * temp2 * (7.0 - 114.0 * c.cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * c.cosio2 + 49.0 * cosio4);
  double xhdot1 = -temp1 * c.cosio;
  c.nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * c.cosio2) + 2.0 * temp3 * (3.0 - 7.0 * c.cosio2)) * c.cosio;
  c.xpidot = c.argpdot + c.nodedot;
  c.omgcof = el.bstar * cc3 * std::cos(el.argp);
  c.xmcof = 0.0;
  if (el.ecc > 1.0e-4) c.xmcof = -kTwoThirds * coef * el.bstar / eeta;
  c.nodecf = 3.5 * c.omeosq * xhdot1 * c.cc1;
  c.t2cof = 1.5 * c.cc1;
  c.epochIncl = SgpInclinationTerms(k, c.sinio, c.cosio);
  double dm = 1.0 + c.eta * std::cos(el.mo);
  c.delmo = dm * dm * dm;
  c.sinmao = std::sin(el.mo);

  c.d2 = c.d3 = c.d4 = c.t3cof = c.t4cof = c.t5cof = 0.0;
  c.deepSpace = deepSpace;
  if (c.deepSpace) c.isimp = true;
  if (!c.isimp) {
    double cc1sq = c.cc1 * c.cc1;
    c.d2 = 4.0 * c.ao * tsi * cc1sq;
    double temp = c.d2 * tsi * c.cc1 / 3.0;
    c.d3 = (17.0 * c.ao + sfour) * temp;
    c.d4 = 0.5 * temp * c.ao * tsi * (221.0 * c.ao + 31.0 * sfour) * c.cc1;
    c.t3cof = c.d2 + 2.0 * cc1sq;
    c.t4cof = 0.25 * (3.0 * c.d3 + c.cc1 * (12.0 * c.d2 + 10.0 * cc1sq));
    c.t5cof = 0.2 * (3.0 * c.d4 + 12.0 * c.cc1 * c.d3 + 6.0 * c.d2 * c.d2 + 15.0 * cc1sq * (2.0 * c.d2 + cc1sq));
  }
}

void SgpDeepInit(const SgpConstants& k, SgpCoeffs& c, double gsto) {
  const double q22 = 1.7891679e-6, q31 = 2.1460748e-6, q33 = 2.2123015e-7;
  const double root22 = 1.7891679e-6, root44 = 7.3636953e-9, root54 = 2.1765803e-9;
  const double root32 = 3.7393792e-7, root52 = 1.1428639e-7;
  const double znl = 1.5835218e-4, zns = 1.19459e-5;

  SgpDeepSpace& ds = c.ds;
  const SgpElements& el = c.el;
  c.gsto = gsto;
  DeepCommon o{};
  DeepCommonTerms(el.epochJd - 2433281.5, el.ecc, el.argp, el.incl, el.node, c.no, ds, o);

  double nm = c.no;
  double em = el.ecc;
  double emsq = o.emsq;
  double inclm = el.incl;

  ds.irez = 0;
  if (nm < 0.0052359877 && nm > 0.0034906585) ds.irez = 1;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) ds.irez = 2;

  // Solar secular terms.
  double ses = o.ss1 * zns * o.ss5;
  double sis = o.ss2 * zns * (o.sz11 + o.sz13);
  double sls = -zns * o.ss3 * (o.sz1 + o.sz3 - 14.0 - 6.0 * emsq);
  double sghs = o.ss4 * zns * (o.sz31 + o.sz33 - 6.0);
  double shs = -zns * o.ss2 * (o.sz21 + o.sz23);
  bool nearEquatorial = inclm < 5.2359877e-2 || inclm > kPi - 5.2359877e-2;
  if (nearEquatorial) shs = 0.0;
  if (o.sinim != 0.0) shs = shs / o.sinim;
  double sgs = sghs - o.cosim * shs;

  // Lunar secular terms.
  ds.dedt = ses + o.s1 * znl * o.s5;
  ds.didt = sis + o.s2 * znl * (o.z11 + o.z13);
  ds.dmdt = sls - znl * o.s3 * (o.z1 + o.z3 - 14.0 - 6.0 * emsq);
  double sghl = o.s4 * znl * (o.z31 + o.z33 - 6.0);
  double shll = -znl * o.s2 * (o.z21 + o.z23);
  if (nearEquatorial) shll = 0.0;
  ds.domdt = sgs + sghl;
  ds.dnodt = shs;
  if (o.sinim != 0.0) {
    ds.domdt -= o.cosim / o.sinim * shll;
    ds.dnodt += shll / o.sinim;
  }

  ds.dndt = 0.0;
  double theta = std::fmod(gsto, kTwoPi);

  if (ds.irez != 0) {
    double aonv = std::pow(nm / k.xke, kTwoThirds);
    if (ds.irez == 2) {
      double cosisq = o.cosim * o.cosim;
      double e = el.ecc;
      double esq = c.eccsq;
      double eoc = e * esq;
      double g201 = -0.306 - (e - 0.64) * 0.440;
      double g211, g310, g322, g410, g422, g520, g521, g532, g533;
      if (e <= 0.65) {
        g211 = 3.616 - 13.2470 * e + 16.2900 * esq;
        g310 = -19.302 + 117.3900 * e - 228.4190 * esq + 156.5910 * eoc;
        g322 = -18.9068 + 109.7927 * e - 214.6334 * esq + 146.5816 * eoc;
        g410 = -41.122 + 242.6940 * e - 471.0940 * esq + 313.9530 * eoc;
        g422 = -146.407 + 841.8800 * e - 1629.014 * esq + 1083.4350 * eoc;
        g520 = -532.114 + 3017.977 * e - 5740.032 * esq + 3708.2760 * eoc;
      } else {
        g211 = -72.099 + 331.819 * e - 508.738 * esq + 266.724 * eoc;
        g310 = -346.844 + 1582.851 * e - 2415.925 * esq + 1246.113 * eoc;
        g322 = -342.585 + 1554.908 * e - 2366.899 * esq + 1215.972 * eoc;
        g410 = -1052.797 + 4758.686 * e - 7193.992 * esq + 3651.957 * eoc;
        g422 = -3581.690 + 16178.110 * e - 24462.770 * esq + 12422.520 * eoc;
        if (e > 0.715)
          g520 = -5149.66 + 29936.92 * e - 54087.36 * esq + 31324.56 * eoc;
        else
          g520 = 1464.74 - 4664.75 * e + 3763.64 * esq;
      }
      if (e < 0.7) {
        g533 = -919.22770 + 4988.6100 * e - 9064.7700 * esq + 5542.21 * eoc;
        g521 = -822.71072 + 4568.6173 * e - 8491.4146 * esq + 5337.524 * eoc;
        g532 = -853.66600 + 4690.2500 * e - 8624.7700 * esq + 5341.4 * eoc;
      } else {
        g533 = -37995.780 + 161616.52 * e - 229838.20 * esq + 109377.94 * eoc;
        g521 = -51752.104 + 218913.95 * e - 309468.16 * esq + 146349.42 * eoc;
        g532 = -40023.880 + 170470.89 * e - 242699.48 * esq + 115605.82 * eoc;
      }
      double sini2 = o.sinim * o.sinim;
      double f220 = 0.75 * (1.0 + 2.0 * o.cosim + cosisq);
      double f221 = 1.5 * sini2;
      double f321 = 1.875 * o.sinim * (1.0 - 2.0 * o.cosim - 3.0 * cosisq);
      double f322 = -1.875 * o.sinim * (1.0 + 2.0 * o.cosim - 3.0 * cosisq);
      double f441 = 35.0 * sini2 * f220;
      double f442 = 39.3750 * sini2 * sini2;
      double f522 = 9.84375 * o.sinim *
                    (sini2 * (1.0 - 2.0 * o.cosim - 5.0 * cosisq) + 0.33333333 * (-2.0 + 4.0 * o.cosim + 6.0 * cosisq));
      double f523 = o.sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * o.cosim + 10.0 * cosisq) +
                               6.56250012 * (1.0 + 2.0 * o.cosim - 3.0 * cosisq));
      double f542 = 29.53125 * o.sinim * (2.0 - 8.0 * o.cosim + cosisq * (-12.0 + 8.0 * o.cosim + 10.0 * cosisq));
      double f543 = 29.53125 * o.sinim * (-2.0 - 8.0 * o.cosim + cosisq * (12.0 + 8.0 * o.cosim - 10.0 * cosisq));
      double xno2 = nm * nm;
      double ainv2 = aonv * aonv;
      double temp1 = 3.0 * xno2 * ainv2;
      double temp = temp1 * root22;
      ds.d2201 = temp * f220 * g201;
      ds.d2211 = temp * f221 * g211;
      temp1 *= aonv;
      temp = temp1 * root32;
      ds.d3210 = temp * f321 * g310;
      ds.d3222 = temp * f322 * g322;
      temp1 *= aonv;
      temp = 2.0 * temp1 * root44;
      ds.d4410 = temp * f441 * g410;
      ds.d4422 = temp * f442 * g422;
      temp1 *= aonv;
      temp = temp1 * root52;
      ds.d5220 = temp * f522 * g520;
      ds.d5232 = temp * f523 * g532;
      temp = 2.0 * temp1 * root54;
      ds.d5421 = temp * f542 * g521;
      ds.d5433 = temp * f543 * g533;
      ds.xlamo = std::fmod(el.mo + el.node + el.node - theta - theta, kTwoPi);
      ds.xfact = c.mdot + ds.dmdt + 2.0 * (c.nodedot + ds.dnodt - kRptim) - c.no;
    } else {
      double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
      double g310 = 1.0 + 2.0 * emsq;
      double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
      double f220 = 0.75 * (1.0 + o.cosim) * (1.0 + o.cosim);
      double f311 = 0.9375 * o.sinim * o.sinim * (1.0 + 3.0 * o.cosim) - 0.75 * (1.0 + o.cosim);
      double f330 = 1.0 + o.cosim;
      f330 = 1.875 * f330 * f330 * f330;
      ds.del1 = 3.0 * nm * nm * aonv * aonv;
      ds.del2 = 2.0 * ds.del1 * f220 * g200 * q22;
      ds.del3 = 3.0 * ds.del1 * f330 * g300 * q33 * aonv;
      ds.del1 = ds.del1 * f311 * g310 * q31 * aonv;
      ds.xlamo = std::fmod(el.mo + el.node + el.argp - theta, kTwoPi);
      ds.xfact = c.mdot + c.xpidot - kRptim + ds.dmdt + ds.domdt + ds.dnodt - c.no;
    }
    ds.xli = ds.xlamo;
    ds.xni = c.no;
    ds.atime = 0.0;
    ds.ratesValid = false;
  }
  (void)em;
  ds.periodicsValid = false;
  ds.cachedPeriodicsT = 0.0;
}

KV_SGP_CLONES bool SgpDeepSecular(const SgpCoeffs& c, SgpDeepSpace& ds, double t, ResonanceIntegration mode,
                                  double& em, double& inclm, double& argpm, double& nodem, double& mm, double& nm) {
  if (!(std::fabs(t) <= kSgpDeepSpaceRangeMinutes)) return false;
  const double stepp = 720.0, stepn = -720.0, step2 = 259200.0;
  em += ds.dedt * t;
  inclm += ds.didt * t;
  argpm += ds.domdt * t;
  nodem += ds.dnodt * t;
  mm += ds.dmdt * t;
  if (ds.irez == 0) return true;
  const double theta = SgpFmodTwoPi(c.gsto + t * kRptim);

  // Back to the epoch; the rates kept stay good when the integrator stands there already (every
  // instant within a step of the epoch restarts it).
  auto restart = [&]() {
    if (ds.atime == 0.0 && ds.xni == c.no && ds.xli == ds.xlamo) return;
    ds.atime = 0.0;
    ds.xni = c.no;
    ds.xli = ds.xlamo;
    ds.ratesValid = false;
  };

  double xl;
  if (mode == ResonanceIntegration::Advance) {
    if (std::fabs(t - ds.atime) > std::fabs(t)) restart();
    for (;;) {
      double step = t - ds.atime;
      bool last = true;
      if (step > stepp) { step = stepp; last = false; }
      if (step < stepn) { step = stepn; last = false; }
      ResonanceRates(c, ds);
      const double half = 0.5 * step * step;
      ds.xli += ds.xldot * step + ds.xndt * half;
      ds.xni += ds.xndt * step + ds.xnddt * half;
      ds.atime += step;
      ds.ratesValid = false;
      if (last) break;
    }
    nm = ds.xni;
    xl = ds.xli;
  } else {
    if (mode == ResonanceIntegration::RestartWhenInside) {
      if (ds.atime == 0.0 || t * ds.atime <= 0.0 || std::fabs(t) < std::fabs(ds.atime)) restart();
    } else {
      if (ds.atime == 0.0 || (t >= 0.0 && ds.atime < 0.0) || (t < 0.0 && ds.atime >= 0.0)) restart();
    }
    double ft;
    for (;;) {
      ResonanceRates(c, ds);
      double delt;
      if (mode == ResonanceIntegration::StepBack && std::fabs(t) < std::fabs(ds.atime)) {
        // Past the target: step back toward epoch.
        delt = t >= 0.0 ? stepn : stepp;
      } else if (std::fabs(t - ds.atime) >= stepp) {
        delt = t > 0.0 ? stepp : stepn;
      } else {
        ft = t - ds.atime;
        break;
      }
      ds.xli += ds.xldot * delt + ds.xndt * step2;
      ds.xni += ds.xndt * delt + ds.xnddt * step2;
      ds.atime += delt;
      ds.ratesValid = false;
    }
    nm = ds.xni + ds.xndt * ft + ds.xnddt * ft * ft * 0.5;
    xl = ds.xli + ds.xldot * ft + ds.xndt * ft * ft * 0.5;
  }
  if (ds.irez != 1)
    mm = xl - 2.0 * nodem + 2.0 * theta;
  else
    mm = xl - nodem - argpm + theta;
  return true;
}

KV_SGP_CLONES void SgpDeepPeriodicTerms(const SgpDeepSpace& ds, double t, double out[5]) {
  const double zns = 1.19459e-5, zes = 0.01675, znl = 1.5835218e-4, zel = 0.05490;
  // zf = zm + 2 e sin zm: its sine and cosine follow from those of zm.
  double zm = ds.zmos + zns * t;
  double sinzf, coszf;
  SgpSinCos(zm, sinzf, coszf);
  SgpAddAngle(sinzf, coszf, 2.0 * zes * sinzf);
  double f2 = 0.5 * sinzf * sinzf - 0.25;
  double f3 = -0.5 * sinzf * coszf;
  double ses = ds.se2 * f2 + ds.se3 * f3;
  double sis = ds.si2 * f2 + ds.si3 * f3;
  double sls = ds.sl2 * f2 + ds.sl3 * f3 + ds.sl4 * sinzf;
  double sghs = ds.sgh2 * f2 + ds.sgh3 * f3 + ds.sgh4 * sinzf;
  double shs = ds.sh2 * f2 + ds.sh3 * f3;

  zm = ds.zmol + znl * t;
  SgpSinCos(zm, sinzf, coszf);
  SgpAddAngle(sinzf, coszf, 2.0 * zel * sinzf);
  f2 = 0.5 * sinzf * sinzf - 0.25;
  f3 = -0.5 * sinzf * coszf;
  double sel = ds.ee2 * f2 + ds.e3 * f3;
  double sil = ds.xi2 * f2 + ds.xi3 * f3;
  double sll = ds.xl2 * f2 + ds.xl3 * f3 + ds.xl4 * sinzf;
  double sghl = ds.xgh2 * f2 + ds.xgh3 * f3 + ds.xgh4 * sinzf;
  double shll = ds.xh2 * f2 + ds.xh3 * f3;

  out[0] = ses + sel - ds.peo;
  out[1] = sis + sil - ds.pinco;
  out[2] = sls + sll - ds.plo;
  out[3] = sghs + sghl - ds.pgho;
  out[4] = shs + shll - ds.pho;
}

KV_SGP_CLONES void SgpApplyPeriodics(const SgpCoeffs& c, const double terms[5], bool lyddaneOnPerturbed,
                                     double& ep, double& inclp, double& nodep, double& argpp, double& mp,
                                     double& sinip, double& cosip) {
  double pe = terms[0], pinc = terms[1], pl = terms[2], pgh = terms[3], ph = terms[4];
  inclp += pinc;
  ep += pe;
  // The perturbed inclination stays near the element set's: its sine and cosine follow by rotation.
  sinip = c.sinio;
  cosip = c.cosio;
  SgpAddAngle(sinip, cosip, inclp - c.el.incl);
  double testIncl = lyddaneOnPerturbed ? inclp : c.el.incl;
  if (testIncl >= 0.2) {
    ph /= sinip;
    pgh -= cosip * ph;
    argpp += pgh;
    nodep += ph;
    mp += pl;
  } else {
    double sinop, cosop;
    SgpSinCos(nodep, sinop, cosop);
    double alfdp = sinip * sinop;
    double betdp = sinip * cosop;
    double dalf = ph * cosop + pinc * cosip * sinop;
    double dbet = -ph * sinop + pinc * cosip * cosop;
    alfdp += dalf;
    betdp += dbet;
    nodep = SgpFmodTwoPi(nodep);
    double xls = mp + argpp + cosip * nodep;
    double dls = pl + pgh - pinc * nodep * sinip;
    xls += dls;
    // The new node is the direction of (betdp, alfdp), kept within pi of the old one: the old one
    // plus the angle the node vector turned by, found in the old node's frame.
    double xnoh = nodep;
    nodep = xnoh + FastAtan2(cosop * alfdp - sinop * betdp, cosop * betdp + sinop * alfdp);
    mp += pl;
    argpp = xls - mp - cosip * nodep;
  }
}

namespace {

// An angle with its sine and cosine.
struct SgpAngle {
  double value, sin, cos;
};

KV_SGP_INLINE SgpAngle SgpAngleOf(double x) {
  SgpAngle a;
  a.value = x;
  SgpSinCos(x, a.sin, a.cos);
  return a;
}

// One body for each solver, so that none carries the others' tests.
template <KeplerSolver solver>
KV_SGP_INLINE int Finish(const SgpConstants& k, double am, double ep, double xincp, const SgpInclination& inc,
                         const SgpAngle& node, const SgpAngle& argp, const SgpAngle& lat, SgpOsculating& out) {
  const double sinip = inc.sinI, cosip = inc.cosI;
  const double nodep = node.value;
  // The small corrections of the long-period and short-period terms to the angles follow by rotation.
  out.sinargp = argp.sin;
  out.cosargp = argp.cos;
  double snod = node.sin, cnod = node.cos;
  double u = SgpFmodTwoPi(lat.value);
  double sineo1 = lat.sin, coseo1 = lat.cos;
  double axnl = ep * out.cosargp;
  double temp = 1.0 / (am * (1.0 - ep * ep));
  double aynl = ep * out.sinargp + temp * inc.aycof;
  double dl = temp * inc.xlcof * axnl;

  if constexpr (solver == KeplerSolver::SecondOrder) {
    if (am < 0.0) return -2;
    if (axnl * axnl + aynl * aynl > 0.999999) return -1;
    if (am * (1.0 - ep) < 1.0 && am * (1.0 + ep) < 1.0) return -3;
    if (am * (1.0 - ep) < 1.0) return -4;
  }

  double eo1;  // sineo1 and coseo1 stay its sine and cosine
  if constexpr (solver == KeplerSolver::Revised) {
    // The iteration starts from the mean argument itself, whose sine and cosine are at hand: the
    // long-period term only moves the target, and the first step takes it in.
    eo1 = u;
    u += dl;
  } else {
    u += dl;
    SgpAddAngle(sineo1, coseo1, dl);
    if constexpr (solver == KeplerSolver::Report) {
      if (u < 0) u += kTwoPi;
    }
    eo1 = u;
  }
  switch (solver) {  // one case survives in each body
    case KeplerSolver::Revised: {
      // As published, Newton's steps run until one falls below 1e-12, and the sine and cosine kept are
      // those of the value before it: the root to 1e-12. Halley's steps (third order) reach it in
      // fewer passes; a pass ends once the error left, K step^3 with Halley's constant K from
      // e sin E and e cos E, is below 1e-12 (one pass for a near-circular orbit).
      for (int ktr = 1; ktr <= 10; ++ktr) {
        const double den = 1.0 - coseo1 * axnl - sineo1 * aynl;  // 1 - e cos E
        const double num = u - aynl * coseo1 + axnl * sineo1 - eo1;
        const double esinE = axnl * sineo1 - aynl * coseo1;
        const double h = den * den + 0.5 * num * esinE;
        double step = h > 0.5 * den * den ? num * den / h : num / den;
        if (std::fabs(step) >= 0.95) step = step > 0.0 ? 0.95 : -0.95;
        if (std::fabs(step) < 1.0e-12) break;
        eo1 += step;
        SgpAddAngle(sineo1, coseo1, step);
        // K = (e sin E)^2 / 4 den^2 + |e cos E| / 6 den, compared times den^2.
        if (std::fabs(step) < 0.01 &&
            (0.25 * esinE * esinE + (1.0 / 6.0) * std::fabs(1.0 - den) * den) * step * step * std::fabs(step) <
                1.0e-12 * den * den)
          break;
      }
      break;
    }
    case KeplerSolver::Report: {
      for (int i = 0; i < 10; ++i) {
        double step = (u - aynl * coseo1 + axnl * sineo1 - eo1) / (1.0 - axnl * coseo1 - aynl * sineo1);
        // Unbounded Newton steps throw highly eccentric orbits far off; limited they converge.
        if (std::fabs(step) > 0.95) step = step > 0.0 ? 0.95 : -0.95;
        eo1 += step;
        SgpAddAngle(sineo1, coseo1, step);
        if (std::fabs(step) <= 1.0e-6) break;
      }
      break;
    }
    case KeplerSolver::SecondOrder: {
      double e = std::sqrt(axnl * axnl + aynl * aynl);
      double maxFirst = 1.25 * e;
      for (int i = 0; i < 10; ++i) {
        double f = u - eo1 - aynl * coseo1 + axnl * sineo1;
        if (std::fabs(f) < 1.0e-12) break;
        double fdot = 1.0 - axnl * coseo1 - aynl * sineo1;
        double newton = f / fdot;
        double step;
        if (i == 0) {
          step = newton;
          if (step > maxFirst) step = maxFirst;
          if (step < -maxFirst) step = -maxFirst;
        } else {
          double esinE = axnl * sineo1 - aynl * coseo1;
          step = f / (fdot + 0.5 * esinE * newton);
        }
        eo1 += step;
        SgpAddAngle(sineo1, coseo1, step);
      }
      break;
    }
  }

  double ecose = axnl * coseo1 + aynl * sineo1;
  double esine = axnl * sineo1 - aynl * coseo1;
  double el2 = axnl * axnl + aynl * aynl;
  double pl = am * (1.0 - el2);
  out.ecc = std::sqrt(ecose * ecose + esine * esine);
  if (pl < 0.0) return 4;

  double rl = am * (1.0 - ecose);
  double invRl = 1.0 / rl;
  double sqrtAm = std::sqrt(am);
  double rdotl = sqrtAm * esine * invRl;
  double rvdotl = std::sqrt(pl) * invRl;
  double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  double amOverRl = am * invRl;
  double sinu = amOverRl * (sineo1 - aynl - axnl * temp);
  double cosu = amOverRl * (coseo1 - axnl + aynl * temp);
  // The argument of latitude runs ahead of the eccentric longitude by the true anomaly's lead over
  // the eccentric one, 2 atan(e sin E / (1 + beta - e cos E)): no atan2 needed.
  double su = eo1 + 2.0 * FastAtan(esine / (1.0 + betal - ecose));
  double sin2u = (cosu + cosu) * sinu;
  double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  double temp1 = 0.5 * k.j2 * temp;
  double temp2 = temp1 * temp;

  // The mean motion over XKE.
  double nmOverXke = 1.0 / (am * sqrtAm);

  double mrt = rl * (1.0 - 1.5 * temp2 * betal * inc.con41) + 0.5 * temp1 * inc.x1mth2 * cos2u;
  double dsu = -0.25 * temp2 * inc.x7thm1 * sin2u;
  su += dsu;
  double dnode = 1.5 * temp2 * cosip * sin2u;
  double xnode = nodep + dnode;
  double dinc = 1.5 * temp2 * cosip * sinip * cos2u;
  double xinc = xincp + dinc;
  double mvt = rdotl - nmOverXke * temp1 * inc.x1mth2 * sin2u;
  double rvdot = rvdotl + nmOverXke * temp1 * (inc.x1mth2 * cos2u + 1.5 * inc.con41);

  // The short-period terms only nudge u and i: their sines and cosines follow from those at hand.
  // sinu and cosu are a sine and a cosine but for rounding: then the first-order term of 1/sqrt is
  // exact, and a square root and a division leave the path to the position. The factor goes in at
  // the end: the rotations below and the position and velocity are linear in the two.
  double sq = sinu * sinu + cosu * cosu;
  double norm = std::fabs(sq - 1.0) < 1.0e-8 ? 1.5 - 0.5 * sq : 1.0 / std::sqrt(sq);
  double sinsu = sinu, cossu = cosu;
  SgpAddAngle(sinsu, cossu, dsu);
  double sini = sinip, cosi = cosip;
  SgpAddAngle(sini, cosi, dinc);
  SgpAddAngle(snod, cnod, dnode);
  double xmx = -snod * cosi;
  double xmy = cnod * cosi;
  double ux = xmx * sinsu + cnod * cossu;
  double uy = xmy * sinsu + snod * cossu;
  double uz = sini * sinsu;
  double vx = xmx * cossu - cnod * sinsu;
  double vy = xmy * cossu - snod * sinsu;
  double vz = sini * cossu;

  double rk = mrt * k.radius * norm;
  double vk = k.vkmpersec * norm;
  out.r[0] = rk * ux;
  out.r[1] = rk * uy;
  out.r[2] = rk * uz;
  out.v[0] = (mvt * ux + rvdot * vx) * vk;
  out.v[1] = (mvt * uy + rvdot * vy) * vk;
  out.v[2] = (mvt * uz + rvdot * vz) * vk;
  out.mrt = mrt;
  out.su = su;
  out.sinsu = sinsu * norm;
  out.cossu = cossu * norm;
  out.sinnode = snod;
  out.cosnode = cnod;
  out.sininc = sini;
  out.cosinc = cosi;
  if constexpr (solver == KeplerSolver::SecondOrder) {
    if (std::isnan(out.r[0]) || std::isnan(out.r[1]) || std::isnan(out.r[2])) return -10;
  }
  out.xnode = xnode;
  out.xinc = xinc;
  return 0;
}

}  // namespace

KV_SGP_CLONES int SgpFinish(const SgpConstants& k, double am, double ep, double xincp, const SgpInclination& inc,
                            double nodep, double argpp, double mp, KeplerSolver solver, SgpOsculating& out) {
  const SgpAngle node = SgpAngleOf(nodep), argp = SgpAngleOf(argpp);
  const SgpAngle lat = SgpAngleOf(mp + argpp);
  switch (solver) {
    case KeplerSolver::Revised: return Finish<KeplerSolver::Revised>(k, am, ep, xincp, inc, node, argp, lat, out);
    case KeplerSolver::Report: return Finish<KeplerSolver::Report>(k, am, ep, xincp, inc, node, argp, lat, out);
    case KeplerSolver::SecondOrder:
      return Finish<KeplerSolver::SecondOrder>(k, am, ep, xincp, inc, node, argp, lat, out);
  }
  return 0;
}
