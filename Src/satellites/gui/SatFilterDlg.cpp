#include "satellites/gui/SatFilterDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "core/SearchWait.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {
std::function<void()>& AppliedHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SetSatFilterAppliedHook(std::function<void()> hook) { AppliedHook() = std::move(hook); }

CSatFilterDlg::CSatFilterDlg(wxWindow* parent)
    : CSatFilterDlg(parent, GetOptionsSatelliteSettings() ? &GetOptionsSatelliteSettings()->Filter() : nullptr) {}

CSatFilterDlg::CSatFilterDlg(wxWindow* parent, CSatFilterSettings* settings)
    : wxDialog(parent, wxID_ANY, TranslateKey("SatFilter_title")), m_settings(settings) {
  Build();
}

void CSatFilterDlg::Build() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new CFramedBoxSizer(wxVERTICAL, this, wxString());
  if (m_settings) box->Add(m_settings->CreateRows(box->GetStaticBox()), 0, wxALL, 5);
  top->Add(box, 1, wxALL | wxEXPAND, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, wxID_CANCEL, TranslateKey("Common_Cancel_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CSatFilterDlg::OnOk, this, wxID_OK);
  // Cancel, Escape and the close box (which presses Cancel) give up conditions an OK could not store.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    if (m_settings) m_settings->TakeBackUnsaved();
    event.Skip();
  }, wxID_CANCEL);
}

void CSatFilterDlg::OnOk(wxCommandEvent& event) {
  // The satellites' flags are a running search's input: asked before anything is stored, so that a
  // refusal leaves the conditions, their file and the flags as they are, and the dialog open with the
  // user's values.
  if (WaitsForRunningSearch(searchwait::kFilterBusy)) return;
  if (m_settings) {
    // A field holding what its condition cannot take keeps the dialog open with the field to mend.
    wxString refusal;
    if (!m_settings->ReadControls(&refusal)) {
      ShowSettingMessageBox(refusal, TranslateKey("msgbox_error_title"), wxOK | wxICON_EXCLAMATION, this);
      return;
    }
    // The conditions are on disk before they act, so a crash never loses them; a file that could not
    // be written is said, and the dialog stays open with the values (a Cancel then takes them back).
    // Only the filter's own file counts: another settings file that cannot be read or written holds
    // up nothing here.
    wxString error;
    if (!m_settings->SaveChanged(&error)) {
      ShowSaveFailure(error, this);
      return;
    }
  }
  // Asked above.
  if (g_satDatabase) g_satDatabase->PutFilterFlags();
  if (AppliedHook()) AppliedHook()();
  event.Skip();
}
