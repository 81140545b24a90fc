#include "satellites/PassEngine.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/ParallelWork.h"
#include "satellites/EarthModel.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {

constexpr double kGolden = 1.618;
constexpr int kMaxIterations = 300;
// Horizon crossings are halved down to about 0.02 s.
constexpr double kCrossingDays = 2e-7;
// An elevation this close to 0 ends the halving early: at the slowest rise of a low orbit (about
// 0.05 degrees per second) it is well under a millisecond.
constexpr double kCrossingElevation = 1e-5;

double Clamp(double s, double lo, double hi) { return std::min(std::max(s, lo), hi); }

}  // namespace

double PassStepSeconds(double v, double delta, double e, double n) {
  double s = TimeFromTrueAnomaly(v + delta, e, n) - TimeFromTrueAnomaly(v, e, n);
  if (s < 0) s += kTwoPi / n;
  return s;
}

SatPassSource::SatPassSource(const CSatDatabase& db, int index)
    : m_db(db), m_index(index), m_sat(db.GetSat(index)->Clone()) {
  meanMotion = m_sat->GetMeanMotion() / 60.0;
  elementEccentricity = m_sat->GetEccentricity();
}

bool SatPassSource::Calc(double jd, int selector, SatCalcResult& result) {
  ObserverState observer(jd);
  return m_sat->Calc(jd, selector, &observer, &result);
}

PassOrbitState SatPassSource::GetState() {
  PassOrbitState s;
  XYZ p, v;
  double jd = 0;
  m_sat->GetLastState(p, v, jd);
  s.distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  s.speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  s.orbit = m_sat->GetOrbit();
  s.eccentricity = s.orbit.eccentricity;
  s.deepSpace = m_sat->IsDeepSpaceStep();
  s.apogeeHeight = m_sat->GetApogeeNow();
  return s;
}

double SatPassSource::Magnitude(double range, double phase) { return m_db.GetSatMagnitude(m_index, range, phase); }

bool PassEngine::FindPasses(double jdStart, double jdEnd, RiseSetList& list, bool stepBack) {
  BeginPasses(jdStart, jdEnd, stepBack);
  while (ContinuePasses(HUGE_VAL, list)) {
  }
  return m_scan.result;
}

bool PassEngine::EndPasses(bool result) {
  m_scan.running = false;
  m_scan.result = result;
  return false;
}

void PassEngine::BeginPasses(double jdStart, double jdEnd, bool stepBack) {
  PassScan& p = m_scan;
  p = PassScan();
  p.jdEnd = jdEnd;
  const SatelliteSettingsProvider& settings = SatelliteSettings();
  p.lat = settings.Latitude() * kDegToRad;
  p.lon = settings.Longitude() * kDegToRad;
  p.radius = OrbitReachRadius(p.lat, p.lon);
  p.n = m_src.meanMotion;
  if (!(p.n > 0)) return;
  const double period = kTwoPi / p.n;

  p.jd = jdStart;
  if (!m_src.Calc(p.jd, kCalcLook, p.cur)) return;
  PassOrbitState state = m_src.GetState();
  if (state.distance < 6440.0 || state.distance > 200000.0 || state.speed > 100.0 || p.cur.range == 0.0) return;
  p.e = state.eccentricity;
  const double tenDeg = 10.0 * kDegToRad;

  if (stepBack) {
    while (p.cur.elevation >= 0 && p.jd > jdStart - period / 86400.0) {
      if (Cancelled()) return;
      double v = p.cur.argLatitude - p.cur.argPerigee;
      double s = PassStepSeconds(v - tenDeg, tenDeg, p.e, p.n);
      if (!std::isfinite(s)) return;
      AddSecondsToJd(p.jd, -Clamp(s, 0.01, 1800.0));
      if (!m_src.Calc(p.jd, kCalcLook, p.cur)) return;
    }
  }
  p.running = true;
}

