#include "cam/motion_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "cam/segment_walk.h"
#include "cam/table_error.h"
#include "interp/segment_view.h"

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kOvershootTolerance = 1e-9;

// Scanned in increasing master order, so a strict comparison keeps the first
// master of a tie.
void TakeMax(MotionExtreme& e, double value, double master) {
  if (value > e.value) e = {value, master};
}
void TakeMin(MotionExtreme& e, double value, double master) {
  if (value < e.value) e = {value, master};
}
void TakeBoth(MotionExtremes& e, double value, double master) {
  TakeMax(e.max, value, master);
  TakeMin(e.min, value, master);
}
// A segment's candidates come in no single master order: a tie keeps the lower master.
void TakePeak(MotionExtreme& e, double value, double master) {
  const double magnitude = std::abs(value);
  if (magnitude > e.value || (magnitude == e.value && master < e.master)) e = {magnitude, master};
}

// The jumps of velocity and acceleration where one covered stretch meets the
// next inside (0, R): the next stretch's first values less the last one's
// final values.
class KnotJumps {
 public:
  template <class Fn>
  void Step(const ProfilePoint& first, const ProfilePoint& second, double range, Fn&& fn) {
    if (havePrevious_ && first.master > 0.0 && first.master < range) {
      fn(first.master, Clean(first.velocity - previous_.velocity),
         Clean(first.acceleration - previous_.acceleration));
    }
    previous_ = second;
    havePrevious_ = true;
  }

 private:
  ProfilePoint previous_{};
  bool havePrevious_ = false;
};

// The peaks of each segment whose row set a law, into the analysis's list
// (which holds those segments in segment order).
class LawPeaks {
 public:
  explicit LawPeaks(std::vector<LawSpan>& laws) : laws_(laws) {}

  // Segment s becomes the current one.
  void Segment(const CamSegments& segments, std::size_t s) {
    span_ = nullptr;
    if (!segments.laws.empty() && segments.RowLaw(s) && next_ < laws_.size()) span_ = &laws_[next_++];
  }
  // The current segment's values at one of its ends.
  void End(const ProfilePoint& p) {
    if (span_ == nullptr) return;
    TakePeak(span_->velocity, p.velocity, p.master);
    TakePeak(span_->acceleration, p.acceleration, p.master);
    TakePeak(span_->jerk, p.jerk, p.master);
  }
  // Derivative `order` (1 velocity .. 3 jerk; 0, the position, has no peak
  // here) at a master where it can peak inside the segment.
  void Take(int order, double value, double master) {
    if (span_ == nullptr || order == 0) return;
    TakePeak(order == 1 ? span_->velocity : order == 2 ? span_->acceleration : span_->jerk, value, master);
  }

 private:
  std::vector<LawSpan>& laws_;
  LawSpan* span_ = nullptr;  // of the current segment when it has a listed law
  std::size_t next_ = 0;
};

// Overshoot warnings, over each segment's own interval whatever part of it
// the profile uses: a segment that leaves the band of its two knots' slaves
// by more than the tolerance. A chord and a rise stay in their band.
class OvershootCheck {
 public:
  OvershootCheck(const CamTableResult& r, std::vector<Overshoot>& out) : out_(out) {
    double largestSlave = 0.0;
    for (double y : r.knotY) largestSlave = std::max(largestSlave, std::abs(y));
    tolerance_ = kOvershootTolerance * (largestSlave > 0.0 ? largestSlave : 1.0);
  }

  void Segment(const SegmentView& view) {
    const SegmentForm& form = view.Form();
    const double x0 = form.x0, x1 = form.x1;
    if (!(x0 < x1) || view.Rise()) return;
    if (view.Cubic()) {
      if (form.c == 0.0 && form.d == 0.0) return;  // chords stay inside
      // The curve meets its knots and stays within its sag of the chord, which
      // stays in the band: no warning unless the sag could pass the tolerance.
      // In the coefficients' measure the sag comes out in slave units all the same.
      const double width = ScaleByPowerOfTwo(x1 - x0, -form.scale);
      const double curvature = form.c + form.c;
      const double sag = Sag(width, curvature, curvature + form.d * 6.0 * width);
      if (sag + 2.0 * PositionRounding(form, x1 - x0) < tolerance_) return;
    }
    FarthestExcursion(view);
  }

