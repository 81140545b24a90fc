// Nutation, obliquity, sidereal time, precession and calendar routines. ERFA (liberfa) serves as the
// independent reference for the IAU 1980 nutation and the sidereal times.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlanetModels/AstroDate.h"
#include "PlanetModels/CoordTransform.h"
#include "PlanetModels/Nutation.h"
#include "PlanetModels/Precession.h"
#include "PlanetModels/SiderealTime.h"
#include "core/JulianDate.h"

namespace {
constexpr double kRadToArcsec = 180.0 * 3600.0 / 3.14159265358979323846;
constexpr double kDeg = 3.14159265358979323846 / 180.0;
}  // namespace

// Meeus' worked example, 1987 April 10 0h: nutation -3.788" and +9.443", mean sidereal time
// 13h10m46.3668s, apparent 13h10m46.1351s.
TEST(Nutation, WorkedExample) {
  const double jd = 2446895.5;
  EXPECT_NEAR(CalcNutationInLongitude(jd), -3.788, 0.0005);
  EXPECT_NEAR(CalcNutationInObliquity(jd), 9.443, 0.0005);
  EXPECT_NEAR(CalcMeanSiderealTime(jd) * 3600.0, 13 * 3600 + 10 * 60 + 46.3668, 0.0005);
  EXPECT_NEAR(CalcApparentSiderealTime(jd) * 3600.0, 13 * 3600 + 10 * 60 + 46.1351, 0.001);
  EXPECT_NEAR(CalcMeanObliquity(2451545.0), 23.4392911, 1e-7);
}

// Reference: ERFA eraNut80 (the full 106-term IAU 1980 series) and eraObl80, 1900-2100. The 63-term
// table leaves out terms below 0.0003", which together stay under 0.003": tolerance 0.005" for the
// nutations, tight enough to show a wrong figure in any of the larger terms. Laskar's obliquity departs
// from the IAU 1976 one by 0.006" a century: tolerance 0.01".
TEST(Nutation, AgreesWithErfaBetween1900And2100) {
  for (double jd = 2415020.5; jd <= 2488070.0; jd += 12.34567) {
    SCOPED_TRACE(jd);
    double dpsi, deps;
    eraNut80(jd, 0.0, &dpsi, &deps);
    EXPECT_NEAR(CalcNutationInLongitude(jd), dpsi * kRadToArcsec, 0.005);
    EXPECT_NEAR(CalcNutationInObliquity(jd), deps * kRadToArcsec, 0.005);
    EXPECT_NEAR(CalcMeanObliquity(jd) * 3600.0, eraObl80(jd, 0.0) * kRadToArcsec, 0.01);
  }
}

// The table holds the published figures: its first rows and its last as printed, and each term's
// amplitude against ERFA's series through the sum (a wrong figure of 0.0003" or more shows in the
// comparison above; a wrong multiplier changes the period and shows there too).
TEST(Nutation, TableEndsAsPublished) {
  const NutationTerm& first = kNutationTable[0];
  EXPECT_EQ(first.om, 1);
  EXPECT_EQ(first.s, -171996);
  EXPECT_DOUBLE_EQ(first.sRate, -174.2);
  EXPECT_EQ(first.c, 92025);
  EXPECT_DOUBLE_EQ(first.cRate, 8.9);
  const NutationTerm& last = kNutationTable[62];
  EXPECT_EQ(last.d, 2);
  EXPECT_EQ(last.m, -1);
  EXPECT_EQ(last.mp, 0);
  EXPECT_EQ(last.f, 2);
  EXPECT_EQ(last.om, 2);
  EXPECT_EQ(last.s, -3);
}

// Reference: ERFA eraGmst82 and eraGst94 (IAU 1982 mean sidereal time plus the 1994 equation of the
// equinoxes, whose extra terms stay below 0.003"). Tolerance 0.01 s of time.
TEST(SiderealTime, AgreesWithErfa) {
  for (double jd = 2447000.123; jd <= 2466000.0; jd += 987.6543) {
    SCOPED_TRACE(jd);
    const double mean = eraGmst82(jd, 0.0) * 12.0 / 3.14159265358979323846;
    const double apparent = eraGst94(jd, 0.0) * 12.0 / 3.14159265358979323846;
    EXPECT_NEAR(CalcMeanSiderealTime(jd) * 3600.0, mean * 3600.0, 0.01);
    EXPECT_NEAR(CalcApparentSiderealTime(jd) * 3600.0, apparent * 3600.0, 0.01);
  }
}

