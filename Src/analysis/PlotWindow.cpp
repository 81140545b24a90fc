/*
 * Turns series of data points into pixels on a wxWidgets window and turns mouse, wheel and
 * scrollbar input into changes of the view. Input handlers alter the shared PlotView and then call
 * RefreshView, which queues a paint; the paint runs DrawAll, which hands the device to the layers
 * in list order. Layers read scale, margins and screen size back from the window, so DrawAll
 * stores the size before it calls them. Fits start from the desired range kept in the view, so
 * code that moves the view by hand must renew that range or the next resize brings the old one
 * back.
 */
#include "analysis/PlotWindow.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileUtils.h"
#include "platform/gui/PointerMotion.h"
#include "settings/Boxes.h"

namespace {
// Segments and markers are cut to the window widened by this many pixels before they reach the
// device: far-off points would otherwise overflow the device's coordinate range.
constexpr double kDrawGuard = 1000.0;

// The clamp comes before the rounding so that the result fits an int. Halves go away from zero:
// 12.5 gives 13 and -12.5 gives -13.
int RoundPixel(double p) { return static_cast<int>(std::lround(std::clamp(p, -1e9, 1e9))); }

// Cuts towards zero and saturates: 12.9 gives 12, 5e9 gives 2000000000. The negated test is also
// true for NaN, which then compares unequal to itself and yields 0; a plain cast of such values
// would be undefined.
int ClampToInt(double v) {
  if (!(v > -2e9)) return v != v ? 0 : -2000000000;
  if (v > 2e9) return 2000000000;
  return static_cast<int>(v);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// mpLayer

mpLayer::mpLayer() : m_font(*wxNORMAL_FONT), m_pen(*wxBLACK_PEN), m_brush(*wxTRANSPARENT_BRUSH) {}

wxBitmap mpLayer::GetColourSquare(int side) const {
  wxBitmap square(side, side);
  wxMemoryDC dc(square);
  dc.SetBackground(wxBrush(m_pen.GetColour()));
  dc.Clear();
  // The bitmap must be released from the DC before it is handed out, because a bitmap still
  // selected into one cannot be used freely elsewhere.
  dc.SelectObject(wxNullBitmap);
  return square;
}

// With a window 400 pixels wide and a right margin of 30, right is 400 when drawing outside the
// margins and 370 otherwise. mpFXY::Draw counts the bounds themselves as inside.
void mpLayer::DrawBounds(const mpWindow& w, int& left, int& top, int& right, int& bottom) const {
  const PlotView& v = w.GetView();
  if (m_drawOutsideMargins) {
    left = 0;
    top = 0;
    right = v.screenWidth;
    bottom = v.screenHeight;
  } else {
    left = v.marginLeft;
    top = v.marginTop;
    right = v.screenWidth - v.marginRight;
    bottom = v.screenHeight - v.marginBottom;
  }
}

// ---------------------------------------------------------------------------------------------
// Point series

mpFXY::mpFXY(const wxString& name, int flags) {
  m_name = name;
  m_flags = flags;
  m_type = mpLAYER_PLOT;
}

// Draws separate points or, when continuous, a polyline with optional markers, then places the
// name beside the box gathered on the way. The points come through RestartPoints and NextPoint, so
// a subclass needs to supply just those two.
void mpFXY::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  dc.SetPen(m_pen);
  dc.SetBrush(m_brush);
  const PlotView& v = w.GetView();
  int minX, minY, maxX, maxY;
  DrawBounds(w, minX, minY, maxX, maxY);
  // The guard grows by the marker size, so a marker whose centre lies outside the window can still
  // show its edge.
  const double gl = -kDrawGuard - m_markerSize, gt = gl;
  const double gr = v.screenWidth + kDrawGuard + m_markerSize, gb = v.screenHeight + kDrawGuard + m_markerSize;

  bool any = false;
  // The first call of a draw replaces the box left by the previous draw; later calls stretch it.
  auto widen = [&](int cx, int cy) {
    if (!any) {
      m_minDrawX = m_maxDrawX = cx;
      m_minDrawY = m_maxDrawY = cy;
      any = true;
      return;
    }
    m_minDrawX = std::min(m_minDrawX, cx);
    m_maxDrawX = std::max(m_maxDrawX, cx);
    m_minDrawY = std::min(m_minDrawY, cy);
    m_maxDrawY = std::max(m_maxDrawY, cy);
  };

  double x, y;
  bool havePoint = false;
  // The cursor stands where the last draw left it, normally at the end; without this a repaint
  // would find no points.
  RestartPoints();
  if (!m_continuous) {
    // DrawPoint ignores the pen's width, so a wide pen draws a line that starts and ends on the
    // same pixel.
    const bool wide = m_pen.GetWidth() > 1;
    while (NextPoint(x, y)) {
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      int cx = v.ToPixelX(x), cy = v.ToPixelY(y);
      // The first finite point enters the box even when it lies out of bounds, so the name has a
      // position whenever havePoint is set.
      if (!havePoint) widen(cx, cy);
      havePoint = true;
      if (cx < minX || cx > maxX || cy < minY || cy > maxY) continue;
      if (wide)
        dc.DrawLine(cx, cy, cx, cy);
      else
        dc.DrawPoint(cx, cy);
      widen(cx, cy);
    }
  } else {
    // Markers of 1 to 3 pixels would vanish; they are drawn 2 pixels wide.
    const int d = (m_markerSize >= 1 && m_markerSize <= 3) ? 2 : m_markerSize;
    // Points beyond the guard are dropped before the casts, which keeps the conversion to int in
    // range. Half of d is subtracted because DrawEllipse takes the top-left corner.
    auto marker = [&](double px, double py) {
      if (px < gl || px > gr || py < gt || py > gb) return;
      dc.DrawEllipse(static_cast<int>(px) - d / 2, static_cast<int>(py) - d / 2, d, d);
    };
    // The previous finite point, in unrounded pixels. Non-finite points do not change it, so the
    // line runs straight across a gap from the last finite point to the next.
    double qx = 0, qy = 0;
    while (NextPoint(x, y)) {
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      double px = v.ToPixelXd(x), py = v.ToPixelYd(y);
      // The first point becomes its own predecessor, which makes the first segment one of zero
      // length.
      if (!havePoint) {
        qx = px;
        qy = py;
        widen(v.ToPixelX(x), v.ToPixelY(y));
        havePoint = true;
      }
      // Cheap horizontal rejection before clipping, taking q as the left end and p as the right
      // one. With bounds 50 to 350, a segment from column 10 to 40 is skipped because 40 is less
      // than 50.
      int pc = v.ToPixelX(x), qc = ClampToInt(qx);
      if (pc >= minX && qc <= maxX) {
        // Clipping works on copies: qx and qy must stay unclipped for the marker, and px and py
        // for the next segment.
        double x0 = qx, y0 = qy, x1 = px, y1 = py;
        if (ClipPlotSegment(x0, y0, x1, y1, gl, gt, gr, gb))
          dc.DrawLine(RoundPixel(x0), RoundPixel(y0), RoundPixel(x1), RoundPixel(y1));
        if (m_markerSize > 0) marker(qx, qy);
        widen(pc, v.ToPixelY(y));
      }
      qx = px;
      qy = py;
    }
    // The loop marks the start of a segment, so the last point still lacks its marker here.
    if (havePoint && m_markerSize > 0) marker(qx, qy);
  }

  if (!m_name.empty() && m_showName && havePoint) {
    dc.SetFont(m_font);
    wxCoord tw, th;
    dc.GetTextExtent(m_name, &tw, &th);
    int tx, ty;
    // The two low bits of the flags choose the corner; mpNAME_ABOVE_LEFT falls to the default. For
    // a box ending at column 300 and a name 40 pixels wide, the right-hand cases start the text at
    // 300 - 40 - 8 = 252.
    switch (m_flags & 3) {
      case mpNAME_BELOW_LEFT:
        tx = m_minDrawX + 8;
        ty = m_maxDrawY + 8;
        break;
      case mpNAME_BELOW_RIGHT:
        tx = m_maxDrawX - tw - 8;
        ty = m_maxDrawY + 8;
        break;
      case mpNAME_ABOVE_RIGHT:
        tx = m_maxDrawX - tw - 8;
        ty = m_minDrawY - th - 8;
        break;
      default:
        tx = m_minDrawX + 8;
        ty = m_minDrawY - th - 8;
        break;
    }
    dc.DrawText(m_name, tx, ty);
  }
}

mpFXYVector::mpFXYVector(const wxString& name, int flags) : mpFXY(name, flags) {}

// Replaces the whole series, rewinds the cursor and rebuilds the bounding box in one pass. It does
// not repaint; the caller must refresh the window that shows the series.
void mpFXYVector::SetPoints(const std::vector<double>& xs, const std::vector<double>& ys) {
  if (xs.size() != ys.size()) {
    wxLogError(_("Plot series: %zu x values but %zu y values; the points were not changed."), xs.size(),
               ys.size());
    return;
  }
  m_xs = xs;
  m_ys = ys;
  m_index = 0;
  m_hasBox = false;
  // Placeholder limits for a series without a finite point. m_hasBox then stays false, and the
  // window leaves the layer out of its own box.
  m_minX = -1.0, m_maxX = 1.0, m_minY = -1.0, m_maxY = 1.0;
  for (size_t i = 0; i < m_xs.size(); ++i) {
    double x = m_xs[i], y = m_ys[i];
    // One infinite value would stretch the box without end and leave no usable scale for a fit.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!m_hasBox) {
      m_minX = m_maxX = x;
      m_minY = m_maxY = y;
      m_hasBox = true;
      continue;
    }
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
  }
}

