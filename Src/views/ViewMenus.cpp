// The context menus of the sky and chart views (the selected satellite, the targeted star, body or
// measurement, a time on the track), their commands, the star and body information boxes and the
// flare-mirror estimate. Every command reads its object from the menu's client data, so the map
// view can bind the same handlers to its own menu.
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/Star.h"
#include "astro/StarNames.h"
#include "catalogue/SatInfoDlg.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "core/SearchWait.h"
#include "core/TextUtils.h"
#include "observations/MeasDialogs.h"
#include "observations/Measurement.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "settings/Boxes.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/LangTable.h"
#include "settings/Options.h"
#include "views/SatellitePanel.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "settings/ControlSize.h"
#include "settings/Boxes.h"

ViewInteractionHooks& GetViewInteractionHooks() {
  static ViewInteractionHooks hooks;
  return hooks;
}

namespace {

struct ViewCaptionCache {
  std::map<std::string, wxString> captions;
  wxString language;
};

ViewCaptionCache& CaptionCache() {
  static ViewCaptionCache cache;
  return cache;
}

}  // namespace

void ForgetViewCaptions() {
  CaptionCache().captions.clear();
  CaptionCache().language.clear();
}

const wxString& ViewCaption(const char* key) {
  // Kept once found, until another language is loaded; a key not found yet is asked again next time.
  std::map<std::string, wxString>& captions = CaptionCache().captions;
  wxString& language = CaptionCache().language;
  const CLangTable* table = g_options ? g_options->GetLangTable() : nullptr;
  if (table && table->GetLanguage() != language) {
    captions.clear();
    language = table->GetLanguage();
  }
  wxString& caption = captions[key];
  if (caption.empty() && g_options) caption = g_options->Translate(key);
  return caption;
}

namespace {

constexpr long kBoxStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr int kDialogOk = 5100;

// The client data of the menu a command came from; false when it did not come from a menu.
bool MenuData(wxCommandEvent& event, void*& data) {
  auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
  if (!menu) return false;
  data = menu->GetClientData();
  return true;
}

template <typename T>
T* MenuObject(wxCommandEvent& event) {
  void* data = nullptr;
  return MenuData(event, data) ? static_cast<T*>(data) : nullptr;
}

}  // namespace

void* SatelliteData(int satellite) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(satellite)); }

int MenuSatellite(wxCommandEvent& event) {
  void* data = nullptr;
  if (!MenuData(event, data) || !g_satDatabase) return -1;
  const auto index = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
  return index >= 0 && index < g_satDatabase->GetSatCount() ? index : -1;
}

int ShowModalDialog(wxDialog& dialog) {
  const ViewInteractionHooks& hooks = GetViewInteractionHooks();
  return hooks.showModal ? hooks.showModal(dialog) : dialog.ShowModal();
}

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  return ShowOrAnswerBox(GetViewInteractionHooks().messageBox, text, caption, style, parent);
}

