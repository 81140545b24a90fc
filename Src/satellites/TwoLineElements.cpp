/*
 * Reads numbers out of the fixed columns of two-line element sets and decides whether a set can be
 * used. The lenient readers cut a column range and take its leading number, giving 0 where there
 * is none, while CheckSet is strict and stops at the first fault with its line, columns and text.
 * The three public checks differ only in the flags they pass to CheckSet and in how they hand the
 * fault back. Epoch conversion and the near-Earth/deep-space choice build on the same column
 * cutting, and CheckSet uses JdOfYearStart to get the length of the epoch's year.
 */
#include "satellites/TwoLineElements.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/AngleConstants.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "satellites/EarthModel.h"

namespace {

// Columns of a toolkit string as bytes; characters beyond ASCII (never part of a number) become '?'.
// Read straight from the string: the satellite database parses every column of thousands of sets
// at start-up, and converting whole texts for each column took most of that time.
std::string Columns(const wxString& line, int first, int last) {
  std::string out;
  // A range that starts outside the line gives an empty string, so the wxString readers need no
  // range check of their own. One that only ends beyond the line is cut short.
  if (first < 1 || last < first || static_cast<size_t>(first) > line.length()) return out;
  size_t end = std::min(line.length(), static_cast<size_t>(last));
  for (size_t i = static_cast<size_t>(first - 1); i < end; ++i) {
    wxUniChar c = line[i];
    // One byte per character keeps the columns aligned, and '?' ends a number just as a letter
    // would.
    out += c.IsAscii() ? static_cast<char>(c.GetValue()) : '?';
  }
  return out;
}

// Needs first >= 1 and last >= first, which the public readers test beforehand: a first of 0 would
// wrap to a huge offset and make substr throw. A last beyond the end is clipped by substr.
std::string Cols(const std::string& line, int first, int last) {
  if (static_cast<size_t>(first) > line.size()) return std::string();
  return line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

std::string TrimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
  return s.substr(0, n);
}

bool IsBlank(const std::string& s) {
  for (char ch : s)
    if (ch != ' ') return false;
  return true;
}

// A decimal number in free form, blanks around it allowed ("  .00008885", "-.00000084", "98.7").
bool IsDecimal(const std::string& field, bool allowBlank) {
  size_t i = 0, n = field.size();
  while (i < n && field[i] == ' ') ++i;
  if (i == n) return allowBlank;
  if (field[i] == '+' || field[i] == '-') ++i;
  bool digits = false, point = false;
  // Stops at the first blank after the number. Only blanks may follow, so "1 2" fails at the final
  // test because i has not reached n.
  for (; i < n && field[i] != ' '; ++i) {
    if (std::isdigit(static_cast<unsigned char>(field[i]))) {
      digits = true;
    } else if (field[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  while (i < n && field[i] == ' ') ++i;
  // A lone sign or point gets this far without a digit and is refused here.
  return digits && i == n;
}

// Digits and blanks only, with at least one digit unless blanks are allowed.
bool IsDigits(const std::string& field, bool allowBlank) {
  bool any = false;
  for (char ch : field) {
    if (std::isdigit(static_cast<unsigned char>(ch)))
      any = true;
    else if (ch != ' ')
      return false;
  }
  return any || allowBlank;
}

// Mantissa with implied leading point and signed exponent: " 12808-3", "-11606-4", " 00000+0", "00000-0".
bool IsImpliedExponent(const std::string& field) {
  if (IsBlank(field)) return true;
  std::string f = field;
  size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
  size_t start = i;
  while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) ++i;
  // Exactly two characters must remain after the mantissa, the exponent's sign and its single
  // digit. In " 12808-3" the digits end at index 6 of 8, so 6 + 2 matches; a trailing blank would
  // not.
  if (i == start || i + 2 != f.size()) return false;
  return (f[i] == '+' || f[i] == '-' || f[i] == ' ') && std::isdigit(static_cast<unsigned char>(f[i + 1]));
}

// One numeric column range, 1-based and inclusive, with the name its fault message uses and the
// form its text must have.
struct FieldRule {
  int first, last;
  const char* name;
  enum Kind { Decimal, DecimalOrBlank, Digits, DigitsOrBlank, Exponent } kind;
};

// Tests the rules in table order and reports the first that fails, so the order of a table decides
// which of several faults is shown. The fault is left untouched when all pass.
bool CheckFields(const std::string& line, int lineNo, const FieldRule* rules, size_t count, TleFault& fault) {
  for (size_t i = 0; i < count; ++i) {
    const FieldRule& r = rules[i];
    std::string f = Cols(line, r.first, r.last);
    bool ok = false;
    switch (r.kind) {
      case FieldRule::Decimal: ok = IsDecimal(f, false); break;
      case FieldRule::DecimalOrBlank: ok = IsDecimal(f, true); break;
      case FieldRule::Digits: ok = IsDigits(f, false); break;
      case FieldRule::DigitsOrBlank: ok = IsDigits(f, true); break;
      case FieldRule::Exponent: ok = IsImpliedExponent(f); break;
    }
    if (!ok) {
      fault = TleFault{lineNo, r.first, r.last, std::string(r.name) + " is not a number: " + QuoteTextBytes(f)};
      return false;
    }
  }
  return true;
}

}  // namespace

// The leading number of a text, read without regard to the user's locale (element sets always use
// '.'); 0 when the text does not begin with one.
static double LeadingNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mant = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // No digit was found, neither before nor after a point: "", "-" and "." all end here.
  if (i == mant || (i == mant + 1 && s[mant] == '.')) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent counts only when a digit follows it, so "1e" and "1e+" read as 1.
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) {
      i = e;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
  }
  // from_chars reads the C locale's form and takes no '+'.
  size_t from = start < s.size() && s[start] == '+' ? start + 1 : start;
  // Stays 0 when from_chars finds the number out of range, as it then leaves its target unchanged.
  double v = 0.0;
  std::from_chars(s.data() + from, s.data() + i, v);
  return v;
}

