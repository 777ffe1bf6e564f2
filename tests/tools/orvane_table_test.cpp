// orvane-table run as a user runs it: a separate process with arguments,
// judged by its exit status, its output streams and the files it leaves.

#include <gtest/gtest.h>

#include "interp/segments.h"
#include "tests/file_test_support.h"

#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cam/formats/cam_files.h"
#include "cam/cam_table.h"
#include "cam/motion_analysis.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/drive/export_choice.h"
#include "cam/formats/profile_file.h"
#include "cam/profile_edits.h"
#include "cam/profile_result.h"

#ifndef _WIN32
// Runs the built command-line program as a child process and checks its exit status, its two
// output streams and the files it leaves. RunTool goes through RunProgram, which gives each run
// stream files of its own, to RunProcess, which has one body for Windows and one for POSIX.
// Expected values are texts written out here, files kept under tests/expected, or figures from the
// same library called in this process. The out-of-memory tests put address_space_limit in front of
// the program. Many tests list the scratch folder at the end, so a stray file fails them.
extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;

// Searched for byte for byte in stderr after a usage error and, with a capital U, expected at the
// start of the help text. An option added to the program or reworded there has to be changed here
// in the same way.
const std::string kUsage =
    "usage: orvane-table [--type line|natural|clamped|not-a-knot|periodic|monotone] [--range R] [--slave-period P] "
    "[--samples | --report] [--speed N] [--cycle-time SECONDS] [--jump-tolerance F] [--write-profile FILE] "
    "[--write-samples FILE] [--write FORMAT FILE]... [--check] [--characteristics] [--export TARGET FILE]... "
    "[--export-all] [--entries N | --tolerance T [--optimised]] [--convention periodic|inclusive] "
    "[--decimals D | --increments SCALE[,OFFSET]] POINTS.csv [CAMTABLE.txt]\n"
    "       orvane-table --list-targets\n"
    "       orvane-table --list-formats\n";

// head, (0.5, 1), range 1
const std::string kPeak = "0.000000, 0.000000\r\n0.500000, 1.000000\r\n1.000000, 0\r\n";

using orvane::testing::FolderEntries;
using orvane::testing::PointsFixture;
using orvane::testing::ReadFile;
using orvane::testing::Utf8;
using orvane::testing::WriteFile;

fs::path ScratchDir() { return orvane::testing::ScratchDir("orvane_table"); }

// Splits at the line feed alone: a carriage return stays at the end of its line, which the cam
// table test relies on. A final line feed adds no empty line, so a thousand terminated lines count
// as 1000.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An empty field after the last comma is dropped, so "1,2," gives two fields. A decimal comma
// would split a number in two and raise the count, which is how the locale tests would notice one.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// from_chars knows no locale and accepts no leading blank or plus sign. The whole text has to be
// consumed, so "1,5" or a trailing carriage return records a failure; the test goes on with
// whatever was read, or with NaN if nothing was.
double ToDouble(const std::string& text) {
  double value = NAN;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
  return value;
}

// status is the exit status, or -1 when the child could not be started or, on POSIX, did not exit
// by itself. A crash can therefore not be mistaken there for the 1 that a reported error gives.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// The inherited environment with `mine` (NAME=value entries) replacing the
// variables of the same name.
std::vector<std::string> MergeEnvironment(const std::vector<std::string>& inherited,
                                          const std::vector<std::string>& mine) {
  std::vector<std::string> env;
  for (const std::string& entry : inherited) {
    // The name keeps its equals sign, so an entry for LANG= replaces LANG but leaves LANGUAGE
    // alone. The loop below tests whether one of the new entries starts with it.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& m : mine) replaced |= m.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  // The new entries go in after the filtered ones, so each of their names appears once in the
  // result as long as `mine` itself repeats none.
  env.insert(env.end(), mine.begin(), mine.end());
  return env;
}

#ifdef _WIN32
const char kToolName[] = "orvane-table.exe";

std::wstring Widen(const std::string& utf8) {
  // MultiByteToWideChar reports a length of 0 as an error, so empty text has to be answered before
  // the call. Empty arguments do occur: the usage tests pass several.
  if (utf8.empty()) return {};
  // The first call only measures and the second fills the string. As the length is passed
  // explicitly, no terminating zero is counted or written, and the size is exactly that of the
  // text.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  // The same early answer for empty text as in Widen, and the same two calls below: one to
  // measure, one to convert.
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// One argument as the C runtime splits a command line back into argv.
std::wstring QuoteArgument(const std::wstring& arg) {
  // Text without blanks or quotes goes through unchanged, backslashes included, since these are
  // special only in front of a quote. An empty argument does get quotes; without them it would
  // vanish from the child's argv and the tests for empty names would test nothing.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  for (auto it = arg.begin();; ++it) {
    std::size_t backslashes = 0;
    // Counts a run of backslashes, because what becomes of them depends on what follows the run.
    // The iterator then stands on the first other character or at the end.
    for (; it != arg.end() && *it == L'\\'; ++it) ++backslashes;
    if (it == arg.end()) {
      // The closing quote comes next, so the run is doubled to keep it from escaping that quote: a
      // path with a blank that ends in one backslash is passed with two.
      out.append(backslashes * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      // Doubles the run and adds one more backslash for the quote itself: a quote with nothing
      // before it becomes backslash and quote, one after a single backslash is preceded by three.
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    out += *it;
  }
  return out + L"\"";
}

HANDLE OpenForChild(const fs::path& path, DWORD access, DWORD disposition) {
  // The TRUE makes the handle inheritable. Without it the child could not use the handle as a
  // standard stream, even though CreateProcessW is told to pass handles on.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts `tool` with `args` (UTF-8) and waits; the exit status, or -1.
int RunProcess(const fs::path& tool, const std::vector<std::string>& args,
               const std::vector<std::string>& environment, const fs::path& outPath,
               const fs::path& errPath, bool stdoutWritable) {
  std::wstring commandLine = QuoteArgument(tool.wstring());
  // The line starts with the program's own name, as argv[0]. Each argument is quoted by itself and
  // joined with one blank, so an argument that holds blanks arrives in one piece.
  for (const std::string& a : args) commandLine += L" " + QuoteArgument(Widen(a));

  std::vector<std::string> inherited;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    // The block is a row of zero-terminated strings closed by an empty one, so each step is the
    // length of an entry plus its zero.
    for (const wchar_t* e = block; *e != L'\0'; e += std::wcslen(e) + 1) {
      if (*e != L'=') inherited.push_back(Narrow(e));  // "=C:=C:\\..." are per-drive folders
    }
    FreeEnvironmentStringsW(block);
  }
  // Built in the layout read above: each entry with its zero, then one more zero to close the
  // block. The text is wide, so CREATE_UNICODE_ENVIRONMENT has to be among the creation flags.
  std::wstring envBlock;
  for (const std::string& e : MergeEnvironment(inherited, environment)) {
    envBlock += Widen(e);
    envBlock += L'\0';
  }
  envBlock += L'\0';

  PROCESS_INFORMATION process{};
  BOOL started = FALSE;
  DWORD startError = 0;
  // Wine now and then loses a child before its first instruction (its loader
  // could not place the image) and reports ERROR_INTERNAL_ERROR; the program
  // never ran, so starting it again is the same run.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Set up anew for each attempt, because the three stream handles are closed after each call,
    // whether or not the child started.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = OpenForChild(L"NUL", GENERIC_READ, OPEN_EXISTING);
    // Creates the file first, as OPEN_EXISTING needs it. The child then gets a handle opened for
    // reading, so its writes fail, while RunProgram can still read the empty file afterwards.
    if (!stdoutWritable) WriteFile(outPath, "");
    startup.hStdOutput = stdoutWritable ? OpenForChild(outPath, GENERIC_WRITE, CREATE_ALWAYS)
                                        : OpenForChild(outPath, GENERIC_READ, OPEN_EXISTING);
    startup.hStdError = OpenForChild(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    started = CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, envBlock.data(),
                             nullptr, &startup, &process);
    // Read before the handles are closed, because those calls may replace the last error. The
    // retry below and the failure message both depend on it.
    startError = GetLastError();
    // Closes this process's copies only; a child that has started holds inherited ones of its own.
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(h);
    if (started || startError != ERROR_INTERNAL_ERROR) break;
    Sleep(100);
  }
  EXPECT_TRUE(started) << tool << ": error " << startError;
  if (!started) return -1;
  // Without this wait the exit code could be read while the program still runs, and its output
  // files would be incomplete.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // CreateProcessW returns a thread handle as well as the process handle, and both are the
  // caller's to close. The exit code has to be fetched before the process handle goes.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
#else
const char kToolName[] = "orvane-table";

// Starts `tool` with `args` and waits; the exit status, or -1.
int RunProcess(const fs::path& tool, const std::vector<std::string>& args,
               const std::vector<std::string>& environment, const fs::path& outPath,
               const fs::path& errPath, bool stdoutWritable) {
  std::vector<std::string> inherited;
  for (char** e = environ; *e != nullptr; ++e) inherited.push_back(*e);
  std::vector<std::string> env = MergeEnvironment(inherited, environment);
  // argv points into `tool` and `args`, and envp below into the strings of `env`, so none of these
  // may change or go away before posix_spawn returns. Both arrays end in a null pointer. The casts
  // are needed because the interface takes char pointers, though it does not write through them.
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The actions are carried out in the child, in the order added, before the program starts.
  // Standard input comes from /dev/null, so a program that tried to read it would meet the end of
  // input instead of waiting for a terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // With O_RDONLY there is no O_CREAT, so the file has to exist beforehand. The child's descriptor
  // 1 is then open for reading only and each write to it fails, while the file stays readable, and
  // empty, for RunProgram.
  if (!stdoutWritable) WriteFile(outPath, "");
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                   stdoutWritable ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly instead of setting errno, so the value compared
  // here is the error itself.
  EXPECT_EQ(spawnError, 0) << tool;
  if (spawnError != 0) return -1;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A child ended by a signal has no exit status. It gives -1, a value that none of the tests
  // expects, so an abort fails them.
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}
#endif

// Runs `program` with `args`; `environment` entries (NAME=value) replace
// the inherited variables of the same name. The output streams go to files
// beside `dir`, never reused: on Windows the child's handles may outlive the
// wait for its exit, and a name still open cannot be created afresh. With
// `stdoutWritable` false, standard output refuses every write, as a full
// device does.
ToolRun RunProgram(const fs::path& program, const fs::path& dir, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, bool stdoutWritable) {
  // Counts over the whole test process, not per folder, so stream names do not repeat even where
  // several tests use scratch folders of one name.
  static int runs = 0;
  // Next to `dir` and not inside it, so that FolderEntries(dir) shows just what the test and the
  // program put there.
  const fs::path streams = dir.parent_path() / (dir.filename().string() + ".streams");
  fs::create_directories(streams);
  const std::string number = std::to_string(++runs);
  const fs::path outPath = streams / ("stdout-" + number + ".txt");
  const fs::path errPath = streams / ("stderr-" + number + ".txt");
  ToolRun run;
  // Returns after the child has ended, so both stream files are complete when they are read below.
  run.status = RunProcess(program, args, environment, outPath, errPath, stdoutWritable);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

fs::path ToolPath() { return fs::path(ORVANE_BIN_DIR) / kToolName; }

// RunProgram with orvane-table as the program.

ToolRun RunTool(const fs::path& dir, const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {}, bool stdoutWritable = true) {
  return RunProgram(ToolPath(), dir, args, environment, stdoutWritable);
}

// --help and -h: the usage, then every option on a line of its own with what
// it does (help2man makes the manual page of this text).
TEST(OrvaneTableCli, HelpPrintsTheUsageAndEachOptionOnStdout) {
  const fs::path dir = ScratchDir();
  const ToolRun run = RunTool(dir, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // kUsage starts with a small u, so its first letter is exchanged here. It ends in a line feed,
  // and the one added asks for an empty line between the usage and the list of options.
  ASSERT_EQ(run.out.rfind("U" + kUsage.substr(1) + "\n", 0), 0u) << run.out;
  const std::vector<std::string> lines = SplitLines(run.out);
  // Each text ends in a blank, so the placeholder has to match as a whole word, and the search
  // below wants it after an indent of two blanks. The usage lines at the top therefore cannot
  // stand in for an option's own line.
  const char* const options[] = {"--type TYPE ", "--range R ", "--samples ", "--report ", "--speed N ",
                                 "--cycle-time SECONDS ", "--jump-tolerance F ", "--write-profile FILE ",
                                 "--write-samples FILE ", "--write FORMAT FILE ", "--check ", "--characteristics ",
                                 "--list-formats ", "-h, --help ", "--version "};
  for (const char* option : options) {
    SCOPED_TRACE(option);
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(std::string("  ") + option, 0) == 0;
    });
    // Has to be an ASSERT: the check that follows reads through the iterator, which must not be
    // the end.
    ASSERT_NE(line, lines.end()) << run.out;
    // Something is said about it on the same line.
    EXPECT_NE(line->find_first_not_of(' ', std::strlen(option) + 2), std::string::npos) << *line;
  }
  for (const orvane::InterpolationMethod& m : orvane::kInterpolationMethods) {
    EXPECT_NE(run.out.find(std::string(m.commandName)), std::string::npos) << m.commandName;
  }
  // Each option also given with the others, in any place: help wins once the line parses.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--report", "p.csv", "--help"}, {"-h", "--version"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    // The p.csv in one of these sets does not exist, so a program that opened its input before
    // looking at --help would fail here. The output has to be the same bytes as in the first run.
    const ToolRun again = RunTool(dir, args);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, run.out);
    EXPECT_EQ(again.err, "");
  }
  EXPECT_TRUE(FolderEntries(dir).empty());
}

TEST(OrvaneTableCli, VersionPrintsTheProgramAndTheProjectVersion) {
  const fs::path dir = ScratchDir();
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{
           {"--version"}, {"--samples", "p.csv", "--version"}, {"--version", "--type", "cubic", "p.csv"}}) {
    // In the third set "cubic" is not a type, which the next test expects to be a usage error by
    // itself; together with --version it still has to print the version and exit 0.
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun run = RunTool(dir, args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "orvane-table " ORVANE_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_TRUE(FolderEntries(dir).empty());
}

TEST(OrvaneTableCli, UsageErrorsExitWithTwoAndTheUsageOnStderr) {
  const fs::path dir = ScratchDir();
  const std::string points = (dir / "p.csv").string();
  WriteFile(points, kPeak);
  // The points file is valid, so the fault lies in the arguments. Where an option lacks its value,
  // as in --range followed by the file, the file's name is taken as the value and refused. The
  // speed counts cycles per minute, so the largest double at range 61 means 61/60 of it in master
  // units per second, which no longer fits.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--samples"},
      {"--type"},
      {"--type", "cubic", points},
      {"--type", "Natural", points},
      {"--range", points},
      {"--range", "abc", points},
      {"--range", "1,5", points},
      {"--range", "nan", points},
      {"--range", "inf", points},
      {"--range", "1e999", points},
      {"--range", "-360", points},
      {"--slave-period", points},
      {"--slave-period", "abc", points},
      {"--slave-period", "nan", points},
      {"--slave-period", "-inf", points},
      {"--range=-360", points},
      {"--bogus", points},
      {points, "a.txt", "b.txt"},
      // Flags take no value; names are never empty.
      {"--samples=0", points},
      {"--samples=2", points},
      {"--report=no", points},
      {"--check=true", points},
      {"--help=1"},
      {"--version=1"},
      {"-h", "--bogus"},
      {points, ""},
      {""},
      {"--write-profile", "", points},
      {"--write-profile", (dir / "c.txt").string(), points, (dir / "c.txt").string()},
      {"--write-profile", (dir / "c_raw.csv").string(), points, (dir / "c.txt").string()},
      {"--write-samples", "", points},
      {"--write-samples", points},
      {"--write-profile", (dir / "s.csv").string(), "--write-samples", (dir / "s.csv").string(), points},
      {"--write", "samples", "", points},
      {"--write", "samples", points},
      {"--write", "pictures", (dir / "s.csv").string(), points},
      {"--write", "Samples", (dir / "s.csv").string(), points},
      {"--write-profile", (dir / "s.csv").string(), "--write", "samples", (dir / "s.csv").string(), points},
      {"--list-formats", points},
      {"--list-formats=1"},
      {"--speed", "0", points},
      {"--speed", "-1", points},
      {"--speed", "1e999", points},
      {"--speed", "fast", points},
      {"--speed", "6", "--cycle-time", "0", points},
      {"--speed", "6", "--cycle-time", "1 ms", points},
      {"--speed", "6", "--jump-tolerance", "-1e-6", points},
      {"--speed", "6", "--jump-tolerance", "nan", points},
      {"--cycle-time", "0.001", points},  // a points file has no machine to set it on
      {"--jump-tolerance", "1e-9", points},
      // A master speed beyond the double range in master units per second.
      {"--range", "1e10", "--speed", "1e300", points},
      {"--speed", "1.7976931348623157e308", "--range", "61", points},
      {"--check", points},  // a points file sets no limits
      {"--characteristics", points},  // only a report has them
      {"--characteristics", "--samples", points},
      {"--characteristics=1", "--report", points},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun run = RunTool(dir, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // A message may stand before the usage, so the text is searched for and not compared as a
    // whole.
    EXPECT_NE(run.err.find(kUsage), std::string::npos) << run.err;
  }
  // Just the input remains: none of the output names in the cases above may have been created, not
  // even an empty file.
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"p.csv"});
}

