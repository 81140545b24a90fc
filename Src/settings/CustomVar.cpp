/*
 * Keeps settings that join a number, a duration or a text with a flag, and moves each between its
 * members, one line of text and a row of controls. Format writes the line and Parse reads the same
 * field names back, so the two must change together. CreateRow makes the controls, ToControl shows
 * the members in them and FromControl takes the user's input back. The last two return false while
 * a control they need is null, so CreateRow has to come first. True from FromControl means the
 * input was accepted, while true from ToControl means that something on screen changed.
 */
#include "settings/CustomVar.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

// Measures a run of `chars` zeros, so the width follows the parent's font.
wxSize FieldSize(wxWindow* parent, int chars, const wxSize& minimum) {
  return FieldSize(parent, wxString('0', chars), minimum);
}

// Takes the larger of the minimum width and the text's width plus 24: a text 40 wide with a
// minimum of 75 gives 75, one 64 wide gives 88. The minimum's height is ignored; -1 leaves it to
// the toolkit.
wxSize FieldSize(wxWindow* parent, const wxString& widest, const wxSize& minimum) {
  int width = parent->GetTextExtent(widest).x + 24;
  return wxSize(std::max(minimum.x, width), -1);
}

namespace {
// Characters the user may type into the number field of a duration without a largest span.
constexpr int kTypedLength = 6;
// Flag fields must hold true or false (any case).
bool ReadRequiredFlag(const wxString& line, const wxString& key, bool& out) { return ReadFieldBool(line, key, out); }
}  // namespace

CCustom1Var::CCustom1Var(const wxString& name, const wxString& section, double value, bool flag, bool inDialog) {
  Init(name, section, VAR_CUSTOM1);
  SetValue(value);
  SetFlag(flag);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CCustom1Var::Format() {
  return m_name + FieldText("title", m_title) + FieldText("title2", m_title2) + FieldText("flagtitle", m_flagtitle) +
         FieldText("tooltip", m_tooltip) + FieldText("value", FormatIniDouble(value)) + FieldText("flag", BoolText(flag));
}

// The result tells whether the flag could be read. A line without "flagtitle" fails at once,
// before its tooltip, number and flag are looked at; a missing or refused number does not fail the
// line.
bool CCustom1Var::Parse(const wxString& line) {
  ReadFieldString(line, "title", m_title);
  ReadFieldString(line, "title2", m_title2);
  if (!ReadFieldString(line, "flagtitle", m_flagtitle)) return false;
  ReadFieldString(line, "tooltip", m_tooltip);
  double v;
  const bool number = ReadFieldDouble(line, "value", v);
  // Read before the number is judged, because the flag just read decides below whether a refused
  // number is reported.
  const bool read = ReadRequiredFlag(line, "flag", flag);
  if (number && Takes(v)) {
    value = v;
  } else if (number && (!flag || GetKind() == VAR_CUSTOM4)) {
    // A catalogue's flag switches it on: its number is in force either way.
    wxString text;
    ReadFieldString(line, "value", text);
    // `value` still holds the earlier number here, so the report names both the refused number and
    // the one that stays in force.
    ReportBadField("value", text, m_range.Outcome(v, value, m_format, "%g"));
  }
  return read;
}

bool CCustom1Var::FromControl() {
  if (!m_check || !m_text) return false;
  // A number outside the range is refused before anything is taken.
  double peeked;
  // PeekControl fails where PeekNumberField succeeds in just one case: the box is unticked and
  // Takes refuses the number. Returning here leaves both the flag and the number as they were.
  if (!PeekControl(peeked) && PeekNumberField(m_text, m_shown, value, peeked)) return false;
  SetFlag(m_check->GetValue());
  double v;
  switch (ReadNumberField(m_text, m_shown, v)) {
    // The flag has been taken by now, so a change of the tick alone is a full success and the
    // stored number stays untouched.
    case NumberField::Unedited: return true;
    case NumberField::NoNumber: return false;
    case NumberField::Number: break;
  }
  SetValue(v);
  return true;
}

// Tells what number the field holds without storing it. `out` is written on success alone, so a
// caller's variable survives a failure.
bool CCustom1Var::PeekControl(double& out) const {
  double v;
  if (!m_check || !m_text || !PeekNumberField(m_text, m_shown, value, v)) return false;
  // While the flag is ticked the field shows what the flag stands for, not a number of the user's.
  if (!m_check->GetValue() && !Takes(v)) return false;
  out = v;
  return true;
}

bool CCustom1Var::ToControl() {
  if (!m_check || !m_text) return false;
  bool changed = false;
  if (m_check->GetValue() != flag) {
    m_check->SetValue(flag);
    changed = true;
  }
  wxString text = FormatNumberWhole(m_format, value, "%g");
  // The number is editable only while the flag is off.
  if (m_text->IsEnabled() == flag) {
    // The field's state equals the flag exactly when it is wrong: enabled with the flag on, or
    // disabled with it off.
    m_text->Enable(!flag);
    changed = true;
  }
  // m_shown is passed here and again to ReadNumberField in FromControl, which is how an unedited
  // field is told from a typed one.
  if (ShowNumberText(m_text, text, m_shown, m_range.LongestText(m_format, "%g"))) changed = true;
  return changed;
}

wxSizer* CCustom1Var::CreateRow(wxWindow* parent) {
  // The controls below are made as children of this box, not of `parent`, as wxWidgets advises for
  // the contents of a static box.
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
  auto* frame = new CFramedBoxSizer(box, wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* label = new wxStaticText(box, wxID_ANY, TranslateKey(m_title2));
  // The field starts empty; ToControl puts the number in.
  m_text = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(box, 8, wxSize(75, 22)), 0);
  FitNumberField(m_text, m_range, m_format, "%g");
  m_check = new CCheckBoxCtrl(box, wxID_ANY, TranslateKey(m_flagtitle));
  m_check->SetVar(this);
  if (!m_tooltip.empty()) m_text->SetToolTip(TranslateKey(m_tooltip));
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5)->SetMinSize(label->GetBestSize());
  row->Add(m_text, 0, 0, 0);
  row->Add(m_check, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5)->SetMinSize(m_check->GetBestSize());
  frame->Add(row, 0, 0, 0);
  return frame;
}

