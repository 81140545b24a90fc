/*
 * Shows one satellite's active frequencies as grid rows and refreshes their Doppler values as time
 * moves. SetSatellite chooses the rows and UpdateTime computes and writes them, so a new selection
 * needs both calls, in that order.
 */
#include "mapview/SatFreqPanel.h"

#include "satellites/SatDatabase.h"
#include "satellites/gui/FlareFreqGrid.h"
#include "settings/Var.h"

CSatFreqPanel::CSatFreqPanel(wxWindow* notebook) : SatGridPage(notebook, wxSize(430, 160)) { CreateGrid(); }

CSatFreqPanel::~CSatFreqPanel() = default;

void CSatFreqPanel::CreateGrid() {
  m_grid->AddColumn("value", TranslateKey("FreqDlg_value"), false, true, 100);
  // UpdateTime names this key and "udop" again to blank their cells; BlankUncomputed skips a key
  // that has no column, so a key renamed only here would go unnoticed.
  m_grid->AddColumn("ddop", TranslateKey("FreqDlg_ddop"), false, true, 100);
  m_grid->AddColumn("udop", TranslateKey("FreqDlg_udop"), false, true, 100);
  m_grid->AddColumn("desc", TranslateKey("FreqDlg_desc"), false, true, -1);
}

void CSatFreqPanel::SetSatellite(int satellite) {
  m_satellite = satellite;
  if (satellite < 0 || !g_satDatabase || satellite >= g_satDatabase->GetSatCount()) return;
  m_rows.clear();
  for (const CFreq& freq : g_satDatabase->GetSatFreqs(satellite))
    if (freq.IsActive()) m_rows.emplace_back(freq);
  // Must follow the loop: it sizes m_computed to the final row count, and UpdateTime indexes both
  // by the same i.
  ResetRows(static_cast<int>(m_rows.size()));
}

void CSatFreqPanel::UpdateTime(double jd) {
  if (m_satellite < 0) return;
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].CalcDoppler(m_satellite, jd)) m_computed[i] = true;
  FillFreqGrid(*m_grid, m_rows);
  // A shift never computed (the satellite does not propagate) is no shift of zero.
  BlankUncomputed({"udop", "ddop"});
}

void CSatFreqPanel::FillFreqGrid(Grid& grid, std::vector<CFreqDop>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    GridItem item;
    GetFreqDopFields(rows[i], item);
    item.WriteToGrid(grid, static_cast<int>(i));
  }
  grid.FitColumnsIfPending();
}
