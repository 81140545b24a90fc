#pragma once
// What a person sees cut off in a shown window: a control drawn smaller than the toolkit needs to
// draw it whole, a control that runs past the edge of the window holding it, a list column whose
// header or cells are wider than the column.
#include <string>
#include <vector>

class wxGrid;
class wxListCtrl;
class wxTextCtrl;
class wxWindow;

namespace kvtest {

// One line per fault among `top` and every window below it that is shown, naming the window by
// its class and label.
std::vector<std::string> CutControls(wxWindow* top);

// One line per column of the list whose header caption or widest cell text does not fit it, and,
// with `allInView`, per column that ends past the list's right edge.
std::vector<std::string> CutColumns(wxListCtrl* list, bool allInView);

// One line per column of the table whose header caption or widest cell text does not fit it, and,
// with `allInView`, per column that ends past the table's right edge (a check-box column's cells are
// boxes, not texts).
std::vector<std::string> CutGridColumns(wxGrid* grid, bool allInView);

// Whether a one-line field is at least as wide as the toolkit needs to show its whole text (the walks
// above take a field's text for the user's to scroll through, and check only its height).
bool ShowsItsTextWhole(wxTextCtrl* field);

// The first two of the above for `top` and every report list below it; with `allColumnsInView`, the
// tables below it too.
std::vector<std::string> LayoutFaults(wxWindow* top, bool allColumnsInView);

}  // namespace kvtest
