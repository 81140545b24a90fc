#pragma once
// The observer at an instant in the propagators' inertial frame, and the conversions between that
// frame, the observer's horizon and geodetic coordinates.
#include "core/XYZ.h"

struct SatCalcResult;

struct ObserverState {
  double latitude = 0;   // radians, geodetic
  double longitude = 0;  // radians, east
  double height = 0;     // km
  double jd = 0;         // UT
  double sinLat = 0, cosLat = 0;
  double theta = 0;      // local sidereal angle, radians [0, 2 pi)
  double cosThetaRate = 0, sinThetaRate = 0;  // per second, at the sidereal rate
  double sinTheta = 0, cosTheta = 0;
  double x = 0, y = 0, z = 0, r = 0;          // km
  double vx = 0, vy = 0, vz = 0, v = 0;       // km/s

  ObserverState() = default;
  // The observer of the settings at jd.
  explicit ObserverState(double jdUt) { SetFromOptions(jdUt); }

  void SetFromOptions(double jdUt);
  void Set(double latitudeDeg, double longitudeDeg, double heightMetres, double jdUt);
  // Derives everything else from latitude, longitude, height and jd.
  void Recompute();
  XYZ GetPosition() const { return XYZ(x, y, z); }
};

// Elevation and azimuth (degrees; azimuth 0-360 from north through east) of an inertial point (km).
void CalcTopoAzEl(const XYZ& point, const ObserverState& o, double& elevation, double& azimuth);
// South, east and zenith components (km) of the vector from the observer to the point.
XYZ CalcTopoSez(const XYZ& point, const ObserverState& o);
// Elevation, azimuth, their rates, range and range rate of a satellite (km, km/s) into the result.
void CalcLookAngles(double px, double py, double pz, double vx, double vy, double vz, const ObserverState& o,
                    SatCalcResult& result);

// The same for an observer given by its site (degrees, metres above the ellipsoid) and jd (UT).
void CalcLookAngles(double px, double py, double pz, double vx, double vy, double vz, double jd, double latitudeDeg,
                    double longitudeDeg, double heightMetres, SatCalcResult& result);
// Where the line of sight at azimuth (from north through east) and elevation (degrees) enters or
// leaves the Earth's full shadow between 100 and 100000 km from the observer, to 1 km: the crossing
// point's distance from the Earth's centre minus 6378.137 km. False when the ends of that stretch
// are both lit or both dark.
bool FindShadowCrossing(const ObserverState& o, double azimuthDeg, double elevationDeg, double& heightKm);

// Geodetic latitude (radians), east longitude [0, 2 pi), height (km) and right ascension of an
// inertial point at jd. False, with the outputs untouched, for a non-finite point.
bool EciToGeodetic(double x, double y, double z, double jd, double out[4]);
// The same in degrees (longitude 0-360).
bool EciToGeodeticDeg(const XYZ& point, double jd, double& latitude, double& longitude, double& height);
