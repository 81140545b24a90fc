// Limiting-magnitude tables (lookup, validation, file, defaults) and the time-tick setting (step
// lists, ini line, change tracking).
#include <gtest/gtest.h>

#include <cmath>

#include "SettingsTestUtil.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"

namespace {

// Builds a table from (key, magnitude) pairs in the order given, with no sorting or checking, so a
// test can also hand in rows that break the order.
VisMagTable Rows(std::initializer_list<std::pair<double, double>> rows) {
  VisMagTable t;
  for (const auto& r : rows) t.emplace_back(r.first, r.second);
  return t;
}

// The third argument of LookupVisMag tells which way the keys run: sky keys fall from row to row,
// chart keys rise. Between two rows the magnitude is interpolated linearly; beyond either end the
// nearest row's magnitude holds, without extrapolation.
TEST(VisMagLookup, AtBetweenAndOutsideTheRows) {
  const VisMagTable sky = Rows({{100, 5}, {10, 7}, {1, 13}});
  const VisMagTable chart = Rows({{100, 5}, {1000, 8}});
  struct Case {
    const VisMagTable* table;
    bool sky;
    double k, expected;
  } cases[] = {
      {&sky, true, 55, 6},       // 5 + (100 - 55) / 90 x 2
      {&sky, true, 100, 5},      // at the first row
      {&sky, true, 10, 7},       // at an inner row
      {&sky, true, 5.5, 10},     // second pair
      {&sky, true, 150, 5},      // wider than the first row
      {&sky, true, 0.5, 13},     // narrower than the last
      {&chart, false, 550, 6.5}, // chart keys ascend
      {&chart, false, 50, 5},
      {&chart, false, 5000, 8},
  };
  // Two more cases worked out: sky key 5.5 gives 7 + (10 - 5.5) / 9 x 6 = 10, and chart key 550
  // gives 5 + (550 - 100) / 900 x 3 = 6.5.
  for (const Case& c : cases) EXPECT_NEAR(LookupVisMag(*c.table, c.k, c.sky), c.expected, 1e-12) << c.k;
  // An empty table yields 0 and a single row answers for whatever key is asked, so callers need no
  // check on the row count.
  EXPECT_EQ(LookupVisMag(VisMagTable(), 10, true), 0.0);
  EXPECT_EQ(LookupVisMag(Rows({{20, 9}}), 1, true), 9.0);
  // Interpolating between two rows of key 20 would divide by 20 - 20 = 0. The last row's magnitude
  // is expected instead.
  EXPECT_EQ(LookupVisMag(Rows({{20, 9}, {20, 11}}), 20, true), 11.0) << "no pair brackets a key equal to both";
}

// Next means further down the table, towards narrower views, for both kinds of table. The key need
// not be a row's key; the neighbours are found from where it falls between the rows.
TEST(VisMagCursor, StepsToTheNeighbouringRowsAndStopsAtTheEnds) {
  VisMagTable sky = Rows({{100, 5}, {50, 6}, {10, 8}});
  VisMagTable chart = Rows({{100, 5}, {1000, 7}, {10000, 9}});
  VisMagTable one = Rows({{20, 9}});
  VisMagTable none;
  struct Case {
    VisMagTable* table;
    bool sky;
    double key, next, previous;
  } cases[] = {
      {&sky, true, 60, 50, 100},     // between two rows
      {&sky, true, 50, 10, 100},     // on an inner row: its neighbours
      {&sky, true, 10, 10, 50},      // on the narrowest row
      {&sky, true, 100, 50, 100},    // on the widest row
      {&sky, true, 5, 10, 10},       // narrower than the table: the narrowest row both ways
      {&sky, true, 150, 100, 100},   // wider than the table: the widest row both ways
      {&chart, false, 500, 1000, 100},
      {&chart, false, 1000, 10000, 100},
      {&chart, false, 20000, 10000, 10000},
      {&chart, false, 50, 100, 100},
      {&one, true, 3, 20, 20},
      {&none, true, 3, 100, 100},
  };
  // NextKey and PreviousKey are asked of the same cursor, so NextKey must only look and not move.
  // On sky key 50, a NextKey that moved to 10 would make PreviousKey answer 50 instead of 100.
  for (const Case& c : cases) {
    VisMagCursor cursor(*c.table, c.sky, c.key);
    EXPECT_EQ(cursor.NextKey(), c.next) << c.key;
    EXPECT_EQ(cursor.PreviousKey(), c.previous) << c.key;
  }
  // Next and Previous do move the cursor and return the key they land on. From 75, between rows,
  // the first step goes to the row at 50.
  VisMagCursor walk(sky, true, 75);
  // 5 + (100 - 75) / 50 x 1 = 5.5, the same interpolation as in a lookup.
  EXPECT_DOUBLE_EQ(walk.Magnitude(), 5.5);
  EXPECT_EQ(walk.Next(), 50);
  EXPECT_EQ(walk.Next(), 10);
  EXPECT_EQ(walk.GetKey(), 10);
  EXPECT_DOUBLE_EQ(walk.Magnitude(), 8);
  EXPECT_EQ(walk.Previous(), 50);
}

// The cursor edits the table it was given. It takes the first row not wider than its key, adds the
// delta, clamps the result to -10..13, and then pulls along the rows that would break the order:
// raising 6 by 3 gives 9 and lifts the 8 below it to 9 too.
TEST(VisMagCursor, ChangingTheMagnitudeKeepsTheTableNonDecreasing) {
  struct Case {
    bool sky;
    double key, delta;
    std::vector<double> expected;
    bool changed;
  } cases[] = {
      {true, 50, 3, {5, 9, 9}, true},        // narrower rows follow a raise
      {true, 50, -2, {4, 4, 8}, true},       // wider rows follow a lowering
      {true, 30, 0.5, {5, 6, 8.5}, true},    // the first row not wider than the cursor
      {true, 150, -20, {-10, 6, 8}, true},   // wider than the table: the widest row; clamped
      {true, 50, 30, {5, 13, 13}, true},     // clamped at 13
      {true, 5, 1, {5, 6, 8}, false},        // every row is wider: nothing
      {false, 500, 1, {5, 7, 8}, true},      // chart: larger zooms are narrower
      {false, 5000, -3, {5, 5, 5}, true},
      {false, 50, 1, {6, 6, 8}, true},       // wider than the table: the widest row
      {false, 20000, 1, {5, 6, 8}, false},
  };
  for (const Case& c : cases) {
    // The table is built anew for each case, because the cursor changes it in place.
    VisMagTable t = c.sky ? Rows({{100, 5}, {50, 6}, {10, 8}}) : Rows({{100, 5}, {1000, 6}, {10000, 8}});
    VisMagCursor cursor(t, c.sky, c.key);
    // The return value is false only in the cases where no row is as narrow as the key, and there
    // the table must stay as it was.
    EXPECT_EQ(cursor.ChangeMagnitude(c.delta), c.changed) << c.key << " " << c.delta;
    ASSERT_EQ(t.size(), c.expected.size());
    for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i].magnitude, c.expected[i], 1e-12) << c.key << " row " << i;
  }
  VisMagTable partial = Rows({{100, 5}});
  // A default entry starts with both its key and its magnitude unset. Setting the key and clearing
  // its flag by hand leaves a row that lacks only the magnitude.
  partial.push_back(VisMagEntry());
  partial.back().key = 10;
  partial.back().keyUnset = false;
  VisMagCursor cursor(partial, true, 10);
  EXPECT_TRUE(cursor.ChangeMagnitude(0.1));
  EXPECT_FALSE(partial.back().magnitudeUnset);
  EXPECT_NEAR(partial.back().magnitude, -0.9, 1e-12) << "an empty magnitude starts from -1";
  // The delta is positive, so only narrower rows may follow; the wider row keeps its 5 although
  // the edited row ends below it.
  EXPECT_NEAR(partial.front().magnitude, 5, 1e-12);
}

