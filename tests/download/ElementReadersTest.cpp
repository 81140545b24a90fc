// A received element file is read as the database reads it when it loads it: the check saves a body
// when the load would keep a satellite of it and it does not end inside a set, and every reason the
// readers give names the line and the columns and shows what it quotes of the file escaped, so that
// no byte of a file can empty or cut a message in the box, the download list or the boot log.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../satellites/SatDatabaseTestSupport.h"
#include "../satellites/TleTestSupport.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "DownloadTestSupport.h"
#include "download/DownloadThread.h"
#include "satellites/Keplerian.h"
#include "satellites/MagnitudeFile.h"

namespace {

// Line 1 or 2 of a valid set of the satellite.
std::string Line(int which, int norad) {
  kvtest::TleFields f;
  f.norad = norad;
  std::string l1, l2;
  kvtest::MakeTle(f, l1, l2);
  return which == 1 ? l1 : l2;
}

std::string Line1(int norad) { return Line(1, norad); }
std::string Line2(int norad) { return Line(2, norad); }

std::string Set(int norad) { return Line1(norad) + "\n" + Line2(norad) + "\n"; }

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A line of a Keplerian table from its fields 1 to 21.
std::string KepRow(const std::vector<std::string>& fields) {
  std::string s;
  for (const std::string& f : fields) s += "|" + f;
  return s + "|\n";
}

std::vector<std::string> KepFields() {
  return {"90001", "0", "SAT", "01022009", "123456.25", "10.0", "0.5", "6778.137", "92.56", "51.6", "120.0",
          "0.0010", "90.0", "45.0", "1.0", "2.0", "x", "3.0", "4.5", "y", "z"};
}

std::string KepRowWith(int field, const std::string& value) {
  std::vector<std::string> f = KepFields();
  f[static_cast<size_t>(field - 1)] = value;
  return KepRow(f);
}

const std::string kKepHeader = "|  NKO  |fl|  name  |  date  |  time  |f6|f7|   a   |  T   |  i  | node |  e  |  w  |"
                               "  u  |f15|f16|f17|f18|mag|f20|f21|\n";

// What a load of the bytes as the only listed element file gives the user.
struct Loaded {
  int satellites = 0;
  std::vector<ElementFileProblem> problems;
  wxString box;     // the message shown over the window (at start, or by the database dialog)
  std::string log;  // the boot log
};

Loaded Load(const std::string& bytes) {
  kvtest::SatDatabaseDir dir;
  dir.AddFile("e.txt", bytes);
  CSatDatabase& db = dir.Make();
  Loaded out;
  out.satellites = db.GetSatCount();
  for (const ElementFileProblem& p : db.GetLoadProblems()) out.problems.push_back(p);
  out.box = FormatLoadProblemsMessage(db.GetLoadProblems());
  out.log = kvtest::ReadFile(dir / "bootlog.txt");
  return out;
}

// 1-based number of the last line that holds more than blanks.
int LastLineWithText(const std::string& bytes) {
  const std::vector<std::string> lines = SplitLines(bytes);
  for (int i = static_cast<int>(lines.size()); i > 0; --i)
    if (lines[i - 1].find_first_not_of(std::string(" \t\f\v\x1A\0", 6)) != std::string::npos) return i;
  return 0;
}

TEST(ElementReaders, TheCheckSavesWhatTheLoadKeeps) {
  const std::string broken = Replace(Set(33333), " 80.0000 ", " 8x.0000 ");  // the node is no number
  const std::string html = "<!DOCTYPE html>\n<html><body>Back soon.</body></html>\n";
  struct Case {
    const char* what;
    std::string bytes;
    int kept;    // satellites the load keeps
    bool saved;  // by the check
  } const cases[] = {
      {"names and sets", "ONE\n" + Set(11111) + "TWO\n" + Set(22222), 2, true},
      {"sets without names", Set(11111) + Set(22222), 2, true},
      {"CR LF line ends", Replace("ONE\n" + Set(11111) + "TWO\n" + Set(22222), "\n", "\r\n"), 2, true},
      {"lone CR line ends", Replace(Set(11111) + Set(22222), "\n", "\r"), 2, true},
      {"a byte-order mark", "\xEF\xBB\xBF" + Set(11111) + Set(22222), 2, true},
      {"blank lines around the sets", "\n \t\n" + Set(11111) + "\n\n" + Set(22222) + "   \n\n", 2, true},
      {"a form feed line at the end", Set(11111) + "\f\n", 1, true},
      {"a vertical tab line at the end", Set(11111) + "\v", 1, true},
      {"an end-of-file mark on a line of its own", Set(11111) + "\x1A", 1, true},
      {"an end-of-file mark right after the last line", Set(11111).substr(0, 139) + "\x1A", 1, true},
      {"NUL bytes after the last line", Set(11111) + std::string(64, '\0'), 1, true},
      {"line 2 written before line 1", "SAT\n" + Line2(11111) + "\n" + Line1(11111) + "\n", 1, true},
      {"line 2 first, then a set", Line2(11111) + "\n" + Line1(11111) + "\n" + Set(22222), 2, true},
      // A line written twice loses nothing, also where the body ends with it.
      {"the last set's line 2 written twice", Set(11111) + Set(22222) + Line2(22222) + "\n", 2, true},
      {"a set's line 1 written twice", "SAT\n" + Line1(11111) + "\n" + Set(11111) + Set(22222), 2, true},
      // Lines the load reports but which take nothing from the other sets.
      {"a name that begins with a digit", "1KUNS-PF\n" + Set(11111), 1, true},
      {"a name that begins like a line 1", "1 SAT\n" + Set(11111), 1, true},
      {"a set whose columns are broken among good ones", Set(11111) + broken + Set(22222), 2, true},
      {"a line cut short between sets", Set(11111) + Line1(22222).substr(0, 40) + "\n" + Set(33333), 2, true},
      // Lines of two satellites never make a set: a set that lost a line lends the other to none.
      {"a line 1 too long between sets",
       Set(11111) + "OAO 3\n" + Line1(22222) + "\xC3\xA9\n" + Line2(22222) + "\n" + Set(33333), 2, true},
      {"the last lines of two satellites", Set(11111) + Line1(22222) + "\n" + Line2(33333) + "\n", 1, false},
      {"only sets whose columns are broken", "BROKEN\n" + broken, 0, false},
      // A body cut short loses the sets after the cut: the file on disk stays.
      {"cut inside the last line", Set(11111) + Set(22222).substr(0, 100), 1, false},
      {"cut after a name", Set(11111) + "NEXT\n", 1, false},
      {"cut after a set's first line", Set(11111) + Line1(22222) + "\n", 1, false},
      {"nothing", "", 0, false},
      {"nothing but empty lines", "\n\f\n" + std::string(3, '\0') + "\n\x1A", 0, false},
      {"a page of the server's", html, 0, false},
      // A table's lines stand alone: one that gives no satellite takes nothing from the others.
      {"a table with a line it cannot read", kKepHeader + KepRow(KepFields()) + KepRowWith(8, "abc"), 1, true},
      {"a table with a line cut short", kKepHeader + KepRow(KepFields()) + "| 90002|0|CUT|01022009|", 1, true},
      {"a table of orbits that cannot be", kKepHeader + KepRowWith(8, "0") + KepRowWith(12, "1.0"), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded load = Load(c.bytes);
    wxString reason;
    const bool saved = CheckElementSetText(c.bytes, &reason);
    EXPECT_EQ(load.satellites, c.kept) << load.box;
    EXPECT_EQ(saved, c.saved) << reason;
    // One rule for both: a saved body gives satellites when it is loaded, and a body whose load
    // keeps satellites and tells of nothing wrong is saved.
    if (saved) {
      EXPECT_GT(load.satellites, 0);
    }
    if (load.satellites > 0 && load.problems.empty()) {
      EXPECT_TRUE(saved) << reason;
    }
    // A body that loads satellites is refused only for its end, and the check says what the load
    // says of that line.
    if (!saved && load.satellites > 0) {
      const int last = LastLineWithText(c.bytes);
      bool said = false;
      for (const ElementFileProblem& p : load.problems)
        said = said || (p.line == last && reason.Find("(" + p.Where() + ": " + p.reason + ")") != wxNOT_FOUND);
      EXPECT_TRUE(said) << reason << "\n" << load.box;
    }
  }
}

// A body the check takes may still hold what the load leaves out: the note says how much, and why of
// the first. A body the load takes whole has none.
TEST(ElementReaders, TheCheckSaysHowMuchOfABodyItTakesTheLoadLeavesOut) {
  const std::string broken = Replace(Set(33333), " 80.0000 ", " 8x.0000 ");
  std::string mostlyBroken = Set(11111) + Set(22222);
  for (int i = 0; i < 978; ++i) mostlyBroken += broken;
  // Sets whose lines a server cut at 60 columns are lost as sets, not only as problems of lines.
  std::string cutSets = Set(11111);
  for (int i = 0; i < 23; ++i)
    cutSets += "SAT " + std::to_string(i) + "\n" + Line1(40000 + i).substr(0, 60) + "\n" +
               Line2(40000 + i).substr(0, 60) + "\n";
  cutSets += Set(22222);
  struct Case {
    const char* what;
    std::string bytes;
    const char* note;
  } const cases[] = {
      {"every set loads", Set(11111) + Set(22222), ""},
      {"2 of 980 sets load", mostlyBroken,
       "978 of 980 element sets cannot be loaded (the first, line 6, columns 18-25: right ascension of the node is "
       "not a number: \" 8x.0000\"; the set is skipped)"},
      {"a set and lines of no set", Set(11111) + broken + "1234 NO NAME\n" + Set(22222),
       "1 of 3 element sets cannot be loaded (2 problems; the first, line 4, columns 18-25: right ascension of "
       "the node is not a number: \" 8x.0000\"; the set is skipped)"},
      {"a lone line", Set(11111) + Line1(22222) + "\n" + Set(44444),
       "1 of 3 element sets cannot be loaded (line 3, columns 1-69: line 1 of element set 22222 without "
       "its line 2; the set is skipped)"},
      {"sets cut short", cutSets,
       "23 of 25 element sets cannot be loaded (46 problems; the first, line 4, column 61: line 1 of element set "
       "40000 \"SAT 0\" has 60 columns, 69 expected; the set is skipped)"},
      {"a line of no set alone", Set(11111) + "1234 NO NAME\n" + Set(22222),
       "1 problem (line 3, columns 1-12: \"1234 NO NAME\" is no name, as it begins with the digit 1, "
       "nor a line of an element set (12 columns, 69 expected); the line is ignored)"},
      {"a table line of no orbit", kKepHeader + KepRow(KepFields()) + KepRowWith(8, "abc"),
       "1 of 2 Keplerian element lines cannot be loaded (line 3, columns "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wxString reason, note = "left over";
    ASSERT_TRUE(CheckElementSetText(c.bytes, &reason, &note)) << reason;
    EXPECT_TRUE(note.StartsWith(wxString::FromUTF8(c.note))) << note;
    if (!*c.note) {
      EXPECT_TRUE(note.empty()) << note;
    }
  }
}

// What a file or a received body loses is counted however much it is: one set of three lost says
// "1 of 3" as all three lost say "3 of 3", in the box of the load, in the note of a saved download and
// in the reason of a refused one.
TEST(ElementReaders, TheCountOfLostSetsIsToldWhetherOneOrAllAreLost) {
  const std::string broken = Replace(Set(22222), " 80.0000 ", " 8x.0000 ");
  const std::string brokenNode =
      "columns 18-25: right ascension of the node is not a number: \" 8x.0000\"; the set is skipped";
  const std::string brokenSet = "line 4, " + brokenNode;
  std::string allBroken;
  for (int norad : {11111, 22222, 33333}) allBroken += Replace(Set(norad), " 80.0000 ", " 8x.0000 ");
  const struct {
    const char* what;
    std::string bytes;
    std::string box;       // the summary line of the load's box
    std::string received;  // the download's note (saved) or reason (refused)
  } cases[] = {
      {"one of three sets lost", Set(11111) + broken + Set(33333),
       "e.txt: 1 of 3 element sets cannot be loaded (" + brokenSet + ")",
       "1 of 3 element sets cannot be loaded (" + brokenSet + ")"},
      {"all three sets lost", allBroken,
       "e.txt: 3 of 3 element sets cannot be loaded (the first, line 2, " + brokenNode + ")",
       "the received text holds no element set that can be loaded: 3 of 3 element sets cannot be loaded (the "
       "first, line 2, " + brokenNode + ")"},
      {"the one set lost", broken, "e.txt: 1 of 1 element set cannot be loaded (line 2, " + brokenNode + ")",
       "the received text holds no element set that can be loaded: 1 of 1 element set cannot be loaded (line 2, " +
           brokenNode + ")"},
      {"one of two table lines lost", kKepHeader + KepRow(KepFields()) + KepRowWith(8, "abc"),
       "e.txt: 1 of 2 Keplerian element lines cannot be loaded (line 3, columns ",
       "1 of 2 Keplerian element lines cannot be loaded (line 3, columns "},
      {"the one table line lost", kKepHeader + KepRowWith(8, "abc"),
       "e.txt: 1 of 1 Keplerian element line cannot be loaded (line 2, columns ",
       "the received table holds no Keplerian element line that can be read: 1 of 1 Keplerian element line cannot "
       "be loaded (line 2, columns "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded load = Load(c.bytes);
    const std::vector<std::string> box = SplitLines(load.box.utf8_string());
    ASSERT_GE(box.size(), 2u) << load.box;
    EXPECT_EQ(box[0], "Not everything in the element files could be loaded:");
    EXPECT_EQ(box[1].substr(0, c.box.size()), c.box) << box[1];
    wxString reason, note;
    const bool saved = CheckElementSetText(c.bytes, &reason, &note);
    const std::string received = (saved ? note : reason).utf8_string();
    EXPECT_EQ(received.substr(0, c.received.size()), c.received) << received;
  }
}

// The check needs only whether a body holds a set and where it is broken, not the sets: it reads a
// body at the bound keeping none of them. Kept, they would take half as much again as the body.
TEST(ElementReaders, TheCheckOfABodyAtTheBoundKeepsNoSetOfIt) {
  const char* unmeasurable = kvtest::ResidentMemoryUnmeasurable();
  struct Case {
    const char* what;
    std::string head, unit;  // the body is the head and as many units as the bound takes
  } const cases[] = {
      {"two-line sets", "", "SATELLITE\n" + Set(11111)},
      {"a Keplerian table", kKepHeader, KepRow(KepFields())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string body = c.head;
    body.reserve(kMaxDownloadBytes);
    while (body.size() + c.unit.size() <= kMaxDownloadBytes) body += c.unit;
    bool saved = false;
    wxString reason;
    const long long growth = kvtest::PeakGrowth([&] { saved = CheckElementSetText(body, &reason); });
    EXPECT_TRUE(saved) << reason;
    if (!unmeasurable) {
      EXPECT_LT(growth, static_cast<long long>(kMaxDownloadBytes / 16))
          << "peak memory rose by " << (growth >> 20) << " MiB";
    }
  }
  if (unmeasurable) GTEST_SKIP() << "the rest was checked, the memory not: " << unmeasurable;
}

// A body saved where a file of its size lies is compared with that file a piece at a time: holding
// the file whole beside the body would take as much again. The same bytes leave the file as it is;
// another last byte replaces it.
TEST(ElementReaders, ABodyOverAFileOfItsSizeIsComparedInPieces) {
  const char* unmeasurable = kvtest::ResidentMemoryUnmeasurable();
  const std::string unit = "SATELLITE\n" + Set(11111);
  std::string body;
  body.reserve(size_t{40} << 20);
  while (body.size() + unit.size() <= (size_t{40} << 20)) body += unit;
  kvtest::TempDir dir;
  const DownloadJob job("Celestrak - Big", "http://h/big.txt", "big.txt", "big", kUnpackPlain,
                        wxString::FromUTF8(dir.path() + "/"), false);
  const std::string target = dir / "big.txt";
  ASSERT_TRUE(kvtest::WriteFile(target, body));
  struct stat before {};
  ASSERT_EQ(stat(target.c_str(), &before), 0);
  wxString reason;
  bool saved = false;
  malloc_trim(0);  // memory freed before and kept by the allocator would take the compare's unseen
  const long long growth = kvtest::PeakGrowth([&] { saved = UnpackAndSave(job, body, &reason); });
  ASSERT_TRUE(saved) << reason;
  struct stat after {};
  ASSERT_EQ(stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same bytes were written again";
  if (!unmeasurable) {
    EXPECT_LT(growth, static_cast<long long>(body.size() / 16)) << "peak memory rose by " << (growth >> 20) << " MiB";
  }
  body.back() = ' ';
  ASSERT_TRUE(UnpackAndSave(job, body, &reason)) << reason;
  EXPECT_TRUE(kvtest::ReadFile(target) == body);
  if (unmeasurable) GTEST_SKIP() << "the rest was checked, the memory not: " << unmeasurable;
}

// Values a table line can hold that no orbit has: neither the check nor the load takes the line,
// and both say which field of which line, where in it.
TEST(ElementReaders, KeplerianValuesNoOrbitHasAreRefusedAtTheCheckAndTheLoad) {
  struct Case {
    int field;
    const char* value;
    const char* reason;     // empty: the line is taken
    double second = 56.25;  // of the epoch of a line taken
  } const cases[] = {
      // The fraction of a second is digits only: an exponent would scale it (".1e5" is 10,000 s) or
      // overflow the milliseconds.
      {5, "123456.5e30", "field 5 (time) is no time hhmmss with an optional fraction of a second: \"123456.5e30\""},
      {5, "123456.1e5", "field 5 (time) is no time hhmmss"},
      {5, "123456.25E0", "field 5 (time) is no time hhmmss"},
      {5, "123456.2x", "field 5 (time) is no time hhmmss"},
      {5, "123456.25 ", ""},
      {5, "123456.999999999999999999999", "", 57.0},  // to the nearest millisecond
      {4, "01132009", "field 4 (date) is no date DDMMYYYY: \"01132009\""},
      // Sizes no orbit of the Earth has; the propagation would divide by a square that a double
      // does not hold (zero, or beyond its range).
      {8, "0", "field 8 (semi-major axis) must be from 6378 to 1e+09 km: \"0\""},
      {8, "-6778.137", "field 8 (semi-major axis) must be from 6378 to 1e+09 km"},
      {8, "1e-300", "field 8 (semi-major axis) must be from 6378 to 1e+09 km: \"1e-300\""},
      {8, "1", "field 8 (semi-major axis) must be from 6378 to 1e+09 km"},
      {8, "6377.9", "field 8 (semi-major axis) must be from 6378 to 1e+09 km"},
      {8, "1e300", "field 8 (semi-major axis) must be from 6378 to 1e+09 km: \"1e300\""},
      {8, "1.1e9", "field 8 (semi-major axis) must be from 6378 to 1e+09 km"},
      {8, "1e9", ""},
      {8, "6378", ""},
      {8, "1e999", "field 8 (semi-major axis) is not a number: \"1e999\""},
      {8, "inf", "field 8 (semi-major axis) is not a number"},
      {8, "nan", "field 8 (semi-major axis) is not a number"},
      {8, "6778,137", "field 8 (semi-major axis) is not a number: \"6778,137\""},
      {8, "6778.137 km", "field 8 (semi-major axis) is not a number"},
      {8, "6.778137e3", ""},
      {8, " +6778.137 ", ""},
      {12, "1", "field 12 (eccentricity) must be at least 0 and below 1: \"1\""},
      {12, "1.5", "field 12 (eccentricity) must be at least 0 and below 1"},
      {12, "-0.001", "field 12 (eccentricity) must be at least 0 and below 1"},
      {12, "0,0010", "field 12 (eccentricity) is not a number: \"0,0010\""},
      {12, "0.95", ""},
      {9, "0", ""},  // the orbit comes from the semi-major axis; the satellite has no mean motion
      {9, "-92.56", ""},
      {9, "92,56", "field 9 (period) is not a number: \"92,56\""},
      // Its mean motion, 2 pi over the period, and what is worked out from that must be finite.
      {9, "921e-320", "field 9 (period) must be from 84.4863 to 5.24517e+09 minutes, or 0 for none: \"921e-320\""},
      {9, "1e-300", "field 9 (period) must be from 84.4863 to 5.24517e+09 minutes"},
      {9, "1e308", "field 9 (period) must be from 84.4863 to 5.24517e+09 minutes, or 0 for none: \"1e308\""},
      {9, "6e9", "field 9 (period) must be from"},
      {9, "5e9", ""},
      {9, "84.4", "field 9 (period) must be from"},
      {9, "84.5", ""},
      {1, "2147483648", "field 1 (NORAD number) is not a whole number: \"2147483648\""},
      {1, "90001x", "field 1 (NORAD number) is not a whole number"},
      {10, "-1e308", ""},
  };
  for (const Case& c : cases) {
    const std::string row = KepRowWith(c.field, c.value);
    SCOPED_TRACE(row);
    const std::string table = kKepHeader + row;
    // Where the field stands in the line: after its field-number bars.
    size_t at = 0;
    for (int k = 0; k < c.field; ++k) at = row.find('|', at) + 1;
    const std::string where =
        "line 2, " + FormatColumns(static_cast<int>(at) + 1, static_cast<int>(at + std::strlen(c.value)));
    KepElements rec;
    KepFault fault;
    const bool parsed = ParseKepLine(row.substr(0, row.size() - 1), rec, &fault);
    const Loaded load = Load(table);
    wxString reason;
    const bool saved = CheckElementSetText(table, &reason);
    if (*c.reason == '\0') {
      EXPECT_TRUE(parsed) << fault.text;
      ASSERT_EQ(load.satellites, 1) << load.box;
      EXPECT_TRUE(saved) << reason;
      // A line that is taken propagates to a position, and its satellite carries finite values only.
      XYZ position, velocity;
      PropagateKep(rec, rec.epoch + 0.3, position, velocity);
      EXPECT_TRUE(std::isfinite(position.Length()) && std::isfinite(velocity.Length()));
      const std::unique_ptr<CSGP4_SDP4> sat =
          CSatDatabase::CreateFromKep(SatFileEntryKep(row.substr(0, row.size() - 1), "e.txt", 2));
      ASSERT_TRUE(sat);
      sat->Init(kSgpRevised);
      for (double v : {sat->GetMeanMotion(), sat->GetApogeeNow(), sat->GetPerigeeNow(), sat->GetInclination(),
                       sat->GetNode(), sat->GetArgPerigee(), sat->GetMeanAnomaly(), sat->GetStdMagnitude()})
        EXPECT_TRUE(std::isfinite(v)) << v;
      EXPECT_GE(sat->GetMeanMotion(), 0.0);
      if (sat->GetMeanMotion() > 0.0) {
        // The semi-major axis the element charts work out from the mean motion.
        const double n = sat->GetMeanMotion() / 60.0;
        EXPECT_TRUE(std::isfinite(std::cbrt(kKepMu / (n * n))));
      }
      EXPECT_NEAR((rec.epoch - 2454863.5) * 86400.0, 12 * 3600 + 34 * 60 + c.second, 1e-4);  // 1 Feb 2009
      continue;
    }
    EXPECT_FALSE(parsed);
    EXPECT_EQ(fault.field, c.field);
    EXPECT_NE(fault.text.find(c.reason), std::string::npos) << fault.text;
    EXPECT_EQ(load.satellites, 0);
    ASSERT_EQ(load.problems.size(), 1u);
    const std::string shown = load.problems[0].Format().utf8_string();
    EXPECT_EQ(shown.rfind("e.txt, " + where + ": " + c.reason, 0), 0u) << shown;
    EXPECT_NE(load.log.find(shown), std::string::npos) << load.log;
    EXPECT_FALSE(saved);
    EXPECT_NE(reason.utf8_string().find("(" + where + ": " + c.reason), std::string::npos) << reason;
  }
}

// Each reader's message about a line that holds a byte no text has: it names the line and the
// columns, shows the byte as \xNN, and reaches the box, the boot log and the download list whole.
TEST(ElementReaders, EveryMessageNamesLineAndColumnsAndShowsBadBytesEscaped) {
  const struct {
    std::string bytes;
    const char* shown;
  } bad[] = {
      {"\xFF", "\\xFF"},                // no UTF-8
      {std::string(1, '\0'), "\\x00"},  // NUL: would end a C text
      {"\x1B", "\\x1B"},                // escape: a terminal would act on it
      {"\xC2\x85", "\\xC2\\x85"},       // a C1 control, valid UTF-8
      {"\x7F", "\\x7F"},
      {"\t", "\\x09"},
  };
  for (const auto& b : bad) {
    const std::string& x = b.bytes;
    const std::string shownX = b.shown;
    // The byte in the node's columns, the line as long as before.
    std::string node = Line2(11111);
    node.replace(19, x.size(), x);
    // The byte in the epoch day of a line 1 written after its line 2.
    std::string epoch = Line1(11111);
    epoch.replace(22, x.size(), x);
    const std::string namedDigit = "1SAT" + x + "Z";
    const std::string longLine = Line1(22222) + x + "Z";
    const std::string name = "HST" + x + "Z";
    // Columns of a name count characters as the line is shown; a byte that is no UTF-8 counts one.
    const std::string lastOfName = std::to_string(TextColumnOf(name, name.size()) - 1);
    // Field 8 of the table line begins after its eighth bar.
    const std::string field = "6778" + x + ".1";
    const std::string row = KepRowWith(8, field);
    size_t at = 0;
    for (int k = 0; k < 8; ++k) at = row.find('|', at) + 1;
    const std::string fieldWhere = "line 2, columns " + std::to_string(at + 1) + "-" +
                                   std::to_string(TextColumnOf(row.substr(0, row.size() - 1), at + field.size()) - 1);
    const struct {
      const char* reader;
      std::string bytes;
      std::string where;  // in the message
      std::string quote;  // in the message
      bool load;          // an element file, else the magnitude file (its check alone says why)
    } places[] = {
        {"a set's column", "SAT\n" + Line1(11111) + "\n" + node + "\n", "line 3, columns 18-25",
         "right ascension of the node is not a number: \"" + node.substr(17, 2) + shownX +
             node.substr(19 + x.size(), 6 - x.size()) + "\"",
         true},
        {"a set written line 2 first", "SAT\n" + Line2(11111) + "\n\n" + epoch + "\n", "line 4, columns 21-32",
         "epoch day is not a number: \"" + epoch.substr(20, 2) + shownX + epoch.substr(22 + x.size(), 10 - x.size()) +
             "\"",
         true},
        {"a name that begins with a digit", Set(11111) + namedDigit + "\n",
         "line 3, columns 1-" + std::to_string(TextColumnOf(namedDigit, namedDigit.size()) - 1),
         "\"1SAT" + shownX + "Z\" is no name", true},
        {"a line 1 too long", Set(11111) + longLine + "\n", "line 3, columns 70-" + std::to_string(70 + x.size()),
         "beyond column 69: \"" + shownX + "Z\"", true},
        {"a name no set follows", Set(11111) + name + "\n", "line 3, columns 1-" + lastOfName,
         "\"HST" + shownX + "Z\" is a name that no element set follows", true},
        {"a table's field", kKepHeader + row, fieldWhere,
         "field 8 (semi-major axis) is not a number: \"6778" + shownX + ".1\"", true},
        {"the magnitude file", "25" + x + "44 ISS (ZARYA)     30.0 20.0 10.0 -1.3 d\n", "line 1, columns 1-5",
         "the NORAD number is not a whole number: \"25" + shownX + "44\"", false},
    };
    for (const auto& p : places) {
      SCOPED_TRACE(std::string(p.reader) + " holding " + shownX);
      std::vector<wxString> messages;
      if (p.load) {
        const Loaded load = Load(p.bytes);
        ASSERT_FALSE(load.problems.empty());
        const ElementFileProblem& problem = load.problems.back();
        messages.push_back(load.box);
        messages.push_back(problem.Format());
        // The boot log holds the same text.
        EXPECT_NE(load.log.find(problem.Format().utf8_string()), std::string::npos) << load.log;
        wxString reason;
        EXPECT_FALSE(CheckElementSetText(p.bytes, &reason));
        messages.push_back(reason);
      } else {
        wxString reason;
        EXPECT_FALSE(CheckMagnitudeText(p.bytes, &reason));
        messages.push_back(reason);
      }
      for (const wxString& m : messages) {
        const std::string text = m.utf8_string();
        EXPECT_NE(text.find(p.where), std::string::npos) << text;
        EXPECT_NE(text.find("column"), std::string::npos) << text;
        EXPECT_NE(text.find(p.quote), std::string::npos) << text;
        // Nothing the toolkit's conversions or a C text would stop at or drop.
        for (wxUniChar c : m) EXPECT_FALSE(IsControlCharacter(c.GetValue()) && c != '\n') << text;
        EXPECT_EQ(wxString::FromUTF8(m.utf8_str()), m);
        EXPECT_EQ(std::strlen(m.utf8_str()), m.utf8_str().length());
      }
    }
  }
}

// A line of the magnitude file for the satellite 11111: the three sizes in columns 23-26, 28-31 and
// 33-36, the standard magnitude in columns 37-41 and the shape in column 43.
std::string MagnitudeLine(const char* size1, const char* magnitude) {
  std::string line = "11111 SAT";
  line.resize(22, ' ');
  return line + size1 + " " + " 2.0" + " " + " 1.0" + magnitude + " C\n";
}

// The magnitude file's numbers have the range a real one lies in: a magnitude from -30 to 100 (where
// the searches' limits lie), a size a float keeps. A number beyond is refused where it stands, by the load
// (which tells it with the file and the line) and by the check alike, and no satellite ever takes an
// infinite or absurd magnitude (which would pass every brightness limit).
TEST(ElementReaders, MagnitudesBeyondTheRangeOfAFloatAreRefusedAtTheCheckAndTheLoad) {
  const std::string good = "22222 OTHER" + MagnitudeLine(" 3.0", "  5.5").substr(11);
  struct Case {
    std::string bytes;
    double magnitude;     // of the satellite 11111; 999 when its line is refused
    const char* refused;  // the load's boot-log line and the check's reason, when refused
  } const cases[] = {
      {MagnitudeLine(" 3.0", "  4.0"), 4.0, ""},
      {MagnitudeLine(" 3.0", "  100"), 100.0, ""},
      {MagnitudeLine(" 3.0", "-30.0"), -30.0, ""},
      {MagnitudeLine(" 3.0", "1e-50"), 0.0, ""},
      {MagnitudeLine(" 3.0", "100.5"), 999.0,
       "columns 37-41: the standard magnitude is not within -30 to 100 mag: \"100.5\""},
      {MagnitudeLine(" 3.0", "  -31"), 999.0,
       "columns 37-41: the standard magnitude is not within -30 to 100 mag: \"  -31\""},
      // The largest a float holds is 3.4028e38.
      {MagnitudeLine(" 3.0", "34e37"), 999.0,
       "columns 37-41: the standard magnitude is not within -30 to 100 mag: \"34e37\""},
      {MagnitudeLine(" 3.0", " 1e39"), 999.0,
       "columns 37-41: the standard magnitude is not within -30 to 100 mag: \" 1e39\""},
      {MagnitudeLine(" 3.0", "-1e39"), 999.0,
       "columns 37-41: the standard magnitude is not within -30 to 100 mag: \"-1e39\""},
      {MagnitudeLine(" 3.0", "1e400"), 999.0, "columns 37-41: the standard magnitude is not a number: \"1e400\""},
      {MagnitudeLine(" 3.0", "  nan"), 999.0, "columns 37-41: the standard magnitude is not a number: \"  nan\""},
      {MagnitudeLine("9e38", "  4.0"), 999.0, "columns 23-26: the size is too large to be kept: \"9e38\""},
      {MagnitudeLine("3e38", "  4.0"), 4.0, ""},
      // A line refused among good ones: the others are saved and loaded.
      {MagnitudeLine(" 3.0", " 1e39") + good, 999.0, "columns 37-41: the standard magnitude is not within -30 to 100 mag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    kvtest::SatDatabaseDir dir;
    dir.AddFile("e.txt", Set(11111) + Set(22222));
    kvtest::WriteFile(dir / "Data/tolvanenames", c.bytes);
    CSatDatabase& db = dir.Make();
    const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
    wxString reason;
    const bool saved = CheckMagnitudeText(c.bytes, &reason);
    // As the table keeps it.
    const double magnitude = static_cast<float>(c.magnitude);
    EXPECT_EQ(db.GetStdMagnitude(11111), magnitude);
    int first, last;
    ASSERT_TRUE(db.FindSatRange(11111, first, last));
    EXPECT_EQ(db.GetSat(first)->GetStdMagnitude(), magnitude);
    EXPECT_TRUE(std::isfinite(db.GetSatMagnitude(first, 1000.0, 1.0)));
    float size[3];
    int shape;
    const bool kept = db.GetPhysicalData(11111, size[0], size[1], size[2], shape);
    EXPECT_EQ(kept, *c.refused == '\0');
    if (kept) {
      for (float v : size) EXPECT_TRUE(std::isfinite(v)) << v;
    }
    // Both read the file with one reader: saved when the load takes a line of it.
    const bool anyTaken = kept || db.GetStdMagnitude(22222) != 999.0;
    EXPECT_EQ(saved, anyTaken) << reason;
    if (*c.refused == '\0') {
      EXPECT_EQ(log.find("tolvanenames"), std::string::npos) << log;
      continue;
    }
    EXPECT_NE(log.find("Warning:Data/tolvanenames line 1: " + std::string(c.refused)), std::string::npos) << log;
    if (!saved) {
      EXPECT_NE(reason.utf8_string().find("(line 1, " + std::string(c.refused)), std::string::npos) << reason;
    }
  }
}

// Two-line sets are taken by the first character and the length of their lines: the designator
// columns, which nothing checks, may hold any byte. They are decoded as every text of a file is
// (UTF-8 where the bytes are UTF-8, else Latin-1), in the satellite, its key and its lines alike,
// without a complaint of the toolkit.
std::vector<wxString> g_toolkitAsserts;
void RecordToolkitAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
  g_toolkitAsserts.push_back(file + wxString::Format(":%d ", line) + cond + " " + msg);
}

TEST(ElementReaders, DesignatorBytesAreDecodedAsText) {
  struct Case {
    const char* what;
    std::string columns;  // 10-17 of line 1: two digits of year, launch number and piece
    const wchar_t* designator;
  } const cases[] = {
      {"plain", "98067A  ", L"1998-067A"},
      {"UTF-8", "98067\xC3\xA9 ", L"1998-067\u00E9"},
      {"Latin-1", "98067\xE9  ", L"1998-067\u00E9"},
      {"a byte that is no text", "98067\xFF\x01 ", L"1998-067\u00FF\u0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string line1 = Line1(11111);
    line1.replace(9, 8, c.columns);
    const std::string bytes = "SAT\n" + line1 + "\n" + Line2(11111) + "\n";
    g_toolkitAsserts.clear();
    const wxAssertHandler_t old = wxSetAssertHandler(RecordToolkitAssert);
    const Loaded load = Load(bytes);
    wxString reason;
    const bool saved = CheckElementSetText(bytes, &reason);
    std::vector<SatFileEntryTLE> entries;
    ReadTleBytes(bytes, "e.txt", entries, -1);
    SatEntryInfo key;
    wxString name, designator;
    ASSERT_EQ(entries.size(), 1u);
    entries[0].GetInfo(key, name, designator);
    kvtest::SatDatabaseDir dir;
    dir.AddFile("e.txt", bytes);
    CSatDatabase& db = dir.Make();
    wxArrayString lines;
    const bool found = db.GetSatCount() == 1 && db.GetSat(0)->GetElementLines(dir / "tle", lines);
    wxSetAssertHandler(old);
    EXPECT_TRUE(g_toolkitAsserts.empty()) << g_toolkitAsserts.front();

    EXPECT_EQ(load.satellites, 1) << load.box;
    EXPECT_TRUE(saved) << reason;
    ASSERT_EQ(db.GetSatCount(), 1);
    // The satellite's designator keeps the blanks of the columns after the piece.
    EXPECT_EQ(wxString(db.GetSatIntDes(0)).Strip(wxString::trailing), wxString(c.designator));
    EXPECT_EQ(designator, wxString(c.designator));
    EXPECT_EQ(entries[0].GetLine1(), DecodeTextLine(line1));
    // The key the lists make of the entry is the satellite's own.
    EXPECT_TRUE(key.IsEqual(db.GetSat(0)->GetEntryInfo()));
    ASSERT_TRUE(found);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], DecodeTextLine(line1));
  }
  // A byte in the epoch columns: the load refuses the set, but the lists of the catalogue dialog read
  // every set of a file, and its information dialog makes a satellite of it.
  std::string line1 = Line1(11111);
  line1.replace(24, 2, "\xC3\xA9");
  const std::string epoch = line1.substr(18, 14);
  std::vector<SatFileEntryTLE> entries;
  g_toolkitAsserts.clear();
  const wxAssertHandler_t old = wxSetAssertHandler(RecordToolkitAssert);
  ReadTleBytes("SAT\n" + line1 + "\n" + Line2(11111) + "\n", "e.txt", entries, -1);
  ASSERT_EQ(entries.size(), 1u);
  SatEntryInfo key;
  ASSERT_TRUE(entries[0].GetKey(key));
  CSGP4 sat(entries[0].GetName(), entries[0].GetLine1Bytes(), entries[0].GetLine2Bytes(), CSGP4_SDP4::kFromBytes);
  wxSetAssertHandler(old);
  EXPECT_TRUE(g_toolkitAsserts.empty()) << g_toolkitAsserts.front();
  EXPECT_EQ(key.GetEpochText(), DecodeTextLine(epoch));
  EXPECT_EQ(sat.GetEpochText(), DecodeTextLine(epoch));
  EXPECT_TRUE(sat.GetEntryInfo().IsSameSet(key));
}

}  // namespace
