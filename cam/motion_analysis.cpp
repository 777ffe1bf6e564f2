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
// final values. The rule's threshold is known only once the extremes are, so
// the first knot whose jump counts is kept among the records: a knot whose
// |jump| exceeds every earlier one's. The rule grows with |jump|, so the first
// jump that counts exceeds every earlier one (none of which counts): a record.
class KnotJumps {
 public:
  // The records go into the two lists (cleared), which keep their storage.
  KnotJumps(std::vector<MotionExtreme>& velocity, std::vector<MotionExtreme>& acceleration)
      : velocity_(velocity), acceleration_(acceleration) {
    velocity_.clear();
    acceleration_.clear();
  }

  void Step(const ProfilePoint& first, const ProfilePoint& second, double range) {
    if (havePrevious_ && first.master > 0.0 && first.master < range) {
      Record(velocity_, Clean(first.velocity - previousVelocity_), first.master);
      Record(acceleration_, Clean(first.acceleration - previousAcceleration_), first.master);
    }
    // Only the two values, not the point: a copy of the whole would be read
    // back in pieces of other widths, a stall the store buffer cannot forward.
    previousVelocity_ = second.velocity;
    previousAcceleration_ = second.acceleration;
    havePrevious_ = true;
  }

  // The largest |jump| with its first master; {0, 0} when none.
  MotionExtreme LargestVelocity() const { return Largest(velocity_); }
  MotionExtreme LargestAcceleration() const { return Largest(acceleration_); }

  // The first interior knots where the velocity jump counts by the jump rule
  // and where either jump counts.
  struct First {
    bool velocityFound = false, eitherFound = false;
    double velocity = 0.0, either = 0.0;
  };
  First FirstCounting(double velocityScale, double accelerationScale, double tolerance) const {
    First first;
    const MotionExtreme* v = FirstCounts(velocity_, velocityScale, tolerance);
    const MotionExtreme* a = FirstCounts(acceleration_, accelerationScale, tolerance);
    if (v != nullptr) first.velocity = v->master, first.velocityFound = true;
    // The stretches come in master order, so the earlier knot has the lower master.
    if (v != nullptr || a != nullptr) {
      first.either = v == nullptr ? a->master : a == nullptr ? v->master : std::min(v->master, a->master);
      first.eitherFound = true;
    }
    return first;
  }

 private:
  static void Record(std::vector<MotionExtreme>& records, double jump, double master) {
    const double magnitude = std::abs(jump);
    if (magnitude > (records.empty() ? 0.0 : records.back().value)) records.push_back({magnitude, master});
  }
  static MotionExtreme Largest(const std::vector<MotionExtreme>& records) {
    return records.empty() ? MotionExtreme{} : records.back();
  }
  static const MotionExtreme* FirstCounts(const std::vector<MotionExtreme>& records, double scale,
                                          double tolerance) {
    for (const MotionExtreme& record : records) {
      if (JumpCounts(record.value, scale, tolerance)) return &record;
    }
    return nullptr;
  }

  double previousVelocity_ = 0.0, previousAcceleration_ = 0.0;  // the last stretch's final values
  bool havePrevious_ = false;
  std::vector<MotionExtreme>& velocity_;  // the records, in knot order
  std::vector<MotionExtreme>& acceleration_;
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
      const double value = view.Values(master).position;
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

// Segment s at `master` as EvaluateSegment gives it.
ProfilePoint PointAt(const SegmentView& view, std::size_t s, double master) {
  const SegmentValues<double> v = view.Values(master);
  return {s, master, v.position, v.velocity, v.acceleration, v.jerk};
}

// The suprema and infima of position, velocity, acceleration and jerk, from
// each covered stretch's end values and the masters inside where one can
// peak.
class Extremes {
 public:
  explicit Extremes(MotionAnalysis& a) : a_(a) {}

