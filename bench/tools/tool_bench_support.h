// What the tools' benchmarks share: a points file in the form Save writes,
// whole processes (one run timed by the wall clock, with its CPU time and peak
// memory), and the Python the SciPy script needs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orvane::bench {

// Head, `count` points and the closing line as Save writes them ("%f", CR
// LF), written through a bounded buffer so that 10^7 points do not need their
// text in memory: point i (1-based) at (master(i), slave(i)), the range
// master(count + 1). Calls master and slave once each, in order.
template <class Master, class Slave>
void WritePointsFile(const std::filesystem::path& file, std::int64_t count, Master master, Slave slave) {
  std::ofstream out(file, std::ios::binary);
  std::string text;
  char buffer[64];
  auto append = [&](double v) {
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr);
  };
  text += "0.000000, 0.000000\r\n";
  for (std::int64_t i = 1; i <= count; ++i) {
    append(master(i));
    text += ", ";
    append(slave(i));
    text += "\r\n";
    if (text.size() > (1 << 20)) {
      out << text;
      text.clear();
    }
  }
  append(master(count + 1));
  text += ", 0\r\n";
  out << text;
}

// The wave the benchmarks share: masters 0.01 apart, slaves in [-500, 500).
inline double WaveMaster(std::int64_t i) { return static_cast<double>(i) * 0.01; }
inline double WaveSlave(std::int64_t i) { return static_cast<double>((i * 7919) % 2000) * 0.5 - 500.0; }

struct ProcessRun {
  double seconds = 0.0;
  double cpuSeconds = 0.0;  // user + system
  long maxResidentKiB = 0;
};

// Runs argv[0] (looked up on the PATH) with its arguments, standard output to
// /dev/null; throws unless it exits 0.
inline ProcessRun Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ProcessRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.maxResidentKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return run;
}

// Debian's interpreter, which has Debian's pandas and SciPy; another python3
// earlier on the PATH may not.
inline std::string Python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

inline bool ScriptCanRun() {
  try {
    Run({Python(), "-c", "import pandas, scipy"});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvane::bench
