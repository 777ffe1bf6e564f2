// The design the autosave tests make, in the test and in the program it kills.
#pragma once

#include "app/cam_document.h"

namespace orvane::testing {

inline CamProfile AutosavedDesign() {
  CamProfile profile;
  profile.points.InsertPoint(0.25, 0.0);
  profile.points.InsertPoint(0.5, 10.0, MotionLaw::ModifiedSine);
  profile.points.InsertPoint(0.75, 10.0);
  profile.masterRange = 360.0;
  profile.interpolation = InterpolationType::SplineClamped;
  profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  profile.limits.acceleration = 5000.0;
  return profile;
}

}  // namespace orvane::testing
