#include "tools/orvane_table/arguments.h"

#include <cstdio>
#include <iterator>

#include <CLI/CLI.hpp>

#include "cam/cam_profile.h"
#include "cam/formats/number_scan.h"

namespace orvane::tool {

std::string Usage() {
  std::string usage = "usage: orvane-table [--type ";
  for (const InterpolationMethod& m : kInterpolationMethods) {
    if (m.type != InterpolationType::Line) usage += '|';
    usage += m.commandName;
  }
  usage +=
      "] [--range R] [--samples | --report] [--speed N] [--write-profile FILE] [--check] "
      "[--characteristics] POINTS.csv [CAMTABLE.txt]\n";
  return usage;
}

std::string Help() {
  std::string types;
  const std::size_t count = std::size(kInterpolationMethods);
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) types += i + 1 == count ? " or " : ", ";
    types += kInterpolationMethods[i].commandName;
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
         "  --samples             print the 1000 samples as \"master,position,velocity\"\n"
         "  --report              print the motion analysis as one JSON object\n"
         "  --speed N             the master speed in cycles per minute: the report adds physical values\n"
         "  --write-profile FILE  write the design as read and changed by the options as a profile\n"
         "  --check               exit with status 3 when the values exceed the profile's limits\n"
         "  --characteristics     the report adds the mean |velocity| and the RMS acceleration\n"
         "  -h, --help            print this help and exit\n"
         "  --version             print the version and exit\n"
         "\n"
         "Exit status:\n"
         "  0  done\n"
         "  1  a file could not be read or written, or its content was refused; nothing was written\n"
         "  2  a usage error\n"
         "  3  with --check, a limit exceeded or unbounded (one line on standard error each)\n";
}

std::string Version() { return "orvane-table " ORVANE_VERSION "\n"; }

int UsageError(std::string_view why) {
  const std::string usage = Usage();
  std::fprintf(stderr, "orvane-table: %.*s\n%s", static_cast<int>(why.size()), why.data(),
               usage.c_str());
  return kExitUsage;
}

std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  constexpr std::string_view kFlags[] = {"--help", "--version", "--samples", "--report", "--check", "--characteristics"};
  // CLI11 would read "--samples=0" as "not --samples" and "--samples=true" as
  // the flag: a flag takes no value at all.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view arg = argv[i];
    for (const std::string_view flag : kFlags) {
      if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=') {
        return UsageError(std::string(flag) + " takes no value");
      }
    }
  }

  CLI::App app;
  app.set_help_flag();  // Help() is ours
  bool help = false, version = false;
  std::string typeName, rangeText, speedText, camTablePath, profilePath;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  CLI::Option* type = app.add_option("--type", typeName);
  CLI::Option* range = app.add_option("--range", rangeText);
  CLI::Option* speed = app.add_option("--speed", speedText);
  CLI::Option* profile = app.add_option("--write-profile", profilePath);
  app.add_flag("--samples", options.samples);
  app.add_flag("--report", options.report);
  app.add_flag("--check", options.check);
  app.add_flag("--characteristics", options.characteristics);
  CLI::Option* points = app.add_option("POINTS.csv", options.pointsPath);
  CLI::Option* camTable = app.add_option("CAMTABLE.txt", camTablePath);
  for (CLI::Option* o : {type, range, speed, profile}) {
    o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  if (help || version) {
    const std::string text = help ? Help() : Version();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
  }
  if (type->count() != 0) {
    const InterpolationMethod* match = FindInterpolationMethod(typeName);
    if (match == nullptr) return UsageError("unknown interpolation type: " + typeName);
    options.type = match->type;
  }
  if (range->count() != 0) {
    options.range = ParseNumber(rangeText);
    if (!options.range) return UsageError("--range needs a finite number: " + rangeText);
    if (!MasterRangeAllowed(*options.range)) return UsageError("--range must not be negative: " + rangeText);
  }
  if (speed->count() != 0) {
    options.speed = ParseNumber(speedText);
    if (!options.speed || !(*options.speed > 0.0)) {
      return UsageError("--speed needs a positive finite number: " + speedText);
    }
  }
  if (options.samples && options.report) return UsageError("--samples and --report exclude each other");
  if (options.characteristics && !options.report) return UsageError("--characteristics needs --report");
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
  return std::nullopt;
}

}  // namespace orvane::tool
