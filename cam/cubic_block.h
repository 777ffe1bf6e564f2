// A block of a spline's cubics for the walks over a computed profile: up to
// kMost consecutive segments, each a cubic per master unit fitted with the
// type (no law of its row), covering its whole interval under the sampling's
// rule, with their values at both knots taken in one pass over the
// coefficients. An analysis asks whether the block can change anything it
// holds and walks its segments one by one only when it can.
//
// Contract: Take(r, s, end) holds for segment s > 0 of ascending knots when
// segments s .. s + n − 1 (kFewest <= n <= kMost) are such cubics, x[s] > 0,
// every end knot x[s + 1 .. s + n] lies below R and at most `end`, and every
// value is finite (the block ends before the first that is not); the values are EvaluateCubic's at each segment's knots, the
// ones the segment view gives there, and `rounding` is PositionRounding's bound
// over each segment. Nothing is allocated.
#pragma once

#include <array>
#include <cstddef>

#include "cam/cam_table.h"

namespace orvane {

// A cubic of a run fitted by the type: no law peaks to take.
inline bool IsFittedCubic(const CamSegments& g, std::size_t s) {
  const MotionLaw law = g.Law(s);
  return (law == MotionLaw::Interpolated || law == MotionLaw::Line) && !g.RowLaw(s);
}

class CubicBlock {
 public:
  static constexpr std::size_t kMost = 64, kFewest = 8;

  // Segments are asked in ascending order from Restart on.
  bool Take(const CamTableResult& r, std::size_t s, double end);
  // A new walk starts.
  void Restart() { noBlockBefore_ = 0; }

  std::size_t size() const { return n_; }

  // Segment s + i runs from knots[i] to knots[i + 1] with coefficients b[i],
  // c[i], d[i]; p, v, a: position, velocity and acceleration at its start (0)
  // and end knot (1); sag: Sag(width, a0, a1), the bound on how far the
  // cubic strays from its chord that the extremes, the table error and the
  // overshoots each ask (a0 and a1 are 2c and 2c + 6d·width, the overshoots'
  // curvatures).
  const double *knots = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  std::array<double, kMost> p0, p1, v0, v1, a0, a1, largestAcceleration, rounding, sag;

 private:
  std::size_t n_ = 0;
  std::size_t noBlockBefore_ = 0;  // a value that is not finite lies before it
};

}  // namespace orvane
