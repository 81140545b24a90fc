// The editable grid on a real window: its table layout, and records written to rows, edited in the
// cells and read back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <vector>

#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "settings/Grid.h"
#include "settings/GridItem.h"

namespace {

// Factor from stored radians to shown degrees: writing multiplies by it and reading divides, so
// 0.5 is shown as 28.6479.
const double kRadToDeg = 180.0 / M_PI;

// A flare-mirror-like record: check box, angle kept in radians shown in degrees, name.
struct Mirror {
  bool status = true;
  double angle = 0.0;
  wxString name;
  // Hands the item pointers to this record's own fields, so the record must outlive the item and
  // stay where it is while the item is used. The order counts too: the check box is bound before
  // the angle, the one field here whose text can be refused.
  void Bind(GridItem& item) {
    item.AddBool("status", &status);
    item.AddDouble("angle", &angle, kRadToDeg, "%.4f");
    item.AddString("name", &name);
  }
};

// Gives each test a fresh frame and grid. The assertion watch begins before the first window is
// made and ends after the last one is gone, so it spans their creation and destruction as well.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    asserts_.Begin();
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(500, 300));
    grid_ = new Grid(frame_, wxID_ANY, wxDefaultPosition, wxSize(480, 260));
    frame_->Show();
  }
  void TearDown() override {
    frame_->Destroy();
    // Destroy only queues a top-level window for deletion; the idle pass carries it out, and the
    // grid goes with it as its child. Without the pass the frame would outlive the watch on
    // assertions.
    wxTheApp->ProcessIdle();
    asserts_.End();
  }
  void AddMirrorColumns() {
    // After key and label come the check-box flag, the read-only flag and the width.
    grid_->AddColumn("status", "", true, false, -1);
    grid_->AddColumn("angle", "Angle", false, false, 80);
    grid_->AddColumn("name", "Name", false, false, 120);
  }
  // Finds the position by key, so the tests do not depend on the order of the AddColumn calls.
  int Col(const char* key) const { return grid_->GetColumnMap().at(key).index; }
  // Types text into a cell through its editor, as the user does, and leaves the cell.
  void TypeInto(int row, int col, const wxString& text, bool leaveCell = true) {
    // The editor opens on the cursor's cell, so the cursor has to move first.
    grid_->SetGridCursor(row, col);
    grid_->EnableCellEditControl();
    // A failed ASSERT returns from this helper only; the calling test goes on after it.
    ASSERT_TRUE(grid_->IsCellEditControlShown());
    // GetCellEditor returns a counted reference, which the smart pointer releases. The text
    // control exists only once the editor has been opened.
    wxGridCellEditorPtr editor(grid_->GetCellEditor(row, col));
    auto* ctrl = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    ASSERT_NE(ctrl, nullptr);
    ctrl->SetValue(text);
    // Closing the editor stores its text in the cell. With leaveCell false the text is still only
    // in the control, as when a dialog is read in the middle of an edit.
    if (leaveCell) grid_->DisableCellEditControl();
  }

  kvtest::ToolkitAssertions asserts_;
  // Plain pointers, because the toolkit owns the windows: the frame is released through Destroy
  // and the grid by its parent.
  wxFrame* frame_ = nullptr;
  Grid* grid_ = nullptr;
};

TEST_F(GridTest, ColumnsTakeCallOrderAndARepeatedKeyKeepsItsPosition) {
  grid_->AddColumn("z", "Zulu", false, false, -1);
  grid_->AddColumn("a", "Alpha", false, false, -1);
  grid_->AddColumn("A", "Upper", false, false, -1);  // keys are case-sensitive
  grid_->AddColumn("z", "Zed", false, true, 50);     // replaced, stays first

  const GridColumnMap& map = grid_->GetColumnMap();
  // Four calls leave three columns: the second "z" takes over label, flags and width of the first
  // but adds no position.
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at("z").index, 0);
  EXPECT_EQ(map.at("a").index, 1);
  EXPECT_EQ(map.at("A").index, 2);
  EXPECT_TRUE(map.at("z").readOnly);
  EXPECT_EQ(map.at("z").width, 50);

  grid_->Reset(2);
  ASSERT_EQ(grid_->GetNumberCols(), 3);
  EXPECT_EQ(grid_->GetColLabelValue(0), "Zed");
  EXPECT_EQ(grid_->GetColLabelValue(1), "Alpha");
  EXPECT_EQ(grid_->GetColLabelValue(2), "Upper");
  EXPECT_TRUE(grid_->IsReadOnly(1, 0));
  EXPECT_FALSE(grid_->IsReadOnly(1, 1));
}

