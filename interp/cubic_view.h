// A cubic segment (Interpolated or a chord) kept per master unit (scale 0) as
// the analyses ask it: the part of SegmentView's questions a cubic answers,
// with the same bits, set from the coefficients alone.
//
// Contract: for a SegmentForm with such a law and scale 0, Values, Candidates
// and SlopeRoots give exactly what SegmentView's give for it (Candidates: the
// orders 1 and 2; a cubic's higher derivatives have no zero to peak at).
// Nothing is looked up and nothing is solved until asked, so a walk over a
// long run of cubics pays only for what it asks.
#pragma once

#include <cmath>

#include "interp/segment_view.h"

namespace orvane {

class CubicView {
 public:
  // Segment (x0, y0) to (x1, y1) of law `law` (Interpolated or Line).
  void Reset(MotionLaw law, double x0, double x1, double y0, double y1, double b, double c, double d) {
    form_.law = law;
    form_.x0 = x0;
    form_.x1 = x1;
    form_.y0 = y0;
    form_.y1 = y1;
    form_.b = b;
    form_.c = c;
    form_.d = d;
    levelSolved_ = false;
  }
  const SegmentForm& Form() const { return form_; }
  static constexpr bool Cubic() { return true; }
  static constexpr bool Rise() { return false; }

  SegmentValues<double> Values(double master) const {
    const SegmentValues<double> v = EvaluateCubic(form_, master - form_.x0);
    if (std::isfinite(v.position) && std::isfinite(v.velocity) && std::isfinite(v.acceleration) &&
        std::isfinite(v.jerk)) {
      return v;
    }
    return EvaluateFinite(form_, master);
  }

  template <class Fn>
  void Candidates(int order, double lo, double hi, Fn&& fn) const {
    if (order > 2) return;
    const Roots roots = order == 1 ? Level() : Solve(0.0, form_.d * 6.0, form_.c + form_.c);
    roots.Inside(lo - form_.x0, hi - form_.x0, [&](double t) { fn(Master(t, lo, hi)); });
  }

  template <class Fn>
  void SlopeRoots(double slope, double lo, double hi, Fn&& fn) const {
    Solve(form_.d * 3.0, form_.c + form_.c, form_.b - slope)
        .Inside(lo - form_.x0, hi - form_.x0, [&](double t) { fn(Master(t, lo, hi)); });
  }

 private:
  const Roots& Level() const {
    if (!levelSolved_) {
      level_ = Solve(form_.d * 3.0, form_.c + form_.c, form_.b);
      levelSolved_ = true;
    }
    return level_;
  }
  // Scale 0: the roots per the power of two near the width, as SegmentView::Solve's.
  Roots Solve(double A, double B, double C) const { return RealRoots(A, B, C, UnitOf(form_.x1 - form_.x0)); }
  double Master(double t, double lo, double hi) const { return std::clamp(form_.x0 + t, lo, hi); }

  SegmentForm form_;
  mutable Roots level_;
  mutable bool levelSolved_ = false;
};

}  // namespace orvane
