/*
 * Paints the layers of a plot: axes with ticks and grid lines, information boxes, text, function
 * curves, an image and movable shapes. Each Draw returns at once for a hidden layer and sets the
 * pens and fonts it needs on the device context, so layers do not rely on what the one before left
 * there. Axes, curves, image and shapes work in data coordinates and convert them to pixels
 * through the window's PlotView. Movable shapes keep their own points apart from the placed ones:
 * a change of shape or base must go through ShapeUpdated, which refills the placed points that
 * Draw reads.
 */
#include "analysis/PlotLayers.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>

namespace {
// Works on a copy so that the layer's own pen keeps its style; the axes set that pen again after
// each grid line.
wxPen DottedCopy(const wxPen& pen) {
  wxPen dotted(pen);
  dotted.SetStyle(wxPENSTYLE_DOT);
  return dotted;
}

// Draws a run of pixels (x, y) with the layer pen: a point for a thin pen, a dot for a wide one.
void DrawDot(wxDC& dc, int x, int y, bool wide) {
  // DrawPoint takes only the colour of the pen and ignores its width, so a wide pen needs a line
  // of no length to show its thickness.
  if (wide)
    dc.DrawLine(x, y, x, y);
  else
    dc.DrawPoint(x, y);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Axes

mpScaleX::mpScaleX(const wxString& name, int flags, bool ticks, int labelMode)
    : m_ticks(ticks), m_labelMode(labelMode) {
  m_name = name;
  m_flags = flags;
  m_type = mpLAYER_AXIS;
  m_font = *wxSMALL_FONT;
  m_pen = *wxGREY_PEN;
}

// Picks the pixel row of the axis line from the alignment flag. Outside the margins the row is a
// fixed 40 pixels from the window's edge; with any flag not listed the axis follows the data and
// lies where y is 0, which may be out of view.
int mpScaleX::AxisRow(const PlotView& v) const {
  switch (m_flags) {
    case mpALIGN_TOP:
      return m_drawOutsideMargins ? 40 : v.marginTop;
    case mpALIGN_BOTTOM:
      return m_drawOutsideMargins ? v.screenHeight - 40 : v.screenHeight - v.marginBottom;
    case mpALIGN_BORDER_BOTTOM:
      return v.screenHeight - 1;
    case mpALIGN_BORDER_TOP:
      return 1;
    default:
      return v.ToPixelY(0);
  }
}

void mpScaleX::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  dc.SetFont(m_font);
  const int W = v.screenWidth, H = v.screenHeight;
  const int row = AxisRow(v);
  dc.DrawLine(0, row, W, row);

  // Ticks are 256 pixels apart whatever the zoom. With a scale of 2 pixels per unit the step is
  // 128 units, and a window 800 pixels wide ends 400 units right of posX.
  const double step = 256 / v.scaleX;
  const double rightEnd = v.posX + W / v.scaleX;
  const wxString format = PlotXLabelFormat(m_labelMode, m_labelFormat, v.scaleX, rightEnd);
  int minX, minY, maxX, maxY;
  DrawBounds(w, minX, minY, maxX, maxY);
  const bool labelsAbove = m_flags == mpALIGN_TOP || m_flags == mpALIGN_BORDER_BOTTOM;

  wxCoord widest = 0, tallest = 0;
  for (double t : PlotTicks(v.posX, rightEnd, step)) {
    int c = v.ToPixelX(t);
    if (c < minX || c > maxX) continue;
    if (m_ticks) {
      dc.DrawLine(c, row, c, m_flags == mpALIGN_BORDER_BOTTOM ? row - 4 : row + 4);
    } else {
      dc.SetPen(DottedCopy(m_pen));
      // An axis at its margin draws grid lines from 4 pixels beyond the axis, as a small tick,
      // across to the opposite bound. The other placements have no such side to start from, so
      // their lines cross the whole window.
      if (m_flags == mpALIGN_BOTTOM && !m_drawOutsideMargins)
        dc.DrawLine(c, row + 4, c, minY);
      else if (m_flags == mpALIGN_TOP && !m_drawOutsideMargins)
        dc.DrawLine(c, row - 4, c, maxY);
      else
        dc.DrawLine(c, 0, c, H);
      dc.SetPen(m_pen);
    }
    // Labels are only measured in this pass: how many ticks to skip depends on the widest one, so
    // none can be drawn until all visible ones are known.
    wxCoord tw, th;
    dc.GetTextExtent(PlotXLabel(m_labelMode, format, t), &tw, &th);
    widest = std::max(widest, tw);
    tallest = std::max(tallest, th);
  }

  // Labels every so many ticks that the widest one keeps 64 pixels of room.
  const long stride = std::max(1L, static_cast<long>(std::ceil((widest + 64) / 256.0)));
  for (double t : PlotTicks(v.posX, rightEnd, step, stride)) {
    int c = v.ToPixelX(t);
    if (c < minX || c > maxX) continue;
    wxString label = PlotXLabel(m_labelMode, format, t);
    wxCoord tw, th;
    dc.GetTextExtent(label, &tw, &th);
    dc.DrawText(label, c - tw / 2, labelsAbove ? row - th - 4 : row + 4);
  }

  if (!m_name.empty()) {
    wxCoord tw, th;
    dc.GetTextExtent(m_name, &tw, &th);
    // The name goes beyond the labels on their side of the axis, clear of the tallest one measured
    // above; with no visible tick that height is 0 and the name moves close to the axis.
    int y = labelsAbove ? row - tallest - th - 8 : row + tallest + 8;
    dc.DrawText(m_name, maxX - tw - 4, y);
  }
}

mpScaleY::mpScaleY(const wxString& name, int flags, bool ticks) : m_ticks(ticks) {
  m_name = name;
  m_flags = flags;
  m_type = mpLAYER_AXIS;
  m_font = *wxSMALL_FONT;
  m_pen = *wxGREY_PEN;
}

// The vertical counterpart of AxisRow: fixed 60 pixels from the edge outside the margins, and at x
// = 0 for flags not listed.
int mpScaleY::AxisColumn(const PlotView& v) const {
  switch (m_flags) {
    case mpALIGN_RIGHT:
      return m_drawOutsideMargins ? v.screenWidth - 60 : v.screenWidth - v.marginRight;
    case mpALIGN_LEFT:
      return m_drawOutsideMargins ? 60 : v.marginLeft;
    case mpALIGN_BORDER_LEFT:
      return 1;
    case mpALIGN_BORDER_RIGHT:
      return v.screenWidth - 1;
    default:
      return v.ToPixelX(0);
  }
}

void mpScaleY::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  dc.SetFont(m_font);
  const int W = v.screenWidth, H = v.screenHeight;
  const int col = AxisColumn(v);
  dc.DrawLine(col, 0, col, H);

