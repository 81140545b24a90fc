// The placing of a view's texts: each beside its point, whole inside the window, above the horizon
// when it must be, clear of the reserved areas and of the texts placed before it, in the order of
// importance; a text that fits nowhere is left out, unless it must show. From frame to frame a text
// keeps its side while it may.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "views/LabelPlacer.h"

namespace {

// A 200 x 100 window whose horizon is the row y = 20: the sky above it.
constexpr int kWidth = 200, kHeight = 100;
constexpr double kHorizon = 20.0;
bool AboveHorizon(double, double y) { return y > kHorizon; }

// A text 40 pixels wide, reaching 10 above its baseline and 2 below it.
LabelRequest Text(double x, double y, LabelRank rank = LabelRank::TimeLabel, double order = 0.0,
                  const std::string& name = "") {
  LabelRequest r;
  r.rank = rank;
  r.order = order;
  r.anchor = LabelBox{x, y, x, y};
  r.extent = LabelBox{0.0, -2.0, 40.0, 10.0};
  r.text = name;
  return r;
}

void ExpectBox(const LabelBox& box, double left, double bottom) {
  EXPECT_DOUBLE_EQ(box.left, left);
  EXPECT_DOUBLE_EQ(box.bottom, bottom);
  EXPECT_DOUBLE_EQ(box.right, left + 40.0);
  EXPECT_DOUBLE_EQ(box.top, bottom + 12.0);
}

const PlacedLabel* Find(const std::vector<PlacedLabel>& placed, const std::string& text) {
  const auto found =
      std::find_if(placed.begin(), placed.end(), [&](const PlacedLabel& p) { return p.request.text == text; });
  return found == placed.end() ? nullptr : &*found;
}

TEST(LabelPlacer, EachSideStandsBesideTheAnchorAndTheOriginCarriesTheTextsOwnExtent) {
  // A 10 x 6 box around (50, 50); gap 3.
  const LabelBox anchor{45.0, 47.0, 55.0, 53.0};
  const LabelBox extent{-1.0, -2.0, 39.0, 10.0};
  const struct {
    LabelSide side;
    double left, bottom;
  } cases[] = {
      {LabelSide::RightUp, 58, 50},    {LabelSide::LeftUp, 2, 50},      {LabelSide::RightDown, 58, 38},
      {LabelSide::LeftDown, 2, 38},    {LabelSide::AboveRight, 50, 56}, {LabelSide::AboveLeft, 10, 56},
      {LabelSide::BelowRight, 50, 32}, {LabelSide::BelowLeft, 10, 32}, {LabelSide::Right, 58, 44},
      {LabelSide::Left, 2, 44},        {LabelSide::Above, 30, 56},      {LabelSide::Below, 30, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    double x, y;
    const LabelBox box = LabelPlacer::Candidate(anchor, extent, c.side, 3.0, x, y);
    ExpectBox(box, c.left, c.bottom);
    EXPECT_FALSE(box.Overlaps(anchor)) << "over its own point";
    // The text drawn at the origin covers the box.
    EXPECT_DOUBLE_EQ(x + extent.left, box.left);
    EXPECT_DOUBLE_EQ(y + extent.bottom, box.bottom);
  }
}

// One text at a time in an empty window with the horizon: where it goes, or that it is left out.
TEST(LabelPlacer, ATextTakesTheFirstSideThatIsInsideTheWindowAndAboveTheHorizon) {
  const struct {
    const char* what;
    double x, y;
    bool stayAbove;
    bool placed;
    double left, bottom;
  } cases[] = {
      {"in the open: right of the point, above its level", 50, 50, true, true, 53, 50},
      {"at the right edge: left of it", 190, 50, true, true, 147, 50},
      {"at the top edge: right of it, below its level", 50, 95, true, true, 53, 83},
      {"in the top right corner: left of it, below", 200, 100, true, true, 157, 88},
      {"on the left border: right of it", 0, 60, true, true, 3, 60},
      {"just above the horizon: never down into the ground", 60, 22, true, true, 63, 22},
      {"on the horizon: lifted off it", 60, kHorizon, true, true, 60, kHorizon + 3},
      {"under the ground: left out", 60, 15, true, false, 0, 0},
      {"under the ground, allowed there: beside its point", 60, 15, false, true, 63, 15},
      {"near the bottom edge but allowed below the horizon", 60, 1, false, true, 63, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight, AboveHorizon);
    LabelRequest r = Text(c.x, c.y);
    r.stayAbove = c.stayAbove;
    placer.Submit(r);
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_EQ(placed.size(), c.placed ? 1u : 0u);
    if (c.placed) ExpectBox(placed[0].box, c.left, c.bottom);
  }
}

TEST(LabelPlacer, AnImmeasurableTextOrAPointThatIsNotANumberIsLeftOut) {
  LabelPlacer placer;
  placer.Begin(kWidth, kHeight, AboveHorizon);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  placer.Submit(Text(nan, 50));
  LabelRequest empty = Text(50, 50);
  empty.extent = LabelBox{0.0, 0.0, 0.0, 0.0};
  placer.Submit(empty);
  EXPECT_TRUE(placer.Place().empty());
  EXPECT_EQ(placer.GetPendingCount(), 0u);
}

// The more important text keeps the first side whatever order the texts came in; within a rank the
// smaller order goes first, and equal ones keep the order they came in. A reserved area is never
// covered, and a text with no side left is dropped.
TEST(LabelPlacer, TheMoreImportantTextChoosesFirstAndCrowdedTextsGiveWay) {
  LabelPlacer placer;
  placer.Begin(kWidth, kHeight, AboveHorizon);
  placer.Submit(Text(100, 60, LabelRank::GridNumber, 0, "grid"));
  placer.Submit(Text(100, 60, LabelRank::TimeLabel, 5.0, "far label"));
  placer.Submit(Text(100, 60, LabelRank::TimeLabel, 1.0, "near label"));
  placer.Submit(Text(100, 60, LabelRank::SelectedName, 9.0, "name"));
  const std::vector<PlacedLabel>& placed = placer.Place();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].request.text, "name");
  ExpectBox(placed[0].box, 103, 60);  // right, above the level
  EXPECT_EQ(placed[1].request.text, "near label");
  ExpectBox(placed[1].box, 57, 60);  // left, above
  // Below the level on either side would touch the two above it (the spacing keeps texts apart), and
  // over the point would cross them: under the point, starting at it.
  EXPECT_EQ(placed[2].request.text, "far label");
  ExpectBox(placed[2].box, 100, 45);
  // No side is left for the grid's number.

  // The head-up display's corner: a text whose sides all reach into it is left out; one beside it
  // goes round it.
  placer.Begin(kWidth, kHeight, AboveHorizon);
  placer.Reserve(LabelBox{0.0, 60.0, 120.0, 100.0});
  placer.Submit(Text(60, 80, LabelRank::Compass, 0, "under"));
  placer.Submit(Text(130, 66, LabelRank::Compass, 1, "beside"));
  const std::vector<PlacedLabel>& rest = placer.Place();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].request.text, "beside");
  ExpectBox(rest[0].box, 133, 66);

  // A point under a mark (the selection box) is labelled beside the mark; a plain reserved area
  // leaves it out.
  for (bool mark : {true, false}) {
    SCOPED_TRACE(mark);
    // Another scene, not the next frame of the one before.
    placer.Forget();
    placer.Begin(kWidth, kHeight, AboveHorizon);
    placer.Reserve(LabelBox{80.0, 40.0, 114.0, 74.0}, mark);
    placer.Submit(Text(100, 55));
    const std::vector<PlacedLabel>& marked = placer.Place();
    ASSERT_EQ(marked.size(), mark ? 1u : 0u);
    if (mark) ExpectBox(marked[0].box, 117, 57);
  }
}

