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
// The TT minus UT the setting takes: over the years the program's fields take (1990 to 2100) it grows
// from 57 s to some 200 s as predicted, and it has been below 0 (by 3 s at most) only before 1902.
constexpr double kLeastDeltaTSeconds = 0.0;
constexpr double kLargestDeltaTSeconds = 1000.0;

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
  // The number FromControl would store, leaving the setting as it is; false when the field holds none,
  // or, with the flag not ticked, one the range refuses.
  bool PeekControl(double& out) const;
  // As CDoubleVar::SetRange. A line whose flag is set keeps its number out of force (the computer's
  // zone, the standard TT - UT), so only a line without the flag is told; either way a number outside
  // leaves the default. A catalogue's number is in force whatever its flag, and is always told.
  void SetRange(double lowest, double highest, const wxString& words) { m_range.Set(lowest, highest, words); }
  bool Takes(double v) const { return m_range.TakesShown(v, m_format, "%g"); }
  wxString RangeText() const override { return m_range.Words(); }
  wxString RefusalText() const override {
    return NumberFieldRefusal(m_text, m_range, m_title, m_name, m_format, "%g");
  }
  const NumberRange& GetRange() const { return m_range; }
  // The setting is never shown in a field: its number keeps every digit it has.
  void ShownInNoField() { m_range.SetFieldless(); }

  double value = 0.0;
  bool flag = false;

 protected:
  NumberRange m_range;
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

// The longest span, either way, that a search or an ephemeris covers and that one of their steps makes:
// a century, beyond the years the element sets and the models are meant for. A number without end put
// the end of the span out of every calendar, and the run then never ended.
constexpr double kLongestSpanDays = 36525.0;
// "-36525 to 36525 days".
wxString LongestSpanText();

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
  // A number outside the span is refused with the span's words, any other text as no number.
  wxString RefusalText() const override;
  wxString RangeText() const override { return m_span.Words(); }
  wxStaticText* CreateLabel(wxWindow* parent);

  void SetValue(double value) { Store(this->value, value); }
  // The durations' units by their place: minutes, hours, days.
  static double Days(double value, int unit);
  // The span in days, either way, that a number and its unit may make (Days): a number beyond is
  // refused in the field with `words` and in the ini line, which then leaves the default in force and
  // says so in the boot log. Without it every number is taken.
  // The field is made to show whole every number that makes such a span in the finest unit.
  void SetLargestSpan(double days, const wxString& words);
  bool TakesSpan(double value, int unit) const {
    return m_values.TakesShown(value, m_format, "%g") && m_span.Takes(Days(value, unit));
  }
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

  // What the boot log says of a number and unit TakesSpan refuses.
  wxString SpanOutcome(double refused, int unit, double used) const;

  wxArrayString m_units;
  NumberRange m_span;    // in days
  NumberRange m_values;  // the numbers of the span in minutes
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
