// The one rule of the program's date fields: what a typed date must be, the Julian dates beside it, and
// where a spin step goes.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "TypedDateCases.h"
#include "core/TypedDate.h"

namespace {

// Runs tables of typed texts, Julian dates and spin steps through the date functions and checks
// both the verdict and the value left in the caller's variable. Accepted dates must survive a trip
// through the Julian date unchanged, and refused input must leave the target as it was. Fields
// builds the values with 0 in the member between month and day, and Text prints the other seven,
// so comparisons do not depend on that member and a failure shows readable dates.
DateTimeFields Fields(int y, int mo, int d, int h, int mi, int s, int ms) { return {y, mo, 0, d, h, mi, s, ms}; }

std::string Text(const DateTimeFields& f) {
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
         std::to_string(f.hour) + ":" + std::to_string(f.minute) + ":" + std::to_string(f.second) + "." +
         std::to_string(f.millisecond);
}

TEST(TypedDate, ADateThatDoesNotExistIsRefusedNotMoved) {
  using kvtest::TypedDateCase;
  // Added to the shared cases below. The years run from 1990 to 2100 inclusive, so the last
  // millisecond of 1989 and the first of 2101 are one step outside.
  const TypedDateCase more[] = {
      {"month 0", {"2026", "0", "1", "12", "0", "0", "0"}, false},
      {"day 0", {"2026", "5", "0", "12", "0", "0", "0"}, false},
      {"hour -1", {"2026", "5", "1", "-1", "0", "0", "0"}, false},
      {"minute 60", {"2026", "5", "1", "12", "60", "0", "0"}, false},
      {"second 60", {"2026", "5", "1", "12", "0", "60", "0"}, false},
      {"millisecond 1000", {"2026", "5", "1", "12", "0", "0", "1000"}, false},
      {"2100 is no leap year", {"2100", "2", "29", "0", "0", "0", "0"}, false},
      {"before the fields' years", {"1989", "12", "31", "23", "59", "59", "999"}, false},
      {"after them", {"2101", "1", "1", "0", "0", "0", "0"}, false},
      {"empty", {"2024", "7", "", "0", "0", "0", "0"}, false},
      {"a fraction", {"2024", "7", "1.5", "0", "0", "0", "0"}, false},
      {"2000 is a leap year", {"2000", "2", "29", "23", "59", "59", "999"}, true},
      {"the first moment", {"1990", "1", "1", "0", "0", "0", "0"}, true},
      {"the last moment", {"2100", "12", "31", "23", "59", "59", "999"}, true},
      {"blanks and leading zeros", {" 2024 ", "04", " 30", "07 ", "08", "09", "010"}, true},
  };
  std::vector<TypedDateCase> cases(std::begin(kvtest::kTypedDateCases), std::end(kvtest::kTypedDateCases));
  cases.insert(cases.end(), std::begin(more), std::end(more));
  for (const TypedDateCase& c : cases) {
    const wxString texts[7] = {c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4], c.texts[5], c.texts[6]};
    // A valid date with nonzero parts, so a reader that stored some fields before refusing a later
    // one would show in the comparison with before.
    DateTimeFields f = Fields(2001, 1, 1, 1, 1, 1, 1);
    const DateTimeFields before = f;
    ASSERT_EQ(ReadTypedDate(texts, 7, f), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(Text(f), Text(before)) << c.what;  // a refused date writes nothing
      continue;
    }
    // An accepted date is the date typed: the calendar gives back the same fields.
    EXPECT_TRUE(IsTypedDateValid(f)) << c.what;
    // Near 2451545 neighbouring doubles lie 2^-31 day apart, about 40 microseconds, so 59 seconds
    // 999 comes back exactly only when the conversion rounds to whole milliseconds.
    EXPECT_EQ(Text(JdToDateTimeFields(DateTimeFieldsToJd(f))), Text(f)) << c.what;
  }
  // Six fields (no millisecond) read the same way; the millisecond is then 0.
  const wxString six[6] = {"2024", "2", "29", "10", "0", "0"};
  DateTimeFields f;
  // Set beforehand so that the 0 expected below must come from the read and not from a fresh
  // struct.
  f.millisecond = 500;
  ASSERT_TRUE(ReadTypedDate(six, 6, f));
  EXPECT_EQ(Text(f), "2024-2-29 10:0:0.0");
  const wxString sixBad[6] = {"2024", "2", "30", "10", "0", "0"};
  EXPECT_FALSE(ReadTypedDate(sixBad, 6, f));
  // Other years for other fields.
  const wxString early[7] = {"1960", "3", "1", "0", "0", "0", "0"};
  EXPECT_FALSE(ReadTypedDate(early, 7, f));
  // The same texts pass once the caller hands in a range that contains 1960; without one the 1990
  // to 2100 range applies.
  EXPECT_TRUE(ReadTypedDate(early, 7, f, TypedYears{1957, 2099}));
}

