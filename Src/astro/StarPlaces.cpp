// Apparent places of stars, and the stars and star pairs of a cone of the sky.
#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"

namespace {

constexpr double kJ2000 = 2451545.0;
// Solar radius in AU: a star closer to the Sun's centre than this is behind the disk.
constexpr double kSunRadiusAu = 696000.0 / 149597870.691;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool ByMagnitude(const STAR* a, const STAR* b) { return a->magnitude < b->magnitude; }

// Two stars in one direction (within 0.1", where rounding leaves the dot product of two equal unit
// vectors) have no line between them: never a pair.
bool PairCandidate(const STAR* a, const STAR* b, double cosSeparation) {
  const double c = Dot(a->vector, b->vector);
  return c >= cosSeparation && c < 1.0 - 1e-13 && a->altitude > 0 && b->altitude > 0;
}

}  // namespace

// ---- One star ---------------------------------------------------------------------------------

void CAstroEngine::ReduceStarPlace(const CAstroState& state, double tt, double ra, double dec, double pmRa,
                                   double pmDec, double radialVelocity, double parallax, STAR& cache) const {
  const double ca = std::cos(ra), sa = std::sin(ra), cd = std::cos(dec), sd = std::sin(dec);
  const double q[3] = {ca * cd, sa * cd, sd};
  const double T = (tt - kJ2000) / 36525.0;
  // 21.094952663 AU per Julian century for 1 km/s.
  const double vpi = radialVelocity * 21.094952663 * parallax;
  const double m[3] = {-pmRa * cd * sa - pmDec * sd * ca + vpi * q[0], pmRa * cd * ca - pmDec * sd * sa + vpi * q[1],
                       pmDec * cd + vpi * q[2]};
  const double* E = state.earthPosition;
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = q[i] + T * m[i] - parallax * E[i];

  // Light deflection by the Sun.
  const double pn = std::sqrt(Dot(p, p));
  const double en = std::sqrt(Dot(E, E));
  for (double& c : p) c /= pn;
  if (en > 0) {
    const double e[3] = {E[0] / en, E[1] / en, E[2] / en};
    const double pe = Dot(p, e);
    // Behind the solar disk the star is not seen at all, and 1 + p.e goes to 0: no deflection there.
    const double sunSemiDiameter = std::asin(std::min(1.0, kSunRadiusAu / en));
    if (1.0 + pe > 1.0 - std::cos(sunSemiDiameter)) {
      const double C = 1.974e-8 / (en * (1.0 + pe));
      for (int i = 0; i < 3; ++i) p[i] += C * (e[i] - pe * p[i]);
    }
  }
  ApplyAnnualAberration(state, p);
  PrecessVector(p, tt, -1);
  ApplyNutation(tt, p);
  double polar[3];
  CartesianToPolar(p, polar);
  cache.apparentRa = polar[0];
  cache.apparentDec = polar[1];
  cache.cosDec = std::cos(polar[1]);
  cache.sinDec = std::sin(polar[1]);
}

void CAstroEngine::CalcApparentPlace(const CAstroState& state, STAR* star, double tt) const {
  switch (star->catalogueType) {
    case 0:
    case 1:
      ReduceStarPlace(state, tt, star->meanRa, star->meanDec, star->pmRa, star->pmDec, star->GetRadialVelocity(),
                      star->GetParallax(), *star);
      break;
    case 2:
      ReduceStarPlace(state, tt, star->meanRa, star->meanDec,
                      catlayout::Tycho2PmRaRadPerCentury(static_cast<std::uint16_t>(star->pmRa)),
                      catlayout::Tycho2PmDecRadPerCentury(static_cast<std::uint16_t>(star->pmDec)), 0, 0, *star);
      break;
    default:
      return;
  }
  star->placeStamp = state.earthStamp;
}

void CAstroEngine::RefreshStar(const CAstroState& state, const ObserverTerms& o, double jd, double tt, double lst,
                               STAR* star, bool) const {
  if (star->cacheDate == jd && jd != 0 && star->placeStamp == state.earthStamp) return;
  // A place made with another Earth state (an older one, or before a clock jump) is stale. A search
  // places its stars for the instant of its Earth's step.
  if (star->placeStamp != state.earthStamp || star->cacheDate == 0)
    CalcApparentPlace(state, star, state.IsSearchState() ? state.earthTt : tt);
  double ra = star->apparentRa, dec = star->apparentDec;
  Diurnal(o, lst, star->cosDec, star->sinDec, ra, dec);
  RaDecToAltAzWith(o, lst, ra, dec, star->altitude, star->azimuth);
  star->cacheDate = jd;
}

