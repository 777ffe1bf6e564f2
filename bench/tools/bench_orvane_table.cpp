// orvane-table --type natural on a 1,000,000-record points file, as a whole
// process, beside the reference it is measured against: a std::from_chars
// parse of the same file plus a plain tridiagonal sweep over preallocated
// arrays. Also the points reader alone and the raw point file's writer alone
// (into a sink that only counts). Counters give ns per record; the
// process run reports its ratio to the reference (target: at most 2).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "cam/formats/cam_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1'000'000;

// Head, kRecords - 2 points of a wave, and the closing line: a file like Save's.
const fs::path& PointsFile() {
  static const fs::path path = [] {
    const fs::path dir = fs::temp_directory_path() / "orvane-bench-table";
    fs::create_directories(dir);
    const fs::path file = dir / "points.csv";
    std::string text;
    text.reserve(kRecords * 28);
    char buffer[64];
    auto append = [&](double v) {
      text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v,
                                        std::chars_format::fixed, 6).ptr);
    };
    text += "0.000000, 0.000000\r\n";
    for (int i = 1; i < kRecords - 1; ++i) {
      append(i * 0.01);
      text += ", ";
      append(static_cast<double>((i * 7919LL) % 2000) * 0.5 - 500.0);
      text += "\r\n";
    }
    append((kRecords - 1) * 0.01);
    text += ", 0\r\n";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }();
  return path;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double referenceNsPerRecord = 0.0;  // set by the reference run, which goes first

// Times each run of `body` by the wall clock; reports ns per record and, when
// `ratio` is set, the ratio to the reference.
template <class Body>
double TimePerRecord(benchmark::State& state, Body body, bool ratio = false) {
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
  }
  const double ns = seconds * 1e9 / (static_cast<double>(state.iterations()) * kRecords);
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["ns_per_record"] = ns;
  if (ratio && referenceNsPerRecord > 0.0) state.counters["x_reference"] = ns / referenceNsPerRecord;
  return ns;
}

// The reference: read, parse with from_chars, natural-spline sweep.
struct Reference {
  std::vector<double> x, y, h, diag, rhs, m;

  void Run(const fs::path& path) {
    const std::string text = ReadAll(path);
    const char* p = text.data();
    const char* end = p + text.size();
    std::size_t n = 0;
    while (p != end) {
      while (p != end && (*p == '\r' || *p == '\n' || *p == ' ')) ++p;
      if (p == end) break;
      p = std::from_chars(p, end, x[n]).ptr;
      p += 2;  // ", "
      p = std::from_chars(p, end, y[n]).ptr;
      ++n;
    }
    // Second derivatives m[1..n-2] of the natural spline through n knots.
    for (std::size_t i = 0; i + 1 < n; ++i) h[i] = x[i + 1] - x[i];
    for (std::size_t i = 1; i + 1 < n; ++i) {
      diag[i] = 2.0 * (h[i - 1] + h[i]);
      rhs[i] = 6.0 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
    }
    for (std::size_t i = 2; i + 1 < n; ++i) {
      const double w = h[i - 1] / diag[i - 1];
      diag[i] -= w * h[i - 1];
      rhs[i] -= w * rhs[i - 1];
    }
    m[0] = m[n - 1] = 0.0;
    for (std::size_t i = n - 2; i >= 1; --i) m[i] = (rhs[i] - h[i] * m[i + 1]) / diag[i];
    benchmark::DoNotOptimize(m.data());
  }
};

void BM_ReferenceParseAndSweep(benchmark::State& state) {
  const fs::path& path = PointsFile();
  Reference ref;
  for (auto* v : {&ref.x, &ref.y, &ref.h, &ref.diag, &ref.rhs, &ref.m}) v->assign(kRecords, 0.0);
  referenceNsPerRecord = TimePerRecord(state, [&] { ref.Run(path); });
}

void BM_ParsePoints(benchmark::State& state) {
  const std::string text = ReadAll(PointsFile());
  TimePerRecord(state, [&] {
    orvane::LoadResult loaded = orvane::ParsePoints(text, "points.csv");
    if (!loaded.ok) state.SkipWithError(loaded.error.message.c_str());
    benchmark::DoNotOptimize(loaded);
  }, true);
}

// Counts what it is given: the writer's own cost, without a file or a string.
class CountingOut final : public orvane::TextOut {
 public:
  using TextOut::Put;
  void Put(const char* text, std::size_t size) override {
    benchmark::DoNotOptimize(text);
    bytes_ += size;
  }
  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

// The raw point file's text ("%f" twice a record) from the points read.
void BM_WriteRawPoints(benchmark::State& state) {
  const orvane::LoadResult loaded = orvane::ParsePoints(ReadAll(PointsFile()), "points.csv");
  if (!loaded.ok) {
    state.SkipWithError(loaded.error.message.c_str());
    return;
  }
  TimePerRecord(state, [&] {
    CountingOut out;
    orvane::WriteRawPoints(loaded.value.points, loaded.value.masterRange, out);
    benchmark::DoNotOptimize(out.bytes());
  });
}

void RunToolOnce(const fs::path& points) {
  const std::string tool = std::string(ORVANE_BIN_DIR) + "/orvane-table";
  const std::string file = points.string();
  char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>("--type"),
                  const_cast<char*>("natural"), const_cast<char*>(file.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + tool);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(tool + " failed");
}

void BM_OrvaneTableNaturalProcess(benchmark::State& state) {
  const fs::path& path = PointsFile();
  try {
    TimePerRecord(state, [&] { RunToolOnce(path); }, true);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace

BENCHMARK(BM_ReferenceParseAndSweep)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_ParsePoints)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_WriteRawPoints)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_OrvaneTableNaturalProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
