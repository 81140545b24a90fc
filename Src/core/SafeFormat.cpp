#include "core/SafeFormat.h"

#include <cstring>

std::pair<std::string, bool> FormatSignature(const wxString& format) {
  std::wstring f = format.ToStdWstring();
  std::string sig;
  size_t i = 0, n = f.size();
  while (i < n) {
    if (f[i] != L'%') {
      ++i;
      continue;
    }
    ++i;
    if (i < n && f[i] == L'%') {
      ++i;
      continue;
    }
    // Flags, width, precision.
    while (i < n && std::wcschr(L"-+ #0'", f[i])) ++i;
    while (i < n && f[i] >= L'0' && f[i] <= L'9') ++i;
    if (i < n && (f[i] == L'$' || f[i] == L'*')) return {std::string(), false};
    if (i < n && f[i] == L'.') {
      ++i;
      if (i < n && f[i] == L'*') return {std::string(), false};
      while (i < n && f[i] >= L'0' && f[i] <= L'9') ++i;
    }
    // Length modifiers.
    bool longDouble = false;
    while (i < n && std::wcschr(L"hlLqjzt", f[i])) {
      if (f[i] == L'L') longDouble = true;
      ++i;
    }
    if (i >= n) return {std::string(), false};
    wchar_t c = f[i++];
    if (std::wcschr(L"diouxXc", c))
      sig += 'i';
    else if (std::wcschr(L"fFeEgGaA", c))
      sig += longDouble ? 'L' : 'f';
    else if (c == L's')
      sig += 's';
    else if (c == L'p')
      sig += 'p';
    else
      return {std::string(), false};
  }
  return {sig, true};
}

bool FormatMatches(const wxString& candidate, const wxString& reference) {
  auto a = FormatSignature(candidate);
  auto b = FormatSignature(reference);
  return a.second && b.second && a.first == b.first;
}
