#pragma once
// The satellite settings of the benchmarks: the element files `files` (the synthetic catalogue's
// synthetic.txt unless set) in `directory`, seen from 50 N 14 E.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tools/synthetic_tle/SyntheticCatalogue.h"
#include "satellites/SatelliteSettings.h"

class BenchSettings : public SatelliteSettingsProvider {
 public:
  BenchSettings() { files.Add("synthetic.txt"); }
  int SgpModel() const override { return model; }
  double Latitude() const override { return 50.0; }
  double Longitude() const override { return 14.0; }
  double Height() const override { return height; }  // metres
  wxString ElsetDirPath() const override { return directory; }
  wxArrayString LoadTles() const override { return files; }
  wxString directory;
  wxArrayString files;
  int model = 2;
  double height = 0.0;
};

// Whether KV_BENCH_FULL=1 asks for the full-size run rather than the short one of the smoke test.
inline bool BenchFull() {
  const char* full = std::getenv("KV_BENCH_FULL");
  return full && std::string(full) == "1";
}

// Makes the benchmark's working folder (below the current one) with the first `count` sets of the
// synthetic catalogue in tle/synthetic.txt, unless an earlier run left it there, works inside it
// from now on and installs settings that read it. The settings live as long as the process.
inline BenchSettings& UseSyntheticCatalogue(const std::string& folder, int count) {
  namespace fs = std::filesystem;
  const fs::path work = fs::current_path() / folder;
  fs::create_directories(work / "tle");
  fs::create_directories(work / "Data");
  if (!fs::exists(work / "tle/synthetic.txt")) synthetic::WriteCatalogue((work / "tle/synthetic.txt").string(), count);
  fs::current_path(work);
  auto* settings = new BenchSettings;
  settings->directory = (work / "tle").string();
  SetSatelliteSettingsProvider(settings);
  return *settings;
}
