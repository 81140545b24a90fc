// Zone culling, Tycho-2 zones loaded to a magnitude, the visible stars of a cone against a brute-force
// scan, the given-list path, release of idle zones and star pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "StarTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"

namespace {

using startest::kDeg;
using startest::SkyDir;

const double kJd = 2461387.3;  // 2026-12-12 19h UT

// The cone's axis is zone 0's own vector, so even a radius of 0 has to hit at least one zone. Hit
// counts are given as ranges for the small radii and exactly for the widest ones.
TEST(CullZonesTest, MarginsInsideFlagsAndTheFarSide) {
  const catlayout::ZoneTables& t = startest::ShippedZones();
  const double* d = t.Zone(0).v;
  std::vector<ZoneHit> hits;
  struct Case {
    double radiusDeg;
    int minHits, maxHits;
    bool anyInside;
  };
  // Up to 6.5 degrees no zone may be flagged as inside; from 10 degrees on at least one must be.
  // The three widest radii all demand the same 492 hits, so a radius close to 180 degrees must not
  // lose zones on the far side.
  const Case cases[] = {
      {0.0, 1, 7, false},    {6.5, 1, 40, false},  {10.0, 2, 60, true},
      {90.0, 200, 300, true}, {173.5, 492, 492, true}, {175.0, 492, 492, true}, {179.9, 492, 492, true},
  };
  for (const Case& c : cases) {
    // One vector serves all the radii, so CullZones has to replace what the previous case left in
    // it; leftovers could break the order and flag checks below.
    const int n = CullZones(d, c.radiusDeg * kDeg, t, hits);
    EXPECT_GE(n, c.minHits) << c.radiusDeg;
    EXPECT_LE(n, c.maxHits) << c.radiusDeg;
    const bool inside = std::any_of(hits.begin(), hits.end(), [](const ZoneHit& h) { return h.inside != 0; });
    EXPECT_EQ(inside, c.anyInside) << c.radiusDeg;
    // Strictly ascending indices also prove that no zone is reported twice.
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].index, hits[i].index);
  }
}

// SubZoneOrder takes addresses of CSubZone pointers, the form qsort passes, and returns a positive
// number when its first argument belongs later. The three subzones are built from the same
// arguments, so only their stars can decide the order. A smaller magnitude is a brighter star: 1
// sorts ahead of 5.
TEST(SubZoneOrderTest, EmptySubzonesGoLastBrightestFirst) {
  const double c[3] = {1, 0, 0};
  CSubZone empty(c, 0), faint(c, 0), bright(c, 0);
  BSCSTAR f, b;
  f.magnitude = 5;
  b.magnitude = 1;
  faint.stars.Add(&f);
  bright.stars.Add(&b);
  const CSubZone* e = &empty;
  const CSubZone* fa = &faint;
  const CSubZone* br = &bright;
  EXPECT_GT(SubZoneOrder(&e, &fa), 0);
  EXPECT_LT(SubZoneOrder(&fa, &e), 0);
  EXPECT_LT(SubZoneOrder(&br, &fa), 0);
  EXPECT_EQ(SubZoneOrder(&fa, &fa), 0);
}

// One Tycho-2 zone with stars of magnitudes 7.5, 8.5, 9.5 and 10.5.
class Tycho2ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<catlayout::Tycho2Star> stars;
    // Tyc reports the zone of each star through its last argument and every call overwrites zone_.
    // The file below is named after the last value, so the four stars must share a zone; steps of
    // 0.1 degree in right ascension keep them close together.
    for (int i = 0; i < 4; ++i) stars.push_back(startest::Tyc(30, i + 1, 150.0 + 0.1 * i, 10.0, 7.5 + i, zone_));
    dir_.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(zone_), startest::TycBytes(stars));
    engine_ = std::make_unique<CAstroEngine>(startest::Switches(false, false, true));
    z_ = static_cast<CTycho2StarZone*>(engine_->GetTycho2()->GetZone(zone_));
  }
  // Members are destroyed in reverse order, so the engine goes before the directory its files lie
  // in. z_ is borrowed from the engine's catalogue and is not freed here.
  SkyDir dir_;
  int zone_ = 0;
  std::unique_ptr<CAstroEngine> engine_;
  CTycho2StarZone* z_ = nullptr;
};

