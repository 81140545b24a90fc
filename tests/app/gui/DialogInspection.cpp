/*
 * Measures a window as the window system shows it and reports what it finds as test failures.
 * Inspect shows the window, waits for it to come to rest and only then checks layout, Tab order
 * and place, since GTK may still change its size before that. Inspector::Enter is called by
 * wxWidgets before a modal loop starts; it passes the dialog to Inspect and returns an answer, so
 * the loop never runs.
 */
#include "DialogInspection.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/msgdlg.h>

#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "LayoutCheck.h"
#include "TabOrderCheck.h"
#include "catalogue/SatDlg.h"
#include "settings/SettingControls.h"

namespace apptest {

namespace {

// Paints of a window counted, and whether it was given a new size or place since the last one.
struct Settling {
  int calmPaints = 0;
  bool configured = false;
  static void AfterPaint(GdkFrameClock*, gpointer data) {
    auto* s = static_cast<Settling*>(data);
    // A paint after a resize sets the count back to 0: resize, paint, paint, paint counts 0, 1, 2.
    s->calmPaints = s->configured ? 0 : s->calmPaints + 1;
    s->configured = false;
  }
  static gboolean Configured(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Settling*>(data)->configured = true;
    // FALSE lets the other handlers of the event run, the toolkit's own among them.
    return FALSE;
  }
};

}  // namespace

wxRect ShownRect(wxWindow* window) {
  GdkWindow* shown = window->GetHandle() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
  GdkRectangle r{};
  // Without a GDK window the rectangle stays all zero, which Inspect takes as not shown yet.
  if (shown) gdk_window_get_frame_extents(shown, &r);
  return wxRect(r.x, r.y, r.width, r.height);
}

bool WaitUntilSettled(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!shown) return false;
  GdkFrameClock* clock = gdk_window_get_frame_clock(shown);
  Settling settling;
  const gulong painted = g_signal_connect(clock, "after-paint", G_CALLBACK(Settling::AfterPaint), &settling);
  const gulong configured = g_signal_connect(widget, "configure-event", G_CALLBACK(Settling::Configured), &settling);
  const bool settled = kvtest::WaitUntil([&] {
    // An idle window is not painted, so each poll asks for a paint; otherwise the count might
    // never reach 2.
    gtk_widget_queue_draw(widget);
    return settling.calmPaints >= 2;
  });
  // Both handlers point at the local settling and must be gone before it is.
  g_signal_handler_disconnect(clock, painted);
  g_signal_handler_disconnect(widget, configured);
  return settled;
}

void Inspect(wxWindow* window, const std::string& name) {
  SCOPED_TRACE(name);
  window->Show();
  window->Raise();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return window->IsShownOnScreen() && ShownRect(window).width > 1; }));
  EXPECT_TRUE(WaitUntilSettled(window)) << name << " does not come to rest";
  wxTheApp->ProcessIdle();
  const bool allColumnsInView = dynamic_cast<wxDialog*>(window) && !dynamic_cast<CSatDlg*>(window);
  for (const std::string& fault : kvtest::LayoutFaults(window, allColumnsInView))
    ADD_FAILURE() << name << ": " << fault;
  for (const std::string& fault : kvtest::TabOrderFaults(window)) ADD_FAILURE() << name << ": " << fault;
  const wxRect shown = ShownRect(window);
  const wxRect screen = wxDisplay(0u).GetClientArea();
  EXPECT_LE(shown.width, screen.width) << name << " is wider than the screen";
  EXPECT_LE(shown.height, screen.height) << name << " is taller than the screen";
  EXPECT_TRUE(screen.Contains(shown)) << name << " at " << shown.x << "," << shown.y << " size " << shown.width << "x"
                                      << shown.height << " lies partly off the screen";
  kvtest::SaveScreenshot(window, "fit_" + name);
}

int Inspector::Enter(wxDialog* dialog) {
  // Message boxes return before the count, so seen and types leave them out.
  if (dynamic_cast<wxMessageDialogBase*>(dialog)) return wxID_OK;
  ++seen;
  types.emplace_back(typeid(*dialog));
  const std::string name = m_name + (seen > 1 ? "_" + std::to_string(seen) : "");
  Inspect(dialog, name);
  // Dialogs opened in here enter this method again with seen at 2 or more, so the step is not
  // repeated for them.
  if (m_inside && seen == 1) m_inside(dialog);
  // An angle's editor opens under the pointer, as a pop-up does.
  if (m_centredOn && !dynamic_cast<AngleEditorDialog*>(dialog)) {
    const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
    const wxPoint wanted = m_centredOn->GetScreenRect().GetPosition() + m_centredOn->GetSize() / 2;
    EXPECT_NEAR(centre.x, wanted.x, 10) << name << " is not centred over its window";
    EXPECT_NEAR(centre.y, wanted.y, 10) << name << " is not centred over its window";
  }
  // Inspect showed the dialog itself and no modal loop will end it, so it is hidden here.
  dialog->Hide();
  return wxID_CANCEL;
}

}  // namespace apptest
