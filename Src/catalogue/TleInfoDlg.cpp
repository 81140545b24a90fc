/*
 * Shows one element set, with file name and epoch above its lines. The constructor has
 * CreateContent make empty controls, adds the close button and then calls SetEntry, which fills
 * them. SetEntry can be called again to show another set in the same window.
 */
#include "catalogue/TleInfoDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "catalogue/CatalogueText.h"
#include "core/JulianDate.h"
#include "satellites/SatDatabase.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

TleInfoDlg::TleInfoDlg(wxWindow* parent, const SatFileEntry& entry)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  SetTitle(TranslateKey("TleInfoDlg_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreateContent(), 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* close = new wxButton(this, wxID_OK, TranslateKey("Common_close_btn"));
  buttons->Add(close, 0, wxALL, 2);
  top->Add(buttons, 0, wxEXPAND);
  SetSizer(top);
  top->Fit(this);
  SetEntry(entry);
  // The keyboard starts on the button, where Enter closes the dialog; in the element lines it does nothing.
  SetDialogKeys(this, wxID_OK, wxID_OK);
  close->SetFocus();
}

wxSizer* TleInfoDlg::CreateContent() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* inside = box->GetStaticBox();
  m_header = new wxStaticText(inside, wxID_ANY, wxString());
  m_text = new wxTextCtrl(inside, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
  // Element lines are laid out by character column, so a fixed-pitch font keeps the fields of both
  // lines under each other.
  wxFont font = MakeFixedPitchFont();
  m_header->SetFont(font);
  m_text->SetFont(font);
  box->Add(m_header, 1, wxEXPAND | wxALL, 2);
  box->Add(m_text, 0, wxEXPAND | wxALL, 2);
  return box;
}

void TleInfoDlg::SetEntry(const SatFileEntry& entry) {
  double epoch = 0.0;
  // The satellite object is made only to read the epoch and is gone after this statement. If none
  // can be made, epoch stays 0.0 and the lines are still shown.
  if (std::unique_ptr<CSGP4_SDP4> sat = CreateSatelliteObject(entry)) epoch = sat->GetEpoch();
  m_header->SetLabel(TranslateKey("TleInfoDlg_file") + ": " + entry.GetFileName() + "\n" +
                     TranslateKey("TleInfoDlg_epoch") + ": " + FormatLocalDateTimeMs(epoch));
  ShowElementLines(m_text, entry.GetLines());
  // New texts may need another size. The sizer must already be set, so the constructor calls
  // SetEntry after SetSizer.
  GetSizer()->Fit(this);
}
