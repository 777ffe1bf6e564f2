// The motion laws' normalised rises: end values, characteristic values,
// continuity across their pieces, derivatives against difference quotients of
// the lower derivative, and the critical points as the places of every extreme.
#include "interp/motion_laws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr double kPi = std::numbers::pi;

// The laws with a normalised rise, with the characteristic values
// Cv = max|f'|, Ca = max|f''|, Cj = max|f'''| and their accelerations at the ends.
struct LawCase {
  MotionLaw law;
  double cv, ca, cj;
  double startAcceleration, endAcceleration;
};

const LawCase kLawCases[] = {
    {MotionLaw::Line, 1, 0, 0, 0, 0},
    {MotionLaw::Cycloid, 2, 2 * kPi, 4 * kPi * kPi, 0, 0},
    {MotionLaw::Harmonic, kPi / 2, kPi * kPi / 2, kPi * kPi * kPi / 2, kPi * kPi / 2,
     -kPi * kPi / 2},
    {MotionLaw::ModifiedSine, 4 * kPi / (4 + kPi), 4 * kPi * kPi / (4 + kPi),
     16 * kPi * kPi * kPi / (4 + kPi), 0, 0},
    {MotionLaw::ModifiedTrapezoid, 2, 8 * kPi / (kPi + 2), 32 * kPi * kPi / (kPi + 2), 0, 0},
    {MotionLaw::Poly345, 15.0 / 8, 10 / std::sqrt(3.0), 60, 0, 0},
    {MotionLaw::Poly4567, 35.0 / 16, 84 * std::sqrt(5.0) / 25, 52.5, 0, 0},
};

const MotionLawInfo& Row(MotionLaw law) { return *FindMotionLaw(law); }

double Derivative(const LawValues& v, int k) {
  switch (k) {
    case 0: return v.f;
    case 1: return v.f1;
    case 2: return v.f2;
    default: return v.f3;
  }
}

TEST(MotionLawTable, EveryRowIsFoundByItsNameAndOnlyFittedLawsLackARise) {
  std::set<std::string> names;
  for (const MotionLawInfo& row : kMotionLaws) {
    SCOPED_TRACE(std::string(row.commandName));
    EXPECT_TRUE(names.insert(std::string(row.commandName)).second);
    EXPECT_EQ(FindMotionLaw(row.commandName), &row);
    const bool fitted = row.law == MotionLaw::Interpolated || row.law == MotionLaw::Poly5 ||
                        row.law == MotionLaw::Poly7;
    EXPECT_EQ(row.evaluate == nullptr, fitted);
    // The fitted laws take both values set at their knots, the cycloid the
    // velocities, Line and the other rises none.
    const BoundaryValues takes = fitted ? BoundaryValues::VelocityAndAcceleration
                                        : row.law == MotionLaw::Cycloid ? BoundaryValues::Velocity
                                                                        : BoundaryValues::None;
    EXPECT_EQ(row.takesSet, takes);
    EXPECT_TRUE(std::is_sorted(row.criticalPoints.begin(), row.criticalPoints.end()));
    for (double z : row.criticalPoints) EXPECT_TRUE(z > 0.0 && z < 1.0) << z;
  }
  EXPECT_EQ(FindMotionLaw("sine"), nullptr);
  EXPECT_EQ(FindMotionLaw(static_cast<MotionLaw>(std::size(kMotionLaws))), nullptr);
  EXPECT_EQ(std::size(kLawCases) + 3, std::size(kMotionLaws));  // every rise has a case
}

TEST(MotionLaws, EndValues) {
  for (const LawCase& c : kLawCases) {
    const MotionLawInfo& row = Row(c.law);
    SCOPED_TRACE(std::string(row.commandName));
    const LawValues start = row.evaluate(0.0), end = row.evaluate(1.0);
    EXPECT_EQ(start.f, 0.0);
    EXPECT_NEAR(end.f, 1.0, 1e-15);
    const double endVelocity = row.restToRest ? 0.0 : 1.0;
    EXPECT_NEAR(start.f1, endVelocity, 1e-15);
    EXPECT_NEAR(end.f1, endVelocity, 1e-14);
    EXPECT_NEAR(start.f2, c.startAcceleration, 1e-14);
    EXPECT_NEAR(end.f2, c.endAcceleration, 1e-13);
  }
}