TEST_F(GridTest, ResetBuildsCheckBoxAndReadOnlyColumnsAndDropsOldCells) {
  grid_->AddColumn("status", "", true, false, -1);
  grid_->AddColumn("flare", "Flare", false, true, -1);
  grid_->AddColumn("desc", "Description", false, false, -1);
  grid_->Reset(4);
  // Text goes into rows 0 and 1, which exist again after the smaller Reset, so a cell that was
  // kept instead of rebuilt would show up below.
  grid_->SetCellValue(0, 2, "old text");
  grid_->SetCellValue(1, 0, "1");
  grid_->Reset(3);

  EXPECT_EQ(grid_->GetNumberRows(), 3);
  EXPECT_EQ(grid_->GetNumberCols(), 3);
  EXPECT_EQ(grid_->GetColLabelSize(), 20);
  EXPECT_EQ(grid_->GetRowLabelSize(), 20);
  EXPECT_EQ(grid_->GetRowSize(2), 20);
  EXPECT_FALSE(grid_->CanDragColSize(0));
  EXPECT_FALSE(grid_->CanDragRowSize(0));
  // The cell lines are drawn; only dragging them is off.
  EXPECT_TRUE(grid_->GridLinesEnabled());
  EXPECT_FALSE(grid_->CanDragGridSize());
  EXPECT_TRUE(grid_->IsColumnFitPending());

  for (int r = 0; r < 3; ++r) {
    // A check-box cell starts as "0", not empty, so it reads as unchecked before anyone touches
    // it.
    EXPECT_EQ(grid_->GetCellValue(r, 0), "0") << r;
    EXPECT_EQ(grid_->GetCellValue(r, 2), "") << r;
    wxGridCellRendererPtr renderer(grid_->GetCellRenderer(r, 0));
    EXPECT_NE(dynamic_cast<wxGridCellBoolRenderer*>(renderer.get()), nullptr) << r;
    wxGridCellEditorPtr editor(grid_->GetCellEditor(r, 0));
    EXPECT_NE(dynamic_cast<wxGridCellBoolEditor*>(editor.get()), nullptr) << r;
    EXPECT_FALSE(grid_->IsReadOnly(r, 0));
    EXPECT_TRUE(grid_->IsReadOnly(r, 1));
    EXPECT_FALSE(grid_->IsReadOnly(r, 2));
    wxGridCellRendererPtr text(grid_->GetCellRenderer(r, 2));
    EXPECT_EQ(dynamic_cast<wxGridCellBoolRenderer*>(text.get()), nullptr) << r;
  }

  grid_->Reset(0);
  EXPECT_EQ(grid_->GetNumberRows(), 0);
  // A negative row count is taken as zero.
  grid_->Reset(-3);
  EXPECT_EQ(grid_->GetNumberRows(), 0);
}

TEST_F(GridTest, ResetWithAnOpenEditorDropsItSafely) {
  AddMirrorColumns();
  grid_->Reset(2);
  // The editor stays open on row 1, a row that the next Reset removes. Its pending text must not
  // end up in the row that remains.
  TypeInto(1, Col("name"), "typing", false);
  grid_->Reset(1);
  EXPECT_FALSE(grid_->IsCellEditControlEnabled());
  EXPECT_EQ(grid_->GetNumberRows(), 1);
  EXPECT_EQ(grid_->GetCellValue(0, Col("name")), "");
}