double ParseTleColumnDouble(const wxString& line, int first, int last) {
  return LeadingNumber(Columns(line, first, last));
}

double ParseTleColumnDouble(const std::string& line, int first, int last) {
  if (first < 1 || last < first) return 0.0;
  return LeadingNumber(Cols(line, first, last));
}

// strtol skips leading blanks, stops at the first character that is no digit and gives 0 for an
// empty column.
long ParseTleColumnInt(const std::string& line, int first, int last) {
  if (first < 1 || last < first) return 0;
  return std::strtol(Cols(line, first, last).c_str(), nullptr, 10);
}

long ParseTleColumnInt(const wxString& line, int first, int last) {
  return std::strtol(Columns(line, first, last).c_str(), nullptr, 10);
}

// Counts the days of the years before this one, with b taking out the century leap days and b / 4
// putting back every fourth. For 2000, b is 19: 730134 + 428 + 1720994.5 + 2 - 19 + 4 = 2451543.5,
// the day before 1 January.
double JdOfYearStart(int year) {
  long b = static_cast<long>((year - 1) * 0.01);
  return static_cast<long>(365.25 * (year - 1)) + 428 + 1720994.5 + 2 - b + static_cast<long>(b / 4);
}

// Splits 24001.5 into year 24 and day 1.5. The year becomes 2024, whose January 0.0 is 2460309.5,
// and adding the day gives 2460311.0, noon on 1 January.
double TleEpochToJd(double yearDay) {
  int year = static_cast<int>(yearDay * 0.001);
  double day = yearDay - year * 1000.0;
  int full = year < 57 ? 2000 + year : 1900 + year;
  return JdOfYearStart(full) + day;
}

