// The walk every analysis of a computed profile shares: which stretch of
// [0, R] each segment covers under the sampling's rule, and the bounds that
// let a candidate go unevaluated when it provably cannot change a figure.
// Header-only; used by the analyses, not by the window.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include "cam/cam_table.h"

namespace orvane {

// Calls fn(segment, covers, lo, hi) for every segment in order. `covers`: the
// segment holds the stretch [lo, hi] of [0, R] under the sampling's rule:
// segment s takes the masters above every earlier end knot and up to its own
// (the last segment up to R), and master 0 goes to the first segment whose end
// knot is not below 0. Neighbouring stretches share their boundary master.
// An fn that returns a segment number has taken every segment before it
// itself: those are not visited (a number up to s + 1 goes on as usual).
template <class Fn>
void ForEachSegment(const CamTableResult& r, double range, Fn&& fn) {
  const std::vector<double>& x = r.knotX;
  const std::size_t segments = r.segments.size();
  double before = -std::numeric_limits<double>::infinity();  // largest end knot so far
  for (std::size_t s = 0; s < segments;) {
    const bool last = s + 1 == segments;
    const double end = last ? range : std::min(x[s + 1], range);
    // False for a NaN knot, and once the stretches have reached R.
    const bool covers = before < range && (before < 0.0 ? end >= 0.0 : end > before);
    std::size_t next = s + 1;
    if constexpr (std::is_void_v<decltype(fn(s, covers, before, end))>) {
      fn(s, covers, std::max(before, 0.0), end);
    } else {
      next = std::clamp<std::size_t>(fn(s, covers, std::max(before, 0.0), end), s + 1, segments);
    }
    for (; s < next; ++s) {
      if (s + 1 < segments && x[s + 1] > before) before = x[s + 1];
    }
  }
}

// A cubic stays within (width² / 8) × max |S''| of its chord, and S'' is
// linear, so its largest |value| is at an end: the sag. A saturated
// acceleration bounds nothing: the sag is then infinite.
inline double Sag(double width, double acceleration0, double acceleration1) {
  const double largest = std::max(std::abs(acceleration0), std::abs(acceleration1));
  if (largest >= std::numeric_limits<double>::max()) return std::numeric_limits<double>::infinity();
  return width * width * 0.125 * largest * (1.0 + 0x1p-40);
}

// A value computed from terms of total size M is off by at most a few ε·M;
// kRounding·M bounds it.
inline constexpr double kRounding = 0x1p-46;

// Bounds the rounding of a polynomial segment's position within `masterReach`
// of its start knot (infinite or NaN where it is not finite: nothing is
// skipped), the quintic's terms included.
inline double PositionRounding(const SegmentForm& form, double masterReach) {
  const double reach = ScaleByPowerOfTwo(masterReach, -form.scale);
  double rounding = kRounding * (std::abs(form.y0) + std::abs(form.b) * reach +
                                 std::abs(form.c) * (reach * reach) +
                                 std::abs(form.d) * (reach * reach * reach));
  if (form.HighDegree()) {
    rounding += kRounding * (std::abs(form.e) * std::pow(reach, 4) + std::abs(form.f) * std::pow(reach, 5));
  }
  if (form.law == MotionLaw::Poly7) {
    rounding += kRounding * (std::abs(form.g) * std::pow(reach, 6) + std::abs(form.h) * std::pow(reach, 7));
  }
  return rounding;
}

// A figure from a difference that may have overflowed: saturated, NaN read as 0.
inline double Clean(double v) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  return std::isnan(v) ? 0.0 : std::clamp(v, -kLargest, kLargest);
}

}  // namespace orvane