void CAstroEngine::UpdateStar(CAstroState& state, double jd, STAR* star) {
  if (star) UpdateStars(state, jd, &star, 1);
}

void CAstroEngine::UpdateStars(CAstroState& state, double jd, STAR* const* stars, std::size_t count) {
  std::unique_lock<std::recursive_mutex> lock(mutex_, std::defer_lock);
  if (!state.CopiesStars()) lock.lock();  // a view's stars may be catalogue stars
  const ObserverTerms o = ObserverOf(state);
  const double tt = jd + o.deltaT / 86400.0;
  const double lst = CalcGmst(jd) + o.longitude;
  // Over 906 s the aberration changes by about 0.01".
  BringEarthTo(state, jd, 906.0);
  for (std::size_t i = 0; i < count; ++i)
    if (stars[i]) RefreshStar(state, o, jd, tt, lst, stars[i], true);
}

STAR* CAstroEngine::CopyStar(const STAR* shared) const {
  if (!shared) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return shared->Clone();
}

void CAstroEngine::ResetStarCaches(CAstroState& state) {
  state.lastEarthUpdate = 0;
  state.earthOrigin_ = 0;
  state.earthSteps_.clear();
  if (state.CopiesStars()) {
    state.ResetCopies();
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (CStarCat* cat : catalogueList_) {
    for (int i = 0; i < cat->GetStarCount(); ++i) {
      cat->GetStar(i)->cacheDate = 0;
      cat->GetStar(i)->placeStamp = 0;
    }
    for (int z = 0; z < cat->GetZoneCount(); ++z) {
      CStarZone* zone = cat->GetZone(z);
      for (int s = 0; s < zone->GetSubZoneCount(); ++s) {
        const StarList& list = zone->GetSubZone(s)->stars;
        for (int k = 0; k < list.Count(); ++k) {
          list[k]->cacheDate = 0;
          list[k]->placeStamp = 0;
        }
      }
    }
  }
}

// ---- Cones of the sky ---------------------------------------------------------------------------

namespace {

struct Cone {
  double d[3];
  double radiusRad;
  double cosRadius;
};

}  // namespace

static Cone MakeCone(const CAstroEngine& engine, const CAstroEngine::ObserverTerms& o, double jd, double alt,
                     double az, double radius, bool keepWideCone) {
  Cone c;
  if (radius >= 90.0 && !keepWideCone) {
    alt = 90;
    az = 0;
    radius = 90;
    c.cosRadius = 0;
  } else {
    c.cosRadius = std::cos(radius * kDegToRad);
  }
  c.radiusRad = radius * kDegToRad;
  double ra, dec, H;
  CAstroEngine::AltAzToRaDecWith(o, CalcGmst(jd) + o.longitude, alt, az, ra, dec, H);
  engine.Precess(jd, ra, dec, ra, dec, 1);
  SphericalToVec3(dec, ra, 0, 1, 1, c.d);
  return c;
}

namespace {

// What a scan of the catalogues for one instant and one cone of the sky starts from.
struct ScanStart {
  CAstroEngine::ObserverTerms o;
  double tt;   // terrestrial time, Julian date
  double lst;  // local mean sidereal time, radians
  Cone cone;
};

}  // namespace

// The observer's terms for the instant and the cone, with the Earth's state brought up to date (a
// view's when it is over 150 s old).
static ScanStart StartScan(const CAstroEngine& engine, CAstroState& state, double jd, double alt, double az,
                           double radius, bool keepWideCone) {
  ScanStart s;
  s.o = engine.ObserverOf(state);
  s.tt = jd + s.o.deltaT / 86400.0;
  s.lst = CalcGmst(jd) + s.o.longitude;
  engine.BringEarthTo(state, jd, 150.1);
  s.cone = MakeCone(engine, s.o, jd, alt, az, radius, keepWideCone);
  return s;
}

void CAstroEngine::ReleaseIdleZones(CAstroState& state, CStarCat* cat, const std::vector<char>& visited,
                                    bool release) {
  for (int z = 0; z < cat->GetZoneCount(); ++z) {
    CStarZone* zone = cat->GetZone(z);
    if (visited[z]) {
      // A search keeps copies: it never needs a zone after its call.
      if (!state.CopiesStars()) zone->holders.insert(&state);
      continue;
    }
    if (!release) continue;
    zone->holders.erase(&state);
    if (zone->holders.empty() && !zone->IsReleased()) {
      zone->Unload();
      zone->SetReleased(true);
    }
  }
}

void CAstroEngine::ForgetState(const CAstroState& state) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (CStarCat* cat : catalogueList_)
    for (int z = 0; z < cat->GetZoneCount(); ++z) cat->GetZone(z)->holders.erase(&state);
}

