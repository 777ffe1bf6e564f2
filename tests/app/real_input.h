// Input as a real device delivers it, where QTest's shortcut differs.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace orvane::testing {

// A left double-click at `at`: press, release, press, double-click, release.
// QTest::mouseDClick leaves out the second press, without which an item view
// takes the double-click for a press and opens no editor.
inline void DoubleClick(QWidget& widget, QPoint at) {
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &twice);
  QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace orvane::testing
