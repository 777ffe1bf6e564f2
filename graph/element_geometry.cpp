#include "graph/element_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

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

namespace {
// The symbol centres of `count` clamped points, point i being pointAt(i),
// visited in ForEachPair's pairs.
template <typename PointAt>
std::vector<QPoint> CentresOf(std::size_t count, PointAt pointAt, const PixelRect& clip) {
  std::vector<QPoint> centres;
  QPoint previous;
  for (std::size_t i = 0; i < count; ++i) {
    const QPoint current = pointAt(i);
    if (i == 0) previous = current;
    if (!OnOneEdge(previous, current, clip) && (centres.empty() || centres.back() != current))
      centres.push_back(current);
    previous = current;
  }
  return centres;
}
}  // namespace

std::vector<QPoint> ComputeSymbolCentres(const std::vector<QPoint>& clamped, const PixelRect& clip) {
  return CentresOf(clamped.size(), [&](std::size_t i) { return clamped[i]; }, clip);
}

std::vector<QPoint> SymbolCentres(const PlotMapping& mapping, const CGraphElement& element, const PixelRect& clip) {
  const std::vector<CElementPoint>& points = element.m_points;
  return CentresOf(
      points.size(),
      [&](std::size_t i) {
        return ClampToClip({mapping.MapX(points[i].m_x), mapping.MapElementY(element, points[i].m_y)}, clip);
      },
      clip);
}

std::pair<std::size_t, std::size_t> VisiblePointRange(const std::vector<CElementPoint>& points, double xMin,
                                                      double xMax) {
  const auto byX = [](const CElementPoint& a, const CElementPoint& b) { return a.m_x < b.m_x; };
  // NaN breaks the order as surely as a step back does.
  const bool ascending = std::is_sorted(points.begin(), points.end(), byX) &&
                         std::none_of(points.begin(), points.end(), [](const CElementPoint& p) { return p.m_x != p.m_x; });
  if (!ascending) return {0, points.size()};
  const auto first = std::lower_bound(points.begin(), points.end(), CElementPoint{xMin, 0.0}, byX);
  const auto last = std::upper_bound(first, points.end(), CElementPoint{xMax, 0.0}, byX);
  const std::size_t begin = static_cast<std::size_t>(first - points.begin());
  const std::size_t end = static_cast<std::size_t>(last - points.begin());
  return {begin > 0 ? begin - 1 : 0, std::min(end + 1, points.size())};
}

std::vector<QPoint> MapUnclamped(const PlotMapping& mapping, const CGraphElement& element, std::size_t first,
                                 std::size_t last) {
  std::vector<QPoint> pixels;
  pixels.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    const CElementPoint& point = element.m_points[i];
    pixels.emplace_back(mapping.MapX(point.m_x), mapping.MapElementY(element, point.m_y));
  }
  return pixels;
}

SymbolPlan ThinCrowdedSymbols(std::vector<QPoint> centres, int halfSize, int plotWidth, int spacing) {
  const long long room = static_cast<long long>(std::max(plotWidth, 0)) / std::max(spacing, 1);
  if (halfSize <= 0 || static_cast<long long>(centres.size()) <= room) return {std::move(centres), halfSize};
  const int half = std::max(halfSize / 2, 1);
  const int apart = 2 * half + 1;
  // Kept symbols by cells `apart` wide: a near one lies in a neighbouring cell.
  std::unordered_map<std::uint64_t, std::vector<QPoint>> cells;
  const auto cellOf = [apart](int x, int y) {
    const auto cx = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(static_cast<double>(x) / apart)));
    const auto cy = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(static_cast<double>(y) / apart)));
    return (static_cast<std::uint64_t>(cx) << 32) | cy;
  };
  const auto nearKept = [&](const QPoint& centre) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const auto cell = cells.find(cellOf(centre.x() + dx * apart, centre.y() + dy * apart));
        if (cell == cells.end()) continue;
        for (const QPoint& kept : cell->second)
          if (std::abs(centre.x() - kept.x()) + std::abs(centre.y() - kept.y()) < apart) return true;
      }
    return false;
  };
  std::vector<QPoint> kept;
  for (const QPoint& centre : centres) {
    if (nearKept(centre)) continue;
    cells[cellOf(centre.x(), centre.y())].push_back(centre);
    kept.push_back(centre);
  }
  return {std::move(kept), half};
}

}  // namespace orvane
