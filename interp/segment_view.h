// One segment as every analysis asks it, whatever its kind (a cubic of a run
// or a chord, the matched quintic or septic, a law's rise): its values at a master, the
// masters inside an interval where a derivative can peak, and where the
// velocity equals a given slope.
//
// Contract:
// - Masters are absolute (not offsets); `lo` and `hi` bound the interval asked
//   about, and every master handed to a callback lies in [lo, hi], ascending.
// - Roots are solved on the master scaled by a power of two near the
//   segment's width (and the coefficients' own scale, SegmentForm::scale), so
//   a segment of width 1e82 gives the roots of width 1 scaled; scaling by
//   powers of two is exact, so at ordinary widths the roots keep their bits.
// - A cubic's roots are quadratic roots in a form without cancellation; a
//   quintic's or septic's are bracketed between the zeros of the derivative
//   after (whose own come the same way, down to a line) and found to the last
//   bit; a rise's come from its law's critical points (a moving cycloid's
//   from their closed forms), its velocity being monotone between them.
// - EvaluateFinite never fails: a value whose double evaluation overflows is
//   taken again in long double and saturates at the largest finite double of
//   its sign, a chord is evaluated in a form that cannot overflow where the
//   chord itself stays in range, and a NaN (only from knots that are not
//   numbers) reads 0.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "interp/segment_form.h"

namespace orvane {

// Up to two real roots, ascending.
struct Roots {
  double at[2];
  int count = 0;

  // Calls fn(t) for each root strictly inside (lo, hi).
  template <class Fn>
  void Inside(double lo, double hi, Fn&& fn) const {
    for (int i = 0; i < count; ++i) {
      if (at[i] > lo && at[i] < hi) fn(at[i]);
    }
  }
};

// The real roots of A·t² + B·t + C = 0 (none for an identically zero or
// non-finite equation), solved on u = t / unit (`unit` a power of two near the
// segment's width); see the banner.
Roots RealRoots(double A, double B, double C, double unit);

// The power of two with the exponent of |width|; 1 for a width that is zero,
// subnormal or not finite.
inline double UnitOf(double width) {
  constexpr std::uint64_t kExponent = 0x7ff0000000000000;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(width) & kExponent;
  return bits == 0 || bits == kExponent ? 1.0 : std::bit_cast<double>(bits);
}

// The root of g on [a, b], monotone there, whose ends differ in sign (or one is
// 0): Newton's steps kept inside the shrinking bracket, halving where a step
// would leave it or the bracket shrinks slowly, until no double lies between
// the bracket's ends or a step returns where it was. g(x) gives {g(x), g'(x)}.
template <class G>
double MonotoneRoot(G&& g, double a, double b, double ga, double gb) {
  if (ga == 0.0) return a;
  if (gb == 0.0) return b;
  double below = ga < 0.0 ? a : b, above = ga < 0.0 ? b : a;  // g < 0 and g > 0
  double x = a + 0.5 * (b - a);
  double width = std::abs(b - a);
  for (int i = 0; i < 400; ++i) {
    const auto [v, slope] = g(x);
    if (v == 0.0 || std::isnan(v)) return x;
    (v < 0.0 ? below : above) = x;
    const double left = std::min(below, above), right = std::max(below, above);
    double next = x - v / slope;
    const bool slow = (i & 1) != 0 && right - left > 0.5 * width;
    if (slow || !(next > left && next < right)) next = left + 0.5 * (right - left);
    if ((i & 1) != 0) width = right - left;
    if (next == x || next <= left || next >= right) return x;
    x = next;
  }
  return x;
}

// The segment's values at `master`, always finite (see the banner).
SegmentValues<double> EvaluateFinite(const SegmentForm& form, double master);

// A finite double from a value that may have overflowed: saturated, NaN read as 0.
double FiniteValue(long double v);

// A chord's position and velocity at `master` where the polynomial form
// overflows: y0 + (y1 − y0)·u, u the fraction of the interval, on quarters of
// the slaves so that no intermediate overflows; what truly lies beyond the
// double range saturates.
struct ChordValues {
  double position, velocity;
};
ChordValues EvaluateChord(const SegmentForm& form, double master);

// The quadratic and quintic parts of the questions; a view is reset per
// segment and holds nothing else.
class SegmentView {
 public:
  // A cubic (Interpolated, a chord, or a law without a row).
  static bool IsCubic(const SegmentForm& form) {
    return FindMotionLaw(form.law) == nullptr || form.law == MotionLaw::Interpolated ||
           form.law == MotionLaw::Line;
  }
  // Values of a form that IsCubic says `cubic` of, without a view: a walk
  // that needs no more of a chord than its values skips the Reset.
  static SegmentValues<double> ValuesOf(const SegmentForm& form, bool cubic, double master) {
    const SegmentValues<double> v =
        cubic && form.scale == 0 ? EvaluateCubic(form, master - form.x0) : Evaluate(form, master - form.x0);
    if (std::isfinite(v.position) && std::isfinite(v.velocity) && std::isfinite(v.acceleration) &&
        std::isfinite(v.jerk)) {
      return v;
    }
    return EvaluateFinite(form, master);
  }

