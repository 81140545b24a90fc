#pragma once
// Rigorous precession with the IAU 1976 quantities (equatorial) and the ecliptic precession of the
// same theory, between the mean equinoxes of two Julian dates.
#include "core/XYZ.h"

// Right ascension and declination in radians from the mean equator and equinox of jd0 to those of jd;
// the right ascension comes back in [0, 2 pi).
Coord2D PrecessEquatorial(double ra, double dec, double jd0, double jd);
// Ecliptic longitude and latitude in degrees from the ecliptic and equinox of jd0 to those of jd; the
// longitude comes back in [0, 360).
Coord2D PrecessEcliptic(double lonDeg, double latDeg, double jd0, double jd);
// The older FK4 (Newcomb) form for B1950-based places, radians; jd0 and jd are Julian dates.
Coord2D PrecessEquatorialFK4(double ra, double dec, double jd0, double jd);
// Proper motion in right ascension and declination (arcseconds per year, radians for the place) turned
// into motion in ecliptic longitude and latitude (arcseconds per year) for the obliquity (degrees).
Coord2D EquatorialProperMotionToEcliptic(double ra, double dec, double muRa, double muDec, double obliquityDeg);
