#include "cam/drive_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "cam/motion_analysis.h"
#include "interp/segment_view.h"

namespace orvane {
namespace {

constexpr int kMaxDegree = 5;
// A rise's S' is no polynomial: its slope roots are bracketed on this many parts.
constexpr int kRiseParts = 32;

// A polynomial Σ c[k]·u^k, u on [0, 1].
struct Poly {
  double c[kMaxDegree + 1] = {};

  // Derivative n at u, and its slope.
  std::pair<double, double> Derivative(int n, double u) const {
    double v = 0.0, slope = 0.0;
    for (int k = kMaxDegree; k >= n; --k) {
      double falling = 1.0;
      for (int i = 0; i < n; ++i) falling *= k - i;
      slope = slope * u + v;
      v = v * u + c[k] * falling;
    }
    return {v, slope};
  }
};

// The zeros of derivative n of p strictly inside (0, 1), ascending: between the
// zeros of derivative n + 1 it is monotone.
int PolynomialZeros(const Poly& p, int n, double (&zeros)[kMaxDegree]) {
  int count = 0;
  if (n > kMaxDegree) return 0;
  double turns[kMaxDegree];
  const int turnCount = PolynomialZeros(p, n + 1, turns);
  double left = 0.0, gLeft = p.Derivative(n, 0.0).first;
  for (int i = 0; i <= turnCount; ++i) {
    const double right = i < turnCount ? turns[i] : 1.0;
    const double gRight = p.Derivative(n, right).first;
    double zero = std::numeric_limits<double>::quiet_NaN();
    if (gRight == 0.0 && i < turnCount) {
      zero = right;
    } else if ((gLeft < 0.0 && gRight > 0.0) || (gLeft > 0.0 && gRight < 0.0)) {
      zero = MonotoneRoot([&](double u) { return p.Derivative(n, u); }, left, right, gLeft, gRight);
    }
    if (zero > 0.0 && zero < 1.0 && (count == 0 || zero > zeros[count - 1])) zeros[count++] = zero;
    left = right;
    gLeft = gRight;
  }
  return count;
}

// k over j for k ≤ 5, exact.
constexpr double kBinomial[kMaxDegree + 1][kMaxDegree + 1] = {
    {1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}, {1, 5, 10, 10, 5, 1}};

// Σ c[k]·t^k about `origin`, re-expanded about origin + shift.
void Shift(const double (&c)[6], double shift, double (&out)[6]) {
  for (int j = 0; j <= kMaxDegree; ++j) {
    double sum = 0.0;
    double power = 1.0;
    for (int k = j; k <= kMaxDegree; ++k, power *= shift) sum += kBinomial[k][j] * c[k] * power;
    out[j] = sum;
  }
}

double Horner(const double (&c)[6], double t) {
  double v = 0.0;
  for (int k = kMaxDegree; k >= 0; --k) v = v * t + c[k];
  return v;
}
double HornerSlope(const double (&c)[6], double t) {
  double v = 0.0;
  for (int k = kMaxDegree; k >= 1; --k) v = v * t + k * c[k];
  return v;
}
double HornerCurvature(const double (&c)[6], double t) {
  double v = 0.0;
  for (int k = kMaxDegree; k >= 2; --k) v = v * t + k * (k - 1) * c[k];
  return v;
}

// Walks the profile's pieces over [from, to] against one polynomial.
class Deviation {
 public:
  Deviation(const CamTableResult& profile, MotionExtreme& worst) : r_(profile), worst_(worst) {}

  void Run(double from, double to, const double (&c)[6]) {
    if (from <= to) Run(ProfileSegment(r_, from), from, to, c);
  }
  // From segment s, ProfileSegment's choice at `from`.
  void Run(std::size_t s, double from, double to, const double (&c)[6]) {
    if (!(from <= to)) return;
    const std::size_t last = r_.segments.size() - 1;
    double a = from;
    for (;;) {
      const double end = s == last ? to : std::min(r_.knotX[s + 1], to);
      const double b = std::max(a, end);
      Piece(s, a, b, from, c);
      if (b >= to || s == last) return;
      a = b;
      ++s;
    }
  }

 private:
  void Take(double master, double deviation) {
    const double e = std::abs(deviation);
    if (e > worst_.value) worst_ = {e, master};
  }
  // EvaluateSegment's position from the segment's form, built once per piece.
  static double At(const SegmentForm& form, double master, double origin, const double (&c)[6]) {
    return EvaluateFinite(form, master).position - Horner(c, master - origin);
  }

