// Velocities and accelerations set at knots: met by every segment that takes
// them, for each interpolation type, with the curve C1 everywhere and C2
// where both sides can be; poly7 and the moving cycloid against their closed
// forms by another route; a cycloid at rest bit for bit as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cam/boundary_rules.h"
#include "cam/cam_table.h"
#include "tests/interp/fit_support.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

using enum InterpolationType;
using MotionLaw::Interpolated, MotionLaw::Poly5, MotionLaw::Poly7, MotionLaw::Cycloid, MotionLaw::Poly345,
    MotionLaw::Poly4567;

struct Point {
  double master, slave;
  MotionLaw law = Interpolated;
  std::optional<double> velocity = std::nullopt, acceleration = std::nullopt;
};

CamPointList MakeList(MotionLaw headLaw, const std::vector<Point>& points) {
  CamPointList list;
  for (const Point& p : points) list.InsertPoint(p.master, p.slave, p.law);
  list.SetLaw(0, headLaw);
  for (std::size_t i = 0; i < points.size(); ++i) {
    list.SetBoundary(i + 1, {points[i].velocity, points[i].acceleration});
  }
  return list;
}

// The values just before and just after knot k (both sides evaluated at the knot).
struct Sides {
  ProfilePoint before, after;
};
Sides AtKnot(const CamTableResult& r, std::size_t k) {
  return {EvaluateSegment(r, k - 1, r.knotX[k]), EvaluateSegment(r, k, r.knotX[k])};
}

bool Near(double a, double b, double scale) { return std::abs(a - b) <= 1e-12 * scale; }

// A case: the profile and, per interior knot, which sides must meet the set
// values (the rest is continuity).
struct Case {
  std::string name;
  MotionLaw headLaw;
  std::vector<Point> points;
  // Knots (by master) where S'' must be continuous also for a spline type.
  std::vector<double> secondContinuousAt;
  // Knots where the set acceleration is met on both sides by a spline type
  // (on the law's side alone by the monotone spline).
  std::vector<double> accelerationMetAt;
};

const Case kCases[] = {
    // A set velocity inside a run splits it: both runs clamped there.
    {"split run", Interpolated, {{90, 40}, {180, 100, Interpolated, 1.2}, {270, 30}}, {90, 270}, {}},
    // A quintic takes the set values in place of its neighbour's; the run
    // beside it is clamped to the velocity.
    {"poly5 set", Interpolated,
     {{90, 40, Poly5}, {180, 100, Interpolated, 0.3, -0.01}, {270, 30}}, {90, 270}, {180}},
    // A septic beside a line (matched: velocity, acceleration and jerk 0)
    // and a quintic, both taking the values set between them.
    {"poly7 set", MotionLaw::Line,
     {{60, 30, Poly7}, {150, 120, Poly5, 0.9, 0.002}, {240, 160}, {300, 90}}, {60, 150, 240, 300}, {150}},
    // The cycloid from one velocity to another, the runs clamped to them.
    {"moving cycloid", Interpolated,
     {{100, 50, Cycloid, 0.8}, {200, 150, Interpolated, 1.1}, {280, 60}}, {280}, {}},
    // An acceleration alone where a run meets a quintic: the spline's end S''.
    {"acceleration at a run end", Interpolated,
     {{60, 20}, {120, 60, Poly5, std::nullopt, 0.004}, {240, 20}}, {60, 120}, {120}},
};

// A set value at k, or none.
const Point* SetAt(const Case& c, double master) {
  for (const Point& p : c.points) {
    if (p.master == master) return &p;
  }
  return nullptr;
}

