// The few file-system calls that differ between POSIX and Windows, behind one
// narrow interface, so that reading and saving stay portable above it. The
// POSIX side is platform_files_posix.cpp, the Windows side
// platform_files_windows.cpp; CMake builds one of them.
//
// Errors are errno values (0 for success) or one of the negative codes below;
// a folder reports EISDIR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <signal.h>
#endif

namespace orvane::platform {

inline constexpr int kNotRegularFile = -1;  // exists, but is not a regular file
inline constexpr int kReadOnlyFile = -2;
// A symbolic link in a sticky world-writable folder, owned by neither the
// folder's owner nor this user: the system itself would not follow it.
inline constexpr int kForeignLinkInSharedFolder = -3;
// A file in a sticky folder that only its owner (or the folder's) may replace.
inline constexpr int kForeignFileInSharedFolder = -4;

// Opens an existing regular file for reading in binary mode. Never blocks: a
// FIFO, a device or a socket is refused (kNotRegularFile) before any read.
// Returns null and sets `error` on failure.
std::FILE* OpenRegularForReading(const std::filesystem::path& path, int& error);

// Which file a name stands for: device and inode (Windows: volume serial
// number and file index). Two names of one file have equal ids.
struct FileId {
  bool known = false;  // false when the file is missing or could not be opened
  std::uint64_t device = 0, inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

// The file `path` names, following symbolic links.
FileId IdentifyFile(const std::filesystem::path& path);

// A folder a save writes into, opened once: every file of the save and the
// save's lock go through this one handle, so that a folder renamed or
// replaced meanwhile cannot split the set. POSIX opens only a path handle
// (O_PATH), so a folder that may be written and searched but not read will do.
class Folder {
 public:
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();  // releases the lock, if taken

  // Opens the folder at `path`; an empty path is the working folder. 0 or an errno.
  int Open(const std::filesystem::path& path);
  // Opens the folder `path` names from `base` (an absolute path: as it is).
  int Open(const Folder& base, const std::filesystem::path& path);
  FileId id() const { return id_; }

  // Waits for the advisory lock that every save into this folder takes around
  // its renames; released by the destructor. Failing to lock (a file system
  // without locks, a folder that may not be read) is not an error: the save
  // goes on unlocked. With the lock taken (POSIX), removes the link names
  // (IsLinkName) that savers killed in their last moment left.
  void Lock();

  std::intptr_t handle() const { return handle_; }       // POSIX: for the *at calls
  const std::filesystem::path& path() const { return path_; }  // Windows: the absolute path

 private:
  void RemoveStaleLinkNames();  // POSIX
#ifndef _WIN32
  int Open(int base, const std::filesystem::path& path);
#endif

  std::intptr_t handle_ = -1;   // POSIX: the path handle
  std::intptr_t lock_ = -1;     // the locked descriptor or mutex
  std::filesystem::path path_;  // Windows: the absolute path
  FileId id_;
};

// Where a save of `name` in `folder` lands. A symbolic link is followed, link
// by link, to the file it points to: then `endFolder` is that file's folder,
// opened here, and `endName` its name; else `endFolder` stays null and
// `endName` is `name`. A dangling link is not followed (the link itself is
// replaced). A link the system would not follow for this user either is
// refused (kForeignLinkInSharedFolder). 0 or an error.
// Of a dangling link, `dangling` (when given) receives the missing file the
// chain ends at: its folder, opened here, and its name. A save that makes
// that file by another name would be seen through the link; two names of a
// file not yet there compare by it. Left empty for a whole chain, no link, or
// a chain whose last folder is missing too.
struct LinkEnd {
  std::unique_ptr<Folder> folder;
  std::filesystem::path name;
};
int FollowLinks(const Folder& folder, const std::filesystem::path& name,
                std::unique_ptr<Folder>& endFolder, std::filesystem::path& endName,
                LinkEnd* dangling = nullptr);

// 0, or ENAMETOOLONG when `path` is longer than the system lets a program
// name a file (POSIX: PATH_MAX bytes with the final zero), even where this
// save could reach it through its folder.
int CheckPathLength(const std::filesystem::path& path);

// What a save target is, not following a link (FollowLinks has done that).
struct TargetState {
  bool exists = false;
  // 0, EISDIR, kNotRegularFile, kReadOnlyFile, kForeignFileInSharedFolder,
  // or the errno of the look-up
  int problem = 0;
  FileId id;
};
TargetState Inspect(const Folder& folder, const std::filesystem::path& name);

// A short hidden file name, ".orv" and eight hexadecimal digits.
struct ShortName {
  char text[13];
};
// Made in a fixed buffer: a commit takes new ones, and must not allocate.
ShortName NewShortName();
// The name an unnamed file holds for the moment between its link and its
// rename, ".orl" and eight hexadecimal digits; only ever made under the
// folder's lock, so one found while holding the lock was left by a saver that
// died in that moment (Folder::Lock removes it).
ShortName NewLinkName();
bool IsLinkName(std::string_view name);

// A new file that becomes `name` in `folder` on Commit, whole or not at all.
// Where the platform offers it the file has no name until Commit, so a killed
// process leaves nothing behind; elsewhere it has a short hidden name beside
// the target, removed when it is discarded. A target that exists gives the new
// file its permissions and, where the process may, its owner and group. The
// folder must outlive the file.
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();  // discards the file unless committed

  // 0 or an errno.
  int Create(const Folder& folder, const std::filesystem::path& name);
  // Writes all of [data, data + size); 0 or an errno.
  int Write(const char* data, std::size_t size);
  // Flushes the file to the device; 0 or an errno.
  int Finish();
  // After Finish: replaces the target in one step; 0 or an errno. Allocates
  // nothing.
  int Commit();

 private:
  void Discard();

  const Folder* folder_ = nullptr;
  std::filesystem::path target_;     // Windows: the target's full path
  std::filesystem::path temporary_;  // named temporary, when there is one
  std::string targetName_;           // POSIX: the target's name in its folder
  ShortName linkName_{};             // POSIX: the name an unnamed file takes to be renamed
  std::intptr_t handle_ = -1;        // file descriptor or HANDLE
  bool unnamed_ = false;
};

// Holds off the signals that end a program from a terminal or a service
// manager (SIGINT, SIGTERM, SIGHUP, SIGQUIT) while it lives; one that came
// meanwhile acts when it ends. Nothing to do on Windows.
class HeldSignals {
 public:
  HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals();

 private:
#ifndef _WIN32
  sigset_t saved_{};
  bool held_ = false;
#endif
};

// For tests: the moments of a save at which a hook may act, and the hook
// (null by default), run in the saving thread.
enum class SaveStep {
  Written,  // a new file is complete, no lock taken yet
  Linked,   // an unnamed file has just been given its name, before its rename
  Replaced, // a file has replaced its target
};
inline void (*saveStepHook)(SaveStep) = nullptr;

}  // namespace orvane::platform