  void Piece(std::size_t s, double a, double b, double origin, const double (&c)[6]) {
    const SegmentForm form = SegmentFormOf(r_, s);
    Take(a, At(form, a, origin, c));
    if (b > a) {
      // A septic's difference from the drive's polynomial is bracketed as a rise's.
      if (form.Polynomial() && form.law != MotionLaw::Poly7) {
        PolynomialPiece(form, a, b, origin, c);
      } else {
        RisePiece(form, a, b, origin, c);
      }
    }
    Take(b, At(form, b, origin, c));
  }

  // S − P as a polynomial in u = (p − a) / (b − a); its slope's zeros.
  void PolynomialPiece(const SegmentForm& form, double a, double b, double origin,
                       const double (&c)[6]) {
    double perUnit[6] = {form.y0, form.b, form.c, form.d,
                         form.law == MotionLaw::Poly5 ? form.e : 0.0,
                         form.law == MotionLaw::Poly5 ? form.f : 0.0};
    for (int k = 1; k <= kMaxDegree; ++k) perUnit[k] = std::ldexp(perUnit[k], -k * form.scale);
    double curve[6], line[6];
    Shift(perUnit, a - form.x0, curve);
    Shift(c, a - origin, line);
    const double w = b - a;
    Poly e;
    double power = 1.0;
    for (int k = 0; k <= kMaxDegree; ++k, power *= w) e.c[k] = (curve[k] - line[k]) * power;
    double zeros[kMaxDegree];
    const int count = PolynomialZeros(e, 1, zeros);
    for (int i = 0; i < count; ++i) {
      const double master = std::clamp(a + zeros[i] * w, a, b);
      Take(master, At(form, master, origin, c));
    }
  }

  void RisePiece(const SegmentForm& form, double a, double b, double origin,
                 const double (&c)[6]) {
    auto slope = [&](double master) {
      const SegmentValues<double> p = EvaluateFinite(form, master);
      return std::pair<double, double>{p.velocity - HornerSlope(c, master - origin),
                                       p.acceleration - HornerCurvature(c, master - origin)};
    };
    std::vector<double>& cuts = cuts_;
    cuts.clear();
    for (int i = 0; i <= kRiseParts; ++i) cuts.push_back(a + (b - a) * i / kRiseParts);
    SegmentView view;
    view.Reset(form);
    view.Candidates(2, a, b, [&](double master) { cuts.push_back(master); });
    std::sort(cuts.begin(), cuts.end());
    double left = cuts[0], gLeft = slope(left).first;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
      const double right = cuts[i];
      const double gRight = slope(right).first;
      if ((gLeft < 0.0 && gRight > 0.0) || (gLeft > 0.0 && gRight < 0.0)) {
        const double master = MonotoneRoot(slope, left, right, gLeft, gRight);
        Take(master, At(form, master, origin, c));
      } else if (gRight == 0.0) {
        Take(right, At(form, right, origin, c));
      }
      left = right;
      gLeft = gRight;
    }
  }

  const CamTableResult& r_;
  MotionExtreme& worst_;
  std::vector<double> cuts_;
};

// ProfileSegment's choice for ascending masters, found by walking on from
// the last one (O(n + masters) for a whole table instead of a search each).
class SegmentCursor {
 public:
  explicit SegmentCursor(const CamTableResult& r) : r_(r), last_(r.segments.size() - 1) {}

  std::size_t At(double master) {
    if (!r_.knotsAscending || !(master >= previous_)) {
      s_ = ProfileSegment(r_, master);
    } else {
      while (s_ < last_ && !(r_.knotX[s_ + 1] >= master)) ++s_;
    }
    previous_ = master;
    return s_;
  }
  ProfilePoint Evaluate(double master) { return EvaluateSegment(r_, At(master), master); }

 private:
  const CamTableResult& r_;
  std::size_t last_;
  std::size_t s_ = 0;
  double previous_ = -std::numeric_limits<double>::infinity();
};

// SegmentCursor's walk, each segment's form built once: EvaluateSegment's
// values (a cubic's inline, as SegmentView::Values takes them).
class FormCursor {
 public:
  explicit FormCursor(const CamTableResult& r) : r_(r), cursor_(r) {}

  SegmentValues<double> Values(double master) {
    const std::size_t s = cursor_.At(master);
    if (s != s_) {
      s_ = s;
      const CamSegments& g = r_.segments;
      const MotionLaw law = g.Law(s);
      cubic_ = (law == MotionLaw::Interpolated || law == MotionLaw::Line) && g.masterScale == 0;
      // A cubic reads only its start and its terms: the whole form waits until it is needed.
      formBuilt_ = !cubic_;
      if (cubic_) {
        form_.x0 = r_.knotX[s];
        form_.y0 = r_.knotY[s];
        form_.b = g.b[s];
        form_.c = g.c[s];
        form_.d = g.d[s];
      } else {
        form_ = SegmentFormOf(r_, s);
      }
    }
    if (cubic_) {
      const SegmentValues<double> v = EvaluateCubic(form_, master - form_.x0);
      if (std::isfinite(v.position) && std::isfinite(v.velocity) && std::isfinite(v.acceleration) &&
          std::isfinite(v.jerk)) {
        return v;
      }
    }
    if (!formBuilt_) {
      form_ = SegmentFormOf(r_, s_);
      formBuilt_ = true;
    }
    return EvaluateFinite(form_, master);
  }

