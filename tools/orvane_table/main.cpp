// orvane-table: the window's Load, computation and Save without a window.
//
// Reads POINTS as Load does, a points CSV or a profile file told apart by
// content by the format table (cam/formats/file_formats.h); --type, --range and --speed (cycles per
// minute) replace the profile's values. Computes the cam table, writes
// CAMTABLE.txt and its raw point file as Save does, with --write-profile
// the profile as read and overridden, and with --write (--write-samples) the
// format table's exports (the samples CSV) as the window's export menu writes
// them. With a master speed the report adds the
// physical values, and with limits their checks and the highest speed at which
// they hold; --characteristics adds the mean |velocity| and RMS acceleration. --samples prints the 1000 samples as
// "master,position,velocity" ("%.17g", "." always); --report prints the
// motion analysis as one JSON object (cam/formats/report_json.h). Both are printed,
// and standard output flushed and checked, before any file is written.
// The files are one set, checked before anything else and written whole or
// not at all (outputs.h). Exit status: 0 done; 1 a file could not be read or
// written, its content was refused, standard output failed or memory ran out
// (one message on stderr, no file written); 2 a usage error (see arguments.h); 3 with --check, a
// limit of the profile exceeded or unbounded (one line on stderr each, after
// everything else was done, then one with the highest speed that holds them).
// A spline that had to fall back to Line gives a warning on stderr only.
// Drive tables: each --export (and with --export-all each export the profile
// lists, its file relative to the profile) is prepared for its target before
// anything is printed or written; a refusal is exit 1 with nothing written.
// They join the one set of files, and once it is written each gives one line
// on stderr: its file, target, N or points, convention and error as written.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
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
#endif

#include "cam/formats/cam_files.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/drive/export_choice.h"
#include "cam/formats/file_formats.h"
#include "cam/io/file_set_save.h"
#include "cam/io/native_path.h"
#include "cam/profile_result.h"
#include "cam/formats/profile_file.h"
#include "cam/formats/report_json.h"
#include "tools/orvane_table/arguments.h"
#include "tools/orvane_table/outputs.h"
#include "tools/orvane_table/utf8_arguments.h"

namespace {

using namespace orvane;
using namespace orvane::tool;

std::string_view TypeNameOf(InterpolationType type) {
  const InterpolationMethod* method = FindInterpolationMethod(type);
  return method != nullptr ? method->commandName : "?";
}

void PrintError(const FileError& error) {
  if (error.detail.empty()) {
    std::fprintf(stderr, "orvane-table: %s\n", error.message.c_str());
  } else {
    std::fprintf(stderr, "orvane-table: %s: %s\n", error.message.c_str(), error.detail.c_str());
  }
}

int OutOfMemory(const std::string& pointsName, const char* what) {
  std::fprintf(stderr, "orvane-table: %s: not enough memory%s\n", pointsName.c_str(), what);
  return kExitFailure;
}

void AppendGeneral17(std::string& out, double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  out.append(buffer, result.ptr);
}

std::string FormatSamples(const CamTableResult& table) {
  std::string out;
  out.reserve(kCamTableSize * 72);
  for (int k = 0; k < kCamTableSize; ++k) {
    AppendGeneral17(out, table.sampleMaster[k]);
    out += ',';
    AppendGeneral17(out, table.camTable[k]);
    out += ',';
    AppendGeneral17(out, table.velocity[k]);
    out += '\n';
  }
  return out;
}

// Standard output as a TextOut: remembers the first failure instead of
// stopping the writer, so that a long report needs no exception to end.
class StandardOutput final : public TextOut {
 public:
  using TextOut::Put;
  void Put(const char* text, std::size_t size) override {
    if (error_ == 0 && std::fwrite(text, 1, size, stdout) != size) error_ = errno != 0 ? errno : EIO;
  }
  // Flushes; true when everything reached the stream. Otherwise says so on stderr.
  bool Finish(const char* what) {
    if (error_ == 0 && std::fflush(stdout) != 0) error_ = errno != 0 ? errno : EIO;
    if (error_ == 0) return true;
    std::fprintf(stderr, "orvane-table: cannot write the %s: %s\n", what, std::strerror(error_));
    return false;
  }

 private:
  int error_ = 0;
};

// "%.6g" in any locale.
std::string General6(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                           std::chars_format::general, 6).ptr);
}

// A highest speed to six digits, cut down so that the speed printed holds.
std::string SpeedFigure(double speed) { return General6(CutDown(speed, 6)); }

