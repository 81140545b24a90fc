#include "core/TextUtils.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/CoreSettings.h"

const wxString kDegreeSign = wxString::FromUTF8("\xC2\xB0");

namespace {
bool IsCSpace(wxUniChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

wxString TrimBoth(const wxString& s) {
  size_t b = 0, e = s.length();
  while (b < e && IsCSpace(s[b])) ++b;
  while (e > b && IsCSpace(s[e - 1])) --e;
  return s.Mid(b, e - b);
}

wxString TrimRight(const wxString& s) {
  size_t e = s.length();
  while (e > 0 && IsCSpace(s[e - 1])) --e;
  return s.Left(e);
}

// Skips leading white space and parses a base-10 integer with strtol; whole means nothing may follow.
bool ParseLongWhole(const std::string& s, long& value) {
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(p, &end, 10);
  value = v;
  if (end == p) return false;
  if (errno == ERANGE) return false;
  // The whole text: a NUL byte inside it ends the number, not the text.
  return end == p + s.size();
}

// Locale-independent strtod: skips leading white space, accepts an optional sign.
bool ParseDoubleWhole(const std::string& s, double& value) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0.0;
  in >> std::ws;
  if (in.eof()) {
    value = 0.0;
    return false;
  }
  in >> v;
  if (in.fail()) {
    value = 0.0;
    return false;
  }
  value = v;
  // Nothing may follow the number.
  return in.peek() == std::char_traits<char>::eof();
}

wxString Columns(const wxString& line, int first, int last) {
  if (first < 1) first = 1;
  int len = static_cast<int>(line.length());
  if (last > len) last = len;
  if (first > last) return wxString();
  return TrimRight(line.Mid(first - 1, last - first + 1));
}

struct Dms {
  int d, m;
  double s;
};

// Splits |degrees| into whole degrees, minutes and seconds rounded to the tenth that is printed, so
// that 59.96 seconds carries into the next minute instead of printing as 60.0.
Dms SplitDms(double v) {
  long long t = static_cast<long long>(std::round(std::fabs(v) * 36000.0));
  Dms r;
  r.d = static_cast<int>(t / 36000);
  r.m = static_cast<int>((t / 600) % 60);
  r.s = static_cast<double>(t % 600) / 10.0;
  return r;
}
}  // namespace

wxArrayString Tokenize(const wxString& text, const wxString& delimiter, size_t most) {
  wxArrayString out;
  size_t first = 0, end = text.length();
  while (first < end && IsCSpace(text[first])) ++first;
  while (end > first && IsCSpace(text[end - 1])) --end;
  if (first == end) return out;
  if (delimiter.empty()) {
    out.Add(text.Mid(first, end - first));
    return out;
  }
  // One pass over the text, which is not copied: a list of element files on one ini line holds tens
  // of thousands of items, and cutting the rest off after each one would cost the square of that.
  const wxUniChar delim = delimiter[0];
  const bool blank = delimiter == " ";  // then a tab is a blank too
  size_t start = first;
  for (;;) {
    // Blanks after a delimiter belong to no item; with " " as the delimiter a run is one separator.
    while (start < end && IsCSpace(text[start])) ++start;
    size_t pos = start;
    while (pos < end && text[pos] != delim && !(blank && text[pos] == '\t')) ++pos;
    if (pos == end) break;
    out.Add(TrimBoth(text.Mid(start, pos - start)));
    if (out.size() > most) return out;
    start = pos + 1;
  }
  out.Add(text.Mid(start, end - start));
  return out;
}

bool GetField(const wxString& line, const wxString& delimiter, size_t index, wxString& out) {
  wxArrayString items = Tokenize(line, delimiter);
  if (index >= items.GetCount()) return false;
  out = items[index];
  return true;
}

bool GetSubField(const wxString& line, const wxString& delimiter1, size_t index1, const wxString& delimiter2,
                 size_t index2, wxString& out) {
  wxString first;
  if (!GetField(line, delimiter1, index1, first)) return false;
  return GetField(first, delimiter2, index2, out);
}

bool WholeTextToInt(const wxString& text, int& out) {
  long v = 0;
  bool ok = ParseLongWhole(text.ToStdString(wxConvUTF8), v);
  if (v > INT_MAX || v < INT_MIN) {
    out = v > 0 ? INT_MAX : INT_MIN;
    return false;
  }
  out = static_cast<int>(v);
  return ok;
}

