#include "views/SkyView.h"

#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "views/Sky.h"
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

constexpr double kSphereRadius = 22.0;  // scene units; the camera sits at its centre
constexpr double kAimDistance = 100.0;
constexpr double kMaxPanAngle = 89.9;  // degrees; the pole or the zenith itself has no "up"
constexpr double kNightSunAltitude = -85.0;

SbVec3f ToSb(const XYZ& v) { return SbVec3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)); }

bool IsNorthernObserver() { return g_options && g_options->Latitude && g_options->Latitude->value > 0.0; }

// The direction in which the altitude grows at (altitude, azimuth), as a unit scene vector: what is
// "up" in the picture there in the horizontal mount, and the limit of it at the zenith.
XYZ AltitudeTangent(double altitude, double azimuth, double s) {
  const double h = altitude * kDegToRad, A = azimuth * kDegToRad;
  return XYZ(-s * std::sin(h) * std::cos(A), std::cos(h), -std::sin(h) * std::sin(A));
}

bool Parallel(const XYZ& a, const XYZ& b) {
  XYZ ua = a, ub = b;
  ua.Normalize();
  ub.Normalize();
  return ua.Cross(ub).Length() < 1e-9;
}

double Dot(const XYZ& a, const XYZ& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v turned by `angle` (radians, right-handed) about the unit axis.
XYZ TurnAbout(const XYZ& v, const XYZ& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return v * c + axis.Cross(v) * s + axis * (Dot(axis, v) * (1.0 - c));
}

// A declination pushed past a pole stops just short of it, on its own side.
double LimitDeclination(double dec) {
  const double limit = kMaxPanAngle * kDegToRad;
  if (std::fabs(dec) > limit) return dec > 0 ? limit : -limit;
  return dec;
}

}  // namespace

C3DPanel::C3DPanel(wxWindow* parent) : CSatelliteCoinPanel(parent) {
  if (g_options) {
    COptions& o = *g_options;
    m_vars.starDrawType = o.SkyStarDrawType;
    m_vars.starColor = o.SkyStarColor;
    m_vars.starSize = o.SkyStarSize;
    m_vars.starK1 = o.SkyStarK1;
    m_vars.starK2 = o.SkyStarK2;
    m_vars.eqGrid = o.SkyEqGrid;
    m_vars.horGrid = o.SkyHorGrid;
    m_vars.font = o.SkyFont;
    m_vars.satColor = o.SkySatColor;
    m_vars.satMColor = o.SkySatMColor;
    m_vars.satMarkerSize = o.SkySatMarkerSize;
    m_vars.satPointSize = o.SkySatPointSize;
    m_vars.satDrawType = o.SkySatDrawType;
    m_vars.satTrackColor = o.SkySatTrackColor;
    m_vars.satTrackShadowColor = o.SkySatTrackShadowColor;
    m_vars.constelColor = o.SkyConstelColor;
    m_vars.constelNameColor = o.SkyConstelNameColor;
    m_vars.visMag = o.SkyVisMag;
    m_vars.satBox = o.SkySatBox;
    m_vars.milkyway = o.SkyMilkyway;
    m_vars.shadowLevel = o.SkyShadowlevel;
    m_vars.trackType = o.SkyTrackType;
    m_vars.timeTick = o.SkyTimeTick;
    m_vars.starNames = o.SkyStarNames;
  }
  // Below 15 pixels the Sun and the Moon are drawn as points.
  m_solarSystem->sun->minPixels = 15;
  m_solarSystem->moon->minPixels = 15;
  BuildScene();
}

C3DPanel::~C3DPanel() {
  m_skyGrid.clear();
  // The sky node goes with the scene, before the solar system that points at it.
  m_solarSystem->sky = nullptr;
}

