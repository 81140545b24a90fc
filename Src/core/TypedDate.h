#pragma once
// Dates as a user types them into the program's date and time fields, and as a spin arrow steps them.
// One rule for every such field: a date that does not exist (30 February, month 13, hour 24) is refused,
// never moved to another date behind the user's back; a spin arrow past the end of a field carries into
// the next unit.
#include <wx/string.h>

#include "core/JulianDate.h"

// The years a group of date fields takes, both inclusive.
struct TypedYears {
  int first;
  int last;
};
// The program's own time fields (set-time dialog, event table, map): the years the element sets and
// the models are meant for. A Julian-date field beside them takes the same span.
constexpr TypedYears kTimeFieldYears{1990, 2100};

// The caption key of the message that refuses a typed date in those fields.
extern const char* const kTypedDateMessageKey;

// The fields of a date in the order the program shows them; the index of StepTypedDate.
enum TypedDateField {
  kTypedYear,
  kTypedMonth,
  kTypedDay,
  kTypedHour,
  kTypedMinute,
  kTypedSecond,
  kTypedMillisecond,
  kTypedFieldCount
};

// Year within the years, month 1-12, a day the month has, hour 0-23, minute and second 0-59,
// millisecond 0-999.
bool IsTypedDateValid(const DateTimeFields& f, TypedYears years = kTimeFieldYears);

// The texts of the fields from the year on: six (to the second; the millisecond is then 0) or seven.
// Each must be a whole number in base 10, blanks around it allowed. The record is written only when
// every text reads and the date is valid.
bool ReadTypedDate(const wxString* texts, int count, DateTimeFields& out, TypedYears years = kTimeFieldYears);

// A group of fields that set the program's time as each is confirmed (the map's): every text that is a
// whole number its field takes is taken, and a field whose text is not (minute 75, letters) keeps its
// value in `held`, so that one slip does not undo the edits beside it. The fields take the year within
// the years, month 1-12, hour 0-23, minute and second 0-59, millisecond 0-999, and a day the month
// then has; a day it does not have keeps held's day where the month has that, else becomes the
// month's last day (as a step of the month keeps it). A text that shows held's value is taken as it
// is. Six texts (to the second; the millisecond is then held's) or seven. `out` is written whenever
// held is a calendar date; the result is true when every field is as its text shows it.
bool TakeTypedDate(const wxString* texts, int count, const DateTimeFields& held, DateTimeFields& out,
                   TypedYears years = kTimeFieldYears);

// Julian dates (UT) from the first year's 1 January 0h up to, not including, the 1 January after the last.
bool IsTypedJdValid(double jd, TypedYears years = kTimeFieldYears);
// A number alone (blanks around it allowed) that IsTypedJdValid takes; jd is written only then.
bool ReadTypedJd(const wxString& text, double& jd, TypedYears years = kTimeFieldYears);

// One spin step (direction +1 or -1) of a field of a valid date. Past a field's end the step carries
// into the next unit (second 59 up is the next minute, day 1 down the previous month's last day); a step
// of the month or the year keeps the day inside the month it reaches (31 January and a month up is 28
// or 29 February). False, and the date unchanged, when the step would leave the years.
bool StepTypedDate(DateTimeFields& f, int field, int direction, TypedYears years = kTimeFieldYears);