TEST(TypedDate, AJulianDateTakesTheYearsOfTheCalendarFields) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // The bounds follow from 2451545, noon of 2000 January 1: ten years back are 3652 days plus the
  // half day, giving 2447892.5 for 1990 January 1 at 0h. The 111 years from there to 2101 hold
  // 40542 days, 27 of them leap days, giving 2488434.5, which is already outside.
  const Case cases[] = {
      {"0", false},          {"1000000", false},     {"99999999", false},   {"-2451545", false},
      {"abc", false},        {"", false},            {"2451545x", false},   {"nan", false},
      {"inf", false},        {"1e300", false},       {"2447892.4999", false},  // the last moment of 1989
      {"2447892.5", true},   {"2451545", true},      {" 2451545.25 ", true},   {"2488434.4999", true},
      {"2488434.5", false},  // 2101 January 1
  };
  for (const Case& c : cases) {
    double jd = 42.0;
    ASSERT_EQ(ReadTypedJd(c.text, jd), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(jd, std::stod(c.text)) << c.text;
      // The calendar fields of an accepted Julian date are a typed date the fields take.
      EXPECT_TRUE(IsTypedDateValid(JdToDateTimeFields(jd))) << c.text;
    } else {
      EXPECT_EQ(jd, 42.0) << c.text;
    }
  }
}

TEST(TypedDate, ASpinStepPastAFieldsEndCarriesIntoTheNextUnit) {
  struct Case {
    DateTimeFields from;
    int field, direction;
    DateTimeFields to;
  };
  // Day and smaller steps move along the calendar: 0:05 on March 1 less one hour is 23:05 on
  // February 28. Month and year steps keep the day where it exists and otherwise take the month's
  // last day, so January 31 plus a month gives February 28.
  const Case cases[] = {
      {Fields(2018, 3, 10, 12, 30, 20, 0), kTypedSecond, +1, Fields(2018, 3, 10, 12, 30, 21, 0)},
      {Fields(2018, 3, 10, 12, 30, 59, 0), kTypedSecond, +1, Fields(2018, 3, 10, 12, 31, 0, 0)},
      {Fields(2018, 3, 10, 12, 30, 0, 0), kTypedSecond, -1, Fields(2018, 3, 10, 12, 29, 59, 0)},
      {Fields(2018, 12, 31, 23, 59, 10, 0), kTypedMinute, +1, Fields(2019, 1, 1, 0, 0, 10, 0)},
      {Fields(2018, 3, 10, 12, 30, 20, 999), kTypedMillisecond, +1, Fields(2018, 3, 10, 12, 30, 21, 0)},
      {Fields(2018, 3, 1, 0, 5, 0, 0), kTypedHour, -1, Fields(2018, 2, 28, 23, 5, 0, 0)},
      {Fields(2018, 1, 15, 8, 0, 0, 0), kTypedMonth, -1, Fields(2017, 12, 15, 8, 0, 0, 0)},
      {Fields(2018, 12, 15, 8, 0, 0, 0), kTypedMonth, +1, Fields(2019, 1, 15, 8, 0, 0, 0)},
      {Fields(2018, 1, 31, 8, 0, 0, 0), kTypedDay, +1, Fields(2018, 2, 1, 8, 0, 0, 0)},
      {Fields(2018, 2, 28, 8, 0, 0, 0), kTypedDay, +1, Fields(2018, 3, 1, 8, 0, 0, 0)},
      {Fields(2020, 2, 28, 8, 0, 0, 0), kTypedDay, +1, Fields(2020, 2, 29, 8, 0, 0, 0)},
      {Fields(2020, 3, 1, 8, 0, 0, 0), kTypedDay, -1, Fields(2020, 2, 29, 8, 0, 0, 0)},
      {Fields(2018, 1, 31, 8, 0, 0, 0), kTypedMonth, +1, Fields(2018, 2, 28, 8, 0, 0, 0)},
      {Fields(2020, 2, 29, 8, 0, 0, 0), kTypedYear, +1, Fields(2021, 2, 28, 8, 0, 0, 0)},
      {Fields(2018, 5, 31, 8, 0, 0, 0), kTypedMonth, -1, Fields(2018, 4, 30, 8, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    DateTimeFields f = c.from;
    ASSERT_TRUE(StepTypedDate(f, c.field, c.direction)) << Text(c.from) << " field " << c.field;
    EXPECT_EQ(Text(f), Text(c.to)) << Text(c.from) << " field " << c.field << " " << c.direction;
  }
  // A step that would leave the fields' years, or that starts from a date the fields refuse, is not taken.
  const Case refused[] = {
      {Fields(1990, 6, 1, 8, 0, 0, 0), kTypedYear, -1, {}},
      {Fields(2100, 12, 15, 8, 0, 0, 0), kTypedMonth, +1, {}},
      {Fields(1990, 1, 1, 0, 0, 0, 0), kTypedMillisecond, -1, {}},
      {Fields(2100, 12, 31, 23, 59, 59, 999), kTypedSecond, +1, {}},
      {Fields(2018, 2, 30, 8, 0, 0, 0), kTypedHour, +1, {}},
  };
  for (const Case& c : refused) {
    DateTimeFields f = c.from;
    EXPECT_FALSE(StepTypedDate(f, c.field, c.direction)) << Text(c.from);
    EXPECT_EQ(Text(f), Text(c.from));
  }
}

}  // namespace
