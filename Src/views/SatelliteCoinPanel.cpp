/*
 * Hosts a Coin scene graph in a render area inside a wxWidgets panel, and answers the panel's
 * settings queries from the m_vars table. InitScene must run before the layers and the camera have
 * a root to hang on; a subclass then supplies the camera through SetCamera. A size change goes to
 * the render area first, then to the matrices, then to the extent and the head-up display, because
 * each step reads what the one before it left. Mouse events travel the other way, from the scene's
 * callback node to whichever panel the host reports as active. The getters tolerate a missing
 * variable by answering a fixed fallback.
 */
#include "views/SatelliteCoinPanel.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>

#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "platform/sowin/SoWin.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "views/GLTextFont.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewSettings.h"
#include "views/layers/FigureLayers.h"
#include "views/layers/SatLayers.h"
#include "views/layers/ToolLayers.h"

namespace {

constexpr const char* kFontFile = "font.ttf";

// Empty while the options do not exist, so a layer made that early gets blank captions instead of
// a crash.
wxString Caption(const char* key) { return g_options ? g_options->Translate(key) : wxString(); }

void SplitColour(const wxColour& c, int& r, int& g, int& b) {
  r = c.Red();
  g = c.Green();
  b = c.Blue();
}

// The three helpers below give the same colour in the form a caller needs: bytes, fractions from 0
// to 1, or ints. Without a variable each one answers white. The cast here keeps only the low eight
// bits, so components have to lie in 0 to 255; 256 would come out as 0.
void Bytes(const CCustom2Var* var, unsigned char rgb[3]) {
  rgb[0] = var ? static_cast<unsigned char>(var->red) : 255;
  rgb[1] = var ? static_cast<unsigned char>(var->green) : 255;
  rgb[2] = var ? static_cast<unsigned char>(var->blue) : 255;
}

void Fractions(const CCustom2Var* var, double& r, double& g, double& b) {
  if (var) {
    var->GetRGB(r, g, b);
  } else {
    r = g = b = 1.0;
  }
}

// Same fallback for the plain colour variables, which the track and track shadow colours use; the
// overload is picked by the type of the pointer in m_vars.
void Fractions(const CColorVar* var, double& r, double& g, double& b) {
  if (var) {
    var->GetRGB(r, g, b);
  } else {
    r = g = b = 1.0;
  }
}

void Ints(const CCustom2Var* var, int& r, int& g, int& b) {
  r = var ? var->red : 255;
  g = var ? var->green : 255;
  b = var ? var->blue : 255;
}

// The row vector v times the 4x4 matrix m.
void RowTimesMatrix(const double v[4], const double m[4][4], double out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c] + v[3] * m[3][c];
}

// Element by element, because SbMatrix holds floats and the copies are doubles. The row and column
// order is kept, which is what lets RowTimesMatrix multiply with the vector on the left, as Coin
// does.
void CopyMatrix(const SbMatrix& from, double to[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) to[r][c] = from[r][c];
}

// SbVec2s stores shorts, and a plain cast of a larger int would wrap to a wrong, possibly
// negative, size. With the clamp 40000 becomes 32767 and -1 becomes 0.
short ToShort(int value) { return static_cast<short>(std::clamp(value, 0, 32767)); }

}  // namespace

CSatelliteCoinPanel::CSatelliteCoinPanel(wxWindow* parent) : CSatellitePanel(parent) {}

// The font and the render area go while the root is still referenced; the unref then balances the
// ref in InitScene and lets the graph go. The camera is a child of that graph, not owned through
// m_camera, so its pointer is only cleared. The null test on the root covers a panel whose
// InitScene never ran.
CSatelliteCoinPanel::~CSatelliteCoinPanel() {
  m_textFont.reset();
  delete m_renderArea;
  m_renderArea = nullptr;
  if (m_root) m_root->unref();
  m_root = nullptr;
  m_camera = nullptr;
}

// ---- Scene ----

