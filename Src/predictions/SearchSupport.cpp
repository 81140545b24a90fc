/*
 * Parses clock times and turns durations, spans and magnitudes into the forms the search drivers
 * use, without keeping any state outside the TimeWindow it fills.
 */
#include "predictions/SearchSupport.h"

#include <algorithm>
#include <cmath>

#include "core/TextUtils.h"
#include "settings/Var.h"

namespace {
bool ParseInt(const wxString& text, int& out) {
  long v;
  wxString t = text;
  t.Trim(true).Trim(false);
  if (t.empty() || !t.ToLong(&v, 10)) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

// Writes out only when every part read is a number. "7:30" gives 7, 30, 0; parts after the third
// are ignored.
bool ParseTimeOfDay(const wxString& text, DateTimeFields& out) {
  DateTimeFields f{};
  if (text.Find(':') == wxNOT_FOUND) {
    if (!ParseInt(text, f.hour)) return false;
  } else {
    wxArrayString parts = Tokenize(text, ":");
    int* fields[3] = {&f.hour, &f.minute, &f.second};
    if (parts.empty()) return false;
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
      if (!ParseInt(parts[i], *fields[i])) return false;
  }
  f.year = f.month = f.day = 0;
  out = f;
  return true;
}

// A window that is off stays valid whatever its texts say; one that is on needs both ends
// readable.
void TimeWindow::Set(bool on, const wxString& startText, const wxString& endText) {
  valid = true;
  fromValid = toValid = false;
  if (!startText.empty()) fromValid = ParseTimeOfDay(startText, from);
  if (!endText.empty()) toValid = ParseTimeOfDay(endText, to);
  if (on && (!fromValid || !toValid)) valid = false;
  enabled = on;
}

wxString MakeRuleLine(int n) { return n <= 1 ? wxString() : wxString('_', static_cast<size_t>(n - 1)); }

// The tests run from faint to bright and later ones overwrite earlier ones: 4.8 passes < 10 and <
// 5.5 and ends as (155, 233, 152). Exactly 10 matches none.
wxColour GetMagnitudeColour(double magnitude, bool flag) {
  wxColour c;
  if (magnitude > 10) c.Set(184, 186, 201);
  if (magnitude < 10) c.Set(164, 221, 217);
  if (magnitude < 5.5) c.Set(155, 233, 152);
  if (magnitude < 4) c.Set(0, 255, 0);
  if (!flag) c.Set(100, 100, 255);
  return c;
}

double DurationMinutes(double value, int unit) {
  if (unit == 2) return value * 1440.0;
  if (unit == 1) return value * 60.0;
  return value;
}

// For -30 minutes the computed end lies before startJd, so the two swap and minutes becomes 30.
SearchSpan MakeSearchSpan(double startJd, double minutes) {
  SearchSpan span;
  double endJd = JdPlusSeconds(startJd, minutes * 60.0);
  span.start = std::min(startJd, endJd);
  span.end = std::max(startJd, endJd);
  span.minutes = std::fabs(minutes);
  return span;
}
