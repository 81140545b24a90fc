// The satellites' names on the Earth map, placed for one redraw of its layer: the shipped element
// files (the 31 satellites of visual.txt alone, and the whole catalogue of gpredict.txt with
// visual.txt, about 1000 satellites) at one instant of their epoch, on the map of the main window at
// 1280 x 800 (912 x 331 pixels) and at 900 x 700 (608 x 231), with the sizes of the shipped font
// (14 points: a name some 11.4 pixels a letter wide and 24 high, a space 6). The map redraws its
// layer every tick and at every selection, so this is what the names add to each of those.
// Counters: satellites, names placed, and names that cover another satellite's marker.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "BenchTempDir.h"
#include "core/JulianDate.h"
#include "mapview/MapGeometry.h"
#include "mapview/MapNames.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {

namespace fs = std::filesystem;

class ShippedSettings : public SatelliteSettingsProvider {
 public:
  wxString ElsetDirPath() const override { return directory; }
  wxArrayString LoadTles() const override { return files; }
  wxString directory;
  wxArrayString files;
};

// The satellites of the files named, their names and places on a map of width x height.
std::vector<MapName> Names(bool wholeCatalogue, int width, int height) {
  static const BenchTempDir dir("kv_map_names");
  fs::create_directories(dir.path() / "tle");
  fs::create_directories(dir.path() / "Data");
  for (const char* file : {"gpredict.txt", "visual.txt"})
    fs::copy_file(fs::path(KV_DATA_DIR) / "tle" / file, dir.path() / "tle" / file,
                  fs::copy_options::overwrite_existing);
  fs::current_path(dir.path());
  ShippedSettings settings;
  settings.directory = (dir.path() / "tle").string();
  if (wholeCatalogue) settings.files.Add("gpredict.txt");
  settings.files.Add("visual.txt");
  SetSatelliteSettingsProvider(&settings);
  std::vector<MapName> names;
  {
    CSatDatabase db;
    const double jd = CalendarToJd(2018, 1, 20, 6.0, 0, 0, 0);
    for (int i = 0; i < db.GetSatCount(); ++i) {
      SatCalcResult r{};
      if (!db.CalcSatAt(i, jd, kCalcSubPoint, &r)) continue;
      MapName name;
      name.satellite = i;
      name.text = db.GetSatName(i).Trim(true);
      MapLatLonToPixel(r.latitude, r.longitude, width, height, name.point.x, name.point.y);
      name.size = wxSize(static_cast<int>(std::lround(11.4 * name.text.length())), 24);
      name.selected = i == 0;
      names.push_back(name);
    }
  }
  SetSatelliteSettingsProvider(nullptr);
  return names;
}

// Args: the whole catalogue (1) or visual.txt alone (0); the map's width and height.
void BM_PlaceMapNames(benchmark::State& state) {
  const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
  const std::vector<MapName> names = Names(state.range(0) != 0, width, height);
  std::vector<MapPlacedName> placed;
  for (auto _ : state) {
    placed = PlaceMapNames(names, width, height, 6, true);
    benchmark::DoNotOptimize(placed.data());
  }
  int covering = 0;
  for (const MapPlacedName& p : placed) {
    bool covers = false;
    for (const MapName& n : names) {
      if (n.satellite == p.satellite) continue;
      const MapRect m = MapMarkerRect(n.point);
      for (int k = -1; k <= 1; ++k)
        covers = covers || (p.box.left < m.right + k * width && m.left + k * width < p.box.right &&
                            p.box.top < m.bottom && m.top < p.box.bottom);
    }
    covering += covers;
  }
  state.counters["satellites"] = static_cast<double>(names.size());
  state.counters["placed"] = static_cast<double>(placed.size());
  state.counters["over_markers"] = covering;
}
BENCHMARK(BM_PlaceMapNames)
    ->Args({0, 912, 331})
    ->Args({1, 912, 331})
    ->Args({1, 608, 231})
    ->Unit(benchmark::kMillisecond);

}  // namespace
