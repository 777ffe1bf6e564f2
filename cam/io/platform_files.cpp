#include "cam/io/platform_files.h"

#include <algorithm>
#include <random>

namespace orvane::platform {

// Short so that a target just under the path limit still has room for it.
namespace {
constexpr char kHex[] = "0123456789abcdef";

ShortName NewName(const char (&prefix)[5]) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  ShortName name{};
  std::copy_n(prefix, 4, name.text);
  std::uint64_t bits = random();
  for (int i = 4; i < 12; ++i, bits >>= 4) name.text[i] = kHex[bits & 0xF];
  return name;
}
}  // namespace

ShortName NewShortName() { return NewName(".orv"); }
ShortName NewLinkName() { return NewName(".orl"); }

bool IsLinkName(std::string_view name) {
  return name.size() == 12 && name.starts_with(".orl") &&
         name.find_first_not_of(kHex, 4) == std::string_view::npos;
}

}  // namespace orvane::platform