  void Reset(const SegmentForm& form) {
    form_ = form;
    unit_ = UnitOf(form.x1 - form.x0);
    law_ = FindMotionLaw(form.law);
    cubic_ = IsCubic(form);
    levelSolved_ = false;
    moving_ = false;
    zerosKnown_ = 0;
    if (!cubic_) ResetShaped();
  }
  const SegmentForm& Form() const { return form_; }
  // EvaluateFinite's values at `master`, a cubic's inline: the analyses ask
  // this at every end and candidate.
  SegmentValues<double> Values(double master) const { return ValuesOf(form_, cubic_, master); }
  // A cubic (Interpolated, a chord, or a law without a row).
  bool Cubic() const { return cubic_; }
  // A law's rise: monotone between its knots, so it never leaves their band
  // (a cycloid in motion at an end may turn, and is none).
  bool Rise() const { return !form_.Polynomial() && !moving_; }

  // Calls fn(master) ascending for the masters strictly inside (lo, hi) where
  // derivative `order` (1: velocity .. 4: the jerk's slope) can be 0, so where
  // derivative order − 1 can peak: a cubic's quadratic roots (position and
  // velocity; its acceleration is linear), a quintic's zeros, and for a rise
  // none of the velocity (it only rises) and the law's critical points for
  // the others.
  template <class Fn>
  void Candidates(int order, double lo, double hi, Fn&& fn) const {
    if (cubic_) {
      if (order > 2) return;
      const Roots roots = order == 1 ? Level() : Solve(0.0, form_.d * 6.0, form_.c + form_.c);
      roots.Inside(lo - form_.x0, hi - form_.x0, [&](double t) { fn(Master(t, lo, hi)); });
      return;
    }
    if (law_ == nullptr) return;
    if (form_.HighDegree()) {
      const Zeros zeros = PolynomialZeros(order, 0.0, (lo - form_.x0) / unit_, (hi - form_.x0) / unit_);
      for (int i = 0; i < zeros.count; ++i) fn(Master(zeros.at[i] * unit_, lo, hi));
      return;
    }
    if (order == 1) {
      if (moving_) RiseSlopeRoots(0.0, lo, hi, fn);
      return;
    }
    const double h = form_.x1 - form_.x0;
    for (double z : Critical()) {
      const double master = form_.x0 + z * h;
      if (master > lo && master < hi) fn(master);
    }
  }

  // Calls fn(master) ascending where the velocity equals `slope` strictly
  // inside (lo, hi).
  template <class Fn>
  void SlopeRoots(double slope, double lo, double hi, Fn&& fn) const {
    if (cubic_) {
      Solve(form_.d * 3.0, form_.c + form_.c, form_.b - ScaleByPowerOfTwo(slope, form_.scale))
          .Inside(lo - form_.x0, hi - form_.x0, [&](double t) { fn(Master(t, lo, hi)); });
      return;
    }
    if (law_ == nullptr) return;
    if (form_.HighDegree()) {
      const Zeros zeros =
          PolynomialZeros(1, slope * unit_, (lo - form_.x0) / unit_, (hi - form_.x0) / unit_);
      for (int i = 0; i < zeros.count; ++i) fn(Master(zeros.at[i] * unit_, lo, hi));
      return;
    }
    RiseSlopeRoots(slope, lo, hi, fn);
  }

  // The cubic's roots of S' = 0 as offsets from x0 (solved once per segment).
  const Roots& Level() const {
    if (!levelSolved_) {
      level_ = Solve(form_.d * 3.0, form_.c + form_.c, form_.b);
      levelSolved_ = true;
    }
    return level_;
  }