// Two empty arrays pass the length check, so this also resets the cursor and the box.
void mpFXYVector::ClearPoints() { SetPoints({}, {}); }

// Hands out non-finite points too; Draw filters them. At the end x and y are left unchanged.
bool mpFXYVector::NextPoint(double& x, double& y) {
  if (m_index >= m_xs.size()) return false;
  x = m_xs[m_index];
  y = m_ys[m_index];
  ++m_index;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Clip and information layers

mpClip::mpClip() = default;

void mpClip::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(wxPen(*wxWHITE, 0));
  dc.SetBrush(*wxWHITE_BRUSH);
  // The height given is that of the whole window, so the strip runs past the lower edge, where the
  // device cuts it off.
  dc.DrawRectangle(0, v.screenHeight - v.marginBottom, v.screenWidth, v.screenHeight);
  dc.DrawRectangle(0, 0, v.marginLeft, v.screenHeight);
}

mpInfoLayer::mpInfoLayer() {
  m_type = mpLAYER_INFO;
  m_brush = *wxTRANSPARENT_BRUSH;
}

// The reference starts at the box's own corner, so the first Move is measured from where the box
// was created.
mpInfoLayer::mpInfoLayer(const wxRect& rect, const wxBrush& brush) : m_dim(rect), m_reference(rect.GetPosition()) {
  m_type = mpLAYER_INFO;
  m_brush = brush;
}

