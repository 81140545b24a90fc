/*
 * Fits a data range into the plot area of a window, zooms and scrolls it, and prepares what is
 * drawn there: clipped segments, tick values and axis labels. Fitting and zooming both pass their
 * scales through BoundPlotScale before deriving posX and posY, because the position divides by the
 * scale. The desired range is kept in step with each of these changes. For labels, a format is
 * chosen first and then handed to the label function, which checks it again before printing.
 */
#include "analysis/PlotView.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cmath>

#include "core/JulianDate.h"
#include "core/SafeFormat.h"

double BoundPlotScale(double scale, double magnitude) {
  if (!std::isfinite(magnitude)) magnitude = 0.0;
  // At a magnitude of 2.5e6 a pixel spans at least 2.5e-7 units, so the scale stops at 4e6.
  double maxScale = 1.0 / std::max(kPlotMinPixelSpanAbsolute, std::fabs(magnitude) * kPlotMinPixelSpanRelative);
  // Beyond a magnitude of about 1e213 maxScale drops below 1e-200; the min keeps the two limits in
  // order.
  double minScale = std::min(1.0 / kPlotMaxPixelSpan, maxScale);
  // The negated test also catches NaN, which fails every comparison.
  if (!(scale > minScale)) return minScale;
  if (scale > maxScale) return maxScale;
  return scale;
}

namespace {
int ClampPixel(double p) {
  // Clamping comes before the cast because converting NaN or an out-of-range double to int is
  // undefined.
  if (!(p > -kPlotPixelLimit)) return -kPlotPixelLimit;
  if (p > kPlotPixelLimit) return kPlotPixelLimit;
  return static_cast<int>(p);  // truncation toward zero
}

double Magnitude(double a, double b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

int PlotView::ToPixelX(double x) const { return ClampPixel(ToPixelXd(x)); }
int PlotView::ToPixelY(double y) const { return ClampPixel(ToPixelYd(y)); }

void PaddedDataRange(double& lo, double& hi, double margin, double flatHalfSpan) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  if (hi == lo) {
    // A constant 50 without a half-span opens to 45..55.
    const double half = flatHalfSpan > 0.0 ? flatHalfSpan : lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= half;
    hi += half;
    return;
  }
  const double pad = (hi - lo) * margin;
  lo -= pad;
  hi += pad;
}

bool PlotView::FitToRange(double xMin, double xMax, double yMin, double yMax, int width, int height) {
  // Checked before any member is written, so a refused range leaves the view intact.
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) return false;
  desiredXMin = xMin;
  desiredXMax = xMax;
  desiredYMin = yMin;
  desiredYMax = yMax;
  screenWidth = width;
  screenHeight = height;
  double sx = xMax == xMin ? 1.0 : PlotWidth() / (xMax - xMin);
  double sy = yMax == yMin ? 1.0 : PlotHeight() / (yMax - yMin);
  sx = BoundPlotScale(sx, Magnitude(xMin, xMax));
  sy = BoundPlotScale(sy, Magnitude(yMin, yMax));
  // The smaller scale is the one at which both ranges still fit.
  if (fixedAspect) sx = sy = std::min(sx, sy);
  scaleX = sx;
  scaleY = sy;
  // Puts the middle of the range on the plot area's centre pixel. For 0..10 in a 640 pixel window
  // with a left margin of 40 and no right one, the scale is 60, the centre 340 and posX -0.667, so
  // x = 0 lands on column 40.
  posX = (xMin + xMax) / 2 - (marginLeft + (screenWidth - marginRight - marginLeft) / 2) / scaleX;
  posY = (marginTop + (screenHeight - marginBottom - marginTop) / 2) / scaleY + (yMin + yMax) / 2;
  return true;
}

void PlotView::ZoomAt(int column, int row, double factor) {
  double magX = Magnitude(ToDataX(0), ToDataX(screenWidth));
  double magY = Magnitude(ToDataY(0), ToDataY(screenHeight));
  double newX = BoundPlotScale(scaleX * factor, magX);
  double newY = BoundPlotScale(scaleY * factor, magY);
  // Needs the old scale, so scaleX is replaced afterwards. At column 100, going from 10 to 20
  // moves posX by 10 - 5 = 5. Using the bounded scale rather than factor means that a zoom stopped
  // at the limit does not shift the view.
  posX += column / scaleX - column / newX;
  posY += row / newY - row / scaleY;
  scaleX = newX;
  scaleY = newY;
  VisibleRange(desiredXMin, desiredXMax, desiredYMin, desiredYMax);
}

void PlotView::ShiftX(double dataDx) {
  posX += dataDx;
  desiredXMin += dataDx;
  desiredXMax += dataDx;
}

void PlotView::ShiftY(double dataDy) {
  posY += dataDy;
  desiredYMin += dataDy;
  desiredYMax += dataDy;
}

void PlotView::VisibleRange(double& xMin, double& xMax, double& yMin, double& yMax) const {
  xMin = ToDataX(marginLeft);
  xMax = xMin + PlotWidth() / scaleX;
  yMax = ToDataY(marginTop);
  yMin = yMax - PlotHeight() / scaleY;
}

