#pragma once
// Measurements in IOD observation lines: one fixed-column line per measurement. Positions count
// characters of the line after its blanks, tabs and line ends are removed from both ends:
//   0-4 object number, 6-7 launch year, 9-14 launch number and piece, 16-20 station number,
//   23-30 date YYYYMMDD, 31-39 time HHMMSS and decimals, 41-42 time uncertainty MX, 44 angle-format
//   code, 45 epoch code, 47-53 right ascension, 54-60 signed declination, 62-63 positional
//   uncertainty MX, 66-69 magnitude times ten (lines of 70 characters and more).
// Readers append English messages for what they refuse; a line with an invalid field stops the text.
#include <string>

#include "observations/Measurement.h"

// Blanks, tabs and line ends: what every observation reader trims.
extern const char* const kMeasBlanks;

// A trimmed line that is empty or a comment ("//", ";", "#" first).
bool IsMeasCommentOrEmpty(const std::string& trimmed);
// Not data: empty lines and comments ("//", ";", "#") silently, other lines of 57 characters or
// fewer with "Found unknown line [...]".
bool IsIodDataLine(std::string line, MeasLines& messages);
// The record is assigned whether or not the line is valid; true only when every field read.
bool ParseIodLine(std::string line, MeasLines& messages, MeasRecord& record);
bool AddIodLine(std::string line, MeasLines& messages, MeasSet& set);
// Adds one record per data line and stops at the first data line that fails (false); the records of
// the lines before it stay. Each message begins with the file (MeasLineSource::Name, when there is
// one) and its line (LineMessage), and a stop before further lines says so (FormatStopError).
bool AddIodLines(const MeasLines& lines, MeasSet& set, MeasLines& messages);
bool AddIodLines(MeasLineSource& lines, MeasSet& set, MeasLines& messages);
// "[<source> ]line <n>: reading stopped at this line; the lines after it were not read".
std::string FormatStopError(int lineNumber, const std::string& source = std::string());

bool ParseIodDate(std::string field, MeasLines& messages, MeasDate& date);
bool ParseIodTime(std::string field, MeasLines& messages, MeasTime& time);
// Two digits M and X: M times 10 to the power X - 8.
bool ParseIodUncertainty(std::string field, MeasLines& messages, double& value);
bool ParseIodAngleCode(std::string field, MeasLines& messages, int& code);
// A column that holds no number is epoch 0 (of date).
bool ParseIodEpoch(std::string field, MeasLines& messages, int& epoch);
bool ParseIodRa(std::string field, int angleCode, MeasLines& messages, MeasRa& ra);
bool ParseIodDec(std::string field, int angleCode, MeasLines& messages, MeasDec& dec);

// lowest <= value <= highest; otherwise "Wrong field format [name]. Value [v] out of bounds [lo, hi]".
bool CheckFieldBounds(int value, int lowest, int highest, const std::string& fieldName, MeasLines& messages);
// The decimals that follow the fixed digits of a field: "890" is 0.890, "05" is 0.05, nothing is 0.
// Anything but digits (after trimming) is refused.
bool ParseDecimalFraction(std::string text, double& value);
// Hours (or degrees), minutes and seconds of a field's first six characters and the decimals after
// them; the parts are bounds checked (0 to highestWhole, 0 to 60, 0 to 60) with CheckFieldBounds.
struct SexagesimalParts {
  int whole = 0, minutes = 0, seconds = 0;
  double fraction = 0;
  // In seconds (of time or of arc).
  double TotalSeconds() const { return 3600.0 * whole + 60.0 * minutes + seconds + fraction; }
};
bool ReadSexagesimal(const std::string& text, int highestWhole, const std::string& fieldName, MeasLines& messages,
                     SexagesimalParts& parts);
// A field that is wholly one integer (blanks around it allowed), as the fixed-column readers need:
// "1x" or "5 3" are not numbers. `out` is untouched on failure.
bool ParseWholeInt(const std::string& text, int& out);