void CSatelliteCoinPanel::InitScene() {
  // OnSize ignores size events until the scene is ready, so those sent while the render area is
  // being built do not reach a half-made scene. Nothing in this method sets the flag back to true.
  SetSceneReady(false);
  // Static, so the library is started once for the process however many panels are made. It has to
  // come before the first node is created, since Coin's node classes are registered by that start.
  static bool sceneLibraryStarted = false;
  if (!sceneLibraryStarted) {
    SoWin::init("", "SoWin");
    sceneLibraryStarted = true;
  }
  m_root = new SoSeparator;
  m_root->setName("RootGraph");
  // A new Coin node has a reference count of zero, and a temporary ref and unref by other code
  // would delete it. This reference keeps the root alive until the destructor.
  m_root->ref();
  // The layers draw straight with OpenGL from the panel's state: a display list recorded from them
  // would go on showing an old sky, and their bounding boxes are empty on purpose.
  m_root->renderCaching = SoSeparator::OFF;
  m_root->renderCulling = SoSeparator::OFF;
  m_root->boundingBoxCaching = SoSeparator::OFF;

  // First child of the root, so that an event reaches it before any node added later;
  // SceneEventCallback marks the event handled, which ends the traversal there.
  auto* events = new SoCallback;
  events->setCallback(&CSatelliteCoinPanel::SceneEventCallback, this);
  m_root->addChild(events);

  m_renderArea = new SoWinRenderArea(this, nullptr, true, true, true);
  // The main window decides which page has the keyboard.
  m_renderArea->setStealFocus(false);

  // With BASE_COLOR the shapes show their plain material colour and no light node is needed. It is
  // added before the layers because it affects only the nodes traversed after it.
  auto* light = new SoLightModel;
  light->model = SoLightModel::BASE_COLOR;
  m_root->addChild(light);

  m_renderArea->setSceneGraph(m_root);
  m_renderArea->show();

  // Without the head-up display the font is not loaded, so m_textFont can be null for the life of
  // the panel and its users have to test for that.
  if (viewsettings::DrawHud()) LoadTextFont();
}

void CSatelliteCoinPanel::SceneEventCallback(void*, SoAction* action) {
  // A callback node is called for every action that traverses it, rendering included; without this
  // test the cast below would be applied to the wrong kind of action.
  if (!action->isOfType(SoHandleEventAction::getClassTypeId())) return;
  auto* handler = static_cast<SoHandleEventAction*>(action);
  // Only the shown view's area gets the pointer; its panel takes the commands.
  ViewHost* host = GetViewHost();
  CSatellitePanel* view = host ? host->GetActiveSatellitePanel() : nullptr;
  // The event can be null, and there may be no host or no active view; the event is then still
  // marked handled, but no command is sent.
  const SoEvent* event = handler->getEvent();
  if (view && event) {
    const SbVec2s at = event->getPosition();
    if (event->isOfType(SoLocation2Event::getClassTypeId())) {
      view->OnSceneMouseEvent(kSceneMotion, at[0], at[1]);
    } else if (event->isOfType(SoMouseButtonEvent::getClassTypeId())) {
      const auto* button = static_cast<const SoMouseButtonEvent*>(event);
      // Any state other than UP counts as pressed. Buttons other than the first two match neither
      // branch below and send nothing.
      const bool released = button->getState() == SoButtonEvent::UP;
      if (button->getButton() == SoMouseButtonEvent::BUTTON2)
        view->OnSceneMouseEvent(released ? kSceneSecondButtonUp : kSceneSecondButtonDown, at[0], at[1]);
      else if (button->getButton() == SoMouseButtonEvent::BUTTON1)
        view->OnSceneMouseEvent(released ? kSceneFirstButtonUp : kSceneFirstButtonDown, at[0], at[1]);
    }
  }
  handler->setHandled();
}

void CSatelliteCoinPanel::ResumeSceneNotify() {
  // Changes made while notification was off are not announced afterwards, so a redraw needs a
  // TouchScene after this call.
  if (m_root) m_root->enableNotify(TRUE);
}

