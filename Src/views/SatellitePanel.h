#pragma once
// The base of every view of the main window (sky, chart and, later, the map): what a view knows about
// the sky at the current time independent of how it is drawn. It holds the satellites that can be in
// view with their computed places, the selected satellite's sky track with its time labels, the view
// target, the view's own solar system, the constellation and Milky Way segments, the head-up texts and
// the mouse and keyboard state. It implements the view tick, the track, the mouse and keyboard
// handling and the context menus; drawing, camera and projection belong to the subclasses.
//
// Angles are degrees unless a name says radians; times are Julian dates (UT). GUI thread only.
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/dynarray.h>
#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/ViewPanel.h"
#include "astro/SolarSystem.h"
#include "satellites/SatDatabase.h"
#include "settings/VisMagVar.h"
#include "views/ViewRecords.h"
#include "views/ViewTarget.h"

class CStarsProto;
class CSpinVar;
class CSearchEvent;
class MeasRecord;
class STAR;
class CPlanet;
class wxMouseEvent;
class wxKeyEvent;
class wxSizeEvent;
class wxCommandEvent;
class wxMenu;

// Pick results of the mouse handling.
struct PickResult {
  bool found = false;
  double distance = 1e6;  // degrees
};

// Of the listed steps (largest first in the settings' lists), the last one not below the spacing that
// puts about c labels among `coarse` marks a unit apart (60 units) or `fine` labels. Where none is, the
// largest listed step; but -1 (the larger unit's marks serve) for a spacing of more than 30 units
// where there are such marks, and for an empty list.
int ChooseTickStep(int c, int coarse, int fine, const wxArrayInt& steps);

// The view's font setting as the views answer it.
struct ViewFontInfo {
  wxString face;
  int size = 10;  // points, used as pixels by the text drawer
  int red = 255, green = 255, blue = 255;
};
class CFontVar;
// A view's font setting as the views answer it; the defaults above without a setting.
ViewFontInfo MakeViewFontInfo(const CFontVar* font);
// Its point size, and its colour as fractions.
void ViewTextColor(const ViewFontInfo& info, int& size, double& r, double& g, double& b);

class CSatellitePanel : public wxPanel, public ViewPanel, public SolarSystemView {
 public:
  explicit CSatellitePanel(wxWindow* parent);
  ~CSatellitePanel() override;

  // ---- Virtual operations, in the order the views fill them ----
  virtual void ShowSatelliteMenu(int satellite);
  virtual bool UpdateSatellites(double jd);
  virtual void SetNightMode(bool on) = 0;
  int GetRefreshInterval() const override { return 1; }

  // Drawing switches. Setters store the setting and save it at once.
  virtual void SetEqGrid(bool on) = 0;
  bool IsEqGrid() const override = 0;
  virtual void SetHorGrid(bool on) = 0;
  bool IsHorGrid() const override = 0;
  virtual void SetConstellations(bool on) = 0;
  bool IsConstellations() const override = 0;
  virtual void SetMilkyWay(bool on) = 0;
  bool IsMilkyWay() const override = 0;
  virtual void SetUmbra(bool on) = 0;
  bool IsUmbra() const override = 0;
  virtual void SetPenumbra(bool on) = 0;
  bool IsPenumbra() const override = 0;
  virtual void SetStarNames(bool on) = 0;
  bool IsStarNames() const override = 0;
  virtual void SetMountType(int type) = 0;
  virtual int GetMountType() const = 0;
  virtual void SetFlipHorizontal(bool on) = 0;
  virtual bool IsFlipHorizontal() const = 0;
  virtual void SetFlipVertical(bool on) = 0;
  virtual bool IsFlipVertical() const = 0;
  void SetDaylight(bool on) override = 0;
  bool IsDaylight() const override = 0;

