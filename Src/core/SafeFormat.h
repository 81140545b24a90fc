#pragma once
// printf formats that come from a file (translations) must not be trusted: a "%s" where the program
// passes a number reads a wild pointer. FormatChecked uses the file's format only when its
// conversions match those of the program's own format, kind for kind and in order.
#include <wx/string.h>

#include <string>

// The conversion kinds of a printf format, one letter each: i (integers and %c), f (floating),
// L (long double), s (strings), p (pointers). Empty when the format is unusable (%n, "*" widths,
// positional arguments, an unknown or unfinished conversion): then the result's second part is false.
std::pair<std::string, bool> FormatSignature(const wxString& format);

// True when candidate takes exactly the arguments reference takes.
bool FormatMatches(const wxString& candidate, const wxString& reference);

template <typename... Args>
wxString FormatChecked(const wxString& candidate, const wxString& builtin, Args... args) {
  return wxString::Format(FormatMatches(candidate, builtin) ? candidate : builtin, args...);
}

// The text of a format whose value is not known: each conversion becomes `marker` and "%%" a "%", so
// that the caption and unit stay ("Apogee: ? km"). An unusable format gives the marker alone.
wxString FormatWithoutValues(const wxString& format, const wxString& marker);
