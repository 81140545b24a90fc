// Every shipped data file made by tools/ is read back by its format's rules, and the files agree
// with each other (names refer to catalogue stars, figures to stars that exist, and so on).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "astro/CatalogueLayout.h"

using namespace catlayout;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A newline at the end of the file adds no empty line, so the size of the result is the number of
// lines. Blank lines inside the file are kept.
std::vector<std::string> Lines(const std::string& relative) {
  const std::string text = kvtest::ReadFile(kvtest::ShippedPath(relative));
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The 1-based inclusive column range as an integer; false when blank or not a number.
bool ColumnInt(const std::string& line, int first, int last, int& out) {
  // This comes before substr, which throws when it starts past the end. A line that ends inside
  // the column range is allowed, and the part that exists is read.
  if (static_cast<int>(line.size()) < first) return false;
  std::string t = line.substr(first - 1, last - first + 1);
  const auto a = t.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  // Blanks are trimmed on both sides so that the end check below accepts a padded number: "  12 "
  // gives 12, while "1 2" and "12a" are refused because strtol stops before the end.
  t = t.substr(a, t.find_last_not_of(' ') - a + 1);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

// Takes unit vectors. For two nearly equal ones, rounding can lift the dot product above 1, where
// acos gives NaN and the comparisons with the margins would fail for no good reason.
double AngleDeg(const double a[3], const double b[3]) {
  return std::acos(std::fmin(1.0, a[0] * b[0] + a[1] * b[1] + a[2] * b[2])) * 180 / kPi;
}

// Checks the shape of the byte sequences. The lead byte tells how many continuation bytes must
// follow, and these must be of the form 10xxxxxx. For C3 A9, C3 >> 5 is 6, so one byte follows; A9
// >> 6 is 2, so it fits and the scan moves on by two.
bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The test for -1 has to come first, since n turns unsigned in the sum. A sequence may not run
    // past the end of the string; the extra 1 keeps this bound from ever stopping a plain ASCII
    // byte.
    if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

// Reads the zone tables and the bright star catalogue once for the whole suite. The tests only
// read these statics, so they can run in any order or alone.
class ShippedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(zones_.Load(kvtest::ShippedPath(kZoneTablePath), kvtest::ShippedPath(kSubZoneTablePath), &error)) << error;
    const std::string bytes = kvtest::ReadFile(kvtest::ShippedPath(kBscPath));
    // The exact size is asserted before decoding, because the loop reads a fixed number of records
    // and would run past a shorter file.
    ASSERT_EQ(bytes.size(), kBscStarCount * kBscRecordSize);
    for (int i = 0; i < kBscStarCount; ++i)
      bsc_.push_back(DecodeBsc(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kBscRecordSize));
  }
  // A set, so a repeated number shows up as a size smaller than the number of records.
  static std::set<int> Hrs() {
    std::set<int> hrs;
    for (const BscStar& s : bsc_) hrs.insert(s.hr);
    return hrs;
  }
  static ZoneTables zones_;
  static std::vector<BscStar> bsc_;
};

ZoneTables ShippedData::zones_;
std::vector<BscStar> ShippedData::bsc_;

}  // namespace

