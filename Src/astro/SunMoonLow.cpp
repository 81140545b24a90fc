/*
 * Evaluates closed-form series for the Sun and Moon and applies small vector calculations to
 * positions like theirs. The positions from CalcSunMoonGeocentric are what CalcShadowState takes,
 * and it scales them to km itself. The separation rate, the refraction and the 1900 Sun stand
 * alone, each working from its arguments only. No state is kept between calls, so the order of
 * calls is free apart from computing the Sun and Moon before the shadow test.
 */
#include "astro/SunMoonLow.h"

#include <cmath>

#include "astro/AngleMath.h"

namespace {
// Keeps the sign of x, so the result lies between minus and plus one turn. That is enough here:
// the angles only reach sines and cosines, in whole multiples, where a dropped turn changes
// nothing.
double Mod2Pi(double x) { return std::fmod(x, kTwoPi); }

double Len3(const double a[3]) { return std::sqrt(Dot3(a, a)); }

// Angle between two vectors, radians.
double AngleBetween(const double a[3], const double b[3]) {
  double la = Len3(a), lb = Len3(b);
  if (la == 0.0 || lb == 0.0) return 0.0;
  return SafeAcos(Dot3(a, b) / (la * lb));
}
}  // namespace

void CalcSunMoonGeocentric(double jd, double sun[3], double moon[3]) {
  // Julian centuries from JD 2415020.0, with a clock offset added to UT: 0.000631 day (about 54.5
  // s) at JD 2446066.5, growing by about 0.9 s a year.
  const double T = ((jd - 2446066.5) * 2.85e-8 + (jd - 2415020.0 + 0.000631)) / 36525.0;
  const double M = Mod2Pi(628.30194572 * T + 6.25658358);
  const double V = Mod2Pi(1021.32292286 * T + 3.70795199);
  const double J = Mod2Pi(52.96346477 * T + 3.93187774);
  const double D = Mod2Pi(7771.37719393 * T + 6.12152394);
  const double Om = Mod2Pi(4.52360151 - 33.757146246 * T);
  const double A = Mod2Pi(334.0556174 * T + 5.57772322);
  const double L = Mod2Pi(T * (5.2844e-6 * T + 628.33195099) + 4.88162793);

  const double P = 2.67908e-5 * std::cos(2 * (V - M) + 2.588556) + 2.34553e-5 * std::cos(V + 5.220309 - M) +
                   1.21058e-5 * std::cos(2 * V + 5.514251 - 3 * M) + 9.9047e-6 * std::cos(2 * (M - A) + 6.001983) +
                   3.49454e-5 * std::cos(M + 3.133418 - J) + 1.26051e-5 * std::cos(4.593997 - J) +
                   1.32402e-5 * std::cos(2 * (M - J) + 1.520967);
  const double f = -8.355e-5 * std::sin(Om);
  const double sM = std::sin(M), cM = std::cos(M);
  const double lambda = L + sM * (0.03349579 - 8.358e-5 * T + cM * (0.00070141 - 3.5e-6 * T + 2.044e-5 * cM)) +
                        3.12898e-5 * std::sin(D) + 3.10281e-5 * std::cos(0.352556 * T + 4.035026) + P + f -
                        9.93664e-5;
  const double eps = 0.4093197 - 0.000227111 * T + 4.465e-5 * std::cos(Om);
  // Metres. With cM = 1 and T = 0 the bracket is 1.0002806 - 0.01675104 - 0.0002806 = 0.983249,
  // giving about 1.471e11 m.
  const double R = (1.0002806 - cM * (0.01675104 - 4.18e-5 * T + 0.0002806 * cM)) * 149597870000.0;
  const double ce = std::cos(eps), se = std::sin(eps);
  const double sl = std::sin(lambda), cl = std::cos(lambda);
  // The f terms turn the vector about the z axis by the small angle f * ce, to first order, so z
  // needs no such term.
  sun[0] = R * (cl + f * ce * ce * sl);
  sun[1] = R * (ce * sl - f * ce * cl);
  sun[2] = R * se * sl;

  const double F = Mod2Pi(T * (8433.46629117 - 5.6044e-5 * T) + 0.19636505);
  const double Mp = Mod2Pi(T * (1.60425e-4 * T + 8328.69110367) + 5.16800034);
  const double Dp = D - 2.5065e-5 * T * T;
  const double Lp = Mod2Pi(T * (8399.70914492 - 1.978e-5 * T) + 4.71996657);
  const double U = std::sin(2.318888 * T + 6.042967);
  const double W = std::sin(3.6264e-5 * T * T + Om);
  // The lunar series below are written as products of these few values, which avoids a separate
  // sine or cosine for each combined angle.
  const double c2D = std::cos(2 * Dp), s2D = std::sin(2 * Dp), cD = std::cos(Dp), sD = std::sin(Dp);
  const double c2F = std::cos(2 * F), s2F = std::sin(2 * F);
  const double cMp = std::cos(Mp), sMp = std::sin(Mp), c2M = std::cos(2 * Mp), s2M = std::sin(2 * Mp);

  const double beta =
      std::sin(F) * (6e-6 * sM * sMp - (0.002454 * c2D + 3e-6 * cD + 6e-5 * c2F) +
                     s2D * (0.000248 * sMp - 0.000157 * sM - 7.9e-5 * s2M) + cM * (-7e-6 - 5.3e-5 * c2D) +
                     cMp * (7.2e-5 * c2D + 5e-5 + 4e-6 * cM) + c2M * (0.000147 - 8.7e-5 * c2D) + 0.089473) +
      std::cos(F) * (s2D * (0.000119 * cM + 0.003592 + 0.002008 * cMp + 8.5e-5 * c2M) - 4.9e-5 * sD +
                     sM * (-5.5e-5 - 2.4e-5 * c2D - 0.000112 * cMp) + sMp * (0.009744 - 0.00154 * c2D + 1e-5 * cM) +
                     s2M * (0.000455 - 4.9e-5 * c2D));

  // S is in millionths of a radian. The 1e-6 below scales it before Lp, already in radians, is
  // added.
  const double S =
      68.9 * U +
      (cMp * (392 * c2D + 23098 + 918 * cM - 80 * c2F + 138 * c2M) + (134 * c2D + 11490 + 239 * c2F + 683 * cM) +
       c2M * (300 * c2D + 1096)) *
          s2D +
      sD * (84 * cM - 607 - 131 * cMp) + (cMp * (-411 - 20 * c2D) - (295 * c2D + 1996)) * s2F +
      sM * (90 * cD - 3238 - 919 * c2D - 72 * cM + cMp * (-1248 - 1222 * c2D) - 84 * c2M) +
      (c2D * (-956 - 296 * c2D) + (10 * cM + 3876)) * s2M + (sMp * c2M + cMp * s2M) * (175 - 59 * c2D);
  const double lambdaM = (S - 49 * W +
                          sMp * (s2D * (-1052 * sM - 72 * s2F) + cM * (184 - 804 * c2D) + c2D * (-21305 - 352 * c2D) +
                                 c2F * (8 * c2D - 27) + 49 * cD + 109936)) *
                             1e-6 +
                         Lp;

  const double Q = sMp * (sM * (6142 - 4067 * c2D) - 2083 * s2F + s2D * (3260 * c2D + 91230 + 3027 * cM)) +
                   s2D * (s2M * (2144 * c2D - 1715) + 6481 * sM) + 9999237 - 2858 * cD + c2D * (1526 * c2D + 82488) +
                   cM * (4727 * c2D - 1169 + 67 * c2M) +
                   cMp * (541309 - 2089 * c2F + 3634 * c2M + c2D * (3764 * c2D + 109264) +
                          sM * (5691 * s2D + 1350 * sMp) + cM * (4091 * c2D + 596)) +
                   c2M * (c2D * (2204 * c2D - 61) + 28598);
  // Q varies inversely with distance: its constant 9999237 alone gives about 384,400 km, and a
  // larger Q brings the Moon nearer.
  const double Delta = 6378140.0 * 602681600.0 / Q;

  const double cb = std::cos(beta), sb = std::sin(beta);
  const double slm = std::sin(lambdaM), clm = std::cos(lambdaM);
  const double G = ce * slm * cb - sb * se;
  moon[0] = Delta * (f * G + clm * cb);
  moon[1] = Delta * (G - f * clm * cb);
  moon[2] = Delta * (slm * cb * se + ce * sb);
}

