#pragma once
// Greenwich sidereal time in hours for a Julian date in Universal Time.

// Mean sidereal time, [0, 24]; NaN for a date AstroDate::Get refuses (NaN, infinite, 1e8 days or more
// from JD 0).
double CalcMeanSiderealTime(double jd);
// The equation of the equinoxes, hours: nutation in longitude times the cosine of the true obliquity.
// It changes over days, not with the Earth's turn.
double CalcEquationOfEquinoxes(double jd);
// Mean sidereal time corrected by the equation of the equinoxes, [0, 24].
double CalcApparentSiderealTime(double jd);