namespace {

wxFont InfoBoxFont() { return wxFont(12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Courier new"); }

void AddInfoText(wxDialog& dialog, wxSizer* sizer, const wxString& text) {
  auto* label = new wxStaticText(&dialog, wxID_ANY, text);
  label->SetFont(InfoBoxFont());
  // The toolkit's label wraps long lines at a width of its own choosing and reports the wrapped size
  // as its best one: a box fitted to that cut off the lines at the bottom. Each line needs its whole
  // width. Nor is its best size measured in its own font yet: GTK gives the label that font only once
  // the box is on the screen, and until then measures it in the desktop's, which may be smaller (an
  // empty label one line of the desktop's face high, where the box's face needs more). The text is
  // measured here in the label's font, whatever face that turns out to be, an empty one as one line
  // of it. Once shown, the label measures its text a pixel wider than the device context does (each
  // rounds the letters' widths its own way): the width keeps room for that.
  constexpr int kRounding = 2;
  wxClientDC dc(label);
  dc.SetFont(label->GetFont());
  wxCoord width = 0, height = 0;
  dc.GetMultiLineTextExtent(text, &width, &height);
  const wxSize best = label->GetBestSize();
  label->SetMinSize(
      wxSize(std::max(best.x, static_cast<int>(width) + kRounding), std::max(best.y, static_cast<int>(height))));
  sizer->Add(label, 0, wxEXPAND | wxALL, 15);
}

// The button under the text that closes the box (Escape closes it too).
void AddCloseButton(wxDialog& dialog, wxSizer* sizer) {
  auto* close = new wxButton(&dialog, wxID_OK, ViewCaption("Common_close_btn"));
  close->SetDefault();
  dialog.SetEscapeId(wxID_OK);
  sizer->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 15);
}

wxString StarInfoText(const STAR& star) {
  wxArrayString lines;
  const StarCrossRef* ref = star.GetCrossRef();
  const CStarNames* names = g_astroEngine ? g_astroEngine->GetNames() : nullptr;
  if (ref && names) {
    if (!ref->commonName.empty()) lines.Add(ref->commonName);
    if (ref->bayerSet) lines.Add(ViewCaption("sn_bayer_s") + ": " + names->FormatBayer(*ref, false));
    if (ref->flamsteedSet) lines.Add(ViewCaption("sn_flamsteed_s") + ": " + names->FormatFlamsteedAbbr(*ref, false));
    lines.Add(wxString::Format("HR:  %d", static_cast<int>(ref->hr)));
    if (ref->saoSet) lines.Add(wxString::Format("SAO: %d", ref->sao));
    if (ref->tychoSet) lines.Add(wxString::Format("TYC: %d-%d-%d", ref->tyc1, ref->tyc2, ref->tyc3));
  } else {
    // Only the stars the sky's star field has drawn carry a label; the others say which they are by
    // their designation.
    lines.Add(star.GetLabel().empty() ? star.GetName(false) : star.GetLabel());
  }
  wxString text;
  for (const wxString& line : lines) text += line + "\n";
  // The caption is one line of the language file, with its line breaks written as "\n".
  wxString format = ViewCaption("StarInfoDlg_string1");
  format.Replace("\\n", "\n");
  text += FormatChecked(format,
                        wxString(L"RA (J2000): %s\nDec (J2000): %s\nRA: %s\nDec: %s\nAltitude: %.2f\u00b0\n"
                                 L"Azimuth: %.2f\u00b0\nMagnitude: %.2f"),
                        FormatHourMinSec(star.meanRa * kRadToDeg), FormatDegMinSec(star.meanDec * kRadToDeg),
                        FormatHourMinSec(star.apparentRa * kRadToDeg), FormatDegMinSec(star.apparentDec * kRadToDeg),
                        star.altitude, star.azimuth, static_cast<double>(star.magnitude));
  return text;
}

// Percentage of the disk lit by the Sun as seen from the Earth, from the phase angle at the body.
int LitPercentage(const CPlanet& body) {
  double r2 = 0.0, d2 = 0.0, e2 = 0.0;
  for (int i = 0; i < 3; ++i) {
    r2 += body.helio[i] * body.helio[i];
    d2 += (body.earthHelio[i] - body.helio[i]) * (body.earthHelio[i] - body.helio[i]);
    e2 += body.earthHelio[i] * body.earthHelio[i];
  }
  if (r2 <= 0.0 || d2 <= 0.0) return 0;
  const double c = std::max(-1.0, std::min(1.0, (d2 + r2 - e2) / (2.0 * std::sqrt(d2 * r2))));
  return static_cast<int>((1.0 + c) / 2.0 * 100.0);
}

wxString BodyInfoText(const CPlanet& body) {
  const bool moon = body.bodyId == kBodyMoon;
  wxArrayString lines;
  lines.Add(FormatChecked(ViewCaption("ssBodyInfo_ecliptic"), "Ecliptic: %s %s", FormatDegMinSec(body.eclLon),
                          FormatDegMinSec(body.eclLat)));
  lines.Add(FormatChecked(ViewCaption("ssBodyInfo_equatorial_geoc"), "Geocentric: %s %s",
                          FormatHourMinSec(body.ra * kRadToDeg), FormatDegMinSec(body.dec * kRadToDeg)));
  lines.Add(FormatChecked(ViewCaption("ssBodyInfo_equatorial_topo"), "Topocentric: %s %s",
                          FormatHourMinSec(body.topoRa * kRadToDeg), FormatDegMinSec(body.topoDec * kRadToDeg)));
  lines.Add(FormatChecked(ViewCaption("ssBodyInfo_horizontal"), "Horizontal: %.2f %.2f", body.altitude, body.azimuth));
  if (moon)
    lines.Add(FormatChecked(ViewCaption("ssBodyInfo_distance_KM"), "Distance: %.0f km",
                            body.distance * kAstronomicalUnitKm));
  else
    lines.Add(FormatChecked(ViewCaption("ssBodyInfo_distance_AU"), "Distance: %.6f AU", body.distance));
  lines.Add(FormatChecked(ViewCaption("ssBodyInfo_angsize"), "Diameter: %s", FormatDegMinSecShort(2.0 * body.semiDiameter)));
  lines.Add(FormatChecked(ViewCaption("ssBodyInfo_magnitude"), "Magnitude: %.2f", body.magnitude));
  if (moon) lines.Add(FormatChecked(ViewCaption("ssBodyInfo_phase"), "Phase: %d%%", LitPercentage(body)));
  return JoinStrings(lines, "\n");
}

// Information, centring and deselection: the items of a targeted star's or body's menu.
void AppendTargetItems(wxMenu& menu, int infoId, int centreId, int deselectId) {
  menu.Append(infoId, ViewCaption("mainfrm_menu_showstarinfo"));
  menu.AppendSeparator();
  menu.Append(centreId, ViewCaption("mainfrm_menu_centerobject"));
  menu.AppendSeparator();
  menu.Append(deselectId, ViewCaption("Mainfrm_menu_deselect"));
}

}  // namespace

// ---- Showing the menus ----

void PopupMenuAtPointer(wxWindow& window, wxMenu& menu) {
  const wxPoint at = window.ScreenToClient(wxGetMousePosition());
  const ViewInteractionHooks& hooks = GetViewInteractionHooks();
  if (hooks.popupMenu)
    hooks.popupMenu(window, menu, at);
  else
    PopupMenuThenSend(window, menu, at);
}

void AppendViewMenuItems(wxMenu& menu, const ViewMenuItem* items, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (items[i].id == 0)
      menu.AppendSeparator();
    else
      menu.Append(items[i].id, ViewCaption(items[i].captionKey));
  }
}

