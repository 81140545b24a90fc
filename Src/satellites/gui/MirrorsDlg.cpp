#include "satellites/gui/MirrorsDlg.h"

#include <wx/sizer.h>

#include "satellites/SatDatabase.h"
#include "satellites/gui/FlareFreqGrid.h"
#include "settings/SettingControls.h"
#include "settings/Var.h"
#include "settings/DialogKeys.h"

namespace {
const std::vector<wxString> kAngleKeys = {"angle1", "angle2", "maxangle"};
}  // namespace

MirrorsDlg::MirrorsDlg(wxWindow* parent, int satIndex, double jd)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_satIndex(satIndex),
      m_jd(jd),
      m_readOnly(g_satDatabase->GetIridiumStatus().Contains(g_satDatabase->GetSatNorad(satIndex))) {
  LoadRows();
  m_stored = g_satDatabase->GetSatMirrors(m_satIndex);
  SetTitle(TranslateKey("MirrorsDlg_title"));
  wxSizer* top = LayOutGridEditor(
      this, wxSize(570, 140), m_grid,
      {{kOkId, "Common_ok_btn"}, {kApplyId, "Common_apply_btn"}, {kCancelId, "Common_cancel_btn"}});

  m_grid->AddColumn("status", wxString(), true, false, -1);
  m_grid->AddColumn("name", TranslateKey("MirrorsDlg_name"), false, false, -1);
  m_grid->AddColumn("angle1", TranslateKey("MirrorsDlg_angle1"), false, false, -1);
  m_grid->AddColumn("angle2", TranslateKey("MirrorsDlg_angle2"), false, false, -1);
  m_grid->AddColumn("maxangle", TranslateKey("MirrorsDlg_maxangle"), false, false, -1);
  m_grid->AddColumn("flareangle", TranslateKey("MirrorsDlg_fangle"), false, true, -1);
  m_grid->AddColumn("flarelat", TranslateKey("MirrorsDlg_flat"), false, true, -1);
  m_grid->AddColumn("flarelon", TranslateKey("MirrorsDlg_flon"), false, true, -1);
  m_grid->Reset(static_cast<int>(m_rows.size()) + 5);
  if (m_readOnly) m_grid->EnableEditing(false);
  RefreshFlares(m_jd);
  SetSizerAndFit(top);
  SetDialogKeys(this, kOkId, kCancelId);

  Bind(wxEVT_BUTTON, &MirrorsDlg::OnOk, this, kOkId);
  Bind(wxEVT_BUTTON, &MirrorsDlg::OnApply, this, kApplyId);
  Bind(wxEVT_BUTTON, &MirrorsDlg::OnCancel, this, kCancelId);
  // The close box is Cancel.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    wxCommandEvent cancel(wxEVT_BUTTON, kCancelId);
    OnCancel(cancel);
  });
}

void MirrorsDlg::LoadRows() {
  m_rows.clear();
  for (const CMirror& mirror : g_satDatabase->GetSatMirrors(m_satIndex)) m_rows.emplace_back(mirror);
}

void MirrorsDlg::RefreshFlares(double jd) {
  for (CMirrorFlare& row : m_rows) row.Update(m_satIndex, jd);
  FillMirrorFlareGrid(*m_grid, m_rows);
}

bool MirrorsDlg::Store() {
  if (!m_readOnly) {
    if (MarkUnreadableRow(*m_grid, kAngleKeys, FlareFreqCellRange) >= 0) return false;
    std::vector<CMirror> mirrors;
    for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
      CMirror mirror;
      GridItem item;
      GetMirrorFields(mirror, item);
      if (!item.ReadFromGrid(*m_grid, row)) continue;
      // A row left as it was shown keeps its mirror whole: an angle with more decimals than the grid
      // shows is not cut to them, and the file keeps its line.
      if (row < static_cast<int>(m_rows.size())) {
        CMirror shown = m_rows[row];
        GridItem was;
        GetMirrorFields(shown, was);
        if (was.IsShownIn(*m_grid, row)) mirror = shown;
      }
      mirror.RebuildRotation();
      mirrors.push_back(mirror);
    }
    // Were a search computing with the mirrors, the rows would stay in the dialog to be stored later.
    if (!g_satDatabase->SetSatMirrors(m_satIndex, mirrors)) return false;
  }
  wxString error;
  m_unsaved = !g_satDatabase->SaveMirrors(&error);
  if (!m_unsaved) {
    m_stored = g_satDatabase->GetSatMirrors(m_satIndex);
    return true;
  }
  // The mirrors hold the rows while the dialog stays open with them; a Cancel takes them back.
  ShowSaveFailure(error, this);
  return false;
}

void MirrorsDlg::OnOk(wxCommandEvent&) {
  if (!m_readOnly && RefuseUnreadableRow(this, *m_grid, kAngleKeys, FlareFreqCellRange) >= 0) return;
  if (!Store()) return;
  SetReturnCode(kDoneCode);
  EndDialog(kDoneCode);
}

void MirrorsDlg::OnApply(wxCommandEvent&) {
  if (!m_readOnly && RefuseUnreadableRow(this, *m_grid, kAngleKeys, FlareFreqCellRange) >= 0) return;
  if (!Store()) return;
  LoadRows();
  // A fresh table: rows of mirrors that are gone must not linger to be stored again by OK.
  m_grid->Reset(static_cast<int>(m_rows.size()) + 5);
  RefreshFlares(m_jd);
}

void MirrorsDlg::OnCancel(wxCommandEvent&) {
  // Mirrors put in force and not written go back to the written ones, which a running search waits
  // for like any change of them: the dialog stays open with its rows until the user cancels again.
  if (m_unsaved && !g_satDatabase->SetSatMirrors(m_satIndex, m_stored)) return;
  m_unsaved = false;
  SetReturnCode(kDoneCode);
  EndDialog(kDoneCode);
}
