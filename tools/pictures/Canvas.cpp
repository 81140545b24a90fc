/*
 * Rasterises shapes by testing sample points and blends the result into a row-by-row array of
 * straight-alpha pixels. The shape methods only supply an inside-test to Fill, which turns the
 * share of samples hit into alpha; Fill and Shade both paint through Over. Later shapes therefore
 * cover earlier ones, and the order of calls matters. Rgb8 and Alpha8 convert to bytes only at the
 * end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {
constexpr int kSamples = 4;

// Clamps before rounding, so values outside 0 to 1 cannot wrap in the byte; 0.5 gives 127.5 and is
// stored as 128.
unsigned char To8(double v) {
  const double c = std::min(1.0, std::max(0.0, v));
  return static_cast<unsigned char>(std::lround(c * 255.0));
}

double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  // The position of the nearest point along the segment, clamped below to its ends, which gives
  // lines round caps. A segment of zero length uses t = 0 and so becomes a dot.
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
  t = std::min(1.0, std::max(0.0, t));
  const double qx = x1 + t * dx - px, qy = y1 + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}
}  // namespace

Canvas::Canvas(int width, int height, Rgba fill) : w_(width), h_(height), px_(width * height, fill) {}

void Canvas::Over(int x, int y, Rgba c) {
  // Points off the canvas are ignored, so shapes may run over the edge.
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0) return;
  Rgba& d = px_[y * w_ + x];
  // Half-opaque paint over a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75; the colours are
  // weighted 0.5 and 0.25 and divided by 0.75.
  const double a = c.a + d.a * (1 - c.a);
  if (a <= 0) {
    d = {0, 0, 0, 0};
    return;
  }
  d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
  d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
  d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
  d.a = a;
}

void Canvas::Fill(const std::function<bool(double, double)>& inside, Rgba colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      int hits = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
          if (inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples)) ++hits;
      if (hits == 0) continue;
      Rgba c = colour;
      // With 8 of the 16 samples inside, the colour's alpha is halved.
      c.a *= static_cast<double>(hits) / (kSamples * kSamples);
      Over(x, y, c);
    }
}

void Canvas::Shade(const std::function<Rgba(double, double)>& colourAt) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Over(x, y, colourAt(x + 0.5, y + 0.5));
}

void Canvas::Disc(double cx, double cy, double r, Rgba colour) {
  Fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, colour);
}

void Canvas::Ring(double cx, double cy, double r, double width, Rgba colour) {
  // The width is centred on r: r = 9 and width 2.5 cover 7.75 to 10.25. r must be at least width /
  // 2, as r1 is squared.
  const double r1 = r - width / 2, r2 = r + width / 2;
  Fill(
      [=](double x, double y) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 >= r1 * r1 && d2 <= r2 * r2;
      },
      colour);
}

void Canvas::Line(double x1, double y1, double x2, double y2, double width, Rgba colour) {
  Fill([=](double x, double y) { return SegmentDistance(x, y, x1, y1, x2, y2) <= width / 2; }, colour);
}

void Canvas::Rect(double x1, double y1, double x2, double y2, Rgba colour) {
  Fill([=](double x, double y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }, colour);
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& p, Rgba colour) {
  Fill(
      [&p](double x, double y) {
        bool in = false;
        // Even-odd crossing count; j starts at the last point, so the outline closes itself.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          const double xi = p[i].first, yi = p[i].second, xj = p[j].first, yj = p[j].second;
          // The first test also rules out horizontal edges, which would divide by zero.
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
      },
      colour);
}

std::vector<unsigned char> Canvas::Rgb8() const {
  std::vector<unsigned char> out;
  out.reserve(px_.size() * 3);
  for (const Rgba& c : px_) {
    out.push_back(To8(c.r));
    out.push_back(To8(c.g));
    out.push_back(To8(c.b));
  }
  return out;
}

std::vector<unsigned char> Canvas::Alpha8() const {
  std::vector<unsigned char> out;
  out.reserve(px_.size());
  for (const Rgba& c : px_) out.push_back(To8(c.a));
  return out;
}

double Lcg::Next() {
  // Wraps modulo 2^32 by unsigned arithmetic; the upper 24 bits are then scaled, so the result
  // stays below 1.
  s_ = s_ * 1664525u + 1013904223u;
  return (s_ >> 8) / 16777216.0;
}

}  // namespace pictures
