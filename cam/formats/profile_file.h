// The profile file (.orvane): the whole design of a cam as one JSON object,
// version 1, keys in this order, two-space indentation, LF line ends:
//
//   {
//     "format": "orvane-profile",
//     "version": 1,
//     "masterRange": 360.0,
//     "slavePeriod": 300.0,
//     "interpolation": "natural",
//     "headLaw": "line",
//     "headVelocity": 0.5, "headAcceleration": 0.0,
//     "points": [
//       {"master": 90.0, "slave": 0.0, "law": "modified-sine", "velocity": 0.0, "acceleration": 0.0},
//       {"master": 180.0, "slave": 50.0}
//     ],
//     "machine": {"masterSpeed": 120.0, "speedUnit": "cycles/min", "masterUnit": "deg", "slaveUnit": "mm"},
//     "limits": {"velocity": 500.0, "acceleration": 20000.0, "jerk": 2000000.0},
//     "exports": [
//       {"target": "codesys", "file": "knife.st", "entries": 256, "convention": "inclusive", "numberForm": "fixed", "decimals": 6},
//       {"target": "galil", "file": "drive/knife.dmc", "entries": 181, "convention": "inclusive", "numberForm": "increments", "scale": 1000.0},
//       {"target": "kas", "file": "knife.csv", "tolerance": 0.001, "optimised": true, "convention": "inclusive", "numberForm": "shortest"}
//     ]
//   }
//
// Writing: numbers in their shortest round-trip form with ".0" after a whole
// number (cam/formats/json_text.h), the same bytes on every platform; "slavePeriod"
// (CamProfile::slavePeriod) is left out when 0, and "headLaw", a
// point's "law", "headVelocity", "headAcceleration" and a point's "velocity" and
// "acceleration" (CamPointList::Boundary: written only when set), "machine", each of its unit labels, its "cycleTime" (seconds)
// and "jumpTolerance", "limits" and each limit are left out when they hold the
// default (Interpolated, none, empty), and "exports" when the design has none.
// Points are listed in row order; each export in the design's order, its
// members in the order above: "entries" or "tolerance" (and "optimised" only
// when true), "decimals" for "fixed", "scale" and "offset" (unless 0) for
// "increments". A number that is not finite is written as null
// (the window and the reader never make one; reading refuses it).
//
// Reading is strict. "format", "version", "masterRange" (not negative),
// "interpolation" and "points" are required, "slavePeriod" (any finite
// number; 0 when absent) optional; inside "machine", "masterSpeed"
// (positive) and "speedUnit" ("cycles/min" or "units/s"), and when given
// "cycleTime" and "jumpTolerance" positive numbers; inside a point,
// "master" and "slave" (a point's "velocity" and "acceleration", and
// "headVelocity" and "headAcceleration", any finite number); inside an export, "target" (an id of DriveTargets()),
// "file" (relative to the profile's folder: "/" between names, none of them
// empty, "." or "..", no "\\", ":" or NUL), "convention" ("periodic" or
// "inclusive"), "numberForm" ("shortest", "fixed", "float32", "increments")
// and exactly one of "entries" (2 … 1000000) and "tolerance" (positive);
// "optimised" (a boolean) only with a tolerance, "decimals" (0 … 17) exactly
// with "fixed", "scale" (finite, not 0) exactly with "increments" and
// "offset" only there. What the target takes is checked when the table is
// written, not here. A "$schema" string anywhere at the top level is
// allowed and ignored (never written). An unknown key, a key given twice, a
// wrong type, a number beyond the double range, a limit that is not positive,
// limits without a "machine", a master speed of more master units per second
// than a double holds (range × speed / 60 beyond DBL_MAX), nesting deeper
// than 4 levels (the profile's own 3 and one for a value of the wrong kind),
// a NUL byte and anything but blanks (space, tab, CR, LF) after the closing
// brace are errors. Unknown members are refused by their key, their values
// skipped unchecked. Numbers with a fraction or an exponent are read by
// ScanNumber (cam/formats/number_scan.h), whole numbers exactly: the same
// doubles on every platform and in every locale; an underflow reads as a
// signed 0, a number beyond the double range is a syntax error. Messages:
//   <file>: line L, column C: <what the JSON parser found>
//   <file>: line L, column C: syntax error - unexpected NUL byte
//   <file>: <path>: <what>           e.g. points[3].law: unknown law "sine"
//     (a name from the file shows at most 200 bytes of itself and "...", a
//     path at most 300 bytes and "…")
//   <file>: written by a newer Orvane (profile version N); this one reads version 1
// (L and C count from 1, C in bytes; a line ends at LF, CR LF or a lone CR).
// When a file holds several faults, the first in this order is named: a syntax
// error, a key given twice or nesting too deep (whichever comes first in the
// file); not an object; then "format", "version", unknown keys (the smallest
// by bytes), "masterRange", "slavePeriod", "interpolation", "headLaw", "headVelocity",
// "headAcceleration", "points" (the first faulty point), "machine", "limits",
// "exports" (the first faulty export); last, a value set where a law beside it
// refuses it (FirstBoundaryConflict, cam/boundary_rules.h), named by its key:
//   <file>: points[2].velocity: the law Poly 3-4-5 starts and ends at rest; …
// (the index is the point's place in the file).
// Points are inserted in file order as InsertPoint inserts them, each with its
// law and values: out of order they come out sorted, and a master given twice
// keeps the later slave, law and values. Nothing is half-read: an error gives no profile.
// Memory: no tree and no text is held; a file is read through a 64 KiB
// buffer into the profile's own vectors (about 16 bytes a point, 16 more for
// a point's law).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cam/cam_profile.h"
#include "cam/io/file_result.h"

