#pragma once
// The keys every dialog of the program answers to, as dialogs do elsewhere on the desktop: Escape does
// what the dialog's Cancel (or its one Close) does, and Enter in a one-line field presses its OK (or
// the button of its main action). A field of several lines, a table cell being edited and a field
// that reads Enter itself (a search run as the user types) keep Enter for themselves; Enter on a
// button presses that button.
#include <wx/defs.h>

class wxDialog;

// `enterId`: the button Enter presses, wxID_NONE for none. `escapeId`: the button Escape presses; it
// must be one of the dialog's buttons (or wxID_NONE for a dialog Escape leaves alone).
void SetDialogKeys(wxDialog* dialog, wxWindowID enterId, wxWindowID escapeId);