int CAstroEngine::CollectVisibleStars(CAstroState& state, double jd, double alt, double az, double radius,
                                      double fov, float magLimit, StarList& out, bool keepWideCone,
                                      bool releaseIdleZones, const std::vector<CStarCat*>* catalogues,
                                      const StarList* given) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!zonesLoaded_) return 0;
  const ScanStart scan = StartScan(*this, state, jd, alt, az, radius, keepWideCone);
  const ObserverTerms& o = scan.o;
  const double tt = scan.tt, lst = scan.lst;
  const Cone& cone = scan.cone;

  if (given && given->Count() > 0) {
    // A star already brought to this date is still in the cone: only its refresh is skipped. The
    // given stars are the catalogue's own (a special-star list), which other searches and the views
    // read too: a search brings its copies to the date.
    for (int i = 0; i < given->Count(); ++i) {
      STAR* s = state.CopiesStars() ? state.CopyOf(given->Item(i)) : given->Item(i);
      if (!s) continue;
      RefreshStar(state, o, jd, tt, lst, s, true);
      s->CalcUnitVector();
      if (Dot(s->vector, cone.d) >= cone.cosRadius) out.Add(s);
    }
    return out.Count();
  }

  std::vector<ZoneHit> zoneHits, subHits;
  CullZones(cone.d, cone.radiusRad, zones_, zoneHits);
  out.Reserve(std::max(out.Count() + 1000, out.array.capacity));
  const std::vector<CStarCat*>& cats = catalogues ? *catalogues : catalogueList_;
  for (CStarCat* cat : cats) {
    if (!cat || !cat->IsEnabled() || cat->GetMaxFov() < fov || cat->GetZoneCount() == 0) continue;
    std::vector<char> visited(cat->GetZoneCount(), 0);
    for (const ZoneHit& hit : zoneHits) {
      visited[hit.index] = 1;
      CStarZone* zone = cat->GetZone(hit.index);
      if (cat->IsDynamic()) {
        if (!zone->EnsureLoaded(magLimit)) continue;
        zone->SetReleased(false);
      }
      if (hit.inside) {
        subHits.resize(zone->GetSubZoneCount());
        for (int i = 0; i < zone->GetSubZoneCount(); ++i) subHits[i] = ZoneHit{i, 1};
      } else {
        CullSubZones(cone.d, cone.radiusRad, zone->subZones, subHits);
      }
      bool zoneDone = false;
      for (const ZoneHit& sh : subHits) {
        if (zoneDone) break;
        const StarList& list = zone->GetSubZone(sh.index)->stars;
        for (int k = 0; k < list.Count(); ++k) {
          STAR* star = list[k];
          if (star->magnitude > magLimit) {
            // Subzones are in magnitude order, and (BSC, SKY2000) so are the subzones of a zone.
            if (!cat->IsDynamic() && k == 0) zoneDone = true;
            break;
          }
          if (!sh.inside) {
            double local[3];
            const double* v = local;
            if (state.CopiesStars()) {
              SphericalToVec3(star->meanDec, star->meanRa, 0, 1, 1, local);
            } else {
              if (!star->vectorValid) {
                SphericalToVec3(star->meanDec, star->meanRa, 0, 1, 1, star->vector);
                star->vectorValid = true;
              }
              v = star->vector;
            }
            if (Dot(v, cone.d) < cone.cosRadius) continue;
          }
          STAR* target = state.CopiesStars() ? state.CopyOf(star) : star;
          RefreshStar(state, o, jd, tt, lst, target, true);
          out.Add(target);
        }
      }
    }
    if (cat->IsDynamic()) ReleaseIdleZones(state, cat, visited, releaseIdleZones);
  }
  return out.Count();
}

// ---- Star pairs ---------------------------------------------------------------------------------

void PairsWithinList(const std::vector<STAR*>& v, double maxMagDiff, double cosSeparation, std::vector<StarPair>& out) {
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = i + 1; j < v.size(); ++j) {
      if (std::fabs(static_cast<float>(v[i]->magnitude - v[j]->magnitude)) > maxMagDiff) break;
      if (PairCandidate(v[i], v[j], cosSeparation)) out.push_back({v[i], v[j]});
    }
}

