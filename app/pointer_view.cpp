/*
 * Turns mouse and key events on the position and velocity graphs into a readout with cursor lines,
 * zooming, panning and dragged edits. eventFilter() is the entry: a left press goes to Press(),
 * which may start a slope drag, a point drag or a pan; moves feed the one that is running, and a
 * release ends it, while Escape ends a drag and puts the old value back. Drags change the document
 * through ApplyMerging(), and its recomputed signal leads to Refresh(), which renews the readout
 * and the slope handle. m_cursorMaster holds the master on display, NaN for none.
 */
#include "app/pointer_view.h"

#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/analysis_panel.h"
#include "app/cam_document.h"
#include "app/core_texts.h"
#include "app/graph_setup.h"
#include "app/physical_scale.h"
#include "app/template_page.h"
#include "cam/cam_table.h"
#include "graph/view_range.h"

namespace orvane {
namespace {
// How near (in pixels, each way) the mouse must be to a diamond to name its point.
constexpr int kPointPickRadius = 6;
// One wheel notch (120 units) shows this much of the master range.
constexpr double kZoomPerNotch = 0.8;
// A zoom narrower than this many plot pixels per master unit's last bits is refused.
constexpr double kNarrowestZoom = 1e-9;
// How near (in pixels, each way) the mouse must be to the slope handle's grip.
constexpr int kGripPickRadius = kSlopeGripHalfSize + 3;
// The handle in the diamonds' blue.
constexpr COLORREF kSlopeHandleColour = 0xFF0000;
}  // namespace

// Without mouse tracking, move events come only while a button is held, and the readout could not
// follow the pointer. The list has a selection model only once its own model is set, so that must
// happen before this constructor runs for the handle to follow the selection.
PointerView::PointerView(CamDocument& document, TemplatePage& page)
    : QObject(&page), m_document(document), m_page(page) {
  for (CVeloraCtrl* graph : {&page.positionGraph, &page.velocityGraph}) {
    graph->setMouseTracking(true);
    graph->installEventFilter(this);
  }
  connect(page.analysisPanel, &AnalysisPanel::masterChosen, this, &PointerView::ShowCursorAt);
  connect(&document, &CamDocument::recomputed, this, &PointerView::Refresh);
  if (QItemSelectionModel* selection = page.pointList.selectionModel())
    connect(selection, &QItemSelectionModel::selectionChanged, this, &PointerView::ShowSlopeHandle);
}

void PointerView::Refresh() {
  if (!std::isnan(m_cursorMaster)) ShowReadout(m_cursorMaster, -1, std::nullopt);
  ShowSlopeHandle();
}

// The handle stands at the knot of the dragged row or else of the one selected row; with none or
// several selected it is removed. During a drag the row comes from m_slopeDrag, because the edits
// clear the list's selection. A knot without a set velocity shows the slope of the computed
// profile there.
void PointerView::ShowSlopeHandle() {
  const CamPointList& points = m_document.Profile().points;
  std::optional<std::size_t> row;
  if (m_slopeDrag) {
    row = m_slopeDrag->row;
  } else if (const QItemSelectionModel* selection = m_page.pointList.selectionModel()) {
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() == 1 && rows.front().row() >= 0) row = static_cast<std::size_t>(rows.front().row());
  }
  const ProfileResult* result = m_document.Result();
  if (!row || *row >= points.RowCount() || result == nullptr) {
    m_page.positionGraph.SetSlopeHandle(std::nullopt);
    return;
  }
  const CamPointNode knot = points.Row(*row);
  const std::optional<double> set = points.Boundary(*row).velocity;
  const double slope = set ? *set : EvaluateProfile(result->Table(), knot.master).velocity;
  m_page.positionGraph.SetSlopeHandle(GraphSlopeHandle{kPointsElement, knot.master, knot.slave, slope, kSlopeHandleColour});
}

