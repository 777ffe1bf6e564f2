// The fits on known knots, their defining properties for every method over one,
// two, three and many segments, and checks against independent routes: a dense
// solve of each spline's equations and polynomials that a method must reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interp/segments.h"
#include "tests/interp/fit_support.h"

namespace orvane {
namespace {

using testing::Curvature;
using testing::Fit;
using testing::Knots;
using testing::Slope;
using testing::SolveDense;
using testing::Value;
using enum InterpolationType;

// Checks the coefficients Fit returns, where segment i is a + b·t + c·t² + d·t³ with t counted
// from its left knot. Known rows are compared first; then every method is held to the conditions
// that define it; then the results are compared with DenseSecondDerivatives, with polynomials
// sampled at the knots, and with a periodic fit started at another knot. Outside the table of
// known fits the tolerances come mostly from Scales, so they follow the size of the slaves and the
// narrowest interval.
const Knots kPeak{{0, 0.5, 1}, {0, 1, 0}};
const Knots kFourKnots{{0, 0.25, 0.75, 1}, {0, 0.5, 1, 0}};
const Knots kZigzag{{0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}};

// ---------------------------------------------------------------------------
// Known fits.

enum class Match { Exact, Rounding };

struct ExampleCase {
  const char* name;
  InterpolationType type;
  Knots knots;
  std::vector<double> a, b, c, d;
  // Applies to b, c and d. The constant terms are compared exactly in each row, because a[i] has
  // to be the knot's slave itself.
  Match match;
};

// The natural peak by hand: both widths are 0.5 and the chords 2 and -2, so the one interior row
// reads 2·(0.5 + 0.5)·M = 6·(-2 - 2) and M = -12. That gives c[1] = M/2 = -6, d[0] = M/(6·0.5) =
// -4 and b[0] = 2 - 0.5·M/6 = 3.
const ExampleCase kExamples[] = {
    {"natural peak", SplineNatural, kPeak, {0, 1}, {3, 0}, {0, -6}, {-4, 4}, Match::Exact},
    {"natural four knots", SplineNatural, kFourKnots, {0, 0.5, 1}, {15.0 / 8, 9.0 / 4, -9.0 / 4},
     {0, 3.0 / 2, -21.0 / 2}, {2, -8, 14}, Match::Exact},
    {"natural zigzag", SplineNatural, kZigzag, {0, 1, 0, 1},
     {12.0 / 7, -3.0 / 7, 0, 3.0 / 7}, {0, -15.0 / 7, 18.0 / 7, -15.0 / 7},
     {-5.0 / 7, 11.0 / 7, -11.0 / 7, 5.0 / 7}, Match::Rounding},
    {"clamped peak", SplineClamped, kPeak, {0, 1}, {0, 0}, {12, -12}, {-16, 16}, Match::Exact},
    {"clamped zigzag", SplineClamped, kZigzag, {0, 1, 0, 1}, {0, 0, 0, 0}, {3, -3, 3, -3},
     {-2, 2, -2, 2}, Match::Rounding},
    {"not-a-knot four knots", SplineNotAKnot, kFourKnots, {0, 0.5, 1},
     {4.0 / 3, 7.0 / 3, -5.0 / 3}, {4, 0, -8}, {-16.0 / 3, -16.0 / 3, -16.0 / 3},
     Match::Rounding},
    {"not-a-knot zigzag", SplineNotAKnot, kZigzag, {0, 1, 0, 1}, {4, -1, 0, 1},
     {-4, -1, 2, -1}, {1, 1, -1, -1}, Match::Rounding},
    // Closed, evenly spaced, symmetric: the periodic rows give the clamped M.
    {"periodic peak", SplinePeriodic, kPeak, {0, 1}, {0, 0}, {12, -12}, {-16, 16},
     Match::Rounding},
    {"periodic zigzag", SplinePeriodic, kZigzag, {0, 1, 0, 1}, {0, 0, 0, 0}, {3, -3, 3, -3},
     {-2, 2, -2, 2}, Match::Rounding},
};

void ExpectMatches(const std::vector<double>& got, const std::vector<double>& want,
                   Match match, const char* array) {
  // Ends this helper, not the test that called it; it keeps the loop from indexing past the
  // shorter vector.
  ASSERT_EQ(got.size(), want.size()) << array;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (match == Match::Exact) {
      EXPECT_EQ(got[i], want[i]) << array << "[" << i << "]";
    } else {
      // Absolute up to magnitude 1, so that a wanted zero can be met at all, and relative above: a
      // wanted -12 allows 1.2e-12.
      EXPECT_NEAR(got[i], want[i], 1e-13 * std::max(1.0, std::abs(want[i])))
          << array << "[" << i << "]";
    }
  }
}

TEST(SplineExamplesTest, KnownCoefficients) {
  for (const ExampleCase& tc : kExamples) {
    SCOPED_TRACE(tc.name);
    const SegmentCoefficients s = Fit(tc.knots, tc.type);
    ExpectMatches(s.a, tc.a, Match::Exact, "a");
    ExpectMatches(s.b, tc.b, tc.match, "b");
    ExpectMatches(s.c, tc.c, tc.match, "c");
    ExpectMatches(s.d, tc.d, tc.match, "d");
  }
}

TEST(SplineExamplesTest, PeakCurvesAtTheirEndsAndAtAQuarter) {
  const SegmentCoefficients natural = Fit(kPeak, SplineNatural);
  // 3·0.25 - 4·0.25³ = 0.75 - 0.0625. The clamped curve below gives 12·0.25² - 16·0.25³ = 0.75 -
  // 0.25 = 0.5 at the same place.
  EXPECT_EQ(Value(natural, 0, 0.25), 0.6875);
  EXPECT_EQ(Slope(natural, 0, 0.0), 3.0);
  EXPECT_EQ(Slope(natural, 1, 0.5), -3.0);

  const SegmentCoefficients clamped = Fit(kPeak, SplineClamped);
  EXPECT_NEAR(Value(clamped, 0, 0.25), 0.5, 1e-14);
  EXPECT_NEAR(Slope(clamped, 0, 0.25), 3.0, 1e-13);
}

// ---------------------------------------------------------------------------
// Defining properties.

// Scales of value, slope and curvature of a knot set, for tolerances that
// follow the size of the numbers.
struct Scales {
  double value, slope, curvature, cubic;
  explicit Scales(const Knots& k, double relative = 1e-12) {
    // Starting y at 1 keeps the tolerance above zero for flat or tiny slaves. h ends as the
    // narrowest absolute width, and each derivative divides by it once more: for kPeak h is 0.5,
    // so the four tolerances are 1e-12, 2e-12, 4e-12 and 8e-12.
    double y = 1.0, h = HUGE_VAL;
    for (std::size_t i = 0; i < k.x.size(); ++i) y = std::max(y, std::abs(k.y[i]));
    for (std::size_t i = 0; i + 1 < k.x.size(); ++i)
      h = std::min(h, std::abs(k.x[i + 1] - k.x[i]));
    value = relative * y;
    slope = value / h;
    curvature = slope / h;
    cubic = curvature / h;
  }
};

// Signed: an interval that runs backwards has a negative width, which the chord and the evaluation
// at its far end both need.
double Width(const Knots& k, int i) { return k.x[i + 1] - k.x[i]; }

struct PropertyCase {
  const char* name;
  Knots knots;
};

Knots ScaledKnots() {  // masters in the tens of thousands, slaves in thousands
  Knots k = testing::IrregularKnots(12);
  // Widths grow by 4000 and slaves by 300, so slopes shrink to 0.075 of their size and curvatures
  // to about 1.9e-5 of theirs. No single fixed tolerance would suit all of these.
  for (double& x : k.x) x = 4000 * (x + 3);
  for (double& y : k.y) y *= 300;
  return k;
}

const PropertyCase kPropertyCases[] = {
    {"two knots", {{0, 1}, {5, 0}}},
    {"two knots backwards", {{2, -1}, {1, 3}}},
    {"peak", kPeak},
    {"three irregular", {{-1, 0.2, 2.5}, {3, -1, 4}}},
    {"four knots", kFourKnots},
    {"zigzag", kZigzag},
    {"fifty irregular", testing::IrregularKnots()},
    {"scaled", ScaledKnots()},
};

void ExpectThroughEveryKnot(const Knots& k, const SegmentCoefficients& s) {
  const Scales tol(k);
  for (int i = 0; i < k.Segments(); ++i) {
    EXPECT_EQ(s.a[i], k.y[i]) << "segment " << i;
    EXPECT_NEAR(Value(s, i, Width(k, i)), k.y[i + 1], tol.value) << "segment " << i;
  }
}

// Compares the derivatives at the end of segment i - 1 with those stored at the start of segment
// i. c holds half the second derivative, hence the factor 2. With c1Only the curvature is left
// out, since such a fit promises a continuous slope and nothing more.
void ExpectSmoothAtInteriorKnots(const Knots& k, const SegmentCoefficients& s, bool c1Only) {
  const Scales tol(k);
  for (int i = 1; i < k.Segments(); ++i) {
    const double h = Width(k, i - 1);
    EXPECT_NEAR(Slope(s, i - 1, h), s.b[i], tol.slope) << "knot " << i;
    if (c1Only) continue;
    EXPECT_NEAR(Curvature(s, i - 1, h), 2 * s.c[i], tol.curvature) << "knot " << i;
  }
}

void ExpectEndConditions(InterpolationType type, const Knots& k, const SegmentCoefficients& s) {
  const Scales tol(k);
  const int n = k.Segments();
  const double last = Width(k, n - 1);
  switch (type) {
    case SplineNatural:
      EXPECT_EQ(s.c[0], 0.0);
      // The last knot has no coefficients of its own, so its condition is read off the end of the
      // last segment, where rounding enters; at the first knot the stored zero can be compared
      // exactly.
      EXPECT_NEAR(Curvature(s, n - 1, last), 0.0, tol.curvature);
      break;
    case SplineClamped:
      EXPECT_NEAR(s.b[0], 0.0, tol.slope);
      EXPECT_NEAR(Slope(s, n - 1, last), 0.0, tol.slope);
      break;
    case SplineNotAKnot:
      if (n >= 3) {
        EXPECT_NEAR(s.d[0], s.d[1], tol.cubic);
        EXPECT_NEAR(s.d[n - 2], s.d[n - 1], tol.cubic);
      } else if (n == 2) {  // one parabola
        // With two segments knots 1 and n - 1 are the same knot, so the two not-a-knot conditions
        // are one and do not settle the cubic. The fit expected here is the parabola through the
        // three knots: no cubic term and one c for both segments.
        EXPECT_EQ(s.d[0], 0.0);
        EXPECT_EQ(s.d[1], 0.0);
        EXPECT_EQ(s.c[0], s.c[1]);
      }
      break;
    case SplinePeriodic:  // the end derivatives meet where the cycle wraps
      EXPECT_NEAR(s.b[0], Slope(s, n - 1, last), tol.slope);
      EXPECT_NEAR(2 * s.c[0], Curvature(s, n - 1, last), tol.curvature);
      break;
    case SplineMonotone:  // its end slopes are checked against SciPy in monotone_test
    case Line:
      break;
  }
  if (n == 1 && type != SplineClamped) {  // the chord
    EXPECT_EQ(s.b[0], (k.y[1] - k.y[0]) / last);
    EXPECT_EQ(s.c[0], 0.0);
    EXPECT_EQ(s.d[0], 0.0);
  }
}

TEST(SplinePropertiesTest, EveryMethodMeetsItsDefinition) {
  for (const PropertyCase& tc : kPropertyCases) {
    for (InterpolationType type : testing::AllTypes()) {
      SCOPED_TRACE(tc.name + (" " + testing::TypeName(type)));
      const SegmentCoefficients s = Fit(tc.knots, type);
      ExpectThroughEveryKnot(tc.knots, s);
      // Line bends at its knots, so passing through them is all that can be asked of it here.
      if (type == Line) continue;
      ExpectSmoothAtInteriorKnots(tc.knots, s, type == SplineMonotone);
      ExpectEndConditions(type, tc.knots, s);
    }
  }
}

TEST(SplinePropertiesTest, LineIsTheChordOfEveryIntervalEvenBackwards) {
  for (const Knots& k : {Knots{{0, 2, 1, 3}, {0, 1, 3, -1}}, testing::IrregularKnots()}) {
    const SegmentCoefficients s = Fit(k, Line);
    ExpectThroughEveryKnot(k, s);
    for (int i = 0; i < k.Segments(); ++i) {
      EXPECT_EQ(s.b[i], (k.y[i + 1] - k.y[i]) / Width(k, i));
      EXPECT_EQ(s.c[i], 0.0);
      EXPECT_EQ(s.d[i], 0.0);
    }
  }
}

// ---------------------------------------------------------------------------
// Independent routes.

// The second derivatives at the knots by Gaussian elimination with partial
// pivoting on the full (n + 1) x (n + 1) system of the method's conditions.
std::vector<double> DenseSecondDerivatives(InterpolationType type, const Knots& k) {
  const int n = k.Segments();
  const int size = n + 1;
  // Each row is the coefficients of M[0] to M[n] with the right side in the last column. Rows 1 to
  // n - 1 are the same for each method; rows 0 and n are left for the two end conditions.
  std::vector<std::vector<double>> A(size, std::vector<double>(size + 1, 0.0));
  auto h = [&](int i) { return Width(k, i); };
  auto chord = [&](int i) { return (k.y[i + 1] - k.y[i]) / h(i); };
  // For kPeak the row is 0.5, 2, 0.5 with the right side 6·(-2 - 2) = -24.
  for (int i = 1; i < n; ++i) {  // slope continuity at interior knot i
    A[i][i - 1] = h(i - 1);
    A[i][i] = 2 * (h(i - 1) + h(i));
    A[i][i + 1] = h(i);
    A[i][size] = 6 * (chord(i) - chord(i - 1));
  }
  switch (type) {
    case SplineNatural:
      A[0][0] = 1;
      A[n][n] = 1;
      break;
    case SplineClamped:  // slope 0 at both ends
      A[0][0] = 2 * h(0);
      A[0][1] = h(0);
      A[0][size] = 6 * chord(0);
      A[n][n - 1] = h(n - 1);
      A[n][n] = 2 * h(n - 1);
      A[n][size] = -6 * chord(n - 1);
      break;
    // The cubic term of segment i is (M[i + 1] - M[i]) / (6·h(i)); setting it equal on both sides
    // of the knot gives these three coefficients and a right side of 0. With n = 2 both rows would
    // be the same and the matrix singular.
    case SplineNotAKnot:  // equal third derivatives either side of knots 1 and n - 1
      A[0][0] = 1 / h(0);
      A[0][1] = -1 / h(0) - 1 / h(1);
      A[0][2] = 1 / h(1);
      A[n][n - 2] = 1 / h(n - 2);
      A[n][n - 1] = -1 / h(n - 2) - 1 / h(n - 1);
      A[n][n] = 1 / h(n - 1);
      break;
    case SplinePeriodic:  // M[0] = M[n], and S'(x[0]) = S'(x[n]) written in M
      A[0][0] = 1;
      A[0][n] = -1;
      // Added rather than assigned, because with two segments columns 1 and n - 1 are one column,
      // which has to hold h(0) + h(1).
      A[n][0] += 2 * h(0);
      A[n][1] += h(0);
      A[n][n - 1] += h(n - 1);
      A[n][n] += 2 * h(n - 1);
      A[n][size] = 6 * (chord(0) - chord(n - 1));
      break;
    // Rows 0 and n stay zero here, so the system would have no unique solution: callers have to
    // skip these types, as the test below does.
    case SplineMonotone:  // not a second-derivative system
    case Line:
      break;
  }
  return SolveDense(std::move(A));
}

TEST(SplineIndependentTest, SecondDerivativesMatchADenseSolve) {
  const Knots cases[] = {kPeak, {{-1, 0.2, 2.5}, {3, -1, 4}}, kFourKnots, kZigzag,
                         testing::IrregularKnots(), ScaledKnots()};
  for (const Knots& k : cases) {
    const int n = k.Segments();
    for (InterpolationType type : testing::SplineTypes()) {
      if (type == SplineNotAKnot && n < 3) continue;  // singular; the parabola below
      if (type == SplineMonotone) continue;           // C1: no second-derivative system
      SCOPED_TRACE(std::to_string(n) + " segments, " + testing::TypeName(type));
      const std::vector<double> dense = DenseSecondDerivatives(type, k);
      const SegmentCoefficients s = Fit(k, type);
      const double tol = Scales(k, 1e-10).curvature;
      for (int i = 0; i < n; ++i) EXPECT_NEAR(2 * s.c[i], dense[i], tol) << "knot " << i;
      // dense[n] has no c to be compared with, so it is checked against the curvature at the end
      // of the last segment.
      EXPECT_NEAR(Curvature(s, n - 1, Width(k, n - 1)), dense[n], tol) << "last knot";
    }
  }
}

// A polynomial, its first two derivatives and its constant third derivative / 6.
struct Polynomial {
  std::function<double(double)> p, dp, ddp;
  double cubic;
};

Knots Sample(const Polynomial& poly, std::vector<double> x) {
  Knots k{std::move(x), {}};
  for (double xi : k.x) k.y.push_back(poly.p(xi));
  return k;
}

void ExpectReproduces(InterpolationType type, const Polynomial& poly, const Knots& k) {
  const SegmentCoefficients s = Fit(k, type);
  const Scales tol(k, 1e-10);
  for (int i = 0; i < k.Segments(); ++i) {
    EXPECT_NEAR(s.b[i], poly.dp(k.x[i]), tol.slope) << "b[" << i << "]";
    EXPECT_NEAR(s.c[i], poly.ddp(k.x[i]) / 2, tol.curvature) << "c[" << i << "]";
    EXPECT_NEAR(s.d[i], poly.cubic, tol.cubic) << "d[" << i << "]";
  }
}

std::vector<double> IrregularMasters(int n) { return testing::IrregularKnots(n).x; }

TEST(SplineIndependentTest, NotAKnotReproducesAnyCubic) {
  const Polynomial cubic{[](double x) { return 1 - 2 * x + 0.5 * x * x + 0.25 * x * x * x; },
                         [](double x) { return -2 + x + 0.75 * x * x; },
                         [](double x) { return 1 + 1.5 * x; }, 0.25};
  for (int n : {3, 4, 50}) {
    SCOPED_TRACE(n);
    ExpectReproduces(SplineNotAKnot, cubic, Sample(cubic, IrregularMasters(n)));
  }
}

TEST(SplineIndependentTest, NotAKnotOnThreeKnotsIsTheirParabola) {
  const Polynomial parabola{[](double x) { return 2 - x + 1.5 * x * x; },
                            [](double x) { return -1 + 3 * x; }, [](double) { return 3.0; },
                            0.0};
  // The third set runs backwards, and in the last one the widths differ by a factor of about ten
  // million, which would show a loss of digits in the slope at the middle knot.
  for (const std::vector<double>& x :
       {std::vector<double>{0, 0.5, 1}, {-1, 0.2, 2.5}, {3, 1, -4}, {0, 1e-3, 1e4}}) {
    SCOPED_TRACE(x[2]);
    ExpectReproduces(SplineNotAKnot, parabola, Sample(parabola, x));
  }
}

TEST(SplineIndependentTest, ClampedReproducesACubicThatStartsAndEndsAtRest) {
  for (int n : {2, 3, 50}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = IrregularMasters(n);
    // Each derivative by v brings one more factor 1/span, which is why the cubic coefficient is
    // -2/span³.
    const double x0 = x.front(), span = x.back() - x.front();
    // 3u² − 2u³ with u = (x − x0) / span: slope 0 at both ends
    const Polynomial rest{
        [=](double v) { const double u = (v - x0) / span; return 3 * u * u - 2 * u * u * u; },
        [=](double v) { const double u = (v - x0) / span; return (6 * u - 6 * u * u) / span; },
        [=](double v) { const double u = (v - x0) / span; return (6 - 12 * u) / (span * span); },
        -2 / (span * span * span)};
    ExpectReproduces(SplineClamped, rest, Sample(rest, x));
  }
}

TEST(SplineIndependentTest, NaturalReproducesALine) {
  const Polynomial line{[](double x) { return 4 - 0.75 * x; }, [](double) { return -0.75; },
                        [](double) { return 0.0; }, 0.0};
  for (int n : {2, 3, 50}) {
    SCOPED_TRACE(n);
    ExpectReproduces(SplineNatural, line, Sample(line, IrregularMasters(n)));
  }
}

// Closed knots (y[0] = y[n]) have no distinguished start: beginning the cycle
// at another knot gives the same curve, its segments turned round.
TEST(SplineIndependentTest, PeriodicCurveDoesNotDependOnWhereTheCycleStarts) {
  for (int n : {2, 3, 7, 50}) {
    Knots k = testing::IrregularKnots(n);
    k.y[n] = k.y[0];
    const double period = k.x[n] - k.x[0];
    const SegmentCoefficients s = Fit(k, SplinePeriodic);
    for (int shift : {1, n - 1}) {
      SCOPED_TRACE(std::to_string(n) + " segments, start at knot " + std::to_string(shift));
      Knots turned;
      for (int i = 0; i <= n; ++i) {
        // Knot 0 stands for knot n as well, and masters past the wrap gain a period so that they
        // keep their order. With n = 3 and shift = 1 the turned knots are 1, 2, 0 plus a period
        // and 1 plus a period.
        const int j = (i + shift) % n;
        turned.x.push_back(k.x[j] + (i + shift >= n ? period : 0.0));
        turned.y.push_back(k.y[j]);
      }
      const SegmentCoefficients t = Fit(turned, SplinePeriodic);
      const Scales tol(k, 1e-10);
      for (int i = 0; i < n; ++i) {
        const int j = (i + shift) % n;
        EXPECT_EQ(t.a[i], s.a[j]) << "segment " << i;
        EXPECT_NEAR(t.b[i], s.b[j], tol.slope) << "segment " << i;
        EXPECT_NEAR(t.c[i], s.c[j], tol.curvature) << "segment " << i;
        EXPECT_NEAR(t.d[i], s.d[j], tol.cubic) << "segment " << i;
      }
    }
  }
}

TEST(SplineIndependentTest, FlatKnotsGiveExactZerosForEveryMethod) {
  for (int n : {1, 2, 3, 50}) {
    Knots k{IrregularMasters(n), std::vector<double>(n + 1, -2.5)};
    for (InterpolationType type : testing::AllTypes()) {
      SCOPED_TRACE(std::to_string(n) + " segments, " + testing::TypeName(type));
      const SegmentCoefficients s = Fit(k, type);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(s.a[i], -2.5);
        EXPECT_EQ(s.b[i], 0.0);
        EXPECT_EQ(s.c[i], 0.0);
        EXPECT_EQ(s.d[i], 0.0);
      }
    }
  }
}

}  // namespace
}  // namespace orvane