bool PassEngine::ContinuePasses(double until, RiseSetList& list) {
  if (!m_scan.running) return false;
  // The scan's state, kept in m_scan between calls.
  const double lat = m_scan.lat, lon = m_scan.lon, radius = m_scan.radius, n = m_scan.n, e = m_scan.e;
  const double jdEnd = m_scan.jdEnd;
  double& jd = m_scan.jd;
  double& start = m_scan.start;
  double& end = m_scan.end;
  int& count = m_scan.count;
  SatCalcResult& cur = m_scan.cur;
  SatCalcResult next;
  const double tenDeg = 10.0 * kDegToRad;
  PassOrbitState state;

  for (;;) {
    if (Cancelled()) return EndPasses(false);
    // Below the horizon no pass is open: every pass that rose by now is appended, and the scan goes on
    // from here at the next call.
    if (jd > until && cur.elevation < 0) return true;
    double s = PassStepSeconds(cur.argLatitude - cur.argPerigee, tenDeg, e, n);
    // A step that is not a number would leave the instant where it is for ever.
    if (!std::isfinite(s)) return EndPasses(false);
    const double prev = jd;
    AddSecondsToJd(jd, Clamp(s, 0.01, 1800.0));
    if (!m_src.Calc(jd, kCalcLook, next)) return EndPasses(false);
    const double e0 = cur.elevation, r0 = cur.elevationRate;
    const double e1 = next.elevation, r1 = next.elevationRate;

    const bool crossing = (e0 > 0 && e1 < 0) || (e0 < 0 && e1 > 0);
    const bool hidden = e0 < 0 && e1 < 0 && r0 > 0 && r1 < 0;
    if (crossing || hidden) {
      double riseB = jd, setA = prev;
      const bool monotonic = (r0 > 0 && r1 > 0) || (r0 < 0 && r1 < 0);
      if (hidden || !monotonic) {
        state = m_src.GetState();
        if (hidden) {
          // Only a dip that the orbit cannot lift above the horizon anywhere in the interval is passed
          // over: the test at its two ends alone dropped grazing passes, depending on where the
          // search's steps fell.
          const CSGP4_SDP4::Orbit& o = state.orbit;
          double p = (1.0 - state.eccentricity) * (state.apogeeHeight + g_earthRadius);
          OrbitReachCoeffs k =
              MakeOrbitReachCoeffs(p, state.eccentricity, o, std::sin(lat), std::cos(lat), radius);
          if (OrbitOutOfReach(k, MakeOrbitReachSpan(FModPositive(CalcGmst(prev) + lon, kTwoPi),
                                                    FModPositive(CalcGmst(jd) + lon, kTwoPi)))) {
            cur = next;
            continue;
          }
        }
        double tmax = 0, elmax = 0;
        bool ok = state.deepSpace ? ScanMaxElevation(prev, jd, tmax, elmax) : FindMaxElevation(prev, jd, tmax, elmax);
        if (!ok) return EndPasses(false);
        if (elmax < 0) {
          cur = next;
          continue;
        }
        riseB = tmax;
        setA = tmax;
      }
      if (e0 < 0) {
        double rise = 0;
        // A rise that cannot be refined still lies after prev, the last instant known below the
        // horizon; 0 would claim the satellite was up when the window began.
        start = FindHorizonCrossing(prev, riseB, rise) ? rise : prev;
        if (start > jdEnd) return EndPasses(true);
      }
      if (e1 >= 0) {
        cur = next;
        continue;
      }
      double set = 0;
      if (!FindHorizonCrossing(setA, jd, set)) return EndPasses(false);
      end = set > jdEnd ? 0 : set;
      list.Add(new CRiseSet(m_sat, start, end, count++));
      const double rose = start;
      start = end = 0;
      if (jd > jdEnd) return EndPasses(true);
      cur = next;
      // The stretch asked for is done: the scan goes on from here at the next call.
      if (rose > until) return true;
      continue;
    }
    if (jd > jdEnd) {
      if (e0 > 0 && e1 > 0) list.Add(new CRiseSet(m_sat, start, 0, count));
      return EndPasses(true);
    }
    cur = next;
  }
}

