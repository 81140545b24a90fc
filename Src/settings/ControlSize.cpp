#include "settings/ControlSize.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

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

// The window's size, made no larger than the screen where its least size allows.
wxSize FitToScreen(wxWindow* window, const wxRect& screen) {
  const wxSize size = window->GetSize();
  if (size.x <= screen.width && size.y <= screen.height) return size;
  const wxSize least = window->GetMinSize();
  wxSize fitted = size;
  fitted.DecTo(wxSize(std::max(screen.width, least.x), std::max(screen.height, least.y)));
  window->SetSize(fitted);
  return window->GetSize();
}

wxPoint KeptOnScreen(wxPoint at, const wxSize& size, const wxRect& screen) {
  at.x = std::max(screen.x, std::min(at.x, screen.GetRight() + 1 - size.x));
  at.y = std::max(screen.y, std::min(at.y, screen.GetBottom() + 1 - size.y));
  return at;
}

// The top left corner a window of that size is meant to have, before it is kept on the screen.
using PlaceRule = std::function<wxPoint(wxWindow* window, const wxSize& size)>;

struct Placement {
  PlaceRule rule;
  wxPoint at;            // where it was put last
  wxSize size;           // its size then, or once it had come to that place
  wxSize client;         // its client size then
  bool mapping = false;  // put while hidden and not shown since
  bool replacing = false;  // being fitted and placed again for a frame it was given
  // Shown and come to where it was put: what changes from now on is the user's doing. Until then the
  // toolkit and the window manager may still move it and size it as they bring it to the screen.
  bool settled = false;
};

std::map<wxWindow*, Placement>& Placements() {
  static std::map<wxWindow*, Placement> placements;
  return placements;
}

// Settles a window shown at its place once it has its size there too: the size it was given, or the
// one the toolkit gives it with the first size notice there (a window manager may make it a little
// larger or smaller). Before that its size may still be a toolkit's stand-in of a few pixels.
void Settle(wxWindow* window, bool sizeNotice) {
  const auto placed = Placements().find(window);
  if (placed == Placements().end()) return;
  Placement& p = placed->second;
  if (p.settled || p.mapping || window->GetPosition() != p.at) return;
  if (!sizeNotice && window->GetSize() != p.size) return;
  p.settled = true;
  p.size = window->GetSize();
}

void NoteFrame(wxWindow* window);
bool ResizeForKnownFrame(wxWindow* window, const wxSize& size);

void OnPlacedWindowMove(wxMoveEvent& event) {
  event.Skip();
  auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
  NoteFrame(window);
  Settle(window, false);
}

// GTK gives some controls their own font only once their window is on the screen (the fixed-pitch
// texts of the satellite information), and the window grows to hold them then: measured before, the
// window would have been placed for a size it does not keep. A window that still stands where it was
// put and has grown to what its contents ask is placed again by the same rule; one the user has moved
// or sized is only kept on the screen.
//
// The toolkit sizes a window it has not shown yet for the frame that the window last shown with the
// same decorations had; the window manager may give it another (a dialog the user may resize has a
// taller bottom edge than one he may not), and once it knows the toolkit keeps the client area and
// makes the window larger or smaller by the difference. A window that stands where it was put, grown
// or shrunk with its client area unchanged, is fitted to the screen and placed again by the same rule;
// one the user may resize is given back the size it was given, framed (its content fits any size down
// to its least), as at every later showing, when its frame is known before it is shown.
void OnPlacedWindowSize(wxSizeEvent& event) {
  event.Skip();
  auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
  const auto placed = Placements().find(window);
  if (placed == Placements().end()) return;
  Placement& p = placed->second;
  if (p.replacing) return;
  NoteFrame(window);
  const wxRect screen = ScreenArea(window);
  if (window->GetPosition() == p.at && window->GetSize() != p.size &&
      window->GetClientSize() == p.client) {
    if (ResizeForKnownFrame(window, p.size)) return;
    p.replacing = true;
    const wxSize fitted = FitToScreen(window, screen);
    window->Move(KeptOnScreen(p.rule(window, fitted), fitted, screen));
    p.replacing = false;
    p.at = window->GetPosition();
    p.size = window->GetSize();
    p.client = window->GetClientSize();
    Settle(window, true);
    return;
  }
  Settle(window, true);
  const wxSize size = window->GetSize();
  const wxPoint now = window->GetPosition();
  const bool asPut = now == placed->second.at && size == window->GetBestSize();
  // Grown by its contents where it was put: still as the program put it.
  if (asPut) placed->second.size = size;
  const wxPoint at = KeptOnScreen(asPut ? placed->second.rule(window, size) : now, size, screen);
  if (at == now) return;
  window->Move(at);
  placed->second.at = window->GetPosition();
  placed->second.size = window->GetSize();
}

