#pragma once
// Editor of one satellite's flare mirrors with each mirror's flare at a fixed instant: a row per
// mirror and five spare rows. For a satellite of the Iridium status list the grid is read-only. OK and
// Apply replace the satellite's mirrors and rewrite Data/flares.dat; Cancel stores nothing more, and
// gives up mirrors that an OK or Apply put in force and could not write. The dialog ends with
// kDoneCode, on which the caller refreshes.
#include <wx/dialog.h>

#include <vector>

#include "satellites/FlareMirrors.h"
#include "settings/Grid.h"

class MirrorsDlg : public wxDialog {
 public:
  enum { kOkId = 5100, kCancelId = 5101, kApplyId = 5102 };
  static constexpr int kDoneCode = 5100;

  MirrorsDlg(wxWindow* parent, int satIndex, double jd);

  // Reads the rows into the satellite's mirrors (unless read-only) and rewrites the file (the result
  // of the write). False, with nothing stored, when an angle cell holds text that is no number: that
  // cell is marked.
  bool Store();
  // The rows <- copies of the satellite's mirrors.
  void LoadRows();
  // Each row's flare at jd, written to the grid.
  void RefreshFlares(double jd);

  Grid* GetGrid() const { return m_grid; }
  const std::vector<CMirrorFlare>& GetRows() const { return m_rows; }
  bool IsReadOnly() const { return m_readOnly; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Grid* m_grid = nullptr;
  int m_satIndex;
  double m_jd;
  std::vector<CMirrorFlare> m_rows;
  bool m_readOnly;
  // The satellite's mirrors as the file holds them, and whether the mirrors in force differ.
  std::vector<CMirror> m_stored;
  bool m_unsaved = false;
};
