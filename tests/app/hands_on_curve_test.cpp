// The window's direct editing, driven through its controls: the undo keys in
// the number boxes, Delete of several rows, rows filling the boxes, dragging a
// diamond, zoom and pan.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#if ORVANE_SVG_EXPORT
#include <QSvgRenderer>
#endif
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/analysis_panel.h"
#include "app/graph_setup.h"
#include "app/main_window.h"
#include "app/number_text.h"
#include "app/points_clipboard.h"
#include "cam/formats/file_formats.h"
#include "cam/formats/points_file.h"
#include "tests/file_test_support.h"
#include "graph/graph_export.h"
#if ORVANE_SVG_EXPORT
#include "graph/graph_svg.h"
#endif
#include "cam/formats/number_scan.h"
#include "tests/app/fake_user_prompts.h"
#include "tests/app/real_input.h"

namespace orvane {
namespace {

using Points = std::vector<std::pair<double, double>>;

class HandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prompts = std::make_unique<testing::FakeUserPrompts>();
    fake = prompts.get();
    window = std::make_unique<MainWindow>(std::move(prompts));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  TemplatePage& Page() { return window->Page(); }
  CamDocument& Document() { return window->Document(); }

  void Type(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
  }
  void AddPointByEnter(const QString& master, const QString& slave) {
    Type(Page().masterEdit, master);
    Type(Page().slaveEdit, slave);
    QTest::keyClick(&Page().slaveEdit, Qt::Key_Return);
  }
  void AddPoints(const Points& points) {
    for (const auto& [m, s] : points)
      AddPointByEnter(QString::fromStdString(FormatShortest(m)), QString::fromStdString(FormatShortest(s)));
  }
  Points Now() {
    Points points;
    for (const CamPointNode& p : Document().Profile().points.Points()) points.emplace_back(p.master, p.slave);
    return points;
  }
  void SelectRows(std::initializer_list<int> rows) {
    QTableView& list = Page().pointList;
    list.clearSelection();
    for (int row : rows)
      list.selectionModel()->select(list.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Where the diamond of list row `row` is, in the upper graph's widget coordinates.
  QPoint DiamondOf(std::size_t row) { return DiamondCentre(Page().positionGraph, row); }
  QPoint InPlot(const CVeloraCtrl& graph, double fx, double fy) {
    const PixelRect plot = graph.CurrentMapping().plot;
    return QPoint(plot.left + static_cast<int>(fx * plot.Width()), plot.top + static_cast<int>(fy * plot.Height())) +
           graph.contentsRect().topLeft();
  }
  void Wheel(CVeloraCtrl& graph, QPoint at, int delta) {
    QWheelEvent wheel(at, graph.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&graph, &wheel);
  }

  std::unique_ptr<MainWindow> window;
  testing::FakeUserPrompts* fake = nullptr;
};

TEST_F(HandsTest, CtrlZInABoxUndoesTheProfileUnlessTheBoxHoldsUnappliedText) {
  AddPointByEnter("0.5", "1");
  ASSERT_EQ(Now(), (Points{{0.5, 1}}));
  // Enter applied the text: the key undoes the point.
  QTest::keyClick(&Page().slaveEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Now(), Points{});
  QTest::keyClick(&Page().slaveEdit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Now(), (Points{{0.5, 1}}));
  QTest::keyClick(&Page().slaveEdit, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&Page().slaveEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Now(), (Points{{0.5, 1}}));

  // Typing not yet applied: the key is the box's own.
  QTest::keyClicks(&Page().slaveEdit, "7");
  ASSERT_EQ(Page().slaveEdit.text(), "17");
  const int steps = Document().UndoStack().index();
  QTest::keyClick(&Page().slaveEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(Page().slaveEdit.text(), "17");  // the box's own undo takes back its typing
  EXPECT_EQ(Document().UndoStack().index(), steps);
  EXPECT_EQ(Now(), (Points{{0.5, 1}}));

  // The range box: unapplied until Set.
  Type(Page().rangeEdit, "2");
  QTest::keyClick(&Page().rangeEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Now(), (Points{{0.5, 1}}));
  EXPECT_EQ(Document().Profile().masterRange, 1.0);
  QTest::keyClicks(&Page().rangeEdit, "2");
  QTest::keyClick(&Page().rangeEdit, Qt::Key_Return);
  ASSERT_EQ(Document().Profile().masterRange, 2.0);
  QTest::keyClick(&Page().rangeEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Document().Profile().masterRange, 1.0);
}

TEST_F(HandsTest, AfterAddPointTheMasterBoxHasTheFocusWithItsTextSelected) {
  AddPointByEnter("0.25", "3");
  EXPECT_EQ(QApplication::focusWidget(), &Page().masterEdit);
  EXPECT_EQ(Page().masterEdit.selectedText(), "0.25");
  QTest::mouseClick(Page().addPointButton, Qt::LeftButton);  // the same point again: no change, same focus
  EXPECT_EQ(QApplication::focusWidget(), &Page().masterEdit);
}

TEST_F(HandsTest, SelectingARowFillsTheBoxesWithItsPoint) {
  AddPoints({{0.25, 1.5}, {0.1, -2e-7}});
  const struct {
    int row;
    const char* master;
    const char* slave;
  } cases[] = {{2, "0.25", "1.5"}, {1, "0.1", "-2e-07"}, {0, "0", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    window->Editor().SelectRow(c.row);
    EXPECT_EQ(Page().masterEdit.text(), c.master);
    EXPECT_EQ(Page().slaveEdit.text(), c.slave);
    // Filled text is not unapplied typing: Ctrl+Z still undoes the profile.
  }
  const std::size_t steps = static_cast<std::size_t>(Document().UndoStack().index());
  QTest::keyClick(&Page().masterEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(static_cast<std::size_t>(Document().UndoStack().index()), steps - 1);
}

TEST_F(HandsTest, DeleteRemovesEverySelectedRowAsOneStepAndKeepsTheHead) {
  AddPoints({{0.1, 1}, {0.2, 2}, {0.3, 3}, {0.4, 4}});
  const int steps = Document().UndoStack().index();
  SelectRows({1, 3, 4});
  QTest::mouseClick(Page().deleteButton, Qt::LeftButton);
  EXPECT_EQ(Now(), (Points{{0.2, 2}}));
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);
  window->Undo();
  EXPECT_EQ(Now(), (Points{{0.1, 1}, {0.2, 2}, {0.3, 3}, {0.4, 4}}));

  // By the key, with the head among the selection: the head stays.
  SelectRows({0, 2, 3});
  Page().pointList.setFocus();
  QTest::keyClick(&Page().pointList, Qt::Key_Delete);
  EXPECT_EQ(Now(), (Points{{0.1, 1}, {0.4, 4}}));
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);

  // Only the head selected, with another: nothing but the other goes.
  SelectRows({0, 1});
  QTest::keyClick(&Page().pointList, Qt::Key_Delete);
  EXPECT_EQ(Now(), (Points{{0.4, 4}}));
}

TEST_F(HandsTest, ADragMovesThePointLiveAsOneStepBetweenItsNeighbours) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 1}});
  CVeloraCtrl& graph = Page().positionGraph;
  const int steps = Document().UndoStack().index();
  const QPoint from = DiamondOf(2);
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(&graph, from + QPoint(10, -10));
  const Points live = Now();
  EXPECT_GT(live[1].first, 0.5);
  EXPECT_GT(live[1].second, 2.0);
  EXPECT_EQ(Document().Result()->Table().knotX[2], live[1].first);  // computed while dragging
  // Far right: it stops short of its right neighbour.
  QTest::mouseMove(&graph, InPlot(graph, 0.99, 0.5));
  EXPECT_LT(Now()[1].first, 0.75);
  EXPECT_GT(Now()[1].first, 0.74);
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, InPlot(graph, 0.99, 0.5));
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);
  EXPECT_EQ(Document().UndoStack().undoText(), "Drag Point");
  window->Undo();
  EXPECT_EQ(Now(), (Points{{0.25, 1}, {0.5, 2}, {0.75, 1}}));
}

