// A measurement copied into another (the views keep a copy of their target) keeps everything, its
// station and whether it was found included.
#include <gtest/gtest.h>

#include "observations/Measurement.h"

namespace {

// Each value set here differs from what a fresh record holds where the tests below show it
// (station number -1, empty designation), so a field that a copy skips shows up as a difference.
// SetStation also raises stationFound, which the copy has to carry along.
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

// Doubles are compared exactly, not within a tolerance, because copying must not change a value.
// The EXPECT checks don't stop at the first mismatch, so one run reports every differing field. A
// field added to the record is covered only once it is compared here and given a value in
// Complete().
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
  // Without this check the comparisons below could pass with both records lacking a station.
  ASSERT_TRUE(original.stationFound);
  ASSERT_EQ(original.GetStation().GetName(), "Leiden");

  MeasRecord copy(original);
  ExpectSame(copy, original);

  // Assigned over a record that found another station, and over a fresh one.
  MeasRecord other;
  // Number, place, code and name all differ from the Leiden station, so anything left over after
  // Assign is caught.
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
  // Setting the number alone finds no station. The copy still holds Leiden at this point, so
  // Assign has to clear the flag and the name, not merely skip an absent station.
  unfound.stationNumber = 4711;
  copy.Assign(unfound);
  EXPECT_FALSE(copy.stationFound);
  EXPECT_EQ(copy.GetStation().GetName(), "");
}

}  // namespace

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(MeasAngles, WrittenFieldsComeFromTheTurns) {
  // 5h 3m 7.25s is 18187.25 seconds of time; divided by the 86400 in a day it gives about 0.2105
  // turns.
  const MeasRa ra((5 * 3600 + 3 * 60 + 7.25) / 86400.0);
  EXPECT_EQ(ra.GetHours(), 5);
  EXPECT_EQ(ra.GetMinutes(), 3);
  EXPECT_EQ(ra.GetSeconds(), 7);
  EXPECT_EQ(ra.GetMilliseconds(), 250);
  // Seconds of arc become degrees, then turns. The parts read back below are magnitudes, and the
  // sign is told only by GetSign().
  const MeasDec dec(-(12 * 3600 + 30 * 60 + 15.5) / 3600.0 / 360);
  EXPECT_EQ(dec.GetSign(), -1);
  EXPECT_EQ(dec.GetDegreesPart(), 12);
  EXPECT_EQ(dec.GetMinutes(), 30);
  EXPECT_EQ(dec.GetSeconds(), 15);
  EXPECT_EQ(dec.GetMilliseconds(), 500);
  EXPECT_EQ(MeasDec(1e-9).GetSign(), 1);
  // Zero counts as negative, which is why a declination of zero is written "-00:00:00".
  EXPECT_EQ(MeasDec(0).GetSign(), -1);
}

// Rounding comes before the split into fields: 59.9996 s at three digits becomes 60.000 and
// carries to 00:01:00.000, while 23:59:59.96 becomes 24:00:00.0 rather than starting again at
// zero.
TEST(MeasAngles, TextsRoundAndCarryWithoutWrapping) {
  auto Ra = [](double seconds) { return MeasRa(seconds / 86400); };
  auto Dec = [](double arcseconds) { return MeasDec(arcseconds / 3600 / 360); };
  const struct {
    std::string text, expected;
  } cases[] = {
      {Ra(5 * 3600 + 3 * 60 + 7.25).Format(1, true, ":"), "05:03:07.3"},
      {Ra(5 * 3600 + 3 * 60 + 7.25).Format(0, true, ":"), "05:03:07"},
      {Ra(5 * 3600 + 3 * 60 + 7.25).Format(3, true, ":"), "05:03:07.250"},
      {Ra(5 * 3600 + 3 * 60 + 7.25).Format(2, false, " "), "05 03 0725"},
      // Digits other than 0 to 2 mean three.
      {Ra(5 * 3600 + 3 * 60 + 7.25).Format(7, true, ":"), "05:03:07.250"},
      {Ra(23 * 3600 + 59 * 60 + 59.96).Format(1, true, ":"), "24:00:00.0"},
      {Ra(59.9996).Format(3, true, ":"), "00:01:00.000"},
      {Ra(0).Format(1, true, ":"), "00:00:00.0"},
      // Whole seconds that the arithmetic leaves a hair short still print whole.
      {Ra(12 * 3600 + 50).Format(0, true, ":"), "12:00:50"},
      {Ra(12 * 3600 + 50).Format(3, true, ":"), "12:00:50.000"},
      {Dec(0).Format(0, true, ":"), "-00:00:00"},
      {Dec(-(12 * 3600 + 30 * 60 + 15.5)).Format(3, true, ":"), "-12:30:15.500"},
      {Dec(45 * 3600 + 59 * 60 + 59.6).Format(0, true, ":"), "+46:00:00"},
      {Dec(90 * 3600).Format(1, true, ":"), "+90:00:00.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(MeasRecord, TheRecordComputesItsInstantAndPlaceOfDate) {
  // 3h 20m is 12000 of 86400 seconds, or 50 degrees, so raOfDate should be about 0.8727 radians.
  const MeasRa ra((3 * 3600 + 20 * 60) / 86400.0);
  const MeasDec dec(41.5 / 360);
  const MeasRecord r(25544, "1998-067A  ", 4353, MeasDate(2024, 5, 30), MeasTime(17, 29, 39, 920), 0.1, 1,
                     kEpochOfDate, ra, dec, 0.3, 5.5);
  EXPECT_EQ(r.objectNumber, 25544);
  EXPECT_EQ(r.GetIntDes(), "1998-067A  ");
  EXPECT_EQ(r.stationNumber, 4353);
  EXPECT_EQ(r.angleCode, 1);
  EXPECT_EQ(r.epochCode, kEpochOfDate);
  EXPECT_DOUBLE_EQ(r.timeUncertainty, 0.1);
  EXPECT_DOUBLE_EQ(r.posUncertainty, 0.3);
  EXPECT_DOUBLE_EQ(r.magnitude, 5.5);
  // The constructor takes only the station's number; the station itself is attached later.
  EXPECT_FALSE(r.stationFound);
  // 2460460.5 is 0h on 2024 May 30. The tolerance of 1e-9 day is about 0.09 ms, close to the
  // finest step a double can hold at this size.
  EXPECT_NEAR(r.jd, 2460460.5 + (17 * 3600 + 29 * 60 + 39.92) / 86400, 1e-9);
  // Of date: the written place is the place of date.
  EXPECT_NEAR(r.raOfDate, ra.GetTurns() * 2 * kPi, 1e-12);
  EXPECT_NEAR(r.decOfDate, dec.GetTurns() * 2 * kPi, 1e-12);
  EXPECT_EQ(EpochName(kEpochOfDate), "of date");
  EXPECT_EQ(EpochName(kEpochB1950), "B1950");
  // Codes without a name, negative ones included, give an empty text.
  EXPECT_EQ(EpochName(7), "");
  EXPECT_EQ(EpochName(-1), "");
}

}  // namespace