  // Settings of the view (its Sky*, Chart* or Map* variables). Colours as bytes 0..255 unless the name
  // says RGB (fractions 0..1).
  virtual int GetStarDrawType() const = 0;
  virtual int GetStarSizeSetting() const = 0;
  virtual void GetStarColor(int& r, int& g, int& b) const = 0;
  virtual bool IsStarColorOn() const = 0;
  // Point size of the view font and its colour as fractions.
  virtual void GetTextColor(int& size, double& r, double& g, double& b) const = 0;
  virtual ViewFontInfo GetFontInfo() const = 0;
  virtual double GetShadowLevel() const = 0;  // km
  virtual void GetUmbraColor(int& r, int& g, int& b) const = 0;
  virtual void GetPenumbraColor(int& r, int& g, int& b) const = 0;
  virtual void GetConstellationColor(int& r, int& g, int& b) const = 0;
  // False when the names are not to be drawn.
  virtual bool GetConstellationNameColor(int& r, int& g, int& b) const = 0;
  virtual void GetMilkyWayColor(int& r, int& g, int& b) const = 0;
  virtual wxColour GetSatColour() const = 0;
  virtual void GetSatColourRGB(double& r, double& g, double& b) const = 0;
  virtual void GetSatColourBytes(unsigned char rgb[3]) const = 0;
  virtual wxColour GetSatMColour() const = 0;
  virtual void GetSatMColourRGB(double& r, double& g, double& b) const = 0;
  virtual void GetSatMColourBytes(unsigned char rgb[3]) const = 0;
  virtual wxColour GetTrackColour() const = 0;
  virtual void GetTrackColourRGB(double& r, double& g, double& b) const = 0;
  virtual wxColour GetTrackShadowColour() const = 0;
  virtual void GetTrackShadowColourRGB(double& r, double& g, double& b) const = 0;
  virtual int GetSatDrawType() const = 0;
  virtual int GetSatMarkerSize() const = 0;
  virtual int GetSatPointSize() const = 0;
  virtual bool IsSatColorOn() const = 0;
  virtual bool IsSatMColorOn() const = 0;

  int GetSatSource() const override = 0;
  virtual void SetSatSource(int source) = 0;
  virtual void OnMirrorsChanged() = 0;
  virtual void OnFrequenciesChanged() = 0;

  // Time ticks of the track and the selection box.
  virtual bool IsTimeTicksOn() const = 0;
  // Track type 1: the track stays fixed against the stars.
  virtual bool IsSecondTrackType() const = 0;
  virtual void GetTimeTickMinuteSteps(wxArrayInt& steps) const = 0;
  virtual void GetTimeTickSecondSteps(wxArrayInt& steps) const = 0;
  virtual int GetTimeTickDensity() const = 0;
  virtual bool IsTimeTickShort() const = 0;
  virtual wxColour GetTimeTickColour() const = 0;
  virtual bool IsSatBox() const = 0;

