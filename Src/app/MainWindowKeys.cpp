#include "app/MainWindowKeys.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include "app/CommandIds.h"

namespace {

// GTK gives the keys a window's controls leave alone to the accelerator groups of that window, where
// the main window's menus keep theirs: the window beside it gets the same groups, so its keys reach
// the menus exactly as the main window's own do, after the control with the keyboard and only to a
// command that is enabled. Groups the main window gained since (a menu made anew) are added at the
// next activation.
void ShareAcceleratorGroups(wxTopLevelWindow* from, wxTopLevelWindow* to) {
  GtkWidget* source = from->GetHandle();
  GtkWidget* target = to->GetHandle();
  if (!GTK_IS_WINDOW(source) || !GTK_IS_WINDOW(target)) return;
  for (GSList* g = gtk_accel_groups_from_object(G_OBJECT(source)); g; g = g->next) {
    auto* group = GTK_ACCEL_GROUP(g->data);
    if (!g_slist_find(gtk_accel_groups_from_object(G_OBJECT(target)), group))
      gtk_window_add_accel_group(GTK_WINDOW(target), group);
  }
}

// The command of the main window's menus that a key of the view runs: zoom in and out with the keys
// that type "+" and "-" (`typed`, whatever key of the keyboard makes it), the time steps with Page Up
// and Page Down (`keyCode`); 0 for every other key.
int ViewKeyCommand(int keyCode, wxUint32 typed, int modifiers) {
  // Shift types "+" on many keyboards; with Ctrl or Alt the key is another one.
  if (modifiers & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_META)) return 0;
  if (keyCode == WXK_PAGEUP) return ID_TIME_FORWARD;
  if (keyCode == WXK_PAGEDOWN) return ID_TIME_BACK;
  if (typed == '+') return ID_ZOOM_IN;
  if (typed == '-') return ID_ZOOM_OUT;
  return 0;
}

// A control that takes the key as typed text: a field the user can write in.
bool TakesText(wxObject* control) {
  auto* entry = dynamic_cast<wxTextEntry*>(control);
  return entry && entry->IsEditable();
}

}  // namespace

MainWindowKeys::MainWindowKeys(wxFrame* frame) : m_frame(frame) {
  wxEvtHandler::AddFilter(this);
  // A key no handler of its window took goes on to the application object, and comes here before the
  // toolkit's own handling of the control: a list has paged on Page Up by then, the slider has not.
  if (wxTheApp) wxTheApp->Bind(wxEVT_KEY_DOWN, &MainWindowKeys::OnKeyNobodyTook, this);
}

MainWindowKeys::~MainWindowKeys() {
  if (wxTheApp) wxTheApp->Unbind(wxEVT_KEY_DOWN, &MainWindowKeys::OnKeyNobodyTook, this);
  wxEvtHandler::RemoveFilter(this);
}

wxTopLevelWindow* MainWindowKeys::WindowBeside(wxObject* inside) const {
  auto* window = dynamic_cast<wxWindow*>(inside);
  auto* top = dynamic_cast<wxTopLevelWindow*>(window ? wxGetTopLevelParent(window) : nullptr);
  if (!top || top == m_frame) return nullptr;
  if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) return nullptr;
  for (wxWindow* owner = top->GetParent(); owner; owner = owner->GetParent())
    if (owner == m_frame) return top;
  return nullptr;
}

int MainWindowKeys::FilterEvent(wxEvent& event) {
  // A window has the keyboard only once it is active: its accelerators are in place before its first
  // key, whatever the window's own handlers do with the activation.
  if (event.GetEventType() == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive())
    if (wxTopLevelWindow* beside = WindowBeside(event.GetEventObject())) ShareAcceleratorGroups(m_frame, beside);
  return Event_Skip;
}

void MainWindowKeys::OnKeyNobodyTook(wxKeyEvent& event) {
  event.Skip();
  // The view's keys are no accelerators of the menus: a field of the main window takes "+" as text.
  // The key event's code names the key ("=" for the "+" typed with Shift); the toolkit's key value
  // is what it types.
  const int command = ViewKeyCommand(event.GetKeyCode(), gdk_keyval_to_unicode(event.GetRawKeyCode()),
                                     event.GetModifiers());
  if (!command || !WindowBeside(event.GetEventObject()) || TakesText(event.GetEventObject())) return;
  wxMenuBar* menus = m_frame->GetMenuBar();
  wxMenuItem* item = menus ? menus->FindItem(command) : nullptr;
  if (!item || !item->IsEnabled()) return;
  event.Skip(false);
  m_frame->ProcessCommand(item);
}
