// Star records and the catalogue and zone-table readers: the shipped files, small fixtures in the
// program's layouts, and damaged files.
#include <gtest/gtest.h>

#include <random>

#include "StarTestSupport.h"
#include "astro/AstroEngine.h"

namespace {

using startest::kDeg;
using startest::SkyDir;

// The packed number is t3 * 1,000,000,000 + t1 * 100,000 + t2, so 4672-1036-1 gives 1,000,000,000
// + 467,200,000 + 1036 = 1467201036. Each case is checked in both directions, packing and
// unpacking, and all zeros must survive as well.
TEST(StarRecordTest, TychoIdentifiersAndZoneCodes) {
  struct Case {
    int t1, t2, t3;
    // Unsigned on purpose: with a third part of 3 the number passes 2,147,483,647, the largest
    // signed 32-bit value.
    std::uint32_t packed;
  };
  const Case cases[] = {
      {9537, 12121, 3, 3953712121u},  // beyond the int32 range
      {4672, 1036, 1, 1467201036u},
      {1, 8, 1, 1000100008u},
      {0, 0, 0, 0u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackTycId(c.t1, c.t2, c.t3), c.packed);
    int a, b, d;
    UnpackTycId(c.packed, a, b, d);
    EXPECT_EQ(a, c.t1);
    EXPECT_EQ(b, c.t2);
    EXPECT_EQ(d, c.t3);
  }
  // The sum would be 4,000,000,000 + 9,999,900,000 + 1 = 13,999,900,001, above the 32-bit maximum
  // of 4,294,967,295. The result must be 0, not the remainder that wrapping would leave.
  EXPECT_EQ(PackTycId(99999, 1, 4), 0u);  // does not fit 32 bits: no identifier rather than a wrong one
  int zone, sub;
  // Zone codes split at the millions: 491000054 is 491 * 1,000,000 + 54.
  UnpackZoneCode(491000054u, zone, sub);
  EXPECT_EQ(zone, 491);
  EXPECT_EQ(sub, 54);
}

// Clone is called through the STAR base pointer and hands the caller an object to own. Copying the
// copy shows that the derived class, the identifier, the cached values and the label all survive
// when the static type is just STAR.
TEST(StarRecordTest, ClonesKeepClassIdentityAndCache) {
  SKY2000STAR sky;
  sky.sao = 151881;
  sky.cacheDate = 2461000.5;
  sky.altitude = 12.5;
  sky.SetLabel("label");
  std::unique_ptr<STAR> c1(sky.Clone());
  std::unique_ptr<STAR> c2(c1->Clone());
  // A clone sliced to the base class would fail here, and the checks below would then say nothing
  // about SKY2000 behaviour.
  ASSERT_NE(dynamic_cast<SKY2000STAR*>(c2.get()), nullptr);
  EXPECT_EQ(c2->GetCatalogueId(), "SAO: 151881");
  EXPECT_TRUE(c2->IsSameStar(sky));
  EXPECT_EQ(c2->cacheDate, 2461000.5);
  EXPECT_EQ(c2->altitude, 12.5);
  EXPECT_EQ(c2->GetLabel(), "label");

  // Both stars carry the number 15, one as HR and one as SAO. Equal numbers from different
  // catalogues must not make them the same star.
  BSCSTAR bsc;
  bsc.hr = 15;
  SKY2000STAR other;
  other.sao = 15;
  EXPECT_FALSE(bsc.IsSameStar(other));
  // Without a names object the name is the designation, the number right-aligned.
  EXPECT_EQ(bsc.GetName(false), "HR:   15");
  TYCHO2STAR tyc;
  tyc.tycId = PackTycId(4672, 1036, 1);
  // The trailing blank is part of the expected designation, so trimming it in GetCatalogueId would
  // break this comparison.
  EXPECT_EQ(tyc.GetCatalogueId(), "TYC: 4672-1036-1 ");
}

// Every shipped star data file goes through the readers without one boot-log line.
TEST(ShippedStarData, LoadsWithoutABootLogLine) {
  // The directory has to exist before the engine is built, because SkyDir moves the process into
  // it and the engine looks for its files there. The flag is false because the loop below copies
  // the zone tables along with the rest.
  SkyDir dir(false);
  for (const char* f : {"StarCatalogs/zonesb.dat", "StarCatalogs/zoness.dat", "StarCatalogs/BSC/bsc.cat",
                        "StarCatalogs/refs.dat", "StarCatalogs/cons.dat", "Languages/english/connames.dat",
                        "Languages/english/starnames.dat", "Languages/english/alp.dat", "Data/conlines.dat",
                        "Data/Milkyway.sol"})
    dir.CopyShipped(f);
  // SKY2000 and Tycho-2 are not shipped; switched off they are not looked for.
  CAstroEngine engine(startest::Switches(true, false, false));
  EXPECT_TRUE(engine.IsReady());
  EXPECT_EQ(dir.BootLog(), "");
  ASSERT_TRUE(engine.HasZones());
  EXPECT_EQ(engine.GetZoneTables().ZoneCount(), 492);
  ASSERT_NE(engine.GetBSC(), nullptr);
  // The star count and the skipped count belong together: 9096 kept and 0 skipped means that no
  // shipped record names a zone or subzone missing from the tables.
  EXPECT_EQ(engine.GetBSC()->GetStarCount(), 9096);
  EXPECT_EQ(engine.GetBSC()->GetSkippedCount(), 0);
  EXPECT_GT(engine.GetConstellationFigures().size(), 80u);
  EXPECT_GT(engine.GetMilkyWay().size(), 1u);
  EXPECT_EQ(engine.GetNames()->GetConstellationCount(), 88);
  EXPECT_EQ(engine.GetNames()->GetGreekLetterCount(), 24);

  STAR* sirius = engine.GetBSC()->FindByName("sirius");
  ASSERT_NE(sirius, nullptr);
  EXPECT_EQ(static_cast<BSCSTAR*>(sirius)->hr, 2491);
  EXPECT_NEAR(sirius->magnitude, -1.46, 0.006);
  // Positions are held in radians; dividing by kDeg turns them into degrees. The tolerance of
  // 0.001 degree is 3.6 arcseconds.
  EXPECT_NEAR(sirius->meanRa / kDeg, 101.287, 0.001);
  EXPECT_NEAR(sirius->meanDec / kDeg, -16.716, 0.001);
  EXPECT_EQ(sirius->GetName(false), "Sirius");
  // Every star lies on the subzone list of its own zone.
  const CStarZone* zone = engine.GetBSC()->GetZone(sirius->zone);
  // The search compares pointers, not values: the star returned by FindByName must be the very
  // object on the subzone list, so that a change made through one is seen through the other.
  bool found = false;
  for (int s = 0; s < zone->GetSubZoneCount() && !found; ++s)
    for (int k = 0; k < zone->GetSubZone(s)->stars.Count(); ++k) found |= zone->GetSubZone(s)->stars[k] == sirius;
  EXPECT_TRUE(found);
}

// Values are encoded with the program's record layouts, written to disk, loaded by the engine and
// compared with what went in. A change to an encoder or a reader alone therefore shows up here as
// a field mismatch.
TEST(CatalogueFixtures, HandMadeFilesDecodeToTheirFields) {
  SkyDir dir;
  // Bsc takes degrees but stores radians, and it fills in zone and subzone from the shipped
  // tables. That is why the checks below compare with a.ra and a.zone and not with literals.
  catlayout::BscStar a = startest::Bsc(7001, 10.5, 20.25, 3.25);
  a.parallax = 5e-7;
  a.pmRa = 1.2e-4;
  a.pmDec = -3e-5;
  a.radialVelocity = -21.5;
  a.colour = 0.65;
  const catlayout::BscStar b = startest::Bsc(7002, 200.0, -45.0, 5.5);
  const catlayout::BscStar c = startest::Bsc(-3, 359.9, 89.0, 6.0);  // negative HR numbers are kept
  dir.Put("StarCatalogs/BSC/bsc.cat", startest::BscBytes({a, b, c}));
  catlayout::Sky2000Star s = startest::Sky(151881, 101.28, -16.71, 1.25);
  s.radialVelocity = -7.6;
  dir.Put("StarCatalogs/Sky2000/sky2000.cat", startest::SkyBytes({s, startest::Sky(5, 1, 1, 9)}));
  for (const char* f : {"gsc.dat", "zone009.cat", "zone479.cat"})
    dir.Put(std::string("StarCatalogs/Tycho2/") + f, kvtest::ReadFile(kvtest::DataPath(std::string("astro/tycho2/") + f)));

  CAstroEngine engine(startest::Switches(true, true, true));
  // The log is not expected to be empty, since files such as refs.dat are absent from this
  // directory. What matters is that no line mentions bsc.cat.
  EXPECT_EQ(dir.BootLog().find("bsc.cat"), std::string::npos) << dir.BootLog();
  ASSERT_NE(engine.GetBSC(), nullptr);
  ASSERT_EQ(engine.GetBSC()->GetStarCount(), 3);
  auto* star = static_cast<BSCSTAR*>(engine.GetBSC()->FindByHR(7001));
  ASSERT_NE(star, nullptr);
  // Each tolerance fits the scale of its field and leaves room for rounding in the stored record.
  // For right ascension, 1e-8 radian is about 0.002 arcsecond.
  EXPECT_NEAR(star->meanRa, a.ra, 1e-8);
  EXPECT_NEAR(star->meanDec, a.dec, 1e-9);
  EXPECT_NEAR(star->parallax, 5e-7, 1e-15);
  EXPECT_NEAR(star->pmRa, 1.2e-4, 1e-10);
  EXPECT_NEAR(star->pmDec, -3e-5, 1e-11);
  EXPECT_NEAR(star->radialVelocity, -21.5, 0.01);
  EXPECT_NEAR(star->colour, 0.65, 1e-4);
  EXPECT_NEAR(star->magnitude, 3.25, 1e-3);
  EXPECT_EQ(star->zone, a.zone);
  EXPECT_EQ(star->subzone, a.subzone);
  EXPECT_NE(engine.GetBSC()->FindByHR(-3), nullptr);
  // No record has HR 0, so the lookup must give null and not fall back on a neighbour such as -3.
  EXPECT_EQ(engine.GetBSC()->FindByHR(0), nullptr);

  ASSERT_NE(engine.GetSky2000(), nullptr);
  STAR* sky = engine.GetSky2000()->FindBySAO(151881);
  ASSERT_NE(sky, nullptr);
  EXPECT_NEAR(sky->magnitude, 1.25, 1e-3);
  EXPECT_NEAR(sky->GetRadialVelocity(), -7.6, 1e-5);
  EXPECT_EQ(sky->zone, s.zone);

  // The Tycho-2 files made by the converter from its excerpt.
  ASSERT_NE(engine.GetTycho2(), nullptr);
  // FindByTYC gives the caller a star to own, hence the unique_ptr. The stars from FindByHR and
  // FindBySAO stay with their catalogue and must not be deleted.
  std::unique_ptr<TYCHO2STAR> t(engine.GetTycho2()->FindByTYC(4672, 1036, 1));
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->meanRa / kDeg, 101.2871553, 1e-7);
  EXPECT_NEAR(t->meanDec / kDeg, -16.7161159, 1e-7);
  EXPECT_NEAR(t->magnitude, 1.891, 1e-6);
  EXPECT_EQ(t->zone, 9);
  std::unique_ptr<TYCHO2STAR> t2(engine.GetTycho2()->FindByTYC(1, 8, 1));
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->zone, 479);
  EXPECT_EQ(engine.GetTycho2()->FindByTYC(4672, 1037, 1), nullptr);
  // The zone file loads down to a limit: two of its three stars are brighter than 10.
  CStarZone* z9 = engine.GetTycho2()->GetZone(9);
  ASSERT_TRUE(z9->EnsureLoaded(10.0));
  EXPECT_EQ(static_cast<CTycho2StarZone*>(z9)->materialised, 2);
}

