/*
 * Works out window and panel sizes from the minimum their sizers report, so that contents too
 * large for the room are cut off or scrolled. The scroll panels build their best and least sizes
 * on that same minimum, with scroll bar thickness added where a bar takes room. FitWholeContents
 * joins the two: it measures the whole window first, then lowers the minimums of scroll panels and
 * notebooks, then measures again for the least size.
 */
#include "settings/FirmLayout.h"

#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

bool LayOutFirmly(wxWindow& window) {
  wxSizer* sizer = window.GetSizer();
  if (!sizer) return false;
  wxSize size = window.GetClientSize();
  // Each side is raised by itself: a client area of 300 x 500 with a sizer minimum of 400 x 200 is
  // laid out at 400 x 500, so only the width runs past the edge.
  size.IncTo(sizer->CalcMin());
  sizer->SetDimension(wxPoint(0, 0), size);
  return true;
}

void PlaceNow(wxWindow& window) {
  // GTK returns the topmost ancestor even when it is no toplevel window, so that is checked before
  // the cast to a container.
  GtkWidget* top = window.GetHandle() ? gtk_widget_get_toplevel(window.GetHandle()) : nullptr;
  if (top && gtk_widget_is_toplevel(top) && gtk_widget_get_visible(top)) gtk_container_check_resize(GTK_CONTAINER(top));
}

void SizeBeforeFirstShow(wxTopLevelWindow& window) {
  GtkWidget* widget = window.GetHandle();
  // Once realized, the widget already has its window, and an allocation set here would come too
  // late to give that window its first size.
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
  // The sizer counts client room while the minimum size covers the whole window, so the frame is
  // added before the cap to the work area.
  wxSize least = window.ClientToWindowSize(contents);
  const int display = wxDisplay::GetFromWindow(&window);
  // Caps each side: 1500 x 700 on a work area of 1366 x 768 becomes 1366 x 700. A window on no
  // display yet is measured against the first one.
  least.DecTo(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea().GetSize());
  if (least != window.GetMinSize()) window.SetMinSize(least);
}
}  // namespace

void KeepRoomForContents(wxTopLevelWindow& window, const wxSize& wanted) {
  SetLeastSizeFromContents(window, wanted);
  if (window.IsShown()) return;
  // The handler sits on the window it refers to, while `wanted` is copied because the caller's
  // object may be gone by then. The event also comes on hiding, hence the test inside.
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
  // Ten pixels a step sideways; a step of 0 turns upright scrolling off.
  SetScrollRate(10, 0);
  KeepScrollBarsBesideContents(*this);
}

namespace {
// The room a scrolled window's scroll bar of that direction takes beside its contents (pixels).
int ScrollBarThickness(const wxWindow& scrolled, int orientation) {
  if (GTK_IS_SCROLLED_WINDOW(scrolled.GetHandle())) {
    GtkScrolledWindow* window = GTK_SCROLLED_WINDOW(scrolled.GetHandle());
    GtkWidget* bar = orientation == wxHORIZONTAL ? gtk_scrolled_window_get_hscrollbar(window)
                                                 : gtk_scrolled_window_get_vscrollbar(window);
    int minimum = 0, natural = 0;
    if (bar && orientation == wxHORIZONTAL) gtk_widget_get_preferred_height(bar, &minimum, &natural);
    if (bar && orientation == wxVERTICAL) gtk_widget_get_preferred_width(bar, &minimum, &natural);
    // A missing bar leaves `natural` at 0, and the system metric below decides instead.
    if (natural > 0) return natural;
  }
  const wxSystemMetric metric = orientation == wxHORIZONTAL ? wxSYS_HSCROLL_Y : wxSYS_VSCROLL_X;
  return std::max(0, wxSystemSettings::GetMetric(metric, &scrolled));
}
}  // namespace

wxSize ScrollBarsLeastSize(const wxWindow& scrolled) {
  // Least length of the sideways and the upright bar.
  int length[2] = {0, 0};
  if (GTK_IS_SCROLLED_WINDOW(scrolled.GetHandle())) {
    GtkScrolledWindow* window = GTK_SCROLLED_WINDOW(scrolled.GetHandle());
    int natural = 0;
    if (GtkWidget* sideways = gtk_scrolled_window_get_hscrollbar(window))
      gtk_widget_get_preferred_width(sideways, &length[0], &natural);
    if (GtkWidget* upright = gtk_scrolled_window_get_vscrollbar(window))
      gtk_widget_get_preferred_height(upright, &length[1], &natural);
  }
  if (length[0] <= 0) length[0] = 3 * std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_X, &scrolled));
  if (length[1] <= 0) length[1] = 3 * std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_Y, &scrolled));
  // The sideways bar's length adds to the upright bar's thickness: lengths of 40 and 50 with bars
  // 14 thick give 54 x 64.
  return wxSize(length[0] + ScrollBarThickness(scrolled, wxVERTICAL),
                length[1] + ScrollBarThickness(scrolled, wxHORIZONTAL));
}

