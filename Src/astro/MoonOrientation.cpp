/*
 * Turns the equatorial places of the Moon and the Sun into the angles that describe how the Moon's
 * disk is turned, and separately sums a short series for the Moon's own place. CalcMoonOrientation
 * goes to ecliptic coordinates, measures them against the node and the lunar equator to get the
 * libration, then needs the libration latitude for the axis angle; the Sun enters only the bright
 * limb angle. CalcMoonPositionLow neither calls it nor is called by it. No state is kept between
 * calls.
 */
#include "astro/MoonOrientation.h"

#include <cmath>

namespace {

constexpr double kPiM = 3.14159265358979323846;
constexpr double kTwoPiM = 2.0 * kPiM;
constexpr double kDeg = 0.0174532925199433;
// Inclination of the mean lunar equator to the ecliptic, 1.54242 degrees.
constexpr double kCosI = 0.9996376704060063;
constexpr double kSinI = 0.026917056028711;

}  // namespace

// floor rounds towards minus infinity, so negative angles wrap too: x = -1 gives floor -1 and the
// result 5.283.
double MoonWrapTwoPi(double x) {
  double r = x - kTwoPiM * std::floor(x / kTwoPiM);
  // Rounding in the division can leave r a hair below zero; one more turn restores the range.
  return r < 0.0 ? r + kTwoPiM : r;
}

double Wrap360(double degrees) {
  double r = degrees - 360.0 * std::floor(degrees / 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

double Atan2TwoPi(double y, double x) {
  double a = std::atan2(y, x);
  return a < 0.0 ? a + kTwoPiM : a;
}

// The polynomial is in arcseconds, hence the 3600: at T = 1 it takes off 46.81559 arcseconds,
// about 0.013 degree.
double MoonObliquity(double d) {
  const double T = d / 36525.0;
  return (23.4392911111111 - T * (46.815 + 0.00059 * T) / 3600.0) * kDeg;
}

// atan2 takes the quadrant from the sign of cos(ra). With ra = pi/2 and dec = e the longitude is
// pi/2 and the latitude 0.
void EquatorialToEclipticMoon(double ra, double dec, double e, double& lon, double& lat) {
  lon = Atan2TwoPi(std::tan(dec) * std::sin(e) + std::sin(ra) * std::cos(e), std::cos(ra));
  lat = std::asin(std::sin(dec) * std::cos(e) - std::cos(dec) * std::sin(e) * std::sin(ra));
}

// The same rotation with the sign of sin(e) reversed: lon = pi/2 and lat = 0 give dec = e.
void EclipticToEquatorialMoon(double lon, double lat, double e, double& ra, double& dec) {
  ra = Atan2TwoPi(std::sin(lon) * std::cos(e) - std::tan(lat) * std::sin(e), std::cos(lon));
  dec = std::asin(std::sin(lat) * std::cos(e) + std::cos(lat) * std::sin(e) * std::sin(lon));
}

MoonOrientation CalcMoonOrientation(double jd, double ra, double dec, double sunRa, double sunDec) {
  MoonOrientation o;
  const double d = jd - 2451545.0;
  const double T = d / 36525.0;
  const double eps = MoonObliquity(d);
  double lambda, beta;
  EquatorialToEclipticMoon(ra, dec, eps, lambda, beta);

  const double node = Wrap360(125.044555 - 1934.1361849 * T + 0.0020762 * T * T) * kDeg;
  // The argument of latitude goes into radians before it meets the radian angles below.
  const double F = Wrap360(93.2720993 + 483202.0175273 * T - 0.0034029 * T * T) * kDeg;

  // Not wrapped, since only its sine and cosine are used.
  const double W = lambda - node;
  const double A = Atan2TwoPi(std::sin(W) * std::cos(beta) * kCosI - std::sin(beta) * kSinI, std::cos(W) * std::cos(beta));
  double l = A - F;
  // A and F are each in [0, 2 pi) and the libration is a few degrees: one turn brings it back.
  if (l < -kPiM / 2.0) l += kTwoPiM;
  // The opposite case: A = 6.27 just short of a full turn and F = 0.02 just past one give 6.25,
  // which becomes -0.033.
  if (l > kPiM / 2.0) l -= kTwoPiM;
  o.librationLongitude = l;
  o.librationLatitude = std::asin(-std::sin(W) * std::cos(beta) * kSinI - std::sin(beta) * kCosI);

  const double X = kSinI * std::sin(node);
  const double Y = kSinI * std::cos(node) * std::cos(eps) - kCosI * std::sin(eps);
  const double omega = Atan2TwoPi(X, Y);
  // This is the sine of the axis angle. It divides by the cosine of the libration latitude, so
  // that must be set first.
  double s = std::sqrt(X * X + Y * Y) * std::cos(ra - omega) / std::cos(o.librationLatitude);
  // Rounding past 1 would make asin return NaN.
  s = std::fmax(-1.0, std::fmin(1.0, s));
  // asin gives -pi/2 to pi/2, so a negative angle moves to the top of the range: -0.3 becomes
  // 5.983.
  o.axisAngle = MoonWrapTwoPi(std::asin(s));

  // Direction from the Moon to the Sun, from north through east: with both on the equator and the
  // Sun pi/2 greater in right ascension, the result is pi/2.
  o.brightLimbAngle = Atan2TwoPi(std::cos(sunDec) * std::sin(sunRa - ra),
                                 std::sin(sunDec) * std::cos(dec) - std::cos(sunDec) * std::sin(dec) * std::cos(sunRa - ra));
  return o;
}

namespace {

// The integers multiply the four angles of the same names in CalcMoonPositionLow. Latitude terms
// share the type, in 1e-6 degree.
struct LonDistTerm {
  int D, M, Mp, F;
  double value;  // 1e-6 degree for longitude, 1e-3 km for distance
};

// The largest periodic terms, cosine terms for the distance.
const LonDistTerm kLongitude[16] = {
    {0, 0, 1, 0, 6288774},  {2, 0, -1, 0, 1274027}, {2, 0, 0, 0, 658314},  {0, 0, 2, 0, 213618},
    {0, 1, 0, 0, -185116},  {0, 0, 0, 2, -114332},  {2, 0, -2, 0, 58793},  {2, -1, -1, 0, 57066},
    {2, 0, 1, 0, 53322},    {2, -1, 0, 0, 45758},   {0, 1, -1, 0, -40923}, {1, 0, 0, 0, -34720},
    {0, 1, 1, 0, -30383},   {2, 0, 0, -2, 15327},   {0, 0, 1, 2, -12528},  {0, 0, 1, -2, 10980}};
const LonDistTerm kDistance[14] = {
    {0, 0, 1, 0, -20905355}, {2, 0, -1, 0, -3699111}, {2, 0, 0, 0, -2955968}, {0, 0, 2, 0, -569925},
    {2, 0, -2, 0, 246158},   {2, -1, 0, 0, -204586},  {2, 0, 1, 0, -170733},  {2, -1, -1, 0, -152138},
    {0, 1, -1, 0, -129620},  {1, 0, 0, 0, 108743},    {0, 1, 1, 0, 104755},   {0, 0, 1, -2, 79661},
    {0, 1, 0, 0, 48888},     {4, 0, -1, 0, -34782}};
const LonDistTerm kLatitude[12] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602}, {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},  {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324}};

}  // namespace

