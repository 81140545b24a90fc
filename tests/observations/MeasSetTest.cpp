// Loading measurement texts and files into a set: the format chosen by the first line, the stations
// of the station file attached by number, and what is kept when a load fails part of the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "TestSupport.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"

namespace {

const char* const kIod1 = "28868 05 016A   4353 G 20240530172939920 17 15 2034500+400000 37 S+055 10";
const char* const kIod2 = "23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000";
const char* const kIodNoStation = "12345 98 067AB  7777 E 19991231235959    18 35 0512345+123456 26";
const char* const kIodBadDate = "28868 05 016A   4353 G 20241330172939920 17 15 2034500+400000 37 S+055 10";

const char* const kStations =
    "# Observing stations, one a line\n"
    "4353 LE     52.1545    4.4837      6.0 Leiden\n"
    "!2701,-33.94,18.41,40,Cape Town south roof\n";

// A working directory with the station file (or without one).
struct Work {
  explicit Work(bool withStations = true) {
    if (withStations) kvtest::WriteFile(dir / "Data/STATIONS.IN", kStations);
  }
  kvtest::TempDir dir{true};
};

TEST(MeasSet, IodTextGetsItsStationsByNumber) {
  Work work;
  MeasSet set;
  MeasLines messages;
  ASSERT_TRUE(set.LoadLines({kIod1, "", kIod2, kIodNoStation}, messages));
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(set.GetCount(), 3);
  EXPECT_EQ(set.stations.size(), 2u);
  ASSERT_TRUE(set.records[0].stationFound);
  EXPECT_EQ(set.records[0].GetStation().GetName(), "Leiden");
  EXPECT_DOUBLE_EQ(set.records[0].GetStation().latitude, 52.1545);
  ASSERT_TRUE(set.records[1].stationFound);
  EXPECT_EQ(set.records[1].GetStation().GetName(), "Cape Town south roof");
  // A number the file lacks finds nothing.
  EXPECT_FALSE(set.records[2].stationFound);
  EXPECT_EQ(set.records[2].stationNumber, 7777);

  // Loading again appends, and every record is matched again.
  ASSERT_TRUE(set.LoadLines({kIod1}, messages));
  EXPECT_EQ(set.GetCount(), 4);
  EXPECT_TRUE(set.records[3].stationFound);
}

TEST(MeasSet, TheFirstLineAloneChoosesTheFormat) {
  const struct {
    MeasLines lines;
    bool block;
  } cases[] = {
      {{}, false},
      {{"", "4353 25544"}, false},
      {{"   \t", "4353 25544"}, false},
      {{"// block lines follow", "4353 25544"}, false},
      {{";4353 25544"}, false},
      {{"#4353 25544"}, false},
      {{"4353 25544", kIod1}, true},
      {{"  4353 25544 \r"}, true},
      {{"OBS 4353 25544"}, true},
      // Two blanks make an empty field: still three fields.
      {{"4353  25544"}, true},
      {{"a b c d"}, false},
      {{kIod1, "4353 25544"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBlockFormat(c.lines), c.block) << (c.lines.empty() ? "(no lines)" : c.lines[0]);
  }
}

TEST(MeasSet, BlockTextGetsItsStationsToo) {
  Work work;
  MeasSet set;
  MeasLines messages;
  ASSERT_TRUE(set.LoadLines({"4353 25544", "300524 131225 05123456 +45123045 010035", "Clouds", "END"}, messages));
  // An unrecognised line is reported, yet the load succeeds.
  EXPECT_EQ(messages, (MeasLines{"line 3: Found unknown line [Clouds]"}));
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_TRUE(set.records[0].stationFound);
  EXPECT_EQ(set.records[0].epochCode, kEpochJ2000);
}

// A load that stops at a line it cannot read keeps the records before that line, and they get their
// stations as the records of a whole load do: a go-to from one of them finds its station.
TEST(MeasSet, AFailingLoadKeepsWhatCameBeforeWithItsStations) {
  const struct {
    const char* what;
    MeasLines lines;
    MeasLines messages;
  } cases[] = {
      {"an IOD line with a month 13",
       {kIod1, kIodBadDate, kIod2},
       {"line 2: Wrong field format [date]. Value [13] out of bounds [1, 12]", "line 2: Wrong field format [date].",
        "line 2: reading stopped at this line; the lines after it were not read"}},
      // A block header whose numbers do not read: the earlier block stays, and the stop names the header.
      {"a block header that does not read",
       {"4353 25544", "300524 131225 05123456 +45123045 010035", "END", "4353 ISS",
        "300524 131225 05123456 +45123045 010035"},
       {"line 4: the block header \"4353 ISS\" gives no station and object number",
        "line 4: reading stopped at this line; the lines after it were not read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Work work;
    MeasSet set;
    MeasLines messages;
    EXPECT_FALSE(set.LoadLines(c.lines, messages));
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(set.GetFileError().empty());
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.records[0].stationNumber, 4353);
    ASSERT_TRUE(set.records[0].stationFound);
    EXPECT_EQ(set.records[0].GetStation().GetName(), "Leiden");
    EXPECT_DOUBLE_EQ(set.records[0].GetStation().longitude, 4.4837);
    EXPECT_EQ(set.stations.size(), 2u);
  }
  // Without the station file the stop is said, and so is the missing file.
  Work noStations(false);
  MeasSet set;
  MeasLines messages;
  EXPECT_FALSE(set.LoadLines({kIod1, kIodBadDate}, messages));
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_FALSE(set.records[0].stationFound);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages.back(), "Failed to load STATIONS.IN: No such file or directory");
  // The station file's message is the one about a file.
  EXPECT_EQ(set.GetFileError(), "Failed to load STATIONS.IN: No such file or directory");
}

// Of the messages about many lines the reader refuses, the first are kept and the rest counted in one
// more: a file of a million such lines must not cost a million messages. What follows them is read
// all the same.
TEST(MeasSet, TheMessagesOfManyRefusedLinesAreCountedNotKept) {
  Work work;
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block ? "blocks" : "IOD lines");
    MeasLines lines = block ? MeasLines{"4353 25544"} : MeasLines{};
    lines.insert(lines.end(), 1000, "clouds");
    lines.push_back(block ? "300524 131225 05123456 +45123045 010035" : kIod1);
    MeasSet set;
    MeasLines messages{"from before"};
    EXPECT_TRUE(set.LoadLines(lines, messages));
    EXPECT_EQ(set.GetCount(), 1);
    ASSERT_EQ(messages.size(), 1 + MeasSet::kMostLineMessages + 1);
    EXPECT_EQ(messages.front(), "from before");
    const size_t told = 1000;
    EXPECT_EQ(messages.back(), "... and " + std::to_string(told - MeasSet::kMostLineMessages) + " more messages");
  }
}

