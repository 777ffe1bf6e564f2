#include "cam/cam_writers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvane {
namespace {

constexpr std::size_t kFixedBuffer = 400;  // the longest double in fixed notation is 317 characters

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

// "%f" as printf gives it in the C locale: to_chars is specified to match.
char* ToFixed(char* first, double value) {
  if (char* end = FastFixed6(first, value)) return end;
  return std::to_chars(first, first + kFixedBuffer, value, std::chars_format::fixed, 6).ptr;
}

}  // namespace

std::string FormatFixed6(double value) {
  char buffer[kFixedBuffer];
  return std::string(buffer, ToFixed(buffer, value));
}

std::filesystem::path RawPointFilePath(const std::filesystem::path& camTablePath) {
  using String = std::filesystem::path::string_type;
  const String pattern = std::filesystem::path(".txt").native();
  const String name = camTablePath.filename().native();
  String stripped;
  stripped.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (name.compare(i, pattern.size(), pattern) == 0) {
      i += pattern.size();
    } else {
      stripped += name[i++];
    }
  }
  stripped += std::filesystem::path("_raw.csv").native();
  std::filesystem::path raw = camTablePath;
  raw.replace_filename(stripped);
  return raw;
}

void WriteCamTable(const std::array<double, kCamTableSize>& camTable, TextOut& out) {
  char line[kFixedBuffer + 2];
  for (double value : camTable) {
    char* end = ToFixed(line, value);
    *end++ = '\r';
    *end++ = '\n';
    out.Put(line, static_cast<std::size_t>(end - line));
  }
}

void WriteRawPoints(const CamPointList& points, double masterRange, TextOut& out) {
  char line[2 * kFixedBuffer + 4];
  auto put = [&](double master, double slave) {
    char* end = ToFixed(line, master);
    *end++ = ',';
    *end++ = ' ';
    end = ToFixed(end, slave);
    *end++ = '\r';
    *end++ = '\n';
    out.Put(line, static_cast<std::size_t>(end - line));
  };
  put(0.0, 0.0);  // the head
  for (const CamPointNode& node : points.Points()) put(node.master, node.slave);
  char* end = ToFixed(line, masterRange);
  for (char c : {',', ' ', '0', '\r', '\n'}) *end++ = c;
  out.Put(line, static_cast<std::size_t>(end - line));
}

std::string FormatCamTable(const std::array<double, kCamTableSize>& camTable) {
  StringOut out;
  out.text().reserve(camTable.size() * 16);
  WriteCamTable(camTable, out);
  return std::move(out.text());
}

std::string FormatRawPoints(const CamPointList& points, double masterRange) {
  StringOut out;
  out.text().reserve((points.RowCount() + 1) * 32);
  WriteRawPoints(points, masterRange, out);
  return std::move(out.text());
}

}  // namespace orvane
