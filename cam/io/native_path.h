// Paths in the form the system's file calls take, and in the form messages
// show.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

// On Windows a path becomes an absolute extended-length path ("\\?\C:\...",
// "\\?\UNC\server\share\..."), normalised as the system normalises any path
// (GetFullPathNameW: "/" to "\", ".", "..", trailing dots and spaces), so that
// it may be longer than MAX_PATH (260 characters); one already extended, or
// one that cannot be made absolute, is returned as it is. Elsewhere the path
// is returned as it is.
std::filesystem::path NativePath(const std::filesystem::path& path);

// A path as UTF-8 on every platform (on Windows, a lone surrogate of the name
// reads as U+FFFD).
std::string Utf8(const std::filesystem::path& path);

// Text fit for a one-line message on a terminal, as a file name appears in
// messages: printable ASCII and well-formed UTF-8 beyond it stay as they are;
// a tab becomes \t, and control characters (C0, DEL, C1) and bytes that are
// not UTF-8 become \xNN (two upper-case hexadecimal digits per byte).
std::string EscapeForMessage(std::string_view text);

// EscapeForMessage of the path as UTF-8.
std::string MessageName(const std::filesystem::path& path);

}  // namespace orvane
