// The plain cam table: one slave value per line, nothing else (no header: a
// line that is not a number would break every reader of today's file). With
// 1000 periodic entries and six decimals it is byte for byte the cam table
// file Save writes.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

void WriteText(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  for (std::size_t k = 0; k < t.size(); ++k) {
    PutLine(out, FormatTableValue(t.position[k], t.positionCounts, k, e.description.slave));
  }
}

}  // namespace orvane
