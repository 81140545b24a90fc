#pragma once
// The boxes the program raises over its windows (message boxes, choosers, progress windows, the
// small dialogs a button opens): each has a title, and once it has gone the keyboard is where it was
// before it came.
//
// A box takes the keyboard; a progress window also disables the windows under it, and GTK takes the
// keyboard from a control that is disabled and does not give it back. Without the return below, the
// dialog under the box would be left with no control holding the keyboard: Escape, Enter and the
// shortcuts would do nothing until the user pressed Tab.
#include <wx/progdlg.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>

class wxMenu;
class wxPoint;
class wxWindow;

// The program's name: the title of a box that stands over no titled dialog.
extern const char* const kProgramName;

// The title a box shows: `caption` when it has one, else the title of the dialog the box stands over
// (`parent` or the dialog holding it), else the program's name.
wxString BoxTitle(const wxString& caption, wxWindow* parent);

// The toolkit's message box with the title above. The helpers of the libraries and the application
// end here when no test answers the box in their place.
int ShowTitledMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// What answers a message box in its place (a test's stand-in), given the title the box would have.
using MessageBoxAnswer =
    std::function<int(const wxString& text, const wxString& title, long style, wxWindow* parent)>;
// The box titled as BoxTitle says: answered by `answer` when there is one, else shown.
int ShowOrAnswerBox(const MessageBoxAnswer& answer, const wxString& text, const wxString& caption, long style,
                    wxWindow* parent);

// Remembers, while it lives, the control that has the keyboard; Restore gives it back to that control
// (or, when the control has gone or can take no keyboard now, to the first control of the window it
// was in) and makes that window the active one again. `over` is the window the box stands over: its
// window takes the keyboard when no control had it.
class FocusKept {
 public:
  explicit FocusKept(wxWindow* over);
  FocusKept(const FocusKept&) = delete;
  FocusKept& operator=(const FocusKept&) = delete;
  void Restore();

 private:
  wxWeakRef<wxWindow> m_focus;
  wxWeakRef<wxWindow> m_top;
};

// Shows the pop-up menu at `at` (in the window's coordinates; the default place is the pointer) and,
// once the menu has gone, sends the chosen item's command as the menu would. GTK sends it while the
// menu is still being taken down: a dialog the command opened would then run with the toolkit still
// believing that the keyboard is in the window under the menu, and a cell editor or a box closed there
// would leave the dialog with no control holding the keyboard.
void PopupMenuThenSend(wxWindow& window, wxMenu& menu, const wxPoint& at = wxDefaultPosition);

// From the first call on, every modal dialog and box of the program (whatever shows it: a message
// box, a file chooser, a dialog a button opens) gives the keyboard back as FocusKept does when it
// ends. Later calls do nothing.
void ReturnFocusAfterModalDialogs();

// From the first call on, a click where a tooltip lies goes through it to the control beneath, as
// the pointer aimed it. Later calls do nothing.
void LetClicksThroughTooltips();

// From the first call on, a modal dialog that was disabled for a while (a progress window disables
// every window under it) keeps the rest of the program out of reach again once it is enabled. Later
// calls do nothing.
void KeepModalDialogsModal();

namespace boxes_detail {
// Holds what had the keyboard before the progress window below is made (a base class is made before
// the next one, a member only after them).
struct FocusKeptFirst {
  explicit FocusKeptFirst(wxWindow* over) : kept(over) {}
  FocusKept kept;
};
}  // namespace boxes_detail

// The toolkit's progress window, titled as BoxTitle says, that gives the keyboard back when it goes.
class CProgressBox : private boxes_detail::FocusKeptFirst, public wxProgressDialog {
 public:
  CProgressBox(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style);
  ~CProgressBox() override;
};
