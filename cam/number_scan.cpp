#include "cam/number_scan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace orvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the decimal number at p, or null when none starts there.
const char* NumberEnd(const char* p, const char* end) {
  if (p != end && (*p == '+' || *p == '-')) ++p;
  const char* const digitsStart = p;
  while (p != end && IsDigit(*p)) ++p;
  bool anyDigit = p != digitsStart;
  if (p != end && *p == '.') {
    const char* const fractionStart = ++p;
    while (p != end && IsDigit(*p)) ++p;
    anyDigit = anyDigit || p != fractionStart;
  }
  if (!anyDigit) return nullptr;
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != end && (*q == '+' || *q == '-')) ++q;
    if (q != end && IsDigit(*q)) {
      while (q != end && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

// Whether a well-formed number that from_chars found out of range is tiny
// (true) or huge (false): the decimal exponent of its first non-zero digit.
bool IsTiny(const char* p, const char* end) {
  if (*p == '+' || *p == '-') ++p;
  std::int64_t magnitude = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  for (; p != end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!seenNonZero) {
      if (afterPoint) --magnitude;
      if (*p != '0') seenNonZero = true;
    } else if (!afterPoint) {
      ++magnitude;
    }
  }
  std::int64_t exponent = 0;
  if (p != end) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    for (; p != end; ++p) {
      exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent < 0;
}

// The length of the case-insensitive `word` at p, or 0.
std::size_t WordAt(const char* p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size()) return 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((p[i] | 0x20) != word[i]) return 0;
  }
  return word.size();
}

}  // namespace

ScanResult ScanNumber(const char* first, const char* last) {
  if (first == last) return {0.0, first, ScanStatus::Empty};
  const bool negative = *first == '-';
  const char* const numberEnd = NumberEnd(first, last);
  if (numberEnd == nullptr) {
    const char* word = first;
    if (*word == '+' || *word == '-') ++word;
    std::size_t length = WordAt(word, last, "infinity");
    if (length == 0) length = WordAt(word, last, "inf");
    if (length == 0) length = WordAt(word, last, "nan");
    if (length == 0) return {0.0, first, ScanStatus::NotANumber};
    return {0.0, word + length, ScanStatus::NotFinite};
  }

  const char* const digits = *first == '+' ? first + 1 : first;  // from_chars takes no '+'
  double value = 0.0;
  const auto result = std::from_chars(digits, numberEnd, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (IsTiny(first, numberEnd)) return {negative ? -0.0 : 0.0, numberEnd, ScanStatus::Underflow};
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    return {negative ? -kInfinity : kInfinity, numberEnd, ScanStatus::Overflow};
  }
  if (result.ec != std::errc() || result.ptr != numberEnd) {
    return {0.0, first, ScanStatus::NotANumber};  // cannot happen for a scanned number
  }
  return {value, numberEnd, ScanStatus::Ok};
}

std::optional<double> ParseNumber(std::string_view text) {
  const char* const last = text.data() + text.size();
  const ScanResult r = ScanNumber(text.data(), last);
  const bool taken = r.status == ScanStatus::Ok || r.status == ScanStatus::Underflow;
  if (!taken || r.end != last) return std::nullopt;
  return r.value;
}

}  // namespace orvane
