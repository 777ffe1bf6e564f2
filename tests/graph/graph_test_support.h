// Helpers shared by the graph tests: readable failure output for pixel
// geometry, and colours as the images store them.
#pragma once

#include <QImage>
#include <QPoint>
#include <ostream>

#include "graph/graph_element.h"
#include "graph/plot_layout.h"

namespace orvane {

inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

inline void PrintTo(const TextExtent& e, std::ostream* os) { *os << e.width << "x" << e.height; }

inline void PrintTo(LineType t, std::ostream* os) { *os << "line type " << static_cast<int>(t); }
inline void PrintTo(SymbolType t, std::ostream* os) { *os << "symbol type " << static_cast<int>(t); }

inline void PrintTo(const GdiSegment& s, std::ostream* os) {
  *os << "(" << s.from.x() << ", " << s.from.y() << ") -> (" << s.to.x() << ", " << s.to.y() << ")";
}

}  // namespace orvane

inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }

namespace orvane::testing {

// The window's graphs: 265 x 155 dialog units, about 398 x 252 pixels.
inline constexpr int kWindowGraphWidth = 398;
inline constexpr int kWindowGraphHeight = 252;
// The control's background around the plot area.
inline constexpr COLORREF kFrameColour = 0xBEBEBE;

// A COLORREF (0x00BBGGRR) as QImage::pixel returns it for an RGB32 image.
inline QRgb Rgb(COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The pixel as a COLORREF, so that failures print in the control's terms.
inline COLORREF PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return static_cast<COLORREF>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

}  // namespace orvane::testing
