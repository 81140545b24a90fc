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
