#include "app/cursor_overlay.h"

#include <QEvent>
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

void CursorOverlay::FrameFocusOf(std::vector<QWidget*> controls) {
  m_framed = std::move(controls);
  for (QWidget* control : m_framed) control->installEventFilter(this);
}

QRect CursorOverlay::FocusFrame() const {
  for (const QWidget* control : m_framed) {
    if (!control->hasFocus()) continue;
    // Just inside the sunken edge, on the margin around the plot.
    const QRect inside = control->contentsRect();
    return inside.translated(control->mapTo(parentWidget(), QPoint(0, 0)) - pos());
  }
  return {};
}

bool CursorOverlay::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize: {
      // The old frame's edges and the new one's.
      const QRect now = FocusFrame();
      for (const QRect& frame : {m_frameShown, now}) {
        if (frame.isEmpty()) continue;
        update(QRegion(frame) - QRegion(frame.adjusted(2, 2, -2, -2)));
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void CursorOverlay::paintEvent(QPaintEvent* /*event*/) {
  m_frameShown = FocusFrame();
  if (m_lines.empty() && m_frameShown.isEmpty()) return;
  QPainter painter(this);
  if (!m_frameShown.isEmpty()) {
    // As the focused list shows it: two pixels of the highlight colour.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(m_frameShown).adjusted(1, 1, -1, -1));
  }
  painter.setPen(QPen(QColor(0x20, 0x60, 0x20), 0, Qt::SolidLine));
  painter.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
}

}  // namespace orvane