bool ClipPlotSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                     double bottom) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
  double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0.0, t1 = 1.0;
  // Negative p means the segment enters across that edge, positive that it leaves; t0 and t1 close
  // in on the part inside. From x = -10 to 10 with edges 0 and 8, t0 becomes 0.5 and t1 0.9.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: either wholly outside it or not limited by it.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  double sx = x0, sy = y0;
  // An end that needs no clipping keeps its exact value.
  if (t1 < 1.0) {
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
  }
  if (t0 > 0.0) {
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
  }
  return true;
}

std::vector<double> PlotTicks(double start, double end, double step, long stride, long maxCount) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end) || stride < 1)
    return ticks;
  double first = std::floor(start / step);
  // A tiny step can make the quotient overflow to infinity.
  if (!std::isfinite(first)) return ticks;
  for (long i = 0; i < maxCount; ++i) {
    // Start 10, end 50, step 4 and stride 3 give 8, 20, 32, 44; the first may lie below start.
    double t = (first + static_cast<double>(i) * static_cast<double>(stride)) * step;
    if (!(t < end)) break;
    ticks.push_back(t);
  }
  return ticks;
}

namespace {
// Guards user formats, since a printf specifier that doesn't fit the double passed is undefined
// behaviour.
bool TakesOneDouble(const wxString& format) { return !format.empty() && FormatMatches(format, "%f"); }

// The number of doubles a format takes, 0 when it takes anything else.
int DoubleCount(const wxString& format) {
  auto sig = FormatSignature(format);
  if (!sig.second || sig.first.find_first_not_of('f') != std::string::npos) return 0;
  return static_cast<int>(sig.first.size());
}
}  // namespace

wxString PlotFormatNumber(const wxString& format, double v) { return wxString::Format(format, v); }

wxString PlotXLabelFormat(int mode, const wxString& userFormat, double scaleX, double rightEnd) {
  switch (mode) {
    case kPlotLabelTimeShort:
      // PlotXLabel tells these two apart by their number of values.
      return rightEnd / 60 < 2 ? "%02.0f:%02.3f" : "%02.0f:%02.0f:%02.0f";
    case kPlotLabelTime:
      return "%02.0f:%02.0f:%02.0f";
    case kPlotLabelDate:
      return "%04.0f-%02.0f-%02.0f";
    case kPlotLabelJulianDate:
      return "%04.0f-%02.0f-%02.0fT%02.0f:%02.0f:%02.0f";
    default:
      if (TakesOneDouble(userFormat)) return userFormat;
      // Whole numbers once 64 pixels span 10 units or more: a scale of 2 gives 32 and no decimals,
      // a scale of 10 gives 6.4 and two.
      return std::floor(std::log10(64 / scaleX)) >= 1 ? "%.f" : "%.2f";
  }
}

wxString PlotXLabel(int mode, const wxString& format, double t) {
  if (!std::isfinite(t)) return wxString();
  switch (mode) {
    case kPlotLabelTimeShort:
    case kPlotLabelTime: {
      // Split without the sign, which copysign returns to the leading field even when that is
      // zero: -65 reads "-0:01:05".
      double a = std::fabs(t);
      double hours = std::floor(a / 3600);
      double minutes = std::floor((a - hours * 3600) / 60);
      double seconds = a - hours * 3600 - minutes * 60;
      if (DoubleCount(format) == 2) return wxString::Format(format, std::copysign(minutes, t), seconds);
      wxString three = DoubleCount(format) == 3 ? format : wxString("%02.0f:%02.0f:%02.0f");
      // Floored because "%02.0f" would round 59.7 up to 60.
      return wxString::Format(three, std::copysign(hours, t), minutes, std::floor(seconds));
    }
    case kPlotLabelDate: {
      // time_t of the C library: keep to a range every calendar routine accepts.
      if (std::fabs(t) > 1e11) return wxString();
      wxDateTime when(static_cast<time_t>(t));
      if (!when.IsValid()) return wxString();
      // wxDateTime counts months from 0.
      return wxString::Format("%04.0f-%02.0f-%02.0f", static_cast<double>(when.GetYear()),
                              static_cast<double>(when.GetMonth() + 1), static_cast<double>(when.GetDay()));
    }
    case kPlotLabelJulianDate:
      return FormatDateTime(t, 0.0, false);
    default:
      return TakesOneDouble(format) ? PlotFormatNumber(format, t) : PlotFormatNumber("%.2f", t);
  }
}

wxString PlotYLabelFormat(const wxString& userFormat, double desiredYMin, double desiredYMax) {
  if (TakesOneDouble(userFormat)) return userFormat;
  double m = std::max(std::fabs(desiredYMin), std::fabs(desiredYMax));
  // A range of -5..20 gets two decimals, 0..25000 an exponent; an all-zero range also gets the
  // exponent form.
  return (m > 0.001 && m < 10000) ? "%.2f" : "%.1e";
}
