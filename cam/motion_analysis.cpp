#include "cam/motion_analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kOvershootTolerance = 1e-9;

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
// non-finite equation), solved on the scaled master u = t / unit, where `unit`
// is a power of two near the segment's width: at any range the three terms then
// have the size of the slaves, where t's own coefficients (of slave / master^k)
// can square out of the double range. Coefficients still far from 1 are scaled
// by a power of two, so B² cannot overflow, and the two roots come as q / A and
// C / q: no difference of near-equal terms. Scaling by powers of two is exact,
// so wherever t's equation kept its range the roots are the same bits.
Roots RealRoots(double A, double B, double C, double unit) {
  Roots roots;
  const double scaledA = A * unit * unit, scaledB = B * unit;
  if (std::isfinite(scaledA) && std::isfinite(scaledB)) {  // else the knots are far from any cubic's scale
    A = scaledA;
    B = scaledB;
  } else {
    unit = 1.0;
  }
  const double scale = std::max({std::abs(A), std::abs(B), std::abs(C)});
  if (!(scale > 0.0 && scale <= kLargest)) return roots;
  if (!(scale > 0x1p-400 && scale < 0x1p400)) {  // else B² and 4AC keep their range
    const int exponent = std::ilogb(scale);
    A = std::scalbn(A, -exponent);
    B = std::scalbn(B, -exponent);
    C = std::scalbn(C, -exponent);
  }
  if (A == 0.0) {
    if (B != 0.0) roots.at[roots.count++] = -C / B;
  } else {
    const double discriminant = B * B - 4.0 * A * C;
    if (discriminant < 0.0) return roots;
    const double q = -0.5 * (B + std::copysign(std::sqrt(discriminant), B));
    roots.at[roots.count++] = q / A;
    if (q != 0.0 && C / q != roots.at[0]) roots.at[roots.count++] = C / q;
    if (roots.count == 2 && roots.at[1] < roots.at[0]) std::swap(roots.at[0], roots.at[1]);
  }
  for (int i = 0; i < roots.count; ++i) roots.at[i] *= unit;
  return roots;
}

// The power of two with the exponent of |width|; 1 for a width that is zero,
// subnormal or not finite.
double UnitOf(double width) {
  constexpr std::uint64_t kExponent = 0x7ff0000000000000;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(width) & kExponent;
  return bits == 0 || bits == kExponent ? 1.0 : std::bit_cast<double>(bits);
}

// Bounds that let a candidate go unevaluated when it provably cannot change a
// figure. A cubic stays within (width² / 8) × max |S''| of its chord, and S''
// is linear, so its largest |value| is at an end: the sag. A value computed
// from terms of total size M is off by at most a few ε·M; 64ε·M bounds it.
double Sag(double width, double acceleration0, double acceleration1) {
  return width * width * 0.125 * std::max(std::abs(acceleration0), std::abs(acceleration1)) *
         (1.0 + 0x1p-40);
}
constexpr double kRounding = 0x1p-46;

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

// Calls fn(segment, covers, lo, hi) for every segment in order. `covers`: the
// segment holds the stretch [lo, hi] of [0, R] under the sampling's rule:
// segment s takes the masters above every earlier end knot and up to its own
// (the last segment up to R), and master 0 goes to the first segment whose end
// knot is not below 0. Neighbouring stretches share their boundary master.
template <class Fn>
void ForEachSegment(const CamTableResult& r, double range, Fn&& fn) {
  const std::vector<double>& x = r.knotX;
  const std::size_t segments = r.segments.size();
  double before = -std::numeric_limits<double>::infinity();  // largest end knot so far
  for (std::size_t s = 0; s < segments; ++s) {
    const bool last = s + 1 == segments;
    const double end = last ? range : std::min(x[s + 1], range);
    // False for a NaN knot, and once the stretches have reached R.
    const bool covers = before < range && (before < 0.0 ? end >= 0.0 : end > before);
    fn(s, covers, std::max(before, 0.0), end);
    if (!last && x[s + 1] > before) before = x[s + 1];
  }
}

double Clean(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kLargest, kLargest); }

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

// One pass over the segments of a profile with a positive finite range.
class Pass {
 public:
  Pass(const CamTableResult& r, MotionAnalysis& a) : r_(r), a_(a), c_(r.segments), x_(r.knotX) {
    double largestSlave = 0.0;
    for (double y : r.knotY) largestSlave = std::max(largestSlave, std::abs(y));
    tolerance_ = kOvershootTolerance * (largestSlave > 0.0 ? largestSlave : 1.0);
  }

