#pragma once
// Obliquity of the ecliptic and the IAU 1980 nutation (the 63-term form). Julian dates in; degrees
// out for the obliquities, arcseconds for the nutations.

// Laskar's mean obliquity, good to 0.01" within 1000 years of J2000 and to a few arcseconds over
// 10000 years.
double CalcMeanObliquity(double jd);
double CalcNutationInLongitude(double jd);
double CalcNutationInObliquity(double jd);
// Mean obliquity plus the nutation in obliquity.
double CalcTrueObliquity(double jd);
// Nutation in right ascension and declination, arcseconds, of a place (radians) for the obliquity
// (degrees) and the nutations (arcseconds).
double CalcNutationInRa(double ra, double dec, double obliquityDeg, double dpsi, double deps);
double CalcNutationInDec(double ra, double dec, double obliquityDeg, double dpsi, double deps);

// The nutation table's rows, for the tests of its figures.
struct NutationTerm {
  int d, m, mp, f, om;  // multipliers of D, M, M', F, Omega
  int s;                // sine coefficient, 0.0001"
  double sRate;         // per Julian century
  int c;                // cosine coefficient, 0.0001"
  double cRate;
};
extern const NutationTerm kNutationTable[63];
