// The profile file at 10^5 and 10^6 points, with a law on every point and
// with none: reading its text, reading it from a file and writing it, by
// today's reader and, in the same run, by the reader before it (a JSON tree
// of the whole text, bench/cam/profile_reader_before.h).
//
// Goals: reading at most 0.3 µs a point; at most 64 bytes a point of memory
// at the peak when read from a file at 10^6 points, laws included (the
// counter peak_B_per_point: the most the heap held during the read beyond
// what it held before, over the points; a text in memory is not counted).
// Writing holds no text of the whole file: its peak is the profile's own.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>

#include "bench/cam/profile_reader_before.h"
#include "cam/formats/profile_file.h"

namespace {
// The heap's bytes in use and the most since the last reset.
std::atomic<std::size_t> g_inUse{0}, g_peak{0};

void Count(void* p) {
  const std::size_t now = g_inUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

// GCC cannot tell that malloc and free pair up here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  Count(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (p != nullptr) g_inUse.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace orvane {
namespace {

// A machine profile of `count` points; `laws` gives each point a law in turn.
CamProfile Profile(int count, bool laws) {
  CamProfile profile;
  profile.masterRange = 360.0;
  profile.interpolation = InterpolationType::SplineNatural;
  std::vector<CamPointNode> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const double master = 360.0 * i / (count + 1.0);
    points.push_back({master, 50.0 * std::sin(master / 57.29577951308232)});
  }
  profile.points.InsertPointsFrom(std::move(points));
  for (int i = 1; laws && i <= count; ++i) {
    const MotionLaw law = kMotionLaws[static_cast<std::size_t>(i) % std::size(kMotionLaws)].law;
    profile.points.SetLaw(static_cast<std::size_t>(i), law == MotionLaw::Interpolated ? MotionLaw::Line : law);
  }
  profile.machine = MachineSpeed{.masterSpeed = 120.0, .unit = SpeedUnit::CyclesPerMinute,
                                 .masterUnit = "deg", .slaveUnit = "mm", .cycleTime = {}, .jumpTolerance = {}};
  profile.limits = {500.0, 2e4, 2e6};
  return profile;
}

benchmark::Counter PerPoint(double points) {
  return benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Starts a peak measurement; the peak's bytes beyond the heap's bytes now.
struct PeakFromHere {
  std::size_t base = g_inUse.load();
  PeakFromHere() { g_peak.store(base); }
  double Bytes() const { return static_cast<double>(g_peak.load() - base); }
};

const char* ReaderName(std::int64_t reader) { return reader == 0 ? "today" : "before"; }

void ReportRead(benchmark::State& state, const ProfileLoadResult& read, int count, double peak,
                std::size_t textBytes) {
  if (!read.ok) state.SkipWithError(read.error.message.c_str());
  state.counters["per_point"] = PerPoint(count);
  state.counters["peak_B_per_point"] = peak / count;
  state.counters["text_B_per_point"] = static_cast<double>(textBytes) / count;
  state.SetLabel(ReaderName(state.range(2)));
}

// Args: points, laws (0/1), reader (0 today, 1 before).
void BM_ReadProfileText(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = FormatProfile(Profile(count, state.range(1) != 0));
  double peak = 0.0;
  ProfileLoadResult read;
  for (auto _ : state) {
    read = {};
    PeakFromHere measure;
    read = state.range(2) == 0 ? ParseProfile(text, "bench.orvane") : before::ParseProfile(text, "bench.orvane");
    peak = measure.Bytes();
    benchmark::DoNotOptimize(read);
  }
  ReportRead(state, read, count, peak, text.size());
}
BENCHMARK(BM_ReadProfileText)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LoadProfileFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bench_profile_" + std::to_string(count) + ".orvane");
  std::size_t size = 0;
  {
    const SaveResult saved = SaveProfileFile(path, Profile(count, state.range(1) != 0));
    if (!saved.ok) state.SkipWithError(saved.error.message.c_str());
    size = static_cast<std::size_t>(std::filesystem::file_size(path));
  }
  double peak = 0.0;
  ProfileLoadResult read;
  for (auto _ : state) {
    read = {};
    PeakFromHere measure;
    read = state.range(2) == 0 ? LoadProfileFile(path) : before::LoadProfileFile(path);
    peak = measure.Bytes();
    benchmark::DoNotOptimize(read);
  }
  ReportRead(state, read, count, peak, size);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadProfileFile)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Args: points, laws (0/1), into a string (0) or a file (1).
void BM_WriteProfile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CamProfile profile = Profile(count, state.range(1) != 0);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_profile_written.orvane";
  double peak = 0.0;
  for (auto _ : state) {
    PeakFromHere measure;
    if (state.range(2) == 0) {
      benchmark::DoNotOptimize(FormatProfile(profile));
    } else if (!SaveProfileFile(path, profile).ok) {
      state.SkipWithError("cannot write");
    }
    peak = measure.Bytes();
  }
  state.counters["per_point"] = PerPoint(count);
  state.counters["peak_B_per_point"] = peak / count;
  state.SetLabel(state.range(2) == 0 ? "string" : "file");
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteProfile)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
