#include "predictions/StarSearches.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/BodyPlaceTable.h"
#include "astro/Planet.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "predictions/SearchSite.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"

namespace {

bool StarPlace(CAstroState* sky, STAR* star, double jd, double& altitude, double& azimuth) {
  if (!g_astroEngine || !sky || !star) return false;
  g_astroEngine->UpdateStar(*sky, jd, star);
  altitude = star->altitude;
  azimuth = star->azimuth;
  return std::isfinite(altitude) && std::isfinite(azimuth);
}

// The catalogues a star search reads: the page's choice, when that catalogue is there.
std::vector<CStarCat*> SearchCatalogues(int choice) {
  std::vector<CStarCat*> out;
  if (!g_astroEngine) return out;
  CStarCat* cat = nullptr;
  if (choice == 1) cat = g_astroEngine->GetBSC();
  if (choice == 2) cat = g_astroEngine->GetSky2000();
  if (cat && cat->IsLoaded() && cat->IsEnabled()) out.push_back(cat);
  return out;
}

// Whether the window has stars to offer; the list to pass as the given stars (null: catalogues).
bool StarSource(const SearchRequest& window, const StarList*& given, std::vector<CStarCat*>& catalogues) {
  given = nullptr;
  if (window.specialStarsOn) {
    // An empty special list means no stars, not the whole catalogue.
    given = window.specialStarList;
    return given && given->Count() > 0;
  }
  catalogues = SearchCatalogues(window.catalogue);
  return !catalogues.empty();
}

}  // namespace

CTransitStar::CTransitStar(STAR* star, std::shared_ptr<CAstroState> sky) : m_star(star), m_sky(std::move(sky)) {}
CTransitStar::~CTransitStar() { delete m_star; }
void CTransitStar::GetName(wxString& name) const { name = m_star ? m_star->GetName(false) : wxString(); }
double CTransitStar::GetMagnitude() const { return m_star ? m_star->magnitude : 0.0; }
bool CTransitStar::GetAltAz(double jd, double& altitude, double& azimuth, double& radius) {
  radius = 0;
  return StarPlace(m_sky.get(), m_star, jd, altitude, azimuth);
}

CTransitStarPair::CTransitStarPair(STAR* first, STAR* second, std::shared_ptr<CAstroState> sky)
    : m_first(first), m_second(second), m_sky(std::move(sky)) {}
CTransitStarPair::~CTransitStarPair() {
  delete m_first;
  delete m_second;
}
void CTransitStarPair::GetName(wxString& name) const { name = m_first ? m_first->GetName(false) : wxString(); }
double CTransitStarPair::GetMagnitude() const { return m_first ? m_first->magnitude : 0.0; }
bool CTransitStarPair::StarAltAz(STAR* star, double jd, double& altitude, double& azimuth) {
  return StarPlace(m_sky.get(), star, jd, altitude, azimuth);
}
bool CTransitStarPair::GetAltAz(double jd, double& altitude, double& azimuth, double& radius) {
  radius = 0;
  return StarAltAz(m_first, jd, altitude, azimuth);
}
bool CTransitStarPair::GetFirstAltAz(double jd, double& altitude, double& azimuth) {
  return StarAltAz(m_first, jd, altitude, azimuth);
}
bool CTransitStarPair::GetSecondAltAz(double jd, double& altitude, double& azimuth) {
  return StarAltAz(m_second, jd, altitude, azimuth);
}

bool CTransitStarPair::Prepare(double, double) {
  m_separation = -1;
  double h1, A1, h2, A2, hm, Am, hs, As;
  if (!GetFirstAltAz(windowStart, h1, A1) || !GetFirstAltAz(windowEnd, h2, A2)) return true;
  const double middle = 0.5 * (windowStart + windowEnd);
  if (!GetFirstAltAz(middle, hm, Am) || !GetSecondAltAz(middle, hs, As)) return true;
  SetPathCircle(h1, A1, h2, A2);
  m_separation = AngularSeparationDeg(hm * kDegToRad, Am * kDegToRad, hs * kDegToRad, As * kDegToRad);
  if (!std::isfinite(m_separation) || !std::isfinite(circleRadius)) m_separation = -1;
  return true;
}

