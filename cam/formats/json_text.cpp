#include "cam/formats/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

// nlohmann::json's placement of `count` digits d1..dk with value
// 0.d1..dk × 10^point: plain from 1e-5 up to 1e15, else with an exponent.
char* LayOut(char* out, const char* digits, int count, int point) {
  constexpr int kMinPoint = -4, kMaxPoint = 15;
  if (count <= point && point <= kMaxPoint) {
    std::memcpy(out, digits, static_cast<std::size_t>(count));
    out += count;
    for (int i = count; i < point; ++i) *out++ = '0';
    *out++ = '.';
    *out++ = '0';
    return out;
  }
  if (0 < point && point <= kMaxPoint) {
    std::memcpy(out, digits, static_cast<std::size_t>(point));
    out += point;
    *out++ = '.';
    std::memcpy(out, digits + point, static_cast<std::size_t>(count - point));
    return out + (count - point);
  }
  if (kMinPoint < point && point <= 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = point; i < 0; ++i) *out++ = '0';
    std::memcpy(out, digits, static_cast<std::size_t>(count));
    return out + count;
  }
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
    out += count - 1;
  }
  *out++ = 'e';
  int exponent = point - 1;
  *out++ = exponent < 0 ? '-' : '+';
  if (exponent < 0) exponent = -exponent;
  if (exponent >= 100) *out++ = static_cast<char>('0' + exponent / 100);
  *out++ = static_cast<char>('0' + exponent / 10 % 10);
  *out++ = static_cast<char>('0' + exponent % 10);
  return out;
}

// The shortest digits of a finite, non-zero, positive value, laid out.
char* FormatShortest(char* out, double value) {
  char scientific[kJsonNumberMax];
  const char* end =
      std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific)
          .ptr;
  char digits[20];
  int count = 0;
  const char* p = scientific;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  return LayOut(out, digits, count, exponent + 1);
}

}  // namespace

char* FormatJsonNumber(char* out, double value, JsonDigits digits) {
  if (!std::isfinite(value)) {
    std::memcpy(out, "null", 4);
    return out + 4;
  }
  if (digits == JsonDigits::AsNlohmann) {
    return nlohmann::detail::to_chars(out, out + kJsonNumberMax, value);
  }
  if (std::signbit(value)) {
    *out++ = '-';
    value = -value;
  }
  if (value == 0.0) {
    std::memcpy(out, "0.0", 3);
    return out + 3;
  }
  return FormatShortest(out, value);
}

JsonWriter::JsonWriter(TextOut& out, JsonDigits digits) : out_(out), digits_(digits) {}

JsonWriter::~JsonWriter() {
  // A writer unwound by an exception from `out_` must not throw again.
  try {
    Flush();
  } catch (...) {
  }
}

void JsonWriter::Flush(bool newline) {
  if (newline) Put('\n');
  if (used_ == 0) return;
  const std::size_t used = used_;
  used_ = 0;
  out_.Put(buffer_, used);
}

void JsonWriter::Put(char c) {
  if (used_ == sizeof buffer_) Flush();
  buffer_[used_++] = c;
}

void JsonWriter::Put(std::string_view text) {
  while (!text.empty()) {
    if (used_ == sizeof buffer_) Flush();
    const std::size_t n = std::min(text.size(), sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void JsonWriter::Indent() {
  Put('\n');
  for (int i = 0; i < depth_; ++i) Put("  ");
}

// Separates a member or element from the one before it and indents it.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  Level& level = levels_[depth_ - 1];
  if (level.inlined) {
    if (!level.empty) Put(", ");
  } else {
    if (!level.empty) Put(',');
    Indent();
  }
  level.empty = false;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  PutString(key);
  Put(": ");
  afterKey_ = true;
  return *this;
}

void JsonWriter::Begin(char open, bool object, bool inlined) {
  BeforeValue();
  Put(open);
  levels_[depth_++] = {.inlined = inlined, .empty = true, .object = object};
}

JsonWriter& JsonWriter::BeginObject(bool inlined) {
  Begin('{', true, inlined);
  return *this;
}

JsonWriter& JsonWriter::BeginArray(bool inlined) {
  Begin('[', false, inlined);
  return *this;
}

JsonWriter& JsonWriter::End() {
  const Level level = levels_[--depth_];
  if (!level.empty && !level.inlined) Indent();
  Put(level.object ? '}' : ']');
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  BeforeValue();
  char text[kJsonNumberMax];
  Put(std::string_view(text, static_cast<std::size_t>(FormatJsonNumber(text, value, digits_) - text)));
  return *this;
}

JsonWriter& JsonWriter::Integer(std::uint64_t value) {
  BeforeValue();
  char text[24];
  Put(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)));
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  Put(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  Put("null");
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  PutString(text);
  return *this;
}

void JsonWriter::PutString(std::string_view text) {
  Put('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': Put("\\\""); break;
      case '\\': Put("\\\\"); break;
      case '\b': Put("\\b"); break;
      case '\f': Put("\\f"); break;
      case '\n': Put("\\n"); break;
      case '\r': Put("\\r"); break;
      case '\t': Put("\\t"); break;
      default:
        if (byte < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
          Put(std::string_view(escaped, sizeof escaped));
        } else {
          Put(c);
        }
    }
  }
  Put('"');
}

}  // namespace orvane
