#pragma once
// The map view: the whole Earth in plate carree projection with the satellites of the chosen source,
// the selected satellite's ground track, visibility circle and flare footprints, the twilight line,
// the Sun and the Moon; beside it the satellite lists and below it the time controls and the
// information pages. The main window drives it as it drives the sky and chart views; the view
// operations that only those need are inert here.
//
// Angles are degrees (longitudes east, 0-360 as the satellites' ground points come), times Julian
// dates (UT). GUI thread only.
#include <wx/image.h>

#include <cstdint>
#include <vector>

#include "astro/RayEarth.h"
#include "mapview/MapBodyMarker.h"
#include "views/SatellitePanel.h"

class CMapDraw;
class CMapBottomPanel;
class CMapRightPanel;
class wxSplitterWindow;
class wxSplitterEvent;

// One satellite of the map.
struct MapSatRecord {
  double latitude = 0.0;   // of the point under the satellite
  double longitude = 0.0;
  double height = 0.0;     // km above the Earth model
  double calcTime = 0.0;   // of the last good calculation; 0: not shown and not hit
  double failTime = 0.0;   // when its calculation failed; 0: never. Hidden from then on.
  double shadow = 0.0;     // 0 sunlit; 0.5 or 1 in the Earth's, 1.5 or 2 in the Moon's shadow
  int32_t index = -1;      // in the satellite database; -1: none
};
// The satellites of the chosen source in order, then the selection record, which always carries the
// selected satellite (computed there when the source does not hold it).
using MapSatRecordList = std::vector<MapSatRecord>;

// The event codes the drawing window passes on.
enum MapMouseCode {
  kMapLeftDown = 7015,
  kMapLeftUp = 7016,
  kMapRightDown = 7017,
  kMapRightUp = 7018,
  kMapMotion = 7019,
  kMapLeftDoubleClick = 7020,
};

// The map's context-menu items (3448 is its splitter).
enum MapMenuId {
  kMapMenuAddToActive = 3434,
  kMapMenuRemoveFromActive = 3435,
  kMapMenuSatelliteInfo = 3436,
  kMapMenuEphemeris = 3437,
  kMapMenuSelect = 3438,
  kMapMenuDeselect = 3439,
  kMapMenuToSky = 3440,
  kMapMenuToChart = 3441,
  kMapMenuCalcMirror = 3442,
  kMapMenuMirrors = 3443,
  kMapMenuFrequencies = 3444,
  kMapMenuOrbitEvolution = 3445,
  kMapMenuSetTrackTime = 3446,
  kMapMenuSetSite = 3447,
  kMapSplitterId = 3448,
};

class CMapPanel : public CSatellitePanel {
 public:
  explicit CMapPanel(wxWindow* parent);
  ~CMapPanel() override;

  // ---- What the main window and the dialogs call ----
  // The list pane: shown (at the MapHorSplitter fraction) when hidden; a second call hides it again.
  void ShowListPanel(bool show);
  // The satellite markers again from the MapSatColor setting.
  void UpdateSatelliteIcons();
  // The lists beside the map: the active list always, all satellites too when `all`.
  void UpdateSatelliteLists(bool all) override;
  void UpdateListColumns();
  void SelectSatelliteAndRedraw(int satellite);
  void UpdateBottomTime(double jd);
  void SetFocus() override;

