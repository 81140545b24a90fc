// Record layouts of the catalogue files and the shipped zone tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestSupport.h"
#include "astro/CatalogueLayout.h"

using namespace catlayout;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Both vectors must have unit length. Rounding can carry the dot product of equal or opposite
// vectors just past 1 or -1, where acos returns NaN, hence the clamp.
double AngleDeg(const double a[3], const double b[3]) {
  const double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) * 180.0 / kPi;
}

// Built byte by byte because a record contains zeros, which would end a C string. Values above
// 0x7f, such as 0xf6, keep their bit pattern in the cast to char.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

// A change to the generator that alters even the last bit of a coordinate fails here until the
// shipped tables are made again. Star records refer to zones and subzones by number, so catalogues
// and tables have to come from the same geometry.
TEST(ZoneTables, ShippedTablesAreTheGeneratedGeometryByteForByte) {
  const ZoneTables built = BuildGeodesicZones();
  EXPECT_EQ(kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/zonesb.dat")), built.ZoneBytes());
  EXPECT_EQ(kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/zoness.dat")), built.SubZoneBytes());
}

TEST(ZoneTables, GeometryFitsTheProgramsLimits) {
  ZoneTables t;
  std::string error;
  ASSERT_TRUE(t.Load(kvtest::ShippedPath("StarCatalogs/zonesb.dat"), kvtest::ShippedPath("StarCatalogs/zoness.dat"),
                     &error))
      << error;
  EXPECT_EQ(t.ZoneCount(), 492);
  for (int z = 0; z < t.ZoneCount(); ++z) {
    const double* v = t.Zone(z).v;
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-12);
    // An empty zone would have no subzone to file a star in, and 60 is the most that Parse
    // accepts.
    EXPECT_GT(t.SubZonesOf(z).size(), 0u) << "zone " << z;
    EXPECT_LE(t.SubZonesOf(z).size(), 60u) << "zone " << z;
  }
  // A poles-to-poles sample: every direction is filed within the culling margins of its zone and
  // subzone, and the poles themselves (the polar axis is the second component) are covered.
  double worstZone = 0, worstSub = 0;
  // Only the zone centres of this second table are used, as a spread of directions to look up in
  // the shipped one.
  const ZoneTables probe = BuildGeodesicZones(150, 1);
  // ASSERT_GE leaves just the lambda, not the test, which is enough to keep a negative index out
  // of the two lookups that follow it.
  auto check = [&](const double v[3]) {
    int zone, sub;
    t.Locate(v, zone, sub);
    ASSERT_GE(zone, 0);
    ASSERT_GE(sub, 0);
    worstZone = std::fmax(worstZone, AngleDeg(v, t.Zone(zone).v));
    // Locate numbers a subzone within its zone; SubZonesOf turns that into the index in the whole
    // subzone table.
    worstSub = std::fmax(worstSub, AngleDeg(v, t.SubZone(t.SubZonesOf(zone)[sub]).v));
  };
  for (int i = 0; i < probe.ZoneCount(); ++i) check(probe.Zone(i).v);
  const double north[3] = {0, 1, 0}, south[3] = {0, -1, 0};
  check(north);
  check(south);
  // The worst distances have to stay 0.2 and 0.1 degree inside the margins, so the test fails
  // before a star could actually fall outside them.
  EXPECT_LT(worstZone, kZoneMarginDeg - 0.2);
  EXPECT_LT(worstSub, kSubZoneMarginDeg - 0.1);
}

TEST(ZoneTables, ParseAcceptsPartialTailsAndRejectsBrokenTables) {
  const ZoneTables built = BuildGeodesicZones();
  const std::string zones = built.ZoneBytes().substr(0, 2 * kZoneRecordSize);
  // A subzone record is 26 bytes with its zone number in the last two, low byte first. The number
  // is set to 0 below because the table cut to two zones has only zones 0 and 1.
  const std::string sub = built.SubZoneBytes().substr(0, kSubZoneRecordSize);
  std::string sub0 = sub;
  sub0[24] = 0;  // zone 0
  sub0[25] = 0;
  std::string error;
  ZoneTables t;

  ASSERT_TRUE(t.Parse(zones + "x", sub0 + "x", &error)) << error;  // 27-byte subzone table: one record
  EXPECT_EQ(t.ZoneCount(), 2);
  EXPECT_EQ(t.SubZoneCount(), 1);
  EXPECT_EQ(t.SubZonesOf(0).size(), 1u);

  struct Case {
    const char* what;
    std::string zones, subs;
  };
  std::string outside = sub0;
  // In a two-zone table the valid numbers are 0 and 1, so 2 is the first one past the end.
  outside[24] = 2;  // names zone 2 of a two-zone table
  std::string negative = sub0;
  negative[24] = static_cast<char>(0xff);
  negative[25] = static_cast<char>(0xff);
  std::string crowded;
  // One more than the limit of 60; the records may be identical, since only their number matters
  // here.
  for (int i = 0; i < 61; ++i) crowded += sub0;
  const Case cases[] = {
      {"no whole zone record", zones.substr(0, 23), sub0},
      {"no whole subzone record", zones, sub0.substr(0, 25)},
      {"subzone names a zone past the table", zones, outside},
      {"subzone names zone -1", zones, negative},
      {"61 subzones in one zone", zones, crowded},
  };
  // A fresh table and an empty message for each case, so nothing left by an earlier one can hide a
  // refusal without a reason.
  for (const Case& c : cases) {
    ZoneTables u;
    error.clear();
    EXPECT_FALSE(u.Parse(c.zones, c.subs, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// Fields are set to values whose raw bytes are known and differ from one another, so a swapped
// byte order or a shifted offset changes the result. Most other fields are put at their lower
// limit, where the raw value is 0.
TEST(CatalogueLayout, BscRecordBytesAreLittleEndianAtTheirOffsets) {
  BscStar s;
  s.ra = 0x04030201 * 1e-8;
  s.dec = -(90.0 * kPi / 180.0);  // raw 0
  s.parallax = 0;
  s.pmRa = -0.03;                  // raw 0
  s.pmDec = -0.01;                 // raw 0
  s.zone = 491;
  s.subzone = 54;
  // The field counts steps of 0.01 from -141: the value is -138.42, the raw number 0x0102, and the
  // bytes 02 01.
  s.radialVelocity = -141 + 0x0102 * 0.01;
  s.colour = -0.3;
  // Steps of 0.001 from -5: 0x0a0b is 2571, so the magnitude is -2.429 and the bytes are 0b 0a.
  s.magnitude = -5 + 0x0a0b * 0.001;
  // A negative number shows that the field is signed 16-bit: -2 is stored as fe ff.
  s.hr = -2;
  unsigned char out[kBscRecordSize];
  std::string error;
  ASSERT_TRUE(EncodeBsc(s, out, &error)) << error;
  // The length is passed explicitly, as the record holds zero bytes.
  const std::string got(reinterpret_cast<char*>(out), kBscRecordSize);
  const std::string want = Bytes({0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  // 491000054 = 0x1D4410F6
                                  0xf6, 0x10, 0x44, 0x1d, 0x02, 0x01, 0, 0, 0x0b, 0x0a, 0xfe, 0xff});
  EXPECT_EQ(got, want);
  int zone, sub;
  // The code is zone x 1000000 + subzone, so 491000054 splits into 491 and 54.
  SplitZoneCode(GetU32(out + 20), zone, sub);
  EXPECT_EQ(zone, 491);
  EXPECT_EQ(sub, 54);
}

TEST(CatalogueLayout, RecordsRoundTripWithinTheirQuantisation) {
  struct BscCase {
    double ra, dec, plx, pmRa, pmDec, rv, bv, mag;
    int hr;
  };
  // The values lie at or near the ends of the fields: both poles, a right ascension just short of
  // a full turn, and 32767, the largest signed 16-bit number.
  const BscCase bsc[] = {
      {0, 90 * kPi / 180, 0, 0, 0, 0, 0, 0, 1},
      {2 * kPi - 1e-7, -90 * kPi / 180, 3.7e-6, -0.0295, 0.009, -140, 6.2, 59.9, 9110},
      {1.75, 0.3, 1.2e-7, 0.39, -0.0099, 500, -0.29, -1.46, 32767},
  };
  for (const BscCase& c : bsc) {
    BscStar s;
    s.ra = c.ra;
    s.dec = c.dec;
    s.parallax = c.plx;
    s.pmRa = c.pmRa;
    s.pmDec = c.pmDec;
    s.radialVelocity = c.rv;
    s.colour = c.bv;
    s.magnitude = c.mag;
    s.hr = c.hr;
    s.zone = 12;
    s.subzone = 59;
    unsigned char out[kBscRecordSize];
    std::string error;
    ASSERT_TRUE(EncodeBsc(s, out, &error)) << error;
    const BscStar d = DecodeBsc(out);
    // Each tolerance is half a raw step plus a little for floating point; right ascension, for
    // example, has steps of 1e-8 rad. A coarser scale in the encoder or decoder would exceed it.
    EXPECT_NEAR(d.ra, c.ra, 0.51e-8);
    EXPECT_NEAR(d.dec, c.dec, 0.51e-9);
    EXPECT_NEAR(d.parallax, c.plx, 0.51e-15);
    EXPECT_NEAR(d.pmRa, c.pmRa, 0.51e-10);
    EXPECT_NEAR(d.pmDec, c.pmDec, 0.51e-11);
    EXPECT_NEAR(d.radialVelocity, c.rv, 0.0051);
    EXPECT_NEAR(d.colour, c.bv, 0.000051);
    EXPECT_NEAR(d.magnitude, c.mag, 0.00051);
    EXPECT_EQ(d.hr, c.hr);
    EXPECT_EQ(d.zone, 12);
    EXPECT_EQ(d.subzone, 59);
  }

  Sky2000Star k;
  k.ra = 4.2;
  k.dec = -1.1;
  k.parallax = 3.7e-6;
  k.pmRa = -0.0036;
  k.pmDec = 0.02;
  k.zone = 7;
  k.subzone = 3;
  k.sao = 258997;
  k.radialVelocity = -408.5;
  k.colour = 2.1;
  k.magnitude = 7.99;
  unsigned char sky[kSky2000RecordSize];
  std::string error;
  ASSERT_TRUE(EncodeSky2000(k, sky, &error)) << error;
  const Sky2000Star kd = DecodeSky2000(sky);
  EXPECT_NEAR(kd.ra, k.ra, 0.51e-8);
  // This format stores declination in steps of 1e-8 rad, ten times coarser than the BSC record,
  // and parallax is coarser by the same factor.
  EXPECT_NEAR(kd.dec, k.dec, 0.51e-8);
  EXPECT_NEAR(kd.parallax, k.parallax, 0.51e-14);
  EXPECT_NEAR(kd.pmRa, k.pmRa, 0.51e-10);
  EXPECT_NEAR(kd.pmDec, k.pmDec, 0.51e-11);
  EXPECT_NEAR(kd.radialVelocity, k.radialVelocity, 0.51e-6);
  EXPECT_NEAR(kd.colour, k.colour, 0.000051);
  EXPECT_NEAR(kd.magnitude, k.magnitude, 0.00051);
  EXPECT_EQ(kd.sao, k.sao);
  EXPECT_EQ(kd.zone, 7);
  EXPECT_EQ(kd.subzone, 3);

  Tycho2Star t;
  t.raDeg = 359.9999999;
  t.decDeg = -89.5;
  t.packedId = PackTycho(9537, 12121, 3);
  t.subzone = 41;
  t.pmRaRaw = 1;
  t.pmDecRaw = 65535;
  t.magnitudeRaw = 12345;
  t.colourRaw = 6500;
  unsigned char ty[kTycho2RecordSize];
  ASSERT_TRUE(EncodeTycho2(t, ty, &error)) << error;
  const Tycho2Star td = DecodeTycho2(ty);
  EXPECT_NEAR(td.raDeg, t.raDeg, 0.51e-7);
  EXPECT_NEAR(td.decDeg, t.decDeg, 0.51e-7);
  // The packed form is TYC3 x 1000000000 + TYC1 x 100000 + TYC2: 3000000000 + 953700000 + 12121.
  // It exceeds the signed 32-bit range, so it must stay unsigned.
  EXPECT_EQ(td.packedId, 3953712121u);
  EXPECT_EQ(td.subzone, 41);
  // Motions, magnitude and colour are already raw in this struct, so they have to come back
  // exactly.
  EXPECT_EQ(td.pmRaRaw, 1);
  EXPECT_EQ(td.pmDecRaw, 65535);
  EXPECT_EQ(td.magnitudeRaw, 12345);
  EXPECT_EQ(td.colourRaw, 6500);
}

TEST(CatalogueLayout, ValuesOutsideAFieldAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* field;
    void (*spoil)(BscStar&);
  };
  // Each lambda changes one field of a default star, so the message should name that field. The
  // values lie just outside the limits: magnitude starts at -5, for instance, and HR 40000 does
  // not fit signed 16 bits. NaN compares false with both limits, so a check has to be written to
  // catch it.
  const Case cases[] = {
      {"magnitude", [](BscStar& s) { s.magnitude = 61; }},
      {"magnitude", [](BscStar& s) { s.magnitude = -5.1; }},
      {"radial velocity", [](BscStar& s) { s.radialVelocity = -142; }},
      {"proper motion in right ascension", [](BscStar& s) { s.pmRa = -0.031; }},
      {"parallax", [](BscStar& s) { s.parallax = 5e-6; }},
      {"right ascension", [](BscStar& s) { s.ra = std::nan(""); }},
      {"HR number", [](BscStar& s) { s.hr = 40000; }},
  };
  for (const Case& c : cases) {
    BscStar s;
    c.spoil(s);
    unsigned char out[kBscRecordSize];
    std::string error;
    EXPECT_FALSE(EncodeBsc(s, out, &error)) << c.field;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST(CatalogueLayout, Tycho2ProperMotionsDecodeToTheCataloguesMotion) {
  const double masPerYearToRadPerCentury = 0.1 / 206264.80624709636;
  struct Case {
    double pmRaStar, pmDec, decDeg;
  };
  const Case cases[] = {{0, 0, 0}, {-798.6, 10328.1, 4.7}, {250, -3000, -60}, {12.3, 45.6, 85}};
  for (const Case& c : cases) {
    std::uint16_t ra, dec;
    ASSERT_TRUE(Tycho2PmRaRaw(c.pmRaStar, c.decDeg, ra));
    ASSERT_TRUE(Tycho2PmDecRaw(c.pmDec, dec));
    // The catalogue's motion is along the sky, while the record holds the change of the coordinate
    // itself: 250 mas/yr at declination -60 becomes 500, because the cosine is 0.5.
    const double rate = c.pmRaStar / std::cos(c.decDeg * kPi / 180) * masPerYearToRadPerCentury;
    // One raw step is 0.1 s of time per century in right ascension and 1 mas/yr in declination.
    EXPECT_NEAR(Tycho2PmRaRadPerCentury(ra), rate, 0.76 / 206264.8);
    // A step of 1 mas/yr is 0.1 arcsecond per century, half of which is 0.05.
    EXPECT_NEAR(Tycho2PmDecRadPerCentury(dec), c.pmDec * masPerYearToRadPerCentury, 0.051 / 206264.8);
  }
  std::uint16_t raw;
  // These functions refuse what does not fit, whereas ParseTycho2Line keeps such a star at the
  // limit. Here -6000 lies below the lowest motion, -5775 mas/yr.
  EXPECT_FALSE(Tycho2PmDecRaw(-6000, raw));
  // -70000 mas/yr is -7000 arcseconds per century, about -4667 steps of 1.5 arcseconds, but only
  // 4419 steps lie below zero motion.
  EXPECT_FALSE(Tycho2PmRaRaw(-70000, 0, raw));
  EXPECT_EQ(Tycho2ZoneFileName(7), "zone007.cat");
}
