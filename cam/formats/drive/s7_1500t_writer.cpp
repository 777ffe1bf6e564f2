// Siemens S7-1500T: an SCL data block source holding
// ARRAY[1..N] OF TO_Cam_Struct_PointData (x, y), the points that
// LCamHdl_CreateCamBasedOnXYPoints turns into a cam of a TO_Cam (at most 1000
// points) or a TO_Cam_10k (at most 10 000).
// Source: the figures and the S7-1500T technology object overview
//   "TOs of S7-1500(T)", Siemens entry ID 109743134
//   (https://www.easymanua.ls/siemens/tia-portal-v14/manual?p=7: TO_Cam defines y = f(x)).
// The search found no page of LCamHdl or TO_Cam_Struct_PointData itself;
// chosen: x and y as LREAL, the points ascending from master 0 to R (both
// ends: inclusive), linear interpolation between them, the DB named
// "OrvaneCamPoints", the data block's start values in its BEGIN section.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

void WriteS71500t(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  const std::size_t n = t.size();
  std::vector<std::string> lines = DescriptionLines(e);
  lines.push_back(n <= 1000 ? "for LCamHdl_CreateCamBasedOnXYPoints with a TO_Cam (at most 1000 points)"
                            : "for LCamHdl_CreateCamBasedOnXYPoints with a TO_Cam_10k (at most 10000 points)");
  PutComments(out, lines, "// ");
  PutLine(out, "DATA_BLOCK \"OrvaneCamPoints\"");
  PutLine(out, "{ S7_Optimized_Access := 'TRUE' }");
  PutLine(out, "VERSION : 0.1");
  PutLine(out, "NON_RETAIN");
  PutLine(out, "   VAR");
  PutLine(out, "      points : Array[1.." + std::to_string(n) + "] of \"TO_Cam_Struct_PointData\";");
  PutLine(out, "   END_VAR");
  PutLine(out, "BEGIN");
  for (std::size_t k = 0; k < n; ++k) {
    const std::string i = std::to_string(k + 1);
    PutLine(out, "   points[" + i + "].x := " + RealLiteral(FormatTableValue(t.master[k], t.masterCounts, k, d.master)) + ";");
    PutLine(out, "   points[" + i + "].y := " + RealLiteral(FormatTableValue(t.position[k], t.positionCounts, k, d.slave)) + ";");
  }
  PutLine(out, "END_DATA_BLOCK");
}

}  // namespace orvane