  void Segment(std::size_t s, bool covers, double lo, double hi) {
    unit_ = s + 1 < x_.size() ? UnitOf(x_[s + 1] - x_[s]) : 1.0;
    levelSolved_ = false;
    if (covers) Piece(s, lo, hi);
    if (s + 1 < x_.size()) Overshoots(s);
  }

 private:
  double Knot(std::size_t s) const { return x_[std::min(s, x_.size() - 1)]; }

  double PositionAt(std::size_t s, double master) const {
    return EvaluateSegment(r_, s, master).position;
  }

  // Where S' = 0: the position's candidates and the overshoots' alike, solved
  // once for the segment when either needs them.
  const Roots& Level(std::size_t s) {
    if (!levelSolved_) {
      level_ = RealRoots(c_.d[s] * 3.0, c_.c[s] + c_.c[s], c_.b[s], unit_);
      levelSolved_ = true;
    }
    return level_;
  }

  // Bounds the rounding of segment s's position and velocity within `reach`
  // of its knot (infinite or NaN where they are not finite: nothing is skipped).
  double PositionRounding(std::size_t s, double reach) const {
    return kRounding * (std::abs(r_.knotY[s]) + std::abs(c_.b[s]) * reach +
                        std::abs(c_.c[s]) * (reach * reach) +
                        std::abs(c_.d[s]) * (reach * reach * reach));
  }
  double VelocityRounding(std::size_t s, double reach) const {
    return kRounding * (std::abs(c_.b[s]) + std::abs(c_.c[s] + c_.c[s]) * reach +
                        std::abs(c_.d[s] * 3.0) * (reach * reach));
  }

  // True when no value within `slack` of the range of v0 and v1 can move the
  // extremes: that range lies strictly inside them.
  static bool Inside(const MotionExtremes& e, double v0, double v1, double slack) {
    return std::max(v0, v1) + slack < e.max.value && std::min(v0, v1) - slack > e.min.value;
  }

  void Piece(std::size_t s, double lo, double hi) {
    const ProfilePoint first = EvaluateSegment(r_, s, lo);
    const ProfilePoint second = lo == hi ? first : EvaluateSegment(r_, s, hi);
    const double knot = Knot(s);
    const double range = r_.masterRange;

    jumps_.Step(first, second, range, [this](double master, double velocity, double acceleration) {
      TakeMax(a_.velocityJump, std::abs(velocity), master);
      TakeMax(a_.accelerationJump, std::abs(acceleration), master);
    });

    const double width = hi - lo;
    const double reach = std::max(std::abs(lo - knot), std::abs(hi - knot));
    const double sag = Sag(width, first.acceleration, second.acceleration);
    rounding_ = PositionRounding(s, reach);

    // Inside the piece the position is within the sag of its chord, and the
    // velocity, a parabola, within width² / 8 × |jerk| of its own.
    TakeBoth(a_.position, first.position, lo);
    if (!Inside(a_.position, first.position, second.position, sag + 2.0 * rounding_)) {
      Level(s).Inside(lo - knot, hi - knot, [&](double t) {
        const double master = std::clamp(knot + t, lo, hi);
        TakeBoth(a_.position, PositionAt(s, master), master);
      });
    }
    TakeBoth(a_.position, second.position, hi);

    TakeBoth(a_.velocity, first.velocity, lo);
    const double bow = Sag(width, first.jerk, first.jerk) + 2.0 * VelocityRounding(s, reach);
    if (!Inside(a_.velocity, first.velocity, second.velocity, bow)) {
      RealRoots(0.0, c_.d[s] * 6.0, c_.c[s] + c_.c[s], unit_)
          .Inside(lo - knot, hi - knot, [&](double t) {
            const double master = std::clamp(knot + t, lo, hi);
            TakeBoth(a_.velocity, EvaluateSegment(r_, s, master).velocity, master);
          });
    }
    TakeBoth(a_.velocity, second.velocity, hi);

    TakeBoth(a_.acceleration, first.acceleration, lo);
    TakeBoth(a_.acceleration, second.acceleration, hi);
    TakeBoth(a_.jerk, first.jerk, lo);

    TableError(s, first, second);
  }