TEST(MapTo360, KeepsEndPointsAndReducesLargeValues) {
  struct Case {
    double in, out;
  } cases[] = {{360.0, 360.0}, {-30.0, 330.0}, {0.0, 0.0}, {370.0, 10.0}, {720.0, 360.0}, {-360.0, 0.0},
               {-720.0, 0.0}, {1.0e15 + 30.0, std::fmod(1.0e15 + 30.0, 360.0)}, {-3.6e12 - 90.0, 270.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(MapTo360(c.in), c.out);
  }
  EXPECT_DOUBLE_EQ(MapTo24(24.0), 24.0);
  EXPECT_DOUBLE_EQ(MapTo24(-1.0), 23.0);
  EXPECT_DOUBLE_EQ(MapTo24(49.0), 1.0);
}

// Infinities and NaN used to loop for ever; they now come back as NaN at once.
TEST(MapTo360, NonFiniteInputReturnsAtOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(MapTo360(inf)));
  EXPECT_TRUE(std::isnan(MapTo360(-inf)));
  EXPECT_TRUE(std::isnan(MapTo24(inf)));
  EXPECT_TRUE(std::isnan(MapTo360(std::nan(""))));
}

TEST(IntPart, RoundsNegativesDown) {
  EXPECT_EQ(IntPart(2.7), 2.0);
  EXPECT_EQ(IntPart(-2.5), -3.0);
  EXPECT_EQ(IntPart(-2.0), -3.0);
  EXPECT_EQ(IntPart(0.0), 0.0);
}

TEST(AstroDate, CalendarRoundTrip) {
  // Meeus' examples: 1957 October 4.81 and 333 January 27.5 (Julian calendar).
  EXPECT_DOUBLE_EQ(DateToJd(1957, 10, 4.81, true), 2436116.31);
  EXPECT_DOUBLE_EQ(DateToJd(333, 1, 27.5, false), 1842713.0);
  EXPECT_DOUBLE_EQ(DateToJd(2000, 1, 1.5, true), 2451545.0);
  int y, mo, d, h, mi;
  double s;
  AstroDate(2436116.31, true).Get(y, mo, d, h, mi, s);
  EXPECT_EQ(y, 1957);
  EXPECT_EQ(mo, 10);
  EXPECT_EQ(d, 4);
  EXPECT_EQ(h, 19);
  EXPECT_EQ(mi, 26);
  EXPECT_NEAR(s, 24.0, 0.01);
  AstroDate(1842713.0, false).Get(y, mo, d, h, mi, s);
  EXPECT_EQ(y, 333);
  EXPECT_EQ(mo, 1);
  EXPECT_EQ(d, 27);
  EXPECT_EQ(h, 12);
}

// The minutes are what is left after the whole hours: 15:30:45 gives 30 minutes, not 930.
TEST(AstroDate, MinutesAfterWholeHours) {
  struct Case {
    int hour, minute;
    double second;
  } cases[] = {{15, 30, 45.0}, {0, 0, 1.0}, {23, 59, 30.0}, {6, 5, 0.5}};
  for (const Case& c : cases) {
    const double jd = DateToJd(2024, 3, 20.0, true) + (c.hour + c.minute / 60.0 + c.second / 3600.0) / 24.0;
    AstroDate date(jd, true);
    EXPECT_EQ(date.GetHour(), c.hour);
    EXPECT_EQ(date.GetMinute(), c.minute);
    EXPECT_NEAR(date.GetSecond(), c.second, 1e-4);
  }
}

TEST(AstroDate, CalendarServices) {
  EXPECT_TRUE(IsLeapYear(2000, true));
  EXPECT_FALSE(IsLeapYear(1900, true));
  EXPECT_TRUE(IsLeapYear(1900, false));
  EXPECT_EQ(AstroDate(2434923.5, true).DayOfWeek(), 3);  // 1954 June 30, a Wednesday
  AstroDate nov14(DateToJd(1978, 11, 14.0, true), true);
  EXPECT_EQ(nov14.DayOfYear(), 318);
  AstroDate apr22(DateToJd(1988, 4, 22.0, true), true);
  EXPECT_EQ(apr22.DayOfYear(), 113);
  int m, d;
  apr22.MonthDayFromDayOfYear(113, m, d);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(d, 22);
  EXPECT_EQ(AstroDate(DateToJd(2024, 2, 10.0, true), true).DaysInMonth(), 29);
  EXPECT_EQ(AstroDate(DateToJd(2023, 2, 10.0, true), true).DaysInYear(), 365);
}

