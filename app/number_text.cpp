#include "app/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace orvane {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars neither takes a "+" nor insists on a digit; the C form needs one of
// them right after the sign, which also keeps "+-1" and "+nan" out.
bool StartsWithDigitOrPoint(std::string_view text) {
  return !text.empty() && ((text.front() >= '0' && text.front() <= '9') || text.front() == '.');
}

template <std::size_t N>
std::string ToChars(std::array<char, N>& buffer, std::to_chars_result r) {
  return std::string(buffer.data(), r.ptr);
}

}  // namespace

NumberTextResult ParseNumberText(std::string_view text) {
  std::string_view body = TrimBlanks(text);
  if (body.empty()) return {0.0, NumberTextError::Empty};

  std::string_view digits = body;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  if (!StartsWithDigitOrPoint(digits)) {
    const bool namedNonFinite = !digits.empty() && (digits.front() == 'n' || digits.front() == 'N' ||
                                                    digits.front() == 'i' || digits.front() == 'I');
    double probe = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), probe);
    if (namedNonFinite && r.ec == std::errc() && r.ptr == digits.data() + digits.size())
      return {0.0, NumberTextError::NotFinite};
    return {0.0, NumberTextError::NotANumber};
  }

  // A "+" is dropped; a "-" stays for from_chars to read.
  if (body.front() == '+') body.remove_prefix(1);
  double value = 0.0;
  const auto r = std::from_chars(body.data(), body.data() + body.size(), value);
  if (r.ec == std::errc::invalid_argument) return {0.0, NumberTextError::NotANumber};
  if (r.ptr != body.data() + body.size()) return {0.0, NumberTextError::NotANumber};
  if (r.ec == std::errc::result_out_of_range) return {0.0, NumberTextError::OutOfRange};
  if (!std::isfinite(value)) return {0.0, NumberTextError::NotFinite};
  return {value, NumberTextError::None};
}

std::string_view DescribeNumberTextError(NumberTextError error) {
  switch (error) {
    case NumberTextError::None: return {};
    case NumberTextError::Empty: return "is empty";
    case NumberTextError::NotANumber: return "is not a number";
    case NumberTextError::NotFinite: return "is not a finite number";
    case NumberTextError::OutOfRange: return "is too large or too small for a number";
  }
  return {};
}

std::string FormatShortest(double value) {
  std::array<char, 32> buffer;
  return ToChars(buffer, std::to_chars(buffer.data(), buffer.data() + buffer.size(), value));
}

}  // namespace orvane
