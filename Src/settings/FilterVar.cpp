/*
 * Filters made of two limits and a switch, shown as a check box with two fields and saved as one
 * ini line. Each limit has its own presence flag, and an absent limit may still have an old number
 * or text stored behind it, so code must ask the flag before using either. The number filter
 * judges both fields before it stores anything and can refuse them, while the time filter takes
 * its texts as they stand. Control pointers are null until the Create methods fill them and again
 * after ForgetControls. A small button handler opens the satellite filter dialog.
 */
#include "settings/FilterVar.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/CustomVar.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

#include <utility>

namespace {
// Both filters write their line here, so the field names must match those their Parse methods
// read. An absent limit arrives as an empty text.
wxString FilterLine(const wxString& name, const wxString& title, const wxString& tooltip, const wxString& min,
                    const wxString& max, bool enabled) {
  return name + FieldText("title", title) + FieldText("tooltip", tooltip) + FieldText("min", min) +
         FieldText("max", max) + FieldText("enable", BoolText(enabled));
}

// Returns false only when the field is missing, and then leaves the switch alone. Any text other
// than "true", in whatever case, turns it off.
bool ReadEnable(const wxString& line, bool& enabled) {
  wxString text;
  if (!ReadFieldString(line, "enable", text)) return false;
  enabled = text.IsSameAs("true", false);
  return true;
}

// The flag is only ever raised, never cleared, so one flag can gather the result of several calls.
// ChangeValue sends no text event.
void SetFieldText(wxTextCtrl* field, const wxString& text, bool& changed) {
  if (field && field->GetValue() != text) {
    field->ChangeValue(text);
    changed = true;
  }
}

// Two columns, each a label above its field; stacked, two rows, each a label before its field (a page
// with little room across).
wxSizer* RangeColumns(wxWindow* parent, const wxString& minLabel, const wxString& maxLabel, const wxSize& size,
                      wxTextCtrl*& minField, wxTextCtrl*& maxField, bool stacked = false) {
  if (stacked) {
    auto* rows = new wxFlexGridSizer(2, 2, 5);
    // The pairs hold the addresses of the caller's pointers, so each new field lands directly in
    // the minField or maxField reference.
    for (auto [label, field] : {std::pair<const wxString*, wxTextCtrl**>{&minLabel, &minField}, {&maxLabel, &maxField}}) {
      rows->Add(new wxStaticText(parent, wxID_ANY, *label), 0, wxALIGN_CENTER_VERTICAL);
      *field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, 6, size), 0);
      rows->Add(*field);
    }
    return rows;
  }
  minField = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, 6, size), 0);
  maxField = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, 6, size), 0);
  auto column = [parent](const wxString& label, wxTextCtrl* field) {
    auto* col = new wxBoxSizer(wxVERTICAL);
    col->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_HORIZONTAL, 0);
    col->Add(field, 0, 0, 0);
    return col;
  };
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(column(minLabel, minField), 0, wxRIGHT, 5);
  row->Add(column(maxLabel, maxField), 0, 0, 0);
  return row;
}
}  // namespace

CDoubleFilterVar::CDoubleFilterVar(const wxString& name, const wxString& section, bool inDialog,
                                   const wxString& title, const wxString& format)
    : m_format(format), m_title(title) {
  Init(name, section, VAR_DOUBLE_FILTER);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
  unchanged = false;
}

// Giving a number also makes the limit present, so a minimum of 0 is a real limit and not the same
// as none.
void CDoubleFilterVar::SetMin(double v) {
  Store(minimum, v);
  Store(hasMin, true);
}

void CDoubleFilterVar::SetMax(double v) {
  Store(maximum, v);
  Store(hasMax, true);
}

void CDoubleFilterVar::Set(double mn, double mx, bool on) {
  // The comparison has to come before the setters, which overwrite the old values. Afterwards both
  // limits are present, whatever they were before.
  if (mn != minimum || mx != maximum || on != enabled) unchanged = false;
  SetMin(mn);
  SetMax(mx);
  SetEnable(on);
}

wxString CDoubleFilterVar::LimitText(bool present, double v) const {
  return present ? FormatIniDouble(v) : wxString();
}

