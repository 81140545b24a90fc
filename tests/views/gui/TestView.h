/*
 * Lets a test play both sides of the view base: the test writes public fields, the base reads them
 * back through its virtual getters, and what the base asks for in return lands in the same fields
 * or in counters. Geometry rests on a few members inherited from the base, namely centre, radius,
 * scene size and viewport size, which the constructor fills and the plain setters change. One pair
 * of functions maps sky to plane and pixels to sky using fixed formulas, so expected positions can
 * be worked out by hand. Satellite candidates go straight into the base's own record array, which
 * needs the global satellite database to exist first.
 */
#pragma once
// A view panel without a scene, for tests of the view base (tick, track, interaction, menus): the
// chart's stereographic plane as its scene (radius 90 on the horizon, north up, east right), a
// square viewport of `viewerSize` pixels that shows `m_viewSize` scene units, and every setting as
// a public field. Redraw requests are counted instead of drawn.
#include <wx/arrstr.h>

#include <cmath>

#include "views/SatellitePanel.h"

namespace viewtest {

// Getters read their fields at the moment of the call, so a test may change a setting between two
// updates. Other test views derive from this one (StarsView does), so a changed default or fixed
// answer reaches their tests too.
class TestView : public CSatellitePanel {
 public:
  // The starting view looks at the zenith. With 190 scene units over 500 pixels, one pixel is 0.38
  // units, and the horizon circle of radius 90 fits with 5 units to spare on each side.
  explicit TestView(wxWindow* parent) : CSatellitePanel(parent) {
    m_viewSize = 190.0;
    m_viewRadius = 90.0;
    m_viewWidth = 180.0;
    m_centerAltitude = 90.0;
    m_viewerWidth = m_viewerHeight = 500;
  }

  // Switches and settings.
  bool eqGrid = false, horGrid = false, constellations = true, milkyWay = true, umbra = false, penumbra = false;
  bool daylight = false;
  int starDrawType = 1, starSize = 5, k1 = 100, k2 = 100;
  int satDrawType = 1, satMarkerSize = 5, satPointSize = 3;
  bool satColorOn = false, satMColorOn = false, satBox = true;
  unsigned char satColour[3] = {255, 0, 0}, satMColour[3] = {0, 255, 0};
  bool timeTicks = false, secondTrackType = false, timeTickShort = false;
  int timeTickDensity = 3;
  wxArrayInt minuteSteps, secondSteps;
  int satSource = 1;
  VisMagTable fovTable;
  bool hasFovTable = true;
  double zoom = 100.0;
  int zoomDirection = 1;

  // Counters of what the base asked of the view.
  int touches = 0, lookAts = 0, zooms = 0;
  // Arguments of the latest call only; an earlier call's values are overwritten while its count
  // remains. Nothing in this class resets the counters, so a test that wants a fresh count zeroes
  // them itself.
  double lastLookElevation = 0.0, lastLookAzimuth = 0.0, lastZoom = 0.0;
  bool suspended = false;

  // Changes the pixel scale of ScreenToHorizontal and the value GetFov returns; zooming changes
  // neither.
  void SetViewSize(double size) { m_viewSize = size; }
  // Unlike LookAt, leaves lookAts and the last look direction as they were, so setting up a view
  // does not disturb the counts.
  void SetCenter(double altitude, double azimuth) {
    m_centerAltitude = altitude;
    m_centerAzimuth = azimuth;
  }
  void SetViewRadius(double radius) { m_viewRadius = radius; }
  void SetViewer(int width, int height) {
    m_viewerWidth = width;
    m_viewerHeight = height;
  }
  // The list of all track labels, to fill with made-up labels.
  TrackLabelList& AllLabels() { return *m_allLabels; }
  // Makes a satellite a candidate as the candidate scan does (records for the whole database on the
  // first call); the caller fills in what the update would compute.
  SatViewRecord& AddCandidate(int satellite) {
    // The array is sized once, from the satellite count at the first call, and does not grow here.
    // Load the database before that call, and add no more candidates than the array has records.
    if (!m_satRecords) {
      m_satRecordCount = g_satDatabase->GetSatCount();
      m_satRecords = new SatViewRecord[m_satRecordCount]();
    }
    SatViewRecord& record = m_satRecords[m_candidateCount++];
    // Only the index and the state are written. A slot that was used before keeps its other
    // values, so the caller must set every field its test depends on.
    record.satIndex = satellite;
    record.state = -1;
    return record;
  }

