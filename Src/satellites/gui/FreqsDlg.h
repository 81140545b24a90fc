#pragma once
// Editor of one satellite's radio frequencies: a row per frequency (shown flag, value, description)
// and five spare rows. OK replaces the satellite's list and rewrites Data/freqs.dat; Cancel stores
// nothing, and gives up a list that an OK put in force and could not write. Both end the dialog with
// kDoneCode, on which the caller refreshes its page.
#include <wx/dialog.h>

#include <vector>

#include "satellites/RadioFreqs.h"
#include "settings/Grid.h"

class FreqsDlg : public wxDialog {
 public:
  enum { kOkId = 5100, kCancelId = 5101 };
  static constexpr int kDoneCode = 5100;

  FreqsDlg(wxWindow* parent, int satIndex);

  // Reads the rows into the satellite's list and writes the file (the result of the write). False,
  // with nothing stored, when a value cell holds text that is no number: that cell is marked.
  bool Store();
  Grid* GetGrid() const { return m_grid; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Grid* m_grid = nullptr;
  int m_satIndex;
  // The satellite's list as the file holds it, and whether the list in force differs.
  std::vector<CFreq> m_stored;
  bool m_unsaved = false;
};
