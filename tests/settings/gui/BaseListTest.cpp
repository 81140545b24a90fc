// The virtual list on a real window: 100,000 rows shown, sorted by each column kind and filtered;
// row colours, column widths, and the selection across focus changes and row deletion.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "../ListTestRows.h"
#include "../SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "settings/BaseList.h"

namespace {

using kvtest::SatRow;
using kvtest::TextRequests;

class SatList : public BaseList {
 public:
  using BaseList::BaseList;
  // Columns are added in the order of the keys, compared without regard to case, and a key that
  // matches none is passed over. The position of a key therefore decides the column number the
  // tests use.
  void CreateColumns(const wxArrayString& keys) override {
    for (const wxString& k : keys) {
      if (k.CmpNoCase("sc_name") == 0) AddColumn(new kvtest::NameColumn);
      if (k.CmpNoCase("sc_norad") == 0) AddColumn(new kvtest::NoradColumn);
      if (k.CmpNoCase("sc_mag") == 0) AddColumn(new kvtest::MagColumn);
    }
  }
};

class BaseListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Begin comes before the first window is made and End after the frame is gone, so assertions
    // from building and tearing down fall between them too.
    asserts_.Begin();
    // The captions must be in the language file before Make is called; the width test measures
    // Magnitude and NORAD as written here.
    dir_.Write("Languages/english/lang.dat",
               kvtest::OptionsDir::DefaultLang() + "sc_name_s=Name\nsc_norad_s=NORAD\nsc_mag_s=Magnitude\n");
    dir_.Make();
    frame_ = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(640, 480));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // With wxLC_VIRTUAL the toolkit stores no rows. It knows a count and asks OnGetItemText and
    // OnGetItemAttr for what it paints, which is why the tests can call these directly.
    list_ = new SatList(frame_, wxID_ANY, false, wxDefaultPosition, wxDefaultSize,
                        wxLC_REPORT | wxLC_VIRTUAL | wxLC_VRULES | wxVSCROLL);
    button_ = new wxButton(frame_, wxID_ANY, "Add selected");
    edit_ = new wxTextCtrl(frame_, wxID_ANY, "");
    sizer->Add(list_, 1, wxEXPAND);
    sizer->Add(button_, 0);
    sizer->Add(edit_, 0, wxEXPAND);
    frame_->SetSizer(sizer);
    // The temporary array lives until the end of this statement, long enough for wxArrayString to
    // copy its texts. The mixed case of the keys exercises the comparison in CreateColumns.
    list_->CreateColumns(wxArrayString{3, std::array<const char*, 3>{"SC_NAME", "sc_norad", "Sc_Mag"}.data()});
    frame_->Show();
    frame_->Raise();
    // The display server sizes the window in its own time.
    kvtest::WaitUntil([this] { return list_->IsShownOnScreen() && list_->GetClientSize().y > 200; });
    Pump();
  }
  void TearDown() override {
    // Destroy only queues a top-level window for deletion; the idle processing that follows
    // deletes it, together with the list, button and text field it owns.
    frame_->Destroy();
    wxTheApp->ProcessIdle();
    asserts_.End();
  }
  // Lets the toolkit paint and deliver what is pending.
  void Pump(int rounds = 10) {
    // One round is not enough, because handling an event can queue further ones. Update paints at
    // once what has been invalidated so far.
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessIdle();
      wxYield();
      frame_->Update();
      wxMilliSleep(5);
    }
  }
  // The list takes over the rows and deletes them in DeleteAllItems, so pointers kept by a test
  // are good only until then. One RefreshAll after the loop brings the shown count up to date.
  void Fill(const std::vector<SatRow*>& rows) {
    for (SatRow* r : rows) list_->AddItem(r);
    list_->RefreshAll();
  }
  void ClickColumn(int column) {
    // The event is what a click on a column header sends. ProcessEvent handles it before
    // returning, so the new order can be checked at once.
    wxListEvent e(wxEVT_LIST_COL_CLICK, list_->GetId());
    e.SetEventObject(list_);
    e.m_col = column;
    list_->GetEventHandler()->ProcessEvent(e);
  }
  // The index is a row as shown, after sorting and filtering. The cast holds because the tests add
  // nothing but SatRow records.
  const SatRow* Shown(int i) const { return static_cast<const SatRow*>(list_->Model().GetShownItemAt(i)); }
  void SelectRows(std::initializer_list<long> rows) {
    for (long r : rows) list_->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  int SelectedCount() {
    // The list hands out a pointer to its own vector, and it must do so even when nothing is
    // selected. The returned count has to agree with it.
    std::vector<BASEITEM*>* sel = nullptr;
    int n = list_->GetSelectedItems(sel);
    EXPECT_NE(sel, nullptr);
    EXPECT_EQ(static_cast<size_t>(n), sel->size());
    return n;
  }

  kvtest::OptionsDir dir_;
  kvtest::ToolkitAssertions asserts_;
  wxFrame* frame_ = nullptr;
  SatList* list_ = nullptr;
  wxButton* button_ = nullptr;
  wxTextCtrl* edit_ = nullptr;
};

