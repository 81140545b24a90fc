// The choice of satellites near the view: the orbit-reach test against the orbit itself, and the whole
// choice against propagating every satellite through the window.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../../tools/synthetic_tle/SyntheticCatalogue.h"
#include "SatDatabaseTestSupport.h"
#include "core/AngleConstants.h"
#include "satellites/Keplerian.h"
#include "satellites/TwoLineElements.h"

namespace {

using kvtest::SatDatabaseDir;

CSGP4_SDP4::Orbit OrbitOf(double i, double node, double argp) {
  CSGP4_SDP4::Orbit o{};
  o.inclination = i;
  o.sinIncl = std::sin(i);
  o.cosIncl = std::cos(i);
  o.sinNode = std::sin(node);
  o.cosNode = std::cos(node);
  o.sinArgp = std::sin(argp);
  o.cosArgp = std::cos(argp);
  return o;
}

TEST(OrbitReach, SignTellsWhetherTheOrbitRisesAboveTheHorizonPlane) {
  synthetic::Random rng(7);
  int reachable = 0, checked = 0;
  for (int n = 0; n < 4000; ++n) {
    double e = n % 3 == 0 ? rng.Uniform(0.5, 0.75) : rng.Uniform(0.0, 0.05);
    double a = n % 3 == 0 ? rng.Uniform(20000, 27000) : rng.Uniform(6600, 8000);
    double p = a * (1 - e * e);
    double i = rng.Uniform(0, kPi), node = rng.Uniform(0, kTwoPi), argp = rng.Uniform(0, kTwoPi);
    double lat = rng.Uniform(-1.5, 1.5), theta = rng.Uniform(0, kTwoPi), radius = 6370.0;
    OrbitReachCoeffs k = MakeOrbitReachCoeffs(p, e, OrbitOf(i, node, argp), std::sin(lat), std::cos(lat), radius);
    double f = EvalOrbitReachAtAngle(k, theta);
    EXPECT_DOUBLE_EQ(f, EvalOrbitReach(k, std::cos(theta), std::sin(theta)));
    // The highest point of the orbit over the observer's horizon plane, by walking around it.
    double P[3], Q[3];
    KepPerifocalVectors(argp, node, i, P, Q);
    double up[3] = {std::cos(lat) * std::cos(theta), std::cos(lat) * std::sin(theta), std::sin(lat)};
    double best = -1e30;
    for (int s = 0; s < 7200; ++s) {
      double nu = s * kTwoPi / 7200;
      double r = p / (1 + e * std::cos(nu));
      double x = r * std::cos(nu), y = r * std::sin(nu);
      double h = 0;
      for (int c = 0; c < 3; ++c) h += (P[c] * x + Q[c] * y) * up[c];
      best = std::max(best, h);
    }
    double height = best - radius;
    if (std::fabs(height) < 2.0) continue;  // the walk's own resolution
    ++checked;
    reachable += height > 0;
    EXPECT_EQ(f >= 0, height > 0) << "a " << a << " e " << e << " height " << height;
  }
  EXPECT_GT(checked, 3900);
  EXPECT_GT(reachable, 500);
  EXPECT_LT(reachable, checked - 500);
}

class NearViewCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(synthetic::WriteCatalogue(dir / "tle/synthetic.txt", 6000));
    dir.settings.files.Add("synthetic.txt");
    db = &dir.Make();
    ASSERT_EQ(db->GetSatCount(), 6000);
    ASSERT_TRUE(db->GetLoadProblems().empty());
  }
  SatDatabaseDir dir;
  CSatDatabase* db = nullptr;
};

