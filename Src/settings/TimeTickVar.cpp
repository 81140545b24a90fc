/*
 * Keeps one ini line of tick steps, density, label style and colour, and lets the user edit it.
 * Parse fills m_current and Format writes it back. For editing, ToControl copies m_current to
 * m_edit, the dialog opened by the row's button works on m_edit through a pointer, and FromControl
 * makes m_edit current. ToControl must therefore run before the dialog opens or FromControl is
 * called, or a stale m_edit would be shown and taken. A change clears `unchanged`, on which saving
 * depends.
 */
#include "settings/TimeTickVar.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "core/TextUtils.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {
wxArrayInt DefaultSteps() {
  wxArrayInt steps;
  for (int s : {30, 15, 5, 1}) steps.Add(s);
  return steps;
}

// These are not wxWidgets' stock ids, so wxDialog's own handling of wxID_OK and wxID_CANCEL does
// not answer them: the buttons, the Bind calls and SetDialogKeys must all use the same two values.
enum { kOkId = 0, kCancelId = 1 };

}  // namespace

TimeTickSettings::TimeTickSettings()
    : m_minuteSteps(DefaultSteps()), m_secondSteps(DefaultSteps()), m_colour(255, 255, 255, 255) {}

TimeTickSettings::TimeTickSettings(const wxArrayInt& minuteSteps, const wxArrayInt& secondSteps, int density,
                                   bool isShort, const wxColour& colour)
    : m_minuteSteps(minuteSteps), m_secondSteps(secondSteps), m_density(density), m_short(isShort), m_colour(colour) {}

// Order counts: "30,15" and "15,30" are different lists, so reordering the steps is a change to be
// saved.
bool TimeTickSettings::ArraysEqual(const wxArrayInt& a, const wxArrayInt& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool TimeTickSettings::operator==(const TimeTickSettings& o) const {
  return ArraysEqual(m_minuteSteps, o.m_minuteSteps) && ArraysEqual(m_secondSteps, o.m_secondSteps) &&
         m_density == o.m_density && m_short == o.m_short && m_colour == o.m_colour;
}

bool ParseStepList(const wxString& text, wxArrayInt& steps) {
  for (wxString item : Tokenize(text, ",")) {
    item.Trim(true).Trim(false);
    // A trailing comma or an empty text is no error: "30,15," gives two steps and an empty text
    // none, both with a true result.
    if (item.empty()) continue;
    int v;
    // TextToInt wants the whole item to be a number, so "5m" and "2.5" fail just as 0 and 61 do.
    if (!TextToInt(item, v) || v < 1 || v > 60) return false;
    steps.Add(v);
  }
  return true;
}

wxString JoinSteps(const wxArrayInt& steps) {
  wxString text;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i) text += ",";
    text += wxString::Format("%d", steps[i]);
  }
  return text;
}

CTimeTickVar::CTimeTickVar(const wxString& name, const wxString& section, bool inDialog) {
  Init(name, section, inDialog);
}

void CTimeTickVar::Init(const wxString& name, const wxString& section, bool inDialog) {
  // Must come first: the base Init sets inDialog to true, which the next line replaces with the
  // caller's choice.
  CVar::Init(name, section, VAR_TIMETICK);
  this->inDialog = inDialog;
  m_current = TimeTickSettings();
  m_active = false;
  m_button = nullptr;
  unchanged = true;  // the default is no change
}

// The flag only goes from true to false here. An equal record leaves it alone, so an earlier
// change that is not yet saved stays marked.
void CTimeTickVar::SetSettings(const TimeTickSettings& settings) {
  if (settings != m_current) unchanged = false;
  m_current = settings;
}

// With the default record the line is the name followed by active=[false] short=[false] color=[255
// 255 255] density=[10] minsteps=[30,15,5,1] secsteps=[30,15,5,1].
wxString CTimeTickVar::Format() {
  const wxColour c = m_current.GetColor();
  return m_name + FieldText("active", BoolText(m_active)) + FieldText("short", BoolText(m_current.IsShort())) +
         FieldText("color", wxString::Format("%d %d %d", c.Red(), c.Green(), c.Blue())) +
         FieldText("density", FormatInt(m_current.GetDensity())) +
         FieldText("minsteps", JoinSteps(m_current.GetMinuteSteps())) +
         FieldText("secsteps", JoinSteps(m_current.GetSecondSteps()));
}

