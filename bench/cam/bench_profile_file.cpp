// The profile file at 10^5 points: reading its text (parse, checks and the
// point list) and writing it, with every law set and with none. Times are
// reported per point; the whole read should stay well under a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "cam/formats/profile_file.h"

namespace orvane {
namespace {

// A machine profile of `count` points; `laws` gives each point a law in turn.
CamProfile Profile(int count, bool laws) {
  CamProfile profile;
  profile.masterRange = 360.0;
  profile.interpolation = InterpolationType::SplineNatural;
  for (int i = 1; i <= count; ++i) {
    const double master = 360.0 * i / (count + 1.0);
    const MotionLaw law = laws ? kMotionLaws[static_cast<std::size_t>(i) % std::size(kMotionLaws)].law
                               : MotionLaw::Interpolated;
    profile.points.InsertPoint(master, 50.0 * std::sin(master / 57.29577951308232), law);
  }
  profile.machine = MachineSpeed{.masterSpeed = 120.0, .unit = SpeedUnit::CyclesPerMinute,
                                 .masterUnit = "deg", .slaveUnit = "mm"};
  profile.limits = {500.0, 2e4, 2e6};
  return profile;
}

benchmark::Counter PerPoint(double points) {
  return benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

void BM_ReadProfile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = FormatProfile(Profile(count, state.range(1) != 0));
  for (auto _ : state) {
    ProfileLoadResult read = ParseProfile(text, "bench.orvane");
    if (!read.ok) state.SkipWithError(read.error.message.c_str());
    benchmark::DoNotOptimize(read);
  }
  state.counters["per_point"] = PerPoint(count);
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadProfile)->ArgsProduct({{100'000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_WriteProfile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CamProfile profile = Profile(count, state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(FormatProfile(profile));
  state.counters["per_point"] = PerPoint(count);
}
BENCHMARK(BM_WriteProfile)->ArgsProduct({{100'000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
