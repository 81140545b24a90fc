#pragma once
// An editable table whose columns are known by key, so that records can be written to a row and
// read back (GridItem) without the dialog knowing where each column sits.
#include <wx/grid.h>

#include <map>

struct GridColumn {
  wxString label;         // header text
  bool boolean = false;   // check-box column
  bool readOnly = false;
  int index = 0;          // position in the table
  int width = -1;         // as given to AddColumn; columns are sized to their contents
};

// Keyed by case-sensitive comparison; iteration is in key order, not column order.
using GridColumnMap = std::map<wxString, GridColumn>;

// While a cell is being edited, Escape abandons the edit and goes no further: the dialog holding the
// grid closes only on an Escape pressed outside an edit.
void KeepEscapeForCellEditor(wxGrid* grid);

// Tab goes from cell to cell along a row, as the toolkit's table does, and from a row's last cell
// (Shift+Tab: its first) on to the window's next (previous) control, so that the keyboard is never
// kept in the table; what a cell being edited holds is put into it first. Coming into the table with
// Tab or Shift+Tab, the keyboard goes to its cells, where the current cell shows it.
void TabOutOfRowEnds(wxGrid* grid);

class Grid : public wxGrid {
 public:
  Grid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);
  ~Grid() override;

  // Columns take positions in the order of the calls. Adding a key again replaces its label,
  // flags and width but keeps its position. Takes effect at the next Reset.
  void AddColumn(const wxString& key, const wxString& label, bool boolean, bool readOnly, int width);

  // Rebuilds the table from the columns with the given number of empty rows (cell values are
  // dropped); check-box cells start as "0". The columns are fitted now and once more after the
  // first fill (FitColumnsIfPending).
  void Reset(int rows);

  const GridColumnMap& GetColumnMap() const { return columns_; }

  // Set by Reset until the code that fills the fresh rows has fitted the columns to them.
  bool IsColumnFitPending() const { return columnFitPending_; }
  // Called after writing all rows: sizes the columns to their contents (as minimum widths) the
  // first time after a Reset.
  void FitColumnsIfPending();

  // Puts a cell editor's pending text into its cell, so that reading the table sees the last edit.
  void CommitPendingEdit();

 private:
  // A cell of an editable check-box column.
  bool IsCheckBoxCell(int row, int col) const;
  // One click on a box ticks or clears it, in any row, whichever cell was current before.
  void OnCellLeftClick(wxGridEvent& event);

  GridColumnMap columns_;
  bool columnFitPending_ = false;
};
