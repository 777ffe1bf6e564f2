#include "cam/characteristics.h"

#include <array>
#include <cmath>
#include <limits>

#include "cam/segment_walk.h"
#include "interp/segment_view.h"

namespace orvane {
namespace {

constexpr int kNodes = 12;

struct GaussLegendre {
  std::array<double, kNodes> node{}, weight{};
};

// The nodes on [-1, 1] as the roots of the Legendre polynomial, by Newton's
// method from Chebyshev's estimates.
GaussLegendre MakeGaussLegendre() {
  GaussLegendre g;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < kNodes; ++i) {
    double x = std::cos(pi * (i + 0.75) / (kNodes + 0.5));
    double derivative = 1.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1.0, p1 = x;
      for (int n = 2; n <= kNodes; ++n) {
        const double p2 = ((2.0 * n - 1.0) * x * p1 - (n - 1.0) * p0) / n;
        p0 = p1;
        p1 = p2;
      }
      derivative = kNodes * (x * p1 - p0) / (x * x - 1.0);
      const double step = p1 / derivative;
      x -= step;
      if (std::abs(step) < 1e-17) break;
    }
    g.node[static_cast<std::size_t>(i)] = x;
    g.weight[static_cast<std::size_t>(i)] = 2.0 / ((1.0 - x * x) * derivative * derivative);
  }
  return g;
}

const GaussLegendre& Rule() {
  static const GaussLegendre rule = MakeGaussLegendre();
  return rule;
}

// Whether every value of the cubic `form` (scale 0) stays far inside the
// double range within `reach` of its start knot: its terms' sizes bound
// them. False for a coefficient that is not a number.
bool CubicStaysFinite(const SegmentForm& form, double reach) {
  constexpr double kFar = 1e300;
  const double a = std::abs(form.y0), b = std::abs(form.b), c = std::abs(form.c), d = std::abs(form.d);
  const double r = std::abs(reach);
  return a + b * r + c * (r * r) + d * (r * r * r) < kFar && b + 2.0 * c * r + 3.0 * d * (r * r) < kFar &&
         2.0 * c + 6.0 * d * r < kFar && 6.0 * d < kFar;
}

// ∫ S''² over [a, b] of one smooth piece. The view's values are
// EvaluateFinite's; where a cubic's values all stay finite, its acceleration
// alone is taken in their own expression, which gives the same bits.
double SquaredAcceleration(const SegmentView& view, bool finiteCubic, double a, double b) {
  const GaussLegendre& g = Rule();
  const double half = 0.5 * (b - a), mid = a + half;
  double sum = 0.0;
  if (finiteCubic) {
    const SegmentForm& form = view.Form();
    const double c2 = form.c + form.c, d6 = form.d * 6.0;
    for (std::size_t i = 0; i < g.node.size(); ++i) {
      const double s2 = c2 + d6 * ((mid + half * g.node[i]) - form.x0);
      sum += g.weight[i] * (s2 * s2);
    }
    return sum * half;
  }
  for (std::size_t i = 0; i < g.node.size(); ++i) {
    const double s2 = view.Values(mid + half * g.node[i]).acceleration;
    sum += g.weight[i] * (s2 * s2);
  }
  return sum * half;
}

}  // namespace

CycleCharacteristics FindCharacteristics(const CamTableResult& t) {
  const double range = t.masterRange;
  if (!(range > 0.0 && range <= std::numeric_limits<double>::max())) return {};
  long double travel = 0.0L, squares = 0.0L;
  SegmentView view;
  ForEachSegment(t, range, [&](std::size_t s, bool covers, double lo, double hi) {
    if (!covers || !(lo < hi)) return;
    const SegmentForm form = SegmentFormOf(t, s);
    // A chord's S' is constant, with no zero to find, and its S'' is 0 at
    // every master (EvaluateFinite's too), adding nothing to the sum: its
    // |ΔS| is all, and needs no view. A Line profile's segments are all chords.
    const bool cubic = SegmentView::IsCubic(form);
    if (cubic && form.c == 0.0 && form.d == 0.0) {
      const double from = SegmentView::ValuesOf(form, true, lo).position;
      const double to = SegmentView::ValuesOf(form, true, hi).position;
      travel += std::abs(static_cast<long double>(to) - from);
      return;
    }
    view.Reset(form);
    // |ΔS| between the turning points: S is monotone between them.
    double position = view.Values(lo).position;
    const auto turn = [&](double master) {
      const double at = view.Values(master).position;
      travel += std::abs(static_cast<long double>(at) - position);
      position = at;
    };
    view.Candidates(1, lo, hi, turn);
    turn(hi);
    const bool finiteCubic = cubic && form.scale == 0 &&
                             CubicStaysFinite(form, std::max(std::abs(lo - form.x0), std::abs(hi - form.x0)) * 2.0);
    // The pieces between the zeros of S'' (and a law's joints) are smooth.
    double from = lo;
    const auto piece = [&](double master) {
      if (master > from) squares += SquaredAcceleration(view, finiteCubic, from, master);
      from = master;
    };
    view.Candidates(2, lo, hi, piece);
    piece(hi);
  });
  const double meanVelocity = Clean(static_cast<double>(travel / range));
  const double meanSquare = Clean(static_cast<double>(squares / range));
  return {meanVelocity, std::sqrt(meanSquare)};
}

}  // namespace orvane
