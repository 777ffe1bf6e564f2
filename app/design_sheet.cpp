#include "app/design_sheet.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "graph/pixel_stamp.h"
#include "graph/velora_ctrl.h"

namespace orvane {
namespace {

// Logical pixels: the title's line, each further line of text above the
// graphs, the strip left of the graphs for the rotated slave axis names, the
// line below each graph for the master axis name.
constexpr qreal kTitleLine = 24;
constexpr qreal kInfoLine = 15;
constexpr qreal kNameStrip = 18;
constexpr qreal kNameLine = 16;
constexpr qreal kSmallestScale = 0.25;
constexpr int kTitlePixels = 16;
constexpr int kTextPixels = 11;
constexpr int kNamePixels = 12;
// The sheet: its margin, the share of its height the graphs take, a table row.
constexpr qreal kSheetMargin = 40;
constexpr qreal kSheetGraphShare = 0.62;
constexpr qreal kTableGap = 16;
constexpr qreal kTableRow = 16;

QFont SheetFont(qreal pixels, bool bold = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  return font;
}

int Floor(qreal value) { return static_cast<int>(std::floor(value)); }

qreal HeaderLogical(const SheetTexts& texts) {
  const int lines = static_cast<int>(texts.verdicts.size()) + (texts.speed.isEmpty() ? 0 : 1);
  return kTitleLine + kInfoLine * lines;
}

void DrawGraph(QPainter& painter, const CVeloraCtrl& graph, QRect placed, qreal scale) {
  if (placed.isEmpty()) return;
  if (IsRasterDevice(painter)) {
    QImage image = graph.RenderImage(placed.size(), scale);
    if (image.isNull()) return;
    image.setDevicePixelRatio(1.0);
    painter.drawImage(placed.topLeft(), image);
    return;
  }
  painter.save();
  painter.translate(placed.topLeft());
  graph.Render(painter, placed.size(), scale);
  painter.restore();
}

// One line of text in `box`, cut with an ellipsis only where it cannot fit.
void DrawLine(QPainter& painter, QRect box, const QString& text, Qt::Alignment align) {
  const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
  painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// A slave axis name, read from the bottom up, centred beside `graph`.
void DrawSideName(QPainter& painter, QRect strip, const QString& text) {
  painter.save();
  painter.translate(strip.center().x() + 1, strip.center().y() + 1);
  painter.rotate(-90);
  DrawLine(painter, QRect(-strip.height() / 2, -strip.width() / 2, strip.height(), strip.width()), text,
           Qt::AlignHCenter);
  painter.restore();
}

}  // namespace

QSize GraphsPictureSize(const GraphPair& graphs, const SheetTexts& texts) {
  const int width = std::max(graphs.upperScreen.width(), graphs.lowerScreen.width());
  const int height = graphs.upperScreen.height() + graphs.lowerScreen.height();
  return {static_cast<int>(std::ceil(kNameStrip)) + width,
          static_cast<int>(std::ceil(HeaderLogical(texts) + 2 * kNameLine)) + height};
}

GraphPlacement PlaceGraphsPicture(QRect area, const GraphPair& graphs, const SheetTexts& texts) {
  const int screenWidth = std::max(graphs.upperScreen.width(), graphs.lowerScreen.width());
  const int screenHeight = graphs.upperScreen.height() + graphs.lowerScreen.height();
  if (area.isEmpty() || screenWidth <= 0 || screenHeight <= 0) return {};
  const qreal header = HeaderLogical(texts);
  // One scale for both directions, so that neither graph is squeezed below
  // its on-screen layout: the spare room widens or heightens the graphs.
  const qreal fit = std::min(area.width() / (kNameStrip + screenWidth),
                             area.height() / (header + 2 * kNameLine + screenHeight));
  const qreal scale = std::max(fit, kSmallestScale);
  const int strip = Floor(kNameStrip * scale);
  const int top = area.top() + Floor(header * scale);
  const int name = Floor(kNameLine * scale);
  const int width = area.width() - strip;
  const int heights = std::max(area.bottom() + 1 - top - 2 * name, 0);
  const int upperHeight = static_cast<int>(std::lround(static_cast<double>(heights) * graphs.upperScreen.height() /
                                                       screenHeight));
  GraphPlacement placed;
  placed.scale = scale;
  placed.upper = QRect(area.left() + strip, top, width, upperHeight);
  placed.lower = QRect(area.left() + strip, top + upperHeight + name, width, heights - upperHeight);
  return placed;
}

GraphPlacement PaintGraphsPicture(QPainter& painter, QRect area, const GraphPair& graphs, const SheetTexts& texts) {
  const GraphPlacement placed = PlaceGraphsPicture(area, graphs, texts);
  if (placed.upper.isEmpty() && placed.lower.isEmpty()) return placed;
  const qreal s = placed.scale;
  painter.save();
  painter.fillRect(area, Qt::white);
  painter.setPen(Qt::black);
  const int textLeft = placed.upper.left();
  const int textWidth = area.right() + 1 - textLeft;
  int y = area.top();
  painter.setFont(SheetFont(kTitlePixels * s, true));
  DrawLine(painter, QRect(textLeft, y, textWidth, Floor(kTitleLine * s)), texts.title, Qt::AlignLeft);
  y += Floor(kTitleLine * s);
  painter.setFont(SheetFont(kTextPixels * s));
  QStringList lines = texts.verdicts;
  if (!texts.speed.isEmpty()) lines.prepend(texts.speed);
  for (const QString& line : lines) {
    DrawLine(painter, QRect(textLeft, y, textWidth, Floor(kInfoLine * s)), line, Qt::AlignLeft);
    y += Floor(kInfoLine * s);
  }
  DrawGraph(painter, *graphs.upper, placed.upper, s);
  DrawGraph(painter, *graphs.lower, placed.lower, s);
  painter.setFont(SheetFont(kNamePixels * s));
  const int name = Floor(kNameLine * s);
  for (const auto& [graph, text] : {std::pair{placed.upper, texts.upperAxis}, std::pair{placed.lower, texts.lowerAxis}}) {
    DrawSideName(painter, QRect(area.left(), graph.top(), graph.left() - area.left(), graph.height()), text);
    DrawLine(painter, QRect(graph.left(), graph.bottom() + 1, graph.width(), name), texts.masterAxis,
             Qt::AlignHCenter);
  }
  painter.restore();
  return placed;
}

void PaintDesignSheet(QPainter& painter, QRect page, qreal logicalPixel, const GraphPair& graphs,
                      const SheetTexts& texts) {
  if (page.isEmpty() || !(logicalPixel > 0.0)) return;
  const qreal u = logicalPixel;
  painter.save();
  painter.fillRect(page, Qt::white);
  const QRect inner = page.adjusted(Floor(kSheetMargin * u), Floor(kSheetMargin * u), -Floor(kSheetMargin * u),
                                    -Floor(kSheetMargin * u));
  const QRect graphArea(inner.topLeft(), QSize(inner.width(), Floor(inner.height() * kSheetGraphShare)));
  PaintGraphsPicture(painter, graphArea, graphs, texts);

  // The points table, as the window lists them.
  const int row = Floor(kTableRow * u);
  const int columns = std::max(static_cast<int>(texts.pointHeader.size()), 1);
  const int columnWidth = std::min(inner.width() / columns, Floor(180 * u));
  int y = graphArea.bottom() + 1 + Floor(kTableGap * u);
  const int last = inner.bottom() + 1;
  const auto drawRow = [&](const QStringList& cells) {
    for (int c = 0; c < cells.size() && c < columns; ++c) {
      // Numbers right-aligned, so that their points line up; the law left.
      const bool number = c + 1 < columns;
      const QRect cell(inner.left() + c * columnWidth, y, columnWidth - Floor(12 * u), row);
      DrawLine(painter, cell, cells[c], number ? Qt::AlignRight : Qt::AlignLeft);
    }
    y += row;
  };
  painter.setPen(Qt::black);
  painter.setFont(SheetFont(kTextPixels * u, true));
  if (y + row <= last) {
    drawRow(texts.pointHeader);
    painter.drawLine(inner.left(), y, inner.left() + columns * columnWidth, y);
  }
  painter.setFont(SheetFont(kTextPixels * u));
  const int fit = std::max((last - y) / std::max(row, 1), 0);
  const int rows = static_cast<int>(texts.pointRows.size());
  const int shown = rows <= fit ? rows : std::max(fit - 1, 0);
  for (int r = 0; r < shown; ++r) drawRow(texts.pointRows[static_cast<std::size_t>(r)]);
  if (shown < rows && y + row <= last)
    DrawLine(painter, QRect(inner.left(), y, inner.width(), row),
             QCoreApplication::translate("DesignSheet", "… and %n more points", nullptr, rows - shown), Qt::AlignLeft);
  painter.restore();
}

}  // namespace orvane
