#include "cam/motion_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kOvershootTolerance = 1e-9;

// Real roots of A·t² + B·t + C = 0 strictly inside (lo, hi), ascending.
// The coefficients are scaled by a power of two first, so B² cannot overflow,
// and the two roots come as q / A and C / q: no difference of near-equal terms.
int RootsInside(double A, double B, double C, double lo, double hi, double roots[2]) {
  const double scale = std::max({std::abs(A), std::abs(B), std::abs(C)});
  if (!(scale > 0.0 && scale <= kLargest)) return 0;
  const int exponent = std::ilogb(scale);
  A = std::scalbn(A, -exponent);
  B = std::scalbn(B, -exponent);
  C = std::scalbn(C, -exponent);
  double found[2];
  int count = 0;
  if (A == 0.0) {
    if (B != 0.0) found[count++] = -C / B;
  } else {
    const double discriminant = B * B - 4.0 * A * C;
    if (discriminant < 0.0) return 0;
    const double q = -0.5 * (B + std::copysign(std::sqrt(discriminant), B));
    found[count++] = q / A;
    if (q != 0.0) found[count++] = C / q;
  }
  if (count == 2 && found[1] < found[0]) std::swap(found[0], found[1]);
  int inside = 0;
  for (int i = 0; i < count; ++i) {
    if (found[i] > lo && found[i] < hi && (inside == 0 || found[i] != roots[inside - 1])) {
      roots[inside++] = found[i];
    }
  }
  return inside;
}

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

// Calls fn(segment, lo, hi) for each stretch [lo, hi] of [0, R] that one
// segment covers under the sampling's rule, in increasing master order:
// segment s takes the masters above every earlier end knot and up to its own
// (the last segment up to R), and master 0 goes to the first segment whose end
// knot is not below 0. Neighbouring stretches share their boundary master.
template <class Fn>
void ForEachPiece(const CamTableResult& r, double range, Fn&& fn) {
  const std::vector<double>& x = r.knotX;
  const std::size_t segments = r.segments.a.size();
  double before = -std::numeric_limits<double>::infinity();  // largest end knot so far
  for (std::size_t s = 0; s < segments; ++s) {
    const bool last = s + 1 == segments;
    const double end = last ? range : std::min(x[s + 1], range);
    const bool covers = before < 0.0 ? end >= 0.0 : end > before;  // false for a NaN knot
    if (covers) fn(s, std::max(before, 0.0), end);
    if (last) break;
    if (x[s + 1] > before) before = x[s + 1];
    if (before >= range) break;
  }
}

double Clean(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kLargest, kLargest); }

}  // namespace