bool Contains(const std::vector<double>& v, double x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

TEST(BoundaryValues, SetValuesAreMetAndTheCurveStaysSmoothForEveryType) {
  for (const Case& c : kCases) {
    for (InterpolationType type : testing::AllTypes()) {
      if (type == Line) continue;  // chords take no values (see cam_table.h)
      SCOPED_TRACE(c.name + ", " + testing::TypeName(type));
      const CamPointList list = MakeList(c.headLaw, c.points);
      ASSERT_TRUE(FirstBoundaryConflict(list).reason.empty());
      const CamTableResult r = ComputeCamTable(list, 360.0, type);
      ASSERT_FALSE(r.lineFallback);
      double velocityScale = 0.0, accelerationScale = 0.0;
      for (std::size_t k = 0; k < kCamTableSize; ++k) {
        velocityScale = std::max(velocityScale, std::abs(r.velocity[k]));
        accelerationScale = std::max(accelerationScale, std::abs(r.acceleration[k]));
      }
      for (std::size_t k = 1; k + 1 < r.knotX.size(); ++k) {
        const double master = r.knotX[k];
        SCOPED_TRACE("knot " + std::to_string(master));
        const Sides s = AtKnot(r, k);
        EXPECT_TRUE(Near(s.before.position, r.knotY[k], 100.0)) << s.before.position;
        EXPECT_TRUE(Near(s.after.position, r.knotY[k], 100.0)) << s.after.position;
        // C1 at every knot.
        EXPECT_TRUE(Near(s.before.velocity, s.after.velocity, velocityScale))
            << s.before.velocity << " " << s.after.velocity;
        const Point* set = SetAt(c, master);
        if (set != nullptr && set->velocity) {
          EXPECT_TRUE(Near(s.before.velocity, *set->velocity, std::abs(*set->velocity))) << s.before.velocity;
          EXPECT_TRUE(Near(s.after.velocity, *set->velocity, std::abs(*set->velocity))) << s.after.velocity;
        }
        const bool spline = type != SplineMonotone;
        if (set != nullptr && set->acceleration && Contains(c.accelerationMetAt, master)) {
          const double a = *set->acceleration;
          // The law's side always; a run's where the type has an S'' to set
          // and no velocity takes the run's one condition there.
          const bool lawAfter = r.segments.Law(k) != Interpolated;
          const double lawSide = lawAfter ? s.after.acceleration : s.before.acceleration;
          const double runSide = lawAfter ? s.before.acceleration : s.after.acceleration;
          EXPECT_TRUE(Near(lawSide, a, std::abs(a))) << lawSide;
          const bool bothLaws = r.segments.Law(k) != Interpolated && r.segments.Law(k - 1) != Interpolated;
          if ((spline && !set->velocity) || bothLaws) {
            EXPECT_TRUE(Near(runSide, a, std::abs(a))) << runSide;
          }
        }
        if (spline && Contains(c.secondContinuousAt, master)) {
          EXPECT_TRUE(Near(s.before.acceleration, s.after.acceleration, accelerationScale))
              << s.before.acceleration << " " << s.after.acceleration;
        }
      }
    }
  }
}

// The closed form of the moving cycloid, in long double.
long double CycloidPosition(long double z, long double y0, long double h, long double D, long double v0,
                            long double v1) {
  const long double pi = std::numbers::pi_v<long double>;
  const long double k = D / h - (v0 + v1) / 2;
  return y0 + h * (v0 * z + (v1 - v0) * (z * z / 2 + (std::cos(2 * pi * z) - 1) / (4 * pi * pi)) +
                   k * (z - std::sin(2 * pi * z) / (2 * pi)));
}

TEST(BoundaryValues, TheMovingCycloidIsTheClosedFormWithItsEndsMet) {
  const CamPointList list = MakeList(Interpolated, {{100, 50, Cycloid, 0.8}, {200, 150, Interpolated, 1.1}, {280, 60}});
  for (InterpolationType type : {SplineNatural, SplineMonotone}) {
    SCOPED_TRACE(testing::TypeName(type));
    const CamTableResult r = ComputeCamTable(list, 360.0, type);
    ASSERT_EQ(r.segments.Law(1), Cycloid);
    for (int i = 0; i <= 200; ++i) {
      const double master = 100.0 + i * 0.5;
      const ProfilePoint p = EvaluateSegment(r, 1, master);
      const long double exact = CycloidPosition((master - 100.0L) / 100.0L, 50, 100, 100, 0.8L, 1.1L);
      EXPECT_NEAR(p.position, static_cast<double>(exact), 1e-12 * 150) << master;
    }
    const ProfilePoint start = EvaluateSegment(r, 1, 100.0), end = EvaluateSegment(r, 1, 200.0);
    EXPECT_EQ(start.position, 50.0);
    EXPECT_EQ(end.position, 150.0);
    EXPECT_EQ(start.velocity, 0.8);
    EXPECT_EQ(end.velocity, 1.1);
    EXPECT_EQ(start.acceleration, 0.0);
    EXPECT_EQ(end.acceleration, 0.0);
  }
}

// The septic from the table against a dense solve of its eight conditions,
// with the neighbours' one-sided values where nothing is set.
TEST(BoundaryValues, Poly7IsTheSepticOfItsEightEndConditions) {
  const CamPointList list = MakeList(Interpolated, {{80, 30, Poly7, 0.4, -0.002}, {200, 140, Interpolated, 0.7}, {300, 60}});
  for (InterpolationType type : testing::SplineTypes()) {
    SCOPED_TRACE(testing::TypeName(type));
    const CamTableResult r = ComputeCamTable(list, 360.0, type);
    ASSERT_EQ(r.segments.Law(1), Poly7);
    // The start jerk is the run's one-sided jerk; the end's the run after it.
    const ProfilePoint before = EvaluateSegment(r, 0, 80.0), after = EvaluateSegment(r, 2, 200.0);
    const double h = 120.0, D = 110.0;
    const double ends[8] = {0.0, 0.4, -0.002, before.jerk, D, 0.7, after.acceleration, after.jerk};
    std::vector<std::vector<double>> A(8, std::vector<double>(9, 0.0));
    for (int row = 0; row < 8; ++row) {
      const int order = row % 4;
      const double t = row < 4 ? 0.0 : h;
      for (int k = 0; k <= 7; ++k) {
        double factor = 1.0;
        for (int i = 0; i < order; ++i) factor *= k - i;
        A[row][k] = k < order ? 0.0 : factor * std::pow(t, k - order);
      }
      A[row][8] = ends[row];
    }
    const std::vector<double> p = testing::SolveDense(std::move(A));
    for (int i = 0; i <= 24; ++i) {
      const double t = h * i / 24;
      double value = 0.0, slope = 0.0;
      for (int k = 7; k >= 0; --k) value = value * t + p[k];
      for (int k = 7; k >= 1; --k) slope = slope * t + k * p[k];
      const ProfilePoint at = EvaluateSegment(r, 1, 80.0 + t);
      EXPECT_NEAR(at.position - 30.0, value, 1e-10 * 140) << t;
      EXPECT_NEAR(at.velocity, slope, 1e-10) << t;
    }
    const ProfilePoint start = EvaluateSegment(r, 1, 80.0), end = EvaluateSegment(r, 1, 200.0);
    EXPECT_EQ(start.velocity, 0.4);
    EXPECT_EQ(start.acceleration, -0.002);
    EXPECT_NEAR(start.jerk, before.jerk, 1e-12 * std::abs(before.jerk) + 1e-18);
    EXPECT_NEAR(end.velocity, 0.7, 1e-12);
    EXPECT_NEAR(end.acceleration, after.acceleration, 1e-12 * std::abs(after.acceleration) + 1e-18);
    EXPECT_NEAR(end.jerk, after.jerk, 1e-10 * std::abs(after.jerk) + 1e-16);
  }
}

// Velocities of 0 set at a cycloid's knots are its own ends: the same bits.
TEST(BoundaryValues, ACycloidAtRestIsBitForBitTheCycloid) {
  const CamPointList plain = MakeList(Cycloid, {{180, 100, Cycloid}});
  const CamPointList atRest = MakeList(Cycloid, {{180, 100, Cycloid, 0.0}});
  CamPointList headToo = atRest;
  headToo.SetBoundary(0, {0.0, std::nullopt});
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(testing::TypeName(type));
    const CamTableResult a = ComputeCamTable(plain, 360.0, type);
    for (const CamPointList* other : {&atRest, static_cast<const CamPointList*>(&headToo)}) {
      const CamTableResult b = ComputeCamTable(*other, 360.0, type);
      EXPECT_EQ(a.camTable, b.camTable);
      EXPECT_EQ(a.velocity, b.velocity);
      EXPECT_EQ(a.acceleration, b.acceleration);
      EXPECT_EQ(a.jerk, b.jerk);
    }
  }
}

