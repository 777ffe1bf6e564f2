// How fast the machine may run before a limit fails, and how much of each
// limit the set speed uses.
//
// Contract:
// - Velocity scales with ω, acceleration with ω², jerk with ω³ (ω the master
//   speed, master units per second), so a limit L on a quantity whose largest
//   |value| per master unit is M holds up to ω = L/M, √(L/M), ∛(L/M). That
//   speed is the largest double at which PhysicalValue(M, ω, power) <= L, so
//   that running at it every limit holds; a few units in the last place above
//   it one fails.
// - A limit has no highest speed where its quantity is unbounded (no speed
//   above 0 holds) or is 0 throughout (every speed holds).
// - The machine's highest speed is the lowest of the limits' speeds, decided by
//   the first limit (velocity, acceleration, jerk) that reaches it; 0 and
//   decided by the first unbounded limit when one is; none when no limit
//   bounds the speed. cyclesPerMinute is that speed per cycle of the master
//   range (the largest whose MachineSpeed::MasterUnitsPerSecond still holds every
//   limit); none for a range that is not a positive finite number.
// - use: the peak at the set speed over the limit, in percent; none where the
//   quantity is unbounded.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "cam/motion_analysis.h"
#include "cam/physical_limits.h"

namespace orvane {

struct LimitHeadroom {
  MotionQuantity quantity = MotionQuantity::Velocity;
  std::optional<double> masterSpeed;  // master units per second
  std::optional<double> use;          // percent of the limit at the set speed
};

struct Headroom {
  std::optional<double> masterSpeed;      // master units per second
  std::optional<double> cyclesPerMinute;  // of the master range
  std::optional<MotionQuantity> decidedBy;
  // One per check, in the checks' order; a fixed store, so that evaluating
  // again allocates nothing.
  std::array<LimitHeadroom, 3> store;
  std::size_t count = 0;

  std::span<const LimitHeadroom> Limits() const { return {store.data(), count}; }
};

// A highest speed shown to `digits` significant digits, cut down rather than
// rounded up so that the figure shown still holds the limits; a value that is
// not positive and finite, or would cut to 0, is itself.
double CutDown(double speed, int digits);

// From the analysis and its limit checks (at most one per quantity) (CheckLimits at any speed: only
// their quantities, limits, peaks and unbounded flags are read).
// With a drive cycle time T, a counted step of a lower quantity (order j)
// rates the limit's quantity (order k) as |step|·ω^j/T^(k−j): it bounds the
// speed too, by the j-th root (none for j = 0: a position step holds at every
// speed or at none).
Headroom FindHeadroom(const MotionAnalysis& analysis, const std::vector<LimitCheck>& checks,
                      double masterRange, std::optional<double> cycleTime = std::nullopt);

}  // namespace orvane