TEST(OrvaneTableCli, SamplesAreThousandLinesOfSeventeenDigitsWithADot) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  const ToolRun run = RunTool(dir, {"--samples", (dir / "p.csv").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 1000u);
  // The line rises from (0, 0) to (0.5, 1), so the velocity is 2 and one step of 0.001 moves the
  // slave by 0.002.
  EXPECT_EQ(lines[0], "0,0,2");
  EXPECT_EQ(lines[1], "0.001,0.002,2");
  EXPECT_EQ(lines[2], "0.002,0.0040000000000000001,2");
  // Running-sum masters: sample 500 lies past the knot at 0.5, on the way down.
  EXPECT_EQ(lines[500], "0.50000000000000033,0.99999999999999933,-2");
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = SplitFields(line);
    ASSERT_EQ(fields.size(), 3u) << line;
    for (const std::string& field : fields) {
      char expected[64];  // printf as the independent route; this process stays in the C locale
      // Seventeen significant digits identify any double. Reading the field and printing the value
      // again therefore has to give the same characters; a field written with fewer digits, or in
      // another notation, would differ.
      std::snprintf(expected, sizeof expected, "%.17g", ToDouble(field));
      EXPECT_EQ(field, expected);
    }
  }
  double master = 0.0;
  // 999 additions lead from sample 0 to sample 999. Their rounding errors add up and the
  // comparison below is exact, so the program has to reach its masters by the same additions.
  for (int k = 0; k < 999; ++k) master += 0.001;
  EXPECT_EQ(ToDouble(SplitFields(lines[999])[0]), master);  // running sum, not 999 * step
}

TEST(OrvaneTableCli, CommaDecimalLocaleInTheEnvironmentChangesNothing) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  const std::vector<std::string> args = {"--samples", "--type", "natural",
                                         (dir / "p.csv").string(), (dir / "cam.txt").string()};
  // LC_ALL outranks LANG and the single LC_ variables, so setting it settles the locale whatever
  // the test process inherited.
  const ToolRun plain = RunTool(dir, args, {"LC_ALL=C", "LANG=C"});
  // Read now, because the next run writes its table to the same name.
  const std::string camTable = ReadFile(dir / "cam.txt");
  const ToolRun german = RunTool(dir, args, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(german.status, 0) << german.err;
  EXPECT_EQ(german.out, plain.out);
  EXPECT_EQ(ReadFile(dir / "cam.txt"), camTable);
  for (const std::string& line : SplitLines(german.out)) {
    ASSERT_EQ(SplitFields(line).size(), 3u) << line;  // a decimal comma would add fields
  }
}

TEST(OrvaneTableCli, WritesTheCamTableAndTheRawPointFile) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "points.csv", "0, 0\n0.5, 1\n2.25, -3\n4, 0\n");
  const ToolRun run = RunTool(dir, {(dir / "points.csv").string(), (dir / "out.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The last input record (4, 0) comes back as the closing record: its master is the range and its
  // slave is written as a bare 0, while the other slaves have six decimals.
  EXPECT_EQ(ReadFile(dir / "out_raw.csv"),
            "0.000000, 0.000000\r\n0.500000, 1.000000\r\n2.250000, -3.000000\r\n4.000000, 0\r\n");
  const std::string camTable = ReadFile(dir / "out.txt");
  const std::vector<std::string> lines = SplitLines(camTable);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[0], "0.000000\r");
  EXPECT_EQ(lines[1], "0.008000\r");  // Line: slope 2 over the first segment, step 0.004
  for (const std::string& line : lines) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    ToDouble(line.substr(0, line.size() - 1));
  }
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"out.txt", "out_raw.csv", "points.csv"}));
}

TEST(OrvaneTableCli, BadInputExitsWithOneAndWritesNothing) {
  const fs::path dir = ScratchDir();
  // An older file under the output's name: after each refused input it has to hold its old
  // content, so the program may not open it for writing before the input has been read.
  WriteFile(dir / "cam.txt", "old");
  // The input made here lies in a folder of its own, which leaves cam.txt as the single entry that
  // the check of `dir` may find.
  const fs::path inputs = orvane::testing::ScratchDir("orvane_table_inputs");
  // The length is given because the text contains zero bytes, at which a plain literal would be
  // cut off. FF FE is the byte order mark of little-endian UTF-16, and the rest is a brace and a
  // line feed in two bytes each.
  WriteFile(inputs / "wide.orvane", std::string("\xFF\xFE{\0\n\0", 6));
  struct Case {
    fs::path points;
    std::string expectedError;
  };
  const Case cases[] = {
      {PointsFixture("bad_decimal_comma.csv"),
       "orvane-table: " + PointsFixture("bad_decimal_comma.csv").string() +
           ":2: expected \"master, slave\" but found \"0,5, 1\"\n"},
      {PointsFixture("bad_empty.csv"), "orvane-table: " + PointsFixture("bad_empty.csv").string() +
                                     ": no \"master, slave\" record found\n"},
      {PointsFixture("bad_overflow.csv"), "orvane-table: " + PointsFixture("bad_overflow.csv").string() +
                                        ":3: not a finite number in \"1e999, 0\"\n"},
      {dir / "missing.csv", "orvane-table: Cannot oepn the file: " + (dir / "missing.csv").string() +
                                ": No such file or directory\n"},
      // a first line that reads as numbers is never skipped as a header
      {PointsFixture("measured_semicolon_grouped_first.csv"),
       "orvane-table: " + PointsFixture("measured_semicolon_grouped_first.csv").string() +
           ":1: expected two numbers separated by \";\"; a decimal point and a thousands separator cannot be "
           "told apart here: \"1.234;5\"\n"},
      {inputs / "wide.orvane",
       "orvane-table: " + (inputs / "wide.orvane").string() + ": the file is UTF-16; save it as UTF-8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    const ToolRun run = RunTool(dir, {"--samples", c.points.string(), (dir / "cam.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.expectedError);
    EXPECT_EQ(ReadFile(dir / "cam.txt"), "old");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"cam.txt"});
  }
}

TEST(OrvaneTableCli, UnwritableOutputExitsWithOneNamingTheFile) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  // The folder "missing" is not made, so the table cannot be created although the input is good.
  const fs::path camPath = dir / "missing" / "cam.txt";
  const ToolRun run = RunTool(dir, {"--samples", (dir / "p.csv").string(), camPath.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(SplitLines(run.out).size(), 1000u);  // the samples come before any file
  EXPECT_EQ(run.err, "orvane-table: " + camPath.string() +
                         ": cannot create the file: No such file or directory\n");
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"p.csv"});
}

TEST(OrvaneTableCli, NamesWithBlanksAndAnyScriptPassThroughTheCommandLine) {
  const fs::path dir = ScratchDir();
  // The blank puts the quoting of RunProcess to the test, the other characters the conversion of
  // names from UTF-8 and back. The error message further down has to show such a name in UTF-8 as
  // well.
  const fs::path points = dir / u8"点 ä.csv";
  WriteFile(points, kPeak);
  ToolRun run = RunTool(dir, {Utf8(points), Utf8(dir / u8"カム 表.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(dir / u8"カム 表_raw.csv"), kPeak);
  EXPECT_EQ(FolderEntries(dir),
            (std::vector<std::string>{"カム 表.txt", "カム 表_raw.csv", "点 ä.csv"}));

  const fs::path missing = dir / u8"無い ö.csv";
  run = RunTool(dir, {Utf8(missing)});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orvane-table: Cannot oepn the file: " + Utf8(missing) +
                         ": No such file or directory\n");
}

TEST(OrvaneTableCli, RangeReplacesTheLoadedRange) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  // Written with a sign and an exponent to show that both are accepted. The range moves just the
  // closing knot, from 1 to 2.5.
  const ToolRun run = RunTool(dir, {"--range", "+2.5e0", "--samples", (dir / "p.csv").string(),
                                (dir / "cam.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir / "cam_raw.csv"),
            "0.000000, 0.000000\r\n0.500000, 1.000000\r\n2.500000, 0\r\n");
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 1000u);
  // The step is 2.5 / 1000 = 0.0025. The first segment still ends at (0.5, 1), so its slope stays
  // 2 and the slave at the first step is 0.005.
  EXPECT_EQ(lines[1], "0.0025000000000000001,0.0050000000000000001,2");
  double master = 0.0;
  // The step is computed once as 2.5 / 1000.0 and then added; the last master is compared exactly,
  // so the order of these operations matters.
  for (int k = 0; k < 999; ++k) master += 2.5 / 1000.0;
  EXPECT_EQ(ToDouble(SplitFields(lines[999])[0]), master);
}

TEST(OrvaneTableCli, EachTypeGivesItsOwnStartingSlope) {
  // Knots (0, 0), (0.5, 1), (1, 0): the slope at master 0 tells the fits apart.
  struct Case {
    std::vector<std::string> typeArgs;
    double slopeAtZero;
  };
  const Case cases[] = {
      {{}, 2.0},
      {{"--type", "line"}, 2.0},
      {{"--type", "natural"}, 3.0},
      {{"--type", "clamped"}, 0.0},
      {{"--type", "not-a-knot"}, 4.0},  // the parabola 4x(1 - x)
      {{"--type", "periodic"}, 0.0},    // symmetric and closed: the clamped curve
  };
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typeArgs));
    std::vector<std::string> args = c.typeArgs;
    args.insert(args.end(), {"--samples", (dir / "p.csv").string()});
    const ToolRun run = RunTool(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_NEAR(ToDouble(SplitFields(lines[0])[2]), c.slopeAtZero, 1e-12);
    // Sample 500 lies within rounding of master 0.5, where each of these fits passes through the
    // knot (0.5, 1), so the tolerance has to cover little more than the slope times that tiny
    // offset.
    EXPECT_NEAR(ToDouble(SplitFields(lines[500])[1]), 1.0, 1e-5);
  }
}

TEST(OrvaneTableCli, FallbackToLineWarnsAndGoesOn) {
  // Knots (0, 0), (2, 1), (0, 0): the natural spline's equations are singular.
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", "0, 0\n2, 1\n");
  // Range 0 puts the closing knot back at master 0, so the widths are 2 and -2. The single
  // interior row has the factor 2·(2 - 2) = 0, and with both chords 0.5 its right side is 0 too: 0
  // / 0 is NaN.
  const ToolRun run = RunTool(dir, {"--type", "natural", "--range", "0", "--samples",
                                (dir / "p.csv").string(), (dir / "cam.txt").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "orvane-table: warning: the natural fit is not finite for these knots; "
            "line used instead\n");
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 1000u);
  // With range 0 the samples do not advance, yet each of the 3000 figures still has to be a finite
  // number.
  for (const std::string& line : lines) {
    for (const std::string& field : SplitFields(line)) EXPECT_TRUE(std::isfinite(ToDouble(field)));
  }
  EXPECT_TRUE(fs::exists(dir / "cam.txt"));
  EXPECT_TRUE(fs::exists(dir / "cam_raw.csv"));
}

TEST(OrvaneTableCli, FailingStandardOutputWritesNoFile) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  // The final false makes standard output refuse writes. The samples are printed before the files
  // are written, so a failure there has to stop the run before the table and the raw file exist.
  const ToolRun run = RunTool(dir, {"--samples", (dir / "p.csv").string(), (dir / "cam.txt").string()},
                              {}, false);
  EXPECT_EQ(run.status, 1);
  // Only the beginning is compared; what follows is the reason for the failure, which this test
  // leaves open.
  EXPECT_EQ(run.err.rfind("orvane-table: cannot write the samples: ", 0), 0u) << run.err;
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"p.csv"});
}

