// The all-satellites ephemeris as the ephemeris dialog runs it: every set the shipped element files
// give (gpredict.txt and visual.txt, about a thousand satellites) seen from 50 N 14 E 300 m, one-minute
// steps for every orbit class, the Sun at or below the horizon, samples from 10 degrees up, into one
// file for the run; one thread. Argument: the span in days. Counters: satellites, rows written, the
// file's size, and how far the run raised the process's peak memory (MiB) above what it held before
// (the satellites' copies are made before that). With KV_BENCH_FULL=1 in the environment the whole
// catalogue; otherwise its first 10 sets, so that the smoke run stays short. Prints a hash of the file
// written (FNV-1a, 64 bits), which two builds that write the same bytes print alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchMemory.h"
#include "BenchSettings.h"
#include "BenchTempDir.h"
#include "analysis/Ephemeris.h"
#include "core/JulianDate.h"
#include "satellites/SatDatabase.h"

namespace {

namespace fs = std::filesystem;

const BenchTempDir& Folder() {
  static const BenchTempDir dir("kv_ephemeris_run");
  return dir;
}

CSatDatabase& Database() {
  static CSatDatabase* db = [] {
    const fs::path work = Folder().path();
    fs::create_directories(work / "tle");
    fs::create_directories(work / "Data");
    for (const char* file : {"gpredict.txt", "visual.txt"})
      fs::copy_file(fs::path(KV_DATA_DIR) / "tle" / file, work / "tle" / file, fs::copy_options::overwrite_existing);
    fs::current_path(work);
    static BenchSettings settings;
    settings.directory = (work / "tle").string();
    settings.files.Clear();
    settings.files.Add("gpredict.txt");
    settings.files.Add("visual.txt");
    settings.model = 1;
    settings.height = 300.0;
    SetSatelliteSettingsProvider(&settings);
    return new CSatDatabase;
  }();
  return *db;
}

void BM_EphemerisAllSatellites(benchmark::State& state) {
  CSatDatabase& db = Database();
  const int count = BenchFull() ? db.GetSatCount() : std::min(10, db.GetSatCount());
  const double days = static_cast<double>(state.range(0));
  const std::string file = (Folder().path() / "run.txt").string();
  EphemerisFilesResult result;
  double peakRise = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EphemerisFilesRun run;
    for (int i = 0; i < count; ++i) {
      CSGP4_SDP4* sat = db.GetSat(i);
      run.satellites.push_back({sat->Clone(), sat->GetName(), sat->GetNoradNumber(), sat->GetElementSetNumber()});
    }
    run.site = EphemerisSite{50.0, 14.0, 300.0};
    // The sets' epochs lie around 2018-01-20; the span starts at noon of the day after.
    run.from = CalendarToJd(2018, 1, 21, 12, 0, 0, 0);
    run.to = run.from + days;
    run.sunLimit = 0;
    run.minElevation = 10;
    run.leo = run.heo = run.geo = 1;
    run.start = JdToDateTimeFieldsZone(run.from, 0);
    run.folder = Folder().path().string();
    run.runFile = file;
    fs::remove(file);
    EphemerisProgress progress;
    const double before = StartPeak();
    state.ResumeTiming();
    result = WriteEphemerisFiles(run, progress);
    state.PauseTiming();
    peakRise = StatusMiB("VmHWM:") - before;
    state.ResumeTiming();
  }
  if (!result.error.empty()) state.SkipWithError(result.error.utf8_string().c_str());
  std::error_code ignored;
  const auto size = fs::file_size(file, ignored);
  std::ifstream in(file, std::ios::binary);
  unsigned long long hash = 14695981039346656037ull;
  char piece[65536];
  while (in.read(piece, sizeof piece) || in.gcount() > 0)
    for (std::streamsize k = 0; k < in.gcount(); ++k) hash = (hash ^ static_cast<unsigned char>(piece[k])) * 1099511628211ull;
  std::printf("%d satellites x %.0f days: %d rows, file hash %016llx\n", count, days, result.rows, hash);
  state.counters["satellites"] = count;
  state.counters["rows"] = result.rows;
  state.counters["file_MiB"] = ignored ? 0.0 : static_cast<double>(size) / (1024.0 * 1024.0);
  state.counters["peak_rise_MiB"] = peakRise;
}
BENCHMARK(BM_EphemerisAllSatellites)->Arg(1)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