  // The roots t of A·u² + B·u + C = 0, u = t·2^-scale: an equation in the
  // segment's own coefficients, its roots as master offsets.
  Roots Solve(double A, double B, double C) const;

 private:
  // Up to 6 zeros of a derivative of a quintic or septic, ascending.
  struct Zeros {
    double at[6];
    int count = 0;
  };

  // The rest of Reset for what is no cubic: a polynomial's terms, a moving
  // cycloid's critical points.
  void ResetShaped();
  // p_ from the quintic's or septic's terms.
  void SetQuinticTerms();
  // Derivative n of the polynomial in u at u, less `target`, and its slope.
  std::pair<double, double> Derivative(int n, double u, double target) const;
  // The zeros of derivative n (1..degree_ − 1) of the polynomial, less
  // `target`, strictly inside (a, b) in u: between the zeros of derivative
  // n + 1 it is monotone.
  Zeros PolynomialZeros(int n, double target, double a, double b) const;

  template <class Fn>
  void RiseSlopeRoots(double slope, double lo, double hi, Fn&& fn) const {
    // D·f'(z) = slope·h; f' is monotone between the law's critical points.
    // A moving cycloid's S' is solved for itself, in slave per master unit.
    const double h = form_.x1 - form_.x0, D = form_.y1 - form_.y0;
    const double target = moving_ ? slope : slope * h;
    const double k = moving_ ? D / h - (form_.b + form_.c) * 0.5 : 0.0;
    auto g = [&](double z) {
      if (moving_) {
        const MovingRise m = EvaluateMovingCycloid(z, form_.b, form_.c, k);
        return std::pair<double, double>{m.v - target, m.a};
      }
      const LawValues v = law_->evaluate(z);
      return std::pair<double, double>{D * v.f1 - target, D * v.f2};
    };
    const double zLo = (lo - form_.x0) / h, zHi = (hi - form_.x0) / h;
    if (!(zLo < zHi)) return;
    double left = zLo, gLeft = g(zLo).first;
    double lastTaken = std::numeric_limits<double>::quiet_NaN();
    auto take = [&](double z) {
      const double master = Master(z * h, lo, hi);
      if (!(master == lastTaken)) fn(master);
      lastTaken = master;
    };
    // A root that falls exactly on a critical point belongs to both brackets
    // around it: taken once, as the closed bracket's end.
    auto bracket = [&](double right, bool inside) {
      const double gRight = g(right).first;
      if ((gLeft < 0.0 && gRight > 0.0) || (gLeft > 0.0 && gRight < 0.0)) {
        take(MonotoneRoot(g, left, right, gLeft, gRight));
      } else if (gRight == 0.0 && inside) {
        take(right);
      }
      left = right;
      gLeft = gRight;
    };
    for (double z : Critical()) {
      if (z > zLo && z < zHi) bracket(z, true);
    }
    bracket(zHi, false);
  }

  double Master(double t, double lo, double hi) const { return std::clamp(form_.x0 + t, lo, hi); }

  SegmentForm form_;
  bool cubic_ = true;
  double unit_ = 1.0;  // the power of two near the width
  const MotionLawInfo* law_ = nullptr;
  int degree_ = 5;    // of a quintic or septic
  double p_[8] = {};  // a quintic's or septic's terms per unit_
  bool moving_ = false;  // a cycloid in motion at an end, not a sliver
  double movingCritical_[5] = {};  // a moving cycloid's critical z
  int movingCount_ = 0;
  // The rise's critical z.
  std::span<const double> Critical() const {
    if (moving_) return {movingCritical_, static_cast<std::size_t>(movingCount_)};
    return law_ == nullptr ? std::span<const double>{} : law_->criticalPoints;
  }
  mutable Roots level_;
  mutable bool levelSolved_ = false;
  // A quintic's or septic's zeros of derivative n (target 0) on (zerosOn_[n]), kept
  // while bit n of zerosKnown_ is set: the zeros of each derivative are the
  // brackets of the one below, asked again by every later question.
  struct KnownZeros {
    double a = 0.0, b = 0.0;
    Zeros zeros;
  };
  mutable KnownZeros zerosOn_[7];  // n = 1 … degree_ − 1
  mutable unsigned zerosKnown_ = 0;
};

}  // namespace orvane