  void SelectSatellite(int satellite) override;
  void ResetCaches() override;
  // View radius (centre to corner) and width, degrees.
  virtual void CalcViewExtent() = 0;
  // The view tick.
  void OnTimeChanged(double jd) override;
  // The running clock's tick: a view tick at most ten times a second, which draws only a picture
  // that moved (PictureMoved).
  void OnClockTick(double jd) override;
  void ResetSatellites() override;
  void ClearSatelliteLabels() override;
  virtual void LookAt(double elevation, double azimuth, bool refresh) = 0;
  virtual void SetZoom(double zoom, bool refresh) = 0;
  virtual void SetFov(double degrees, bool refresh) = 0;
  void ResetView(bool refresh) override = 0;
  // Scene point of a horizontal direction; a larger depth brings the point nearer to the eye.
  XYZ HorizontalToView(double altitude, double azimuth, double depth) override = 0;
  virtual bool IsAboveHorizon(double altitude, double azimuth) const = 0;
  virtual void ResumeSceneNotify() = 0;
  virtual bool IsSceneNotifySuspended() const = 0;
  void TouchScene(bool redraw) override = 0;
  // Pixel (origin lower left, y up) to the horizontal direction under it.
  virtual void ScreenToHorizontal(int x, int y, double& altitude, double& azimuth) = 0;
  void LoadViewSettings() override = 0;
  void SaveViewSettings() override {}
  virtual double GetChartRotation() const { return 0.0; }  // radians
  virtual double GetFov() const = 0;
  virtual double GetViewWidth() const = 0;
  // What the picture's places follow besides its centre and the time: the mount, the flips, the
  // chart's mirror, the field of view and the site. Texts placed in a picture of another one choose
  // their sides afresh.
  std::vector<double> GetPlacesBasis() const;
  // The selected satellite's track for the event's pass, or (null) for its next pass. False when no
  // track could be computed.
  bool CalcTrack(const CSearchEvent* event) override;
  // Rows (field of view or zoom, limiting magnitude); null when the view has no table.
  virtual const VisMagTable* GetFovTable() const = 0;
  virtual double GetZoom() const = 0;
  // +1 when the table's first column holds fields of view, -1 when it holds zoom values.
  virtual int GetZoomDirection() const = 0;
  virtual CVisMagVar* GetVisMagVar() const = 0;
  virtual CSpinVar* GetStarK1Var() const = 0;
  virtual CSpinVar* GetStarK2Var() const = 0;
  virtual CSpinVar* GetStarSizeVar() const = 0;
  virtual void OnBodiesUpdated() = 0;
  virtual void UpdateConstellationLines(double jd);
  virtual void UpdateMilkyWayLines(double jd);
  virtual void SuspendSceneNotify() = 0;
  virtual void UpdateStatusTime(const wxString& timeText);
  virtual void UpdateSkyColors(double jd) = 0;
  virtual void SetCameraPosition(double x, double y, double z, bool refresh) = 0;
  // A drag step: the pointer moved from the last position the picture followed (m_dragFromX,
  // m_dragFromY) to (x, y), with the second or the first button held.
  virtual bool OnDragRotate(int x, int y) = 0;
  virtual bool OnDragPan(int x, int y) = 0;
  // The pan keys, kViewKeyLeft to kViewKeyDown of views/ViewCommands.h.
  virtual bool HandleViewCommand(int command) = 0;
  virtual void SetViewerSize(int width, int height) = 0;

  // SolarSystemView
  int GetStarK1() const override;
  int GetStarK2() const override;
  int GetStarSize() const override;
  double GetLimitingMagnitude() const override { return m_limitingMagnitude; }
  int GetClientHeight() const override { return m_viewerHeight; }

  // ---- The view tick (the rest of it) ----
  void UpdateSatelliteMarkers() override;
  void UpdateSatelliteStatus(SatViewRecord& record);
  // Stars, bodies and satellite markers for the current direction and size, at the window's time.
  void UpdateViewObjects();
  void UpdateTargetInfo();
  void UpdateHudVisMag(double magnitude);
  void UpdateHudFov(double fov, double width);
  void UpdateHudFovCenter(double elevation, double azimuth);

  // ---- The track ----
  void ClearTrack() override;
  // Track type 1: re-places the marks, the points (ending or beginning at the horizon) and the labels
  // for the sky at jd from their fixed sky places.
  void UpdateTrackView(double jd);
  // Every label at a round time (1 to 60 s apart, by the length of the span) where the satellite is
  // above the horizon; false when a calculation fails.
  bool CalcTrackLabels(int satellite, double start, double end);
  // The labels to show for the current field of view and the time-tick settings.
  void SelectShownLabels();
  // Step and unit (TrackLabelUnit) of the shown labels for c labels wanted among `hours` whole-hour,
  // `minutes` whole-minute and `seconds` other labels; -1 in a step means no listed step fits.
  void ChooseLabelStep(int c, int hours, int minutes, int seconds, int& step, int& unit);
  int ChooseMinuteStep(int c, int hours, int minutes, int seconds, int& unit);
  int ChooseSecondStep(int c, int minutes, int seconds);

