#pragma once
// The keys every dialog of the program answers to, as dialogs do elsewhere on the desktop: Escape does
// what the dialog's Cancel (or its one Close) does, and Enter presses its OK (or the button of its
// main action) wherever the keyboard is, in a list, a table or on a tick as well as in a one-line
// field. A field of several lines, a table cell being edited and a field that reads Enter itself (a
// search run as the user types) keep Enter for themselves; Enter on a button presses that button.
//
// No key changes what the user did not move to: in a list, a check list or a table, Space (and Enter
// where the dialog has no button for it, and + and - on a table's tick) acts only on the row the user
// put the keyboard on himself, with a click, the arrows or Tab, not on one the program left it on.
// A dialog opens with the keyboard where a key changes nothing: where the dialog put it, when that is
// a field to type in or its Enter button, else on its first one-line field whose Enter is the
// dialog's, else on its Enter button.
#include <wx/defs.h>

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

// `enterId`: the button Enter presses, wxID_NONE for none. `escapeId`: the button Escape presses; it
// must be one of the dialog's buttons (or wxID_NONE for a dialog Escape leaves alone). Enter in a field
// that reads Enter itself never goes on to the button, even where the field's own handler lets it by.
void SetDialogKeys(wxDialog* dialog, wxWindowID enterId, wxWindowID escapeId);

// For a window without a Cancel for Escape to press (a window of messages, a tool window, a dialog
// whose one button stores what Escape must not): Escape closes it as its close box does, whichever of
// its controls has the keyboard.
void CloseOnEscape(wxTopLevelWindow* window);

// Presses the button Enter presses in the dialog holding `inside` (its default button), as a click
// does; false when there is none the user could press.
bool PressEnterButton(wxWindow* inside);

// Gives the keyboard to the control that Tab (forward) or Shift+Tab reaches next after `from` in its
// window, for a control that takes Tab for its own moves (a table) and hands the keyboard on at its
// ends. False when the window holds no other control that takes the keyboard.
bool FocusNextControl(wxWindow* from, bool forward);