void CalcMoonPositionLow(double jd, double& lon, double& lat, double& distanceEarthRadii) {
  const double T = (jd - 2451545.0) / 36525.0;
  const double D = Wrap360(297.8502042 + 445267.1115168 * T) * kDeg;
  const double M = Wrap360(357.5291092 + 35999.0502909 * T) * kDeg;
  const double Mp = Wrap360(134.9634114 + 477198.8676313 * T - 0.008997 * T * T) * kDeg;
  const double F = Wrap360(93.2720993 + 483202.0175273 * T - 0.0034029 * T * T) * kDeg;
  const double Lp = Wrap360(218.3164591 + 481267.88134236 * T) * kDeg;
  // Scales a term once for each multiple of M, whatever its sign; terms without M stay as they
  // are.
  const double E = 1.0 - 0.002516 * T;
  auto factor = [E](int m) { return m == 0 ? 1.0 : (std::abs(m) == 1 ? E : E * E); };
  double sl = 0.0, sr = 0.0, sb = 0.0;
  for (const LonDistTerm& t : kLongitude) sl += t.value * factor(t.M) * std::sin(t.D * D + t.M * M + t.Mp * Mp + t.F * F);
  for (const LonDistTerm& t : kDistance) sr += t.value * factor(t.M) * std::cos(t.D * D + t.M * M + t.Mp * Mp + t.F * F);
  for (const LonDistTerm& t : kLatitude) sb += t.value * factor(t.M) * std::sin(t.D * D + t.M * M + t.Mp * Mp + t.F * F);
  lon = MoonWrapTwoPi(Lp + sl * 1e-6 * kDeg);
  lat = sb * 1e-6 * kDeg;
  // The sum is in metres, so it goes to kilometres first; the constant part alone gives 60.36
  // Earth radii.
  distanceEarthRadii = (385000.56 + sr / 1000.0) / 6378.14;
}
