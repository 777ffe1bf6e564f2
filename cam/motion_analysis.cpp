#include "cam/motion_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "cam/cubic_block.h"
#include "cam/segment_walk.h"
#include "cam/table_error.h"
#include "interp/cubic_view.h"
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

  // Stretches i < n in a row inside (0, R), by their first and final
  // velocities and accelerations: true when Step for each would record no
  // jump, and then takes their final values; false (nothing changed) else.
  bool Quiet(const double* v0, const double* a0, const double* v1, const double* a1, std::size_t n) {
    if (!havePrevious_ || n == 0) return false;
    const double velocityRecord = velocity_.empty() ? 0.0 : velocity_.back().value;
    const double accelerationRecord = acceleration_.empty() ? 0.0 : acceleration_.back().value;
    double velocity = previousVelocity_, acceleration = previousAcceleration_;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(std::abs(Clean(v0[i] - velocity)) <= velocityRecord &&
            std::abs(Clean(a0[i] - acceleration)) <= accelerationRecord)) {
        return false;
      }
      velocity = v1[i];
      acceleration = a1[i];
    }
    previousVelocity_ = v1[n - 1];
    previousAcceleration_ = a1[n - 1];
    return true;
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
  OvershootCheck(const CamTableResult& r, std::vector<Overshoot>& out) : out_(out), segments_(r.segments.size()) {
    double largestSlave = 0.0;
    for (double y : r.knotY) largestSlave = std::max(largestSlave, std::abs(y));
    tolerance_ = kOvershootTolerance * (largestSlave > 0.0 ? largestSlave : 1.0);
  }

  template <class View>
  void Segment(const View& view) {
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

  // True when Segment cannot warn for cubic i of a block (QuietCubics: for
  // any of the block's cubics).
  bool QuietCubic(const CubicBlock& k, std::size_t i) const {
    return (k.c[i] == 0.0 && k.d[i] == 0.0) || k.sag[i] + 2.0 * k.rounding[i] < tolerance_;
  }
  bool QuietCubics(const CubicBlock& k) const {
    for (std::size_t i = 0; i < k.size(); ++i) {
      if (!QuietCubic(k, i)) return false;
    }
    return true;
  }

 private:
  // Warns when the curve where its velocity is 0 leaves the band of its
  // knots by more than the tolerance.
  template <class View>
  void FarthestExcursion(const View& view) {
    const SegmentForm& form = view.Form();
    const double bandLo = std::min(form.y0, form.y1), bandHi = std::max(form.y0, form.y1);
    double farthest = tolerance_;
    // The worst's value and master, not an Overshoot: its flag's byte read
    // back in a wider copy is a stall the store buffer cannot forward.
    double worstValue = 0.0, worstMaster = 0.0;
    bool found = false;
    view.Candidates(1, form.x0, form.x1, [&](double master) {
      const double value = view.Values(master).position;
      const double excursion = std::max(value - bandHi, bandLo - value);
      if (excursion > farthest) {
        farthest = excursion;
        worstValue = value;
        worstMaster = master;
        found = true;
      }
    });
    if (!found) return;
    // Room for one per segment at the first that warns: a profile that warns
    // at most of its segments (random points) is never copied as it grows.
    if (out_.size() == out_.capacity()) out_.reserve(std::max(segments_, out_.size() + 1));
    out_.push_back({form.x0, form.x1, worstValue, worstMaster, form.y0 == form.y1});
  }

  std::vector<Overshoot>& out_;
  std::size_t segments_;
  double tolerance_ = 0.0;
};