bool CTransitStarPair::MayCross(const TrackSegmentArray& track, double minElevation) const {
  if (m_separation < 0) return true;
  // Between the stars the satellite is no farther from the first one than the second is (their
  // separation hardly changes over a window). On the chart that is at most the separation times the
  // largest stretch on the way: the satellite is at most 90 - minElevation from the centre and the way
  // to the star at most the separation longer.
  const double separation = m_separation + 0.01;
  const double stretch = ChartStretch(90.0 - minElevation + separation);
  if (!std::isfinite(stretch)) return true;
  // The pieces of a track are chords of the satellite's path, which leaves them by a fraction of a
  // degree at the most, and the star's path bends away from its circle by less: a degree more covers
  // both.
  const double reach = circleRadius + stretch * separation + 1.0;
  // A piece the subdivision did not look inside (ends in one place however long between) says nothing
  // of where the satellite went.
  for (int i = 0; i < track.count; ++i) {
    const TrackSegment& piece = track.items[i];
    if (piece.endJd < windowStart || piece.startJd > windowEnd) continue;
    if (JdDiffSeconds(piece.startJd, piece.endJd) >= kTrackCheckedPieceSeconds) return true;
    const double ends[4] = {piece.x1, piece.y1, piece.x2, piece.y2};
    for (double v : ends)
      if (!std::isfinite(v)) return true;
    if (ClassifySegmentCircle(centreX, centreY, reach, piece) != -1) return true;
  }
  return false;
}

bool CTransitStarPair::GetLineDistance(double jd, double& distance, double& position) {
  SatCalcResult sat;
  if (satellite < 0 || !CalcLook(satellite, jd, kCalcLook, sat)) return false;
  double h1, A1, h2, A2;
  if (!GetFirstAltAz(jd, h1, A1) || !GetSecondAltAz(jd, h2, A2)) return false;
  double footLat, footLon, x;
  if (!GreatCircleClosestPoint(h1, A1, h2, A2, sat.elevation, sat.azimuth, footLat, footLon, x, distance))
    return false;
  position = x <= 0.5 ? 2 * x : 2 * (1 - x);
  return true;
}

bool CTransitStarPair::FindMinLineDistance(double a, double b, double& jd, double& distance, double& position) {
  constexpr double kRatio = 1.618;
  double L = JdDiffSeconds(a, b) / kRatio;
  double c = JdPlusSeconds(b, -L), d = JdPlusSeconds(a, L);
  double fc, fd, p;
  if (!GetLineDistance(c, fc, p) || !GetLineDistance(d, fd, p)) return false;
  double kept = c;
  for (int iteration = 0;; ++iteration) {
    if (iteration > 100) return false;
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      L = JdDiffSeconds(a, b) / kRatio;
      c = JdPlusSeconds(b, -L);
      kept = d;
      if (std::fabs(L) < 0.001) break;
      if (!GetLineDistance(c, fc, p)) return false;
    } else {
      a = c;
      c = d;
      fc = fd;
      L = JdDiffSeconds(a, b) / kRatio;
      d = JdPlusSeconds(a, L);
      kept = c;
      if (std::fabs(L) < 0.001) break;
      if (!GetLineDistance(d, fd, p)) return false;
    }
  }
  jd = kept;
  return GetLineDistance(jd, distance, position);
}

bool CTransitStarPair::CalcCrossingAngle(double jd, double& angle, double& separation) {
  SatCalcResult now, later;
  if (satellite < 0 || !CalcLook(satellite, jd, kCalcLook, now) ||
      !CalcLook(satellite, JdPlusSeconds(jd, 1.0), kCalcLook, later))
    return false;
  double h1, A1, h2, A2;
  if (!GetFirstAltAz(jd, h1, A1) || !GetSecondAltAz(jd, h2, A2)) return false;
  auto sep = [](double ha, double Aa, double hb, double Ab) {
    return AngularSeparationDeg(ha * kDegToRad, Aa * kDegToRad, hb * kDegToRad, Ab * kDegToRad);
  };
  separation = sep(h1, A1, h2, A2);
  if (separation < sep(h1, A1, now.elevation, now.azimuth) || separation < sep(h2, A2, now.elevation, now.azimuth))
    return false;
  double sx, sy, mx, my;
  ProjectOrthographic(now.elevation, now.azimuth, 1.0, h1, A1, sx, sy);
  ProjectOrthographic(now.elevation, now.azimuth, 1.0, later.elevation, later.azimuth, mx, my);
  const double ls = std::hypot(sx, sy), lm = std::hypot(mx, my);
  if (ls == 0 || lm == 0) return false;
  angle = std::acos(std::clamp((sx * mx + sy * my) / (ls * lm), -1.0, 1.0)) * kRadToDeg;
  if (angle > 90) angle = 180 - angle;
  return true;
}

