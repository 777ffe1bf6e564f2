// The one evaluation of a segment: every law through its knots, each
// derivative against the difference quotient of the one below, the cubic's
// arithmetic in its fixed order, and long double agreeing with double.
#include "interp/segment_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane {
namespace {

// A segment from (2, −1) to (5, 3) under every law; the polynomial laws get
// coefficients that pass through both knots.
SegmentForm Form(MotionLaw law) {
  SegmentForm s;
  s.law = law;
  s.x0 = 2.0;
  s.x1 = 5.0;
  s.y0 = -1.0;
  s.y1 = 3.0;
  const double h = s.x1 - s.x0, D = s.y1 - s.y0;
  if (law == MotionLaw::Line) {
    s.b = D / h;
  } else if (law == MotionLaw::Interpolated) {
    s.b = 0.5;
    s.c = 0.25;
    s.d = (D - s.b * h - s.c * h * h) / (h * h * h);
  } else if (law == MotionLaw::Poly5) {
    s.b = 0.5;
    s.c = -0.25;
    s.d = 0.125;
    s.e = 0.0625;
    s.f = (D - s.b * h - s.c * h * h - s.d * h * h * h - s.e * h * h * h * h) / std::pow(h, 5);
  } else if (law == MotionLaw::Poly7) {
    s.b = 0.5;
    s.c = -0.25;
    s.d = 0.125;
    s.e = 0.0625;
    s.f = -0.03125;
    s.g = 0.015625;
    s.h = (D - s.b * h - s.c * h * h - s.d * std::pow(h, 3) - s.e * std::pow(h, 4) -
           s.f * std::pow(h, 5) - s.g * std::pow(h, 6)) /
          std::pow(h, 7);
  }
  return s;
}

TEST(SegmentForm, EveryLawPassesThroughItsKnotsWithConsistentDerivatives) {
  constexpr double step = 1e-5;
  for (const MotionLawInfo& row : kMotionLaws) {
    SCOPED_TRACE(std::string(row.commandName));
    const SegmentForm s = Form(row.law);
    const double h = s.x1 - s.x0;
    EXPECT_NEAR(Evaluate(s, 0.0).position, s.y0, 1e-15);
    EXPECT_NEAR(Evaluate(s, h).position, s.y1, 1e-13);
    if (row.restToRest) {
      EXPECT_NEAR(Evaluate(s, 0.0).velocity, 0.0, 1e-15);
      EXPECT_NEAR(Evaluate(s, h).velocity, 0.0, 1e-14);
    }
    for (double t : {0.3, 1.1, 1.5, 2.2, 2.9}) {
      const SegmentValues<double> lo = Evaluate(s, t - step), hi = Evaluate(s, t + step),
                                  at = Evaluate(s, t);
      EXPECT_NEAR(at.velocity, (hi.position - lo.position) / (2 * step), 1e-7) << t;
      EXPECT_NEAR(at.acceleration, (hi.velocity - lo.velocity) / (2 * step), 1e-7) << t;
      EXPECT_NEAR(at.jerk, (hi.acceleration - lo.acceleration) / (2 * step), 1e-6) << t;
      const SegmentValues<long double> wide = Evaluate(s, static_cast<long double>(t));
      EXPECT_NEAR(static_cast<double>(wide.position), at.position, 1e-14) << t;
      EXPECT_NEAR(static_cast<double>(wide.jerk), at.jerk, 1e-13) << t;
    }
  }
}

// A law's segment is y0 + D·f(t/h) with the derivatives scaled by D/h^k.
TEST(SegmentForm, LawsScaleTheirRise) {
  for (const MotionLawInfo& row : kMotionLaws) {
    if (row.evaluate == nullptr || row.law == MotionLaw::Line) continue;
    SCOPED_TRACE(std::string(row.commandName));
    const SegmentForm s = Form(row.law);
    const double h = 3.0, D = 4.0;
    const LawValues f = row.evaluate(1.2 / h);
    const SegmentValues<double> v = Evaluate(s, 1.2);
    EXPECT_DOUBLE_EQ(v.position, -1.0 + D * f.f);
    EXPECT_DOUBLE_EQ(v.velocity, D / h * f.f1);
    EXPECT_DOUBLE_EQ(v.acceleration, D / (h * h) * f.f2);
    EXPECT_DOUBLE_EQ(v.jerk, D / (h * h * h) * f.f3);
  }
}

// The cubic's sums in the order the cam table's bits depend on.
TEST(SegmentForm, CubicArithmeticInItsFixedOrder) {
  SegmentForm s = Form(MotionLaw::Interpolated);
  s.b = 0.1;
  s.c = 0.7;
  s.d = -0.3;
  for (double t : {0.001, 0.37, 1.9, 2.999}) {
    const SegmentValues<double> v = Evaluate(s, t);
    EXPECT_EQ(v.position, ((s.b * t + s.y0) + (t * t) * s.c) + ((t * t) * t) * s.d);
    EXPECT_EQ(v.velocity, ((s.c + s.c) * t + s.b) + (s.d * 3.0) * (t * t));
    EXPECT_EQ(v.acceleration, (s.c + s.c) + (s.d * 6.0) * t);
    EXPECT_EQ(v.jerk, s.d * 6.0);
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The segment on masters ·2^k, its polynomial kept per 2^k masters: positions
// are the same bits at the same place, the derivatives scaled by 2^-k per order,
// for every law (the rises read only their knots) and in long double too.
template <class T>
void ExpectScaledCopy(int k) {
  for (const MotionLawInfo& row : kMotionLaws) {
    SCOPED_TRACE(std::string(row.commandName) + " at 2^" + std::to_string(k));
    const SegmentForm s = Form(row.law);
    SegmentForm scaled = s;
    scaled.x0 = std::scalbn(s.x0, k);
    scaled.x1 = std::scalbn(s.x1, k);
    scaled.scale = k;
    for (T t : {T(0), T(0.3), T(1.5), T(2.9), T(3)}) {
      const SegmentValues<T> at = Evaluate(s, t), far = Evaluate(scaled, std::scalbn(t, k));
      EXPECT_EQ(far.position, at.position) << t;
      EXPECT_EQ(far.velocity, std::scalbn(at.velocity, -k)) << t;
      EXPECT_EQ(far.acceleration, std::scalbn(at.acceleration, -2 * k)) << t;
      EXPECT_EQ(far.jerk, std::scalbn(at.jerk, -3 * k)) << t;
    }
  }
}

TEST(SegmentForm, ScaledMastersGiveTheSameProfileScaled) {
  for (int k : {0, 300, -300}) {
    ExpectScaledCopy<double>(k);
    ExpectScaledCopy<long double>(k);
  }
}

}  // namespace
}  // namespace orvane