TEST_F(ShippedData, BrightStarCatalogueIsFiledByTheZoneTables) {
  EXPECT_EQ(Hrs().size(), static_cast<std::size_t>(kBscStarCount)) << "HR numbers repeat";
  // The last magnitude seen is kept per subzone, so the order is checked within each one even if
  // its records were not next to each other.
  std::map<std::pair<int, int>, double> lastMagnitude;
  for (const BscStar& s : bsc_) {
    // These are assertions rather than expectations because the numbers are used as indices a few
    // lines below.
    ASSERT_GE(s.zone, 0);
    ASSERT_LT(s.zone, zones_.ZoneCount()) << "HR " << s.hr;
    ASSERT_LT(s.subzone, static_cast<int>(zones_.SubZonesOf(s.zone).size())) << "HR " << s.hr;
    double v[3];
    UnitVector(s.ra, s.dec, v);
    EXPECT_LT(AngleDeg(v, zones_.Zone(s.zone).v), kZoneMarginDeg) << "HR " << s.hr;
    // The star's subzone is a position within its zone's list; that list gives the index in the
    // subzone table.
    EXPECT_LT(AngleDeg(v, zones_.SubZone(zones_.SubZonesOf(s.zone)[s.subzone]).v), kSubZoneMarginDeg) << "HR " << s.hr;
    // Within a subzone the brightest star comes first: the program stops at the first fainter one.
    const auto key = std::make_pair(s.zone, s.subzone);
    auto it = lastMagnitude.find(key);
    if (it != lastMagnitude.end()) {
      EXPECT_LE(it->second, s.magnitude) << "HR " << s.hr;
    }
    lastMagnitude[key] = s.magnitude;
    EXPECT_GE(s.magnitude, -1.5);
    EXPECT_LE(s.magnitude, 8.0);
  }
  struct Known {
    int hr;
    double raDeg, decDeg, v;
  };
  // Sirius, Vega and Polaris, with positions in degrees. They catch a catalogue that is consistent
  // in itself but wrong in units or epoch, which the zone checks alone would let through.
  const Known known[] = {{2491, 101.287, -16.716, -1.46}, {7001, 279.235, 38.784, 0.03}, {424, 37.95, 89.264, 2.02}};
  for (const Known& k : known)
    for (const BscStar& s : bsc_)
      if (s.hr == k.hr) {
        EXPECT_NEAR(s.ra * 180 / kPi, k.raDeg, 0.01) << k.hr;
        EXPECT_NEAR(s.dec * 180 / kPi, k.decDeg, 0.01) << k.hr;
        // One raw step of magnitude is 0.001, so the value may differ by a single step.
        EXPECT_NEAR(s.magnitude, k.v, 0.0011) << k.hr;
      }
}

TEST_F(ShippedData, NamesRefsAndFiguresReferToCatalogueStars) {
  const std::set<int> hrs = Hrs();
  const std::vector<std::string> connames = Lines("Languages/english/connames.dat");
  const std::vector<std::string> greek = Lines("Languages/english/alp.dat");
  const std::vector<std::string> cons = Lines("StarCatalogs/cons.dat");
  EXPECT_EQ(connames.size(), 88u);
  EXPECT_EQ(greek.size(), 24u);
  std::set<std::string> placed;
  for (const std::string& l : cons) {
    int ra, dec;
    ASSERT_TRUE(ColumnInt(l, 5, 9, ra) && ColumnInt(l, 11, 16, dec)) << l;
    // The units are minutes of arc: 360 x 60 = 21600 for a full circle and 90 x 60 = 5400 for a
    // pole.
    EXPECT_TRUE(ra >= 0 && ra < 21600 && dec >= -5400 && dec <= 5400) << l;
    placed.insert(l.substr(0, 3));
  }
  std::set<std::string> abbreviations;
  for (const std::string& l : connames) {
    const std::string abbr = l.substr(0, l.find(' '));
    EXPECT_TRUE(abbreviations.insert(abbr).second) << "twice: " << abbr;
    // The label places are collected first, so that a constellation name without a place on the
    // map is found here.
    EXPECT_TRUE(placed.count(abbr)) << "no label place for " << abbr;
    EXPECT_GT(l.size(), 6u);
  }

  std::set<int> refHrs;
  int bayer = 0;
  for (const std::string& l : Lines("StarCatalogs/refs.dat")) {
    int hr, value;
    ASSERT_TRUE(ColumnInt(l, 1, 4, hr)) << l;
    EXPECT_TRUE(hrs.count(hr)) << l;
    refHrs.insert(hr);
    // An optional field: when the columns are blank ColumnInt returns false and the check is
    // skipped. A number present is the 1-based line of the constellation in connames.dat, so the
    // order of that file must not change on its own.
    if (ColumnInt(l, 26, 27, value)) {
      EXPECT_TRUE(value >= 1 && value <= static_cast<int>(connames.size())) << l;
    }
    // Likewise a 1-based line number, here into the 24 letters of alp.dat.
    if (ColumnInt(l, 33, 34, value)) {
      EXPECT_TRUE(value >= 1 && value <= 24) << l;
      ++bayer;
    }
    if (ColumnInt(l, 36, 36, value)) {
      EXPECT_TRUE(value >= 1 && value <= 9) << l;
    }
  }
  // Equality works both ways: no line names an unknown star, and no catalogue star lacks its line.
  EXPECT_EQ(refHrs, hrs);
  // Blank fields are skipped above, so a file with its columns shifted or emptied could pass
  // without this count.
  EXPECT_GT(bayer, 1000);

  int named = 0;
  for (const std::string& l : Lines("Languages/english/starnames.dat")) {
    int hr;
    ASSERT_TRUE(ColumnInt(l, 1, 4, hr)) << l;
    EXPECT_TRUE(refHrs.count(hr)) << l;
    EXPECT_TRUE(ValidUtf8(l)) << l;
    EXPECT_GT(l.size(), 5u);
    ++named;
  }
  EXPECT_GT(named, 300);

  int segments = 0;
  std::set<std::string> figures;
  for (const std::string& l : Lines("Data/conlines.dat")) {
    std::istringstream in(l);
    std::string abbr, extra;
    int a, b;
    ASSERT_TRUE(in >> abbr >> a >> b) << l;
    // Exactly three words per line; a fourth would mean a damaged or joined line.
    EXPECT_FALSE(in >> extra) << l;
    EXPECT_TRUE(hrs.count(a) && hrs.count(b)) << l;
    EXPECT_TRUE(abbreviations.count(abbr)) << l;
    figures.insert(abbr);
    ++segments;
  }
  EXPECT_GT(segments, 700);
  // The abbreviations used are known ones and there are 88 of those, so 88 different figures means
  // that no constellation is without one.
  EXPECT_EQ(figures.size(), 88u);
}

