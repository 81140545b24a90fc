/*
 * Turns fixed-column text lines into measurement records. AddIodLines pulls lines from a source,
 * IsIodDataLine sorts out comments and unknown lines, and ParseIodLine cuts the columns, hands
 * each to its field parser and builds the record, which AddIodLine stores only if it is valid. The
 * field parsers share ParseWholeInt, ParseDecimalFraction and CheckFieldBounds, and report by a
 * bool plus text appended to the caller's message list. The angle code has to be read before right
 * ascension and declination, because it selects the layout of both.
 */
#include "observations/IodFormat.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "core/TextUtils.h"

// The extern declaration in the header gives this pointer external linkage; a const at namespace
// scope would otherwise be private to this file.
const char* const kMeasBlanks = " \t\r\n";

namespace {

// Lines of this many characters or fewer cannot hold a measurement.
constexpr size_t kShortestIodLine = 57;
// The magnitude is read only from lines that reach its last column.
constexpr size_t kMagnitudeLineLength = 70;

std::string Trim(const std::string& text) { return TrimStd(kMeasBlanks, text); }

// The characters of a fixed field; shorter (or empty) where the line ends first.
std::string Column(const std::string& line, size_t position, size_t length) {
  // The test comes first because substr throws when the position lies beyond the end, and short
  // lines do reach this point.
  return position < line.size() ? line.substr(position, length) : std::string();
}

// Returns false so that a parser can record its message and give up in one return statement.
bool Fail(MeasLines& messages, const std::string& message) {
  messages.push_back(message);
  return false;
}

std::string WrongFormat(const std::string& field) { return "Wrong field format [" + field + "]"; }

// Hours (or degrees) and minutes of the first four characters with the decimals of the minute.
bool ReadWholeAndMinutes(const std::string& text, int highestWhole, const std::string& fieldName, MeasLines& messages,
                         int& whole, double& minutes) {
  // The text must have at least four characters, or substr throws; both callers test that first.
  // "0630500" gives whole 6 and minutes 30 + 0.5 = 30.5. The whole part may already be written
  // when a later check fails, but minutes is set only on success.
  int wholeMinutes = 0;
  double fraction = 0;
  if (!ParseWholeInt(text.substr(0, 2), whole) || !ParseWholeInt(text.substr(2, 2), wholeMinutes) ||
      !ParseDecimalFraction(text.substr(4), fraction) ||
      !CheckFieldBounds(whole, 0, highestWhole, fieldName, messages) ||
      !CheckFieldBounds(wholeMinutes, 0, 60, fieldName, messages))
    return false;
  minutes = wholeMinutes + fraction;
  return true;
}

}  // namespace