bool WholeTextToDouble(const wxString& text, double& out) {
  return ParseDoubleWhole(text.ToStdString(wxConvUTF8), out);
}

bool ParseIntInRange(const wxString& text, int min, int max, int& out) {
  return WholeTextToInt(text, out) && out >= min && out <= max;
}

bool ParseDoubleInRange(const wxString& text, double min, double max, double& out) {
  return WholeTextToDouble(text, out) && out >= min && out <= max;
}

bool GetFieldInt(const wxString& line, const wxString& delimiter, size_t index, int min, int max, int& out) {
  wxString field;
  if (!GetField(line, delimiter, index, field)) return false;
  return ParseIntInRange(field, min, max, out);
}

bool GetSubFieldInt(const wxString& line, const wxString& delimiter1, size_t index1, const wxString& delimiter2,
                    size_t index2, int min, int max, int& out) {
  wxString field;
  if (!GetSubField(line, delimiter1, index1, delimiter2, index2, field)) return false;
  return ParseIntInRange(field, min, max, out);
}

bool GetFieldDouble(const wxString& line, const wxString& delimiter, size_t index, double min, double max,
                    double& out) {
  wxString field;
  if (!GetField(line, delimiter, index, field)) return false;
  return ParseDoubleInRange(field, min, max, out);
}

bool GetSubFieldDouble(const wxString& line, const wxString& delimiter1, size_t index1,
                       const wxString& delimiter2, size_t index2, double min, double max, double& out) {
  wxString field;
  if (!GetSubField(line, delimiter1, index1, delimiter2, index2, field)) return false;
  return ParseDoubleInRange(field, min, max, out);
}

bool ParseColumnInt(const wxString& line, int firstColumn, int lastColumn, int& out) {
  int v = 0;
  if (!WholeTextToInt(Columns(line, firstColumn, lastColumn), v)) return false;
  out = v;
  return true;
}

bool ParseColumnDouble(const wxString& line, int firstColumn, int lastColumn, double& out) {
  double v = 0.0;
  if (!WholeTextToDouble(Columns(line, firstColumn, lastColumn), v)) return false;
  out = v;
  return true;
}

bool IsCommentLine(const wxString& line) {
  return line.StartsWith("//") || line.StartsWith("#") || line.StartsWith(";");
}

wxString JoinStrings(const wxArrayString& items, const wxString& separator) {
  wxString out;
  for (size_t i = 0; i < items.GetCount(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

wxString FormatDegMinSec(double degrees) {
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e12) return "-";
  Dms p = SplitDms(degrees);
  wxString text = wxString::Format("%02d%s%02d'%04.1f\"", p.d, kDegreeSign, p.m, p.s);
  return degrees < 0 && (p.d || p.m || p.s > 0) ? "-" + text : text;
}

wxString FormatDegMinSecShort(double degrees) {
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e12) return "-";
  Dms p = SplitDms(degrees);
  // The sign leads the text whatever unit comes first, so -0.5 degrees still reads negative.
  bool negative = degrees < 0 && (p.d || p.m || p.s > 0);
  wxString sign = negative ? "-" : "";
  if (p.d != 0) return sign + wxString::Format("%02d%s%02d'%04.1f\"", p.d, kDegreeSign, p.m, p.s);
  if (p.m > 0 && p.s > 0) return sign + wxString::Format("%02d'%04.1f\"", p.m, p.s);
  if (p.m == 0 && p.s > 0) return sign + wxString::Format("%04.1f\"", p.s);
  return sign + wxString::Format("%02d%s%02d'%04.1f\"", p.d, kDegreeSign, p.m, p.s);
}

namespace {
struct HourUnits {
  std::string h, m, s;
};
// Translated once, on first use from whichever thread; kept as UTF-8 so no wxString is shared.
const HourUnits& GetHourUnits() {
  static const HourUnits units = [] {
    const CoreSettingsProvider& cs = CoreSettings();
    return HourUnits{cs.Translate("string_h"), cs.Translate("string_m"), cs.Translate("string_s")};
  }();
  return units;
}
}  // namespace

wxString FormatHourMinSec(double degrees) {
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e12) return "-";
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  Dms p = SplitDms(a / 360.0 * 24.0);
  // A right ascension a tenth of a second short of 24h rounds to the start of the circle.
  if (p.d >= 24) p.d -= 24;
  const HourUnits& u = GetHourUnits();
  return wxString::Format("%02d%s%02d%s%04.1f%s", p.d, wxString::FromUTF8(u.h), p.m, wxString::FromUTF8(u.m), p.s,
                          wxString::FromUTF8(u.s));
}

