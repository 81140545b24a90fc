/*
 * Provides the stock dialogs, choosers and pop-up menu behind a replaceable service object.
 * Callers go through GetAnalysisServices, which hands out the installed object or else a built-in
 * default. The choosers share one helper that centres the dialog, runs it and reduces the outcome
 * to a path or an empty string.
 */
#include "analysis/AnalysisServices.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "catalogue/TleInfoDlg.h"
#include "settings/ControlSize.h"
#include "settings/SettingControls.h"
#include "settings/Boxes.h"

void AnalysisServices::ShowElementSetInfo(wxWindow* parent, const SatFileEntry& entry) {
  TleInfoDlg dialog(parent, entry);
  PlaceCentred(&dialog);
  dialog.ShowModal();
}

void AnalysisServices::ShowMessage(wxWindow* parent, const wxString& text) {
  ShowSettingMessageBox(text, wxString(), wxOK | wxCENTRE, parent);
}

namespace {
// The chosen path, or empty when the dialog is left another way.
template <class Dialog>
wxString Chosen(Dialog& dialog) {
  // Has to come before ShowModal, which does not return until the dialog is closed.
  PlaceCentred(&dialog);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}
}  // namespace

wxString AnalysisServices::ChooseSaveFile(wxWindow* parent, const wxString& message, const wxString& defaultName,
                                          const wxString& wildcard) {
  // The overwrite prompt makes the dialog itself ask about an existing file, before the path is
  // returned.
  wxFileDialog dialog(parent, BoxTitle(message, parent), wxString(), defaultName, wildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  return Chosen(dialog);
}

wxString AnalysisServices::ChooseOpenFile(wxWindow* parent, const wxString& defaultName) {
  // There is no must-exist flag, so a caller should be ready for the open to fail.
  wxFileDialog dialog(parent, BoxTitle(wxString(), parent), wxString(), defaultName, "*", wxFD_OPEN);
  return Chosen(dialog);
}

wxString AnalysisServices::ChooseDirectory(wxWindow* parent, const wxString& start) {
  wxDirDialog dialog(parent, BoxTitle(wxString(), parent), start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  return Chosen(dialog);
}

void AnalysisServices::PopupMenu(wxWindow* window, wxMenu& menu, int x, int y) { PopupMenuThenSend(*window, menu, wxPoint(x, y)); }

namespace {
AnalysisServices g_defaultServices;
AnalysisServices* g_services = nullptr;
}  // namespace

AnalysisServices& GetAnalysisServices() { return g_services ? *g_services : g_defaultServices; }

// Just the pointer is kept: the object must outlive its use here, or null be set before it is
// destroyed.
void SetAnalysisServices(AnalysisServices* services) { g_services = services; }
