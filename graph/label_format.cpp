#include "graph/label_format.h"

#include <charconv>

namespace orvane {
namespace {

// Room for the longest fixed-point double: 309 integer digits, sign, point, decimals.
constexpr int kLabelBuffer = 400;

std::string Format(double value, std::chars_format format, int precision) {
  char buffer[kLabelBuffer];
  const auto result = std::to_chars(buffer, buffer + kLabelBuffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatXLabel(double value) { return Format(value, std::chars_format::general, 6); }

std::string FormatYLabel(double value) { return Format(value, std::chars_format::fixed, 4); }

}  // namespace orvane
