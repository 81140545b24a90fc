/*
 * Keeps a list's rows and columns and works out the cell texts, order, filter result and row
 * colours to show. The text and colour lookups count rows within Shown(), so they and sorting work
 * on the filtered rows when there are any. filtered_ and selection_ only borrow rows that items_
 * owns. Filtering searches cached texts that are dropped when rows or columns are added or
 * removed, so an owner that alters a row's values in place must drop them itself.
 */
#include "settings/BaseListModel.h"

#include "settings/Var.h"

namespace {
// Joins the cells of a row in the filter's text cache. A typed filter never holds it, so no
// match can reach across two cells.
const wxUniChar kCellSeparator = wxUniChar(0x1);
}  // namespace

BaseColumn::BaseColumn(const wxString& key) : key_(key), caption_(TranslateKey(key + "_s")) {}

BaseListModel::~BaseListModel() {
  DeleteAllItems();
  ClearColumns();
}

void BaseListModel::RemoveItem(BASEITEM* row) {
  // The caller may delete the row it took back, so no vector may keep pointing at it.
  auto dropFirst = [row](std::vector<BASEITEM*>& v) {
    auto it = std::find(v.begin(), v.end(), row);
    if (it != v.end()) v.erase(it);
  };
  dropFirst(items_);
  dropFirst(filtered_);
  dropFirst(selection_);
  ForgetCellTexts();
}

void BaseListModel::DeleteAllItems() {
  filtered_.clear();
  selection_.clear();
  ForgetCellTexts();
  for (BASEITEM* r : items_) delete r;
  items_.clear();
}

void BaseListModel::ClearColumns() {
  ForgetCellTexts();
  for (BaseColumn* c : columns_) delete c;
  columns_.clear();
}

BaseColumn* BaseListModel::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? columns_[index] : nullptr;
}

wxString BaseListModel::GetCellText(int row, int column) const {
  wxString text;
  const BASEITEM* item = GetShownItemAt(row);
  const BaseColumn* col = GetColumn(column);
  if (item && col) col->GetText(text, item);
  return text;
}

void BaseListModel::SortByColumn(int column) {
  BaseColumn* col = GetColumn(column);
  if (!col) return;
  // Sorting filtered_ leaves items_ in its old order, which shows again once the filter is
  // cleared.
  col->Sort(filtered_.empty() ? items_ : filtered_);
}

// The result has to become the list's item count: when nothing passes, filtered_ is empty and
// Shown() falls back to all rows, so only the returned 0 tells that none match.
int BaseListModel::ApplyFilter(const wxString& text) {
  wxString needle = text.Upper();
  needle.Trim(true).Trim(false);
  filtered_.clear();
  if (needle.empty()) return GetAllItemCount();
  // With columns present, "!ab" keeps the rows without "AB", while a lone "!" leaves an empty text
  // that every row contains, so no row is kept.
  const bool negate = needle[0] == '!';
  // Blanks after the '!' stay part of the text.
  if (negate) needle.erase(0, 1);

  // Without columns no row matches, not even an empty text (which any cached string would hold).
  const bool useCache = !columns_.empty() && needle.find(kCellSeparator) == wxString::npos;
  // The cache holds one entry per row, so a different size means it was emptied and must be
  // rebuilt.
  if (useCache && cellTexts_.size() != items_.size()) CollectCellTexts();
  wxString scratch;
  for (BASEITEM* row : items_)
    if (RowContains(row, needle, useCache, scratch) != negate) filtered_.push_back(row);
  return GetFilteredItemCount();
}

void BaseListModel::CollectCellTexts() {
  cellTexts_.clear();
  cellTexts_.reserve(items_.size());
  wxString cell;
  for (const BASEITEM* row : items_) {
    wxString& joined = cellTexts_[row];
    for (size_t c = 0; c < columns_.size(); ++c) {
      cell.clear();
      columns_[c]->GetText(cell, row);
      if (c) joined += kCellSeparator;
      joined += cell;
    }
    joined.MakeUpper();
  }
}

bool BaseListModel::RowContains(const BASEITEM* row, const wxString& text, bool useCache, wxString& scratch) const {
  if (useCache) {
    auto it = cellTexts_.find(row);
    if (it != cellTexts_.end()) return it->second.find(text) != wxString::npos;
  }
  for (const BaseColumn* col : columns_) {
    scratch.clear();
    col->GetText(scratch, row);
    if (scratch.MakeUpper().find(text) != wxString::npos) return true;
  }
  return false;
}

namespace {
const RowColours kDay = {{255, 255, 255}, {0, 0, 0}};
const RowColours kDayOrphan = {{155, 0, 0}, {0, 0, 0}};
const RowColours kNight = {{0, 0, 0}, {192, 48, 48}};
const RowColours kNightOrphan = {{100, 0, 0}, {192, 48, 48}};
}  // namespace

const RowColours& NightRowColours() { return kNight; }

bool BaseListModel::GetRowColours(int row, RowColours& colours) const {
  const BASEITEM* item = GetShownItemAt(row);
  if (!item || (item->kind != 1 && item->kind != 2)) return false;
  // Only kind 2 can be an orphan; without a partner its day background is 155, 0, 0 instead of
  // white.
  const bool orphan = item->kind == 2 && !item->partner;
  colours = nightPalette ? (orphan ? kNightOrphan : kNight) : (orphan ? kDayOrphan : kDay);
  return true;
}
