// orvane-table against the floor and the pandas + SciPy script, whole
// processes in the same rounds at 10^6 points, and what --report costs over a
// plain run.
//
// BM_AgainstFloor: each round runs `orvane-table --type natural POINTS CAM.txt`,
// floor_cam_table (bench/tools/floor_cam_table.cpp: the same outputs by the
// least work) and bench/tools/scipy_cam_table.py on one file in the form Save
// writes, in an order that turns each round; the floor's two files are
// checked byte for byte against orvane-table's every round. Counters are
// medians over the rounds: x_floor = orvane-table / floor in wall time (goal
// at most 1.05), x_floor_cpu the same in CPU time (user + system), x_scipy =
// orvane-table / script in wall time.
//
// BM_ReportCost: `--type natural --report` against the same run without it
// on 10^6 random points, no files written: x_cpu and x_memory (peak resident)
// are the medians of report / plain (goal: at most 2 each).
//
// ORVANE_BASELINE_TABLE=<another orvane-table> runs that one too, in the same
// rounds (its files checked like the floor's): the _baseline counters are its
// figures, for a before and after measured side by side.
//
// The script needs python3-pandas and python3-scipy (`make bench` installs
// them); without them x_scipy is missing and the label says so.

#include <benchmark/benchmark.h>

#include "bench/tools/tool_bench_support.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orvane::bench;

constexpr std::int64_t kPoints = 1'000'000;

fs::path BenchDir() {
  const fs::path dir = fs::temp_directory_path() / "orvane-bench-floor";
  fs::create_directories(dir);
  return dir;
}

// The wave bench_table_vs_scipy uses.
const fs::path& WavePoints() {
  static const fs::path file = [] {
    const fs::path path = BenchDir() / "wave.csv";
    WritePointsFile(path, kPoints, WaveMaster, WaveSlave);
    return path;
  }();
  return file;
}

// Random widths in (0, 2] and slaves in [-500, 500], six decimals as a file
// holds them (no width rounds to 0).
const fs::path& RandomPoints() {
  static const fs::path file = [] {
    const fs::path path = BenchDir() / "random.csv";
    std::mt19937_64 random(20261228);
    std::uniform_int_distribution<int> width(1, 2'000'000);
    std::uniform_int_distribution<int> slave(-500'000'000, 500'000'000);
    std::int64_t micros = 0;  // the master in millionths
    WritePointsFile(
        path, kPoints,
        [&](std::int64_t) {
          micros += width(random);
          return static_cast<double>(micros) * 1e-6;
        },
        [&](std::int64_t) { return slave(random) * 1e-6; });
    return path;
  }();
  return file;
}

