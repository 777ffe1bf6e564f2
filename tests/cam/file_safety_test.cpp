// Load and Save against hostile files: what is not a regular file, huge and
// garbage files, read-only targets, two names of one file, paths at the length
// limit, killed and concurrent saves. Each case asserts the message and that
// nothing on disk changed. Everything happens in the test's own scratch folder.
// What has no Windows counterpart (FIFOs, sockets, POSIX modes and owners,
// fork) is compiled out there.

#include "cam/formats/cam_files.h"
#include "cam/io/file_set_save.h"
#include "cam/io/platform_files.h"

#include <gtest/gtest.h>

#include "tests/file_test_support.h"

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>  // FSCTL_SET_SPARSE
// wingdi.h names a function TextOut by a macro; the saver's TextOut is meant here.
#undef TextOut
#else  // the calls of the POSIX-only cases
#include <climits>
#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvane {
namespace {

namespace fs = std::filesystem;

using orvane::testing::FolderEntries;
using orvane::testing::ListOf;
using orvane::testing::ReadFile;
using orvane::testing::Utf8;
using orvane::testing::WriteFile;

fs::path ScratchDir() { return testing::ScratchDir("file_safety"); }

// Everything in a folder, file by file: names, contents and modes.
struct Snapshot {
  std::vector<std::string> names;
  std::vector<std::string> contents;
  std::vector<fs::perms> modes;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const fs::path& dir) {
  Snapshot s;
  s.names = FolderEntries(dir);
  for (const std::string& name : s.names) {
    const fs::path p = dir / name;
    const auto st = fs::symlink_status(p);
    s.modes.push_back(st.permissions());
    s.contents.push_back(fs::is_regular_file(st) ? ReadFile(p)
                         : fs::is_symlink(st)    ? "-> " + fs::read_symlink(p).string()
                                                 : "(not a file)");
  }
  return s;
}

// Windows will not remove a read-only file; give write access back first.
void RemoveAll(const fs::path& dir) {
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
  }
  fs::remove_all(dir);
}

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

#ifndef _WIN32  // Windows has neither FIFOs nor UNIX sockets in its file system
void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }

// A listening UNIX socket at `path`; short paths only, so it is made in the
// working folder of a relative name.
int MakeSocket(const fs::path& dir, const char* name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  fs::current_path(previous);
  EXPECT_EQ(bound, 0);
  return fd;
}
#endif

// ------------------------------------------------------------------ loading

TEST(LoadSafety, RefusesWhatIsNotARegularFileWithoutWaiting) {
  const fs::path dir = ScratchDir();
  fs::create_directory(dir / "folder.csv");
  fs::create_directory(dir / u8"Ordner mit Ümläuten.csv");
#ifndef _WIN32
  MakeFifo(dir / "fifo.csv");  // no writer: opening it for reading would block
  const int socket = MakeSocket(dir, "socket.csv");
#endif
  struct Case {
    fs::path name;
    const char* reason;
  };
  const Case cases[] = {
      {"folder.csv", "Is a directory"},
      {u8"Ordner mit Ümläuten.csv", "Is a directory"},
#ifndef _WIN32
      {"fifo.csv", "not a regular file"},
      {"socket.csv", "not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    const LoadResult loaded = LoadPointsFile(dir / c.name);
    ASSERT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error.message, "Cannot oepn the file");
    EXPECT_EQ(loaded.error.detail, Utf8(dir / c.name) + ": " + c.reason);
  }
#ifndef _WIN32
  ::close(socket);
#endif
}

// Makes the file at `path` `size` bytes long, the added bytes zero and taking
// no disk space where the file system allows. MinGW's resize_file refuses to
// grow a file beyond the free disk space, sparse or not: Windows goes through
// the file API.
void ExtendSparse(const fs::path& path, std::uintmax_t size) {
#ifdef _WIN32
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD returned = 0;  // not every file system has sparse files: then a plain extension
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool extended = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  const DWORD error = GetLastError();
  CloseHandle(file);
  ASSERT_TRUE(extended) << path << ": error " << error;
#else
  fs::resize_file(path, size);
#endif
}