constexpr int kRows = 100000;

TEST_F(BaseListTest, HundredThousandRowsShowSortByEachColumnKindAndFilter) {
  ASSERT_EQ(list_->GetColumnCount(), 3);
  std::vector<SatRow*> rows = kvtest::MakeSatRows(kRows);
  // Counting starts before Fill, so the requests made while fitting the columns are included along
  // with those from painting.
  TextRequests::count = 0;
  Fill(rows);
  Pump();
  ASSERT_EQ(list_->GetItemCount(), kRows);
  // Fitting and painting ask for a bounded number of cells, not for every row.
  const long bound = 3L * (BaseList::kFitSampleRows + 2 * list_->GetCountPerPage() + 10);
  // The bound is three columns times the sample, two pages and ten spare rows. Asking for every
  // cell would take 300,000 requests.
  EXPECT_LT(TextRequests::count, bound);
  EXPECT_GT(list_->GetCountPerPage(), 5);
  // The local vector keeps the order of insertion, so its last record is the last row as long as
  // nothing has been sorted.
  EXPECT_EQ(list_->OnGetItemText(kRows - 1, 0), rows.back()->name);
  kvtest::SaveScreenshot(frame_, "list_100000");

  // Each kind sorts its own way: first click ascending, second descending.
  auto check = [this](int column, bool ascending) {
    // Comparing neighbours is enough to prove the whole order. Equal values pass in both
    // directions, and names are compared in upper case, as the column is expected to sort them.
    for (int i = 1; i < kRows; ++i) {
      const SatRow* a = Shown(i - 1);
      const SatRow* b = Shown(i);
      bool inOrder = column == 0   ? (ascending ? a->name.Upper() <= b->name.Upper() : a->name.Upper() >= b->name.Upper())
                     : column == 1 ? (ascending ? a->norad <= b->norad : a->norad >= b->norad)
                                   : (ascending ? a->mag <= b->mag : a->mag >= b->mag);
      if (!inOrder) return ::testing::AssertionFailure() << "column " << column << " row " << i;
    }
    return ::testing::AssertionSuccess();
  };
  for (int column = 0; column < 3; ++column) {
    ClickColumn(column);
    EXPECT_TRUE(check(column, true));
    // GetDirection is false after an ascending sort and true after a descending one. Moving to
    // another column starts ascending again, whatever the previous column ended with.
    EXPECT_FALSE(list_->Model().GetColumn(column)->GetDirection());
    Pump(2);
    ClickColumn(column);
    EXPECT_TRUE(check(column, false));
    EXPECT_TRUE(list_->Model().GetColumn(column)->GetDirection());
    EXPECT_EQ(list_->OnGetItemText(0, column), list_->GetCellText(0, column));
  }
  kvtest::SaveScreenshot(frame_, "list_sorted");

  int starlinks = 0;
  for (const SatRow* r : rows) starlinks += r->name.Upper().Contains("STARLINK");
  ASSERT_GT(starlinks, 0);
  // Blanks around the filter and its case must not matter.
  list_->ApplyFilter("  starLINK ");
  Pump(2);
  EXPECT_EQ(list_->GetItemCount(), starlinks);
  EXPECT_EQ(list_->GetFilteredItemCount(), starlinks);
  EXPECT_TRUE(list_->OnGetItemText(starlinks - 1, 0).Upper().Contains("STARLINK"));
  kvtest::SaveScreenshot(frame_, "list_filtered");
  // A leading exclamation mark inverts the match. Each filter starts from all rows: applied on top
  // of the previous result, this one would leave none instead of kRows - starlinks.
  list_->ApplyFilter("!starlink");
  EXPECT_EQ(list_->GetItemCount(), kRows - starlinks);
  EXPECT_FALSE(list_->OnGetItemText(0, 0).Upper().Contains("STARLINK"));
  list_->ApplyFilter("zzz");  // matches nothing
  EXPECT_EQ(list_->GetItemCount(), 0);
  Pump(2);
  list_->ApplyFilter("");
  EXPECT_EQ(list_->GetItemCount(), kRows);
  // Once the filter is cleared the list must stand at its first row again.
  EXPECT_EQ(list_->GetTopItem(), 0);
  Pump(2);
}

