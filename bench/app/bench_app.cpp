// From an Add Point click or a Load to the graphs painted, with 10, 10^3 and
// 10^5 points in the list (Qt's offscreen platform). The paint is forced with
// repaint(), which paints at once instead of at the next event-loop pass.
// After the first click Add Point gives the same point again (a step that
// changes nothing, still computed and drawn); BM_AddNewPointToWindowPainted
// inserts a new one each time, under Line, a natural spline and a natural
// profile with a law on every fourth row (goals: 2 ms at 10^3 points, 20 ms
// at 10^5). BM_AddNewPointComputed and BM_CharacteristicsComputed give the
// core's part of such a step: the evaluation, and the panel's cycle
// characteristics, which are found on first use.
// BM_LoadPainted loads points files and profiles of 10^3 to 10^6 points and
// runs orvane-table on the same file in the same rounds: "x_table" is the
// window's time over the tool's wall time, "x_table_memory" the peak memory
// of a process that loads the file into a fresh window and paints it over
// the tool's, each above the same process on a three-point file (goal for
// both: at most 1.5). The window also analyses what it loads, which the
// tool's plain run does not: "x_table_report" is over `--report`'s time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/main_window.h"
#include "app/number_text.h"
#include "bench/tools/tool_bench_support.h"
#include "cam/characteristics.h"
#include "cam/formats/profile_file.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

// What the window is loaded with: a points file (the document stays Line), a
// points file made a natural spline, or a natural profile with a law on every
// fourth row.
enum Design { kLine = 0, kNatural = 1, kLaws = 2 };

constexpr MotionLaw kLawCycle[] = {MotionLaw::ModifiedSine, MotionLaw::Cycloid, MotionLaw::Poly5,
                                   MotionLaw::Poly345};

// Masters 0.9 / count apart in a range of 1, or 10^-5 apart where that would
// be closer than "%f" tells apart.
double Step(int count) { return std::max(0.9 / count, 1e-5); }
double Range(int count) { return count * Step(count) / 0.9; }
double WaveMaster(int i, int count) { return Step(count) * i; }
double WaveSlave(int i, int count, int wave) { return std::sin((6.0 + wave) * WaveMaster(i, count) / Range(count)) + 2.0; }

// `count` points and the closing one as a points file.
void WritePoints(const QString& path, int count, int wave) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += FormatFixed6(WaveMaster(i, count)) + ", " + FormatFixed6(WaveSlave(i, count, wave)) + "\n";
  text += FormatFixed6(Range(count)) + ", 0\n";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text.data(), static_cast<qint64>(text.size()));
}

// The same points as a natural profile with laws on every fourth row.
void WriteProfile(const QString& path, int count, int wave) {
  CamProfile profile;
  profile.interpolation = InterpolationType::SplineNatural;
  profile.masterRange = Range(count);
  std::vector<CamPointNode> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) points.push_back({WaveMaster(i, count), WaveSlave(i, count, wave)});
  profile.points.InsertPointsFrom(std::move(points));
  for (std::size_t row = 0; row < profile.points.RowCount(); row += 4)
    profile.points.SetLaw(row, kLawCycle[(row / 4) % std::size(kLawCycle)]);
  std::ofstream(path.toStdString(), std::ios::binary) << FormatProfile(profile);
}

QString WriteDesign(const QTemporaryDir& dir, const QString& name, int count, Design design, int wave) {
  const QString path = dir.filePath(name + (design == kLaws ? QStringLiteral(".orvane") : QStringLiteral(".csv")));
  if (design == kLaws) {
    WriteProfile(path, count, wave);
  } else {
    WritePoints(path, count, wave);
  }
  return path;
}

// The peak resident KiB of `program FILE` (GNU time's own child, so that
// none of this process's memory is counted).
long PeakKiB(const std::string& program, const QString& file) {
  const QTemporaryDir dir;
  const std::string out = dir.filePath(QStringLiteral("peak")).toStdString();
  bench::Run({"/usr/bin/time", "-q", "-f", "%M", "-o", out, program, file.toStdString()});
  long kib = 0;
  std::ifstream(out) >> kib;
  return kib;
}

