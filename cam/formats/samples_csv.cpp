#include "cam/formats/samples_csv.h"

#include <new>
#include <span>
#include <string>

#include "cam/formats/number_scan.h"
#include "cam/io/file_set_save.h"
#include "cam/io/native_path.h"

namespace orvane {

void WriteSamplesCsv(const ProfileResult& result, const CamProfile& profile, TextOut& out) {
  const auto named = [](const std::string& unit, const char* none) { return unit.empty() ? std::string(none) : unit; };
  if (profile.machine) {
    const std::string master = named(profile.machine->masterUnit, "master units");
    const std::string unit = named(profile.machine->slaveUnit, "slave units");
    out.Put("master (" + master + "),position (" + unit + "),velocity (" + unit + "/s),acceleration (" + unit +
            "/s^2),jerk (" + unit + "/s^3)\n");
  } else {
    out.Put(std::string("master (master units),position (slave units),velocity (slave units/master unit),"
                        "acceleration (slave units/master unit^2),jerk (slave units/master unit^3)\n"));
  }
  const CamTableResult& table = result.Table();
  const PerSecondSamples& rates = result.perSecond;
  std::string line;
  for (int k = 0; k < kCamTableSize; ++k) {
    // k·R/1000 computed at once, not a sum of steps: 0.009, not 0.009000000000000001.
    const double master = static_cast<double>(k) * profile.masterRange / static_cast<double>(kCamTableSize);
    const double values[5] = {master, table.camTable[k], rates.velocity[k], rates.acceleration[k],
                              rates.jerk[k]};
    line.clear();
    for (int i = 0; i < 5; ++i) {
      if (i > 0) line += ',';
      line += FormatShortest(values[i]);
    }
    line += '\n';
    out.Put(line);
  }
}

SaveResult SaveSamplesCsv(const std::filesystem::path& path, const ProfileResult& result, const CamProfile& profile,
                          const std::filesystem::path& input) {
  try {
    const FileToSave files[] = {{path, [&](TextOut& out) { WriteSamplesCsv(result, profile, out); }}};
    FileSetSaveResult saved = SaveFileSet(files, std::span<const std::filesystem::path>(&input, input.empty() ? 0 : 1));
    if (saved.ok) return {.ok = true, .error = {}};
    return {.ok = false, .error = std::move(saved.error)};
  } catch (const std::bad_alloc&) {  // before anything was written
    return {.ok = false,
            .error = {.message = MessageName(path) + ": cannot write the file", .detail = "not enough memory"}};
  }
}

}  // namespace orvane