// The largest |f^(k)| over a dense grid equals the characteristic value, and
// the ends with the critical points reach every extreme of the grid.
TEST(MotionLaws, CharacteristicValuesAreReachedAtTheCriticalPoints) {
  constexpr int kGrid = 200000;
  for (const LawCase& c : kLawCases) {
    const MotionLawInfo& row = Row(c.law);
    SCOPED_TRACE(std::string(row.commandName));
    std::vector<double> candidates{0.0, 1.0};
    candidates.insert(candidates.end(), row.criticalPoints.begin(), row.criticalPoints.end());
    const double expected[] = {c.cv, c.ca, c.cj};
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE(k);
      double gridMax = -INFINITY, gridMin = INFINITY;
      for (int i = 0; i <= kGrid; ++i) {
        const double v = Derivative(row.evaluate(static_cast<double>(i) / kGrid), k);
        gridMax = std::max(gridMax, v);
        gridMin = std::min(gridMin, v);
      }
      double max = -INFINITY, min = INFINITY;
      for (double z : candidates) {
        const double v = Derivative(row.evaluate(z), k);
        max = std::max(max, v);
        min = std::min(min, v);
      }
      const double tolerance = 1e-12 * std::max(1.0, expected[k - 1]);
      EXPECT_NEAR(std::max(max, -min), expected[k - 1], tolerance);
      EXPECT_GE(max, gridMax - tolerance);
      EXPECT_LE(min, gridMin + tolerance);
    }
  }
}

// f, f' and f'' continuous at every interior critical point (which holds the
// joints of the piecewise laws), from both sides.
TEST(MotionLaws, ContinuousAcrossThePieces) {
  for (const LawCase& c : kLawCases) {
    const MotionLawInfo& row = Row(c.law);
    SCOPED_TRACE(std::string(row.commandName));
    for (double z : row.criticalPoints) {
      SCOPED_TRACE(z);
      const LawValues below = row.evaluate(std::nextafter(z, 0.0));
      const LawValues above = row.evaluate(std::nextafter(z, 1.0));
      const LawValues at = row.evaluate(z);
      for (int k = 0; k <= 2; ++k) {
        EXPECT_NEAR(Derivative(below, k), Derivative(at, k), 1e-12);
        EXPECT_NEAR(Derivative(above, k), Derivative(at, k), 1e-12);
      }
    }
  }
}

// Each derivative against the central difference of the one below it, at
// points away from the joints (where f''' of the trapezoid may jump).
TEST(MotionLaws, DerivativesMatchDifferenceQuotients) {
  constexpr double h = 1e-6;
  for (const LawCase& c : kLawCases) {
    const MotionLawInfo& row = Row(c.law);
    SCOPED_TRACE(std::string(row.commandName));
    for (int i = 1; i < 100; ++i) {
      const double z = (i + 0.37) / 100.0;
      const LawValues lo = row.evaluate(z - h), hi = row.evaluate(z + h), at = row.evaluate(z);
      for (int k = 1; k <= 3; ++k) {
        const double quotient = (Derivative(hi, k - 1) - Derivative(lo, k - 1)) / (2 * h);
        EXPECT_NEAR(Derivative(at, k), quotient, 2e-6 * std::max(1.0, c.cj)) << z << " k " << k;
      }
    }
  }
}

