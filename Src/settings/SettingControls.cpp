/*
 * Runs the buttons, check boxes and editor dialogs that belong to settings. A click handler looks
 * at the kind of the variable tied to its control and then opens a dialog, fills a field or
 * switches fields on and off. The dialogs themselves come from factories and actions that other
 * code registers in one shared table, and an entry that was never registered makes its command do
 * nothing. Angles are edited apart in a small dialog that splits the field's number into three
 * parts and joins them again on OK.
 */
#include "settings/SettingControls.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "core/JulianDate.h"
#include "core/SearchWait.h"
#include "core/TextUtils.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/Boxes.h"

namespace {
// Functions the rest of the program installs at run time. Each starts out empty, and calling an
// empty std::function throws, so it is tested before use. `actions` is keyed by the variable's
// kind.
struct Factories {
  SettingDialogFactory star;
  SettingDialogFactory sat;
  std::function<wxDialog*(wxWindow*)> satFilter;
  std::map<int, std::function<void(wxWindow*, CVar*)>> actions;
};
// The table is a local static, built on first use, so a setter may run even while other globals
// are still being initialised.
Factories& GetFactories() {
  static Factories f;
  return f;
}

// Settings whose button opens the satellite database. The match is exact and case-sensitive, so a
// new setting of this sort has to be listed here or its button does nothing.
bool IsSatSourceName(const wxString& name) {
  static const char* const names[] = {"PassSatSrc", "SearchSatSrc", "TransitSatSrc",
                                      "FlaresSatSrc", "CrossSatSrc", "EphSource"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Takes over the dialog: it must be on the heap, and the caller must not touch it afterwards. Null
// is accepted because a factory may decline to make one.
void ShowAndDestroy(wxDialog* dlg) {
  if (!dlg) return;
  dlg->ShowModal();
  dlg->Destroy();
}

// `titleKey`: the caption key of the field's setting. The editor is titled with the field's caption,
// else (a field captioned by its window) with the title of the window the field is in.
void OpenAngleEditor(wxWindow* parent, AngleEditorDialog::Mode mode, wxTextCtrl* field, const wxString& titleKey) {
  // The dialog lives on the stack and Apply reads its fields after ShowModal has returned, so
  // Apply must come before the end of this scope. On cancel the field keeps its text.
  if (!field) return;
  AngleEditorDialog dlg(parent, mode, field);
  dlg.SetTitle(BoxTitle(titleKey.empty() ? wxString() : TranslateKey(titleKey), parent));
  MoveOnScreen(&dlg, wxGetMousePosition() + wxPoint(0, 10));
  if (dlg.ShowModal() == wxID_OK) dlg.Apply();
}

// The leading number of a text, 0 when none (the editors start from whatever the field holds).
double LeadingNumber(const wxString& text) {
  double v = 0.0;
  wxString t = text;
  // Only the left side is trimmed, since the loop below eats from the right until the rest parses:
  // "12abc" becomes "12ab", "12a", then "12".
  t.Trim(false);
  while (!t.empty() && !TextToDouble(t, v)) t.RemoveLast();
  // An empty rest means no prefix was a number, so the result doesn't depend on what failed
  // attempts left in `v`.
  return t.empty() ? 0.0 : v;
}
}  // namespace

void SetStarDialogFactory(SettingDialogFactory factory) { GetFactories().star = std::move(factory); }
void SetSatDialogFactory(SettingDialogFactory factory) { GetFactories().sat = std::move(factory); }
void ShowSatDatabaseDialog(wxWindow* parent) {
  const SettingDialogFactory& make = GetFactories().sat;
  // Tested ahead of the wait check, so the user is not told to wait for a dialog that could not
  // open anyway.
  if (!make || !g_options) return;
  // Whichever button or command opens it: its lists are what a search computes with.
  if (WaitsForRunningSearch(searchwait::kDatabase)) return;
  COptions& o = *g_options;
  // The coordinates count only as a pair: with either option absent the default position is used.
  // The size below follows the same rule.
  const wxPoint pos = o.SatDlgXPos && o.SatDlgYPos ? wxPoint(o.SatDlgXPos->value, o.SatDlgYPos->value)
                                                   : wxDefaultPosition;
  const wxSize size = o.SatDlgWidth && o.SatDlgHeight ? wxSize(o.SatDlgWidth->value, o.SatDlgHeight->value)
                                                      : wxDefaultSize;
  wxDialog* dlg = make(parent, wxID_ANY, o.Translate("satdlg_title"), pos, size, wxDEFAULT_DIALOG_STYLE);
  if (!dlg) return;
  // Whichever button or command opens it, it opens over the main window until the user puts it
  // elsewhere.
  PlaceWhereLeft(dlg, pos, o.SatDlgMaximized && o.SatDlgMaximized->value, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  ShowAndDestroy(dlg);
}

void SetSatFilterDialogFactory(std::function<wxDialog*(wxWindow*)> factory) {
  GetFactories().satFilter = std::move(factory);
}
// Returns a copy, which stays usable after another factory has been set.
std::function<wxDialog*(wxWindow*)> GetSatFilterDialogFactory() { return GetFactories().satFilter; }

void ShowSatFilterDialog(wxWindow* parent) {
  const auto& make = GetFactories().satFilter;
  // Whichever button or command opens it: the filter is what a search computes with.
  if (!make || WaitsForRunningSearch(searchwait::kFilter)) return;
  wxDialog* dlg = make(parent);
  if (!dlg) return;
  PlaceCentred(dlg);
  ShowAndDestroy(dlg);
}

// The button handler looks here only for kinds it has no case for, so an action registered for
// VAR_DATE, for example, is not run by a click. A second registration for a kind replaces the
// first.
void SetSettingButtonAction(int kind, std::function<void(wxWindow*, CVar*)> action) {
  GetFactories().actions[kind] = std::move(action);
}

namespace {
SettingMessageBox& MessageBoxFunction() {
  static SettingMessageBox box;
  return box;
}
}  // namespace

void SetSettingMessageBox(SettingMessageBox box) { MessageBoxFunction() = std::move(box); }

int ShowSettingMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  return ShowOrAnswerBox(MessageBoxFunction(), text, caption, style, parent);
}

void ShowSaveFailure(const wxString& error, wxWindow* parent) {
  ShowSettingMessageBox(error, TranslateKey("msgbox_error_title"), wxOK | wxICON_ERROR, parent);
}

// EndModal is valid only while a modal loop runs. Otherwise the code is stored for GetReturnCode
// and the dialog is merely hidden, so whoever owns it must still destroy it.
void EndModalOrHide(wxDialog* dialog, int code) {
  if (dialog->IsModal()) {
    dialog->EndModal(code);
  } else {
    dialog->SetReturnCode(code);
    dialog->Hide();
  }
}

CButtonCtrl::CButtonCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxButton(parent, id, label, pos, size, style) {
  Bind(wxEVT_BUTTON, &CButtonCtrl::OnClick, this);
}

void CButtonCtrl::OnClick(wxCommandEvent&) {
  if (!m_var) return;
  // The kind is what makes the static_casts below valid: a class reporting one of these kinds must
  // really be the type cast to.
  switch (m_var->GetKind()) {
    case VAR_DOUBLE_DEG: {
      auto* var = static_cast<CDoubleDegVar*>(m_var);
      OpenAngleEditor(this, var->IsDegreeUnit() ? AngleEditorDialog::Degrees : AngleEditorDialog::Hours,
                      var->GetTextCtrl(), var->GetTitle());
      break;
    }
    case VAR_LATLON: {
      auto* var = static_cast<CLatLonVar*>(m_var);
      OpenAngleEditor(this, var->GetAxis() == CLatLonVar::kLatitude ? AngleEditorDialog::Latitude
                                                                    : AngleEditorDialog::Longitude,
                      var->GetTextCtrl(), var->GetTitle());
      break;
    }
    case VAR_RADIOBUT: {
      const wxString& name = m_var->GetName();
      const Factories& f = GetFactories();
      if (name == "ActiveStars" && f.star) {
        wxDialog* dlg = f.star(this, wxID_ANY, " ", wxDefaultPosition, wxSize(400, 500), wxDEFAULT_DIALOG_STYLE);
        if (dlg) PlaceCentred(dlg);
        ShowAndDestroy(dlg);
      } else if (IsSatSourceName(name)) {
        ShowSatDatabaseDialog(this);
      }
      break;
    }
    case VAR_DATE: {
      auto* var = static_cast<CDateVar*>(m_var);
      // The variable is set first, then ToControl shows its new value in the control.
      var->SetDateTime(GetNowInProgramZone());
      var->ToControl();
      break;
    }
    default: {
      auto it = GetFactories().actions.find(m_var->GetKind());
      // An action's dialog opens over the window the button is in, not over the button itself.
      if (it != GetFactories().actions.end() && it->second) it->second(wxGetTopLevelParent(this), m_var);
      break;
    }
  }
}

CCheckBoxCtrl::CCheckBoxCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxCheckBox(parent, id, label, pos, size, style) {
  Bind(wxEVT_CHECKBOX, &CCheckBoxCtrl::OnClick, this);
}

void CCheckBoxCtrl::OnClick(wxCommandEvent& event) {
  // Skipped before any return, so other handlers of the same click still run, even when no
  // variable is attached.
  event.Skip();
  if (!m_var) return;
  const bool checked = GetValue();
  switch (m_var->GetKind()) {
    case VAR_CUSTOM1: {
      auto* var = static_cast<CCustom1Var*>(m_var);
      wxTextCtrl* text = var->GetTextCtrl();
      if (!text) break;
      // Checked means the value is supplied by the program, so the field is locked. Unchecking
      // unlocks it and leaves the last text as a starting point. VAR_CUSTOMS below works the other
      // way round.
      text->Enable(!checked);
      if (checked && var->GetName() == "Timezone")
        text->ChangeValue(FormatNumber("%g", GetLocalTimeZoneHours() + GetLocalDstHours()));
      else if (checked && var->GetName() == "DynamicalTime")
        text->ChangeValue(FormatNumber("%g", kStandardDeltaTSeconds));
      break;
    }
    case VAR_CUSTOMS: {
      auto* var = static_cast<CCustomSVar*>(m_var);
      if (var->GetTextCtrl()) var->GetTextCtrl()->Enable(checked);
      break;
    }
    case VAR_DOUBLE_FILTER: {
      auto* var = static_cast<CDoubleFilterVar*>(m_var);
      // The variable can be reached from a check box other than its own; only its own switches the
      // fields.
      if (var->GetCheckBox() == this) var->EnableFields(checked);
      break;
    }
    case VAR_TIMEFILTER: {
      auto* var = static_cast<CTimeFilterVar*>(m_var);
      if (var->GetCheckBox() == this) var->EnableFields(checked);
      break;
    }
    default:
      break;
  }
}

// Drops the sign, which callers must keep themselves. The added 1/72000 is 0.05 seconds, half the
// last digit shown, so truncation rounds to the nearest tenth and carries properly: 1° 59' 59.96"
// gives 2, 0, 0.0 rather than 60.0 seconds.
void SplitAngle(double x, int& whole, int& minutes, double& seconds) {
  x = std::fabs(x) + 1.0 / 72000.0;
  double d = std::trunc(x);
  double m = std::trunc((x - d) * 60.0);
  double c = ((x - d) * 60.0 - m) * 60.0;
  whole = static_cast<int>(d);
  minutes = static_cast<int>(m);
  seconds = std::trunc(c * 10.0) / 10.0;
}

AngleEditorDialog::AngleEditorDialog(wxWindow* parent, Mode mode, wxTextCtrl* field)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxRESIZE_BORDER),
      m_mode(mode),
      m_target(field) {
  static const int lengths[3] = {5, 4, 4};
  for (int i = 0; i < 3; ++i) {
    m_fields[i] = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                                 FieldSize(this, lengths[i], wxSize(35, 22)), 0);
    m_fields[i]->SetMaxLength(lengths[i]);
  }
  wxString units[3] = {kDegreeSign, "'", "\""};
  if (mode == Hours) {
    units[0] = TranslateKey("string_h");
    units[1] = TranslateKey("string_m");
    units[2] = TranslateKey("string_s");
  }
  auto* box = new wxStaticBox(this, wxID_ANY, wxString());
  auto* fields = new CFramedBoxSizer(box, wxHORIZONTAL);
  fields->Add(new wxStaticText(this, wxID_ANY, units[0]), 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  fields->Add(m_fields[0], 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
  fields->Add(new wxStaticText(this, wxID_ANY, units[1]), 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  fields->Add(m_fields[1], 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
  fields->Add(new wxStaticText(this, wxID_ANY, units[2]), 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  fields->Add(m_fields[2], 0, wxRIGHT | wxTOP | wxBOTTOM, 5);

  double angle = 0.0;
  bool negative = false;
  if (mode == Latitude || mode == Longitude) {
    wxArrayString items;
    // The order matters: index 1 is the negative side, both when the selection is set below and
    // when Apply reads it.
    items.Add(TranslateKey(mode == Latitude ? "string_north_s" : "string_east_s"));
    items.Add(TranslateKey(mode == Latitude ? "string_south_s" : "string_west_s"));
    m_hemisphere = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
    fields->AddSpacer(5);
    fields->Add(m_hemisphere, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    // A throwaway variable lends its parser, so the field is read by the rules of a latitude or
    // longitude setting. Text it rejects starts the editor at 0, north or east.
    CLatLonVar probe("", "", 0.0, mode == Latitude ? CLatLonVar::kLatitude : CLatLonVar::kLongitude, false);
    if (!probe.ParseText(field ? field->GetValue() : wxString(), angle)) angle = 0.0;
    // The choice carries the sign here and `negative` stays false: -33.5 shows as 33, 30, 0.0 with
    // south selected.
    m_hemisphere->SetSelection(angle >= 0.0 ? 0 : 1);
  } else {
    angle = field ? LeadingNumber(field->GetValue()) : 0.0;
    negative = angle < 0.0;
  }
  int d, m;
  double s;
  SplitAngle(angle, d, m, s);
  // The sign travels with the whole units; "-0" keeps it for angles above -1.
  m_fields[0]->ChangeValue((negative ? "-" : "") + wxString::Format("%d", d));
  m_fields[1]->ChangeValue(wxString::Format("%d", m));
  m_fields[2]->ChangeValue(FormatNumber("%.1f", s));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn"));
  auto* cancel = new wxButton(this, wxID_CANCEL, TranslateKey("Common_cancel_btn"));
  AtLeastBest(ok, wxSize(70, -1));
  AtLeastBest(cancel, wxSize(70, -1));
  buttons->Add(ok, 0, 0, 0);
  buttons->Add(cancel, 0, 0, 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(fields, 0, 0, 0);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
}

// Writes the joined angle to the target field. Returns false, leaving that field untouched, when a
// part does not parse or is out of range.
bool AngleEditorDialog::Apply() {
  int d, m;
  double s;
  wxString wholeText = m_fields[0]->GetValue();
  if (!TextToInt(wholeText, d) || !TextToInt(m_fields[1]->GetValue(), m) ||
      !TextToDouble(m_fields[2]->GetValue(), s))
    return false;
  if (m < 0 || m > 59 || s < 0.0 || s > 60.0) return false;
  if (m_mode == Hours && (d < 0 || d > 23)) return false;
  wholeText.Trim(false);
  // The sign is read from the text because the integer loses it for "-0": with 30 minutes that
  // gives -0.5. The southern or western choice then flips whatever sign was typed.
  double sign = wholeText.StartsWith("-") ? -1.0 : 1.0;
  if (m_hemisphere && m_hemisphere->GetSelection() == 1) sign = -sign;
  // Cut to the tenth the editor displays, so 9.96 counts as 9.9.
  s = std::trunc(s * 10.0) / 10.0;
  double value = sign * (std::abs(d) + m / 60.0 + s / 3600.0);
  if (m_mode == Latitude && std::fabs(value) > 90.0) return false;
  if (!m_target) return false;
  // Six decimals are steps of 0.0036 seconds, fine enough to reopen on the same tenth: 12° 20'
  // 30.5" is stored as 12.341806 and splits back into the same parts.
  m_target->ChangeValue(FormatNumber("%6f", value));
  return true;
}