void OnPlacedWindowDestroyed(wxWindowDestroyEvent& event) {
  event.Skip();
  Placements().erase(event.GetWindow());
}

// The room the window manager's frame takes around a shown window (width and height together); none
// before the manager has framed it.
wxSize FrameAround(GdkWindow* shown) {
  if (!shown) return wxSize();
  GdkRectangle framed;
  gdk_window_get_frame_extents(shown, &framed);
  return wxSize(std::max(0, framed.width - gdk_window_get_width(shown)),
                std::max(0, framed.height - gdk_window_get_height(shown)));
}

// What the window manager's frame around a window that the user may resize depends on: the kind of
// window it is told (a dialog, a main window) and the buttons and edges it is asked to draw.
struct FrameKind {
  GdkWindowTypeHint hint;
  long decorations;
  bool operator<(const FrameKind& other) const {
    return std::tie(hint, decorations) < std::tie(other.hint, other.decorations);
  }
};

FrameKind FrameKindOf(wxWindow* window) {
  constexpr long kDecorations = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                                wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW | wxBORDER_MASK;
  return FrameKind{gtk_window_get_type_hint(GTK_WINDOW(window->GetHandle())),
                   window->GetWindowStyleFlag() & kDecorations};
}

// The frame the window manager gave the last shown window of each kind that the user may resize
// (width and height together).
std::map<FrameKind, wxSize>& KnownFrames() {
  static std::map<FrameKind, wxSize> frames;
  return frames;
}

// Noted while GTK has the window shown, from the frame extents the manager states (before it has framed
// the window they are not there yet, and once it lets go of a hidden one they are nothing). Not for a
// window maximised, which the manager may frame otherwise.
void NoteFrame(wxWindow* window) {
  auto* top = dynamic_cast<wxTopLevelWindow*>(window);
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!top || !widget || !GTK_IS_WINDOW(widget) || !top->HasFlag(wxRESIZE_BORDER) || !gtk_widget_get_mapped(widget))
    return;
  GdkWindow* shown = gtk_widget_get_window(widget);
  if (!shown || (gdk_window_get_state(shown) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN))) return;
  const wxSize frame = FrameAround(shown);
  if (frame != wxSize()) KnownFrames()[FrameKindOf(window)] = frame;
}

// The manager states a window's frame once it has framed it, and a window that then already has the
// size and place it was given hears of no move or size: the frame is noted when it is stated. Noted
// only at moves and sizes, the frame of a dialog that came whole at its first showing stayed unknown,
// and after a window framed otherwise it came at another size.
gboolean OnFrameStated(GtkWidget*, GdkEventProperty* event, gpointer window) {
  static const GdkAtom extents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
  if (event->atom == extents && event->state == GDK_PROPERTY_NEW_VALUE) NoteFrame(static_cast<wxWindow*>(window));
  return FALSE;
}

