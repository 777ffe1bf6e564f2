// The views redraw only what an edit changed. After every kind of edit the
// point list, the analysis panel and both graphs must hold and show, pixel for
// pixel, what a window opened afresh on the same design holds and shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/analysis_panel.h"
#include "app/graph_setup.h"
#include "app/main_window.h"
#include "app/number_text.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

std::unique_ptr<MainWindow> ShownWindow(FakeUserPrompts** prompts = nullptr) {
  auto fake = std::make_unique<FakeUserPrompts>();
  if (prompts) *prompts = fake.get();
  auto window = std::make_unique<MainWindow>(std::move(fake));
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  return window;
}

// The part of its window's picture that `widget` covers, as last painted.
QImage OnScreen(QWidget& widget) {
  QWidget* window = widget.window();
  const QPoint at = widget.mapTo(window, QPoint(0, 0));
  return window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height()).toImage();
}

// Every role a cell of the list can answer, so that a stale cell shows.
std::vector<QString> ListCells(QAbstractItemModel& model) {
  std::vector<QString> cells;
  for (int row = 0; row < model.rowCount(); ++row) {
    cells.push_back(model.headerData(row, Qt::Vertical).toString());
    for (int column = 0; column < model.columnCount(); ++column) {
      const QModelIndex cell = model.index(row, column);
      for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::ForegroundRole),
                       int(PointListModel::LawRole)})
        cells.push_back(cell.data(role).toString() + QLatin1Char('|') +
                        QString::number(cell.data(role).typeId()));
    }
  }
  return cells;
}

std::vector<QString> PanelCells(const AnalysisPanel& panel) {
  std::vector<QString> cells;
  for (int row = 0; row < panel.rowCount(); ++row) {
    cells.push_back(QString::number(panel.columnSpan(row, 0)));
    for (int column = 0; column < panel.columnCount(); ++column) {
      const QTableWidgetItem* item = panel.item(row, column);
      if (item == nullptr) {
        cells.push_back(QStringLiteral("none"));
        continue;
      }
      cells.push_back(item->text() + QLatin1Char('|') + item->toolTip() + QLatin1Char('|') +
                      item->foreground().color().name() + QLatin1Char('|') +
                      QString::number(item->data(Qt::ForegroundRole).isValid()) + QLatin1Char('|') +
                      QString::number(int(item->textAlignment())));
    }
  }
  return cells;
}

class RedrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = ShownWindow(&fake);
    ASSERT_TRUE(dir.isValid());
  }

  TemplatePage& Page() { return window->Page(); }
  CamDocument& Document() { return window->Document(); }

  void AddPoint(double master, double slave) {
    Page().masterEdit.setText(QString::fromStdString(FormatShortest(master)));
    Page().slaveEdit.setText(QString::fromStdString(FormatShortest(slave)));
    Page().addPointButton->click();
  }
  void SetTo(const std::function<void(DocumentState&)>& change) {
    ASSERT_NE(Document().Edit(QStringLiteral("Test"), change), CamDocument::EditResult::OutOfMemory);
  }
  QString WriteFile(const QString& name, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
      const double master = 0.9 * i / count;
      text += FormatFixed6(master) + ", " + FormatFixed6(std::cos(5.0 * master)) + "\n";
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }
  // Holds and shows what a window opened on the same design does. A panel
  // whose figures are wider than it keeps its first column as wide as it was
  // before (Qt's stretch rule, in a fresh window as much): its picture then
  // depends on the way there and only its cells are compared.
  void ExpectAsFresh() {
    std::unique_ptr<MainWindow> fresh = ShownWindow();
    const DocumentState state = Document().State();
    fresh->Document().Edit(QStringLiteral("Load"), [&](DocumentState& next) { next = state; });
    fresh->Page().lowerGraphCombo->setCurrentIndex(Page().lowerGraphCombo->currentIndex());
    window->Pointer().HideCursor();  // the line a drag leaves over the graphs
    for (MainWindow* w : {window.get(), fresh.get()}) w->Page().masterEdit.setFocus();
    // A view shows or hides its scroll bars a pass after its layout.
    // Both with their late figures, however long the way here took.
    for (MainWindow* w : {window.get(), fresh.get()})
      ASSERT_TRUE(QTest::qWaitFor([w] { return w->Page().analysisPanel->Settled(); }));
    for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();

    TemplatePage& other = fresh->Page();
    EXPECT_EQ(ListCells(*Page().pointList.model()), ListCells(*other.pointList.model()));
    EXPECT_EQ(PanelCells(*Page().analysisPanel), PanelCells(*other.analysisPanel));
    EXPECT_EQ(Page().pointList.selectionModel()->hasSelection(), false);
    EXPECT_EQ(Page().pointList.currentIndex(), QModelIndex());
    // What each window has painted, so that a part left undrawn shows.
    const auto same = [](QWidget& mine, QWidget& theirs, const char* what) {
      const QImage edited = OnScreen(mine);
      const QImage afresh = OnScreen(theirs);
      EXPECT_FALSE(edited.isNull()) << what;
      EXPECT_EQ(edited, afresh) << what;
      if (edited == afresh) return;
      // For a look at what differs.
      const QString out = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app/redraw_%1_%2.png").arg(QLatin1String(what));
      edited.save(out.arg(QStringLiteral("edited")));
      afresh.save(out.arg(QStringLiteral("fresh")));
    };
    same(*Page().pointList.viewport(), *other.pointList.viewport(), "list");
    same(*Page().pointList.verticalHeader(), *other.pointList.verticalHeader(), "row numbers");
    const bool crowded = Page().analysisPanel->horizontalScrollBar()->maximum() > 0 ||
                         other.analysisPanel->horizontalScrollBar()->maximum() > 0;
    if (!crowded) same(*Page().analysisPanel, *other.analysisPanel, "panel");
    same(Page().positionGraph, other.positionGraph, "upper graph");
    same(Page().velocityGraph, other.velocityGraph, "lower graph");
    same(*Page().lowerGraphTitle, *other.lowerGraphTitle, "lower title");
  }

  QTemporaryDir dir;
  std::unique_ptr<MainWindow> window;
  FakeUserPrompts* fake = nullptr;
};

