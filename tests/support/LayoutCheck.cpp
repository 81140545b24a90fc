/*
 * Judges a shown window in two ways and returns the faults as lines of text, so an empty result
 * means nothing was found. LayoutFaults works from the toolkit's numbers: Walk compares sizes with
 * best sizes and positions with the parent's room, and WalkLists measures column texts against
 * column widths. CutOffControls works from screen rectangles: Controls gathers the windows, and
 * CutOff compares what SeenRect leaves of a window with its full rectangle, then scrolls to it
 * when part is missing. CutOff runs the event loop through WaitUntil and scrolls back to where it
 * began, so that the next control is measured from the same position.
 */
#include "LayoutCheck.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/bookctrl.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>

#include "GuiWait.h"

namespace kvtest {

namespace {

// Line breaks become spaces so that a fault stays on one line. A text longer than 40 characters is
// shortened: one of 50 gives its first 40 and three dots.
std::string Name(wxWindow* w) {
  std::string name = w->GetClassInfo() ? wxString(w->GetClassInfo()->GetClassName()).utf8_string() : "window";
  wxString label = w->GetLabel();
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) label = text->GetValue();
  if (auto* choice = dynamic_cast<wxChoice*>(w)) label = choice->GetStringSelection();
  label.Replace("\n", " ");
  if (label.length() > 40) label = label.Left(40) + "...";
  return name + " \"" + label.utf8_string() + "\"";
}

std::string Size(const wxSize& s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

// None skips only the comparison of sizes: Walk still tests such a window's position and goes down
// into its children.
enum class Check { None, Height, Both };

// What of a control's best size must be given to it: its whole best size where a smaller one cuts
// the caption, only the height where the toolkit can show less (a text field scrolls its text).
Check WhatToCheck(wxWindow* w) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->IsMultiLine() ? Check::None : Check::Height;
  // Combo boxes have to be caught here: in wxGTK a wxComboBox is also a wxChoice, and further down
  // it would be held to its whole best width.
  if (dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxSpinCtrl*>(w) || dynamic_cast<wxSpinCtrlDouble*>(w) ||
      dynamic_cast<wxSlider*>(w))
    return Check::Height;
  // A label that may shorten its text with dots can be narrower than its best width, so any one of
  // the three flags leaves only the height to check.
  if (auto* label = dynamic_cast<wxStaticText*>(w))
    return label->HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_START) ? Check::Height
                                                                                              : Check::Both;
  // A wxBitmapButton is also a wxButton, so this test must stay ahead of the next one.
  if (dynamic_cast<wxBitmapButton*>(w)) return Check::None;
  if (dynamic_cast<wxButton*>(w) || dynamic_cast<wxToggleButton*>(w) || dynamic_cast<wxChoice*>(w) ||
      dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxRadioBox*>(w) ||
      dynamic_cast<wxSpinButton*>(w))
    return Check::Both;
  return Check::None;
}

// The area of the parent that its children may cover: the client area, or all that it scrolls to.
wxSize Room(wxWindow* parent) {
  // IncTo takes the larger value in each direction: a client area of 300x200 with a virtual size
  // of 250x900 gives a room of 300x900.
  wxSize room = parent->GetClientSize();
  if (dynamic_cast<wxScrollHelperBase*>(parent)) room.IncTo(parent->GetVirtualSize());
  return room;
}

