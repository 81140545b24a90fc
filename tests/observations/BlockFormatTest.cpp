// Measurements read from blocks: a header naming station and object, measurement lines of five
// fields, an end line. Bad measurement lines are dropped with line-numbered messages; a header whose
// numbers do not read stops the second pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "observations/BlockFormat.h"

namespace {

std::vector<MeasBlock> Parse(const MeasLines& lines, MeasLines& messages, bool warn = false) {
  std::vector<MeasBlock> blocks;
  EXPECT_TRUE(ParseBlocks(lines, warn, true, blocks, messages));
  return blocks;
}

TEST(BlockFormat, BlocksBecomeJ2000RecordsOfTheirHeadersStationAndObject) {
  const MeasLines lines = {
      "4353 25544",
      "300524 1312255 0512345670 +4512304500 010035",
      "300524 131226 05123500 -001230500 02001234",
      "END",
      "; a comment between blocks",
      "",
      "OBS 4171 00694",
      "010125 000000 23595999 +89000000 100050",
  };
  MeasLines messages;
  const std::vector<MeasBlock> blocks = Parse(lines, messages);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].header.station, "4171");
  EXPECT_EQ(blocks[1].header.object, "00694");

  MeasSet set;
  ASSERT_TRUE(AddBlocks(blocks, set, messages));
  ASSERT_EQ(set.GetCount(), 3);
  const MeasRecord& a = set.records[0];
  EXPECT_EQ(a.objectNumber, 25544);
  EXPECT_EQ(a.stationNumber, 4353);
  EXPECT_EQ(a.GetIntDes(), "");
  EXPECT_EQ(a.date.year, 2024);
  EXPECT_EQ(a.date.month, 5);
  EXPECT_EQ(a.date.day, 30);
  EXPECT_EQ(a.time.hour, 13);
  EXPECT_EQ(a.time.minute, 12);
  EXPECT_EQ(a.time.second, 25);
  EXPECT_EQ(a.time.millisecond, 500);
  EXPECT_NEAR(a.ra.GetTurns() * 86400, 5 * 3600 + 12 * 60 + 34.567, 1e-6);
  EXPECT_NEAR(a.dec.GetTurns() * 360 * 3600, 45 * 3600 + 12 * 60 + 30.45, 1e-6);
  EXPECT_EQ(a.epochCode, kEpochJ2000);
  EXPECT_EQ(a.angleCode, 1);
  EXPECT_EQ(a.timeUncertainty, 0);
  EXPECT_EQ(a.posUncertainty, 10);
  EXPECT_DOUBLE_EQ(a.magnitude, 3.5);

  // Eight weight digits: three of uncertainty, five of magnitude times ten.
  EXPECT_EQ(set.records[1].posUncertainty, 20);
  EXPECT_DOUBLE_EQ(set.records[1].magnitude, 123.4);
  EXPECT_NEAR(set.records[1].dec.GetTurns() * 360 * 3600, -(12 * 60 + 30.5), 1e-6);
  EXPECT_EQ(set.records[2].objectNumber, 694);
  EXPECT_EQ(set.records[2].stationNumber, 4171);
  EXPECT_DOUBLE_EQ(set.records[2].magnitude, 5.0);
}

TEST(BlockFormat, BadMeasurementLinesAreDroppedWithNumberedMessagesAndReadingGoesOn) {
  const MeasLines lines = {
      "4353 25544",
      "320524 131225 05123456 +45123045 010035",   // 2: day 32
      "300524 13:12:25 05123456 +45123045 010035", // 3: separators in the time
      "300524 131225.5 05123456 +45123045 010035", // 4: a decimal point
      "300524 131225 05123456 4512304 010035",     // 5: no sign
      "300524 131225 05123456 +4512304 010035",    // 6: seven characters after the sign
      "300524 131225 05123456 +90300000 010035",   // 7: beyond the pole
      "300524 131225 05123456 +45123045 01003",    // 8: five weight digits
      "300524 131225 05613456 +45123045 010035",   // 9: minute 61
      "300524  131225 05123456 +45123045 010035",  // 10: two blanks make six fields
      "300524 131225 05123456 +45123045 010035",   // 11: good
      "end",                                       // 12: not an end line
      " END",                                      // 13: an end line
      "300524 131225 05123456 +45123045 010035",   // 14: outside a block
      "END",                                       // 15: no block open
  };
  MeasLines messages;
  const std::vector<MeasBlock> blocks = Parse(lines, messages);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].data.size(), 1u);
  EXPECT_EQ(messages, (MeasLines{
                          "line 2: Wrong field format [date]. Value [32] out of bounds [1, 31]",
                          "line 2: Wrong field format [date].",
                          "line 3: Wrong field format [time].",
                          "line 4: Wrong field format [time].",
                          "line 5: Wrong field format [delta]",
                          "line 6: Wrong field format [delta]",
                          "line 7: Wrong field format [delta]",
                          "line 8: Wrong field format [Weight].",
                          "line 9: Wrong field format [alpha]. Value [61] out of bounds [0, 60]",
                          "line 9: Wrong field format [alpha]",
                          "line 10: Found unknown line [300524  131225 05123456 +45123045 010035]",
                          "line 12: Found unknown line [end]",
                          "line 14: Found data out of header",
                          "line 15: Unexpected end of block",
                      }));
}

