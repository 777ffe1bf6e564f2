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

// The largest |value| and the first master where it is reached.
MotionExtreme Peak(const MotionExtremes& e) {
  const double high = std::abs(e.max.value), low = std::abs(e.min.value);
  if (high != low) return high > low ? MotionExtreme{high, e.max.master} : MotionExtreme{low, e.min.master};
  return {high, std::min(e.max.master, e.min.master)};
}

}  // namespace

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
                                    const MotionLimits& limits) {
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
    bool unbounded;
    double jumpMaster;
  };
  const Row rows[] = {
      {MotionQuantity::Velocity, limits.velocity, physical.velocity, u.velocity, u.velocityMaster},
      {MotionQuantity::Acceleration, limits.acceleration, physical.acceleration, u.acceleration,
       u.accelerationMaster},
      {MotionQuantity::Jerk, limits.jerk, physical.jerk, u.jerk, u.jerkMaster},
  };
  std::vector<LimitCheck> checks;
  for (const Row& row : rows) {
    if (!row.limit) continue;
    LimitCheck check;
    check.quantity = row.quantity;
    check.limit = *row.limit;
    if (row.unbounded) {
      check.unbounded = true;
      check.master = row.jumpMaster;
      check.jumping = jumping(row.quantity);
      check.ok = false;
    } else {
      const MotionExtreme peak = Peak(row.values);
      check.peak = peak.value;
      check.master = peak.master;
      check.ok = peak.value <= check.limit;
    }
    checks.push_back(check);
  }
  return checks;
}

}  // namespace orvane
