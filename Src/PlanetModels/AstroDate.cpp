#include "PlanetModels/AstroDate.h"

#include <cmath>

#include "core/JulianDate.h"

// The integer part of the calendar formulas is the largest whole number not above x. IntPart, which
// takes one off every negative number, whole ones included, would put every proleptic Gregorian date
// before the year 300 and every Julian date of a negative JD a day out, or at 24h of the day before.
namespace {
double Int(double x) { return std::floor(x); }
}  // namespace

double DateToJd(int year, int month, double day, bool gregorian) {
  double y = year, m = month;
  if (month <= 2) {
    y -= 1.0;
    m += 12.0;
  }
  double b = 0.0;
  if (gregorian) {
    double a = Int(y / 100.0);
    b = 2.0 - a + Int(a / 4.0);
  }
  return Int(365.25 * (y + 4716.0)) + Int(30.6001 * (m + 1.0)) + day + b - 1524.5;
}

bool AstroDate::Get(int& year, int& month, int& day, int& hour, int& minute, double& second) const {
  // The fields are ints: a date that is not a number, or so far away that its year has no int, has
  // no calendar fields. The calendar code's own bound keeps well inside that.
  if (!IsValidJd(jd_)) {
    year = month = day = hour = minute = 0;
    second = 0.0;
    return false;
  }
  const double j = jd_ + 0.5;
  const double z = Int(j);
  const double f = j - z;
  double a = z;
  if (gregorian_) {
    double alpha = Int((z - 1867216.25) / 36524.25);
    a = z + 1.0 + alpha - Int(alpha / 4.0);
  }
  const double b = a + 1524.0;
  const double c = Int((b - 122.1) / 365.25);
  const double d = Int(365.25 * c);
  const double e = Int((b - d) / 30.6001);
  day = static_cast<int>(b - d - Int(30.6001 * e));
  month = static_cast<int>(e < 14.0 ? e - 1.0 : e - 13.0);
  year = static_cast<int>(month > 2 ? c - 4716.0 : c - 4715.0);
  // Real division throughout: an integer hour/24 would drop the hours from the minutes.
  const double h = Int(24.0 * f);
  const double mi = Int(1440.0 * (f - h / 24.0));
  hour = static_cast<int>(h);
  minute = static_cast<int>(mi);
  second = 86400.0 * (f - h / 24.0 - mi / 1440.0);
  return true;
}

int AstroDate::GetYear() const {
  int y, mo, d, h, mi;
  double s;
  Get(y, mo, d, h, mi, s);
  return y;
}
int AstroDate::GetMonth() const {
  int y, mo, d, h, mi;
  double s;
  Get(y, mo, d, h, mi, s);
  return mo;
}
int AstroDate::GetDay() const {
  int y, mo, d, h, mi;
  double s;
  Get(y, mo, d, h, mi, s);
  return d;
}
int AstroDate::GetHour() const {
  int y, mo, d, h, mi;
  double s;
  Get(y, mo, d, h, mi, s);
  return h;
}
int AstroDate::GetMinute() const {
  int y, mo, d, h, mi;
  double s;
  Get(y, mo, d, h, mi, s);
  return mi;
}
double AstroDate::GetSecond() const {
  int y, mo, d, h, mi;
  double s;
  Get(y, mo, d, h, mi, s);
  return s;
}

bool IsLeapYear(int year, bool gregorian) {
  if (year % 4 != 0) return false;
  if (!gregorian) return true;
  return year % 100 != 0 || year % 400 == 0;
}

bool AstroDate::IsLeapYear() const { return ::IsLeapYear(GetYear(), gregorian_); }

int AstroDate::DayOfWeek() const {
  if (!IsValidJd(jd_)) return -1;
  double w = std::fmod(Int(jd_ + 1.5), 7.0);
  if (w < 0.0) w += 7.0;
  return static_cast<int>(w);
}

int AstroDate::DaysInMonth() const {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = GetMonth();
  if (m < 1 || m > 12) return 0;
  if (m == 2 && IsLeapYear()) return 29;
  return kDays[m - 1];
}

int AstroDate::DaysInYear() const {
  if (!IsValidJd(jd_)) return 0;
  return IsLeapYear() ? 366 : 365;
}

int AstroDate::DayOfYear() const {
  int y, m, d, h, mi;
  double s;
  if (!Get(y, m, d, h, mi, s)) return 0;
  int k = ::IsLeapYear(y, gregorian_) ? 1 : 2;
  return static_cast<int>(Int(275.0 * m / 9.0) - k * Int((m + 9.0) / 12.0)) + d - 30;
}

double AstroDate::FractionalYear() const {
  if (!IsValidJd(jd_)) return std::nan("");
  int y = GetYear();
  double start = DateToJd(y, 1, 1.0, gregorian_);
  return y + (jd_ - start) / DaysInYear();
}

void AstroDate::MonthDayFromDayOfYear(int dayOfYear, int& month, int& day) const {
  int k = IsLeapYear() ? 1 : 2;
  month = dayOfYear < 32 ? 1 : static_cast<int>(Int(9.0 * (k + dayOfYear) / 275.0 + 0.98));
  day = dayOfYear - static_cast<int>(Int(275.0 * month / 9.0)) + k * static_cast<int>(Int((month + 9.0) / 12.0)) + 30;
}