TEST(OrvaneTableCli, RangeUnderflowReadsAsZeroAsTheWindowsBoxesDo) {
  struct Case {
    const char* range;
    const char* closingLine;
  };
  // Both values are too small for a double and become zero with their sign kept, which shows in
  // the closing record as -0.000000. The second is accepted although it starts with a minus, while
  // the usage test has -360 refused: the value read decides, not the text.
  const Case cases[] = {{"1e-400", "0.000000, 0\r\n"}, {"-1e-400", "-0.000000, 0\r\n"}};
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    const ToolRun run =
        RunTool(dir, {"--range", c.range, (dir / "p.csv").string(), (dir / "cam.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "cam_raw.csv"),
              std::string("0.000000, 0.000000\r\n0.500000, 1.000000\r\n") + c.closingLine);
  }
}

// Windows has no address-space limit, and the sanitizers' shadow memory alone
// is larger than any useful one: there the program that sets it is not built.
#ifdef ORVANE_ADDRESS_SPACE_LIMIT

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// Enough to start (the program and its libraries take about half of it) and
// to handle a small file.
constexpr std::uint64_t kTightLimit = 16 * kMiB;
// Expected to suffice for the large file as well, and the upper end from which two of the searches
// below start halving.
constexpr std::uint64_t kGenerousLimit = 1024 * kMiB;
// At 16 bytes a point, 2^21 points need twice the whole tight limit, several
// times what is left of it once the program runs.
constexpr std::uint32_t kManyPoints = std::uint32_t{1} << 21;

ToolRun RunToolWithin(std::uint64_t addressSpace, const fs::path& dir,
                      const std::vector<std::string>& args) {
  // The limit is set in the child and not in this process, which needs its own memory to go on.
  // address_space_limit replaces itself with the program through execv, so the status seen is the
  // program's own, and 125 or 127 if it could not get that far.
  std::vector<std::string> wrapped = {std::to_string(addressSpace), ToolPath().string()};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return RunProgram(fs::path(ORVANE_BIN_DIR) / "address_space_limit", dir, wrapped, {}, true);
}

// The points (i, 1) for i = 1 .. n and the closing record (n + 1, 0), written
// through a small buffer: the file takes some twenty megabytes. With
// `randomSlaves` the slaves are digits 0 to 9 from a fixed sequence instead,
// so that a spline overshoots on most segments.
void WriteManyPoints(const fs::path& path, std::uint32_t n, bool randomSlaves = false) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // An ASSERT leaves this helper but not the test that called it, which is why the callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_NE(file, nullptr) << path;
  constexpr std::size_t kFlushAt = std::size_t{1} << 16;
  std::string buffer;
  // The buffer is below kFlushAt before each record, and a record takes at most 14 characters (ten
  // digits, comma, blank, digit and line feed), so the reserve of 32 is enough and the buffer does
  // not grow.
  buffer.reserve(kFlushAt + 32);
  bool written = true;
  for (std::uint32_t i = 1; i <= n + 1; ++i) {
    char master[16];
    buffer.append(master, std::to_chars(master, master + sizeof master, i).ptr);
    if (i > n) {
      buffer += ", 0\n";
    } else if (randomSlaves) {
      // The unsigned product wraps modulo 2^32, which is well defined, so each run and each
      // platform gets the same digits. For i = 1 it is 2654435761 >> 13 = 324027, and the digit is
      // 7.
      buffer += {',', ' ', static_cast<char>('0' + (i * 2654435761u >> 13) % 10), '\n'};
    } else {
      buffer += ", 1\n";
    }
    // The second condition writes out the remainder after the last record, which is normally
    // shorter than a full buffer.
    if (buffer.size() >= kFlushAt || i == n + 1) {
      written &= std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
      buffer.clear();
    }
  }
  // fclose writes what the C library still holds, so its result counts as much as that of each
  // fwrite: a disk that fills up at the end shows here.
  written &= std::fclose(file) == 0;
  ASSERT_TRUE(written) << path;
}

// A folder for the output pair: empty, or holding an older pair.
const char kOldTable[] = "old table\r\n";
const char kOldRaw[] = "0.500000, 1.000000\r\n";
void PrepareOutput(const fs::path& out, bool existingPair) {
  // Starts from nothing each time, so whatever the listing shows afterwards comes from the one run
  // that followed and not from an earlier one.
  fs::remove_all(out);
  fs::create_directories(out);
  if (existingPair) {
    WriteFile(out / "cam.txt", kOldTable);
    WriteFile(out / "cam_raw.csv", kOldRaw);
  }
}
void ExpectOldPairAlone(const fs::path& out) {
  // The exact listing also catches a temporary file left behind by a run that failed halfway; the
  // two contents show that neither of the pair was replaced without the other.
  EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
  EXPECT_EQ(ReadFile(out / "cam.txt"), kOldTable);
  EXPECT_EQ(ReadFile(out / "cam_raw.csv"), kOldRaw);
}

TEST(OrvaneTableOutOfMemory, RunningOutSaysSoNamesTheFileAndWritesNothing) {
  const fs::path dir = ScratchDir();
  const fs::path points = dir / "many.csv";
  ASSERT_NO_FATAL_FAILURE(WriteManyPoints(points, kManyPoints));
  const fs::path out = dir / "out";
  const std::vector<std::string> args = {"--samples", points.string(), (out / "cam.txt").string()};
  // The two messages differ in their ending and so tell in which phase the memory ran out. The
  // search further down depends on that difference to decide in which direction to go.
  const std::string loadFailed = "orvane-table: " + points.string() + ": not enough memory\n";
  const std::string computeFailed =
      "orvane-table: " + points.string() + ": not enough memory to compute the cam table\n";

  for (const bool existingPair : {false, true}) {
    SCOPED_TRACE(existingPair ? "an existing pair" : "no files yet");
    PrepareOutput(out, existingPair);
    const ToolRun run = RunToolWithin(kTightLimit, dir, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, loadFailed);
    if (existingPair) {
      ExpectOldPairAlone(out);
    } else {
      EXPECT_EQ(FolderEntries(out), std::vector<std::string>{});
    }
  }

  // The limit is what failed: it leaves room for a small file, and the large
  // one goes through where memory suffices.
  PrepareOutput(out, false);
  WriteFile(dir / "small.csv", kPeak);
  const ToolRun small =
      RunToolWithin(kTightLimit, dir, {(dir / "small.csv").string(), (out / "small.txt").string()});
  EXPECT_EQ(small.status, 0) << small.err;
  EXPECT_EQ(ReadFile(out / "small_raw.csv"), kPeak);
  PrepareOutput(out, true);
  const ToolRun many = RunToolWithin(kGenerousLimit, dir, args);
  ASSERT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(many.err, "");
  EXPECT_EQ(SplitLines(many.out).size(), 1000u);
  const std::string camTable = ReadFile(out / "cam.txt");
  EXPECT_EQ(std::count(camTable.begin(), camTable.end(), '\n'), 1000);
  std::ifstream raw(out / "cam_raw.csv", std::ios::binary | std::ios::ate);
  const std::string closing = std::to_string(kManyPoints + 1) + ".000000, 0\r\n";
  // The raw file takes tens of megabytes, so just its end is read: the closing record,
  // 2097153.000000, 0 and CR LF. Seeking back by exactly that length makes the comparison cover
  // the whole record.
  raw.seekg(-static_cast<std::streamoff>(closing.size()), std::ios::end);
  std::string tail(closing.size(), '\0');
  raw.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(tail, closing);
  // Closed here because the same folder is cleared and written again by the runs that follow.
  raw.close();

  // Between the two lies a limit where Load gets its memory and the
  // computation does not: found by halving, so that it follows the program's
  // own figures instead of today's.
  std::uint64_t loadFails = kTightLimit, succeeds = kGenerousLimit;
  bool found = false;
  // While the search runs, Load fails at loadFails and the whole run succeeds at succeeds. Each
  // try halves the gap, so from 1008 MiB it takes about ten runs to get down to one MiB.
  while (!found && succeeds - loadFails > kMiB) {
    const std::uint64_t limit = loadFails + (succeeds - loadFails) / 2;
    SCOPED_TRACE(::testing::Message() << "limit " << limit / kMiB << " MiB");
    PrepareOutput(out, true);
    const ToolRun run = RunToolWithin(limit, dir, args);
    if (run.status == 0) {
      succeeds = limit;
    } else if (run.err == loadFailed) {
      loadFails = limit;
    } else {
      // Any other outcome ends the search, even one that is not wanted. The checks below then
      // decide whether it was the failure in the computation or, say, an abort with status -1.
      found = true;
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, computeFailed);
      ExpectOldPairAlone(out);
    }
  }
  // If no limit in between gave the second message, the bounds reached are printed, so that one
  // can see how narrow the gap between the two phases has become.
  EXPECT_TRUE(found) << "Load fails up to " << loadFails << " bytes, the run succeeds from "
                     << succeeds;
  fs::remove_all(dir);  // tens of megabytes, made again by the next run
}

// The smallest address-space limit, to a MiB, under which `args` succeed,
// by halving between two limits known to fail and to succeed.
std::uint64_t SmallestLimit(const fs::path& dir, const std::vector<std::string>& args,
                            std::uint64_t fails, std::uint64_t succeeds) {
  // The caller has to know that `fails` is too little and `succeeds` enough, as neither is tried
  // here. If `succeeds` were too small as well, it would come back unchanged and look like a
  // result.
  while (succeeds - fails > kMiB) {
    // The conditional below yields a variable, not a value: the bound that the run confirmed takes
    // the new limit. Between 16 and 64 MiB the first try is 40.
    const std::uint64_t limit = fails + (succeeds - fails) / 2;
    (RunToolWithin(limit, dir, args).status == 0 ? succeeds : fails) = limit;
  }
  return succeeds;
}

