// Sorting and filtering a list of 100,000 satellite-like rows, as a column click and a typed filter
// do (the window only repaints the rows in view afterwards, so these are the costs that grow).
#include <benchmark/benchmark.h>

#include "../tests/settings/ListTestRows.h"
#include "settings/BaseListModel.h"

namespace {

constexpr int kRows = 100000;

struct Fixture {
  BaseListModel model;
  std::vector<BASEITEM*> rows;
  Fixture() {
    model.AddColumn(new kvtest::NameColumn);
    model.AddColumn(new kvtest::NoradColumn);
    model.AddColumn(new kvtest::MagColumn);
    for (kvtest::SatRow* r : kvtest::MakeSatRows(kRows)) {
      model.AddItem(r);
      rows.push_back(r);
    }
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// Arg: column 0 text, 1 whole number, 2 real number. Each run sorts the rows in their first order.
void BM_SortColumn(benchmark::State& state) {
  Fixture& f = Shared();
  BaseColumn* column = f.model.GetColumn(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<BASEITEM*> v = f.rows;
    column->Sort(v);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_SortColumn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

const char* const kFilters[] = {"  starlink ", "!starlink", "zzz"};

// Arg: 0 a name part (about one row in eight), 1 its negation, 2 a text found nowhere (every cell
// of every row is tried). Every run reads the cells' texts afresh, as the first filter after the
// rows changed does.
void BM_FirstFilter(benchmark::State& state) {
  Fixture& f = Shared();
  const char* text = kFilters[state.range(0)];
  for (auto _ : state) {
    f.model.ForgetCellTexts();
    benchmark::DoNotOptimize(f.model.ApplyFilter(text));
  }
  f.model.ClearFilter();
}
BENCHMARK(BM_FirstFilter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same texts typed again (each key typed filters again): the cells' texts are kept.
void BM_NextFilter(benchmark::State& state) {
  Fixture& f = Shared();
  const char* text = kFilters[state.range(0)];
  f.model.ApplyFilter(text);
  for (auto _ : state) benchmark::DoNotOptimize(f.model.ApplyFilter(text));
  f.model.ClearFilter();
}
BENCHMARK(BM_NextFilter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
