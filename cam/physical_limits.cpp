#include "cam/physical_limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// value·ω^power, one factor at a time, so that ω² overflowing alone does not
// turn a small value into infinity.
double Scaled(double value, double omega, int power) {
  for (int i = 0; i < power; ++i) value *= omega;
  return std::isnan(value) ? 0.0 : std::clamp(value, -kLargest, kLargest);
}

MotionExtremes Scaled(const MotionExtremes& e, double omega, int power) {
  return {{Scaled(e.max.value, omega, power), e.max.master},
          {Scaled(e.min.value, omega, power), e.min.master}};
}

// The largest physical |value| of the extremes, and the first master where it,
// or a value equal to it but for rounding, is reached: among the extremes and
// the peaks of the law segments (`peakOf` picks the quantity's), which keep
// the first master of each segment's own.
MotionExtreme Peak(const MotionExtremes& e, const std::vector<LawSpan>& laws, MotionExtreme LawSpan::*peakOf,
                   double omega, int power) {
  const double high = std::abs(e.max.value), low = std::abs(e.min.value);
  MotionExtreme peak = high >= low ? MotionExtreme{high, e.max.master} : MotionExtreme{low, e.min.master};
  const auto consider = [&peak](double value, double master) {
    if (master < peak.master && EqualPeaks(std::abs(value), peak.value)) peak.master = master;
  };
  consider(high, e.max.master);
  consider(low, e.min.master);
  for (const LawSpan& span : laws) consider(Scaled((span.*peakOf).value, omega, power), (span.*peakOf).master);
  return peak;
}

// |step|·ω^power over `periods` cycle times, finite.
double Rated(double step, double omega, int power, double cycleTime, int periods) {
  double value = Scaled(std::abs(step), omega, power);
  for (int i = 0; i < periods; ++i) value /= cycleTime;
  return std::isnan(value) ? 0.0 : std::min(value, kLargest);
}

// The largest step rating of `quantity` over one cycle time, and its master:
// each counted step of a lower quantity, the seam's first (at master 0).
MotionExtreme LargestRatedStep(const MotionAnalysis& a, double omega, double cycleTime, MotionQuantity quantity) {
  const double tolerance = a.jumpTolerance;
  const int order = static_cast<int>(quantity);
  MotionExtreme largest{0.0, 0.0};
  const auto step = [&](double jump, const MotionExtremes& of, int jumpOrder, double master) {
    if (jumpOrder >= order) return;
    if (!JumpCounts(jump, LargestMagnitude(of), tolerance)) return;
    const double rated = Rated(jump, omega, jumpOrder, cycleTime, order - jumpOrder);
    if (rated > largest.value || (rated == largest.value && master < largest.master)) largest = {rated, master};
  };
  step(a.seamPosition, a.position, 0, 0.0);
  step(a.seamVelocity, a.velocity, 1, 0.0);
  step(a.seamAcceleration, a.acceleration, 2, 0.0);
  step(a.velocityJump.value, a.velocity, 1, a.velocityJump.master);
  step(a.accelerationJump.value, a.acceleration, 2, a.accelerationJump.master);
  return largest;
}

}  // namespace

bool EqualPeaks(double a, double b) {
  const double larger = std::max(std::abs(a), std::abs(b));
  const double ulp = std::nextafter(larger, std::numeric_limits<double>::infinity()) - larger;
  return std::abs(std::abs(a) - std::abs(b)) <= kEqualPeakUlps * ulp;
}

double PhysicalValue(double value, double masterSpeed, int power) { return Scaled(value, masterSpeed, power); }

PhysicalMotion PhysicalExtremes(const MotionAnalysis& a, double omega) {
  return {omega, Scaled(a.velocity, omega, 1), Scaled(a.acceleration, omega, 2),
          Scaled(a.jerk, omega, 3)};
}

std::string_view QuantityName(MotionQuantity quantity) {
  switch (quantity) {
    case MotionQuantity::Position: return "position";
    case MotionQuantity::Velocity: return "velocity";
    case MotionQuantity::Acceleration: return "acceleration";
    case MotionQuantity::Jerk: return "jerk";
  }
  return "";
}

std::vector<LimitCheck> CheckLimits(const MotionAnalysis& a, double omega,
                                    const MotionLimits& limits, std::optional<double> cycleTime) {
  std::vector<LimitCheck> checks;
  CheckLimits(a, omega, limits, checks, cycleTime);
  return checks;
}

void CheckLimits(const MotionAnalysis& a, double omega, const MotionLimits& limits,
                 std::vector<LimitCheck>& checks, std::optional<double> cycleTime) {
  const PhysicalMotion physical = PhysicalExtremes(a, omega);
  const UnboundedDerivatives& u = a.unbounded;
  // The jump behind each quantity's unboundedness: the nearest lower quantity
  // that jumps first. A seam jump sits at master 0, before every knot.
  auto jumping = [&u](MotionQuantity quantity) {
    if (u.velocity) return MotionQuantity::Position;
    if (quantity == MotionQuantity::Jerk && u.jerkMaster < u.accelerationMaster) {
      return MotionQuantity::Acceleration;
    }
    return u.acceleration ? MotionQuantity::Velocity : MotionQuantity::Acceleration;
  };
  struct Row {
    MotionQuantity quantity;
    const std::optional<double>& limit;
    const MotionExtremes& values;
    MotionExtreme LawSpan::*lawPeak;
    bool unbounded;
    double jumpMaster;
  };
  const Row rows[] = {
      {MotionQuantity::Velocity, limits.velocity, physical.velocity, &LawSpan::velocity, u.velocity,
       u.velocityMaster},
      {MotionQuantity::Acceleration, limits.acceleration, physical.acceleration, &LawSpan::acceleration,
       u.acceleration, u.accelerationMaster},
      {MotionQuantity::Jerk, limits.jerk, physical.jerk, &LawSpan::jerk, u.jerk, u.jerkMaster},
  };
  checks.clear();
  for (const Row& row : rows) {
    if (!row.limit) continue;
    LimitCheck check;
    check.quantity = row.quantity;
    check.limit = *row.limit;
    if (row.unbounded && !cycleTime) {
      check.unbounded = true;
      check.master = row.jumpMaster;
      check.jumping = jumping(row.quantity);
      check.ok = false;
    } else {
      const MotionExtreme peak = Peak(row.values, a.laws, row.lawPeak, omega, static_cast<int>(row.quantity));
      check.peak = peak.value;
      check.master = peak.master;
      if (cycleTime) {
        const MotionExtreme step = LargestRatedStep(a, omega, *cycleTime, row.quantity);
        if (step.value > peak.value) {
          check.peak = step.value;
          check.master = step.master;
          check.fromStep = true;
        }
      }
      check.ok = *check.peak <= check.limit;
    }
    checks.push_back(check);
  }
}

}  // namespace orvane
