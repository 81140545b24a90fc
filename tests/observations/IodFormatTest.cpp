// Measurements read from IOD observation lines: every field from its columns, the bounds of each
// field with the messages for what is refused, and the stop at the first bad data line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "observations/IodFormat.h"

namespace {

struct Expected {
  const char* line;
  int object;
  const char* intDes;
  int station;
  int year, month, day, hour, minute, second, millisecond;
  double timeUncertainty;  // s
  int angleCode, epochCode;
  double raSeconds;   // seconds of time
  double decSeconds;  // signed seconds of arc
  double posUncertainty;
  double magnitude;
};

// Lines written the way observers send them; the values worked out by hand from the columns.
const Expected kLines[] = {
    // Right ascension in minutes with decimals, declination in minutes with decimals, J2000.
    {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000", 23794, "1996-010A  ", 2701,
     2004, 5, 6, 1, 26, 14, 270, 0.1, 2, 5, 11 * 3600 + 0.114 * 60, -(18 * 3600 + 42.98 * 60), 3, 2.0},
    // Seconds of time, seconds of arc.
    {"28868 05 016A   4353 G 20240530172939920 17 15 2034500+400000 37 S+055 10", 28868, "2005-016A  ", 4353, 2024,
     5, 30, 17, 29, 39, 920, 0.1, 1, 5, 20 * 3600 + 34 * 60 + 50, 40 * 3600, 0.3, 5.5},
    // Decimal degrees; no decimals of the second; no magnitude.
    {"12345 98 067AB  0433 E 19991231235959    18 35 0512345+123456 26", 12345, "1998-067AB ", 433, 1999, 12, 31,
     23, 59, 59, 0, 1, 3, 5, 5 * 3600 + 12.345 * 60, 12.3456 * 3600, 0.02, 999},
    // Year 57 is 2057; a blank epoch column is "of date".
    {"90001 57 001A   9999 P 20230101000000    27 7  1200500-051234 17", 90001, "2057-001A  ", 9999, 2023, 1, 1, 0,
     0, 0, 0, 0.2, 7, 0, 12 * 3600 + 50, -5.1234 * 3600, 0.1, 999},
    // Indented by blanks and a tab: positions count from the first character; B1950.
    {"  \t00694 63 047A   4171 G 20250117234500125 16 14 0921450+455432 18 I+065", 694, "1963-047A  ", 4171, 2025, 1,
     17, 23, 45, 0, 125, 0.01, 1, 4, 9 * 3600 + 21 * 60 + 45, 45 * 3600 + 54 * 60 + 32, 1, 6.5},
    // Object and station that are not numbers do not stop the line.
    {"T0001 14 900A   ABCD G 20221115200000123 36 15 2359599+894500 55", -1, "2014-900A  ", -1, 2022, 11, 15, 20, 0, 0,
     123, 0.03, 1, 5, 23 * 3600 + 59 * 60 + 59.9, 89 * 3600 + 45 * 60, 0.005, 999},
    // Hour 24 and second 60 pass as written; the declination of zero has the minus sign.
    {"24000 00 001A   4353 G 20240101240060    17 15 0000000+000000 17", 24000, "2000-001A  ", 4353, 2024, 1, 1, 24,
     0, 60, 0, 0.1, 1, 5, 0, 0, 0.1, 999},
    // 69 characters: the magnitude columns are not read.
    {"28868 05 016A   4353 G 20240530172939920 17 15 2034500+400000 37 S+05", 28868, "2005-016A  ", 4353, 2024, 5, 30,
     17, 29, 39, 920, 0.1, 1, 5, 20 * 3600 + 34 * 60 + 50, 40 * 3600, 0.3, 999},
};

TEST(IodLine, EveryFieldIsReadFromItsColumns) {
  for (const Expected& e : kLines) {
    SCOPED_TRACE(e.line);
    MeasLines messages;
    MeasRecord r;
    ASSERT_TRUE(ParseIodLine(e.line, messages, r));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(r.objectNumber, e.object);
    EXPECT_EQ(r.GetIntDes(), e.intDes);
    EXPECT_EQ(r.stationNumber, e.station);
    EXPECT_EQ(r.date.year, e.year);
    EXPECT_EQ(r.date.month, e.month);
    EXPECT_EQ(r.date.day, e.day);
    EXPECT_EQ(r.time.hour, e.hour);
    EXPECT_EQ(r.time.minute, e.minute);
    EXPECT_EQ(r.time.second, e.second);
    EXPECT_EQ(r.time.millisecond, e.millisecond);
    EXPECT_NEAR(r.timeUncertainty, e.timeUncertainty, 1e-12);
    EXPECT_EQ(r.angleCode, e.angleCode);
    EXPECT_EQ(r.epochCode, e.epochCode);
    EXPECT_NEAR(r.ra.GetTurns() * 86400, e.raSeconds, 1e-6);
    EXPECT_NEAR(r.dec.GetTurns() * 360 * 3600, e.decSeconds, 1e-6);
    EXPECT_NEAR(r.posUncertainty, e.posUncertainty, 1e-12);
    EXPECT_DOUBLE_EQ(r.magnitude, e.magnitude);
    EXPECT_FALSE(r.stationFound);
  }
}

TEST(IodLine, TheInstantIsTakenAsWrittenAndCarriesInTheJulianDate) {
  MeasLines messages;
  MeasRecord r;
  ASSERT_TRUE(ParseIodLine(kLines[6].line, messages, r));
  // 2024 January 1 at 24:00:60 is January 2 at 00:01:00.
  EXPECT_NEAR(r.jd, 2460311.5 + 60.0 / 86400, 1e-9);
  EXPECT_EQ(r.dec.GetSign(), -1);
  EXPECT_EQ(r.dec.Format(0, true, ":"), "-00:00:00");
}

// A valid line with one field replaced (positions count from 0).
std::string WithField(size_t position, const std::string& text) {
  std::string line = kLines[1].line;
  return line.replace(position, text.size(), text);
}

TEST(IodLine, ABadFieldRefusesTheLineWithItsMessages) {
  const struct {
    std::string line;
    std::vector<std::string> messages;
  } cases[] = {
      {WithField(27, "13"), {"Wrong field format [date]. Value [13] out of bounds [1, 12]", "Wrong field format [date]."}},
      {WithField(29, "32"), {"Wrong field format [date]. Value [32] out of bounds [1, 31]", "Wrong field format [date]."}},
      {WithField(23, "1956"),
       {"Wrong field format [date]. Value [1956] out of bounds [1957, 9999]", "Wrong field format [date]."}},
      // Digits followed by something else are not a number.
      {WithField(30, "x"), {"Wrong field format [date]."}},
      {WithField(31, "25"), {"Wrong field format [time]. Value [25] out of bounds [0, 24]", "Wrong field format [time]."}},
      {WithField(35, "x9"), {"Wrong field format [time]."}},
      {WithField(37, "-20"), {"Wrong field format [time]."}},
      {WithField(41, "1x"), {"Error while parsing uns. field [1x]"}},
      {WithField(44, "5"), {"Not supported angle type [5]"}},
      {WithField(44, "8"), {"Unknown angle type in field [alpha]"}},
      {WithField(44, "0"), {"Unknown angle type in field [alpha]"}},
      // An angle code that is not a digit stops the line without a word.
      {WithField(44, "X"), {}},
      {WithField(45, "1"), {"Wrong field format [epoch]. Value [1] out of bounds [3, 6]", "Not supported epoch type [1]"}},
      {WithField(45, "7"), {"Wrong field format [epoch]. Value [7] out of bounds [3, 6]", "Not supported epoch type [7]"}},
      {WithField(49, "61"),
       {"Wrong field format [alpha]. Value [61] out of bounds [0, 60]", "Wrong field format [alpha]"}},
      {WithField(55, "91"),
       {"Wrong field format [delta]. Value [91] out of bounds [0, 90]", "Wrong field format [delta]"}},
      // Parts within their bounds, the whole beyond the pole.
      {WithField(55, "9030"), {"Wrong field format [delta]"}},
      // The sign column holds a blank: the digits would be read one column off.
      {WithField(54, " "), {"Wrong field format [delta]"}},
      {WithField(62, "  "), {"Error while parsing uns. field [  ]"}},
      // The line ends before the positional uncertainty.
      {std::string(kLines[1].line).substr(0, 61), {"Error while parsing uns. field []"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MeasLines messages;
    MeasRecord r;
    EXPECT_FALSE(ParseIodLine(c.line, messages, r));
    EXPECT_EQ(messages, c.messages);
    // The fields read before the bad one still reach the record.
    EXPECT_EQ(r.objectNumber, 28868);
  }
}

TEST(IodLine, OnlyLongLinesAreDataAndCommentsPassSilently) {
  const std::string full = kLines[1].line;
  const struct {
    std::string line;
    bool data;
    std::vector<std::string> messages;
  } cases[] = {
      {"", false, {}},
      {" \t\r\n", false, {}},
      {"// " + full, false, {}},
      {"; " + full, false, {}},
      {"  # " + full, false, {}},
      {full.substr(0, 57), false, {"Found unknown line [" + full.substr(0, 57) + "]"}},
      {"  " + full.substr(0, 57) + " \r\n", false, {"Found unknown line [" + full.substr(0, 57) + "]"}},
      {full.substr(0, 58), true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MeasLines messages;
    EXPECT_EQ(IsIodDataLine(c.line, messages), c.data);
    EXPECT_EQ(messages, c.messages);
  }
}

// Each message names its line, and a stop before further lines says that they were not read.
TEST(IodLines, ReadingStopsAtTheFirstBadDataLineAndKeepsWhatCameBefore) {
  const MeasLines lines = {
      kLines[1].line, "# a comment", "Observer: somebody", WithField(27, "13"), kLines[2].line,
  };
  MeasSet set;
  MeasLines messages;
  EXPECT_FALSE(AddIodLines(lines, set, messages));
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_EQ(set.records[0].objectNumber, 28868);
  EXPECT_EQ(messages, (MeasLines{"line 3: Found unknown line [Observer: somebody]",
                                 "line 4: Wrong field format [date]. Value [13] out of bounds [1, 12]",
                                 "line 4: Wrong field format [date].",
                                 "line 4: reading stopped at this line; the lines after it were not read"}));

  // A bad last line (blank lines after it hold nothing) stops nothing further: no word of a stop. An
  // angle code that is no digit has no message of its own; the stop still names its line.
  const struct {
    MeasLines lines;
    MeasLines messages;
  } stops[] = {
      {{kLines[1].line, WithField(27, "13"), "", " \t"},
       {"line 2: Wrong field format [date]. Value [13] out of bounds [1, 12]", "line 2: Wrong field format [date]."}},
      {{WithField(44, "x"), kLines[1].line},
       {"line 1: reading stopped at this line; the lines after it were not read"}},
  };
  for (const auto& c : stops) {
    set.Clear();
    messages.clear();
    EXPECT_FALSE(AddIodLines(c.lines, set, messages));
    EXPECT_EQ(messages, c.messages);
  }

  // Without the bad line everything is read, in order.
  set.Clear();
  messages.clear();
  EXPECT_TRUE(AddIodLines({kLines[1].line, kLines[2].line, kLines[0].line}, set, messages));
  ASSERT_EQ(set.GetCount(), 3);
  EXPECT_EQ(set.records[2].objectNumber, 23794);
}

TEST(IodFields, UncertaintyIsAMantissaAndAPowerOfTenAboveEight) {
  const struct {
    const char* field;
    bool ok;
    double value;
  } cases[] = {{"18", true, 1}, {"59", true, 50}, {"16", true, 0.01}, {"90", true, 9e-8},
               {"  ", false, 0}, {"1", false, 0}, {"-1", false, 0}, {"a8", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    MeasLines messages;
    double value = -1;
    EXPECT_EQ(ParseIodUncertainty(c.field, messages, value), c.ok);
    EXPECT_NEAR(value, c.value, 1e-15);
    EXPECT_EQ(messages.size(), c.ok ? 0u : 1u);
  }
}

TEST(IodFields, DecimalFractionsAreTheDigitsAfterTheFixedPart) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"890", true, 0.89}, {"5", true, 0.5},    {"05", true, 0.05}, {"", true, 0},
               {"   ", true, 0},    {" 8 ", true, 0.8},  {"-5", false, 0},   {"+5", false, 0},
               {"5a", false, 0},    {"5 3", false, 0},   {".5", false, 0},   {"12345678901", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    EXPECT_EQ(ParseDecimalFraction(c.text, value), c.ok);
    EXPECT_NEAR(value, c.value, 1e-15);
  }
  // The decimals of a time become whole milliseconds without losing one to rounding.
  for (int ms = 0; ms < 1000; ++ms) {
    char field[16];
    std::snprintf(field, sizeof field, "120000%03d", ms);
    MeasLines messages;
    MeasTime time;
    ASSERT_TRUE(ParseIodTime(field, messages, time));
    ASSERT_EQ(time.millisecond, ms) << field;
  }
}

TEST(IodFields, BoundsIncludeBothEnds) {
  MeasLines messages;
  EXPECT_TRUE(CheckFieldBounds(0, 0, 60, "x", messages));
  EXPECT_TRUE(CheckFieldBounds(60, 0, 60, "x", messages));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(CheckFieldBounds(-1, 0, 60, "minute", messages));
  EXPECT_EQ(messages, MeasLines{"Wrong field format [minute]. Value [-1] out of bounds [0, 60]"});
}

TEST(IodFields, WholeNumbersAllowBlanksAroundButNothingElse) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"25544", true, 25544}, {" 5", true, 5},   {"5 ", true, 5},   {"-12", true, -12}, {"+7", true, 7},
               {"", false, 0},         {"  ", false, 0},  {"1x", false, 0},  {"5 3", false, 0},  {"-", false, 0},
               {"0x1", false, 0},      {"99999999999", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int value = 0;
    EXPECT_EQ(ParseWholeInt(c.text, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
