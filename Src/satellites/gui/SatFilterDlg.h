#pragma once
// The dialog that edits the satellite filter's conditions.
#include <wx/dialog.h>

#include <functional>

class CSatFilterSettings;

class CSatFilterDlg : public wxDialog {
 public:
  // Edits the conditions of the installed settings provider (nothing when none is installed).
  explicit CSatFilterDlg(wxWindow* parent);
  CSatFilterDlg(wxWindow* parent, CSatFilterSettings* settings);

 private:
  void Build();
  void OnOk(wxCommandEvent& event);

  CSatFilterSettings* m_settings;
};

// Called after OK has applied new conditions to the satellites: the main window resets its views'
// satellites, leaves track mode, drops its selection and redraws. The main window installs it.
void SetSatFilterAppliedHook(std::function<void()> hook);
