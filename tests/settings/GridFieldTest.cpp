// Cell texts of the grid field bindings: what a record variable shows and which edited texts are
// taken back into it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/GridField.h"

namespace {

// Degrees per radian. As a scale it multiplies the stored radians on display (0.5 becomes 28.6479)
// and divides the typed degrees on reading (90 becomes pi/2).
const double kRadToDeg = 180.0 / M_PI;

struct DoubleShown {
  double value;
  double scale;
  const char* format;
  const char* text;
};

TEST(GridFieldDouble, ShowsScaledValueInItsFormat) {
  const DoubleShown cases[] = {
      {0.5, kRadToDeg, "%.4f", "28.6479"},    // radians shown as degrees
      {437.12345, 1.0, "%g", "437.123"},      // six significant digits
      {-0.001, 1.0, "%.6f", "-0.001000"},
      {1e-7, 1.0, "%g", "1e-07"},
      {2.5, 1.0, "%.1f MHz", "2.5 MHz"},      // text around the conversion is kept
      {1.5, 1.0, "%d", "1.5"},                // an integer conversion would read garbage: "%g"
      {1.5, 1.0, "%s", "1.5"},                // a string conversion would crash: "%g"
      {1.5, 1.0, "%f %f", "1.5"},             // a second argument does not exist: "%g"
      {1.5, 1.0, "%n", "1.5"},
  };
  for (const auto& c : cases) {
    // The field works through a pointer to a writable double, so the const table value is copied
    // first.
    double v = c.value;
    FieldDouble f("k", &v, c.scale, c.format);
    EXPECT_EQ(f.ToText(), wxString(c.text)) << c.format;
  }
}

// With ok false, expected is a filler that is not compared; the variable must then still hold its
// starting value.
struct DoubleRead {
  const char* text;
  double scale;
  bool ok;
  double expected;  // the stored value when ok
};

TEST(GridFieldDouble, ReadsWholeNumbersOnlyAndLeavesTheVariableOnRefusal) {
  const DoubleRead cases[] = {
      {"90", kRadToDeg, true, M_PI / 2},
      {" 12.5 ", 1.0, true, 12.5},
      {"-0.25", 1.0, true, -0.25},
      {"+3", 1.0, true, 3.0},
      {"1e3", 1.0, true, 1000.0},
      {".5", 1.0, true, 0.5},
      {"", 1.0, false, 0},
      {"   ", 1.0, false, 0},
      {"abc", 1.0, false, 0},
      {"12abc", 1.0, false, 0},
      {"12.5.1", 1.0, false, 0},
      {"1,5", 1.0, false, 0},      // decimal comma
      {"nan", 1.0, false, 0},
      {"inf", 1.0, false, 0},
      {"1e999", 1.0, false, 0},    // overflow
      {"5", 0.0, false, 0},        // a zero scale would store inf
  };
  for (const auto& c : cases) {
    // No row expects -123, so a changed variable can't be mistaken for an untouched one.
    const double sentinel = -123.0;
    double v = sentinel;
    FieldDouble f("k", &v, c.scale, "%g");
    EXPECT_EQ(f.Accepts(c.text), c.ok) << '"' << c.text << '"';
    // This has to run before FromText, which may store a value; here only Accepts has had the
    // chance to write.
    EXPECT_EQ(v, sentinel) << "Accepts changed the variable for \"" << c.text << '"';
    EXPECT_EQ(f.FromText(c.text), c.ok) << '"' << c.text << '"';
    if (c.ok)
      EXPECT_DOUBLE_EQ(v, c.expected) << '"' << c.text << '"';
    else
      EXPECT_EQ(v, sentinel) << '"' << c.text << '"';
  }
}

TEST(GridFieldDouble, FormattedTextReadsBackToTheShownValue) {
  double v = 1.234567891;
  FieldDouble f("angle", &v, kRadToDeg, "%.4f");
  const wxString shown = f.ToText();
  // A refused text would leave v at its starting value and let both checks below pass without a
  // round trip, so the test stops here.
  ASSERT_TRUE(f.FromText(shown));
  EXPECT_EQ(f.ToText(), shown);
  // Four decimals round the shown degrees by at most 0.00005; divided by the scale, that is about
  // 8.7e-7 radians.
  EXPECT_NEAR(v, 1.234567891, 0.00005 / kRadToDeg);
}

// Unlike the numeric fields, this one refuses no text and trims nothing: a single blank and "00"
// both read as true, since only "" and exactly "0" are false.
TEST(GridFieldBool, ShowsOneOrZeroAndReadsAnythingButEmptyOrZeroAsTrue) {
  bool b = true;
  FieldBool f("status", &b);
  EXPECT_EQ(f.ToText(), "1");
  b = false;
  EXPECT_EQ(f.ToText(), "0");

  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"", false}, {"0", false}, {"1", true}, {"yes", true}, {"-1", true}, {" ", true}, {"00", true}};
  for (const auto& c : cases) {
    // Starting from the opposite value makes a FromText that stores nothing fail.
    b = !c.expected;
    EXPECT_TRUE(f.Accepts(c.text));
    EXPECT_TRUE(f.FromText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(b, c.expected) << '"' << c.text << '"';
  }
}

// A leading zero does not switch to octal, so "010" gives 10. The lowest int is accepted; its
// expected value is written as a subtraction because 2147483648 alone does not fit an int.
TEST(GridFieldInt, ReadsBaseTenIntegersOnly) {
  const struct {
    const char* text;
    bool ok;
    int expected;
  } cases[] = {
      {"42", true, 42},     {" -7 ", true, -7},   {"+5", true, 5},    {"010", true, 10},
      {"", false, 0},       {"4.5", false, 0},    {"0x10", false, 0}, {"12a", false, 0},
      {"99999999999", false, 0},  // beyond int
      {"-2147483648", true, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    int v = 77;
    FieldInt f("n", &v);
    EXPECT_EQ(f.Accepts(c.text), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(f.FromText(c.text), c.ok) << '"' << c.text << '"';
    // 77 is no row's expected value, so finding it after a refusal shows that nothing was stored.
    EXPECT_EQ(v, c.ok ? c.expected : 77) << '"' << c.text << '"';
  }
  int v = -15;
  EXPECT_EQ(FieldInt("n", &v).ToText(), "-15");
}

TEST(GridFieldString, KeepsTheTextUnchanged) {
  wxString s;
  FieldString f("desc", &s);
  // Empty text, outer blanks, a comma and a non-ASCII degree sign must all survive both
  // directions, with no trimming as in the numeric fields.
  for (const wxString& text : {wxString(""), wxString("  padded, with comma "), wxString::FromUTF8("12\xC2\xB0 north")}) {
    EXPECT_TRUE(f.FromText(text));
    EXPECT_EQ(s, text);
    EXPECT_EQ(f.ToText(), text);
  }
}

}  // namespace
