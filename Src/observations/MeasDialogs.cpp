/*
 * Builds three dialogs and the text that reports a load. The input dialog splits its text into
 * lines, loads them into a set of its own and passes the messages to ReportMeasLoad, which shows
 * what MeasLoadReport composes. The details dialog sizes itself around the text of MeasInfoText.
 * The options dialog edits variables owned by the shared g_options: it ties them to controls,
 * copies their values back on OK, saves or takes back through m_edit, and unties them when
 * destroyed.
 */
#include "observations/MeasDialogs.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <algorithm>

#include "core/JulianDate.h"
#include "core/TextUtils.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

const char* const kMeasParseErrorText = "There are some errors while parsing data";

namespace {

// Keeps the window's point size and changes only the family, so that the columns of observation
// lines stand under each other.
wxFont FixedPitchFont(const wxWindow* window) {
  return wxFont(window->GetFont().GetPointSize(), wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

wxSizer* OkCancelRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxButton(parent, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  row->Add(new wxButton(parent, wxID_CANCEL, TranslateKey("Common_cancel_btn")), 0, wxALL, 2);
  return row;
}

// The unit follows the declination layout of the angle code, which is why 7 goes with degrees
// although its right ascension is in hours, minutes and seconds. An unknown code gives an empty
// unit.
wxString PositionUnit(int angleCode) {
  switch (angleCode) {
    case 1:
    case 4: return TranslateKey("MeasInfoDlg_arcsec");
    case 2:
    case 5: return TranslateKey("MeasInfoDlg_arcmin");
    case 3:
    case 6:
    case 7: return TranslateKey("MeasInfoDlg_arcdeg");
    default: return wxString();
  }
}

}  // namespace

MeasDlgHooks& GetMeasDlgHooks() {
  // One object for the whole program, made at the first call. Callers get a reference, so a member
  // set through it acts on later dialogs until it is changed again.
  static MeasDlgHooks hooks;
  return hooks;
}

int ShowMeasModal(wxDialog& dialog) {
  const MeasDlgHooks& hooks = GetMeasDlgHooks();
  return hooks.showModal ? hooks.showModal(dialog) : dialog.ShowModal();
}

wxString MeasParseErrorText(const wxString& fileName) {
  return fileName.empty() ? wxString(kMeasParseErrorText) : kMeasParseErrorText + wxString(" in ") + fileName;
}

wxString MeasLoadReport(const MeasSet& set, bool loaded, const wxArrayString& messages, const wxString& fileName) {
  const wxString& fileError = set.GetFileError();
  wxArrayString lines;
  // The file's own message may also be in the list; it is dropped here by its exact text, so that
  // the box does not show it twice.
  for (const wxString& message : messages)
    if (fileError.empty() || message != fileError) lines.Add(message);
  // A load that failed without any message still goes on and gets the heading.
  if (fileError.empty() && lines.empty() && loaded) return wxString();
  // A file that did not read says so first, with its reason. The messages about lines follow in the
  // same box, each naming its file and line: the reason the user looks for is in the box that comes,
  // not behind a second one. Their heading counts what was read, unless the file's message stands
  // over a load that read nothing.
  wxArrayString text;
  if (!fileError.empty()) text.Add(fileError);
  // With a file error, two line messages and five measurements, the box holds four lines: the
  // error, the heading and both messages. With no measurement read, the heading is left out and
  // three remain.
  if (fileError.empty() || (!lines.empty() && set.GetCount() > 0))
    text.Add(MeasParseErrorText(fileName) + "; " +
             CountText(set.GetCount(), "measurement was read", "measurements were read") + ".");
  for (const wxString& line : lines) text.Add(line);
  // The messages quote the file's lines: their control characters are written as \xNN.
  for (wxString& t : text) t = EscapeControlCharacters(t);
  // Joined only after the escaping, because the line breaks between the messages are control
  // characters too and would be escaped with the rest.
  return JoinStrings(text, "\n");
}

void ReportMeasLoad(wxWindow* parent, const MeasSet& set, bool loaded, const wxArrayString& messages,
                    const wxString& fileName) {
  const wxString text = MeasLoadReport(set, loaded, messages, fileName);
  if (text.empty()) return;
  const bool failed = set.GetCount() == 0 || !set.GetFileError().empty();
  ShowSettingMessageBox(text, TranslateKey(failed ? "msgbox_error_title" : "MeasDlg_title"),
                        wxOK | (failed ? wxICON_ERROR : wxICON_WARNING), parent);
}

// ---- Typed or pasted measurements ----

wxBEGIN_EVENT_TABLE(MeasInputDlg, wxDialog)
  EVT_BUTTON(wxID_OK, MeasInputDlg::OnOK)
  EVT_BUTTON(wxID_CANCEL, MeasInputDlg::OnCancel)
wxEND_EVENT_TABLE()

MeasInputDlg::MeasInputDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_set(new MeasSet) {
  SetTitle(TranslateKey("Measdlg_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreateTextPanel(), 1, wxEXPAND);
  top->Add(OkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
  // Has to come after CreateTextPanel, which creates m_text.
  m_text->SetFocus();
}

MeasInputDlg::~MeasInputDlg() = default;

wxSizer* MeasInputDlg::CreateTextPanel() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this);
  m_text = new wxTextCtrl(box->GetStaticBox(), 1, wxString(), wxDefaultPosition, wxSize(400, 200), wxTE_MULTILINE);
  // Set before the measuring below, because GetTextExtent works with the control's current font;
  // the width of 85 blanks equals that of 85 other characters only in a fixed pitch.
  m_text->SetFont(FixedPitchFont(m_text));
  // Room for a whole observation line.
  m_text->SetMinSize(wxSize(m_text->GetTextExtent(wxString(' ', 85)).x, 250));
  box->Add(m_text, 1, wxEXPAND | wxALL, 2);
  return box;
}

void MeasInputDlg::ParseText() {
  // Emptied first, so that a second call replaces the earlier measurements and does not add to
  // them.
  m_set->Clear();
  wxArrayString lines;
  wxStringTokenizer tokens(m_text->GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL);
  while (tokens.HasMoreTokens()) {
    wxString line = tokens.GetNextToken();
    // Text with CR LF line ends leaves the CR at the end of each token.
    if (line.EndsWith("\r")) line.RemoveLast();
    lines.Add(line);
  }
  wxArrayString messages;
  const bool loaded = m_set->LoadText(lines, messages);
  // Pasted text shows its problems whether or not the load as a whole succeeded.
  if (!messages.empty() || !loaded) ReportMeasLoad(this, *m_set, loaded, messages);
}

void MeasInputDlg::OnOK(wxCommandEvent&) {
  // The dialog closes even when lines were refused. The caller then finds in GetSet whatever could
  // be read, possibly nothing.
  ParseText();
  EndModalOrHide(this, wxID_OK);
}

void MeasInputDlg::OnCancel(wxCommandEvent&) { EndModalOrHide(this, wxID_CANCEL); }

// ---- One measurement ----

wxString MeasInfoText(const MeasRecord& record) {
  // Number 12345 with designation 1998-067A shows as "12345/1998-067A"; without a designation the
  // number stands alone.
  wxString object = wxString::Format("%d", record.objectNumber);
  if (!record.GetIntDes().empty()) object += "/" + StdToWxString(record.GetIntDes());
  wxString station;
  // The station's details are fetched only when it was found; otherwise its line shows just the
  // number, padded to four digits, so 42 appears as 0042.
  if (record.stationFound) {
    const MeasStation s = record.GetStation();
    station = wxString::Format("%s %g %g %g %s", StdToWxString(s.GetCode()), s.latitude, s.longitude, s.altitude,
                               StdToWxString(s.GetName()));
  }
  wxArrayString lines;
  lines.Add(TranslateKey("sc_object") + wxString::Format(": %s", object));
  lines.Add(TranslateKey("sc_station") + wxString::Format(": %04d %s", record.stationNumber, station));
  lines.Add(TranslateKey("sc_measDate") + wxString::Format(": %s", FormatDateTime(record.jd, 0, true)));
  lines.Add(TranslateKey("sc_alpha") + wxString::Format(":  %s", record.ra.Format(3, true, ":")));
  lines.Add(TranslateKey("sc_delta") + wxString::Format(": %s", record.dec.Format(3, true, ":")));
  lines.Add(TranslateKey("sc_epoch") + wxString::Format(": %s", EpochName(record.epochCode)));
  lines.Add(TranslateKey("sc_timeun") +
            wxString::Format(": %g %s", record.timeUncertainty, TranslateKey("MeasInfoDlg_sec")));
  lines.Add(TranslateKey("sc_posun") +
            wxString::Format(": %g %s", record.posUncertainty, PositionUnit(record.angleCode)));
  return JoinStrings(lines, "\n");
}

MeasInfoDlg::MeasInfoDlg(wxWindow* parent, const MeasRecord& record)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  SetTitle(TranslateKey("MeasInfoDlg_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreateTextPanel(), 1, wxEXPAND);
  // No event table is needed here: wxDialog itself closes on a button with the id wxID_OK.
  top->Add(new wxButton(this, wxID_OK, TranslateKey("Common_close_btn")), 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizer(top);
  // Must stay last: it writes to the control made by CreateTextPanel and fits the dialog through
  // the sizer set just above.
  FillText(record);
}

wxSizer* MeasInfoDlg::CreateTextPanel() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this);
  m_text = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY);
  m_text->SetFont(FixedPitchFont(m_text));
  box->Add(m_text, 1, wxEXPAND | wxALL, 2);
  return box;
}

void MeasInfoDlg::FillText(const MeasRecord& record) {
  const wxString text = MeasInfoText(record);
  m_text->SetValue(text);
  // Wide and tall enough for the lines without scrolling.
  wxSize need;
  // The '\0' switches off wxSplit's escape character, which is a backslash by default, so a
  // backslash in the text is kept as it is.
  for (const wxString& line : wxSplit(text, '\n', '\0')) need.x = std::max(need.x, m_text->GetTextExtent(line).x);
  // Nine character heights hold the eight lines of MeasInfoText and one to spare; a line added
  // there needs more room here.
  need.y = m_text->GetCharHeight() * 9;
  m_text->SetMinSize(wxSize(need.x + 40, need.y));
  GetSizer()->Fit(this);
}

wxString MeasInfoDlg::GetText() const { return m_text->GetValue(); }

// ---- Display settings ----

wxBEGIN_EVENT_TABLE(MeasOptionsDlg, wxDialog)
  EVT_BUTTON(wxID_OK, MeasOptionsDlg::OnOK)
  EVT_BUTTON(wxID_CANCEL, MeasOptionsDlg::OnCancel)
wxEND_EVENT_TABLE()

MeasOptionsDlg::MeasOptionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  SetTitle(TranslateKey("Options_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreatePanel(), 1, wxEXPAND);
  top->Add(OkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
  // CreatePanel fills m_vars, so this loop and Begin must come after it. Without options the list
  // is empty and the loop does nothing.
  for (CVar* var : m_vars) {
    var->SetUnchanged();
    var->ToControl();
  }
  m_edit.Begin(m_vars);
}

MeasOptionsDlg::~MeasOptionsDlg() {
  // The variables outlive the controls they were shown in.
  for (CVar* var : m_vars) var->ForgetControls();
}

wxSizer* MeasOptionsDlg::CreatePanel() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this);
  // Without options the box stays empty and so does m_vars; OK and Cancel then just close the
  // dialog.
  if (!g_options) return box;
  wxWindow* panel = box->GetStaticBox();
  box->Add(g_options->MeasColor->CreateRow(panel), 0, wxBOTTOM, 5);
  box->Add(g_options->MeasObjColor->CreateRow(panel), 0, wxBOTTOM, 5);
  box->Add(g_options->MeasSize->CreateDefaultSpinBox(panel), 0, wxBOTTOM, 5);
  box->Add(g_options->MeasAngleType->CreateRadioBox(panel), 0, wxBOTTOM, 5);
  // Each variable with a row above must be listed here. One left out would be displayed, but its
  // value would be neither loaded into the control nor read back, and its control would not be
  // forgotten at the end.
  m_vars = {g_options->MeasColor, g_options->MeasObjColor, g_options->MeasSize, g_options->MeasAngleType};
  return box;
}

void MeasOptionsDlg::OnOK(wxCommandEvent&) {
  // All controls are copied into their variables before Save runs, so a failed save leaves the new
  // values in place.
  for (CVar* var : m_vars) var->FromControl();
  wxString error;
  if (g_options && !m_edit.Save(*g_options, &error)) {
    // The settings act while the dialog stays open with them; a Cancel takes them back.
    ShowSaveFailure(error, this);
    return;
  }
  EndModalOrHide(this, wxID_OK);
}

void MeasOptionsDlg::OnCancel(wxCommandEvent&) {
  // Closing alone would not undo anything after a failed save, since OnOK has already changed the
  // shared variables.
  if (g_options) m_edit.TakeBackUnsaved(*g_options);
  EndModalOrHide(this, wxID_CANCEL);
}
