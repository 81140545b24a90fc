#include "settings/Boxes.h"

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <map>
#include <memory>

const char* const kProgramName = "Kestravon";

wxString BoxTitle(const wxString& caption, wxWindow* parent) {
  if (!caption.empty()) return caption;
  wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
  if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && !dialog->GetTitle().empty()) return dialog->GetTitle();
  return kProgramName;
}

int ShowTitledMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  return wxMessageBox(text, BoxTitle(caption, parent), style, parent);
}

int ShowOrAnswerBox(const MessageBoxAnswer& answer, const wxString& text, const wxString& caption, long style,
                    wxWindow* parent) {
  const wxString title = BoxTitle(caption, parent);
  if (answer) return answer(text, title, style, parent);
  return ShowTitledMessageBox(text, title, style, parent);
}

namespace {

wxWindow* TopOf(wxWindow* window) { return window ? wxGetTopLevelParent(window) : nullptr; }

}  // namespace

FocusKept::FocusKept(wxWindow* over) {
  wxWindow* focus = wxWindow::FindFocus();
  m_focus = focus;
  m_top = focus ? TopOf(focus) : TopOf(over);
}

void FocusKept::Restore() {
  wxWindow* top = m_top.get();
  // A window that went, or was closed while the box was up, wants the keyboard no more; nor does one
  // still disabled by a box further out, which gives it back in turn.
  if (!top || top->IsBeingDeleted() || !top->IsShown() || !top->IsEnabled()) return;
  wxWindow* focus = m_focus.get();
  const bool focusUsable = focus && !focus->IsBeingDeleted() && TopOf(focus) == top && focus->IsShownOnScreen() &&
                           focus->IsEnabled() && focus->AcceptsFocus();
  // The window is made the active one first: without a window manager (and with some) the keyboard
  // is nowhere once the box has gone.
  auto* window = dynamic_cast<wxTopLevelWindow*>(top);
  if (window && !window->IsActive()) window->Raise();
  if (focusUsable) {
    if (wxWindow::FindFocus() != focus) focus->SetFocus();
  } else if (!wxWindow::FindFocus() || TopOf(wxWindow::FindFocus()) != top) {
    // The window's own choice: the control that last had the keyboard in it, else its first one.
    top->SetFocus();
  }
}

void PopupMenuThenSend(wxWindow& window, wxMenu& menu, const wxPoint& at) {
  int chosen = wxID_NONE, checked = -1;
  // Bound last, so asked first: the item is only noted here.
  auto note = [&](wxCommandEvent& event) {
    chosen = event.GetId();
    checked = event.GetInt();
  };
  menu.Bind(wxEVT_MENU, note);
  window.PopupMenu(&menu, at);
  menu.Unbind(wxEVT_MENU, note);
  if (chosen == wxID_NONE) return;
  const wxMenuItem* item = menu.FindItem(chosen);
  wxMenuInvokingWindowSetter invoking(menu, &window);
  menu.SendEvent(chosen, item && item->IsCheckable() ? checked : -1);
}

namespace {

class FocusReturnHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    m_kept[dialog] = std::make_unique<FocusKept>(dialog->GetParent());
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    auto it = m_kept.find(dialog);
    if (it == m_kept.end()) return;
    std::unique_ptr<FocusKept> kept = std::move(it->second);
    m_kept.erase(it);
    kept->Restore();
  }

 private:
  // By dialog: a hook registered later may answer a dialog in place of showing it, and the dialog
  // then never ends here.
  std::map<wxDialog*, std::unique_ptr<FocusKept>> m_kept;
};

}  // namespace

void ReturnFocusAfterModalDialogs() {
  // For the life of the process: the toolkit's list of hooks may already be gone when static objects
  // are destroyed.
  static FocusReturnHook* hook = nullptr;
  if (hook) return;
  hook = new FocusReturnHook;
  hook->Register();
}

namespace {

// GTK puts a tooltip below the pointer, over the control under the one it tells about, and takes it
// down only once the pointer's move away has been handled. A dialog shown again under a pointer left
// on a field (closed by Enter there) shows that field's tooltip at once: a click straight into the
// field below went to the tooltip, which only went away, and the field never got the keyboard, so
// what the user typed next was lost. A tooltip that takes no input leaves the click to the control.
gboolean LetClicksThrough(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  auto* widget = GTK_WIDGET(g_value_get_object(&params[0]));
  if (GTK_IS_WINDOW(widget) && gtk_window_get_type_hint(GTK_WINDOW(widget)) == GDK_WINDOW_TYPE_HINT_TOOLTIP) {
    cairo_region_t* nothing = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, nothing);
    cairo_region_destroy(nothing);
  }
  return TRUE;  // for every tooltip to come
}

// Runs `hook` at every emission of the widgets' signal from now on, whatever widget (a window of any
// kind included) emits it.
void HookEveryWidget(const char* signal, GSignalEmissionHook hook) {
  g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));
  g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, hook, nullptr, nullptr);
}

}  // namespace

void LetClicksThroughTooltips() {
  // Every tooltip window is mapped before it shows, whichever control or toolkit part made it.
  static const bool installed = (HookEveryWidget("map", LetClicksThrough), true);
  (void)installed;
}

namespace {

// GTK lets a window made insensitive go of its grab, the hold through which a modal window keeps
// every other window from taking input, and does not take it back when the window is enabled again:
// after a progress window shown from a modal dialog had gone, the main window took clicks again while
// the dialog was still open. A modal window that is enabled again takes its hold back. Windows are
// enabled again outer first, as they were shown, so that the innermost one holds last.
gboolean TakeBackModalHold(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  auto* widget = GTK_WIDGET(g_value_get_object(&params[0]));
  const auto before = static_cast<GtkStateFlags>(g_value_get_flags(&params[1]));
  if (GTK_IS_WINDOW(widget) && (before & GTK_STATE_FLAG_INSENSITIVE) && gtk_widget_is_sensitive(widget) &&
      gtk_window_get_modal(GTK_WINDOW(widget)) && gtk_widget_get_visible(widget) && !gtk_widget_has_grab(widget))
    gtk_grab_add(widget);
  return TRUE;  // for every window to come
}

}  // namespace

void KeepModalDialogsModal() {
  static const bool installed = (HookEveryWidget("state-flags-changed", TakeBackModalHold), true);
  (void)installed;
}

CProgressBox::CProgressBox(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style)
    : FocusKeptFirst(parent), wxProgressDialog(BoxTitle(title, parent), message, maximum, parent, style) {}

CProgressBox::~CProgressBox() {
  // The windows under the box take the keyboard only once they are enabled again, which the toolkit
  // would do only after this.
  ReenableOtherWindows();
  Hide();
  kept.Restore();
}
