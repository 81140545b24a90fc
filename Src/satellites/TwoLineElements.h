#pragma once
// Columns of a two-line element set: the lenient column readers the satellite objects use, the epoch
// conversions, the near-Earth/deep-space choice, and a strict check that says why a set is unusable.
#include <string>

#include <wx/string.h>

// Leading number of columns first..last (1-based, inclusive); 0 when there is none.
double ParseTleColumnDouble(const wxString& line, int first, int last);
long ParseTleColumnInt(const wxString& line, int first, int last);
// The same on the bytes of a line.
double ParseTleColumnDouble(const std::string& line, int first, int last);
long ParseTleColumnInt(const std::string& line, int first, int last);

// Two-digit year x 1000 + day of year with fraction -> Julian date. Years below 57 are 20xx.
double TleEpochToJd(double yearDay);
// Julian date of January 0.0 of a year (31 December 0h UT of the year before).
double JdOfYearStart(int year);

// True when the period derived from line 2 is 225 minutes or more, with the Earth model in force.
bool IsDeepSpaceTle(const char* line2);

// Where a set breaks the format and why: the line of the set (1 or 2), the columns (1-based,
// inclusive; 0 when the line is missing) and what is wrong, with the bytes it quotes escaped
// (QuoteTextBytes), so that the text is UTF-8 whatever the file held.
struct TleFault {
  int line = 0;
  int firstColumn = 0, lastColumn = 0;
  std::string text;
  // "line 2, columns 18-25: <text>".
  std::string Format() const;
};

// Checks a name and two lines as an element set: both lines present, their line numbers, length,
// numeric columns, matching catalogue numbers and (when asked) the modulo-10 checksums, plus a
// positive mean motion. Trailing blanks and line ends are ignored.
// On failure returns false and a one-line reason (TleFault::Format).
bool CheckTwoLineElementSet(const std::string& line1, const std::string& line2, bool checkChecksums,
                            std::string& reason);

// The columns alone, as CheckTwoLineElementSet tests them, without the check digits and without
// comparing the catalogue numbers of the two lines: what a set needs to be computed at all. A set
// whose only fault is a check digit or its line-2 number passes.
bool CheckTwoLineElementColumns(const std::string& line1, const std::string& line2, std::string& reason);
bool CheckTwoLineElementColumns(const std::string& line1, const std::string& line2, TleFault& fault);

// Modulo-10 checksum of the first 68 columns: digits count their value, '-' counts 1.
int TleChecksum(const std::string& line);