// Two texts beside each other on one row keep two of the larger of their word spaces apart (the
// placer's spacing at least), so that they never read as one name; rows one above the other need
// only the spacing. A text too close on its first side goes to the next one that keeps the distance.
TEST(LabelPlacer, TextsSideBySideKeepTwoWordSpacesApartAndRowsTheSpacing) {
  // The first text stands right of (50, 50): 53..93 along, 50..62 up.
  const struct {
    const char* what;
    double firstSpace, secondSpace;
    double x, y;  // the second text's point
    double left, bottom;
  } cases[] = {
      {"no word space: the spacing is enough", 0, 0, 92, 50, 95, 50},
      {"no word space, a pixel closer: under its point", 0, 0, 91, 50, 91, 35},
      {"the first's two word spaces, met", 5, 0, 100, 50, 103, 50},
      {"a pixel short of them", 5, 0, 99, 50, 99, 35},
      {"a single word space apart: under its point", 5, 0, 95, 50, 95, 35},
      {"the second's word space counts as well", 0, 5, 99, 50, 99, 35},
      {"the larger of the two", 3, 6, 101, 50, 101, 35},
      {"the larger of the two, met", 6, 3, 102, 50, 105, 50},
      {"a row below, the spacing apart: the word space does not apply", 6, 6, 50, 36, 53, 36},
      {"a row below, a pixel closer: beside the first, two word spaces away", 3, 3, 50, 37, 7, 37},
      {"a row below, closer, too little room beside: under the first", 4, 4, 50, 37, 53, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight);
    LabelRequest first = Text(50, 50, LabelRank::SelectedName, 0, "first");
    first.wordSpace = c.firstSpace;
    LabelRequest second = Text(c.x, c.y, LabelRank::TimeLabel, 0, "second");
    second.wordSpace = c.secondSpace;
    placer.Submit(second);
    placer.Submit(first);
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_EQ(placed.size(), 2u);
    ExpectBox(placed[0].box, 53, 50);
    ExpectBox(placed[1].box, c.left, c.bottom);
  }
}

// Many texts on a crowded stretch near the horizon, as a low track's time labels are: whatever is
// placed lies inside the window, above the horizon, beside its point and clear of all the others by
// the spacing; the most important one is always placed.
TEST(LabelPlacer, ACrowdedLowStretchLeavesNoTextOverAnotherOrUnderTheGround) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> along(0.0, kWidth), height(kHorizon - 5.0, kHorizon + 30.0);
  std::uniform_int_distribution<int> rank(0, static_cast<int>(LabelRank::ConstellationName));
  std::uniform_real_distribution<double> wordSpace(0.0, 5.0);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight, AboveHorizon);
    placer.Reserve(LabelBox{0.0, 80.0, 60.0, 100.0});
    placer.Submit(Text(100, 40, LabelRank::SelectedName, 0, "selected"));
    for (int i = 0; i < 60; ++i) {
      LabelRequest r = Text(along(random), height(random), static_cast<LabelRank>(rank(random)), i);
      r.wordSpace = wordSpace(random);
      placer.Submit(r);
    }
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].request.text, "selected");
    EXPECT_GE(placed.size(), 5u);
    for (size_t i = 0; i < placed.size(); ++i) {
      const LabelBox& b = placed[i].box;
      EXPECT_TRUE(b.Within(LabelBox{0, 0, kWidth, kHeight}));
      EXPECT_GT(b.bottom, kHorizon);
      EXPECT_FALSE(b.Overlaps(LabelBox{0.0, 80.0, 60.0, 100.0}));
      // Beside its point: the gap away from it at most, on one side or the other.
      const LabelBox& a = placed[i].request.anchor;
      const double dx = std::max({b.left - a.right, a.left - b.right, 0.0});
      const double dy = std::max({b.bottom - a.top, a.bottom - b.top, 0.0});
      EXPECT_LE(std::max(dx, dy), LabelPlacer::kGap + 1e-9);
      // Apart from every other text: by the spacing between rows, or beside it by two of the larger
      // word space (more from a letter or caption).
      for (size_t j = 0; j < i; ++j) {
        const LabelBox& o = placed[j].box;
        const double across = std::max(b.left - o.right, o.left - b.right);
        const double along = std::max(b.bottom - o.top, o.bottom - b.top);
        const double space = std::max({LabelPlacer::kSpacing, 2 * placed[i].request.wordSpace,
                                       2 * placed[j].request.wordSpace,
                                       LabelPlacer::RoomBeside(placed[i].request, placed[j].request)});
        EXPECT_TRUE(across >= space - 1e-9 || along >= LabelPlacer::kSpacing - 1e-9) << i << " next to " << j;
      }
      if (i > 0) {
        EXPECT_LE(placed[i - 1].request.rank, placed[i].request.rank);
      }
    }
  }
}