// A sparse file far larger than memory: refused at its first bad record,
// which is all that gets read.
TEST(LoadSafety, HugeFileIsRefusedAtItsFirstBadRecord) {
  const fs::path dir = ScratchDir();
  struct Case {
    const char* name;
    std::string head;  // the file's start; zero bytes follow up to 64 GiB
    std::string message;
  };
  const Case cases[] = {
      {"zeros.csv", "", "zeros.csv:1: expected \"master, slave\" but found \"\\x00\\x00\\x00"},
      {"good-start.csv", "0, 0\r\n1, 2\r\n", "good-start.csv:3: expected \"master, slave\" but found \"\\x00"},
      {"cut-record.csv", "1, 2\n3,", "cut-record.csv:2: expected \"master, slave\" but found \"3,\\x00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / c.name;
    WriteFile(path, c.head);
    ASSERT_NO_FATAL_FAILURE(ExtendSparse(path, std::uintmax_t{64} << 30));
    const LoadResult loaded = LoadPointsFile(path);
    ASSERT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error.message.rfind((dir / c.message).string(), 0), 0u) << loaded.error.message;
    fs::remove(path);
  }
}

// Read through a small buffer, a file gives exactly what its text gives in
// memory: records, line ends and excerpts cut at every buffer boundary.
TEST(LoadSafety, ReadingInPiecesEqualsReadingWhole) {
  std::mt19937 random(42);
  const char* separators[] = {"\n", "\r\n", "\r", " ", "\t\n\n", "\r\n\r\n"};
  std::string points;
  for (int i = 0; points.size() < 300'000; ++i) {
    points += std::to_string(i % 977) + "." + std::to_string(random() % 100000);
    points += std::string(random() % 3, ' ') + "," + std::string(random() % 3, '\t');
    points += "-" + std::to_string(random() % 5000) + "e-" + std::to_string(random() % 4);
    points += separators[random() % std::size(separators)];
  }
  // A spreadsheet's export: a header, ";" and decimal commas, one record a line.
  std::string spreadsheet = "Master;Slave\r\n";
  for (int i = 0; spreadsheet.size() < 300'000; ++i) {
    spreadsheet += std::to_string(i % 977) + "," + std::to_string(random() % 100000) + ";-" +
                   std::to_string(random() % 5000) + "," + std::to_string(random() % 10) + "E-2" +
                   (random() % 2 == 0 ? "\r\n" : "\n");
  }
  const std::string longRecord = "1" + std::string(5000, '0') + ", 1\n";
  const std::string tails[] = {"", "7, 0\r\n", "7;0\r\n", "oops, 1\n", "1, nan\n", longRecord,
                               std::string(70'000, ' ') + "\r\n 1;2"};
  const fs::path dir = ScratchDir();
  for (const std::string& good : {points, spreadsheet}) {
    for (std::size_t cut : {std::size_t{0}, std::size_t{20}, std::size_t{65'535},
                            std::size_t{65'536}, good.size()}) {
      for (const std::string& tail : tails) {
        const std::string text = good.substr(0, cut) + "\n" + tail;
        SCOPED_TRACE(good.substr(0, 12) + ", cut " + std::to_string(cut) + ", tail " + tail.substr(0, 12));
        WriteFile(dir / "p.csv", text);
        const LoadResult fromFile = LoadPointsFile(dir / "p.csv");
        const LoadResult inMemory = ParsePoints(text, Utf8(dir / "p.csv"));
        EXPECT_EQ(fromFile.ok, inMemory.ok);
        EXPECT_EQ(fromFile.error.message, inMemory.error.message);
        EXPECT_EQ(fromFile.error.line, inMemory.error.line);
        EXPECT_EQ(fromFile.value.points, inMemory.value.points);
        EXPECT_EQ(fromFile.value.masterRange, inMemory.value.masterRange);
      }
    }
    EXPECT_TRUE(ParsePoints(good, "whole.csv").ok);
  }
  EXPECT_FALSE(ParsePoints(longRecord, "l.csv").ok);  // longer than any record needs
}

// A record is taken or refused by its length alone, wherever it sits in the
// file (at the start, straddling the reader's buffer, far behind), and a
// record refused for its length is called so.
TEST(LoadSafety, OneLengthLimitForARecordWhereverItSits) {
  // "1.000…0, 2": `length` bytes
  const auto record = [](std::size_t length) { return "1." + std::string(length - 5, '0') + ", 2"; };
  struct Case {
    const char* name;
    std::string record;
    bool taken;
  };
  const Case cases[] = {
      {"4096 bytes", record(4096), true},
      {"4097 bytes", record(4097), false},
      {"a 30000-digit number", "0." + std::string(29'997, '0') + "1, 2", false},
      {"4096 bytes and a letter", record(4096) + "x", false},
  };
  const fs::path dir = ScratchDir();
  for (const Case& c : cases) {
    for (std::size_t offset : {0, 4000, 61'434, 65'530, 65'536, 100'000}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
      const std::string text = std::string(offset, ' ') + c.record + "\r\n";
      WriteFile(dir / "long.csv", text);
      for (const LoadResult& loaded :
           {LoadPointsFile(dir / "long.csv"), ParsePoints(text, Utf8(dir / "long.csv"))}) {
        EXPECT_EQ(loaded.ok, c.taken);
        if (c.taken) {
          EXPECT_EQ(loaded.value.masterRange, 1.0);
        } else {
          EXPECT_EQ(loaded.error.message, Utf8(dir / "long.csv") +
                                              ":1: a record longer than 4096 bytes: \"" +
                                              c.record.substr(0, 40) + "...\"");
        }
      }
    }
  }
}

// File names reach a message as record excerpts do: a line end or an escape
// sequence in a name cannot split the message or reach the terminal.
TEST(LoadSafety, FileNamesInMessagesAreEscaped) {
#ifdef _WIN32
  const char* name = "caf\xC3\xA9 \xC2\x9B.csv";  // Windows names take no control characters
  const char* shown = "caf\xC3\xA9 \\xC2\\x9B.csv";
#else
  const char* name = "caf\xC3\xA9\nred \x1B[31m\xC2\x9B\xFF.csv";
  const char* shown = "caf\xC3\xA9\\x0Ared \\x1B[31m\\xC2\\x9B\\xFF.csv";
#endif
  const char kSeparator = static_cast<char>(fs::path::preferred_separator);
  const fs::path dir = ScratchDir();
  const fs::path path = dir / fs::path(std::u8string(reinterpret_cast<const char8_t*>(name)));
  WriteFile(path, "0, 0\n1; 2\n");
  const LoadResult loaded = LoadPointsFile(path);
  ASSERT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error.message,
            Utf8(dir) + kSeparator + shown + ":2: expected \"master, slave\" but found \"1; 2\"");
  fs::remove(path);
  fs::create_directory(path);
  const SaveResult saved = SaveCamFiles(path, {}, ListOf({{0.5, 1}}), 1.0);
  ASSERT_FALSE(saved.ok);
  EXPECT_EQ(saved.error.message, Utf8(dir) + kSeparator + shown + ": cannot write the file");
}

// ------------------------------------------------------------------ saving

struct RefusedCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  const char* named;   // the file the message names
  const char* reason;  // the detail
};

TEST(SaveSafety, RefusesTargetsItMustNotReplaceAndWritesNothing) {
  // An existing pair, one of whose files may not be replaced: the other one
  // must not be either.
  const auto oldPair = [](const fs::path& d) {
    WriteFile(d / "cam.txt", "old table");
    WriteFile(d / "cam_raw.csv", "old points");
  };
  const RefusedCase cases[] = {
      {"folder as cam table", [](const fs::path& d) { fs::create_directory(d / "cam.txt"); },
       "cam.txt", "Is a directory"},
      {"folder as raw points", [](const fs::path& d) { fs::create_directory(d / "cam_raw.csv"); },
       "cam_raw.csv", "Is a directory"},
      {"read-only cam table, alone", [](const fs::path& d) {
         WriteFile(d / "cam.txt", "old table");
         MakeReadOnly(d / "cam.txt");
       },
       "cam.txt", "the file is read-only"},
      {"read-only cam table of a pair", [&](const fs::path& d) {
         oldPair(d);
         MakeReadOnly(d / "cam.txt");
       },
       "cam.txt", "the file is read-only"},
      {"read-only raw points of a pair", [&](const fs::path& d) {
         oldPair(d);
         MakeReadOnly(d / "cam_raw.csv");
       },
       "cam_raw.csv", "the file is read-only"},
      {"raw points a second name of the cam table",
       [](const fs::path& d) {
         WriteFile(d / "cam.txt", "old table");
         fs::create_hard_link(d / "cam.txt", d / "cam_raw.csv");
       },
       "cam_raw.csv", "the same file as "},
#ifndef _WIN32  // FIFOs and symbolic links (which need privileges on Windows)
      {"fifo as cam table", [](const fs::path& d) { MakeFifo(d / "cam.txt"); }, "cam.txt",
       "not a regular file"},
      {"fifo as raw points", [](const fs::path& d) { MakeFifo(d / "cam_raw.csv"); }, "cam_raw.csv",
       "not a regular file"},
      {"link to a fifo",
       [](const fs::path& d) {
         MakeFifo(d / "pipe");
         fs::create_symlink("pipe", d / "cam.txt");
       },
       "cam.txt", "not a regular file"},
      {"raw points linked to the cam table",
       [](const fs::path& d) {
         WriteFile(d / "cam.txt", "old table");
         fs::create_symlink("cam.txt", d / "cam_raw.csv");
       },
       "cam_raw.csv", "the same file as "},
#endif
  };
  const fs::path scratch = ScratchDir();
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = scratch / u8"a folder named Größe";
    fs::create_directory(dir);
    c.prepare(dir);
    const Snapshot before = Take(dir);
    const SaveResult saved = SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0);
    ASSERT_FALSE(saved.ok);
    EXPECT_EQ(saved.error.message, Utf8(dir / c.named) + ": cannot write the file");
    EXPECT_EQ(saved.error.detail.rfind(c.reason, 0), 0u) << saved.error.detail;
    EXPECT_EQ(Take(dir), before);
    RemoveAll(dir);
  }
}

// The points file the profile came from is never replaced by its own save,
// whatever name leads to it; nothing is written.
TEST(SaveSafety, RefusesToReplaceThePointsFileItWasMadeFrom) {
  struct Case {
    const char* name;
    const char* camTable;  // the save's target
    const char* input;     // the points file
    std::function<void(const fs::path& dir)> prepare;
    const char* named;  // the target the message names
  };
  const auto none = [](const fs::path&) {};
  const Case cases[] = {
      {"output is the input", "q.csv", "q.csv", none, "q.csv"},
      {"raw points are the input", "p.txt", "p_raw.csv", none, "p_raw.csv"},
      {"input by another spelling", "p.txt", "sub/../p_raw.csv",
       [](const fs::path& d) { fs::create_directory(d / "sub"); }, "p_raw.csv"},
      {"cam table a second name of the input", "cam.txt", "q.csv",
       [](const fs::path& d) { fs::create_hard_link(d / "q.csv", d / "cam.txt"); }, "cam.txt"},
#ifndef _WIN32  // symbolic links need privileges on Windows
      {"cam table linked to the input", "cam.txt", "q.csv",
       [](const fs::path& d) { fs::create_symlink("q.csv", d / "cam.txt"); }, "cam.txt"},
      {"raw points linked to the input", "cam.txt", "q.csv",
       [](const fs::path& d) { fs::create_symlink("q.csv", d / "cam_raw.csv"); }, "cam_raw.csv"},
#endif
  };
  const fs::path scratch = ScratchDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = scratch / c.name;
    fs::create_directory(dir);
    WriteFile(dir / "q.csv", "0, 0\r\n0.00000012, 1\r\n1, 0\r\n");
    WriteFile(dir / "p_raw.csv", "0, 0\r\n0.5, 1\r\n1, 0\r\n");
    c.prepare(dir);
    const Snapshot before = Take(dir);
    const SaveResult saved =
        SaveCamFiles(dir / c.camTable, {}, ListOf({{0.5, 1}}), 1.0, dir / c.input);
    ASSERT_FALSE(saved.ok);
    EXPECT_EQ(saved.error.message, Utf8(dir / c.named) + ": cannot write the file");
    EXPECT_EQ(saved.error.detail, "the same file as the input " + Utf8(dir / c.input));
    EXPECT_EQ(Take(dir), before);
  }
}

// Two spellings of one file of a set, neither there yet: refused by identity,
// by the check alone and by the save, which writes nothing; an update in
// place of an input passes only where it is allowed.
TEST(SaveSafety, OneFileNamedTwiceInASetIsRefusedByIdentity) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::function<void(const fs::path& dir)> prepare;
  };
  const auto none = [](const fs::path&) {};
  const Case cases[] = {
      {"same name", "x.txt", "x.txt", none},
      {"through a folder and back", "x.txt", "sub/../x.txt",
       [](const fs::path& d) { fs::create_directory(d / "sub"); }},
#ifndef _WIN32  // symbolic links need privileges on Windows
      {"dangling link to the other", "x.txt", "to-x",
       [](const fs::path& d) { fs::create_symlink("x.txt", d / "to-x"); }},
      {"two dangling links to one file", "to-x", "also-to-x",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_symlink("x.txt", d / "to-x");
         fs::create_symlink("sub/../x.txt", d / "also-to-x");
       }},
      {"folder by a link", "x.txt", "here/x.txt",
       [](const fs::path& d) { fs::create_symlink(".", d / "here"); }},
#endif
  };
  const fs::path scratch = ScratchDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = scratch / c.name;
    fs::create_directory(dir);
    c.prepare(dir);
    bool written = false;
    const auto write = [&](TextOut& out) {
      written = true;
      out.Put("text");
    };
    const FileToSave files[] = {{dir / "a.txt", write}, {dir / c.first, write}, {dir / c.second, write}};
    const Snapshot before = Take(dir);
    for (const FileSetSaveResult& refused : {CheckFileSet(files), SaveFileSet(files)}) {
      ASSERT_FALSE(refused.ok);
      EXPECT_EQ(refused.failedFile, 2u);
      EXPECT_EQ(refused.sameAs, 1u);
      EXPECT_EQ(refused.error.detail, "the same file as " + Utf8(dir / c.first));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Take(dir), before);
  }

  const fs::path dir = scratch / "update";
  fs::create_directory(dir);
  WriteFile(dir / "in.txt", "old");
  const fs::path inputs[] = {dir / "in.txt"};
  const auto write = [](TextOut& out) { out.Put("new"); };
  const FileToSave plain[] = {{dir / "in.txt", write}};
  const FileSetSaveResult refused = SaveFileSet(plain, inputs);
  EXPECT_TRUE(refused.sameAsInput);
  EXPECT_EQ(ReadFile(dir / "in.txt"), "old");
  const FileToSave update[] = {{dir / "in.txt", write, true}};
  EXPECT_TRUE(CheckFileSet(update, inputs).ok);
  EXPECT_EQ(ReadFile(dir / "in.txt"), "old");
  EXPECT_TRUE(SaveFileSet(update, inputs).ok);
  EXPECT_EQ(ReadFile(dir / "in.txt"), "new");
}