// Without a root the answer is false: nothing is suspended before InitScene.
bool CSatelliteCoinPanel::IsSceneNotifySuspended() const { return m_root && !m_root->isNotifyEnabled(); }

void CSatelliteCoinPanel::TouchScene(bool) {
  // Marks the root as changed, which lets the render area schedule a redraw. The flag passed in is
  // ignored, and while notification is suspended the touch goes no further than the root.
  if (m_root) m_root->touch();
}

void CSatelliteCoinPanel::SuspendSceneNotify() {
  if (m_root) m_root->enableNotify(FALSE);
}

void CSatelliteCoinPanel::SetViewerSize(int width, int height) {
  // The size handler stores the same numbers first; a view sized by its owner directly must agree.
  m_viewerWidth = width;
  m_viewerHeight = height;
  // Has to precede UpdateViewMatrices, which takes the aspect ratio from the render area's
  // viewport and not from the two numbers stored above.
  if (m_renderArea) m_renderArea->setSize(SbVec2s(ToShort(width), ToShort(height)));
  // The window's shape is part of the projection: pixels and the view's extent follow it at once,
  // not only at the next turn of the camera.
  if (m_matricesValid) UpdateViewMatrices();
  CalcViewExtent();
  // The width the head-up display gives follows the window's shape too; the view is zoomed before it
  // first gets its size, which would otherwise leave "Width: 0.00°" until the next zoom.
  UpdateHudFov(GetFov(), GetViewWidth());
}

// The three Add methods create a layer for this panel, remember it and return it; putting it into
// the scene graph is left to the caller. HasHudLayer answers true from here on.
CGLRenderHud* CSatelliteCoinPanel::AddHudLayer() {
  m_hudLayer = new CGLRenderHud(this);
  return m_hudLayer;
}

CGLRenderAzimuths* CSatelliteCoinPanel::AddAzimuthLayer() {
  m_azimuthLayer = new CGLRenderAzimuths(this);
  // The letters are translated once, when the layer is made; a later change of language does not
  // reach them through this method.
  m_azimuthLayer->SetCaptions(Caption("azimuth_marker_north"), Caption("azimuth_marker_east"),
                              Caption("azimuth_marker_south"), Caption("azimuth_marker_west"));
  return m_azimuthLayer;
}

CGLRenderSat* CSatelliteCoinPanel::AddSatLayer() {
  m_satLayer = new CGLRenderSat(this);
  return m_satLayer;
}

void CSatelliteCoinPanel::LoadTextFont() {
  const wxString path = ResolvePath(kFontFile);
  // On a missing file the method returns with m_textFont as it was, normally null, and ApplyFont
  // then does nothing. The message includes the reason derived from the refused read.
  if (!wxFileExists(path)) {
    const wxString reason = wxString::FromUTF8(UnreadFileReason(ReadRefusal(path)));
    ShowMessageBox(wxString("Can't find file ") + kFontFile + ": " + reason, wxMessageBoxCaptionStr, wxOK | wxCENTRE,
                   this);
    return;
  }
  m_textFont = std::make_unique<GLTextFont>(path.utf8_string());
  m_textFont->SetHeight(GetFontInfo().size);
}

void CSatelliteCoinPanel::ApplyFont() {
  if (!m_textFont) return;
  m_textFont->SetHeight(GetFontInfo().size);
  TouchScene(true);
}

// ---- Camera matrices and pixels ----