void CSatellitePanel::PopupContextMenu(wxMenu& menu) {
  PopupMenuAtPointer(*this, menu);
  SetFocus();
}

void CSatellitePanel::ShowSatelliteMenu(int satellite) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount()) return;
  wxMenu menu(g_satDatabase->GetSatName(satellite));
  menu.SetClientData(SatelliteData(satellite));
  menu.Append(kMenuSatelliteInfo, ViewCaption("mainfrm_menu_showsatinfo"));
  menu.Append(kMenuEphemeris, ViewCaption("Mainfrm_menu_satephemeris"));
  menu.Append(kMenuOrbitEvolution, ViewCaption("mainfrm_menu_orbevol"));
  menu.AppendSeparator();
  menu.Append(kMenuCenterSatellite, ViewCaption("mainfrm_menu_centerobject"));
  menu.Append(kMenuAddEvent, ViewCaption("mainfrm_menu_time_addevent"));
  menu.AppendSeparator();
  menu.Append(kMenuDeselectSatellite, ViewCaption("Mainfrm_menu_deselect"));
  menu.AppendSeparator();
  const bool member = g_satDatabase->IsInCatalog(satellite);
  menu.Append(kMenuAddToActive, ViewCaption("mainfrm_menu_addtoactive"));
  menu.Enable(kMenuAddToActive, !member);
  menu.Append(kMenuRemoveFromActive, ViewCaption("mainfrm_menu_rmfrmactive"));
  menu.Enable(kMenuRemoveFromActive, member);
  menu.AppendSeparator();
  menu.Append(kMenuCalcMirror, ViewCaption("mainfrm_menu_calcmirror"));
  menu.Append(kMenuMirrors, ViewCaption("mainfrm_menu_mirrors"));
  menu.AppendSeparator();
  menu.Append(kMenuFrequencies, ViewCaption("mainfrm_menu_freqs"));
  PopupContextMenu(menu);
}

