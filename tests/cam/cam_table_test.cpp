#include "cam/cam_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargest = std::numeric_limits<double>::max();
using enum InterpolationType;
const std::vector<InterpolationType> kAllTypes = testing::AllTypes();

CamPointList MakeList(std::initializer_list<CamPointNode> points) {
  CamPointList list;
  for (const CamPointNode& p : points) list.InsertPoint(p.master, p.slave);
  return list;
}

// The sample masters as the window's loop forms them, one addition at a time.
std::vector<double> RunningSum(double masterRange) {
  std::vector<double> p(kCamTableSize);
  const double step = masterRange / 1000.0;
  double sum = 0.0;
  for (double& v : p) {
    v = sum;
    sum = step + sum;
  }
  return p;
}

::testing::AssertionResult AllFinite(const CamTableResult& r) {
  for (int k = 0; k < kCamTableSize; ++k) {
    if (!std::isfinite(r.camTable[k]) || !std::isfinite(r.velocity[k])) {
      return ::testing::AssertionFailure() << "sample " << k << ": position " << r.camTable[k]
                                           << ", velocity " << r.velocity[k];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(CamTable, StartUpIsFlatZeroForEveryType) {
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(CamPointList{}, 1.0, type);
    EXPECT_EQ(r.knotX, (std::vector<double>{0, 1}));
    EXPECT_EQ(r.knotY, (std::vector<double>{0, 0}));
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_EQ(r.camTable[k], 0.0) << k;
      ASSERT_EQ(r.velocity[k], 0.0) << k;
    }
    EXPECT_EQ(r.positionMax, 0.0);
    EXPECT_EQ(r.positionMin, 0.0);
    EXPECT_EQ(r.velocityMin, 0.0);
    EXPECT_EQ(r.velocityMax, 0.0);
    EXPECT_EQ(r.masterRange, 1.0);
    EXPECT_FALSE(r.lineFallback);
  }
}

TEST(CamTable, SampleMastersAreARunningSum) {
  for (double range : {1.0, 3.7, -2.5, 0.0}) {
    const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), range, Line);
    const std::vector<double> expected = RunningSum(range);
    for (int k = 0; k < kCamTableSize; ++k) ASSERT_EQ(r.sampleMaster[k], expected[k]) << k;
  }
  EXPECT_EQ(ComputeCamTable(CamPointList{}, 1.0, Line).sampleMaster[500], 0.5000000000000003);
}

TEST(CamTable, LineThroughOnePointGivesTheExactTable) {
  const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), 1.0, Line);
  EXPECT_EQ(r.knotX, (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(r.knotY, (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(r.segments.b, (std::vector<double>{2, -2}));
  EXPECT_EQ(r.camTable[0], 0.0);
  EXPECT_EQ(r.camTable[1], 0.002);
  // Sample 500 lies just past the knot at 0.5, so segment 1 gives it.
  EXPECT_EQ(r.camTable[500], 0.9999999999999993);
  for (int k = 0; k < kCamTableSize; ++k) ASSERT_EQ(r.velocity[k], k < 500 ? 2.0 : -2.0) << k;
  EXPECT_EQ(r.positionMax, 1.0);
  EXPECT_EQ(r.positionMin, 0.0);
  EXPECT_FALSE(r.lineFallback);
}

TEST(CamTable, ClampedThroughOnePointStartsFlat) {
  const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), 1.0, SplineClamped);
  EXPECT_EQ(r.velocity[0], 0.0);  // zero slope at the first knot
  EXPECT_FALSE(r.lineFallback);
}

TEST(CamTable, PositionMaxCoversThePointsMinOnlyTheSamples) {
  // No sample reaches 10, the point does.
  const CamTableResult up = ComputeCamTable(MakeList({{0.0005, 10}}), 1.0, Line);
  EXPECT_EQ(up.positionMax, 10.0);

  // No sample reaches -10 either, and the point does not count for the minimum.
  const CamTableResult down = ComputeCamTable(MakeList({{0.0005, -10}}), 1.0, Line);
  EXPECT_EQ(down.positionMin, -9.994997498749374);
  EXPECT_EQ(down.positionMax, 0.0);

  // A point the samples never reach still widens the range.
  const CamTableResult beyond = ComputeCamTable(MakeList({{2, 9}}), 1.0, Line);
  EXPECT_EQ(beyond.positionMax, 9.0);
}

TEST(CamTable, SampleOnAKnotUsesTheSegmentEndingThere) {
  // Range 1000: the samples lie on whole numbers, sample 250 on the knot.
  const CamTableResult r = ComputeCamTable(MakeList({{250, 5}}), 1000.0, Line);
  EXPECT_EQ(r.sampleMaster[250], 250.0);
  EXPECT_EQ(r.camTable[250], 5.0);
  EXPECT_EQ(r.velocity[250], 5.0 / 250.0);
  EXPECT_EQ(r.velocity[251], -5.0 / 750.0);
}

TEST(CamTable, PointBeyondTheRangeLeavesEverySampleOnSegmentZero) {
  const CamTableResult r = ComputeCamTable(MakeList({{2, 1}}), 1.0, Line);
  EXPECT_EQ(r.knotX, (std::vector<double>{0, 2, 1}));
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_EQ(r.camTable[k], 0.5 * r.sampleMaster[k]) << k;
    ASSERT_EQ(r.velocity[k], 0.5) << k;
  }
}

