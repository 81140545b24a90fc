/*
 * Keeps the Sun, Moon and planets for a sky view and decides how each is drawn. SetTime sets the
 * shared angles and the Earth for a moment; UpdateForView then compares each listed body with the
 * field of view and marks it hidden, a disc, or a point with a size and brightness. Altitude,
 * azimuth, semidiameter and magnitude must be current by then, since the view update only reads
 * them.
 */
#include "astro/SolarSystem.h"

#include <algorithm>
#include <cmath>

#include "PlanetModels/Nutation.h"
#include "PlanetModels/SiderealTime.h"
#include "astro/AngleMath.h"
#include "core/CoreSettings.h"

CSolarSystem::CSolarSystem(SolarSystemView* o, bool noOutlinesFlag, SolarSystemSky* s)
    : owner(o), sky(s), bodies(new PlanetList), noOutlines(noOutlinesFlag) {
  sun = new CSun(this);
  mercury = new CMercury(this);
  venus = new CVenus(this);
  earth = new CEarth(this);
  moon = new CMoon(this);
  mars = new CMars(this);
  jupiter = new CJupiter(this);
  saturn = new CSaturn(this);
  uranus = new CUranus(this);
  neptune = new CNeptune(this);
  // The Earth is created but not listed, so sorting, lookup and the view update pass it by.
  bodies->Add(sun);
  bodies->Add(mercury);
  bodies->Add(venus);
  bodies->Add(moon);
  bodies->Add(mars);
  bodies->Add(jupiter);
  bodies->Add(saturn);
  bodies->Add(uranus);
  bodies->Add(neptune);
}

CSolarSystem::~CSolarSystem() {
  bodies->Clear();
  delete bodies;
  // Not in the list, so it needs its own delete.
  delete earth;
}

void CSolarSystem::SetTime(double jd) {
  // Delta T is in seconds and jd in days, hence the division: 69 s adds about 0.0008 day. The
  // sidereal time below goes from hours to radians, 6 h becoming pi/2.
  obliquity = CalcMeanObliquity(jd + CoreSettings().DeltaTSeconds() / 86400.0) * kDegToRad;
  siderealTime = CalcApparentSiderealTime(jd) / 24.0 * kTwoPi;
  earth->Update(jd);
  time = jd;
}

// Searches by id because SortByDistance changes positions in the list; null when no listed body
// has it.
CPlanet* CSolarSystem::FindBody(int bodyId) const {
  for (int i = 0; i < bodies->Count(); ++i) {
    if (bodies->Item(i)->bodyId == bodyId) return bodies->Item(i);
  }
  return nullptr;
}

namespace {

int CompareFarthestFirst(const void* a, const void* b) {
  const CPlanet* pa = *static_cast<CPlanet* const*>(a);
  const CPlanet* pb = *static_cast<CPlanet* const*>(b);
  if (pa->distance > pb->distance) return -1;
  if (pa->distance < pb->distance) return 1;
  return 0;
}

}  // namespace

void CSolarSystem::SortByDistance() { bodies->Sort(CompareFarthestFirst); }

void CSolarSystem::UpdateForView(double fov, double viewRadius, double centreAlt, double centreAz) {
  if (!owner || time <= 0.0) return;
  const double H = owner->GetClientHeight();
  // A view without height or field has nothing to draw into; sizes would divide by zero.
  if (!(H > 0.0) || !(fov > 0.0)) return;
  const double L = owner->GetLimitingMagnitude();
  for (int i = 0; i < bodies->Count(); ++i) {
    CPlanet* b = bodies->Item(i);
    b->visible = false;
    const double separation = AngularSeparationDeg(b->altitude * kDegToRad, b->azimuth * kDegToRad,
                                                   centreAlt * kDegToRad, centreAz * kDegToRad);
    // Semidiameter on screen: 0.25 degrees in a 50 degree field 1000 pixels high gives 5 pixels.
    const double pixels = b->semiDiameter * H / fov;
    if (pixels > b->minPixels) {
      b->pointLike = false;
      b->displayRadius = b->semiDiameter;
      b->brightness = 1.0;
      // A disc stays in while its upper limb is up and its nearest edge is inside the view radius;
      // continue leaves visible false.
      if (b->altitude + b->semiDiameter < 0.0 || separation - b->semiDiameter > viewRadius) continue;
    } else {
      b->pointLike = true;
      if (b->altitude < 0.0 || separation > viewRadius) continue;
      if (b->bodyId == kBodySun || b->bodyId == kBodyMoon) {
        b->displayRadius = b->minPixels * fov / H;
        b->brightness = 1.0;
      } else {
        // A planet at or below the view's limit is not drawn; the size rule below would raise a
        // negative number to a fractional power.
        if (!(b->magnitude < L)) {
          b->brightness = 0.0;
          continue;
        }
        double s = 0.0;
        if (sky && sky->IsDaylightOn()) {
          XYZ dir = owner->HorizontalToView(b->altitude, b->azimuth, 0.0);
          dir.Normalize();
          double r, g, bl;
          sky->GetSkyColor(dir.x, dir.y, dir.z, r, g, bl, s);
        }
        const float k1 = static_cast<float>(owner->GetStarK1());
        const float k2 = static_cast<float>(owner->GetStarK2());
        const float cap = static_cast<float>(std::min(owner->GetStarSize(), 100));
        const float h = std::pow(1.7f, std::pow(static_cast<float>(L - b->magnitude) * k1 / 100.0f, k2 / 100.0f));
        // With k1 = k2 = 100, s = 0 and a planet 2 magnitudes brighter than the limit, h = 1.7^2 =
        // 2.89 and d = 2.09 pixels. Sky light s shrinks it, and from s = 0.25 on d is negative
        // whatever h is.
        const float d = h - 0.8f - 4.0f * h * static_cast<float>(s);
        const float size = std::max(0.0f, std::min(d, cap));
        b->displayRadius = size * fov / H;
        b->brightness = std::min(static_cast<double>(d), 1.0);
        if (d < 0.1f) {
          b->brightness = 0.0;
          continue;
        }
      }
    }
    b->visible = true;
    if (!noOutlines) b->CalcOutlines();
  }
}

// The caller owns the result; an id without a case here gives null.
CPlanet* CreateSolarBody(int bodyId) {
  switch (bodyId) {
    case kBodySun: return new CSun;
    case kBodyMercury: return new CMercury;
    case kBodyVenus: return new CVenus;
    case kBodyMoon: return new CMoon;
    case kBodyMars: return new CMars;
    case kBodyJupiter: return new CJupiter;
    case kBodySaturn: return new CSaturn;
    case kBodyUranus: return new CUranus;
    case kBodyNeptune: return new CNeptune;
    default: return nullptr;
  }
}

PlanetList* CreateSolarBodyList() {
  static const int kIds[] = {kBodySun, kBodyMercury, kBodyVenus, kBodyMoon, kBodyMars,
                             kBodyJupiter, kBodySaturn, kBodyUranus, kBodyNeptune};
  PlanetList* list = new PlanetList;
  // Each id in kIds has a case in CreateSolarBody, so no null enters the list.
  for (int id : kIds) list->Add(CreateSolarBody(id));
  return list;
}
