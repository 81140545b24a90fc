// Julian dates against ERFA (an independent implementation of the calendar), zones, and the date texts.
#include <gtest/gtest.h>

#include <erfa.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "TestUtcClock.h"

namespace {

struct Instant {
  int year, month, day, hour, minute, second, millisecond;
};

// ERFA's Julian date of a proleptic Gregorian calendar instant, as two parts to keep its precision.
void ErfaJd(const Instant& t, double& jd1, double& jd2) {
  double djm0 = 0, djm = 0, frac = 0;
  ASSERT_EQ(eraCal2jd(t.year, t.month, t.day, &djm0, &djm), 0);
  ASSERT_EQ(eraTf2d('+', t.hour, t.minute, t.second + t.millisecond / 1000.0, &frac), 0);
  jd1 = djm0 + djm;
  jd2 = frac;
}

// Installs date settings for one test and restores the defaults after it.
class ScopedSettings : public CoreSettingsProvider {
 public:
  ScopedSettings(int layout, double zone) : layout_(layout), zone_(zone) { SetCoreSettingsProvider(this); }
  ~ScopedSettings() override { SetCoreSettingsProvider(nullptr); }
  double TimezoneHours() const override { return zone_; }
  int DateFormat() const override { return layout_; }

 private:
  int layout_;
  double zone_;
};

const Instant kInstants[] = {
    {1900, 1, 1, 0, 0, 0, 0},        {1900, 2, 28, 23, 59, 59, 999},  // 1900 is not a leap year
    {1900, 3, 1, 0, 0, 0, 0},        {1950, 6, 15, 6, 30, 15, 250},   {1969, 12, 31, 23, 59, 59, 999},
    {1970, 1, 1, 0, 0, 0, 1},        {1999, 12, 31, 23, 59, 59, 999}, {2000, 1, 1, 12, 0, 0, 0},
    {2000, 2, 29, 12, 0, 0, 0},      {2000, 3, 1, 0, 0, 0, 0},        {2023, 12, 31, 23, 59, 59, 999},
    {2024, 2, 29, 8, 9, 10, 999},    {2024, 3, 7, 8, 9, 10, 0},       {2038, 1, 19, 3, 14, 7, 500},
    {2099, 12, 31, 12, 0, 0, 1},     {2100, 2, 28, 23, 0, 0, 0},      {2100, 3, 1, 0, 0, 0, 0},
    {2100, 12, 31, 23, 59, 59, 999},
};

TEST(JulianDateTest, CalendarToJdAgreesWithErfaToAMillisecond) {
  for (const Instant& t : kInstants) {
    double jd1 = 0, jd2 = 0;
    ErfaJd(t, jd1, jd2);
    double ours = CalendarToJd(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    EXPECT_NEAR(((ours - jd1) - jd2) * 86400.0, 0.0, 1e-3)
        << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second;
  }
  EXPECT_EQ(CalendarToJd(2000, 1, 1, 12, 0, 0, 0), 2451545.0);
  // The last day of the Julian calendar.
  EXPECT_EQ(CalendarToJd(1582, 10, 4, 0, 0, 0, 0), 2299159.5);
  EXPECT_EQ(CalendarToJd(1582, 10, 15, 0, 0, 0, 0), 2299160.5);
}

TEST(JulianDateTest, JdToCalendarGivesBackEveryInstant) {
  for (const Instant& t : kInstants) {
    double jd = CalendarToJd(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    DateTimeFields f = JdToDateTimeFields(jd);
    EXPECT_EQ(f.year, t.year);
    EXPECT_EQ(f.month, t.month);
    EXPECT_EQ(f.day, t.day);
    EXPECT_EQ(f.hour, t.hour);
    EXPECT_EQ(f.minute, t.minute);
    EXPECT_EQ(f.second, t.second);
    EXPECT_EQ(f.millisecond, t.millisecond) << t.year << "-" << t.month << "-" << t.day;
    EXPECT_EQ(DateTimeFieldsToJd(f), jd);
  }
}

// Any instant from 1900 to 2100, rounded to the millisecond: the fields must be ERFA's, including the
// carry into the next day, month and year when the rounding reaches midnight.
TEST(JulianDateTest, JdToCalendarMatchesErfaAcrossTwoCenturies) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> day(2415020.5, 2488069.5);
  std::uniform_real_distribution<double> nearMidnight(-0.9e-3, 0.9e-3);
  int compared = 0;
  for (int i = 0; i < 40000; ++i) {
    double jd = day(rng);
    // Every fourth sample lies within a millisecond of midnight.
    if (i % 4 == 0) jd = std::floor(jd) + 0.5 + nearMidnight(rng) / 86400.0;
    double ms = (jd + 0.5) * 86400000.0;
    // Skip the few samples that a double cannot place clearly on one side of a half millisecond.
    if (std::fabs(ms - std::floor(ms) - 0.5) < 0.001) continue;
    int iy, im, id, hmsf[4];
    ASSERT_EQ(eraD2dtf("TT", 3, jd, 0.0, &iy, &im, &id, hmsf), 0);
    int y, mo, d, h, mi, s, msec;
    JdToCalendar(jd, y, mo, d, h, mi, s, msec);
    ASSERT_TRUE(y == iy && mo == im && d == id && h == hmsf[0] && mi == hmsf[1] && s == hmsf[2] &&
                msec == hmsf[3])
        << std::fixed << "jd " << jd << ": " << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s
        << "." << msec << " but ERFA " << iy << "-" << im << "-" << id << " " << hmsf[0] << ":" << hmsf[1] << ":"
        << hmsf[2] << "." << hmsf[3];
    ++compared;
  }
  EXPECT_GT(compared, 39000);
}

TEST(JulianDateTest, MillisecondRounding) {
  const double base = CalendarToJd(2024, 3, 7, 8, 9, 11, 0);
  struct Case {
    double offsetMs;
    Instant want;
  };
  const Case cases[] = {
      {-0.4, {2024, 3, 7, 8, 9, 11, 0}},
      {-0.6, {2024, 3, 7, 8, 9, 10, 999}},
      {+0.4, {2024, 3, 7, 8, 9, 11, 0}},
  };
  for (const Case& c : cases) {
    DateTimeFields f = JdToDateTimeFields(base + c.offsetMs / 86400000.0);
    EXPECT_EQ(f.second, c.want.second) << c.offsetMs;
    EXPECT_EQ(f.millisecond, c.want.millisecond) << c.offsetMs;
  }
  // The carry reaches the minute ...
  DateTimeFields m = JdToDateTimeFields(CalendarToJd(2024, 3, 7, 8, 10, 0, 0) - 0.4 / 86400000.0);
  EXPECT_EQ(m.minute, 10);
  EXPECT_EQ(m.second, 0);
  EXPECT_EQ(m.millisecond, 0);
  // ... and the date: never "24:00:00" on the old day.
  DateTimeFields y = JdToDateTimeFields(CalendarToJd(2024, 1, 1, 0, 0, 0, 0) - 0.3 / 86400000.0);
  EXPECT_EQ(y.year, 2024);
  EXPECT_EQ(y.month, 1);
  EXPECT_EQ(y.day, 1);
  EXPECT_EQ(y.hour, 0);
  ScopedSettings settings(1, 0.0);
  EXPECT_EQ(FormatLocalDateTimeMs(CalendarToJd(2024, 1, 1, 0, 0, 0, 0) - 0.3 / 86400000.0),
            "01.01.2024 00:00:00.000");
}

TEST(JulianDateTest, CalendarSwitchAndDatesBeforeTheEra) {
  DateTimeFields g = JdToDateTimeFields(2299160.5);
  EXPECT_EQ(g.year, 1582);
  EXPECT_EQ(g.month, 10);
  EXPECT_EQ(g.day, 15);
  EXPECT_EQ(g.hour, 0);
  DateTimeFields j = JdToDateTimeFields(2299159.5);
  EXPECT_EQ(j.year, 1582);
  EXPECT_EQ(j.month, 10);
  EXPECT_EQ(j.day, 4);
  // Negative years are historical (-1 is the year before 1) both ways.
  for (int year : {-500, -1, 1}) {
    DateTimeFields f = JdToDateTimeFields(CalendarToJd(year, 3, 1, 6, 0, 0, 0));
    EXPECT_EQ(f.year, year);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.hour, 6);
  }
  // Out-of-range fields are converted arithmetically.
  DateTimeFields over = JdToDateTimeFields(CalendarToJd(2023, 1, 32, 0, 0, 0, 0));
  EXPECT_EQ(over.month, 2);
  EXPECT_EQ(over.day, 1);
}

// The whole range IsValidJd accepts, in particular before -4716 March 1 (JD -1401.5), where the
// calendar's intermediate sums turn negative. The dates were counted in four-year cycles of the Julian
// calendar from JD 0 (-4713 January 1, noon; historical years).
TEST(JulianDateTest, DatesBeforeTheJulianPeriodConvertBothWays) {
  ScopedSettings settings(3, 0.0);
  struct Case {
    double jd;
    Instant want;
    const char* text;
  };
  const Case cases[] = {
      {-1402.5, {-4717, 2, 29, 0, 0, 0, 0}, "-4717.02.29 00:00:00"},
      {-1401.5, {-4717, 3, 1, 0, 0, 0, 0}, "-4717.03.01 00:00:00"},
      {-1034.5, {-4716, 3, 3, 0, 0, 0, 0}, "-4716.03.03 00:00:00"},
      {-0.5, {-4713, 1, 1, 0, 0, 0, 0}, "-4713.01.01 00:00:00"},
      {-100000.0, {-4987, 3, 20, 12, 0, 0, 0}, "-4987.03.20 12:00:00"},
      {-99999999.25, {-278499, 12, 4, 6, 0, 0, 0}, "-278499.12.04 06:00:00"},
      {1721423.5, {1, 1, 1, 0, 0, 0, 0}, "0001.01.01 00:00:00"},
  };
  for (const Case& c : cases) {
    DateTimeFields f = JdToDateTimeFields(c.jd);
    const Instant got{f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond};
    EXPECT_TRUE(got.year == c.want.year && got.month == c.want.month && got.day == c.want.day &&
                got.hour == c.want.hour && got.minute == c.want.minute && got.second == c.want.second)
        << c.jd << ": " << got.year << "-" << got.month << "-" << got.day << " " << got.hour;
    EXPECT_EQ(CalendarToJd(c.want.year, c.want.month, c.want.day, c.want.hour, 0, 0, 0), c.jd) << c.jd;
    EXPECT_EQ(FormatDateTime(c.jd, 0.0, false), c.text) << c.jd;
  }

  // Every day of a stretch at each end of the range and across the year -4800 follows the day before
  // (the next day of the month, or the first of the next month or year) and comes back to its JD.
  for (double start : {-99999990.5, -33500.5, -3000.5, 1720000.5, 2299100.5, 99990000.5}) {
    DateTimeFields prev = JdToDateTimeFields(start);
    for (int i = 1; i <= 3000; ++i) {
      const double jd = start + i;
      DateTimeFields f = JdToDateTimeFields(jd);
      const bool nextDay = f.year == prev.year && f.month == prev.month && f.day == prev.day + 1;
      const bool nextMonth = f.year == prev.year && f.month == prev.month + 1 && f.day == 1 && prev.day >= 28;
      const int nextYear = prev.year == -1 ? 1 : prev.year + 1;
      const bool newYear = f.year == nextYear && f.month == 1 && f.day == 1 && prev.month == 12 && prev.day == 31;
      // The calendar reform drops ten days.
      const bool reform = jd == 2299160.5 && f.day == 15 && prev.day == 4;
      ASSERT_TRUE(nextDay || nextMonth || newYear || reform)
          << std::fixed << jd << ": " << f.year << "-" << f.month << "-" << f.day << " after " << prev.year << "-"
          << prev.month << "-" << prev.day;
      ASSERT_EQ(DateTimeFieldsToJd(f), jd);
      prev = f;
    }
  }

  // Gregorian dates far beyond the centuries of the other tests against ERFA.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> later(2299160.5, 9.9e7);
  for (int i = 0; i < 5000; ++i) {
    const double jd = std::floor(later(rng)) + 0.5;
    int iy, im, id;
    double fd;
    ASSERT_EQ(eraJd2cal(jd, 0.0, &iy, &im, &id, &fd), 0);
    DateTimeFields f = JdToDateTimeFields(jd);
    ASSERT_TRUE(f.year == iy && f.month == im && f.day == id) << std::fixed << jd;
    double djm0, djm;
    ASSERT_EQ(eraCal2jd(f.year, f.month, f.day, &djm0, &djm), 0);
    ASSERT_EQ(DateTimeFieldsToJd(f), djm0 + djm);
  }
}

TEST(JulianDateTest, NonFiniteAndAbsurdDatesGiveTheEmptyText) {
  ScopedSettings settings(1, 2.0);
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300, -1e300, 0.0};
  for (double jd : bad) {
    EXPECT_EQ(FormatDateTime(jd, 0.0, false), "-------------------") << jd;
    EXPECT_EQ(FormatLocalDateTimeMs(jd), "-------------------") << jd;
    EXPECT_EQ(FormatLocalTime(jd), "-----") << jd;
    EXPECT_EQ(FormatLocalTimeMs(jd), "-----") << jd;
    DateTimeFields f = JdToDateTimeFields(jd);
    (void)f;  // must not trap; 0.0 is a real (ancient) date, the others give zeros
  }
  EXPECT_EQ(FormatDateTime(2451545.0, std::numeric_limits<double>::quiet_NaN(), false), "-------------------");
}

