#include "graph/gdi_pens.h"

#include <QLine>
#include <QLineF>
#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/element_geometry.h"
#include "graph/pixel_stamp.h"

namespace orvane {
namespace {

// In pixels for cosmetic pens, in pen widths for wider ones.
QList<qreal> DashPattern(LineType lineType, bool cosmetic) {
  switch (lineType) {
    case LineType::Dash:
      return cosmetic ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case LineType::Dot:
      return cosmetic ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case LineType::DashDot:
      return cosmetic ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case LineType::DashDotDot:
      return cosmetic ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

// A one-pixel line as Qt should draw it. Qt steps from the lower to the higher
// end along the major axis and leaves out the higher end, while LineTo leaves
// out the end it goes to; Qt also gets the ends of such reversed lines wrong
// within a batch. A line going backwards is therefore given to Qt reversed
// and moved one step along itself: the same pixels, the same end left out.
struct ForwardLine {
  QLineF line;
  bool reversed = false;
  int length = 0;  // pixels drawn: steps along the major axis
};

ForwardLine Forward(const GdiSegment& segment) {
  const int dx = segment.dx();
  const int dy = segment.dy();
  const int major = std::abs(dx) < std::abs(dy) ? dy : dx;
  ForwardLine forward{QLineF(QPointF(segment.from), QPointF(segment.to)), false, std::abs(major)};
  if (major < 0) {
    const QPointF step = QPointF(dx, dy) / std::abs(major);
    forward.line = QLineF(QPointF(segment.to) - step, QPointF(segment.from) - step);
    forward.reversed = true;
  }
  return forward;
}

// Every pattern above reads the same backwards once shifted: reflected about
// the last pixel of its first dash. A reversed line starts its pattern there.
qreal ReversedDashOffset(const QList<qreal>& pattern, int length) {
  qreal period = 0;
  for (qreal part : pattern) period += part;
  const qreal offset = std::fmod(pattern.front() - length, period);
  return offset < 0 ? offset + period : offset;
}

void DrawCosmeticLines(QPainter& painter, const std::vector<GdiSegment>& segments, QPen pen) {
  if (pen.style() == Qt::SolidLine) {
    std::vector<QLineF> lines;
    lines.reserve(segments.size());
    for (const GdiSegment& segment : segments) lines.push_back(Forward(segment).line);
    painter.setPen(pen);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    return;
  }
  // Styled lines start their pattern at their own start, one call each.
  const QList<qreal> pattern = pen.dashPattern();
  for (const GdiSegment& segment : segments) {
    const ForwardLine forward = Forward(segment);
    pen.setDashOffset(forward.reversed ? ReversedDashOffset(pattern, forward.length) : 0.0);
    painter.setPen(pen);
    painter.drawLine(forward.line);
  }
}

}  // namespace

QColor ToQColor(COLORREF colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QPen LinePen(LineType lineType, int width, COLORREF colour, qreal patternScale) {
  if (lineType == LineType::None) return QPen(Qt::NoPen);
  const bool cosmetic = width <= 1;
  QPen pen(ToQColor(colour), cosmetic ? 0 : width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  QList<qreal> pattern = DashPattern(lineType, cosmetic);
  if (cosmetic && patternScale != 1.0)
    for (qreal& part : pattern) part = std::max<qreal>(1.0, std::round(part * patternScale));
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

void DrawGdiLines(QPainter& painter, const std::vector<GdiSegment>& segments, const QPen& pen) {
  if (segments.empty() || pen.style() == Qt::NoPen) return;
  const int width = static_cast<int>(pen.widthF());
  const bool raster = IsRasterDevice(painter);
  painter.save();
  painter.setPen(pen);
  if (!raster && width > 1 && pen.style() == Qt::SolidLine) {
    QPen rounded = pen;
    rounded.setCapStyle(Qt::RoundCap);
    painter.setPen(rounded);
  }
  if (width <= 1) {
    DrawCosmeticLines(painter, segments, pen);
  } else {
    std::vector<QLine> lines;
    lines.reserve(segments.size());
    for (const GdiSegment& segment : segments) lines.emplace_back(segment.from, segment.to);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  painter.restore();
  if (!raster || width <= 1 || pen.style() != Qt::SolidLine) return;
  std::vector<QPoint> ends;
  ends.reserve(2 * segments.size());
  for (const GdiSegment& segment : segments) {
    if (ends.empty() || ends.back() != segment.from) ends.push_back(segment.from);
    ends.push_back(segment.to);
  }
  FillStamps(painter, RoundCapStamp(width), ends, pen.color());
}

}  // namespace orvane
