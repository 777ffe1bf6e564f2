// Save and Load of the cam profile: the two files Save writes (cam_writers.h),
// the points file Load reads (points_file.h), and the save of both as a pair,
// whole or not at all (file_set_save.h).
//
// Nothing here talks to the user: failures come back as a message that names
// the file for the caller to show.
#pragma once

#include <array>
#include <filesystem>

#include "cam/cam_point_list.h"
#include "cam/cam_table.h"
#include "cam/formats/cam_writers.h"
#include "cam/io/file_result.h"
#include "cam/formats/number_scan.h"
#include "cam/formats/points_file.h"

namespace orvane {

// Writes the cam table file and its raw point file (RawPointFilePath) as one
// set by SaveFileSet's rules: both or neither are replaced. Refused, with
// nothing written: a target that is a folder, FIFO, device or socket, a
// read-only target, a raw point file that is the cam table file itself, a
// target that is the same file as `pointsFile` (the points file the profile
// was read from; empty for none), whether by its name, a link or a second
// name, with the detail "the same file as the input <pointsFile>", and what
// SaveFileSet refuses in shared folders.
// The error names the target ("<file>: cannot create the file" or "<file>:
// cannot write the file") with the reason in `detail`; should the raw point
// file's rename alone fail, the message adds "(the cam table file was saved)".
// Out of memory is "<file>: cannot write the file" with detail "not enough
// memory", and nothing is written.
[[nodiscard]] SaveResult SaveCamFiles(const std::filesystem::path& camTablePath,
                                      const std::array<double, kCamTableSize>& camTable,
                                      const CamPointList& points, double masterRange,
                                      const std::filesystem::path& pointsFile = {});

}  // namespace orvane