// The same identifier is put into two zone files with different magnitudes, 9.0 and 7.0, so the
// star that comes back tells which range was used.
TEST(CatalogueFixtures, Tycho2FindTakesTheFirstRangeThatHoldsTheStar) {
  SkyDir dir;
  int za, zb;
  catlayout::Tycho2Star a = startest::Tyc(77, 5, 10.0, 10.0, 9.0, za);
  catlayout::Tycho2Star b = startest::Tyc(77, 5, 200.0, -10.0, 7.0, zb);
  dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(za), startest::TycBytes({a}));
  dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(zb), startest::TycBytes({b}));
  // A line that is not a range, the second zone's range, then the first zone's: file order decides.
  dir.Put("StarCatalogs/Tycho2/gsc.dat", "zone 77 77 1 9\n" + std::to_string(zb) + " 77 77 1 9\n" +
                                             std::to_string(za) + "  77\t77 1 9\n");
  CAstroEngine engine(startest::Switches(false, false, true));
  std::unique_ptr<TYCHO2STAR> s(engine.GetTycho2()->FindByTYC(77, 5, 1));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->zone, zb);
  EXPECT_FLOAT_EQ(s->magnitude, 7.0f);
  // The ranges cover second numbers 1 to 9 under first number 77, so 10 falls just past the upper
  // end.
  EXPECT_EQ(engine.GetTycho2()->FindByTYC(77, 10, 1), nullptr);  // outside every range
}