// A rest-to-rest law refuses a moving knot, naming the laws that take it;
// the cycloid takes a velocity but no acceleration.
TEST(BoundaryValues, TheRuleNamesTheLawsThatTakeTheValue) {
  struct RuleCase {
    std::string name;
    std::vector<Point> points;
    std::size_t row;
    bool acceleration;
    std::string reason;
  };
  const RuleCase cases[] = {
      {"a velocity at a rise's end", {{90, 50, Poly4567}, {180, 50, Interpolated, 0.5}}, 2, false,
       "the law Poly 4-5-6-7 starts and ends at rest; a velocity set at its knot needs Poly5 (matched), "
       "Cycloid, Poly7 (matched) or the interpolation type"},
      {"an acceleration at a cycloid's start", {{90, 50, Cycloid, 0.5, 0.01}, {180, 50}}, 1, true,
       "the law Cycloid keeps its own acceleration at its ends; an acceleration set at its knot needs "
       "Poly5 (matched), Poly7 (matched) or the interpolation type"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RowConflict conflict = FirstBoundaryConflict(MakeList(Interpolated, c.points));
    EXPECT_EQ(conflict.row, c.row);
    EXPECT_EQ(conflict.acceleration, c.acceleration);
    EXPECT_EQ(conflict.reason, c.reason);
  }
  // Line keeps its slope: a value beside it is no conflict (it shows as a jump).
  EXPECT_TRUE(FirstBoundaryConflict(MakeList(Interpolated, {{90, 50, MotionLaw::Line, 0.2, 0.1}, {180, 50}})).reason.empty());
  // The head's values meet the cycle's last segment too.
  CamPointList head = MakeList(Interpolated, {{90, 50, Poly345}});
  head.SetBoundary(0, {1.0, std::nullopt});
  EXPECT_EQ(FirstBoundaryConflict(head).row, 0u);
}

// Inside a run an acceleration alone cannot be met with S' and S'' both
// continuous: the run stays as it was, bit for bit, for every type.
TEST(BoundaryValues, AnAccelerationAloneInsideARunLeavesItAsItWas) {
  const CamPointList plain = MakeList(Interpolated, {{90, 40}, {180, 100}, {270, 30}});
  const CamPointList set = MakeList(Interpolated, {{90, 40}, {180, 100, Interpolated, std::nullopt, 0.01}, {270, 30}});
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(testing::TypeName(type));
    const CamTableResult a = ComputeCamTable(plain, 360.0, type), b = ComputeCamTable(set, 360.0, type);
    EXPECT_EQ(a.camTable, b.camTable);
    EXPECT_EQ(a.velocity, b.velocity);
    EXPECT_EQ(a.acceleration, b.acceleration);
  }
}

