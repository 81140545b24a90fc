/*
 * Answers the satellite model's questions from the options object, and keeps the six filter
 * conditions as setting variables of their own. A condition goes from the file to its variable in
 * LoadAll, to its control in CreateRows, back in ReadControls and to the file in SaveChanged,
 * while Conditions copies the variables out for the model. ReadControls has to succeed before
 * SaveChanged, since it carries the user's values into the variables. Install puts the provider
 * object in force for the whole program, and its destructor withdraws it.
 */
#include "satellites/gui/OptionsSatelliteSettings.h"

#include <wx/sizer.h>

#include "satellites/gui/SatFilterDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"

namespace {

// Not owned: Install sets it and the same object's destructor clears it, so it does not outlive
// what it points to.
COptionsSatelliteSettings* g_installed = nullptr;

// A disabled condition is copied with its limits all the same, so the reader has to look at
// enabled, hasMin and hasMax before using a limit.
SatFilterRange RangeOf(const CDoubleFilterVar* v) {
  SatFilterRange r;
  r.enabled = v->enabled;
  r.hasMin = v->hasMin;
  r.minimum = v->minimum;
  r.hasMax = v->hasMax;
  r.maximum = v->maximum;
  return r;
}

}  // namespace

CSatFilterSettings::CSatFilterSettings(COptions* options) : m_options(options) {
  const wxString s = "Satfilter";
  inclination = new CDoubleFilterVar("Inclination", s, false, "SatFilter_incl", "%g");
  period = new CDoubleFilterVar("Period", s, false, "SatFilter_period", "%g");
  apogee = new CDoubleFilterVar("Apogee", s, false, "SatFilter_apogee", "%g");
  perigee = new CDoubleFilterVar("Perigee", s, false, "SatFilter_perigee", "%g");
  eccentricity = new CDoubleFilterVar("Eccentricity", s, false, "SatFilter_ecc", "%g");
  magnitudeKnown = new CBoolVar("MagUn", s, false, false, "SatFilter_magun");
  // What an orbit about the Earth can have. Its period is shorter than a year (an orbit as wide as the
  // Earth's sphere of influence, some 1.5 million km, takes some 200 days); a height lies above the
  // Earth's centre and below that sphere's edge; an eccentricity below 1 (a closed orbit).
  const double yearMinutes = 366.0 * 1440.0, centreKm = -6378.0, farthestKm = 1.5e6;
  inclination->SetRange(0.0, 180.0, RangeWords(0.0, 180.0, "degrees"));
  // The upper limit is 366 * 1440 = 527040 minutes.
  period->SetRange(0.0, yearMinutes, RangeWords(0.0, yearMinutes, "min", "%.0f"));
  for (CDoubleFilterVar* height : {apogee, perigee})
    height->SetRange(centreKm, farthestKm, RangeWords(centreKm, farthestKm, "km", "%.0f"));
  eccentricity->SetRange(0.0, 1.0, RangeWords(0.0, 1.0, wxString()).Strip(wxString::trailing));
  // Taken before LoadAll changes the variables, because LoadAll parses these lines back as the
  // defaults. Line i belongs to the variable at position i of Vars().
  for (size_t i = 0; i < Vars().size(); ++i) m_defaultLines[i] = Vars()[i]->Format();
  LoadAll();
}

CSatFilterSettings::~CSatFilterSettings() {
  for (CVar* v : Vars()) delete v;
}

// The order ties each variable to its line in m_defaultLines. The destructor deletes through this
// list as well, so a new condition has to be entered here and the array sizes raised.
std::array<CVar*, 6> CSatFilterSettings::Vars() const {
  return {inclination, period, apogee, perigee, eccentricity, magnitudeKnown};
}

void CSatFilterSettings::LoadAll() {
  // With no options object the variables keep the defaults they were built with.
  if (!m_options) return;
  const std::array<CVar*, 6> vars = Vars();
  for (size_t i = 0; i < vars.size(); ++i) {
    // As for every other setting, a condition the file lacks has no line until the user changes it:
    // it reads as its default, whatever was held before.
    vars[i]->Parse(m_defaultLines[i]);
    vars[i]->Load(m_options);
    // A value from the file or the default is no change by the user, so the mark is set after both
    // steps.
    vars[i]->unchanged = true;
  }
}

SatFilterConditions CSatFilterSettings::Conditions() const {
  SatFilterConditions c;
  c.inclination = RangeOf(inclination);
  c.period = RangeOf(period);
  c.apogee = RangeOf(apogee);
  c.perigee = RangeOf(perigee);
  c.eccentricity = RangeOf(eccentricity);
  c.magnitudeKnown = magnitudeKnown->value;
  return c;
}

wxSizer* CSatFilterSettings::CreateRows(wxWindow* parent) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 5, 10);
  for (CDoubleFilterVar* v : {inclination, period, eccentricity, apogee, perigee}) {
    grid->Add(v->CreateCheckBox(parent), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(v->CreateRangeRow(parent), 0, 0);
    v->ToControl();
  }
  column->Add(grid, 0, 0);
  column->AddSpacer(5);
  column->Add(magnitudeKnown->CreateRow(parent), 0, wxALL, 5);
  magnitudeKnown->ToControl();
  const std::array<CVar*, 6> vars = Vars();
  // All six are handed over once their controls show the stored values, so the edit starts from
  // the state the user first sees.
  m_edit.Begin(std::vector<CVar*>(vars.begin(), vars.end()));
  return column;
}

