#pragma once
// The data-to-pixel transform of the plot window and the arithmetic of its axes, kept apart from the
// window so that it can be checked without a display.
//
// Pixels: column = (x - posX) * scaleX, row = (posY - y) * scaleY; (posX, posY) is the data point at
// the window's top-left pixel. Scales are pixels per data unit.
#include <wx/string.h>

#include <vector>

// Scales are held where a pixel still spans many representable doubles (Julian dates near 2.5e6 stop
// resolving below a few tens of microseconds) and where a window's span stays finite.
constexpr double kPlotMinPixelSpanRelative = 1e-13;  // of the coordinates' magnitude
constexpr double kPlotMinPixelSpanAbsolute = 1e-200;
constexpr double kPlotMaxPixelSpan = 1e200;
// Pixel coordinates handed to drawing code stay inside this; anything beyond is far off the window.
constexpr int kPlotPixelLimit = 1 << 28;

// A scale brought into its allowed range for coordinates of the given magnitude; NaN and values of
// zero or below become the smallest scale.
double BoundPlotScale(double scale, double magnitude);

// The range a plot of data spanning [lo, hi] is fitted to: `margin` (a fraction of the span) added on
// both sides so no point lies on the frame, and a flat span (one sample, a constant series) opened
// so the value sits mid-plot on a readable scale: by `flatHalfSpan` on each side when that is above
// 0, else by a tenth of the value (1 about zero). A quantity whose zero is not a natural origin (a
// date: a tenth of a Julian date is nearly seven centuries) must give its own half-span.
void PaddedDataRange(double& lo, double& hi, double margin, double flatHalfSpan = 0.0);

struct PlotView {
  double scaleX = 1.0;
  double scaleY = 1.0;
  double posX = 0.0;
  double posY = 0.0;
  int screenWidth = 64;
  int screenHeight = 64;
  int marginTop = 0;
  int marginRight = 0;
  int marginBottom = 0;
  int marginLeft = 0;
  // The range last fitted, zoomed or scrolled to: what a resize refits to.
  double desiredXMin = -1.0;
  double desiredXMax = 1.0;
  double desiredYMin = -1.0;
  double desiredYMax = 1.0;
  bool fixedAspect = false;

  int PlotWidth() const { return screenWidth - marginLeft - marginRight; }
  int PlotHeight() const { return screenHeight - marginTop - marginBottom; }
  // Centre of the plot area (integer halves).
  int PlotCentreX() const { return marginLeft + PlotWidth() / 2; }
  int PlotCentreY() const { return marginTop + PlotHeight() / 2; }

  double ToPixelXd(double x) const { return (x - posX) * scaleX; }
  double ToPixelYd(double y) const { return (posY - y) * scaleY; }
  // Truncated toward zero and held inside +-kPlotPixelLimit (NaN gives the negative limit).
  int ToPixelX(double x) const;
  int ToPixelY(double y) const;
  double ToDataX(double column) const { return column / scaleX + posX; }
  double ToDataY(double row) const { return posY - row / scaleY; }

  // Shows the range in the plot area of a window of the given size. A range with a non-finite
  // bound is refused (false, nothing changes). A zero span gives a scale of 1 on that axis.
  bool FitToRange(double xMin, double xMax, double yMin, double yMax, int width, int height);
  // Multiplies both scales by factor (held inside the allowed range), keeping the data under the
  // pixel in place; the desired range becomes what the plot area shows.
  void ZoomAt(int column, int row, double factor);
  // Moves the view by data amounts; the desired range moves along.
  void ShiftX(double dataDx);
  void ShiftY(double dataDy);
  // The data range the plot area shows.
  void VisibleRange(double& xMin, double& xMax, double& yMin, double& yMax) const;
};

// Clips the segment to the rectangle (Liang-Barsky). False when nothing of it lies inside.
bool ClipPlotSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                     double bottom);

// Ticks at whole multiples of step, from the largest multiple at or below start, every stride-th
// one, while below end. The multiples are taken from an integer index so that the values advance
// even when step is tiny against start; at most maxCount values. Empty for a step that is not a
// positive finite number or bounds that are not finite.
std::vector<double> PlotTicks(double start, double end, double step, long stride = 1, long maxCount = 4096);

// Label modes of the horizontal axis.
enum PlotLabelMode {
  kPlotLabelNumber = 0,
  kPlotLabelTimeShort = 1,  // minutes and seconds while the window's right end is below 120 s
  kPlotLabelTime = 2,       // hours, minutes, seconds
  kPlotLabelDate = 3,       // seconds since 1970, local calendar date
  kPlotLabelJulianDate = 4  // the program's date-time text
};

// The printf format of the horizontal labels. A user format is used only when it takes exactly one
// floating-point value; otherwise the automatic one.
wxString PlotXLabelFormat(int mode, const wxString& userFormat, double scaleX, double rightEnd);
// The label of tick value t.
wxString PlotXLabel(int mode, const wxString& format, double t);
// The printf format of the vertical labels from the user format and the desired y range.
wxString PlotYLabelFormat(const wxString& userFormat, double desiredYMin, double desiredYMax);
// A number through a format already checked to take one double.
wxString PlotFormatNumber(const wxString& format, double v);