  // ---- Interaction ----
  virtual void OnSceneMouseEvent(int code, int x, int y);
  PickResult PickSatellite(double altitude, double azimuth, int only, int& satellite);
  PickResult PickStar(double altitude, double azimuth, STAR*& star);
  PickResult PickBody(double altitude, double azimuth, CPlanet*& body);
  PickResult PickMeasurement(double altitude, double azimuth, MeasRecord& measurement);
  bool PickTrackTime(double altitude, double azimuth, double& jd);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  // The character of a key whose key-down nothing handled: the zoom characters '+' and '-' as the
  // keyboard's layout makes them.
  void OnChar(wxKeyEvent& event);
  bool HandleCommonCommand(int command, bool ctrl);
  void OnMouseWheel(wxMouseEvent& event);
  void ZoomIn();
  void ZoomOut();
  void UpdateLimitingMagnitude();
  void AdjustLimitingMagnitude(double delta);
  void SetLeftDragDistance(double pixels) override { m_leftDragDistance = pixels; }

  // ---- Context menus ----
  void ShowStarMenu(STAR* star);
  void ShowBodyMenu(CPlanet* body);
  void ShowMeasurementMenu(MeasRecord* measurement);
  // The menu commands (ids in views/ViewCommands.h). Each reads its satellite index, star, body,
  // measurement or time from the client data of the menu the event comes from.
  void OnMenuAddToActive(wxCommandEvent& event);
  void OnMenuRemoveFromActive(wxCommandEvent& event);
  void OnMenuAddEvent(wxCommandEvent& event);
  void OnMenuSatelliteInfo(wxCommandEvent& event);
  void OnMenuCenterSatellite(wxCommandEvent& event);
  void OnMenuEphemeris(wxCommandEvent& event);
  void OnMenuDeselectSatellite(wxCommandEvent& event);
  void OnMenuSetTrackTime(wxCommandEvent& event);
  void OnMenuStarInfo(wxCommandEvent& event);
  void OnMenuCenterStar(wxCommandEvent& event);
  void OnMenuDeselectStar(wxCommandEvent& event);
  void OnMenuBodyInfo(wxCommandEvent& event);
  void OnMenuCenterBody(wxCommandEvent& event);
  void OnMenuDeselectBody(wxCommandEvent& event);
  void OnMenuCalcMirror(wxCommandEvent& event);
  void OnMenuMirrors(wxCommandEvent& event);
  void OnMenuFrequencies(wxCommandEvent& event);
  void OnMenuOrbitEvolution(wxCommandEvent& event);
  void OnMenuMeasurementInfo(wxCommandEvent& event);
  void OnMenuGotoMeasurement(wxCommandEvent& event);
  void OnMenuDeselectMeasurement(wxCommandEvent& event);

  // ---- Small operations ----
  void OnSize(wxSizeEvent& event);
  void UpdateBodyRefreshInterval();
  // The scale of the picture, degrees per pixel; 0 before the view has a size.
  double DegreesPerPixel() const;
  double GetViewFov() const { return m_viewSize; }
  void UpdateCenterRaDec() override;
  void LookAtAndUpdate(double elevation, double azimuth) override;
  void CenterOnSatellite(int satellite, double jd, bool refresh) override;

  // ---- The view target ----
  void SetTargetStar(const STAR& star) override;
  void SetTargetStars(const STAR& first, const STAR& second) override;
  void SetTargetBody(CPlanet* body);
  void SetTargetBodyById(int body) override;
  void SetTargetMeasurement(const MeasRecord& measurement);
  void ClearTarget() override;
  bool HasTargetStar() const;
  bool HasTargetStarPair() const;
  bool HasTargetBody() const;
  bool HasTargetMeasurement() const;

