#include "predictions/FlareSearch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "astro/BodyPlaceTable.h"
#include "astro/Planet.h"
#include "core/JulianDate.h"
#include "core/ParallelWork.h"
#include "predictions/EventSearcher.h"
#include "predictions/TableColumns.h"
#include "satellites/FlareMirrors.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/ObserverState.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"

namespace {

constexpr double kSampleSeconds = 60.0;
constexpr double kSlopeSeconds = 0.1;
constexpr double kRefineDays = 0.05 / 86400.0;

int Sign(double v) { return (v > 0) - (v < 0); }

// What every mirror of a satellite needs at an instant: the satellite's state, the observer's place and
// the Sun's direction.
struct SharedInstant {
  bool ok = false;
  XYZ position, velocity, observer, sun;
};

// The one place these are worked out, so that an angle taken from a kept instant is the one worked out
// afresh. The Sun comes from the search's table of its places when it has one.
SharedInstant InstantOf(CSGP4_SDP4& satellite, double jd, BodyPlaceReader* sunPlaces = nullptr) {
  SharedInstant g;
  ObserverState observer(jd);
  SatCalcResult look;
  g.ok = SatelliteStateAt(satellite, jd, observer, g.position, g.velocity, look);
  if (!g.ok) return g;
  g.observer = observer.GetPosition();
  g.sun = FlareSunVector(jd, sunPlaces);
  return g;
}

// While it lives on a thread, the flare angles computed there for its satellite keep what they needed
// at each instant: the mirrors of one satellite scan the same instants, and take the satellite, the
// observer and the Sun there once.
class MirrorInstants;
thread_local MirrorInstants* t_instants = nullptr;

class MirrorInstants {
 public:
  MirrorInstants(int satellite, BodyPlaceReader& sunPlaces)
      : m_satellite(satellite), m_sunPlaces(sunPlaces), m_previous(t_instants) {
    t_instants = this;
  }
  ~MirrorInstants() { t_instants = m_previous; }
  MirrorInstants(const MirrorInstants&) = delete;
  MirrorInstants& operator=(const MirrorInstants&) = delete;
  int Satellite() const { return m_satellite; }
  const SharedInstant& At(double jd) {
    auto known = m_known.find(jd);
    if (known != m_known.end()) return known->second;
    SharedInstant& g = m_known[jd];
    if (CSGP4_SDP4* sat = SearchSatellite(m_satellite)) g = InstantOf(*sat, jd, &m_sunPlaces);
    return g;
  }

 private:
  int m_satellite;
  BodyPlaceReader& m_sunPlaces;
  MirrorInstants* m_previous;
  std::unordered_map<double, SharedInstant> m_known;
};

}  // namespace

bool CalcFlareGeometry(CSGP4_SDP4& satellite, double jd, const CMirror& mirror, double& angle, XYZ* position,
                       XYZ* reflected) {
  const SharedInstant g = InstantOf(satellite, jd);
  if (!g.ok) return false;
  angle = mirror.CalcFlareAngle(g.position, g.velocity, g.observer, g.sun, reflected);
  if (position) *position = g.position;
  return std::isfinite(angle);
}

bool CalcFlareAngleAt(int satellite, double jd, const CMirror& mirror, double& angle) {
  if (t_instants && t_instants->Satellite() == satellite) {
    const SharedInstant& g = t_instants->At(jd);
    if (!g.ok) return false;
    angle = mirror.CalcFlareAngle(g.position, g.velocity, g.observer, g.sun, nullptr);
    return std::isfinite(angle);
  }
  CSGP4_SDP4* sat = SearchSatellite(satellite);
  return sat && CalcFlareGeometry(*sat, jd, mirror, angle);
}

bool RefineFlareMinimum(int satellite, const CMirror& mirror, double a, double b, double& angle, double& jd) {
  double t0, t1;
  if (!CalcFlareAngleAt(satellite, a, mirror, t0) || !CalcFlareAngleAt(satellite, JdPlusSeconds(a, kSlopeSeconds), mirror, t1) ||
      !CalcFlareAngleAt(satellite, b, mirror, t0) || !CalcFlareAngleAt(satellite, JdPlusSeconds(b, kSlopeSeconds), mirror, t1))
    return false;
  double m = a, at = 0;
  do {
    m = (a + b) / 2;
    double next;
    if (!CalcFlareAngleAt(satellite, m, mirror, at) ||
        !CalcFlareAngleAt(satellite, JdPlusSeconds(m, kSlopeSeconds), mirror, next))
      return false;
    if (next - at > 0)
      b = m;
    else
      a = m;
  } while (b - a > kRefineDays);
  angle = at;
  jd = m;
  return true;
}

bool ScanFlareAngle(int satellite, const CMirror& mirror, double from, double to,
                    std::vector<FlareCandidate>& candidates) {
  const double limit = mirror.GetMaxAngle();
  double t = from, previousT = from, previousSlope = 0;
  for (bool first = true;; first = false) {
    bool last = false;
    if (t >= to) {
      if (first || !(to > previousT)) return true;
      t = to;
      last = true;
    }
    double angle, later;
    if (!CalcFlareAngleAt(satellite, t, mirror, angle) ||
        !CalcFlareAngleAt(satellite, JdPlusSeconds(t, kSlopeSeconds), mirror, later))
      return false;
    const double slope = later - angle;
    if (first) {
      if (slope >= 0 && angle <= limit) candidates.push_back({angle, t});
    } else if (Sign(slope) != Sign(previousSlope) && slope >= 0 && previousSlope <= 0) {
      double a, jd;
      if (!RefineFlareMinimum(satellite, mirror, previousT, t, a, jd)) return false;
      if (a <= limit) candidates.push_back({a, jd});
    }
    if (last) {
      if (slope <= 0 && angle <= limit) candidates.push_back({angle, t});
      return true;
    }
    previousT = t;
    previousSlope = slope;
    AddSecondsToJd(t, kSampleSeconds);
  }
}

