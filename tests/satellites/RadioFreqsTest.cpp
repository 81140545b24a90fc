// Radio frequencies: the lines of the frequency file, the file itself, and the Doppler shift against
// the range rate of a separate propagation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FlareFreqTestSupport.h"
#include "satellites/RadioFreqs.h"

using namespace kvtest;

namespace {

// The first three commas split the line and the rest is description, with its own commas kept. So
// "25544, 437.8, 1," passes with an empty description, while the same line without its last comma
// is refused.
TEST(FreqLine, ReadsNumbersAndTheRestAsDescription) {
  struct Case {
    const char* line;
    bool ok;
    int norad;
    double value;
    // The status counts as on when it is above zero: 2 gives true, 0 and -1 give false.
    bool active;
    const char* description;
  };
  const Case cases[] = {
      {"25544, 145.800000, 1, Voice downlink", true, 25544, 145.8, true, "Voice downlink"},
      {"25544,145.8,0,APRS", true, 25544, 145.8, false, "APRS"},
      {"25544, 437.8, 2, Repeater", true, 25544, 437.8, true, "Repeater"},
      {"25544, 437.8, -1, Repeater", true, 25544, 437.8, false, "Repeater"},
      {"25544, 437.8, 1,", true, 25544, 437.8, true, ""},
      {"25544, 437.8, 1, Voice repeater downlink, FM, 67 Hz tone", true, 25544, 437.8, true,
       "Voice repeater downlink, FM, 67 Hz tone"},
      {"25544, 437.8, 1", false, 0, 0, false, ""},
      {"25544, 437.8", false, 0, 0, false, ""},
      {"ISS, 437.8, 1, x", false, 0, 0, false, ""},
      // A decimal comma shifts the fields: the status is then 8 and the rest is description.
      {"25544, 437,8, 1, x", true, 25544, 437, true, "1, x"},
      {"25544, inf, 1, x", false, 0, 0, false, ""},
      // A frequency from 0 to 300 GHz; the file would write 1e308 out in 309 digits.
      {"25544, 300000, 1, x", true, 25544, 300000, true, "x"},
      {"25544, 0, 1, x", true, 25544, 0, true, "x"},
      {"25544, 1e308, 1, x", false, 0, 0, false, ""},
      {"25544, 300000.5, 1, x", false, 0, 0, false, ""},
      {"25544, -5, 1, x", false, 0, 0, false, ""},
      {"25544, 1e-320, 1, x", false, 0, 0, false, ""},
      {"25544, 437.8, on, x", false, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CFreq f;
    int norad = -1;
    ASSERT_EQ(f.ParseLine(c.line, norad), c.ok);
    // A refused line is checked for its return value alone; the zeros in its row are fillers.
    if (!c.ok) continue;
    EXPECT_EQ(norad, c.norad);
    EXPECT_DOUBLE_EQ(f.value, c.value);
    EXPECT_EQ(f.active, c.active);
    EXPECT_EQ(f.description, c.description);
  }
}

TEST(FreqLine, WrittenLinesReadBackWhole) {
  CFreq f("Voice repeater downlink, FM", 145.8);
  f.active = true;
  EXPECT_EQ(f.FormatLine(25544), "25544, 145.800000, 1, Voice repeater downlink, FM");
  f.active = false;
  // 145.8125 is exact in binary and fits the six decimals written, so the round trip loses
  // nothing.
  f.value = 145.8125;
  CFreq back;
  int norad = 0;
  ASSERT_TRUE(back.ParseLine(f.FormatLine(7530), norad));
  EXPECT_EQ(norad, 7530);
  EXPECT_DOUBLE_EQ(back.value, 145.8125);
  EXPECT_FALSE(back.active);
  EXPECT_EQ(back.description, f.description);
}

TEST(FreqFile, LoadSkipsAndSaveWritesNonEmptyListsIntoTheFileAsItStands) {
  TempDir dir;
  WriteFile(dir / "freqs.dat",
            "# comment\n"
            "7530, 145.9775, 1, Beacon\n"
            "\n"
            "7530, 432.15, 0, Uplink, centre\n"
            "; other comment\n"
            "  25544, 145.8, 1, Voice  \n"
            "broken line\n");
  FreqTable table;
  ASSERT_TRUE(LoadFreqFile(dir / "freqs.dat", table));
  // The broken line does not fail the load: the two satellites around it still arrive.
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(table[7530].size(), 2u);
  EXPECT_EQ(table[7530][1].description, "Uplink, centre");
  // Indexing creates an empty list for this number; saving must write no line for it.
  table[99999];  // asked for, never filled
  table[25544].clear();
  ASSERT_TRUE(SaveFreqFile(dir / "freqs.dat", table));
  // The emptied satellite's line goes; everything else stays as it was written.
  const std::string saved =
      "# comment\n7530, 145.9775, 1, Beacon\n\n7530, 432.15, 0, Uplink, centre\n; other comment\nbroken line\n";
  EXPECT_EQ(ReadFile(dir / "freqs.dat"), saved);
  FreqTable kept;
  kept[1].push_back(CFreq("x", 1.0));
  // A failed load must leave the caller's table alone, so the one entry put in before is still
  // there.
  EXPECT_FALSE(LoadFreqFile(dir / "none.dat", kept));
  EXPECT_EQ(kept.size(), 1u);
  // The folder does not exist, so the save has to report failure.
  EXPECT_FALSE(SaveFreqFile(dir / "no/folder/freqs.dat", kept));
  EXPECT_EQ(ReadFile(dir / "freqs.dat"), saved);

  // A changed frequency takes its satellite's first line, the unchanged one keeps its own text; a
  // new satellite goes to the end with an empty line after it.
  table[7530][0].value = 145.98;
  // A frequency built from a description and a value starts active: its saved line below has
  // status 1.
  table[12345].push_back(CFreq("New", 437.1));
  ASSERT_TRUE(SaveFreqFile(dir / "freqs.dat", table));
  // The satellite's two lines now stand together, so the empty line that was between them follows
  // them. The unchanged 432.15 is not rewritten with six decimals.
  EXPECT_EQ(ReadFile(dir / "freqs.dat"),
            "# comment\n7530, 145.980000, 1, Beacon\n7530, 432.15, 0, Uplink, centre\n\n; other comment\n"
            "broken line\n\n12345, 437.100000, 1, New\n\n");
}

// Frequencies are in MHz and range rates in km/s, positive when the satellite recedes. At 437 MHz
// and 7 km/s the shift is 437 * 7 / 299792.458 = 0.0102 MHz: ddop falls to 436.9898 and udop rises
// to 437.0102.
TEST(Doppler, ShiftFromTheRangeRate) {
  struct Case {
    double value, rangeRate;
  };
  const Case cases[] = {{437.0, 7.0}, {437.0, -7.0}, {145.8, 0.0}, {10489.55, 3.2}};
  for (const Case& c : cases) {
    CFreqDop row(CFreq("x", c.value));
    row.ApplyRangeRate(c.rangeRate);
    EXPECT_DOUBLE_EQ(row.ddop, c.value * (1 - c.rangeRate / 299792.458));
    EXPECT_DOUBLE_EQ(row.udop, c.value * (1 + c.rangeRate / 299792.458));
    // At a range rate of zero both sides are false, since ddop then equals the value.
    EXPECT_EQ(row.ddop > c.value, c.rangeRate < 0);
  }
}

TEST(Doppler, ShiftedValuesFollowThePropagatedRangeRate) {
  GlobalSatDatabase world;
  struct Case {
    int norad;
    double jd, latitude, longitude, height;
  };
  const Case cases[] = {
      {25544, 2458139.000, 50.0, 14.0, 300.0},   {25544, 2458139.0123, -33.9, 18.4, 10.0},
      {25544, 2458139.4567, 0.0, -70.0, 4000.0}, {20580, 2458139.2, 28.5, -80.6, 0.0},
      {20580, 2458138.9, 64.1, -21.9, 50.0},
  };
  // Keeps the largest shift seen, because the comparisons in the loop would also pass if every
  // shift were close to zero.
  double largest = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jd);
    // CalcDoppler takes just an index and a date, so the observer's place must be in the settings
    // before the call.
    world.settings.latitude = c.latitude;
    world.settings.longitude = c.longitude;
    world.settings.height = c.height;
    const int index = world.Index(c.norad);
    XYZ p, v;
    ASSERT_TRUE(world.State(index, c.jd, p, v));
    ObserverState o;
    o.Set(c.latitude, c.longitude, c.height, c.jd);
    const XYZ line = p - o.GetPosition();
    // The range rate is the relative velocity projected on the line of sight. The observer's own
    // motion with the turning Earth, up to about 0.46 km/s, must be subtracted; at 437.8 MHz it is
    // worth up to 0.7 kHz.
    const double rangeRate = Dot(line, v - XYZ(o.vx, o.vy, o.vz)) / line.Length();
    CFreqDop row(CFreq("x", 437.8));
    ASSERT_TRUE(row.CalcDoppler(index, c.jd));
    // A relative 1e-12 allows a range rate error of about 0.3 mm/s.
    EXPECT_NEAR(row.ddop, 437.8 * (1 - rangeRate / 299792.458), 437.8 * 1e-12);
    EXPECT_NEAR(row.udop, 437.8 * (1 + rangeRate / 299792.458), 437.8 * 1e-12);
    largest = std::max(largest, std::fabs(row.ddop - 437.8));
  }
  // kHz-sized shifts for satellites in low orbit.
  EXPECT_GT(largest, 1e-3);
  // A satellite that cannot be computed keeps the row's values.
  CFreqDop row(CFreq("x", 437.8));
  // Values unlike 437.8 show whether a failed call wrote to the row.
  row.udop = row.ddop = 1.0;
  // The date is 14600 days after the first case's, too far for this set to be computed.
  EXPECT_FALSE(row.CalcDoppler(world.Index(25544), 2458139.0 + 365.0 * 40));
  EXPECT_FALSE(row.CalcDoppler(-1, 2458139.0));
  EXPECT_EQ(row.udop, 1.0);
  EXPECT_EQ(row.ddop, 1.0);
}

// Counts the data lines separately from the loader, so a line the loader skips makes the two
// totals differ.
TEST(ShippedFreqData, EveryLineOfTheFrequencyFileReads) {
  const std::string bytes = ReadFile(ShippedPath("Data/freqs.dat"));
  int dataLines = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // Without a final newline, end is npos; substr then cuts the length to what is left and the
    // next step ends the loop.
    std::string line = bytes.substr(start, end - start);
    start = end == std::string::npos ? bytes.size() : end + 1;
    if (!line.empty() && line.rfind("//", 0) != 0) ++dataLines;
  }
  FreqTable table;
  ASSERT_TRUE(LoadFreqFile(ShippedPath("Data/freqs.dat"), table));
  size_t freqs = 0;
  for (const auto& e : table) freqs += e.second.size();
  // Keeps an empty file from passing as zero equal to zero.
  EXPECT_GT(dataLines, 0);
  EXPECT_EQ(freqs, static_cast<size_t>(dataLines));
}

}  // namespace
