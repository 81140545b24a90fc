// Reading element files, keys of element sets, finding a key's lines again, and the small text
// routines of the Keplerian tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TleTestSupport.h"
#include "core/JulianDate.h"
#include "satellites/ElementFiles.h"
#include "satellites/Keplerian.h"
#include "satellites/SatDatabase.h"
#include "satellites/TwoLineElements.h"

namespace {

std::vector<SatFileEntryTLE> ReadTles(const std::string& bytes, ElementFileProblems* problems = nullptr,
                                      int wanted = -1) {
  kvtest::TempDir dir;
  std::string path = dir / "e.txt";
  kvtest::WriteFile(path, bytes);
  std::vector<SatFileEntryTLE> entries;
  EXPECT_TRUE(ReadTleFile(path, "e.txt", entries, wanted, problems));
  return entries;
}

std::string Set(int norad, const char* epoch = "06176.50000000") {
  kvtest::TleFields f;
  f.norad = norad;
  f.epoch = epoch;
  std::string l1, l2;
  kvtest::MakeTle(f, l1, l2);
  return l1 + "\n" + l2 + "\n";
}

TEST(TleFileReader, NamesAndLinesAsTheyStand) {
  std::string a = Set(11111), b = Set(22222), c = Set(33333);
  std::string b2 = b.substr(70) + b.substr(0, 70);  // line 2 before line 1
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"bare sets get empty names", a + b, {"", ""}},
      {"each set takes the name before it", "FIRST\n" + a + "SECOND\n" + b, {"FIRST", "SECOND"}},
      {"a later name line replaces an earlier one", "OLD\nNEW\n" + a, {"NEW"}},
      {"blanks around lines and empty lines", "  PADDED  \n\n   " + a.substr(0, 69) + "  \n\n" + a.substr(70),
       {"PADDED"}},
      {"line 2 may come first", "SWAPPED\n" + b2, {"SWAPPED"}},
      {"a name beginning with 1 is no name", "SAT\n1KUNS-PF\n" + c, {"SAT"}},
      {"CR LF and lone CR line ends", "CRLF\r\n" + a.substr(0, 69) + "\r\n" + a.substr(70, 69) + "\r\nCR\r" +
                                          b.substr(0, 69) + "\r" + b.substr(70, 69) + "\r",
       {"CRLF", "CR"}},
  };
  for (const Case& c : cases) {
    std::vector<SatFileEntryTLE> got = ReadTles(c.bytes);
    ASSERT_EQ(got.size(), c.names.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].GetName().ToStdString(), c.names[i]) << c.what;
      EXPECT_EQ(got[i].GetLine1().length(), 69u) << c.what;
      EXPECT_TRUE(got[i].GetLine1().StartsWith("1 ")) << c.what;
      EXPECT_TRUE(got[i].GetLine2().StartsWith("2 ")) << c.what;
      EXPECT_EQ(got[i].GetFileName(), "e.txt");
    }
  }
}

TEST(TleFileReader, WrongLengthsAreReportedAndTheSetCompletedOnlyByAGoodLine) {
  std::string a = Set(11111);
  std::string line1 = a.substr(0, 69), line2 = a.substr(70, 69);
  // Line 2 cut to 60 columns, then a good line 2 (the pending line 1 still takes it); then a line 1 of
  // 70 columns that is ignored, and a line 1 that never gets its line 2.
  std::string bytes = "NAME\n" + line1 + "\n" + line2.substr(0, 60) + "\n" + line2 + "\n" + line1 + "X\n" + line1 + "\n";
  ElementFileProblems problems;
  std::vector<SatFileEntryTLE> got = ReadTles(bytes, &problems);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].GetLineNumber(), 2);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_NE(problems[0].reason.Find("60 columns"), wxNOT_FOUND);
  EXPECT_EQ(problems[1].line, 5);
  EXPECT_NE(problems[1].reason.Find("70 columns"), wxNOT_FOUND);
  EXPECT_EQ(problems[2].line, 6);
  EXPECT_NE(problems[2].reason.Find("without its line 2"), wxNOT_FOUND);
  EXPECT_EQ(problems[2].Format(), "e.txt, line 6, columns 1-69: " + problems[2].reason);
}

