// Loading the element directory into the satellite database, the user's catalogue and its file,
// magnitudes, the filter, and the guard that keeps reloads away from running searches.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <csignal>
#include <thread>

#include "SatDatabaseTestSupport.h"
#include "TestTicks.h"
#include "TleTestSupport.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "satellites/Keplerian.h"
#include "satellites/PassRecords.h"

namespace {

using kvtest::SatDatabaseDir;

bool HasProblem(const CSatDatabase& db, const std::string& file, int line, const std::string& words) {
  for (const ElementFileProblem& p : db.GetLoadProblems())
    if (p.fileName == file && p.line == line && p.reason.Find(words) != wxNOT_FOUND) return true;
  return false;
}

// A line of the magnitude file: NORAD number and name, then from column 23 the three sizes (4
// columns each, one blank between), the magnitude (columns 37-41) and whatever follows.
std::string Row(const std::string& start, const char* s1, const char* s2, const char* s3, const char* mag,
                const char* tail) {
  std::string line = start;
  line.resize(22, ' ');
  return line + s1 + " " + s2 + " " + s3 + mag + tail + "\n";
}

std::vector<int> Norads(const CSatDatabase& db) {
  std::vector<int> n;
  for (int i = 0; i < db.GetSatCount(); ++i) n.push_back(db.GetSatNorad(i));
  return n;
}

TEST(SatDatabaseLoad, KeepsEveryGoodSetAndReportsEachBadOneWithFileAndLine) {
  SatDatabaseDir dir;
  for (const char* f : {"good.txt", "bare.tle", "broken.txt", "crlf.txt", "table.kep"}) dir.AddFixture(f);
  dir.settings.files.Add("gone.txt");
  std::filesystem::create_directories(dir / "tle/folder.txt");
  dir.settings.files.Add("folder.txt");
  CSatDatabase& db = dir.Make();
  ASSERT_TRUE(db.IsLoaded());
  EXPECT_TRUE(dir.ui.boxes.empty());

  // good: ISS, HST; bare: NOAA 18, NOAA 19; broken: ISS, ENVISAT with a wrong check digit, NOAA 18
  // twice, NOAA 19; crlf: ENVISAT, AQUA; table: two Keplerian lines. The ISS, the older NOAA 18 and the
  // NOAA 19 of broken.txt repeat the lines of sets loaded before them: each of those satellites is
  // there once.
  std::vector<int> expected = {20580, 25544, 27386, 27386, 27424, 28654, 28654, 33591, 90001, 90002};
  EXPECT_EQ(Norads(db), expected);

  EXPECT_TRUE(HasProblem(db, "broken.txt", 9, "60 columns"));
  EXPECT_TRUE(HasProblem(db, "broken.txt", 12, "not a number"));
  EXPECT_TRUE(HasProblem(db, "table.kep", 4, "field 8 (semi-major axis) is not a number"));
  EXPECT_TRUE(HasProblem(db, "table.kep", 5, "the line has 10 fields, 22 expected"));
  EXPECT_TRUE(HasProblem(db, "gone.txt", 0, "Can't open file"));
  EXPECT_TRUE(HasProblem(db, "folder.txt", 0, "Can't open file"));
  EXPECT_EQ(db.GetLoadProblems().size(), 6u);
  // Each goes to the boot log with its file and line.
  std::string log = kvtest::ReadFile(dir / "bootlog.txt");
  // The line of the set that holds the fault, with its columns.
  EXPECT_NE(log.find("broken.txt, line 12, columns 18-25: right ascension of the node is not a number: "
                     "\" 11x7463\"; the set is skipped"),
            std::string::npos)
      << log;
  // For the user, one line per file in the order of the list: its problem, or how much of the file
  // it lost and the first.
  EXPECT_EQ(wxJoin(db.GetLoadProblems().SummaryLines(), '\n').utf8_string(),
            "broken.txt: 2 of 7 element sets cannot be loaded (the first, line 9, column 61: line 2 of element set "
            "27424 \"CUT LINE 2\" has 60 columns, 69 expected; the set is skipped)\n"
            "table.kep: 2 of 4 Keplerian element lines cannot be loaded (the first, line 4, columns 45-56: field 8 "
            "(semi-major axis) is not a number: \"not-a-number\"; the line is skipped)\n"
            "gone.txt: Can't open file " + (dir / "tle/gone.txt") + ": No such file or directory\n"
            "folder.txt: Can't open file " + (dir / "tle/folder.txt") + ": Is a directory");

  int first = -1, last = -1;
  ASSERT_TRUE(db.FindSatRange(28654, first, last));
  EXPECT_EQ(last - first, 1);
  for (int i = first; i <= last; ++i) EXPECT_EQ(db.GetSatNorad(i), 28654);
  EXPECT_FALSE(db.FindSatRange(12345, first, last));

  // The three-line CR LF file keeps its names without the CR; the set with a wrong check digit is
  // loaded from its file; the Keplerian satellites are CKEP.
  ASSERT_TRUE(db.FindSatRange(27386, first, last));
  ASSERT_EQ(last - first, 1);
  std::map<wxString, wxString> envisat;  // file -> name
  for (int i = first; i <= last; ++i) envisat[db.GetSat(i)->GetFileName()] = db.GetSatName(i);
  EXPECT_EQ(envisat["crlf.txt"], "ENVISAT WITH CRLF");
  EXPECT_EQ(envisat["broken.txt"], "BAD CHECKSUM");
  ASSERT_TRUE(db.FindSatRange(90002, first, last));
  EXPECT_EQ(db.GetSatElementType(first), 1);
  EXPECT_EQ(db.GetSatIntDes(first), "");
  EXPECT_EQ(db.GetSat(first)->GetEpochDateText(), FormatLocalDateTimeMs(db.GetSatEpoch(first)));
  EXPECT_EQ(db.GetSat(0)->GetEpochDateText(), FormatLocalDateTimeMs(db.GetSatEpoch(0)));

  // Every loaded satellite computes: the model of the settings was applied.
  SatCalcResult r;
  for (int i = 0; i < db.GetSatCount(); ++i) {
    EXPECT_EQ(db.GetSat(i)->GetModel(), db.GetSat(i)->GetElementType() == 0 ? 2 : 1);
    EXPECT_TRUE(db.CalcSatAt(i, db.GetSatEpoch(i) + 0.1, kCalcLookSubPoint, &r)) << db.FormatSatDebug(i);
  }
  // Element lines are found again in their files (the directory has no trailing slash).
  wxArrayString lines;
  ASSERT_TRUE(db.GetSat(0)->GetElementLines(dir.settings.directory, lines));
  EXPECT_EQ(lines[0], "HST");
}

// A file of nothing but broken lines must neither fill the memory with reports nor the boot log
// with lines: its first problems are listed, the rest counted in one line.
TEST(SatDatabaseLoad, AFileOfBrokenLinesIsReportedByItsFirstProblemsAndOneCount) {
  SatDatabaseDir dir;
  kvtest::TleFields f;
  std::string line1, line2;
  kvtest::MakeTle(f, line1, line2);
  std::string many, few;
  for (int i = 0; i < 25; ++i) many += line1.substr(0, 60) + "\n";           // cut lines: each loses its set
  std::string badColumns = line2;
  badColumns.replace(8, 8, "  51.6x4");  // the inclination is no number
  for (int i = 0; i < 5; ++i) many += line1 + "\n" + badColumns + "\n";  // broken columns: the sets skipped
  few = line1.substr(0, 50) + "\n" + line1 + "\n" + line2 + "\n";
  dir.AddFile("many.txt", many);
  dir.AddFile("few.txt", few);
  CSatDatabase& db = dir.Make();
  EXPECT_EQ(db.GetSatCount(), 1);
  const ElementFileProblems& problems = db.GetLoadProblems();
  EXPECT_EQ(problems.CountFor("many.txt"), 30);
  EXPECT_EQ(problems.CountFor("few.txt"), 1);
  ASSERT_EQ(problems.size(), static_cast<size_t>(ElementFileProblems::kListedPerFile + 1));
  EXPECT_EQ(problems[0].Format(), "many.txt, line 1, column 61: line 1 of element set 90001 has 60 columns, 69 "
                                  "expected; the set is skipped");

  std::vector<std::string> logged;
  for (const std::string& line : SplitLines(kvtest::ReadFile(dir / "bootlog.txt")))
    if (line.find("Warning:") != std::string::npos) logged.push_back(line.substr(line.find("Warning:")));
  ASSERT_EQ(logged.size(), static_cast<size_t>(ElementFileProblems::kListedPerFile + 2));
  EXPECT_EQ(logged[ElementFileProblems::kListedPerFile], "Warning:many.txt: 20 more problems not listed (30 in all)");
  EXPECT_EQ(logged.back(), "Warning:few.txt, line 1, column 51: line 1 of element set 90001 has 50 columns, 69 "
                           "expected; the line is ignored");
}

// The user is told of a file's first problem: the first of its lines, whichever kind of fault it is.
TEST(SatDatabaseLoad, AFilesProblemsAreListedInTheOrderOfItsLines) {
  SatDatabaseDir dir;
  kvtest::TleFields f;
  std::string line1, line2;
  kvtest::MakeTle(f, line1, line2);
  std::string badNode = line2;
  badNode.replace(17, 8, "  8x.000");
  dir.AddFile("order.txt", "A\n" + line1 + "\n" + badNode + "\nB\n" + line1.substr(0, 40) + "\n" + line1 + "\n" +
                               line2 + "\nEND\n");
  CSatDatabase& db = dir.Make();
  EXPECT_EQ(db.GetSatCount(), 1);
  std::vector<int> lines;
  for (const ElementFileProblem& p : db.GetLoadProblems()) lines.push_back(p.line);
  EXPECT_EQ(lines, std::vector<int>({3, 5, 8}));
  ASSERT_EQ(db.GetLoadProblems().SummaryLines().size(), 1u);
  const wxString summary = db.GetLoadProblems().SummaryLines()[0];
  EXPECT_TRUE(summary.StartsWith("order.txt: 1 of 2 element sets cannot be loaded (3 problems; the first, line 3, "
                                 "columns 18-25: right ascension of the node is not a number"))
      << summary;
}

// What the readers pass on to the load: a set whose only fault is a check digit computes like any
// other and loads; a set whose columns are broken is skipped with the reason, and so is one whose line
// 2 carries another number: the two lines are no set.
TEST(SatDatabaseLoad, ChecksumsAreNotTestedBrokenColumnsAndTheLineTwoNumberAre) {
  auto offByOne = [](std::string line) {
    line[68] = static_cast<char>('0' + (line[68] - '0' + 1) % 10);
    return line;
  };
  const struct {
    const char* name;
    std::function<void(std::string&, std::string&)> change;
    const char* skipped;  // part of the reason; empty: the set loads
    int line;             // where the reason is reported
  } cases[] = {
      {"line 1 check digit", [&](std::string& l1, std::string&) { l1 = offByOne(l1); }, "", 0},
      {"line 2 check digit", [&](std::string&, std::string& l2) { l2 = offByOne(l2); }, "", 0},
      {"line 2 carries another number", [](std::string&, std::string& l2) { l2.replace(2, 5, "12345"); },
       "without its line 2", 2},
      {"line 2 cut", [](std::string&, std::string& l2) { l2.resize(50); }, "50 columns", 3},
      {"epoch no number", [](std::string& l1, std::string&) { l1.replace(20, 3, "1x6"); }, "epoch day", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SatDatabaseDir dir;
    kvtest::TleFields f;
    std::string line1, line2;
    kvtest::MakeTle(f, line1, line2);
    c.change(line1, line2);
    dir.AddFile("one.txt", "SAT\n" + line1 + "\n" + line2 + "\n");
    CSatDatabase& db = dir.Make();
    if (*c.skipped) {
      EXPECT_EQ(db.GetSatCount(), 0);
      EXPECT_TRUE(HasProblem(db, "one.txt", c.line, c.skipped)) << wxJoin(db.GetLoadProblems().FormatLines(), '\n');
    } else {
      ASSERT_EQ(db.GetSatCount(), 1);
      EXPECT_TRUE(db.GetLoadProblems().empty()) << wxJoin(db.GetLoadProblems().FormatLines(), '\n');
      EXPECT_EQ(db.GetSatNorad(0), f.norad);
      SatCalcResult r;
      EXPECT_TRUE(db.CalcSatAt(0, db.GetSatEpoch(0) + 0.1, kCalcLookSubPoint, &r));
    }
  }
}

// A set lost through a damaged line is told by its number and name, in the load's box and in the boot
// log, and the satellite after it keeps its own orbit.
TEST(SatDatabaseLoad, ASetLostThroughADamagedLineIsNamedInTheBoxAndTheBootLog) {
  kvtest::TleFields oao, ariane;
  oao.norad = 6153;
  oao.incl = 35.0063;
  ariane.norad = 23561;
  ariane.incl = 98.796;
  std::string oao1, oao2, ariane1, ariane2;
  kvtest::MakeTle(oao, oao1, oao2);
  kvtest::MakeTle(ariane, ariane1, ariane2);
  oao1.replace(14, 1, "\xC3\xA9");  // a UTF-8 character in the designator
  SatDatabaseDir dir;
  dir.AddFile("visual.txt", "OAO 3\n" + oao1 + "\n" + oao2 + "\nARIANE 40+ R/B\n" + ariane1 + "\n" + ariane2 + "\n");
  CSatDatabase& db = dir.Make();
  ASSERT_EQ(Norads(db), std::vector<int>{23561});
  wxArrayString lines;
  ASSERT_TRUE(db.GetSat(0)->GetElementLines(dir.settings.directory, lines));
  EXPECT_EQ(lines[2].utf8_string(), ariane2);
  const std::string lost = "line 2, column 70: line 1 of element set 06153 \"OAO 3\" has 70 columns";
  // The box counts what the file lost, one set as much as many.
  const std::string box = FormatLoadProblemsMessage(db.GetLoadProblems()).utf8_string();
  EXPECT_NE(box.find("visual.txt: 1 of 2 element sets cannot be loaded (" + lost), std::string::npos) << box;
  const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
  EXPECT_NE(log.find("visual.txt, " + lost), std::string::npos) << log;
}

// A listed file from which nothing can be loaded is named with the reason, in the load's box and in
// the boot log, whatever fills it; one larger than any element file is refused before it is read. A
// line written twice is told as a repeated line, and its set is loaded.
TEST(SatDatabaseLoad, AFileWithoutElementSetsIsNamedAndARepeatedLineLosesNoSet) {
  kvtest::TleFields thor;
  thor.norad = 733;
  std::string thor1, thor2;
  kvtest::MakeTle(thor, thor1, thor2);
  SatDatabaseDir dir;
  dir.AddFile("thor.txt", "THOR AGENA D R/B\n" + thor1 + "\n" + thor2 + "\n" + thor2 + "\n");
  dir.AddFile("empty.txt", "");
  dir.AddFile("names.txt", "ISS (ZARYA)\nHST\nNOAA 19\n");
  dir.AddFile("nul.txt", std::string(100000, '\0'));
  std::string junk;
  for (int i = 0; i < 1000; ++i) junk += "#!/bin/sh -- not an element file " + std::to_string(i) + "\n";
  dir.AddFile("junk.txt", junk);
  const std::string table = kvtest::ReadFile(kvtest::DataPath("satellites/elements/table.kep"));
  dir.AddFile("header.kep", table.substr(0, table.find('\n') + 1));
  dir.AddFile("sparse.txt", "");
  std::filesystem::resize_file(dir / "tle/sparse.txt", std::uintmax_t{1} << 30);
  CSatDatabase& db = dir.Make();
  ASSERT_EQ(Norads(db), std::vector<int>{733});

  const std::string told[] = {
      "thor.txt, line 4, columns 1-69: line 2 of element set 00733 \"THOR AGENA D R/B\" repeats line 3; the line is "
      "ignored",
      "empty.txt: the file is empty: it holds no element set",
      "names.txt: 2 problems (the first: the file holds no element set)",
      "nul.txt: the file holds no element set",
      "junk.txt: 2 problems (the first: the file holds no element set)",
      "header.kep: the table holds no Keplerian element line",
      // Refused for its size: it was opened, and not read.
      "sparse.txt: File " + (dir / "tle/sparse.txt") +
          " was not read: it is larger than 64 MiB, the most a file of its kind may hold",
  };
  const std::string box = FormatLoadProblemsMessage(db.GetLoadProblems()).utf8_string();
  const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
  for (const std::string& line : told) EXPECT_NE(box.find("\n" + line + "\n"), std::string::npos) << box;
  for (const char* logged : {"thor.txt, line 4, columns 1-69: line 2 of element set 00733",
                             "empty.txt: the file is empty: it holds no element set",
                             "names.txt: the file holds no element set", "nul.txt: the file holds no element set",
                             "junk.txt: the file holds no element set",
                             "header.kep: the table holds no Keplerian element line", "sparse.txt: File "})
    EXPECT_NE(log.find(std::string("Warning:") + logged), std::string::npos) << logged << "\n" << log;
  EXPECT_EQ(box.find("skipped"), std::string::npos) << box;
}

TEST(SatDatabaseLoad, AMissingElementDirectoryFailsTheStartWithItsMessage) {
  SatDatabaseDir dir;
  dir.settings.directory = dir / "no-such-folder";
  dir.AddFixture("good.txt");
  kvtest::WriteFile(dir / "Data/satellites.dat", "25544 | good.txt | 999 | 18020.89808844\n");
  CSatDatabase& db = dir.Make();
  EXPECT_FALSE(db.IsLoaded());
  EXPECT_EQ(db.GetSatCount(), 0);
  ASSERT_EQ(dir.ui.boxes.size(), 1u);
  EXPECT_EQ(dir.ui.boxes[0], "Can't find TLE directory " + dir / "no-such-folder" + ": No such file or directory");
  // The catalogue still loads (its entry is not matched) and is written back.
  ASSERT_EQ(db.GetCatalogCount(), 1);
  EXPECT_EQ(db.GetCatalogItem(0)->index, -1);
  dir.db.reset();
  EXPECT_NE(kvtest::ReadFile(dir / "Data/satellites.dat").find("25544 | good.txt | 999 | 18020.89808844"),
            std::string::npos);
}

TEST(SatDatabaseLoad, MagnitudesComeFromTheTableForTwoLineSetsOnly) {
  SatDatabaseDir dir;
  // Columns: NORAD 1-5, sizes 23-26, 28-31, 33-36, magnitude 37-41, shape 43.
  kvtest::WriteFile(dir / "Data/tolvanenames",
                    Row("25544 ISS", "109.", " 73.", " 27.", " -1.3", " X") +
                        Row("20580 HST", "13.2", " 4.2", "    ", "  2.2", "") +        // 41 characters: no shape
                        Row("27386 ENVISAT", "26.0", " 10.", " 5.0", " 3.6 ", " B") +  // blank after the magnitude
                        Row("28654 NOAA 18", "    ", "    ", "    ", "  4.8", "") +    // blank sizes
                        "33591 NOAA 19\n" +                                           // no magnitude
                        Row("9000A BAD NUMBER", " 1.0", " 1.0", " 1.0", "  3.0", "") +
                        Row("28654 NOAA 18 AGAIN", "    ", "    ", "    ", "  5.1", "") +  // replaces the first
                        Row("90001 KEPLERIAN", "    ", "    ", "    ", "  1.0", ""));
  dir.AddFixture("good.txt");
  dir.AddFixture("bare.tle");
  dir.AddFixture("crlf.txt");
  dir.AddFixture("table.kep");
  CSatDatabase& db = dir.Make();
  struct {
    int norad;
    double mag;
    bool physical;
    float s1, s2, s3;
    int shape;
  } cases[] = {
      {25544, -1.3, true, 109.0f, 73.0f, 27.0f, 'X'}, {20580, 2.2, true, 13.2f, 4.2f, -1.0f, 0},
      {27386, 999.0, false, 0, 0, 0, 0},              {28654, 5.1, true, -1.0f, -1.0f, -1.0f, 0},
      {33591, 999.0, false, 0, 0, 0, 0},              {12345, 999.0, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(db.GetStdMagnitude(c.norad), c.mag, 1e-6) << c.norad;
    float s1 = 7, s2 = 7, s3 = 7;
    int shape = 7;
    EXPECT_EQ(db.GetPhysicalData(c.norad, s1, s2, s3, shape), c.physical) << c.norad;
    if (!c.physical) {
      EXPECT_EQ(shape, 7);
      continue;
    }
    EXPECT_FLOAT_EQ(s1, c.s1) << c.norad;
    EXPECT_FLOAT_EQ(s2, c.s2) << c.norad;
    EXPECT_FLOAT_EQ(s3, c.s3) << c.norad;
    EXPECT_EQ(shape, c.shape) << c.norad;
    int first, last;
    if (db.FindSatRange(c.norad, first, last)) {
      EXPECT_NEAR(db.GetSat(first)->GetStdMagnitude(), c.mag, 1e-6);
    }
  }
  // A Keplerian satellite never takes the table's magnitude.
  int first, last;
  ASSERT_TRUE(db.FindSatRange(90001, first, last));
  EXPECT_EQ(db.GetSat(first)->GetStdMagnitude(), 999.0);
  // A missing file leaves the table as it was.
  EXPECT_FALSE(db.LoadNames("Data/none"));
  EXPECT_NEAR(db.GetStdMagnitude(25544), -1.3, 1e-6);
}

TEST(SatDatabaseLoad, ShippedMagnitudeFileReadsEveryLine) {
  SatDatabaseDir dir;
  CSatDatabase& db = dir.Make();
  std::string bytes = kvtest::ReadFile(kvtest::ShippedPath("Data/tolvanenames"));
  ASSERT_TRUE(db.LoadNames(kvtest::ShippedPath("Data/tolvanenames")));
  int lines = 0;
  for (char c : bytes) lines += c == '\n';
  int found = 0;
  for (int norad : {11672, 16182, 20580, 20625, 22220, 23560, 24298, 25338, 25400, 25544, 25994, 27386, 27424, 28654,
                    28932, 33591, 37849, 43013})
    found += db.GetStdMagnitude(norad) < 500.0;
  EXPECT_EQ(found, lines);
  EXPECT_NEAR(db.GetStdMagnitude(25544), -1.3, 1e-6);
}

TEST(SatMagnitude, VisualMagnitudeByHand) {
  struct {
    double stdMag, range, phiDeg, expected;
  } cases[] = {
      {4.0, 1000.0, 180.0, 3.25},                                  // fully lit at 1000 km
      {4.0, 1000.0, 90.0, 3.25 + 2.5 * std::log10(2.0)},           // half lit
      {4.0, 2000.0, 180.0, 3.25 + 5.0 * std::log10(2.0)},          // twice as far
      {-1.3, 500.0, 120.0, -1.3 - 15.75 + 2.5 * std::log10(250000.0 / 0.75)},
      {4.0, 1000.0, 0.0, 4.0 - 15.75 + 2.5 * std::log10(1e6 / 1e-15)},  // dark side: large, finite
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CalcSatMagnitudeFromStd(c.stdMag, c.range, c.phiDeg * kDegToRad), c.expected, 1e-9)
        << c.stdMag << " " << c.range << " " << c.phiDeg;
  EXPECT_GT(CalcSatMagnitudeFromStd(999.0, 1000.0, 0.0), 500.0);

  struct {
    double in, out;
  } tiny[] = {{0.0, 1e-15}, {-1e-16, -1e-15}, {2e-16, 1e-15}, {1e-14, 1e-14}, {-3.0, -3.0}};
  for (const auto& t : tiny) EXPECT_EQ(ClampTiny(t.in), t.out) << t.in;

  // The rate is the time derivative of the magnitude.
  for (double phi : {0.5, 1.5, 2.8}) {
    double range = 1500.0, rangeRate = -3.0, phiRate = 0.004, h = 1e-3;
    double m1 = CalcSatMagnitudeFromStd(2.0, range - rangeRate * h, phi - phiRate * h);
    double m2 = CalcSatMagnitudeFromStd(2.0, range + rangeRate * h, phi + phiRate * h);
    EXPECT_NEAR(CalcSatMagnitudeRate(range, rangeRate, phi, phiRate), (m2 - m1) / (2 * h), 1e-6) << phi;
  }
}

TEST(SatCatalogue, LinesOfTheFile) {
  struct {
    const char* line;
    bool ok;
    int norad, elset;
    const char* file;
    const char* epoch;
  } cases[] = {
      {"25544 | mytle.txt | 999 | 08264.51782528", true, 25544, 999, "mytle.txt", "08264.51782528"},
      {"25544|mytle.txt|999|08264.51782528", true, 25544, 999, "mytle.txt", "08264.51782528"},
      {"  5 |  a b.txt |  1 | 01022009123456.25  ", true, 5, 1, "a b.txt", "01022009123456.25"},
      {"25544 | mytle.txt | 999", false, 0, 0, "", ""},
      {"25544 | mytle.txt | 999 | x | y", false, 0, 0, "", ""},
      {"25544a | mytle.txt | 999 | x", false, 0, 0, "", ""},
      {"25544 | mytle.txt | 9.5 | x", false, 0, 0, "", ""},
      {" | mytle.txt | 999 | x", false, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    SatEntryInfo key;
    ASSERT_EQ(ParseUserSatLine(c.line, key), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(key.GetNorad(), c.norad);
    EXPECT_EQ(key.GetElsetNumber(), c.elset);
    EXPECT_EQ(key.GetFileName(), c.file);
    EXPECT_EQ(key.GetEpochText(), c.epoch);
    EXPECT_EQ(key.GetEpoch(), 0.0);
  }
}

TEST(SatCatalogue, RoundTripThroughTheFile) {
  SatDatabaseDir dir;
  dir.AddFixture("good.txt");
  dir.AddFixture("broken.txt");
  kvtest::WriteFile(dir / "Data/satellites.dat",
                    "#[norad number] [filename] [element] [epoch]\n"
                    "// a comment\n"
                    "\n"
                    "28654 | broken.txt | 999 | 18020.89662949\r\n"
                    "99999 | notloaded.txt | 1 | 18001.00000000\n"
                    "not a line\n"
                    "25544 | good.txt | 999 | 18020.89808844\n");
  CSatDatabase& db = dir.Make();
  ASSERT_EQ(db.GetCatalogCount(), 3);
  int first, last;
  ASSERT_TRUE(db.FindSatRange(28654, first, last));
  int old = db.GetCatalogItem(0)->index;
  ASSERT_GE(old, first);
  EXPECT_EQ(db.GetSat(old)->GetEpochText(), "18020.89662949");
  EXPECT_TRUE(db.GetSat(old)->IsEnabled());
  EXPECT_TRUE(db.IsInCatalog(old));
  EXPECT_EQ(db.GetCatalogItem(1)->index, -1);
  int iss = db.GetCatalogItem(2)->index;
  EXPECT_EQ(db.GetSat(iss)->GetFileName(), "good.txt");

  // Adding twice gives two entries; removing takes the first and clears the flag.
  int hst = 0;
  db.AddToCatalog(hst);
  db.AddToCatalog(hst);
  EXPECT_EQ(db.GetCatalogCount(), 5);
  EXPECT_TRUE(db.RemoveFromCatalog(hst));
  EXPECT_FALSE(db.GetSat(hst)->IsEnabled());
  EXPECT_TRUE(db.IsInCatalog(hst));
  EXPECT_EQ(db.GetCatalogCount(), 4);
  int noaa19 = db.GetSatCount() - 1;
  EXPECT_FALSE(db.RemoveFromCatalog(noaa19));

  ASSERT_TRUE(db.SaveCatalog());
  // The entries in catalogue order where the first stood; the kept ones as they were written, line
  // end and all; comments and the line that is no entry stay.
  std::string written = kvtest::ReadFile(dir / "Data/satellites.dat");
  EXPECT_EQ(written,
            "#[norad number] [filename] [element] [epoch]\n"
            "// a comment\n"
            "\n"
            "28654 | broken.txt | 999 | 18020.89662949\r\n"
            "99999 | notloaded.txt | 1 | 18001.00000000\n"
            "25544 | good.txt | 999 | 18020.89808844\n"
            "20580 | good.txt | 999 | 18020.43993022\n"
            "not a line\n");
  // A fresh database (the next start) reads back the same catalogue.
  std::vector<wxString> before;
  for (int n = 0; n < db.GetCatalogCount(); ++n) before.push_back(db.GetCatalogItem(n)->FormatLine());
  CSatDatabase& again = dir.Make();
  ASSERT_EQ(again.GetCatalogCount(), 4);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(again.GetCatalogItem(n)->FormatLine(), before[n]);
}

// A set with its name line, built from chosen elements.
std::string NamedSet(const std::string& name, int norad, const char* epoch, double revPerDay = 15.5) {
  kvtest::TleFields f;
  f.norad = norad;
  f.epoch = epoch;
  f.revPerDay = revPerDay;
  std::string l1, l2;
  kvtest::MakeTle(f, l1, l2);
  return name + "\n" + l1 + "\n" + l2 + "\n";
}

// A small selection and the whole file it was taken from: a set met again with the same two lines is
// one satellite, loaded from the file where it was met first, whatever its name there; other epochs of
// the same satellite and sets whose lines differ stay.
struct ElementFilesPair : SatDatabaseDir {
  ElementFilesPair() {
    kvtest::WriteFile(*this / "tle/visual.txt", NamedSet("ALPHA", 90001, "26340.50000000") +
                                                    NamedSet("BRAVO", 90002, "26340.50000000") +
                                                    NamedSet("DELTA", 90004, "26340.50000000"));
    kvtest::WriteFile(*this / "tle/full.txt",
                      NamedSet("ALPHA (MODULE)", 90001, "26340.50000000") + NamedSet("ALPHA (MODULE)", 90001, "26341.50000000") +
                          NamedSet("CHARLIE", 90003, "26340.50000000") + NamedSet("CHARLIE", 90003, "26340.50000000") +
                          NamedSet("DELTA", 90004, "26340.50000000", 15.25));
  }
  // "<norad> <file> <epoch>" of every loaded satellite, in the database's order.
  std::vector<std::string> Loaded(const CSatDatabase& db) const {
    std::vector<std::string> out;
    for (int i = 0; i < db.GetSatCount(); ++i)
      out.push_back(std::to_string(db.GetSatNorad(i)) + " " + db.GetSat(i)->GetFileName().utf8_string() + " " +
                    db.GetSat(i)->GetEpochText().utf8_string().substr(0, 5));
    return out;
  }
};

TEST(SatDatabaseLoad, ASetMetAgainInAnotherFileIsLoadedOnce) {
  // A set twice in one file is one satellite too, and the copy is told: the file holds it twice. The
  // same set in two files is no fault of either.
  const std::string twice =
      "full.txt, line 11: element set 90003 \"CHARLIE\" repeats the set of lines 8 and 9; the copy is ignored";
  struct Case {
    std::vector<const char*> files;
    std::vector<std::string> loaded;
    std::vector<std::string> told;
  } cases[] = {
      {{"visual.txt"}, {"90001 visual.txt 26340", "90002 visual.txt 26340", "90004 visual.txt 26340"}, {}},
      {{"full.txt"},
       {"90001 full.txt 26340", "90001 full.txt 26341", "90003 full.txt 26340", "90004 full.txt 26340"},
       {twice}},
      {{"visual.txt", "full.txt"},
       {"90001 visual.txt 26340", "90001 full.txt 26341", "90002 visual.txt 26340", "90003 full.txt 26340",
        "90004 visual.txt 26340", "90004 full.txt 26340"},
       {twice}},
      {{"full.txt", "visual.txt"},
       {"90001 full.txt 26340", "90001 full.txt 26341", "90002 visual.txt 26340", "90003 full.txt 26340",
        "90004 full.txt 26340", "90004 visual.txt 26340"},
       {twice}},
  };
  for (const Case& c : cases) {
    ElementFilesPair dir;
    for (const char* f : c.files) dir.settings.files.Add(f);
    CSatDatabase& db = dir.Make();
    EXPECT_EQ(dir.Loaded(db), c.loaded) << c.files[0] << " first";
    std::vector<std::string> told;
    for (const wxString& line : db.GetLoadProblems().SummaryLines()) told.push_back(line.utf8_string());
    EXPECT_EQ(told, c.told) << c.files[0] << " first";
    EXPECT_FALSE(db.GetLoadProblems().LosesAnything());
  }
}

TEST(SatCatalogue, AnEntryNamingASetLoadedFromAnotherFileUsesThatCopyAndKeepsItsKey) {
  ElementFilesPair dir;
  dir.settings.files.Add("visual.txt");
  dir.settings.files.Add("full.txt");
  // Chosen while only the whole file was loaded, and once from each file; the last names a set of a
  // file that is not loaded.
  const std::vector<std::string> lines = {"90001 | full.txt | 999 | 26340.50000000",
                                          "90002 | visual.txt | 999 | 26340.50000000",
                                          "90003 | full.txt | 999 | 26340.50000000",
                                          "90002 | full.txt | 999 | 26340.50000000",
                                          "90004 | other.txt | 999 | 26340.50000000"};
  std::string file;
  for (const std::string& l : lines) file += l + "\n";
  kvtest::WriteFile(dir / "Data/satellites.dat", file);
  CSatDatabase& db = dir.Make();
  std::vector<std::string> entries;
  for (int n = 0; n < db.GetCatalogCount(); ++n) {
    const UserSat* entry = db.GetCatalogItem(n);
    entries.push_back(entry->FormatLine().utf8_string());
    if (entry->index < 0) continue;
    EXPECT_TRUE(db.GetSat(entry->index)->GetEntryInfo().IsSameSet(entry->key)) << entries.back();
    EXPECT_TRUE(db.IsSatOfEntry(*entry, entry->index)) << entries.back();
    EXPECT_TRUE(db.IsInCatalog(entry->index)) << entries.back();
    EXPECT_TRUE(db.GetSat(entry->index)->IsEnabled()) << entries.back();
  }
  EXPECT_EQ(entries, lines);
  const int alpha = db.GetCatalogItem(0)->index;
  ASSERT_GE(alpha, 0);
  EXPECT_EQ(db.GetSat(alpha)->GetFileName(), "visual.txt");
  // Both BRAVO entries use the one satellite; the entry of a file that is not loaded uses none.
  EXPECT_EQ(db.GetCatalogItem(1)->index, db.GetCatalogItem(3)->index);
  EXPECT_EQ(db.GetCatalogItem(4)->index, -1);
  // The satellite's own key and the entry's name it alike: nothing adds it a second time, and
  // removing it takes the entry.
  EXPECT_EQ(db.FindSatOfKey(db.GetSat(alpha)->GetEntryInfo()), alpha);
  EXPECT_TRUE(db.RemoveFromCatalog(alpha));
  EXPECT_FALSE(db.IsInCatalog(alpha));
  EXPECT_FALSE(db.GetSat(alpha)->IsEnabled());
}

// Two entries may use one satellite (the same set chosen from each of two files): a search over the
// catalogue finds its passes once.
TEST(SatCatalogue, TwoEntriesOfOneSatelliteAreSearchedOnce) {
  ElementFilesPair dir;
  dir.settings.files.Add("visual.txt");
  dir.settings.files.Add("full.txt");
  kvtest::WriteFile(dir / "Data/satellites.dat",
                    "90002 | visual.txt | 999 | 26340.50000000\n90002 | full.txt | 999 | 26340.50000000\n");
  CSatDatabase& db = dir.Make();
  ASSERT_EQ(db.GetCatalogCount(), 2);
  const int bravo = db.GetCatalogItem(0)->index;
  ASSERT_GE(bravo, 0);
  ASSERT_EQ(db.GetCatalogItem(1)->index, bravo);
  const double jd = db.GetSat(bravo)->GetEpoch();
  RiseSetList alone, catalogue;
  ASSERT_TRUE(db.FindPasses(bravo, jd, jd + 2, alone, false, false));
  ASSERT_GT(alone.Count(), 0);
  db.FindAllPasses(jd, jd + 2, catalogue, false, 2, false);
  ASSERT_EQ(catalogue.Count(), alone.Count());
  for (int k = 0; k < catalogue.Count(); ++k) {
    EXPECT_EQ(catalogue.Item(k)->satIndex, bravo);
    EXPECT_EQ(catalogue.Item(k)->start, alone.Item(k)->start);
  }
}

// Two ticked files hold the same set byte for byte, as two lists of one download often do, and the
// user's list names the copy of the second: the load keeps one satellite, from the first. A start
// and quit in which nothing is changed leaves the list as it was, byte for byte, and once the first
// file is unticked the entry finds its set in its own file and the satellite is still chosen.
TEST(SatCatalogue, AnEntryOfARepeatedSetSurvivesAStartAndQuitAndTheOtherFileBeingUnticked) {
  const std::string alpha = NamedSet("ALPHA", 90011, "26340.50000000");
  const std::string bravo = NamedSet("BRAVO", 90012, "26341.25000000");
  struct Case {
    const char* what;
    std::string list;     // Data/satellites.dat
    bool useTleNum;
    int activeAfter;      // entries using a satellite once stations.txt is unticked
  } const cases[] = {
      {"the entry names the second file", "90011 | active.txt | 999 | 26340.50000000\n", false, 1},
      {"with the update to the newest sets on", "90011 | active.txt | 999 | 26340.50000000\n", true, 1},
      {"written by hand, with a comment and CR LF line ends",
       "# mine\r\n90011|active.txt|999|26340.50000000\r\n  90012 | active.txt | 999 | 26341.25000000  \r\n", false,
       2},
      {"one entry for each copy", "90011 | stations.txt | 999 | 26340.50000000\n90011 | active.txt | 999 | 26340.50000000\n",
       false, 1},
      {"the entry names the first file", "90011 | stations.txt | 999 | 26340.50000000\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SatDatabaseDir dir;
    dir.AddFile("stations.txt", alpha + bravo);
    dir.AddFile("active.txt", NamedSet("ALPHA (OTHER NAME)", 90011, "26340.50000000") + bravo +
                                  NamedSet("CHARLIE", 90013, "26340.50000000"));
    dir.settings.useTleNum = c.useTleNum;
    kvtest::WriteFile(dir / "Data/satellites.dat", c.list);

    CSatDatabase& db = dir.Make();
    ASSERT_EQ(db.GetSatCount(), 3);
    int first, last;
    ASSERT_TRUE(db.FindSatRange(90011, first, last));
    ASSERT_EQ(first, last);
    EXPECT_EQ(db.GetSat(first)->GetFileName(), "stations.txt");
    EXPECT_TRUE(db.GetSat(first)->IsEnabled());
    EXPECT_TRUE(db.IsInCatalog(first));
    dir.db.reset();  // quit
    EXPECT_EQ(kvtest::ReadFile(dir / "Data/satellites.dat"), c.list);

    dir.settings.files.Remove("stations.txt");
    CSatDatabase& again = dir.Make();
    int active = 0;
    for (int n = 0; n < again.GetCatalogCount(); ++n) {
      const UserSat* entry = again.GetCatalogItem(n);
      if (entry->index < 0) continue;
      ++active;
      EXPECT_EQ(again.GetSat(entry->index)->GetFileName(), "active.txt");
      EXPECT_TRUE(again.GetSat(entry->index)->IsEnabled());
      EXPECT_TRUE(again.IsInCatalog(entry->index));
    }
    EXPECT_EQ(active, c.activeAfter);
    dir.db.reset();
    EXPECT_EQ(kvtest::ReadFile(dir / "Data/satellites.dat"), c.list);
  }
}

TEST(SatCatalogue, AMissingFileIsAnEmptyCatalogue) {
  SatDatabaseDir dir;
  dir.AddFixture("good.txt");
  CSatDatabase& db = dir.Make();
  EXPECT_EQ(db.GetCatalogCount(), 0);
  EXPECT_TRUE(dir.ui.boxes.empty());
  EXPECT_TRUE(db.LoadCatalog("Data/none.dat"));
}

TEST(SatCatalogue, AFailedWriteLeavesTheOldFileWhole) {
  SatDatabaseDir dir;
  dir.AddFixture("good.txt");
  std::string old = "#[norad number] [filename] [element] [epoch]\n25544 | good.txt | 999 | 18020.89808844\n";
  kvtest::WriteFile(dir / "Data/satellites.dat", old);
  CSatDatabase& db = dir.Make();
  for (int k = 0; k < 50; ++k) db.AddToCatalog(0);
  // Writes beyond 200 bytes fail half-way, as on a full disk.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved_ok = db.SaveCatalog();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(kvtest::ReadFile(dir / "Data/satellites.dat"), old);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "Data")) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left";
  EXPECT_NE(kvtest::ReadFile(dir / "bootlog.txt").find("Data/satellites.dat"), std::string::npos);
}

TEST(SatCatalogue, UpdateToTheNewestSetsPointsAtThem) {
  SatDatabaseDir dir;
  dir.AddFixture("broken.txt");
  dir.AddFixture("good.txt");
  dir.settings.useTleNum = true;
  kvtest::WriteFile(dir / "Data/satellites.dat",
                    "33591 | broken.txt | 999 | 18020.91958580\n"
                    "28654 | broken.txt | 999 | 18020.89662949\n"      // the old NOAA 18 set
                    "28654 | broken.txt | 999 | 18021.00000000\n"      // the new one: the two merge
                    "25544 | good.txt | 999 | 18020.89808844\n"
                    "77777 | gone.txt | 1 | 18001.00000000\n");
  CSatDatabase& db = dir.Make();
  ASSERT_EQ(db.GetCatalogCount(), 4);
  std::vector<int> norads;
  for (int n = 0; n < db.GetCatalogCount(); ++n) norads.push_back(db.GetCatalogItem(n)->key.GetNorad());
  EXPECT_EQ(norads, (std::vector<int>{25544, 28654, 33591, 77777}));
  const UserSat* noaa18 = db.GetCatalogItem(1);
  EXPECT_EQ(noaa18->key.GetEpochText(), "18021.00000000");
  ASSERT_GE(noaa18->index, 0);
  EXPECT_EQ(db.GetSat(noaa18->index)->GetEpochText(), "18021.00000000");
  EXPECT_TRUE(db.GetSat(noaa18->index)->GetEntryInfo().IsEqual(noaa18->key));
  // ISS: broken.txt holds the lines of good.txt's set, which is loaded once, from broken.txt. That is
  // the newest set, and the entry uses it already: it keeps naming good.txt.
  const UserSat* iss = db.GetCatalogItem(0);
  ASSERT_GE(iss->index, 0);
  EXPECT_EQ(db.GetSat(iss->index)->GetFileName(), "broken.txt");
  EXPECT_EQ(iss->key.GetFileName(), "good.txt");
  EXPECT_TRUE(db.IsSatOfEntry(*iss, iss->index));
  EXPECT_EQ(db.GetCatalogItem(3)->index, -1);
  dir.db.reset();
  const std::string written = kvtest::ReadFile(dir / "Data/satellites.dat");
  EXPECT_NE(written.find("28654 | broken.txt | 999 | 18021.00000000"), std::string::npos);
  EXPECT_NE(written.find("25544 | good.txt | 999 | 18020.89808844"), std::string::npos);
}

TEST(SatFilter, RangeAndSwitchConditionsSelectExactly) {
  SatDatabaseDir dir;
  std::string all;
  // NORAD, inclination, revolutions per day, eccentricity x 1e7.
  struct Sat {
    int norad;
    double incl, rev;
    int ecc7;
  } sats[] = {{1, 51.6, 15.5, 5000}, {2, 52.0, 15.5, 5000}, {3, 52.01, 15.5, 5000},
              {4, 98.0, 14.2, 10000}, {5, 63.4, 2.006, 7200000}, {6, 0.05, 1.0027, 100}};
  for (const Sat& s : sats) {
    kvtest::TleFields f;
    f.norad = s.norad;
    f.incl = s.incl;
    f.revPerDay = s.rev;
    f.ecc7 = s.ecc7;
    std::string l1, l2;
    kvtest::MakeTle(f, l1, l2);
    all += "SAT " + std::to_string(s.norad) + "\n" + l1 + "\n" + l2 + "\n";
  }
  dir.AddFile("set.txt", all);
  kvtest::WriteFile(dir / "Data/tolvanenames", Row("00001 A", "    ", "    ", "    ", "  3.0", "") +
                                                   Row("00004 D", "    ", "    ", "    ", "  5.5", ""));
  CSatDatabase& db = dir.Make();
  ASSERT_EQ(db.GetSatCount(), 6);

  auto range = [](double lo, double hi, bool hasLo = true, bool hasHi = true) {
    SatFilterRange r;
    r.enabled = true;
    r.hasMin = hasLo;
    r.minimum = lo;
    r.hasMax = hasHi;
    r.maximum = hi;
    return r;
  };
  struct Case {
    const char* what;
    SatFilterConditions c;
    std::vector<int> passing;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing enabled", SatFilterConditions(), {1, 2, 3, 4, 5, 6}});
  Case incl{"inclination 50..52", SatFilterConditions(), {1, 2}};
  incl.c.inclination = range(50, 52);
  cases.push_back(incl);
  Case off{"a range switched off", SatFilterConditions(), {1, 2, 3, 4, 5, 6}};
  off.c.inclination = range(50, 52);
  off.c.inclination.enabled = false;
  cases.push_back(off);
  Case onlyMax{"only a maximum: the minimum value is ignored", SatFilterConditions(), {1, 2, 3, 6}};
  onlyMax.c.inclination = range(80, 60, false, true);
  cases.push_back(onlyMax);
  Case period{"period over 12 h", SatFilterConditions(), {6}};
  period.c.period = range(720, 0, true, false);
  cases.push_back(period);
  Case ecc{"eccentric orbits", SatFilterConditions(), {5}};
  ecc.c.eccentricity = range(0.1, 1.0);
  cases.push_back(ecc);
  Case perigee{"perigee 300..1000 km and apogee below 1000 km", SatFilterConditions(), {1, 2, 3, 4}};
  perigee.c.perigee = range(300, 1000);
  perigee.c.apogee = range(0, 1000, false, true);
  cases.push_back(perigee);
  Case mag{"known magnitude only", SatFilterConditions(), {1, 4}};
  mag.c.magnitudeKnown = true;
  cases.push_back(mag);
  Case both{"inclination and magnitude together", SatFilterConditions(), {1}};
  both.c.inclination = range(50, 52);
  both.c.magnitudeKnown = true;
  cases.push_back(both);

  for (const Case& c : cases) {
    dir.settings.filter = c.c;
    db.SetFilterFlags();
    std::vector<int> passing;
    for (int i = 0; i < db.GetSatCount(); ++i)
      if (db.GetSat(i)->IsEnabled()) passing.push_back(db.GetSatNorad(i));
    EXPECT_EQ(passing, c.passing) << c.what;
  }
  // The task list: off takes everything, on only its numbers, an empty list nothing.
  CSatelliteFilter filter;
  filter.task->on = true;
  EXPECT_FALSE(filter.Accept(*db.GetSat(0)));
  filter.task->norads.insert(1);
  EXPECT_TRUE(filter.Accept(*db.GetSat(0)));
  EXPECT_FALSE(filter.Accept(*db.GetSat(1)));
}

TEST(SatDatabaseGuard, AReloadWaitsForRunningSearchesAndRefusesWhenTheyDoNotStop) {
  SatDatabaseDir dir;
  dir.AddFixture("good.txt");
  CSatDatabase& db = dir.Make();
  std::atomic<bool> started{false};
  std::atomic<int> computedAfterCancel{0};
  std::thread search([&] {
    SatSearchScope scope(db);
    ASSERT_TRUE(scope.Started());
    started = true;
    SatCalcResult r;
    // A search polls its cancel flag between satellites; the satellites stay valid until it ends.
    while (!db.IsCancelled()) db.CalcSatAt(0, db.GetSatEpoch(0), kCalcLook, &r);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    computedAfterCancel += db.CalcSatAt(1, db.GetSatEpoch(1), kCalcLook, &r);
  });
  while (!started) std::this_thread::yield();
  EXPECT_TRUE(db.IsBusy());
  EXPECT_TRUE(db.ReloadElements());
  EXPECT_EQ(computedAfterCancel.load(), 1);
  search.join();
  EXPECT_FALSE(db.IsBusy());
  EXPECT_EQ(db.GetSatCount(), 2);

  // A search that never looks at its flag: the reload gives up and changes nothing.
  db.SetSearchStopTimeout(0.05);
  EXPECT_TRUE(db.BeginSearch());
  CSGP4_SDP4* before = db.GetSat(0);
  EXPECT_FALSE(db.ReloadElements());
  EXPECT_FALSE(db.SetSgpModel());
  EXPECT_EQ(db.GetSat(0), before);
  db.EndSearch();
  EXPECT_TRUE(db.SetSgpModel());
}

TEST(SatDatabaseTexts, StatusLinesAndProgress) {
  SatDatabaseDir dir;
  dir.settings.latitude = -33.5;
  CSatDatabase& db = dir.Make();  // no element files: no satellites
  db.UpdateStatusTexts();
  ASSERT_EQ(dir.ui.lines.size(), 3u);
  EXPECT_EQ(dir.ui.lines[0], "Satellites loaded: 0");
  EXPECT_NE(dir.ui.lines[1].find("33"), std::string::npos);
  EXPECT_NE(dir.ui.lines[1].find("S"), std::string::npos);
  // Progress with no satellites divides by nothing; calls closer than 200 ms are dropped, the final
  // one never. The counter is the test's, so the gaps are what they say.
  kvtest::TestTicks ticks;
  db.ShowPassProgress(5, false);
  ticks.Advance(200);
  db.ShowPassProgress(6, false);
  db.ShowPassProgress(7, true);
  ticks.Advance(201);
  db.ShowPassProgress(8, false);
  ASSERT_EQ(dir.ui.status.size(), 3u);
  EXPECT_EQ(dir.ui.status[0], "Calculating passes: 0%");
  EXPECT_EQ(dir.ui.status[1], "Calculating passes: 100%");
  EXPECT_EQ(dir.ui.status[2], "Calculating passes: 0%");
  EXPECT_EQ(db.FormatSatDebug(-1), "NULL");
  db.ReportSatFailure(-1, "view");
  EXPECT_EQ(dir.ui.lines.back(), "DEBUG: Failed NULL in view");
}

TEST(SatDatabaseCalc, CalcSatAtUsesTheObserverOfTheSettings) {
  SatDatabaseDir dir;
  dir.AddFixture("good.txt");
  CSatDatabase& db = dir.Make();
  double jd = db.GetSatEpoch(1) + 0.3;
  SatCalcResult a, b;
  ASSERT_TRUE(db.CalcSatAt(1, jd, kCalcLook, &a));
  ObserverState o;
  o.Set(50.0, 14.0, 300.0, jd);
  ASSERT_TRUE(db.CalcSat(1, jd, kCalcLook, &o, &b));
  EXPECT_EQ(a.elevation, b.elevation);
  EXPECT_EQ(a.range, b.range);
  // The two factories make objects of the right kind, owned by the caller.
  std::vector<SatFileEntryKep> keps;
  ASSERT_TRUE(ReadKepFile(kvtest::DataPath("satellites/elements/table.kep"), "table.kep", keps, -1));
  EXPECT_EQ(CSatDatabase::CreateFromKep(keps[0])->GetElementType(), 1);
  EXPECT_EQ(CSatDatabase::CreateFromKep(keps[2]), nullptr);
  g_satDatabase = &db;
  std::vector<SatFileEntryTLE> tles;
  ASSERT_TRUE(ReadTleFile(kvtest::DataPath("satellites/elements/good.txt"), "good.txt", tles, -1));
  std::unique_ptr<CSGP4_SDP4> made = CreateSatelliteObject(tles[0]);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetFileName(), "good.txt");
  EXPECT_EQ(CreateSatelliteObject(keps[1])->GetNoradNumber(), 90002);
  g_satDatabase = nullptr;
}

}  // namespace
