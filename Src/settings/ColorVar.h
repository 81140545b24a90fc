#pragma once
// Colour settings: a plain colour and a colour with a draw flag, each shown in a small swatch that
// opens the colour chooser when clicked. Components are 0..255.
#include <wx/colour.h>
#include <wx/panel.h>

#include "settings/Var.h"

class CCheckBoxCtrl;

// The swatch: a small panel whose background is the colour; a click, or Space or Enter while it has
// the keyboard, opens the colour chooser. With the keyboard it shows a focus mark.
class ColorBox : public wxPanel {
 public:
  ColorBox(wxWindow* parent, void* var);
  void* GetVar() const { return m_var; }
  // Sets the background and repaints.
  void SetColour(const wxColour& colour);
  // Opens the colour chooser; the colour chosen there becomes the swatch's.
  void ChooseColour();

 private:
  void OnEnter(wxMouseEvent&);
  void OnLeave(wxMouseEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnPaint(wxPaintEvent&);
  void OnFocus(wxFocusEvent&);
  void OnKeyDown(wxKeyEvent&);
  void* m_var;
};

class CColorVar : public CVar {
 public:
  void ForgetControls() override { m_control = nullptr; }
  CColorVar(const wxString& name, const wxString& section, int red, int green, int blue, bool inDialog,
            const wxString& title = wxString(), const wxString& title2 = wxString());

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Swatch and label side by side.
  wxSizer* CreateRow(wxWindow* parent) override;

  void SetRGB(int red, int green, int blue);
  void SetColour(const wxColour& colour) { SetRGB(colour.Red(), colour.Green(), colour.Blue()); }
  // Each component taken as its low byte.
  wxColour GetColour() const;
  // Fractions 0..1.
  void GetRGB(double& red, double& green, double& blue) const;
  ColorBox* GetControl() const { return m_control; }

  int red = 0, green = 0, blue = 0;

 private:
  wxString m_title;
  wxString m_title2;
  ColorBox* m_control = nullptr;
};

class CCustom2Var : public CVar {
 public:
  void ForgetControls() override { m_check = nullptr; m_swatch = nullptr; }
  CCustom2Var(const wxString& name, const wxString& section, int red, int green, int blue, bool flag, bool inDialog,
              const wxString& title = wxString(), const wxString& flagtitle = wxString());

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // A framed row: swatch and check box.
  wxSizer* CreateRow(wxWindow* parent) override;

  void SetRGB(int red, int green, int blue);
  void SetColour(const wxColour& colour) { SetRGB(colour.Red(), colour.Green(), colour.Blue()); }
  wxColour GetColour() const;
  void GetRGB(double& red, double& green, double& blue) const;
  void SetFlag(bool flag) { Store(this->flag, flag); }
  ColorBox* GetSwatch() const { return m_swatch; }
  CCheckBoxCtrl* GetCheckBox() const { return m_check; }

  int red = 0, green = 0, blue = 0;
  bool flag = false;

 private:
  wxString m_title;
  wxString m_flagtitle;
  CCheckBoxCtrl* m_check = nullptr;
  ColorBox* m_swatch = nullptr;
};

// Colour-space conversions on triples of doubles (components 0..1). Hue is in degrees 0..360 both
// ways; -1 stands for an undefined hue (a grey).
class CColor {
 public:
  virtual ~CColor() = default;
  static void RGBtoXYZ(const double in[3], double out[3]);
  static void XYZtoRGB(const double in[3], double out[3]);
  static void xyYtoXYZ(const double in[3], double out[3]);
  static void xyYtoRGB(const double in[3], double out[3]);
  static void RGBtoHSV(const double in[3], double out[3]);
  static void HSVtoRGB(const double in[3], double out[3]);
  static void Gamma(const double in[3], double out[3], double gamma);
};
