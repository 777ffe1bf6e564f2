#include "app/pointer_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <cmath>
#include <vector>

#include "app/analysis_panel.h"
#include "app/cam_document.h"
#include "app/graph_setup.h"
#include "app/template_page.h"

namespace orvane {
namespace {
// How near (in pixels, each way) the mouse must be to a diamond to name its point.
constexpr int kPointPickRadius = 6;
}  // namespace

PointerView::PointerView(CamDocument& document, TemplatePage& page)
    : QObject(&page), m_document(document), m_page(page) {
  for (CVeloraCtrl* graph : {&page.positionGraph, &page.velocityGraph}) {
    graph->setMouseTracking(true);
    graph->installEventFilter(this);
  }
  connect(page.analysisPanel, &AnalysisPanel::masterChosen, this, &PointerView::ShowCursorAt);
  connect(&document, &CamDocument::recomputed, this, &PointerView::Refresh);
}

void PointerView::Refresh() {
  if (!std::isnan(m_cursorMaster)) ShowReadout(m_cursorMaster, -1, std::nullopt);
}

double PointerView::MasterAt(const CVeloraCtrl& graph, QPoint pos) const {
  const PixelRect plot = graph.PlotRect();
  const int x = pos.x() - graph.contentsRect().left();
  if (plot.Width() <= 0 || x < plot.left || x > plot.right) return std::numeric_limits<double>::quiet_NaN();
  return graph.XMin() + (x - plot.left) * graph.XScale();
}

long long PointerView::PointNear(QPoint pos) const {
  const CVeloraCtrl& graph = m_page.positionGraph;
  const PlotMapping mapping =
      PlotMapping::FromRange(graph.PlotRect(), graph.XMin(), graph.XMax(), graph.YMin(), graph.YMax());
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

void PointerView::ShowReadout(double master, long long point, std::optional<int> column) {
  const CamTableResult* result = m_document.Result();
  if (result == nullptr) {
    HideCursor();
    return;
  }
  m_cursorMaster = master;
  const ProfilePoint at = EvaluateProfile(*result, master);
  const auto figure = [](double v) { return QString::fromStdString(FormatFigure(v)); };
  QString text = QStringLiteral("master %1   position %2   velocity %3   acceleration %4")
                     .arg(figure(master), figure(at.position), figure(at.velocity), figure(at.acceleration));
  if (point >= 0) {
    const CElementPoint& p = m_page.positionGraph.Element(kPointsElement).m_points[static_cast<std::size_t>(point)];
    const QString where = QStringLiteral("(%1, %2)").arg(figure(p.m_x), figure(p.m_y));
    text += static_cast<std::size_t>(point) < m_document.Profile().points.RowCount()
                ? QStringLiteral("   point %1 %2").arg(point).arg(where)
                : QStringLiteral("   end point %1").arg(where);
  }
  m_page.readout->setText(text);

  std::vector<QLine> lines;
  for (const CVeloraCtrl* graph : {&m_page.positionGraph, &m_page.velocityGraph}) {
    const PixelRect plot = graph->PlotRect();
    if (plot.Width() <= 0 || plot.Height() <= 0) continue;
    const PlotMapping mapping =
        PlotMapping::FromRange(plot, graph->XMin(), graph->XMax(), graph->YMin(), graph->YMax());
    // Both plot areas share their left edge and scale: one column serves both.
    const int x = column ? *column : mapping.MapX(master);
    if (x < plot.left || x > plot.right) continue;
    const QPoint origin = graph->mapTo(&m_page, graph->contentsRect().topLeft()) - m_page.cursorOverlay->pos();
    lines.emplace_back(origin.x() + x, origin.y() + plot.top, origin.x() + x, origin.y() + plot.bottom - 1);
  }
  m_page.cursorOverlay->ShowLines(std::move(lines));
}

void PointerView::HideCursor() {
  m_cursorMaster = std::numeric_limits<double>::quiet_NaN();
  m_page.readout->clear();
  m_page.cursorOverlay->HideLines();
}

bool PointerView::eventFilter(QObject* watched, QEvent* event) {
  const auto* graph = qobject_cast<const CVeloraCtrl*>(watched);
  if (graph == nullptr) return QObject::eventFilter(watched, event);
  const bool upper = graph == &m_page.positionGraph;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      const double master = MasterAt(*graph, pos);
      if (std::isnan(master)) {
        HideCursor();
      } else {
        ShowReadout(master, upper ? PointNear(pos) : -1, pos.x() - graph->contentsRect().left());
      }
      break;
    }
    case QEvent::Leave:
      HideCursor();
      break;
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!upper || mouse->button() != Qt::LeftButton) break;
      const long long point = PointNear(mouse->position().toPoint());
      if (point < 0 || static_cast<std::size_t>(point) >= m_document.Profile().points.RowCount()) break;
      emit pointClicked(static_cast<int>(point));
      break;
    }
    default:
      break;
  }
  return false;  // the graph keeps its own handling of every event
}

}  // namespace orvane