TEST(CamTable, NegativeMasterIsPassedBySampleZero) {
  // Segment 0 ends at -1 < 0, so sample 0 uses segment 1 from (-1, 1) to (1, 0).
  const CamTableResult r = ComputeCamTable(MakeList({{-1, 1}}), 1.0, Line);
  EXPECT_EQ(r.camTable[0], 0.5);
  EXPECT_EQ(r.velocity[0], -0.5);
}

TEST(CamTable, RangeZeroWithPositivePointsIsTheHeadsSlave) {
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(MakeList({{2, 1}, {3, 4}}), 0.0, type);
    EXPECT_EQ(r.knotX, (std::vector<double>{0, 2, 3, 0}));
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_EQ(r.sampleMaster[k], 0.0) << k;
      ASSERT_EQ(r.camTable[k], 0.0) << k;
    }
    EXPECT_TRUE(AllFinite(r));
    EXPECT_EQ(r.masterRange, 0.0);
  }
}

// Knots that share a master merge before fitting; every case is checked for
// every type, since one zero-width interval spoils a whole spline.
struct MergeCase {
  const char* name;
  std::vector<CamPointNode> points;
  double range;
  std::vector<double> knotX, knotY;
  double atZero;     // the profile at sample 0, exactly
  double nearRange;  // the profile at the last sample, within 0.05
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class CamTableMergedKnots : public ::testing::TestWithParam<MergeCase> {};

TEST_P(CamTableMergedKnots, FitTheKnotsThatRemain) {
  const MergeCase& c = GetParam();
  CamPointList list;
  for (const CamPointNode& p : c.points) list.InsertPoint(p.master, p.slave);
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, c.range, type);
    EXPECT_EQ(r.knotX, c.knotX);
    EXPECT_EQ(r.knotY, c.knotY);
    EXPECT_EQ(r.segments.size(), std::max<std::size_t>(c.knotX.size() - 1, 1));
    EXPECT_TRUE(AllFinite(r));
    EXPECT_FALSE(r.lineFallback);
    EXPECT_EQ(r.camTable[0], c.atZero);
    EXPECT_NEAR(r.camTable[kCamTableSize - 1], c.nearRange, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ZeroWidthIntervals, CamTableMergedKnots,
    ::testing::Values(
        MergeCase{"PointAtMasterZeroWinsOverTheHead", {{0, 5}}, 1.0, {0, 1}, {5, 0}, 5, 0},
        MergeCase{"NegativeZeroMasterToo", {{-0.0, 5}}, 1.0, {-0.0, 1}, {5, 0}, 5, 0},
        MergeCase{"PointAtTheRangeWinsOverTheEndKnot", {{1, 3}}, 1.0, {0, 1}, {0, 3}, 0, 3},
        MergeCase{"PointsAtBothEnds", {{0, 2}, {0.5, 7}, {1, 4}}, 1.0, {0, 0.5, 1}, {2, 7, 4}, 2,
                  4},
        MergeCase{"RangeZeroAlone", {}, 0.0, {0}, {0}, 0, 0},
        MergeCase{"RangeZeroWithAPointAtZero", {{0, 6}}, 0.0, {0}, {6}, 6, 6}),
    [](const ::testing::TestParamInfo<MergeCase>& row) { return row.param.name; });

TEST(CamTable, PointAtZeroGivesTheChordExactlyForLine) {
  const CamTableResult r = ComputeCamTable(MakeList({{0, 5}}), 1.0, Line);
  const std::vector<double> p = RunningSum(1.0);
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_EQ(r.camTable[k], -5.0 * p[k] + 5.0) << k;
    ASSERT_EQ(r.velocity[k], -5.0) << k;
  }
}

