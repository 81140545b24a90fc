/*
 * Turns a Julian date into rectangular positions by summing trigonometric series from constant
 * tables. The planet functions go through HelioRectangular, which gets longitude, latitude and
 * radius from EvaluateVsop87B and projects them on the axes. The Moon goes through
 * EvaluateElpMpp02, which sums its series in the ecliptic of date, converts to kilometres along
 * the axes and then rotates to J2000.0; GetLunarParentCoordsv scales that to astronomical units.
 * The planetary sums take time in millennia and the lunar ones in centuries, so the two must not
 * be mixed.
 */
#include "platform/vsop87/Vsop87.h"

#include <cmath>

#include "platform/vsop87/ElpMpp02Series.h"
#include "platform/vsop87/Vsop87Series.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kArcsecToRad = 3.14159265358979323846 / (180.0 * 3600.0);

// Sums the smallest terms first: the tables run from the largest amplitude down.
double SumVsop(const Vsop87Series (&series)[6], double t) {
  double total = 0.0;
  // Horner's scheme over the powers of t: each pass multiplies the total so far by t before adding
  // the next lower series, so three series give (S2 t + S1) t + S0. A series with a count of 0
  // adds nothing and its terms are not read.
  for (int k = 5; k >= 0; --k) {
    const Vsop87Series& s = series[k];
    double sum = 0.0;
    for (int i = s.count - 1; i >= 0; --i) {
      const double* term = s.terms[i];
      sum += term[0] * std::cos(term[1] + term[2] * t);
    }
    total = total * t + sum;
  }
  return total;
}

double SumElp(const ElpMpp02Series (&series)[4], double t) {
  double total = 0.0;
  for (int k = 3; k >= 0; --k) {
    const ElpMpp02Series& s = series[k];
    double sum = 0.0;
    for (int i = s.count - 1; i >= 0; --i) {
      const double* term = s.terms[i];
      double phase = term[1] + t * (term[2] + t * (term[3] + t * (term[4] + t * term[5])));
      sum += term[0] * std::sin(phase);
    }
    total = total * t + sum;
  }
  return total;
}

void HelioRectangular(const Vsop87Body& body, double jdTT, double* xyz) {
  double lon, lat, r;
  EvaluateVsop87B(body, jdTT, lon, lat, r);
  const double cosLat = std::cos(lat);
  xyz[0] = r * cosLat * std::cos(lon);
  xyz[1] = r * cosLat * std::sin(lon);
  xyz[2] = r * std::sin(lat);
}

}  // namespace

void EvaluateVsop87B(const Vsop87Body& body, double jdTT, double& lon, double& lat, double& radius) {
  const double t = (jdTT - kJ2000) / 365250.0;
  lon = std::fmod(SumVsop(body.L, t), 2.0 * 3.14159265358979323846);
  // fmod keeps the sign of its first argument, so a sum of -0.5 stays -0.5 and becomes about 5.783
  // here.
  if (lon < 0.0) lon += 2.0 * 3.14159265358979323846;
  lat = SumVsop(body.B, t);
  radius = SumVsop(body.R, t);
}

void EvaluateElpMpp02(double jdTT, double xyzKm[3]) {
  const double t = (jdTT - kJ2000) / 36525.0;
  const double* w1 = kElpMpp02.W1;
  // W1 is already in radians, so only the series is converted. The angle is not reduced to one
  // turn, since it only feeds sine and cosine.
  const double lon = w1[0] + t * (w1[1] + t * (w1[2] + t * (w1[3] + t * w1[4]))) +
                     SumElp(kElpMpp02.L, t) * kArcsecToRad;
  const double lat = SumElp(kElpMpp02.B, t) * kArcsecToRad;
  const double r = SumElp(kElpMpp02.R, t);

  const double x = r * std::cos(lat) * std::cos(lon);
  const double y = r * std::cos(lat) * std::sin(lon);
  const double z = r * std::sin(lat);

  // Laskar's precession of the ecliptic, from the mean ecliptic of date to the one of J2000.0.
  const double p = t * (0.10180391e-4 + t * (0.47020439e-6 + t * (-0.5417367e-9 + t * (-0.2507948e-11 + t * 0.463486e-14))));
  const double q = t * (-0.113469002e-3 + t * (0.12372674e-6 + t * (0.12654170e-8 + t * (-0.1371808e-11 + t * -0.320334e-14))));
  // Far outside the fitted span p^2 + q^2 can pass 1; the rotation is then meaningless but stays finite.
  const double sq = std::sqrt(std::fmax(0.0, 1.0 - p * p - q * q));
  // The rows read the unrotated x, y and z. At t = 0 both p and q are 0 and sq is 1, which leaves
  // the position unchanged.
  xyzKm[0] = (1.0 - 2.0 * p * p) * x + 2.0 * p * q * y + 2.0 * p * sq * z;
  xyzKm[1] = 2.0 * p * q * x + (1.0 - 2.0 * q * q) * y - 2.0 * q * sq * z;
  xyzKm[2] = -2.0 * p * sq * x + 2.0 * q * sq * y + (1.0 - 2.0 * p * p - 2.0 * q * q) * z;
}

void GetMercuryHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BMercury, jdTT, xyz); }
void GetVenusHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BVenus, jdTT, xyz); }
void GetEarthHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BEarth, jdTT, xyz); }
void GetMarsHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BMars, jdTT, xyz); }
void GetJupiterHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BJupiter, jdTT, xyz); }
void GetSaturnHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BSaturn, jdTT, xyz); }
void GetUranusHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BUranus, jdTT, xyz); }
void GetNeptuneHelioCoordsv(double jdTT, double* xyz) { HelioRectangular(kVsop87BNeptune, jdTT, xyz); }

void GetLunarParentCoordsv(double jdTT, double* xyz) {
  double km[3];
  EvaluateElpMpp02(jdTT, km);
  for (int i = 0; i < 3; ++i) xyz[i] = km[i] / kVsop87AuKm;
}
