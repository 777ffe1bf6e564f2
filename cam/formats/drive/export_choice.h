// A drive export as a front end asks for it: the profile's DriveExportChoice
// turned into the description PrepareDriveExport takes, the choice a target
// starts from, and the texts every front end shows of a target and of a
// prepared table (orvane-table's stderr line and --list-targets, the window's
// dialog).
//
// Contract:
// - DescribeExport copies the choice into a TableDescription (positions, no
//   master column: the target puts in its own fixed parts); nothing is
//   checked here, PrepareDriveExport refuses what the target does not take.
// - DefaultExportChoice: the convention the target fixes (periodic where it
//   takes either), 1000 entries or its cap when smaller, six fixed decimals
//   where it takes them, else float32, else increments of scale 1, offset 0.
// - Names: "periodic" and "inclusive"; "shortest", "fixed", "float32" and
//   "increments".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cam/cam_profile.h"
#include "cam/drive_table.h"
#include "cam/formats/drive/drive_target.h"

namespace orvane {

TableDescription DescribeExport(const DriveExportChoice& choice);
DriveExportChoice DefaultExportChoice(const DriveTarget& target);

std::string_view ConventionName(TableEnds convention);
std::optional<TableEnds> ConventionFromName(std::string_view name);
std::string_view NumberFormName(NumberForm form);
std::optional<NumberForm> NumberFormFromName(std::string_view name);

// Whether the target takes the form, the convention, an optimised table.
bool TargetTakes(const DriveTarget& target, NumberForm form);
bool TargetTakes(const DriveTarget& target, TableEnds convention);

// A figure as the lines below show it: %.6g, "." always.
std::string FigureText(double value);

// "256 entries, inclusive, error as written 0.000123 at master 317.25"
// ("385 points" for an optimised table; figures by %.6g, "." always).
std::string ExportFigures(const PreparedExport& prepared);

// --list-targets: a header line and one line per target, fields separated by
// tabs: id, name, entries (from … to), the cap as the vendor states it, the
// conventions, the number forms, the tables (equidistant, optimised), how the
// drive runs between entries. LF line ends.
std::string TargetList();

}  // namespace orvane
