// The window's physical view of a profile with a master speed: ω, and the
// slave unit's rates for the labels. Without a speed there is none, and the
// window shows the per-master values as before.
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
  // A per-master derivative of order `power` per second^power, finite.
  double Value(double perMaster, int power) const;
};

std::optional<PhysicalScale> PhysicalScaleOf(const CamProfile& profile);

}  // namespace orvane
