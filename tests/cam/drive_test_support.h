// Profiles for the drive-table tests, and the error of a table as written by
// a dense brute force of its own:
// the drive's line or quintic (by the Hermite basis, not the coefficients the
// code under test uses) against the profile at 300 masters per interval, each
// interval's best refined by golden sections.
#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

#include "cam/cam_table.h"
#include "cam/drive_table.h"

namespace orvane::testing {

// 3 to 7 points over (0, 360), each with a random law when `laws`.
inline CamPointList RandomList(std::mt19937& rng, bool laws) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  CamPointList list;
  const int n = 3 + static_cast<int>(rng() % 5);
  for (int i = 0; i < n; ++i) {
    const double master = 360.0 * (i + 0.25 + 0.5 * unit(rng)) / (n + 1);
    const MotionLaw law = laws ? kMotionLaws[rng() % std::size(kMotionLaws)].law : MotionLaw::Interpolated;
    list.InsertPoint(master, 100.0 * (unit(rng) - 0.5), law);
  }
  return list;
}

// The drive's curve between written points k and k + 1 at master p, by the
// Hermite basis (not the coefficients the code under test uses).
inline double DriveCurve(const DriveTable& t, std::size_t k, double p, bool quintic) {
  const std::size_t n = t.size(), next = (k + 1) % n;
  const double x0 = t.writtenMaster[k], x1 = k + 1 == n ? t.masterRange : t.writtenMaster[next];
  const double h = x1 - x0, s = (p - x0) / h;
  // The wrap reaches the next cycle's first entry, a slave period on.
  const double y0 = t.writtenPosition[k], y1 = t.writtenPosition[next] + (next == 0 ? t.slavePeriod : 0.0);
  if (!quintic) return y0 + (y1 - y0) * s;
  const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
  return y0 * (1 - 10 * s3 + 15 * s4 - 6 * s5) + h * t.writtenVelocity[k] * (s - 6 * s3 + 8 * s4 - 3 * s5) +
         h * h * t.writtenAcceleration[k] * (0.5 * s2 - 1.5 * s3 + 1.5 * s4 - 0.5 * s5) +
         y1 * (10 * s3 - 15 * s4 + 6 * s5) + h * t.writtenVelocity[next] * (-4 * s3 + 7 * s4 - 3 * s5) +
         h * h * t.writtenAcceleration[next] * (0.5 * s3 - s4 + 0.5 * s5);
}

// The largest |S − the drive's curve|: 300 samples per interval, each interval's
// best refined by golden sections around it.
inline double DenseWrittenError(const CamTableResult& r, const DriveTable& t, bool quintic) {
  const std::size_t n = t.size();
  const std::size_t intervals = t.convention == TableEnds::Periodic ? n : n - 1;
  double worst = 0.0;
  for (std::size_t k = 0; k < intervals; ++k) {
    const double x0 = t.writtenMaster[k], x1 = k + 1 == n ? t.masterRange : t.writtenMaster[k + 1];
    auto error = [&](double p) { return std::abs(EvaluateProfile(r, p).position - DriveCurve(t, k, p, quintic)); };
    constexpr int kSamples = 300;
    double best = x0, bestError = -1.0;
    for (int i = 0; i <= kSamples; ++i) {
      const double p = i == kSamples ? x1 : x0 + (x1 - x0) * i / kSamples;
      if (error(p) > bestError) {
        bestError = error(p);
        best = p;
      }
    }
    double lo = std::max(x0, best - (x1 - x0) / kSamples), hi = std::min(x1, best + (x1 - x0) / kSamples);
    for (int i = 0; i < 200 && hi - lo > 0.0; ++i) {
      const double a = hi - 0.618033988749895 * (hi - lo), b = lo + 0.618033988749895 * (hi - lo);
      if (error(a) > error(b)) {
        hi = b;
      } else {
        lo = a;
      }
    }
    worst = std::max({worst, bestError, error(0.5 * (lo + hi))});
  }
  return worst;
}

}  // namespace orvane::testing