double CalcShadowState(const double observer[3], const double point[3], const double sunM[3],
                       const double moonM[3], double& sunAngle, int mode) {
  double sun[3], moon[3];
  for (int i = 0; i < 3; ++i) {
    sun[i] = sunM[i] * 0.001;
    moon[i] = moonM[i] * 0.001;
  }
  double toSun[3], toMoon[3], toEarth[3], fromObs[3], obsToSun[3];
  for (int i = 0; i < 3; ++i) {
    toSun[i] = sun[i] - point[i];
    toMoon[i] = moon[i] - point[i];
    toEarth[i] = -point[i];
    fromObs[i] = point[i] - observer[i];
    obsToSun[i] = sun[i] - observer[i];
  }
  const double dS = Len3(toSun), dM = Len3(toMoon), dE = Len3(point);
  // Set before the first return, so the caller gets the angle whatever the state.
  sunAngle = AngleBetween(fromObs, obsToSun);

  // With the Sun nearest, neither body can stand before it. This also catches dS = 0 ahead of the
  // division by it.
  if (dS <= dE && dS <= dM) return 0.0;
  // Apparent radii seen from the point; asin arguments are capped at 1 for points inside a body.
  const double rS = SafeAsin(kSunRadiusKm / dS);
  // At the Earth's centre dE is 0 and the ratio infinite; Min makes it 1, a radius of 90 degrees.
  const double rE = SafeAsin(Min(kEarthShadowRadiusKm / dE, 1.0));
  const double thetaE = AngleBetween(toEarth, toSun);
  // The discs overlap below the sum of their radii, and the Sun is covered up to their difference.
  // At 42164 km, rE is 8.70 and rS 0.27 degrees: full shadow to 8.43, partial to 8.97. The Moon is
  // tested only when the Earth's disc is clear of the Sun's.
  if (thetaE < rE + rS) {
    if (rE >= rS && thetaE <= rE - rS) return 1.0;
    return mode == 1 ? 0.0 : 0.5;
  }
  const double rM = SafeAsin(Min(kMoonRadiusKm / dM, 1.0));
  const double thetaM = AngleBetween(toMoon, toSun);
  if (thetaM < rM + rS) {
    // A Moon disc smaller than the Sun's cannot cover it, so even a centred one gives 1.5.
    if (rM >= rS && thetaM <= rM - rS) return 2.0;
    return 1.5;
  }
  return 0.0;
}

