#pragma once
// What every satellite name the map places must be, worked out from the boxes alone: inside the map
// from top to bottom, beside what it names (no further than the placer's gap from it), over a marker
// or the selection box only where every side it could take whole on the map is, never over the
// selected satellite's marker or box but its own, clear of every other name on the endless strip
// (beside it at least two spaces of the font away, counting the copies a map's width to either side;
// above or below it the placer's spacing), and across the map's left or right edge only where every
// side whole on the map is over a marker or another name (on a crowded map, only the selected one).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapview/MapNames.h"
#include "views/LabelPlacer.h"

namespace maptest {

inline std::string Describe(const MapRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Pixels between two rectangles beside each other on the strip: the least over their copies (negative
// where some copy reaches over the other).
inline int ApartAcross(const MapRect& a, const MapRect& b, int width) {
  int least = 1 << 30;
  for (int k = -2; k <= 2; ++k)
    least = std::min(least, std::max(b.left + k * width - a.right, a.left - (b.right + k * width)));
  return least;
}

inline int ApartAlong(const MapRect& a, const MapRect& b) { return std::max(b.top - a.bottom, a.top - b.bottom); }

inline MapRect Union(const MapRect& a, const MapRect& b) {
  return MapRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// What the name of a satellite at `point` stands beside: its marker, grown to every one of `kept`
// (the markers and the selection box) that its point lies in, edges included; on the strip the copy
// of each on the point's side counts.
inline MapRect ExpectedMark(const wxPoint& point, const std::vector<MapRect>& kept, int width) {
  MapRect mark = MapMarkerRect(point);
  for (const MapRect& r : kept)
    for (int k = -1; k <= 1; ++k) {
      const MapRect c{r.left + k * width, r.top, r.right + k * width, r.bottom};
      if (point.x >= c.left && point.x <= c.right && point.y >= c.top && point.y <= c.bottom) mark = Union(mark, c);
    }
  return mark;
}

// Whether `box` shares more than an edge with `r` or its copy a strip's width to either side.
inline bool Covers(const MapRect& box, const MapRect& r, int width) {
  return ApartAcross(box, r, width) < 0 && ApartAlong(box, r) < 0;
}

// A rectangle in the placer's pixels, which count y up.
inline LabelBox PlacerBox(const MapRect& r, int height, int dx = 0) {
  return LabelBox{static_cast<double>(r.left + dx), static_cast<double>(height - r.bottom),
                  static_cast<double>(r.right + dx), static_cast<double>(height - r.top)};
}

// The boxes, in the placer's pixels, of the sides beside `mark` where a name of w x h pixels stands
// whole inside the map, from top to bottom and between its left and right edges (in pixels that may
// be halves, where the mark's height is odd).
inline std::vector<LabelBox> WholeSides(const MapRect& mark, int w, int h, int width, int height) {
  const LabelBox extent{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)};
  std::vector<LabelBox> sides;
  for (LabelSide side : LabelPlacer::UsualSides()) {
    double x, y;
    const LabelBox c = LabelPlacer::Candidate(PlacerBox(mark, height), extent, side, LabelPlacer::kGap, x, y);
    if (c.Within(LabelBox{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)})) sides.push_back(c);
  }
  return sides;
}

// Whether `box` (placer pixels) comes nearer to `r` or its copies a strip's width to either side than
// `across` beside it and `along` above or below it.
inline bool Near(const LabelBox& box, const MapRect& r, int width, int height, double across = 0.0,
                 double along = 0.0) {
  for (int k = -2; k <= 2; ++k)
    if (box.Overlaps(PlacerBox(r, height, k * width), across, along)) return true;
  return false;
}

// Whether every side a name of `size` (its box's) could take whole on the map beside `mark` lies over
// one of `kept`.
inline bool NoSideClear(const MapRect& mark, int w, int h, int width, int height, const std::vector<MapRect>& kept) {
  for (const LabelBox& c : WholeSides(mark, w, h, width, height)) {
    const bool over =
        std::any_of(kept.begin(), kept.end(), [&](const MapRect& r) { return Near(c, r, width, height); });
    if (!over) return false;
  }
  return true;
}

// The room a name keeps beside another on its row: two spaces of the font.
inline int NameSpace(int wordSpace) {
  return std::max(static_cast<int>(LabelPlacer::kSpacing), kMapNameSpaces * wordSpace);
}

struct Covered {
  int selected = 0;  // markers the selected satellite's name covers
  int others = 0;    // markers the other names cover
};

// `kept`: the markers of every satellite drawn, and the selection box where it is drawn; `selected`
// the selected satellite (-1 for none) and `ownAreas` its marker and its selection box, which no
// other name covers. A name covers markers only where every side of it would (or leaves the map);
// the markers covered are counted. On a `crowded` map no name but the selected one crosses the seam.
inline Covered ExpectCleanNames(const std::vector<MapPlacedName>& placed, int width, int height, int wordSpace,
                                const std::vector<MapRect>& kept, int selected = -1,
                                const std::vector<MapRect>& ownAreas = {}, bool crowded = false) {
  Covered covered;
  const int space = NameSpace(wordSpace);
  for (size_t i = 0; i < placed.size(); ++i) {
    const MapRect& b = placed[i].box;
    const MapRect& m = placed[i].mark;
    SCOPED_TRACE(std::string(placed[i].text.utf8_str()) + " at " + Describe(b));
    EXPECT_GE(b.top, 0) << "cut at the top";
    EXPECT_LE(b.bottom, height) << "cut at the bottom";
    EXPECT_LT(b.right - b.left + space, width + 1) << "wider than the map";
    const int across = std::max(b.left - m.right, m.left - b.right);
    const int along = std::max(b.top - m.bottom, m.top - b.bottom);
    EXPECT_TRUE(across >= 0 || along >= 0) << "over its marker " << Describe(m);
    EXPECT_LE(std::max(across, along), static_cast<int>(LabelPlacer::kGap)) << "away from its marker "
                                                                              << Describe(m);
    const bool isSelected = placed[i].satellite == selected;
    int over = 0;
    for (const MapRect& r : kept) over += Covers(b, r, width);
    if (over > 0) {
      EXPECT_TRUE(NoSideClear(m, b.right - b.left, b.bottom - b.top, width, height, kept))
          << "over a marker or the selection box where a side clear of them was left";
    }
    (isSelected ? covered.selected : covered.others) += over;
    if (!isSelected) {
      for (const MapRect& r : ownAreas)
        EXPECT_FALSE(Covers(b, r, width)) << "over the selected satellite's marker or box " << Describe(r);
    }
    if (b.left < 0 || b.right > width) {
      EXPECT_FALSE(crowded && !isSelected) << "split at the map's edge on a crowded map";
      // Split at the seam: every side whole on the map was over a marker or another name.
      for (const LabelBox& c : WholeSides(m, b.right - b.left, b.bottom - b.top, width, height)) {
        const bool taken =
            std::any_of(kept.begin(), kept.end(), [&](const MapRect& r) { return Near(c, r, width, height); }) ||
            std::any_of(placed.begin(), placed.end(), [&](const MapPlacedName& o) {
              return &o != &placed[i] && Near(c, o.box, width, height, space, LabelPlacer::kSpacing);
            });
        EXPECT_TRUE(taken) << "split at the map's edge where a side whole on the map was free: " << c.left << ","
                           << c.bottom << " .. " << c.right << "," << c.top << " (y up)";
      }
    }
    for (size_t j = 0; j < i; ++j) {
      const MapRect& o = placed[j].box;
      EXPECT_TRUE(ApartAcross(b, o, width) >= space || ApartAlong(b, o) >= LabelPlacer::kSpacing)
          << "over " << placed[j].text << " at " << Describe(o) << ": " << ApartAcross(b, o, width)
          << " px beside it, " << ApartAlong(b, o) << " px above or below it";
    }
  }
  return covered;
}

}  // namespace maptest