void C3DPanel::BuildScene() {
  InitScene();
  SoSeparator* root = GetRoot();
  auto* camera = new SoPerspectiveCamera;
  camera->farDistance = 23.5f;
  camera->position.setValue(0, 0, 0);
  SetCamera(camera);
  root->addChild(camera);
  // The texts of the frame are placed afresh: nothing of the last frame's places is kept.
  root->addChild(new CGLBeginTexts(this));

  if (viewsettings::DrawSky()) {
    m_sky = new CSky(this);
    // Referenced until the scene holds it, a few nodes further on.
    m_sky->ref();
    m_solarSystem->sky = m_sky;
  }
  auto* stars = new CStars3DCoin(m_sky, this);
  SetStarField(stars);
  root->addChild(stars->GetNode());
  root->addChild(new CGLRenderMeas(this));
  root->addChild(new CGLRenderSolarSystem(this, m_solarSystem.get()));
  root->addChild(new CGLRenderRealMoon(this));
  // The sky adds its light over the stars and bodies drawn before it, so a bright sky drowns them.
  if (m_sky) {
    root->addChild(m_sky);
    m_sky->unrefNoDelete();
  }
  m_solarSystem->noOutlines = true;  // the sky view draws textured bodies, not outlines
  m_solarSystem->sun->colour[0] = m_solarSystem->sun->colour[1] = m_solarSystem->sun->colour[2] = 1.0;
  root->addChild(new CGLRenderGrids(this));
  root->addChild(new CGLRenderConstellations(this));
  root->addChild(new CGLRenderMilkyway(this));
  root->addChild(new CGLRenderAntisolar(this));
  root->addChild(new CGLRenderTrack(this));
  root->addChild(AddSatLayer());
  if (viewsettings::DrawSurface()) {
    m_surface = new CGLRenderSurface(this);
    root->addChild(m_surface);
  }
  root->addChild(AddAzimuthLayer());
  root->addChild(new CGLRenderDistance(this));
  if (viewsettings::DrawHud()) root->addChild(AddHudLayer());
  root->addChild(new CGLRenderFinder(this));
  // Last, over everything: the texts every layer handed in, in their order of importance.
  root->addChild(new CGLRenderTexts(this));
  SetSceneReady(true);
}

// ---- Switches ----

void C3DPanel::SetMountType(int type) {
  viewsettings::StoreRadio(g_options ? g_options->SkyMountType : nullptr, type);
}
int C3DPanel::GetMountType() const { return viewsettings::Radio(g_options ? g_options->SkyMountType : nullptr, 2); }
void C3DPanel::SetFlipHorizontal(bool on) {
  const bool changed = on != IsFlipHorizontal();
  viewsettings::StoreBool(g_options ? g_options->SkyFlipHorizontal : nullptr, on);
  // The tick that follows a flip colours the sky grid for the mirrored picture at once, rather than
  // minutes of model time later.
  if (changed) m_skyColourTime = 0.0;
}
bool C3DPanel::IsFlipHorizontal() const { return viewsettings::Bool(g_options ? g_options->SkyFlipHorizontal : nullptr); }
void C3DPanel::SetFlipVertical(bool on) {
  viewsettings::StoreBool(g_options ? g_options->SkyFlipVertical : nullptr, on);
}
bool C3DPanel::IsFlipVertical() const { return viewsettings::Bool(g_options ? g_options->SkyFlipVertical : nullptr); }
bool C3DPanel::IsDaylight() const { return viewsettings::Bool(g_options ? g_options->SkyDaylight : nullptr); }

double C3DPanel::FlipSign() const { return IsFlipHorizontal() ? -1.0 : 1.0; }

// ---- Daylight ----

void C3DPanel::SetDaylight(bool on) {
  if (!g_astroEngine) return;
  viewsettings::StoreBool(g_options ? g_options->SkyDaylight : nullptr, on);
  const CPlanet* sun = m_solarSystem->sun;
  const CPlanet* moon = m_solarSystem->moon;
  if (on) {
    if (m_sky) m_sky->SetSunPosition(sun->altitude, sun->azimuth, moon->altitude, moon->azimuth);
    if (m_surface) {
      double rgb[3];
      GroundColour(sun->altitude, rgb);
      m_surface->SetColour(rgb[0], rgb[1], rgb[2]);
    }
  } else {
    if (m_sky) m_sky->SetSunPosition(kNightSunAltitude, sun->azimuth, moon->altitude, moon->azimuth);
    if (m_surface) m_surface->SetColour(0.09, 0.09, 0.3);
  }
  if (m_sky) UpdateSkyGrid(false);
  UpdateViewObjects();
  TouchScene(true);
}

void C3DPanel::UpdateSkyColors(double) {
  if (!IsDaylight()) return;
  const CPlanet* sun = m_solarSystem->sun;
  const CPlanet* moon = m_solarSystem->moon;
  if (m_sky) {
    m_sky->SetSunPosition(sun->altitude, sun->azimuth, moon->altitude, moon->azimuth);
    UpdateSkyGrid(true);
  }
  if (m_surface) {
    double rgb[3];
    GroundColour(sun->altitude, rgb);
    m_surface->SetColour(rgb[0], rgb[1], rgb[2]);
  }
}

// ---- Projection ----

