// A thin vertical cursor line drawn over the window's graphs. The overlay
// covers them, lets every mouse event through and paints nothing else.
#pragma once

#include <QLine>
#include <QWidget>
#include <vector>

namespace orvane {

class CursorOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit CursorOverlay(QWidget* parent);

  // Vertical lines in overlay coordinates, one per graph; none removes them.
  void ShowLines(std::vector<QLine> lines);
  void HideLines() { ShowLines({}); }
  const std::vector<QLine>& Lines() const { return m_lines; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateAround(const std::vector<QLine>& lines);

  std::vector<QLine> m_lines;
};

}  // namespace orvane