CCustom4Var::CCustom4Var(const wxString& name, const wxString& section, double value, bool flag, bool inDialog)
    : CCustom1Var(name, section, value, flag, inDialog) {
  // The base constructor has already run Init as VAR_CUSTOM1, and this second call gives the kind
  // its final value. The number and flag set by the base are not set again, so Init must leave
  // them alone.
  Init(name, section, VAR_CUSTOM4);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

// Takes the flag alone, since this kind's row has no number field. The base version would return
// false for want of m_text.
bool CCustom4Var::FromControl() {
  if (!m_check) return false;
  SetFlag(m_check->GetValue());
  return true;
}

bool CCustom4Var::ToControl() {
  if (!m_check || m_check->GetValue() == flag) return false;
  m_check->SetValue(flag);
  return true;
}

wxSizer* CCustom4Var::CreateRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_check = new CCheckBoxCtrl(parent, wxID_ANY, TranslateKey(m_flagtitle));
  m_check->SetVar(this);
  // Availability is applied when the row is made; ToControl updates the tick but not this state.
  m_check->Enable(available);
  row->Add(m_check, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 15)->SetMinSize(m_check->GetBestSize());
  return row;
}

CCustom3Var::CCustom3Var(const wxString& name, const wxString& section, double value, bool translated, bool inDialog,
                         const wxString& format, const wxString& title, const wxString& tooltip,
                         const wxString* units, int count, int unit)
    : m_translated(translated), m_title(title), m_tooltip(tooltip), m_format(format) {
  // `units` must hold at least `count` strings. They are copied before ClampUnit is called below,
  // which would otherwise find no units and turn every index into 0.
  for (int i = 0; i < count; ++i) m_units.Add(units[i]);
  Init(name, section, VAR_CUSTOM3);
  SetValue(value);
  this->unit = ClampUnit(unit);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

// Brings an index into the list: with three units 5 becomes 2 and -1 becomes 0. An empty list
// gives 0, so an index of 0 does not prove that a unit exists.
int CCustom3Var::ClampUnit(int u) const {
  if (m_units.empty()) return 0;
  return std::max(0, std::min(u, static_cast<int>(m_units.size()) - 1));
}

void CCustom3Var::SetUnit(int u) { Store(unit, ClampUnit(u)); }

// The units are joined by spaces and split at spaces by Parse, so a unit with a space inside would
// come back as two. "flag" holds whether the units are translated, and "value3" the index of the
// chosen one.
wxString CCustom3Var::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) +
         FieldText("value", FormatIniDouble(value)) + FieldText("value2", JoinStrings(m_units, " ")) +
         FieldText("value3", FormatInt(unit)) + FieldText("flag", BoolText(m_translated));
}