// The offset counts from the reference, not from the current place, so repeated calls during a
// drag do not add up: with a reference x of 100, offsets 5 and then 12 give 105 and 112.
void mpInfoLayer::Move(const wxPoint& delta) {
  m_dim.x = m_reference.x + delta.x;
  m_dim.y = m_reference.y + delta.y;
}

void mpInfoLayer::UpdateReference() { m_reference = m_dim.GetPosition(); }

// Scales the corner but not the size of the box: when the width goes from 400 to 800, x moves from
// 100 to 200. The first call has no earlier size and just records the present one.
void mpInfoLayer::FollowWindowSize(const mpWindow& w) {
  int sx = w.GetScrX(), sy = w.GetScrY();
  if (m_winX > 0 && m_winY > 0 && (sx != m_winX || sy != m_winY)) {
    m_dim.x = static_cast<int>(static_cast<double>(m_dim.x) * sx / m_winX);
    m_dim.y = static_cast<int>(static_cast<double>(m_dim.y) * sy / m_winY);
    // Done just when the size has changed. Taking a new reference on every draw would make the
    // offsets of a running drag accumulate.
    UpdateReference();
  }
  m_winX = sx;
  m_winY = sy;
}

void mpInfoLayer::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  // Must precede the drawing, since it may move m_dim. It relies on the screen size that DrawAll
  // has stored.
  FollowWindowSize(w);
  dc.SetPen(m_pen);
  dc.SetBrush(m_brush);
  dc.DrawRectangle(m_dim);
}

// ---------------------------------------------------------------------------------------------
// mpWindow

wxIMPLEMENT_DYNAMIC_CLASS(mpWindow, wxWindow);

// Serves wxWidgets' creation by class name. No native window is created and no events are bound;
// RefreshView and FitToRange test GetHandle and so work in this state.
mpWindow::mpWindow() { Init(nullptr); }

mpWindow::mpWindow(wxWindow* parent, mpWindowOwner* owner, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style) {
  // Every paint fills the whole window itself; the system must not erase it first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // A resize changes the scale of the whole chart, so repainting just the newly exposed strip
  // would leave old and new scales side by side.
  Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, "mathplot");
  // Must come before the colour calls below, which read the members set here.
  Init(owner);
  SetMinSize(wxSize(128, 128));
  SetBackgroundColour(m_bgColour);
  SetForegroundColour(m_fgColour);

  Bind(wxEVT_PAINT, &mpWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &mpWindow::OnSize, this);
  Bind(wxEVT_MOTION, &mpWindow::OnMouseMove, this);
  // A drag moves the plot, or an information box, to where the pointer stops.
  ReportEveryPointerMotion(this);
  Bind(wxEVT_LEFT_DOWN, &mpWindow::OnMouseLeftDown, this);
  Bind(wxEVT_LEFT_UP, &mpWindow::OnMouseLeftRelease, this);
  Bind(wxEVT_RIGHT_DOWN, &mpWindow::OnMouseRightDown, this);
  Bind(wxEVT_RIGHT_UP, &mpWindow::OnMouseRightOrMiddleUp, this);
  Bind(wxEVT_MIDDLE_UP, &mpWindow::OnMouseRightOrMiddleUp, this);
  Bind(wxEVT_MOUSEWHEEL, &mpWindow::OnMouseWheel, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &mpWindow::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &mpWindow::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &mpWindow::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &mpWindow::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &mpWindow::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_TOP, &mpWindow::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &mpWindow::OnScroll, this);
  // Binds the whole id range, so the command ids must stay consecutive, with mpID_FIT first and
  // mpID_HELP_MOUSE last.
  Bind(wxEVT_MENU, &mpWindow::OnCommand, this, mpID_FIT, mpID_HELP_MOUSE);
  RefreshView();
}

