#include "views/layers/GridLayers.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/GLTextFont.h"
#include "views/SatellitePanel.h"
#include "views/ViewHost.h"
#include "views/layers/BodyLayers.h"

namespace {

// No grid line needs more samples than this; it only guards the loops against inputs that are not
// what the view computes (an infinite centre, a zero step).
constexpr int kMaxSamples = 100000;

// Samples from, from + step, ... up to to (inclusive, or exclusive when inclusive is false); the
// tolerance keeps an end that inexact steps (10/3) reach only approximately.
int CountUp(double from, double to, double step, bool inclusive) {
  if (!(step > 0.0) || !std::isfinite(from) || !std::isfinite(to) || to < from) return 0;
  const double span = (to - from) / step;
  const double n = inclusive ? std::floor(span + 1e-9) + 1.0 : std::ceil(span - 1e-9);
  return static_cast<int>(std::min(std::max(n, 0.0), static_cast<double>(kMaxSamples)));
}

// The same downward: from, from - step, ... down to to.
int CountDown(double from, double to, double step, bool inclusive) { return CountUp(to, from, step, inclusive); }

// The first circle of a grid (the top line) and the end of its lines (bottom), 10-degree lines
// around a centre coordinate and a view radius.
void GridBand(double centre, double radius, double floorLimit, double& top, double& bottom) {
  top = std::min((std::ceil((centre + radius) / 10.0) + 1.0) * 10.0, 90.0) - 10.0;
  bottom = std::max((std::floor((centre - radius) / 10.0) - 1.0) * 10.0, floorLimit);
}

// Range of a sky line: aligned outward to whole steps, or the whole circle.
void SkyRange(double centre, double halfWidth, double step, double& first, double& last) {
  if (!(halfWidth < 180.0)) {
    first = 0.0;
    last = 360.0;
    return;
  }
  first = step * std::floor((centre - halfWidth) / step);
  last = step * std::ceil((centre + halfWidth) / step);
}

double Step(double fov, const double (*table)[2], int rows, double otherwise) {
  for (int i = 0; i < rows; ++i)
    if (fov < table[i][0]) return table[i][1];
  return otherwise;
}

void ChartPoint(double altitude, double azimuth, double mirror, double& x, double& y) {
  StereographicAtRadius(altitude, azimuth, mirror < 0.0, 90.0, x, y);
}

// A point of a sky grid line on the sphere of radius 22.
SkyGridPoint SkyPoint(double altitude, double azimuth, double mirror, int kind, double value, double line) {
  const XYZ s = SphericalToXYZ(altitude * kDegToRad, azimuth * kDegToRad, 0.0, 22.0, mirror);
  SkyGridPoint p;
  p.value = value;
  p.line = line;
  p.kind = kind;
  p.x = s.x;
  p.y = s.y;
  p.z = s.z;
  return p;
}

// Radial lines of the sky are drawn only in a cone around the view's centre direction v (unit).
bool InCone(const SkyGridPoint& p, const XYZ& v, double cosCone) {
  return (p.x * v.x + p.y * v.y + p.z * v.z) / 22.0 >= cosCone;
}

// The inputs are those of a view that has a place and a size.
bool Usable(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Builds the chart's equatorial grid line by line: the segments of one line list and the label
// list, with the rules for the horizon and for points far below it.
class ChartLineBuilder {
 public:
  ChartLineBuilder(const EquatorialGridInput& in, ChartGridGeometry& out) : m_in(in), m_out(out) {}

  void BeginLine(bool skipLow) {
    m_skipLow = skipLow;
    m_havePrev = false;
    if (m_in.collectLabels) {
      ChartGridPoint marker;
      marker.lineStart = 1;
      m_out.labels.push_back(marker);
    }
  }

  void Add(double hourAngle, double declination, int kind, double value) {
    ChartGridPoint p;
    GridEquatorialToHorizontal(hourAngle, declination, m_in.cosLat, m_in.sinLat, p.altitude, p.azimuth);
    ChartPoint(p.altitude, p.azimuth, m_in.mirror, p.x, p.y);
    p.value = value;
    p.line = declination;
    p.kind = kind;
    p.visible = 1;
    // Far below the horizon only the first point after a descent is kept, so that the segment that
    // leaves the horizon is complete; the line then starts again where it comes back up.
    if (m_skipLow && p.altitude < -10.0) {
      if (!m_havePrev) return;
      if (m_prev.altitude < -10.0 && m_prev.altitude > p.altitude) {
        m_havePrev = false;
        return;
      }
    }
    ChartGridPoint shown = p;
    if (m_havePrev) {
      if (m_prev.altitude > 0.0 || p.altitude > 0.0) {
        ChartGridPoint a = m_prev;
        if (a.altitude <= 0.0) {
          MoveToHorizon(p, a);
          if (m_in.collectLabels) m_out.labels[m_prevLabel] = a;
        }
        if (shown.altitude <= 0.0) MoveToHorizon(m_prev, shown);
        m_out.segments.emplace_back(a.x, a.y, 0.0);
        m_out.segments.emplace_back(shown.x, shown.y, 0.0);
      } else if (m_in.collectLabels) {
        m_out.labels[m_prevLabel].visible = 0;
      }
    }
    if (m_in.collectLabels) {
      m_out.labels.push_back(shown);
      m_prevLabel = m_out.labels.size() - 1;
    }
    m_prev = p;
    m_havePrev = true;
  }

 private:
  // The end below the horizon goes to where the segment from the other end crosses it.
  void MoveToHorizon(const ChartGridPoint& above, ChartGridPoint& below) const {
    ClipToHorizon(above.altitude, above.azimuth, below.altitude, below.azimuth);
    below.altitude = 0.0;
    ChartPoint(0.0, below.azimuth, m_in.mirror, below.x, below.y);
  }

  const EquatorialGridInput& m_in;
  ChartGridGeometry& m_out;
  bool m_skipLow = false;
  bool m_havePrev = false;
  ChartGridPoint m_prev;
  size_t m_prevLabel = 0;
};

// The hour angle of a grid longitude: the longitude itself in hour-angle mode, else LST minus the
// right ascension.
double HourAngleOf(const EquatorialGridInput& in, double longitude) {
  return in.hourAngleMode ? longitude : in.lst - longitude;
}

void AddLabel(std::vector<PlacedGridLabel>& out, float x, float y, int line, int point) {
  PlacedGridLabel label;
  label.x = x;
  label.y = y;
  label.line = line;
  label.point = point;
  out.push_back(label);
}

// Inside the window, borders excluded.
bool Inside(double x, double y, int width, int height) { return x > 0.0 && x < width && y > 0.0 && y < height; }

// A number belongs where its line meets the window's border: the clipper leaves that point on the
// border, and the placer puts the text beside it inside the window.
LineClipper BorderClipper(int width, int height) {
  return LineClipper(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f);
}

// Local sidereal time in degrees at the frame time.
double LocalSiderealDeg(double jd) {
  if (g_astroEngine) return g_astroEngine->CalcLocalSiderealTime(jd) * kRadToDeg;
  const double longitude = g_options && g_options->Longitude ? g_options->Longitude->value : 0.0;
  return CalcGmst(jd) * kRadToDeg + longitude;
}

// The equatorial inputs shared by both views for the current view centre and time.
EquatorialGridInput EquatorialInput(const CSatellitePanel& view, bool hourAngleMode, double mirror) {
  EquatorialGridInput in;
  in.fov = view.GetViewFov();
  in.viewRadius = view.GetViewRadius();
  in.centreAltitude = view.GetCenterAltitude();
  in.centreAzimuth = view.GetCenterAzimuth();
  const double jd = GetFrameTime();
  double ra = 0.0, dec = 0.0, hourAngle = 0.0;
  AltAzToRaDec(jd, in.centreAltitude, in.centreAzimuth, ra, dec, hourAngle);
  in.centreLongitude = (hourAngleMode ? hourAngle : ra) * kRadToDeg;
  in.centreDeclination = dec * kRadToDeg;
  in.lst = LocalSiderealDeg(jd);
  in.latitude = g_options->Latitude ? g_options->Latitude->value : 0.0;
  in.cosLat = g_options->cosLat;
  in.sinLat = g_options->sinLat;
  in.mirror = mirror;
  in.hourAngleMode = hourAngleMode;
  return in;
}

HorizontalGridInput HorizontalInput(const CSatellitePanel& view, double mirror) {
  HorizontalGridInput in;
  in.fov = view.GetViewFov();
  in.viewRadius = view.GetViewRadius();
  in.centreAltitude = view.GetCenterAltitude();
  in.centreAzimuth = view.GetCenterAzimuth();
  in.mirror = mirror;
  return in;
}

bool Flag(const CBoolVar* var) { return var && var->value; }
bool Drawn(const CCustom2Var* var) { return var && var->flag; }

void SetColour(const CCustom2Var* var) {
  double r, g, b;
  var->GetRGB(r, g, b);
  glColor3d(r, g, b);
}

void FontColour(const CFontVar* font, float colour[3]) {
  int r = 255, g = 255, b = 255;
  if (font) font->GetRGB(r, g, b);
  colour[0] = static_cast<float>(r / 255.0);
  colour[1] = static_cast<float>(g / 255.0);
  colour[2] = static_cast<float>(b / 255.0);
}

// The grid's numbers are smaller than the view's other texts.
constexpr double kGridTextScale = 0.8;

// The chart's horizon circle: one display list for the program, made again only when the view
// draws into another GL context.
int s_horizonList = -1;
uint32_t s_horizonContext = 0;

// The suffix of whole hours in the text font's encoding, translated at the first label of either view.
const std::string& HoursSuffix() {
  static const std::string suffix = g_options ? ToGLFontText(g_options->Translate("string_h")) : std::string();
  return suffix;
}

}  // namespace

// ---- Ranges, half-widths and steps ----

void GridLongitudeRange(double centre, double halfWidth, double step, double& first, double& last) {
  if (!(halfWidth < 180.0)) {
    first = 0.0;
    last = 360.0;
    return;
  }
  const double low = centre - halfWidth;
  double high = centre + halfWidth;
  if (high < low) high = low + 2.0 * halfWidth;
  first = step * (std::floor(low / step) - 1.0);
  last = step * (std::ceil(high / step) + 1.0);
}

double GridCircleHalfWidth(double g, double p, double viewRadius, double factor) {
  const double numerator = g * g + p * p - viewRadius * viewRadius, denominator = 2.0 * g * p;
  // A centre on the pole (or a circle that is the pole itself): the cosine would be an infinity of
  // the numerator's sign, or 0/0 for a circle exactly on the view circle. Decided without dividing,
  // so that no floating-point exception is raised.
  if (denominator == 0.0) return numerator < 0.0 ? 360.0 : -1.0;
  const double x = numerator / denominator;
  if (x <= -1.0) return 360.0;
  if (!(std::fabs(x) <= 1.0)) return -1.0;
  return std::min(std::acos(x) * kRadToDeg * factor, 180.0);
}

double SkyCircleHalfWidth(double g, double p, double viewRadius, double factor) {
  const double denominator = std::sin(g * kDegToRad) * std::sin(p * kDegToRad);
  const double numerator = std::cos(viewRadius * kDegToRad) - std::cos(g * kDegToRad) * std::cos(p * kDegToRad);
  // On the pole every point of the circle is g from the centre.
  if (std::fabs(denominator) < 1e-12) return g < viewRadius ? 360.0 : -1.0;
  const double x = numerator / denominator;
  if (x <= -1.0) return 360.0;
  if (!(std::fabs(x) <= 1.0)) return -1.0;
  return std::min(std::acos(x) * kRadToDeg * factor, 180.0);
}

double ChartParallelStep(double fov) {
  static const double kTable[][2] = {{1.5, 1.5}, {5.5, 2.5}, {15.5, 3.75}, {40.5, 5.0}, {120.5, 7.5}};
  return Step(fov, kTable, 5, 15.0);
}

double ChartMeridianStep(double fov, double latitude) {
  static const double kTable[][2] = {{1.0, 1.0}, {20.0, 2.0}, {40.0, 2.5}, {120.0, 5.0}};
  // Hour circles converge less at low latitudes, where they cross the chart more steeply.
  const double q = std::fabs(latitude) < 40.0 ? 2.0 : 1.0;
  return Step(fov, kTable, 4, 10.0) / q;
}

double ChartAzimuthStep(double fov) {
  static const double kTable[][2] = {{1.5, 1.0}, {5.5, 2.0}, {15.5, 2.0}, {40.5, 2.5}, {120.5, 5.0}};
  return Step(fov, kTable, 5, 10.0);
}

double SkyParallelStep(double fov) {
  static const double kTable[][2] = {{1.5, 1.5}, {5.5, 2.5}, {20.5, 3.75}, {40.5, 7.5}};
  return Step(fov, kTable, 4, 15.0);
}

double SkyAzimuthStep(double fov) {
  static const double kTable[][2] = {{5.5, 2.0}, {20.5, 10.0 / 3.0}, {40.5, 5.0}};
  return Step(fov, kTable, 3, 10.0);
}

void GridEquatorialToHorizontal(double hourAngle, double declination, double cosLat, double sinLat,
                                double& altitude, double& azimuth) {
  const double H = hourAngle * kDegToRad, d = declination * kDegToRad;
  const double cd = std::cos(d), sd = std::sin(d), cH = std::cos(H);
  altitude = SafeAsin(sd * sinLat + cd * cH * cosLat) * kRadToDeg;
  azimuth = WrapDegrees(std::atan2(-cd * std::sin(H), sd * cosLat - cd * cH * sinLat) * kRadToDeg);
}

// ---- Grid lines ----

void BuildChartEquatorialGrid(const EquatorialGridInput& in, ChartGridGeometry& out) {
  out = ChartGridGeometry();
  out.largestHalfWidth = 45.0;
  if (in.collectLabels) out.labels.reserve(1500);
  const double R = in.viewRadius;
  if (!Usable({R, in.fov, in.centreLongitude, in.centreDeclination})) return;
  const double S = ChartParallelStep(in.fov), T = ChartMeridianStep(in.fov, in.latitude);
  const double c = in.centreLongitude;
  const double P = 90.0 - std::fabs(in.centreDeclination);
  double top, bottom;
  GridBand(in.centreDeclination, R, -80.0, top, bottom);
  ChartLineBuilder builder(in, out);

  double largest = -1.0;
  const int parallels = CountDown(top, bottom, 10.0, true);
  for (int i = 0; i < parallels; ++i) {
    const double d = top - 10.0 * i;
    const double g = 90.0 - std::fabs(d);
    // Parallels far from the pole curve away from the view circle faster than the circle's own
    // half-width shows on the chart: widen them more.
    const double factor = g < 10.0 ? 1.0 : g < 30.0 ? 1.2 : g < 70.0 ? 1.3 : 1.6;
    const double w = GridCircleHalfWidth(g, P, R, factor);
    if (w < 0.0) continue;
    largest = std::max(largest, w);
    double first, last;
    GridLongitudeRange(c, w, S, first, last);
    const double step = S / std::min(g / 10.0, 2.0);
    builder.BeginLine(true);
    const int n = CountUp(first, last, step, true);
    for (int k = 0; k < n; ++k) {
      const double longitude = first + step * k;
      builder.Add(HourAngleOf(in, longitude), d, 1, longitude);
    }
  }

  if (largest >= 0.0) out.largestHalfWidth = largest;
  double first, last;
  GridLongitudeRange(c, out.largestHalfWidth, 15.0, first, last);
  const int circles = CountUp(first, last, 15.0, true);
  const int samples = CountDown(top, bottom, T, true);
  for (int k = 0; k < circles; ++k) {
    const double longitude = first + 15.0 * k;
    builder.BeginLine(false);
    for (int i = 0; i < samples; ++i) builder.Add(HourAngleOf(in, longitude), top - T * i, 2, longitude);
  }
}

void BuildChartHorizontalGrid(const HorizontalGridInput& in, ChartGridGeometry& out) {
  out = ChartGridGeometry();
  if (in.collectLabels) out.labels.reserve(500);
  const double R = in.viewRadius;
  if (!Usable({R, in.fov, in.centreAltitude, in.centreAzimuth})) return;
  const double Z = ChartAzimuthStep(in.fov);
  const double E = std::fabs(90.0 - in.centreAltitude);
  double top, bottom;
  GridBand(in.centreAltitude, R, -10.0, top, bottom);

  auto addVertex = [&](std::vector<XYZ>& strip, double altitude, double azimuth, int kind, double value) {
    double x, y;
    ChartPoint(altitude, azimuth, in.mirror, x, y);
    strip.emplace_back(x, y, 0.0);
    if (!in.collectLabels) return;
    ChartGridPoint p;
    p.value = value;
    p.line = altitude;
    p.altitude = altitude;
    p.azimuth = azimuth;
    p.x = x;
    p.y = y;
    p.kind = kind;
    p.visible = 1;
    out.labels.push_back(p);
  };
  auto beginLine = [&]() {
    out.strips.emplace_back();
    if (!in.collectLabels) return;
    ChartGridPoint marker;
    marker.lineStart = 1;
    out.labels.push_back(marker);
  };

  double largest = 0.0;
  const int circles = CountDown(top, bottom, 10.0, false);
  for (int i = 0; i < circles; ++i) {
    const double a = top - 10.0 * i;
    if (a == 0.0) continue;  // the horizon has a line of its own
    const double g = 90.0 - std::fabs(a);
    const double w = GridCircleHalfWidth(g, E, R, 1.1);
    if (w < 0.0) continue;
    largest = std::max(largest, w);
    double first, last;
    GridLongitudeRange(in.centreAzimuth, w, Z, first, last);
    const double step = Z / std::min((90.0 - a) / 10.0, 2.0);
    beginLine();
    const int n = CountUp(first, last, step, true);
    for (int k = 0; k < n; ++k) addVertex(out.strips.back(), a, first + step * k, 1, first + step * k);
  }
  out.largestHalfWidth = largest;

  double first, last;
  GridLongitudeRange(in.centreAzimuth, largest, 10.0, first, last);
  const int lines = CountUp(first, last, 10.0, true);
  for (int k = 0; k < lines; ++k) {
    const double azimuth = first + 10.0 * k;
    beginLine();
    for (int i = 0; i < circles; ++i) addVertex(out.strips.back(), top - 10.0 * i, azimuth, 2, azimuth);
  }
}

void BuildSkyEquatorialGrid(const EquatorialGridInput& in, SkyGridLineList& lines, double* largestHalfWidth) {
  lines.clear();
  const double R = in.viewRadius;
  if (largestHalfWidth) *largestHalfWidth = 45.0;
  if (!Usable({R, in.fov, in.centreLongitude, in.centreDeclination})) return;
  const double S = SkyParallelStep(in.fov);
  const double c = in.centreLongitude;
  const double P = 90.0 - std::fabs(in.centreDeclination);
  double top, bottom;
  GridBand(in.centreDeclination, R, -90.0, top, bottom);
  const XYZ v = SphericalToXYZ(in.centreAltitude * kDegToRad, in.centreAzimuth * kDegToRad, 0.0, 1.0, in.mirror);
  const double cone = std::cos((R + 10.0) * 1.1 * kDegToRad);

  auto point = [&](double longitude, double declination, int kind, SkyGridPoint& p) {
    double altitude, azimuth;
    GridEquatorialToHorizontal(HourAngleOf(in, longitude), declination, in.cosLat, in.sinLat, altitude, azimuth);
    p = SkyPoint(altitude, azimuth, in.mirror, kind, longitude, declination);
    // Well below the horizon a line is of no use (the ground or the horizon hides it).
    return p.y >= -4.0;
  };

  double largest = -1.0;
  const int parallels = CountDown(top, bottom, 10.0, false);
  for (int i = 0; i < parallels; ++i) {
    const double d = top - 10.0 * i;
    const double g = 90.0 - std::fabs(d);
    // Measured from the pole nearer the centre, also for parallels beyond the equator.
    const double fromCentrePole = in.centreDeclination >= 0.0 ? 90.0 - d : 90.0 + d;
    const double w = SkyCircleHalfWidth(fromCentrePole, P, R, 1.1);
    if (w < 0.0) continue;
    largest = std::max(largest, w);
    double first, last;
    SkyRange(c, w, S, first, last);
    const double step = S / std::min(g / 10.0, 2.0);
    SkyGridLine line;
    const int n = CountUp(first, last, step, true);
    for (int k = 0; k < n; ++k) {
      SkyGridPoint p;
      if (point(first + step * k, d, 1, p)) line.push_back(p);
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }

  const double half = largest < 0.0 ? 45.0 : largest;
  if (largestHalfWidth) *largestHalfWidth = half;
  double first, last;
  SkyRange(c, half, 15.0, first, last);
  const int circles = CountUp(first, last, 15.0, false);
  for (int k = 0; k < circles; ++k) {
    SkyGridLine line;
    for (int i = 0; i < parallels; ++i) {
      SkyGridPoint p;
      if (point(first + 15.0 * k, top - 10.0 * i, 2, p) && InCone(p, v, cone)) line.push_back(p);
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
}

void BuildSkyHorizontalGrid(const HorizontalGridInput& in, SkyGridLineList& lines, double* largestHalfWidth) {
  lines.clear();
  const double R = in.viewRadius;
  if (largestHalfWidth) *largestHalfWidth = 45.0;
  if (!Usable({R, in.fov, in.centreAltitude, in.centreAzimuth})) return;
  const double Z = SkyAzimuthStep(in.fov);
  const double E = std::fabs(90.0 - in.centreAltitude);
  double top, bottom;
  GridBand(in.centreAltitude, R, -10.0, top, bottom);
  const XYZ v = SphericalToXYZ(in.centreAltitude * kDegToRad, in.centreAzimuth * kDegToRad, 0.0, 1.0, in.mirror);
  const double cone = std::cos((R + 10.0) * 1.1 * kDegToRad);

  double largest = -1.0;
  const int circles = CountDown(top, bottom, 10.0, false);
  for (int i = 0; i < circles; ++i) {
    const double a = top - 10.0 * i;
    if (a == 0.0) continue;  // the horizon is the ground's edge
    const double g = 90.0 - std::fabs(a);
    const double w = SkyCircleHalfWidth(g, E, R, 1.1);
    if (w < 0.0) continue;
    largest = std::max(largest, w);
    double first, last;
    SkyRange(in.centreAzimuth, w, Z, first, last);
    const double step = Z / std::min((90.0 - a) / 10.0, 2.0);
    SkyGridLine line;
    const int n = CountUp(first, last, step, true);
    for (int k = 0; k < n; ++k) line.push_back(SkyPoint(a, first + step * k, in.mirror, 1, first + step * k, a));
    if (!line.empty()) lines.push_back(std::move(line));
  }

  const double half = largest < 0.0 ? 45.0 : largest;
  if (largestHalfWidth) *largestHalfWidth = half;
  double first, last;
  SkyRange(in.centreAzimuth, half, 20.0, first, last);
  const int azimuthLines = CountUp(first, last, 20.0, false);
  for (int k = 0; k < azimuthLines; ++k) {
    const double azimuth = first + 20.0 * k;
    SkyGridLine line;
    for (int i = 0; i < circles; ++i) {
      const double a = top - 10.0 * i;
      const SkyGridPoint p = SkyPoint(a, azimuth, in.mirror, 2, azimuth, a);
      if (InCone(p, v, cone)) line.push_back(p);
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
}

// ---- Labels ----

void PlaceChartLabels(const ChartGridPointList& points, const PixelSpace& pixels, double viewRadius,
                      std::vector<PlacedGridLabel>& out) {
  const int W = pixels.Width(), H = pixels.Height();
  if (W <= 0 || H <= 0) return;
  LineClipper clipper = BorderClipper(W, H);
  const int n = static_cast<int>(points.size());
  int lineFirst = -1;
  for (int i = 1; i < n; ++i) {
    const ChartGridPoint& p = points[i];
    if (p.lineStart) continue;
    if (points[i - 1].lineStart) lineFirst = i;
    const bool lastOfLine = i == n - 1 || points[i + 1].lineStart;
    int j = i + 1;
    if (lastOfLine) {
      // A circle closes on its first point when the two meet (a whole circle); a radial line ends.
      if (p.kind != 1 || lineFirst < 0 || lineFirst == i) continue;
      const double gap = AngularSeparationDeg(0.0, p.value * kDegToRad, 0.0, points[lineFirst].value * kDegToRad);
      if (!(gap <= viewRadius / 2.0)) continue;
      j = lineFirst;
    }
    const ChartGridPoint& q = points[j];
    if (!p.visible || !(p.altitude > 0.0 || q.altitude > 0.0)) continue;
    double x1, y1, x2, y2, depth;
    pixels.ProjectToPixels(XYZ(p.x, p.y, 0.0), x1, y1, depth);
    pixels.ProjectToPixels(XYZ(q.x, q.y, 0.0), x2, y2, depth);
    const bool in1 = Inside(x1, y1, W, H), in2 = Inside(x2, y2, W, H);
    if (in1 && in2) continue;
    float a = static_cast<float>(x1), b = static_cast<float>(y1);
    float c = static_cast<float>(x2), d = static_cast<float>(y2);
    if (clipper.Clip(a, b, c, d) != 1) continue;
    if (!in1) AddLabel(out, a, b, -1, i);
    if (!in2) AddLabel(out, c, d, -1, i);
  }
}

void PlaceSkyLabels(const SkyGridLineList& lines, const PixelSpace& pixels, double viewRadius,
                    std::vector<PlacedGridLabel>& out) {
  const int W = pixels.Width(), H = pixels.Height();
  if (W <= 0 || H <= 0) return;
  LineClipper clipper = BorderClipper(W, H);
  for (size_t l = 0; l < lines.size(); ++l) {
    const SkyGridLine& line = lines[l];
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const SkyGridPoint& p = line[i];
      const SkyGridPoint& q = line[i + 1];
      if (!(p.y >= 0.0 || q.y >= 0.0)) continue;
      double x1, y1, x2, y2;
      // A point behind the eye projects mirrored through the centre; its segment would cross the
      // border at a place the line never reaches.
      if (!pixels.ProjectInFront(XYZ(p.x, p.y, p.z), x1, y1) || !pixels.ProjectInFront(XYZ(q.x, q.y, q.z), x2, y2))
        continue;
      const bool in1 = Inside(x1, y1, W, H), in2 = Inside(x2, y2, W, H);
      if (in1 && in2) continue;
      // In a wide view lines passing through would put numbers where they crowd the picture.
      if (!in1 && !in2 && !(viewRadius < 30.0)) continue;
      float a = static_cast<float>(x1), b = static_cast<float>(y1);
      float c = static_cast<float>(x2), d = static_cast<float>(y2);
      if (clipper.Clip(a, b, c, d) != 1) continue;
      if (!in1) AddLabel(out, a, b, static_cast<int>(l), static_cast<int>(i));
      if (!in2) AddLabel(out, c, d, static_cast<int>(l), static_cast<int>(i));
    }
  }
}

std::string FormatGridLabel(int kind, double value, double line, bool hours, const std::string& hoursSuffix) {
  char text[64];
  if (kind == 1)
    std::snprintf(text, sizeof text, "%.0f\xB0", line);
  else if (hours)
    std::snprintf(text, sizeof text, "%.0f%s", WrapDegrees(value) / 360.0 * 24.0, hoursSuffix.c_str());
  else
    std::snprintf(text, sizeof text, "%.0f\xB0", WrapDegrees(value));
  return text;
}

// ---- The chart layer ----

void CGLRenderChartLines::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* view = GetOwner();
  if (!view || !g_options) return;
  const StatePush push(action->getState());
  const PixelSpace pixels(action->getState());
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  const double mirror = Flag(g_options->ChartInvertMap) ? -1.0 : 1.0;
  if (Drawn(g_options->ChartEqGrid)) DrawEquatorialGrid(pixels, mirror);
  if (Drawn(g_options->ChartHorGrid)) DrawHorizontalGrid(pixels, mirror);
  DrawHorizon(action);
  DrawMirrorFits(mirror);
}

void CGLRenderChartLines::DrawEquatorialGrid(const PixelSpace& pixels, double mirror) {
  CSatellitePanel* view = GetOwner();
  SetColour(g_options->ChartEqGrid);
  EquatorialGridInput in = EquatorialInput(*view, Flag(g_options->ChartLHA), mirror);
  in.collectLabels = Flag(g_options->ChartEqGridNumbers) && in.fov < 180.0 && GetTextFont();
  ChartGridGeometry grid;
  BuildChartEquatorialGrid(in, grid);
  {
    GLPrimitive lines(GL_LINES);
    for (const XYZ& p : grid.segments) lines.Vertex(p);
  }
  if (!grid.labels.empty()) DrawLabels(grid.labels, pixels, true);
}

void CGLRenderChartLines::DrawHorizontalGrid(const PixelSpace& pixels, double mirror) {
  CSatellitePanel* view = GetOwner();
  SetColour(g_options->ChartHorGrid);
  HorizontalGridInput in = HorizontalInput(*view, mirror);
  in.collectLabels = Flag(g_options->ChartHorGridNumbers) && in.fov < 180.0 && GetTextFont();
  ChartGridGeometry grid;
  BuildChartHorizontalGrid(in, grid);
  for (const std::vector<XYZ>& strip : grid.strips) {
    GLPrimitive line(GL_LINE_STRIP);
    for (const XYZ& p : strip) line.Vertex(p);
  }
  if (!grid.labels.empty()) DrawLabels(grid.labels, pixels, false);
}

void CGLRenderChartLines::DrawHorizon(SoGLRenderAction* action) {
  const uint32_t context = action->getCacheContext();
  if (s_horizonList != -1 && s_horizonContext != context) s_horizonList = -1;  // made for a context now gone
  if (s_horizonList == -1) {
    s_horizonList = static_cast<int>(glGenLists(1));
    s_horizonContext = context;
    glNewList(static_cast<GLuint>(s_horizonList), GL_COMPILE);
    glBegin(GL_LINE_STRIP);
    for (int azimuth = 0; azimuth <= 360; azimuth += 2) {
      const XYZ p = GetOwner()->HorizontalToView(0.0, azimuth, 0.0);
      glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
    glEndList();
  }
  glColor3d(0.4, 0.0, 0.0);
  glLineWidth(1.5f);
  glCallList(static_cast<GLuint>(s_horizonList));
  glLineWidth(1.0f);
}

void CGLRenderChartLines::DrawMirrorFits(double mirror) {
  if (!g_satDatabase) return;
  for (const std::unique_ptr<MirrorFitResult>& fit : g_satDatabase->GetMirrorFits()) {
    double r, g, b;
    fit->GetColour(r, g, b);
    glColor3d(r, g, b);
    glPointSize(5.0f);
    // Points placed on a chart mirrored otherwise than now are mirrored with it.
    const double flip = mirror * fit->chartSign;
    GLPrimitive points(GL_POINTS);
    for (const XYZ& p : fit->points) points.Vertex(flip * p.x, p.y, p.z);
  }
}

void CGLRenderChartLines::DrawLabels(const ChartGridPointList& points, const PixelSpace& pixels, bool hours) {
  std::vector<PlacedGridLabel> placed;
  PlaceChartLabels(points, pixels, GetOwner()->GetViewRadius(), placed);
  float colour[3];
  FontColour(g_options->ChartFont, colour);
  for (const PlacedGridLabel& label : placed) {
    const ChartGridPoint& p = points[label.point];
    SubmitText(pixels, LabelRank::GridNumber, 0, LabelBox{label.x, label.y, label.x, label.y},
               FormatGridLabel(p.kind, p.value, p.line, hours, HoursSuffix()), colour, kGridTextScale);
  }
}

// ---- The sky layer ----

void CGLRenderGrids::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* view = GetOwner();
  if (!view || !g_options || !(Drawn(g_options->SkyEqGrid) || Drawn(g_options->SkyHorGrid))) return;
  const StatePush push(action->getState());
  const PixelSpace pixels(action->getState());
  const double mirror = Flag(g_options->SkyFlipHorizontal) ? -1.0 : 1.0;
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  if (Drawn(g_options->SkyEqGrid)) DrawEquatorialGrid(pixels, mirror);
  if (Drawn(g_options->SkyHorGrid)) DrawHorizontalGrid(pixels, mirror);
}

namespace {
void DrawSkyLines(const SkyGridLineList& lines) {
  for (const SkyGridLine& line : lines) {
    GLPrimitive strip(GL_LINE_STRIP);
    for (const SkyGridPoint& p : line) strip.Vertex(p.x, p.y, p.z);
  }
}
}  // namespace

void CGLRenderGrids::DrawEquatorialGrid(const PixelSpace& pixels, double mirror) {
  CSatellitePanel* view = GetOwner();
  SetColour(g_options->SkyEqGrid);
  EquatorialGridInput in = EquatorialInput(*view, Flag(g_options->SkyLHA), mirror);
  SkyGridLineList lines;
  BuildSkyEquatorialGrid(in, lines);
  DrawSkyLines(lines);
  if (Flag(g_options->SkyEqGridNumbers) && in.fov < 180.0) DrawLabels(lines, pixels, true);
}

void CGLRenderGrids::DrawHorizontalGrid(const PixelSpace& pixels, double mirror) {
  CSatellitePanel* view = GetOwner();
  SetColour(g_options->SkyHorGrid);
  glLineWidth(1.0f);
  HorizontalGridInput in = HorizontalInput(*view, mirror);
  SkyGridLineList lines;
  BuildSkyHorizontalGrid(in, lines);
  DrawSkyLines(lines);
  if (Flag(g_options->SkyHorGridNumbers) && in.fov < 180.0) DrawLabels(lines, pixels, false);
}

void CGLRenderGrids::DrawLabels(const SkyGridLineList& lines, const PixelSpace& pixels, bool hours) {
  std::vector<PlacedGridLabel> placed;
  PlaceSkyLabels(lines, pixels, GetOwner()->GetViewRadius(), placed);
  float colour[3];
  FontColour(g_options->SkyFont, colour);
  for (const PlacedGridLabel& label : placed) {
    const SkyGridPoint& p = lines[label.line][label.point];
    SubmitText(pixels, LabelRank::GridNumber, 0, LabelBox{label.x, label.y, label.x, label.y},
               FormatGridLabel(p.kind, p.value, p.line, hours, HoursSuffix()), colour, kGridTextScale);
  }
}