void CSatelliteCoinPanel::UpdateViewMatrices() {
  // The subclass may not have set its camera yet. Nothing is changed then, and m_matricesValid
  // stays false until the first complete run.
  if (!m_camera || !m_renderArea) return;
  const SbViewportRegion& region = m_renderArea->getViewportRegion();
  const SbVec2s size = region.getViewportSizePixels();
  // An area not laid out yet has no shape; it is drawn square until it has.
  const float aspect = size[0] > 0 && size[1] > 0 ? region.getViewportAspectRatio() : 1.0f;
  SbViewVolume volume = m_camera->getViewVolume(aspect);
  // The camera widens a portrait window's volume the same way when it draws.
  if (aspect < 1.0f) volume.scale(1.0f / aspect);
  SbMatrix view, projection;
  volume.getMatrices(view, projection);
  CopyMatrix(view, m_viewMatrix);
  CopyMatrix(projection, m_projectionMatrix);
  // With row vectors a point goes through the view matrix first and the projection second, so the
  // product is taken in that order. Its inverse leads from normalised device coordinates straight
  // back to the world, which PixelToDirection needs.
  CopyMatrix((view * projection).inverse(), m_inverseMatrix);
  m_matricesValid = true;
}

XYZ CSatelliteCoinPanel::PixelToDirection(double px, double py) const {
  const int w = m_viewerWidth, h = m_viewerHeight;
  if (w <= 0 || h <= 0) return XYZ();
  // Maps 0 to -1 and the full width or height to 1, with z at -1 for the near plane. In an 800 x
  // 600 view pixel (400, 300) gives (0, 0) and pixel (600, 300) gives (0.5, 0). The inverse matrix
  // is all zeros before the first UpdateViewMatrices, so AreMatricesValid should be checked first.
  const double ndc[4] = {2.0 * px / w - 1.0, 2.0 * py / h - 1.0, -1.0, 1.0};
  double world[4];
  RowTimesMatrix(ndc, m_inverseMatrix, world);
  // The eye is at the origin: the point on the near plane is the direction.
  XYZ direction(world[0], world[1], world[2]);
  direction.Normalize();
  return direction;
}

void CSatelliteCoinPanel::GetViewportSize(int& width, int& height) const {
  width = height = 0;
  if (!m_renderArea) return;
  const SbVec2s size = m_renderArea->getViewportRegion().getViewportSizePixels();
  width = size[0];
  height = size[1];
}

void CSatelliteCoinPanel::PixelToViewPlane(double px, double py, double& nx, double& ny) const {
  nx = ny = 0.0;
  int width, height;
  GetViewportSize(width, height);
  const double w = width, h = height;
  // The zeros set above are the answer when there is no render area or it has no height yet.
  if (h <= 0) return;
  // Both axes are divided by the height, and x is shifted so that the middle of the window is 0.5.
  // At 800 x 600, px 400 gives 0.5, px 0 gives about -0.17 and px 800 about 1.17, so x leaves the
  // range 0 to 1 in a landscape window.
  nx = (px - w / 2.0 + h / 2.0) / h;
  ny = py / h;
}

// ---- Switches ----

void CSatelliteCoinPanel::SetEqGrid(bool on) { viewsettings::StoreFlag(m_vars.eqGrid, on); }
bool CSatelliteCoinPanel::IsEqGrid() const { return viewsettings::Flag(m_vars.eqGrid); }
void CSatelliteCoinPanel::SetHorGrid(bool on) { viewsettings::StoreFlag(m_vars.horGrid, on); }
bool CSatelliteCoinPanel::IsHorGrid() const { return viewsettings::Flag(m_vars.horGrid); }
void CSatelliteCoinPanel::SetConstellations(bool on) { viewsettings::StoreFlag(m_vars.constelColor, on); }
bool CSatelliteCoinPanel::IsConstellations() const { return viewsettings::Flag(m_vars.constelColor); }
void CSatelliteCoinPanel::SetMilkyWay(bool on) { viewsettings::StoreFlag(m_vars.milkyway, on); }
bool CSatelliteCoinPanel::IsMilkyWay() const { return viewsettings::Flag(m_vars.milkyway); }
void CSatelliteCoinPanel::SetUmbra(bool on) { viewsettings::StoreUmbra(m_vars.shadowLevel, on); }
bool CSatelliteCoinPanel::IsUmbra() const { return viewsettings::Umbra(m_vars.shadowLevel); }
void CSatelliteCoinPanel::SetPenumbra(bool on) { viewsettings::StorePenumbra(m_vars.shadowLevel, on); }
bool CSatelliteCoinPanel::IsPenumbra() const { return viewsettings::Penumbra(m_vars.shadowLevel); }
void CSatelliteCoinPanel::SetStarNames(bool on) {
  viewsettings::StoreBool(m_vars.starNames, on);
  // The switch is stored like the others, but the caches are dropped as well, since IsStarNames
  // does not depend on the stored value.
  ResetCaches();
}

