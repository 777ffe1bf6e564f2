// ProfileEvaluator: one evaluation against each part computed on its own,
// the unbounded knots against a knot-by-knot route of their own, the scope,
// the saturating per-second values and the first of equal peaks.
#include "cam/profile_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "cam/drive_table.h"
#include "tests/allocation_counter.h"
#include "tests/cam/drive_test_support.h"

namespace orvane {
namespace {

using enum InterpolationType;
constexpr double kLargest = std::numeric_limits<double>::max();

struct Point {
  double master, slave;
  MotionLaw law = MotionLaw::Interpolated;
};

CamProfile Make(InterpolationType type, double range, std::initializer_list<Point> points,
                MotionLaw headLaw = MotionLaw::Interpolated) {
  CamProfile p;
  p.interpolation = type;
  p.masterRange = range;
  for (const Point& point : points) p.points.InsertPoint(point.master, point.slave, point.law);
  if (headLaw != MotionLaw::Interpolated) p.points.SetLaw(0, headLaw);
  return p;
}

CamProfile WithMachine(CamProfile p, double unitsPerSecond, MotionLimits limits = {}) {
  p.machine = MachineSpeed{unitsPerSecond, SpeedUnit::UnitsPerSecond, "deg", "mm", {}, {}};
  p.limits = limits;
  return p;
}

struct Case {
  std::string name;
  CamProfile profile;
};

std::vector<Case> Cases() {
  return {
      {"head alone", Make(Line, 1, {})},
      {"line law, then cycloid", Make(SplineNatural, 360, {{90, 50, MotionLaw::Cycloid}}, MotionLaw::Line)},
      {"natural, seam", Make(SplineNatural, 360, {{90, 50}, {200, 10}})},
      {"line, below 0", Make(Line, 360, {{-10, 5}, {180, 50}})},
      {"line, knots only", Make(Line, 1, {{0.25, 1}, {0.75, -1}})},
      {"point at 0", Make(Line, 1, {{0, 1}, {0.5, 2}})},
      {"point at the range", Make(SplineNatural, 1, {{0.5, 2}, {1, 1}})},
      {"clamped", Make(SplineClamped, 1, {{0.2, 1}, {0.45, 3}, {0.85, -0.5}})},
      {"periodic", Make(SplinePeriodic, 1, {{0.13, 1.7}, {0.41, -3.1}, {0.66, 2.2}, {0.9, 0.3}})},
      {"poly5 between lines", Make(SplineNotAKnot, 4, {{1, 1, MotionLaw::Poly5}, {2, 3, MotionLaw::Line}, {3, 2}})},
      {"knife at 720 deg/s",
       WithMachine(Make(SplineNatural, 360,
                        {{90, 0, MotionLaw::Poly4567}, {180, 50, MotionLaw::Line}, {270, 50, MotionLaw::Poly4567}},
                        MotionLaw::Line),
                   720, {800, 10000, 1e6})},
      {"line with limits", WithMachine(Make(Line, 360, {{90, 20}, {270, 20}}), 3, {50, 1, 1})},
      // The spline meets the line at 2 with its slope but not its curvature;
      // the two lines meet at 3 with a step of slope.
      {"acceleration steps first", Make(SplinePeriodic, 5, {{1, 1}, {2, 2, MotionLaw::Line}, {3, 1, MotionLaw::Line}, {4, 2}})},
      {"beyond the range, monotone", Make(SplineMonotone, 2, {{0.5, 1}, {2.5, 1}, {3, 0}})},
  };
}

// The knots where the quantity below jumps, walked again from the segments:
// each interior knot of ascending knots compared from both sides, and the
// seam as the profile's ends.
std::vector<UnboundedKnot> KnotByKnot(const CamTableResult& t, const MotionAnalysis& a) {
  std::vector<UnboundedKnot> knots;
  const double range = t.masterRange;
  const ProfilePoint start = EvaluateProfile(t, 0.0), end = EvaluateProfile(t, range);
  const double p = LargestMagnitude(a.position), v = LargestMagnitude(a.velocity), c = LargestMagnitude(a.acceleration);
  if (JumpCounts(end.position - start.position, p)) {
    knots.push_back({0.0, true, MotionQuantity::Position});
  } else if (JumpCounts(end.velocity - start.velocity, v)) {
    knots.push_back({0.0, true, MotionQuantity::Velocity});
  } else if (JumpCounts(end.acceleration - start.acceleration, c)) {
    knots.push_back({0.0, true, MotionQuantity::Acceleration});
  }
  for (std::size_t i = 1; i + 1 < t.knotX.size(); ++i) {
    const double x = t.knotX[i];
    if (!(x > 0.0 && x < range)) continue;
    const ProfilePoint left = EvaluateSegment(t, i - 1, x), right = EvaluateSegment(t, i, x);
    if (JumpCounts(right.velocity - left.velocity, v)) {
      knots.push_back({x, false, MotionQuantity::Velocity});
    } else if (JumpCounts(right.acceleration - left.acceleration, c)) {
      knots.push_back({x, false, MotionQuantity::Acceleration});
    }
  }
  return knots;
}

// The six decimals count: a rise of 0.0005 written to six decimals runs far
// from the unrounded table's error, and the figure is that of the file's own
// numbers read back (a dense brute force over them, wrap included).
TEST(ProfileEvaluator, WrittenTableErrorIsThatOfTheSixDecimalsSaveWrites) {
  ProfileEvaluator evaluator;
  for (const double rise : {50.0, 0.05, 0.0005}) {
    SCOPED_TRACE(rise);
    const CamProfile p = Make(SplineNatural, 360.0,
                              {{0.0, 0.0}, {60.0, 0.0}, {150.0, rise, MotionLaw::ModifiedSine},
                               {240.0, rise}, {330.0, 0.0, MotionLaw::ModifiedSine}});
    const ProfileResult& r = evaluator.Evaluate(p);
    const DriveTable saved = SavedCamTable(r.Table());
    const double dense = testing::DenseWrittenError(r.Table(), saved, false);
    EXPECT_NEAR(r.WrittenTableError().value, dense, 1e-9 * std::max(dense, 1e-12));
    EXPECT_GE(r.WrittenTableError().master, 0.0);
    EXPECT_LE(r.WrittenTableError().master, 360.0);
    if (rise < 1.0) {
      EXPECT_GT(r.WrittenTableError().value, 1.5 * r.Analysis().tableError.value);
    }
    const ProfileResult& tableOnly = evaluator.Evaluate(p, EvaluationScope::TableOnly);
    EXPECT_EQ(tableOnly.WrittenTableError().value, 0.0);
    EXPECT_EQ(tableOnly.WrittenTableError().master, 0.0);
  }
}

TEST(ProfileEvaluator, OneEvaluationGivesWhatEachPartGivesOnItsOwn) {
  ProfileEvaluator evaluator;  // one for all: each call starts afresh
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const CamProfile& p = c.profile;
    const ProfileResult& r = evaluator.Evaluate(p);
    const CamTableResult table = ComputeCamTable(p.points, p.masterRange, p.interpolation);
    EXPECT_EQ(r.Table().camTable, table.camTable);
    EXPECT_EQ(r.Table().velocity, table.velocity);
    EXPECT_EQ(r.Table().knotX, table.knotX);
    MotionAnalyzer analyzer;
    const MotionAnalysis& a = analyzer.Analyze(table);
    EXPECT_EQ(r.Analysis().velocity.max.value, a.velocity.max.value);
    EXPECT_EQ(r.Analysis().acceleration.min.master, a.acceleration.min.master);
    EXPECT_EQ(r.Analysis().tableError.value, a.tableError.value);
    EXPECT_EQ(r.Analysis().beyondRange, a.beyondRange);
    EXPECT_EQ(r.Analysis().laws.size(), a.laws.size());
    EXPECT_EQ(r.Analysis().unbounded.jerk, a.unbounded.jerk);
    const MotionExtreme written = WrittenTableError(table, SavedCamTable(table), TableInterpolation::Linear);
    EXPECT_EQ(r.WrittenTableError().value, written.value);
    EXPECT_EQ(r.WrittenTableError().master, written.master);

    ASSERT_EQ(r.physical.has_value(), p.machine.has_value());
    const double omega = p.machine ? p.machine->MasterUnitsPerSecond(p.masterRange) : 1.0;
    if (r.physical) {
      const PhysicalMotion expected = PhysicalExtremes(a, omega);
      EXPECT_EQ(r.physical->masterSpeed, omega);
      EXPECT_EQ(r.physical->jerk.min.value, expected.jerk.min.value);
      EXPECT_EQ(r.physical->acceleration.max.master, expected.acceleration.max.master);
    }
    for (int k = 0; k < kCamTableSize; ++k) {
      ASSERT_EQ(r.perSecond.velocity[k], PhysicalValue(table.velocity[k], omega, 1)) << k;
      ASSERT_EQ(r.perSecond.acceleration[k], PhysicalValue(table.acceleration[k], omega, 2)) << k;
      ASSERT_EQ(r.perSecond.jerk[k], PhysicalValue(table.jerk[k], omega, 3)) << k;
    }
    EXPECT_EQ(&r.Shown(3), &r.perSecond.jerk);

    const std::vector<LimitCheck> checks = CheckLimits(a, omega, p.limits);
    ASSERT_EQ(r.limits.size(), p.machine ? checks.size() : 0u);
    for (std::size_t i = 0; i < r.limits.size(); ++i) {
      EXPECT_EQ(r.limits[i].quantity, checks[i].quantity);
      EXPECT_EQ(r.limits[i].peak, checks[i].peak);
      EXPECT_EQ(r.limits[i].ok, checks[i].ok);
      EXPECT_EQ(r.limits[i].unbounded, checks[i].unbounded);
      EXPECT_LE(r.limits[i].master, checks[i].master);  // the first of equal peaks
    }

    // The readout's values: the profile there, per second with a speed.
    for (const double master : {0.0, p.masterRange / 3, p.masterRange}) {
      const ProfilePoint at = r.At(master), plain = EvaluateProfile(table, master);
      EXPECT_EQ(at.position, plain.position);
      EXPECT_EQ(at.jerk, PhysicalValue(plain.jerk, omega, 3));
    }
  }
}

TEST(ProfileEvaluator, UnboundedKnotsAreTheAnalysissFlagsPlaceByPlace) {
  ProfileEvaluator evaluator;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const ProfileResult& r = evaluator.Evaluate(c.profile);
    const std::vector<UnboundedKnot> expected = KnotByKnot(r.Table(), r.Analysis());
    ASSERT_EQ(r.UnboundedKnots().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(r.UnboundedKnots()[i].master, expected[i].master);
      EXPECT_EQ(r.UnboundedKnots()[i].seam, expected[i].seam);
      EXPECT_EQ(r.UnboundedKnots()[i].jumping, expected[i].jumping);
    }
    const UnboundedDerivatives& u = r.Analysis().unbounded;
    const struct {
      MotionQuantity quantity;
      bool unbounded;
      double master;
    } flags[] = {{MotionQuantity::Velocity, u.velocity, u.velocityMaster},
                 {MotionQuantity::Acceleration, u.acceleration, u.accelerationMaster},
                 {MotionQuantity::Jerk, u.jerk, u.jerkMaster}};
    for (const auto& f : flags) {
      SCOPED_TRACE(QuantityName(f.quantity));
      // From the flags, and from the list.
      const std::optional<UnboundedKnot> first = r.FirstUnbounded(f.quantity);
      const std::vector<UnboundedKnot>& all = r.UnboundedKnots();
      const auto listed = std::find_if(all.begin(), all.end(), [&](const UnboundedKnot& k) { return k.Leaves(f.quantity); });
      ASSERT_EQ(first.has_value(), f.unbounded);
      ASSERT_EQ(listed != all.end(), f.unbounded);
      if (first) {
        EXPECT_EQ(first->master, f.master);
        EXPECT_EQ(listed->master, f.master);
        EXPECT_EQ(first->seam, listed->seam);
        EXPECT_EQ(first->jumping, listed->jumping);
      }
    }
  }
}

