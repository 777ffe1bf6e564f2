// Lenze Global Drive Cam Loader: the motion profile text, "x y" per line,
// points in ascending x, at least two; a comment may follow the two values
// after a separator and "//".
// Source: Global Drive Cam Loader instruction manual 1.1 EN 05/2005, 4.2.1
//   "Data format of motion profile data",
//   https://manualshelf.com/manual/lenze/global-drive-cam-loader/instruction-manual-english/page-14.html
// A comment is documented only after the values, so the description rides on
// the first lines' ends. Chosen where it is silent: no cap beyond the
// program's own, the points from master 0 to R (inclusive), linear
// interpolation, one space between the values.
#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"

namespace orvane {

void WriteLenze(const DriveExport& e, TextOut& out) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  std::vector<std::string> lines = DescriptionLines(e);
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::string line = FormatTableValue(t.master[k], t.masterCounts, k, d.master) + " " +
                       FormatTableValue(t.position[k], t.positionCounts, k, d.slave);
    if (k < lines.size()) line += " // " + lines[k];
    PutLine(out, line);
  }
}

}  // namespace orvane
