#include "settings/DialogKeys.h"

#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool IsEnterKey(int key) { return key == WXK_RETURN || key == WXK_NUMPAD_ENTER; }
bool IsSpaceKey(int key) { return key == WXK_SPACE || key == WXK_NUMPAD_SPACE; }

// The controls of `window` that Tab stops at, in the order of the window tree, which is the order the
// toolkit gives the Tab key. A table, a notebook's tabs and a control made of parts of its own are one
// stop each; boxes and panels only hold stops. Of a notebook only the page shown counts.
void CollectTabStops(wxWindow* window, std::vector<wxWindow*>& stops) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
    const bool leaf = child->GetChildren().empty();
    const bool stop = child->CanAcceptFocusFromKeyboard() &&
                      (leaf || dynamic_cast<wxGrid*>(child) || dynamic_cast<wxBookCtrlBase*>(child) ||
                       (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxStaticBox*>(child)));
    if (stop) stops.push_back(child);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
      if (wxWindow* page = book->GetCurrentPage()) CollectTabStops(page, stops);
    } else if (!stop && !leaf) {
      CollectTabStops(child, stops);
    }
  }
}

// ---- Rows the keys act on ----

// The list, check list or table that `window` is or is a part of (a list's rows, a table's cells and
// the editor open in one of them); null for any other control.
wxWindow* RowControlOf(wxWindow* window) {
  for (int up = 0; up < 3 && window && !window->IsTopLevel(); ++up, window = window->GetParent())
    if (dynamic_cast<wxGrid*>(window) || dynamic_cast<wxListCtrl*>(window) || dynamic_cast<wxListBox*>(window))
      return window;
  return nullptr;
}

// The row and column the keyboard is on in a list (column 0), a check list (column 0) or a table;
// row -1 for none.
struct RowPlace {
  long row = -1;
  int col = -1;
  bool operator==(const RowPlace& other) const { return row == other.row && col == other.col; }
  bool operator!=(const RowPlace& other) const { return !(*this == other); }
};

RowPlace CursorOf(wxWindow* rows) {
  RowPlace at;
  if (auto* grid = dynamic_cast<wxGrid*>(rows)) {
    at = {grid->GetGridCursorRow(), grid->GetGridCursorCol()};
  } else if (auto* list = dynamic_cast<wxListCtrl*>(rows)) {
    at = {list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 0};
  } else if (auto* box = dynamic_cast<wxListBox*>(rows)) {
    GtkTreePath* path = nullptr;
    gtk_tree_view_get_cursor(box->m_treeview, &path, nullptr);
    if (path && gtk_tree_path_get_depth(path) > 0) at = {gtk_tree_path_get_indices(path)[0], 0};
    if (path) gtk_tree_path_free(path);
  }
  return at.row < 0 ? RowPlace() : at;
}

// The window of the control that takes its keys and clicks: a list's rows, a table's cells.
wxWindow* KeysPartOf(wxWindow* rows) {
  if (auto* grid = dynamic_cast<wxGrid*>(rows)) return grid->GetGridWindow();
  if (dynamic_cast<wxListCtrl*>(rows))
    for (wxWindow* child : rows->GetChildren())
      if (child->CanAcceptFocus()) return child;
  return rows;
}

// Whether the event the toolkit is handling now is the user's own in the control: a key pressed while
// the keyboard is in it (with `tabOnly`, only the Tab or Shift+Tab that brought the keyboard there), or
// a click in it. A move the program makes (filling the control, giving it the keyboard) is none, also
// while it answers the user's click elsewhere.
bool UsersOwnActIn(wxWindow* control, bool tabOnly) {
  GtkWidget* widget = control->GetHandle();
  GdkEvent* event = widget ? gtk_get_current_event() : nullptr;
  if (!event) return false;
  bool own = false;
  switch (event->type) {
    case GDK_KEY_PRESS: {
      GtkWidget* top = gtk_widget_get_toplevel(widget);
      GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
      const guint key = event->key.keyval;
      own = focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)) &&
            (!tabOnly || key == GDK_KEY_Tab || key == GDK_KEY_ISO_Left_Tab || key == GDK_KEY_KP_Tab);
      break;
    }
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
      gpointer data = nullptr;
      if (event->any.window) gdk_window_get_user_data(event->any.window, &data);
      GtkWidget* at = data && GTK_IS_WIDGET(data) ? GTK_WIDGET(data) : nullptr;
      own = !tabOnly && at && (at == widget || gtk_widget_is_ancestor(at, widget));
      break;
    }
    default:
      break;
  }
  gdk_event_free(event);
  return own;
}

