// The track of a pass as straight pieces of the chart plane, the span in which it lies inside a
// target's circle, and the closest approach to the target.
#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/Star.h"
#include "core/AngleConstants.h"
#include "core/CoreSettings.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"

namespace {

constexpr double kGolden = 1.618;

void ChartPoint(const ArcPoint& p, double& x, double& y) { HorizontalToEquidistant(p.elevation, p.azimuth, x, y); }

}  // namespace

int CTransitObject::GetAltAzTrend(double jd, double& altitude, double& azimuth, double& radius) {
  double h2 = 0, a2 = 0, r2 = 0;
  GetAltAz(jd, altitude, azimuth, radius);
  GetAltAz(JdPlusSeconds(jd, 1.0), h2, a2, r2);
  return h2 > altitude ? 1 : h2 < altitude ? -1 : 0;
}

bool CTransitObject::Prepare(double minElevation, double) {
  double h1, A1, r1, h2, A2, r2;
  int trend1 = GetAltAzTrend(windowStart, h1, A1, r1);
  int trend2 = GetAltAzTrend(windowEnd, h2, A2, r2);
  const bool culminates = trend1 == 1 && trend2 == -1;
  if (std::max(h1, h2) < minElevation) {
    if ((h1 < 0 && 0 < h2 && trend2 == 1) || (h2 < 0 && 0 < h1 && trend1 == -1) ||
        (h1 < 0 && h2 < 0 && !culminates) || (h1 > 0 && h2 > 0 && !culminates))
      return false;
  }
  SetPathCircle(h1, A1, h2, A2);
  size = std::max(r1, r2);
  return true;
}

void CTransitObject::SetPathCircle(double h1, double A1, double h2, double A2) {
  double x1, y1, x2, y2;
  HorizontalToEquidistant(h1, A1, x1, y1);
  HorizontalToEquidistant(h2, A2, x2, y2);
  centreX = 0.5 * (x1 + x2);
  centreY = 0.5 * (y1 + y2);
  circleRadius = 0.5 * std::hypot(x2 - x1, y2 - y1);
}

bool CTransitObject::GetSeparation(double jd, double& separation) {
  SatCalcResult r;
  if (satellite < 0 || !CalcLook(satellite, jd, kCalcLook, r)) return false;
  double h, A, radius;
  if (!GetAltAz(jd, h, A, radius)) return false;
  separation = AngularSeparationDeg(h * kDegToRad, A * kDegToRad, r.elevation * kDegToRad, r.azimuth * kDegToRad);
  return std::isfinite(separation);
}

bool CTransitObject::FindMinSeparation(double a, double b, double& jd, double& separation) {
  double lo = a, hi = b;
  double L = JdDiffSeconds(a, b) / kGolden;
  double x1 = JdPlusSeconds(b, -L), x2 = JdPlusSeconds(a, L);
  double d1, d2;
  if (!GetSeparation(x1, d1) || !GetSeparation(x2, d2)) return false;
  for (int i = 0; L >= 0.001 && x1 <= x2; ++i) {
    if (i >= 100) return false;
    L /= kGolden;
    if (d1 < d2) {
      hi = x2;
      x2 = x1;
      d2 = d1;
      x1 = JdPlusSeconds(hi, -L);
      if (!GetSeparation(x1, d1)) return false;
    } else {
      lo = x1;
      x1 = x2;
      d1 = d2;
      x2 = JdPlusSeconds(lo, L);
      if (!GetSeparation(x2, d2)) return false;
    }
  }
  jd = 0.5 * (lo + hi);
  return GetSeparation(jd, separation);
}

bool PrepareTarget(const SearchRequest& request, CTransitObject& target) {
  target.windowStart = request.windowStart;
  target.windowEnd = request.windowEnd;
  return target.Prepare(request.minElevation, 90.0);
}

bool SegmentLine(double h1, double A1, double h2, double A2, SegmentLineRecord& out) {
  HorizontalToEquidistant(h1, A1, out.x1, out.y1);
  HorizontalToEquidistant(h2, A2, out.x2, out.y2);
  if (out.x1 == out.x2 && out.y1 == out.y2) return false;
  out.slope = std::tan(std::atan2(out.y2 - out.y1, out.x2 - out.x1));
  out.intercept = out.y2 - out.slope * out.x2;
  return true;
}