// While a diamond is dragged the upper graph keeps its vertical scale, so the
// diamond stays under the pointer; the release rescales.
TEST_F(HandsTest, ADragKeepsTheDiamondUnderThePointerUntilRelease) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 1}});
  CVeloraCtrl& graph = Page().positionGraph;
  const double yMin = graph.YMin(), yMax = graph.YMax();
  const QPoint from = DiamondOf(2);
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, from);
  const QPoint to = InPlot(graph, 0.55, 0.02);  // near the top: above the old maximum's margin
  QTest::mouseMove(&graph, to);
  EXPECT_GT(Now()[1].second, 2.0);
  EXPECT_EQ(graph.YMin(), yMin);
  EXPECT_EQ(graph.YMax(), yMax);
  EXPECT_LE((DiamondOf(2) - to).manhattanLength(), 2);
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_NE(graph.YMax(), yMax);  // the scale follows the design again
}

// Shift+Ctrl snaps the dragged master to the nearest X grid line (range 1,
// ten divisions: 0.1 apart) that lies between its neighbours.
TEST_F(HandsTest, ShiftCtrlSnapsADraggedMasterToTheXGrid) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 1}});
  CVeloraCtrl& graph = Page().positionGraph;
  ASSERT_EQ(graph.XDivisions(), 10);
  const Qt::KeyboardModifiers snap = Qt::ShiftModifier | Qt::ControlModifier;
  const QPoint from = DiamondOf(2);
  QTest::mousePress(&graph, Qt::LeftButton, snap, from);
  struct Case {
    double at;       // the mouse, as a fraction of the plot's width
    double snapped;  // the master taken
  };
  for (const Case c : {Case{0.62, 0.6}, Case{0.58, 0.6}, Case{0.44, 0.4}, Case{0.74, 0.7}, Case{0.2, 0.3}}) {
    SCOPED_TRACE(c.at);
    QMouseEvent move(QEvent::MouseMove, InPlot(graph, c.at, 0.5), graph.mapToGlobal(InPlot(graph, c.at, 0.5)),
                     Qt::NoButton, Qt::LeftButton, snap);
    QApplication::sendEvent(&graph, &move);
    EXPECT_EQ(Now()[1].first, c.snapped);
  }
  // Shift alone keeps the master, as before.
  QMouseEvent keep(QEvent::MouseMove, InPlot(graph, 0.45, 0.4), graph.mapToGlobal(InPlot(graph, 0.45, 0.4)),
                   Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&graph, &keep);
  EXPECT_EQ(Now()[1].first, 0.5);
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, InPlot(graph, 0.45, 0.4));
}