XYZ C3DPanel::HorizontalToView(double altitude, double azimuth, double depth) {
  return SphericalToXYZ(altitude * kDegToRad, azimuth * kDegToRad, kSphereRadius - depth, 0.0, FlipSign());
}

void C3DPanel::ScreenToHorizontal(int x, int y, double& altitude, double& azimuth) {
  const XYZ d = PixelToDirection(x, y);
  double lat, lon;
  CartesianToSpherical(d.x, d.z, d.y, lat, lon, FlipSign());
  altitude = lat * kRadToDeg;
  azimuth = WrapDegrees(lon * kRadToDeg);
}

void C3DPanel::CalcViewExtent() {
  if (!AreMatricesValid()) return;
  int w, h;
  GetViewportSize(w, h);
  double alt, az, alt2, az2;
  ScreenToHorizontal(0, 0, alt, az);
  m_viewRadius =
      AngularSeparationDeg(alt * kDegToRad, az * kDegToRad, m_centerAltitude * kDegToRad, m_centerAzimuth * kDegToRad);
  ScreenToHorizontal(0, h / 2, alt, az);
  ScreenToHorizontal(w, h / 2, alt2, az2);
  m_viewWidth = AngularSeparationDeg(alt * kDegToRad, az * kDegToRad, alt2 * kDegToRad, az2 * kDegToRad);
}

// ---- Camera ----

void C3DPanel::PointCamera(const XYZ& target, const XYZ& up, bool refresh) {
  if (SoCamera* camera = GetCamera()) camera->pointAt(ToSb(target), ToSb(up));
  UpdateViewMatrices();
  // The view radius is measured from the centre: it must be measured from the new one.
  CalcViewExtent();
  if (refresh && (target != m_lastTarget || up != m_lastUp)) {
    if (m_sky) UpdateSkyGrid(false);
    UpdateViewObjects();
    m_lastTarget = target;
    m_lastUp = up;
  }
}

void C3DPanel::LookAtHorizontalMount(double elevation, double azimuth, bool refresh) {
  const double s = FlipSign(), v = IsFlipVertical() ? -1.0 : 1.0;
  const XYZ target = SphericalToXYZ(elevation * kDegToRad, azimuth * kDegToRad, kAimDistance, 0.0, s);
  XYZ up(0.0, v, 0.0);
  // Straight up the zenith gives no direction for the top of the picture: take the limit.
  if (Parallel(target, up)) up = AltitudeTangent(elevation, azimuth, s) * v;
  PointCamera(target, up, refresh);
}

XYZ C3DPanel::EquatorialUp() const {
  const double poleDec = (IsNorthernObserver() ? 90.0 : -90.0) * kDegToRad;
  double poleAlt, poleAz;
  RaDecToAltAz(GetFrameTime(), 0.0, poleDec, poleAlt, poleAz);
  XYZ up = SphericalToXYZ(poleAlt * kDegToRad, poleAz * kDegToRad, kAimDistance, 0.0, FlipSign());
  up.Normalize();
  return up * (IsFlipVertical() ? -1.0 : 1.0);
}

C3DPanel::LookBasis C3DPanel::GetLookBasis() const {
  const bool equatorial = GetMountType() != 2;
  const XYZ up = equatorial ? EquatorialUp() : XYZ(0.0, 0.0, 0.0);
  return {equatorial ? 1.0 : 0.0, FlipSign(), IsFlipVertical() ? -1.0 : 1.0, up.x, up.y, up.z};
}

void C3DPanel::LookAt(double elevation, double azimuth, bool refresh) {
  m_centerAzimuth = WrapDegrees(azimuth);
  m_centerAltitude = std::max(elevation, 0.0);
  elevation = m_centerAltitude;
  azimuth = m_centerAzimuth;
  if (GetMountType() == 2) {
    LookAtHorizontalMount(elevation, azimuth, refresh);
  } else {
    const double s = FlipSign(), v = IsFlipVertical() ? -1.0 : 1.0;
    XYZ up = EquatorialUp();
    const XYZ target = SphericalToXYZ(elevation * kDegToRad, azimuth * kDegToRad, kAimDistance, 0.0, s);
    // Looking at the pole itself: the top of the picture is where the altitude grows.
    if (Parallel(target, up)) up = AltitudeTangent(elevation, azimuth, s) * v;
    PointCamera(target, up, refresh);
  }
  NoteLookBasis();
  UpdateHudFovCenter(elevation, azimuth);
  NoteGuidedCentre();
}

