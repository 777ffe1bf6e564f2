#include "graph/element_geometry.h"

#include <algorithm>

namespace orvane {
namespace {

// A segment of zero length draws nothing; one equal to the segment just
// before it draws the same pixels again (many points share a pixel).
void AddSegment(std::vector<GdiSegment>& segments, QPoint from, QPoint to) {
  if (from == to) return;
  const GdiSegment segment(from, to);
  if (segments.empty() || segments.back() != segment) segments.push_back(segment);
}

void AddBar(std::vector<PixelRect>& bars, QPoint previous, QPoint current, int baseline) {
  const PixelRect bar{std::min(previous.x(), current.x()), std::min(previous.y(), baseline),
                      std::max(previous.x(), current.x()), std::max(previous.y(), baseline)};
  if (bar.Width() > 0 && bar.Height() > 0 && (bars.empty() || !(bars.back() == bar))) bars.push_back(bar);
}

// Visits the pairs (p0, p0), (p0, p1), (p1, p2), ...: the first point is
// visited twice, paired with itself.
template <typename Visit>
void ForEachPair(const std::vector<QPoint>& points, Visit visit) {
  if (points.empty()) return;
  visit(points.front(), points.front());
  for (std::size_t i = 1; i < points.size(); ++i) visit(points[i - 1], points[i]);
}

}  // namespace

PixelRect ClipRect(const PixelRect& plot, int lineWidth) {
  // Any width beyond the pixel limit turns the rectangle inside out all the
  // same; limiting it keeps the sums in range.
  return plot.Shrunk(std::clamp(lineWidth, -kPixelLimit, kPixelLimit));
}

QPoint ClampToClip(QPoint point, const PixelRect& clip) {
  const int x = std::max(std::min(point.x(), clip.right), clip.left);
  const int y = std::min(std::max(point.y(), clip.top), clip.bottom);
  return {x, y};
}

bool OnOneEdge(QPoint previous, QPoint current, const PixelRect& clip) {
  return (previous.x() == clip.right && current.x() == clip.right) ||
         (previous.x() == clip.left && current.x() == clip.left) ||
         (previous.y() == clip.top && current.y() == clip.top) ||
         (previous.y() == clip.bottom && current.y() == clip.bottom);
}

std::vector<QPoint> MapAndClamp(const PlotMapping& mapping, const CGraphElement& element, const PixelRect& clip) {
  std::vector<QPoint> pixels;
  pixels.reserve(element.m_points.size());
  for (const CElementPoint& point : element.m_points)
    pixels.push_back(ClampToClip({mapping.MapX(point.m_x), mapping.MapElementY(element, point.m_y)}, clip));
  return pixels;
}

int BarBaseline(int row, const PixelRect& clip) { return std::min(std::max(row, clip.top), clip.bottom); }

int DropBaseline(int row, const PixelRect& clip) { return std::min(row, clip.bottom); }

ElementLineGeometry ComputeElementLine(const std::vector<QPoint>& clamped, const PixelRect& clip, LineType lineType,
                                       int baselineRow) {
  ElementLineGeometry geometry;
  const int barBase = BarBaseline(baselineRow, clip);
  const int dropBase = DropBaseline(baselineRow, clip);
  ForEachPair(clamped, [&](QPoint previous, QPoint current) {
    const QPoint dropEnd(current.x(), dropBase);
    if (OnOneEdge(previous, current, clip)) {
      if (lineType == LineType::Bar) AddBar(geometry.bars, previous, current, barBase);
      if (lineType == LineType::Drop) AddSegment(geometry.segments, current, dropEnd);
      return;
    }
    switch (lineType) {
      case LineType::StepHorizontalFirst:
        AddSegment(geometry.segments, previous, {current.x(), previous.y()});
        AddSegment(geometry.segments, {current.x(), previous.y()}, current);
        break;
      case LineType::StepVerticalFirst:
        AddSegment(geometry.segments, previous, {previous.x(), current.y()});
        AddSegment(geometry.segments, {previous.x(), current.y()}, current);
        break;
      case LineType::Bar:
        AddBar(geometry.bars, previous, current, barBase);
        break;
      case LineType::Drop:
        AddSegment(geometry.segments, previous, current);
        AddSegment(geometry.segments, current, dropEnd);
        break;
      default:
        AddSegment(geometry.segments, previous, current);
        break;
    }
  });
  return geometry;
}

std::vector<QPoint> ComputeSymbolCentres(const std::vector<QPoint>& clamped, const PixelRect& clip) {
  std::vector<QPoint> centres;
  ForEachPair(clamped, [&](QPoint previous, QPoint current) {
    if (!OnOneEdge(previous, current, clip) && (centres.empty() || centres.back() != current))
      centres.push_back(current);
  });
  return centres;
}

}  // namespace orvane
