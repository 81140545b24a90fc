// The measurement list: its columns and their captions, the cell texts of each column, and sorting
// by the stored values, descending at the first click and ascending at the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MeasTestSupport.h"
#include "core/JulianDate.h"
#include "observations/MeasList.h"

namespace {

using meastest::World;

MeasRecord Make(int object, const std::string& intDes, int station, double raHours, double decDegrees, int epoch,
                const MeasDate& date) {
  return MeasRecord(object, intDes, station, date, MeasTime(17, 29, 39, 920), 0.1, 1, epoch, MeasRa(raHours / 24),
                    MeasDec(decDegrees / 360), 0.3, 5.5);
}

struct ListWorld : World {
  ListWorld() : list(new MeasList(frame, wxID_ANY, false, wxDefaultPosition, wxSize(640, 400))) {
    // Each column orders these four differently; every key differs.
    rows = {Make(100, "1998-067A  ", 4353, 5, 10, kEpochJ2000, MeasDate(2024, 5, 30)),
            Make(-1, "", -1, 12, -20, 9, MeasDate(2023, 1, 1)),
            Make(50, "1998-067AB ", 2701, 1, 0, kEpochOfDate, MeasDate(2025, 1, 1)),
            Make(7000, "1998-067", 10, 23, 80, kEpochB1950, MeasDate(2024, 1, 1))};
    for (const MeasRecord& r : rows) list->AddItem(new MEASITEM(r));
    list->RefreshAll();
  }
  std::vector<int> Objects() const {
    std::vector<int> objects;
    for (int i = 0; i < list->GetAllItemCount(); ++i)
      objects.push_back(static_cast<const MEASITEM*>(list->GetItemAt(i))->record.objectNumber);
    return objects;
  }
  MeasList* list;
  std::vector<MeasRecord> rows;
};

TEST(MeasList, SevenColumnsWithTheirCaptions) {
  ListWorld w;
  ASSERT_EQ(w.list->GetColumnCount(), 7);
  const char* const captions[] = {"Object", "Int. designator", "Station", "RA", "Dec", "Epoch", "Date (UT)"};
  for (int c = 0; c < 7; ++c) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(w.list->GetColumn(c, item));
    EXPECT_EQ(item.GetText(), captions[c]);
  }
  EXPECT_EQ(w.list->GetItemCount(), 4);
  EXPECT_TRUE(w.list->GetFont().IsFixedWidth());

  // Keys are matched without case; keys that name no column make none.
  wxArrayString keys;
  keys.Add("SC_OBJECT");
  keys.Add("sc_name");
  w.list->CreateColumns(keys);
  ASSERT_EQ(w.list->GetColumnCount(), 8);
  wxListItem item;
  item.SetMask(wxLIST_MASK_TEXT);
  w.list->GetColumn(7, item);
  EXPECT_EQ(item.GetText(), "Object");
}

TEST(MeasList, CellsShowTheRecordsFields) {
  ListWorld w;
  const double jd = 2460460.5 + (17 * 3600 + 29 * 60 + 39.92) / 86400;
  const std::vector<std::vector<wxString>> expected = {
      {"00100", "1998-067A  ", "4353", "05:00:00.0", "+10:00:00", "J2000", FormatDateTime(jd, 0, true)},
      // Unreadable numbers show nothing, nor does an epoch code that names no epoch.
      {"", "", "", "12:00:00.0", "-20:00:00", "", FormatDateTime(2459945.5 + (jd - 2460460.5), 0, true)},
      {"00050", "1998-067AB ", "2701", "01:00:00.0", "-00:00:00", "of date",
       FormatDateTime(2460676.5 + (jd - 2460460.5), 0, true)},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_EQ(w.list->GetCellText(r, c), expected[r][c]) << r << " " << c;
  EXPECT_NE(expected[0][6].find("17:29:39.920"), wxString::npos) << expected[0][6];
}

TEST(MeasList, HeaderClicksSortByTheStoredValuesDescendingFirst) {
  const struct {
    int column;
    std::vector<int> descending;
  } cases[] = {
      {0, {7000, 100, 50, -1}},  // object number
      {1, {50, 100, 7000, -1}},  // designator bytes: "...AB " > "...A  " > "1998-067" > ""
      {2, {100, 50, 7000, -1}},  // station number
      {3, {7000, -1, 100, 50}},  // right ascension
      {4, {7000, 100, 50, -1}},  // declination
      {5, {-1, 100, 7000, 50}},  // epoch code: "of date" is the lowest
      {6, {50, 100, 7000, -1}},  // instant
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ListWorld w;
    meastest::SendListEvent(w.list, wxEVT_LIST_COL_CLICK, c.column);
    EXPECT_EQ(w.Objects(), c.descending);
    meastest::SendListEvent(w.list, wxEVT_LIST_COL_CLICK, c.column);
    EXPECT_EQ(w.Objects(), std::vector<int>(c.descending.rbegin(), c.descending.rend()));
  }
}

TEST(MeasList, ARowKeepsItsOwnCopyOfTheRecord) {
  MeasRecord record = Make(100, "1998-067A  ", 4353, 5, 10, kEpochJ2000, MeasDate(2024, 5, 30));
  record.SetStation(MeasStation(4353, 52.1545, 4.4837, 6, "LE", "Leiden"));
  MEASITEM row(record);
  record.SetStation(MeasStation(1, 0, 0, 0, "", "changed"));
  EXPECT_EQ(row.kind, 1);
  EXPECT_EQ(row.partner, nullptr);
  EXPECT_TRUE(row.record.stationFound);
  EXPECT_EQ(row.record.GetStation().GetName(), "Leiden");
}

}  // namespace
