#include "cam/io/platform_files.h"

#include <algorithm>
#include <random>

namespace orvane::platform {

// Short so that a target just under the path limit still has room for it.
ShortName NewShortName() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  ShortName name{};
  std::copy_n(".orv", 4, name.text);
  std::uint64_t bits = random();
  for (int i = 4; i < 12; ++i, bits >>= 4) name.text[i] = kHex[bits & 0xF];
  return name;
}

}  // namespace orvane::platform
