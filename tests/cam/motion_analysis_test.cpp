// The profile evaluator, the acceleration and jerk samples, and the motion
// analysis: hand cases with closed-form answers, and random profiles of every
// type against brute force on dense sampling.
#include "cam/motion_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "cam/table_error.h"
#include "tests/allocation_counter.h"
#include "tests/interp/fit_support.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

using enum InterpolationType;

CamPointList MakeList(std::initializer_list<CamPointNode> points) {
  CamPointList list;
  for (const CamPointNode& p : points) list.InsertPoint(p.master, p.slave);
  return list;
}

MotionAnalysis Analyze(const CamTableResult& table) {
  MotionAnalyzer analyzer;
  return analyzer.Analyze(table);
}

void ExpectExtreme(const MotionExtreme& got, double value, double master, double tol,
                   const char* what) {
  EXPECT_NEAR(got.value, value, tol) << what;
  EXPECT_NEAR(got.master, master, tol) << what;
}

// ---------------------------------------------------------------------------
// Evaluator and samples.

TEST(ProfileEvaluator, MatchesEverySampleOfEveryType) {
  const CamPointList list = MakeList({{0.15, 2}, {0.4, -1}, {0.55, 3}, {0.9, 0.5}});
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 1.0, type);
    for (int k = 0; k < kCamTableSize; ++k) {
      const ProfilePoint p = EvaluateProfile(r, r.sampleMaster[k]);
      ASSERT_EQ(p.position, r.camTable[k]) << k;
      ASSERT_EQ(p.velocity, r.velocity[k]) << k;
      ASSERT_EQ(p.acceleration, r.acceleration[k]) << k;
      ASSERT_EQ(p.jerk, r.jerk[k]) << k;
    }
  }
}

TEST(ProfileEvaluator, PicksTheSegmentAsTheSamplingDoes) {
  struct Case {
    const char* name;
    CamPointList points;
    double range;
  };
  const Case cases[] = {
      {"ascending", MakeList({{0.25, 1}, {0.5, 2}, {0.75, 1}}), 1.0},
      {"beyond the range", MakeList({{2, 1}}), 1.0},
      {"negative master", MakeList({{-1, 1}, {0.5, 2}}), 1.0},
      {"backwards in the middle", MakeList({{-3, 1}, {-2, 2}}), -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CamTableResult r = ComputeCamTable(c.points, c.range, Line);
    const std::size_t last = r.segments.size() - 1;
    std::vector<double> masters = r.knotX;
    for (double m : r.knotX) masters.insert(masters.end(), {m - 0.125, m + 0.125});
    masters.push_back(std::numeric_limits<double>::quiet_NaN());
    for (double m : masters) {
      std::size_t s = 0;  // the rule written out: first end knot not below m
      while (s < last && !(r.knotX[s + 1] >= m)) ++s;
      EXPECT_EQ(ProfileSegment(r, m), s) << "master " << m;
    }
  }
}

TEST(CamTableHigherDerivatives, ClampedPeakKnownValues) {
  // Clamped through (0, 0), (0.5, 1), (1, 0): c = [12, -12], d = [-16, 16].
  const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), 1.0, SplineClamped);
  EXPECT_NEAR(r.acceleration[0], 24.0, 1e-12);
  EXPECT_NEAR(r.acceleration[250], 0.0, 1e-12);
  EXPECT_NEAR(r.acceleration[501], -24.0 + 96 * (r.sampleMaster[501] - 0.5), 1e-11);
  EXPECT_NEAR(r.jerk[0], -96.0, 1e-11);
  EXPECT_NEAR(r.jerk[999], 96.0, 1e-11);
  EXPECT_NEAR(r.accelerationMax, 24.0, 1e-12);
  EXPECT_NEAR(r.accelerationMin, -24.0, 1e-9);
  EXPECT_EQ(r.masterRange, 1.0);
}

TEST(CamTableHigherDerivatives, LineIsFlatZeroAndTheExtremesIncludeZero) {
  for (bool fallback : {false, true}) {
    SCOPED_TRACE(fallback);
    // Range 0 with a point at 2 makes the natural spline singular: the chords.
    const CamTableResult r = fallback ? ComputeCamTable(MakeList({{2, 1}}), 0.0, SplineNatural)
                                      : ComputeCamTable(MakeList({{0.5, 1}}), 1.0, Line);
    EXPECT_EQ(r.lineFallback, fallback);
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_EQ(r.acceleration[k], 0.0);
      ASSERT_EQ(r.jerk[k], 0.0);
    }
    EXPECT_EQ(r.accelerationMin, 0.0);
    EXPECT_EQ(r.jerkMax, 0.0);
  }
}

TEST(CamTableHigherDerivatives, SaturateInsteadOfOverflowing) {
  // Tiny intervals under huge slaves: d·6 overflows a double.
  const CamTableResult r = ComputeCamTable(MakeList({{1e-300, 1e300}, {2e-300, -1e300}}), 1.0,
                                           SplineClamped);
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_TRUE(std::isfinite(r.acceleration[k]) || r.lineFallback) << k;
    ASSERT_TRUE(std::isfinite(r.jerk[k])) << k;
  }
  EXPECT_TRUE(std::isfinite(r.jerkMin));
}

// ---------------------------------------------------------------------------
// Hand cases.

TEST(MotionAnalysis, SingleClampedSegment) {
  // A point at the range replaces the end knot: one segment (0, 0) to (1, 1),
  // 3p² - 2p³, velocity 6p - 6p², acceleration 6 - 12p, jerk -12.
  const CamTableResult r = ComputeCamTable(MakeList({{1, 1}}), 1.0, SplineClamped);
  ASSERT_EQ(r.knotX.size(), 2u);
  const MotionAnalysis a = Analyze(r);
  const double tol = 1e-12;
  EXPECT_FALSE(a.lineFallback);
  EXPECT_EQ(a.knots, 2u);
  EXPECT_EQ(a.masterRange, 1.0);
  ExpectExtreme(a.position.max, 1.0, 1.0, tol, "position max");
  ExpectExtreme(a.position.min, 0.0, 0.0, tol, "position min");
  ExpectExtreme(a.velocity.max, 1.5, 0.5, tol, "velocity max");
  ExpectExtreme(a.velocity.min, 0.0, 0.0, tol, "velocity min");
  ExpectExtreme(a.acceleration.max, 6.0, 0.0, tol, "acceleration max");
  ExpectExtreme(a.acceleration.min, -6.0, 1.0, tol, "acceleration min");
  ExpectExtreme(a.jerk.max, -12.0, 0.0, tol, "jerk max");
  ExpectExtreme(a.jerk.min, -12.0, 0.0, tol, "jerk min");
  ExpectExtreme(a.velocityJump, 0.0, 0.0, 0.0, "no interior knot");
  ExpectExtreme(a.accelerationJump, 0.0, 0.0, 0.0, "no interior knot");
  EXPECT_NEAR(a.seamPosition, 1.0, tol);
  EXPECT_NEAR(a.seamVelocity, 0.0, tol);
  EXPECT_NEAR(a.seamAcceleration, -12.0, tol);
  EXPECT_TRUE(a.overshoots.empty());
}