  void SetNightMode(bool) override {}
  // The switch setters store the flag without counting a redraw; touches rises only through
  // TouchScene.
  void SetEqGrid(bool on) override { eqGrid = on; }
  bool IsEqGrid() const override { return eqGrid; }
  void SetHorGrid(bool on) override { horGrid = on; }
  bool IsHorGrid() const override { return horGrid; }
  void SetConstellations(bool on) override { constellations = on; }
  bool IsConstellations() const override { return constellations; }
  void SetMilkyWay(bool on) override { milkyWay = on; }
  bool IsMilkyWay() const override { return milkyWay; }
  void SetUmbra(bool on) override { umbra = on; }
  bool IsUmbra() const override { return umbra; }
  void SetPenumbra(bool on) override { penumbra = on; }
  bool IsPenumbra() const override { return penumbra; }
  void SetStarNames(bool) override {}
  bool IsStarNames() const override { return false; }
  void SetMountType(int) override {}
  int GetMountType() const override { return 2; }
  void SetFlipHorizontal(bool) override {}
  bool IsFlipHorizontal() const override { return false; }
  void SetFlipVertical(bool) override {}
  bool IsFlipVertical() const override { return false; }
  void SetDaylight(bool on) override { daylight = on; }
  bool IsDaylight() const override { return daylight; }

  int GetStarDrawType() const override { return starDrawType; }
  int GetStarSizeSetting() const override { return starSize; }
  void GetStarColor(int& r, int& g, int& b) const override { r = g = b = 255; }
  bool IsStarColorOn() const override { return false; }
  void GetTextColor(int& size, double& r, double& g, double& b) const override {
    size = 12;
    r = g = b = 1.0;
  }
  ViewFontInfo GetFontInfo() const override { return ViewFontInfo(); }
  double GetShadowLevel() const override { return 500.0; }
  void GetUmbraColor(int& r, int& g, int& b) const override { r = g = b = 100; }
  void GetPenumbraColor(int& r, int& g, int& b) const override { r = g = b = 50; }
  void GetConstellationColor(int& r, int& g, int& b) const override { r = g = b = 80; }
  bool GetConstellationNameColor(int& r, int& g, int& b) const override {
    r = g = b = 80;
    return true;
  }
  void GetMilkyWayColor(int& r, int& g, int& b) const override { r = g = b = 60; }
  wxColour GetSatColour() const override { return wxColour(satColour[0], satColour[1], satColour[2]); }
  // The wxColour, fraction and byte forms all come from the one array, so changing satColour keeps
  // them in step. Bytes are divided by 255, so 255 gives exactly 1.0.
  void GetSatColourRGB(double& r, double& g, double& b) const override {
    r = satColour[0] / 255.0;
    g = satColour[1] / 255.0;
    b = satColour[2] / 255.0;
  }
  void GetSatColourBytes(unsigned char rgb[3]) const override {
    for (int i = 0; i < 3; ++i) rgb[i] = satColour[i];
  }
  wxColour GetSatMColour() const override { return wxColour(satMColour[0], satMColour[1], satMColour[2]); }
  void GetSatMColourRGB(double& r, double& g, double& b) const override {
    r = satMColour[0] / 255.0;
    g = satMColour[1] / 255.0;
    b = satMColour[2] / 255.0;
  }
  void GetSatMColourBytes(unsigned char rgb[3]) const override {
    for (int i = 0; i < 3; ++i) rgb[i] = satMColour[i];
  }
  wxColour GetTrackColour() const override { return *wxWHITE; }
  void GetTrackColourRGB(double& r, double& g, double& b) const override { r = g = b = 1.0; }
  wxColour GetTrackShadowColour() const override { return *wxBLUE; }
  void GetTrackShadowColourRGB(double& r, double& g, double& b) const override {
    r = g = 0.0;
    b = 1.0;
  }
  int GetSatDrawType() const override { return satDrawType; }
  int GetSatMarkerSize() const override { return satMarkerSize; }
  int GetSatPointSize() const override { return satPointSize; }
  bool IsSatColorOn() const override { return satColorOn; }
  bool IsSatMColorOn() const override { return satMColorOn; }

  int GetSatSource() const override { return satSource; }
  void SetSatSource(int source) override { satSource = source; }
  void OnMirrorsChanged() override {}
  void OnFrequenciesChanged() override {}

  bool IsTimeTicksOn() const override { return timeTicks; }
  bool IsSecondTrackType() const override { return secondTrackType; }
  void GetTimeTickMinuteSteps(wxArrayInt& steps) const override { steps = minuteSteps; }
  void GetTimeTickSecondSteps(wxArrayInt& steps) const override { steps = secondSteps; }
  int GetTimeTickDensity() const override { return timeTickDensity; }
  bool IsTimeTickShort() const override { return timeTickShort; }
  wxColour GetTimeTickColour() const override { return *wxWHITE; }
  bool IsSatBox() const override { return satBox; }

