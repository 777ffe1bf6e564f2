// A slope handle: a short line through a point of an element along a slope,
// ending in a square grip that a drag turns. Its geometry is a function of
// the mapping alone, so that the picture and a hit test agree.
//
// The slope is in the element's y units per x unit (data units); the line is
// `halfLength` pixels each way from the point, its grip at the right end
// (x grows along it). A slope that is not finite draws nothing.
#pragma once

#include <optional>

#include "graph/graph_element.h"
#include "graph/plot_mapping.h"

namespace orvane {

struct GraphSlopeHandle {
  short element = 0;        // whose scale maps y
  double x = 0.0, y = 0.0;  // the point
  double slope = 0.0;
  COLORREF colour = 0xFF0000;
  bool operator==(const GraphSlopeHandle&) const = default;
};

// Pixel lengths of a handle at ratio 1.
inline constexpr int kSlopeHandleHalfLength = 28;
inline constexpr int kSlopeGripHalfSize = 3;
// Wide enough to show over the position curve (2), which it touches.
inline constexpr int kSlopeHandleWidth = 2;

struct SlopeHandlePixels {
  int centreX = 0, centreY = 0;
  int tailX = 0, tailY = 0;  // the left end
  int gripX = 0, gripY = 0;  // the right end, the grip's centre
};

// Where the handle lies under `mapping`, y by `element`'s scale; none for a
// slope or a point that is not finite, or a plot area of no size.
std::optional<SlopeHandlePixels> PlaceSlopeHandle(const PlotMapping& mapping, const CGraphElement& element,
                                                  const GraphSlopeHandle& handle, int halfLength);

// The slope from the handle's point to the pixel (x, y): the drag's reading.
// A pixel at or left of the point reads as one pixel right of it, so that the
// slope stays finite and the grip stays on its side.
double SlopeTowards(const PlotMapping& mapping, const CGraphElement& element, const GraphSlopeHandle& handle, int x,
                    int y);

}  // namespace orvane