TEST(MotionAnalysis, LinePeakJumpsAtItsKnotAndAtTheSeam) {
  const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), 1.0, Line);
  const MotionAnalysis a = Analyze(r);
  ExpectExtreme(a.velocityJump, 4.0, 0.5, 0.0, "velocity jump");
  ExpectExtreme(a.accelerationJump, 0.0, 0.0, 0.0, "acceleration jump");
  EXPECT_EQ(a.seamPosition, 0.0);
  EXPECT_EQ(a.seamVelocity, -4.0);  // S'(1) - S'(0) = -2 - 2
  EXPECT_EQ(a.seamAcceleration, 0.0);
  ExpectExtreme(a.position.max, 1.0, 0.5, 0.0, "position max");
  ExpectExtreme(a.velocity.max, 2.0, 0.0, 0.0, "velocity max");
  ExpectExtreme(a.velocity.min, -2.0, 0.5, 0.0, "velocity min: the limit from the right");
  EXPECT_LT(a.tableError.value, 1e-12);  // the knot sits on a table master
  EXPECT_TRUE(a.overshoots.empty());
}

TEST(MotionAnalysis, SeamOfEachSplineKind) {
  // Closed and smooth only where the ends' conditions say so.
  const CamPointList list = MakeList({{0.2, 1}, {0.45, 3}, {0.7, 2.5}, {0.85, -0.5}});
  struct Case {
    InterpolationType type;
    bool velocityZero, accelerationZero;
  };
  for (const Case& c : {Case{SplineNatural, false, true}, Case{SplineClamped, true, false},
                        Case{SplinePeriodic, true, true}}) {
    SCOPED_TRACE(c.type);
    const MotionAnalysis a = Analyze(ComputeCamTable(list, 1.0, c.type));
    EXPECT_NEAR(a.seamPosition, 0.0, 1e-12);
    EXPECT_EQ(std::abs(a.seamVelocity) < 1e-9, c.velocityZero) << a.seamVelocity;
    EXPECT_EQ(std::abs(a.seamAcceleration) < 1e-9, c.accelerationZero) << a.seamAcceleration;
    EXPECT_LT(a.velocityJump.value, 1e-9);
    EXPECT_LT(a.accelerationJump.value, 1e-8);
  }
}

TEST(MotionAnalysis, DwellThatIsNotFlatWarns) {
  // Two equal slaves in the middle: every spline but the monotone one
  // bulges above the dwell.
  const CamPointList list = MakeList({{0.3, 1}, {0.7, 1}});
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 1.0, type);
    const MotionAnalysis a = Analyze(r);
    if (type == Line || type == SplineMonotone) {  // shape-preserving: stays flat
      EXPECT_TRUE(a.overshoots.empty());
      continue;
    }
    const auto dwell = std::find_if(a.overshoots.begin(), a.overshoots.end(),
                                    [](const Overshoot& o) { return o.from == 0.3; });
    ASSERT_NE(dwell, a.overshoots.end());
    EXPECT_EQ(dwell->to, 0.7);
    EXPECT_TRUE(dwell->dwell);
    EXPECT_GT(dwell->value, 1.0 + 1e-6);
    // By symmetry the bulge peaks halfway, and the value is the curve's there.
    EXPECT_NEAR(dwell->master, 0.5, 1e-9);
    EXPECT_EQ(dwell->value, EvaluateProfile(r, dwell->master).position);
  }
}

TEST(MotionAnalysis, NoIntervalLeavesEverythingAtMasterZero) {
  for (double range : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(range);
    const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}, {0.7, 1}}), range, SplineNatural);
    const MotionAnalysis a = Analyze(r);
    const ProfilePoint zero = EvaluateProfile(r, 0.0);
    for (const MotionExtremes* e : {&a.position, &a.velocity, &a.acceleration, &a.jerk}) {
      EXPECT_EQ(e->max.master, 0.0);
      EXPECT_EQ(e->min.master, 0.0);
      EXPECT_EQ(e->max.value, e->min.value);
    }
    EXPECT_EQ(a.position.max.value, zero.position);
    EXPECT_EQ(a.velocity.max.value, zero.velocity);
    EXPECT_EQ(a.tableError.value, 0.0);
    EXPECT_EQ(a.seamVelocity, 0.0);
    EXPECT_TRUE(a.overshoots.empty());
    EXPECT_TRUE(std::isfinite(a.masterRange));
  }
}

TEST(MotionAnalysis, LineFallbackDescribesTheChords) {
  // Knots 0, 2, 0.5 (the point beyond a range of 0.5): the spline rows are
  // singular or the samples blow up for some types; whichever falls back must
  // report exactly what Line reports.
  const CamPointList list = MakeList({{2, 1}});
  const MotionAnalysis line = Analyze(ComputeCamTable(list, 0.0, Line));
  for (InterpolationType type : testing::SplineTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 0.0, type);
    ASSERT_TRUE(r.lineFallback);
    const MotionAnalysis a = Analyze(r);
    EXPECT_TRUE(a.lineFallback);
    EXPECT_EQ(a.velocity.max.value, line.velocity.max.value);
  }
  // With an interval: knots 0, 2, 1.
  const MotionAnalysis lineWide = Analyze(ComputeCamTable(list, 1.0, Line));
  for (InterpolationType type : testing::SplineTypes()) {
    const CamTableResult r = ComputeCamTable(list, 1.0, type);
    if (!r.lineFallback) continue;
    SCOPED_TRACE(type);
    const MotionAnalysis a = Analyze(r);
    EXPECT_TRUE(a.lineFallback);
    EXPECT_EQ(a.velocity.max.value, lineWide.velocity.max.value);
    EXPECT_EQ(a.tableError.value, lineWide.tableError.value);
    EXPECT_TRUE(a.overshoots.empty());
  }
}

