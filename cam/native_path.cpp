#include "cam/native_path.h"

// NativePath itself is the platform's: platform_files_posix.cpp or
// platform_files_windows.cpp.

namespace orvane {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace orvane
