/*
 * Asks for a view's centre and field of view in a modal dialog and applies them to that view when
 * OK is pressed. The view's numbers go into three variables, the variables fill the controls, and
 * typed text returns to the variables only on a change of form or on OK. The two centre variables
 * serve both frames, so their ranges, captions and unit must change together with the record of
 * the form shown. Whichever form is on screen at OK, the centre is turned back into elevation and
 * azimuth before the caller reads it.
 */
#include "views/FovCenterDlg.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/AngleConstants.h"
#include "settings/DoubleVar.h"
#include "settings/SettingControls.h"
#include "views/SatellitePanel.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {
wxString Tr(const char* key) { return TranslateKey(key); }

// Never loaded or saved.
const char* const kNoSection = "null";
}  // namespace

CFovCencterDlg::CFovCencterDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE),
      m_first(new CDoubleDegVar(wxString(), kNoSection, 0.0, false)),
      m_second(new CDoubleDegVar(wxString(), kNoSection, 0.0, false)),
      m_fov(new CDoubleDegVar(wxString(), kNoSection, 0.0, false)) {
  // A view's centre and field are computed numbers: digits past the sixth decimal say nothing.
  for (CDoubleDegVar* var : {m_first, m_second, m_fov}) var->SetRounded(true);
  // The ranges start in the frame that m_shown starts with.
  SetHorizontalRanges();
  // No view is wider than the whole sky.
  m_fov->SetRange(0.0, 360.0, RangeWords(0.0, 360.0, "degrees"));
  m_fov->SetTitle("SetFovDlg_fov");
}

namespace {
// The place of a centre in either frame, and the caption its refusal names it by.
void SetAngleRange(CDoubleDegVar* var, double lowest, double highest, const char* unit, const char* title) {
  var->SetRange(lowest, highest, RangeWords(lowest, highest, unit));
  var->SetTitle(title);
}
}  // namespace

void CFovCencterDlg::SetHorizontalRanges() {
  SetAngleRange(m_first, -90.0, 90.0, "degrees", "SetFovDlg_el");
  SetAngleRange(m_second, -360.0, 360.0, "degrees", "SetFovDlg_az");
}

// Right ascension is held in hours, so its upper limit is 24 where the declination keeps degrees.
void CFovCencterDlg::SetEquatorialRanges() {
  SetAngleRange(m_first, 0.0, 24.0, "h", "SetFovDlg_ra");
  SetAngleRange(m_second, -90.0, 90.0, "degrees", "SetFovDlg_dec");
}

// The dialog owns the three variables; the controls are child windows, which wxWidgets destroys
// with their parent.
CFovCencterDlg::~CFovCencterDlg() {
  delete m_first;
  delete m_second;
  delete m_fov;
}

void CFovCencterDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new CFramedBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  m_firstCaption = new wxStaticText(this, wxID_ANY, Tr("SetFovDlg_el"));
  m_secondCaption = new wxStaticText(this, wxID_ANY, Tr("SetFovDlg_az"));
  grid->Add(m_firstCaption, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_first->CreateRow(this));
  grid->Add(m_secondCaption, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_second->CreateRow(this));
  grid->Add(new wxStaticText(this, wxID_ANY, Tr("SetFovDlg_fov")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_fov->CreateRow(this));
  box->Add(grid, 0, wxALL, 5);
  // The order follows the Mode enum, because the selected index is compared with its values: entry
  // 0 is kEquatorial, entry 1 kHorizontal.
  const wxString modes[2] = {Tr("SetFovDlg_radio1"), Tr("SetFovDlg_radio2")};
  m_mode = new wxRadioBox(this, wxID_ANY, Tr("SetFovDlg_radio"), wxDefaultPosition, wxDefaultSize, 2, modes, 2,
                          wxRA_SPECIFY_COLS);
  box->Add(m_mode, 0, wxEXPAND | wxALL, 5);
  top->Add(box, 1, wxEXPAND | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kOkId, Tr("Common_ok_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, kCancelId, Tr("Common_Cancel_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);

  // The selection and m_shown have to agree, since a form equal to m_shown converts nothing.
  // SetSelection sends no event, so no conversion starts here.
  m_mode->SetSelection(kHorizontal);
  m_shown = kHorizontal;
  m_first->ToControl();
  m_second->ToControl();
  m_fov->ToControl();

  // These ids are not wxID_OK and wxID_CANCEL, which wxDialog handles by itself, so keys and
  // handlers are set up here.
  SetDialogKeys(this, kOkId, kCancelId);
  Bind(wxEVT_BUTTON, &CFovCencterDlg::OnOk, this, kOkId);
  Bind(wxEVT_BUTTON, &CFovCencterDlg::OnCancel, this, kCancelId);
  m_mode->Bind(wxEVT_RADIOBOX, &CFovCencterDlg::OnModeChanged, this);
}

void CFovCencterDlg::ShowHorizontal() {
  m_firstCaption->SetLabel(Tr("SetFovDlg_el"));
  m_secondCaption->SetLabel(Tr("SetFovDlg_az"));
  m_first->SetDegreeUnit(true);
  if (m_shown == kHorizontal) return;
  // A field that holds no number, or one its frame does not take, keeps its variable's value.
  m_first->FromControl();
  // Both fields are read before the ranges change: a declination of 120 has to be judged by its
  // own limit of 90, not by the azimuth's 360.
  m_second->FromControl();
  SetHorizontalRanges();
  // Hours become radians, a whole turn being 24 h: 6 h gives 6 / 24 * 2 * pi = pi / 2.
  const double ra = m_first->GetValue() / 24.0 * 2.0 * kPi;
  const double dec = m_second->GetValue() * kPi / 180.0;
  double altitude = 0.0, azimuth = 0.0;
  // The time is asked for at each conversion, so going to the other form and back can shift the
  // centre a little if the time has moved on between.
  RaDecToAltAz(GetFrameTime(), ra, dec, altitude, azimuth);
  m_first->SetValue(altitude);
  m_second->SetValue(WrapDegrees(azimuth));
  m_first->ToControl();
  m_second->ToControl();
  m_shown = kHorizontal;
}

void CFovCencterDlg::ShowEquatorial() {
  m_firstCaption->SetLabel(Tr("SetFovDlg_ra"));
  m_secondCaption->SetLabel(Tr("SetFovDlg_dec"));
  m_first->SetDegreeUnit(false);
  if (m_shown == kEquatorial) return;
  // Read under the old ranges here too: an azimuth of 200 is valid, but the declination's range
  // would refuse it.
  m_first->FromControl();
  m_second->FromControl();
  SetEquatorialRanges();
  double ra = 0.0, dec = 0.0, hourAngle = 0.0;
  AltAzToRaDec(GetFrameTime(), m_first->GetValue(), m_second->GetValue(), ra, dec, hourAngle);
  // Radians to hours by way of degrees: pi / 2 is 90 degrees, and 90 * 24 / 360 = 6 h.
  m_first->SetValue(ra * kRadToDeg * 24.0 / 360.0);
  m_second->SetValue(dec * kRadToDeg);
  m_first->ToControl();
  m_second->ToControl();
  m_shown = kEquatorial;
}

void CFovCencterDlg::OnModeChanged(wxCommandEvent&) {
  if (m_mode->GetSelection() == kEquatorial) {
    ShowEquatorial();
  } else {
    ShowHorizontal();
  }
  // The captions change width.
  GetSizer()->Layout();
  Fit();
  Refresh();
}

void CFovCencterDlg::OnOk(wxCommandEvent&) {
  // A field holding what it cannot take keeps the dialog open with the field to mend: the view is
  // turned to nothing the user did not ask for.
  for (CDoubleDegVar* var : {m_first, m_second, m_fov}) {
    // The first refused field is reported and ends the check; the fields after it are not read
    // until the next OK.
    if (var->FromControl()) continue;
    ShowMessageBox(var->RefusalText(), Tr("msgbox_error_title"), wxOK | wxICON_EXCLAMATION, this);
    return;
  }
  // This comes after the check because ShowHorizontal ignores a refused field and would convert
  // the variable's earlier value instead.
  if (m_shown == kEquatorial) ShowHorizontal();
  EndModalOrHide(this, kOkId);
}

void CFovCencterDlg::OnCancel(wxCommandEvent&) { EndModalOrHide(this, kCancelId); }

int RunFovCenterDialog(wxWindow* frame, CSatellitePanel* activeView) {
  if (!activeView) return 0;
  CFovCencterDlg dlg(frame, wxID_ANY, Tr("SetFovDlg_title"));
  // The values go in before CreateControls, which copies them into the controls it builds.
  dlg.GetFirstValue()->SetValue(activeView->GetCenterAltitude());
  dlg.GetSecondValue()->SetValue(activeView->GetCenterAzimuth());
  dlg.GetFovValue()->SetValue(activeView->GetFov());
  dlg.CreateControls();
  PlaceCentred(&dlg);
  const int code = dlg.ShowModal();
  if (code != CFovCencterDlg::kOkId) return code;
  // An elevation below the horizon is accepted by the dialog but raised here: -10 becomes 0, while
  // 35 stays 35.
  const double elevation = std::max(0.0, dlg.GetFirstValue()->GetValue());
  // The centre first: the chart shows another field at another centre, and the field asked is the
  // one at the centre asked.
  activeView->LookAt(elevation, dlg.GetSecondValue()->GetValue(), true);
  activeView->SetFov(dlg.GetFovValue()->GetValue(), true);
  return code;
}
