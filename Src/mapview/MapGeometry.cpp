/*
 * Projects places on the Earth onto a flat map that wraps from east to west, and breaks circles,
 * footprints and ground tracks into line segments for the caller's sink. The tracers project one
 * point after another with MapLatLonToPixel and pass each neighbouring pair to the seam splitters,
 * which send out one line or two. Figures are traced without any scroll; that enters only when a
 * pixel is turned back into a place or a drag is applied. The picture functions at the end work on
 * wxImage pixels and share only small helpers. Nothing is remembered between calls.
 */
#include "mapview/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/RayEarth.h"
#include "core/AngleConstants.h"
#include "core/MathUtil.h"
#include "views/ViewRecords.h"

namespace {

constexpr double kOver360 = 1.0 / 360.0;
constexpr double kOver180 = 1.0 / 180.0;
// Lines of the small circles keep this many pixels off the top and bottom edges.
constexpr int kEdgeGap = 2;
// 100 steps round a small circle.
constexpr double kCircleStep = 0.06283185307179587;
constexpr double kCircleEnd = 6.283185307179586;
// The Earth's radius the horizon circles are computed with, km.
constexpr double kHorizonEarthRadius = 6378.0;

// With a height of 180, y = 0 becomes 2 and y = 180 becomes 178. The lower bound is applied first,
// so on a map less than 4 pixels high the height - kEdgeGap limit wins.
int Clamp(int y, int height) { return std::min(std::max(kEdgeGap, y), height - kEdgeGap); }

// Where a segment leaving (px, py) crosses the seam, given the part of the crossing `s` pixels long
// that lies before the edge (`before`).
int SeamHeight(int py, int y, double before, int s) {
  // s is 0 when the step runs from one edge to the same meridian at the other edge (px = W, x =
  // 0); returning here avoids 0 / 0.
  if (py == y || s == 0) return y;
  // With W = 360, a step from (350, 100) to (10, 120) has before = 10 and s = 20, so it meets the
  // seam at height 110.
  return RoundHalfUp(before / s * (y - py) + py);
}

// Calls line for the one or two pieces of the segment; the heights pass through `keep` first.
template <class Keep>
int Split(int px, int py, int x, int y, int width, const MapLineSink& line, Keep keep) {
  // Two points exactly half the width apart still get one straight line; only a longer jump is
  // read as a step across the seam.
  if (2 * std::abs(x - px) <= width) {
    const int ky = keep(y);
    line(px, py, x, ky);
    return ky;
  }
  if (x < px) {
    // Eastward over the right edge, on from the left one.
    const int s = (width - px) + x;
    const int cross = keep(SeamHeight(py, y, width - px, s));
    const int ky = keep(y);
    line(px, keep(py), width, cross);
    line(0, cross, x, ky);
    return ky;
  }
  // Westward over the left edge, on from the right one.
  const int s = (width - x) + px;
  // The bracket equals px / s, the share of the step that lies before the left edge. With W = 360,
  // going from (10, 100) to (350, 120) gives s = 20 and a share of 0.5, so the crossing height is
  // 110.
  const int cross = keep(py == y || s == 0 ? y : RoundHalfUp((1.0 - static_cast<double>(width - x) / s) * (y - py) + py));
  const int ky = keep(y);
  line(px, keep(py), 0, cross);
  line(width, cross, x, ky);
  return ky;
}

}  // namespace

void MapLatLonToPixel(double latitude, double longitude, int width, int height, int& x, int& y) {
  // The half turn puts longitude -180 at column 0. With W = 720, longitude 0 lands on 360, and
  // longitude 90 becomes 270 degrees and lands on 540.
  x = RoundHalfUp(Normalize360(Normalize360(longitude) + 180.0) * kOver360 * width);
  y = RoundHalfUp((90.0 - latitude) * kOver180 * height);
}

bool MapPixelToLatLon(int x, int y, int width, int height, double scroll, double& latitude, double& longitude) {
  if (width <= 0 || height <= 0) return false;
  if (x < 0 || x > width || y < 0 || y > height) return false;
  // x gives the longitude on the unscrolled map and the scroll is added after that. With W = 720,
  // x = 180 is -90, which becomes 270; a scroll of 100 makes 370, brought back to 10.
  longitude = Normalize180(Normalize360(static_cast<double>(x) / width * 360.0 - 180.0) + scroll);
  latitude = 90.0 - static_cast<double>(y) / height * 180.0;
  return true;
}

double MapScrolled(double scroll, int dx, int width) {
  if (width <= 0) return scroll;
  // Dragging right brings more western longitudes to the left edge, hence the minus. With W = 720,
  // dx = 20 is 10 degrees, so a scroll of 5 becomes 355.
  const double moved = Normalize360(scroll - static_cast<double>(dx) / width * 360.0);
  // Normalize360 can return 360 itself for a tiny negative angle; this keeps the result below 360.
  return moved >= 360.0 ? 0.0 : moved;
}