// A profile that runs out of memory while it is read or computed says so and
// exits 1, never an abort, at every limit between too little and enough.
TEST(OrvaneTableOutOfMemory, AProfileThatRunsOutSaysSoAndNeverAborts) {
  const fs::path dir = ScratchDir();
  const fs::path points = dir / "many.csv";
  const fs::path design = dir / "many.orvane";
  ASSERT_NO_FATAL_FAILURE(WriteManyPoints(points, 300000));
  // Runs without a limit, so that the large profile exists before the memory is cut down.
  ASSERT_EQ(RunTool(dir, {"--write-profile", design.string(), points.string()}).status, 0);
  const std::vector<std::string> args = {"--samples", design.string()};
  const std::uint64_t needed = SmallestLimit(dir, args, kTightLimit, kGenerousLimit);
  const std::string said = "orvane-table: " + design.string() + ": not enough memory";
  // The step is a little over an eighth of the distance, so at most eight limits are tried, the
  // first of them kTightLimit. The added 1 keeps the step above zero, without which a small
  // distance would make the loop endless.
  for (std::uint64_t limit = kTightLimit; limit < needed; limit += (needed - kTightLimit) / 8 + 1) {
    SCOPED_TRACE(::testing::Message() << "limit " << limit / kMiB << " MiB");
    const ToolRun run = RunToolWithin(limit, dir, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Either ending will do, because the limit decides whether reading or computing is the first
    // to run out. An abort would show as status -1 and an empty or different message.
    EXPECT_TRUE(run.err == said + "\n" || run.err == said + " to compute the cam table\n") << run.err;
  }
  fs::remove_all(dir);
}

// The report is written as it is made: beyond the analysis's own overshoot
// list (40 bytes an entry, at most twice over while it grows) it needs no
// memory that grows with the profile. Where even the analysis cannot get its
// memory, the run says so and writes nothing, instead of aborting.
TEST(OrvaneTableOutOfMemory, TheReportNeedsNoMemoryOfItsOwnAndRunningOutWritesNothing) {
  const fs::path dir = ScratchDir();
  const fs::path points = dir / "random.csv";
  constexpr std::uint32_t kPoints = 200000;
  // For 200000 points this is 2·40·200000 = 16000000 bytes for the list, plus 8 MiB for everything
  // else, together a little over 23 MiB.
  constexpr std::uint64_t kListMargin = 2 * 40 * kPoints + 8 * kMiB;
  ASSERT_NO_FATAL_FAILURE(WriteManyPoints(points, kPoints, true));
  const fs::path out = dir / "out";
  const std::vector<std::string> samples = {"--type", "natural", "--samples", points.string()};
  const std::vector<std::string> report = {"--type", "natural", "--report", points.string(),
                                           (out / "cam.txt").string()};

  PrepareOutput(out, true);
  // Measures what the computation needs without the analysis, by asking for the samples. 64 MiB is
  // taken as enough for that; the search does not test it.
  const std::uint64_t computation = SmallestLimit(dir, samples, kTightLimit, 64 * kMiB);
  const ToolRun full = RunToolWithin(computation + kListMargin, dir, report);
  ASSERT_EQ(full.status, 0) << full.err;
  // Parsing the whole text also shows that the report was complete although it was written piece
  // by piece.
  const std::size_t overshoots = nlohmann::json::parse(full.out)["overshoots"].size();
  EXPECT_GT(overshoots, kPoints / 4);  // the list is long: the margin above is what it takes

  // Just below what the report needs, the analysis runs out.
  PrepareOutput(out, true);
  // Searches between a limit that is enough for the samples alone and one at which the report has
  // just succeeded.
  const std::uint64_t needed = SmallestLimit(dir, report, computation, computation + kListMargin);
  // The successful runs of the search have written a new pair, so the old one has to be put back
  // before the run that must leave it alone.
  PrepareOutput(out, true);
  // The search stops when its bounds are at most one MiB apart, so one MiB below its result is no
  // higher than the last limit taken as too small.
  const ToolRun run = RunToolWithin(needed - kMiB, dir, report);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvane-table: " + points.string() + ": not enough memory\n");
  ExpectOldPairAlone(out);
  fs::remove_all(dir);
}

#endif  // ORVANE_ADDRESS_SPACE_LIMIT

// Expected outputs, kept once in tests/expected/<profile>/ and compared byte
// for byte by every build (Linux and Windows alike): points.csv is the input,
// raw.csv the raw point file, <type>.txt the cam table, <type>.samples the
// --samples and <type>.report the --report output of each interpolation type. With ORVANE_WRITE_EXPECTED=1 in
// the environment the test writes them instead, and fails so that the new
// files are looked at before they are committed.
struct Profile {
  const char* name;
  std::vector<std::string> options;
};
// GoogleTest finds this overload by argument lookup and prints the parameter by name; otherwise it
// would show the bytes of the struct.
void PrintTo(const Profile& profile, std::ostream* out) { *out << profile.name; }

const Profile kProfiles[] = {
    {"peak", {}},
    {"rise_dwell_return", {}},
    {"uneven_knots", {}},
    {"range_override", {"--range", "2.5"}},
    {"singular_fallback", {"--range", "0"}},  // the splines fall back to Line
};

// In writing mode the failure is recorded without ending the test, so one run writes the files of
// all types, and the test still ends red.
void CompareOrWrite(const fs::path& expected, const std::string& actual, bool write) {
  if (write) {
    WriteFile(expected, actual);
    ADD_FAILURE() << "wrote " << Utf8(expected);
    return;
  }
  ASSERT_TRUE(fs::exists(expected)) << Utf8(expected);
  // Compared inside EXPECT_TRUE so that a difference names the file instead of printing a thousand
  // lines twice.
  EXPECT_TRUE(ReadFile(expected) == actual) << "differs from " << Utf8(expected);
}

class OrvaneTableExpected : public ::testing::TestWithParam<Profile> {};

TEST_P(OrvaneTableExpected, CamTablesSamplesAndReportsAreTheKeptBytes) {
  const char* writeVariable = std::getenv("ORVANE_WRITE_EXPECTED");
  // Just the value "1" switches to writing; unset, empty or 0 leaves the test comparing.
  const bool write = writeVariable != nullptr && std::string(writeVariable) == "1";
  const Profile& profile = GetParam();
  const fs::path folder = fs::path(ORVANE_SOURCE_DIR) / "tests" / "expected" / profile.name;
  const fs::path dir = ScratchDir();
  for (const orvane::InterpolationMethod& method : orvane::kInterpolationMethods) {
    const std::string type(method.commandName);
    SCOPED_TRACE(type);
    std::vector<std::string> args = profile.options;
    args.insert(args.end(), {"--type", type, "--samples", Utf8(folder / "points.csv"),
                             Utf8(dir / "cam.txt")});
    const ToolRun run = RunTool(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    CompareOrWrite(folder / (type + ".txt"), ReadFile(dir / "cam.txt"), write);
    CompareOrWrite(folder / (type + ".samples"), run.out, write);
    // One raw file serves all types: it holds the points, which do not depend on the
    // interpolation, so it is checked again after each of them.
    CompareOrWrite(folder / "raw.csv", ReadFile(dir / "cam_raw.csv"), write);

    const std::vector<std::string> report = {"--type", type, "--report",
                                             Utf8(folder / "points.csv")};
    const ToolRun reportRun = RunTool(dir, report);
    ASSERT_EQ(reportRun.status, 0) << reportRun.err;
    CompareOrWrite(folder / (type + ".report"), reportRun.out, write);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, OrvaneTableExpected, ::testing::ValuesIn(kProfiles),
                         [](const ::testing::TestParamInfo<Profile>& profile) {
                           // GoogleTest allows only letters, digits and underscores in this part
                           // of a test's name, so a new profile has to be named accordingly. The
                           // same name is its folder under tests/expected.
                           return std::string(profile.param.name);
                         });

// ---------------------------------------------------------------------------
// --report

const std::vector<std::string> kReportKeys = {
    "interpolation", "lineFallback", "masterRange", "knots",     "position",   "velocity",
    "acceleration",  "jerk",         "knotJumps",   "seam",      "unbounded",  "tableError",
    "writtenTableError",
    "overshoots"};

using Json = nlohmann::ordered_json;

// The ordered JSON type keeps the keys as they stand in the text, so comparing with a list checks
// their order along with their presence.
std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Every number of `json` must be the very double the analysis holds.
void ExpectExtreme(const Json& json, const orvane::MotionExtreme& e, const std::string& what) {
  EXPECT_EQ(KeysOf(json), (std::vector<std::string>{"value", "master"})) << what;
  // Exact equality after a trip through text: the report has to print enough digits for each
  // double to be read back unchanged.
  EXPECT_EQ(json["value"].get<double>(), e.value) << what;
  EXPECT_EQ(json["master"].get<double>(), e.master) << what;
}

void ExpectExtremes(const Json& json, const orvane::MotionExtremes& e, const std::string& what) {
  EXPECT_EQ(KeysOf(json), (std::vector<std::string>{"max", "min"})) << what;
  ExpectExtreme(json["max"], e.max, what + " max");
  ExpectExtreme(json["min"], e.min, what + " min");
}

TEST(OrvaneTableReport, EveryTypeReportsTheAnalysisExactlyInAnyLocale) {
  const fs::path dir = ScratchDir();
  // A dwell that bulges, so that every spline but the monotone one has an
  // overshoot to report.
  const fs::path points = dir / "p.csv";
  WriteFile(points, "0, 0\n0.1, 2\n0.3, 1\n0.7, 1\n0.85, -0.25\n1, 0\n");
  // The same file read in this process: the library's own figures are the measure for what the
  // program prints.
  const orvane::LoadResult loaded = orvane::LoadPointsFile(points);
  ASSERT_TRUE(loaded.ok);
  for (const orvane::InterpolationMethod& method : orvane::kInterpolationMethods) {
    const std::string name(method.commandName);
    SCOPED_TRACE(name);
    const std::vector<std::string> args = {"--type", name, "--report", points.string()};
    const ToolRun run = RunTool(dir, args, {"LC_ALL=C", "LANG=C"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ToolRun german = RunTool(dir, args, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"});
    // A decimal comma would already break the JSON, but the comparison is stricter: the bytes have
    // to be the same under both locales.
    EXPECT_EQ(german.out, run.out);

    const Json report = Json::parse(run.out);
    EXPECT_EQ(KeysOf(report), kReportKeys);
    orvane::MotionAnalyzer analyzer;
    const orvane::MotionAnalysis a = analyzer.Analyze(
        orvane::ComputeCamTable(loaded.value.points, loaded.value.masterRange, method.type));
    EXPECT_EQ(report["interpolation"], name);
    EXPECT_EQ(report["lineFallback"], a.lineFallback);
    EXPECT_EQ(report["masterRange"].get<double>(), 1.0);
    EXPECT_EQ(report["knots"], 6);
    ExpectExtremes(report["position"], a.position, "position");
    ExpectExtremes(report["velocity"], a.velocity, "velocity");
    ExpectExtremes(report["acceleration"], a.acceleration, "acceleration");
    ExpectExtremes(report["jerk"], a.jerk, "jerk");
    EXPECT_EQ(KeysOf(report["knotJumps"]), (std::vector<std::string>{"velocity", "acceleration"}));
    ExpectExtreme(report["knotJumps"]["velocity"], a.velocityJump, "velocity jump");
    ExpectExtreme(report["knotJumps"]["acceleration"], a.accelerationJump, "acceleration jump");
    EXPECT_EQ(KeysOf(report["seam"]),
              (std::vector<std::string>{"position", "velocity", "acceleration"}));
    EXPECT_EQ(report["seam"]["position"].get<double>(), a.seamPosition);
    EXPECT_EQ(report["seam"]["velocity"].get<double>(), a.seamVelocity);
    EXPECT_EQ(report["seam"]["acceleration"].get<double>(), a.seamAcceleration);
    ExpectExtreme(report["tableError"], a.tableError, "table error");
    ASSERT_TRUE(report["overshoots"].is_array());
    // Has to be an ASSERT, since the loop below uses the analysis's indices on the report's list.
    ASSERT_EQ(report["overshoots"].size(), a.overshoots.size());
    // Line and the monotone spline never leave the band of their knots.
    EXPECT_EQ(a.overshoots.empty(), method.type == orvane::InterpolationType::Line ||
                                        method.type == orvane::InterpolationType::SplineMonotone);
    for (std::size_t i = 0; i < a.overshoots.size(); ++i) {
      const Json& o = report["overshoots"][i];
      EXPECT_EQ(KeysOf(o), (std::vector<std::string>{"from", "to", "value", "master", "dwell"}));
      EXPECT_EQ(o["from"].get<double>(), a.overshoots[i].from);
      EXPECT_EQ(o["to"].get<double>(), a.overshoots[i].to);
      EXPECT_EQ(o["value"].get<double>(), a.overshoots[i].value);
      EXPECT_EQ(o["master"].get<double>(), a.overshoots[i].master);
      EXPECT_EQ(o["dwell"], a.overshoots[i].dwell);
    }
  }
}

// The same overshooting profile at range 10 and at ranges where per-unit cubic
// terms leave the double range: no warning, the samples' and the report's
// figures those of range 10, scaled.
TEST(OrvaneTableReport, SplinesHoldAtHugeAndTinyRanges) {
  const fs::path dir = ScratchDir();
  // Writes the profile with its masters multiplied by `factor` and the slaves unchanged, then runs
  // it in the given mode. to_chars gives the shortest text that reads back to the same double, so
  // the masters reach the program exactly.
  auto run = [&](const std::string& name, double factor, const std::vector<std::string>& mode) {
    const fs::path points = dir / (name + ".csv");
    std::string text;
    for (const auto& [master, slave] : {std::pair{3.0, "-0.7"}, {9.0, "1.1"}, {10.0, "0"}}) {
      char number[32];
      const auto end = std::to_chars(number, number + sizeof number, master * factor).ptr;
      text += std::string(number, end) + ", " + slave + "\n";
    }
    WriteFile(points, text);
    std::vector<std::string> args = {"--type", "natural"};
    args.insert(args.end(), mode.begin(), mode.end());
    args.push_back(points.string());
    return RunTool(dir, args);
  };
  const ToolRun baseSamples = run("base", 1.0, {"--samples"});
  const Json base = Json::parse(run("base", 1.0, {"--report"}).out);
  // The cubic terms go with 1/range³. At factor 1e111 the range is 1e112 and they are near 1e-336,
  // below the smallest double; at 1e-299 they are near 1e894, above the largest. 1e299 takes the
  // first case much further.
  for (double factor : {1e111, 1e299, 1e-299}) {
    SCOPED_TRACE(factor);
    const ToolRun samples = run("scaled", factor, {"--samples"});
    ASSERT_EQ(samples.status, 0);
    EXPECT_EQ(samples.err, "");
    const std::vector<std::string> lines = SplitLines(samples.out), baseLines = SplitLines(baseSamples.out);
    ASSERT_EQ(lines.size(), baseLines.size());
    double largest = 0.0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const double position = ToDouble(SplitFields(lines[k])[1]);
      largest = std::max(largest, position);
      ASSERT_NEAR(position, ToDouble(SplitFields(baseLines[k])[1]), 1e-9) << k;
    }
    // The highest point lies at 1.1, so a maximum near 1.6 shows that the spline's bulge is still
    // there; a fall back to Line would give 1.1.
    EXPECT_NEAR(largest, 1.5968, 1e-4);

    const ToolRun reported = run("scaled", factor, {"--report"});
    ASSERT_EQ(reported.status, 0);
    EXPECT_EQ(reported.err, "");
    const Json report = Json::parse(reported.out);
    EXPECT_EQ(report["lineFallback"], false);
    // Stretching the master leaves positions alone, multiplies masters by the factor and divides
    // velocities by it. Undoing this makes the figures comparable with those of range 10.
    for (const char* figure : {"max", "min"}) {
      EXPECT_NEAR(report["position"][figure]["value"].get<double>(),
                  base["position"][figure]["value"].get<double>(), 1e-9);
      EXPECT_NEAR(report["position"][figure]["master"].get<double>() / factor,
                  base["position"][figure]["master"].get<double>(), 1e-8);
      EXPECT_NEAR(report["velocity"][figure]["value"].get<double>() * factor,
                  base["velocity"][figure]["value"].get<double>(), 1e-8);
    }
    EXPECT_NEAR(report["tableError"]["value"].get<double>(),
                base["tableError"]["value"].get<double>(), 1e-9);
    EXPECT_EQ(report["overshoots"].size(), base["overshoots"].size());
  }
}

TEST(OrvaneTableReport, LinePeakFiguresAndTheFilesAfterIt) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  const ToolRun run =
      RunTool(dir, {"--report", (dir / "p.csv").string(), (dir / "cam.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  EXPECT_EQ(report["interpolation"], "line");
  // The slope goes from 2 to -2 at master 0.5. The jump at a knot is reported as the size 4, while
  // the seam below keeps its sign: the last slope minus the first is -2 - 2 = -4.
  EXPECT_EQ(report["knotJumps"]["velocity"], (Json{{"value", 4.0}, {"master", 0.5}}));
  EXPECT_EQ(report["seam"]["position"].get<double>(), 0.0);
  EXPECT_EQ(report["seam"]["velocity"].get<double>(), -4.0);
  EXPECT_TRUE(fs::exists(dir / "cam.txt"));
  EXPECT_TRUE(fs::exists(dir / "cam_raw.csv"));
}

TEST(OrvaneTableReport, NoInteriorKnotGivesZeroJumpsAtZero) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", "0, 0\n1, 1\n");  // one segment: the point replaces the end knot
  const ToolRun run = RunTool(dir, {"--type", "clamped", "--report", (dir / "p.csv").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  // Written with integers, which the JSON library compares with floating-point numbers by value,
  // so 0 equals 0.0 here.
  const Json zero{{"value", 0}, {"master", 0}};
  EXPECT_EQ(report["knotJumps"]["velocity"], zero);
  EXPECT_EQ(report["knotJumps"]["acceleration"], zero);
  // The clamped curve from (0, 0) to (1, 1) is 3t² - 2t³; its slope 6t - 6t² is largest at 0.5,
  // where it is 3 - 1.5 = 1.5.
  EXPECT_EQ(report["velocity"]["max"], (Json{{"value", 1.5}, {"master", 0.5}}));
}

// A knife drum gaining 300 per cycle as a point at the range: a seam jump of
// 300 and nothing bounded until --slave-period says so; the report then names
// the period after the range, the cam table runs 0 … 300 and --write-profile
// keeps it. Without one the report has no such key.
TEST(OrvaneTableReport, TheSlavePeriodClosesTheCycleAPeriodOn) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "knife.orvane",
            "{\"format\": \"orvane-profile\", \"version\": 1, \"masterRange\": 360, \"interpolation\": \"natural\", "
            "\"headLaw\": \"poly5\", \"points\": [{\"master\": 150, \"slave\": 120, \"law\": \"line\"}, "
            "{\"master\": 210, \"slave\": 180, \"law\": \"poly5\"}, {\"master\": 360, \"slave\": 300}]}\n");
  const std::string knife = (dir / "knife.orvane").string();
  const ToolRun without = RunTool(dir, {"--report", knife});
  ASSERT_EQ(without.status, 0) << without.err;
  const Json before = Json::parse(without.out);
  EXPECT_FALSE(before.contains("slavePeriod"));
  EXPECT_NEAR(before["seam"]["position"].get<double>(), 300.0, 1e-9);
  // Without a period the cycle closes on the slave it started from, so the 300 gained are a step
  // in position, and no velocity can follow a step.
  EXPECT_TRUE(before["unbounded"]["velocity"].get<bool>());

  const ToolRun with = RunTool(dir, {"--slave-period", "300", "--report", "--write-profile",
                                     (dir / "rotary.orvane").string(), knife, (dir / "cam.txt").string()});
  ASSERT_EQ(with.status, 0) << with.err;
  const Json after = Json::parse(with.out);
  std::vector<std::string> keys;
  for (const auto& item : after.items()) keys.push_back(item.key());
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(keys[2], "masterRange");
  EXPECT_EQ(keys[3], "slavePeriod");
  EXPECT_EQ(after["slavePeriod"].get<double>(), 300.0);
  EXPECT_NEAR(after["seam"]["position"].get<double>(), 0.0, 1e-9);
  EXPECT_FALSE(after["unbounded"]["jerk"].get<bool>());
  EXPECT_TRUE(after["overshoots"].empty());
  EXPECT_LT(after["tableError"]["value"].get<double>(), 1e-4);
  const std::string table = ReadFile(dir / "cam.txt");
  EXPECT_EQ(table.substr(0, 10), "0.000000\r\n");
  // The masters advance by 360 / 1000 = 0.36, so the last sample stands at 359.64. It is 0.288
  // short of 300, a slope of about 0.8, so the table runs on towards the period instead of
  // returning to 0.
  EXPECT_NE(table.find("\n299.712002\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "rotary.orvane").find("  \"masterRange\": 360.0,\n  \"slavePeriod\": 300.0,\n"),
            std::string::npos);
}

TEST(OrvaneTableReport, WithSamplesIsAUsageErrorAndBadInputWritesNothing) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  const ToolRun both = RunTool(dir, {"--report", "--samples", (dir / "p.csv").string()});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.out, "");
  EXPECT_NE(both.err.find(kUsage), std::string::npos) << both.err;

  const ToolRun bad = RunTool(dir, {"--report", PointsFixture("bad_empty.csv").string(),
                                    (dir / "cam.txt").string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_FALSE(fs::exists(dir / "cam.txt"));
}

// ---------------------------------------------------------------------------
// Profile files

// head, (0.5, 1), range 1, with a machine and limits; `extra` goes before the
// closing brace.
std::string PeakProfile(const std::string& interpolation, const std::string& machineAndLimits) {
  // machineAndLimits is put right behind the closing bracket of the points, so it has to be empty
  // or start with a comma; otherwise the text is not valid JSON.
  return "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 1.0,\n"
         "  \"interpolation\": \"" + interpolation + "\",\n  \"points\": [\n"
         "    {\"master\": 0.5, \"slave\": 1.0}\n  ]" + machineAndLimits + "\n}\n";
}

TEST(OrvaneTableProfile, APointsFileAndTheProfileWrittenFromItGiveTheSameOutputs) {
  const fs::path dir = ScratchDir();
  const fs::path points = dir / "p.csv";
  WriteFile(points, "0, 0\n0.1, 2\n0.3, 1\n0.7, 1\n0.85, -0.25\n1, 0\n");
  for (const orvane::InterpolationMethod& method : orvane::kInterpolationMethods) {
    const std::string type(method.commandName);
    SCOPED_TRACE(type);
    const fs::path profile = dir / (type + ".orvane");
    const ToolRun fromPoints = RunTool(dir, {"--type", type, "--samples", "--write-profile", Utf8(profile),
                                             Utf8(points), Utf8(dir / "a.txt")});
    ASSERT_EQ(fromPoints.status, 0) << fromPoints.err;
    // No --type here: the type has to come out of the profile, and a run that fell back to the
    // default would differ from the first for all types but Line.
    const ToolRun fromProfile = RunTool(dir, {"--samples", Utf8(profile), Utf8(dir / "b.txt")});
    ASSERT_EQ(fromProfile.status, 0) << fromProfile.err;
    EXPECT_EQ(fromProfile.out, fromPoints.out);
    EXPECT_EQ(ReadFile(dir / "b.txt"), ReadFile(dir / "a.txt"));
    EXPECT_EQ(ReadFile(dir / "b_raw.csv"), ReadFile(dir / "a_raw.csv"));
    const ToolRun reportFromPoints = RunTool(dir, {"--type", type, "--report", Utf8(points)});
    const ToolRun reportFromProfile = RunTool(dir, {"--report", Utf8(profile)});
    EXPECT_EQ(reportFromProfile.out, reportFromPoints.out);
    // The file has six records and the profile four points. The first record (0, 0) is implied,
    // and the last one survives as masterRange alone.
    EXPECT_EQ(ReadFile(profile),
              "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 1.0,\n"
              "  \"interpolation\": \"" + type + "\",\n  \"points\": [\n"
              "    {\"master\": 0.1, \"slave\": 2.0},\n    {\"master\": 0.3, \"slave\": 1.0},\n"
              "    {\"master\": 0.7, \"slave\": 1.0},\n    {\"master\": 0.85, \"slave\": -0.25}\n  ]\n}\n");
  }
}

TEST(OrvaneTableProfile, OptionsOverrideTheProfileAndTheWrittenProfileKeepsTheRest) {
  const fs::path dir = ScratchDir();
  const std::string machine =
      ",\n  \"machine\": {\"masterSpeed\": 2.5, \"speedUnit\": \"units/s\", \"masterUnit\": \"deg\", "
      "\"slaveUnit\": \"mm\"},\n  \"limits\": {\"jerk\": 1e9}";
  WriteFile(dir / "in.orvane", PeakProfile("natural", machine));
  const ToolRun run = RunTool(dir, {"--type", "clamped", "--range", "2", "--speed", "30", "--write-profile",
                                    Utf8(dir / "out.orvane"), Utf8(dir / "in.orvane")});
  ASSERT_EQ(run.status, 0) << run.err;
  // --speed replaces both the speed and its unit, units/s becoming cycles/min, but keeps the
  // labels deg and mm, which no option here mentions. The limit 1e9 comes back as 1000000000.0,
  // the same number in the program's own notation.
  EXPECT_EQ(ReadFile(dir / "out.orvane"),
            "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 2.0,\n"
            "  \"interpolation\": \"clamped\",\n  \"points\": [\n    {\"master\": 0.5, \"slave\": 1.0}\n  ],\n"
            "  \"machine\": {\"masterSpeed\": 30.0, \"speedUnit\": \"cycles/min\", \"masterUnit\": \"deg\", "
            "\"slaveUnit\": \"mm\"},\n  \"limits\": {\"jerk\": 1000000000.0}\n}\n");
  // A profile may be rewritten in place; a points file is never replaced by one.
  ASSERT_EQ(RunTool(dir, {"--type", "periodic", "--write-profile", Utf8(dir / "out.orvane"),
                          Utf8(dir / "out.orvane")}).status,
            0);
  EXPECT_NE(ReadFile(dir / "out.orvane").find("\"interpolation\": \"periodic\""), std::string::npos);
  WriteFile(dir / "p.csv", kPeak);
  const ToolRun overPoints = RunTool(dir, {"--write-profile", Utf8(dir / "p.csv"), Utf8(dir / "p.csv")});
  EXPECT_EQ(overPoints.status, 1);
  // Refused with status 1 and not 2: the arguments are well formed, and it is the files they name
  // that turn out to be one.
  EXPECT_NE(overPoints.err.find("the same file as the input"), std::string::npos) << overPoints.err;
  EXPECT_EQ(ReadFile(dir / "p.csv"), kPeak);
  // --speed alone gives a points file a machine without labels.
  ASSERT_EQ(RunTool(dir, {"--speed", "6", "--write-profile", Utf8(dir / "speed.orvane"), Utf8(dir / "p.csv")})
                .status,
            0);
  EXPECT_NE(ReadFile(dir / "speed.orvane").find("\n  ],\n  \"machine\": {\"masterSpeed\": 6.0, \"speedUnit\": "
                                                "\"cycles/min\"}\n}\n"),
            std::string::npos);
}

TEST(OrvaneTableProfile, TheContentNotTheNameTellsTheFormat) {
  const fs::path dir = ScratchDir();
  // A UTF-8 byte order mark, a blank, a line end and a tab stand before the opening brace, so the
  // format cannot be told from the first byte alone.
  WriteFile(dir / "profile.csv", "\xEF\xBB\xBF \r\n\t" + PeakProfile("line", ""));
  WriteFile(dir / "points.orvane", kPeak);
  const ToolRun profile = RunTool(dir, {"--samples", Utf8(dir / "profile.csv")});
  const ToolRun points = RunTool(dir, {"--samples", Utf8(dir / "points.orvane")});
  ASSERT_EQ(profile.status, 0) << profile.err;
  ASSERT_EQ(points.status, 0) << points.err;
  EXPECT_EQ(profile.out, points.out);
  EXPECT_EQ(SplitLines(profile.out)[1], "0.001,0.002,2");
}

TEST(OrvaneTableProfile, ARefusedProfileExitsWithOneAndWritesNothing) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "cam.txt", "old");
  struct Case {
    std::string text, error;
  };
  // In the second case the search is for 1.0 with its closing brace, which finds the point's slave
  // and not the range, as that is followed by a comma. In the last case the column is counted from
  // 1: in the third line the second comma is character 16.
  const Case cases[] = {
      {"{\"format\": \"orvane-profile\", \"version\": 2}",
       ": written by a newer Orvane (profile version 2); this one reads version 1"},
      {PeakProfile("line", "").replace(PeakProfile("line", "").find("1.0}"), 4, "1.0, \"law\": \"sine\"}"),
       ": points[0].law: unknown law \"sine\""},
      {PeakProfile("line", ",\n  \"limits\": {\"velocity\": 1}"),
       ": limits: need a master speed (\"machine\" with \"masterSpeed\")"},
      {"{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,,", ": line 3, column 16: syntax error while "
       "parsing object key - unexpected ','; expected string literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(dir / "bad.orvane", c.text);
    // Three outputs are asked for at once: the report, a new profile and the table. The checks
    // below show that none of them was begun.
    const ToolRun run = RunTool(dir, {"--report", "--write-profile", Utf8(dir / "new.orvane"),
                                      Utf8(dir / "bad.orvane"), Utf8(dir / "cam.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "orvane-table: " + Utf8(dir / "bad.orvane") + c.error + "\n");
    EXPECT_EQ(ReadFile(dir / "cam.txt"), "old");
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"bad.orvane", "cam.txt"}));
  }
}

// --write-samples: the format table's samples row, the bytes the window's
// export writes (tests/app/agreement_test.cpp compares the two), in the one
// set of files: written with the others or not at all.
TEST(OrvaneTableProfile, WriteSamplesWritesTheSamplesCsvWithTheOtherFiles) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  const ToolRun plain = RunTool(dir, {"--write-samples", Utf8(dir / "s.csv"), Utf8(dir / "p.csv")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "");
  const std::vector<std::string> lines = SplitLines(ReadFile(dir / "s.csv"));
  // One header line and a thousand samples, so sample k stands in line k + 1.
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines[0], "master (master units),position (slave units),velocity (slave units/master unit),"
                      "acceleration (slave units/master unit^2),jerk (slave units/master unit^3)");
  EXPECT_EQ(lines[1], "0,0,2,0,0");  // Line through (0.5, 1): slope 2
  EXPECT_EQ(lines[11], "0.01,0.020000000000000004,2,0,0");  // the cam table's sample, at its running sum

  // 30 cycles/min of a range of 1: 0.5 master units per second.
  const ToolRun fast = RunTool(dir, {"--speed", "30", "--write-samples", Utf8(dir / "s.csv"), Utf8(dir / "p.csv")});
  ASSERT_EQ(fast.status, 0) << fast.err;
  const std::vector<std::string> perSecond = SplitLines(ReadFile(dir / "s.csv"));
  EXPECT_EQ(perSecond[0], "master (master units),position (slave units),velocity (slave units/s),"
                          "acceleration (slave units/s^2),jerk (slave units/s^3)");
  // The velocity is 2 slave units per master unit, at 0.5 master units per second: 1 per second.
  // The master and position columns are not affected by the speed.
  EXPECT_EQ(perSecond[1], "0,0,1,0,0");

  // A cam table that cannot be written keeps the samples file as it was.
  WriteFile(dir / "s.csv", "old");
  const ToolRun refused = RunTool(dir, {"--write-samples", Utf8(dir / "s.csv"), Utf8(dir / "p.csv"),
                                        Utf8(dir / "none" / "cam.txt")});
  EXPECT_EQ(refused.status, 1);
  // The samples could have been written, yet they were not: one output that fails keeps the others
  // from being replaced.
  EXPECT_EQ(ReadFile(dir / "s.csv"), "old");
  // Nor is the input ever the samples file.
  const ToolRun input = RunTool(dir, {"--write-samples", Utf8(dir / "p.csv"), Utf8(dir / "p.csv")});
  EXPECT_EQ(input.status, 1);
  EXPECT_EQ(ReadFile(dir / "p.csv"), kPeak);
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"p.csv", "s.csv"}));
}

// --write FORMAT FILE takes the format table's export rows by name, as
// --list-formats lists them: --write samples writes what --write-samples
// writes, in the same set of files, and the usage errors name the option as
// it was given.
TEST(OrvaneTableProfile, WriteTakesTheExportRowsByName) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "p.csv", kPeak);
  const ToolRun listed = RunTool(dir, {"--list-formats"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "samples\n");
  EXPECT_EQ(listed.err, "");

  ASSERT_EQ(RunTool(dir, {"--speed", "30", "--write-samples", Utf8(dir / "a.csv"), Utf8(dir / "p.csv")}).status, 0);
  // The same format is asked for twice with two names, which shows that --write may be repeated
  // and does not just keep its last value.
  const ToolRun generic = RunTool(dir, {"--speed", "30", "--write", "samples", Utf8(dir / "b.csv"), "--write",
                                        "samples", Utf8(dir / "c.csv"), Utf8(dir / "p.csv")});
  ASSERT_EQ(generic.status, 0) << generic.err;
  EXPECT_EQ(generic.out, "");
  EXPECT_EQ(ReadFile(dir / "b.csv"), ReadFile(dir / "a.csv"));
  EXPECT_EQ(ReadFile(dir / "c.csv"), ReadFile(dir / "a.csv"));

  // One set: a cam table that cannot be written keeps every export as it was.
  WriteFile(dir / "b.csv", "old");
  const ToolRun refused = RunTool(dir, {"--write", "samples", Utf8(dir / "b.csv"), Utf8(dir / "p.csv"),
                                        Utf8(dir / "none" / "cam.txt")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(ReadFile(dir / "b.csv"), "old");

  const ToolRun unknown = RunTool(dir, {"--write", "png", Utf8(dir / "d.png"), Utf8(dir / "p.csv")});
  EXPECT_EQ(unknown.status, 2);
  // Looked for at the very beginning, since the usage follows the message.
  EXPECT_EQ(unknown.err.rfind("orvane-table: unknown format for --write: png (see --list-formats)\n", 0), 0u)
      << unknown.err;
  const ToolRun empty = RunTool(dir, {"--write", "samples", "", Utf8(dir / "p.csv")});
  EXPECT_EQ(empty.err.rfind("orvane-table: the --write samples name is empty\n", 0), 0u) << empty.err;
  const ToolRun same = RunTool(dir, {"--write-profile", Utf8(dir / "e.csv"), "--write", "samples",
                                     Utf8(dir / "e.csv"), Utf8(dir / "p.csv")});
  EXPECT_EQ(same.err.rfind("orvane-table: --write-profile and --write samples name one file\n", 0), 0u)
      << same.err;
  const ToolRun old = RunTool(dir, {"--write-profile", Utf8(dir / "e.csv"), "--write-samples", Utf8(dir / "e.csv"),
                                    Utf8(dir / "p.csv")});
  EXPECT_EQ(old.err.rfind("orvane-table: --write-profile and --write-samples name one file\n", 0), 0u) << old.err;
  // Neither d.png nor e.csv was created by the refused runs, and b.csv holds its older content.
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"a.csv", "b.csv", "c.csv", "p.csv"}));
}

