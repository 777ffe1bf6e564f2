// The cam point list at a million points, the whole computation from point
// list to cam table, velocities and ranges (without laws and with mixed laws),
// and that computation with the motion analysis after it. Times are reported per point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "cam/cam_point_list.h"
#include "cam/cam_table.h"
#include "cam/motion_analysis.h"

namespace orvane {
namespace {

constexpr int kMillion = 1'000'000;

// Seconds per point, shown as ns (or us) per point.
benchmark::Counter PerPoint(double points) {
  return benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

// A smooth profile over (0, range): ascending masters, no two equal.
std::vector<CamPointNode> Profile(int count, double range) {
  std::vector<CamPointNode> points;
  points.reserve(count);
  for (int i = 1; i <= count; ++i) {
    const double master = range * i / (count + 1.0);
    points.push_back({master, 1000.0 * std::sin(6.0 * master / range)});
  }
  return points;
}

std::vector<int64_t> AllTypeValues() {
  std::vector<int64_t> values;
  for (const InterpolationMethod& m : kInterpolationMethods) values.push_back(static_cast<int>(m.type));
  return values;
}

void BM_Compute(benchmark::State& state) {
  const auto type = static_cast<InterpolationType>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  CamPointList list;
  list.InsertPoints(Profile(count, 360.0));
  CamTableComputer computer;
  computer.Compute(list, 360.0, type);  // warm the reused storage
  for (auto _ : state) {
    const CamTableResult& r = computer.Compute(list, 360.0, type);
    benchmark::DoNotOptimize(r.camTable.data());
  }
  state.counters["per_point"] = PerPoint(count);
}
BENCHMARK(BM_Compute)
    ->ArgNames({"type", "points"})
    ->ArgsProduct({AllTypeValues(), {10, 1000, kMillion}})
    ->Unit(benchmark::kMicrosecond);

// The same recompute followed by the motion analysis on the analyzer's kept
// storage: set beside BM_Compute for the cost the analysis adds.
void BM_ComputeAndAnalyze(benchmark::State& state) {
  const auto type = static_cast<InterpolationType>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  CamPointList list;
  list.InsertPoints(Profile(count, 360.0));
  CamTableComputer computer;
  MotionAnalyzer analyzer;
  analyzer.Analyze(computer.Compute(list, 360.0, type));  // warm both
  for (auto _ : state) {
    const MotionAnalysis& a = analyzer.Analyze(computer.Compute(list, 360.0, type));
    benchmark::DoNotOptimize(a.tableError.value);
  }
  state.counters["per_point"] = PerPoint(count);
}
BENCHMARK(BM_ComputeAndAnalyze)
    ->ArgNames({"type", "points"})
    ->ArgsProduct({AllTypeValues(), {1000, kMillion}})
    ->Unit(benchmark::kMicrosecond);

// The computation with a law on every fourth row, the laws taken in turn
// from the table (so runs of three interpolated segments lie between rises,
// lines and quintics): beside BM_Compute for the cost of laws.
void BM_ComputeMixedLaws(benchmark::State& state) {
  const auto type = static_cast<InterpolationType>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  CamPointList list;
  list.InsertPoints(Profile(count, 360.0));
  std::size_t next = 1;
  for (std::size_t row = 0; row < list.RowCount(); row += 4) {
    list.SetLaw(row, kMotionLaws[next].law);
    next = next + 1 < std::size(kMotionLaws) ? next + 1 : 1;
  }
  CamTableComputer computer;
  computer.Compute(list, 360.0, type);
  for (auto _ : state) {
    const CamTableResult& r = computer.Compute(list, 360.0, type);
    benchmark::DoNotOptimize(r.camTable.data());
  }
  state.counters["per_point"] = PerPoint(count);
}
// At 10^3, 10^5 and 10^6 points: the cost per point stays level where every
// step is linear (10^6 within 10 times 10^5).
BENCHMARK(BM_ComputeMixedLaws)
    ->ArgNames({"type", "points"})
    ->ArgsProduct({AllTypeValues(), {1000, 100'000, kMillion}})
    ->Unit(benchmark::kMicrosecond);

// Loading a million points, in master order and shuffled.
void BM_InsertPoints(benchmark::State& state) {
  std::vector<CamPointNode> points = Profile(kMillion, 1e6);
  if (state.range(0) != 0) std::shuffle(points.begin(), points.end(), std::mt19937_64(7));
  for (auto _ : state) {
    CamPointList list;
    list.InsertPoints(points);
    benchmark::DoNotOptimize(list.Points().data());
  }
  state.counters["per_point"] = PerPoint(kMillion);
}
BENCHMARK(BM_InsertPoints)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One Add Point into a million points, at a random place and at the front
// (the most to move); the point is removed again outside the timing.
void BM_InsertPointIntoMillion(benchmark::State& state) {
  const bool atFront = state.range(0) != 0;
  CamPointList list;
  list.InsertPoints(Profile(kMillion, 1e6));
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> anywhere(0.0, 1e6);
  for (auto _ : state) {
    const double master = atFront ? -1.0 : anywhere(rng);
    list.InsertPoint(master, 1.0);
    state.PauseTiming();
    const auto points = list.Points();
    const auto it = std::lower_bound(points.begin(), points.end(), master,
                                     [](const CamPointNode& p, double m) { return p.master < m; });
    if (it->slave == 1.0) list.DeleteRow(static_cast<double>(it - points.begin() + 1));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertPointIntoMillion)->ArgName("front")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
