#include "mapview/MapBottomPanel.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/SunMoonLow.h"
#include "catalogue/SatInfoValues.h"
#include "core/JulianDate.h"
#include "core/TypedDate.h"
#include "core/TextUtils.h"
#include "mapview/InfoPages.h"
#include "mapview/InfoStorages.h"
#include "mapview/SatFreqPanel.h"
#include "mapview/SatMirrorPanel.h"
#include "satellites/Keplerian.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "settings/ControlSize.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"
#include "settings/SpinDate.h"
#include "views/SatellitePanel.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

namespace {

struct FieldDef {
  const char* name;
  int start, minimum, maximum;
  const char* title;
  int textWidth;  // pixels
};
const FieldDef kFields[CMapBottomPanel::FIELD_COUNT] = {
    {"year", 2000, 1990, 2100, "Common_year_s", 37},   {"month", 1, 1, 12, "Common_month_s", 25},
    {"day", 1, 1, 31, "Common_day_s", 25},             {"hour", 1, 0, 23, "Common_hour_s", 25},
    {"minute", 0, 0, 59, "Common_minute_s", 25},       {"second", 0, 0, 59, "Common_second_s", 25},
    {"milsec", 0, 0, 999, "Common_milsec_s", 30},
};

}  // namespace

CMapBottomPanel::CMapBottomPanel(wxWindow* parent)
    : CSideScrollPanel(parent) {
  for (int i = 0; i < FIELD_COUNT; ++i) {
    const FieldDef& f = kFields[i];
    m_fields[i] = std::make_unique<CSpinVar>(f.name, "null", f.start, f.minimum, f.maximum, false, f.title);
  }
  m_jd = std::make_unique<CDoubleVar>("JD", "null", 0.0, false, "%.10f", "SetTimeDlg_JD_s");

  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(CreateTimeControls(), 0, wxEXPAND);
  // The pages take the width the time controls leave: the satellite page's four columns need it.
  sizer->Add(CreateInfoNotebook(), 1, wxEXPAND);
  LoadCaptions();
  sizer->SetMinSize(wxSize(0, 240));
  SetSizer(sizer);
  FitContents();
  // Laid out at its full width from the start: the toolkit may draw the panel before the map pane has
  // given it its width.
  SetSize(GetMinSize());

  Bind(wxEVT_RADIOBOX, &CMapBottomPanel::OnRadioBox, this);
  Bind(wxEVT_TEXT_ENTER, &CMapBottomPanel::OnTextEnter, this);
  Bind(wxEVT_SPIN_UP, &CMapBottomPanel::OnSpinUp, this);
  Bind(wxEVT_SPIN_DOWN, &CMapBottomPanel::OnSpinDown, this);
  Bind(wxEVT_BUTTON, &CMapBottomPanel::OnStepBack, this, kBackId);
  Bind(wxEVT_TOGGLEBUTTON, &CMapBottomPanel::OnRunToggle, this, kRunId);
  Bind(wxEVT_BUTTON, &CMapBottomPanel::OnStepForward, this, kForwardId);
  UpdateTimeModeControls();
}

CMapBottomPanel::~CMapBottomPanel() {
  // The controls go with the window tree after this body; no variable may reach them meanwhile.
  for (auto& f : m_fields) f->ForgetControls();
  m_jd->ForgetControls();
}