// The fixed seed makes the damaged files repeatable: the standard fixes the output sequence of
// mt19937, so a failing case fails again with the same bytes.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

TEST(CatalogueFixtures, DamagedCataloguesAreRefusedWithABootLogLine) {
  const std::string bsc = startest::BscBytes({startest::Bsc(1, 10, 10, 2), startest::Bsc(2, 20, 20, 3)});
  const std::string sky = startest::SkyBytes({startest::Sky(1, 10, 10, 2), startest::Sky(2, 20, 20, 3)});
  struct Case {
    const char* what;
    bool bscFile;
    std::string bytes;
  };
  // The BSC sample is two records of 32 bytes, so the first two cases are 65 and 63 bytes long.
  // The short SKY2000 case is 36 + 20 = 56 bytes, one whole record and part of a second. The
  // oversized and garbage files are whole multiples of the record size, so a check for a remainder
  // cannot be what refuses them.
  const Case cases[] = {
      {"BSC one byte long", true, bsc + "x"},
      {"BSC one byte short", true, bsc.substr(0, bsc.size() - 1)},
      {"BSC empty", true, ""},
      {"BSC oversized", true, std::string(32 * (kMaxBscRecords + 1), '\0')},
      {"BSC garbage", true, RandomBytes(32 * 200, 1)},
      {"SKY2000 one record short of whole", false, sky.substr(0, 36 + 20)},
      {"SKY2000 garbage", false, RandomBytes(36 * 300, 2)},
  };
  for (const Case& c : cases) {
    SkyDir dir;
    dir.Put(c.bscFile ? "StarCatalogs/BSC/bsc.cat" : "StarCatalogs/Sky2000/sky2000.cat", c.bytes);
    // Just the catalogue under test is switched on, so the null pointer and the log line below
    // cannot come from the other one.
    CAstroEngine engine(startest::Switches(c.bscFile, !c.bscFile, false));
    EXPECT_TRUE(engine.IsReady());
    // The cast gives both branches of the conditional a common pointer type; without it the two
    // catalogue classes would not match.
    EXPECT_EQ(c.bscFile ? static_cast<CStarCat*>(engine.GetBSC()) : engine.GetSky2000(), nullptr) << c.what;
    const AstroSettings s = engine.GetSettings();
    // Being switched on and being available are separate: the user's switch was set, yet a refused
    // file must be reported as not available.
    EXPECT_FALSE(c.bscFile ? s.bsc.available : s.sky2000.available) << c.what;
    EXPECT_NE(dir.BootLog().find(c.bscFile ? "bsc.cat" : "sky2000.cat"), std::string::npos) << c.what;
    StarList out;
    // Even a view straight up with a limit of magnitude 20 must return nothing and must not fail
    // on the catalogue that is absent.
    EXPECT_EQ(engine.CollectVisibleStars(2461387.5, 90, 0, 90, 90, 20, out, false, true), 0) << c.what;
  }
}