// The range box's text typed and not applied is not the document's: a drag
// of a point keeps it ("720" stays "720", the range in use stays 1).
TEST_F(HandsTest, ADragKeepsARangeTypedButNotApplied) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 1}});
  Page().rangeEdit.setText(QStringLiteral("720"));
  CVeloraCtrl& graph = Page().positionGraph;
  const QPoint from = DiamondOf(2);
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(&graph, from + QPoint(10, -10));
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, from + QPoint(10, -10));
  EXPECT_GT(Now()[1].first, 0.5);
  EXPECT_EQ(Page().rangeEdit.text(), "720");
  EXPECT_TRUE(Page().rangeEdit.property("unapplied").toBool());
  EXPECT_EQ(Document().Profile().masterRange, 1.0);
  window->Undo();
  EXPECT_EQ(Page().rangeEdit.text(), "720");
}

TEST_F(HandsTest, ShiftKeepsTheMasterAndEscPutsThePointBack) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  CVeloraCtrl& graph = Page().positionGraph;
  const int steps = Document().UndoStack().index();
  const QPoint from = DiamondOf(1);
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(&graph, from + QPoint(30, 20));
  // QTest::mouseMove carries no modifiers: a move with Shift is sent as it comes.
  QMouseEvent shifted(QEvent::MouseMove, from + QPoint(40, 25), graph.mapToGlobal(from + QPoint(40, 25)),
                      Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&graph, &shifted);
  EXPECT_EQ(Now()[0].first, 0.25);
  EXPECT_LT(Now()[0].second, 1.0);
  QTest::keyClick(&graph, Qt::Key_Escape);
  EXPECT_EQ(Now(), (Points{{0.25, 1}, {0.5, 2}}));
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 25));
  EXPECT_EQ(Document().UndoStack().index(), steps);  // the drag left no step
  EXPECT_EQ(Document().UndoStack().count(), steps);
}

TEST_F(HandsTest, WheelZoomsBothGraphsAroundTheMouseAndDoubleClickShowsAllAgain) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  const CamProfile before = Document().Profile();
  const int steps = Document().UndoStack().index();
  CVeloraCtrl& upper = Page().positionGraph;
  CVeloraCtrl& lower = Page().velocityGraph;
  const QPoint at = InPlot(lower, 0.5, 0.5);
  const double anchor = lower.CurrentMapping().DataX(at.x() - lower.contentsRect().left());
  Wheel(lower, at, 240);
  ASSERT_TRUE(upper.IsZoomed());
  EXPECT_EQ(upper.VisibleXMin(), lower.VisibleXMin());
  EXPECT_EQ(upper.VisibleXMax(), lower.VisibleXMax());
  EXPECT_NEAR(upper.VisibleXMax() - upper.VisibleXMin(), 0.64, 1e-12);
  EXPECT_NEAR((anchor - upper.VisibleXMin()) / (upper.VisibleXMax() - upper.VisibleXMin()),
              anchor / 1.0, 1e-12);  // the master under the mouse keeps its place

  // Pan: drag an empty part.
  const double width = upper.VisibleXMax() - upper.VisibleXMin();
  const double xMin = upper.VisibleXMin();
  const QPoint empty = InPlot(upper, 0.5, 0.95);
  QTest::mousePress(&upper, Qt::LeftButton, Qt::NoModifier, empty);
  QTest::mouseMove(&upper, empty + QPoint(-50, 0));
  QTest::mouseRelease(&upper, Qt::LeftButton, Qt::NoModifier, empty + QPoint(-50, 0));
  EXPECT_GT(upper.VisibleXMin(), xMin);
  EXPECT_DOUBLE_EQ(upper.VisibleXMax() - upper.VisibleXMin(), width);
  EXPECT_EQ(lower.VisibleXMin(), upper.VisibleXMin());

  // The view changes nothing of the design.
  EXPECT_EQ(Document().Profile(), before);
  EXPECT_EQ(Document().UndoStack().index(), steps);
  EXPECT_FALSE(Document().IsModified() && steps == 0);

  QTest::mouseDClick(&upper, Qt::LeftButton, Qt::NoModifier, empty);
  EXPECT_FALSE(upper.IsZoomed());
  EXPECT_FALSE(lower.IsZoomed());
  Wheel(upper, InPlot(upper, 0.2, 0.9), 120);
  ASSERT_TRUE(upper.IsZoomed());
  window->findChild<QAction*>("resetZoomAction")->trigger();
  EXPECT_FALSE(upper.IsZoomed());
  EXPECT_FALSE(lower.IsZoomed());
}

