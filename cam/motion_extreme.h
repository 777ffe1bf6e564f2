// A figure of the motion analysis: a value and the first master where it is
// reached, per master unit as the velocity samples are.
#pragma once

namespace orvane {

struct MotionExtreme {
  double value = 0.0;
  double master = 0.0;
};

}  // namespace orvane
