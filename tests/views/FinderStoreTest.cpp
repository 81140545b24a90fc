// The finder equipment's list files: the line format both ways, loading through the options object's
// buffers with comments and broken lines, and saving what was loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../settings/SettingsTestUtil.h"
#include "views/FinderStore.h"

namespace {

// The second argument counts significant digits, not decimals: a third gets ten 3s, while
// -123456.75 needs only eight digits and comes out whole. Trailing zeros are dropped, and very
// large or small values switch to an exponent of at least two digits, as printf's %g does.
TEST(FinderText, NumbersKeepTenDigitsInTheShortestForm) {
  EXPECT_EQ(DoubleToStdString(0.5, 10), "0.5");
  EXPECT_EQ(DoubleToStdString(2.0, 10), "2");
  EXPECT_EQ(DoubleToStdString(1.0 / 3.0, 10), "0.3333333333");
  EXPECT_EQ(DoubleToStdString(-123456.75, 10), "-123456.75");
  EXPECT_EQ(DoubleToStdString(1e20, 10), "1e+20");
  EXPECT_EQ(DoubleToStdString(1.5e-7, 10), "1.5e-07");
}

// The expected strings fix the order of the fields, which the parser has to share. Members the
// test leaves unset show their defaults: both reserved numbers of the eyepiece come out as 0.
TEST(FinderLine, EyepieceWrittenAsTenFieldsJoinedWithCommaAndBlank) {
  Eyepiece e;
  e.status = true;
  e.field = 0.5;
  e.description = "wide";
  e.drawCenter = true;
  e.red = 255;
  e.green = e.blue = 0;
  e.alignType = 0;
  EXPECT_EQ(e.ToLine(), "1, 0.5, 0, 0, wide, 1, 255, 0, 0, 0");

  // Status and drawCenter are not set here, so the 0 in the first and in the seventh place are the
  // defaults of a new CCD.
  CCD c;
  c.width = 1.25;
  c.height = 0.75;
  c.rotation = -30;
  c.reserved = 7;
  c.description = "cam";
  c.red = 1;
  c.green = 2;
  c.blue = 3;
  c.alignType = 1;
  EXPECT_EQ(c.ToLine(), "0, 1.25, 0.75, -30, 7, cam, 0, 1, 2, 3, 1");
}

// Each row differs from a good line in one respect, so a wrong result points at one rule: the
// spelling of the flag, a leading number, the field count or the range. The flag may be all lower
// or all upper case, but "True" is refused.
TEST(FinderLine, EyepieceLinesAcceptedAndRefused) {
  struct Case {
    const char* line;
    bool ok;
  };
  const Case cases[] = {
      {"1, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", true},
      {"true, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", true},
      {"TRUE, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", true},
      {"false, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", true},
      {"True, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", false},
      {"yes, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", false},
      {"2, 0.5, 0, 0, wide, 1, 255, 0, 0, 0", false},
      {"1, 0.5deg, 0, 0, wide, 1, 255, 0, 0, 0", true},  // the leading number is taken
      {"1, deg, 0, 0, wide, 1, 255, 0, 0, 0", false},
      {"1, 0.5, 0, 0, wide, 1, 255, 0, x, 0", false},
      {"1, 0.5, 0, 0, wide, 1, 255, 0, 0", false},           // 9 fields
      {"1, 0.5, 0, 0, wide, open, 1, 255, 0, 0, 0", false},  // 11: a comma in the description
      {"1,0.5,0,0,,0,0,0,0,0", true},                        // no blanks, empty description
      // The field of view, a circle no wider than a hemisphere.
      {"1, 0, 0, 0, none, 1, 255, 0, 0, 0", true},
      {"1, 180, 0, 0, hemisphere, 1, 255, 0, 0, 0", true},
      {"1, 0.0041667, 0, 0, 15 arc seconds, 1, 255, 0, 0, 0", true},
      {"1, 180.5, 0, 0, beyond, 1, 255, 0, 0, 0", false},
      {"1, -5, 0, 0, negative, 1, 255, 0, 0, 0", false},
      {"1, 1e308, 0, 0, huge, 1, 255, 0, 0, 0", false},
      {"1, 1e-320, 0, 0, too near 0, 1, 255, 0, 0, 0", false},
      {"1, nan, 0, 0, not a number, 1, 255, 0, 0, 0", false},
  };
  // A new Eyepiece for each row keeps values left by one line from influencing the next.
  for (const Case& c : cases) {
    Eyepiece e;
    EXPECT_EQ(e.ParseEyepieceLine(c.line), c.ok) << c.line;
  }

  // Nearly every number differs from its neighbours, so two fields stored in each other's place
  // would show. The field count and the range alone would not catch that.
  Eyepiece e;
  ASSERT_TRUE(e.ParseEyepieceLine("true, 0.5abc, 3, -4, wide field, 1, 10, 20, 30, 1"));
  EXPECT_TRUE(e.status);
  EXPECT_EQ(e.field, 0.5);
  EXPECT_EQ(e.reserved1, 3);
  EXPECT_EQ(e.reserved2, -4);
  EXPECT_EQ(e.description, "wide field");
  EXPECT_TRUE(e.drawCenter);
  EXPECT_EQ(e.red, 10);
  EXPECT_EQ(e.green, 20);
  EXPECT_EQ(e.blue, 30);
  EXPECT_EQ(e.alignType, 1);
}

// A frame has width, height and rotation but one reserved number, which makes eleven fields
// against the eyepiece's ten. The limits themselves are accepted: 180 degrees for a side, 0 for
// the other, and 360 either way for the rotation.
TEST(FinderLine, CcdNeedsElevenFields) {
  CCD c;
  // Each side at most a hemisphere, the rotation at most a turn either way.
  const struct {
    const char* line;
    bool ok;
  } ranged[] = {
      {"1, 180, 0, -360, 0, cam, 1, 0, 255, 0, 1", true},   {"1, 0.0041667, 1, 360, 0, cam, 1, 0, 255, 0, 1", true},
      {"1, 1e308, 1, 45, 0, cam, 1, 0, 255, 0, 1", false},  {"1, 2, -5, 45, 0, cam, 1, 0, 255, 0, 1", false},
      {"1, 2, 1e-320, 45, 0, cam, 1, 0, 255, 0, 1", false}, {"1, 2, 1, 360.5, 0, cam, 1, 0, 255, 0, 1", false},
      {"1, 2, 1, -1e308, 0, cam, 1, 0, 255, 0, 1", false},
  };
  for (const auto& r : ranged) EXPECT_EQ(c.ParseCcdLine(r.line), r.ok) << r.line;
  // One field short, then one too many: the count must match exactly, and surplus fields are not
  // ignored.
  EXPECT_FALSE(c.ParseCcdLine("1, 2, 1, 45, 0, cam, 1, 0, 255, 0"));
  EXPECT_FALSE(c.ParseCcdLine("1, 2, 1, 45, 0, cam, 1, 0, 255, 0, 1, 1"));
  // The same object has been through refused lines before this one, so the checks below also show
  // that an accepted line overwrites what they left behind.
  ASSERT_TRUE(c.ParseCcdLine("1, 2, 1, 45, 9, cam, 1, 0, 255, 0, 1"));
  EXPECT_EQ(c.width, 2);
  EXPECT_EQ(c.height, 1);
  EXPECT_EQ(c.rotation, 45);
  EXPECT_EQ(c.reserved, 9);
  EXPECT_EQ(c.description, "cam");
  EXPECT_EQ(c.green, 255);
  EXPECT_EQ(c.alignType, 1);
}

// A refused line still leaves the fields it could read in the object, so callers must go by the
// return value. Reading the colour ends at the first bad component: with 200, x, 100 red is 200,
// green is 0, and blue is 0 too although its 100 is readable.
TEST(FinderLine, ColourOfARefusedLineCountsUnreadComponentsAsZeroAndRangeIsClamped) {
  Eyepiece e;
  EXPECT_FALSE(e.ParseEyepieceLine("1, 0.5, 0, 0, half, 1, 200, x, 100, 0"));
  EXPECT_EQ(e.red, 200);
  EXPECT_EQ(e.green, 0);
  EXPECT_EQ(e.blue, 0);
  EXPECT_EQ(e.description, "half");
  // Out-of-range colours, unlike out-of-range angles, do not refuse the line: 300 becomes 255 and
  // -5 becomes 0.
  ASSERT_TRUE(e.ParseEyepieceLine("1, 0.5, 0, 0, loud, 1, 300, -5, 128, 0"));
  EXPECT_EQ(e.red, 255);
  EXPECT_EQ(e.green, 0);
  EXPECT_EQ(e.blue, 128);
}

// Start() is called by each test itself instead of from SetUp, so that a test can put its list
// files in place before dir.Make() runs. The stores are created after it.
class FinderStoreTest : public ::testing::Test {
 protected:
  void Start() { dir.Make(); }
  kvtest::OptionsDir dir;
};

// A missing file counts as an empty list and gives no message. The files are looked for after
// dir.Close(), though the test never calls Save().
TEST_F(FinderStoreTest, MissingFilesGiveEmptyListsAndAreCreated) {
  Start();
  CFinderStore store;
  EXPECT_TRUE(store.GetEyepieces().empty());
  EXPECT_TRUE(store.GetCcds().empty());
  EXPECT_TRUE(store.GetMessages().empty());
  dir.Close();
  struct stat st;
  EXPECT_EQ(stat(dir.Path("Ini/eyepieces.ini").c_str(), &st), 0);
  EXPECT_EQ(stat(dir.Path("Ini/ccds.ini").c_str(), &st), 0);
}

TEST_F(FinderStoreTest, LoadsGoodLinesSkipsCommentsAndReportsBrokenOnes) {
  // Messages count physical lines, so comments and the blank line are included and the line with
  // nine fields is number 6. The line with the NUL needs its length of 36 bytes given, because a
  // plain literal would end at the NUL.
  dir.Write("Ini/eyepieces.ini",
            "# my eyepieces\n"
            "   \n"
            "  1, 1.5, 0, 0, first, 1, 255, 0, 0, 0  \n"
            "; old\n"
            "// older\n"
            "1, 1.0, 0, 0, nine fields, 1, 255, 0, 0\n"
            "1, wide, 0, 0, not a number, 1, 255, 0, 0, 0\n"
            "0, 0.25, 0, 0, second, 1, 255, 0, 0, 0\n" +
                std::string("1, w\0de, 0, 0, nul, 1, 255, 0, 0, 0\n", 36) +
                "1, 1e308, 0, 0, huge, 1, 255, 0, 0, 0\n");
  const std::string eyepieces = dir.Read("Ini/eyepieces.ini");
  const std::string ccds = "1, 2, 1, 90, 0, cam, 0, 0, 255, 0, 1\n1, 1, 1e-320, 0, 0, flat, 0, 0, 255, 0, 1\n";
  dir.Write("Ini/ccds.ini", ccds);
  Start();
  CFinderStore store;
  ASSERT_EQ(store.GetEyepieces().size(), 2u);
  EXPECT_EQ(store.GetEyepieces()[0].description, "first");
  EXPECT_EQ(store.GetEyepieces()[0].field, 1.5);
  EXPECT_EQ(store.GetEyepieces()[1].description, "second");
  EXPECT_FALSE(store.GetEyepieces()[1].status);
  ASSERT_EQ(store.GetCcds().size(), 1u);
  EXPECT_EQ(store.GetCcds()[0].rotation, 90);

  // Four messages come from the eyepieces and one from the frames, in that order and by line
  // number within a file.
  ASSERT_EQ(store.GetMessages().size(), 5u);
  EXPECT_EQ(store.GetMessages()[0],
            "Ini/eyepieces.ini line 6: 10 fields expected, 9 found: [1, 1.0, 0, 0, nine fields, 1, 255, 0, 0]");
  EXPECT_EQ(store.GetMessages()[1], "Ini/eyepieces.ini line 7: field 2 (field) is not a number: [wide]: "
                                    "[1, wide, 0, 0, not a number, 1, 255, 0, 0, 0]");
  // A NUL quoted from the file would cut the message short in a box: it is written as \x00.
  EXPECT_EQ(store.GetMessages()[2], "Ini/eyepieces.ini line 9: field 2 (field) is not a number: [w\\x00de]: "
                                    "[1, w\\x00de, 0, 0, nul, 1, 255, 0, 0, 0]");
  // A number no eyepiece or frame has is told in the words of its range.
  EXPECT_EQ(store.GetMessages()[3], "Ini/eyepieces.ini line 10: field 2 (field) is not within 0 to 180 degrees: "
                                    "[1e308]: [1, 1e308, 0, 0, huge, 1, 255, 0, 0, 0]");
  EXPECT_EQ(store.GetMessages()[4], "Ini/ccds.ini line 2: field 3 (height) is too near 0 to be a number of its own: "
                                    "[1e-320]: [1, 1, 1e-320, 0, 0, flat, 0, 0, 255, 0, 1]");
  // The same messages go to the boot log behind "Warning:".
  const std::string log = dir.Read("bootlog.txt");
  EXPECT_NE(log.find("Warning:Ini/eyepieces.ini line 6: "), std::string::npos) << log;
  EXPECT_NE(log.find("Warning:Ini/eyepieces.ini line 7: "), std::string::npos) << log;
  EXPECT_NE(log.find("Warning:Ini/eyepieces.ini line 10: "), std::string::npos) << log;
  EXPECT_NE(log.find("Warning:Ini/ccds.ini line 2: "), std::string::npos) << log;
  // The start writes nothing back.
  dir.Close();
  // Broken lines are missing from the lists but stay in the files, byte for byte.
  EXPECT_EQ(dir.Read("Ini/eyepieces.ini"), eyepieces);
  EXPECT_EQ(dir.Read("Ini/ccds.ini"), ccds);
}

TEST_F(FinderStoreTest, UnreadableBufferLeavesTheListAsItWas) {
  Start();
  // A folder where the file should be: the buffer cannot be opened.
  dir.Write("Ini/broken.ini/.keep", "");
  // The list starts with one entry because an empty one could not show whether a failed load
  // clears it.
  EyepieceList list(1);
  EXPECT_FALSE(LoadEyepieces("Broken", list));
  EXPECT_EQ(list.size(), 1u);
  SaveEyepieces("Broken", list);  // nothing to save into, and no crash
}

TEST_F(FinderStoreTest, SavedListsReloadUnchangedAndTheFileKeepsItsComments) {
  // The umlaut is given as its two UTF-8 bytes. The hex escape ends at the "s" only because that
  // is no hex digit; a letter from a to f there would be taken into it.
  dir.Write("Ini/eyepieces.ini", "# comment\n1, 0.5, 3, 4, Pl\xC3\xB6ssl 25 mm, 1, 255, 128, 0, 0\n"
                                 "0, 1.25, 0, 0,  padded , 0, 0, 0, 255, 1\n");
  dir.Write("Ini/ccds.ini", "1, 2, 1, 90, 5, cam, 0, 0, 255, 0, 1\n");
  Start();
  {
    CFinderStore store;
    // Only sizes and description are set. The remaining fields of the line expected below, such as
    // red 255, are a new CCD's defaults.
    CCD extra;
    extra.width = 1.0 / 3.0;
    extra.height = 0.2;
    extra.description = "third";
    store.GetCcds().push_back(extra);
    store.Save();
  }
  dir.Close();
  // Unchanged entries keep their lines as written (the blank before "padded" included).
  EXPECT_EQ(dir.Read("Ini/eyepieces.ini"), "# comment\n1, 0.5, 3, 4, Pl\xC3\xB6ssl 25 mm, 1, 255, 128, 0, 0\n"
                                           "0, 1.25, 0, 0,  padded , 0, 0, 0, 255, 1\n");
  EXPECT_EQ(dir.Read("Ini/ccds.ini"),
            "1, 2, 1, 90, 5, cam, 0, 0, 255, 0, 1\n0, 0.3333333333, 0.2, 0, 0, third, 0, 255, 0, 0, 0\n");

  // Three more rounds: the texts do not grow or shrink.
  for (int round = 0; round < 3; ++round) {
    Start();
    CFinderStore store;
    ASSERT_EQ(store.GetEyepieces().size(), 2u);
    EXPECT_EQ(store.GetEyepieces()[0].description, wxString::FromUTF8("Pl\xC3\xB6ssl 25 mm"));
    // The blanks before the text are lost on loading, the one after it is kept. ToLine() would
    // therefore write one blank where the file has two, which is why unchanged entries must keep
    // their original line.
    EXPECT_EQ(store.GetEyepieces()[1].description, "padded ");
    EXPECT_EQ(store.GetEyepieces()[0].reserved1, 3);
    ASSERT_EQ(store.GetCcds().size(), 2u);
    store.Save();
    dir.Close();
  }
  // The width reloads as 0.3333333333, no longer exactly a third, but ten digits of it give the
  // same text again, so the line is stable after the first save.
  EXPECT_EQ(dir.Read("Ini/ccds.ini"),
            "1, 2, 1, 90, 5, cam, 0, 0, 255, 0, 1\n0, 0.3333333333, 0.2, 0, 0, third, 0, 255, 0, 0, 0\n");
}

}  // namespace
