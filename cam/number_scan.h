// One scanner for the numbers of this program, in the style of std::from_chars.
//
// Grammar (the decimal part of C's "%lf"/strtod): an optional sign, digits
// with an optional "." (at least one digit on either side of it), and an
// optional exponent "e"/"E" with an optional sign and at least one digit. An
// "e" without digits after it is not part of the number ("1e" reads 1 and ends
// before the "e"). No blanks are skipped; hexadecimal is not a number ("0x10"
// reads 0 and ends before the "x"). "inf", "infinity" and "nan" (any case,
// with a sign) are recognised only to be reported.
// The result never depends on the process locale: "." is the decimal point.
//
// Each caller decides what to do with the status; none is an error here.
#pragma once

#include <optional>
#include <string_view>

namespace orvane {

enum class ScanStatus {
  Ok,          // value is the number, correctly rounded
  Empty,       // first == last
  NotANumber,  // no number starts at first; end == first
  NotFinite,   // "inf", "infinity" or "nan" (end after the word); value is 0
  Overflow,    // a number beyond the double range (1e999); value is ±infinity
  Underflow,   // a non-zero number below the smallest subnormal (1e-400); value is ±0
};

struct ScanResult {
  double value = 0.0;
  const char* end = nullptr;  // one past the last character taken
  ScanStatus status = ScanStatus::Empty;
};

[[nodiscard]] ScanResult ScanNumber(const char* first, const char* last);

// The policy of the points file and of --range: the whole text is one number
// (no blanks), finite, an underflow reading as a signed 0; else nullopt.
[[nodiscard]] std::optional<double> ParseNumber(std::string_view text);

}  // namespace orvane
