// The motion analysis as the JSON report that orvane-table prints: one object,
// two-space indentation, keys in a fixed order, numbers in nlohmann::json's
// form (cam/formats/json_text.h), a line end after the closing brace.
//
//   interpolation, lineFallback, masterRange, knots, position, velocity,
//   acceleration, jerk, knotJumps, seam, unbounded, tableError, overshoots,
//   then only when there is something to say: beyondRange (points below 0 or
//   beyond the range), laws (segments whose law is not "interpolated"),
//   physical (the extremes at a master speed, cam/physical_limits.h) and
//   limits (one check per limit: quantity, limit, peak (null when
//   unbounded), master, unbounded, ok), then headroom (with limits: the
//   highest speeds, cam/headroom.h). Only when asked for, characteristics
//   (mean |velocity|, RMS acceleration) after jerk. See report_figures.h.
//
// Written as a stream through a fixed buffer: the overshoot list goes out
// entry by entry, so the report needs no memory that grows with the profile.
// Nothing here allocates; an exception can only come from `out`.
#pragma once

#include <span>

#include "cam/io/file_result.h"
#include "cam/motion_analysis.h"
#include "cam/physical_limits.h"
#include "cam/profile_result.h"
#include "interp/segments.h"

namespace orvane {

// The report of an evaluated profile: its analysis, and its physical figures
// and limit checks when it has them. `type` is the interpolation type asked
// for (the analysis says whether Line was used instead).
// `characteristics` adds the cycle's characteristic values.
void WriteReport(const ProfileResult& result, InterpolationType type, TextOut& out,
                 bool characteristics = false);

// What a report adds when given: none by default.
struct ReportExtras {
  const Headroom* headroom = nullptr;
  const CycleCharacteristics* characteristics = nullptr;
};

// The same from its parts: `physical` is given when the profile has a master
// speed, `limits` when it also has limits.
void WriteReport(const MotionAnalysis& analysis, InterpolationType type, TextOut& out,
                 const PhysicalMotion* physical = nullptr, std::span<const LimitCheck> limits = {},
                 const ReportExtras& extras = {});

}  // namespace orvane
