// The small value types and containers: vectors, point arrays, pointer arrays and owning lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/AngleConstants.h"
#include "core/PtrArray.h"
#include "core/XYZ.h"

namespace {

// Pins down exact results of vector arithmetic, the angle constants and the growth, removal,
// sorting and ownership rules of the containers. PtrArray is tested with small integers cast to
// pointers, so nothing stands behind the items, and the comparators read those integers back.
// TypedPtrList keeps its items in a PtrArray reached through its array member and adds deletion,
// which Counted makes visible. The sort tests share global keys and counters and the list tests
// share Counted's static counters, so a test sets what it relies on before it starts.
TEST(XYZTest, ArithmeticCrossAndLength) {
  XYZ a(1, 2, 3), b(4, -5, 6);
  EXPECT_EQ(a + b, XYZ(5, -3, 9));
  EXPECT_EQ(a - b, XYZ(-3, 7, -3));
  EXPECT_EQ(a * 2.0, XYZ(2, 4, 6));
  EXPECT_EQ(b / 2.0, XYZ(2, -2.5, 3));
  EXPECT_EQ(XYZ(1, 0, 0).Cross(XYZ(0, 1, 0)), XYZ(0, 0, 1));
  EXPECT_EQ(a.Cross(b), XYZ(2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4));
  EXPECT_DOUBLE_EQ(XYZ(3, 0, 4).Length(), 5.0);
  EXPECT_DOUBLE_EQ(a.LengthSquared(), 14.0);
  // Operands are not changed.
  EXPECT_EQ(a, XYZ(1, 2, 3));
}

TEST(XYZTest, NormalizeKeepsZeroVectorZero) {
  XYZ v(3, 0, 4);
  v.Normalize();
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.y, 0.0);
  EXPECT_DOUBLE_EQ(v.z, 0.8);
  // Dividing by the length 0 would give NaN, so Normalize has to treat this vector apart.
  XYZ zero;
  zero.Normalize();
  EXPECT_EQ(zero, XYZ(0, 0, 0));
  EXPECT_FALSE(std::isnan(zero.x));
}

TEST(XYZTest, ComparisonIsExactAndNanIsUnequal) {
  EXPECT_TRUE(XYZ(1, 2, 3) == XYZ(1, 2, 3));
  EXPECT_TRUE(XYZ(1, 2, 3) != XYZ(1, 2, 3.0000000001));
  XYZ n(NAN, 0, 0);
  // Comparing the object with itself shows that equality goes by the components and not by the
  // address.
  EXPECT_FALSE(n == n);
  EXPECT_TRUE(n != n);
}

TEST(XYZTest, DerivedClassesDestroyThroughBase) {
  static int destroyed = 0;
  struct Tagged : XYZ {
    ~Tagged() override { ++destroyed; }
  };
  XYZ* p = new Tagged;
  delete p;
  EXPECT_EQ(destroyed, 1);
}

TEST(AngleConstantsTest, ValuesAreCompileTimeConstants) {
  static_assert(kDegToRad * 180.0 == kPi, "degrees to radians");
  static_assert(kTwoPi == 2 * kPi, "full circle");
  EXPECT_DOUBLE_EQ(kDegToRad, 0.017453292519943295);
  EXPECT_DOUBLE_EQ(kRadToDeg, 57.29577951308232);
  EXPECT_DOUBLE_EQ(kTwoPi, 6.283185307179586);
}

TEST(Coord2DArrayTest, GrowsToTwiceTheNewCountAndKeepsValues) {
  Coord2DArray a;
  struct Step {
    int count, capacity;
  };
  // A full array takes twice the count it is growing to: the 3rd value finds 2 slots and makes 6,
  // the 7th finds 6 and makes 14.
  const Step steps[] = {{1, 2}, {2, 2}, {3, 6}, {6, 6}, {7, 14}};
  int added = 0;
  for (const Step& s : steps) {
    while (added < s.count) {
      a.Add(Coord2D(added, -added));
      ++added;
    }
    EXPECT_EQ(a.count, s.count);
    EXPECT_EQ(a.capacity, s.capacity) << "after " << s.count << " values";
  }
  for (int i = 0; i < a.count; ++i) {
    EXPECT_EQ(a.items[i].first, i);
    EXPECT_EQ(a.items[i].second, -i);
  }
  Coord2DArray copy(a);
  a.Clear();
  EXPECT_EQ(a.items, nullptr);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.capacity, 0);
  ASSERT_EQ(copy.count, 7);
  EXPECT_EQ(copy.items[6].first, 6);
}

void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