TEST(OrvaneTableProfile, ReportAddsPhysicalValuesAndLimitsAtTheMasterSpeed) {
  const fs::path dir = ScratchDir();
  // Line through (0.5, 1), range 1, 60 cycles per minute: one master unit per
  // second, velocity ±2.
  WriteFile(dir / "p.orvane",
            PeakProfile("line", ",\n  \"machine\": {\"masterSpeed\": 60.0, \"speedUnit\": \"cycles/min\"},\n"
                                "  \"limits\": {\"velocity\": 3.0, \"jerk\": 1.0}"));
  const ToolRun run = RunTool(dir, {"--report", Utf8(dir / "p.orvane")});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  std::vector<std::string> keys = kReportKeys;
  // Without a machine the report ends at the overshoots; these three objects are put behind it, so
  // a reader of the shorter report finds its keys in the same places.
  keys.insert(keys.end(), {"physical", "limits", "headroom"});
  EXPECT_EQ(KeysOf(report), keys);
  // The velocity holds up to 3/2 master units per second, the jerk at none.
  const Json& headroom = report["headroom"];
  EXPECT_EQ(KeysOf(headroom), (std::vector<std::string>{"masterSpeed", "cyclesPerMinute", "decidedBy", "limits"}));
  // Line has steps in its velocity, so its jerk has no bound at any speed above zero. One such
  // limit is enough to bring the whole headroom to 0.
  EXPECT_EQ(headroom["masterSpeed"].get<double>(), 0.0);
  EXPECT_EQ(headroom["decidedBy"], "jerk");
  ASSERT_EQ(headroom["limits"].size(), 2u);
  EXPECT_EQ(KeysOf(headroom["limits"][0]), (std::vector<std::string>{"quantity", "masterSpeed", "use"}));
  EXPECT_EQ(headroom["limits"][0]["quantity"], "velocity");
  EXPECT_EQ(headroom["limits"][0]["masterSpeed"].get<double>(), 1.5);
  // A peak of 2 against the limit 3 uses two thirds of it, given in percent. The unbounded jerk
  // has no such figure, hence the nulls below.
  EXPECT_NEAR(headroom["limits"][0]["use"].get<double>(), 200.0 / 3.0, 1e-12);
  EXPECT_TRUE(headroom["limits"][1]["masterSpeed"].is_null());
  EXPECT_TRUE(headroom["limits"][1]["use"].is_null());
  EXPECT_EQ(report["physical"]["masterSpeed"].get<double>(), 1.0);
  EXPECT_EQ(report["physical"]["velocity"]["max"]["value"].get<double>(), 2.0);
  EXPECT_EQ(report["physical"]["velocity"]["min"]["value"].get<double>(), -2.0);
  ASSERT_EQ(report["limits"].size(), 2u);
  EXPECT_EQ(KeysOf(report["limits"][0]),
            (std::vector<std::string>{"quantity", "limit", "peak", "master", "unbounded", "ok"}));
  EXPECT_EQ(report["limits"][0]["quantity"], "velocity");
  EXPECT_EQ(report["limits"][0]["peak"].get<double>(), 2.0);
  EXPECT_EQ(report["limits"][0]["ok"], true);
  EXPECT_EQ(report["limits"][1]["quantity"], "jerk");
  // There is no largest value to print for an unbounded quantity; null stands in its place and the
  // flag beside it says why.
  EXPECT_TRUE(report["limits"][1]["peak"].is_null());
  EXPECT_EQ(report["limits"][1]["unbounded"], true);
  EXPECT_EQ(report["limits"][1]["ok"], false);
}

