/*
 * Carries a record's variables to and from one grid row as text. The Add calls build a list of
 * typed fields, and writing, comparing and reading each walk it in that order, finding the cell
 * through the column map by the field's key. Writing passes over a field that has no cell;
 * comparing and reading give up at the first one.
 */
#include "settings/GridItem.h"

GridItem::GridItem() = default;
GridItem::~GridItem() = default;

void GridItem::AddDouble(const wxString& key, double* value, double scale, const wxString& format,
                         const NumberRange* range) {
  fields_.push_back(std::make_unique<FieldDouble>(key, value, scale, format, range));
}

void GridItem::AddBool(const wxString& key, bool* value) { fields_.push_back(std::make_unique<FieldBool>(key, value)); }

void GridItem::AddString(const wxString& key, wxString* value) {
  fields_.push_back(std::make_unique<FieldString>(key, value));
}

void GridItem::AddInt(const wxString& key, int* value) { fields_.push_back(std::make_unique<FieldInt>(key, value)); }

namespace {
// The column index from the map is checked against the grid as well as the row. Both count from 0,
// so a grid of 5 rows takes 0 to 4 and refuses -1 and 5.
bool CellExists(const Grid& grid, int row, int col) {
  return row >= 0 && row < grid.GetNumberRows() && col >= 0 && col < grid.GetNumberCols();
}
}  // namespace

void GridItem::WriteToGrid(Grid& grid, int row, const GridColumnMap& columns) const {
  for (const auto& field : fields_) {
    auto it = columns.find(field->GetKey());
    if (it == columns.end() || !CellExists(grid, row, it->second.index)) continue;
    grid.SetCellValue(row, it->second.index, field->ToText());
  }
}

// An item without fields counts as shown in any row, even one outside the table.
bool GridItem::IsShownIn(Grid& grid, int row) const {
  grid.CommitPendingEdit();
  const GridColumnMap& columns = grid.GetColumnMap();
  for (const auto& field : fields_) {
    auto it = columns.find(field->GetKey());
    if (it == columns.end() || !CellExists(grid, row, it->second.index)) return false;
    if (grid.GetCellValue(row, it->second.index) != field->ToText()) return false;
  }
  return true;
}

bool GridItem::ReadFromGrid(Grid& grid, int row, const GridColumnMap& columns) {
  grid.CommitPendingEdit();
  // Check every cell first and store only when all convert: a record half-read from a bad row
  // would otherwise carry the good cells' values while the caller drops the row.
  std::vector<wxString> texts;
  texts.reserve(fields_.size());
  for (const auto& field : fields_) {
    auto it = columns.find(field->GetKey());
    if (it == columns.end() || !CellExists(grid, row, it->second.index)) return false;
    wxString text = grid.GetCellValue(row, it->second.index);
    if (!field->Accepts(text)) return false;
    texts.push_back(std::move(text));
  }
  // Each field has added exactly one text by now, so texts[i] belongs to fields_[i].
  for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->FromText(texts[i]);
  return true;
}