 private:
  const CamTableResult& r_;
  SegmentCursor cursor_;
  std::size_t s_ = static_cast<std::size_t>(-1);
  SegmentForm form_;
  bool cubic_ = false, formBuilt_ = false;
};

// The quintic from (y0, v0, a0) to (y1, v1, a1) over width h, about its start.
void HermiteQuintic(double h, double y0, double v0, double a0, double y1, double v1, double a1,
                    double (&c)[6]) {
  const double D = y1 - y0 - v0 * h - 0.5 * a0 * h * h;
  const double V = v1 - v0 - a0 * h;
  const double A = a1 - a0;
  const double h2 = h * h, h3 = h2 * h;
  c[0] = y0;
  c[1] = v0;
  c[2] = 0.5 * a0;
  c[3] = (10.0 * D - 4.0 * V * h + 0.5 * A * h2) / h3;
  c[4] = (-15.0 * D + 7.0 * V * h - A * h2) / (h3 * h);
  c[5] = (6.0 * D - 3.0 * V * h + 0.5 * A * h2) / (h3 * h2);
}

double RoundFixed(double value, int decimals) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return value;
  double back = 0.0;
  std::from_chars(buffer, end, back);
  return back;
}

// Half the spacing of written numbers near `largest`: how far rounding moves a value.
double RoundingMargin(const NumberFormat& f, double largest) {
  switch (f.form) {
    case NumberForm::Shortest: return 0.0;
    case NumberForm::Fixed: return 0.5 * std::pow(10.0, -f.decimals);
    case NumberForm::Float32: return largest * 0x1p-24;
    case NumberForm::Increments: return 0.5 / std::abs(f.scale);
  }
  return 0.0;
}

