#include "cam/motion_analysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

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
// A saturated acceleration bounds nothing: the sag is then infinite.
double Sag(double width, double acceleration0, double acceleration1) {
  const double largest = std::max(std::abs(acceleration0), std::abs(acceleration1));
  if (largest >= kLargest) return std::numeric_limits<double>::infinity();
  return width * width * 0.125 * largest * (1.0 + 0x1p-40);
}
constexpr double kRounding = 0x1p-46;

// The root of g on [a, b], monotone there, whose ends differ in sign (or one is
// 0): Newton's steps kept inside the shrinking bracket, halving where a step
// would leave it or the bracket shrinks slowly, until no double lies between
// the bracket's ends or a step returns where it was. G(x) gives {g(x), g'(x)}.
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

// A segment that is not a cubic, where its derivatives' zeros are found: the
// matched quintic as a polynomial in u = t / unit, or a law's rise on
// z = (master − x0) / h, whose law lists the places of its extremes.
class Shape {
 public:
  // Up to 4 zeros of a derivative of a quintic, ascending.
  struct Zeros {
    double at[4];
    int count = 0;
  };

  void Reset(const SegmentForm& form, double unit) {
    form_ = form;
    unit_ = unit;
    law_ = FindMotionLaw(form.law);
    if (form.law == MotionLaw::Poly5) {
      const double terms[6] = {form.y0, form.b, form.c, form.d, form.e, form.f};
      // The terms are per master·2^-scale: the same unit in their measure.
      const double termUnit = ScaleByPowerOfTwo(unit, -form.scale);
      double power = 1.0;
      for (int k = 0; k < 6; ++k, power *= termUnit) p_[k] = terms[k] * power;
    }
  }

  // k!/(k - n)!: the factor that the n-th derivative of u^k carries.
  static double Falling(int k, int n) {
    double product = 1.0;
    for (int i = 0; i < n; ++i) product *= k - i;
    return product;
  }
  // Derivative n of the quintic in u at u, less `target`, and its slope.
  std::pair<double, double> Derivative(int n, double u, double target) const {
    double v = 0.0, slope = 0.0;
    for (int k = 5; k >= n; --k) {
      slope = slope * u + v;
      v = v * u + p_[k] * Falling(k, n);
    }
    return {v - target, slope};
  }

  // The zeros of derivative n (1..4) of the quintic, less `target`, strictly
  // inside (a, b) in u: between the zeros of derivative n + 1 it is monotone.
  Zeros PolynomialZeros(int n, double target, double a, double b) const {
    Zeros zeros;
    if (n >= 5 || !(a < b)) return zeros;
    const Zeros turns = PolynomialZeros(n + 1, 0.0, a, b);
    double left = a;
    double gLeft = Derivative(n, a, target).first;
    for (int i = 0; i <= turns.count; ++i) {
      const double right = i < turns.count ? turns.at[i] : b;
      const double gRight = Derivative(n, right, target).first;
      double zero = std::numeric_limits<double>::quiet_NaN();
      if (gRight == 0.0 && i < turns.count) {
        zero = right;  // a double zero at a turn
      } else if ((gLeft < 0.0 && gRight > 0.0) || (gLeft > 0.0 && gRight < 0.0)) {
        zero = MonotoneRoot([&](double u) { return Derivative(n, u, target); }, left, right,
                            gLeft, gRight);
      }
      if (zero > a && zero < b && (zeros.count == 0 || zero > zeros.at[zeros.count - 1])) {
        zeros.at[zeros.count++] = zero;
      }
      left = right;
      gLeft = gRight;
    }
    return zeros;
  }

  // Calls fn(master) ascending for the masters strictly inside (lo, hi) where
  // derivative `order` (1: velocity .. 4: the jerk's slope) can be 0: a
  // quintic's zeros; for a rise, none of the velocity (it only rises) and the
  // law's critical points for the others.
  template <class Fn>
  void Candidates(int order, double lo, double hi, Fn&& fn) const {
    if (law_ == nullptr) return;
    if (form_.law == MotionLaw::Poly5) {
      const Zeros zeros = PolynomialZeros(order, 0.0, (lo - form_.x0) / unit_, (hi - form_.x0) / unit_);
      for (int i = 0; i < zeros.count; ++i) fn(Master(zeros.at[i] * unit_, lo, hi));
      return;
    }
    if (order == 1) return;
    const double h = form_.x1 - form_.x0;
    for (double z : law_->criticalPoints) {
      const double master = form_.x0 + z * h;
      if (master > lo && master < hi) fn(master);
    }
  }