  const double step = 128 / v.scaleY;
  const wxString format = PlotYLabelFormat(m_labelFormat, v.desiredYMin, v.desiredYMax);
  int minX, minY, maxX, maxY;
  DrawBounds(w, minX, minY, maxX, maxY);
  const bool labelsRight = m_flags == mpALIGN_RIGHT || m_flags == mpALIGN_BORDER_LEFT;

  // The upper end reaches a whole window height above posY, so ticks can fall out of view; the
  // bounds test in the loop drops them.
  std::vector<double> ticks = PlotTicks(v.posY - v.PlotHeight() / v.scaleY, v.posY + H / v.scaleY, step);
  // ticks.front() below needs at least one tick. Without any, the axis name is left out too.
  if (ticks.empty()) return;
  wxCoord firstHeight = 0, unused = 0;
  dc.GetTextExtent(PlotFormatNumber(format, ticks.front()), &unused, &firstHeight);
  // Larger than a real pixel row, so the first visible tick passes the spacing test and gets its
  // label.
  long lastLabelRow = 65536;
  for (double t : ticks) {
    int r = v.ToPixelY(t);
    if (r < minY || r > maxY) continue;
    if (m_ticks) {
      if (m_flags == mpALIGN_BORDER_LEFT)
        dc.DrawLine(col, r, col + 4, r);
      else
        dc.DrawLine(col - 4, r, col, r);
    } else {
      dc.SetPen(DottedCopy(m_pen));
      if (m_flags == mpALIGN_LEFT && !m_drawOutsideMargins)
        dc.DrawLine(col - 4, r, maxX, r);
      else if (m_flags == mpALIGN_RIGHT && !m_drawOutsideMargins)
        dc.DrawLine(minX, r, col + 4, r);
      else
        dc.DrawLine(0, r, W, r);
      dc.SetPen(m_pen);
    }
    wxString label = PlotFormatNumber(format, t);
    wxCoord tw, th;
    dc.GetTextExtent(label, &tw, &th);
    // Rows are expected to fall from tick to tick, as values grow upwards. With a height of 14, a
    // label at row 400 stores 393; the next tick at row 272 gives 7 + 393 - 272 = 128, more than
    // 32, and is labelled too. A tick 32 rows or less above the last label keeps its line but gets
    // no text.
    if (firstHeight / 2 + lastLabelRow - r > 32) {
      dc.DrawText(label, labelsRight ? col + 4 : col - tw - 4, r - th / 2);
      lastLabelRow = r - firstHeight / 2;
    }
  }