TEST(CatalogueFixtures, DamagedZoneTablesAreRefusedWithABootLogLine) {
  const std::string zones = kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/zonesb.dat"));
  const std::string subs = kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/zoness.dat"));
  struct Case {
    const char* what;
    std::string zoneBytes, subBytes;
  };
  // One table is damaged at a time while the other stays intact, so each reader has to notice its
  // own fault. The garbage tables keep the true file size and must be refused for their contents.
  const Case cases[] = {
      {"truncated zones", zones.substr(0, zones.size() - 5), subs},
      {"truncated subzones", zones, subs.substr(0, subs.size() - 1)},
      {"garbage zones", RandomBytes(zones.size(), 3), subs},
      {"garbage subzones", zones, RandomBytes(subs.size(), 4)},
      {"empty zones", "", subs},
  };
  for (const Case& c : cases) {
    SkyDir dir(false);
    dir.Put("StarCatalogs/zonesb.dat", c.zoneBytes);
    dir.Put("StarCatalogs/zoness.dat", c.subBytes);
    dir.CopyShipped("StarCatalogs/BSC/bsc.cat");
    CAstroEngine engine(startest::Switches(true, false, false));
    EXPECT_FALSE(engine.HasZones()) << c.what;
    EXPECT_NE(dir.BootLog().find("Sky zone table"), std::string::npos) << c.what;
    // BSC still loads (names and figures need it), filed under no zone.
    ASSERT_NE(engine.GetBSC(), nullptr) << c.what;
    EXPECT_EQ(engine.GetBSC()->GetStarCount(), 9096);
    // All 9096 stars are in memory but belong to no zone, and a sky view then finds none of them.
    // Lookups by name or number are a separate route.
    EXPECT_EQ(engine.GetBSC()->GetZoneCount(), 0);
    StarList out;
    EXPECT_EQ(engine.CollectVisibleStars(2461387.5, 90, 0, 90, 90, 20, out, false, true), 0);
  }
}

