// Numbers as text, in one place for the whole program and never depending on
// the process locale ("." is the decimal point): one scanner in the style of
// std::from_chars, and the formats the files, the command line and the window
// write.
//
// The scanner.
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

#include <cstddef>
#include <optional>
#include <string>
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

// C's "%f" (fixed, six decimals, "-" for negatives, -0 and tiny negatives as
// "-0.000000"), as both saved files write it and the window's list shows it.
// The longest double gives 316 characters.
std::string FormatFixed6(double value);
// The same into a buffer of at least kFixed6Buffer bytes; returns the end.
// Allocates nothing.
inline constexpr std::size_t kFixed6Buffer = 400;
char* WriteFixed6(char* first, double value);

// The shortest text that ScanNumber reads back as the same double ("2.5",
// "1e+300", "-0").
std::string FormatShortest(double value);

// C's "%.6g": six significant digits, the exponent form where "%g" takes it
// ("1e-05", "1.23457e+06"), "-0" for -0.
std::string FormatGeneral6(double value);

}  // namespace orvane
