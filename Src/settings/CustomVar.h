#pragma once
// Settings that pair a value with a second piece of state: a number with a flag (the time zone,
// DeltaT, the star catalogues), a number with a unit (search durations) and a text with a flag
// (special-star lists).
#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include "settings/Var.h"

class wxTextCtrl;
class wxChoice;
class wxStaticText;
class CCheckBoxCtrl;

// TT minus UT in seconds that the dynamical-time setting stands for while its flag is set.
constexpr double kStandardDeltaTSeconds = 65.0;

class CCustom1Var : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; m_check = nullptr; }
  CCustom1Var(const wxString& name, const wxString& section, double value, bool flag, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override;

  void SetValue(double value) { Store(this->value, value); }
  void SetFlag(bool flag) { Store(this->flag, flag); }
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  CCheckBoxCtrl* GetCheckBox() const { return m_check; }
  // The caption key of the row's frame.
  wxString GetTitle() const { return m_title; }
  // The number FromControl would store, leaving the setting as it is; false when the field holds none.
  bool PeekControl(double& out) const;

  double value = 0.0;
  bool flag = false;

 protected:
  wxString m_title, m_title2, m_flagtitle, m_tooltip;
  wxString m_format;  // empty: "%g"
  wxTextCtrl* m_text = nullptr;
  wxString m_shown;  // what ToControl left in the field
  CCheckBoxCtrl* m_check = nullptr;
};

// A number with a flag whose row is the check box alone; the check box is enabled only while the
// thing the flag switches on is available.
class CCustom4Var : public CCustom1Var {
 public:
  CCustom4Var(const wxString& name, const wxString& section, double value, bool flag, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  wxSizer* CreateRow(wxWindow* parent) override;

  bool available = false;
};

class CCustom3Var : public CVar {
 public:
  void ForgetControls() override { m_choice = nullptr; m_text = nullptr; }
  CCustom3Var(const wxString& name, const wxString& section, double value, bool translated, bool inDialog,
              const wxString& format, const wxString& title, const wxString& tooltip, const wxString* units,
              int count, int unit);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Number field and unit choice side by side.
  wxSizer* CreateRow(wxWindow* parent) override;
  wxString RefusalText() const override { return NumberRefusalText(m_title, m_name); }
  wxStaticText* CreateLabel(wxWindow* parent);

  void SetValue(double value) { Store(this->value, value); }
  // Clamped to the unit items (none: 0).
  void SetUnit(int unit);
  void SetTranslated(bool translated) { Store(m_translated, translated); }
  wxArrayString GetUnits() const { return m_units; }
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  wxChoice* GetUnitChoice() const { return m_choice; }

  double value = 0.0;
  int unit = 0;  // 0-based index into the unit items

 private:
  int ClampUnit(int unit) const;

  wxArrayString m_units;
  bool m_translated = false;
  wxString m_title, m_tooltip, m_format;
  wxChoice* m_choice = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxString m_shown;  // what ToControl left in the field
};

class CCustomSVar : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; m_check = nullptr; }
  CCustomSVar(const wxString& name, const wxString& section, const wxString& value, bool flag, bool inDialog,
              const wxString& title, const wxString& title2, const wxString& flagtitle, const wxString& tooltip);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override { return CreateRow(parent, wxSize(150, 22)); }
  // The text field at the given size (a minimum: the toolkit may make it larger).
  wxSizer* CreateRow(wxWindow* parent, const wxSize& size);

  void SetValue(const wxString& value) { Store(this->value, value); }
  void SetFlag(bool flag) { Store(this->flag, flag); }
  wxString GetValue() const { return value; }
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  CCheckBoxCtrl* GetCheckBox() const { return m_check; }

  wxString value;
  bool flag = false;

 private:
  wxString m_title, m_title2, m_flagtitle, m_tooltip;
  wxTextCtrl* m_text = nullptr;
  CCheckBoxCtrl* m_check = nullptr;
};

// Size for a text field of `chars` characters that is at least `minimum` (pixel sizes made for
// other toolkits are minimums here; the toolkit decides the height).
wxSize FieldSize(wxWindow* parent, int chars, const wxSize& minimum);
// The same for a field that shows `widest` whole, in whatever face the field is drawn.
wxSize FieldSize(wxWindow* parent, const wxString& widest, const wxSize& minimum);