// A cell of the table holding a tick the user can change.
bool IsTickCell(wxGrid* grid, const RowPlace& cell) {
  if (cell.row < 0 || cell.col < 0 || !grid->IsEditable() || grid->IsCellEditControlShown() ||
      grid->IsReadOnly(cell.row, cell.col))
    return false;
  wxGridCellEditor* editor = grid->GetCellEditor(cell.row, cell.col);
  const bool tick = dynamic_cast<wxGridCellBoolEditor*>(editor) != nullptr;
  editor->DecRef();
  return tick;
}

// Keys that act on the row the keyboard is on: Space and Enter tick a check list's row or choose a
// list's row as a double click does (Enter comes this far only where the dialog has no button for
// it); Space, + and - tick a table's box.
bool ActsOnRow(wxWindow* rows, const wxKeyEvent& key) {
  const int code = key.GetKeyCode();
  if (auto* grid = dynamic_cast<wxGrid*>(rows)) {
    const bool tickKey = IsSpaceKey(code) || code == '+' || code == '-' || code == WXK_NUMPAD_ADD ||
                         code == WXK_NUMPAD_SUBTRACT;
    return tickKey && IsTickCell(grid, CursorOf(grid));
  }
  return (IsSpaceKey(code) || IsEnterKey(code)) && !key.ControlDown() && !key.AltDown();
}

void OnCursorChanged(GtkTreeView*, gpointer moved) { (*static_cast<std::function<void()>*>(moved))(); }
void ForgetCursorWatch(gpointer moved, GClosure*) { delete static_cast<std::function<void()>*>(moved); }

// Keeps the row keys of a list, check list or table to the row the user moved to; once per control.
void GuardRows(wxWindow* rows) {
  GObject* widget = G_OBJECT(rows->GetHandle());
  static const char* const kGuarded = "kestravon-row-keys";
  if (!widget || g_object_get_data(widget, kGuarded)) return;
  g_object_set_data(widget, kGuarded, GINT_TO_POINTER(1));
  auto chosen = std::make_shared<RowPlace>();
  wxWindow* keys = KeysPartOf(rows);

  // Every move of the keyboard among the rows: the user's own makes that row his, any other leaves
  // him none.
  auto moved = [rows, chosen](const RowPlace& to) { *chosen = UsersOwnActIn(rows, false) ? to : RowPlace(); };
  if (auto* grid = dynamic_cast<wxGrid*>(rows)) {
    grid->Bind(wxEVT_GRID_SELECT_CELL, [moved](wxGridEvent& event) {
      event.Skip();
      moved({event.GetRow(), event.GetCol()});
    });
  } else if (auto* list = dynamic_cast<wxListCtrl*>(rows)) {
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, [moved](wxListEvent& event) {
      event.Skip();
      moved({event.GetIndex(), 0});
    });
  } else if (auto* box = dynamic_cast<wxListBox*>(rows)) {
    g_signal_connect_data(box->m_treeview, "cursor-changed", G_CALLBACK(OnCursorChanged),
                          new std::function<void()>([rows, moved] { moved(CursorOf(rows)); }), ForgetCursorWatch,
                          GConnectFlags(0));
  }
  // Tab into the control puts the user on the row it shows as his; a click on the row the keyboard is
  // on already moves nothing, and makes that row his as well.
  keys->Bind(wxEVT_SET_FOCUS, [rows, chosen](wxFocusEvent& event) {
    event.Skip();
    if (UsersOwnActIn(rows, true)) *chosen = CursorOf(rows);
  });
  keys->Bind(wxEVT_LEFT_DOWN, [rows, chosen](wxMouseEvent& event) {
    event.Skip();
    rows->CallAfter([rows, chosen] { *chosen = CursorOf(rows); });
  });
  const auto guard = [rows, chosen](wxKeyEvent& event) {
    if (ActsOnRow(rows, event) && CursorOf(rows) != *chosen) return;
    event.Skip();
  };
  keys->Bind(wxEVT_KEY_DOWN, guard);
  keys->Bind(wxEVT_CHAR, guard);
}

void GuardEveryRowControl(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (RowControlOf(child) == child)
      GuardRows(child);
    else
      GuardEveryRowControl(child);
  }
}

// ---- Enter ----

// Whether the control acts on Enter in place of the dialog's Enter button: a list's row, a check
// list's tick, a table's cell while no editor is open in it, a toggle, a choice's pop-up.
bool EnterActsInPlace(wxWindow* focus) {
  if (wxWindow* rows = RowControlOf(focus)) {
    auto* grid = dynamic_cast<wxGrid*>(rows);
    return !grid || !grid->IsCellEditControlShown();
  }
  if (auto* combo = dynamic_cast<wxComboBox*>(focus)) return combo->HasFlag(wxCB_READONLY);
  return dynamic_cast<wxToggleButtonBase*>(focus) || dynamic_cast<wxChoice*>(focus) ||
         dynamic_cast<wxCheckBox*>(focus) || dynamic_cast<wxRadioButton*>(focus) ||
         dynamic_cast<wxRadioBox*>(focus) || dynamic_cast<wxBookCtrlBase*>(focus);
}