bool PassEngine::FindHorizonCrossing(double a, double b, double& jd) {
  SatCalcResult ra, rb, rm;
  double m = 0.5 * (a + b);
  if (!m_src.Calc(a, kCalcLook, ra) || !m_src.Calc(b, kCalcLook, rb) || !m_src.Calc(m, kCalcLook, rm)) return false;
  double ea = ra.elevation, eb = rb.elevation, em = rm.elevation;
  while (std::fabs(b - a) > kCrossingDays && std::fabs(em) > kCrossingElevation) {
    if ((ea > 0 && em > 0 && eb < 0) || (eb > 0 && em < 0 && ea < 0)) {
      a = m;
      ea = em;
    } else if ((ea > 0 && em < 0 && eb < 0) || (eb > 0 && em > 0 && ea < 0)) {
      b = m;
      eb = em;
    } else {
      return false;
    }
    m = 0.5 * (a + b);
    if (!m_src.Calc(m, kCalcLook, rm)) return false;
    em = rm.elevation;
  }
  jd = 0.5 * (a + b);
  return true;
}

namespace {

// Golden section for the smallest value of f over [a, b] (JD), with the engine's stop rules; f gives
// false when its calculation fails. Leaves the two inner points' middle in m.
template <class F>
bool GoldenSection(double a, double b, double valueTolerance, F f, double& m) {
  double L = JdDiffSeconds(a, b) / kGolden;
  double x1 = -L, x2 = L;  // seconds: x1 from b, x2 from a
  double t1 = JdPlusSeconds(b, x1), t2 = JdPlusSeconds(a, x2);
  double d1 = 0, d2 = 0;
  if (!f(t1, d1) || !f(t2, d2)) return false;
  for (int i = 0;; ++i) {
    if ((std::fabs(d1 - d2) < valueTolerance && JdDiffSeconds(t1, t2) < 0.01) || L < 0.001) break;
    if (i >= kMaxIterations) return false;
    L /= kGolden;
    if (d1 < d2) {
      double oldT2 = t2;
      t2 = t1;
      d2 = d1;
      t1 = JdPlusSeconds(oldT2, -L);
      if (!f(t1, d1)) return false;
    } else {
      double oldT1 = t1;
      t1 = t2;
      d1 = d2;
      t2 = JdPlusSeconds(oldT1, L);
      if (!f(t2, d2)) return false;
    }
  }
  m = 0.5 * (t1 + t2);
  return true;
}

}  // namespace

bool PassEngine::FindMaxElevation(double a, double b, double& jd, double& elevation) {
  SatCalcResult r;
  auto distance = [&](double t, double& d) {
    if (!m_src.Calc(t, kCalcLook, r)) return false;
    d = std::fabs(90.0 - r.elevation);
    return true;
  };
  double m = 0;
  if (!GoldenSection(a, b, 0.1, distance, m)) return false;
  double ea, em, eb;
  if (!m_src.Calc(a, kCalcLook, r)) return false;
  ea = r.elevation;
  if (!m_src.Calc(m, kCalcLook, r)) return false;
  em = r.elevation;
  if (!m_src.Calc(b, kCalcLook, r)) return false;
  eb = r.elevation;
  if (ea > eb && ea > em) {
    jd = a;
    elevation = ea;
  } else if (ea < eb && eb > em) {
    jd = b;
    elevation = eb;
  } else if (em > ea && em > eb) {
    jd = m;
    elevation = em;
  } else {
    return false;
  }
  return true;
}

bool PassEngine::ScanMaxElevation(double a, double b, double& jd, double& elevation) {
  double best = -90, bestJd = a;
  double t = a;
  SatCalcResult r;
  for (int i = 0;; ++i) {
    if (i >= kMaxIterations) return false;
    if (!m_src.Calc(t, kCalcLook, r)) return false;
    if (r.elevation > best) {
      best = r.elevation;
      bestJd = t;
    }
    if (t >= b) break;
    double s = PassStepSeconds(r.argLatitude - r.argPerigee, 5.0 * kDegToRad, m_src.elementEccentricity,
                               m_src.meanMotion);
    if (!std::isfinite(s)) return false;
    AddSecondsToJd(t, s);
    if (t > b) t = b;
  }
  jd = bestJd;
  elevation = best;
  return true;
}