// A window whose list holds `count` points, loaded the way a user would.
class LoadedWindow {
 public:
  explicit LoadedWindow(int count, Design design = kLine) {
    auto prompts = std::make_unique<FakeUserPrompts>();
    fake = prompts.get();
    dlg = std::make_unique<MainWindow>(std::move(prompts));
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get())) throw std::runtime_error("the window did not show");
    position = dlg->findChild<QWidget*>("IDC_POSITION_GRAPH");
    velocity = dlg->findChild<QWidget*>("IDC_VELOCITY_GRAPH");
    panel = dlg->findChild<QWidget*>("analysisPanel");
    load = dlg->findChild<QPushButton*>("IDC_LOAD");
    addPoint = dlg->findChild<QPushButton*>("IDC_ADD_POINT");
    QApplication::processEvents();
    if (count > 0) Load(WriteDesign(dir, QStringLiteral("points"), count, design, 0), count);
    if (design == kNatural)
      dlg->Document().Edit("type", [](DocumentState& next) {
        next.profile.interpolation = InterpolationType::SplineNatural;
      });
    dlg->findChild<QLineEdit*>("IDC_MASTER_POSITION")->setText("0.123457");
    dlg->findChild<QLineEdit*>("IDC_SLAVE_POSITION")->setText("1.5");
    QApplication::processEvents();
  }

  void Load(const QString& path, int count) {
    fake->openPaths = {path};
    load->click();
    if (!fake->warnings.empty() || dlg->Document().Profile().points.RowCount() != std::size_t(count) + 1)
      throw std::runtime_error("the points did not load");
  }
  void PaintGraphs() {
    position->repaint();
    velocity->repaint();
  }

  QTemporaryDir dir;
  std::unique_ptr<MainWindow> dlg;
  FakeUserPrompts* fake = nullptr;  // the window's
  QPushButton* load = nullptr;
  QPushButton* addPoint = nullptr;
  QWidget* position = nullptr;
  QWidget* velocity = nullptr;
  QWidget* panel = nullptr;
};

void BM_AddPointToGraphsPainted(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window.addPoint->click();
    window.PaintGraphs();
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
// the top of the list, so the list grows by one row an iteration. Second
// argument: the design (Line, natural, natural with laws).
void BM_AddNewPointToWindowPainted(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)), static_cast<Design>(state.range(1)));
  QLineEdit* master = window.dlg->findChild<QLineEdit*>("IDC_MASTER_POSITION");
  int k = 0;
  for (auto _ : state) {
    master->setText(QString::fromStdString(FormatShortest(0.0005 + 1e-7 * ++k)));
    window.addPoint->click();
    window.dlg->repaint();
  }
  state.counters["rows"] = static_cast<double>(window.dlg->Document().Profile().points.RowCount());
  if (!window.fake->warnings.empty()) state.SkipWithError("a point was refused");
}
BENCHMARK(BM_AddNewPointToWindowPainted)
    ->ArgNames({"points", "design"})
    ->ArgsProduct({{1000, 100000}, {kLine, kNatural, kLaws}})
    ->Unit(benchmark::kMillisecond);

// What the document's computation alone takes for the same steps, the part
// of BM_AddNewPointToWindowPainted that is not the window's.
void BM_AddNewPointComputed(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)), static_cast<Design>(state.range(1)));
  CamProfile profile = window.dlg->Document().Profile();
  ProfileEvaluator evaluator;
  int k = 0;
  for (auto _ : state) {
    profile.points.InsertPoint(0.0005 + 1e-7 * ++k, 1.5);
    benchmark::DoNotOptimize(&evaluator.Evaluate(profile));
  }
}
BENCHMARK(BM_AddNewPointComputed)
    ->ArgNames({"points", "design"})
    ->ArgsProduct({{1000, 100000}, {kLine, kNatural, kLaws}})
    ->Unit(benchmark::kMillisecond);

// The panel's cycle characteristics of the same designs, which the
// evaluation leaves to their first use: the rest of the core's part of an
// edit, beside BM_AddNewPointComputed.
void BM_CharacteristicsComputed(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)), static_cast<Design>(state.range(1)));
  const CamTableResult& table = window.dlg->Document().Result()->Table();
  for (auto _ : state) benchmark::DoNotOptimize(FindCharacteristics(table));
}
BENCHMARK(BM_CharacteristicsComputed)
    ->ArgNames({"points", "design"})
    ->ArgsProduct({{1000, 100000}, {kLine, kNatural, kLaws}})
    ->Unit(benchmark::kMillisecond);