wxSizer* CMapBottomPanel::CreateTimeControls() {
  auto* frame = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* box = frame->GetStaticBox();

  auto* fieldsAndJd = new wxBoxSizer(wxVERTICAL);
  // The date over the time of day: the toolkit's spin buttons are too wide for all seven in a row
  // beside the information pages.
  wxBoxSizer* rows[2] = {new wxBoxSizer(wxHORIZONTAL), new wxBoxSizer(wxHORIZONTAL)};
  for (int i = 0; i < FIELD_COUNT; ++i) {
    CSpinVar& f = *m_fields[i];
    wxSizer* spinBox = f.CreateSpinBox(box, wxSize(kFields[i].textWidth, 20), wxSize(15, 20), true);
    const bool last = i == DAY || i == MILLISECOND;
    rows[i <= DAY ? 0 : 1]->Add(spinBox, 0, wxALIGN_CENTER_VERTICAL | (last ? 0 : wxRIGHT), 1);
  }
  // Stepping beyond a field's end carries into the next unit.
  LetOwnerStepSpinDate(m_fields);
  fieldsAndJd->Add(rows[0], 0);
  fieldsAndJd->Add(rows[1], 0);

  auto* jdRow = new wxBoxSizer(wxHORIZONTAL);
  jdRow->Add(m_jd->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
  // Room for seven digits and ten decimals in the toolkit's font.
  const int jdWidth = std::max(125, box->GetTextExtent("0000000.0000000000").GetWidth() + 24);
  wxTextCtrl* jdText = m_jd->CreateTextCtrl(box, wxSize(jdWidth, 20));
  jdText->SetWindowStyleFlag(jdText->GetWindowStyleFlag() | wxTE_PROCESS_ENTER);
  jdRow->Add(jdText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
  const wxString zones[2] = {"UT", TranslateKey("SetTimeDlg_Local")};
  m_zoneBox = new wxRadioBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 2, zones, 1,
                             wxRA_SPECIFY_ROWS);
  jdRow->Add(m_zoneBox, 0, wxALIGN_CENTER_VERTICAL);
  fieldsAndJd->Add(jdRow, 0);
  fieldsAndJd->SetMinSize(m_zoneBox->GetBestSize());
  frame->Add(fieldsAndJd, 0);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_back = AtLeastBest(new wxButton(box, kBackId, "<<", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), wxSize(35, 23));
  m_back->SetToolTip(TranslateKey("mainfrm_menu_time_back"));
  m_run = new wxToggleButton(box, kRunId, TranslateKey("DynamicDlg_start_btn"));
  m_run->SetToolTip(TranslateKey("mainfrm_menu_time_simulation"));
  m_forward =
      AtLeastBest(new wxButton(box, kForwardId, ">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), wxSize(35, 23));
  m_forward->SetToolTip(TranslateKey("mainfrm_menu_time_forw"));
  buttons->Add(m_back, 0, wxALIGN_CENTER_VERTICAL);
  buttons->Add(m_run, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
  buttons->Add(m_forward, 0, wxALIGN_CENTER_VERTICAL);
  frame->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);

  const wxString modes[2] = {TranslateKey("mainfrm_menu_time_realtime"), TranslateKey("mainfrm_menu_time_simulation")};
  m_modeBox = new wxRadioBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 2, modes, 1,
                             wxRA_SPECIFY_ROWS);
  frame->Add(m_modeBox, 0);

  m_zoneBox->SetSelection(1);
  m_modeBox->SetSelection(1);
  return frame;
}

wxSizer* CMapBottomPanel::CreateInfoNotebook() {
  // The notebook takes what the time controls leave, which must not become its least width.
  m_notebookSizer = new CFramedBoxSizer(new CLabelBox(this), wxVERTICAL);
  m_notebook = new wxNotebook(m_notebookSizer->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE);
  m_notebookSizer->Add(m_notebook, 1, wxEXPAND);

  // The storages first: the pages take their heights from the lines they will draw.
  m_identityItems = std::make_unique<CIdentityItems>();
  m_positionItems = std::make_unique<CTimeControls>();
  m_elementItems = std::make_unique<CElementItems>();
  m_physicalItems = std::make_unique<CPhysicalItems>();
  m_stateVectorItems = std::make_unique<CStateVectorItems>();
  m_sunMoonItems = std::make_unique<CSunMoonItems>();

  m_infoPage = new CSatInfoPanel(m_notebook, this);
  m_mirrorPage = new CSatMirrorPanel(m_notebook);
  m_freqPage = new CSatFreqPanel(m_notebook);
  m_sunMoonPage = new AstroPanel(m_notebook, this);
  m_notebook->AddPage(m_sunMoonPage, TranslateKey("Sainfopanel_p0"), false);

  // Lines without values until the first update, and the page as wide as they are from the start: the
  // toolkit draws the notebook before that update and cannot draw it narrower than its tab.
  m_sunMoonItems->ShowUnknown();
  m_sunMoonPage->FitContents();

  // Every page as high as the highest: the map above does not change its size whenever a satellite's
  // pages come or go.
  wxWindow* pages[] = {m_infoPage, m_mirrorPage, m_freqPage, m_sunMoonPage};
  int height = 0;
  for (wxWindow* page : pages) height = std::max(height, page->GetEffectiveMinSize().GetHeight());
  for (wxWindow* page : pages) page->SetMinSize(wxSize(page->GetMinSize().GetWidth(), height));

  m_infoPage->Hide();
  m_mirrorPage->Hide();
  m_freqPage->Hide();
  return m_notebookSizer;
}

void CMapBottomPanel::RelayOut() {
  FitContents();
  Layout();
  if (GetParent()) GetParent()->Layout();
  PlaceNow(*this);
}

void CMapBottomPanel::Repaint(wxWindow* window) {
  if (!window) return;
  window->Refresh();
  // A paint forced now draws the whole window as the toolkit last placed it: pages added or widened
  // since would be drawn in their old room, the notebook's new tabs with a negative width. The
  // layout to come places them and paints them anyway.
  if (!m_layoutPending) window->Update();
}

void CMapBottomPanel::LoadCaptions() {
  m_sphereText = TranslateKey("si_sphere");
  m_cylinderText = TranslateKey("si_cylinder");
  m_shadowText = TranslateKey("mag_shadow_s");
}

// ---- Time ----

void CMapBottomPanel::SetTimeFields(double jd) {
  SetSpinDate(m_fields, m_zoneBox->GetSelection() == 1 ? JdToLocalDateTimeFields(jd) : JdToDateTimeFields(jd));
  m_jd->SetValue(jd);
  for (auto& f : m_fields)
    if (f->ToControl()) Repaint(f->GetTextCtrl());
  if (m_jd->ToControl()) Repaint(m_jd->GetTextCtrl());
}

double CMapBottomPanel::FieldsToJd(const DateTimeFields& f) const {
  return m_zoneBox->GetSelection() == 1 ? LocalDateTimeFieldsToJd(f) : DateTimeFieldsToJd(f);
}

void CMapBottomPanel::ApplyTimeFields(bool fromCalendar) {
  if (fromCalendar) {
    // Each field whose text it takes sets its part of the time; a field that does not (hour 24, minute
    // 75, a day the month lacks) keeps its value and is said so, and the time is set from the rest
    // all the same.
    DateTimeFields f;
    const bool whole = TakeSpinDate(m_fields, f);
    if (IsCalendarDateTime(f)) {
      SetSpinDate(m_fields, f);
      const double jd = FieldsToJd(f);
      m_jd->SetValue(jd);
      m_jd->ToControl();
      SetProgramTime(jd);
    }
    ShowSpinDate(m_fields);
    if (!whole) RefuseTypedDate();
    return;
  }
  // A Julian date that lies beyond the fields' years is refused and said so; the field then shows the
  // program's time again.
  double jd = m_jd->value;
  if (!ReadTypedJd(m_jd->GetTextCtrl()->GetValue(), jd)) {
    m_jd->ToControl();
    ShowSpinDate(m_fields);
    RefuseTypedDate();
    return;
  }
  // Unfinished edits of the calendar fields are undone.
  ShowSpinDate(m_fields);
  m_jd->SetValue(jd);
  m_jd->ToControl();
  SetProgramTime(jd);
}

void CMapBottomPanel::RefuseTypedDate() {
  ShowMessageBox(TranslateKey(kTypedDateMessageKey), TranslateKey("msgbox_error_title"), wxOK | wxICON_EXCLAMATION,
                 this);
}

void CMapBottomPanel::SetProgramTime(double jd) {
  if (ViewHost* host = GetViewHost()) {
    host->SetTime(jd);
    host->SetSliderTime(jd);
  }
  if (CSatellitePanel* map = GetMapView()) {
    map->ResetCaches();
    map->OnTimeChanged(jd);
  }
}

CSatellitePanel* CMapBottomPanel::GetMapView() const {
  for (wxWindow* w = GetParent(); w; w = w->GetParent())
    if (auto* view = dynamic_cast<CSatellitePanel*>(w)) return view;
  return nullptr;
}

void CMapBottomPanel::FocusMap() {
  if (CSatellitePanel* map = GetMapView()) map->SetFocus();
}

void CMapBottomPanel::OnTextEnter(wxCommandEvent& event) {
  wxObject* source = event.GetEventObject();
  if (source && source == m_jd->GetTextCtrl()) {
    ApplyTimeFields(false);
  } else if (SpinDateField(m_fields, source) >= 0) {
    ApplyTimeFields(true);
  } else {
    event.Skip();
    return;
  }
  FocusMap();
}

void CMapBottomPanel::OnSpinUp(wxSpinEvent& event) { OnSpin(event, +1); }
void CMapBottomPanel::OnSpinDown(wxSpinEvent& event) { OnSpin(event, -1); }

void CMapBottomPanel::OnSpin(wxSpinEvent& event, int direction) {
  event.Skip();
  const int field = SpinDateField(m_fields, event.GetEventObject());
  if (field < 0) return;
  DateTimeFields f;
  if (!StepSpinDate(m_fields, field, direction, f)) {
    CallAfter([this, field] { m_fields[field]->SyncSpinToText(); });
    return;
  }
  SetSpinDate(m_fields, f);
  const double jd = FieldsToJd(f);
  m_jd->SetValue(jd);
  m_jd->ToControl();
  // The redraw writes the fields and moves the spin buttons, which must not happen while a spin
  // button is still reporting its own step: the toolkit would take the moved button for a step back.
  CallAfter([this, jd] { SetProgramTime(jd); });
}

void CMapBottomPanel::OnRadioBox(wxCommandEvent& event) {
  if (event.GetEventObject() == m_zoneBox) {
    ApplyTimeFields(true);
  } else if (event.GetEventObject() == m_modeBox) {
    if (ViewHost* host = GetViewHost()) {
      if (m_modeBox->GetSelection() == 0)
        host->SetRealTimeRun(true);
      else
        host->SetSimulationRun(false);
    }
    UpdateTimeModeControls();
  }
  FocusMap();
}

void CMapBottomPanel::OnStepBack(wxCommandEvent&) {
  if (ViewHost* host = GetViewHost()) host->StepTimeBackward();
  UpdateTimeModeControls();
}

void CMapBottomPanel::OnRunToggle(wxCommandEvent&) {
  if (ViewHost* host = GetViewHost()) host->SetSimulationRun(m_run->GetValue());
  // The toggle shows what the clock did, also when it could not start.
  UpdateTimeModeControls();
}

void CMapBottomPanel::OnStepForward(wxCommandEvent&) {
  if (ViewHost* host = GetViewHost()) host->StepTimeForward();
  UpdateTimeModeControls();
}

void CMapBottomPanel::UpdateTimeModeControls() {
  const ViewHost* host = GetViewHost();
  const bool simulation = host && host->IsSimulationMode();
  const bool realTime = host && host->IsRealTimeMode();
  m_modeBox->SetSelection(realTime ? 0 : 1);
  EnableTimeFields(!simulation && !realTime);
  m_back->Enable(!realTime);
  m_run->Enable(!realTime);
  m_forward->Enable(!realTime);
  m_run->SetValue(simulation);
}

void CMapBottomPanel::EnableTimeFields(bool on) {
  for (auto& f : m_fields) {
    if (wxTextCtrl* text = f->GetTextCtrl()) text->Enable(on);
    if (CSpinCtrl* spin = f->GetSpin()) spin->Enable(on);
  }
  if (wxTextCtrl* text = m_jd->GetTextCtrl()) text->Enable(on);
  m_zoneBox->Enable(on);
}

// ---- Satellite and pages ----

void CMapBottomPanel::SetSatellite(int satellite) {
  if (satellite >= 0 && (!g_satDatabase || satellite >= g_satDatabase->GetSatCount())) satellite = -1;
  m_layoutPending = true;
  if (satellite >= 0 && m_notebook->GetPageCount() == 1) {
    m_notebook->Hide();
    m_infoPage->Show();
    m_mirrorPage->Show();
    m_freqPage->Show();
    m_notebook->InsertPage(0, m_infoPage, TranslateKey("Sainfopanel_p1"), true);
    m_notebook->InsertPage(1, m_mirrorPage, TranslateKey("Sainfopanel_p2"), false);
    m_notebook->InsertPage(2, m_freqPage, TranslateKey("Sainfopanel_p3"), false);
    m_notebook->Show();
  } else if (satellite < 0 && m_notebook->GetPageCount() == 4) {
    m_notebook->Hide();
    for (int i = 0; i < 3; ++i) m_notebook->RemovePage(0);
    m_infoPage->Hide();
    m_mirrorPage->Hide();
    m_freqPage->Hide();
    m_notebook->Show();
    // What the panel was scrolled to showed the pages; left there, the narrower contents would stay
    // shifted and cut the time controls at the left edge until the user scrolled back.
    Scroll(0, -1);
  }
  if (satellite >= 0) {
    const CSGP4_SDP4* sat = g_satDatabase->GetSat(satellite);
    m_selectedNorad = sat->GetNoradNumber();
    m_physicalKnown = g_satDatabase->GetPhysicalData(m_selectedNorad, m_length, m_width, m_depth, m_shape);
    if (!m_physicalKnown) {
      m_length = m_width = m_depth = -1;
      m_shape = 0;
    }
    m_elementFile = ElementFilePath(SatelliteSettings().ElsetDirPath(), sat->GetFileName());
  }
  m_selected = satellite;
  // A failed calculation leaves the lines as they were: they must not be those of the satellite
  // selected before.
  ClearSatelliteItems();
  m_infoPage->ResetColumns();
  m_mirrorPage->SetSatellite(satellite);
  m_freqPage->SetSatellite(satellite);
}

bool CMapBottomPanel::IsSelectionStale() const {
  return m_selected >= 0 && (!g_satDatabase || m_selected >= g_satDatabase->GetSatCount() ||
                             g_satDatabase->GetSatNorad(m_selected) != m_selectedNorad);
}

void CMapBottomPanel::UpdateTime(double jd) {
  SetTimeFields(jd);
  UpdateSunMoonPage(jd);
  // A reloaded database may no longer hold the satellite: its pages go rather than show another.
  if (IsSelectionStale()) SetSatellite(-1);
  if (m_selected >= 0) UpdateSatellitePages(jd);
  // Each page shown gets the width of what it shows now; what the panel cannot show it scrolls to.
  for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
    auto* page = dynamic_cast<CInfoPage*>(m_notebook->GetPage(i));
    if (page && page->FitContents()) m_layoutPending = true;
  }
  if (m_layoutPending) {
    GetSizer()->Show(m_notebookSizer);
    RelayOut();
    m_layoutPending = false;
  }
  // Painted with their new texts once they are as wide as those.
  if (m_selected >= 0) Repaint(m_infoPage);
  Repaint(m_sunMoonPage);
}

void CMapBottomPanel::UpdateSunMoonPage(double jd) {
  CSun sun(nullptr);
  CMoon moon(nullptr);
  double el[2], az[2];
  sun.GetAzEl(jd, el[0], az[0]);
  moon.GetAzEl(jd, el[1], az[1]);
  double geocentric[2][3];  // metres
  CalcSunMoonGeocentric(jd, geocentric[0], geocentric[1]);

  CSunMoonItems& items = *m_sunMoonItems;
  StorageItem* rows[2][6] = {
      {items.sunElevation, items.sunAzimuth, items.sunLatitude, items.sunLongitude, items.sunRa, items.sunDec},
      {items.moonElevation, items.moonAzimuth, items.moonLatitude, items.moonLongitude, items.moonRa, items.moonDec}};
  for (int b = 0; b < 2; ++b) {
    const XYZ km(geocentric[b][0] / 1000.0, geocentric[b][1] / 1000.0, geocentric[b][2] / 1000.0);
    double lat = 0.0, lon = 0.0, height = 0.0;
    EciToGeodeticDeg(km, jd, lat, lon, height);
    wxString latText, lonText;
    FormatPlaceTexts(lat, lon, latText, lonText);
    double ra = 0.0, dec = 0.0, hourAngle = 0.0;
    AltAzToRaDec(jd, el[b], az[b], ra, dec, hourAngle);
    rows[b][0]->SetValue(el[b]);
    rows[b][1]->SetValue(az[b]);
    rows[b][2]->SetValue(latText);
    rows[b][3]->SetValue(lonText);
    rows[b][4]->SetValue(FormatHourMinSec(ra * kRadToDeg));
    rows[b][5]->SetValue(FormatDegMinSec(dec * kRadToDeg));
  }
  // The body keeps the Sun-observer-Moon angle: 180 degrees less it is the Moon's phase angle.
  const double phaseAngle = 180.0 - moon.elongation;
  items.moonPhase->SetValue(phaseAngle);
  items.moonIlluminated->SetValue(50.0 * (1.0 + std::cos(phaseAngle * kDegToRad)));
}

void CMapBottomPanel::UpdateSatellitePages(double jd) {
  if (m_selected < 0 || !g_satDatabase || m_selected >= g_satDatabase->GetSatCount()) return;
  CSGP4_SDP4& sat = *g_satDatabase->GetSat(m_selected);
  SatInfoValues v;
  const bool computed = ComputeSatInfoValues(sat, jd, v);
  const SatCalcResult& r = v.result;
  CElementItems& e = *m_elementItems;
  e.dataAge->SetValue(jd - sat.GetEpoch());
  UpdateIdentityPage(sat);
  if (computed) {
    CTimeControls& p = *m_positionItems;
    p.elevation->SetValue(r.elevation);
    p.azimuth->SetValue(r.azimuth);
    p.altitude->SetValue(r.height);
    p.range->SetValue(r.range);
    p.latitude->SetValue(v.latitudeText);
    p.longitude->SetValue(v.longitudeText);
    p.sso->SetValue(180.0 - r.sunAngle * kRadToDeg);
    p.ra->SetValue(FormatHourMinSec(v.ra * kRadToDeg));
    p.dec->SetValue(FormatDegMinSec(v.dec * kRadToDeg));
    p.lha->SetValue(FormatHourMinSec(v.hourAngle * kRadToDeg));

    XYZ position, velocity;
    double stateJd = 0.0;
    sat.GetLastState(position, velocity, stateJd);
    // A state off any ellipse has no such elements.
    OsculatingElements o;
    if (CalcOsculatingElements(position, velocity, o, g_earthMu)) {
      e.inclination->SetValue(o.i * kRadToDeg);
      e.eccentricity->SetValue(o.e);
      e.apogee->SetValue(o.a * (1.0 + o.e) - g_earthRadius);
      e.perigee->SetValue(o.a * (1.0 - o.e) - g_earthRadius);
      e.period->SetValue(o.period);
    } else {
      e.ShowUnknown(e.dataAge);
    }
    UpdatePhysicalPage(sat, r.illumination, r.range, r.sunAngle);
    UpdateStateVectorPage(sat);
  }
  m_mirrorPage->UpdateTime(jd);
  m_freqPage->UpdateTime(jd);
}

void CMapBottomPanel::ClearSatelliteItems() {
  m_positionItems->ShowUnknown();
  m_elementItems->ShowUnknown();
  CPhysicalItems& p = *m_physicalItems;
  for (int i = 0; i < p.GetItemCount(); ++i) p.GetItem(i)->shown = p.GetItem(i) == p.magnitude;
  p.magnitude->SetUnknown();
  m_stateVectorItems->ShowUnknown();
}

void CMapBottomPanel::UpdateIdentityPage(const CSGP4_SDP4& sat) {
  CIdentityItems& id = *m_identityItems;
  id.name->SetValue(sat.GetName() + ",  " + sat.GetDesignator());
  id.norad->SetValue(sat.GetNoradNumber());
  id.file->SetValue(m_elementFile);
  id.element->SetValue(sat.GetElementSetNumber());
}

void CMapBottomPanel::UpdatePhysicalPage(const CSGP4_SDP4& sat, double shadow, double range, double phase) {
  CPhysicalItems& p = *m_physicalItems;
  for (int i = 0; i < p.GetItemCount(); ++i) p.GetItem(i)->shown = p.GetItem(i) == p.magnitude;
  if (m_physicalKnown) {
    double largest = 0.0;
    const SatBodyShape body = ClassifySatBody(m_length, m_width, m_depth, largest);
    switch (body) {
      case SatBodyShape::kSphere:
        p.form->SetValue(m_sphereText);
        p.diameter->SetValue(double(m_length));
        p.form->shown = p.diameter->shown = true;
        break;
      case SatBodyShape::kCylinder:
        p.form->SetValue(m_cylinderText);
        p.length->SetValue(double(m_length));
        p.diameter->SetValue(double(m_width));
        p.form->shown = p.length->shown = p.diameter->shown = true;
        break;
      case SatBodyShape::kBox:
        p.length->SetValue(double(m_length));
        p.width->SetValue(double(m_width));
        p.depth->SetValue(double(m_depth));
        p.length->shown = p.width->shown = p.depth->shown = true;
        break;
      case SatBodyShape::kUnknown:
        break;
    }
    if (body != SatBodyShape::kUnknown) {
      p.angularSize->SetValue(FormatDegMinSecShort(AngularSizeDeg(largest, range)));
      p.angularSize->shown = true;
    }
  }
  wxString magnitude;
  if (shadow != 0.0) {
    magnitude = m_shadowText;
  } else {
    const double m = CalcSatMagnitude(sat, range, phase);
    if (m < 500.0) {
      magnitude = wxString::Format("%.1f", m);
      // A record without a shape character has nothing to put in the brackets.
      if (m_physicalKnown && m_shape) magnitude += wxString(" [") + wxUniChar(m_shape) + "]";
    } else {
      magnitude = "?";
    }
  }
  p.magnitude->SetValue(magnitude);
}

void CMapBottomPanel::UpdateStateVectorPage(const CSGP4_SDP4& sat) {
  XYZ position, velocity;
  double jd = 0.0;
  sat.GetLastState(position, velocity, jd);
  CStateVectorItems& s = *m_stateVectorItems;
  s.x->SetValue(position.x);
  s.y->SetValue(position.y);
  s.z->SetValue(position.z);
  s.vx->SetValue(velocity.x);
  s.vy->SetValue(velocity.y);
  s.vz->SetValue(velocity.z);
  s.speed->SetValue(velocity.Length());
}

void CMapBottomPanel::RefreshGridColours() {
  m_mirrorPage->RefreshColours();
  m_freqPage->RefreshColours();
  // The drawn pages read the night-vision flag when they paint; a stopped clock would not repaint them.
  m_infoPage->Refresh();
  m_sunMoonPage->Refresh();
}
