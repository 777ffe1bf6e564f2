/*
 * Each function works out a new pair of ends from its arguments alone, so calls share no state and
 * need no order.
 */
#include "graph/view_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr double kFlatMargin = 0.05;
constexpr double kFlatMarginAtZero = 1.0;
// Below this a margin's scale (per pixel) would underflow.
constexpr double kSmallestMargin = 1e-290;
constexpr double kMarginShare = 0.05;
constexpr double kLargest = std::numeric_limits<double>::max();

}  // namespace

ValueRange WithMargins(double min, double max) {
  const double span = max - min;
  // A span that overflows to infinity is avoided by scaling each end first: -1.7e308 and 1.7e308
  // give a margin of about 1.7e307.
  const double margin = std::isfinite(span) ? span * kMarginShare : max * kMarginShare - min * kMarginShare;
  return {std::clamp(min - margin, -kLargest, kLargest), std::clamp(max + margin, -kLargest, kLargest)};
}

ValueRange WidenFlatRange(double min, double max) {
  // NaN differs from itself and leaves by the first test; equal infinities need the second.
  if (min != max || !std::isfinite(min)) return {min, max};
  const double margin = kFlatMargin * std::fabs(min);
  if (margin < kSmallestMargin) return {min - kFlatMarginAtZero, min + kFlatMarginAtZero};
  return {min - margin, min + margin};
}

ValueRange ZoomRange(double min, double max, double anchor, double factor) {
  // Zooming 0..10 around 4 by 0.5 gives 2..7.
  return {anchor - (anchor - min) * factor, anchor + (max - anchor) * factor};
}

}  // namespace orvane