// A row is dropped when its key or its magnitude fails. Sky keys must not rise, so 40 after 30
// goes while 20 stays. In the chart case 14 is above the limit of 13 and takes no part in the
// order check, so the later 6 is kept; equal neighbouring rows are allowed.
TEST(VisMagValidation, RowsBreakingRangeOrOrderAreDroppedOnLoad) {
  struct Case {
    const char* section;
    const char* file;
    VisMagTable expected;
  } cases[] = {
      {"SkyVisMag", "30 6\n40 7\n20 8\n", Rows({{30, 6}, {20, 8}})},
      // The rules run over the rows independently: the failed key still sets the magnitude order.
      {"SkyVisMag", "30 6\n40 9\n20 8\n", Rows({{30, 6}})},
      {"SkyVisMag", "#[fov] [mag]\n100\t5\n 50 6 \n0.05 7\n10 7.5 extra\nten 8\n1 -11\n", Rows({{100, 5}, {50, 6}})},
      {"ChartVisMag", "50 5\n100 5\n200 14\n400 6\n400 6\n", Rows({{100, 5}, {400, 6}, {400, 6}})},
      {"SkyVisMag", "#[fov] [mag]\n", VisMagTable()},
  };
  for (const Case& c : cases) {
    kvtest::OptionsDir dir;
    // The file name is the section name in lower case. The file has to be there before Make,
    // because the tables are loaded while the options object is built.
    dir.Write(std::string("Ini/") + wxString(c.section).Lower().ToStdString() + ".ini", c.file);
    COptions& opts = dir.Make();
    // Wrapping the section in wxString compares the text; comparing the bare char pointers would
    // compare addresses.
    const VisMagTable& got = wxString(c.section) == "SkyVisMag" ? opts.SkyVisMag->GetTable() : opts.ChartVisMag->GetTable();
    ASSERT_EQ(got.size(), c.expected.size()) << c.file;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, c.expected[i].key) << c.file;
      EXPECT_EQ(got[i].magnitude, c.expected[i].magnitude) << c.file;
    }
  }
}

