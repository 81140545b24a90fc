// The catalogue converters on small inputs in their source formats.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "CatalogueConverters.h"
#include "TestSupport.h"

using namespace catlayout;
using namespace catconv;

namespace {

constexpr double kPi = 3.14159265358979323846;
// One mas/yr over a century is 100 mas, or 0.1 arcsecond, and 206264.8 arcseconds make a radian. A
// motion of 10 mas/yr is therefore 1 arcsecond per century, about 4.85e-6 rad.
constexpr double kRadPerCenturyPerMasPerYear = 0.1 / 206264.80624709636;

// Built on first use and then shared by the tests. The same tables file the stars and check where
// they were filed, so these tests show that the converters agree with the geometry, not that they
// agree with the shipped table files.
const ZoneTables& Zones() {
  static const ZoneTables t = BuildGeodesicZones();
  return t;
}

// Opening is not checked here. A missing fixture gives a stream in its failed state, which
// ASSERT_TRUE(in) turns into a clear failure before a reader sees it.
std::ifstream Fixture(const std::string& name) { return std::ifstream(kvtest::DataPath("tools/" + name)); }

}  // namespace

// A bad line costs only itself: the reader still returns true, keeps the good stars in input order
// and leaves one warning for the line it dropped.
TEST(BscTable, ReadsStarsAndSkipsBadLines) {
  std::istringstream in(
      "# HR RA Dec pmRA* pmDec plx RV B-V V\n"
      "2491 101.2872 -16.7161 -546.01 -1223.07 379.21 -7.6 0.009 -1.46\n"
      "\n"
      "1 1.2907 45.229 -28.9 -19.2 0 0 0.068 6.7\n"
      "7 1.0 2.0 3.0\n"                          // too few fields
      "8 1.0 95.0 0 0 0 0 0.5 5.0\n"             // declination beyond the pole
      "9 1.0 2.0 x 0 0 0 0.5 5.0\n");            // not a number
  std::vector<BscStar> stars;
  Report report;
  ASSERT_TRUE(ReadBscTable(in, stars, report));
  ASSERT_EQ(stars.size(), 2u);
  // The heading that starts with # and the blank line are passed over silently, so only the three
  // broken lines count here.
  EXPECT_EQ(report.warnings.size(), 3u);
  const BscStar& s = stars[0];
  EXPECT_EQ(s.hr, 2491);
  EXPECT_NEAR(s.ra, 101.2872 * kPi / 180, 1e-12);
  EXPECT_NEAR(s.dec, -16.7161 * kPi / 180, 1e-12);
  // The table gives mu_alpha cos(dec); the record holds the rate of right ascension.
  EXPECT_NEAR(s.pmRa, -546.01 / std::cos(s.dec) * kRadPerCenturyPerMasPerYear, 1e-15);
  // Declination needs no cosine: -1223.07 mas/yr is -122.307 arcseconds per century, about
  // -5.93e-4 rad.
  EXPECT_NEAR(s.pmDec, -1223.07 * kRadPerCenturyPerMasPerYear, 1e-15);
  // The table has milliarcseconds and the record radians: 379.21 mas is 0.37921 arcsecond, about
  // 1.84e-6 rad.
  EXPECT_NEAR(s.parallax, 0.37921 / 206264.80624709636, 1e-18);
  EXPECT_DOUBLE_EQ(s.radialVelocity, -7.6);
  EXPECT_DOUBLE_EQ(s.magnitude, -1.46);
}

