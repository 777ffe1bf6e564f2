// Draws the application icon, a cam profile on a small plot, into
// orvane-<size>.png for every size the resources hold. Run once by hand
// (`orvane_make_icons <output dir>`); the PNGs are committed beside it.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/app_icon.h"

namespace {

// Rise, dwell, return: cycloidal motion, the textbook cam profile.
double CamProfile(double x) {
  auto cycloidal = [](double u) { return u - std::sin(2 * std::numbers::pi * u) / (2 * std::numbers::pi); };
  if (x < 0.1) return 0.0;
  if (x < 0.42) return cycloidal((x - 0.1) / 0.32);
  if (x < 0.58) return 1.0;
  if (x < 0.9) return 1.0 - cycloidal((x - 0.58) / 0.32);
  return 0.0;
}

void DrawDiamond(QPainter& p, QPointF c, double r) {
  const QPointF v[] = {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
  p.drawPolygon(v, 4);
}

QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  const double s = size;
  const double margin = size <= 16 ? 0.5 : s * 0.04;
  const QRectF card(margin, margin, s - 2 * margin, s - 2 * margin);
  const double radius = s * 0.16;

  QLinearGradient frame(card.topLeft(), card.bottomLeft());
  frame.setColorAt(0, QColor(0x2E, 0x5E, 0x93));
  frame.setColorAt(1, QColor(0x1B, 0x3A, 0x60));
  p.setPen(Qt::NoPen);
  p.setBrush(frame);
  p.drawRoundedRect(card, radius, radius);

  const double inset = size <= 16 ? 2.0 : s * 0.11;
  const QRectF plot = card.adjusted(inset, inset, -inset, -inset);
  p.setBrush(Qt::white);
  p.drawRoundedRect(plot, radius * 0.35, radius * 0.35);

  if (size >= 32) {
    QPen grid(QColor(0xC8, 0xD2, 0xDE), std::max(1.0, s / 128));
    grid.setStyle(size >= 48 ? Qt::DotLine : Qt::SolidLine);
    p.setPen(grid);
    for (int i = 1; i < 4; ++i) {
      const double gx = plot.left() + plot.width() * i / 4;
      const double gy = plot.top() + plot.height() * i / 4;
      p.drawLine(QPointF(gx, plot.top()), QPointF(gx, plot.bottom()));
      p.drawLine(QPointF(plot.left(), gy), QPointF(plot.right(), gy));
    }
  }

  // Data area inside the plot, so the curve's thick pen stays clear of the edges.
  const double pad = std::max(1.5, plot.width() * 0.08);
  const QRectF data = plot.adjusted(pad, pad, -pad, -pad);
  auto toPixel = [&](double x, double y) {
    return QPointF(data.left() + x * data.width(), data.bottom() - y * data.height());
  };

  QPainterPath curve;
  curve.moveTo(toPixel(0, 0));
  constexpr int kSteps = 200;
  for (int i = 1; i <= kSteps; ++i) {
    const double x = double(i) / kSteps;
    curve.lineTo(toPixel(x, CamProfile(x)));
  }
  QPen curvePen(QColor(0xD3, 0x2F, 0x2F), std::max(1.3, s * (size >= 48 ? 0.05 : 0.07)));
  curvePen.setJoinStyle(Qt::RoundJoin);
  curvePen.setCapStyle(Qt::RoundCap);
  p.setPen(curvePen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);

  if (size >= 24) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x4F, 0xC8));
    const double r = std::max(2.0, s * 0.065);
    for (double x : {0.1, 0.42, 0.58, 0.9}) DrawDiamond(p, toPixel(x, CamProfile(x)), r);
  }
  p.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvane_make_icons OUTPUT_DIR\n");
    return 2;
  }
  for (int size : orvane::kIconSizes) {
    const QString path = QStringLiteral("%1/orvane-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    if (!DrawIcon(size).save(path)) {
      std::fprintf(stderr, "orvane_make_icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
