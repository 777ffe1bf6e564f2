#include "graph/pixel_stamp.h"

#include <QImage>
#include <QPaintEngine>
#include <algorithm>

namespace orvane {
namespace {

// Anchors stamped per drawRects call: bounds the scratch memory for 10^5 symbols.
constexpr std::size_t kAnchorsPerBatch = 4096;

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1); }

// Rasterises `draw` (given the painter, drawing around (0, 0)) into runs; the
// shape must lie within `reach` pixels of the anchor.
template <typename Draw>
PixelStamp Rasterise(int reach, Draw draw) {
  const int side = 2 * reach + 3;
  const int origin = reach + 1;
  QImage mask(side, side, QImage::Format_RGB32);
  if (mask.isNull()) return {};
  mask.fill(Qt::black);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(origin, origin);
    painter.setPen(QPen(Qt::white, 0));
    painter.setBrush(Qt::white);
    draw(painter);
  }
  PixelStamp stamp;
  for (int y = 0; y < side; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < side;) {
      if (qRed(row[x]) == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < side && qRed(row[x]) != 0) ++x;
      stamp.runs.emplace_back(start - origin, y - origin, x - start, 1);
    }
  }
  return stamp;
}

// Writes the stamps straight into the pixels of an RGB32 image that is painted
// without transform or clip: the raster engine draws synchronously, so the
// layers keep their order, and 10^5 symbols cost a fill each instead of a
// round through the paint engine per run. Returns false for any other device.
bool FillStampsInImage(QPainter& painter, const PixelStamp& stamp, const std::vector<QPoint>& anchors,
                       const QColor& colour, const PixelRect* clip) {
  QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 || !painter.deviceTransform().isIdentity() || painter.hasClipping() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || colour.alpha() != 255)
    return false;
  const QRgb pixel = colour.rgba();
  const int left = clip != nullptr ? std::max(clip->left, 0) : 0;
  const int top = clip != nullptr ? std::max(clip->top, 0) : 0;
  const int width = clip != nullptr ? std::min(clip->right, image->width()) : image->width();
  const int height = clip != nullptr ? std::min(clip->bottom, image->height()) : image->height();
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  for (const QPoint& anchor : anchors) {
    for (const QRect& run : stamp.runs) {
      const int y = run.top() + anchor.y();
      if (y < top || y >= height) continue;
      const int first = std::max(run.left() + anchor.x(), left);
      const int last = std::min(run.right() + anchor.x(), width - 1);
      if (first > last) continue;
      auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
      std::fill(row + first, row + last + 1, pixel);
    }
  }
  return true;
}

}  // namespace

SymbolShape MakeSymbolShape(SymbolType symbolType, QPoint centre, int halfSize) {
  const int r = std::max(halfSize, 0);
  const int x = centre.x();
  const int y = centre.y();
  const int left = x - r;
  const int top = y - r;
  const int right = x + r;
  const int bottom = y + r;
  const int h = r / 2;
  SymbolShape shape;
  shape.box = {left, top, right, bottom};
  auto polygons = [&shape](std::initializer_list<QPolygon> list) {
    shape.kind = SymbolShape::Kind::Polygons;
    shape.polygons.assign(list);
  };
  switch (symbolType) {
    case SymbolType::Circle:
      shape.kind = SymbolShape::Kind::Ellipse;
      break;
    case SymbolType::Square:
      shape.kind = SymbolShape::Kind::Rectangle;
      break;
    case SymbolType::Diamond:
      polygons({QPolygon({{x, top}, {right, y}, {x, bottom}, {left, y}})});
      break;
    case SymbolType::Triangles:
      polygons({QPolygon({{x, top}, {x + h, y + h}, {x - h, bottom}}),
                QPolygon({{left, y - h}, {x + h, y}, {right, bottom}}),
                QPolygon({{x - h, y - h}, {right, y - h}, {x - h, bottom}})});
      break;
    case SymbolType::TriangleDown:
      polygons({QPolygon({{left, top}, {right, top}, {x, bottom}})});
      break;
    case SymbolType::TriangleUp:
      polygons({QPolygon({{x, top}, {right, bottom}, {left, bottom}})});
      break;
    case SymbolType::TriangleLeft:
      polygons({QPolygon({{right - 1, top}, {left, y}, {right - 1, bottom}})});
      break;
    case SymbolType::TriangleRight:
      polygons({QPolygon({{left, top}, {right, y}, {left, bottom}})});
      break;
    default:
      break;
  }
  return shape;
}

void DrawSymbolShape(QPainter& painter, const SymbolShape& shape) {
  // Ellipse and Rectangle cover left .. right-1; QRect's right is inclusive.
  const bool boxHasArea = shape.box.Width() > 0 && shape.box.Height() > 0;
  switch (shape.kind) {
    case SymbolShape::Kind::Ellipse:
      if (boxHasArea) painter.drawEllipse(ToQRect(shape.box));
      break;
    case SymbolShape::Kind::Rectangle:
      if (boxHasArea) painter.drawRect(ToQRect(shape.box));
      break;
    case SymbolShape::Kind::Polygons:
      for (const QPolygon& polygon : shape.polygons) painter.drawPolygon(polygon);
      break;
    case SymbolShape::Kind::None:
      break;
  }
}

PixelStamp SymbolStamp(SymbolType symbolType, int halfSize) {
  if (halfSize <= 0) return {};
  const SymbolShape shape = MakeSymbolShape(symbolType, {0, 0}, halfSize);
  return Rasterise(halfSize, [&shape](QPainter& painter) { DrawSymbolShape(painter, shape); });
}

PixelStamp RoundCapStamp(int penWidth) {
  if (penWidth <= 1) return {};
  const PixelRect box{-penWidth / 2, -penWidth / 2, (penWidth + 1) / 2, (penWidth + 1) / 2};
  return Rasterise(penWidth, [&box](QPainter& painter) { painter.drawEllipse(ToQRect(box)); });
}

bool IsRasterDevice(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine != nullptr && engine->type() == QPaintEngine::Raster;
}

void FillStamps(QPainter& painter, const PixelStamp& stamp, const std::vector<QPoint>& anchors,
                const QColor& colour, const PixelRect* clip) {
  if (stamp.runs.empty() || anchors.empty()) return;
  if (FillStampsInImage(painter, stamp, anchors, colour, clip)) return;
  painter.save();
  if (clip != nullptr) painter.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()), Qt::IntersectClip);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  std::vector<QRect> batch;
  batch.reserve(std::min(anchors.size(), kAnchorsPerBatch) * stamp.runs.size());
  for (std::size_t first = 0; first < anchors.size(); first += kAnchorsPerBatch) {
    batch.clear();
    const std::size_t last = std::min(anchors.size(), first + kAnchorsPerBatch);
    for (std::size_t i = first; i < last; ++i)
      for (const QRect& run : stamp.runs) batch.push_back(run.translated(anchors[i]));
    painter.drawRects(batch.data(), static_cast<int>(batch.size()));
  }
  painter.restore();
}

}  // namespace orvane