// A bad record costs that record and not the file: the good ones stay usable and the log states
// how many were dropped.
TEST(CatalogueFixtures, RecordsOutsideTheZoneTablesAreSkippedAndCounted) {
  SkyDir dir;
  std::vector<catlayout::BscStar> stars = {startest::Bsc(1, 10, 10, 2), startest::Bsc(2, 20, 20, 3),
                                           startest::Bsc(3, 30, 30, 4), startest::Bsc(4, 40, 40, 5)};
  catlayout::BscStar badZone = startest::Bsc(5, 50, 50, 1);
  // The shipped table has 492 zones, so 600 lies beyond it. The next record has a valid zone but a
  // subzone number that does not exist, which tests the second index separately.
  badZone.zone = 600;
  catlayout::BscStar badSub = startest::Bsc(6, 60, 60, 1);
  badSub.subzone = 999;
  stars.push_back(badZone);
  stars.push_back(badSub);
  dir.Put("StarCatalogs/BSC/bsc.cat", startest::BscBytes(stars));
  // A Tycho-2 zone with one record naming a subzone its zone does not have.
  int zone1, zone2;
  catlayout::Tycho2Star good = startest::Tyc(10, 1, 45.0, 30.0, 8.0, zone1);
  catlayout::Tycho2Star bad = startest::Tyc(10, 2, 45.1, 30.1, 7.0, zone2);
  // Both records go into one file named after zone1, so they must share that zone for the test to
  // mean anything.
  ASSERT_EQ(zone1, zone2);
  bad.subzone = 300;
  // The bad record comes first, so the reader has to go on past it to reach the good one.
  dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(zone1), startest::TycBytes({bad, good}));

  CAstroEngine engine(startest::Switches(true, false, true));
  ASSERT_NE(engine.GetBSC(), nullptr);
  EXPECT_EQ(engine.GetBSC()->GetStarCount(), 4);
  // Kept and skipped add up to the file: 4 + 2 = 6, the same figures as in the log line.
  EXPECT_EQ(engine.GetBSC()->GetSkippedCount(), 2);
  EXPECT_EQ(engine.GetBSC()->FindByHR(5), nullptr);
  EXPECT_NE(dir.BootLog().find("2 of 6 records"), std::string::npos) << dir.BootLog();
  CStarZone* z = engine.GetTycho2()->GetZone(zone1);
  // The limit of 12 admits both stars, of magnitudes 8.0 and 7.0, so the count of 1 below is due
  // to the bad subzone and not to brightness.
  ASSERT_TRUE(z->EnsureLoaded(12));
  EXPECT_EQ(static_cast<CTycho2StarZone*>(z)->materialised, 1);
  EXPECT_NE(dir.BootLog().find("1 of 2 records"), std::string::npos) << dir.BootLog();
}