// Meeus' example 21.b: theta Persei, J2000 place 2h44m11.986s +49d13'42.48" moved by its proper motion over 28.86705 years, then
// precessed to 2028 November 13.19 TD: 41.547214, 49.348483 degrees.
TEST(Precession, EquatorialWorkedExample) {
  const double ra0 = (2.0 + 44.0 / 60.0 + 11.986 / 3600.0) * 15.0 + 0.03425 * 15.0 * 28.86705 / 3600.0;
  const double dec0 = DmsToDegrees(49, 13, 42.48, true) - 0.0895 * 28.86705 / 3600.0;
  Coord2D p = PrecessEquatorial(ra0 * kDeg, dec0 * kDeg, 2451545.0, 2462088.69);
  EXPECT_NEAR(p.first / kDeg, 41.547214, 2e-6);
  EXPECT_NEAR(p.second / kDeg, 49.348483, 2e-6);
}

// Meeus' example 21.c: Venus at 149.48194, 1.76549 (J2000) precessed to -214 June 30.0:
// 118.704, 1.615 degrees.
TEST(Precession, EclipticWorkedExample) {
  Coord2D p = PrecessEcliptic(149.48194, 1.76549, 2451545.0, 1643074.5);
  EXPECT_NEAR(p.first, 118.704, 0.001);
  EXPECT_NEAR(p.second, 1.615, 0.001);
}

TEST(Precession, SameEpochReturnsInputWrapped) {
  Coord2D e = PrecessEquatorial(-1.0, 0.3, 2451545.0, 2451545.0);
  EXPECT_NEAR(e.first, 2.0 * 3.14159265358979323846 - 1.0, 1e-15);
  EXPECT_NEAR(e.second, 0.3, 1e-15);
  Coord2D c = PrecessEcliptic(-20.0, -5.0, 2460000.5, 2460000.5);
  EXPECT_NEAR(c.first, 340.0, 1e-12);
  EXPECT_NEAR(c.second, -5.0, 1e-12);
  // At the poles rounding must not turn the declination into NaN.
  Coord2D pole = PrecessEquatorial(0.0, 3.14159265358979323846 / 2.0, 2451545.0, 2451545.0);
  EXPECT_FALSE(std::isnan(pole.second));
}

TEST(CoordTransform, EclipticEquatorialRoundTrip) {
  // Meeus' example 13.a: Pollux at 7h45m18.946s, +28d01'34.26" has lambda 113.215630, beta 6.684170 for
  // the obliquity 23.4392911.
  Coord2D ecl = EquatorialToEcliptic(7.0 + 45.0 / 60.0 + 18.946 / 3600.0, DmsToDegrees(28, 1, 34.26, true), 23.4392911);
  EXPECT_NEAR(ecl.first, 113.215630, 1e-6);
  EXPECT_NEAR(ecl.second, 6.684170, 1e-6);
  Coord2D eq = EclipticToEquatorial(ecl.first, ecl.second, 23.4392911);
  EXPECT_NEAR(eq.first, 7.0 + 45.0 / 60.0 + 18.946 / 3600.0, 1e-9);
  EXPECT_NEAR(eq.second, DmsToDegrees(28, 1, 34.26, true), 1e-9);
  EXPECT_DOUBLE_EQ(DmsToDegrees(1, 30, 0, false), -1.5);
}

// Meeus' example 13.c: Nova Serpentis 1978 at 17h48m59.74s, -14d43'08.2" (B1950) lies at galactic
// longitude 12.9593 and latitude +6.0463 degrees; and back.
TEST(CoordTransform, GalacticWorkedExample) {
  const double ra = 17.0 + 48.0 / 60.0 + 59.74 / 3600.0;
  const double dec = -DmsToDegrees(14, 43, 8.2, true);
  Coord2D g = EquatorialToGalactic(ra, dec);
  EXPECT_NEAR(g.first, 12.9593, 1e-4);
  EXPECT_NEAR(g.second, 6.0463, 1e-4);
  Coord2D e = GalacticToEquatorial(g.first, g.second);
  EXPECT_NEAR(e.first, ra, 1e-9);
  EXPECT_NEAR(e.second, dec, 1e-9);
}

