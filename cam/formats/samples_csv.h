// The samples of an evaluated profile as a CSV file: a header line, then one
// line per sample of the cam table (1000), each "master,position,velocity,
// acceleration,jerk", numbers in their shortest exact form (FormatShortest:
// "." in every locale), "\n" after every line. Sample k's master is
// k·R/1000 for the master range R, computed as one product and quotient.
//
// Every column's header names its unit. Without a master speed the
// derivatives are per master unit: "master (master units),position (slave
// units),velocity (slave units/master unit),acceleration (slave units/master
// unit^2),jerk (slave units/master unit^3)". With one they are the result's
// per-second samples (ProfileResult::perSecond: finite, saturating) and the
// units come from the machine's labels ("master units", "slave units" where
// they name none): "master (deg),position (mm),velocity (mm/s),acceleration
// (mm/s^2),jerk (mm/s^3)".
// WriteSamplesCsv fails nowhere; an exception can only come from `out`.
// SaveSamplesCsv writes the file whole or not at all (cam/io/file_set_save.h),
// refusing a target that is `input` (empty: none); out of memory before the
// write is "<file>: cannot write the file" with "not enough memory".
#pragma once

#include <filesystem>

#include "cam/cam_profile.h"
#include "cam/io/file_result.h"
#include "cam/profile_result.h"

namespace orvane {

// `result` is the evaluation of `profile`, which gives the units.
void WriteSamplesCsv(const ProfileResult& result, const CamProfile& profile, TextOut& out);
[[nodiscard]] SaveResult SaveSamplesCsv(const std::filesystem::path& path, const ProfileResult& result,
                                        const CamProfile& profile, const std::filesystem::path& input = {});

}  // namespace orvane