namespace orvane {

struct ProfileLoadResult {
  bool ok = false;
  CamProfile value;         // meaningful only when ok
  FileError error;          // meaningful only when !ok
  bool pointsFile = false;  // LoadDesignFile found a points file
};

// Parses the text of a profile file; `fileName` only names it in messages.
// Out of memory is the message "<file>: not enough memory".
[[nodiscard]] ProfileLoadResult ParseProfile(std::string_view text, std::string_view fileName);

// ParseProfile through the JSON library's own parser alone: the same results,
// slower. For tests that hold the two readers to each other.
[[nodiscard]] ProfileLoadResult ParseProfileByJsonLibrary(std::string_view text, std::string_view fileName);

// Reads a profile file. Failing to open or read it gives LoadPointsFile's
// message ("Cannot oepn the file", detail "<file>: <reason>").
[[nodiscard]] ProfileLoadResult LoadProfileFile(const std::filesystem::path& path);

// Whether text that starts with `start` is a profile file rather than a points
// file: its first byte that is not white space (space, tab, CR, LF), after an
// optional UTF-8 byte-order mark, is "{". `start` may be any prefix of the
// text that reaches that byte.
bool LooksLikeProfile(std::string_view start);

// Reads a profile file or a points file, told apart by LooksLikeProfile. A
// points file gives the profile Load makes of it: its points and range, Line,
// no laws, no machine, no limits.
[[nodiscard]] ProfileLoadResult LoadDesignFile(const std::filesystem::path& path);

void WriteProfile(const CamProfile& profile, TextOut& out);
std::string FormatProfile(const CamProfile& profile);

// Writes the profile file through SaveFileSet (cam/io/file_set_save.h): replaced
// whole or not at all, with its refusals and messages; a target that is the
// same file as `pointsFile` (a points file the profile was read from; empty
// for none) is refused. Out of memory is "<file>: cannot write the file" with
// detail "not enough memory".
[[nodiscard]] SaveResult SaveProfileFile(const std::filesystem::path& path, const CamProfile& profile,
                                         const std::filesystem::path& pointsFile = {});

}  // namespace orvane