// Goes depth first and appends to `faults`, a parent before its children. One window can add two
// lines, one for its size and one for its position.
void Walk(wxWindow* w, std::vector<std::string>& faults) {
  // IsShown tells only of the window's own flag, so the descent must end here: children of a
  // hidden page can still count as shown themselves.
  if (!w->IsShown()) return;
  const Check check = WhatToCheck(w);
  if (check != Check::None) {
    // A button of 80x30 with a best size of 96x30 is a fault; a one-line text field with the same
    // numbers passes, because only its height counts.
    const wxSize size = w->GetSize(), best = w->GetBestSize();
    if (size.y < best.y || (check == Check::Both && size.x < best.x))
      faults.push_back(Name(w) + " is " + Size(size) + ", needs " + Size(best));
  }
  // A frame's status bar and tool bar lie outside its client area by design.
  // A notebook places its pages itself and reports their position in other coordinates.
  const bool placedByParent = dynamic_cast<wxStatusBar*>(w) || dynamic_cast<wxToolBar*>(w) ||
                              dynamic_cast<wxBookCtrlBase*>(w->GetParent());
  if (!w->IsTopLevel() && w->GetParent() && !placedByParent) {
    // GetRect is relative to the parent, so it can be compared with the parent's room without
    // going through screen coordinates.
    wxRect r = w->GetRect();
    // In a scrolled window, where the child lies in all that it scrolls to.
    if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(w->GetParent()))
      r.SetPosition(scrolled->CalcUnscrolledPosition(r.GetPosition()));
    const wxSize room = Room(w->GetParent());
    // A frame's line is drawn inside its area, where the toolkit leaves no room for it: what touches
    // the side of a box is drawn under its line.
    const int line = dynamic_cast<wxStaticBox*>(w->GetParent()) ? 1 : 0;
    // GetRight and GetBottom give the last pixel inside the rectangle: a child at x 0 that is 100
    // wide ends at 99 and fits a room of 100. In a static box the limit moves in by one, so 99 >=
    // 100 - 1 is a fault, and so is x 0. The top is held to 0 in both cases.
    if (r.GetRight() >= room.x - line || r.GetBottom() >= room.y - line || r.x < line || r.y < 0)
      faults.push_back(Name(w) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " size " +
                       Size(r.GetSize()) + " runs past its parent (" + Size(room) + ")");
  }
  // A dialog owned by this window is a top-level child placed on the screen, not inside the
  // parent, so it is left out.
  for (wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel()) Walk(child, faults);
}

}  // namespace

std::vector<std::string> CutControls(wxWindow* top) {
  std::vector<std::string> faults;
  Walk(top, faults);
  return faults;
}

// A column can add up to three lines: its end past the right edge, its header, and the first row
// whose text is too wide.
std::vector<std::string> CutColumns(wxListCtrl* list, bool allInView) {
  std::vector<std::string> faults;
  // Only the report view has columns to measure; a list in another view yields no faults.
  if (!list->InReportView()) return faults;
  wxClientDC dc(list);
  const wxFont header = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // Bounds the time spent on long lists; texts from row 200 on are not measured.
  const int rows = std::min(list->GetItemCount(), 200);
  int right = 0;
  for (int c = 0; c < list->GetColumnCount(); ++c) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(c, item);
    const int width = list->GetColumnWidth(c);
    // Running right edge of the columns: widths of 100, 80 and 60 give 100, 180 and 240, so in a
    // client area of 200 only the third is reported.
    right += width;
    if (allInView && right > list->GetClientSize().x)
      faults.push_back("column " + std::to_string(c) + " \"" + item.GetText().utf8_string() + "\" ends at " +
                       std::to_string(right) + " px, past the list's right edge at " +
                       std::to_string(list->GetClientSize().x));
    dc.SetFont(header);
    // Room for the header's margins on both sides.
    const int headerNeeds = dc.GetTextExtent(item.GetText()).x + 8;
    if (width < headerNeeds)
      faults.push_back("column " + std::to_string(c) + " \"" + item.GetText().utf8_string() + "\" is " +
                       std::to_string(width) + " px, its header needs " + std::to_string(headerNeeds));
    // The header was measured in another font, so the font must be set again for the rows of each
    // column.
    dc.SetFont(list->GetFont());
    for (int r = 0; r < rows; ++r) {
      const wxString text = list->GetItemText(r, c);
      const int cellNeeds = dc.GetTextExtent(text).x + 8;
      if (width < cellNeeds) {
        faults.push_back("column " + std::to_string(c) + " \"" + item.GetText().utf8_string() + "\" is " +
                         std::to_string(width) + " px, row " + std::to_string(r) + " \"" + text.utf8_string() +
                         "\" needs " + std::to_string(cellNeeds));
        // One row is enough to show the column is too narrow; later rows may need even more.
        break;
      }
    }
  }
  return faults;
}

