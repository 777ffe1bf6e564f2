// orvane-table's command line:
//
//   orvane-table [--type line|natural|...] [--range R] [--slave-period P] [--samples | --report]
//                [--speed N] [--cycle-time SECONDS] [--jump-tolerance F]
//                [--write-profile FILE] [--write-samples FILE] [--write FORMAT FILE]...
//                [--check] [--characteristics]
//                [--export TARGET FILE]... [--export-all]
//                [--entries N | --tolerance T [--optimised]] [--convention periodic|inclusive]
//                [--decimals D | --increments SCALE[,OFFSET]] POINTS [CAMTABLE.txt]
//   orvane-table --list-targets
//
// The type names come from kInterpolationMethods. R is read as the window's
// boxes read numbers (ParseNumber: an underflow such as 1e-400 is 0), and so
// is P (the slave period, CamProfile::slavePeriod: any finite number); N, in
// cycles per minute, must be positive, and so must SECONDS (the drive's
// cycle time) and F (the jump tolerance); both are machine settings and need a
// master speed (--speed or the profile's machine; checked once the file is
// read). A repeated option takes its last value.
// --write writes FILE by an export row of the format table (ExportFormats():
// its export name; repeatable), as the window's export menu writes it;
// --write-samples FILE is --write samples FILE. --list-formats prints the
// export names, one a line, exit 0, and takes no other argument.
// --help (-h) prints Help() and --version Version() on standard output, exit
// status 0 (1 when standard output fails); either wins over every other
// argument once the whole command line parses.
// --export names a target of DriveTargets() and a file; --entries (2 …
// 1000000), --tolerance (positive), --optimised (with --tolerance),
// --convention, --decimals (0 … 17) and --increments (a scale not 0, an
// offset, finite) describe every --export of the run and need one. --list-targets
// prints TargetList() (cam/formats/drive/export_choice.h), exit 0, and takes
// no other argument but --help and --version.
// Usage errors: an unknown option, type or target, a value that is not a number,
// --samples with --report, --characteristics without --report, a flag given a value ("--samples=0"), a missing or
// empty file name (--write-samples' and --write's too), an unknown --write format, and more than two file
// names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cam/formats/file_formats.h"
#include "cam/table_error.h"
#include "interp/segments.h"

namespace orvane::tool {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLimitExceeded = 3;

struct Options {
  std::optional<InterpolationType> type;
  std::optional<double> range;
  std::optional<double> slavePeriod;
  std::optional<double> speed;  // cycles per minute
  std::optional<double> cycleTime;      // seconds
  std::optional<double> jumpTolerance;  // a fraction of the quantity's largest value
  bool samples = false;
  bool report = false;
  bool check = false;
  bool characteristics = false;  // the report adds mean |velocity| and RMS acceleration
  std::string pointsPath;
  std::optional<std::string> camTablePath;
  std::optional<std::string> profilePath;  // --write-profile
  // --write FORMAT FILE (and --write-samples FILE, the samples row's): the
  // format table's export rows, each with its file as given (UTF-8) and the
  // option as the messages name it.
  struct Write {
    const FileFormat* format = nullptr;
    std::string file, option;
  };
  std::vector<Write> writes;  // --write-samples first, then --write in command-line order

  struct Export {
    std::string target, file;  // file as given (UTF-8)
  };
  std::vector<Export> exports;  // in command-line order
  bool exportAll = false;
  // The description of every --export; unset parts are the target's defaults.
  std::optional<std::size_t> entries;
  std::optional<double> tolerance;
  bool optimised = false;
  std::optional<TableEnds> convention;
  std::optional<int> decimals;
  std::optional<double> scale, offset;  // --increments
};

std::string Usage();
// The usage (as "Usage: ..."), what the program does, each option on a line and the exit statuses.
std::string Help();
// "orvane-table <the project's version>\n".
std::string Version();

// Prints "orvane-table: <why>" and the usage on stderr; returns kExitUsage.
int UsageError(std::string_view why);

// Parses argv (UTF-8) into `options`; returns an exit status when the run ends
// here (0 after --help or --version).
std::optional<int> ParseArguments(int argc, char** argv, Options& options);

}  // namespace orvane::tool
