// Runs with their own end conditions against an independent dense solve of
// the same conditions, and the dispatch of FitRun by type.
#include "interp/runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/interp/fit_support.h"

namespace orvane {
namespace {

using testing::Knots;
using testing::SolveDense;
using Kind = RunEnd::Kind;

SegmentCoefficients FitRunOf(InterpolationType type, const Knots& k, RunEnd start, RunEnd end) {
  SegmentCoefficients s;
  s.Resize(k.x.size() - 1);
  FitRun(type, k.Segments(), k.x.data(), k.y.data(), start, end, s.a.data(), s.b.data(),
         s.c.data(), s.d.data());
  return s;
}

// The second derivatives at the knots from the full (n + 1) x (n + 1) system
// with the given end rows, by Gaussian elimination with partial pivoting.
std::vector<double> DenseSecondDerivatives(const Knots& k, RunEnd start, RunEnd end) {
  const int n = k.Segments();
  const int size = n + 1;
  std::vector<std::vector<double>> A(size, std::vector<double>(size + 1, 0.0));
  auto h = [&](int i) { return k.x[i + 1] - k.x[i]; };
  auto chord = [&](int i) { return (k.y[i + 1] - k.y[i]) / h(i); };
  for (int i = 1; i < n; ++i) {
    A[i][i - 1] = h(i - 1);
    A[i][i] = 2 * (h(i - 1) + h(i));
    A[i][i + 1] = h(i);
    A[i][size] = 6 * (chord(i) - chord(i - 1));
  }
  // Start: S'(x0) = s: m − h(2M0 + M1)/6 = s. End: m + h(M(n-1) + 2Mn)/6 = s.
  if (start.kind == Kind::Slope) {
    A[0][0] = 2 * h(0);
    A[0][1] = h(0);
    A[0][size] = 6 * (chord(0) - start.slope);
  } else if (start.kind == Kind::NotAKnot && n >= 2) {
    A[0][0] = 1 / h(0);
    A[0][1] = -1 / h(0) - 1 / h(1);
    A[0][2] = 1 / h(1);
  } else {
    A[0][0] = 1;
    if (start.kind == Kind::Curvature) A[0][size] = start.slope;
  }
  if (end.kind == Kind::Slope) {
    A[n][n - 1] = h(n - 1);
    A[n][n] = 2 * h(n - 1);
    A[n][size] = 6 * (end.slope - chord(n - 1));
  } else if (end.kind == Kind::NotAKnot && n >= 2) {
    A[n][n - 2] = 1 / h(n - 2);
    A[n][n - 1] = -1 / h(n - 2) - 1 / h(n - 1);
    A[n][n] = 1 / h(n - 1);
  } else {
    A[n][n] = 1;
    if (end.kind == Kind::Curvature) A[n][size] = end.slope;
  }
  return SolveDense(std::move(A));
}

std::string Name(RunEnd e) {
  switch (e.kind) {
    case Kind::Natural: return "natural";
    case Kind::NotAKnot: return "not-a-knot";
    case Kind::Slope: return "slope " + std::to_string(e.slope);
    case Kind::Curvature: return "S'' " + std::to_string(e.slope);
  }
  return "?";
}

TEST(SplineRun, EveryPairOfEndsMatchesADenseSolve) {
  const RunEnd ends[] = {{Kind::Natural, 0.0}, {Kind::Slope, 0.7}, {Kind::Slope, -1.2},
                         {Kind::Slope, 0.0}, {Kind::NotAKnot, 0.0}, {Kind::Curvature, 0.4},
                         {Kind::Curvature, -2.5}};
  const Knots sets[] = {testing::IrregularKnots(1), testing::IrregularKnots(2),
                        testing::IrregularKnots(3), testing::IrregularKnots()};
  for (const Knots& k : sets) {
    const int n = k.Segments();
    for (RunEnd start : ends) {
      for (RunEnd end : ends) {
        if (start.kind == Kind::NotAKnot && end.kind == Kind::NotAKnot && n < 3) continue;
        SCOPED_TRACE(std::to_string(n) + " segments, " + Name(start) + " to " + Name(end));
        const SegmentCoefficients s = FitRunOf(InterpolationType::SplineNatural, k, start, end);
        const std::vector<double> M = DenseSecondDerivatives(k, start, end);
        const double h = k.x[n] - k.x[n - 1];
        for (int i = 0; i < n; ++i) {
          EXPECT_EQ(s.a[i], k.y[i]);
          EXPECT_NEAR(testing::Value(s, i, k.x[i + 1] - k.x[i]), k.y[i + 1], 1e-10) << i;
          EXPECT_NEAR(2 * s.c[i], M[i], 1e-9) << "knot " << i;
        }
        EXPECT_NEAR(testing::Curvature(s, n - 1, h), M[n], 1e-9);
        if (start.kind == Kind::Slope) {
          EXPECT_NEAR(s.b[0], start.slope, 1e-12);
        }
        if (end.kind == Kind::Slope) {
          EXPECT_NEAR(testing::Slope(s, n - 1, h), end.slope, 1e-10);
        }
        // A set S'' is met exactly at the start and to rounding at the end.
        if (start.kind == Kind::Curvature) {
          EXPECT_EQ(2 * s.c[0], start.slope);
        }
        if (end.kind == Kind::Curvature) {
          EXPECT_NEAR(testing::Curvature(s, n - 1, h), end.slope, 1e-11);
        }
      }
    }
  }
}

// Every spline type gives the same run for the same ends (the type's own rule
// only enters through the ends), and the type's own ends on a whole profile
// are ComputeSegments' fit, bit for bit.
TEST(SplineRun, OwnEndsAreTheTypesFit) {
  const Knots k = testing::IrregularKnots();
  const int n = k.Segments();
  for (InterpolationType type : {InterpolationType::SplineNatural, InterpolationType::SplineClamped,
                                 InterpolationType::SplineNotAKnot}) {
    SCOPED_TRACE(testing::TypeName(type));
    const SegmentCoefficients run = FitRunOf(type, k, OwnEnd(type), OwnEnd(type));
    const SegmentCoefficients whole = testing::Fit(k, type);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(run.b[i], whole.b[i]) << i;
      EXPECT_EQ(run.c[i], whole.c[i]) << i;
      EXPECT_EQ(run.d[i], whole.d[i]) << i;
    }
  }
}

TEST(Run, LineIsTheChordsAndMonotoneTakesGivenSlopes) {
  const Knots k{{0, 1, 3}, {0, 2, 2.5}};
  const RunEnd slope{Kind::Slope, 0.0};
  const SegmentCoefficients line = FitRunOf(InterpolationType::Line, k, slope, slope);
  EXPECT_EQ(line.b, (std::vector<double>{2, 0.25}));
  EXPECT_EQ(line.c, (std::vector<double>{0, 0}));
  const SegmentCoefficients monotone =
      FitRunOf(InterpolationType::SplineMonotone, k, slope, RunEnd{});
  EXPECT_EQ(monotone.b[0], 0.0);
  const SegmentCoefficients own = testing::Fit(k, InterpolationType::SplineMonotone);
  EXPECT_EQ(monotone.b[1], own.b[1]);
  EXPECT_DOUBLE_EQ(testing::Slope(monotone, 1, 2.0), testing::Slope(own, 1, 2.0));
}

}  // namespace
}  // namespace orvane