// Fields are found by key, so their order in the line is free, and one that is absent leaves its
// current value. The result is false only when "color" is absent, and by then the other fields
// have been taken. It writes past SetSettings and leaves `unchanged` alone, so reading a line does
// not count as an edit.
bool CTimeTickVar::Parse(const wxString& line) {
  wxString text;
  if (ReadFieldString(line, "minsteps", text)) {
    // A fresh list each time, because ParseStepList appends and leaves the earlier numbers in
    // place when a later item fails.
    wxArrayInt steps;
    if (ParseStepList(text, steps))
      m_current.SetMinuteSteps(steps);
    else
      ReportBadField("minsteps", text, "Steps are whole numbers 1..60: kept the previous ones.");
  }
  if (ReadFieldString(line, "secsteps", text)) {
    wxArrayInt steps;
    if (ParseStepList(text, steps))
      m_current.SetSecondSteps(steps);
    else
      ReportBadField("secsteps", text, "Steps are whole numbers 1..60: kept the previous ones.");
  }
  int density;
  if (ReadFieldInt(line, "density", density)) {
    // The drawing takes the density as the dialog offers it; a hand-edited one beyond is brought in.
    int clamped = std::max(kTimeTickMinDensity, std::min(kTimeTickMaxDensity, density));
    // A density of 35 becomes 20 and one of -3 becomes 0; both are reported with the number as it
    // was read.
    if (clamped != density) ReportBadField("density", FormatInt(density), "Outside 0..20: using the nearest.");
    m_current.SetDensity(clamped);
  }
  bool flag;
  if (ReadFieldBool(line, "short", flag)) m_current.SetShort(flag);
  if (ReadFieldBool(line, "active", flag)) m_active = flag;
  if (!ReadFieldString(line, "color", text)) return false;
  int r, g, b;
  // Components are cut to their low byte, so 300 becomes 44.
  if (ParseRgbText(text, r, g, b))
    m_current.SetColor(wxColour(static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(g & 0xFF),
                                static_cast<unsigned char>(b & 0xFF), 255));
  return true;
}

bool CTimeTickVar::ToControl() {
  // Starts a fresh copy, dropping edits from the setup dialog that FromControl has not taken.
  m_edit = m_current;
  if (m_check) m_check->SetValue(m_active);
  return true;
}

bool CTimeTickVar::FromControl() {
  // Runs whether or not the dialog was opened; if it was not, m_edit still equals what ToControl
  // copied and nothing is marked as changed.
  SetSettings(m_edit);
  if (m_check) {
    if (m_check->GetValue() != m_active) unchanged = false;
    m_active = m_check->GetValue();
  }
  return true;
}

wxSizer* CTimeTickVar::CreateRow(wxWindow* parent) {
  // The action is registered for the kind of setting, not for this object, so it captures nothing
  // and gets the setting as an argument. The cast holds only for settings of this kind.
  SetSettingButtonAction(VAR_TIMETICK, [](wxWindow* owner, CVar* var) {
    TimeTicksDlg dlg(owner, &static_cast<CTimeTickVar*>(var)->GetEditSettings());
    PlaceCentred(&dlg);
    // The modal result is not needed: OK has already written to the edit copy, and Cancel has left
    // it as it was.
    dlg.ShowModal();
  });
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey("Options_TrackTime"));
  auto* sizer = new CFramedBoxSizer(box, wxHORIZONTAL);
  m_check = new wxCheckBox(parent, wxID_ANY, TranslateKey("Options_TrackTime_bool"), wxDefaultPosition, wxDefaultSize, 0);
  sizer->Add(m_check, 0, wxALIGN_CENTER_VERTICAL, 0);
  m_button = new CButtonCtrl(parent, wxID_ANY, TranslateKey("Options_setup_btn"));
  m_button->SetVar(this);
  sizer->Add(m_button, 0, wxALIGN_CENTER_VERTICAL, 0);
  sizer->SetItemMinSize(m_check, m_check->GetBestSize());
  return sizer;
}

TimeTicksDlg::TimeTicksDlg(wxWindow* parent, TimeTickSettings* settings)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_settings(settings) {
  CreateControls();
  // Needs the sizer that CreateControls sets; before that GetSizer() gives null.
  GetSizer()->Fit(this);
  Bind(wxEVT_BUTTON, &TimeTicksDlg::OnOk, this, kOkId);
  Bind(wxEVT_BUTTON, &TimeTicksDlg::OnClose, this, kCancelId);
}