wxString CDoubleFilterVar::Format() {
  return FilterLine(m_name, m_title, m_tooltip, LimitText(hasMin, minimum), LimitText(hasMax, maximum), enabled);
}

// The number is written only on success. After a refusal the old one stays in the member, and it
// is the false result, stored by Parse in hasMin or hasMax, that puts it out of use.
bool CDoubleFilterVar::ParseLimit(const wxString& line, const wxString& key, double& v) const {
  // An empty limit is no limit, as it is written.
  wxString text;
  if (!ReadFieldString(line, key, text) || text.empty()) return false;
  double read;
  if (!ReadFieldDouble(line, key, read)) return false;
  // A number no quantity of the filter can have is a damaged file: the filter leaves that side open,
  // as it does for a limit never given, rather than select by a number nobody chose.
  if (!Takes(read)) {
    ReportBadField(key, text, m_range.Outcome(read, "no limit", m_format, kFallbackFormat));
    return false;
  }
  v = read;
  return true;
}

// A line without a title is refused before anything else changes. When only the switch is missing
// the result is also false, but by then both limits have been replaced.
bool CDoubleFilterVar::Parse(const wxString& line) {
  if (!ReadFieldString(line, "title", m_title)) return false;
  ReadFieldString(line, "tooltip", m_tooltip);
  hasMin = ParseLimit(line, "min", minimum);
  hasMax = ParseLimit(line, "max", maximum);
  return ReadEnable(line, enabled);
}

CDoubleFilterVar::Limit CDoubleFilterVar::ReadLimit(const wxTextCtrl* field, bool shown, const wxString& shownText,
                                                    double& v) const {
  // The comparison with the shown text counts only if ToControl or FromControl recorded a limit
  // there. Otherwise the field is judged by its content, so an untouched empty field reads as
  // Absent.
  if (!field || (shown && field->GetValue() == shownText)) return Limit::Unedited;
  wxString text = field->GetValue();
  if (text.Trim(true).Trim(false).empty()) return Limit::Absent;
  // A number outside the range has already been written to v when it is refused, so callers must
  // look at the result before they use v.
  return TextToDouble(text, v) && Takes(v) ? Limit::Number : Limit::Refused;
}

// The number read is thrown away, as only the verdict matters. Missing, untouched and empty fields
// all pass.
bool CDoubleFilterVar::PeekControl() const {
  double v;
  return ReadLimit(m_minField, m_minShown, m_shownMin, v) != Limit::Refused &&
         ReadLimit(m_maxField, m_maxShown, m_shownMax, v) != Limit::Refused;
}

bool CDoubleFilterVar::FromControl() {
  // Both fields are looked at before anything is taken: a refused limit leaves the other, and the
  // switch, as they were.
  double low = 0.0, high = 0.0;
  const Limit lowRead = ReadLimit(m_minField, m_minShown, m_shownMin, low);
  const Limit highRead = ReadLimit(m_maxField, m_maxShown, m_shownMax, high);
  if (lowRead == Limit::Refused || highRead == Limit::Refused) return false;
  // A field read becomes the one shown: the limit now is what it holds.
  if (lowRead != Limit::Unedited) {
    // ReadLimit answers Unedited for a null field, so the pointer is known to be set here.
    m_shownMin = m_minField->GetValue();
    // Only a number counts as shown. If a field holding 5 is emptied, hasMin turns false while
    // minimum stays 5, and the field is next read by its content.
    m_minShown = lowRead == Limit::Number;
    if (m_minShown)
      SetMin(low);
    else
      Store(hasMin, false);
  }
  if (highRead != Limit::Unedited) {
    m_shownMax = m_maxField->GetValue();
    m_maxShown = highRead == Limit::Number;
    if (m_maxShown)
      SetMax(high);
    else
      Store(hasMax, false);
  }
  if (m_check) SetEnable(m_check->GetValue());
  return true;
}