// Works as CutColumns does, with the grid's own label and cell fonts and its own margin.
std::vector<std::string> CutGridColumns(wxGrid* grid, bool allInView) {
  std::vector<std::string> faults;
  wxClientDC dc(grid);
  const int rows = std::min(grid->GetNumberRows(), 200);
  // Room for the cell's margins on both sides.
  constexpr int kMargins = 6;
  // The row labels take up the left of the client area, so the sum of the widths starts after
  // them.
  int right = grid->GetRowLabelSize();
  for (int c = 0; c < grid->GetNumberCols(); ++c) {
    const wxString caption = grid->GetColLabelValue(c);
    const int width = grid->GetColSize(c);
    right += width;
    if (allInView && right > grid->GetClientSize().x)
      faults.push_back("column " + std::to_string(c) + " \"" + caption.utf8_string() + "\" ends at " +
                       std::to_string(right) + " px, past the table's right edge at " +
                       std::to_string(grid->GetClientSize().x));
    dc.SetFont(grid->GetLabelFont());
    const int headerNeeds = dc.GetTextExtent(caption).x + kMargins;
    if (width < headerNeeds)
      faults.push_back("column " + std::to_string(c) + " \"" + caption.utf8_string() + "\" is " +
                       std::to_string(width) + " px, its header needs " + std::to_string(headerNeeds));
    dc.SetFont(grid->GetDefaultCellFont());
    for (int r = 0; r < rows; ++r) {
      wxGridCellRenderer* renderer = grid->GetCellRenderer(r, c);
      const bool box = dynamic_cast<wxGridCellBoolRenderer*>(renderer) != nullptr;
      // GetCellRenderer hands over a counted reference that the caller must release. The type is
      // read into `box` first, because the renderer may not be used after this.
      renderer->DecRef();
      if (box) continue;
      const wxString text = grid->GetCellValue(r, c);
      const int cellNeeds = dc.GetTextExtent(text).x + kMargins;
      if (width < cellNeeds) {
        faults.push_back("column " + std::to_string(c) + " \"" + caption.utf8_string() + "\" is " +
                         std::to_string(width) + " px, row " + std::to_string(r) + " \"" + text.utf8_string() +
                         "\" needs " + std::to_string(cellNeeds));
        break;
      }
    }
  }
  return faults;
}

namespace {
// Report lists are measured whatever `allInView` says, while tables are measured only when it is
// true. Each fault is prefixed with the window's name, since a column number alone does not tell
// which list it belongs to.
void WalkLists(wxWindow* w, bool allInView, std::vector<std::string>& faults) {
  if (!w->IsShown()) return;
  if (auto* list = dynamic_cast<wxListCtrl*>(w))
    for (const std::string& f : CutColumns(list, allInView)) faults.push_back(Name(w) + ": " + f);
  // The tables of the main window's pages are left to their own tests.
  if (auto* grid = dynamic_cast<wxGrid*>(w); grid && allInView)
    for (const std::string& f : CutGridColumns(grid, allInView)) faults.push_back(Name(w) + ": " + f);
  for (wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel()) WalkLists(child, allInView, faults);
}
}  // namespace

// GetSizeFromTextSize adds the field's own borders and margins to the text's extent, so the
// comparison is between two outer widths.
bool ShowsItsTextWhole(wxTextCtrl* field) {
  return field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue())).x <= field->GetSize().x;
}

std::vector<std::string> LayoutFaults(wxWindow* top, bool allColumnsInView) {
  std::vector<std::string> faults = CutControls(top);
  WalkLists(top, allColumnsInView, faults);
  return faults;
}

std::string Describe(wxWindow* w) { return Name(w); }

