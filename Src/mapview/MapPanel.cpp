// The map view's panel: construction and layout with its splitter, what it tells the panels beside
// and below the map, its answers to the view operations, the tick and the selection.
#include "mapview/MapPanel.h"

#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>

#include "astro/SunMoonLow.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapDraw.h"
#include "mapview/MapRightPanel.h"
#include "platform/gui/Picture.h"
#include "satellites/ObserverState.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/FirmLayout.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/ViewHost.h"

namespace {

// The time texts (status bar, bottom panel) follow the tick at most this often, seconds.
constexpr double kTimeTextStep = 0.2;
// The list pane's share of the width when the setting has none.
constexpr double kDefaultListFraction = 0.85;

wxColour ColourOf(CColorVar* COptions::*member, const wxColour& fallback) {
  return g_options && g_options->*member ? (g_options->*member)->GetColour() : fallback;
}

void RgbOf(const wxColour& c, double& r, double& g, double& b) {
  r = c.Red() / 255.0;
  g = c.Green() / 255.0;
  b = c.Blue() / 255.0;
}

double HorizontalSplit() {
  return g_options && g_options->MapHorSplitter ? g_options->MapHorSplitter->GetValue() : 0.0;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CMapPanel, CSatellitePanel)
  EVT_SIZE(CMapPanel::OnSize)
  EVT_SPLITTER_SASH_POS_CHANGING(kMapSplitterId, CMapPanel::OnSashPositionChanging)
  EVT_SPLITTER_SASH_POS_CHANGED(kMapSplitterId, CMapPanel::OnSashPositionChanged)
  EVT_SPLITTER_UNSPLIT(kMapSplitterId, CMapPanel::OnUnsplit)
  EVT_LEFT_DOWN(CMapPanel::OnLeftDown)
  EVT_MENU(kMapMenuAddToActive, CMapPanel::OnMenuAddToCatalog)
  EVT_MENU(kMapMenuRemoveFromActive, CMapPanel::OnMenuRemoveFromCatalog)
  EVT_MENU(kMapMenuSatelliteInfo, CSatellitePanel::OnMenuSatelliteInfo)
  EVT_MENU(kMapMenuEphemeris, CSatellitePanel::OnMenuEphemeris)
  EVT_MENU(kMapMenuDeselect, CMapPanel::OnMenuDeselect)
  EVT_MENU(kMapMenuToSky, CMapPanel::OnMenuToSky)
  EVT_MENU(kMapMenuToChart, CMapPanel::OnMenuToChart)
  EVT_MENU(kMapMenuCalcMirror, CSatellitePanel::OnMenuCalcMirror)
  EVT_MENU(kMapMenuMirrors, CMapPanel::OnMenuMapMirrors)
  EVT_MENU(kMapMenuFrequencies, CSatellitePanel::OnMenuFrequencies)
  EVT_MENU(kMapMenuOrbitEvolution, CSatellitePanel::OnMenuOrbitEvolution)
  EVT_MENU(kMapMenuSetTrackTime, CSatellitePanel::OnMenuSetTrackTime)
  EVT_MENU(kMapMenuSetSite, CMapPanel::OnMenuSetSite)
wxEND_EVENT_TABLE()

CMapPanel::CMapPanel(wxWindow* parent) : CSatellitePanel(parent) {
  LoadEarthImage("earth.jpg");
  SetSizer(new wxBoxSizer(wxVERTICAL));

  m_splitter = new wxSplitterWindow(this, kMapSplitterId, wxDefaultPosition, wxSize(200, 100),
                                    wxSP_3D | wxSP_PERMIT_UNSPLIT, "splitter");
  // Panes that cut their contents off rather than squeeze them while the sash still stands at 0.
  m_mapPane = new CFirmPanel(m_splitter);
  m_listPane = new CFirmPanel(m_splitter);
  m_splitter->SplitVertically(m_mapPane, m_listPane, 0);
  GetSizer()->Add(m_splitter, 1, wxEXPAND);

  m_draw = new CMapDraw(m_mapPane, this);
  m_draw->SetBackgroundColour(*wxBLACK);
  CreateBottomPanel();
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(m_draw, 1, wxEXPAND);
  // As wide as the map: the information pages take what the time controls leave.
  left->Add(m_bottom, 0, wxEXPAND);
  m_mapPane->SetSizer(left);

  CreateRightPanel();
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(m_right, 1, wxEXPAND);
  m_listPane->SetSizer(right);

  // Neither pane so narrow that its panel cannot draw the scroll bar that leads to what it cuts off.
  m_splitter->SetMinimumPaneSize(std::max(m_bottom->GetMinSize().GetWidth(), m_right->GetLeastSize().GetWidth()));

  UpdateSatelliteLists(true);
  GetSizer()->Fit(this);
  UpdateSatelliteIcons();
  m_constructed = true;

  COptions* o = g_options;
  m_sun.Init("Bitmaps/sunmap.png", o ? o->MapSunHorizonColor : nullptr, o ? o->MapSunFillHorizonColor : nullptr,
             o ? o->MapSunDisk : nullptr);
  m_moon.Init("Bitmaps/moonmap.png", nullptr, nullptr, o ? o->MapMoonDisk : nullptr);
}

CMapPanel::~CMapPanel() = default;

void CMapPanel::CreateBottomPanel() { m_bottom = new CMapBottomPanel(m_mapPane); }

void CMapPanel::CreateRightPanel() { m_right = new CMapRightPanel(m_listPane, this); }

bool CMapPanel::LoadEarthImage(const wxString& name) {
  m_earth = wxImage();
  const wxString path = ResolvePath("Bitmaps/" + name);
  if (!wxFileExists(path)) return false;
  // A damaged picture leaves a black map, without a box.
  LoadPicture(path, wxBITMAP_TYPE_JPEG, m_earth);
  return m_earth.IsOk();
}

// ---- What the main window and the dialogs call ----

void CMapPanel::ShowListPanel(bool show) {
  if (show && !m_splitter->IsSplit()) {
    double fraction = HorizontalSplit();
    if (fraction == 0.0) fraction = kDefaultListFraction;
    const int width = GetClientSize().GetWidth();
    m_splitter->SplitVertically(m_mapPane, m_listPane, static_cast<int>(fraction * width));
    if (m_right) m_right->FitListColumns();
    return;
  }
  if (m_splitter->IsSplit()) m_splitter->Unsplit(m_listPane);
}

void CMapPanel::UpdateSatelliteIcons() { m_draw->UpdateSatelliteMarkers(); }

void CMapPanel::UpdateSatelliteLists(bool all) {
  if (m_right) m_right->RebuildLists(all);
}

void CMapPanel::UpdateListColumns() {
  if (m_right) m_right->ResetColumns();
}

void CMapPanel::SelectSatelliteAndRedraw(int satellite) {
  SelectSatellite(satellite);
  TouchScene(true);
}

void CMapPanel::UpdateBottomTime(double jd) {
  if (m_bottom) m_bottom->UpdateTime(jd);
}

void CMapPanel::SetFocus() {
  if (m_draw) m_draw->SetFocus();
}

// ---- The view operations ----

void CMapPanel::SetNightMode(bool on) {
  if (m_right) m_right->SetNightMode(on);
  if (m_bottom) m_bottom->RefreshGridColours();
}

void CMapPanel::OnTimeStepBack() {
  if (m_bottom) m_bottom->UpdateTimeModeControls();
}

void CMapPanel::OnTimeStepForward() {
  if (m_bottom) m_bottom->UpdateTimeModeControls();
}

void CMapPanel::OnSimulationRun(bool) {
  if (m_bottom) m_bottom->UpdateTimeModeControls();
}

void CMapPanel::OnRealTimeRun(bool) {
  if (m_bottom) m_bottom->UpdateTimeModeControls();
}

void CMapPanel::GetTextColor(int& size, double& r, double& g, double& b) const {
  ViewTextColor(GetFontInfo(), size, r, g, b);
}

ViewFontInfo CMapPanel::GetFontInfo() const { return MakeViewFontInfo(g_options ? g_options->MapFont : nullptr); }

wxColour CMapPanel::GetSatColour() const { return ColourOf(&COptions::MapSatColor, wxColour(255, 0, 0)); }

void CMapPanel::GetSatColourRGB(double& r, double& g, double& b) const { RgbOf(GetSatColour(), r, g, b); }

void CMapPanel::GetSatColourBytes(unsigned char rgb[3]) const {
  const wxColour c = GetSatColour();
  rgb[0] = c.Red();
  rgb[1] = c.Green();
  rgb[2] = c.Blue();
}

wxColour CMapPanel::GetTrackColour() const { return ColourOf(&COptions::MapSatTrackColor, *wxWHITE); }

void CMapPanel::GetTrackColourRGB(double& r, double& g, double& b) const { RgbOf(GetTrackColour(), r, g, b); }

wxColour CMapPanel::GetTrackShadowColour() const { return ColourOf(&COptions::MapSatTrackShadowColor, *wxWHITE); }

void CMapPanel::GetTrackShadowColourRGB(double& r, double& g, double& b) const {
  RgbOf(GetTrackShadowColour(), r, g, b);
}

int CMapPanel::GetSatSource() const {
  return g_options && g_options->SatsSrcEarth ? g_options->SatsSrcEarth->GetValue() : 1;
}

void CMapPanel::SetSatSource(int source) {
  if (g_options && g_options->SatsSrcEarth) {
    g_options->SatsSrcEarth->SetValue(source);
    g_options->SatsSrcEarth->ToControl();
  }
  ResetSatellites();
  OnTimeChanged(GetFrameTime());
}

void CMapPanel::OnMirrorsChanged() {
  if (m_selectedSat < 0 || !m_bottom) return;
  m_bottom->SetSatellite(m_selectedSat);
  m_bottom->UpdateTime(GetFrameTime());
}

void CMapPanel::OnFrequenciesChanged() { OnMirrorsChanged(); }

bool CMapPanel::IsSatBox() const { return g_options && g_options->MapSatBox && g_options->MapSatBox->value; }

void CMapPanel::TouchScene(bool rebuild) {
  m_draw->SetRebuild(rebuild);
  m_draw->Refresh(false);
}

bool CMapPanel::OnDragPan(int x, int) { return m_draw->ScrollBy(x - m_dragFromX); }

// ---- The tick and the selection ----

void CMapPanel::OnTimeChanged(double jd) {
  UpdateSatellites(jd);
  if (m_timeTextTime == 0.0 || JdDiffSeconds(m_timeTextTime, jd) > kTimeTextStep) {
    m_timeTextTime = jd;
    UpdateStatusTime(FormatLocalDateTime(jd));
    UpdateBottomTime(jd);
  }
  if (m_sun.IsAnyShown() || m_moon.IsAnyShown()) {
    double sun[3], moon[3];  // metres
    CalcSunMoonGeocentric(jd, sun, moon);
    for (auto [marker, position] : {std::make_pair(&m_sun, sun), std::make_pair(&m_moon, moon)}) {
      if (!marker->IsAnyShown()) continue;
      double latitude = 0.0, longitude = 0.0, height = 0.0;
      const XYZ km(position[0] / 1000.0, position[1] / 1000.0, position[2] / 1000.0);
      if (EciToGeodeticDeg(km, jd, latitude, longitude, height)) marker->SetGroundPoint(latitude, longitude, height);
    }
  }
  TouchScene(true);
}

void CMapPanel::SelectSatellite(int satellite) {
  ClearTrack();
  CSatellitePanel::SelectSatellite(satellite);
  if (m_bottom) {
    m_bottom->SetSatellite(satellite);
    m_bottom->UpdateTime(GetFrameTime());
  }
  if (IsShown()) OnTimeChanged(GetFrameTime());
}

void CMapPanel::ClearTrack() {
  CSatellitePanel::ClearTrack();
  m_trackPoints->Clear();
  m_trackComputed = 0;
}

// ---- Layout ----

void CMapPanel::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The splitter fits the sash into the new size by itself: that move is not the user's.
  m_sashDragged = false;
  const ViewHost* host = GetViewHost();
  const wxSize size = GetClientSize();
  if (!host || !host->IsMainWindowShown() || size.GetWidth() <= 0 || size.GetHeight() <= 0 || !g_options ||
      !m_constructed)
    return;
  // The panel's own sash move is not the user's: it is not stored.
  m_constructed = false;
  m_splitter->SetSashPosition(static_cast<int>(HorizontalSplit() * size.GetWidth()));
  m_constructed = true;
}

