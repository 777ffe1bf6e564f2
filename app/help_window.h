// HelpWindow: the manual (qrc:/manual/index.html, compiled in) in a browser
// of its own beside the main window; links inside the manual stay in it,
// links to elsewhere open in the system's browser. One window per main
// window: asking again raises it.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace orvane {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  QTextBrowser& Browser() { return *m_browser; }

 private:
  QTextBrowser* m_browser = nullptr;
};

}  // namespace orvane
