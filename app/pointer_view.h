// PointerView: the mouse over the graphs. Over either plot area it shows the
// profile at the master under the mouse in the readout below the graphs (and
// the point whose diamond is under it) and a thin line through both graphs at
// that master; a click on a diamond of a listed point emits pointClicked. The
// graph controls themselves do not react to the mouse: this view watches them.
// It maps through the graphs' own mapping and draws only on the overlay.
//
// Dragging a listed point's diamond in the upper graph moves the point, live,
// as one undo step: its master stays strictly between its neighbours' (the end
// knot counts as the last one's right neighbour), Shift keeps the master,
// Shift+Ctrl snaps it to the nearest X grid line between the neighbours, Esc
// puts the point back. The slave follows the vertical scale the drag began on,
// which the upper graph keeps until the release (dragStarted, dragEnded), so
// the diamond stays under the mouse.
// A knot whose row alone is selected in the list shows a slope handle in the
// upper graph: a short line through its diamond along its velocity (the one
// set there, else the fitted one) with a grip at its right end. Dragging the
// grip sets the knot's velocity to the slope from the diamond to the mouse,
// live, as one undo step; Esc puts it back, and a velocity the knot's laws
// cannot take is refused in the status line.
// The wheel zooms the master axis of both graphs around the mouse; dragging an
// empty part of a zoomed plot pans; a double-click there shows the whole range
// again. The view never changes the document.
#pragma once

#include <QObject>
#include <QPoint>
#include <cstddef>
#include <limits>
#include <optional>

#include "graph/plot_mapping.h"

class QMouseEvent;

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
  void ResetZoom();
  // Zooms both graphs' master axis by `factor` (below 1: in) around `anchor`.
  void ZoomAround(double anchor, double factor);
  bool IsDragging() const { return m_drag.has_value() || m_slopeDrag.has_value(); }
  // After a redraw: the line and figures follow, naming no point.
  void Refresh();

 signals:
  void pointClicked(int row);
  // Around a drag of a diamond: the upper graph's scale stays meanwhile.
  void dragStarted();
  void dragEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The master under `pos` (graph widget coordinates), or NaN off the plot area.
  double MasterAt(const CVeloraCtrl& graph, QPoint pos) const;
  bool Press(CVeloraCtrl& graph, const QMouseEvent& mouse);
  void DragTo(const QMouseEvent& mouse);
  // The X grid line of `graph`'s visible range nearest to `master` within
  // [lowest, highest]; `otherwise` where none lies there.
  static double SnapToXGrid(const CVeloraCtrl& graph, double master, double lowest, double highest, double otherwise);
  void EndDrag(bool putBack);
  // The handle of the selected knot (or of the one whose slope is dragged), or none.
  void ShowSlopeHandle();
  bool NearGrip(QPoint pos) const;
  void DragSlopeTo(const QMouseEvent& mouse);
  void EndSlopeDrag(bool putBack);
  // The cam point whose diamond lies within a few pixels of `pos`: its index in
  // element 0 (the list's rows, then the end point), or -1.
  long long PointNear(QPoint pos) const;
  // `column`: the client column of the mouse, where the line goes; without it
  // the line stands at the master's own column.
  void ShowReadout(double master, long long point, std::optional<int> column);

  CamDocument& m_document;
  TemplatePage& m_page;
  double m_cursorMaster = std::numeric_limits<double>::quiet_NaN();  // NaN while no cursor is shown

  struct Drag {
    std::size_t row;
    double master, slave;  // where the point was
    double lowest, highest;  // the masters it may take
    PlotMapping mapping;     // as the drag began
    QPoint start;
    int gesture;
    bool moved = false;
  };
  struct Pan {
    CVeloraCtrl* graph;
    QPoint start;
    double xMin, xMax;
    double xScale;
  };
  std::optional<Drag> m_drag;
  struct SlopeDrag {
    std::size_t row;
    std::optional<double> velocity;  // set there before the drag
    int gesture;
    bool moved = false;
  };
  std::optional<SlopeDrag> m_slopeDrag;
  std::optional<Pan> m_pan;
  int m_gestures = 0;
};

}  // namespace orvane
