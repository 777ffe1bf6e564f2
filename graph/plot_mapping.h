// Mapping from data coordinates to pixels of the client area.
//
// MapX(x) = plot.left + trunc((x - xMin) / xScale)
// MapY(y) = plot.bottom - trunc((y - yMin) / yScale)
// MapElementY(e, y) = plot.bottom - trunc((y - e.scaleMin + e.yOffset) / s),
//   s = (e.scaleMax - e.scaleMin) / (plot.bottom - plot.top)
// evaluated in double precision in exactly this order; scales are data units
// per pixel. Range ends go through the formulas like any value, so MapX(xMax)
// may fall one pixel short of plot.right.
//
// trunc never has undefined behaviour: a quotient beyond +-kPixelLimit
// (infinite ones included, as from a plot area of zero size) is clamped
// there before truncation, and NaN truncates to 0, i.e. maps to plot.left or
// plot.bottom.
#pragma once

#include "graph/graph_element.h"
#include "graph/plot_layout.h"

namespace orvane {

inline constexpr int kPixelLimit = 1 << 22;

// Truncation toward zero of a pixel offset, clamped to +-kPixelLimit; NaN gives 0.
int TruncToPixel(double value);

struct PlotMapping {
  PixelRect plot;
  double xMin = 0.0;
  double yMin = 0.0;
  double xScale = 0.0;  // data units per pixel
  double yScale = 0.0;

  // Scales from the visible range and the plot area, as every paint recomputes them.
  static PlotMapping FromRange(const PixelRect& plot, double xMin, double xMax, double yMin, double yMax);

  int MapX(double x) const { return plot.left + TruncToPixel((x - xMin) / xScale); }
  int MapY(double y) const { return plot.bottom - TruncToPixel((y - yMin) / yScale); }
  int MapElementY(const CGraphElement& element, double y) const;

  // The data x at the left edge of `column`, as a hit test reads it back.
  double DataX(int column) const { return xMin + (column - plot.left) * xScale; }
};

}  // namespace orvane
