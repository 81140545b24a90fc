#pragma once
// The grid columns of flare mirrors and radio frequencies: which record variable each column key
// edits and how it is shown.
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "satellites/FlareMirrors.h"
#include "satellites/RadioFreqs.h"
#include "settings/GridItem.h"

class NumberRange;
class wxDialog;
class wxSizer;
class wxWindow;
class wxSize;

// status, angle1, angle2, maxangle (degrees, four decimals), name.
void GetMirrorFields(CMirror& mirror, GridItem& item);
// The mirror's columns, then flareangle (degrees), flarelat, flarelon.
void GetMirrorFlareFields(CMirrorFlare& mirror, GridItem& item);
// status, value (every significant digit, so that OK stores what the file held), desc.
void GetFreqFields(CFreq& freq, GridItem& item);
// status, value, udop, ddop (six decimals), desc.
void GetFreqDopFields(CFreqDop& freq, GridItem& item);

// Row i shows rows[i]; the columns are fitted after the first fill following a Reset.
void FillMirrorFlareGrid(Grid& grid, std::vector<CMirrorFlare>& rows);

// The first row with a cell (of the given keys) whose text the test refuses, -1 when none. That cell is
// marked and the cursor put on it; the cells before it lose their marks.
int MarkFirstRefusedCell(Grid& grid, const std::vector<wxString>& keys,
                         const std::function<bool(const wxString&)>& refused);
// The same with a test that is told the cell's column key as well.
int MarkFirstRefusedCell(Grid& grid, const std::vector<wxString>& keys,
                         const std::function<bool(const wxString& key, const wxString& text)>& refused);
// The numbers the cells of a column (by its key) take; null for a column that takes any finite number.
using CellRanges = std::function<const NumberRange*(const wxString& key)>;
// The ranges of the mirror and frequency columns: a mirror's angles (degrees) and a frequency (MHz).
const NumberRange* FlareFreqCellRange(const wxString& key);

// The first row holding a number cell (of the given keys) whose text is not a number, or one its
// column's range (when given) does not take, -1 when none. Empty cells are no fault: a row whose number
// is cleared is dropped on purpose. The faulty cell is marked and the cursor put on it.
int MarkUnreadableRow(Grid& grid, const std::vector<wxString>& numberKeys, const CellRanges& ranges = nullptr);

// The words for a cell that MarkFirstRefusedCell marked (the grid's cursor is on it): a red cell alone
// does not tell why OK does nothing. `key` is the translation of a text taking the row number, the
// column's caption and the cell's text: "msgbox_cell_number" for a number cell, "msgbox_cell_comma"
// for a text that holds a comma.
wxString RefusedCellText(const Grid& grid, const char* key);
// The words for a marked number cell (the grid's cursor is on it) of a column whose numbers lie in a
// range: a number too near 0 to be one of its own, or one outside the range, is told so with the range's
// words, as every number field tells it; a text that is no number as RefusedCellText tells it.
wxString RefusedNumberCellText(const Grid& grid, const CellRanges& ranges);
// MarkUnreadableRow, and the refused cell said in a box over the dialog. The row, -1 when none is
// refused.
int RefuseUnreadableRow(wxWindow* dialog, Grid& grid, const std::vector<wxString>& numberKeys,
                        const CellRanges& ranges = nullptr);

// Makes the grid at least as wide as its row labels and columns together, with room for a vertical
// scroll bar: the editor's dialog, fitted afterwards, then opens with every column whole.
void WidenGridToColumns(Grid& grid);

// The mirror and frequency editors' layout: the grid inside two framed boxes, over a right-aligned row
// of buttons given as (id, caption key). The returned sizer is the dialog's, still to be set.
wxSizer* LayOutGridEditor(wxDialog* dlg, const wxSize& gridSize, Grid*& grid,
                          std::initializer_list<std::pair<int, const char*>> buttons);
