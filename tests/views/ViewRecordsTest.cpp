// The growable point array of the figure segments.
#include <gtest/gtest.h>

#include "views/ViewRecords.h"

TEST(XYZArray, GrowsToTwiceTheNewCountKeepingItsPointsAndClearingKeepsTheBuffer) {
  XYZArray points;
  const int capacities[] = {2, 2, 6, 6, 6, 6, 14};
  for (int i = 0; i < 7; ++i) {
    points.Add(XYZ(i, -i, 0.25));
    EXPECT_EQ(points.Count(), i + 1);
    EXPECT_EQ(points.Capacity(), capacities[i]) << i;
  }
  for (int i = 0; i < 7; ++i) EXPECT_EQ(points[i], XYZ(i, -i, 0.25));
  const XYZ* buffer = points.Data();
  points.Clear();
  EXPECT_EQ(points.Count(), 0);
  EXPECT_EQ(points.Capacity(), 14);
  points.Add(XYZ(9, 9, 9));
  EXPECT_EQ(points.Data(), buffer);
  EXPECT_EQ(points[0], XYZ(9, 9, 9));
}
