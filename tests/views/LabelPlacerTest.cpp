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