// A window that wraps across (the Earth map's endless strip): a text may cross the left or right edge
// and go on at the other, and there it keeps clear of texts, reserved areas and marks as it does
// inside the window; from bottom to top it stays inside. Each case places one text on an empty strip,
// or after a first one, a reserved area or a mark.
TEST(LabelPlacer, OnAStripThatWrapsAcrossTextsCrossTheSeamAndKeepClearAcrossIt) {
  struct Before {
    enum { Nothing, Text, Reserved, Mark } what;
    double x, y, wordSpace;  // the first text's point, or the reserved area's left and bottom
  };
  const struct {
    const char* what;
    Before before;
    double x, y, wordSpace;
    int width;
    bool placed;
    double left, bottom;
  } cases[] = {
      {"right of a point at the right edge: over the seam, where a window that ends turns it left",
       {Before::Nothing, 0, 0, 0}, 190, 50, 0, kWidth, true, 193, 50},
      {"at the top right: below the point's level, still over the seam", {Before::Nothing, 0, 0, 0}, 190, 95, 0,
       kWidth, true, 193, 83},
      {"no wider than the strip less the spacing", {Before::Nothing, 0, 0, 0}, 10, 50, 0, 42, true, 13, 50},
      {"wider: it would touch its own copy", {Before::Nothing, 0, 0, 0}, 10, 50, 0, 41, false, 0, 0},
      {"or its word space from it", {Before::Nothing, 0, 0, 0}, 10, 50, 3, 42, false, 0, 0},
      // The first text stands over the seam at 193..233, that is -7..33 on the left.
      {"at the left edge beside the first one's wrapped part: under its point", {Before::Text, 190, 50, 0}, 20, 50,
       0, kWidth, true, 20, 35},
      {"two of the first one's word spaces away from its wrapped part", {Before::Text, 190, 50, 5}, 40, 50, 0, kWidth,
       true, 43, 50},
      {"a pixel short of them", {Before::Text, 190, 50, 5}, 39, 50, 0, kWidth, true, 39, 35},
      // An area 25 wide over the seam, 190..215 (-10..15), from row 40 to 70.
      {"beside a reserved area's wrapped part", {Before::Reserved, 190, 40, 0}, 20, 55, 0, kWidth, true, 23, 55},
      {"a point under a reserved area's wrapped part: left out", {Before::Reserved, 190, 40, 0}, 10, 55, 0, kWidth,
       false, 0, 0},
      {"a point under a mark's wrapped part: beside the mark", {Before::Mark, 190, 40, 0}, 10, 55, 0, kWidth, true,
       18, 55},
      {"a point under a mark, the mark's other side over the seam", {Before::Mark, 190, 40, 0}, 195, 45, 0, kWidth,
       true, 218, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(c.width, kHeight, {}, true);
    const Before& b = c.before;
    if (b.what == Before::Text) {
      LabelRequest first = Text(b.x, b.y, LabelRank::SelectedName, 0, "first");
      first.wordSpace = b.wordSpace;
      placer.Submit(first);
    } else if (b.what != Before::Nothing) {
      placer.Reserve(LabelBox{b.x, b.y, b.x + 25.0, b.y + 30.0}, b.what == Before::Mark);
    }
    LabelRequest r = Text(c.x, c.y, LabelRank::TimeLabel, 0, "second");
    r.wordSpace = c.wordSpace;
    placer.Submit(r);
    const std::vector<PlacedLabel>& placed = placer.Place();
    const auto second = std::find_if(placed.begin(), placed.end(),
                                     [](const PlacedLabel& p) { return p.request.text == "second"; });
    ASSERT_EQ(second != placed.end(), c.placed);
    if (c.placed) ExpectBox(second->box, c.left, c.bottom);
  }

  // The same text on a window that ends: turned to the left of its point.
  LabelPlacer window;
  window.Begin(kWidth, kHeight);
  window.Submit(Text(190, 50));
  ASSERT_EQ(window.Place().size(), 1u);
  ExpectBox(window.GetPlaced()[0].box, 147, 50);
}

// A text that must show, set about with marks (the selected satellite's name among the other
// satellites' markers on the map): it keeps clear of them where any side allows, covers one only
// where none does, and never covers a plain reserved area or another text.
TEST(LabelPlacer, ATextThatMustShowCoversAMarkOnlyWhereNoSideIsClearOfThem) {
  // The point (100, 50) between an area on its left, 0..97 across, and one on its right, 103..200,
  // from the bottom up to `rightTop`.
  const struct {
    const char* what;
    double rightTop;
    bool marks, overMarks, textAbove;
    bool placed;
    double left, bottom;
  } cases[] = {
      {"marks all round, a text that may cover them: its first side", 100, true, true, false, true, 103, 50},
      {"marks all round, an ordinary text: left out", 100, true, false, false, false, 0, 0},
      {"the marks leave room over the point: there, covering none", 52, true, true, false, true, 100, 53},
      {"plain reserved areas all round: left out though it may cover marks", 100, false, true, false, false, 0, 0},
      {"marks all round and a text over its first side: the next side", 100, true, true, true, true, 57, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight);
    placer.Reserve(LabelBox{0.0, 0.0, 97.0, 100.0}, c.marks);
    placer.Reserve(LabelBox{103.0, 0.0, 200.0, c.rightTop}, c.marks);
    if (c.textAbove) {
      LabelRequest other = Text(100, 60, LabelRank::SelectedName, 0, "other");
      other.sides = {LabelSide::RightUp};
      other.overMarks = true;
      placer.Submit(other);
    }
    LabelRequest r = Text(100, 50, LabelRank::SelectedName, 1, "must show");
    r.overMarks = c.overMarks;
    placer.Submit(r);
    const std::vector<PlacedLabel>& placed = placer.Place();
    const auto text = std::find_if(placed.begin(), placed.end(),
                                   [](const PlacedLabel& p) { return p.request.text == "must show"; });
    ASSERT_EQ(text != placed.end(), c.placed);
    if (c.placed) ExpectBox(text->box, c.left, c.bottom);
  }
}

// The texts that orient the observer, on a crowded horizon: the compass letters and the selected
// satellite's rise and set captions, each with a crowd of names and of the time labels nearest the
// satellite over the same point. They come right after the selected satellite's name, the letters
// first, and every one of them is placed.
TEST(LabelPlacer, CompassLettersAndRiseAndSetCaptionsComeRightAfterTheSelectedName) {
  LabelPlacer placer;
  placer.Begin(400, kHeight, AboveHorizon);
  auto submit = [&](LabelRequest r, double width = 40.0) {
    r.extent.right = width;
    r.wordSpace = 3.0;
    placer.Submit(r);
  };
  const char* letters[] = {"N", "E", "S", "W"};
  for (int i = 0; i < 4; ++i) {
    const double x = 50.0 + 100.0 * i;
    // Crowds first, so that the order of coming counts for nothing.
    for (int k = 0; k < 10; ++k)
      submit(Text(x - 10.0 + 5.0 * (k % 5), kHorizon + 2.0 + 5.0 * (k / 5), LabelRank::SatelliteName, k,
                  "name " + std::to_string(i) + std::to_string(k)));
    submit(Text(x + 2.0, kHorizon + 4.0, LabelRank::NearTimeLabel, 1, "before " + std::to_string(i)));
    submit(Text(x - 3.0, kHorizon + 6.0, LabelRank::NearTimeLabel, 2, "after " + std::to_string(i)));
    // As the sky's letters stand: over their point on the horizon, or beside it above.
    LabelRequest letter = Text(x, kHorizon, LabelRank::Compass, i, letters[i]);
    letter.sides = LabelPlacer::Preferring({LabelSide::Above, LabelSide::AboveRight, LabelSide::AboveLeft});
    submit(letter, 8.0);
  }
  submit(Text(72, kHorizon, LabelRank::RiseSet, 0, "Rise 19:00:11"), 60.0);
  submit(Text(228, kHorizon, LabelRank::RiseSet, 1, "Set 19:15:17"), 55.0);
  submit(Text(150, 70, LabelRank::SelectedName, 0, "selected"));
  const std::vector<PlacedLabel>& placed = placer.Place();
  const char* first[] = {"selected", "N", "E", "S", "W", "Rise 19:00:11", "Set 19:15:17"};
  ASSERT_GE(placed.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(placed[i].request.text, first[i]);
  for (const PlacedLabel& p : placed) EXPECT_GT(p.box.bottom, kHorizon) << p.request.text;
}

// A compass letter or a rise or set caption stands alone: a text beside it on its row keeps several
// word spaces from it, so that the two never read as one phrase ("N Rise 19:00:11"); between other
// texts two word spaces are enough, and between rows the spacing.
TEST(LabelPlacer, ALetterOrCaptionKeepsRoomEnoughNotToReadAsOnePhraseWithItsNeighbour) {
  // The first text stands right of (50, 50): 53..93 along, 50..62 up; both have a word space of 3.
  const struct {
    const char* what;
    LabelRank first, second;
    double x, y;  // the second text's point
    double left, bottom;
  } cases[] = {
      {"a name four word spaces from a letter: beside it", LabelRank::Compass, LabelRank::SatelliteName, 102, 50,
       105, 50},
      {"a pixel closer: under its point", LabelRank::Compass, LabelRank::SatelliteName, 101, 50, 101, 35},
      {"a caption after a letter", LabelRank::Compass, LabelRank::RiseSet, 101, 50, 101, 35},
      {"a time label after a caption", LabelRank::RiseSet, LabelRank::TimeLabel, 101, 50, 101, 35},
      {"a caption after the selected name", LabelRank::SelectedName, LabelRank::RiseSet, 101, 50, 101, 35},
      {"two names: two word spaces are enough", LabelRank::SelectedName, LabelRank::SatelliteName, 96, 50, 99, 50},
      {"two names a word space apart: under its point", LabelRank::SelectedName, LabelRank::SatelliteName, 93, 50,
       93, 35},
      {"a name on the row under a letter: the spacing is enough", LabelRank::Compass, LabelRank::SatelliteName, 50,
       36, 53, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight);
    LabelRequest first = Text(50, 50, c.first, 0, "first");
    first.sides = {LabelSide::RightUp};
    first.wordSpace = 3.0;
    LabelRequest second = Text(c.x, c.y, c.second, 0, "second");
    second.wordSpace = 3.0;
    placer.Submit(first);
    placer.Submit(second);
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_EQ(placed.size(), 2u);
    ExpectBox(placed[0].box, 53, 50);
    ExpectBox(placed[1].box, c.left, c.bottom);
  }
}

// The selected satellite's name always shows. Where no side is clear it stands as near its box as it
// can, moved straight out from it until it is clear of the head-up display; where nothing is clear
// at all, on its first side inside the window. A box of 17 pixels on either side of its point, in a
// 1180 x 695 window whose display area takes the top left 290 x 80 where there is one.
TEST(LabelPlacer, TheSelectedNameAlwaysShows) {
  constexpr int width = 1180, height = 695;
  const LabelBox display{0, 615, 290, 695};
  const struct {
    const char* what;
    double x, y;  // the box's centre
    bool display, ringed, ground, mustShow;
    bool placed;
    double left, bottom;
  } cases[] = {
      {"under the display area: just under it, in the box's column", 100, 655, true, false, false, true, true, 100,
       603},
      {"an ordinary text there: left out", 100, 655, true, false, false, false, false, 0, 0},
      {"in the corner under the display area", 0, 695, true, false, false, true, true, 0, 603},
      {"half under the display area's edge: beside it", 300, 655, true, false, false, true, true, 320, 655},
      {"in the lower left corner", 0, 0, false, false, false, true, true, 20, 0},
      {"in the lower right corner", width, 0, false, false, false, true, true, width - 60, 0},
      {"in the upper left corner", 0, height, false, false, false, true, true, 20, height - 12},
      {"in the upper right corner", width, height, false, false, false, true, true, width - 60, height - 12},
      {"ringed by names", 600, 400, true, true, false, true, true, 620, 400},
      {"nothing but ground: over it, on its first side", 600, 400, false, true, true, true, true, 620, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(width, height, [&](double, double) { return !c.ground; });
    if (c.display) placer.Reserve(display);
    const LabelBox box{c.x - 17, c.y - 17, c.x + 17, c.y + 17};
    placer.Reserve(box, true);
    if (c.ringed)
      for (int k = 0; k < 8; ++k) {
        const double angle = k * 3.14159265358979 / 4;
        placer.Submit(Text(c.x + 25 * std::cos(angle), c.y + 25 * std::sin(angle), LabelRank::SatelliteName, k,
                           "ring " + std::to_string(k)));
      }
    LabelRequest name = Text(c.x, c.y, LabelRank::SelectedName, 0, "selected");
    name.anchor = box;
    name.mustShow = c.mustShow;
    placer.Submit(name);
    const std::vector<PlacedLabel>& placed = placer.Place();
    const PlacedLabel* shown = Find(placed, "selected");
    ASSERT_EQ(shown != nullptr, c.placed);
    if (!shown) continue;
    ExpectBox(shown->box, c.left, c.bottom);
    if (c.display) {
      EXPECT_FALSE(shown->box.Overlaps(display));
    }
    // The names round it gave way.
    for (const PlacedLabel& p : placed) {
      if (&p == shown) continue;
      EXPECT_FALSE(p.box.Overlaps(shown->box)) << p.request.text;
    }
  }
}

// The selected satellite's rise and set captions always show while their point is in view, as the
// sky and the chart ask of them (they must show): where the selected name or a compass letter took
// every side of a caption's point on the horizon, the caption moves straight out from its point until
// it is clear of them. The caption's point lies on the horizon, the row y = 20.
TEST(LabelPlacer, TheSelectedSatellitesRiseAndSetCaptionsAlwaysShow) {
  const struct {
    const char* what;
    double scale;       // of the font, for every text
    bool name;          // the selected name, beside its box round (60, 30)
    double letter;      // the column of a compass letter's point on the horizon, or 0
    double x;           // the caption's point
    double left, bottom;
  } cases[] = {
      {"the selected name took its one side clear of the box: above the name", 1, true, 0, 100, 100, 44},
      {"a letter 27 pixels away and the window's edge on the other side: above the letter", 1, false, 77, 50, 50, 37},
      {"a letter 60 pixels away: on its side away from the letter", 1, false, 160, 100, 20, 23},
      {"the same in a font 1.7 times larger: above the letter", 1.7, false, 160, 100, 32, 45.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight, AboveHorizon);
    auto scaled = [&](LabelRequest r, double width) {
      r.extent = LabelBox{0.0, -2.0 * c.scale, width * c.scale, 10.0 * c.scale};
      r.wordSpace = 3.0 * c.scale;
      return r;
    };
    if (c.name) {
      const LabelBox box{43, 13, 77, 47};
      placer.Reserve(box, true);
      LabelRequest name = scaled(Text(60, 30, LabelRank::SelectedName, 0, "selected"), 40);
      name.anchor = box;
      name.mustShow = true;
      placer.Submit(name);
    }
    if (c.letter > 0) {
      LabelRequest letter = scaled(Text(c.letter, kHorizon, LabelRank::Compass, 0, "N"), 10);
      letter.sides = LabelPlacer::Preferring({LabelSide::Above, LabelSide::AboveRight, LabelSide::AboveLeft});
      placer.Submit(letter);
    }
    LabelRequest caption = scaled(Text(c.x, kHorizon, LabelRank::RiseSet, 1, "Set 20:33:17"), 80);
    caption.mustShow = true;
    placer.Submit(caption);
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_EQ(placed.size(), c.name || c.letter > 0 ? 2u : 1u);
    const PlacedLabel* shown = Find(placed, "Set 20:33:17");
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->box.left, c.left);
    EXPECT_NEAR(shown->box.bottom, c.bottom, 1e-9);
    EXPECT_GT(shown->box.bottom, kHorizon);
    // The text before it kept its place.
    EXPECT_EQ(static_cast<int>(placed[0].side),
              static_cast<int>(c.name ? LabelSide::RightUp : LabelSide::Above));
  }
}

// What the picture draws that a text would hide (a satellite's marker, the Moon's disk): a text takes
// a side clear of it where it has one; where another text took those sides it is left out rather
// than hide it, unless it must show; only a text with every side over something drawn stands over
// it, after the other texts of its rank. Each case places texts round (50, 50) on the right of which
// a text stands at 53..93 x 50..62.
TEST(LabelPlacer, ATextStandsClearOfWhatIsDrawnWhereItHasAClearSide) {
  struct Other {
    double x, y;
    std::vector<LabelSide> sides;
  };
  const struct {
    const char* what;
    std::vector<LabelBox> drawn;
    std::vector<LabelSide> sides;  // the text's own, the usual ones when empty
    std::vector<Other> before;     // texts of the selected name's rank placed before it
    bool mustShow;
    bool placed;
    double left, bottom;
    bool wraps = false;
  } cases[] = {
      {"a marker on its first side: on the next one", {{60, 52, 70, 58}}, {}, {}, false, true, 7, 50},
      {"markers on both sides above its level: below it", {{60, 52, 70, 58}, {30, 52, 40, 58}}, {}, {}, false, true, 53,
       38},
      {"a disk round its point: over the disk on its first side (a label of a track across the Moon)",
       {{0, 0, 200, 100}}, {}, {}, false, true, 53, 50},
      {"its one clear side taken by a text: left out rather than over the marker",
       {{60, 52, 70, 58}},
       {LabelSide::RightUp, LabelSide::LeftUp},
       {{0, 50, {LabelSide::RightUp}}},
       false,
       false,
       0,
       0},
      {"the same when it must show: moved out past the marker, clear of it", {{60, 52, 70, 58}},
       {LabelSide::RightUp, LabelSide::LeftUp}, {{0, 50, {LabelSide::RightUp}}}, true, true, 70, 50},
      {"the same with the marker too long to move past within reach: over the marker", {{60, 52, 100, 58}},
       {LabelSide::RightUp, LabelSide::LeftUp}, {{0, 50, {LabelSide::RightUp}}}, true, true, 53, 50},
      {"a marker across the seam of a strip that wraps: kept clear over the seam",
       {{190, 40, 215, 70}}, {LabelSide::LeftUp, LabelSide::RightUp}, {}, false, true, 53, 50, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight, {}, c.wraps);
    for (const LabelBox& d : c.drawn) placer.Avoid(d);
    for (size_t k = 0; k < c.before.size(); ++k) {
      LabelRequest other = Text(c.before[k].x, c.before[k].y, LabelRank::SelectedName, k, "before");
      other.sides = c.before[k].sides;
      placer.Submit(other);
    }
    // On the strip the point stands near the left edge, where the marker's wrapped part is.
    LabelRequest r = Text(c.wraps ? 30 : 50, 50, LabelRank::TimeLabel, 0, "text");
    r.sides = c.sides;
    r.mustShow = c.mustShow;
    placer.Submit(r);
    const PlacedLabel* text = Find(placer.Place(), "text");
    ASSERT_EQ(text != nullptr, c.placed);
    if (c.placed) ExpectBox(text->box, c.wraps ? c.left - 20 : c.left, c.bottom);
  }

  // Two texts of a rank: the first one's point lies in a disk, so every side of it is over the disk;
  // the second one has a side clear of it, the very place the first one's first side would take.
  // The second one takes it, and the first one its next side.
  LabelPlacer placer;
  placer.Begin(kWidth, kHeight);
  placer.Avoid(LabelBox{120, 0, 200, 100});
  LabelRequest inDisk = Text(125, 50, LabelRank::SatelliteName, 0, "in the disk");
  inDisk.sides = {LabelSide::LeftUp, LabelSide::RightUp};
  LabelRequest beside = Text(70, 50, LabelRank::SatelliteName, 1, "beside the disk");
  beside.sides = {LabelSide::RightUp};
  placer.Submit(inDisk);
  placer.Submit(beside);
  const std::vector<PlacedLabel>& placed = placer.Place();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].request.text, "beside the disk");
  ExpectBox(placed[0].box, 73, 50);
  EXPECT_EQ(placed[1].request.text, "in the disk");
  ExpectBox(placed[1].box, 128, 50);
}

