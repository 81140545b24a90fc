// The published SGP4 verification set (SGP4-VER.TLE with its expected listing tcppver.out) against
// the three propagator variants.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "VerificationData.h"
#include "satellites/Satellite.h"

namespace {

using kvtest::VerificationRow;
using kvtest::VerificationSet;

double Dist(const XYZ& a, const double* b) {
  return std::sqrt((a.x - b[0]) * (a.x - b[0]) + (a.y - b[1]) * (a.y - b[1]) + (a.z - b[2]) * (a.z - b[2]));
}

const EarthConstants& Wgs72() {
  static const EarthConstants k = MakeEarthConstants(1);
  return k;
}

// The last three sets carry deliberately wrong checksums.
bool HasBadChecksum(int norad) { return norad >= 33333 && norad <= 33335; }

std::unique_ptr<CSGP4_SDP4> Make(const VerificationSet& s, int model) {
  std::string error;
  auto sat = MakeSatelliteFromTle("", s.line1, s.line2, model, &Wgs72(), !HasBadChecksum(s.norad), error);
  EXPECT_TRUE(sat) << s.norad << ": " << error;
  return sat;
}

struct Catalogue {
  std::vector<VerificationSet> sets;
  std::vector<std::pair<int, std::vector<VerificationRow>>> listings;
};

const Catalogue& Data() {
  static const Catalogue c = [] {
    ApplyEarthModel(1, nullptr);
    return Catalogue{kvtest::ReadVerificationSets(), kvtest::ReadVerificationListings()};
  }();
  return c;
}

TEST(Sgp4Verification, FilesHoldEveryCaseInOrder) {
  const Catalogue& c = Data();
  ASSERT_EQ(c.sets.size(), 33u);
  ASSERT_EQ(c.listings.size(), c.sets.size());
  for (size_t i = 0; i < c.sets.size(); ++i) EXPECT_EQ(c.listings[i].first, c.sets[i].norad) << i;
}

// Model 2 in WGS-72 reproduces every listed state. Near-Earth within 1 m and 1 mm/s, deep-space within
// 10 m and 1 cm/s.
TEST(Sgp4Verification, RevisedModelReproducesListing) {
  const Catalogue& c = Data();
  for (size_t i = 0; i < c.sets.size(); ++i) {
    const VerificationSet& s = c.sets[i];
    // Its one listed line is the previous case's output; the set itself fails at once (below).
    if (s.norad == 33334) continue;
    auto sat = Make(s, kSgpRevised);
    ASSERT_TRUE(sat);
    bool deep = sat->IsDeepSpaceObject();
    double posTol = deep ? 0.010 : 0.001;
    double velTol = deep ? 1e-5 : 1e-6;
    // The listing comes from a later revision that raises every mean eccentricity below 1e-6 to 1e-6;
    // the 2006 model replaces only negative ones. 33335's eccentricity of 4e-7 shows the difference:
    // 50.6 m at most over its day (measured).
    if (s.norad == 33335) {
      posTol = 0.060;
      velTol = 2e-6;
    }
    double worst = 0.0;
    for (const VerificationRow& row : c.listings[i].second) {
      XYZ p, v;
      ASSERT_EQ(sat->Propagate(row.t, p, v, false), 0) << s.norad << " at " << row.t;
      worst = std::max(worst, Dist(p, row.r));
      EXPECT_LT(Dist(p, row.r), posTol) << s.norad << " at " << row.t;
      EXPECT_LT(Dist(v, row.v), velTol) << s.norad << " at " << row.t;
    }
    if (s.norad != 33335) {
      EXPECT_LT(worst, 1e-6) << s.norad;  // in fact sub-millimetre throughout
    }
  }
}

// A listing that stops early means the propagator failed at the next time of the set's grid.
TEST(Sgp4Verification, ShortListingsEndInTheListedError) {
  struct Case {
    int norad;
    int occurrence;  // 20413 appears twice
    double nextT;
    int error;
  };
  const Case cases[] = {
      {22312, 0, 494.2028672, 1}, // mean eccentricity out of range (its grid starts at 54.2028672)
      {28350, 0, 1560.0, 1},
      {28872, 0, 55.0, 6},        // decayed
      {29141, 0, 440.0, 6},
      {33333, 0, 25.0, 4},        // negative semi-latus rectum
      {33334, 0, 0.0, 3},         // eccentricity after the lunar-solar terms out of range
      {20413, 1, 1844345.0, 6},   // a transfer orbit that decays after three and a half years
  };
  const Catalogue& c = Data();
  for (const Case& k : cases) {
    int seen = 0;
    for (size_t i = 0; i < c.sets.size(); ++i) {
      if (c.sets[i].norad != k.norad || seen++ != k.occurrence) continue;
      const VerificationSet& s = c.sets[i];
      const auto& rows = c.listings[i].second;
      if (k.norad != 33334) {
        double next = std::min(rows.back().t + s.step, s.stop);
        EXPECT_NEAR(next, k.nextT, 1e-6) << k.norad;
      }
      auto sat = Make(s, kSgpRevised);
      ASSERT_TRUE(sat);
      XYZ p, v;
      EXPECT_EQ(sat->Propagate(k.nextT, p, v, false), k.error) << k.norad;
      // The program's own verdict is never more lenient than the theory's.
      EXPECT_NE(sat->Propagate(k.nextT, p, v, true), 0) << k.norad;
    }
    EXPECT_EQ(seen, k.occurrence + 1) << k.norad;
  }
}

// The program declares a satellite decayed once its mean perigee is below 50 km, on top of the
// theory's own test (the distance from the centre): 33333's perigee lies inside the Earth from the
// start, so the program refuses what the theory still computes.
TEST(Sgp4Verification, PerigeeBelowFiftyKilometresCountsAsDecayed) {
  for (const VerificationSet& s : Data().sets) {
    if (s.norad != 33333) continue;
    auto sat = Make(s, kSgpRevised);
    XYZ p, v;
    EXPECT_EQ(sat->Propagate(5.0, p, v, false), 0);
    EXPECT_EQ(sat->Propagate(5.0, p, v, true), 6);
    EXPECT_LT(sat->GetPerigeeAtEpoch(), 0.0);
    SatCalcResult r{};
    EXPECT_FALSE(sat->Calc(sat->GetEpoch() + 5.0 / 1440.0, kCalcSubPoint, nullptr, &r));
  }
}

// Models 1 and 3 follow the 1980 report instead of the 2006 revision; on the near-Earth sets the two
// theories coincide and the implementations agree with the listing to 1.3 mm at most (measured).
TEST(Sgp4Verification, ClassicAndAlternativeAgreeOnNearEarthSets) {
  const Catalogue& c = Data();
  int compared = 0;
  for (int model : {kSgpClassic, kSgpAlternative}) {
    for (size_t i = 0; i < c.sets.size(); ++i) {
      const VerificationSet& s = c.sets[i];
      auto sat = Make(s, model);
      ASSERT_TRUE(sat);
      if (sat->IsDeepSpaceObject()) continue;
      for (const VerificationRow& row : c.listings[i].second) {
        XYZ p, v;
        int code = sat->Propagate(row.t, p, v);
        if (code != 0) continue;  // the decaying sets: see the next test
        EXPECT_LT(Dist(p, row.r), 0.01) << "model " << model << " " << s.norad << " at " << row.t;
        EXPECT_LT(Dist(v, row.v), 1e-5) << "model " << model << " " << s.norad << " at " << row.t;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 280);
}

// The failing sets give each variant's own error, never a wrong state.
TEST(Sgp4Verification, FailingSetsReturnEachVariantsError) {
  struct Case {
    int norad;
    double t;
    int classic, alternative;
  };
  const Case cases[] = {
      {22312, 494.2028672, 1, 0},    // model 3 holds the eccentricity at 1e-6 and goes on
      {28350, 1560.0, 1, 0},
      {28872, 55.0, 6, -4},    // mean perigee below the surface: decayed
      {29141, 440.0, 6, -3},   // the whole orbit inside the Earth
      {33334, 0.0, 4, -1},     // a mean motion of 1e-5 rev/day has no usable orbit
  };
  const Catalogue& c = Data();
  for (const Case& k : cases) {
    for (const VerificationSet& s : c.sets) {
      if (s.norad != k.norad) continue;
      for (int model : {kSgpClassic, kSgpAlternative}) {
        auto sat = Make(s, model);
        XYZ p, v;
        int code = sat->Propagate(k.t, p, v);
        EXPECT_EQ(code, model == kSgpClassic ? k.classic : k.alternative) << k.norad << " model " << model;
        if (code == 0) {
          EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
          EXPECT_GT(p.Length(), 6378.0);
        }
      }
    }
  }
}

// Every variant, every set, every listed instant and a long way beyond: a finite state or an error.
TEST(Sgp4Verification, NoVariantReturnsNonFiniteStates) {
  const Catalogue& c = Data();
  for (int model : {kSgpClassic, kSgpRevised, kSgpAlternative}) {
    for (size_t i = 0; i < c.sets.size(); ++i) {
      auto sat = Make(c.sets[i], model);
      std::vector<double> times;
      for (const VerificationRow& row : c.listings[i].second) times.push_back(row.t);
      for (double t : {-1.0e6, -43200.0, 1.0e5, 1.0e6}) times.push_back(t);
      for (double t : times) {
        XYZ p, v;
        if (sat->Propagate(t, p, v) != 0) continue;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(v.x) && std::isfinite(p.z) && std::isfinite(v.z))
            << c.sets[i].norad << " model " << model << " t " << t;
      }
    }
  }
}

}  // namespace
