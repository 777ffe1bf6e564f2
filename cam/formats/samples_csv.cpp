#include "cam/formats/samples_csv.h"

#include <string>

#include "cam/formats/number_scan.h"

namespace orvane {

void WriteSamplesCsv(const ProfileResult& result, const CamProfile& profile, TextOut& out) {
  if (profile.machine) {
    const std::string& slave = profile.machine->slaveUnit;
    const std::string unit = slave.empty() ? std::string("slave units") : slave;
    out.Put("master,position,velocity (" + unit + "/s),acceleration (" + unit + "/s^2),jerk (" + unit + "/s^3)\n");
  } else {
    out.Put(std::string("master,position,velocity,acceleration,jerk\n"));
  }
  const CamTableResult& table = result.Table();
  const PerSecondSamples& rates = result.perSecond;
  std::string line;
  for (int k = 0; k < kCamTableSize; ++k) {
    const double values[5] = {table.sampleMaster[k], table.camTable[k], rates.velocity[k], rates.acceleration[k],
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

}  // namespace orvane
