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
  bool named = true;  // an unnamed one has only its marker
};

struct Where {
  int id;
  int left, top;    // of its 60 x 16 box
  MapRect mark{};   // what it stands beside, where that is more than its own marker
};

// The markers of the satellites, and the selection box round the selected one where it is drawn.
std::vector<MapRect> Kept(const std::vector<MapName>& names, bool box) {
  std::vector<MapRect> kept;
  for (const MapName& n : names) {
    kept.push_back(MapMarkerRect(n.point));
    if (n.selected && box) kept.push_back(MapSelectionRect(n.point));
  }
  return kept;
}

// What no name but the selected satellite's own covers: its marker and, where drawn, its box.
std::vector<MapRect> OwnAreas(const std::vector<MapName>& names, bool box) {
  std::vector<MapRect> own;
  for (const MapName& n : names) {
    if (!n.selected) continue;
    own.push_back(MapMarkerRect(n.point));
    if (box) own.push_back(MapSelectionRect(n.point));
  }
  return own;
}

std::vector<MapName> Names(const std::vector<Sat>& sats, wxSize size = wxSize(60, 16)) {
  std::vector<MapName> names;
  for (const Sat& s : sats) {
    MapName n;
    n.satellite = s.id;
    if (s.named) n.text = wxString::Format("SAT %d", s.id);
    n.point = wxPoint(s.x, s.y);
    n.size = size;
    n.selected = s.selected;
    names.push_back(n);
  }
  return names;
}

// A crowd at the bottom of the map, below y = 150, with names of 200 x 16: with it the map is crowded,
// as it would not hold all their names packed edge to edge. Their names stand below y = 135.
constexpr int kCrowd = 1000;
std::vector<Sat> Crowd() {
  std::vector<Sat> crowd;
  for (int y = 160; y < H; y += 14)
    for (int x = 10; x < W; x += 24) crowd.push_back({kCrowd + static_cast<int>(crowd.size()), x, y});
  return crowd;
}