void CSatellitePanel::ShowStarMenu(STAR* star) {
  if (!star) return;
  // Most stars carry no label of their own: their name, else their catalogue number, says which
  // star the menu is for.
  wxString title = star->GetLabel();
  if (title.empty()) title = star->GetName(false);
  wxMenu menu(title.Strip(wxString::both));
  menu.SetClientData(star);
  AppendTargetItems(menu, kMenuStarInfo, kMenuCenterStar, kMenuDeselectStar);
  PopupContextMenu(menu);
}

void CSatellitePanel::ShowBodyMenu(CPlanet* body) {
  if (!body) return;
  wxMenu menu(body->GetName());
  menu.SetClientData(body);
  AppendTargetItems(menu, kMenuBodyInfo, kMenuCenterBody, kMenuDeselectBody);
  PopupContextMenu(menu);
}

void CSatellitePanel::ShowMeasurementMenu(MeasRecord* measurement) {
  if (!measurement) return;
  wxMenu menu(MeasurementTitle(*measurement));
  menu.SetClientData(measurement);
  menu.Append(kMenuMeasurementInfo, ViewCaption("Measdlg_info"));
  menu.AppendSeparator();
  menu.Append(kMenuGotoMeasurement, ViewCaption("Measdlg_goto"));
  menu.AppendSeparator();
  menu.Append(kMenuDeselectMeasurement, ViewCaption("Mainfrm_menu_deselect"));
  PopupContextMenu(menu);
}

void CSatellitePanel::ShowTrackTimeMenu(double jd) {
  if (!g_satDatabase || m_selectedSat < 0 || m_selectedSat >= g_satDatabase->GetSatCount()) return;
  wxMenu menu(wxString::Format("%s: %s", g_satDatabase->GetSatName(m_selectedSat), FormatLocalTimeMs(jd)));
  // The time lives on this frame for as long as the menu can send its command.
  menu.SetClientData(&jd);
  menu.Append(kMenuSetTrackTime, ViewCaption("mainfrm_menu_settracktime"));
  PopupContextMenu(menu);
}

// ---- The commands ----

void CSatellitePanel::OnMenuCommand(wxCommandEvent& event) {
  using Handler = void (CSatellitePanel::*)(wxCommandEvent&);
  static const std::map<int, Handler> handlers = {
      {kMenuAddToActive, &CSatellitePanel::OnMenuAddToActive},
      {kMenuRemoveFromActive, &CSatellitePanel::OnMenuRemoveFromActive},
      {kMenuAddEvent, &CSatellitePanel::OnMenuAddEvent},
      {kMenuSatelliteInfo, &CSatellitePanel::OnMenuSatelliteInfo},
      {kMenuCenterSatellite, &CSatellitePanel::OnMenuCenterSatellite},
      {kMenuEphemeris, &CSatellitePanel::OnMenuEphemeris},
      {kMenuDeselectSatellite, &CSatellitePanel::OnMenuDeselectSatellite},
      {kMenuSetTrackTime, &CSatellitePanel::OnMenuSetTrackTime},
      {kMenuStarInfo, &CSatellitePanel::OnMenuStarInfo},
      {kMenuCenterStar, &CSatellitePanel::OnMenuCenterStar},
      {kMenuDeselectStar, &CSatellitePanel::OnMenuDeselectStar},
      {kMenuBodyInfo, &CSatellitePanel::OnMenuBodyInfo},
      {kMenuCenterBody, &CSatellitePanel::OnMenuCenterBody},
      {kMenuDeselectBody, &CSatellitePanel::OnMenuDeselectBody},
      {kMenuCalcMirror, &CSatellitePanel::OnMenuCalcMirror},
      {kMenuMirrors, &CSatellitePanel::OnMenuMirrors},
      {kMenuFrequencies, &CSatellitePanel::OnMenuFrequencies},
      {kMenuOrbitEvolution, &CSatellitePanel::OnMenuOrbitEvolution},
      {kMenuMeasurementInfo, &CSatellitePanel::OnMenuMeasurementInfo},
      {kMenuGotoMeasurement, &CSatellitePanel::OnMenuGotoMeasurement},
      {kMenuDeselectMeasurement, &CSatellitePanel::OnMenuDeselectMeasurement},
  };
  const auto it = handlers.find(event.GetId());
  if (it != handlers.end()) (this->*(it->second))(event);
}