TEST_F(GridTest, RecordsWrittenShowInTheirColumnsAndReadBackUnchanged) {
  AddMirrorColumns();
  const std::vector<Mirror> mirrors = {{true, 0.5, "left"}, {false, -1.0, "right, rear"}};
  grid_->Reset(static_cast<int>(mirrors.size()) + 5);
  for (size_t i = 0; i < mirrors.size(); ++i) {
    // Bind needs a record it can point into for writing, and the vector is const, hence the copy.
    Mirror m = mirrors[i];
    GridItem item;
    m.Bind(item);
    item.WriteToGrid(*grid_, static_cast<int>(i));
  }
  EXPECT_EQ(grid_->GetCellValue(0, Col("status")), "1");
  EXPECT_EQ(grid_->GetCellValue(0, Col("angle")), "28.6479");
  EXPECT_EQ(grid_->GetCellValue(0, Col("name")), "left");
  EXPECT_EQ(grid_->GetCellValue(1, Col("status")), "0");
  // -1 radian is -57.29578 degrees, rounded to the four decimals of the format.
  EXPECT_EQ(grid_->GetCellValue(1, Col("angle")), "-57.2958");

  // The editors' reading loop: every row into a fresh record, kept only when it reads.
  std::vector<Mirror> read;
  for (int r = 0; r < grid_->GetNumberRows(); ++r) {
    Mirror m;
    GridItem item;
    m.Bind(item);
    // The record is copied into the list only after the read has filled it; the item still points
    // at the local one, and both end with this pass.
    if (item.ReadFromGrid(*grid_, r)) read.push_back(m);
  }
  ASSERT_EQ(read.size(), 2u);  // the five spare rows have empty angle cells
  EXPECT_TRUE(read[0].status);
  // The cell holds four decimals, so the angle may be off by half of the last one: 0.00005
  // degrees, or about 8.7e-7 radians.
  EXPECT_NEAR(read[0].angle, 0.5, 0.00005 / kRadToDeg);
  EXPECT_EQ(read[0].name, "left");
  EXPECT_FALSE(read[1].status);
  EXPECT_NEAR(read[1].angle, -1.0, 0.00005 / kRadToDeg);
  EXPECT_EQ(read[1].name, "right, rear");
}

TEST_F(GridTest, EditsTypedIntoCellsReachTheRecords) {
  AddMirrorColumns();
  grid_->Reset(3);
  Mirror original{true, 0.5, "left"};
  {
    GridItem item;
    original.Bind(item);
    item.WriteToGrid(*grid_, 0);
  }
  TypeInto(0, Col("angle"), "90");
  TypeInto(1, Col("angle"), " 12.5 ");           // a spare row filled in
  TypeInto(1, Col("name"), "new mirror", false);  // still open when the dialog reads

  Mirror edited;
  GridItem item0;
  edited.Bind(item0);
  ASSERT_TRUE(item0.ReadFromGrid(*grid_, 0));
  // 90 degrees divided by the factor gives half of pi. The 0.5 written earlier would come back
  // here if the typed text had not reached the cell.
  EXPECT_DOUBLE_EQ(edited.angle, M_PI / 2);
  EXPECT_EQ(edited.name, "left");

  Mirror added;
  added.status = true;
  GridItem item1;
  added.Bind(item1);
  // Row 1 is read with its name editor still open, so the read has to pick up text that no one has
  // confirmed yet. The blanks around 12.5 do not matter.
  ASSERT_TRUE(item1.ReadFromGrid(*grid_, 1));
  EXPECT_FALSE(added.status);  // a spare row's box starts unchecked
  EXPECT_DOUBLE_EQ(added.angle, 12.5 / kRadToDeg);
  EXPECT_EQ(added.name, "new mirror");
}

TEST_F(GridTest, CheckBoxCellsToggleThroughTheirEditor) {
  AddMirrorColumns();
  grid_->Reset(1);
  const int col = Col("status");
  // The editor opened on a fresh "0" cell starts unchecked; ticking it stores "1", clearing "0".
  for (const char* expected : {"1", "0"}) {
    grid_->SetGridCursor(0, col);
    grid_->EnableCellEditControl();
    ASSERT_TRUE(grid_->IsCellEditControlShown());
    wxGridCellEditorPtr editor(grid_->GetCellEditor(0, col));
    auto* box = dynamic_cast<wxCheckBox*>(editor->GetControl());
    ASSERT_NE(box, nullptr);
    // The box must start opposite to the expected result. The second pass relies on the first: it
    // finds the "1" stored there and clears it.
    EXPECT_EQ(box->GetValue(), wxString(expected) != "1");
    box->SetValue(!box->GetValue());
    grid_->DisableCellEditControl();
    EXPECT_EQ(grid_->GetCellValue(0, col), expected);
  }

  bool status = true;
  GridItem item;
  // Only the check box is bound, so the empty angle cell in this row cannot fail the read. The
  // flag starts true, so false can only come from the cell.
  item.AddBool("status", &status);
  ASSERT_TRUE(item.ReadFromGrid(*grid_, 0));
  EXPECT_FALSE(status);
}