int CSatelliteCoinPanel::GetSatSource() const { return viewsettings::SkySatSource(); }
void CSatelliteCoinPanel::SetSatSource(int source) {
  viewsettings::SetSkySatSource(source);
  // The new source must be stored before the satellites are reset, and the tick comes last, at the
  // unchanged frame time, so that the view is recomputed at once without waiting for the clock.
  ResetSatellites();
  OnTimeChanged(GetFrameTime());
}

// ---- Settings of the view ----

int CSatelliteCoinPanel::GetStarDrawType() const { return m_vars.starDrawType ? m_vars.starDrawType->selection : 1; }
// Answers 0 without a variable, whereas the base's GetStarSize, reading the same variable through
// GetStarSizeVar, falls back to 5.
int CSatelliteCoinPanel::GetStarSizeSetting() const { return m_vars.starSize ? m_vars.starSize->value : 0; }
void CSatelliteCoinPanel::GetStarColor(int& r, int& g, int& b) const { Ints(m_vars.starColor, r, g, b); }
bool CSatelliteCoinPanel::IsStarColorOn() const { return m_vars.starColor && m_vars.starColor->flag; }

void CSatelliteCoinPanel::GetTextColor(int& size, double& r, double& g, double& b) const {
  ViewTextColor(GetFontInfo(), size, r, g, b);
}

ViewFontInfo CSatelliteCoinPanel::GetFontInfo() const { return MakeViewFontInfo(m_vars.font); }

double CSatelliteCoinPanel::GetShadowLevel() const { return m_vars.shadowLevel ? m_vars.shadowLevel->value : 0.0; }

void CSatelliteCoinPanel::GetUmbraColor(int& r, int& g, int& b) const {
  // The shadow colours fall back to black, unlike the other colours here, which fall back to
  // white.
  SplitColour(m_vars.shadowLevel ? m_vars.shadowLevel->GetColour1() : *wxBLACK, r, g, b);
}

void CSatelliteCoinPanel::GetPenumbraColor(int& r, int& g, int& b) const {
  SplitColour(m_vars.shadowLevel ? m_vars.shadowLevel->GetColour2() : *wxBLACK, r, g, b);
}

void CSatelliteCoinPanel::GetConstellationColor(int& r, int& g, int& b) const { Ints(m_vars.constelColor, r, g, b); }

// The colour is filled in whatever the result; the result only tells whether the variable's own
// flag is on.
bool CSatelliteCoinPanel::GetConstellationNameColor(int& r, int& g, int& b) const {
  Ints(m_vars.constelNameColor, r, g, b);
  return m_vars.constelNameColor && m_vars.constelNameColor->flag;
}

void CSatelliteCoinPanel::GetMilkyWayColor(int& r, int& g, int& b) const { Ints(m_vars.milkyway, r, g, b); }

wxColour CSatelliteCoinPanel::GetSatColour() const {
  return m_vars.satColor ? m_vars.satColor->GetColour() : *wxWHITE;
}
void CSatelliteCoinPanel::GetSatColourRGB(double& r, double& g, double& b) const {
  Fractions(m_vars.satColor, r, g, b);
}
void CSatelliteCoinPanel::GetSatColourBytes(unsigned char rgb[3]) const { Bytes(m_vars.satColor, rgb); }

