// Geometry of an element's line and symbols, in pixels of the client area.
//
// Every point is mapped (MapX, MapElementY) and clamped into the clip
// rectangle C, the plot area shrunk by the element's line width:
//   X = max(min(X, C.right), C.left), Y = min(max(Y, C.top), C.bottom).
// Edge rule: a pair of consecutive clamped points with both X on C.left, both
// X on C.right, both Y on C.top or both Y on C.bottom gets no segment, and its
// second point no symbol. The first point is paired with itself.
// There is no true clipping: a run of points beyond one edge becomes one
// segment into the edge and one back out.
#pragma once

#include <QPoint>
#include <cstddef>
#include <utility>
#include <vector>

#include "graph/graph_element.h"
#include "graph/plot_layout.h"
#include "graph/plot_mapping.h"

namespace orvane {

PixelRect ClipRect(const PixelRect& plot, int lineWidth);
QPoint ClampToClip(QPoint point, const PixelRect& clip);
bool OnOneEdge(QPoint previous, QPoint current, const PixelRect& clip);

// The element's points, mapped and clamped, oldest first.
std::vector<QPoint> MapAndClamp(const PlotMapping& mapping, const CGraphElement& element, const PixelRect& clip);

// Bars (type 8) reach down to the row of m_dataMinY limited to C's rows; drop
// lines (type 9) to that row limited only at C.bottom.
int BarBaseline(int row, const PixelRect& clip);
int DropBaseline(int row, const PixelRect& clip);

// What DrawElementLine draws: MoveTo/LineTo segments (end pixel excluded),
// and for type 8 the bars as rectangles (right and bottom exclusive,
// normalised). Segments of zero length draw nothing and are left out, and so
// are repeats of the segment or bar just before, which would draw the same
// pixels again.
struct ElementLineGeometry {
  std::vector<GdiSegment> segments;
  std::vector<PixelRect> bars;
};

// `baselineRow` is MapElementY(element, m_dataMinY), before any limiting.
ElementLineGeometry ComputeElementLine(const std::vector<QPoint>& clamped, const PixelRect& clip, LineType lineType,
                                       int baselineRow);

// Where symbols go: every clamped point that passes the edge rule. A point
// equal to the one kept before it is left out: it would draw the same pixels.
std::vector<QPoint> ComputeSymbolCentres(const std::vector<QPoint>& clamped, const PixelRect& clip);
// The same of the element's points as MapAndClamp maps them, without their
// mapped copy: a symbol per pixel, not per point, is kept.
std::vector<QPoint> SymbolCentres(const PlotMapping& mapping, const CGraphElement& element, const PixelRect& clip);

// A zoomed view clips the elements truly instead of clamping them. Points
// with ascending x give the index range [first, last) of those seen in
// [xMin, xMax] plus one neighbour on each side (whose segments cross into
// view); any other order gives every point.
std::pair<std::size_t, std::size_t> VisiblePointRange(const std::vector<CElementPoint>& points, double xMin,
                                                      double xMax);

// Points first .. last-1 mapped without clamping (pixels limited to
// +-kPixelLimit from the plot area, as MapX does).
std::vector<QPoint> MapUnclamped(const PlotMapping& mapping, const CGraphElement& element, std::size_t first,
                                 std::size_t last);

// More symbols than one per `spacing` pixels of plot width hide the curve:
// they are then drawn at half their size (at least 1) and thinned: in
// plotting order, a symbol is kept when no kept one lies nearer than one
// symbol width (L1 distance 2 * half-size + 1), so none overlap. Fewer
// symbols come back unchanged.
inline constexpr int kCrowdedSymbolSpacing = 3;
struct SymbolPlan {
  std::vector<QPoint> centres;
  int halfSize = 0;
};
SymbolPlan ThinCrowdedSymbols(std::vector<QPoint> centres, int halfSize, int plotWidth, int spacing);

}  // namespace orvane
