#pragma once
// The sky as the observer sees it: a perspective camera at the centre of a sphere of radius 22 on
// which the stars, the Sun, the Moon, the planets, the grids, the figures, the Earth's shadow and the
// satellites with their tracks are drawn, optionally with a daylight sky and a ground.
//
// Scene coordinates are the observer's horizontal frame: a direction of altitude h and azimuth A at
// distance r is (s r cos h cos A, r sin h, r cos h sin A), y toward the zenith, s = -1 when the view
// is flipped left to right.
#include <vector>

#include "views/SatelliteCoinPanel.h"

class CSky;
class CGLRenderSurface;

// One column of one row of the sky grid: a quad-strip pair of vertices with their colours.
struct SkyGridRecord {
  double lower[3];   // colour red, green, blue
  double upper[3];
  double lowerXY[2];  // pixels
  double upperXY[2];
  double lowerLuminance;
  double upperLuminance;
};

class C3DPanel : public CSatelliteCoinPanel {
 public:
  explicit C3DPanel(wxWindow* parent);
  ~C3DPanel() override;

  void BuildScene();

  void SetMountType(int type) override;
  int GetMountType() const override;
  void SetFlipHorizontal(bool on) override;
  bool IsFlipHorizontal() const override;
  void SetFlipVertical(bool on) override;
  bool IsFlipVertical() const override;
  void SetDaylight(bool on) override;
  bool IsDaylight() const override;

  void CalcViewExtent() override;
  void LookAt(double elevation, double azimuth, bool refresh) override;
  void SetZoom(double fov, bool refresh) override;
  void SetFov(double fov, bool refresh) override { SetZoom(fov, refresh); }
  void ResetView(bool refresh) override;
  XYZ HorizontalToView(double altitude, double azimuth, double depth) override;
  bool IsAboveHorizon(double altitude, double) const override { return altitude > 0.0; }
  void ScreenToHorizontal(int x, int y, double& altitude, double& azimuth) override;
  void LoadViewSettings() override;
  void SaveViewSettings() override;
  double GetFov() const override { return m_viewSize; }
  double GetViewWidth() const override { return m_viewWidth; }
  double GetZoom() const override { return m_viewSize; }
  int GetZoomDirection() const override { return 1; }
  void UpdateSkyColors(double jd) override;
  void SetCameraPosition(double x, double y, double z, bool refresh) override;
  bool OnDragRotate(int, int) override { return false; }
  bool OnDragPan(int x, int y) override;
  bool HandleViewCommand(int command) override;
  void SetViewerSize(int width, int height) override;

  void PointCamera(const XYZ& target, const XYZ& up, bool refresh);
  void LookAtHorizontalMount(double elevation, double azimuth, bool refresh);
  // Sky colour (red, green, blue) and luminance toward a unit scene direction; zeros without a sky.
  void GetSkyColorAt(const XYZ& direction, double& r, double& g, double& b, double& luminance) const;
  void UpdateSkyGrid(bool force);
  // The ground's colour factors for the Sun's altitude (degrees).
  static void GroundColour(double sunAltitude, double rgb[3]);

  CSky* GetSky() const { return m_sky; }
  CGLRenderSurface* GetSurface() const { return m_surface; }
  const std::vector<SkyGridRecord>& GetSkyGrid() const { return m_skyGrid; }
  int GetSkyGridColumns() const { return m_gridColumns; }
  int GetSkyGridRows() const { return m_gridRows; }
  double GetSkyGridLuminance() const { return m_gridLuminance; }
  // -1 when the view is flipped left to right, else 1.
  double FlipSign() const;

 protected:
  LookBasis GetLookBasis() const override;

 private:
  // The top of the picture in the equatorial mount: the visible pole, as a unit scene vector (turned
  // over by the vertical flip).
  XYZ EquatorialUp() const;
  CSky* m_sky = nullptr;                 // owned by the scene
  CGLRenderSurface* m_surface = nullptr;  // owned by the scene
  std::vector<SkyGridRecord> m_skyGrid;
  int m_gridColumns = 0, m_gridRows = 0;
  int m_cellSize = 50;
  double m_gridLuminance = 0.0;
  // The inputs of the last grid computation: the Sun, the view and its camera's inverse matrix.
  static constexpr int kGridInputs = 7 + 16;
  double m_gridInputs[kGridInputs] = {};
  bool m_gridInputsSet = false;
  // The last camera aim and position that refreshed the view.
  XYZ m_lastTarget, m_lastUp, m_lastPosition;
  // The scene direction under the pointer where the drag began: the drag keeps it under the pointer.
  XYZ m_dragAnchor;
  // The centre at the press, degrees.
  double m_dragStartAltitude = 0.0, m_dragStartAzimuth = 0.0;
};
