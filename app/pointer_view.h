// PointerView: the mouse over the graphs. Over either plot area it shows the
// profile at the master under the mouse in the readout below the graphs (and
// the point whose diamond is under it) and a thin line through both graphs at
// that master; a click on a diamond of a listed point emits pointClicked. The
// graph controls themselves do not react to the mouse: this view watches them.
// It maps through the graphs' own mapping and draws only on the overlay.
#pragma once

#include <QObject>
#include <QPoint>
#include <limits>
#include <optional>

namespace orvane {

class CamDocument;
class CVeloraCtrl;
class TemplatePage;

class PointerView : public QObject {
  Q_OBJECT

 public:
  PointerView(CamDocument& document, TemplatePage& page);

 public slots:
  // Shows the readout for `master` and the cursor line through both graphs.
  void ShowCursorAt(double master);
  void HideCursor();
  // After a redraw: the line and figures follow, naming no point.
  void Refresh();

 signals:
  void pointClicked(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The master under `pos` (graph widget coordinates), or NaN off the plot area.
  double MasterAt(const CVeloraCtrl& graph, QPoint pos) const;
  // The cam point whose diamond lies within a few pixels of `pos`: its index in
  // element 0 (the list's rows, then the end point), or -1.
  long long PointNear(QPoint pos) const;
  // `column`: the client column of the mouse, where the line goes; without it
  // the line stands at the master's own column.
  void ShowReadout(double master, long long point, std::optional<int> column);

  CamDocument& m_document;
  TemplatePage& m_page;
  double m_cursorMaster = std::numeric_limits<double>::quiet_NaN();  // NaN while no cursor is shown
};

}  // namespace orvane
