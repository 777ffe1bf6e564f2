// The jump rule, the unbounded derivatives and beyond-range masters of the
// analysis, and the physical values and limit checks built on them.
#include "cam/physical_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "cam/cam_table.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

using enum InterpolationType;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

CamPointList MakeList(std::initializer_list<CamPointNode> points) {
  CamPointList list;
  for (const CamPointNode& p : points) list.InsertPoint(p.master, p.slave);
  return list;
}

TEST(JumpRule, CountsOnlyBeyondAFractionOfTheLargestValue) {
  const struct {
    double jump, largest, tolerance;
    bool counts;
  } cases[] = {
      {1e-6, 1.0, kJumpTolerance, false},       // at the default threshold: not beyond it
      {1.0000001e-6, 1.0, kJumpTolerance, true},
      {-2e-6, 1.0, kJumpTolerance, true},       // either sign
      {1.35e-8, 0.49, kJumpTolerance, false},   // a spline's seam step through a six-decimal table
      {1e-9, 1.0, 1e-9, false},                 // a tolerance of the machine's: at it
      {1.0000001e-9, 1.0, 1e-9, true},
      {-2e-9, 1.0, 1e-9, true},
      {1e-16, 1.0, 1e-9, false},                // a C2 spline's rounding residue
      {3e-7, 1e3, 1e-9, false},                 // relative to the quantity's scale
      {3e-4, 1e3, kJumpTolerance, false},
      {1e-300, 0.0, kJumpTolerance, true},      // nothing to compare with: every jump counts
      {0.0, 0.0, kJumpTolerance, false},
      {kNaN, 1.0, kJumpTolerance, false},
      {kInf, kInf, kJumpTolerance, false},      // saturated figures never make a residue count
      {1e303, -1e308, kJumpTolerance, true},    // the largest |value|, whatever sign it came with
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.jump << " of " << c.largest << " at " << c.tolerance);
    EXPECT_EQ(JumpCounts(c.jump, c.largest, c.tolerance), c.counts);
    if (c.tolerance == kJumpTolerance) {
      EXPECT_EQ(JumpCounts(c.jump, c.largest), c.counts);
    }
  }
}

