#pragma once
// Axes of the plot window and its further layer kinds: information boxes, text, function curves,
// images and movable shapes.
#include "analysis/PlotWindow.h"

#include <wx/image.h>

#include <vector>

// Horizontal axis: a tick every 256 pixels with dotted grid lines (or short tick marks) and labels
// thinned out so that they never overlap.
class mpScaleX : public mpLayer {
 public:
  explicit mpScaleX(const wxString& name = "X", int flags = mpALIGN_CENTER, bool ticks = true,
                    int labelMode = kPlotLabelNumber);
  bool HasBoundingBox() override { return false; }
  void Draw(wxDC& dc, mpWindow& w) override;
  void SetLabelMode(int mode) { m_labelMode = mode; }
  int GetLabelMode() const { return m_labelMode; }
  void SetLabelFormat(const wxString& format) { m_labelFormat = format; }
  const wxString& GetLabelFormat() const { return m_labelFormat; }
  void SetTicks(bool ticks) { m_ticks = ticks; }
  bool GetTicks() const { return m_ticks; }

 private:
  int AxisRow(const PlotView& v) const;

  bool m_ticks;
  int m_labelMode;
  wxString m_labelFormat;
};

// Vertical axis: a tick every 128 pixels; labels closer than 32 pixels to the previous one are left out.
class mpScaleY : public mpLayer {
 public:
  explicit mpScaleY(const wxString& name = "Y", int flags = mpALIGN_CENTER, bool ticks = true);
  bool HasBoundingBox() override { return false; }
  void Draw(wxDC& dc, mpWindow& w) override;
  void SetLabelFormat(const wxString& format) { m_labelFormat = format; }
  const wxString& GetLabelFormat() const { return m_labelFormat; }
  void SetTicks(bool ticks) { m_ticks = ticks; }
  bool GetTicks() const { return m_ticks; }

 private:
  int AxisColumn(const PlotView& v) const;

  bool m_ticks;
  wxString m_labelFormat;
};

// Shows the data coordinates under the mouse.
class mpInfoCoords : public mpInfoLayer {
 public:
  mpInfoCoords();
  explicit mpInfoCoords(const wxRect& rect, const wxBrush& brush = *wxTRANSPARENT_BRUSH);
  void UpdateInfo(mpWindow& w, const wxMouseEvent& event) override;
  void Draw(wxDC& dc, mpWindow& w) override;
  const wxString& GetText() const { return m_text; }

 private:
  wxString m_text;
};

// Lists the visible point series with a short line in each one's pen.
class mpInfoLegend : public mpInfoLayer {
 public:
  mpInfoLegend();
  explicit mpInfoLegend(const wxRect& rect, const wxBrush& brush = *wxTRANSPARENT_BRUSH);
  void Draw(wxDC& dc, mpWindow& w) override;
};

// Its name drawn at a place given in percent of the plot area's width and height.
class mpText : public mpLayer {
 public:
  explicit mpText(const wxString& name = "Title", int offsetXPercent = 5, int offsetYPercent = 50);
  bool HasBoundingBox() override { return false; }
  void Draw(wxDC& dc, mpWindow& w) override;

 private:
  int m_offsetX, m_offsetY;
};

// y = f(x), one point per pixel column of the plot area.
class mpFX : public mpLayer {
 public:
  explicit mpFX(const wxString& name = wxEmptyString, int flags = mpNAME_BELOW_RIGHT);
  bool HasBoundingBox() override { return false; }
  virtual double GetY(double x) = 0;
  void Draw(wxDC& dc, mpWindow& w) override;
};

// x = f(y), one point per pixel row of the plot area.
class mpFY : public mpLayer {
 public:
  explicit mpFY(const wxString& name = wxEmptyString, int flags = mpNAME_BELOW_RIGHT);
  bool HasBoundingBox() override { return false; }
  virtual double GetX(double y) = 0;
  void Draw(wxDC& dc, mpWindow& w) override;
};

// y = f(x) joined column to column with segments held inside the plot area.
class mpProfile : public mpLayer {
 public:
  explicit mpProfile(const wxString& name = wxEmptyString, int flags = mpNAME_BELOW_RIGHT);
  bool HasBoundingBox() override { return false; }
  virtual double GetY(double x) = 0;
  void Draw(wxDC& dc, mpWindow& w) override;
};

// An image stretched over a rectangle in data coordinates.
class mpBitmapLayer : public mpLayer {
 public:
  mpBitmapLayer();
  // (x, y) is the lower-left corner, lx and ly the width and height in data units.
  void SetBitmap(const wxImage& image, double x, double y, double lx, double ly);
  bool HasBoundingBox() override { return m_image.IsOk(); }
  double GetMinX() override { return m_minX; }
  double GetMaxX() override { return m_maxX; }
  double GetMinY() override { return m_minY; }
  double GetMaxY() override { return m_maxY; }
  void Draw(wxDC& dc, mpWindow& w) override;

 private:
  wxImage m_image;
  double m_minX = -1, m_maxX = 1, m_minY = -1, m_maxY = 1;
};

// A shape given in its own coordinates, placed by a translation and a rotation.
class mpMovableObject : public mpLayer {
 public:
  mpMovableObject();
  void GetCoordinateBase(double& x, double& y, double& phi) const;
  // phi in radians, counter-clockwise.
  void SetCoordinateBase(double x, double y, double phi = 0);
  bool HasBoundingBox() override { return !m_transX.empty(); }
  double GetMinX() override { return m_minX; }
  double GetMaxX() override { return m_maxX; }
  double GetMinY() override { return m_minY; }
  double GetMaxY() override { return m_maxY; }
  void Draw(wxDC& dc, mpWindow& w) override;
  const std::vector<double>& GetTransformedXs() const { return m_transX; }
  const std::vector<double>& GetTransformedYs() const { return m_transY; }

 protected:
  void ShapeUpdated();

  double m_baseX = 0, m_baseY = 0, m_basePhi = 0;
  std::vector<double> m_shapeX, m_shapeY;  // own coordinates
  std::vector<double> m_transX, m_transY;  // data coordinates
  double m_minX = -1, m_maxX = 1, m_minY = -1, m_maxY = 1;
};

// The ellipse of a 2x2 covariance matrix at a given number of standard deviations.
class mpCovarianceEllipse : public mpMovableObject {
 public:
  explicit mpCovarianceEllipse(double cov00 = 1, double cov11 = 1, double cov01 = 0, double quantiles = 2,
                               int segments = 32, const wxString& name = "");
  void SetCovarianceMatrix(double cov00, double cov01, double cov11);
  void SetQuantiles(double q);
  void SetSegments(int segments);

 private:
  void RecalculateShape();

  double m_cov00, m_cov11, m_cov01, m_quantiles;
  int m_segments;
};

class mpPolygon : public mpMovableObject {
 public:
  explicit mpPolygon(const wxString& name = "");
  // Arrays of unequal length are refused (false). A closed polygon returns to its first point.
  bool SetPoints(const std::vector<double>& xs, const std::vector<double>& ys, bool closed = true);
};
