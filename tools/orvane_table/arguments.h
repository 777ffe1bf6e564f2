// orvane-table's command line:
//
//   orvane-table [--type line|natural|...] [--range R] [--samples | --report]
//                [--speed N] [--write-profile FILE] [--check] [--characteristics]
//                POINTS [CAMTABLE.txt]
//
// The type names come from kInterpolationMethods. R is read as the window's
// boxes read numbers (ParseNumber: an underflow such as 1e-400 is 0); N, in
// cycles per minute, must be positive. A repeated option takes its last value.
// --help (-h) prints Help() and --version Version() on standard output, exit
// status 0 (1 when standard output fails); either wins over every other
// argument once the whole command line parses.
// Usage errors: an unknown option or type, a value that is not a number,
// --samples with --report, --characteristics without --report, a flag given a value ("--samples=0"), a missing or
// empty file name, and more than two file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interp/segments.h"

namespace orvane::tool {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLimitExceeded = 3;

struct Options {
  std::optional<InterpolationType> type;
  std::optional<double> range;
  std::optional<double> speed;  // cycles per minute
  bool samples = false;
  bool report = false;
  bool check = false;
  bool characteristics = false;  // the report adds mean |velocity| and RMS acceleration
  std::string pointsPath;
  std::optional<std::string> camTablePath;
  std::optional<std::string> profilePath;  // --write-profile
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