// Mouse positions count from the widget's corner, the handle's pixels from its contents rectangle,
// hence the subtraction. The grip is hit within a square, not a circle.
bool PointerView::NearGrip(QPoint pos) const {
  const CVeloraCtrl& graph = m_page.positionGraph;
  const std::optional<GraphSlopeHandle>& handle = graph.SlopeHandle();
  if (!handle) return false;
  const std::optional<SlopeHandlePixels> at =
      PlaceSlopeHandle(graph.CurrentMapping(), graph.Element(handle->element), *handle, kSlopeHandleHalfLength);
  const QPoint client = pos - graph.contentsRect().topLeft();
  return at && std::abs(client.x() - at->gripX) <= kGripPickRadius && std::abs(client.y() - at->gripY) <= kGripPickRadius;
}

// Needs m_slopeDrag to be set. The slope is worked out before the edit, because the edit can lead
// through Refresh() to a new handle. A refused slope leaves the drag running, so the next move
// tries again.
void PointerView::DragSlopeTo(const QMouseEvent& mouse) {
  const CVeloraCtrl& graph = m_page.positionGraph;
  const std::optional<GraphSlopeHandle>& handle = graph.SlopeHandle();
  if (!handle) return;
  const QPoint client = mouse.position().toPoint() - graph.contentsRect().topLeft();
  const double slope =
      SlopeTowards(graph.CurrentMapping(), graph.Element(handle->element), *handle, client.x(), client.y());
  SlopeDrag& drag = *m_slopeDrag;
  drag.moved = true;
  std::string reason;
  const std::size_t row = drag.row;
  const CamDocument::EditResult result = m_document.ApplyMerging(
      [&](const CamProfile& p) {
        EditOutcome edit = DragSlope(p, row, slope);
        reason = edit.reason;
        return edit;
      },
      drag.gesture);
  if (result == CamDocument::EditResult::Refused)
    m_page.statusLine->setText(tr("%1: %2; nothing was changed.")
                                   .arg(CoreText(step_name::kDragSlope), QString::fromStdString(reason)));
}

// With `putBack` the knot returns to the velocity it had at the press, an empty one making it
// automatic again. That edit carries the drag's gesture number and step name, like the moves
// before it. It runs before m_slopeDrag is reset, so that a redraw it causes still finds the
// dragged row.
void PointerView::EndSlopeDrag(bool putBack) {
  const SlopeDrag drag = *m_slopeDrag;
  if (putBack && drag.moved)
    m_document.ApplyMerging(
        [&](const CamProfile& p) {
          EditOutcome edit = SetBoundaryValue(p, drag.row, BoundaryQuantity::Velocity, drag.velocity);
          edit.stepName = step_name::kDragSlope;
          return edit;
        },
        drag.gesture);
  m_slopeDrag.reset();
  m_page.positionGraph.releaseKeyboard();
  emit dragEnded();
  // The list lost its selection with the edits: the knot stays selected, its handle shown.
  emit pointClicked(static_cast<int>(drag.row));
  ShowSlopeHandle();
}

// NaN stands for a position left or right of the plot, or for a plot without width. The height is
// not checked, so a pointer above or below the plot still yields a master.
double PointerView::MasterAt(const CVeloraCtrl& graph, QPoint pos) const {
  const PlotMapping mapping = graph.CurrentMapping();
  const PixelRect plot = mapping.plot;
  const int x = pos.x() - graph.contentsRect().left();
  if (plot.Width() <= 0 || x < plot.left || x > plot.right) return std::numeric_limits<double>::quiet_NaN();
  return mapping.DataX(x);
}

// Returns the index of the closest diamond, or -1. `best` starts at 37, one above the squared
// radius: a diamond 6 pixels to the side gives 36 and counts, one 5 across and 4 down gives 41 and
// does not. At equal distance the earlier point wins. The index can lie past the list's rows,
// where ShowReadout() names an end point.
long long PointerView::PointNear(QPoint pos) const {
  const CVeloraCtrl& graph = m_page.positionGraph;
  const PlotMapping mapping = graph.CurrentMapping();
  const CGraphElement& points = graph.Element(kPointsElement);
  const QPoint client = pos - graph.contentsRect().topLeft();
  long long nearest = -1;
  int best = kPointPickRadius * kPointPickRadius + 1;
  for (std::size_t i = 0; i < points.m_points.size(); ++i) {
    const CElementPoint& p = points.m_points[i];
    const int dx = mapping.MapX(p.m_x) - client.x();
    const int dy = mapping.MapElementY(points, p.m_y) - client.y();
    if (std::abs(dx) > kPointPickRadius || std::abs(dy) > kPointPickRadius) continue;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = static_cast<long long>(i);
    }
  }
  return nearest;
}

