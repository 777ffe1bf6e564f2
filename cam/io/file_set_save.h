// Saves several files as one: either every file is replaced or none is, in the
// spirit of Qt's QSaveFile, but for a set.
//
// Refused before anything is written, naming the file:
//   a target that exists and is not a regular file (folder, FIFO, device,
//   socket), a missing folder, a read-only target, two targets that are the
//   same file, a target that is the same file as one of `inputs` (the files
//   the save was made from: "the same file as the input <file>"), and a file
//   in a sticky folder that the rename would not be allowed to replace.
// "The same file" goes by identity, never by the names' text: an existing
// file by its device and inode, one not yet there by its folder's identity and
// its name after links are followed, a dangling link also by the missing
// file it points to (`./x`, `sub/../x`, an absolute spelling and a dangling
// link to x are all x).
// A symbolic link is followed: the file it points to is replaced and the link
// stays; but not a link in a sticky world-writable folder that belongs to
// neither the folder's owner nor this user, which the system would not follow
// either: that target is refused. A replaced file keeps its permissions and,
// where the process may, its owner and group.
//
// Each folder is opened once (a path handle: write and search permission are
// enough) and every file of the set and the lock go through that handle, so a
// folder renamed or replaced during the save still gets the whole set; two
// names of one folder (relative, through a link) are one folder. Each file is
// written through a bounded buffer into a new file beside its target (unnamed
// where the platform allows, so that a killed save leaves nothing), flushed
// to the device, and only when every file is complete are they renamed into
// place, one after the other, under an advisory lock on their folders (each
// locked once): two saves of the same set never mix. SIGINT, SIGTERM, SIGHUP
// and SIGQUIT wait while the renames run. Should a later rename fail after an
// earlier one succeeded, `committed` says how many files were replaced.
// Running out of memory is a failure like the others (detail "not enough
// memory"); it cannot happen between the renames. File names in messages are
// escaped by MessageName (cam/io/native_path.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "cam/io/file_result.h"
#include "cam/io/native_path.h"  // Utf8

namespace orvane {

struct FileToSave {
  std::filesystem::path path;              // as the user named it; messages name it
  std::function<void(TextOut&)> write;     // writes the whole text
  // An update of an input in place (a profile rewritten): this file may be
  // one of `inputs`; it is still checked against the other files of the set.
  bool mayBeInput = false;
};

struct FileSetSaveResult {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  bool ok = false;
  std::size_t failedFile = 0;  // index of the file the error is about
  std::size_t sameAs = kNone;  // when it is the same file as an earlier one of the set: that one
  bool sameAsInput = false;    // when it is the same file as one of the inputs
  std::size_t committed = 0;   // files replaced before the failure
  FileError error;             // "<file>: cannot create the file" or "<file>: cannot write the file"
};

[[nodiscard]] FileSetSaveResult SaveFileSet(std::span<const FileToSave> files,
                                            std::span<const std::filesystem::path> inputs = {});

// Every check SaveFileSet makes before it writes, with its result, but nothing
// is written and no writer is called (they may be empty): a run can refuse
// its outputs before it does any work. The save checks again, since the
// files may change meanwhile.
[[nodiscard]] FileSetSaveResult CheckFileSet(std::span<const FileToSave> files,
                                             std::span<const std::filesystem::path> inputs = {});

// The user's text for an errno value or one of platform_files' own codes.
std::string FileProblemText(int error);

}  // namespace orvane
