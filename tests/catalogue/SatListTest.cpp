// The satellite list's rows and columns, and where a chosen element directory is stored.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/SatDlg.h"
#include "catalogue/SatList.h"
#include "core/JulianDate.h"

namespace {

// Makes a row without angles. The epoch text is a dummy, because the list prints its own text from
// the Julian date.
ITEM Row(const char* name, int norad, int elset, double epoch, const char* file = "a.txt") {
  return ITEM(-1, SatEntryInfo(file, norad, elset, "epoch", epoch), name, "98067A", kRowTle);
}

// The key must be a known one: CreateSatColumn returns null for others, and the result is used
// unchecked.
wxString Text(const wxString& key, const ITEM& row) {
  std::unique_ptr<BaseColumn> column(CreateSatColumn(key));
  wxString text;
  column->GetText(text, &row);
  return text;
}

TEST(SatColumns, KeysMakeTheirColumnsWhateverTheCaseAndUnknownKeysNone) {
  // The angles test rounding to whole degrees: -0.4 keeps its sign as "-0", and 359.5 becomes
  // "360" without wrapping to 0.
  ITEM row(-1, SatEntryInfo("old.txt", 25544, 999, "18020.5", 2458139.0), "ISS", "98067A", -0.4, 359.5);
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"sc_norad", "25544"}, {"SC_NAME", "ISS"},   {"sc_intdes", "98067A"}, {"Sc_Element", "999"},
      {"sc_file", "old.txt"}, {"sc_el", "-0"},     {"sc_az", "360"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(std::unique_ptr<BaseColumn>(CreateSatColumn(c.key)), nullptr) << c.key;
    EXPECT_EQ(Text(c.key, row), c.text) << c.key;
  }
  // The column shows the Julian date as local time, not the entry's text "18020.5". Using the same
  // formatter here keeps the test independent of the time zone.
  EXPECT_EQ(Text("sc_epoch", row), FormatLocalDateTimeMs(2458139.0));
  // The key with a trailing blank shows that keys are not trimmed.
  for (const char* unknown : {"mc_station", "", "sc_", "sc_norad "}) EXPECT_EQ(std::unique_ptr<BaseColumn>(CreateSatColumn(unknown)), nullptr);
}

TEST(SatColumns, FirstSortDescendsThenAscendsAndNumbersSortAsNumbers) {
  std::vector<std::unique_ptr<ITEM>> owned;
  // The rows live in owned; Sort only rearranges the plain pointers in rows.
  for (auto r : {Row("a", 40, 1, 2.0), Row("Z", 5, 3, 3.0), Row("b", 400, 2, 1.0)})
    owned.emplace_back(new ITEM(r));
  std::vector<BASEITEM*> rows;
  for (auto& r : owned) rows.push_back(r.get());
  // Joins the one-letter names in row order, so "baZ" means b first. By NORAD number that is 400,
  // 40, 5.
  auto names = [&rows] {
    std::string s;
    for (BASEITEM* r : rows) s += static_cast<ITEM*>(r)->name.ToStdString();
    return s;
  };
  const struct {
    const char* key;
    const char* descending;
    const char* ascending;
  } cases[] = {
      // Texts by character code: lower case after upper case.
      {"sc_name", "baZ", "Zab"},
      {"sc_norad", "baZ", "Zab"},
      {"sc_element", "Zba", "abZ"},
      {"sc_epoch", "Zab", "baZ"},
  };
  for (const auto& c : cases) {
    // Each case makes a new column, since the direction is kept in the column and a new one starts
    // descending.
    std::unique_ptr<BaseColumn> column(CreateSatColumn(c.key));
    column->Sort(rows);
    EXPECT_EQ(names(), c.descending) << c.key;
    column->ToggleDirection();
    column->Sort(rows);
    EXPECT_EQ(names(), c.ascending) << c.key;
  }
  // The NORAD numbers 5, 40, 400 ascend as numbers; as texts "40" < "400" < "5".
  std::unique_ptr<BaseColumn> norad(CreateSatColumn("sc_norad"));
  norad->ToggleDirection();
  norad->Sort(rows);
  EXPECT_EQ(static_cast<ITEM*>(rows[0])->GetNorad(), 5);
}

TEST(SatRows, CopiesStartUnpairedAndRowsWithoutAnglesHaveZero) {
  ITEM a = Row("ISS", 25544, 999, 2458139.0);
  EXPECT_EQ(a.elevation, 0.0);
  EXPECT_EQ(a.azimuth, 0.0);
  ITEM b(a);
  a.kind = 2;
  a.partner = &b;
  // The source is paired at this point, yet the copy must start with kind 1 and no partner;
  // otherwise two rows would both claim b.
  ITEM c(a);
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.partner, nullptr);
  EXPECT_EQ(c.name, "ISS");
  EXPECT_TRUE(c.key.IsEqual(a.key));
  EXPECT_EQ(c.epochText, FormatLocalDateTimeMs(2458139.0));
  // A catalogue entry whose set is not loaded: the key's values, no names; epoch 0 prints dashes.
  ITEM unloaded(-1, SatEntryInfo("gone.txt", 7, 8, "x", 0.0), wxString(), wxString(), kRowCatalogOnly);
  EXPECT_EQ(Text("sc_norad", unloaded), "7");
  EXPECT_EQ(Text("sc_name", unloaded), "");
  EXPECT_EQ(Text("sc_epoch", unloaded), kEmptyDateTimeText);
  // A new entry replaces the key, the epoch and the file name of an existing row in place.
  unloaded.SetEntry(SatEntryInfo("new.txt", 7, 9, "y", 2458140.5));
  EXPECT_EQ(unloaded.epoch, 2458140.5);
  EXPECT_EQ(unloaded.GetFileName(), "new.txt");
}

TEST(ElementDirectorySetting, BelowTheWorkingDirectoryRelativeElsewhereAbsolute) {
  // A trailing slash on either path makes no difference, and the stored text ends in one. With the
  // root as working directory the path stays absolute, although everything lies below it.
  const struct {
    const char* chosen;
    const char* cwd;
    const char* stored;
  } cases[] = {
      {"/home/u/work/tle2", "/home/u/work", "tle2/"},
      {"/home/u/work/tle2/", "/home/u/work/", "tle2/"},
      {"/home/u/work/a/b", "/home/u/work", "a/b/"},
      {"/home/u/work", "/home/u/work", "./"},
      // Not below: a longer folder name, another case, another tree.
      {"/home/u/workshop/tle", "/home/u/work", "/home/u/workshop/tle/"},
      {"/home/u/Work/tle", "/home/u/work", "/home/u/Work/tle/"},
      {"/srv/elements", "/home/u/work", "/srv/elements/"},
      {"/srv/elements", "/", "/srv/elements/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ElsetDirSetting(c.chosen, c.cwd), c.stored) << c.chosen << " in " << c.cwd;
}

}  // namespace