TEST(BscTable, FileIsOrderedBySubzoneThenMagnitudeAndHoldsTheRequiredCount) {
  // Three stars within a few arcseconds share a subzone; the faintest is listed first.
  std::istringstream in(
      "10 80.0 10.0 0 0 0 0 0.5 6.0\n"
      "11 80.0005 10.0 0 0 0 0 0.5 2.0\n"
      "12 80.0 10.0005 0 0 0 0 0.5 4.0\n"
      "13 250.0 -60.0 0 0 0 0 0.5 1.0\n");
  std::vector<BscStar> stars;
  Report report;
  ASSERT_TRUE(ReadBscTable(in, stars, report));
  std::string bytes, error;
  // Four stars cannot meet the required count, and the message has to quote the number wanted.
  // With 0 as the count, the build below accepts the same four stars.
  EXPECT_FALSE(BuildBscFile(stars, Zones(), kBscStarCount, bytes, &error));
  EXPECT_NE(error.find("9096"), std::string::npos);
  ASSERT_TRUE(BuildBscFile(stars, Zones(), 0, bytes, &error)) << error;
  ASSERT_EQ(bytes.size(), 4 * kBscRecordSize);
  std::vector<BscStar> back;
  for (std::size_t i = 0; i < 4; ++i)
    back.push_back(DecodeBsc(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kBscRecordSize));
  // The key packs both numbers into one int, so zone 12, subzone 7 becomes 1207. That is unique
  // while subzone numbers stay below 100. Stars are appended in file order, so each list also
  // shows the order within its subzone.
  std::map<int, std::vector<int>> hrBySubzone;
  // Neighbouring records are compared as (zone, subzone) pairs, zone first. A step to a later pair
  // may have any magnitude; within one pair the magnitude may stay equal or grow. Writing the
  // bound as i + 1 < size avoids an unsigned wrap if the list is empty.
  for (std::size_t i = 0; i + 1 < back.size(); ++i) {
    const auto a = std::make_pair(back[i].zone, back[i].subzone), b = std::make_pair(back[i + 1].zone, back[i + 1].subzone);
    EXPECT_TRUE(a < b || (a == b && back[i].magnitude <= back[i + 1].magnitude)) << "record " << i;
  }
  for (const BscStar& s : back) {
    int zone, sub;
    double v[3];
    UnitVector(s.ra, s.dec, v);
    // The place is looked up again from the decoded position, so this also shows that rounding to
    // the record's steps did not move these stars into another subzone.
    Zones().Locate(v, zone, sub);
    EXPECT_EQ(s.zone, zone) << s.hr;
    EXPECT_EQ(s.subzone, sub) << s.hr;
    hrBySubzone[s.zone * 100 + s.subzone].push_back(s.hr);
  }
  // Magnitudes 2.0, 4.0 and 6.0 in that order, although the input began with the faintest. The
  // whole list is compared, so a stray or missing star in the subzone fails as well.
  const std::vector<int> sameSubzone = {11, 12, 10};
  bool found = false;
  for (const auto& e : hrBySubzone) found = found || e.second == sameSubzone;
  EXPECT_TRUE(found) << "the three neighbours should share a subzone, brightest first";
}

