// Technosoft EasyMotion Studio: the cam table text its CAM Tables Edit imports:
// two columns, the master X and the slave Y, both 32-bit integers in
// internal position units, separated by a tab; X from 0, equally spaced at
// a power of two 1 … 128; at most 8192 points.
// Source: "CAM Tables Edit", https://technosoftmotion.com/ESM-um-html/help_cam_tables_view.htm
// The text holds no comment. Chosen where it is silent: either convention
// (the X column states the masters), linear interpolation.
#include <cmath>

#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"
#include "cam/formats/number_scan.h"

namespace orvane {

std::optional<std::string> CheckTechnosoft(const TableDescription& d, double range, std::size_t entries) {
  const double step = MasterStepCounts(d, range, entries);
  for (double p = 1.0; p <= 128.0; p *= 2.0) {
    if (step == p) return std::nullopt;
  }
  return "the master step must be a power of two from 1 to 128 increments, not R*scale/N = " +
         FormatShortest(step);
}

void WriteTechnosoft(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  for (std::size_t k = 0; k < t.size(); ++k) {
    PutLine(out, std::to_string(t.masterCounts[k]) + "\t" + std::to_string(t.positionCounts[k]));
  }
}

}  // namespace orvane