TEST_F(ShippedData, MilkyWayOutlineReadsInItsFixedColumns) {
  int moves = 0, draws = 0;
  for (const std::string& l : Lines("Data/Milkyway.sol")) {
    if (l.empty() || l[0] == ';') continue;
    const std::string keyword = l.substr(0, 4);
    ASSERT_TRUE(keyword == "MOVE" || keyword == "DRAW") << l;
    (keyword == "MOVE" ? moves : draws)++;
    int h, m, s, d, am;
    // The places are 1-based columns, so a line shifted by a single character usually fails to
    // parse.
    ASSERT_TRUE(ColumnInt(l, 6, 7, h) && ColumnInt(l, 9, 10, m) && ColumnInt(l, 12, 13, s) && ColumnInt(l, 15, 18, d) &&
                ColumnInt(l, 19, 21, am))
        << l;
    EXPECT_TRUE(h < 24 && m < 60 && s < 60 && std::abs(d) <= 90 && am < 60) << l;
    // The sign is checked as a character because the number loses it: "-00" reads as 0, and a
    // point just south of the equator could not be told from one just north. The parse above has
    // already shown that the line reaches this column.
    EXPECT_TRUE(l[14] == '+' || l[14] == '-') << l;
  }
  EXPECT_GE(moves, 1);
  EXPECT_GT(draws, 1000);
}

