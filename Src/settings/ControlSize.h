#pragma once
// Pixel sizes written for another toolkit are below what GTK needs to draw a control whole (its
// buttons, choices and fields are taller): a size given here is a least size, never a cut.
#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

// Gives `control` at least `wanted` (a -1 side is left to the toolkit) and never less than its
// best size; returns the control so it can be passed on where it is made.
wxWindow* AtLeastBest(wxWindow* control, const wxSize& wanted = wxDefaultSize);

template <class Control>
Control* AtLeastBest(Control* control, const wxSize& wanted = wxDefaultSize) {
  AtLeastBest(static_cast<wxWindow*>(control), wanted);
  return control;
}

// Every dialog and other top-level window is placed through one of the two below before it is
// shown: it then lies whole on the screen that shows its parent (the part the desktop's panels leave
// free). One larger than that screen is first made as small as it (or as its least size allows), and
// one that grows when it is first shown is placed again for its new size, unless the user has moved
// it. GTK's own file and folder choosers stay where GTK puts them, over their parent, but are made to
// fit the screen and kept on it.

// Keeps the toolkit's knowledge of window frames through the hiding of a window (placing a window
// does it too). Called once the toolkit runs, before any window is hidden.
void KeepFramesOfHiddenWindows();

// Moves a top-level window to `where` (its top left corner), shifted as little as needed to lie
// whole on the screen.
void MoveOnScreen(wxWindow* window, const wxPoint& where);

// Centres a top-level window over its parent's window (over the screen when asked, or when it has
// none), then shifts it as little as needed to lie whole on the screen. The toolkit's own centring keeps only the
// top left corner on the screen: a dialog centred over a panel at the right of the window would
// reach past the screen's right edge.
enum class CentreOver { Parent, Screen };
void PlaceCentred(wxWindow* window, CentreOver over = CentreOver::Parent);

// A window the user places himself, put back as he left it: at `where` (its top left corner) but on
// this screen, which may be smaller than the one it was left on, and maximized over that place when
// he left it maximized; centred over `over` (by default its parent's window) when it has no place of
// its own yet (wxDefaultPosition).
void PlaceWhereLeft(wxTopLevelWindow* window, const wxPoint& where, bool maximized, wxWindow* over = nullptr);

// Whether the user has moved the window since one of the above last put it (it stands elsewhere
// than there), and whether he has sized it (it has another size than when it had come there). Each
// false for a window none of them placed, and for one that has not yet come to its place.
bool MovedSincePlaced(wxWindow* window);
bool SizedSincePlaced(wxWindow* window);

class wxListCtrl;
class wxString;

// Width a report list's column needs to show `caption` whole in its header.
int ListHeaderWidth(wxListCtrl* list, const wxString& caption);

// Each column of a report list made as wide as the wider of its header and its widest cell, so
// neither is shortened (an empty column keeps its whole header), and drawn so.
void FitListColumns(wxListCtrl* list);

// Redraws a shown report list's header and rows after its column widths changed.
void RedrawAtNewWidths(wxListCtrl* list);

// Widens the window holding the list, up to the screen's width, until every column is in view.
void WidenToShowColumns(wxListCtrl* list);

#include <wx/sizer.h>

// A box with a caption and a frame whose contents keep clear of the frame's line. The toolkit draws
// the line inside the area it hands to the contents, so without this margin every control that
// reaches a side of the box is drawn under the line (and at a window's edge, cut).
class CFramedBoxSizer : public wxStaticBoxSizer {
 public:
  CFramedBoxSizer(int orient, wxWindow* parent, const wxString& label = wxString())
      : wxStaticBoxSizer(orient, parent, label) {}
  CFramedBoxSizer(wxStaticBox* box, int orient) : wxStaticBoxSizer(box, orient) {}

  wxSize CalcMin() override;
  void RepositionChildren(const wxSize& minSize) override;
};
