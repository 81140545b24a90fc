/*
 * Draws a fixed set of named sprites, icons and a splash picture in memory, saves them as image
 * files and converts existing image files to BMP or JPEG. DrawAll calls one drawing function per
 * picture; each takes a canvas from Make and layers shapes on it, so within a function the later
 * calls cover the earlier ones. SavePicture then encodes a canvas according to its Format.
 * InitImageHandlers has to run before anything is loaded or saved as PNG or JPEG, because
 * wxWidgets needs the handlers registered. Fixed random seeds keep the pictures the same from run
 * to run.
 */
#include "Pictures.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "views/GroundGeometry.h"

namespace pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Tango palette, so that drawn icons sit well beside the icon-set ones.
const Rgba kOutline{0.18, 0.20, 0.21, 1};
const Rgba kSky{0.45, 0.62, 0.81, 1};
const Rgba kSkyDark{0.20, 0.40, 0.64, 1};
const Rgba kButter{0.99, 0.91, 0.31, 1};
const Rgba kOrange{0.96, 0.47, 0.0, 1};
const Rgba kGreen{0.45, 0.82, 0.09, 1};
const Rgba kGreenDark{0.31, 0.60, 0.02, 1};
const Rgba kRed{0.94, 0.16, 0.16, 1};
const Rgba kWhite{1, 1, 1, 1};
const Rgba kAluminium{0.83, 0.84, 0.81, 1};
const Rgba kBlack{0, 0, 0, 1};

// Works on its own copy, so the palette constants keep their alpha.
Rgba WithAlpha(Rgba c, double a) {
  c.a = a;
  return c;
}

// For the formats without alpha the fill must be opaque, since SavePicture stores only the colour
// channels; the PngRgba pictures mostly start fully transparent.
Picture Make(const std::string& name, Format f, int w, int h, Rgba fill) { return Picture{name, f, Canvas(w, h, fill)}; }

// ---- Sprites of the sky and chart views (textures) ------------------------------------------------

// Star points drawn on black and modulated by the star's colour: the three draw types.
Picture StarSoft() {
  Picture p = Make("star1.png", Format::PngRgb, 32, 32, kBlack);
  p.canvas.Shade([](double x, double y) {
    // A Gaussian that falls to 1/e, about 0.37, at 6 pixels from the centre. White blended over
    // opaque black makes the alpha returned here the brightness of the pixel.
    const double r2 = ((x - 16) * (x - 16) + (y - 16) * (y - 16)) / 36.0;
    return Rgba{1, 1, 1, std::exp(-r2)};
  });
  return p;
}

Picture StarDisc() {
  Picture p = Make("star2.png", Format::PngRgb, 32, 32, kBlack);
  // Three layers from the outside in: a faint halo, a disc at 0.85 and a full white core. At
  // radius 9 the halo gives 0.35 * exp(-0.9) = 0.14, and the disc over it 0.85 + 0.15 * 0.14 =
  // 0.87.
  p.canvas.Shade([](double x, double y) {
    const double r = std::sqrt((x - 16) * (x - 16) + (y - 16) * (y - 16));
    return Rgba{1, 1, 1, 0.35 * std::exp(-(r * r) / 90.0)};
  });
  p.canvas.Disc(16, 16, 9, WithAlpha(kWhite, 0.85));
  p.canvas.Disc(16, 16, 5, kWhite);
  return p;
}

Picture StarSpiked() {
  Picture p = Make("star3.png", Format::PngRgb, 32, 32, kBlack);
  p.canvas.Shade([](double x, double y) {
    const double dx = std::fabs(x - 16), dy = std::fabs(y - 16);
    // Each arm is a narrow Gaussian across and a slow exponential along its length. Half a pixel
    // off the axis the Gaussian is still 0.73, at 2.5 pixels it is practically 0.
    const double spike = std::exp(-dx * dx / 0.8) * std::exp(-dy / 9.0) + std::exp(-dy * dy / 0.8) * std::exp(-dx / 9.0);
    const double core = std::exp(-(dx * dx + dy * dy) / 16.0);
    // The arms and the core add up to about 2 near the centre. The limit is needed because Over
    // does not clamp alpha, and a value above 1 would give the background a negative weight.
    return Rgba{1, 1, 1, std::min(1.0, spike * 0.8 + core)};
  });
  return p;
}

Picture SelectionRing(const std::string& name, int size, double width) {
  Picture p = Make(name, Format::PngRgb, size, size, kBlack);
  // The radius leaves half a line width free at the border: size 64 and width 3 give radius 29, a
  // band from 27.5 to 30.5, and 1.5 pixels to the edge at 32.
  p.canvas.Ring(size / 2.0, size / 2.0, size / 2.0 - width, width, kWhite);
  return p;
}

Picture SunFlare() {
  Picture p = Make("sun_flare.png", Format::PngRgb, 128, 128, kBlack);
  p.canvas.Shade([](double x, double y) {
    const double dx = x - 64, dy = y - 64;
    const double r = std::sqrt(dx * dx + dy * dy) / 64.0;
    // Nothing is painted from radius 64 outwards, so the corners stay black and 1 - r below stays
    // positive.
    if (r >= 1) return Rgba{0, 0, 0, 0};
    const double angle = std::atan2(dy, dx);
    // |cos(4 * angle)| peaks eight times round the circle, every 45 degrees; the 12th power
    // narrows the peaks to rays, and (1 - r) fades them out towards the rim.
    const double rays = 0.15 * std::pow(std::fabs(std::cos(4 * angle)), 12) * (1 - r);
    // Glow and rays can reach 0.9 + 0.15 = 1.05 together, hence the limit in the next line.
    const double glow = std::pow(1 - r, 3) * 0.9 + rays;
    return Rgba{1.0, 0.93, 0.78, std::min(1.0, glow)};
  });
  return p;
}

