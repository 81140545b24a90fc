/*
 * Removes a registered window before a message box appears, then passes the box on together with
 * g_hook, which can answer in its place.
 */
#include "app/AppMessages.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include "core/TypedDate.h"
#include "settings/Var.h"
#include "settings/Boxes.h"

namespace {
MessageBoxHook g_hook;
// Points at the owner's own pointer variable, which must therefore outlive the registration.
wxWindow** g_hideFirst = nullptr;
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { g_hook = std::move(hook); }

void SetWindowToHideBeforeBoxes(wxWindow** window) { g_hideFirst = window; }

void HideWindowBeforeBoxes() {
  if (!g_hideFirst || !*g_hideFirst) return;
  // The owner's pointer is cleared before Hide and Destroy, so a box raised in the meantime finds
  // nothing to destroy a second time.
  wxWindow* window = *g_hideFirst;
  *g_hideFirst = nullptr;
  window->Hide();
  window->Destroy();
}

int ShowAppMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  HideWindowBeforeBoxes();
  return ShowOrAnswerBox(g_hook, text, caption, style, parent);
}

void ShowTypedDateMessage(wxWindow* parent) {
  ShowAppMessageBox(TranslateKey(kTypedDateMessageKey), TranslateKey("msgbox_error_title"), wxOK | wxICON_EXCLAMATION,
                    parent);
}

void ShowAppSaveFailure(const wxString& error, wxWindow* parent) {
  ShowAppMessageBox(error, TranslateKey("msgbox_error_title"), wxOK | wxICON_ERROR, parent);
}