TEST_F(BaseListTest, RowAttributeFollowsKindPartnerAndPalette) {
  std::vector<SatRow*> rows = kvtest::MakeSatRows(3);
  rows[1]->kind = 2;  // no partner
  rows[2]->kind = 5;
  Fill(rows);
  // All rows share one attribute object, so the pointer taken for row 0 shows the colours of
  // whichever row was asked for last. Read the colours before asking for another row.
  wxItemAttr* a = list_->OnGetItemAttr(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetBackgroundColour(), wxColour(255, 255, 255));
  EXPECT_EQ(list_->OnGetItemAttr(1)->GetBackgroundColour(), wxColour(155, 0, 0));
  // Another kind gets the attribute as the previous row left it.
  EXPECT_EQ(list_->OnGetItemAttr(2), a);
  EXPECT_EQ(a->GetBackgroundColour(), wxColour(155, 0, 0));
  list_->SetNightPalette(true);
  EXPECT_EQ(list_->OnGetItemAttr(0)->GetTextColour(), wxColour(192, 48, 48));
  // With three rows, index 3 is past the end and gets no attribute.
  EXPECT_EQ(list_->OnGetItemAttr(3), nullptr);
  Pump(2);
}

TEST_F(BaseListTest, RefreshAllUnderAFilterShowsEmptyRowsPastTheFilteredOnes) {
  Fill(kvtest::MakeSatRows(50));
  list_->ApplyFilter("cosmos");
  const int n = list_->GetFilteredItemCount();
  ASSERT_GT(n, 0);
  ASSERT_LT(n, 50);
  // RefreshAll sets the shown count back to all 50 rows but keeps the filter, so only the first n
  // rows have a record behind them.
  list_->RefreshAll();
  EXPECT_EQ(list_->GetItemCount(), 50);
  EXPECT_EQ(list_->OnGetItemText(n, 0), "");
  EXPECT_EQ(list_->OnGetItemAttr(n), nullptr);
  // Two rows are selected in the toolkit, but n + 1 lies past the filtered records, so the count
  // drops to one.
  SelectRows({0, n + 1});
  EXPECT_EQ(SelectedCount(), 1);  // the row without a record is not handed out
  Pump(2);

  // Rows changed in place are filtered by their new texts after RefreshAll.
  list_->ApplyFilter("cosmos");
  // Index n is past the last filtered row, so GetItemAt reaches into the rows the filter left out.
  static_cast<SatRow*>(list_->GetItemAt(n))->name = "Tiangong";
  // The filter searches texts remembered earlier, so a name changed in place is not found until
  // RefreshAll renews them.
  list_->ApplyFilter("tiangong");
  EXPECT_EQ(list_->GetItemCount(), 0);  // not yet said
  list_->RefreshAll();
  list_->ApplyFilter("tiangong");
  EXPECT_EQ(list_->GetItemCount(), 1);
}

TEST_F(BaseListTest, ColumnsFitTheirCaptionAndWidestTextInTheSample) {
  std::vector<SatRow*> rows = kvtest::MakeSatRows(30);
  rows[17]->name = "A NAME MUCH LONGER THAN EVERY OTHER NAME IN THE LIST";
  Fill(rows);
  wxClientDC dc(list_);
  // Text widths depend on the font, so the comparison holds only when measured in the list's own.
  dc.SetFont(list_->GetFont());
  EXPECT_EQ(list_->GetColumnWidth(0), dc.GetTextExtent(rows[17]->name).x + BaseList::kFitPadding);
  // Only a lower limit is checked, since a cell may be wider than the caption. With the rows gone,
  // the caption alone decides and the width must match exactly.
  EXPECT_GE(list_->GetColumnWidth(2), dc.GetTextExtent("Magnitude").x + BaseList::kFitPadding);
  list_->DeleteAllItems();
  list_->FitColumnWidths();
  EXPECT_EQ(list_->GetColumnWidth(1), dc.GetTextExtent("NORAD").x + BaseList::kFitPadding);

  // A long list: the rows in view are measured, the rest only by a sample.
  rows = kvtest::MakeSatRows(kRows);
  // The long name goes into row 1 because rows in view are certain to be measured; deeper down the
  // sample could miss it.
  rows[1]->name = "A NAME MUCH LONGER THAN EVERY OTHER NAME IN THE LIST";
  Fill(rows);
  // Fill has already fitted the columns once, so the count is reset to cover this one call. The
  // extra row in the bound allows for one partly in view.
  TextRequests::count = 0;
  list_->FitColumnWidths();
  EXPECT_LE(TextRequests::count, 3L * (BaseList::kFitSampleRows + list_->GetCountPerPage() + 1));
  EXPECT_EQ(list_->GetColumnWidth(0), dc.GetTextExtent(rows[1]->name).x + BaseList::kFitPadding);
}

