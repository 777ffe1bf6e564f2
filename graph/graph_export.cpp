#include "graph/graph_export.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "graph/velora_ctrl.h"

namespace orvane {
namespace {

constexpr qreal kSmallestScale = 0.25;

}  // namespace

qreal PictureScale(const CVeloraCtrl& graph, QSize pixelSize) {
  const QSize client = graph.contentsRect().size();
  if (client.isEmpty() || pixelSize.isEmpty()) return 1.0;
  const qreal fit = std::min(static_cast<qreal>(pixelSize.width()) / client.width(),
                             static_cast<qreal>(pixelSize.height()) / client.height());
  return std::max(fit, kSmallestScale);
}

QByteArray RenderPng(const CVeloraCtrl& graph, QSize pixelSize, qreal scale) {
  if (!(scale > 0.0)) scale = PictureScale(graph, pixelSize);
  QImage image = graph.RenderImage(pixelSize, scale);
  if (image.isNull()) return {};
  // Viewers take the ratio as a physical size; the file holds plain pixels.
  image.setDevicePixelRatio(1.0);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace orvane