// The head's velocity is set at both ends of the cycle: the periodic run is
// cut at the seam and clamped there on both sides.
TEST(BoundaryValues, AVelocitySetAtTheHeadClampsBothEndsOfTheCycle) {
  CamPointList list = MakeList(Interpolated, {{90, 40}, {180, 100}, {270, 30}});
  list.SetBoundary(0, {-0.4, std::nullopt});
  for (InterpolationType type : testing::AllTypes()) {
    if (type == Line) continue;
    SCOPED_TRACE(testing::TypeName(type));
    const CamTableResult r = ComputeCamTable(list, 360.0, type);
    EXPECT_NEAR(EvaluateSegment(r, 0, 0.0).velocity, -0.4, 1e-12 * 0.4);
    EXPECT_NEAR(EvaluateSegment(r, r.segments.size() - 1, 360.0).velocity, -0.4, 1e-12 * 0.4);
  }
}

// Beside another matched law a septic meets the slope of the line through
// the knot's neighbours, acceleration 0 and jerk 0.
TEST(BoundaryValues, Poly7BesideAQuinticMeetsTheNeighboursChordAtRestInJerk) {
  const CamPointList list = MakeList(Interpolated, {{90, 40, Poly7}, {180, 100, Poly5}, {270, 30}});
  const CamTableResult r = ComputeCamTable(list, 360.0, SplineNatural);
  const Sides s = AtKnot(r, 2);
  const double chord = (30.0 - 40.0) / (270.0 - 90.0);
  EXPECT_NEAR(s.before.velocity, chord, 1e-12 * std::abs(chord));
  EXPECT_NEAR(s.after.velocity, chord, 1e-12 * std::abs(chord));
  EXPECT_NEAR(s.before.acceleration, 0.0, 1e-15);
  EXPECT_NEAR(s.after.acceleration, 0.0, 1e-15);
  EXPECT_NEAR(s.before.jerk, 0.0, 1e-15);
  // At its start it meets the run's one-sided jerk.
  const Sides start = AtKnot(r, 1);
  EXPECT_NEAR(start.after.jerk, start.before.jerk, 1e-12 * std::abs(start.before.jerk));
  EXPECT_NEAR(start.after.acceleration, start.before.acceleration, 1e-15);
}

// Knots far from 1 are fitted on scaled masters: the set values are scaled
// with them, and met per master unit all the same.
TEST(BoundaryValues, SetValuesAreMetWhereTheKnotsAreFittedScaled) {
  const double s = 0x1p150;
  const CamPointList list = MakeList(Interpolated, {{90 * s, 40 * s, Poly7, 0.4, -0.002 / s},
                                                    {180 * s, 100 * s, Cycloid, 1.2},
                                                    {270 * s, 30 * s, Interpolated, -0.5}});
  for (InterpolationType type : {SplineNatural, SplinePeriodic, SplineMonotone}) {
    SCOPED_TRACE(testing::TypeName(type));
    const CamTableResult r = ComputeCamTable(list, 360 * s, type);
    ASSERT_NE(r.segments.masterScale, 0);
    const double velocities[] = {0.4, 1.2, -0.5};
    for (std::size_t k = 1; k <= 3; ++k) {
      const Sides at = AtKnot(r, k);
      EXPECT_NEAR(at.before.velocity, velocities[k - 1], 1e-12 * std::abs(velocities[k - 1])) << k;
      EXPECT_NEAR(at.after.velocity, velocities[k - 1], 1e-12 * std::abs(velocities[k - 1])) << k;
    }
    EXPECT_NEAR(AtKnot(r, 1).after.acceleration * s, -0.002, 1e-12 * 0.002);
  }
}

}  // namespace
}  // namespace orvane
