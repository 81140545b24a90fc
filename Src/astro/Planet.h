#pragma once
// The Sun, the Moon and the planets for one instant as seen by the observer in force
// (PlanetObserver.h): heliocentric and geocentric places, ecliptic and equatorial coordinates of date,
// topocentric place, apparent size, altitude and azimuth, magnitude and elongation, and the outlines a
// view draws.
//
// Angles are degrees unless a field says radians; distances are astronomical units. No light time,
// aberration or nutation is applied: places are geometric, referred to the mean equinox of date.
// Dynamical time is UT plus the DeltaT of CoreSettings.
#include <wx/string.h>

#include "core/PtrArray.h"
#include "core/XYZ.h"

class CSolarSystem;

// Body ids.
enum {
  kBodySun = 2,
  kBodyMercury = 3,
  kBodyVenus = 4,
  kBodyMoon = 5,
  kBodyEarth = 6,
  kBodyMars = 7,
  kBodyJupiter = 8,
  kBodySaturn = 9,
  kBodyUranus = 10,
  kBodyNeptune = 11,
};

// Kilometres in one astronomical unit.
constexpr double kAstronomicalUnitKm = 149597870.691;

class CPlanet {
 public:
  double ra = 0.0;        // geocentric right ascension of date, radians, (-pi, pi]
  double dec = 0.0;       // radians
  double topoRa = 0.0;    // radians
  double topoDec = 0.0;   // radians
  double eclLat = 0.0;
  double eclLon = 0.0;    // [0, 360)
  double altitude = 0.0;  // no refraction
  double azimuth = 0.0;   // from north through east, [0, 360)
  double semiDiameter = 0.0;
  double radius = 0.0;  // km
  double displayRadius = 0.0;
  double distance = 0.0;
  double topoDistance = 0.0;
  double time = 0.0;  // Julian date (UT) of the last update
  double helio[3] = {0.0, 0.0, 0.0};
  double earthHelio[3] = {0.0, 0.0, 0.0};
  double albedo = 0.0;
  double magnitude = -1.0;
  double elongation = 180.0;
  double colour[3] = {1.0, 1.0, 1.0};
  int minPixels = 4;
  double brightness = -1.0;
  bool visible = false;
  bool pointLike = true;
  int bodyId = 0;
  wxString name;
  const char* nameKey = "";
  // The disk's limb as (altitude, azimuth) points, degrees.
  Coord2DArray* outline;
  // Only the Moon fills it, with the part of its disk that is NOT lit: points 0 to 60 are the limb
  // half away from the Sun, points 61 to 121 the terminator over the same position angles, point k of
  // one paired with point k of the other; the strips between the two curves cover the dark part (the
  // whole disk at new Moon, nothing at full Moon). The Moon's drawing lays it over the lit disk.
  Coord2DArray* unlitOutline;
  CSolarSystem* container;

  // What the long series give of a body's place at an instant, the part that moves slowly and is the
  // same for every observer: the heliocentric places of the body and of the Earth, and the
  // geocentric place in the ecliptic and equinox of date, all rectangular, au.
  struct SeriesPlace {
    double helio[3], earthHelio[3], ecliptic[3];
  };

  explicit CPlanet(CSolarSystem* container);
  CPlanet(const CPlanet&) = delete;
  CPlanet& operator=(const CPlanet&) = delete;
  virtual ~CPlanet();

  // Everything for the instant (Julian date, UT).
  void Update(double jd);
  // The series' part of the place at the instant (UT), as Update works it out.
  SeriesPlace CalcSeriesPlace(double jd);
  // The geocentric place at the instant from the series' part worked out elsewhere (read from a
  // table), as CalcGeocentricXYZ puts it; the observer's part stays as it was.
  void SetSeriesPlace(double jd, const SeriesPlace& place);
  // Everything for the instant as Update, from the series' part of the place worked out elsewhere and
  // the instant's apparent sidereal time (radians).
  void UpdateFrom(double jd, const SeriesPlace& place, double siderealTime);
  // Geocentric equatorial position of date, au: (d cos dec cos ra, d sin dec, d cos dec sin ra), the
  // second component along the Earth's axis.
  XYZ CalcGeocentricXYZ(double jd);
  // The same for the place last worked out.
  XYZ GeocentricXYZ() const;
  // Update, then altitude and azimuth in degrees.
  void GetAzEl(double jd, double& altitude, double& azimuth);
  wxString GetName() const { return name; }
  // The translation key of the name ("string_sun").
  const char* GetNameKey() const { return nameKey; }
  double GetRadius() const { return radius; }  // km
  // Fills the outlines for a view; only bodies of a container that are visible and drawn as disks.
  void CalcOutlines();

  virtual void CalcTopocentric(double jd);
  virtual void CalcTopoDistance(double jd);
  virtual void CalcHorizontal(double jd);
  virtual void CalcMagnitude(double jd);
  virtual void CalcElongation(double jd);
  virtual void CalcEquatorial(double jdTT);
  virtual void CalcEcliptic(double jdTT);
  virtual void CalcHelio(double jdTT) = 0;

 protected:
  // Apparent sidereal time (radians) of the instant for the topocentric corrections.
  double TopocentricSiderealTime(double jd);
  double ParallaxSine() const { return 4.263451510385646e-5 / distance; }
  void SetSemiDiameterFromTopoDistance();
  void Init(int id, const char* nameKey, double radiusKm, double albedoValue, double r, double g, double b);

 private:
  void UpdateEarthAndPlace(double jd, double jdTT);
  // The observer's part of Update, once the geocentric place is known.
  void UpdateForObserver(double jd);
  void MakeOutline(double startDeg, double endDeg, double eastSign, double eastScale, bool turn, double turnDeg,
                   Coord2DArray* into) const;

  // The sidereal time of the last instant asked for: the Moon needs it twice for each place.
  double m_siderealJd;
  double m_siderealTime = 0.0;
};

class CSun : public CPlanet {
 public:
  explicit CSun(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CMercury : public CPlanet {
 public:
  explicit CMercury(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CVenus : public CPlanet {
 public:
  explicit CVenus(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CMoon : public CPlanet {
 public:
  explicit CMoon(CSolarSystem* container = nullptr);
  void CalcTopoDistance(double jd) override;
  void CalcHelio(double jdTT) override;
};

class CEarth : public CPlanet {
 public:
  explicit CEarth(CSolarSystem* container = nullptr);
  // The Earth keeps only its heliocentric place.
  void CalcTopocentric(double) override {}
  void CalcTopoDistance(double) override {}
  void CalcHorizontal(double) override {}
  void CalcMagnitude(double) override {}
  void CalcElongation(double) override {}
  void CalcEquatorial(double) override {}
  void CalcEcliptic(double) override {}
  void CalcHelio(double jdTT) override;
};

class CMars : public CPlanet {
 public:
  explicit CMars(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CJupiter : public CPlanet {
 public:
  explicit CJupiter(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CSaturn : public CPlanet {
 public:
  explicit CSaturn(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CUranus : public CPlanet {
 public:
  explicit CUranus(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

class CNeptune : public CPlanet {
 public:
  explicit CNeptune(CSolarSystem* container = nullptr);
  void CalcHelio(double jdTT) override;
};

// Owning list of bodies: Clear deletes them.
class PlanetList : public TypedPtrList<CPlanet> {};
