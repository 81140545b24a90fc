#include "settings/DialogKeys.h"

#include <wx/button.h>
#include <wx/dialog.h>

void SetDialogKeys(wxDialog* dialog, wxWindowID enterId, wxWindowID escapeId) {
  // Left to the toolkit, Escape looks for a button with the toolkit's own Cancel id and finds none in
  // a dialog whose buttons carry ids of their own.
  dialog->SetEscapeId(escapeId);
  if (enterId == wxID_NONE) return;
  // GTK's one-line fields press the default button on Enter.
  if (auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(enterId))) button->SetDefault();
}
