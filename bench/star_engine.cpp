// The astronomy engine with full-size star catalogues: start-up, the visible stars of a wide and a narrow
// field down to the Tycho-2 limit, and the apparent places of every bright star at one instant.
//
// The Bright Star Catalogue is the shipped one. SKY2000 and Tycho-2 are not shipped, so catalogues of
// their real sizes (257286 and 1000000 stars, the magnitudes growing threefold per magnitude down to 12)
// are written once into a scratch working directory with the program's own record layouts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "astro/AstroEngine.h"
#include "astro/CatalogueLayout.h"

namespace {

namespace fs = std::filesystem;

// An ofstream does not create directories, so the parents are made first. Binary mode keeps the
// record bytes unchanged on every platform.
void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Reads the whole file as raw bytes; one that cannot be opened gives an empty string.
std::string ReadShipped(const std::string& rel) {
  std::ifstream in(std::string(KV_DATA_DIR) + "/" + rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A star placed within 1 degree of a random subzone centre: filed under that subzone and its zone.
struct Placed {
  double ra, dec;
  int zone, subzone;
};

class Sky {
 public:
  // Inverts the zone lists: position_ maps a subzone's overall number to its index within its own
  // zone. If a zone lists subzones 40 and 57, position_[57] is 1.
  Sky() {
    std::string why;
    tables_.Parse(ReadShipped("StarCatalogs/zonesb.dat"), ReadShipped("StarCatalogs/zoness.dat"), &why);
    for (int z = 0; z < tables_.ZoneCount(); ++z) {
      const auto& list = tables_.SubZonesOf(z);
      for (std::size_t i = 0; i < list.size(); ++i) position_[list[i]] = static_cast<int>(i);
    }
  }
  // Shifts each component of the centre's vector by a normal offset, cut at 0.015, then divides by
  // the new length because the sum is no longer a unit vector. The y axis points to the pole here,
  // so declination comes from v[1] and right ascension from v[2] and v[0]. Negative right
  // ascensions gain a full turn: -0.5 becomes about 5.783. The subzone returned is the index
  // within the zone, not the overall number g.
  Placed Place(std::mt19937& rng) {
    std::uniform_int_distribution<int> pick(0, tables_.SubZoneCount() - 1);
    std::normal_distribution<double> off(0.0, 0.4 * 3.14159265358979 / 180);
    const int g = pick(rng);
    const catlayout::SubZoneCentre& c = tables_.SubZone(g);
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = c.v[k] + std::max(-0.015, std::min(0.015, off(rng)));
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    Placed p;
    p.dec = std::asin(v[1] / n);
    p.ra = std::atan2(v[2], v[0]);
    if (p.ra < 0) p.ra += 2 * 3.14159265358979323846;
    p.zone = c.zone;
    p.subzone = position_[g];
    return p;
  }

 private:
  catlayout::ZoneTables tables_;
  std::map<int, int> position_;
};

// Inverts a cumulative count that triples per magnitude: a draw of 1 gives 12, 1/3 gives 11 and
// 1/9 gives 10. The lower bound of 1e-9 keeps the logarithm finite, and results below 0 are raised
// to 0.
double Magnitude(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(1e-9, 1.0);
  return std::max(0.0, 12.0 + std::log(u(rng)) / std::log(3.0));
}

// The scratch working directory, made once per run.
const std::string& WorkDir() {
  static const std::string dir = [] {
    const fs::path root = fs::temp_directory_path() / ("kv-bench-stars-" + std::to_string(getpid()));
    const fs::path cat = root / "StarCatalogs";
    for (const char* f : {"StarCatalogs/zonesb.dat", "StarCatalogs/zoness.dat", "StarCatalogs/BSC/bsc.cat",
                          "StarCatalogs/refs.dat", "StarCatalogs/cons.dat", "Languages/english/connames.dat",
                          "Languages/english/starnames.dat", "Languages/english/alp.dat", "Data/conlines.dat",
                          "Data/Milkyway.sol"})
      Write(root / f, ReadShipped(f));
    Sky sky;
    // The fixed seed repeats the same sequence on each run. Both catalogues draw from this one
    // generator, so a change in the draws for the first also changes the second.
    std::mt19937 rng(2026);
    {
      // The key orders the stars by zone, then subzone, then brightest first; the sort compares
      // the key alone.
      std::vector<std::pair<std::tuple<int, int, double>, catlayout::Sky2000Star>> stars;
      for (int i = 0; i < catlayout::kSky2000StarCount; ++i) {
        const Placed p = sky.Place(rng);
        catlayout::Sky2000Star s;
        s.ra = p.ra;
        s.dec = p.dec;
        s.zone = p.zone;
        s.subzone = p.subzone;
        s.sao = static_cast<std::uint32_t>(i + 1);
        // The draw reaches down to 12, so the cap puts about 94 in 100 stars at exactly 9.5.
        s.magnitude = std::min(9.5, Magnitude(rng));
        stars.push_back({{p.zone, p.subzone, s.magnitude}, s});
      }
      std::sort(stars.begin(), stars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      // The buffer is sized in advance and each record is encoded in place, so the stride of 36
      // below has to equal kSky2000RecordSize.
      std::string bytes(stars.size() * catlayout::kSky2000RecordSize, '\0');
      std::string why;
      for (std::size_t i = 0; i < stars.size(); ++i)
        catlayout::EncodeSky2000(stars[i].second, reinterpret_cast<unsigned char*>(&bytes[i * 36]), &why);
      Write(cat / "Sky2000/sky2000.cat", bytes);
    }
    // Stars are grouped by zone because each zone gets its own file; a zone that draws no star
    // gets none.
    std::map<int, std::vector<catlayout::Tycho2Star>> zones;
    for (int i = 0; i < 1000000; ++i) {
      const Placed p = sky.Place(rng);
      catlayout::Tycho2Star s;
      s.raDeg = p.ra * 180 / 3.14159265358979323846;
      s.decDeg = p.dec * 180 / 3.14159265358979323846;
      // Gives each star a different pair of numbers: i = 45000 becomes 3 and 5001, and the last
      // star 50 and 20000.
      s.packedId = catlayout::PackTycho(1 + i / 20000, 1 + i % 20000, 1);
      s.subzone = p.subzone;
      s.pmRaRaw = 4419;
      s.pmDecRaw = 5775;
      // Thousandths of a magnitude, truncated: 7.6543 is stored as 7654. The largest value, 12000,
      // fits in 16 bits.
      s.magnitudeRaw = static_cast<std::uint16_t>(Magnitude(rng) * 1000);
      s.colourRaw = 6600;
      zones[p.zone].push_back(s);
    }
    for (auto& z : zones) {
      // Within a zone the order is by brightness alone, not by subzone as above; equal magnitudes
      // keep the order in which they were drawn.
      std::stable_sort(z.second.begin(), z.second.end(),
                       [](const auto& a, const auto& b) { return a.magnitudeRaw < b.magnitudeRaw; });
      // As above, the stride of 22 must match the record size used for the buffer.
      std::string bytes(z.second.size() * catlayout::kTycho2RecordSize, '\0');
      std::string why;
      for (std::size_t i = 0; i < z.second.size(); ++i)
        catlayout::EncodeTycho2(z.second[i], reinterpret_cast<unsigned char*>(&bytes[i * 22]), &why);
      Write(cat / "Tycho2" / catlayout::Tycho2ZoneFileName(z.first), bytes);
    }
    // atexit takes a plain function, so the lambda cannot capture root and builds the path again;
    // the two expressions must stay the same. The shared engine finishes construction after this
    // registration, so it is destroyed before the directory is removed.
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("kv-bench-stars-" + std::to_string(getpid()))); });
    return root.string();
  }();
  return dir;
}

AstroSettings Settings() {
  AstroSettings s;
  s.dataRoot = WorkDir();
  s.latitudeDeg = 48.2;
  s.longitudeDeg = 16.4;
  s.tycho2.maxFovDeg = 180;  // let the wide field reach the Tycho-2 limit as well
  return s;
}

// Built on the first call, which also writes the scratch catalogues if they are not there yet.
CAstroEngine& Engine() {
  static std::unique_ptr<CAstroEngine> engine = std::make_unique<CAstroEngine>(Settings());
  return *engine;
}

void BM_EngineStartup(benchmark::State& state) {
  // Taken before the loop so that writing the catalogues is not counted as start-up.
  const AstroSettings s = Settings();
  for (auto _ : state) {
    // The engine is local to the iteration, so its destruction is timed too.
    CAstroEngine engine(s);
    benchmark::DoNotOptimize(engine.GetSky2000());
  }
  // The global is left pointing at the shared engine, which outlives this function, unlike the
  // engines of the loop.
  g_astroEngine = &Engine();
}
BENCHMARK(BM_EngineStartup)->Unit(benchmark::kMillisecond);

// One view tick after another: the date moves by a millisecond, as with the clock running.
void CollectField(benchmark::State& state, double radius) {
  CAstroEngine& engine = Engine();
  double jd = 2461387.3;
  int count = 0;
  for (auto _ : state) {
    StarList out;
    // A double near this date resolves about 40 microseconds, so a step of one millisecond does
    // change jd.
    jd += 0.001 / 86400;
    count = engine.CollectVisibleStars(jd, 45, 135, radius, radius, 12.0f, out, false, true);
    benchmark::DoNotOptimize(out.Count());
  }
  state.counters["stars"] = count;
}

void BM_VisibleStars60(benchmark::State& state) { CollectField(state, 60); }
void BM_VisibleStars5(benchmark::State& state) { CollectField(state, 5); }
BENCHMARK(BM_VisibleStars60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleStars5)->Unit(benchmark::kMicrosecond);

void BM_ApparentPlacesAllBsc(benchmark::State& state) {
  CAstroEngine& engine = Engine();
  CBSCStarCat* bsc = engine.GetBSC();
  CAstroState& view = engine.ViewState();
  const double jd = 2461387.3;
  // The date is fixed, so the Earth's state and the time conversion are worked out once, before
  // the loop, and only the work per star is timed.
  engine.UpdateEarth(view, jd);
  const double tt = engine.UtToTt(jd);
  for (auto _ : state)
    for (int i = 0; i < bsc->GetStarCount(); ++i) engine.CalcApparentPlace(view, bsc->GetStar(i), tt);
  // Counts stars rather than passes, so the reported rate is apparent places per second.
  state.SetItemsProcessed(state.iterations() * bsc->GetStarCount());
}
BENCHMARK(BM_ApparentPlacesAllBsc)->Unit(benchmark::kMillisecond);

}  // namespace
