/*
 * Scans printf formats without formatting anything. ScanConversion handles one conversion at a
 * time and can refuse the whole format; FormatSignature gathers its kinds for comparison, and
 * FormatWithoutValues puts text in the place of each conversion.
 */
#include "core/SafeFormat.h"

#include <cstring>

namespace {
// The conversion that starts after the '%' at f[i]: its kind letter (as FormatSignature gives them)
// and the index past it; npos when it is unusable. "%%" has kind 0.
size_t ScanConversion(const std::wstring& f, size_t i, char& kind) {
  const size_t n = f.size();
  kind = 0;
  if (i < n && f[i] == L'%') return i + 1;
  // Flags, width, precision.
  while (i < n && std::wcschr(L"-+ #0'", f[i])) ++i;
  while (i < n && f[i] >= L'0' && f[i] <= L'9') ++i;
  // In "%2$s" the digits were taken as a width, so a positional argument shows up here by its
  // dollar sign.
  if (i < n && (f[i] == L'$' || f[i] == L'*')) return std::wstring::npos;
  if (i < n && f[i] == L'.') {
    ++i;
    if (i < n && f[i] == L'*') return std::wstring::npos;
    while (i < n && f[i] >= L'0' && f[i] <= L'9') ++i;
  }
  // Length modifiers.
  bool longDouble = false;
  // Of the length modifiers only L changes the kind: "%Lf" gives L, while "%f" and "%lf" both give
  // f, as a float argument is passed as a double.
  while (i < n && std::wcschr(L"hlLqjzt", f[i])) {
    if (f[i] == L'L') longDouble = true;
    ++i;
  }
  if (i >= n) return std::wstring::npos;
  wchar_t c = f[i++];
  if (std::wcschr(L"diouxXc", c))
    kind = 'i';
  else if (std::wcschr(L"fFeEgGaA", c))
    kind = longDouble ? 'L' : 'f';
  else if (c == L's')
    kind = 's';
  else if (c == L'p')
    kind = 'p';
  else
    return std::wstring::npos;
  return i;
}
}  // namespace

// "%5.1f km, %s, 100%%" gives "fs": widths, precision and plain text leave no trace.
std::pair<std::string, bool> FormatSignature(const wxString& format) {
  std::wstring f = format.ToStdWstring();
  std::string sig;
  size_t i = 0, n = f.size();
  while (i < n) {
    if (f[i] != L'%') {
      ++i;
      continue;
    }
    char kind = 0;
    i = ScanConversion(f, i + 1, kind);
    if (i == std::wstring::npos) return {std::string(), false};
    if (kind) sig += kind;
  }
  return {sig, true};
}

bool FormatMatches(const wxString& candidate, const wxString& reference) {
  auto a = FormatSignature(candidate);
  auto b = FormatSignature(reference);
  // Both flags are needed: two unusable formats have equal, empty signatures.
  return a.second && b.second && a.first == b.first;
}

wxString FormatWithoutValues(const wxString& format, const wxString& marker) {
  std::wstring f = format.ToStdWstring();
  wxString out;
  size_t i = 0, n = f.size();
  while (i < n) {
    if (f[i] != L'%') {
      out += f[i++];
      continue;
    }
    char kind = 0;
    const size_t end = ScanConversion(f, i + 1, kind);
    if (end == std::wstring::npos) return marker;
    out += kind ? marker : wxString("%");
    i = end;
  }
  return out;
}