TEST_F(Tycho2ZoneTest, LoadsOnlyAsFarAsTheLimitAndKeepsFainterStars) {
  // Having nothing to load still counts as success, unlike a missing file, and loadedLimit stays
  // at 0.
  EXPECT_TRUE(z_->EnsureLoaded(5.0));  // brighter than every record: nothing
  EXPECT_EQ(z_->materialised, 0);
  EXPECT_EQ(z_->loadedLimit, 0);
  // The limit 9.0 takes the stars of 7.5 and 8.5 and is remembered in thousandths of a magnitude,
  // as 9000.
  ASSERT_TRUE(z_->EnsureLoaded(9.0));
  EXPECT_EQ(z_->materialised, 2);
  // Remembers the address of one loaded star, to prove after the next load that growing the zone
  // did not move it.
  const STAR* first = nullptr;
  for (int s = 0; s < z_->GetSubZoneCount(); ++s)
    if (z_->GetSubZone(s)->stars.Count() > 0 && !first) first = z_->GetSubZone(s)->stars[0];
  // A brighter limit than the loaded one changes nothing: both stars stay and loadedLimit is not
  // lowered to 8000.
  ASSERT_TRUE(z_->EnsureLoaded(8.0));
  EXPECT_EQ(z_->materialised, 2);
  EXPECT_EQ(z_->loadedLimit, 9000);
  ASSERT_TRUE(z_->EnsureLoaded(10.0));
  EXPECT_EQ(z_->materialised, 3);
  // Stars already handed out stay where they are.
  bool stillThere = false;
  for (int s = 0; s < z_->GetSubZoneCount(); ++s)
    for (int k = 0; k < z_->GetSubZone(s)->stars.Count(); ++k) stillThere |= z_->GetSubZone(s)->stars[k] == first;
  EXPECT_TRUE(stillThere);
  // A limit past the 16-bit range takes everything instead of wrapping round to a bright limit.
  ASSERT_TRUE(z_->EnsureLoaded(70.0));
  EXPECT_EQ(z_->materialised, 4);
  z_->Unload();
  EXPECT_EQ(z_->materialised, 0);
  EXPECT_EQ(z_->loadedLimit, 0);
}

TEST(Tycho2ZoneFiles, ShortOrMissingFilesLoadNothing) {
  SkyDir dir;
  // The 21-byte file for zone 5 is refused, with its name and size in the boot log. Zone 6 has no
  // file at all. Both calls return false.
  dir.Put("StarCatalogs/Tycho2/zone005.cat", std::string(21, '\0'));
  CAstroEngine engine(startest::Switches(false, false, true));
  EXPECT_FALSE(engine.GetTycho2()->GetZone(5)->EnsureLoaded(12));
  EXPECT_NE(dir.BootLog().find("zone005.cat: 21 bytes"), std::string::npos) << dir.BootLog();
  EXPECT_FALSE(engine.GetTycho2()->GetZone(6)->EnsureLoaded(12));
}

