// The motion analysis beside the computation it follows: at 10^3 and 10^6
// points, with no law set and with every law in turn on the rows (laws:1),
// and at 10^3, 10^5 and 10^6 points with a law on every fourth row (laws:4),
// for every interpolation type. Each iteration times the computation and the
// analysis apart; "ratio" is (computation + analysis) / computation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "cam/cam_point_list.h"
#include "cam/cam_table.h"
#include "cam/motion_analysis.h"

namespace orvane {
namespace {

// A smooth profile over (0, 360) with rises, dwells and returns; `every`
// (0: none) sets a law on every `every`-th row, the laws taken in turn
// through the law table (from "line" on when not every row has one).
CamPointList MakeProfile(int count, int every) {
  CamPointList list;
  std::vector<CamPointNode> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const double master = 360.0 * i / (count + 1.0);
    points.push_back({master, std::round(4.0 * std::sin(master / 9.0)) * 25.0});
  }
  list.InsertPoints(points);
  if (every == 1) {
    const std::size_t laws = std::size(kMotionLaws);
    for (std::size_t row = 0; row <= points.size(); ++row) {
      list.SetLaw(row, kMotionLaws[row % laws].law);
    }
  } else if (every > 1) {
    std::size_t next = 1;
    for (std::size_t row = 0; row <= points.size(); row += static_cast<std::size_t>(every)) {
      list.SetLaw(row, kMotionLaws[next].law);
      next = next + 1 < std::size(kMotionLaws) ? next + 1 : 1;
    }
  }
  return list;
}

std::vector<int64_t> AllTypeValues() {
  std::vector<int64_t> values;
  for (const InterpolationMethod& m : kInterpolationMethods) values.push_back(static_cast<int>(m.type));
  return values;
}

// This thread's processor time: the machine is shared, so wall time would
// count other processes' work.
double Seconds() {
#ifdef _WIN32
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

void BM_AnalysisRatio(benchmark::State& state) {
  const auto type = static_cast<InterpolationType>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const CamPointList list = MakeProfile(count, static_cast<int>(state.range(2)));
  CamTableComputer computer;
  MotionAnalyzer analyzer;
  analyzer.Analyze(computer.Compute(list, 360.0, type));  // warm both
  double computeSeconds = 0.0, analysisSeconds = 0.0;
  for (auto _ : state) {
    const double start = Seconds();
    const CamTableResult& r = computer.Compute(list, 360.0, type);
    const double computed = Seconds();
    const MotionAnalysis& a = analyzer.Analyze(r);
    benchmark::DoNotOptimize(a.tableError.value);
    const double analysed = Seconds();
    computeSeconds += computed - start;
    analysisSeconds += analysed - computed;
  }
  state.counters["ratio"] = (computeSeconds + analysisSeconds) / computeSeconds;
  state.counters["analysis_ns_per_point"] =
      analysisSeconds / static_cast<double>(state.iterations()) / count * 1e9;
}
BENCHMARK(BM_AnalysisRatio)
    ->ArgNames({"type", "points", "laws"})
    ->ArgsProduct({AllTypeValues(), {1000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisRatio)
    ->ArgNames({"type", "points", "laws"})
    ->ArgsProduct({AllTypeValues(), {1000, 100'000, 1'000'000}, {4}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