TEST(CamTable, SingleKnotHasVelocityZero) {
  const CamTableResult r = ComputeCamTable(MakeList({{0, 6}}), 0.0, SplineClamped);
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_EQ(r.camTable[k], 6.0) << k;
    ASSERT_EQ(r.velocity[k], 0.0) << k;
  }
  EXPECT_EQ(r.positionMax, 6.0);
  EXPECT_EQ(r.velocityMin, 0.0);
  EXPECT_EQ(r.velocityMax, 0.0);
  EXPECT_EQ(r.masterRange, 0.0);
}

TEST(CamTable, NegativeRangeExtrapolatesTheFirstSegment) {
  // Every sample lies at or below 0, before the knot at 0.5.
  const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), -1.0, Line);
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_EQ(r.camTable[k], 2.0 * r.sampleMaster[k]) << k;
  }
  EXPECT_EQ(r.positionMin, r.camTable[999]);
  EXPECT_EQ(r.masterRange, -1.0);
}

TEST(CamTable, SegmentSearchStopsAtTheLastSegment) {
  // Every knot after the head lies below every sample: the search would run
  // off the end without its bound.
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(MakeList({{-3, 1}, {-2, 2}}), -1.0, type);
    EXPECT_TRUE(AllFinite(r));
    if (type == Line) {
      // Last segment (-2, 2) to (-1, 0), slope -2, reached from -2.
      EXPECT_EQ(r.camTable[0], -2.0 * 2.0 + 2.0);
    }
  }
}

TEST(CamTable, NanRangeReadsNoKnotOutsideAndLeavesTheExtremes) {
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(MakeList({{0.5, 1}}), kNaN, type);
    EXPECT_EQ(r.sampleMaster[0], 0.0);
    EXPECT_TRUE(std::isnan(r.sampleMaster[1]));
    EXPECT_TRUE(std::isnan(r.camTable[999]));
    // Sample 0 (at 0) is the only number; the NaN samples change no extreme.
    EXPECT_EQ(r.positionMax, 1.0);
    EXPECT_EQ(r.positionMin, 0.0);
    EXPECT_TRUE(std::isnan(r.masterRange));
    EXPECT_EQ(r.lineFallback, type != Line);
  }
}

TEST(CamTable, NanPointMasterKeepsItsSlaveInTheMaximum) {
  CamPointList list;
  list.InsertPoint(0.5, 1);
  list.InsertPoint(kNaN, 8);
  const CamTableResult r = ComputeCamTable(list, 1.0, Line);
  EXPECT_EQ(r.positionMax, 8.0);
  EXPECT_EQ(r.knotX.size(), 4u);
}

TEST(CamTable, SegmentSearchMovesOnPastANanKnot) {
  CamPointList list;
  list.InsertPoint(kNaN, 5);
  list.InsertPoint(0.5, 1);  // passes the NaN: knots 0, NaN, 0.5, 1
  const CamTableResult r = ComputeCamTable(list, 1.0, Line);
  ASSERT_EQ(r.knotX.size(), 4u);
  EXPECT_TRUE(std::isnan(r.camTable[0]));  // segment 1 starts at the NaN
  for (int k = 501; k < kCamTableSize; ++k) {
    const double t = r.sampleMaster[k] - 0.5;
    ASSERT_EQ(r.camTable[k], -2.0 * t + 1.0) << k;  // segment 2, not stuck before the NaN
  }
}

// With range 0 the end knot falls back onto the head: x runs 0, 2, 0, which
// makes each spline's equations singular.
TEST(CamTable, SingularSplineFallsBackToLine) {
  for (InterpolationType type : testing::SplineTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(MakeList({{2, 1}}), 0.0, type);
    EXPECT_TRUE(r.lineFallback);
    EXPECT_TRUE(AllFinite(r));
    EXPECT_EQ(r.knotY, (std::vector<double>{0, 1, 0}));  // the failed fit left the knots alone
    EXPECT_EQ(r.segments.b, (std::vector<double>{0.5, 0.5}));  // the chords
    EXPECT_EQ(r.camTable[0], 0.0);
    EXPECT_EQ(r.velocity[0], 0.5);
  }
}

TEST(CamTable, BackwardKnotsNeverGiveNonFiniteSamples) {
  // Points beyond the range and at negative masters, for every type.
  const std::vector<CamTableResult> results = [] {
    std::vector<CamTableResult> all;
    for (double range : {1.0, 0.5, 0.0, -1.0, -4.0}) {
      for (InterpolationType type : kAllTypes) {
        all.push_back(ComputeCamTable(MakeList({{-2, 3}, {0.25, -1}, {1, 2}, {3, 1}}), range, type));
        all.push_back(ComputeCamTable(MakeList({{2, 1}}), range, type));
        all.push_back(ComputeCamTable(MakeList({{-1, 1}, {1, 1}}), range, type));
      }
    }
    return all;
  }();
  for (std::size_t i = 0; i < results.size(); ++i) EXPECT_TRUE(AllFinite(results[i])) << "case " << i;
}