// The shipped BSC and a synthetic Tycho-2 region, observed from mid-northern latitudes.
class VisibleStarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.CopyShipped("StarCatalogs/BSC/bsc.cat");
    // The directory exists but is empty when the engine starts. A test that needs Tycho-2 stars
    // adds zone files afterwards, which works because a zone reads its file only when it is asked
    // to load.
    dir_.MakeDir("StarCatalogs/Tycho2");
    AstroSettings s = startest::Switches(true, false, true);
    s.latitudeDeg = 48.2;
    s.longitudeDeg = 16.4;
    engine_ = std::make_unique<CAstroEngine>(s);
  }
  // The cone's centre as a J2000 unit vector, as the collection computes it.
  void Centre(double alt, double az, double radius, bool keepWide, double d[3], double& cosR) {
    // Without keepWide a radius of 90 degrees or more stands for the whole sky above the horizon:
    // the cone {20, 80, 95} is turned to the zenith with radius 90, whatever its own direction
    // was.
    if (radius >= 90 && !keepWide) {
      alt = 90;
      az = 0;
      radius = 90;
    }
    // The hemisphere gets an exact 0, since the cosine of a rounded 90 degrees comes out near
    // 6e-17 and could shut out a star right on the edge.
    cosR = radius >= 90 && !keepWide ? 0.0 : std::cos(radius * kDeg);
    double ra, dec;
    engine_->AltAzToRaDec(kJd, alt, az, ra, dec, true);
    SphericalToVec3(dec, ra, 0, 1, 1, d);
  }
  // Tests each BSC star's mean position against the cone, without zones or subzones, and returns
  // HR numbers. As a set they compare equal whatever order the engine collects in.
  std::set<int> BruteForce(double alt, double az, double radius, bool keepWide, float limit) {
    double d[3], cosR;
    Centre(alt, az, radius, keepWide, d, cosR);
    std::set<int> hr;
    const CBSCStarCat* bsc = engine_->GetBSC();
    for (int i = 0; i < bsc->GetStarCount(); ++i) {
      const auto* s = static_cast<const BSCSTAR*>(bsc->GetStar(i));
      double v[3];
      SphericalToVec3(s->meanDec, s->meanRa, 0, 1, 1, v);
      // The dot product of two unit vectors is the cosine of the angle between them, and the
      // cosine falls as the angle grows, so "at least cosR" means "within the radius". This holds
      // past 90 degrees too, where cosR is negative. Both limits are inclusive.
      if (s->magnitude <= limit && v[0] * d[0] + v[1] * d[1] + v[2] * d[2] >= cosR) hr.insert(s->hr);
    }
    return hr;
  }
  SkyDir dir_;
  std::unique_ptr<CAstroEngine> engine_;
};

TEST_F(VisibleStarsTest, ExactlyTheStarsOfABruteForceScan) {
  struct Cone {
    double alt, az, radius;
    bool keepWide;
    float limit;
  };
  // The cones cover a centre below the horizon, a radius of 95 that becomes the hemisphere, and
  // radii up to 179.9 that keepWide leaves as cones.
  const Cone cones[] = {
      {45, 120, 5, false, 6.5f},   {60, 200, 30, false, 5.0f},  {10, 10, 60, false, 4.0f},
      {-30, 300, 20, false, 6.0f}, {20, 80, 95, false, 3.0f},   {89.9, 0, 89, true, 2.5f},
      {0, 0, 174.0, true, 4.5f},   {-60, 45, 179.9, true, 5.5f}, {33, 250, 8, false, 7.9f},
  };
  for (const Cone& c : cones) {
    StarList out;
    // The radius is passed a second time as the field of view, which is held against each
    // catalogue's maxFovDeg.
    const int n = engine_->CollectVisibleStars(kJd, c.alt, c.az, c.radius, c.radius, c.limit, out, c.keepWide, true);
    std::set<int> got;
    for (int i = 0; i < out.Count(); ++i) {
      // The Tycho-2 directory is empty here, so only BSC stars can come back. The check also
      // guards the cast to BSCSTAR below.
      ASSERT_EQ(out[i]->GetCatalogueType(), 0);
      EXPECT_TRUE(got.insert(static_cast<BSCSTAR*>(out[i])->hr).second) << "twice";
      EXPECT_EQ(out[i]->cacheDate, kJd);
    }
    EXPECT_EQ(n, out.Count());
    EXPECT_EQ(got, BruteForce(c.alt, c.az, c.radius, c.keepWide, c.limit))
        << c.alt << " " << c.az << " " << c.radius;
  }
}