TEST(MotionAnalysis, EveryFigureIsFiniteForExtremeButFiniteInput) {
  const struct {
    const char* name;
    CamPointList points;
    double range;
  } cases[] = {
      {"huge slaves on tiny intervals", MakeList({{1e-300, 1e300}, {2e-300, -1e300}}), 1.0},
      {"largest doubles", MakeList({{-1.7e308, -1.7e308}, {1.7e308, 1.7e308}}), 1.7e308},
      {"huge range", MakeList({{5e199, 1}}), 1e200},
  };
  for (const auto& c : cases) {
    for (InterpolationType type : testing::AllTypes()) {
      SCOPED_TRACE(std::string(c.name) + " " + testing::TypeName(type));
      const MotionAnalysis a = Analyze(ComputeCamTable(c.points, c.range, type));
      for (double v : {a.position.max.value, a.position.min.value, a.velocity.max.value,
                       a.velocity.min.value, a.acceleration.max.value, a.acceleration.min.value,
                       a.jerk.max.value, a.jerk.min.value, a.velocityJump.value,
                       a.accelerationJump.value, a.seamPosition, a.seamVelocity,
                       a.seamAcceleration, a.tableError.value, a.tableError.master}) {
        EXPECT_TRUE(std::isfinite(v)) << v;
      }
      for (const Overshoot& o : a.overshoots) {
        EXPECT_TRUE(std::isfinite(o.value) && std::isfinite(o.master));
      }
    }
  }
}

TEST(MotionAnalysis, WarmAnalysisDoesNotAllocate) {
  std::vector<CamPointNode> points;
  for (int i = 1; i <= 2000; ++i) points.push_back({i / 2001.0, std::sin(i * 0.05)});
  CamPointList list;
  list.InsertPoints(points);
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    CamTableComputer computer;
    MotionAnalyzer analyzer;
    analyzer.Analyze(computer.Compute(list, 1.0, type));
    const long before = testing::AllocationCount();
    const MotionAnalysis& a = analyzer.Analyze(computer.Compute(list, 1.0, type));
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    EXPECT_GT(a.position.max.value, 0.0);
  }
}

// ---------------------------------------------------------------------------
// Scale: the masters times s leave positions alone and divide the k-th
// derivative by s^k.

// Every figure of the analysis and the samples, with the power of the master
// scale it carries. `tie`: the first master of an extreme, which rounding can
// move to another master with (nearly) the same value: a not-a-knot spline's
// equal jerks, a chord's table error of rounding noise.
struct Figure {
  const char* name;
  double value;
  int power;
  bool tie = false;
};

std::vector<Figure> FiguresOf(const CamTableResult& r, const MotionAnalysis& a) {
  std::vector<Figure> f;
  auto at = [&](const char* name, const MotionExtreme& e, int power) {
    f.insert(f.end(), {{name, e.value, power}, {name, e.master, 1, true}});
  };
  auto extremes = [&](const char* name, const MotionExtremes& e, int power) {
    at(name, e.max, power);
    at(name, e.min, power);
  };
  extremes("position", a.position, 0);
  extremes("velocity", a.velocity, -1);
  extremes("acceleration", a.acceleration, -2);
  extremes("jerk", a.jerk, -3);
  at("velocity jump", a.velocityJump, -1);
  at("acceleration jump", a.accelerationJump, -2);
  at("table error", a.tableError, 0);
  f.insert(f.end(), {{"seam position", a.seamPosition, 0},
                     {"seam velocity", a.seamVelocity, -1},
                     {"seam acceleration", a.seamAcceleration, -2}});
  for (const Overshoot& o : a.overshoots) {
    f.insert(f.end(), {{"overshoot", o.value, 0}, {"overshoot master", o.master, 1}});
  }
  for (int k = 0; k < kCamTableSize; k += 37) {
    f.insert(f.end(), {{"sample master", r.sampleMaster[k], 1},
                       {"sample", r.camTable[k], 0},
                       {"sample velocity", r.velocity[k], -1}});
  }
  return f;
}

TEST(MotionAnalysisScale, AnyFiniteRangeGivesTheUnitRangeScaled) {
  // A power of two scales every operation exactly: the same bits, scaled.
  // Other scales round their knots differently: the same figures to rounding.
  const struct {
    const char* name;
    double scale;
    bool exact;
  } scales[] = {
      {"2^272", 0x1p272, true},  {"2^300", 0x1p300, true}, {"2^-300", 0x1p-300, true},
      {"1e82", 1e82, false},     {"1e-80", 1e-80, false},  {"1e5", 1e5, false},
  };
  const std::vector<std::vector<CamPointNode>> profiles = {
      {{0.3, -0.7}, {0.9, 1.1}},  // from a report whose maximum missed the bulge to 1.5968
      {{0.2, 1}, {0.45, 3}, {0.7, 3}, {0.85, -0.5}},
  };
  for (const std::vector<CamPointNode>& points : profiles) {
    CamPointList unit, scaledList;
    for (const CamPointNode& p : points) unit.InsertPoint(p.master, p.slave);
    for (InterpolationType type : testing::AllTypes()) {
      const CamTableResult base = ComputeCamTable(unit, 1.0, type);
      const MotionAnalysis baseAnalysis = Analyze(base);
      const std::vector<Figure> want = FiguresOf(base, baseAnalysis);
      for (const auto& s : scales) {
        SCOPED_TRACE(std::string(s.name) + " " + testing::TypeName(type) + " " +
                     std::to_string(points.size()) + " points");
        CamPointList list;
        for (const CamPointNode& p : points) list.InsertPoint(p.master * s.scale, p.slave);
        const CamTableResult r = ComputeCamTable(list, s.scale, type);
        ASSERT_FALSE(r.lineFallback);
        const MotionAnalysis a = Analyze(r);
        const std::vector<Figure> got = FiguresOf(r, a);
        ASSERT_EQ(a.overshoots.size(), baseAnalysis.overshoots.size());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
          const double factor = std::pow(s.scale, want[i].power);
          if (s.exact) {
            EXPECT_EQ(got[i].value, want[i].value * factor) << want[i].name;
          } else if (!want[i].tie) {
            const double size = std::max(1.0, std::abs(want[i].value));
            EXPECT_NEAR(got[i].value, want[i].value * factor, 1e-11 * size * factor)
                << want[i].name;
          }
        }
      }
    }
  }
}

