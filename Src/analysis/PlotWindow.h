#pragma once
// The two-dimensional chart control: a window that owns an ordered list of layers, keeps the transform
// between data coordinates and pixels (PlotView) and lets the user pan and zoom with the mouse.
// Layers are drawn in list order on every paint; the first one is at the bottom.
#include <wx/window.h>
#include <wx/event.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/pen.h>

#include <memory>
#include <vector>

#include "analysis/PlotView.h"

class mpWindow;

enum mpLayerType { mpLAYER_UNDEF = 0, mpLAYER_AXIS = 1, mpLAYER_PLOT = 2, mpLAYER_INFO = 3 };

// Where an axis line lies (see mpScaleX and mpScaleY) and where a series puts its name.
enum {
  mpALIGN_RIGHT = 0,  // y axis at the right of the plot area; x axis at its top
  mpALIGN_TOP = 0,
  mpALIGN_CENTER = 1,  // through the data origin
  mpALIGN_LEFT = 2,    // y axis at the left of the plot area; x axis at its bottom
  mpALIGN_BOTTOM = 2,
  mpALIGN_BORDER_LEFT = 4,  // y axis at the window's first column; x axis at its last row
  mpALIGN_BORDER_BOTTOM = 4,
  mpALIGN_BORDER_RIGHT = 5,  // y axis at the window's last column; x axis at its second row
  mpALIGN_BORDER_TOP = 5,
  // Name of a point series, relative to the box of the points drawn (pixel rows grow downwards).
  mpNAME_BELOW_RIGHT = 0,
  mpNAME_BELOW_LEFT = 1,
  mpNAME_ABOVE_LEFT = 2,
  mpNAME_ABOVE_RIGHT = 3
};

class mpLayer : public wxObject {
 public:
  mpLayer();
  mpLayer(const mpLayer&) = delete;
  mpLayer& operator=(const mpLayer&) = delete;
  ~mpLayer() override = default;

  virtual bool HasBoundingBox() { return true; }
  virtual bool IsInfoLayer() { return false; }
  virtual double GetMinX() { return -1.0; }
  virtual double GetMaxX() { return 1.0; }
  virtual double GetMinY() { return -1.0; }
  virtual double GetMaxY() { return 1.0; }
  virtual void Draw(wxDC& dc, mpWindow& w) = 0;

  const wxString& GetName() const { return m_name; }
  void SetName(const wxString& name) { m_name = name; }
  const wxFont& GetFont() const { return m_font; }
  void SetFont(const wxFont& font) { m_font = font; }
  const wxPen& GetPen() const { return m_pen; }
  void SetPen(const wxPen& pen) { m_pen = pen; }
  const wxBrush& GetBrush() const { return m_brush; }
  void SetBrush(const wxBrush& brush) { m_brush = brush; }
  bool GetContinuity() const { return m_continuous; }
  void SetContinuity(bool continuous) { m_continuous = continuous; }
  bool GetShowName() const { return m_showName; }
  void ShowName(bool show) { m_showName = show; }
  bool GetDrawOutsideMargins() const { return m_drawOutsideMargins; }
  void SetDrawOutsideMargins(bool drawOutside) { m_drawOutsideMargins = drawOutside; }
  int GetLayerType() const { return m_type; }
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool show) { m_visible = show; }
  int GetAlign() const { return m_flags; }
  void SetAlign(int align) { m_flags = align; }
  int GetMarkerSize() const { return m_markerSize; }
  void SetMarkerSize(int size) { m_markerSize = size; }

  // A square of the pen's colour, for legends kept outside the chart.
  wxBitmap GetColourSquare(int side = 16) const;

 protected:
  // Left, top, right and bottom pixel bounds a layer draws within: the plot area, or the whole
  // window when it draws outside the margins.
  void DrawBounds(const mpWindow& w, int& left, int& top, int& right, int& bottom) const;

  wxString m_name;
  wxFont m_font;
  wxPen m_pen;
  wxBrush m_brush;
  bool m_continuous = false;
  bool m_showName = true;
  bool m_drawOutsideMargins = true;
  int m_type = mpLAYER_UNDEF;
  bool m_visible = true;
  int m_flags = 0;
  int m_markerSize = 0;
};

// A series of points read through a cursor.
class mpFXY : public mpLayer {
 public:
  explicit mpFXY(const wxString& name = wxEmptyString, int flags = mpNAME_BELOW_RIGHT);
  virtual void RestartPoints() = 0;
  // The point at the cursor, advancing it; false after the last point.
  virtual bool NextPoint(double& x, double& y) = 0;
  void Draw(wxDC& dc, mpWindow& w) override;

 protected:
  // Box of the pixels drawn in the last Draw.
  int m_maxDrawX = 0, m_minDrawX = 0, m_maxDrawY = 0, m_minDrawY = 0;
};