std::string Number(double v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The first written entry as the next cycle reads it, a slave period on (the
// entry itself without one).
double FirstOfNextCycle(const DriveTable& t) {
  return t.slavePeriod == 0.0 ? t.writtenPosition[0] : t.writtenPosition[0] + t.slavePeriod;
}

// The linear error as written of many tables of one profile, exactly but
// cheaply. On interval k of width h, e = S − the drive's line lies within
// h²/8·max|S''| + h/4·Σ|velocity jumps inside| + max(|e(a)|, |e(b)|): the
// line through e's end values, and what is left vanishes at both ends with
// e'' = S'' (a jump J of S' adds a kink whose effect is at most |J|·h/4).
// The interval with the largest bound is measured exactly first (against the
// chord, PolynomialDeviation); then only the intervals whose bound reaches
// its error. Needs ascending knots.
class LinearSizer {
 public:
  explicit LinearSizer(const CamTableResult& r) : r_(r) {
    const std::size_t segments = r.segments.size();
    // Filled as found, not zeroed first: 16 MB at a million segments.
    curvature_.reserve(segments);
    jump_.reserve(segments);
    double endVelocity = 0.0;  // of the segment before
    double startJump = 0.0;    // |S'| jump where this segment starts
    const CamSegments& g = r.segments;
    // A cubic's S'' is linear and its S' a parabola: both from the coefficients.
    auto cubic = [&](double x0, double x1, int scale, double b, double c, double d) {
      const double w = ScaleByPowerOfTwo(x1 - x0, -scale);
      const double startVelocity = ScaleByPowerOfTwo(b, -scale);
      startJump = std::abs(startVelocity - endVelocity);
      endVelocity = ScaleByPowerOfTwo(b + (2.0 * c + 3.0 * d * w) * w, -scale);
      return ScaleByPowerOfTwo(std::max(std::abs(2.0 * c), std::abs(2.0 * c + 6.0 * d * w)), -2 * scale);
    };
    for (std::size_t s = 0; s < segments; ++s) {
      double m = 0.0;
      const MotionLaw law = g.Law(s);
      if (law == MotionLaw::Interpolated || law == MotionLaw::Line) {  // no form built for the common case
        m = cubic(r.knotX[s], r.knotX[std::min(s + 1, r.knotX.size() - 1)], g.masterScale, g.b[s], g.c[s], g.d[s]);
      } else if (const SegmentForm f = SegmentFormOf(r, s); f.Polynomial() && !f.HighDegree()) {
        m = cubic(f.x0, f.x1, f.scale, f.b, f.c, f.d);
      } else {
        SegmentView view;
        view.Reset(f);
        const SegmentValues<double> first = EvaluateFinite(f, f.x0), second = EvaluateFinite(f, f.x1);
        m = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
        view.Candidates(3, f.x0, f.x1, [&](double master) {
          m = std::max(m, std::abs(EvaluateFinite(f, master).acceleration));
        });
        startJump = std::abs(first.velocity - endVelocity);
        endVelocity = second.velocity;
      }
      curvature_.push_back(std::isfinite(m) ? m * (1.0 + 0x1p-30) : std::numeric_limits<double>::infinity());
      if (s > 0) {
        const double jump = startJump * (1.0 + 0x1p-30);
        jump_.push_back(std::isfinite(jump) ? jump : std::numeric_limits<double>::infinity());
      }
    }
    if (segments > 0) jump_.push_back(0.0);  // none after the last
  }

  double LargestCurvature() const {
    double m = 0.0;
    for (double c : curvature_) m = std::max(m, c);
    return m;
  }

  // The error as written of d's equidistant table of `entries` entries,
  // filled as FillTable fills it but into this sizer's storage, entry by
  // entry with the segment walked on: infinite when FillTable would refuse it.
  MotionExtreme Error(const TableDescription& d, std::size_t entries) {
    const std::size_t n = entries;
    const double range = r_.masterRange;
    const std::size_t intervals = d.convention == TableEnds::Periodic ? n : n - 1;
    const std::size_t last = r_.segments.size() - 1;
    const bool derivatives = d.values == TableValues::WithDerivatives;
    written_.resize(n);
    bound_.resize(intervals);
    SegmentCursor atStarts(r_);
    std::size_t widest = 0;  // the interval with the largest bound
    // Interval k's bound, its end at b holding yb written, deviating by `db`
    // from the curve, its start's deviation `da`.
    double previousMaster = 0.0;  // entry k's master as written, when interval k is bounded
    auto bound = [&](std::size_t k, double b, double yb, double da, double db) {
      const double a = previousMaster, ya = written_[k];
      const double h = b - a;
      // The segments that meet (a, b) and the jumps at knots inside it.
      std::size_t s = atStarts.At(a);
      double curvature = curvature_[s], jumps = 0.0;
      for (; s < last && r_.knotX[s + 1] < b; ++s) {
        curvature = std::max(curvature, curvature_[s + 1]);
        if (r_.knotX[s + 1] > a) jumps += jump_[s];
      }
      bound_[k] = h * h * 0.125 * curvature + h * 0.25 * jumps + std::max(da, db) +
                  0x1p-46 * (std::abs(ya) + std::abs(yb));  // the evaluations' rounding
      if (!(bound_[k] <= bound_[widest])) widest = k;
    };
    FormCursor atMasters(r_);
    SegmentCursor atWritten(r_);
    double previous = 0.0;  // the deviation at the entry before
    for (std::size_t k = 0; k < n; ++k) {
      const double master = TableMaster(range, k, n, d.convention);
      const SegmentValues<double> p = atMasters.Values(master);
      // The shortest form writes the value itself: no call for it.
      const auto written =
          d.slave.form == NumberForm::Shortest ? std::optional<double>(p.position) : WrittenValue(p.position, d.slave);
      if (!written) return Refused();
      double writtenMaster = master;
      if (d.masterColumn) {
        const auto m = WrittenValue(master, d.master);
        if (!m) return Refused();
        writtenMaster = *m;
      }
      if (derivatives && (!WrittenValue(p.velocity, d.slave) || !WrittenValue(p.acceleration, d.slave))) {
        return Refused();
      }
      const double curve = writtenMaster == master ? p.position : atWritten.Evaluate(writtenMaster).position;
      const double deviation = std::abs(*written - curve);
      written_[k] = *written;
      if (k > 0) bound(k - 1, writtenMaster, *written, previous, deviation);
      previous = deviation;
      previousMaster = writtenMaster;
    }
    // The first entry as the next cycle reads it, a slave period on.
    const double nextCycle = r_.slavePeriod == 0.0 ? written_[0] : written_[0] + r_.slavePeriod;
    if (intervals == n) {
      bound(n - 1, range, nextCycle, previous, std::abs(nextCycle - EvaluateProfile(r_, range).position));
    }
    // Entry k's master as written, found again for the intervals measured
    // (the fill's bits; never refused now).
    auto masterAt = [&](std::size_t k) {
      const double master = TableMaster(range, k, n, d.convention);
      return d.masterColumn ? *WrittenValue(master, d.master) : master;
    };
    // PolynomialDeviation against the chord, from the segment at its start.
    auto measure = [&](std::size_t k, std::size_t segment) {
      const double a = masterAt(k), b = k + 1 < n ? masterAt(k + 1) : range;
      const double ya = written_[k], yb = k + 1 < n ? written_[k + 1] : nextCycle;
      const double c[6] = {ya, (yb - ya) / (b - a), 0.0, 0.0, 0.0, 0.0};
      MotionExtreme e{0.0, a};
      Deviation(r_, e).Run(segment, a, b, c);
      return e;
    };
    // The widest interval's own error is a true value: no interval whose
    // bound stays below it can hold the largest.
    const double threshold = measure(widest, ProfileSegment(r_, masterAt(widest))).value;
    MotionExtreme worst{0.0, masterAt(0)};
    SegmentCursor atMeasured(r_);
    for (std::size_t k = 0; k < intervals; ++k) {
      if (bound_[k] < threshold) continue;  // NaN and infinite bounds are measured
      const MotionExtreme e = measure(k, atMeasured.At(masterAt(k)));
      if (e.value > worst.value) worst = e;
    }
    return worst;
  }

 private:
  const CamTableResult& r_;
  std::vector<double> curvature_;  // per segment: the largest |S''| over it
  std::vector<double> jump_;       // |S'| jump at the knot after segment s
  std::vector<double> written_;    // per entry: the value as written
  std::vector<double> bound_;

  static MotionExtreme Refused() { return {std::numeric_limits<double>::infinity(), 0.0}; }
};

}  // namespace

std::optional<std::string> DescriptionProblem(const TableDescription& d) {
  if (!d.tolerance && !d.optimised && (d.entries < kMinTableEntries || d.entries > kMaxTableEntries)) {
    return "a table holds 2 to 1000000 entries, not " + std::to_string(d.entries);
  }
  if (d.tolerance && !(*d.tolerance > 0.0 && std::isfinite(*d.tolerance))) {
    return "the tolerance must be a positive number";
  }
  if (d.optimised && !d.tolerance) return "an optimised table needs a tolerance";
  for (const NumberFormat* f : {&d.slave, &d.master}) {
    if (f->form == NumberForm::Fixed && (f->decimals < 0 || f->decimals > kMaxDecimals)) {
      return "decimals must be 0 to 17, not " + std::to_string(f->decimals);
    }
    if (f->form == NumberForm::Increments &&
        !(std::isfinite(f->scale) && f->scale != 0.0 && std::isfinite(f->offset))) {
      return "increments need a finite scale other than 0 and a finite offset";
    }
  }
  if (d.values == TableValues::WithDerivatives && d.slave.form == NumberForm::Increments) {
    return "velocity and acceleration are not written in increments";
  }
  return std::nullopt;
}

std::optional<double> WrittenValue(double value, const NumberFormat& f, std::int64_t* count) {
  switch (f.form) {
    case NumberForm::Shortest: return value;
    case NumberForm::Fixed: return RoundFixed(value, f.decimals);
    case NumberForm::Float32: {
      if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
      return static_cast<double>(static_cast<float>(value));
    }
    case NumberForm::Increments: {
      const double n = std::round(value * f.scale + f.offset);
      if (!(n >= f.integerMin && n <= f.integerMax)) return std::nullopt;
      if (count != nullptr) *count = static_cast<std::int64_t>(n);
      return (n - f.offset) / f.scale;
    }
  }
  return value;
}

namespace {

// Fills `t` (its masters set, its storage kept) by d's forms; false with
// `error` on the first value out of range.
bool FillTable(const CamTableResult& profile, const TableDescription& d, DriveTable& t, std::string& error) {
  t.convention = d.convention;
  t.masterRange = profile.masterRange;
  t.slavePeriod = profile.slavePeriod;
  const std::size_t n = t.master.size();
  const bool derivatives = d.values == TableValues::WithDerivatives;
  t.position.resize(n);
  t.writtenPosition.resize(n);
  for (auto* v : {&t.velocity, &t.acceleration, &t.writtenVelocity, &t.writtenAcceleration}) {
    v->resize(derivatives ? n : 0);
  }
  const bool slaveCounts = d.slave.form == NumberForm::Increments;
  const bool masterCounts = d.masterColumn && d.master.form == NumberForm::Increments;
  t.positionCounts.resize(slaveCounts ? n : 0);
  t.masterCounts.resize(masterCounts ? n : 0);
  t.writtenMaster = t.master;
  auto refuse = [&](const char* what, std::size_t k, double value, const NumberFormat& f) {
    error = std::string(what) + " of entry " + std::to_string(k) + " (" + Number(value) + ") ";
    error += f.form == NumberForm::Float32
                 ? "lies beyond the REAL (float32) range"
                 : "gives " + Number(std::round(value * f.scale + f.offset)) +
                       " increments, beyond the target's integer range " + Number(f.integerMin) + " to " +
                       Number(f.integerMax);
    return false;
  };
  SegmentCursor cursor(profile);
  for (std::size_t k = 0; k < n; ++k) {
    const ProfilePoint p = cursor.Evaluate(t.master[k]);
    t.position[k] = p.position;
    const auto written = WrittenValue(p.position, d.slave, slaveCounts ? &t.positionCounts[k] : nullptr);
    if (!written) return refuse("the slave", k, p.position, d.slave);
    t.writtenPosition[k] = *written;
    if (d.masterColumn) {
      const auto m = WrittenValue(t.master[k], d.master, masterCounts ? &t.masterCounts[k] : nullptr);
      if (!m) return refuse("the master", k, t.master[k], d.master);
      t.writtenMaster[k] = *m;
    }
    if (derivatives) {
      t.velocity[k] = p.velocity;
      t.acceleration[k] = p.acceleration;
      const auto v = WrittenValue(p.velocity, d.slave);
      const auto a = WrittenValue(p.acceleration, d.slave);
      if (!v) return refuse("the velocity", k, p.velocity, d.slave);
      if (!a) return refuse("the acceleration", k, p.acceleration, d.slave);
      t.writtenVelocity[k] = *v;
      t.writtenAcceleration[k] = *a;
    }
  }
  return true;
}

}  // namespace

DriveTableResult BuildTableAt(const CamTableResult& profile, std::vector<double> masters,
                              const TableDescription& d, bool equidistant) {
  DriveTableResult out;
  if (auto problem = DescriptionProblem(d)) {
    out.error = *problem;
    return out;
  }
  out.table.equidistant = equidistant;
  out.table.master = std::move(masters);
  out.ok = FillTable(profile, d, out.table, out.error);
  if (!out.ok) out.table = DriveTable{};
  return out;
}

DriveTableResult BuildDriveTable(const CamTableResult& profile, const TableDescription& d) {
  if (d.entries < kMinTableEntries || d.entries > kMaxTableEntries) {
    DriveTableResult out;
    out.error = "a table holds 2 to 1000000 entries, not " + std::to_string(d.entries);
    return out;
  }
  std::vector<double> masters;
  TableMasters(profile.masterRange, d.entries, d.convention, masters);
  return BuildTableAt(profile, std::move(masters), d, true);
}

DriveTable SavedCamTable(const CamTableResult& profile) {
  DriveTable t;
  SavedCamTable(profile, t);
  return t;
}

void SavedCamTable(const CamTableResult& profile, DriveTable& t) {
  t.convention = TableEnds::Periodic;
  t.equidistant = true;
  t.velocity.clear();
  t.acceleration.clear();
  t.writtenVelocity.clear();
  t.writtenAcceleration.clear();
  t.masterCounts.clear();
  t.positionCounts.clear();
  t.masterRange = profile.masterRange;
  t.slavePeriod = profile.slavePeriod;
  TableMasters(profile.masterRange, kCamTableSize, TableEnds::Periodic, t.master);
  t.writtenMaster = t.master;
  t.position.assign(profile.camTable.begin(), profile.camTable.end());
  t.writtenPosition.resize(t.position.size());
  for (std::size_t k = 0; k < t.position.size(); ++k) t.writtenPosition[k] = RoundFixed(t.position[k], 6);
}

MotionExtreme PolynomialDeviation(const CamTableResult& profile, double from, double to,
                                  const double (&c)[6]) {
  MotionExtreme worst{0.0, from};
  Deviation(profile, worst).Run(from, to, c);
  return worst;
}

MotionExtreme WrittenTableError(const CamTableResult& profile, const DriveTable& t,
                                TableInterpolation how) {
  const bool wraps = t.convention == TableEnds::Periodic;
  if (how != TableInterpolation::Quintic || t.writtenVelocity.size() != t.size()) {
    return LinearTableError(profile, t.writtenMaster, t.writtenPosition, wraps);
  }
  MotionExtreme worst{0.0, t.size() > 0 ? t.writtenMaster[0] : 0.0};
  if (t.size() == 0 || !(profile.masterRange > 0.0 && std::isfinite(profile.masterRange))) return {};
  Deviation deviation(profile, worst);
  const std::size_t n = t.size();
  const std::size_t intervals = wraps ? n : n - 1;
  for (std::size_t k = 0; k < intervals; ++k) {
    const std::size_t next = (k + 1) % n;
    const double x0 = t.writtenMaster[k];
    const double x1 = k + 1 == n ? profile.masterRange : t.writtenMaster[next];
    if (!(x1 > x0)) continue;
    double c[6];
    const double y1 = next == 0 ? FirstOfNextCycle(t) : t.writtenPosition[next];
    HermiteQuintic(x1 - x0, t.writtenPosition[k], t.writtenVelocity[k], t.writtenAcceleration[k],
                   y1, t.writtenVelocity[next], t.writtenAcceleration[next], c);
    deviation.Run(x0, x1, c);
  }
  return worst;
}

namespace {

// The error as written of d's equidistant table of N entries, one N after
// another in one table's storage; bounded and measured by LinearSizer where
// the drive runs linearly. A table that cannot be filled errs without bound.
class WrittenErrorProbe {
 public:
  WrittenErrorProbe(const CamTableResult& profile, const TableDescription& d, TableInterpolation how)
      : profile_(profile), d_(d), how_(how) {
    const bool finiteRange = profile.masterRange > 0.0 && std::isfinite(profile.masterRange);
    if (how != TableInterpolation::Quintic && profile.knotsAscending && finiteRange) sizer_.emplace(profile);
  }
  MotionExtreme At(std::size_t entries) {
    if (sizer_) return sizer_->Error(d_, entries);
    TableMasters(profile_.masterRange, entries, d_.convention, scratch_.master);
    if (!FillTable(profile_, d_, scratch_, refused_)) return {std::numeric_limits<double>::infinity(), 0.0};
    return WrittenTableError(profile_, scratch_, how_);
  }
  const std::optional<LinearSizer>& Sizer() const { return sizer_; }

 private:
  const CamTableResult& profile_;
  const TableDescription& d_;
  TableInterpolation how_;
  std::optional<LinearSizer> sizer_;
  DriveTable scratch_;
  std::string refused_;
};

}  // namespace

TableSize SizeForTolerance(const CamTableResult& profile, const TableDescription& d, double tolerance,
                           std::size_t cap, TableInterpolation how) {
  TableSize best;
  cap = std::clamp(cap, kMinTableEntries, kMaxTableEntries);
  const std::size_t extra = d.convention == TableEnds::Inclusive ? 1 : 0;
  WrittenErrorProbe probe(profile, d, how);
  const std::optional<LinearSizer>& sizer = probe.Sizer();
  auto errorAt = [&](std::size_t entries) { return probe.At(entries); };
  // The estimate: linear interpolation strays by h²/8·max|S''|.
  double curvature = 0.0;
  if (sizer) {
    curvature = sizer->LargestCurvature();
  } else {
    for (std::size_t s = 0; s < profile.segments.size(); ++s) {
      const double x0 = profile.knotX[s], x1 = profile.knotX[std::min(s + 1, profile.knotX.size() - 1)];
      for (double m : {x0, 0.5 * (x0 + x1), x1}) {
        curvature = std::max(curvature, std::abs(EvaluateSegment(profile, s, m).acceleration));
      }
    }
  }
  const double range = profile.masterRange;
  double guess = curvature > 0.0 ? range / std::sqrt(8.0 * tolerance / curvature) : 1.0;
  std::size_t n = static_cast<std::size_t>(std::clamp(std::ceil(guess), 1.0, 1e7)) + extra;
  n = std::clamp(n, kMinTableEntries, cap);

  std::size_t low = kMinTableEntries - 1;  // the largest N known to fail
  std::size_t high = 0;                    // the smallest N known to meet it (0: none)
  MotionExtreme highError{}, capError{};
  bool capTried = false;
  for (int step = 0; step < 64; ++step) {
    const MotionExtreme e = errorAt(n);
    if (n == cap) {
      capError = e;
      capTried = true;
    }
    if (e.value <= tolerance) {
      high = n;
      highError = e;
    } else {
      low = n;
      if (n == cap) break;
    }
    if (high != 0 && high == low + 1) break;
    // The model error ∝ 1/N² from the last figure, kept inside the bracket.
    double model = e.value > 0.0 ? std::ceil(static_cast<double>(n - extra) * std::sqrt(e.value / tolerance)) +
                                       static_cast<double>(extra)
                                 : static_cast<double>(low + 1);
    std::size_t next = static_cast<std::size_t>(std::clamp(model, 1.0, static_cast<double>(cap)));
    const std::size_t top = high != 0 ? high : cap + 1;
    if (next == n) next = e.value <= tolerance ? n - 1 : n + 1;
    if (next <= low || next >= top) next = high != 0 ? low + (high - low) / 2 : std::min(cap, 2 * n);
    if (next <= low) next = low + 1;
    if (high != 0 && next >= high) next = high - 1;
    if (next <= low) break;
    n = next;
  }
  if (high != 0) {
    best.reached = true;
    best.entries = high;
    best.error = highError;
  } else {
    best.entries = cap;
    best.error = capTried ? capError : errorAt(cap);
  }
  return best;
}

TableSize SizeForToleranceAmong(const CamTableResult& profile, const TableDescription& d, double tolerance,
                                std::span<const std::size_t> accepted, TableInterpolation how) {
  TableSize best;
  if (accepted.empty()) return best;
  WrittenErrorProbe probe(profile, d, how);
  std::size_t high = accepted.size() - 1;
  MotionExtreme highError = probe.At(accepted[high]);
  best.entries = accepted[high];
  best.error = highError;
  if (!(highError.value <= tolerance)) return best;
  // Bisected on the list: accepted[high] meets the tolerance; every index
  // below `low` fails. When the search ends, accepted[high - 1] (if any) was
  // measured and failed.
  std::size_t low = 0;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const MotionExtreme e = probe.At(accepted[mid]);
    if (e.value <= tolerance) {
      high = mid;
      highError = e;
    } else {
      low = mid + 1;
    }
  }
  best.reached = true;
  best.entries = accepted[high];
  best.error = highError;
  return best;
}

