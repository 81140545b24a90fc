#pragma once
// Dialogs of a started program looked at as each opener shows them: every control drawn at the size
// the toolkit needs, none past the edge of what holds it, every list column as wide as its header and
// cells, the dialog wholly on the screen's work area (its window manager's frame included), and Tab
// going through its controls in the order the screen shows them.
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace apptest {

// The window's rectangle on the screen as the window system has it, with the frame a window manager
// puts around it.
wxRect ShownRect(wxWindow* window);

// Runs the toolkit until the shown top-level window has been drawn twice in a row without a new size
// or place in between. A window whose contents ask for more room once they are drawn (GTK gives some
// texts their own font only then) is resized after its first paint, and GTK draws it no more until
// that size has come: the window is then as large, and where, it stays.
bool WaitUntilSettled(wxWindow* window);

// Shows a window, lets it take its size, and reports what of it is cut off or off the screen, and where
// Tab leaves the order the screen shows its controls in, as test failures. Dialogs show every column of their lists, except the database dialog, whose lists are
// built to scroll sideways.
void Inspect(wxWindow* window, const std::string& name);

// Every dialog shown modally while it lives is inspected instead of run, then answered Cancel;
// message boxes are answered OK.
class Inspector : public wxModalDialogHook {
 public:
  // With `centredOn`, each dialog must also be shown centred over that window. `inside` runs while the
  // first dialog is open, to open the dialogs it opens itself.
  explicit Inspector(std::string name, wxWindow* centredOn = nullptr, std::function<void(wxDialog*)> inside = nullptr)
      : m_name(std::move(name)), m_centredOn(centredOn), m_inside(std::move(inside)) {
    Register();
  }
  ~Inspector() override { Unregister(); }
  int seen = 0;
  std::vector<std::type_index> types;  // of the dialogs seen, in order

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

 private:
  std::string m_name;
  wxWindow* m_centredOn;
  std::function<void(wxDialog*)> m_inside;
};

}  // namespace apptest