wxColour CSatelliteCoinPanel::GetSatMColour() const {
  return m_vars.satMColor ? m_vars.satMColor->GetColour() : *wxWHITE;
}
void CSatelliteCoinPanel::GetSatMColourRGB(double& r, double& g, double& b) const {
  Fractions(m_vars.satMColor, r, g, b);
}
void CSatelliteCoinPanel::GetSatMColourBytes(unsigned char rgb[3]) const { Bytes(m_vars.satMColor, rgb); }

wxColour CSatelliteCoinPanel::GetTrackColour() const {
  return m_vars.satTrackColor ? m_vars.satTrackColor->GetColour() : *wxWHITE;
}
void CSatelliteCoinPanel::GetTrackColourRGB(double& r, double& g, double& b) const {
  Fractions(m_vars.satTrackColor, r, g, b);
}
wxColour CSatelliteCoinPanel::GetTrackShadowColour() const {
  return m_vars.satTrackShadowColor ? m_vars.satTrackShadowColor->GetColour() : *wxWHITE;
}
void CSatelliteCoinPanel::GetTrackShadowColourRGB(double& r, double& g, double& b) const {
  Fractions(m_vars.satTrackShadowColor, r, g, b);
}

int CSatelliteCoinPanel::GetSatDrawType() const { return m_vars.satDrawType ? m_vars.satDrawType->selection : 1; }
int CSatelliteCoinPanel::GetSatMarkerSize() const { return m_vars.satMarkerSize ? m_vars.satMarkerSize->value : 0; }
int CSatelliteCoinPanel::GetSatPointSize() const { return m_vars.satPointSize ? m_vars.satPointSize->value : 0; }
bool CSatelliteCoinPanel::IsSatColorOn() const { return m_vars.satColor && m_vars.satColor->flag; }
bool CSatelliteCoinPanel::IsSatMColorOn() const { return m_vars.satMColor && m_vars.satMColor->flag; }

bool CSatelliteCoinPanel::IsTimeTicksOn() const { return m_vars.timeTick && m_vars.timeTick->IsActive(); }
bool CSatelliteCoinPanel::IsSecondTrackType() const { return m_vars.trackType && m_vars.trackType->GetValue() == 1; }

void CSatelliteCoinPanel::GetTimeTickMinuteSteps(wxArrayInt& steps) const {
  // Cleared first, so that a caller reusing its array gets an empty list and not old steps when
  // there is no variable.
  steps.Clear();
  if (m_vars.timeTick) steps = m_vars.timeTick->GetMinuteSteps();
}

void CSatelliteCoinPanel::GetTimeTickSecondSteps(wxArrayInt& steps) const {
  steps.Clear();
  if (m_vars.timeTick) steps = m_vars.timeTick->GetSecondSteps();
}

int CSatelliteCoinPanel::GetTimeTickDensity() const { return m_vars.timeTick ? m_vars.timeTick->GetDensity() : 10; }
bool CSatelliteCoinPanel::IsTimeTickShort() const { return m_vars.timeTick && m_vars.timeTick->IsShort(); }
wxColour CSatelliteCoinPanel::GetTimeTickColour() const {
  return m_vars.timeTick ? m_vars.timeTick->GetColour() : *wxWHITE;
}
bool CSatelliteCoinPanel::IsSatBox() const { return m_vars.satBox && m_vars.satBox->value; }

const VisMagTable* CSatelliteCoinPanel::GetFovTable() const {
  // The address is that of the variable's own table: the caller must not delete it or keep it
  // longer than the variable.
  return m_vars.visMag ? &m_vars.visMag->GetTable() : nullptr;
}
CVisMagVar* CSatelliteCoinPanel::GetVisMagVar() const { return m_vars.visMag; }
CSpinVar* CSatelliteCoinPanel::GetStarK1Var() const { return m_vars.starK1; }
CSpinVar* CSatelliteCoinPanel::GetStarK2Var() const { return m_vars.starK2; }
CSpinVar* CSatelliteCoinPanel::GetStarSizeVar() const { return m_vars.starSize; }
