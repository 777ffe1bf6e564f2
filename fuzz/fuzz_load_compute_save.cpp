// Arbitrary bytes through the whole path a user takes: Load, compute with any
// interpolation type and any finite master range, and the two saved texts.
// Checks: every sample and velocity is finite and so are both graph ranges;
// Line samples lie on their chord; a computer that computed something else
// before gives the same bits as a fresh one; both files are exactly C's "%f";
// the range survives a save and a reload.
//
// Input: byte 0 picks the type (and that of a computation before), byte 1 whether the next 8 bytes are a range
// (as a double) to use instead of the file's; the rest is the points file.

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cam/formats/cam_files.h"
#include "cam/cam_table.h"
#include "graph/view_range.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_load_compute_save: %s\n---\n%.*s\n---\n", what,
               static_cast<int>(std::min<std::size_t>(text.size(), 4000)), text.data());
  std::abort();
}

std::string PrintfFixed(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

constexpr auto& kTypes = orvane::kInterpolationMethods;

bool OnChord(const orvane::CamTableResult& r, std::size_t k) {
  const double p = r.sampleMaster[k];
  for (std::size_t s = 0; s + 1 < r.knotX.size(); ++s) {
    const double x0 = r.knotX[s], x1 = r.knotX[s + 1];
    if (!(x0 <= p && p <= x1)) continue;
    const double y0 = r.knotY[s], y1 = r.knotY[s + 1];
    const double slack = std::max(std::abs(y0), std::abs(y1)) * 1e-12;
    return std::min(y0, y1) - slack <= r.camTable[k] && r.camTable[k] <= std::max(y0, y1) + slack;
  }
  return true;  // outside every interval: extrapolated, nothing to hold it to
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const orvane::InterpolationType type = kTypes[data[0] % std::size(kTypes)].type;
  const bool ownRange = (data[1] & 1) != 0 && size >= 10;
  double range = 0.0;
  std::size_t skip = 2;
  if (ownRange) {
    std::memcpy(&range, data + 2, sizeof range);
    if (!std::isfinite(range)) return 0;  // the window and --range refuse those
    skip = 10;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + skip), size - skip);
  const orvane::LoadResult loaded = orvane::ParsePoints(text, "fuzz.csv");
  if (!loaded.ok) return 0;
  const orvane::CamPointList& points = loaded.value.points;
  if (!ownRange) range = loaded.value.masterRange;

  orvane::CamTableComputer reused;
  (void)reused.Compute(points, range * 0.5 + 1.0, kTypes[(data[0] / 8) % std::size(kTypes)].type);
  const orvane::CamTableResult& again = reused.Compute(points, range, type);
  const orvane::CamTableResult fresh = orvane::ComputeCamTable(points, range, type);
  if (std::memcmp(again.camTable.data(), fresh.camTable.data(), sizeof fresh.camTable) != 0 ||
      std::memcmp(again.velocity.data(), fresh.velocity.data(), sizeof fresh.velocity) != 0) {
    Fail("a reused computer differs from a fresh one", text);
  }

  for (std::size_t k = 0; k < fresh.camTable.size(); ++k) {
    if (!std::isfinite(fresh.camTable[k]) || !std::isfinite(fresh.velocity[k])) {
      Fail("a sample or velocity is not finite", text);
    }
    if ((type == orvane::InterpolationType::Line || fresh.lineFallback) && !OnChord(fresh, k)) {
      Fail("a Line sample is off its chord", text);
    }
  }
  for (const orvane::ValueRange axis : {orvane::WithMargins(fresh.positionMin, fresh.positionMax),
                                        orvane::WithMargins(fresh.velocityMin, fresh.velocityMax)}) {
    if (!std::isfinite(axis.min) || !std::isfinite(axis.max)) Fail("a graph range is not finite", text);
  }

  std::string expectedTable;
  for (double v : fresh.camTable) expectedTable += PrintfFixed(v) + "\r\n";
  if (orvane::FormatCamTable(fresh.camTable) != expectedTable) Fail("cam table is not %f", text);
  std::string expectedRaw = PrintfFixed(0.0) + ", " + PrintfFixed(0.0) + "\r\n";
  for (const orvane::CamPointNode& p : points.Points()) {
    expectedRaw += PrintfFixed(p.master) + ", " + PrintfFixed(p.slave) + "\r\n";
  }
  expectedRaw += PrintfFixed(range) + ", 0\r\n";
  const std::string raw = orvane::FormatRawPoints(points, range);
  if (raw != expectedRaw) Fail("raw point file is not %f", text);

  const orvane::LoadResult back = orvane::ParsePoints(raw, "saved.csv");
  if (!back.ok) Fail("the saved raw point file was refused", raw);
  if (orvane::FormatFixed6(back.value.masterRange) != orvane::FormatFixed6(range)) {
    Fail("the range did not survive a save and reload", raw);
  }
  return 0;
}