void mpWindow::Init(mpWindowOwner* owner) {
  m_owner = owner;
  m_bgColour = *wxWHITE;
  m_fgColour = *wxBLACK;
  m_axesColour = wxColour();
  // The count check keeps a second Init from adding the entry twice.
  if (m_popmenu.GetMenuItemCount() == 0) m_popmenu.Append(mpID_FIT, wxGetTranslation("Reset"), "Reset view");
}

// Deletes the layers still in the list. No refresh is asked for, as the window is going away.
mpWindow::~mpWindow() { RemoveAllLayers(true, false); }

// The new layer is drawn last, on top of the others. The destructor deletes it, so it must come
// from new and be added once, to one window; a second entry would be deleted twice.
bool mpWindow::AppendLayer(mpLayer* layer, bool refresh) {
  if (!layer) return false;
  m_layers.push_back(layer);
  if (refresh) RefreshView();
  return true;
}

bool mpWindow::PrependLayer(mpLayer* layer, bool refresh) {
  if (!layer) return false;
  m_layers.insert(m_layers.begin(), layer);
  if (refresh) RefreshView();
  return true;
}

// With deleteIt false, ownership goes back to the caller.
bool mpWindow::RemoveLayer(mpLayer* layer, bool deleteIt, bool refresh) {
  auto it = std::find(m_layers.begin(), m_layers.end(), layer);
  if (!layer || it == m_layers.end()) return false;
  m_layers.erase(it);
  // A drag may be running on this layer; the next mouse move would otherwise use a pointer to a
  // layer no longer owned.
  if (m_movingInfoLayer == layer) m_movingInfoLayer = nullptr;
  if (deleteIt) delete layer;
  if (refresh) RefreshView();
  return true;
}

void mpWindow::RemoveAllLayers(bool deleteThem, bool refresh) {
  std::vector<mpLayer*> layers;
  // The list is emptied before the deletions, so it holds no dangling pointers while destructors
  // run.
  layers.swap(m_layers);
  m_movingInfoLayer = nullptr;
  if (deleteThem)
    for (mpLayer* l : layers) delete l;
  if (refresh) RefreshView();
}

mpLayer* mpWindow::GetLayer(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_layers.size()) return nullptr;
  return m_layers[index];
}

// Names need not be unique; the first match in drawing order wins.
mpLayer* mpWindow::GetLayerByName(const wxString& name) const {
  for (mpLayer* l : m_layers)
    if (l->GetName() == name) return l;
  return nullptr;
}

// Clip and information layers are not counted, so this is no upper limit for GetLayer indexes;
// CountAllLayers is.
unsigned int mpWindow::CountLayers() const {
  return static_cast<unsigned int>(
      std::count_if(m_layers.begin(), m_layers.end(), [](mpLayer* l) { return l->GetLayerType() == mpLAYER_PLOT; }));
}

void mpWindow::SetLayerVisible(int index, bool visible) {
  if (mpLayer* l = GetLayer(index)) {
    l->SetVisible(visible);
    RefreshView();
  }
}

void mpWindow::SetLayerVisible(const wxString& name, bool visible) {
  if (mpLayer* l = GetLayerByName(name)) {
    l->SetVisible(visible);
    RefreshView();
  }
}

bool mpWindow::IsLayerVisible(int index) const {
  mpLayer* l = GetLayer(index);
  return l && l->IsVisible();
}

bool mpWindow::IsLayerVisible(const wxString& name) const {
  mpLayer* l = GetLayerByName(name);
  return l && l->IsVisible();
}

