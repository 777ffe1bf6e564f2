// Running out of memory is a message, not a crash: allocations above a size
// are made to fail, and Load must say so and change nothing, and a computer
// that lost its memory midway must recover on the next call.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "cam/cam_files.h"
#include "tests/file_test_support.h"
#include "tests/interpolation_types_support.h"

namespace {
// Allocations larger than this fail while it is not 0.
std::size_t g_failAbove = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (g_failAbove != 0 && size > g_failAbove) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

}  // namespace
}  // namespace orvane
