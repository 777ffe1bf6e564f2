// The whole design of a cam: what the profile file keeps, orvane-table reads
// and the window's document edits. A plain value: copies are independent and
// two profiles are equal when every field is.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cam/cam_point_list.h"
#include "cam/drive_table.h"
#include "interp/segments.h"

namespace orvane {

enum class SpeedUnit {
  CyclesPerMinute,  // "cycles/min": cycles of the master range per minute
  UnitsPerSecond,   // "units/s": master units per second
};

// The machine's master speed, with labels for the two axes' units (free text,
// shown, never converted), and how its verdicts rate a step of the curve.
struct MachineSpeed {
  double masterSpeed = 0.0;  // positive, in `unit`
  SpeedUnit unit = SpeedUnit::CyclesPerMinute;
  std::string masterUnit, slaveUnit;
  // The drive's interpolation period, seconds (positive): with it, a step of a
  // quantity is rated as the next one's finite value over one period (see
  // physical_limits.h) rather than left unbounded.
  std::optional<double> cycleTime;
  // The jump rule's tolerance (positive, a fraction of the largest |value| of
  // the quantity that jumps); the analysis's kJumpTolerance when not set.
  std::optional<double> jumpTolerance;

  // ω, master units per second, for a profile of range `masterRange`.
  double MasterUnitsPerSecond(double masterRange) const {
    return unit == SpeedUnit::CyclesPerMinute ? masterRange * masterSpeed / 60.0 : masterSpeed;
  }
  friend bool operator==(const MachineSpeed&, const MachineSpeed&) = default;
};

// Optional positive bounds of |velocity|, |acceleration| and |jerk| in the
// physical units of the master speed (slave units per second, per second²,
// per second³). They need a master speed.
struct MotionLimits {
  std::optional<double> velocity, acceleration, jerk;

  bool Any() const { return velocity || acceleration || jerk; }
  friend bool operator==(const MotionLimits&, const MotionLimits&) = default;
};

// A negative master range has no interval to close: the table would run
// backwards from 0 and extrapolate every segment. Set, --range and the profile
// reader refuse it; 0 stays allowed (every sample is then the head's slave).
inline bool MasterRangeAllowed(double masterRange) { return !(masterRange < 0.0); }

// Whether the machine's speed in master units per second is a number at this
// range (cycles per minute times a huge range overflows): every per-second
// figure needs it. True without a machine.
inline bool MasterSpeedFits(const std::optional<MachineSpeed>& machine, double masterRange) {
  return !machine || std::isfinite(machine->MasterUnitsPerSecond(masterRange));
}

// One drive table the design is exported as (File > Export for Drive…,
// orvane-table --export-all): the target's id, the file, and how the table is
// described. `file` is UTF-8 and relative to the profile file's folder ("/"
// between names). A table has `entries` entries unless it has a `tolerance`
// (then the smallest N for it, or with `optimised` the non-equidistant table).
// The number form's decimals count for Fixed, its scale and offset for
// Increments; the integer range is the target's.
struct DriveExportChoice {
  std::string target, file;
  std::size_t entries = 1000;
  std::optional<double> tolerance;
  bool optimised = false;
  TableEnds convention = TableEnds::Periodic;
  NumberFormat number;

  friend bool operator==(const DriveExportChoice&, const DriveExportChoice&) = default;
};

// The slave's gain per cycle of a rotary axis (a knife drum, a turning
// table): the cam repeats with the slave shifted by it each cycle. 0 closes
// the cycle at slave 0. Either sign (a slave turning backwards); a number that
// is not finite has no cycle to repeat, and Set, --slave-period and the
// profile reader refuse it.
inline bool SlavePeriodAllowed(double slavePeriod) { return std::isfinite(slavePeriod); }

struct CamProfile {
  CamPointList points;  // with the laws of their segments
  double masterRange = 1.0;
  double slavePeriod = 0.0;  // see SlavePeriodAllowed
  InterpolationType interpolation = InterpolationType::Line;
  std::optional<MachineSpeed> machine;
  MotionLimits limits;
  std::vector<DriveExportChoice> exports;  // in the order they are written

  friend bool operator==(const CamProfile&, const CamProfile&) = default;
};

}  // namespace orvane