TEST(ProfileEvaluator, NamedFaultsEachInTheirPlace) {
  ProfileEvaluator evaluator;
  // The head's line steps into the cycloid at 90, and back at the seam.
  const ProfileResult& lawStep = evaluator.Evaluate(Cases()[1].profile);
  ASSERT_EQ(lawStep.UnboundedKnots().size(), 2u);
  EXPECT_TRUE(lawStep.UnboundedKnots()[0].seam);
  EXPECT_EQ(lawStep.UnboundedKnots()[1].master, 90.0);
  EXPECT_EQ(lawStep.UnboundedKnots()[1].jumping, MotionQuantity::Velocity);
  EXPECT_NEAR(lawStep.jumps.velocity.value, 50.0 / 90.0, 1e-12);
  EXPECT_EQ(lawStep.jumps.velocity.master, 90.0);
  // A natural spline's velocity jumps at the seam alone.
  const ProfileResult& seam = evaluator.Evaluate(Cases()[2].profile);
  ASSERT_EQ(seam.UnboundedKnots().size(), 1u);
  EXPECT_TRUE(seam.UnboundedKnots()[0].seam);
  EXPECT_EQ(seam.UnboundedKnots()[0].jumping, MotionQuantity::Velocity);
  EXPECT_EQ(seam.jumps.velocity.value, 0.0);  // a C2 spline's residue
  EXPECT_EQ(seam.jumps.velocity.master, 0.0);
  EXPECT_NE(seam.jumps.seamVelocity, 0.0);
  // The jerk loses its bound first where the acceleration alone steps.
  const ProfileResult& steps = evaluator.Evaluate(Cases()[12].profile);
  const std::optional<UnboundedKnot> jerk = steps.FirstUnbounded(MotionQuantity::Jerk);
  const std::optional<UnboundedKnot> acceleration = steps.FirstUnbounded(MotionQuantity::Acceleration);
  ASSERT_TRUE(jerk && acceleration);
  EXPECT_EQ(jerk->master, 2.0);
  EXPECT_EQ(jerk->jumping, MotionQuantity::Acceleration);
  EXPECT_EQ(acceleration->master, 3.0);
  EXPECT_EQ(acceleration->jumping, MotionQuantity::Velocity);
  // Below 0 is beyond the range too.
  EXPECT_EQ(evaluator.Evaluate(Cases()[3].profile).Analysis().beyondRange, std::vector<double>{-10.0});
  // The knife's rise and return reach one acceleration peak: the rise's is named.
  const ProfileResult& knife = evaluator.Evaluate(Cases()[10].profile);
  ASSERT_EQ(knife.limits.size(), 3u);
  EXPECT_FALSE(knife.limits[1].ok);
  EXPECT_NEAR(knife.limits[1].master, 90.0 + 90.0 * (1.0 - std::sqrt(0.2)) / 2.0, 1e-9);
}

