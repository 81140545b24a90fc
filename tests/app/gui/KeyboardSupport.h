#pragma once
// The keyboard as the user works it: keys pressed through the display server reach whichever window
// has the keyboard, and dialogs run modally as the program runs them while a test acts inside them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GuiWait.h"

namespace kvtest {

// Presses (and lets go of) a key on the keyboard, with the modifiers held (wxMOD_SHIFT, ...).
inline void PressKey(int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator keyboard;
  keyboard.Char(key, modifiers);
}

// Types the text, key by key.
inline void TypeText(const char* text) {
  wxUIActionSimulator keyboard;
  keyboard.Text(text);
}

// Puts the keyboard into the field, its text selected, and types over it.
inline void TypeInto(wxTextCtrl* field, const char* text) {
  ASSERT_NE(field, nullptr);
  field->SetFocus();
  field->SelectAll();
  ASSERT_TRUE(WaitUntil([field] { return wxWindow::FindFocus() == field; })) << "the field takes no keyboard";
  TypeText(text);
  ASSERT_TRUE(WaitUntil([field, text] { return field->GetValue() == text; }))
      << "typed \"" << text << "\", the field shows \"" << field->GetValue() << "\"";
}

// A menu command of the window's, as its pop-up menus send it.
inline void SendMenuCommand(wxWindow* window, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(command);
}

// Whether the window is shown and is the one the keyboard goes to. Asked of GTK: a message box of
// GTK's own is shown without the toolkit knowing.
inline bool HasKeyboard(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  return widget && gtk_widget_get_visible(widget) && gtk_window_is_active(GTK_WINDOW(widget));
}

// Waits for a while in which nothing is awaited: what the toolkit writes about a key comes while the
// key is handled, and a moment more lets a late word arrive.
inline void LetLateWordsArrive() {
  WaitUntil([] { return false; }, 0.3);
}

// The first dialog shown modally while the object lives runs as it would for the user; once it is on
// the screen with the keyboard, `act` runs inside its modal loop. Should the dialog still be open
// after that, it is ended with Cancel, so that a faulty dialog fails the test instead of hanging it.
// Dialogs the first one opens run as for the user, untouched.
class WhileOpen : public wxModalDialogHook {
 public:
  explicit WhileOpen(std::function<void(wxDialog*)> act) : m_act(std::move(act)) { Register(); }
  ~WhileOpen() override { Unregister(); }
  wxDialog* dialog = nullptr;
  bool hadKeyboard = false;

 protected:
  int Enter(wxDialog* shown) override {
    if (dialog) return wxID_NONE;
    dialog = shown;
    shown->CallAfter([this, shown] {
      shown->Raise();
      hadKeyboard = WaitUntil([shown] { return HasKeyboard(shown); });
      if (hadKeyboard) m_act(shown);
      if (shown->IsModal()) shown->EndModal(wxID_CANCEL);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void(wxDialog*)> m_act;
};

// Presses `key` in the next message box that comes while the object lives, once it has the keyboard;
// with kClickDefault, clicks the box's default button with the mouse instead. A message box runs GTK's
// own loop, inside which the test cannot wait: a timer watches for it instead.
class AnswerNextBox : public wxModalDialogHook, private wxTimer {
 public:
  static constexpr int kClickDefault = -1;
  explicit AnswerNextBox(int key) : m_key(key) { Register(); }
  ~AnswerNextBox() override {
    Stop();
    Unregister();
  }
  // The title the box showed, empty before one came.
  std::string title;
  bool answered = false;

 protected:
  int Enter(wxDialog* shown) override {
    if (m_box || answered || !dynamic_cast<wxMessageDialogBase*>(shown)) return wxID_NONE;
    m_box = shown;
    Start(10);
    return wxID_NONE;
  }
  void Exit(wxDialog* shown) override {
    if (shown == m_box) m_box = nullptr;
  }
  void Notify() override {
    GtkWidget* widget = m_box ? m_box->GetHandle() : nullptr;
    if (!widget || !gtk_widget_get_visible(widget)) return;
    // What a window manager does with a window that comes: without one (the test's display), the box
    // would stand there without the keyboard.
    if (!HasKeyboard(m_box)) {
      if (!m_presented) gtk_window_present(GTK_WINDOW(widget));
      m_presented = true;
      return;
    }
    Stop();
    const char* shownTitle = gtk_window_get_title(GTK_WINDOW(m_box->GetHandle()));
    title = shownTitle ? shownTitle : "";
    answered = true;
    if (m_key != kClickDefault) {
      PressKey(m_key);
      return;
    }
    GtkWidget* button = gtk_window_get_default_widget(GTK_WINDOW(widget));
    if (!button) button = gtk_window_get_focus(GTK_WINDOW(widget));
    if (!button) return;
    GtkAllocation place;
    gtk_widget_get_allocation(button, &place);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
    wxUIActionSimulator mouse;
    mouse.MouseMove(x + place.x + place.width / 2, y + place.y + place.height / 2);
    WaitUntil([] { return false; }, 0.1);
    mouse.MouseClick();
  }

 private:
  int m_key;
  wxDialog* m_box = nullptr;
  bool m_presented = false;
};

// The pop-up menu GTK shows now, with the pointer and keyboard grabbed; null while none is up.
inline GtkWidget* ShownPopupMenu() {
  GtkWidget* menu = gtk_grab_get_current();
  return menu && GTK_IS_MENU(menu) && gtk_widget_get_mapped(menu) ? menu : nullptr;
}

// The label of a pop-up menu's item as the user reads it (no mnemonic marks); empty for a separator.
inline wxString MenuItemLabel(GtkWidget* item) {
  const char* text = GTK_IS_MENU_ITEM(item) ? gtk_menu_item_get_label(GTK_MENU_ITEM(item)) : nullptr;
  wxString shown = wxString::FromUTF8(text ? text : "");
  shown.Replace("_", "");
  return shown;
}

// Chooses the item with that label in the next pop-up menu GTK shows while the object lives, as a
// click on the item does. The menu is the program's own, shown as for the user: its command runs
// as it runs for him, where tests that answer a menu in its place would not see what the menu
// being up does to the command.
class ChooseInNextPopup : private wxTimer {
 public:
  explicit ChooseInNextPopup(const wxString& label) : m_label(label) { Start(10); }
  ~ChooseInNextPopup() override { Stop(); }
  bool chosen = false;

 private:
  void Notify() override {
    GtkWidget* menu = ShownPopupMenu();
    if (!menu) return;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* i = items; i && !chosen; i = i->next) {
      GtkWidget* item = GTK_WIDGET(i->data);
      if (MenuItemLabel(item) != m_label) continue;
      Stop();
      chosen = true;
      gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), item, TRUE);
    }
    g_list_free(items);
  }
  wxString m_label;
};

// Notes the items of the next pop-up menu GTK shows while the object lives and closes it with Escape,
// as the user leaves a menu he only looked at.
class EscapeNextPopup : private wxTimer {
 public:
  EscapeNextPopup() { Start(10); }
  ~EscapeNextPopup() override { Stop(); }
  std::vector<wxString> labels;  // empty until the menu came
  bool ended = false;

 private:
  void Notify() override {
    GtkWidget* menu = ShownPopupMenu();
    if (!menu) return;
    Stop();
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* i = items; i; i = i->next) labels.push_back(MenuItemLabel(GTK_WIDGET(i->data)));
    g_list_free(items);
    PressKey(WXK_ESCAPE);
    ended = true;
  }
};

}  // namespace kvtest
