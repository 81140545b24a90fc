#pragma once
// The Earth's shadow as the views draw it: a level, whether umbra and penumbra are drawn, and the
// colour of each.
#include <wx/colour.h>

#include "settings/Var.h"

class wxTextCtrl;
class wxStaticText;
class CCheckBoxCtrl;
class ColorBox;

class CCustom5Var : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; m_check1 = nullptr; m_check2 = nullptr; m_swatch1 = nullptr; m_swatch2 = nullptr; }
  CCustom5Var(const wxString& name, const wxString& section, double value, bool flag1, bool flag2,
              const wxColour& colour1, const wxColour& colour2, bool inDialog, const wxString& format,
              const wxString& title, const wxString& umbraTitle, const wxString& penumbraTitle,
              const wxString& valueTitle, const wxString& tooltip);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // The framed panel of the level, the two flags and the two colours.
  wxSizer* CreatePanel(wxWindow* parent);
  wxSizer* CreateRow(wxWindow* parent) override { return CreatePanel(parent); }
  wxStaticText* CreateLabel(wxWindow* parent);

  void SetValue(double value) { Store(this->value, value); }
  // As CDoubleVar::SetRange: the heights the views draw the shadow at.
  void SetRange(double lowest, double highest, const wxString& words) { m_range.Set(lowest, highest, words); }
  bool Takes(double v) const { return m_range.TakesShown(v, m_format, "%g"); }
  const NumberRange& GetRange() const { return m_range; }
  wxString RangeText() const override { return m_range.Words(); }
  wxString RefusalText() const override {
    return NumberFieldRefusal(m_text, m_range, m_valueTitle, m_name, m_format, "%g");
  }
  void SetFlag1(bool flag) { Store(flag1, flag); }
  void SetFlag2(bool flag) { Store(flag2, flag); }
  void SetColour1(const wxColour& colour) { Store(m_colour1, colour); }
  void SetColour2(const wxColour& colour) { Store(m_colour2, colour); }
  wxColour GetColour1() const { return m_colour1; }
  wxColour GetColour2() const { return m_colour2; }
  // Components 0..255.
  void GetColour1RGB(double& r, double& g, double& b) const;
  void GetColour2RGB(double& r, double& g, double& b) const;

  // Caption keys of the panel's frame and of its number field.
  wxString GetTitle() const { return m_title; }
  wxString GetValueTitle() const { return m_valueTitle; }
  wxTextCtrl* GetTextCtrl() const { return m_text; }
  CCheckBoxCtrl* GetCheckBox1() const { return m_check1; }
  CCheckBoxCtrl* GetCheckBox2() const { return m_check2; }
  ColorBox* GetSwatch1() const { return m_swatch1; }
  ColorBox* GetSwatch2() const { return m_swatch2; }

  double value = 0.0;
  bool flag1 = false;
  bool flag2 = false;

 private:
  wxString m_title, m_umbraTitle, m_penumbraTitle, m_valueTitle, m_tooltip;
  wxColour m_colour1, m_colour2;
  wxString m_format;
  NumberRange m_range;
  wxTextCtrl* m_text = nullptr;
  wxString m_shown;  // what ToControl left in the field
  CCheckBoxCtrl* m_check1 = nullptr;
  CCheckBoxCtrl* m_check2 = nullptr;
  ColorBox* m_swatch1 = nullptr;
  ColorBox* m_swatch2 = nullptr;
};
