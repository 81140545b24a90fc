#pragma once
// The star chart: the sky above the observer drawn flat, seen from above the zenith, in an orthographic
// scene. A direction of altitude h and azimuth A lies at distance 90 cos h / (1 + sin h) from the
// zenith (90 - h below the horizon), north up and east to the right (to the left when the chart is
// inverted). It can be zoomed from the whole sky down to a tenth of a degree, panned and rotated.
#include <limits>

#include "views/SatelliteCoinPanel.h"

class C2DPanel : public CSatelliteCoinPanel {
 public:
  explicit C2DPanel(wxWindow* parent);
  ~C2DPanel() override;

  void BuildScene();

  void SetMountType(int) override {}
  int GetMountType() const override { return 0; }
  void SetFlipHorizontal(bool) override {}
  bool IsFlipHorizontal() const override { return false; }
  void SetFlipVertical(bool) override {}
  bool IsFlipVertical() const override { return false; }
  void SetDaylight(bool) override {}
  bool IsDaylight() const override { return false; }

  void CalcViewExtent() override;
  void LookAt(double elevation, double azimuth, bool refresh) override;
  void SetZoom(double zoom, bool refresh) override;
  void SetFov(double fov, bool refresh) override;
  void ResetView(bool refresh) override;
  XYZ HorizontalToView(double altitude, double azimuth, double depth) override;
  bool IsAboveHorizon(double altitude, double) const override { return altitude > 0.0; }
  // Inside the horizon circle of the chart plane.
  bool IsPixelAboveHorizon(const XYZ& nearPoint, const XYZ& farPoint) const override;
  bool KeepsHorizonTextsAbove() const override { return false; }
  void ScreenToHorizontal(int x, int y, double& altitude, double& azimuth) override;
  void LoadViewSettings() override;
  void SaveViewSettings() override;
  double GetChartRotation() const override;
  double GetFov() const override { return m_fov; }
  double GetViewWidth() const override { return m_viewWidth; }
  double GetZoom() const override { return m_zoom; }
  int GetZoomDirection() const override { return -1; }
  void UpdateSkyColors(double) override {}
  void SetCameraPosition(double x, double y, double z, bool refresh) override;
  bool OnDragRotate(int x, int y) override;
  bool OnDragPan(int x, int y) override;
  bool HandleViewCommand(int command) override;

  // Chart plane of a horizontal direction and back, with the view's mirror sign.
  void HorizontalToChart(double altitude, double azimuth, double& x, double& y) const;
  void ChartToHorizontal(double x, double y, double& altitude, double& azimuth) const;
  // Moves the chart by pixel offsets from where it stands, or from the camera position (x, y).
  bool PanChart(int dx, int dy);
  bool PanChartFrom(double x, double y, int dx, int dy);
  bool RotateChart(int dx, int dy);
  // -1 when the chart is inverted (east on the left), else 1.
  double MirrorSign() const;

 protected:
  LookBasis GetLookBasis() const override { return {MirrorSign()}; }
  // Zoomed out beyond the horizon circle the chart stays centred on the zenith.
  bool KeepsZenithCentred() const override;

 private:
  // The zoom's camera height and the extent it gives where the camera stands, nothing else.
  void ShowZoom(double zoom);
  // Puts the camera at (x, y) on the chart plane, the centre being the given direction there.
  void PlaceCamera(double x, double y, double altitude, double azimuth, bool refresh);
  double m_zoomBase = 190.0;
  double m_zoom = 100.0;
  double m_fov = 0.0;  // degrees, top edge through the centre to the bottom edge
  // The field last asked of SetFov, shown as asked where the measure finds it to its last digits.
  double m_fovAsked = std::numeric_limits<double>::quiet_NaN();
  // What the last refreshing camera change left, to skip refreshes that change nothing.
  double m_lastZoom = -1.0;
  XYZ m_lastPosition;
  // The camera's place on the chart plane as it was set, to every digit (the camera keeps floats).
  double m_cameraX = 0.0, m_cameraY = 0.0;
  // Where the camera stood and the pointer was when the drag began.
  double m_panStartX = 0.0, m_panStartY = 0.0;
  int m_panPressX = 0, m_panPressY = 0;
};