// The characteristic values only when asked for, right after the extremes;
// the report without them is the same bytes as before.
TEST(OrvaneTableProfile, CharacteristicsFollowTheExtremesOnlyWhenAskedFor) {
  const fs::path dir = ScratchDir();
  const std::string machine = ",\n  \"machine\": {\"masterSpeed\": 30.0, \"speedUnit\": \"cycles/min\"}";
  for (const bool withMachine : {false, true}) {
    SCOPED_TRACE(withMachine);
    // Line through (0.5, 1), range 1: up 1 and down 1 in a cycle, velocity ±2.
    WriteFile(dir / "p.orvane", PeakProfile("line", withMachine ? machine : ""));
    const ToolRun plain = RunTool(dir, {"--report", Utf8(dir / "p.orvane")});
    const ToolRun run = RunTool(dir, {"--report", "--characteristics", Utf8(dir / "p.orvane")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json report = Json::parse(run.out);
    std::vector<std::string> keys = KeysOf(Json::parse(plain.out));
    // Puts the one new key in front of knotJumps and leaves the order of the others, so the
    // comparison checks where the object stands and that nothing else moved.
    keys.insert(std::find(keys.begin(), keys.end(), "knotJumps"), "characteristics");
    EXPECT_EQ(KeysOf(report), keys);
    const Json& c = report["characteristics"];
    // The slave travels 1 up and 1 down over a range of 1, so the velocity taken without its sign
    // averages 2. With the sign it would be 0.
    EXPECT_EQ(c["meanVelocity"].get<double>(), 2.0);
    EXPECT_EQ(c["rmsAcceleration"].get<double>(), 0.0);
    EXPECT_EQ(c.contains("physical"), withMachine);
    if (withMachine) {
      EXPECT_EQ(c["physical"]["meanVelocity"].get<double>(), 1.0);  // half a unit per second
    }
    // Take the object out and the rest is the plain report.
    Json rest = report;
    rest.erase("characteristics");
    EXPECT_EQ(rest, Json::parse(plain.out));
  }
}

TEST(OrvaneTableProfile, CheckExitsWithThreeAfterDoingEverythingElse) {
  const fs::path dir = ScratchDir();
  const std::string machine = ",\n  \"machine\": {\"masterSpeed\": 60.0, \"speedUnit\": \"cycles/min\"},\n";
  struct Case {
    std::string type, limits;
    int status;
    std::vector<std::string> lines;  // each after "orvane-table: <file>"
  };
  // At 60 cycles per minute and range 1 the master moves one unit per second and the velocity peak
  // is 2. Against a limit of 1.5 the speed may go up to 60·1.5/2 = 45. The messages print six
  // significant digits, so 1.23456789 appears as 1.23457.
  const Case cases[] = {
      {"line", "  \"limits\": {\"velocity\": 2.0}", 0, {}},
      {"line", "  \"limits\": {\"velocity\": 1.5}", 3,
       {": velocity 2 exceeds the limit 1.5 at master 0", ": the limits hold up to 45 cycles/min (velocity)"}},
      {"line", "  \"limits\": {\"velocity\": 1.23456789, \"acceleration\": 1e9}", 3,
       {": velocity 2 exceeds the limit 1.23457 at master 0",
        ": acceleration is unbounded: the velocity jumps at master 0",
        ": the limits hold at no speed (acceleration unbounded)"}},
      {"periodic", "  \"limits\": {\"velocity\": 1e9, \"acceleration\": 1e9}", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    WriteFile(dir / "p.orvane", PeakProfile(c.type, machine + c.limits));
    // Removes the table of the case before, so that finding one afterwards shows that this run
    // wrote it, even when it exits with 3.
    fs::remove(dir / "cam.txt");
    const ToolRun run = RunTool(dir, {"--check", "--report", Utf8(dir / "p.orvane"), Utf8(dir / "cam.txt")});
    EXPECT_EQ(run.status, c.status);
    std::string expected;
    for (const std::string& line : c.lines) expected += "orvane-table: " + Utf8(dir / "p.orvane") + line + "\n";
    EXPECT_EQ(run.err, expected);
    // A failed check must not cut the report short: it still has to be complete JSON.
    EXPECT_NO_THROW(Json::parse(run.out));
    EXPECT_TRUE(fs::exists(dir / "cam.txt"));
  }
}

// A spreadsheet's 361-row table of a modified-sine cam (rounded to six
// decimals): the natural spline's seam velocity step of about 1.8e-8 mm/deg is
// no jump by the default tolerance, one by a tolerance of 1e-9, and with a
// cycle time a finite acceleration far below the curve's.
TEST(OrvaneTableProfile, ASpreadsheetTablesResidueIsJudgedByItsPhysicalSize) {
  const fs::path dir = ScratchDir();
  constexpr double kPi = 3.14159265358979323846;
  // The lift of a rise from 0 to 1 over t from 0 to 1, in three pieces that meet at 1/8 and 7/8.
  // At t = 0 the first piece gives 0, and at t = 1 the last gives (4 + π)/(4 + π) = 1.
  const auto modifiedSine = [kPi](double t) {
    const double scale = 4.0 + kPi;
    if (t < 0.125) return (kPi * t - std::sin(4.0 * kPi * t) / 4.0) / scale;
    if (t < 0.875) return (2.0 + kPi * t - 9.0 / 4.0 * std::sin(kPi / 3.0 + 4.0 * kPi * t / 3.0)) / scale;
    return (4.0 + kPi * t - std::sin(4.0 * kPi * t) / 4.0) / scale;
  };
  std::string table;
  for (int degree = 0; degree <= 360; ++degree) {
    // Rises from degree 3 to 180 and falls back until 357. The clamp holds t at 0 for three
    // degrees at either end, so the seam lies in the middle of a dwell.
    const double t = std::clamp(degree <= 180 ? (degree - 3) / 177.0 : (357 - degree) / 177.0, 0.0, 1.0);
    char row[64];
    // The rounding to six decimals moves each slave by up to 5e-7, and from this the spline gets
    // its tiny velocity step at the seam.
    std::snprintf(row, sizeof row, "%d.000000, %.6f\n", degree, 50.0 * modifiedSine(t));
    table += row;
  }
  WriteFile(dir / "sheet.csv", table);
  const std::string points = Utf8(dir / "sheet.csv");
  const std::string name = "orvane-table: " + points;
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string err;
  };
  // At 120 cycles per minute the master does 720 degrees per second, so the step of 1.8e-8 becomes
  // about 1.3e-5 mm/s. Spread over 0.001 s that is some 0.013 mm/s², far under the limit of 100000
  // set below; without a cycle time the same step has no bound.
  const Case cases[] = {
      {{}, 0, ""},
      {{"--jump-tolerance", "1e-9"}, 3,
       name + ": acceleration is unbounded: the velocity jumps at master 0\n" + name +
           ": jerk is unbounded: the velocity jumps at master 0\n" + name +
           ": the limits hold at no speed (acceleration unbounded)\n"},
      {{"--jump-tolerance", "1e-9", "--cycle-time", "0.001"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> args = {"--type", "natural", "--speed", "120"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--report", "--write-profile", Utf8(dir / "sheet.orvane"), points});
    const ToolRun run = RunTool(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json report = Json::parse(run.out);
    // The curve's own flags: a cycle time changes the verdicts, not the curve.
    EXPECT_EQ(report["unbounded"]["acceleration"], c.options.size() >= 2);
    // The machine settings travel into the profile as given.
    const std::string written = ReadFile(dir / "sheet.orvane");
    EXPECT_EQ(written.find("\"jumpTolerance\": 1e-09") != std::string::npos, c.options.size() >= 2);
    EXPECT_EQ(written.find("\"cycleTime\": 0.001") != std::string::npos, c.options.size() == 4);
    // Limits set in the profile, then checked.
    std::string text = written;
    // The machine object comes last in the written profile, so the last brace followed by a line
    // end and a brace closes it. The limits go in right behind that first brace, which makes them
    // the next member.
    const std::size_t close = text.rfind("}\n}");
    ASSERT_NE(close, std::string::npos);
    text.insert(close + 1, ",\n  \"limits\": {\"acceleration\": 100000.0, \"jerk\": 100000000.0}");
    WriteFile(dir / "limits.orvane", text);
    const ToolRun check = RunTool(dir, {"--check", Utf8(dir / "limits.orvane")});
    EXPECT_EQ(check.status, c.status);
    std::string expected = c.err;
    // The expected lines were written for the points file, but the check runs on the profile, so
    // the name is exchanged wherever it occurs. Moving past each replacement keeps the search from
    // looking into the new text.
    for (std::size_t at = 0; (at = expected.find(points, at)) != std::string::npos;) {
      expected.replace(at, points.size(), Utf8(dir / "limits.orvane"));
      at += Utf8(dir / "limits.orvane").size();
    }
    EXPECT_EQ(check.err, expected);
  }
}

// A velocity step rated over the cycle time: --check names the step.
TEST(OrvaneTableProfile, ACycleTimeTurnsAStepIntoAFigureThatCheckNames) {
  const fs::path dir = ScratchDir();
  // Line through (0.5, 1), range 1, 60 cycles per minute: ω = 1, the velocity
  // steps by 4 at 0.5 and at the seam; over 0.01 s that is 400 per second².
  WriteFile(dir / "p.orvane",
            PeakProfile("line", ",\n  \"machine\": {\"masterSpeed\": 60.0, \"speedUnit\": \"cycles/min\", "
                                "\"cycleTime\": 0.01},\n  \"limits\": {\"velocity\": 3.0, \"acceleration\": 300.0}"));
  const ToolRun run = RunTool(dir, {"--check", "--report", Utf8(dir / "p.orvane")});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "orvane-table: " + Utf8(dir / "p.orvane") +
                         ": acceleration 400 exceeds the limit 300 at master 0 (a step over the cycle time)\n" +
                         "orvane-table: " + Utf8(dir / "p.orvane") +
                         // the step grows with the speed itself: 300/400 of 60 cycles/min
                         ": the limits hold up to 45 cycles/min (acceleration)\n");
  const Json report = Json::parse(run.out);
  ASSERT_EQ(report["limits"].size(), 2u);
  EXPECT_EQ(KeysOf(report["limits"][0]),
            (std::vector<std::string>{"quantity", "limit", "peak", "master", "unbounded", "ok"}));
  EXPECT_EQ(KeysOf(report["limits"][1]),
            (std::vector<std::string>{"quantity", "limit", "peak", "master", "unbounded", "ok", "fromStep"}));
  EXPECT_EQ(report["limits"][1]["peak"].get<double>(), 400.0);
  EXPECT_EQ(report["limits"][1]["unbounded"], false);
  // The mark is present only where the peak comes from a step: the velocity entry above has no
  // such key at all.
  EXPECT_EQ(report["limits"][1]["fromStep"], true);
  // The command line's cycle time wins over the profile's.
  const ToolRun longer = RunTool(dir, {"--check", "--cycle-time", "0.02", Utf8(dir / "p.orvane")});
  // Spread over 0.02 s the step of 4 gives 200, which is under the limit of 300; with the
  // profile's own 0.01 it would be 400 and the status 3.
  EXPECT_EQ(longer.status, 0) << longer.err;
}

// A rise and its mirrored return reach the same peaks but for the last bits
// of their figures: the check names the first master, in the report and on
// --check's lines.
TEST(OrvaneTableProfile, AmongEqualPeaksTheFirstMasterIsNamed) {
  const fs::path dir = ScratchDir();
  const std::string knife =
      "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 360.0,\n"
      "  \"interpolation\": \"natural\",\n  \"headLaw\": \"line\",\n  \"points\": [\n"
      "    {\"master\": 90.0, \"slave\": 0.0, \"law\": \"poly4567\"},\n"
      "    {\"master\": 180.0, \"slave\": 50.0, \"law\": \"line\"},\n"
      "    {\"master\": 270.0, \"slave\": 50.0, \"law\": \"poly4567\"}\n  ],\n"
      "  \"machine\": {\"masterSpeed\": 120.0, \"speedUnit\": \"cycles/min\"},\n"
      "  \"limits\": {\"velocity\": 800.0, \"acceleration\": 10000.0, \"jerk\": 1000000.0}\n}\n";
  WriteFile(dir / "knife.orvane", knife);
  const ToolRun run = RunTool(dir, {"--check", "--report", Utf8(dir / "knife.orvane")});
  EXPECT_EQ(run.status, 3);
  const std::string name = "orvane-table: " + Utf8(dir / "knife.orvane");
  // Velocity goes with the speed, acceleration with its square and jerk with its cube. The limits
  // would thus allow 120·800/875, about 110, then 120·√(10000/24042.2), about 77.4, and
  // 120·∛(1/1.344), about 109 cycles per minute. The smallest decides, and it is the
  // acceleration's.
  EXPECT_EQ(run.err, name + ": velocity 875 exceeds the limit 800 at master 135\n" + name +
                         ": acceleration 24042.2 exceeds the limit 10000 at master 114.875\n" + name +
                         ": jerk 1.344e+06 exceeds the limit 1e+06 at master 135\n" + name +
                         ": the limits hold up to 77.3916 cycles/min (acceleration)\n");
  const Json report = Json::parse(run.out);
  // The rise's acceleration peak, at (1 - √0.2)/2 of its 90 degrees.
  const double first = 90.0 + 90.0 * (1.0 - std::sqrt(0.2)) / 2.0;
  EXPECT_NEAR(report["limits"][1]["master"].get<double>(), first, 1e-12 * first);
  // The peak of a limit is a size without sign: the larger of the maximum and the minimum taken
  // absolutely, whichever side it lies on.
  EXPECT_EQ(report["limits"][1]["peak"].get<double>(),
            std::max(std::abs(report["physical"]["acceleration"]["max"]["value"].get<double>()),
                     std::abs(report["physical"]["acceleration"]["min"]["value"].get<double>())));
}

TEST(OrvaneTableProfile, LawsReachTheReportAndAProfileRewritesToItsOwnBytes) {
  const fs::path dir = ScratchDir();
  // Dwell, rise by a modified sine, dwell, return: 50 over 90 of 360 at 120
  // cycles per minute.
  const std::string knife =
      "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 360.0,\n"
      "  \"interpolation\": \"natural\",\n  \"headLaw\": \"line\",\n  \"points\": [\n"
      "    {\"master\": 90.0, \"slave\": 0.0, \"law\": \"modified-sine\"},\n"
      "    {\"master\": 180.0, \"slave\": 50.0, \"law\": \"line\"},\n"
      "    {\"master\": 270.0, \"slave\": 50.0, \"law\": \"modified-sine\"}\n  ],\n"
      "  \"machine\": {\"masterSpeed\": 120.0, \"speedUnit\": \"cycles/min\"}\n}\n";
  WriteFile(dir / "knife.orvane", knife);
  const ToolRun run = RunTool(dir, {"--report", "--write-profile", Utf8(dir / "again.orvane"),
                                    Utf8(dir / "knife.orvane")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Equality of the whole text means that reading and writing lose nothing and that the order and
  // the number format are those of the program itself.
  EXPECT_EQ(ReadFile(dir / "again.orvane"), knife);
  const Json report = Json::parse(run.out);
  std::vector<std::string> laws;
  for (const Json& span : report["laws"]) laws.push_back(span["law"]);
  // Each law belongs to the span that starts at its knot: headLaw covers 0 to 90, and the three
  // points those from 90, 180 and 270.
  EXPECT_EQ(laws, (std::vector<std::string>{"line", "modified-sine", "line", "modified-sine"}));
  EXPECT_EQ(report["overshoots"].size(), 0u);
  // The modified sine's largest velocity, 4π/(4 + π)·D/h, in the middle of the
  // rise, times ω = 720 master units per second.
  const double pi = std::acos(-1.0);
  const double peak = 4.0 * pi / (4.0 + pi) * 50.0 / 90.0 * 720.0;
  EXPECT_NEAR(report["physical"]["velocity"]["max"]["value"].get<double>(), peak, 1e-9 * peak);
  // Compared exactly: by symmetry the peak lies in the middle of the rise from 90 to 180, a number
  // that a double holds without rounding.
  EXPECT_EQ(report["physical"]["velocity"]["max"]["master"].get<double>(), 135.0);
}

// ---------------------------------------------------------------------------
// Drive tables: --export, --export-all, --list-targets

const std::string kKnife = R"({
  "format": "orvane-profile",
  "version": 1,
  "masterRange": 360.0,
  "interpolation": "line",
  "points": [
    {"master": 90.0, "slave": 0.0, "law": "modified-sine"},
    {"master": 180.0, "slave": 50.0},
    {"master": 270.0, "slave": 50.0, "law": "modified-sine"}
  ]
}
)";

// The knife with its drive tables listed; `exports` are the list's lines.
std::string KnifeWithExports(const std::string& exports) {
  // Cuts the last three characters, a line feed, the closing brace and another line feed, and goes
  // on behind the bracket of the points. If the end of kKnife changes, this count has to follow.
  return kKnife.substr(0, kKnife.size() - 3) + ",\n  \"exports\": [\n" + exports + "\n  ]\n}\n";
}

// The figures the report must hold for one export, by the library's own route.
orvane::PreparedExport Prepared(const std::string& profileText, const orvane::DriveExportChoice& choice) {
  // Goes the whole way in this process: parse the text, compute the table, prepare it for the
  // target. choice.target has to be an id that exists, because the result of the lookup is used
  // without a check.
  const orvane::ProfileLoadResult loaded = orvane::ParseProfile(profileText, "k.orvane");
  EXPECT_TRUE(loaded.ok);
  const orvane::CamProfile& p = loaded.value;
  const orvane::CamTableResult table = orvane::ComputeCamTable(p.points, p.masterRange, p.interpolation);
  return orvane::PrepareDriveExport(*orvane::FindDriveTarget(choice.target), table, orvane::DescribeExport(choice));
}

TEST(OrvaneTableExport, UsageErrorsExitWithTwoAndWriteNothing) {
  const fs::path dir = ScratchDir();
  const auto at = [&dir](const char* name) { return (dir / name).string(); };
  WriteFile(dir / "k.orvane", kKnife);
  WriteFile(dir / "p.csv", "0, 0\n0.5, 1\n");
  // These need no look at what a target can take. --entries and --tolerance exclude each other, as
  // do --decimals and --increments; --optimised needs a tolerance; and the options that describe a
  // table need an --export to apply to, for which --export-all does not count.
  const std::vector<std::vector<std::string>> cases = {
      {"--export", "plc", at("k.st"), at("k.orvane")},
      {"--export", "codesys", "", at("k.orvane")},
      {"--export", "codesys", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--entries", "1", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--entries", "1000001", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--entries", "25x", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--entries", "-3", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--entries", "256", "--tolerance", "0.01", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--tolerance", "0", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--tolerance", "nan", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--optimised", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--optimised=1", "--tolerance", "0.1", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--convention", "closed", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--decimals", "18", at("k.orvane")},
      {"--export", "codesys", at("k.st"), "--decimals", "3", "--increments", "1000", at("k.orvane")},
      {"--export", "galil", at("k.dmc"), "--increments", "0", at("k.orvane")},
      {"--export", "galil", at("k.dmc"), "--increments", "1000,", at("k.orvane")},
      {"--export", "galil", at("k.dmc"), "--increments", "1000,x", at("k.orvane")},
      {"--entries", "256", at("k.orvane")},
      {"--convention", "inclusive", "--export-all", at("k.orvane")},
      {"--export-all", at("p.csv")},
      {"--export-all", at("k.orvane")},  // the profile lists none
      {"--list-targets", at("k.orvane")},
      {"--export", "csv", at("k.orvane"), "--write-profile", at("k.orvane"), at("k.orvane")},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun run = RunTool(dir, args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(kUsage), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(orvane::testing::FolderEntries(dir), (std::vector<std::string>{"k.orvane", "p.csv"}));
    // The last case names the input as two outputs at once, so its content has to be checked along
    // with the list of files.
    EXPECT_EQ(ReadFile(dir / "k.orvane"), kKnife);
  }
}

// A target that cannot take the description: exit 1 with the rule named, and
// neither the cam table nor the other exports written (nor the report printed).
TEST(OrvaneTableExport, ARefusedExportWritesNothingAtAll) {
  const fs::path dir = ScratchDir();
  const auto at = [&dir](const char* name) { return (dir / name).string(); };
  WriteFile(dir / "k.orvane", kKnife);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The arguments are well formed and it is the target's own rules that refuse, hence status 1 and
  // not 2. In the last case csv could take 300 entries, but it has to wait for technosoft, whose
  // step of 360 degrees over 300 entries is not a power of two.
  const Case cases[] = {
      {{"--export", "galil", at("k.dmc"), "--entries", "258"}, "k.dmc: galil: takes 2 to 257 entries (257 entries (ET[0..256])), not 258"},
      {{"--export", "codesys", at("k.st"), "--convention", "periodic"}, "k.st: codesys: takes inclusive tables only"},
      {{"--export", "text", at("k.txt"), "--tolerance", "0.01", "--optimised"},
       "k.txt: text: takes equidistant tables only"},
      {{"--export", "codesys", at("k.st"), "--increments", "1000"}, "k.st: codesys: does not take increments"},
      {{"--export", "galil", at("k.dmc"), "--tolerance", "1e-9"}, "k.dmc: galil: the tolerance 1e-09 is not reached"},
      {{"--export", "csv", at("k.csv"), "--export", "technosoft", at("k.tz"), "--entries", "300"},
       "k.tz: technosoft: the master step must be a power of two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    // Asks for the report, a profile and the table on top of each case, so the checks below cover
    // all kinds of output and not just the export that failed.
    for (const std::string& more : {std::string("--report"), std::string("--write-profile"), at("out.orvane"),
                                    at("k.orvane"), at("cam.txt")}) {
      args.push_back(more);
    }
    const ToolRun run = RunTool(dir, args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(orvane::testing::FolderEntries(dir), std::vector<std::string>{"k.orvane"});
  }
}

TEST(OrvaneTableExport, TheReportListsEveryExportAsWrittenAndStderrSaysIt) {
  const fs::path dir = ScratchDir();
  const auto at = [&dir](const char* name) { return (dir / name).string(); };
  WriteFile(dir / "k.orvane", kKnife);
  const ToolRun run = RunTool(dir, {"--export", "codesys", at("knife.st"), "--export", "csv", at("knife.csv"), "--entries",
                                    "256", "--report", at("k.orvane"), at("cam.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  std::vector<std::string> keys = kReportKeys;
  keys.push_back("laws");
  // The knife's points carry laws, so that key comes before the exports, which stand last in the
  // report.
  keys.push_back("exports");
  EXPECT_EQ(KeysOf(report), keys);
  ASSERT_EQ(report["exports"].size(), 2u);
  // Neither convention is given on the command line, so each target uses its default: codesys has
  // the end point in its table, csv leaves it out.
  const std::string lines[] = {"knife.st: codesys, 256 entries, inclusive, error as written ",
                               "knife.csv: csv, 256 entries, periodic, error as written "};
  for (std::size_t i = 0; i < 2; ++i) {
    const Json& e = report["exports"][i];
    SCOPED_TRACE(e.dump());
    EXPECT_EQ(KeysOf(e), (std::vector<std::string>{"target", "file", "entries", "convention", "error"}));
    // Builds the same description here that the command line should lead to, from the target named
    // in the report and the 256 entries asked for.
    orvane::DriveExportChoice choice = orvane::DefaultExportChoice(*orvane::FindDriveTarget(e["target"].get<std::string>()));
    choice.entries = 256;
    const orvane::PreparedExport expected = Prepared(kKnife, choice);
    ASSERT_TRUE(expected.ok) << expected.error;
    EXPECT_EQ(e["entries"], 256);
    EXPECT_EQ(e["convention"], orvane::ConventionName(expected.table.convention));
    EXPECT_EQ(e["error"]["value"].get<double>(), expected.writtenError.value);
    EXPECT_EQ(e["error"]["master"].get<double>(), expected.writtenError.master);
    // The first half of the line is written out above and the figures come from the library. The
    // offset 8 is the length of "written " with its blank, so the two halves join without a gap.
    EXPECT_NE(run.err.find(lines[i] + orvane::ExportFigures(expected).substr(
                                          orvane::ExportFigures(expected).find("written ") + 8) + "\n"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(report["exports"][0]["file"], at("knife.st"));
  EXPECT_EQ(report["exports"][1]["target"], "csv");
  EXPECT_NE(ReadFile(dir / "knife.st").find("SMC_CAMTable_LREAL_256_1"), std::string::npos);
  EXPECT_EQ(SplitLines(ReadFile(dir / "knife.csv")).size(), 257u);  // the header and 256 rows
  EXPECT_TRUE(fs::exists(dir / "cam.txt"));

  // Sized for a tolerance: the tolerance asked and the points of the optimised table.
  const ToolRun sized = RunTool(dir, {"--export", "kas", at("knife.kas"), "--tolerance", "0.001", "--optimised",
                                      "--report", at("k.orvane")});
  ASSERT_EQ(sized.status, 0) << sized.err;
  const Json e = Json::parse(sized.out)["exports"][0];
  // A table sized for a tolerance reports the tolerance asked for and the points it took, where
  // one of fixed size reports its entries.
  EXPECT_EQ(KeysOf(e), (std::vector<std::string>{"target", "file", "tolerance", "points", "convention", "error"}));
  EXPECT_EQ(e["tolerance"].get<double>(), 0.001);
  // The error counted is that of the numbers as written, so the rounding to the file's digits has
  // to fit into the tolerance as well.
  EXPECT_LE(e["error"]["value"].get<double>(), 0.001);
  orvane::DriveExportChoice choice = orvane::DefaultExportChoice(*orvane::FindDriveTarget("kas"));
  choice.tolerance = 0.001;
  choice.optimised = true;
  const orvane::PreparedExport expected = Prepared(kKnife, choice);
  ASSERT_TRUE(expected.ok) << expected.error;
  // The number of points is not fixed by the request, so it is compared with the table the library
  // builds for the same choice.
  EXPECT_EQ(e["points"], expected.table.size());
  EXPECT_NE(sized.err.find(" points, inclusive, error as written "), std::string::npos) << sized.err;
}

// Each export of the profile with its own description, its file beside the
// profile wherever the run starts; the report names them as listed.
TEST(OrvaneTableExport, ExportAllWritesTheProfilesExportsRelativeToIt) {
  const fs::path dir = ScratchDir();
  const auto at = [&dir](const char* name) { return (dir / name).string(); };
  // The folder for the first export has to exist: as the end of this test shows, the program does
  // not create it.
  fs::create_directories(dir / "design" / "drive");
  const std::string profile = KnifeWithExports(
      "    {\"target\": \"codesys\", \"file\": \"drive/knife.st\", \"entries\": 256, \"convention\": \"inclusive\", "
      "\"numberForm\": \"fixed\", \"decimals\": 4},\n"
      "    {\"target\": \"galil\", \"file\": \"knife.dmc\", \"entries\": 181, \"convention\": \"inclusive\", "
      "\"numberForm\": \"increments\", \"scale\": 1000.0}");
  WriteFile(dir / "design" / "k.orvane", profile);
  const ToolRun run = RunTool(dir, {"--export-all", "--report", at("design/k.orvane")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Nothing landed beside the folder "design", so the relative names were taken from the profile's
  // own place.
  EXPECT_EQ(orvane::testing::FolderEntries(dir), std::vector<std::string>{"design"});
  EXPECT_EQ(orvane::testing::FolderEntries(dir / "design"),
            (std::vector<std::string>{"drive", "k.orvane", "knife.dmc"}));
  EXPECT_EQ(orvane::testing::FolderEntries(dir / "design" / "drive"), std::vector<std::string>{"knife.st"});
  const Json exports = Json::parse(run.out)["exports"];
  ASSERT_EQ(exports.size(), 2u);
  // The report gives the name as the profile lists it, relative and with its folder, not the full
  // path that was written to.
  EXPECT_EQ(exports[0]["file"], "drive/knife.st");
  EXPECT_EQ(exports[1]["file"], "knife.dmc");
  EXPECT_EQ(exports[1]["entries"], 181);
  const orvane::ProfileLoadResult listed = orvane::ParseProfile(profile, "k.orvane");
  ASSERT_TRUE(listed.ok);
  for (std::size_t i = 0; i < 2; ++i) {
    const orvane::PreparedExport expected = Prepared(profile, listed.value.exports[i]);
    ASSERT_TRUE(expected.ok) << expected.error;
    EXPECT_EQ(exports[i]["error"]["value"].get<double>(), expected.writtenError.value);
  }
  // Four decimals were asked for, so a resting slave is written as 0.0000.
  EXPECT_NE(ReadFile(dir / "design" / "drive" / "knife.st").find("0.0000"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "design" / "knife.dmc").find("EM "), std::string::npos);
  EXPECT_NE(run.err.find("knife.st: codesys, 256 entries"), std::string::npos) << run.err;

  // With --export too; a missing folder refuses the whole set.
  fs::remove_all(dir / "design" / "drive");
  const ToolRun missing = RunTool(dir, {"--export-all", "--export", "csv", at("k.csv"), at("design/k.orvane"), at("cam.txt")});
  EXPECT_EQ(missing.status, 1) << missing.err;
  EXPECT_EQ(orvane::testing::FolderEntries(dir), std::vector<std::string>{"design"});
  // The knife.dmc found here is from the first run. The missing "drive" folder kept the second one
  // from writing its csv file and the table as well.
  EXPECT_EQ(orvane::testing::FolderEntries(dir / "design"), (std::vector<std::string>{"k.orvane", "knife.dmc"}));
}

// An export is one file of the set: the same file twice, or the input, is refused before anything is written.
TEST(OrvaneTableExport, AnExportThatIsAnotherOutputOrTheInputWritesNothing) {
  const fs::path dir = ScratchDir();
  const auto at = [&dir](const char* name) { return (dir / name).string(); };
  WriteFile(dir / "k.orvane", kKnife);
  // A different spelling does not help: with "./" in between, the name still means the same file.
  // The last case meets the raw point file, which the program writes beside cam.txt without being
  // asked by name.
  const std::vector<std::vector<std::string>> cases = {
      {"--export", "csv", at("cam.txt"), at("k.orvane"), at("cam.txt")},
      {"--export", "csv", at("a.csv"), "--export", "text", at("./a.csv"), at("k.orvane")},
      {"--export", "csv", at("k.orvane"), at("k.orvane")},
      {"--export", "csv", at("cam_raw.csv"), at("k.orvane"), at("cam.txt")},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun run = RunTool(dir, args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(orvane::testing::FolderEntries(dir), std::vector<std::string>{"k.orvane"});
    EXPECT_EQ(ReadFile(dir / "k.orvane"), kKnife);
  }
}

TEST(OrvaneTableExport, ListTargetsPrintsEveryRowWithItsCaps) {
  const ToolRun run = RunTool(ScratchDir(), {"--list-targets"});  // no file
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, orvane::TargetList());
  const std::vector<std::string> lines = SplitLines(run.out);
  // One line per target and a heading in front, which is why target i is looked for in line i + 1
  // below.
  ASSERT_EQ(lines.size(), orvane::DriveTargets().size() + 1);
  for (std::size_t i = 0; i < orvane::DriveTargets().size(); ++i) {
    const orvane::DriveTarget& t = orvane::DriveTargets()[i];
    EXPECT_EQ(lines[i + 1].rfind(std::string(t.id) + "\t", 0), 0u);
    EXPECT_NE(lines[i + 1].find("\t" + std::to_string(t.minEntries) + " to " + std::to_string(t.maxEntries) + "\t"),
              std::string::npos);
  }
}

// Velocities set at the knots: a flying saw's transitions meet its Lines in
// velocity and acceleration; with a rest-to-rest law in their place the file
// is refused as any faulty profile is, and nothing is written.
TEST(OrvaneTableProfile, VelocitiesSetAtTheKnotsAreMetOrTheFileIsRefused) {
  const fs::path dir = ScratchDir();
  const std::string saw =
      "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 360.0,\n"
      "  \"interpolation\": \"natural\",\n  \"headLaw\": \"line\",\n  \"headVelocity\": 1.0,\n  \"points\": [\n"
      "    {\"master\": 100.0, \"slave\": 100.0, \"law\": \"cycloid\", \"velocity\": 1.0},\n"
      "    {\"master\": 220.0, \"slave\": 110.0, \"law\": \"line\", \"velocity\": -1.5},\n"
      "    {\"master\": 280.0, \"slave\": 20.0, \"law\": \"cycloid\", \"velocity\": -1.5}\n  ]\n}\n";
  // The numbers fit together: the Line from 220 to 280 goes from 110 to 20, a slope of -90/60 =
  // -1.5, which is the velocity set at both its knots. The last cycloid leaves with -1.5 and has
  // to arrive with the 1.0 set at the head.
  WriteFile(dir / "saw.orvane", saw);
  const ToolRun run = RunTool(dir, {"--report", "--write-profile", Utf8(dir / "again.orvane"), Utf8(dir / "saw.orvane")});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  EXPECT_EQ(report["knotJumps"]["velocity"]["value"], 0.0);
  EXPECT_EQ(report["knotJumps"]["acceleration"]["value"], 0.0);
  EXPECT_EQ(report["velocity"]["min"]["value"], -1.5);
  EXPECT_EQ(report["unbounded"]["acceleration"], false);
  // Each law lists the values set at its knots, and only those.
  EXPECT_EQ(report["laws"][1].dump(),
            R"({"from":100.0,"to":220.0,"law":"cycloid","startVelocity":1.0,"endVelocity":-1.5})");
  EXPECT_EQ(ReadFile(dir / "again.orvane"), saw);

  std::string resting = saw;
  // Exchanges the first occurrence only, nine characters with the quotes, so the law of the first
  // point changes and the error has to name points[0].
  resting.replace(resting.find("\"cycloid\""), 9, "\"harmonic\"");
  WriteFile(dir / "resting.orvane", resting);
  const ToolRun refused = RunTool(dir, {"--report", Utf8(dir / "resting.orvane"), Utf8(dir / "cam.txt")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "orvane-table: " + Utf8(dir / "resting.orvane") +
                             ": points[0].velocity: the law Harmonic starts and ends at rest; a velocity set at its "
                             "knot needs Poly5 (matched), Cycloid, Poly7 (matched) or the interpolation type\n");
  EXPECT_FALSE(fs::exists(dir / "cam.txt"));
}


// A rotary design holding a slave period, head and point values, poly7 and a
// moving cycloid: the report agrees with the core's result, and a moving knot
// beside a rest-to-rest law is refused with the core edit's reason.
TEST(OrvaneTableReport, ARotaryDesignWithSetValuesAgreesWithTheCore) {
  using namespace orvane;
  const fs::path dir = ScratchDir();
  CamProfile p;
  p.masterRange = 360.0;
  p.slavePeriod = 300.0;
  p.interpolation = InterpolationType::SplineNatural;
  p.points.InsertPoint(150, 120, MotionLaw::Line);
  p.points.InsertPoint(210, 180, MotionLaw::Cycloid);
  p.points.InsertPoint(290, 240, MotionLaw::Poly7);
  p.points.SetLaw(0, MotionLaw::Poly7);
  p.points.SetBoundary(0, {0.6, 0.001});
  // The Line from 150 to 210 climbs 60 in 60, so the velocity 1.0 set at its end is the slope with
  // which it arrives there.
  p.points.SetBoundary(2, {1.0, std::nullopt});
  p.points.SetBoundary(3, {0.85, std::nullopt});
  p.machine = MachineSpeed{100.0, SpeedUnit::CyclesPerMinute, "deg", "mm", std::nullopt, std::nullopt};
  p.limits = {5000.0, 2e5, 5e7};
  // The design reaches the program as text, so FormatProfile has to keep the period, the laws and
  // the values set at the knots; a figure lost on the way would show as a difference below.
  const std::string text = FormatProfile(p);
  WriteFile(dir / "rotary.orvane", text);
  const ToolRun run = RunTool(dir, {"--report", Utf8(dir / "rotary.orvane")});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);

  ProfileEvaluator evaluator;
  // A reference to a result held by the evaluator, which therefore has to live as long as `core`
  // and `a` are used, and must not evaluate another profile in between.
  const ProfileResult& core = evaluator.Evaluate(p);
  const MotionAnalysis& a = core.Analysis();
  EXPECT_EQ(report["slavePeriod"], 300.0);
  EXPECT_EQ(report["seam"]["position"], a.seamPosition);
  EXPECT_EQ(report["seam"]["velocity"], a.seamVelocity);
  EXPECT_EQ(report["seam"]["acceleration"], a.seamAcceleration);
  EXPECT_EQ(report["unbounded"]["acceleration"], false);
  EXPECT_EQ(report["velocity"]["max"]["value"], a.velocity.max.value);
  EXPECT_EQ(report["acceleration"]["min"]["value"], a.acceleration.min.value);
  EXPECT_EQ(report["jerk"]["max"]["value"], a.jerk.max.value);
  EXPECT_EQ(report["tableError"]["value"], a.tableError.value);
  EXPECT_EQ(report["writtenTableError"]["value"], core.WrittenTableError().value);
  // Both are optional, so they are checked before the line below reads through them.
  ASSERT_TRUE(core.headroom && core.headroom->masterSpeed);
  EXPECT_EQ(report["headroom"]["masterSpeed"], *core.headroom->masterSpeed);

  CamProfile resting = p;
  resting.points.SetLaw(2, MotionLaw::Poly345);
  // Clears the velocity first, so that the edit below is refused for the value it brings and not
  // for one that was already there.
  resting.points.SetBoundary(2, {});
  const EditOutcome edit = SetBoundaryValue(resting, 2, BoundaryQuantity::Velocity, 1.0);
  ASSERT_EQ(edit.status, EditStatus::Refused);
  // Sets the refused value directly on the points, past the edit and its check, because the test
  // needs a file that holds exactly this conflict.
  resting.points.SetBoundary(2, {1.0, std::nullopt});
  WriteFile(dir / "resting.orvane", FormatProfile(resting));
  const ToolRun refused = RunTool(dir, {"--report", Utf8(dir / "resting.orvane")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  // The knots here count from the head, which is 0, while the file lists only the points after it:
  // knot 2 is points[1].
  EXPECT_EQ(refused.err, "orvane-table: " + Utf8(dir / "resting.orvane") + ": points[1].velocity: " + edit.reason + "\n");
}

}  // namespace
