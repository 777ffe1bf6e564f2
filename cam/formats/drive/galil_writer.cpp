// Galil ECAM: the commands that load an electronic cam: EA (the master axis),
// EM (the master's cycle and the slave's change per cycle, in counts), EP m,n
// (m master counts between entries, n the phase shift) and ET[0..N] (the
// slave's positions in counts).
// Source: Galil Optima DMC-1xxx command reference, "EP: Cam table master
//   interval and phase shift", http://wodocs.com/docum/776-galil_motion_control-optcom-93.html
//   (m a positive integer 1 … 32767 master counts; up to 257 points).
// Chosen where it is silent here: master axis A, slave axis B; the table from
// master 0 to the cycle's end (ET[N] at N·m, so inclusive); comments with "'".
#include <cmath>

#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"
#include "cam/formats/number_scan.h"

namespace orvane {

double MasterStepCounts(const TableDescription& d, double range, std::size_t entries) {
  const double intervals = static_cast<double>(d.convention == TableEnds::Inclusive ? entries - 1 : entries);
  return range * d.master.scale / intervals;
}

std::optional<std::string> CheckGalil(const TableDescription& d, double range, std::size_t entries) {
  const double m = MasterStepCounts(d, range, entries);
  if (!(m == std::round(m)) || m < 1.0 || m > 32767.0) {
    return "the master interval EP m must be a whole number of counts from 1 to 32767, not R*scale/(N-1) = " +
           FormatShortest(m);
  }
  return std::nullopt;
}

void WriteGalil(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  const std::size_t n = t.size();
  PutComments(out, DescriptionLines(e), "' ");
  const double m = MasterStepCounts(d, t.masterRange, n);
  const std::int64_t cycle = static_cast<std::int64_t>(m) * static_cast<std::int64_t>(n - 1);
  PutLine(out, "EAA");
  PutLine(out, "EM " + std::to_string(cycle) + "," + std::to_string(t.positionCounts[n - 1] - t.positionCounts[0]));
  PutLine(out, "EP " + std::to_string(static_cast<std::int64_t>(m)) + ",0");
  for (std::size_t k = 0; k < n; ++k) {
    PutLine(out, "ET[" + std::to_string(k) + "]=," + std::to_string(t.positionCounts[k]));
  }
}

}  // namespace orvane
