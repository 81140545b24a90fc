#pragma once
// Every message box of the application goes through here, so that a splash window never covers one
// and tests can answer boxes without a user.
#include <wx/string.h>

#include <functional>

class wxWindow;

// Receives the box instead of the toolkit, with the window the box belongs to; returns the answer
// (wxOK, wxYES, wxNO, ...).
using MessageBoxHook =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>;
// Empty restores the toolkit's boxes.
void SetMessageBoxHook(MessageBoxHook hook);

// Shows a box (hiding the start-up splash first) and returns the answer. `parent` is the window that
// raises the box: the box stands over it, and it is the window the user is back in when the box goes
// (with none, the toolkit takes the main window, which then comes above the dialog that asked).
int ShowAppMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);

// The box that refuses a typed date or Julian date (see core/TypedDate.h), the same wherever a date
// is typed.
void ShowTypedDateMessage(wxWindow* parent);

// The box of a save the user asked for that failed: the error (naming the file and the reason)
// under the translated error caption.
void ShowAppSaveFailure(const wxString& error, wxWindow* parent = nullptr);

// The window that must go before any box is shown (the splash during start-up); null when none.
void SetWindowToHideBeforeBoxes(wxWindow** window);
// Hides and destroys that window now, clearing its owner's pointer.
void HideWindowBeforeBoxes();