// Every peak beyond a limit, not only the first: the knife's poly 4-5-6-7
// rise and return exceed the acceleration limit at each of their two
// acceleration peaks, z = (1 -+ sqrt(0.2)) / 2 of each law's width.
TEST(ProfileEvaluator, EveryPeakBeyondALimitIsListed) {
  ProfileEvaluator evaluator;
  const ProfileResult& knife = evaluator.Evaluate(Cases()[10].profile);
  const double z = (1.0 - std::sqrt(0.2)) / 2.0;
  const double masters[] = {90 + 90 * z, 180 - 90 * z, 270 + 90 * z, 360 - 90 * z};
  const double signs[] = {1, -1, -1, 1};
  std::vector<ExceedingPeak> acceleration;
  for (const ExceedingPeak& p : knife.exceeding) {
    const LimitCheck& check = knife.limits[static_cast<std::size_t>(p.quantity) - 1];
    EXPECT_FALSE(check.ok);
    EXPECT_GT(std::fabs(p.value), check.limit);
    if (p.quantity == MotionQuantity::Acceleration) acceleration.push_back(p);
  }
  ASSERT_EQ(acceleration.size(), 4u);
  const double peak = *knife.limits[1].peak;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The samples are 0.36 apart; the check's own peak is exact.
    EXPECT_NEAR(acceleration[i].master, masters[i], i == 0 ? 1e-9 : 0.36);
    EXPECT_NEAR(acceleration[i].value, signs[i] * peak, peak * 1e-3);
  }
  // Limits that hold, or a profile without a machine: nothing.
  EXPECT_TRUE(evaluator.Evaluate(Cases()[0].profile).exceeding.empty());
  CamProfile held = Cases()[10].profile;
  held.limits = {1e9, 1e9, 1e12};
  EXPECT_TRUE(evaluator.Evaluate(held).exceeding.empty());
}

