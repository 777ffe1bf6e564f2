// Line samples where the chord's slope or its intermediate products overflow
// although every true value lies inside the double range: each sample is
// checked against the chord evaluated in a wider type, and the extremes stay
// finite (the graphs' axes around them: tests/app/graph_margins_test.cpp).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

struct ChordCase {
  const char* name;
  std::vector<CamPointNode> points;
  double range;
  InterpolationType type;
};

constexpr auto Line = InterpolationType::Line;
constexpr auto SplineNatural = InterpolationType::SplineNatural;
constexpr auto SplineClamped = InterpolationType::SplineClamped;

// The chord through the segment holding p, in long double: wide enough that
// nothing here overflows.
long double TrueChord(const CamTableResult& r, double p) {
  std::size_t s = 0;
  while (s + 2 < r.knotX.size() && r.knotX[s + 1] < p) ++s;
  const long double x0 = r.knotX[s], x1 = r.knotX[s + 1], y0 = r.knotY[s], y1 = r.knotY[s + 1];
  return y0 + (y1 - y0) * ((p - x0) / (x1 - x0));
}

TEST(ChordOverflow, SamplesFollowTheTrueChordAndExtremesStayFinite) {
  static_assert(std::numeric_limits<long double>::max_exponent > 1024, "needs a wider long double");
  const ChordCase cases[] = {
      {"slope overflows down to the end knot", {{0.5, 1e308}}, 1.0, Line},
      {"slope overflows across zero", {{0.5, -1.7e308}, {0.7, 1.7e308}}, 1.0, Line},
      {"largest values both ways", {{0.25, kLargest}, {0.5, -kLargest}, {0.75, kLargest}}, 1.0, Line},
      {"spline falls back to the same chords", {{0.5, 1e308}}, 1.0, SplineNatural},
      {"clamped falls back", {{0.5, -1.7e308}, {0.7, 1.7e308}}, 1.0, SplineClamped},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.name);
    CamPointList list;
    for (const CamPointNode& p : c.points) list.InsertPoint(p.master, p.slave);
    const CamTableResult r = ComputeCamTable(list, c.range, c.type);
    EXPECT_EQ(r.lineFallback, c.type != Line);
    for (int k = 0; k < kCamTableSize; ++k) {
      const long double truth = TrueChord(r, r.sampleMaster[k]);
      ASSERT_TRUE(std::isfinite(r.camTable[k])) << k;
      ASSERT_LE(std::fabs(static_cast<long double>(r.camTable[k]) - truth), 1e-13L * kLargest)
          << "sample " << k << " at " << r.sampleMaster[k];
      ASSERT_TRUE(std::isfinite(r.velocity[k])) << k;
    }
    for (double bound : {r.positionMin, r.positionMax, r.velocityMin, r.velocityMax})
      EXPECT_TRUE(std::isfinite(bound)) << bound;
  }
}

TEST(ChordOverflow, TheExamplesThatWentWrong) {
  CamPointList down;
  down.InsertPoint(0.5, 1e308);
  const CamTableResult r = ComputeCamTable(down, 1.0, Line);
  EXPECT_NEAR(r.camTable[1], 2e305, 1e292);  // master 0.001
  for (int k = 500; k < kCamTableSize; ++k) ASSERT_GT(r.camTable[k], 0.0) << k;  // no sign flip
  EXPECT_EQ(r.velocity[0], kLargest);  // 2e308 truly lies beyond: saturated

  CamPointList across;
  across.InsertPoint(0.5, -1.7e308);
  across.InsertPoint(0.7, 1.7e308);
  const CamTableResult a = ComputeCamTable(across, 1.0, Line);
  EXPECT_NEAR(a.camTable[600], 0.0, 1e-10 * kLargest);  // master 0.6: the truth is 0
}

}  // namespace
}  // namespace orvane
