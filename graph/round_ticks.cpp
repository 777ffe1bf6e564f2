#include "graph/round_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "graph/label_format.h"

namespace orvane {
namespace {

constexpr double kMultipliers[] = {1.0, 2.0, 5.0};
constexpr double kOnEnd = 1e-6;     // of a step: a tick this near an end lies on it
constexpr double kZero = 1e-9;      // of a step: a tick this near zero is zero
constexpr int kMostTicks = 1000;
constexpr int kMostDecimals = 6;
constexpr double kExponentFrom = 1e7;

int Decade(double value) { return static_cast<int>(std::floor(std::log10(value) + 1e-12)); }

}  // namespace

double RoundStep(double span, int most) {
  if (!(span > 0.0) || !std::isfinite(span) || most < 1) return 0.0;
  const double raw = span / most;
  double decade = std::pow(10.0, Decade(raw));
  if (!(decade > 0.0) || !std::isfinite(decade)) return 0.0;
  for (;;) {
    for (double m : kMultipliers)
      if (m * decade * (1.0 + 1e-12) >= raw) return m * decade;
    decade *= 10.0;
  }
}

ValueRange CoverWithRoundTicks(double min, double max, int most) {
  double step = RoundStep(max - min, most);
  ValueRange covered{min, max};
  // Widening may need the next step, whose multiples widen again: until the
  // covered range's own step is the one it was covered with.
  for (int round = 0; round < 8 && step != 0.0; ++round) {
    covered = {std::min(std::floor(min / step + kOnEnd) * step, min), std::max(std::ceil(max / step - kOnEnd) * step, max)};
    const double own = RoundStep(covered.max - covered.min, most);
    if (own <= step) break;
    step = own;
  }
  return covered;
}

RoundTicks MakeRoundTicks(double min, double max, int most) {
  RoundTicks ticks;
  const double step = RoundStep(max - min, most);
  if (step == 0.0) return ticks;
  ticks.step = step;
  const double first = std::ceil(min / step - kOnEnd);
  const double last = std::floor(max / step + kOnEnd);
  if (!(last - first < kMostTicks)) return ticks;
  const bool two = std::fabs(step / std::pow(10.0, Decade(step)) - 2.0) < 1e-9;
  const int minorPerMajor = two ? 4 : 5;
  const double minorStep = step / minorPerMajor;
  for (double k = first; k <= last; ++k) {
    const double value = std::fabs(k) < kZero ? 0.0 : k * step;
    ticks.major.push_back(value);
  }
  const double firstMinor = std::ceil(min / minorStep - kOnEnd);
  const double lastMinor = std::floor(max / minorStep + kOnEnd);
  for (double k = firstMinor; k <= lastMinor && ticks.minor.size() < kMostTicks * 5; ++k) {
    if (std::fmod(k, minorPerMajor) == 0.0) continue;  // under a major
    ticks.minor.push_back(k * minorStep);
  }
  double largest = 0.0;
  for (double v : ticks.major) largest = std::max(largest, std::fabs(v));
  const int decimals = std::max(0, -Decade(step));
  const bool exponent = decimals > kMostDecimals || largest >= kExponentFrom;
  const int significant = largest > 0.0 ? std::clamp(Decade(largest) - Decade(step) + 1, 1, 17) : 1;
  for (double v : ticks.major)
    ticks.labels.push_back(exponent ? FormatExponent(v, significant) : FormatNumber(v, std::chars_format::fixed, decimals));
  return ticks;
}

}  // namespace orvane
