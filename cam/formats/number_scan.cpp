#include "cam/formats/number_scan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace orvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as scanned: where it ends (null when none starts at the
// first character) and, while it has at most 19 significant digits, their
// integer and the power of ten that scales it.
struct Scanned {
  const char* end = nullptr;
  bool negative = false;
  std::uint64_t mantissa = 0;    // wraps past 19 digits, when it is no longer used
  std::int64_t significant = 0;  // digits from the first non-zero one
  std::int64_t exponent = 0;     // of the last digit
};

Scanned Scan(const char* p, const char* end) {
  Scanned s;
  s.negative = p != end && *p == '-';
  if (p != end && (*p == '+' || *p == '-')) ++p;
  auto take = [&s](char c) {
    if (s.mantissa == 0 && c == '0') return;  // leading zeros carry nothing
    ++s.significant;
    s.mantissa = s.mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  };
  const char* const digitsStart = p;
  for (; p != end && IsDigit(*p); ++p) take(*p);
  bool anyDigit = p != digitsStart;
  if (p != end && *p == '.') {
    const char* const fractionStart = ++p;
    for (; p != end && IsDigit(*p); ++p) take(*p);
    s.exponent = -(p - fractionStart);
    anyDigit = anyDigit || p != fractionStart;
  }
  if (!anyDigit) return s;
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool negativeExponent = q != end && *q == '-';
    if (q != end && (*q == '+' || *q == '-')) ++q;
    if (q != end && IsDigit(*q)) {
      std::int64_t written = 0;
      for (; q != end && IsDigit(*q); ++q) {
        written = std::min<std::int64_t>(written * 10 + (*q - '0'), 1'000'000'000);
      }
      s.exponent += negativeExponent ? -written : written;
      p = q;
    }
  }
  s.end = p;
  return s;
}

// Clinger's fast path: at most 19 significant digits whose integer is at most
// 2^53, and a decimal exponent within ±22, make the integer and the power of
// ten exact doubles, so one correctly rounded product or quotient is the
// correctly rounded value, which from_chars would give. The points file's
// numbers take this path; false leaves the rest to from_chars.
bool FastValue(const Scanned& s, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (s.significant > 19 || s.mantissa > (std::uint64_t{1} << 53) || s.exponent < -22 ||
      s.exponent > 22) {
    return false;
  }
  const auto exact = static_cast<double>(s.mantissa);
  const double magnitude =
      s.exponent < 0 ? exact / kPowers[-s.exponent] : exact * kPowers[s.exponent];
  value = s.negative ? -magnitude : magnitude;
  return true;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                   1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// The shape of the numbers the saved files hold: an optional "-", digits, and
// optionally "." and digits, not followed by an exponent; one pass, one
// branch a digit. With at most 19 digits in all its integer needs no check
// for wrapping, and at most 2^53 with at most 19 decimals it is the case of
// FastValue: the same quotient, so the same value, status and end as the
// general path. More digits (a profile's shortest forms have 17) go straight
// to from_chars over the same characters the general path hands it, which no
// such number of at most kWideDigits characters can take out of range. False
// for anything else, which goes the general way.
constexpr std::ptrdiff_t kWideDigits = 300;
bool ScanPlain(const char* p, const char* last, ScanResult& out) {
  const bool negative = p != last && *p == '-';
  const char* q = negative ? p + 1 : p;
  const char* const digits = q;
  std::uint64_t mantissa = 0;
  while (q != last && static_cast<unsigned>(*q - '0') < 10) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
    ++q;
  }
  if (q == digits) return false;
  std::ptrdiff_t decimals = 0;
  if (q != last && *q == '.') {
    const char* const fraction = ++q;
    while (q != last && static_cast<unsigned>(*q - '0') < 10) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
      ++q;
    }
    decimals = q - fraction;
    if (decimals == 0) return false;
  }
  if (q != last && (*q | 0x20) == 'e') return false;
  // More than 19 digits may have wrapped the integer.
  if (q - digits - (decimals > 0 ? 1 : 0) > 19 || mantissa > (std::uint64_t{1} << 53)) {
    if (q - digits > kWideDigits) return false;
    double value = 0.0;
    const auto result = std::from_chars(p, q, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != q) return false;
    out = {value, q, ScanStatus::Ok};
    return true;
  }
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
  out = {negative ? -magnitude : magnitude, q, ScanStatus::Ok};
  return true;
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
  if (ScanResult plain; ScanPlain(first, last, plain)) return plain;
  const Scanned scanned = Scan(first, last);
  const char* const numberEnd = scanned.end;
  if (numberEnd == nullptr) {
    const char* word = first;
    if (*word == '+' || *word == '-') ++word;
    std::size_t length = WordAt(word, last, "infinity");
    if (length == 0) length = WordAt(word, last, "inf");
    if (length == 0) length = WordAt(word, last, "nan");
    if (length == 0) return {0.0, first, ScanStatus::NotANumber};
    return {0.0, word + length, ScanStatus::NotFinite};
  }

  double value = 0.0;
  if (FastValue(scanned, value)) return {value, numberEnd, ScanStatus::Ok};
  const bool negative = scanned.negative;
  const char* const digits = *first == '+' ? first + 1 : first;  // from_chars takes no '+'

  const auto result = std::from_chars(digits, numberEnd, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Tiny or huge by the decimal exponent of the first non-zero digit.
    if (scanned.exponent + scanned.significant - 1 < 0) {
      return {negative ? -0.0 : 0.0, numberEnd, ScanStatus::Underflow};
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    return {negative ? -kInfinity : kInfinity, numberEnd, ScanStatus::Overflow};
  }
  if (result.ec != std::errc() || result.ptr != numberEnd) {
    return {0.0, first, ScanStatus::NotANumber};  // cannot happen for a scanned number
  }
  return {value, numberEnd, ScanStatus::Ok};
}