// Clicked with the mouse as the user clicks: one click on a box ticks it, in whichever row, right after
// a click in another row too, and the next click clears it. A box the table does not let the user edit
// stays as it is.
TEST_F(GridTest, OneClickOnABoxTicksItInEveryRow) {
  AddMirrorColumns();
  grid_->AddColumn("fixed", "Fixed", true, true, -1);
  grid_->Reset(4);
  // Four rows of 20 px take 80 px; the clicks need the window on screen and tall enough to show
  // the last row.
  ASSERT_TRUE(kvtest::WaitUntil([&] { return grid_->IsShownOnScreen() && grid_->GetGridWindow()->GetSize().y > 80; }));
  wxUIActionSimulator mouse;
  auto click = [&](int row, int col) {
    const wxRect cell = grid_->CellToRect(row, col);
    // CellToRect ignores scrolling, so the cell's centre is first shifted by the scroll position
    // and then turned into screen coordinates for the mouse.
    wxPoint at = grid_->CalcScrolledPosition(cell.GetPosition() + cell.GetSize() / 2);
    mouse.MouseMove(grid_->GetGridWindow()->ClientToScreen(at));
    // A short pause in which the toolkit can handle the move before the button goes down.
    kvtest::WaitUntil([] { return false; }, 0.05);
    mouse.MouseClick();
  };
  const int status = Col("status");
  // The steps build on each other: each list is the whole column after that click and the ones
  // before it. Row 1 is ticked in the second step and cleared again in the fifth.
  const struct {
    const char* step;
    int row, col;
    std::vector<wxString> after;  // the status column, row by row
  } steps[] = {
      {"first row", 0, status, {"1", "0", "0", "0"}},
      {"second row right after", 1, status, {"1", "1", "0", "0"}},
      {"last row", 3, status, {"1", "1", "0", "1"}},
      {"a text cell between", 2, Col("name"), {"1", "1", "0", "1"}},
      {"second row again", 1, status, {"1", "0", "0", "1"}},
      {"third row", 2, status, {"1", "0", "1", "1"}},
  };
  for (const auto& s : steps) {
    click(s.row, s.col);
    auto column = [&] {
      std::vector<wxString> values;
      for (int r = 0; r < grid_->GetNumberRows(); ++r) values.push_back(grid_->GetCellValue(r, status));
      return values;
    };
    // The cursor row is checked as well, because a click on the text cell changes no box; only the
    // cursor shows that it has arrived.
    EXPECT_TRUE(kvtest::WaitUntil([&] { return column() == s.after && grid_->GetGridCursorRow() == s.row; }, 5.0))
        << s.step;
  }
  const int fixed = Col("fixed");
  click(0, fixed);
  // Waiting for the cursor gives the click time to be handled; otherwise the check below could
  // pass simply by running too early.
  kvtest::WaitUntil([&] { return grid_->GetGridCursorCol() == fixed; }, 5.0);
  EXPECT_EQ(grid_->GetCellValue(0, fixed), "0") << "a read-only box was ticked";
  // Switches off editing for the whole table, not one column. The box in row 3 is still ticked
  // from the steps above, so a click that got through would clear it.
  grid_->EnableEditing(false);
  click(3, status);
  kvtest::WaitUntil([&] { return grid_->GetGridCursorRow() == 3; }, 5.0);
  EXPECT_EQ(grid_->GetCellValue(3, status), "1") << "a box of a table that takes no edits was cleared";
}

TEST_F(GridTest, BadCellInputIsRefusedAndTheRecordKeepsEveryValue) {
  AddMirrorColumns();
  grid_->Reset(1);
  // Nothing, blanks only, no number, a decimal comma, text after the number, a value beyond the
  // range of a double, and not-a-number.
  const char* badAngles[] = {"", "   ", "abc", "12,5", "45 deg", "1e999", "nan"};
  for (const char* bad : badAngles) {
    // The check box before the bad cell would have read as false.
    grid_->SetCellValue(0, Col("status"), "0");
    TypeInto(0, Col("angle"), bad);
    grid_->SetCellValue(0, Col("name"), "changed");

    // Each field differs from what its cell holds, so storing even one of them before the whole
    // row has been accepted would be noticed.
    Mirror m{true, 1.25, "kept"};
    GridItem item;
    m.Bind(item);
    EXPECT_FALSE(item.ReadFromGrid(*grid_, 0)) << '"' << bad << '"';
    EXPECT_TRUE(m.status) << '"' << bad << '"';
    EXPECT_EQ(m.angle, 1.25) << '"' << bad << '"';
    EXPECT_EQ(m.name, "kept") << '"' << bad << '"';
    EXPECT_EQ(grid_->GetCellValue(0, Col("angle")), wxString(bad));  // the text stays for correction
  }
}