 private:
  // Warns when the curve where its velocity is 0 leaves the band of its
  // knots by more than the tolerance.
  void FarthestExcursion(const SegmentView& view) {
    const SegmentForm& form = view.Form();
    const double bandLo = std::min(form.y0, form.y1), bandHi = std::max(form.y0, form.y1);
    double farthest = tolerance_;
    Overshoot worst{};
    bool found = false;
    view.Candidates(1, form.x0, form.x1, [&](double master) {
      const double value = EvaluateFinite(form, master).position;
      const double excursion = std::max(value - bandHi, bandLo - value);
      if (excursion > farthest) {
        farthest = excursion;
        worst = {form.x0, form.x1, value, master, form.y0 == form.y1};
        found = true;
      }
    });
    if (found) out_.push_back(worst);
  }

  std::vector<Overshoot>& out_;
  double tolerance_ = 0.0;
};

// One pass over the segments of a profile with a positive finite range.
class Pass {
 public:
  Pass(const CamTableResult& r, MotionAnalysis& a, TableErrorWalk& table)
      : r_(r), a_(a), c_(r.segments), x_(r.knotX), lawPeaks_(a.laws), table_(table),
        overshoots_(r, a.overshoots) {}

  void Segment(std::size_t s, bool covers, double lo, double hi) {
    view_.Reset(SegmentFormOf(r_, s));
    scale_ = Form().scale;
    lawPeaks_.Segment(r_.segments, s);
    if (covers) {
      if (view_.Cubic()) {
        Piece(s, lo, hi);
      } else {
        ShapedPiece(s, lo, hi);
      }
    }
    overshoots_.Segment(view_);
  }

 private:
  double Knot(std::size_t s) const { return x_[std::min(s, x_.size() - 1)]; }

  // The current segment s at `master`, as EvaluateSegment gives it: the one
  // evaluation, whose values are taken as they are when all are finite.
  ProfilePoint At(std::size_t s, double master) const {
    const SegmentForm& form = Form();
    const SegmentValues<double> v = view_.Cubic() && form.scale == 0
                                        ? EvaluateCubic(form, master - form.x0)
                                        : Evaluate(form, master - form.x0);
    if (std::isfinite(v.position) && std::isfinite(v.velocity) && std::isfinite(v.acceleration) &&
        std::isfinite(v.jerk)) {
      return {s, master, v.position, v.velocity, v.acceleration, v.jerk};
    }
    return EvaluateSegment(r_, s, master);
  }

  void Jumps(const ProfilePoint& first, const ProfilePoint& second) {
    jumps_.Step(first, second, r_.masterRange,
                [this](double master, double velocity, double acceleration) {
                  TakeMax(a_.velocityJump, std::abs(velocity), master);
                  TakeMax(a_.accelerationJump, std::abs(acceleration), master);
                });
  }

  double PositionAt(std::size_t s, double master) const {
    return At(s, master).position;
  }


  // Bounds the rounding of segment s's velocity within `reach` of its knot
  // (infinite or NaN where it is not finite: nothing is skipped).
  double VelocityRounding(std::size_t s, double masterReach) const {
    const double reach = Scaled(masterReach);
    return ScaleByPowerOfTwo(kRounding * (std::abs(c_.b[s]) + std::abs(c_.c[s] + c_.c[s]) * reach +
                                          std::abs(c_.d[s] * 3.0) * (reach * reach)),
                             -scale_);
  }

  // A master distance in the measure of the current segment's coefficients.
  double Scaled(double master) const { return ScaleByPowerOfTwo(master, -scale_); }

  // True when no value within `slack` of the range of v0 and v1 can move the
  // extremes: that range lies strictly inside them.
  static bool Inside(const MotionExtremes& e, double v0, double v1, double slack) {
    return std::max(v0, v1) + slack < e.max.value && std::min(v0, v1) - slack > e.min.value;
  }

