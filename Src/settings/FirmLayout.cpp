#include "settings/FirmLayout.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

bool LayOutFirmly(wxWindow& window) {
  wxSizer* sizer = window.GetSizer();
  if (!sizer) return false;
  wxSize size = window.GetClientSize();
  size.IncTo(sizer->CalcMin());
  sizer->SetDimension(wxPoint(0, 0), size);
  return true;
}

void PlaceNow(wxWindow& window) {
  GtkWidget* top = window.GetHandle() ? gtk_widget_get_toplevel(window.GetHandle()) : nullptr;
  if (top && gtk_widget_is_toplevel(top) && gtk_widget_get_visible(top)) gtk_container_check_resize(GTK_CONTAINER(top));
}

void SizeBeforeFirstShow(wxTopLevelWindow& window) {
  GtkWidget* widget = window.GetHandle();
  if (!GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget)) return;
  // The window system's window is made at the size of the toolkit window's place; only the place is
  // set, nothing is laid out before the window is shown. Never less than what the contents need.
  int minWidth = 0, naturalWidth = 0, minHeight = 0, naturalHeight = 0;
  gtk_widget_get_preferred_width(widget, &minWidth, &naturalWidth);
  gtk_widget_get_preferred_height(widget, &minHeight, &naturalHeight);
  const wxSize size = window.GetSize();
  GtkAllocation allocation = {0, 0, std::max(size.x, minWidth), std::max(size.y, minHeight)};
  gtk_widget_set_allocation(widget, &allocation);
}

namespace {
void SetLeastSizeFromContents(wxTopLevelWindow& window, const wxSize& wanted) {
  wxSizer* sizer = window.GetSizer();
  if (!sizer) return;
  wxSize contents = sizer->CalcMin();
  contents.IncTo(wanted);
  wxSize least = window.ClientToWindowSize(contents);
  const int display = wxDisplay::GetFromWindow(&window);
  least.DecTo(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea().GetSize());
  if (least != window.GetMinSize()) window.SetMinSize(least);
}
}  // namespace

void KeepRoomForContents(wxTopLevelWindow& window, const wxSize& wanted) {
  SetLeastSizeFromContents(window, wanted);
  if (window.IsShown()) return;
  window.Bind(wxEVT_SHOW, [&window, wanted](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) SetLeastSizeFromContents(window, wanted);
  });
}

void KeepScrollBarsBesideContents(wxWindow& scrolled) {
  if (GTK_IS_SCROLLED_WINDOW(scrolled.GetHandle()))
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled.GetHandle()), FALSE);
}

CSideScrollPanel::CSideScrollPanel(wxWindow* parent, wxWindowID id, long style)
    : wxScrolled<wxPanel>(parent, id, wxDefaultPosition, wxDefaultSize, style | wxHSCROLL) {
  SetScrollRate(10, 0);
  KeepScrollBarsBesideContents(*this);
}

int CSideScrollPanel::GetScrollBarHeight() const {
  if (GTK_IS_SCROLLED_WINDOW(GetHandle())) {
    GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(GetHandle()));
    int minimum = 0, natural = 0;
    if (bar) gtk_widget_get_preferred_height(bar, &minimum, &natural);
    if (natural > 0) return natural;
  }
  return std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
}

void CSideScrollPanel::FitContents() {
  if (!GetSizer()) return;
  // Never so narrow that the scroll bar itself has no room.
  SetMinSize(wxSize(100, GetSizer()->CalcMin().GetHeight() + GetScrollBarHeight()));
  FitInside();
}

wxSize CSideScrollPanel::DoGetBestSize() const {
  wxSize best = wxScrolled<wxPanel>::DoGetBestSize();
  if (wxSizer* sizer = GetSizer()) best.y = sizer->CalcMin().GetHeight() + GetScrollBarHeight();
  return best;
}

CLabelBox::CLabelBox(wxWindow* parent, const wxString& label) : wxStaticBox(parent, wxID_ANY, label) {}

wxSize CLabelBox::DoGetBestSize() const {
  int top = 0, other = 0;
  GetBordersForSizer(&top, &other);
  wxSize size(2 * other, top + other);
  if (!GetLabel().empty()) {
    const wxSize label = GetTextExtent(GetLabel());
    // The frame's line runs on a little beside the label.
    size.x += label.x + 2 * other;
    size.y = std::max(size.y, label.y + other);
  }
  return size;
}