  if (!m_name.empty()) {
    wxCoord tw, th;
    dc.GetTextExtent(m_name, &tw, &th);
    dc.DrawText(m_name, labelsRight ? col - tw - 4 : col + 4, minY + 4);
  }
}

// ---------------------------------------------------------------------------------------------
// Information boxes and text

mpInfoCoords::mpInfoCoords() = default;
mpInfoCoords::mpInfoCoords(const wxRect& rect, const wxBrush& brush) : mpInfoLayer(rect, brush) {}

void mpInfoCoords::UpdateInfo(mpWindow& w, const wxMouseEvent& event) {
  // Other mouse events leave the last text standing, so the box goes on showing the position of
  // the latest movement.
  if (event.GetEventType() != wxEVT_MOTION) return;
  m_text = wxString::Format("x = %f y = %f", w.ToDataX(event.GetX()), w.ToDataY(event.GetY()));
}

void mpInfoCoords::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  FollowWindowSize(w);
  dc.SetPen(m_pen);
  dc.SetBrush(m_brush);
  dc.SetFont(m_font);
  wxCoord tw, th;
  dc.GetTextExtent(m_text, &tw, &th);
  // The box is fitted to the current text at each draw, with 5 pixels on every side: a text of 120
  // by 13 gives 130 by 23.
  m_dim.width = tw + 10;
  m_dim.height = th + 10;
  dc.DrawRectangle(m_dim);
  dc.DrawText(m_text, m_dim.x + 5, m_dim.y + 5);
}

mpInfoLegend::mpInfoLegend() = default;
mpInfoLegend::mpInfoLegend(const wxRect& rect, const wxBrush& brush) : mpInfoLayer(rect, brush) {}

// Works in two passes: the first collects the visible plot layers and measures their names, the
// second draws a row for each. The box must be sized and painted between them, as its filled
// rectangle would cover the rows.
void mpInfoLegend::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  FollowWindowSize(w);
  constexpr int kLine = 20, kPad = 5;
  dc.SetFont(m_font);
  std::vector<mpLayer*> shown;
  int textWidth = 0, rowHeight = 0;
  // The walk ends at the first null layer, so the layer list must have no gaps.
  for (int i = 0; mpLayer* l = w.GetLayer(i); ++i) {
    if (l->GetLayerType() != mpLAYER_PLOT || !l->IsVisible()) continue;
    shown.push_back(l);
    wxCoord tw, th;
    dc.GetTextExtent(l->GetName(), &tw, &th);
    textWidth = std::max(textWidth, static_cast<int>(tw));
    rowHeight = std::max(rowHeight, static_cast<int>(th));
  }
  // Padding, line sample, padding, text, padding: names up to 80 pixels wide give 15 + 20 + 80 =
  // 115. With no layer to show, a bare box of 35 by 10 remains.
  m_dim.width = kPad * 3 + kLine + textWidth;
  m_dim.height = kPad * 2 + rowHeight * static_cast<int>(shown.size());
  dc.SetPen(m_pen);
  dc.SetBrush(m_brush);
  dc.DrawRectangle(m_dim);
  int y = m_dim.y + kPad;
  for (mpLayer* l : shown) {
    dc.SetPen(l->GetPen());
    dc.DrawLine(m_dim.x + kPad, y + rowHeight / 2, m_dim.x + kPad + kLine, y + rowHeight / 2);
    dc.DrawText(l->GetName(), m_dim.x + kPad * 2 + kLine, y);
    y += rowHeight;
  }
}