TEST(CoordTransform, HorizontalRoundTrip) {
  for (double H : {-5.0, 0.5, 3.0, 11.9}) {
    for (double dec : {-60.0, 0.0, 38.9}) {
      Coord2D h = EquatorialToHorizontal(H, dec, 52.5);
      Coord2D q = HorizontalToEquatorial(h.first, h.second, 52.5);
      EXPECT_NEAR(q.first, H < 0.0 ? H + 24.0 : H, 1e-9);
      EXPECT_NEAR(q.second, dec, 1e-9);
    }
  }
  // On the meridian south of the zenith the azimuth (from the south) is 0.
  EXPECT_NEAR(EquatorialToHorizontal(0.0, 10.0, 50.0).first, 0.0, 1e-9);
  EXPECT_NEAR(EquatorialToHorizontal(0.0, 10.0, 50.0).second, 50.0, 1e-9);
}

// Meeus' example 23.a: theta Persei at 41.5555635, +49.3503415 degrees on 2028 November 13.19 TD, with
// nutations +14.861" and +2.705" and the obliquity 23.436 degrees: +15.843" in right ascension and
// +6.218" in declination. His example 22.a gives the true obliquity of 1987 April 10 as 23d26'36.850".
TEST(Nutation, PlaceAndTrueObliquityWorkedExamples) {
  const double ra = 41.5555635 * kDeg, dec = 49.3503415 * kDeg;
  EXPECT_NEAR(CalcNutationInRa(ra, dec, 23.436, 14.861, 2.705), 15.843, 0.001);
  EXPECT_NEAR(CalcNutationInDec(ra, dec, 23.436, 14.861, 2.705), 6.218, 0.001);
  EXPECT_NEAR(CalcTrueObliquity(2446895.5), DmsToDegrees(23, 26, 36.850, true), 0.001 / 3600.0);
}

// The FK4 precession angles worked by hand from Newcomb's polynomials (arcseconds), turned into ERFA's
// rotation R3(-z) R2(theta) R3(-zeta): B1950 to B2000 (T = 0.5, t = 0.5) and B1900 back to B1825
// (T = 0, t = -0.75).
TEST(Precession, Fk4FormMatchesTheRotationOfItsAngles) {
  struct Case {
    double jd0, jd, zeta, z, theta;
  };
  const Case cases[] = {
      {2433282.42345, 2451544.5334, 1152.55175, 1152.749625, 1002.016},
      {2415020.3135, 2387627.148575, -1728.02521875, -1727.580703125, -1503.73340625},
  };
  const double places[][2] = {{0.1, 0.2}, {3.0, -1.2}, {5.5, 1.4}, {1.7, 0.0}};
  for (const Case& c : cases) {
    double r[3][3];
    eraIr(r);
    eraRz(-c.zeta / kRadToArcsec, r);
    eraRy(c.theta / kRadToArcsec, r);
    eraRz(-c.z / kRadToArcsec, r);
    for (const auto& pl : places) {
      double v[3], w[3], ra, dec;
      eraS2c(pl[0], pl[1], v);
      eraRxp(r, v, w);
      eraC2s(w, &ra, &dec);
      Coord2D got = PrecessEquatorialFK4(pl[0], pl[1], c.jd0, c.jd);
      EXPECT_NEAR(got.first, eraAnp(ra), 1e-9) << pl[0];
      EXPECT_NEAR(got.second, dec, 1e-9) << pl[1];
    }
  }
}

