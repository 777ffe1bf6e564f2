// From an Add Point click or a Load to the graphs painted, with 10, 10^3 and
// 10^5 points in the list (Qt's offscreen platform). The paint is forced with
// repaint(), which paints at once instead of at the next event-loop pass.
// After the first click Add Point gives the same point again (a step that
// changes nothing, still computed and drawn); BM_AddNewPointToWindowPainted
// inserts a new one each time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/number_text.h"
#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

// A window whose list holds `count` points, loaded the way a user would.
class LoadedWindow {
 public:
  explicit LoadedWindow(int count) {
    auto prompts = std::make_unique<FakeUserPrompts>();
    fake = prompts.get();
    dlg = std::make_unique<MainWindow>(std::move(prompts));
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get())) throw std::runtime_error("the window did not show");

    std::string text;
    for (int i = 1; i <= count; ++i) {
      const double master = 0.9 * i / count;
      text += FormatFixed6(master) + ", " + FormatFixed6(std::sin(6.0 * master) + 2.0) + "\n";
    }
    text += "1, 0\n";
    const QString path = dir.filePath("points.csv");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    fake->openPaths = {path};
    dlg->findChild<QPushButton*>("IDC_LOAD")->click();
    if (!fake->warnings.empty() || dlg->Document().Profile().points.RowCount() != std::size_t(count) + 1)
      throw std::runtime_error("the points did not load");

    dlg->findChild<QLineEdit*>("IDC_MASTER_POSITION")->setText("0.123457");
    dlg->findChild<QLineEdit*>("IDC_SLAVE_POSITION")->setText("1.5");
    addPoint = dlg->findChild<QPushButton*>("IDC_ADD_POINT");
    position = dlg->findChild<QWidget*>("IDC_POSITION_GRAPH");
    velocity = dlg->findChild<QWidget*>("IDC_VELOCITY_GRAPH");
    panel = dlg->findChild<QWidget*>("analysisPanel");
    QApplication::processEvents();
  }

  QTemporaryDir dir;
  std::unique_ptr<MainWindow> dlg;
  FakeUserPrompts* fake = nullptr;  // the window's
  QPushButton* addPoint = nullptr;
  QWidget* position = nullptr;
  QWidget* velocity = nullptr;
  QWidget* panel = nullptr;
};

void BM_AddPointToGraphsPainted(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window.addPoint->click();
    window.position->repaint();
    window.velocity->repaint();
    window.panel->repaint();
  }
  state.counters["rows"] = static_cast<double>(window.dlg->Document().Profile().points.RowCount());
}
BENCHMARK(BM_AddPointToGraphsPainted)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same, with the whole window painted (list, boxes and both graphs).
void BM_AddPointToWindowPainted(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window.addPoint->click();
    window.dlg->repaint();
  }
}
BENCHMARK(BM_AddPointToWindowPainted)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with a new master at each click: every click inserts a row near
// the top of the list, so the list grows by one row an iteration.
void BM_AddNewPointToWindowPainted(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)));
  QLineEdit* master = window.dlg->findChild<QLineEdit*>("IDC_MASTER_POSITION");
  int k = 0;
  for (auto _ : state) {
    master->setText(QString::fromStdString(FormatShortest(0.0005 + 1e-7 * ++k)));
    window.addPoint->click();
    window.dlg->repaint();
  }
  state.counters["rows"] = static_cast<double>(window.dlg->Document().Profile().points.RowCount());
}
BENCHMARK(BM_AddNewPointToWindowPainted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Load of a file of 10^3 or 10^5 points into the window, through the list,
// the computation and both graphs painted; two files in turn, so that each
// Load changes the profile.
void BM_LoadPainted(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  LoadedWindow window(count);
  QString paths[2];
  for (int f = 0; f < 2; ++f) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
      const double master = 0.9 * i / count;
      text += FormatFixed6(master) + ", " + FormatFixed6(std::sin((6.0 + f) * master) + 2.0) + "\n";
    }
    text += "1, 0\n";
    paths[f] = window.dir.filePath(QStringLiteral("load%1.csv").arg(f));
    QFile file(paths[f]);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
  }
  FakeUserPrompts* prompts = window.fake;
  QPushButton* load = window.dlg->findChild<QPushButton*>("IDC_LOAD");
  int next = 0;
  for (auto _ : state) {
    prompts->openPaths = {paths[next]};
    next = 1 - next;
    load->click();
    window.position->repaint();
    window.velocity->repaint();
  }
  if (!prompts->warnings.empty()) state.SkipWithError("a Load was refused");
}
BENCHMARK(BM_LoadPainted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