// A 60 x 16 name right of a marker at (200, 100) on its row covers 211..271 x 92..108; left of it
// 129..189.
TEST(MapNames, EachStandsBesideItsMarkerInsideTheMapAndClearOfTheOthersAcrossTheSeam) {
  const struct {
    const char* what;
    std::vector<Sat> sats;
    bool box;                   // the selection box is drawn
    std::vector<Where> placed;  // in the order placed; the others are left out
    int covers = 0;             // markers the names cover
    bool crowd = false;         // with the crowd at the bottom of the map
  } cases[] = {
      {"alone: right of its marker, on its row", {{1, 200, 100}}, false, {{1, 211, 92}}},
      {"at the right edge: left of its marker, whole on the map", {{1, 390, 100}}, false, {{1, 319, 92}}},
      {"at the right edge, its left sides taken by markers: over the seam, on at the left edge",
       {{1, 390, 100}, {3, 370, 100, false, false}, {4, 360, 85, false, false}, {5, 360, 115, false, false}},
       false,
       {{1, 401, 92}}},
      {"at the right edge, its left sides over markers, on a crowded map: whole over a marker, not over the seam",
       {{1, 390, 100}, {3, 370, 100, false, false}, {4, 360, 85, false, false}, {5, 360, 115, false, false}},
       false,
       {{1, 319, 92}},
       1,
       true},
      // The first name, clear of markers, stands where the second one's sides on the left would.
      {"at the right edge, its left sides over markers and a name, on a crowded map: left out, not split",
       {{6, 255, 100}, {1, 390, 100}, {3, 370, 100, false, false}, {4, 360, 85, false, false},
        {5, 360, 115, false, false}},
       false,
       {{6, 266, 92}},
       0,
       true},
      {"at the right edge, its left sides over markers, selected: whole over a marker, not over the seam",
       {{1, 390, 100, true}, {3, 370, 100, false, false}, {4, 360, 85, false, false}, {5, 360, 115, false, false}},
       false,
       {{1, 319, 92}},
       1},
      // Left of its marker it would stand 8 pixels, under two spaces, right of the first name, on its
      // row; its sides on the right cross the seam.
      {"where it would read as one with another name on its row: above its marker instead",
       {{1, 200, 100}, {2, 350, 100}},
       false,
       {{1, 211, 92}, {2, 290, 77}}},
      {"at the top: below its level, not cut", {{1, 200, 4}}, false, {{1, 211, 4}}},
      {"at the bottom: above its level", {{1, 200, 196}}, false, {{1, 211, 180}}},
      {"two whose markers overlap: each beside both, the selected one first though it comes second",
       {{1, 200, 100}, {2, 205, 102, true}},
       false,
       {{2, 216, 93, {192, 96, 213, 106}}, {1, 129, 93, {192, 96, 213, 106}}}},
      {"the selected one's name beside its box, and a point under the box named beside the box",
       {{2, 205, 95}, {1, 200, 100, true}},
       true,
       {{1, 217, 92, {186, 86, 214, 114}}, {2, 123, 92, {186, 86, 214, 114}}}},
      {"not over another satellite's marker: to its left", {{1, 200, 100}, {2, 240, 100}}, false,
       {{1, 129, 92}, {2, 251, 92}}},
      {"near the left edge, under the wrapped part of one at the right edge: below its level",
       {{1, 390, 100}, {3, 370, 100, false, false}, {4, 360, 85, false, false}, {5, 360, 115, false, false},
        {2, 20, 112}},
       false,
       {{1, 401, 92}, {2, 31, 112}}},
      {"ringed by markers: the selected one's name covers one rather than be left out",
       {{1, 200, 100, true}, {2, 200, 82, false, false}, {3, 200, 118, false, false}, {4, 180, 100, false, false},
        {5, 220, 100, false, false}},
       false,
       {{1, 211, 92}},
       1},
      {"ringed by markers, not selected: left out",
       {{1, 200, 100}, {2, 200, 82, false, false}, {3, 200, 118, false, false}, {4, 180, 100, false, false},
        {5, 220, 100, false, false}},
       false,
       {}},
      {"ringed by markers, not selected, on a crowded map: over one rather than left out",
       {{1, 200, 100}, {2, 200, 82, false, false}, {3, 200, 118, false, false}, {4, 180, 100, false, false},
        {5, 220, 100, false, false}},
       false,
       {{1, 211, 92}},
       1,
       true},
      // Its sides above are clear of markers, but the first name has taken them.
      {"ringed but for the top, a name there, on a crowded map: left out rather than over a marker",
       {{6, 150, 85}, {1, 200, 100}, {3, 200, 118, false, false}, {4, 180, 100, false, false},
        {5, 220, 100, false, false}},
       false,
       {{6, 161, 77}},
       0,
       true},
      // Right of the ringed one's marker it would take the only place of the second one's name.
      {"ringed, and then one whose only clear side is beside it: that one first, the ringed one after",
       {{1, 200, 100}, {2, 200, 82, false, false}, {3, 200, 118, false, false}, {4, 180, 100, false, false},
        {5, 220, 100, false, false}, {6, 306, 100}, {7, 306, 82, false, false}, {8, 306, 118, false, false},
        {9, 326, 100, false, false}},
       false,
       {{6, 235, 92}, {1, 129, 92}},
       1,
       true},
      // The map's top cuts off the sides above; markers take the others, the selected satellite's
      // those on the right.
      {"crowded beside the selected satellite: over another marker, not the selected one's",
       {{1, 200, 12}, {2, 235, 12, true, false}, {3, 170, 12, false, false}, {4, 230, 30, false, false},
        {5, 170, 30, false, false}},
       false,
       {{1, 129, 4}},
       1,
       true},
      {"crowded beside the selected satellite: over another marker, not the selection box",
       {{1, 200, 12}, {2, 235, 12, true, false}, {3, 170, 12, false, false}, {4, 230, 30, false, false},
        {5, 170, 30, false, false}},
       true,
       {{1, 129, 4}},
       1,
       true},
      {"ringed but for the top: the selected one's name goes over its marker, covering none",
       {{1, 200, 100, true}, {3, 200, 118, false, false}, {4, 180, 100, false, false}, {5, 220, 100, false, false}},
       false,
       {{1, 200, 77}}},
      {"three at one point: the first two in the order given take its two sides, the third is left out",
       {{3, 200, 100}, {1, 200, 100}, {2, 200, 100}},
       false,
       {{3, 211, 92}, {1, 129, 92}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Sat> sats = c.sats;
    if (c.crowd) {
      const std::vector<Sat> crowd = Crowd();
      sats.insert(sats.end(), crowd.begin(), crowd.end());
    }
    std::vector<MapName> names = Names(sats);
    for (MapName& n : names)
      if (n.satellite >= kCrowd) n.size = wxSize(200, 16);
    const std::vector<MapPlacedName> all = PlaceMapNames(names, W, H, kSpace, c.box);
    const auto selected = std::find_if(c.sats.begin(), c.sats.end(), [](const Sat& s) { return s.selected; });
    const std::vector<MapRect> kept = Kept(names, c.box);
    maptest::ExpectCleanNames(all, W, H, kSpace, kept, selected == c.sats.end() ? -1 : selected->id,
                              OwnAreas(names, c.box), c.crowd);
    std::vector<MapPlacedName> placed;
    int covers = 0;
    for (const MapPlacedName& p : all) {
      if (p.satellite >= kCrowd) continue;
      placed.push_back(p);
      for (const MapRect& r : kept) covers += maptest::Covers(p.box, r, W);
    }
    EXPECT_EQ(covers, c.covers);
    ASSERT_EQ(placed.size(), c.placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      const Where& w = c.placed[i];
      SCOPED_TRACE(w.id);
      EXPECT_EQ(placed[i].satellite, w.id);
      EXPECT_EQ(placed[i].text, wxString::Format("SAT %d", w.id));
      EXPECT_EQ(placed[i].origin, wxPoint(w.left, w.top));
      EXPECT_EQ(maptest::Describe(placed[i].box), maptest::Describe(MapRect{w.left, w.top, w.left + 60, w.top + 16}));
      const Sat& sat = *std::find_if(c.sats.begin(), c.sats.end(), [&](const Sat& s) { return s.id == w.id; });
      const MapRect mark = w.mark.right > 0 ? w.mark : MapMarkerRect(wxPoint(sat.x, sat.y));
      EXPECT_EQ(maptest::Describe(placed[i].mark), maptest::Describe(mark));
    }
  }
}

// A text of an odd size is taken a pixel larger, so that centred on its marker's row it stands on
// whole pixels; one that is empty or has no size is not placed, but its marker and the selection
// box still keep the others off.
TEST(MapNames, OddSizesStandOnWholePixelsAndAnUnnamedSatelliteStillKeepsItsMarkerAndBoxClear) {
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
// random sizes, one of them selected: whatever is placed is clean and beside its marker (and the
// markers and the box its point lies in), over markers only where no side is clear of them, the
// selected one's name comes first, and a good share of the others find a place.
TEST(MapNames, ACrowdedMapLeavesNoNameOverAnotherAndAlwaysPlacesTheSelectedOne) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> across(-2, W + 2), seam(-30, 30), down(0, H), width(20, 90), height(11, 19);
  std::uniform_int_distribution<int> where(0, 3);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<MapName> names;
    // Every other pair of rounds so many that the map is crowded.
    const int count = round % 4 < 2 ? 30 : 100;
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
    const std::vector<MapRect> kept = Kept(names, box);
    const maptest::Covered covered =
        maptest::ExpectCleanNames(placed, W, H, kSpace, kept, selected, OwnAreas(names, box), count == 100);
    // Thirty names would fit on the map packed edge to edge: it is not crowded.
    if (count == 30) {
      EXPECT_EQ(covered.others, 0);
    }
    for (const MapPlacedName& p : placed) {
      const wxPoint point = names[static_cast<size_t>(p.satellite)].point;
      EXPECT_EQ(maptest::Describe(p.mark), maptest::Describe(maptest::ExpectedMark(point, kept, W))) << p.text;
    }
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].satellite, selected);
    EXPECT_GE(placed.size(), 8u);
    // The others in the order given: on a crowded map first those with a side whole on the map clear
    // of every marker, then those without, which alone go over markers (or, where that is taken too,
    // over the seam).
    auto over = [&](const MapPlacedName& p) {
      return std::any_of(kept.begin(), kept.end(), [&](const MapRect& r) { return maptest::Covers(p.box, r, W); });
    };
    auto later = [&](const MapPlacedName& p) {
      return count == 100 &&
             maptest::NoSideClear(p.mark, p.box.right - p.box.left, p.box.bottom - p.box.top, W, H, kept);
    };
    for (size_t i = 1; i < placed.size(); ++i) {
      SCOPED_TRACE(placed[i].text);
      EXPECT_TRUE(later(placed[i]) || !over(placed[i]));
      if (i < 2) continue;
      EXPECT_LE(later(placed[i - 1]), later(placed[i]));
      if (later(placed[i - 1]) == later(placed[i])) {
        EXPECT_LT(placed[i - 1].satellite, placed[i].satellite);
      }
    }
  }
}