TEST(BlockFormat, HeadersCloseOpenBlocksAndTheEndOfTextClosesTheLast) {
  const MeasLines lines = {"1 100", "010124 000000 00000000 +00000000 010035", "2 200",
                           "010124 000000 00000000 +00000000 010035"};
  MeasLines quiet;
  EXPECT_EQ(Parse(lines, quiet).size(), 2u);
  EXPECT_TRUE(quiet.empty());
  MeasLines warned;
  EXPECT_EQ(Parse(lines, warned, true).size(), 2u);
  EXPECT_EQ(warned, (MeasLines{"line 3: Found unexpected header", "line 4: Found unexpected end of file"}));
}

TEST(BlockFormat, CommentsStartAtTheFirstCharacterOnly) {
  MeasLines messages;
  const std::vector<MeasBlock> blocks =
      Parse({"1 100", ";010124 000000 00000000 +00000000 010035", " ;010124 000000 00000000 +00000000 010035"}, messages);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(blocks[0].data.empty());
  EXPECT_EQ(messages, (MeasLines{"line 3: Wrong field format [date]."}));
}

TEST(BlockFormat, TheEndWordIsReadInEachFormItCanArriveIn) {
  const char* const ends[] = {
      "END", "END\r", "\tEND ",
      "\xCA\xCE\xCD\xC5\xD6",                        // Windows-1251 bytes
      "\xE9\xED\xEC\xE5\xE6",                        // the second word in Windows-1251 bytes
      "\xC3\x8A\xC3\x8E\xC3\x8D\xC3\x85\xC3\x96",    // those bytes read as Latin-1, stored as UTF-8
      "\xD0\x9A\xD0\x9E\xD0\x9D\xD0\x95\xD0\xA6",    // the Cyrillic word in UTF-8
  };
  for (const char* end : ends) EXPECT_TRUE(IsBlockEndLine(end)) << end;
  for (const char* other : {"end", "End", "ENDE", "E N D", ""}) EXPECT_FALSE(IsBlockEndLine(other)) << other;
}

TEST(BlockFormat, HeaderNumbersThatDoNotReadStopTheSecondPass) {
  const MeasLines lines = {
      "1 100",  "010124 000000 00000000 +00000000 010035", "END",
      // Two blanks: three fields, the station text empty.
      "2  200", "010124 000000 00000000 +00000000 010035", "END",
      "3 300",  "010124 000000 00000000 +00000000 010035",
  };
  MeasLines messages;
  const std::vector<MeasBlock> blocks = Parse(lines, messages);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[1].header.station, "");
  EXPECT_EQ(blocks[1].header.object, "200");
  MeasSet set;
  EXPECT_FALSE(AddBlocks(blocks, set, messages));
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_EQ(set.records[0].objectNumber, 100);
  // The stop names the header's line, and says that what follows was left out.
  EXPECT_EQ(messages, (MeasLines{"line 4: the block header \" 200\" gives no station and object number",
                                 "line 4: reading stopped at this line; the lines after it were not read"}));

  // The last block, without measurements: nothing was left out after it.
  messages.clear();
  set.Clear();
  EXPECT_FALSE(AddBlocks(Parse({"1 100", "END", "ISS 4353", "END"}, messages), set, messages));
  EXPECT_EQ(messages, MeasLines{"line 3: the block header \"ISS 4353\" gives no station and object number"});
  messages.clear();

  // A header that reads but has no measurements adds nothing and is no failure.
  set.Clear();
  EXPECT_TRUE(AddBlocks(Parse({"4 400", "END"}, messages), set, messages));
  EXPECT_EQ(set.GetCount(), 0);
}

TEST(BlockFormat, FieldsWithTheirBoundsAndCarries) {
  MeasLines messages;
  MeasDate date;
  // 31 February 2099: the day is not compared with the month.
  ASSERT_TRUE(ParseBlockDate("310299", messages, date));
  EXPECT_EQ(date.year, 2099);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 31);
  EXPECT_FALSE(ParseBlockDate("3102991", messages, date));
  MeasTime time;
  ASSERT_TRUE(ParseBlockTime("2400601234", messages, time));
  EXPECT_EQ(time.hour, 24);
  EXPECT_EQ(time.second, 60);
  EXPECT_EQ(time.millisecond, 123);
  MeasWeight weight;
  ASSERT_TRUE(ParseBlockWeight("01003500", messages, weight));
  EXPECT_EQ(weight.posUncertainty, 10);
  EXPECT_EQ(weight.magnitude10, 3500);
  EXPECT_FALSE(ParseBlockWeight("01x035", messages, weight));
  EXPECT_FALSE(ParseBlockWeight("0100350", messages, weight));
  EXPECT_EQ(messages.size(), 3u);
}

}  // namespace
