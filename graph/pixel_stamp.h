// Shapes that are drawn many times at whole-pixel offsets (symbols, the round
// ends of wide lines), rasterised once into horizontal pixel runs and then
// stamped in batches. Antialiasing is off, so a translated shape covers the
// translated pixels: stamping draws exactly what drawing each shape would.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <vector>

#include "graph/graph_element.h"
#include "graph/plot_layout.h"

namespace orvane {

// A symbol in window-system terms: an ellipse or a rectangle in `box` (right
// and bottom exclusive), or filled polygons outlined through their vertices.
struct SymbolShape {
  enum class Kind { None, Ellipse, Rectangle, Polygons };
  Kind kind = Kind::None;
  PixelRect box;
  std::vector<QPolygon> polygons;
};

// The shape of `symbolType` centred on `centre` with half-size `halfSize`
// (0 when negative); Kind::None for type 0 and unknown types.
SymbolShape MakeSymbolShape(SymbolType symbolType, QPoint centre, int halfSize);

// Draws `shape` with the painter's pen and brush, as the window system's
// Ellipse, Rectangle and Polygon would.
void DrawSymbolShape(QPainter& painter, const SymbolShape& shape);

// Horizontal runs of pixels relative to an anchor point.
struct PixelStamp {
  std::vector<QRect> runs;
};

// One symbol at the anchor. Half-size 0 or less draws nothing.
PixelStamp SymbolStamp(SymbolType symbolType, int halfSize);

// The round end of a solid line `penWidth` wide centred on its end point: the
// ellipse in (-w/2, -w/2) .. ((w+1)/2, (w+1)/2), right and bottom exclusive.
PixelStamp RoundCapStamp(int penWidth);

// Fills `stamp` at every anchor in `colour`, clipped to the device and to
// `clip` when given; pen and brush are put back. On an RGB32 image painted
// without transform or clip the pixels are written directly, elsewhere
// through QPainter::drawRects: both give the same picture.
void FillStamps(QPainter& painter, const PixelStamp& stamp, const std::vector<QPoint>& anchors,
                const QColor& colour, const PixelRect* clip = nullptr);

// Whether the painter draws pixels (images, pixmaps, widgets) rather than
// vectors (SVG): only pixels get the window system's exact pixel shapes.
bool IsRasterDevice(const QPainter& painter);

}  // namespace orvane
