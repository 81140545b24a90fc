#pragma once
// Real-number settings: a plain number, an angle in degrees or hours with a unit button, and the
// observer's latitude or longitude kept as the text the user typed.
#include <wx/gdicmn.h>

#include "settings/Var.h"

class wxTextCtrl;
class wxStaticText;
class CButtonCtrl;

class CDoubleVar : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; }
  CDoubleVar(const wxString& name, const wxString& section, double value, bool inDialog, const wxString& format,
             const wxString& title = wxString(), const wxString& tooltip = wxString());

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override;
  wxString RefusalText() const override {
    return NumberFieldRefusal(m_text, m_range, m_title, m_name, m_format, kFallbackFormat);
  }

  void SetValue(double value) { Store(this->value, value); }
  double GetValue() const { return value; }
  void SetFormat(const wxString& format) { m_format = format; }
  // The numbers the setting takes, both ends included; `words` says them in a refusal ("-11000 to
  // 100000 m"), or the words of `refusalKey` where the setting's readers have their own. A number
  // outside is refused in the field (FromControl, PeekControl) and in the ini line, which then leaves
  // the default in force and says so in the boot log; the field is made to show every number inside
  // whole. Without a range every number a setting can hold is taken.
  void SetRange(double lowest, double highest, const wxString& words, const wxString& refusalKey = wxString()) {
    m_range.Set(lowest, highest, words, refusalKey);
  }
  bool Takes(double v) const { return m_range.TakesShown(v, m_format, kFallbackFormat); }
  const NumberRange& GetRange() const { return m_range; }
  // The setting is never shown in a field: its number keeps every digit it has.
  void ShownInNoField() { m_range.SetFieldless(); }
  wxString RangeText() const override { return m_range.Words(); }
  wxString GetTitle() const { return m_title; }
  wxString GetTooltip() const { return m_tooltip; }
  wxStaticText* CreateLabel(wxWindow* parent);
  // `size` is a minimum.
  wxTextCtrl* CreateTextCtrl(wxWindow* parent, const wxSize& size = wxSize(75, 22));
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  // What FromControl would store, leaving the setting as it is; false as FromControl is.
  bool PeekControl(double& out) const;

  double value = 0.0;
  // The format of a variable made without one.
  static constexpr const char* kFallbackFormat = "%.6f";

 private:
  wxString m_tooltip;
  wxString m_format;  // empty: "%.6f"
  wxString m_title;
  wxTextCtrl* m_text = nullptr;
  wxString m_shown;  // what ToControl left in the field
  NumberRange m_range;
};

class CDoubleDegVar : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; m_button = nullptr; }
  CDoubleDegVar(const wxString& name, const wxString& section, double value, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Field and unit button.
  wxSizer* CreateRow(wxWindow* parent) override;
  wxStaticText* CreateLabel(wxWindow* parent);

  void SetValue(double value) { Store(this->value, value); }
  double GetValue() const { return value; }
  // Relabels the unit button; the value is not converted.
  void SetDegreeUnit(bool degrees);
  bool IsDegreeUnit() const { return m_degrees; }
  void SetFormat(const wxString& format) { m_format = format; }
  // The field shows the value rounded to six decimals, as a place typed into a dialog is read, rather
  // than with every digit it has; a field left as it was still hands back the value it was given.
  void SetRounded(bool rounded) { m_rounded = rounded; }
  // As CDoubleVar::SetRange: a number outside is refused by FromControl (and the line), with the words
  // of RefusalText. A field made after it is as wide as the longest number the range takes.
  void SetRange(double lowest, double highest, const wxString& words) { m_range.Set(lowest, highest, words); }
  // A rounded field shows a computed number with fewer digits than it has: its digits are not the user's.
  bool Takes(double v) const {
    return m_rounded ? m_range.Takes(v) : m_range.TakesShown(v, m_format, kFallbackFormat);
  }
  wxString RangeText() const override { return m_range.Words(); }
  wxString RefusalText() const override {
    return NumberFieldRefusal(m_text, m_range, m_title, m_name, m_format, kFallbackFormat);
  }
  // The caption key the refusal names the field by.
  void SetTitle(const wxString& key) { m_title = key; }
  wxString GetTitle() const { return m_title; }
  wxString GetTooltip() const { return m_tooltip; }
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  CButtonCtrl* GetButton() const { return m_button; }

  double value = 0.0;

 private:
  wxString UnitLabel() const;

  wxString m_title;
  wxString m_tooltip;
  CButtonCtrl* m_button = nullptr;
  bool m_degrees = true;
  bool m_rounded = false;
  wxString m_format;
  wxTextCtrl* m_text = nullptr;
  wxString m_shown;  // what ToControl left in the field
  NumberRange m_range;
  static constexpr const char* kFallbackFormat = "%.6f";
};

class CLatLonVar : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; m_button = nullptr; }
  enum { kLatitude = 1, kLongitude = 2 };
  CLatLonVar(const wxString& name, const wxString& section, double value, int axis, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // The line holds the text alone, which the language's hemisphere letters read: the value is kept
  // beside it.
  std::function<void()> KeepValue() override;
  wxSizer* CreateRow(wxWindow* parent) override;
  wxStaticText* CreateLabel(wxWindow* parent);

  void SetValue(double value) { Store(this->value, value); }
  // A site angle to the nearest millionth of a degree (about 0.1 m on the ground): the finest step
  // the options dialog's field shows whole. Values that are not finite are returned as they are.
  static double RoundToSiteStep(double degrees);
  // Plain decimal degrees with at most six decimals and no trailing zeros ("52.1545", "-0.000001",
  // "0"); for a value on the site step the text reads back as that very value.
  static wxString SiteText(double degrees);
  // Puts the value on the site step and makes the value text its SiteText: what the options dialog
  // shows and the ini file keeps is the value in force.
  void UpdateValueText();
  // The value from the value text; 0 (and false) when the text does not parse.
  bool ApplyValueText(COptions* options);
  // Decimal degrees or "degrees minutes seconds", with a leading "-" or a trailing hemisphere
  // letter (translated through `options`, g_options when null). Latitudes beyond 90 degrees,
  // minutes outside 0..59 and seconds outside 0..60 are refused. The output is written only on
  // success.
  bool ParseText(const wxString& text, double& out, COptions* options = nullptr) const;
  int GetAxis() const { return m_axis; }
  // The angles the setting takes: "-90 to 90 degrees" for a latitude, "-360 to 360 degrees" for a
  // longitude.
  wxString RangeText() const override;
  wxString GetValueText() const { return m_valueText; }
  void SetValueText(const wxString& text) { m_valueText = text; }
  // What FromControl would store, leaving the setting as it is; false as FromControl is.
  bool PeekControl(double& out) const;
  wxString GetTitle() const { return m_title; }
  wxString GetTooltip() const { return m_tooltip; }
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  CButtonCtrl* GetButton() const { return m_button; }

  double value = 0.0;  // degrees, north and east positive

 private:
  wxString m_title;
  wxString m_tooltip;
  wxString m_valueText;
  CButtonCtrl* m_button = nullptr;
  int m_axis;
  wxTextCtrl* m_text = nullptr;
};
