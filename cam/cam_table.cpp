// Placeholder until the computation lands.
#include "cam/cam_table.h"

namespace orvane {
const CamTableResult& CamTableComputer::Compute(const CamPointList&, double, InterpolationType) {
  return result_;
}
CamTableResult ComputeCamTable(const CamPointList&, double, InterpolationType) { return {}; }
}  // namespace orvane