  // The drive's table: entry k at master k·R/1000, entry 1000 is entry 0 again.
  // Interval k runs from master m0 to m1 between entries e0 and e1.
  struct TableInterval {
    double m0, m1, e0, e1, width, slope;
  };
  TableInterval Interval(std::size_t k) const {
    auto master = [this](std::size_t i) {
      if (i == kEntries) return r_.masterRange;
      // (i·R rounded) / 1000, rounded. Where i·R overflows, the same bits come
      // from i·(R/1024): scaling by a power of two commutes with rounding, and
      // with i < 1024 the product stays finite.
      static_assert(kEntries < 1024);
      const double entries = static_cast<double>(kEntries);
      const double product = static_cast<double>(i) * r_.masterRange;
      if (std::isfinite(product)) return product / entries;
      return std::scalbn(static_cast<double>(i) * std::scalbn(r_.masterRange, -10) / entries, 10);
    };
    TableInterval t{master(k), master(k + 1), r_.camTable[k], r_.camTable[(k + 1) % kEntries],
                    0.0, 0.0};
    t.width = t.m1 - t.m0;
    t.slope = (t.e1 - t.e0) / t.width;
    return t;
  }

  // On each part of the piece inside one table interval the difference g from
  // the drive's line is a cubic, largest at an end or where S' equals the
  // line's slope; g'' = S'', so g stays within the piece's sag of its chord,
  // and the slope's roots are solved only where that could beat the maximum.
  void TableError(std::size_t s, const ProfilePoint& first, const ProfilePoint& second) {
    const double lo = first.master, hi = second.master;
    const double knot = Knot(s);
    for (;;) {
      const TableInterval& t = table_;
      const double from = std::max(lo, t.m0), to = std::min(hi, t.m1);
      if (from <= to) {
        auto line = [&t](double master) {
          return t.e0 + (t.e1 - t.e0) * ((master - t.m0) / t.width);
        };
        auto error = [](double position, double drive) { return std::abs(Clean(position - drive)); };
        const double positionFrom = from == lo ? first.position : PositionAt(s, from);
        double errorFrom;
        if (from == lastMeasured_) {
          // The previous piece's end, measured there with the segment before.
          errorFrom = error(positionFrom, lastLine_);
        } else {
          errorFrom = error(positionFrom, line(from));
          TakeMax(a_.tableError, errorFrom, from);
        }
        const double positionTo = to == hi ? second.position : PositionAt(s, to);
        const double lineTo = line(to);
        const double errorTo = error(positionTo, lineTo);
        const double slack = Sag(to - from, first.acceleration, second.acceleration) +
                             2.0 * (rounding_ + kRounding * (std::abs(t.e0) + std::abs(t.e1)));
        if (!(std::max(errorFrom, errorTo) + slack < a_.tableError.value)) {
          RealRoots(c_.d[s] * 3.0, c_.c[s] + c_.c[s], c_.b[s] - t.slope, unit_)
              .Inside(from - knot, to - knot, [&](double root) {
                const double master = std::clamp(knot + root, from, to);
                TakeMax(a_.tableError, error(PositionAt(s, master), line(master)), master);
              });
        }
        TakeMax(a_.tableError, errorTo, to);
        lastMeasured_ = to;
        lastLine_ = lineTo;
      }
      if (t.m1 >= hi || k_ + 1 == kEntries) return;
      table_ = Interval(++k_);
      lastMeasured_ = std::numeric_limits<double>::quiet_NaN();
    }
  }

  // Over the segment's own interval, whatever part of it the profile uses.
  void Overshoots(std::size_t s) {
    const double x0 = x_[s], x1 = x_[s + 1];
    if (!(x0 < x1) || (c_.c[s] == 0.0 && c_.d[s] == 0.0)) return;  // chords stay inside
    // The curve meets its knots and stays within its sag of the chord, which
    // stays in the band: no warning unless the sag could pass the tolerance.
    const double width = x1 - x0;
    const double curvature = c_.c[s] + c_.c[s];
    const double sag = Sag(width, curvature, curvature + c_.d[s] * 6.0 * width);
    if (sag + 2.0 * PositionRounding(s, width) < tolerance_) return;
    const double y0 = r_.knotY[s], y1 = r_.knotY[s + 1];
    const double bandLo = std::min(y0, y1), bandHi = std::max(y0, y1);
    double farthest = tolerance_;
    Overshoot worst{};
    bool found = false;
    Level(s).Inside(0.0, x1 - x0, [&](double t) {
      const double master = std::clamp(x0 + t, x0, x1);
      const double value = PositionAt(s, master);
      const double excursion = std::max(value - bandHi, bandLo - value);
      if (excursion > farthest) {
        farthest = excursion;
        worst = {x0, x1, value, master, y0 == y1};
        found = true;
      }
    });
    if (found) a_.overshoots.push_back(worst);
  }