// Closed forms that the piecewise definitions must reproduce.
TEST(MotionLaws, ClosedForms) {
  // The expanded polynomials lose digits near z = 1 to cancellation: the
  // tolerance is theirs.
  for (double z : {0.03, 0.1, 0.2, 0.45, 0.5, 0.6, 0.8, 0.95}) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(EvaluatePoly345(z).f, 10 * std::pow(z, 3) - 15 * std::pow(z, 4) + 6 * std::pow(z, 5),
                1e-14);
    EXPECT_NEAR(EvaluatePoly4567(z).f,
                35 * std::pow(z, 4) - 84 * std::pow(z, 5) + 70 * std::pow(z, 6) - 20 * std::pow(z, 7),
                1e-14);
    EXPECT_NEAR(EvaluateCycloid(z).f, z - std::sin(2 * kPi * z) / (2 * kPi), 1e-16);
    EXPECT_NEAR(EvaluateHarmonic(z).f, (1 - std::cos(kPi * z)) / 2, 1e-16);
    // The symmetric rises: f(z) + f(1 − z) = 1.
    for (const LawCase& c : kLawCases) {
      const MotionLawInfo& row = Row(c.law);
      EXPECT_NEAR(row.evaluate(z).f + row.evaluate(1 - z).f, 1.0, 1e-15) << row.commandName;
    }
  }
  // Modified sine's pieces as written: K(πz − ¼ sin 4πz), the middle one, the last.
  const double K = 1 / (4 + kPi);
  EXPECT_NEAR(EvaluateModifiedSine(0.1).f, K * (kPi * 0.1 - 0.25 * std::sin(4 * kPi * 0.1)), 1e-16);
  EXPECT_NEAR(EvaluateModifiedSine(0.3).f,
              K * (2 + kPi * 0.3 - 2.25 * std::sin(4 * kPi * 0.3 / 3 + kPi / 3)), 1e-16);
  EXPECT_NEAR(EvaluateModifiedSine(0.9).f, K * (4 + kPi * 0.9 - 0.25 * std::sin(4 * kPi * 0.9)),
              1e-16);
  // Modified trapezoid: constant acceleration A on [1/8, 3/8], −A on [5/8, 7/8].
  const double A = 8 * kPi / (kPi + 2);
  EXPECT_NEAR(EvaluateModifiedTrapezoid(0.25).f2, A, 1e-14);
  EXPECT_NEAR(EvaluateModifiedTrapezoid(0.75).f2, -A, 1e-14);
  EXPECT_NEAR(EvaluateModifiedTrapezoid(0.05).f2, A * std::sin(4 * kPi * 0.05), 1e-14);
  EXPECT_NEAR(EvaluateModifiedTrapezoid(0.95).f2, -A * std::sin(4 * kPi * 0.05), 1e-14);
}


// A rest-to-rest law ends at rest exactly, at both ends, and so does its
// acceleration wherever the law's own is 0 there: a run clamped to it meets
// slope 0, not D/h times a rounding residue of sin π.
TEST(MotionLaws, RestToRestEndsAreExact) {
  for (const LawCase& c : kLawCases) {
    const MotionLawInfo& row = Row(c.law);
    if (!row.restToRest) continue;
    SCOPED_TRACE(std::string(row.commandName));
    const LawValues start = row.evaluate(0.0), end = row.evaluate(1.0);
    EXPECT_EQ(start.f1, 0.0);
    EXPECT_EQ(end.f1, 0.0);
    EXPECT_EQ(end.f, 1.0);
    if (c.startAcceleration == 0.0) {
      EXPECT_EQ(start.f2, 0.0);
    }
    if (c.endAcceleration == 0.0) {
      EXPECT_EQ(end.f2, 0.0);
    }
  }
}

// The cycloid between two velocities: S' by the closed form, each derivative
// the difference quotient of the one below, the ends met exactly, and the
// critical points where S'', S''' and S'''' change sign on a dense grid.
struct MovingCase {
  double v0, v1, k;
};
const MovingCase kMovingCases[] = {
    {0.8, 1.1, 0.05}, {1.0, 1.0, 0.0}, {1.0, 1.0, 0.3}, {-0.5, 2.0, -1.2}, {0.0, 1.5, 0.2}, {2.0, 0.0, -0.1},
};

// The S' (h = 1) written out with plain cosines.
double MovingVelocity(const MovingCase& c, double z) {
  return c.v0 + (c.v1 - c.v0) * (z - std::sin(2 * kPi * z) / (2 * kPi)) + c.k * (1 - std::cos(2 * kPi * z));
}