// One line on stderr per limit that does not hold, then the highest speed at
// which they all would; kExitLimitExceeded when one does not, else 0.
int ReportExceededLimits(const std::string& pointsName, const ProfileResult& result) {
  int status = 0;
  for (const LimitCheck& check : result.limits) {
    if (check.ok) continue;
    status = kExitLimitExceeded;
    const std::string_view quantity = QuantityName(check.quantity);
    // Appended piece by piece: GCC 12 at -O3 takes `"literal" + string&&`
    // for an overlapping copy (-Wrestrict) and fails a warnings-as-errors build.
    std::string line = "orvane-table: ";
    line += pointsName;
    line += ": ";
    line += quantity;
    if (check.unbounded) {
      line += " is unbounded: the ";
      line += QuantityName(check.jumping);
      line += " jumps at master ";
    } else {
      line += ' ';
      line += General6(check.peak.value_or(0.0));
      line += " exceeds the limit ";
      line += General6(check.limit);
      line += " at master ";
    }
    line += General6(check.master);
    if (check.fromStep) line += " (a step over the cycle time)";
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  if (status != 0 && result.headroom) {
    const Headroom& h = *result.headroom;
    std::string line = "orvane-table: ";
    line += pointsName;
    if (!h.masterSpeed) {
      line += ": no limit bounds the speed";
    } else if (*h.masterSpeed == 0.0) {
      line += ": the limits hold at no speed (";
      line += QuantityName(h.decidedBy.value_or(MotionQuantity::Jerk));
      line += " unbounded)";
    } else {
      line += ": the limits hold up to ";
      line += h.cyclesPerMinute ? SpeedFigure(*h.cyclesPerMinute) + " cycles/min"
                                : SpeedFigure(*h.masterSpeed) + " master units/s";
      line += " (";
      line += QuantityName(h.decidedBy.value_or(MotionQuantity::Jerk));
      line += ")";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return status;
}

// Arguments and file names are UTF-8 inside the program.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// One drive table of the run.
struct RunExport {
  const DriveTarget* target = nullptr;
  DriveExportChoice choice;
  std::filesystem::path path;
  PreparedExport prepared;
};

// The --export choices: the target's defaults, then what the options describe.
DriveExportChoice ChoiceFromOptions(const DriveTarget& target, const Options& o) {
  DriveExportChoice c = DefaultExportChoice(target);
  if (o.entries) c.entries = *o.entries;
  c.tolerance = o.tolerance;
  c.optimised = o.optimised;
  if (o.convention) c.convention = *o.convention;
  if (o.decimals) {
    c.number.form = NumberForm::Fixed;
    c.number.decimals = *o.decimals;
  }
  if (o.scale) {
    c.number.form = NumberForm::Increments;
    c.number.scale = *o.scale;
    c.number.offset = o.offset.value_or(0.0);
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Text-mode streams would turn every "\n" into CR LF: the samples and the
  // report must be the same bytes on every platform.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  const Utf8Arguments utf8(argc, argv);
  Options options;
  if (const std::optional<int> status = ParseArguments(argc, argv, options)) return *status;
  {
    std::vector<ExportFile> named;
    for (const Options::Export& e : options.exports) named.push_back({PathFromUtf8(e.file), {}});
    if (const std::optional<int> status = CheckOutputs(options, PathFromUtf8(options.pointsPath), named)) {
      return *status;
    }
  }

  const std::filesystem::path pointsPath = PathFromUtf8(options.pointsPath);
  const std::string pointsName = MessageName(pointsPath);  // for messages
  DesignLoadResult loaded = LoadDesign(pointsPath);
  if (!loaded.ok) {
    PrintError(loaded.error);
    return kExitFailure;
  }
  CamProfile& profile = loaded.value;
  if (options.type) profile.interpolation = *options.type;
  if (options.range) profile.masterRange = *options.range;
  if (options.slavePeriod) profile.slavePeriod = *options.slavePeriod;
  if (options.speed) {
    if (!profile.machine) profile.machine.emplace();
    profile.machine->masterSpeed = *options.speed;
    profile.machine->unit = SpeedUnit::CyclesPerMinute;
  }
  if ((options.cycleTime || options.jumpTolerance) && !profile.machine) {
    return UsageError("--cycle-time and --jump-tolerance need a master speed (--speed, or the machine of a profile)");
  }
  if (options.cycleTime) profile.machine->cycleTime = options.cycleTime;
  if (options.jumpTolerance) profile.machine->jumpTolerance = options.jumpTolerance;
  if (!MasterSpeedFits(profile.machine, profile.masterRange)) {
    return UsageError("--speed and --range give more master units per second than a number holds");
  }
  if (options.check && !profile.limits.Any()) {
    return UsageError("--check needs limits, and " + pointsName + " sets none");
  }
  std::vector<RunExport> exports;
  for (const Options::Export& e : options.exports) {
    const DriveTarget* target = FindDriveTarget(e.target);
    exports.push_back({target, ChoiceFromOptions(*target, options), PathFromUtf8(e.file), {}});
    exports.back().choice.file = e.file;
  }
  if (options.exportAll) {
    if (loaded.pointsFile) return UsageError("--export-all needs a profile, and " + pointsName + " is a points file");
    if (profile.exports.empty()) return UsageError("--export-all needs exports, and " + pointsName + " lists none");
    for (const DriveExportChoice& c : profile.exports) {
      const DriveTarget* target = FindDriveTarget(c.target);
      if (target == nullptr) {  // the reader takes only known targets
        std::fprintf(stderr, "orvane-table: %s: unknown drive target %s\n", pointsName.c_str(), c.target.c_str());
        return kExitFailure;
      }
      exports.push_back({target, c, pointsPath.parent_path() / PathFromUtf8(c.file), {}});
    }
    std::vector<ExportFile> files;
    for (const RunExport& e : exports) files.push_back({e.path, {}});
    if (const std::optional<int> status = CheckOutputs(options, pointsPath, files)) return *status;
  }

  // Standard output first, flushed and checked: exit 1 must mean no file written.
  // Only a report, a check or an export that reads it (the samples CSV's
  // per-second values) needs the whole evaluation: plain runs keep their
  // speed and memory.
  const bool exportsEvaluation = std::any_of(options.writes.begin(), options.writes.end(),
                                             [](const Options::Write& w) { return w.format->needsEvaluation; });
  ProfileEvaluator evaluator;
  const ProfileResult* evaluated = nullptr;
  try {
    evaluated = &evaluator.Evaluate(profile, options.report || options.check || exportsEvaluation
                                                 ? EvaluationScope::Everything
                                                 : EvaluationScope::TableOnly);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(pointsName, evaluator.TableComputed() ? "" : " to compute the cam table");
  }
  const ProfileResult& result = *evaluated;
  const CamTableResult& table = result.Table();
  const std::string profileName = MessageName(pointsPath.filename());
  const std::string masterUnit = profile.machine ? profile.machine->masterUnit : std::string();
  const std::string slaveUnit = profile.machine ? profile.machine->slaveUnit : std::string();
  std::vector<ReportedExport> reported;
  std::vector<ExportFile> exportFiles;
  try {
    for (RunExport& e : exports) {
      e.prepared = PrepareDriveExport(*e.target, table, DescribeExport(e.choice));
      if (!e.prepared.ok) {
        std::fprintf(stderr, "orvane-table: %s: %s\n", MessageName(e.path).c_str(), e.prepared.error.c_str());
        return kExitFailure;
      }
      reported.push_back({e.target->id, e.choice.file, e.choice.tolerance, !e.prepared.table.equidistant,
                          e.prepared.table.size(), e.prepared.table.convention, e.prepared.writtenError});
      exportFiles.push_back({e.path, [&e, &profileName, &masterUnit, &slaveUnit](TextOut& out) {
                               const DriveExport x{e.prepared.table,  e.prepared.description, profileName,
                                                   masterUnit,        slaveUnit,              e.prepared.writtenError,
                                                   e.target->name};
                               WriteDriveExport(*e.target, x, out);
                             }});
    }
  } catch (const std::bad_alloc&) {
    return OutOfMemory(pointsName, " to prepare the drive tables");
  }
  if (table.lineFallback) {
    const std::string_view name = TypeNameOf(profile.interpolation);
    std::fprintf(stderr,
                 "orvane-table: warning: the %.*s fit is not finite for these knots; "
                 "line used instead\n",
                 static_cast<int>(name.size()), name.data());
  }
  try {
    if (options.report) {
      StandardOutput out;  // the report is written as it is made: nothing below allocates
      WriteReport(result, profile.interpolation, out, options.characteristics, reported);
      if (!out.Finish("report")) return kExitFailure;
    }
    if (options.samples) {
      StandardOutput out;
      out.Put(FormatSamples(table));
      if (!out.Finish("samples")) return kExitFailure;
    }
  } catch (const std::bad_alloc&) {
    return OutOfMemory(pointsName, "");
  }

  const RunResults results{&table.camTable, &profile, !loaded.pointsFile, &result};
  if (const int status = WriteOutputs(options, pointsPath, results, exportFiles); status != 0) return status;
  for (const RunExport& e : exports) {
    std::fprintf(stderr, "orvane-table: %s: %.*s, %s\n", MessageName(e.path).c_str(),
                 static_cast<int>(e.target->id.size()), e.target->id.data(), ExportFigures(e.prepared).c_str());
  }
  if (options.check) return ReportExceededLimits(pointsName, result);
  return 0;
}