// A body's disc with a light limb darkening; transparent outside.
Picture Body(const std::string& name, Rgba colour, double darkening) {
  Picture p = Make(name, Format::PngRgba, 64, 64, {0, 0, 0, 0});
  p.canvas.Fill([](double x, double y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 31 * 31; }, colour);
  // Black laid over the disc with an alpha growing as the cube of the radius: with darkening 0.45
  // the colour loses about 6 % halfway out and 45 % at the limb.
  p.canvas.Shade([&](double x, double y) {
    const double r = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 31.0;
    // Uses the same radius, 31, as the disc above; without this test black would be painted on the
    // transparent surroundings.
    if (r > 1) return Rgba{0, 0, 0, 0};
    return Rgba{0, 0, 0, darkening * r * r * r};
  });
  return p;
}

Picture Jupiter() {
  Picture p = Body("jupiter.png", Rgba{0.88, 0.80, 0.66, 1}, 0.45);
  const double bands[][2] = {{20, 24}, {29, 31}, {37, 42}, {47, 49}};
  // The bands are cut at radius 30.5, half a pixel inside the disc, so that they do not add
  // coverage to its smooth edge. Their alpha of 0.7 lets the limb darkening underneath show
  // through.
  for (const auto& b : bands)
    p.canvas.Fill([&](double x, double y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 30.5 * 30.5 && y >= b[0] && y <= b[1]; },
                  Rgba{0.66, 0.48, 0.34, 0.7});
  return p;
}

Picture Saturn() {
  Picture p = Make("saturn.png", Format::PngRgba, 64, 64, {0, 0, 0, 0});
  // Gives 1 on an ellipse with half-width a and half-height 0.3 a, less inside and more outside.
  // At most 1 for a = 31 and at least 1 for a = 23 leaves the band between the two ellipses.
  auto ring = [](double x, double y, double a) {
    const double u = (x - 32) / a, v = (y - 32) / (a * 0.3);
    return u * u + v * v;
  };
  // Back half of the rings, the globe, then the front half over it.
  p.canvas.Fill([&](double x, double y) { return y < 32 && ring(x, y, 31) <= 1 && ring(x, y, 23) >= 1; },
                Rgba{0.85, 0.78, 0.60, 0.9});
  // The globe's radius of 17 leaves a gap to the inner ring edge at 23. The halves of the rings
  // split at y = 32 without overlap, so no row of them is blended twice.
  p.canvas.Disc(32, 32, 17, Rgba{0.91, 0.84, 0.62, 1});
  p.canvas.Fill([](double x, double y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 16.5 * 16.5 && y >= 26 && y <= 29; },
                Rgba{0.75, 0.62, 0.42, 0.6});
  p.canvas.Fill([&](double x, double y) { return y >= 32 && ring(x, y, 31) <= 1 && ring(x, y, 23) >= 1; },
                Rgba{0.85, 0.78, 0.60, 0.95});
  return p;
}

Picture Sun() { return Body("sun.png", Rgba{1.0, 0.95, 0.78, 1}, 0.35); }

// Satellite marker: twice as wide as high, white (the program tints it).
Picture SatelliteMarker() {
  Picture p = Make("sat.png", Format::PngRgba, 64, 32, {0, 0, 0, 0});
  Canvas& c = p.canvas;
  c.Rect(2, 11, 23, 21, WithAlpha(kWhite, 0.9));
  c.Rect(41, 11, 62, 21, WithAlpha(kWhite, 0.9));
  // Dividers at 7.5, 12.75 and 18 split the panel into four cells; the next one, 23.25, is past
  // the limit. The other panel gets 46.5, 51.75 and 57.
  for (double x = 7.5; x < 23; x += 5.25) c.Line(x, 11, x, 21, 1, WithAlpha(kBlack, 0.35));
  for (double x = 46.5; x < 62; x += 5.25) c.Line(x, 11, x, 21, 1, WithAlpha(kBlack, 0.35));
  c.Line(23, 16, 41, 16, 2, kWhite);
  // Drawn after the strut, so that the body covers its middle.
  c.Rect(26, 8, 38, 24, kWhite);
  return p;
}

Picture SelectionBox() {
  Picture p = Make("satSel.png", Format::PngRgba, 32, 32, {0, 0, 0, 0});
  Canvas& c = p.canvas;
  const double lo = 2, hi = 30, arm = 9, w = 2.5;
  const double corners[4][2] = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}};
  for (const auto& k : corners) {
    // The signs turn both arms inwards: the corner (30, 2) gets sx = -1 and sy = 1, so its arms
    // end at (21, 2) and (30, 11). Comparing doubles exactly works because the corners are copies
    // of lo and hi.
    const double sx = k[0] == lo ? 1 : -1, sy = k[1] == lo ? 1 : -1;
    c.Line(k[0], k[1], k[0] + sx * arm, k[1], w, kWhite);
    c.Line(k[0], k[1], k[0], k[1] + sy * arm, w, kWhite);
  }
  return p;
}

