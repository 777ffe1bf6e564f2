// The points file that Load reads, and the record reader that Load and Paste
// share: records first, then the rules that turn the records into a profile.
//
// Three dialects, decided per file from the separators it holds:
//  - today's points file, as Save writes it: "master, slave", a number,
//    optional blanks (space, tab), a comma, optional blanks, a number, all on
//    one line, with "." as the decimal point. Records are separated by any
//    white space (LF, CR LF or a lone CR end a line; blank lines, leading
//    blanks, two records on one line and a missing final line end are fine).
//  - a spreadsheet's columns with ";" between the two numbers, one record a
//    line, blanks around each column. The decimal mark is "," where a number
//    of the file holds one, else "."; between ";" a whole number grouped like
//    "1.234" is refused, since its "." may be a thousands separator.
//  - a spreadsheet's columns with a tab between the two numbers, the same way,
//    with either decimal mark.
// A file holding a tab between two fields of a line (not beside the "," of a
// record) is a tab file; one whose first record reads as today's is today's;
// else a ";" on the first record's line makes it a ";" file. In the columns
// the decimal mark is the first one a number uses: a number with the other
// mark, or with both, is refused as "a decimal point and a thousands
// separator cannot be told apart here". Columns after the second must be
// empty (a spreadsheet's trailing ";" is fine), and a line of separators only
// (";", ";;", a tab) is an empty record, passed over when only empty records
// and blank lines follow it.
//
// One header line (column names) before the first record is skipped in every
// dialect when it holds a letter, does not begin with a number, and the next
// line holds a record. Any other first line is a record: read, or refused
// with its line number, never skipped. A UTF-8 byte-order mark at the very
// start is skipped. Numbers are read by ScanNumber (cam/formats/number_scan.h):
// decimal only; hexadecimal, inf, nan and an overflow such as 1e999 are
// refused; an underflow reads as a signed 0. A record longer than 4096 bytes
// is refused wherever it sits.
//
// Reading stops at the first bad record, with one of these messages:
//   <file>:<line>: expected "master, slave" but found "<excerpt>"
//   <file>:<line>: expected two numbers separated by ";" but found "<excerpt>"
//                  (or "... separated by a tab ...")
//   <file>:<line>: column <n>: expected two numbers separated by ";" but found "<excerpt>"
//   <file>:<line>: expected two numbers separated by ";" but found an empty record "<excerpt>"
//   <file>:<line>: expected two numbers separated by a tab; a decimal point and
//                  a thousands separator cannot be told apart here: "<excerpt>"
//   <file>:<line>: not a finite number in "<excerpt>"
//   <file>:<line>: a record longer than 4096 bytes: "<excerpt>"
//   <file>: no "master, slave" record found
// where <line> is the line on which the offending record starts and <excerpt>
// is that record's text up to the end of its line (at most 40 bytes, a tab
// written as "<tab>", other bytes outside printable ASCII as \xNN). A word
// such as "infx" is not a number at all, only "inf" or "nan" alone is not a
// finite one. <file> is escaped as EscapeForMessage (cam/io/native_path.h)
// does. A file is read through a bounded buffer, never whole.
//
// An accepted file becomes a list this way: the last record, when its slave is
// 0 (-0 included), closes the profile: its master is the master range (any
// value, 0 and negatives included) and it is not a point. Every other record
// whose master and slave are both 0 is skipped (the head's line; so a point
// (0, 0) behind the head does not come back, which fits the same profile).
// The rest are inserted in file order as by InsertPoint. Without a closing
// record the master range is the largest master read, or 0 when none is
// positive. selectedRow is the number of rows.
//
// Nothing is half-loaded: the whole file is checked before a result is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cam/cam_point_list.h"
#include "cam/io/file_result.h"

namespace orvane {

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

// Parses the text of a points file; `fileName` only names it in messages.
// Out of memory comes back as the message "<file>: not enough memory".
[[nodiscard]] LoadResult ParsePoints(std::string_view text, std::string_view fileName);

struct RecordsResult {
  bool ok = false;
  std::vector<CamPointNode> records;  // in text order; meaningful only when ok
  FileError error;                    // meaningful only when !ok
};

// Only the records of the text, by the grammar above (Paste takes them).
[[nodiscard]] RecordsResult ParseRecords(std::string_view text, std::string_view fileName);

// Reads a points file. A file that cannot be opened, or that is not a regular
// file (a folder, FIFO, device or socket: refused without waiting on it), gives
// the message "Cannot oepn the file" with "<file>: <reason>" in `detail`.
// Out of memory gives "<file>: not enough memory".
[[nodiscard]] LoadResult LoadPointsFile(const std::filesystem::path& path);

// The message of a file that cannot be opened or read: "Cannot oepn the file",
// with "<fileName>: <reason for the errno or platform code>" in `detail`.
FileError CannotOpenFileError(const std::string& fileName, int error);

// The profile the records of a file stand for, by the rules above; `records`
// is used up. Throws std::bad_alloc when memory runs out.
LoadedPoints ProfileFromRecords(std::vector<CamPointNode>& records);

// How a points file's master range was read, and the range its records more
// likely stand for, for the window to offer (never to take unasked). Given
// the list and range ParsePoints made:
// - `closed`: the range came from a closing record (the range lies beyond the
//   last point); otherwise it is the largest master, the last record not
//   being at slave 0.
// - The masters (the head's 0, unless a point sits at 0, then the points',
//   then a closing record's) are evenly spaced when there are at least three
//   and every step equals the first within 1e-6 of it.
// - `likely`: when the masters are evenly spaced and the range is not closed,
//   or is closed one step short of a round range (a whole multiple of the
//   power of ten above the step: 0 … 359 in steps of 1 for 360, 0 … 0.99 in
//   steps of 0.01 for 1): the last master plus one step, rounded to the
//   step's decimal places. Otherwise none. Allocates nothing.
struct RangeReading {
  bool closed = true;
  std::optional<double> likely;
};
[[nodiscard]] RangeReading ReadMasterRange(const CamPointList& points, double masterRange);

}  // namespace orvane
