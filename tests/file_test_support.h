// Files for tests that read and write real files: the points fixtures, an
// empty folder per test case (under the build tree, never the working
// directory) and whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cam/cam_point_list.h"
#include "cam/io/native_path.h"

namespace orvane::testing {

// A list holding `points`, inserted in the given order.
inline CamPointList ListOf(const std::vector<CamPointNode>& points) {
  CamPointList list;
  for (const CamPointNode& p : points) list.InsertPoint(p.master, p.slave);
  return list;
}

// A file of tests/cam/fixtures.
inline std::filesystem::path PointsFixture(const std::string& name) {
  return std::filesystem::path(ORVANE_SOURCE_DIR) / "tests" / "cam" / "fixtures" / name;
}

// An empty folder of the running test case's own, below `area`.
inline std::filesystem::path ScratchDir(const std::string& area) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path dir = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / area / name;
  std::filesystem::remove_all(NativePath(dir));  // a test may leave paths beyond MAX_PATH
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A path as UTF-8 on every platform; path::string() gives the ANSI code page
// on Windows.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The names in a folder, sorted, in UTF-8.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(Utf8(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvane::testing