TEST(TleFileReader, AByteOrderMarkCostsNothing) {
  const std::string mark = "\xEF\xBB\xBF", a = Set(11111), b = Set(22222);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"before line 1 of the first set", mark + a + b, {"", ""}},
      {"before a name line", mark + "ISS (ZARYA)\n" + a + "HST\n" + b, {"ISS (ZARYA)", "HST"}},
      {"before line 2 of a set that begins with it", mark + b.substr(70) + b.substr(0, 70), {""}},
  };
  for (const Case& c : cases) {
    ElementFileProblems problems;
    std::vector<SatFileEntryTLE> got = ReadTles(c.bytes, &problems);
    ASSERT_EQ(got.size(), c.names.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].GetName().utf8_string(), c.names[i]) << c.what;
    EXPECT_TRUE(problems.empty()) << c.what << ": " << problems[0].Format();
  }
  // The same for a Keplerian table: told apart and read.
  kvtest::TempDir dir;
  kvtest::WriteFile(dir / "t.kep", mark + kvtest::ReadFile(kvtest::DataPath("satellites/elements/table.kep")));
  EXPECT_TRUE(IsKepFile(dir / "t.kep"));
  std::vector<SatFileEntryKep> entries;
  ASSERT_TRUE(ReadKepFile(dir / "t.kep", "t.kep", entries, -1));
  EXPECT_EQ(entries.size(), 4u);
}

TEST(TleFileReader, ReportsSayWhatBecameOfTheLineAndItsSet) {
  const std::string a = Set(11111), line1 = a.substr(0, 69), line2 = a.substr(70, 69);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;  // of the sets read
    std::vector<std::string> reports;
  } cases[] = {
      {"a name beginning with a digit is ignored, and the set after it read without it",
       "1234 STARTS WITH DIGIT\n" + a + "12H ALSO\n" + a,
       {"", ""},
       {"line 1: \"1234 STARTS WITH DIGIT\" is no name, as it begins with the digit 1, nor a line of an element set "
        "(22 columns, 69 expected); the line is ignored",
        "line 4: \"12H ALSO\" is no name, as it begins with the digit 1, nor a line of an element set (8 columns, 69 "
        "expected); the line is ignored"}},
      {"an earlier name stays with the set", "OLD NAME\n2ND STAGE\n" + a, {"OLD NAME"},
       {"line 2: \"2ND STAGE\" is no name, as it begins with the digit 2, nor a line of an element set (9 columns, 69 "
        "expected); the line is ignored"}},
      {"a digit alone", a + "2\n", {""},
       {"line 3: \"2\" is no name, as it begins with the digit 2, nor a line of an element set (1 column, 69 "
        "expected); the line is ignored"}},
      {"a cut line 2 costs its set", "CUT\n" + line1 + "\n" + line2.substr(0, 50) + "\nNEXT\n" + a,
       {"NEXT"},
       {"line 3: line 2 of element set 11111 \"CUT\" has 50 columns, 69 expected; the set is skipped"}},
      // The set it begins is lost with it: a file cut short ends so.
      {"a cut line 1 alone costs its set", line1.substr(0, 40) + "\n", {},
       {"line 1: line 1 of element set 11111 has 40 columns, 69 expected; the set is skipped"}},
  };
  for (const Case& c : cases) {
    ElementFileProblems problems;
    std::vector<SatFileEntryTLE> got = ReadTles(c.bytes, &problems);
    ASSERT_EQ(got.size(), c.names.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].GetName().utf8_string(), c.names[i]) << c.what;
    std::vector<std::string> reports;
    for (const ElementFileProblem& p : problems)
      reports.push_back(wxString::Format("line %d: ", p.line).utf8_string() + p.reason.utf8_string());
    EXPECT_EQ(reports, c.reports) << c.what;
  }
}