void C3DPanel::SetZoom(double fov, bool refresh) {
  m_viewSize = std::clamp(fov, 0.1, 100.0);
  UpdateLimitingMagnitude();
  UpdateBodyRefreshInterval();
  if (SoCamera* camera = GetCamera())
    static_cast<SoPerspectiveCamera*>(camera)->heightAngle = static_cast<float>(m_viewSize * kDegToRad);
  UpdateViewMatrices();
  CalcViewExtent();
  if (refresh) {
    if (m_sky) UpdateSkyGrid(false);
    UpdateViewObjects();
  }
  UpdateHudFov(GetFov(), GetViewWidth());
  UpdateHudFovCenter(m_centerAltitude, m_centerAzimuth);
  UpdateHudVisMag(m_limitingMagnitude);
  if (IsTrackModeOn() && IsTimeTicksOn()) SelectShownLabels();
}

void C3DPanel::ResetView(bool refresh) {
  SetCameraPosition(0.0, 0.0, 0.0, false);
  LookAt(0.0, 0.0, false);
  const VisMagTable* table = GetFovTable();
  SetZoom(table && !table->empty() ? table->front().key : 100.0, refresh);
}

void C3DPanel::SetCameraPosition(double x, double y, double z, bool refresh) {
  if (SoCamera* camera = GetCamera())
    camera->position.setValue(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  UpdateViewMatrices();
  const XYZ position(x, y, z);
  if (refresh && position != m_lastPosition) {
    if (m_sky) UpdateSkyGrid(false);
    UpdateViewObjects();
    m_lastPosition = position;
  }
}

void C3DPanel::SetViewerSize(int width, int height) {
  CSatelliteCoinPanel::SetViewerSize(width, height);
  m_skyGrid.clear();
  const int columns = width / m_cellSize + 2, rows = height / m_cellSize + 1;
  if (columns > 0 && rows > 0) {
    m_gridColumns = columns;
    m_gridRows = rows;
    m_skyGrid.assign(static_cast<size_t>(columns) * rows, SkyGridRecord{});
  } else {
    m_gridColumns = m_gridRows = 0;
  }
  if (AreMatricesValid()) {
    UpdateSkyGrid(false);
    UpdateViewObjects();
    TouchScene(true);
  }
}

void C3DPanel::LoadViewSettings() {
  double elevation, azimuth, fov;
  if (!viewsettings::LoadFovPosition("Sky", 0.0, 0.0, 120.0, elevation, azimuth, fov)) return;
  // The centre first, as every view takes a place: the chart's field depends on it.
  LookAt(elevation, azimuth, false);
  SetFov(fov, false);
  NoteLoadedPlace();
}

void C3DPanel::SaveViewSettings() {
  if (IsAtLoadedPlace()) return;
  viewsettings::SaveFovPosition("Sky", m_centerAltitude, m_centerAzimuth, GetFov());
}

// ---- Panning ----

bool C3DPanel::HandleViewCommand(int command) {
  if (command < kViewKeyLeft || command > kViewKeyDown) return true;
  const double s = FlipSign(), v = IsFlipVertical() ? -1.0 : 1.0;
  const double d = 2.0 * m_viewSize / 45.0;  // degrees
  if (GetMountType() != 1) {
    double elevation = m_centerAltitude, azimuth = m_centerAzimuth;
    switch (command) {
      case kViewKeyLeft: azimuth -= v * s * d; break;
      case kViewKeyRight: azimuth += v * s * d; break;
      case kViewKeyUp: elevation += v * d; break;
      case kViewKeyDown: elevation -= v * d; break;
    }
    LookAt(std::min(elevation, kMaxPanAngle), azimuth, true);
    return true;
  }
  // In the equatorial mount the top of the picture points to the visible pole, the south pole for an
  // observer on the equator or south of it: the keys move along the picture's axes there too.
  const double p = IsNorthernObserver() ? 1.0 : -1.0;
  const double t = GetFrameTime();
  double ra, dec, hourAngle;
  AltAzToRaDec(t, m_centerAltitude, m_centerAzimuth, ra, dec, hourAngle);
  const double step = d * kDegToRad;
  switch (command) {
    case kViewKeyLeft: ra += p * v * s * step; break;
    case kViewKeyRight: ra -= p * v * s * step; break;
    case kViewKeyUp: dec += p * v * step; break;
    case kViewKeyDown: dec -= p * v * step; break;
  }
  double altitude, azimuth;
  RaDecToAltAz(t, ra, LimitDeclination(dec), altitude, azimuth);
  LookAt(altitude, azimuth, true);
  return true;
}

bool C3DPanel::OnDragPan(int x, int y) {
  // The sky direction that was under the pointer when the drag began is brought under the pointer,
  // and the camera turns only as the mount turns it (about the mount's pole, and towards or away
  // from it). The picture so follows the pointer, and where a drag ends depends on where the
  // pointer is, not on the motions that took it there, also where the mount's limits stop it: every
  // step is worked out from the view at the press, so that a drag that went into a limit and came
  // back ends where it began.
  const double shownAltitude = m_centerAltitude, shownAzimuth = m_centerAzimuth;
  if (!m_dragMoved) {
    m_dragAnchor = PixelToDirection(m_dragFromX, m_dragFromY);
    m_dragStartAltitude = m_centerAltitude;
    m_dragStartAzimuth = m_centerAzimuth;
  } else {
    LookAt(m_dragStartAltitude, m_dragStartAzimuth, false);
  }
  // A step that cannot be worked out leaves the view where the last one put it.
  auto stay = [&] {
    if (m_dragMoved) LookAt(shownAltitude, shownAzimuth, false);
    return false;
  };
  const XYZ& from = m_dragAnchor;
  const XYZ to = PixelToDirection(x, y);
  if (from.LengthSquared() == 0.0 || to.LengthSquared() == 0.0) return stay();
  const bool horizontal = GetMountType() == 2;
  XYZ pole = horizontal ? XYZ(0.0, 1.0, 0.0) : EquatorialUp();
  pole.Normalize();
  const XYZ centre = SphericalToXYZ(m_centerAltitude * kDegToRad, m_centerAzimuth * kDegToRad, 1.0, 0.0, FlipSign());
  // The camera's sideways axis, square to the pole; looking along the pole, the picture's own.
  XYZ side = centre.Cross(pole);
  if (side.Length() < 1e-9) {
    SbVec3f own(1, 0, 0);
    if (SoCamera* camera = GetCamera()) camera->orientation.getValue().multVec(SbVec3f(1, 0, 0), own);
    side = XYZ(own[0], own[1], own[2]);
    side = side - pole * Dot(side, pole);
  }
  side.Normalize();
  if (side.LengthSquared() == 0.0) return stay();

  // The tilt about the sideways axis that gives `to` the height over the pole's equator that `from`
  // has; of the two, the smaller one.
  const XYZ across = side.Cross(pole);
  const double b = Dot(to, pole), c = Dot(to, across);
  const double phase = std::atan2(c, b);
  const double reach = std::acos(std::clamp(Dot(from, pole) / std::max(std::hypot(b, c), 1e-12), -1.0, 1.0));
  double tilt = std::remainder(reach - phase, 2.0 * kPi);
  const double other = std::remainder(-reach - phase, 2.0 * kPi);
  if (std::fabs(other) < std::fabs(tilt)) tilt = other;
  // The centre's angle from the pole, signed about the sideways axis, changes by the tilt. It stays
  // short of the pole (and of the other pole), on its own side of them, and in the horizontal mount
  // not below the horizon. A centre on the pole's line may leave it either way.
  double start = std::atan2(Dot(centre, across), Dot(centre, pole));
  const bool onAxis = std::fabs(std::sin(start)) < 1e-12;
  if (onAxis && std::fabs(start) > 1.0 && tilt > 0.0) start -= 2.0 * kPi;
  const double sense = onAxis && std::fabs(start) < 1.0 ? (tilt >= 0.0 ? 1.0 : -1.0) : (start > 0.0 ? 1.0 : -1.0);
  const double nearest = (90.0 - kMaxPanAngle) * kDegToRad;
  const double farthest = (horizontal ? 90.0 : 90.0 + kMaxPanAngle) * kDegToRad;
  const double fromPole = sense * start;
  tilt = sense * std::clamp(sense * (start + tilt), std::min(nearest, fromPole), std::max(farthest, fromPole)) - start;

  // Then the turn about the pole that takes the tilted `to` round to `from`.
  const XYZ tilted = TurnAbout(to, side, tilt);
  const XYZ a = tilted - pole * Dot(tilted, pole), f = from - pole * Dot(from, pole);
  const double turn =
      a.LengthSquared() > 1e-18 && f.LengthSquared() > 1e-18 ? std::atan2(Dot(pole, a.Cross(f)), Dot(a, f)) : 0.0;
  const XYZ aim = TurnAbout(TurnAbout(centre, side, tilt), pole, turn);
  double altitude, azimuth;
  CartesianToSpherical(aim.x, aim.z, aim.y, altitude, azimuth, FlipSign());
  LookAt(altitude * kRadToDeg, WrapDegrees(azimuth * kRadToDeg), true);
  return true;
}
