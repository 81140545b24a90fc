#pragma once
// Time ticks along the satellite tracks of the sky and chart views: whether they are drawn, the
// candidate step lengths in minutes and in seconds, a density, short labels and a colour. The
// setup button of the options row opens a small dialog that edits a copy of the settings.
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>

#include "settings/Var.h"

class wxCheckBox;
class wxTextCtrl;
class CButtonCtrl;
class CSpinVar;
class CColorVar;

class TimeTickSettings {
 public:
  // Steps 30, 15, 5 and 1 in both lists, density 10, long labels, white.
  TimeTickSettings();
  TimeTickSettings(const wxArrayInt& minuteSteps, const wxArrayInt& secondSteps, int density, bool isShort,
                   const wxColour& colour);

  wxArrayInt& GetMinuteSteps() { return m_minuteSteps; }
  const wxArrayInt& GetMinuteSteps() const { return m_minuteSteps; }
  wxArrayInt& GetSecondSteps() { return m_secondSteps; }
  const wxArrayInt& GetSecondSteps() const { return m_secondSteps; }
  int GetDensity() const { return m_density; }
  bool IsShort() const { return m_short; }
  wxColour GetColor() const { return m_colour; }
  void SetMinuteSteps(const wxArrayInt& steps) { m_minuteSteps = steps; }
  void SetSecondSteps(const wxArrayInt& steps) { m_secondSteps = steps; }
  void SetDensity(int density) { m_density = density; }
  void SetShort(bool isShort) { m_short = isShort; }
  void SetColor(const wxColour& colour) { m_colour = colour; }
  void Assign(const TimeTickSettings& other) { *this = other; }

  static bool ArraysEqual(const wxArrayInt& a, const wxArrayInt& b);
  bool operator==(const TimeTickSettings& other) const;
  bool operator!=(const TimeTickSettings& other) const { return !(*this == other); }

 private:
  wxArrayInt m_minuteSteps;
  wxArrayInt m_secondSteps;
  int m_density = 10;
  bool m_short = false;
  wxColour m_colour;
};

// Densities the dialog offers; a stored one outside them is brought inside when it is read.
const int kTimeTickMinDensity = 0;
const int kTimeTickMaxDensity = 20;

// Appends the whole numbers 1..60 of a comma-separated text (blanks and empty items ignored) in
// their order; false at the first item that is not one (the numbers before it stay appended).
bool ParseStepList(const wxString& text, wxArrayInt& steps);
// "30,15,5,1"; empty for no steps.
wxString JoinSteps(const wxArrayInt& steps);

class CTimeTickVar : public CVar {
 public:
  void ForgetControls() override { m_button = nullptr; m_check = nullptr; }
  CTimeTickVar(const wxString& name, const wxString& section, bool inDialog);
  void Init(const wxString& name, const wxString& section, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Framed check box and setup button.
  wxSizer* CreateRow(wxWindow* parent) override;

  bool IsActive() const { return m_active; }
  int GetDensity() const { return m_current.GetDensity(); }
  const wxArrayInt& GetMinuteSteps() const { return m_current.GetMinuteSteps(); }
  const wxArrayInt& GetSecondSteps() const { return m_current.GetSecondSteps(); }
  wxColour GetColour() const { return m_current.GetColor(); }
  bool IsShort() const { return m_current.IsShort(); }
  const TimeTickSettings& GetSettings() const { return m_current; }
  // Clears `unchanged` when the record differs from the current one.
  void SetSettings(const TimeTickSettings& settings);
  void SetActive(bool active) { Store(m_active, active); }
  // The copy the setup dialog edits; it becomes current at FromControl.
  TimeTickSettings& GetEditSettings() { return m_edit; }
  wxCheckBox* GetCheckBox() const { return m_check; }
  CButtonCtrl* GetButton() const { return m_button; }

 private:
  TimeTickSettings m_current;
  TimeTickSettings m_edit;
  bool m_active = false;
  CButtonCtrl* m_button = nullptr;
  wxCheckBox* m_check = nullptr;
};

class TimeTicksDlg : public wxDialog {
 public:
  // Edits `settings` (not owned) when OK is pressed with valid step lists.
  TimeTicksDlg(wxWindow* parent, TimeTickSettings* settings);
  ~TimeTicksDlg() override;

  wxTextCtrl* GetMinuteField() const { return m_minuteSteps; }
  wxTextCtrl* GetSecondField() const { return m_secondSteps; }
  wxCheckBox* GetShortBox() const { return m_short; }
  CSpinVar* GetDensityVar() const { return m_density; }
  CColorVar* GetColourVar() const { return m_colour; }
  // Reads the controls into the edited record; false (with the message box) when a step list is
  // malformed. Ends the modal run on success.
  bool ApplyAndClose();

 protected:
  // Says that a step list is malformed (a message box).
  virtual void ReportFormatError();

 private:
  void CreateControls();
  wxSizer* CreatePanel();
  void OnOk(wxCommandEvent&);
  void OnClose(wxCommandEvent&);

  TimeTickSettings* m_settings;
  wxTextCtrl* m_minuteSteps = nullptr;
  wxTextCtrl* m_secondSteps = nullptr;
  CSpinVar* m_density = nullptr;
  CColorVar* m_colour = nullptr;
  wxCheckBox* m_short = nullptr;
};
