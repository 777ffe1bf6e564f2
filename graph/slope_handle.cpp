#include "graph/slope_handle.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// The element's y units per pixel, as MapElementY divides by.
double ElementYScale(const PlotMapping& mapping, const CGraphElement& element) {
  return (element.m_scaleMax - element.m_scaleMin) / static_cast<double>(mapping.plot.bottom - mapping.plot.top);
}

}  // namespace

std::optional<SlopeHandlePixels> PlaceSlopeHandle(const PlotMapping& mapping, const CGraphElement& element,
                                                  const GraphSlopeHandle& handle, int halfLength) {
  if (!std::isfinite(handle.slope) || !std::isfinite(handle.x) || !std::isfinite(handle.y)) return std::nullopt;
  if (mapping.plot.Width() <= 0 || mapping.plot.Height() <= 0) return std::nullopt;
  const double yScale = ElementYScale(mapping, element);
  if (!(mapping.xScale > 0.0) || !(std::isfinite(yScale) && yScale != 0.0)) return std::nullopt;
  // The direction in pixels: one x unit right, `slope` y units up (pixels grow downwards).
  const double dx = 1.0 / mapping.xScale;
  const double dy = -handle.slope / yScale;
  const double length = std::hypot(dx, dy);
  if (!std::isfinite(length) || length == 0.0) return std::nullopt;
  const int ox = static_cast<int>(std::lround(halfLength * dx / length));
  const int oy = static_cast<int>(std::lround(halfLength * dy / length));
  SlopeHandlePixels pixels;
  pixels.centreX = mapping.MapX(handle.x);
  pixels.centreY = mapping.MapElementY(element, handle.y);
  pixels.tailX = pixels.centreX - ox;
  pixels.tailY = pixels.centreY - oy;
  pixels.gripX = pixels.centreX + ox;
  pixels.gripY = pixels.centreY + oy;
  return pixels;
}

double SlopeTowards(const PlotMapping& mapping, const CGraphElement& element, const GraphSlopeHandle& handle, int x,
                    int y) {
  const int centreX = mapping.MapX(handle.x);
  const int centreY = mapping.MapElementY(element, handle.y);
  const int across = std::max(x - centreX, 1);
  return -(y - centreY) * ElementYScale(mapping, element) / (across * mapping.xScale);
}

}  // namespace orvane