bool PassEngine::FindMinMagnitude(double a, double b, double& jd, double& magnitude, bool& sunlit) {
  SatCalcResult r;
  auto mag = [&](double t, double& value, double* shadow) {
    if (!m_src.Calc(t, kCalcLookSunRate, r)) return false;
    value = m_src.Magnitude(r.range, r.sunAngle);
    if (shadow) *shadow = r.illumination;
    return true;
  };
  double m = 0;
  if (!GoldenSection(a, b, 0.1, [&](double t, double& v) { return mag(t, v, nullptr); }, m)) return false;
  double ma, mm, mb, sa, sm, sb;
  if (!mag(a, ma, &sa) || !mag(m, mm, &sm) || !mag(b, mb, &sb)) return false;
  if (ma < mb && mm > ma) {
    jd = a;
    magnitude = ma;
    sunlit = sa == 0;
  } else if (ma > mb && mm > mb) {
    jd = b;
    magnitude = mb;
    sunlit = sb == 0;
  } else if (mm < ma && mm < mb) {
    jd = m;
    magnitude = mm;
    sunlit = sm == 0;
  } else {
    return false;
  }
  return true;
}

bool PassEngine::FindShadowEdge(const SatCalcResult& atA, double a, double b, double& jd, SatCalcResult* atEdge) {
  const bool litAtA = atA.illumination == 0;
  SatCalcResult r;
  for (int i = 0; JdDiffSeconds(a, b) > 0.1; ++i) {
    if (i >= kMaxIterations) return false;
    double m = 0.5 * (a + b);
    if (!m_src.Calc(m, kCalcSun, r)) return false;
    if (litAtA != (r.illumination == 0))
      b = m;
    else
      a = m;
  }
  jd = 0.5 * (a + b);
  if (atEdge && !m_src.Calc(jd, kCalcLookSunRate, *atEdge)) return false;
  return true;
}

bool PassEngine::FindMinRange(double a, double b, double& jd, double& range) {
  SatCalcResult r;
  auto f = [&](double t, double& v) {
    if (!m_src.Calc(t, kCalcLook, r)) return false;
    v = r.range;
    return true;
  };
  double m = 0;
  if (!GoldenSection(a, b, 0.01, f, m)) return false;
  if (!f(m, range)) return false;
  jd = m;
  return true;
}

bool PassEngine::FindRiseSetAround(double jd, double& rise, double& set) {
  rise = set = 0;
  if (!(m_src.meanMotion > 0)) return false;
  SatCalcResult r;
  if (!m_src.Calc(jd, kCalcLook, r)) return false;
  if (r.elevation < 0) return false;
  RiseSetList passes;
  const double period = kTwoPi / m_src.meanMotion / 86400.0;
  if (!FindPasses(jd, jd + period, passes, true) || passes.Count() == 0) return false;
  rise = passes.Item(0)->start;
  set = passes.Item(0)->end;
  return true;
}

