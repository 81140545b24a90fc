// Element-set columns, epochs, the strict element-set check, Earth models and the result assembly of
// satellite objects.
#include <gtest/gtest.h>

#include <cmath>

#include "TleTestSupport.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "satellites/Satellite.h"
#include "satellites/SatelliteSettings.h"

namespace {

// Taken during static initialisation, before any test applies an Earth model.
const double kXkeBeforeAnyModel = g_sgpXKE;
// The order of dynamic initialisation between source files is unspecified, so these copies are
// right only if the globals already hold their values by then. The EarthModels test compares the
// three copies with what model 1 sets.
const double kQoms2tBeforeAnyModel = g_sgpQOMS2T;
const double kRadiusBeforeAnyModel = g_earthRadius;

const char* kIssName = "ISS (ZARYA)";
// Both lines are exactly 69 columns wide, and the tests below overwrite fields by column position.
// Adding or dropping a blank here would shift those fields and break cases that look unrelated.
const char* kIss1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const char* kIss2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

class SatelliteObjectTest : public ::testing::Test {
 protected:
  // The Earth model lives in globals shared by the tests of the process, so each test starts by
  // setting model 1 again, whatever an earlier one left behind. The null pointer means that no
  // separate record is filled.
  void SetUp() override { ApplyEarthModel(1, nullptr); }
};

TEST_F(SatelliteObjectTest, ReadsTheColumnsOfAnElementSet) {
  CSGP4 sat(kIssName, kIss1, kIss2);
  EXPECT_EQ(sat.GetNoradNumber(), 25544);
  EXPECT_EQ(sat.GetElementSetNumber(), 292);
  EXPECT_EQ(sat.GetEpochText(), "08264.51782528");
  // Columns 10-17 hold "98067A" and two blanks. The year gains its century and a dash, and the
  // padding is kept, so a comparison without the two trailing blanks would fail.
  EXPECT_EQ(sat.GetDesignator(), "1998-067A  ");
  EXPECT_DOUBLE_EQ(sat.GetFirstDerivative(), -0.00002182);
  // The field has an implied decimal point and a power of ten at its end: "-11606-4" is
  // -0.11606e-4, or -1.1606e-5. The eccentricity "0006703" likewise reads as 0.0006703.
  EXPECT_NEAR(sat.GetBstar(), -1.1606e-5, 1e-18);
  EXPECT_NEAR(sat.GetInclination(), 51.6416 * kDegToRad, 1e-15);
  EXPECT_NEAR(sat.GetNode(), 247.4627 * kDegToRad, 1e-15);
  EXPECT_NEAR(sat.GetEccentricity(), 0.0006703, 1e-15);
  EXPECT_NEAR(sat.GetArgPerigee(), 130.5360 * kDegToRad, 1e-15);
  EXPECT_NEAR(sat.GetMeanAnomaly(), 325.0288 * kDegToRad, 1e-15);
  // The element set gives revolutions per day and the getter returns radians per minute, hence the
  // factor of 2 pi over 1440. The first derivative above comes back as printed, without such a
  // conversion.
  EXPECT_NEAR(sat.GetMeanMotion(), 15.72125391 * kTwoPi / 1440.0, 1e-15);
  // 2008 day 264.51782528: 2008 January 0.0 is JD 2454465.5.
  EXPECT_NEAR(sat.GetEpoch(), 2454465.5 + 264.51782528, 1e-8);
  EXPECT_EQ(sat.GetModel(), 1);
  EXPECT_FALSE(sat.IsEnabled());
}

TEST_F(SatelliteObjectTest, NamesAndDesignators) {
  CSGP4 longName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", kIss1, kIss2);
  // The name given has 30 characters and 23 are kept, A to W.
  EXPECT_EQ(longName.GetName(), "ABCDEFGHIJKLMNOPQRSTUVW");
  std::string blank = kIss1;
  // String offset 9 is column 10, so this blanks the whole designator field. The line's check
  // digit no longer matches, which does not matter here because the constructor is called directly
  // instead of the checking factory.
  blank.replace(9, 8, "        ");
  CSGP4 noDesignator("X", blank, kIss2);
  EXPECT_EQ(noDesignator.GetDesignator(), "");
  std::string old = kIss1;
  old.replace(9, 8, "57001B  ");
  EXPECT_EQ(CSGP4("X", old, kIss2).GetDesignator(), "1957-001B  ");
}

TEST_F(SatelliteObjectTest, EpochsAndDragTerms) {
  // The year start is January 0.0, one day before January 1, so that adding the day number gives
  // the date directly: day 1.0 of 2000 is JD 2451544.5.
  EXPECT_DOUBLE_EQ(JdOfYearStart(2000), 2451543.5);
  EXPECT_DOUBLE_EQ(JdOfYearStart(1957), 2435838.5);
  // The epoch is packed as two year digits times 1000 plus the day: 8264.5 is day 264.5 of 2008.
  // The next two checks pin the century change, with 56 read as 2056 and 57 as 1957.
  EXPECT_DOUBLE_EQ(TleEpochToJd(8264.5), 2454465.5 + 264.5);
  EXPECT_DOUBLE_EQ(TleEpochToJd(56001.0), JdOfYearStart(2056) + 1.0);
  EXPECT_DOUBLE_EQ(TleEpochToJd(57001.0), JdOfYearStart(1957) + 1.0);

  // Each field is a sign column, five digits after an implied decimal point, and a signed
  // exponent. For example, " 14311-1" is 0.14311e-1, or 0.014311. The width must stay at eight
  // characters, because the replacement below starts at offset 53 and covers columns 54-61.
  struct Case {
    const char* field;  // columns 54-61
    double bstar;
  } cases[] = {{" 11606-4", 1.1606e-5}, {"-11606-4", -1.1606e-5}, {" 00000-0", 0.0}, {" 28098-4", 2.8098e-5},
               {" 14311-1", 0.014311}};
  for (const Case& c : cases) {
    std::string l1 = kIss1;
    l1.replace(53, 8, c.field);
    EXPECT_NEAR(CSGP4("X", l1, kIss2).GetBstar(), c.bstar, 1e-15) << c.field;
  }
}

TEST_F(SatelliteObjectTest, RejectsMalformedElementSets) {
  std::string l1 = kIss1, l2 = kIss2;
  // Overwrites text from a column counted from 1, as in the error messages, then cuts the old
  // check digit and has a new one computed. Without that, a damaged field would also carry a wrong
  // checksum, and the case could be refused for that instead of for the field.
  auto replaced = [](std::string line, size_t col, const std::string& text) {
    line.replace(col - 1, text.size(), text);
    return kvtest::WithChecksum(line.substr(0, 68));
  };
  // Each case breaks one rule and names the place the message must report. For the epoch days, 400
  // is too large for any year, 366.0 is too large for 2023 with its 365 days, and 0.5 comes before
  // day 1.0.
  struct Case {
    std::string line1, line2;
    const char* reason;
  } cases[] = {
      {l1, "", "line 2: the line is missing"},
      {"", l2, "line 1: the line is missing"},
      {l1, "3" + l2.substr(1), "line 2, columns 1-2: the line does not begin with its number 2 and a blank: \"3 \""},
      {l2, l1, "line 1, columns 1-2: the line does not begin with its number 1 and a blank: \"2 \""},
      {l1.substr(0, 68) + "0", l2, "line 1, column 69: the check digit is \"0\", the columns add up to"},
      {l1, l2.substr(0, 68) + "0", "line 2, column 69: the check digit is \"0\", the columns add up to"},
      {l1, l2.substr(0, 60), "line 2, column 61: the line ends after 60 columns, 69 expected"},
      {l1, l2 + "\x01", "line 2, column 70: the line has 70 columns, 69 expected; beyond column 69: \"\\x01\""},
      {replaced(l1, 21, "2A4"), l2, "line 1, columns 21-32: epoch day is not a number: \"2A4.51782528\""},
      // Epoch days outside their year would move the epoch into another one without a word.
      {replaced(l1, 19, "08400.00000000"), l2, "line 1, columns 21-32: epoch day is no day of 2008"},
      {replaced(l1, 19, "23366.00000000"), l2, "line 1, columns 21-32: epoch day is no day of 2023"},
      {replaced(l1, 19, "00000.50000000"), l2, "line 1, columns 21-32: epoch day is no day of 2000"},
      {replaced(l1, 54, " 1x606-4"), l2, "line 1, columns 54-61: drag term is not a number"},
      {l1, replaced(l2, 9, " 51.6x16"), "line 2, columns 9-16: inclination is not a number"},
      {l1, replaced(l2, 27, "00o6703"), "line 2, columns 27-33: eccentricity is not a number"},
      {l1, replaced(l2, 53, "           "), "line 2, columns 53-63: mean motion is not a number"},
      {l1, replaced(l2, 53, "-15.7212539"), "line 2, columns 53-63: mean motion must be positive"},
      {l1, replaced(l2, 3, "25545"), "line 2, columns 3-7: catalogue number \"25545\" differs from line 1's \"25544\""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto sat = MakeSatelliteFromTle("X", c.line1, c.line2, 2, nullptr, true, error);
    EXPECT_FALSE(sat) << c.reason;
    // The reason is looked for as a part of the message, so an entry may stop before the text that
    // varies, such as the sum after "the columns add up to".
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
  }
  // Line ends and trailing blanks are no fault; the checksum check can be switched off.
  std::string error;
  // Blanks, carriage returns and line feeds after column 69 pass, while the table above has a
  // control byte in column 70 refused.
  EXPECT_TRUE(MakeSatelliteFromTle(kIssName, l1 + " \r\n", l2 + "\r", 2, nullptr, true, error)) << error;
  EXPECT_TRUE(MakeSatelliteFromTle(kIssName, l1.substr(0, 68) + "0", l2, 2, nullptr, false, error)) << error;
  // The last day of a leap year is a day of it.
  EXPECT_TRUE(MakeSatelliteFromTle(kIssName, replaced(l1, 19, "08366.99000000"), l2, 2, nullptr, true, error)) << error;
}

TEST_F(SatelliteObjectTest, FactoryPicksTheTheoryByPeriod) {
  std::string error;
  auto iss = MakeSatelliteFromTle(kIssName, kIss1, kIss2, 2, nullptr, true, error);
  ASSERT_TRUE(iss);
  EXPECT_FALSE(iss->IsDeepSpaceObject());
  std::string l1, l2;
  kvtest::TleFields f;
  // 6.4 rev/day is 225 minutes; just above and just below.
  for (double rev : {6.3, 6.5}) {
    f.revPerDay = rev;
    kvtest::MakeTle(f, l1, l2);
    auto sat = MakeSatelliteFromTle("X", l1, l2, 2, nullptr, true, error);
    ASSERT_TRUE(sat) << error;
    EXPECT_EQ(sat->IsDeepSpaceObject(), rev < 6.4) << rev;
    EXPECT_EQ(IsDeepSpaceTle(l2.c_str()), rev < 6.4) << rev;
  }
}

TEST_F(SatelliteObjectTest, GeostationaryTestBoundaries) {
  struct Case {
    double revPerDay, incl;
    int ecc7;
    bool geo;
  } cases[] = {
      {1.0027, 0.1, 100, true},
      {1.0027, 19.9, 100, true},
      {1.0027, 20.0, 100, false},
      {1.0027, 5.0, 2000000, false},  // eccentricity exactly 0.2
      {1.0027, 5.0, 1999999, true},
      {86400.0 / 79200.0, 1.0, 100, false},  // exactly 22 h
      {86400.0 / 93600.0, 1.0, 100, false},  // exactly 26 h
      {2.0055, 1.0, 100, false},
  };
  for (const Case& c : cases) {
    kvtest::TleFields f;
    f.revPerDay = c.revPerDay;
    f.incl = c.incl;
    f.ecc7 = c.ecc7;
    std::string l1, l2;
    kvtest::MakeTle(f, l1, l2);
    CSDP4 sat("X", l1, l2);
    // Exact periods need the exact mean motion, not the 8 printed decimals.
    if (c.revPerDay == 86400.0 / 79200.0 || c.revPerDay == 86400.0 / 93600.0) {
      // The mean motion in radians per minute is divided by 60 to give radians per second, so the
      // period is in seconds: 79200 for 22 hours and 93600 for 26. These two rows check the period
      // and skip the comparison below.
      double period = kTwoPi / (sat.GetMeanMotion() / 60.0);
      EXPECT_NEAR(period, 86400.0 / c.revPerDay, 0.01);
      continue;
    }
    // The limits are exclusive: an inclination of 19.9 degrees passes and 20.0 does not, and an
    // eccentricity of 0.1999999 passes where 0.2 does not. The row with 2.0055 revolutions a day
    // has a period near 12 hours, far outside the 22 to 26 hour band.
    EXPECT_EQ(IsGeostationary(sat), c.geo) << c.revPerDay << " " << c.incl << " " << c.ecc7;
  }
}

TEST_F(SatelliteObjectTest, EarthModels) {
  EarthConstants rec{};
  ApplyEarthModel(1, &rec);
  // Before any model is applied the propagators already see complete WGS-72 constants, so a
  // satellite made too early is still right rather than divided by zero.
  EXPECT_EQ(kXkeBeforeAnyModel, g_sgpXKE);
  EXPECT_EQ(kQoms2tBeforeAnyModel, g_sgpQOMS2T);
  EXPECT_EQ(kRadiusBeforeAnyModel, g_earthRadius);
  EXPECT_DOUBLE_EQ(g_sgpXKE, 0.07436691613317342);
  EXPECT_DOUBLE_EQ(g_earthRadius, 6378.135);
  EXPECT_DOUBLE_EQ(rec.xke, g_sgpXKE);
  EXPECT_DOUBLE_EQ(rec.tumin, 1.0 / g_sgpXKE);
  EXPECT_DOUBLE_EQ(rec.j3oj2, -2.53881e-6 / 0.001082616);
  EXPECT_DOUBLE_EQ(g_sgpCK2, 0.001082616 / 2);
  EXPECT_DOUBLE_EQ(g_sgpCK4, -0.375 * -1.65597e-6);
  // The third harmonic is negative, -2.53881e-6, and enters here with its sign turned, whereas
  // j3oj2 above keeps the minus. Mixing up the two conventions would reverse the terms built on
  // it.
  EXPECT_DOUBLE_EQ(g_sgpA3OVK2, 2.53881e-6 / g_sgpCK2);
  // Settings 0 and 5 give the same constants as setting 2, so a setting outside 1 and 2 ends up
  // with the larger radius of 6378.137 km.
  for (int setting : {0, 2, 5}) {
    ApplyEarthModel(setting, &rec);
    EXPECT_DOUBLE_EQ(g_sgpXKE, 0.07436685316871385) << setting;
    EXPECT_DOUBLE_EQ(rec.radiusearthkm, 6378.137) << setting;
    EXPECT_DOUBLE_EQ(g_earthFlattening, 0.0033528106647474805) << setting;
    EXPECT_DOUBLE_EQ(rec.ss, 78.0 / 6378.137 + 1.0);
    EXPECT_DOUBLE_EQ(rec.vkmpersec, 6378.137 * rec.xke / 60.0);
  }
  ApplyEarthModel(1, nullptr);
  // A record nobody filled is not used: satellites fall back to the complete WGS-72 record.
  EXPECT_DOUBLE_EQ(DefaultEarthConstants()->xke, 0.07436691613317342);
  // Radius times xke over 60 is 6378.135 * 0.0743669 / 60, about 7.905 km/s. A record left at zero
  // would give 0 here.
  EXPECT_GT(DefaultEarthConstants()->vkmpersec, 7.9);
}

// The model 2 result follows the Earth model it is given: WGS-84 moves the ISS by metres, not km.
TEST_F(SatelliteObjectTest, RevisedModelFollowsItsEarthConstants) {
  // The records are declared before the satellites and so outlive them, whether or not a satellite
  // keeps the pointer it is given.
  EarthConstants k72 = MakeEarthConstants(1), k84 = MakeEarthConstants(2);
  std::string error;
  auto a = MakeSatelliteFromTle(kIssName, kIss1, kIss2, 2, &k72, true, error);
  auto b = MakeSatelliteFromTle(kIssName, kIss1, kIss2, 2, &k84, true, error);
  XYZ pa, va, pb, vb;
  // Propagate takes minutes since the epoch, so this is half a day, long enough for the small
  // difference in constants to show.
  ASSERT_EQ(a->Propagate(720.0, pa, va), 0);
  ASSERT_EQ(b->Propagate(720.0, pb, vb), 0);
  double d = (pa - pb).Length();
  // The lower bound of one metre is what proves that the given record is used: if both satellites
  // read the same globals, the distance would be zero.
  EXPECT_GT(d, 0.001);
  EXPECT_LT(d, 5.0);
}

TEST_F(SatelliteObjectTest, SelectorsFillTheirFieldsOnly) {
  std::string error;
  auto sat = MakeSatelliteFromTle(kIssName, kIss1, kIss2, 2, nullptr, true, error);
  ObserverState obs;
  double jd = sat->GetEpoch() + 0.1;
  obs.Set(50.0, 14.0, 300.0, jd);
  const double kUntouched = 12345.0;
  // Fills the result with a marker so that a field left alone can be told from one set to -1. It
  // walks 14 doubles starting at elevation, so it depends on the layout of SatCalcResult: a field
  // added or moved there means checking this count.
  auto fresh = [&] {
    SatCalcResult r;
    double* p = &r.elevation;
    for (int i = 0; i < 14; ++i) p[i] = kUntouched;
    return r;
  };
  struct Case {
    int selector;
    bool look, sub, sun, rate;
  } cases[] = {
      {0, true, false, false, false}, {1, true, true, false, false}, {2, true, false, true, false},
      {3, true, true, true, false},   {4, false, true, false, false}, {5, false, false, true, false},
      {6, false, true, true, false},  {7, true, false, true, true},   {9, false, false, false, false},
  };
  for (const Case& c : cases) {
    SatCalcResult r = fresh();
    ASSERT_TRUE(sat->Calc(jd, c.selector, &obs, &r)) << c.selector;
    // A group that was not asked for is not treated uniformly: elevation, range, latitude, height
    // and illumination become -1, while range rate and sun angle keep their old value. Callers can
    // therefore not take -1 as the mark for every field.
    EXPECT_EQ(r.elevation == -1, !c.look) << c.selector;
    EXPECT_EQ(r.range == -1, !c.look) << c.selector;
    EXPECT_EQ(r.rangeRate == kUntouched, !c.look) << c.selector;
    EXPECT_EQ(r.latitude == -1, !c.sub) << c.selector;
    EXPECT_EQ(r.height == -1, !c.sub) << c.selector;
    EXPECT_EQ(r.illumination == -1, !c.sun) << c.selector;
    EXPECT_EQ(r.sunAngle == kUntouched, !c.sun) << c.selector;
    // The separation rate has three outcomes: computed for selector 7, -1 for the other selectors
    // with sun data, and untouched without sun data. The two orbit arguments below are written for
    // every selector in the table, even 9.
    if (c.sun) {
      EXPECT_EQ(r.sunSeparationRate == -1, !c.rate) << c.selector;
    } else {
      EXPECT_EQ(r.sunSeparationRate, kUntouched) << c.selector;
    }
    EXPECT_NE(r.argLatitude, kUntouched);
    EXPECT_NE(r.argPerigee, kUntouched);
  }
  // A failed propagation leaves the result as it was: this rocket body decays within the hour.
  auto decaying = MakeSatelliteFromTle("MINOTAUR R/B", "1 28872U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534",
                                       "2 28872  96.4736 157.9986 0303955 244.0492 110.6523 16.46015938 10708", 2,
                                       nullptr, true, error);
  ASSERT_TRUE(decaying) << error;
  SatCalcResult r = fresh();
  EXPECT_FALSE(decaying->Calc(decaying->GetEpoch() + 60.0 / 1440.0, 3, &obs, &r));
  EXPECT_EQ(r.elevation, kUntouched);
  EXPECT_EQ(r.latitude, kUntouched);
  // So does an unknown variant, for every instant.
  sat->Init(4);
  // The result is not refilled after the failed call above, so the marker still in it shows that
  // neither call wrote to the elevation.
  EXPECT_FALSE(sat->Calc(jd, 3, &obs, &r));
  EXPECT_EQ(r.elevation, kUntouched);
}

TEST_F(SatelliteObjectTest, SubPointAndHeights) {
  std::string error;
  for (int model : {1, 2, 3}) {
    auto sat = MakeSatelliteFromTle(kIssName, kIss1, kIss2, model, nullptr, true, error);
    double lat, lon, h;
    // There is no sub-point until a calculation has succeeded; the false return tells the caller
    // that the three outputs are not to be used.
    EXPECT_FALSE(sat->GetSubPoint(lat, lon, h));
    SatCalcResult r;
    // Selector 4 asks for the sub-point alone, so no observer is needed and null may be passed.
    ASSERT_TRUE(sat->Calc(sat->GetEpoch() + 0.25, 4, nullptr, &r));
    ASSERT_TRUE(sat->GetSubPoint(lat, lon, h));
    EXPECT_DOUBLE_EQ(lat, r.latitude);
    EXPECT_DOUBLE_EQ(lon, r.longitude);
    EXPECT_GE(lon, 0.0);
    EXPECT_LT(lon, 360.0);
    EXPECT_LE(std::fabs(lat), 51.7);
    EXPECT_GT(h, 330.0);
    EXPECT_LT(h, 380.0);
    EXPECT_GT(sat->GetApogeeAtEpoch(), sat->GetPerigeeAtEpoch());
    // As a rough check, 15.72 revolutions a day give a semi-major axis near 6731 km. Taking off
    // 4.5 km for the eccentricity and 6378 km for the Earth's radius leaves about 348 km, within
    // the tolerance, which leaves room for the differences between the variants.
    EXPECT_NEAR(sat->GetPerigeeAtEpoch(), 344.0, 15.0) << model;
    EXPECT_NEAR(sat->GetPerigeeNow(), sat->GetPerigeeAtEpoch(), 2.0) << model;
  }
}

TEST_F(SatelliteObjectTest, CloneComputesTheSameAndSeparately) {
  std::string error;
  const char* l1 = "1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814";
  const char* l2 = "2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380";
  for (int model : {1, 2, 3}) {
    auto sat = MakeSatelliteFromTle("MOLNIYA 1-36", l1, l2, model, nullptr, true, error);
    ASSERT_TRUE(sat);
    // This orbit takes about 717 minutes, far above the 225 minute limit, so the clone must also
    // carry the deep-space terms. It is taken before either object propagates, and the positions
    // two days on must be equal exactly, not just closely.
    auto copy = sat->Clone();
    XYZ p1, v1, p2, v2;
    ASSERT_EQ(sat->Propagate(2880.0, p1, v1), 0);
    ASSERT_EQ(copy->Propagate(2880.0, p2, v2), 0);
    EXPECT_EQ(p1, p2) << model;
    EXPECT_EQ(copy->GetModel(), model);
    EXPECT_EQ(copy->GetNoradNumber(), 9880);
  }
}

// The epoch setter moves the whole orbit in time: after Init every variant gives at the new epoch plus
// a quarter day the place the element set gives at its own epoch plus a quarter day, and the epoch's
// date text follows, while the element lines' epoch text stays as written.
TEST_F(SatelliteObjectTest, TheEpochSetterMovesTheOrbitInTime) {
  for (int model : {1, 2, 3}) {
    CSGP4 original(kIssName, kIss1, kIss2), moved(kIssName, kIss1, kIss2);
    original.Init(model);
    const wxString oldDateText = moved.GetEpochDateText();
    // The order matters: the epoch is set first and Init then derives the variant's values from
    // it.
    moved.SetEpoch(2460000);
    moved.Init(model);
    EXPECT_EQ(moved.GetEpoch(), 2460000.0);
    EXPECT_EQ(moved.GetEpochDateText(), FormatLocalDateTimeMs(2460000.0));
    EXPECT_NE(moved.GetEpochDateText(), oldDateText);
    EXPECT_EQ(moved.GetEpochText(), "08264.51782528");
    SatCalcResult r;
    // Selector 9 computes none of the optional groups, so it serves to run the propagation without
    // an observer. The state is then read through GetLastState, and the result record is not
    // looked at.
    ASSERT_TRUE(original.Calc(original.GetEpoch() + 0.25, 9, nullptr, &r));
    ASSERT_TRUE(moved.Calc(2460000.25, 9, nullptr, &r));
    XYZ p1, v1, p2, v2;
    double jd1, jd2;
    original.GetLastState(p1, v1, jd1);
    moved.GetLastState(p2, v2, jd2);
    // So tight a tolerance works because 0.25 is a power of two: added to either Julian date it
    // loses nothing, and both objects are exactly 360 minutes past their epoch. A step such as 0.1
    // day would be rounded differently at the two dates.
    EXPECT_NEAR(p1.x, p2.x, 1e-6) << model;
    EXPECT_NEAR(p1.y, p2.y, 1e-6) << model;
    EXPECT_NEAR(p1.z, p2.z, 1e-6) << model;
  }
}

}  // namespace
