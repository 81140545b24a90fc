// The satellites' names on the map, placed on pixels alone: beside each marker, inside the map from
// top to bottom, the selected satellite's first, and clear of each other across the seam of the
// endless strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "MapNameChecks.h"
#include "mapview/MapNames.h"

namespace {

constexpr int W = 400, H = 200;
constexpr int kSpace = 5;  // the font's word space

struct Sat {
  int id;
  int x, y;
  bool selected = false;
};

struct Where {
  int id;
  int left, top;            // of its 60 x 16 box
  bool besideBox = false;  // it stands beside the selection box rather than its own marker
};

MapRect Union(const MapRect& a, const MapRect& b) {
  return MapRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

std::vector<MapName> Names(const std::vector<Sat>& sats, wxSize size = wxSize(60, 16)) {
  std::vector<MapName> names;
  for (const Sat& s : sats) {
    MapName n;
    n.satellite = s.id;
    n.text = wxString::Format("SAT %d", s.id);
    n.point = wxPoint(s.x, s.y);
    n.size = size;
    n.selected = s.selected;
    names.push_back(n);
  }
  return names;
}

// A 60 x 16 name right of a marker at (200, 100) on its row covers 211..271 x 92..108; left of it
// 129..189.
TEST(MapNames, EachStandsBesideItsMarkerInsideTheMapAndClearOfTheOthersAcrossTheSeam) {
  const struct {
    const char* what;
    std::vector<Sat> sats;
    bool box;                   // the selection box is drawn
    std::vector<Where> placed;  // in the order placed; the others are left out
  } cases[] = {
      {"alone: right of its marker, on its row", {{1, 200, 100}}, false, {{1, 211, 92}}},
      {"at the right edge: over the seam, on at the left edge", {{1, 390, 100}}, false, {{1, 401, 92}}},
      {"at the top: below its level, not cut", {{1, 200, 4}}, false, {{1, 211, 4}}},
      {"at the bottom: above its level", {{1, 200, 196}}, false, {{1, 211, 180}}},
      {"two close together: the selected one takes the first side though it comes second",
       {{1, 200, 100}, {2, 205, 102, true}},
       false,
       {{2, 216, 94}, {1, 129, 92}}},
      {"the selected one's name beside its box, and a point under the box named beside the box",
       {{2, 205, 95}, {1, 200, 100, true}},
       true,
       {{1, 217, 92, true}, {2, 123, 92, true}}},
      {"near the left edge, under the wrapped part of one at the right edge: below its level",
       {{1, 390, 100}, {2, 20, 112}},
       false,
       {{1, 401, 92}, {2, 31, 112}}},
      {"on the row of the wrapped part, no side left: left out", {{1, 390, 100}, {2, 20, 100}}, false, {{1, 401, 92}}},
      {"at the left edge, its right side taken: left of it, over the seam",
       {{1, 20, 50, true}, {2, 8, 50}},
       false,
       {{1, 31, 42}, {2, -63, 42}}},
      {"three at one point: the first two in the order given take its two sides, the third is left out",
       {{3, 200, 100}, {1, 200, 100}, {2, 200, 100}},
       false,
       {{3, 211, 92}, {1, 129, 92}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MapPlacedName> placed = PlaceMapNames(Names(c.sats), W, H, kSpace, c.box);
    maptest::ExpectCleanNames(placed, W, H, kSpace);
    ASSERT_EQ(placed.size(), c.placed.size());
    const auto selected = std::find_if(c.sats.begin(), c.sats.end(), [](const Sat& s) { return s.selected; });
    for (size_t i = 0; i < placed.size(); ++i) {
      const Where& w = c.placed[i];
      SCOPED_TRACE(w.id);
      EXPECT_EQ(placed[i].satellite, w.id);
      EXPECT_EQ(placed[i].text, wxString::Format("SAT %d", w.id));
      EXPECT_EQ(placed[i].origin, wxPoint(w.left, w.top));
      EXPECT_EQ(maptest::Describe(placed[i].box), maptest::Describe(MapRect{w.left, w.top, w.left + 60, w.top + 16}));
      const Sat& sat = *std::find_if(c.sats.begin(), c.sats.end(), [&](const Sat& s) { return s.id == w.id; });
      MapRect mark = MapMarkerRect(wxPoint(sat.x, sat.y));
      if (w.besideBox) mark = Union(mark, MapSelectionRect(wxPoint(selected->x, selected->y)));
      EXPECT_EQ(maptest::Describe(placed[i].mark), maptest::Describe(mark));
    }
  }
}

// A text of an odd size is taken a pixel larger, so that centred on its marker's row it stands on
// whole pixels; one that is empty or has no size is not placed, but the selection box still keeps
// the others off.
TEST(MapNames, OddSizesStandOnWholePixelsAndAnEmptyNameStillKeepsItsBox) {
  std::vector<MapName> names = Names({{1, 200, 100}}, wxSize(59, 15));
  std::vector<MapPlacedName> placed = PlaceMapNames(names, W, H, kSpace, false);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].origin, wxPoint(211, 92));
  EXPECT_EQ(maptest::Describe(placed[0].box), maptest::Describe(MapRect{211, 92, 271, 108}));

  // Right of its marker the other name would reach into the box (186..214): left of it instead.
  names = Names({{1, 200, 100, true}, {2, 140, 100}});
  for (const wxSize size : {wxSize(60, 16), wxSize(0, 0)}) {
    names[0].text = size.x > 0 ? "" : "SAT 1";
    names[0].size = size;
    placed = PlaceMapNames(names, W, H, kSpace, true);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].satellite, 2);
    EXPECT_EQ(placed[0].origin, wxPoint(69, 92));
  }
}

// Many names at random on a small map, crowded at the seam and at the top and bottom edges, of
// random sizes, one of them selected: whatever is placed is clean, the selected one's name always
// comes first, and a good share of the others find a place.
TEST(MapNames, ACrowdedMapLeavesNoNameOverAnotherAndAlwaysPlacesTheSelectedOne) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> across(-2, W + 2), seam(-30, 30), down(0, H), width(20, 90), height(11, 19);
  std::uniform_int_distribution<int> where(0, 3);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<MapName> names;
    const int count = 30;
    const int selected = round % count;
    for (int i = 0; i < count; ++i) {
      MapName n;
      n.satellite = i;
      n.text = wxString::Format("SAT %d", i);
      int x = across(random), y = down(random);
      if (where(random) == 0) x = (seam(random) + W) % W;  // at the seam
      if (where(random) == 0) y = where(random) < 2 ? y % 10 : H - y % 10;  // at the top or bottom
      n.point = wxPoint(x, y);
      n.size = wxSize(width(random), height(random));
      n.selected = i == selected;
      names.push_back(n);
    }
    const bool box = round % 2 == 0;
    const std::vector<MapPlacedName> placed = PlaceMapNames(names, W, H, kSpace, box);
    maptest::ExpectCleanNames(placed, W, H, kSpace);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].satellite, selected);
    EXPECT_GE(placed.size(), 8u);
    // The others in the order given.
    for (size_t i = 2; i < placed.size(); ++i) EXPECT_LT(placed[i - 1].satellite, placed[i].satellite);
    // None stands over the selection box.
    if (box) {
      const MapRect r = MapSelectionRect(names[selected].point);
      for (const MapPlacedName& p : placed)
        EXPECT_GE(std::max(maptest::ApartAcross(p.box, r, W), maptest::ApartAlong(p.box, r)), 0) << p.text;
    }
  }
}

}  // namespace
