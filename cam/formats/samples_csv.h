// The samples of an evaluated profile as a CSV file: a header line, then one
// line per sample of the cam table (1000), each "master,position,velocity,
// acceleration,jerk", numbers in their shortest exact form (FormatShortest:
// "." in every locale), "\n" after every line.
//
// Without a master speed the derivatives are per master unit and the header
// reads "master,position,velocity,acceleration,jerk". With one they are the
// result's per-second samples (ProfileResult::perSecond: finite, saturating)
// and the header names their units from the machine's slave unit ("slave
// units" when it names none): "velocity (mm/s)", "(mm/s^2)", "(mm/s^3)".
// Nothing fails here; an exception can only come from `out`.
#pragma once

#include "cam/cam_profile.h"
#include "cam/io/file_result.h"
#include "cam/profile_result.h"

namespace orvane {

// `result` is the evaluation of `profile`, which gives the units.
void WriteSamplesCsv(const ProfileResult& result, const CamProfile& profile, TextOut& out);

}  // namespace orvane
