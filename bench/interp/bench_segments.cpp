// ComputeSegments for each type beside a plain tridiagonal (Thomas) sweep over
// the same knots, all on preallocated storage. "per_knot" (CPU time per knot)
// is the figure to compare; "items_per_second" counts knots.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "interp/segments.h"

namespace orvane {
namespace {

struct Knots {
  std::vector<double> x, y;
};

// Irregular widths under a wavy profile: no special structure to exploit.
Knots MakeKnots(int n) {
  Knots k;
  k.x.resize(n + 1);
  k.y.resize(n + 1);
  double x = 0.0;
  for (int i = 0; i <= n; ++i) {
    k.x[i] = x;
    k.y[i] = 100 * std::sin(0.37 * i) + 0.01 * i;
    x += 0.5 + ((i * 7919) % 13) / 13.0;
  }
  return k;
}

void ReportPerKnot(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * (n + 1));
  state.counters["per_knot"] = benchmark::Counter(
      n + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ComputeSegments(benchmark::State& state, InterpolationType type) {
  const int n = static_cast<int>(state.range(0));
  const Knots k = MakeKnots(n);
  SegmentCoefficients out;
  out.Resize(n);
  for (auto _ : state) {
    ComputeSegments(n, k.x.data(), k.y.data(), type, out.a.data(), out.b.data(), out.c.data(),
                    out.d.data());
    benchmark::DoNotOptimize(out.d.data());
    benchmark::ClobberMemory();
  }
  ReportPerKnot(state, n);
}

// The reference: the natural spline's interior system set up from the knots,
// then forward elimination and back substitution, one plain loop each.
struct ThomasArrays {
  explicit ThomasArrays(int n)
      : lower(n + 1), diag(n + 1), upper(n + 1), rhs(n + 1), cp(n + 1), dp(n + 1),
        solution(n + 1) {}
  std::vector<double> lower, diag, upper, rhs, cp, dp, solution;
};

void ThomasSweep(int n, const std::vector<double>& x, const std::vector<double>& y,
                 ThomasArrays& t) {
  for (int i = 1; i < n; ++i) {
    const double h0 = x[i] - x[i - 1];
    const double h1 = x[i + 1] - x[i];
    t.lower[i] = h0;
    t.diag[i] = 2 * (h0 + h1);
    t.upper[i] = h1;
    t.rhs[i] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
  }
  t.cp[1] = t.upper[1] / t.diag[1];
  t.dp[1] = t.rhs[1] / t.diag[1];
  for (int i = 2; i < n; ++i) {
    const double m = t.diag[i] - t.lower[i] * t.cp[i - 1];
    t.cp[i] = t.upper[i] / m;
    t.dp[i] = (t.rhs[i] - t.lower[i] * t.dp[i - 1]) / m;
  }
  t.solution[n - 1] = t.dp[n - 1];
  for (int i = n - 2; i >= 1; --i) t.solution[i] = t.dp[i] - t.cp[i] * t.solution[i + 1];
}

void BM_ThomasReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Knots k = MakeKnots(n);
  ThomasArrays t(n);
  for (auto _ : state) {
    ThomasSweep(n, k.x, k.y, t);
    benchmark::DoNotOptimize(t.solution.data());
    benchmark::ClobberMemory();
  }
  ReportPerKnot(state, n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000, 100000, 1000000}) b->Arg(n);
}

BENCHMARK(BM_ThomasReference)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ComputeSegments, Line, InterpolationType::Line)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ComputeSegments, Natural, InterpolationType::SplineNatural)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ComputeSegments, Clamped, InterpolationType::SplineClamped)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ComputeSegments, NotAKnot, InterpolationType::SplineNotAKnot)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ComputeSegments, Periodic, InterpolationType::SplinePeriodic)->Apply(Sizes);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
