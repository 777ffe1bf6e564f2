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

// ∫ S''² over [a, b] of one smooth piece.
double SquaredAcceleration(const SegmentForm& form, double a, double b) {
  const GaussLegendre& g = Rule();
  const double half = 0.5 * (b - a), mid = a + half;
  double sum = 0.0;
  for (std::size_t i = 0; i < g.node.size(); ++i) {
    const double s2 = EvaluateFinite(form, mid + half * g.node[i]).acceleration;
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
    view.Reset(form);
    // |ΔS| between the turning points: S is monotone between them.
    double position = EvaluateFinite(form, lo).position;
    const auto turn = [&](double master) {
      const double at = EvaluateFinite(form, master).position;
      travel += std::abs(static_cast<long double>(at) - position);
      position = at;
    };
    view.Candidates(1, lo, hi, turn);
    turn(hi);
    // The pieces between the zeros of S'' (and a law's joints) are smooth.
    double from = lo;
    const auto piece = [&](double master) {
      if (master > from) squares += SquaredAcceleration(form, from, master);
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
