// Boundary values in the window: the Velocity and Acceleration cells typed,
// cleared, undone and refused, and the slope handle of a selected knot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/design_sheet.h"
#include "app/export_commands.h"
#include "app/graph_setup.h"
#include "app/main_window.h"
#include "app/number_text.h"
#include "app/points_clipboard.h"
#include "cam/cam_table.h"
#include "graph/slope_handle.h"
#include "tests/app/fake_user_prompts.h"
#include "tests/app/real_input.h"

namespace orvane {
namespace {

class BoundaryValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prompts = std::make_unique<testing::FakeUserPrompts>();
    fake = prompts.get();
    window = std::make_unique<MainWindow>(std::move(prompts));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // (0.25, 1), (0.5, 2), (0.75, 1) under the natural spline.
    Document().Edit("start", [](DocumentState& next) {
      next.profile.points.InsertPoint(0.25, 1);
      next.profile.points.InsertPoint(0.5, 2);
      next.profile.points.InsertPoint(0.75, 1);
      next.profile.interpolation = InterpolationType::SplineNatural;
    });
  }

  TemplatePage& Page() { return window->Page(); }
  CamDocument& Document() { return window->Document(); }
  QTableView& List() { return Page().pointList; }
  KnotBoundary ValuesOf(std::size_t row) { return Document().Profile().points.Boundary(row); }
  QString Cell(int row, int column) { return List().model()->index(row, column).data().toString(); }

  // Types `text` into the cell as the user does: F2, the text, Enter.
  void TypeIntoCell(int row, int column, const QString& text) {
    QTableView& list = List();
    list.setFocus();
    list.selectionModel()->setCurrentIndex(list.model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->parentWidget(), list.viewport());
    editor->selectAll();
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the editor's text after the key,
    QApplication::processEvents();  // and the list takes it after that
  }

  void SelectRow(int row) {
    List().clearSelection();
    List().selectionModel()->select(List().model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The handle's pixels now, in the upper graph's client coordinates.
  SlopeHandlePixels Handle() {
    const CVeloraCtrl& graph = Page().positionGraph;
    const std::optional<GraphSlopeHandle>& handle = graph.SlopeHandle();
    EXPECT_TRUE(handle.has_value());
    if (!handle) return {};
    const std::optional<SlopeHandlePixels> at =
        PlaceSlopeHandle(graph.CurrentMapping(), graph.Element(kPointsElement), *handle, kSlopeHandleHalfLength);
    EXPECT_TRUE(at.has_value());
    return at.value_or(SlopeHandlePixels{});
  }
  QPoint InWidget(int x, int y) { return QPoint(x, y) + Page().positionGraph.contentsRect().topLeft(); }
  void SetLaw(std::size_t row, MotionLaw law) {
    Document().Edit("law", [&](DocumentState& next) { next.profile.points.SetLaw(row, law); });
  }

  std::unique_ptr<MainWindow> window;
  testing::FakeUserPrompts* fake = nullptr;
};

using Column = PointListModel::Column;

TEST_F(BoundaryValuesTest, ATypedVelocityIsOneStepThatUndoAndRedoTakeBackAndGiveAgain) {
  const int steps = Document().UndoStack().index();
  TypeIntoCell(2, Column::VelocityColumn, "0.5");
  EXPECT_EQ(ValuesOf(2), (KnotBoundary{0.5, std::nullopt}));
  EXPECT_EQ(Cell(2, Column::VelocityColumn), "0.5");
  EXPECT_EQ(Cell(2, Column::AccelerationColumn), "");  // automatic
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);
  EXPECT_EQ(Document().UndoStack().undoText(), "Velocity");
  window->Undo();
  EXPECT_FALSE(ValuesOf(2).Any());
  EXPECT_EQ(Cell(2, Column::VelocityColumn), "");
  window->Redo();
  EXPECT_EQ(ValuesOf(2), (KnotBoundary{0.5, std::nullopt}));
  EXPECT_EQ(Cell(2, Column::VelocityColumn), "0.5");

  // An acceleration as the number boxes read it (a decimal comma where the
  // locale writes one), shown with ".".
  const QString typed = LocaleDecimalMark() == ',' ? QStringLiteral("-0,25") : QStringLiteral("-0.25");
  TypeIntoCell(2, Column::AccelerationColumn, typed);
  EXPECT_EQ(ValuesOf(2), (KnotBoundary{0.5, -0.25}));
  EXPECT_EQ(Cell(2, Column::AccelerationColumn), "-0.25");
  EXPECT_EQ(Document().UndoStack().undoText(), "Acceleration");
  // The head's knot takes values too.
  TypeIntoCell(0, Column::VelocityColumn, "1e-3");
  EXPECT_EQ(ValuesOf(0), (KnotBoundary{1e-3, std::nullopt}));
  EXPECT_EQ(Cell(0, Column::VelocityColumn), "0.001");

  // An empty cell makes the value automatic again; the other stays.
  TypeIntoCell(2, Column::VelocityColumn, "");
  EXPECT_EQ(ValuesOf(2), (KnotBoundary{std::nullopt, -0.25}));
  EXPECT_EQ(Document().UndoStack().undoText(), "Velocity");
  // A drag of the point keeps its values.
  CVeloraCtrl& graph = Page().positionGraph;
  const QPoint from = DiamondCentre(graph, 2);
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(&graph, from + QPoint(6, -6));
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, from + QPoint(6, -6));
  EXPECT_GT(Document().Profile().points.Row(2).master, 0.5);
  EXPECT_EQ(ValuesOf(2), (KnotBoundary{std::nullopt, -0.25}));
  EXPECT_TRUE(fake->warnings.empty());
}

