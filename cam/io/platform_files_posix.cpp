#include "cam/io/platform_files.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cam/io/native_path.h"

#ifndef O_PATH  // a folder handle that needs no read permission, where there is one
#define O_PATH O_RDONLY
#endif

namespace orvane {

std::filesystem::path NativePath(const std::filesystem::path& path) { return path; }

namespace platform {
namespace {

int Errno() { return errno != 0 ? errno : EIO; }

int CloseChecked(std::intptr_t& fd) {
  if (fd < 0) return 0;
  const int result = ::close(static_cast<int>(fd));
  fd = -1;
  return result == 0 || errno == EINTR ? 0 : Errno();
}

FileId IdOf(const struct stat& st) {
  return {.known = true,
          .device = static_cast<std::uint64_t>(st.st_dev),
          .inode = static_cast<std::uint64_t>(st.st_ino)};
}

int FolderFd(const Folder& folder) { return static_cast<int>(folder.handle()); }

// A sticky folder lets only a file's owner, the folder's owner and a
// privileged process remove or replace the file.
bool MayReplaceIn(const struct stat& folder, const struct stat& file) {
  if ((folder.st_mode & S_ISVTX) == 0) return true;
  const uid_t me = ::geteuid();
  return me == 0 || file.st_uid == me || folder.st_uid == me;
}

// The system's own rule for following links (fs.protected_symlinks): not in a
// sticky world-writable folder when the link's owner is neither the
// follower nor the folder's owner.
bool MayFollowIn(const struct stat& folder, const struct stat& link) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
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

FileId IdentifyFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return IdOf(st);
}

Folder::~Folder() {
  if (lock_ >= 0) ::close(static_cast<int>(lock_));  // also releases the lock
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

int Folder::Open(const std::filesystem::path& path) { return Open(AT_FDCWD, path); }

int Folder::Open(const Folder& base, const std::filesystem::path& path) {
  return Open(FolderFd(base), path);
}

int Folder::Open(int base, const std::filesystem::path& path) {
  const int fd = ::openat(base, path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Errno();
  handle_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) == 0) id_ = IdOf(st);
  return 0;
}

void Folder::Lock() {
  // flock needs a descriptor open for reading; "." through the handle is this
  // very folder, wherever it has been moved since.
  const int fd = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  lock_ = fd;
  RemoveStaleLinkNames();
}

// A SIGKILL between an unnamed file's link and its rename leaves the link's
// name; no signal can be held against that, so the next save cleans up.
void Folder::RemoveStaleLinkNames() {
  const int fd = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* entries = ::fdopendir(fd);
  if (entries == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    struct stat st {};
    if (IsLinkName(entry->d_name) &&
        ::fstatat(static_cast<int>(handle_), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      ::unlinkat(static_cast<int>(handle_), entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

int FollowLinks(const Folder& folder, const std::filesystem::path& name,
                std::unique_ptr<Folder>& endFolder, std::filesystem::path& endName,
                LinkEnd* dangling) {
  endFolder.reset();
  endName = name;
  if (dangling != nullptr) *dangling = {};
  std::unique_ptr<Folder> current;
  std::filesystem::path currentName = name;
  for (int hops = 0;; ++hops) {
    const int fd = FolderFd(current ? *current : folder);
    struct stat link {};
    if (::fstatat(fd, currentName.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) {
      // The end of the chain is missing: the named link is replaced instead.
      if (errno == ENOENT && hops > 0) {
        if (dangling != nullptr && current) *dangling = {std::move(current), currentName};
        return 0;
      }
      break;
    }
    if (!S_ISLNK(link.st_mode)) break;
    struct stat here {};
    if (::fstat(fd, &here) != 0) return Errno();
    if (!MayFollowIn(here, link)) return kForeignLinkInSharedFolder;
    if (hops == 40) return ELOOP;
    char text[PATH_MAX];
    const ssize_t length = ::readlinkat(fd, currentName.c_str(), text, sizeof text);
    if (length < 0) return Errno();
    if (static_cast<std::size_t>(length) == sizeof text) return ENAMETOOLONG;
    const std::filesystem::path pointed(std::string(text, static_cast<std::size_t>(length)));
    const std::filesystem::path leaf = pointed.filename();
    if (leaf.empty() || leaf == "." || leaf == "..") return EISDIR;
    // Relative to the link's folder; the system checks the links on the way.
    const std::filesystem::path up = pointed.parent_path();
    auto next = std::make_unique<Folder>();
    if (const int error = next->Open(current ? *current : folder, up); error != 0) {
      return error == ENOENT ? 0 : error;  // dangling: the named link is replaced
    }
    current = std::move(next);
    currentName = leaf;
  }
  if (current) {
    endFolder = std::move(current);
    endName = currentName;
  }
  return 0;
}

int CheckPathLength(const std::filesystem::path& path) {
  return path.native().size() >= PATH_MAX ? ENAMETOOLONG : 0;
}

TargetState Inspect(const Folder& folder, const std::filesystem::path& name) {
  TargetState state;
  const int fd = FolderFd(folder);
  struct stat st {};
  if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // A missing file or folder is for the creation to report.
    if (errno != ENOENT && errno != ENOTDIR) state.problem = Errno();
    return state;
  }
  state.exists = true;
  state.id = IdOf(st);
  struct stat here {};
  if (S_ISDIR(st.st_mode)) {
    state.problem = EISDIR;
  } else if (S_ISLNK(st.st_mode)) {
    // A dangling link, replaced by the file.
  } else if (!S_ISREG(st.st_mode)) {
    state.problem = kNotRegularFile;
  } else if ((st.st_mode & 0222) == 0 ||  // mode 444 counts even for root
             (::faccessat(fd, name.c_str(), W_OK, 0) != 0 && (errno == EACCES || errno == EROFS))) {
    state.problem = kReadOnlyFile;
  }
  if (state.problem == 0 && ::fstat(fd, &here) == 0 && !MayReplaceIn(here, st)) {
    state.problem = kForeignFileInSharedFolder;
  }
  return state;
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
  if (handle_ >= 0) CloseChecked(handle_);
  if (!temporary_.empty() && folder_ != nullptr) {
    ::unlinkat(FolderFd(*folder_), temporary_.c_str(), 0);
  }
  temporary_.clear();
}

int NewFile::Create(const Folder& folder, const std::filesystem::path& name) {
  folder_ = &folder;
  const int folderFd = FolderFd(folder);
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  unnamed_ = fd >= 0;
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Errno();
#endif
  for (int attempt = 0; fd < 0 && attempt < 32; ++attempt) {
    const ShortName temporary = NewShortName();
    fd = ::openat(folderFd, temporary.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) temporary_ = temporary.text;
    else if (errno != EEXIST) return Errno();
  }
  if (fd < 0) return EEXIST;
  handle_ = fd;

  targetName_ = name.string();
  if (unnamed_) linkName_ = NewLinkName();
  struct stat st {};
  if (::fstatat(folderFd, targetName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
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

int NewFile::Commit() {
  const int fd = static_cast<int>(handle_);
  const int folder = FolderFd(*folder_);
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
    if (attempt > 0) linkName_ = NewLinkName();
    error = 0;
    if (::linkat(fd, "", folder, linkName_.text, AT_EMPTY_PATH) != 0 &&
        ::linkat(AT_FDCWD, procPath, folder, linkName_.text, AT_SYMLINK_FOLLOW) != 0) {
      error = Errno();
    }
  }
  if (error != 0) return error;
  if (saveStepHook != nullptr) saveStepHook(SaveStep::Linked);
  // The rename straight after the link: a SIGKILL between the two is the one
  // way left to leave the moment's name behind.
  if (::renameat(folder, linkName_.text, folder, targetName_.c_str()) != 0) {
    error = Errno();
    ::unlinkat(folder, linkName_.text, 0);  // the moment's name goes again
    CloseChecked(handle_);
    return error;
  }
  CloseChecked(handle_);  // the data were flushed by Finish; the target is replaced
  return 0;
}

HeldSignals::HeldSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, number);
  held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &saved_) == 0;
}

HeldSignals::~HeldSignals() {
  if (held_) ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace platform
}  // namespace orvane
