// A thin vertical cursor line drawn over the window's graphs, and a focus
// frame inside the graph that has the keyboard focus. The overlay covers
// them, lets every mouse event through and paints nothing else.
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

  // Frames whichever of `controls` (siblings under the overlay) has the focus.
  void FrameFocusOf(std::vector<QWidget*> controls);
  // The frame drawn now, in overlay coordinates; empty while none has the focus.
  QRect FocusFrame() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateAround(const std::vector<QLine>& lines);

  std::vector<QLine> m_lines;
  std::vector<QWidget*> m_framed;
  QRect m_frameShown;  // where the last paint put the frame
};

}  // namespace orvane