std::string FormatColumns(int first, int last) {
  if (last <= first) return "column " + std::to_string(first);
  return "columns " + std::to_string(first) + "-" + std::to_string(last);
}

namespace {
// Both kinds of text are put together here, each without a conversion of the caller's text: a reader
// of bytes keeps its bytes, and a file name of any characters stays as it is.
template <typename Text>
Text JoinLineMessage(const Text& file, long long line, const Text& text) {
  const std::string where = "line " + std::to_string(line) + ": ";
  return (file.empty() ? Text() : file + " ") + Text(where.c_str()) + text;
}
}  // namespace

std::string LineMessage(const std::string& file, long long line, const std::string& text) {
  return JoinLineMessage(file, line, text);
}

wxString LineMessage(const wxString& file, long long line, const wxString& text) {
  return JoinLineMessage(file, line, text);
}

std::string CountText(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string ByteSizeText(unsigned long long bytes) {
  const unsigned long long kib = 1024, mib = kib * kib;
  if (bytes > 0 && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
  if (bytes > 0 && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
  return CountText(static_cast<long long>(bytes), "byte", "bytes");
}

wxString StdToWxString(const std::string& s) {
  // Bytes that are not UTF-8 come from the older 8-bit files (a lone 0xB0 degree sign): read as
  // Latin-1 rather than lose the whole text, by the rule every text line is read with.
  return DecodeTextLine(s);
}
wxString ToWxString(const std::string& s) { return StdToWxString(s); }

std::string WxToStdString(const wxString& s) {
  wxScopedCharBuffer buf = s.utf8_str();
  return std::string(buf.data(), buf.length());
}

wxArrayString StdVectorToArrayString(const std::vector<std::string>& v) {
  wxArrayString a;
  for (const std::string& s : v) a.Add(StdToWxString(s));
  return a;
}

std::vector<std::string> ArrayStringToStdVector(const wxArrayString& a) {
  std::vector<std::string> v;
  v.reserve(a.GetCount());
  for (const wxString& s : a) v.push_back(WxToStdString(s));
  return v;
}

wxString ToUpperLocale(const wxString& s, const std::locale& loc) {
  std::wstring w = s.ToStdWstring();
  const auto& facet = std::use_facet<std::ctype<wchar_t>>(loc);
  for (wchar_t& c : w) c = facet.toupper(c);
  return wxString(w);
}

std::string IntToStdString(int v) { return std::to_string(v); }

std::string TrimStd(const std::string& set, const std::string& text) {
  size_t e = text.find_last_not_of(set);
  if (e == std::string::npos) return std::string();
  size_t b = text.find_first_not_of(set);
  return text.substr(b, e - b + 1);
}

std::vector<std::string> SplitStd(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(delimiters, start);
    if (end == std::string::npos) {
      fields.push_back(text.substr(start));
      break;
    }
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

bool ParseStdInt(const std::string& text, int& out) {
  // What a stream in the classic locale reads, without making one: the measurement readers ask this
  // for every field of every line, and a stream costs far more than the number. Leading white space
  // is skipped, a sign must stand right before the digits, reading stops at the first character that
  // is no digit, and a number beyond the int range is refused.
  const char* p = text.data();
  const char* end = p + text.size();
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  while (p < end && isSpace(*p)) ++p;
  if (p < end && *p == '+') {
    ++p;
    if (p == end || *p < '0' || *p > '9') return false;
  }
  int v = 0;
  if (std::from_chars(p, end, v).ec != std::errc()) return false;
  out = v;
  return true;
}

bool ParseStdDouble(const std::string& text, double& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || in.bad()) return false;
  out = v;
  return true;
}

bool ParseStdBool(const std::string& text, bool& out) {
  std::string t = TrimStd(" \t\r\n", text);
  if (t.rfind("true", 0) == 0 || t.rfind("TRUE", 0) == 0) {
    out = true;
    return true;
  }
  if (t.rfind("false", 0) == 0 || t.rfind("FALSE", 0) == 0) {
    out = false;
    return true;
  }
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  bool v = false;
  in >> v;
  if (in.fail() || in.bad()) return false;
  out = v;
  return true;
}
