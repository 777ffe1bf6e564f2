// orvane-table --type natural against a pandas + SciPy script doing the same
// work (bench/tools/scipy_cam_table.py: read the points file, natural spline,
// 1000 running-sum samples, the cam table written with "%f" and CR LF), both
// as whole processes on the same file, alternating, at 10^5, 10^6 and 10^7
// points. Counters: the wall-time ratio orvane-table / script (target: at most
// 0.4) and orvane-table's peak resident memory per point (target: at most 64
// bytes at 10^6).
//
// The script needs python3-pandas and python3-scipy (`make bench` installs
// them); without them the comparison is reported as an error, the memory
// figure still comes.

#include <benchmark/benchmark.h>

#include "bench/tools/tool_bench_support.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orvane::bench;

fs::path BenchDir() {
  const fs::path dir = fs::temp_directory_path() / "orvane-bench-scipy";
  fs::create_directories(dir);
  return dir;
}

fs::path PointsFile(std::int64_t points) {
  const fs::path file = BenchDir() / ("points-" + std::to_string(points) + ".csv");
  if (!fs::exists(file)) WritePointsFile(file, points, WaveMaster, WaveSlave);
  return file;
}

void BM_TableAgainstScipy(benchmark::State& state) {
  const std::int64_t points = state.range(0);
  const fs::path input = PointsFile(points);
  const std::string tool = std::string(ORVANE_BIN_DIR) + "/orvane-table";
  const std::string script = std::string(ORVANE_SOURCE_DIR) + "/bench/tools/scipy_cam_table.py";
  const bool withScript = ScriptCanRun();
  double toolSeconds = 0.0, scriptSeconds = 0.0;
  long peakKiB = 0;
  try {
    for (auto _ : state) {
      // Alternating, so that both see the same state of the machine.
      const ProcessRun ours = Run({tool, "--type", "natural", input.string(),
                                   (BenchDir() / "ours.txt").string()});
      toolSeconds += ours.seconds;
      peakKiB = std::max(peakKiB, ours.maxResidentKiB);
      if (withScript) {
        scriptSeconds += Run({Python(), script, input.string(), (BenchDir() / "theirs.txt").string()}).seconds;
      }
      state.SetIterationTime(ours.seconds);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["orvane_s"] = toolSeconds / iterations;
  state.counters["bytes_per_point"] = static_cast<double>(peakKiB) * 1024.0 / static_cast<double>(points);
  if (withScript) {
    state.counters["scipy_s"] = scriptSeconds / iterations;
    state.counters["x_scipy"] = toolSeconds / scriptSeconds;
  } else {
    state.SetLabel("python3-pandas/python3-scipy missing: no ratio");
  }
}

}  // namespace

BENCHMARK(BM_TableAgainstScipy)
    ->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
