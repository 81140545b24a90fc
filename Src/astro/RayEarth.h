#pragma once
// Where a ray from a satellite meets the Earth, and the patch of ground a cone of rays covers. Points
// are inertial (the propagators' frame: x, y in the equator, z polar), km; the Earth is the ellipsoid
// of the Earth model in force (EarthShape).
#include <vector>

#include "core/XYZ.h"

// The point q where the ray from p1 towards p2 meets the sphere (centre c, radius r): the first
// crossing on p2's side of p1; false when there is none (q untouched).
bool RaySphereIntersection(const XYZ& p1, const XYZ& p2, const XYZ& c, double r, XYZ& q);

// The ray from origin along -direction (direction points from the ground towards the origin) at jd
// (UT): true when it meets the ellipsoid, with the geodetic latitude and the longitude (degrees, east,
// 0-360) of that point. The outputs are written only on success.
bool RayEarthIntersection(double jd, const XYZ& origin, const XYZ& direction, double& latitude,
                          double& longitude);

// Geodetic latitude, east longitude [0, 360) (degrees) and height above the ellipsoid (km) of an
// inertial point at jd. False for a non-finite point or the Earth's centre.
bool InertialToGeodeticDeg(const XYZ& point, double jd, double& latitude, double& longitude, double& height);

struct GroundFootprint {
  double latitude = 0.0;   // geodetic, degrees, of the axis ray's ground point
  double longitude = 0.0;  // degrees
  bool centreHit = false;
  // One entry per ray of the cone, then the first again to close the outline: x = latitude,
  // y = longitude (degrees), z = +1 when the ray met the Earth, -1 when it missed (then x and y only
  // repeat the previous entry's place and mean nothing).
  std::vector<XYZ> ring;

  // The axis ray (a direction as for RayEarthIntersection) and 360 rays on the cone of the half-angle
  // (radians) around it, one per degree. Replaces any earlier result. True when the axis ray or any
  // ray of the cone meets the Earth.
  bool Compute(double jd, double halfAngle, const XYZ& origin, const XYZ& axis);
};
