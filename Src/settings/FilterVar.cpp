#include "settings/FilterVar.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/CustomVar.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

namespace {
wxString FilterLine(const wxString& name, const wxString& title, const wxString& tooltip, const wxString& min,
                    const wxString& max, bool enabled) {
  return name + FieldText("title", title) + FieldText("tooltip", tooltip) + FieldText("min", min) +
         FieldText("max", max) + FieldText("enable", BoolText(enabled));
}

bool ReadEnable(const wxString& line, bool& enabled) {
  wxString text;
  if (!ReadFieldString(line, "enable", text)) return false;
  enabled = text.IsSameAs("true", false);
  return true;
}

void SetFieldText(wxTextCtrl* field, const wxString& text, bool& changed) {
  if (field && field->GetValue() != text) {
    field->ChangeValue(text);
    changed = true;
  }
}

// Two columns, each a label above its field.
wxSizer* RangeColumns(wxWindow* parent, const wxString& minLabel, const wxString& maxLabel, const wxSize& size,
                      wxTextCtrl*& minField, wxTextCtrl*& maxField) {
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

void CDoubleFilterVar::SetMin(double v) {
  Store(minimum, v);
  Store(hasMin, true);
}

void CDoubleFilterVar::SetMax(double v) {
  Store(maximum, v);
  Store(hasMax, true);
}

void CDoubleFilterVar::Set(double mn, double mx, bool on) {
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

bool CDoubleFilterVar::Parse(const wxString& line) {
  if (!ReadFieldString(line, "title", m_title)) return false;
  ReadFieldString(line, "tooltip", m_tooltip);
  // An empty limit is no limit, as it is written.
  wxString text;
  hasMin = ReadFieldString(line, "min", text) && !text.empty() && ReadFieldDouble(line, "min", minimum);
  hasMax = ReadFieldString(line, "max", text) && !text.empty() && ReadFieldDouble(line, "max", maximum);
  return ReadEnable(line, enabled);
}

bool CDoubleFilterVar::FromControl() {
  double v;
  // A field read becomes the one shown: the limit now is what it holds.
  if (m_minField && !(m_minShown && m_minField->GetValue() == m_shownMin)) {
    m_minShown = TextToDouble(m_minField->GetValue(), v);
    m_shownMin = m_minField->GetValue();
    if (m_minShown)
      SetMin(v);
    else
      Store(hasMin, false);
  }
  if (m_maxField && !(m_maxShown && m_maxField->GetValue() == m_shownMax)) {
    m_maxShown = TextToDouble(m_maxField->GetValue(), v);
    m_shownMax = m_maxField->GetValue();
    if (m_maxShown)
      SetMax(v);
    else
      Store(hasMax, false);
  }
  if (m_check) SetEnable(m_check->GetValue());
  return true;
}

void CDoubleFilterVar::EnableFields(bool on) {
  if (m_minField) m_minField->Enable(on);
  if (m_maxField) m_maxField->Enable(on);
}

bool CDoubleFilterVar::ToControl() {
  bool changed = false;
  m_minShown = hasMin && m_minField;
  m_maxShown = hasMax && m_maxField;
  if (m_minShown && ShowNumberText(m_minField, FormatNumberWhole(m_format, minimum, "%.6f"), m_shownMin)) changed = true;
  if (m_maxShown && ShowNumberText(m_maxField, FormatNumberWhole(m_format, maximum, "%.6f"), m_shownMax)) changed = true;
  if (m_check) {
    if (m_check->GetValue() != enabled) {
      m_check->SetValue(enabled);
      changed = true;
    }
    if (m_minField && m_maxField) EnableFields(enabled);
  }
  return changed;
}

CCheckBoxCtrl* CDoubleFilterVar::CreateCheckBox(wxWindow* parent) {
  m_check = new CCheckBoxCtrl(parent, wxID_ANY, TranslateKey(m_title));
  m_check->SetVar(this);
  return m_check;
}

wxSizer* CDoubleFilterVar::CreateRangeRow(wxWindow* parent) {
  wxSizer* row = RangeColumns(parent, TranslateKey("string_min"), TranslateKey("string_max"), wxSize(50, 22),
                              m_minField, m_maxField);
  EnableFields(enabled);
  return row;
}

wxSizer* CDoubleFilterVar::CreateFullRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(CreateCheckBox(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  row->Add(RangeColumns(parent, "Min", "Max", wxSize(50, 22), m_minField, m_maxField), 0, 0, 0);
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

void CTimeFilterVar::SetMinText(const wxString& text) {
  Store(m_start, text);
  Store(hasStart, true);
}

void CTimeFilterVar::SetMaxText(const wxString& text) {
  Store(m_end, text);
  Store(hasEnd, true);
}

void CTimeFilterVar::Set(const wxString& start, const wxString& end, bool on) {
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
  hasStart = ReadFieldString(line, "min", m_start);
  hasEnd = ReadFieldString(line, "max", m_end);
  return ReadEnable(line, enabled);
}

void CTimeFilterVar::DropText(bool& present, const wxString& text) {
  // A line may hold an empty text as present ("min=[]"); it is no limit either, so losing it is no change.
  if (present && !text.empty()) unchanged = false;
  present = false;
}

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

wxSizer* CTimeFilterVar::CreateRangeRow(wxWindow* parent) {
  wxSizer* row = RangeColumns(parent, TranslateKey("string_start"), TranslateKey("string_end"), wxSize(70, 22),
                              m_startField, m_endField);
  EnableFields(enabled);
  m_startField->SetToolTip(TranslateKey(m_tooltip));
  m_endField->SetToolTip(TranslateKey(m_tooltip));
  return row;
}

wxSizer* CTimeFilterVar::CreateRow(wxWindow* parent) {
  auto* col = new wxBoxSizer(wxVERTICAL);
  col->Add(CreateCheckBox(parent), 0, 0, 0);
  col->Add(CreateRangeRow(parent), 0, 0, 0);
  return col;
}

void CFilterEventHandler::OnButton(wxCommandEvent&) { ShowSatFilterDialog(m_parent); }