  void Piece(std::size_t s, double lo, double hi) {
    const ProfilePoint first = At(s, lo);
    const ProfilePoint second = lo == hi ? first : At(s, hi);
    const double knot = Knot(s);

    Jumps(first, second);
    // Only the Line law comes here with a span: a chord's ends give its peaks.
    lawPeaks_.End(first);
    lawPeaks_.End(second);

    const double width = hi - lo;
    const double reach = std::max(std::abs(lo - knot), std::abs(hi - knot));
    const double sag = Sag(width, first.acceleration, second.acceleration);
    const double rounding = PositionRounding(Form(), reach);

    // Inside the piece the position is within the sag of its chord, and the
    // velocity, a parabola, within width² / 8 × |jerk| of its own.
    TakeBoth(a_.position, first.position, lo);
    if (!Inside(a_.position, first.position, second.position, sag + 2.0 * rounding)) {
      view_.Candidates(1, lo, hi, [&](double master) {
        TakeBoth(a_.position, PositionAt(s, master), master);
      });
    }
    TakeBoth(a_.position, second.position, hi);

    TakeBoth(a_.velocity, first.velocity, lo);
    const double bow = Sag(width, first.jerk, first.jerk) + 2.0 * VelocityRounding(s, reach);
    if (!Inside(a_.velocity, first.velocity, second.velocity, bow)) {
      view_.Candidates(2, lo, hi, [&](double master) {
        TakeBoth(a_.velocity, At(s, master).velocity, master);
      });
    }
    TakeBoth(a_.velocity, second.velocity, hi);

    TakeBoth(a_.acceleration, first.acceleration, lo);
    TakeBoth(a_.acceleration, second.acceleration, hi);
    TakeBoth(a_.jerk, first.jerk, lo);

    table_.Piece(view_, lo, hi, first.position, second.position,
                 std::max(std::abs(first.acceleration), std::abs(second.acceleration)), rounding);
  }

  // A quintic's or a rise's piece: every place where a figure can peak is
  // evaluated (no bound skips one), found by the segment's view.
  void ShapedPiece(std::size_t s, double lo, double hi) {
    const ProfilePoint first = At(s, lo);
    const ProfilePoint second = lo == hi ? first : At(s, hi);
    Jumps(first, second);
    MotionExtremes* const quantities[] = {&a_.position, &a_.velocity, &a_.acceleration, &a_.jerk};
    auto values = [](const ProfilePoint& p) {
      return std::array<double, 4>{p.position, p.velocity, p.acceleration, p.jerk};
    };
    for (int q = 0; q < 4; ++q) TakeBoth(*quantities[q], values(first)[q], lo);
    lawPeaks_.End(first);
    lawPeaks_.End(second);
    double largestAcceleration = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
    for (int order = 1; order <= 4; ++order) {
      view_.Candidates(order, lo, hi, [&](double master) {
        const ProfilePoint p = At(s, master);
        const double value = values(p)[static_cast<std::size_t>(order - 1)];
        TakeBoth(*quantities[order - 1], value, master);
        lawPeaks_.Take(order - 1, value, master);
        if (order == 3) largestAcceleration = std::max(largestAcceleration, std::abs(p.acceleration));
      });
    }
    for (int q = 0; q < 4; ++q) TakeBoth(*quantities[q], values(second)[q], hi);
    table_.Piece(view_, lo, hi, first.position, second.position, largestAcceleration,
                 TableErrorWalk::Rounding(view_, lo, hi));
  }

  const CamTableResult& r_;
  MotionAnalysis& a_;
  const CamSegments& c_;
  const std::vector<double>& x_;
  // The current segment.
  const SegmentForm& Form() const { return view_.Form(); }
  SegmentView view_;
  int scale_ = 0;  // the coefficients are per master·2^-scale_
  LawPeaks lawPeaks_;
  KnotJumps jumps_;
  TableErrorWalk& table_;
  OvershootCheck overshoots_;
};

// The first interior knots where the velocity jump counts and where either
// jump counts, found again only when the largest jump counts: the rule's
// threshold is known only once the extremes are.
struct FirstJumps {
  double velocity = 0.0, either = 0.0;
};
FirstJumps FindFirstJumps(const CamTableResult& r, double range, double velocityScale,
                          double accelerationScale, double tolerance) {
  FirstJumps first;
  bool velocityFound = false, eitherFound = false;
  KnotJumps jumps;
  ForEachSegment(r, range, [&](std::size_t s, bool covers, double lo, double hi) {
    if (!covers || velocityFound) return;
    const ProfilePoint a = EvaluateSegment(r, s, lo);
    const ProfilePoint b = lo == hi ? a : EvaluateSegment(r, s, hi);
    jumps.Step(a, b, range, [&](double master, double velocity, double acceleration) {
      const bool v = JumpCounts(velocity, velocityScale, tolerance);
      if (v && !velocityFound) first.velocity = master, velocityFound = true;
      if ((v || JumpCounts(acceleration, accelerationScale, tolerance)) && !eitherFound) {
        first.either = master, eitherFound = true;
      }
    });
  });
  return first;
}