// The capacities fit 2 * count + 1 at the count that reallocates: 3 at 1, 9 at 4, 21 at 10.
TEST(PtrArrayTest, GrowthSequenceFromEmpty) {
  PtrArray a;
  EXPECT_EQ(a.items, nullptr);
  // Capacity after each count: reallocation at counts 1, 4, 10, 22.
  const int expected[] = {3, 3, 3, 9, 9, 9, 9, 9, 9, 21, 21};
  for (int i = 0; i < 11; ++i) {
    a.Add(P(i + 1));
    EXPECT_EQ(a.count, i + 1);
    EXPECT_EQ(a.capacity, expected[i]) << "count " << i + 1;
  }
  for (int i = 0; i < 11; ++i) EXPECT_EQ(a.items[i], P(i + 1));
}

TEST(PtrArrayTest, RemoveAtReallocatesToExactSizeAndIgnoresBadIndices) {
  PtrArray a;
  for (int i = 1; i <= 4; ++i) a.Add(P(i));
  a.RemoveAt(-1);
  a.RemoveAt(4);
  EXPECT_EQ(a.count, 4);
  a.RemoveAt(1);
  ASSERT_EQ(a.count, 3);
  EXPECT_EQ(a.capacity, 3);
  EXPECT_EQ(a.items[0], P(1));
  EXPECT_EQ(a.items[1], P(3));
  EXPECT_EQ(a.items[2], P(4));
  // The higher index goes first, so the lower one still names the same item: 1, 3, 4 becomes 1, 3
  // and then 3.
  a.RemoveAt(2);
  a.RemoveAt(0);
  ASSERT_EQ(a.count, 1);
  EXPECT_EQ(a.capacity, 1);
  EXPECT_EQ(a.items[0], P(3));
  // The last item: count drops, the block stays.
  a.RemoveAt(0);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.capacity, 1);
  EXPECT_NE(a.items, nullptr);
  a.Add(P(9));
  EXPECT_EQ(a.items[0], P(9));
}

