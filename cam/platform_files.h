// The few file-system calls that differ between POSIX and Windows, behind one
// narrow interface, so that reading and saving stay portable above it.
//
// Errors are errno values (0 for success); kNotRegularFile stands for "exists
// but is not a regular file" (a folder reports EISDIR instead).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace orvane::platform {

inline constexpr int kNotRegularFile = -1;
inline constexpr int kReadOnlyFile = -2;

// Opens an existing regular file for reading in binary mode. Never blocks: a
// FIFO, a device or a socket is refused (kNotRegularFile) before any read.
// Returns null and sets `error` on failure.
std::FILE* OpenRegularForReading(const std::filesystem::path& path, int& error);

// What a save target is, following symbolic links.
struct TargetState {
  bool exists = false;
  int problem = 0;  // 0, EISDIR, kNotRegularFile, kReadOnlyFile, or the errno of the look-up
  bool identified = false;               // device and inode were read
  std::uint64_t device = 0, inode = 0;
};
TargetState InspectTarget(const std::filesystem::path& path);

// A new file that becomes `target` on Commit, whole or not at all. Where the
// platform offers it the file has no name until Commit, so a killed process
// leaves nothing behind; elsewhere it has a short hidden name beside the
// target, removed when it is discarded. A target that exists gives the new
// file its permissions and, where the process may, its owner and group.
// A short hidden file name, ".orv" and eight hexadecimal digits.
struct ShortName {
  char text[13];
};

class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();  // discards the file unless committed

  // 0 or an errno; `target` names the final file (its folder must exist).
  int Create(const std::filesystem::path& target);
  // Writes all of [data, data + size); 0 or an errno.
  int Write(const char* data, std::size_t size);
  // Flushes the file to the device; 0 or an errno.
  int Finish();
  // After Finish: replaces the target in one step; 0 or an errno.
  int Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;  // named temporary, when there is one
  std::string targetName_;           // POSIX: the target's name in its folder
  ShortName linkName_{};             // POSIX: the name an unnamed file takes to be renamed
  std::intptr_t handle_ = -1;        // file descriptor or HANDLE
  std::intptr_t folder_ = -1;        // POSIX: the target's folder, for *at calls
  bool unnamed_ = false;
};

// An advisory lock that every save into `folder` takes around its renames.
// Waits for the lock; released by the destructor. Failing to lock (a file
// system without locks) is not an error: the save goes on unlocked.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace orvane::platform