// Segment s at `master` as EvaluateSegment gives it.
template <class View>
ProfilePoint PointAt(const View& view, std::size_t s, double master) {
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
  template <class View>
  void Cubic(const View& view, std::size_t s, const ProfilePoint& first, const ProfilePoint& second,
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

  // True when Cubic, over the whole interval, would change no extreme for
  // cubic i of a block, by its values at both knots and PositionRounding's
  // bound (QuietCubics: for any of the block's cubics).
  bool QuietCubic(const CubicBlock& k, std::size_t i) const {
    const double jerk = k.d[i] * 6.0;
    if (k.c[i] == 0.0 && k.d[i] == 0.0) {
      // A chord has no candidate inside: only its ends count, and one equal
      // to an extreme keeps its first master.
      return Within(a_.position, k.p0[i]) && Within(a_.position, k.p1[i]) && Within(a_.velocity, k.v0[i]) &&
             Within(a_.velocity, k.v1[i]) && Within(a_.acceleration, k.a0[i]) &&
             Within(a_.acceleration, k.a1[i]) && Within(a_.jerk, jerk);
    }
    const double width = k.knots[i + 1] - k.knots[i];
    const double bow = Sag(width, jerk, jerk) + 2.0 * VelocityRounding(k.b[i], k.c[i], k.d[i], 0, width);
    return Inside(a_.position, k.p0[i], k.p1[i], k.sag[i] + 2.0 * k.rounding[i]) &&
           Inside(a_.velocity, k.v0[i], k.v1[i], bow) && Within(a_.acceleration, k.a0[i]) &&
           Within(a_.acceleration, k.a1[i]) && Within(a_.jerk, jerk);
  }
  bool QuietCubics(const CubicBlock& k) const {
    for (std::size_t i = 0; i < k.size(); ++i) {
      if (!QuietCubic(k, i)) return false;
    }
    return true;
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
    return VelocityRounding(form.b, form.c, form.d, form.scale, masterReach);
  }
  static double VelocityRounding(double b, double c, double d, int scale, double masterReach) {
    const double reach = ScaleByPowerOfTwo(masterReach, -scale);
    return ScaleByPowerOfTwo(kRounding * (std::abs(b) + std::abs(c + c) * reach + std::abs(d * 3.0) * (reach * reach)),
                             -scale);
  }

  // True when no value within `slack` of the range of v0 and v1 can move the
  // extremes: that range lies strictly inside them.
  static bool Inside(const MotionExtremes& e, double v0, double v1, double slack) {
    return std::max(v0, v1) + slack < e.max.value && std::min(v0, v1) - slack > e.min.value;
  }

  // TakeBoth would keep both extremes.
  static bool Within(const MotionExtremes& e, double v) { return v <= e.max.value && v >= e.min.value; }

  MotionAnalysis& a_;
};

// Walks the segments of a profile with a positive finite range once, each
// covered stretch's ends evaluated once and handed to every analysis.
class Walk {
 public:
  // `general`: every segment through its SegmentView, one at a time.
  Walk(const CamTableResult& r, MotionAnalysis& a, TableErrorWalk& table, KnotJumps& jumps, bool general)
      : r_(r),
        general_(general),
        extremes_(a),
        jumps_(jumps),
        lawPeaks_(a.laws),
        table_(table),
        overshoots_(r, a.overshoots) {}

  // Returns the next segment to visit: past the block s starts, if any.
  std::size_t Segment(std::size_t s, bool covers, double lo, double hi) {
    // Most segments are a run's cubics: read straight from the coefficients,
    // with no law to look up and no form to copy.
    const CamSegments& g = r_.segments;
    const MotionLaw law = g.Law(s);
    const bool cubic = !general_ && g.masterScale == 0 &&
                       (law == MotionLaw::Interpolated || law == MotionLaw::Line) && s + 1 < r_.knotX.size();
    if (cubic && covers && Block(s)) return s + block_.size();
    lawPeaks_.Segment(g, s);
    if (cubic) {
      cubic_.Reset(law, r_.knotX[s], r_.knotX[s + 1], r_.knotY[s], r_.knotY[s + 1], g.b[s], g.c[s], g.d[s]);
      if (covers) Piece(cubic_, s, lo, hi);
      overshoots_.Segment(cubic_);
      return s + 1;
    }
    view_.Reset(SegmentFormOf(r_, s));
    if (covers) Piece(view_, s, lo, hi);
    overshoots_.Segment(view_);
    return s + 1;
  }

 private:
  // A block of cubics (see cubic_block.h), within the table interval the
  // table error has reached so that it can stay quiet: each analysis asked
  // whether the block can change anything it holds; only one that can walks
  // the block's segments. The analyses hold nothing in common, so taking them
  // one after the other over the block gives the same as segment by segment.
  // False when s starts no block.
  bool Block(std::size_t s) {
    if (!block_.Take(r_, s, table_.IntervalEnd())) return false;
    const CubicBlock& k = block_;
    const std::size_t n = k.size();
    const bool extremesQuiet = extremes_.QuietCubics(k);
    const bool jumpsQuiet = jumps_.Quiet(k.v0.data(), k.a0.data(), k.v1.data(), k.a1.data(), n);
    const bool tableQuiet = table_.QuietCubics(k);
    const bool overshootsQuiet = overshoots_.QuietCubics(k);
    const CamSegments& g = r_.segments;
    for (std::size_t i = 0; i < n && !(extremesQuiet && jumpsQuiet && tableQuiet && overshootsQuiet); ++i) {
      const std::size_t segment = s + i;
      const double x0 = k.knots[i], x1 = k.knots[i + 1];
      cubic_.Reset(g.Law(segment), x0, x1, r_.knotY[segment], r_.knotY[segment + 1], k.b[i], k.c[i], k.d[i]);
      const double jerk = k.d[i] * 6.0;
      const ProfilePoint first{segment, x0, k.p0[i], k.v0[i], k.a0[i], jerk};
      const ProfilePoint second{segment, x1, k.p1[i], k.v1[i], k.a1[i], jerk};
      if (!jumpsQuiet) jumps_.Step(first, second, r_.masterRange);
      // Each segment asked again as the figures stand: most of a block that
      // can change them cannot.
      if (!extremesQuiet && !extremes_.QuietCubic(k, i)) {
        extremes_.Cubic(cubic_, segment, first, second, x1 - x0, k.rounding[i]);
      }
      if (!tableQuiet) {
        table_.Piece(cubic_, x0, x1, first.position, second.position, k.largestAcceleration[i], k.rounding[i]);
      }
      if (!overshootsQuiet && !overshoots_.QuietCubic(k, i)) overshoots_.Segment(cubic_);
    }
    return true;
  }

  template <class View>
  void Piece(const View& view, std::size_t s, double lo, double hi) {
    const ProfilePoint first = PointAt(view, s, lo);
    const ProfilePoint second = lo == hi ? first : PointAt(view, s, hi);
    jumps_.Step(first, second, r_.masterRange);
    // Among the cubics only the Line law comes with a span: a chord's ends give its peaks.
    lawPeaks_.End(first);
    lawPeaks_.End(second);
    double largestAcceleration = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
    if (view.Cubic()) {
      const double x0 = view.Form().x0;
      const double reach = std::max(std::abs(lo - x0), std::abs(hi - x0));
      const double rounding = PositionRounding(view.Form(), reach);
      extremes_.Cubic(view, s, first, second, reach, rounding);
      table_.Piece(view, lo, hi, first.position, second.position, largestAcceleration, rounding);
      return;
    }
    if constexpr (std::is_same_v<View, SegmentView>) {
      extremes_.Shaped(view, s, first, second, [&](int order, const ProfilePoint& p, double value) {
        lawPeaks_.Take(order - 1, value, p.master);
        if (order == 3) largestAcceleration = std::max(largestAcceleration, std::abs(p.acceleration));
      });
      table_.Piece(view, lo, hi, first.position, second.position, largestAcceleration,
                   TableErrorWalk::Rounding(view, lo, hi));
    }
  }

  const CamTableResult& r_;
  bool general_;
  SegmentView view_;  // of the current segment
  CubicView cubic_;   // of the current segment when it is a cubic per master unit
  CubicBlock block_;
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
  a.slavePeriod = r.slavePeriod;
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
  // The next cycle starts a slave period on: S(R) is compared with S(0) + P.
  const double period = r.slavePeriod;
  a.seamPosition = Clean(period == 0.0 ? end.position - start.position : (end.position - period) - start.position);
  a.seamVelocity = Clean(end.velocity - start.velocity);
  a.seamAcceleration = Clean(end.acceleration - start.acceleration);

  if (!(tableMastersRange_ == range)) {  // the same range gives the same masters
    TableMasters(range, kCamTableSize, TableEnds::Periodic, tableMasters_);
    tableMastersRange_ = range;
  }
  tableError_.Reset(r, tableMasters_, r.camTable, true);
  KnotJumps jumps(velocityJumps_, accelerationJumps_);
  Walk walk(r, a, tableError_, jumps, generalPath_);
  ForEachSegment(r, range, [&walk](std::size_t s, bool covers, double lo, double hi) {
    return walk.Segment(s, covers, lo, hi);
  });
  a.tableError = tableError_.Error();
  a.velocityJump = jumps.LargestVelocity();
  a.accelerationJump = jumps.LargestAcceleration();
  FindUnbounded(jumps, a);
  const std::vector<double>& x = r.knotX;
  if (r.knotsAscending) {
    // Those below 0 open the list and those above R close it.
    const auto below = std::partition_point(x.begin(), x.end(), [](double knot) { return knot < 0.0; });
    const auto above = std::partition_point(below, x.end(), [range](double knot) { return !(knot > range); });
    a.beyondRange.insert(a.beyondRange.end(), x.begin(), below);
    a.beyondRange.insert(a.beyondRange.end(), above, x.end());
  } else {
    for (double knot : x) {
      if (knot < 0.0 || knot > range) a.beyondRange.push_back(knot);
    }
  }
  return a;
}

}  // namespace orvane