  // ---- What the frame and the layers read ----
  int GetSelectedSatellite() const override { return m_selectedSat; }
  bool IsTrackComputed() const override { return m_trackComputed != 0; }
  bool HasSatelliteLabels() const override { return m_namesPresent != 0; }
  SatViewRecord* GetSatRecords() const { return m_satRecords; }
  int GetCandidateCount() const { return m_candidateCount; }
  bool IsSelectedVisible() const { return m_selectedVisible != 0; }
  const TrackPointList& GetTrackPoints() const { return *m_trackPoints; }
  const TrackLabelList& GetAllLabels() const { return *m_allLabels; }
  const TrackLabelList& GetShownLabels() const { return *m_shownLabels; }
  const wxString& GetRiseText() const { return m_riseText; }
  const wxString& GetSetText() const { return m_setText; }
  bool IsRiseMarkUp() const { return m_riseMarkUp; }
  bool IsSetMarkUp() const { return m_setMarkUp; }
  // Where the rise and set marks stand on the horizon (or, for a track fixed to the stars, where
  // their sky places now are), degrees.
  HorizontalPoint GetRiseMark() const { return m_riseMark; }
  HorizontalPoint GetSetMark() const { return m_setMark; }
  const HorizontalSegments& GetConstellationSegments() const { return m_constellationSegments; }
  const HorizontalSegments& GetMilkyWaySegments() const { return m_milkyWaySegments; }

  // Scene points of what the view keeps, placed with the view's projection of this moment (its
  // mirror included), at the depths the layers draw them at.
  XYZ GetSelectedViewPos() { return HorizontalToView(m_selectedPlace.altitude, m_selectedPlace.azimuth, kMarkerDepth); }
  XYZ GetMarkerViewPos(const SatViewRecord& record) {
    return HorizontalToView(record.altitude, record.azimuth, kMarkerDepth);
  }
  XYZ GetLabelViewPos(const TrackLabel& label) { return HorizontalToView(label.altitude, label.azimuth, kLabelDepth); }
  XYZ GetRiseMarkPos() { return HorizontalToView(m_riseMark.altitude, m_riseMark.azimuth, kMarkDepth); }
  XYZ GetSetMarkPos() { return HorizontalToView(m_setMark.altitude, m_setMark.azimuth, kMarkDepth); }
  XYZ GetSegmentViewPos(const HorizontalPoint& p) { return HorizontalToView(p.altitude, p.azimuth, kSegmentDepth); }
  // The view target, and the second star of a pair.
  XYZ GetTargetViewPos();
  XYZ GetSecondTargetViewPos();

  // Depth offsets of what the view places in the scene.
  static constexpr double kMarkerDepth = 0.7;   // satellite sprites
  static constexpr double kLabelDepth = 0.6;    // the track and its time labels
  static constexpr double kMarkDepth = 5.0;     // rise and set marks
  static constexpr double kSegmentDepth = 0.25;  // constellation and Milky Way lines
  static constexpr double kTargetDepth = 0.0;
  static constexpr double kSecondStarDepth = 0.1;
  CHud* GetHud() const { return m_hud.get(); }
  ViewTarget* GetViewTarget() const { return m_target.get(); }
  CStarsProto* GetStarField() const { return m_starField.get(); }
  CSolarSystem* GetSolarSystem() const { return m_solarSystem.get(); }
  double GetCenterAltitude() const { return m_centerAltitude; }
  double GetCenterAzimuth() const { return m_centerAzimuth; }
  double GetViewRadius() const { return m_viewRadius; }
  int GetViewerWidth() const { return m_viewerWidth; }
  int GetViewerHeight() const { return m_viewerHeight; }
  double GetBodyRefreshInterval() const { return m_bodyRefreshInterval; }
  const wxString& GetSatelliteStatusText() const { return m_satStatusText; }
  // The distance measurement: shown flag and its two ends (altitude, azimuth).
  bool IsDistanceShown() const { return m_distanceShown; }
  void GetDistanceEnds(double& startAlt, double& startAz, double& endAlt, double& endAz) const;
  // Switching the distance tool off hides a measurement.
  void HideDistance() { m_distanceShown = false; }
  const wxBitmap& GetSatBitmap() const { return m_satBitmap; }

