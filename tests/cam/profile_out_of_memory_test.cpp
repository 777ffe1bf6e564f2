// The profile reader out of memory: the n-th allocation fails and from then
// on every one of more than 512 bytes, as when the heap is used up (the few
// bytes of a message still come from what was given back). Each read must say "not enough memory"
// (or succeed, if it got what it needed before), never abort, and the next
// read with memory must work.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "cam/formats/profile_file.h"
#include "tests/file_test_support.h"

namespace {
// While positive, counts allocations down; the one that reaches 0 fails, and
// from then on every large one until it is reset.
long g_failFrom = 0;
bool g_failing = false;
}  // namespace

// GCC cannot tell that malloc and free pair up here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if ((g_failing && size > 512) || (g_failFrom > 0 && --g_failFrom == 0)) {
    g_failing = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace orvane {
namespace {

struct FailFrom {
  explicit FailFrom(long n) { g_failFrom = n; }
  ~FailFrom() {
    g_failFrom = 0;
    g_failing = false;
  }
};

std::string Profile(int points, const std::string& tail) {
  std::string text =
      "{\"format\": \"orvane-profile\", \"version\": 1, \"masterRange\": 1e6, \"interpolation\": \"natural\", "
      "\"points\": [";
  for (int i = 1; i <= points; ++i) {
    text += (i > 1 ? ", " : "") + std::string("{\"master\": ") + std::to_string(i) + ".5, \"slave\": 0.25" +
            (i % 3 == 0 ? ", \"law\": \"cycloid\"}" : "}");
  }
  return text + "], \"machine\": {\"masterSpeed\": 60, \"speedUnit\": \"cycles/min\", \"masterUnit\": \"\\u00b0\"}" +
         tail + "}";
}

TEST(ProfileOutOfMemory, EveryAllocationThatFailsIsAMessageNeverAnAbort) {
  const std::filesystem::path dir = testing::ScratchDir("profile_out_of_memory");
  // A valid profile (the fast reader) and faulty ones (the JSON library's
  // parser, the refusals' messages).
  const std::string texts[] = {Profile(300, ""), Profile(300, ", \"limits\": {\"jerk\": -1}"),
                               Profile(300, ", \"x\": [[[[[]]]]]"), Profile(300, "}")};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(text.size() - 40));
    const ProfileLoadResult expected = ParseProfile(text, "p.orvane");
    const std::filesystem::path path = dir / "p.orvane";
    testing::WriteFile(path, text);
    const std::string fileName = testing::Utf8(path);
    for (long n = 1;; ++n) {
      ProfileLoadResult inMemory, fromFile, design;
      {
        FailFrom failing(n);
        inMemory = ParseProfile(text, "p.orvane");
      }
      {
        FailFrom failing(n);
        fromFile = LoadProfileFile(path);
      }
      {
        FailFrom failing(n);
        design = LoadDesignFile(path);
      }
      for (const auto& [read, name] : {std::pair{&inMemory, std::string("p.orvane")}, std::pair{&fromFile, fileName},
                                       std::pair{&design, fileName}}) {
        if (read->error.message == name + ": not enough memory") {
          EXPECT_FALSE(read->ok);
          EXPECT_EQ(read->value, CamProfile{});
        } else {
          ASSERT_EQ(read->ok, expected.ok) << n << " " << read->error.message;
          ASSERT_EQ(read->value, expected.value) << n;
        }
      }
      if (inMemory.error.message != "p.orvane: not enough memory" &&
          fromFile.error.message != fileName + ": not enough memory" &&
          design.error.message != fileName + ": not enough memory") {
        break;  // every read got all it needed
      }
    }
    EXPECT_EQ(ParseProfile(text, "p.orvane").value, expected.value);
  }
}

}  // namespace
}  // namespace orvane
