// The window's physical view of a profile with a master speed: ω, and the
// slave unit's rates for the labels. Without a speed there is none, and the
// window shows the per-master values as before. The values themselves come
// converted in the document's ProfileResult.
#pragma once

#include <QString>
#include <optional>

#include "cam/cam_profile.h"

namespace orvane {

struct PhysicalScale {
  double omega = 0.0;  // master units per second
  QString slaveUnit;   // "slave units" when the machine names none

  // "mm/s", "mm/s²", "mm/s³" for the derivatives of order 1..3.
  QString RateUnit(int power) const;
};

std::optional<PhysicalScale> PhysicalScaleOf(const CamProfile& profile);

}  // namespace orvane