bool PassEngine::CalcPassDetails(double t, double tEnd, PassDetails& out) {
  PassDetails d;
  const double e = m_src.elementEccentricity, n = m_src.meanMotion;
  if (!(n > 0)) return false;
  SatCalcResult prev{}, r;
  double tp = 0, prevRate = 0;
  // The sample before the previous one, for the culmination.
  double tpp = 0, elpp = 0;
  bool magnitudeKnown = true;
  auto culminationIn = [&](double a, double b) {
    double tm = 0, em = 0;
    if (!FindMaxElevation(a, b, tm, em)) return false;
    if (em > d.maxElevation) {
      d.maxElevation = em;
      d.maxElevationJd = tm;
    }
    SatCalcResult rm;
    if (!m_src.Calc(tm, kCalcSun, rm)) return false;
    if (rm.illumination == 0 && em > d.maxSunlitElevation) {
      d.maxSunlitElevation = em;
      d.maxSunlitElevationJd = tm;
    }
    return true;
  };
  for (int sample = 0;; ++sample) {
    const bool first = sample == 0;
    bool last = false;
    if (t >= tEnd) {
      t = tEnd;
      last = true;
    }
    if (!m_src.Calc(t, kCalcLookSunRate, r)) return false;
    const double mag = m_src.Magnitude(r.range, r.sunAngle);
    const double rate = CalcSatMagnitudeRate(r.range, r.rangeRate, r.sunAngle, r.sunSeparationRate);
    // Without a standard magnitude every sample reads the same unknown value: no brightest point.
    if (mag > 500) magnitudeKnown = false;
    if (r.illumination == 0) {
      d.visible = true;
      if (mag < d.minMagnitude) {
        d.minMagnitude = mag;
        d.minMagnitudeJd = t;
      }
      if (r.elevation > d.maxSunlitElevation) {
        d.maxSunlitElevation = r.elevation;
        d.maxSunlitElevationJd = t;
      }
    }
    if (r.elevation > d.maxElevation) {
      d.maxElevation = r.elevation;
      d.maxElevationJd = t;
    }
    if (!first) {
      // A highest point lies between the neighbours of a sample higher than both, between the first
      // two samples when the elevation falls from the first, and between the last two when it rises to
      // the last. The samples tell, not the elevation rate: the propagator's velocity is not exactly
      // the derivative of its positions, and around the culmination of a slow satellite a rate off by
      // a micro-degree per second changes sign seconds away from it, in the neighbouring interval.
      if (sample >= 2 && prev.elevation >= elpp && prev.elevation > r.elevation) {
        if (!culminationIn(tpp, t)) return false;
      } else if (sample == 1 && r.elevation < prev.elevation) {
        if (!culminationIn(tp, t)) return false;
      }
      if (last && r.elevation >= prev.elevation && !culminationIn(tp, t)) return false;
      if (magnitudeKnown && prevRate <= 0 && rate >= 0) {
        double tm = 0, mm = 0;
        bool lit = false;
        if (!FindMinMagnitude(tp, t, tm, mm, lit)) return false;
        if (lit) {
          d.visible = true;
          if (mm < d.minMagnitude) {
            d.minMagnitude = mm;
            d.minMagnitudeJd = tm;
          }
        }
      }
      if ((prev.illumination == 0) != (r.illumination == 0)) {
        double te = 0;
        SatCalcResult re;
        if (!FindShadowEdge(prev, tp, t, te, &re)) return false;
        d.visible = true;
        double me = m_src.Magnitude(re.range, re.sunAngle);
        if (me < d.minMagnitude) {
          d.minMagnitude = me;
          d.minMagnitudeJd = te;
        }
        if (re.elevation > d.maxSunlitElevation) {
          d.maxSunlitElevation = re.elevation;
          d.maxSunlitElevationJd = te;
        }
      }
    }
    if (last) break;
    double s = PassStepSeconds(r.argLatitude, 10.0 * kDegToRad, e, n);
    if (!std::isfinite(s)) return false;
    tpp = tp;
    elpp = prev.elevation;
    prev = r;
    tp = t;
    prevRate = rate;
    AddSecondsToJd(t, Clamp(s, 0.1, 1800.0));
  }
  out = d;
  return true;
}

// --- The database's operations -------------------------------------------------------------------

bool CSatDatabase::FindPasses(int sat, double jdStart, double jdEnd, RiseSetList& list, bool cancellable,
                              bool stepBack) {
  if (sat < 0 || sat >= GetSatCount()) return false;
  SatPassSource source(*this, sat);
  PassEngine engine(source, sat, cancellable ? &m_cancel : nullptr);
  return engine.FindPasses(jdStart, jdEnd, list, stepBack);
}