  // ---- The view operations ----
  void ShowSatelliteMenu(int satellite) override;
  bool UpdateSatellites(double jd) override;
  void SetNightMode(bool on) override;
  void OnTimeStepBack() override;
  void OnTimeStepForward() override;
  void OnSimulationRun(bool on) override;
  void OnRealTimeRun(bool on) override;
  int GetRefreshInterval() const override { return 1000; }
  void GetTextColor(int& size, double& r, double& g, double& b) const override;
  ViewFontInfo GetFontInfo() const override;
  wxColour GetSatColour() const override;
  void GetSatColourRGB(double& r, double& g, double& b) const override;
  void GetSatColourBytes(unsigned char rgb[3]) const override;
  // The map has no colour of its own for satellites without a magnitude.
  wxColour GetSatMColour() const override { return GetSatColour(); }
  void GetSatMColourRGB(double& r, double& g, double& b) const override { GetSatColourRGB(r, g, b); }
  void GetSatMColourBytes(unsigned char rgb[3]) const override { GetSatColourBytes(rgb); }
  wxColour GetTrackColour() const override;
  void GetTrackColourRGB(double& r, double& g, double& b) const override;
  wxColour GetTrackShadowColour() const override;
  void GetTrackShadowColourRGB(double& r, double& g, double& b) const override;
  int GetSatDrawType() const override { return 1; }
  int GetSatMarkerSize() const override { return 10; }
  int GetSatPointSize() const override { return 10; }
  bool IsSatColorOn() const override { return false; }
  bool IsSatMColorOn() const override { return false; }
  // SatsSrcEarth: 1 and 3 every loaded satellite, other values the active list.
  int GetSatSource() const override;
  void SetSatSource(int source) override;
  void OnMirrorsChanged() override;
  void OnFrequenciesChanged() override;
  wxColour GetTimeTickColour() const override { return *wxBLACK; }
  bool IsSatBox() const override;
  void SelectSatellite(int satellite) override;
  void ResetCaches() override;
  void ResetSatellites() override;
  void ClearTrack() override;
  bool CalcTrack(const CSearchEvent* event) override;
  void OnTimeChanged(double jd) override;
  void TouchScene(bool rebuild) override;
  bool IsSceneNotifySuspended() const override { return false; }
  bool IsAboveHorizon(double, double) const override { return true; }
  int GetZoomDirection() const override { return 1; }
  int GetMountType() const override { return -1; }
  bool OnDragPan(int x, int y) override;

  // What only the sky and chart views use: nothing here.
  void SetEqGrid(bool) override {}
  bool IsEqGrid() const override { return false; }
  void SetHorGrid(bool) override {}
  bool IsHorGrid() const override { return false; }
  void SetConstellations(bool) override {}
  bool IsConstellations() const override { return false; }
  void SetMilkyWay(bool) override {}
  bool IsMilkyWay() const override { return false; }
  void SetUmbra(bool) override {}
  bool IsUmbra() const override { return false; }
  void SetPenumbra(bool) override {}
  bool IsPenumbra() const override { return false; }
  void SetStarNames(bool) override {}
  bool IsStarNames() const override { return false; }
  void SetMountType(int) override {}
  void SetFlipHorizontal(bool) override {}
  bool IsFlipHorizontal() const override { return false; }
  void SetFlipVertical(bool) override {}
  bool IsFlipVertical() const override { return false; }
  void SetDaylight(bool) override {}
  bool IsDaylight() const override { return false; }
  int GetStarDrawType() const override { return 0; }
  int GetStarSizeSetting() const override { return 0; }
  void GetStarColor(int& r, int& g, int& b) const override { r = g = b = 0; }
  bool IsStarColorOn() const override { return false; }
  double GetShadowLevel() const override { return 0.0; }
  void GetUmbraColor(int& r, int& g, int& b) const override { r = g = b = 0; }
  void GetPenumbraColor(int& r, int& g, int& b) const override { r = g = b = 0; }
  void GetConstellationColor(int& r, int& g, int& b) const override { r = g = b = 0; }
  bool GetConstellationNameColor(int& r, int& g, int& b) const override {
    r = g = b = 0;
    return false;
  }
  void GetMilkyWayColor(int& r, int& g, int& b) const override { r = g = b = 0; }
  bool IsTimeTicksOn() const override { return false; }
  bool IsSecondTrackType() const override { return false; }
  void GetTimeTickMinuteSteps(wxArrayInt&) const override {}
  void GetTimeTickSecondSteps(wxArrayInt&) const override {}
  int GetTimeTickDensity() const override { return 0; }
  bool IsTimeTickShort() const override { return false; }
  void CalcViewExtent() override {}
  void LookAt(double, double, bool) override {}
  void SetZoom(double, bool) override {}
  void SetFov(double, bool) override {}
  void ResetView(bool) override {}
  XYZ HorizontalToView(double, double, double) override { return XYZ(); }
  void ResumeSceneNotify() override {}
  void SuspendSceneNotify() override {}
  void ScreenToHorizontal(int, int, double&, double&) override {}
  void LoadViewSettings() override {}
  void SaveViewSettings() override {}
  double GetFov() const override { return 0.0; }
  double GetViewWidth() const override { return 0.0; }
  const VisMagTable* GetFovTable() const override { return nullptr; }
  double GetZoom() const override { return 0.0; }
  CVisMagVar* GetVisMagVar() const override { return nullptr; }
  CSpinVar* GetStarK1Var() const override { return nullptr; }
  CSpinVar* GetStarK2Var() const override { return nullptr; }
  CSpinVar* GetStarSizeVar() const override { return nullptr; }
  void OnBodiesUpdated() override {}
  void UpdateSkyColors(double) override {}
  void SetCameraPosition(double, double, double, bool) override {}
  bool OnDragRotate(int, int) override { return false; }
  bool HandleViewCommand(int) override { return false; }
  void SetViewerSize(int, int) override {}

