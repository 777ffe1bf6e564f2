// The two files Save writes: the cam table file and the raw point file.
//
// Both are ASCII with CR LF after every line. Numbers are C's "%f" in the C
// locale (fixed, six decimals, "-" for negatives, -0 and tiny negatives as
// "-0.000000"), whatever the process locale.
//   cam table file: 1000 lines, one sample each.
//   raw point file: "master, slave" per row of the point list, head first,
//                   then "<master range>, 0".
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "cam/cam_point_list.h"
#include "cam/cam_table.h"
#include "cam/io/file_result.h"
#include "cam/formats/number_scan.h"  // FormatFixed6, the files' "%f"

namespace orvane {

// The raw point file's path: every ".txt" (exact case, scanning from the left
// without overlaps) removed from the file name, never from the folders, then
// "_raw.csv" appended: /p/old.txt/cam.txt gives /p/old.txt/cam_raw.csv,
// /p/cam.TXT gives /p/cam.TXT_raw.csv, a.t.txtxt gives a.txt_raw.csv.
std::filesystem::path RawPointFilePath(const std::filesystem::path& camTablePath);

void WriteCamTable(const std::array<double, kCamTableSize>& camTable, TextOut& out);
void WriteRawPoints(const CamPointList& points, double masterRange, TextOut& out);

// The same texts as strings.
std::string FormatCamTable(const std::array<double, kCamTableSize>& camTable);
std::string FormatRawPoints(const CamPointList& points, double masterRange);

}  // namespace orvane