void CMapPanel::OnSashPositionChanging(wxSplitterEvent& event) {
  // The splitter asks this only while the user drags the sash.
  if (event.GetEventObject() == m_splitter) m_sashDragged = true;
  // Dragged to the left edge, the splitter would take the map away and leave the lists: the map stays
  // at its least width instead. (Dragged to the right edge, the lists go, as they should.) The
  // splitter takes a new position only from an event that was handled, not passed on.
  if (event.GetEventObject() == m_splitter && event.GetSashPosition() <= 0) {
    event.SetSashPosition(m_splitter->GetMinimumPaneSize());
    return;
  }
  event.Skip();
}

void CMapPanel::OnSashPositionChanged(wxSplitterEvent& event) {
  event.Skip();
  const int width = GetClientSize().GetWidth();
  if (!g_options || !g_options->MapHorSplitter || !m_constructed || event.GetEventObject() != m_splitter ||
      width <= 0 || !m_sashDragged)
    return;
  m_sashDragged = false;
  g_options->MapHorSplitter->SetValue(static_cast<double>(event.GetSashPosition()) / width);
  g_options->MapHorSplitter->Save(g_options);
}

void CMapPanel::OnUnsplit(wxSplitterEvent& event) {
  event.Skip();
  if (ViewHost* host = GetViewHost()) host->CheckRightPanelItem(m_splitter->IsSplit());
}

void CMapPanel::OnLeftDown(wxMouseEvent& event) {
  event.Skip();
  if (m_draw) m_draw->SetFocus();
}
