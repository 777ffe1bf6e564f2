// Paths in the form the system's file calls take, and in the form messages
// show.
#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// On Windows a path becomes an absolute extended-length path ("\\?\C:\...",
// "\\?\UNC\server\share\..."), normalised as the system normalises any path
// (GetFullPathNameW: "/" to "\", ".", "..", trailing dots and spaces), so that
// it may be longer than MAX_PATH (260 characters); one already extended, or
// one that cannot be made absolute, is returned as it is. Elsewhere the path
// is returned as it is.
std::filesystem::path NativePath(const std::filesystem::path& path);

// A path as UTF-8 on every platform.
std::string Utf8(const std::filesystem::path& path);

}  // namespace orvane