class mpFXYVector : public mpFXY {
 public:
  explicit mpFXYVector(const wxString& name = wxEmptyString, int flags = mpNAME_BELOW_RIGHT);
  // Both arrays must have the same length; otherwise an error is logged and nothing changes.
  // Non-finite points are kept but neither drawn nor counted in the bounding box.
  void SetPoints(const std::vector<double>& xs, const std::vector<double>& ys);
  void ClearPoints();
  size_t GetPointCount() const { return m_xs.size(); }
  const std::vector<double>& GetXs() const { return m_xs; }
  const std::vector<double>& GetYs() const { return m_ys; }

  bool HasBoundingBox() override { return m_hasBox; }
  double GetMinX() override { return m_minX; }
  double GetMaxX() override { return m_maxX; }
  double GetMinY() override { return m_minY; }
  double GetMaxY() override { return m_maxY; }
  void RestartPoints() override { m_index = 0; }
  bool NextPoint(double& x, double& y) override;

 private:
  std::vector<double> m_xs, m_ys;
  size_t m_index = 0;
  bool m_hasBox = false;
  double m_minX = -1.0, m_maxX = 1.0, m_minY = -1.0, m_maxY = 1.0;
};

// Paints the left and bottom margins white so that series drawn before it stay inside the plot area
// while the axes drawn after it remain visible in the margins.
class mpClip : public mpLayer {
 public:
  mpClip();
  bool HasBoundingBox() override { return false; }
  void Draw(wxDC& dc, mpWindow& w) override;
};

// A box on top of the chart that the user can move with Ctrl and the left button.
class mpInfoLayer : public mpLayer {
 public:
  mpInfoLayer();
  explicit mpInfoLayer(const wxRect& rect, const wxBrush& brush = *wxTRANSPARENT_BRUSH);
  bool HasBoundingBox() override { return false; }
  bool IsInfoLayer() override { return true; }
  void Draw(wxDC& dc, mpWindow& w) override;
  // Called with every mouse move over the window.
  virtual void UpdateInfo(mpWindow& w, const wxMouseEvent& event) {}
  virtual bool Inside(const wxPoint& point) const { return m_dim.Contains(point); }
  // Moves the box by an offset from its reference position.
  virtual void Move(const wxPoint& delta);
  // Takes the current position as the new reference.
  virtual void UpdateReference();
  const wxRect& GetRectangle() const { return m_dim; }

 protected:
  // Keeps the box at the same relative place when the window was resized since the last draw.
  void FollowWindowSize(const mpWindow& w);

  wxRect m_dim{0, 0, 1, 1};
  wxPoint m_reference{0, 0};
  int m_winX = 0, m_winY = 0;
};

// The owner of a plot window receives the right clicks that did not pan.
class mpWindowOwner {
 public:
  virtual ~mpWindowOwner() = default;
  // Window pixel coordinates.
  virtual void OnPlotClick(int x, int y) = 0;
};

enum {
  mpID_FIT = 2000,
  mpID_ZOOM_IN,
  mpID_ZOOM_OUT,
  mpID_CENTER,
  mpID_LOCKASPECT,
  mpID_HELP_MOUSE
};

class mpWindow : public wxWindow {
 public:
  mpWindow();
  // Scrollbars can be shown only when style holds wxHSCROLL and wxVSCROLL.
  mpWindow(wxWindow* parent, mpWindowOwner* owner, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0);
  ~mpWindow() override;

  // The window owns an added layer. False for no layer.
  bool AppendLayer(mpLayer* layer, bool refresh = true);
  bool PrependLayer(mpLayer* layer, bool refresh = true);
  // False when the layer is not in the list.
  bool RemoveLayer(mpLayer* layer, bool deleteIt = false, bool refresh = true);
  void RemoveAllLayers(bool deleteThem = false, bool refresh = true);
  mpLayer* GetLayer(int index) const;
  mpLayer* GetLayerByName(const wxString& name) const;
  size_t CountAllLayers() const { return m_layers.size(); }
  // Layers of kind plot.
  unsigned int CountLayers() const;
  void SetLayerVisible(int index, bool visible);
  void SetLayerVisible(const wxString& name, bool visible);
  bool IsLayerVisible(int index) const;
  bool IsLayerVisible(const wxString& name) const;

  // Fits the view to the bounding box of the layers, exactly; keeps the view when no layer has one.
  void Fit() override;
  // How far Fit opens an axis whose data have no span (one sample, a flat series) on each side, in
  // data units; 0 (the default) opens it by a tenth of the value (PaddedDataRange).
  void SetFlatHalfSpans(double x, double y) {
    m_flatHalfX = x;
    m_flatHalfY = y;
  }
  // Without a screen size the client size is taken and the window repainted.
  void FitToRange(double xMin, double xMax, double yMin, double yMax, const int* width = nullptr,
                  const int* height = nullptr);
  // The union of the boxes of the layers that have one; false when none has.
  virtual bool ComputeBoundingBox();
  void GetBoundingBox(double box[4]) const;
  void RefreshView();

