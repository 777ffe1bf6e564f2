#include "graph/label_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace orvane {
namespace {

// Room for the longest fixed-point double: 309 integer digits, sign, point, decimals.
constexpr int kLabelBuffer = 400;
constexpr int kXPrecision = 6;
constexpr int kYDecimals = 4;
constexpr int kMaxYDecimals = 6;
constexpr int kMaxPrecision = 17;
// A tick this small beside the axis's largest is a rounding residue of zero.
constexpr double kZeroResidue = 1e-9;

bool AllDistinct(const std::vector<std::string>& texts) {
  return std::set<std::string>(texts.begin(), texts.end()).size() == texts.size();
}

// "-0.0000", "-0e+00": a minus sign before nothing but zeros.
bool IsNegativeZero(const std::string& text) {
  if (text.empty() || text[0] != '-') return false;
  for (char c : text.substr(1)) {
    if (c == 'e') break;
    if (c != '0' && c != '.') return false;
  }
  return true;
}

bool Honest(const std::vector<std::string>& texts) {
  return AllDistinct(texts) && std::none_of(texts.begin(), texts.end(), IsNegativeZero);
}

std::vector<double> WithoutZeroResidues(std::vector<double> values) {
  double largest = 0.0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  for (double& v : values)
    if (std::fabs(v) <= kZeroResidue * largest) v = 0.0;
  return values;
}

template <typename Formatter>
std::vector<std::string> FormatAll(const std::vector<double>& values, Formatter format) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (double v : values) texts.push_back(format(v));
  return texts;
}

bool HasExponent(const std::string& text) { return text.find('e') != std::string::npos; }

bool MixesNotations(const std::vector<std::string>& texts) {
  bool fixed = false;
  bool exponent = false;
  for (const std::string& text : texts) {
    if (text == "0") continue;  // zero reads the same in both
    (HasExponent(text) ? exponent : fixed) = true;
  }
  return fixed && exponent;
}

}  // namespace

std::string FormatNumber(double value, std::chars_format format, int precision) {
  char buffer[kLabelBuffer];
  const auto result = std::to_chars(buffer, buffer + kLabelBuffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

std::string FormatExponent(double value, int significant) {
  if (value == 0.0) return "0";
  if (!std::isfinite(value)) return FormatNumber(value, std::chars_format::general, significant);
  std::string text = FormatNumber(value, std::chars_format::scientific, std::max(significant - 1, 0));
  const std::size_t e = text.find('e');
  std::size_t end = e;
  if (text.find('.') < e) {
    while (text[end - 1] == '0') --end;
    if (text[end - 1] == '.') --end;
  }
  return text.substr(0, end) + text.substr(e);
}

std::string FormatXLabel(double value) { return FormatNumber(value, std::chars_format::general, kXPrecision); }

std::string FormatYLabel(double value) { return FormatNumber(value, std::chars_format::fixed, kYDecimals); }

std::vector<std::string> FormatYLabels(const std::vector<double>& values) {
  std::vector<std::string> plain = FormatAll(values, FormatYLabel);
  if (Honest(plain)) return plain;
  const std::vector<double> snapped = WithoutZeroResidues(values);
  for (int decimals = kYDecimals; decimals <= kMaxYDecimals; ++decimals) {
    std::vector<std::string> texts =
        FormatAll(snapped, [decimals](double v) { return FormatNumber(v, std::chars_format::fixed, decimals); });
    if (Honest(texts)) return texts;
  }
  for (int significant = 1; significant <= kMaxPrecision; ++significant) {
    std::vector<std::string> texts = FormatAll(snapped, [significant](double v) { return FormatExponent(v, significant); });
    if (Honest(texts)) return texts;
  }
  return plain;
}

std::vector<std::string> FormatXLabels(const std::vector<double>& values) {
  std::vector<std::string> plain = FormatAll(values, FormatXLabel);
  if (Honest(plain) && !MixesNotations(plain)) return plain;
  const std::vector<double> snapped = WithoutZeroResidues(values);
  for (int precision = kXPrecision; precision <= kMaxPrecision; ++precision) {
    std::vector<std::string> texts =
        FormatAll(snapped, [precision](double v) { return FormatNumber(v, std::chars_format::general, precision); });
    if (!Honest(texts)) continue;
    if (!MixesNotations(texts)) return texts;
    texts = FormatAll(snapped, [precision](double v) { return FormatExponent(v, precision); });
    if (Honest(texts)) return texts;
  }
  return plain;
}

}  // namespace orvane