// A line 1 and a line 2 make a set only when their catalogue numbers agree: a set one of whose lines
// is damaged or missing must not lend its other line to the next satellite, which would then be
// computed in the wrong orbit; every set lost so is told with its number and name.
TEST(TleFileReader, LinesOfDifferentCatalogueNumbersMakeNoSet) {
  const std::map<int, double> inclination = {{6153, 35.0063}, {23561, 98.7960}};
  auto line = [&](int which, int norad) {
    kvtest::TleFields f;
    f.norad = norad;
    f.incl = inclination.at(norad);
    std::string l1, l2;
    kvtest::MakeTle(f, l1, l2);
    return (which == 1 ? l1 : l2) + "\n";
  };
  const std::string oao1 = line(1, 6153), oao2 = line(2, 6153), ari1 = line(1, 23561), ari2 = line(2, 23561);
  const std::string ariane = "ARIANE 40+ R/B\n" + ari1 + ari2;
  std::string oao1Long = oao1, oao2Short = oao2, oao2Unpadded = oao2;
  oao1Long.replace(14, 1, "\xC3\xA9");  // a UTF-8 character in the designator: 70 bytes
  oao2Short.erase(60, 1);
  oao2Unpadded.replace(2, 5, " 6153");
  struct Report {
    int line;
    const char* set;
    const char* outcome;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> sets;  // name and number of each set read
    std::vector<Report> reports;
  } cases[] = {
      {"line 1 one byte too long", "OAO 3\n" + oao1Long + oao2 + ariane,
       {"ARIANE 40+ R/B 23561"},
       {{2, "line 1 of element set 06153 \"OAO 3\" has 70 columns", "the set is skipped"}}},
      {"line 2 too short", "OAO 3\n" + oao1 + oao2Short + ariane,
       {"ARIANE 40+ R/B 23561"},
       {{3, "line 2 of element set 06153 \"OAO 3\" has 68 columns", "the set is skipped"}}},
      {"line 2 of two sets swapped", "OAO 3\n" + oao1 + ari2 + "ARIANE 40+ R/B\n" + ari1 + oao2,
       {"ARIANE 40+ R/B 23561"},
       {{2, "line 1 of element set 06153 \"OAO 3\" without its line 2", "the set is skipped"},
        {6, "line 2 of element set 06153 without its line 1", "the set is skipped"}}},
      {"a lone line 2", "OAO 3\n" + oao2 + ariane,
       {"ARIANE 40+ R/B 23561"},
       {{2, "line 2 of element set 06153 \"OAO 3\" without its line 1", "the set is skipped"}}},
      {"a lone line 1 at the end", ariane + "OAO 3\n" + oao1,
       {"ARIANE 40+ R/B 23561"},
       {{5, "line 1 of element set 06153 \"OAO 3\" without its line 2", "the set is skipped"}}},
      {"the same number with and without its leading zero", "OAO 3\n" + oao1 + oao2Unpadded + ariane,
       {"OAO 3 6153", "ARIANE 40+ R/B 23561"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementFileProblems problems;
    std::vector<std::string> sets;
    for (const SatFileEntryTLE& e : ReadTles(c.bytes, &problems)) {
      const int norad = ParseTleColumnInt(e.GetLine1Bytes(), 3, 7);
      sets.push_back(e.GetName().utf8_string() + " " + std::to_string(norad));
      // Both lines of the satellite: its own orbit.
      EXPECT_EQ(ParseTleColumnInt(e.GetLine2Bytes(), 3, 7), norad);
      EXPECT_DOUBLE_EQ(ParseTleColumnDouble(e.GetLine2Bytes(), 9, 16), inclination.at(norad));
    }
    EXPECT_EQ(sets, c.sets);
    ASSERT_EQ(problems.size(), c.reports.size()) << wxJoin(problems.FormatLines(), '\n');
    for (size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].line, c.reports[i].line);
      EXPECT_TRUE(problems[i].reason.StartsWith(wxString::FromUTF8(c.reports[i].set))) << problems[i].reason;
      EXPECT_TRUE(problems[i].reason.EndsWith(c.reports[i].outcome)) << problems[i].reason;
    }
  }
}

