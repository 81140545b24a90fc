/*
 * Lets the user enter a moment either as calendar fields in UT or local time, or as a Julian date,
 * and hands it back as one Julian date. The constructor makes the value holders, and CreateLayout
 * then builds their controls and fills them, so it has to run before UpdateEnabling or Accept,
 * which use the radio boxes unchecked. OK goes through Accept, which reads only the input form the
 * mode box selects and stores the result in m_jd, where GetJulianDate finds it. Refused input
 * leaves the dialog open with the typed text in place.
 */
#include "app/TimeDlg.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "app/AppMessages.h"
#include "core/JulianDate.h"
#include "core/TypedDate.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SpinDate.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {
struct FieldDef {
  const char* name;
  int minimum, maximum, initial;
  const char* title;
};
// Rows are looked up by the same index as m_fields, so their order has to follow the field
// constants. The limits come before the starting value here, while CSpinVar takes the starting
// value first: the year row is passed on as 2000, 1990, 2100.
const FieldDef kFields[CTimeDlg::FIELD_COUNT] = {
    {"year", 1990, 2100, 2000, "Common_year"},    {"month", 1, 12, 1, "Common_month"},
    {"day", 1, 31, 1, "Common_day"},              {"hour", 0, 23, 1, "Common_hour"},
    {"minute", 0, 59, 0, "Common_minute"},        {"second", 0, 59, 0, "Common_second"},
    {"milsec", 0, 999, 0, "Common_milsec"},
};
}  // namespace

CTimeDlg::CTimeDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, size) {
  for (int i = 0; i < FIELD_COUNT; ++i) {
    const FieldDef& s = kFields[i];
    m_fields[i] = std::make_unique<CSpinVar>(s.name, "null", s.initial, s.minimum, s.maximum, false, s.title);
  }
  // Ten decimals resolve about 0.009 ms, so a step of one millisecond, roughly 0.0000000116 day,
  // still shows in the text.
  m_jd = std::make_unique<CDoubleVar>("JD", "null", 0.0, false, "%.10f", "SetTimeDlg_JD");
  // Bound without an id, this hears both radio boxes; a zone change merely repeats the same
  // enabling.
  Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
  Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& event) { OnSpin(event, +1); });
  Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& event) { OnSpin(event, -1); });
  // The event is not skipped, so wxDialog's own OK handling does not run and a false from Accept
  // keeps the dialog open.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (Accept()) EndModal(wxID_OK); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
}

CTimeDlg::~CTimeDlg() {
  // The controls go with the window; the variables must not point at them afterwards.
  for (auto& f : m_fields) f->ForgetControls();
  m_jd->ForgetControls();
}

void CTimeDlg::SetFields(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // Must list the values in the order of kFields, as both are matched to m_fields by index.
  const int values[FIELD_COUNT] = {year, month, day, hour, minute, second, millisecond};
  for (int i = 0; i < FIELD_COUNT; ++i) m_fields[i]->SetValue(values[i]);
}

void CTimeDlg::SetJulianDate(double jd) { m_jd->SetValue(jd); }

double CTimeDlg::GetJulianDate() const { return m_jd->value; }

