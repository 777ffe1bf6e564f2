#include "cam/io/native_path.h"

// NativePath itself is the platform's: platform_files_posix.cpp or
// platform_files_windows.cpp; so is Utf8 on Windows.

namespace orvane {

#ifndef _WIN32
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
#endif

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at
// [p, end), or 0.
std::size_t PrintableUtf8(const unsigned char* p, const unsigned char* end) {
  const std::size_t left = static_cast<std::size_t>(end - p);
  auto continuation = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
  if (p[0] >= 0xC2 && p[0] <= 0xDF && continuation(1)) {
    return p[0] == 0xC2 && p[1] < 0xA0 ? 0 : 2;  // U+0080 ... U+009F: C1 controls
  }
  if (p[0] >= 0xE0 && p[0] <= 0xEF && continuation(1) && continuation(2)) {
    if (p[0] == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (p[0] == 0xED && p[1] >= 0xA0) return 0;  // surrogates
    return 3;
  }
  if (p[0] >= 0xF0 && p[0] <= 0xF4 && continuation(1) && continuation(2) && continuation(3)) {
    if (p[0] == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (p[0] == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::string EscapeForMessage(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p != end) {
    if (*p >= 0x20 && *p < 0x7F) {
      out += static_cast<char>(*p++);
    } else if (*p == '\t') {
      out += "\\t";
      ++p;
    } else if (const std::size_t length = *p >= 0x80 ? PrintableUtf8(p, end) : 0; length > 0) {
      out.append(reinterpret_cast<const char*>(p), length);
      p += length;
    } else {
      out += "\\x";
      out += kHex[*p >> 4];
      out += kHex[*p & 0xF];
      ++p;
    }
  }
  return out;
}

std::string MessageName(const std::filesystem::path& path) { return EscapeForMessage(Utf8(path)); }

}  // namespace orvane
