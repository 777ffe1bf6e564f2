// The motion analysis in physical units at the machine's master speed, and the
// drive's limits checked against it.
//
// Contract:
// - ω is the master speed in master units per second (MachineSpeed::
//   MasterUnitsPerSecond). Velocity is S'·ω, acceleration S''·ω², jerk S'''·ω³,
//   per second, per second², per second³; masters stay in master units. ω > 0
//   keeps every maximum a maximum, at the same master.
// - Every value is finite: a product beyond the double range saturates at the
//   largest finite double of its sign, and a NaN (a zero times an infinite ω)
//   reads 0.
// - A limit check's peak is the largest physical |value| and the first master
//   where it is reached; a value within a few units in the last place of the
//   peak counts as reaching it (a rise and its mirrored return), found among
//   the extremes and the law segments' peaks. A quantity that the analysis marks unbounded has no
//   peak: the check fails at the master of the jump that makes it so.
// - With a drive cycle time T (seconds, positive), no quantity is unbounded:
//   a step that the jump rule counts is taken as made over one period, so a
//   step of the quantity of order k (physical value Δq·ω^k) rates the one of
//   order k+j as Δq·ω^k/T^j (each order up, one more period: a ramp's
//   corners): a velocity step Δv is the acceleration Δv·ω/T and the jerk
//   Δv·ω/T², an acceleration step Δa the jerk Δa·ω²/T, a position step at the
//   seam Δs the velocity Δs/T, the acceleration Δs/T², the jerk Δs/T³. The peak is the larger of the curve's and the
//   largest rated step (the seam at master 0, an interior knot's largest jump
//   at its master); `fromStep` says the step's won. Finite as above.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cam/cam_profile.h"
#include "cam/motion_analysis.h"

namespace orvane {

struct PhysicalMotion {
  double masterSpeed = 0.0;  // ω, master units per second
  MotionExtremes velocity, acceleration, jerk;
};

PhysicalMotion PhysicalExtremes(const MotionAnalysis& analysis, double masterSpeed);

// value·ω^power, for a per-master derivative of order `power`, finite as above.
double PhysicalValue(double value, double masterSpeed, int power);

// Peaks this many units in the last place apart are one peak: a rise and its
// mirrored return reach the same |value| but for rounding.
inline constexpr double kEqualPeakUlps = 4.0;
// Whether |a| and |b| are one peak by that rule.
bool EqualPeaks(double a, double b);

enum class MotionQuantity { Position, Velocity, Acceleration, Jerk };

// "position", "velocity", "acceleration" or "jerk", as reports name them.
std::string_view QuantityName(MotionQuantity quantity);

struct LimitCheck {
  MotionQuantity quantity = MotionQuantity::Velocity;
  double limit = 0.0;
  std::optional<double> peak;  // none when unbounded
  double master = 0.0;         // of the peak, or of the jump when unbounded
  bool unbounded = false;
  // When unbounded: the quantity that jumps at `master` (the one below
  // `quantity`, or further below: a velocity jump also leaves the jerk unbounded).
  MotionQuantity jumping = MotionQuantity::Position;
  bool ok = true;  // bounded and peak <= limit
  bool fromStep = false;  // the peak is a step rated over the drive's cycle time
};

// One check per limit set, in the order velocity, acceleration, jerk.
// `cycleTime`: the drive's, seconds, when the machine sets one.
std::vector<LimitCheck> CheckLimits(const MotionAnalysis& analysis, double masterSpeed,
                                    const MotionLimits& limits, std::optional<double> cycleTime = std::nullopt);
// The same into `checks`, which keeps its storage.
void CheckLimits(const MotionAnalysis& analysis, double masterSpeed, const MotionLimits& limits,
                 std::vector<LimitCheck>& checks, std::optional<double> cycleTime = std::nullopt);

}  // namespace orvane
