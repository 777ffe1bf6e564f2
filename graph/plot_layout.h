// Layout of the graph: where the plot area lies inside the client area.
//
// Pure arithmetic on integers; the caller measures the label texts. Rectangles
// follow the window system's convention: right and bottom lie one past the
// last column and row that a filled rectangle covers.
#pragma once

#include <QPoint>

namespace orvane {

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Moves every side inwards by `inset` (outwards when negative).
  PixelRect Shrunk(int inset) const { return {left + inset, top + inset, right - inset, bottom - inset}; }
  bool operator==(const PixelRect&) const = default;
};

// A MoveTo/LineTo stroke: `from` is drawn, `to` is not (unlike GdiSegment, whose
// drawing includes both ends).
struct GdiSegment {
  QPoint from;
  QPoint to;

  constexpr GdiSegment() = default;
  constexpr GdiSegment(QPoint start, QPoint end) : from(start), to(end) {}
  constexpr GdiSegment(int x1, int y1, int x2, int y2) : from(x1, y1), to(x2, y2) {}
  int dx() const { return to.x() - from.x(); }
  int dy() const { return to.y() - from.y(); }
  friend bool operator==(const GdiSegment& a, const GdiSegment& b) { return a.from == b.from && a.to == b.to; }
};

// Size of a text in pixels; an empty text measures 0 by 0.
struct TextExtent {
  int width = 0;
  int height = 0;
  bool operator==(const TextExtent&) const = default;
};

inline constexpr int kPlotMargin = 15;

// The plot area: 15 pixels from every side of `client`, plus the widest y label
// on the left, half the x label of the range's upper end on the right (that
// label is centred on the right edge), the x label height at the bottom and the
// title height at the top, left and bottom. May come out empty or inverted for
// a small client; callers must cope.
PixelRect CalcPlotRect(const PixelRect& client, int yLabelWidth, TextExtent xMaxLabel, int titleHeight);

}  // namespace orvane
