// Start-up with an ini line that holds a long list (the element files of a large collection, one
// word each): the options object loading all its settings from the ini files, and one save of the
// long line with the write of its file. The time must grow with the words, not with their square:
// each run fits the complexity over 5,000 to 80,000 words.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchTempDir.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"

namespace {

namespace fs = std::filesystem;

// A fresh working directory per word count, removed when the benchmark ends.
class IniDir : public BenchTempDir {
 public:
  explicit IniDir(int words) : BenchTempDir("kv_ini_load") {
    fs::create_directories(path() / "Ini");
    std::ofstream out(path() / "Ini/satellites.ini", std::ios::binary);
    out << "LoadTles title=[] value=[";
    for (int i = 0; i < words; ++i) out << (i ? "|" : "") << "elements" << i << ".txt";
    out << "] value2=[1] flag=[false]\n";
  }
};

void BM_LoadOptionsWithALongIniLine(benchmark::State& state) {
  const int words = static_cast<int>(state.range(0));
  IniDir dir(words);
  fs::current_path(dir.path());
  size_t items = 0;
  for (auto _ : state) {
    auto options = std::make_unique<COptions>();
    items = options->LoadTles->GetItems().size();
    state.PauseTiming();  // the destructor writes every ini file
    options.reset();
    state.ResumeTiming();
  }
  if (items != static_cast<size_t>(words)) state.SkipWithError("the list was not read whole");
  state.SetComplexityN(words);
}
BENCHMARK(BM_LoadOptionsWithALongIniLine)
    ->RangeMultiplier(4)
    ->Range(5000, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_SaveALongIniLine(benchmark::State& state) {
  const int words = static_cast<int>(state.range(0));
  IniDir dir(words);
  fs::current_path(dir.path());
  COptions options;
  for (auto _ : state) {
    options.LoadTles->Save(&options);
    options.FlushIniFiles();
  }
  state.SetComplexityN(words);
}
BENCHMARK(BM_SaveALongIniLine)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