double CalcFlareMagnitude(int kind, double angle, double range) {
  const double m = std::max(-8.0, 2.2205 * std::log(angle) + 7.5753) +
                   1.0857362047581294 * std::log(range * range * 1e6) - 30.0;
  if (kind == 2) return m;
  if (kind == 5) return m + 14.1;
  return 999;
}

void CEventSearcher::FindFlares(SearchRequest request, SearchEventList& results) {
  if (!m_inRun) m_busy = true;
  m_progressThread = std::this_thread::get_id();
  m_started = std::chrono::steady_clock::now();
  CSatDatabase* db = g_satDatabase;
  // The mirrors as the search begins: every pass is searched with the same ones (their editor waits
  // for the search, core/SearchWait.h), and the threads look them up in a table of their own.
  const MirrorTable table = db ? db->GetMirrorTable() : MirrorTable();
  RiseSetList passes;
  std::unique_ptr<SatSearchScope> scope;
  if (db) scope.reset(new SatSearchScope(*db, m_stop.get()));
  if (scope && !scope->Started()) RequestCancel();
  if (scope && scope->Started()) {
    db->FindAllPasses(request.requestedStart, request.requestedEnd, passes, request.useFilter, request.source, true,
                      m_stop.get());
    passes.Sort(CompareRiseSetStart);
  }
  m_window = 0;
  m_windowCount = m_targetCount = 1;
  m_target = 0;
  m_pass = 0;
  m_passCount = std::max(1, passes.Count());
  m_foundSoFar = results.Count();
  const CObserver site = OptionsObserver();
  // Each pass is one piece of the team's work; its flares go to its own slot.
  std::vector<std::vector<CSearchEvent*>> found(passes.Count());
  // The Sun moves slowly and is the same for every satellite: its places over the span are worked
  // out once, as the passes reach them, and every thread of the team reads them.
  const BodyPlaceTable sunPlaces(request.requestedStart, {kBodySun});
  const double sunTo = JdPlusSeconds(request.requestedEnd, kSampleSeconds);
  ParallelRun run;
  run.stop = m_stop.get();
  run.progress = [this](int finished) {
    m_pass = finished;
    ShowProgress(m_foundSoFar.load(), false);
  };
  ParallelFor(passes.Count(), [&](int k, int) {
    const CRiseSet& pass = *passes.Item(k);
    double s = pass.start, e = pass.end;
    bool clipped = false;
    if (s == 0 || s < request.requestedStart) s = request.requestedStart, clipped = true;
    if (e == 0 || e > request.requestedEnd) e = request.requestedEnd, clipped = true;
    if (!AgeFilterAcceptsPass(request.requestedStart, request.requestedEnd, request.age, pass)) return;
    const auto mirrors = table.find(db->GetSatNorad(pass.satIndex));
    if (mirrors == table.end()) return;
    SearchSatelliteCopies copies;
    BodyPlaceReader sunReader(&sunPlaces, request.requestedStart, sunTo);
    MirrorInstants shared(pass.satIndex, sunReader);
    std::vector<FlareCandidate> candidates;
    for (const CMirror& mirror : mirrors->second) {
      candidates.clear();
      if (!ScanFlareAngle(pass.satIndex, mirror, s, e, candidates)) break;
      for (const FlareCandidate& c : candidates) {
        if (!AgeFilterAcceptsTime(pass.satIndex, c.jd, request.age) ||
            !TimeWindowContains(pass.satIndex, c.jd, request.timeWindow))
          continue;
        SatCalcResult sat;
        if (!CalcLook(pass.satIndex, c.jd, kCalcLookSun, sat)) continue;
        const double magnitude = CalcFlareMagnitude(2, c.angle, sat.range);
        if (sat.illumination != 0 || !(magnitude < request.satMagnitudeLimit) ||
            !(sat.elevation > request.minElevation))
          continue;
        if (request.sunElevationLimit < 90) {
          CSun sun;
          PlaceBody(&sunReader, sun, c.jd);
          if (!(sun.altitude < request.sunElevationLimit)) continue;
        }
        auto* event = new CSearchEvent(CSearchEvent::kFlare, pass.satIndex, mirror.GetName(),
                                       static_cast<float>(magnitude), c.angle, c.jd, pass.start, pass.end, &site);
        event->elevation = sat.elevation;
        event->azimuth = sat.azimuth;
        event->SetInterval(s, e);
        event->clipped = clipped;
        event->duration = (e - s) * 1440.0;
        event->age = ElementAgeDays(pass.satIndex, c.jd);
        found[k].push_back(event);
      }
    }
    m_foundSoFar += static_cast<int>(found[k].size());
  }, run);
  for (const std::vector<CSearchEvent*>& events : found)
    for (CSearchEvent* e : events) results.Add(e);
  ShowProgress(results.Count(), true);
  passes.Clear();
  if (!m_inRun) m_busy = false;
}

void InstallMirrorStatusLookup() {
  SetMirrorStatusLookup([](int norad) {
    return g_satDatabase ? g_satDatabase->GetIridiumStatus().GetStatusText(norad) : wxString();
  });
}

namespace {
const bool kStatusLookupInstalled = (InstallMirrorStatusLookup(), true);
}  // namespace
