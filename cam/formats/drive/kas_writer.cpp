// Kollmorgen Automation Suite: the CSV its cam profile import reads:
// "CYCLIC;YES;", "TABLE_BEGIN;;", one "X;Y;SPLINE" row per point, "TABLE_END;;".
// Source: "Import Cam Profile", KAS IDE help
//   (http://webhelp.kollmorgen.com/kas/Content/7.Tools/Cam_Table.htm and its import page):
//   at least 4 spline segments (5 points); on import X and Y are divided by
//   the largest X and Y in the file, then multiplied by the Master/Input and
//   Slave/Output scale and offset by their offsets. KAS fits its own spline
//   through the points.
// The format has no comment: what to set in KAS (scale = the largest value,
// offset 0, so that the points come back as written) is stated beside the
// file (PreparedExport::note). Chosen where it is silent: CYCLIC;YES (a cam
// cycle), the points from master 0 to R (inclusive), and refusing a cam whose
// largest slave is not positive (the import would divide by it).
#include <algorithm>

#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

std::optional<std::string> CheckKasTable(const DriveTable& t) {
  if (!(*std::max_element(t.writtenPosition.begin(), t.writtenPosition.end()) > 0.0)) {
    return "the import divides by the largest slave, which must be positive";
  }
  return std::nullopt;
}

void WriteKas(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  PutLine(out, "CYCLIC;YES;");
  PutLine(out, "TABLE_BEGIN;;");
  for (std::size_t k = 0; k < t.size(); ++k) {
    PutLine(out, FormatTableValue(t.master[k], t.masterCounts, k, d.master) + ";" +
                     FormatTableValue(t.position[k], t.positionCounts, k, d.slave) + ";SPLINE");
  }
  PutLine(out, "TABLE_END;;");
}

}  // namespace orvane
