// ReadMasterRange on the lists ParsePoints makes of spreadsheet tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cam/formats/points_file.h"

namespace orvane {
namespace {

// The records m·step for m = 0 … count - 1, each "master, slave", slave 1
// (the first 0) unless `closing`: then the last one is at slave 0.
std::string Table(int count, double step, bool closing) {
  std::string text;
  for (int m = 0; m < count; ++m) {
    const bool zero = m == 0 || (closing && m == count - 1);
    char line[64];
    std::snprintf(line, sizeof line, "%.17g, %s\n", m * step, zero ? "0" : "1");
    text += line;
  }
  return text;
}

TEST(ReadMasterRangeTest, OffersTheRoundRangeATableEndsOneStepShortOf) {
  struct Case {
    const char* name;
    std::string text;
    bool closed;
    std::optional<double> likely;
  };
  const Case cases[] = {
      {"0 … 359 by 1, closed at 359", Table(360, 1.0, true), true, 360.0},
      {"0 … 359 by 1, last at slave 1", Table(360, 1.0, false), false, 360.0},
      {"0 … 0.99 by 0.01, closed", Table(100, 0.01, true), true, 1.0},
      {"0 … 355 by 5, closed", Table(72, 5.0, true), true, 360.0},
      {"0 … 360 by 1, closed: already round", Table(361, 1.0, true), true, std::nullopt},
      {"0 … 358 by 1, closed: 359 is not round", Table(359, 1.0, true), true, std::nullopt},
      {"0 … 7 by 1, open: one step on", Table(8, 1.0, false), false, 8.0},
      {"uneven, open: the largest master, no offer", "0, 0\n1, 2\n3, 1\n", false, std::nullopt},
      {"uneven, closed", "0.25, 1\n0.5, 2\n1, 0\n", true, std::nullopt},
      {"two masters only", "0, 0\n0.5, 1\n", false, std::nullopt},
      {"no point, a closing record", "360, 0\n", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadResult loaded = ParsePoints(c.text, "table.csv");
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    const RangeReading reading = ReadMasterRange(loaded.value.points, loaded.value.masterRange);
    EXPECT_EQ(reading.closed, c.closed);
    EXPECT_EQ(reading.likely, c.likely);  // exactly: 1, not 0.99 + 0.01
  }
}

}  // namespace
}  // namespace orvane
