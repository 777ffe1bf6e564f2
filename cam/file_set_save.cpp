#include "cam/file_set_save.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "cam/native_path.h"
#include "cam/platform_files.h"

namespace orvane {
namespace {

// Collects a file's text in a bounded buffer and hands it on when full; keeps
// the first error and ignores what follows it.
class FileOut final : public TextOut {
 public:
  explicit FileOut(platform::NewFile& file) : file_(file) {}
  using TextOut::Put;

  void Put(const char* text, std::size_t size) override {
    if (used_ + size > kCapacity) Flush();
    if (size >= kCapacity) {
      if (error_ == 0) error_ = file_.Write(text, size);
      return;
    }
    std::copy_n(text, size, buffer_.get() + used_);
    used_ += size;
  }

  int Flush() {
    if (error_ == 0 && used_ > 0) error_ = file_.Write(buffer_.get(), used_);
    used_ = 0;
    return error_;
  }

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  platform::NewFile& file_;
  std::unique_ptr<char[]> buffer_{new char[kCapacity]};
  std::size_t used_ = 0;
  int error_ = 0;
};

struct Target {
  std::filesystem::path named;    // messages name it
  std::filesystem::path written;  // a symbolic link's target, else the named path
  platform::NewFile file;
};

std::filesystem::path Resolve(const std::filesystem::path& named) {
  const std::filesystem::path native = NativePath(named);
  std::error_code error;
  if (std::filesystem::is_symlink(native, error)) {
    std::filesystem::path resolved = std::filesystem::canonical(native, error);
    if (!error) return NativePath(resolved);  // a dangling link is replaced by the file
  }
  return native;
}

// Two names of one file: the same existing file, or the same path to be made.
// A file that exists but could not be opened (Windows: another save replacing
// it right now) has no identity to compare, only its path.
bool SameFile(const std::filesystem::path& a, const platform::TargetState& stateA,
              const std::filesystem::path& b, const platform::TargetState& stateB) {
  if (stateA.identified && stateB.identified) {
    return stateA.device == stateB.device && stateA.inode == stateB.inode;
  }
  // A failed look-up gives an empty path, and two empty paths are equal:
  // then only the spelled paths can be compared.
  std::error_code errorA, errorB;
  const std::filesystem::path canonicalA = std::filesystem::weakly_canonical(a, errorA);
  const std::filesystem::path canonicalB = std::filesystem::weakly_canonical(b, errorB);
  if (errorA || errorB) return a.lexically_normal() == b.lexically_normal();
  return canonicalA == canonicalB;
}

}  // namespace

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string FileProblemText(int error) {
  switch (error) {
    case platform::kNotRegularFile: return "not a regular file";
    case platform::kReadOnlyFile: return "the file is read-only";
    default: return std::generic_category().message(error);
  }
}

namespace {

// How far a save got: the file at hand and the files already replaced.
struct Progress {
  std::size_t file = 0;
  std::size_t committed = 0;
};

FileSetSaveResult SaveSet(std::span<const FileToSave> files, Progress& progress) {
  std::vector<std::unique_ptr<Target>> targets;
  for (const FileToSave& f : files) {
    auto target = std::make_unique<Target>();
    target->named = f.path;
    target->written = Resolve(f.path);
    targets.push_back(std::move(target));
  }
  auto fail = [&](std::size_t index, const char* what, std::string detail,
                  std::size_t committed = 0) {
    FileSetSaveResult result;
    result.failedFile = index;
    result.committed = committed;
    result.error.message = Utf8(targets[index]->named) + ": " + what;
    result.error.detail = std::move(detail);
    return result;
  };
  // Run again under the lock: another program may have changed a target meanwhile.
  auto check = [&]() -> std::optional<FileSetSaveResult> {
    std::vector<platform::TargetState> states;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      states.push_back(platform::InspectTarget(targets[i]->written));
      if (states[i].problem != 0) {
        return fail(i, "cannot write the file", FileProblemText(states[i].problem));
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (SameFile(targets[j]->written, states[j], targets[i]->written, states[i])) {
          return fail(i, "cannot write the file",
                      "the same file as " + Utf8(targets[j]->named));
        }
      }
    }
    return std::nullopt;
  };

  if (auto refused = check()) return std::move(*refused);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    progress.file = i;
    Target& t = *targets[i];
    if (const int error = t.file.Create(t.written); error != 0) {
      return fail(i, "cannot create the file", FileProblemText(error));
    }
    FileOut out(t.file);
    files[i].write(out);
    int error = out.Flush();
    if (error == 0) error = t.file.Finish();
    if (error != 0) return fail(i, "cannot write the file", FileProblemText(error));
  }

  // Each rename is atomic, but a set of them is not: without the lock two
  // saves of the same set could interleave their renames and leave the files
  // of different saves side by side. The folders stay while the files in them
  // are replaced, so they carry the lock; sorted, so two saves never wait on
  // each other crosswise.
  std::vector<std::filesystem::path> folders;
  for (const auto& t : targets) folders.push_back(t->written.parent_path());
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<std::unique_ptr<platform::FolderLock>> locks;
  for (const auto& folder : folders) locks.push_back(std::make_unique<platform::FolderLock>(folder));

  if (auto refused = check()) return std::move(*refused);
  // Nothing from here to the last rename allocates, so the set is not cut
  // short for want of memory.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    progress.file = i;
    if (const int error = targets[i]->file.Commit(); error != 0) {
      return fail(i, "cannot write the file", FileProblemText(error), i);
    }
    progress.committed = i + 1;
  }
  FileSetSaveResult result;
  result.ok = true;
  result.committed = targets.size();
  return result;
}

}  // namespace

FileSetSaveResult SaveFileSet(std::span<const FileToSave> files) {
  Progress progress;
  try {
    return SaveSet(files, progress);
  } catch (const std::bad_alloc&) {
    // The new files went with the unwinding; what is on disk is as it was
    // unless `committed` says otherwise.
    FileSetSaveResult result;
    result.failedFile = progress.file;
    result.committed = progress.committed;
    result.error.message = Utf8(files[progress.file].path) + ": cannot write the file";
    result.error.detail = "not enough memory";
    return result;
  }
}

}  // namespace orvane