// A rectangle at x 10, y 20 that is 300 wide and 40 high reads "10,20 300x40".
std::string RectText(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

wxRect ViewOf(wxWindow* scrolled) { return wxRect(scrolled->ClientToScreen(wxPoint(0, 0)), scrolled->GetClientSize()); }

// Starts from the full rectangle and only shrinks it on the way up. A control at x 480 that is 60
// wide, in a view spanning 300 to 500, leaves 20 pixels seen.
wxRect SeenRect(wxWindow* w) {
  wxRect seen = w->GetScreenRect();
  for (wxWindow* p = w->GetParent(); p; p = p->GetParent()) {
    seen.Intersect(dynamic_cast<wxScrollHelperBase*>(p) || p->IsTopLevel() ? ViewOf(p) : p->GetScreenRect());
    if (p->IsTopLevel()) break;
  }
  return seen;
}

bool WhollySeen(wxWindow* w) { return SeenRect(w) == w->GetScreenRect(); }

// Asks the GTK widgets directly for where the bar and the contents were placed; a handle that is
// not a GtkScrolledWindow counts as having no bar.
bool ScrollBarShown(wxWindow* scrolled, int orientation) {
  GtkWidget* handle = scrolled->GetHandle();
  if (!GTK_IS_SCROLLED_WINDOW(handle)) return false;
  GtkScrolledWindow* window = GTK_SCROLLED_WINDOW(handle);
  GtkWidget* bar = orientation == wxHORIZONTAL ? gtk_scrolled_window_get_hscrollbar(window)
                                               : gtk_scrolled_window_get_vscrollbar(window);
  GtkWidget* contents = gtk_bin_get_child(GTK_BIN(handle));
  if (!bar || !contents || !gtk_widget_get_mapped(bar)) return false;
  GtkAllocation b, c;
  gtk_widget_get_allocation(bar, &b);
  gtk_widget_get_allocation(contents, &c);
  // The bar must begin where the contents end. With contents 200 wide from x 0, a bar at x 200
  // counts, and one at x 188 lies over the contents and does not.
  return orientation == wxHORIZONTAL ? b.height > 0 && b.y >= c.y + c.height : b.width > 0 && b.x >= c.x + c.width;
}

// Appends to `out`, parents before children, and ends the descent at a window that is not visible
// on the screen.
void Controls(wxWindow* w, std::vector<wxWindow*>& out) {
  if (!w->IsShownOnScreen()) return;
  // A window without children that is no control draws itself: an owner-drawn page, a 3-D view.
  const bool drawsItself = !dynamic_cast<wxControl*>(w) && w->GetChildren().empty();
  // A leaf is taken as one piece, and the return below keeps its inner windows out of the list.
  const bool leaf = dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxGrid*>(w) || drawsItself;
  // Static boxes and notebooks are only frames around other windows, so they are not listed
  // themselves, but their children are still visited.
  if (!w->IsTopLevel() &&
      (leaf || (dynamic_cast<wxControl*>(w) && !dynamic_cast<wxStaticBox*>(w) && !dynamic_cast<wxBookCtrlBase*>(w))))
    out.push_back(w);
  if (leaf) return;
  for (wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel()) Controls(child, out);
}

namespace {
// The nearest scrolled ancestor below the top-level window, or null; `w` itself is not considered.
wxWindow* ScrolledAround(wxWindow* w) {
  for (wxWindow* p = w->GetParent(); p && !p->IsTopLevel(); p = p->GetParent())
    if (dynamic_cast<wxScrollHelperBase*>(p)) return p;
  return nullptr;
}

}  // namespace

// Scrolls the surrounding window for real and waits for the result, so the window must be on the
// screen and the event loop usable. The checks that need no scrolling come first and return early.
std::string CutOff(wxWindow* control) {
  if (WhollySeen(control)) return std::string();
  wxWindow* scrolled = ScrolledAround(control);
  if (!scrolled) return "is cut off at " + RectText(SeenRect(control)) + " and nothing around it scrolls";
  auto* helper = dynamic_cast<wxScrollHelperBase*>(scrolled);
  const wxRect view = ViewOf(scrolled);
  const wxRect r = control->GetScreenRect();
  // The direction of the overflow decides which scroll bar is required and which axis is scrolled
  // below.
  const bool sideways = r.GetLeft() < view.GetLeft() || r.GetRight() > view.GetRight();
  const bool upright = r.GetTop() < view.GetTop() || r.GetBottom() > view.GetBottom();
  if (!sideways && !upright)
    return "is cut off at " + RectText(SeenRect(control)) + " inside the view " + RectText(view) +
           ", which is cut off itself";
  if (sideways && !ScrollBarShown(scrolled, wxHORIZONTAL))
    return "runs out of the view " + RectText(view) + " sideways at " + RectText(r) + " with no scroll bar";
  if (upright && !ScrollBarShown(scrolled, wxVERTICAL))
    return "runs out of the view " + RectText(view) + " upright at " + RectText(r) + " with no scroll bar";

  // The view start counts in scroll units, so it is multiplied by the unit to get pixels: a
  // control 30 pixels into a view that starts at step 3 of 10 pixels lies at 60 in the contents.
  int unitX = 0, unitY = 0, startX = 0, startY = 0;
  helper->GetScrollPixelsPerUnit(&unitX, &unitY);
  helper->GetViewStart(&startX, &startY);
  // Where the control lies in the contents, and each edge to bring into the view in turn (-1 the near
  // edge, 1 the far one, 0 the whole control when it fits the view).
  const wxPoint origin(r.x - view.x + startX * unitX, r.y - view.y + startY * unitY);
  const bool fitsX = r.width <= view.width, fitsY = r.height <= view.height;
  // A control too large for the view in both directions is tried in four positions, one for each
  // pair of edges.
  std::vector<int> edgesX = fitsX || !sideways ? std::vector<int>{0} : std::vector<int>{-1, 1};
  std::vector<int> edgesY = fitsY || !upright ? std::vector<int>{0} : std::vector<int>{-1, 1};
  // Scroll steps that bring the edge (or the whole span) of [low, low + length) into a view of `size`.
  auto stepsFor = [](int low, int length, int size, int unit, int edge) {
    // A unit of 0 means this direction does not scroll; returning here also avoids a division by
    // zero.
    if (unit <= 0) return 0;
    // With low 255, length 40, a view of 200 and a unit of 10, the far edge needs 95 pixels,
    // rounded up to 10 steps: the view covers 100 to 300 and holds 255 to 295. The near edge
    // rounds down instead, 255 giving 25 steps and a view from 250. Rounding the other way could
    // leave part of a step outside the view.
    const int first = edge < 0 ? low : low + length - size;
    return std::max(0, edge < 0 ? first / unit : (first + unit - 1) / unit);
  };
  // Compares the control's present span with the part of it that is seen: the near ends, the far
  // ends, or both when the edge is 0.
  auto edgeSeen = [](int nowLow, int nowLength, int seenLow, int seenLength, int edge) {
    if (edge < 0) return seenLow == nowLow;
    if (edge > 0) return seenLow + seenLength == nowLow + nowLength;
    return seenLow == nowLow && seenLength == nowLength;
  };
  std::string why;
  for (int ex : edgesX) {
    for (int ey : edgesY) {
      // A direction without overflow keeps its start position, so that only the missing part is
      // brought in.
      helper->Scroll(sideways ? stepsFor(origin.x, r.width, view.width, unitX, ex) : startX,
                     upright ? stepsFor(origin.y, r.height, view.height, unitY, ey) : startY);
      auto reached = [&] {
        const wxRect now = control->GetScreenRect(), seen = SeenRect(control);
        return (!sideways || edgeSeen(now.x, now.width, seen.x, seen.width, ex)) &&
               (!upright || edgeSeen(now.y, now.height, seen.y, seen.height, ey));
      };
      // The window moves only as events are handled, hence the wait of up to two seconds. Only the
      // first failure is kept, though the remaining edges are still tried.
      if (!kvtest::WaitUntil(reached, 2.0) && why.empty())
        why = "scrolled to it (edges " + std::to_string(ex) + "," + std::to_string(ey) + "), is still cut off: " +
              RectText(control->GetScreenRect()) + " in the view " + RectText(view);
    }
  }
  // Restores the start position and waits until the control is back at `r`, because the next
  // control's rectangles are read straight away.
  helper->Scroll(startX, startY);
  kvtest::WaitUntil([&] { return control->GetScreenRect() == r; }, 2.0);
  return why;
}


// The list is complete before CutOff scrolls anything, so scrolling cannot change which controls
// are checked.
std::vector<std::string> CutOffControls(wxWindow* top) {
  std::vector<wxWindow*> controls;
  Controls(top, controls);
  std::vector<std::string> faults;
  for (wxWindow* control : controls)
    if (const std::string why = CutOff(control); !why.empty()) faults.push_back(Describe(control) + " " + why);
  return faults;
}

}  // namespace kvtest
