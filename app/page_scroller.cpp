#include "app/page_scroller.h"

#include <QFocusEvent>

namespace orvane {

PageScroller::PageScroller(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("pageScroller"));
  setFrameShape(QFrame::NoFrame);  // the page stands where it stood as the central widget
  setFocusPolicy(Qt::NoFocus);     // no stop of its own in the tab order
  setWidgetResizable(true);
  setWidget(page);
  for (QWidget* control : page->findChildren<QWidget*>()) {
    if (control->focusPolicy() & Qt::TabFocus) control->installEventFilter(this);
  }
}

bool PageScroller::eventFilter(QObject* watched, QEvent* event) {
  // A click or the window's activation leaves the page where it is: the
  // window opens scrolled to its top-left, whichever control has the focus.
  const auto reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason()
                                                       : Qt::OtherFocusReason;
  if (event->type() == QEvent::FocusIn && reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
      watched->isWidgetType() && widget()) {
    const auto* control = static_cast<QWidget*>(watched);
    const QRect at(control->mapTo(widget(), QPoint(0, 0)), control->size());
    // A margin of half the size and a pixel: the scroll area counts an edge's
    // last pixel as beyond the margin.
    ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1, at.height() / 2 + 1);
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace orvane
