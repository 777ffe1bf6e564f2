/*
 * Turns the command line of orvane-table into an Options value, or into an exit status when the
 * run ends here. ParseArguments first refuses flags written with a value, lets CLI11 split the
 * arguments into local strings, then answers help, version and the two lists, and last checks and
 * converts the texts field by field. ParseExports does the part that concerns drive tables and
 * needs the parse to be over. Errors pass through UsageError, which prints Usage after the reason,
 * so the usage text serves both the errors and Help. Options may be half filled when a status
 * comes back.
 */
#include "tools/orvane_table/arguments.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cam/cam_profile.h"
#include "cam/drive_table.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/drive/export_choice.h"
#include "cam/formats/number_scan.h"

namespace orvane::tool {

// The '|' goes before each name but Line's, so the list reads right as long as Line is the first
// entry of kInterpolationMethods. The options after --type are fixed text and must be kept in step
// with ParseArguments by hand.
std::string Usage() {
  std::string usage = "usage: orvane-table [--type ";
  for (const InterpolationMethod& m : kInterpolationMethods) {
    if (m.type != InterpolationType::Line) usage += '|';
    usage += m.commandName;
  }
  usage +=
      "] [--range R] [--slave-period P] [--samples | --report] [--speed N] [--cycle-time SECONDS] "
      "[--jump-tolerance F] [--write-profile FILE] [--write-samples FILE] [--write FORMAT FILE]... [--check] "
      "[--characteristics] "
      "[--export TARGET FILE]... [--export-all] [--entries N | --tolerance T [--optimised]] "
      "[--convention periodic|inclusive] [--decimals D | --increments SCALE[,OFFSET]] "
      "POINTS.csv [CAMTABLE.txt]\n"
      "       orvane-table --list-targets\n"
      "       orvane-table --list-formats\n";
  return usage;
}

// Builds the type and format names from the tables the parser looks them up in, so a new entry
// appears here by itself. The first line is Usage with its small "u" swapped for a capital one,
// which relies on that text starting with "usage:".
std::string Help() {
  std::string types;
  const std::size_t count = std::size(kInterpolationMethods);
  for (std::size_t i = 0; i < count; ++i) {
    // The last name is joined with " or ", the others with a comma: of three names a, b, c, i = 1
    // adds ", " and i = 2 adds " or ", which gives "a, b or c".
    if (i != 0) types += i + 1 == count ? " or " : ", ";
    types += kInterpolationMethods[i].commandName;
  }
  std::string formats;
  for (const FileFormat* format : ExportFormats()) {
    if (!formats.empty()) formats += ", ";
    formats += format->exportName;
  }
  // One line for each option: help2man makes the manual page from this text
  // (and takes the synopsis from "Usage:" only).
  return "U" + Usage().substr(1) + "\n" +
         "Computes the cam table of a design as the window does: reads POINTS, a points CSV or an\n"
         "Orvane profile, and writes CAMTABLE.txt and its raw point file beside it.\n"
         "\n"
         "Options:\n"
         "  --type TYPE           the interpolation in place of the file's: " + types + "\n"
         "  --range R             the master range in place of the file's\n"
         "  --slave-period P      the slave's gain per cycle of a rotary axis (0: none), in place of the file's\n"
         "  --samples             print the 1000 samples as \"master,position,velocity\"\n"
         "  --report              print the motion analysis as one JSON object\n"
         "  --speed N             the master speed in cycles per minute: the report adds physical values\n"
         "  --cycle-time SECONDS  the drive's cycle time: a step is judged as over one cycle, not unbounded\n"
         "  --jump-tolerance F    a jump counts when above F times the quantity's largest value (1e-6)\n"
         "  --write-profile FILE  write the design as read and changed by the options as a profile\n"
         "  --write-samples FILE  write the samples CSV as the window exports it (per second with a speed)\n"
         "  --write FORMAT FILE   write FILE as the window's export menu does (repeatable): " + formats + "\n"
         "  --check               exit with status 3 when the values exceed the profile's limits\n"
         "  --characteristics     the report adds the mean |velocity| and the RMS acceleration\n"
         "  --export TARGET FILE  write the cam table for a drive as FILE (repeatable; see --list-targets)\n"
         "  --export-all          write the drive tables the profile lists, names relative to the profile\n"
         "  --entries N           the drive table's entries (2 to 1000000; default 1000 or the target's cap)\n"
         "  --tolerance T         the fewest entries whose error as written is at most T\n"
         "  --optimised           with --tolerance, a non-equidistant table where the target takes one\n"
         "  --convention CONV     periodic (the last entry before R) or inclusive (the last at R)\n"
         "  --decimals D          write the drive table's values with D decimals (0 to 17)\n"
         "  --increments S[,O]    write the drive table's values as integers: value*S + O\n"
         "  --list-targets        print the drive targets with their caps and exit\n"
         "  --list-formats        print the names --write takes and exit\n"
         "  -h, --help            print this help and exit\n"
         "  --version             print the version and exit\n"
         "\n"
         "Exit status:\n"
         "  0  done\n"
         "  1  a file could not be read or written, or its content or an export was refused; nothing\n"
         "     was written\n"
         "  2  a usage error\n"
         "  3  with --check, a limit exceeded or unbounded (one line on standard error each)\n";
}

// ORVANE_VERSION has to be a macro that expands to a string literal, because it is joined with its
// neighbours at compile time.
std::string Version() { return "orvane-table " ORVANE_VERSION "\n"; }

namespace {

// Handles to options owned by the CLI::App in ParseArguments, valid while that app lives. They are
// needed beside the texts because count() tells an option that was not given from one given an
// empty text.
struct DescriptionOptions {
  // All five have the same type, so the braced list in ParseArguments must keep this order: a swap
  // would still compile.
  CLI::Option *entries, *tolerance, *convention, *decimals, *increments;
};

std::optional<int> ParseExports(bool given, const std::vector<std::pair<std::string, std::string>>& args, const std::string& entriesText,
                                const std::string& toleranceText, const std::string& conventionText,
                                const std::string& decimalsText, const std::string& incrementsText,
                                const DescriptionOptions& o, Options& options) {
  if (given) {
    for (const auto& [target, file] : args) {
      // The target is checked here so that a misspelt name ends the run before any file is read.
      // Pairs are kept in the order given, and a repeated target simply adds another entry.
      if (FindDriveTarget(target) == nullptr) {
        return UsageError("unknown drive target: " + target + " (see --list-targets)");
      }
      if (file.empty()) return UsageError("the --export " + target + " file name is empty");
      options.exports.push_back({target, file});
    }
  }
  // Presence is judged by count() and not by value. Just --export fills options.exports, so
  // "--export-all --entries 100" without an --export is refused too.
  const bool described = o.entries->count() != 0 || o.tolerance->count() != 0 || o.convention->count() != 0 ||
                         o.decimals->count() != 0 || o.increments->count() != 0 || options.optimised;
  if (described && options.exports.empty()) {
    return UsageError("--entries, --tolerance, --optimised, --convention, --decimals and --increments "
                      "describe --export and need one");
  }
  if (o.entries->count() != 0 && o.tolerance->count() != 0) {
    return UsageError("--entries and --tolerance exclude each other");
  }
  if (o.decimals->count() != 0 && o.increments->count() != 0) {
    return UsageError("--decimals and --increments exclude each other");
  }
  // This comes after the check that --tolerance and --entries exclude each other, so --optimised
  // together with --entries can never pass.
  if (options.optimised && o.tolerance->count() == 0) return UsageError("--optimised needs --tolerance");
  if (o.entries->count() != 0) {
    std::size_t n = 0;
    const char* end = entriesText.data() + entriesText.size();
    const auto [ptr, ec] = std::from_chars(entriesText.data(), end, n);
    // The ptr test refuses trailing characters, such as "10x", and ec covers an empty text, a sign
    // and a number too large for size_t. The message spells out 2 and 1000000, so it must change
    // along with kMinTableEntries and kMaxTableEntries.
    if (ec != std::errc{} || ptr != end || n < kMinTableEntries || n > kMaxTableEntries) {
      return UsageError("--entries needs a whole number from 2 to 1000000: " + entriesText);
    }
    options.entries = n;
  }
  if (o.tolerance->count() != 0) {
    options.tolerance = ParseNumber(toleranceText);
    // The emptiness test must come first, since it guards the dereference. Zero is refused as well
    // as negative numbers.
    if (!options.tolerance || !(*options.tolerance > 0.0)) {
      return UsageError("--tolerance needs a positive finite number: " + toleranceText);
    }
  }
  if (o.convention->count() != 0) {
    options.convention = ConventionFromName(conventionText);
    if (!options.convention) return UsageError("--convention must be periodic or inclusive: " + conventionText);
  }
  if (o.decimals->count() != 0) {
    int d = 0;
    const char* end = decimalsText.data() + decimalsText.size();
    const auto [ptr, ec] = std::from_chars(decimalsText.data(), end, d);
    // d is signed, unlike the entries count, so "-1" parses and has to be caught by the range
    // test. The 17 in the message stands for kMaxDecimals.
    if (ec != std::errc{} || ptr != end || d < 0 || d > kMaxDecimals) {
      return UsageError("--decimals needs a whole number from 0 to 17: " + decimalsText);
    }
    options.decimals = d;
  }
  if (o.increments->count() != 0) {
    const std::size_t comma = incrementsText.find(',');
    // Without a comma, find gives npos and substr takes the whole text. "1000,5" has its comma at
    // 4, which makes the scale "1000" and the offset "5".
    const std::string scaleText = incrementsText.substr(0, comma);
    options.scale = ParseNumber(scaleText);
    if (comma != std::string::npos) options.offset = ParseNumber(incrementsText.substr(comma + 1));
    // A scale of 0 would turn each value into the bare offset. A missing offset is an error just
    // when a comma announced one; otherwise options.offset is left untouched.
    if (!options.scale || *options.scale == 0.0 || (comma != std::string::npos && !options.offset)) {
      return UsageError("--increments needs SCALE[,OFFSET], finite numbers, the scale not 0: " + incrementsText);
    }
  }
  return std::nullopt;
}

}  // namespace

// Prints the reason and the usage to standard error and returns the status, so that callers can
// write "return UsageError(...)". The length is passed to printf because a string_view need not
// end in a null character.
int UsageError(std::string_view why) {
  const std::string usage = Usage();
  std::fprintf(stderr, "orvane-table: %.*s\n%s", static_cast<int>(why.size()), why.data(),
               usage.c_str());
  return kExitUsage;
}

// Returns nullopt when the run should go on, otherwise the exit status. Checks run in a fixed
// order and the first failure is the one reported.
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  // Holds the long name of each flag registered below. A new add_flag needs its name here as well,
  // or its "=value" form reaches CLI11.
  constexpr std::string_view kFlags[] = {"--help",       "--version",    "--samples",   "--report",      "--check",
                                         "--export-all", "--optimised", "--list-targets", "--characteristics",
                                         "--list-formats"};
  // CLI11 would read "--samples=0" as "not --samples" and "--samples=true" as
  // the flag: a flag takes no value at all.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view arg = argv[i];
    for (const std::string_view flag : kFlags) {
      // The size test comes first because it makes arg[flag.size()] a valid index. For
      // "--samples=0" the flag has 9 characters and arg[9] is '='.
      if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=') {
        return UsageError(std::string(flag) + " takes no value");
      }
    }
  }

  CLI::App app;
  app.set_help_flag();  // Help() is ours
  bool help = false, version = false, listTargets = false, listFormats = false;
  // Numbers are taken as text and converted later with ParseNumber, so that they follow the
  // program's own rules and the messages can quote what was typed.
  std::string typeName, rangeText, slavePeriodText, speedText, cycleTimeText, jumpToleranceText, camTablePath,
      profilePath;
  std::string samplesPath;
  std::string entriesText, toleranceText, conventionText, decimalsText, incrementsText;
  std::vector<std::pair<std::string, std::string>> exportArgs, writeArgs;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  CLI::Option* type = app.add_option("--type", typeName);
  CLI::Option* range = app.add_option("--range", rangeText);
  CLI::Option* slavePeriod = app.add_option("--slave-period", slavePeriodText);
  CLI::Option* speed = app.add_option("--speed", speedText);
  CLI::Option* cycleTime = app.add_option("--cycle-time", cycleTimeText);
  CLI::Option* jumpTolerance = app.add_option("--jump-tolerance", jumpToleranceText);
  CLI::Option* profile = app.add_option("--write-profile", profilePath);
  CLI::Option* samplesFile = app.add_option("--write-samples", samplesPath);
  app.add_flag("--samples", options.samples);
  app.add_flag("--report", options.report);
  app.add_flag("--check", options.check);
  app.add_flag("--characteristics", options.characteristics);
  app.add_flag("--export-all", options.exportAll);
  app.add_flag("--optimised", options.optimised);
  app.add_flag("--list-targets", listTargets);
  app.add_flag("--list-formats", listFormats);
  // Each --write takes exactly one FORMAT FILE pair. With extra arguments allowed, a list option
  // would go on collecting and could swallow the POINTS.csv that follows; --export has the same
  // need.
  CLI::Option* writes = app.add_option("--write", writeArgs)->allow_extra_args(false);
  CLI::Option* exports = app.add_option("--export", exportArgs)->allow_extra_args(false);
  CLI::Option* entries = app.add_option("--entries", entriesText);
  CLI::Option* tolerance = app.add_option("--tolerance", toleranceText);
  CLI::Option* convention = app.add_option("--convention", conventionText);
  CLI::Option* decimals = app.add_option("--decimals", decimalsText);
  CLI::Option* increments = app.add_option("--increments", incrementsText);
  // Names without dashes make these two positional, filled in the order they are added: the first
  // free argument is the points file, the second the cam table.
  CLI::Option* points = app.add_option("POINTS.csv", options.pointsPath);
  CLI::Option* camTable = app.add_option("CAMTABLE.txt", camTablePath);
  // A repeated option would otherwise be a parse error; here "--range 1 --range 2" means 2.
  // --write and --export are left out because their repeats must all be kept.
  for (CLI::Option* o : {type, range, slavePeriod, speed, cycleTime, jumpTolerance, profile, samplesFile, entries,
                         tolerance, convention, decimals, increments}) {
    o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  // Answered before the value checks, so "--help --range x" still prints the help, though a
  // command line CLI11 cannot parse has already failed. With both flags, help wins.
  if (help || version) {
    const std::string text = help ? Help() : Version();
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Standard output is buffered, so a failed write may not show until the flush; its result
    // decides the status.
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
  }
  if (listTargets) {
    // argc counts the program name, so 2 means that the option stands alone.
    if (argc != 2) return UsageError("--list-targets takes no other argument");
    const std::string text = TargetList();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
  }
  if (listFormats) {
    if (argc != 2) return UsageError("--list-formats takes no other argument");
    std::string text;
    for (const FileFormat* format : ExportFormats()) text += std::string(format->exportName) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
  }
  // Must follow app.parse, which sets the counts, the texts and options.optimised. The braces fill
  // DescriptionOptions by position.
  if (std::optional<int> status = ParseExports(exports->count() != 0, exportArgs, entriesText, toleranceText,
                                               conventionText, decimalsText, incrementsText,
                                               {entries, tolerance, convention, decimals, increments}, options)) {
    return status;
  }
  // options.type is set just when --type was given, which leaves the file's own interpolation in
  // force otherwise.
  if (type->count() != 0) {
    const InterpolationMethod* match = FindInterpolationMethod(typeName);
    if (match == nullptr) return UsageError("unknown interpolation type: " + typeName);
    options.type = match->type;
  }
  if (range->count() != 0) {
    options.range = ParseNumber(rangeText);
    if (!options.range) return UsageError("--range needs a finite number: " + rangeText);
    // Reached with a number present, so the dereference is valid; this second test refuses numbers
    // that are finite but negative.
    if (!MasterRangeAllowed(*options.range)) return UsageError("--range must not be negative: " + rangeText);
  }
  if (slavePeriod->count() != 0) {
    options.slavePeriod = ParseNumber(slavePeriodText);
    // Zero passes, since the help gives it the meaning of no slave period.
    if (!options.slavePeriod) return UsageError("--slave-period needs a finite number: " + slavePeriodText);
  }
  // Ties each option to its text and its target field, so one loop checks all three alike. The
  // members are references: assigning p.value writes into options even though the array is const.
  const struct {
    CLI::Option* option;
    const char* name;
    const std::string& text;
    std::optional<double>& value;
  } positives[] = {{speed, "--speed", speedText, options.speed},
                   {cycleTime, "--cycle-time", cycleTimeText, options.cycleTime},
                   {jumpTolerance, "--jump-tolerance", jumpToleranceText, options.jumpTolerance}};
  for (const auto& p : positives) {
    // An option that was not given leaves its field as it was.
    if (p.option->count() == 0) continue;
    p.value = ParseNumber(p.text);
    if (!p.value || !(*p.value > 0.0)) return UsageError(std::string(p.name) + " needs a positive finite number: " + p.text);
  }
  if (options.samples && options.report) return UsageError("--samples and --report exclude each other");
  if (options.characteristics && !options.report) return UsageError("--characteristics needs --report");
  // A missing argument and an empty one ("") get different messages: count() finds the first,
  // empty() the second.
  if (points->count() == 0) return UsageError("missing POINTS.csv");
  if (options.pointsPath.empty()) return UsageError("the POINTS.csv name is empty");
  if (camTable->count() != 0) {
    if (camTablePath.empty()) return UsageError("the CAMTABLE.txt name is empty");
    options.camTablePath = camTablePath;
  }
  if (profile->count() != 0) {
    if (profilePath.empty()) return UsageError("the --write-profile name is empty");
    options.profilePath = profilePath;
  }
  if (samplesFile->count() != 0) {
    if (samplesPath.empty()) return UsageError("the --write-samples name is empty");
    // Joins the same list as --write, and ahead of those entries wherever it stood on the command
    // line. The last field keeps the option's spelling.
    options.writes.push_back({&FormatOf(FileFormatId::Samples), samplesPath, "--write-samples"});
  }
  if (writes->count() != 0) {
    for (const auto& [name, file] : writeArgs) {
      const FileFormat* format = ExportFormatNamed(name);
      if (format == nullptr) return UsageError("unknown format for --write: " + name + " (see --list-formats)");
      // The format is part of the name, so that a message about one of several --write options can
      // tell which is meant.
      const std::string option = "--write " + name;
      if (file.empty()) return UsageError("the " + option + " name is empty");
      options.writes.push_back({format, file, option});
    }
  }
  return std::nullopt;
}

}  // namespace orvane::tool