// The orvane-table to compare with, or empty.
std::string Baseline() {
  const char* path = std::getenv("ORVANE_BASELINE_TABLE");
  return path != nullptr ? path : "";
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Per-round figures of one program, and its ratios to the floor and the script.
struct Figures {
  std::vector<double> wall, xFloor, xFloorCpu, xScipy;
  void Add(const ProcessRun& run, const ProcessRun& floor, const ProcessRun* script) {
    wall.push_back(run.seconds);
    xFloor.push_back(run.seconds / floor.seconds);
    xFloorCpu.push_back(run.cpuSeconds / floor.cpuSeconds);
    if (script != nullptr) xScipy.push_back(run.seconds / script->seconds);
  }
  void Report(benchmark::State& state, const std::string& suffix) const {
    state.counters["orvane_ms" + suffix] = Median(wall) * 1e3;
    state.counters["x_floor" + suffix] = Median(xFloor);
    state.counters["x_floor_cpu" + suffix] = Median(xFloorCpu);
    if (!xScipy.empty()) state.counters["x_scipy" + suffix] = Median(xScipy);
  }
};

void BM_AgainstFloor(benchmark::State& state) {
  const fs::path& input = WavePoints();
  const std::string tool = std::string(ORVANE_BIN_DIR) + "/orvane-table";
  const std::string floor = std::string(ORVANE_BIN_DIR) + "/floor_cam_table";
  const std::string script = std::string(ORVANE_SOURCE_DIR) + "/bench/tools/scipy_cam_table.py";
  const std::string baseline = Baseline();
  const fs::path dir = BenchDir();
  const bool withScript = ScriptCanRun();
  // orvane-table, the floor, the script, the baseline.
  const std::vector<std::string> commands[4] = {
      {tool, "--type", "natural", input.string(), (dir / "ours.txt").string()},
      {floor, input.string(), (dir / "floor.txt").string()},
      {Python(), script, input.string(), (dir / "theirs.txt").string()},
      {baseline, "--type", "natural", input.string(), (dir / "before.txt").string()},
  };
  const bool taking[4] = {true, true, withScript, !baseline.empty()};
  Figures ours, before;
  std::vector<double> floorWall, scriptWall;
  try {
    int round = 0;
    for (auto _ : state) {
      ProcessRun runs[4];
      for (int k = 0; k < 4; ++k) {
        const int which = (k + round) % 4;  // each takes each place in turn
        if (taking[which]) runs[which] = Run(commands[which]);
      }
      ++round;
      const std::string table = ReadAll(dir / "ours.txt"), raw = ReadAll(dir / "ours_raw.csv");
      for (const char* other : {"floor", "before"}) {
        if (std::string(other) == "before" && baseline.empty()) continue;
        if (ReadAll(dir / (std::string(other) + ".txt")) != table ||
            ReadAll(dir / (std::string(other) + "_raw.csv")) != raw) {
          throw std::runtime_error(std::string("the ") + other + " files differ from orvane-table's");
        }
      }
      const ProcessRun* scriptRun = withScript ? &runs[2] : nullptr;
      ours.Add(runs[0], runs[1], scriptRun);
      if (!baseline.empty()) before.Add(runs[3], runs[1], scriptRun);
      floorWall.push_back(runs[1].seconds);
      if (withScript) scriptWall.push_back(runs[2].seconds);
      state.SetIterationTime(runs[0].seconds);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["floor_ms"] = Median(floorWall) * 1e3;
  ours.Report(state, "");
  if (!baseline.empty()) before.Report(state, "_baseline");
  if (withScript) {
    state.counters["scipy_ms"] = Median(scriptWall) * 1e3;
  } else {
    state.SetLabel("python3-pandas/python3-scipy missing: no x_scipy");
  }
}

// --report over a plain run of the same program.
struct ReportFigures {
  std::vector<double> xCpu, xMemory, reportCpu;
  void Add(const std::string& tool, const std::string& input) {
    const ProcessRun plain = Run({tool, "--type", "natural", input});
    const ProcessRun report = Run({tool, "--type", "natural", "--report", input});
    xCpu.push_back(report.cpuSeconds / plain.cpuSeconds);
    xMemory.push_back(static_cast<double>(report.maxResidentKiB) /
                      static_cast<double>(plain.maxResidentKiB));
    reportCpu.push_back(report.cpuSeconds);
  }
  void Report(benchmark::State& state, const std::string& suffix) const {
    state.counters["report_cpu_ms" + suffix] = Median(reportCpu) * 1e3;
    state.counters["x_cpu" + suffix] = Median(xCpu);
    state.counters["x_memory" + suffix] = Median(xMemory);
  }
};

void BM_ReportCost(benchmark::State& state) {
  const std::string tool = std::string(ORVANE_BIN_DIR) + "/orvane-table";
  const std::string baseline = Baseline();
  const std::string input = RandomPoints().string();
  ReportFigures ours, before;
  try {
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      ours.Add(tool, input);
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (!baseline.empty()) before.Add(baseline, input);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  ours.Report(state, "");
  if (!baseline.empty()) before.Report(state, "_baseline");
}

}  // namespace

BENCHMARK(BM_AgainstFloor)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCost)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