// A save over an existing pair leaves exactly the new pair, byte for byte,
// wherever the names take letters beyond ASCII and spaces.
TEST(SaveSafety, ReplacesAnExistingPairWhole) {
  struct Case {
    fs::path folder, camTable, raw;
  };
  const Case cases[] = {
      {"plain", "cam.txt", "cam_raw.csv"},
      {u8"Nocken für Achse 2", u8"Kurve Größe ½.txt", u8"Kurve Größe ½_raw.csv"},
      {u8"カム 曲線", u8"表 1.txt", u8"表 1_raw.csv"},
  };
  const CamPointList points = ListOf({{0.25, -1.5}, {0.75, 2}});
  std::array<double, kCamTableSize> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = 0.001 * static_cast<double>(i) - 0.5;
  const fs::path scratch = ScratchDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.folder));
    const fs::path dir = scratch / c.folder;
    fs::create_directory(dir);
    WriteFile(dir / c.camTable, std::string(20'000, 'x'));  // longer than the new files
    WriteFile(dir / c.raw, "0, 0\r\n1, 1\r\n");
    const SaveResult saved = SaveCamFiles(dir / c.camTable, table, points, 2.0);
    ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
    EXPECT_EQ(ReadFile(dir / c.camTable), FormatCamTable(table));
    EXPECT_EQ(ReadFile(dir / c.raw), FormatRawPoints(points, 2.0));
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{Utf8(c.camTable), Utf8(c.raw)}));
    const LoadResult loaded = LoadPointsFile(dir / c.raw);
    ASSERT_TRUE(loaded.ok) << loaded.error.message << ": " << loaded.error.detail;
    EXPECT_EQ(loaded.value.masterRange, 2.0);
  }
}