double ChartStretch(double rhoDeg) {
  const double rho = std::max(rhoDeg, 0.0) * kDegToRad;
  if (!(rho < 0.99 * kPi)) return HUGE_VAL;
  return rho > 0 ? rho / std::sin(rho) : 1.0;
}

bool IsStraightEnough(const ArcPoint& a, const ArcPoint& m, const ArcPoint& b, double cosLimit) {
  double xa, ya, xm, ym, xb, yb;
  ChartPoint(a, xa, ya);
  ChartPoint(m, xm, ym);
  ChartPoint(b, xb, yb);
  double ux = xa - xm, uy = ya - ym, vx = xb - xm, vy = yb - ym;
  double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  if (lu == 0 || lv == 0) return true;
  return (ux * vx + uy * vy) / (lu * lv) < cosLimit;
}

// The points of the piece are P1 + t (P2 - P1); the circle is met where |P(t) - C| = R. Unlike the
// line's slope form this stays exact for pieces that run straight up or across the chart.
int ClassifySegmentCircle(double cx, double cy, double radius, const TrackSegment& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double fx = s.x1 - cx, fy = s.y1 - cy;
  const double d1 = std::hypot(fx, fy), d2 = std::hypot(s.x2 - cx, s.y2 - cy);
  const double a = dx * dx + dy * dy;
  if (a == 0) return d1 < radius ? 4 : -1;
  const double b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - radius * radius;
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return -1;
  if (radius < d1 && radius < d2) {
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
    int on = (t1 >= 0 && t1 <= 1) + (t2 >= 0 && t2 <= 1);
    return on == 2 ? 3 : on == 1 ? 0 : -1;
  }
  if (radius > d1 && radius <= d2) return 1;
  if (radius > d1 && radius > d2) return 4;
  if (radius <= d1 && radius > d2) return 2;
  return 0;
}

bool CEventSearcher::PrepareTrack(CRiseSet& pass, double a, double b) {
  const double r = pass.start == 0 ? a : pass.start;
  const double s = pass.end == 0 ? b : pass.end;
  if (a > s) {
    pass.track->Clear();
    return false;
  }
  if (r > b) return false;
  bool have = false;
  double f = 0, e = 0;
  if (a <= s && s < b) {
    if (r <= a) f = a, e = s, have = true;
    if (a <= r && r < b) f = r, e = s, have = true;
  }
  if (s >= b && a <= r && r < b) f = r, e = s, have = true;
  if (r <= a && s >= b) f = a, e = b, have = true;
  if (!have) return false;
  const TrackSegmentArray& t = *pass.track;
  if (t.count > 0 && t.items[0].startJd == f && t.items[t.count - 1].endJd == e) return true;
  pass.track->Clear();
  return BuildTrack(pass, f, e);
}

bool CEventSearcher::BuildTrack(CRiseSet& pass, double a, double b) {
  SatCalcResult ra, rb;
  if (!CalcLook(pass.satIndex, a, kCalcLook, ra) || !CalcLook(pass.satIndex, b, kCalcLook, rb)) return false;
  if (pass.start == 0 && pass.end == 0 && ra.elevation < 0 && rb.elevation < 0) return false;
  ArcPointArray points;
  if (!SubdivideTrack(pass.satIndex, {ra.elevation, ra.azimuth, a}, {rb.elevation, rb.azimuth, b}, points, true))
    return false;
  for (int i = 0; i + 1 < points.count; ++i) {
    const ArcPoint &p = points.items[i], &q = points.items[i + 1];
    SegmentLineRecord line;
    if (!SegmentLine(p.elevation, p.azimuth, q.elevation, q.azimuth, line)) continue;  // a piece of no length
    TrackSegment seg;
    seg.Set(p.jd, q.jd, line.slope, line.intercept, line.x1, line.x2, line.y1, line.y2);
    pass.track->Add(seg);
  }
  return pass.track->count > 0;
}