TEST_F(HandsTest, ACellEditedInPlaceIsOneStepAndAnEqualMasterReplacesThatPoint) {
  const Points start{{0.25, 1}, {0.5, 2}, {0.75, 3}};
  struct Case {
    const char* name;
    int row, column;
    const char* text;
    bool byDoubleClick;
    Points after;
    const char* status;  // part of the status line
  } cases[] = {
      {"slave by F2", 2, 1, "2.5", false, {{0.25, 1}, {0.5, 2.5}, {0.75, 3}}, ""},
      {"master by F2", 1, 0, "0.6", false, {{0.5, 2}, {0.6, 1}, {0.75, 3}}, ""},
      {"master onto another", 1, 0, "0.75", false, {{0.5, 2}, {0.75, 1}}, "master 0.75"},
      {"slave by double-click", 3, 1, "-4", true, {{0.25, 1}, {0.5, 2}, {0.75, -4}}, ""},
      {"master by double-click", 2, 0, "0.3", true, {{0.25, 1}, {0.3, 2}, {0.75, 3}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document().Edit("start", [&](DocumentState& next) {
      next.profile.points.ClearPoints();
      for (const auto& [m, v] : start) next.profile.points.InsertPoint(m, v);
    });
    const int steps = Document().UndoStack().index();
    QTableView& list = Page().pointList;
    const QModelIndex cell = list.model()->index(c.row, c.column);
    list.setFocus();
    if (c.byDoubleClick) {
      testing::DoubleClick(*list.viewport(), list.visualRect(cell).center());
    } else {
      list.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
      QTest::keyClick(&list, Qt::Key_F2);
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->parentWidget(), list.viewport());
    editor->selectAll();
    QTest::keyClicks(editor, c.text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the editor's text after the key,
    QApplication::processEvents();  // and the list takes it after that
    EXPECT_EQ(Now(), c.after);
    EXPECT_EQ(Document().UndoStack().index(), steps + 1);
    EXPECT_TRUE(Page().statusLine->text().contains(c.status)) << Page().statusLine->text().toStdString();
  }
  // Esc cancels; the head is not editable.
  QTableView& list = Page().pointList;
  const Points before = Now();
  list.selectionModel()->setCurrentIndex(list.model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(&list, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "9");
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsEditable);
  // A cell typed wrong is refused with the box's message.
  list.selectionModel()->setCurrentIndex(list.model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(&list, Qt::Key_F2);
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  // A decimal comma is a number where the user's locale writes one.
  const char* const wrong = LocaleDecimalMark() == ',' ? "1,2,5" : "1,5";
  QTest::keyClicks(editor, wrong);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(Now(), before);
  ASSERT_FALSE(fake->warnings.empty());
  EXPECT_TRUE(fake->warnings.back().text.contains(wrong));
}

TEST(PastedPointsTest, ReadsSpreadsheetColumnsAndNamesTheFirstBadLine) {
  struct Case {
    const char* text;
    Points points;
    int badLine;
  } cases[] = {
      {"0.5\t1\n0.75\t-2e-3\n", {{0.5, 1}, {0.75, -0.002}}, 0},
      {"180,5;50,25\r\n200;0,5", {{180.5, 50.25}, {200, 0.5}}, 0},
      {"180,5\t50,25", {{180.5, 50.25}}, 0},
      {"1.5, 2\n\n 3 ,4 \n", {{1.5, 2}, {3, 4}}, 0},
      {"Master\tSlave\n1\t2", {{1, 2}}, 0},         // a header line
      {"0\t0\n1\t2", {{1, 2}}, 0},                   // the head's row
      {"1\t2\nabc\t3\n", {}, 2},
      {"1\t2\n\n1.234,5\t3", {}, 3},                  // "." and "," in one number
      {"1,5,2,5", {}, 1},                             // three fields
      {"1\t2\t3", {}, 1},
      {"5", {}, 1},
      {"1\tinf", {}, 1},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PastedPoints pasted = ReadPastedPoints(QString::fromUtf8(c.text));
    EXPECT_EQ(pasted.badLine, c.badLine);
    Points points;
    for (const CamPointNode& p : pasted.points) points.emplace_back(p.master, p.slave);
    EXPECT_EQ(points, c.points);
  }
  const std::vector<CamPointNode> odd{{0.1, 1.0 / 3.0}, {1e-300, -0.0}, {123456789.125, 5e300}};
  EXPECT_EQ(ReadPastedPoints(PointsAsText(odd)).points, odd);  // every digit kept
}

// Paste and Load share one record reader: every fixture text gives the same
// records, or is refused at the same line, either way.
TEST(PastedPointsTest, EveryPointsFixtureReadsAsLoadReadsIt) {
  const std::filesystem::path folder = testing::PointsFixture("");
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::filesystem::path path = entry.path();
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const LoadResult loaded = LoadPointsFile(path);
    const PastedPoints pasted = ReadPastedPoints(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (!loaded.ok) {
      EXPECT_EQ(static_cast<std::size_t>(pasted.badLine), loaded.error.line) << loaded.error.message;
      EXPECT_TRUE(pasted.points.empty());
      continue;
    }
    ++read;
    ASSERT_TRUE(pasted.ok()) << pasted.reason.toStdString();
    std::vector<CamPointNode> records = ParseRecords(text, "t.csv").records;
    std::erase_if(records, [](const CamPointNode& p) { return p.master == 0.0 && p.slave == 0.0; });
    EXPECT_EQ(pasted.points, records);
    std::vector<CamPointNode> again = pasted.points;
    EXPECT_EQ(ProfileFromRecords(again).points, loaded.value.points);
  }
  EXPECT_GT(read, 10);
}

TEST_F(HandsTest, CopyThenPasteGivesTheSamePointsAsOneStep) {
  AddPoints({{0.25, 1.0 / 3.0}, {0.5, 2}, {0.75, -1e-9}});
  const Points all = Now();
  QTableView& list = Page().pointList;
  SelectRows({0, 1, 2, 3});
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().count('\n'), 4);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("0\t0\n0.25\t0.333"));
  QTest::mouseClick(Page().clearAllButton, Qt::LeftButton);
  const int steps = Document().UndoStack().index();
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Now(), all);
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);

  // Unreadable text: a message naming its line, nothing changed.
  QGuiApplication::clipboard()->setText("0.1\t1\n0.2;x\n");
  QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Now(), all);
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_TRUE(fake->warnings[0].text.contains("Line 2")) << fake->warnings[0].text.toStdString();
  EXPECT_TRUE(fake->warnings[0].text.contains("0.2;x"));
}