TEST(CatalogueFixtures, SubzonesOutOfMagnitudeOrderArePutInOrder) {
  SkyDir dir;
  // Two stars of one subzone, the fainter first: a scan that stops at the first star fainter than the
  // limit would never reach the brighter one.
  const catlayout::BscStar faint = startest::Bsc(1, 100.0, 20.0, 6.0);
  const catlayout::BscStar brightest = startest::Bsc(2, 100.01, 20.01, 2.0);
  // Sorting happens within a subzone. If the two stars were filed apart, each list would already
  // be in order and the test would prove nothing.
  ASSERT_EQ(faint.zone, brightest.zone);
  ASSERT_EQ(faint.subzone, brightest.subzone);
  dir.Put("StarCatalogs/BSC/bsc.cat", startest::BscBytes({faint, brightest}));
  int zone, zone2;
  const catlayout::Tycho2Star t1 = startest::Tyc(20, 1, 100.0, 20.0, 9.5, zone);
  const catlayout::Tycho2Star t2 = startest::Tyc(20, 2, 100.01, 20.01, 8.5, zone2);
  // The Tycho-2 pair uses the same two positions as the BSC pair, so the check above on zone and
  // subzone holds for it too. It is also written fainter first.
  dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(zone), startest::TycBytes({t1, t2}));

  AstroSettings settings = startest::Switches(true, false, true);
  settings.latitudeDeg = 20;
  CAstroEngine engine(settings);
  EXPECT_NE(dir.BootLog().find("bsc.cat: the stars of 1 subzone were not in ascending magnitude"), std::string::npos)
      << dir.BootLog();
  // Aim at the stars from the equator of date.
  double alt, az;
  const double jd = 2461387.5;
  engine.RaDecToAltAzPlain(jd, 100.0 * kDeg, 20.0 * kDeg, alt, az);
  StarList bright;
  // With a limit of 5, a scan in file order would meet magnitude 6.0 first, stop there and return
  // nothing. In sorted order it takes 2.0 and then stops.
  engine.CollectVisibleStars(jd, alt, az, 2.0, 5.0, 5.0f, bright, false, false);
  ASSERT_EQ(bright.Count(), 1);
  EXPECT_EQ(bright[0]->magnitude, 2.0f);
  StarList out;
  // A limit of 9 lets in 2.0 and 6.0 from BSC and 8.5 from Tycho-2, and leaves out 9.5, which
  // makes three stars.
  engine.CollectVisibleStars(jd, alt, az, 2.0, 5.0, 9.0f, out, false, false);
  ASSERT_EQ(out.Count(), 3);
  EXPECT_EQ(out[0]->magnitude, 2.0f);
  EXPECT_EQ(out[1]->magnitude, 6.0f);
  EXPECT_EQ(out[2]->magnitude, 8.5f);
  EXPECT_NE(dir.BootLog().find("not in ascending magnitude and have been put in order"), std::string::npos);
}