TEST(MeasSet, WithoutTheStationFileTheLoadFailsAfterReadingEverything) {
  Work work(false);
  MeasSet set;
  MeasLines messages;
  EXPECT_FALSE(set.LoadLines({kIod1, kIod2}, messages));
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_TRUE(set.stations.empty());
  EXPECT_FALSE(set.records[0].stationFound);
  EXPECT_EQ(messages, MeasLines{"Failed to load STATIONS.IN: No such file or directory"});
  // An empty text has only the station file to fail on.
  messages.clear();
  EXPECT_FALSE(set.LoadLines({}, messages));
  EXPECT_EQ(messages, MeasLines{"Failed to load STATIONS.IN: No such file or directory"});
}

TEST(MeasSet, AStationFoundEarlierStaysWhenTheFileNoLongerHasIt) {
  Work work;
  MeasSet set;
  MeasLines messages;
  ASSERT_TRUE(set.LoadLines({kIod1}, messages));
  kvtest::WriteFile(work.dir / "Data/STATIONS.IN", "!2701,-33.94,18.41,40,Cape Town south roof\n");
  ASSERT_TRUE(set.LoadLines({kIod2}, messages));
  EXPECT_EQ(set.stations.count(4353), 0u);
  EXPECT_TRUE(set.records[0].stationFound);
  EXPECT_EQ(set.records[0].GetStation().GetName(), "Leiden");
}