wxSizer* CTimeDlg::CreateInputs() {
  auto* frame = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* box = frame->GetStaticBox();
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (int i = 0; i < FIELD_COUNT; ++i) {
    // A wider gap sets the time fields apart from the date fields.
    if (i == HOUR) row->Add(10, 2);
    wxSize text = i == YEAR ? wxSize(40, 20) : wxSize(30, 20);
    row->Add(m_fields[i]->CreateSpinBox(box, text, wxSize(15, 20), true), 0, wxRIGHT, 2);
  }
  frame->Add(row, 0, wxALL, 3);

  wxString zones[2] = {"UT", TranslateKey("SetTimeDlg_Local")};
  m_zone = new wxRadioBox(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 2, zones, 1,
                          wxRA_SPECIFY_COLS);
  // Local time is preselected; Accept relies on index 0 being UT.
  m_zone->SetSelection(1);
  frame->Add(m_zone, 0, wxALL, 3);

  auto* jdRow = new wxBoxSizer(wxHORIZONTAL);
  jdRow->Add(m_jd->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  // Room for seven digits and ten decimals in the toolkit's font.
  wxSize jdSize = box->GetTextExtent("0000000.00000000000");
  // The text width plus 24 pixels, but at least 125: a text of 90 gives 114 and so 125, one of 110
  // gives 134.
  jdRow->Add(m_jd->CreateTextCtrl(box, wxSize(jdSize.GetWidth() + 24 > 125 ? jdSize.GetWidth() + 24 : 125, 20)), 0,
             wxALIGN_CENTER_VERTICAL);
  frame->Add(jdRow, 0, wxALL, 3);

  wxString modes[2] = {TranslateKey("SetTimeDlg_calendar"), TranslateKey("SetTimeDlg_julian")};
  m_mode = new wxRadioBox(box, wxID_ANY, TranslateKey("SetTimeDlg_date"), wxDefaultPosition, wxDefaultSize, 2, modes,
                          1, wxRA_SPECIFY_ROWS);
  m_mode->SetSelection(0);
  frame->Add(m_mode, 0, wxALL, 3);
  return frame;
}

void CTimeDlg::CreateLayout() {
  auto* main = new wxBoxSizer(wxVERTICAL);
  main->Add(CreateInputs(), 0, wxEXPAND | wxALL, 3);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 3);
  buttons->Add(new wxButton(this, wxID_CANCEL, TranslateKey("Common_cancel_btn")), 0, wxALL, 3);
  main->Add(buttons, 0, wxALIGN_RIGHT);
  SetSizerAndFit(main);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
  LetOwnerStepSpinDate(m_fields);
  ShowSpinDate(m_fields);
  m_jd->ToControl();
  // SetSelection sends no event, so the initial enabling has to be set by hand.
  UpdateEnabling();
}

void CTimeDlg::UpdateEnabling() {
  bool julian = m_mode->GetSelection() == 1;
  if (wxTextCtrl* jd = m_jd->GetTextCtrl()) jd->Enable(julian);
  for (auto& f : m_fields) {
    if (wxTextCtrl* text = f->GetTextCtrl()) text->Enable(!julian);
    if (CSpinCtrl* spin = f->GetSpin()) spin->Enable(!julian);
  }
  m_zone->Enable(!julian);
}

bool CTimeDlg::Accept() {
  // A date that does not exist, or lies beyond the years the fields take, is not moved to another
  // date behind the user's back: the typed texts stay and the user is told what the fields take. A
  // distant Julian date would also have the models work for minutes on the window's thread.
  if (m_mode->GetSelection() == 1) {
    double jd;
    if (!ReadTypedJd(m_jd->GetTextCtrl()->GetValue(), jd)) {
      ShowTypedDateMessage(this);
      return false;
    }
    // The calendar fields keep their earlier values in this mode; only the Julian date is taken
    // over.
    m_jd->SetValue(jd);
    return true;
  }
  DateTimeFields f;
  if (!ReadSpinDate(m_fields, f)) {
    ShowTypedDateMessage(this);
    return false;
  }
  SetSpinDate(m_fields, f);
  // The same fields give different instants depending on the zone, so the choice is applied here
  // and the stored date needs no zone afterwards.
  m_jd->SetValue(m_zone->GetSelection() == 0 ? DateTimeFieldsToJd(f) : LocalDateTimeFieldsToJd(f));
  return true;
}

// Works out the stepped date at once but writes it to the controls through CallAfter, once the
// current spin event has been handled. The lambda copies the results because the locals are gone
// by then. When no step is possible, the spin control is brought back in line with its text.
void CTimeDlg::OnSpin(wxSpinEvent& event, int direction) {
  event.Skip();
  const int field = SpinDateField(m_fields, event.GetEventObject());
  // Spin events from a control outside the date fields are left to other handlers.
  if (field < 0) return;
  DateTimeFields f;
  const bool stepped = StepSpinDate(m_fields, field, direction, f);
  CallAfter([this, field, stepped, f] {
    if (stepped) {
      SetSpinDate(m_fields, f);
      ShowSpinDate(m_fields);
    } else {
      m_fields[field]->SyncSpinToText();
    }
  });
}
