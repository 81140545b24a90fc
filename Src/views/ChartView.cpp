#include "views/ChartView.h"

#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/AngleMath.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "views/StarField.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewSettings.h"
#include "views/layers/BodyLayers.h"
#include "views/layers/FigureLayers.h"
#include "views/layers/GridLayers.h"
#include "views/layers/SatLayers.h"
#include "views/layers/TextLayers.h"
#include "views/layers/ToolLayers.h"

namespace {

constexpr double kCameraHeight = 10.0;      // above the chart plane, scene units
constexpr double kHorizonDiameter = 180.0;  // scene units
constexpr double kMinZoom = 100.0, kMaxZoom = 190000.0;
// Halvings of the zoom range that reach the resolution of a double.
constexpr int kFovTrials = 64;
// A measured field this close (relative) to the field asked is the field asked: the measure cannot
// tell them apart, and what was asked is what is shown, stored and shown again in the dialog.
constexpr double kSameFov = 1e-9;

SoOrthographicCamera* Ortho(SoCamera* camera) { return static_cast<SoOrthographicCamera*>(camera); }

}  // namespace

C2DPanel::C2DPanel(wxWindow* parent) : CSatelliteCoinPanel(parent) {
  m_viewSize = m_zoomBase;
  if (g_options) {
    COptions& o = *g_options;
    m_vars.starDrawType = o.ChartStarDrawType;
    m_vars.starColor = o.ChartStarColor;
    m_vars.starSize = o.ChartStarSize;
    m_vars.starK1 = o.ChartStarK1;
    m_vars.starK2 = o.ChartStarK2;
    m_vars.eqGrid = o.ChartEqGrid;
    m_vars.horGrid = o.ChartHorGrid;
    m_vars.font = o.ChartFont;
    m_vars.satColor = o.ChartSatColor;
    m_vars.satMColor = o.ChartSatMColor;
    m_vars.satMarkerSize = o.ChartSatMarkerSize;
    m_vars.satPointSize = o.ChartSatPointSize;
    m_vars.satDrawType = o.ChartSatDrawType;
    m_vars.satTrackColor = o.ChartSatTrackColor;
    m_vars.satTrackShadowColor = o.ChartSatTrackShadowColor;
    m_vars.constelColor = o.ChartConstelColor;
    m_vars.constelNameColor = o.ChartConstelNameColor;
    m_vars.visMag = o.ChartVisMag;
    m_vars.satBox = o.ChartSatBox;
    m_vars.milkyway = o.ChartMilkyway;
    m_vars.shadowLevel = o.ChartShadowlevel;
    m_vars.trackType = o.ChartTrackType;
    m_vars.timeTick = o.ChartTimeTick;
    m_vars.starNames = o.ChartStarNames;
  }
  BuildScene();
  // Below 15 pixels the Sun and the Moon are drawn as points.
  m_solarSystem->sun->minPixels = 15;
  m_solarSystem->moon->minPixels = 15;
}

C2DPanel::~C2DPanel() = default;

void C2DPanel::BuildScene() {
  InitScene();
  SoSeparator* root = GetRoot();
  m_solarSystem->noOutlines = false;  // the chart draws the bodies' outlines

  auto* camera = new SoOrthographicCamera;
  camera->farDistance = 100.0f;
  camera->position.setValue(0.0f, 0.0f, static_cast<float>(kCameraHeight));
  camera->height = static_cast<float>(m_viewSize);
  SetCamera(camera);
  root->addChild(camera);
  // The texts of the frame are placed afresh: nothing of the last frame's places is kept.
  root->addChild(new CGLBeginTexts(this));

  root->addChild(new CGLRenderChartLines(this));
  root->addChild(new CGLRenderConstellations(this));
  root->addChild(new CGLRenderMilkyway(this));
  root->addChild(new CGLRenderAntisolar(this));
  auto* stars = new CStars2DCoin(this);
  SetStarField(stars);
  root->addChild(stars->GetNode());
  root->addChild(new CGLRenderSolarSystem2D(this, m_solarSystem.get()));
  root->addChild(new CGLRenderTrack(this));
  root->addChild(AddSatLayer());
  root->addChild(AddAzimuthLayer());
  root->addChild(new CGLRenderDistance(this));
  if (viewsettings::DrawHud()) root->addChild(AddHudLayer());
  root->addChild(new CGLRenderFinder(this));
  root->addChild(new CGLRenderMeas(this));
  // Last, over everything: the texts every layer handed in, in their order of importance.
  root->addChild(new CGLRenderTexts(this));
  SetSceneReady(true);
}

