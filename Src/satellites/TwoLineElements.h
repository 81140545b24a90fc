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

// Checks a name and two lines as an element set: both lines present, their line numbers, length,
// numeric columns, matching catalogue numbers and (when asked) the modulo-10 checksums, plus a
// positive mean motion. Trailing blanks and line ends are ignored.
// On failure returns false and a one-line reason.
bool CheckTwoLineElementSet(const std::string& line1, const std::string& line2, bool checkChecksums,
                            std::string& reason);

// The columns alone, as CheckTwoLineElementSet tests them, without the check digits and without
// comparing the catalogue numbers of the two lines: what a set needs to be computed at all. A set
// whose only fault is a check digit or its line-2 number passes.
bool CheckTwoLineElementColumns(const std::string& line1, const std::string& line2, std::string& reason);

// Modulo-10 checksum of the first 68 columns: digits count their value, '-' counts 1.
int TleChecksum(const std::string& line);