class ExportTest : public HandsTest {
 protected:
  QString Path(const char* name) { return folder.filePath(QString::fromLatin1(name)); }
  QTemporaryDir folder;
};

TEST_F(ExportTest, PngAndSvgReadBackAsPicturesOfTheRequestedSize) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  ExportCommands& exports = window->Exports();
  const QSize screen = exports.ScreenSize();
  fake->savePaths = {Path("twice.png"), Path("chosen.png"), Path("graphs.svg")};
  ASSERT_TRUE(exports.ExportPng());  // the suggestion taken as it is
  ASSERT_EQ(fake->suggestedSizes.size(), 1u);
  EXPECT_EQ(fake->suggestedSizes[0], screen * 2);
  EXPECT_EQ(fake->saveRequests[0].filter, "PNG pictures(*.png)");
  fake->pictureSizes = {QSize(640, 480)};
  ASSERT_TRUE(exports.ExportPng());
  QImage twice(Path("twice.png"));
  QImage chosen(Path("chosen.png"));
  EXPECT_EQ(twice.size(), screen * 2);
  EXPECT_EQ(chosen.size(), QSize(640, 480));
  // The upper graph's red curve is in it.
  bool red = false;
  for (int y = 0; y < chosen.height() && !red; ++y)
    for (int x = 0; x < chosen.width() && !red; ++x) red = chosen.pixelColor(x, y) == QColor(0xFF, 0, 0);
  EXPECT_TRUE(red);

#if ORVANE_SVG_EXPORT  // a Qt without its SVG module makes no SVG
  ASSERT_TRUE(exports.ExportSvg());
  QSvgRenderer svg(Path("graphs.svg"));
  ASSERT_TRUE(svg.isValid());
  // The graphs at their on-screen size, with the title and the axis names around them.
  const QSize annotated = GraphsPictureSize({&Page().positionGraph, &Page().velocityGraph,
                                             Page().positionGraph.contentsRect().size(),
                                             Page().velocityGraph.contentsRect().size()},
                                            exports.Texts());
  EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), annotated * kSvgUnitsPerPixel));
  EXPECT_EQ(Page().statusLine->text(), "Saved graphs.svg");
#endif

  exports.CopyPicture();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(),
            GraphsPictureSize({&Page().positionGraph, &Page().velocityGraph, Page().positionGraph.contentsRect().size(),
                               Page().velocityGraph.contentsRect().size()},
                              exports.Texts()) *
                Page().devicePixelRatio());
  EXPECT_FALSE(Document().IsModified() && Document().UndoStack().index() == 0);
}

TEST_F(ExportTest, ExportsAskBeforeReplacingAndRefuseWildcards) {
  QFile mine(Path("mine.csv"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine\n");
  mine.close();
  ExportCommands& exports = window->Exports();
  fake->savePaths = {Path("mine.csv"), Path("mine.csv"), Path("*.csv")};
  fake->answers = {false, true};
  EXPECT_FALSE(exports.ExportSamples());
  // The dialog as it has always been, from the format table's samples row.
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(fake->saveRequests[0].filter, "CSV files(*.csv)");
  EXPECT_EQ(fake->saveRequests[0].defaultSuffix, "csv");
  EXPECT_EQ(fake->saveRequests[0].initialName, "cam_samples.csv");
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), "mine\n");
  mine.close();
  ASSERT_EQ(fake->questions.size(), 1u);
  EXPECT_TRUE(fake->questions[0].text.contains("mine.csv"));
  EXPECT_TRUE(exports.ExportSamples());
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_TRUE(mine.readAll().startsWith("master (master units),position (slave units),"));
  mine.close();
  EXPECT_FALSE(exports.ExportSamples());
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_TRUE(fake->warnings[0].text.contains("wildcard"));
  EXPECT_FALSE(QFileInfo::exists(Path("*.csv")));
}