void PointerView::ShowCursorAt(double master) { ShowReadout(master, -1, std::nullopt); }

// `column` is the pointer's own pixel column, so that the line stands under the mouse; without it
// the column is computed from the master. With no result the cursor is hidden and its master
// forgotten. A master outside the zoomed range keeps its readout but gets no line.
void PointerView::ShowReadout(double master, long long point, std::optional<int> column) {
  const ProfileResult* result = m_document.Result();
  if (result == nullptr) {
    HideCursor();
    return;
  }
  m_cursorMaster = master;
  const ProfilePoint at = result->At(master);  // per second with a master speed
  const auto figure = [](double v) { return QString::fromStdString(FormatFigure(v)); };
  // Two lines, so that the widest figures fit below the graphs at the minimum size.
  QString text = tr("master %1   position %2").arg(figure(master), figure(at.position));
  QString rates;
  if (const std::optional<PhysicalScale> physical = PhysicalScaleOf(m_document.Profile())) {
    const auto rate = [&](double v, int power) { return figure(v) + QLatin1Char(' ') + physical->RateUnit(power); };
    rates = tr("\nvelocity %1   acceleration %2   jerk %3")
                .arg(rate(at.velocity, 1), rate(at.acceleration, 2), rate(at.jerk, 3));
  } else {
    rates = tr("\nvelocity %1   acceleration %2   jerk %3")
                .arg(figure(at.velocity), figure(at.acceleration), figure(at.jerk));
  }
  if (point >= 0) {
    const CElementPoint& p = m_page.positionGraph.Element(kPointsElement).m_points[static_cast<std::size_t>(point)];
    const QString where = QStringLiteral("(%1, %2)").arg(figure(p.m_x), figure(p.m_y));
    text += static_cast<std::size_t>(point) < m_document.Profile().points.RowCount()
                ? tr("   point %1 %2").arg(point).arg(where)
                : tr("   end point %1").arg(where);
  }
  m_page.readout->setText(text + rates);

  std::vector<QLine> lines;
  for (const CVeloraCtrl* graph : {&m_page.positionGraph, &m_page.velocityGraph}) {
    const PlotMapping mapping = graph->CurrentMapping();
    const PixelRect plot = mapping.plot;
    if (plot.Width() <= 0 || plot.Height() <= 0) continue;
    // Both plot areas share their left edge and scale: one column serves both.
    const int x = column ? *column : mapping.MapX(master);
    if (x < plot.left || x > plot.right) continue;
    // The overlay draws the line, so graph pixels are mapped to the page and then taken relative
    // to the overlay's corner.
    const QPoint origin = graph->mapTo(&m_page, graph->contentsRect().topLeft()) - m_page.cursorOverlay->pos();
    lines.emplace_back(origin.x() + x, origin.y() + plot.top, origin.x() + x, origin.y() + plot.bottom - 1);
  }
  m_page.cursorOverlay->ShowLines(std::move(lines));
}

// Setting NaN keeps Refresh() from bringing the cursor back at the next recompute.
void PointerView::HideCursor() {
  m_cursorMaster = std::numeric_limits<double>::quiet_NaN();
  m_page.readout->clear();
  m_page.cursorOverlay->HideLines();
}

void PointerView::ResetZoom() {
  for (CVeloraCtrl* graph : {&m_page.positionGraph, &m_page.velocityGraph}) graph->ResetVisibleXRange();
  Refresh();
}

// A factor below 1 narrows the range, one above 1 widens it. With a whole range of 360, a result
// no wider than 0.00000036 is refused; the negated comparison refuses NaN as well.
void PointerView::ZoomAround(double anchor, double factor) {
  const CVeloraCtrl& upper = m_page.positionGraph;
  const ValueRange zoomed = ZoomRange(upper.VisibleXMin(), upper.VisibleXMax(), anchor, factor);
  const double whole = upper.XMax() - upper.XMin();
  if (!(zoomed.max - zoomed.min > kNarrowestZoom * std::abs(whole))) return;
  if (factor > 1.0 && zoomed.max - zoomed.min >= whole) {
    ResetZoom();  // zooming out past the whole range shows the whole range
    return;
  }
  for (CVeloraCtrl* graph : {&m_page.positionGraph, &m_page.velocityGraph})
    graph->SetVisibleXRange(zoomed.min, zoomed.max);
  Refresh();
}

