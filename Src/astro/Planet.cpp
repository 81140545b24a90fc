/*
 * Works out a body's place and appearance as a chain in which stages read fields left by earlier
 * ones: heliocentric, geocentric ecliptic, equatorial, topocentric, then horizontal, with
 * magnitude and elongation taken from the heliocentric vectors. The subclasses supply CalcHelio,
 * and the base class does nearly all the rest. A body in a container takes the Earth's place, the
 * obliquity and the sidereal time from it, so the container must already hold them for the same
 * instant. A body on its own computes them, helped by a per-thread cache of Earth places and a
 * sidereal time kept in the object. UpdateFrom enters the chain after the long series.
 */
#include "astro/Planet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PlanetModels/Nutation.h"
#include "PlanetModels/Precession.h"
#include "PlanetModels/SiderealTime.h"
#include "astro/AngleMath.h"
#include "astro/PlanetObserver.h"
#include "astro/SolarSystem.h"
#include "core/CoreSettings.h"
#include "platform/vsop87/Vsop87.h"

namespace {

// DeltaT is in seconds and Julian dates are in days: 69 seconds add about 0.0008 day.
double DynamicalTime(double jd) { return jd + CoreSettings().DeltaTSeconds() / 86400.0; }

// The Earth's heliocentric place at jdTT. Whoever puts several bodies at one instant (a transit search
// preparing every body for a window, a view's Sun and Moon) needs the Earth there for each of them:
// each thread keeps the places of its last few instants, so that it is computed once per instant.
void EarthHelioAt(double jdTT, double out[3]) {
  // NaN equals nothing, itself included, so an unused slot can't match any instant.
  struct Known {
    double jdTT = std::numeric_limits<double>::quiet_NaN();
    double place[3] = {0.0, 0.0, 0.0};
  };
  constexpr int kKept = 8;
  thread_local Known known[kKept];
  thread_local int next = 0;
  for (const Known& k : known) {
    // The comparison is exact: an instant that differs in the last bit is computed afresh.
    if (k.jdTT == jdTT) {
      std::copy(k.place, k.place + 3, out);
      return;
    }
  }
  GetEarthHelioCoordsv(jdTT, out);
  known[next].jdTT = jdTT;
  std::copy(out, out + 3, known[next].place);
  // The slots are reused in turn, so the ninth different instant replaces the first.
  next = (next + 1) % kKept;
}

}  // namespace

// The body owns its two outline arrays but only borrows the container, which the destructor leaves
// alone. The NaN date makes the first sidereal time request compute.
CPlanet::CPlanet(CSolarSystem* c)
    : outline(new Coord2DArray),
      unlitOutline(new Coord2DArray),
      container(c),
      m_siderealJd(std::numeric_limits<double>::quiet_NaN()) {}

CPlanet::~CPlanet() {
  delete outline;
  delete unlitOutline;
}

// Stores the key's pointer, not its text, so the string must outlive the body; the constructors
// here pass literals. The name is translated once, at this call.
void CPlanet::Init(int id, const char* nameKey, double radiusKm, double albedoValue, double r, double g,
                   double b) {
  bodyId = id;
  this->nameKey = nameKey;
  name = wxString::FromUTF8(CoreSettings().Translate(nameKey).c_str());
  radius = radiusKm;
  albedo = albedoValue;
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
}

// The Earth's place must be filled in before CalcHelio, because the Moon's version adds its
// geocentric vector to it.
void CPlanet::UpdateEarthAndPlace(double jd, double jdTT) {
  time = jd;
  if (container) {
    for (int i = 0; i < 3; ++i) earthHelio[i] = container->earth->helio[i];
  } else {
    EarthHelioAt(jdTT, earthHelio);
  }
  CalcHelio(jdTT);
  CalcEcliptic(jdTT);
  CalcEquatorial(jdTT);
}

// The series run on dynamical time, the observer's part on UT, because it depends on the Earth's
// rotation.
void CPlanet::Update(double jd) {
  const double jdTT = DynamicalTime(jd);
  UpdateEarthAndPlace(jd, jdTT);
  UpdateForObserver(jd);
}

// CalcHorizontal reads the topocentric place, so CalcTopocentric has to come first. Magnitude and
// elongation depend only on the heliocentric vectors.
void CPlanet::UpdateForObserver(double jd) {
  CalcTopocentric(jd);
  CalcHorizontal(jd);
  CalcMagnitude(jd);
  CalcElongation(jd);
}