// The export menu ends with the format table's export rows, one entry each
// in the table's order, its text the row's; an entry writes through its row.
TEST_F(ExportTest, TheMenuEndsWithTheFormatTablesExports) {
  QMenu menu;
  window->Exports().AddActionsTo(menu);
  const std::vector<const FileFormat*> rows = ExportFormats();
  const QList<QAction*> actions = menu.actions();
  ASSERT_GE(actions.size(), static_cast<qsizetype>(rows.size()));
  const QList<QAction*> tail = actions.mid(actions.size() - static_cast<qsizetype>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(tail[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(rows[i]->menuText.data()));
  }
  EXPECT_EQ(tail.back()->text(), "Export Sa&mples as CSV...");
  fake->savePaths = {Path("menu.csv")};
  tail.back()->trigger();
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(fake->saveRequests[0].filter, "CSV files(*.csv)");
  EXPECT_EQ(fake->saveRequests[0].initialName, "cam_samples.csv");
  QFile written(Path("menu.csv"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("master (master units),position (slave units),"));
}

TEST_F(ExportTest, SamplesAreTheCamTableAndTurnPhysicalWithASpeed) {
  AddPoints({{0.5, 2}});
  const CamTableResult& result = Document().Result()->Table();
  QList<QByteArray> lines = window->Exports().SamplesCsv().split('\n');
  ASSERT_EQ(lines.size(), kCamTableSize + 2);  // header, samples, and the empty text after the last line end
  EXPECT_EQ(lines[0], "master (master units),position (slave units),velocity (slave units/master unit),"
                      "acceleration (slave units/master unit^2),jerk (slave units/master unit^3)");
  EXPECT_EQ(lines.back(), "");
  for (int k : {0, 1, 9, 499, kCamTableSize - 1}) {
    SCOPED_TRACE(k);
    const QList<QByteArray> fields = lines[k + 1].split(',');
    ASSERT_EQ(fields.size(), 5);
    // k·R/1000 at once: within an ulp of the sample's own master, and the
    // decimal it stands for.
    EXPECT_EQ(ParseNumber(fields[0].toStdString()), k / 1000.0);
    EXPECT_NEAR(ParseNumber(fields[0].toStdString()).value_or(-1.0), result.sampleMaster[k], 1e-15);
    EXPECT_EQ(ParseNumber(fields[1].toStdString()), result.camTable[k]);
    EXPECT_EQ(ParseNumber(fields[2].toStdString()), result.velocity[k]);
  }

  // 30 cycles/min of a range of 1: 0.5 master units per second.
  Document().Edit("speed", [](DocumentState& next) {
    next.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  });
  lines = window->Exports().SamplesCsv().split('\n');
  EXPECT_EQ(lines[0], "master (deg),position (mm),velocity (mm/s),acceleration (mm/s^2),jerk (mm/s^3)");
  EXPECT_EQ(lines[10].split(',')[0], "0.009");  // not a sum of steps, 0.009000000000000001
  const QList<QByteArray> fields = lines[100].split(',');
  const CamTableResult& now = Document().Result()->Table();
  EXPECT_EQ(ParseNumber(fields[2].toStdString()), now.velocity[99] * 0.5);
  EXPECT_EQ(ParseNumber(fields[3].toStdString()), now.acceleration[99] * 0.25);
  EXPECT_EQ(ParseNumber(fields[4].toStdString()), now.jerk[99] * 0.125);
}

// The rows of the analysis panel whose name starts with `start`.
int PanelRowsStartingWith(const AnalysisPanel& panel, const QString& start) {
  int rows = 0;
  for (int r = 0; r < panel.rowCount(); ++r)
    if (panel.item(r, 0) != nullptr && panel.item(r, 0)->text().startsWith(start)) ++rows;
  return rows;
}

TEST_F(HandsTest, LineAccelerationAndJerkShowTheZeroLineAndMarkTheVelocityJumps) {
  AddPoints({{0.25, 1}, {0.5, 1}, {0.75, 3}});  // Line: slopes 4, 0, 8, -12
  Page().lowerGraphCombo->setCurrentIndex(1);
  const CVeloraCtrl& lower = Page().velocityGraph;
  EXPECT_LT(lower.YMin(), 0.0);
  EXPECT_GT(lower.YMax(), 0.0);
  EXPECT_EQ(lower.XMin(), 0.0);
  EXPECT_EQ(lower.XMax(), 1.0);
  std::vector<double> marked;
  for (const GraphMarker& m : lower.Markers()) {
    EXPECT_EQ(m.text, "unbounded");
    EXPECT_EQ(m.from, m.to);
    marked.push_back(m.from);
  }
  // The seam first: the slope goes from -12 back to 4 where the cycle wraps.
  EXPECT_EQ(marked, (std::vector<double>{0.0, 0.25, 0.5, 0.75}));
  Page().lowerGraphCombo->setCurrentIndex(2);
  EXPECT_EQ(lower.Markers().size(), 4u);
  Page().lowerGraphCombo->setCurrentIndex(0);
  EXPECT_TRUE(lower.Markers().empty());

  // A natural spline: C2 at every interior knot, but its velocity jumps at
  // the seam, which alone is marked.
  Page().interpolationCombo.setCurrentIndex(1);
  Page().lowerGraphCombo->setCurrentIndex(1);
  ASSERT_EQ(lower.Markers().size(), 1u);
  EXPECT_EQ(lower.Markers()[0].from, 0.0);
  // Periodic: nothing jumps anywhere.
  Page().interpolationCombo.setCurrentIndex(static_cast<int>(InterpolationType::SplinePeriodic));
  EXPECT_TRUE(lower.Markers().empty());
}

TEST_F(HandsTest, AFlatProfileDrawsItsLine) {
  // The head alone: every slave 0.
  const CVeloraCtrl& upper = Page().positionGraph;
  ASSERT_LT(upper.YMin(), upper.YMax());
  const QImage picture = upper.RenderImage(upper.contentsRect().size());
  const PlotMapping mapping = upper.MappingFor(upper.contentsRect().size());
  const int y = mapping.MapElementY(upper.Element(kPositionElement), 0.0);
  int red = 0;
  for (int x = mapping.plot.left; x < mapping.plot.right; ++x)
    for (int dy = -1; dy <= 1; ++dy) red += picture.pixelColor(x, y + dy) == QColor(0xFF, 0, 0) ? 1 : 0;
  EXPECT_GT(red, mapping.plot.Width() / 2);
}

TEST_F(HandsTest, PointsBeyondTheRangeAreFlaggedInThePanelAndOnTheGraph) {
  AddPoints({{0.5, 1}, {1.5, 2}, {2, 1}});
  const std::vector<GraphMarker>& marks = Page().positionGraph.Markers();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].from, 1.0);
  EXPECT_EQ(marks[0].text, "2 points beyond the master range");
  EXPECT_EQ(PanelRowsStartingWith(*Page().analysisPanel, "Beyond the range"), 1);
  Type(Page().rangeEdit, "2");
  QTest::keyClick(&Page().rangeEdit, Qt::Key_Return);
  EXPECT_TRUE(Page().positionGraph.Markers().empty());
  EXPECT_EQ(PanelRowsStartingWith(*Page().analysisPanel, "Beyond the range"), 0);
}