bool ParseWholeInt(const std::string& text, int& out) {
  const std::string t = Trim(text);
  size_t digitsFrom = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  // A blank field and a lone sign both end here, so an empty column is a failure and not a zero.
  if (digitsFrom >= t.size()) return false;
  for (size_t i = digitsFrom; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  return ParseStdInt(t, out);  // also refuses numbers beyond the int range
}

bool ReadSexagesimal(const std::string& text, int highestWhole, const std::string& fieldName, MeasLines& messages,
                     SexagesimalParts& parts) {
  // Filled locally and copied at the end, so the caller's parts stay untouched on failure. The
  // length test stands first because the substr calls need six characters. "123456789" gives 12,
  // 34, 56 and 0.789, a total of 45296.789 seconds. ParseWholeInt accepts signs, so it is the
  // lower bound of 0 that refuses a part such as "-1".
  SexagesimalParts read;
  if (text.size() < 6 || !ParseWholeInt(text.substr(0, 2), read.whole) ||
      !ParseWholeInt(text.substr(2, 2), read.minutes) || !ParseWholeInt(text.substr(4, 2), read.seconds) ||
      !ParseDecimalFraction(text.substr(6), read.fraction) ||
      !CheckFieldBounds(read.whole, 0, highestWhole, fieldName, messages) ||
      !CheckFieldBounds(read.minutes, 0, 60, fieldName, messages) ||
      !CheckFieldBounds(read.seconds, 0, 60, fieldName, messages))
    return false;
  parts = read;
  return true;
}

// The field parsers add their own general message after this one, so a value out of bounds leaves
// two: first the numbers, then the refused field.
bool CheckFieldBounds(int value, int lowest, int highest, const std::string& fieldName, MeasLines& messages) {
  if (value >= lowest && value <= highest) return true;
  return Fail(messages, WrongFormat(fieldName) + ". Value [" + IntToStdString(value) + "] out of bounds [" +
                            IntToStdString(lowest) + ", " + IntToStdString(highest) + "]");
}

bool ParseDecimalFraction(std::string text, double& value) {
  const std::string digits = Trim(text);
  if (digits.empty()) {
    value = 0;
    return true;
  }
  // A sign, a point or a letter among the decimals would read as a plausible but wrong number.
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  int whole = 0;
  if (!ParseStdInt(text, whole)) return false;
  // The number of digits carries the leading zeros that the integer loses: "050" reads as 50 with
  // three digits, hence 0.050.
  value = whole * std::pow(10.0, -static_cast<double>(digits.size()));
  return true;
}

// Expects text that is already trimmed; with blanks in front, a comment mark would not be
// recognised.
bool IsMeasCommentOrEmpty(const std::string& trimmed) {
  return trimmed.empty() || trimmed.compare(0, 2, "//") == 0 || trimmed[0] == ';' || trimmed[0] == '#';
}

// False covers both the silent and the reported case, so a line that is too short leaves a message
// but does not stop AddIodLines. Data begins at 58 characters after trimming.
bool IsIodDataLine(std::string line, MeasLines& messages) {
  const std::string trimmed = Trim(line);
  if (IsMeasCommentOrEmpty(trimmed)) return false;
  if (trimmed.size() > kShortestIodLine) return true;
  messages.push_back("Found unknown line [" + trimmed + "]");
  return false;
}

bool ParseIodDate(std::string field, MeasLines& messages, MeasDate& date) {
  const std::string t = Trim(field);
  int year = 0, month = 0, day = 0;
  // The chain stops at the first failure, so at most one bounds message appears, with the day
  // tested before month and year. The length test guards the substr calls.
  const bool ok = t.size() == 8 && ParseWholeInt(t.substr(0, 4), year) && ParseWholeInt(t.substr(4, 2), month) &&
                  ParseWholeInt(t.substr(6, 2), day) && CheckFieldBounds(day, 1, 31, "date", messages) &&
                  CheckFieldBounds(month, 1, 12, "date", messages) &&
                  CheckFieldBounds(year, 1957, 9999, "date", messages);
  if (!ok) return Fail(messages, WrongFormat("date") + ".");
  date = MeasDate(year, month, day);
  return true;
}

bool ParseIodTime(std::string field, MeasLines& messages, MeasTime& time) {
  SexagesimalParts t;
  if (!ReadSexagesimal(Trim(field), 24, "time", messages, t)) return Fail(messages, WrongFormat("time") + ".");
  // Decimals are cut to milliseconds, not rounded: a longer fraction such as .9999 becomes 999 and
  // cannot spill over into a full 1000.
  time = MeasTime(t.whole, t.minutes, t.seconds, static_cast<int>(std::trunc(t.fraction * 1000)));
  return true;
}

bool ParseIodUncertainty(std::string field, MeasLines& messages, double& value) {
  int mantissa = 0, exponent = 0;
  // Each character is parsed alone, so a blank or a sign in either place fails the field, and with
  // it the line. "56" gives 5 times 10 to the power -2, which is 0.05.
  if (!ParseWholeInt(Column(field, 0, 1), mantissa) || !ParseWholeInt(Column(field, 1, 1), exponent)) {
    value = 0;
    return Fail(messages, "Error while parsing uns. field [" + field + "]");
  }
  value = mantissa * std::pow(10.0, exponent - 8);
  return true;
}

bool ParseIodAngleCode(std::string field, MeasLines& messages, int& code) {
  if (!ParseWholeInt(field, code)) return false;
  // Only 4 to 6 are refused here. Other codes without a layout, such as 0 or 8, pass and are
  // refused by ParseIodRa. The code is already written when it is refused, so the record still
  // shows it.
  if (code >= 4 && code <= 6) return Fail(messages, "Not supported angle type [" + field + "]");
  return true;
}

bool ParseIodEpoch(std::string field, MeasLines& messages, int& epoch) {
  int value = 0;
  if (!ParseWholeInt(field, value)) {
    epoch = kEpochOfDate;
    return true;
  }
  // The epoch of date is let through before the range test, so it is accepted whatever the range
  // holds. A refused value leaves epoch as the caller set it.
  if (value != kEpochOfDate && !CheckFieldBounds(value, kEpochB1900, kEpochJ2050, "epoch", messages))
    return Fail(messages, "Not supported epoch type [" + field + "]");
  epoch = value;
  return true;
}

bool ParseIodRa(std::string field, int angleCode, MeasLines& messages, MeasRa& ra) {
  // The result is in turns. Codes 1 and 7 read hours, minutes and seconds; codes 2 and 3 read
  // hours and minutes with decimals. "1200000" under code 1 is 43200 seconds, or 12 hours, and
  // gives 0.5.
  const std::string t = Trim(field);
  double turns = 0;
  if (angleCode == 1 || angleCode == 7) {
    SexagesimalParts parts;
    if (!ReadSexagesimal(t, 24, "alpha", messages, parts)) return Fail(messages, WrongFormat("alpha"));
    turns = parts.TotalSeconds() / 3600 / 24;
  } else if (angleCode == 2 || angleCode == 3) {
    int hours = 0;
    double minutesWithDecimals = 0;
    if (t.size() < 4 || !ReadWholeAndMinutes(t, 24, "alpha", messages, hours, minutesWithDecimals))
      return Fail(messages, WrongFormat("alpha"));
    turns = (minutesWithDecimals * 60 + 3600.0 * hours) / 3600 / 24;
  } else {
    return Fail(messages, "Unknown angle type in field [alpha]");
  }
  ra = MeasRa(turns);
  return true;
}

bool ParseIodDec(std::string field, int angleCode, MeasLines& messages, MeasDec& dec) {
  // The sign column is part of the layout: a field without it is shifted, and its digits would be
  // read from the wrong columns.
  if (field.empty() || (field[0] != '+' && field[0] != '-')) return Fail(messages, WrongFormat("delta"));
  // The sign is taken off first and applied to the finished value. Parsed together with the
  // degrees it would be lost for "-00", and half a degree south would turn north.
  const int sign = field[0] == '-' ? -1 : 1;
  const std::string t = Trim(field.substr(1));
  int degrees = 0;
  double fraction = 0, value = 0;
  // A code that no branch below handles leaves this false and so ends as a wrong format.
  bool ok = false;
  if (angleCode == 1) {
    SexagesimalParts parts;
    ok = ReadSexagesimal(t, 90, "delta", messages, parts);
    value = parts.TotalSeconds() / 3600;
  } else if (angleCode == 2) {
    double minutesWithDecimals = 0;
    ok = t.size() >= 4 && ReadWholeAndMinutes(t, 90, "delta", messages, degrees, minutesWithDecimals);
    value = (minutesWithDecimals * 60 + 3600.0 * degrees) / 3600;
  } else if (angleCode == 3 || angleCode == 7) {
    ok = t.size() >= 2 && ParseWholeInt(t.substr(0, 2), degrees) && ParseDecimalFraction(t.substr(2), fraction) &&
         CheckFieldBounds(degrees, 0, 90, "delta", messages);
    value = degrees + fraction;
  }
  // Each part may be in bounds while the whole lies beyond the pole (90 degrees 30 minutes).
  if (!ok || value > 90) return Fail(messages, WrongFormat("delta"));
  // Degrees become signed turns: "-450000" is 45 degrees under code 1, 2 or 3 and gives -0.125.
  dec = MeasDec(value / 360 * sign);
  return true;
}

bool ParseIodLine(std::string line, MeasLines& messages, MeasRecord& record) {
  line = Trim(line);
  // An unreadable object or station number becomes -1 and does not make the line invalid.
  int object = -1, station = -1;
  if (!ParseWholeInt(Column(line, 0, 5), object)) object = -1;
  if (!ParseWholeInt(Column(line, 16, 5), station)) station = -1;

  std::string intDes;
  const std::string yearText = Column(line, 6, 2), piece = Column(line, 9, 6);
  int yy = 0;
  // The designation is optional: without a readable year or a piece it stays empty. Year "98"
  // gives 1998 and "05" gives 2005; the piece is appended with whatever blanks its columns hold.
  if (!yearText.empty() && !piece.empty() && ParseWholeInt(yearText, yy))
    intDes = IntToStdString(yy > 57 ? 1900 + yy : 2000 + yy) + "-" + piece;

  MeasDate date;
  MeasTime time;
  double timeUncertainty = 0, posUncertainty = 0;
  int angleCode = 0, epoch = 0;
  MeasRa ra;
  MeasDec dec;
  // Evaluation stops at the first field that fails, so the messages concern that field alone and
  // later fields keep their initial values in the record. Keep the angle code ahead of the two
  // angles.
  const bool valid = ParseIodDate(Column(line, 23, 8), messages, date) &&
                     ParseIodTime(Column(line, 31, 9), messages, time) &&
                     ParseIodUncertainty(Column(line, 41, 2), messages, timeUncertainty) &&
                     ParseIodAngleCode(Column(line, 44, 1), messages, angleCode) &&
                     ParseIodEpoch(Column(line, 45, 1), messages, epoch) &&
                     ParseIodRa(Column(line, 47, 7), angleCode, messages, ra) &&
                     ParseIodDec(Column(line, 54, 7), angleCode, messages, dec) &&
                     ParseIodUncertainty(Column(line, 62, 2), messages, posUncertainty);

  // 999 stands for no magnitude, whether the line is too short or the column does not read;
  // neither makes the line invalid. A column read as 85 gives 8.5.
  double magnitude = 999;
  if (line.size() >= kMagnitudeLineLength && ParseStdDouble(Column(line, 66, 4), magnitude))
    magnitude /= 10;
  else
    magnitude = 999;

  record = MeasRecord(object, intDes, station, date, time, timeUncertainty, angleCode, epoch, ra, dec,
                      posUncertainty, magnitude);
  return valid;
}

bool AddIodLine(std::string line, MeasLines& messages, MeasSet& set) {
  MeasRecord record;
  const bool valid = ParseIodLine(line, messages, record);
  if (valid) set.Add(std::move(record));
  return valid;
}

std::string FormatStopError(int lineNumber, const std::string& source) {
  return LineMessage(source, lineNumber, "reading stopped at this line; the lines after it were not read");
}

bool AddIodLines(const MeasLines& lines, MeasSet& set, MeasLines& messages) {
  MeasTextLines text(lines);
  return AddIodLines(text, set, messages);
}

bool AddIodLines(MeasLineSource& lines, MeasSet& set, MeasLines& messages) {
  std::string line;
  int number = 0;
  while (lines.Next(line)) {
    ++number;
    // Marks where this line's messages begin, so that the prefix is not added again to messages of
    // earlier lines or of the caller.
    const size_t before = messages.size();
    const bool failed = IsIodDataLine(line, messages) && !AddIodLine(line, messages, set);
    // A message is of use only with the file and line it is about, and they stand first: a long
    // message is cut at its end.
    for (size_t m = before; m < messages.size(); ++m) messages[m] = LineMessage(lines.Name(), number, messages[m]);
    if (!failed) continue;
    // The failing line and everything after it are left out of the set.
    while (lines.Next(line)) {
      if (Trim(line).empty()) continue;
      messages.push_back(FormatStopError(number, lines.Name()));
      break;
    }
    return false;
  }
  return true;
}