// Both checks work in place and return the indices of the rows they refuse, each looking at its
// own column only. Key 120 fails because it is wider than the 100 before it, magnitude 20 because
// it exceeds 13, and the blank row 4 fails in both.
TEST(VisMagValidation, InvalidValuesBecomeUnsetAndTheirRowsAreNamed) {
  VisMagTable t = Rows({{100, 5}, {120, 6}, {50, 20}, {40, 6.5}});
  t.push_back(VisMagEntry());
  EXPECT_EQ(ValidateSkyKeys(t), (std::vector<int>{1, 4}));
  EXPECT_EQ(ValidateMagnitudes(t), (std::vector<int>{2, 4}));
  EXPECT_TRUE(t[1].keyUnset);
  EXPECT_FALSE(t[1].magnitudeUnset);
  EXPECT_TRUE(t[2].magnitudeUnset);
  // The refused 20 does not count as the previous magnitude, so 6.5 is measured against the 6 of
  // row 1 and passes.
  EXPECT_TRUE(t[3].IsComplete());
}

TEST(VisMagDefaults, TablesFollowTheDefaultLimitingMagnitude) {
  const VisMagTable sky = DefaultSkyVisMagTable(), chart = DefaultChartVisMagTable();
  ASSERT_EQ(sky.size(), 32u);
  ASSERT_EQ(chart.size(), 41u);
  const std::pair<double, double> skyRows[] = {{100, 5}, {83.3, 5}, {57.8, 5.2}, {40, 5.9}, {2, 11.2}, {1, 13}, {0.1, 13}};
  // Key and magnitude must match within one row, so a right magnitude beside a wrong key does not
  // count as found.
  for (const auto& r : skyRows) {
    bool found = false;
    for (const VisMagEntry& e : sky) found |= std::fabs(e.key - r.first) < 1e-9 && std::fabs(e.magnitude - r.second) < 1e-9;
    EXPECT_TRUE(found) << r.first;
  }
  EXPECT_NEAR(chart[3].key, 172.7, 1e-9);
  EXPECT_NEAR(chart[7].magnitude, 5.4, 1e-9);
  EXPECT_LT(chart.back().key, kChartZoomMax);
  EXPECT_EQ(chart.back().magnitude, 13);
  // The checks mark bad values in the table they are given, so they get a copy that can be
  // changed.
  VisMagTable copy = sky;
  EXPECT_TRUE(ValidateSkyKeys(copy).empty());
  EXPECT_TRUE(ValidateMagnitudes(copy).empty());
}

