/*
 * Turns the parsed options into one ordered list of files and has that list checked or saved as a
 * set. PlanOutputs builds the list for both uses: CheckOutputs calls it without results, so it
 * compares paths before there is any data, and WriteOutputs calls it with results, so most entries
 * also carry a writer. Both recognise a file by its position in the plan, so the order of the
 * push_back calls matters to the messages. Failures go to stderr and come back as an exit status.
 */
#include "tools/orvane_table/outputs.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "cam/formats/cam_writers.h"
#include "cam/formats/profile_file.h"
#include "cam/io/native_path.h"

namespace orvane::tool {
namespace {

// Going through u8string makes the path read the bytes as UTF-8 even where the platform's narrow
// encoding is another one.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void PrintError(const FileError& error) {
  if (error.detail.empty()) {
    std::fprintf(stderr, "orvane-table: %s\n", error.message.c_str());
  } else {
    std::fprintf(stderr, "orvane-table: %s: %s\n", error.message.c_str(), error.detail.c_str());
  }
}

}  // namespace

// The order is cam table, raw points, profile, --write files, drive tables. With a cam table, a
// profile, one --write and two drive tables the indices are 0, 1, 2, 3 and 4 to 5, so profileFile
// is 2 and firstWrite is 3. The writers hold the `results` pointer, which must stay valid until
// the plan has been saved.
OutputPlan PlanOutputs(const Options& options, const std::filesystem::path& input,
                       const RunResults* results, std::span<const ExportFile> exports) {
  OutputPlan plan;
  plan.inputs.push_back(input);
  if (options.camTablePath) {
    const std::filesystem::path camTable = PathFromUtf8(*options.camTablePath);
    FileToSave table{camTable, {}};
    FileToSave raw{RawPointFilePath(camTable), {}};
    if (results != nullptr) {
      table.write = [results](TextOut& out) { WriteCamTable(*results->camTable, out); };
      raw.write = [results](TextOut& out) {
        WriteRawPoints(results->profile->points, results->profile->masterRange, out);
      };
    }
    plan.files.push_back(std::move(table));
    plan.files.push_back(std::move(raw));
  }
  if (options.profilePath) {
    // Before the input is read it is not known to be a profile: the save
    // decides then.
    FileToSave profile{PathFromUtf8(*options.profilePath), {},
                       results == nullptr || results->inputIsProfile};
    if (results != nullptr) {
      profile.write = [results](TextOut& out) { WriteProfile(*results->profile, out); };
    }
    // Taken before the push, the size is the index the profile is about to get.
    plan.profileFile = plan.files.size();
    plan.files.push_back(std::move(profile));
  }
  plan.firstWrite = plan.files.size();
  for (const Options::Write& w : options.writes) {
    FileToSave file{PathFromUtf8(w.file), {}};
    if (results != nullptr) {
      // The format pointer is captured by value because `w` ends with its loop pass, while the
      // writer runs later.
      file.write = [results, format = w.format](TextOut& out) {
        format->writeText({*results->profile, *results->camTable, {}, results->result}, out);
      };
    }
    plan.files.push_back(std::move(file));
  }
  for (const ExportFile& e : exports) plan.files.push_back({e.path, e.write});
  return plan;
}

std::optional<int> CheckOutputs(const Options& options, const std::filesystem::path& input,
                                std::span<const ExportFile> exports) {
  const OutputPlan plan = PlanOutputs(options, input, nullptr, exports);
  const FileSetSaveResult checked = CheckFileSet(plan.files, plan.inputs);
  if (checked.ok) return std::nullopt;
  if (checked.sameAs != FileSetSaveResult::kNone) {
    if (checked.failedFile == plan.profileFile || checked.sameAs == plan.profileFile) {
      const std::size_t other = checked.failedFile == plan.profileFile ? checked.sameAs : checked.failedFile;
      // The first test also keeps the unsigned subtraction from wrapping when `other` is a cam
      // table file.
      if (other >= plan.firstWrite && other - plan.firstWrite < options.writes.size()) {
        return UsageError("--write-profile and " + options.writes[other - plan.firstWrite].option + " name one file");
      }
      // Drive tables end the list, so the difference is the index of the first one: 6 files with 2
      // drive tables give 4, and a lower index here can only be a cam table file.
      return UsageError(other < plan.files.size() - exports.size() ? "--write-profile names one of the cam table's files"
                                                                   : "--write-profile names one of the drive tables");
    }
  } else if (!checked.sameAsInput) {
    // A file that cannot be written (yet) is the save's to report, after
    // the samples or the report: it refuses the whole set then.
    return std::nullopt;
  }
  PrintError(checked.error);
  return kExitFailure;
}

int WriteOutputs(const Options& options, const std::filesystem::path& input,
                 const RunResults& results, std::span<const ExportFile> exports) {
  if (!options.camTablePath && !options.profilePath && options.writes.empty() && exports.empty()) return 0;
  FileSetSaveResult saved;
  std::optional<OutputPlan> plan;
  try {
    plan = PlanOutputs(options, input, &results, exports);
    saved = SaveFileSet(plan->files, plan->inputs);
    if (saved.ok) return 0;
    if (saved.committed > 0) {
      // A rename failed after others succeeded: say which files are new.
      std::string replaced;
      // The committed files are taken as the first ones in plan order; two of them add " (a, b
      // were saved)" to the message.
      for (std::size_t i = 0; i < saved.committed; ++i) {
        replaced += (i == 0 ? " (" : ", ") + MessageName(plan->files[i].path);
      }
      saved.error.message += replaced + (saved.committed == 1 ? " was saved)" : " were saved)");
    }
  } catch (const std::bad_alloc&) {  // before anything was written
    // The plan may not exist here, so the name comes from the options, in plan order. The early
    // return above ensures that `exports` is not empty when the last branch is reached.
    const std::filesystem::path first = options.camTablePath ? PathFromUtf8(*options.camTablePath)
                                        : options.profilePath ? PathFromUtf8(*options.profilePath)
                                        : !options.writes.empty() ? PathFromUtf8(options.writes.front().file)
                                                              : exports.front().path;
    std::fprintf(stderr, "orvane-table: %s: cannot write the file: not enough memory\n",
                 MessageName(first).c_str());
    return kExitFailure;
  }
  PrintError(saved.error);
  return kExitFailure;
}

}  // namespace orvane::tool
