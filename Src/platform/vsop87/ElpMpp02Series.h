#pragma once
// Coefficient tables of the lunar theory ELP/MPP02 in the form fitted to the JPL ephemeris DE405/DE406.
// Each term is A sin(p0 + p1 T + p2 T^2 + p3 T^3 + p4 T^4), T in Julian centuries from JD 2451545.0
// (TT); the series of power k is multiplied by T^k. Longitude and latitude series are in arcseconds
// (the longitude adds to the mean longitude W1, radians), the distance series in km. The result is
// referred to the mean ecliptic and equinox of date until the Laskar rotation takes it to J2000.0.

struct ElpMpp02Series {
  const double (*terms)[6];  // A, p0 .. p4
  int count;
};

struct ElpMpp02Data {
  double W1[5];
  ElpMpp02Series L[4];
  ElpMpp02Series B[4];
  ElpMpp02Series R[4];
};

extern const ElpMpp02Data kElpMpp02;