// Asks ReadLimit the same question as FromControl, minimum first, so the message concerns the
// first field that caused the refusal. If neither is refused, the base class supplies the text.
wxString CDoubleFilterVar::RefusalText() const {
  const std::pair<wxTextCtrl*, const char*> fields[] = {{m_minField, "string_min"}, {m_maxField, "string_max"}};
  for (const auto& [field, label] : fields) {
    // The loop carries only the field and its label, so the matching record of what was shown is
    // picked by comparing pointers.
    const bool shown = field == m_minField ? m_minShown : m_maxShown;
    const wxString& shownText = field == m_minField ? m_shownMin : m_shownMax;
    double v;
    if (ReadLimit(field, shown, shownText, v) != Limit::Refused) continue;
    return NumberFieldRefusal(field, m_range, wxString(), TranslateKey(m_title) + " - " + TranslateKey(label), m_format,
                              kFallbackFormat);
  }
  return CVar::RefusalText();
}

// Needs both fields to exist, so the Create methods call it after RangeColumns has made them.
void CDoubleFilterVar::FitFields() {
  for (wxTextCtrl* field : {m_minField, m_maxField}) FitNumberField(field, m_range, m_format, kFallbackFormat);
}

void CDoubleFilterVar::EnableFields(bool on) {
  if (m_minField) m_minField->Enable(on);
  if (m_maxField) m_maxField->Enable(on);
}

bool CDoubleFilterVar::ToControl() {
  bool changed = false;
  // Records which fields are about to show a limit, which ReadLimit relies on later. A field whose
  // limit is absent is not written here.
  m_minShown = hasMin && m_minField;
  m_maxShown = hasMax && m_maxField;
  const int longest = m_range.LongestText(m_format, kFallbackFormat);
  if (m_minShown &&
      ShowNumberText(m_minField, FormatNumberWhole(m_format, minimum, kFallbackFormat), m_shownMin, longest))
    changed = true;
  if (m_maxShown &&
      ShowNumberText(m_maxField, FormatNumberWhole(m_format, maximum, kFallbackFormat), m_shownMax, longest))
    changed = true;
  if (m_check) {
    if (m_check->GetValue() != enabled) {
      m_check->SetValue(enabled);
      changed = true;
    }
    // The fields follow the switch only where a check box is present and both fields exist.
    if (m_minField && m_maxField) EnableFields(enabled);
  }
  return changed;
}

CCheckBoxCtrl* CDoubleFilterVar::CreateCheckBox(wxWindow* parent) {
  m_check = new CCheckBoxCtrl(parent, wxID_ANY, TranslateKey(m_title));
  m_check->SetVar(this);
  return m_check;
}

wxSizer* CDoubleFilterVar::CreateRangeRow(wxWindow* parent, bool stacked) {
  // RangeColumns fills both field pointers, so it must run before the fields are fitted and
  // enabled.
  wxSizer* row = RangeColumns(parent, TranslateKey("string_min"), TranslateKey("string_max"), wxSize(50, 22),
                              m_minField, m_maxField, stacked);
  FitFields();
  EnableFields(enabled);
  return row;
}