TEST(CamTable, SplineWhoseSamplesOverflowPerUnitIsFittedOnScaledMasters) {
  // Per master unit t³ overflows long before the last sample; on the masters
  // scaled by 2^-664 the spline is the one at range 1.
  const CamTableResult r = ComputeCamTable(MakeList({{5e199, 1}}), 1e200, SplineNatural);
  EXPECT_FALSE(r.lineFallback);
  EXPECT_TRUE(AllFinite(r));
  EXPECT_EQ(r.segments.masterScale, std::ilogb(1e200));
  const CamTableResult one = ComputeCamTable(MakeList({{0.5, 1}}), 1.0, SplineNatural);
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_NEAR(r.camTable[k], one.camTable[k], 1e-12) << k;
    ASSERT_NEAR(r.velocity[k] * 1e200, one.velocity[k], 1e-12) << k;
  }
}

TEST(CamTable, LineSamplesStayFiniteWhereTheCubicTermsOverflow) {
  // (t·t)·t overflows past t ≈ 5.6e102 and times the zero cubic term gives NaN;
  // the chord itself is small.
  const CamTableResult r = ComputeCamTable(MakeList({{5e199, 1}}), 1e200, Line);
  EXPECT_TRUE(AllFinite(r));
  EXPECT_FALSE(r.lineFallback);
  for (int k = 0; k < kCamTableSize; ++k) {
    const double p = r.sampleMaster[k];
    const double chord = p <= 5e199 ? p / 5e199 : (1e200 - p) / 5e199;
    ASSERT_NEAR(r.camTable[k], chord, 1e-12) << k;
  }
  EXPECT_EQ(r.velocity[0], 1.0 / 5e199);
  EXPECT_EQ(r.velocity[999], -1.0 / (1e200 - 5e199));
}

TEST(CamTable, LineSlopeBeyondTheDoubleRangeSaturates) {
  // 1e300 over 1e-310 overflows: at the first knot the position is exact, the
  // velocity the largest double.
  const CamTableResult r = ComputeCamTable(MakeList({{1e-310, 1e300}}), 1.0, Line);
  EXPECT_TRUE(AllFinite(r));
  EXPECT_EQ(r.camTable[0], 0.0);
  EXPECT_EQ(r.velocity[0], kLargest);

  // Across ±1.7e308 both differences overflow and so do the offsets from the
  // knot; the line y = x still comes out.
  const CamTableResult wide =
      ComputeCamTable(MakeList({{-1.7e308, -1.7e308}, {1.7e308, 1.7e308}}), 1.7e308, Line);
  EXPECT_TRUE(AllFinite(wide));
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_NEAR(wide.camTable[k], wide.sampleMaster[k], 1e-12 * 1.7e308) << k;
    ASSERT_EQ(wide.velocity[k], 1.0) << k;
  }
}

TEST(CamTable, UnknownTypeComputesLine) {
  const CamPointList list = MakeList({{0.5, 1}, {0.7, -2}});
  const CamTableResult line = ComputeCamTable(list, 1.0, Line);
  for (int raw : {-1, static_cast<int>(testing::FirstUnknownType()), 99}) {
    const CamTableResult r = ComputeCamTable(list, 1.0, static_cast<InterpolationType>(raw));
    EXPECT_EQ(r.camTable, line.camTable) << raw;
    EXPECT_EQ(r.velocity, line.velocity) << raw;
    EXPECT_FALSE(r.lineFallback) << raw;
  }
}

// Knots at whole-numbered samples: each spline passes through them there.
TEST(CamTable, EverySplineMeetsItsKnotsAtTheSamples) {
  const CamPointList list = MakeList({{100, 3}, {250, -2}, {400, 5}, {700, 1}, {850, 4}});
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 1000.0, type);
    EXPECT_FALSE(r.lineFallback);
    for (const CamPointNode& p : list.Points()) {
      EXPECT_NEAR(r.camTable[static_cast<int>(p.master)], p.slave, 1e-9) << p.master;
    }
    if (type == SplineClamped) {
      EXPECT_EQ(r.velocity[0], 0.0);
    }
  }
}