  // A cubic's stretch, with its end values, the farthest master of the
  // stretch from the segment's start knot and PositionRounding's bound there.
  void Cubic(const SegmentView& view, std::size_t s, const ProfilePoint& first, const ProfilePoint& second,
             double reach, double rounding) {
    const double lo = first.master, hi = second.master;
    const double width = hi - lo;
    const double sag = Sag(width, first.acceleration, second.acceleration);
    // Inside the piece the position is within the sag of its chord, and the
    // velocity, a parabola, within width² / 8 × |jerk| of its own.
    TakeBoth(a_.position, first.position, lo);
    if (!Inside(a_.position, first.position, second.position, sag + 2.0 * rounding)) {
      view.Candidates(1, lo, hi, [&](double master) {
        TakeBoth(a_.position, PointAt(view, s, master).position, master);
      });
    }
    TakeBoth(a_.position, second.position, hi);

    TakeBoth(a_.velocity, first.velocity, lo);
    const double bow = Sag(width, first.jerk, first.jerk) + 2.0 * VelocityRounding(view.Form(), reach);
    if (!Inside(a_.velocity, first.velocity, second.velocity, bow)) {
      view.Candidates(2, lo, hi, [&](double master) {
        TakeBoth(a_.velocity, PointAt(view, s, master).velocity, master);
      });
    }
    TakeBoth(a_.velocity, second.velocity, hi);

    TakeBoth(a_.acceleration, first.acceleration, lo);
    TakeBoth(a_.acceleration, second.acceleration, hi);
    TakeBoth(a_.jerk, first.jerk, lo);
  }

  // A quintic's or a rise's stretch: every place where a figure can peak is
  // evaluated (no bound skips one), found by the segment's view; each such
  // value goes to candidate(order, point, value) too, order 1 (the position
  // peaks) to 4 (the jerk).
  template <class Fn>
  void Shaped(const SegmentView& view, std::size_t s, const ProfilePoint& first, const ProfilePoint& second,
              Fn&& candidate) {
    MotionExtremes* const quantities[] = {&a_.position, &a_.velocity, &a_.acceleration, &a_.jerk};
    for (std::size_t q = 0; q < 4; ++q) TakeBoth(*quantities[q], Values(first)[q], first.master);
    for (int order = 1; order <= 4; ++order) {
      view.Candidates(order, first.master, second.master, [&](double master) {
        const ProfilePoint p = PointAt(view, s, master);
        const double value = Values(p)[static_cast<std::size_t>(order - 1)];
        TakeBoth(*quantities[order - 1], value, master);
        candidate(order, p, value);
      });
    }
    for (std::size_t q = 0; q < 4; ++q) TakeBoth(*quantities[q], Values(second)[q], second.master);
  }

 private:
  static std::array<double, 4> Values(const ProfilePoint& p) {
    return {p.position, p.velocity, p.acceleration, p.jerk};
  }

  // Bounds the rounding of a cubic's velocity within `masterReach` of its
  // start knot (infinite or NaN where it is not finite: nothing is skipped).
  static double VelocityRounding(const SegmentForm& form, double masterReach) {
    const double reach = ScaleByPowerOfTwo(masterReach, -form.scale);
    return ScaleByPowerOfTwo(kRounding * (std::abs(form.b) + std::abs(form.c + form.c) * reach +
                                          std::abs(form.d * 3.0) * (reach * reach)),
                             -form.scale);
  }

  // True when no value within `slack` of the range of v0 and v1 can move the
  // extremes: that range lies strictly inside them.
  static bool Inside(const MotionExtremes& e, double v0, double v1, double slack) {
    return std::max(v0, v1) + slack < e.max.value && std::min(v0, v1) - slack > e.min.value;
  }