Picture SatellitePoint() {
  Picture p = Make("satP.png", Format::PngRgba, 16, 16, {0, 0, 0, 0});
  p.canvas.Shade([](double x, double y) {
    const double r = std::sqrt((x - 8) * (x - 8) + (y - 8) * (y - 8));
    // Full white up to radius 4, then a linear fade that reaches 0 at 7.5; radius 5.75 gives 0.5.
    // The max keeps the alpha from going negative in the corners.
    return Rgba{1, 1, 1, r < 4 ? 1.0 : std::max(0.0, 1 - (r - 4) / 3.5)};
  });
  return p;
}

Picture MeasurementMark() {
  Picture p = Make("meas.png", Format::PngRgba, 32, 32, {0, 0, 0, 0});
  // The ring covers radii 7.75 to 10.25. The four arms cross it and stop 7 pixels from the centre,
  // which leaves the middle open.
  p.canvas.Ring(16, 16, 9, 2.5, kWhite);
  p.canvas.Line(16, 1, 16, 9, 2.5, kWhite);
  p.canvas.Line(16, 23, 16, 31, 2.5, kWhite);
  p.canvas.Line(1, 16, 9, 16, 2.5, kWhite);
  p.canvas.Line(23, 16, 31, 16, 2.5, kWhite);
  return p;
}

// Ground texture below the horizon: repeats in both directions, so the noise wraps.
Picture Grass() {
  Picture p = Make("grass.png", Format::PngRgba, 256, 256, Rgba{0.16, 0.26, 0.09, 1});
  // The generator first fills the 32 x 32 lattice and then the 256 x 256 specks. A draw added in
  // between, or another lattice size, would change every later value.
  Lcg rnd(20260101);
  const int n = 32;
  std::vector<double> grid(n * n);
  for (double& g : grid) g = rnd.Next();
  // Smooth noise: the four lattice values round a point are interpolated, first along x and then
  // along y. A lattice cell is 256 / 32 = 8 pixels wide.
  auto value = [&](double x, double y) {
    const double gx = x / 256.0 * n, gy = y / 256.0 * n;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double fx = gx - x0, fy = gy - y0;
    // Indices wrap at the lattice's edge, also negative ones. At x = 255.5 gx is 31.94, so the
    // right neighbour is column 32, which becomes column 0, and the picture joins its own left
    // edge without a seam.
    auto g = [&](int i, int j) { return grid[((j % n + n) % n) * n + ((i % n + n) % n)]; };
    // Smoothstep weights have zero slope at the lattice points, which hides the cell borders that
    // plain linear weights would show.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * sx;
    const double b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
  };
  std::vector<double> fine(256 * 256);
  for (double& f : fine) f = rnd.Next();
  p.canvas.Shade([&](double x, double y) {
    const double v = value(x, y);
    // Shade passes pixel centres, so truncating 0.5 to 255.5 gives the indices 0 to 255 of this
    // pixel's own speck.
    const double speck = fine[static_cast<int>(y) * 256 + static_cast<int>(x)];
    // The brightness factor stays between 0.675 and 1.175: 0.75, plus up to 0.35 from the smooth
    // noise, plus or minus 0.075 from the speck.
    const double k = 0.75 + 0.35 * v + 0.15 * (speck - 0.5);
    return Rgba{0.20 * k, 0.33 * k, 0.11 * k, 1};
  });
  // Opaque where the ground lies below the horizon, transparent where the sky view's ground maps the
  // picture above it (ground::AltitudeAtTextureRow) and in the row that reaches to a tenth of a degree
  // below it: the texture's filter blends the two rows at the edge into a soft horizon about 0.2
  // degree wide. The texture's rows run from the picture's bottom (t = 0) up. The rows above the
  // ground's top row are shown nowhere; the lowest ring, at t = 0, reaches the top row only through
  // the filter's wrap, so they stay grass.
  const double topReach = ground::TextureRow(ground::kHighestRow) + 2.0 / 256.0;
  for (int y = 0; y < 256; ++y) {
    // Canvas rows count downwards and t upwards: y = 255 gives 0.5 / 256 and y = 0 gives 255.5 /
    // 256, both at the centre of the row.
    const double t = (255 - y + 0.5) / 256.0;
    const double altitude = ground::AltitudeAtTextureRow(t);
    // A ramp from 0 at an altitude of -0.1 degree to 1 at -0.2; -0.15 gives 0.5. Rows above
    // topReach skip it and stay opaque.
    const double alpha = t > topReach ? 1.0 : std::min(std::max((-0.1 - altitude) / 0.1, 0.0), 1.0);
    for (int x = 0; x < 256; ++x) {
      // Changes only the alpha, by reading and setting the pixel. Over could not do this: blending
      // on an opaque pixel leaves it opaque.
      Rgba c = p.canvas.At(x, y);
      c.a = alpha;
      p.canvas.Set(x, y, c);
    }
  }
  return p;
}

// ---- Map marks --------------------------------------------------------------------------------------

Picture MapDisc(const std::string& name, Rgba fill, Rgba edge) {
  Picture p = Make(name, Format::PngRgba, 15, 15, {0, 0, 0, 0});
  // The fill drawn over the larger edge disc leaves a rim 1.2 pixels wide. With 15 pixels a side,
  // the centre at 7.5 is the middle of pixel 7, so the mark is symmetric about one pixel.
  p.canvas.Disc(7.5, 7.5, 7, edge);
  p.canvas.Disc(7.5, 7.5, 5.8, fill);
  return p;
}

