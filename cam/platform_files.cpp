#include "cam/platform_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <random>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvane::platform {
namespace {

// Short so that a target just under the path limit still has room for it.
// Made in a fixed buffer: Commit takes new ones, and must not allocate.
ShortName NewShortName() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  ShortName name{};
  std::copy_n(".orv", 4, name.text);
  std::uint64_t bits = random();
  for (int i = 4; i < 12; ++i, bits >>= 4) name.text[i] = kHex[bits & 0xF];
  return name;
}

}  // namespace

#ifndef _WIN32
// ------------------------------------------------------------------- POSIX

namespace {

int Errno() { return errno != 0 ? errno : EIO; }

int CloseChecked(std::intptr_t& fd) {
  if (fd < 0) return 0;
  const int result = ::close(static_cast<int>(fd));
  fd = -1;
  return result == 0 || errno == EINTR ? 0 : Errno();
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::FILE* OpenRegularForReading(const std::filesystem::path& path, int& error) {
  // A socket cannot even be opened; say what it is rather than ENXIO.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    error = S_ISDIR(named.st_mode) ? EISDIR : kNotRegularFile;
    return nullptr;
  }
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = Errno();
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    error = Errno();
    ::close(fd);
  }
  return file;
}

TargetState InspectTarget(const std::filesystem::path& path) {
  TargetState state;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A missing file or folder is for the creation to report.
    if (errno != ENOENT && errno != ENOTDIR) state.problem = Errno();
    return state;
  }
  state.exists = true;
  state.device = static_cast<std::uint64_t>(st.st_dev);
  state.inode = static_cast<std::uint64_t>(st.st_ino);
  state.identified = true;
  if (S_ISDIR(st.st_mode)) {
    state.problem = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    state.problem = kNotRegularFile;
  } else if ((st.st_mode & 0222) == 0 ||  // mode 444 counts even for root
             (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))) {
    state.problem = kReadOnlyFile;
  }
  return state;
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
  if (handle_ >= 0) CloseChecked(handle_);
  if (!temporary_.empty() && folder_ >= 0) {
    ::unlinkat(static_cast<int>(folder_), temporary_.c_str(), 0);
  }
  temporary_.clear();
  if (folder_ >= 0) CloseChecked(folder_);
}

int NewFile::Create(const std::filesystem::path& target) {
  target_ = target;
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Errno();
  folder_ = folder;

  int fd = -1;
#ifdef O_TMPFILE
  fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  unnamed_ = fd >= 0;
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Errno();
#endif
  for (int attempt = 0; fd < 0 && attempt < 32; ++attempt) {
    const ShortName name = NewShortName();
    fd = ::openat(folder, name.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) temporary_ = name.text;
    else if (errno != EEXIST) return Errno();
  }
  if (fd < 0) return EEXIST;
  handle_ = fd;

  targetName_ = target.filename().string();
  if (unnamed_) linkName_ = NewShortName();
  struct stat st {};
  if (::fstatat(folder, targetName_.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) {
    // The owner first: a change of owner clears the set-id bits.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
  }
  return 0;
}

int NewFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(static_cast<int>(handle_), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Errno();
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int NewFile::Finish() {
  if (::fsync(static_cast<int>(handle_)) != 0) return Errno();
  return unnamed_ ? 0 : CloseChecked(handle_);
}

// Allocates nothing, so that a set of files cannot stop between its renames
// for want of memory.
int NewFile::Commit() {
  const int fd = static_cast<int>(handle_);
  const int folder = static_cast<int>(folder_);
  if (!unnamed_) {
    if (::renameat(folder, temporary_.c_str(), folder, targetName_.c_str()) != 0) return Errno();
    temporary_.clear();
    return 0;
  }
  // An unnamed file needs a name before it can replace the target; it has
  // one only for the moment until the rename.
  char procPath[32] = "/proc/self/fd/";
  *std::to_chars(procPath + 14, procPath + sizeof procPath - 1, fd).ptr = '\0';
  int error = EEXIST;
  for (int attempt = 0; error == EEXIST && attempt < 32; ++attempt) {
    if (attempt > 0) linkName_ = NewShortName();
    error = 0;
    if (::linkat(fd, "", folder, linkName_.text, AT_EMPTY_PATH) != 0 &&
        ::linkat(AT_FDCWD, procPath, folder, linkName_.text, AT_SYMLINK_FOLLOW) != 0) {
      error = Errno();
    }
  }
  if (error != 0) return error;
  error = CloseChecked(handle_);
  if (error == 0 && ::renameat(folder, linkName_.text, folder, targetName_.c_str()) != 0) {
    error = Errno();
  }
  if (error != 0) ::unlinkat(folder, linkName_.text, 0);  // the moment's name goes again
  return error;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  handle_ = fd;
}

FolderLock::~FolderLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // also releases the lock
}

#else
// ----------------------------------------------------------------- Windows

namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

int LastErrno() { return ErrnoOf(GetLastError()); }

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

std::FILE* OpenRegularForReading(const std::filesystem::path& path, int& error) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = EISDIR;
    return nullptr;
  }
  errno = 0;
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) {
    error = errno != 0 ? errno : EIO;
    return nullptr;
  }
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != FILE_TYPE_DISK) {
    std::fclose(file);
    error = kNotRegularFile;
    return nullptr;
  }
  return file;
}

TargetState InspectTarget(const std::filesystem::path& path) {
  TargetState state;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = LastErrno();
    if (error != ENOENT) state.problem = error;
    return state;
  }
  state.exists = true;
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info)) {
      state.device = info.dwVolumeSerialNumber;
      state.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
      state.identified = true;
    }
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!disk) state.problem = kNotRegularFile;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) state.problem = EISDIR;
  else if (state.problem == 0 && (attributes & FILE_ATTRIBUTE_READONLY) != 0) state.problem = kReadOnlyFile;
  return state;
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
  handle_ = -1;
  if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
  temporary_.clear();
}

int NewFile::Create(const std::filesystem::path& target) {
  target_ = target;
  for (int attempt = 0; attempt < 32; ++attempt) {
    std::filesystem::path candidate = target.parent_path() / NewShortName().text;
    HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      temporary_ = std::move(candidate);  // cannot fail: the file is named for Discard
      return 0;
    }
    const int error = LastErrno();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int NewFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), data, chunk, &written, nullptr)) return LastErrno();
    data += written;
    size -= written;
  }
  return 0;
}

int NewFile::Finish() {
  const bool flushed = FlushFileBuffers(AsHandle(handle_)) != 0;
  const int error = flushed ? 0 : LastErrno();
  const bool closed = CloseHandle(AsHandle(handle_)) != 0;
  handle_ = -1;
  if (error != 0) return error;
  return closed ? 0 : LastErrno();
}

int NewFile::Commit() {
  // ReplaceFileW keeps the replaced file's attributes and access rights.
  if (GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (!ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
      return LastErrno();
    }
  } else if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastErrno();
  }
  temporary_.clear();
  return 0;
}

// Windows cannot lock a folder; a named mutex per folder path does the same
// for the saves of this program on one machine.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code ignored;
  const std::wstring key = std::filesystem::absolute(folder, ignored).wstring();
  const std::size_t hash = std::hash<std::wstring>{}(key);
  const std::wstring name = L"Local\\orvane-save-" + std::to_wstring(hash);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return;
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
  if (handle_ == -1) return;
  ReleaseMutex(AsHandle(handle_));
  CloseHandle(AsHandle(handle_));
}

#endif

}  // namespace orvane::platform