TEST_F(VisibleStarsTest, AStarExactlyAtTheLimitAndTwoCallsAgree) {
  STAR* vega = engine_->GetBSC()->FindByHR(7001);
  ASSERT_NE(vega, nullptr);
  double alt, az;
  // Fills in Vega's altitude and azimuth for kJd, so that the cone can be centred on the star
  // itself.
  engine_->UpdateStar(kJd, vega);
  alt = vega->altitude;
  az = vega->azimuth;
  StarList first, second;
  // The limit equals Vega's own magnitude, so a strict comparison would drop the star. The second
  // call finds the stars already at the date and must return the same pointers in the same order.
  engine_->CollectVisibleStars(kJd, alt, az, 3, 3, vega->magnitude, first, false, true);
  engine_->CollectVisibleStars(kJd, alt, az, 3, 3, vega->magnitude, second, false, true);
  ASSERT_EQ(first.Count(), second.Count());
  bool hasVega = false;
  for (int i = 0; i < first.Count(); ++i) {
    EXPECT_EQ(first[i], second[i]);
    hasVega |= first[i] == vega;
  }
  EXPECT_TRUE(hasVega);
}

TEST_F(VisibleStarsTest, GivenListKeepsStarsAlreadyAtTheDate) {
  StarList given;
  for (int hr : {7001, 5340, 2491, 424}) given.Add(engine_->GetBSC()->FindByHR(hr));
  StarList a, b;
  // With a given list the candidates come from that list and not from the zones. The radius of 95
  // without keepWide becomes the hemisphere above the horizon.
  const int n = engine_->CollectVisibleStars(kJd, 90, 0, 95, 0, 6, a, false, true, nullptr, &given);
  engine_->CollectVisibleStars(kJd, 90, 0, 95, 0, 6, b, false, true, nullptr, &given);
  EXPECT_GT(n, 0);
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    EXPECT_EQ(a[i], b[i]);
    EXPECT_GT(a[i]->altitude, -1e-6);  // the hemisphere above the horizon
  }
}

// A special-star list holds the catalogue's own stars, which the views and the other searches read: a
// search brings copies of its own to the date and hands those back, and never writes the catalogue's.
TEST_F(VisibleStarsTest, ASearchOverAGivenListWritesOnlyCopiesOfItsOwn) {
  StarList given;
  for (int hr : {7001, 5340, 2491, 424}) given.Add(engine_->GetBSC()->FindByHR(hr));
  auto search = engine_->CreateSearchState();
  StarList visible;
  std::vector<StarPair> pairs;
  engine_->CollectVisibleStars(*search, kJd, 90, 0, 95, 0, 6, visible, false, false, nullptr, &given);
  engine_->CollectStarPairs(*search, kJd, 90, 0, 100, 6.0f, 1.0, 3.0, true, pairs, nullptr, &given);
  ASSERT_GT(visible.Count(), 0);
  ASSERT_FALSE(pairs.empty());
  // Gathers every star either search handed back, single or in a pair, so that one loop can check
  // them all.
  std::vector<const STAR*> handed;
  for (int i = 0; i < visible.Count(); ++i) handed.push_back(visible[i]);
  for (const StarPair& p : pairs) handed.insert(handed.end(), {p.first, p.second});
  for (const STAR* s : handed) {
    SCOPED_TRACE(s->GetCatalogueId());
    EXPECT_EQ(s->cacheDate, kJd);
    for (int i = 0; i < given.Count(); ++i) EXPECT_NE(s, given[i]) << "a catalogue star was handed to the search";
  }
  for (int i = 0; i < given.Count(); ++i) {
    // The fixture's engine is new and nothing before the searches updates a star, so a date or
    // stamp other than 0 could only come from them.
    EXPECT_EQ(given[i]->cacheDate, 0.0) << given[i]->GetCatalogueId() << " was written by the search";
    EXPECT_EQ(given[i]->placeStamp, 0u) << given[i]->GetCatalogueId();
  }
}

