// CODESYS SoftMotion (also Lenze PLC Designer, ABB Automation Builder,
// Schneider Machine Expert): Structured Text declaring a cam table and the
// MC_CAM_REF that points to it.
// Sources: "MC_CAM_REF (FB)",
//   https://content.helpme-codesys.com/en/libs/SM3_Basic/Current/SM3_Basic/DataTypes/CAM/MC_CAM_REF.html
//   (byType, byVarType 6 = LREAL, xStart, xEnd, nElements, byInterpolationQuality 1 = linear,
//   pce; byType 1 = X equidistant, 2 = XY, 3 = XYVA after "SMC_CAM_TYPE (ENUM)");
// "SMC_CAMTable_LREAL_128_1 (STRUCT)",
//   https://content.helpme-codesys.com/en/libs/SM3_Basic/Current/SM3_Basic/DataTypes/CAM/SMC_CAMTable_LREAL_128_1.html
//   (the table runs from the slave at xStart to the slave at xEnd: both ends, so inclusive;
//   the slave scale (fEditorSlaveMax − fEditorSlaveMin) / (fTableSlaveMax − fTableSlaveMin)
//   is 1 here: editor and table ranges are written equal; for a slave period
//   P both are 0 … P, the slave's period in the cam editor).
// Where the pages are silent, chosen: byType as its number (a BYTE in SM3_Basic 4.11);
// types other than the predefined 128 and 256 declared here with the
// predefined ones' fields; the XY table's Table as ARRAY[0..N-1] OF ARRAY[0..1]
// OF LREAL (master, slave); nElements is an INT, so at most 32767 entries;
// pce set by a small program, as ADR is not taken in a declaration.
#include <algorithm>

#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"
#include "cam/formats/number_scan.h"

namespace orvane {
namespace {

enum class CamType { X = 1, XY = 2, XYVA = 3 };

std::string Lreal(double v) { return RealLiteral(FormatShortest(v)); }

std::string TypeName(CamType type, std::size_t n) {
  if (type == CamType::XYVA) return "ARRAY[0.." + std::to_string(n - 1) + "] OF SMC_CAMXYVA";
  return "SMC_CAMTable_LREAL_" + std::to_string(n) + (type == CamType::X ? "_1" : "_2");
}

void WriteCam(const DriveExport& e, TextOut& out, CamType type) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  const std::size_t n = t.size();
  PutComments(out, DescriptionLines(e), "(* ", " *)");
  const std::vector<std::int64_t> none;
  auto value = [&](const std::vector<double>& v, std::size_t k) { return RealLiteral(FormatTableValue(v[k], none, k, d.slave)); };
  auto master = [&](std::size_t k) { return RealLiteral(FormatTableValue(t.master[k], none, k, d.master)); };
  const std::string type_name = TypeName(type, n);
  if (type != CamType::XYVA && n != 128 && n != 256) {
    PutLine(out, "TYPE " + type_name + " :");
    PutLine(out, "STRUCT");
    PutLine(out, type == CamType::X ? "  Table : ARRAY[0.." + std::to_string(n - 1) + "] OF LREAL;"
                                    : "  Table : ARRAY[0.." + std::to_string(n - 1) + "] OF ARRAY[0..1] OF LREAL;");
    for (const char* field : {"fEditorMasterMin", "fEditorMasterMax", "fEditorSlaveMin", "fEditorSlaveMax",
                              "fTableMasterMin", "fTableMasterMax", "fTableSlaveMin", "fTableSlaveMax"}) {
      PutLine(out, std::string("  ") + field + " : LREAL;");
    }
    PutLine(out, "END_STRUCT");
    PutLine(out, "END_TYPE");
  }
  double low = *std::min_element(t.writtenPosition.begin(), t.writtenPosition.end());
  double high = *std::max_element(t.writtenPosition.begin(), t.writtenPosition.end());
  if (!(high > low)) high = low + 1.0;  // a flat cam: any range with scale 1
  if (t.slavePeriod != 0.0) {  // a rotary slave: its range is the period
    low = std::min(0.0, t.slavePeriod);
    high = std::max(0.0, t.slavePeriod);
  }
  const double range = t.masterRange;
  PutLine(out, "VAR_GLOBAL");
  PutLine(out, "  OrvaneCamTable : " + type_name + (type == CamType::XYVA ? " := [" : " := ("));
  if (type == CamType::XYVA) {
    for (std::size_t k = 0; k < n; ++k) {
      PutLine(out, "    (dX := " + master(k) + ", dY := " + value(t.position, k) + ", dV := " +
                       value(t.velocity, k) + ", dA := " + value(t.acceleration, k) + ")" + (k + 1 < n ? "," : ""));
    }
    PutLine(out, "  ];");
  } else {
    PutLine(out, "    Table := [");
    for (std::size_t k = 0; k < n; ++k) {
      const std::string entry = type == CamType::X ? value(t.position, k)
                                                   : "[" + master(k) + ", " + value(t.position, k) + "]";
      PutLine(out, "      " + entry + (k + 1 < n ? "," : ""));
    }
    PutLine(out, "    ],");
    PutLine(out, "    fEditorMasterMin := 0.0, fEditorMasterMax := " + Lreal(range) + ",");
    PutLine(out, "    fEditorSlaveMin := " + Lreal(low) + ", fEditorSlaveMax := " + Lreal(high) + ",");
    PutLine(out, "    fTableMasterMin := 0.0, fTableMasterMax := " + Lreal(range) + ",");
    PutLine(out, "    fTableSlaveMin := " + Lreal(low) + ", fTableSlaveMax := " + Lreal(high) + ");");
  }
  PutLine(out, "  OrvaneCam : MC_CAM_REF := (byType := " + std::to_string(static_cast<int>(type)) +
                   ", byVarType := 6, xStart := 0.0, xEnd := " + Lreal(range) +
                   ", nElements := " + std::to_string(n) + ", byInterpolationQuality := 1);");
  PutLine(out, "END_VAR");
  PutLine(out, "PROGRAM OrvaneCamInit");
  PutLine(out, "OrvaneCam.pce := ADR(OrvaneCamTable);");
  PutLine(out, "END_PROGRAM");
}

}  // namespace

void WriteCodesys(const DriveExport& e, TextOut& out) { WriteCam(e, out, CamType::X); }
void WriteCodesys2d(const DriveExport& e, TextOut& out) { WriteCam(e, out, CamType::XY); }
void WriteCodesysXyva(const DriveExport& e, TextOut& out) { WriteCam(e, out, CamType::XYVA); }

}  // namespace orvane
