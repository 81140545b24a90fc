#pragma once
// What every satellite name the map places must be, worked out from the boxes alone: inside the map
// from top to bottom, beside what it names (no further than the placer's gap from it), over no
// marker and not over the selection box, and clear of every other name on the endless strip (beside
// it at least a space of the font away, counting the copies a map's width to either side; above or
// below it the placer's spacing).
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

// `kept`: the markers of every satellite drawn, and the selection box where it is drawn. The selected
// satellite's name (`selected`, -1 for none) may cover another satellite's marker where no side is
// left it (never its own box, which it stands beside); the number of markers it covers is returned.
inline int ExpectCleanNames(const std::vector<MapPlacedName>& placed, int width, int height, int wordSpace,
                            const std::vector<MapRect>& kept, int selected = -1) {
  int covered = 0;
  const int space = std::max(static_cast<int>(LabelPlacer::kSpacing), wordSpace);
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
    for (const MapRect& r : kept) {
      if (ApartAcross(b, r, width) >= 0 || ApartAlong(b, r) >= 0) continue;
      if (placed[i].satellite == selected) {
        ++covered;
        continue;
      }
      ADD_FAILURE() << "over a marker or the selection box at " << Describe(r);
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
