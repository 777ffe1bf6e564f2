#include "cam/io/platform_files.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <windows.h>
#include <io.h>

#include "cam/io/native_path.h"

namespace orvane {

// Converted by the system into a string of exactly its length: the library's
// conversion takes a buffer several times the name's size, which a message
// about memory running out cannot count on.
std::string Utf8(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

std::filesystem::path NativePath(const std::filesystem::path& path) {
  // The system takes an extended path as it stands, without resolving "." or
  // ".." or turning "/" round: GetFullPathNameW does that here, as the system
  // itself would. (lexically_normal can drop a folder from the path when
  // memory runs out, which would send a save elsewhere.)
  if (path.native().starts_with(LR"(\\?\)")) return path;
  const std::wstring& name = path.native();
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

namespace platform {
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
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

int LastErrno() { return ErrnoOf(GetLastError()); }

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The id of a file or folder, and whether it is on a disk (not a device or pipe).
FileId IdOf(const std::filesystem::path& path, bool* disk = nullptr) {
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  FileId id;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info)) {
    id = {.known = true,
          .device = info.dwVolumeSerialNumber,
          .inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  }
  if (disk != nullptr) *disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return id;
}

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

FileId IdentifyFile(const std::filesystem::path& path) { return IdOf(NativePath(path)); }

Folder::~Folder() {
  if (lock_ == -1) return;
  ReleaseMutex(AsHandle(lock_));
  CloseHandle(AsHandle(lock_));
}

int Folder::Open(const std::filesystem::path& path) {
  path_ = NativePath(path.empty() ? std::filesystem::path(L".") : path);
  const DWORD attributes = GetFileAttributesW(path_.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  id_ = IdOf(path_);
  return 0;
}

int Folder::Open(const Folder& base, const std::filesystem::path& path) {
  return Open(path.is_absolute() ? path : base.path_ / path);
}

// Windows cannot lock a folder; a named mutex per folder does the same for
// the saves of this program on one machine. Named by the folder's id, so that
// two spellings of one folder share it.
void Folder::Lock() {
  std::size_t key = std::hash<std::wstring>{}(path_.native());
  if (id_.known) key = std::hash<std::uint64_t>{}(id_.device * 0x9E3779B97F4A7C15u ^ id_.inode);
  const std::wstring name = L"Local\\orvane-save-" + std::to_wstring(key);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return;
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  lock_ = reinterpret_cast<std::intptr_t>(mutex);
}

int FollowLinks(const Folder& folder, const std::filesystem::path& name,
                std::unique_ptr<Folder>& endFolder, std::filesystem::path& endName,
                LinkEnd* dangling) {
  endFolder.reset();
  endName = name;
  if (dangling != nullptr) *dangling = {};
  const std::filesystem::path named = folder.path() / name;
  std::error_code error;
  if (!std::filesystem::is_symlink(named, error)) return 0;
  const std::filesystem::path resolved = std::filesystem::canonical(named, error);
  if (error) {  // dangling: the link itself is replaced
    std::filesystem::path missing = std::filesystem::read_symlink(named, error);
    if (!error) missing = std::filesystem::weakly_canonical(folder.path() / missing, error);
    auto end = std::make_unique<Folder>();
    if (dangling != nullptr && !error && end->Open(missing.parent_path()) == 0) {
      *dangling = {std::move(end), missing.filename()};
    }
    return 0;
  }
  auto end = std::make_unique<Folder>();
  if (const int opened = end->Open(resolved.parent_path()); opened != 0) return opened;
  endFolder = std::move(end);
  endName = resolved.filename();
  return 0;
}

// Extended paths (NativePath) may be as long as the system allows at all.
int CheckPathLength(const std::filesystem::path&) { return 0; }

TargetState Inspect(const Folder& folder, const std::filesystem::path& name) {
  TargetState state;
  const std::filesystem::path path = folder.path() / name;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = LastErrno();
    if (error != ENOENT) state.problem = error;
    return state;
  }
  state.exists = true;
  bool disk = true;
  state.id = IdOf(path, &disk);
  if (!disk) state.problem = kNotRegularFile;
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

int NewFile::Create(const Folder& folder, const std::filesystem::path& name) {
  folder_ = &folder;
  target_ = folder.path() / name;
  for (int attempt = 0; attempt < 32; ++attempt) {
    std::filesystem::path candidate = folder.path() / NewShortName().text;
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

HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;

}  // namespace platform
}  // namespace orvane
