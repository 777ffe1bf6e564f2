#include "graph/graph_svg.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "graph/velora_ctrl.h"

namespace orvane {

QByteArray RenderSvg(const CVeloraCtrl& graph, QSize size, const QString& title) {
  return RenderStackedSvg({{&graph, size}}, title);
}

QByteArray RenderStackedSvg(std::initializer_list<SvgPanel> panels, const QString& title) {
  QSize size(0, 0);
  for (const SvgPanel& panel : panels) {
    size = QSize(std::max(size.width(), panel.size.width()), size.height() + panel.size.height());
  }
  return RenderSvgPicture(size, title, [&panels](QPainter& painter, QRect) {
    for (const SvgPanel& panel : panels) {
      panel.graph->Render(painter, panel.size * kSvgUnitsPerPixel, kSvgUnitsPerPixel);
      painter.translate(0, panel.size.height() * kSvgUnitsPerPixel);
    }
  });
}

QByteArray RenderSvgPicture(QSize size, const QString& title, const std::function<void(QPainter&, QRect)>& paint) {
  if (size.isEmpty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size * kSvgUnitsPerPixel));
  generator.setTitle(title);
  {
    QPainter painter;
    if (!painter.begin(&generator)) return {};
    paint(painter, QRect(QPoint(0, 0), size * kSvgUnitsPerPixel));
  }
  return bytes;
}

}  // namespace orvane
