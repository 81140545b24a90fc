/*
 * Sums a table of periodic terms into the nutation in longitude and in obliquity, evaluates a
 * polynomial for the mean obliquity, and projects given nutations onto right ascension and
 * declination. A Julian date first becomes five reduced angles and a century count; each row then
 * mixes the angles into one argument, whose sine feeds the longitude and whose cosine feeds the
 * obliquity. CalcTrueObliquity adds the second sum to the polynomial. Nothing is cached, so each
 * call for a nutation walks the table again.
 */
#include "PlanetModels/Nutation.h"

#include <cmath>

#include "PlanetModels/CoordTransform.h"
#include "core/AngleConstants.h"

// IAU 1980 theory of nutation, the terms of at least 0.0003" in the order of Meeus' table 22.A.
const NutationTerm kNutationTable[63] = {
    {0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
    {-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
    {0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},
    {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
    {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},
    {0, 0, 1, 0, 0, 712, 0.1, -7, 0.0},
    {-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6},
    {0, 0, 0, 2, 1, -386, -0.4, 200, 0.0},
    {0, 0, 1, 2, 2, -301, 0.0, 129, -0.1},
    {-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3},
    {-2, 0, 1, 0, 0, -158, 0.0, 0, 0.0},
    {-2, 0, 0, 2, 1, 129, 0.1, -70, 0.0},
    {0, 0, -1, 2, 2, 123, 0.0, -53, 0.0},
    {2, 0, 0, 0, 0, 63, 0.0, 0, 0.0},
    {0, 0, 1, 0, 1, 63, 0.1, -33, 0.0},
    {2, 0, -1, 2, 2, -59, 0.0, 26, 0.0},
    {0, 0, -1, 0, 1, -58, -0.1, 32, 0.0},
    {0, 0, 1, 2, 1, -51, 0.0, 27, 0.0},
    {-2, 0, 2, 0, 0, 48, 0.0, 0, 0.0},
    {0, 0, -2, 2, 1, 46, 0.0, -24, 0.0},
    {2, 0, 0, 2, 2, -38, 0.0, 16, 0.0},
    {0, 0, 2, 2, 2, -31, 0.0, 13, 0.0},
    {0, 0, 2, 0, 0, 29, 0.0, 0, 0.0},
    {-2, 0, 1, 2, 2, 29, 0.0, -12, 0.0},
    {0, 0, 0, 2, 0, 26, 0.0, 0, 0.0},
    {-2, 0, 0, 2, 0, -22, 0.0, 0, 0.0},
    {0, 0, -1, 2, 1, 21, 0.0, -10, 0.0},
    {0, 2, 0, 0, 0, 17, -0.1, 0, 0.0},
    {2, 0, -1, 0, 1, 16, 0.0, -8, 0.0},
    {-2, 2, 0, 2, 2, -16, 0.1, 7, 0.0},
    {0, 1, 0, 0, 1, -15, 0.0, 9, 0.0},
    {-2, 0, 1, 0, 1, -13, 0.0, 7, 0.0},
    {0, -1, 0, 0, 1, -12, 0.0, 6, 0.0},
    {0, 0, 2, -2, 0, 11, 0.0, 0, 0.0},
    {2, 0, -1, 2, 1, -10, 0.0, 5, 0.0},
    {2, 0, 1, 2, 2, -8, 0.0, 3, 0.0},
    {0, 1, 0, 2, 2, 7, 0.0, -3, 0.0},
    {-2, 1, 1, 0, 0, -7, 0.0, 0, 0.0},
    {0, -1, 0, 2, 2, -7, 0.0, 3, 0.0},
    {2, 0, 0, 2, 1, -7, 0.0, 3, 0.0},
    {2, 0, 1, 0, 0, 6, 0.0, 0, 0.0},
    {-2, 0, 2, 2, 2, 6, 0.0, -3, 0.0},
    {-2, 0, 1, 2, 1, 6, 0.0, -3, 0.0},
    {2, 0, -2, 0, 1, -6, 0.0, 3, 0.0},
    {2, 0, 0, 0, 1, -6, 0.0, 3, 0.0},
    {0, -1, 1, 0, 0, 5, 0.0, 0, 0.0},
    {-2, -1, 0, 2, 1, -5, 0.0, 3, 0.0},
    {-2, 0, 0, 0, 1, -5, 0.0, 3, 0.0},
    {0, 0, 2, 2, 1, -5, 0.0, 3, 0.0},
    {-2, 0, 2, 0, 1, 4, 0.0, 0, 0.0},
    {-2, 1, 0, 2, 1, 4, 0.0, 0, 0.0},
    {0, 0, 1, -2, 0, 4, 0.0, 0, 0.0},
    {-1, 0, 1, 0, 0, -4, 0.0, 0, 0.0},
    {-2, 1, 0, 0, 0, -4, 0.0, 0, 0.0},
    {1, 0, 0, 0, 0, -4, 0.0, 0, 0.0},
    {0, 0, 1, 2, 0, 3, 0.0, 0, 0.0},
    {0, 0, -2, 2, 2, -3, 0.0, 0, 0.0},
    {-1, -1, 1, 0, 0, -3, 0.0, 0, 0.0},
    {0, 1, 1, 0, 0, -3, 0.0, 0, 0.0},
    {0, -1, 1, 2, 2, -3, 0.0, 0, 0.0},
    {2, -1, -1, 2, 2, -3, 0.0, 0, 0.0},
    {0, 0, 3, 2, 2, -3, 0.0, 0, 0.0},
    {2, -1, 0, 2, 2, -3, 0.0, 0, 0.0},
};

namespace {

// T travels with the angles because the coefficients of the rows drift with it too.
struct Arguments {
  double D, M, Mp, F, Om, T;  // degrees; T in Julian centuries
};

// T is counted from J2000.0: JD 2455197.5 is 3652.5 days later and gives T = 0.1.
Arguments FundamentalArguments(double jd) {
  const double T = (jd - 2451545.0) / 36525.0;
  Arguments a;
  a.T = T;
  // Dropping whole turns here is harmless because the rows multiply these angles by whole numbers,
  // so the sines and cosines do not change. A fractional multiplier would break that.
  a.D = MapTo360(297.85036 + 445267.11148 * T - 0.0019142 * T * T + T * T * T / 189474.0);
  a.M = MapTo360(357.52772 + 35999.05034 * T - 0.0001603 * T * T - T * T * T / 300000.0);
  a.Mp = MapTo360(134.96298 + 477198.867398 * T + 0.0086972 * T * T + T * T * T / 56250.0);
  a.F = MapTo360(93.27191 + 483202.017538 * T - 0.0036825 * T * T + T * T * T / 327270.0);
  a.Om = MapTo360(125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000.0);
  return a;
}

// The row {-2, 0, 0, 2, 2}, for example, gives -2D + 2F + 2Om, in radians for the sine and cosine.
double TermArgument(const NutationTerm& t, const Arguments& a) {
  return (t.d * a.D + t.m * a.M + t.mp * a.Mp + t.f * a.F + t.om * a.Om) * kDegToRad;
}

}  // namespace

double CalcMeanObliquity(double jd) {
  // U counts units of 10000 Julian years from J2000.0. The polynomial is meant for |U| below 1;
  // outside that its high powers take over, and the date is not checked here.
  const double U = (jd - 2451545.0) / 3652500.0;
  static const double kTerms[10] = {-4680.93, -1.55, 1999.25, -51.38, -249.67, -39.05, 7.12, 27.87, 5.79, 2.45};
  double sum = 0.0;
  // Horner's scheme from the highest power down. Multiplying after each addition leaves the first
  // entry with U to the first power, so the sum is 0 at J2000.0 and the constant 21.448 stands
  // apart below.
  for (int i = 9; i >= 0; --i) sum = (sum + kTerms[i]) * U;
  // The sum is in arcseconds and goes into the seconds part; it may drive that below 0 or above
  // 60, which the plain addition in DmsToDegrees accepts.
  return DmsToDegrees(23.0, 26.0, 21.448 + sum, true);
}

double CalcNutationInLongitude(double jd) {
  const Arguments a = FundamentalArguments(jd);
  double sum = 0.0;
  // At T = 0.1 the first row's coefficient is -171996 - 17.42 = -172013.42, an amplitude of about
  // -17.2" once the sum is scaled by 0.0001.
  for (const NutationTerm& t : kNutationTable) sum += (t.s + t.sRate * a.T) * std::sin(TermArgument(t, a));
  return sum * 0.0001;
}

// The same walk as for the longitude, with the cosine and the c and cRate columns; the result is
// in arcseconds.
double CalcNutationInObliquity(double jd) {
  const Arguments a = FundamentalArguments(jd);
  double sum = 0.0;
  for (const NutationTerm& t : kNutationTable) sum += (t.c + t.cRate * a.T) * std::cos(TermArgument(t, a));
  return sum * 0.0001;
}

double CalcTrueObliquity(double jd) { return CalcMeanObliquity(jd) + CalcNutationInObliquity(jd) / 3600.0; }

// A first-order formula: tan(dec) grows without bound towards the poles, so the result means
// little close to them. The place is in radians but the obliquity in degrees.
double CalcNutationInRa(double ra, double dec, double obliquityDeg, double dpsi, double deps) {
  const double e = obliquityDeg * kDegToRad;
  return (std::cos(e) + std::sin(e) * std::sin(ra) * std::tan(dec)) * dpsi - std::cos(ra) * std::tan(dec) * deps;
}

// Linear in dpsi and deps, so the result has their unit. At ra 0 it is sin(e) * dpsi: about 3.98"
// for a dpsi of 10" and an obliquity of 23.44 degrees.
double CalcNutationInDec(double ra, double dec, double obliquityDeg, double dpsi, double deps) {
  const double e = obliquityDeg * kDegToRad;
  return std::sin(e) * std::cos(ra) * dpsi + std::sin(ra) * deps;
}
