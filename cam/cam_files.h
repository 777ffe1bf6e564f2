// The two files Save writes and the points file Load reads.
//
// Every number is written and read with "." whatever the process locale.
// Nothing here talks to the user: failures come back as a message that names
// the file (and, for reading, the line) for the caller to show.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "cam/cam_point_list.h"
#include "cam/cam_table.h"

namespace orvane {

struct FileError {
  std::string message;  // one line for the user; names the file (and line)
  std::string detail;   // the system's reason where there is one, else empty
  std::size_t line = 0; // 1-based line of the bad text; 0 when not about a line
};

struct LoadedPoints {
  CamPointList points;
  double masterRange = 0.0;
  double selectedRow = 0.0;  // number of rows: one past the last row
};

struct LoadResult {
  bool ok = false;
  LoadedPoints value;  // meaningful only when ok
  FileError error;     // meaningful only when !ok
};

struct SaveResult {
  bool ok = false;
  FileError error;  // meaningful only when !ok
};

// Parses the text of a points file; `fileName` only names it in messages.
[[nodiscard]] LoadResult ParsePoints(std::string_view text, std::string_view fileName);

// Reads and checks the whole file before returning; nothing is half-loaded.
// A file that cannot be opened gives the message "Cannot oepn the file" with
// the reason in `detail`.
[[nodiscard]] LoadResult LoadPointsFile(const std::filesystem::path& path);

// The raw point file's path: every ".txt" removed from the file name (not the
// folders), then "_raw.csv" appended.
std::filesystem::path RawPointFilePath(const std::filesystem::path& camTablePath);

// The text of each file: "%f" numbers, CR LF after every line.
std::string FormatCamTable(const std::array<double, kCamTableSize>& camTable);
std::string FormatRawPoints(const CamPointList& points, double masterRange);

// Writes the cam table file and its raw point file, each whole or not at all.
[[nodiscard]] SaveResult SaveCamFiles(const std::filesystem::path& camTablePath,
                                      const std::array<double, kCamTableSize>& camTable,
                                      const CamPointList& points, double masterRange);

}  // namespace orvane
