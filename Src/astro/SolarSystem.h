#pragma once
// One full set of solar-system bodies for one user (a sky or chart view, or the transit search): the
// quantities all bodies share for an instant are computed once here, and for a view it decides which
// bodies are visible, how large and how bright they are drawn, and when their outlines are built.
#include "astro/Planet.h"
#include "core/XYZ.h"

// What the container needs of the view that owns it. The views implement it (the sky and chart
// panels); a container without one does no view work.
class SolarSystemView {
 public:
  virtual ~SolarSystemView() = default;
  // Scene position of a horizontal direction (degrees) at a distance; the container passes 0.
  virtual XYZ HorizontalToView(double altitudeDeg, double azimuthDeg, double distance) = 0;
  // The view's star-size settings (K1, K2, size cap in pixels).
  virtual int GetStarK1() const = 0;
  virtual int GetStarK2() const = 0;
  virtual int GetStarSize() const = 0;
  virtual double GetLimitingMagnitude() const = 0;
  // Height of the view's drawing area, pixels.
  virtual int GetClientHeight() const = 0;
};

// The view's sky model, for the daylight brightness behind a planet.
class SolarSystemSky {
 public:
  virtual ~SolarSystemSky() = default;
  virtual bool IsDaylightOn() const = 0;
  // Colour toward a scene direction and its luminance 0.30 r + 0.59 g + 0.11 b; zeros without daylight.
  virtual void GetSkyColor(double x, double y, double z, double& r, double& g, double& b, double& luminance) const = 0;
};

class CSolarSystem {
 public:
  SolarSystemView* owner;
  SolarSystemSky* sky;
  PlanetList* bodies;
  double siderealTime = 0.0;  // Greenwich apparent sidereal time, radians
  double obliquity = 0.0;     // mean obliquity of the ecliptic, radians
  double time = 0.0;          // Julian date (UT); 0 until SetTime
  CSun* sun;
  CMercury* mercury;
  CVenus* venus;
  CEarth* earth;
  CMoon* moon;
  CMars* mars;
  CJupiter* jupiter;
  CSaturn* saturn;
  CUranus* uranus;
  CNeptune* neptune;
  bool noOutlines;

  CSolarSystem(SolarSystemView* owner, bool noOutlines, SolarSystemSky* sky);
  CSolarSystem(const CSolarSystem&) = delete;
  CSolarSystem& operator=(const CSolarSystem&) = delete;
  ~CSolarSystem();

  // The shared quantities and the Earth for the instant (UT). The listed bodies are updated by the
  // caller afterwards.
  void SetTime(double jd);
  int GetBodyCount() const { return bodies->Count(); }
  double GetObliquity() const { return obliquity; }  // radians
  CPlanet* GetBody(int index) const { return bodies->Item(index); }
  // The first listed body with the id, or null (the Earth is not listed).
  CPlanet* FindBody(int bodyId) const;
  // Farthest first, so that nearer bodies are drawn over farther ones.
  void SortByDistance();
  // Visibility, drawn size and brightness of each listed body for a view whose centre is at
  // (centreAlt, centreAz) with the field of view and view radius given; all degrees.
  void UpdateForView(double fov, double viewRadius, double centreAlt, double centreAz);
};

// A stand-alone body (no container) for ids 2 to 5 and 7 to 11; null for any other id, the Earth
// included. The caller owns it.
CPlanet* CreateSolarBody(int bodyId);
// Stand-alone Sun, Mercury, Venus, Moon, Mars, Jupiter, Saturn, Uranus and Neptune, in that order. The
// caller owns the list and its bodies (Clear, then delete).
PlanetList* CreateSolarBodyList();