// Also overwrites this body's geocentric fields, while its topocentric ones keep their earlier
// values. Rectangular components run smoothly through longitude 0, where the angle itself jumps
// from 360 to 0.
CPlanet::SeriesPlace CPlanet::CalcSeriesPlace(double jd) {
  UpdateEarthAndPlace(jd, DynamicalTime(jd));
  SeriesPlace p;
  std::copy(helio, helio + 3, p.helio);
  std::copy(earthHelio, earthHelio + 3, p.earthHelio);
  const double l = eclLon * kDegToRad, b = eclLat * kDegToRad;
  p.ecliptic[0] = distance * std::cos(b) * std::cos(l);
  p.ecliptic[1] = distance * std::cos(b) * std::sin(l);
  p.ecliptic[2] = distance * std::sin(b);
  return p;
}

void CPlanet::UpdateFrom(double jd, const SeriesPlace& p, double siderealTime) {
  SetSeriesPlace(jd, p);
  // Storing the instant with its sidereal time before the observer's part runs lets
  // TopocentricSiderealTime return it without computing. A container's value still takes
  // precedence.
  m_siderealJd = jd;
  m_siderealTime = siderealTime;
  UpdateForObserver(jd);
}

// Undoes the rectangular form of CalcSeriesPlace. The vector is already in the ecliptic of date,
// so no precession is applied, and only the turn to the equator remains.
void CPlanet::SetSeriesPlace(double jd, const SeriesPlace& p) {
  time = jd;
  std::copy(p.helio, p.helio + 3, helio);
  std::copy(p.earthHelio, p.earthHelio + 3, earthHelio);
  double lat, lon;
  CartesianToSpherical(p.ecliptic[0], p.ecliptic[1], p.ecliptic[2], lat, lon, 1.0);
  eclLon = WrapDegrees(lon * kRadToDeg);
  eclLat = lat * kRadToDeg;
  distance = std::sqrt(p.ecliptic[0] * p.ecliptic[0] + p.ecliptic[1] * p.ecliptic[1] + p.ecliptic[2] * p.ecliptic[2]);
  CalcEquatorial(DynamicalTime(jd));
}

// Stops before the observer's part, so altitude, azimuth and magnitude stay those of an earlier
// update.
XYZ CPlanet::CalcGeocentricXYZ(double jd) {
  UpdateEarthAndPlace(jd, DynamicalTime(jd));
  return GeocentricXYZ();
}

XYZ CPlanet::GeocentricXYZ() const { return SphericalToXYZ(dec, ra, distance, 0.0, 1.0); }

void CPlanet::GetAzEl(double jd, double& alt, double& az) {
  Update(jd);
  alt = altitude;
  az = azimuth;
}

void CPlanet::CalcEcliptic(double jdTT) {
  const double g[3] = {helio[0] - earthHelio[0], helio[1] - earthHelio[1], helio[2] - earthHelio[2]};
  double lat, lon;
  CartesianToSpherical(g[0], g[1], g[2], lat, lon, 1.0);
  // The difference vector is in the J2000.0 frame and is turned to the ecliptic of date. A
  // rotation keeps lengths, so the distance can be taken from g unprecessed.
  Coord2D ofDate = PrecessEcliptic(lon * kRadToDeg, lat * kRadToDeg, 2451545.0, jdTT);
  eclLon = ofDate.first;
  eclLat = ofDate.second;
  distance = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
}

// Rotates by the obliquity about the equinox direction: longitude 90 and latitude 0 give a right
// ascension of pi/2 and a declination equal to the obliquity.
void CPlanet::CalcEquatorial(double jdTT) {
  const double eps = container ? container->obliquity : CalcMeanObliquity(jdTT) * kDegToRad;
  const double l = eclLon * kDegToRad, b = eclLat * kDegToRad;
  ra = std::atan2(std::sin(l) * std::cos(eps) - std::tan(b) * std::sin(eps), std::cos(l));
  dec = SafeAsin(std::sin(b) * std::cos(eps) + std::cos(b) * std::sin(eps) * std::sin(l));
}

double CPlanet::TopocentricSiderealTime(double jd) {
  if (container) return container->siderealTime;
  if (!(jd == m_siderealJd)) {
    // From hours to radians: 6 hours become pi/2.
    m_siderealTime = CalcApparentSiderealTime(jd) / 24.0 * kTwoPi;
    m_siderealJd = jd;
  }
  return m_siderealTime;
}