// Receives the addresses of two slots, as a qsort comparator does, so one dereference gives the
// stored value. Comparing avoids a difference that might not fit an int.
int CompareSlots(const void* a, const void* b) {
  intptr_t x = reinterpret_cast<intptr_t>(*static_cast<void* const*>(a));
  intptr_t y = reinterpret_cast<intptr_t>(*static_cast<void* const*>(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

TEST(PtrArrayTest, SortShrinksToCountAndLeavesEmptyArrayAlone) {
  PtrArray empty;
  empty.Sort(CompareSlots);
  EXPECT_EQ(empty.items, nullptr);
  EXPECT_EQ(empty.capacity, 0);

  PtrArray a;
  for (int v : {30, 10, 20, 5}) a.Add(P(v));
  a.RemoveAt(3);  // capacity 3 now; grow it again
  a.Add(P(7));
  a.Add(P(1));
  // Four items left room for 9, the removal cut that to 3, and the 4th item of the refill made it
  // 9 again; Sort then trims to the 5 in use.
  EXPECT_EQ(a.capacity, 9);
  a.Sort(CompareSlots);
  EXPECT_EQ(a.capacity, 5);
  const intptr_t want[] = {1, 7, 10, 20, 30};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.items[i], P(want[i]));
}

// Items are addresses into a table of keys with many equal keys, so that stability shows; the
// comparator counts its calls and sets the stop at a chosen call.
std::vector<int> g_keys;
std::atomic<bool> g_sortStop{false};
// The count is raised before it is compared, so neither -1 nor 0 is ever matched; a stop before
// the first comparison has to be set on the flag directly.
long long g_compares = 0, g_stopAt = -1;
int CompareKeys(const void* a, const void* b) {
  if (++g_compares == g_stopAt) g_sortStop = true;
  const int x = g_keys[reinterpret_cast<intptr_t>(*static_cast<void* const*>(a))];
  const int y = g_keys[reinterpret_cast<intptr_t>(*static_cast<void* const*>(b))];
  return x < y ? -1 : (x > y ? 1 : 0);
}

TEST(PtrArrayTest, SortKeepsEqualItemsInOrderAtEverySize) {
  for (int n : {1, 2, 255, 256, 257, 1000, 5000, 70000}) {
    SCOPED_TRACE(n);
    g_keys.resize(n);
    // 97 keys share up to 70000 items, so ties are plentiful. The product is an int and stays
    // within 32 bits for i up to 271181, which also covers the 200000 items of the next test.
    for (int i = 0; i < n; ++i) g_keys[i] = (i * 7919) % 97;
    PtrArray a;
    std::vector<intptr_t> expected;
    for (int i = 0; i < n; ++i) a.Add(P(i)), expected.push_back(i);
    std::stable_sort(expected.begin(), expected.end(), [](intptr_t x, intptr_t y) { return g_keys[x] < g_keys[y]; });
    g_stopAt = -1;
    g_sortStop = false;
    ASSERT_TRUE(a.Sort(CompareKeys, &g_sortStop));
    ASSERT_EQ(a.count, n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(a.items[i], P(expected[i])) << "slot " << i;
  }
}

// A stop at any moment of a long sort ends it after at most one more piece of comparisons, and the
// items keep the order they had (the list owns them: none may be lost or doubled).
TEST(PtrArrayTest, AStopEndsASortWithinOnePieceAndLeavesTheItemsAsTheyWere) {
  const int n = 200000;
  g_keys.resize(n);
  for (int i = 0; i < n; ++i) g_keys[i] = (i * 7919) % 1009;
  // The largest value must stay below the comparisons a full sort of this size makes, or Sort
  // finishes and returns true.
  for (long long stopAt : {0LL, 1LL, 1500LL, 400000LL, 3000000LL}) {
    SCOPED_TRACE(stopAt);
    PtrArray a;
    for (int i = 0; i < n; ++i) a.Add(P(i));
    g_compares = 0;
    g_stopAt = stopAt;
    g_sortStop = stopAt == 0;
    EXPECT_FALSE(a.Sort(CompareKeys, &g_sortStop));
    EXPECT_LE(g_compares - stopAt, PtrArray::kSortPiece);
    ASSERT_EQ(a.count, n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(a.items[i], P(i)) << "slot " << i;
  }
}

TEST(PtrArrayTest, AllocGivesNullSlotsAndNeverCountsPastCapacity) {
  PtrArray a;
  for (int i = 1; i <= 3; ++i) a.Add(P(i));
  // The old items are dropped, yet the count keeps 3 because 5 slots can hold it; Alloc(2) then
  // cuts it to 2.
  a.Alloc(5);
  EXPECT_EQ(a.capacity, 5);
  EXPECT_EQ(a.count, 3);  // the loaders fill the slots and then set the count
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.items[i], nullptr) << "slot " << i;
  a.Alloc(2);
  EXPECT_EQ(a.count, 2);
  a.Alloc(0);
  EXPECT_EQ(a.items, nullptr);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.capacity, 0);
}

// The source has 9 slots for its 4 items; the copy does not inherit the spare ones.
TEST(PtrArrayTest, CopyTakesCountAsCapacity) {
  PtrArray a;
  for (int i = 1; i <= 4; ++i) a.Add(P(i));
  PtrArray b(a);
  EXPECT_EQ(b.count, 4);
  EXPECT_EQ(b.capacity, 4);
  EXPECT_NE(b.items, a.items);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.items[i], P(i + 1));
}

// live shows leaks, and destroyed shows how many destructors ran even where live happens to
// balance.
struct Counted {
  static int live;
  static int destroyed;
  int value = 0;
  Counted() { ++live; }
  explicit Counted(int v) : value(v) { ++live; }
  virtual ~Counted() {
    --live;
    ++destroyed;
  }
};
int Counted::live = 0;
int Counted::destroyed = 0;

class CountedList : public TypedPtrList<Counted> {};

TEST(TypedPtrListTest, ClearDeletesEachItemOnceAndAgainDoesNothing) {
  Counted::live = Counted::destroyed = 0;
  CountedList list;
  for (int i = 0; i < 5; ++i) list.Add(new Counted(i));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list[3]->value, 3);
  list.Clear();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(Counted::destroyed, 5);
  EXPECT_EQ(list.Count(), 0);
  list.Clear();
  EXPECT_EQ(Counted::destroyed, 5);
}

TEST(TypedPtrListTest, ClearAfterAllocDeletesNothingThatWasNeverStored) {
  // A loader that sizes the array first and then fails half-way must leave a list that clears safely.
  Counted::live = Counted::destroyed = 0;
  CountedList list;
  list.array->Alloc(8);
  list.array->items[0] = new Counted(1);
  list.array->count = 8;  // as if the loader set the count before filling every slot
  // Slots 1 to 7 are still null from Alloc, so Clear meets one object among the 8 it counts.
  list.Clear();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST(TypedPtrListTest, OwnedBlockIsDeletedAsOneArray) {
  Counted::live = Counted::destroyed = 0;
  CountedList list;
  // Items inside an array from new[] must not be deleted one by one. SetBlock makes Clear release
  // the whole block at once, which runs three destructors.
  Counted* block = new Counted[3];
  for (int i = 0; i < 3; ++i) list.Add(&block[i]);
  list.SetBlock(block);
  list.Clear();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(Counted::destroyed, 3);
  EXPECT_EQ(list.block, nullptr);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TypedPtrListTest, RemoveAtDoesNotDeleteTheItem) {
  Counted::live = Counted::destroyed = 0;
  CountedList list;
  Counted* kept = new Counted(7);
  list.Add(kept);
  list.Add(new Counted(8));
  list.RemoveAt(0);
  EXPECT_EQ(Counted::destroyed, 0);
  EXPECT_EQ(list[0]->value, 8);
  list.Clear();
  // After RemoveAt the object belongs to the caller, and live reaches 0 only with this delete.
  delete kept;
  EXPECT_EQ(Counted::live, 0);
}

}  // namespace