#ifndef _WIN32  // POSIX modes and owners; ReplaceFileW keeps a Windows file's attributes

TEST(SaveSafety, ReplacedFilesKeepModeOwnerAndGroup) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "cam.txt", "old");
  WriteFile(dir / "cam_raw.csv", "old");
  ASSERT_EQ(::chmod((dir / "cam.txt").c_str(), 0640), 0);
  ASSERT_EQ(::chmod((dir / "cam_raw.csv").c_str(), 0604), 0);
  // Root can give the files away; the save must not take them back.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((dir / "cam.txt").c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chown((dir / "cam_raw.csv").c_str(), 4323, 4324), 0);
  }
  struct stat camBefore {}, rawBefore {};
  ::stat((dir / "cam.txt").c_str(), &camBefore);
  ::stat((dir / "cam_raw.csv").c_str(), &rawBefore);

  const SaveResult saved = SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0);
  ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
  for (auto [name, before] : {std::pair{"cam.txt", camBefore}, std::pair{"cam_raw.csv", rawBefore}}) {
    SCOPED_TRACE(name);
    struct stat after {};
    ::stat((dir / name).c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not rewritten in place
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
  }
  EXPECT_EQ(ReadFile(dir / "cam_raw.csv"), FormatRawPoints(ListOf({{0.5, 1}}), 1.0));
}
#endif