// Where BM_AddNewPointToWindowPainted's time goes: the click (the edit, its
// computation and every view's refresh), each part's first paint after it,
// and a second paint of the whole window with nothing changed (ms each).
void BM_AddNewPointPhases(benchmark::State& state) {
  LoadedWindow window(static_cast<int>(state.range(0)), static_cast<Design>(state.range(1)));
  QLineEdit* master = window.dlg->findChild<QLineEdit*>("IDC_MASTER_POSITION");
  QWidget* list = window.dlg->findChild<QWidget*>("IDC_POINT_LIST");
  const std::function<void()> steps[] = {[&] { window.addPoint->click(); }, [&] { window.position->repaint(); },
                                         [&] { window.velocity->repaint(); }, [&] { window.panel->repaint(); },
                                         [&] { list->repaint(); }, [&] { window.dlg->repaint(); }};
  const char* names[] = {"click", "position", "velocity", "panel", "list", "unchanged"};
  double seconds[std::size(steps)] = {};
  int k = 0;
  for (auto _ : state) {
    master->setText(QString::fromStdString(FormatShortest(0.0005 + 1e-7 * ++k)));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      const auto start = std::chrono::steady_clock::now();
      steps[i]();
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  for (std::size_t i = 0; i < std::size(steps); ++i)
    state.counters[names[i]] = seconds[i] * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AddNewPointPhases)
    ->ArgNames({"points", "design"})
    ->ArgsProduct({{1000, 100000}, {kLine, kNatural, kLaws}})
    ->Unit(benchmark::kMillisecond);

// Load of a file into the window, through the list, the computation and both
// graphs painted; two files in turn, so that each Load changes the profile.
// Second argument: a points file (Line) or a natural profile with laws.
void BM_LoadPainted(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto design = static_cast<Design>(state.range(1));
  LoadedWindow window(0);
  QString paths[2];
  for (int f = 0; f < 2; ++f) paths[f] = WriteDesign(window.dir, QStringLiteral("load%1").arg(f), count, design, f);

  // The memory of a Load into a fresh window, and the tool's on the same file.
  const std::string tool = std::string(ORVANE_BIN_DIR) + "/orvane-table";
  const std::string once = std::string(ORVANE_BIN_DIR) + "/window_load_once";
  const QString tiny = WriteDesign(window.dir, QStringLiteral("tiny"), 3, design, 0);
  const long windowTotalKiB = PeakKiB(once, paths[0]);
  const long toolTotalKiB = PeakKiB(tool, paths[0]);
  const long windowKiB = windowTotalKiB - PeakKiB(once, tiny);
  const long toolKiB = toolTotalKiB - PeakKiB(tool, tiny);
  window.Load(paths[0], count);

  int next = 1;
  double windowSeconds = 0.0, toolSeconds = 0.0, reportSeconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.Load(paths[next], count);
    window.PaintGraphs();
    windowSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    toolSeconds += bench::Run({tool, paths[next].toStdString()}).seconds;
    reportSeconds += bench::Run({tool, "--report", paths[next].toStdString()}).seconds;
    state.ResumeTiming();
    next = 1 - next;
  }
  state.counters["table_ms"] = toolSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["x_table"] = windowSeconds / toolSeconds;
  state.counters["x_table_report"] = windowSeconds / reportSeconds;
  state.counters["window_MiB"] = static_cast<double>(windowKiB) / 1024.0;
  state.counters["table_MiB"] = static_cast<double>(toolKiB) / 1024.0;
  state.counters["window_total_MiB"] = static_cast<double>(windowTotalKiB) / 1024.0;
  state.counters["table_total_MiB"] = static_cast<double>(toolTotalKiB) / 1024.0;
  state.counters["x_table_memory"] = static_cast<double>(windowKiB) / static_cast<double>(std::max(toolKiB, 1L));
}
BENCHMARK(BM_LoadPainted)
    ->ArgNames({"points", "design"})
    ->ArgsProduct({{1000, 100000, 1000000}, {kLine, kLaws}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