TEST_F(HandsTest, TheReadoutFitsBelowTheGraphsAtTheMinimumSizeWithItsWidestFigures) {
  window->resize(window->minimumSizeHint());
  QApplication::processEvents();
  Document().Edit("wild", [](DocumentState& next) {
    next.profile.points.InsertPoint(-1.23456e-300, -9.87654e+300);
    next.profile.points.InsertPoint(0.5, 9.87654e+300);
    next.profile.interpolation = InterpolationType::SplineNotAKnot;
  });
  window->Pointer().ShowCursorAt(0.25);
  QLabel& readout = *Page().readout;
  ASSERT_TRUE(readout.text().contains("jerk")) << readout.text().toStdString();
  // Each line unwrapped within the label, both lines within its height, the label on the page.
  for (const QString& line : readout.text().split('\n'))
    EXPECT_LE(readout.fontMetrics().horizontalAdvance(line), readout.contentsRect().width()) << line.toStdString();
  EXPECT_LE(readout.heightForWidth(readout.width()), readout.height());
  EXPECT_TRUE(Page().rect().contains(readout.geometry()));
  EXPECT_TRUE(window->centralWidget()->rect().contains(Page().geometry()) ||
              window->centralWidget()->size() == Page().size());
}

TEST_F(HandsTest, EveryControlExplainsItselfAndTheKeyboardReachesEverything) {
  for (QWidget* control : Page().findChildren<QWidget*>()) {
    if (!qobject_cast<QPushButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
        !qobject_cast<QComboBox*>(control))
      continue;
    if (control->parentWidget() != &Page()) continue;  // the editors inside the list
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_FALSE(control->toolTip().isEmpty());
  }
  for (int i = 0; i < Page().interpolationCombo.count(); ++i)
    EXPECT_FALSE(Page().interpolationCombo.itemData(i, Qt::ToolTipRole).toString().isEmpty()) << i;
  const AnalysisPanel& panel = *Page().analysisPanel;
  for (int r = 0; r < panel.rowCount(); ++r)
    EXPECT_FALSE(panel.item(r, 0)->toolTip().isEmpty()) << panel.item(r, 0)->text().toStdString();

  // Tab goes on from Load to the panel.
  Page().loadButton->setFocus();
  QTest::keyClick(Page().loadButton, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Page().analysisPanel);

  // Mnemonics on the buttons.
  for (QPushButton* button : {Page().addPointButton, Page().deleteButton, Page().clearAllButton, Page().setButton,
                              Page().saveButton, Page().loadButton})
    EXPECT_TRUE(button->text().contains('&')) << button->text().toStdString();

  // Shift+F10 opens the list's context menu.
  Page().pointList.setFocus();
  QMenu* opened = nullptr;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      opened = menu;
      menu->close();
    }
  });
  closer.start();
  QTest::keyClick(&Page().pointList, Qt::Key_F10, Qt::ShiftModifier);
  closer.stop();
  EXPECT_NE(opened, nullptr);
}

