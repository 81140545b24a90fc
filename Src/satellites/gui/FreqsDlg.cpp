#include "satellites/gui/FreqsDlg.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "satellites/SatDatabase.h"
#include "satellites/gui/FlareFreqGrid.h"
#include "settings/Var.h"

FreqsDlg::FreqsDlg(wxWindow* parent, int satIndex)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_satIndex(satIndex) {
  SetTitle(TranslateKey("FreqsDlg_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* outer = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  auto* inner = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, wxString()), wxVERTICAL);
  m_grid = new Grid(panel, wxID_ANY, wxDefaultPosition, wxSize(270, 140), wxWANTS_CHARS);
  inner->Add(m_grid, 1, wxEXPAND);
  panel->SetSizer(inner);
  outer->Add(panel, 1, wxEXPAND);
  top->Add(outer, 1, wxEXPAND | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kOkId, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, kCancelId, TranslateKey("Common_cancel_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);

  m_grid->AddColumn("status", wxString(), true, false, -1);
  m_grid->AddColumn("value", TranslateKey("FreqDlg_value"), false, false, 100);
  m_grid->AddColumn("desc", TranslateKey("FreqDlg_desc"), false, false, 200);
  std::vector<CFreq>& freqs = g_satDatabase->GetSatFreqs(m_satIndex);
  m_grid->Reset(static_cast<int>(freqs.size()) + 5);
  for (size_t i = 0; i < freqs.size(); ++i) {
    GridItem item;
    GetFreqFields(freqs[i], item);
    item.WriteToGrid(*m_grid, static_cast<int>(i));
  }
  m_grid->FitColumnsIfPending();
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, &FreqsDlg::OnOk, this, kOkId);
  Bind(wxEVT_BUTTON, &FreqsDlg::OnCancel, this, kCancelId);
}

bool FreqsDlg::Store() {
  if (MarkUnreadableRow(*m_grid, {"value"}) >= 0) return false;
  std::vector<CFreq>& freqs = g_satDatabase->GetSatFreqs(m_satIndex);
  freqs.clear();
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    CFreq freq;
    GridItem item;
    GetFreqFields(freq, item);
    if (item.ReadFromGrid(*m_grid, row)) freqs.push_back(freq);
  }
  return g_satDatabase->SaveFreqs();
}

void FreqsDlg::OnOk(wxCommandEvent&) {
  if (MarkUnreadableRow(*m_grid, {"value"}) >= 0) {
    wxBell();
    return;
  }
  Store();
  SetReturnCode(kDoneCode);
  EndDialog(kDoneCode);
}

void FreqsDlg::OnCancel(wxCommandEvent&) {
  SetReturnCode(kDoneCode);
  EndDialog(kDoneCode);
}