TEST_F(ShippedData, ElementFilesHoldWholeThreeLineSets) {
  // The check digit of an element line: the sum of the digits in the first 68 columns, with 1 for
  // a minus sign and 0 for any other character, modulo 10. Digits adding up to 19 and one minus
  // sign give 0. It reads 68 characters, so the length must be checked before the call.
  auto checksum = [](const std::string& line) {
    int sum = 0;
    for (int i = 0; i < 68; ++i) {
      if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
      if (line[i] == '-') sum += 1;
    }
    return sum % 10;
  };
  for (const char* file : {"tle/gpredict.txt", "tle/sgp4-verification.txt", "tle/visual.txt"}) {
    const std::vector<std::string> lines = Lines(file);
    ASSERT_FALSE(lines.empty()) << file;
    // Whole sets only; otherwise the loop would read past the last line, and a lost line would
    // shift the sets after it.
    ASSERT_EQ(lines.size() % 3, 0u) << file;
    for (std::size_t i = 0; i < lines.size(); i += 3) {
      const std::string &name = lines[i], &l1 = lines[i + 1], &l2 = lines[i + 2];
      EXPECT_FALSE(name.empty());
      // A name starting with 1 or 2 could be taken for an element line, and an element line
      // standing here would show that the sets have slipped.
      EXPECT_TRUE(name[0] != '1' && name[0] != '2') << name;
      ASSERT_EQ(l1.size(), 69u) << file << " " << name;
      ASSERT_EQ(l2.size(), 69u) << file << " " << name;
      EXPECT_EQ(l1.substr(0, 2), "1 ");
      EXPECT_EQ(l2.substr(0, 2), "2 ");
      // Columns 3 to 7 hold the catalogue number, which ties the two lines to the same satellite.
      EXPECT_EQ(l1.substr(2, 5), l2.substr(2, 5)) << name;
      EXPECT_EQ(checksum(l1), l1[68] - '0') << name;
      EXPECT_EQ(checksum(l2), l2[68] - '0') << name;
    }
  }
  EXPECT_EQ(Lines("tle/gpredict.txt").size(), 3u * 979);
}

// The selection loaded at first start: whole sets of the full file, the satellites the short list of
// tools/tle names and no others, few enough for the map to show their names apart (a map of 560 by
// 390 pixels in 14-point type), and none of the verification sets, whose satellites are test cases.
TEST_F(ShippedData, TheDefaultSelectionIsTheNamedShortListOfTheFullFile) {
  // The three lines are joined under the number, so comparing two entries also compares the name
  // and the check digits.
  auto sets = [](const char* file) {
    std::map<std::string, std::string> byNorad;  // NORAD number -> the three lines
    const std::vector<std::string> lines = Lines(file);
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3)
      byNorad[lines[i + 1].substr(2, 5)] = lines[i] + "\n" + lines[i + 1] + "\n" + lines[i + 2];
    return byNorad;
  };
  const auto chosen = sets("tle/visual.txt"), full = sets("tle/gpredict.txt"), tests = sets("tle/sgp4-verification.txt");
  std::set<std::string> listed;  // five-digit NORAD numbers, as the element lines write them
  // This list is read from the source tree, since it is an input of the tools and not shipped
  // data.
  std::istringstream list(kvtest::ReadFile(std::string(KV_SOURCE_DIR) + "/tools/tle/first-start.txt"));
  for (std::string line; std::getline(list, line);) {
    std::istringstream words(line);
    std::string first;
    // A line counts only if its first word starts with a digit, which lets headings, remarks and
    // blank lines stand between the entries.
    if (!(words >> first) || !std::isdigit(static_cast<unsigned char>(first[0]))) continue;
    // Padded with zeros on the left to match the element lines: "694" becomes "00694". The min
    // keeps the unsigned subtraction from wrapping when the word is longer than five characters.
    listed.insert(std::string(5 - std::min<std::size_t>(5, first.size()), '0') + first);
  }
  std::set<std::string> shipped;
  for (const auto& entry : chosen) shipped.insert(entry.first);
  EXPECT_EQ(shipped, listed) << "tle/visual.txt is not made from tools/tle/first-start.txt";
  EXPECT_GE(chosen.size(), 20u);
  EXPECT_LE(chosen.size(), 40u);
  for (const auto& [norad, set] : chosen) {
    auto it = full.find(norad);
    // Asserted, because the iterator is dereferenced on the next line.
    ASSERT_NE(it, full.end()) << norad;
    EXPECT_EQ(it->second, set);
    EXPECT_EQ(tests.count(norad), 0u) << norad;
  }
  EXPECT_EQ(chosen.count("25544"), 1u);  // the brightest of them all
}

