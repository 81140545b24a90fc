#pragma once
// Julian dates (days, Universal Time) and the program's date and time texts.
#include <wx/string.h>

struct DateTimeFields {
  int year = 0;
  int month = 0;
  int spare = 0;  // kept for the record's layout; nothing reads it
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Julian dates the calendar code accepts: finite, and less than 1e8 days (about 270,000 years) from
// JD 0 either way; over all of that range the conversions give back the date they were given. Anything
// else converts to an all-zero calendar and prints as the empty date text.
bool IsValidJd(double jd);

// Days of the month in the calendar CalendarToJd uses (Julian before 1582, Gregorian after; negative
// years historical); 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

double CalendarToJd(int year, int month, int day, double hour, int minute, int second, int millisecond);
void JdToCalendar(double jd, int& year, int& month, int& day, int& hour, int& minute, int& second,
                  int& millisecond);
DateTimeFields JdToDateTimeFields(double jd);
double DateTimeFieldsToJd(const DateTimeFields& f);

// Zones are hours added to Universal Time to get local time (east positive).
double CalendarToJdZone(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        double zone);
double DateTimeFieldsToJdZone(const DateTimeFields& f, double zone);
void JdToCalendarZone(double jd, double zone, int& year, int& month, int& day, int& hour, int& minute,
                      int& second, int& millisecond);
DateTimeFields JdToDateTimeFieldsZone(double jd, double zone);

// The same in the program's zone (the Timezone setting at the time of the call).
double LocalCalendarToJd(int year, int month, int day, int hour, int minute, int second, int millisecond);
double LocalDateTimeFieldsToJd(const DateTimeFields& f);
void JdToLocalCalendar(double jd, int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int& millisecond);
DateTimeFields JdToLocalDateTimeFields(double jd);

// Adds seconds truncated toward zero to whole milliseconds.
void AddSecondsToJd(double& jd, double seconds);
double JdPlusSeconds(double jd, double seconds);
// |jd2 - jd1| in seconds.
double JdDiffSeconds(double jd1, double jd2);

// The offsets from Universal Time, in hours, that clocks on Earth show: from the west side of the date
// line (-12) to the Line Islands (+14), summer time included. A zone outside is a slip of the keyboard
// or a damaged file: taken, it put every local time the program shows and reads a day or more off.
constexpr double kWestmostZoneHours = -12.0;
constexpr double kEastmostZoneHours = 14.0;
// False for a number that is not (NaN).
inline bool IsClockZone(double hours) { return hours >= kWestmostZoneHours && hours <= kEastmostZoneHours; }

double GetLocalTimeZoneHours();
double GetLocalDstHours();
// The computer's clock read in the computer's own zone: for what belongs to this computer (the
// dates in the names of files it writes), not for the time the program shows.
void FillLocalNow(DateTimeFields& f);
DateTimeFields GetLocalNow();
// The current instant: the computer's clock in Universal Time, whatever the Timezone setting. The
// setting only decides how an instant is shown and how a typed local time is read.
double GetCurrentJd();
// The current instant as the program shows it, in the zone of the Timezone setting.
DateTimeFields GetNowInProgramZone();

// Milliseconds since 1970-01-01 00:00 UT. Tests put a clock of their own in place of the computer's;
// null restores it.
using UtcClockSource = long long (*)();
void SetUtcClockSource(UtcClockSource source);

// Date and time of jd shifted by zone in the DateFormat layout; nineteen hyphens for jd 0, an invalid
// jd or an unknown layout.
wxString FormatDateTime(double jd, double zone, bool withMilliseconds);
wxString FormatLocalDateTime(double jd);
wxString FormatLocalDateTimeMs(double jd);
// "hh:mm:ss" in the program's zone; "-----" for jd 0.
wxString FormatLocalTime(double jd);
wxString FormatLocalTimeOfDay(double jd);
wxString FormatLocalTimeMs(double jd);

// DD/MM/YYYY hh:mm:ss.fff, the stored form of the program's last date.
wxString FormatDateTimeFieldsText(const DateTimeFields& f);
// Reader of that text (also accepts the date alone). Fields not in the text keep their values.
bool ParseDateTimeText(const wxString& text, DateTimeFields& f);
// A day the calendar has (year 1 or later, month 1 to 12, day within its month) at a time of day
// from 00:00:00 to 23:59:59.
bool IsCalendarDateTime(int year, int month, int day, int hour, int minute, int second);
// The same for a set of fields, with a millisecond from 0 to 999.
bool IsCalendarDateTime(const DateTimeFields& f);

extern const char* const kEmptyDateTimeText;  // nineteen hyphens
