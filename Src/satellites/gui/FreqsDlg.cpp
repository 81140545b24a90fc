/*
 * Fills a grid with one satellite's frequencies, and on OK rebuilds the satellite's list from the
 * rows and has the database write it. The copy taken at opening is renewed after a successful
 * write, so it is what a Cancel puts back when the list in force could not be written. The dialog
 * ends on OK only when the cells are readable and the write succeeded.
 */
#include "satellites/gui/FreqsDlg.h"

#include <wx/sizer.h>

#include "satellites/SatDatabase.h"
#include "satellites/gui/FlareFreqGrid.h"
#include "settings/SettingControls.h"
#include "settings/Var.h"
#include "settings/DialogKeys.h"

FreqsDlg::FreqsDlg(wxWindow* parent, int satIndex)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_satIndex(satIndex) {
  SetTitle(TranslateKey("FreqsDlg_title"));
  wxSizer* top = LayOutGridEditor(this, wxSize(270, 140), m_grid,
                                  {{kOkId, "Common_ok_btn"}, {kCancelId, "Common_cancel_btn"}});

  m_grid->AddColumn("status", wxString(), true, false, -1);
  m_grid->AddColumn("value", TranslateKey("FreqDlg_value"), false, false, 100);
  m_grid->AddColumn("desc", TranslateKey("FreqDlg_desc"), false, false, 200);
  std::vector<CFreq>& freqs = g_satDatabase->GetSatFreqs(m_satIndex);
  m_stored = freqs;
  m_grid->Reset(static_cast<int>(freqs.size()) + 5);
  for (size_t i = 0; i < freqs.size(); ++i) {
    GridItem item;
    GetFreqFields(freqs[i], item);
    item.WriteToGrid(*m_grid, static_cast<int>(i));
  }
  m_grid->FitColumnsIfPending();
  WidenGridToColumns(*m_grid);
  SetSizerAndFit(top);
  SetDialogKeys(this, kOkId, kCancelId);

  Bind(wxEVT_BUTTON, &FreqsDlg::OnOk, this, kOkId);
  Bind(wxEVT_BUTTON, &FreqsDlg::OnCancel, this, kCancelId);
  // The close box is Cancel.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    wxCommandEvent cancel(wxEVT_BUTTON, kCancelId);
    OnCancel(cancel);
  });
}

bool FreqsDlg::Store() {
  // Checked before the list is cleared, so a refused cell leaves the list in force as it was.
  if (MarkUnreadableRow(*m_grid, {"value"}, FlareFreqCellRange) >= 0) return false;
  std::vector<CFreq>& freqs = g_satDatabase->GetSatFreqs(m_satIndex);
  freqs.clear();
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    CFreq freq;
    GridItem item;
    GetFreqFields(freq, item);
    // The item is bound to the local freq, so reading the row fills it before it is copied; a row
    // that gives false is left out and the later ones move up.
    if (item.ReadFromGrid(*m_grid, row)) freqs.push_back(freq);
  }
  wxString error;
  m_unsaved = !g_satDatabase->SaveFreqs(&error);
  if (!m_unsaved) {
    m_stored = freqs;
    return true;
  }
  // The list holds the rows while the dialog stays open with them; a Cancel takes them back.
  ShowSaveFailure(error, this);
  return false;
}

void FreqsDlg::OnOk(wxCommandEvent&) {
  if (RefuseUnreadableRow(this, *m_grid, {"value"}, FlareFreqCellRange) >= 0) return;
  if (!Store()) return;
  SetReturnCode(kDoneCode);
  EndDialog(kDoneCode);
}

void FreqsDlg::OnCancel(wxCommandEvent&) {
  // After a successful write, or with no OK at all, the list needs no restoring.
  if (m_unsaved) g_satDatabase->GetSatFreqs(m_satIndex) = m_stored;
  m_unsaved = false;
  SetReturnCode(kDoneCode);
  EndDialog(kDoneCode);
}