TEST_F(BaseListTest, DeleteAllItemsLeavesNoFilterSelectionOrRowsBehind) {
  Fill(kvtest::MakeSatRows(200));
  list_->ApplyFilter("iss");
  // Row 2 is selected next, so at least three rows must have passed the filter.
  ASSERT_GT(list_->GetItemCount(), 2);
  SelectRows({0, 2});
  ASSERT_EQ(SelectedCount(), 2);
  const int before = SatRow::alive;
  list_->DeleteAllItems();
  // All 200 records are deleted, not just those the filter showed.
  EXPECT_EQ(SatRow::alive, before - 200);
  EXPECT_EQ(list_->GetFilteredItemCount(), 0);
  EXPECT_TRUE(list_->Model().Selection().empty());
  EXPECT_EQ(list_->GetItemCount(), 0);
  EXPECT_EQ(SelectedCount(), 0);
  Pump(2);  // painting asks for nothing that is gone
  Fill(kvtest::MakeSatRows(5));
  // All five new rows appear, whatever their names, so the old filter is really gone.
  EXPECT_EQ(list_->GetItemCount(), 5);
  EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(BaseListTest, SelectionSurvivesTheFocusGoingToAButtonOnly) {
  Fill(kvtest::MakeSatRows(20));
  struct Case {
    const char* name;
    wxWindow* to;
    int kept;
  } cases[] = {{"button", button_, 3}, {"text field", edit_, 0}};
  // The focus may sit on a child window inside the control, so a descendant counts as well.
  auto focusIn = [](wxWindow* w) {
    wxWindow* f = wxWindow::FindFocus();
    return f && (f == w || w->IsDescendant(f));
  };
  for (const Case& c : cases) {
    // Other programs' windows on the same display may take the focus at any time; such a try is
    // not counted.
    bool tried = false;
    for (int attempt = 0; attempt < 5 && !tried; ++attempt) {
      frame_->Raise();
      list_->SetFocus();
      if (!kvtest::WaitUntil([&] { return focusIn(list_); }, 5)) continue;
      // A repeated try may find these rows still selected; selecting them again changes nothing.
      SelectRows({1, 4, 7});
      c.to->SetFocus();
      if (!kvtest::WaitUntil([&] { return focusIn(c.to); }, 5)) continue;
      Pump(2);
      tried = true;
      EXPECT_EQ(SelectedCount(), c.kept) << c.name;
      std::vector<BASEITEM*>* sel = nullptr;
      list_->GetSelectedItems(sel);
      if (c.kept) {
        // The rows are neither sorted nor filtered, so row number and id agree and the third
        // selected record is the one from row 7.
        EXPECT_EQ(static_cast<SatRow*>((*sel)[2])->id, 7);
      }
      // Item -1 stands for every row. Clearing the selection keeps the rows kept for the button
      // from being counted for the text field.
      list_->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    }
    EXPECT_TRUE(tried) << "the frame never kept the focus: " << c.name;
  }
}

TEST_F(BaseListTest, ClearColumnsRemovesTheToolkitColumnsToo) {
  Fill(kvtest::MakeSatRows(10));
  // Only the columns go; the ten records stay, and a cell of a column that no longer exists reads
  // as empty.
  list_->ClearColumns();
  EXPECT_EQ(list_->GetColumnCount(), 0);
  EXPECT_EQ(list_->Model().GetColumnCount(), 0);
  EXPECT_EQ(list_->GetCellText(0, 0), "");
  list_->CreateColumns(wxArrayString{1, std::array<const char*, 1>{"sc_mag"}.data()});
  EXPECT_EQ(list_->GetColumnCount(), 1);
  // Column numbers follow the new set of keys, so the magnitude, once column 2, is now column 0
  // and shows with one decimal.
  EXPECT_EQ(list_->OnGetItemText(0, 0), wxString::Format("%.1f", Shown(0)->mag));
  Pump(2);
}

}  // namespace