Picture Home() {
  Picture p = Make("home.png", Format::PngRgba, 16, 16, {0, 0, 0, 0});
  Canvas& c = p.canvas;
  // The outline is the whole house in the dark colour; the slightly smaller white one on top
  // leaves its border visible, and the door comes last.
  c.Polygon({{8, 1}, {15.5, 8}, {13, 8}, {13, 15}, {3, 15}, {3, 8}, {0.5, 8}}, kOutline);
  c.Polygon({{8, 2.8}, {13.2, 7.8}, {12, 7.8}, {12, 14}, {4, 14}, {4, 7.8}, {2.8, 7.8}}, kWhite);
  c.Rect(6.5, 9.5, 9.5, 14, kRed);
  return p;
}

// ---- BMP pictures (black is transparent where the program masks it) ---------------------------------

Picture MapSatelliteIcon() {
  // Only the top-left 16 x 8 pixels are used; white takes the marker colour.
  Picture p = Make("sat3.bmp", Format::Bmp, 16, 8, kBlack);
  // Pixels are set whole instead of through Fill, so the icon holds only pure black and pure white
  // and no grey edge pixels. The columns mirror each other: panels 0 to 4 and 11 to 15, struts 5
  // and 10, body 6 to 9.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool body = x >= 6 && x <= 9 && y >= 1 && y <= 6;
      const bool panel = (x <= 4 || x >= 11) && y >= 2 && y <= 5;
      const bool strut = (x == 5 || x == 10) && (y == 3 || y == 4);
      if (body || panel || strut) p.canvas.Set(x, y, kWhite);
    }
  return p;
}

Picture BmpMark(const std::string& name, bool star) {
  Picture p = Make(name, Format::Bmp, 16, 16, kBlack);
  if (star) {
    p.canvas.Ring(8, 8, 6.5, 1.6, kWhite);
  } else {
    const double lo = 1, hi = 15;
    // Each pass draws one horizontal and one vertical side, with k as the fixed coordinate, so two
    // passes make the eight strokes of four corner brackets. The strokes run from 1 to 5.5 and
    // from 10.5 to 15, leaving the middle of the sides open.
    for (double k : {lo, hi}) {
      p.canvas.Line(lo, k, lo + 4.5, k, 1.6, kWhite);
      p.canvas.Line(hi - 4.5, k, hi, k, 1.6, kWhite);
      p.canvas.Line(k, lo, k, lo + 4.5, 1.6, kWhite);
      p.canvas.Line(k, hi - 4.5, k, hi, 1.6, kWhite);
    }
  }
  return p;
}

Picture DragCursor() {
  Picture p = Make("dcur.bmp", Format::Bmp, 32, 32, kBlack);
  std::vector<std::pair<double, double>> arrow;
  // Four-way arrow, built from one arm turned four times.
  const double arm[][2] = {{-2.5, -5}, {-2.5, -10}, {-6, -10}, {0, -16}, {6, -10}, {2.5, -10}, {2.5, -5}};
  for (int q = 0; q < 4; ++q)
    for (const auto& a : arm) {
      // Rounding gives exactly 0, 1 or -1, where cos(pi / 2) alone leaves a tiny remainder. For q
      // = 1, c is 0 and s is 1, so the tip (0, -16) lands on (32, 16), the right edge.
      const double c = std::round(std::cos(q * kPi / 2)), s = std::round(std::sin(q * kPi / 2));
      arrow.push_back({16 + a[0] * c - a[1] * s, 16 + a[0] * s + a[1] * c});
    }
  // Dark grey, not black, for the rim: black is the cursor's transparent colour.
  p.canvas.Fill(
      [&](double x, double y) {
        // A point belongs to the rim shape when it or one of eight neighbours 0.9 pixel away lies
        // in the arrow, which widens the arrow by about that much on all sides. The crossing test
        // is the one in Canvas::Polygon.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            bool in = false;
            const double px = x + dx * 0.9, py = y + dy * 0.9;
            for (std::size_t i = 0, j = arrow.size() - 1; i < arrow.size(); j = i++)
              if ((arrow[i].second > py) != (arrow[j].second > py) &&
                  px < (arrow[j].first - arrow[i].first) * (py - arrow[i].second) / (arrow[j].second - arrow[i].second) +
                           arrow[i].first)
                in = !in;
            if (in) return true;
          }
        return false;
      },
      Rgba{0.3, 0.3, 0.3, 1});
  // Painted after the widened shape, so that only the border of that shape stays grey.
  p.canvas.Polygon(arrow, kWhite);
  // The rim's anti-aliased edge must not fade into near-black pixels that would show as a fringe.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgba c = p.canvas.At(x, y);
      // 0.15 is half of the rim's 0.3, so an edge pixel less than half covered turns black: 6 of
      // 16 samples give 0.11 and are cleared, 10 of 16 give 0.19 and stay.
      if (c.r < 0.15) p.canvas.Set(x, y, kBlack);
    }
  return p;
}

