#pragma once
// Whole-number settings: a text field, or a framed read-only field with a spin button.
#include <wx/gdicmn.h>
#include <wx/spinbutt.h>

#include "settings/Var.h"

class wxTextCtrl;
class wxStaticText;
class wxStaticBoxSizer;
class CSpinVar;

class CIntVar : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; }
  CIntVar(const wxString& name, const wxString& section, int value, bool inDialog, const wxString& title = wxString());

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Label and field side by side.
  wxSizer* CreateRow(wxWindow* parent) override;

  int SetValue(int value) {
    Store(this->value, value);
    return this->value;
  }
  int GetMin() const { return m_min; }
  int GetMax() const { return m_max; }
  void SetMin(int v) { m_min = v; }
  void SetMax(int v) { m_max = v; }
  // The numbers the setting takes, both ends included, in `unit` (empty: a count): a number outside is
  // refused in the field and in the ini line, which then leaves the default in force and says so in
  // the boot log.
  void SetRange(int lowest, int highest, const wxString& unit = wxString()) {
    m_min = lowest;
    m_max = highest;
    m_unit = unit;
  }
  IntRange GetRange() const { return IntRange{m_min, m_max, m_unit}; }
  wxString RangeText() const override { return GetRange().Bounded() ? GetRange().Words() : wxString(); }
  wxString GetTitle() const { return m_title; }
  wxString GetTooltip() const { return m_tooltip; }
  wxStaticText* CreateLabel(wxWindow* parent);
  wxTextCtrl* CreateTextCtrl(wxWindow* parent);
  wxTextCtrl* GetTextCtrl() const { return m_text; }

  int value = 0;

 protected:
  CIntVar() = default;
  void Init(const wxString& name, const wxString& section, int value, bool inDialog);

  wxString m_title;
  wxTextCtrl* m_text = nullptr;
  wxString m_tooltip;
  // Equal bounds accept any number.
  int m_min = 0;
  int m_max = 0;
  wxString m_unit;
};

// The spin button of a CSpinVar: steps the number in the variable's field by one.
class CSpinCtrl : public wxSpinButton {
 public:
  CSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxSP_VERTICAL);
  void SetVar(CSpinVar* var) { m_var = var; }
  CSpinVar* GetVar() const { return m_var; }
  // Off: a step only passes its event on, and the window that handles it writes the field (a date
  // whose fields carry into each other).
  void SetStepsText(bool on) { m_stepsText = on; }
  void OnLineUp(wxSpinEvent& event) { Step(event, +1); }
  void OnLineDown(wxSpinEvent& event) { Step(event, -1); }

 private:
  void Step(wxSpinEvent& event, int delta);
  CSpinVar* m_var = nullptr;
  bool m_stepsText = true;
};

class CSpinVar : public CIntVar {
 public:
  void ForgetControls() override {
    CIntVar::ForgetControls();
    m_spin = nullptr;
  }
  CSpinVar(const wxString& name, const wxString& section, int value, int minimum, int maximum, bool inDialog,
           const wxString& title = wxString());

  bool ToControl() override;
  // A number beyond the range (a hand-edited file) is brought to the nearest bound.
  bool Parse(const wxString& line) override;
  wxSizer* CreateRow(wxWindow* parent) override;
  // The framed field and spin button. Sizes are minimums.
  wxStaticBoxSizer* CreateSpinBox(wxWindow* parent, const wxSize& textSize, const wxSize& spinSize, bool editable);
  wxStaticBoxSizer* CreateDefaultSpinBox(wxWindow* parent);
  CSpinCtrl* GetSpin() const { return m_spin; }
  // The spin button takes the number of the text field (kept inside its range): the toolkit greys an
  // arrow by the button's own number, which would otherwise stay where the last step left it.
  void SyncSpinToText();

 private:
  void OnEnter(wxCommandEvent& event);

  CSpinCtrl* m_spin = nullptr;
};
