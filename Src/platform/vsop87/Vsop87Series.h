#pragma once
// Coefficient tables of the VSOP87B planetary theory (heliocentric spherical coordinates referred to
// the ecliptic and equinox J2000.0). Each term of a series is A cos(B + C t), t in Julian millennia
// from JD 2451545.0 (TT); the series of power k is multiplied by t^k. L and B are radians, R is au.

struct Vsop87Series {
  const double (*terms)[3];  // A, B, C
  int count;
};

struct Vsop87Body {
  Vsop87Series L[6];
  Vsop87Series B[6];
  Vsop87Series R[6];
};

extern const Vsop87Body kVsop87BMercury;
extern const Vsop87Body kVsop87BVenus;
extern const Vsop87Body kVsop87BEarth;
extern const Vsop87Body kVsop87BMars;
extern const Vsop87Body kVsop87BJupiter;
extern const Vsop87Body kVsop87BSaturn;
extern const Vsop87Body kVsop87BUranus;
extern const Vsop87Body kVsop87BNeptune;