// The selected satellite's track as the track layer hands it over: short pieces from `start` along
// the direction `degrees` (from the x axis) to the window's edge. Returns the point `along` pixels
// from the start.
struct Track {
  double x, y, dx, dy;
  Track(double x, double y, double degrees)
      : x(x), y(y), dx(std::cos(degrees * 3.14159265358979 / 180)), dy(std::sin(degrees * 3.14159265358979 / 180)) {}
  std::vector<LabelSegment> Pieces(double width, double height) const {
    std::vector<LabelSegment> pieces;
    for (double d = 0.0;; d += 8.0) {
      const double x1 = x + dx * d, y1 = y + dy * d, x2 = x + dx * (d + 8), y2 = y + dy * (d + 8);
      if (x1 < 0 || x1 > width || y1 < 0 || y1 > height) break;
      pieces.push_back(LabelSegment{x1, y1, x2, y2});
    }
    return pieces;
  }
  void AvoidIn(LabelPlacer& placer, double width, double height) const {
    for (const LabelSegment& s : Pieces(width, height)) placer.AvoidLine(s.x1, s.y1, s.x2, s.y2);
  }
  double X(double along) const { return x + dx * along; }
  double Y(double along) const { return y + dy * along; }
};

bool MeetsAny(const LabelBox& box, const std::vector<LabelSegment>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LabelSegment& l) { return l.Meets(box, LabelPlacer::kLineRoom); });
}

