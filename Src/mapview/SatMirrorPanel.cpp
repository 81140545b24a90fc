/*
 * Lists one satellite's switched-on mirrors and refreshes the flare of each as time moves.
 * SetSatellite rebuilds the rows; UpdateTime computes them, writes them to the grid and then
 * empties the flare cells that have no result yet.
 */
#include "mapview/SatMirrorPanel.h"

#include "satellites/SatDatabase.h"
#include "satellites/gui/FlareFreqGrid.h"
#include "settings/Var.h"

CSatMirrorPanel::CSatMirrorPanel(wxWindow* notebook) : SatGridPage(notebook, wxSize(450, 160)) { CreateGrid(); }

CSatMirrorPanel::~CSatMirrorPanel() = default;

void CSatMirrorPanel::CreateGrid() {
  const struct {
    const char* key;
    const char* caption;
  } columns[] = {{"name", "MirrorsDlg_name"},       {"angle1", "MirrorsDlg_angle1"}, {"angle2", "MirrorsDlg_angle2"},
                 {"flareangle", "MirrorsDlg_fangle"}, {"flarelat", "MirrorsDlg_flat"},  {"flarelon", "MirrorsDlg_flon"}};
  for (const auto& c : columns) m_grid->AddColumn(c.key, TranslateKey(c.caption), false, true, -1);
}

void CSatMirrorPanel::SetSatellite(int satellite) {
  m_satellite = satellite;
  // With -1 the old rows stay in m_rows and in the grid, and UpdateTime returns before touching
  // them.
  if (satellite < 0 || !g_satDatabase || satellite >= g_satDatabase->GetSatCount()) return;
  m_rows.clear();
  // A grid row is not a mirror's index in the database: with mirrors on, off, on, row 1 holds the
  // third mirror.
  for (const CMirror& mirror : g_satDatabase->GetSatMirrors(satellite))
    if (mirror.status) m_rows.emplace_back(mirror);
  ResetRows(static_cast<int>(m_rows.size()));
}

void CSatMirrorPanel::UpdateTime(double jd) {
  if (m_satellite < 0) return;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    m_rows[i].Update(m_satellite, jd);
    // A computed flare always has ground-point texts ("---" without a ground point).
    m_computed[i] = !m_rows[i].flarelat.empty();
  }
  FillMirrorFlareGrid(*m_grid, m_rows);
  BlankUncomputed({"flareangle", "flarelat", "flarelon"});
}