TEST(ProfileEvaluator, TheTableAloneLeavesTheRestEmpty) {
  ProfileEvaluator evaluator;
  const CamProfile knife = Cases()[10].profile;
  ASSERT_FALSE(evaluator.Evaluate(knife).limits.empty());
  const ProfileResult& r = evaluator.Evaluate(knife, EvaluationScope::TableOnly);
  EXPECT_EQ(r.Table().camTable, ComputeCamTable(knife.points, knife.masterRange, knife.interpolation).camTable);
  EXPECT_EQ(r.Analysis().knots, 0u);
  EXPECT_TRUE(r.Analysis().laws.empty());
  EXPECT_FALSE(r.physical.has_value());
  EXPECT_TRUE(r.limits.empty());
  EXPECT_TRUE(r.UnboundedKnots().empty());
  EXPECT_EQ(r.perSecond.jerk, r.Table().jerk);
  EXPECT_EQ(r.PerSecond(2.5, 3), 2.5);
  EXPECT_TRUE(evaluator.TableComputed());
}

TEST(ProfileEvaluator, PerSecondValuesSaturateAndANaNReadsZero) {
  ProfileEvaluator evaluator;
  const CamProfile huge = WithMachine(Cases()[2].profile, 1e120);
  const ProfileResult& r = evaluator.Evaluate(huge);
  bool saturated = false;
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_TRUE(std::isfinite(r.perSecond.jerk[k])) << k;
    saturated = saturated || std::abs(r.perSecond.jerk[k]) == kLargest;
  }
  EXPECT_TRUE(saturated);
  EXPECT_EQ(std::abs(r.physical->jerk.max.value), kLargest);
  // An infinite speed times a zero derivative.
  const ProfileResult& flat =
      evaluator.Evaluate(WithMachine(Make(Line, 1, {}), std::numeric_limits<double>::infinity()));
  EXPECT_EQ(flat.perSecond.velocity[5], 0.0);
  EXPECT_EQ(flat.PerSecond(0.0, 2), 0.0);
}

