// Value ranges as the graphs show them: extremes with margins, a flat range
// widened so that its line can be seen, and a master range zoomed around a
// fixed point.
// Plain arithmetic; no input is refused.
#pragma once

namespace orvane {

struct ValueRange {
  double min = 0.0;
  double max = 0.0;
  bool operator==(const ValueRange&) const = default;
};

// A range of zero height [v, v] becomes v -+ 5 % of |v|, or v -+ 1 where
// |v| is 0 or too small for a scale (below 1e-289); any other pair, NaN
// included, comes back as it is.
ValueRange WidenFlatRange(double min, double max);

// [min, max] with 5 % of its span beyond either end, also where the span
// itself exceeds the double range; saturated at the largest finite double of
// each sign, so that finite extremes always give a graph a finite range.
ValueRange WithMargins(double min, double max);

// [min, max] scaled by `factor` (below 1 zooms in) around `anchor`, which
// keeps its place: anchor - (anchor - min) * factor .. anchor + (max - anchor) * factor.
ValueRange ZoomRange(double min, double max, double anchor, double factor);

}  // namespace orvane
