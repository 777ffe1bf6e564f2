// The drives and controllers a cam table can be written for: one row per
// target (its id, name, caps, the conventions and number forms it takes, how
// it runs between entries, its writer), and the one path every front end
// takes: PrepareDriveExport checks a description against the row and builds
// the table and its error as written; FormatDriveExport gives the file's text.
//
// Contract:
// - Every rule a target has is checked before anything is written; a broken
//   rule gives ok = false and a message naming it ("galil: at most 257
//   entries (ET[0..256]), not 258"), and no table.
// - A target's description is the caller's with the target's own fixed parts
//   put in (master column, values, integer range), the master column written
//   in the slave's number form (with the master's own scale and offset for
//   increments); a convention or number form the target does not take is
//   refused, never changed.
// - With a tolerance the table has the smallest N within the target's cap
//   (SizeForTolerance) that its rules take (a target with step rules:
//   SizeForToleranceAmong its AcceptedEntries, so the next N up that the rule
//   takes) or, with `optimised` where the target takes
//   non-equidistant tables, the optimised points; `equidistantEntries` gives
//   the equidistant N beside them. A tolerance the cap cannot reach is
//   refused, its message giving the cap's error (with step rules: the best N
//   the rules take and its error).
// - Texts are ASCII with CR LF after every line; numbers never depend on the
//   process locale.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cam/cam_table.h"
#include "cam/drive_table.h"
#include "cam/io/file_result.h"

namespace orvane {

enum class ConventionRule { Either, PeriodicOnly, InclusiveOnly };

// Bits of DriveTarget::numberForms.
constexpr unsigned FormBit(NumberForm f) { return 1u << static_cast<unsigned>(f); }
inline constexpr unsigned kDecimalForms = FormBit(NumberForm::Shortest) | FormBit(NumberForm::Fixed);
inline constexpr unsigned kAllForms = kDecimalForms | FormBit(NumberForm::Float32) | FormBit(NumberForm::Increments);

// What a writer is given: the table, how it was described, and the figures
// its header states.
struct DriveExport {
  const DriveTable& table;
  const TableDescription& description;
  std::string_view profileName;          // the profile file's name, for the header
  std::string_view masterUnit, slaveUnit;  // labels, may be empty
  MotionExtreme error;                   // the error as written
  std::string_view targetName;
};

struct DriveTarget {
  std::string_view id, name;
  std::size_t minEntries = 2, maxEntries = kMaxTableEntries;
  std::string_view capText;  // the cap as the vendor states it
  ConventionRule convention = ConventionRule::Either;
  bool equidistant = true, nonEquidistant = false;
  unsigned numberForms = kAllForms;
  std::optional<TableValues> values;  // fixed by the target, or either
  bool masterColumn = false;          // the file holds the masters
  TableInterpolation interpolation = TableInterpolation::Linear;
  std::string_view interpolationText;  // how the drive runs between entries
  double integerMin = -2147483648.0, integerMax = 2147483647.0;  // its integers
  // Rules beyond the caps (a step it cannot take), checked on the target's
  // description; nullopt when none is broken.
  std::optional<std::string> (*check)(const TableDescription&, double masterRange, std::size_t entries) = nullptr;
  // Rules on the values themselves, checked on the built table.
  std::optional<std::string> (*checkTable)(const DriveTable&) = nullptr;
  void (*write)(const DriveExport&, TextOut&) = nullptr;
  std::string_view source;  // the vendor's documentation page
};

// The rows, in the order --list-targets prints them.
std::span<const DriveTarget> DriveTargets();
const DriveTarget* FindDriveTarget(std::string_view id);

// The N in [minEntries, maxEntries] that the target's rules (`check`) take
// for d over the range, ascending; every N of the caps without rules.
std::vector<std::size_t> AcceptedEntries(const DriveTarget& target, const TableDescription& d, double masterRange);

struct PreparedExport {
  bool ok = false;
  std::string error;
  TableDescription description;  // as the target takes it
  DriveTable table;
  MotionExtreme writtenError;
  std::size_t equidistantEntries = 0;  // for an optimised table: the equidistant N for its tolerance
  std::string note;  // what the drive does beyond the figures (its own spline; what to set in its tool)
};

PreparedExport PrepareDriveExport(const DriveTarget& target, const CamTableResult& profile,
                                  const TableDescription& description);

// The file's text (whole, in memory) and the same into `out`.
std::string FormatDriveExport(const DriveTarget& target, const DriveExport& e);
void WriteDriveExport(const DriveTarget& target, const DriveExport& e, TextOut& out);

}  // namespace orvane
