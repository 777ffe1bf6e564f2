// orvane-table's save where it must not harm what it was not asked to write:
// its own input, a file another user's link points to, half a pair in a
// shared folder, and a folder it may write but not read. Each case runs the
// program in a scratch folder of its own and asserts the exit status, the
// message and every file's bytes afterwards. The cases of other users need
// root (to be two users) and setpriv; elsewhere they are skipped.

#include <gtest/gtest.h>

#include "tests/file_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

using orvane::testing::FolderEntries;
using orvane::testing::ReadFile;
using orvane::testing::WriteFile;

#ifndef _WIN32  // setpriv, POSIX owners and modes, and a shell to start the program

constexpr uid_t kNobody = 65534;
const std::string kPoints = "0, 0\r\n0.00000012, 1\r\n1, 0\r\n";

struct TableRun {
  int status = -1;
  std::string err;
};

// Runs orvane-table with `args` in `dir`, as nobody when `asNobody`.
TableRun RunTable(const fs::path& dir, const std::string& args, bool asNobody = false) {
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  const std::string user = asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = "cd '" + dir.string() + "' && " + user + "'" ORVANE_BIN_DIR
                              "/orvane-table' " + args + " >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  TableRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadFile(err);
  fs::remove(err);
  return run;
}

// Every file below `dir`: its name, owner, mode and bytes (or link text).
std::vector<std::string> Snapshot(const fs::path& dir) {
  std::vector<std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string line = entry.path().lexically_relative(dir).string() + " " +
                       std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " ";
    if (entry.is_symlink()) line += "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file()) line += ReadFile(entry.path());
    all.push_back(line);
  }
  std::sort(all.begin(), all.end());
  return all;
}

// A scratch folder that nobody can reach: the build tree's folders are
// searchable by all.
fs::path ScratchDir() {
  const fs::path dir = orvane::testing::ScratchDir("save_safety");
  ::chmod(dir.c_str(), 0755);
  return dir;
}

bool CanBeTwoUsers() { return ::geteuid() == 0 && std::system("setpriv --version >/dev/null 2>&1") == 0; }