TEST_F(BoundaryValuesTest, AValueTheLawsCannotTakeOrThatIsNoNumberIsRefused) {
  SetLaw(2, MotionLaw::ModifiedSine);
  const int steps = Document().UndoStack().index();
  TypeIntoCell(2, Column::VelocityColumn, "1");
  EXPECT_FALSE(ValuesOf(2).Any());
  EXPECT_EQ(Document().UndoStack().index(), steps);
  const QString status = Page().statusLine->text();
  EXPECT_TRUE(status.startsWith("Velocity: ")) << status.toStdString();
  EXPECT_TRUE(status.contains("Modified sine")) << status.toStdString();
  EXPECT_TRUE(status.endsWith("nothing was changed.")) << status.toStdString();
  EXPECT_TRUE(fake->warnings.empty());  // the status line, no dialog
  // Velocity 0 is rest: the law takes it, and the status line clears.
  TypeIntoCell(2, Column::VelocityColumn, "0");
  EXPECT_EQ(ValuesOf(2), (KnotBoundary{0.0, std::nullopt}));
  EXPECT_TRUE(Page().statusLine->text().isEmpty());
  // Text that is no number is the number boxes' refusal.
  TypeIntoCell(1, Column::AccelerationColumn, "fast");
  EXPECT_FALSE(ValuesOf(1).Any());
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_TRUE(fake->warnings.back().text.contains("fast"));
  // So is a law that a moving knot cannot take.
  TypeIntoCell(1, Column::VelocityColumn, "2");
  ASSERT_EQ(ValuesOf(1), (KnotBoundary{2.0, std::nullopt}));
  const int before = Document().UndoStack().index();
  window->Editor().ChooseLaw(1, MotionLaw::Harmonic);
  EXPECT_EQ(Document().UndoStack().index(), before);
  EXPECT_EQ(Document().Profile().points.Law(1), MotionLaw::Interpolated);
}

