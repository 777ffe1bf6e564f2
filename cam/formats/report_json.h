// The motion analysis as the JSON report that orvane-table prints: one object,
// two-space indentation, keys in a fixed order, numbers in nlohmann::json's
// form (cam/formats/json_text.h), a line end after the closing brace.
//
//   interpolation, lineFallback, masterRange, slavePeriod (only when not 0),
//   knots, position, velocity,
//   acceleration, jerk, knotJumps, seam, unbounded, tableError,
//   writtenTableError (the error of the table Save writes, as a drive runs
//   it: ProfileResult::WrittenTableError()), overshoots,
//   then only when there is something to say: beyondRange (points below 0 or
//   beyond the range), laws (segments whose law is not "interpolated":
//   from, to, law, and the values set at its two knots, only those set:
//   startVelocity, startAcceleration, endVelocity, endAcceleration),
//   physical (the extremes at a master speed, cam/physical_limits.h) and
//   limits (one check per limit: quantity, limit, peak (null when
//   unbounded), master, unbounded, ok, and fromStep: true only when the peak
//   is a step rated over the machine's cycle time), then headroom (with
//   limits: the highest speeds, cam/headroom.h), then exports (one per drive
//   table the run writes: target, file, tolerance when one was asked, entries
//   or, for an optimised table, points, convention, error as written). Only
//   when asked for, characteristics (mean |velocity|, RMS acceleration) after
//   jerk. See report_figures.h.
//
// Written as a stream through a fixed buffer: the overshoot list goes out
// entry by entry, so the report needs no memory that grows with the profile.
// Nothing here allocates; an exception can only come from `out`.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "cam/io/file_result.h"
#include "cam/motion_analysis.h"
#include "cam/physical_limits.h"
#include "cam/profile_result.h"
#include "cam/table_error.h"
#include "interp/segments.h"

namespace orvane {

// One drive table of the run, as the report lists it.
struct ReportedExport {
  std::string_view target, file;
  std::optional<double> tolerance;  // when the table was sized for one
  bool optimised = false;           // "points" in place of "entries"
  std::size_t count = 0;
  TableEnds convention = TableEnds::Periodic;
  MotionExtreme error;  // as written
};

// The report of an evaluated profile: its analysis, and its physical figures
// and limit checks when it has them. `type` is the interpolation type asked
// for (the analysis says whether Line was used instead).
// `characteristics` adds the cycle's characteristic values; `exports` the
// drive tables the run writes.
void WriteReport(const ProfileResult& result, InterpolationType type, TextOut& out,
                 bool characteristics = false, std::span<const ReportedExport> exports = {});

// What a report adds when given: none by default.
struct ReportExtras {
  const Headroom* headroom = nullptr;
  const CycleCharacteristics* characteristics = nullptr;
  std::span<const ReportedExport> exports;
  // The values set at the knots, written beside each law (none without it).
  const CamTableResult* table = nullptr;
};

// The same from its parts: `physical` is given when the profile has a master
// speed, `limits` when it also has limits.
void WriteReport(const MotionAnalysis& analysis, const MotionExtreme& writtenTableError,
                 InterpolationType type, TextOut& out, const PhysicalMotion* physical = nullptr,
                 std::span<const LimitCheck> limits = {}, const ReportExtras& extras = {});

}  // namespace orvane