TEST_F(RedrawTest, EveryKindOfEditLeavesTheViewsAsAFreshWindowDrawsThem) {
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"first points", [&] { for (double m : {0.2, 0.4, 0.6, 0.8}) AddPoint(m, 1.0 + m); }},
      {"insert between", [&] { AddPoint(0.5, 3.0); }},
      {"insert before all", [&] { AddPoint(0.05, -1.0); }},
      {"replace a slave", [&] { AddPoint(0.4, 0.25); }},
      {"the same point again", [&] { AddPoint(0.4, 0.25); }},
      {"delete", [&] { Page().pointList.selectRow(2); Page().deleteButton->click(); }},
      {"delete several",
       [&] {
         QTableView& list = Page().pointList;
         for (int row : {1, 3})
           list.selectionModel()->select(list.model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
         Page().deleteButton->click();
       }},
      {"drag",
       [&] {
         CVeloraCtrl& graph = Page().positionGraph;
         const QPoint from = DiamondCentre(graph, 2);
         QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, from);
         QTest::mouseMove(&graph, from + QPoint(4, -15));
         QTest::mouseMove(&graph, from + QPoint(2, -30));
         QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, from + QPoint(2, -30));
       }},
      {"spline", [&] { Page().interpolationCombo.setCurrentIndex(int(InterpolationType::SplineNatural)); }},
      {"law", [&] { window->Editor().ChooseLaw(1, MotionLaw::Cycloid); QApplication::processEvents(); }},
      {"law cleared", [&] { window->Editor().ChooseLaw(1, MotionLaw::Interpolated); }},
      {"a velocity typed", [&] { window->Editor().EditCell(2, PointListModel::VelocityColumn, "0.5"); }},
      {"the head's acceleration", [&] { window->Editor().EditCell(0, PointListModel::AccelerationColumn, "-2"); }},
      {"a velocity 0", [&] { window->Editor().EditCell(3, PointListModel::VelocityColumn, "0"); }},
      {"that velocity -0, equal to 0 but shown otherwise",
       [&] { SetTo([](DocumentState& s) { s.profile.points.SetBoundary(3, {-0.0, std::nullopt}); }); }},
      {"a velocity cleared", [&] { window->Editor().EditCell(2, PointListModel::VelocityColumn, ""); }},
      {"a point at master -0", [&] { SetTo([](DocumentState& s) { s.profile.points.InsertPoint(-0.0, 0.5); }); }},
      {"that point at 0, equal to -0 but shown otherwise, and another range",
       [&] {
         SetTo([](DocumentState& s) {
           s.profile.points.DeleteRow(1);
           s.profile.points.InsertPoint(0.0, 0.5);
           s.profile.masterRange = 0.99;
         });
       }},
      {"paste",
       [&] {
         QGuiApplication::clipboard()->setText(QStringLiteral("0.11\t2\n0.33\t-2\n0.95\t1\n"));
         window->Editor().Paste();
       }},
      {"speed and limits",
       [&] {
         SetTo([](DocumentState& s) {
           s.profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "mm", "mm", {}, {}};
           s.profile.limits.velocity = 1.0;
         });
       }},
      {"no speed", [&] { SetTo([](DocumentState& s) { s.profile.machine.reset(); s.profile.limits = {}; }); }},
      {"points beyond the range", [&] { Page().rangeEdit.setText(QStringLiteral("0.7")); Page().setButton->click(); }},
      {"range back", [&] { Page().rangeEdit.setText(QStringLiteral("1")); Page().setButton->click(); }},
      {"jerk below", [&] { Page().lowerGraphCombo->setCurrentIndex(2); }},
      {"undo", [&] { window->Undo(); window->Undo(); }},
      {"redo", [&] { window->Redo(); }},
      {"load", [&] { fake->openPaths = {WriteFile(QStringLiteral("a.csv"), 300)}; Page().loadButton->click(); }},
      {"load another",
       [&] { fake->openPaths = {WriteFile(QStringLiteral("b.csv"), 120)}; Page().loadButton->click(); }},
      {"clear all", [&] { Page().clearAllButton->click(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_TRUE(fake->warnings.empty());
    ExpectAsFresh();
    if (HasFailure()) return;
  }
}

// The list's row numbers are measured once each; rows coming and a new font
// give them the size a header measuring afresh gives them.
TEST_F(RedrawTest, RowNumbersTakeTheSizeOfAFreshMeasure) {
  QTableView& list = Page().pointList;
  QHeaderView afresh(Qt::Vertical, &list);  // in the list, for its style
  afresh.hide();
  afresh.ensurePolished();
  afresh.setModel(list.model());
  afresh.setSectionResizeMode(QHeaderView::Fixed);
  afresh.setDefaultSectionSize(list.verticalHeader()->defaultSectionSize());
  afresh.setFont(list.verticalHeader()->font());
  const auto expectSame = [&] { EXPECT_EQ(list.verticalHeader()->sizeHint(), afresh.sizeHint()); };
  for (int i = 1; i <= 8; ++i) AddPoint(i / 100.0, 1.0);
  expectSame();
  SetTo([](DocumentState& s) {
    for (int i = 10; i < 1200; ++i) s.profile.points.InsertPoint(i / 1200.0, 0.5);
  });
  expectSame();
  // Under the list's style sheet Qt measures in the sheet's font: set aside.
  list.setStyleSheet(QString());
  expectSame();
  const int width = afresh.sizeHint().width();
  QFont larger = list.verticalHeader()->font();
  if (larger.pixelSize() > 0)
    larger.setPixelSize(2 * larger.pixelSize());
  else
    larger.setPointSizeF(2 * larger.pointSizeF());
  list.verticalHeader()->setFont(larger);
  afresh.setFont(larger);
  ASSERT_GT(afresh.sizeHint().width(), width);  // so that the font matters
  expectSame();
}

// An edit while a cell editor is open closes it without taking its text,
// and leaves the list without a selection, as a refilled list has none.
TEST_F(RedrawTest, AnEditClosesAnOpenCellEditorWithoutTakingIt) {
  for (double m : {0.25, 0.5}) AddPoint(m, 1.0);
  QTableView& list = Page().pointList;
  list.setFocus();
  list.selectRow(1);
  list.edit(list.model()->index(1, PointListModel::SlaveColumn));
  const QPointer<QLineEdit> box = list.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  box->setText(QStringLiteral("7"));
  const int steps = Document().UndoStack().index();
  window->Undo();
  QApplication::processEvents();  // a taken text would arrive queued
  EXPECT_TRUE(box.isNull() || !box->isVisible());
  EXPECT_EQ(Document().UndoStack().index(), steps - 1);
  EXPECT_EQ(Document().Profile().points.RowCount(), 2u);
  EXPECT_FALSE(list.selectionModel()->hasSelection());
}

// A panel scrolled down with a row selected stays scrolled down, with nothing
// selected, once the design changes: as refilling it did.
TEST_F(RedrawTest, AnEditKeepsWhereThePanelIsScrolledAndDropsItsSelection) {
  for (int i = 1; i <= 40; ++i) AddPoint(i / 41.0, (i % 2) * 2.0);
  Page().interpolationCombo.setCurrentIndex(int(InterpolationType::SplineNatural));
  AnalysisPanel& panel = *Page().analysisPanel;
  const int bottom = panel.verticalScrollBar()->maximum();
  ASSERT_GT(bottom, 0);
  panel.verticalScrollBar()->setValue(bottom);
  panel.selectRow(3);
  AddPoint(0.99, 1.0);
  EXPECT_GT(panel.verticalScrollBar()->value(), 0);
  EXPECT_FALSE(panel.selectionModel()->hasSelection());
}

}  // namespace
}  // namespace orvane