  // Calls fn(master) ascending where the velocity equals `slope` strictly
  // inside (lo, hi).
  template <class Fn>
  void SlopeRoots(double slope, double lo, double hi, Fn&& fn) const {
    if (law_ == nullptr) return;
    if (form_.law == MotionLaw::Poly5) {
      const Zeros zeros =
          PolynomialZeros(1, slope * unit_, (lo - form_.x0) / unit_, (hi - form_.x0) / unit_);
      for (int i = 0; i < zeros.count; ++i) fn(Master(zeros.at[i] * unit_, lo, hi));
      return;
    }
    // D·f'(z) = slope·h; f' is monotone between the law's critical points.
    const double h = form_.x1 - form_.x0, D = form_.y1 - form_.y0;
    const double target = slope * h;
    auto g = [&](double z) {
      const LawValues v = law_->evaluate(z);
      return std::pair<double, double>{D * v.f1 - target, D * v.f2};
    };
    const double zLo = (lo - form_.x0) / h, zHi = (hi - form_.x0) / h;
    if (!(zLo < zHi)) return;
    double left = zLo, gLeft = g(zLo).first;
    auto bracket = [&](double right) {
      const double gRight = g(right).first;
      if ((gLeft < 0.0 && gRight > 0.0) || (gLeft > 0.0 && gRight < 0.0)) {
        const double z = MonotoneRoot(g, left, right, gLeft, gRight);
        fn(Master(z * h, lo, hi));
      }
      left = right;
      gLeft = gRight;
    };
    for (double z : law_->criticalPoints) {
      if (z > zLo && z < zHi) bracket(z);
    }
    bracket(zHi);
  }

 private:
  double Master(double t, double lo, double hi) const {
    return std::clamp(form_.x0 + t, lo, hi);
  }