double C2DPanel::MirrorSign() const {
  return g_options && g_options->ChartInvertMap && g_options->ChartInvertMap->value ? -1.0 : 1.0;
}

// ---- Projection ----

void C2DPanel::HorizontalToChart(double altitude, double azimuth, double& x, double& y) const {
  HorizontalToStereographic(altitude, azimuth, MirrorSign(), x, y);
}

void C2DPanel::ChartToHorizontal(double x, double y, double& altitude, double& azimuth) const {
  StereographicToHorizontal(x, y, MirrorSign(), altitude, azimuth);
}

bool C2DPanel::IsPixelAboveHorizon(const XYZ& nearPoint, const XYZ&) const {
  return std::hypot(nearPoint.x, nearPoint.y) < kHorizonDiameter / 2.0;
}

XYZ C2DPanel::HorizontalToView(double altitude, double azimuth, double depth) {
  double x, y;
  HorizontalToChart(altitude, azimuth, x, y);
  return XYZ(x, y, depth);
}

void C2DPanel::ScreenToHorizontal(int x, int y, double& altitude, double& azimuth) {
  double nx, ny;
  PixelToViewPlane(x, y, nx, ny);
  altitude = azimuth = 0.0;
  if (!GetCamera()) return;
  // The camera's own (square) volume: the viewport's extra width lies outside it, at nx < 0 or > 1.
  // It is worked out from the camera's place and size as they were set, to every digit: the camera
  // keeps floats, and a field measured from those would not come back as the field asked.
  const double phi = GetChartRotation(), c = std::cos(phi), n = std::sin(phi);
  const double right = (nx - 0.5) * m_viewSize, up = (ny - 0.5) * m_viewSize;
  ChartToHorizontal(m_cameraX + right * c - up * n, m_cameraY + right * n + up * c, altitude, azimuth);
}

void C2DPanel::CalcViewExtent() {
  int w, h;
  GetViewportSize(w, h);
  double radius = 0.0;
  const int corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  for (const auto& c : corners) {
    double alt, az;
    ScreenToHorizontal(c[0], c[1], alt, az);
    radius = std::max(radius, AngularSeparationOfDegrees(std::max(alt, 0.0), az, m_centerAltitude, m_centerAzimuth));
  }
  m_viewRadius = std::min(radius, 180.0);

  const int cx = w / 2, cy = h / 2;
  double centreAlt, centreAz, alt1, az1, alt2, az2;
  ScreenToHorizontal(cx, cy, centreAlt, centreAz);
  ScreenToHorizontal(cx, h, alt1, az1);
  ScreenToHorizontal(cx, 0, alt2, az2);
  m_fov = AngularSeparationOfDegrees(alt1, az1, centreAlt, centreAz) +
          AngularSeparationOfDegrees(centreAlt, centreAz, alt2, az2);
  if (std::fabs(m_fov - m_fovAsked) <= kSameFov * m_fovAsked) m_fov = m_fovAsked;
  ScreenToHorizontal(0, cy, alt1, az1);
  ScreenToHorizontal(w, cy, alt2, az2);
  m_viewWidth = AngularSeparationOfDegrees(alt1, az1, centreAlt, centreAz) +
                AngularSeparationOfDegrees(centreAlt, centreAz, alt2, az2);
}

// ---- Camera ----

void C2DPanel::ShowZoom(double zoom) {
  m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  m_viewSize = m_zoomBase / (m_zoom * 0.01);
  if (SoCamera* camera = GetCamera()) Ortho(camera)->height = static_cast<float>(m_viewSize);
  CalcViewExtent();
}

void C2DPanel::SetZoom(double zoom, bool refresh) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  ShowZoom(zoom);
  UpdateLimitingMagnitude();
  UpdateBodyRefreshInterval();
  // Zoomed out beyond the horizon circle the chart is centred on the zenith.
  if (m_viewSize > kHorizonDiameter && !IsSatelliteLocked()) SetCameraPosition(0.0, 0.0, 0.0, true);
  if (refresh && zoom != m_lastZoom) {
    UpdateViewObjects();
    m_lastZoom = zoom;
  }
  UpdateHudVisMag(m_limitingMagnitude);
  UpdateHudFov(GetFov(), GetViewWidth());
  UpdateHudFovCenter(m_centerAltitude, m_centerAzimuth);
  if (IsTrackModeOn() && IsTimeTicksOn()) SelectShownLabels();
}

