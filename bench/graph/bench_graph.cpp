// Paint time of the graph control at the main window's size: the whole
// widget rendered into an image, as a repaint after each recomputation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/graph_setup.h"
#include "graph/velora_ctrl.h"

namespace orvane {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 250;
constexpr double kRange = 3600.0;

// A graph set up as the main window's position graph: blue diamonds of
// half-size 5 in element 0 and a red line 2 wide in element 2.
std::unique_ptr<CVeloraCtrl> PositionGraph(int linePoints, int diamonds) {
  auto graph = std::make_unique<CVeloraCtrl>();
  graph->resize(kWidth, kHeight);
  CVeloraCtrl unusedLowerGraph;
  ConfigureGraphs(*graph, unusedLowerGraph);
  const auto slave = [](double master) { return 1000.0 * std::sin(6.0 * master / kRange); };
  for (int i = 0; i < linePoints; ++i) graph->PlotPoint(2, kRange * i / linePoints, slave(kRange * i / linePoints));
  for (int i = 0; i < diamonds; ++i) {
    const double master = kRange * i / (diamonds - 1);
    graph->PlotPoint(0, master, slave(master));
  }
  graph->SetAxisRange(0.0, kRange, -1100.0, 1100.0);
  return graph;
}

void RenderEachIteration(benchmark::State& state, CVeloraCtrl& graph) {
  QImage image(graph.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    graph.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_PaintLineAndDiamonds(benchmark::State& state) {
  const auto graph = PositionGraph(1000, 1001);
  RenderEachIteration(state, *graph);
}
BENCHMARK(BM_PaintLineAndDiamonds)->Unit(benchmark::kMillisecond);

void BM_PaintHundredThousandDiamonds(benchmark::State& state) {
  const auto graph = PositionGraph(0, 100000);
  RenderEachIteration(state, *graph);
}
BENCHMARK(BM_PaintHundredThousandDiamonds)->Unit(benchmark::kMillisecond);

// The same count scattered over the plot area, so that no two consecutive
// diamonds share a pixel: every one of them is drawn.
void BM_PaintHundredThousandScatteredDiamonds(benchmark::State& state) {
  const auto graph = PositionGraph(0, 0);
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < 100000; ++i)
    graph->PlotPoint(0, kRange * (next() % 10000) / 10000.0, -1000.0 + 2000.0 * (next() % 10000) / 10000.0);
  RenderEachIteration(state, *graph);
}
BENCHMARK(BM_PaintHundredThousandScatteredDiamonds)->Unit(benchmark::kMillisecond);

// The graphs' part of one drag step: the window replots both graphs (the
// points, a copy of them, the sampled position and the lower curve), sets
// their ranges and paints both. Argument: the number of cam points.
void BM_DragStepReplotAndPaint(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  constexpr int kSamples = 1000;
  CVeloraCtrl upper;
  CVeloraCtrl lower;
  upper.resize(kWidth, kHeight);
  lower.resize(kWidth, kHeight);
  ConfigureGraphs(upper, lower);
  const auto slave = [](double master) { return 1000.0 * std::sin(6.0 * master / kRange); };
  QImage image(upper.size(), QImage::Format_RGB32);
  int step = 0;
  for (auto _ : state) {
    const double shift = (++step % 2) * 0.5;
    upper.ClearElement(kPointsElement);
    upper.ClearElement(kPointsCopyElement);
    upper.ClearElement(kPositionElement);
    lower.ClearElement(kLowerCurveElement);
    for (int i = 0; i < points; ++i) {
      const double master = kRange * i / points + shift;
      upper.PlotPoint(kPointsElement, master, slave(master));
      upper.PlotPoint(kPointsCopyElement, master, slave(master));
    }
    for (int k = 0; k < kSamples; ++k) {
      const double master = kRange * k / kSamples;
      upper.PlotPoint(kPositionElement, master, slave(master + shift));
      lower.PlotPoint(kLowerCurveElement, master, std::cos(6.0 * (master + shift) / kRange));
    }
    upper.SetAxisRange(0.0, kRange, -1100.0, 1100.0);
    lower.SetAxisRange(0.0, kRange, -1.1, 1.1);
    upper.render(&image);
    lower.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DragStepReplotAndPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One paint at ratio 2, as on a high-resolution screen.
void BM_PaintLineAndDiamondsAtRatioTwo(benchmark::State& state) {
  const auto graph = PositionGraph(1000, 1001);
  const QSize pixels = graph->contentsRect().size() * 2;
  for (auto _ : state) {
    const QImage image = graph->RenderImage(pixels, 2.0);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintLineAndDiamondsAtRatioTwo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