int CSideScrollPanel::GetScrollBarHeight() const { return ScrollBarThickness(*this, wxHORIZONTAL); }

void CSideScrollPanel::FitContents() {
  if (!GetSizer()) return;
  // Never so narrow that the scroll bar itself has no room.
  SetMinSize(wxSize(100, GetSizer()->CalcMin().GetHeight() + GetScrollBarHeight()));
  // Takes the scrolled area from the sizer without resizing the panel itself.
  FitInside();
}

wxSize CSideScrollPanel::DoGetBestSize() const {
  wxSize best = wxScrolled<wxPanel>::DoGetBestSize();
  // Only the height is replaced; the width stays the base class's, since missing width is made up
  // by scrolling.
  if (wxSizer* sizer = GetSizer()) best.y = sizer->CalcMin().GetHeight() + GetScrollBarHeight();
  return best;
}

CScrollPanel::CScrollPanel(wxWindow* parent, const wxSize& least, wxWindowID id, long style)
    : wxScrolled<wxPanel>(parent, id, wxDefaultPosition, wxDefaultSize, style | wxHSCROLL | wxVSCROLL),
      m_least(least) {
  SetScrollRate(10, 10);
  KeepScrollBarsBesideContents(*this);
}

bool CScrollPanel::Layout() {
  if (wxSizer* sizer = GetSizer()) {
    wxSize area = GetClientSize();
    // A client area of 300 x 200 over contents of 250 x 600 gives 300 x 600: the panel fills spare
    // width and scrolls the missing height.
    area.IncTo(sizer->CalcMin());
    // Setting it lays the panel out again, now over the whole area.
    if (GetVirtualSize() != area) SetVirtualSize(area);
  }
  return wxScrolled<wxPanel>::Layout();
}

wxSize CScrollPanel::GetLeastSize() const {
  wxSize least = m_least;
  // Only a negative side is worked out: `m_least` of 200 x -1, a best size of 350 x 400 and a bar
  // 14 thick give 200 x 414.
  if (least.x < 0) least.x = GetBestSize().x + ScrollBarThickness(*this, wxVERTICAL);
  if (least.y < 0) least.y = GetBestSize().y + ScrollBarThickness(*this, wxHORIZONTAL);
  return least;
}

wxSize CScrollPanel::DoGetBestSize() const {
  if (wxSizer* sizer = GetSizer()) return sizer->CalcMin();
  return wxScrolled<wxPanel>::DoGetBestSize();
}

namespace {
// Lets every scroll panel below `window` give way to its least size; a notebook of them to the room
// its tabs take around the largest least page.
void LetScrollPanelsGiveWay(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    // A dialog owned by this window is among its children but has a layout of its own.
    if (child->IsTopLevel()) continue;
    if (auto* panel = dynamic_cast<CScrollPanel*>(child)) panel->SetMinSize(panel->GetLeastSize());
    LetScrollPanelsGiveWay(child);
    auto* book = dynamic_cast<wxBookCtrlBase*>(child);
    if (!book) continue;
    wxSize least;
    // An empty notebook, or one with any page that is not a scroll panel, keeps its minimum size.
    bool allScroll = book->GetPageCount() > 0;
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
      auto* page = dynamic_cast<CScrollPanel*>(book->GetPage(i));
      allScroll = allScroll && page;
      if (page) least.IncTo(page->GetLeastSize());
    }
    if (allScroll) book->SetMinSize(book->CalcSizeFromPage(least));
  }
}
}  // namespace

void FitWholeContents(wxTopLevelWindow& window, std::initializer_list<std::pair<wxWindow*, wxSize>> giveWay) {
  wxSizer* sizer = window.GetSizer();
  if (!sizer) return;
  // Must be measured before the minimums are lowered, as the same sizer reports less afterwards.
  const wxSize whole = window.ClientToWindowSize(sizer->CalcMin());
  LetScrollPanelsGiveWay(&window);
  // Comes after the walk, so a size given by the caller replaces one set there.
  for (const auto& [control, least] : giveWay) control->SetMinSize(least);
  window.SetMinSize(window.ClientToWindowSize(sizer->CalcMin()));
  window.SetSize(whole);
}

CLabelBox::CLabelBox(wxWindow* parent, const wxString& label) : wxStaticBox(parent, wxID_ANY, label) {}

wxSize CLabelBox::DoGetBestSize() const {
  int top = 0, other = 0;
  GetBordersForSizer(&top, &other);
  // With `top` 20, `other` 5 and a label of 60 x 16, the size starts at 10 x 25 and ends at 80 x
  // 25.
  wxSize size(2 * other, top + other);
  if (!GetLabel().empty()) {
    const wxSize label = GetTextExtent(GetLabel());
    // The frame's line runs on a little beside the label.
    size.x += label.x + 2 * other;
    size.y = std::max(size.y, label.y + other);
  }
  return size;
}
