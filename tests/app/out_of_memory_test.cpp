// The window when memory runs out: large allocations are made to fail while
// the user loads a file or changes the profile. The window must say so, keep
// the profile, the undo steps and the pictures it had, and compute the next
// change correctly. This program replaces operator new, so it is a test
// program of its own.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/number_text.h"
#include "app/main_window.h"
#include "cam/cam_table.h"
#include "cam/formats/profile_file.h"
#include "cam/motion_analysis.h"
#include "tests/app/fake_user_prompts.h"

namespace {

// Blocks of this size and more count as large; the window's other
// allocations (widgets, texts, Qt's own) stay well below it.
constexpr std::size_t kLarge = std::size_t{64} << 10;

// While armed (on the arming thread only): the first `g_largeLeft` large
// allocations succeed, the next one fails, and so do all later ones while
// `g_persistent`.
std::atomic<bool> g_armed{false};
std::thread::id g_armedThread;
long g_largeLeft = 0;
bool g_persistent = false;
long g_failures = 0;

}  // namespace

// GCC cannot tell that malloc and free pair up here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_armed && size >= kLarge && std::this_thread::get_id() == g_armedThread) {
    if (g_largeLeft == 0) {
      ++g_failures;
      if (!g_persistent) g_largeLeft = -1;  // one failure only
      throw std::bad_alloc();
    }
    if (g_largeLeft > 0) --g_largeLeft;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace orvane {
namespace {

using testing::FakeUserPrompts;

// Makes large allocations fail for as long as it lives; see g_largeLeft.
class FailingAllocations {
 public:
  FailingAllocations(long succeedFirst, bool persistent) {
    g_largeLeft = succeedFirst;
    g_persistent = persistent;
    g_failures = 0;
    g_armedThread = std::this_thread::get_id();
    g_armed = true;
  }
  ~FailingAllocations() { g_armed = false; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
  static bool AnyFailed() { return g_failures != 0; }
};

using Curve = std::vector<std::pair<double, double>>;

// Figures of the analysis panel.
std::vector<double> FiguresOf(const MotionAnalysis& a) {
  return {a.masterRange,         static_cast<double>(a.knots), a.position.max.value,
          a.position.min.value,  a.velocity.max.value,         a.acceleration.max.value,
          a.tableError.value,    static_cast<double>(a.overshoots.size())};
}

Curve CurveOf(const CVeloraCtrl& graph, int element) {
  Curve curve;
  for (const CElementPoint& p : graph.Element(element).m_points) curve.emplace_back(p.m_x, p.m_y);
  return curve;
}

// Everything a failed change must leave as it was.
struct WindowState {
  CamPointList points;
  double masterRange = 0.0;
  int type = 0;
  QString rangeText, title;
  int undoIndex = 0, undoCount = 0;
  QString undoText, redoText;
  double selectedRow = 0.0;
  int listRows = 0;
  std::array<double, kCamTableSize> camTable{};
  std::vector<Curve> curves;  // knots, their copy and the cam table; the lower graph's curve
  std::vector<double> analysis;
  bool operator==(const WindowState&) const = default;
};

void ExpectSame(const WindowState& now, const WindowState& before) {
  EXPECT_EQ(now.points, before.points);
  EXPECT_EQ(now.masterRange, before.masterRange);
  EXPECT_EQ(now.type, before.type);
  EXPECT_EQ(now.rangeText, before.rangeText);
  EXPECT_EQ(now.title, before.title);
  EXPECT_EQ(now.undoIndex, before.undoIndex);
  EXPECT_EQ(now.undoCount, before.undoCount);
  EXPECT_EQ(now.undoText, before.undoText);
  EXPECT_EQ(now.redoText, before.redoText);
  EXPECT_EQ(now.selectedRow, before.selectedRow);
  EXPECT_EQ(now.listRows, before.listRows);
  EXPECT_EQ(now.camTable, before.camTable);
  EXPECT_EQ(now.curves, before.curves);
  EXPECT_EQ(now.analysis, before.analysis);
}

class WindowOutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto prompts = std::make_unique<FakeUserPrompts>();
    fake = prompts.get();
    dlg = std::make_unique<MainWindow>(std::move(prompts));
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }

  template <class T>
  T* Find(const char* name) {
    T* widget = dlg->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void SetText(const char* box, const QString& text) { Find<QLineEdit>(box)->setText(text); }
  // A click without the event loop: the graphs must not repaint while
  // allocations fail, as painting needs memory of its own.
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  QComboBox* Combo() { return Find<QComboBox>("IDC_INTERPOLATION_TYPE"); }

  // Writes a points file of `n` points on a smooth curve; returns its path.
  QString WritePoints(const QString& name, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
      text += FormatShortest(i * 0.001) + ", " + FormatShortest(std::sin(i * 0.003)) + "\n";
    }
    text += FormatShortest((n + 1) * 0.001) + ", 0\n";
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }
  // A profile file of the same points, every third with a law.
  QString WriteProfile(const QString& name, int n) {
    CamProfile profile;
    profile.masterRange = (n + 1) * 0.001;
    for (int i = 1; i <= n; ++i) {
      profile.points.InsertPoint(i * 0.001, std::sin(i * 0.003), i % 3 == 0 ? MotionLaw::Cycloid : MotionLaw::Interpolated);
    }
    const std::string text = FormatProfile(profile);
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
    return path;
  }

  void Load(const QString& path) {
    fake->openPaths = {path};
    Click("IDC_LOAD");
  }

  WindowState Now() {
    WindowState s;
    s.points = dlg->Document().Profile().points;
    s.masterRange = dlg->Document().Profile().masterRange;
    s.type = Combo()->currentIndex();
    s.rangeText = Find<QLineEdit>("IDC_MASTER_RANGE")->text();
    s.title = dlg->windowTitle();
    s.undoIndex = dlg->Document().UndoStack().index();
    s.undoCount = dlg->Document().UndoStack().count();
    s.undoText = dlg->Document().UndoStack().undoText();
    s.redoText = dlg->Document().UndoStack().redoText();
    s.selectedRow = dlg->Editor().SelectedRow();
    s.listRows = Find<QTableView>("IDC_POINT_LIST")->model()->rowCount();
    s.camTable = dlg->Document().Result()->Table().camTable;
    for (int element : {0, 1, 2}) s.curves.push_back(CurveOf(dlg->Page().positionGraph, element));
    s.curves.push_back(CurveOf(dlg->Page().velocityGraph, 1));
    s.analysis = FiguresOf(dlg->Document().Result()->Analysis());
    return s;
  }

  // The window shows what a fresh computation of its profile gives.
  void ExpectComputedAfresh() {
    const CamTableResult fresh = ComputeCamTable(dlg->Document().Profile().points, dlg->Document().Profile().masterRange,
                                                 static_cast<InterpolationType>(Combo()->currentIndex()));
    EXPECT_EQ(dlg->Document().Result()->Table().camTable, fresh.camTable);
    Curve position, velocity;
    for (int k = 0; k < kCamTableSize; ++k) {
      position.emplace_back(fresh.sampleMaster[k], fresh.camTable[k]);
      velocity.emplace_back(fresh.sampleMaster[k], fresh.velocity[k]);
    }
    EXPECT_EQ(CurveOf(dlg->Page().positionGraph, 2), position);
    EXPECT_EQ(CurveOf(dlg->Page().velocityGraph, 1), velocity);
    MotionAnalyzer analyzer;
    EXPECT_EQ(FiguresOf(dlg->Document().Result()->Analysis()), FiguresOf(analyzer.Analyze(fresh)));
  }

  QTemporaryDir dir;
  std::unique_ptr<MainWindow> dlg;
  FakeUserPrompts* fake = nullptr;
};

// Thousands of points, so that the list, the knots and the curves are all
// large blocks.
constexpr int kPoints = 20'000;

struct Change {
  const char* name;
  std::function<void()> prepare;  // what the user types before
  std::function<void()> run;
  // Checks the one warning a failed run gave.
  std::function<void(const UserMessage&)> expectWarning;
};

void ExpectNoMemoryFor(const QString& subject, const UserMessage& warning) {
  EXPECT_EQ(warning.caption, QCoreApplication::applicationName());
  EXPECT_TRUE(warning.text.startsWith(subject + QStringLiteral(": "))) << warning.text.toStdString();
  EXPECT_TRUE(warning.text.contains(QStringLiteral("not enough memory"))) << warning.text.toStdString();
}

TEST_F(WindowOutOfMemoryTest, EveryChangeThatRunsOutSaysSoAndChangesNothing) {
  const QString profile = WritePoints(QStringLiteral("profile.csv"), kPoints);
  const QString other = WritePoints(QStringLiteral("other.csv"), kPoints + 100);
  const QString design = WriteProfile(QStringLiteral("other.orvane"), kPoints + 100);
  const auto says = [](const char* step) {
    return [step](const UserMessage& w) { ExpectNoMemoryFor(QString::fromLatin1(step), w); };
  };
  const auto nothing = [] {};
  const Change changes[] = {
      {"Add Point",
       [&] {
         SetText("IDC_MASTER_POSITION", QStringLiteral("7.5005"));
         SetText("IDC_SLAVE_POSITION", QStringLiteral("2"));
       },
       [&] { Click("IDC_ADD_POINT"); }, says("Add Point")},
      {"Set", [&] { SetText("IDC_MASTER_RANGE", QStringLiteral("25")); }, [&] { Click("IDC_SET"); },
       says("Set")},
      {"type", nothing, [&] { Combo()->setCurrentIndex(int(InterpolationType::SplineNatural)); },
       says("Interpolation Type")},
      {"Delete", nothing, [&] { Click("IDC_DELETE"); }, says("Delete")},
      {"Clear All", nothing, [&] { Click("IDC_CLEAR_ALL"); }, says("Clear All")},
      {"Load", nothing, [&] { Load(other); },
       [&](const UserMessage& w) {
         EXPECT_TRUE((w.text + w.detail).contains(QStringLiteral("other.csv"))) << w.text.toStdString();
         EXPECT_TRUE(w.text.contains(QStringLiteral("not enough memory"))) << w.text.toStdString();
       }},
      {"Load a profile", nothing, [&] { Load(design); },
       [&](const UserMessage& w) {
         EXPECT_TRUE((w.text + w.detail).contains(QStringLiteral("other.orvane"))) << w.text.toStdString();
         EXPECT_TRUE((w.text + w.detail).contains(QStringLiteral("not enough memory"))) << w.text.toStdString();
       }},
      {"Undo", nothing, [&] { dlg->Undo(); }, says("Undo")},
      {"Redo", nothing, [&] { dlg->Redo(); }, says("Redo")},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Each change starts from the loaded profile, with a step to undo and one
    // to redo, a row selected and a range typed but not set.
    const auto start = [&] {
      Load(profile);
      SetText("IDC_MASTER_RANGE", QStringLiteral("30"));
      Click("IDC_SET");
      SetText("IDC_MASTER_RANGE", QStringLiteral("40"));
      Click("IDC_SET");
      dlg->Undo();
      SetText("IDC_MASTER_RANGE", QStringLiteral("12.5"));
      Find<QTableView>("IDC_POINT_LIST")->selectRow(5);
      c.prepare();
      EXPECT_TRUE(fake->warnings.empty());
      return Now();
    };
    WindowState before = start();

    // Every large allocation fails; then each one in turn fails once, until
    // the change needs no more of them than succeed. A single failure stands
    // for a real shortage: what the change had taken is free again after it,
    // so the profile that was on screen can be drawn again.
    struct Failure {
      long succeedFirst;
      bool persistent;
    };
    std::vector<Failure> failures = {{0, true}};
    for (long k = 0; k < 200; ++k) failures.push_back({k, false});
    bool completed = false;
    for (const Failure& f : failures) {
      SCOPED_TRACE(::testing::Message() << "large allocations before the failure: " << f.succeedFirst
                                        << (f.persistent ? ", then none" : ", then one fails"));
      fake->warnings.clear();
      bool failed = false;
      {
        FailingAllocations failing(f.succeedFirst, f.persistent);
        c.run();
        failed = FailingAllocations::AnyFailed();
      }
      if (!failed) {
        completed = true;
        break;
      }
      if (fake->warnings.empty()) {
        // The failure was one with a way around it (a guess of the size to
        // reserve, say): the change went through whole.
        EXPECT_FALSE(Now() == before);
        ExpectComputedAfresh();
        before = start();
      } else {
        ASSERT_EQ(fake->warnings.size(), 1u);
        c.expectWarning(fake->warnings.front());
        ExpectSame(Now(), before);
      }
      if (HasFailure()) return;
    }
    ASSERT_TRUE(completed);
    EXPECT_TRUE(fake->warnings.empty());
    EXPECT_FALSE(Now() == before);
    ExpectComputedAfresh();
  }
}

// Painting needs memory in proportion to the points: a graph that cannot get
// it leaves those elements out of that one picture and draws the rest, and
// the next picture is whole again.
TEST_F(WindowOutOfMemoryTest, PaintingThatRunsOutLeavesOutWhatItCannotDraw) {
  // Slaves up and down at every point: no two neighbours share a pixel, so
  // the symbols' places take a large allocation (a symbol per pixel is kept,
  // not one per point).
  std::string text;
  for (int i = 1; i <= kPoints; ++i) text += FormatShortest(i * 0.001) + (i % 2 == 0 ? ", 1\n" : ", -1\n");
  text += FormatShortest((kPoints + 1) * 0.001) + ", 0\n";
  const QString path = dir.filePath(QStringLiteral("zigzag.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  Load(path);
  ASSERT_TRUE(fake->warnings.empty());
  CVeloraCtrl& graph = *Find<CVeloraCtrl>("IDC_POSITION_GRAPH");
  const QImage whole = graph.grab().toImage();
  QImage partial;
  {
    FailingAllocations failing(0, true);
    EXPECT_NO_THROW(partial = graph.grab().toImage());
    EXPECT_TRUE(FailingAllocations::AnyFailed());
  }
  ASSERT_FALSE(partial.isNull());
  EXPECT_NE(partial, whole);  // the points' symbols are missing
  EXPECT_EQ(graph.grab().toImage(), whole);
}

}  // namespace
}  // namespace orvane