namespace {

#ifdef __SIZEOF_INT128__
// "%f" of a finite value below 2^64 by integer arithmetic: value = m·2^-q
// exactly, so value·10^6 = m·10^6 / 2^q, whose integer part and remainder
// fit 128 bits; rounded half to even on the exact remainder, as printf and
// to_chars round. A saved file's every number goes through here, several
// times faster than the general conversion. Null when the value is not such.
char* FastFixed6(char* first, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased >= 1023 + 64) return nullptr;  // beyond 2^64, infinite or NaN
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int shift = 1074;  // value = mantissa · 2^-shift
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    shift = 1075 - biased;
  }
  __extension__ typedef unsigned __int128 U128;  // GCC and Clang on 64-bit targets
  constexpr std::uint64_t kMillion = 1'000'000;
  std::uint64_t scaled = 0;  // round(|value| · 10^6)
  if (shift <= 0) {
    const U128 whole = static_cast<U128>(mantissa) << -shift;  // below 2^64
    if (whole > UINT64_MAX / kMillion) return nullptr;
    scaled = static_cast<std::uint64_t>(whole) * kMillion;
  } else if (shift < 127) {
    const U128 product = static_cast<U128>(mantissa) * kMillion;  // below 2^73
    const U128 quotient = product >> shift;
    const U128 remainder = product - (quotient << shift);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    if (quotient >= UINT64_MAX) return nullptr;
    scaled = static_cast<std::uint64_t>(quotient);
    if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
  }  // else below 2^-53: rounds to 0
  char* p = first;
  if (std::signbit(value)) *p++ = '-';
  p = std::to_chars(p, p + 24, scaled / kMillion).ptr;
  *p++ = '.';
  const auto fraction = static_cast<std::uint32_t>(scaled % kMillion);
  for (const std::uint32_t pair : {fraction / 10000, fraction / 100 % 100, fraction % 100}) {
    *p++ = static_cast<char>('0' + pair / 10);
    *p++ = static_cast<char>('0' + pair % 10);
  }
  return p;
}
#else
char* FastFixed6(char*, double) { return nullptr; }
#endif

}  // namespace

// to_chars is specified to match printf in the C locale.
char* WriteFixed6(char* first, double value) {
  if (char* end = FastFixed6(first, value)) return end;
  return std::to_chars(first, first + kFixed6Buffer, value, std::chars_format::fixed, 6).ptr;
}

std::string FormatFixed6(double value) {
  char buffer[kFixed6Buffer];
  return std::string(buffer, WriteFixed6(buffer, value));
}

std::string FormatShortest(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string FormatGeneral6(double value) {
  char buffer[32];  // "-1.23457e-308" at most
  return std::string(
      buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  const char* const last = text.data() + text.size();
  const ScanResult r = ScanNumber(text.data(), last);
  const bool taken = r.status == ScanStatus::Ok || r.status == ScanStatus::Underflow;
  if (!taken || r.end != last) return std::nullopt;
  return r.value;
}

}  // namespace orvane
