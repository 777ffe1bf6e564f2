// The two files Save writes and the points file Load reads.
//
// Every number is written and read with "." whatever the process locale.
// Nothing here talks to the user: failures come back as a message that names
// the file (and, for reading, the line) for the caller to show.
//
// Points file. Records are "master, slave": a number, optional blanks (space,
// tab), a comma, optional blanks, a number, all on one line. Records are
// separated by any white space (LF, CR LF or a lone CR end a line; blank lines,
// leading blanks, two records on one line and a missing final line end are
// fine). A UTF-8 byte-order mark at the very start is skipped. Numbers are
// what C's "%lf" reads in decimal: optional sign, digits with an optional ".",
// optional exponent ("1.", ".5", "+3", "1e5"); hexadecimal, inf and nan are
// refused, and so is an overflow such as 1e999 (an underflow reads as a signed 0).
// Anything else is refused as a whole, with one of these messages:
//   <file>:<line>: expected "master, slave" but found "<excerpt>"
//   <file>:<line>: not a finite number in "<excerpt>"
//   <file>: no "master, slave" record found
// where <line> is the line on which the offending record starts and <excerpt>
// is that record's text up to the end of its line (at most 40 bytes, bytes
// outside printable ASCII written as \xNN).
// An accepted file becomes a list this way: the last record, when its slave is
// 0 (-0 included), closes the profile: its master is the master range (any
// value, 0 and negatives included) and it is not a point. Every other record
// whose master and slave are both 0 is skipped (the head's line; so a point
// (0, 0) behind the head does not come back, which fits the same profile).
// The rest are inserted in file order as by InsertPoint. Without a closing
// record the master range is the largest master read, or 0 when none is
// positive. selectedRow is the number of rows.
//
// Saved files: "%f" numbers (fixed, six decimals, "-" for negatives, -0 and
// tiny negatives as "-0.000000"), CR LF after every line, ASCII only.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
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

// C's "%f" (fixed, six decimals) as both files write it and the window's list
// shows it; the longest double gives 316 characters.
std::string FormatFixed6(double value);

// Parses the text of a points file; `fileName` only names it in messages.
[[nodiscard]] LoadResult ParsePoints(std::string_view text, std::string_view fileName);

// Reads and checks the whole file before returning; nothing is half-loaded.
// A file that cannot be opened gives the message "Cannot oepn the file" with
// the reason in `detail`.
[[nodiscard]] LoadResult LoadPointsFile(const std::filesystem::path& path);

// One number by the points file's rules, the whole text and nothing else
// (no blanks); nullopt when it is not such a number or not finite.
[[nodiscard]] std::optional<double> ParseNumber(std::string_view text);

// The raw point file's path: every ".txt" (exact case, scanning from the left
// without overlaps) removed from the file name, never from the folders, then
// "_raw.csv" appended: /p/old.txt/cam.txt gives /p/old.txt/cam_raw.csv,
// /p/cam.TXT gives /p/cam.TXT_raw.csv, a.t.txtxt gives a.txt_raw.csv.
std::filesystem::path RawPointFilePath(const std::filesystem::path& camTablePath);

// The text of each file: "%f" numbers, CR LF after every line.
std::string FormatCamTable(const std::array<double, kCamTableSize>& camTable);
std::string FormatRawPoints(const CamPointList& points, double masterRange);

// Writes the cam table file and its raw point file, each whole or not at all:
// each goes to a temporary file in the target's folder, is flushed and closed
// with every step checked, and is then renamed over the target (over a
// symbolic link's target, keeping the link; with the replaced file's
// permissions). On failure the temporaries are removed and an existing target
// is left as it was; the error names the target ("<file>: cannot create the
// file" or "<file>: cannot write the file") with the system's reason in
// `detail`. Both files are fully written before either is renamed; should the
// second rename alone fail, the message says that the cam table file was saved.
[[nodiscard]] SaveResult SaveCamFiles(const std::filesystem::path& camTablePath,
                                      const std::array<double, kCamTableSize>& camTable,
                                      const CamPointList& points, double masterRange);

}  // namespace orvane