// Hidden layers count as well, so hiding a series does not change the fit. The first box is copied
// rather than merged, or the previous limits would leak in: boxes 2 to 5 and 4 to 9 give 2 to 9.
// When no layer has a box the old limits stay, with m_hasBox false.
bool mpWindow::ComputeBoundingBox() {
  m_hasBox = false;
  for (mpLayer* l : m_layers) {
    if (!l->HasBoundingBox()) continue;
    double x0 = l->GetMinX(), x1 = l->GetMaxX(), y0 = l->GetMinY(), y1 = l->GetMaxY();
    if (!m_hasBox) {
      m_minX = x0, m_maxX = x1, m_minY = y0, m_maxY = y1;
      m_hasBox = true;
      continue;
    }
    m_minX = std::min(m_minX, x0);
    m_maxX = std::max(m_maxX, x1);
    m_minY = std::min(m_minY, y0);
    m_maxY = std::max(m_maxY, y1);
  }
  return m_hasBox;
}

// The order is x minimum, x maximum, y minimum, y maximum, as of the last ComputeBoundingBox.
void mpWindow::GetBoundingBox(double box[4]) const {
  box[0] = m_minX;
  box[1] = m_maxX;
  box[2] = m_minY;
  box[3] = m_maxY;
}

void mpWindow::Fit() {
  if (!ComputeBoundingBox()) return;
  // Copies are padded so that the members keep the true data limits, from which the scrollbars are
  // measured.
  double x0 = m_minX, x1 = m_maxX, y0 = m_minY, y1 = m_maxY;
  // Maxima and minima stay clear of the frame; time along x keeps its ends at the edges.
  PaddedDataRange(x0, x1, 0.0, m_flatHalfX);
  PaddedDataRange(y0, y1, 0.05, m_flatHalfY);
  FitToRange(x0, x1, y0, y1);
}

// Updates the pixel size alone; scale and position stay, unlike in FitToRange.
void mpWindow::RefreshScreenSize() {
  int w, h;
  GetClientSize(&w, &h);
  m_view.screenWidth = w;
  m_view.screenHeight = h;
}

// The size comes from the arguments when both are given, else from the native window, else from
// the last stored size. With an explicit size nothing is repainted.
void mpWindow::FitToRange(double xMin, double xMax, double yMin, double yMax, const int* width, const int* height) {
  int w = m_view.screenWidth, h = m_view.screenHeight;
  if (width && height) {
    w = *width;
    h = *height;
  } else if (GetHandle()) {
    GetClientSize(&w, &h);
  }
  m_view.FitToRange(xMin, xMax, yMin, yMax, w, h);
  if (!(width && height)) RefreshView();
}

// Scroll units are pixels at the current scale. With 2 pixels per unit, a range from 0 to 500 and
// a left edge at 100, the position is 200 of 1000. The vertical bar counts down from the largest
// y, because data grow upwards and rows downwards. ScrollTo inverts this, so the two must change
// together.
void mpWindow::UpdateScrollbars() {
  if (!m_hasBox) return;
  const PlotView& v = m_view;
  double ux0 = std::min(m_minX, v.desiredXMin), ux1 = std::max(m_maxX, v.desiredXMax);
  double leftEdge = v.ToDataX(v.marginLeft);
  // After a pan beyond the data, the range grows to the visible edge; the position would otherwise
  // be negative.
  if (leftEdge < ux0) ux0 = leftEdge;
  if (CanScroll(wxHORIZONTAL))
    SetScrollbar(wxHORIZONTAL, ClampToInt(v.scaleX * (leftEdge - ux0)), v.PlotWidth(),
                 ClampToInt(v.scaleX * (ux1 - ux0)));
  double uy0 = std::min(m_minY, v.desiredYMin), uy1 = std::max(m_maxY, v.desiredYMax);
  double topEdge = v.ToDataY(v.marginTop);
  if (topEdge > uy1) uy1 = topEdge;
  if (CanScroll(wxVERTICAL))
    SetScrollbar(wxVERTICAL, ClampToInt(v.scaleY * (uy1 - topEdge)), v.PlotHeight(),
                 ClampToInt(v.scaleY * (uy1 - uy0)));
}

// The box is recomputed here so that scrollbars follow added, removed or changed layers. Refresh
// needs no erasing because DrawAll fills the background.
void mpWindow::RefreshView() {
  if (m_enableScrollBars && ComputeBoundingBox() && GetHandle()) UpdateScrollbars();
  if (GetHandle()) Refresh(false);
}

void mpWindow::ZoomBy(const wxPoint& pixel, double factor) {
  // The size must be current before the centre is computed from it.
  if (GetHandle()) RefreshScreenSize();
  wxPoint p = pixel == wxDefaultPosition ? wxPoint(m_view.PlotCentreX(), m_view.PlotCentreY()) : pixel;
  m_view.ZoomAt(p.x, p.y, factor);
  RefreshView();
}

// The two factors are reciprocal, so zooming in and then out at one pixel returns to the same
// scale, apart from rounding.
void mpWindow::ZoomInAt(const wxPoint& pixel) { ZoomBy(pixel, 1.5); }
void mpWindow::ZoomOutAt(const wxPoint& pixel) { ZoomBy(pixel, 1 / 1.5); }