TEST_F(VisibleStarsTest, CatalogueLimitedToSmallFieldsGivesNothingToAWideView) {
  AstroSettings s = engine_->GetSettings();
  s.bsc.maxFovDeg = 10;
  engine_->SetSettings(s);
  StarList out;
  // The radius is 10 both times and only the field of view differs: 20 exceeds the limit of 10 and
  // gives nothing, while a field of exactly 10 is still allowed.
  EXPECT_EQ(engine_->CollectVisibleStars(kJd, 45, 120, 10, 20, 6, out, false, true), 0);
  EXPECT_GT(engine_->CollectVisibleStars(kJd, 45, 120, 10, 10, 6, out, false, true), 0);
}

TEST_F(VisibleStarsTest, IdleTycho2ZonesAreReleasedOnlyWhenNoViewHoldsThem) {
  SkyDir& dir = dir_;
  // Two Tycho-2 zones far apart.
  int za, zb;
  // The two directions are exactly opposite on the sky, right ascension 180 degrees apart and
  // declination negated, so no cone of 2 degrees can touch both zones.
  const catlayout::Tycho2Star a = startest::Tyc(40, 1, 60.0, 40.0, 8.0, za);
  const catlayout::Tycho2Star b = startest::Tyc(41, 1, 240.0, -40.0, 8.0, zb);
  dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(za), startest::TycBytes({a}));
  dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(zb), startest::TycBytes({b}));
  // Points the given state at a J2000 direction by turning it into altitude and azimuth for kJd.
  // The stars found are thrown away; what matters is which zones the call loads, holds or
  // releases.
  auto look = [&](CAstroState& state, double raDeg, double decDeg, bool release) {
    double alt, az;
    engine_->RaDecToAltAzPlain(kJd, raDeg * kDeg, decDeg * kDeg, alt, az);
    StarList out;
    engine_->CollectVisibleStars(state, kJd, alt, az, 2, 2, 9, out, false, release, nullptr, nullptr);
  };
  ASSERT_NE(engine_->GetTycho2(), nullptr);
  auto zone = [&](int z) { return static_cast<CTycho2StarZone*>(engine_->GetTycho2()->GetZone(z)); };
  CAstroState& view = engine_->ViewState();
  look(view, 60, 40, true);
  EXPECT_EQ(zone(za)->materialised, 1);
  look(view, 240, -40, false);  // no release: the first zone stays
  EXPECT_EQ(zone(za)->materialised, 1);
  look(view, 240, -40, true);
  EXPECT_EQ(zone(za)->materialised, 0);
  EXPECT_TRUE(zone(za)->IsReleased());
  // A second view that holds the zone keeps it loaded while the first looks elsewhere.
  auto other = engine_->CreateViewState();
  look(*other, 60, 40, true);
  look(view, 240, -40, true);
  EXPECT_EQ(zone(za)->materialised, 1);
  // Once the second view has moved away as well, no state holds the first zone and this call may
  // release it.
  look(*other, 240, -40, true);
  EXPECT_EQ(zone(za)->materialised, 0);
  // The second state dies at the end of this test while the engine lives on in the fixture, so the
  // engine is told to forget it first.
  engine_->ForgetState(*other);
}

