/*
 * Implements settings that are stored as a line of named fields and edited through a check box or
 * a drop-down choice. Format writes the line and Parse reads it back; CreateRow builds the
 * controls, ToControl copies the value into them and FromControl fetches it. The control pointers
 * are borrowed, because the parent window deletes its controls, so ForgetControls has to run
 * before a destroyed control could be used again. While the pointer is null, both copying methods
 * do nothing and return false.
 */
#include "settings/BoolChoiceVar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/TextUtils.h"

CBoolVar::CBoolVar(const wxString& name, const wxString& section, bool value, bool inDialog, const wxString& title,
                   const wxString& tooltip)
    : m_title(title), m_tooltip(tooltip) {
  Init(name, section, VAR_BOOL);
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CBoolVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) + FieldText("value", BoolText(value));
}

bool CBoolVar::Parse(const wxString& line) {
  // A title or tooltip given to the constructor wins; the line supplies them only where they are
  // still empty.
  if (m_title.empty()) ReadFieldString(line, "title", m_title);
  if (m_tooltip.empty()) ReadFieldString(line, "tooltip", m_tooltip);
  ReadFieldBool(line, "value", value);
  return true;
}

bool CBoolVar::FromControl() {
  if (!m_control) return false;
  SetValue(m_control->GetValue());
  return true;
}

// Returns true only when the control was changed, so an equal value does not touch it.
bool CBoolVar::ToControl() {
  if (!m_control || m_control->GetValue() == value) return false;
  m_control->SetValue(value);
  return true;
}

wxCheckBox* CBoolVar::CreateCheckBox(wxWindow* parent) {
  auto* box = new wxCheckBox(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
  if (!m_tooltip.empty()) box->SetToolTip(TranslateKey(m_tooltip));
  m_control = box;
  return box;
}

wxSizer* CBoolVar::CreateRow(wxWindow* parent) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  wxCheckBox* box = CreateCheckBox(parent);
  sizer->Add(box, 0, 0, 0)->SetMinSize(box->GetBestSize());
  return sizer;
}

