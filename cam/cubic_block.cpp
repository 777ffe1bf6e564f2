#include "cam/cubic_block.h"

#include <algorithm>
#include <cmath>

#include "cam/segment_walk.h"

namespace orvane {

bool CubicBlock::Take(const CamTableResult& r, std::size_t s, double end) {
  const CamSegments& g = r.segments;
  const std::vector<double>& x = r.knotX;
  n_ = 0;
  if (s < noBlockBefore_) return false;
  if (!(g.masterScale == 0 && r.knotsAscending && s > 0 && s + kFewest < g.size() && x[s] > 0.0)) return false;
  if (g.laws.empty() ? !(g.uniformLaw == MotionLaw::Interpolated || g.uniformLaw == MotionLaw::Line)
                     : !(IsFittedCubic(g, s) && IsFittedCubic(g, s + kFewest - 1))) {
    return false;
  }
  if (!g.laws.empty()) {
    for (std::size_t i = 1; i + 1 < kFewest; ++i) {
      if (!IsFittedCubic(g, s + i)) {
        noBlockBefore_ = s + i + 1;
        return false;
      }
    }
  }
  // The last segment runs to R whatever its end knot: never in a block.
  auto fits = [&](double knot) { return knot < r.masterRange && knot <= end; };
  if (!fits(x[s + kFewest])) return false;
  const auto ends = x.begin() + static_cast<std::ptrdiff_t>(s) + 1;
  const std::size_t last = g.size() - 1;
  std::size_t n = static_cast<std::size_t>(
      std::partition_point(ends, ends + static_cast<std::ptrdiff_t>(std::min(kMost, last - s)), fits) - ends);
  if (!g.laws.empty()) {
    std::size_t cubics = 0;
    while (cubics < n && IsFittedCubic(g, s + cubics)) ++cubics;
    n = cubics;
  }
  if (n < kFewest) return false;
  knots = x.data() + s;
  b = g.b.data() + s;
  c = g.c.data() + s;
  d = g.d.data() + s;
  const double* y = r.knotY.data() + s;
  // v − v is 0 for a finite v and NaN else, and a sum of such terms 0 only
  // when all are: one test per segment after the loop, which runs on vectors.
  std::array<double, kMost> finite;
  for (std::size_t i = 0; i < n; ++i) {
    SegmentForm form;
    form.x0 = knots[i];
    form.x1 = knots[i + 1];
    form.y0 = y[i];
    form.b = b[i];
    form.c = c[i];
    form.d = d[i];
    const SegmentValues<double> first = EvaluateCubic(form, form.x0 - form.x0);
    const SegmentValues<double> second = EvaluateCubic(form, form.x1 - form.x0);
    rounding[i] = PositionRounding(form, std::max(std::abs(form.x0 - form.x0), std::abs(form.x1 - form.x0)));
    p0[i] = first.position;
    p1[i] = second.position;
    v0[i] = first.velocity;
    v1[i] = second.velocity;
    a0[i] = first.acceleration;
    a1[i] = second.acceleration;
    largestAcceleration[i] = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
    const double jerk = form.d * 6.0;
    finite[i] = (((first.position - first.position) + (second.position - second.position)) +
                 ((first.velocity - first.velocity) + (second.velocity - second.velocity))) +
                (((first.acceleration - first.acceleration) + (second.acceleration - second.acceleration)) +
                 (jerk - jerk));
  }
  // The jerk 6d is the same at both knots. The block ends before the first
  // value that is not finite; with too few before it, no block starts before
  // the next segment, so that none is tried again and again.
  for (std::size_t i = 0; i < n; ++i) {
    if (!(finite[i] == 0.0)) {
      n = i;
      if (n < kFewest) {
        noBlockBefore_ = s + i + 1;
        return false;
      }
      break;
    }
    sag[i] = Sag(knots[i + 1] - knots[i], a0[i], a1[i]);
  }
  n_ = n;
  return true;
}

}  // namespace orvane
