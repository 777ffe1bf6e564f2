// A profile at any finite master range is the same profile at range 10,
// scaled: its samples, its derivatives and its analysis, for every type and
// for laws on segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "cam/motion_analysis.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

using enum InterpolationType;

struct Row {
  double master, slave;
  MotionLaw law = MotionLaw::Interpolated;
};

// The head's law, the rows, and the range, all at scale 1.
struct Shape {
  std::string name;
  MotionLaw headLaw;
  std::vector<Row> rows;
  double range;
};

const std::vector<Shape> kShapes = {
    {"overshooting", MotionLaw::Interpolated, {{3, -0.7}, {9, 1.1}}, 10},
    {"mixed laws",
     MotionLaw::Interpolated,
     {{1, -0.7},
      {3, 0.5, MotionLaw::Cycloid},
      {4, 1.1, MotionLaw::Poly5},
      {6, 0.9},
      {7, 0.2, MotionLaw::Line},
      {8, 0.4}},
     10},
};

CamPointList Scaled(const Shape& shape, double factor) {
  CamPointList list;
  list.SetLaw(0, shape.headLaw);
  for (const Row& row : shape.rows) list.InsertPoint(row.master * factor, row.slave, row.law);
  return list;
}

struct Factor {
  const char* name;
  double value;
  bool exact;  // a power of two: every figure scales without rounding
};

const Factor kFactors[] = {
    {"2^300", 0x1p300, true},   {"2^-300", 0x1p-300, true}, {"1e111", 1e111, false},
    {"1e299", 1e299, false},    {"1e-299", 1e-299, false},
};

// A figure that scales with the master to the power -order: equal to the
// base's times factor^-order, exactly for a power of two, else within
// `tolerance` of the base's largest value of the kind.
void ExpectScaled(double scaled, double base, double factor, int order, bool exact,
                  double tolerance, const char* what) {
  const double expected = base * std::pow(factor, -order);
  if (exact) {
    EXPECT_EQ(scaled, std::scalbn(base, -order * std::ilogb(factor))) << what;
  } else {
    EXPECT_NEAR(scaled, expected, tolerance * std::pow(factor, -order)) << what;
  }
}

bool NearAKnot(const CamTableResult& base, double master) {
  for (double x : base.knotX) {
    if (std::abs(master - x) < 1e-9 * base.masterRange) return true;
  }
  return false;
}

TEST(MasterScale, SamplesAndReportFollowTheRange) {
  for (const Shape& shape : kShapes) {
    for (InterpolationType type : testing::AllTypes()) {
      const CamTableResult base = ComputeCamTable(Scaled(shape, 1.0), shape.range, type);
      ASSERT_FALSE(base.lineFallback);
      MotionAnalyzer baseAnalyzer;
      const MotionAnalysis baseReport = baseAnalyzer.Analyze(base);
      const double largestSlave = std::max(std::abs(base.positionMax), std::abs(base.positionMin));
      const double largestVelocity = std::max(std::abs(base.velocityMax), std::abs(base.velocityMin));
      for (const Factor& f : kFactors) {
        SCOPED_TRACE(shape.name + ", " + std::string(testing::TypeName(type)) + ", masters ×" +
                     f.name);
        const CamTableResult r = ComputeCamTable(Scaled(shape, f.value), shape.range * f.value, type);
        EXPECT_FALSE(r.lineFallback);
        EXPECT_EQ(r.segments.laws, base.segments.laws);
        for (int k = 0; k < kCamTableSize; ++k) {
          SCOPED_TRACE(k);
          // Rounded masters differ at other scales, and may pass a knot the
          // base's sample did not reach: its velocity jumps there.
          if (!f.exact && NearAKnot(base, r.sampleMaster[k] / f.value)) continue;
          if (f.exact) {
            ASSERT_EQ(r.camTable[k], base.camTable[k]);
          } else {
            ASSERT_NEAR(r.camTable[k], base.camTable[k], 1e-9 * largestSlave);
          }
          ExpectScaled(r.velocity[k], base.velocity[k], f.value, 1, f.exact,
                       1e-9 * largestVelocity, "velocity");
          if (::testing::Test::HasFailure()) return;
        }
        // The one evaluation outside the samples, halfway between knots.
        for (std::size_t i = 0; i + 1 < base.knotX.size(); ++i) {
          const double middle = (base.knotX[i] + base.knotX[i + 1]) / 2;
          const ProfilePoint p = EvaluateProfile(base, middle);
          const ProfilePoint q = EvaluateProfile(r, middle * f.value);
          EXPECT_NEAR(q.position, p.position, 1e-9 * largestSlave);
          ExpectScaled(q.velocity, p.velocity, f.value, 1, false, 1e-9 * largestVelocity,
                       "velocity between knots");
          // Where factor² leaves the double range, so does the acceleration.
          if (std::isnormal(std::pow(f.value, -2))) {
            ExpectScaled(q.acceleration, p.acceleration, f.value, 2, false,
                         1e-8 * std::abs(p.acceleration) + 1e-12, "acceleration between knots");
          }
        }

        MotionAnalyzer analyzer;
        const MotionAnalysis& report = analyzer.Analyze(r);
        EXPECT_FALSE(report.lineFallback);
        EXPECT_NEAR(report.position.max.value, baseReport.position.max.value, 1e-9 * largestSlave);
        EXPECT_NEAR(report.position.min.value, baseReport.position.min.value, 1e-9 * largestSlave);
        ExpectScaled(report.position.max.master, baseReport.position.max.master, f.value, -1,
                     false, 1e-9 * shape.range, "master of the position's maximum");
        ExpectScaled(report.velocity.max.value, baseReport.velocity.max.value, f.value, 1, false,
                     1e-9 * largestVelocity, "velocity maximum");
        ExpectScaled(report.velocity.min.value, baseReport.velocity.min.value, f.value, 1, false,
                     1e-9 * largestVelocity, "velocity minimum");
        EXPECT_NEAR(report.tableError.value, baseReport.tableError.value, 1e-9 * largestSlave);
        ASSERT_EQ(report.overshoots.size(), baseReport.overshoots.size());
        for (std::size_t i = 0; i < report.overshoots.size(); ++i) {
          EXPECT_NEAR(report.overshoots[i].value, baseReport.overshoots[i].value,
                      1e-9 * largestSlave);
        }
      }
    }
  }
}

