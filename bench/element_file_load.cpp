// Start-up with one large element file: the satellite database loading a file of good element sets
// against a file of the same size whose lines are all broken (lines cut short, checksums that do not
// add up, fields that are no numbers, names that begin with a digit). The broken file must cost no
// more than about what the good one costs, and the boot log must stay small. Files of 8 MB each, and
// (with KV_BENCH_FULL=1 in the environment; a few minutes and a few GB of memory) of 200 MB, written
// into a temporary folder at the first run. Counters: satellites loaded, boot-log bytes of one load.
//   BM_ReadElementFileNearTheBound: the element-file reader alone on a file just below the largest an
//   element file may be, of good sets (0), of NUL bytes as a crash leaves them (1), or of one line
//   without a line end (2). Counters: the file's size, how far the resident memory rose at its peak
//   (MiB) and that rise against the file's size (the bytes read are part of it).
//   BM_LoadOversizeElementFile: a start with a sparse file of 1 GiB as the only element file.
//   BM_LoadMagnitudeFileOfOneLine: a start whose magnitude and name file is one line just below that
//   bound (what a file without line ends would be), how far the memory rose against its size.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tools/synthetic_tle/SyntheticCatalogue.h"
#include "BenchMemory.h"
#include "BenchTempDir.h"
#include "satellites/ElementFiles.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {

namespace fs = std::filesystem;

class LoadSettings : public SatelliteSettingsProvider {
 public:
  wxString ElsetDirPath() const override { return directory; }
  wxArrayString LoadTles() const override {
    wxArrayString files;
    files.Add(file);
    return files;
  }
  wxString directory;
  wxString file;
};

// Made at the first run, removed with everything in it when the program ends.
const fs::path& WorkDir() {
  static const BenchTempDir dir("kv_element_load");
  static const fs::path path = [](const fs::path& p) {
    fs::create_directories(p / "tle");
    fs::create_directories(p / "Data");
    return p;
  }(dir.path());
  return path;
}

// Good sets: the synthetic catalogue's first 30,000 sets over and over.
void WriteGood(const fs::path& path, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  synthetic::Random rng(20240410);
  std::vector<synthetic::ElementSet> sets;
  for (int i = 0; i < 30000; ++i) sets.push_back(synthetic::MakeSet(i, rng));
  size_t written = 0;
  for (size_t i = 0; written < bytes; i = (i + 1) % sets.size()) {
    const synthetic::ElementSet& s = sets[i];
    out << s.name << '\n' << s.line1 << '\n' << s.line2 << '\n';
    written += s.name.size() + s.line1.size() + s.line2.size() + 3;
  }
}

// Broken sets of four kinds in turn, built from good ones so that each breaks in one way.
void WriteBroken(const fs::path& path, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  synthetic::Random rng(7);
  size_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    synthetic::ElementSet s = synthetic::MakeSet(i % 30000, rng);
    std::string text;
    switch (i % 4) {
      case 0:  // line 1 cut short
        text = s.name + "\n" + s.line1.substr(0, 60) + "\n" + s.line2 + "\n";
        break;
      case 1:  // checksum
        s.line2[68] = s.line2[68] == '0' ? '1' : '0';
        text = s.name + "\n" + s.line1 + "\n" + s.line2 + "\n";
        break;
      case 2:  // a field that is no number
        s.line2[20] = 'x';
        text = s.name + "\n" + s.line1 + "\n" + s.line2 + "\n";
        break;
      default:  // names that begin with a digit, and a line 2 without its line 1
        text = "1234 STARTS WITH DIGIT\n12H ALSO NO NAME\n" + s.line2 + "\n";
        break;
    }
    out << text;
    written += text.size();
  }
}

size_t SizeFor(const benchmark::State& state) { return static_cast<size_t>(state.range(0)) << 20; }

