#pragma once
// Small pieces the search drivers share: the time-of-day window, the span of a search, rule lines
// and the colour of a result line.
#include <wx/colour.h>
#include <wx/string.h>

#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"

// "h", "h:m" or "h:m:s", each a base-10 integer; missing parts are 0; no range check.
bool ParseTimeOfDay(const wxString& text, DateTimeFields& out);

// n - 1 underscores (empty for n <= 1).
wxString MakeRuleLine(int n);

// Colour of a result line by the event's magnitude; a false flag (not lit) is always (100, 100, 255);
// unset (the list's own text colour) when no test applies.
wxColour GetMagnitudeColour(double magnitude, bool flag);

// Minutes of a duration given as a number with a unit (0 minutes, 1 hours, 2 days).
double DurationMinutes(double value, int unit);

struct SearchSpan {
  double start = 0;  // Julian dates (UT), start <= end
  double end = 0;
  double minutes = 0;  // never negative
};
// The span from a local start date and a duration in minutes; a negative duration makes the span
// end at the given date.
SearchSpan MakeSearchSpan(double startJd, double minutes);
