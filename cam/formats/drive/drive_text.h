// What every drive writer shares: a value as its number form writes it, the
// lines that describe a table in a header or comment, and CR LF lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cam/drive_table.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/io/file_result.h"

namespace orvane {

// Value `k` of a column as `form` writes it: the shortest round-trip decimal,
// d decimals, the shortest float32 decimal, or the integer `counts[k]`.
// `decimalComma` writes "," for ".". The text read back gives the written value.
std::string FormatTableValue(double value, const std::vector<std::int64_t>& counts, std::size_t k,
                             const NumberFormat& form, bool decimalComma = false);

// A number's text as an IEC 61131-3 real literal, which needs a decimal
// point: "0" gives "0.0", "-1e+300" gives "-1.0e+300".
std::string RealLiteral(std::string text);

// "periodic: entry k at master k*R/N (k = 0..N-1), the value at R left out" and so on.
std::string ConventionText(TableEnds convention);

// The lines a header states (without comment marks): the profile, the
// entries and convention, the range and units, the slave period (only when
// not 0), the number form, the error as written.
std::vector<std::string> DescriptionLines(const DriveExport& e);

// Writes `line` and CR LF.
void PutLine(TextOut& out, const std::string& line);

// Writes each line as a comment: `open` + line + `close` ("(* ", " *)" for
// Structured Text), with any `close` inside a line broken up so that no text
// can end the comment early.
void PutComments(TextOut& out, const std::vector<std::string>& lines, const std::string& open,
                 const std::string& close = {});

}  // namespace orvane
