// Arbitrary bytes to the points reader. It must either refuse them with a
// message, or give a list whose saved form loads back to itself: saving rounds
// to six decimals, so after one save and load every further save and load
// changes nothing, and when rounding merged no points the first save already
// loads back to the same text.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cam/formats/cam_files.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_points_reader: %s\n---\n%.*s\n---\n", what,
               static_cast<int>(std::min<std::size_t>(text.size(), 4000)), text.data());
  std::abort();
}

orvane::LoadedPoints MustParse(const std::string& text, const char* what) {
  orvane::LoadResult loaded = orvane::ParsePoints(text, "saved.csv");
  if (!loaded.ok) Fail(what, loaded.error.message + "\n" + text);
  return std::move(loaded.value);
}

// The value that "%f" writes and the reader reads back.
double Rounded(double value) {
  const std::string text = orvane::FormatFixed6(value);
  double back = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  return back;
}

// Whether rounding keeps every point a point of its own: masters stay
// distinct and none becomes (0, 0), which the reader takes for the head's line.
bool RoundingKeepsEveryPoint(const orvane::CamPointList& list) {
  std::vector<double> masters;
  for (const orvane::CamPointNode& p : list.Points()) {
    const double m = Rounded(p.master);
    if (m == 0.0 && Rounded(p.slave) == 0.0) return false;
    masters.push_back(m);
  }
  std::sort(masters.begin(), masters.end());
  return std::adjacent_find(masters.begin(), masters.end()) == masters.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const orvane::LoadResult loaded = orvane::ParsePoints(text, "fuzz.csv");
  if (!loaded.ok) {
    if (loaded.error.message.empty()) Fail("refused without a message", text);
    return 0;
  }
  const orvane::LoadedPoints& first = loaded.value;
  if (first.selectedRow != static_cast<double>(first.points.RowCount())) {
    Fail("selectedRow is not the number of rows", text);
  }

  const std::string saved1 = orvane::FormatRawPoints(first.points, first.masterRange);
  const orvane::LoadedPoints second = MustParse(saved1, "first save refused");
  if (second.masterRange != Rounded(first.masterRange)) Fail("range changed", saved1);
  const std::string saved2 = orvane::FormatRawPoints(second.points, second.masterRange);
  if (RoundingKeepsEveryPoint(first.points) && saved2 != saved1) {
    Fail("a saved file did not load back as saved", saved1 + "---\n" + saved2);
  }

  const orvane::LoadedPoints third = MustParse(saved2, "second save refused");
  const std::string saved3 = orvane::FormatRawPoints(third.points, third.masterRange);
  if (saved3 != saved2 || third.masterRange != second.masterRange) {
    Fail("save and load is not stable", saved2 + "---\n" + saved3);
  }
  return 0;
}
