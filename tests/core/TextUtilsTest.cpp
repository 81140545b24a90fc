// Field splitting, number parsing with ranges, comment lines and angle texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <locale>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/TextUtils.h"

namespace {

// Runs the text helpers of core/TextUtils.h through tables of inputs and expected results. A test
// loops over its rows, calls a helper or a pair of related ones, and streams the offending text
// into the failure message. Output variables start at marker values such as -777, 99 or
// "unchanged", which shows whether a failed call wrote to them or left them alone. Items and
// Strings bring toolkit arrays into standard vectors, which compare directly with a braced list.
// The rows fix where similar helpers differ: Tokenize against SplitStd, and ParseIntInRange
// against ParseStdInt.
std::vector<std::string> Items(const wxArrayString& a) { return ArrayStringToStdVector(a); }
using Strings = std::vector<std::string>;

// With the blank delimiter a run of blanks is one separator and blanks at the ends add nothing.
// With another delimiter each occurrence separates two fields, so "a,,b," gives four, the last one
// empty, and "," gives two. An empty text still gives no field rather than one empty field.
TEST(TokenizeTest, SplitsTrimsAndKeepsEmptyFields) {
  struct Case {
    const char* text;
    const char* delimiter;
    Strings want;
  };
  const Case cases[] = {
      {"  a \t b  ", " ", {"a", "b"}},
      {"1 2   3", " ", {"1", "2", "3"}},
      {"a\t\tb", " ", {"a", "b"}},  // tabs count as blanks only with the blank delimiter
      {"a,,b,", ",", {"a", "", "b", ""}},
      {" x | y |z ", "|", {"x", "y", "z"}},
      {" | a |  | b | ", "|", {"", "a", "", "b", ""}},
      {"a\tb", ",", {"a\tb"}},
      {",", ",", {"", ""}},
      {"a", ",", {"a"}},
      {"   ", " ", {}},
      {"\t", " ", {}},
      {"", ",", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Items(Tokenize(c.text, c.delimiter)), c.want) << "\"" << c.text << "\"";
  // A reader that wants four items is handed one more when there are more, and no more than that.
  EXPECT_EQ(Items(Tokenize("1 2 3 4", " ", 4)), Strings({"1", "2", "3", "4"}));
  EXPECT_EQ(Items(Tokenize(" 1 2  3 4 5 6 7", " ", 4)), Strings({"1", "2", "3", "4", "5"}));
  // Empty fields count towards the limit: with a limit of 1, splitting ends after "a" and the
  // empty field behind it, and "b" and "c" are not returned.
  EXPECT_EQ(Items(Tokenize("a,,b,c", ",", 1)), Strings({"a", ""}));
}

TEST(FieldTest, FieldsAndSubFields) {
  wxString out = "unchanged";
  // Indexes count from 0, so index 2 is the third field and index 3 lies just past the end.
  EXPECT_TRUE(GetField("1|2|3", "|", 2, out));
  EXPECT_EQ(out, "3");
  out = "unchanged";
  EXPECT_FALSE(GetField("1|2|3", "|", 3, out));
  EXPECT_EQ(out, "unchanged");
  // The outer split picks group 1, " c , d", and the inner split picks its item 1, which comes
  // back without its blanks.
  EXPECT_TRUE(GetSubField("a,b; c , d", ";", 1, ",", 1, out));
  EXPECT_EQ(out, "d");
  // Either index may be the one that misses: here there is no third group, in the next call the
  // first group has no third item.
  EXPECT_FALSE(GetSubField("a,b;c,d", ";", 2, ",", 0, out));
  EXPECT_FALSE(GetSubField("a,b;c,d", ";", 0, ",", 2, out));
}

// Lines of the delimited data files, good and broken: the value or the failure.
TEST(FieldTest, IntegerFieldsWithRanges) {
  struct Case {
    const char* line;
    const char* delimiter;
    size_t index;
    int min, max;
    bool ok;
    int value;  // the out value afterwards (starts at -777)
  };
  // The stored value tells failures apart. A field that does not exist leaves -777; an existing
  // field that does not begin with a number stores 0; one with a tail stores the number read so
  // far, 12 for "12x". A number too large for int is stored as the largest int. The empty line has
  // no field 0 at all, hence -777, while the empty middle field of "a,,b" exists and gives 0.
  const Case cases[] = {
      {"10 20 30", " ", 1, 0, 100, true, 20},
      {"10\t20\t30", " ", 2, 0, 100, true, 30},
      {"25544,ISS,1", ",", 0, 1, 99999, true, 25544},
      {"-5", " ", 0, -10, 10, true, -5},
      {"15", " ", 0, 0, 10, false, 15},  // out of range: the number is still stored
      {"10 20", " ", 2, 0, 100, false, -777},
      {"a,,b", ",", 1, 0, 100, false, 0},  // empty field
      {"12x", " ", 0, 0, 100, false, 12},  // nothing may follow the number
      {"1.5", " ", 0, 0, 100, false, 1},
      {"x", " ", 0, 0, 100, false, 0},
      {"99999999999", " ", 0, 0, 100, false, 2147483647},
      {"", ",", 0, 0, 100, false, -777},
  };
  for (const Case& c : cases) {
    int v = -777;
    EXPECT_EQ(GetFieldInt(c.line, c.delimiter, c.index, c.min, c.max, v), c.ok) << c.line;
    EXPECT_EQ(v, c.value) << c.line;
  }
  int v = 0;
  EXPECT_TRUE(GetSubFieldInt("1,2;3,4", ";", 1, ",", 0, 0, 9, v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(GetSubFieldInt("1,2;3,40", ";", 1, ",", 1, 0, 9, v));
  EXPECT_EQ(v, 40);
}

TEST(FieldTest, RealNumbersWithRanges) {
  struct Case {
    const char* text;
    double min, max;
    bool ok;
    double value;
  };
  // Blanks may precede the number but not follow it: "1.5 " fails although 1.5 is stored. The
  // decimal sign is a point, so "1,5" stops at the comma with 1. The texts "nan" and "inf" are
  // refused and leave 0, so no such value reaches the caller.
  const Case cases[] = {
      {"1.5", 0, 2, true, 1.5},     {" -0.25", -1, 0, true, -0.25}, {"1e3", 0, 1e4, true, 1000},
      {"2.5", 0, 2, false, 2.5},    {"1,5", 0, 2, false, 1},        {"1.5 ", 0, 2, false, 1.5},
      {"", 0, 2, false, 0},         {"abc", 0, 2, false, 0},        {"nan", -1e300, 1e300, false, 0},
      {"inf", -1e300, 1e300, false, 0},
  };
  for (const Case& c : cases) {
    double v = -777;
    EXPECT_EQ(ParseDoubleInRange(c.text, c.min, c.max, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  double d = 0;
  EXPECT_TRUE(GetFieldDouble("x 51.5 y", " ", 1, -90, 90, d));
  EXPECT_DOUBLE_EQ(d, 51.5);
  EXPECT_FALSE(GetFieldDouble("x 91.5 y", " ", 1, -90, 90, d));
  EXPECT_TRUE(GetSubFieldDouble("a;1.25,2.5", ";", 1, ",", 1, 0, 3, d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  int i = 0;
  EXPECT_TRUE(ParseIntInRange(" 7", 0, 9, i));
  EXPECT_FALSE(ParseIntInRange("7 ", 0, 9, i));
}

TEST(ColumnTest, FixedColumns) {
  struct Case {
    const char* line;
    int first, last;
    bool ok;
    int value;
  };
  // Columns count from 1 and both ends are included. Blanks around the number are accepted, so
  // columns 1 to 6 of "  42  x" read 42, while column 7 takes in the x and fails. A last column
  // beyond the line is cut to its length; a first column beyond it fails. Unlike GetFieldInt, a
  // failure here leaves the output as it was: -1, not the 42 already seen.
  const Case cases[] = {
      {"  42  x", 1, 4, true, 42},  {"  42  x", 1, 6, true, 42}, {"  42  x", 1, 7, false, -1},
      {"  42", 3, 10, true, 42},    {"12345", 2, 3, true, 23},   {"12345", 6, 9, false, -1},
      {"   ", 1, 3, false, -1},     {"-7abc", 1, 2, true, -7},
  };
  for (const Case& c : cases) {
    int v = -1;
    EXPECT_EQ(ParseColumnInt(c.line, c.first, c.last, v), c.ok) << c.line << " " << c.first << "-" << c.last;
    EXPECT_EQ(v, c.value) << c.line;
  }
  double d = -1;
  EXPECT_TRUE(ParseColumnDouble("25544 1.25 x", 7, 11, d));
  EXPECT_DOUBLE_EQ(d, 1.25);
  EXPECT_FALSE(ParseColumnDouble("25544 1.25x", 7, 11, d));
  EXPECT_DOUBLE_EQ(d, 1.25);
}

// The openers are two slashes, a hash and a semicolon. A single slash is not enough, and a blank
// or tab before the opener makes the line an ordinary one.
TEST(CommentLineTest, OnlyAtTheFirstCharacter) {
  struct Case {
    const char* line;
    bool comment;
  };
  const Case cases[] = {{"// note", true}, {"#", true},      {";x=1", true},  {" #", false},
                        {"/x", false},     {"", false},      {"a#b", false},  {"\t//", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCommentLine(c.line), c.comment) << "\"" << c.line << "\"";
}

TEST(JoinStringsTest, SeparatorOnlyBetweenItems) {
  EXPECT_EQ(JoinStrings(wxArrayString(), ", "), "");
  EXPECT_EQ(JoinStrings(StdVectorToArrayString({"a"}), ", "), "a");
  // An empty item keeps its place, so two separators stand side by side.
  EXPECT_EQ(JoinStrings(StdVectorToArrayString({"a", "", "c"}), ", "), "a, , c");
}

// A count in a message agrees with its noun, and a bound is named in the unit it is a whole number of.
TEST(CountTextTest, CountsAndSizesAsMessagesSayThem) {
  // Only a count of 1 takes the singular, and the caller supplies both forms, verb included. A
  // size moves to a larger unit only when it divides exactly: 1536 * 1024 bytes are one and a half
  // MiB and therefore stay 1536 KiB. Zero would divide by every unit and is still given in bytes.
  const struct {
    std::string text, expected;
  } cases[] = {
      {CountText(0, "problem", "problems"), "0 problems"},
      {CountText(1, "more line", "more lines"), "1 more line"},
      {CountText(2, "set is", "sets are"), "2 sets are"},
      {ByteSizeText(size_t{64} << 20), "64 MiB"},
      {ByteSizeText(1536 * 1024), "1536 KiB"},
      {ByteSizeText(1000), "1000 bytes"},
      {ByteSizeText(1), "1 byte"},
      {ByteSizeText(0), "0 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// Decodes the degree signs of the expected texts explicitly as UTF-8, so the comparison does not
// depend on the locale's conversion.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

TEST(AngleTextTest, DegreesMinutesSeconds) {
  struct Case {
    double degrees;
    const char* full;
    const char* shortForm;
  };
  // The short form drops leading zero parts only when the seconds are not zero: 0.01 degrees
  // becomes 36.0 seconds alone, but 0.5 keeps its zero degrees. A minus sign moves to the first
  // part left, as for -0.51, which is 30.6 minutes or 30'36.0". Rounding to tenths comes before
  // the sign is decided: -0.00001 degrees is -0.036 seconds and shows as plain zero.
  const Case cases[] = {
      {-12.5, "-12°30'00.0\"", "-12°30'00.0\""},
      {12.5, "12°30'00.0\"", "12°30'00.0\""},
      {0.0, "00°00'00.0\"", "00°00'00.0\""},
      {0.01, "00°00'36.0\"", "36.0\""},
      {-0.01, "-00°00'36.0\"", "-36.0\""},
      {0.5, "00°30'00.0\"", "00°30'00.0\""},
      {-0.5, "-00°30'00.0\"", "-00°30'00.0\""},  // the sign survives when degrees and seconds are 0
      {-0.51, "-00°30'36.0\"", "-30'36.0\""},
      {123.456, "123°27'21.6\"", "123°27'21.6\""},
      // 59.96 seconds round to a whole minute: carried, never "60.0".
      {10.0 + 59.96 / 3600.0, "10°01'00.0\"", "10°01'00.0\""},
      {-(1.0 + 59.0 / 60.0 + 59.97 / 3600.0), "-02°00'00.0\"", "-02°00'00.0\""},
      {-0.00001, "00°00'00.0\"", "00°00'00.0\""},  // rounds to zero: no lone minus sign
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDegMinSec(c.degrees), U(c.full)) << c.degrees;
    EXPECT_EQ(FormatDegMinSecShort(c.degrees), U(c.shortForm)) << c.degrees;
  }
  EXPECT_EQ(FormatDegMinSec(NAN), "-");
  EXPECT_EQ(FormatDegMinSecShort(INFINITY), "-");
  // The degree sign is U+00B0 in the toolkit's Unicode strings.
  EXPECT_EQ(static_cast<int>(FormatDegMinSec(1.0)[2].GetValue()), 0xB0);
}

TEST(AngleTextTest, HoursMinutesSeconds) {
  struct Case {
    double degrees;
    const char* text;
  };
  // One hour is 15 degrees and one degree is 240 seconds of time. Angles are brought into one turn
  // first or last with the same result: 735 less two turns is 15, and -400 plus two turns is 320,
  // or 21h20m. The value 359.9999999 lies 0.000024 seconds below a full turn, so it rounds up to
  // 24 hours and must wrap to 0 after the rounding.
  const Case cases[] = {
      {-15.0, "23h00m00.0s"},       {0.0, "00h00m00.0s"},        {360.0, "00h00m00.0s"},
      {15.25, "01h01m00.0s"},       {359.9999999, "00h00m00.0s"},  // not "24h"
      {180.0 + 0.2499 / 240, "12h00m00.2s"},
      {735.0, "01h00m00.0s"},       {-400.0, "21h20m00.0s"},     {14.99999, "01h00m00.0s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatHourMinSec(c.degrees), c.text) << c.degrees;
  EXPECT_EQ(FormatHourMinSec(NAN), "-");
}

TEST(AngleTextTest, FirstUseFromWorkerThreadsAgrees) {
  // Under ctest this is the process's first hour text: the translated units are set up while eight
  // threads race for them.
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread assigns its own element and nothing is
  // reallocated under them; no lock is needed.
  std::vector<wxString> results(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&results, i] { results[i] = FormatHourMinSec(30.0 * i); });
  // The results may be read only after every thread has been joined. Steps of 30 degrees are two
  // hours each, so thread 7 yields 14h.
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(results[i], wxString::Format("%02dh00m00.0s", 2 * i));
}

TEST(StringTest, ConversionsKeepUtf8Bytes) {
  const std::string utf8 = "Sirius \xC2\xB0 \xE2\x80\x94";
  wxString w = StdToWxString(utf8);
  // The 13 bytes are 10 characters, since the degree sign takes two bytes and the dash three.
  EXPECT_EQ(w.length(), 10u);
  EXPECT_EQ(ToWxString(utf8), w);
  // An 8-bit text is not UTF-8: it is read as Latin-1, never emptied.
  EXPECT_EQ(StdToWxString("12\xB0 N"), wxString::FromUTF8("12\xC2\xB0 N"));
  EXPECT_EQ(WxToStdString(w), utf8);
  EXPECT_EQ(ArrayStringToStdVector(StdVectorToArrayString({utf8, "", "x"})), Strings({utf8, "", "x"}));
  // Passing the classic locale keeps the result independent of the machine's settings.
  EXPECT_EQ(ToUpperLocale("sirius b", std::locale::classic()), "SIRIUS B");
  EXPECT_EQ(IntToStdString(-12), "-12");
}

TEST(StringTest, TrimAndStreamNumbers) {
  const std::string ws = " \t\r\n";
  EXPECT_EQ(TrimStd(ws, " \t\r\n "), "");
  EXPECT_EQ(TrimStd(ws, ""), "");
  EXPECT_EQ(TrimStd(ws, "\t a b \r\n"), "a b");
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // ParseStdInt reads a leading number and ignores the rest, so " 42abc" gives 42 and "0x10" gives
  // 0, stopping at the x. At most one sign is allowed, directly before the digits. Overflow is a
  // failure, not a clamp, and a failure leaves the 99 in place.
  const Case ints[] = {{" 42abc", true, 42},        {"-3", true, -3},
                       {"abc", false, 99},           {"", false, 99},
                       {"99999999999", false, 99},   {"\t\v\f\r\n+7", true, 7},
                       {"+-5", false, 99},           {"-+5", false, 99},
                       {"- 5", false, 99},           {"+", false, 99},
                       {"-2147483648", true, INT_MIN}, {"2147483648", false, 99},
                       {"0x10", true, 0},            {"007 5", true, 7}};
  for (const Case& c : ints) {
    int v = 99;
    EXPECT_EQ(ParseStdInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double d = 5;
  // The exponent belongs to the number, giving 25, and reading ends at the x. The lone point that
  // follows has no digit, so it fails and the 25 remains.
  EXPECT_TRUE(ParseStdDouble(" 2.5e1x", d));
  EXPECT_DOUBLE_EQ(d, 25.0);
  EXPECT_FALSE(ParseStdDouble(".", d));
  EXPECT_DOUBLE_EQ(d, 25.0);
  bool b = false;
  EXPECT_TRUE(ParseStdBool("TRUE", b));
  EXPECT_TRUE(b);
  // The return value says whether the text was understood, the output which value it had; "0" is
  // therefore a success that yields false.
  EXPECT_TRUE(ParseStdBool("0", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(ParseStdBool("maybe", b));
}

// Each character of the delimiter string separates on its own. A delimiter closes the field before
// it, and what remains after the last one is added only if it is not empty: "," gives one empty
// field where Tokenize gives two.
TEST(StringTest, SplitCountsEmptyFieldsButATrailingDelimiterAddsNone) {
  const struct {
    const char* text;
    const char* delimiters;
    std::vector<std::string> fields;
  } cases[] = {
      {"", " ", {}},
      {"a", " ", {"a"}},
      {"a b", " ", {"a", "b"}},
      {"a  b", " ", {"a", "", "b"}},
      {"a b ", " ", {"a", "b"}},
      {" a", " ", {"", "a"}},
      {"1,2;3", ",;", {"1", "2", "3"}},
      {",", ",", {""}},
      // Comma lines of the finder's equipment files: pieces are not trimmed.
      {"a, b", ",", {"a", " b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b,", ",", {"a", "b"}},
      {"a;b,c", ";,", {"a", "b", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitStd(c.text, c.delimiters), c.fields) << c.text;
}

}  // namespace
