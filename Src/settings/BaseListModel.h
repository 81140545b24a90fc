#pragma once
// The rows, columns, sorting and filtering behind a virtual list, kept apart from the window so that
// they can be used (and measured) without a display. BaseList shows one of these.
#include <wx/string.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

// One row of a list. Owners derive their concrete rows from it.
struct BASEITEM {
  virtual ~BASEITEM() = default;
  // 1 for an ordinary row, 2 for a row of a second list (coloured by whether it has a partner).
  int kind = 1;
  // The corresponding row in the other list, or null.
  BASEITEM* partner = nullptr;
  // Free for the owner's use.
  bool flag = false;
};

// One column of a list: prints and sorts one value of the rows.
class BaseColumn {
 public:
  // The caption is the translation of key + "_s".
  explicit BaseColumn(const wxString& key);
  virtual ~BaseColumn() = default;
  BaseColumn(const BaseColumn&) = delete;
  BaseColumn& operator=(const BaseColumn&) = delete;

  virtual void GetText(wxString& text, const BASEITEM* row) const = 0;
  // Sorts the rows in place by this column: ascending while the direction flag is set, descending
  // when it is clear.
  virtual void Sort(std::vector<BASEITEM*>& rows) = 0;

  wxString GetCaption() const { return caption_; }
  void SetCaption(const wxString& caption) { caption_ = caption; }
  const wxString& GetKey() const { return key_; }
  bool GetDirection() const { return direction_; }
  void SetDirection(bool ascending) { direction_ = ascending; }
  void ToggleDirection() { direction_ = !direction_; }

 protected:
  // Sorts by a key computed once per row (keyOf: const Row* -> comparable value), in the current
  // direction; rows with equal keys keep their order. Every row must be a Row.
  template <class Row, class KeyOf>
  void SortByKey(std::vector<BASEITEM*>& rows, KeyOf keyOf) const;

 private:
  bool direction_ = true;
  wxString key_;
  wxString caption_;
};

struct RowColours {
  unsigned char background[3];
  unsigned char text[3];
};
// The colours of an ordinary row in the night palette.
const RowColours& NightRowColours();

class BaseListModel {
 public:
  BaseListModel() = default;
  // Deletes every row and column.
  ~BaseListModel();
  BaseListModel(const BaseListModel&) = delete;
  BaseListModel& operator=(const BaseListModel&) = delete;

  // Takes ownership.
  void AddItem(BASEITEM* row) {
    items_.push_back(row);
    ForgetCellTexts();
  }
  // Takes the row out of every vector without deleting it; it belongs to the caller again.
  void RemoveItem(BASEITEM* row);
  // Deletes every row; the filtered and selection vectors are emptied with them.
  void DeleteAllItems();
  // Null for an index out of range.
  BASEITEM* GetItemAt(int index) const { return At(items_, index); }
  BASEITEM* GetFilteredItemAt(int index) const { return At(filtered_, index); }
  int GetAllItemCount() const { return static_cast<int>(items_.size()); }
  int GetFilteredItemCount() const { return static_cast<int>(filtered_.size()); }
  // The rows the list shows: the filtered rows when there are any, else all rows.
  const std::vector<BASEITEM*>& Shown() const { return filtered_.empty() ? items_ : filtered_; }
  BASEITEM* GetShownItemAt(int index) const { return At(Shown(), index); }

  // Takes ownership.
  void AddColumn(BaseColumn* column) {
    columns_.push_back(column);
    ForgetCellTexts();
  }
  void ClearColumns();
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  BaseColumn* GetColumn(int index) const;

  // Text of a shown row's cell; empty when the row or the column does not exist.
  wxString GetCellText(int row, int column) const;
  // Sorts the shown rows by a column in its current direction; an unknown column does nothing.
  void SortByColumn(int column);

  // Keeps the rows in which some cell contains the text, compared without case, after trimming;
  // a leading '!' keeps the rows in which none does. An empty text clears the filter. Returns the
  // number of rows to show (0 when nothing passes).
  // The cells' texts are read at the first filter and kept for the next ones (a filter is applied
  // at every key typed) until rows or columns are added or removed, or ForgetCellTexts is called.
  int ApplyFilter(const wxString& text);
  void ClearFilter() { filtered_.clear(); }
  // For owners that change the values of rows in place (BaseList::RefreshAll calls it).
  void ForgetCellTexts() { cellTexts_.clear(); }

  // The selection vector, filled by the window from its selected rows.
  std::vector<BASEITEM*>& Selection() { return selection_; }

  // Colours of a shown row by its kind, partner and the palette; false for a missing row and for
  // rows of other kinds (which keep whatever colours were used last).
  bool GetRowColours(int row, RowColours& colours) const;

  bool nightPalette = false;

 private:
  static BASEITEM* At(const std::vector<BASEITEM*>& v, int index) {
    return index >= 0 && index < static_cast<int>(v.size()) ? v[index] : nullptr;
  }

  // Builds cellTexts_ for every row.
  void CollectCellTexts();
  // Whether some cell of the row contains the (upper-cased) text.
  bool RowContains(const BASEITEM* row, const wxString& text, bool useCache, wxString& scratch) const;

  std::vector<BASEITEM*> items_;
  std::vector<BASEITEM*> filtered_;
  std::vector<BASEITEM*> selection_;
  std::vector<BaseColumn*> columns_;
  // Per row: its cells upper-cased, joined by kCellSeparator; empty until a filter needs it.
  std::unordered_map<const BASEITEM*, wxString> cellTexts_;
};

template <class Row, class KeyOf>
void BaseColumn::SortByKey(std::vector<BASEITEM*>& rows, KeyOf keyOf) const {
  using Key = std::decay_t<decltype(keyOf(static_cast<const Row*>(nullptr)))>;
  std::vector<Key> keys;
  keys.reserve(rows.size());
  for (const BASEITEM* r : rows) keys.push_back(keyOf(static_cast<const Row*>(r)));
  // Sorting positions instead of (key, row) pairs keeps large keys (texts) from being moved about.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (direction_)
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  else
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[b] < keys[a]; });
  std::vector<BASEITEM*> sorted(rows.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
  rows.swap(sorted);
}
