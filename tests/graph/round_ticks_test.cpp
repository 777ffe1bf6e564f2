// Round axis ticks: the 1-2-5 step, the covering range, the tick values and
// the labels' decimals, against cases worked out by hand and a brute force.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph/axis_geometry.h"
#include "graph/round_ticks.h"

namespace orvane {
namespace {

TEST(RoundTicksTest, StepsAreTheSmallestOneTwoFiveThatFitTen) {
  struct Case {
    double span, step;
  };
  const Case cases[] = {{360, 50}, {100, 10}, {101, 20}, {55, 10}, {1, 0.1}, {0.0021, 0.0005},
                        {2e6, 2e5}, {3e-9, 5e-10}, {15, 2}, {0, 0}, {-1, 0}, {INFINITY, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    const double step = RoundStep(c.span);
    EXPECT_NEAR(step, c.step, c.step * 1e-12);
    if (step == 0.0) continue;
    // Brute force: no smaller 1-2-5 step of the decades around it fits.
    for (int e = -12; e <= 8; ++e)
      for (double m : {1.0, 2.0, 5.0}) {
        const double other = m * std::pow(10.0, e);
        if (other < step * (1 - 1e-9)) {
          EXPECT_GT(c.span / other, 10.0 * (1 - 1e-12)) << other;
        }
      }
  }
}

TEST(RoundTicksTest, TicksCoverTheWidenedRangeWithTheDecimalsTheStepNeeds) {
  struct Case {
    double min, max;
    double coveredMin, coveredMax;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {-2.5, 52.5, -10, 60, {"-10", "0", "10", "20", "30", "40", "50", "60"}},
      // Covered at 0.0002 it would span 0.0022, whose own step is 0.0005.
      {-0.0011, 0.0009, -0.0015, 0.001, {"-0.0015", "-0.0010", "-0.0005", "0.0000", "0.0005", "0.0010"}},
      {0.3, 0.7, 0.3, 0.7, {"0.30", "0.35", "0.40", "0.45", "0.50", "0.55", "0.60", "0.65", "0.70"}},
      {-1.9e7, 1.9e7, -2e7, 2e7, {"-2e+07", "-1.5e+07", "-1e+07", "-5e+06", "0", "5e+06", "1e+07", "1.5e+07", "2e+07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    const ValueRange covered = CoverWithRoundTicks(c.min, c.max);
    EXPECT_NEAR(covered.min, c.coveredMin, 1e-12 * std::fabs(c.coveredMax - c.coveredMin));
    EXPECT_NEAR(covered.max, c.coveredMax, 1e-12 * std::fabs(c.coveredMax - c.coveredMin));
    EXPECT_LE(covered.min, c.min);
    EXPECT_GE(covered.max, c.max);
    const RoundTicks ticks = MakeRoundTicks(covered.min, covered.max);
    EXPECT_EQ(ticks.labels, c.labels);
    ASSERT_EQ(ticks.major.size(), ticks.labels.size());
    // Equal steps, computed as k·step: the ticks are multiples of the step.
    for (double v : ticks.major) EXPECT_NEAR(v / ticks.step, std::round(v / ticks.step), 1e-9);
    for (double v : ticks.minor) EXPECT_GT(std::fabs(v / ticks.step - std::round(v / ticks.step)), 1e-9);
  }
  EXPECT_TRUE(MakeRoundTicks(1, 1).major.empty());
  EXPECT_TRUE(MakeRoundTicks(NAN, 1).labels.empty());
}

TEST(RoundTicksTest, TheGridDrawsTheZeroLineInsteadOfTheCentre) {
  AxisSetup s;
  s.xMin = 0.0;
  s.xMax = 360.0;
  s.yMin = -10.0;
  s.yMax = 60.0;
  s.mapping = PlotMapping::FromRange({50, 15, 350, 155}, s.xMin, s.xMax, s.yMin, s.yMax);
  s.xRound = MakeRoundTicks(s.xMin, s.xMax);
  s.yRound = MakeRoundTicks(s.yMin, s.yMax);
  const GridLines grid = ComputeGridLines(s);
  EXPECT_TRUE(grid.verticalCentre.empty());  // 0 is the left edge
  ASSERT_EQ(grid.horizontalCentre.size(), 1u);
  EXPECT_EQ(grid.horizontalCentre[0].from.y(), s.mapping.MapY(0.0));
  EXPECT_EQ(grid.verticalDotted.size(), 7u);     // 50 .. 350
  EXPECT_EQ(grid.horizontalDotted.size(), 6u);   // 0 .. 50
}

}  // namespace
}  // namespace orvane