// The toolkit sizes a window it has not shown for the frame of the window last shown with the same
// decorations, and a window the user may resize is framed alike whether he may resize it or not in
// the toolkit's eyes: after a dialog without a bottom edge to drag (the options), the database dialog
// was made for a frame 4 pixels lower than its own, and came 4 pixels taller than the size it was
// given, and so centred 2 pixels higher, at every showing after the options. Given the frame the
// manager gave the last window of its kind, the window is sized so that, framed, it has `size`. Not
// while the toolkit knows no frame for it: it then waits for the manager's word before it shows the
// window, and keeps its size itself.
void SizeForKnownFrame(wxWindow* window, const wxSize& size) {
  GtkWidget* widget = window->GetHandle();
  if (window->IsShown() || !window->HasFlag(wxRESIZE_BORDER) || !widget || !GTK_IS_WINDOW(widget)) return;
  const auto known = KnownFrames().find(FrameKindOf(window));
  if (known == KnownFrames().end()) return;
  wxSize inner;
  gtk_window_get_size(GTK_WINDOW(widget), &inner.x, &inner.y);
  const wxSize assumed = window->GetSize() - inner;
  if (assumed.y > 0 && assumed != known->second) window->SetSize(size + assumed - known->second);
}

// A shown window the user may resize, of a kind whose frame is known, is given the size that, framed,
// is `size`; GTK's own size of a window leaves the frame out, and the toolkit's record of the frame may
// still be the one it wrongly assumed.
bool ResizeForKnownFrame(wxWindow* window, const wxSize& size) {
  GtkWidget* widget = window->GetHandle();
  if (!window->HasFlag(wxRESIZE_BORDER) || !widget || !GTK_IS_WINDOW(widget)) return false;
  const auto known = KnownFrames().find(FrameKindOf(window));
  if (known == KnownFrames().end()) return false;
  const wxSize inner = size - known->second;
  // After the toolkit has done with the frame it was told of: it then sizes the window itself.
  window->CallAfter([widget, inner] { gtk_window_resize(GTK_WINDOW(widget), inner.x, inner.y); });
  return true;
}

// A file or folder chooser of GTK's own: GTK sizes and places it itself, the file chooser at a size
// of its own that on a 1280 x 800 screen is taller than the screen (its least size is far smaller).
// Each time it is given a size and place, one whose frame reaches past the screen's work area is made
// to fit and moved onto it. The size GTK is asked for leaves out the manager's frame (its title bar):
// until the manager has framed the chooser, the frame of the window it stands over is taken, which
// the same manager draws alike.
gboolean KeepGtkWindowOnScreen(GtkWidget* widget, GdkEvent*, gpointer) {
  GtkWindow* gtkWindow = GTK_WINDOW(widget);
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* shown = gtk_widget_get_window(widget);
  GdkMonitor* monitor = shown ? gdk_display_get_monitor_at_window(display, shown) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return FALSE;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  wxSize frame = FrameAround(shown);
  if (frame == wxSize())
    if (GtkWindow* parent = gtk_window_get_transient_for(gtkWindow))
      frame = FrameAround(gtk_widget_get_window(GTK_WIDGET(parent)));
  wxSize size;
  wxPoint at;
  gtk_window_get_size(gtkWindow, &size.x, &size.y);
  // The place of the frame's top left corner (the window's gravity is the toolkit's north-west).
  gtk_window_get_position(gtkWindow, &at.x, &at.y);
  const wxRect screen(area.x, area.y, area.width, area.height);
  wxSize fitted = size;
  fitted.DecTo(screen.GetSize() - frame);
  if (fitted != size) gtk_window_resize(gtkWindow, fitted.x, fitted.y);
  const wxPoint kept = KeptOnScreen(at, fitted + frame, screen);
  if (kept != at) gtk_window_move(gtkWindow, kept.x, kept.y);
  return FALSE;
}

bool IsGtkOwnDialog(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  return widget && GTK_IS_FILE_CHOOSER(widget);
}

void KeepGtkDialogOnScreen(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  static const char* const kKept = "kv-kept-on-screen";
  if (g_object_get_data(G_OBJECT(widget), kKept)) return;
  g_object_set_data(G_OBJECT(widget), kKept, widget);
  gtk_widget_add_events(widget, GDK_STRUCTURE_MASK);
  g_signal_connect(widget, "configure-event", G_CALLBACK(KeepGtkWindowOnScreen), nullptr);
}