  // The calculation time of the last satellite status text built by any view; -1 before the first.
  static double s_lastStatusTime;
  // The views' captions are looked up once and kept; this drops them (a new language file).
  static void ForgetCaptions();
  // A caption of the language file as the views' formats use it: looked up at its first use and kept.
  static wxString KeptCaption(const char* key);

 protected:
  // The centre and size the stored place gave the view at the start. While the view is still there,
  // SaveViewSettings writes nothing: the stored numbers stay as the file has them, also those the view
  // could not take as they were (a field of view wider than it shows).
  void NoteLoadedPlace();
  bool IsAtLoadedPlace() const;
  void SetStarField(CStarsProto* field);
  void SetSceneReady(bool ready) { m_sceneReady = ready; }
  bool IsSceneReady() const { return m_sceneReady; }
  // The record of a satellite among the candidates; null when it is not one.
  SatViewRecord* FindCandidate(int satellite) const;
  // What turns the picture about its centre, besides the centre itself: the mount, the flips, the
  // direction of the pole at the site, the chart's mirror. Every camera move notes it, and the view
  // tick looks at the same centre again when it changed since, whatever changed it (a dialog, a
  // menu, another page) and whether the view was shown then.
  using LookBasis = std::array<double, 6>;
  virtual LookBasis GetLookBasis() const { return {}; }
  void NoteLookBasis() { m_lookBasis = GetLookBasis(); }
  // Whether the view holds the zenith in its centre whatever the time (guiding leaves it there).
  virtual bool KeepsZenithCentred() const { return false; }
  // Every look at a centre, with guiding on, makes that centre's right ascension and declination the
  // ones guiding keeps, but for guiding's own looks and a look at the same centre again.
  void NoteGuidedCentre();

  // Shared state of the view, written by the tick, the camera operations and the interaction.
  int m_statusSat = -1;
  bool m_shiftHeld = false, m_ctrlHeld = false;
  long long m_lastLeftPress = 0;  // ms, toolkit local time
  double m_limitingMagnitude = 0.0;
  wxCursor m_dragCursor;
  std::unique_ptr<CHud> m_hud;
  double m_bodyRefreshInterval = 1.0;  // seconds
  double m_centerRa = 0.0, m_centerDec = 0.0;  // radians, for guiding
  bool m_guidedLook = false;  // the camera moves for guiding, or looks at the same centre again
  int m_viewerWidth = 0, m_viewerHeight = 0;
  std::unique_ptr<ViewTarget> m_target;
  double m_bodiesTime = 0.0, m_statusTimeTime = 0.0, m_skyColourTime = 0.0, m_engineTime = 0.0;
  unsigned char m_selectedVisible = 0;
  HorizontalPoint m_selectedPlace{0.0, 0.0};
  wxString m_satStatusText;
  HorizontalSegments m_constellationSegments, m_milkyWaySegments;
  std::unique_ptr<TrackPointList> m_trackPoints;
  std::unique_ptr<TrackLabelList> m_allLabels, m_shownLabels;
  wxString m_riseText, m_setText;
  double m_riseRa = 0.0, m_riseDec = 0.0, m_setRa = 0.0, m_setDec = 0.0;  // radians
  HorizontalPoint m_riseMark{0.0, 0.0}, m_setMark{0.0, 0.0};
  bool m_riseMarkUp = false, m_setMarkUp = false;
  unsigned char m_namesPresent = 0;
  unsigned char m_trackComputed = 0;
  int m_selectedSat = -1;
  int m_pointerX = 0, m_pointerY = 0;
  int m_leftPressY = 0, m_leftPressX = 0;
  // A click counts only below this drag measure and a drag moves the view only above the other, so a
  // jittery click neither moves the view nor is lost, and a drag never selects (pixels). The measure
  // is how far the pointer got from the press point, however many motions took it there.
  static constexpr double kClickSlop = 7.0;
  static constexpr double kDragStart = 15.0;
  double m_leftDragDistance = 0.0;
  int m_rightPressY = 0, m_rightPressX = 0;
  double m_rightDragDistance = 0.0;
  // The pointer position the picture last followed in a drag: the press point until the drag moves
  // the picture. Each drag step (OnDragPan, OnDragRotate) moves the picture from there to the
  // pointer, so that the pointer's whole travel reaches the picture, in one motion or in many.
  int m_dragFromX = 0, m_dragFromY = 0;
  // Whether the picture has followed the pointer since the button went down.
  bool m_dragMoved = false;
  // The farther of the measure so far and the pointer's distance from the press point.
  static double DragReach(double measure, int pressX, int pressY, int x, int y);
  bool m_leftDown = false, m_rightDown = false, m_distanceShown = false;
  double m_distStartAlt = 0.0, m_distStartAz = 0.0, m_distEndAlt = 0.0, m_distEndAz = 0.0;
  SatViewRecord* m_satRecords = nullptr;  // one per database satellite, from the first update
  int m_satRecordCount = 0;
  int m_candidateCount = 0;
  double m_satUpdateTime = 0.0, m_candidateScanTime = 0.0;
  double m_centerAzimuth = 0.0, m_centerAltitude = 0.0;
  double m_viewRadius = 0.0;
  double m_viewWidth = 0.0;
  // Field of view in degrees (sky) or the orthographic camera height (chart).
  double m_viewSize = 0.0;
  bool m_sceneReady = false;
  std::unique_ptr<CStarsProto> m_starField;
  std::unique_ptr<CSolarSystem> m_solarSystem;
  wxBitmap m_satBitmap, m_selectedSatBitmap, m_selectedStarBitmap;