TEST(MotionAnalysisScale, TableErrorAtRangesWhereIndexTimesRangeOverflows) {
  // Chords through the table masters: the drive's line is the curve, at the
  // largest ranges too (once 642 for the slave 1000 at a range of 1e306).
  const struct {
    double range, knot, slave;
  } cases[] = {
      {1e306, 5e305, 1000},
      {0x1p1023, 0x1p1022, -1},
      {1.7976931348623157e308, 0.5 * 1.7976931348623157e308, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const MotionAnalysis a = Analyze(ComputeCamTable(MakeList({{c.knot, c.slave}}), c.range, Line));
    EXPECT_LE(a.tableError.value, 1e-12 * std::abs(c.slave));
    EXPECT_GE(a.tableError.master, 0.0);
    EXPECT_LE(a.tableError.master, c.range);
  }
}

// ---------------------------------------------------------------------------
// Brute force: random profiles of every type on a dense grid.

struct RandomProfile {
  CamPointList points;
  double range;
};

RandomProfile MakeRandomProfile(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> count(1, 7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double range = 0.5 + 400 * unit(rng);
  RandomProfile p{CamPointList{}, range};
  const int n = count(rng);
  for (int i = 0; i < n; ++i) p.points.InsertPoint(range * (0.02 + 0.96 * unit(rng)), 20 * unit(rng) - 10);
  return p;
}

// Dense masters over [0, R], with every knot in (0, R) and both sides of it,
// and 2000 more inside each segment however narrow.
std::vector<double> DenseMasters(const CamTableResult& r, int count) {
  std::vector<double> m;
  for (int j = 0; j <= count; ++j) m.push_back(r.masterRange * j / count);
  for (double x : r.knotX) {
    if (x > 0 && x < r.masterRange) {
      m.insert(m.end(), {std::nextafter(x, -HUGE_VAL), x, std::nextafter(x, HUGE_VAL)});
    }
  }
  for (std::size_t s = 0; s + 1 < r.knotX.size(); ++s) {
    const double x0 = std::max(r.knotX[s], 0.0), x1 = std::min(r.knotX[s + 1], r.masterRange);
    for (int j = 1; j < 2000 && x0 < x1; ++j) m.push_back(x0 + (x1 - x0) * j / 2000);
  }
  std::sort(m.begin(), m.end());
  return m;
}

struct Sampled {
  double max = -HUGE_VAL, min = HUGE_VAL;
  void Take(double v) {
    max = std::max(max, v);
    min = std::min(min, v);
  }
};

// exact >= sampled (up to rounding) and at most `gap` beyond it: sampled every
// δ, a smooth extreme lies within δ/2 of a sample, where it differs by at most
// (δ/2)²/2 × the largest next-but-one derivative.
void ExpectBrackets(const MotionExtremes& exact, const Sampled& sampled, double rounding,
                    double gap, const char* what) {
  EXPECT_GE(exact.max.value, sampled.max - rounding) << what;
  EXPECT_LE(exact.max.value, sampled.max + gap + rounding) << what;
  EXPECT_LE(exact.min.value, sampled.min + rounding) << what;
  EXPECT_GE(exact.min.value, sampled.min - gap - rounding) << what;
}

// What a dense sampling of the profile can check of the analysis: each exact
// extreme brackets the sampled one within the sampling's gap, the table error
// likewise, and every segment that visibly leaves its band warns.
// `higherGap` is the gap allowed for acceleration and jerk, which are linear
// or constant on a cubic (0) but not on a law's rise or a quintic.
// `mayOvershoot(s)`: segment s can leave its band at all.
template <class MayOvershoot>
void ExpectDenseAgreement(const CamTableResult& r, const MotionAnalysis& a, double higherGap,
                          MayOvershoot&& mayOvershoot) {
  constexpr int kDense = 16000;
  Sampled position, velocity, acceleration, jerk;
  double tableError = 0.0;
  const std::vector<double> masters = DenseMasters(r, kDense);
  double velocityScale = 1e-300, accelerationScale = 1e-300, jerkScale = 1e-300;
  for (double m : masters) {
    const ProfilePoint p = EvaluateProfile(r, m);
    position.Take(p.position);
    velocity.Take(p.velocity);
    acceleration.Take(p.acceleration);
    jerk.Take(p.jerk);
    velocityScale = std::max(velocityScale, std::abs(p.velocity));
    accelerationScale = std::max(accelerationScale, std::abs(p.acceleration));
    jerkScale = std::max(jerkScale, std::abs(p.jerk));
    // The drive's line through the two table entries around m.
    const double step = r.masterRange / kCamTableSize;
    const int k = std::min(static_cast<int>(m / step), kCamTableSize - 1);
    const double m0 = k * r.masterRange / kCamTableSize;
    const double m1 = k + 1 == kCamTableSize ? r.masterRange
                                             : (k + 1) * r.masterRange / kCamTableSize;
    const double e0 = r.camTable[k], e1 = r.camTable[(k + 1) % kCamTableSize];
    if (m >= m0 && m <= m1) {
      tableError = std::max(tableError, std::abs(p.position - (e0 + (e1 - e0) * ((m - m0) / (m1 - m0)))));
    }
  }
  const double positionScale = std::max(std::abs(position.max), std::abs(position.min));
  const double half = r.masterRange / kDense / 2;
  ExpectBrackets(a.position, position, 1e-12 * positionScale,
                 half * half / 2 * accelerationScale, "position");
  ExpectBrackets(a.velocity, velocity, 1e-12 * velocityScale, half * half / 2 * jerkScale,
                 "velocity");
  ExpectBrackets(a.acceleration, acceleration, 1e-12 * accelerationScale,
                 higherGap * accelerationScale, "acceleration");
  ExpectBrackets(a.jerk, jerk, 1e-12 * jerkScale, higherGap * jerkScale, "jerk");
  EXPECT_GE(a.tableError.value, tableError - 1e-12 * positionScale);
  EXPECT_LE(a.tableError.value,
            tableError + 1e-12 * positionScale + half * half / 2 * accelerationScale);
  EXPECT_NEAR(std::abs(EvaluateProfile(r, a.position.max.master).position - a.position.max.value),
              0.0, 1e-12 * positionScale);

  // Overshoots: every segment sampled on its own interval.
  std::size_t warning = 0;
  for (std::size_t s = 0; s + 1 < r.knotX.size(); ++s) {
    const double x0 = r.knotX[s], x1 = r.knotX[s + 1];
    const double lo = std::min(r.knotY[s], r.knotY[s + 1]);
    const double hi = std::max(r.knotY[s], r.knotY[s + 1]);
    double farthest = 0.0, curvature = 0.0;
    for (int j = 0; j <= 2000; ++j) {
      const ProfilePoint p = EvaluateSegment(r, s, x0 + (x1 - x0) * j / 2000);
      farthest = std::max({farthest, p.position - hi, lo - p.position});
      curvature = std::max(curvature, std::abs(p.acceleration));
    }
    const double segmentHalf = (x1 - x0) / 2000 / 2;
    const double segmentGap = segmentHalf * segmentHalf / 2 * curvature;
    double tolerance = 0.0;
    for (double y : r.knotY) tolerance = std::max(tolerance, std::abs(y));
    tolerance *= 1e-9;
    if (!mayOvershoot(s)) {
      EXPECT_LE(farthest, tolerance) << "segment " << s << " cannot leave its band";
      EXPECT_FALSE(warning < a.overshoots.size() && a.overshoots[warning].from == x0 &&
                   a.overshoots[warning].to == x1)
          << "segment " << s << " warned";
    } else if (farthest > 2 * tolerance) {
      ASSERT_LT(warning, a.overshoots.size()) << "segment " << s << " missed";
      const Overshoot& o = a.overshoots[warning++];
      EXPECT_EQ(o.from, x0);
      EXPECT_EQ(o.to, x1);
      const double excursion = std::max(o.value - hi, lo - o.value);
      EXPECT_GE(excursion, farthest - 1e-12 * positionScale);
      EXPECT_LE(excursion, farthest + 1e-12 * positionScale + segmentGap);
      EXPECT_EQ(o.dwell, r.knotY[s] == r.knotY[s + 1]);
    } else if (warning < a.overshoots.size() && a.overshoots[warning].from == x0 &&
               a.overshoots[warning].to == x1) {
      ++warning;  // within two tolerances the sampling cannot tell
    }
  }
  EXPECT_EQ(warning, a.overshoots.size());
}

TEST(MotionAnalysisBruteForce, RandomProfilesOfEveryType) {
  std::mt19937_64 rng(20261216);
  MotionAnalyzer analyzer;
  CamTableComputer computer;
  for (int trial = 0; trial < 30; ++trial) {
    const RandomProfile profile = MakeRandomProfile(rng);
    for (InterpolationType type : testing::AllTypes()) {
      SCOPED_TRACE("trial " + std::to_string(trial) + " " + testing::TypeName(type));
      const CamTableResult& r = computer.Compute(profile.points, profile.range, type);
      ExpectDenseAgreement(r, analyzer.Analyze(r), 0.0,
                           [type](std::size_t) { return type != Line; });
    }
  }
}

// Resamples the table from the segments as they are now.
void Resample(CamTableResult& r) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(kCamTableSize); ++k) {
    r.camTable[k] = EvaluateProfile(r, r.sampleMaster[k]).position;
  }
}