DriveTableResult BuildOptimisedTable(const CamTableResult& profile, const TableDescription& d,
                                     double tolerance, std::size_t cap) {
  DriveTableResult out;
  TableDescription at = d;
  at.convention = TableEnds::Inclusive;
  at.optimised = true;
  at.tolerance = tolerance;
  if (auto problem = DescriptionProblem(at)) {
    out.error = *problem;
    return out;
  }
  const double range = profile.masterRange;
  if (!(range > 0.0 && std::isfinite(range))) {
    out.error = "the master range must be a positive number";
    return out;
  }
  // Vertices: the ends, the knots where the velocity jumps, every dwell's two ends.
  std::vector<double> vertices{0.0};
  double largestVelocity = 0.0, largestSlave = 0.0;
  const std::size_t segments = profile.segments.size();
  for (std::size_t s = 0; s < segments; ++s) {
    largestVelocity = std::max(largestVelocity, std::abs(EvaluateSegment(profile, s, profile.knotX[s]).velocity));
    largestSlave = std::max(largestSlave, std::abs(profile.knotY[s]));
  }
  if (!profile.knotY.empty()) largestSlave = std::max(largestSlave, std::abs(profile.knotY.back()));
  auto flat = [&](std::size_t s) {
    const SegmentForm f = SegmentFormOf(profile, s);
    if (f.y0 != f.y1) return false;
    if (!f.Polynomial()) return true;  // a rise of 0
    return f.b == 0.0 && f.c == 0.0 && f.d == 0.0 && f.e == 0.0 && f.f == 0.0;
  };
  for (std::size_t s = 0; s + 1 < segments; ++s) {
    const double x = profile.knotX[s + 1];
    if (!(x > 0.0 && x < range)) continue;
    const double jump = EvaluateSegment(profile, s + 1, x).velocity - EvaluateSegment(profile, s, x).velocity;
    if (JumpCounts(jump, largestVelocity) || flat(s) || flat(s + 1)) vertices.push_back(x);
  }
  vertices.push_back(range);
  std::sort(vertices.begin(), vertices.end());
  vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());

  double margin = RoundingMargin(d.slave, largestSlave);
  if (d.masterColumn) margin += largestVelocity * RoundingMargin(d.master, range);
  // A hair inside, so that the error measured again on the table stays within.
  const double within = tolerance * (1.0 - 1e-9) - 2.0 * margin;
  if (!(within > 0.0)) {
    out.error = "the tolerance " + Number(tolerance) + " is below the rounding of the number form";
    return out;
  }
  auto chordError = [&](double a, double b) {
    const double ya = EvaluateProfile(profile, a).position, yb = EvaluateProfile(profile, b).position;
    const double c[6] = {ya, (yb - ya) / (b - a), 0.0, 0.0, 0.0, 0.0};
    return PolynomialDeviation(profile, a, b, c).value;
  };
  std::vector<double> masters{0.0};
  for (std::size_t v = 1; v < vertices.size(); ++v) {
    double a = vertices[v - 1];
    const double end = vertices[v];
    while (a < end) {
      double b = end;
      if (!(chordError(a, end) <= within)) {
        double good = a, bad = end;
        for (int i = 0; i < 60 && bad - good > 1e-12 * range; ++i) {
          const double mid = good + 0.5 * (bad - good);
          (chordError(a, mid) <= within ? good : bad) = mid;
        }
        b = good > a ? good : bad;
      }
      masters.push_back(b);
      if (masters.size() > cap) {
        out.error = "the tolerance needs more than " + std::to_string(cap) + " points, the target's cap";
        return out;
      }
      a = b;
    }
  }
  return BuildTableAt(profile, std::move(masters), at, false);
}

}  // namespace orvane