// The dialog owns these two setting objects, made in CreatePanel, but not m_settings, which
// belongs to the caller.
TimeTicksDlg::~TimeTicksDlg() {
  delete m_density;
  delete m_colour;
}

void TimeTicksDlg::CreateControls() {
  Freeze();
  SetTitle(TranslateKey("TimeTickDlg_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreatePanel(), 1, wxEXPAND, 0);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kOkId, TranslateKey("Common_ok_btn")), 0, 0, 0);
  buttons->Add(new wxButton(this, kCancelId, TranslateKey("Common_Cancel_btn")), 0, 0, 0);
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 2);
  SetSizer(top);
  SetDialogKeys(this, kOkId, kCancelId);
  Thaw();
}

wxSizer* TimeTicksDlg::CreatePanel() {
  auto* frame = new CFramedBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 5, 5);
  // Two ordinary settings serve as fields of the dialog. The zeros given as their values are
  // replaced from m_settings at the end of this method.
  m_density = new CSpinVar("", "", 0, kTimeTickMinDensity, kTimeTickMaxDensity, true, "TimeTickDlg_dens");
  m_colour = new CColorVar("", "", 0, 0, 0, true, "TimeTickDlg_color");
  // The controls are made in the order they are shown, which is the order Tab takes them in.
  grid->Add(m_density->CreateDefaultSpinBox(this), 0, wxALL, 5);
  m_minuteSteps = new wxTextCtrl(this, wxID_ANY, JoinSteps(m_settings->GetMinuteSteps()), wxDefaultPosition,
                                 wxSize(150, -1), 0);
  m_secondSteps = new wxTextCtrl(this, wxID_ANY, JoinSteps(m_settings->GetSecondSteps()), wxDefaultPosition,
                                 wxSize(150, -1), 0);
  auto* steps = new wxFlexGridSizer(2, 5, 5);
  steps->Add(new wxStaticText(this, wxID_ANY, TranslateKey("TimeTickDlg_minsteps")), 0, wxALIGN_CENTER_VERTICAL, 0);
  steps->Add(m_minuteSteps, 0, 0, 0);
  steps->Add(new wxStaticText(this, wxID_ANY, TranslateKey("TimeTickDlg_secsteps")), 0, wxALIGN_CENTER_VERTICAL, 0);
  steps->Add(m_secondSteps, 0, 0, 0);
  grid->Add(steps, 0, wxALL, 5);
  grid->Add(m_colour->CreateRow(this), 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
  m_short = new wxCheckBox(this, wxID_ANY, TranslateKey("TimeTickDlg_short"));
  m_short->SetValue(m_settings->IsShort());
  grid->Add(m_short, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  frame->Add(grid, 0, 0, 0);
  // Value first, then ToControl, and both after the controls exist: ToControl is what brings the
  // value to the screen.
  m_density->SetValue(m_settings->GetDensity());
  m_density->ToControl();
  m_colour->SetColour(m_settings->GetColor());
  m_colour->ToControl();
  return frame;
}

bool TimeTicksDlg::ApplyAndClose() {
  m_density->FromControl();
  m_colour->FromControl();
  wxArrayInt minutes, seconds;
  // Both lists are parsed before the record is touched, so a malformed one leaves every setting as
  // it was and the dialog open.
  if (!ParseStepList(m_minuteSteps->GetValue(), minutes) || !ParseStepList(m_secondSteps->GetValue(), seconds)) {
    ReportFormatError();
    return false;
  }
  m_settings->SetMinuteSteps(minutes);
  m_settings->SetSecondSteps(seconds);
  m_settings->SetDensity(m_density->value);
  m_settings->SetColor(m_colour->GetColour());
  m_settings->SetShort(m_short->GetValue());
  EndModalOrHide(this, wxID_OK);
  return true;
}

void TimeTicksDlg::ReportFormatError() {
  ShowSettingMessageBox(TranslateKey("TimeTickDlg_format_error"), wxString(), wxOK | wxICON_EXCLAMATION, this);
}

void TimeTicksDlg::OnOk(wxCommandEvent&) { ApplyAndClose(); }

// Writes nothing to m_settings, so the record keeps what it held when the dialog opened.
void TimeTicksDlg::OnClose(wxCommandEvent&) { EndModalOrHide(this, wxID_CANCEL); }
