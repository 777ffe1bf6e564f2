// The machine's highest speed at its limits and the cycle's characteristic
// values, against closed forms and a dense brute force.
#include "cam/headroom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cam/characteristics.h"
#include "cam/profile_result.h"

namespace orvane {
namespace {

constexpr double kPi = std::numbers::pi;

// The README's knife: dwell 90°, rise 50 mm over 90° by `law`, dwell, return
// the same way; range 360, limits 800 mm/s, 20000 mm/s², 2e6 mm/s³.
CamProfile Knife(MotionLaw law, double cyclesPerMinute = 120.0) {
  CamProfile p;
  p.masterRange = 360.0;
  p.interpolation = InterpolationType::SplineNatural;
  p.points.InsertPoint(90.0, 0.0, law);
  p.points.InsertPoint(180.0, 50.0, MotionLaw::Line);
  p.points.InsertPoint(270.0, 50.0, law);
  p.points.SetLaw(0, MotionLaw::Line);
  p.machine = MachineSpeed{cyclesPerMinute, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  p.limits = {800.0, 20000.0, 2000000.0};
  return p;
}

bool AllHold(const ProfileResult& r) {
  for (const LimitCheck& check : r.limits) {
    if (!check.ok) return false;
  }
  return true;
}

// The laws' peak |f'|, |f''|, |f'''| in closed form.
struct LawPeaks {
  const char* name;
  MotionLaw law;
  double velocity, acceleration, jerk;
  const char* decidedBy;
  double cyclesPerMinute;  // the figure to two decimals; 0: none given
};

const LawPeaks kLaws[] = {
    {"modified sine", MotionLaw::ModifiedSine, 4 * kPi / (kPi + 4), 4 * kPi * kPi / (kPi + 4),
     16 * kPi * kPi * kPi / (kPi + 4), "jerk", 124.79},
    {"cycloid", MotionLaw::Cycloid, 2.0, 2 * kPi, 4 * kPi * kPi, "acceleration", 119.68},
    {"3-4-5", MotionLaw::Poly345, 15.0 / 8.0, 10.0 / std::sqrt(3.0), 60.0, "acceleration", 124.85},
    {"4-5-6-7", MotionLaw::Poly4567, 35.0 / 16.0, 84.0 / (5.0 * std::sqrt(5.0)), 52.5, "acceleration", 109.45},
    {"modified trapezoid", MotionLaw::ModifiedTrapezoid, 2.0, 8 * kPi / (kPi + 2), 32 * kPi * kPi / (kPi + 2),
     "velocity", 0.0},
};

TEST(Headroom, TheKnifesHighestSpeedsByEachLawMatchTheirClosedForms) {
  const double D = 50.0, h = 90.0;
  for (const LawPeaks& row : kLaws) {
    SCOPED_TRACE(row.name);
    ProfileEvaluator evaluator;
    const ProfileResult& r = evaluator.Evaluate(Knife(row.law));
    ASSERT_TRUE(r.headroom.has_value());
    const Headroom& headroom = *r.headroom;
    const double speeds[] = {800.0 / (D / h * row.velocity), std::sqrt(20000.0 / (D / (h * h) * row.acceleration)),
                             std::cbrt(2e6 / (D / (h * h * h) * row.jerk))};
    ASSERT_EQ(headroom.count, 3u);
    double lowest = speeds[0];
    for (int q = 0; q < 3; ++q) {
      SCOPED_TRACE(q);
      const LimitHeadroom& l = headroom.store[static_cast<std::size_t>(q)];
      EXPECT_EQ(l.quantity, r.limits[static_cast<std::size_t>(q)].quantity);
      ASSERT_TRUE(l.masterSpeed.has_value());
      EXPECT_NEAR(*l.masterSpeed, speeds[q], 1e-9 * speeds[q]);
      // The use at 720 °/s is the speed ratio to the power of the derivative.
      const double use = 100.0 * std::pow(720.0 / speeds[q], q + 1);
      ASSERT_TRUE(l.use.has_value());
      EXPECT_NEAR(*l.use, use, 1e-9 * use);
      lowest = std::min(lowest, speeds[q]);
    }
    ASSERT_TRUE(headroom.masterSpeed && headroom.cyclesPerMinute && headroom.decidedBy);
    EXPECT_NEAR(*headroom.masterSpeed, lowest, 1e-9 * lowest);
    EXPECT_NEAR(*headroom.cyclesPerMinute, lowest / 6.0, 1e-9 * lowest / 6.0);
    EXPECT_EQ(QuantityName(*headroom.decidedBy), row.decidedBy);
    if (row.cyclesPerMinute != 0.0) {
      EXPECT_EQ(std::round(*headroom.cyclesPerMinute * 100.0) / 100.0, row.cyclesPerMinute);
    }

    // At that speed every limit holds; a millionth faster one fails.
    ProfileEvaluator at;
    EXPECT_TRUE(AllHold(at.Evaluate(Knife(row.law, *headroom.cyclesPerMinute))));
    EXPECT_FALSE(AllHold(at.Evaluate(Knife(row.law, *headroom.cyclesPerMinute * (1.0 + 1e-6)))));
  }
}

TEST(Headroom, EachSpeedIsTheLastThatHoldsToTheUnitInTheLastPlace) {
  ProfileEvaluator evaluator;
  const ProfileResult& r = evaluator.Evaluate(Knife(MotionLaw::Cycloid));
  const double largest[] = {LargestMagnitude(r.Analysis().velocity), LargestMagnitude(r.Analysis().acceleration),
                            LargestMagnitude(r.Analysis().jerk)};
  for (std::size_t q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    const double omega = *r.headroom->store[q].masterSpeed;
    const int power = static_cast<int>(q) + 1;
    EXPECT_LE(PhysicalValue(largest[q], omega, power), r.limits[q].limit);
    EXPECT_GT(PhysicalValue(largest[q], std::nextafter(omega, 1e300), power), r.limits[q].limit);
  }
}

TEST(Headroom, UnboundedQuantitiesAndAbsentLimitsDecideAsTheyMust) {
  struct Case {
    std::string name;
    CamProfile profile;
    std::optional<double> masterSpeed;
    std::optional<MotionQuantity> decidedBy;
  };
  // The harmonic's acceleration jumps at its ends: its jerk holds at no speed.
  CamProfile harmonic = Knife(MotionLaw::Harmonic);
  // A flat cam reaches no limit at any speed.
  CamProfile flat;
  flat.masterRange = 360.0;
  flat.interpolation = InterpolationType::SplineNatural;
  flat.points.InsertPoint(180.0, 0.0);
  flat.machine = MachineSpeed{120.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  flat.limits = {800.0, 20000.0, 2000000.0};
  CamProfile velocityOnly = Knife(MotionLaw::ModifiedSine);
  velocityOnly.limits = {800.0, std::nullopt, std::nullopt};
  const Case cases[] = {
      {"harmonic", harmonic, 0.0, MotionQuantity::Jerk},
      {"flat", flat, std::nullopt, std::nullopt},
      {"velocity only", velocityOnly, 800.0 / (50.0 / 90.0 * 4 * kPi / (kPi + 4)), MotionQuantity::Velocity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileEvaluator evaluator;
    const ProfileResult& r = evaluator.Evaluate(c.profile);
    ASSERT_TRUE(r.headroom.has_value());
    EXPECT_EQ(r.headroom->masterSpeed.has_value(), c.masterSpeed.has_value());
    if (c.masterSpeed) {
      EXPECT_NEAR(r.headroom->masterSpeed.value_or(-1.0), *c.masterSpeed, 1e-9 * *c.masterSpeed);
    }
    EXPECT_EQ(r.headroom->decidedBy, c.decidedBy);
    EXPECT_EQ(r.headroom->count, r.limits.size());
    for (std::size_t i = 0; i < r.headroom->count; ++i) {
      const LimitHeadroom& l = r.headroom->store[i];
      if (r.limits[i].unbounded) {
        EXPECT_FALSE(l.masterSpeed || l.use) << i;
      } else {
        ASSERT_TRUE(l.use.has_value());
        EXPECT_NEAR(*l.use, *r.limits[i].peak / r.limits[i].limit * 100.0, 1e-12 * 100.0);
      }
    }
  }
  // Without limits, or without a speed, there is none.
  CamProfile none = Knife(MotionLaw::Cycloid);
  none.limits = {};
  ProfileEvaluator evaluator;
  EXPECT_FALSE(evaluator.Evaluate(none).headroom.has_value());
  none = Knife(MotionLaw::Cycloid);
  none.machine.reset();
  EXPECT_FALSE(evaluator.Evaluate(none).headroom.has_value());
}

TEST(Headroom, ShownSpeedsAreCutDownNeverRoundedUp) {
  const struct {
    double speed;
    int digits;
    double shown;
  } cases[] = {
      {124.79190494468148, 5, 124.79}, {124.79190494468148, 6, 124.791}, {77.39159, 6, 77.3915},
      {0.000123456789, 3, 0.000123},   {9.99999, 5, 9.9999},             {100.0, 5, 100.0},
      {0.0, 5, 0.0},                   {-1.0, 5, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    const double shown = CutDown(c.speed, c.digits);
    EXPECT_NEAR(shown, c.shown, 1e-12 * std::abs(c.shown));
    EXPECT_LE(shown, c.speed);
  }
}

// A dense brute force: Simpson's rule on 2·n panels per segment of the
// profile's own evaluation.
CycleCharacteristics Dense(const CamTableResult& t, int n) {
  double travel = 0.0, squares = 0.0;
  const std::vector<double>& x = t.knotX;
  for (std::size_t s = 0; s + 1 < x.size(); ++s) {
    const double lo = std::max(x[s], 0.0), hi = std::min(x[s + 1], t.masterRange);
    if (!(lo < hi)) continue;
    const double step = (hi - lo) / (2 * n);
    for (int k = 0; k <= 2 * n; ++k) {
      const double weight = k == 0 || k == 2 * n ? 1.0 : k % 2 == 1 ? 4.0 : 2.0;
      const ProfilePoint p = EvaluateSegment(t, s, lo + k * step);
      travel += weight * step / 3.0 * std::abs(p.velocity);
      squares += weight * step / 3.0 * p.acceleration * p.acceleration;
    }
  }
  return {travel / t.masterRange, std::sqrt(squares / t.masterRange)};
}

TEST(Characteristics, ClosedFormsOfTheLawsAndADenseIntegrationOfEveryKind) {
  // One rise over the whole range: mean |S'| = D/R, and ∫f''² in closed form.
  struct Rise {
    const char* name;
    MotionLaw law;
    double squaredAcceleration;  // ∫₀¹ f''(z)² dz
  };
  const Rise rises[] = {
      {"cycloid", MotionLaw::Cycloid, 2 * kPi * kPi},
      {"3-4-5", MotionLaw::Poly345, 120.0 / 7.0},
  };
  for (const Rise& rise : rises) {
    SCOPED_TRACE(rise.name);
    CamProfile p;
    p.masterRange = 8.0;
    p.interpolation = InterpolationType::SplineNatural;
    p.points.InsertPoint(2.0, 0.0, rise.law);
    p.points.InsertPoint(6.0, 3.0);
    ProfileEvaluator evaluator;
    const CycleCharacteristics c = evaluator.Evaluate(p).Characteristics();
    // Up 3 and back down by the spline: a travel of 6 whatever the shape.
    EXPECT_NEAR(c.meanVelocity, 6.0 / 8.0, 1e-15);
    const CycleCharacteristics dense = Dense(evaluator.Evaluate(p).Table(), 4000);
    EXPECT_NEAR(c.rmsAcceleration, dense.rmsAcceleration, 1e-9 * dense.rmsAcceleration);
  }
  {
    // A lone rise of 3 over 4 of a range of 4.
    for (const Rise& rise : rises) {
      SCOPED_TRACE(rise.name);
      CamProfile p;
      p.masterRange = 4.0;
      p.interpolation = InterpolationType::Line;
      p.points.InsertPoint(4.0, 3.0);
      p.points.SetLaw(0, rise.law);
      ProfileEvaluator evaluator;
      const CycleCharacteristics c = evaluator.Evaluate(p).Characteristics();
      EXPECT_NEAR(c.meanVelocity, 3.0 / 4.0, 1e-15);
      // ∫S''² = D²/h³ ∫f''², over R = h.
      const double rms = std::sqrt(9.0 / 64.0 * rise.squaredAcceleration / 4.0);
      EXPECT_NEAR(c.rmsAcceleration, rms, 1e-13 * rms);
    }
  }
  // Every fitted kind, the knife's laws and a matched quintic, against Simpson.
  struct Case {
    std::string name;
    CamProfile profile;
  };
  std::vector<Case> cases;
  for (const InterpolationType type :
       {InterpolationType::Line, InterpolationType::SplineNatural, InterpolationType::SplineClamped,
        InterpolationType::SplineNotAKnot, InterpolationType::SplinePeriodic, InterpolationType::SplineMonotone}) {
    CamProfile p;
    p.masterRange = 10.0;
    p.interpolation = type;
    for (const auto& [m, s] : {std::pair{1.5, 2.0}, {3.0, -1.0}, {5.0, 4.0}, {7.5, 0.5}, {9.0, 3.0}})
      p.points.InsertPoint(m, s);
    cases.push_back({std::string(FindInterpolationMethod(type)->commandName), p});
  }
  for (const LawPeaks& row : kLaws) cases.push_back({row.name, Knife(row.law)});
  CamProfile quintic = cases[1].profile;
  quintic.points.SetLaw(2, MotionLaw::Poly5);
  cases.push_back({"poly5", quintic});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileEvaluator evaluator;
    const ProfileResult& r = evaluator.Evaluate(c.profile);
    const CycleCharacteristics exact = r.Characteristics();
    const CycleCharacteristics dense = Dense(r.Table(), 20000);
    EXPECT_NEAR(exact.meanVelocity, dense.meanVelocity, 1e-7 * dense.meanVelocity);
    EXPECT_NEAR(exact.rmsAcceleration, dense.rmsAcceleration, 1e-9 * dense.rmsAcceleration);
  }
}

TEST(Characteristics, NoIntervalGivesZeroAndTheKnifesFiguresPerSecond) {
  CamProfile empty;
  empty.masterRange = 0.0;
  ProfileEvaluator evaluator;
  const CycleCharacteristics none = evaluator.Evaluate(empty).Characteristics();
  EXPECT_EQ(none.meanVelocity, 0.0);
  EXPECT_EQ(none.rmsAcceleration, 0.0);
  // The knife travels 100 mm a cycle: at 2 cycles per second, 200 mm/s on average.
  const ProfileResult& r = evaluator.Evaluate(Knife(MotionLaw::ModifiedSine));
  EXPECT_NEAR(r.PerSecond(r.Characteristics().meanVelocity, 1), 200.0, 1e-12);
  // Its acceleration is whole quarter waves of sines of one amplitude over half
  // the cycle and 0 elsewhere: a mean square of a quarter of the peak's square.
  const double peak = LargestMagnitude(r.Analysis().acceleration);
  EXPECT_NEAR(r.Characteristics().rmsAcceleration, peak / 2.0, 1e-14 * peak);
}

}  // namespace
}  // namespace orvane