// Alt with a button's underlined letter presses it, wherever the focus is.
TEST_F(HandsTest, AltWithAButtonsUnderlinedLetterPressesIt) {
  int machineDialogs = 0;
  fake->fillDialog = [&](QDialog&) { return ++machineDialogs, false; };
  const struct {
    QPushButton* button;
    Qt::Key key;
    std::function<void()> prepare;
    std::function<void()> expect;
  } cases[] = {
      {Page().addPointButton, Qt::Key_A,
       [&] {
         Type(Page().masterEdit, "0.5");
         Type(Page().slaveEdit, "2");
       },
       [&] { EXPECT_EQ(Now(), (Points{{0.5, 2}})); }},
      {Page().setButton, Qt::Key_T, [&] { Type(Page().rangeEdit, "2"); },
       [&] { EXPECT_EQ(Document().Profile().masterRange, 2.0); }},
      {Page().deleteButton, Qt::Key_D,
       [&] {
         AddPoints({{0.75, 1}});
         SelectRows({2});
       },
       [&] { EXPECT_EQ(Now(), (Points{{0.5, 2}})); }},
      {Page().clearAllButton, Qt::Key_C, [&] { Page().pointList.setFocus(); }, [&] { EXPECT_EQ(Now(), Points{}); }},
      {Page().saveButton, Qt::Key_S, [] {}, [&] { EXPECT_EQ(fake->saveRequests.size(), 1u); }},
      {Page().loadButton, Qt::Key_L, [] {}, [&] { EXPECT_EQ(fake->openRequests.size(), 1u); }},
      {Page().machineButton, Qt::Key_M, [] {}, [&] { EXPECT_EQ(machineDialogs, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->text().toStdString());
    c.prepare();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QSignalSpy pressed(c.button, &QPushButton::clicked);
    QTest::keyClick(focused, c.key, Qt::AltModifier);
    ASSERT_TRUE(pressed.count() == 1 || pressed.wait(2000));  // a mnemonic shows the press a moment first
    c.expect();
  }
}

// The graphs' context menu, by a right click and by Shift+F10 on a graph the
// keyboard reached, offers the exports; each entry goes through the save dialog.
TEST_F(HandsTest, TheGraphsMenuOffersTheExportsByMouseAndKeyboard) {
  AddPoints({{0.3, 1}, {0.6, -0.5}});
  QMenu expected;
  window->Exports().AddActionsTo(expected);
  QStringList exports;
  for (const QAction* action : expected.actions()) exports << action->text();
  ASSERT_FALSE(exports.isEmpty());

  // Opens the menu by `open`, checks its entries and picks entry `pick` by the keyboard.
  const auto useMenu = [&](const std::function<void()>& open, int pick) {
    QStringList offered;
    QTimer picker;
    picker.setInterval(10);
    QObject::connect(&picker, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      picker.stop();
      for (const QAction* action : menu->actions())
        if (!action->isSeparator()) offered << action->text();
      menu->setActiveAction(menu->actions().value(pick));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    picker.start();
    open();
    picker.stop();
    EXPECT_EQ(offered.mid(0, exports.size()), exports);
    // The closed menu takes the activation with it.
    QApplication::processEvents();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  };
  CVeloraCtrl& upper = Page().positionGraph;
  CVeloraCtrl& lower = Page().velocityGraph;
  // A right click on the upper graph, through the window as the platform
  // delivers it: the PNG entry asks for a size, then a name.
  useMenu(
      [&] {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          upper.mapTo(window.get(), InPlot(upper, 0.5, 0.5)));
      },
      0);
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_TRUE(fake->saveRequests.back().filter.contains("png")) << fake->saveRequests.back().filter.toStdString();
  EXPECT_EQ(fake->suggestedSizes.size(), 1u);
  // Tab reaches the lower graph after the upper one and its selector, with a
  // focus frame; Shift+F10 opens its menu.
  Page().analysisPanel->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Page().analysisPanel, Qt::Key_Tab);
  QTest::keyClick(&upper, Qt::Key_Tab);
  QTest::keyClick(Page().lowerGraphCombo, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &lower);
  const QRect frame = Page().cursorOverlay->FocusFrame();
  EXPECT_TRUE(lower.geometry().contains(frame.translated(Page().cursorOverlay->pos())));
  const int csv = static_cast<int>(exports.indexOf(QRegularExpression(".*CSV.*")));
  ASSERT_GE(csv, 0);
  useMenu([&] { QTest::keyClick(&lower, Qt::Key_F10, Qt::ShiftModifier); }, csv);
  ASSERT_EQ(fake->saveRequests.size(), 2u);
  EXPECT_TRUE(fake->saveRequests.back().filter.contains("csv"));
  // A click on a graph leaves the focus where it was.
  Page().pointList.setFocus();
  QTest::mouseClick(&upper, Qt::LeftButton, Qt::NoModifier, InPlot(upper, 0.5, 0.5));
  EXPECT_EQ(QApplication::focusWidget(), &Page().pointList);
  EXPECT_TRUE(Page().cursorOverlay->FocusFrame().isEmpty());
}

TEST_F(HandsTest, ARatioTwoRenderIsDrawnAtDeviceResolution) {
  AddPoints({{0.3, 1}, {0.6, -0.5}});
  Page().interpolationCombo.setCurrentIndex(1);
  const CVeloraCtrl& upper = Page().positionGraph;
  const QImage picture = upper.RenderImage(upper.contentsRect().size() * 2, 2.0);
  ASSERT_FALSE(picture.isNull());
  // Some curve pixel differs from its partner in the 2 x 2 block it would be scaled up into.
  bool finer = false;
  const QColor red(0xFF, 0, 0);
  for (int y = 0; y + 1 < picture.height() && !finer; y += 2)
    for (int x = 0; x + 1 < picture.width() && !finer; x += 2) {
      const bool a = picture.pixelColor(x, y) == red, b = picture.pixelColor(x + 1, y) == red;
      const bool c = picture.pixelColor(x, y + 1) == red, d = picture.pixelColor(x + 1, y + 1) == red;
      finer = (a || b || c || d) && !(a && b && c && d);
    }
  EXPECT_TRUE(finer);
}

// Pictures for a person to look at (and the README): a dwell-rise-dwell-return
// cam (monotone spline, modified-sine laws on rise and return), zoomed into
// the rise, at ratio 1 and 2.
TEST_F(HandsTest, RendersADwellRiseDwellReturnZoomedIntoTheRise) {
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  Document().Edit("design", [](DocumentState& next) {
    CamPointList& points = next.profile.points;
    points.InsertPoint(90, 0, MotionLaw::ModifiedSine);
    points.InsertPoint(180, 50);
    points.InsertPoint(270, 50, MotionLaw::ModifiedSine);
    next.profile.masterRange = 360;
    next.profile.interpolation = InterpolationType::SplineMonotone;  // flat dwells
  });
  Page().lowerGraphCombo->setCurrentIndex(1);
  window->Pointer().ZoomAround(135, 0.35);
  ASSERT_TRUE(Page().positionGraph.IsZoomed());
  EXPECT_LT(Page().positionGraph.VisibleXMin(), 90.0);
  EXPECT_GT(Page().positionGraph.VisibleXMax(), 180.0);
  const QSize screen = window->Exports().ScreenSize();
  for (int ratio : {1, 2}) {
    const QImage picture = window->Exports().Picture(screen * ratio);
    ASSERT_EQ(picture.size(), screen * ratio);
    EXPECT_TRUE(picture.save(QStringLiteral("%1/rise_zoomed_ratio%2.png").arg(outDir).arg(ratio)));
  }
}

}  // namespace
}  // namespace orvane