TEST(MeasSet, FilesAreReadAsTextWithTheirMessagesInTheToolkitsStrings) {
  Work work;
  kvtest::WriteFile(work.dir / "obs.txt", std::string(kIod1) + "\r\nnot a measurement\r\n" + kIod2 + "\r\n");
  MeasSet set;
  wxArrayString messages;
  messages.Add("left over from before");
  ASSERT_TRUE(set.LoadFile(work.dir / "obs.txt", messages));
  EXPECT_EQ(set.GetCount(), 2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "obs.txt line 2: Found unknown line [not a measurement]");

  // The end word of the older files in its 8-bit bytes.
  kvtest::WriteFile(work.dir / "blocks.txt",
                    "4353 25544\n300524 131225 05123456 +45123045 010035\n\xCA\xCE\xCD\xC5\xD6\n"
                    "4353 25544\n300524 131226 05123456 +45123045 010035\n\xCA\xCE\xCD\xC5\xD6\n");
  set.Clear();
  ASSERT_TRUE(set.LoadFile(work.dir / "blocks.txt", messages));
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_TRUE(messages.empty());
}

TEST(MeasSet, FilesThatCannotHoldMeasurementsAreRefusedWithAMessage) {
  Work work;
  MeasSet set;
  wxArrayString messages;

  EXPECT_FALSE(set.LoadFile(work.dir / "missing.txt", messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].StartsWith("Error while opening file ")) << messages[0];
  EXPECT_EQ(set.GetFileError(), messages[0]) << "a message about the file, not a line";

  // A picture or a program: bytes that no text holds.
  std::string binary = "\x89PNG\r\n\x1a\n";
  binary += std::string("\0\0\0\rIHDR", 8) + std::string(2000, '\x01') + "\n" + kIod1 + "\n";
  kvtest::WriteFile(work.dir / "picture.png", binary);
  EXPECT_FALSE(set.LoadFile(work.dir / "picture.png", messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].StartsWith("File is not a text file")) << messages[0];
  EXPECT_EQ(set.GetFileError(), messages[0]) << "a message about the file, not a line";
  EXPECT_EQ(set.GetCount(), 0);

  // Far larger than any measurement file: refused before it is read (the file is sparse).
  const std::string huge = work.dir / "huge.txt";
  {
    std::ofstream out(huge);
    out << kIod1 << "\n";
  }
  ASSERT_EQ(truncate(huge.c_str(), MeasSet::kMaxFileBytes + 1), 0);
  EXPECT_FALSE(set.LoadFile(huge, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].StartsWith("File is too large")) << messages[0];
  EXPECT_EQ(set.GetFileError(), messages[0]) << "a message about the file, not a line";
  EXPECT_EQ(set.GetCount(), 0);
}

// A file of which not one measurement could be read is no empty list: it is named with the reason,
// in the boot log too, and its lines keep their messages.
TEST(MeasSet, AFileWithoutAMeasurementIsNamedWithTheReason) {
  Work work;
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += "x" + std::to_string(i % 10) + "\n";
  const struct {
    const char* file;
    std::string bytes;
    size_t lineMessages;
    const char* why;  // when no line says it
  } cases[] = {
      {"empty.txt", "", 0, ": the file is empty"},
      {"comments.txt", "# measurements of tonight\n\n", 0, ": it holds no measurement line"},
      {"junk.txt", junk, MeasSet::kMostLineMessages + 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = work.dir / c.file;
    kvtest::WriteFile(path, c.bytes);
    MeasSet set;
    wxArrayString messages;
    EXPECT_FALSE(set.LoadFile(path, messages));
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetFileError(), "No measurement could be read from " + path + c.why);
    ASSERT_EQ(messages.size(), c.lineMessages + 1);
    EXPECT_EQ(messages.Last(), set.GetFileError());
    EXPECT_NE(kvtest::ReadFile(work.dir / "bootlog.txt").find("Error:No measurement could be read from " + path),
              std::string::npos);
  }
}

