#include "settings/BaseList.h"

#include "settings/FirmLayout.h"
#include "settings/ControlSize.h"

#include <wx/anybutton.h>
#include <wx/dcclient.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(BaseList, wxListCtrl)
  EVT_LIST_COL_CLICK(wxID_ANY, BaseList::OnColumnClick)
  EVT_KILL_FOCUS(BaseList::OnKillFocus)
  EVT_KEY_DOWN(BaseList::OnKeyDown)
wxEND_EVENT_TABLE()

BaseList::BaseList(wxWindow* parent, wxWindowID id, bool option, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, wxListCtrlNameStr),
      attr_(new wxItemAttr),
      option_(option) {
  // Rows wider than the list scroll sideways to their last column, with a bar that shows so.
  KeepScrollBarsBesideContents(*this);
}

BaseList::~BaseList() = default;

void BaseList::DeleteAllItems() {
  model_.DeleteAllItems();
  // The control must not go on asking for (or holding a selection of) rows that are gone.
  SetItemCount(0);
}

void BaseList::SetNightPalette(bool on) {
  model_.nightPalette = on;
  // The area below the last row would stay in the day's colour (white) while the rows go dark.
  const unsigned char* night = NightRowColours().background;
  SetBackgroundColour(on ? wxColour(night[0], night[1], night[2]) : wxNullColour);
  Refresh();
}

void BaseList::AddColumn(BaseColumn* column) {
  InsertColumn(wxListCtrl::GetColumnCount(), column->GetCaption(), wxLIST_FORMAT_LEFT);
  model_.AddColumn(column);
}

void BaseList::ClearColumns() {
  model_.ClearColumns();
  DeleteAllColumns();
}

wxString BaseList::OnGetItemText(long item, long column) const {
  return model_.GetCellText(static_cast<int>(item), static_cast<int>(column));
}

wxItemAttr* BaseList::OnGetItemAttr(long item) const {
  if (!model_.GetShownItemAt(static_cast<int>(item))) return nullptr;
  RowColours c;
  if (model_.GetRowColours(static_cast<int>(item), c)) {
    attr_->SetBackgroundColour(wxColour(c.background[0], c.background[1], c.background[2]));
    attr_->SetTextColour(wxColour(c.text[0], c.text[1], c.text[2]));
  }
  return attr_.get();
}

void BaseList::ApplyFilter(const wxString& text) {
  if (GetItemCount() > 0) EnsureVisible(0);
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  SetItemCount(model_.ApplyFilter(text));
  if (trimmed.empty() && GetItemCount() > 0) EnsureVisible(0);
  Refresh();
}

int BaseList::GetSelectedItems(std::vector<BASEITEM*>*& out) {
  std::vector<BASEITEM*>& sel = model_.Selection();
  sel.clear();
  const size_t wanted = static_cast<size_t>(GetSelectedItemCount());
  for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1 && sel.size() < wanted;
       i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    // An item count above the shown rows (RefreshAll under a filter) has rows without a BASEITEM.
    if (BASEITEM* row = model_.GetShownItemAt(static_cast<int>(i))) sel.push_back(row);
  }
  out = &sel;
  return static_cast<int>(sel.size());
}

std::vector<int> BaseList::FitSampleRows() const {
  const int n = model_.GetAllItemCount();
  std::vector<int> rows;
  if (n <= kFitSampleRows) {
    for (int i = 0; i < n; ++i) rows.push_back(i);
    return rows;
  }
  for (int k = 0; k < kFitSampleRows; ++k) rows.push_back(static_cast<int>(static_cast<long long>(k) * (n - 1) / (kFitSampleRows - 1)));
  const int top = std::max(0L, GetTopItem());
  const int page = std::max(0, GetCountPerPage());
  for (int i = top; i < std::min(n, top + page + 1); ++i) rows.push_back(i);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void BaseList::FitColumnWidths() {
  const int columns = model_.GetColumnCount();
  if (columns == 0) return;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const std::vector<int> rows = FitSampleRows();
  for (int c = 0; c < columns; ++c) {
    int w = ListHeaderWidth(this, model_.GetColumn(c)->GetCaption());
    for (int r : rows) w = std::max(w, dc.GetTextExtent(model_.GetCellText(r, c)).x + kFitPadding);
    SetColumnWidth(c, w);
  }
  RedrawAtNewWidths(this);
}

void BaseList::FitColumnWidthsFrozen() {
  Freeze();
  FitColumnWidths();
  Thaw();
}

void BaseList::RefreshAll() {
  model_.ForgetCellTexts();
  SetItemCount(model_.GetAllItemCount());
  FitColumnWidthsFrozen();
  Refresh();
}

void BaseList::OnColumnClick(wxListEvent& event) {
  BaseColumn* column = model_.GetColumn(event.GetColumn());
  if (!column) return;
  model_.SortByColumn(event.GetColumn());
  column->ToggleDirection();
  Refresh();
}

void BaseList::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  if (wxWindow* next = event.GetWindow()) {
    FocusMovedTo(next);
    return;
  }
  // The toolkit does not always say where the focus went; ask once it has got there.
  CallAfter([this] { FocusMovedTo(FindFocus()); });
}

void BaseList::FocusMovedTo(wxWindow* next) {
  if (next && (next == this || IsDescendant(next))) return;
  // wxAnyButton has no class information of its own (wxDynamicCast would take any control for one).
  if (dynamic_cast<wxAnyButton*>(next)) return;
  for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    SetItemState(i, 0, wxLIST_STATE_SELECTED);
}

void BaseList::OnKeyDown(wxKeyEvent& event) { event.Skip(); }
