#include "cam/formats/cam_writers.h"


namespace orvane {

std::filesystem::path RawPointFilePath(const std::filesystem::path& camTablePath) {
  using String = std::filesystem::path::string_type;
  const String pattern = std::filesystem::path(".txt").native();
  const String name = camTablePath.filename().native();
  String stripped;
  stripped.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (name.compare(i, pattern.size(), pattern) == 0) {
      i += pattern.size();
    } else {
      stripped += name[i++];
    }
  }
  stripped += std::filesystem::path("_raw.csv").native();
  std::filesystem::path raw = camTablePath;
  raw.replace_filename(stripped);
  return raw;
}

void WriteCamTable(const std::array<double, kCamTableSize>& camTable, TextOut& out) {
  char line[kFixed6Buffer + 2];
  for (double value : camTable) {
    char* end = WriteFixed6(line, value);
    *end++ = '\r';
    *end++ = '\n';
    out.Put(line, static_cast<std::size_t>(end - line));
  }
}

void WriteRawPoints(const CamPointList& points, double masterRange, TextOut& out) {
  char line[2 * kFixed6Buffer + 4];
  auto put = [&](double master, double slave) {
    char* end = WriteFixed6(line, master);
    *end++ = ',';
    *end++ = ' ';
    end = WriteFixed6(end, slave);
    *end++ = '\r';
    *end++ = '\n';
    out.Put(line, static_cast<std::size_t>(end - line));
  };
  put(0.0, 0.0);  // the head
  for (const CamPointNode& node : points.Points()) put(node.master, node.slave);
  char* end = WriteFixed6(line, masterRange);
  for (char c : {',', ' ', '0', '\r', '\n'}) *end++ = c;
  out.Put(line, static_cast<std::size_t>(end - line));
}

std::string FormatCamTable(const std::array<double, kCamTableSize>& camTable) {
  StringOut out;
  out.text().reserve(camTable.size() * 16);
  WriteCamTable(camTable, out);
  return std::move(out.text());
}

std::string FormatRawPoints(const CamPointList& points, double masterRange) {
  StringOut out;
  out.text().reserve((points.RowCount() + 1) * 32);
  WriteRawPoints(points, masterRange, out);
  return std::move(out.text());
}

}  // namespace orvane
