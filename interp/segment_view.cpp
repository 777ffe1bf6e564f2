#include "interp/segment_view.h"


namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

bool AllFinite(const SegmentValues<double>& v) {
  return std::isfinite(v.position) && std::isfinite(v.velocity) &&
         std::isfinite(v.acceleration) && std::isfinite(v.jerk);
}

double Saturate(double v) { return std::clamp(v, -kLargest, kLargest); }

// k!/(k - n)!: the factor that the n-th derivative of u^k carries.
double Falling(int k, int n) {
  double product = 1.0;
  for (int i = 0; i < n; ++i) product *= k - i;
  return product;
}

}  // namespace

// At any range the three terms on u have the size of the slaves, where t's own
// coefficients (of slave / master^k) can square out of the double range.
// Coefficients still far from 1 are scaled by a power of two, so B² cannot
// overflow, and the two roots come as q / A and C / q: no difference of
// near-equal terms.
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

double FiniteValue(long double v) {
  if (std::isnan(v)) return 0.0;
  return static_cast<double>(std::clamp(v, static_cast<long double>(-kLargest),
                                        static_cast<long double>(kLargest)));
}

// The zero quadratic and cubic terms of a chord turn into NaN once t³
// overflows, and the slope, the offset from the knot or the slope times the
// offset can overflow where the chord itself stays in range. Quarters of the
// slaves are exact for the large values that overflow.
ChordValues EvaluateChord(const SegmentForm& form, double master) {
  const double x0 = form.x0, x1 = form.x1;
  double offset = master - x0, width = x1 - x0, scale = 4.0;
  if (!(std::isfinite(offset) && std::isfinite(width))) {
    offset = master * 0.5 - x0 * 0.5;
    width = x1 * 0.5 - x0 * 0.5;
    scale = 2.0;
  }
  const double u = offset / width;
  const double y0 = form.y0 * 0.25, y1 = form.y1 * 0.25;
  const double position = u == 0.0 ? form.y0 : (y0 + (y1 - y0) * u) * 4.0;
  double slope = ScaleByPowerOfTwo(form.b, -form.scale);
  if (!std::isfinite(slope)) slope = (y1 - y0) / width * scale;
  return {Saturate(position), Saturate(slope)};
}

SegmentValues<double> EvaluateFinite(const SegmentForm& form, double master) {
  SegmentValues<double> v = Evaluate(form, master - form.x0);
  if (AllFinite(v)) return v;
  // A single knot (x0 = x1) is no chord: it has no width to divide.
  if (form.law == MotionLaw::Line && !(form.x0 == form.x1)) {
    const ChordValues repaired = EvaluateChord(form, master);
    if (!std::isfinite(v.position)) v.position = repaired.position;
    if (!std::isfinite(v.velocity)) v.velocity = repaired.velocity;
    v.acceleration = v.jerk = 0.0;
  } else {
    const SegmentValues<long double> wide =
        Evaluate(form, static_cast<long double>(master) - form.x0);
    v = {FiniteValue(wide.position), FiniteValue(wide.velocity), FiniteValue(wide.acceleration),
         FiniteValue(wide.jerk)};
  }
  v.position = FiniteValue(v.position);
  v.velocity = FiniteValue(v.velocity);
  return v;
}

void SegmentView::ResetShaped() {
  const SegmentForm& form = form_;
  degree_ = form.law == MotionLaw::Poly7 ? 7 : 5;
  if (form.HighDegree()) SetQuinticTerms();
  moving_ = form.MovingCycloid() && !IsSliver(form);
  if (moving_) {
    const double k = (form.y1 - form.y0) / (form.x1 - form.x0) - (form.b + form.c) * 0.5;
    movingCount_ = MovingCycloidCritical(form.b, form.c, k, movingCritical_);
  }
}

// The terms are per master·2^-scale: the same unit in their measure.
void SegmentView::SetQuinticTerms() {
  const SegmentForm& form = form_;
  const double terms[8] = {form.y0, form.b, form.c, form.d, form.e, form.f, form.g, form.h};
  const double termUnit = ScaleByPowerOfTwo(unit_, -form.scale);
  double power = 1.0;
  for (int k = 0; k <= degree_; ++k, power *= termUnit) p_[k] = terms[k] * power;
  for (int k = degree_ + 1; k < 8; ++k) p_[k] = 0.0;
}

Roots SegmentView::Solve(double A, double B, double C) const {
  const double unit = ScaleByPowerOfTwo(unit_, -form_.scale);  // 0 only for a sliver of a huge range
  Roots roots = RealRoots(A, B, C, unit > 0.0 ? unit : 1.0);
  for (int i = 0; i < roots.count; ++i) roots.at[i] = ScaleByPowerOfTwo(roots.at[i], form_.scale);
  return roots;
}

std::pair<double, double> SegmentView::Derivative(int n, double u, double target) const {
  double v = 0.0, slope = 0.0;
  for (int k = degree_; k >= n; --k) {
    slope = slope * u + v;
    v = v * u + p_[k] * Falling(k, n);
  }
  return {v - target, slope};
}

SegmentView::Zeros SegmentView::PolynomialZeros(int n, double target, double a, double b) const {
  Zeros zeros;
  if (n >= degree_ || !(a < b)) return zeros;
  // The same question on the same interval has the same answer, bit for bit.
  const bool plain = std::bit_cast<std::uint64_t>(target) == 0 && n >= 1;
  KnownZeros& known = zerosOn_[n];
  if (plain && (zerosKnown_ & (1u << n)) != 0 && std::bit_cast<std::uint64_t>(known.a) == std::bit_cast<std::uint64_t>(a) &&
      std::bit_cast<std::uint64_t>(known.b) == std::bit_cast<std::uint64_t>(b)) {
    return known.zeros;
  }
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
      zero = MonotoneRoot([&](double u) { return Derivative(n, u, target); }, left, right, gLeft,
                          gRight);
    }
    if (zero > a && zero < b && (zeros.count == 0 || zero > zeros.at[zeros.count - 1])) {
      zeros.at[zeros.count++] = zero;
    }
    left = right;
    gLeft = gRight;
  }
  if (plain) {
    known = {a, b, zeros};
    zerosKnown_ |= 1u << n;
  }
  return zeros;
}

}  // namespace orvane
