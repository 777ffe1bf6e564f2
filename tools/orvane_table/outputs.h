// The files one run of orvane-table writes, saved as one set: the cam table,
// its raw point file, the profile, the exports of --write (the samples CSV) and the drive tables
// (--export, --export-all) are all replaced, or none is (cam/io/file_set_save.h).
//
// Every output is resolved to the file it is (its identity, or its folder's
// identity and its name for a file not yet there, links followed) and checked
// against every other output and the input twice: before the run reads or
// prints anything, and again by the save itself. Two outputs that are one file
// are a usage error when the profile is one of them (exit 2, nothing printed);
// an output that is the input, or two cam table files that are one, is exit 1
// then. A file that cannot be written (a missing folder, a folder, a refusal
// in a shared folder) is found then too but reported by the save, after the
// samples or the report are printed, and nothing of the set is written. Only
// the profile may be the input, and only when the input is a profile
// (rewriting it is an update in place).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "cam/cam_profile.h"
#include "cam/cam_table.h"
#include "cam/io/file_set_save.h"
#include "cam/profile_result.h"
#include "tools/orvane_table/arguments.h"

namespace orvane::tool {

// What the files are made of; referred to, not copied, by the writers.
struct RunResults {
  const std::array<double, kCamTableSize>* camTable = nullptr;
  const CamProfile* profile = nullptr;
  bool inputIsProfile = false;
  const ProfileResult* result = nullptr;  // evaluated whole: the samples CSV's per-second values
};

// A drive table of the run: its file (as the messages name it) and, once the
// table is prepared, its writer.
struct ExportFile {
  std::filesystem::path path;
  std::function<void(TextOut&)> write;
};

struct OutputPlan {
  std::vector<FileToSave> files;        // in the order the messages name them
  std::size_t profileFile = FileSetSaveResult::kNone;
  std::size_t firstWrite = 0;  // the files of options.writes, in their order, from here
  std::vector<std::filesystem::path> inputs;
};

// The outputs `options` names, reading `input`. Without `results` the
// writers are empty: such a plan can only be checked.
// `exports` follow the profile in the set.
OutputPlan PlanOutputs(const Options& options, const std::filesystem::path& input,
                       const RunResults* results = nullptr, std::span<const ExportFile> exports = {});

// Before the run: nullopt when every output `options` names (and `exports`)
// may be written, else the exit status, the message already on stderr.
std::optional<int> CheckOutputs(const Options& options, const std::filesystem::path& input,
                                std::span<const ExportFile> exports = {});

// Writes the whole set; 0, or kExitFailure with the message on stderr (out of
// memory included: "<file>: cannot write the file: not enough memory").
int WriteOutputs(const Options& options, const std::filesystem::path& input,
                 const RunResults& results, std::span<const ExportFile> exports = {});

}  // namespace orvane::tool