// Tries the slope grip first, then a diamond, then a pan, so a grip lying over a diamond wins. Row
// 0 and the end point cannot be dragged, and the lower graph offers only the pan, which needs a
// zoomed range. A drag grabs the keyboard so that Escape reaches the graph whichever widget has
// the focus; whatever ends the drag must release it.
bool PointerView::Press(CVeloraCtrl& graph, const QMouseEvent& mouse) {
  const bool upper = &graph == &m_page.positionGraph;
  const QPoint pos = mouse.position().toPoint();
  const QModelIndexList selected = m_page.pointList.selectionModel()->selectedRows();
  if (upper && selected.size() == 1 && NearGrip(pos)) {
    const auto row = static_cast<std::size_t>(selected.front().row());
    m_slopeDrag = SlopeDrag{row, m_document.Profile().points.Boundary(row).velocity, ++m_gestures};
    graph.grabKeyboard();
    emit dragStarted();
    return true;
  }
  const long long point = upper ? PointNear(pos) : -1;
  const CamPointList& points = m_document.Profile().points;
  if (point > 0 && static_cast<std::size_t>(point) < points.RowCount()) {
    const auto row = static_cast<std::size_t>(point);
    const CamPointNode node = points.Row(row);
    const double left = points.Row(row - 1).master;
    const double right = row + 1 < points.RowCount() ? points.Row(row + 1).master : m_document.Profile().masterRange;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The limits are the nearest doubles inside the neighbours' masters, so the point can neither
    // meet nor pass them, and its row number holds for the whole drag.
    const double lowest = std::nextafter(left, kInf);
    // A last point at or beyond the end knot keeps only its left neighbour.
    const double highest = right > node.master ? std::nextafter(right, -kInf) : kInf;
    // The mapping is kept from the press: if the axes rescale while the point moves, a mouse at
    // rest still means the same position.
    m_drag = Drag{row, node.master, node.slave, lowest, highest, graph.CurrentMapping(), pos, ++m_gestures};
    graph.grabKeyboard();
    emit dragStarted();
    return true;
  }
  if (std::isnan(MasterAt(graph, pos)) || !graph.IsZoomed()) return false;
  m_pan = Pan{&graph, pos, graph.VisibleXMin(), graph.VisibleXMax(), graph.CurrentMapping().xScale};
  return true;
}

double PointerView::SnapToXGrid(const CVeloraCtrl& graph, double master, double lowest, double highest,
                                double otherwise) {
  // The grid line i of the visible range, as the axis places it.
  const double xMin = graph.VisibleXMin(), width = graph.VisibleXMax() - xMin;
  const int divisions = graph.XDivisions();
  if (divisions <= 0 || !(width > 0.0) || !std::isfinite(master)) return otherwise;
  const auto line = [&](double i) { return (i * width) / divisions + xMin; };
  double i = std::round((master - xMin) / width * divisions);
  // Inward to the first line between the neighbours; none: `otherwise`.
  for (int step = 0; line(i) < lowest && step <= divisions; ++step) ++i;
  for (int step = 0; line(i) > highest && step <= divisions; ++step) --i;
  return line(i) >= lowest && line(i) <= highest ? line(i) : otherwise;
}