// The quintic through both knots with the given end velocities and
// accelerations, as the matched quintic's coefficients.
void SetQuintic(CamSegments& g, std::size_t s, double h, double D, double v0, double a0,
                double v1, double a1) {
  g.b[s] = v0;
  g.c[s] = a0 / 2;
  g.d[s] = (20 * D - (8 * v1 + 12 * v0) * h - (3 * a0 - a1) * h * h) / (2 * h * h * h);
  g.e[s] = (-30 * D + (14 * v1 + 16 * v0) * h + (3 * a0 - 2 * a1) * h * h) / (2 * h * h * h * h);
  g.f[s] = (12 * D - 6 * (v1 + v0) * h + (a1 - a0) * h * h) / (2 * h * h * h * h * h);
}

// The septic through both knots with the given end velocities,
// accelerations and jerks, by a dense solve of its four higher terms.
struct EndMotion {
  double velocity, acceleration, jerk;
};
void SetSeptic(CamSegments& g, std::size_t s, double h, double D, EndMotion m0, EndMotion m1) {
  g.b[s] = m0.velocity;
  g.c[s] = m0.acceleration / 2;
  g.d[s] = m0.jerk / 6;
  // Rows: position, velocity, acceleration, jerk at h; columns t⁴..t⁷.
  std::vector<std::vector<double>> A(4, std::vector<double>(5, 0.0));
  const double rest[4] = {D - (g.b[s] * h + g.c[s] * h * h + g.d[s] * h * h * h),
                          m1.velocity - (g.b[s] + 2 * g.c[s] * h + 3 * g.d[s] * h * h),
                          m1.acceleration - (2 * g.c[s] + 6 * g.d[s] * h), m1.jerk - 6 * g.d[s]};
  for (int row = 0; row < 4; ++row) {
    for (int k = 4; k <= 7; ++k) {
      double factor = 1.0;
      for (int i = 0; i < row; ++i) factor *= k - i;
      A[row][k - 4] = factor * std::pow(h, k - row);
    }
    A[row][4] = rest[row];
  }
  const std::vector<double> terms = testing::SolveDense(std::move(A));
  g.e[s] = terms[0];
  g.f[s] = terms[1];
  g.g[s] = terms[2];
  g.h[s] = terms[3];
}

// Random laws on the segments of a fitted profile, the table sampled again
// from them: every law beside every type, independent of how laws are fitted.
void SetRandomLaws(CamTableResult& r, std::mt19937_64& rng) {
  CamSegments& g = r.segments;
  const std::size_t n = g.size();
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kMotionLaws) - 1);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  g.laws.assign(n, MotionLaw::Interpolated);
  g.e.assign(n, 0.0);
  g.f.assign(n, 0.0);
  g.g.assign(n, 0.0);
  g.h.assign(n, 0.0);
  for (std::size_t s = 0; s < n && s + 1 < r.knotX.size(); ++s) {
    const MotionLaw law = kMotionLaws[pick(rng)].law;
    const double h = r.knotX[s + 1] - r.knotX[s], D = r.knotY[s + 1] - r.knotY[s];
    g.laws[s] = law;
    if (law == MotionLaw::Line) {
      g.b[s] = D / h;
      g.c[s] = g.d[s] = 0.0;
    } else if (law == MotionLaw::Poly5) {
      const double slope = 10.0 / h;  // end values of the size of the knots' own
      SetQuintic(g, s, h, D, slope * unit(rng), slope / h * unit(rng), slope * unit(rng),
                 slope / h * unit(rng));
    } else if (law == MotionLaw::Poly7) {
      const double slope = 10.0 / h;
      SetSeptic(g, s, h, D, {slope * unit(rng), slope / h * unit(rng), slope / (h * h) * unit(rng)},
                {slope * unit(rng), slope / h * unit(rng), slope / (h * h) * unit(rng)});
    } else if (law == MotionLaw::Cycloid && unit(rng) > 0.0) {  // in motion at its ends
      const double slope = 10.0 / h;
      g.b[s] = slope * unit(rng);
      g.c[s] = slope * unit(rng);
      g.d[s] = 0.0;
    } else if (law != MotionLaw::Interpolated) {
      g.b[s] = g.c[s] = g.d[s] = 0.0;
    }
  }
  Resample(r);
}