  // Zoom by 1.5 keeping the data under the pixel in place; the default pixel is the plot area's centre.
  void ZoomInAt(const wxPoint& pixel = wxDefaultPosition);
  void ZoomOutAt(const wxPoint& pixel = wxDefaultPosition);
  void ZoomInX() { ZoomOneAxis(true, 1.5); }
  void ZoomOutX() { ZoomOneAxis(true, 1 / 1.5); }
  void ZoomInY() { ZoomOneAxis(false, 1.5); }
  void ZoomOutY() { ZoomOneAxis(false, 1 / 1.5); }
  void ZoomToRect(const wxPoint& a, const wxPoint& b);

  void SetPlotMargins(int top, int right, int bottom, int left);
  void SetFixedAspect(bool fixed);
  bool IsAspectLocked() const { return m_view.fixedAspect; }
  void ShowScrollbars(bool show);
  bool GetScrollbarsShown() const { return m_enableScrollBars; }
  void SetDoubleBuffer(bool enable) { m_doubleBuffer = enable; }
  void EnableMousePanZoom(bool enable) { m_mouseNavigation = enable; }
  void ScrollTo(int position, int orientation);
  // Puts the data point at the window's top-left pixel.
  void SetPos(double posX, double posY);
  void SetColourTheme(const wxColour& background, const wxColour& foreground, const wxColour& axes);
  const wxColour& GetAxesColour() const { return m_axesColour; }

  const PlotView& GetView() const { return m_view; }
  double GetXscl() const { return m_view.scaleX; }
  double GetYscl() const { return m_view.scaleY; }
  double GetXpos() const { return m_view.posX; }
  double GetYpos() const { return m_view.posY; }
  int GetScrX() const { return m_view.screenWidth; }
  int GetScrY() const { return m_view.screenHeight; }
  int GetMarginTop() const { return m_view.marginTop; }
  int GetMarginRight() const { return m_view.marginRight; }
  int GetMarginBottom() const { return m_view.marginBottom; }
  int GetMarginLeft() const { return m_view.marginLeft; }
  double GetDesiredXmin() const { return m_view.desiredXMin; }
  double GetDesiredXmax() const { return m_view.desiredXMax; }
  double GetDesiredYmin() const { return m_view.desiredYMin; }
  double GetDesiredYmax() const { return m_view.desiredYMax; }
  int ToPixelX(double x) const { return m_view.ToPixelX(x); }
  int ToPixelY(double y) const { return m_view.ToPixelY(y); }
  double ToDataX(int column) const { return m_view.ToDataX(column); }
  double ToDataY(int row) const { return m_view.ToDataY(row); }

  mpInfoLayer* FindInfoLayerAt(const wxPoint& pixel) const;

  // Draws every layer into dc as a paint of a window of that size would.
  void DrawAll(wxDC& dc, int width, int height);
  // The chart drawn at the given size (the current size when none) showing the desired range;
  // the window's own view is left as it was.
  wxBitmap RenderToBitmap(const wxSize& size = wxDefaultSize);
  bool SaveScreenshot(const wxString& fileName, wxBitmapType type = wxBITMAP_TYPE_PNG,
                      const wxSize& size = wxDefaultSize);

 private:
  void Init(mpWindowOwner* owner);
  void RefreshScreenSize();
  void ZoomBy(const wxPoint& pixel, double factor);
  void ZoomOneAxis(bool xAxis, double factor);
  void UpdateScrollbars();

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseLeftDown(wxMouseEvent& event);
  void OnMouseLeftRelease(wxMouseEvent& event);
  void OnMouseRightDown(wxMouseEvent& event);
  void OnMouseRightOrMiddleUp(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnCommand(wxCommandEvent& event);

  std::vector<mpLayer*> m_layers;
  mpWindowOwner* m_owner = nullptr;
  PlotView m_view;
  bool m_hasBox = false;
  double m_minX = -1.0, m_maxX = 1.0, m_minY = -1.0, m_maxY = 1.0;
  double m_flatHalfX = 0.0, m_flatHalfY = 0.0;

  wxColour m_bgColour, m_fgColour, m_axesColour;
  bool m_doubleBuffer = false;
  std::unique_ptr<wxBitmap> m_buffer;
  bool m_mouseNavigation = true;
  bool m_enableScrollBars = false;

  bool m_movedSinceRightPress = false;
  wxPoint m_rightPress{0, 0};
  wxPoint m_leftPress{0, 0};  // also the last position of a left drag
  mpInfoLayer* m_movingInfoLayer = nullptr;
  bool m_rubberBand = false;
  wxPoint m_rubberEnd{0, 0};
  wxMenu m_popmenu;

  wxDECLARE_DYNAMIC_CLASS(mpWindow);
};