void AsNobody(const std::string& command) {
  ASSERT_EQ(std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups " + command).c_str()), 0)
      << command;
}

// The points file is never the target, by whatever name.
TEST(SaveSafety, TheInputIsNeverReplaced) {
  struct Case {
    const char* name;
    const char* args;
    const char* named;  // the target in the message
    const char* input;
  };
  const Case cases[] = {
      {"output is input", "q.csv q.csv", "q.csv", "q.csv"},
      {"raw file is input", "--range 2 p_raw.csv p.txt", "p_raw.csv", "p_raw.csv"},
      {"link to input", "q.csv link.txt", "link.txt", "q.csv"},
      {"raw link to input", "q.csv cam.txt", "cam_raw.csv", "q.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = ScratchDir();
    WriteFile(dir / "q.csv", kPoints);
    WriteFile(dir / "p_raw.csv", kPoints);
    fs::create_symlink("q.csv", dir / "link.txt");
    fs::create_symlink("q.csv", dir / "cam_raw.csv");
    const auto before = Snapshot(dir);
    const TableRun run = RunTable(dir, c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("orvane-table: ") + c.named +
                           ": cannot write the file: the same file as the input " + c.input + "\n");
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// Another user's link in a shared sticky folder is not followed by root's
// save, whichever of the two files it stands for.
TEST(SaveSafety, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (!CanBeTwoUsers()) GTEST_SKIP() << "needs root and setpriv to act as two users";
  for (const char* planted : {"cam_raw.csv", "cam.txt"}) {
    SCOPED_TRACE(planted);
    const fs::path dir = ScratchDir();
    WriteFile(dir / "p.csv", kPoints);
    WriteFile(dir / "root-only", "root's own");
    fs::create_directory(dir / "sticky");
    ::chmod((dir / "sticky").c_str(), 01777);
    ASSERT_NO_FATAL_FAILURE(AsNobody("ln -s ../root-only '" + (dir / "sticky" / planted).string() + "'"));
    const auto before = Snapshot(dir);
    const TableRun run = RunTable(dir, "p.csv sticky/cam.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvane-table: sticky/" + std::string(planted) +
                           ": cannot write the file: a symbolic link of another user in a shared "
                           "folder, not followed\n");
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// In a sticky folder the raw file belongs to root: nobody's save may not
// replace it, so it replaces neither file.
TEST(SaveSafety, AFileThatMayNotBeReplacedStopsThePairBeforeAnyWrite) {
  if (!CanBeTwoUsers()) GTEST_SKIP() << "needs root and setpriv to act as two users";
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPoints);
  fs::create_directory(dir / "sticky");
  ::chmod((dir / "sticky").c_str(), 01777);
  WriteFile(dir / "sticky" / "cam_raw.csv", "root's raw file");
  ::chmod((dir / "sticky" / "cam_raw.csv").c_str(), 0666);
  WriteFile(dir / "sticky" / "cam.txt", "nobody's old table");
  ASSERT_EQ(::chown((dir / "sticky" / "cam.txt").c_str(), kNobody, kNobody), 0);
  const auto before = Snapshot(dir);
  const TableRun run = RunTable(dir, "p.csv sticky/cam.txt", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "orvane-table: sticky/cam_raw.csv: cannot write the file: another user's file in a "
            "shared folder, which only its owner may replace\n");
  EXPECT_EQ(Snapshot(dir), before);
}

// A folder that may be written and searched but not read takes a save as
// any program's write into it does.
TEST(SaveSafety, AFolderWithoutReadPermissionTakesTheSave) {
  if (!CanBeTwoUsers()) GTEST_SKIP() << "needs root and setpriv to act as another user";
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPoints);
  fs::create_directory(dir / "drop");
  ASSERT_EQ(::chown((dir / "drop").c_str(), kNobody, kNobody), 0);
  ::chmod((dir / "drop").c_str(), 0333);
  const TableRun run = RunTable(dir, "p.csv drop/cam.txt", true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FolderEntries(dir / "drop"), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
  EXPECT_EQ(ReadFile(dir / "drop" / "cam_raw.csv"),
            "0.000000, 0.000000\r\n0.000000, 1.000000\r\n1.000000, 0\r\n");
}

// The profile named as one of the cam table's files, spelt so that the names
// differ, the files not there yet: refused as a usage error, nothing written.
TEST(SaveSafety, AProfileThatIsOneOfTheCamTablesFilesIsRefusedByIdentity) {
  struct Case {
    const char* name;
    std::string profile;  // --write-profile's value; `@` stands for the scratch folder
  };
  const Case cases[] = {
      {"dot", "./x_raw.csv"},
      {"absolute", "@/x_raw.csv"},
      {"through a folder and back", "sub/../x_raw.csv"},
      {"absolute table", "@/x.txt"},
      {"dangling link to the table", "to-table"},
      {"dangling link to the raw file", "to-raw"},
      {"link to the folder", "here/x.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = ScratchDir();
    WriteFile(dir / "p.csv", kPoints);
    fs::create_directory(dir / "sub");
    fs::create_symlink("x.txt", dir / "to-table");
    fs::create_symlink("sub/../x_raw.csv", dir / "to-raw");
    fs::create_symlink(".", dir / "here");
    std::string profile = c.profile;
    if (profile[0] == '@') profile = dir.string() + profile.substr(1);
    const auto before = Snapshot(dir);
    const TableRun run = RunTable(dir, "--report --write-profile '" + profile + "' p.csv x.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--write-profile names one of the cam table's files"), std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// The cam table's own two files by two names of one file not yet there.
TEST(SaveSafety, ARawFileLinkedToTheTableNotYetThereIsRefused) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPoints);
  fs::create_symlink("cam.txt", dir / "cam_raw.csv");
  const auto before = Snapshot(dir);
  const TableRun run = RunTable(dir, "p.csv cam.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orvane-table: cam_raw.csv: cannot write the file: the same file as cam.txt\n");
  EXPECT_EQ(Snapshot(dir), before);
}

// A profile that cannot be written leaves the cam table and its raw file as
// they were: the run's files are one set.
TEST(SaveSafety, AProfileThatCannotBeWrittenKeepsTheCamTable) {
  struct Case {
    const char* name;
    const char* profile;
    const char* error;
  };
  const Case cases[] = {
      {"missing folder", "missing/p.orvane",
       "missing/p.orvane: cannot create the file: No such file or directory"},
      {"a folder", "sub", "sub: cannot write the file: Is a directory"},
      {"read-only", "ro.orvane", "ro.orvane: cannot write the file: the file is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = ScratchDir();
    WriteFile(dir / "p.csv", kPoints);
    WriteFile(dir / "cam.txt", "the old table");
    WriteFile(dir / "cam_raw.csv", "the old raw file");
    WriteFile(dir / "ro.orvane", "a kept profile");
    ::chmod((dir / "ro.orvane").c_str(), 0444);
    fs::create_directory(dir / "sub");
    const auto before = Snapshot(dir);
    const TableRun run =
        RunTable(dir, std::string("--report --write-profile ") + c.profile + " p.csv cam.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("orvane-table: ") + c.error + "\n");
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// The same in a shared sticky folder, where the old profile is root's and the
// save runs as nobody.
TEST(SaveSafety, AProfileTheStickyFolderRefusesKeepsTheCamTable) {
  if (!CanBeTwoUsers()) GTEST_SKIP() << "needs root and setpriv to act as two users";
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPoints);
  fs::create_directory(dir / "mine");
  ASSERT_EQ(::chown((dir / "mine").c_str(), kNobody, kNobody), 0);
  WriteFile(dir / "mine" / "cam.txt", "nobody's old table");
  WriteFile(dir / "mine" / "cam_raw.csv", "nobody's old raw file");
  for (const char* name : {"cam.txt", "cam_raw.csv"}) {
    ASSERT_EQ(::chown((dir / "mine" / name).c_str(), kNobody, kNobody), 0);
  }
  fs::create_directory(dir / "sticky");
  ::chmod((dir / "sticky").c_str(), 01777);
  WriteFile(dir / "sticky" / "p.orvane", "root's profile");
  ::chmod((dir / "sticky" / "p.orvane").c_str(), 0666);
  const auto before = Snapshot(dir);
  const TableRun run = RunTable(dir, "--write-profile sticky/p.orvane p.csv mine/cam.txt", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "orvane-table: sticky/p.orvane: cannot write the file: another user's file in a "
            "shared folder, which only its owner may replace\n");
  EXPECT_EQ(Snapshot(dir), before);
}

#endif

}  // namespace