// Recovers the orbit's original mean motion from the one in the set, by way of two approximations
// of the semi-major axis, and compares the resulting period in minutes with the limit. Null counts
// as an empty line.
bool IsDeepSpaceTle(const char* line2) {
  std::string line(line2 ? line2 : "");
  auto columns = [&line](int first, int last) { return LeadingNumber(Cols(line, first, last)); };
  // Revolutions per day become radians per minute, the unit in which the period below comes out in
  // minutes.
  double n = columns(53, 63) * kTwoPi / 1440.0;
  double i = columns(9, 16) / 57.29577951308232;
  // The eccentricity has an implied leading point: "0006703" is read as 6703 and scaled to
  // 0.0006703.
  double e = columns(27, 33) * 1e-7;
  // A missing or zero mean motion has no period. Leaving here also keeps n from being a divisor of
  // 0 below.
  if (!(n > 0.0)) return false;
  double cosi = std::cos(i);
  double a1 = std::pow(g_sgpXKE / n, 2.0 / 3.0);
  double b = std::pow(1.0 - e * e, 1.5);
  double d1 = 1.5 * g_sgpCK2 * (3.0 * cosi * cosi - 1.0) / (b * a1 * a1);
  double a0 = a1 * (1.0 - d1 * (1.0 / 3.0 + d1 * (1.0 + 134.0 / 81.0 * d1)));
  double d0 = 1.5 * g_sgpCK2 * (3.0 * cosi * cosi - 1.0) / (b * a0 * a0);
  double period = kTwoPi / (n / (1.0 + d0));
  return period >= 225.0;
}

int TleChecksum(const std::string& line) {
  int sum = 0;
  // Column 69, the check digit itself, is left out. Letters, blanks, points and '+' add nothing:
  // "1 25544U" adds up to 21 and gives 1.
  for (size_t i = 0; i < 68 && i < line.size(); ++i) {
    char ch = line[i];
    if (std::isdigit(static_cast<unsigned char>(ch)))
      sum += ch - '0';
    else if (ch == '-')
      sum += 1;
  }
  return sum % 10;
}