#ifndef _WIN32  // PATH_MAX and ENAMETOOLONG are POSIX's; Windows paths go through NativePath
// A deep folder whose files' paths end exactly at the system's limit.
fs::path FolderForPathsOfLength(const fs::path& base, std::size_t folderLength) {
  fs::path dir = base;
  while (dir.string().size() + 1 + 200 < folderLength) dir /= std::string(200, 'd');
  dir /= std::string(folderLength - dir.string().size() - 1, 'e');
  fs::create_directories(dir);
  return dir;
}

TEST(SaveSafety, PathAtTheLengthLimitIsSavedAndOneBeyondNamesTheRealCause) {
  const fs::path base = ScratchDir();
  // "c.txt" and "c_raw.csv": the longer name ends at PATH_MAX - 1 bytes.
  const fs::path dir = FolderForPathsOfLength(base, PATH_MAX - 1 - 1 - 9);
  ASSERT_EQ((dir / "c_raw.csv").string().size(), std::size_t{PATH_MAX - 1});
  const SaveResult saved = SaveCamFiles(dir / "c.txt", {}, ListOf({{0.5, 1}}), 1.0);
  ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"c.txt", "c_raw.csv"}));

  // cc.txt fits, its raw point file cc_raw.csv is one byte too long.
  const SaveResult refused = SaveCamFiles(dir / "cc.txt", {}, ListOf({{0.5, 1}}), 1.0);
  ASSERT_FALSE(refused.ok);
  EXPECT_EQ(refused.error.message, (dir / "cc_raw.csv").string() + ": cannot write the file");
  EXPECT_EQ(refused.error.detail, "File name too long");
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"c.txt", "c_raw.csv"}));
}

