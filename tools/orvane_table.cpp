// orvane-table: the window's Load, computation and Save without a window.
//
//   orvane-table [--type line|natural|clamped|not-a-knot|periodic] [--range R] [--samples]
//                POINTS.csv [CAMTABLE.txt]
//
// Reads POINTS.csv as Load does, optionally replaces the master range (like the
// window's Set), computes the cam table with the chosen interpolation, writes
// CAMTABLE.txt and its raw point file as Save does, and with --samples prints
// the 1000 samples as "master,position,velocity" ("%.17g", "." always) before
// any file is written. R is read as the window's boxes read numbers (an
// underflow such as 1e-400 is 0). Exit status: 0 done; 1 a file could not be
// read or written, its content was refused, standard output failed or memory
// ran out (one message on stderr, no file written); 2 a usage error.
// A spline that had to fall back to Line gives a warning on stderr only.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "cam/cam_files.h"
#include "cam/cam_table.h"

namespace {

// The type names come from the one table of interpolation methods.
std::string Usage() {
  std::string usage = "usage: orvane-table [--type ";
  for (const orvane::InterpolationMethod& m : orvane::kInterpolationMethods) {
    if (m.type != orvane::InterpolationType::Line) usage += '|';
    usage += m.commandName;
  }
  usage += "] [--range R] [--samples] POINTS.csv [CAMTABLE.txt]\n";
  return usage;
}

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Options {
  orvane::InterpolationType type = orvane::InterpolationType::Line;
  std::optional<double> range;
  bool samples = false;
  const char* pointsPath = nullptr;
  const char* camTablePath = nullptr;
};

std::string_view TypeNameOf(orvane::InterpolationType type) {
  const orvane::InterpolationMethod* method = orvane::FindInterpolationMethod(type);
  return method != nullptr ? method->commandName : "?";
}

int UsageError(std::string_view why) {
  const std::string usage = Usage();
  std::fprintf(stderr, "orvane-table: %.*s\n%s", static_cast<int>(why.size()), why.data(),
               usage.c_str());
  return kExitUsage;
}

void PrintError(const orvane::FileError& error) {
  if (error.detail.empty()) {
    std::fprintf(stderr, "orvane-table: %s\n", error.message.c_str());
  } else {
    std::fprintf(stderr, "orvane-table: %s: %s\n", error.message.c_str(), error.detail.c_str());
  }
}

// Parses argv into `options`; returns an exit status when the run ends here.
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help") {
        const std::string usage = Usage();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
      } else if (arg == "--samples") {
        options.samples = true;
      } else if (arg == "--type" || arg == "--range") {
        if (i + 1 == argc) return UsageError(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--type") {
          const orvane::InterpolationMethod* match = orvane::FindInterpolationMethod(value);
          if (match == nullptr) return UsageError("unknown interpolation type: " + std::string(value));
          options.type = match->type;
        } else {
          options.range = orvane::ParseNumber(value);
          if (!options.range) return UsageError("--range needs a finite number: " + std::string(value));
        }
      } else {
        return UsageError("unknown option: " + std::string(arg));
      }
    } else if (options.pointsPath == nullptr) {
      options.pointsPath = argv[i];
    } else if (options.camTablePath == nullptr) {
      options.camTablePath = argv[i];
    } else {
      return UsageError("too many file names");
    }
  }
  if (options.pointsPath == nullptr) return UsageError("missing POINTS.csv");
  return std::nullopt;
}

void AppendGeneral17(std::string& out, double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  out.append(buffer, result.ptr);
}

std::string FormatSamples(const orvane::CamTableResult& table) {
  std::string out;
  out.reserve(orvane::kCamTableSize * 72);
  for (int k = 0; k < orvane::kCamTableSize; ++k) {
    AppendGeneral17(out, table.sampleMaster[k]);
    out += ',';
    AppendGeneral17(out, table.camTable[k]);
    out += ',';
    AppendGeneral17(out, table.velocity[k]);
    out += '\n';
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = ParseArguments(argc, argv, options)) return *status;

  const orvane::LoadResult loaded = orvane::LoadPointsFile(options.pointsPath);
  if (!loaded.ok) {
    PrintError(loaded.error);
    return kExitFailure;
  }
  const double masterRange = options.range.value_or(loaded.value.masterRange);

  orvane::CamTableComputer computer;
  const orvane::CamTableResult* computed = nullptr;
  try {
    computed = &computer.Compute(loaded.value.points, masterRange, options.type);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "orvane-table: %s: not enough memory to compute the cam table\n",
                 options.pointsPath);
    return kExitFailure;
  }
  const orvane::CamTableResult& table = *computed;
  if (table.lineFallback) {
    const std::string_view name = TypeNameOf(options.type);
    std::fprintf(stderr,
                 "orvane-table: warning: the %.*s fit is not finite for these knots; "
                 "line used instead\n",
                 static_cast<int>(name.size()), name.data());
  }

  // Standard output first, flushed and checked: exit 1 must mean no file written.
  if (options.samples) {
    const std::string text = FormatSamples(table);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "orvane-table: cannot write the samples: %s\n", std::strerror(errno));
      return kExitFailure;
    }
  }

  if (options.camTablePath != nullptr) {
    const orvane::SaveResult saved = orvane::SaveCamFiles(options.camTablePath, table.camTable,
                                                          loaded.value.points, masterRange);
    if (!saved.ok) {
      PrintError(saved.error);
      return kExitFailure;
    }
  }
  return 0;
}