namespace {

// By rise, as the searches sort the passes of many satellites (stably).
int CompareRise(const void* a, const void* b) {
  const double x = (*static_cast<CRiseSet* const*>(a))->start, y = (*static_cast<CRiseSet* const*>(b))->start;
  return x < y ? -1 : y < x ? 1 : 0;
}

// The satellites a search of many goes through, in its order: source 1 every satellite of the active
// list, 2 every catalogue entry's, in the catalogue's order.
std::vector<int> SearchOrder(const CSatDatabase& db, int source) {
  std::vector<int> order;
  if (source == 1) {
    order.reserve(db.GetSatCount());
    for (int i = 0; i < db.GetSatCount(); ++i) order.push_back(i);
  } else if (source == 2) {
    // Two entries may use one satellite (an entry and the same set chosen from another file): it is
    // searched once.
    std::vector<char> taken(static_cast<size_t>(db.GetSatCount()), 0);
    for (int k = 0; k < db.GetCatalogCount(); ++k) {
      int i = db.GetCatalogItem(k)->index;
      if (i < 0 || i >= db.GetSatCount() || taken[static_cast<size_t>(i)]) continue;
      taken[static_cast<size_t>(i)] = 1;
      order.push_back(i);
    }
  }
  return order;
}

}  // namespace

void CSatDatabase::FindAllPasses(double jdStart, double jdEnd, RiseSetList& list, bool useFilter, int source,
                                 bool mirrorsOnly, std::atomic<bool>* stop) {
  SatSearchScope scope(*this, stop);
  if (!scope.Started() || !(jdEnd > jdStart)) return;
  const std::vector<int> order = SearchOrder(*this, source);
  const int total = static_cast<int>(order.size());
  // Each satellite's passes go to its own slot, so that the threads share nothing but the stop flag
  // and the counter that hands out the satellites; the slots are joined in the source's order.
  std::vector<std::vector<CRiseSet*>> found(order.size());
  const std::atomic<bool>& stopFlag = scope.Stop();
  ParallelRun run;
  run.stop = &stopFlag;
  // The progress counts the position in the loop (the catalogue is not in index order), scaled to
  // the active list that the progress text divides by.
  run.progress = [this, total](int finished) {
    ShowPassProgress(static_cast<int>(static_cast<long long>(finished) * GetSatCount() / std::max(1, total)), false);
  };
  ParallelFor(total, [&](int pos, int) {
    const int i = order[pos];
    if (useFilter && !GetSat(i)->IsEnabled()) return;
    if (mirrorsOnly && !HasMirrors(i)) return;
    SatPassSource satellite(*this, i);
    PassEngine engine(satellite, i, &stopFlag);
    RiseSetList passes;
    engine.FindPasses(jdStart, jdEnd, passes, false);
    for (int k = 0; k < passes.Count(); ++k) found[pos].push_back(passes.Item(k));
    passes.ClearArray();
  }, run);
  for (const std::vector<CRiseSet*>& passes : found)
    for (CRiseSet* pass : passes) list.Add(pass);
  ShowPassProgress(GetSatCount(), true);
}

// One satellite's part of a PassStream: its engine, made on the first stretch, and the passes it found
// beyond the stretches handed out.
struct PassStream::Satellite {
  bool begun = false, searched = false;
  std::unique_ptr<SatPassSource> source;
  std::unique_ptr<PassEngine> engine;
  std::deque<std::unique_ptr<CRiseSet>> ahead;
};

PassStream::PassStream(CSatDatabase& db, double jdStart, double jdEnd, bool useFilter, int source,
                       bool mirrorsOnly, const std::atomic<bool>* stop)
    : m_db(db), m_start(jdStart), m_end(jdEnd), m_useFilter(useFilter), m_mirrorsOnly(mirrorsOnly), m_stop(stop) {
  if (jdEnd > jdStart) m_order = SearchOrder(db, source);
  m_satellites.resize(m_order.size());
  for (auto& s : m_satellites) s = std::make_unique<Satellite>();
}

PassStream::~PassStream() = default;

int PassStream::Satellites() const { return static_cast<int>(m_order.size()); }

