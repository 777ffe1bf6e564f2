// TwinCAT NC camming: a two-column LREAL table (master, slave per row) and
// the MC_CAM_REF that MC_CamTableSelect takes.
// Source: "Data type MC_CAM_REF", https://infosys.beckhoff.com/content/1033/tcplclibmc2_camming/460439563.html
//   (pArray := ADR(table), ArraySize := SIZEOF(table), TableType, NoOfRows = the
//   number of points, NoOfColumns = 2; its example ARRAY[0..360, 0..1] holds
//   both ends of a 360° cycle, so the table is inclusive), and "MC_TableType",
//   https://infosys.beckhoff.com/content/1031/tf5050_tc3_nc_camming/1003794571.html
//   (MC_TABLETYPE_EQUIDISTANT := 10, MC_TABLETYPE_NONEQUIDISTANT := 11).
// Where the pages are silent, chosen: no cap beyond the program's own (the
// rows are a UDINT); the assignments in a program, as ADR is not taken in a
// declaration; a slave period stated as the slave stroke in the comment.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"
#include "cam/formats/number_scan.h"

namespace orvane {

void WriteTwincat(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  const std::size_t n = t.size();
  std::vector<std::string> comments = DescriptionLines(e);
  if (t.slavePeriod != 0.0) {
    comments.push_back("slave stroke per cycle: " + FormatShortest(t.slavePeriod) +
                       " (a cyclic table: the slave turns on by the stroke each cycle)");
  }
  PutComments(out, comments, "(* ", " *)");
  PutLine(out, "VAR_GLOBAL");
  PutLine(out, "  OrvaneCamTable : ARRAY[0.." + std::to_string(n - 1) + ", 0..1] OF LREAL := [");
  for (std::size_t k = 0; k < n; ++k) {
    PutLine(out, "    " + RealLiteral(FormatTableValue(t.master[k], t.masterCounts, k, d.master)) + ", " +
                     RealLiteral(FormatTableValue(t.position[k], t.positionCounts, k, d.slave)) + (k + 1 < n ? "," : ""));
  }
  PutLine(out, "  ];");
  PutLine(out, "  OrvaneCam : MC_CAM_REF;");
  PutLine(out, "END_VAR");
  PutLine(out, "PROGRAM OrvaneCamInit");
  PutLine(out, "OrvaneCam.pArray := ADR(OrvaneCamTable);");
  PutLine(out, "OrvaneCam.ArraySize := SIZEOF(OrvaneCamTable);");
  PutLine(out, std::string("OrvaneCam.TableType := ") +
                   (t.equidistant ? "MC_TABLETYPE_EQUIDISTANT;" : "MC_TABLETYPE_NONEQUIDISTANT;"));
  PutLine(out, "OrvaneCam.NoOfRows := " + std::to_string(n) + ";");
  PutLine(out, "OrvaneCam.NoOfColumns := 2;");
  PutLine(out, "END_PROGRAM");
}

}  // namespace orvane