void CTransitPlanet::GetName(wxString& name) const { name = m_body->GetName(); }
double CTransitPlanet::GetMagnitude() const { return m_body->magnitude; }
int CTransitPlanet::GetBodyId() const { return m_body->bodyId; }
double CTransitPlanet::GetRadius(double jd) {
  PlaceBody(m_places, *m_body, jd);
  return m_body->semiDiameter;
}
bool CTransitPlanet::GetAltAz(double jd, double& altitude, double& azimuth, double& radius) {
  PlaceBody(m_places, *m_body, jd);
  altitude = m_body->altitude;
  azimuth = m_body->azimuth;
  radius = m_body->semiDiameter;
  return std::isfinite(altitude) && std::isfinite(azimuth);
}

bool CEventSearcher::IsStarPair(const CTransitObject& target) const {
  return dynamic_cast<const CTransitStarPair*>(&target) != nullptr;
}

void CEventSearcher::ScanWindow(int kind, const SearchRequest& window, RiseSetList& passes,
                                SearchEventList& results) {
  if (!TimeWindowOverlaps(window.windowStart, window.windowEnd, window.timeWindow)) return;
  if (!DropEndedPasses(passes, window.windowStart, window.windowEnd)) return;
  if (kind == 0) ScanApproachWindow(window, passes, results);
  if (kind == 1) ScanCrossingWindow(window, passes, results);
  if (kind == 2) ScanTransitWindow(window, passes, results);
}

std::shared_ptr<CAstroState> CEventSearcher::BeginStarWindow(const SearchRequest& window, const StarList*& given,
                                                             std::vector<CStarCat*>& catalogues) {
  if (!g_astroEngine || !StarSource(window, given, catalogues)) return nullptr;
  // Every window starts from a state of its own: its places of stars and its Earth state depend on
  // nothing another window computed, on whichever thread it runs.
  return std::shared_ptr<CAstroState>(m_skyObserver ? g_astroEngine->CreateSearchState(*m_skyObserver)
                                                    : g_astroEngine->CreateSearchState());
}

void CEventSearcher::ScanApproachWindow(const SearchRequest& window, RiseSetList& passes, SearchEventList& results) {
  const StarList* given = nullptr;
  std::vector<CStarCat*> catalogues;
  std::shared_ptr<CAstroState> sky = BeginStarWindow(window, given, catalogues);
  if (!sky) return;
  const double middle = 0.5 * (window.windowStart + window.windowEnd);
  StarList stars;
  g_astroEngine->CollectVisibleStars(*sky, middle, 90, 0, 100 - window.minElevation, 0,
                                     static_cast<float>(window.starMagnitudeLimit), stars, true, false,
                                     given ? nullptr : &catalogues, given);
  for (int i = 0; i < stars.Count() && !Stopped(); ++i) {
    NoteTarget(i, stars.Count());
    CTransitStar target(stars[i]->Clone(), sky);
    target.page = m_page;
    if (PrepareTarget(window, target)) SearchTarget(window, passes, target, results);
  }
}

void CEventSearcher::ScanCrossingWindow(const SearchRequest& window, RiseSetList& passes, SearchEventList& results) {
  const StarList* given = nullptr;
  std::vector<CStarCat*> catalogues;
  std::shared_ptr<CAstroState> sky = BeginStarWindow(window, given, catalogues);
  if (!sky) return;
  const double middle = 0.5 * (window.windowStart + window.windowEnd);
  std::vector<StarPair> pairs;
  g_astroEngine->CollectStarPairs(*sky, middle, 90, 0, 100, static_cast<float>(window.starMagnitudeLimit),
                                  window.crossMagnitudeDifference, window.distanceLimit, true, pairs,
                                  given ? nullptr : &catalogues, given);
  for (size_t i = 0; i < pairs.size() && !Stopped(); ++i) {
    NoteTarget(static_cast<int>(i), static_cast<int>(pairs.size()));
    CTransitStarPair target(pairs[i].first->Clone(), pairs[i].second->Clone(), sky);
    target.page = m_page;
    if (PrepareTarget(window, target)) SearchTarget(window, passes, target, results);
  }
}

namespace {

// The bodies a transit request searches, owned: all of them for 1, else the one of the id (none for an
// id that names no body).
std::vector<std::unique_ptr<CPlanet>> TransitBodies(int targetBody) {
  std::vector<std::unique_ptr<CPlanet>> bodies;
  if (targetBody == 1) {
    std::unique_ptr<PlanetList> all(CreateSolarBodyList());
    for (int i = 0; i < all->Count(); ++i) bodies.emplace_back(all->Item(i));
    // The list only lent them: they are the vector's now.
    all->ClearArray();
  } else if (CPlanet* body = CreateSolarBody(targetBody)) {
    bodies.emplace_back(body);
  }
  return bodies;
}

}  // namespace

