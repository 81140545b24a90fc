#pragma once
// Calendar dates of the astronomical algorithms: a Julian date with a calendar flag (true for the
// Gregorian calendar, false for the Julian one).

// Julian date of a calendar date; day may carry the fraction of the day.
double DateToJd(int year, int month, double day, bool gregorian);

class AstroDate {
 public:
  AstroDate() = default;
  AstroDate(double jd, bool gregorian) { Set(jd, gregorian); }

  void Set(double jd, bool gregorian) {
    jd_ = jd;
    gregorian_ = gregorian;
  }
  double Jd() const { return jd_; }
  bool IsGregorian() const { return gregorian_; }

  // The calendar fields of the date. False, with every field 0, for a Julian date the calendar code
  // does not take (IsValidJd: not a number, or 1e8 days or more from JD 0).
  bool Get(int& year, int& month, int& day, int& hour, int& minute, double& second) const;
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  double GetSecond() const;

  // Leap year by the Julian rule, with the century rule only under the Gregorian flag.
  bool IsLeapYear() const;
  // 0 Sunday .. 6 Saturday. The services below answer -1, 0 or NaN for a date Get refuses.
  int DayOfWeek() const;
  int DaysInMonth() const;
  int DaysInYear() const;
  // 1 for January 1.
  int DayOfYear() const;
  // The year with the elapsed part of it: 2000.5 in the middle of 2000.
  double FractionalYear() const;
  // Month and day of a day of the year in this date's year.
  void MonthDayFromDayOfYear(int dayOfYear, int& month, int& day) const;
  // The same instant with the other calendar's flag; the Julian date does not change, the calendar
  // fields do.
  AstroDate ToGregorian() const { return AstroDate(jd_, true); }
  AstroDate ToJulian() const { return AstroDate(jd_, false); }

 private:
  double jd_ = 0.0;
  bool gregorian_ = true;
};

bool IsLeapYear(int year, bool gregorian);
