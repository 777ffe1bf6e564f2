// The window system's pens, colours and line primitives, mapped onto QPainter
// with antialiasing off.
//
// Pens one pixel wide or less are cosmetic, flat-ended lines whose end pixel
// is not drawn (LineTo); their styles use the window system's cosmetic
// patterns in pixels: dash 18 on 6 off, dot 3/3, dash-dot 9/6/3/6,
// dash-dot-dot 9/3/3/3/3/3. A pattern restarts at every segment, as with each
// LineTo. Wider solid pens draw a flat body plus a round end at both ends of
// every segment; wider styled pens use the same patterns scaled to the width
// (dash 3/1, dot 1/1, ...) with flat ends.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <vector>

#include "graph/graph_element.h"
#include "graph/plot_layout.h"

namespace orvane {

// 0x00BBGGRR to an opaque QColor.
QColor ToQColor(COLORREF colour);

// The pen of an element line type (0..9; other codes are solid), `width`
// pixels (0 and 1 are cosmetic), in `colour`. Type 5, no line, gives Qt::NoPen.
// `patternScale` stretches the cosmetic patterns (device pixels per logical
// pixel), so that a finer picture keeps their rhythm.
QPen LinePen(LineType lineType, int width, COLORREF colour, qreal patternScale = 1.0);

// Rectangle with the painter's brush and a black one-pixel outline covering
// left .. right-1 and top .. bottom-1. A swapped rectangle is put in order;
// one without area draws nothing. Pen and brush are put back.
void DrawGdiRectangle(QPainter& painter, const PixelRect& rect, const QBrush& brush);

// MoveTo/LineTo segments with `pen` (from LinePen). Round ends of wide solid
// pens are added here, as pixels on a raster device and as round caps on a
// vector one (SVG). The painter's pen is put back.
void DrawGdiLines(QPainter& painter, const std::vector<GdiSegment>& segments, const QPen& pen);

}  // namespace orvane