// GTK shows a window at the place it was given unless a notice of another place came first. The
// toolkit, before it first shows a window of a kind whose frame it does not know yet (after another
// window of that kind was hidden, the frame it knew is forgotten), asks the window manager what frame
// the window will have; a manager may answer with a notice that has the window at the top left corner
// of the screen, where GTK then shows it. The place is given once more as the window is shown.
bool IsMaximized(GtkWidget* widget) {
  GdkWindow* shown = gtk_widget_get_window(widget);
  return shown && (gdk_window_get_state(shown) & GDK_WINDOW_STATE_MAXIMIZED);
}

void OnPlacedWindowMap(GtkWidget* widget, gpointer window) {
  const auto placed = Placements().find(static_cast<wxWindow*>(window));
  if (placed == Placements().end() || !placed->second.mapping || IsMaximized(widget)) return;
  gtk_window_move(GTK_WINDOW(widget), placed->second.at.x, placed->second.at.y);
}

gboolean OnPlacedWindowMapped(GtkWidget*, GdkEvent*, gpointer window) {
  const auto placed = Placements().find(static_cast<wxWindow*>(window));
  if (placed == Placements().end() || !placed->second.mapping) return FALSE;
  placed->second.mapping = false;
  Settle(placed->first, false);
  return FALSE;
}

void FollowMapping(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  static const char* const kFollowed = "kv-placed-map-followed";
  if (!widget || !GTK_IS_WINDOW(widget) || g_object_get_data(G_OBJECT(widget), kFollowed)) return;
  g_object_set_data(G_OBJECT(widget), kFollowed, widget);
  g_signal_connect(widget, "map", G_CALLBACK(OnPlacedWindowMap), window);
  gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(widget, "property-notify-event", G_CALLBACK(OnFrameStated), window);
  g_signal_connect(widget, "map-event", G_CALLBACK(OnPlacedWindowMapped), window);
}

// A window manager lets go of a window that is hidden, and says so by setting the window's frame
// extents to nothing. The toolkit takes any notice of a window's frame extents for the frame of every
// window decorated alike, so after a dialog was hidden (closed, or kept for its next showing) it held
// the next dialog's frame to be nothing: it showed that one only once the manager had answered about
// its frame, having reported it meanwhile at the screen's top left corner and at sizes of its own (a
// few pixels, its least size), and sized it without its title bar. What a hidden window hears about
// its frame says nothing of frames: the toolkit's handler of those notices is held from the moment a
// window is hidden until it is shown again.
using HandlerIds = std::vector<gulong>;
constexpr const char* kHeldFrameNotices = "kv-held-frame-notices";

void HoldFrameNotices(GObject* object, bool hold) {
  if (!GTK_IS_WINDOW(object) || gtk_window_get_window_type(GTK_WINDOW(object)) != GTK_WINDOW_TOPLEVEL) return;
  static const guint notice = g_signal_lookup("property-notify-event", GTK_TYPE_WIDGET);
  auto* held = static_cast<HandlerIds*>(g_object_get_data(object, kHeldFrameNotices));
  if (hold && !held) {
    auto ids = std::make_unique<HandlerIds>();
    while (const gulong id = g_signal_handler_find(
               object, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED), notice, 0, nullptr, nullptr,
               nullptr)) {
      g_signal_handler_block(object, id);
      ids->push_back(id);
    }
    g_object_set_data_full(object, kHeldFrameNotices, ids.release(),
                           [](gpointer data) { delete static_cast<HandlerIds*>(data); });
  } else if (!hold && held) {
    for (const gulong id : *held) g_signal_handler_unblock(object, id);
    g_object_set_data(object, kHeldFrameNotices, nullptr);
  }
}

template <bool hold>
gboolean OnWindowMapChange(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count > 0 && G_VALUE_HOLDS_OBJECT(&values[0])) HoldFrameNotices(G_OBJECT(g_value_get_object(&values[0])), hold);
  return TRUE;  // stays for every later emission
}

}  // namespace