// Shifts the geocentric direction by the observer's offset from the Earth's centre. The sine of
// the parallax is about 0.0166 for the Moon at 0.00257 au, nearly a degree, but under 9 arcseconds
// at 1 au. West of the meridian sin(H) is positive and dRa negative, so the hour angle grows.
// topoRa is left unwrapped.
void CPlanet::CalcTopocentric(double jd) {
  const PlanetObserver obs = GetPlanetObserver();
  const double theta = TopocentricSiderealTime(jd);
  const double sinPi = ParallaxSine();
  const double H = theta + obs.longitudeDeg * kDegToRad - ra;
  const double dRa = std::atan2(-obs.rhoCosPhi * sinPi * std::sin(H), std::cos(dec) - obs.rhoCosPhi * sinPi * std::cos(H));
  topoRa = ra + dRa;
  topoDec = std::atan2((std::sin(dec) - obs.rhoSinPhi * sinPi) * std::cos(dRa),
                       std::cos(dec) - obs.rhoCosPhi * sinPi * std::cos(H));
  CalcTopoDistance(jd);
  // Needs the distance from the line before.
  SetSemiDiameterFromTopoDistance();
}

void CPlanet::SetSemiDiameterFromTopoDistance() {
  // The radius goes to au before the division: the Sun at 1 au gives 0.267 degree.
  semiDiameter = SafeAsin(radius / kAstronomicalUnitKm / topoDistance) * kRadToDeg;
}

// The observer is only about 0.00004 au from the Earth's centre, so the geocentric distance stands
// in for bodies other than the Moon.
void CPlanet::CalcTopoDistance(double) { topoDistance = distance; }

// Subtracts the observer's position from the Moon's unit vector, both in units of the Moon's
// distance, and scales the length back. With the Moon overhead at the equator x is about 1 -
// 0.0166, so it is some 1.7 percent nearer. The semi-diameter is set here too, so a direct call
// leaves both consistent.
void CMoon::CalcTopoDistance(double jd) {
  const PlanetObserver obs = GetPlanetObserver();
  const double theta = TopocentricSiderealTime(jd);
  const double sinPi = ParallaxSine();
  const double H = theta + obs.longitudeDeg * kDegToRad - ra;
  const double x = std::cos(dec) * std::cos(H) - obs.rhoCosPhi * sinPi;
  const double y = std::cos(dec) * std::sin(H);
  const double z = std::sin(dec) - obs.rhoSinPhi * sinPi;
  topoDistance = distance * std::sqrt(x * x + y * y + z * z);
  SetSemiDiameterFromTopoDistance();
}

// Works from the topocentric place, so parallax is already in the altitude. At latitude 50, a body
// of declination 20 on the meridian (H = 0) comes out at azimuth 180 and altitude 60.
void CPlanet::CalcHorizontal(double jd) {
  const PlanetObserver obs = GetPlanetObserver();
  const double H = CalcGmst(jd) + obs.longitudeDeg * kDegToRad - topoRa;
  azimuth = WrapDegrees(std::atan2(-std::sin(H) * std::cos(topoDec),
                                   obs.cosLat * std::sin(topoDec) - obs.sinLat * std::cos(topoDec) * std::cos(H)) *
                        kRadToDeg);
  altitude = SafeAsin(std::sin(topoDec) * obs.sinLat + std::cos(topoDec) * std::cos(H) * obs.cosLat) * kRadToDeg;
}

void CPlanet::CalcMagnitude(double) {
  const double R2 = earthHelio[0] * earthHelio[0] + earthHelio[1] * earthHelio[1] + earthHelio[2] * earthHelio[2];
  // The Sun has to leave here: its heliocentric distance is zero and the formula below divides by
  // it. At 1 au the result is -26.73.
  if (bodyId == kBodySun) {
    magnitude = 2.5 * std::log10(static_cast<float>(R2)) - 26.73;
    return;
  }
  const double r2 = helio[0] * helio[0] + helio[1] * helio[1] + helio[2] * helio[2];
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) d2 += (earthHelio[i] - helio[i]) * (earthHelio[i] - helio[i]);
  // Rounding can push the cosine just past -1 or 1 (a body in line with the Sun).
  const double i = SafeAcos((d2 + r2 - R2) / (2.0 * std::sqrt(d2 * r2)));
  // Phase law of a diffusely reflecting sphere: 1 when fully lit (i = 0), 1/pi or 0.318 at a right
  // angle, 0 when seen from behind.
  const double phase = (1.0 - i / kPi) * std::cos(i) + std::sin(i) / kPi;
  const double a = radius / kAstronomicalUnitKm;
  // The argument is the body's light relative to the Sun's at 1 au, so the Sun's magnitude is the
  // zero point. The radius must be in au like the distances.
  magnitude = -26.73 - 2.5 * std::log10(static_cast<float>(phase * 2.0 * albedo * a * a / (3.0 * r2 * d2)));
}