// The offsets are percentages of the plot area; clamping them keeps the text's starting corner
// within it.
mpText::mpText(const wxString& name, int offsetXPercent, int offsetYPercent)
    : m_offsetX(std::clamp(offsetXPercent, 0, 100)), m_offsetY(std::clamp(offsetYPercent, 0, 100)) {
  m_name = name;
  m_type = mpLAYER_INFO;
}

void mpText::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  dc.SetFont(m_font);
  // With a left margin of 50, a plot width of 640 and an offset of 25 the text starts at 50 + 160
  // = 210.
  dc.DrawText(m_name, v.marginLeft + v.PlotWidth() * m_offsetX / 100, v.marginTop + v.PlotHeight() * m_offsetY / 100);
}

// ---------------------------------------------------------------------------------------------
// Function curves

mpFX::mpFX(const wxString& name, int flags) {
  m_name = name;
  m_flags = flags;
  m_type = mpLAYER_PLOT;
}

// Samples the function once per pixel column between the margins and draws separate dots, so a
// steep curve shows gaps; mpProfile joins its samples instead.
void mpFX::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  int minX, minY, maxX, maxY;
  DrawBounds(w, minX, minY, maxX, maxY);
  const bool wide = m_pen.GetWidth() > 1;
  for (int c = v.marginLeft; c <= v.screenWidth - v.marginRight; ++c) {
    double y = GetY(v.ToDataX(c));
    // A NaN or infinite value has no pixel row, so the column stays blank and the curve has a hole
    // there.
    if (!std::isfinite(y)) continue;
    int r = v.ToPixelY(y);
    if (r >= minY && r <= maxY) DrawDot(dc, c, r, wide);
  }
}

mpFY::mpFY(const wxString& name, int flags) {
  m_name = name;
  m_flags = flags;
  m_type = mpLAYER_PLOT;
}

// Like mpFX::Draw with the axes exchanged: one sample per pixel row, giving x as a function of y.
void mpFY::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  int minX, minY, maxX, maxY;
  DrawBounds(w, minX, minY, maxX, maxY);
  const bool wide = m_pen.GetWidth() > 1;
  for (int r = v.marginTop; r <= v.screenHeight - v.marginBottom; ++r) {
    double x = GetX(v.ToDataY(r));
    if (!std::isfinite(x)) continue;
    int c = v.ToPixelX(x);
    if (c >= minX && c <= maxX) DrawDot(dc, c, r, wide);
  }
}

mpProfile::mpProfile(const wxString& name, int flags) {
  m_name = name;
  m_flags = flags;
  m_type = mpLAYER_PLOT;
}

void mpProfile::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  const double top = v.marginTop, bottom = v.screenHeight - v.marginBottom;
  const int first = v.marginLeft, last = v.screenWidth - v.marginRight;
  // Rows stay in floating point until after clipping, so a value far outside the plot is cut to
  // the border before it is rounded to an integer.
  double prev = v.ToPixelYd(GetY(v.ToDataX(first)));
  for (int c = first + 1; c <= last; ++c) {
    double cur = v.ToPixelYd(GetY(v.ToDataX(c)));
    // Clipping moves these copies of the endpoints. prev must carry the unclipped row to the next
    // column, or the next segment would start at the border with a wrong slope.
    double x0 = c - 1, y0 = prev, x1 = c, y1 = cur;
    if (ClipPlotSegment(x0, y0, x1, y1, first, top, last, bottom))
      dc.DrawLine(std::lround(x0), std::lround(y0), std::lround(x1), std::lround(y1));
    prev = cur;
  }
}

// ---------------------------------------------------------------------------------------------
// Image

mpBitmapLayer::mpBitmapLayer() {
  m_type = mpLAYER_PLOT;
  m_continuous = false;
}

void mpBitmapLayer::SetBitmap(const wxImage& image, double x, double y, double lx, double ly) {
  // A bad image or size leaves the former image and its place as they were. The negated
  // comparisons also refuse NaN.
  if (!image.IsOk() || !(lx > 0) || !(ly > 0)) return;
  // wxImage shares its pixels between plain copies; Copy gives the layer pixels of its own, which
  // later changes to the caller's image do not reach.
  m_image = image.Copy();
  m_minX = x;
  m_maxX = x + lx;
  m_minY = y;
  m_maxY = y + ly;
}