TEST_F(BoundaryValuesTest, TheValueColumnsFollowTheOthersAndNameTheUnits) {
  const QAbstractItemModel& model = *List().model();
  ASSERT_EQ(model.columnCount(), 5);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Velocity");
  EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "Acceleration");
  EXPECT_EQ(List().columnWidth(Column::MasterColumn), 140);
  EXPECT_EQ(List().columnWidth(Column::SlaveColumn), 140);
  Document().Edit("machine", [](DocumentState& next) {
    next.profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  });
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Velocity (mm/deg)");
  EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("Acceleration (mm/deg\u00b2)"));
  for (int column : {3, 4}) {
    const QString header = model.headerData(column, Qt::Horizontal).toString();
    EXPECT_GE(List().columnWidth(column), List().horizontalHeader()->fontMetrics().horizontalAdvance(header));
  }
  EXPECT_EQ(List().columnWidth(Column::MasterColumn), 140);
  // Every number cell stays right aligned; the values are editable on every row.
  EXPECT_EQ(model.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_TRUE(model.flags(model.index(0, 4)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// Copy leaves the values out: a row copies as it did before it had any.
TEST_F(BoundaryValuesTest, CopyWritesTheRowsAsBeforeWithoutTheirValues) {
  SelectRow(2);
  window->Editor().CopySelected();
  const QString plain = QGuiApplication::clipboard()->text();
  EXPECT_EQ(plain, PointsAsText(std::vector<CamPointNode>{{0.5, 2}}, std::vector<MotionLaw>{MotionLaw::Interpolated}));
  TypeIntoCell(2, Column::VelocityColumn, "0.5");
  SelectRow(2);
  window->Editor().CopySelected();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), plain);
}

// The design sheet's points table keeps its three columns until a value is set.
TEST_F(BoundaryValuesTest, TheSheetShowsTheValueColumnsOnlyForADesignThatSetsOne) {
  SheetTexts texts = window->Exports().Texts();
  EXPECT_EQ(texts.pointHeader, (QStringList{"Master Position", "Slave Position", "Law"}));
  ASSERT_EQ(texts.pointRows.size(), 4u);
  EXPECT_EQ(texts.pointRows[2].size(), 3);
  TypeIntoCell(2, Column::AccelerationColumn, "0.125");
  texts = window->Exports().Texts();
  EXPECT_EQ(texts.pointHeader,
            (QStringList{"Master Position", "Slave Position", "Law", "Velocity", "Acceleration"}));
  EXPECT_EQ(texts.pointRows[2], (QStringList{"0.500000", "2.000000", "Spline: Nature", "", "0.125"}));
}

TEST_F(BoundaryValuesTest, ASelectedKnotShowsItsSlopeAndDraggingTheGripSetsItsVelocity) {
  CVeloraCtrl& graph = Page().positionGraph;
  const QImage plain = graph.RenderImage(graph.contentsRect().size());
  EXPECT_FALSE(graph.SlopeHandle().has_value());
  SelectRow(1);
  ASSERT_TRUE(graph.SlopeHandle().has_value());
  // No velocity set: the fitted one.
  EXPECT_EQ(graph.SlopeHandle()->slope, EvaluateProfile(Document().Result()->Table(), 0.25).velocity);
  EXPECT_EQ(graph.SlopeHandle()->x, 0.25);
  EXPECT_EQ(graph.SlopeHandle()->y, 1.0);
  const QImage shown = graph.RenderImage(graph.contentsRect().size());
  EXPECT_NE(shown, plain);
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app")));
  shown.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app/slope_handle.png"));

  const int steps = Document().UndoStack().index();
  const SlopeHandlePixels at = Handle();
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, InWidget(at.gripX, at.gripY));
  EXPECT_TRUE(graph.SlopeHandle().has_value());
  const QPoint to(at.centreX + 40, at.centreY - 30);
  QTest::mouseMove(&graph, InWidget(to.x(), to.y()));
  GraphSlopeHandle start{kPointsElement, 0.25, 1.0, 0.0};
  const double dragged =
      SlopeTowards(graph.CurrentMapping(), graph.Element(kPointsElement), start, to.x(), to.y());
  EXPECT_GT(dragged, 0.0);
  EXPECT_EQ(ValuesOf(1), (KnotBoundary{dragged, std::nullopt}));  // live
  EXPECT_EQ(Document().Profile().points.Row(1), (CamPointNode{0.25, 1.0}));  // the point stays
  QTest::mouseMove(&graph, InWidget(to.x() + 20, to.y()));
  // Taken on the scale the drag holds: letting go rescales the graph to the
  // curve the new velocity gives.
  const double released =
      SlopeTowards(graph.CurrentMapping(), graph.Element(kPointsElement), start, to.x() + 20, to.y());
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, InWidget(to.x() + 20, to.y()));
  EXPECT_EQ(ValuesOf(1).velocity, released);
  EXPECT_EQ(Document().UndoStack().index(), steps + 1);  // one step for the whole drag
  EXPECT_EQ(Document().UndoStack().undoText(), "Drag Slope");
  // The knot stays selected, its handle along the velocity set.
  ASSERT_TRUE(graph.SlopeHandle().has_value());
  EXPECT_EQ(graph.SlopeHandle()->slope, released);
  EXPECT_EQ(Cell(1, Column::VelocityColumn), QString::fromStdString(FormatShortest(released)));
  window->Undo();
  EXPECT_FALSE(ValuesOf(1).Any());

  // Esc puts the velocity back and leaves no step.
  SelectRow(1);
  const SlopeHandlePixels again = Handle();
  const int before = Document().UndoStack().index();
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, InWidget(again.gripX, again.gripY));
  QTest::mouseMove(&graph, InWidget(again.centreX + 30, again.centreY + 30));
  EXPECT_LT(ValuesOf(1).velocity.value_or(0.0), 0.0);
  QTest::keyClick(&graph, Qt::Key_Escape);
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, InWidget(again.centreX + 30, again.centreY + 30));
  EXPECT_FALSE(ValuesOf(1).Any());
  EXPECT_EQ(Document().UndoStack().index(), before);
  EXPECT_EQ(Document().UndoStack().count(), before);

  // Nothing selected: no handle, the picture as it was.
  List().clearSelection();
  EXPECT_FALSE(graph.SlopeHandle().has_value());
  EXPECT_EQ(graph.RenderImage(graph.contentsRect().size()), plain);
}