// Satellites 24 pixels apart across and 14 down over the whole map, as a crowded map's are in its
// busiest parts: every side of every name lies over some marker, and yet the names fill the map, each
// clear of the others and of the selected satellite's marker and box.
TEST(MapNames, WhereEverySideIsOverMarkersTheNamesStillFillTheMap) {
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box ? "with the box" : "without the box");
    std::vector<Sat> sats;
    int id = 0;
    for (int y = 10; y < H; y += 14)
      for (int x = 10; x < W; x += 24, ++id) sats.push_back({id, x, y, id == 100});
    ASSERT_EQ(sats.size(), 14u * 17u);
    const std::vector<MapName> names = Names(sats);
    const std::vector<MapPlacedName> placed = PlaceMapNames(names, W, H, kSpace, box);
    const maptest::Covered covered =
        maptest::ExpectCleanNames(placed, W, H, kSpace, Kept(names, box), 100, OwnAreas(names, box), true);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].satellite, 100);
    EXPECT_GT(covered.selected, 0);
    // 65 x 18 pixels a name with the spaces kept round it: some 66 would fit packed edge to edge, 6 a
    // row in 11 rows.
    EXPECT_GE(placed.size(), 33u);
    EXPECT_GE(covered.others, static_cast<int>(placed.size()) - 1);
  }
}

}  // namespace
