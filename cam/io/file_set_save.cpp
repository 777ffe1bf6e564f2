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
  bool mayBeInput = false;
  const platform::Folder* folder = nullptr;
  std::filesystem::path name;   // in `folder`: a symbolic link's target, else the named file
  // A dangling link's missing file, which another target could make.
  const platform::Folder* pointedFolder = nullptr;
  std::filesystem::path pointedName;
  platform::NewFile file;
};

// Two names of one file: the same existing file, or the same name to be made
// in the same folder, also where a dangling link of one points.
bool SameFile(const Target& a, const platform::TargetState& stateA, const Target& b,
              const platform::TargetState& stateB) {
  if (stateA.id.known && stateA.id == stateB.id) return true;
  auto spot = [](const platform::Folder* fa, const std::filesystem::path& na,
                 const platform::Folder* fb, const std::filesystem::path& nb) {
    return fa != nullptr && fa == fb && na == nb;
  };
  return spot(a.folder, a.name, b.folder, b.name) ||
         spot(a.pointedFolder, a.pointedName, b.folder, b.name) ||
         spot(a.folder, a.name, b.pointedFolder, b.pointedName) ||
         spot(a.pointedFolder, a.pointedName, b.pointedFolder, b.pointedName);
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

// The set's folders opened and its targets resolved, ready to be checked and
// written. Folders come first, so that they outlive the files made in them.
class PreparedSet {
 public:
  PreparedSet(std::span<const FileToSave> files, std::span<const std::filesystem::path> inputs,
              Progress& progress)
      : inputs_(inputs), progress_(progress) {
    for (const FileToSave& f : files) {
      auto target = std::make_unique<Target>();
      target->named = f.path;
      target->mayBeInput = f.mayBeInput;
      targets_.push_back(std::move(target));
    }
  }

  // Opens the folders and follows the links; then Check.
  std::optional<FileSetSaveResult> Resolve();
  // Every refusal, against the files as they are now.
  std::optional<FileSetSaveResult> Check();
  FileSetSaveResult Save(std::span<const FileToSave> files);

 private:
  FileSetSaveResult Fail(std::size_t index, const char* what, std::string detail,
                         std::size_t committed = 0) const {
    FileSetSaveResult result;
    result.failedFile = index;
    result.committed = committed;
    result.error.message = MessageName(targets_[index]->named) + ": " + what;
    result.error.detail = std::move(detail);
    return result;
  }
  const platform::Folder* Keep(SaveFolder opened);

  std::span<const std::filesystem::path> inputs_;
  Progress& progress_;
  std::vector<SaveFolder> folders_;
  std::vector<std::unique_ptr<Target>> targets_;
};

// Each folder is opened once: names that spell it alike share one handle
// (so that a folder swapped meanwhile cannot split the set), and
// differently spelled ones (a relative name, a link) are told apart by
// identity, not by their text.
const platform::Folder* PreparedSet::Keep(SaveFolder opened) {
  for (const SaveFolder& known : folders_) {
    if (known.folder->id().known && known.folder->id() == opened.folder->id()) {
      return known.folder.get();
    }
  }
  folders_.push_back(std::move(opened));
  return folders_.back().folder.get();
}

std::optional<FileSetSaveResult> PreparedSet::Resolve() {
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    progress_.file = i;
    Target& t = *targets_[i];
    if (const int error = platform::CheckPathLength(t.named); error != 0) {
      return Fail(i, "cannot write the file", FileProblemText(error));
    }
    const std::filesystem::path parent = t.named.parent_path();
    const platform::Folder* named = nullptr;
    for (const SaveFolder& known : folders_) {
      if (known.byName && known.named == parent) named = known.folder.get();
    }
    if (named == nullptr) {
      SaveFolder opened{parent, true, std::make_unique<platform::Folder>()};
      if (const int error = opened.folder->Open(NativePath(parent)); error != 0) {
        return Fail(i, "cannot create the file", FileProblemText(error));
      }
      named = Keep(std::move(opened));
    }
    std::unique_ptr<platform::Folder> linked;
    platform::LinkEnd dangling;
    const int error = platform::FollowLinks(*named, t.named.filename(), linked, t.name, &dangling);
    if (error != 0) return Fail(i, "cannot write the file", FileProblemText(error));
    t.folder = linked ? Keep(SaveFolder{{}, false, std::move(linked)}) : named;
    if (dangling.folder) {
      t.pointedFolder = Keep(SaveFolder{{}, false, std::move(dangling.folder)});
      t.pointedName = std::move(dangling.name);
    }
  }
  return Check();
}

