// The choice of satellites that can be above the observer's horizon in a short window.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {

// The reach test puts the observer's horizon plane this far below the ellipsoid (km), so that what it
// leaves out (geodetic against geocentric vertical, the observer's height, short-period motion of the
// orbit within the window) can only make it choose more satellites, never fewer.
constexpr double kReachMarginKm = 50.0;

}  // namespace

OrbitReachCoeffs MakeOrbitReachCoeffs(double p, double e, const CSGP4_SDP4::Orbit& o, double sinLat, double cosLat,
                                      double a) {
  double v = p * cosLat;
  OrbitReachCoeffs k;
  k.f[0] = v * o.cosNode;
  k.f[1] = v * o.sinNode;
  k.f[2] = v * o.cosIncl * o.sinNode;
  k.f[3] = v * o.cosIncl * o.cosNode;
  k.f[4] = e * a * o.cosArgp;
  k.f[5] = p * sinLat * o.sinIncl - e * a * o.sinArgp;
  k.f[6] = a * a;
  return k;
}

double EvalOrbitReach(const OrbitReachCoeffs& k, double c, double s) {
  double u = k.f[0] * c + k.f[1] * s - k.f[4];
  double w = k.f[2] * c - k.f[3] * s - k.f[5];
  return u * u + w * w - k.f[6];
}

double EvalOrbitReachAtAngle(const OrbitReachCoeffs& k, double theta) {
  return EvalOrbitReach(k, std::cos(theta), std::sin(theta));
}

namespace {

// An upper bound of how fast the reach function can change with the sidereal angle (per radian): it
// is a trigonometric polynomial of degree 2 in the angle.
double ReachSlopeBound(const OrbitReachCoeffs& k) {
  double a = std::hypot(k.f[0], k.f[1]), b = std::hypot(k.f[2], k.f[3]);
  double linear = 2.0 * (a * std::fabs(k.f[4]) + b * std::fabs(k.f[5]));
  double quadratic = 2.0 * (a * a + b * b);
  return linear + quadratic;
}

}  // namespace

double OrbitReachRadius(double latitude, double longitude) {
  return EarthRadiusAt(latitude, longitude) - kReachMarginKm;
}

OrbitReachSpan MakeOrbitReachSpan(double theta1, double theta2) {
  double turn = theta2 - theta1;
  if (turn > kPi) turn -= kTwoPi;
  if (turn < -kPi) turn += kTwoPi;
  const double mid = theta1 + turn / 2.0;
  return OrbitReachSpan{std::cos(theta1), std::sin(theta1), std::cos(theta2), std::sin(theta2),
                        std::cos(mid),    std::sin(mid),    std::fabs(turn) / 4.0};
}

bool OrbitOutOfReach(const OrbitReachCoeffs& k, const OrbitReachSpan& span) {
  const double f1 = EvalOrbitReach(k, span.c1, span.s1), f2 = EvalOrbitReach(k, span.c2, span.s2);
  // Negative at both ends is not enough: the orbit may reach the observer for a moment in between.
  // No point of the span lies farther than a quarter of the turn from an end or the middle.
  if (!(f1 < 0.0 && f2 < 0.0)) return false;
  const double fm = EvalOrbitReach(k, span.cm, span.sm);
  return std::max(std::max(f1, f2), fm) + ReachSlopeBound(k) * span.quarterTurn < 0.0;
}

int CSatDatabase::FindSatellitesInView(double jd1, double jd2, SatViewRecord* records, int source) {
  const SatelliteSettingsProvider& settings = SatelliteSettings();
  double radius = OrbitReachRadius(settings.Latitude() * kDegToRad, settings.Longitude() * kDegToRad);
  int count = GetSatCount();
  std::memset(static_cast<void*>(records), 0, sizeof(SatViewRecord) * static_cast<size_t>(count));
  ObserverState o1(jd1), o2(jd2);

  std::vector<char> inCatalog;
  if (source == 2) {
    inCatalog.assign(static_cast<size_t>(count), 0);
    for (int n = 0; n < GetCatalogCount(); ++n) {
      const UserSat& entry = *GetCatalogItem(n);
      int first, last;
      if (!FindSatRange(entry.key.GetNorad(), first, last)) continue;
      for (int i = first; i <= last; ++i)
        if (IsSatOfEntry(entry, i)) inCatalog[static_cast<size_t>(i)] = 1;
    }
  }
  const OrbitReachSpan span = MakeOrbitReachSpan(o1.theta, o2.theta);

  int chosen = 0;
  SatCalcResult r1, r2;
  for (int i = 0; i < count; ++i) {
    if (source == 2 && !inCatalog[static_cast<size_t>(i)]) continue;
    CSGP4_SDP4* sat = GetSat(i);
    if (!sat->IsEnabled()) continue;
    if (!CalcSat(i, jd1, kCalcLook, &o1, &r1)) continue;
    XYZ pos, vel;
    double when;
    sat->GetLastState(pos, vel, when);
    double rlen = pos.Length();
    if (rlen < 6440.0 || rlen > 200000.0 || vel.Length() > 100.0 || r1.range == 0.0) continue;
    bool choose;
    if (IsGeostationary(*sat)) {
      if (!CalcSat(i, jd2, kCalcLook, &o2, &r2)) continue;
      choose = !(r1.elevation < -5.0 && r2.elevation < -5.0);
    } else {
      CSGP4_SDP4::Orbit orbit = sat->GetOrbit();
      double e = orbit.eccentricity;
      double p = (sat->GetApogeeNow() + g_earthRadius) * (1.0 - e);
      OrbitReachCoeffs k = MakeOrbitReachCoeffs(p, e, orbit, o1.sinLat, o1.cosLat, radius);
      if (OrbitOutOfReach(k, span)) continue;
      if (!CalcSat(i, jd2, kCalcLook, &o2, &r2)) continue;
      double e1 = r1.elevation, e2 = r2.elevation;
      double rate1 = r1.elevationRate, rate2 = r2.elevationRate;
      choose = (e1 > 0.0 && e2 < 0.0) || (e1 < 0.0 && e2 > 0.0) || (e1 > 0.0 && e2 > 0.0) ||
               (e1 < 0.0 && e2 < 0.0 && rate1 > 0.0 && rate2 < 0.0);
    }
    if (!choose) continue;
    SatViewRecord& rec = records[chosen++];
    rec.satIndex = i;
    rec.state = -1;
  }
  return chosen;
}