// A second evaluation of the same profile finds its storage in place.
TEST(ProfileEvaluator, KeepsItsStorageBetweenCalls) {
  ProfileEvaluator evaluator;
  CamProfile line = Make(Line, 1000, {});
  for (int i = 1; i < 1000; ++i) line.points.InsertPoint(i, (i * 37) % 11);
  const CamProfile machine = WithMachine(line, 2.0, {1, 1, 1});
  (void)evaluator.Evaluate(machine);
  const long before = testing::AllocationCount();
  const ProfileResult& again = evaluator.Evaluate(machine);
  EXPECT_EQ(testing::AllocationCount(), before);
  EXPECT_GT(again.UnboundedKnots().size(), 500u);
}

TEST(LimitChecks, PeaksEqualButForTheirLastBitsNameTheFirstMaster) {
  const double peak = 0.04637770619999565;
  const struct {
    const char* name;
    double max, min;
    double master;
  } cases[] = {
      {"one ulp below, earlier", std::nextafter(peak, 0.0), -peak, 114.875},
      {"equal", peak, -peak, 114.875},
      {"four ulps", peak, -(peak + 4 * (std::nextafter(peak, 1.0) - peak)), 114.875},
      {"clearly smaller", peak * (1 - 1e-12), -peak, 294.875},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MotionAnalysis a;
    a.acceleration = {{c.max, 114.875}, {c.min, 294.875}};
    const std::vector<LimitCheck> checks = CheckLimits(a, 1.0, MotionLimits{std::nullopt, 0.01, std::nullopt});
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].master, c.master);
    EXPECT_EQ(checks[0].peak, std::max(std::abs(c.max), std::abs(c.min)));
  }
}