// Zooms both axes and then puts the saved scale and position of the other one back.
void mpWindow::ZoomOneAxis(bool xAxis, double factor) {
  // About the centre of the plot area, the other axis untouched.
  PlotView before = m_view;
  m_view.ZoomAt(m_view.PlotCentreX(), m_view.PlotCentreY(), factor);
  if (xAxis) {
    m_view.scaleY = before.scaleY;
    m_view.posY = before.posY;
  } else {
    m_view.scaleX = before.scaleX;
    m_view.posX = before.posX;
  }
  // The desired range must match what is now visible, since OnSize fits to it; a resize would
  // otherwise undo the zoom.
  m_view.VisibleRange(m_view.desiredXMin, m_view.desiredXMax, m_view.desiredYMin, m_view.desiredYMax);
  RefreshView();
}

// The corners may come in either order. The minimum and maximum are needed in any case, as the
// upper pixel row holds the larger y.
void mpWindow::ZoomToRect(const wxPoint& a, const wxPoint& b) {
  double x0 = m_view.ToDataX(a.x), x1 = m_view.ToDataX(b.x);
  double y0 = m_view.ToDataY(a.y), y1 = m_view.ToDataY(b.y);
  FitToRange(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1));
}

// Just stores the values, in the order top, right, bottom, left. The scale does not follow until
// the next fit, and no repaint is asked for.
void mpWindow::SetPlotMargins(int top, int right, int bottom, int left) {
  m_view.marginTop = top;
  m_view.marginRight = right;
  m_view.marginBottom = bottom;
  m_view.marginLeft = left;
}

void mpWindow::SetFixedAspect(bool fixed) {
  m_view.fixedAspect = fixed;
  // Changing the flag does not alter the scales, so the range is fitted again under the new rule.
  FitToRange(m_view.desiredXMin, m_view.desiredXMax, m_view.desiredYMin, m_view.desiredYMax);
}

void mpWindow::ShowScrollbars(bool show) {
  m_enableScrollBars = show;
  if (!GetHandle()) return;
  if (!show) {
    // A range of zero hides the bar.
    if (CanScroll(wxHORIZONTAL)) SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    if (CanScroll(wxVERTICAL)) SetScrollbar(wxVERTICAL, 0, 0, 0);
  }
  RefreshView();
}

// Turns a scrollbar position back into a view position. With 2 pixels per unit, a range starting
// at 0, a left margin of 50 and position 200, posX is 0 + 100 - 25 = 75, which puts data value 100
// at the margin.
void mpWindow::ScrollTo(int position, int orientation) {
  PlotView& v = m_view;
  if (orientation == wxVERTICAL) {
    v.posY = v.marginTop / v.scaleY + std::max(m_maxY, v.desiredYMax) - position / v.scaleY;
  } else {
    v.posX = std::min(m_minX, v.desiredXMin) + position / v.scaleX - v.marginLeft / v.scaleX;
  }
  v.VisibleRange(v.desiredXMin, v.desiredXMax, v.desiredYMin, v.desiredYMax);
  RefreshView();
}

void mpWindow::SetPos(double posX, double posY) {
  m_view.posX = posX;
  m_view.posY = posY;
  m_view.VisibleRange(m_view.desiredXMin, m_view.desiredXMax, m_view.desiredYMin, m_view.desiredYMax);
  RefreshView();
}

void mpWindow::SetColourTheme(const wxColour& background, const wxColour& foreground, const wxColour& axes) {
  m_bgColour = background;
  m_fgColour = foreground;
  m_axesColour = axes;
  SetBackgroundColour(background);
  SetForegroundColour(foreground);
  RefreshView();
}

mpInfoLayer* mpWindow::FindInfoLayerAt(const wxPoint& pixel) const {
  for (mpLayer* l : m_layers) {
    if (!l->IsInfoLayer()) continue;
    // IsInfoLayer stands in for a type check: a layer that returns true must derive from
    // mpInfoLayer, or this cast is undefined.
    auto* info = static_cast<mpInfoLayer*>(l);
    if (info->Inside(pixel)) return info;
  }
  return nullptr;
}

// Sets the screen size but does not refit, so a caller that wants another size at the right scale
// must fit first, as RenderToBitmap does.
void mpWindow::DrawAll(wxDC& dc, int width, int height) {
  m_view.screenWidth = width;
  m_view.screenHeight = height;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(m_bgColour));
  dc.SetTextForeground(m_fgColour);
  dc.DrawRectangle(0, 0, width, height);
  for (mpLayer* l : m_layers) l->Draw(dc, *this);
  // Drawn after the layers to stay on top. wxRect sorts the two corners, so the drag may go in any
  // direction.
  if (m_rubberBand) {
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(m_leftPress, m_rubberEnd));
  }
}

