// Motion analysis of a computed cam profile: exact extremes of position,
// velocity, acceleration and jerk, the jumps at interior knots, the seam where
// the cycle wraps, the fidelity of the 1000-entry table, and overshoot warnings.
//
// The profile is the fitted segments on [0, R], R = the master range, each
// master p taking the segment that the sampling picks (the first segment whose
// end knot is not less than p, never beyond the last; see cam_table.h): cubics,
// chords, matched quintics and the motion laws' rises. Derivatives are per
// master unit, as the velocity samples are.
//
// Contract:
// - Everything is computed from the segments, not from the samples: a value is
//   taken at a segment's ends and where the next derivative is 0 inside it.
//   A cubic's are quadratic roots in a form without cancellation; a quintic's
//   are bracketed between the zeros of the derivative after (whose own come
//   the same way, down to a line) and found to the last bit; a rise's are its
//   law's critical points, and it never leaves its band. All are solved on the
//   master scaled by a power of two near the segment's width, so that a range
//   of 1e82 gives the figures of range 1 scaled. Where the profile jumps at
//   a knot (Line's velocity, say), both one-sided values count: the extremes are
//   the suprema and infima of the curve, each with the first master where it is
//   reached.
// - Knot jumps: the largest |f(x+) - f(x-)| of velocity and acceleration over
//   the knots inside (0, R), with its master; {0, 0} when there is none.
// - Seam: S(R) - (S(0) + P), S'(R) - S'(0), S''(R) - S''(0), each end by the
//   sampling's segment choice, P the table's slave period (0 without one).
// - Table error: a drive reads entry k of the cam table at master k·R/1000
//   (k = 0..999, the quotient also where k·R alone would overflow) and
//   interpolates linearly, from entry 999 to entry 0 (plus the slave period)
//   at master R. The error is
//   the largest |S(p) - that line| over [0, R], maximised exactly on every piece
//   between table masters and knots (LinearTableError; TableError in
//   table_error.h gives it for other tables).
// - Overshoots: each segment with x[i] < x[i+1] that leaves the band of its two
//   knots' slaves by more than 1e-9 × (largest |slave| of the knots, or 1 when
//   all are 0); `value` is the curve's value at the farthest excursion. A chord
//   (every Line segment) and a law's rise never warn; a quintic can.
//   `dwell`: y[i] = y[i+1].
// - laws: the segments whose row set a law other than Interpolated
//   (CamSegments::RowLaw; a run fitted by the type, Line's chords included,
//   is none), in segment order (none when no row of the point list has a law), each with the largest |velocity|,
//   |acceleration| and |jerk| over the stretch of [0, R] the segment covers,
//   its own values at both ends included, and the first master where each is
//   reached; 0 at `from` for a segment the profile does not use.
// - Unbounded derivatives: by the jump rule below, the position jumps only at
//   the seam (a point at master 0 or at the range), the velocity and the
//   acceleration at an interior knot or at the seam. A seam jump's master is 0.
// - beyondRange: the masters of the points below 0 or above the range, in row
//   order (none when the range is not a positive finite number).
// - With the Line fallback in force the figures describe the Line profile
//   actually used, and `lineFallback` says so.
// - A range that is not a positive finite number leaves no interval: every
//   extreme is the value at master 0, jumps and seam are 0, the table error is
//   {0, 0} and there are no overshoots.
// - Every figure is finite. A value whose double evaluation overflows is taken
//   again in long double and saturates at the largest finite double of its sign;
//   a NaN (only from knots that are not numbers) reads 0.
// - Cost O(n + 1000). MotionAnalyzer keeps its storage: a call does not
//   allocate once the overshoot and jump lists have held as many entries before.
#pragma once

#include <cstddef>
#include <vector>

#include "cam/cam_table.h"
#include "cam/motion_extreme.h"
#include "cam/table_error.h"

namespace orvane {

// The jump rule: a jump counts only when |jump| exceeds `tolerance` ×
// `largest`, the largest |value| of the quantity that jumps, so a C2 spline's
// rounding residues (1e-16 of the values) and the steps a spline leaves at the
// seam of a table rounded to six decimals (1e-8 of the values) do not. The
// machine settings may set another tolerance. The window shows jumps that do
// not count as 0. False for a NaN jump.
inline constexpr double kJumpTolerance = 1e-6;
bool JumpCounts(double jump, double largest, double tolerance = kJumpTolerance);

struct MotionExtremes {
  MotionExtreme max, min;
};

struct Overshoot {
  double from = 0.0, to = 0.0;  // the segment's two knot masters
  double value = 0.0;           // the curve's value at the farthest excursion
  double master = 0.0;          // where that excursion is
  bool dwell = false;           // both knots have the same slave: the dwell is not flat
};

// A derivative with no bound: the one below it jumps (a velocity jump makes
// the acceleration unbounded), counted by the jump rule below, so rounding
// residues and a fitted table's micrometre steps do not.
// Each flag implies the ones after it; `master` is the first such jump's master.
struct UnboundedDerivatives {
  bool velocity = false;      // the position jumps at the seam
  bool acceleration = false;  // the velocity jumps (or `velocity`)
  bool jerk = false;          // the acceleration jumps (or `acceleration`)
  double velocityMaster = 0.0, accelerationMaster = 0.0, jerkMaster = 0.0;
};

// A segment whose row set a law, by its two knot masters, and its
// peaks: each value a largest |derivative| per master unit.
struct LawSpan {
  double from = 0.0, to = 0.0;
  MotionLaw law = MotionLaw::Interpolated;
  MotionExtreme velocity, acceleration, jerk;
};

struct MotionAnalysis {
  bool lineFallback = false;  // the figures describe the Line profile used instead
  double masterRange = 0.0;
  double slavePeriod = 0.0;  // the table's (CamTableResult::slavePeriod)
  std::size_t knots = 0;  // after merging equal masters

  MotionExtremes position, velocity, acceleration, jerk;
  MotionExtreme velocityJump, accelerationJump;  // largest |jump| at an interior knot
  double seamPosition = 0.0, seamVelocity = 0.0, seamAcceleration = 0.0;
  MotionExtreme tableError;
  std::vector<Overshoot> overshoots;  // in segment order
  UnboundedDerivatives unbounded;
  double jumpTolerance = kJumpTolerance;  // the jump rule's, for `unbounded`
  std::vector<double> beyondRange;  // masters of points below 0 or above the range, in row order
  std::vector<LawSpan> laws;        // in segment order
};


// The largest |value| of an extreme pair: max(|max|, |min|).
double LargestMagnitude(const MotionExtremes& e);

class MotionAnalyzer {
 public:
  // Analyses `table` as its computer produced it, counting jumps by
  // JumpCounts with `jumpTolerance` (positive); the reference stays valid
  // until the next call.
  const MotionAnalysis& Analyze(const CamTableResult& table, double jumpTolerance = kJumpTolerance);

  // With `general`, every later Analyze takes each segment through the one
  // segment view, one at a time, where it otherwise takes runs of a spline's
  // cubics straight from their coefficients, in blocks: the same figures to
  // the bit, slower; the reference the fast paths are tested against.
  void UseGeneralPath(bool general) { generalPath_ = general; }

 private:
  bool generalPath_ = false;
  MotionAnalysis result_;
  std::vector<double> tableMasters_;  // of the drive's 1000 entries
  double tableMastersRange_ = 0.0;    // the range they were placed on (0: none yet)
  TableErrorWalk tableError_;
  // The knots whose |jump| exceeds every earlier one's, in knot order.
  std::vector<MotionExtreme> velocityJumps_, accelerationJumps_;
};

}  // namespace orvane
