// One step of a drag: a mouse move over the upper graph while a diamond is
// held, until both graphs, the analysis panel and the list are painted, with
// 10^3 and 10^5 points (Qt's offscreen platform; repaint() paints at once).
// Goals: under 8 ms at 10^3 points, under 50 ms at 10^5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <stdexcept>

#include "app/graph_setup.h"
#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

void BM_DragStepPainted(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MainWindow window(std::make_unique<testing::FakeUserPrompts>());
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("the window did not show");
  window.Document().Edit("points", [count](DocumentState& next) {
    std::vector<CamPointNode> points;
    for (int i = 1; i <= count; ++i) {
      const double master = 0.9 * i / count;
      points.push_back({master, std::sin(6.0 * master) + 2.0});
    }
    next.profile.points.InsertPoints(points);
    next.profile.interpolation = InterpolationType::SplineNatural;
  });
  QApplication::processEvents();
  TemplatePage& page = window.Page();
  CVeloraCtrl& graph = page.positionGraph;
  // The middle point's diamond.
  const QPoint at = DiamondCentre(graph, static_cast<std::size_t>(count / 2));
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, at);
  int step = 0;
  for (auto _ : state) {
    step = 1 - step;
    QTest::mouseMove(&graph, at + QPoint(0, step == 0 ? -12 : -24));  // the slave: the master stays between its neighbours
    graph.repaint();
    page.velocityGraph.repaint();
    page.analysisPanel->repaint();
    page.pointList.viewport()->repaint();
  }
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, at);
  state.counters["steps"] = window.Document().UndoStack().count();
}
BENCHMARK(BM_DragStepPainted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
