// A search collecting stars on its own thread while a view moves through time, loads and releases
// Tycho-2 zones and updates catalogue stars: the search sees exactly what it sees alone; the observer
// read on several threads while it changes. Run under ThreadSanitizer (-DKV_SANITIZE=thread) this also
// shows that they share no unguarded state.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "StarTestSupport.h"
#include "astro/AstroEngine.h"
#include "astro/PlanetObserver.h"

namespace {

using startest::SkyDir;

struct Seen {
  wxString id;
  double alt, az, ra, dec;
  bool operator==(const Seen& o) const {
    return id == o.id && alt == o.alt && az == o.az && ra == o.ra && dec == o.dec;
  }
};

std::vector<Seen> Describe(const StarList& list) {
  std::vector<Seen> v;
  for (int i = 0; i < list.Count(); ++i) {
    const STAR* s = list[i];
    v.push_back({s->GetCatalogueId(), s->altitude, s->azimuth, s->apparentRa, s->apparentDec});
  }
  return v;
}

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.CopyShipped("StarCatalogs/BSC/bsc.cat");
    // A Tycho-2 field over many zones around RA 90, Dec 15.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ra(70, 110), dec(-5, 35), mag(6, 11);
    std::map<int, std::vector<catlayout::Tycho2Star>> byZone;
    for (int i = 0; i < 3000; ++i) {
      int zone;
      catlayout::Tycho2Star s = startest::Tyc(100 + i / 1000, 1 + i % 1000, ra(rng), dec(rng), mag(rng), zone);
      byZone[zone].push_back(s);
    }
    for (auto& e : byZone) {
      std::stable_sort(e.second.begin(), e.second.end(),
                       [](const auto& a, const auto& b) { return a.magnitudeRaw < b.magnitudeRaw; });
      dir_.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(e.first), startest::TycBytes(e.second));
    }
    AstroSettings s = startest::Switches(true, false, true);
    s.latitudeDeg = 30;
    s.longitudeDeg = -20;
    engine_ = std::make_unique<CAstroEngine>(s);
    ASSERT_NE(engine_->GetTycho2(), nullptr);
  }

  // What a star-approach and a crossing search do: reset, collect the sky, pair the stars, and follow
  // one star of their own.
  struct SearchResult {
    std::vector<Seen> stars;
    std::vector<std::pair<wxString, wxString>> pairs;
    Seen own;
  };
  SearchResult Search(double jd) {
    SearchResult r;
    auto state = engine_->CreateSearchState();
    engine_->ResetStarCaches(*state);
    StarList list;
    engine_->CollectVisibleStars(*state, jd, 90, 0, 80, 0, 9.5f, list, true, true, nullptr, nullptr);
    r.stars = Describe(list);
    std::vector<StarPair> pairs;
    std::vector<CStarCat*> cats = {engine_->GetTycho2()};
    engine_->CollectStarPairs(*state, jd, 90, 0, 100, 9.0f, 1.0, 0.5, true, pairs, &cats, nullptr);
    for (const StarPair& p : pairs) r.pairs.emplace_back(p.first->GetCatalogueId(), p.second->GetCatalogueId());
    std::unique_ptr<STAR> own(engine_->CopyStar(engine_->GetBSC()->FindByHR(2491)));
    engine_->UpdateStar(*state, jd, own.get());
    r.own = {own->GetCatalogueId(), own->altitude, own->azimuth, own->apparentRa, own->apparentDec};
    return r;
  }

  SkyDir dir_;
  std::unique_ptr<CAstroEngine> engine_;
};

TEST_F(ConcurrencyTest, SearchAndViewTogether) {
  const double searchJd = 2461387.5 + 0.1;  // the Tycho-2 field is high over the observer then
  const SearchResult alone = Search(searchJd);
  ASSERT_GT(alone.stars.size(), 100u);
  ASSERT_FALSE(alone.pairs.empty());

  std::atomic<bool> searching{true};
  std::atomic<int> viewTicks{0};
  std::thread view([&] {
    double jd = 2461000.25;
    STAR* sirius = engine_->GetBSC()->FindByHR(2491);
    int i = 0;
    while (searching.load() || i < 20) {
      // Ticks of a few minutes, a clock jump now and then, and the field of view wandering over the
      // Tycho-2 zones so that they are loaded and released.
      jd += (i % 7 == 6) ? 40.0 : 200.0 / 86400;
      StarList out;
      const double az = (i % 3) * 120.0;
      engine_->CollectVisibleStars(jd, 40, az, 15, 15, 10.0f, out, false, true);
      engine_->UpdateStar(jd, sirius);
      for (int k = 0; k < out.Count(); ++k) EXPECT_EQ(out[k]->cacheDate, jd);
      ++i;
      viewTicks = i;
    }
  });
  std::vector<SearchResult> during;
  for (int round = 0; round < 3; ++round) during.push_back(Search(searchJd));
  searching = false;
  view.join();
  EXPECT_GE(viewTicks.load(), 20);
  for (const SearchResult& r : during) {
    EXPECT_TRUE(r.stars == alone.stars);
    EXPECT_TRUE(r.pairs == alone.pairs) << r.pairs.size() << " " << alone.pairs.size();
    EXPECT_TRUE(r.own == alone.own);
  }
}

}  // namespace

// The observer is read without a lock while the main thread changes it: every reading is one whole
// site, never part of one and part of the other, for the engine's observer and for the bodies'.
TEST(ObserverReads, AReaderSeesOneWholeSiteWhileTheSiteChanges) {
  SkyDir dir;
  AstroSettings a = startest::Switches(false, false, false), b = a;
  a.latitudeDeg = 10;
  a.longitudeDeg = 20;
  b.latitudeDeg = 60;
  b.longitudeDeg = -120;
  b.heightM = 2000;
  CAstroEngine engine(a);
  const CAstroEngine::ObserverTerms ta = engine.Observer();
  engine.SetSettings(b);
  const CAstroEngine::ObserverTerms tb = engine.Observer();
  const PlanetObserver pa = MakePlanetObserver(10, 20, 0), pb = MakePlanetObserver(60, -120, 2000);
  SetPlanetObserver(pb);
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };

  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::vector<std::thread> readers;
  for (int k = 0; k < 3; ++k)
    readers.emplace_back([&] {
      while (!done.load()) {
        const CAstroEngine::ObserverTerms t = engine.Observer();
        const PlanetObserver p = GetPlanetObserver();
        if (!same(t, ta) && !same(t, tb)) ++torn;
        if (!same(p, pa) && !same(p, pb)) ++torn;
        ++reads;
      }
    });
  for (int i = 0; i < 2000 || reads.load() < 1000; ++i) {
    engine.SetSettings(i % 2 ? a : b);
    SetPlanetObserver(i % 2 ? pa : pb);
  }
  done = true;
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(torn.load(), 0);
  SetPlanetObserver(PlanetObserver());
}