// What a load could not read is said as it is: reading that stops at a line says nothing of the lines
// after it, a file of which nothing came is named, and a measurement whose station the station file
// holds at a place no observer can have learns why it has no station.
TEST(MeasSet, AFileSaysWhatOfItWasNotRead) {
  Work work;
  const std::string block = "300524 131225 05123456 +45123045 010035";
  std::string iodAfterTwoWords = "hello world\n\n# tonight\n\n\n";
  for (int i = 0; i < 111; ++i) iodAfterTwoWords += std::string(kIod1) + "\n";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> messages;  // "<file>" stands for the file's path
    int records;
  } cases[] = {
      {"a first line of two words, IOD lines after it", iodAfterTwoWords,
       {"obs.txt line 1: the block header \"hello world\" gives no station and object number (a first line of two "
        "or three words makes the text one of blocks)",
        "obs.txt line 1: reading stopped at this line; the lines after it were not read",
        "No measurement could be read from <file>"},
       0},
      {"a block header that does not read, lines of no format after it",
       "4353 25544\n" + block + "\nEND\n4353 ISS\n" + block + "\nclouds tonight\nEND\n",
       {"obs.txt line 4: the block header \"4353 ISS\" gives no station and object number",
        "obs.txt line 4: reading stopped at this line; the lines after it were not read"},
       1},
      {"a bad header as the last line", "4353 25544\n" + block + "\nEND\nhello world\n\n",
       {"obs.txt line 4: the block header \"hello world\" gives no station and object number"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = work.dir / "obs.txt";
    kvtest::WriteFile(path, c.bytes);
    MeasSet set;
    wxArrayString messages;
    EXPECT_FALSE(set.LoadFile(path, messages));
    std::vector<std::string> expected;
    for (std::string m : c.messages) {
      if (m.find("<file>") != std::string::npos) m.replace(m.find("<file>"), 6, path);
      expected.push_back(m);
    }
    EXPECT_EQ(ArrayStringToStdVector(messages), expected);
    EXPECT_EQ(set.GetCount(), c.records);
  }

  // Station 2701 is in the file, at a height no observer can have; 7777 on a damaged line. Each says where
  // the file holds it and why it is left out.
  kvtest::WriteFile(work.dir / "Data/STATIONS.IN",
                    "4353 LE     52.1545    4.4837      6.0 Leiden\n!2701,-33.94,18.41,200000,Cape Town in space\n"
                    "7777 XX     north      4.4837      6.0 Somewhere, latitude unread\n");
  MeasSet set;
  MeasLines messages;
  ASSERT_TRUE(set.LoadLines({kIod1, kIod2, kIodNoStation}, messages));
  ASSERT_EQ(set.GetCount(), 3);
  EXPECT_TRUE(set.records[0].stationFound);
  EXPECT_TRUE(set.records[0].GetStation().problem.empty());
  EXPECT_FALSE(set.records[1].stationFound);
  EXPECT_EQ(set.records[1].GetStation().problem, "Data/STATIONS.IN line 2: height not within -11000 to 100000 m");
  EXPECT_FALSE(set.records[2].stationFound);
  EXPECT_EQ(set.records[2].GetStation().problem,
            "Data/STATIONS.IN line 3: the line is damaged: the latitude is not a number: \"north\"");
}

}  // namespace