TEST(CamTable, ComputerCarriesNothingBetweenCalls) {
  CamTableComputer computer;
  const CamPointList big = MakeList({{-1, 4}, {0.2, 1}, {0.4, 3}, {0.6, -2}, {0.8, 5}, {3, 1}});
  const CamPointList small = MakeList({{0.5, 1}});
  const CamTableResult singular = ComputeCamTable(MakeList({{2, 1}}), 0.0, SplineNatural);
  ASSERT_TRUE(singular.lineFallback);

  computer.Compute(big, 2.0, SplineNotAKnot);
  computer.Compute(MakeList({{2, 1}}), 0.0, SplineNatural);
  const CamTableResult& again = computer.Compute(small, 1.0, SplineClamped);
  const CamTableResult fresh = ComputeCamTable(small, 1.0, SplineClamped);
  EXPECT_FALSE(again.lineFallback);
  EXPECT_EQ(again.knotX, fresh.knotX);
  EXPECT_EQ(again.segments.d, fresh.segments.d);
  EXPECT_EQ(again.camTable, fresh.camTable);
  EXPECT_EQ(again.velocity, fresh.velocity);
  EXPECT_EQ(again.positionMax, fresh.positionMax);
  EXPECT_EQ(again.velocityMin, fresh.velocityMin);
}

