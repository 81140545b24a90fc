#pragma once
// What a person sees cut off in a shown window: a control drawn smaller than the toolkit needs to
// draw it whole, a control that runs past the edge of the window holding it, a list column whose
// header or cells are wider than the column.
#include <wx/gdicmn.h>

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

// ---- What a person sees of a window on the screen ----

// A window named by its class and label, and a rectangle, for failure messages.
std::string Describe(wxWindow* window);
std::string RectText(const wxRect& r);

// The screen rectangle of a scrolled window's view (or a top-level window's client area): what its
// scroll bars, menu bar and status bar leave of it.
wxRect ViewOf(wxWindow* scrolled);
// What can be seen of a window on the screen: its rectangle cut by every window around it, a scrolled
// window by its view, up to the client area of its top-level window.
wxRect SeenRect(wxWindow* window);
bool WhollySeen(wxWindow* window);

// Whether the scroll bar of that direction is drawn beside the scrolled window's contents (not over
// them, where the toolkit draws an overlay bar only while the pointer moves there).
bool ScrollBarShown(wxWindow* scrolled, int orientation);

// The windows on the screen a person reads or uses, `top` and below: controls, lists, grids and the
// windows that draw themselves (owner-drawn pages, 3-D views), not what the toolkit builds inside a
// list, a grid or a spin field.
void Controls(wxWindow* top, std::vector<wxWindow*>& out);

// Empty when the control is seen whole, or when the scrolled window around it shows a scroll bar in
// each direction the control runs out of its view and, scrolled there, shows the control whole (one
// larger than the view: each of its edges in turn); else why not.
std::string CutOff(wxWindow* control);
// One line per control below `top` that CutOff finds cut off.
std::vector<std::string> CutOffControls(wxWindow* top);

}  // namespace kvtest