int MapColumn(double degrees, int width) {
  if (width <= 0) return 0;
  // Normalize360 gives 360 itself for an angle a hair below 0.
  const int column = RoundHalfUp(Normalize360(degrees) * kOver360 * width);
  return column >= width ? column - width : std::max(column, 0);
}

void SplitAtSeam(int px, int py, int x, int y, int width, const MapLineSink& line) {
  Split(px, py, x, y, width, line, [](int v) { return v; });
}

int SplitAtSeamClamped(int px, int py, int x, int y, int width, int height, const MapLineSink& line) {
  return Split(px, py, x, y, width, line, [height](int v) { return Clamp(v, height); });
}

void TraceSmallCircle(double radius, double latitude, double longitude, int width, int height,
                      const MapLineSink& line) {
  const double r = radius * kDegToRad;
  const double lat0 = latitude * kDegToRad, lon0 = longitude * kDegToRad;
  const double cosLat = std::cos(lat0), sinLat = std::sin(lat0), cosLon = std::cos(lon0), sinLon = std::sin(lon0);
  // On a unit sphere the circle's plane lies 1 - cos r below its centre point and the circle has
  // radius sin r. For 60 degrees these are 0.5 and about 0.866.
  const double radial = std::cos(r) - 1.0, sinR = std::sin(r);
  auto pixelAt = [&](double t, int& x, int& y) {
    double lat = 0.0, lon = 0.0;
    OffsetToRaDec(cosLat, sinLat, cosLon, sinLon, radial, sinR * std::cos(t), sinR * std::sin(t), lat, lon);
    MapLatLonToPixel(lat, lon, width, height, x, y);
  };
  int px = 0, py = 0;
  pixelAt(0.0, px, py);
  // The start is clamped like later heights, so the first pass, which is again at t = 0, yields a
  // line of no length.
  py = Clamp(py, height);
  for (double t = 0.0; t <= kCircleEnd; t += kCircleStep) {
    int x = 0, y = 0;
    pixelAt(t, x, y);
    // Carrying the kept height rather than y makes the next segment start exactly where this one
    // ended.
    py = SplitAtSeamClamped(px, py, x, y, width, height, line);
    px = x;
  }
}

void TraceFootprintRing(const GroundFootprint& footprint, int width, int height, const MapLineSink& line) {
  const std::vector<XYZ>& ring = footprint.ring;
  if (ring.empty()) return;
  int px = 0, py = 0;
  // In ring points x is the latitude, y the longitude, and a negative z marks a miss. If the first
  // point is a miss, this pixel goes unused, because the loop starts afresh at the first hit.
  MapLatLonToPixel(ring[0].x, ring[0].y, width, height, px, py);
  bool previousMissed = false;
  for (const XYZ& point : ring) {
    if (point.z < 0.0) {
      previousMissed = true;
      continue;
    }
    int x = 0, y = 0;
    MapLatLonToPixel(point.x, point.y, width, height, x, y);
    // After a gap the pen only moves to the new point; a line here would bridge the part that
    // misses the Earth.
    if (previousMissed)
      py = Clamp(y, height);
    else
      py = SplitAtSeamClamped(px, py, x, y, width, height, line);
    px = x;
    previousMissed = false;
  }
}

void TraceGroundTrack(const TrackPointList& track, int width, int height, const MapTrackSink& line) {
  if (track.Count() <= 2) return;
  const TrackPoint* first = track.Item(0);
  bool shadowPen = first->shadow != 0.0;
  int px = 0, py = 0;
  MapLatLonToPixel(first->latitude, first->longitude, width, height, px, py);
  double previousShadow = first->shadow;
  for (int i = 1; i < track.Count(); ++i) {
    const TrackPoint* p = track.Item(i);
    // A mixed pair matches neither test and leaves the pen alone. Shadow values 0, 0, 1, 1 give
    // two lines in the track colour and then one in the shadow colour.
    if (previousShadow != 0.0 && p->shadow != 0.0)
      shadowPen = true;
    else if (previousShadow == 0.0 && p->shadow == 0.0)
      shadowPen = false;
    int x = 0, y = 0;
    MapLatLonToPixel(p->latitude, p->longitude, width, height, x, y);
    SplitAtSeam(px, py, x, y, width, [&](int x1, int y1, int x2, int y2) { line(x1, y1, x2, y2, shadowPen); });
    px = x;
    py = y;
    previousShadow = p->shadow;
  }
}

double RadioHorizonRadius(double heightKm) {
  // At a height equal to the radius, 6378 km, the ratio is 0.5, its arcsine 30 degrees and the
  // result 60 degrees.
  return 90.0 - std::asin(kHorizonEarthRadius / (kHorizonEarthRadius + heightKm)) * kRadToDeg;
}

