#pragma once
// A report list in virtual mode over owned rows and columns (BaseListModel): the toolkit asks only
// for the rows it paints. Owners (the satellite lists, the measurement list) derive from it and
// supply their rows, their columns and CreateColumns.
#include <wx/arrstr.h>
#include <wx/listctrl.h>

#include <memory>
#include <vector>

#include "settings/BaseListModel.h"

class BaseList : public wxListCtrl {
 public:
  // At most this many rows (evenly spread, plus the rows in view) are measured per column when the
  // columns are fitted; text measuring is far slower than the list's other work.
  static constexpr int kFitSampleRows = 400;
  // Width added to the widest text of a column, in pixels.
  static constexpr int kFitPadding = 17;

  BaseList(wxWindow* parent, wxWindowID id, bool option, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_VIRTUAL | wxLC_VRULES);
  ~BaseList() override;

  // Builds the columns named by the keys (compared without case) with AddColumn.
  virtual void CreateColumns(const wxArrayString& keys) = 0;

  BaseListModel& Model() { return model_; }
  const BaseListModel& Model() const { return model_; }

  // Rows. Ownership of an added row passes to the list; a removed one goes back to the caller.
  void AddItem(BASEITEM* row) { model_.AddItem(row); }
  void RemoveItem(BASEITEM* row) { model_.RemoveItem(row); }
  // Deletes every row; the filter and the selection vector are emptied and the list shows no rows.
  void DeleteAllItems();
  BASEITEM* GetItemAt(int index) const { return model_.GetItemAt(index); }
  BASEITEM* GetFilteredItemAt(int index) const { return model_.GetFilteredItemAt(index); }
  int GetAllItemCount() const { return model_.GetAllItemCount(); }
  int GetFilteredItemCount() const { return model_.GetFilteredItemCount(); }

  // Columns. Ownership of an added column passes to the list.
  void AddColumn(BaseColumn* column);
  void ClearColumns();

  wxString GetCellText(int row, int column) const { return model_.GetCellText(row, column); }
  wxString OnGetItemText(long item, long column) const override;
  // The one shared attribute, coloured for the row; null (the toolkit's colours) for a missing row.
  wxItemAttr* OnGetItemAttr(long item) const override;

  void SortByColumn(int column) { model_.SortByColumn(column); }
  void ApplyFilter(const wxString& text);
  void ClearFilter() { model_.ClearFilter(); }

  // The rows selected in the control, in display order. `out` points at the list's own vector,
  // valid until the next call.
  int GetSelectedItems(std::vector<BASEITEM*>*& out);

  void FitColumnWidths();
  void FitColumnWidthsFrozen();
  // Item count = all rows (whatever the filter), columns fitted, everything repainted.
  void RefreshAll();

  // The rows' colours, and the empty area below them, in the night palette or the day's.
  void SetNightPalette(bool on);
  bool GetNightPalette() const { return model_.nightPalette; }
  bool GetOption() const { return option_; }

 protected:
  void OnColumnClick(wxListEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  // Deselects every row unless the focus stayed in the list or went to a button: on GTK a clicked
  // button takes the focus before its handler asks for the selected rows.
  void FocusMovedTo(wxWindow* next);
  // Row indices measured by FitColumnWidths.
  std::vector<int> FitSampleRows() const;

  BaseListModel model_;
  std::unique_ptr<wxItemAttr> attr_;
  bool option_;

  wxDECLARE_EVENT_TABLE();
};