  // ---- Satellites, track and flare footprints ----
  void UpdateFlareFootprints();
  const MapSatRecordList& GetMapRecords() const { return m_records; }
  const std::vector<GroundFootprint>& GetFootprints() const { return m_footprints; }

  // ---- The mouse ----
  void OnMapMouse(int code, int x, int y);
  // After the pointer left the window.
  void ForgetPointer() { m_pointerX = m_pointerY = 0; }
  // A button released outside the window leaves its flag set: the next motion clears it.
  void RepairButtonFlags(bool leftDown, bool rightDown);
  // The computed satellite nearest to the point within 18 pixels (the earlier record on a tie); only
  // the satellite `filter` unless it is -1.
  bool HitTestSatellite(double latitude, double longitude, const MapSatRecord*& record, double& distance,
                        int filter) const;
  // The time of the track under the point (within 20 pixels of the track, between its ends).
  bool HitTestTrackTime(double latitude, double longitude, double& jd) const;
  // Pixel distance of p from the segment a-b and how far along it (0..1) its foot lies; false when
  // the foot lies beyond b.
  bool DistanceToSegment(double aLat, double aLon, double bLat, double bLon, double pLat, double pLon,
                         double& fraction, double& distance) const;

  // ---- Parts ----
  // "Bitmaps/" + name as a JPEG; false (no earth picture) when it does not load.
  bool LoadEarthImage(const wxString& name);
  const wxImage& GetEarthImage() const { return m_earth; }
  const CMapBodyMarker& GetSunMarker() const { return m_sun; }
  const CMapBodyMarker& GetMoonMarker() const { return m_moon; }
  CMapDraw* GetDrawWindow() const { return m_draw; }
  CMapBottomPanel* GetBottomPanel() const { return m_bottom; }
  CMapRightPanel* GetRightPanel() const { return m_right; }
  wxSplitterWindow* GetSplitter() const { return m_splitter; }
  bool IsConstructed() const { return m_constructed; }

 private:
  void CreateBottomPanel();
  void CreateRightPanel();
  void BuildRecords();
  // The mouse handling's steps.
  void OnMapLeftUp(double latitude, double longitude);
  void OnMapRightUp(double latitude, double longitude);
  void OnMapMotion(int x, int y, double latitude, double longitude);
  void OnMapDoubleClick(double latitude, double longitude);
  void ShowTrackStatusAt(double latitude, double longitude);
  // The menus.
  void ShowTrackTimeMenu(double jd);
  void ShowSiteMenu(double latitude, double longitude);
  void PopupMapMenu(wxMenu& menu);
  void RefreshAfterCatalogChange();
  void OnMenuAddToCatalog(wxCommandEvent& event);
  void OnMenuRemoveFromCatalog(wxCommandEvent& event);
  void OnMenuDeselect(wxCommandEvent& event);
  void OnMenuToSky(wxCommandEvent& event);
  void OnMenuToChart(wxCommandEvent& event);
  void OnMenuMapMirrors(wxCommandEvent& event);
  void OnMenuSetSite(wxCommandEvent& event);

  void OnSize(wxSizeEvent& event);
  void OnSashPositionChanging(wxSplitterEvent& event);
  void OnSashPositionChanged(wxSplitterEvent& event);
  void OnUnsplit(wxSplitterEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  CMapBodyMarker m_sun, m_moon;
  MapSatRecordList m_records;
  std::vector<GroundFootprint> m_footprints;
  double m_timeTextTime = 0.0;
  bool m_constructed = false;
  // The user drags the sash: its next position is stored (the splitter's own moves are not).
  bool m_sashDragged = false;
  CMapDraw* m_draw = nullptr;
  CMapBottomPanel* m_bottom = nullptr;
  CMapRightPanel* m_right = nullptr;
  wxSplitterWindow* m_splitter = nullptr;
  wxPanel* m_mapPane = nullptr;
  wxPanel* m_listPane = nullptr;
  wxImage m_earth;  // as loaded; not Ok when it did not load

  wxDECLARE_EVENT_TABLE();
};
