#include "settings/Grid.h"

#include <algorithm>

#include "settings/DialogKeys.h"

namespace {
constexpr int kLabelSize = 20;    // pixels, column label height and row label width
constexpr int kRowHeight = 20;    // pixels
constexpr int kCheckColWidth = 23;  // pixels
}  // namespace

void KeepEscapeForCellEditor(wxGrid* grid) {
  grid->Bind(wxEVT_CHAR_HOOK, [grid](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || !grid->IsCellEditControlShown()) {
      event.Skip();
      return;
    }
    // The dialog sees the key before the editor would and would close on it: the edit is abandoned
    // here, as the editor itself abandons it, and the key goes no further.
    wxGridCellEditor* editor = grid->GetCellEditor(grid->GetGridCursorRow(), grid->GetGridCursorCol());
    editor->Reset();
    editor->DecRef();
    grid->DisableCellEditControl();
  });
}

void TabOutOfRowEnds(wxGrid* grid) {
  auto leave = [grid](bool forward) {
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
    FocusNextControl(grid, forward);
  };
  // Asked at every Tab; inside a row the toolkit moves on to the cell beside, and at the row's ends it
  // would keep the keyboard where it is.
  grid->Bind(wxEVT_GRID_TABBING, [grid, leave](wxGridEvent& event) {
    const bool forward = !event.ShiftDown();
    if (forward ? event.GetCol() < grid->GetNumberCols() - 1 : event.GetCol() > 0) {
      event.Skip();
      return;
    }
    leave(forward);
  });
  // The toolkit's Shift+Tab comes back to the table's outer window, which draws no current cell and
  // passes the keyboard on to the cells only at the first key.
  grid->Bind(wxEVT_SET_FOCUS, [grid](wxFocusEvent& event) {
    event.Skip();
    if (wxWindow* cells = grid->GetGridWindow(); cells && wxWindow::FindFocus() == grid) cells->SetFocus();
  });
  // A table without cells (or without a current one) has no row to move along.
  grid->Bind(wxEVT_KEY_DOWN, [grid, leave](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown() &&
        (grid->GetNumberRows() == 0 || grid->GetNumberCols() == 0 || grid->GetGridCursorRow() < 0 ||
         grid->GetGridCursorCol() < 0)) {
      leave(!event.ShiftDown());
      return;
    }
    event.Skip();
  });
}

Grid::Grid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style) {
  CreateGrid(0, 0, wxGridSelectCells);
  // Check-box cells hold "1" and "0", the texts the record bindings write; with the toolkit's
  // default "" for false, opening the editor on a "0" cell is reported as an invalid value.
  wxGridCellBoolEditor::UseStringValues("1", "0");
  KeepEscapeForCellEditor(this);
  TabOutOfRowEnds(this);
  // The editable tables keep the toolkit's overlay bars: bars beside the cells take the room of the
  // last row, and Enter in that row's cell then scrolls the table while the cell's editor, hidden but
  // kept, is still a child of it, which the toolkit refuses on the error output.
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &Grid::OnCellLeftClick, this);
}

bool Grid::IsCheckBoxCell(int row, int col) const {
  if (row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols()) return false;
  for (const auto& entry : columns_)
    if (entry.second.index == col) return entry.second.boolean && !entry.second.readOnly;
  return false;
}

void Grid::OnCellLeftClick(wxGridEvent& event) {
  const int row = event.GetRow(), col = event.GetCol();
  // The toolkit ticks a box only when its cell was already the current one, so that a click on the box
  // of another row merely moved there. Clicks that extend a selection keep their own meaning.
  if (!IsCheckBoxCell(row, col) || !IsEditable() || IsReadOnly(row, col) || event.ShiftDown() ||
      event.ControlDown()) {
    event.Skip();
    return;
  }
  SetGridCursor(row, col);  // an edit open elsewhere ends first, keeping what was typed
  const wxString old = GetCellValue(row, col);
  SetCellValue(row, col, old.empty() || old == "0" ? "1" : "0");
  wxGridEvent changed(GetId(), wxEVT_GRID_CELL_CHANGED, this, row, col);
  changed.SetString(old);
  GetEventHandler()->ProcessEvent(changed);
}

Grid::~Grid() = default;

void Grid::AddColumn(const wxString& key, const wxString& label, bool boolean, bool readOnly, int width) {
  auto it = columns_.find(key);
  // A replaced key keeps its position: a fresh index past the end would leave a gap in the
  // positions and point past the last column of the table.
  const int index = it != columns_.end() ? it->second.index : static_cast<int>(columns_.size());
  GridColumn& col = columns_[key];
  col.label = label;
  col.boolean = boolean;
  col.readOnly = readOnly;
  col.index = index;
  col.width = width;
}

void Grid::Reset(int rows) {
  // An open editor would write into a cell that no longer exists.
  if (IsCellEditControlEnabled()) DisableCellEditControl();
  if (GetNumberCols() > 0) DeleteCols(0, GetNumberCols());
  if (GetNumberRows() > 0) DeleteRows(0, GetNumberRows());
  ClearGrid();

  SetColLabelSize(kLabelSize);
  SetRowLabelSize(kLabelSize);
  SetDefaultRowSize(kRowHeight, true);
  DisableDragColSize();
  DisableDragGridSize();
  DisableDragRowSize();
  // Only a grid the user sees takes the keyboard: one on a page not shown (or in a dialog still being
  // built) would leave the window's keys going to a widget that is not there, and none would reach the
  // dialog, not even Escape.
  if (IsShownOnScreen()) SetFocus();

  const int nRows = std::max(rows, 0);
  if (!columns_.empty()) AppendCols(static_cast<int>(columns_.size()));
  if (nRows > 0) AppendRows(nRows);

  for (const auto& entry : columns_) {
    const GridColumn& col = entry.second;
    SetColLabelValue(col.index, col.label);
    if (!col.boolean && !col.readOnly) continue;
    // Column attributes rather than per-cell ones: rows appended later behave the same.
    auto* attr = new wxGridCellAttr;
    if (col.boolean) {
      attr->SetRenderer(new wxGridCellBoolRenderer);
      attr->SetEditor(new wxGridCellBoolEditor);
      attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    }
    if (col.readOnly) attr->SetReadOnly();
    SetColAttr(col.index, attr);
    if (col.boolean) {
      SetColSize(col.index, kCheckColWidth);
      for (int r = 0; r < nRows; ++r) SetCellValue(r, col.index, "0");
    }
  }

  columnFitPending_ = true;
  AutoSizeColumns(true);
}

void Grid::FitColumnsIfPending() {
  if (!columnFitPending_) return;
  AutoSizeColumns(true);
  columnFitPending_ = false;
}

void Grid::CommitPendingEdit() {
  if (IsCellEditControlEnabled()) SaveEditControlValue();
}