TEST(Sky2000, ParsesTheDistributionColumns) {
  std::ifstream in = Fixture("sky2000_excerpt.dat");
  ASSERT_TRUE(in);
  std::vector<Sky2000Entry> entries;
  Report report;
  ASSERT_TRUE(ReadSky2000(in, entries, report));
  ASSERT_EQ(entries.size(), 4u);
  // A line without a position is dropped with a warning that gives its line number, while an entry
  // without a magnitude is kept and only marked by hasMagnitude. The choice between stars is left
  // to SelectBrightest.
  ASSERT_EQ(report.warnings.size(), 1u);  // the line without a position
  EXPECT_NE(report.warnings[0].find("line 5"), std::string::npos);

  const Sky2000Entry& sirius = entries[0];
  EXPECT_EQ(sirius.skymapId, 85140);
  EXPECT_EQ(sirius.star.sao, 151881u);
  EXPECT_TRUE(sirius.hasMagnitude);
  // Hours, minutes and seconds of time become degrees by the factor 15: 6h 45m 8.9173s is about
  // 101.287 degrees.
  EXPECT_NEAR(sirius.star.ra, (6 + 45 / 60.0 + 8.9173 / 3600) * 15 * kPi / 180, 1e-12);
  // The sign belongs to the whole sum. Applied to the degrees alone, it would give -16 + 0.716
  // instead of -16.716.
  EXPECT_NEAR(sirius.star.dec, -(16 + 42 / 60.0 + 58.017 / 3600) * kPi / 180, 1e-12);
  // Seconds of time per year and arcseconds per year into radians per century.
  EXPECT_NEAR(sirius.star.pmRa, -0.03847 * 15 * 100 / 206264.80624709636, 1e-15);
  EXPECT_NEAR(sirius.star.pmDec, -1.2053 * 100 / 206264.80624709636, 1e-15);
  EXPECT_NEAR(sirius.star.parallax, 0.37921 / 206264.80624709636, 1e-18);
  EXPECT_DOUBLE_EQ(sirius.star.radialVelocity, -7.6);
  EXPECT_DOUBLE_EQ(sirius.star.magnitude, -1.45);  // the brightest the record can hold
  EXPECT_DOUBLE_EQ(sirius.star.colour, 0.009);

  // Derived V stands in for a missing observed V; no magnitude at all is noted.
  EXPECT_TRUE(entries[1].hasMagnitude);
  EXPECT_DOUBLE_EQ(entries[1].star.magnitude, 9.08);
  EXPECT_EQ(entries[1].star.sao, 128522u);
  EXPECT_FALSE(entries[2].hasMagnitude);
  EXPECT_LT(entries[2].star.dec, 0);
}

