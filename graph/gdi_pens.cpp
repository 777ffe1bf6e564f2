#include "graph/gdi_pens.h"

#include <QLineF>
#include <QList>
#include <cstdlib>

#include "graph/element_geometry.h"
#include "graph/pixel_stamp.h"

namespace orvane {
namespace {

// In pixels for cosmetic pens, in pen widths for wider ones.
QList<qreal> DashPattern(int lineType, bool cosmetic) {
  switch (lineType) {
    case kLineDash:
      return cosmetic ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case kLineDot:
      return cosmetic ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case kLineDashDot:
      return cosmetic ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case kLineDashDotDot:
      return cosmetic ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

// Qt draws a one-pixel line from its lower to its higher end along the major
// axis and leaves out the higher end; LineTo leaves out the end it goes to.
// A line drawn backwards is therefore moved one step along itself, which keeps
// the pixels of the line and swaps which end is left out.
QLineF CosmeticLine(const QLine& segment) {
  const int dx = segment.dx();
  const int dy = segment.dy();
  const bool verticalMajor = std::abs(dx) < std::abs(dy);
  const int major = verticalMajor ? dy : dx;
  QLineF line(segment);
  if (major < 0) line.translate(-QPointF(dx, dy) / std::abs(major));
  return line;
}

}  // namespace

QColor ToQColor(COLORREF colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QPen LinePen(int lineType, int width, COLORREF colour) {
  if (lineType == kLineNone) return QPen(Qt::NoPen);
  const bool cosmetic = width <= 1;
  QPen pen(ToQColor(colour), cosmetic ? 0 : width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  const QList<qreal> pattern = DashPattern(lineType, cosmetic);
  if (!pattern.isEmpty()) pen.setDashPattern(pattern);
  return pen;
}

void DrawGdiRectangle(QPainter& painter, const PixelRect& rect, const QBrush& brush) {
  const int left = std::min(rect.left, rect.right);
  const int right = std::max(rect.left, rect.right);
  const int top = std::min(rect.top, rect.bottom);
  const int bottom = std::max(rect.top, rect.bottom);
  if (right == left || bottom == top) return;
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(brush);
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  painter.restore();
}

void DrawGdiLines(QPainter& painter, const std::vector<QLine>& segments, const QPen& pen) {
  if (segments.empty() || pen.style() == Qt::NoPen) return;
  const int width = static_cast<int>(pen.widthF());
  painter.save();
  painter.setPen(pen);
  if (width <= 1) {
    std::vector<QLineF> lines;
    lines.reserve(segments.size());
    for (const QLine& segment : segments) lines.push_back(CosmeticLine(segment));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  } else {
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
  }
  painter.restore();
  if (width <= 1 || pen.style() != Qt::SolidLine) return;
  std::vector<QPoint> ends;
  ends.reserve(2 * segments.size());
  for (const QLine& segment : segments) {
    if (ends.empty() || ends.back() != segment.p1()) ends.push_back(segment.p1());
    ends.push_back(segment.p2());
  }
  FillStamps(painter, RoundCapStamp(width), ends, pen.color());
}

}  // namespace orvane
