// A mark the window lays over a graph: a master position (a knot where a
// quantity is unbounded) or an interval (where a limit is exceeded, points
// beyond the master range). Marks change nothing else in the picture.
#pragma once

#include <string>

#include "graph/graph_element.h"

namespace orvane {

struct GraphMarker {
  // Master positions; from == to marks a position, from < to an interval.
  // Anything else (reversed, NaN) is not drawn.
  double from = 0.0;
  double to = 0.0;
  COLORREF colour = 0x0000FF;
  // Short text at the top of the mark; may be empty.
  std::string text;
  bool operator==(const GraphMarker&) const = default;
};

// A horizontal line across the plot area at a y value (a limit), dashed, in
// the y units of the graph's range.
struct GraphLevel {
  double value = 0.0;
  COLORREF colour = 0x0000FF;
  bool operator==(const GraphLevel&) const = default;
};

}  // namespace orvane