TEST_F(BoundaryValuesTest, ADraggedSlopeTheLawsCannotTakeIsRefusedInTheStatusLine) {
  SetLaw(1, MotionLaw::Poly345);
  CVeloraCtrl& graph = Page().positionGraph;
  SelectRow(1);
  ASSERT_TRUE(graph.SlopeHandle().has_value());
  const int steps = Document().UndoStack().index();
  const SlopeHandlePixels at = Handle();
  QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, InWidget(at.gripX, at.gripY));
  QTest::mouseMove(&graph, InWidget(at.centreX + 30, at.centreY - 30));
  QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, InWidget(at.centreX + 30, at.centreY - 30));
  EXPECT_FALSE(ValuesOf(1).Any());
  EXPECT_EQ(Document().UndoStack().index(), steps);
  const QString status = Page().statusLine->text();
  EXPECT_TRUE(status.startsWith("Drag Slope: ")) << status.toStdString();
  EXPECT_TRUE(status.contains("Poly 3-4-5")) << status.toStdString();
  EXPECT_TRUE(fake->warnings.empty());
}

// The handle's pixels and the drag's reading agree: the slope read at the
// grip is the slope drawn, to the rounding of one pixel.
TEST(SlopeHandleTest, TheGripReadsBackTheSlopeItWasDrawnAlong) {
  CGraphElement element;
  element.m_scaleMin = -2.0;
  element.m_scaleMax = 6.0;
  const PlotMapping mapping = PlotMapping::FromRange({40, 10, 440, 210}, 0.0, 360.0, -2.0, 6.0);
  for (double slope : {0.0, 0.01, -0.02, 0.5, -3.0}) {
    SCOPED_TRACE(slope);
    const GraphSlopeHandle handle{0, 180.0, 2.0, slope};
    const std::optional<SlopeHandlePixels> at = PlaceSlopeHandle(mapping, element, handle, kSlopeHandleHalfLength);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->centreX, mapping.MapX(180.0));
    EXPECT_EQ(at->centreY, mapping.MapElementY(element, 2.0));
    EXPECT_GT(at->gripX, at->centreX - (slope == 0.0 ? 0 : 1));  // the grip on the right
    EXPECT_NEAR(std::hypot(at->gripX - at->centreX, at->gripY - at->centreY), kSlopeHandleHalfLength, 1.0);
    EXPECT_EQ(at->centreX - at->tailX, at->gripX - at->centreX);  // through the point
    if (at->gripX - at->centreX >= 3) {
      const double read = SlopeTowards(mapping, element, handle, at->gripX, at->gripY);
      const double pixel = (element.m_scaleMax - element.m_scaleMin) / 200.0 / ((at->gripX - at->centreX) * mapping.xScale);
      EXPECT_NEAR(read, slope, pixel);
    }
  }
  // Not a number, or no plot area: nothing drawn.
  EXPECT_FALSE(PlaceSlopeHandle(mapping, element, {0, 180.0, 2.0, std::nan("")}, 28).has_value());
  EXPECT_FALSE(PlaceSlopeHandle(PlotMapping{}, element, {0, 180.0, 2.0, 1.0}, 28).has_value());
  // Left of the point reads as one pixel right of it: finite.
  EXPECT_TRUE(std::isfinite(SlopeTowards(mapping, element, {0, 180.0, 2.0, 1.0}, 0, 0)));
}

}  // namespace
}  // namespace orvane