void mpBitmapLayer::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible || !m_image.IsOk()) return;
  const PlotView& v = w.GetView();
  // The image's corners in pixels, then the part of it that falls into the window.
  double px0 = v.ToPixelXd(m_minX), px1 = v.ToPixelXd(m_maxX);
  // Pixel rows grow downwards, so the largest y gives the top edge.
  double py0 = v.ToPixelYd(m_maxY), py1 = v.ToPixelYd(m_minY);
  double cx0 = std::max(px0, 0.0), cx1 = std::min(px1, static_cast<double>(v.screenWidth));
  double cy0 = std::max(py0, 0.0), cy1 = std::min(py1, static_cast<double>(v.screenHeight));
  // Less than one visible pixel either way draws nothing; written this way the test also stops on
  // NaN.
  if (!(cx1 - cx0 >= 1) || !(cy1 - cy0 >= 1)) return;
  const int iw = m_image.GetWidth(), ih = m_image.GetHeight();
  // Maps a window pixel back to the image. An image 200 pixels wide shown from -100 to 700 in a
  // window of 600 is visible from 0 to 600, which gives source columns 25 to 175.
  auto srcX = [&](double p) { return (p - px0) / (px1 - px0) * iw; };
  auto srcY = [&](double p) { return (p - py0) / (py1 - py0) * ih; };
  // Rounding outwards takes in source pixels that show only in part, and the clamps keep at least
  // one column and one row inside the image.
  int sx0 = std::clamp(static_cast<int>(std::floor(srcX(cx0))), 0, iw - 1);
  int sx1 = std::clamp(static_cast<int>(std::ceil(srcX(cx1))), sx0 + 1, iw);
  int sy0 = std::clamp(static_cast<int>(std::floor(srcY(cy0))), 0, ih - 1);
  int sy1 = std::clamp(static_cast<int>(std::ceil(srcY(cy1))), sy0 + 1, ih);
  // Only the visible part is scaled, so the bitmap never outgrows the window however far the user
  // zooms in.
  wxImage part = m_image.GetSubImage(wxRect(sx0, sy0, sx1 - sx0, sy1 - sy0));
  int dw = std::max(1, static_cast<int>(std::lround(cx1 - cx0)));
  int dh = std::max(1, static_cast<int>(std::lround(cy1 - cy0)));
  dc.DrawBitmap(wxBitmap(part.Scale(dw, dh)), static_cast<int>(cx0), static_cast<int>(cy0), true);
}

// ---------------------------------------------------------------------------------------------
// Movable shapes

mpMovableObject::mpMovableObject() {
  m_type = mpLAYER_PLOT;
  m_continuous = true;
}

void mpMovableObject::GetCoordinateBase(double& x, double& y, double& phi) const {
  x = m_baseX;
  y = m_baseY;
  phi = m_basePhi;
}

void mpMovableObject::SetCoordinateBase(double x, double y, double phi) {
  m_baseX = x;
  m_baseY = y;
  m_basePhi = phi;
  ShapeUpdated();
}

// Rotates each shape point by the base angle in radians, then shifts it to the base. With base
// (10, 5) and a quarter turn, (1, 0) lands at (10, 6). It starts from the unplaced points each
// time, so repeated moves add up no rounding error. Both shape vectors must have the same length.
void mpMovableObject::ShapeUpdated() {
  const double c = std::cos(m_basePhi), s = std::sin(m_basePhi);
  m_transX.resize(m_shapeX.size());
  m_transY.resize(m_shapeY.size());
  for (size_t i = 0; i < m_shapeX.size(); ++i) {
    m_transX[i] = m_baseX + c * m_shapeX[i] - s * m_shapeY[i];
    m_transY[i] = m_baseY + s * m_shapeX[i] + c * m_shapeY[i];
  }
  // An empty shape has no extent, so the bounding box keeps its former values.
  if (m_transX.empty()) return;
  auto [x0, x1] = std::minmax_element(m_transX.begin(), m_transX.end());
  auto [y0, y1] = std::minmax_element(m_transY.begin(), m_transY.end());
  m_minX = *x0, m_maxX = *x1, m_minY = *y0, m_maxY = *y1;
}

