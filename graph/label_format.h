// Tick label texts. Locale-free: the decimal point is always ".", whatever
// LC_NUMERIC or QLocale say.
#pragma once

#include <string>

namespace orvane {

// As C's "%g": six significant digits, trailing zeros and point dropped,
// exponent form for very large and very small magnitudes (1e6 -> "1e+06").
std::string FormatXLabel(double value);

// As C's "%.4lf": fixed point, four decimals (-0.00001 -> "-0.0000").
std::string FormatYLabel(double value);

}  // namespace orvane