void C2DPanel::SetFov(double fov, bool refresh) {
  const VisMagTable* table = GetFovTable();
  if (!table || table->size() < 2) return;
  m_fovAsked = std::numeric_limits<double>::quiet_NaN();  // the trials are measured as they are
  // The chart plane is stretched away from the zenith: the same zoom shows a narrower field there than
  // at the zenith. The zoom is therefore found where the chart looks now, and no trial moves the camera
  // (a trial wide enough to hold the whole horizon circle would otherwise put the zenith in the
  // centre). It is found to the last digits of the measure, so that a stored field comes back as it
  // was stored, and stored again unchanged.
  double a = table->back().key, b = table->front().key;  // zooms of the narrowest and the widest field
  double zoom = (a + b) / 2.0;
  // The rounding of the measure makes it step unevenly in the last digits: the closest trial is kept.
  double closest = zoom, miss = std::numeric_limits<double>::infinity();
  for (int trial = 0; trial < kFovTrials; ++trial) {
    ShowZoom(zoom);
    const double got = GetFov();
    if (std::fabs(got - fov) < miss) {
      closest = zoom;
      miss = std::fabs(got - fov);
    }
    if (got == fov) break;
    if (fov > got)
      a = zoom;
    else
      b = zoom;
    const double next = (a + b) / 2.0;
    if (next == a || next == b) break;
    zoom = next;
  }
  m_fovAsked = fov;
  SetZoom(closest, refresh);
}

void C2DPanel::ResetView(bool refresh) {
  SetCameraPosition(0.0, 0.0, 0.0, false);
  if (SoCamera* camera = GetCamera()) camera->orientation = SbRotation(SbVec3f(0, 0, 1), 0.0f);
  const VisMagTable* table = GetFovTable();
  SetZoom(table && !table->empty() ? table->front().key : 100.0, refresh);
}

void C2DPanel::LookAt(double elevation, double azimuth, bool refresh) {
  double x, y, altitude, around;
  HorizontalToChart(elevation, azimuth, x, y);
  ChartToHorizontal(x, y, altitude, around);
  // The way through the chart plane and back brings the centre a rounding away from the one asked
  // (El 30 comes back as 30.00000000000001): where it is the same place, the centre asked is kept, so
  // that it is stored and shown again as it was typed. Beyond the range (an elevation over 90) the
  // place the chart looks at is kept.
  constexpr double kSamePlace = 1e-9;
  if (std::fabs(altitude - elevation) <= kSamePlace &&
      (altitude >= 90.0 - kSamePlace || std::fabs(std::remainder(around - azimuth, 360.0)) <= kSamePlace)) {
    altitude = elevation;
    around = WrapDegrees(azimuth);
  }
  PlaceCamera(x, y, altitude, around, refresh);
  // The same zoom shows another field at another centre.
  UpdateHudFov(GetFov(), GetViewWidth());
  UpdateHudFovCenter(m_centerAltitude, m_centerAzimuth);
}

void C2DPanel::SetCameraPosition(double x, double y, double, bool refresh) {
  double altitude, azimuth;
  ChartToHorizontal(x, y, altitude, azimuth);
  // The zenith itself has no azimuth: a chart centred there (zoomed out past the horizon circle)
  // keeps the one it had, as it was asked or kept.
  PlaceCamera(x, y, altitude, x != 0.0 || y != 0.0 ? azimuth : m_centerAzimuth, refresh);
}

void C2DPanel::PlaceCamera(double x, double y, double altitude, double azimuth, bool refresh) {
  if (SoCamera* camera = GetCamera())
    camera->position.setValue(static_cast<float>(x), static_cast<float>(y), static_cast<float>(kCameraHeight));
  m_cameraX = x;
  m_cameraY = y;
  m_centerAltitude = altitude;
  m_centerAzimuth = azimuth;
  NoteLookBasis();
  CalcViewExtent();
  NoteGuidedCentre();
  const XYZ position(x, y, 0.0);
  if (refresh && position != m_lastPosition) {
    UpdateViewObjects();
    m_lastPosition = position;
  }
}

bool C2DPanel::KeepsZenithCentred() const { return m_viewSize > kHorizonDiameter && !IsSatelliteLocked(); }

double C2DPanel::GetChartRotation() const {
  SoCamera* camera = GetCamera();
  if (!camera) return 0.0;
  SbVec3f axis;
  float angle = 0.0f;
  camera->orientation.getValue().getValue(axis, angle);
  // The same turn may come back about the opposite axis.
  double roll = axis[2] < 0.0f ? -angle : angle;
  if (roll < 0.0) roll += 2.0 * kPi;
  return roll;
}

void C2DPanel::LoadViewSettings() {
  double elevation, azimuth, fov;
  if (!viewsettings::LoadFovPosition("Chart", 90.0, 0.0, 200.0, elevation, azimuth, fov)) return;
  // The centre first: the field depends on it.
  LookAt(elevation, azimuth, false);
  SetFov(fov, false);
  NoteLoadedPlace();
}

