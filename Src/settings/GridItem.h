#pragma once
// One record bound to one grid row: each field ties a record variable to a column key. The record
// keeps its variables; a GridItem must not outlive them and lives for one read or write of a row.
#include <memory>
#include <vector>

#include "settings/Grid.h"
#include "settings/GridField.h"

class GridItem {
 public:
  GridItem();
  virtual ~GridItem();
  GridItem(const GridItem&) = delete;
  GridItem& operator=(const GridItem&) = delete;

  // `range` (not owned, may be null): the numbers the cell takes, as the cell shows them.
  void AddDouble(const wxString& key, double* value, double scale, const wxString& format,
                 const NumberRange* range = nullptr);
  void AddBool(const wxString& key, bool* value);
  void AddString(const wxString& key, wxString* value);
  void AddInt(const wxString& key, int* value);

  // Writes each field whose key is a column into its cell; other fields are skipped, as is a row
  // outside the table.
  void WriteToGrid(Grid& grid, int row, const GridColumnMap& columns) const;
  void WriteToGrid(Grid& grid, int row) const { WriteToGrid(grid, row, grid.GetColumnMap()); }

  // Reads the row into the record. All or nothing: false, with every variable unchanged, when a
  // key has no column, the row is outside the table or any cell does not convert (an empty number
  // cell included, so spare empty rows read as false).
  bool ReadFromGrid(Grid& grid, int row, const GridColumnMap& columns);
  bool ReadFromGrid(Grid& grid, int row) { return ReadFromGrid(grid, row, grid.GetColumnMap()); }

  // Whether each field's cell holds the text WriteToGrid puts there: the row shows the record as it
  // is, and a record read back from it would lose the digits its cells leave out.
  bool IsShownIn(Grid& grid, int row) const;

  const std::vector<std::unique_ptr<Field>>& GetFields() const { return fields_; }

 private:
  std::vector<std::unique_ptr<Field>> fields_;
};