namespace {

// Runs from shape to meaning: line start and length, numeric columns, day of year, then the
// optional comparisons and the mean motion. Later steps rely on earlier ones, as the length test
// guarantees that each column cut below has its full width.
bool CheckSet(const std::string& line1In, const std::string& line2In, bool checkChecksums, bool checkSameNumber,
              TleFault& fault) {
  // Trimmed before the length is measured, so line ends do not count. A blank in column 69 is
  // trimmed too, and such a line is reported as too short.
  std::string l[2] = {TrimRight(line1In), TrimRight(line2In)};
  for (int k = 0; k < 2; ++k) {
    const int no = k + 1;
    const int columns = static_cast<int>(l[k].size());
    if (l[k].empty()) {
      fault = TleFault{no, 0, 0, "the line is missing"};
      return false;
    }
    if (l[k][0] != '1' + k || (l[k].size() > 1 && l[k][1] != ' ')) {
      // A line of a single character has no column 2 to point at, hence the min.
      fault = TleFault{no, 1, std::min(columns, 2),
                       "the line does not begin with its number " + std::to_string(no) +
                           " and a blank: " + QuoteTextBytes(Cols(l[k], 1, 2))};
      return false;
    }
    if (columns < 69) {
      fault = TleFault{no, columns + 1, columns + 1,
                       "the line ends after " + std::to_string(columns) + " columns, 69 expected"};
      return false;
    }
    if (columns > 69) {
      fault = TleFault{no, 70, columns,
                       "the line has " + std::to_string(columns) +
                           " columns, 69 expected; beyond column 69: " + QuoteTextBytes(l[k].substr(69))};
      return false;
    }
  }
  static const FieldRule kLine1[] = {
      {3, 7, "catalogue number", FieldRule::Digits},
      {19, 20, "epoch year", FieldRule::Digits},
      {21, 32, "epoch day", FieldRule::Decimal},
      {34, 43, "first derivative of mean motion", FieldRule::Decimal},
      {45, 52, "second derivative of mean motion", FieldRule::Exponent},
      {54, 61, "drag term", FieldRule::Exponent},
      {65, 68, "element set number", FieldRule::DigitsOrBlank},
  };
  static const FieldRule kLine2[] = {
      {3, 7, "catalogue number", FieldRule::Digits},
      {9, 16, "inclination", FieldRule::Decimal},
      {18, 25, "right ascension of the node", FieldRule::Decimal},
      {27, 33, "eccentricity", FieldRule::Digits},
      {35, 42, "argument of perigee", FieldRule::Decimal},
      {44, 51, "mean anomaly", FieldRule::Decimal},
      {53, 63, "mean motion", FieldRule::Decimal},
      {64, 68, "revolution number", FieldRule::DigitsOrBlank},
  };
  if (!CheckFields(l[0], 1, kLine1, sizeof(kLine1) / sizeof(kLine1[0]), fault)) return false;
  if (!CheckFields(l[1], 2, kLine2, sizeof(kLine2) / sizeof(kLine2[0]), fault)) return false;
  {
    // Day 1.0 up to the end of the epoch's year: a day 400 would silently become a date in the next
    // year.
    const int yy = std::atoi(Cols(l[0], 19, 20).c_str());
    // The same turn of the century as in TleEpochToJd, so the year tested here is the one the
    // epoch will be converted with.
    const int year = yy < 57 ? 2000 + yy : 1900 + yy;
    const double day = LeadingNumber(Cols(l[0], 21, 32));
    // The difference of two year starts is the length of the year. For 2024 it is 366, so day
    // 366.99 passes and 367.0 is refused; for 2023 the first refused day is 366.0.
    if (!(day >= 1.0 && day < 1.0 + (JdOfYearStart(year + 1) - JdOfYearStart(year)))) {
      fault = TleFault{1, 21, 32,
                       "epoch day is no day of " + std::to_string(year) + ": " + QuoteTextBytes(Cols(l[0], 21, 32))};
      return false;
    }
  }
  // Compared as text, not as numbers: " 5544" and "05544" count as different.
  if (checkSameNumber && Cols(l[0], 3, 7) != Cols(l[1], 3, 7)) {
    fault = TleFault{2, 3, 7,
                     "catalogue number " + QuoteTextBytes(Cols(l[1], 3, 7)) + " differs from line 1's " +
                         QuoteTextBytes(Cols(l[0], 3, 7))};
    return false;
  }
  if (checkChecksums) {
    for (int k = 0; k < 2; ++k) {
      char ch = l[k][68];
      int expected = TleChecksum(l[k]);
      // The digit test comes first, since ch - '0' means nothing for other characters.
      if (!std::isdigit(static_cast<unsigned char>(ch)) || ch - '0' != expected) {
        fault = TleFault{k + 1, 69, 69,
                         "the check digit is " + QuoteTextBytes(std::string(1, ch)) + ", the columns add up to " +
                             std::to_string(expected)};
        return false;
      }
    }
  }
  // The column rule admits zero and negative decimals, so the sign needs a test of its own.
  double n = LeadingNumber(Cols(l[1], 53, 63));
  if (!(n > 0.0)) {
    fault = TleFault{2, 53, 63, "mean motion must be positive: " + QuoteTextBytes(Cols(l[1], 53, 63))};
    return false;
  }
  return true;
}

}  // namespace

std::string TleFault::Format() const {
  std::string where = "line " + std::to_string(line);
  if (firstColumn > 0) where += ", " + FormatColumns(firstColumn, lastColumn);
  return where + ": " + text;
}

// The reason is written only on failure; after success it still holds what the caller put there.
bool CheckTwoLineElementSet(const std::string& line1, const std::string& line2, bool checkChecksums,
                            std::string& reason) {
  TleFault fault;
  if (CheckSet(line1, line2, checkChecksums, true, fault)) return true;
  reason = fault.Format();
  return false;
}

// Hands the caller's fault straight to CheckSet, for callers that need the columns themselves and
// not just the sentence.
bool CheckTwoLineElementColumns(const std::string& line1, const std::string& line2, TleFault& fault) {
  return CheckSet(line1, line2, false, false, fault);
}

bool CheckTwoLineElementColumns(const std::string& line1, const std::string& line2, std::string& reason) {
  TleFault fault;
  if (CheckSet(line1, line2, false, false, fault)) return true;
  reason = fault.Format();
  return false;
}