TEST(UnboundedDerivatives, FromSeamAndKnotJumpsByTheRule) {
  const struct {
    const char* name;
    CamPointList points;
    InterpolationType type;
    bool velocity, acceleration, jerk;
    double accelerationMaster, jerkMaster;
  } cases[] = {
      // Every residue of a C2 closed spline stays below the rule.
      {"periodic", MakeList({{0.13, 1.7}, {0.41, -3.1}, {0.66, 2.2}, {0.9, 0.3}}), SplinePeriodic,
       false, false, false, 0, 0},
      // S'' = 0 at both ends but the velocity differs across the seam.
      {"natural", MakeList({{0.2, 1}, {0.45, 3}, {0.85, -0.5}}), SplineNatural, false, true, true,
       0, 0},
      // S' = 0 at both ends, S'' differs.
      {"clamped", MakeList({{0.2, 1}, {0.45, 3}, {0.85, -0.5}}), SplineClamped, false, false,
       true, 0, 0},
      // Slopes 4, -4, 4: the seam is smooth, the first knot jumps.
      {"line, knots only", MakeList({{0.25, 1}, {0.75, -1}}), Line, false, true, true, 0.25, 0.25},
      {"line, seam", MakeList({{0.5, 1}}), Line, false, true, true, 0, 0},
      // A point at master 0 replaces the head: the position steps at the seam.
      {"point at 0", MakeList({{0, 1}, {0.5, 2}}), Line, true, true, true, 0, 0},
      {"point at the range", MakeList({{0.5, 2}, {1, 1}}), SplineNatural, true, true, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MotionAnalyzer analyzer;
    const MotionAnalysis& a = analyzer.Analyze(ComputeCamTable(c.points, 1.0, c.type));
    EXPECT_EQ(a.unbounded.velocity, c.velocity);
    EXPECT_EQ(a.unbounded.acceleration, c.acceleration);
    EXPECT_EQ(a.unbounded.jerk, c.jerk);
    EXPECT_EQ(a.unbounded.velocityMaster, 0.0);
    EXPECT_EQ(a.unbounded.accelerationMaster, c.accelerationMaster);
    EXPECT_EQ(a.unbounded.jerkMaster, c.jerkMaster);
  }
}

TEST(UnboundedDerivatives, NoIntervalNoJumps) {
  for (double range : {0.0, -1.0, kNaN}) {
    SCOPED_TRACE(range);
    MotionAnalyzer analyzer;
    const MotionAnalysis& a =
        analyzer.Analyze(ComputeCamTable(MakeList({{0, 1}, {0.5, 2}}), range, Line));
    EXPECT_FALSE(a.unbounded.velocity || a.unbounded.acceleration || a.unbounded.jerk);
    EXPECT_TRUE(a.beyondRange.empty());
  }
}

TEST(BeyondRange, MastersOfPointsOutsideTheRangeInRowOrder) {
  MotionAnalyzer analyzer;
  const MotionAnalysis& a = analyzer.Analyze(ComputeCamTable(
      MakeList({{-1, 1}, {0, 3}, {0.5, 2}, {1, 1}, {2.5, 1}, {3, 0}}), 1.0, SplineNatural));
  EXPECT_EQ(a.beyondRange, (std::vector<double>{-1, 2.5, 3}));
  // A second call starts afresh.
  EXPECT_TRUE(
      analyzer.Analyze(ComputeCamTable(MakeList({{0.5, 2}}), 1.0, Line)).beyondRange.empty());
}

// A hand-made analysis: physical values and checks need nothing else.
MotionAnalysis Figures() {
  MotionAnalysis a;
  a.masterRange = 360;
  a.velocity = {{3, 20}, {-5, 70}};
  a.acceleration = {{40, 10}, {-40, 200}};
  a.jerk = {{-1, 5}, {-7, 6}};
  return a;
}

TEST(PhysicalExtremes, ScaleEachDerivativeByItsPowerOfTheSpeed) {
  const PhysicalMotion p = PhysicalExtremes(Figures(), 2.0);
  EXPECT_EQ(p.masterSpeed, 2.0);
  const struct {
    const char* name;
    MotionExtremes got, want;
  } rows[] = {
      {"velocity", p.velocity, {{6, 20}, {-10, 70}}},
      {"acceleration", p.acceleration, {{160, 10}, {-160, 200}}},
      {"jerk", p.jerk, {{-8, 5}, {-56, 6}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.got.max.value, r.want.max.value);
    EXPECT_EQ(r.got.max.master, r.want.max.master);
    EXPECT_EQ(r.got.min.value, r.want.min.value);
    EXPECT_EQ(r.got.min.master, r.want.min.master);
  }
}

TEST(PhysicalExtremes, SaturateInsteadOfOverflowing) {
  MotionAnalysis a = Figures();
  a.velocity = {{1e300, 1}, {0, 2}};
  a.jerk = {{1e-300, 1}, {-1e-300, 2}};
  const PhysicalMotion p = PhysicalExtremes(a, 1e200);
  EXPECT_EQ(p.velocity.max.value, std::numeric_limits<double>::max());
  EXPECT_EQ(p.acceleration.min.value, -std::numeric_limits<double>::max());
  EXPECT_EQ(p.jerk.max.value, 1e-300 * 1e200 * 1e200 * 1e200);  // ω³ alone would overflow
  const PhysicalMotion infinite = PhysicalExtremes(a, kInf);
  EXPECT_EQ(infinite.velocity.min.value, 0.0);  // 0·∞ reads 0
  EXPECT_EQ(infinite.velocity.max.value, std::numeric_limits<double>::max());
}

TEST(CheckLimits, OneCheckPerLimitInOrderWithPeakAndMaster) {
  const struct {
    const char* name;
    MotionAnalysis analysis;
    MotionLimits limits;
    std::vector<LimitCheck> want;
  } cases[] = {
      {"none set", Figures(), {}, {}},
      {"all hold", Figures(), {20, 160, 56},
       {{MotionQuantity::Velocity, 20, 10, 70},
        {MotionQuantity::Acceleration, 160, 160, 10},  // a tie: the first master
        {MotionQuantity::Jerk, 56, 56, 6}}},
      {"jerk exceeded, velocity unset", Figures(), {std::nullopt, 1000, 55.9},
       {{MotionQuantity::Acceleration, 1000, 160, 10},
        {MotionQuantity::Jerk, 55.9, 56, 6, false, MotionQuantity::Position, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LimitCheck> got = CheckLimits(c.analysis, 2.0, c.limits);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(QuantityName(c.want[i].quantity));
      EXPECT_EQ(got[i].quantity, c.want[i].quantity);
      EXPECT_EQ(got[i].limit, c.want[i].limit);
      EXPECT_EQ(got[i].peak, c.want[i].peak);
      EXPECT_EQ(got[i].master, c.want[i].master);
      EXPECT_FALSE(got[i].unbounded);
      EXPECT_EQ(got[i].ok, c.want[i].ok);
    }
  }
}

TEST(CheckLimits, UnboundedHasNoPeakAndNamesTheJump) {
  const MotionLimits all{1e9, 1e9, 1e9};
  const struct {
    const char* name;
    UnboundedDerivatives unbounded;
    std::vector<bool> flags;  // velocity, acceleration, jerk unbounded
    std::vector<double> masters;
    std::vector<MotionQuantity> jumping;
  } cases[] = {
      {"position steps at the seam", {true, true, true, 0, 0, 0}, {true, true, true}, {0, 0, 0},
       {MotionQuantity::Position, MotionQuantity::Position, MotionQuantity::Position}},
      {"velocity jumps at a knot", {false, true, true, 0, 90, 90}, {false, true, true},
       {0, 90, 90}, {{}, MotionQuantity::Velocity, MotionQuantity::Velocity}},
      {"acceleration jumps first", {false, true, true, 0, 90, 30}, {false, true, true},
       {0, 90, 30}, {{}, MotionQuantity::Velocity, MotionQuantity::Acceleration}},
      {"only the acceleration jumps", {false, false, true, 0, 0, 45}, {false, false, true},
       {0, 0, 45}, {{}, {}, MotionQuantity::Acceleration}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MotionAnalysis a = Figures();
    a.unbounded = c.unbounded;
    const std::vector<LimitCheck> got = CheckLimits(a, 1.0, all);
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(QuantityName(got[i].quantity));
      EXPECT_EQ(got[i].unbounded, c.flags[i]);
      EXPECT_EQ(got[i].ok, !c.flags[i]);  // every bounded peak is far below 1e9
      EXPECT_EQ(got[i].peak.has_value(), !c.flags[i]);
      if (c.flags[i]) {
        EXPECT_EQ(got[i].master, c.masters[i]);
        EXPECT_EQ(got[i].jumping, c.jumping[i]);
      }
    }
  }
}

}  // namespace
}  // namespace orvane
