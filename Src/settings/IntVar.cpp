#include "settings/IntVar.h"

#include <gtk/gtk.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "settings/CustomVar.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

CIntVar::CIntVar(const wxString& name, const wxString& section, int value, bool inDialog, const wxString& title)
    : m_title(title) {
  Init(name, section, value, inDialog);
}

void CIntVar::Init(const wxString& name, const wxString& section, int value, bool inDialog) {
  CVar::Init(name, section, VAR_INT);
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
  m_min = m_max = 0;
}

wxString CIntVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) + FieldText("value", FormatInt(value));
}

bool CIntVar::Parse(const wxString& line) {
  ReadFieldString(line, "title", m_title);
  ReadFieldString(line, "tooltip", m_tooltip);
  int v;
  if (ReadFieldInt(line, "value", v)) {
    // A spin setting brings such a number to the nearest end (CSpinVar::Parse).
    if (GetRange().Takes(v) || GetKind() == VAR_SPIN)
      value = v;
    else
      ReportBadField("value", FormatInt(v), "Not within " + GetRange().Words() + ": " + FormatInt(value) + " is used.");
  }
  return true;
}

bool CIntVar::FromControl() {
  if (!m_text) return false;
  int v;
  if (!TextToInt(m_text->GetValue(), v)) return false;
  if (!GetRange().Takes(v)) return false;
  SetValue(v);
  return true;
}

bool CIntVar::ToControl() {
  if (!m_text) return false;
  wxString text = FormatInt(value);
  if (m_text->GetValue() == text) return false;
  m_text->SetValue(text);
  return true;
}

wxStaticText* CIntVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

wxTextCtrl* CIntVar::CreateTextCtrl(wxWindow* parent) {
  m_text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, 8, wxSize(75, 22)), 0);
  FitNumberField(m_text, GetRange());
  if (!m_tooltip.empty()) m_text->SetToolTip(TranslateKey(m_tooltip));
  return m_text;
}

wxSizer* CIntVar::CreateRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  row->Add(CreateTextCtrl(parent), 0, 0, 0);
  return row;
}

CSpinCtrl::CSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxSpinButton(parent, id, pos, size, style, "wxSpinButton") {
  // The toolkit draws a spin button as two buttons as wide as push buttons, which makes a row of date
  // fields twice as wide as the layouts that hold them were drawn for. Buttons as narrow as their
  // signs keep them usable; the toolkit then measures the control at that width, so no layout ever
  // gives it less than it draws.
  static GtkCssProvider* const narrow = [] {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "button { min-width: 0; padding-left: 2px; padding-right: 2px; }", -1,
                                    nullptr);
    return provider;
  }();
  gtk_style_context_add_provider(gtk_widget_get_style_context(GetHandle()), GTK_STYLE_PROVIDER(narrow),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  InvalidateBestSize();
  // The arrows are for the mouse; the keyboard types into the field beside them. Tab then goes from
  // field to field instead of stopping at each field's arrows as well.
  DisableFocusFromKeyboard();
  gtk_widget_set_can_focus(GetHandle(), FALSE);
  Bind(wxEVT_SPIN_UP, &CSpinCtrl::OnLineUp, this);
  Bind(wxEVT_SPIN_DOWN, &CSpinCtrl::OnLineDown, this);
}

void CSpinCtrl::Step(wxSpinEvent& event, int delta) {
  if (m_stepsText && m_var && m_var->GetKind() == VAR_SPIN && m_var->GetTextCtrl()) {
    wxTextCtrl* text = m_var->GetTextCtrl();
    int v;
    if (TextToInt(text->GetValue(), v)) SetValue(v + delta);
    text->SetValue(FormatInt(GetValue()));
  }
  event.Skip();
}

CSpinVar::CSpinVar(const wxString& name, const wxString& section, int value, int minimum, int maximum, bool inDialog,
                   const wxString& title) {
  m_title = title;
  CVar::Init(name, section, VAR_SPIN);
  SetValue(value);
  m_min = minimum;
  m_max = maximum;
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

bool CSpinVar::Parse(const wxString& line) {
  CIntVar::Parse(line);
  if (!GetRange().Takes(value)) {
    ReportBadField("value", FormatInt(value),
                   wxString::Format("Outside %d..%d: using the nearest.", m_min, m_max));
    value = std::max(m_min, std::min(value, m_max));
  }
  return true;
}

bool CSpinVar::ToControl() {
  bool changed = CIntVar::ToControl();
  if (m_spin && m_spin->GetValue() != value) {
    m_spin->SetValue(value);
    return true;
  }
  return changed;
}

wxStaticBoxSizer* CSpinVar::CreateSpinBox(wxWindow* parent, const wxSize& textSize, const wxSize& spinSize,
                                          bool editable) {
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey(m_title));
  auto* frame = new CFramedBoxSizer(box, wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->SetMinSize(box->GetBestSize());
  // Wide enough for the range's longest number. Made before its arrows: the order of making is the
  // order of the Tab key.
  const int chars = GetRange().LongestText() + 1;
  m_text = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(box, chars, textSize),
                          wxTE_PROCESS_ENTER);
  m_text->SetEditable(editable);
  m_spin = new CSpinCtrl(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  AtLeastBest(m_spin, spinSize);
  m_spin->SetRange(m_min, m_max);
  m_spin->SetVar(this);
  row->Add(m_text, 0, wxRIGHT, 0);
  row->Add(m_spin, 0, 0, 0);
  frame->Add(row, 0, 0, 0);
  m_text->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    SyncSpinToText();
    event.Skip();
  });
  m_text->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) { OnEnter(event); });
  return frame;
}

void CSpinVar::OnEnter(wxCommandEvent& event) {
  SyncSpinToText();
  // The windows holding the field may read Enter themselves (the map's time fields apply the time
  // they show). Where none does, the field is a number in a dialog: Enter confirms the dialog, as in
  // any one-line field.
  for (wxWindow* holder = m_text->GetParent(); holder && !holder->IsTopLevel(); holder = holder->GetParent()) {
    wxCommandEvent offered(event);
    if (holder->GetEventHandler()->ProcessEventLocally(offered)) return;
  }
  PressEnterButton(m_text);
}

void CSpinVar::SyncSpinToText() {
  if (!m_spin || !m_text) return;
  int v;
  if (!TextToInt(m_text->GetValue(), v)) return;
  v = std::max(m_spin->GetMin(), std::min(v, m_spin->GetMax()));
  if (m_spin->GetValue() != v) m_spin->SetValue(v);
}

wxStaticBoxSizer* CSpinVar::CreateDefaultSpinBox(wxWindow* parent) {
  return CreateSpinBox(parent, wxSize(30, 20), wxSize(16, 20), false);
}

wxSizer* CSpinVar::CreateRow(wxWindow* parent) { return CreateDefaultSpinBox(parent); }
