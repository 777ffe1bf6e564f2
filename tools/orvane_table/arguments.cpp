#include "tools/orvane_table/arguments.h"

#include <cstdio>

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
      "POINTS.csv [CAMTABLE.txt]\n";
  return usage;
}

int UsageError(std::string_view why) {
  const std::string usage = Usage();
  std::fprintf(stderr, "orvane-table: %.*s\n%s", static_cast<int>(why.size()), why.data(),
               usage.c_str());
  return kExitUsage;
}

std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  constexpr std::string_view kFlags[] = {"--help", "--samples", "--report", "--check"};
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
  app.set_help_flag();  // the usage line is the whole help
  bool help = false;
  std::string typeName, rangeText, speedText, camTablePath, profilePath;
  app.add_flag("--help", help);
  CLI::Option* type = app.add_option("--type", typeName);
  CLI::Option* range = app.add_option("--range", rangeText);
  CLI::Option* speed = app.add_option("--speed", speedText);
  CLI::Option* profile = app.add_option("--write-profile", profilePath);
  app.add_flag("--samples", options.samples);
  app.add_flag("--report", options.report);
  app.add_flag("--check", options.check);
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
  if (help) {
    const std::string usage = Usage();
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return 0;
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
