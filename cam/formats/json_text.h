// JSON text written as a stream: the report and the profile file are written
// piece by piece through a small fixed buffer, never held whole.
//
// Numbers: a finite double is written in nlohmann::json's layout (digits as
// written, ".0" after a whole number, an exponent "e+NN"/"e-NN" outside
// 1e-5 .. 1e15, "-0.0" for negative zero); a value that is not finite is
// written as null, as nlohmann::json writes it. Two digit sources:
//   JsonDigits::Shortest   the shortest digits that read back to the same
//                          double (std::to_chars);
//   JsonDigits::AsNlohmann nlohmann::json's own digits (Grisu2), which read back
//                          exactly but are now and then one digit longer.
// Neither depends on the process locale or the platform: the same double
// gives the same bytes everywhere.
//
// Strings are escaped as nlohmann::json escapes them (quote, backslash and the
// control characters below 0x20; "\u00XX" in lower case); bytes of 0x80 and
// above pass as they are, so the caller passes UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cam/io/file_result.h"

namespace orvane {

enum class JsonDigits { Shortest, AsNlohmann };

// Writes `value` at `out` (room for kJsonNumberMax characters); returns one
// past the last character written.
inline constexpr std::size_t kJsonNumberMax = 32;
char* FormatJsonNumber(char* out, double value, JsonDigits digits);

// The layout of nlohmann::json::dump(2): objects and arrays opened and closed
// by the writer, members and elements on lines of their own, indented by two
// spaces per level, "[]" and "{}" when empty. Inline() writes a container on
// one line instead ("{"a": 1, "b": 2}"), for the profile file's rows.
// Misuse (a value without a key inside an object, closing more than was
// opened) is a programming error, not checked.
class JsonWriter {
 public:
  JsonWriter(TextOut& out, JsonDigits digits);
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter();  // flushes what is left

  JsonWriter& Key(std::string_view key);
  JsonWriter& BeginObject(bool inlined = false);
  JsonWriter& BeginArray(bool inlined = false);
  JsonWriter& End();
  JsonWriter& Number(double value);
  JsonWriter& Integer(std::uint64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  JsonWriter& String(std::string_view text);
  // The text so far to `out`, then a line end when `newline`.
  void Flush(bool newline = false);

 private:
  static constexpr int kMaxDepth = 8;
  struct Level {
    bool inlined = false;
    bool empty = true;
    bool object = false;
  };

  void BeforeValue();
  void Begin(char open, bool object, bool inlined);
  void Put(char c);
  void Put(std::string_view text);
  void PutString(std::string_view text);
  void Indent();

  TextOut& out_;
  JsonDigits digits_;
  Level levels_[kMaxDepth];
  int depth_ = 0;
  bool afterKey_ = false;
  std::size_t used_ = 0;
  char buffer_[4096];
};

}  // namespace orvane
