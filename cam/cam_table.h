// The cam table computation: from the point list, the master range and the
// interpolation type to everything the window shows and Save writes.
//
// Knots are the head (0, 0), the points in row order and the end knot
// (masterRange, slavePeriod); a run of consecutive knots with equal masters becomes one
// knot, the point's where the run holds one. A single knot left gives that
// knot's slave at every sample and velocity 0.
//
// Sample k lies at the running sum of masterRange / 1000 (sample 0 at 0) and
// uses the first segment, counted on from the previous sample's, whose end knot
// is not less than it, but never one past the last segment; so a negative or
// NaN range reads nothing outside the knots.
//
// Each segment takes the law of the row it starts at (CamPointList::Law; a
// merged-away knot takes its law along; a value without a row in kMotionLaws
// counts as Interpolated). Laws with their own ends (Line and
// the rises) are placed first; then each run of consecutive Interpolated
// segments is fitted on its own with the type (see FitRun): an end at the
// cycle's start or end takes the type's own rule, an end beside a Poly5
// segment is natural (the monotone spline's own end slope), an end beside
// another law is clamped to that law's velocity at the shared knot. For the
// periodic type the segment before the first is the last: a run over both
// is fitted as one across the seam, S' and S'' joined there; where the seam's
// two knots hold different slaves the position keeps its jump. Last come the Poly5 quintics, which
// take position, velocity and acceleration from their neighbours at both
// knots (across the seam too; beside another Poly5 or Poly7 the slope of the line
// through the knot's neighbours and acceleration 0), and the Poly7 septics,
// which take the neighbour's one-sided jerk too (0 beside a Poly5 or Poly7).
// Without laws or set values the whole profile is one run, fitted by ComputeSegments.
//
// Velocities and accelerations set at a knot (CamPointList::Boundary; the end
// knot takes the first knot's, the head's or a point's at 0, unless a point
// lies at masterRange) are honoured
// where the segments allow it: a Poly5 or Poly7 takes them in place of its
// neighbour's, a cycloid takes the velocities (its b and c, see SegmentForm),
// a knot with a set velocity ends a run (both runs clamped to it, the seam
// too), and a run's end with only an acceleration set takes it as S'' (not the
// monotone spline, which has no S'' to set; inside a run it cannot be met
// with S' and S'' continuous and is left). Line, its chords and the other
// rises keep their own ends (see boundary_rules.h for what is refused).
//
// With a slave period P the cam repeats as S(x + R) = S(x) + P: the end knot
// is (R, P), and whatever reads across the seam (the periodic spline, a run
// or a Poly5's neighbours there) takes the knots of the next or the previous
// cycle shifted by ±P, so S' and S'' are joined as for P = 0. P = 0 gives the
// same bits as a profile without one.
//
// Finite points and a finite range give a finite cam table and finite
// velocities. Where the fit per master unit is not finite, or the largest
// |knot| lies beyond 2^±128 (where per-unit terms can underflow; the fit per
// unit is then tried second), the
// polynomials are fitted on the knots scaled by the power of two near the
// largest |knot| (CamSegments::masterScale), so that any finite range keeps its
// spline; the samples are then those of the same profile near range 1, scaled. A spline run
// whose coefficients or samples are still not all finite (knots out of master
// order can make its equations singular) is fitted per unit again and replaced by
// its chords and `lineFallback` is set, and a Line sample whose value lies beyond the
// double range saturates at the largest finite double of its sign. A type
// without a row in kInterpolationMethods cannot come from the window or the
// command-line tool; it is computed as Line, without `lineFallback`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cam/cam_point_list.h"
#include "interp/segment_form.h"
#include "interp/segments.h"