const MotionAnalysis& MotionAnalyzer::Analyze(const CamTableResult& r) {
  MotionAnalysis& a = result_;
  const double range = r.masterRange;
  a.lineFallback = r.lineFallback;
  a.masterRange = Clean(range);
  a.knots = r.knotX.size();
  a.velocityJump = a.accelerationJump = a.tableError = MotionExtreme{};
  a.seamPosition = a.seamVelocity = a.seamAcceleration = 0.0;
  a.overshoots.clear();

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

  const SegmentCoefficients& c = r.segments;
  const std::vector<double>& x = r.knotX;

  // The drive's table: entry k at master k·R/1000, entry 1000 is entry 0 again.
  auto tableMaster = [range](std::size_t k) {
    return k == static_cast<std::size_t>(kCamTableSize)
               ? range
               : static_cast<double>(k) * range / static_cast<double>(kCamTableSize);
  };
  auto tableEntry = [&r](std::size_t k) {
    return r.camTable[k == static_cast<std::size_t>(kCamTableSize) ? 0 : k];
  };
  std::size_t k = 0;

  ProfilePoint previous{};
  bool havePrevious = false;
  ForEachPiece(r, range, [&](std::size_t s, double lo, double hi) {
    const ProfilePoint first = EvaluateSegment(r, s, lo);
    const ProfilePoint second = lo == hi ? first : EvaluateSegment(r, s, hi);
    const double knot = x[std::min(s, x.size() - 1)];
    const double tLo = lo - knot, tHi = hi - knot;

    if (havePrevious && lo > 0.0 && lo < range) {
      TakeMax(a.velocityJump, std::abs(Clean(first.velocity - previous.velocity)), lo);
      TakeMax(a.accelerationJump, std::abs(Clean(first.acceleration - previous.acceleration)), lo);
    }

    double roots[2];
    TakeBoth(a.position, first.position, lo);
    for (int i = 0, n = RootsInside(c.d[s] * 3.0, c.c[s] + c.c[s], c.b[s], tLo, tHi, roots); i < n;
         ++i) {
      const double master = std::clamp(knot + roots[i], lo, hi);
      TakeBoth(a.position, EvaluateSegment(r, s, master).position, master);
    }
    TakeBoth(a.position, second.position, hi);

    TakeBoth(a.velocity, first.velocity, lo);
    if (RootsInside(0.0, c.d[s] * 6.0, c.c[s] + c.c[s], tLo, tHi, roots) == 1) {
      const double master = std::clamp(knot + roots[0], lo, hi);
      TakeBoth(a.velocity, EvaluateSegment(r, s, master).velocity, master);
    }
    TakeBoth(a.velocity, second.velocity, hi);

    TakeBoth(a.acceleration, first.acceleration, lo);
    TakeBoth(a.acceleration, second.acceleration, hi);
    TakeBoth(a.jerk, first.jerk, lo);

    // Table error on each part of [lo, hi] inside one table interval: the
    // difference from the drive's line is a cubic, largest at an end or where
    // S' equals the line's slope.
    for (;;) {
      const double m0 = tableMaster(k), m1 = tableMaster(k + 1);
      const double from = std::max(lo, m0), to = std::min(hi, m1);
      if (from <= to) {
        const double e0 = tableEntry(k), e1 = tableEntry(k + 1);
        const double width = m1 - m0;
        auto error = [&](double master, double position) {
          const double line = e0 + (e1 - e0) * ((master - m0) / width);
          TakeMax(a.tableError, std::abs(Clean(position - line)), master);
        };
        error(from, from == lo ? first.position : EvaluateSegment(r, s, from).position);
        const double slope = (e1 - e0) / width;
        const int n = RootsInside(c.d[s] * 3.0, c.c[s] + c.c[s], c.b[s] - slope, from - knot,
                                  to - knot, roots);
        for (int i = 0; i < n; ++i) {
          const double master = std::clamp(knot + roots[i], from, to);
          error(master, EvaluateSegment(r, s, master).position);
        }
        error(to, to == hi ? second.position : EvaluateSegment(r, s, to).position);
      }
      if (m1 >= hi || k + 1 == static_cast<std::size_t>(kCamTableSize)) break;
      ++k;
    }

    previous = second;
    havePrevious = true;
  });

  // Overshoots, segment by segment over its own interval.
  double largestSlave = 0.0;
  for (double y : r.knotY) largestSlave = std::max(largestSlave, std::abs(y));
  const double tolerance = kOvershootTolerance * (largestSlave > 0.0 ? largestSlave : 1.0);
  const std::vector<double>& y = r.knotY;
  for (std::size_t s = 0; s + 1 < x.size(); ++s) {
    if (!(x[s] < x[s + 1]) || (c.c[s] == 0.0 && c.d[s] == 0.0)) continue;  // chords stay inside
    const double bandLo = std::min(y[s], y[s + 1]), bandHi = std::max(y[s], y[s + 1]);
    double roots[2];
    const int n =
        RootsInside(c.d[s] * 3.0, c.c[s] + c.c[s], c.b[s], 0.0, x[s + 1] - x[s], roots);
    double farthest = tolerance;
    Overshoot worst{};
    bool found = false;
    for (int i = 0; i < n; ++i) {
      const double master = std::clamp(x[s] + roots[i], x[s], x[s + 1]);
      const double value = EvaluateSegment(r, s, master).position;
      const double excursion = std::max(value - bandHi, bandLo - value);
      if (excursion > farthest) {
        farthest = excursion;
        worst = {x[s], x[s + 1], value, master, y[s] == y[s + 1]};
        found = true;
      }
    }
    if (found) a.overshoots.push_back(worst);
  }
  return a;
}

}  // namespace orvane
