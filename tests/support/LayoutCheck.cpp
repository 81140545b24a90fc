#include "LayoutCheck.h"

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

namespace kvtest {

namespace {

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

enum class Check { None, Height, Both };

// What of a control's best size must be given to it: its whole best size where a smaller one cuts
// the caption, only the height where the toolkit can show less (a text field scrolls its text).
Check WhatToCheck(wxWindow* w) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->IsMultiLine() ? Check::None : Check::Height;
  if (dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxSpinCtrl*>(w) || dynamic_cast<wxSpinCtrlDouble*>(w) ||
      dynamic_cast<wxSlider*>(w))
    return Check::Height;
  if (auto* label = dynamic_cast<wxStaticText*>(w))
    return label->HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_START) ? Check::Height
                                                                                              : Check::Both;
  if (dynamic_cast<wxBitmapButton*>(w)) return Check::None;
  if (dynamic_cast<wxButton*>(w) || dynamic_cast<wxToggleButton*>(w) || dynamic_cast<wxChoice*>(w) ||
      dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxRadioBox*>(w) ||
      dynamic_cast<wxSpinButton*>(w))
    return Check::Both;
  return Check::None;
}

// The area of the parent that its children may cover: the client area, or all that it scrolls to.
wxSize Room(wxWindow* parent) {
  wxSize room = parent->GetClientSize();
  if (dynamic_cast<wxScrollHelperBase*>(parent)) room.IncTo(parent->GetVirtualSize());
  return room;
}

void Walk(wxWindow* w, std::vector<std::string>& faults) {
  if (!w->IsShown()) return;
  const Check check = WhatToCheck(w);
  if (check != Check::None) {
    const wxSize size = w->GetSize(), best = w->GetBestSize();
    if (size.y < best.y || (check == Check::Both && size.x < best.x))
      faults.push_back(Name(w) + " is " + Size(size) + ", needs " + Size(best));
  }
  // A frame's status bar and tool bar lie outside its client area by design.
  // A notebook places its pages itself and reports their position in other coordinates.
  const bool placedByParent = dynamic_cast<wxStatusBar*>(w) || dynamic_cast<wxToolBar*>(w) ||
                              dynamic_cast<wxBookCtrlBase*>(w->GetParent());
  if (!w->IsTopLevel() && w->GetParent() && !placedByParent) {
    const wxRect r = w->GetRect();
    const wxSize room = Room(w->GetParent());
    // A frame's line is drawn inside its area, where the toolkit leaves no room for it: what touches
    // the side of a box is drawn under its line.
    const int line = dynamic_cast<wxStaticBox*>(w->GetParent()) ? 1 : 0;
    if (r.GetRight() >= room.x - line || r.GetBottom() >= room.y - line || r.x < line || r.y < 0)
      faults.push_back(Name(w) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " size " +
                       Size(r.GetSize()) + " runs past its parent (" + Size(room) + ")");
  }
  for (wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel()) Walk(child, faults);
}

}  // namespace

std::vector<std::string> CutControls(wxWindow* top) {
  std::vector<std::string> faults;
  Walk(top, faults);
  return faults;
}

std::vector<std::string> CutColumns(wxListCtrl* list, bool allInView) {
  std::vector<std::string> faults;
  if (!list->InReportView()) return faults;
  wxClientDC dc(list);
  const wxFont header = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  const int rows = std::min(list->GetItemCount(), 200);
  int right = 0;
  for (int c = 0; c < list->GetColumnCount(); ++c) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(c, item);
    const int width = list->GetColumnWidth(c);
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
    dc.SetFont(list->GetFont());
    for (int r = 0; r < rows; ++r) {
      const wxString text = list->GetItemText(r, c);
      const int cellNeeds = dc.GetTextExtent(text).x + 8;
      if (width < cellNeeds) {
        faults.push_back("column " + std::to_string(c) + " \"" + item.GetText().utf8_string() + "\" is " +
                         std::to_string(width) + " px, row " + std::to_string(r) + " \"" + text.utf8_string() +
                         "\" needs " + std::to_string(cellNeeds));
        break;
      }
    }
  }
  return faults;
}

std::vector<std::string> CutGridColumns(wxGrid* grid, bool allInView) {
  std::vector<std::string> faults;
  wxClientDC dc(grid);
  const int rows = std::min(grid->GetNumberRows(), 200);
  // Room for the cell's margins on both sides.
  constexpr int kMargins = 6;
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

bool ShowsItsTextWhole(wxTextCtrl* field) {
  return field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue())).x <= field->GetSize().x;
}

std::vector<std::string> LayoutFaults(wxWindow* top, bool allColumnsInView) {
  std::vector<std::string> faults = CutControls(top);
  WalkLists(top, allColumnsInView, faults);
  return faults;
}

}  // namespace kvtest
