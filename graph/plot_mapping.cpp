#include "graph/plot_mapping.h"

#include <cmath>

namespace orvane {

int TruncToPixel(double value) {
  if (std::isnan(value)) return 0;
  if (value >= kPixelLimit) return kPixelLimit;
  if (value <= -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(value);
}

PlotMapping PlotMapping::FromRange(const PixelRect& plot, double xMin, double xMax, double yMin, double yMax) {
  PlotMapping mapping;
  mapping.plot = plot;
  mapping.xMin = xMin;
  mapping.yMin = yMin;
  mapping.yScale = (yMax - yMin) / static_cast<double>(plot.bottom - plot.top);
  mapping.xScale = (xMax - xMin) / static_cast<double>(plot.right - plot.left);
  return mapping;
}

int PlotMapping::MapElementY(const CGraphElement& element, double y) const {
  const double scale =
      (element.m_scaleMax - element.m_scaleMin) / static_cast<double>(plot.bottom - plot.top);
  return plot.bottom - TruncToPixel((y - element.m_scaleMin + element.m_yOffset) / scale);
}

}  // namespace orvane
