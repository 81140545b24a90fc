#pragma once
// The magnitude and name file: standard magnitudes and sizes of satellites by NORAD number, one
// fixed-column line each.
#include <functional>
#include <string>
#include <unordered_map>

// Standard magnitude and sizes of one satellite from the magnitude and name file.
struct SatMagnitudeRecord {
  int norad = 0;
  float stdMagnitude = 999.0f;
  float size1 = -1.0f, size2 = -1.0f, size3 = -1.0f;  // -1 when the file gives none
  int shape = 0;                                      // one character of the file, 0 when none
};

using SatMagnitudeTable = std::unordered_map<int, SatMagnitudeRecord>;

// Where a line of the file gives no record and why: the file's line, the columns (1-based, counted
// from the line's first character that is not blank) and what is wrong, with the bytes it quotes
// escaped (QuoteTextBytes).
struct MagnitudeLineFault {
  int line = 0;
  int firstColumn = 0, lastColumn = 0;
  std::string text;
};

// Adds a record for every line of the file's bytes that holds a NORAD number in columns 1-5 and a
// standard magnitude from -30 to 100 in columns 37-41 (a later line of a number replaces an earlier
// one); other lines are skipped, the first of them described in firstSkipped when given. A damaged
// line (no NORAD number, a magnitude that is no number or none from -30 to 100, a size beyond the range
// of the record's floats) is also told to refused when given; a comment line ("#", "//", ";") and a
// name without a magnitude (blank columns 37-41) are not. Returns how many lines were taken. With `enough` above 0 the reading stops once that
// many lines are taken (a caller that asks only whether the file holds a record reads no further).
size_t ReadMagnitudeBytes(const std::string& bytes, SatMagnitudeTable& table,
                          MagnitudeLineFault* firstSkipped = nullptr,
                          const std::function<void(const MagnitudeLineFault&)>& refused = nullptr,
                          size_t enough = 0);