  void CalcViewExtent() override {}
  // Moves the centre at once, with no animation or redraw count. ScreenToHorizontal does not use
  // the centre, so a pixel means the same sky point before and after.
  void LookAt(double elevation, double azimuth, bool) override {
    ++lookAts;
    lastLookElevation = elevation;
    lastLookAzimuth = azimuth;
    m_centerAltitude = elevation;
    m_centerAzimuth = azimuth;
  }
  // Records the value but leaves m_viewSize alone, so the pixel mapping stays put however often
  // the base zooms.
  void SetZoom(double value, bool) override {
    ++zooms;
    lastZoom = value;
    zoom = value;
  }
  // Counts as a zoom: zooms rises, and lastZoom and GetZoom then hold the degrees passed here.
  // GetFov still returns m_viewSize.
  void SetFov(double degrees, bool refresh) override { SetZoom(degrees, refresh); }
  void ResetView(bool) override {}
  // The chart's plane: radius 90 cos h / (1 + sin h), north up, east right.
  XYZ HorizontalToView(double altitude, double azimuth, double depth) override {
    const double d = M_PI / 180.0;
    // The zenith gives 0, altitude 30 gives about 51.96 and the horizon 90. Below the horizon the
    // radius grows by one unit per degree, so -10 gives 100; both branches meet at 90.
    double r = altitude >= 0 ? 90.0 * std::cos(altitude * d) / (1.0 + std::sin(altitude * d)) : 90.0 - altitude;
    // Turns a clockwise azimuth from north into a counterclockwise angle from the x axis: azimuth
    // 0 becomes 450, the same as 90 degrees (up), and azimuth 90 becomes 360 (right).
    double t = (450.0 - azimuth) * d;
    return XYZ(r * std::cos(t), r * std::sin(t), depth);
  }
  // Strict: altitude 0 does not count as above, although HorizontalToView still places it on the
  // circle of radius 90.
  bool IsAboveHorizon(double altitude, double) const override { return altitude > 0.0; }
  // Suspension is a flag, not a depth, so one resume ends any number of suspends. TouchScene keeps
  // counting while it is set.
  void ResumeSceneNotify() override { suspended = false; }
  bool IsSceneNotifySuspended() const override { return suspended; }
  void TouchScene(bool) override { ++touches; }
  // Pixels of a square viewport centred on the zenith, m_viewSize scene units across its height.
  void ScreenToHorizontal(int x, int y, double& altitude, double& azimuth) override {
    // The height sets the scale for both axes, so a wider viewport shows more sky without
    // stretching it.
    double s = m_viewSize / m_viewerHeight;
    // y counts upward from the bottom edge, matching north up in the plane.
    double px = (x - m_viewerWidth / 2.0) * s, py = (y - m_viewerHeight / 2.0) * s;
    double dist = std::hypot(px, py) / 90.0;
    // Inverts the stereographic radius: the two fractions are the sine and cosine of the altitude.
    // In the default view, pixel (250, 400) lies 57 units up, dist is 0.633 and the altitude about
    // 25.3. This undoes HorizontalToView from the horizon upward; beyond radius 90 the altitude
    // turns negative along the same curve, not the linear one.
    altitude = std::atan2((1 - dist * dist) / (1 + dist * dist), 2 * dist / (1 + dist * dist)) * 180.0 / M_PI;
    // Adding 720 keeps the sum positive, since fmod would keep a negative sign; the result lies in
    // 0 to below 360. At the exact centre atan2(0, 0) is 0, so the azimuth comes out as 90.
    azimuth = std::fmod(450.0 - std::atan2(py, px) * 180.0 / M_PI + 720.0, 360.0);
  }
  void LoadViewSettings() override {}
  double GetFov() const override { return m_viewSize; }
  double GetViewWidth() const override { return m_viewWidth; }
  // Clearing hasFovTable gives the base a null table, for testing a view that has none.
  const VisMagTable* GetFovTable() const override { return hasFovTable ? &fovTable : nullptr; }
  double GetZoom() const override { return zoom; }
  int GetZoomDirection() const override { return zoomDirection; }
  CVisMagVar* GetVisMagVar() const override { return nullptr; }
  // No setting variables stand behind this view. A test whose code reads the star constants or
  // size overrides these three, as StarsView does.
  CSpinVar* GetStarK1Var() const override { return nullptr; }
  CSpinVar* GetStarK2Var() const override { return nullptr; }
  CSpinVar* GetStarSizeVar() const override { return nullptr; }
  void OnBodiesUpdated() override {}
  void SuspendSceneNotify() override { suspended = true; }
  void UpdateSkyColors(double) override {}
  void SetCameraPosition(double, double, double, bool) override {}
  bool OnDragRotate(int, int) override { return false; }
  bool OnDragPan(int, int) override { return true; }
  bool HandleViewCommand(int) override { return true; }
  void SetViewerSize(int width, int height) override { SetViewer(width, height); }
};

}  // namespace viewtest