void CSatellitePanel::OnMenuAddToActive(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0) return;
  // A member is not entered twice (the map's menu does not disable the item).
  if (!g_satDatabase->IsInCatalog(satellite) && !g_satDatabase->AddToCatalog(satellite)) return;
  ShowMessageBox(ViewCaption("msgbox_satadded"), wxString(), wxOK | wxICON_INFORMATION, this);
}

void CSatellitePanel::OnMenuRemoveFromActive(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  // Nothing removed (or the removal waits for a search), nothing to report.
  if (satellite < 0 || !g_satDatabase->RemoveFromCatalog(satellite)) return;
  ShowMessageBox(ViewCaption("msgbox_satremoved"), wxString(), wxOK | wxICON_INFORMATION, this);
}

SatViewRecord* CSatellitePanel::FindVisibleCandidate(int satellite) const {
  SatViewRecord* record = satellite >= 0 ? FindCandidate(satellite) : nullptr;
  return record && record->visible && record->calcTime != 0.0 ? record : nullptr;
}

void CSatellitePanel::OnMenuAddEvent(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  const SatViewRecord* record = FindVisibleCandidate(satellite);
  ViewHost* host = GetViewHost();
  if (!record || !host) return;
  host->AddEventToTable(record->calcTime, satellite, record->altitude, record->azimuth);
  host->ShowEventTable();
}

void CSatellitePanel::OnMenuSatelliteInfo(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0) return;
  CSatInfoDlg dialog(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, kBoxStyle);
  dialog.SetSatellite(*g_satDatabase->GetSat(satellite), GetFrameTime());
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CSatellitePanel::OnMenuCenterSatellite(wxCommandEvent& event) {
  const SatViewRecord* record = FindVisibleCandidate(MenuSatellite(event));
  if (!record) return;
  LookAt(record->altitude, record->azimuth, true);
  ResetCaches();
  OnTimeChanged(GetFrameTime());
}

void CSatellitePanel::OnMenuEphemeris(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0) return;
  CEphemerisDlg dialog(this, satellite, GetFrameTime());
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CSatellitePanel::OnMenuDeselectSatellite(wxCommandEvent&) {
  DropSelectedSatellite();
  TouchScene(true);
}

void CSatellitePanel::OnMenuSetTrackTime(wxCommandEvent& event) {
  const double* time = MenuObject<double>(event);
  if (!time) return;
  const double jd = *time;
  if (ViewHost* host = GetViewHost()) {
    host->SetTime(jd);
    host->SetSliderTime(jd);
  }
  ResetCaches();
  OnTimeChanged(jd);
}