// A law's peaks against segment s sampled densely on the stretch it covers
// (every knot lies inside (0, R) here, the last segment runs to R): each peak
// is at least the sampled one and at most the sampling's gap above it, and
// the segment reaches it at its master.
void ExpectDensePeaks(const CamTableResult& r, std::size_t s, const LawSpan& span) {
  const double lo = r.knotX[s];
  const double hi = s + 2 == r.knotX.size() ? r.masterRange : std::min(r.knotX[s + 1], r.masterRange);
  constexpr int kDense = 20000;
  std::array<double, 3> sampled{};
  for (int j = 0; j <= kDense; ++j) {
    const ProfilePoint p = EvaluateSegment(r, s, j == kDense ? hi : lo + (hi - lo) * j / kDense);
    sampled = {std::max(sampled[0], std::abs(p.velocity)), std::max(sampled[1], std::abs(p.acceleration)),
               std::max(sampled[2], std::abs(p.jerk))};
  }
  const MotionExtreme* peaks[] = {&span.velocity, &span.acceleration, &span.jerk};
  const char* names[] = {"velocity", "acceleration", "jerk"};
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(names[q]);
    const double rounding = 1e-12 * sampled[q] + 1e-300;
    EXPECT_GE(peaks[q]->value, sampled[q] - rounding);
    EXPECT_LE(peaks[q]->value, sampled[q] * (1 + 1e-4) + rounding);
    EXPECT_GE(peaks[q]->master, lo);
    EXPECT_LE(peaks[q]->master, hi);
    const ProfilePoint at = EvaluateSegment(r, s, peaks[q]->master);
    const double there[] = {at.velocity, at.acceleration, at.jerk};
    EXPECT_NEAR(std::abs(there[q]), peaks[q]->value, 1e-9 * peaks[q]->value + rounding);
  }
}

TEST(MotionAnalysisLaws, RiseBetweenDwellsPeaksAtItsCharacteristicValues) {
  // Dwell, a rise of 2 over 0.5, a Line return of slope -8: the law's own
  // peaks give the velocity maximum 2/0.5 × Cv and the acceleration ±2/0.25 × Ca.
  const double pi = std::acos(-1.0);
  const struct {
    MotionLaw law;
    double cv, ca;
  } cases[] = {
      {MotionLaw::Cycloid, 2, 2 * pi},
      {MotionLaw::Harmonic, pi / 2, pi * pi / 2},
      {MotionLaw::ModifiedSine, 4 * pi / (4 + pi), 4 * pi * pi / (4 + pi)},
      {MotionLaw::ModifiedTrapezoid, 2, 8 * pi / (pi + 2)},
      {MotionLaw::Poly345, 15.0 / 8, 10 / std::sqrt(3.0)},
      {MotionLaw::Poly4567, 35.0 / 16, 84 * std::sqrt(5.0) / 25},
      {MotionLaw::Poly5, 15.0 / 8, 10 / std::sqrt(3.0)},  // matched between dwells: 3-4-5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FindMotionLaw(c.law)->commandName);
    CamTableResult r = ComputeCamTable(MakeList({{0.25, 0}, {0.75, 2}}), 1.0, Line);
    CamSegments& g = r.segments;
    ASSERT_EQ(g.size(), 3u);
    g.laws = {MotionLaw::Line, c.law, MotionLaw::Line};
    g.e.assign(3, 0.0);
    g.f.assign(3, 0.0);
    if (c.law == MotionLaw::Poly5) {
      SetQuintic(g, 1, 0.5, 2.0, 0, 0, 0, 0);
    } else {
      g.b[1] = g.c[1] = g.d[1] = 0.0;
    }
    Resample(r);
    MotionAnalyzer analyzer;
    const MotionAnalysis& a = analyzer.Analyze(r);
    EXPECT_NEAR(a.velocity.max.value, 4 * c.cv, 1e-13 * 4 * c.cv);
    EXPECT_EQ(a.velocity.min.value, -8.0);
    EXPECT_NEAR(a.acceleration.max.value, 8 * c.ca, 1e-13 * 8 * c.ca);
    EXPECT_NEAR(a.acceleration.min.value, -8 * c.ca, 1e-13 * 8 * c.ca);
    // Symmetric rises peak in the middle.
    EXPECT_NEAR(a.velocity.max.master, 0.5, 1e-12);
    EXPECT_EQ(a.position.max.value, 2.0);
    EXPECT_TRUE(a.overshoots.empty());
    ASSERT_EQ(a.laws.size(), 3u);
    EXPECT_EQ(a.laws[1].law, c.law);
    // Each segment's own peaks: the rise's are the profile's, the dwell has
    // none, the return's chord has its slope and nothing above it.
    const LawSpan& rise = a.laws[1];
    EXPECT_NEAR(rise.velocity.value, 4 * c.cv, 1e-13 * 4 * c.cv);
    EXPECT_NEAR(rise.velocity.master, 0.5, 1e-12);
    EXPECT_NEAR(rise.acceleration.value, 8 * c.ca, 1e-13 * 8 * c.ca);
    // The larger of the acceleration's two peaks, the first one on a tie.
    const bool maxWins = a.acceleration.max.value >= -a.acceleration.min.value;
    EXPECT_EQ(rise.acceleration.value, LargestMagnitude(a.acceleration));
    EXPECT_EQ(rise.acceleration.master, maxWins ? a.acceleration.max.master : a.acceleration.min.master);
    EXPECT_EQ(a.laws[0].velocity.value, 0.0);
    EXPECT_EQ(a.laws[0].velocity.master, 0.0);
    EXPECT_EQ(a.laws[0].jerk.value, 0.0);
    EXPECT_EQ(a.laws[2].velocity.value, 8.0);
    EXPECT_EQ(a.laws[2].velocity.master, 0.75);
    EXPECT_EQ(a.laws[2].acceleration.value, 0.0);
    EXPECT_EQ(a.laws[2].jerk.value, 0.0);
  }
}

TEST(MotionAnalysisBruteForce, RandomLawsBesideEveryType) {
  std::mt19937_64 rng(141516);
  MotionAnalyzer analyzer;
  for (int trial = 0; trial < 30; ++trial) {
    const RandomProfile profile = MakeRandomProfile(rng);
    for (InterpolationType type : testing::AllTypes()) {
      SCOPED_TRACE("trial " + std::to_string(trial) + " " + testing::TypeName(type));
      CamTableResult r = ComputeCamTable(profile.points, profile.range, type);
      if (r.lineFallback) continue;
      SetRandomLaws(r, rng);
      const MotionAnalysis& a = analyzer.Analyze(r);
      ExpectDenseAgreement(r, a, 1e-4, [&](std::size_t s) {
        const MotionLaw law = r.segments.Law(s);
        return law == MotionLaw::Poly5 || law == MotionLaw::Poly7 ||
               (law == MotionLaw::Cycloid && r.segments.b[s] != 0.0) ||
               (law == MotionLaw::Cycloid && r.segments.c[s] != 0.0) ||
               (law == MotionLaw::Interpolated && type != Line);
      });
      // Every segment with a law is listed, in order, with its peaks.
      std::size_t listed = 0;
      for (std::size_t s = 0; s < r.segments.size(); ++s) {
        if (!r.segments.RowLaw(s)) continue;
        ASSERT_LT(listed, a.laws.size());
        EXPECT_EQ(a.laws[listed].from, r.knotX[s]);
        EXPECT_EQ(a.laws[listed].to, r.knotX[s + 1]);
        EXPECT_EQ(a.laws[listed].law, r.segments.Law(s));
        ExpectDensePeaks(r, s, a.laws[listed]);
        ++listed;
      }
      EXPECT_EQ(listed, a.laws.size());
    }
  }
}