TEST(CamTable, ComputerReusesItsStorageForTheSameSize) {
  std::vector<CamPointNode> points;
  for (int i = 1; i <= 5000; ++i) points.push_back({i * 1e-4, std::sin(i * 1e-3)});
  CamPointList list;
  list.InsertPoints(points);

  CamTableComputer computer;
  const CamTableResult& first = computer.Compute(list, 1.0, SplineNatural);
  const double* knots = first.knotX.data();
  const double* cubic = first.segments.d.data();
  const CamTableResult& second = computer.Compute(list, 1.0, SplineNotAKnot);
  EXPECT_EQ(second.knotX.data(), knots);
  EXPECT_EQ(second.segments.d.data(), cubic);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Without laws every segment shares one law (chords for Line and after a
// fallback) and no per-segment law data is kept.
TEST(CamSegmentsWithoutLaws, OneSharedLawAndNoLawData) {
  struct Case {
    InterpolationType type;
    double point, range;
    MotionLaw law;
  } const cases[] = {
      {Line, 0.5, 1.0, MotionLaw::Line},
      {SplineNatural, 0.5, 1.0, MotionLaw::Interpolated},
      {SplinePeriodic, 0.5, 1.0, MotionLaw::Interpolated},
      {SplineNatural, 2.0, 0.0, MotionLaw::Line},  // singular: the fallback's chords
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const CamTableResult r = ComputeCamTable(MakeList({{c.point, 1.0}}), c.range, c.type);
    EXPECT_EQ(r.lineFallback, c.law == MotionLaw::Line && c.type != Line);
    EXPECT_TRUE(r.segments.laws.empty());
    EXPECT_TRUE(r.segments.e.empty() && r.segments.f.empty());
    for (std::size_t s = 0; s < r.segments.size(); ++s) EXPECT_EQ(r.segments.Law(s), c.law);
    EXPECT_EQ(SegmentFormOf(r, 0).law, c.law);
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

struct LawPoint {
  double master, slave;
  MotionLaw law = MotionLaw::Interpolated;
};

CamPointList MakeLawList(MotionLaw headLaw, std::initializer_list<LawPoint> points) {
  CamPointList list;
  list.SetLaw(0, headLaw);
  for (const LawPoint& p : points) list.InsertPoint(p.master, p.slave, p.law);
  return list;
}

// One-sided values of segment s at a master.
ProfilePoint At(const CamTableResult& r, std::size_t s, double master) {
  return EvaluateSegment(r, s, master);
}

// Dwell, rise by a law, dwell, return by the same law: every sample is the
// law's closed form, whatever the type, and the rises start and end at rest.
TEST(CamTableLaws, RestToRestRisesAreTheirClosedForms) {
  for (const MotionLawInfo& row : kMotionLaws) {
    if (!row.restToRest) continue;
    SCOPED_TRACE(std::string(row.commandName));
    const CamPointList list = MakeLawList(
        MotionLaw::Line, {{90, 0, row.law}, {180, 50, MotionLaw::Line}, {270, 50, row.law}});
    for (InterpolationType type : kAllTypes) {
      SCOPED_TRACE(type);
      const CamTableResult r = ComputeCamTable(list, 360.0, type);
      EXPECT_FALSE(r.lineFallback);
      ASSERT_EQ(r.segments.laws, (std::vector<MotionLaw>{MotionLaw::Line, row.law, MotionLaw::Line,
                                                         row.law}));
      for (int k = 0; k < kCamTableSize; ++k) {
        const double p = r.sampleMaster[k];
        double expected = 0.0, slope = 0.0;
        if (p > 90 && p <= 180) {
          const LawValues f = row.evaluate((p - 90) / 90);
          expected = 50 * f.f;
          slope = 50.0 / 90 * f.f1;
        } else if (p > 180 && p <= 270) {
          expected = 50;
        } else if (p > 270) {
          const LawValues f = row.evaluate((p - 270) / 90);
          expected = 50 - 50 * f.f;
          slope = -50.0 / 90 * f.f1;
        }
        ASSERT_NEAR(r.camTable[k], expected, 1e-12) << p;
        ASSERT_NEAR(r.velocity[k], slope, 1e-14) << p;
      }
      for (double knot : {90.0, 180.0, 270.0}) {
        const std::size_t s = ProfileSegment(r, knot);
        EXPECT_NEAR(At(r, s, knot).velocity, 0.0, 1e-15);
        EXPECT_NEAR(At(r, s + 1, knot).velocity, 0.0, 1e-15);
      }
      EXPECT_NEAR(r.velocityMax, row.evaluate(0.5).f1 * 50 / 90, 1e-12);  // peak at z = 1/2
    }
  }
}

// Runs on either side of a law segment take the law's velocity at the shared
// knot, and each type's own rule at the cycle's ends; inside a run the fit is
// as smooth as its type.
TEST(CamTableLaws, RunsAreClampedToTheirNeighboursVelocity) {
  for (MotionLaw middle : {MotionLaw::Cycloid, MotionLaw::Line, MotionLaw::Harmonic}) {
    const CamPointList list = MakeLawList(
        MotionLaw::Interpolated, {{0.2, 0.5}, {0.4, 1.0, middle}, {0.6, 3.0}, {0.8, 2.0}});
    for (InterpolationType type : testing::SplineTypes()) {
      SCOPED_TRACE(std::string(FindMotionLaw(middle)->commandName) + " " + testing::TypeName(type));
      const CamTableResult r = ComputeCamTable(list, 1.0, type);
      EXPECT_FALSE(r.lineFallback);
      const double into = At(r, 2, 0.4).velocity, outOf = At(r, 2, 0.6).velocity;
      EXPECT_NEAR(At(r, 1, 0.4).velocity, into, 1e-12);
      EXPECT_NEAR(At(r, 3, 0.6).velocity, outOf, 1e-12);
      for (double knot : {0.2, 0.8}) {
        const std::size_t s = knot < 0.5 ? 0 : 3;
        EXPECT_NEAR(At(r, s, knot).position, At(r, s + 1, knot).position, 1e-12);
        EXPECT_NEAR(At(r, s, knot).velocity, At(r, s + 1, knot).velocity, 1e-11);
        if (type != SplineMonotone) {
          EXPECT_NEAR(At(r, s, knot).acceleration, At(r, s + 1, knot).acceleration, 1e-9);
        }
        if (type == SplineNotAKnot) {
          EXPECT_NEAR(At(r, s, knot).jerk, At(r, s + 1, knot).jerk, 1e-7);
        }
      }
      const ProfilePoint start = At(r, 0, 0.0), end = At(r, 4, 1.0);
      switch (type) {
        case SplineNatural:
          EXPECT_NEAR(start.acceleration, 0.0, 1e-10);
          EXPECT_NEAR(end.acceleration, 0.0, 1e-10);
          break;
        case SplineClamped:
          EXPECT_NEAR(start.velocity, 0.0, 1e-12);
          EXPECT_NEAR(end.velocity, 0.0, 1e-12);
          break;
        case SplinePeriodic:  // one run across the seam, smooth there
          EXPECT_NEAR(start.velocity, end.velocity, 1e-10);
          EXPECT_NEAR(start.acceleration, end.acceleration, 1e-8);
          break;
        default:
          break;
      }
    }
  }
}

// Each of the quintic's six end values against its neighbours' one-sided
// values: a dwell, a run (natural beside the quintic), the seam, and another
// quintic (the slope through the knot's neighbours, acceleration 0).
TEST(CamTableLaws, QuinticMatchesItsNeighboursAtBothKnots) {
  using enum MotionLaw;
  const CamPointList list = MakeLawList(
      Poly5, {{0.2, 0.0, Line}, {0.3, 0.0, Poly5}, {0.5, 1.0, Poly5}, {0.6, 1.2}, {0.8, 1.5, Poly5}});
  for (InterpolationType type : {SplineNatural, SplineClamped, SplineMonotone,
                                 InterpolationType::Line}) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 1.0, type);
    ASSERT_EQ(r.segments.size(), 6u);
    const double R = 1.0;
    // Knot 0.3: the dwell before it. Knot 0.6: the run after it.
    for (const auto& [quintic, neighbour, knot] :
         {std::tuple{std::size_t{2}, std::size_t{1}, 0.3}, std::tuple{std::size_t{3}, std::size_t{4}, 0.6},
          std::tuple{std::size_t{5}, std::size_t{4}, 0.8}}) {
      SCOPED_TRACE(knot);
      const ProfilePoint q = At(r, quintic, knot), n = At(r, neighbour, knot);
      EXPECT_NEAR(q.position, n.position, 1e-13);
      EXPECT_NEAR(q.velocity, n.velocity, 1e-11);
      EXPECT_NEAR(q.acceleration, n.acceleration, 1e-8);
    }
    // Knot 0.5 between two quintics: the line through (0.3, 0) and (0.6, 1.2).
    for (std::size_t s : {std::size_t{2}, std::size_t{3}}) {
      EXPECT_NEAR(At(r, s, 0.5).velocity, 1.2 / 0.3, 1e-11);
      EXPECT_NEAR(At(r, s, 0.5).acceleration, 0.0, 1e-8);
    }
    // The seam: the first and the last segment are both quintics; knot 0's
    // neighbours are (0.8 − R, 1.5) and (0.2, 0), knot R's (0.8, 1.5) and (R + 0.2, 0).
    EXPECT_NEAR(At(r, 0, 0.0).velocity, (0.0 - 1.5) / (0.2 - (0.8 - R)), 1e-11);
    EXPECT_NEAR(At(r, 5, R).velocity, (0.0 - 1.5) / (R + 0.2 - 0.8), 1e-11);
    EXPECT_NEAR(At(r, 0, 0.0).acceleration, 0.0, 1e-9);
    EXPECT_NEAR(At(r, 0, 0.2).velocity, 0.0, 1e-12);  // into the dwell
    EXPECT_NEAR(At(r, 0, 0.2).acceleration, 0.0, 1e-9);
    EXPECT_EQ(r.segments.Law(4), type == InterpolationType::Line ? Line : Interpolated);
  }
}

// Between two dwells the matched quintic is the 3-4-5 law.
TEST(CamTableLaws, QuinticBetweenDwellsIsPoly345) {
  using enum MotionLaw;
  const CamTableResult r = ComputeCamTable(
      MakeLawList(Line, {{0.25, 0.0, Poly5}, {0.75, 2.0, Line}, {0.9, 2.0, Line}}), 1.0,
      SplineNatural);
  for (double z : {0.1, 0.3, 0.5, 0.77, 0.9}) {
    const ProfilePoint p = At(r, 1, 0.25 + 0.5 * z);
    const LawValues f = EvaluatePoly345(z);
    EXPECT_NEAR(p.position, 2 * f.f, 1e-13) << z;
    EXPECT_NEAR(p.velocity, 2 / 0.5 * f.f1, 1e-12) << z;
    EXPECT_NEAR(p.acceleration, 2 / 0.25 * f.f2, 1e-11) << z;
    EXPECT_NEAR(p.jerk, 2 / 0.125 * f.f3, 1e-9) << z;
  }
}

// Knots merged at the ends: a point at master 0 wins over the head with its own
// law; a point at the range loses its segment and the law with it. A run that
// cannot be fitted becomes chords on its own, the laws beside it stay.
// A law value no row has is no law.
TEST(CamTableLaws, MergedKnotsAndFallbackPerRun) {
  using enum MotionLaw;
  const CamTableResult merged = ComputeCamTable(
      MakeLawList(Cycloid, {{0.0, 0.0, Line}, {0.5, 1.0, Harmonic}, {1.0, 0.0, Poly5}}), 1.0,
      SplineNatural);
  EXPECT_EQ(merged.segments.laws, (std::vector<MotionLaw>{Line, Harmonic}));

  const CamTableResult failed = ComputeCamTable(
      MakeLawList(Interpolated, {{0.5, 1e308}, {0.7, 0.0, Cycloid}, {0.8, 1.0}}), 1.0,
      SplineNatural);
  EXPECT_TRUE(failed.lineFallback);
  EXPECT_EQ(failed.segments.laws, (std::vector<MotionLaw>{Line, Line, Cycloid, Interpolated}));
  EXPECT_TRUE(AllFinite(failed));
  EXPECT_NEAR(At(failed, 3, 0.8).velocity, 0.0, 1e-12);  // still clamped to the cycloid

  // A law value without a row in the table counts as Interpolated.
  const CamTableResult unknown = ComputeCamTable(
      MakeLawList(static_cast<MotionLaw>(std::size(kMotionLaws)), {{0.5, 1.0}}), 1.0,
      SplineNatural);
  EXPECT_TRUE(unknown.segments.laws.empty());
  EXPECT_EQ(unknown.camTable, ComputeCamTable(MakeList({{0.5, 1.0}}), 1.0, SplineNatural).camTable);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Random profiles with random laws, points also beyond the range, at master 0
// and at the range, over every type and odd ranges: the samples stay finite
// and every segment's law is one of the table's.
TEST(CamTableLaws, RandomProfilesStayFinite) {
  std::mt19937_64 random(1412);
  std::uniform_int_distribution<std::size_t> lawIndex(0, std::size(kMotionLaws) - 1);
  std::uniform_real_distribution<double> slave(-100.0, 100.0);
  for (double range : {1.0, 0.5, 0.0, -1.0, 1e-300}) {
    for (int set = 0; set < 40; ++set) {
      CamPointList list;
      list.SetLaw(0, kMotionLaws[lawIndex(random)].law);
      const int count = 1 + static_cast<int>(random() % 7);
      for (int i = 0; i < count; ++i) {
        double master = std::uniform_real_distribution<double>(-0.2, 1.2)(random);
        if (random() % 5 == 0) master = (random() % 2 == 0) ? 0.0 : range;
        list.InsertPoint(master, slave(random), kMotionLaws[lawIndex(random)].law);
      }
      for (InterpolationType type : kAllTypes) {
        SCOPED_TRACE(testing::TypeName(type) + " range " + std::to_string(range) + " set " +
                     std::to_string(set));
        const CamTableResult r = ComputeCamTable(list, range, type);
        ASSERT_TRUE(AllFinite(r));
        for (std::size_t s = 0; s < r.segments.size(); ++s) {
          ASSERT_NE(FindMotionLaw(r.segments.Law(s)), nullptr);
          const ProfilePoint p = EvaluateSegment(r, s, r.knotX[s]);
          ASSERT_TRUE(std::isfinite(p.position) && std::isfinite(p.velocity) &&
                      std::isfinite(p.acceleration) && std::isfinite(p.jerk));
        }
      }
    }
  }
}


// Periodic: the run that reaches round the seam is one run also where the
// seam's two knots hold different slaves; S' and S'' meet there, the
// position keeps its jump, and the run passes through its knots.
TEST(CamTableLaws, PeriodicRunAcrossASeamWithAJump) {
  CamPointList list;
  list.InsertPoint(0.0, 10.0);
  list.InsertPoint(100.0, 40.0);
  list.InsertPoint(200.0, -20.0, MotionLaw::Cycloid);
  list.InsertPoint(300.0, 5.0);
  const CamTableResult r = ComputeCamTable(list, 360.0, SplinePeriodic);
  const ProfilePoint start = EvaluateProfile(r, 0.0), end = EvaluateProfile(r, 360.0);
  EXPECT_EQ(start.position, 10.0);
  EXPECT_NEAR(end.position, 0.0, 1e-12);
  EXPECT_NEAR(start.velocity, end.velocity, 1e-12);
  EXPECT_NEAR(start.acceleration, end.acceleration, 1e-12);
  EXPECT_GT(std::abs(start.velocity), 1e-3);  // not a natural end cut at the seam
  EXPECT_NEAR(EvaluateProfile(r, 100.0).position, 40.0, 1e-12);
  EXPECT_NEAR(EvaluateProfile(r, 300.0).position, 5.0, 1e-12);
  // Beside the rise the run meets it at rest.
  EXPECT_NEAR(EvaluateSegment(r, 3, 300.0).velocity, 0.0, 1e-15);
}

// A harmonic rise 1e-300 wide with a natural run after it: the run is
// clamped to the rise's end velocity, which is 0, not D/h·1e-16 (±1e283).
TEST(CamTableLaws, RunBesideANarrowRiseStaysInItsBand) {
  CamPointList list;
  list.SetLaw(0, MotionLaw::Harmonic);
  list.InsertPoint(1e-300, 2.0);
  list.InsertPoint(180.0, 1.0);
  const CamTableResult r = ComputeCamTable(list, 360.0, SplineNatural);
  EXPECT_FALSE(r.lineFallback);
  for (int k = 0; k < kCamTableSize; ++k) ASSERT_LE(std::abs(r.camTable[k]), 3.0) << k;
}

}  // namespace
}  // namespace orvane