void CEventSearcher::PlaceTransitBodies(const SearchRequest& request) {
  std::vector<int> ids;
  for (const std::unique_ptr<CPlanet>& body : TransitBodies(request.targetBody)) ids.push_back(body->bodyId);
  // One table serves every site of a run: the bodies' places from the series are the same for all.
  // Its grid runs through the first site's start, and the other sites read it as well.
  bool held = m_bodyPlaces != nullptr;
  for (int id : ids) held = held && m_bodyPlaces->Holds(id);
  if (!held) m_bodyPlaces = std::make_shared<const BodyPlaceTable>(request.windowStart, ids);
  // A window reads the bodies from its start to a second past its end, and along the passes it looks
  // at, each of which sets by the requested end (a later set is not looked for).
  m_bodyFrom = request.windowStart;
  m_bodyTo = std::max(JdPlusSeconds(request.windowStart, std::max(0.0, request.duration) * 60.0),
                      request.requestedEnd);
}

void CEventSearcher::ScanTransitWindow(const SearchRequest& window, RiseSetList& passes, SearchEventList& results) {
  BodyPlaceReader places(m_bodyPlaces.get(), m_bodyFrom, m_bodyTo);
  const std::vector<std::unique_ptr<CPlanet>> bodies = TransitBodies(window.targetBody);
  // Every body is prepared before any is searched: their places at the window's ends are at the same
  // few instants, which then take the Earth's place once each.
  std::vector<std::unique_ptr<CTransitPlanet>> targets;
  for (size_t i = 0; i < bodies.size() && !Stopped(); ++i) {
    auto target = std::make_unique<CTransitPlanet>(bodies[i].get(), &places);
    target->page = m_page;
    targets.push_back(PrepareTarget(window, *target) ? std::move(target) : nullptr);
  }
  for (size_t i = 0; i < targets.size() && !Stopped(); ++i) {
    if (!targets[i]) continue;
    NoteTarget(static_cast<int>(i), static_cast<int>(bodies.size()));
    SearchTarget(window, passes, *targets[i], results);
  }
}

void CEventSearcher::FindPairEvent(const SearchRequest& window, CRiseSet& pass, CTransitObject& object,
                                   SearchEventList& results) {
  auto& pair = static_cast<CTransitStarPair&>(object);
  if (!PrepareTrack(pass, window.windowStart, window.windowEnd) || pass.track->count == 0) return;
  // Most tracks of a window pass nowhere near most pairs; the minimum below is looked for only on
  // those that may cross (on the whole track all the same, so that it is the one a search of every
  // track finds).
  if (!pair.MayCross(*pass.track, window.minElevation)) return;
  const double from = pass.track->items[0].startJd, to = pass.track->items[pass.track->count - 1].endJd;
  pair.satellite = pass.satIndex;
  double t, d, p;
  if (!pair.FindMinLineDistance(from, to, t, d, p) || d > 0.1) return;
  double angle, separation;
  if (!pair.CalcCrossingAngle(t, angle, separation)) return;
  if (t < window.windowStart || t > window.windowEnd) return;
  if (angle < window.crossAngle || p < window.crossPart) return;
  SatCalcResult sat;
  if (!CalcLook(pass.satIndex, t, kCalcLookSun, sat)) return;
  const double m = g_satDatabase->GetSatMagnitude(pass.satIndex, sat.range, sat.sunAngle);
  const bool lit = sat.illumination == 0;
  if (lit) {
    if (m > window.satMagnitudeLimit && m < 500) return;
  } else if (window.sunlitOnly) {
    return;
  }
  if (sat.elevation < window.minElevation || !AgeFilterAcceptsTime(pass.satIndex, t, window.age) ||
      !TimeWindowContains(pass.satIndex, t, window.timeWindow))
    return;
  wxString name;
  pair.GetName(name);
  CObserver site = OptionsObserver();
  auto* e = new CSearchEvent(pass.satIndex, name, static_cast<float>(pair.GetMagnitude()), static_cast<float>(m), lit,
                             separation, t, pass.start, pass.end, &site);
  e->elevation = sat.elevation;
  e->azimuth = sat.azimuth;
  e->windowNumber = static_cast<short>(window.windowNumber);
  e->passNumber = static_cast<short>(pass.passNumber);
  e->SetStar(pair.GetFirstStar());
  e->SetSecondStar(pair.GetSecondStar());
  e->body = 0;
  e->age = ElementAgeDays(pass.satIndex, t);
  e->crossAngle = angle;
  e->crossPosition = p;
  SetShownInterval(*e, window, pass);
  results.Add(e);
}