void Load(benchmark::State& state, bool broken) {
  const fs::path& dir = WorkDir();
  const size_t bytes = SizeFor(state);
  const std::string name = std::string(broken ? "broken" : "good") + std::to_string(state.range(0)) + ".txt";
  const fs::path file = dir / "tle" / name;
  if (!fs::exists(file)) broken ? WriteBroken(file, bytes) : WriteGood(file, bytes);
  fs::current_path(dir);
  LoadSettings settings;
  settings.directory = wxString::FromUTF8((dir / "tle").string());
  settings.file = wxString::FromUTF8(name);
  SetSatelliteSettingsProvider(&settings);
  int satellites = 0;
  std::uintmax_t logBytes = 0;
  for (auto _ : state) {
    fs::remove(dir / "bootlog.txt");
    {
      CSatDatabase db;
      satellites = db.GetSatCount();
    }
    logBytes = fs::exists(dir / "bootlog.txt") ? fs::file_size(dir / "bootlog.txt") : 0;
  }
  SetSatelliteSettingsProvider(nullptr);
  state.counters["satellites"] = satellites;
  state.counters["bootlog_bytes"] = static_cast<double>(logBytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_LoadGoodElementFile(benchmark::State& state) { Load(state, false); }
void BM_LoadBrokenElementFile(benchmark::State& state) { Load(state, true); }

BENCHMARK(BM_LoadGoodElementFile)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBrokenElementFile)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Just below the largest element file the program reads.
constexpr size_t kNearTheBound = (size_t{64} << 20) - (size_t{1} << 20);

const fs::path& NearTheBoundFile(int kind) {
  static fs::path files[3];
  fs::path& file = files[kind];
  if (!file.empty()) return file;
  file = WorkDir() / "tle" / ("near_bound_" + std::to_string(kind) + ".txt");
  if (kind == 0) {
    WriteGood(file, kNearTheBound - 200);
  } else {
    std::ofstream out(file, std::ios::binary);
    const std::string block(1 << 20, kind == 1 ? '\0' : 'x');
    for (size_t written = 0; written < kNearTheBound; written += block.size()) out << block;
  }
  return file;
}

void BM_ReadElementFileNearTheBound(benchmark::State& state) {
  const fs::path& file = NearTheBoundFile(static_cast<int>(state.range(0)));
  const double fileMiB = static_cast<double>(fs::file_size(file)) / (1 << 20);
  // Memory an earlier run freed and the allocator kept would take the reading's without a rise.
  malloc_trim(0);
  const double before = StartPeak();
  size_t sets = 0;
  for (auto _ : state) {
    std::vector<SatFileEntryTLE> tles;
    std::vector<SatFileEntryKep> keps;
    ElementFileProblems problems;
    bool read = false;
    LoadElementFile(wxString::FromUTF8(file.string()), "near.txt", tles, keps, problems, &read);
    if (!read) std::abort();
    sets = tles.size() + keps.size();
  }
  const double rise = StatusMiB("VmHWM:") - before;
  state.counters["file_MiB"] = fileMiB;
  state.counters["peak_rise_MiB"] = rise;
  state.counters["peak_per_file_size"] = rise / fileMiB;
  state.counters["sets"] = static_cast<double>(sets);
}
BENCHMARK(BM_ReadElementFileNearTheBound)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadOversizeElementFile(benchmark::State& state) {
  const fs::path& dir = WorkDir();
  const fs::path file = dir / "tle" / "sparse.txt";
  if (!fs::exists(file)) {
    std::ofstream(file, std::ios::binary);
    fs::resize_file(file, size_t{1} << 30);
  }
  fs::current_path(dir);
  LoadSettings settings;
  settings.directory = wxString::FromUTF8((dir / "tle").string());
  settings.file = "sparse.txt";
  SetSatelliteSettingsProvider(&settings);
  const double before = StartPeak();
  for (auto _ : state) {
    CSatDatabase db;
    benchmark::DoNotOptimize(db.GetSatCount());
  }
  SetSatelliteSettingsProvider(nullptr);
  state.counters["peak_rise_MiB"] = StatusMiB("VmHWM:") - before;
}
BENCHMARK(BM_LoadOversizeElementFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMagnitudeFileOfOneLine(benchmark::State& state) {
  const fs::path& dir = WorkDir();
  const fs::path names = dir / "Data" / "tolvanenames";
  {
    std::ofstream out(names, std::ios::binary | std::ios::trunc);
    const std::string block(1 << 20, 'x');
    for (size_t written = 0; written < kNearTheBound; written += block.size()) out << block;
  }
  fs::current_path(dir);
  LoadSettings settings;
  settings.directory = wxString::FromUTF8((dir / "tle").string());
  settings.file = "none.txt";
  SetSatelliteSettingsProvider(&settings);
  malloc_trim(0);
  const double before = StartPeak();
  for (auto _ : state) {
    CSatDatabase db;
    benchmark::DoNotOptimize(db.GetSatCount());
  }
  SetSatelliteSettingsProvider(nullptr);
  fs::remove(names);
  const double rise = StatusMiB("VmHWM:") - before;
  state.counters["peak_rise_MiB"] = rise;
  state.counters["peak_per_file_size"] = rise / (static_cast<double>(kNearTheBound) / (1 << 20));
}
BENCHMARK(BM_LoadMagnitudeFileOfOneLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Full() {
  const char* v = std::getenv("KV_BENCH_FULL");
  return v && *v && *v != '0';
}
const int kFullRegistered = [] {
  if (Full()) {
    benchmark::RegisterBenchmark("BM_LoadGoodElementFile", BM_LoadGoodElementFile)
        ->Arg(200)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LoadBrokenElementFile", BM_LoadBrokenElementFile)
        ->Arg(200)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return 0;
}();

}  // namespace