// A line written twice loses nothing: its set is read and the copy is told as a repeated line that
// is ignored, never as a set without its other line. Only where a set is lost does a report say so.
TEST(TleFileReader, ALineWrittenTwiceIsToldAsRepeatedAndItsSetIsRead) {
  auto lines = [](int norad, double incl) {
    kvtest::TleFields f;
    f.norad = norad;
    f.incl = incl;
    std::string l1, l2;
    kvtest::MakeTle(f, l1, l2);
    return std::make_pair(l1 + "\n", l2 + "\n");
  };
  const auto [t1, t2] = lines(733, 81.1);
  const auto [a1, a2] = lines(23561, 98.796);
  const std::string thor = "THOR AGENA D R/B\n", ariane = "ARIANE 40+ R/B\n" + a1 + a2;
  const char* kThor = "element set 00733 \"THOR AGENA D R/B\"";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> sets;
    std::vector<std::string> reports;  // "line <n>: <reason>"
  } cases[] = {
      {"line 2 twice", thor + t1 + t2 + t2 + ariane,
       {"THOR AGENA D R/B", "ARIANE 40+ R/B"},
       {"line 4: line 2 of " + std::string(kThor) + " repeats line 3; the line is ignored"}},
      {"line 2 twice at the end", thor + t1 + t2 + t2,
       {"THOR AGENA D R/B"},
       {"line 4: line 2 of " + std::string(kThor) + " repeats line 3; the line is ignored"}},
      {"line 1 twice", thor + t1 + t1 + t2 + ariane,
       {"THOR AGENA D R/B", "ARIANE 40+ R/B"},
       {"line 3: line 1 of " + std::string(kThor) + " repeats line 2; the line is ignored"}},
      {"line 1 again after the set", thor + t1 + t2 + t1 + ariane,
       {"THOR AGENA D R/B", "ARIANE 40+ R/B"},
       {"line 4: line 1 of " + std::string(kThor) + " repeats line 2; the line is ignored"}},
      {"line 2 first, written three times", thor + t2 + t2 + t2 + t1,
       {"THOR AGENA D R/B"},
       {"line 3: line 2 of " + std::string(kThor) + " repeats line 2 (2 copies in all); the copies are ignored"}},
      // Two sets with the same lines: the load makes them one (DropRepeatedSets), without a word.
      {"the whole set twice", thor + t1 + t2 + thor + t1 + t2, {"THOR AGENA D R/B", "THOR AGENA D R/B"}, {}},
      // A line 1 twice and no line 2: the set is lost, which is told first.
      {"line 1 twice and no line 2", thor + t1 + t1 + ariane,
       {"ARIANE 40+ R/B"},
       {"line 2: line 1 of " + std::string(kThor) + " without its line 2; the set is skipped",
        "line 3: line 1 of " + std::string(kThor) + " repeats line 2; the line is ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementFileProblems problems;
    std::vector<std::string> sets, reports;
    for (const SatFileEntryTLE& e : ReadTles(c.bytes, &problems)) sets.push_back(e.GetName().utf8_string());
    for (const ElementFileProblem& p : problems)
      reports.push_back(wxString::Format("line %d: ", p.line).utf8_string() + p.reason.utf8_string());
    EXPECT_EQ(sets, c.sets);
    EXPECT_EQ(reports, c.reports);
  }
}

TEST(TleFileReader, WantedNumberAndMissingFile) {
  std::vector<SatFileEntryTLE> got = ReadTles(Set(11111) + Set(22222) + Set(11111, "06177.00000000"), nullptr, 11111);
  ASSERT_EQ(got.size(), 2u);
  std::vector<SatFileEntryTLE> none;
  EXPECT_FALSE(ReadTleFile("/nonexistent/e.txt", "e.txt", none, -1));
  kvtest::TempDir dir;
  // A folder in place of the file cannot be read either.
  EXPECT_FALSE(ReadTleFile(dir.path(), "x", none, -1));
  EXPECT_TRUE(none.empty());
}

// What a load leaves out of a file is said with how much it was: the sets lost and of how many, or,
// when nothing was lost, a heading that says everything was loaded. A file refused unread is not
// said to be one that could not be opened, and its bound is named in the unit it is counted in.
TEST(ElementFileMessages, ALoadSaysWhatItLeftOutAndHowMuch) {
  auto lines = [](int norad) {
    const std::string set = Set(norad);
    return std::make_pair(set.substr(0, 69), set.substr(70, 69));
  };
  auto brokenField = [](int norad) {
    std::string set = Set(norad);
    set.replace(set.find(" 80.0000 "), 9, " 8x.0000 ");
    return set;
  };
  std::string cutSets;  // 23 sets whose lines a server cut at 60 columns
  for (int i = 0; i < 23; ++i) {
    const auto [one, two] = lines(40000 + i);
    cutSets += "SAT " + std::to_string(i) + "\n" + one.substr(0, 60) + "\n" + two.substr(0, 60) + "\n";
  }
  const std::string a = Set(11111), b = Set(22222), c = Set(33333), d = Set(44444);
  const char* kLost = "Not everything in the element files could be loaded:";
  const char* kNothingLost = "Everything in the element files was loaded; these lines were ignored:";
  kvtest::TempDir dir;
  wxArrayString names;
  names.Add("e.txt");
  const struct {
    const char* what;
    std::string bytes;  // of e.txt; empty: a file larger than any element file
    const char* heading;
    std::string summary;
  } cases[] = {
      {"a set cut short at the end of the file", a + "NAME\n1 16908U 86061\n", kLost,
       "e.txt: 1 of 2 element sets cannot be loaded (line 4, column 15: line 1 of element set 16908 \"NAME\" has 14 "
       "columns, 69 expected; the set is skipped)"},
      {"sets lost to short lines among good ones", a + cutSets + b + c + d, kLost,
       "e.txt: 23 of 27 element sets cannot be loaded (46 problems; the first, line 4, column 61: line 1 of "
       "element set 40000 \"SAT 0\" has 60 columns, 69 expected; the set is skipped)"},
      {"sets whose fields do not read", a + brokenField(22222) + c + brokenField(55555) + d, kLost,
       "e.txt: 2 of 5 element sets cannot be loaded (the first, line 4, columns 18-25: right ascension of the node "
       "is not a number: \" 8x.0000\"; the set is skipped)"},
      {"a line 1 and a line 2 of one set both cut", a + "CUT\n" + lines(22222).first.substr(0, 50) + "\n" +
                                                        lines(22222).second.substr(0, 50) + "\n" + c,
       kLost,
       "e.txt: 1 of 3 element sets cannot be loaded (2 problems; the first, line 4, column 51: line 1 of element "
       "set 22222 \"CUT\" has 50 columns, 69 expected; the set is skipped)"},
      {"a whole set written twice", "NAME\n" + a + "NAME\n" + a + b, kNothingLost,
       "e.txt, line 5: element set 11111 \"NAME\" repeats the set of lines 2 and 3; the copy is ignored"},
      {"a line written twice", a + a.substr(70) + b, kNothingLost,
       "e.txt, line 3, columns 1-69: line 2 of element set 11111 repeats line 2; the line is ignored"},
      {"a cut copy of a line beside its whole set", a.substr(0, 70) + a.substr(70, 40) + "\n" + a.substr(70) + b,
       kNothingLost, "e.txt, line 2, column 41: line 2 of element set 11111 has 40 columns, 69 expected; the line is "
                     "ignored"},
      {"a file larger than any element file", "", kLost,
       "e.txt: File " + (dir / "e.txt") + " was not read: it is larger than 64 MiB, the most a file of its kind "
                                            "may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "e.txt";
    kvtest::WriteFile(path, c.bytes);
    if (c.bytes.empty()) {
      ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxElementFileBytes) + 1), 0);
    }
    std::vector<SatFileEntryTLE> tles;
    std::vector<SatFileEntryKep> keps;
    ElementFileProblems problems;
    LoadElementFiles(dir.path(), names, tles, keps, problems);
    EXPECT_EQ(FormatLoadProblemsMessage(problems).utf8_string(),
              std::string(c.heading) + "\n" + c.summary + "\n\nThe boot log lists up to 10 problems of each file.");
  }

  // The boot log lists the first problems and counts the rest, in words that fit the count.
  std::string lone;
  for (int i = 0; i < ElementFileProblems::kListedPerFile + 1; ++i) lone += lines(60000 + i).first + "\n";
  kvtest::WriteFile(dir / "e.txt", lone);
  std::vector<SatFileEntryTLE> tles;
  std::vector<SatFileEntryKep> keps;
  ElementFileProblems problems;
  LoadElementFiles(dir.path(), names, tles, keps, problems);
  ASSERT_FALSE(problems.FormatLines().empty());
  EXPECT_EQ(problems.FormatLines().Last(), "e.txt: 1 more problem not listed (11 in all)");
  EXPECT_EQ(problems.SummaryLines()[0].BeforeFirst('('), "e.txt: 11 of 11 element sets cannot be loaded ");
}