// An empty file (a first start) gives the default table, a file that holds only its header an empty
// one. A start writes neither; saved, the default table is written.
TEST(VisMagFile, AnEmptyFileGivesTheDefaultTableAHeaderOnlyFileAnEmptyOne) {
  // No sky file is written here, only a chart file, so the two tables start from the two different
  // conditions.
  kvtest::OptionsDir dir;
  dir.Write("Ini/chartvismag.ini", "#[fov] [mag]\n");
  COptions& opts = dir.Make();
  EXPECT_EQ(opts.SkyVisMag->GetTable().size(), 32u);
  EXPECT_TRUE(opts.ChartVisMag->GetTable().empty());
  // 1000 is wider than the widest default row, 100, so that row's magnitude of 5 is returned.
  EXPECT_EQ(opts.SkyVisMag->Lookup(1000), 5.0);
  // Closing writes the ini files, so what is read next shows everything that a start without a
  // Save leaves behind.
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/skyvismag.ini"), "");
  EXPECT_EQ(dir.Read("Ini/chartvismag.ini"), "#[fov] [mag]\n");

  COptions& again = dir.Make();
  EXPECT_EQ(again.SkyVisMag->GetTable().size(), 32u);
  EXPECT_TRUE(again.ChartVisMag->GetTable().empty());
  // Save only puts the rows into the section's buffer; they reach the disk when Close destroys the
  // options object.
  again.SkyVisMag->Save(&again);
  again.ChartVisMag->Save(&again);
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/skyvismag.ini"), kvtest::ReadFile(kvtest::ShippedPath("Ini/skyvismag.ini")));
  EXPECT_EQ(dir.Read("Ini/chartvismag.ini"), "#[fov] [mag]\n");
}

TEST(VisMagVariable, ApplyAlwaysSavesAndOnlyCompleteRowsAreWritten) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  CVisMagVar& v = *opts.SkyVisMag;
  // ToControl copies the live table into the control copy, which is then edited. The live table
  // takes the edits over in FromControl.
  v.ToControl();
  EXPECT_EQ(v.GetControlCopy().size(), 32u);
  v.GetControlCopy() = Rows({{50, 6}, {5, 9.25}});
  // A blank row stands for one the user added and left empty; it must not appear in the file.
  v.GetControlCopy().push_back(VisMagEntry());
  // The flag is set here so that finding it cleared below can only be the work of FromControl.
  v.SetUnchanged();
  EXPECT_TRUE(v.FromControl());
  EXPECT_FALSE(v.unchanged);
  v.Save(&opts);
  ASSERT_TRUE(opts.FlushIniFiles());
  EXPECT_EQ(dir.Read("Ini/skyvismag.ini"), "#[fov] [mag]\n50\t6\n5\t9.25\n");
}