// Motion in space over up to ten thousand years against ERFA's straight-line star motion (eraStarpm; its
// light-time correction and constants move Sirius by under 0.01" here). Sirius: 6h45m08.871s,
// -16d42'58.02", -0.03847 s and -1.2053" a year, 2.64 pc, -7.6 km/s.
TEST(CoordTransform, SpaceMotionAgreesWithErfa) {
  const double raH = 6.0 + 45.0 / 60.0 + 8.871 / 3600.0, decD = -DmsToDegrees(16, 42, 58.02, true);
  const double muRa = -0.03847, muDec = -1.2053, pc = 2.64, rv = -7.6;
  for (double years : {-10000.0, -2000.0, -100.0, 0.0, 500.0, 2000.0}) {
    double ra2, dec2, pmr2, pmd2, px2, rv2;
    ASSERT_EQ(eraStarpm(raH * 15.0 * kDeg, decD * kDeg, muRa * 15.0 / kRadToArcsec, muDec / kRadToArcsec, 1.0 / pc,
                        rv, 2451545.0, 0.0, 2451545.0 + years * 365.25, 0.0, &ra2, &dec2, &pmr2, &pmd2, &px2, &rv2),
              0);
    Coord2D got = AdjustForSpaceMotion(raH, decD, pc, rv, muRa, muDec, years);
    EXPECT_NEAR(got.first * 15.0 * 3600.0 * std::cos(dec2), eraAnp(ra2) / kDeg * 3600.0 * std::cos(dec2), 0.02)
        << years;
    EXPECT_NEAR(got.second * 3600.0, dec2 / kDeg * 3600.0, 0.02) << years;
  }
  // Uniform proper motion is a straight sum: 1000 years of -0.5" and +2" a year.
  Coord2D p = AdjustForProperMotion(100.0, -16.0, -0.5, 2.0, 1000.0);
  EXPECT_NEAR(p.first, 100.0 - 500.0 / 3600.0, 1e-12);
  EXPECT_NEAR(p.second, -16.0 + 2000.0 / 3600.0, 1e-12);
}

// The ecliptic proper motion is the rate of the ecliptic place of a star moving in right ascension and
// declination: checked by central differences of ERFA's rotation about the equinox direction.
TEST(Precession, ProperMotionToEclipticIsTheRateOfTheEclipticPlace) {
  const double eps = 23.4392911;
  const double stars[][4] = {{1.2, 0.4, 0.5, -1.2}, {4.0, -1.1, -0.03, 0.8}, {0.0, 0.0, 2.0, 0.0},
                             {2.9, 1.3, 0.1, 0.1}};
  for (const auto& s : stars) {
    auto ecliptic = [&](double years, double& lon, double& lat) {
      double v[3], r[3][3], w[3];
      eraS2c(s[0] + s[2] * years / kRadToArcsec, s[1] + s[3] * years / kRadToArcsec, v);
      eraIr(r);
      eraRx(eps * kDeg, r);
      eraRxp(r, v, w);
      eraC2s(w, &lon, &lat);
    };
    double l1, b1, l2, b2;
    ecliptic(-10.0, l1, b1);
    ecliptic(10.0, l2, b2);
    Coord2D mu = EquatorialProperMotionToEcliptic(s[0], s[1], s[2], s[3], eps);
    EXPECT_NEAR(mu.first, eraAnpm(l2 - l1) * kRadToArcsec / 20.0, 1e-6) << s[0];
    EXPECT_NEAR(mu.second, (b2 - b1) * kRadToArcsec / 20.0, 1e-6) << s[0];
  }
}

TEST(AstroDate, CalendarConversionsAndFractionalYear) {
  // 1582 October 15 of the Gregorian calendar is October 5 of the Julian one.
  const AstroDate reform(2299160.5, true);
  EXPECT_EQ(reform.GetDay(), 15);
  EXPECT_EQ(reform.ToJulian().GetDay(), 5);
  EXPECT_EQ(reform.ToJulian().GetMonth(), 10);
  EXPECT_EQ(reform.ToJulian().ToGregorian().GetDay(), 15);
  EXPECT_EQ(reform.ToJulian().Jd(), 2299160.5);
  // 2000 July 2, 0h: 183 days of a 366-day year have passed; 1900 (no leap year) March 1 after 59 days.
  EXPECT_NEAR(AstroDate(2451727.5, true).FractionalYear(), 2000.0 + 183.0 / 366.0, 1e-12);
  EXPECT_NEAR(AstroDate(DateToJd(1900, 3, 1.0, true), true).FractionalYear(), 1900.0 + 59.0 / 365.0, 1e-12);
  EXPECT_NEAR(AstroDate(DateToJd(1900, 3, 1.0, false), false).FractionalYear(), 1900.0 + 60.0 / 366.0, 1e-12);
  EXPECT_DOUBLE_EQ(RadiansToDegrees(3.14159265358979323846), 180.0);
  EXPECT_DOUBLE_EQ(HoursToRadians(6.0), 3.14159265358979323846 / 2.0);
}