Picture PageIcon(const std::string& name, bool chart) {
  // BMP output has no alpha here, so the page background is painted in; 0.94 is the same grey that
  // PngToBmp mixes with.
  Picture p = Make(name, Format::Bmp, 16, 16, Rgba{0.94, 0.94, 0.94, 1});
  Canvas& c = p.canvas;
  // The chart is a white disc with a dark rim, a cross and dark stars; the other icon is a framed
  // night sky with white stars over a strip of ground.
  if (chart) {
    c.Disc(8, 8, 7.5, kOutline);
    c.Disc(8, 8, 6.5, kWhite);
    c.Line(8, 2, 8, 14, 0.8, WithAlpha(kSky, 0.8));
    c.Line(2, 8, 14, 8, 0.8, WithAlpha(kSky, 0.8));
    for (const auto& s : {std::make_pair(5.0, 5.5), std::make_pair(10.5, 6.0), std::make_pair(9.0, 11.0)})
      c.Disc(s.first, s.second, 1.2, kOutline);
  } else {
    c.Rect(0.5, 0.5, 15.5, 15.5, kOutline);
    // Only rows 2 to 13 are painted. The centres of rows 1 and 14 are exactly 1.5 and 14.5 and
    // fail the strict comparisons, so the frame stays visible at the top and bottom.
    c.Shade([](double, double y) {
      const double t = y / 16.0;
      return Rgba{0.05 + 0.15 * t, 0.10 + 0.25 * t, 0.30 + 0.35 * t, (y > 1.5 && y < 14.5) ? 1.0 : 0.0};
    });
    // The gradient ignores x and has run over the frame's sides, so these two rectangles put them
    // back.
    c.Rect(0, 0, 1.5, 16, kOutline);
    c.Rect(14.5, 0, 16, 16, kOutline);
    c.Polygon({{1.5, 14.5}, {1.5, 11}, {5, 10}, {9, 11.5}, {14.5, 10.5}, {14.5, 14.5}}, kGreenDark);
    for (const auto& s : {std::make_pair(4.0, 4.0), std::make_pair(11.0, 3.5), std::make_pair(8.0, 7.0)})
      c.Disc(s.first, s.second, 1.1, kWhite);
  }
  return p;
}

// ---- Toolbar icons not found in the icon set (22 x 22, Tango style) -------------------------------

Picture Tool(const std::string& name) { return Make(name, Format::PngRgba, 22, 22, {0, 0, 0, 0}); }

Picture ClockIcon() {
  Picture p = Tool("clock.png");
  p.canvas.Disc(11, 11, 9.5, kOutline);
  p.canvas.Disc(11, 11, 8.2, kWhite);
  for (int h = 0; h < 12; h += 3) {
    // The angle runs clockwise from the top, since x uses the sine and y subtracts the cosine. h =
    // 3 gives pi / 2 and a mark from (17.5, 11) to (18.6, 11).
    const double a = h * kPi / 6;
    p.canvas.Line(11 + 6.5 * std::sin(a), 11 - 6.5 * std::cos(a), 11 + 7.6 * std::sin(a), 11 - 7.6 * std::cos(a), 1.2,
                  kOutline);
  }
  // The longer hand points straight up and the shorter one nearly to the four; the red hub comes
  // last to cover the joint.
  p.canvas.Line(11, 11, 11, 5, 1.6, kOutline);
  p.canvas.Line(11, 11, 15, 13, 1.6, kOutline);
  p.canvas.Disc(11, 11, 1.3, kRed);
  return p;
}

Picture TimeSliderIcon() {
  Picture p = Tool("tslider.png");
  p.canvas.Line(2.5, 11, 19.5, 11, 2.5, kOutline);
  // Ticks at 4, 7.5, 11, 14.5 and 18. The step is exact in binary, so the last one is reliably
  // reached. The handle is drawn afterwards and covers the upper part of the middle tick.
  for (double x = 4; x <= 18; x += 3.5) p.canvas.Line(x, 15.5, x, 18, 1, kOutline);
  p.canvas.Rect(8, 4, 14, 17, kOutline);
  p.canvas.Rect(9, 5, 13, 16, kSky);
  return p;
}

Picture TrackIcon() {
  Picture p = Tool("track.png");
  for (int i = 0; i <= 6; ++i) {
    const double t = i / 6.0;
    // The dots rise from y = 19 to about 5 and sink again to about 12.6, because the sine's
    // argument stops at 0.85 pi, short of a full half wave.
    const double x = 2 + 16 * t, y = 19 - 14 * std::sin(t * kPi * 0.85);
    p.canvas.Disc(x, y, 1.1, kSkyDark);
  }
  p.canvas.Rect(15.5, 6, 20.5, 9, kOutline);
  p.canvas.Rect(17, 4.5, 19, 10.5, kButter);
  return p;
}

Picture ConstellationIcon() {
  Picture p = Tool("constel.png");
  const double s[][2] = {{2.5, 7}, {7, 15}, {11, 9}, {15.5, 16}, {19.5, 5}};
  // Five points make four joining lines. They are drawn before the stars, whose discs then cover
  // the line ends.
  for (int i = 0; i < 4; ++i) p.canvas.Line(s[i][0], s[i][1], s[i + 1][0], s[i + 1][1], 1.4, kSkyDark);
  for (const auto& k : s) {
    p.canvas.Disc(k[0], k[1], 2.3, kOutline);
    p.canvas.Disc(k[0], k[1], 1.5, kButter);
  }
  return p;
}

Picture MountIcon() {
  Picture p = Tool("mount.png");
  p.canvas.Line(11, 13, 5, 21, 1.5, kOutline);
  p.canvas.Line(11, 13, 17, 21, 1.5, kOutline);
  p.canvas.Line(11, 13, 11, 21, 1.5, kOutline);
  // The same line drawn twice, 5.5 and then 3.5 wide, leaves a dark rim of 1 pixel, also round the
  // ends because lines have round caps. Moving one of them means moving the other.
  p.canvas.Line(4, 15, 18, 4, 5.5, kOutline);
  p.canvas.Line(4, 15, 18, 4, 3.5, kAluminium);
  p.canvas.Line(16.5, 5.2, 18, 4, 3.5, kSky);
  p.canvas.Disc(11, 10, 2, kOutline);
  return p;
}

