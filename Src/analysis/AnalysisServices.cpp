#include "analysis/AnalysisServices.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "catalogue/TleInfoDlg.h"

void AnalysisServices::ShowElementSetInfo(wxWindow* parent, const SatFileEntry& entry) {
  TleInfoDlg dialog(parent, entry);
  dialog.Centre(wxBOTH);
  dialog.ShowModal();
}

void AnalysisServices::ShowMessage(const wxString& text) {
  wxMessageBox(text, wxString(), wxOK | wxCENTRE, nullptr);
}

wxString AnalysisServices::ChooseSaveFile(wxWindow* parent, const wxString& message, const wxString& defaultName,
                                          const wxString& wildcard) {
  return wxFileSelector(message, wxString(), defaultName, wxString(), wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        parent);
}

wxString AnalysisServices::ChooseOpenFile(wxWindow* parent, const wxString& defaultName) {
  return wxFileSelector(wxString(), wxString(), defaultName, wxString(), "*", 0, parent);
}

wxString AnalysisServices::ChooseDirectory(wxWindow* parent, const wxString& start) {
  return wxDirSelector(wxString(), start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST, wxDefaultPosition, parent);
}

void AnalysisServices::PopupMenu(wxWindow* window, wxMenu& menu, int x, int y) { window->PopupMenu(&menu, x, y); }

namespace {
AnalysisServices g_defaultServices;
AnalysisServices* g_services = nullptr;
}  // namespace

AnalysisServices& GetAnalysisServices() { return g_services ? *g_services : g_defaultServices; }

void SetAnalysisServices(AnalysisServices* services) { g_services = services; }
