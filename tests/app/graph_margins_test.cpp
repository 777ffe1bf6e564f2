// The graphs' value axes as the window sets them from the core's extremes:
// WithMargins over the cam table's sampled extremes, for the profiles whose
// numbers are known, the degenerate ranges and the overflowing ones.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "cam/cam_table.h"
#include "graph/view_range.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

// Checks the value axes that WithMargins puts around the extremes found by ComputeCamTable. Each
// test builds a point list, computes the cam table for a range and an interpolation type, and
// passes the resulting minimum and maximum through small axis helpers. Known profiles pin the
// numbers, degenerate ones pin what happens with no span or no usable range, and overflowing ones
// only require finite axes that still enclose the position extremes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargest = std::numeric_limits<double>::max();
using enum InterpolationType;

CamPointList MakeList(std::initializer_list<CamPointNode> points) {
  CamPointList list;
  for (const CamPointNode& p : points) list.InsertPoint(p.master, p.slave);
  return list;
}

// The expected numbers below follow from a margin of 5 % of the span on each side: extremes 0 and
// 1 give -0.05 to 1.05, and velocities -2 and 2, a span of 4, give -2.2 to 2.2.
ValueRange PositionAxis(const CamTableResult& r) { return WithMargins(r.positionMin, r.positionMax); }
ValueRange VelocityAxis(const CamTableResult& r) { return WithMargins(r.velocityMin, r.velocityMax); }
ValueRange AccelerationAxis(const CamTableResult& r) {
  return WithMargins(r.accelerationMin, r.accelerationMax);
}
ValueRange JerkAxis(const CamTableResult& r) { return WithMargins(r.jerkMin, r.jerkMax); }

TEST(GraphMargins, ExactForKnownProfiles) {
  struct Case {
    const char* name;
    CamPointList points;
    double range;
    InterpolationType type;
    ValueRange position;
    // Left empty where the case is only about the position; the loop then skips the velocity
    // check.
    std::optional<ValueRange> velocity;
  };
  const Case cases[] = {
      {"start-up", {}, 1.0, Line, {0.0, 0.0}, ValueRange{0.0, 0.0}},
      {"line through one point", MakeList({{0.5, 1}}), 1.0, Line, {-0.05, 1.05}, ValueRange{-2.2, 2.2}},
      // No sample reaches 10, the point does.
      {"a point above every sample", MakeList({{0.0005, 10}}), 1.0, Line, {-0.5, 10.5}, {}},
      // Nor -10, and the point does not count for the minimum.
      {"a point below every sample", MakeList({{0.0005, -10}}), 1.0, Line,
       {-10.494747373686842, 0.4997498749374687}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CamTableResult r = ComputeCamTable(c.points, c.range, c.type);
    EXPECT_EQ(PositionAxis(r), c.position);
    if (c.velocity) {
      EXPECT_EQ(VelocityAxis(r), *c.velocity);
    }
  }
  // With no points added the profile is flat at 0 for every type, and a span of 0 gets no margin:
  // the axis stays 0 to 0.
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(CamPointList{}, 1.0, type);
    EXPECT_EQ(PositionAxis(r), (ValueRange{0.0, 0.0}));
    EXPECT_EQ(VelocityAxis(r), (ValueRange{0.0, 0.0}));
  }
}

TEST(GraphMargins, ClampedThroughOnePointUpToRounding) {
  const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), 1.0, SplineClamped);
  EXPECT_NEAR(PositionAxis(r).min, -0.05, 1e-12);
  EXPECT_NEAR(PositionAxis(r).max, 1.05, 1e-12);
  // The first cubic is 12x² - 16x³, so its slope 24x - 48x² peaks at x = 0.25 with 3; the span
  // from -3 to 3 adds 0.3 on each side.
  EXPECT_NEAR(VelocityAxis(r).min, -3.3, 1e-9);
  EXPECT_NEAR(VelocityAxis(r).max, 3.3, 1e-9);
  // c = [12, -12], d = [-16, 16]: acceleration ±24, jerk ±96.
  EXPECT_NEAR(AccelerationAxis(r).max, 24.0 + 2.4, 1e-9);
  EXPECT_NEAR(AccelerationAxis(r).min, -24.0 - 2.4, 1e-9);
  EXPECT_NEAR(JerkAxis(r).min, -96.0 - 9.6, 1e-9);
  EXPECT_NEAR(JerkAxis(r).max, 96.0 + 9.6, 1e-9);
}

TEST(GraphMargins, DegenerateRanges) {
  // One knot: a flat position and no velocity.
  const CamTableResult single = ComputeCamTable(MakeList({{0, 6}}), 0.0, SplineClamped);
  // The axis fits extremes 0 and 6, not 6 alone: 5 % of that span is 0.3.
  EXPECT_DOUBLE_EQ(PositionAxis(single).min, -0.3);
  EXPECT_DOUBLE_EQ(PositionAxis(single).max, 6.3);
  EXPECT_EQ(VelocityAxis(single), (ValueRange{0.0, 0.0}));
  // A NaN range: sample 0 is the only number, and the point's slave counts.
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), kNaN, type);
    // Sample 0 gives the minimum 0 and the slave 1 the maximum, so the margin is 0.05.
    EXPECT_EQ(PositionAxis(r).min, -0.05);
  }
}

TEST(GraphMargins, OverflowingProfilesStillGiveFiniteAxesAroundTheirExtremes) {
  struct Case {
    const char* name;
    CamPointList points;
    InterpolationType type;
  };
  // A rise of 1e308 over 0.5 is a slope of 2e308, past the largest double of about 1.8e308; from
  // -1.7e308 to 1.7e308 the difference alone already overflows.
  const Case cases[] = {
      {"slope overflows down to the end knot", MakeList({{0.5, 1e308}}), Line},
      {"slope overflows across zero", MakeList({{0.5, -1.7e308}, {0.7, 1.7e308}}), Line},
      {"largest values both ways", MakeList({{0.25, kLargest}, {0.5, -kLargest}, {0.75, kLargest}}), Line},
      {"spline falls back to the same chords", MakeList({{0.5, 1e308}}), SplineNatural},
      {"clamped falls back", MakeList({{0.5, -1.7e308}, {0.7, 1.7e308}}), SplineClamped},
      // Tiny intervals under huge slaves: d·6 overflows a double.
      {"third derivative saturates", MakeList({{1e-300, 1e300}, {2e-300, -1e300}}), SplineClamped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CamTableResult r = ComputeCamTable(c.points, 1.0, c.type);
    for (const ValueRange axis : {PositionAxis(r), VelocityAxis(r), AccelerationAxis(r), JerkAxis(r)}) {
      EXPECT_TRUE(std::isfinite(axis.min)) << axis.min;
      EXPECT_TRUE(std::isfinite(axis.max)) << axis.max;
    }
    // Equality must be allowed: when an extreme is the largest double itself, no finite axis end
    // lies beyond it, so that side can have no margin.
    EXPECT_LE(PositionAxis(r).min, r.positionMin);
    EXPECT_GE(PositionAxis(r).max, r.positionMax);
  }
}

}  // namespace
}  // namespace orvane
