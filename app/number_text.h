// Numbers typed into the window's edit boxes and numbers shown in its list.
//
// Both directions are locale-free: "." is the decimal point whatever the
// process locale (Qt sets it from the environment).
#pragma once

#include <string>
#include <string_view>

#include "cam/formats/cam_writers.h"  // FormatFixed6 (the list's "%f") and FormatShortest

namespace orvane {

enum class NumberTextError {
  None,
  Empty,         // nothing but blanks
  NotANumber,    // no number, or text after the number ("abc", "1.5abc", "1,5", "0x10")
  NotFinite,     // nan, inf
  OutOfRange,    // too large for a double (1e999)
};

struct NumberTextResult {
  double value = 0.0;  // meaningful only when error == None
  NumberTextError error = NumberTextError::None;
  bool ok() const { return error == NumberTextError::None; }
};

// Reads one finite number in the C locale's form (ScanNumber's grammar):
// optional leading and trailing white space, an optional sign ("+" or "-"),
// decimal digits with an optional "." and an optional exponent. Nothing else
// may follow. A number too small for a double reads as a signed 0, as in the
// points file and orvane-table's --range.
[[nodiscard]] NumberTextResult ParseNumberText(std::string_view text);

// ParseNumberText for a box of the window where the user's locale writes
// `decimalMark` as its decimal point: with ",", a text holding one "," and no
// "." reads that "," as the point ("45,5" is 45.5, as a spreadsheet's Load
// reads it); "45.5" reads as ever. With ".", ParseNumberText itself.
[[nodiscard]] NumberTextResult ParseBoxNumber(std::string_view text, char decimalMark);
// The decimal mark of the user's locale (QLocale()): ',' or '.'.
char LocaleDecimalMark();

// A few words saying why the text was refused ("is empty", ...); empty for None.
std::string_view DescribeNumberTextError(NumberTextError error);

}  // namespace orvane
