// Arbitrary bytes to the profile reader. It must either refuse them with a
// message that names the file, or give a profile whose written form reads
// back to the same profile and writes the same bytes again; and its fast
// reader must give what the JSON library's parser gives, message for message.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cam/formats/profile_file.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_profile_reader: %s\n---\n%.*s\n---\n", what,
               static_cast<int>(std::min<std::size_t>(text.size(), 4000)), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const orvane::ProfileLoadResult read = orvane::ParseProfile(text, "fuzz.orvane");
  const orvane::ProfileLoadResult library = orvane::ParseProfileByJsonLibrary(text, "fuzz.orvane");
  if (library.ok != read.ok || library.error.message != read.error.message || !(library.value == read.value)) {
    Fail("the two readers differ", std::string(text) + "\n" + read.error.message + "\n" + library.error.message);
  }
  if (!read.ok) {
    if (read.error.message.rfind("fuzz.orvane: ", 0) != 0) Fail("refused without naming the file", text);
    if (!(read.value == orvane::CamProfile{})) Fail("refused but half read", text);
    return 0;
  }
  const std::string written = orvane::FormatProfile(read.value);
  const orvane::ProfileLoadResult back = orvane::ParseProfile(written, "written.orvane");
  if (!back.ok) Fail("its written form was refused", written + "\n" + back.error.message);
  if (!(back.value == read.value)) Fail("its written form read back differently", written);
  if (orvane::FormatProfile(back.value) != written) Fail("write, read, write changed the bytes", written);
  return 0;
}
