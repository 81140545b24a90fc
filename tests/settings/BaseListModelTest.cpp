// The list's rows and columns without a window: filter, sort, row colours, and rows taken out or
// deleted while a filter or a selection points at them.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ListTestRows.h"
#include "SettingsTestUtil.h"
#include "settings/BaseListModel.h"

namespace {

using kvtest::SatRow;

// A small list: id, name, NORAD, magnitude.
std::unique_ptr<BaseListModel> SmallList() {
  auto m = std::make_unique<BaseListModel>();
  m->AddColumn(new kvtest::NameColumn);
  m->AddColumn(new kvtest::NoradColumn);
  m->AddColumn(new kvtest::MagColumn);
  m->AddItem(new SatRow(0, "ISS (ZARYA)", 25544, -1.5));
  m->AddItem(new SatRow(1, "Cosmos 2251", 22675, 5.0));
  m->AddItem(new SatRow(2, "ZARYA DEB", 44444, 7.5));
  m->AddItem(new SatRow(3, "Hubble", 20580, 2.0));
  m->AddItem(new SatRow(4, "iridium 33", 24946, 5.0));
  return m;
}

std::vector<int> ShownIds(const BaseListModel& m, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(static_cast<SatRow*>(m.GetShownItemAt(i))->id);
  return ids;
}

TEST(BaseListFilter, MatchesAnyCellWithoutCaseAndNegates) {
  struct Case {
    const char* text;
    std::vector<int> ids;
  } cases[] = {
      {"  ary ", {0, 2}},          // trimmed, lower case finds "ZARYA" in two names
      {"!ary", {1, 3, 4}},         // exactly the rows where no column matches
      {"IRID", {4}},               // upper case finds a lower-case name
      {"5.0", {1, 4}},             // the magnitude column's text
      {"444", {2}},                // NORAD 44444 only (25544 holds "44" but not "444")
      {"! ary", {0, 1, 2, 3, 4}},  // the blank after '!' is part of the text: no cell holds " ARY"
      {"!", {}},                   // the empty remainder is in every cell
      {"nothing like it", {}},
  };
  for (const Case& c : cases) {
    auto m = SmallList();
    int n = m->ApplyFilter(c.text);
    EXPECT_EQ(ShownIds(*m, n), c.ids) << '"' << c.text << '"';
    EXPECT_EQ(m->GetFilteredItemCount(), static_cast<int>(c.ids.size())) << c.text;
  }
}

TEST(BaseListFilter, EmptyTextClearsAndShowsEveryRowAgain) {
  auto m = SmallList();
  EXPECT_EQ(m->ApplyFilter("hubble"), 1);
  EXPECT_EQ(m->GetShownItemAt(1), nullptr);
  EXPECT_EQ(m->ApplyFilter("   "), 5);
  EXPECT_EQ(m->GetFilteredItemCount(), 0);
  EXPECT_EQ(ShownIds(*m, 5), (std::vector<int>{0, 1, 2, 3, 4}));
  // A list without columns finds the text nowhere: a negated filter keeps every row.
  BaseListModel bare;
  bare.AddItem(new SatRow(0, "A", 1, 1));
  EXPECT_EQ(bare.ApplyFilter("!x"), 1);
  EXPECT_EQ(bare.ApplyFilter("x"), 0);
}

TEST(BaseListFilter, KeptCellTextsFollowRowsAndColumnsAsTheyChange) {
  auto m = SmallList();
  ASSERT_EQ(m->ApplyFilter("hubble"), 1);
  auto* telescope = new SatRow(5, "Hubble debris", 99999, 9.0);
  m->AddItem(telescope);
  EXPECT_EQ(m->ApplyFilter("hubble"), 2);
  m->RemoveItem(telescope);
  delete telescope;
  m->AddItem(new SatRow(6, "Tiangong", 48274, 1.0));  // may reuse the freed address
  EXPECT_EQ(m->ApplyFilter("hubble"), 1);
  EXPECT_EQ(m->ApplyFilter("tiangong"), 1);

  // A value changed in place is seen once the owner says so.
  static_cast<SatRow*>(m->GetItemAt(3))->name = "HST";
  EXPECT_EQ(m->ApplyFilter("hubble"), 1);
  m->ForgetCellTexts();
  EXPECT_EQ(m->ApplyFilter("hubble"), 0);

  // Columns changed: the texts of the new set are searched.
  m->ClearColumns();
  EXPECT_EQ(m->ApplyFilter("hst"), 0);
  m->AddColumn(new kvtest::NameColumn);
  EXPECT_EQ(m->ApplyFilter("hst"), 1);
  EXPECT_EQ(m->ApplyFilter("25544"), 0);

  // A text that spans two neighbouring cells is in neither of them.
  m->AddColumn(new kvtest::NoradColumn);
  EXPECT_EQ(m->ApplyFilter("hst"), 1);
  EXPECT_EQ(m->ApplyFilter(wxString("hst") + wxUniChar(1) + "2058"), 0);
  EXPECT_EQ(m->ApplyFilter("st2058"), 0);
}

TEST(BaseListSort, EachColumnKindSortsBothWaysAndKeepsTiesInOrder) {
  struct Case {
    int column;
    bool ascending;
    std::vector<int> ids;
  } cases[] = {
      {0, true, {1, 3, 4, 0, 2}},   // names without regard to case
      {0, false, {2, 0, 4, 3, 1}},
      {1, true, {3, 1, 4, 0, 2}},   // NORAD numbers as numbers
      {1, false, {2, 0, 4, 1, 3}},
      {2, true, {0, 3, 1, 4, 2}},   // magnitudes; 1 and 4 tie and keep their order
      {2, false, {2, 1, 4, 3, 0}},  // the tie keeps its order the other way too
  };
  for (const Case& c : cases) {
    auto m = SmallList();
    m->GetColumn(c.column)->SetDirection(c.ascending);
    m->SortByColumn(c.column);
    EXPECT_EQ(ShownIds(*m, 5), c.ids) << "column " << c.column << (c.ascending ? " up" : " down");
  }
  auto m = SmallList();
  m->SortByColumn(3);  // no such column
  m->SortByColumn(-1);
  EXPECT_EQ(ShownIds(*m, 5), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BaseListSort, UnderAFilterOnlyTheFilteredRowsAreSorted) {
  auto m = SmallList();
  ASSERT_EQ(m->ApplyFilter("!ary"), 3);  // 1, 3, 4
  m->GetColumn(1)->SetDirection(false);
  m->SortByColumn(1);
  EXPECT_EQ(ShownIds(*m, 3), (std::vector<int>{4, 1, 3}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<SatRow*>(m->GetItemAt(i))->id, i);
}

TEST(BaseListRows, LookupsOutOfRangeGiveNothing) {
  auto m = SmallList();
  EXPECT_EQ(m->GetItemAt(-1), nullptr);
  EXPECT_EQ(m->GetItemAt(5), nullptr);
  EXPECT_EQ(m->GetFilteredItemAt(0), nullptr);
  EXPECT_EQ(m->GetCellText(0, 3), "");
  EXPECT_EQ(m->GetCellText(5, 0), "");
  EXPECT_EQ(m->GetCellText(-1, 0), "");
  EXPECT_EQ(m->GetCellText(3, 1), "20580");
}

TEST(BaseListRows, DeletingOrTakingRowsLeavesNoVectorPointingAtThem) {
  const int before = SatRow::alive;
  {
    auto m = SmallList();
    m->ApplyFilter("5.0");
    m->Selection() = {m->GetItemAt(1), m->GetItemAt(4)};
    m->DeleteAllItems();
    EXPECT_EQ(SatRow::alive, before);
    EXPECT_EQ(m->GetFilteredItemCount(), 0);
    EXPECT_TRUE(m->Selection().empty());
    EXPECT_EQ(m->GetShownItemAt(0), nullptr);
    EXPECT_EQ(m->GetCellText(0, 0), "");
  }
  {
    auto m = SmallList();
    m->ApplyFilter("5.0");
    BASEITEM* taken = m->GetItemAt(1);
    m->Selection() = {taken, m->GetItemAt(4)};
    m->RemoveItem(taken);
    delete taken;  // the caller's again
    EXPECT_EQ(m->GetAllItemCount(), 4);
    EXPECT_EQ(m->GetFilteredItemCount(), 1);
    EXPECT_EQ(static_cast<SatRow*>(m->GetFilteredItemAt(0))->id, 4);
    EXPECT_EQ(m->Selection().size(), 1u);
    m->RemoveItem(taken);  // no longer there: nothing happens
    EXPECT_EQ(m->GetAllItemCount(), 4);
  }
  EXPECT_EQ(SatRow::alive, before);  // the destructor deleted the rest
}

TEST(BaseListColours, KindPartnerAndPaletteChooseTheRowColours) {
  BaseListModel m;
  SatRow partner(9, "P", 1, 0);
  auto add = [&m](int kind, BASEITEM* p) {
    auto* r = new SatRow(0, "x", 1, 0);
    r->kind = kind;
    r->partner = p;
    m.AddItem(r);
  };
  add(1, nullptr);
  add(1, &partner);
  add(2, &partner);
  add(2, nullptr);
  add(0, nullptr);
  add(3, &partner);
  struct Case {
    int row;
    bool night;
    bool coloured;
    RowColours c;
  } cases[] = {
      {0, false, true, {{255, 255, 255}, {0, 0, 0}}},  {1, false, true, {{255, 255, 255}, {0, 0, 0}}},
      {2, false, true, {{255, 255, 255}, {0, 0, 0}}},  {3, false, true, {{155, 0, 0}, {0, 0, 0}}},
      {0, true, true, {{0, 0, 0}, {192, 48, 48}}},     {2, true, true, {{0, 0, 0}, {192, 48, 48}}},
      {3, true, true, {{100, 0, 0}, {192, 48, 48}}},   {4, false, false, {}},
      {5, true, false, {}},                            {6, false, false, {}},
      {-1, false, false, {}},
  };
  for (const Case& c : cases) {
    m.nightPalette = c.night;
    RowColours got{{1, 2, 3}, {4, 5, 6}};
    ASSERT_EQ(m.GetRowColours(c.row, got), c.coloured) << "row " << c.row;
    if (!c.coloured) continue;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(got.background[k], c.c.background[k]) << "row " << c.row << " night " << c.night;
      EXPECT_EQ(got.text[k], c.c.text[k]) << "row " << c.row << " night " << c.night;
    }
  }
}

TEST(BaseListColumns, CaptionIsTheTranslationOfTheKeyWithSuffix) {
  kvtest::OptionsDir dir;
  dir.Write("Languages/english/lang.dat", kvtest::OptionsDir::DefaultLang() + "sc_name_s=Name\nsc_norad=wrong\n");
  dir.Make();
  kvtest::NameColumn name;
  kvtest::NoradColumn norad;
  EXPECT_EQ(name.GetCaption(), "Name");
  EXPECT_EQ(norad.GetCaption(), "");  // only "sc_norad" is translated, not "sc_norad_s"
  EXPECT_TRUE(name.GetDirection());
  name.ToggleDirection();
  EXPECT_FALSE(name.GetDirection());
}

}  // namespace