// Missing data must not stop the program: the engine reports itself ready, names what it could not
// find, and its queries return empty results.
TEST(StartWithoutData, AClearLinePerMissingFileAndARunningEngine) {
  SkyDir dir(false);
  CAstroEngine engine;  // every catalogue switched on
  EXPECT_TRUE(engine.IsReady());
  const std::string log = dir.BootLog();
  for (const char* f : {"zonesb.dat", "bsc.cat", "sky2000.cat", "StarCatalogs/Tycho2", "refs.dat", "cons.dat",
                        "connames.dat", "alp.dat", "Milkyway.sol"})
    EXPECT_NE(log.find(f), std::string::npos) << f << "\n" << log;
  EXPECT_EQ(engine.GetCatalogues().size(), 0u);
  const AstroSettings s = engine.GetSettings();
  EXPECT_FALSE(s.bsc.available || s.sky2000.available || s.tycho2.available);
  StarList out;
  EXPECT_EQ(engine.CollectVisibleStars(2461387.5, 90, 0, 90, 90, 20, out, false, true), 0);
  std::vector<StarPair> pairs;
  EXPECT_EQ(engine.CollectStarPairs(2461387.5, 90, 0, 100, 6, 1, 5, true, pairs), 0);
  BSCSTAR star;
  // A star that belongs to no catalogue can still be updated; the non-zero cacheDate shows that
  // the update ran.
  engine.UpdateStar(2461387.5, &star);
  EXPECT_NE(star.cacheDate, 0.0);
  EXPECT_EQ(star.GetName(true), "HR:    0");
}

TEST(CreateCatalogues, OnceEachAndFiguresWhenBscComesLater) {
  SkyDir dir;
  dir.CopyShipped("StarCatalogs/BSC/bsc.cat");
  dir.CopyShipped("Data/conlines.dat");
  // The folder exists but holds no zone files, which is a different case from a missing folder:
  // the catalogue is created, and each zone finds out for itself that it has nothing to load.
  dir.MakeDir("StarCatalogs/Tycho2");
  CAstroEngine engine(startest::Switches(false, false, true));
  EXPECT_EQ(engine.GetBSC(), nullptr);
  // The figure file is in place, but its figures need the BSC stars, so the list stays empty until
  // that catalogue is loaded.
  EXPECT_TRUE(engine.GetConstellationFigures().empty());
  // An empty Tycho-2 folder is available and loads; its zones give no stars.
  ASSERT_NE(engine.GetTycho2(), nullptr);
  EXPECT_TRUE(engine.GetSettings().tycho2.available);
  EXPECT_FALSE(engine.GetTycho2()->GetZone(0)->EnsureLoaded(12));

  // Settings are changed on a copy and handed back, and CreateCatalogues then adds what is newly
  // switched on. The figures must follow in the same call.
  AstroSettings s = engine.GetSettings();
  s.bsc.enabled = true;
  engine.SetSettings(s);
  engine.CreateCatalogues();
  CBSCStarCat* bsc = engine.GetBSC();
  ASSERT_NE(bsc, nullptr);
  EXPECT_FALSE(engine.GetConstellationFigures().empty());
  engine.CreateCatalogues();
  // A repeated call must keep the existing object, or pointers held elsewhere would dangle. The
  // size of 2 stands for Tycho-2 and BSC, with no duplicates.
  EXPECT_EQ(engine.GetBSC(), bsc);
  EXPECT_EQ(engine.GetCatalogues().size(), 2u);
}

}  // namespace