// Steps run from 1 to 60. Blanks around a number and empty items between commas are skipped, and
// duplicates and the given order are kept.
TEST(TimeTickSteps, ListsOfWholeMinutesOrSeconds) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> steps;  // appended, also when the text fails part-way
  } cases[] = {
      {" 30 , 15 ,, 5 ", true, {30, 15, 5}},
      {"", true, {}},
      {"60", true, {60}},
      {"1,1", true, {1, 1}},
      {"0", false, {}},
      {"61", false, {}},
      {"7.5", false, {}},
      {"10,x,5", false, {10}},
  };
  for (const Case& c : cases) {
    // The parser appends to the array it is given, so each case needs an empty one.
    wxArrayInt steps;
    EXPECT_EQ(ParseStepList(c.text, steps), c.ok) << c.text;
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.end()), c.steps) << c.text;
  }
  wxArrayInt some;
  some.Add(30);
  some.Add(5);
  EXPECT_EQ(JoinSteps(some), "30,5");
  EXPECT_EQ(JoinSteps(wxArrayInt()), "");
}

TEST(TimeTickLine, DefaultsRoundTripAndBadFieldsKeepWhatWasThere) {
  CTimeTickVar v("SkyTimeTick", "Sky", true);
  const wxString defaults =
      "SkyTimeTick active=[false] short=[false] color=[255 255 255] density=[10] minsteps=[30,15,5,1] secsteps=[30,15,5,1]";
  EXPECT_EQ(v.Format(), defaults);
  CTimeTickVar w("SkyTimeTick", "Sky", true);
  EXPECT_TRUE(w.Parse(defaults));
  EXPECT_TRUE(w.GetSettings() == v.GetSettings());

  // An empty list is valid and clears the minute steps, whereas the 0 in the second list is out of
  // range and makes that whole list count as bad.
  EXPECT_TRUE(w.Parse("SkyTimeTick active=[true] short=[true] color=[1 2 3] density=[4] minsteps=[] secsteps=[0,5]"));
  EXPECT_TRUE(w.IsActive());
  EXPECT_TRUE(w.IsShort());
  EXPECT_EQ(w.GetColour(), wxColour(1, 2, 3));
  EXPECT_EQ(w.GetDensity(), 4);
  EXPECT_TRUE(w.GetMinuteSteps().empty());
  EXPECT_EQ(w.GetSecondSteps().size(), 4u) << "a bad list keeps the steps before";
  // A field that is present but unreadable does not fail the line: the old colour and density stay
  // and Parse still returns true. A missing colour, as below, does fail it.
  EXPECT_TRUE(w.Parse("SkyTimeTick color=[red] density=[x]"));
  EXPECT_EQ(w.GetColour(), wxColour(1, 2, 3));
  EXPECT_EQ(w.GetDensity(), 4);
  EXPECT_FALSE(w.Parse("SkyTimeTick active=[false] density=[7]")) << "the colour is required";
  EXPECT_EQ(w.GetDensity(), 7) << "fields before the failure stay read";
}

TEST(TimeTickVariable, AChangeIsMarkedOnlyWhenSomethingDiffers) {
  CTimeTickVar v("ChartTimeTick", "Chart", true);
  v.ToControl();
  v.SetUnchanged();
  // FromControl returns true with or without a change, so the unchanged flag is the one to ask
  // whether anything differs.
  EXPECT_TRUE(v.FromControl());
  EXPECT_TRUE(v.unchanged) << "applying unedited settings is no change";
  v.GetEditSettings().SetDensity(3);
  EXPECT_EQ(v.GetDensity(), 10) << "the views see edits only after apply";
  v.FromControl();
  EXPECT_FALSE(v.unchanged);
  EXPECT_EQ(v.GetDensity(), 3);
  v.SetUnchanged();
  v.ToControl();
  // The setter is called with the value already there. The flag must stay set, as the settings are
  // compared by value and not by whether a setter ran.
  v.GetEditSettings().SetDensity(3);
  v.FromControl();
  EXPECT_TRUE(v.unchanged);
}

}  // namespace