// Shift alone holds the master at its starting value, Shift with Ctrl snaps it to the grid, and
// otherwise it follows the mouse within the limits.
void PointerView::DragTo(const QMouseEvent& mouse) {
  Drag& drag = *m_drag;
  const QPoint client = mouse.position().toPoint() - m_page.positionGraph.contentsRect().topLeft();
  const PlotMapping& map = drag.mapping;
  double master = drag.master;
  const Qt::KeyboardModifiers keys = mouse.modifiers();
  if ((keys & Qt::ShiftModifier) && (keys & Qt::ControlModifier)) {
    master = SnapToXGrid(m_page.positionGraph, map.DataX(client.x()), drag.lowest, drag.highest, drag.master);
  } else if (!(keys & Qt::ShiftModifier)) {
    master = std::clamp(map.DataX(client.x()), drag.lowest, drag.highest);
  }
  // Pixels grow downwards, so the slave is measured up from the plot's bottom: with yMin 0, bottom
  // 200 and yScale 0.5, pixel 150 gives 25.
  const double slave = map.yMin + (map.plot.bottom - client.y()) * map.yScale;
  const std::size_t row = drag.row;
  drag.moved = true;
  m_document.ApplyMerging([&](const CamProfile& p) { return MovePoint(p, row, master, slave); }, drag.gesture);
}

// The drag is copied before m_drag is reset, as putting the point back still needs its start and
// gesture number. A press without a move has changed nothing, so nothing is put back.
void PointerView::EndDrag(bool putBack) {
  const Drag drag = *m_drag;
  m_drag.reset();
  m_page.positionGraph.releaseKeyboard();
  if (putBack && drag.moved)
    m_document.ApplyMerging([&](const CamProfile& p) { return MovePoint(p, drag.row, drag.master, drag.slave); },
                            drag.gesture);
  emit dragEnded();
}

bool PointerView::eventFilter(QObject* watched, QEvent* event) {
  auto* graph = qobject_cast<CVeloraCtrl*>(watched);
  if (graph == nullptr) return QObject::eventFilter(watched, event);
  const bool upper = graph == &m_page.positionGraph;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint pos = mouse->position().toPoint();
      if (m_drag && upper) DragTo(*mouse);
      if (m_slopeDrag && upper) DragSlopeTo(*mouse);
      if (m_pan && m_pan->graph == graph) {
        // The shift is measured from the press, not from the last move, so rounding does not add
        // up. Moving 50 pixels left at a scale of 0.5 shifts the range by +25.
        const double shift = (m_pan->start.x() - pos.x()) * m_pan->xScale;
        for (CVeloraCtrl* g : {&m_page.positionGraph, &m_page.velocityGraph})
          g->SetVisibleXRange(m_pan->xMin + shift, m_pan->xMax + shift);
      }
      const double master = MasterAt(*graph, pos);
      if (std::isnan(master)) {
        HideCursor();
      } else {
        ShowReadout(master, upper ? PointNear(pos) : -1, pos.x() - graph->contentsRect().left());
      }
      break;
    }
    case QEvent::Leave:
      if (!IsDragging()) HideCursor();
      break;
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      // A press on the grip emits no pointClicked, which could change the selection the handle
      // stands for.
      if (upper && NearGrip(mouse->position().toPoint())) {
        Press(*graph, *mouse);
        break;
      }
      if (upper) {
        const long long point = PointNear(mouse->position().toPoint());
        if (point >= 0 && static_cast<std::size_t>(point) < m_document.Profile().points.RowCount())
          emit pointClicked(static_cast<int>(point));
      }
      Press(*graph, *mouse);
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      if (m_drag) EndDrag(false);
      if (m_slopeDrag) EndSlopeDrag(false);
      m_pan.reset();
      break;
    // Qt sends this in place of the second press, so a double click starts no second drag or pan.
    // On a diamond of the upper graph the zoom stays.
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint pos = mouse->position().toPoint();
      if (mouse->button() == Qt::LeftButton && !std::isnan(MasterAt(*graph, pos)) && (!upper || PointNear(pos) < 0))
        ResetZoom();
      break;
    }
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      const double anchor = MasterAt(*graph, wheel->position().toPoint());
      const int delta = wheel->angleDelta().y();
      if (std::isnan(anchor) || delta == 0) break;
      // One notch of 120 gives 0.8, two give 0.64 and one backwards gives 1.25; finer wheel steps
      // get their fraction.
      ZoomAround(anchor, std::pow(kZoomPerNotch, delta / 120.0));
      return true;
    }
    case QEvent::KeyPress:
      if (IsDragging() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (m_drag) EndDrag(true);
        if (m_slopeDrag) EndSlopeDrag(true);
        return true;
      }
      break;
    default:
      break;
  }
  return false;  // the graph keeps its own handling of every other event
}

}  // namespace orvane
