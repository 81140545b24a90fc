/*
 * Evaluates the sidereal polynomial at 0h of the date, adds the time since then at the sidereal
 * rate, and for apparent time adds the equation of the equinoxes before reducing again.
 */
#include "PlanetModels/SiderealTime.h"

#include <cmath>

#include "PlanetModels/AstroDate.h"
#include "PlanetModels/CoordTransform.h"
#include "PlanetModels/Nutation.h"
#include "core/AngleConstants.h"

double CalcMeanSiderealTime(double jd) {
  int year, month, day, hour, minute;
  double second;
  // A date without calendar fields has no sidereal time either.
  if (!AstroDate(jd, true).Get(year, month, day, hour, minute, second)) return std::nan("");
  // The whole day drops the clock time, which enters theta separately; keeping it here would count
  // it twice.
  const double jd0 = DateToJd(year, month, day, true);
  const double T = (jd0 - 2451545.0) / 36525.0;
  const double theta = 100.46061837 + 36000.770053608 * T + 0.000387933 * T * T - T * T * T / 38710000.0 +
                       1.00273790935 * (15.0 * hour + 0.25 * minute + 0.004166666666666667 * second);
  return MapTo24(theta / 15.0);
}

double CalcEquationOfEquinoxes(double jd) {
  const double eps = (CalcMeanObliquity(jd) + CalcNutationInObliquity(jd) / 3600.0) * kDegToRad;
  // 54000 is 3600 * 15, arcseconds to hours.
  return CalcNutationInLongitude(jd) * std::cos(eps) / 54000.0;
}

double CalcApparentSiderealTime(double jd) { return MapTo24(CalcMeanSiderealTime(jd) + CalcEquationOfEquinoxes(jd)); }
