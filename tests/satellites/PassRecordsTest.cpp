// Pass records and the growth of their track arrays.
#include <gtest/gtest.h>

#include "satellites/PassRecords.h"

namespace {

TEST(PassRecords, TrackGrowsToTwiceTheCountAndKeepsItsSegments) {
  CRiseSet pass(3, 2460000.1, 2460000.2, 7);
  EXPECT_EQ(pass.track->count, 0);
  EXPECT_EQ(pass.track->capacity, 0);
  EXPECT_EQ(pass.track->items, nullptr);
  // A full array grows to twice the count it is about to hold: the third segment finds 2 of 2
  // places taken and gets 2 * 3 = 6, the seventh gets 14, the fifteenth 30. The rows {2, 2} and
  // {6, 6} check that filling the last place does not grow it yet.
  struct {
    int after, capacity;
  } growth[] = {{1, 2}, {2, 2}, {3, 6}, {6, 6}, {7, 14}, {15, 30}};
  int added = 0;
  for (const auto& g : growth) {
    while (added < g.after) {
      TrackSegment s;
      // The values follow from the index, on the line y = 2x - 1, so a misplaced segment shows:
      // index 4 runs from (4, 7) to (5, 9).
      s.Set(added, added + 0.5, 2.0, -1.0, added, added + 1, 2.0 * added - 1, 2.0 * added + 1);
      pass.track->Add(s);
      ++added;
    }
    EXPECT_EQ(pass.track->count, g.after);
    EXPECT_EQ(pass.track->capacity, g.capacity) << g.after;
  }
  for (int i = 0; i < added; ++i) {
    const TrackSegment& s = pass.track->items[i];
    EXPECT_EQ(s.startJd, i);
    EXPECT_EQ(s.endJd, i + 0.5);
    EXPECT_EQ(s.slope, 2.0);
    EXPECT_EQ(s.intercept, -1.0);
    EXPECT_EQ(s.x1, i);
    EXPECT_EQ(s.y2, 2.0 * i + 1);
  }
  TrackSegment copy(pass.track->items[4]);
  TrackSegment other;
  EXPECT_EQ(&other.Assign(copy), &other);
  EXPECT_EQ(other.x2, 5.0);
  // Clearing gives up the capacity too, while the pass keeps its own fields.
  pass.track->Clear();
  EXPECT_EQ(pass.track->count, 0);
  EXPECT_EQ(pass.track->capacity, 0);
  EXPECT_EQ(pass.satIndex, 3);
  EXPECT_EQ(pass.passNumber, 7);
  EXPECT_EQ(pass.end, 2460000.2);
}

TEST(PassRecords, AListOwnsItsPasses) {
  // Destroying the list destroys every pass and its track (checked under the address sanitizer).
  RiseSetList list;
  for (int i = 0; i < 5; ++i) {
    // No delete follows, since the list takes the pass over. Pass 0 gets no segments, which covers
    // a track that never grew.
    auto* pass = new CRiseSet(i, 1.0 * i, 0.0, i);
    TrackSegment s;
    for (int k = 0; k < i; ++k) pass->track->Add(s);
    list.Add(pass);
  }
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Item(4)->track->count, 4);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
