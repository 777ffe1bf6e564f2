// Running out of memory is a message, not a crash: allocations above a size,
// or the n-th one from a point on, are made to fail. Load and Save must say so
// and change nothing, and a computer that lost its memory midway must recover
// on the next call.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <array>
#include <new>
#include <string>

#include "cam/formats/cam_files.h"
#include "tests/file_test_support.h"
#include "tests/interpolation_types_support.h"

namespace {
// Allocations larger than this fail while it is not 0.
std::size_t g_failAbove = 0;
// Counts allocations down while positive; the one that reaches 0 fails.
long g_failAt = 0;
}  // namespace

// GCC cannot tell that malloc and free pair up here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_failAbove != 0 && size > g_failAbove) throw std::bad_alloc();
  if (g_failAt > 0 && --g_failAt == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Makes large allocations fail for as long as it lives.
struct LargeAllocationsFail {
  LargeAllocationsFail() { g_failAbove = 1 << 20; }
  ~LargeAllocationsFail() { g_failAbove = 0; }
};

std::string ManyRecords(int n) {
  std::string text = "0.000000, 0.000000\r\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + ".5, 1.25\r\n";
  return text + std::to_string(n + 1) + ", 0\r\n";
}

TEST(OutOfMemory, LoadSaysSoAndNamesTheFile) {
  const fs::path dir = testing::ScratchDir("out_of_memory");
  const fs::path path = dir / "big.csv";
  const std::string text = ManyRecords(200'000);
  testing::WriteFile(path, text);
  {
    LargeAllocationsFail failing;
    const LoadResult fromFile = LoadPointsFile(path);
    const LoadResult inMemory = ParsePoints(text, "big.csv");
    EXPECT_FALSE(fromFile.ok);
    EXPECT_EQ(fromFile.error.message, path.string() + ": not enough memory");
    EXPECT_FALSE(inMemory.ok);
    EXPECT_EQ(inMemory.error.message, "big.csv: not enough memory");
  }
  const LoadResult loaded = LoadPointsFile(path);
  ASSERT_TRUE(loaded.ok) << loaded.error.message;
  EXPECT_EQ(loaded.value.points.RowCount(), 200'001u);
}

TEST(OutOfMemory, ComputerRecoversOnItsNextCall) {
  const LoadResult loaded = ParsePoints(ManyRecords(200'000), "big.csv");
  ASSERT_TRUE(loaded.ok);
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    CamTableComputer computer;
    {
      LargeAllocationsFail failing;
      EXPECT_THROW(computer.Compute(loaded.value.points, 7.0, type), std::bad_alloc);
    }
    const CamTableResult& again = computer.Compute(loaded.value.points, 7.0, type);
    const CamTableResult fresh = ComputeCamTable(loaded.value.points, 7.0, type);
    EXPECT_EQ(again.camTable, fresh.camTable);
    EXPECT_EQ(again.velocity, fresh.velocity);
  }
}

// Every allocation of a Save fails in turn, the renames' included: each
// failure says so, naming the file at hand, and leaves the pair and its
// folder exactly as they were; the save that gets all its memory writes the pair.
TEST(OutOfMemory, SaveFailingAtAnyAllocationChangesNothing) {
  const fs::path dir = testing::ScratchDir("out_of_memory_save");
  const fs::path path = dir / "cam.txt";
  const CamPointList before = testing::ListOf({{0.25, 1.0}, {0.5, 2.0}});
  ASSERT_TRUE(SaveCamFiles(path, ComputeCamTable(before, 1.0, InterpolationType::Line).camTable,
                           before, 1.0)
                  .ok);
  const std::string table = testing::ReadFile(path);
  const std::string raw = testing::ReadFile(dir / "cam_raw.csv");
  const std::vector<std::string> entries = testing::FolderEntries(dir);

  const CamPointList after = testing::ListOf({{0.5, -3.0}});
  const std::array<double, kCamTableSize> newTable =
      ComputeCamTable(after, 2.0, InterpolationType::SplineNatural).camTable;
  int failures = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    g_failAt = n;
    const SaveResult saved = SaveCamFiles(path, newTable, after, 2.0);
    const bool failed = g_failAt == 0;
    g_failAt = 0;
    if (!failed) {
      ASSERT_TRUE(saved.ok) << saved.error.message;
      break;
    }
    ++failures;
    ASSERT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.message == path.string() + ": cannot write the file" ||
                saved.error.message == (dir / "cam_raw.csv").string() + ": cannot write the file")
        << saved.error.message;
    EXPECT_EQ(saved.error.detail, "not enough memory");
    ASSERT_TRUE(testing::ReadFile(path) == table) << "the cam table file changed";
    ASSERT_TRUE(testing::ReadFile(dir / "cam_raw.csv") == raw) << "the raw point file changed";
    ASSERT_EQ(testing::FolderEntries(dir), entries);
  }
  EXPECT_GT(failures, 3);
  EXPECT_EQ(testing::ReadFile(path), FormatCamTable(newTable));
  EXPECT_EQ(testing::ReadFile(dir / "cam_raw.csv"), FormatRawPoints(after, 2.0));
}

}  // namespace
}  // namespace orvane
