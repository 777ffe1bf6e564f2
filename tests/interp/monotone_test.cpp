// The monotone spline against SciPy's PchipInterpolator (values generated once
// by bench/interp/pchip_cases.py and kept here), and its defining property:
// no segment leaves the band of its two knots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "interp/monotone.h"
#include "tests/interp/fit_support.h"

namespace orvane {
namespace {

using testing::Fit;
using testing::Knots;

// The vectors run in parallel: x, y and slopes hold one entry per knot, masters and values one per
// sample. The tests index slopes by knot and values by sample without checking sizes, so a shorter
// list would be read past its end.
struct PchipCase {
  const char* name;
  std::vector<double> x, y;
  std::vector<double> slopes;         // SciPy's derivative at each knot
  std::vector<double> masters, values;  // SciPy's interpolant at a few masters
};

// In "three knots rising" the chords rise by 1 and 0.25 over widths 1 and 2. The weighted harmonic
// mean gives the middle slope 9 / (5 / 1 + 4 / 0.25) = 0.42857. At the last knot the three-point
// estimate, (5 * 0.25 - 2 * 1) / 3 = -0.25, opposes the chord, so the slope is 0.
const PchipCase kScipyCases[] = {
    {"two knots",
     {0, 2},
     {1, 4},
     {1.5, 1.5},
     {0.33333333333333331, 0.66666666666666663, 1, 1.3333333333333333, 1.6666666666666665},
     {1.5, 2, 2.5, 3, 3.5}},
    {"three knots rising",
     {0, 1, 3},
     {0, 1, 1.5},
     {1.25, 0.42857142857142855, 0},
     {0.5, 1, 1.5, 2, 2.5},
     {0.6026785714285714, 1, 1.1986607142857142, 1.3571428571428572, 1.4620535714285714}},
    {"peak",
     {0, 0.5, 1},
     {0, 1, 0},
     {4, 0, -4},
     {0.16666666666666666, 0.33333333333333331, 0.5, 0.66666666666666663, 0.83333333333333326},
     {0.55555555555555558, 0.88888888888888884, 1, 0.88888888888888895, 0.5555555555555558}},
    {"dwell rise dwell",
     {0, 90, 180, 270, 360},
     {0, 0, 50, 50, 0},
     {0, 0, 0, 0, -0.83333333333333359},
     {60, 120, 180, 240, 300},
     {0, 12.962962962962964, 50, 50, 42.592592592592588}},
    {"uneven rising",
     {0, 0.10000000000000001, 0.5, 2, 2.2000000000000002, 5},
     {0, 0.29999999999999999, 0.40000000000000002, 3, 3.1000000000000001, 3.2000000000000002},
     {3.5500000000000003, 0.55555555555555558, 0.38186034527183721, 0.68034889687018985, 0.088932806324110755, -1.3877787807814457e-17},
     {0.83333333333333337, 1.6666666666666667, 2.5, 3.3333333333333335, 4.166666666666667},
     {0.765924303273542, 2.5566897759416998, 3.12446689291188, 3.1715979779200723, 3.1941915564142715}},
    {"end overshoot limit",
     {0, 1, 1.2, 3},
     {0, 1, 5, 5.5},
     {0, 2.3841059602649008, 0.73982737361282369, 0},
     {0.5, 1, 1.5, 2, 2.5},
     {0.20198675496688739, 1, 5.191167739873042, 5.3911782266808066, 5.4799038089100653}},
    {"end sign flip",
     {0, 1, 4, 5},
     {0, 3, 2, 1.5},
     {3.8333333333333335, 0, -0.41379310344827591, -0.54166666666666663},
     {0.83333333333333337, 1.6666666666666667, 2.5, 3.3333333333333335, 4.166666666666667},
     {2.8665123456790118, 2.9214795894233951, 2.6551724137931032, 2.2930797975497845, 1.9276088229033628}},
    {"wavy",
     {-3, -1.8, -0.5, 0.40000000000000002, 1.8999999999999999, 2.5, 4},
     {1, -2, 0.5, 0.5, 3, -1, 2},
     {-4.6230769230769226, 0, 0, 0, 0, 0, 6},
     {-1.8333333333333333, -0.66666666666666652, 0.5, 1.666666666666667, 2.8333333333333339},
     {-1.9973458768597654, 0.38726209140410273, 0.5318518518518518, 2.8373388203017837, -0.96707818930041134}},
};

// Segment holding `master` (the last one whose first knot is not above it).
int SegmentOf(const std::vector<double>& x, double master) {
  // The bound i + 2 keeps the result on the last segment for a master at or beyond the last knot.
  // With knots 0, 1, 3, master 1 gives segment 1 at offset 0, and master 3 also gives segment 1.
  int i = 0;
  while (i + 2 < static_cast<int>(x.size()) && x[i + 1] <= master) ++i;
  return i;
}

TEST(MonotoneSpline, MatchesScipyPchip) {
  for (const PchipCase& c : kScipyCases) {
    SCOPED_TRACE(c.name);
    const Knots knots{c.x, c.y};
    const SegmentCoefficients s = Fit(knots, InterpolationType::SplineMonotone);
    const int n = knots.Segments();
    for (int k = 0; k <= n; ++k) {
      // A segment's b is its slope at its first knot. No segment starts at the last knot, so its
      // slope comes from the end of the segment before it.
      const double slope = k < n ? s.b[k] : testing::Slope(s, n - 1, c.x[n] - c.x[n - 1]);
      // The floor of 1 makes the tolerance absolute for small slopes; a purely relative one could
      // not be met for an expected slope of about -1.4e-17.
      EXPECT_NEAR(slope, c.slopes[k], 1e-14 * std::max(1.0, std::abs(c.slopes[k]))) << "knot " << k;
    }
    for (std::size_t j = 0; j < c.masters.size(); ++j) {
      const int i = SegmentOf(c.x, c.masters[j]);
      EXPECT_NEAR(testing::Value(s, i, c.masters[j] - c.x[i]), c.values[j], 1e-13)
          << "at " << c.masters[j];
    }
  }
}

// Every segment, sampled densely, stays between its two knots' slaves, and
// is monotone there; the knots are met.
TEST(MonotoneSpline, NeverLeavesTheBandOfItsTwoKnots) {
  // Fifty segments, then two and one: the smallest sets have a single interior knot and none at
  // all.
  std::vector<Knots> sets = {testing::IrregularKnots(), testing::IrregularKnots(2),
                             testing::IrregularKnots(1)};
  for (const PchipCase& c : kScipyCases) sets.push_back({c.x, c.y});
  for (const Knots& k : sets) {
    SCOPED_TRACE(k.Segments());
    const SegmentCoefficients s = Fit(k, InterpolationType::SplineMonotone);
    for (int i = 0; i < k.Segments(); ++i) {
      const double lo = std::min(k.y[i], k.y[i + 1]), hi = std::max(k.y[i], k.y[i + 1]);
      const double h = k.x[i + 1] - k.x[i];
      // Scales with the height of the band: a rise of 50 allows 5e-11, a flat segment 1e-12.
      const double tolerance = 1e-12 * std::max(1.0, hi - lo);
      EXPECT_NEAR(testing::Value(s, i, h), k.y[i + 1], tolerance);
      // Starting from the knot's own value makes the first sample compare with the knot.
      double previous = k.y[i];
      for (int j = 0; j <= 400; ++j) {
        const double v = testing::Value(s, i, h * j / 400);
        ASSERT_GE(v, lo - tolerance) << "segment " << i;
        ASSERT_LE(v, hi + tolerance) << "segment " << i;
        // Multiplying by the segment's total rise lets one check serve both directions: falling
        // from 50 to 0, a step of -0.1 gives +5. On a flat segment the product is 0, and only the
        // band checks constrain the curve.
        ASSERT_GE((v - previous) * (k.y[i + 1] - k.y[i]), -tolerance * tolerance) << "segment " << i;
        previous = v;
      }
    }
  }
}

// Given end slopes replace the end rule; the interior slopes stay.
TEST(MonotoneSpline, GivenEndSlopes) {
  const Knots k{{0, 1, 3, 4}, {0, 1, 3, 3.5}};
  const SegmentCoefficients own = Fit(k, InterpolationType::SplineMonotone);
  SegmentCoefficients s;
  s.Resize(3);
  // The end slope is negative although the last chord rises by 0.5, so the test requires a given
  // slope to be used as it stands, not limited to keep the segment monotone.
  const double start = 0.0, end = -0.25;
  using Ends = std::pair<const double*, const double*>;
  // A null pointer leaves that end to the built-in rule, so its slope must equal the one from the
  // plain fit.
  for (const auto& [first, last] : {Ends{&start, &end}, Ends{&start, nullptr}, Ends{nullptr, &end}}) {
    FitMonotone(3, k.x.data(), k.y.data(), first, last, s.a.data(), s.b.data(), s.c.data(),
                s.d.data());
    EXPECT_EQ(s.b[0], first != nullptr ? *first : own.b[0]);
    EXPECT_EQ(s.b[1], own.b[1]);
    EXPECT_EQ(s.b[2], own.b[2]);
    // The end slope is recomputed from b, c and d, so rounding is allowed here, while the b values
    // above must match exactly.
    EXPECT_DOUBLE_EQ(testing::Slope(s, 2, 1.0), last != nullptr ? *last : testing::Slope(own, 2, 1.0));
  }
  // One segment: the chord's slope at an end without a given slope.
  s.Resize(1);
  // Only the first two knots, (0, 0) and (1, 1), are read, so the chord's slope is 1.
  FitMonotone(1, k.x.data(), k.y.data(), nullptr, &end, s.a.data(), s.b.data(), s.c.data(),
              s.d.data());
  EXPECT_EQ(s.b[0], 1.0);
  EXPECT_DOUBLE_EQ(testing::Slope(s, 0, 1.0), end);
}

}  // namespace
}  // namespace orvane