void FindUnbounded(const CamTableResult& r, double range, MotionAnalysis& a) {
  const double tolerance = a.jumpTolerance;
  const double velocityScale = LargestMagnitude(a.velocity);
  const double accelerationScale = LargestMagnitude(a.acceleration);
  // Each quantity's own jump at the seam, apart from what the one below implies.
  const bool seamPosition = JumpCounts(a.seamPosition, LargestMagnitude(a.position), tolerance);
  const bool seamVelocityJumps = JumpCounts(a.seamVelocity, velocityScale, tolerance);
  const bool seamAccelerationJumps = JumpCounts(a.seamAcceleration, accelerationScale, tolerance);
  const bool knotVelocity = JumpCounts(a.velocityJump.value, velocityScale, tolerance);
  const bool knotEither =
      knotVelocity || JumpCounts(a.accelerationJump.value, accelerationScale, tolerance);
  const FirstJumps first = knotEither && !seamVelocityJumps
                               ? FindFirstJumps(r, range, velocityScale, accelerationScale, tolerance)
                               : FirstJumps{};
  UnboundedDerivatives& u = a.unbounded;
  u.velocity = seamPosition;
  u.acceleration = seamPosition || seamVelocityJumps || knotVelocity;
  u.jerk = u.acceleration || seamAccelerationJumps || knotEither;
  // Each names where the quantity below it jumps, the seam first (the cycle
  // starts there); only where that one has no jump of its own, the master of
  // the jump below it that makes it unbounded.
  u.velocityMaster = 0.0;
  u.accelerationMaster = seamVelocityJumps || !knotVelocity ? 0.0 : first.velocity;
  if (seamVelocityJumps || seamAccelerationJumps) {
    u.jerkMaster = 0.0;
  } else {
    u.jerkMaster = knotEither ? first.either : u.accelerationMaster;
  }
}

}  // namespace

bool JumpCounts(double jump, double largest, double tolerance) {
  return std::abs(jump) > tolerance * std::abs(largest);
}

double LargestMagnitude(const MotionExtremes& e) {
  return std::max(std::abs(e.max.value), std::abs(e.min.value));
}

const MotionAnalysis& MotionAnalyzer::Analyze(const CamTableResult& r, double jumpTolerance) {
  MotionAnalysis& a = result_;
  a.jumpTolerance = jumpTolerance;
  const double range = r.masterRange;
  a.lineFallback = r.lineFallback;
  a.masterRange = Clean(range);
  a.knots = r.knotX.size();
  a.velocityJump = a.accelerationJump = a.tableError = MotionExtreme{};
  a.seamPosition = a.seamVelocity = a.seamAcceleration = 0.0;
  a.overshoots.clear();
  a.unbounded = UnboundedDerivatives{};
  a.beyondRange.clear();
  a.laws.clear();

  if (!r.segments.laws.empty() && r.knotX.size() >= 2) {
    for (std::size_t s = 0; s < r.segments.size(); ++s) {
      const MotionLaw law = r.segments.Law(s);
      const double from = r.knotX[s];
      const MotionExtreme none{0.0, from};
      if (r.segments.RowLaw(s)) a.laws.push_back({from, r.knotX[s + 1], law, none, none, none});
    }
  }

  const ProfilePoint start = EvaluateProfile(r, 0.0);
  a.position = {{start.position, 0.0}, {start.position, 0.0}};
  a.velocity = {{start.velocity, 0.0}, {start.velocity, 0.0}};
  a.acceleration = {{start.acceleration, 0.0}, {start.acceleration, 0.0}};
  a.jerk = {{start.jerk, 0.0}, {start.jerk, 0.0}};
  if (!(range > 0.0 && range <= kLargest)) return a;

  const ProfilePoint end = EvaluateProfile(r, range);
  a.seamPosition = Clean(end.position - start.position);
  a.seamVelocity = Clean(end.velocity - start.velocity);
  a.seamAcceleration = Clean(end.acceleration - start.acceleration);

  TableMasters(range, kCamTableSize, TableEnds::Periodic, tableMasters_);
  tableError_.Reset(r, tableMasters_, r.camTable, true);
  Pass pass(r, a, tableError_);
  ForEachSegment(r, range, [&pass](std::size_t s, bool covers, double lo, double hi) {
    pass.Segment(s, covers, lo, hi);
  });
  a.tableError = tableError_.Error();
  FindUnbounded(r, range, a);
  for (double x : r.knotX) {
    if (x < 0.0 || x > range) a.beyondRange.push_back(x);
  }
  return a;
}

}  // namespace orvane