void PassStream::Advance(int satellite, double until) {
  Satellite& s = *m_satellites[static_cast<size_t>(satellite)];
  const int i = m_order[static_cast<size_t>(satellite)];
  if (!s.begun) {
    s.begun = true;
    if (m_useFilter && !m_db.GetSat(i)->IsEnabled()) return;
    if (m_mirrorsOnly && !m_db.HasMirrors(i)) return;
    s.source = std::make_unique<SatPassSource>(m_db, i);
    s.engine = std::make_unique<PassEngine>(*s.source, i, m_stop);
    s.engine->BeginPasses(m_start, m_end, false);
    s.searched = true;
  }
  if (!s.searched) return;
  // The engine stops once it has found a pass that rises after `until` (that one waits here), or past
  // `until` between two passes, where it finds nothing more.
  while (s.ahead.empty() || s.ahead.back()->start <= until) {
    RiseSetList more;
    const bool going = s.engine->ContinuePasses(until, more);
    const bool found = more.Count() > 0;
    for (int k = 0; k < more.Count(); ++k) s.ahead.emplace_back(more.Item(k));
    more.ClearArray();
    if (!going || !found) break;
  }
}

void PassStream::Take(double until, RiseSetList& list) {
  // Each satellite's passes that rise by `until`, joined in the source's order as FindAllPasses joins
  // them and sorted stably by rise, are the stretch of FindAllPasses' sorted list: that list holds no
  // rise of an earlier stretch after one of a later.
  RiseSetList stretch;
  for (std::unique_ptr<Satellite>& s : m_satellites) {
    while (!s->ahead.empty() && s->ahead.front()->start <= until) {
      stretch.Add(s->ahead.front().release());
      s->ahead.pop_front();
    }
  }
  stretch.Sort(CompareRise);
  for (int k = 0; k < stretch.Count(); ++k) list.Add(stretch.Item(k));
  stretch.ClearArray();
}

void PassStream::Next(double until, RiseSetList& list, const std::function<void(int)>& progress) {
  ParallelRun run;
  run.stop = m_stop;
  run.progress = progress;
  ParallelFor(Satellites(), [&](int satellite, int) { Advance(satellite, until); }, run);
  Take(until, list);
}

bool CSatDatabase::CalcPassDetails(int sat, double from, double to, PassDetails& details) {
  if (sat < 0 || sat >= GetSatCount()) return false;
  SatPassSource source(*this, sat);
  return PassEngine(source, sat).CalcPassDetails(from, to, details);
}

namespace {
template <class F>
bool WithEngine(CSatDatabase& db, int sat, F f) {
  if (sat < 0 || sat >= db.GetSatCount()) return false;
  SatPassSource source(db, sat);
  PassEngine engine(source, sat);
  return f(engine);
}
}  // namespace

bool CSatDatabase::FindHorizonCrossing(int sat, double a, double b, double& jd) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.FindHorizonCrossing(a, b, jd); });
}
bool CSatDatabase::FindMaxElevation(int sat, double a, double b, double& jd, double& elevation) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.FindMaxElevation(a, b, jd, elevation); });
}
bool CSatDatabase::ScanMaxElevation(int sat, double a, double b, double& jd, double& elevation) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.ScanMaxElevation(a, b, jd, elevation); });
}
bool CSatDatabase::FindMinMagnitude(int sat, double a, double b, double& jd, double& magnitude, bool& sunlit) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.FindMinMagnitude(a, b, jd, magnitude, sunlit); });
}
bool CSatDatabase::FindShadowEdge(int sat, const SatCalcResult& atA, double a, double b, double& jd,
                                  SatCalcResult* atEdge) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.FindShadowEdge(atA, a, b, jd, atEdge); });
}
bool CSatDatabase::FindMinRange(int sat, double a, double b, double& jd, double& range) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.FindMinRange(a, b, jd, range); });
}
bool CSatDatabase::FindRiseSetAround(int sat, double jd, double& rise, double& set) {
  return WithEngine(*this, sat, [&](PassEngine& e) { return e.FindRiseSetAround(jd, rise, set); });
}