TEST_F(GridTest, FieldsWithoutAColumnAreSkippedOnWriteAndFailTheRead) {
  grid_->AddColumn("value", "Value", false, false, -1);
  grid_->AddColumn("desc", "Description", false, false, -1);
  grid_->Reset(1);

  double value = 437.12345, doppler = 3.0;
  wxString desc = "beacon";
  GridItem item;
  item.AddDouble("value", &value, 1.0, "%g");
  item.AddDouble("udop", &doppler, 1.0, "%.6f");  // no such column here
  item.AddString("desc", &desc);
  item.WriteToGrid(*grid_, 0);
  // "%g" keeps six significant digits, so 437.12345 is shown as 437.123.
  EXPECT_EQ(grid_->GetCellValue(0, 0), "437.123");
  EXPECT_EQ(grid_->GetCellValue(0, 1), "beacon");

  grid_->SetCellValue(0, 0, "145.8");
  // Both cells that exist hold good values, yet the field without a column fails the whole read,
  // and 145.8 is not stored.
  EXPECT_FALSE(item.ReadFromGrid(*grid_, 0));
  EXPECT_EQ(value, 437.12345);
  EXPECT_EQ(desc, "beacon");
}

TEST_F(GridTest, WholeNumberFieldsRoundTripAndRefuseFractions) {
  grid_->AddColumn("norad", "NORAD", false, false, -1);
  grid_->AddColumn("desc", "Description", false, false, -1);
  grid_->Reset(1);
  int norad = 25544;
  wxString desc = "station";
  GridItem item;
  item.AddInt("norad", &norad);
  item.AddString("desc", &desc);
  item.WriteToGrid(*grid_, 0);
  EXPECT_EQ(grid_->GetCellValue(0, 0), "25544");
  struct Case {
    const char* cell;
    // The cases share one variable: after a refused cell it still holds 20580 from the second
    // case. "12.5" is refused, not cut to 12.
    bool reads;
    int expected;
  } cases[] = {{"-7", true, -7}, {"20580", true, 20580}, {"12.5", false, 20580}, {"", false, 20580}};
  for (const Case& c : cases) {
    grid_->SetCellValue(0, 0, c.cell);
    EXPECT_EQ(item.ReadFromGrid(*grid_, 0), c.reads) << c.cell;
    EXPECT_EQ(norad, c.expected) << c.cell;
  }
}

TEST_F(GridTest, RowsOutsideTheTableAreIgnored) {
  AddMirrorColumns();
  grid_->Reset(2);
  Mirror m{true, 0.5, "x"};
  GridItem item;
  m.Bind(item);
  // One before the first row, the first one past the end of two rows, and one far outside.
  for (int row : {-1, 2, 100}) {
    item.WriteToGrid(*grid_, row);
    EXPECT_FALSE(item.ReadFromGrid(*grid_, row)) << row;
  }
  EXPECT_EQ(m.name, "x");
  EXPECT_EQ(grid_->GetCellValue(0, Col("name")), "");
  EXPECT_EQ(grid_->GetCellValue(1, Col("name")), "");
}

TEST_F(GridTest, ColumnsFitTheFirstFillAfterAResetOnly) {
  AddMirrorColumns();
  grid_->Reset(1);
  const int col = Col("name");
  // Measured before any fitting, since Reset only marks the fit as pending.
  const int emptyWidth = grid_->GetColSize(col);
  grid_->SetCellValue(0, col, "a rather long mirror description that needs room");
  grid_->FitColumnsIfPending();
  EXPECT_FALSE(grid_->IsColumnFitPending());
  const int fitted = grid_->GetColSize(col);
  EXPECT_GT(fitted, emptyWidth);

  // Stands for a width the user has dragged; it is narrower than the text needs, so a second fit
  // would widen it again.
  grid_->SetColSize(col, 40);
  grid_->FitColumnsIfPending();  // already fitted: left as the user has it
  EXPECT_EQ(grid_->GetColSize(col), 40);

  // A new Reset asks for a fit again, even though the previous one was done.
  grid_->Reset(1);
  EXPECT_TRUE(grid_->IsColumnFitPending());
}

}  // namespace
