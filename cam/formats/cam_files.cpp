#include "cam/formats/cam_files.h"

#include "cam/io/file_set_save.h"

#include <new>
#include <span>

namespace orvane {

SaveResult SaveCamFiles(const std::filesystem::path& camTablePath,
                        const std::array<double, kCamTableSize>& camTable,
                        const CamPointList& points, double masterRange,
                        const std::filesystem::path& pointsFile) {
  try {
    const FileToSave files[] = {
        {camTablePath, [&](TextOut& out) { WriteCamTable(camTable, out); }},
        {RawPointFilePath(camTablePath),
         [&](TextOut& out) { WriteRawPoints(points, masterRange, out); }},
    };
    const std::span<const std::filesystem::path> inputs(&pointsFile, pointsFile.empty() ? 0 : 1);
    FileSetSaveResult saved = SaveFileSet(files, inputs);
    if (saved.ok) return {.ok = true, .error = {}};
    if (saved.committed > 0) saved.error.message += " (the cam table file was saved)";
    return {.ok = false, .error = std::move(saved.error)};
  } catch (const std::bad_alloc&) {  // before anything was written
    return {.ok = false,
            .error = {.message = MessageName(camTablePath) + ": cannot write the file",
                      .detail = "not enough memory"}};
  }
}

}  // namespace orvane