wxSizer* CDoubleFilterVar::CreateFullRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(CreateCheckBox(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  // The labels are fixed words here, whereas CreateRangeRow looks its labels up as translation
  // keys.
  row->Add(RangeColumns(parent, "Min", "Max", wxSize(50, 22), m_minField, m_maxField), 0, 0, 0);
  FitFields();
  EnableFields(enabled);
  return row;
}

wxSizer* CDoubleFilterVar::CreateRow(wxWindow* parent) {
  auto* col = new wxBoxSizer(wxVERTICAL);
  col->Add(CreateCheckBox(parent), 0, 0, 0);
  col->Add(CreateRangeRow(parent), 0, 0, 0);
  return col;
}

CTimeFilterVar::CTimeFilterVar(const wxString& name, const wxString& section, bool inDialog, const wxString& title,
                               const wxString& tooltip)
    : m_tooltip(tooltip), m_title(title) {
  Init(name, section, VAR_TIMEFILTER);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
  unchanged = false;
}

// Even an empty text becomes a present limit here, which is why FromControl sends emptied fields
// to DropText instead.
void CTimeFilterVar::SetMinText(const wxString& text) {
  Store(m_start, text);
  Store(hasStart, true);
}

void CTimeFilterVar::SetMaxText(const wxString& text) {
  Store(m_end, text);
  Store(hasEnd, true);
}

void CTimeFilterVar::Set(const wxString& start, const wxString& end, bool on) {
  // Compared before the setters overwrite the old texts.
  if (start != m_start || end != m_end || on != enabled) unchanged = false;
  SetMinText(start);
  SetMaxText(end);
  SetEnable(on);
}

wxString CTimeFilterVar::Format() {
  return FilterLine(m_name, m_title, m_tooltip, hasStart ? m_start : wxString(), hasEnd ? m_end : wxString(), enabled);
}

bool CTimeFilterVar::Parse(const wxString& line) {
  ReadFieldString(line, "title", m_title);
  ReadFieldString(line, "tooltip", m_tooltip);
  // Presence means that the line has the field, even with nothing in it. This differs from the
  // number filter, where an empty limit counts as absent.
  hasStart = ReadFieldString(line, "min", m_start);
  hasEnd = ReadFieldString(line, "max", m_end);
  return ReadEnable(line, enabled);
}

// Only the flag is cleared. The old text stays in its member, and GetMinText, GetMaxText and
// Format hide it by checking the flag.
void CTimeFilterVar::DropText(bool& present, const wxString& text) {
  // A line may hold an empty text as present ("min=[]"); it is no limit either, so losing it is no change.
  if (present && !text.empty()) unchanged = false;
  present = false;
}

// Each control is taken on its own if it exists, and the result is always true: the texts are not
// checked for being times.
bool CTimeFilterVar::FromControl() {
  if (m_startField) {
    if (!m_startField->GetValue().empty())
      SetMinText(m_startField->GetValue());
    else
      DropText(hasStart, m_start);
  }
  if (m_endField) {
    if (!m_endField->GetValue().empty())
      SetMaxText(m_endField->GetValue());
    else
      DropText(hasEnd, m_end);
  }
  if (m_check) SetEnable(m_check->GetValue());
  return true;
}

void CTimeFilterVar::EnableFields(bool on) {
  if (m_startField) m_startField->Enable(on);
  if (m_endField) m_endField->Enable(on);
}

bool CTimeFilterVar::ToControl() {
  bool changed = false;
  // An absent limit leaves its field as it is, and SetFieldText passes over a field that was never
  // made.
  if (hasStart) SetFieldText(m_startField, m_start, changed);
  if (hasEnd) SetFieldText(m_endField, m_end, changed);
  if (m_check) {
    if (m_check->GetValue() != enabled) {
      m_check->SetValue(enabled);
      changed = true;
    }
    if (m_startField && m_endField) EnableFields(enabled);
  }
  return changed;
}

CCheckBoxCtrl* CTimeFilterVar::CreateCheckBox(wxWindow* parent) {
  m_check = new CCheckBoxCtrl(parent, wxID_ANY, TranslateKey(m_title));
  m_check->SetVar(this);
  return m_check;
}

wxSizer* CTimeFilterVar::CreateRangeRow(wxWindow* parent, bool stacked) {
  wxSizer* row = RangeColumns(parent, TranslateKey("string_start"), TranslateKey("string_end"), wxSize(70, 22),
                              m_startField, m_endField, stacked);
  EnableFields(enabled);
  // The fields are used without a null test because RangeColumns has just created both.
  m_startField->SetToolTip(TranslateKey(m_tooltip));
  m_endField->SetToolTip(TranslateKey(m_tooltip));
  return row;
}

// The check box is created before the fields, and CreateRangeRow then enables or disables those
// from the stored switch, not from the box.
wxSizer* CTimeFilterVar::CreateRow(wxWindow* parent) {
  auto* col = new wxBoxSizer(wxVERTICAL);
  col->Add(CreateCheckBox(parent), 0, 0, 0);
  col->Add(CreateRangeRow(parent), 0, 0, 0);
  return col;
}

// The event itself is not needed: the dialog gets the window handed over when the handler was
// made.
void CFilterEventHandler::OnButton(wxCommandEvent&) { ShowSatFilterDialog(m_parent); }
