// The measurement reader on files just below the size it refuses (MeasSet::kMaxFileBytes), loaded as
// the measurement dialog loads a file the user picked (MeasSet::LoadFile, the station file attached).
// Counters: records read, the file's size, and how far the resident memory of the process rose at its
// peak above where it stood before the load (MiB).
//   BM_LoadIodFileAtTheBound: IOD observation lines, every one a measurement.
//   BM_LoadBlockFileAtTheBound: blocks of measurement lines, a header and an end line around each 50.
//   BM_LoadUnknownLinesAtTheBound: an IOD file of short lines that are no measurement, each of which
//   the reader reports.
//   BM_StationFileOfBlankLines: the station file every load reads, a million blank lines before its
//   one station (counter: lines a second).
// The files are written into a temporary folder at the first run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "BenchMemory.h"
#include "BenchTempDir.h"
#include "observations/Measurement.h"
#include "observations/StationFile.h"

namespace {

namespace fs = std::filesystem;

// Made at the first run with the station file in place, removed when the program ends.
const fs::path& WorkDir() {
  static const BenchTempDir dir("kv_measurement_load");
  static const fs::path path = [](const fs::path& p) {
    fs::create_directories(p / "Data");
    std::ofstream(p / "Data/STATIONS.IN") << "4353 LE     52.1545    4.4837      6.0 Leiden\n"
                                             "!2701,-33.94,18.41,40,Cape Town south roof\n";
    return p;
  }(dir.path());
  return path;
}

// Lines made by line(i) up to just below the bound.
template <typename MakeLine>
void WriteUpToTheBound(const fs::path& path, MakeLine line) {
  std::ofstream out(path, std::ios::binary);
  const size_t bound = static_cast<size_t>(MeasSet::kMaxFileBytes);
  size_t written = 0;
  for (long i = 0;; ++i) {
    const std::string text = line(i) + "\n";
    if (written + text.size() > bound) break;
    out << text;
    written += text.size();
  }
}

std::string IodLine(long i) {
  char text[128];
  std::snprintf(text, sizeof text, "%05ld 05 016A   %s G 20240530%02ld%02ld%02ld920 17 15 20%02ld500+40%02ld00 37 S+055 10",
                10000 + i % 80000, i % 2 ? "4353" : "2701", i / 3600 % 24, i / 60 % 60, i % 60, i % 60, i % 60);
  return text;
}

std::string BlockLine(long i) {
  if (i % 52 == 0) return i % 104 ? "2701 23794" : "4353 25544";
  if (i % 52 == 51) return "END";
  char text[64];
  std::snprintf(text, sizeof text, "300524 13%02ld%02ld5 05%02ld3456 +45%02ld3045 010035", i / 60 % 60, i % 60,
                i % 60, i % 60);
  return text;
}

std::string UnknownLine(long i) { return i % 2 ? "x" : "clouds"; }

template <typename MakeLine>
void Load(benchmark::State& state, const char* name, MakeLine line) {
  const fs::path& dir = WorkDir();
  const fs::path file = dir / name;
  if (!fs::exists(file)) WriteUpToTheBound(file, line);
  fs::current_path(dir);
  const double before = StartPeak();
  int records = 0;
  for (auto _ : state) {
    MeasSet set;
    wxArrayString messages;
    set.LoadFile(wxString::FromUTF8(file.string()), messages);
    records = set.GetCount();
  }
  state.counters["records"] = records;
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(file)) / (1 << 20);
  state.counters["peak_rise_MiB"] = StatusMiB("VmHWM:") - before;
}

void BM_LoadIodFileAtTheBound(benchmark::State& state) { Load(state, "iod.txt", IodLine); }
void BM_LoadBlockFileAtTheBound(benchmark::State& state) { Load(state, "blocks.txt", BlockLine); }
void BM_LoadUnknownLinesAtTheBound(benchmark::State& state) { Load(state, "unknown.txt", UnknownLine); }

void BM_StationFileOfBlankLines(benchmark::State& state) {
  const fs::path file = WorkDir() / "blank_stations.in";
  constexpr int kLines = 1000000;
  if (!fs::exists(file)) {
    std::ofstream out(file);
    for (int i = 0; i < kLines; ++i) out << "\n";
    out << "4353 LE     52.1545    4.4837      6.0 Leiden\n";
  }
  for (auto _ : state) {
    std::map<int, MeasStation> stations;
    if (!LoadStationFile(file.string(), stations) || stations.size() != 1) state.SkipWithError("no station");
  }
  state.counters["lines"] = benchmark::Counter(kLines + 1, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_LoadIodFileAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBlockFileAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadUnknownLinesAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StationFileOfBlankLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
