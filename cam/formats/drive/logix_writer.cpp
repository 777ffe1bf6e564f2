// Rockwell Logix: Structured Text that fills a CAM array (Master, Slave REAL;
// SegmentType 0 = linear) for MCCP to turn into a CAM_PROFILE.
// Source: Logix 5000 Motion Instructions, MOTION-RM002H-EN-P, "Overview of
//   motion-related data types", https://www.easymanua.ls/allen-bradley/1756-controllogix/manual?p=627
//   (CAM: MASTER REAL, SLAVE REAL, Segment Type DINT 0 = linear, 1 = cubic).
// Chosen where it is silent: every segment linear, so the drive runs the
// line between points (MCCP's cubic would fit its own curve); the cap of the
// Kinetix 5100's cam table, 720 points; the points from master 0 to R (both
// ends: inclusive); the tag named OrvaneCam, declared CAM[N] by the user.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

void WriteLogix(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  std::vector<std::string> lines = DescriptionLines(e);
  lines.push_back("the tag: OrvaneCam : CAM[" + std::to_string(t.size()) + "]");
  PutComments(out, lines, "(* ", " *)");
  for (std::size_t k = 0; k < t.size(); ++k) {
    const std::string at = "OrvaneCam[" + std::to_string(k) + "]";
    PutLine(out, at + ".Master := " + RealLiteral(FormatTableValue(t.master[k], t.masterCounts, k, d.master)) + ";");
    PutLine(out, at + ".Slave := " + RealLiteral(FormatTableValue(t.position[k], t.positionCounts, k, d.slave)) + ";");
    PutLine(out, at + ".SegmentType := 0;");
  }
}

}  // namespace orvane