TEST(JulianDateTest, ZonesShiftAndRenormalise) {
  // 02:00 at +3 hours is 23:00 UT the day before.
  double jd = CalendarToJdZone(2024, 1, 1, 2, 0, 0, 0, 3.0);
  EXPECT_NEAR((jd - CalendarToJd(2023, 12, 31, 23, 0, 0, 0)) * 86400.0, 0.0, 1e-4);
  int y, mo, d, h, mi, s, ms;
  JdToCalendarZone(jd, 3.0, y, mo, d, h, mi, s, ms);
  EXPECT_EQ(y, 2024);
  EXPECT_EQ(mo, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(mi, 0);
  // A fractional zone (India) across the end of February in a leap year.
  DateTimeFields f = JdToDateTimeFieldsZone(CalendarToJd(2024, 2, 28, 20, 0, 0, 0), 5.5);
  EXPECT_EQ(f.month, 2);
  EXPECT_EQ(f.day, 29);
  EXPECT_EQ(f.hour, 1);
  EXPECT_EQ(f.minute, 30);
  // The program's zone comes from the settings at the time of the call.
  ScopedSettings settings(1, -5.0);
  DateTimeFields local = JdToLocalDateTimeFields(CalendarToJd(2024, 3, 1, 3, 0, 0, 0));
  EXPECT_EQ(local.month, 2);
  EXPECT_EQ(local.day, 29);
  EXPECT_EQ(local.hour, 22);
  EXPECT_NEAR((LocalDateTimeFieldsToJd(local) - CalendarToJd(2024, 3, 1, 3, 0, 0, 0)) * 86400.0, 0.0, 1e-4);
  EXPECT_NEAR((LocalCalendarToJd(2024, 2, 29, 22, 0, 0, 0) - CalendarToJd(2024, 3, 1, 3, 0, 0, 0)) * 86400.0, 0.0,
              1e-4);
}

TEST(JulianDateTest, Durations) {
  double jd = 0.0;
  AddSecondsToJd(jd, 1.0009);
  EXPECT_EQ(jd, 1.0 / 86400.0);
  jd = 0.0;
  AddSecondsToJd(jd, -2.5007);
  EXPECT_EQ(jd, -2.5 / 86400.0);
  EXPECT_EQ(JdPlusSeconds(0.0, 1.0009), 1.0009 / 86400.0);
  EXPECT_DOUBLE_EQ(JdDiffSeconds(2451545.0, 2451544.5), 43200.0);
  EXPECT_DOUBLE_EQ(JdDiffSeconds(2451544.5, 2451545.0), 43200.0);
}

// The current instant is Universal Time whatever the computer's zone and the program's; the program's
// zone only decides how it reads, the computer's how the computer's own dates read.
TEST(JulianDateTest, TheCurrentInstantIsUniversalTimeWhateverTheZones) {
  kvtest::TestUtcClock clock(2026, 12, 13, 0, 28, 11, 250);
  struct Case {
    const char* computerZone;  // TZ text: the offset west of Greenwich
    double programZone;        // hours east
    Instant programReads;
    Instant computerReads;
  } cases[] = {
      {"UTC0", 1.0, {2026, 12, 13, 1, 28, 11, 250}, {2026, 12, 13, 0, 28, 11, 250}},
      {"UTC0", -8.0, {2026, 12, 12, 16, 28, 11, 250}, {2026, 12, 13, 0, 28, 11, 250}},
      {"IST-5:30", 0.0, {2026, 12, 13, 0, 28, 11, 250}, {2026, 12, 13, 5, 58, 11, 250}},
      {"IST-5:30", 5.5, {2026, 12, 13, 5, 58, 11, 250}, {2026, 12, 13, 5, 58, 11, 250}},
      {"PST8", 1.0, {2026, 12, 13, 1, 28, 11, 250}, {2026, 12, 12, 16, 28, 11, 250}},
  };
  const double ut = clock.Jd();
  auto same = [](const DateTimeFields& f, const Instant& t) {
    return f.year == t.year && f.month == t.month && f.day == t.day && f.hour == t.hour && f.minute == t.minute &&
           f.second == t.second && f.millisecond == t.millisecond;
  };
  for (const Case& c : cases) {
    kvtest::ScopedComputerZone computer(c.computerZone);
    ScopedSettings settings(1, c.programZone);
    const std::string where = std::string(c.computerZone) + ", program zone " + std::to_string(c.programZone);
    EXPECT_NEAR((GetCurrentJd() - ut) * 86400.0, 0.0, 1e-4) << where;
    EXPECT_TRUE(same(GetNowInProgramZone(), c.programReads)) << where;
    EXPECT_TRUE(same(GetLocalNow(), c.computerReads)) << where;
    // A typed local time read in the program's zone gives the current instant back.
    EXPECT_NEAR((LocalDateTimeFieldsToJd(GetNowInProgramZone()) - ut) * 86400.0, 0.0, 1e-4) << where;
  }
}

TEST(JulianDateTest, TheComputersClockIsReadInUniversalTime) {
  // A zone far from any the machine may run in, for the program and for the computer: the reading
  // still falls between two reads of the system's UTC clock, however long it takes. The bounds are
  // read from the clock the program reads, to the millisecond it keeps.
  kvtest::ScopedComputerZone computer("XYZ-9:45");
  ScopedSettings settings(1, -11.0);
  auto systemJd = [] {
    using namespace std::chrono;
    const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return 2440587.5 + static_cast<double>(ms) / 86400000.0;
  };
  const double before = systemJd();
  const double current = GetCurrentJd();
  const double after = systemJd();
  EXPECT_GE(current, before - 0.001 / 86400.0);
  EXPECT_LE(current, after + 0.001 / 86400.0);
  EXPECT_DOUBLE_EQ(GetLocalTimeZoneHours(), 9.75);
}

TEST(JulianDateTest, EveryLayoutWithAndWithoutMilliseconds) {
  const double jd = CalendarToJd(2024, 3, 7, 8, 9, 10, 45);
  struct Case {
    int layout;
    const char* plain;
    const char* withMs;
  };
  const Case cases[] = {
      {1, "07.03.2024 08:09:10", "07.03.2024 08:09:10.045"},
      {2, "03.07.2024 08:09:10", "03.07.2024 08:09:10.045"},
      {3, "2024.03.07 08:09:10", "2024.03.07 08:09:10.045"},
      {4, "08:09:10 07.03.2024", "08:09:10.045 07.03.2024"},
      {5, "08:09:10 03.07.2024", "08:09:10.045 03.07.2024"},
      {6, "08:09:10 2024.03.07", "08:09:10.045 2024.03.07"},
      {0, "-------------------", "-------------------"},
      {7, "-------------------", "-------------------"},
  };
  for (const Case& c : cases) {
    ScopedSettings settings(c.layout, 0.0);
    EXPECT_EQ(FormatDateTime(jd, 0.0, false), c.plain) << "layout " << c.layout;
    EXPECT_EQ(FormatDateTime(jd, 0.0, true), c.withMs) << "layout " << c.layout;
  }
  ScopedSettings settings(1, 1.0);
  EXPECT_EQ(FormatLocalDateTime(jd), "07.03.2024 09:09:10");
  EXPECT_EQ(FormatLocalDateTimeMs(jd), "07.03.2024 09:09:10.045");
  EXPECT_EQ(FormatLocalTime(jd), "09:09:10");
  EXPECT_EQ(FormatLocalTimeOfDay(jd), "09:09:10");
  EXPECT_EQ(FormatLocalTimeMs(jd), "09:09:10.045");
  EXPECT_EQ(FormatDateTime(0.0, 0.0, true), "-------------------");
}

TEST(JulianDateTest, StoredTextCarriesOverflowingFields) {
  DateTimeFields f;
  f.year = 2024;
  f.month = 3;
  f.day = 7;
  f.hour = 8;
  f.minute = 59;
  f.second = 59;
  f.millisecond = 1000;
  EXPECT_EQ(FormatDateTimeFieldsText(f), "07/03/2024 09:00:00.000");
  f.minute = 9;
  f.second = 10;
  f.millisecond = 5;
  EXPECT_EQ(FormatDateTimeFieldsText(f), "07/03/2024 08:09:10.005");
}

TEST(JulianDateTest, ParseDateTimeTextReadsGoodTextsAndRejectsBrokenOnes) {
  struct Case {
    const char* text;
    bool ok;
    Instant want;  // checked when ok; fields the text does not hold keep the starting 1..7 values
  };
  const Case cases[] = {
      {"07.03.2024", true, {2024, 3, 7, 4, 5, 6, 7}},
      {"07/03/2024 08:09:10", true, {2024, 3, 7, 8, 9, 10, 7}},
      {"07.03.2024 08:09:10.25", true, {2024, 3, 7, 8, 9, 10, 250}},
      {"07/03/2024 08:09:10.999", true, {2024, 3, 7, 8, 9, 10, 999}},
      {"07/03/2024 08:09:10.0005", true, {2024, 3, 7, 8, 9, 10, 1}},
      {"29/02/2024 23:59:59.000", true, {2024, 2, 29, 23, 59, 59, 0}},
      {"07/03/2024 08:09:10\r", true, {2024, 3, 7, 8, 9, 10, 7}},
      {" 7/ 3/2024  8: 9:10.000", true, {2024, 3, 7, 8, 9, 10, 0}},
      {"", false, {}},
      {"07.03.24", false, {}},
      {"07.03.2024 08:09", false, {}},        // 16 characters
      {"07.03.2024 08:09:1", false, {}},      // 18 characters
      {"ab.03.2024", false, {}},
      {"1a.03.2024", false, {}},
      {"07.03.20x4", false, {}},
      {"-1.03.2024", false, {}},
      {"07.13.2024", false, {}},
      {"00.03.2024", false, {}},
      {"29.02.2023", false, {}},              // not a leap year
      {"31.04.2024", false, {}},
      {"07.03.0000", false, {}},
      {"07.03.2024 24:00:00", false, {}},
      {"07.03.2024 08:60:00", false, {}},
      {"07.03.2024 08:09:60", false, {}},
      {"07.03.2024 08:09:xx", false, {}},
      {"07.03.2024 08:09:10 garbage", false, {}},
      {"07.03.2024 08:09:10.", false, {}},
      {"07.03.2024 08:09:10.2x", false, {}},
      {"07.03.2024 08:09:10.9996", false, {}},  // would round to a 1000th millisecond
  };
  for (const Case& c : cases) {
    DateTimeFields f;
    f.year = 1;
    f.month = 2;
    f.day = 3;
    f.hour = 4;
    f.minute = 5;
    f.second = 6;
    f.millisecond = 7;
    const DateTimeFields before = f;
    bool ok = ParseDateTimeText(wxString::FromUTF8(c.text), f);
    EXPECT_EQ(ok, c.ok) << "\"" << c.text << "\"";
    if (ok && c.ok) {
      EXPECT_EQ(f.year, c.want.year) << c.text;
      EXPECT_EQ(f.month, c.want.month) << c.text;
      EXPECT_EQ(f.day, c.want.day) << c.text;
      EXPECT_EQ(f.hour, c.want.hour) << c.text;
      EXPECT_EQ(f.minute, c.want.minute) << c.text;
      EXPECT_EQ(f.second, c.want.second) << c.text;
      EXPECT_EQ(f.millisecond, c.want.millisecond) << c.text;
    } else if (!ok) {
      // A failure changes nothing: never half a date.
      EXPECT_EQ(f.year, before.year) << c.text;
      EXPECT_EQ(f.day, before.day) << c.text;
      EXPECT_EQ(f.hour, before.hour) << c.text;
      EXPECT_EQ(f.millisecond, before.millisecond) << c.text;
    }
  }
}

TEST(JulianDateTest, StoredTextRoundTrips) {
  for (const Instant& t : kInstants) {
    DateTimeFields f = JdToDateTimeFields(CalendarToJd(t.year, t.month, t.day, t.hour, t.minute, t.second,
                                                       t.millisecond));
    DateTimeFields back;
    ASSERT_TRUE(ParseDateTimeText(FormatDateTimeFieldsText(f), back)) << FormatDateTimeFieldsText(f);
    EXPECT_EQ(DateTimeFieldsToJd(back), DateTimeFieldsToJd(f));
  }
}

}  // namespace