void CSatellitePanel::OnMenuStarInfo(wxCommandEvent& event) {
  const STAR* star = MenuObject<STAR>(event);
  if (!star) return;
  wxDialog dialog(this, wxID_ANY, ViewCaption("StarInfoDlg_title"), wxDefaultPosition, wxSize(350, 200), kBoxStyle);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  AddInfoText(dialog, sizer, StarInfoText(*star));
  AddInfoText(dialog, sizer, wxString());
  AddCloseButton(dialog, sizer);
  dialog.SetSizerAndFit(sizer);
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CSatellitePanel::OnMenuCenterStar(wxCommandEvent& event) {
  const STAR* star = MenuObject<STAR>(event);
  if (!star) return;
  // The star's place belongs to the time it was computed for, which the view is brought to.
  const double altitude = star->altitude, azimuth = star->azimuth;
  const double jd = star->cacheDate != 0.0 ? star->cacheDate : GetFrameTime();
  LookAt(altitude, azimuth, true);
  ResetCaches();
  OnTimeChanged(jd);
}

void CSatellitePanel::OnMenuDeselectStar(wxCommandEvent&) {
  ClearTarget();
  TouchScene(true);
}

void CSatellitePanel::OnMenuBodyInfo(wxCommandEvent& event) {
  const CPlanet* body = MenuObject<CPlanet>(event);
  if (!body) return;
  wxDialog dialog(this, wxID_ANY, body->GetName(), wxDefaultPosition, wxDefaultSize, kBoxStyle);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  AddInfoText(dialog, sizer, BodyInfoText(*body));
  AddCloseButton(dialog, sizer);
  dialog.SetSizerAndFit(sizer);
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CSatellitePanel::OnMenuCenterBody(wxCommandEvent& event) {
  const CPlanet* body = MenuObject<CPlanet>(event);
  if (!body) return;
  LookAt(body->altitude, body->azimuth, true);
  ResetCaches();
  OnTimeChanged(GetFrameTime());
}

void CSatellitePanel::OnMenuDeselectBody(wxCommandEvent& event) { OnMenuDeselectStar(event); }

void CSatellitePanel::OnMenuCalcMirror(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0) return;
  // One flare of the satellite as if it were seen now, straight into the eye.
  auto observation = std::make_unique<FlareObservation>();
  observation->norad = g_satDatabase->GetSatNorad(satellite);
  observation->red = observation->green = observation->blue = 255;
  observation->jd = GetFrameTime();
  observation->offAngle = 0.0;
  observation->tolerance = 0.5;
  if (g_options) {
    if (g_options->Latitude) observation->latitude = g_options->Latitude->value;
    if (g_options->Longitude) observation->longitude = g_options->Longitude->value;
    if (g_options->Height) observation->height = g_options->Height->value;
    if (g_options->Timezone) observation->timeZone = g_options->Timezone->value;
  }
  observation->satIndex = satellite;
  FlareObservationList observations;
  observations.push_back(std::move(observation));
  wxArrayString errors;
  double tilt = 0.0, angle = 0.0;
  SolveFlareMirrors(*g_satDatabase, observations, errors, tilt, angle);
  if (!errors.empty()) {
    wxString text;
    for (const wxString& error : errors) text += error + "\n";
    ShowMessageBox(text, ViewCaption("msgbox_error_title"), wxOK | wxCENTRE, this);
  } else {
    ShowMessageBox(ViewCaption("mainfrm_menu_mirror") +
                       wxString::Format(": %.1f%s %.1f%s", tilt, kDegreeSign, angle, kDegreeSign),
                   wxString(), wxOK | wxCENTRE, this);
  }
  Refresh();
}

void CSatellitePanel::OnMenuMirrors(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  // A flare search computes with the mirrors: their editor waits for a running search before it opens,
  // so that nothing edited there is refused.
  if (satellite < 0 || WaitsForRunningSearch(searchwait::kMirrors)) return;
  MirrorsDlg dialog(this, satellite, GetFrameTime());
  PlaceCentred(&dialog);
  if (ShowModalDialog(dialog) != kDialogOk) return;
  OnMirrorsChanged();
  TouchScene(true);
}

void CSatellitePanel::OnMenuFrequencies(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0) return;
  FreqsDlg dialog(this, satellite);
  PlaceCentred(&dialog);
  if (ShowModalDialog(dialog) == kDialogOk) OnFrequenciesChanged();
}

void CSatellitePanel::OnMenuOrbitEvolution(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0) return;
  ElementsChartDlg dialog(this, satellite);
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CSatellitePanel::OnMenuMeasurementInfo(wxCommandEvent& event) {
  const MeasRecord* measurement = MenuObject<MeasRecord>(event);
  if (!measurement) return;
  MeasInfoDlg dialog(this, *measurement);
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CSatellitePanel::OnMenuGotoMeasurement(wxCommandEvent& event) {
  const MeasRecord* measurement = MenuObject<MeasRecord>(event);
  ViewHost* host = GetViewHost();
  if (!measurement || !host) return;
  // A copy: going to the measurement may replace the view target that the menu points into.
  const MeasRecord record = *measurement;
  host->GoToMeasurement(record);
}

void CSatellitePanel::OnMenuDeselectMeasurement(wxCommandEvent& event) { OnMenuDeselectStar(event); }
