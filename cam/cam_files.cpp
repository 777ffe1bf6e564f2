// Placeholder until the formats land.
#include "cam/cam_files.h"

namespace orvane {
LoadResult ParsePoints(std::string_view, std::string_view) { return {}; }
LoadResult LoadPointsFile(const std::filesystem::path&) { return {}; }
std::filesystem::path RawPointFilePath(const std::filesystem::path& p) { return p; }
std::string FormatCamTable(const std::array<double, kCamTableSize>&) { return {}; }
std::string FormatRawPoints(const CamPointList&, double) { return {}; }
SaveResult SaveCamFiles(const std::filesystem::path&, const std::array<double, kCamTableSize>&,
                        const CamPointList&, double) {
  return {};
}
}  // namespace orvane