// Only the rows' laws are listed: the runs between them are fitted by the
// type, Line's chords and a run that fell back included.
TEST(MotionAnalysisLaws, ListsOnlyTheRowsLaws) {
  CamPointList list;
  list.InsertPoint(90.0, 50.0);
  list.InsertPoint(180.0, 20.0, MotionLaw::Cycloid);
  list.InsertPoint(270.0, 40.0);
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 360.0, type);
    MotionAnalyzer analyzer;
    const MotionAnalysis& a = analyzer.Analyze(r);
    ASSERT_EQ(a.laws.size(), 1u);
    EXPECT_EQ(a.laws[0].law, MotionLaw::Cycloid);
    EXPECT_EQ(a.laws[0].from, 180.0);
    EXPECT_EQ(a.laws[0].to, 270.0);
  }
  // A law row of Line is listed as `line`; the Line type's chords beside it are not.
  CamPointList line;
  line.SetLaw(0, MotionLaw::Line);
  line.InsertPoint(90.0, 50.0);
  line.InsertPoint(200.0, 10.0);
  const CamTableResult r = ComputeCamTable(line, 360.0, Line);
  MotionAnalyzer analyzer;
  const MotionAnalysis& a = analyzer.Analyze(r);
  ASSERT_EQ(a.laws.size(), 1u);
  EXPECT_EQ(a.laws[0].law, MotionLaw::Line);
  EXPECT_EQ(a.laws[0].from, 0.0);
}


// An unbounded quantity names where the one below it jumps: here the
// position jumps at the seam (a point at 0 with slave 10), and the velocity
// only at 300, where a Line law meets a cycloid.
TEST(MotionAnalysisUnbounded, NamesTheJumpOfTheQuantityBelow) {
  CamPointList list;
  list.InsertPoint(0.0, 10.0);
  list.InsertPoint(100.0, 40.0);
  list.InsertPoint(200.0, -20.0, MotionLaw::Line);
  list.InsertPoint(300.0, 5.0, MotionLaw::Cycloid);
  for (InterpolationType type : testing::SplineTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 360.0, type);
    const MotionAnalysis a = Analyze(r);
    EXPECT_TRUE(a.unbounded.velocity);
    EXPECT_EQ(a.unbounded.velocityMaster, 0.0);
    EXPECT_TRUE(a.unbounded.acceleration);
    if (JumpCounts(a.seamVelocity, LargestMagnitude(a.velocity))) {
      EXPECT_EQ(a.unbounded.accelerationMaster, 0.0);
    } else {
      EXPECT_EQ(a.unbounded.accelerationMaster, 300.0);
    }
  }
  // Periodic joins S' at the seam: the velocity's only jump is at 300.
  const MotionAnalysis periodic = Analyze(ComputeCamTable(list, 360.0, SplinePeriodic));
  EXPECT_EQ(periodic.unbounded.accelerationMaster, 300.0);
}

// The first knot whose jump counts is named, not the largest jump's nor an
// earlier one below the rule. Line slopes 1, 1 + 4e-12, -2, -4, 1: the seam is
// smooth; the knot at 0.25 jumps 4e-12, 0.5 jumps -3, 0.625 +2, 0.75 +5.
TEST(MotionAnalysisUnbounded, NamesTheFirstJumpThatCounts) {
  CamPointList list;
  list.InsertPoint(0.25, 0.25);
  list.InsertPoint(0.5, 0.5 + 1e-12);
  list.InsertPoint(0.625, 0.25);
  list.InsertPoint(0.75, -0.25);
  MotionAnalyzer analyzer;
  for (int call = 0; call < 2; ++call) {  // the second call reuses the analyzer's storage
    SCOPED_TRACE(call);
    const MotionAnalysis& a = analyzer.Analyze(ComputeCamTable(list, 1.0, Line));
    EXPECT_FALSE(JumpCounts(a.seamVelocity, LargestMagnitude(a.velocity)));
    EXPECT_EQ(a.velocityJump.master, 0.75);
    EXPECT_NEAR(a.velocityJump.value, 5.0, 1e-9);
    EXPECT_TRUE(a.unbounded.acceleration);
    EXPECT_EQ(a.unbounded.accelerationMaster, 0.5);
    EXPECT_EQ(a.unbounded.jerkMaster, 0.5);
  }
  // A smooth profile after it leaves nothing of the jumps behind.
  CamPointList smooth;
  smooth.InsertPoint(0.5, 1.0);
  const MotionAnalysis& a = analyzer.Analyze(ComputeCamTable(smooth, 1.0, SplinePeriodic));
  EXPECT_EQ(a.velocityJump.value, 0.0);
  EXPECT_EQ(a.accelerationJump.value, 0.0);
  EXPECT_FALSE(a.unbounded.acceleration);
}

// ---------------------------------------------------------------------------
// The fast paths (a spline's cubics straight from their coefficients, in
// blocks) against the one segment view, segment by segment: the same figures
// to the bit, on long random profiles of every type, with and without laws.

// Every number of an analysis, as bits, in a fixed order.
std::vector<std::uint64_t> BitsOf(const MotionAnalysis& a) {
  std::vector<std::uint64_t> bits;
  auto put = [&](double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); };
  auto extreme = [&](const MotionExtreme& e) { put(e.value), put(e.master); };
  for (const MotionExtremes* e : {&a.position, &a.velocity, &a.acceleration, &a.jerk}) {
    extreme(e->max);
    extreme(e->min);
  }
  extreme(a.velocityJump);
  extreme(a.accelerationJump);
  extreme(a.tableError);
  for (double v : {a.masterRange, a.seamPosition, a.seamVelocity, a.seamAcceleration}) put(v);
  for (const Overshoot& o : a.overshoots) {
    for (double v : {o.from, o.to, o.value, o.master, o.dwell ? 1.0 : 0.0}) put(v);
  }
  const UnboundedDerivatives& u = a.unbounded;
  for (double v : {u.velocity ? 1.0 : 0.0, u.acceleration ? 1.0 : 0.0, u.jerk ? 1.0 : 0.0, u.velocityMaster,
                   u.accelerationMaster, u.jerkMaster}) {
    put(v);
  }
  for (double v : a.beyondRange) put(v);
  for (const LawSpan& l : a.laws) {
    put(l.from), put(l.to), put(static_cast<double>(l.law));
    extreme(l.velocity), extreme(l.acceleration), extreme(l.jerk);
  }
  put(static_cast<double>(a.knots)), put(a.lineFallback ? 1.0 : 0.0);
  return bits;
}

