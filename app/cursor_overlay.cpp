#include "app/cursor_overlay.h"

#include <QPainter>

namespace orvane {

CursorOverlay::CursorOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cursorOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void CursorOverlay::ShowLines(std::vector<QLine> lines) {
  if (lines == m_lines) return;
  // Only the columns of the old and the new lines are painted again.
  UpdateAround(m_lines);
  m_lines = std::move(lines);
  UpdateAround(m_lines);
}

void CursorOverlay::UpdateAround(const std::vector<QLine>& lines) {
  for (const QLine& line : lines) update(QRect(line.p1(), line.p2()).normalized().adjusted(-1, 0, 1, 1));
}

void CursorOverlay::paintEvent(QPaintEvent* /*event*/) {
  if (m_lines.empty()) return;
  QPainter painter(this);
  painter.setPen(QPen(QColor(0x20, 0x60, 0x20), 0, Qt::SolidLine));
  painter.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
}

}  // namespace orvane