bool CSatFilterSettings::ReadControls(wxString* refusal) {
  // In the order the dialog shows them: the first field the user is told of is the first he meets.
  for (CDoubleFilterVar* v : {inclination, period, eccentricity, apogee, perigee}) {
    // Every range is tested before any variable is read: if only perigee is refused, a new
    // inclination typed beside it is not taken either.
    if (v->PeekControl()) continue;
    if (refusal) *refusal = v->RefusalText();
    return false;
  }
  for (CVar* v : Vars()) {
    // Cleared first, so that the mark left after FromControl comes from this reading alone.
    v->unchanged = true;
    v->FromControl();
  }
  return true;
}

bool CSatFilterSettings::SaveChanged(wxString* error) {
  // There is no file to write to, so the values simply stay in the variables and the save counts
  // as done.
  if (!m_options) {
    for (CVar* v : Vars()) v->unchanged = true;
    return true;
  }
  // Empty when CreateRows has not run; the edit is then begun here, so that conditions can be
  // saved without a dialog.
  if (m_edit.Vars().empty()) {
    const std::array<CVar*, 6> vars = Vars();
    m_edit.Begin(std::vector<CVar*>(vars.begin(), vars.end()));
  }
  return m_edit.Save(*m_options, error);
}

// Without an options object only the marks are cleared, and the variables keep what was last read.
void CSatFilterSettings::TakeBackUnsaved() {
  if (m_options) m_edit.TakeBackUnsaved(*m_options);
  for (CVar* v : Vars()) v->unchanged = true;
}

void CSatFilterSettings::UpdateControls() {
  for (CVar* v : Vars())
    v->ToControl();
}

// The options object is not owned. It must not be null and must outlive this object, since the
// getters read through it at each call.
COptionsSatelliteSettings::COptionsSatelliteSettings(COptions* options) : m_options(options), m_filter(options) {}

COptionsSatelliteSettings::~COptionsSatelliteSettings() {
  if (!m_installed) return;
  // Another object may have been installed since. If A is installed, then B, and A is destroyed,
  // both tests fail and B stays in force with its dialog.
  if (&SatelliteSettings() == this) SetSatelliteSettingsProvider(nullptr);
  if (g_installed == this) {
    g_installed = nullptr;
    SetSatFilterDialogFactory(nullptr);
  }
}

void COptionsSatelliteSettings::Install() {
  m_installed = true;
  g_installed = this;
  SetSatelliteSettingsProvider(this);
  // The factory captures nothing: the dialog looks up the installed object when it is opened, so
  // the object must still be installed by then.
  SetSatFilterDialogFactory([](wxWindow* parent) -> wxDialog* { return new CSatFilterDlg(parent); });
}

// Null before the first Install and again once the installed object is destroyed, so callers have
// to test it.
COptionsSatelliteSettings* GetOptionsSatelliteSettings() { return g_installed; }

// The variable is read afresh at each call, so a changed setting shows in the next answer. A
// variable the options object does not have answers with a fixed fallback, here selection 1; the
// getters below do the same with their own.
int COptionsSatelliteSettings::SgpModel() const { return m_options->SgpModel ? m_options->SgpModel->selection : 1; }
int COptionsSatelliteSettings::EarthModel() const {
  return m_options->EarthModel ? m_options->EarthModel->selection : 1;
}
int COptionsSatelliteSettings::ShadowRule() const {
  return m_options->ShadowRule ? m_options->ShadowRule->selection : 1;
}
double COptionsSatelliteSettings::Latitude() const { return m_options->Latitude ? m_options->Latitude->value : 0.0; }
double COptionsSatelliteSettings::Longitude() const {
  return m_options->Longitude ? m_options->Longitude->value : 0.0;
}
double COptionsSatelliteSettings::Height() const { return m_options->Height ? m_options->Height->value : 0.0; }
wxString COptionsSatelliteSettings::ElsetDirPath() const { return m_options->GetElsetDirPath(); }
wxArrayString COptionsSatelliteSettings::LoadTles() const {
  return m_options->LoadTles ? m_options->LoadTles->GetItems() : wxArrayString();
}
bool COptionsSatelliteSettings::UseTLENum() const { return m_options->UseTLENum && m_options->UseTLENum->value; }

void COptionsSatelliteSettings::FormatObserverLatLon(wxString& latitude, wxString& longitude) const {
  m_options->FormatLatLon(Latitude(), Longitude(), "%.1f", latitude, longitude, true);
}

// Returned by value: a later edit of the filter does not reach conditions already handed out.
SatFilterConditions COptionsSatelliteSettings::FilterConditions() const { return m_filter.Conditions(); }

void COptionsSatelliteSettings::FormatLatLon(double latitude, double longitude, const wxString& format,
                                             wxString& latitudeText, wxString& longitudeText) const {
  m_options->FormatLatLon(latitude, longitude, format, latitudeText, longitudeText, false);
}

bool COptionsSatelliteSettings::ChartInvertMap() const {
  // A missing variable counts as switched off.
  return m_options->ChartInvertMap && m_options->ChartInvertMap->value;
}
