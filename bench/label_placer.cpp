// The placing of a sky view's texts with the whole catalogue named: a 1280 x 800 window with its
// head-up display and ground, the selected satellite's name, box and track with its time labels and
// rise and set captions, the compass letters, grid numbers at the edges, a thousand satellites'
// markers and names (each name beside its marker), the Moon's disk, star and constellation names.
// Once as the first frame of a view, and frame after frame as a view that turns a pixel at a time,
// the way the clock moves it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "views/LabelPlacer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr double kGround = 120.0;  // the horizon's row

// A text of the view's font: 7 pixels a character, 11 above the baseline and 3 below it.
LabelRequest Text(LabelRank rank, double order, double x, double y, const std::string& text) {
  LabelRequest r;
  r.rank = rank;
  r.order = order;
  r.anchor = LabelBox{x, y, x, y};
  r.extent = LabelBox{0.0, -3.0, 7.0 * static_cast<double>(text.size()), 11.0};
  r.wordSpace = 4.0;
  r.text = text;
  return r;
}

// A satellite's marker of the shipped size: 20 x 10 pixels round its point.
LabelBox Marker(double x, double y) { return LabelBox{x - 10.0, y - 5.0, x + 10.0, y + 5.0}; }

std::vector<LabelRequest> Scene() {
  std::vector<LabelRequest> texts;
  std::mt19937 random(2018);
  std::uniform_real_distribution<double> across(0.0, kWidth), up(kGround, kHeight);
  texts.push_back(Text(LabelRank::SelectedName, 0, 640, 400, "ARIANE 40+ R/B"));
  texts.back().anchor = LabelBox{623, 383, 657, 417};
  const char* letters[] = {"N", "E", "S", "W"};
  for (int i = 0; i < 4; ++i)
    texts.push_back(Text(LabelRank::Compass, i, 160.0 + 320.0 * i, kGround, letters[i]));
  texts.push_back(Text(LabelRank::RiseSet, 0, 300, kGround, "Rise 18:53:25"));
  texts.push_back(Text(LabelRank::RiseSet, 1, 1000, kGround, "Set 19:05:40"));
  for (int i = 0; i < 40; ++i) {
    const double t = i / 39.0;
    const std::string label = "18:" + std::to_string(54 + i / 6) + ":" + std::to_string(10 + i % 6 * 10);
    texts.push_back(Text(std::abs(i - 20) <= 1 ? LabelRank::NearTimeLabel : LabelRank::TimeLabel, std::abs(i - 20),
                         300 + 700 * t, kGround + 560 * std::sin(3.14159 * t), label));
  }
  for (int i = 0; i < 30; ++i) {
    texts.push_back(Text(LabelRank::GridNumber, i, 0, kGround + 22 * i, std::to_string(i * 3) + "\xB0"));
    texts.push_back(Text(LabelRank::GridNumber, i, kWidth, kGround + 22 * i, std::to_string(i * 3) + "\xB0"));
  }
  for (int i = 0; i < 1000; ++i) {
    texts.push_back(Text(LabelRank::SatelliteName, i, across(random), up(random), "SATELLITE " + std::to_string(i)));
    texts.back().anchor = Marker(texts.back().anchor.left, texts.back().anchor.bottom);
  }
  for (int i = 0; i < 300; ++i)
    texts.push_back(Text(LabelRank::StarName, i, across(random), up(random), "Star " + std::to_string(i)));
  for (int i = 0; i < 40; ++i)
    texts.push_back(Text(LabelRank::ConstellationName, i, across(random), up(random), "Constellation"));
  return texts;
}

void Frame(LabelPlacer& placer, const std::vector<LabelRequest>& scene, double shift) {
  placer.Begin(kWidth, kHeight, [](double, double y) { return y > kGround; });
  placer.Reserve(LabelBox{0, kHeight - 90, 300, kHeight});
  placer.Reserve(LabelBox{623 + shift, 383, 657 + shift, 417}, true);
  placer.Avoid(LabelBox{900 + shift, 500, 930 + shift, 530});
  for (const LabelRequest& r : scene)
    if (r.rank == LabelRank::SatelliteName)
      placer.Avoid(LabelBox{r.anchor.left + shift, r.anchor.bottom, r.anchor.right + shift, r.anchor.top});
  for (LabelRequest r : scene) {
    r.anchor.left += shift;
    r.anchor.right += shift;
    placer.Submit(std::move(r));
  }
  benchmark::DoNotOptimize(placer.Place().size());
}

void BM_FirstFrame(benchmark::State& state) {
  const std::vector<LabelRequest> scene = Scene();
  for (auto _ : state) {
    LabelPlacer placer;
    Frame(placer, scene, 0.0);
  }
  LabelPlacer placer;
  Frame(placer, scene, 0.0);
  state.counters["placed"] = static_cast<double>(placer.GetPlaced().size());
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_TurningView(benchmark::State& state) {
  const std::vector<LabelRequest> scene = Scene();
  LabelPlacer placer;
  int frame = 0;
  for (auto _ : state) Frame(placer, scene, frame++ % 40);
  state.counters["placed"] = static_cast<double>(placer.GetPlaced().size());
}
BENCHMARK(BM_TurningView)->Unit(benchmark::kMillisecond);

}  // namespace