TEST(ElementSetKey, TwoLineColumns) {
  // ISS, 2008 day 264.51782528, element set 292, designator 98067A.
  SatFileEntryTLE e("ISS (ZARYA) WITH A NAME LONGER THAN 23",
                    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537", "iss.txt");
  SatEntryInfo key;
  wxString name, designator;
  ASSERT_TRUE(e.GetInfo(key, name, designator));
  EXPECT_EQ(name, "ISS (ZARYA) WITH A NAME");
  EXPECT_EQ(e.GetName(), "ISS (ZARYA) WITH A NAME LONGER THAN 23");
  EXPECT_EQ(designator, "1998-067A");
  EXPECT_EQ(key.GetFileName(), "iss.txt");
  EXPECT_EQ(key.GetNorad(), 25544);
  EXPECT_EQ(key.GetElsetNumber(), 292);
  EXPECT_EQ(key.GetEpochText(), "08264.51782528");
  EXPECT_NEAR(key.GetEpoch(), JdOfYearStart(2008) + 264.51782528, 1e-9);
  int norad = -1;
  EXPECT_TRUE(e.GetNorad(norad));
  EXPECT_EQ(norad, 25544);
  EXPECT_EQ(e.GetLines().GetCount(), 3u);

  // Launch years: 56 is 2056, 57 is 1957; blank launch columns leave the designator alone.
  struct {
    const char* cols10to18;
    const char* designator;
  } years[] = {{"56001A   ", "2056-001A"}, {"57001A   ", "1957-001A"}, {"         ", "unchanged"}};
  for (const auto& y : years) {
    std::string l1 = "1 00005U " + std::string(y.cols10to18) + "00179.78495062  .00000023  00000-0  28098-4 0  4753";
    SatFileEntryTLE t("", l1, "", "f");
    wxString d = "unchanged", n;
    t.GetInfo(key, n, d);
    EXPECT_EQ(d, y.designator) << y.cols10to18;
  }
}

TEST(ElementSetKey, EqualityComparesFileNoradElsetAndEpochTextOnly) {
  SatEntryInfo a("f.txt", 5, 10, "08264.51782528", 100.0);
  struct {
    SatEntryInfo other;
    bool equal;
  } cases[] = {
      {SatEntryInfo("f.txt", 5, 10, "08264.51782528", 0.0), true},  // the date is not compared
      {SatEntryInfo("F.txt", 5, 10, "08264.51782528", 100.0), false},
      {SatEntryInfo("f.txt ", 5, 10, "08264.51782528", 100.0), false},
      {SatEntryInfo("f.txt", 6, 10, "08264.51782528", 100.0), false},
      {SatEntryInfo("f.txt", 5, 11, "08264.51782528", 100.0), false},
      {SatEntryInfo("f.txt", 5, 10, "08264.51782529", 100.0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(a.IsEqual(c.other), c.equal) << c.other.GetFileName() << c.other.GetNorad();
}

TEST(ElementFileNames, NamesTheListsCannotKeepAreRefused) {
  struct Case {
    const char* name;
    const char* problem;  // "" for a name that can be used
  } cases[] = {
      {"iss.txt", ""},
      {"Z\xC3\xBCrich 2 [x].txt", ""},
      {"tab\tinside.txt", ""},
      {"a|b.txt", "it holds \"|\""},
      {" lead.txt", "it begins or ends with a blank"},
      {"trail.txt ", "it begins or ends with a blank"},
      {"\ttab.txt", "it begins or ends with a blank"},
      {"two\nlines.txt", "it holds a line break or another control character"},
  };
  for (const Case& c : cases) {
    const wxString name = wxString::FromUTF8(c.name);
    EXPECT_EQ(ElementFileNameProblem(name).utf8_string(), c.problem) << c.name;
    // Why: a usable name comes back from a line of the catalogue file as it went in, a refused one
    // would not (a line break would split the line in the file).
    SatEntryInfo back;
    const bool parsed = ParseUserSatLine(UserSat(SatEntryInfo(name, 25544, 1, "08264.5", 0)).FormatLine(), back);
    const bool cameBack = parsed && back.GetFileName() == name;
    if (*c.problem == '\0') {
      EXPECT_TRUE(cameBack) << c.name;
    } else if (name.Find('\n') == wxNOT_FOUND) {
      EXPECT_FALSE(cameBack) << c.name;
    }
  }
}

TEST(ElementFileLookup, FindsTheSetAgainWithOrWithoutATrailingSlash) {
  kvtest::TempDir dir;
  kvtest::WriteFile(dir / "a.txt", "FIRST\n" + Set(11111) + "SECOND\n" + Set(22222));
  std::vector<SatFileEntryTLE> entries;
  ASSERT_TRUE(ReadTleFile(dir / "a.txt", "a.txt", entries, -1));
  SatEntryInfo key;
  ASSERT_TRUE(entries[1].GetKey(key));
  for (std::string d : {dir.path(), dir.path() + "/"}) {
    SatFileEntryTLE found;
    ASSERT_TRUE(LookupTleEntry(d, key, found)) << d;
    EXPECT_EQ(found.GetName(), "SECOND");
    wxArrayString lines;
    ASSERT_TRUE(GetTleElementLines(d, key, lines));
    ASSERT_EQ(lines.GetCount(), 3u);
    EXPECT_EQ(lines[1], entries[1].GetLine1());
  }
  // A file rewritten without the set no longer finds it, and the out entry stays.
  kvtest::WriteFile(dir / "a.txt", "FIRST\n" + Set(11111));
  SatFileEntryTLE untouched("KEEP", "", "", "");
  EXPECT_FALSE(LookupTleEntry(dir.path(), key, untouched));
  EXPECT_EQ(untouched.GetName(), "KEEP");
  wxArrayString lines;
  EXPECT_FALSE(GetTleElementLines(dir.path(), SatEntryInfo("missing.txt", 1, 1, "x", 0), lines));
  EXPECT_EQ(lines.GetCount(), 0u);
}

TEST(ElementFileFormat, KeplerianTablesAreToldApart) {
  kvtest::TempDir dir;
  struct {
    const char* name;
    std::string bytes;
    bool kep;
  } cases[] = {
      {"tle", "ISS\n" + Set(11111), false},
      {"bar", "|  NKO |\n", true},
      {"bar-tle", "| a two-line file whose first line starts with a bar\n" + Set(1), true},
      {"marker", "title\n   \xCC\xC0\xD1\xD1\xC8\xC2\x20\xCE\xD0\xC1\xC8\xD2 2009\n", true},
      {"marker-third", "title\nsecond\n\xCC\xC0\xD1\xD1\xC8\xC2\x20\xCE\xD0\xC1\xC8\xD2\n", false},
      {"blank-first", " |not first\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    kvtest::WriteFile(dir / c.name, c.bytes);
    EXPECT_EQ(IsKepFile(dir / c.name), c.kep) << c.name;
  }
  EXPECT_FALSE(IsKepFile(dir / "missing"));
  // A pipe in a file's place is no table, and is not waited on.
  kvtest::NamedPipe pipe(dir / "pipe");
  EXPECT_FALSE(IsKepFile(dir / "pipe"));
  EXPECT_TRUE(IsKepFile(kvtest::DataPath("satellites/elements/table.kep")));
}

TEST(KeplerianText, DateTimeFields) {
  struct {
    const char* text;
    bool ok;
    int day, month, year, hour, minute, second, ms;
  } cases[] = {
      {"01022009123456.5", true, 1, 2, 2009, 12, 34, 56, -1},   // time part exactly 8 characters: no ms
      {"01022009123456.25", true, 1, 2, 2009, 12, 34, 56, 250},
      {"01022009123456.0005", true, 1, 2, 2009, 12, 34, 56, 1},  // 0.5 ms goes up
      {"010220091234567", true, 1, 2, 2009, 12, 34, 56, -1},
      {"0102200912345", false, 0, 0, 0, 0, 0, 0, -1},             // fewer than 15 characters
      {"xx022009123456.25", false, 0, 2, 2009, 0, 0, 0, 0},        // ms written from 0 after a failure
      // The fraction is digits: an exponent would scale it (".1e5" is 10,000 s, ".5e30" overflows).
      {"01022009123456.5e30", false, 1, 2, 2009, 12, 34, 56, 0},
      {"01022009123456.1e5", false, 1, 2, 2009, 12, 34, 56, 0},
      {"01022009123456.25x", false, 1, 2, 2009, 12, 34, 56, 0},
      {"01022009123456.25  ", true, 1, 2, 2009, 12, 34, 56, 250},  // blanks after it
  };
  for (const auto& c : cases) {
    DateTimeFields f;
    f.millisecond = -1;
    EXPECT_EQ(ParseKepDateTime(c.text, f), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(f.day, c.day) << c.text;
      EXPECT_EQ(f.month, c.month) << c.text;
      EXPECT_EQ(f.year, c.year) << c.text;
      EXPECT_EQ(f.hour, c.hour) << c.text;
      EXPECT_EQ(f.minute, c.minute) << c.text;
      EXPECT_EQ(f.second, c.second) << c.text;
    }
    EXPECT_EQ(f.millisecond, c.ms) << c.text;
  }
}

TEST(KeplerianText, DatesAndTimesMustBeReal) {
  // Day, month, year, then hour, minute, second: what each text gives.
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"01022009123456.25", true},  {"29022008235959.00", true},   // a leap day, the last second
      {"99022009123456.25", false}, {"00022009123456.25", false},  // day 99, day 0
      {"29022009123456.25", false}, {"31042009123456.25", false},  // no such day in that month
      {"01132009123456.25", false}, {"01002009123456.25", false},  // month 13, month 0
      {"01022009993456.25", false}, {"01022009246000.00", false},  // hour 99, hour 24
      {"01022009126000.00", false}, {"01022009123460.00", false},  // minute 60, second 60
      {"01022009 23456.25", false}, {"0102200912-456.25", false},  // no digit
  };
  for (const Case& c : cases) {
    DateTimeFields f;
    EXPECT_EQ(ParseKepDateTime(c.text, f), c.ok) << c.text;
  }
  // A table line with such a date gives no satellite.
  std::string line = "| 90001|0|SAT-A|01022009|123456.25|10.0|0.5|6778.137|92.56|51.6|120.0|0.0010|90.0|45.0|1.0|"
                     "2.0|x|3.0|4.5|y|z|";
  KepElements rec;
  EXPECT_TRUE(ParseKepLine(line, rec));
  line.replace(line.find("01022009"), 8, "99022009");
  EXPECT_FALSE(ParseKepLine(line, rec));
}

TEST(KeplerianText, Designators) {
  struct {
    int number;
    const char* text;
  } cases[] = {{98067001, "1998-067001"}, {57001001, "1957-001001"}, {56001001, "2056-001001"},
               {5067001, ""},  // 2005 loses its leading zero
               {0, ""},         {-9806700, ""}};
  for (const auto& c : cases) EXPECT_EQ(FormatKepDesignator(c.number), c.text) << c.number;
}

TEST(KeplerianFileReader, DataLinesBecomeEntries) {
  std::vector<SatFileEntryKep> entries;
  std::string path = kvtest::DataPath("satellites/elements/table.kep");
  ASSERT_TRUE(ReadKepFile(path, "table.kep", entries, -1));
  // Four data lines (the header is none); the broken ones are entries too, with no key.
  ASSERT_EQ(entries.size(), 4u);
  SatEntryInfo key;
  wxString name, designator = "x";
  ASSERT_TRUE(entries[0].GetInfo(key, name, designator));
  EXPECT_EQ(name, "90001");
  EXPECT_EQ(designator, "");
  EXPECT_EQ(key.GetElsetNumber(), 0);
  EXPECT_EQ(key.GetEpochText(), "01022009123456.25");
  EXPECT_EQ(entries[0].GetLineNumber(), 2);
  EXPECT_FALSE(entries[2].GetKey(key));
  EXPECT_FALSE(entries[3].GetKey(key));
  int norad = 0;
  entries[3].GetNorad(norad);
  EXPECT_EQ(norad, -1);

  std::vector<SatFileEntryKep> one;
  ASSERT_TRUE(ReadKepFile(path, "table.kep", one, 90002));
  ASSERT_EQ(one.size(), 1u);
  SatFileEntryKep found;
  ASSERT_TRUE(one[0].GetKey(key));
  ASSERT_TRUE(LookupKepEntry(kvtest::DataPath("satellites/elements"), key, found));
  EXPECT_EQ(found.GetLine(), one[0].GetLine());

  // A name outside ASCII (a table's names are often Cyrillic, in the Windows-1251 code page) keeps
  // nothing of the line from being read, whatever the locale.
  std::vector<SatFileEntryKep> cyrillic;
  ASSERT_TRUE(ReadKepBytes("| 90001|0|\xCC\xC8\xD0|01022009|123456.25|10.0|0.5|6778.137|92.56|51.6|120.0|0.0010|90.0|"
                           "45.0|1.0|2.0|x|3.0|4.5|y|z|\n",
                           "mir.kep", cyrillic, -1));
  ASSERT_EQ(cyrillic.size(), 1u);
  ASSERT_TRUE(cyrillic[0].GetInfo(key, name, designator));
  EXPECT_EQ(key.GetNorad(), 90001);
  EXPECT_EQ(key.GetEpochText(), "01022009123456.25");
}

}  // namespace