bool CEventSearcher::SubdivideTrack(int satellite, const ArcPoint& a, const ArcPoint& b, ArcPointArray& points,
                                    bool keepB, int depth) {
  const double d = JdDiffSeconds(a.jd, b.jd);
  SatCalcResult r;
  const double mjd = JdPlusSeconds(a.jd, d / 2);
  if (!CalcLook(satellite, mjd, kCalcLook, r)) return false;
  const ArcPoint m{r.elevation, r.azimuth, mjd};
  const double cosAB = AngularSeparationCos(a.elevation * kDegToRad, a.azimuth * kDegToRad, b.elevation * kDegToRad,
                                            b.azimuth * kDegToRad);
  const double sep = std::acos(std::min(1.0, std::max(-1.0, cosAB))) * kRadToDeg;
  bool accept = sep < 1.0 / 180.0 ||
                (sep <= 10.0 && d < kTrackCheckedPieceSeconds && IsStraightEnough(a, m, b, std::cos(170 * kDegToRad)));
  // Pieces of a hundredth of a second are straight whatever the numbers say (a place that is not a
  // number would otherwise be halved for ever).
  if (!accept && (d < 0.01 || depth > 40)) accept = true;
  if (accept) {
    points.Add(a);
  } else if (!SubdivideTrack(satellite, a, m, points, false, depth + 1) ||
             !SubdivideTrack(satellite, m, b, points, false, depth + 1)) {
    return false;
  }
  if (keepB) points.Add(b);
  return true;
}

void CEventSearcher::FindCircleSpans(const CRiseSet& pass, double t1, double t2, double cx, double cy, double radius,
                                     std::vector<CircleSpan>& spans) {
  spans.clear();
  const TrackSegmentArray& track = *pass.track;
  int first = -1;  // the piece that opened the stay under way
  int code = 0;
  for (int i = 0; i < track.count; ++i) {
    const TrackSegment& seg = track.items[i];
    if (first < 0) {
      if (seg.startJd > t2) break;
      if (seg.endJd < t1) continue;
    }
    const int cls = ClassifySegmentCircle(cx, cy, radius, seg);
    if (cls == -1) continue;
    if (first < 0) {
      first = i;
      code = i == 0 && (cls == 4 || cls == 1) ? 1 : 0;
    }
    const bool endsInside = cls == 2 || cls == 4;
    // A track may come back into the circle after leaving it: each stay is looked at on its own.
    if (endsInside && i < track.count - 1) continue;
    if (endsInside) code |= 2;
    spans.push_back({track.items[first].startJd, seg.endJd, code});
    first = -1;
  }
}

namespace {
thread_local SearchSatelliteCopies* t_copies = nullptr;
}  // namespace

SearchSatelliteCopies::SearchSatelliteCopies() : m_previous(t_copies) { t_copies = this; }

SearchSatelliteCopies::~SearchSatelliteCopies() { t_copies = m_previous; }

CSGP4_SDP4* SearchSatelliteCopies::Get(int satellite) {
  auto it = m_copies.find(satellite);
  if (it != m_copies.end()) return it->second.get();
  CSGP4_SDP4* shared = g_satDatabase->GetSat(satellite);
  return (m_copies[satellite] = shared->Clone()).get();
}

CSGP4_SDP4* SearchSatellite(int satellite) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount()) return nullptr;
  return t_copies ? t_copies->Get(satellite) : g_satDatabase->GetSat(satellite);
}

bool CalcLook(int satellite, double jd, int selector, SatCalcResult& r) {
  CSGP4_SDP4* sat = SearchSatellite(satellite);
  if (!sat) return false;
  ObserverState observer(jd);
  return sat->Calc(jd, selector, &observer, &r);
}

CObserver OptionsObserver() {
  if (const CObserver* site = CurrentSearchSite()) return *site;
  const SatelliteSettingsProvider& s = SatelliteSettings();
  return CObserver(s.Latitude(), s.Longitude(), s.Height(), CoreSettings().TimezoneHours(),
                   g_options ? g_options->GetObserverName() : wxString());
}

