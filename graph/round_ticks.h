// Round axis ticks, the view's alternative to the fixed ten divisions: ticks
// at a 1-2-5 step (1, 2 or 5 times a power of ten), labels with the decimals
// that step needs. Pure arithmetic; locale-free texts ("." always).
//
// Contract:
// - RoundStep(span, most): the smallest 1-2-5 step that divides `span` into
//   at most `most` steps; 0 for a span that is not a positive finite number
//   or a `most` below 1.
// - CoverWithRoundTicks: the range widened outwards to the nearest multiples
//   of a round step that is also the widened range's own (MakeRoundTicks of
//   it then has ticks on both ends); unchanged where there is no step.
// - MakeRoundTicks: every multiple k·step inside [min, max] (a tick within a
//   millionth of a step of an end counts as on it), computed as k·step so that
//   no sum drifts; minors at a fifth of the step (a quarter for a step of 2);
//   a tick within 1e-9 steps of zero is zero. Labels: fixed point with as many
//   decimals as the step has (0.25 -> 2, 50 -> 0), or, below 1e-6 and from
//   1e7 on, the exponent form with the significant digits the step needs.
//   Nothing for a range without a step; at most 1000 ticks.
#pragma once

#include <string>
#include <vector>

#include "graph/view_range.h"

namespace orvane {

inline constexpr int kRoundTickCount = 10;

double RoundStep(double span, int most = kRoundTickCount);
ValueRange CoverWithRoundTicks(double min, double max, int most = kRoundTickCount);

struct RoundTicks {
  double step = 0.0;
  std::vector<double> major, minor;  // ascending
  std::vector<std::string> labels;   // one per major
};
RoundTicks MakeRoundTicks(double min, double max, int most = kRoundTickCount);

}  // namespace orvane