// Run again under the lock: another program may have changed a target meanwhile.
std::optional<FileSetSaveResult> PreparedSet::Check() {
  std::vector<platform::TargetState> states;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    progress_.file = i;
    states.push_back(platform::Inspect(*targets_[i]->folder, targets_[i]->name));
    if (states[i].problem != 0) {
      return Fail(i, "cannot write the file", FileProblemText(states[i].problem));
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (SameFile(*targets_[j], states[j], *targets_[i], states[i])) {
        FileSetSaveResult refused =
            Fail(i, "cannot write the file", "the same file as " + MessageName(targets_[j]->named));
        refused.sameAs = j;
        return refused;
      }
    }
    if (targets_[i]->mayBeInput) continue;
    for (const std::filesystem::path& input : inputs_) {
      const platform::FileId id = platform::IdentifyFile(NativePath(input));
      if (id.known && states[i].id == id) {
        FileSetSaveResult refused =
            Fail(i, "cannot write the file", "the same file as the input " + MessageName(input));
        refused.sameAsInput = true;
        return refused;
      }
    }
  }
  return std::nullopt;
}

FileSetSaveResult PreparedSet::Save(std::span<const FileToSave> files) {
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    progress_.file = i;
    Target& t = *targets_[i];
    if (const int error = t.file.Create(*t.folder, t.name); error != 0) {
      return Fail(i, "cannot create the file", FileProblemText(error));
    }
    FileOut out(t.file);
    files[i].write(out);
    int error = out.Flush();
    if (error == 0) error = t.file.Finish();
    if (error != 0) return Fail(i, "cannot write the file", FileProblemText(error));
    if (platform::saveStepHook != nullptr) platform::saveStepHook(platform::SaveStep::Written);
  }

  // Each rename is atomic, but a set of them is not: without the lock two
  // saves of the same set could interleave their renames and leave the files
  // of different saves side by side. The folders stay while the files in them
  // are replaced, so they carry the lock; each once, in the order of their
  // ids, so two saves never wait on each other crosswise.
  std::vector<platform::Folder*> locking;
  for (const SaveFolder& f : folders_) locking.push_back(f.folder.get());
  std::sort(locking.begin(), locking.end(),
            [](const platform::Folder* a, const platform::Folder* b) { return a->id() < b->id(); });
  for (platform::Folder* folder : locking) folder->Lock();

  if (auto refused = Check()) return std::move(*refused);
  // Nothing from here to the last rename allocates, so the set is not cut
  // short for want of memory, nor by a signal to end: that one acts after.
  {
    const platform::HeldSignals held;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      progress_.file = i;
      if (const int error = targets_[i]->file.Commit(); error != 0) {
        return Fail(i, "cannot write the file", FileProblemText(error), i);
      }
      progress_.committed = i + 1;
      if (platform::saveStepHook != nullptr) platform::saveStepHook(platform::SaveStep::Replaced);
    }
  }
  FileSetSaveResult result;
  result.ok = true;
  result.committed = targets_.size();
  return result;
}

// Runs `step` on the prepared set; running out of memory is a failure like
// the others.
template <typename Step>
FileSetSaveResult Guarded(std::span<const FileToSave> files,
                          std::span<const std::filesystem::path> inputs, Step step) {
  Progress progress;
  try {
    PreparedSet set(files, inputs, progress);
    if (auto refused = set.Resolve()) return std::move(*refused);
    return step(set);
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

}  // namespace

FileSetSaveResult SaveFileSet(std::span<const FileToSave> files,
                              std::span<const std::filesystem::path> inputs) {
  return Guarded(files, inputs, [&](PreparedSet& set) { return set.Save(files); });
}

FileSetSaveResult CheckFileSet(std::span<const FileToSave> files,
                               std::span<const std::filesystem::path> inputs) {
  return Guarded(files, inputs, [](PreparedSet&) {
    FileSetSaveResult result;
    result.ok = true;
    return result;
  });
}

}  // namespace orvane