double HorizonCircleRadius(double distanceKm, double elevationDeg) {
  const double R = kHorizonEarthRadius;
  const double q = 1.0 + distanceKm / R;
  const double eta0 = std::asin(R / (R + distanceKm));
  const double eta = std::asin(std::sin(kPi - elevationDeg * kDegToRad) / q);
  double n = eta < kPi ? eta : kPi;
  if (eta0 < n) n = eta0;
  return 90.0 - (SafeAsin(q * std::sin(n)) - n) * kRadToDeg;
}

// ---- Pictures ----

namespace {

bool Inside(const wxImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight();
}

bool IsColour(const unsigned char* p, const wxColour& c) {
  return p[0] == c.Red() && p[1] == c.Green() && p[2] == c.Blue();
}

}  // namespace

void RasterLine(wxImage& image, int x1, int y1, int x2, int y2, const wxColour& colour) {
  if (!image.IsOk()) return;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // dy is kept negative, so error balances the steps in x against those in y. From (0, 0) to (3,
  // 1) it starts at 2 and the pixels set are (0, 0), (1, 0), (2, 1) and (3, 1).
  int error = dx + dy;
  for (;;) {
    if (Inside(image, x1, y1)) image.SetRGB(x1, y1, colour.Red(), colour.Green(), colour.Blue());
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void FloodFillToBorder(wxImage& image, int seedX, int seedY, const wxColour& fill, const wxColour& border) {
  if (!image.IsOk() || !Inside(image, seedX, seedY)) return;
  const int w = image.GetWidth(), h = image.GetHeight();
  unsigned char* data = image.GetData();
  auto at = [&](int x, int y) { return data + 3 * (static_cast<size_t>(y) * w + x); };
  if (IsColour(at(seedX, seedY), border)) return;
  // Filled pixels need a mark of their own: the fill colour is not the border colour, so without
  // it they would count as open again and the loop would not end.
  std::vector<unsigned char> seen(static_cast<size_t>(w) * h, 0);
  auto open = [&](int x, int y) { return !seen[static_cast<size_t>(y) * w + x] && !IsColour(at(x, y), border); };
  // Spans are filled whole and the rows above and below searched for new spans.
  std::vector<std::pair<int, int>> stack{{seedX, seedY}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    // A seed can be pushed from more than one span and be filled by the time it is popped.
    if (!open(x, y)) continue;
    int left = x, right = x;
    while (left > 0 && open(left - 1, y)) --left;
    while (right < w - 1 && open(right + 1, y)) ++right;
    for (int i = left; i <= right; ++i) {
      seen[static_cast<size_t>(y) * w + i] = 1;
      unsigned char* p = at(i, y);
      p[0] = fill.Red();
      p[1] = fill.Green();
      p[2] = fill.Blue();
    }
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inSpan = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(i, ny);
        // One seed per open run is enough, since the popped seed widens to both sides. Open, open,
        // border, open pushes two seeds.
        if (o && !inSpan) stack.push_back({i, ny});
        inSpan = o;
      }
    }
  }
}

void OrImageInto(wxImage& target, const wxImage& source, int sourceX, int sourceY) {
  if (!target.IsOk() || !source.IsOk()) return;
  // Limits the copy to columns the source has: a source 150 wide read from sourceX = 120 covers
  // target columns 0 to 29. A negative sourceX instead makes the loop start at -sourceX, where
  // source column 0 falls.
  const int w = std::min(target.GetWidth(), source.GetWidth() - sourceX);
  const int h = std::min(target.GetHeight(), source.GetHeight() - sourceY);
  unsigned char* t = target.GetData();
  const unsigned char* s = source.GetData();
  for (int y = std::max(0, -sourceY); y < h; ++y) {
    for (int x = std::max(0, -sourceX); x < w; ++x) {
      unsigned char* tp = t + 3 * (static_cast<size_t>(y) * target.GetWidth() + x);
      const unsigned char* sp = s + 3 * (static_cast<size_t>(y + sourceY) * source.GetWidth() + x + sourceX);
      tp[0] |= sp[0];
      tp[1] |= sp[1];
      tp[2] |= sp[2];
    }
  }
}

wxImage TintedMarker(const wxImage& icon, const wxColour& colour) {
  constexpr int kWidth = 16, kHeight = 8;
  wxImage marker(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char r = colour.Red(), g = colour.Green(), b = colour.Blue();
      if (icon.IsOk() && Inside(icon, x, y) && !(icon.HasMask() && icon.IsTransparent(x, y))) {
        // A white icon pixel keeps the full colour and a black one gives black, which the mask
        // colour below makes transparent. So does a pixel that shares no bits with the colour,
        // such as pure green under pure red.
        r &= icon.GetRed(x, y);
        g &= icon.GetGreen(x, y);
        b &= icon.GetBlue(x, y);
      }
      marker.SetRGB(x, y, r, g, b);
    }
  }
  marker.SetMaskColour(0, 0, 0);
  return marker;
}