void mpMovableObject::Draw(wxDC& dc, mpWindow& w) {
  if (!m_visible || m_transX.empty()) return;
  const PlotView& v = w.GetView();
  dc.SetPen(m_pen);
  // Segments are clipped 1000 pixels outside the window: coordinates stay small enough to round to
  // integers, while the cut ends stay out of sight.
  const double g = 1000;
  for (size_t i = 0; i + 1 < m_transX.size(); ++i) {
    double x0 = v.ToPixelXd(m_transX[i]), y0 = v.ToPixelYd(m_transY[i]);
    double x1 = v.ToPixelXd(m_transX[i + 1]), y1 = v.ToPixelYd(m_transY[i + 1]);
    if (ClipPlotSegment(x0, y0, x1, y1, -g, -g, v.screenWidth + g, v.screenHeight + g))
      dc.DrawLine(std::lround(x0), std::lround(y0), std::lround(x1), std::lround(y1));
  }
  // A single point makes no segment, so the loop above draws nothing for it.
  if (m_transX.size() == 1) dc.DrawPoint(v.ToPixelX(m_transX[0]), v.ToPixelY(m_transY[0]));
}

mpCovarianceEllipse::mpCovarianceEllipse(double cov00, double cov11, double cov01, double quantiles, int segments,
                                         const wxString& name)
    : m_cov00(cov00), m_cov11(cov11), m_cov01(cov01), m_quantiles(quantiles), m_segments(segments) {
  m_name = name;
  RecalculateShape();
}

// The covariance cov01 comes second here but last among the constructor's three matrix values.
void mpCovarianceEllipse::SetCovarianceMatrix(double cov00, double cov01, double cov11) {
  m_cov00 = cov00;
  m_cov01 = cov01;
  m_cov11 = cov11;
  RecalculateShape();
}

void mpCovarianceEllipse::SetQuantiles(double q) {
  m_quantiles = q;
  RecalculateShape();
}

void mpCovarianceEllipse::SetSegments(int segments) {
  m_segments = segments;
  RecalculateShape();
}

void mpCovarianceEllipse::RecalculateShape() {
  m_shapeX.clear();
  m_shapeY.clear();
  // Eigen-decomposition of the symmetric matrix; a matrix that is not positive semi-definite has no ellipse.
  const double tr = m_cov00 + m_cov11;
  const double det = m_cov00 * m_cov11 - m_cov01 * m_cov01;
  // The maximum with 0 absorbs rounding that could make the difference slightly negative for equal
  // eigenvalues.
  const double disc = std::sqrt(std::max(0.0, tr * tr / 4 - det));
  const double l1 = tr / 2 + disc, l2 = tr / 2 - disc;
  // When a condition fails, NaN input included, the shape stays empty and nothing is drawn.
  // Variances 4 and 1 without covariance give l1 = 4 and l2 = 1, so 2 quantiles make half axes of
  // 4 and 2.
  if (m_segments >= 3 && m_segments <= 100000 && l2 >= 0 && std::isfinite(l1) && m_quantiles > 0) {
    // The direction of the long axis; atan2 copes with equal variances, where a quotient would
    // divide by zero. Variances of 2 and a covariance of 1 give 45 degrees.
    const double angle = 0.5 * std::atan2(2 * m_cov01, m_cov00 - m_cov11);
    const double a = m_quantiles * std::sqrt(l1), b = m_quantiles * std::sqrt(l2);
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The last step repeats the first point to close the outline, so there is one point more than
    // segments.
    for (int i = 0; i <= m_segments; ++i) {
      double t = 2 * M_PI * i / m_segments;
      double ex = a * std::cos(t), ey = b * std::sin(t);
      m_shapeX.push_back(ca * ex - sa * ey);
      m_shapeY.push_back(sa * ex + ca * ey);
    }
  }
  // Needed for an empty shape too: it clears the placed points, which would otherwise still show
  // the former ellipse.
  ShapeUpdated();
}

mpPolygon::mpPolygon(const wxString& name) { m_name = name; }

// Lists of different lengths are refused and the former polygon stays; two empty lists are
// accepted and clear it.
bool mpPolygon::SetPoints(const std::vector<double>& xs, const std::vector<double>& ys, bool closed) {
  if (xs.size() != ys.size()) return false;
  m_shapeX = xs;
  m_shapeY = ys;
  // Draw joins only neighbouring points, so a closed polygon repeats its first: three corners are
  // stored as four points.
  if (closed && !xs.empty()) {
    m_shapeX.push_back(xs.front());
    m_shapeY.push_back(ys.front());
  }
  ShapeUpdated();
  return true;
}
