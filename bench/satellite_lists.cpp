// The catalogue lists over 20,000 element sets: making the rows from the read entries, a column
// click on each kind of column, and the first filter typed (the window then repaints only the rows
// in view).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "../tools/synthetic_tle/SyntheticCatalogue.h"
#include "catalogue/SatList.h"
#include "satellites/ElementFiles.h"
#include "settings/BaseListModel.h"

namespace {

constexpr int kSets = 20000;

// The generated sets go through a file on disk because ReadTleFile takes a path. The file can go
// as soon as the entries are in memory.
std::vector<SatFileEntryTLE> ReadSets() {
  const std::string path = (std::filesystem::temp_directory_path() / "kv_bench_satellite_lists.txt").string();
  synthetic::WriteCatalogue(path, kSets);
  std::vector<SatFileEntryTLE> entries;
  ReadTleFile(path, "synthetic.txt", entries, -1);
  std::filesystem::remove(path);
  return entries;
}

// The default member initialisers run before the constructor body, so entries is already filled
// when the loop makes the rows. The same row pointers go to the model and to rows, which keeps
// them in entry order.
struct Fixture {
  std::vector<SatFileEntryTLE> entries = ReadSets();
  BaseListModel model;
  std::vector<BASEITEM*> rows;
  Fixture() {
    for (const char* key : {"sc_name", "sc_intdes", "sc_norad", "sc_element", "sc_epoch", "sc_file"})
      model.AddColumn(CreateSatColumn(key));
    SatEntryInfo key;
    wxString name, designator;
    for (const auto& e : entries) {
      e.GetInfo(key, name, designator);
      auto* row = new ITEM(-1, key, name, designator, kRowTle);
      model.AddItem(row);
      rows.push_back(row);
    }
  }
};

// Built on the first call and then shared. Each benchmark calls this before its timed loop, so
// reading the sets and filling the model are not measured.
Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_MakeRows(benchmark::State& state) {
  Fixture& f = Shared();
  SatEntryInfo key;
  wxString name, designator;
  for (auto _ : state) {
    // The vector owns its items and dies at the end of each iteration, so deleting the rows is
    // timed along with making them.
    std::vector<std::unique_ptr<ITEM>> rows;
    rows.reserve(f.entries.size());
    for (const auto& e : f.entries) {
      e.GetInfo(key, name, designator);
      rows.emplace_back(new ITEM(-1, key, name, designator, kRowTle));
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_MakeRows)->Unit(benchmark::kMillisecond);

// Arg: the column (0 name, 2 NORAD number, 4 epoch).
void BM_SortColumn(benchmark::State& state) {
  Fixture& f = Shared();
  BaseColumn* column = f.model.GetColumn(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Each iteration sorts a new copy in entry order, and f.rows stays unsorted for the next. The
    // copy is part of the measured time.
    std::vector<BASEITEM*> v = f.rows;
    column->Sort(v);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_SortColumn)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_FirstFilter(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.model.ForgetCellTexts();
    benchmark::DoNotOptimize(f.model.ApplyFilter("25"));
  }
  // The model is shared, so the filter must not outlast this benchmark.
  f.model.ClearFilter();
}
BENCHMARK(BM_FirstFilter)->Unit(benchmark::kMillisecond);

}  // namespace
