/*
 * Reads dates and Julian dates from the texts of input fields and moves a date by one spin step,
 * inside a span of years. One date reader takes all texts or none; the other judges each text
 * alone and falls back on a held date. Both work on a copy and write the caller's record last.
 */
#include "core/TypedDate.h"

#include <algorithm>
#include <cmath>

#include "core/TextUtils.h"

const char* const kTypedDateMessageKey = "SetTimeDlg_range_msg";

bool IsTypedDateValid(const DateTimeFields& f, TypedYears years) {
  return f.year >= years.first && f.year <= years.last && IsCalendarDateTime(f);
}

namespace {
bool ReadWholeNumber(const wxString& text, int& out) {
  wxString t = text;
  // WholeTextToInt allows blanks before the number but none after it, so the trailing ones must go
  // first.
  t.Trim(true).Trim(false);
  return !t.empty() && WholeTextToInt(t, out);
}
}  // namespace

bool ReadTypedDate(const wxString* texts, int count, DateTimeFields& out, TypedYears years) {
  // Six or seven texts pass; with six, v[kTypedMillisecond] stays 0.
  if (count < kTypedMillisecond || count > kTypedFieldCount) return false;
  int v[kTypedFieldCount] = {0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < count; ++i)
    if (!ReadWholeNumber(texts[i], v[i])) return false;
  DateTimeFields f = out;
  f.year = v[kTypedYear];
  f.month = v[kTypedMonth];
  f.day = v[kTypedDay];
  f.hour = v[kTypedHour];
  f.minute = v[kTypedMinute];
  f.second = v[kTypedSecond];
  f.millisecond = v[kTypedMillisecond];
  if (!IsTypedDateValid(f, years)) return false;
  out = f;
  return true;
}

bool TakeTypedDate(const wxString* texts, int count, const DateTimeFields& held, DateTimeFields& out,
                   TypedYears years) {
  if (count < kTypedMillisecond || count > kTypedFieldCount || !IsCalendarDateTime(held)) return false;
  DateTimeFields f = held;
  int* const fields[kTypedFieldCount] = {&f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, &f.millisecond};
  const int lowest[kTypedFieldCount] = {years.first, 1, 1, 0, 0, 0, 0};
  const int highest[kTypedFieldCount] = {years.last, 12, 31, 23, 59, 59, 999};
  bool whole = true;
  int typedDay = 0;
  for (int i = 0; i < count; ++i) {
    // A text that still shows the held value is taken as it is: a time in force before the years (a
    // search's event of 1960) is not refused at every Enter.
    int v;
    // An empty text leaves v unset, so ReadWholeNumber must stay first in the condition.
    const bool takes = ReadWholeNumber(texts[i], v) && ((v >= lowest[i] && v <= highest[i]) || v == *fields[i]);
    if (i == kTypedDay) {
      // Judged once the month is known.
      typedDay = takes ? v : 0;
      continue;
    }
    if (takes)
      *fields[i] = v;
    else
      whole = false;
  }
  // Year and month are settled by now. Held 31 January 2023 with month text 2 and day text 31:
  // days is 28, so the day becomes min(31, 28) = 28 and the result is false.
  const int days = DaysInMonth(f.year, f.month);
  if (typedDay >= 1 && typedDay <= days) {
    f.day = typedDay;
  } else {
    whole = false;
    f.day = std::min(held.day, days);
  }
  out = f;
  return whole;
}

bool IsTypedJdValid(double jd, TypedYears years) {
  // The upper bound is exclusive, so all of 31 December counts: 1990 to 2100 ends just before JD
  // 2488434.5. A NaN is refused.
  return jd >= CalendarToJd(years.first, 1, 1, 0.0, 0, 0, 0) && jd < CalendarToJd(years.last + 1, 1, 1, 0.0, 0, 0, 0);
}

bool ReadTypedJd(const wxString& text, double& jd, TypedYears years) {
  wxString t = text;
  t.Trim(true).Trim(false);
  double v = 0.0;
  if (t.empty() || !WholeTextToDouble(t, v) || !IsTypedJdValid(v, years)) return false;
  jd = v;
  return true;
}

bool StepTypedDate(DateTimeFields& f, int field, int direction, TypedYears years) {
  if (!IsTypedDateValid(f, years) || field < 0 || field >= kTypedFieldCount || (direction != 1 && direction != -1))
    return false;
  DateTimeFields r = f;
  if (field == kTypedYear || field == kTypedMonth) {
    if (field == kTypedYear) {
      r.year += direction;
    } else {
      r.month += direction;
      if (r.month > 12) {
        r.month = 1;
        ++r.year;
      } else if (r.month < 1) {
        r.month = 12;
        --r.year;
      }
    }
    // 29 February 2024 and a year up gives min(29, 28), so 28 February 2025.
    r.day = std::min(r.day, DaysInMonth(r.year, r.month));
  } else {
    int* const fields[kTypedFieldCount] = {&r.year, &r.month, &r.day, &r.hour, &r.minute, &r.second, &r.millisecond};
    *fields[field] += direction;
    // The calendar conversion counts a field one past its end on into the next unit; the way back
    // writes the date it reached.
    r = JdToDateTimeFields(DateTimeFieldsToJd(r));
  }
  // A carry can leave the span: a day up from 31 December 2100 reaches 2101 and is refused, with f
  // untouched.
  if (!IsTypedDateValid(r, years)) return false;
  f = r;
  return true;
}
