// SEW-EURODRIVE MOVI-C: the curve point file of the "interpolation" function:
// the first line holds n, then n lines "master;slave" in user units.
// Source: "Curve point table", MOVI-C CONTROLLER manual,
//   https://download.sew-eurodrive.com/download/html/27800520/en-EN/31491133835.html,
//   and "Curve point tables", https://download.sew-eurodrive.com/download/html/31988954/en-EN/59467761163.html
//   (ST_PointsList holds 1024 points by default, up to 16383 through the
//   library parameter gc_uMaxNumberOfInterpPoints; linear, cubic or spline
//   interpolation is chosen in the cam description).
// The first line must be n, so the file holds no comment. Chosen: the default
// cap 1024, the points from master 0 to R (inclusive), linear interpolation.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

void WriteSew(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  PutLine(out, std::to_string(t.size()));
  for (std::size_t k = 0; k < t.size(); ++k) {
    PutLine(out, FormatTableValue(t.master[k], t.masterCounts, k, d.master) + ";" +
                     FormatTableValue(t.position[k], t.positionCounts, k, d.slave));
  }
}

}  // namespace orvane