#endif

#ifndef _WIN32  // fork and SIGKILL
// A list of `n` points, so that a save takes a while.
CamPointList LongList(std::size_t n) {
  std::vector<CamPointNode> points(n);
  for (std::size_t i = 0; i < n; ++i) points[i] = {static_cast<double>(i + 1), 0.5};
  CamPointList list;
  list.InsertPoints(points);
  return list;
}

// Whatever moment a save is killed at, the folder holds the old pair or the
// new one, and no temporary file.
TEST(SaveSafety, KilledSaveLeavesNoTemporaryFile) {
  const fs::path dir = ScratchDir();
  const CamPointList big = LongList(400'000);
  ASSERT_TRUE(SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0).ok);
  std::mt19937 random(1234);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) (void)SaveCamFiles(dir / "cam.txt", {}, big, 1e9);
    }
    ::usleep(20'000 + random() % 150'000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A kill between an unnamed file's link and its rename leaves that one
    // name (no signal can be held against SIGKILL): nothing else, and the
    // next save takes it away.
    std::vector<std::string> entries = FolderEntries(dir);
    const auto linkNames = std::erase_if(entries, [](const std::string& e) { return platform::IsLinkName(e); });
    EXPECT_LE(linkNames, 1u);
    EXPECT_EQ(entries, (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
    const LoadResult loaded = LoadPointsFile(dir / "cam_raw.csv");
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    EXPECT_TRUE(loaded.value.masterRange == 1.0 || loaded.value.masterRange == 1e9);
    ASSERT_TRUE(SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0).ok);
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
  }
}

