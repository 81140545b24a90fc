#pragma once
// The main window's keys in the program's other windows. A window shown beside the main window and not
// modal (the time slider, the measurements, the messages) may have the keyboard while the user watches
// the main window's view: there the main window's menu accelerators, and the view's keys that zoom and
// step the time, do what they do in the main window. As in the main window, a key the window's control
// takes first (typed text, a list's own moves) stays with it.
#include <wx/eventfilter.h>
#include <wx/event.h>

class wxFrame;
class wxTopLevelWindow;

class MainWindowKeys : public wxEventFilter {
 public:
  // Watches the program's windows and keys from now until it is destroyed.
  explicit MainWindowKeys(wxFrame* frame);
  ~MainWindowKeys() override;
  MainWindowKeys(const MainWindowKeys&) = delete;
  MainWindowKeys& operator=(const MainWindowKeys&) = delete;

  int FilterEvent(wxEvent& event) override;

  // The command of the main window's menus that a key of the view runs: zoom in and out with the keys
  // that type "+" and "-" (`typed`, whatever key of the keyboard makes it), the time steps with Page
  // Up and Page Down (`keyCode`); 0 for every other key.
  static int ViewKeyCommand(int keyCode, wxUint32 typed, int modifiers);

  // The window `inside` lies in when that is a window shown beside the main window and not modal;
  // null for the main window, a modal dialog and anything not in a window of its own.
  wxTopLevelWindow* WindowBeside(wxObject* inside) const;

 private:
  void OnKeyNobodyTook(wxKeyEvent& event);

  wxFrame* m_frame;
};