  SegmentForm form_;
  double unit_ = 1.0;
  const MotionLawInfo* law_ = nullptr;
  double p_[6] = {};
};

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
    table_ = Interval(0);
  }

  void Segment(std::size_t s, bool covers, double lo, double hi) {
    unit_ = s + 1 < x_.size() ? UnitOf(x_[s + 1] - x_[s]) : 1.0;
    levelSolved_ = false;
    form_ = SegmentFormOf(r_, s);
    scale_ = form_.scale;
    const MotionLaw law = form_.law;
    // a_.laws lists these segments in this order; without listed laws the
    // uniform law (Line's chords) is no law of a row.
    span_ = nullptr;
    if (law != MotionLaw::Interpolated && !r_.segments.laws.empty() && nextSpan_ < a_.laws.size())
      span_ = &a_.laws[nextSpan_++];
    if (law == MotionLaw::Interpolated || law == MotionLaw::Line) {
      if (covers) Piece(s, lo, hi);
      if (s + 1 < x_.size()) Overshoots(s);
      return;
    }
    shape_.Reset(form_, unit_);
    if (covers) ShapedPiece(s, form_, lo, hi);
    // A rise stays in its band; only the quintic can leave it.
    if (law == MotionLaw::Poly5 && s + 1 < x_.size()) Overshoots(s, form_);
  }

 private:
  double Knot(std::size_t s) const { return x_[std::min(s, x_.size() - 1)]; }

  // The current segment s at `master`, as EvaluateSegment gives it: the one
  // evaluation, whose values are taken as they are when all are finite.
  ProfilePoint At(std::size_t s, double master) const {
    const SegmentValues<double> v = Evaluate(form_, master - form_.x0);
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

  // The current segment's values at one of its ends, for its law's peaks.
  void TakeLawPeaks(const ProfilePoint& p) {
    if (span_ == nullptr) return;
    TakePeak(span_->velocity, p.velocity, p.master);
    TakePeak(span_->acceleration, p.acceleration, p.master);
    TakePeak(span_->jerk, p.jerk, p.master);
  }
  // Derivative `order` (1 velocity .. 3 jerk; 0, the position, has no peak
  // here) at a master where it can peak inside the segment.
  void TakeLawPeak(int order, double value, double master) {
    if (span_ == nullptr || order == 0) return;
    TakePeak(order == 1 ? span_->velocity : order == 2 ? span_->acceleration : span_->jerk, value, master);
  }

  // Where S' = 0: the position's candidates and the overshoots' alike, solved
  // once for the segment when either needs them.
  const Roots& Level(std::size_t s) {
    if (!levelSolved_) {
      level_ = Solve(c_.d[s] * 3.0, c_.c[s] + c_.c[s], c_.b[s]);
      levelSolved_ = true;
    }
    return level_;
  }

  // Bounds the rounding of segment s's position and velocity within `reach`
  // of its knot (infinite or NaN where they are not finite: nothing is skipped).
  double PositionRounding(std::size_t s, double masterReach) const {
    const double reach = Scaled(masterReach);
    return kRounding * (std::abs(r_.knotY[s]) + std::abs(c_.b[s]) * reach +
                        std::abs(c_.c[s]) * (reach * reach) +
                        std::abs(c_.d[s]) * (reach * reach * reach));
  }
  double VelocityRounding(std::size_t s, double masterReach) const {
    const double reach = Scaled(masterReach);
    return ScaleByPowerOfTwo(kRounding * (std::abs(c_.b[s]) + std::abs(c_.c[s] + c_.c[s]) * reach +
                                          std::abs(c_.d[s] * 3.0) * (reach * reach)),
                             -scale_);
  }

  // A master distance in the measure of the current segment's coefficients.
  double Scaled(double master) const { return ScaleByPowerOfTwo(master, -scale_); }

  // The roots t of A·u² + B·u + C = 0, u = t·2^-scale, whose coefficients
  // are the segment's own.
  Roots Solve(double A, double B, double C) const {
    const double unit = Scaled(unit_);  // 0 only for a sliver of a huge range
    Roots roots = RealRoots(A, B, C, unit > 0.0 ? unit : 1.0);
    for (int i = 0; i < roots.count; ++i) roots.at[i] = ScaleByPowerOfTwo(roots.at[i], scale_);
    return roots;
  }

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
    TakeLawPeaks(first);
    TakeLawPeaks(second);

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
      Solve(0.0, c_.d[s] * 6.0, c_.c[s] + c_.c[s])
          .Inside(lo - knot, hi - knot, [&](double t) {
            const double master = std::clamp(knot + t, lo, hi);
            TakeBoth(a_.velocity, At(s, master).velocity, master);
          });
    }
    TakeBoth(a_.velocity, second.velocity, hi);

    TakeBoth(a_.acceleration, first.acceleration, lo);
    TakeBoth(a_.acceleration, second.acceleration, hi);
    TakeBoth(a_.jerk, first.jerk, lo);

    const double knotForRoots = knot;
    TableError(first, second, std::max(std::abs(first.acceleration), std::abs(second.acceleration)),
               [&](double slope, double from, double to, auto&& take) {
                 Solve(c_.d[s] * 3.0, c_.c[s] + c_.c[s],
                       c_.b[s] - ScaleByPowerOfTwo(slope, scale_))
                     .Inside(from - knotForRoots, to - knotForRoots, [&](double root) {
                       take(std::clamp(knotForRoots + root, from, to));
                     });
               },
               s);
  }

  // A quintic's or a rise's piece: every place where a figure can peak is
  // evaluated (no bound skips one), found by the segment's Shape.
  void ShapedPiece(std::size_t s, const SegmentForm& form, double lo, double hi) {
    const ProfilePoint first = At(s, lo);
    const ProfilePoint second = lo == hi ? first : At(s, hi);
    Jumps(first, second);
    MotionExtremes* const quantities[] = {&a_.position, &a_.velocity, &a_.acceleration, &a_.jerk};
    auto values = [](const ProfilePoint& p) {
      return std::array<double, 4>{p.position, p.velocity, p.acceleration, p.jerk};
    };
    for (int q = 0; q < 4; ++q) TakeBoth(*quantities[q], values(first)[q], lo);
    TakeLawPeaks(first);
    TakeLawPeaks(second);
    double largestAcceleration = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
    for (int order = 1; order <= 4; ++order) {
      shape_.Candidates(order, lo, hi, [&](double master) {
        const ProfilePoint p = At(s, master);
        const double value = values(p)[static_cast<std::size_t>(order - 1)];
        TakeBoth(*quantities[order - 1], value, master);
        TakeLawPeak(order - 1, value, master);
        if (order == 3) largestAcceleration = std::max(largestAcceleration, std::abs(p.acceleration));
      });
    }
    for (int q = 0; q < 4; ++q) TakeBoth(*quantities[q], values(second)[q], hi);

    if (form.law == MotionLaw::Poly5) {
      rounding_ = PositionRounding(s, std::max(std::abs(lo - form.x0), std::abs(hi - form.x0)));
      const double reach = std::max(std::abs(lo - form.x0), std::abs(hi - form.x0));
      rounding_ += kRounding * (std::abs(form.e) * std::pow(Scaled(reach), 4) +
                                std::abs(form.f) * std::pow(Scaled(reach), 5));
    } else {
      rounding_ = kRounding * (std::abs(form.y0) + 8.0 * std::abs(form.y1 - form.y0));
    }
    TableError(first, second, largestAcceleration,
               [this](double slope, double from, double to, auto&& take) {
                 shape_.SlopeRoots(slope, from, to, take);
               },
               s);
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
    // Interval k starts where interval k - 1 ended: the same master, taken over.
    const double m0 = k == 0 ? master(0) : table_.m1;
    TableInterval t{m0, master(k + 1), r_.camTable[k], r_.camTable[(k + 1) % kEntries], 0.0, 0.0};
    t.width = t.m1 - t.m0;
    t.slope = (t.e1 - t.e0) / t.width;
    return t;
  }

  // On each part of the piece inside one table interval the difference g from
  // the drive's line is a cubic, largest at an end or where S' equals the
  // line's slope; g'' = S'', so g stays within the piece's sag of its chord,
  // and the slope's roots are solved only where that could beat the maximum.
  // `largestAcceleration` bounds |S''| over the piece; slopeRoots(slope, from,
  // to, take) calls take(master) where S' = slope inside (from, to).
  template <class SlopeRoots>
  void TableError(const ProfilePoint& first, const ProfilePoint& second,
                  double largestAcceleration, SlopeRoots&& slopeRoots, std::size_t s) {
    const double lo = first.master, hi = second.master;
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
        const double slack = Sag(to - from, largestAcceleration, 0.0) +
                             2.0 * (rounding_ + kRounding * (std::abs(t.e0) + std::abs(t.e1)));
        if (!(std::max(errorFrom, errorTo) + slack < a_.tableError.value)) {
          slopeRoots(t.slope, from, to, [&](double master) {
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
    // In the coefficients' measure the sag comes out in slave units all the same.
    const double width = Scaled(x1 - x0);
    const double curvature = c_.c[s] + c_.c[s];
    const double sag = Sag(width, curvature, curvature + c_.d[s] * 6.0 * width);
    if (sag + 2.0 * PositionRounding(s, x1 - x0) < tolerance_) return;
    FarthestExcursion(s, [&](auto&& take) {
      Level(s).Inside(0.0, x1 - x0, [&](double t) { take(std::clamp(x0 + t, x0, x1)); });
    });
  }

  void Overshoots(std::size_t s, const SegmentForm& form) {
    if (!(form.x0 < form.x1)) return;
    FarthestExcursion(s, [&](auto&& take) { shape_.Candidates(1, form.x0, form.x1, take); });
  }

  // Warns for segment s when the curve at a master that levels(take) passes
  // to take leaves the band of its knots by more than the tolerance.
  template <class Levels>
  void FarthestExcursion(std::size_t s, Levels&& levels) {
    const double x0 = x_[s], x1 = x_[s + 1];
    const double y0 = r_.knotY[s], y1 = r_.knotY[s + 1];
    const double bandLo = std::min(y0, y1), bandHi = std::max(y0, y1);
    double farthest = tolerance_;
    Overshoot worst{};
    bool found = false;
    levels([&](double master) {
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
  SegmentForm form_;
  int scale_ = 0;  // the coefficients are per master·2^-scale_
  Shape shape_;  // of a segment that is not a cubic
  LawSpan* span_ = nullptr;  // of the current segment when it has a listed law
  std::size_t nextSpan_ = 0;
  Roots level_;
  bool levelSolved_ = false;
  double rounding_ = 0.0;
  std::size_t k_ = 0;  // the table interval reached so far
  TableInterval table_{};  // interval k_, set in the constructor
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

  if (!r.segments.laws.empty() && r.knotX.size() >= 2) {
    for (std::size_t s = 0; s < r.segments.size(); ++s) {
      const MotionLaw law = r.segments.Law(s);
      const double from = r.knotX[s];
      const MotionExtreme none{0.0, from};
      if (law != MotionLaw::Interpolated) a.laws.push_back({from, r.knotX[s + 1], law, none, none, none});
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
