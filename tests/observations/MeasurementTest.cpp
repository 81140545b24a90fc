// A measurement copied into another (the views keep a copy of their target) keeps everything, its
// station and whether it was found included.
#include <gtest/gtest.h>

#include "observations/Measurement.h"

namespace {

MeasRecord Complete() {
  MeasRecord r;
  r.objectNumber = 25544;
  r.stationNumber = 4353;
  r.SetIntDes("1998-067A  ");
  r.jd = 2461200.3;
  r.raOfDate = 1.25;
  r.decOfDate = -0.5;
  r.magnitude = 3.5;
  r.SetStation(MeasStation(4353, 52.1545, 4.4837, 6.0, "LE", "Leiden"));
  return r;
}

void ExpectSame(const MeasRecord& a, const MeasRecord& b) {
  EXPECT_EQ(a.objectNumber, b.objectNumber);
  EXPECT_EQ(a.stationNumber, b.stationNumber);
  EXPECT_EQ(a.GetIntDes(), b.GetIntDes());
  EXPECT_EQ(a.jd, b.jd);
  EXPECT_EQ(a.raOfDate, b.raOfDate);
  EXPECT_EQ(a.decOfDate, b.decOfDate);
  EXPECT_EQ(a.magnitude, b.magnitude);
  EXPECT_EQ(a.stationFound, b.stationFound);
  const MeasStation s = a.GetStation(), t = b.GetStation();
  EXPECT_EQ(s.number, t.number);
  EXPECT_EQ(s.latitude, t.latitude);
  EXPECT_EQ(s.longitude, t.longitude);
  EXPECT_EQ(s.altitude, t.altitude);
  EXPECT_EQ(s.GetCode(), t.GetCode());
  EXPECT_EQ(s.GetName(), t.GetName());
}

TEST(MeasRecord, ACopyAndAnAssignedRecordKeepEveryFieldAndTheFoundStation) {
  const MeasRecord original = Complete();
  ASSERT_TRUE(original.stationFound);
  ASSERT_EQ(original.GetStation().GetName(), "Leiden");

  MeasRecord copy(original);
  ExpectSame(copy, original);

  // Assigned over a record that found another station, and over a fresh one.
  MeasRecord other;
  other.SetStation(MeasStation(1, -10, 20, 300, "", "Elsewhere"));
  other.Assign(original);
  ExpectSame(other, original);

  MeasRecord fresh;
  EXPECT_FALSE(fresh.stationFound);
  EXPECT_EQ(fresh.stationNumber, -1);
  EXPECT_EQ(fresh.GetIntDes(), "");
  fresh.Assign(original);
  ExpectSame(fresh, original);

  // A record without its station passes that on too.
  MeasRecord unfound;
  unfound.stationNumber = 4711;
  copy.Assign(unfound);
  EXPECT_FALSE(copy.stationFound);
  EXPECT_EQ(copy.GetStation().GetName(), "");
}

}  // namespace