bool CCustom3Var::Parse(const wxString& line) {
  // A title or tooltip given to the constructor wins over the line's, unlike in CCustom1Var, which
  // reads its titles from the line regardless.
  if (m_title.empty()) ReadFieldString(line, "title", m_title);
  if (m_tooltip.empty()) ReadFieldString(line, "tooltip", m_tooltip);
  // The number is read straight into `value`, so the earlier one is kept to be put back if the
  // span is refused.
  const double before = value;
  const bool number = ReadFieldDouble(line, "value", value);
  if (!ReadFieldInt(line, "value3", unit)) unit = 1;
  wxString units;
  bool ok = ReadFieldString(line, "value2", units);
  if (ok) m_units = Tokenize(units, " ");
  // A unit the items do not have would make every reader of the duration guess.
  if (ok && ClampUnit(unit) != unit) ReportBadField("value3", FormatInt(unit), "No such unit: using the nearest.");
  unit = ClampUnit(unit);
  // Checked after the unit is settled, because the unit decides the length: 48 is two days in unit
  // 1 but 48 days in unit 2.
  if (number && !TakesSpan(value, unit)) {
    wxString text;
    ReadFieldString(line, "value", text);
    const double refused = value;
    value = before;
    ReportBadField("value", text, SpanOutcome(refused, unit, value));
  }
  if (!ok) return false;
  return ReadRequiredFlag(line, "flag", m_translated);
}

// Sets two limits: m_span in days, and m_values for the bare number in the smallest unit. For 10
// days they are ±10 and ±14400, so m_values has room for the longest span written in minutes.
void CCustom3Var::SetLargestSpan(double days, const wxString& words) {
  m_span.Set(-days, days, words);
  m_values.Set(-days * 1440.0, days * 1440.0, words);
}

// Picks the limit to report in order: not a usable number, too long once turned into days, then
// outside the bounds of the bare number.
wxString CCustom3Var::SpanOutcome(double refused, int unit, double used) const {
  if (!IsSettingNumber(refused)) return m_span.Outcome(refused, used, m_format, "%g");
  if (!m_span.Takes(Days(refused, unit))) return m_span.Outcome(Days(refused, unit), used, m_format, "%g");
  return m_values.Outcome(refused, used, m_format, "%g");
}

wxString LongestSpanText() {
  return RangeWords(-kLongestSpanDays, kLongestSpanDays, "days");
}

// Goes by the unit's position, not its name: 2 is days, 1 hours and anything else minutes. So 36
// in unit 1 is 1.5 days and 720 in unit 0 is 0.5. A unit list in another order would give wrong
// spans.
double CCustom3Var::Days(double value, int unit) {
  if (unit == 2) return value;
  if (unit == 1) return value / 24.0;
  return value / 1440.0;
}

wxString CCustom3Var::RefusalText() const { return NumberFieldRefusal(m_text, m_span, m_title, m_name); }

bool CCustom3Var::FromControl() {
  // Without the test for wxNOT_FOUND, which is -1, ClampUnit would turn an empty selection into
  // unit 0.
  if (!m_choice || !m_text || m_choice->GetSelection() == wxNOT_FOUND) return false;
  // A span beyond what the duration takes is refused before anything is taken, the unit included.
  double peeked;
  // Judged with the unit now selected, not the stored one, since both may have been changed
  // together.
  if (PeekNumberField(m_text, m_shown, value, peeked) && !TakesSpan(peeked, ClampUnit(m_choice->GetSelection())))
    return false;
  SetUnit(m_choice->GetSelection());
  double v;
  switch (ReadNumberField(m_text, m_shown, v)) {
    // The new unit is already stored. Nothing is converted: 5 switched from unit 1 to unit 2
    // becomes five days instead of five hours.
    case NumberField::Unedited: return true;
    case NumberField::NoNumber: return false;
    case NumberField::Number: break;
  }
  SetValue(v);
  return true;
}

bool CCustom3Var::ToControl() {
  if (!m_choice || !m_text) return false;
  bool changed = false;
  if (m_choice->GetSelection() == wxNOT_FOUND || m_choice->GetSelection() != unit) {
    // Parse can replace m_units after the choice was filled, so the index is checked against the
    // items really in the control.
    if (unit < static_cast<int>(m_choice->GetCount())) {
      m_choice->SetSelection(unit);
      changed = true;
    }
  }
  const int typed = m_values.IsBounded() ? m_values.LongestText(m_format, "%g") : kTypedLength;
  if (ShowNumberText(m_text, FormatNumberWhole(m_format, value, "%g"), m_shown, typed)) changed = true;
  return changed;
}