TEST_F(ShippedData, SoundsAreShortPcmWaves) {
  for (const char* file : {"Sound/M.wav", "Sound/S.wav"}) {
    const std::string wav = kvtest::ReadFile(kvtest::ShippedPath(file));
    // A plain wave header takes 44 bytes, so a longer file has room for sound after it. The check
    // also makes the fixed offsets below valid.
    ASSERT_GT(wav.size(), 44u) << file;
    EXPECT_EQ(wav.substr(0, 4), "RIFF") << file;
    EXPECT_EQ(wav.substr(8, 4), "WAVE") << file;
    EXPECT_EQ(wav.substr(12, 4), "fmt ") << file;
    // The format tag follows RIFF, the size, WAVE, "fmt " and the chunk size, 4 bytes each, so it
    // starts at offset 20 with its low byte.
    EXPECT_EQ(static_cast<unsigned char>(wav[20]), 1) << file;  // PCM
    EXPECT_LT(wav.size(), 100000u) << file;
  }
}

TEST_F(ShippedData, FontHasTheGlyphsTheViewsMap) {
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, kvtest::ShippedPath("font.ttf").c_str(), 0, &face), 0);
  // FreeType returns glyph index 0 for a character the font lacks, and it would be drawn as the
  // missing-glyph box.
  EXPECT_NE(FT_Get_Char_Index(face, 0x00B0), 0u);  // degree sign
  // The 64 Russian letters from capital A to small ya; the line below covers printable ASCII.
  for (FT_ULong c = 0x0410; c <= 0x044F; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << std::hex << c;
  for (FT_ULong c = 0x20; c < 0x7F; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << std::hex << c;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

TEST(ShippedSources, EveryShippedFileIsListedWithItsSource) {
  // A file is listed when its path under data/ appears in SOURCES.md, or its name does together
  // with its folder (tables list several names of one folder in a row).
  const std::string sources = kvtest::ReadFile(kvtest::ShippedPath("SOURCES.md"));
  ASSERT_FALSE(sources.empty());
  // Looks for the word standing on its own and goes on past occurrences inside a longer name. A
  // dot after it counts as part of a name, so "sat" is not found in "sat.png"; a slash before it
  // is allowed, so a name is found within a path.
  auto mentioned = [&](const std::string& word) {
    for (std::size_t at = sources.find(word); at != std::string::npos; at = sources.find(word, at + 1)) {
      const char before = at == 0 ? ' ' : sources[at - 1];
      const std::size_t end = at + word.size();
      const char after = end < sources.size() ? sources[end] : ' ';
      const bool inWord = std::isalnum(static_cast<unsigned char>(after)) || after == '_' || after == '.' ||
                          std::isalnum(static_cast<unsigned char>(before)) || before == '_';
      if (!inWord) return true;
    }
    return false;
  };
  const wxString root = kvtest::ShippedPath("");
  wxArrayString files;
  wxDir::GetAllFiles(root, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
  // Guards against a wrong folder: with no files found, the loop would check nothing and the test
  // would pass.
  ASSERT_GT(files.size(), 50u);
  for (const wxString& f : files) {
    std::string rel = f.ToStdString().substr(root.size());
    while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
    if (rel == "SOURCES.md" || wxFileName(f).GetFullName() == ".gitkeep") continue;
    const std::size_t slash = rel.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : rel.substr(0, slash + 1);
    const std::string name = rel.substr(slash == std::string::npos ? 0 : slash + 1);
    // For "StarCatalogs/refs.dat" either the whole path must appear, or "refs.dat" as a word along
    // with "StarCatalogs/" anywhere in the text. A file at the top has no folder, so its name is
    // enough.
    EXPECT_TRUE(mentioned(rel) || (mentioned(name) && (folder.empty() || sources.find(folder) != std::string::npos)))
        << "data/" << rel << " is not listed in data/SOURCES.md";
  }
}