// The angle at the Earth's centre between body and Sun, so the observer's site has no effect on
// it.
void CPlanet::CalcElongation(double) {
  XYZ toBody(helio[0] - earthHelio[0], helio[1] - earthHelio[1], helio[2] - earthHelio[2]);
  XYZ toSun(-earthHelio[0], -earthHelio[1], -earthHelio[2]);
  toBody.Normalize();
  toSun.Normalize();
  // Clamped: for the Sun itself the two directions are the same and the product may exceed 1.
  elongation = SafeAcos(toBody.x * toSun.x + toBody.y * toSun.y + toBody.z * toSun.z) * kRadToDeg;
}

// Appends points of the disk's edge to the array without clearing it, which lets two calls build
// one outline. At -90 and 90 degrees cos(t) is zero, so eastSign and eastScale don't move those
// points and two halves drawn with different scales meet there.
void CPlanet::MakeOutline(double startDeg, double endDeg, double eastSign, double eastScale, bool turn,
                          double turnDeg, Coord2DArray* into) const {
  const double h = altitude * kDegToRad, A = azimuth * kDegToRad;
  const double ch = std::cos(h), sh = std::sin(h), cA = std::cos(A), sA = std::sin(A);
  const double a = displayRadius * kDegToRad;
  double m[16];
  if (turn) {
    double axis[3];
    // The axis runs through the centre of the disk, so the turn spins the outline in place.
    SphericalToVec3(h, A, 1.0, 0.0, 1.0, axis);
    RotationFromAxisAngle(axis, turnDeg * kDegToRad, m);
  }
  // Whole steps of 3 degrees, counted so that the end point is reached exactly.
  const int steps = static_cast<int>(std::lround((endDeg - startDeg) / 3.0));
  // Both ends are included: a full circle gives 121 points, the last on top of the first, and a
  // half gives 61.
  for (int k = 0; k <= steps; ++k) {
    const double t = (startDeg + 3.0 * k) * kDegToRad;
    double latDeg, lonDeg;
    OffsetToRaDec(ch, sh, cA, sA, std::cos(a) - 1.0, eastSign * std::cos(t) * std::sin(a) * eastScale,
                  std::sin(t) * std::sin(a), latDeg, lonDeg);
    if (turn) {
      double v[3], w[3];
      SphericalToVec3(latDeg * kDegToRad, lonDeg * kDegToRad, 20.0, 0.0, 1.0, v);
      TransformPoint(m, v, w);
      double lat, lon;
      // These vectors carry the height in the second component, while CartesianToSpherical takes
      // it third, hence the swap.
      CartesianToSpherical(w[0], w[2], w[1], lat, lon, 1.0);
      latDeg = lat * kRadToDeg;
      lonDeg = lon * kRadToDeg;
    }
    into->Add(Coord2D(latDeg, lonDeg));
  }
}

// Uses the altitude, azimuth, displayRadius and elongation already set, and for the Moon also the
// container's Sun, so those must be up to date. Clearing comes before the visibility test, so a
// hidden or point-like body ends up with empty outlines.
void CPlanet::CalcOutlines() {
  if (!container) return;
  outline->Clear();
  unlitOutline->Clear();
  if (!visible || pointLike) return;
  if (bodyId != kBodyMoon) {
    MakeOutline(-90.0, 270.0, 1.0, 1.0, false, 0.0, outline);
    return;
  }
  // Turn the disk so that its limb half faces away from the Sun's direction across the sky.
  const CSun* sun = container->sun;
  double e, n;
  ProjectOrthographic(altitude, azimuth, 20.0, sun->altitude, sun->azimuth, e, n);
  // The bearing is measured from the n axis towards e: a Sun along n gives 90, along e 180.
  const double P = std::atan2(e, n) * kRadToDeg + 90.0;
  MakeOutline(-90.0, 270.0, 1.0, 1.0, true, P, outline);
  MakeOutline(-90.0, 90.0, 1.0, 1.0, true, P, unlitOutline);
  // The mirrored half is squeezed by the cosine of the elongation: at 0 degrees it is the opposite
  // limb, at 90 a straight line, and at 180 the two signs cancel and it falls on the first half.
  MakeOutline(-90.0, 90.0, -1.0, std::cos(elongation * kDegToRad), true, P, unlitOutline);
}

