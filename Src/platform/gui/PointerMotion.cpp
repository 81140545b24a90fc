#include "platform/gui/PointerMotion.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

void DropMotionHints(wxWindow* window) {
  GdkWindow* drawn = window->GTKGetDrawingWindow();
  if (!drawn) return;
  const int events = gdk_window_get_events(drawn);
  if (events & GDK_POINTER_MOTION_HINT_MASK)
    gdk_window_set_events(drawn, static_cast<GdkEventMask>(events & ~GDK_POINTER_MOTION_HINT_MASK));
}

}  // namespace

void ReportEveryPointerMotion(wxWindow* window) {
  if (!window) return;
  DropMotionHints(window);
  // The toolkit makes the window's drawing area when the window first goes on the screen (and again
  // after it was taken off), each time with its own event mask.
  window->Bind(wxEVT_CREATE, [window](wxWindowCreateEvent& event) {
    if (event.GetWindow() == window) DropMotionHints(window);
    event.Skip();
  });
}

void CapturePointerUnhinted(wxWindow* window) {
  if (!window || window->HasCapture()) return;
  window->CaptureMouse();
  // The toolkit's own grab asks for motion hints whatever the window's mask: while it holds, the
  // motions after a hint are dropped. The same grab again, on the same area, without them.
  GdkWindow* drawn = window->GTKGetDrawingWindow();
  if (!drawn || !window->HasCapture()) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(drawn));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_device_grab(pointer, drawn, GDK_OWNERSHIP_NONE, FALSE,
                  static_cast<GdkEventMask>(GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK),
                  nullptr, GDK_CURRENT_TIME);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