TEST(Sky2000, SelectionKeepsTheBrightestAndTheFileDecodesBack) {
  std::ifstream in = Fixture("sky2000_excerpt.dat");
  std::vector<Sky2000Entry> entries;
  Report report;
  ASSERT_TRUE(ReadSky2000(in, entries, report));
  std::string error;
  // SelectBrightest shortens the vector it is given, so the call that is expected to fail works on
  // a copy and the next one still starts from the four entries.
  std::vector<Sky2000Entry> tooFew = entries;
  EXPECT_FALSE(SelectBrightest(tooFew, 4, &error));  // one entry has no magnitude
  ASSERT_TRUE(SelectBrightest(entries, 2, &error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  // The selection leaves the brightest first. The comparison with entries[0] further down relies
  // on this.
  EXPECT_EQ(entries[0].skymapId, 85140);
  EXPECT_EQ(entries[1].skymapId, 12);

  std::string bytes;
  EXPECT_FALSE(BuildSky2000File(entries, Zones(), kSky2000StarCount, bytes, &error));
  ASSERT_TRUE(BuildSky2000File(entries, Zones(), 0, bytes, &error)) << error;
  ASSERT_EQ(bytes.size(), 2 * kSky2000RecordSize);
  bool sawSirius = false;
  // The record is found by its SAO number, since the order in the file need not be the order of
  // the selection.
  for (int i = 0; i < 2; ++i) {
    const Sky2000Star s = DecodeSky2000(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kSky2000RecordSize);
    if (s.sao != 151881u) continue;
    sawSirius = true;
    EXPECT_NEAR(s.magnitude, -1.45, 0.0005);
    EXPECT_NEAR(s.radialVelocity, -7.6, 1e-6);
    EXPECT_NEAR(s.ra, entries[0].star.ra, 1e-8);
  }
  // Without this flag, a file that lost the star would pass, because the loop would then have
  // compared nothing.
  EXPECT_TRUE(sawSirius);
}

TEST(Tycho2, ParsesMeanAndObservedPlacesAndTransformsThePhotometry) {
  std::ifstream in = Fixture("tycho2_excerpt.dat");
  ASSERT_TRUE(in);
  std::vector<Tycho2Entry> entries;
  Report report;
  ASSERT_TRUE(ReadTycho2(in, entries, report));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(report.warnings.size(), 2u);  // no magnitude; broken line

  const Tycho2Entry& a = entries[0];
  EXPECT_EQ(a.tyc1, 4672);
  EXPECT_EQ(a.tyc2, 1036);
  EXPECT_EQ(a.tyc3, 1);
  EXPECT_EQ(a.star.packedId, PackTycho(4672, 1036, 1));
  EXPECT_DOUBLE_EQ(a.star.raDeg, 101.28715533);  // the mean place, not the observed one
  EXPECT_EQ(a.star.magnitudeRaw, 1891);           // 1.9 - 0.09 x 0.1
  EXPECT_EQ(a.star.colourRaw, 6085);              // 0.85 x 0.1 + 6
  // One raw step in declination is 1 mas/yr, so rounding can move the value by half a step; 0.51
  // leaves a little room for floating point.
  EXPECT_NEAR(Tycho2PmDecRadPerCentury(a.star.pmDecRaw), -1223.1 * kRadPerCenturyPerMasPerYear,
              0.51 * kRadPerCenturyPerMasPerYear);
  // -546.0 / cos(-16.716 degrees) is about -570 mas/yr, or -57 arcseconds per century. A raw step
  // is 0.1 s of time, which is 1.5 arcseconds, so the error stays within 0.75.
  EXPECT_NEAR(Tycho2PmRaRadPerCentury(a.star.pmRaRaw),
              -546.0 / std::cos(-16.71611586 * kPi / 180) * kRadPerCenturyPerMasPerYear, 0.8 / 206264.8);

  const Tycho2Entry& x = entries[2];  // no mean place: the observed one, without motion
  EXPECT_DOUBLE_EQ(x.star.raDeg, 101.25);
  // Zero motion is not raw zero: the fields are offset so that they can hold negative motions, and
  // 4419 and 5775 are the raw values for standing still.
  EXPECT_EQ(x.star.pmRaRaw, 4419);
  EXPECT_EQ(x.star.pmDecRaw, 5775);
  EXPECT_EQ(x.star.magnitudeRaw, 11200);
  // Thousandths with an offset of 6, as above: 6500 stands for a colour of 0.5.
  EXPECT_EQ(x.star.colourRaw, 6500);
}

TEST(Tycho2, ZoneFilesAreInMagnitudeOrderAndTheIndexFindsEveryStar) {
  std::ifstream in = Fixture("tycho2_excerpt.dat");
  std::vector<Tycho2Entry> entries;
  Report report;
  ASSERT_TRUE(ReadTycho2(in, entries, report));
  Tycho2Files files;
  std::string error;
  ASSERT_TRUE(BuildTycho2Files(entries, Zones(), files, &error)) << error;
  // There is a string for each zone, empty where no star falls, so a zone number can be used
  // directly as the index.
  ASSERT_EQ(files.zoneFiles.size(), 492u);

  std::size_t records = 0;
  for (int z = 0; z < 492; ++z) {
    const std::string& f = files.zoneFiles[z];
    ASSERT_EQ(f.size() % kTycho2RecordSize, 0u);
    // The loop stops one record short of the end because the body also reads the record after p.
    // An empty file never enters it.
    for (std::size_t i = 0; i + kTycho2RecordSize < f.size(); i += kTycho2RecordSize) {
      const auto* p = reinterpret_cast<const unsigned char*>(f.data()) + i;
      EXPECT_LE(DecodeTycho2(p).magnitudeRaw, DecodeTycho2(p + kTycho2RecordSize).magnitudeRaw);
    }
    records += f.size() / kTycho2RecordSize;
  }
  // Four entries in and four records out: none was lost or written twice.
  EXPECT_EQ(records, 4u);

  // Every star is found the way the program looks it up: through the first index line whose TYC1
  // and TYC2 ranges hold it, in the zone file that line names.
  std::istringstream index(files.index);
  std::vector<Tycho2Range> ranges;
  Tycho2Range r;
  while (index >> r.zone >> r.tyc1Low >> r.tyc1High >> r.tyc2Low >> r.tyc2High) ranges.push_back(r);
  EXPECT_EQ(ranges.size(), 2u) << files.index;  // TYC1 4672 and 1, one zone each
  for (const Tycho2Entry& e : entries) {
    bool found = false;
    for (const Tycho2Range& g : ranges) {
      // Both ranges include their ends. They can also cover numbers that are not in the zone, so a
      // match only says which file to search; the packed identifier decides.
      if (e.tyc1 < g.tyc1Low || e.tyc1 > g.tyc1High || e.tyc2 < g.tyc2Low || e.tyc2 > g.tyc2High) continue;
      const std::string& f = files.zoneFiles[g.zone];
      for (std::size_t i = 0; i < f.size() && !found; i += kTycho2RecordSize) {
        const Tycho2Star s = DecodeTycho2(reinterpret_cast<const unsigned char*>(f.data()) + i);
        if (s.packedId != e.star.packedId) continue;
        found = true;
        int zone, sub;
        double v[3];
        // Tycho-2 records hold degrees, while UnitVector takes radians.
        UnitVector(s.raDeg * kPi / 180, s.decDeg * kPi / 180, v);
        Zones().Locate(v, zone, sub);
        // The record itself carries only the subzone; the zone is known from the file it lies in,
        // so the two are checked separately.
        EXPECT_EQ(g.zone, zone);
        EXPECT_EQ(s.subzone, sub);
      }
      if (found) break;
    }
    EXPECT_TRUE(found) << e.tyc1 << "-" << e.tyc2 << "-" << e.tyc3;
  }
}

TEST(Tycho2, LinesThatCannotBeConvertedSayWhy) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Fields have fixed widths between the bars. The edits below replace text by text of the same
  // length, which keeps the offsets of the later fields valid.
  const std::string good =
      "0001 00008 1| |  2.31750000|  2.16583333|  -16.9|   -9.3| 10| 12| 1.2| 1.4|1990.89|1991.02| 5|0.7|1.0|0.8|"
      "0.9|12.146|0.014|12.146|0.013|999| |         |  2.31740000|  2.16580000|1.81|1.75|  7.5|  6.9| |-0.1";
  std::string noPlace = good;
  noPlace.replace(15, 12, std::string(12, ' '));    // no mean place
  noPlace.replace(153 - 1, 12, std::string(12, ' '));  // and no observed place
  std::string badId = good;
  badId.replace(5, 5, "0000x");
  // The cases point into badId and noPlace, so those strings must stay alive and unchanged until
  // the loop has run.
  const Case cases[] = {
      {"", "fewer than 26 fields"},
      {"0000 00008 1| |", "fewer than 26 fields"},
      {badId.c_str(), "bad Tycho identifier"},
      {noPlace.c_str(), "no position"},
  };
  Tycho2Entry e;
  std::string error;
  // The unspoilt line has to parse first; only then does a later refusal come from the one change
  // made to it.
  ASSERT_TRUE(ParseTycho2Line(good, e, &error)) << error;
  // Motions beyond their fields are kept at the limit: the star is not lost.
  std::string fastDec = good;
  fastDec.replace(49, 7, "-9000.0");
  ASSERT_TRUE(ParseTycho2Line(fastDec, e, &error)) << error;
  // Zero motion is raw 5775 and a step is 1 mas/yr, so -9000 would need a raw value of -3225. The
  // parser holds it at 0.
  EXPECT_EQ(e.star.pmDecRaw, 0);
  std::string nearPole = good;
  nearPole.replace(28, 12, " 89.99990000");
  nearPole.replace(41, 7, " 5000.0");
  ASSERT_TRUE(ParseTycho2Line(nearPole, e, &error)) << error;
  // At 89.9999 degrees the cosine is about 1.7e-6, which turns 5000 mas/yr into nearly 3e9 mas/yr
  // of right ascension, far beyond 16 bits.
  EXPECT_EQ(e.star.pmRaRaw, 65535);
  for (const Case& c : cases) {
    // Cleared so that a message left by the previous case cannot satisfy the comparison.
    error.clear();
    EXPECT_FALSE(ParseTycho2Line(c.line, e, &error)) << c.line;
    EXPECT_EQ(error, c.reason) << c.line;
  }
}