// A spreadsheet's table of a modified-sine cam, one row a degree: a dwell to
// 3, the rise to 180, the return to 357 and a dwell to 360, each slave rounded
// to six decimals as the sheet holds it. The natural spline through it leaves
// a seam velocity step of about 1.8e-8 mm/deg (3.6e-8 of the peak velocity;
// 13 µm/s at 720 deg/s): a residue of the fit, not a motion.
double ModifiedSine(double t) {
  constexpr double kPi = 3.14159265358979323846;
  const double scale = 4.0 + kPi;
  if (t < 0.125) return (kPi * t - std::sin(4.0 * kPi * t) / 4.0) / scale;
  if (t < 0.875) return (2.0 + kPi * t - 9.0 / 4.0 * std::sin(kPi / 3.0 + 4.0 * kPi * t / 3.0)) / scale;
  return (4.0 + kPi * t - std::sin(4.0 * kPi * t) / 4.0) / scale;
}

CamProfile SpreadsheetModifiedSine(double lift) {
  CamProfile p;
  p.interpolation = SplineNatural;
  p.masterRange = 360.0;
  for (int degree = 0; degree <= 360; ++degree) {
    const double t = std::clamp(degree <= 180 ? (degree - 3) / 177.0 : (357 - degree) / 177.0, 0.0, 1.0);
    const double slave = std::round(lift * ModifiedSine(t) * 1e6) / 1e6;
    p.points.InsertPoint(degree, slave);
  }
  return p;
}

