#include "cam/io/file_set_save.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "cam/io/native_path.h"
#include "cam/io/platform_files.h"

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

// A folder of the save, opened once for all its files and its lock.
struct SaveFolder {
  std::filesystem::path named;  // the folder part of a name; empty when reached by a link
  bool byName = false;
  std::unique_ptr<platform::Folder> folder;
};

struct Target {
  std::filesystem::path named;  // messages name it
  const platform::Folder* folder = nullptr;
  std::filesystem::path name;   // in `folder`: a symbolic link's target, else the named file
  platform::NewFile file;
};

// Two names of one file: the same existing file, or the same name to be made
// in the same folder.
bool SameFile(const Target& a, const platform::TargetState& stateA, const Target& b,
              const platform::TargetState& stateB) {
  if (stateA.id.known && stateB.id.known) return stateA.id == stateB.id;
  return a.folder == b.folder && a.name == b.name;
}

}  // namespace

std::string FileProblemText(int error) {
  switch (error) {
    case platform::kNotRegularFile: return "not a regular file";
    case platform::kReadOnlyFile: return "the file is read-only";
    case platform::kForeignLinkInSharedFolder:
      return "a symbolic link of another user in a shared folder, not followed";
    case platform::kForeignFileInSharedFolder:
      return "another user's file in a shared folder, which only its owner may replace";
    default: return std::generic_category().message(error);
  }
}

namespace {

// How far a save got: the file at hand and the files already replaced.
struct Progress {
  std::size_t file = 0;
  std::size_t committed = 0;
};

FileSetSaveResult SaveSet(std::span<const FileToSave> files,
                          std::span<const std::filesystem::path> inputs, Progress& progress) {
  // Declared first, so that they outlive the files made in them.
  std::vector<SaveFolder> folders;
  std::vector<std::unique_ptr<Target>> targets;
  for (const FileToSave& f : files) {
    auto target = std::make_unique<Target>();
    target->named = f.path;
    targets.push_back(std::move(target));
  }
  auto fail = [&](std::size_t index, const char* what, std::string detail,
                  std::size_t committed = 0) {
    FileSetSaveResult result;
    result.failedFile = index;
    result.committed = committed;
    result.error.message = MessageName(targets[index]->named) + ": " + what;
    result.error.detail = std::move(detail);
    return result;
  };

  // Each folder is opened once: names that spell it alike share one handle
  // (so that a folder swapped meanwhile cannot split the set), and
  // differently spelled ones (a relative name, a link) are told apart by
  // identity, not by their text.
  auto keep = [&](SaveFolder opened) -> const platform::Folder* {
    for (const SaveFolder& known : folders) {
      if (known.folder->id().known && known.folder->id() == opened.folder->id()) {
        return known.folder.get();
      }
    }
    folders.push_back(std::move(opened));
    return folders.back().folder.get();
  };
  for (std::size_t i = 0; i < targets.size(); ++i) {
    progress.file = i;
    Target& t = *targets[i];
    if (const int error = platform::CheckPathLength(t.named); error != 0) {
      return fail(i, "cannot write the file", FileProblemText(error));
    }
    const std::filesystem::path parent = t.named.parent_path();
    const platform::Folder* named = nullptr;
    for (const SaveFolder& known : folders) {
      if (known.byName && known.named == parent) named = known.folder.get();
    }
    if (named == nullptr) {
      SaveFolder opened{parent, true, std::make_unique<platform::Folder>()};
      if (const int error = opened.folder->Open(NativePath(parent)); error != 0) {
        return fail(i, "cannot create the file", FileProblemText(error));
      }
      named = keep(std::move(opened));
    }
    std::unique_ptr<platform::Folder> linked;
    const int error = platform::FollowLinks(*named, t.named.filename(), linked, t.name);
    if (error != 0) return fail(i, "cannot write the file", FileProblemText(error));
    t.folder = linked ? keep(SaveFolder{{}, false, std::move(linked)}) : named;
  }

  // Run again under the lock: another program may have changed a target meanwhile.
  auto check = [&]() -> std::optional<FileSetSaveResult> {
    std::vector<platform::TargetState> states;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      states.push_back(platform::Inspect(*targets[i]->folder, targets[i]->name));
      if (states[i].problem != 0) {
        return fail(i, "cannot write the file", FileProblemText(states[i].problem));
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (SameFile(*targets[j], states[j], *targets[i], states[i])) {
          return fail(i, "cannot write the file",
                      "the same file as " + MessageName(targets[j]->named));
        }
      }
      for (const std::filesystem::path& input : inputs) {
        const platform::FileId id = platform::IdentifyFile(NativePath(input));
        if (id.known && states[i].id == id) {
          return fail(i, "cannot write the file", "the same file as the input " + MessageName(input));
        }
      }
    }
    return std::nullopt;
  };

  if (auto refused = check()) return std::move(*refused);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    progress.file = i;
    Target& t = *targets[i];
    if (const int error = t.file.Create(*t.folder, t.name); error != 0) {
      return fail(i, "cannot create the file", FileProblemText(error));
    }
    FileOut out(t.file);
    files[i].write(out);
    int error = out.Flush();
    if (error == 0) error = t.file.Finish();
    if (error != 0) return fail(i, "cannot write the file", FileProblemText(error));
    if (platform::saveStepHook != nullptr) platform::saveStepHook(platform::SaveStep::Written);
  }

  // Each rename is atomic, but a set of them is not: without the lock two
  // saves of the same set could interleave their renames and leave the files
  // of different saves side by side. The folders stay while the files in them
  // are replaced, so they carry the lock; each once, in the order of their
  // ids, so two saves never wait on each other crosswise.
  std::vector<platform::Folder*> locking;
  for (const SaveFolder& f : folders) locking.push_back(f.folder.get());
  std::sort(locking.begin(), locking.end(),
            [](const platform::Folder* a, const platform::Folder* b) { return a->id() < b->id(); });
  for (platform::Folder* folder : locking) folder->Lock();

  if (auto refused = check()) return std::move(*refused);
  // Nothing from here to the last rename allocates, so the set is not cut
  // short for want of memory, nor by a signal to end: that one acts after.
  {
    const platform::HeldSignals held;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      progress.file = i;
      if (const int error = targets[i]->file.Commit(); error != 0) {
        return fail(i, "cannot write the file", FileProblemText(error), i);
      }
      progress.committed = i + 1;
      if (platform::saveStepHook != nullptr) platform::saveStepHook(platform::SaveStep::Replaced);
    }
  }
  FileSetSaveResult result;
  result.ok = true;
  result.committed = targets.size();
  return result;
}

}  // namespace

FileSetSaveResult SaveFileSet(std::span<const FileToSave> files,
                              std::span<const std::filesystem::path> inputs) {
  Progress progress;
  try {
    return SaveSet(files, inputs, progress);
  } catch (const std::bad_alloc&) {
    // The new files went with the unwinding; what is on disk is as it was
    // unless `committed` says otherwise.
    FileSetSaveResult result;
    result.failedFile = progress.file;
    result.committed = progress.committed;
    result.error.message = MessageName(files[progress.file].path) + ": cannot write the file";
    result.error.detail = "not enough memory";
    return result;
  }
}

}  // namespace orvane