double CalcSeparationRate(const double observer[3], const double target[3], const double target2[3],
                          const double observerVel[3], const double targetVel[3]) {
  double A[3], B[3], Ad[3], Bd[3];
  for (int i = 0; i < 3; ++i) {
    A[i] = target[i] - observer[i];
    B[i] = target2[i] - observer[i];
    Ad[i] = targetVel[i] - observerVel[i];
    // The second target is fixed, so only the observer's motion changes B.
    Bd[i] = -observerVel[i];
  }
  const double a = Len3(A), b = Len3(B);
  if (a == 0.0 || b == 0.0) return 0.0;
  const double w = Dot3(A, B);
  // Quotient rule on cos(theta) = w / (a * b); the last two terms come from the changing lengths b
  // and a.
  const double dcos = (Dot3(Ad, B) + Dot3(A, Bd)) / (a * b) - w * Dot3(B, Bd) / (a * b * b * b) -
                      w * Dot3(A, Ad) / (a * a * a * b);
  const double sin2 = 1.0 - (w * w) / (a * a * b * b);
  // On the line of the second target (a transit's centre line) sin(theta) is 0 and the rate has no sign.
  if (!(sin2 > 1e-24)) return 0.0;
  // From d(cos theta) = -sin(theta) d(theta). With A = (1,0,0), B = (0,1,0), a still observer and
  // target velocity (0,1,0), dcos is 1 and the rate -1: the angle is closing.
  double r = -dcos / std::sqrt(sin2);
  return std::isfinite(r) ? r : 0.0;
}

namespace {

// Bennett's refraction for an apparent altitude (degrees), scaled from 1010 mbar and 10 C; degrees.
double BennettRefraction(double apparentDeg, double pressureMbar, double temperatureC) {
  const double scale = (pressureMbar / 1010.0) * (283.0 / (273.0 + temperatureC));
  // The cotangent gives arcminutes, hence the 60. At apparent altitude 0 and scale 1 it is 34.5
  // arcminutes, or 0.575 degree.
  return scale / std::tan((apparentDeg + 7.31 / (apparentDeg + 4.4)) * kDegToRad) / 60.0;
}

}  // namespace

double CalcRefraction(double altitudeDeg, double pressureMbar, double temperatureC) {
  // Written as a negated range so that NaN also returns 0. The lower limit keeps the callers'
  // altitudes clear of the formula's pole at -4.4.
  if (!(altitudeDeg >= -2.0 && altitudeDeg <= 90.0)) return 0.0;
  if (altitudeDeg > 15.0) return 0.00452 * pressureMbar / ((273.0 + temperatureC) * std::tan(altitudeDeg * kDegToRad));
  // Secant steps on f(a) = a - R(a) - h for the apparent altitude a, from a = h and a = h + R(h).
  auto f = [&](double a) { return a - BennettRefraction(a, pressureMbar, temperatureC) - altitudeDeg; };
  double a0 = altitudeDeg, a1 = altitudeDeg + BennettRefraction(altitudeDeg, pressureMbar, temperatureC);
  double f0 = f(a0), f1 = f(a1);
  // Equal values would divide by zero, and occur once the steps have converged or when zero
  // pressure makes both starts the same. For altitude 0 at scale 1 the guesses run 0, 0.575, 0.484
  // and settle near 0.482.
  for (int i = 0; i < 4 && f1 != f0; ++i) {
    const double a2 = a1 - f1 * (a1 - a0) / (f1 - f0);
    a0 = a1;
    f0 = f1;
    a1 = a2;
    f1 = f(a1);
  }
  return a1 - altitudeDeg;
}

void CalcSunPosition1900(double jd, double& longitudeDeg, double& distanceAu) {
  const double T = (jd - 2415020.0) / 36525.0;  // Julian centuries from 1900 January 0.5
  const double e = 0.01675104;
  const double M = WrapDegrees(358.47583 + 35999.04975 * T) * kDegToRad;
  const double L = WrapDegrees(279.69668 + 36000.76892 * T);
  // Kepler's equation by Newton steps; e is small, so a few steps reach machine precision.
  double E = M + e * std::sin(M);
  for (int i = 0; i < 6; ++i) E -= (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
  // atan puts v within half a turn of zero while M runs over a full turn. For M = 270 degrees v is
  // about -91.9, so v - M is -361.9; the wrap below removes the extra turn.
  const double v = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
  longitudeDeg = WrapDegrees(L + (v - M) * kRadToDeg);
  distanceAu = 1.0000002 * (1.0 - e * std::cos(E));
}
