#include "settings/ControlSize.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include <algorithm>

namespace {
// Room beside the text: the header button's frame and margins, the cell's margins.
constexpr int kHeaderPadding = 17;
constexpr int kCellPadding = 12;
}  // namespace

wxWindow* AtLeastBest(wxWindow* control, const wxSize& wanted) {
  wxSize least = control->GetBestSize();
  least.IncTo(wanted);
  control->SetMinSize(least);
  wxSize size = control->GetSize();
  size.IncTo(least);
  control->SetSize(size);
  return control;
}

int ListHeaderWidth(wxListCtrl* list, const wxString& caption) {
  // The header may be drawn in the desktop's face rather than the list's; the wider of the two holds.
  wxClientDC dc(list);
  int width = 0;
  for (const wxFont& font : {list->GetFont(), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)}) {
    dc.SetFont(font);
    width = std::max(width, dc.GetTextExtent(caption).x);
  }
  return width + kHeaderPadding;
}

void RedrawAtNewWidths(wxListCtrl* list) {
  // The toolkit's list does not always redraw its header when the widths change while it is shown:
  // after a click on a button of its dialog the header kept the old widths, a long time running on
  // under the next column's caption, until something else redrew it.
  list->Refresh();
}

void FitListColumns(wxListCtrl* list) {
  wxClientDC dc(list);
  dc.SetFont(list->GetFont());
  for (int c = 0; c < list->GetColumnCount(); ++c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(c, column);
    int width = ListHeaderWidth(list, column.GetText());
    for (int row = 0; row < list->GetItemCount(); ++row)
      width = std::max(width, dc.GetTextExtent(list->GetItemText(row, c)).x + kCellPadding);
    list->SetColumnWidth(c, width);
  }
  RedrawAtNewWidths(list);
}

namespace {
wxRect ScreenArea(wxWindow* window) {
  wxWindow* parent = window->GetParent() ? window->GetParent() : window;
  const int display = wxDisplay::GetFromWindow(parent);
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}
}  // namespace

void MoveOnScreen(wxWindow* window, const wxPoint& where) {
  const wxRect screen = ScreenArea(window);
  const wxSize size = window->GetSize();
  wxPoint at = where;
  at.x = std::max(screen.x, std::min(at.x, screen.GetRight() + 1 - size.x));
  at.y = std::max(screen.y, std::min(at.y, screen.GetBottom() + 1 - size.y));
  window->Move(at);
}

void WidenToShowColumns(wxListCtrl* list) {
  wxWindow* top = wxGetTopLevelParent(list);
  if (!top) return;
  int columns = 0;
  for (int c = 0; c < list->GetColumnCount(); ++c) columns += list->GetColumnWidth(c);
  // Room for the vertical scroll bar a long list shows.
  const int needed =
      columns + std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list)) - list->GetClientSize().x;
  if (needed <= 0) return;
  const wxRect screen = ScreenArea(top);
  wxSize size = top->GetSize();
  size.x = std::min(size.x + needed, screen.width);
  top->SetSize(size);
  MoveOnScreen(top, top->GetPosition());
}

namespace {
// Room kept between a box's frame line and its contents on the sides and at the bottom.
constexpr int kFrameMargin = 2;
}  // namespace

wxSize CFramedBoxSizer::CalcMin() {
  wxSize size = wxStaticBoxSizer::CalcMin();
  if (!m_children.IsEmpty()) size += wxSize(2 * kFrameMargin, kFrameMargin);
  return size;
}

void CFramedBoxSizer::RepositionChildren(const wxSize& minSize) {
  if (m_children.IsEmpty()) {
    wxStaticBoxSizer::RepositionChildren(minSize);
    return;
  }
  const wxPoint position = m_position;
  const wxSize size = m_size;
  const wxSize inset(2 * kFrameMargin, kFrameMargin);
  m_size = wxSize(std::max(0, size.x - inset.x), std::max(0, size.y - inset.y));
  wxStaticBoxSizer::RepositionChildren(minSize - inset);
  m_position = position;
  m_size = size;
  m_staticBox->SetSize(position.x, position.y, size.x, size.y);
  for (wxSizerItem* item : m_children) {
    if (!item->IsShown()) continue;
    item->SetDimension(item->GetPosition() + wxPoint(kFrameMargin, 0), item->GetSize());
  }
}