TEST(StepVerdicts, ASixDecimalTablesSeamResidueIsNoJump) {
  // 120 cycles/min of 360 deg: 720 deg/s.
  CamProfile p = SpreadsheetModifiedSine(50.0);
  p.machine = MachineSpeed{120.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  p.limits = {1e3, 1e5, 1e8};
  ProfileEvaluator evaluator;
  {
    const ProfileResult& r = evaluator.Evaluate(p);
    const MotionAnalysis& a = r.Analysis();
    ASSERT_GT(std::abs(a.seamVelocity), 1e-8);  // the step is there...
    ASSERT_LT(std::abs(a.seamVelocity), 3e-8);  // ...and a residue
    EXPECT_NEAR(LargestMagnitude(a.velocity), 1.76 * 50.0 / 177.0, 5e-3);  // the law's peak
    EXPECT_FALSE(a.unbounded.acceleration);
    EXPECT_FALSE(a.unbounded.jerk);
    EXPECT_EQ(r.jumps.seamVelocity, 0.0);
    EXPECT_TRUE(r.UnboundedKnots().empty());
    ASSERT_EQ(r.limits.size(), 3u);
    for (const LimitCheck& check : r.limits) {
      SCOPED_TRACE(QuantityName(check.quantity));
      EXPECT_FALSE(check.unbounded);
      EXPECT_FALSE(check.fromStep);
      EXPECT_TRUE(check.ok);
    }
  }
  // A machine that asks for the old, tighter tolerance sees the step again.
  p.machine->jumpTolerance = 1e-9;
  {
    const ProfileResult& r = evaluator.Evaluate(p);
    EXPECT_TRUE(r.Analysis().unbounded.acceleration);
    EXPECT_EQ(r.jumps.seamVelocity, r.Analysis().seamVelocity);
    ASSERT_FALSE(r.UnboundedKnots().empty());
    EXPECT_TRUE(r.UnboundedKnots().front().seam);
    EXPECT_TRUE(r.limits[1].unbounded);
    EXPECT_FALSE(r.limits[1].ok);
  }
  // With a cycle time the same step is a finite acceleration far below the
  // curve's own peak: the verdict stands on the curve.
  p.machine->cycleTime = 1e-3;
  {
    const ProfileResult& r = evaluator.Evaluate(p);
    for (const LimitCheck& check : r.limits) {
      SCOPED_TRACE(QuantityName(check.quantity));
      EXPECT_FALSE(check.unbounded);
      EXPECT_TRUE(check.ok);
    }
    EXPECT_FALSE(r.limits[1].fromStep);
    EXPECT_EQ(r.limits[1].peak, r.physical->acceleration.max.value > -r.physical->acceleration.min.value
                                    ? r.physical->acceleration.max.value
                                    : -r.physical->acceleration.min.value);
  }
}

TEST(StepVerdicts, ACycleTimeRatesEachStepAsTheNextQuantity) {
  // Line through (0,0) (90,9) (360,0) at ω = 2 deg/s: the velocity is 0.1 then
  // -1/30 mm/deg, a step of -2/15 at 90 and of 2/15 at the seam.
  const double omega = 2.0, cycle = 0.004;
  CamProfile p = WithMachine(Make(Line, 360, {{0, 0}, {90, 9}, {360, 0}}), omega, {1e9, 1e9, 1e9});
  p.machine->cycleTime = cycle;
  ProfileEvaluator evaluator;
  const ProfileResult& r = evaluator.Evaluate(p);
  const double step = 0.1 + 1.0 / 30.0;
  const struct {
    MotionQuantity quantity;
    double peak;
    bool fromStep;
  } rows[] = {
      {MotionQuantity::Velocity, 0.1 * omega, false},                  // the curve's own
      {MotionQuantity::Acceleration, step * omega / cycle, true},      // Δv·ω/T
      {MotionQuantity::Jerk, step * omega / (cycle * cycle), true},    // the ramp's corners, Δv·ω/T²
  };
  ASSERT_EQ(r.limits.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(QuantityName(rows[i].quantity));
    const LimitCheck& check = r.limits[i];
    EXPECT_FALSE(check.unbounded);
    ASSERT_TRUE(check.peak);
    EXPECT_NEAR(*check.peak, rows[i].peak, 1e-12 * rows[i].peak);
    EXPECT_EQ(check.fromStep, rows[i].fromStep);
    if (rows[i].fromStep) {
      EXPECT_EQ(check.master, 0.0);  // the seam's step comes first at an equal size
    }
    EXPECT_TRUE(check.ok);
  }
  // A limit below the rated step fails it, with a peak, never as unbounded.
  p.limits.acceleration = 0.5 * step * omega / cycle;
  const ProfileResult& tight = evaluator.Evaluate(p);
  EXPECT_FALSE(tight.limits[1].ok);
  EXPECT_FALSE(tight.limits[1].unbounded);
  EXPECT_TRUE(tight.limits[1].fromStep);
  // Without the cycle time the same steps leave both unbounded.
  p.machine->cycleTime.reset();
  const ProfileResult& plain = evaluator.Evaluate(p);
  EXPECT_FALSE(plain.limits[0].unbounded);
  EXPECT_TRUE(plain.limits[1].unbounded);
  EXPECT_TRUE(plain.limits[2].unbounded);
}

TEST(StepVerdicts, APositionStepAtTheSeamRatesVelocityAndAcceleration) {
  // Line from (0,0) to (360,36): the position steps by -36 mm at the seam.
  const double omega = 3.0, cycle = 0.01;
  CamProfile p = WithMachine(Make(Line, 360, {{0, 0}, {360, 36}}), omega, {1e9, 1e9, 1e9});
  p.machine->cycleTime = cycle;
  ProfileEvaluator evaluator;
  const ProfileResult& r = evaluator.Evaluate(p);
  ASSERT_EQ(r.limits.size(), 3u);
  EXPECT_NEAR(*r.limits[0].peak, 36.0 / cycle, 1e-9);  // Δs/T
  EXPECT_TRUE(r.limits[0].fromStep);
  EXPECT_NEAR(*r.limits[1].peak, 36.0 / (cycle * cycle), 1e-6);  // Δs/T²
  EXPECT_TRUE(r.limits[1].fromStep);
  EXPECT_NEAR(*r.limits[2].peak, 36.0 / (cycle * cycle * cycle), 1e-3);  // Δs/T³
  EXPECT_TRUE(r.limits[2].fromStep);
  for (const LimitCheck& check : r.limits) {
    EXPECT_FALSE(check.unbounded);
    EXPECT_EQ(check.master, 0.0);
  }
}

}  // namespace
}  // namespace orvane
