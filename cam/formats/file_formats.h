// The file formats of a design, one row each: what the window's Open and Save
// dialogs offer, how a file is recognised from its first bytes, and which
// reader, writer and output files each format has. The window, orvane-table
// and the sniff walk these rows; a new format is its reader or writer plus
// one row here.
//
// Rows, in the order the Open dialog lists them (Save lists the default, the
// cam table, first):
//   profile    "Orvane profile (*.orvane)": the whole design (profile_file.h).
//   points     "Cam points (*.csv)": read only (points_file.h); Save never
//              writes a points file alone.
//   cam table  "Cam table (*.txt)": written as the cam table file and its raw
//              point file (cam_files.h); read back through that raw point file,
//              which holds the design the table was made from.
//   samples    "CSV files(*.csv)": an export, never read nor offered by Save:
//              the evaluated samples (samples_csv.h), written by the window's
//              Export Samples as CSV and orvane-table's --write samples (and
//              --write-samples).
// An export row carries its menu entry and its --write name: the window's
// export menu and orvane-table take every export row from here, so a new
// export is its writer plus its row (and its menu text's translations).
//
// Recognition (SniffDesignFile) opens the file as a regular file only (a
// FIFO, device or socket is refused before any read, never waited on), reads
// until it can decide, and decides by content alone, never by the suffix:
//   - a UTF-16 or UTF-32 text (by its byte-order mark, or by the zero bytes
//     around its first ASCII characters) is refused: "<file>: the file is
//     UTF-16; save it as UTF-8" (UTF-32 likewise);
//   - after an optional UTF-8 byte-order mark and any white space, "{", "["
//     or "//" is a profile (a "[" or "//" then gets the profile reader's
//     message);
//   - a first line that holds one number and nothing else is a cam table;
//   - anything else is a points file (its reader says what is wrong).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cam/cam_profile.h"
#include "cam/cam_table.h"
#include "cam/io/file_result.h"
#include "cam/io/platform_files.h"

namespace orvane {

class ProfileResult;

enum class FileFormatId { Profile, Points, CamTable, Samples };
// What Save writes when nothing else decides.
inline constexpr FileFormatId kDefaultSaveFormat = FileFormatId::CamTable;

// What a writer takes: the design, the cam table computed from it and the
// file it was read from (a target that is that file is refused; empty: none);
// for the rows that write more than the table (samples), the whole evaluation
// of the design (a writer that needs it refuses a null one).
struct DesignToSave {
  const CamProfile& profile;
  const std::array<double, kCamTableSize>& camTable;
  std::filesystem::path input;
  const ProfileResult* result = nullptr;
};

struct DesignLoadResult {
  bool ok = false;
  CamProfile value;     // meaningful only when ok; a points file gives its points and range only
  FileError error;      // meaningful only when !ok
  FileFormatId format = FileFormatId::Points;  // the row that read it
  bool pointsFile = false;  // the design came from points records (no laws, machine or limits)
};

struct FileFormat {
  FileFormatId id;
  std::string_view description;                // "Orvane profile"
  std::span<const std::string_view> suffixes;  // without the dot; the first is the default
  // The design the file at the path holds. The file has been recognised as
  // this format; the reader reads it again from the start.
  DesignLoadResult (*read)(const std::filesystem::path&);
  // Writes every output file, whole or not at all; null: never written.
  SaveResult (*write)(const std::filesystem::path&, const DesignToSave&);
  // The files `write` replaces for a target, the target first.
  std::vector<std::filesystem::path> (*outputs)(const std::filesystem::path&);
  // Written by a command of its own (an export), never by Save: not in the
  // Save dialog, never chosen by a suffix there.
  bool exportOnly = false;
  // The dialog's filter where it is not composed from the description and
  // the suffixes (the export's, as its dialog has always shown it).
  std::string_view filter = {};
  // An export's: the window's menu entry (English, "&" before its mnemonic;
  // the window translates it), the name the save dialog suggests, and the
  // name orvane-table's --write takes.
  std::string_view menuText = {};
  std::string_view suggestedName = {};
  std::string_view exportName = {};
  // An export's text, for a writer that saves it with other files (write
  // saves it alone). Needs the design's whole evaluation (design.result) when
  // `needsEvaluation`.
  void (*writeText)(const DesignToSave&, TextOut&) = nullptr;
  bool needsEvaluation = false;

  // Save writes it.
  bool Writable() const { return write != nullptr && !exportOnly; }
  // "Orvane profile (*.orvane)"
  std::string DialogFilter() const;
  // Whether the path's suffix is one of this format's (ASCII case ignored).
  bool HasSuffix(const std::filesystem::path& path) const;
};

std::span<const FileFormat> FileFormats();
const FileFormat& FormatOf(FileFormatId id);
// The export rows (exportOnly, with a menu entry and an export name), in the
// table's order: what the window's export menu ends with and what
// orvane-table's --write takes.
std::vector<const FileFormat*> ExportFormats();
// The export row named `exportName`; null for none.
const FileFormat* ExportFormatNamed(std::string_view exportName);
// The format Save writes whose suffix the path has; null for none.
const FileFormat* WritableFormatBySuffix(const std::filesystem::path& path);

// The Open dialog's filters: "All supported files (*.orvane *.csv *.txt)",
// then one entry per readable row, then "All files (*)", ";;" between.
std::string OpenDialogFilter();
// The Save dialog's filters: one entry per writable row, the default first,
// ";;" between.
std::string SaveDialogFilter();

struct SniffResult {
  bool ok = false;
  FileFormatId format = FileFormatId::Points;
  FileError error;  // meaningful only when !ok
};

// Recognises the file at `path` by the rules above. A file that cannot be
// opened or read gives "Cannot oepn the file" with "<file>: <reason>" in
// `detail`.
[[nodiscard]] SniffResult SniffDesignFile(const std::filesystem::path& path);
// The same decision on the start of a file's text; `whole`: `start` is the
// whole text. Nullopt while more text is needed to decide (never when whole).
// `fileName` only names the file in messages.
[[nodiscard]] std::optional<SniffResult> SniffText(std::string_view start, bool whole,
                                                   std::string_view fileName);

// Recognises the file and reads it with its row's reader: the one load
// decision of the window and orvane-table.
[[nodiscard]] DesignLoadResult LoadDesign(const std::filesystem::path& path);

// What a file on disk is at one moment: which file, its size and its
// modification time. Two stamps differ when the file was replaced (a new file
// under the name), written in place or removed meanwhile.
struct FileStamp {
  bool exists = false;
  platform::FileId id;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const std::filesystem::path& path);

}  // namespace orvane