// ---- Where the keyboard starts ----

// A field the user types into.
bool IsTypedField(wxWindow* window) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(window)) return text->IsEditable();
  if (auto* combo = dynamic_cast<wxComboBox*>(window)) return !combo->HasFlag(wxCB_READONLY);
  return false;
}

// A one-line field whose Enter is the dialog's.
bool IsPlainField(wxWindow* window) {
  auto* text = dynamic_cast<wxTextCtrl*>(window);
  if (text) return IsTypedField(text) && !text->IsMultiLine() && !text->HasFlag(wxTE_PROCESS_ENTER);
  return IsTypedField(window) && !window->HasFlag(wxTE_PROCESS_ENTER);
}

// The innermost control of `top` whose widget is or holds `widget`.
wxWindow* ControlOfWidget(wxWindow* top, GtkWidget* widget) {
  for (wxWindow* child : top->GetChildren()) {
    GtkWidget* own = child->GetHandle();
    if (child->IsTopLevel() || !own || (own != widget && !gtk_widget_is_ancestor(widget, own))) continue;
    wxWindow* inner = ControlOfWidget(child, widget);
    return inner ? inner : child;
  }
  return nullptr;
}

// Where the dialog would open with the keyboard on anything but a field to type in or its Enter button
// (a list, a tick, a table, a choice, another button), the keyboard goes to its first one-line field
// whose Enter is the dialog's, else to the Enter button.
void PlaceOpeningKeyboard(wxDialog* dialog) {
  std::vector<wxWindow*> stops;
  CollectTabStops(dialog, stops);
  GtkWidget* focus = dialog->GetHandle() ? gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle())) : nullptr;
  wxWindow* at = focus ? ControlOfWidget(dialog, focus) : nullptr;
  // Without one of the dialog's choosing, the keyboard goes where Tab goes first.
  if (!at && !stops.empty()) at = stops.front();
  auto* enter = dynamic_cast<wxButton*>(dialog->GetDefaultItem());
  if (!enter || !enter->IsShown() || !enter->IsEnabled()) enter = nullptr;
  if (!at || IsTypedField(at) || (enter && at == enter)) return;
  const auto field = std::find_if(stops.begin(), stops.end(), IsPlainField);
  wxWindow* target = field != stops.end() ? *field : enter;
  if (target) target->SetFocus();
}

}  // namespace

void SetDialogKeys(wxDialog* dialog, wxWindowID enterId, wxWindowID escapeId) {
  // Left to the toolkit, Escape looks for a button with the toolkit's own Cancel id and finds none in
  // a dialog whose buttons carry ids of their own.
  dialog->SetEscapeId(escapeId);
  // The toolkit presses the default button for a field made to read Enter whose Enter nobody took,
  // which closes the dialog under the user's hands (a search field, a date being added).
  dialog->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});
  // Each time it is shown: the dialog's controls are all there, and the toolkit has chosen where the
  // keyboard goes.
  dialog->Bind(wxEVT_INIT_DIALOG, [dialog](wxInitDialogEvent& event) {
    event.Skip();
    GuardEveryRowControl(dialog);
    PlaceOpeningKeyboard(dialog);
  });
  if (enterId == wxID_NONE) return;
  // GTK's one-line fields press the default button on Enter.
  if (auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(enterId))) button->SetDefault();
  // A list, a check list, a table and a toggle take Enter for themselves (a row chosen or ticked, a
  // cell moved down): before they see it, it presses the dialog's button.
  dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
    wxWindow* focus = wxWindow::FindFocus();
    if (!IsEnterKey(event.GetKeyCode()) || event.HasAnyModifiers() || !focus || wxGetTopLevelParent(focus) != dialog ||
        !EnterActsInPlace(focus)) {
      event.Skip();
      return;
    }
    PressEnterButton(dialog);
  });
}

void CloseOnEscape(wxTopLevelWindow* window) {
  // Before any control sees the key: a text field of the window would otherwise take it for itself.
  window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
      window->Close();
    else
      event.Skip();
  });
}

bool PressEnterButton(wxWindow* inside) {
  auto* top = dynamic_cast<wxTopLevelWindow*>(inside ? wxGetTopLevelParent(inside) : nullptr);
  auto* button = top ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
  if (!button || !button->IsShownOnScreen() || !button->IsEnabled()) return false;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
  return true;
}

bool FocusNextControl(wxWindow* from, bool forward) {
  wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
  if (!top) return false;
  std::vector<wxWindow*> stops;
  CollectTabStops(top, stops);
  auto at = std::find(stops.begin(), stops.end(), from);
  if (at == stops.end() || stops.size() < 2) return false;
  // Past the last control Tab comes round to the first, as it does between the other controls.
  const size_t index = static_cast<size_t>(at - stops.begin());
  const size_t next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  stops[next]->SetFocusFromKbd();
  return true;
}