namespace orvane {

inline constexpr int kCamTableSize = 1000;

// The fitted segments without their constant terms: segment i has law Law(i)
// and is read as a SegmentForm (see SegmentFormOf): a polynomial
//   knotY[i] + b[i]·t + c[i]·t² + d[i]·t³ (+ e[i]·t⁴ + f[i]·t⁵ for Poly5),
// t = master − knotX[i], as every fit passes through its knots (a second copy
// of the knot slaves would cost 8 bytes per point), or a law's rise between
// its knots (b, c, d are then 0). Law data costs nothing while no law is set:
// `laws` and e, f stay empty.
struct CamSegments {
  std::vector<double> b, c, d;
  // One per segment, or empty: every segment then has `uniformLaw`
  // (Interpolated for a spline's cubics, Line for chords).
  std::vector<MotionLaw> laws;
  MotionLaw uniformLaw = MotionLaw::Interpolated;
  // The quartic and quintic terms, one per segment while any segment is
  // Poly5 or Poly7, else empty; the sextic and septic terms likewise while
  // any is Poly7.
  std::vector<double> e, f, g, h;

  std::size_t size() const { return b.size(); }
  void Resize(std::size_t n) { b.resize(n); c.resize(n); d.resize(n); }
  MotionLaw Law(std::size_t i) const { return laws.empty() ? uniformLaw : laws[i]; }
  // One per segment while `laws` came from the rows, else empty: 1 where the
  // segment belongs to a run fitted with the interpolation type (its law is
  // then Interpolated, or Line for Line's chords and a run that fell back),
  // 0 where its row set the law. Bytes, not bits: filled with the laws, at
  // no cost the computation shows.
  std::vector<std::uint8_t> fittedRuns;
  bool RowLaw(std::size_t i) const {
    return Law(i) != MotionLaw::Interpolated && (fittedRuns.empty() || fittedRuns[i] == 0);
  }
  // 0, or k where the polynomials were fitted on the masters ·2^-k (see the
  // banner): b..f are then per 2^k master units
  // (SegmentForm::scale). The rises read only their knots either way.
  int masterScale = 0;
};

struct CamTableResult {
  // The knots as fitted: head, points and end knot (masterRange, slavePeriod), with
  // consecutive equal masters merged (a point wins over the head and the end knot).
  std::vector<double> knotX, knotY;
  CamSegments segments;  // knotX.size() - 1 entries (at least 1)

  std::array<double, kCamTableSize> sampleMaster{};  // running sum of masterRange / 1000
  std::array<double, kCamTableSize> camTable{};      // slave position of each sample
  std::array<double, kCamTableSize> velocity{};      // d slave / d master of each sample

  double positionMax = 0.0, positionMin = 0.0;  // max includes the points' slaves
  double velocityMin = 0.0, velocityMax = 0.0;

  // The chosen spline gave a coefficient that is not finite; Line was used instead.
  bool lineFallback = false;

  double masterRange = 0.0;  // as given to Compute
  double slavePeriod = 0.0;  // as given to Compute: S(x + R) = S(x) + slavePeriod
  // knotX strictly ascending (no NaN): EvaluateProfile finds a segment by halving.
  bool knotsAscending = true;

  // d² slave / d master² and d³ slave / d master³ of each sample (2c + 6d·t
  // and 6d for a cubic), from the same segments at the same masters as
  // `velocity`. Chords give 0. Both saturate at the largest finite double instead of overflowing.
  std::array<double, kCamTableSize> acceleration{};
  std::array<double, kCamTableSize> jerk{};
  // The velocity and acceleration set at each knot (the end knot takes the
  // first knot's unless a point lies at masterRange), or empty while none is set.
  std::vector<KnotBoundary> knotBoundaries;
  double accelerationMin = 0.0, accelerationMax = 0.0;  // over the samples and 0.0
  double jerkMin = 0.0, jerkMax = 0.0;
};

// The profile at one master: the segment that the sampling's rule picks and the
// four values there, per master unit. Every value is finite: one whose double
// evaluation overflows is taken in long double and saturates at the largest
// finite double of its sign; a NaN (only from knots that are not numbers) reads 0.
// At a sample's master position and velocity equal the sample's when it is finite.
struct ProfilePoint {
  std::size_t segment = 0;
  double master = 0.0;
  double position = 0.0, velocity = 0.0, acceleration = 0.0, jerk = 0.0;
};

// Segment s (s < segments.size()) as the one evaluation reads it. With a
// single knot, both ends are that knot.
SegmentForm SegmentFormOf(const CamTableResult& result, std::size_t s);

// The first segment whose end knot is not less than `master`, never beyond the
// last (a NaN master takes the last). O(log n) for ascending knots, else O(n).
std::size_t ProfileSegment(const CamTableResult& result, double master);

// The profile at `master` by ProfileSegment's choice, for any master, also
// outside [0, masterRange]. EvaluateSegment takes the given segment instead.
ProfilePoint EvaluateProfile(const CamTableResult& result, double master);
ProfilePoint EvaluateSegment(const CamTableResult& result, std::size_t segment, double master);

// Holds the storage of repeated computations so that large fits reuse it. The
// fits need nothing beyond the result's own arrays.
class CamTableComputer {
 public:
  // Recomputes from scratch; the reference stays valid until the next call.
  const CamTableResult& Compute(const CamPointList& points, double masterRange,
                                InterpolationType type, double slavePeriod = 0.0);

