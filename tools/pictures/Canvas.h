#pragma once
// A small raster canvas for drawing the program's sprites and icons: straight-alpha RGBA in
// doubles, shapes given as inside-tests and sampled 4 x 4 per pixel, so that edges are smooth and
// every run gives the same pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct Rgba {
  double r, g, b, a;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
  int Width() const { return w_; }
  int Height() const { return h_; }

  // Paints the colour over every pixel in proportion to how much of it the shape covers; pixel
  // (x, y) spans [x, x+1) x [y, y+1).
  void Fill(const std::function<bool(double, double)>& inside, Rgba colour);
  // Paints a colour computed per pixel centre (its alpha is the coverage).
  void Shade(const std::function<Rgba(double, double)>& colourAt);

  void Disc(double cx, double cy, double r, Rgba colour);
  void Ring(double cx, double cy, double r, double width, Rgba colour);
  void Line(double x1, double y1, double x2, double y2, double width, Rgba colour);
  void Rect(double x1, double y1, double x2, double y2, Rgba colour);
  void Polygon(const std::vector<std::pair<double, double>>& points, Rgba colour);

  Rgba At(int x, int y) const { return px_[y * w_ + x]; }
  void Set(int x, int y, Rgba c) { px_[y * w_ + x] = c; }
  void Over(int x, int y, Rgba c);

  // 8-bit channels, rounded; RGB drops alpha (the background shows as drawn).
  std::vector<unsigned char> Rgb8() const;
  std::vector<unsigned char> Alpha8() const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// Deterministic pseudo-random numbers in [0, 1) for textures and star fields.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  double Next();

 private:
  std::uint32_t s_;
};

}  // namespace pictures
