#include "app/AppMessages.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include "core/TypedDate.h"
#include "settings/Var.h"
#include "settings/Boxes.h"

namespace {
MessageBoxHook g_hook;
wxWindow** g_hideFirst = nullptr;
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { g_hook = std::move(hook); }

void SetWindowToHideBeforeBoxes(wxWindow** window) { g_hideFirst = window; }

void HideWindowBeforeBoxes() {
  if (!g_hideFirst || !*g_hideFirst) return;
  wxWindow* window = *g_hideFirst;
  *g_hideFirst = nullptr;
  window->Hide();
  window->Destroy();
}

int ShowAppMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  HideWindowBeforeBoxes();
  const wxString title = BoxTitle(caption, parent);
  if (g_hook) return g_hook(text, title, style, parent);
  return ShowTitledMessageBox(text, title, style, parent);
}

void ShowTypedDateMessage(wxWindow* parent) {
  ShowAppMessageBox(TranslateKey(kTypedDateMessageKey), TranslateKey("msgbox_error_title"), wxOK | wxICON_EXCLAMATION,
                    parent);
}

void ShowAppSaveFailure(const wxString& error, wxWindow* parent) {
  ShowAppMessageBox(error, TranslateKey("msgbox_error_title"), wxOK | wxICON_ERROR, parent);
}