void PairsBetweenLists(const std::vector<STAR*>& a, const std::vector<STAR*>& b, double maxMagDiff,
                       double cosSeparation, std::vector<StarPair>& out) {
  std::size_t start = 0;
  for (STAR* r : a) {
    for (std::size_t i = start; i < b.size(); ++i) {
      STAR* s = b[i];
      if (std::fabs(r->magnitude - s->magnitude) <= maxMagDiff) {
        if (PairCandidate(r, s, cosSeparation)) out.push_back({r, s});
      } else if (s->magnitude > r->magnitude) {
        break;
      } else {
        start = i;
      }
    }
  }
}

int CAstroEngine::CollectStarPairs(CAstroState& state, double jd, double alt, double az, double radius,
                                   float magLimit, double maxMagDiff, double maxSeparationDeg, bool keepWideCone,
                                   std::vector<StarPair>& out, const std::vector<CStarCat*>* catalogues,
                                   const StarList* given) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!zonesLoaded_) return 0;
  const ScanStart scan = StartScan(*this, state, jd, alt, az, radius, keepWideCone);
  const ObserverTerms& o = scan.o;
  const double tt = scan.tt, lst = scan.lst;
  const Cone& cone = scan.cone;
  const double cosSep = std::cos(maxSeparationDeg * kDegToRad);

  if (given && given->Count() > 0) {
    std::vector<STAR*> v;
    for (int i = 0; i < given->Count(); ++i) {
      // As for the visible stars: a search's own copies, never the catalogue's stars.
      STAR* s = state.CopiesStars() ? state.CopyOf(given->Item(i)) : given->Item(i);
      if (!s) continue;
      RefreshStar(state, o, jd, tt, lst, s, true);
      s->CalcUnitVector();
      if (Dot(s->vector, cone.d) >= cone.cosRadius) v.push_back(s);
    }
    std::stable_sort(v.begin(), v.end(), ByMagnitude);
    PairsWithinList(v, 99999, -1, out);
    return static_cast<int>(out.size());
  }

  const std::vector<CStarCat*>& cats = catalogues ? *catalogues : catalogueList_;
  if (cats.empty() || !cats[0] || cats[0]->GetZoneCount() == 0) return static_cast<int>(out.size());
  CStarCat* C = cats[0];
  std::vector<ZoneHit> hits;
  CullZones(cone.d, cone.radiusRad, zones_, hits);
  const double cosNeighbour = std::cos(16.25 * kDegToRad);

  // The stars of each zone hit within the cone and the limit, brought to the date, by magnitude. A
  // dynamic catalogue keeps its stars in the subzones only.
  std::vector<std::vector<STAR*>> lists(hits.size());
  std::vector<char> visited(C->GetZoneCount(), 0);
  for (std::size_t h = 0; h < hits.size(); ++h) {
    CStarZone* zone = C->GetZone(hits[h].index);
    visited[hits[h].index] = 1;
    std::vector<STAR*> candidates;
    if (C->IsDynamic()) {
      if (!zone->EnsureLoaded(magLimit)) continue;
      zone->SetReleased(false);
      for (int s = 0; s < zone->GetSubZoneCount(); ++s) {
        const StarList& l = zone->GetSubZone(s)->stars;
        for (int k = 0; k < l.Count(); ++k) candidates.push_back(l[k]);
      }
    } else {
      for (int k = 0; k < zone->stars.Count(); ++k) candidates.push_back(zone->stars[k]);
    }
    for (STAR* star : candidates) {
      if (star->magnitude > magLimit) continue;
      STAR* target = state.CopiesStars() ? state.CopyOf(star) : star;
      RefreshStar(state, o, jd, tt, lst, target, true);
      target->CalcUnitVector();
      if (Dot(target->vector, cone.d) >= cone.cosRadius) lists[h].push_back(target);
    }
    std::stable_sort(lists[h].begin(), lists[h].end(), ByMagnitude);
  }
  if (C->IsDynamic()) ReleaseIdleZones(state, C, visited, false);

  for (std::size_t i = 0; i < hits.size(); ++i) {
    PairsWithinList(lists[i], maxMagDiff, cosSep, out);
    const double* ci = zones_.Zone(hits[i].index).v;
    for (std::size_t j = i + 1; j < hits.size(); ++j) {
      if (Dot(ci, zones_.Zone(hits[j].index).v) < cosNeighbour) continue;
      PairsBetweenLists(lists[i], lists[j], maxMagDiff, cosSep, out);
    }
  }
  return static_cast<int>(out.size());
}
