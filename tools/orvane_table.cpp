// orvane-table: the window's Load, computation and Save without a window.
//
//   orvane-table [--type line|natural|clamped|not-a-knot|periodic] [--range R]
//                [--samples | --report] POINTS.csv [CAMTABLE.txt]
//
// Reads POINTS.csv as Load does, optionally replaces the master range (like the
// window's Set), computes the cam table with the chosen interpolation, writes
// CAMTABLE.txt and its raw point file as Save does, and with --samples prints
// the 1000 samples as "master,position,velocity" ("%.17g", "." always). With
// --report it prints the motion analysis as one JSON object (numbers in their
// shortest round-trip form, "." always). Both are printed, and standard output
// flushed and checked, before any file is written. R is read as the window's
// boxes read numbers (an underflow such as 1e-400 is 0).
// Exit status: 0 done; 1 a file could not be read or written, its content was
// refused, standard output failed or memory ran out (one message on stderr,
// no file written); 2 a usage error.
// A spline that had to fall back to Line gives a warning on stderr only.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cam/cam_files.h"
#include "cam/cam_table.h"
#include "cam/motion_analysis.h"

namespace {

// The type names come from the one table of interpolation methods.
std::string Usage() {
  std::string usage = "usage: orvane-table [--type ";
  for (const orvane::InterpolationMethod& m : orvane::kInterpolationMethods) {
    if (m.type != orvane::InterpolationType::Line) usage += '|';
    usage += m.commandName;
  }
  usage += "] [--range R] [--samples | --report] POINTS.csv [CAMTABLE.txt]\n";
  return usage;
}

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Options {
  orvane::InterpolationType type = orvane::InterpolationType::Line;
  std::optional<double> range;
  bool samples = false;
  bool report = false;
  std::string pointsPath;
  std::optional<std::string> camTablePath;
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
  CLI::App app;
  app.set_help_flag();  // the usage line above is the whole help
  bool help = false;
  std::string typeName, rangeText, camTablePath;
  app.add_flag("--help", help);
  CLI::Option* type = app.add_option("--type", typeName);
  CLI::Option* range = app.add_option("--range", rangeText);
  app.add_flag("--samples", options.samples);
  app.add_flag("--report", options.report);
  CLI::Option* points = app.add_option("POINTS.csv", options.pointsPath);
  CLI::Option* camTable = app.add_option("CAMTABLE.txt", camTablePath);
  for (CLI::Option* o : {type, range}) o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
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
    const orvane::InterpolationMethod* match = orvane::FindInterpolationMethod(typeName);
    if (match == nullptr) return UsageError("unknown interpolation type: " + typeName);
    options.type = match->type;
  }
  if (range->count() != 0) {
    options.range = orvane::ParseNumber(rangeText);
    if (!options.range) return UsageError("--range needs a finite number: " + rangeText);
  }
  if (options.samples && options.report) return UsageError("--samples and --report exclude each other");
  if (points->count() == 0) return UsageError("missing POINTS.csv");
  if (camTable->count() != 0) options.camTablePath = camTablePath;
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

using Json = nlohmann::ordered_json;  // keeps the keys in the order written

Json ToJson(const orvane::MotionExtreme& e) { return Json{{"value", e.value}, {"master", e.master}}; }

Json ToJson(const orvane::MotionExtremes& e) {
  return Json{{"max", ToJson(e.max)}, {"min", ToJson(e.min)}};
}

// The analysis as one JSON object; `type` is the type asked for.
std::string FormatReport(const orvane::MotionAnalysis& a, orvane::InterpolationType type) {
  Json overshoots = Json::array();
  for (const orvane::Overshoot& o : a.overshoots) {
    overshoots.push_back(Json{{"from", o.from},
                              {"to", o.to},
                              {"value", o.value},
                              {"master", o.master},
                              {"dwell", o.dwell}});
  }
  const Json report{
      {"interpolation", TypeNameOf(type)},
      {"lineFallback", a.lineFallback},
      {"masterRange", a.masterRange},
      {"knots", a.knots},
      {"position", ToJson(a.position)},
      {"velocity", ToJson(a.velocity)},
      {"acceleration", ToJson(a.acceleration)},
      {"jerk", ToJson(a.jerk)},
      {"knotJumps",
       Json{{"velocity", ToJson(a.velocityJump)}, {"acceleration", ToJson(a.accelerationJump)}}},
      {"seam", Json{{"position", a.seamPosition},
                    {"velocity", a.seamVelocity},
                    {"acceleration", a.seamAcceleration}}},
      {"tableError", ToJson(a.tableError)},
      {"overshoots", std::move(overshoots)},
  };
  return report.dump(2) + "\n";
}

// Writes all of `text` to standard output and flushes it; false on failure.
bool WriteStdout(const std::string& text, const char* what) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return true;
  }
  std::fprintf(stderr, "orvane-table: cannot write the %s: %s\n", what, std::strerror(errno));
  return false;
}

// Arguments and file names are UTF-8 inside the program.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32
// Windows hands main its arguments in the ANSI code page, which cannot spell
// every file name: take them from the UTF-16 command line as UTF-8 instead.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 0; i < count; ++i) {
    const int wideLength = static_cast<int>(std::wcslen(wide[i]));
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide[i], wideLength, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], wideLength, arg.data(), size, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
  return args;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Text-mode streams would turn every "\n" into CR LF: the samples and the
  // report must be the same bytes on every platform.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> utf8Args = Utf8Arguments();
  std::vector<char*> utf8Argv;
  for (std::string& arg : utf8Args) utf8Argv.push_back(arg.data());
  utf8Argv.push_back(nullptr);
  if (!utf8Args.empty()) {
    argc = static_cast<int>(utf8Args.size());
    argv = utf8Argv.data();
  }
#endif
  Options options;
  if (const std::optional<int> status = ParseArguments(argc, argv, options)) return *status;

  const orvane::LoadResult loaded = orvane::LoadPointsFile(PathFromUtf8(options.pointsPath));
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
                 options.pointsPath.c_str());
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
  try {
    if (options.report) {
      orvane::MotionAnalyzer analyzer;  // only here: plain runs keep their speed and memory
      if (!WriteStdout(FormatReport(analyzer.Analyze(table), options.type), "report")) {
        return kExitFailure;
      }
    }
    if (options.samples && !WriteStdout(FormatSamples(table), "samples")) return kExitFailure;
  } catch (const std::bad_alloc&) {  // the text is made whole before it is printed
    std::fprintf(stderr, "orvane-table: %s: not enough memory\n", options.pointsPath.c_str());
    return kExitFailure;
  }

  if (options.camTablePath) {
    const orvane::SaveResult saved =
        orvane::SaveCamFiles(PathFromUtf8(*options.camTablePath), table.camTable,
                             loaded.value.points, masterRange, PathFromUtf8(options.pointsPath));
    if (!saved.ok) {
      PrintError(saved.error);
      return kExitFailure;
    }
  }
  return 0;
}