 private:
  struct Place {
    double altitude, azimuth, size;
  };
  Place CurrentPlace() const { return Place{m_centerAltitude, m_centerAzimuth, m_viewSize}; }
  std::optional<Place> m_loadedPlace;
  void FreeSatRecords();
  // What the picture shows now, of what the running clock changes.
  PictureState CapturePicture(double jd) const;
  // Shadow value and magnitude of a record computed at its time, unless they are already.
  void ComputeIllumination(SatViewRecord& record);
  void SetMarkerColour(SatViewRecord& record) const;
  void OnMenuCommand(wxCommandEvent& event);
  // The mouse handling's steps and helpers.
  double GetPickTolerance() const;  // 15 pixels, degrees
  void OnFirstButtonDown(int x, int y, double altitude, double azimuth);
  void OnFirstButtonUp(double altitude, double azimuth, bool distanceTool);
  void OnSecondButtonUp(double altitude, double azimuth);
  void OnPointerMotion(int x, int y, double altitude, double azimuth, bool distanceTool);
  void ShowPointerCoordinates(double altitude, double azimuth);
  void ShowTrackStatus(double altitude, double azimuth);
  void DropSelectedSatellite();
  void ShowTrackTimeMenu(double jd);
  void PopupContextMenu(wxMenu& menu);
  // A key's command (0: none) for the shown view; true when it was handled, and the panel then has
  // the keyboard.
  bool RunKeyCommand(int command);
  // The satellite's candidate record when it is visible and computed; else null.
  SatViewRecord* FindVisibleCandidate(int satellite) const;
  // A look at the centre again when the basis of the last one changed; true when it did.
  bool LookAgainIfTurned();
  std::optional<LookBasis> m_lookBasis;
  // The picture as the last tick drew it, and the pace of the clock's ticks (tick-count ms).
  PictureState m_drawnPicture;
  bool m_inClockTick = false, m_clockTicked = false;
  std::uint32_t m_lastClockTickMs = 0;
  wxDECLARE_EVENT_TABLE();
};

// The status-bar text of a satellite at a time of its track: name, number, range, height, magnitude,
// phase angle and the time. False when the satellite cannot be computed then.
bool FormatTrackStatusText(int satellite, double jd, wxString& text);