wxBitmap mpWindow::RenderToBitmap(const wxSize& size) {
  wxSize s = size;
  if (s == wxDefaultSize) s = wxSize(m_view.screenWidth, m_view.screenHeight);
  // A bitmap without width or height would be invalid, so both are at least 1.
  s.x = std::max(s.x, 1);
  s.y = std::max(s.y, 1);
  wxBitmap bitmap(s.x, s.y, 24);
  // The fit and DrawAll both overwrite m_view; it is put back below so that the window keeps its
  // own scale and size.
  PlotView saved = m_view;
  m_view.FitToRange(saved.desiredXMin, saved.desiredXMax, saved.desiredYMin, saved.desiredYMax, s.x, s.y);
  {
    wxMemoryDC dc(bitmap);
    DrawAll(dc, s.x, s.y);
    dc.SelectObject(wxNullBitmap);
  }
  m_view = saved;
  return bitmap;
}

// If encoding fails, it returns before anything is written. wxImage needs a registered handler for
// the chosen type.
bool mpWindow::SaveScreenshot(const wxString& fileName, wxBitmapType type, const wxSize& size) {
  // Encoded in memory and written by the one writer, as every file of the program.
  wxMemoryOutputStream encoded;
  if (!RenderToBitmap(size).ConvertToImage().SaveFile(encoded, type)) return false;
  std::string bytes(encoded.GetLength(), '\0');
  encoded.CopyTo(bytes.data(), bytes.size());
  return WriteFileAtomic(fileName, bytes);
}

void mpWindow::OnPaint(wxPaintEvent&) {
  // The paint DC must be created even when nothing is drawn, because on Windows it is what marks
  // the area as painted.
  wxPaintDC paintDc(this);
  wxSize size = paintDc.GetSize();
  if (!m_doubleBuffer) {
    DrawAll(paintDc, size.x, size.y);
    return;
  }
  if (size.x <= 0 || size.y <= 0) return;
  // The buffer is kept between paints and replaced when the size differs.
  if (!m_buffer || m_buffer->GetSize() != size) m_buffer = std::make_unique<wxBitmap>(size.x, size.y);
  wxMemoryDC memDc(*m_buffer);
  DrawAll(memDc, size.x, size.y);
  paintDc.Blit(0, 0, size.x, size.y, &memDc, 0, 0);
}

void mpWindow::OnSize(wxSizeEvent& event) {
  int w, h;
  GetClientSize(&w, &h);
  // Below 50 pixels the fit is skipped, which avoids a degenerate scale. The desired range is
  // kept, so the view comes back when the window grows again.
  if (w >= 50 && h >= 50) FitToRange(m_view.desiredXMin, m_view.desiredXMax, m_view.desiredYMin, m_view.desiredYMax);
  event.Skip();
}

// Notes a box under the pointer for a possible Ctrl drag; without Ctrl the drag pans the plot even
// when it starts on a box.
void mpWindow::OnMouseLeftDown(wxMouseEvent& event) {
  m_leftPress = event.GetPosition();
  m_movingInfoLayer = FindInfoLayerAt(m_leftPress);
  event.Skip();
}

// Information layers see the move first, with or without a button. Then a plain left drag pans,
// while a Ctrl drag moves the noted box or stretches the zoom rectangle.
void mpWindow::OnMouseMove(wxMouseEvent& event) {
  if (!m_mouseNavigation) {
    event.Skip();
    return;
  }
  bool infoChanged = false;
  for (mpLayer* l : m_layers) {
    if (!l->IsInfoLayer() || !l->IsVisible()) continue;
    static_cast<mpInfoLayer*>(l)->UpdateInfo(*this, event);
    infoChanged = true;
  }
  if (!event.LeftIsDown()) {
    if (infoChanged) RefreshView();
    return;
  }
  wxPoint mouse = event.GetPosition();
  if (!event.ControlDown()) {
    // The signs make the data follow the pointer. From column 100 to 130 at 2 pixels per unit, dx
    // is -30 and the view shifts by -15 units. The y difference is reversed because rows grow
    // downwards.
    double dx = m_leftPress.x - mouse.x;
    double dy = mouse.y - m_leftPress.y;
    // Makes the next event add just its own step. The Ctrl branch below leaves m_leftPress alone,
    // because Move and the rectangle need the original press point.
    m_leftPress = mouse;
    m_movedSinceRightPress = true;
    m_view.ShiftX(dx / m_view.scaleX);
    m_view.ShiftY(dy / m_view.scaleY);
    RefreshView();
    return;
  }
  if (m_movingInfoLayer) {
    m_movingInfoLayer->Move(mouse - m_leftPress);
  } else {
    m_rubberBand = true;
    m_rubberEnd = mouse;
  }
  RefreshView();
}