 private:
  friend CamTableResult ComputeCamTable(const CamPointList&, double, InterpolationType, double);

  void BuildKnots(const CamPointList& points, double masterRange, double slavePeriod);
  void Fit(InterpolationType type);
  // The segments' laws from the rows; leaves `laws` empty when every segment
  // is Interpolated.
  void TakeLaws(const CamPointList& points);
  void ComputeWithLaws(const CamPointList& points, double masterRange, InterpolationType type);
  void FitRuns(InterpolationType type, double masterRange);
  void FitQuintics(double masterRange);
  void FitSeptic(std::size_t s, double h, double D, double v0, double a0, double j0, double v1,
                 double a1, double j1);
  // CamTableResult::knotBoundaries from the rows.
  void TakeBoundaries(const CamPointList& points);
  bool SetVelocityAt(std::size_t knot) const {
    return !result_.knotBoundaries.empty() && result_.knotBoundaries[knot].velocity.has_value();
  }
  // Replaces the run holding segment s by its chords (O(log runs)).
  struct Run;
  void FallBack(std::size_t s);
  void FallBack(const Run& run);
  // The master scales (CamSegments::masterScale) to fit at, in turn: per unit
  // and then at the one that brings the largest |knot| near 1, or the other
  // way round for knots beyond 2^±kFarFromOne.
  static constexpr int kFarFromOne = 128;
  struct Scales {
    int at[2];
    int count;
    const int* begin() const { return at; }
    const int* end() const { return at + count; }
  };
  Scales ScalesToTry() const;
  // Fits from here on use the masters ·2^-k (k = 0: the knots themselves).
  void UseScale(int k);
  const std::vector<double>& FitX() const {
    return result_.segments.masterScale == 0 ? result_.knotX : scaledX_;
  }
  // Segment s per fitted master unit, as the fits read their neighbours.
  SegmentForm FitForm(std::size_t s) const;
  // One fit with laws at the current scale; false when a run fell back or a
  // sample is not finite.
  bool FitWithLaws(const CamPointList& points, double masterRange, InterpolationType type);

  // Consecutive Interpolated segments first .. first + count - 1, taken round
  // the cycle when a run wraps.
  struct Run {
    std::size_t first, count;
  };
  std::vector<Run> runs_;
  bool headIsKnot_ = true;                // knot 0 is the head's row, else point 1's
  std::vector<std::size_t> nonFinite_;    // segments whose samples were not finite
  std::vector<double> wrapX_, wrapY_, wrapB_, wrapC_, wrapD_;  // a run across the seam
  std::vector<double> scaledX_;  // the knots' masters ·2^-masterScale
  // Fills the samples, velocities and extremes; false when a sample or
  // velocity of a fitted cubic is not finite.
  bool Sample(const CamPointList& points, double masterRange);

  CamTableResult result_;
};

// One-off form of CamTableComputer::Compute.
CamTableResult ComputeCamTable(const CamPointList& points, double masterRange,
                               InterpolationType type, double slavePeriod = 0.0);

}  // namespace orvane