Picture FlipIcon(const std::string& name, bool vertical) {
  Picture p = Tool(name);
  // Swaps the coordinates for the vertical case, so one set of numbers serves both icons: false
  // gives a vertical mirror line with arrows to the left and right, true a horizontal line with
  // arrows up and down.
  auto pt = [vertical](double a, double b) { return vertical ? std::make_pair(b, a) : std::make_pair(a, b); };
  // Two arrows pointing away from a dashed mirror line.
  for (double k = 2; k < 20; k += 4) {
    // Dashes start at 2, 6, 10, 14 and 18 and are 2 long. The round caps add 0.6 at each end, so
    // the visible gap is 0.8 rather than 2.
    const auto a = pt(11, k), b = pt(11, k + 2);
    p.canvas.Line(a.first, a.second, b.first, b.second, 1.2, kOutline);
  }
  p.canvas.Polygon({pt(9.5, 4), pt(9.5, 18), pt(1.5, 11)}, kSkyDark);
  p.canvas.Polygon({pt(12.5, 4), pt(12.5, 18), pt(20.5, 11)}, WithAlpha(kSky, 1));
  return p;
}

Picture EquatorialGridIcon() {
  Picture p = Tool("eqgrid.png");
  Canvas& c = p.canvas;
  c.Disc(11, 11, 9.5, kOutline);
  c.Disc(11, 11, 8.3, Rgba{0.85, 0.91, 0.97, 1});
  for (double a : {3.0, 6.0}) {
    c.Fill(
        [a](double x, double y) {
          // The half-height 8.3 equals the radius of the light disc, so both ellipses meet at its
          // top and bottom like meridians at the poles.
          const double u = (x - 11) / a, v = (y - 11) / 8.3;
          const double d = u * u + v * v;
          // d is a squared distance, so 0.78 lies at about 0.88 of the ellipse's size. For a = 6
          // the line is about 0.7 pixel thick at the sides and nearly 1 at the poles.
          return d <= 1.0 && d >= 0.78;
        },
        kSkyDark);
  }
  c.Line(11, 2.7, 11, 19.3, 1, kSkyDark);
  c.Line(2.7, 11, 19.3, 11, 1, kSkyDark);
  c.Line(4, 6.5, 18, 6.5, 1, kSkyDark);
  c.Line(4, 15.5, 18, 15.5, 1, kSkyDark);
  return p;
}

Picture HorizonGridIcon() {
  Picture p = Tool("horgrid.png");
  Canvas& c = p.canvas;
  // Upper half of a disc centred on (11, 17). The light one below has a smaller radius and stops
  // at y = 16 instead of 17, which leaves the dark outline round the arc and along the base.
  c.Fill([](double x, double y) { return y <= 17 && (x - 11) * (x - 11) + (y - 17) * (y - 17) <= 10 * 10; }, kOutline);
  c.Fill([](double x, double y) { return y <= 16 && (x - 11) * (x - 11) + (y - 17) * (y - 17) <= 8.8 * 8.8; },
         Rgba{0.88, 0.96, 0.82, 1});
  for (double r : {4.5, 7.0})
    c.Fill(
        [r](double x, double y) {
          const double d = std::sqrt((x - 11) * (x - 11) + (y - 17) * (y - 17));
          return y <= 16 && d >= r - 0.5 && d <= r + 0.5;
        },
        kGreenDark);
  c.Line(11, 8, 11, 16, 1, kGreenDark);
  c.Line(4.5, 10.5, 11, 16, 1, kGreenDark);
  c.Line(17.5, 10.5, 11, 16, 1, kGreenDark);
  // The ground bar is drawn last and hides the lower ends of the grid lines that meet at (11, 16).
  c.Rect(1, 16.5, 21, 19.5, kGreenDark);
  return p;
}

Picture DistanceIcon() {
  Picture p = Tool("dist.png");
  p.canvas.Line(4, 18, 18, 4, 1.5, kOutline);
  // Both end bars are centred on an end of the main line and stand at right angles to it: the
  // directions (14, -14) and (5, 5) have a dot product of 0.
  p.canvas.Line(1.5, 15.5, 6.5, 20.5, 1.5, kOutline);
  p.canvas.Line(15.5, 1.5, 20.5, 6.5, 1.5, kOutline);
  p.canvas.Disc(4, 18, 2.2, kRed);
  p.canvas.Disc(18, 4, 2.2, kRed);
  return p;
}

Picture GuidingIcon() {
  Picture p = Tool("guiding.png");
  p.canvas.Ring(11, 11, 7, 1.8, kRed);
  // The arms cross the ring, which covers radii 6.1 to 7.9, and stop 3.5 pixels from the centre,
  // so that the red dot stands free.
  p.canvas.Line(11, 1, 11, 7.5, 1.6, kOutline);
  p.canvas.Line(11, 14.5, 11, 21, 1.6, kOutline);
  p.canvas.Line(1, 11, 7.5, 11, 1.6, kOutline);
  p.canvas.Line(14.5, 11, 21, 11, 1.6, kOutline);
  p.canvas.Disc(11, 11, 1.2, kRed);
  return p;
}

// ---- Splash -----------------------------------------------------------------------------------------