// Where even the scaled fit leaves the double range, Line is still the way out:
// for the whole profile, or with laws for the run that fails.
TEST(MasterScale, SlavesBeyondTheRangeStillFallBackToLine) {
  CamPointList list;
  list.InsertPoint(3e110, -1.7e308);
  list.InsertPoint(9e110, 1.7e308);
  for (InterpolationType type : testing::SplineTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 1e111, type);
    EXPECT_TRUE(r.lineFallback);
    EXPECT_EQ(r.segments.masterScale, 0);
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_TRUE(std::isfinite(r.camTable[k]) && std::isfinite(r.velocity[k])) << k;
    }
  }
  // With laws only the run that fails falls back; the one after the rise
  // keeps its spline, on the scaled masters.
  using enum MotionLaw;
  const Shape shape{"", Interpolated, {{0.5, 1e308}, {0.7, 0.0, Cycloid}, {0.8, 1.0}}, 1.0};
  for (const Factor& f : kFactors) {
    SCOPED_TRACE(f.name);
    const CamTableResult r = ComputeCamTable(Scaled(shape, f.value), f.value, SplineNatural);
    EXPECT_TRUE(r.lineFallback);
    EXPECT_EQ(r.segments.laws, (std::vector<MotionLaw>{Line, Line, Cycloid, Interpolated}));
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_TRUE(std::isfinite(r.camTable[k]) && std::isfinite(r.velocity[k])) << k;
    }
    // Clamped to the cycloid's velocity at its end.
    EXPECT_NEAR(EvaluateSegment(r, 3, 0.8 * f.value).velocity * f.value, 0.0, 1e-12);
  }
}


// Knots beyond 2^128 are fitted scaled first; where that is not finite the
// fit per unit is tried before any run falls back to Line.
TEST(MasterScale, FarKnotsTryTheFitPerUnitBeforeFallingBack) {
  // A run of width 1, a cycloid over 5e199 (no polynomial to overflow per
  // unit) and a Line law to the range: scaled by 2^-664, the narrow run's
  // quadratic term leaves the double range.
  CamPointList list;
  list.InsertPoint(1.0, 2.0, MotionLaw::Cycloid);
  list.InsertPoint(5e199, 3.0, MotionLaw::Line);
  for (InterpolationType type : testing::SplineTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(list, 1e200, type);
    EXPECT_FALSE(r.lineFallback);
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_TRUE(std::isfinite(r.camTable[k]) && std::isfinite(r.velocity[k])) << k;
    }
    EXPECT_EQ(EvaluateProfile(r, 1.0).position, 2.0);
  }
}

}  // namespace
}  // namespace orvane