TEST(MovingCycloid, ClosedFormsEndsAndDerivatives) {
  constexpr double step = 1e-6;
  for (const MovingCase& c : kMovingCases) {
    SCOPED_TRACE(std::to_string(c.v0) + " to " + std::to_string(c.v1) + ", k " + std::to_string(c.k));
    // Position from the start knot, whichever knot the evaluation starts at.
    const double rise = (c.v0 + c.v1) / 2 + c.k;  // D/h with h = 1
    auto position = [&](double z) {
      const MovingRise m = EvaluateMovingCycloid(z, c.v0, c.v1, c.k);
      return m.fromEnd ? rise - m.p : m.p;
    };
    const MovingRise start = EvaluateMovingCycloid(0.0, c.v0, c.v1, c.k);
    const MovingRise end = EvaluateMovingCycloid(1.0, c.v0, c.v1, c.k);
    EXPECT_EQ(position(0.0), 0.0);
    EXPECT_EQ(end.p, 0.0);  // y1 itself
    EXPECT_EQ(start.v, c.v0);
    EXPECT_EQ(end.v, c.v1);
    EXPECT_EQ(start.a, 0.0);
    EXPECT_EQ(end.a, 0.0);
    for (double z : {0.05, 0.2, 0.37, 0.5, 0.61, 0.8, 0.97}) {
      const MovingRise at = EvaluateMovingCycloid(z, c.v0, c.v1, c.k);
      const MovingRise lo = EvaluateMovingCycloid(z - step, c.v0, c.v1, c.k);
      const MovingRise hi = EvaluateMovingCycloid(z + step, c.v0, c.v1, c.k);
      EXPECT_NEAR(at.v, MovingVelocity(c, z), 1e-14) << z;
      EXPECT_NEAR(at.v, (position(z + step) - position(z - step)) / (2 * step), 1e-8) << z;
      EXPECT_NEAR(at.a, (hi.v - lo.v) / (2 * step), 1e-8) << z;
      EXPECT_NEAR(at.j, (hi.a - lo.a) / (2 * step), 1e-7) << z;
    }
    // Every sign change of S'', S''' and S'''' on a dense grid has a listed
    // critical point in its cell, and each listed one is such a zero.
    double critical[5];
    const int count = MovingCycloidCritical(c.v0, c.v1, c.k, critical);
    EXPECT_TRUE(std::is_sorted(critical, critical + count));
    auto derivative = [&](int order, double z) {
      const MovingRise m = EvaluateMovingCycloid(z, c.v0, c.v1, c.k);
      if (order == 2) return m.a;
      if (order == 3) return m.j;
      const MovingRise l = EvaluateMovingCycloid(z - step, c.v0, c.v1, c.k);
      const MovingRise h = EvaluateMovingCycloid(z + step, c.v0, c.v1, c.k);
      return (h.j - l.j) / (2 * step);
    };
    constexpr int kGrid = 4000;
    for (int order = 2; order <= 4; ++order) {
      for (int i = 1; i + 1 < kGrid; ++i) {
        const double a = static_cast<double>(i) / kGrid, b = static_cast<double>(i + 1) / kGrid;
        const double ga = derivative(order, a), gb = derivative(order, b);
        if (!((ga < 0 && gb > 0) || (ga > 0 && gb < 0))) continue;
        const bool listed =
            std::any_of(critical, critical + count, [&](double z) { return z >= a - 1e-9 && z <= b + 1e-9; });
        EXPECT_TRUE(listed) << "order " << order << " in [" << a << ", " << b << "]";
      }
    }
    const double scale = std::abs(c.v1 - c.v0) + std::abs(c.k);
    for (int i = 0; i < count; ++i) {
      const double z = critical[i];
      const bool zero = std::abs(derivative(2, z)) < 1e-12 * scale * 40 ||
                        std::abs(derivative(3, z)) < 1e-12 * scale * 400 ||
                        std::abs(derivative(4, z)) < 1e-6 * scale * 4000;
      EXPECT_TRUE(zero) << z;
    }
  }
  // At rest the critical points are the cycloid's own.
  double critical[5];
  const int count = MovingCycloidCritical(0.0, 0.0, 1.0, critical);
  EXPECT_EQ(std::vector<double>(critical, critical + count),
            std::vector<double>(std::begin(kCycloidCritical), std::end(kCycloidCritical)));
}

}  // namespace
}  // namespace orvane
