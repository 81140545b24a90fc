#pragma once
// Text settings, radio choices (1-based), a radio choice with a button that opens a selection
// dialog, and fonts (size, face and text colour).
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "settings/Var.h"

class wxTextCtrl;
class wxStaticText;
class wxRadioBox;
class wxChoice;
class ColorBox;
class CButtonCtrl;

class CStringVar : public CVar {
 public:
  void ForgetControls() override { m_text = nullptr; }
  CStringVar(const wxString& name, const wxString& section, const wxString& value, bool inDialog,
             const wxString& title = wxString());

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override { return CreateRow(parent, 0, 150, 22); }
  // Label and field; the size is a minimum.
  wxSizer* CreateRow(wxWindow* parent, long style, int width, int height);

  void SetValue(const wxString& value) { Store(this->value, value); }
  wxString GetValue() const { return value; }
  wxStaticText* CreateLabel(wxWindow* parent);
  wxTextCtrl* CreateTextCtrl(wxWindow* parent, long style, const wxSize& size);
  wxTextCtrl* GetTextCtrl() const { return m_text; }

  wxString value;

 private:
  wxString m_title;
  wxTextCtrl* m_text = nullptr;
};

class CRadioVar : public CVar {
 public:
  void ForgetControls() override { m_control = nullptr; }
  // Labels, title and translate flag from the ini line.
  CRadioVar(const wxString& name, const wxString& section, int selection, bool inDialog);
  CRadioVar(const wxString& name, const wxString& section, int selection, bool inDialog, bool translate,
            const wxString& title, const wxString* labels, int count);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override { return CreateRadioBox(parent); }
  wxSizer* CreateRadioBox(wxWindow* parent);

  int SetValue(int selection) {
    Store(this->selection, selection);
    return this->selection;
  }
  int GetValue() const { return selection; }
  wxString GetTitle() const { return m_title; }
  wxArrayString GetLabels() const { return m_labels; }
  bool IsTranslated() const { return m_translate; }
  int GetCount() const { return static_cast<int>(m_labels.size()); }
  wxRadioBox* GetControl() const { return m_control; }

  int selection = 1;  // 1-based

 protected:
  wxRadioBox* MakeRadioBox(wxWindow* parent);

  wxArrayString m_labels;
  bool m_translate = false;
  wxString m_title;
  wxRadioBox* m_control = nullptr;
};

class CRadioButVar : public CRadioVar {
 public:
  void ForgetControls() override {
    CRadioVar::ForgetControls();
    m_button = nullptr;
  }
  CRadioButVar(const wxString& name, const wxString& section, int selection, bool inDialog, const wxString& title,
               const wxString& buttonTitle, const wxString* labels, int count, bool translate);

  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Radio box and the button that opens the selection dialog.
  wxSizer* CreateRow(wxWindow* parent) override;
  wxString GetButtonTitle() const { return m_buttonTitle; }
  CButtonCtrl* GetButton() const { return m_button; }

 private:
  wxString m_buttonTitle;
  CButtonCtrl* m_button = nullptr;
};

// Entries of the font-size list: "8" to "36", 14 of them.
wxString FontSizeText(int index);
// The size of an entry; 0 outside the list.
int FontSizeFromIndex(int index);

class CFontVar : public CVar {
 public:
  void ForgetControls() override { m_colourBox = nullptr; m_sizeChoice = nullptr; m_faceChoice = nullptr; }
  CFontVar(const wxString& name, const wxString& section, const wxFont& font, bool fixedPitch, bool faceEditable,
           bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override { return CreatePanel(parent); }
  // Colour swatch, size choice and, when the face is editable, the face choice in one frame; a
  // fixed-pitch font offers the fixed-width faces only.
  wxSizer* CreatePanel(wxWindow* parent);

  // The stored size and face; without a face, the system's default face, or its fixed-width face for a
  // fixed-pitch font.
  wxFont GetFont() const;
  // The family the toolkit draws GetFont() in: the stored face when it is installed, else the face that
  // stands in for it (for no face, the system's default one, such as "DejaVu Sans").
  wxString GetFaceInUse() const;
  void SetFont(const wxFont& font);
  wxColour GetColour() const { return wxColour(red & 0xFF, green & 0xFF, blue & 0xFF, 255); }
  void SetColour(const wxColour& c) { SetRGB(c.Red(), c.Green(), c.Blue()); }
  void SetRGB(int r, int g, int b);
  void GetRGB(int& r, int& g, int& b) const;
  int GetSize() const { return size; }
  void SetSize(int s) { Store(size, s); }
  wxString GetFaceName() const { return m_faceName; }
  void SetFaceName(const wxString& face) { Store(m_faceName, face); }
  bool IsFixedPitch() const { return m_fixedPitch; }
  void SetFixedPitch(bool fixed) { m_fixedPitch = fixed; }
  bool IsFaceEditable() const { return m_faceEditable; }
  wxString GetTitle() const { return m_title; }
  // First list index of the size; 0 when the list lacks it.
  int IndexOfSize() const;
  ColorBox* GetColourBox() const { return m_colourBox; }
  wxChoice* GetSizeChoice() const { return m_sizeChoice; }
  wxChoice* GetFaceChoice() const { return m_faceChoice; }

  int size = 14;
  // Black until a line or a setter says otherwise.
  int red = 0, green = 0, blue = 0;

 private:
  wxString m_faceName;
  wxString m_tooltip;
  wxString m_title;
  bool m_fixedPitch = false;
  bool m_faceEditable = false;
  ColorBox* m_colourBox = nullptr;
  wxChoice* m_sizeChoice = nullptr;
  wxChoice* m_faceChoice = nullptr;
  wxString m_shownFace;  // the face ToControl selected: the one stored, or the one in use
};