void CEventSearcher::FindTargetEvent(const SearchRequest& window, CRiseSet& pass, CTransitObject& target,
                                     SearchEventList& results) {
  if (!PrepareTrack(pass, target.windowStart, target.windowEnd)) return;
  // The satellite of an event is within reach of the target, which lies in its circle and at least the
  // minimum elevation high. So both, and the way between them, are no farther from the chart's centre
  // than the target's circle and the reach, and above the horizon: on the chart the reach stretches to
  // the most the chart stretches there, and the track's pieces leave the satellite's path by half a
  // degree at the most. A degree beyond the reach covers both as long as the two are small.
  const double reach = window.useBodySize ? target.size : window.distanceLimit;
  const double farthest = std::min({90.0, std::hypot(target.centreX, target.centreY) + target.circleRadius + reach,
                                    90.0 - window.minElevation + reach});
  const double radius = target.circleRadius + std::max(reach + 1.0, ChartStretch(farthest) * reach + 0.5);
  std::vector<CircleSpan> spans;
  FindCircleSpans(pass, target.windowStart, target.windowEnd, target.centreX, target.centreY, radius, spans);
  target.satellite = pass.satIndex;
  for (const CircleSpan& span : spans) FindSpanEvent(window, pass, target, span, results);
}

void CEventSearcher::FindSpanEvent(const SearchRequest& window, const CRiseSet& pass, CTransitObject& target,
                                   const CircleSpan& span, SearchEventList& results) {
  double t = 0, s = 0;
  if (!target.FindMinSeparation(span.from, span.to, t, s)) return;
  if (t < window.windowStart || t > window.windowEnd) return;
  // The track of a pass already up in the window before is cut at this window's start. Where the
  // separation only grows from there, the approach's closest point lies in the window before, which
  // has looked at it: what is left here is its tail, not an approach of its own.
  if (window.windowNumber > 0 && span.from == window.windowStart &&
      (pass.start == 0 || pass.start < window.windowStart)) {
    double atStart = 0;
    if (target.GetSeparation(span.from, atStart) && atStart <= s) return;
  }
  double h, A, r;
  if (!target.GetAltAz(t, h, A, r)) return;
  if (window.useBodySize ? r < s : s > window.distanceLimit) return;
  SatCalcResult sat;
  if (!CalcLook(pass.satIndex, t, kCalcLookSun, sat)) return;
  const double m = g_satDatabase->GetSatMagnitude(pass.satIndex, sat.range, sat.sunAngle);
  const bool lit = sat.illumination == 0;
  if (lit) {
    // A satellite in front of the Sun is worth listing however faint it is.
    if (m > window.satMagnitudeLimit && m < 500 && target.GetBodyId() != 2) return;
  } else if (window.sunlitOnly) {
    return;
  }
  if (!window.degreesUnit && r > 0) s /= r;
  if (h < window.minElevation || !AgeFilterAcceptsTime(pass.satIndex, t, window.age) ||
      !TimeWindowContains(pass.satIndex, t, window.timeWindow))
    return;

  wxString name;
  target.GetName(name);
  CObserver site = OptionsObserver();
  auto* e = new CSearchEvent(pass.satIndex, name, static_cast<float>(target.GetMagnitude()), static_cast<float>(m),
                             lit, s, t, pass.start, pass.end, &site);
  e->elevation = h;
  e->azimuth = A;
  e->entryCode = static_cast<short>(span.entryCode);
  e->windowNumber = static_cast<short>(window.windowNumber);
  e->passNumber = static_cast<short>(pass.passNumber);
  e->SetStar(target.GetStar());
  e->body = target.GetBodyId();
  e->age = ElementAgeDays(pass.satIndex, t);
  SetShownInterval(*e, window, pass);
  AddWindowEvent(results, e);
}

void SetShownInterval(CSearchEvent& e, const SearchRequest& request, const CRiseSet& pass) {
  double shownFrom = pass.start, shownTo = pass.end;
  bool clipped = false;
  if (shownFrom == 0 || shownFrom < request.requestedStart) shownFrom = request.requestedStart, clipped = true;
  if (shownTo == 0 || shownTo > request.requestedEnd) shownTo = request.requestedEnd, clipped = true;
  e.SetInterval(shownFrom, shownTo);
  e.clipped = clipped;
  e.duration = (shownTo - shownFrom) * 1440.0;
}
