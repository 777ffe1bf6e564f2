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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() {
  const fs::path dir = fs::temp_directory_path() / "orvane-bench-scipy";
  fs::create_directories(dir);
  return dir;
}

// Head, points of a wave and the closing line: a file like Save's, written
// through a bounded buffer so that 10^7 points do not need their text in memory.
fs::path PointsFile(std::int64_t points) {
  const fs::path file = BenchDir() / ("points-" + std::to_string(points) + ".csv");
  if (fs::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  std::string text;
  char buffer[64];
  auto append = [&](double v) {
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr);
  };
  text += "0.000000, 0.000000\r\n";
  for (std::int64_t i = 1; i <= points; ++i) {
    append(static_cast<double>(i) * 0.01);
    text += ", ";
    append(static_cast<double>((i * 7919) % 2000) * 0.5 - 500.0);
    text += "\r\n";
    if (text.size() > (1 << 20)) {
      out << text;
      text.clear();
    }
  }
  append(static_cast<double>(points + 1) * 0.01);
  text += ", 0\r\n";
  out << text;
  return file;
}

struct ProcessRun {
  double seconds = 0.0;
  long maxResidentKiB = 0;
};

// Runs argv[0] with its arguments; throws unless it exits 0.
ProcessRun Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + args[0]);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ProcessRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxResidentKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return run;
}

// Debian's interpreter, which has Debian's pandas and SciPy; another python3
// earlier on the PATH may not.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

bool ScriptCanRun() {
  try {
    Run({Python(), "-c", "import pandas, scipy"});
    return true;
  } catch (const std::exception&) {
    return false;
  }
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