TEST_F(VisibleStarsTest, StarPairs) {
  // Zone path with BSC: every pair within the limits, both stars up, never a star with itself.
  std::vector<StarPair> pairs;
  // The last three numbers are the faintest magnitude, 4.0, the largest magnitude difference, 1.0,
  // and the largest separation in degrees, 3.0.
  engine_->CollectStarPairs(kJd, 90, 0, 100, 4.0f, 1.0, 3.0, true, pairs);
  ASSERT_FALSE(pairs.empty());
  for (const StarPair& p : pairs) {
    EXPECT_NE(p.first, p.second);
    EXPECT_GT(p.first->altitude, 0);
    EXPECT_GT(p.second->altitude, 0);
    EXPECT_LE(std::fabs(p.first->magnitude - p.second->magnitude), 1.0 + 1e-6);
    const double c = p.first->vector[0] * p.second->vector[0] + p.first->vector[1] * p.second->vector[1] +
                     p.first->vector[2] * p.second->vector[2];
    // The cosine falls with the angle, so a separation of at most 3 degrees means a dot product of
    // at least cos 3, about 0.9986.
    EXPECT_GE(c, std::cos(3.0 * kDeg));
  }
  // Given list: every two stars above the horizon; one below gives none with it; two in the same
  // direction never pair.
  BSCSTAR up1, up2, same, down;
  up1.meanDec = 48 * kDeg;  // near the zenith at any time
  up2.meanDec = 60 * kDeg;
  up2.meanRa = 1;
  same.meanDec = 48 * kDeg;
  down.meanDec = -70 * kDeg;
  StarList given;
  for (STAR* s : {static_cast<STAR*>(&up1), static_cast<STAR*>(&up2), static_cast<STAR*>(&same),
                  static_cast<STAR*>(&down)})
    given.Add(s);
  std::vector<StarPair> gp;
  // Three stars are up, which makes three couples, less the one in a single direction.
  // Declinations 48 and 60 lie at least 12 degrees apart, so the separation limit of 3 is not
  // applied to a given list.
  engine_->CollectStarPairs(kJd, 90, 0, 100, 6.0f, 1.0, 3.0, true, gp, nullptr, &given);
  EXPECT_EQ(gp.size(), 2u);  // up1-up2 and up2-same; up1-same point the same way
  for (const StarPair& p : gp) {
    EXPECT_NE(p.first, &down);
    EXPECT_NE(p.second, &down);
  }
}

TEST(StarPairsTycho2, ATycho2CatalogueFirstStillGivesPairs) {
  SkyDir dir;
  int z1, z2;
  const catlayout::Tycho2Star a = startest::Tyc(50, 1, 100.0, 45.0, 8.0, z1);
  const catlayout::Tycho2Star b = startest::Tyc(50, 2, 100.3, 45.2, 8.4, z2);
  // The stars may fall on either side of a zone border. If they share a zone, both records have to
  // go into the one file of that zone.
  if (z1 == z2) {
    dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(z1), startest::TycBytes({a, b}));
  } else {
    dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(z1), startest::TycBytes({a}));
    dir.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(z2), startest::TycBytes({b}));
  }
  AstroSettings s = startest::Switches(false, false, true);
  s.latitudeDeg = 45;
  CAstroEngine engine(s);
  // A time when the region is high in the sky.
  double jd = kJd;
  // Declination 45 passes through the zenith at latitude 45 and stays above 60 degrees for over
  // five hours a day, so hourly steps through one day cannot miss it.
  for (int i = 0; i < 24; ++i, jd += 1.0 / 24) {
    double alt, az;
    engine.RaDecToAltAzPlain(jd, 100 * kDeg, 45 * kDeg, alt, az);
    if (alt > 60) break;
  }
  std::vector<CStarCat*> cats = {engine.GetTycho2()};
  std::vector<StarPair> pairs;
  // The stars are about 0.29 degrees apart, 0.2 in declination and 0.3 times cos 45 in right
  // ascension, and differ by 0.4 magnitudes. Both values are within the limits of 1.0, so exactly
  // one pair must come back.
  EXPECT_EQ(engine.CollectStarPairs(jd, 90, 0, 100, 9.0f, 1.0, 1.0, true, pairs, &cats, nullptr), 1);
}

}  // namespace