  static constexpr std::size_t kEntries = kCamTableSize;

  const CamTableResult& r_;
  MotionAnalysis& a_;
  const CamSegments& c_;
  const std::vector<double>& x_;
  double tolerance_ = 0.0;
  // Of the current segment: the power of two near its width, its roots of
  // S' = 0 once solved, and its piece's position rounding.
  double unit_ = 1.0;
  Roots level_;
  bool levelSolved_ = false;
  double rounding_ = 0.0;
  std::size_t k_ = 0;  // the table interval reached so far
  TableInterval table_ = Interval(0);
  double lastMeasured_ = std::numeric_limits<double>::quiet_NaN();  // in interval k_
  double lastLine_ = 0.0;  // the drive's line at lastMeasured_
  KnotJumps jumps_;
};

// The first interior knots where the velocity jump counts and where either
// jump counts, found again only when the largest jump counts: the rule's
// threshold is known only once the extremes are.
struct FirstJumps {
  double velocity = 0.0, either = 0.0;
};
FirstJumps FindFirstJumps(const CamTableResult& r, double range, double velocityScale,
                          double accelerationScale) {
  FirstJumps first;
  bool velocityFound = false, eitherFound = false;
  KnotJumps jumps;
  ForEachSegment(r, range, [&](std::size_t s, bool covers, double lo, double hi) {
    if (!covers || velocityFound) return;
    const ProfilePoint a = EvaluateSegment(r, s, lo);
    const ProfilePoint b = lo == hi ? a : EvaluateSegment(r, s, hi);
    jumps.Step(a, b, range, [&](double master, double velocity, double acceleration) {
      const bool v = JumpCounts(velocity, velocityScale);
      if (v && !velocityFound) first.velocity = master, velocityFound = true;
      if ((v || JumpCounts(acceleration, accelerationScale)) && !eitherFound) {
        first.either = master, eitherFound = true;
      }
    });
  });
  return first;
}

void FindUnbounded(const CamTableResult& r, double range, MotionAnalysis& a) {
  const double velocityScale = LargestMagnitude(a.velocity);
  const double accelerationScale = LargestMagnitude(a.acceleration);
  const bool seamPosition = JumpCounts(a.seamPosition, LargestMagnitude(a.position));
  const bool seamVelocity = seamPosition || JumpCounts(a.seamVelocity, velocityScale);
  const bool seamAcceleration =
      seamVelocity || JumpCounts(a.seamAcceleration, accelerationScale);
  const bool knotVelocity = JumpCounts(a.velocityJump.value, velocityScale);
  const bool knotEither =
      knotVelocity || JumpCounts(a.accelerationJump.value, accelerationScale);
  const FirstJumps first = knotEither && !seamAcceleration
                               ? FindFirstJumps(r, range, velocityScale, accelerationScale)
                               : FirstJumps{};
  UnboundedDerivatives& u = a.unbounded;
  u.velocity = seamPosition;
  u.acceleration = seamVelocity || knotVelocity;
  u.jerk = seamAcceleration || knotEither;
  // The seam comes first: the cycle starts there.
  u.accelerationMaster = seamVelocity ? 0.0 : first.velocity;
  u.jerkMaster = seamAcceleration ? 0.0 : first.either;
}

}  // namespace

bool JumpCounts(double jump, double largest) {
  return std::abs(jump) > kJumpTolerance * std::abs(largest);
}

double LargestMagnitude(const MotionExtremes& e) {
  return std::max(std::abs(e.max.value), std::abs(e.min.value));
}

const MotionAnalysis& MotionAnalyzer::Analyze(const CamTableResult& r) {
  MotionAnalysis& a = result_;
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

  Pass pass(r, a);
  ForEachSegment(r, range, [&pass](std::size_t s, bool covers, double lo, double hi) {
    pass.Segment(s, covers, lo, hi);
  });
  FindUnbounded(r, range, a);
  for (double x : r.knotX) {
    if (x < 0.0 || x > range) a.beyondRange.push_back(x);
  }
  return a;
}

}  // namespace orvane
