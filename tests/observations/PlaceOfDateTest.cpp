// The instant and the place of date of a measurement against ERFA, the standards library: the
// calendar to Julian date and the IAU 1976 precession from each epoch a measurement can name.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/JulianDate.h"
#include "observations/Measurement.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// One milliarcsecond, in radians.
constexpr double kMas = kPi / 180 / 3600 / 1000;

double ErfaJd(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  double base = 0, mjd = 0;
  EXPECT_EQ(eraCal2jd(year, month, day, &base, &mjd), 0);
  return base + mjd + (hour * 3600 + minute * 60 + second + millisecond / 1000.0) / 86400;
}

TEST(PlaceOfDate, JulianDatesOfMeasurementInstants) {
  const int instants[][7] = {{1957, 10, 4, 19, 28, 34, 0},  {2000, 1, 1, 12, 0, 0, 0},   {2004, 5, 6, 1, 26, 14, 270},
                             {2024, 2, 29, 23, 59, 59, 999}, {2099, 12, 31, 0, 0, 0, 1}, {2024, 5, 30, 17, 29, 39, 920}};
  for (const auto& t : instants) {
    SCOPED_TRACE(testing::Message() << t[0] << "-" << t[1] << "-" << t[2]);
    const MeasRecord r(1, "", 1, MeasDate(t[0], t[1], t[2]), MeasTime(t[3], t[4], t[5], t[6]), 0, 1, kEpochOfDate,
                       MeasRa(), MeasDec(), 0, 999);
    // Within a tenth of a millisecond: about what the double of a Julian date resolves.
    EXPECT_NEAR(r.jd, ErfaJd(t[0], t[1], t[2], t[3], t[4], t[5], t[6]), 1e-4 / 86400);
  }
  EXPECT_DOUBLE_EQ(CalendarToJd(2000, 1, 1, 12, 0, 0, 0), 2451545.0);
}

// Precession with ERFA from the Julian date of the epoch to the instant: the angles of IAU 1976 and
// the rotation they make.
void ErfaPrecess(double fromJd, double toJd, double ra, double dec, double& raOut, double& decOut) {
  double zeta = 0, z = 0, theta = 0;
  eraPrec76(fromJd, 0, toJd, 0, &zeta, &z, &theta);
  double r[3][3];
  eraIr(r);
  eraRz(-zeta, r);
  eraRy(theta, r);
  eraRz(-z, r);
  double p[3], q[3];
  eraS2c(ra, dec, p);
  eraRxp(r, p, q);
  eraC2s(q, &raOut, &decOut);
  raOut = eraAnp(raOut);
}

TEST(PlaceOfDate, WrittenPlacesArePrecessedFromTheirEpochToTheInstant) {
  double base = 0, offset = 0;
  struct Epoch {
    int code;
    double jd;
  } epochs[4];
  eraEpb2jd(1900, &base, &offset);
  epochs[0] = {kEpochB1900, base + offset};
  eraEpb2jd(1950, &base, &offset);
  epochs[1] = {kEpochB1950, base + offset};
  eraEpj2jd(2000, &base, &offset);
  epochs[2] = {kEpochJ2000, base + offset};
  eraEpj2jd(2050, &base, &offset);
  epochs[3] = {kEpochJ2050, base + offset};

  const double places[][2] = {{0.05, 0.0}, {0.3, 0.2}, {0.62, -0.18}, {0.9999, 0.249}, {0.5, -0.2499}};  // turns
  const MeasDate dates[] = {MeasDate(1965, 3, 1), MeasDate(2004, 5, 6), MeasDate(2031, 12, 24)};
  for (const Epoch& e : epochs) {
    for (const auto& p : places) {
      for (const MeasDate& d : dates) {
        SCOPED_TRACE(testing::Message() << "epoch " << e.code << " place " << p[0] << " " << p[1] << " year " << d.year);
        const MeasRecord r(1, "", 1, d, MeasTime(3, 4, 5, 600), 0, 1, e.code, MeasRa(p[0]), MeasDec(p[1]), 0, 999);
        double ra = 0, dec = 0;
        ErfaPrecess(e.jd, r.jd, p[0] * 2 * kPi, p[1] * 2 * kPi, ra, dec);
        EXPECT_NEAR(r.decOfDate, dec, kMas);
        // Right ascensions compared on the sky, so that a place near the pole does not count double.
        EXPECT_NEAR(std::remainder(r.raOfDate - ra, 2 * kPi) * std::cos(dec), 0, kMas);
        EXPECT_GE(r.raOfDate, 0);
        EXPECT_LT(r.raOfDate, 2 * kPi);
      }
    }
  }
}

}  // namespace