void C2DPanel::SaveViewSettings() {
  if (IsAtLoadedPlace()) return;
  viewsettings::SaveFovPosition("Chart", m_centerAltitude, m_centerAzimuth, GetFov());
}

// ---- Panning and rotating ----

bool C2DPanel::HandleViewCommand(int command) {
  switch (command) {
    case kViewKeyLeft: PanChart(50, 0); break;
    case kViewKeyRight: PanChart(-50, 0); break;
    case kViewKeyUp: PanChart(0, -50); break;
    case kViewKeyDown: PanChart(0, 50); break;
    default: break;
  }
  return true;
}

// The chart plane moves by the pointer's travel since the press, from where it stood at the press:
// the point under the pointer stays under it, and where a drag ends depends only on where the pointer
// is, also where the zenith's limit stopped the drag on its way.
bool C2DPanel::OnDragPan(int x, int y) {
  if (!m_dragMoved) {
    m_panStartX = m_cameraX;
    m_panStartY = m_cameraY;
    m_panPressX = m_dragFromX;
    m_panPressY = m_dragFromY;
  }
  return PanChartFrom(m_panStartX, m_panStartY, x - m_panPressX, y - m_panPressY);
}

bool C2DPanel::OnDragRotate(int x, int y) {
  RotateChart(x - m_dragFromX, y - m_dragFromY);
  return false;
}

bool C2DPanel::PanChart(int dx, int dy) { return PanChartFrom(m_cameraX, m_cameraY, dx, dy); }

bool C2DPanel::PanChartFrom(double x, double y, int dx, int dy) {
  SoCamera* camera = GetCamera();
  if (!camera) return false;
  int w, h;
  GetViewportSize(w, h);
  if (h <= 0) return false;
  const double t = m_viewSize, s = t / h;  // scene units per pixel
  const double phi = GetChartRotation();
  const double c = std::cos(phi), n = std::sin(phi);
  auto updateHud = [this] {
    UpdateHudFov(GetFov(), GetViewWidth());
    UpdateHudFovCenter(m_centerAltitude, m_centerAzimuth);
  };

  // The whole horizon circle fits: the chart stays on the zenith.
  if (t > kHorizonDiameter) {
    if (m_cameraX == 0.0 && m_cameraY == 0.0) return false;
    SetCameraPosition(0.0, 0.0, 0.0, true);
    updateHud();
    return true;
  }

  // Where the zenith lies from the centre along the picture's axes, in scene units, at the start and
  // after the move. The move takes the zenith no farther than the horizon circle's radius from the
  // centre along an axis; one that begins farther out is only kept from going farther still.
  const double half = kHorizonDiameter / 2.0;
  const double H0 = -(x * c + y * n), V0 = -(-x * n + y * c);
  const double H = std::clamp(H0 + s * dx, std::min(-half, H0), std::max(half, H0));
  const double V = std::clamp(V0 + s * dy, std::min(-half, V0), std::max(half, V0));
  const bool limited = H != H0 + s * dx || V != V0 + s * dy;
  SetCameraPosition(-(H * c - V * n), -(H * n + V * c), 0.0, true);
  updateHud();
  return !limited;
}

bool C2DPanel::RotateChart(int dx, int) {
  SoCamera* camera = GetCamera();
  if (!camera) return false;
  const double F = m_viewSize;
  // Finer turns the closer the chart is zoomed in, radians per pixel of drag.
  const double divisor = F < 2 ? 3200 : F < 5 ? 1800 : F < 10 ? 1200 : F < 15 ? 800 : F < 20 ? 400 : 200;
  const double delta = dx / divisor;
  double roll = GetChartRotation() - delta;
  if (roll < 0.0)
    roll += 2.0 * kPi;
  else if (roll >= 2.0 * kPi)
    roll -= 2.0 * kPi;
  camera->orientation = SbRotation(SbVec3f(0, 0, 1), static_cast<float>(roll));

  // The centre turns about the zenith with the picture.
  const double rho = std::hypot(m_cameraX, m_cameraY);
  double altitude, azimuth;
  EquidistantToHorizontal(m_cameraX, m_cameraY, altitude, azimuth);
  const double turned = (azimuth + delta * kRadToDeg) * kDegToRad;
  SetCameraPosition(rho * std::sin(turned), rho * std::cos(turned), 0.0, true);
  UpdateHudFov(GetFov(), GetViewWidth());
  UpdateHudFovCenter(m_centerAltitude, m_centerAzimuth);
  return false;
}