// Julian dates the calendar cannot take give no calendar fields and no sidereal time: before this,
// a NaN or a date beyond about 8e11 days was cast to int. Everything the calendar code takes gives ERFA's
// dates (proleptic Gregorian, the years ERFA covers) both ways, and the Julian calendar's dates agree
// with the program's other calendar routine down to the end of its range.
TEST(AstroDate, DatesOutsideTheCalendarAreRefusedAndTheRestAgreeWithErfa) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double jd : {nan, inf, -inf, 1e8, -1e8, 8.0e11, 1e12, -1e12, 1e300}) {
    int y = 7, mo = 7, d = 7, h = 7, mi = 7;
    double s = 7;
    for (bool gregorian : {true, false}) {
      EXPECT_FALSE(AstroDate(jd, gregorian).Get(y, mo, d, h, mi, s)) << jd;
      EXPECT_TRUE(y == 0 && mo == 0 && d == 0 && h == 0 && mi == 0 && s == 0.0) << jd;
      const AstroDate date(jd, gregorian);
      EXPECT_EQ(date.DaysInMonth(), 0) << jd;
      EXPECT_EQ(date.DaysInYear(), 0) << jd;
      EXPECT_EQ(date.DayOfYear(), 0) << jd;
      EXPECT_EQ(date.DayOfWeek(), -1) << jd;
      EXPECT_TRUE(std::isnan(date.FractionalYear())) << jd;
    }
    EXPECT_TRUE(std::isnan(CalcMeanSiderealTime(jd))) << jd;
    EXPECT_TRUE(std::isnan(CalcApparentSiderealTime(jd))) << jd;
  }

  // ERFA from its first day (-4900 March 1, JD -68569.5) to the end of the range, by whole days and
  // at a quarter past.
  int compared = 0;
  for (double jd = -68569.5; jd < 1e8; jd += (jd < 2.5e6 ? 1.0 : 9973.0)) {
    for (double t : {jd, jd + 0.25}) {
      int iy, im, id;
      double fd;
      ASSERT_EQ(eraJd2cal(t, 0.0, &iy, &im, &id, &fd), 0);
      int y, mo, d, h, mi;
      double s;
      ASSERT_TRUE(AstroDate(t, true).Get(y, mo, d, h, mi, s));
      ASSERT_TRUE(y == iy && mo == im && d == id && h == (t == jd ? 0 : 6) && mi == 0)
          << std::fixed << t << ": " << y << "-" << mo << "-" << d << " " << h << ":" << mi << ", ERFA " << iy
          << "-" << im << "-" << id;
      ASSERT_EQ(DateToJd(y, mo, d + (h + mi / 60.0) / 24.0, true), t) << std::fixed << t;
      // ERFA's way back starts at -4799.
      double djm0, djm;
      if (y >= -4799) {
        ASSERT_EQ(eraCal2jd(y, mo, d, &djm0, &djm), 0);
        ASSERT_EQ(DateToJd(y, mo, d, true), djm0 + djm) << std::fixed << t;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 5000000);

  // The Julian calendar before the reform against the calendar of the date texts (historical years
  // there, astronomical here: the year 0 is -1), to the far end of both.
  for (double jd : {-99999999.5, -12345678.25, -1402.5, -1401.5, -0.5, 0.0, 1721057.5, 1721423.5, 2299159.5}) {
    int y, mo, d, h, mi;
    double s;
    ASSERT_TRUE(AstroDate(jd, false).Get(y, mo, d, h, mi, s)) << jd;
    const DateTimeFields f = JdToDateTimeFields(jd);
    EXPECT_TRUE((y <= 0 ? y - 1 : y) == f.year && mo == f.month && d == f.day && h == f.hour)
        << std::fixed << jd << ": " << y << "-" << mo << "-" << d << " " << h << ", dates " << f.year << "-"
        << f.month << "-" << f.day << " " << f.hour;
    EXPECT_EQ(DateToJd(y, mo, d + h / 24.0, false), jd) << std::fixed << jd;
  }
}