// A long profile of `shape`: 0 random slaves, 1 a sine in steps (dwells at
// equal extremes), 2 a slow ramp (a new extreme in every segment), 3 slaves
// near the top of the double range, 4 rounding-sized slaves, 5 a wiggle knot
// to knot after one wide swing, 6 a chirp whose position and velocity shrink
// as its acceleration grows (the acceleration's and the table error's
// largest move on where the position's and the velocity's stay).
CamPointList MakeLongProfile(std::mt19937_64& rng, int shape, int count, double range) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<CamPointNode> points;
  for (int i = 1; i <= count; ++i) {
    const double master = range * (i + 0.3 * (unit(rng) - 0.5)) / (count + 1.0);
    double slave = 0.0;
    switch (shape) {
      case 0: slave = 200.0 * unit(rng) - 100.0; break;
      case 1: slave = std::round(4.0 * std::sin(master * 40.0 / range)) * 25.0; break;
      case 2: slave = 1e-3 * i + 1e-5 * unit(rng); break;
      case 3: slave = 1e306 * (unit(rng) - 0.5); break;
      case 4: slave = 1e-300 * unit(rng); break;
      case 5:
        slave = i < count / 10 ? 100.0 * std::sin(master * 20.0 * std::numbers::pi / range)
                               : (i % 2 == 0 ? 2.0 : -2.0) * i / count;
        break;
      default: {
        const double k0 = 6.0 * std::numbers::pi / range, k = k0 * (1.0 + 9.0 * master / range);
        slave = 100.0 * std::pow(k0 / k, 1.5) * std::sin(k0 * (master + 4.5 * master * master / range));
        break;
      }
    }
    points.push_back({master, slave});
  }
  CamPointList list;
  list.InsertPoints(points);
  return list;
}

TEST(MotionAnalysisPaths, FastPathsGiveTheSegmentViewsFiguresToTheBit) {
  std::mt19937_64 rng(271828);
  std::uniform_int_distribution<std::size_t> pickLaw(0, std::size(kMotionLaws) - 1);
  MotionAnalyzer fast, general;
  general.UseGeneralPath(true);
  for (int trial = 0; trial < 21; ++trial) {
    const int shape = trial % 7;
    const int count = std::array{40, 300, 2500, 20000}[static_cast<std::size_t>(trial % 4)];
    const double range = trial % 4 == 0 ? 360.0 : 1.0 + 1000.0 * std::uniform_real_distribution<double>(0, 1)(rng);
    const CamPointList base = MakeLongProfile(rng, shape, count, range);
    // No law; a law on a few rows (long runs of cubics between); on every fourth.
    for (int laws = 0; laws < (count > 2500 ? 2 : 3); ++laws) {
      CamPointList list = base;
      const std::size_t every = laws == 1 ? static_cast<std::size_t>(count / 3) : 4;
      for (std::size_t row = 1; laws > 0 && row < list.RowCount(); row += every) list.SetLaw(row, kMotionLaws[pickLaw(rng)].law);
      for (InterpolationType type : testing::AllTypes()) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " laws " + std::to_string(laws) + " " +
                     testing::TypeName(type));
        const CamTableResult r = ComputeCamTable(list, range, type);
        const MotionAnalysis& reference = general.Analyze(r);
        const MotionExtreme tableError = reference.tableError;
        const std::vector<std::uint64_t> want = BitsOf(reference);
        ASSERT_EQ(BitsOf(fast.Analyze(r)), want);
        // The table error's own walk, on the cam table and on another table;
        // knots taken for unordered take no block.
        auto bits = [](const MotionExtreme& e) { return std::array{std::bit_cast<std::uint64_t>(e.value),
                                                                    std::bit_cast<std::uint64_t>(e.master)}; };
        std::vector<double> masters;
        TableMasters(r.masterRange, kCamTableSize, TableEnds::Periodic, masters);
        EXPECT_EQ(bits(LinearTableError(r, masters, r.camTable, true)), bits(tableError));
        CamTableResult unordered = r;
        unordered.knotsAscending = false;
        EXPECT_EQ(bits(TableError(r, 11, TableEnds::Inclusive)), bits(TableError(unordered, 11, TableEnds::Inclusive)));
      }
    }
  }
}

// An analyzer that keeps its storage gives every figure of a fresh one, the
// table's masters following each call's range.
TEST(MotionAnalysisStorage, AReusedAnalyzerGivesAFreshOnesFigures) {
  CamPointList list;
  list.InsertPoint(90.0, 50.0);
  list.InsertPoint(200.0, 10.0, MotionLaw::Cycloid);
  list.InsertPoint(300.0, 40.0);
  MotionAnalyzer reused;
  for (double range : {360.0, 720.0, 360.0, 1e-3, 1e300}) {
    SCOPED_TRACE(range);
    const CamTableResult r = ComputeCamTable(list, range, SplineNatural);
    MotionAnalyzer fresh;
    const MotionAnalysis& a = reused.Analyze(r);
    const MotionAnalysis& b = fresh.Analyze(r);
    EXPECT_EQ(a.tableError.value, b.tableError.value);
    EXPECT_EQ(a.tableError.master, b.tableError.master);
    EXPECT_EQ(a.velocity.max.value, b.velocity.max.value);
    EXPECT_EQ(a.velocityJump.value, b.velocityJump.value);
    EXPECT_EQ(a.unbounded.accelerationMaster, b.unbounded.accelerationMaster);
    EXPECT_EQ(a.overshoots.size(), b.overshoots.size());
  }
}

// A rise a few ulps wide has no master inside it: it is read as its chord,
// so its velocity peak is D/h, however narrow.
TEST(MotionAnalysisLaws, SliverRisePeaksAtItsChordSlope) {
  for (int ulps = 1; ulps <= 3; ++ulps) {
    SCOPED_TRACE(ulps);
    double x1 = 100.0;
    for (int i = 0; i < ulps; ++i) x1 = std::nextafter(x1, 200.0);
    CamPointList list;
    list.InsertPoint(100.0, 0.0, MotionLaw::Cycloid);
    list.InsertPoint(x1, 10.0);
    const CamTableResult r = ComputeCamTable(list, 360.0, Line);
    const MotionAnalysis a = Analyze(r);
    const double slope = 10.0 / (x1 - 100.0);
    EXPECT_EQ(a.velocity.max.value, slope);
    EXPECT_EQ(a.velocity.max.master, 100.0);
    ASSERT_EQ(a.laws.size(), 1u);
    EXPECT_EQ(a.laws[0].velocity.value, slope);
    EXPECT_EQ(EvaluateProfile(r, 100.0).position, 0.0);
    EXPECT_EQ(EvaluateProfile(r, x1).position, 10.0);
  }
}

}  // namespace
}  // namespace orvane
