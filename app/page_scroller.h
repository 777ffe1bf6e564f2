// PageScroller: the scroll area around the template page. It scrolls only
// where the window is smaller than the page (a screen too small for the
// template), and then brings a control that the keyboard focuses (Tab, a
// mnemonic) wholly into view where it fits, not only its text cursor or its
// current cell. A click never scrolls the page under the mouse, nor does the
// window's activation: the window opens scrolled to its top-left.
#pragma once

#include <QScrollArea>

namespace orvane {

class PageScroller : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `page` as its widget; the page's controls must exist by then.
  explicit PageScroller(QWidget* page, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