void DrawText(Canvas& c, const std::string& fontPath, const std::string& text, int pixelSize, double x, double baseline,
              Rgba colour) {
  FT_Library lib;
  // Failures are silent: without FreeType, or without a readable font file below, the picture
  // simply comes out without its text.
  if (FT_Init_FreeType(&lib) != 0) return;
  FT_Face face;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) == 0) {
    // A width of 0 tells FreeType to use the same value as for the height.
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    double pen = x;
    // Each byte is taken as one character code, so a multi-byte UTF-8 character would be drawn as
    // several glyphs. The unsigned type keeps codes above 127 from turning negative.
    for (unsigned char ch : text) {
      // A glyph that cannot be loaded is left out, and the pen does not move for it.
      if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
      // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
      // subtraction.
      const int top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          // Rows are pitch bytes apart, which can be more than the glyph's width. The byte is the
          // coverage from 0 to 255 and scales the colour's alpha.
          const unsigned char v = g->bitmap.buffer[row * g->bitmap.pitch + col];
          if (v) c.Over(left + static_cast<int>(col), top + static_cast<int>(row), WithAlpha(colour, colour.a * v / 255.0));
        }
      // The advance is in 1/64 pixel: 928 moves the pen by 14.5. The pen keeps the fraction and is
      // rounded only for placing a glyph, so rounding errors do not add up along the text.
      pen += g->advance.x / 64.0;
    }
    // The face goes before the library that it belongs to, and after the loop, because the glyph
    // slot is part of the face.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
}

Picture Splash(const std::string& fontPath) {
  const int w = 480, h = 300;
  Picture p = Make("splash.jpg", Format::Jpeg, w, h, kBlack);
  Canvas& c = p.canvas;
  c.Shade([h](double, double y) {
    const double t = y / h;
    return Rgba{0.01 + 0.05 * t, 0.02 + 0.09 * t, 0.08 + 0.20 * t, 1};
  });
  Lcg rnd(4242);
  for (int i = 0; i < 260; ++i) {
    // The three draws happen in this order, as each declarator is completed before the next. With
    // the one in the colour below, a star uses four draws whether it is bright or not, so the glow
    // settings do not shift the stars that follow.
    const double x = rnd.Next() * w, y = rnd.Next() * h * 0.8, m = rnd.Next();
    // Cubing makes most stars faint: m = 0.5 gives 0.34 and m = 0.9 gives 0.80. The glow below
    // needs m above about 0.84, roughly one star in six.
    const double b = 0.25 + 0.75 * m * m * m;
    const int xi = static_cast<int>(x), yi = static_cast<int>(y);
    c.Over(xi, yi, Rgba{0.9 + 0.1 * rnd.Next(), 0.9, 1.0, b});
    if (b > 0.7) {
      // Neighbours of a star at the edge may fall off the canvas, where Over ignores them.
      c.Over(xi + 1, yi, Rgba{1, 1, 1, b * 0.35});
      c.Over(xi - 1, yi, Rgba{1, 1, 1, b * 0.35});
      c.Over(xi, yi + 1, Rgba{1, 1, 1, b * 0.35});
      c.Over(xi, yi - 1, Rgba{1, 1, 1, b * 0.35});
    }
  }
  // A satellite crossing, brightening towards its flare.
  for (int i = 0; i < 200; ++i) {
    // The discs are about 1.55 pixels apart and at least 1.6 wide, so they just join into a line.
    // Fewer steps would break it into dots.
    const double t = i / 199.0;
    const double x = 70 + 300 * t, y = 60 + 70 * t;
    // Peaks at t = 0.72, near (286, 110), with radius 3 and full alpha; 0.05 away in t it has
    // already fallen to 0.54.
    const double flare = std::exp(-((t - 0.72) * (t - 0.72)) / 0.004);
    c.Disc(x, y, 0.8 + 2.2 * flare, Rgba{1, 1, 0.95, 0.35 + 0.65 * flare});
  }
  // The ground is drawn over the stars and the sky gradient, so stars that land below its ridge
  // are hidden; the text follows so that nothing covers it.
  c.Polygon({{0, 300}, {0, 240}, {60, 225}, {130, 238}, {210, 218}, {290, 236}, {360, 222}, {430, 232}, {480, 226}, {480, 300}},
            Rgba{0.02, 0.03, 0.03, 1});
  DrawText(c, fontPath, "Kestravon", 52, 36, 200, kWhite);
  DrawText(c, fontPath, "Satellites, stars and passes", 18, 40, 228, Rgba{0.75, 0.80, 0.90, 1});
  return p;
}

}  // namespace

