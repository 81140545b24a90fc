#pragma once
// Classical coordinate transformations and the small angle helpers the planet models share.
// Angles in degrees, right ascension and hour angle in hours, unless a name says otherwise.
#include "core/XYZ.h"

// d + m/60 + s/3600, negated when positive is false (the parts themselves are then not negative).
double DmsToDegrees(double degrees, double minutes, double seconds, bool positive);
// Into [0, 360] with 360 itself kept (a value above 360 that is a whole number of turns gives 360,
// a negative one gives 0). Not finite in, not finite out.
double MapTo360(double degrees);
// The same for hours, [0, 24].
double MapTo24(double hours);
// trunc(x) for x >= 0, trunc(x - 1) for negative x: -2.0 gives -3, -2.5 gives -3.
double IntPart(double x);

double RadiansToDegrees(double radians);
double HoursToRadians(double hours);

// Result pairs are (longitude-like, latitude-like): (ra hours, dec) or (lon, lat) or (az, alt).
Coord2D EquatorialToEcliptic(double raHours, double decDeg, double obliquityDeg);
Coord2D EclipticToEquatorial(double lonDeg, double latDeg, double obliquityDeg);
// Azimuth measured westward from the south; local hour angle in hours.
Coord2D EquatorialToHorizontal(double localHourAngleHours, double decDeg, double latitudeDeg);
// Gives (local hour angle hours, dec).
Coord2D HorizontalToEquatorial(double azimuthDeg, double altitudeDeg, double latitudeDeg);
// Equatorial coordinates of B1950.0 to galactic longitude and latitude, and back.
Coord2D EquatorialToGalactic(double raHours, double decDeg);
Coord2D GalacticToEquatorial(double lonDeg, double latDeg);

// Uniform proper motion over t years: mu in arcseconds per year of each coordinate (right ascension
// in arcseconds of arc).
Coord2D AdjustForProperMotion(double raDeg, double decDeg, double muRaArcsec, double muDecArcsec, double years);
// Motion in space over t years: proper motion in right ascension in seconds of time per year, in
// declination in arcseconds per year, distance in parsecs and radial velocity in km/s. Returns
// (ra hours, dec degrees).
Coord2D AdjustForSpaceMotion(double raHours, double decDeg, double distancePc, double radialVelocityKms,
                             double muRaSecondsPerYear, double muDecArcsecPerYear, double years);