// The title is made apart from CreateRow's controls, so the caller has to place it.
wxStaticText* CCustom3Var::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

wxSizer* CCustom3Var::CreateRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Made in the order they are shown: Tab goes through a window's controls in the order they were made.
  m_text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, 7, wxSize(75, 22)), 0);
  m_text->SetMaxLength(kTypedLength);
  FitNumberField(m_text, m_values, m_format, "%g");
  if (!m_tooltip.empty()) m_text->SetToolTip(TranslateKey(m_tooltip));
  m_choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  AtLeastBest(m_choice, wxSize(70, -1));
  m_choice->Freeze();
  // Translation affects just the shown items. m_units keeps the original words for Format, and the
  // selection is matched by position, so the order must stay the same.
  for (const wxString& u : m_units) m_choice->Append(m_translated ? TranslateKey(u) : u);
  m_choice->Thaw();
  row->Add(m_text, 0, 0, 0);
  row->Add(m_choice, 0, 0, 0);
  return row;
}

CCustomSVar::CCustomSVar(const wxString& name, const wxString& section, const wxString& value, bool flag,
                         bool inDialog, const wxString& title, const wxString& title2, const wxString& flagtitle,
                         const wxString& tooltip)
    : m_title(title), m_title2(title2), m_flagtitle(flagtitle), m_tooltip(tooltip) {
  Init(name, section, VAR_CUSTOMS);
  SetValue(value);
  SetFlag(flag);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CCustomSVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("title2", m_title2) + FieldText("flagtitle", m_flagtitle) +
         FieldText("tooltip", m_tooltip) + FieldText("value", value) + FieldText("flag", BoolText(flag));
}

// The flag alone decides the result. Titles and tooltip from the constructor are kept, while the
// value is read from the line whatever it was before.
bool CCustomSVar::Parse(const wxString& line) {
  if (m_title.empty()) ReadFieldString(line, "title", m_title);
  if (m_title2.empty()) ReadFieldString(line, "title2", m_title2);
  if (m_flagtitle.empty()) ReadFieldString(line, "flagtitle", m_flagtitle);
  if (m_tooltip.empty()) ReadFieldString(line, "tooltip", m_tooltip);
  ReadFieldString(line, "value", value);
  return ReadRequiredFlag(line, "flag", flag);
}

// The text is taken even while the flag is off and its field disabled, and no content is refused.
bool CCustomSVar::FromControl() {
  if (!m_text || !m_check) return false;
  SetFlag(m_check->GetValue());
  SetValue(m_text->GetValue());
  return true;
}

bool CCustomSVar::ToControl() {
  if (!m_text || !m_check) return false;
  bool changed = false;
  if (m_check->GetValue() != flag) {
    m_check->SetValue(flag);
    changed = true;
  }
  // The reverse of CCustom1Var: here the field is open for editing while the flag is on.
  if (m_text->IsEnabled() != flag) {
    m_text->Enable(flag);
    changed = true;
  }
  if (m_text->GetValue() != value) {
    // ChangeValue sends no text event, unlike SetValue, so showing the value is not mistaken for
    // typing.
    m_text->ChangeValue(value);
    changed = true;
  }
  return changed;
}

// Only the width of `size` is used, as the text field's starting width.
wxSizer* CCustomSVar::CreateRow(wxWindow* parent, const wxSize& size) {
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
  auto* frame = new CFramedBoxSizer(box, wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* label = new wxStaticText(box, wxID_ANY, TranslateKey(m_title2));
  m_text = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(size.x, -1), 0);
  m_check = new CCheckBoxCtrl(box, wxID_ANY, TranslateKey(m_flagtitle));
  m_check->SetVar(this);
  if (!m_tooltip.empty()) m_text->SetToolTip(TranslateKey(m_tooltip));
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5)->SetMinSize(label->GetBestSize());
  // The proportion of 1 gives the field the row's spare width, while the label and check box keep
  // their best sizes.
  row->Add(m_text, 1, 0, 0);
  row->Add(m_check, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5)->SetMinSize(m_check->GetBestSize());
  frame->Add(row, 1, wxEXPAND, 0);
  return frame;
}
