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

 private:
  // The window `inside` lies in when that is a window of the main window's, shown beside it and not
  // modal; null for the main window itself, a modal dialog and anything else.
  wxTopLevelWindow* WindowBeside(wxObject* inside) const;
  void OnKeyNobodyTook(wxKeyEvent& event);

  wxFrame* m_frame;
};