TEST(LabelPlacer, ALineMeetsABoxOnlyThroughIt) {
  const LabelBox box{10, 10, 50, 22};
  const struct {
    const char* what;
    LabelSegment line;
    double margin;
    bool meets;
  } cases[] = {
      {"across it", {0, 0, 60, 30}, 0, true},
      {"wholly inside", {20, 15, 30, 16}, 0, true},
      {"past its corner", {45, 30, 60, 15}, 0, false},
      {"along its edge", {0, 10, 60, 10}, 0, false},
      {"a pixel under its edge, a pixel of room", {0, 9, 60, 9}, 1, false},
      {"half a pixel under it, a pixel of room", {0, 9.5, 60, 9.5}, 1, true},
      {"stopping short of it", {0, 16, 9, 16}, 0, false},
      {"a point inside", {30, 16, 30, 16}, 0, true},
      {"not a number", {std::nan(""), 16, 30, 16}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.line.Meets(box, c.margin), c.meets);
  }
}

// The selected satellite's texts beside its own track, whatever its slope (flat to steep, rising to
// the right or to the left), as a text keeps clear of any line it must not cover: the rise caption at
// its start and the time labels on it every 100 pixels, and in a second picture the name beside the
// box round the satellite on it, all stand beside their points and clear of the line. A 400 x 200
// window whose horizon is the row y = 20; the track starts 20 pixels above it.
TEST(LabelPlacer, TheSelectedSatellitesTextsStandClearOfItsTrackAtEverySlope) {
  constexpr double width = 400, height = 200;
  for (double slope : {0.0, 10.0, 20.0, 33.0, 45.0, 60.0, 80.0})
    for (bool toTheLeft : {false, true})
      for (bool name : {false, true}) {
        SCOPED_TRACE(testing::Message() << slope << " degrees" << (toTheLeft ? ", to the left" : "")
                                        << (name ? ", the name" : ", the caption and labels"));
        const Track track(toTheLeft ? 320 : 80, 40, toTheLeft ? 180 - slope : slope);
        LabelPlacer placer;
        placer.Begin(static_cast<int>(width), static_cast<int>(height), AboveHorizon);
        track.AvoidIn(placer, width, height);
        if (name) {
          const double bx = track.X(100), by = track.Y(100);
          const LabelBox box{bx - 17, by - 17, bx + 17, by + 17};
          placer.Reserve(box, true);
          LabelRequest r = Text(bx, by, LabelRank::SelectedName, 0, "DAURIA DX 1");
          r.anchor = box;
          r.mustShow = true;
          placer.Submit(r);
        } else {
          LabelRequest caption = Text(track.x, track.y, LabelRank::RiseSet, 0, "Rise 21:32:19");
          caption.extent.right = 80;
          caption.mustShow = true;
          placer.Submit(caption);
          for (int k = 1; k <= 3; ++k) {
            LabelRequest label = Text(track.X(100 * k), track.Y(100 * k),
                                      k == 1 ? LabelRank::NearTimeLabel : LabelRank::TimeLabel, k,
                                      "21:3" + std::to_string(k) + ":00");
            if (label.anchor.Within(LabelBox{0, 0, width, height})) placer.Submit(label);
          }
        }
        const size_t submitted = placer.GetPendingCount();
        const std::vector<PlacedLabel>& placed = placer.Place();
        EXPECT_EQ(placed.size(), submitted);
        for (const PlacedLabel& p : placed) {
          SCOPED_TRACE(p.request.text);
          EXPECT_FALSE(MeetsAny(p.box, track.Pieces(width, height)))
              << "on the track at " << p.box.left << "," << p.box.bottom << " (side " << static_cast<int>(p.side)
              << ")";
          const LabelBox& a = p.request.anchor;
          EXPECT_LE(std::max({p.box.left - a.right, a.left - p.box.right, p.box.bottom - a.top, a.bottom - p.box.top}),
                    LabelPlacer::kGap + 1e-9)
              << "away from its point";
          EXPECT_GT(p.box.bottom, kHorizon);
        }
      }
}

// A satellite's marker on the side a text that must show would take (the rise or set caption, a
// compass letter): the text takes a side clear of it; where the other texts took those, it moves out
// a little past the marker rather than cover it; only with no room for that within two of its
// heights does it stand over the marker. The caption's point (100, 20) lies on the horizon; the
// letter's, where there is one, at (60, 20), above which it stands.
TEST(LabelPlacer, AMarkerNeverCoversACaptionOrALetterThatHasRoomToMove) {
  const struct {
    const char* what;
    std::vector<LabelBox> markers;
    bool letter;  // a compass letter left of the caption's point, placed before it
    double left, bottom;  // where the caption stands
  } cases[] = {
      {"a marker on its first side, the other side free: the other side", {{110, 24, 130, 34}}, false, 60, 23},
      {"a marker on its first side, the other sides taken by the letter: moved up past the marker",
       {{110, 24, 130, 34}}, true, 100, 34},
      {"markers over every side, room above them: moved up past them",
       {{110, 24, 130, 34}, {40, 24, 95, 34}, {95, 24, 110, 30}}, false, 100, 34},
      {"markers over every side, the nearest room too far up: over the marker on its first side",
       {{110, 24, 130, 60}, {40, 24, 95, 60}, {95, 24, 110, 60}}, false, 100, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight, AboveHorizon);
    for (const LabelBox& m : c.markers) placer.Avoid(m);
    if (c.letter) {
      LabelRequest letter = Text(60, kHorizon, LabelRank::Compass, 0, "W");
      letter.extent.right = 30;
      letter.mustShow = true;
      letter.sides = LabelPlacer::Preferring({LabelSide::Above, LabelSide::AboveRight, LabelSide::AboveLeft});
      placer.Submit(letter);
    }
    LabelRequest caption = Text(100, kHorizon, LabelRank::RiseSet, 0, "Set 19:35:45");
    caption.mustShow = true;
    placer.Submit(caption);
    const PlacedLabel* shown = Find(placer.Place(), "Set 19:35:45");
    ASSERT_NE(shown, nullptr);
    ExpectBox(shown->box, c.left, c.bottom);
  }

  // A compass letter with markers over its three sides above the horizon moves up past them.
  LabelPlacer placer;
  placer.Begin(kWidth, kHeight, AboveHorizon);
  placer.Avoid(LabelBox{85, 22, 125, 32});
  LabelRequest letter = Text(100, kHorizon, LabelRank::Compass, 0, "E");
  letter.extent.right = 10;
  letter.mustShow = true;
  letter.sides = LabelPlacer::Preferring({LabelSide::Above, LabelSide::AboveRight, LabelSide::AboveLeft});
  placer.Submit(letter);
  ASSERT_EQ(placer.Place().size(), 1u);
  const LabelBox& e = placer.GetPlaced()[0].box;
  EXPECT_FALSE(e.Overlaps(LabelBox{85, 22, 125, 32})) << e.left << "," << e.bottom;
  EXPECT_DOUBLE_EQ(e.bottom, 32);
  EXPECT_DOUBLE_EQ(e.left, 95);
}

