#include "core/JulianDate.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/CoreSettings.h"

const char* const kEmptyDateTimeText = "-------------------";

namespace {
constexpr double kMsPerDay = 86400000.0;
// About +-270,000 years around the epoch: far beyond any use, small enough for 64-bit millisecond
// arithmetic and for every integer step of the calendar algorithm.
constexpr double kMaxAbsJd = 1.0e8;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

bool IsValidJd(double jd) { return std::isfinite(jd) && std::fabs(jd) < kMaxAbsJd; }

double CalendarToJd(int year, int month, int day, double hour, int minute, int second, int millisecond) {
  // The divisions round down: g is negative before about -4800, where a division toward zero would put
  // the date a day late, and the days of the years must count the same on both sides of that year.
  int64_t g = static_cast<int64_t>(year) + (year < 0 ? 1 : 0) - (month < 3 ? 1 : 0) + 4800;
  int64_t c;
  bool gregorian = year > 1582 || (year == 1582 && month > 10) || (year == 1582 && month == 10 && day >= 15);
  if (gregorian)
    c = (g / 100) / 4 - g / 100;
  else
    c = -38;
  int64_t mm = month > 2 ? month + 1 : month + 13;
  double jd = static_cast<double>(c + FloorDiv(g * 36525, 100) + FloorDiv(mm * 306, 10) + day) - 32167.5;
  return jd + (hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0) / 86400.0;
}

void JdToCalendar(double jd, int& year, int& month, int& day, int& hour, int& minute, int& second,
                  int& millisecond) {
  if (!IsValidJd(jd)) {
    year = month = day = hour = minute = second = millisecond = 0;
    return;
  }
  // Round the instant to whole milliseconds before splitting it, so that a time a fraction of a
  // millisecond before midnight becomes 00:00:00.000 of the next day rather than 24:00 of this one.
  int64_t t = static_cast<int64_t>(std::llround((jd + 0.5) * kMsPerDay));
  int64_t Z = FloorDiv(t, static_cast<int64_t>(kMsPerDay));
  int64_t msOfDay = t - Z * static_cast<int64_t>(kMsPerDay);

  int64_t a = ((Z + 32045) * 100) / 3652425;
  int64_t B = (static_cast<double>(Z) >= 2299160.5) ? Z + 1486 + a - a / 4 : Z + 1524;
  // Rounded down, as in CalendarToJd: before -4716 March 1 (JD -1401.5) B * 100 - 12210 is negative.
  int64_t C = FloorDiv(B * 100 - 12210, 36525);
  int64_t D = FloorDiv(C * 36525, 100);
  int64_t E = ((B - D) * 100) / 3061;
  day = static_cast<int>(B - D - (E * 306) / 10);
  month = static_cast<int>(E <= 13 ? E - 1 : E - 13);
  int64_t y = C - 4715 - (month > 2 ? 1 : 0);
  // Astronomical year 0 is the historical year -1 (there is no year 0), as CalendarToJd reads it, so
  // that dates before the era survive a round trip.
  if (y <= 0) y -= 1;
  year = static_cast<int>(y);

  hour = static_cast<int>(msOfDay / 3600000);
  minute = static_cast<int>((msOfDay / 60000) % 60);
  second = static_cast<int>((msOfDay / 1000) % 60);
  millisecond = static_cast<int>(msOfDay % 1000);
}

DateTimeFields JdToDateTimeFields(double jd) {
  DateTimeFields f;
  JdToCalendar(jd, f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
  return f;
}

double DateTimeFieldsToJd(const DateTimeFields& f) {
  return CalendarToJd(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
}

double CalendarToJdZone(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        double zone) {
  return CalendarToJd(year, month, day, hour - zone, minute, second, millisecond);
}

double DateTimeFieldsToJdZone(const DateTimeFields& f, double zone) {
  return CalendarToJdZone(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, zone);
}

void JdToCalendarZone(double jd, double zone, int& year, int& month, int& day, int& hour, int& minute,
                      int& second, int& millisecond) {
  JdToCalendar(jd, year, month, day, hour, minute, second, millisecond);
  if (!IsValidJd(jd) || !std::isfinite(zone)) {
    year = month = day = hour = minute = second = millisecond = 0;
    return;
  }
  // Back through the calendar with the shifted hour, so the local time lands on a valid date.
  double shifted = CalendarToJd(year, month, day, hour + zone, minute, second, millisecond);
  JdToCalendar(shifted, year, month, day, hour, minute, second, millisecond);
}

DateTimeFields JdToDateTimeFieldsZone(double jd, double zone) {
  DateTimeFields f;
  JdToCalendarZone(jd, zone, f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
  return f;
}

double LocalCalendarToJd(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return CalendarToJdZone(year, month, day, hour, minute, second, millisecond, CoreSettings().TimezoneHours());
}

double LocalDateTimeFieldsToJd(const DateTimeFields& f) {
  return DateTimeFieldsToJdZone(f, CoreSettings().TimezoneHours());
}

void JdToLocalCalendar(double jd, int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int& millisecond) {
  JdToCalendarZone(jd, CoreSettings().TimezoneHours(), year, month, day, hour, minute, second, millisecond);
}

DateTimeFields JdToLocalDateTimeFields(double jd) {
  return JdToDateTimeFieldsZone(jd, CoreSettings().TimezoneHours());
}

void AddSecondsToJd(double& jd, double seconds) {
  jd += std::trunc(seconds * 1000.0) / 1000.0 / 86400.0;
}

double JdPlusSeconds(double jd, double seconds) { return jd + seconds / 86400.0; }

double JdDiffSeconds(double jd1, double jd2) { return std::fabs(jd2 - jd1) * 86400.0; }

double GetLocalTimeZoneHours() {
  // Standard offset without daylight saving: the local offset now, less the DST hour when in effect.
  time_t now = time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  double offset = lt.tm_gmtoff / 3600.0;
  if (lt.tm_isdst > 0) offset -= 1.0;
  return offset;
}

double GetLocalDstHours() {
  time_t now = time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  return lt.tm_isdst > 0 ? 1.0 : 0.0;
}

namespace {
// The Unix epoch, 1970-01-01 00:00 UT.
constexpr double kUnixEpochJd = 2440587.5;

std::atomic<UtcClockSource> g_utcClock{nullptr};

long long SystemUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

long long NowUtcMs() {
  UtcClockSource source = g_utcClock.load(std::memory_order_acquire);
  return source ? source() : SystemUtcMs();
}
}  // namespace

void SetUtcClockSource(UtcClockSource source) { g_utcClock.store(source, std::memory_order_release); }

void FillLocalNow(DateTimeFields& f) {
  const long long ms = NowUtcMs();
  const time_t seconds = static_cast<time_t>(FloorDiv(ms, 1000));
  struct tm lt;
  localtime_r(&seconds, &lt);
  f.year = lt.tm_year + 1900;
  f.month = lt.tm_mon + 1;
  f.day = lt.tm_mday;
  f.hour = lt.tm_hour;
  f.minute = lt.tm_min;
  f.second = lt.tm_sec;
  f.millisecond = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
}

DateTimeFields GetLocalNow() {
  DateTimeFields f;
  FillLocalNow(f);
  return f;
}

double GetCurrentJd() { return kUnixEpochJd + static_cast<double>(NowUtcMs()) / kMsPerDay; }

DateTimeFields GetNowInProgramZone() { return JdToLocalDateTimeFields(GetCurrentJd()); }

namespace {
wxString Layout(const DateTimeFields& f, int layout, bool ms) {
  switch (layout) {
    case 1:
    case 2: {
      int a = layout == 1 ? f.day : f.month;
      int b = layout == 1 ? f.month : f.day;
      return ms ? wxString::Format("%02d.%02d.%04d %02d:%02d:%02d.%03d", a, b, f.year, f.hour, f.minute,
                                   f.second, f.millisecond)
                : wxString::Format("%02d.%02d.%04d %02d:%02d:%02d", a, b, f.year, f.hour, f.minute, f.second);
    }
    case 3:
      return ms ? wxString::Format("%04d.%02d.%02d %02d:%02d:%02d.%03d", f.year, f.month, f.day, f.hour,
                                   f.minute, f.second, f.millisecond)
                : wxString::Format("%04d.%02d.%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                                   f.second);
    case 4:
    case 5: {
      int a = layout == 4 ? f.day : f.month;
      int b = layout == 4 ? f.month : f.day;
      return ms ? wxString::Format("%02d:%02d:%02d.%03d %02d.%02d.%04d", f.hour, f.minute, f.second,
                                   f.millisecond, a, b, f.year)
                : wxString::Format("%02d:%02d:%02d %02d.%02d.%04d", f.hour, f.minute, f.second, a, b, f.year);
    }
    case 6:
      return ms ? wxString::Format("%02d:%02d:%02d.%03d %04d.%02d.%02d", f.hour, f.minute, f.second,
                                   f.millisecond, f.year, f.month, f.day)
                : wxString::Format("%02d:%02d:%02d %04d.%02d.%02d", f.hour, f.minute, f.second, f.year, f.month,
                                   f.day);
    default:
      return kEmptyDateTimeText;
  }
}
}  // namespace

wxString FormatDateTime(double jd, double zone, bool withMilliseconds) {
  if (jd == 0.0 || !IsValidJd(jd) || !std::isfinite(zone)) return kEmptyDateTimeText;
  int layout = CoreSettings().DateFormat();
  if (layout < 1 || layout > 6) return kEmptyDateTimeText;
  return Layout(JdToDateTimeFieldsZone(jd, zone), layout, withMilliseconds);
}

wxString FormatLocalDateTime(double jd) { return FormatDateTime(jd, CoreSettings().TimezoneHours(), false); }

wxString FormatLocalDateTimeMs(double jd) { return FormatDateTime(jd, CoreSettings().TimezoneHours(), true); }

wxString FormatLocalTime(double jd) {
  if (jd == 0.0 || !IsValidJd(jd)) return "-----";
  DateTimeFields f = JdToLocalDateTimeFields(jd);
  return wxString::Format("%02d:%02d:%02d", f.hour, f.minute, f.second);
}

wxString FormatLocalTimeOfDay(double jd) { return FormatLocalTime(jd); }

wxString FormatLocalTimeMs(double jd) {
  if (jd == 0.0 || !IsValidJd(jd)) return "-----";
  DateTimeFields f = JdToLocalDateTimeFields(jd);
  return wxString::Format("%02d:%02d:%02d.%03d", f.hour, f.minute, f.second, f.millisecond);
}

wxString FormatDateTimeFieldsText(const DateTimeFields& in) {
  DateTimeFields f = in;
  if (f.millisecond >= 1000) {
    f.millisecond -= 1000;
    f.second += 1;
  }
  if (f.second >= 60) {
    f.second -= 60;
    f.minute += 1;
  }
  if (f.minute > 59) {
    f.minute -= 60;
    f.hour += 1;
  }
  return wxString::Format("%02d/%02d/%04d %02d:%02d:%02d.%03d", f.day, f.month, f.year, f.hour, f.minute,
                          f.second, f.millisecond);
}

namespace {
// One field of the stored text: optional leading blanks, then decimal digits to the end of the piece.
// Anything else ("1a", "-1", "  ") is not a number here.
bool ParseDigits(const std::string& piece, int& out) {
  size_t i = 0;
  while (i < piece.size() && piece[i] == ' ') ++i;
  if (i == piece.size()) return false;
  int v = 0;
  for (; i < piece.size(); ++i) {
    if (piece[i] < '0' || piece[i] > '9') return false;
    v = v * 10 + (piece[i] - '0');
  }
  out = v;
  return true;
}

bool IsLeapYear(int year) {
  if (year < 0) year += 1;  // historical -1 is the leap year 0 of the proleptic Julian calendar
  if (year > 1582) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return year % 4 == 0;
}
}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

bool ParseDateTimeText(const wxString& text, DateTimeFields& f) {
  std::string s = text.ToStdString(wxConvUTF8);
  size_t len = s.size();
  if (len != 10 && len < 19) return false;
  // Parse into a copy and commit only a complete, real date and time: a text that does not parse must
  // never become a wrong date. The separators are not examined ("07/03/2024" is as good as "07.03.2024").
  DateTimeFields r = f;
  if (!ParseDigits(s.substr(0, 2), r.day) || !ParseDigits(s.substr(3, 2), r.month) ||
      !ParseDigits(s.substr(6, 4), r.year))
    return false;
  if (!IsCalendarDateTime(r.year, r.month, r.day, 0, 0, 0)) return false;
  if (len >= 19) {
    std::string t = s.substr(11);
    if (!ParseDigits(t.substr(0, 2), r.hour) || !ParseDigits(t.substr(3, 2), r.minute) ||
        !ParseDigits(t.substr(6, 2), r.second))
      return false;
    // After the seconds: nothing, trailing white space, or a decimal fraction of a second.
    std::string rest = t.substr(8);
    size_t end = rest.find_last_not_of(" \t\r\n");
    rest = end == std::string::npos ? std::string() : rest.substr(0, end + 1);
    if (!rest.empty()) {
      if (rest[0] != '.' || rest.size() < 2 ||
          rest.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
      // Whole milliseconds, half a millisecond rounding up, from the digits (no locale, no binary
      // fraction): ".25" is 250, ".0005" is 1.
      std::string digits = rest.substr(1) + "0000";
      r.millisecond = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0') + (digits[3] >= '5' ? 1 : 0);
    }
    if (!IsCalendarDateTime(r)) return false;
  }
  f = r;
  return true;
}

bool IsCalendarDateTime(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
         hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool IsCalendarDateTime(const DateTimeFields& f) {
  return IsCalendarDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second) && f.millisecond >= 0 &&
         f.millisecond <= 999;
}
