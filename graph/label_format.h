// Tick label texts. Locale-free: the decimal point is always ".", whatever
// LC_NUMERIC or QLocale say.
#pragma once

#include <charconv>
#include <string>
#include <vector>

namespace orvane {

// `value` as std::to_chars writes it in `format` with `precision`.
std::string FormatNumber(double value, std::chars_format format, int precision);
// The exponent form to `significant` digits without trailing zeros, as "%g"
// drops them: "1.4400e+06" -> "1.44e+06", "7.0e+05" -> "7e+05"; "0" for 0.
std::string FormatExponent(double value, int significant);

// As C's "%g": six significant digits, trailing zeros and point dropped,
// exponent form for very large and very small magnitudes (1e6 -> "1e+06").
std::string FormatXLabel(double value);

// As C's "%.4lf": fixed point, four decimals (-0.00001 -> "-0.0000").
std::string FormatYLabel(double value);

// The labels of one axis, in the order of `values` (its ticks).
//
// y: each "%.4lf" while that tells every two ticks apart and none reads
// "-0.0000"; otherwise a tick that is zero but for rounding (within 1e-9 of
// the largest magnitude) reads as zero, and all labels take the fewest
// decimals from 4 to 6 that tell them apart, or else the fewest significant
// digits in exponent form ("2.4e-09"); if nothing tells them apart (NaN, or
// equal ticks) the "%.4lf" texts stay.
std::vector<std::string> FormatYLabels(const std::vector<double>& values);

// x: each "%g" while that tells every two ticks apart in one notation;
// otherwise zero-but-for-rounding ticks read as zero, the precision grows
// from 6 digits until the labels differ, and when fixed and exponent forms
// would mix, every non-zero label takes the exponent form at that precision ("7.2e+05" beside
// "1.44e+06"; zero stays "0").
std::vector<std::string> FormatXLabels(const std::vector<double>& values);

}  // namespace orvane
