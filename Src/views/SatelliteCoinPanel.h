#pragma once
// The common base of the sky and chart views: a view panel that shows a Coin3D scene graph in a render
// area embedded in its own window. It owns the render area, the scene root and the overlay text font,
// keeps the camera its subclass makes, turns the scene's mouse events into the panel's mouse commands,
// switches change notification off and on around a view tick (one redraw per tick) and creates the
// layers both views share. For the sky view it keeps the camera's matrices in double precision and
// turns a pixel into a viewing direction.
//
// The settings getters and the drawing switches of the base are answered here from a table of the
// view's setting variables that the subclass fills (its Sky* or Chart* variables).
#include <memory>

#include "views/LabelPlacer.h"
#include "views/SatellitePanel.h"

class SoWinRenderArea;
class SoSeparator;
class SoCamera;
class SoClipPlane;
class SoAction;
class GLTextFont;
class CGLRenderHud;
class CGLRenderAzimuths;
class CGLRenderSat;
class CChoiceVar;
class CCustom2Var;
class CCustom5Var;
class CColorVar;
class CFontVar;
class CBoolVar;
class CRadioVar;
class CTimeTickVar;

// The setting variables a scene view answers its getters from.
struct CoinViewVars {
  CChoiceVar* starDrawType = nullptr;
  CCustom2Var* starColor = nullptr;
  CSpinVar* starSize = nullptr;
  CSpinVar* starK1 = nullptr;
  CSpinVar* starK2 = nullptr;
  CCustom2Var* eqGrid = nullptr;
  CCustom2Var* horGrid = nullptr;
  CFontVar* font = nullptr;
  CCustom2Var* satColor = nullptr;
  CCustom2Var* satMColor = nullptr;
  CSpinVar* satMarkerSize = nullptr;
  CSpinVar* satPointSize = nullptr;
  CChoiceVar* satDrawType = nullptr;
  CColorVar* satTrackColor = nullptr;
  CColorVar* satTrackShadowColor = nullptr;
  CCustom2Var* constelColor = nullptr;
  CCustom2Var* constelNameColor = nullptr;
  CVisMagVar* visMag = nullptr;
  CBoolVar* satBox = nullptr;
  CCustom2Var* milkyway = nullptr;
  CCustom5Var* shadowLevel = nullptr;
  CRadioVar* trackType = nullptr;
  CTimeTickVar* timeTick = nullptr;
  CBoolVar* starNames = nullptr;
};

class CSatelliteCoinPanel : public CSatellitePanel {
 public:
  explicit CSatelliteCoinPanel(wxWindow* parent);
  ~CSatelliteCoinPanel() override;

  // Scene notification and redraws act on the root only.
  void ResumeSceneNotify() override;
  bool IsSceneNotifySuspended() const override;
  void TouchScene(bool redraw) override;
  void SuspendSceneNotify() override;
  void SetViewerSize(int width, int height) override;

  // The start of every scene: callback node, render area, light model, font.
  void InitScene();
  CGLRenderHud* AddHudLayer();
  CGLRenderAzimuths* AddAzimuthLayer();
  CGLRenderSat* AddSatLayer();
  // The overlay font from "font.ttf" of the working directory at the view font's size; without the
  // file a message box says so and the view draws no text.
  void LoadTextFont();
  // The view font's size again (the options were applied); nothing without a font.
  void ApplyFont() override;
  // The camera's view and projection matrices for the render area's shape, and their inverse.
  void UpdateViewMatrices();
  // Unit vector from the eye through a pixel (sky view); (0, 0, 0) for degenerate input.
  XYZ PixelToDirection(double px, double py) const;
  // The pixel's normalised place in the camera's square view volume (chart view).
  void PixelToViewPlane(double px, double py, double& nx, double& ny) const;
  // Turns the scene's mouse events into the commands 7015-7019 (first button pressed and released,
  // second button pressed and released, motion) for the shown view, with the event's pixel (origin
  // lower left); every event that reaches it is handled there.
  static void SceneEventCallback(void* userData, SoAction* action);

  SoWinRenderArea* GetRenderArea() const { return m_renderArea; }
  SoSeparator* GetRoot() const { return m_root; }
  SoCamera* GetCamera() const { return m_camera; }
  GLTextFont* GetTextFont() const { return m_textFont.get(); }
  // Where the texts of the frame being drawn stand; after a drawing, where those of that frame stood.
  LabelPlacer& GetLabelPlacer() { return m_labelPlacer; }
  const LabelPlacer& GetLabelPlacer() const { return m_labelPlacer; }
  bool HasHudLayer() const { return m_hudLayer != nullptr; }
  // Whether the scene point `nearPoint` on the near plane, seen toward `farPoint` on the far plane
  // through the same pixel, shows the sky above the horizon: the sky view looks from its centre, so
  // the ray's direction decides.
  virtual bool IsPixelAboveHorizon(const XYZ& nearPoint, const XYZ& farPoint) const {
    return farPoint.y - nearPoint.y > 0.0;
  }
  // Whether the texts of points on the horizon (compass letters, rise and set captions) stand above
  // it, as on the sky view's ground; the chart writes them outside its horizon circle.
  virtual bool KeepsHorizonTextsAbove() const { return true; }
  bool AreMatricesValid() const { return m_matricesValid; }