TEST_F(NearViewCatalogue, NeverDropsASatelliteThatIsUpInTheWindow) {
  const double epoch = JdOfYearStart(2024) + 100.0;
  struct Place {
    double lat, lon, jd;
  } places[] = {{50.0, 14.0, epoch + 0.3}, {-33.9, 151.2, epoch + 2.71}, {78.2, 15.6, epoch - 4.05},
                {0.5, -78.0, epoch + 7.5}};
  std::vector<SatViewRecord> records(static_cast<size_t>(db->GetSatCount()));
  const int steps = 90;  // every 10 s
  for (const Place& pl : places) {
    dir.settings.latitude = pl.lat;
    dir.settings.longitude = pl.lon;
    double jd1 = pl.jd - 450.0 / 86400.0, jd2 = pl.jd + 450.0 / 86400.0;
    int count = db->FindSatellitesInView(jd1, jd2, records.data(), 1);
    std::set<int> chosen;
    for (int n = 0; n < count; ++n) {
      chosen.insert(records[n].satIndex);
      EXPECT_EQ(records[n].state, -1);
    }
    ASSERT_EQ(chosen.size(), static_cast<size_t>(count)) << "each satellite once";
    for (size_t n = static_cast<size_t>(count); n < records.size(); ++n) EXPECT_EQ(records[n].satIndex, 0);

    std::vector<ObserverState> observers(steps + 1);
    for (int s = 0; s <= steps; ++s) observers[s].Set(pl.lat, pl.lon, 300.0, jd1 + s * 10.0 / 86400.0);
    int up = 0, missed = 0;
    SatCalcResult r;
    for (int i = 0; i < db->GetSatCount(); ++i) {
      bool isUp = false;
      for (int s = 0; s <= steps && !isUp; ++s)
        isUp = db->CalcSat(i, observers[s].jd, kCalcLook, &observers[s], &r) && r.elevation > 0.0;
      if (!isUp) continue;
      ++up;
      if (!chosen.count(i)) {
        ++missed;
        ADD_FAILURE() << "dropped " << db->GetSatName(i) << " at " << pl.lat << " " << pl.lon;
      }
    }
    EXPECT_EQ(missed, 0);
    EXPECT_GT(up, 300) << pl.lat;
    // The choice is a real choice: most of the catalogue is left out.
    EXPECT_LT(count, db->GetSatCount() / 2) << pl.lat;
    // Geostationary satellites are chosen unless they are below -5 degrees at both ends.
    SatCalcResult r1, r2;
    for (int i = 0; i < db->GetSatCount(); ++i) {
      if (!IsGeostationary(*db->GetSat(i))) continue;
      ASSERT_TRUE(db->CalcSat(i, jd1, kCalcLook, &observers[0], &r1));
      ASSERT_TRUE(db->CalcSat(i, jd2, kCalcLook, &observers[steps], &r2));
      EXPECT_EQ(chosen.count(i) == 1, !(r1.elevation < -5.0 && r2.elevation < -5.0)) << db->GetSatName(i);
    }
  }
}

TEST_F(NearViewCatalogue, CatalogueSourceAndFilter) {
  double jd = JdOfYearStart(2024) + 100.3;
  std::vector<SatViewRecord> records(static_cast<size_t>(db->GetSatCount()));
  for (SatViewRecord& r : records) r.satIndex = 77;
  // Only the catalogue, which is empty: nothing, and the whole array is still cleared.
  EXPECT_EQ(db->FindSatellitesInView(jd - 0.005, jd + 0.005, records.data(), 2), 0);
  for (const SatViewRecord& r : records) ASSERT_EQ(r.satIndex, 0);

  int all = db->FindSatellitesInView(jd - 0.005, jd + 0.005, records.data(), 1);
  ASSERT_GT(all, 10);
  int a = records[0].satIndex, b = records[5].satIndex;
  db->AddToCatalog(a);
  db->AddToCatalog(b);
  ASSERT_EQ(db->FindSatellitesInView(jd - 0.005, jd + 0.005, records.data(), 2), 2);
  EXPECT_EQ(records[0].satIndex, a);
  EXPECT_EQ(records[1].satIndex, b);
  // A satellite the filter refuses is never chosen.
  db->GetSat(a)->SetEnabled(false);
  ASSERT_EQ(db->FindSatellitesInView(jd - 0.005, jd + 0.005, records.data(), 2), 1);
  EXPECT_EQ(records[0].satIndex, b);
  // An entry naming the copy of b's set in a second loaded file, which the load leaves out as it holds
  // the same lines: b is the satellite the entry uses, and it is chosen.
  wxArrayString lines;
  ASSERT_TRUE(db->GetSat(b)->GetElementLines(dir / "tle", lines));
  kvtest::WriteFile(dir / "tle/copy.txt", (lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n").utf8_string());
  dir.settings.files.Add("copy.txt");
  const SatEntryInfo own = db->GetSat(b)->GetEntryInfo();
  ASSERT_TRUE(db->ReloadElements());
  ASSERT_TRUE(db->SetSgpModel());
  ASSERT_EQ(db->GetSatCount(), 6000);
  ASSERT_TRUE(db->GetSat(b)->GetEntryInfo().IsEqual(own));
  db->ClearCatalog();
  db->AddCatalogEntry(SatEntryInfo("copy.txt", own.GetNorad(), own.GetElsetNumber(), own.GetEpochText(), 0.0));
  ASSERT_EQ(db->FindSatellitesInView(jd - 0.005, jd + 0.005, records.data(), 2), 1);
  EXPECT_EQ(records[0].satIndex, b);
  // Decayed satellites (propagation fails at the start) are never chosen.
  int none = db->FindSatellitesInView(jd + 3650.0, jd + 3650.01, records.data(), 1);
  for (int n = 0; n < none; ++n) {
    SatCalcResult r;
    EXPECT_TRUE(db->CalcSat(records[n].satIndex, jd + 3650.0, kCalcLook, nullptr, &r));
  }
}

}  // namespace
