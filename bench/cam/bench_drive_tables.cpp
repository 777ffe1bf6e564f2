// Drive tables: the error as written and choosing N for a tolerance, at 10^3,
// 10^5 and 10^6 points and N up to 10^6, each beside one computation of the
// profile. "ratio" is the timed step / one computation; the goal for sizing
// at 10^6 points is a ratio of at most 3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "cam/cam_point_list.h"
#include "cam/cam_table.h"
#include "cam/drive_table.h"

namespace orvane {
namespace {

// A smooth profile over (0, 360): one period of a 50 mm sine.
CamPointList MakeProfile(int count) {
  CamPointList list;
  std::vector<CamPointNode> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const double master = 360.0 * i / (count + 1.0);
    points.push_back({master, 50.0 * std::sin(master * 3.14159265358979 / 180.0)});
  }
  list.InsertPoints(points);
  return list;
}

// Processor time: the machine is shared, so wall time would count other
// processes' work (the benchmark is single-threaded).
double Seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A profile of `points` points computed once, and the time of one computation.
struct Computed {
  explicit Computed(int points) : list(MakeProfile(points)) {
    computer.Compute(list, 360.0, InterpolationType::SplineNatural);
    const double start = Seconds();
    computer.Compute(list, 360.0, InterpolationType::SplineNatural);
    seconds = Seconds() - start;
  }
  const CamTableResult& Profile() { return computer.Compute(list, 360.0, InterpolationType::SplineNatural); }

  CamPointList list;
  CamTableComputer computer;
  double seconds = 0.0;
};

// The error as written of an N-entry table (six decimals): alone, or with
// building the table (the profile at each master, rounded).
void WrittenError(benchmark::State& state, bool build) {
  Computed computed(static_cast<int>(state.range(0)));
  const CamTableResult& r = computed.Profile();
  TableDescription d;
  d.entries = static_cast<std::size_t>(state.range(1));
  const DriveTableResult built = BuildDriveTable(r, d);
  double seconds = 0.0;
  for (auto _ : state) {
    const double start = Seconds();
    const DriveTableResult table = build ? BuildDriveTable(r, d) : DriveTableResult{};
    benchmark::DoNotOptimize(WrittenTableError(r, build ? table.table : built.table, TableInterpolation::Linear).value);
    seconds += Seconds() - start;
  }
  state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / computed.seconds;
}
void BM_WrittenError(benchmark::State& state) { WrittenError(state, false); }
void BM_BuildAndError(benchmark::State& state) { WrittenError(state, true); }

// Choosing N for a tolerance (shortest decimals, so rounding does not cap it).
void BM_SizeForTolerance(benchmark::State& state) {
  Computed computed(static_cast<int>(state.range(0)));
  const CamTableResult& r = computed.Profile();
  const double tolerance = std::pow(10.0, -static_cast<double>(state.range(1)));
  TableDescription d;
  d.slave.form = NumberForm::Shortest;
  double seconds = 0.0;
  std::size_t found = 0;
  for (auto _ : state) {
    const double start = Seconds();
    const TableSize size = SizeForTolerance(r, d, tolerance, kMaxTableEntries, TableInterpolation::Linear);
    seconds += Seconds() - start;
    found = size.entries;
  }
  state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / computed.seconds;
  state.counters["N"] = static_cast<double>(found);
}

BENCHMARK(BM_WrittenError)
    ->ArgsProduct({{1000, 100000, 1000000}, {1000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndError)
    ->ArgsProduct({{1000, 100000, 1000000}, {1000, 1000000}})
    ->Unit(benchmark::kMillisecond);
// Tolerances 1e-3 … 1e-9 mm on a 50 mm cam: N from about 500 to 500 000.
BENCHMARK(BM_SizeForTolerance)
    ->ArgsProduct({{1000, 100000, 1000000}, {3, 5, 7, 9}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