CSun::CSun(CSolarSystem* c) : CPlanet(c) {
  // The albedo of -1 is never used in the magnitude, since CalcMagnitude returns early for the
  // Sun.
  Init(kBodySun, "string_sun", 695989.0, -1.0, 1.0, 1.0, 0.0);
  eclLat = 0.0;
  eclLon = 0.0;
}
// With the Sun at the origin, the geocentric vector in CalcEcliptic is simply the Earth's place
// reversed.
void CSun::CalcHelio(double) { helio[0] = helio[1] = helio[2] = 0.0; }

CMercury::CMercury(CSolarSystem* c) : CPlanet(c) { Init(kBodyMercury, "string_mercury", 2439.7, 0.06, 0.9, 0.8, 0.8); }
// Each planet's series must use the same axes and units as the Earth's, because CalcEcliptic
// subtracts one from the other.
void CMercury::CalcHelio(double jdTT) { GetMercuryHelioCoordsv(jdTT, helio); }

CVenus::CVenus(CSolarSystem* c) : CPlanet(c) { Init(kBodyVenus, "string_venus", 6051.0, 0.77, 1.0, 1.0, 0.8); }
void CVenus::CalcHelio(double jdTT) { GetVenusHelioCoordsv(jdTT, helio); }

CMoon::CMoon(CSolarSystem* c) : CPlanet(c) { Init(kBodyMoon, "string_moon", 1737.0, 0.12, 1.0, 1.0, 1.0); }
// The series gives the Moon relative to the Earth. Adding earthHelio makes it heliocentric like
// the other bodies, and CalcEcliptic takes it off again.
void CMoon::CalcHelio(double jdTT) {
  double g[3];
  GetLunarParentCoordsv(jdTT, g);
  for (int i = 0; i < 3; ++i) helio[i] = earthHelio[i] + g[i];
}

CEarth::CEarth(CSolarSystem* c) : CPlanet(c) { Init(kBodyEarth, "string_earth", 6378.0, 0.3, 1.0, 1.0, 1.0); }
// Shares the per-thread cache with bodies that have no container, so one instant costs one
// evaluation of the series.
void CEarth::CalcHelio(double jdTT) { EarthHelioAt(jdTT, helio); }

CMars::CMars(CSolarSystem* c) : CPlanet(c) { Init(kBodyMars, "string_mars", 3396.0, 0.15, 1.0, 0.7, 0.7); }
void CMars::CalcHelio(double jdTT) { GetMarsHelioCoordsv(jdTT, helio); }

CJupiter::CJupiter(CSolarSystem* c) : CPlanet(c) { Init(kBodyJupiter, "string_jupiter", 71491.0, 0.51, 0.8, 0.9, 1.0); }
void CJupiter::CalcHelio(double jdTT) { GetJupiterHelioCoordsv(jdTT, helio); }

// CalcMagnitude is inherited unchanged, so the brightness comes from the globe alone, without a
// term for the rings.
CSaturn::CSaturn(CSolarSystem* c) : CPlanet(c) { Init(kBodySaturn, "string_saturn", 60267.0, 0.5, 1.0, 1.0, 0.85); }
void CSaturn::CalcHelio(double jdTT) { GetSaturnHelioCoordsv(jdTT, helio); }

CUranus::CUranus(CSolarSystem* c) : CPlanet(c) { Init(kBodyUranus, "string_uranus", 26200.0, 0.66, 0.75, 0.95, 1.0); }
void CUranus::CalcHelio(double jdTT) { GetUranusHelioCoordsv(jdTT, helio); }

CNeptune::CNeptune(CSolarSystem* c) : CPlanet(c) { Init(kBodyNeptune, "string_neptune", 25225.0, 0.62, 0.75, 0.75, 1.0); }
void CNeptune::CalcHelio(double jdTT) { GetNeptuneHelioCoordsv(jdTT, helio); }