// Each picture has its own canvas, and those using random numbers their own generator, so the
// order here affects only the order of the result. Some names differ only in the extension, such
// as starsel.png and starsel.bmp, so it has to be kept when they are stored.
std::vector<Picture> DrawAll(const std::string& fontPath) {
  std::vector<Picture> all;
  all.push_back(StarSoft());
  all.push_back(StarDisc());
  all.push_back(StarSpiked());
  all.push_back(SelectionRing("starsel.png", 64, 3));
  all.push_back(SelectionRing("starselbig.png", 128, 4));
  all.push_back(SunFlare());
  all.push_back(Sun());
  all.push_back(Body("mercury.png", Rgba{0.66, 0.64, 0.62, 1}, 0.5));
  all.push_back(Body("venus.png", Rgba{0.96, 0.92, 0.78, 1}, 0.35));
  all.push_back(Body("mars.png", Rgba{0.86, 0.45, 0.26, 1}, 0.5));
  all.push_back(Jupiter());
  all.push_back(Saturn());
  all.push_back(Body("uranus.png", Rgba{0.63, 0.86, 0.88, 1}, 0.4));
  all.push_back(Body("neptune.png", Rgba{0.36, 0.52, 0.93, 1}, 0.45));
  all.push_back(SatelliteMarker());
  all.push_back(SelectionBox());
  all.push_back(SatellitePoint());
  all.push_back(MeasurementMark());
  all.push_back(Grass());
  all.push_back(MapDisc("sunmap.png", Rgba{1.0, 0.86, 0.2, 1}, Rgba{0.8, 0.45, 0.0, 1}));
  all.push_back(MapDisc("moonmap.png", Rgba{0.86, 0.86, 0.84, 1}, Rgba{0.45, 0.45, 0.45, 1}));
  all.push_back(Home());
  all.push_back(MapSatelliteIcon());
  all.push_back(BmpMark("satsel.bmp", false));
  all.push_back(BmpMark("starsel.bmp", true));
  all.push_back(DragCursor());
  all.push_back(PageIcon("sky.bmp", false));
  all.push_back(PageIcon("chart.bmp", true));
  all.push_back(ClockIcon());
  all.push_back(TimeSliderIcon());
  all.push_back(TrackIcon());
  all.push_back(ConstellationIcon());
  all.push_back(MountIcon());
  all.push_back(FlipIcon("flipver.png", true));
  all.push_back(FlipIcon("fliphor.png", false));
  all.push_back(EquatorialGridIcon());
  all.push_back(HorizonGridIcon());
  all.push_back(DistanceIcon());
  all.push_back(GuidingIcon());
  all.push_back(Splash(fontPath));
  return all;
}

// The flag makes further calls return at once. It is a plain static without a lock, so the first
// call should not race with another thread.
void InitImageHandlers() {
  static bool done = false;
  if (done) return;
  wxInitAllImageHandlers();
  done = true;
}

bool SavePicture(const Picture& p, const std::string& path, std::string* error) {
  // Silences the wxWidgets log until the function returns; a failure is reported through the
  // return value and error instead.
  wxLogNull quiet;
  const int w = p.canvas.Width(), h = p.canvas.Height();
  std::vector<unsigned char> rgb = p.canvas.Rgb8();
  // The last argument makes the image borrow the buffer without freeing it, so rgb must outlive
  // it. The options and alpha go on the copy, which owns its data.
  wxImage image(w, h, rgb.data(), true);
  wxImage copy = image.Copy();
  wxBitmapType type = wxBITMAP_TYPE_PNG;
  switch (p.format) {
    case Format::PngRgba: {
      const std::vector<unsigned char> a = p.canvas.Alpha8();
      // The alpha channel has to be created before SetAlpha may be called.
      copy.InitAlpha();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) copy.SetAlpha(x, y, a[y * w + x]);
      break;
    }
    case Format::PngRgb:
      // Saves plain RGB; the canvas alpha is not handed over, so this format suits only pictures
      // drawn on an opaque ground.
      copy.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
      break;
    case Format::Bmp:
      type = wxBITMAP_TYPE_BMP;
      copy.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
      break;
    case Format::Jpeg:
      type = wxBITMAP_TYPE_JPEG;
      copy.SetOption(wxIMAGE_OPTION_QUALITY, 90);
      break;
  }
  if (!copy.SaveFile(path, type)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Flattens the transparency onto a fixed grey, since the BMP is written with 24 bits per pixel. A
// PNG without alpha keeps its colours unchanged.
bool PngToBmp(const std::string& pngPath, const std::string& bmpPath, std::string* error) {
  wxLogNull quiet;
  wxImage image;
  if (!image.LoadFile(pngPath, wxBITMAP_TYPE_PNG)) {
    if (error) *error = "cannot read " + pngPath;
    return false;
  }
  // The notebook's page background.
  const double bg = 0.94 * 255;
  if (image.HasAlpha()) {
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x) {
        const double a = image.GetAlpha(x, y) / 255.0;
        // Alpha 0 gives the background, 239.7 rounded to 240, and alpha 255 gives the pixel's own
        // value.
        auto mix = [&](unsigned char v) { return static_cast<unsigned char>(std::lround(v * a + bg * (1 - a))); };
        image.SetRGB(x, y, mix(image.GetRed(x, y)), mix(image.GetGreen(x, y)), mix(image.GetBlue(x, y)));
      }
    // Dropped only after the mixing loop, which still reads it for each pixel.
    image.ClearAlpha();
  }
  image.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
  if (!image.SaveFile(bmpPath, wxBITMAP_TYPE_BMP)) {
    if (error) *error = "cannot write " + bmpPath;
    return false;
  }
  return true;
}

bool ToJpeg(const std::string& inPath, const std::string& jpegPath, int quality, std::string* error) {
  wxLogNull quiet;
  wxImage image;
  // No type is given, so wxWidgets detects the format from the file among the registered handlers.
  if (!image.LoadFile(inPath)) {
    if (error) *error = "cannot read " + inPath;
    return false;
  }
  // Alpha is discarded here without mixing, unlike in PngToBmp: transparent pixels appear in
  // whatever colour they have stored.
  if (image.HasAlpha()) image.ClearAlpha();
  image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
  if (!image.SaveFile(jpegPath, wxBITMAP_TYPE_JPEG)) {
    if (error) *error = "cannot write " + jpegPath;
    return false;
  }
  return true;
}

}  // namespace pictures
