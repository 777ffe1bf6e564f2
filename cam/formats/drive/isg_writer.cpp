// ISG kernel / TwinCAT CNC cam table: a header of keywords (Tablename,
// Tabletype, Table-ID, Functiontype, Lines), then "Begintable", one
// "master slave" pair per line, "EndTable"; "#" starts a comment.
// Sources: "The table header", https://isg-stuttgart.de/fileadmin/kernel/kernel-html/en-GB/179258123.html;
//   "Characteristics of the tables", https://isg-stuttgart.de/fileadmin/kernel/kernel-html/en-GB/179241611.html
//   (masters ascending at least 0.1° apart, 2 to 360 pairs, master and slave
//   modulo axes; its example writes positions as integers in 10⁻⁴ degree).
// Chosen where they are silent: Tabletype 7 and Functiontype 1 (linear, as
//   MC_CamIn's TableFctType numbers it), Table-ID 1, the name "Orvane"; the
//   masters in increments of the master scale given (10000 per degree gives
//   the example's 10⁻⁴°); the profile's range taken as the master's turn of
//   360° for the 0.1° rule; either convention.
#include <cmath>

#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"
#include "cam/formats/number_scan.h"

namespace orvane {

std::optional<std::string> CheckIsgTable(const DriveTable& t) {
  // The master is a modulo axis of 360°: the profile's range is one turn.
  const double smallest = 0.1 * t.masterRange / 360.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const double next = k + 1 < t.size() ? t.writtenMaster[k + 1] : t.masterRange + t.writtenMaster[0];
    if (k + 1 == t.size() && t.convention == TableEnds::Inclusive) break;
    if (next - t.writtenMaster[k] < smallest * (1.0 - 1e-12)) {
      return "the masters must lie at least 0.1 degrees apart; entries " + std::to_string(k) + " and " +
             std::to_string((k + 1) % t.size()) + " lie " + FormatShortest((next - t.writtenMaster[k]) * 360.0 / t.masterRange) +
             " degrees apart";
    }
  }
  return std::nullopt;
}

void WriteIsg(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  PutComments(out, DescriptionLines(e), "# ");
  PutLine(out, "Tablename = Orvane");
  PutLine(out, "Table-ID = 1");
  PutLine(out, "Tabletype = 7");
  PutLine(out, "Functiontype = 1");
  PutLine(out, "Lines = " + std::to_string(t.size()));
  PutLine(out, "Begintable");
  for (std::size_t k = 0; k < t.size(); ++k) {
    PutLine(out, std::to_string(t.masterCounts[k]) + " " + std::to_string(t.positionCounts[k]));
  }
  PutLine(out, "EndTable");
}

}  // namespace orvane