// What a killed saver's last moment leaves goes with the next save in its
// folder; a temporary of a save under way and names of other shapes stay.
TEST(SaveSafety, TheNextSaveRemovesANameAKilledSaverLeft) {
  const fs::path dir = ScratchDir();
  for (const char* name : {".orl0123abcd", ".orv0123abcd", ".orl0123abcx", ".orl0123abcde", "orl0123abcd"})
    WriteFile(dir / name, "x");
  fs::create_directory(dir / ".orlfedcba98");  // a folder is never taken
  ASSERT_TRUE(SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0).ok);
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{".orl0123abcde", ".orl0123abcx", ".orlfedcba98",
                                                          ".orv0123abcd", "cam.txt", "cam_raw.csv", "orl0123abcd"}));
}
#endif

// Two saves of one target at the same moment: the pair on disk always comes
// from one of them.
TEST(SaveSafety, ConcurrentSavesNeverMixThePair) {
  const fs::path dir = ScratchDir();
  std::mt19937 random(99);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const double a = 1 + random() % 1000, b = 2000 + random() % 1000;
    auto save = [&](double tag) {
      std::array<double, kCamTableSize> table{};
      table.fill(tag);
      const SaveResult saved = SaveCamFiles(dir / "cam.txt", table, ListOf({{0.5, tag}}), tag);
      EXPECT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
    };
    std::thread first(save, a);
    std::thread second(save, b);
    first.join();
    second.join();
    const LoadResult raw = LoadPointsFile(dir / "cam_raw.csv");
    ASSERT_TRUE(raw.ok) << raw.error.message;
    std::array<double, kCamTableSize> table{};
    table.fill(raw.value.masterRange);
    EXPECT_EQ(ReadFile(dir / "cam.txt"), FormatCamTable(table));
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
  }
}

#ifndef _WIN32  // fork, and symbolic links
// The exit status of `body` run in a child process that is killed after
// `seconds`: a save that waits forever shows as SIGALRM, not as a hung test.
int StatusInChild(const std::function<bool()>& body, unsigned seconds = 20) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(body() ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return status;
}