  MotionAnalysis& a_;
};

// Walks the segments of a profile with a positive finite range once, each
// covered stretch's ends evaluated once and handed to every analysis.
class Walk {
 public:
  Walk(const CamTableResult& r, MotionAnalysis& a, TableErrorWalk& table, KnotJumps& jumps)
      : r_(r), extremes_(a), jumps_(jumps), lawPeaks_(a.laws), table_(table), overshoots_(r, a.overshoots) {}

  void Segment(std::size_t s, bool covers, double lo, double hi) {
    view_.Reset(SegmentFormOf(r_, s));
    lawPeaks_.Segment(r_.segments, s);
    if (covers) Piece(s, lo, hi);
    overshoots_.Segment(view_);
  }

 private:
  void Piece(std::size_t s, double lo, double hi) {
    const ProfilePoint first = PointAt(view_, s, lo);
    const ProfilePoint second = lo == hi ? first : PointAt(view_, s, hi);
    jumps_.Step(first, second, r_.masterRange);
    // Among the cubics only the Line law comes with a span: a chord's ends give its peaks.
    lawPeaks_.End(first);
    lawPeaks_.End(second);
    double largestAcceleration = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
    if (view_.Cubic()) {
      const double x0 = view_.Form().x0;
      const double reach = std::max(std::abs(lo - x0), std::abs(hi - x0));
      const double rounding = PositionRounding(view_.Form(), reach);
      extremes_.Cubic(view_, s, first, second, reach, rounding);
      table_.Piece(view_, lo, hi, first.position, second.position, largestAcceleration, rounding);
      return;
    }
    extremes_.Shaped(view_, s, first, second, [&](int order, const ProfilePoint& p, double value) {
      lawPeaks_.Take(order - 1, value, p.master);
      if (order == 3) largestAcceleration = std::max(largestAcceleration, std::abs(p.acceleration));
    });
    table_.Piece(view_, lo, hi, first.position, second.position, largestAcceleration,
                 TableErrorWalk::Rounding(view_, lo, hi));
  }

  const CamTableResult& r_;
  SegmentView view_;  // of the current segment
  Extremes extremes_;
  KnotJumps& jumps_;
  LawPeaks lawPeaks_;
  TableErrorWalk& table_;
  OvershootCheck overshoots_;
};

void FindUnbounded(const KnotJumps& jumps, MotionAnalysis& a) {
  const double tolerance = a.jumpTolerance;
  const double velocityScale = LargestMagnitude(a.velocity);
  const double accelerationScale = LargestMagnitude(a.acceleration);
  // Each quantity's own jump at the seam, apart from what the one below implies.
  const bool seamPosition = JumpCounts(a.seamPosition, LargestMagnitude(a.position), tolerance);
  const bool seamVelocityJumps = JumpCounts(a.seamVelocity, velocityScale, tolerance);
  const bool seamAccelerationJumps = JumpCounts(a.seamAcceleration, accelerationScale, tolerance);
  const KnotJumps::First first = jumps.FirstCounting(velocityScale, accelerationScale, tolerance);
  const bool knotVelocity = first.velocityFound;
  const bool knotEither = first.eitherFound;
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

  if (!(tableMastersRange_ == range)) {  // the same range gives the same masters
    TableMasters(range, kCamTableSize, TableEnds::Periodic, tableMasters_);
    tableMastersRange_ = range;
  }
  tableError_.Reset(r, tableMasters_, r.camTable, true);
  KnotJumps jumps(velocityJumps_, accelerationJumps_);
  Walk walk(r, a, tableError_, jumps);
  ForEachSegment(r, range, [&walk](std::size_t s, bool covers, double lo, double hi) {
    walk.Segment(s, covers, lo, hi);
  });
  a.tableError = tableError_.Error();
  a.velocityJump = jumps.LargestVelocity();
  a.accelerationJump = jumps.LargestAcceleration();
  FindUnbounded(jumps, a);
  for (double x : r.knotX) {
    if (x < 0.0 || x > range) a.beyondRange.push_back(x);
  }
  return a;
}

}  // namespace orvane