CBoolBtnVar::CBoolBtnVar(const wxString& name, const wxString& section, bool value, bool inDialog,
                         const wxString& title, const wxString& tooltip)
    : CBoolVar(name, section, value, inDialog, title, tooltip) {
  // The base constructor has already called Init with VAR_BOOL; this call puts VAR_BOOLBTN in its
  // place, and the flags are set again after it.
  Init(name, section, VAR_BOOLBTN);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

CBoolBtnVar::~CBoolBtnVar() { delete m_handler; }

wxSizer* CBoolBtnVar::CreateRow(wxWindow* parent) {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  wxCheckBox* box = CreateCheckBox(parent);
  m_button = new wxButton(parent, wxID_ANY, TranslateKey("Options_select_btn"), wxDefaultPosition, wxDefaultSize, 0);
  // A row built again (a dialog opened a second time) replaces the handler of the earlier one;
  // deleting it also removes its binding from the earlier button.
  delete m_handler;
  // m_button is assigned before this call, so a subclass can reach the new button through
  // GetButton. A null handler is allowed and leaves the button without an action.
  m_handler = CreateButtonHandler(parent);
  if (m_handler) m_button->Bind(wxEVT_BUTTON, &CButtonHandler::OnButton, m_handler);
  sizer->Add(box, 0, wxRIGHT, 5)->SetMinSize(box->GetBestSize());
  sizer->Add(m_button, 0, 0, 0);
  return sizer;
}

CChoiceVar::CChoiceVar(const wxString& name, const wxString& section, int selection, bool inDialog,
                       const wxString& separator, const wxString& title)
    : m_title(title), m_separator(separator) {
  Init(name, section, VAR_CHOICE);
  SetSelection(selection);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

CChoiceVar::CChoiceVar(const wxString& name, const wxString& section, int selection, bool inDialog,
                       const wxString& title, const wxString* items, int count, const wxString& separator,
                       bool translated)
    : m_translated(translated), m_title(title), m_separator(separator) {
  for (int i = 0; i < count; ++i) m_items.Add(items[i]);
  Init(name, section, VAR_CHOICE);
  SetSelection(selection);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CChoiceVar::Format() {
  // The trim works on the joined text, so it drops blanks before the first item and after the
  // last, not those around inner separators.
  wxString joined = JoinStrings(m_items, m_separator);
  joined.Trim(true).Trim(false);
  return m_name + FieldText("title", m_title) + FieldText("value", joined) +
         FieldText("value2", FormatInt(selection)) + FieldText("flag", BoolText(m_translated));
}

bool CChoiceVar::Parse(const wxString& line) {
  if (m_title.empty()) ReadFieldString(line, "title", m_title);
  wxString value;
  // A line without this field keeps the items given to the constructor. They are read before the
  // selection because its range check needs their count.
  if (ReadFieldString(line, "value", value)) m_items = Tokenize(value, m_separator);
  selection = 1;
  long v;
  if (ReadFieldLong(line, "value2", v)) {
    // With three items, 3 is accepted, while 0 or 4 is reported and becomes 1.
    bool inRange = v >= 1 && v <= static_cast<long>(m_items.size());
    // Selection 1 of a list without items is what the program writes for a setting whose items the
    // user has not given yet (a first start without ini files): nothing to warn about.
    if (!inRange && !(v == 1 && m_items.empty()))
      ReportBadField("value2", wxString::Format("%ld", v), "No such item: using 1.");
    selection = inRange ? static_cast<int>(v) : 1;
  }
  ReadFieldBool(line, "flag", m_translated);
  return true;
}

wxString CChoiceVar::GetSelectedItem() const {
  if (selection < 1 || selection > static_cast<int>(m_items.size())) return wxString();
  return m_items[selection - 1];
}

bool CChoiceVar::FromControl() {
  // An empty choice control leaves the setting as it was. The control counts from 0, so its first
  // item is stored as 1.
  if (!m_control || m_control->GetSelection() == wxNOT_FOUND) return false;
  SetSelection(m_control->GetSelection() + 1);
  return true;
}

bool CChoiceVar::ToControl() {
  // wxNOT_FOUND is -1, so a selection of 0 already matches a control that shows nothing.
  if (!m_control || selection == m_control->GetSelection() + 1) return false;
  // A selection the items do not have (set in code) shows as no selection.
  int index = selection - 1;
  if (index < 0 || index >= static_cast<int>(m_control->GetCount())) index = wxNOT_FOUND;
  // Compared again after the range check: selection 7 of three items becomes wxNOT_FOUND, and a
  // control without a selection then needs no change.
  if (index == m_control->GetSelection()) return false;
  m_control->SetSelection(index);
  return true;
}

// Only the shown texts are translated; m_items keeps the originals that Format writes. Clearing
// the control also loses its selection, so ToControl has to follow to show the current one.
void CChoiceVar::FillChoice() {
  wxArrayString shown;
  for (const wxString& item : m_items) shown.Add(m_translated ? TranslateKey(item) : item);
  if (!m_control) return;
  m_control->Freeze();
  m_control->Clear();
  m_control->Append(shown);
  m_control->Thaw();
}

wxStaticText* CChoiceVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

wxChoice* CChoiceVar::CreateChoice(wxWindow* parent, const wxSize& size) {
  m_control = new wxChoice(parent, wxID_ANY, wxDefaultPosition, size, 0, nullptr, 0);
  FillChoice();
  return m_control;
}

wxSizer* CChoiceVar::CreateRow(wxWindow* parent) {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  wxChoice* choice = CreateChoice(parent);
  // The best size is taken after CreateChoice has filled in the items, so the minimum width allows
  // for their texts.
  sizer->Add(choice, 0, wxRIGHT, 5)->SetMinSize(choice->GetBestSize());
  return sizer;
}