// A time label of the selected satellite's track whose every side lies over something drawn, with
// another satellite's marker among it: the label never covers that marker while it can move out a
// little to free sky, and where it cannot it stands over the line rather than over the marker. The
// markers are 32 x 16, as the views draw them at the usual size.
TEST(LabelPlacer, ATimeLabelLeavesAnotherSatellitesMarkerUncoveredWhereItCan) {
  const struct {
    const char* what;
    double x, y;                // the label's point
    std::vector<Track> lines;   // each drawn from its start to the window's edge
    std::vector<LabelBox> markers;
    std::vector<LabelSide> sides;  // the usual ones when empty
    bool clearOfAll;               // else: over the line, not over a marker
    double reach;                  // the farthest its box may lie from the point
  } cases[] = {
      {"a marker on its point, free sky round it", 100, 50, {Track(100, 50, 30), Track(100, 50, 210)},
       {{84, 42, 116, 58}}, {}, true, LabelPlacer::kGap + 2 * 12},
      {"a marker on its point of a steep track, near the window's top", 100, 80,
       {Track(100, 80, 70), Track(100, 80, 250)}, {{84, 72, 116, 88}}, {}, true, LabelPlacer::kGap + 2 * 12},
      {"markers on the sides its falling track leaves clear", 100, 50, {Track(100, 50, -30), Track(100, 50, 150)},
       {{100, 47, 132, 63}, {60, 30, 92, 46}, {70, 53, 102, 69}, {104, 32, 136, 48}}, {}, true,
       LabelPlacer::kGap + 2 * 12},
      {"a row of markers on its first side, its own line through the other: over the line", 100, 50,
       {Track(100, 55, 180)}, {{103, 45, 135, 61}, {135, 45, 167, 61}, {167, 45, 199, 61}},
       {LabelSide::RightUp, LabelSide::LeftUp}, false, LabelPlacer::kGap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    placer.Begin(kWidth, kHeight, AboveHorizon);
    std::vector<LabelSegment> drawn;
    for (const Track& line : c.lines) {
      line.AvoidIn(placer, kWidth, kHeight);
      const std::vector<LabelSegment> pieces = line.Pieces(kWidth, kHeight);
      drawn.insert(drawn.end(), pieces.begin(), pieces.end());
    }
    for (const LabelBox& m : c.markers) placer.Avoid(m);
    LabelRequest label = Text(c.x, c.y, LabelRank::TimeLabel, 1, "16:33:00");
    label.sides = c.sides;
    placer.Submit(label);
    const PlacedLabel* shown = Find(placer.Place(), "16:33:00");
    ASSERT_NE(shown, nullptr);
    const LabelBox& b = shown->box;
    for (const LabelBox& m : c.markers) EXPECT_FALSE(b.Overlaps(m)) << "over a marker at " << b.left << "," << b.bottom;
    if (c.clearOfAll) {
      EXPECT_FALSE(MeetsAny(b, drawn)) << "over its track at " << b.left << "," << b.bottom;
    }
    EXPECT_LE(std::max({b.left - c.x, c.x - b.right, b.bottom - c.y, c.y - b.top}), c.reach + 1e-9);
  }
}

// The same scene a second later, nothing near a text changed (its neighbours' points moved by less
// than a pixel, or what moved stayed far from it): every text keeps its side and every letter its
// place. Each case places a few frames: a text left out once never takes the place of one that
// stayed when it comes back, a gap to a neighbour that shrinks and grows by half a pixel does not
// make a text blink, and after Forget (a zoom, a mirror, another site) a text chooses afresh.
TEST(LabelPlacer, TheSameSceneASecondLaterKeepsEverySide) {
  struct Item {
    const char* text;
    double x, y;
    double order;
    std::vector<LabelSide> sides;
  };
  struct Frame {
    std::vector<Item> items;
    std::vector<LabelBox> markers;
    bool forget;
    std::vector<std::pair<const char*, int>> expected;  // text, side (-1: left out)
  };
  const std::vector<LabelSide> rightOrLeft = {LabelSide::RightUp, LabelSide::LeftUp};
  const std::vector<LabelSide> leftOrRight = {LabelSide::LeftUp, LabelSide::RightUp};
  const struct {
    const char* what;
    std::vector<Frame> frames;
  } cases[] = {
      {"a name comes back where a marker moved away, but not into the place another name kept",
       {{{{"first", 30, 50, 0, rightOrLeft}, {"second", 115, 50, 1, leftOrRight}}, {{40, 52, 50, 58}}, false,
         {{"first", -1}, {"second", 1}}},
        {{{"first", 30, 50, 0, rightOrLeft}, {"second", 115.2, 50, 1, leftOrRight}}, {{300, 52, 310, 58}}, false,
         {{"first", -1}, {"second", 1}}}}},
      {"a neighbour half a pixel too near, then half a pixel far enough, again and again: it leaves once",
       {{{{"first", 50, 50, 0, {LabelSide::RightUp}}, {"second", 92.5, 50, 1, {LabelSide::RightUp}}}, {}, false,
         {{"first", 0}, {"second", 0}}},
        {{{"first", 50, 50, 0, {LabelSide::RightUp}}, {"second", 91.5, 50, 1, {LabelSide::RightUp}}}, {}, false,
         {{"first", 0}, {"second", -1}}},
        {{{"first", 50, 50, 0, {LabelSide::RightUp}}, {"second", 92.5, 50, 1, {LabelSide::RightUp}}}, {}, false,
         {{"first", 0}, {"second", -1}}},
        {{{"first", 50, 50, 0, {LabelSide::RightUp}}, {"second", 91.5, 50, 1, {LabelSide::RightUp}}}, {}, false,
         {{"first", 0}, {"second", -1}}},
        {{{"first", 50, 50, 0, {LabelSide::RightUp}}, {"second", 94.5, 50, 1, {LabelSide::RightUp}}}, {}, false,
         {{"first", 0}, {"second", 0}}}}},
      {"after Forget a text that kept a side its first side no longer took chooses afresh",
       {{{{"text", 50, 50, 0, {}}}, {{60, 52, 70, 58}}, false, {{"text", 1}}},
        {{{"text", 50, 50, 0, {}}}, {}, false, {{"text", 1}}},
        {{{"text", 50, 50, 0, {}}}, {}, true, {{"text", 0}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE(f);
      const Frame& frame = c.frames[f];
      if (frame.forget) placer.Forget();
      placer.Begin(kWidth, kHeight);
      for (const LabelBox& m : frame.markers) placer.Avoid(m);
      for (const Item& item : frame.items) {
        LabelRequest r = Text(item.x, item.y, LabelRank::SatelliteName, item.order, item.text);
        r.sides = item.sides;
        r.wordSpace = 1.0;
        placer.Submit(r);
      }
      const std::vector<PlacedLabel>& placed = placer.Place();
      for (const auto& [text, side] : frame.expected) {
        const PlacedLabel* p = Find(placed, text);
        EXPECT_EQ(p ? static_cast<int>(p->side) : -1, side) << text;
      }
    }
  }
}

// A whole crowded scene as a view hands it over (the selected name and box, the compass letters,
// the rise caption, the track with its time labels, satellites' markers and names, grid numbers),
// then the same scene a second later, the satellites drifted by less than a pixel. A text that stood
// somewhere stands there again on the same side (a letter in the same place), and a text that was
// left out stays out, unless what it would cover changed: the texts, markers, ground or window's
// edge that its old side meets (or, for a text that comes, any of its sides) are not those they met;
// a text that comes does not count, for it never takes the place of one that stayed.
TEST(LabelPlacer, ACrowdedSceneASecondLaterKeepsEveryTextWhereItWas) {
  constexpr int width = 800, height = 500;
  auto above = [](double, double y) { return y > 60; };
  const LabelBox display{0, 420, 200, 500};
  const Track track(150, 62, 25);
  const LabelBox box{track.X(300) - 17, track.Y(300) - 17, track.X(300) + 17, track.Y(300) + 17};
  std::mt19937 random(58);
  int kept = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    std::uniform_real_distribution<double> across(0, width), up(60, height), drift(-0.4, 0.4);
    std::vector<LabelBox> markers;
    for (int i = 0; i < 150; ++i) {
      const double x = across(random), y = up(random);
      markers.push_back(LabelBox{x - 10, y - 5, x + 10, y + 5});
    }
    // What a side of a text meets in a frame: the other texts placed (by their words), the markers (by
    // their number), the track, the reserved areas, the ground, the window's edge.
    std::vector<LabelSegment> lines;
    // A text that was left out in the other frame (`among`, when given, lists those placed there)
    // does not count: one that comes never takes the place of one that stayed.
    auto meets = [&](const LabelRequest& text, const LabelBox& anchor, LabelSide side,
                     const std::vector<PlacedLabel>& texts, const std::vector<LabelBox>& drawn,
                     const std::vector<PlacedLabel>* among) {
      double x, y;
      const LabelBox b = LabelPlacer::Candidate(anchor, text.extent, side, LabelPlacer::kGap, x, y);
      std::string what;
      for (const PlacedLabel& q : texts)
        if (q.request.text != text.text && (!among || Find(*among, q.request.text)) &&
            b.Overlaps(q.box, LabelPlacer::RoomBeside(text, q.request), LabelPlacer::kSpacing))
          what += "[" + q.request.text + "]";
      for (size_t i = 0; i < drawn.size(); ++i)
        if (b.Overlaps(drawn[i])) what += "(" + std::to_string(i) + ")";
      if (MeetsAny(b, lines)) what += "track";
      if (b.Overlaps(display) || b.Overlaps(box)) what += "reserved";
      if (!above(b.left, b.bottom) || !above(b.right, b.bottom)) what += "ground";
      if (!b.Within(LabelBox{0, 0, width, height})) what += "edge";
      return what;
    };
    LabelPlacer placer;
    std::vector<PlacedLabel> before;
    std::vector<LabelRequest> submittedBefore;
    std::vector<LabelBox> markersBefore;
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      placer.Begin(width, height, above);
      placer.Reserve(display);
      track.AvoidIn(placer, width, height);
      placer.Reserve(box, true);
      for (const LabelBox& m : markers) placer.Avoid(m);
      lines = track.Pieces(width, height);
      std::vector<LabelRequest> submitted;
      auto submit = [&](LabelRequest r, double textWidth, bool mustShow) {
        r.extent.right = textWidth;
        r.wordSpace = 4.0;
        r.mustShow = mustShow;
        submitted.push_back(r);
        placer.Submit(r);
      };
      LabelRequest name = Text(0, 0, LabelRank::SelectedName, 0, "SELECTED");
      name.anchor = box;
      submit(name, 60, true);
      const char* letters[] = {"N", "E", "S", "W"};
      for (int i = 0; i < 4; ++i) {
        LabelRequest letter = Text(100 + 200 * i, 60, LabelRank::Compass, i, letters[i]);
        letter.sides = LabelPlacer::Preferring({LabelSide::Above, LabelSide::AboveRight, LabelSide::AboveLeft});
        submit(letter, 9, true);
      }
      submit(Text(track.x, track.y, LabelRank::RiseSet, 0, "Rise 18:53:25"), 90, true);
      for (int k = 1; k <= 8; ++k)
        submit(Text(track.X(60 * k), track.Y(60 * k), LabelRank::TimeLabel, k, "18:5" + std::to_string(k) + ":00"),
               56, false);
      for (size_t i = 0; i < markers.size(); ++i) {
        LabelRequest r = Text(0, 0, LabelRank::SatelliteName, static_cast<double>(i), "SAT " + std::to_string(i));
        r.anchor = markers[i];
        r.key = std::to_string(i);
        submit(r, 42, false);
      }
      for (int i = 0; i < 20; ++i)
        submit(Text(40 * i, 480 - 21 * i, LabelRank::GridNumber, i, std::to_string(3 * i) + "\xB0"), 24, false);
      const std::vector<PlacedLabel>& placed = placer.Place();
      if (frame == 1) {
        for (size_t k = 0; k < submitted.size(); ++k) {
          const LabelRequest& r = submitted[k];
          SCOPED_TRACE(r.text);
          const PlacedLabel* now = Find(placed, r.text);
          const PlacedLabel* last = Find(before, r.text);
          if (!now && !last) continue;
          if (now && last && now->side == last->side) {
            ++kept;
            continue;
          }
          const std::vector<LabelSide>& sides = r.sides.empty() ? LabelPlacer::UsualSides() : r.sides;
          bool changed = false;
          for (LabelSide side : sides) {
            if (last && side != last->side) continue;
            changed = changed || meets(r, r.anchor, side, placed, markers, last ? &before : nullptr) !=
                                     meets(submittedBefore[k], submittedBefore[k].anchor, side, before, markersBefore,
                                           nullptr);
          }
          EXPECT_TRUE(changed) << (now && last ? "changed sides" : now ? "came" : "went")
                               << " with nothing near it changed";
        }
      }
      before = placed;
      submittedBefore = submitted;
      markersBefore = markers;
      // A second later: the satellites drifted by less than a pixel.
      for (LabelBox& m : markers) {
        const double dx = drift(random), dy = drift(random);
        m = LabelBox{m.left + dx, m.bottom + dy, m.right + dx, m.top + dy};
      }
    }
  }
  EXPECT_GT(kept, 500);
}

// A satellite low in empty sky is named, however long its name. Over the sky view's straight
// horizon, turned by an equatorial mount so that it rises towards the window's middle, a long name
// of a satellite near the window's edge has no side there: every side reaches under the ground or
// out of the window. Over the chart's horizon circle, near the top of its rim, the circle's curve
// leaves a long name no side inside it. There the name moves out from its marker, up from the
// sky's ground or in from the chart's rim, clear of both, rather than be left out: by its own length
// at most, which is enough for a horizon turned by up to 45 degrees. A window of 1180 x 700 pixels;
// a name 36 pixels high (the view's font at size 30) and 300 wide.
TEST(LabelPlacer, ALoneLowSatelliteIsNamed) {
  constexpr int width = 1180, height = 700;
  constexpr double cx = 590, cy = 350, radius = 340;
  const struct {
    const char* what;
    bool chart;
    double tilt;  // degrees the sky's horizon rises by to the right, through the window's centre
    double x;     // the marker's column on the sky's horizon, or its angle on the chart's rim
    double lift;  // pixels the marker's point lies above the horizon, or inside the rim
  } cases[] = {
      {"a level horizon", false, 0, 300, 4},
      {"a horizon rising 10 degrees to the right, near the left edge", false, 10, 30, 4},
      {"a horizon rising 10 degrees to the left, near the right edge", false, -10, 1150, 4},
      {"a horizon rising 20 degrees to the right, near the left edge", false, 20, 30, 4},
      {"a horizon rising 44 degrees to the left, near the right edge", false, -44, 900, 4},
      {"the chart's rim at its top", true, 0, 90, 2},
      {"the chart's rim at its bottom", true, 0, 270, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double t = c.tilt * 3.14159265358979 / 180, a = c.x * 3.14159265358979 / 180;
    auto sky = [&](double x, double y) { return y - cy > (x - cx) * std::tan(t); };
    auto chart = [&](double x, double y) { return std::hypot(x - cx, y - cy) < radius; };
    const double x = c.chart ? cx + (radius - c.lift) * std::cos(a) : c.x;
    const double y = c.chart ? cy + (radius - c.lift) * std::sin(a) : cy + (c.x - cx) * std::tan(t) + c.lift;
    LabelPlacer placer;
    if (c.chart)
      placer.Begin(width, height, chart);
    else
      placer.Begin(width, height, sky);
    const LabelBox marker{x - 10, y - 5, x + 10, y + 5};
    placer.Avoid(marker);
    LabelRequest name = Text(0, 0, LabelRank::SatelliteName, 0, "LONE");
    name.anchor = marker;
    name.extent = LabelBox{0, -7, 300, 29};
    placer.Submit(name);
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_EQ(placed.size(), 1u);
    const LabelBox& b = placed[0].box;
    EXPECT_TRUE(b.Within(LabelBox{0, 0, width, height}));
    EXPECT_FALSE(b.Overlaps(marker));
    for (double px : {b.left, b.right})
      for (double py : {b.bottom, b.top})
        EXPECT_TRUE(c.chart ? chart(px, py) : sky(px, py)) << "beyond the horizon at " << px << "," << py;
    // Near its marker: at most its length beyond the gap.
    EXPECT_LE(std::max({b.left - marker.right, marker.left - b.right, b.bottom - marker.top, marker.bottom - b.top}),
              LabelPlacer::kGap + 300 + 1e-9);
  }
}

// From one frame to the next a text keeps the side it stood on while that side is still allowed,
// even where a side before it in its order has come free; it moves only when its side is no longer
// allowed, or when its point has jumped far. Each case places a scene in a few frames, a text's point
// moving between them.
TEST(LabelPlacer, ATextKeepsItsSideFromFrameToFrameUntilItMayNoLonger) {
  struct Frame {
    double x, y;  // the text's point
    LabelRank rank;
    LabelSide side;  // where it stands
  };
  const struct {
    const char* what;
    bool box;  // a selection box round (117, 57)
    std::vector<Frame> frames;
  } cases[] = {
      {"at the right edge, left of its point; a pixel back, its first side would fit again",
       false,
       {{158, 50, LabelRank::SatelliteName, LabelSide::LeftUp}, {157, 50, LabelRank::SatelliteName, LabelSide::LeftUp}}},
      {"a pixel on, its side leaves the window: the side nearest where it stood, over its point",
       false,
       {{157, 50, LabelRank::SatelliteName, LabelSide::RightUp},
        {158, 50, LabelRank::SatelliteName, LabelSide::AboveRight}}},
      {"a time label no longer one of the two nearest the satellite is the same text",
       false,
       {{158, 50, LabelRank::NearTimeLabel, LabelSide::LeftUp}, {157, 50, LabelRank::TimeLabel, LabelSide::LeftUp}}},
      {"a time label whose point crosses the selection box: beside the box on the side it came from, until the "
       "box is in the way",
       true,
       {{95, 57, LabelRank::NearTimeLabel, LabelSide::LeftUp},
        {101, 57, LabelRank::NearTimeLabel, LabelSide::LeftUp},
        {120, 57, LabelRank::NearTimeLabel, LabelSide::LeftUp},
        {137, 57, LabelRank::NearTimeLabel, LabelSide::RightUp}}},
      {"a point that jumped an eighth of the window's width away chooses afresh",
       false,
       {{158, 50, LabelRank::SatelliteName, LabelSide::LeftUp},
        {133, 50, LabelRank::SatelliteName, LabelSide::LeftUp},
        {107, 50, LabelRank::SatelliteName, LabelSide::RightUp}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelPlacer placer;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE(f);
      const Frame& frame = c.frames[f];
      placer.Begin(kWidth, kHeight, AboveHorizon);
      if (c.box) placer.Reserve(LabelBox{100, 40, 134, 74}, true);
      placer.Submit(Text(frame.x, frame.y, frame.rank, 0, "19:10:00"));
      const std::vector<PlacedLabel>& placed = placer.Place();
      ASSERT_EQ(placed.size(), 1u);
      EXPECT_EQ(static_cast<int>(placed[0].side), static_cast<int>(frame.side));
      double x, y;
      const LabelBox expected = LabelPlacer::Candidate(placed[0].request.anchor, placed[0].request.extent,
                                                       frame.side, LabelPlacer::kGap, x, y);
      ExpectBox(placed[0].box, expected.left, expected.bottom);
    }
  }

  // Two texts of the same words (a grid's number at two places) each keep their own side: pushed off
  // their first sides in the first frame, by an area on the right of one and a text over the other.
  LabelPlacer placer;
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    placer.Begin(kWidth, kHeight);
    if (frame == 0) {
      placer.Reserve(LabelBox{55, 40, 70, 70});
      LabelRequest over = Text(140, 52, LabelRank::SelectedName, 0, "over");
      over.sides = {LabelSide::Above};
      placer.Submit(over);
    }
    placer.Submit(Text(50 + frame, 50, LabelRank::GridNumber, 0, "30\xB0"));
    placer.Submit(Text(140 + frame, 50, LabelRank::GridNumber, 1, "30\xB0"));
    const std::vector<PlacedLabel>& placed = placer.Place();
    ASSERT_EQ(placed.size(), frame == 0 ? 3u : 2u);
    const size_t first = frame == 0 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(placed[first].side), static_cast<int>(LabelSide::LeftUp));
    EXPECT_EQ(static_cast<int>(placed[first + 1].side), static_cast<int>(LabelSide::RightDown));
  }
}

// The same crowded scene again with every point moved a pixel, as a turning view or the running
// clock moves it: every text that stood somewhere in the first frame keeps its side in the second
// unless that side is no longer allowed there (outside the window, under the ground, over the head-up
// display or a text placed before it).
TEST(LabelPlacer, ACrowdMovedAPixelKeepsItsSidesWhereverTheyAreStillAllowed) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> along(0.0, kWidth), height(kHorizon - 5.0, kHeight);
  std::uniform_int_distribution<int> rank(0, static_cast<int>(LabelRank::ConstellationName));
  const LabelBox display{0.0, 80.0, 60.0, 100.0};
  int moved = 0, kept = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<LabelRequest> scene;
    for (int i = 0; i < 30; ++i) {
      LabelRequest r = Text(along(random), height(random), static_cast<LabelRank>(rank(random)), i,
                            "text " + std::to_string(i));
      r.wordSpace = 3.0;
      scene.push_back(r);
    }
    LabelPlacer placer;
    std::vector<PlacedLabel> before;
    for (const double shift : {0.0, 1.0, -1.0}) {
      placer.Begin(kWidth, kHeight, AboveHorizon);
      placer.Reserve(display);
      for (LabelRequest r : scene) {
        r.anchor = LabelBox{r.anchor.left + shift, r.anchor.bottom - shift, r.anchor.right + shift,
                            r.anchor.top - shift};
        placer.Submit(r);
      }
      const std::vector<PlacedLabel>& placed = placer.Place();
      for (size_t i = 0; i < placed.size(); ++i) {
        const PlacedLabel* last = Find(before, placed[i].request.text);
        if (!last) continue;
        if (last->side == placed[i].side) {
          ++kept;
          continue;
        }
        ++moved;
        // Its old side here: not allowed.
        double x, y;
        const LabelBox old = LabelPlacer::Candidate(placed[i].request.anchor, placed[i].request.extent, last->side,
                                                    LabelPlacer::kGap, x, y);
        bool allowed = old.Within(LabelBox{0, 0, kWidth, kHeight}) && old.bottom > kHorizon && !old.Overlaps(display);
        for (size_t j = 0; j < i && allowed; ++j)
          allowed = !old.Overlaps(placed[j].box, LabelPlacer::RoomBeside(placed[i].request, placed[j].request),
                                  LabelPlacer::kSpacing);
        EXPECT_FALSE(allowed) << placed[i].request.text << " left a side it could keep";
      }
      before = placed;
    }
  }
  EXPECT_GT(kept, 100);
}

}  // namespace
