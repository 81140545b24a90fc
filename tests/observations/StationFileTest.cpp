// The station file: fixed-column and comma lines, short lines skipped, the later of two lines with
// one number kept, and lines whose numbers do not read refused.
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>

#include "TestSupport.h"
#include "core/TextFile.h"
#include "observations/StationFile.h"

namespace {

TEST(StationFile, BothFormsGiveTheirFields) {
  const struct {
    std::string line;
    bool ok;
    int number;
    double latitude, longitude, altitude;
    const char* code;
    const char* name;
  } cases[] = {
      {"4353 LE     52.1545    4.4837      6.0 Leiden", true, 4353, 52.1545, 4.4837, 6.0, "LE", "Leiden"},
      {"2701 KR    -33.9400   18.4100     40.0 Cape Town south", true, 2701, -33.94, 18.41, 40, "KR",
       "Cape Town south"},
      // 39 characters: the name is empty; 35 to 38: the line ends before the name.
      {"0433 XX        61.1    -149.9    120.5x", true, 433, 61.1, -149.9, 120.5, "XX", ""},
      {"0433 XX        61.1    -149.9    120.5", true, 433, 61.1, -149.9, 120.5, "XX", ""},
      {"0433 XX        61.1    -149.9    12", true, 433, 61.1, -149.9, 12, "XX", ""},
      // 34 characters.
      {"0433 XX        61.1    -149.9    1", false, 0, 0, 0, 0, "", ""},
      // The comma form: blanks around numbers are harmless, the name is kept as written.
      {"!8536, 48.1351, 11.5820, 519.0, Munich roof", true, 8536, 48.1351, 11.582, 519, "", " Munich roof"},
      {"!1,2,3,4,a name long enough to count", true, 1, 2, 3, 4, "", "a name long enough to count"},
      {"!1,2,3,4,short", false, 0, 0, 0, 0, "", ""},
      {"!1,2,3,4,a name, with a comma in it", false, 0, 0, 0, 0, "", ""},
      {"!1,2,3,a name long enough to count here", false, 0, 0, 0, 0, "", ""},
      // Numbers that do not read, and a latitude beyond the pole, give no station.
      {"ABCD LE     52.1545    4.4837      6.0 Leiden", false, 0, 0, 0, 0, "", ""},
      {"4353 LE     north      4.4837      6.0 Leiden", false, 0, 0, 0, 0, "", ""},
      {"4353 LE     95.0000    4.4837      6.0 Leiden", false, 0, 0, 0, 0, "", ""},
      {"!1,2,3,high,a name long enough to count", false, 0, 0, 0, 0, "", ""},
      // A place no observer can have: under the ocean floor, in space, beyond a turn; the ends of the
      // range are places.
      {"4353 LE     52.1545    4.4837    1e308 Leiden", false, 0, 0, 0, 0, "", ""},
      {"4353 LE     52.1545    4.4837     -1e9 Leiden", false, 0, 0, 0, 0, "", ""},
      {"!1,2,3,100001,a name long enough to count", false, 0, 0, 0, 0, "", ""},
      {"!1,2,3,nan,a name long enough to count", false, 0, 0, 0, 0, "", ""},
      {"!1,2,361,4,a name long enough to count", false, 0, 0, 0, 0, "", ""},
      {"!1,-90,-360,-11000,a name long enough to count", true, 1, -90, -360, -11000, "", "a name long enough to count"},
      {"!1,90,360,100000,a name long enough to count", true, 1, 90, 360, 100000, "", "a name long enough to count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MeasStation s;
    ASSERT_EQ(ParseStationLine(c.line, s), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(s.number, c.number);
    EXPECT_DOUBLE_EQ(s.latitude, c.latitude);
    EXPECT_DOUBLE_EQ(s.longitude, c.longitude);
    EXPECT_DOUBLE_EQ(s.altitude, c.altitude);
    EXPECT_EQ(s.GetCode(), c.code);
    EXPECT_EQ(s.GetName(), c.name);
  }
}

TEST(StationFile, TheFileFillsTheMapAndTheLaterLineWins) {
  kvtest::TempDir dir;
  const std::string path = dir / "STATIONS.IN";
  ASSERT_TRUE(kvtest::WriteFile(path,
                                "# Observing stations, one a line\r\n"
                                "\r\n"
                                "4353 LE     52.1545    4.4837      6.0 Leiden old\r\n"
                                "   2701 KR    -33.9400   18.4100     40.0 Cape Town\t\r\n"
                                "!4353,52.16,4.49,7,Leiden new place on the roof\r\n"));
  std::map<int, MeasStation> stations;
  stations[1] = MeasStation(1, 0, 0, 0, "", "kept");
  ASSERT_TRUE(LoadStationFile(path, stations));
  ASSERT_EQ(stations.size(), 3u);
  EXPECT_EQ(stations[1].GetName(), "kept");
  EXPECT_EQ(stations[2701].GetName(), "Cape Town");
  EXPECT_EQ(stations[4353].GetName(), "Leiden new place on the roof");
  EXPECT_DOUBLE_EQ(stations[4353].altitude, 7);

  EXPECT_FALSE(LoadStationFile(dir / "missing.in", stations));
  EXPECT_EQ(stations.size(), 3u);
}

// A station whose place no observer can have is not taken (a go-to would put the observer there), and
// a line long enough to be a station that gives none is left out: each is told in the boot log with its
// line, and each whose number reads is handed back with where the file holds it and why it is left out.
// The file's explanations (short lines, comment lines) are not.
TEST(StationFile, ALineThatGivesNoUsableStationIsToldWithItsLine) {
  kvtest::TempDir dir(true);
  ASSERT_TRUE(kvtest::WriteFile(dir / "STATIONS.IN",
                                "# Observing stations, one a line, and a long explanation here\n"
                                "4353 LE     52.1545    4.4837    1e308 Leiden\n"
                                "!2701,-33.94,18.41,-1000000000,Cape Town far below\n"
                                "\n"
                                "!8536,95,11.5820,519.0,Munich beyond the pole\n"
                                "!1234,48.1,11.5,520,Munich on the roof of the house\n"
                                "short note\n"
                                "4171 LE     north      4.4837      6.0 Leiden, latitude unread\n"
                                "!4172,52.16,4.49,7,Leiden, a comma in the name\n"));
  std::map<int, MeasStation> stations, refused;
  ASSERT_TRUE(LoadStationFile(dir / "STATIONS.IN", stations, nullptr, &refused));
  ASSERT_EQ(stations.size(), 1u);
  EXPECT_EQ(stations.count(1234), 1u);
  // A measurement of a station left out can say where the file holds it and why: a damaged line is no
  // missing one.
  std::map<int, std::string> problems;
  for (const auto& [number, station] : refused) problems[number] = station.problem;
  EXPECT_EQ(problems, (std::map<int, std::string>{
                          {4353, "Data/STATIONS.IN line 2: height not within -11000 to 100000 m"},
                          {2701, "Data/STATIONS.IN line 3: height not within -11000 to 100000 m"},
                          {8536, "Data/STATIONS.IN line 5: latitude not within -90 to 90 degrees"},
                          {4171, "Data/STATIONS.IN line 8: the line is damaged: the latitude is not a number: "
                                 "\"north\""},
                          {4172, "Data/STATIONS.IN line 9: the line is damaged: 6 fields after \"!\", 5 expected"},
                      }));
  const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
  std::vector<std::string> told;
  for (const std::string& line : SplitLines(log))
    if (line.find("Warning:") != std::string::npos) told.push_back(line.substr(line.find("Warning:")));
  EXPECT_EQ(told, (std::vector<std::string>{
                      "Warning:Data/STATIONS.IN line 2: station 4353: height not within -11000 to 100000 m; the "
                      "station is skipped: [4353 LE     52.1545    4.4837    1e308 Leiden]",
                      "Warning:Data/STATIONS.IN line 3: station 2701: height not within -11000 to 100000 m; the "
                      "station is skipped: [!2701,-33.94,18.41,-1000000000,Cape Town far below]",
                      "Warning:Data/STATIONS.IN line 5: station 8536: latitude not within -90 to 90 degrees; the "
                      "station is skipped: [!8536,95,11.5820,519.0,Munich beyond the pole]",
                      "Warning:Data/STATIONS.IN line 8: no station: the latitude is not a number: \"north\"; the "
                      "line is skipped: [4171 LE     north      4.4837      6.0 Leiden, latitude unread]",
                      "Warning:Data/STATIONS.IN line 9: no station: 6 fields after \"!\", 5 expected; the line is "
                      "skipped: [!4172,52.16,4.49,7,Leiden, a comma in the name]",
                  }));
}

}  // namespace