void mpWindow::OnMouseLeftRelease(wxMouseEvent& event) {
  wxPoint release = event.GetPosition();
  bool hadBand = m_rubberBand;
  // Cleared before ZoomToRect, whose repaint would otherwise still show the rectangle.
  m_rubberBand = false;
  if (m_movingInfoLayer) {
    m_movingInfoLayer->UpdateReference();
    m_movingInfoLayer = nullptr;
  } else if (event.ControlDown() && release != m_leftPress) {
    ZoomToRect(m_leftPress, release);
  } else if (hadBand) {
    RefreshView();
  }
  event.Skip();
}

void mpWindow::OnMouseRightDown(wxMouseEvent& event) {
  // A left-button pan before the release sets this flag, and the release is then not reported as a
  // click.
  m_movedSinceRightPress = false;
  m_rightPress = event.GetPosition();
  if (m_mouseNavigation) SetCursor(wxCursor(wxCURSOR_CROSS));
}

void mpWindow::OnMouseRightOrMiddleUp(wxMouseEvent& event) {
  if (m_mouseNavigation) SetCursor(wxNullCursor);
  if (!m_movedSinceRightPress && m_owner) m_owner->OnPlotClick(event.GetX(), event.GetY());
}

void mpWindow::OnMouseWheel(wxMouseEvent& event) {
  if (!m_mouseNavigation) {
    event.Skip();
    return;
  }
  if (!event.ControlDown()) {
    if (event.GetWheelRotation() > 0)
      ZoomInAt();
    else
      ZoomOutAt();
    return;
  }
  // The rotation is used as a distance in pixels: a turn of 120 at 2 pixels per unit scrolls by 60
  // units. Turning forwards moves the view up, or left with Shift.
  double change = -event.GetWheelRotation();
  if (event.ShiftDown())
    m_view.ShiftX(change / m_view.scaleX);
  else
    m_view.ShiftY(-change / m_view.scaleY);
  RefreshView();
}

// Positions, page and range are the pixel amounts set by UpdateScrollbars. The last valid position
// is range - page: with range 1000, page 300 and position 600, a page down stops at 700.
void mpWindow::OnScroll(wxScrollWinEvent& event) {
  int orient = event.GetOrientation();
  int position = GetScrollPos(orient);
  int page = GetScrollThumb(orient);
  int range = GetScrollRange(orient);
  wxEventType t = event.GetEventType();
  if (t == wxEVT_SCROLLWIN_THUMBTRACK)
    position = event.GetPosition();
  else if (t == wxEVT_SCROLLWIN_PAGEUP)
    position -= page;
  else if (t == wxEVT_SCROLLWIN_PAGEDOWN)
    position = std::min(position + page, range - page);
  else if (t == wxEVT_SCROLLWIN_LINEUP)
    position = std::max(position - 10, 0);
  else if (t == wxEVT_SCROLLWIN_LINEDOWN)
    position = std::min(position + 10, range - page);
  else if (t == wxEVT_SCROLLWIN_TOP)
    position = 0;
  else if (t == wxEVT_SCROLLWIN_BOTTOM)
    position = range - page;
  ScrollTo(position, orient);
}

void mpWindow::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case mpID_FIT:
      Fit();
      break;
    case mpID_ZOOM_IN:
      // Zooms about the last right press, where a context menu would have been opened, while
      // zooming out uses the centre.
      ZoomInAt(m_rightPress);
      break;
    case mpID_ZOOM_OUT:
      ZoomOutAt();
      break;
    case mpID_CENTER:
      if (GetHandle()) RefreshScreenSize();
      // Brings the pressed point to the centre: pressed at column 300 with the centre at 200 and 2
      // pixels per unit, the view shifts by 50 units. The y difference is reversed, as in the
      // drag.
      m_view.ShiftX((m_rightPress.x - m_view.PlotCentreX()) / m_view.scaleX);
      m_view.ShiftY((m_view.PlotCentreY() - m_rightPress.y) / m_view.scaleY);
      RefreshView();
      break;
    case mpID_LOCKASPECT:
      SetFixedAspect(!m_view.fixedAspect);
      break;
    case mpID_HELP_MOUSE:
      ShowTitledMessageBox(_("Drag with the left button to move the chart; turn the wheel to zoom; Ctrl and the "
                             "wheel scroll (with Shift sideways); Ctrl and a left drag zoom to the rectangle."),
                           _("Mouse"), wxOK, this);
      break;
    default:
      break;
  }
}