void KeepFramesOfHiddenWindows() {
  static const bool installed = [] {
    g_signal_add_emission_hook(g_signal_lookup("unmap", GTK_TYPE_WIDGET), 0, OnWindowMapChange<true>, nullptr,
                               nullptr);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnWindowMapChange<false>, nullptr,
                               nullptr);
    return true;
  }();
  (void)installed;
}

namespace {

void Place(wxWindow* window, const PlaceRule& rule) {
  KeepFramesOfHiddenWindows();
  if (IsGtkOwnDialog(window)) {
    // GTK itself centres it over its parent.
    KeepGtkDialogOnScreen(window);
    return;
  }
  const wxRect screen = ScreenArea(window);
  const wxSize size = FitToScreen(window, screen);
  SizeForKnownFrame(window, size);
  const wxPoint at = KeptOnScreen(rule(window, size), size, screen);
  window->Move(at);
  // The toolkit passes a move on to GTK only when it changes the place it has on record: a window made
  // at the place it is put here (a dialog opened where the user left it) would be left to GTK, which
  // centres a dialog over its parent when it is first shown.
  if (GtkWidget* widget = window->GetHandle(); widget && GTK_IS_WINDOW(widget) && !window->IsShown())
    gtk_window_move(GTK_WINDOW(widget), at.x, at.y);
  auto& placements = Placements();
  const bool known = placements.count(window) > 0;
  const bool shown = window->IsShown();
  placements[window] = Placement{rule, window->GetPosition(), size, window->GetClientSize(), !shown, false, shown};
  FollowMapping(window);
  if (known) return;
  window->Bind(wxEVT_SIZE, &OnPlacedWindowSize);
  window->Bind(wxEVT_MOVE, &OnPlacedWindowMove);
  window->Bind(wxEVT_DESTROY, &OnPlacedWindowDestroyed);
}

// Where the window system shows a top-level window, its frame included. The toolkit's own record of a
// window's place may be off by the frame while the frame sizes it knows are in doubt.
wxRect ShownFrame(wxWindow* window) {
  GdkWindow* shown = window->IsTopLevel() && window->GetHandle() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
  if (!shown || !gdk_window_is_visible(shown)) return window->GetScreenRect();
  GdkRectangle frame;
  gdk_window_get_frame_extents(shown, &frame);
  return wxRect(frame.x, frame.y, frame.width, frame.height);
}

// Centred over `over` when it is on the screen (hidden, or not yet shown, it gives no place to centre
// on), else over the screen.
PlaceRule CentredOver(wxWindow* over) {
  return [over](wxWindow* w, const wxSize& size) {
    const wxRect around = over && over->IsShownOnScreen() ? ShownFrame(over) : ScreenArea(w);
    return wxPoint(around.x + (around.width - size.x) / 2, around.y + (around.height - size.y) / 2);
  };
}

}  // namespace

bool MovedSincePlaced(wxWindow* window) {
  const auto placed = Placements().find(window);
  return placed != Placements().end() && placed->second.settled && window->GetPosition() != placed->second.at;
}

bool SizedSincePlaced(wxWindow* window) {
  const auto placed = Placements().find(window);
  return placed != Placements().end() && placed->second.settled && window->GetSize() != placed->second.size;
}

void MoveOnScreen(wxWindow* window, const wxPoint& where) {
  Place(window, [where](wxWindow*, const wxSize&) { return where; });
}

void PlaceCentred(wxWindow* window, CentreOver over) {
  // A dialog opened by a button is centred over the button's window, not over the button: over a
  // button at the bottom of a page it would stand at the screen's bottom edge.
  wxWindow* parent = window->GetParent();
  Place(window, CentredOver(over == CentreOver::Parent && parent ? wxGetTopLevelParent(parent) : nullptr));
}

void PlaceWhereLeft(wxTopLevelWindow* window, const wxPoint& where, bool maximized, wxWindow* over) {
  if (where == wxDefaultPosition)
    Place(window, CentredOver(over ? over : wxGetTopLevelParent(window->GetParent())));
  else
    MoveOnScreen(window, where);
  // Maximised over that place: restored, it comes back there.
  if (maximized) window->Maximize();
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
