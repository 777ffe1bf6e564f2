// Generic CSV: a header line "master,slave" (",velocity,acceleration" with
// derivatives), then one row per entry. "," between values with "." as the
// decimal mark, or ";" with "," (what spreadsheets in decimal-comma locales
// read). RFC 4180 (https://www.rfc-editor.org/rfc/rfc4180, "Common Format and
// MIME Type for CSV Files") allows no comments: the description is not in the
// file, the master column states the convention.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

void WriteCsv(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  const bool comma = d.decimalComma;
  const std::string sep = comma ? ";" : ",";
  const bool derivatives = !t.writtenVelocity.empty();
  PutLine(out, "master" + sep + "slave" + (derivatives ? sep + "velocity" + sep + "acceleration" : ""));
  const std::vector<std::int64_t> none;
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::string line = FormatTableValue(t.master[k], t.masterCounts, k, d.master, comma);
    (line += sep) += FormatTableValue(t.position[k], t.positionCounts, k, d.slave, comma);
    if (derivatives) {
      (line += sep) += FormatTableValue(t.velocity[k], none, k, d.slave, comma);
      (line += sep) += FormatTableValue(t.acceleration[k], none, k, d.slave, comma);
    }
    PutLine(out, line);
  }
}

}  // namespace orvane
