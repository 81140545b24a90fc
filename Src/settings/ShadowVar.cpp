/*
 * Moves a level, two flags and two colours between a settings line, the members and the controls
 * of one framed panel. Format and Parse handle the line; CreatePanel builds the controls without
 * values, ToControl fills them from the members, and FromControl takes them back through the
 * setters. m_shown carries the text ToControl left in the number field over to FromControl, so
 * that an edited field can be told from an untouched one. Before CreatePanel has run, and after
 * ForgetControls, both control methods return false and do nothing.
 */
#include "settings/ShadowVar.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

namespace {
// Characters the user may type into the number field of a level without a range.
constexpr int kTypedLength = 6;
// Decimal red, green and blue with spaces between, so pure red gives 255 0 0.
wxString ColourText(const wxColour& c) { return wxString::Format("%d %d %d", c.Red(), c.Green(), c.Blue()); }
}  // namespace

CCustom5Var::CCustom5Var(const wxString& name, const wxString& section, double value, bool flag1, bool flag2,
                         const wxColour& colour1, const wxColour& colour2, bool inDialog, const wxString& format,
                         const wxString& title, const wxString& umbraTitle, const wxString& penumbraTitle,
                         const wxString& valueTitle, const wxString& tooltip)
    : m_title(title),
      m_umbraTitle(umbraTitle),
      m_penumbraTitle(penumbraTitle),
      m_valueTitle(valueTitle),
      m_tooltip(tooltip),
      m_format(format) {
  Init(name, section, VAR_CUSTOM5);
  SetValue(value);
  SetColour1(colour1);
  SetColour2(colour2);
  SetFlag1(flag1);
  SetFlag2(flag2);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CCustom5Var::Format() {
  return m_name + FieldText("value", FormatIniDouble(value)) + FieldText("flag1", BoolText(flag1)) +
         FieldText("flag2", BoolText(flag2)) + FieldText("color1", ColourText(m_colour1)) +
         FieldText("color2", ColourText(m_colour2));
}

// The reads write straight into the members, not through the setters, and their results are not
// looked at: the line counts as parsed whichever fields it holds.
bool CCustom5Var::Parse(const wxString& line) {
  ReadFieldInRange(line, "value", m_range, m_format, "%g", value);
  ReadFieldBool(line, "flag1", flag1);
  ReadFieldBool(line, "flag2", flag2);
  ReadFieldColour(line, "color1", m_colour1);
  ReadFieldColour(line, "color2", m_colour2);
  return true;
}

void CCustom5Var::GetColour1RGB(double& r, double& g, double& b) const {
  r = m_colour1.Red();
  g = m_colour1.Green();
  b = m_colour1.Blue();
}

void CCustom5Var::GetColour2RGB(double& r, double& g, double& b) const {
  r = m_colour2.Red();
  g = m_colour2.Green();
  b = m_colour2.Blue();
}

bool CCustom5Var::FromControl() {
  // The number field, the first swatch and the first check box are required; the second pair is
  // optional and is tested on its own below.
  if (!m_text || !m_swatch1 || !m_check1) return false;
  // A height outside the range is refused before anything is taken.
  double peeked;
  if (PeekNumberField(m_text, m_shown, value, peeked) && !Takes(peeked)) return false;
  SetFlag1(m_check1->GetValue());
  if (m_check2) SetFlag2(m_check2->GetValue());
  SetColour1(m_swatch1->GetBackgroundColour());
  if (m_swatch2) SetColour2(m_swatch2->GetBackgroundColour());
  double v;
  // The flags and colours are already stored here, so false for a text that is no number concerns
  // the level alone. An unedited field keeps the value as it is, with any digits the shown text
  // leaves out.
  switch (ReadNumberField(m_text, m_shown, v)) {
    case NumberField::Unedited: return true;
    case NumberField::NoNumber: return false;
    case NumberField::Number: break;
  }
  SetValue(v);
  return true;
}

bool CCustom5Var::ToControl() {
  if (!m_text || !m_swatch1 || !m_check1) return false;
  // With a bounded range the field must have room for the longest text that range can show;
  // without one it is held to six characters.
  const int typed = m_range.IsBounded() ? m_range.LongestText(m_format, "%g") : kTypedLength;
  bool changed = ShowNumberText(m_text, FormatNumberWhole(m_format, value, "%g"), m_shown, typed);
  // A check box or swatch that already agrees is left alone and does not count as a change.
  auto syncCheck = [&](CCheckBoxCtrl* box, bool f) {
    if (box && box->GetValue() != f) {
      box->SetValue(f);
      changed = true;
    }
  };
  auto syncSwatch = [&](ColorBox* swatch, const wxColour& c) {
    if (swatch && swatch->GetBackgroundColour() != c) {
      swatch->SetColour(c);
      changed = true;
    }
  };
  syncCheck(m_check1, flag1);
  syncCheck(m_check2, flag2);
  syncSwatch(m_swatch1, m_colour1);
  syncSwatch(m_swatch2, m_colour2);
  return changed;
}

wxStaticText* CCustom5Var::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

wxSizer* CCustom5Var::CreatePanel(wxWindow* parent) {
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
  auto* frame = new CFramedBoxSizer(box, wxVERTICAL);
  auto* first = new wxBoxSizer(wxHORIZONTAL);
  first->Add(new wxStaticText(box, wxID_ANY, TranslateKey(m_valueTitle)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  m_text = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(box, 7, wxSize(75, 22)), 0);
  m_text->SetMaxLength(kTypedLength);
  FitNumberField(m_text, m_range, m_format, "%g");
  if (!m_tooltip.empty()) m_text->SetToolTip(TranslateKey(m_tooltip));
  first->Add(m_text, 0, wxRIGHT, 5);
  // Each swatch before its check box, as they are shown: Tab takes them in the order they were made.
  m_swatch1 = new ColorBox(box, this);
  m_check1 = new CCheckBoxCtrl(box, wxID_ANY, TranslateKey(m_umbraTitle));
  m_swatch2 = new ColorBox(box, this);
  m_check2 = new CCheckBoxCtrl(box, wxID_ANY, TranslateKey(m_penumbraTitle));
  m_check1->SetVar(this);
  m_check2->SetVar(this);
  auto* second = new wxBoxSizer(wxHORIZONTAL);
  // Keeps the row of swatches and check boxes from becoming smaller than the frame's own best
  // size.
  second->SetMinSize(box->GetBestSize());
  second->Add(m_swatch1, 0, wxRIGHT, 5);
  second->Add(m_check1, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 15)->SetMinSize(m_check1->GetBestSize());
  second->Add(m_swatch2, 0, wxRIGHT, 5);
  second->Add(m_check2, 0, wxALIGN_CENTER_VERTICAL, 0)->SetMinSize(m_check2->GetBestSize());
  frame->Add(first, 0, wxBOTTOM, 5);
  frame->Add(second, 0, 0, 0);
  return frame;
}
