// Constellation figures, the Milky Way outline and the star and constellation names.
#include <gtest/gtest.h>

#include <cstdio>

#include "StarTestSupport.h"
#include "astro/AstroEngine.h"

namespace {

using startest::kDeg;
using startest::SkyDir;

// Each good line adds one segment as two stars, so the two good Ori lines give four entries and
// 1790 appears twice. Leading blanks, tabs and trailing blanks are accepted; the line with a third
// number and the one with 17x3 add nothing.
TEST(ConstellationLines, SegmentsBetweenBscStars) {
  SkyDir dir;
  dir.Put("StarCatalogs/BSC/bsc.cat",
          startest::BscBytes({startest::Bsc(1713, 78.6, -8.2, 0.1), startest::Bsc(1790, 81.3, 6.3, 1.6),
                              startest::Bsc(2004, 86.9, -9.7, 2.1)}));
  dir.Put("Data/conlines.dat",
          "Ori 1713 1790\n  Ori\t1790 2004  \nOri 1713 1790 2004\nOri 17x3 1790\n\nCMa 9000 1713\n");
  // The engine reads its data while being constructed, so the files must be in place first.
  CAstroEngine engine(startest::Switches(true, false, false));
  const auto& figs = engine.GetConstellationFigures();
  ASSERT_EQ(figs.size(), 2u);
  // The order of the figures is not part of the contract, so each is looked up by name.
  const ConstellationFigure* ori = figs[0]->GetName() == "Ori" ? figs[0].get() : figs[1].get();
  const ConstellationFigure* cma = figs[0]->GetName() == "CMa" ? figs[0].get() : figs[1].get();
  ASSERT_EQ(ori->GetStarCount(), 4);
  const int expected[] = {1713, 1790, 1790, 2004};
  // GetStar gives the general star type; the cast holds because the figure's stars come from the
  // BSC catalogue loaded here.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<BSCSTAR*>(ori->GetStar(i))->hr, expected[i]);
  EXPECT_EQ(cma->GetStarCount(), 0);  // its star is not in the catalogue: the figure stays empty
}

// (right ascension, declination) in degrees, per polyline.
using Outline = std::vector<std::vector<std::pair<double, double>>>;

// Dividing the stored angles by kDeg gives the table's degrees. The size checks come before the
// indexing they protect; when one fails it leaves only this helper, and the calling test carries
// on.
void ExpectOutline(const CAstroEngine& engine, const Outline& expected, const std::string& what) {
  const auto& mw = engine.GetMilkyWay();
  ASSERT_EQ(mw.size(), expected.size()) << what;
  for (std::size_t i = 0; i < mw.size(); ++i) {
    ASSERT_EQ(mw[i].size(), expected[i].size()) << what;
    for (std::size_t k = 0; k < mw[i].size(); ++k) {
      EXPECT_NEAR(mw[i][k].x / kDeg, expected[i][k].first, 1e-12) << what;
      EXPECT_NEAR(mw[i][k].y / kDeg, expected[i][k].second, 1e-12) << what;
      EXPECT_EQ(mw[i][k].z, 0.0);
    }
  }
}

// Every MOVE opens a polyline and DRAW extends the current one, or opens one if there is none.
// Right ascension is in hours, minutes and seconds, declination in signed degrees and minutes.
TEST(MilkyWay, PolylinesSignsAndDamagedLines) {
  struct Case {
    const char* what;
    std::string text;
    Outline expected;
    bool logged;
  };
  // 12h 30m is 12.5 * 15 = 187.5 degrees, and -45 15 is -45.25. In "-00 30" the sign must be taken
  // from the text, since the integer -0 would lose it and give +0.5. An unknown keyword is passed
  // over without a log entry, whereas a damaged MOVE or DRAW is logged.
  const Case cases[] = {
      {"one move", "MOVE 00 00 00 +00 00\n", {{{0, 0}}}, false},
      {"minus zero degrees", "MOVE 06 00 00 -00 30\n", {{{90, -0.5}}}, false},
      {"draw before move", "DRAW 01 00 00 +10 00\nMOVE 02 00 00 +20 00\nDRAW 03 00 00 +30 00\n",
       {{{15, 10}}, {{30, 20}, {45, 30}}}, false},
      {"two moves", "MOVE 01 00 00 +10 00\nMOVE 02 00 00 +20 00\n", {{{15, 10}}, {{30, 20}}}, false},
      {"comments and other keywords", "; note\nLINE 01 00 00 +10 00\n\nMOVE 12 30 00 -45 15\n",
       {{{187.5, -45.25}}}, false},
      {"a damaged line costs only its point",
       "MOVE 01 00 00 +10 00\nDRAW 0x 00 00 +10 00\nDRAW 02 00 00 +20 00\nMOVE 03 00 00 +30 00\nDRAW 04\n",
       {{{15, 10}, {30, 20}}, {{45, 30}}}, true},
  };
  for (const Case& c : cases) {
    SkyDir dir(false);
    dir.Put("Data/Milkyway.sol", c.text);
    CAstroEngine engine(startest::Switches(false, false, false));
    ExpectOutline(engine, c.expected, c.what);
    EXPECT_EQ(dir.BootLog().find("Milkyway.sol") != std::string::npos, c.logged) << c.what << dir.BootLog();
  }
}

// These lines are mostly well formed but out of range: hours must stay below 24, minutes and
// seconds below 60, and the declination within 90 degrees either way.
TEST(MilkyWay, PositionsOffTheSkyAreSkippedAndLogged) {
  struct Case {
    const char* what;
    std::string text;
    Outline expected;
  };
  // A lost DRAW leaves its neighbours joined, but a lost MOVE must still end the line before it.
  // In the last case the DRAW to (45, 30) therefore starts a polyline of its own; otherwise a
  // false stroke would run to it from (30, 20).
  const Case cases[] = {
      {"every field at 99", "MOVE 01 00 00 +10 00\nDRAW 99 99 99 +99999\nDRAW 02 00 00 +20 00\n",
       {{{15, 10}, {30, 20}}}},
      {"24 hours", "MOVE 24 00 00 +10 00\nMOVE 01 00 00 +10 00\n", {{{15, 10}}}},
      {"a minute or second of 60", "MOVE 01 60 00 +10 00\nMOVE 01 00 60 +10 00\nMOVE 01 00 00 +10 00\n",
       {{{15, 10}}}},
      {"beyond a pole", "MOVE 01 00 00 +90 30\nMOVE 01 00 00 -91 00\nMOVE 01 00 00 +10 60\nMOVE 01 00 00 +10 00\n",
       {{{15, 10}}}},
      {"a lost move joins nothing to the line before it",
       "MOVE 01 00 00 +10 00\nDRAW 02 00 00 +20 00\nMOVE 99 00 00 +30 00\nDRAW 03 00 00 +30 00\n",
       {{{15, 10}, {30, 20}}, {{45, 30}}}},
  };
  for (const Case& c : cases) {
    SkyDir dir(false);
    dir.Put("Data/Milkyway.sol", c.text);
    CAstroEngine engine(startest::Switches(false, false, false));
    ExpectOutline(engine, c.expected, c.what);
    EXPECT_NE(dir.BootLog().find("a position off the sky"), std::string::npos) << c.what << dir.BootLog();
  }
  // The edges of the sky are on it.
  SkyDir dir(false);
  // Exactly 90 degrees is accepted while 90 30 above is refused, so the limit applies to degrees
  // and minutes together.
  dir.Put("Data/Milkyway.sol", "MOVE 23 59 59 -90 00\nDRAW 00 00 00 +90 00\n");
  CAstroEngine engine(startest::Switches(false, false, false));
  ASSERT_EQ(engine.GetMilkyWay().size(), 1u);
  EXPECT_EQ(engine.GetMilkyWay()[0].size(), 2u);
  EXPECT_EQ(dir.BootLog().find("Milkyway.sol"), std::string::npos) << dir.BootLog();
}

// refs.dat columns: HR 1-4, SAO 6-11, TYC 13-16, 18-22, 24, constellation 26-27, Flamsteed 29-31,
// Greek letter 33-34, superscript 36; -1 leaves a field blank.
std::string RefLine(int hr, int sao, int t1, int t2, int t3, int con, int flam, int letter, int sup) {
  // Right-aligns a value in its field, or fills the field with blanks when it is negative: f(9, 3)
  // gives two blanks and a 9. A value wider than its field would push all later columns to the
  // right, so callers must keep within the widths.
  auto f = [](int v, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%*d", width, v);
    return v < 0 ? std::string(width, ' ') : std::string(b);
  };
  // The single blanks between fields are the unused columns 5, 12, 17, 23, 25, 28, 32 and 35.
  return f(hr, 4) + " " + f(sao, 6) + " " + f(t1, 4) + " " + f(t2, 5) + " " + f(t3, 1) + " " + f(con, 2) + " " +
         f(flam, 3) + " " + f(letter, 2) + " " + f(sup, 1) + "\n";
}

// The literal is split because a hex escape takes in every hex digit that follows, and the "e" of
// "er" is one.
const char* const kGross = "Gro\xC3\x9F" "er Hund";

// Name files whose fixed positions follow a letter of two bytes in UTF-8.
class StarNamesTest : public ::testing::Test {
 protected:
  // All files are written before CStarNames is created, since it reads them in its constructor.
  void SetUp() override {
    // The constellation number is the 1-based line in connames.dat, so 1 is CMa here, even for
    // Rigel. Four of the six records have an HR number.
    dir_.Put("StarCatalogs/refs.dat", RefLine(2491, 151881, 5949, 2777, 1, 1, 9, 1, -1) +
                                          RefLine(1713, 131907, -1, -1, -1, 1, 19, 2, 2) +
                                          RefLine(1790, -1, -1, -1, -1, 1, 24, 2, -1) +
                                          RefLine(-1, -1, -1, -1, -1, 2, 5, 1, -1) +
                                          RefLine(-1, 999999, -1, -1, -1, -1, -1, -1, -1) +
                                          RefLine(7001, 67174, 3105, 2070, 1, 3, 3, 1, -1));
    // Places are in arcminutes: 420 / 60 = 7 degrees and -1440 / 60 = -24 degrees.
    dir_.Put("StarCatalogs/cons.dat", "CMa  6:40  -2400\nCMa   420  -1440\nOri   330    300\n");
    // HR 9999 has no record in refs.dat, so its name has nothing to attach to and must not be
    // found later.
    dir_.Put("Languages/english/starnames.dat", "2491 Sirius\n1713 Rigel\n9999 Nobody\n7001 Wega\xC3\xA9\n");
    // The second name starts after 26 characters: 6 + 11 + 9 in the CMa line. That is 27 bytes, so
    // a reader counting bytes would cut this line in the wrong place.
    dir_.Put("Languages/english/connames.dat", std::string("CMa   ") + kGross + "         Canis Major\n" +
                                                   "Ori   Orion\n"
                                                   "Lyr   Lyra                Orion\n");
    // Blanks around a letter are trimmed and the empty line takes no number, which makes Gamma the
    // third letter.
    dir_.Put("Languages/english/alp.dat", "Alpha\n Beta \n\nGamma\n");
    names_ = std::make_unique<CStarNames>();
  }
  // Declared before names_, so the directory outlives the object that read from it.
  SkyDir dir_{false};
  std::unique_ptr<CStarNames> names_;
};

TEST_F(StarNamesTest, FilesReadByCharacterPositions) {
  EXPECT_TRUE(names_->GetErrors().empty());
  ASSERT_EQ(names_->GetConstellationCount(), 3);
  const ConstellationName* cma = names_->GetConstellation(1);
  EXPECT_EQ(cma->name, wxString::FromUTF8(kGross));
  EXPECT_EQ(cma->secondName, "Canis Major");
  // The second name is the one displayed when a constellation has one.
  EXPECT_EQ(cma->GetDisplayName(), "Canis Major");
  // "6:40" does not parse; the later line for CMa gives the place.
  EXPECT_NEAR(cma->labelRa, 7 * kDeg, 1e-15);
  EXPECT_NEAR(cma->labelDec, -24 * kDeg, 1e-15);
  EXPECT_EQ(names_->GetConstellation(3)->labelRa, 0.0);  // no place for Lyr
  EXPECT_EQ(names_->GetGreekLetterCount(), 3);
  EXPECT_EQ(*names_->GetGreekLetter(2), "Beta");
  EXPECT_EQ(names_->GetGreekLetter(4), nullptr);
  const StarCrossRef* vega = names_->FindByHR(7001);
  ASSERT_NE(vega, nullptr);
  EXPECT_EQ(vega->commonName, wxString::FromUTF8("Wega\xC3\xA9"));
  const StarCrossRef* sirius = names_->FindBySAO(151881);
  ASSERT_NE(sirius, nullptr);
  EXPECT_TRUE(sirius->tychoSet);
  EXPECT_EQ(sirius->tyc2, 2777);
  EXPECT_EQ(sirius->flamsteed, 9);
  EXPECT_FALSE(sirius->superscriptSet);
  // An SAO-only record is found by SAO, and by nothing that walks the HR records.
  EXPECT_NE(names_->FindBySAO(999999), nullptr);
  EXPECT_EQ(names_->GetHRRecordCount(), 4);
}

TEST_F(StarNamesTest, DesignationsAndFinds) {
  const StarCrossRef* rigel = names_->FindByHR(1713);
  const StarCrossRef* r1790 = names_->FindByHR(1790);
  ASSERT_NE(rigel, nullptr);
  ASSERT_NE(r1790, nullptr);
  struct Case {
    wxString got, expected;
  };
  // The padded forms line up in columns: "Beta-2" and "Beta" are both filled so that the
  // constellation starts at the tenth character, and a Flamsteed number takes three. The name type
  // is matched without regard to case. A star lacking the requested kind of name, or an unknown
  // type, gives an empty string, not another designation.
  const Case cases[] = {
      {names_->FormatBayer(*rigel, false), "Beta-2 Canis Major"},
      {names_->FormatBayer(*rigel, true), "Beta-2   Canis Major"},
      {names_->FormatBayerAbbr(*rigel, true), "Beta-2   CMa"},
      {names_->FormatBayer(*r1790, false), "Beta Canis Major"},
      {names_->FormatBayer(*r1790, true), "Beta     Canis Major"},
      {names_->FormatFlamsteed(*rigel, true), " 19 Canis Major"},
      {names_->FormatFlamsteedAbbr(*rigel, false), "19 CMa"},
      {names_->GetDisplayName(*rigel, false, "SN_BAYER"), "Beta-2 Canis Major"},
      {names_->GetDisplayName(*rigel, false, "sn_common"), "Rigel"},
      {names_->GetDisplayName(*r1790, false, "sn_flamsteed"), "24 Canis Major"},
      {names_->GetDisplayName(*r1790, false, "sn_common"), ""},
      {names_->GetDisplayName(*rigel, false, "sn_other"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);

  EXPECT_EQ(names_->FindByName("sirius"), names_->FindByHR(2491));
  EXPECT_EQ(names_->FindByName("nobody"), nullptr);
  // Orion is also the display name of Lyr: the later constellation wins.
  EXPECT_EQ(names_->FindConstellationIndex("orion", false, true), 3);
  // With the last flag false the first name is compared, and only Ori has Orion there.
  EXPECT_EQ(names_->FindConstellationIndex("orion", false, false), 2);
  EXPECT_EQ(names_->FindConstellationIndex("cma", true, false), 1);
  EXPECT_EQ(names_->FindByBayer(2, 2, "CMa", true, false), rigel);
  EXPECT_EQ(names_->FindByBayer(2, 0, "CMa", true, false), r1790);  // superscript 0 skips Rigel's record
  EXPECT_EQ(names_->FindByBayer(1, 0, "Xyz", true, false), nullptr);
  EXPECT_EQ(names_->FindByFlamsteed(19, "Canis Major", false, true), rigel);
  EXPECT_EQ(names_->FindByTycId(PackTycId(5949, 2777, 1)), names_->FindByHR(2491));
  // Differs from Sirius only in the middle number, so all parts of the packed identifier must
  // count.
  EXPECT_EQ(names_->FindByTycId(PackTycId(5949, 2778, 1)), nullptr);
  const wxArrayString stars = names_->GetStarNames();
  ASSERT_EQ(stars.size(), 3u);
  // Sirius precedes Rigel in both input files, so the list is sorted rather than kept in reading
  // order.
  EXPECT_EQ(stars[0], "Rigel");
}

// Missing name files are not fatal: the engine still starts, and names are built from the files
// that are present.
TEST(StarNamesMissing, ErrorsGoToTheBootLogAndStarsKeepTheirDesignation) {
  SkyDir dir;
  dir.Put("StarCatalogs/BSC/bsc.cat", startest::BscBytes({startest::Bsc(2491, 101.3, -16.7, -1.46)}));
  dir.Put("StarCatalogs/refs.dat", RefLine(2491, 151881, -1, -1, -1, 1, 9, 1, -1));
  dir.Put("Languages/english/connames.dat", "CMa   Canis Major\n");
  dir.Put("Languages/english/alp.dat", "Alpha\n");
  AstroSettings s = startest::Switches(true, false, false);
  s.starNameType = "sn_flamsteed";
  CAstroEngine engine(s);
  EXPECT_NE(dir.BootLog().find("Can't open file Languages/english/starnames.dat: No such file or directory\n"),
            std::string::npos)
      << dir.BootLog();
  EXPECT_NE(dir.BootLog().find("Can't open file StarCatalogs/cons.dat: No such file or directory\n"),
            std::string::npos);
  // This pointer is kept across SetSettings below, so the same star object must follow the new
  // name type.
  STAR* sirius = engine.GetBSC()->FindByHR(2491);
  EXPECT_EQ(sirius->GetName(false), "9 Canis Major");
  EXPECT_EQ(sirius->GetConstellationIndex(), 1);
  s.starNameType = "sn_common";  // no common name without starnames.dat
  engine.SetSettings(s);
  // With no common name to show, the star falls back to its catalogue number, unlike
  // CStarNames::GetDisplayName, which returns an empty string.
  EXPECT_EQ(sirius->GetName(true), "HR: 2491");
}

}  // namespace