// However the names spell a folder (relative, "./", "..", through a link to
// the file or to the folder), the save locks it once and finishes.
TEST(SaveSafety, OneFolderSpelledTwoWaysIsLockedOnce) {
  struct Case {
    const char* from;  // the working folder, in the scratch folder
    const char* name;  // the cam table as the save is given it; d/cam.txt -> real.txt
  };
  const Case cases[] = {
      {".", "d/cam.txt"}, {"d/sub", "../cam.txt"}, {"d", "cam.txt"},
      {"d", "./cam.txt"}, {".", "via/cam.txt"},  // via -> d
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = ScratchDir();
    fs::create_directories(dir / "d" / "sub");
    fs::create_directory_symlink("d", dir / "via");
    WriteFile(dir / "d" / "real.txt", "old table");
    fs::create_symlink("real.txt", dir / "d" / "cam.txt");
    const int status = StatusInChild([&] {
      fs::current_path(dir / c.from);
      return SaveCamFiles(c.name, {}, ListOf({{0.5, 1}}), 1.0).ok;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(ReadFile(dir / "d" / "real.txt") == FormatCamTable({})) << "the old table";
    EXPECT_TRUE(fs::is_symlink(dir / "d" / "cam.txt"));
    EXPECT_EQ(ReadFile(dir / "d" / "cam_raw.csv"), FormatRawPoints(ListOf({{0.5, 1}}), 1.0));
    EXPECT_EQ(FolderEntries(dir / "d"),
              (std::vector<std::string>{"cam.txt", "cam_raw.csv", "real.txt", "sub"}));
  }
}

// A signal to end that comes during the commit (after a new file got its
// moment's name, or between the two renames) ends the program only once the
// pair is whole: no hidden file is left and no mixed pair.
TEST(SaveSafety, SignalDuringTheCommitActsAfterIt) {
  struct Case {
    platform::SaveStep step;
    int signal;
  };
  const Case cases[] = {
      {platform::SaveStep::Linked, SIGTERM}, {platform::SaveStep::Linked, SIGINT},
      {platform::SaveStep::Replaced, SIGTERM}, {platform::SaveStep::Replaced, SIGHUP},
      {platform::SaveStep::Replaced, SIGQUIT},
  };
  static Case now;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step == platform::SaveStep::Linked ? "linked, " : "replaced, ") +
                 strsignal(c.signal));
    const fs::path dir = ScratchDir();
    WriteFile(dir / "cam.txt", "old table");
    WriteFile(dir / "cam_raw.csv", "old points");
    now = c;
    const int status = StatusInChild([&] {
      std::signal(SIGQUIT, SIG_DFL);  // no core file
      ::prctl(PR_SET_DUMPABLE, 0);
      platform::saveStepHook = [](platform::SaveStep step) {
        if (step == now.step) ::raise(now.signal);
      };
      (void)SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0);
      return false;  // not reached: the signal ends the program
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
    EXPECT_TRUE(ReadFile(dir / "cam.txt") == FormatCamTable({})) << "the old table";
    EXPECT_EQ(ReadFile(dir / "cam_raw.csv"), FormatRawPoints(ListOf({{0.5, 1}}), 1.0));
  }
}

// The folder is swapped for a new one while the save writes its files: both
// files still go to the one folder the save opened, none to the new one.
TEST(SaveSafety, FolderSwappedDuringTheSaveGetsTheWholePair) {
  const fs::path dir = ScratchDir();
  fs::create_directory(dir / "d");
  WriteFile(dir / "d" / "cam.txt", "old table");
  WriteFile(dir / "d" / "cam_raw.csv", "old points");
  static fs::path swapped;
  swapped = dir / "d";
  platform::saveStepHook = [](platform::SaveStep step) {
    if (step != platform::SaveStep::Written || fs::exists(swapped.string() + "_old")) return;
    fs::rename(swapped, swapped.string() + "_old");
    fs::create_directory(swapped);
  };
  const SaveResult saved = SaveCamFiles(dir / "d" / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0);
  platform::saveStepHook = nullptr;
  ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
  EXPECT_TRUE(ReadFile(dir / "d_old" / "cam.txt") == FormatCamTable({})) << "the old table";
  EXPECT_EQ(ReadFile(dir / "d_old" / "cam_raw.csv"), FormatRawPoints(ListOf({{0.5, 1}}), 1.0));
  EXPECT_EQ(FolderEntries(dir / "d_old"), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
  EXPECT_TRUE(FolderEntries(dir / "d").empty());
}
#endif

}  // namespace
}  // namespace orvane