  // Getters from the variable table.
  int GetStarDrawType() const override;
  int GetStarSizeSetting() const override;
  void GetStarColor(int& r, int& g, int& b) const override;
  bool IsStarColorOn() const override;
  void GetTextColor(int& size, double& r, double& g, double& b) const override;
  ViewFontInfo GetFontInfo() const override;
  double GetShadowLevel() const override;
  void GetUmbraColor(int& r, int& g, int& b) const override;
  void GetPenumbraColor(int& r, int& g, int& b) const override;
  void GetConstellationColor(int& r, int& g, int& b) const override;
  bool GetConstellationNameColor(int& r, int& g, int& b) const override;
  void GetMilkyWayColor(int& r, int& g, int& b) const override;
  wxColour GetSatColour() const override;
  void GetSatColourRGB(double& r, double& g, double& b) const override;
  void GetSatColourBytes(unsigned char rgb[3]) const override;
  wxColour GetSatMColour() const override;
  void GetSatMColourRGB(double& r, double& g, double& b) const override;
  void GetSatMColourBytes(unsigned char rgb[3]) const override;
  wxColour GetTrackColour() const override;
  void GetTrackColourRGB(double& r, double& g, double& b) const override;
  wxColour GetTrackShadowColour() const override;
  void GetTrackShadowColourRGB(double& r, double& g, double& b) const override;
  int GetSatDrawType() const override;
  int GetSatMarkerSize() const override;
  int GetSatPointSize() const override;
  bool IsSatColorOn() const override;
  bool IsSatMColorOn() const override;
  bool IsTimeTicksOn() const override;
  bool IsSecondTrackType() const override;
  void GetTimeTickMinuteSteps(wxArrayInt& steps) const override;
  void GetTimeTickSecondSteps(wxArrayInt& steps) const override;
  int GetTimeTickDensity() const override;
  bool IsTimeTickShort() const override;
  wxColour GetTimeTickColour() const override;
  bool IsSatBox() const override;
  const VisMagTable* GetFovTable() const override;
  CVisMagVar* GetVisMagVar() const override;
  CSpinVar* GetStarK1Var() const override;
  CSpinVar* GetStarK2Var() const override;
  CSpinVar* GetStarSizeVar() const override;

  // The drawing switches both views keep in their variables; neither draws star names.
  void SetEqGrid(bool on) override;
  bool IsEqGrid() const override;
  void SetHorGrid(bool on) override;
  bool IsHorGrid() const override;
  void SetConstellations(bool on) override;
  bool IsConstellations() const override;
  void SetMilkyWay(bool on) override;
  bool IsMilkyWay() const override;
  void SetUmbra(bool on) override;
  bool IsUmbra() const override;
  void SetPenumbra(bool on) override;
  bool IsPenumbra() const override;
  void SetStarNames(bool on) override;
  bool IsStarNames() const override { return false; }
  // Both views show the satellites of the one shared source.
  int GetSatSource() const override;
  void SetSatSource(int source) override;

  // Nothing to do for a scene view.
  void SetNightMode(bool) override {}
  void OnMirrorsChanged() override {}
  void OnFrequenciesChanged() override {}
  void OnBodiesUpdated() override {}

 protected:
  // The subclass adds its camera to the root and stores it here.
  void SetCamera(SoCamera* camera) { m_camera = camera; }
  // The render area's drawable in pixels; 0 x 0 before it is laid out.
  void GetViewportSize(int& width, int& height) const;
  CoinViewVars m_vars;

  // Row-major copies of the camera's view and projection matrices and the inverse of their product.
  double m_viewMatrix[4][4] = {};
  double m_projectionMatrix[4][4] = {};
  double m_inverseMatrix[4][4] = {};

 private:
  SoWinRenderArea* m_renderArea = nullptr;
  SoCamera* m_camera = nullptr;
  SoSeparator* m_root = nullptr;
  std::unique_ptr<GLTextFont> m_textFont;
  LabelPlacer m_labelPlacer;
  CGLRenderHud* m_hudLayer = nullptr;
  CGLRenderAzimuths* m_azimuthLayer = nullptr;
  CGLRenderSat* m_satLayer = nullptr;
  bool m_matricesValid = false;
};
