// The main window driven through its controls, with the file dialogs and
// message boxes answered by FakeUserPrompts.
#include "app/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QToolTip>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/about_dlg.h"
#include "app/analysis_panel.h"
#include "app/graph_setup.h"
#include "app/dialog_units.h"
#include "app/number_text.h"
#include "app/orvane_app.h"
#include "cam/formats/cam_files.h"
#include "cam/formats/file_formats.h"
#include "cam/formats/profile_file.h"
#include "cam/cam_table.h"
#include "cam/motion_analysis.h"
#include "cam/physical_limits.h"
#include "graph/view_range.h"
#include "tests/app/fake_user_prompts.h"
#include "tests/app/real_input.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orvane {
namespace {

using testing::FakeUserPrompts;

using enum InterpolationType;
using Rows = std::vector<std::pair<QString, QString>>;
using Points = std::vector<std::pair<double, double>>;

// The expected selector texts, in the order of the enum: SelectInterpolation casts a type to its
// index and ExpectRecomputedFor casts the index back, so entry i must be the text of the type
// whose value is i. They are written out here instead of being read from kInterpolationMethods, so
// that a text changed in that table makes a test fail.
const char* const kTypeNames[] = {"Line", "Spline: Nature", "Spline: Clamped", "Spline: Not A Knot",
                                  "Spline: Periodic", "Spline: Monotone"};
// A method added to kInterpolationMethods stops the build here until its text is added above.
// Without this, the loops over kTypeNames would pass over the new entry unseen.
static_assert(std::size(kTypeNames) == std::size(kInterpolationMethods));

// Reads without text mode, so "\r\n" arrives as it is stored and the byte comparisons hold on
// every platform. A file that cannot be opened gives a marker text with its path: the comparison
// that follows then fails and prints which file was missing.
std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<cannot open " + path.toStdString() + ">";
  return file.readAll().toStdString();
}

// Writes the bytes untranslated, line ends included. A failed ASSERT inside a helper leaves the
// helper only, not the test that called it, so the failure is recorded here and the caller goes on
// without the file.
void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length comes from the string and not from a terminating zero, because one of the profile
  // cases holds zero bytes in the middle of its text.
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Calls `respond` every few milliseconds while `action` runs, so that modal
// dialogs and popup menus opened by `action` can be inspected and closed.
void WhileModal(const std::function<void()>& action, const std::function<void()>& respond) {
  // The timer lives on the stack and no receiver object is given, so the connection ends with the
  // timer and `respond` cannot be called after this function has returned. That matters because
  // callers capture their locals by reference.
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, respond);
  timer.start();
  // `action` blocks in the nested event loop of the dialog or menu, and that loop delivers the
  // timer's ticks. An action that returns without running a loop gets no tick at all, so a caller
  // must count what `respond` saw if it wants to know that something opened.
  action();
  timer.stop();
}

// One shown window for each test, driven through the widgets' object names. The helpers below
// type, click and pick as a user does, while the expectations read the document, the list and the
// graphs behind them. The derived fixtures add a temporary folder, panel access or the law editor.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prompts = std::make_unique<FakeUserPrompts>();
    // The plain pointer is taken before the ownership moves into the window. It stays valid as
    // long as `dlg` lives, and the tests use it to queue answers and to read the messages the
    // window showed.
    fake = prompts.get();
    dlg = std::make_unique<MainWindow>(std::move(prompts));
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // Connected after the window is built and shown, so the computation of the starting profile is
    // not counted: `recomputes` is 0 when a test begins, and each later recomputed signal adds
    // one.
    QObject::connect(&dlg->Document(), &CamDocument::recomputed, [this] { ++recomputes; });
  }

  // Looks a child up by object name at any depth. A wrong name or type is reported here, but the
  // null is still returned, because a function with a return value cannot use ASSERT; the name
  // printed with the failure tells which lookup went wrong.
  template <class T>
  T* Find(const char* name) {
    T* widget = dlg->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QTableView* List() { return Find<QTableView>("IDC_POINT_LIST"); }
  QLineEdit* Edit(const char* id) { return Find<QLineEdit>(id); }
  QPushButton* Button(const char* id) { return Find<QPushButton>(id); }
  QComboBox* Combo() { return Find<QComboBox>("IDC_INTERPOLATION_TYPE"); }

  // Replaces the text key by key, so the box sees each change as it would from a keyboard. Nothing
  // is applied to the document yet: that takes the button or Enter, and several tests depend on
  // text that is typed and left.
  void Type(const char* id, const QString& text) {
    QLineEdit* edit = Edit(id);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  void Click(const char* id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
  // Resizes the window so that the template page gets `size`.
  void ResizePage(QSize size) {
    // What surrounds the page (menus and the like) keeps its size, so it is measured as window
    // minus page and the wanted page size is added. With a window of 900 x 700 around a page of
    // 880 x 640, asking for 1080 x 741 resizes the window to 1100 x 801. The check then confirms
    // that the page really got it.
    dlg->resize(dlg->size() - dlg->Page().size() + size);
    ASSERT_EQ(dlg->Page().size(), size);
  }

  // Goes through both boxes and the button, so every call is one recompute and, when it changes
  // the points, one undo step. Both texts stay in the boxes afterwards, and a later Enter in
  // either box would add the same point again.
  void AddPoint(const QString& master, const QString& slave) {
    Type("IDC_MASTER_POSITION", master);
    Type("IDC_SLAVE_POSITION", slave);
    Click("IDC_ADD_POINT");
  }
  // Types the numbers in their shortest form, which must read back as the same double since the
  // tests compare points exactly. n new points make n recomputes and n undo steps, so tests that
  // count take their starting figures after this call.
  void AddPoints(const Points& points) {
    for (const auto& [m, s] : points)
      AddPoint(QString::fromStdString(FormatShortest(m)), QString::fromStdString(FormatShortest(s)));
  }
  // Applies the range with the Set button. Typing alone would only mark the box as holding a text
  // not yet in use.
  void SetRange(const QString& text) {
    Type("IDC_MASTER_RANGE", text);
    Click("IDC_SET");
  }
  // Picks an entry with the keyboard, as a user would.
  void SelectInterpolation(InterpolationType type) { SelectInterpolation(static_cast<int>(type)); }
  // Walks the list one arrow key at a time, and each entry passed is a change of its own: going
  // from entry 0 to entry 3 recomputes three times. The index must be one the list has, since the
  // loops end only when it is reached.
  void SelectInterpolation(int index) {
    QComboBox* combo = Combo();
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
  }
  // Scrolls first, because the rectangle of a row out of view lies outside the viewport and the
  // click would miss it. Column 0 is clicked so that the Law cell is left alone; Control toggles
  // the row and Shift extends the selection to it.
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTableView* list = List();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
  }

  // Reads the displayed texts of the two number columns through the model, so rows out of view
  // count too. The Law column is left out and is checked by the law tests.
  Rows ListRows() {
    Rows rows;
    QAbstractItemModel* model = List()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      rows.emplace_back(model->index(r, 0).data().toString(), model->index(r, 1).data().toString());
    return rows;
  }

  // What the window must show for its current points, range and type.
  void ExpectRecomputedFor(InterpolationType type) {
    // The core computes the table afresh from the document's own points and range. It is the same
    // function on the same input, so the comparison is exact, without a tolerance. The caller
    // names the type: a selector that changed its text but not the document is caught as well.
    const CamTableResult expected = ComputeCamTable(dlg->Document().Profile().points, dlg->Document().Profile().masterRange, type);
    EXPECT_EQ(dlg->Document().Result()->Table().camTable, expected.camTable);

    // The knots the upper graph must show are the list's rows, head included, and then the end
    // knot at (range, 0), which is not a row. One point (0.5, 1) with range 2.5 gives (0, 0),
    // (0.5, 1), (2.5, 0). The 0 holds for a design without a slave period, so this helper is meant
    // for such designs.
    std::vector<std::pair<double, double>> knots;
    for (std::size_t i = 0; i < dlg->Document().Profile().points.RowCount(); ++i)
      knots.emplace_back(dlg->Document().Profile().points.Row(i).master, dlg->Document().Profile().points.Row(i).slave);
    knots.emplace_back(dlg->Document().Profile().masterRange, 0.0);
    for (int element : {0, 1}) EXPECT_EQ(PointsOf(dlg->Page().positionGraph, element), knots);
    // The hidden copy costs no second buffer.
    EXPECT_TRUE(dlg->Page().positionGraph.Element(1).m_points.SharesWith(dlg->Page().positionGraph.Element(0).m_points));

    // With a master speed the lower graph plots the velocity per second.
    const CamProfile& profile = dlg->Document().Profile();
    // Without a machine the factor is 1 and the samples must appear unchanged. The range is passed
    // because a speed in cycles needs it: 60 cycles/min is one cycle per second, which over a
    // range of 1 is one master unit per second.
    const double perSecond = profile.machine ? profile.machine->MasterUnitsPerSecond(profile.masterRange) : 1.0;
    std::vector<std::pair<double, double>> position, velocity;
    for (int k = 0; k < kCamTableSize; ++k) {
      position.emplace_back(expected.sampleMaster[k], expected.camTable[k]);
      velocity.emplace_back(expected.sampleMaster[k], expected.velocity[k] * perSecond);
    }
    EXPECT_EQ(PointsOf(dlg->Page().positionGraph, 2), position);
    // The lower graph must be plotting the velocity here: a test that has chosen acceleration or
    // jerk in its selector has to go back to the first entry before calling this helper.
    EXPECT_EQ(PointsOf(dlg->Page().velocityGraph, 1), velocity);
  }
  // Copies an element's points into pairs, which compare with == and which the test framework can
  // print when they differ.
  static std::vector<std::pair<double, double>> PointsOf(const CVeloraCtrl& graph, int element) {
    std::vector<std::pair<double, double>> points;
    for (const CElementPoint& p : graph.Element(element).m_points) points.emplace_back(p.m_x, p.m_y);
    return points;
  }

  std::unique_ptr<MainWindow> dlg;
  // Owned by `dlg`, not by the fixture; it must not be used once the window is gone.
  FakeUserPrompts* fake = nullptr;
  // The number of recomputed signals since SetUp, or since a test last set it to 0. Tests look at
  // the difference across an action to prove that it recomputed exactly once, or not at all.
  int recomputes = 0;
};

// The state each later test starts from: one row, range 1, type Line, empty position boxes. Other
// tests rely on it silently, for example when they expect "1.000000, 0" as the closing record of a
// file saved without any edit.
TEST_F(MainWindowTest, StartsWithTheHeadAloneAndTheTemplateSettings) {
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}}));
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "1");
  EXPECT_EQ(Edit("IDC_MASTER_POSITION")->text(), "");
  EXPECT_EQ(Edit("IDC_SLAVE_POSITION")->text(), "");
  EXPECT_EQ(dlg->Document().Profile().masterRange, 1.0);
  // The row number for Delete is 1 although nothing is selected in the list, which is why a Delete
  // before any selection removes the first point after the head.
  EXPECT_EQ(dlg->Editor().SelectedRow(), 1.0);
  EXPECT_EQ(dlg->windowTitle(), "Orvane");

  QComboBox* combo = Combo();
  EXPECT_FALSE(combo->isEditable());
  ASSERT_EQ(combo->count(), static_cast<int>(std::size(kTypeNames)));
  for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), kTypeNames[i]);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->currentText(), "Line");

  // The head at (0, 0) and the end knot at (1, 0) are the only knots, so the line between them is
  // 0 at every sample and can be compared exactly.
  for (double v : dlg->Document().Result()->Table().camTable) EXPECT_EQ(v, 0.0);
  ExpectRecomputedFor(Line);
  EXPECT_FALSE(Find<QLabel>("lineFallbackNotice")->isVisible());

  QTableView* list = List();
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Master Position");
  EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Slave Position");
  EXPECT_EQ(list->model()->headerData(0, Qt::Vertical).toString(), "0");
  for (int column : {0, 1}) {
    EXPECT_EQ(list->columnWidth(column), 140);
    EXPECT_EQ(list->model()->index(0, column).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
  }
  // Asks the window for its focus child, not the application, so the result does not depend on the
  // window being the active one.
  EXPECT_EQ(dlg->focusWidget(), list);

  // No button may be the default or become it, or Enter typed in a box could press a button
  // instead of doing what that box does with it.
  for (QPushButton* button : dlg->findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  // The boxes' labels carry a mnemonic ("&"), shown as an underline.
  const QStringList expectedTexts = {"Master &range: ", "Master &Position(PPU): ", "Slave P&osition(PPU): ",
                                     "&Interpolation Type: ", "Position", "Velocity", "Slave", "Master"};
  QStringList labelTexts;
  // Only unnamed labels directly on the page are the fixed texts. Labels with an object name, such
  // as the notice, the status line and the readout, change their text at run time and are skipped.
  // The list is compared in the order of the page's children, so the order of creation counts too.
  for (QLabel* label : dlg->Page().findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (label->objectName().isEmpty()) labelTexts << label->text();
  EXPECT_EQ(labelTexts, expectedTexts);
}

// Checks the state the setter calls leave behind, not the calls themselves. The colours have the
// COLORREF layout with red in the lowest byte, so 0xFF0000 is blue and 0x0000FF is red; white
// reads the same either way.
TEST_F(MainWindowTest, ConfiguresBothGraphsWithTheFourteenSetterCalls) {
  const CVeloraCtrl& position = dlg->Page().positionGraph;
  const CVeloraCtrl& velocity = dlg->Page().velocityGraph;
  EXPECT_EQ(position.PlotColor(), 0xFFFFFFu);
  EXPECT_EQ(velocity.PlotColor(), 0xFFFFFFu);

  struct ElementCase {
    const CVeloraCtrl* graph;
    int element;
    COLORREF colour;
    bool visible;
    int lineWidth;
    SymbolType symbolType;
  };
  const ElementCase cases[] = {
      {&position, 0, 0xFF0000, true, 5, SymbolType::Diamond},  // blue diamonds, half-size 5
      {&position, 1, 0x0000FF, false, 2, SymbolType::None},
      {&position, 2, 0x0000FF, true, 2, SymbolType::None},  // the red position line
      {&velocity, 1, 0x0000FF, true, 1, SymbolType::None},  // keeps the width SetElementColor gave it
  };
  // Element 0 of the lower graph is not in the table; its curve is element 1. The symbol colour
  // must equal the line colour even where the symbol type is None.
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.graph == &position ? "position" : "velocity");
    SCOPED_TRACE(c.element);
    const CGraphElement& e = c.graph->Element(c.element);
    EXPECT_EQ(e.m_lineColor, c.colour);
    EXPECT_EQ(e.m_symbolColor, c.colour);
    EXPECT_EQ(e.m_visible, c.visible);
    EXPECT_EQ(e.m_lineWidth, c.lineWidth);
    EXPECT_EQ(e.m_symbolType, c.symbolType);
  }
}

// The steps build on each other: each list of rows is what is left after all steps so far. They
// cover a point at the end, one at the front, one in between, an equal master, a negative master
// and a master equal to the head's.
TEST_F(MainWindowTest, AddPointInsertsInMasterOrderAndReplacesAnEqualMaster) {
  struct Step {
    const char* master;
    const char* slave;
    Rows rows;
  };
  // The order holds from row 1 on and the head stays at row 0, so master -2 stands below the head
  // although it is smaller. The texts also show what the boxes accept: blanks around a number, a
  // leading plus, and ".5e1", which is 5.
  const Step steps[] = {
      {"3", "1", {{"0.000000", "0.000000"}, {"3.000000", "1.000000"}}},
      {"1", "1", {{"0.000000", "0.000000"}, {"1.000000", "1.000000"}, {"3.000000", "1.000000"}}},
      {"2", "1",
       {{"0.000000", "0.000000"}, {"1.000000", "1.000000"}, {"2.000000", "1.000000"}, {"3.000000", "1.000000"}}},
      {"1", "9",
       {{"0.000000", "0.000000"}, {"1.000000", "9.000000"}, {"2.000000", "1.000000"}, {"3.000000", "1.000000"}}},
      {" -2 ", "+4",
       {{"0.000000", "0.000000"},
        {"-2.000000", "4.000000"},
        {"1.000000", "9.000000"},
        {"2.000000", "1.000000"},
        {"3.000000", "1.000000"}}},
      // Master 0 stands behind the head; the head keeps (0, 0).
      {"0", "5",
       {{"0.000000", "0.000000"},
        {"-2.000000", "4.000000"},
        {"0.000000", "5.000000"},
        {"1.000000", "9.000000"},
        {"2.000000", "1.000000"},
        {"3.000000", "1.000000"}}},
      {".5e1", "-1.25",
       {{"0.000000", "0.000000"},
        {"-2.000000", "4.000000"},
        {"0.000000", "5.000000"},
        {"1.000000", "9.000000"},
        {"2.000000", "1.000000"},
        {"3.000000", "1.000000"},
        {"5.000000", "-1.250000"}}},
  };
  int expectedRecomputes = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.master) + ", " + step.slave);
    AddPoint(step.master, step.slave);
    // Exactly one recompute for each click, for a replaced point as for a new one. Removing the
    // old point and inserting the new one as two changes would show up here as two.
    EXPECT_EQ(recomputes, ++expectedRecomputes);
    EXPECT_EQ(ListRows(), step.rows);
    // The boxes keep the text as typed, " -2 " with its blanks included, not a reformatted number.
    EXPECT_EQ(Edit("IDC_MASTER_POSITION")->text(), step.master);
    EXPECT_EQ(Edit("IDC_SLAVE_POSITION")->text(), step.slave);
  }
  EXPECT_TRUE(fake->warnings.empty());
  ExpectRecomputedFor(Line);
}

// Clear All is about points only: the range of 2 set before must still be in use, and the
// recompute must run with it, giving an end knot at (2, 0).
TEST_F(MainWindowTest, ClearAllKeepsTheHeadAndTheMasterRange) {
  SetRange("2");
  AddPoints({{0.5, 1}, {1.5, -1}});
  Click("IDC_CLEAR_ALL");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}}));
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);
  ExpectRecomputedFor(Line);
}

// The row number stays at 1 while the points below move up, so three clicks remove masters 0.25,
// 0.5 and 0.75 in turn.
TEST_F(MainWindowTest, DeleteBeforeAnySelectionRemovesRowOneAgainAndAgain) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 3}});
  const Rows expected[] = {
      {{"0.000000", "0.000000"}, {"0.500000", "2.000000"}, {"0.750000", "3.000000"}},
      {{"0.000000", "0.000000"}, {"0.750000", "3.000000"}},
      {{"0.000000", "0.000000"}},
      {{"0.000000", "0.000000"}},  // nothing left to remove; still recomputed
  };
  for (const Rows& rows : expected) {
    const int before = recomputes;
    Click("IDC_DELETE");
    EXPECT_EQ(ListRows(), rows);
    // The fourth click finds no row 1 and removes nothing, yet recomputes like the others. Only a
    // Delete on the head leaves out the recompute, as a later test shows.
    EXPECT_EQ(recomputes, before + 1);
    EXPECT_EQ(dlg->Editor().SelectedRow(), 1.0);
  }
  ExpectRecomputedFor(Line);
}

// The row number and the list's selection are two things. Deleting row 2 (master 0.5) clears the
// selection, but the number 2 stays and now means master 0.75, so the next click removes that.
// After it there is no row 2 any more, and the third click changes nothing but still recomputes.
TEST_F(MainWindowTest, DeleteActsOnTheSelectedRowNumberWhichOutlivesTheRefill) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 3}});
  ClickRow(2);
  EXPECT_EQ(dlg->Editor().SelectedRow(), 2.0);

  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}, {"0.750000", "3.000000"}}));
  EXPECT_EQ(dlg->Editor().SelectedRow(), 2.0);
  EXPECT_TRUE(List()->selectionModel()->selection().isEmpty());

  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}}));
  const int before = recomputes;
  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}}));
  EXPECT_EQ(recomputes, before + 1);
}

// With row 0 selected, Delete returns before anything happens: no recompute and no change. That
// differs from a row number past the end, where the recompute still takes place.
TEST_F(MainWindowTest, DeleteWithTheHeadSelectedDoesNothingAtAll) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  ClickRow(0);
  EXPECT_EQ(dlg->Editor().SelectedRow(), 0.0);
  const auto table = dlg->Document().Result()->Table().camTable;
  const int before = recomputes;
  Click("IDC_DELETE");
  Click("IDC_DELETE");
  EXPECT_EQ(recomputes, before);
  EXPECT_EQ(ListRows().size(), 3u);
  EXPECT_EQ(dlg->Document().Result()->Table().camTable, table);
}

// The single row number follows the lowest row of a multiple selection, whatever the order of the
// clicks: 3, then 1 added with Control, gives 1. Taking row 1 out again gives 3, and an empty
// selection leaves the last number standing.
TEST_F(MainWindowTest, TheLowestSelectedRowWinsAndNoSelectionKeepsIt) {
  AddPoints({{0.2, 1}, {0.4, 2}, {0.6, 3}});
  ClickRow(3);
  EXPECT_EQ(dlg->Editor().SelectedRow(), 3.0);
  ClickRow(1, Qt::ControlModifier);
  EXPECT_EQ(dlg->Editor().SelectedRow(), 1.0);
  EXPECT_EQ(List()->selectionModel()->selectedRows().size(), 2);

  ClickRow(1, Qt::ControlModifier);  // deselects row 1; row 3 stays selected
  EXPECT_EQ(dlg->Editor().SelectedRow(), 3.0);
  ClickRow(3, Qt::ControlModifier);  // nothing selected now
  EXPECT_TRUE(List()->selectionModel()->selection().isEmpty());
  EXPECT_EQ(dlg->Editor().SelectedRow(), 3.0);

  ClickRow(2);
  // Extends the selection from row 2, clicked just before, to row 3. The row number is the lower
  // one, 2, while the delete below takes both rows and leaves only master 0.2.
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    List()->visualRect(List()->model()->index(3, 0)).center());
  EXPECT_EQ(dlg->Editor().SelectedRow(), 2.0);
  Click("IDC_DELETE");  // every selected row goes
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.200000", "1.000000"}}));
}

// The button and Enter in the box must take the same path: range stored, table recomputed, box
// text as typed. Both graphs take the range as their right end, so a master lies at the same
// column in each.
TEST_F(MainWindowTest, SetStoresTheMasterRangeByButtonAndByEnter) {
  AddPoints({{0.5, 1}});
  SetRange("2.5");
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.5);
  ExpectRecomputedFor(Line);
  EXPECT_EQ(dlg->Page().positionGraph.XMax(), 2.5);
  EXPECT_EQ(dlg->Page().velocityGraph.XMax(), 2.5);

  Type("IDC_MASTER_RANGE", "4");
  QTest::keyClick(Edit("IDC_MASTER_RANGE"), Qt::Key_Return);
  EXPECT_EQ(dlg->Document().Profile().masterRange, 4.0);
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "4");
  ExpectRecomputedFor(Line);
  EXPECT_TRUE(dlg->isVisible());
}

// Four points between the ends, unevenly spaced, so that the five methods tried here give five
// different tables.
TEST_F(MainWindowTest, EachInterpolationTypeRecomputesAtOnce) {
  AddPoints({{0.2, 1}, {0.4, 3}, {0.6, 2.5}, {0.8, -0.5}});
  std::vector<std::array<double, kCamTableSize>> tables;
  int previous = 0;
  for (int type : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(kTypeNames[type]);
    const int before = recomputes;
    SelectInterpolation(type);
    EXPECT_EQ(Combo()->currentText(), kTypeNames[type]);
    // The arrow keys pass the entries between, each with its recompute: 1, 2, 3 and 4 are one step
    // each, and the way from 4 back to 0 passes four entries and recomputes four times.
    EXPECT_EQ(recomputes, before + std::abs(type - previous));  // once per entry passed
    previous = type;
    ExpectRecomputedFor(static_cast<InterpolationType>(type));
    EXPECT_FALSE(Find<QLabel>("lineFallbackNotice")->isVisible());
    tables.push_back(dlg->Document().Result()->Table().camTable);
  }
  // Compares every pair. Should one type go on showing another's table, two of them would be
  // equal, which the check against the core inside the loop could miss if the core ignored the
  // type.
  for (std::size_t i = 0; i < tables.size(); ++i)
    for (std::size_t j = i + 1; j < tables.size(); ++j) EXPECT_NE(tables[i], tables[j]) << i << " " << j;
}

// The notice is tied to the result of the last computation, not to the choice of a type: the
// selector still says spline while the table is the one Line gives. Choosing Line makes the same
// table the wanted one, so the notice goes.
TEST_F(MainWindowTest, ShowsANoticeWhileTheSplineFallsBackToLine) {
  AddPoints({{2, 1}});
  SetRange("0");  // knots 0, 2, 0: the natural spline's system is singular
  SelectInterpolation(SplineNatural);
  EXPECT_TRUE(Find<QLabel>("lineFallbackNotice")->isVisible());
  EXPECT_EQ(dlg->Document().Result()->Table().camTable, ComputeCamTable(dlg->Document().Profile().points, 0.0, Line).camTable);
  SelectInterpolation(Line);
  EXPECT_FALSE(Find<QLabel>("lineFallbackNotice")->isVisible());
}

// Enter in either position box acts as Add Point. The second Enter replaces the slave at the same
// master 0.5, so the list keeps two rows.
TEST_F(MainWindowTest, EnterActsInTheBoxesAndNeitherEnterNorEscCloses) {
  Type("IDC_MASTER_POSITION", "0.5");
  Type("IDC_SLAVE_POSITION", "1");
  QTest::keyClick(Edit("IDC_MASTER_POSITION"), Qt::Key_Return);
  EXPECT_EQ(ListRows().size(), 2u);
  Type("IDC_SLAVE_POSITION", "2");
  QTest::keyClick(Edit("IDC_SLAVE_POSITION"), Qt::Key_Enter);
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.500000", "2.000000"}}));

  // Both Enter keys and Escape are sent to the window, the list, two boxes and the selector. In
  // the position box Enter adds the same point again and in the range box it sets the range
  // already in use, so no warning may come of it either.
  for (QWidget* target : std::initializer_list<QWidget*>{dlg.get(), List(), Edit("IDC_MASTER_POSITION"),
                                                        Edit("IDC_MASTER_RANGE"), Combo()}) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(target->objectName().toStdString() + " key " + std::to_string(key));
      QTest::keyClick(target, key);
      EXPECT_TRUE(dlg->isVisible());
    }
  }
  EXPECT_FALSE(dlg->isHidden());  // a main window has no dialog result: it is still open

  // Enter on a focused button presses that button.
  Button("IDC_CLEAR_ALL")->setFocus();
  // The button has the focus but is not a default button, so this shows that Enter presses the
  // focused one. The list falling back to its head is the proof that Clear All ran.
  QTest::keyClick(Button("IDC_CLEAR_ALL"), Qt::Key_Return);
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}}));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(fake->warnings.empty());
}

// A refused text must leave everything as it was: rows, range, table, and the text itself in its
// box for correction. The check runs for each of the three boxes with each bad text.
TEST_F(MainWindowTest, RefusesEveryTextThatIsNotOneFiniteNumber) {
  AddPoints({{0.5, 1}});
  SetRange("2");
  const Rows rows = ListRows();
  const auto table = dlg->Document().Result()->Table().camTable;

  struct Box {
    const char* id;
    const char* name;
    const char* button;
  };
  const Box boxes[] = {{"IDC_MASTER_POSITION", "Master Position", "IDC_ADD_POINT"},
                       {"IDC_SLAVE_POSITION", "Slave Position", "IDC_ADD_POINT"},
                       {"IDC_MASTER_RANGE", "Master range", "IDC_SET"}};
  // A decimal comma is a number where the user's locale writes one.
  const char* const comma = LocaleDecimalMark() == ',' ? "1,2,5" : "1,5";
  // Besides plain non-numbers these are texts a lenient reader would take: "1.5abc" begins with a
  // number, "0x10" is hexadecimal, "1e999" is beyond the range of a double, and "1 2" holds two
  // numbers. The comma text is "1,2,5" where the comma is the decimal mark, because "1,5" is a
  // valid number there.
  const char* const badTexts[] = {"", "  ", "abc", "1.5abc", comma, "nan", "inf", "-inf", "0x10", "1e999", "1 2"};
  for (const Box& box : boxes) {
    for (const char* bad : badTexts) {
      SCOPED_TRACE(std::string(box.name) + " \"" + bad + "\"");
      // All three boxes first get good numbers and then the one under test gets the bad text, so
      // the single warning can only be about that box. The 5 in the range box must not be applied
      // by Add Point, which the check for a range of 2 below confirms.
      Type("IDC_MASTER_POSITION", "0.25");
      Type("IDC_SLAVE_POSITION", "3");
      Type("IDC_MASTER_RANGE", "5");
      Type(box.id, bad);
      fake->warnings.clear();
      const int before = recomputes;
      Click(box.button);
      ASSERT_EQ(fake->warnings.size(), 1u);
      const UserMessage& warning = fake->warnings.front();
      EXPECT_EQ(warning.caption, QCoreApplication::applicationName());
      EXPECT_TRUE(warning.text.startsWith(QString::fromLatin1(box.name) + ":")) << warning.text.toStdString();
      EXPECT_FALSE(warning.detail.isEmpty());
      EXPECT_EQ(recomputes, before);
      EXPECT_EQ(ListRows(), rows);
      EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);
      EXPECT_EQ(dlg->Document().Result()->Table().camTable, table);
      EXPECT_EQ(Edit(box.id)->text(), bad);
    }
  }
  // The reason is named.
  fake->warnings.clear();
  Type("IDC_MASTER_POSITION", "");
  Click("IDC_ADD_POINT");
  Type("IDC_MASTER_POSITION", "nan");
  Click("IDC_ADD_POINT");
  Type("IDC_MASTER_RANGE", comma);
  // Enter is used here instead of Set, so the wording is shown to be the same on both paths.
  QTest::keyClick(Edit("IDC_MASTER_RANGE"), Qt::Key_Return);
  ASSERT_EQ(fake->warnings.size(), 3u);
  EXPECT_EQ(fake->warnings[0].text, "Master Position: the box is empty.");
  EXPECT_EQ(fake->warnings[1].text, "Master Position: \"nan\" is not a finite number.");
  EXPECT_EQ(fake->warnings[2].text, QStringLiteral("Master range: \"%1\" is not a number.").arg(comma));
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);
}

// Adds a temporary folder that is removed with the fixture, so each test sees only the files it
// wrote and may check that the folder is still empty.
class MainWindowFileTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // The expected bytes of a cam table: each sample with six decimals on its own line ended by
  // "\r\n", the last one included, with no header and no master column.
  static std::string CamTableText(const std::array<double, kCamTableSize>& table) {
    std::string text;
    for (double v : table) text += FormatFixed6(v) + "\r\n";
    return text;
  }
  QTemporaryDir dir;
};

// A cam table is written as a pair: cam.txt with the samples and cam_raw.csv with the points. Only
// the second can be read back into points, so the load below opens that one and the table is
// computed again from it.
TEST_F(MainWindowFileTest, SaveWritesBothFilesAndLoadBringsThemBack) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, -0.5}});
  SelectInterpolation(SplineClamped);
  const auto savedTable = dlg->Document().Result()->Table().camTable;
  const CamPointList savedPoints = dlg->Document().Profile().points;

  // The profile is the format offered first, but the name given ends in .txt and the suffix
  // decides what is written.
  fake->savePaths = {Path("cam.txt")};
  Click("IDC_SAVE");
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  // A spline is more than a cam table keeps: the profile is offered first.
  EXPECT_EQ(fake->saveRequests[0].filter, "Orvane profile (*.orvane);;Cam table (*.txt)");
  EXPECT_EQ(fake->saveRequests[0].defaultSuffix, "orvane");
  EXPECT_EQ(fake->saveRequests[0].initialName, "cam.orvane");  // never a wildcard
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(ReadBytes(Path("cam.txt")), CamTableText(savedTable));
  // The rows come first, head included, and then a closing record with the range as its master.
  // Its slave is a plain "0" where the rows have six decimals, so this record has a form of its
  // own that must be kept byte for byte.
  EXPECT_EQ(ReadBytes(Path("cam_raw.csv")),
            "0.000000, 0.000000\r\n"
            "0.250000, 1.000000\r\n"
            "0.500000, 2.000000\r\n"
            "0.750000, -0.500000\r\n"
            "1.000000, 0\r\n");

  // Change everything that Load restores.
  Click("IDC_CLEAR_ALL");
  // The range and the row number are moved away from their old values, so the checks after the
  // load cannot pass by themselves. The type is left alone, since a points file does not carry it
  // and the load must keep the one in use.
  SetRange("3");
  ClickRow(0);

  fake->openPaths = {Path("cam_raw.csv")};
  Click("IDC_LOAD");
  ASSERT_EQ(fake->openRequests.size(), 1u);
  EXPECT_EQ(fake->openRequests[0].filter, QString::fromStdString(OpenDialogFilter()));
  EXPECT_EQ(fake->openRequests[0].defaultSuffix, "csv");
  EXPECT_EQ(fake->openRequests[0].initialName, "");  // a "*.csv" there would hide the other formats
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(dlg->Document().Profile().points, savedPoints);
  EXPECT_EQ(dlg->Document().Profile().masterRange, 1.0);
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "1");
  // Four rows, 0 to 3, give the number 4. A Delete straight after a load therefore finds no row to
  // remove.
  EXPECT_EQ(dlg->Editor().SelectedRow(), 4.0);  // one past the last row
  EXPECT_EQ(Combo()->currentIndex(), int(SplineClamped));
  EXPECT_EQ(dlg->Document().Result()->Table().camTable, savedTable);
  ExpectRecomputedFor(SplineClamped);

  // Saving again gives the same bytes.
  fake->savePaths = {Path("again.txt")};
  Click("IDC_SAVE");
  EXPECT_EQ(ReadBytes(Path("again.txt")), ReadBytes(Path("cam.txt")));
  EXPECT_EQ(ReadBytes(Path("again_raw.csv")), ReadBytes(Path("cam_raw.csv")));
}

// The file has no record for the head, mixes "0.5, 2" with "1.25,-1" and ends its lines with "\n"
// alone. The head is added all the same, and the last record, whose slave is 0, becomes the range
// of 2.5 and not a row.
TEST_F(MainWindowFileTest, LoadTakesTheRangeFromTheClosingRecordIntoTheBox) {
  WriteBytes(Path("points.csv"), "0.5, 2\n1.25,-1\n2.5, 0\n");
  fake->openPaths = {Path("points.csv")};
  Click("IDC_LOAD");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.500000", "2.000000"}, {"1.250000", "-1.000000"}}));
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.5);
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "2.5");
  ExpectRecomputedFor(Line);
  // Set with the box untouched keeps the loaded range.
  Click("IDC_SET");
  // The box was filled by the load with a text that reads back as the very range in use, so
  // applying it again changes nothing.
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.5);
}

// The name of the raw file must come from the file name and not from the first ".txt" found in the
// whole path: old.txt/cam.txt belongs with old.txt/cam_raw.csv, in the same folder.
TEST_F(MainWindowFileTest, SaveNextToAFolderNamedLikeATextFileStaysInIt) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("old.txt"));
  fake->savePaths = {Path("old.txt/cam.txt")};
  Click("IDC_SAVE");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(ReadBytes(Path("old.txt/cam_raw.csv")), "0.000000, 0.000000\r\n1.000000, 0\r\n");
  // An empty initialiser gives an array of zeros, which is the table of a design with the head
  // alone: one "0.000000" for each sample.
  EXPECT_EQ(ReadBytes(Path("old.txt/cam.txt")), CamTableText({}));
}

// No path is queued, so the fake answers both dialogs as cancelled. The requests are counted to
// show that the dialogs did come up and that the silence is not due to a button without effect.
TEST_F(MainWindowFileTest, CancelledDialogsChangeNothing) {
  AddPoints({{0.5, 1}});
  const int before = recomputes;
  Click("IDC_SAVE");
  Click("IDC_LOAD");
  EXPECT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(fake->openRequests.size(), 1u);
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(recomputes, before);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_EQ(ListRows().size(), 2u);
}

TEST_F(MainWindowFileTest, ARefusedLoadShowsWhyAndChangesNothing) {
  // A header line is skipped only before a record.
  WriteBytes(Path("header.csv"), "master,slave\r\nx, 2\r\n");
  WriteBytes(Path("third.csv"), "0.5, 1\n1, 2, 3\n");
  WriteBytes(Path("empty.csv"), "");
  WriteBytes(Path("nan.csv"), "0.5, nan\n");

  AddPoints({{0.5, 1}});
  SetRange("2");
  ClickRow(1);
  // Together with the steps before it, this moves points, range, row number and type away from
  // their starting values, so a load that resets any of the first three or recomputes with another
  // type is noticed.
  SelectInterpolation(SplineNotAKnot);
  const Rows rows = ListRows();
  const auto table = dlg->Document().Result()->Table().camTable;

  struct Case {
    const char* file;
    const char* textContains;
    bool unopenable;
  };
  const Case cases[] = {
      {"missing.csv", "Cannot oepn the file", true},
      {"header.csv", "header.csv:1", false},
      {"third.csv", "third.csv:2", false},
      {"empty.csv", "empty.csv", false},
      {"nan.csv", "nan.csv:1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fake->warnings.clear();
    fake->openPaths = {Path(c.file)};
    const int before = recomputes;
    Click("IDC_LOAD");
    ASSERT_EQ(fake->warnings.size(), 1u);
    const UserMessage& warning = fake->warnings.front();
    EXPECT_EQ(warning.caption, QCoreApplication::applicationName());
    EXPECT_TRUE(warning.text.contains(c.textContains)) << warning.text.toStdString();
    if (c.unopenable) {
      EXPECT_EQ(warning.text, "Cannot oepn the file");
      EXPECT_TRUE(warning.detail.contains(c.file)) << warning.detail.toStdString();
    }
    // No recompute either: the file is judged before the document is touched, so there is no state
    // to put back.
    EXPECT_EQ(recomputes, before);
    EXPECT_EQ(ListRows(), rows);
    EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);
    EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "2");
    EXPECT_EQ(dlg->Editor().SelectedRow(), 1.0);
    EXPECT_EQ(dlg->Document().Result()->Table().camTable, table);
  }
}

// The folder in the path does not exist, so the write fails at once. Neither the folder nor any
// part of the pair of files may appear.
TEST_F(MainWindowFileTest, ASaveThatCannotBeWrittenNamesTheFile) {
  fake->savePaths = {Path("no-such-folder/cam.txt")};
  Click("IDC_SAVE");
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_EQ(fake->warnings[0].caption, QCoreApplication::applicationName());
  EXPECT_TRUE(fake->warnings[0].text.contains("cam.txt")) << fake->warnings[0].text.toStdString();
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// What one undo step must bring back.
struct Snapshot {
  // The laws of the points are part of this list, so a law changed or lost by an undo makes two
  // snapshots differ as well.
  CamPointList points;
  double range;
  int type;
  // The text is kept beside the number because one number can be written in many ways: 20 may
  // stand in the box as "2e1". Undo and redo must bring back the text that belonged to the state,
  // not merely an equal value.
  QString rangeText;
  // Compares member by member, the numbers exactly, since a restored state is the same state and
  // not a recalculated one.
  bool operator==(const Snapshot&) const = default;
};

class MainWindowEditTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  // Takes copies, so a snapshot keeps its values while the document goes on changing.
  Snapshot Now() {
    return {dlg->Document().Profile().points, dlg->Document().Profile().masterRange, Combo()->currentIndex(), Edit("IDC_MASTER_RANGE")->text()};
  }
  // Checks the document, the widgets and then the computed results: an undo that restored the
  // points but left the old curve or box text on the screen fails here.
  void ExpectState(const Snapshot& expected) {
    EXPECT_EQ(dlg->Document().Profile().points, expected.points);
    EXPECT_EQ(dlg->Document().Profile().masterRange, expected.range);
    EXPECT_EQ(Combo()->currentIndex(), expected.type);
    EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), expected.rangeText);
    ExpectRecomputedFor(static_cast<InterpolationType>(expected.type));
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// For each case the state is noted before and after the change, then undo must give the first and
// redo the second, with one recompute each time.
TEST_F(MainWindowEditTest, EachKindOfChangeIsOneStepThatUndoAndRedoRestoreExactly) {
  struct Case {
    const char* name;
    const char* step;  // the undo step's text
    std::function<void()> change;
  };
  // Each change must be a single step. That is why the type moves only from clamped to not-a-knot,
  // which is one arrow key away, and why "Add Point replacing" uses master 0.5, which is already
  // in the list.
  const Case cases[] = {
      {"Add Point", "Add Point", [&] { AddPoint("0.3", "4"); }},
      {"Add Point replacing", "Add Point", [&] { AddPoint("0.5", "7"); }},
      {"Delete", "Delete", [&] { ClickRow(2); Click("IDC_DELETE"); }},
      {"Clear All", "Clear All", [&] { Click("IDC_CLEAR_ALL"); }},
      {"Set", "Set", [&] { SetRange("4.5"); }},
      {"Set by Enter", "Set", [&] {
         Type("IDC_MASTER_RANGE", "2e1");
         QTest::keyClick(Edit("IDC_MASTER_RANGE"), Qt::Key_Return);
       }},
      {"type", "Interpolation Type", [&] { SelectInterpolation(SplineNotAKnot); }},
  };
  AddPoints({{0.5, 1}, {0.75, 2}});
  SetRange("1.5");
  SelectInterpolation(SplineClamped);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot before = Now();
    const int steps = dlg->Document().UndoStack().index();
    c.change();
    const Snapshot after = Now();
    // Guards the test itself: if the change did nothing, undo and redo would trivially give the
    // same state and the checks below would prove nothing.
    ASSERT_FALSE(after == before);
    // The position in the stack is compared and not its length. Each case ends with an undo, and
    // the next change drops the step that was undone, so the length would not grow by one every
    // time.
    EXPECT_EQ(dlg->Document().UndoStack().index(), steps + 1);
    EXPECT_EQ(dlg->Document().UndoStack().undoText(), c.step);

    recomputes = 0;
    dlg->Undo();
    EXPECT_EQ(recomputes, 1);
    ExpectState(before);

    recomputes = 0;
    dlg->Redo();
    EXPECT_EQ(recomputes, 1);
    ExpectState(after);

    // Takes the redone change away again, so every case begins with points at 0.5 and 0.75, range
    // 1.5 and the clamped spline.
    dlg->Undo();  // the next case starts from the same profile
    ExpectState(before);
  }
}

// An opened file is the document: after the Save/Discard/Cancel question no
// undo step brings back another file's design under its name, and Save
// writes what the file holds.
TEST_F(MainWindowEditTest, OpeningAFileStartsTheUndoHistoryAfresh) {
  WriteBytes(Path("design.csv"), "0.2, 3\n0.6, -1\n2.5, 0\n");
  AddPoints({{0.5, 1}, {0.75, 2}, {0.9, 4}});
  SetRange("1.5");
  SelectInterpolation(SplineClamped);
  QAction* undo = dlg->findChild<QAction*>("undoAction");
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(undo->isEnabled());

  // The edits above are unsaved, so Load asks before anything else. Discard lets it go on to the
  // file dialog.
  fake->saveChoices = {UserPrompts::SaveChoice::Discard};
  fake->openPaths = {Path("design.csv")};
  Click("IDC_LOAD");
  EXPECT_EQ(fake->saveQuestions.size(), 1u);
  const Snapshot opened = Now();
  EXPECT_EQ(opened.range, 2.5);
  EXPECT_EQ(opened.rangeText, "2.5");
  // The stack is emptied, not just marked at its present place, and so the Undo action is disabled
  // as well.
  EXPECT_EQ(dlg->Document().UndoStack().count(), 0);
  EXPECT_FALSE(undo->isEnabled());
  // With an empty stack these calls do nothing. Steps still held from before the load would bring
  // back points of the earlier design.
  for (int i = 0; i < 4; ++i) dlg->Undo();
  ExpectState(opened);
  EXPECT_EQ(dlg->windowTitle(), "design.csv - Orvane");

  // Edits after it undo back to the file's design, not past it.
  AddPoint("0.4", "1");
  // The first undo takes back the one edit and the second finds nothing more. The file's design is
  // then unmodified again, because the stack is back at the position where it was opened.
  dlg->Undo();
  dlg->Undo();
  ExpectState(opened);
  EXPECT_FALSE(dlg->Document().IsModified());
}

// A points file replaces the points and the range; the type, the head's law,
// the machine and the limits stay.
TEST_F(MainWindowEditTest, APointsFileKeepsTypeHeadLawMachineAndLimits) {
  WriteBytes(Path("points.csv"), "90, 50\n360, 0\n");
  // Everything a points file cannot hold is set in one edit: a law on the head, a type, a machine
  // and a limit. The point at 0.5 has a law too, and that one goes away with its point.
  dlg->Document().Edit(QStringLiteral("Design"), [](DocumentState& s) {
    s.profile.points.InsertPoint(0.5, 1.0, MotionLaw::Cycloid);
    s.profile.points.SetLaw(0, MotionLaw::Line);
    s.profile.interpolation = InterpolationType::SplineNatural;
    s.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
    s.profile.limits.velocity = 100.0;
  });
  // A copy and not a reference, because the document's profile is replaced by the load and the old
  // values are needed for comparison.
  const CamProfile before = dlg->Document().Profile();
  fake->openPaths = {Path("points.csv")};
  Click("IDC_LOAD");
  const CamProfile& now = dlg->Document().Profile();
  EXPECT_EQ(now.masterRange, 360.0);
  ASSERT_EQ(now.points.RowCount(), 2u);
  EXPECT_EQ(now.points.Row(1), (CamPointNode{90.0, 50.0}));
  EXPECT_EQ(now.points.HeadLaw(), MotionLaw::Line);
  // The head is not in the file, so its law stays with the document, while the points from the
  // file start without laws.
  EXPECT_TRUE(now.points.PointLaws().empty());
  EXPECT_EQ(now.interpolation, before.interpolation);
  EXPECT_EQ(now.machine, before.machine);
  EXPECT_EQ(now.limits, before.limits);
}

// A range typed and not applied is the box's own: no other edit, a drag
// included, takes it away; Set applies it.
TEST_F(MainWindowEditTest, ARangeTypedButNotAppliedSurvivesEveryOtherEdit) {
  SetRange("360");
  AddPoints({{90, 50}, {180, 20}});
  // Typed but not set: 360 is still the range in use, and each edit below has to recompute with
  // 360 while the box goes on showing 720.
  Type("IDC_MASTER_RANGE", "720");
  // The edits run in this order on one document. The first adds row 3 (master 270) and the third
  // deletes that row. The fourth moves the point in row 1 as a drag does, and undo and redo then
  // act on that move.
  const std::function<void()> edits[] = {
      [&] { AddPoint("270", "10"); },
      [&] { SelectInterpolation(SplineNatural); },
      [&] { ClickRow(3); Click("IDC_DELETE"); },
      [&] { dlg->Document().ApplyMerging(MovePoint(dlg->Document().Profile(), 1, 95.0, 40.0), 1234); },
      [&] { dlg->Undo(); },
      [&] { dlg->Redo(); },
      [&] { Click("IDC_CLEAR_ALL"); },
  };
  for (const auto& edit : edits) {
    edit();
    EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "720");
    // The property the box carries while its text differs from the range in use. It has to survive
    // along with the text, or the mark would vanish although 720 is still waiting to be applied.
    EXPECT_TRUE(Edit("IDC_MASTER_RANGE")->property("unapplied").toBool());
    EXPECT_EQ(dlg->Document().Profile().masterRange, 360.0);
  }
  Click("IDC_SET");
  EXPECT_EQ(dlg->Document().Profile().masterRange, 720.0);
  EXPECT_FALSE(Edit("IDC_MASTER_RANGE")->property("unapplied").toBool());
}

// Shortcuts are delivered only to an active window, hence the wait. The list has the focus while
// the keys are pressed, so this shows that it does not swallow them.
TEST_F(MainWindowEditTest, KeysUndoAndRedoFromTheList) {
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  const Snapshot start = Now();
  AddPoint("0.5", "1");
  const Snapshot added = Now();
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
  ExpectState(start);
  // Control+Shift+Z and Control+Y are both redo, and each is tried after an undo of its own.
  QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  ExpectState(added);
  QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(List(), Qt::Key_Y, Qt::ControlModifier);
  ExpectState(added);
}

// A step that restores the state already shown would look like an undo that does not work. A
// recompute may still take place for such a command; it is the stack that has to stay empty.
TEST_F(MainWindowEditTest, ACommandThatChangesNothingAddsNoStep) {
  Click("IDC_CLEAR_ALL");  // the list holds the head alone
  Click("IDC_SET");        // the range box shows the range in use
  ClickRow(0);
  Click("IDC_DELETE");     // the head stays
  EXPECT_EQ(dlg->Document().UndoStack().count(), 0);
  EXPECT_FALSE(dlg->Document().UndoStack().canUndo());
}

// The key takes the same path as the button: the row number decides, there is one recompute, and
// one undo brings the row back.
TEST_F(MainWindowEditTest, TheDeleteKeyInTheListActsAsTheDeleteButton) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 3}});
  ClickRow(2);
  List()->setFocus();
  recomputes = 0;
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_EQ(recomputes, 1);
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}, {"0.750000", "3.000000"}}));
  dlg->Undo();
  EXPECT_EQ(ListRows().size(), 4u);
}

// The question covers both files of the pair at once. Replacing cam_raw.csv counts as much as
// replacing cam.txt, although the user only typed the name of the second.
TEST_F(MainWindowEditTest, SaveAsksOnceAboutEveryFileItWouldReplace) {
  struct Case {
    const char* name;
    bool camExists;
    bool rawExists;
    std::vector<const char*> named;  // files the question names; none: no question
  };
  const Case cases[] = {
      {"neither", false, false, {}},
      {"raw only", false, true, {"cam_raw.csv"}},
      {"table only", true, false, {"cam.txt"}},
      {"both", true, true, {"cam.txt", "cam_raw.csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, because an accepted save leaves both files behind and the next
    // case would then find them existing.
    QTemporaryDir folder;
    const QString cam = folder.filePath("cam.txt");
    const QString raw = folder.filePath("cam_raw.csv");
    if (c.camExists) WriteBytes(cam, "mine\n");
    if (c.rawExists) WriteBytes(raw, "written by hand\n");
    // No comes before Yes, since after Yes the hand-written files are gone and there would be
    // nothing left to check for the refusal.
    for (bool yes : {false, true}) {
      SCOPED_TRACE(yes ? "Yes" : "No");
      fake->questions.clear();
      fake->answers = {yes};
      fake->savePaths = {cam};
      Click("IDC_SAVE");
      EXPECT_TRUE(fake->warnings.empty());
      // With neither file present the first pass already saves and no answer is used. The loop
      // ends there, because a second pass would find the files just written and would have to ask.
      if (c.named.empty()) {
        EXPECT_TRUE(fake->questions.empty());
        break;  // saved without a word
      }
      ASSERT_EQ(fake->questions.size(), 1u);
      for (const char* file : c.named)
        EXPECT_TRUE(fake->questions[0].text.contains(file)) << fake->questions[0].text.toStdString();
      if (!yes) {
        // Nothing was written: the hand-written files are intact, no new one appeared.
        EXPECT_EQ(QFileInfo::exists(cam), c.camExists);
        EXPECT_EQ(QFileInfo::exists(raw), c.rawExists);
        if (c.rawExists) {
          EXPECT_EQ(ReadBytes(raw), "written by hand\n");
        }
        if (c.camExists) {
          EXPECT_EQ(ReadBytes(cam), "mine\n");
        }
      }
    }
    // Reached with the save done in every case, by Yes or without a question, so the raw file now
    // holds the starting design and not the text put there before.
    EXPECT_EQ(ReadBytes(raw), "0.000000, 0.000000\r\n1.000000, 0\r\n");
  }
}

// The name is refused before any question or write: the folder stays empty, and the title shows
// that the document took no file name from the attempt.
TEST_F(MainWindowEditTest, SaveRefusesNamesWithWildcards) {
  for (const char* name : {"*.txt", "cam?.txt", "a*b.txt"}) {
    SCOPED_TRACE(name);
    fake->warnings.clear();
    fake->savePaths = {Path(name)};
    Click("IDC_SAVE");
    ASSERT_EQ(fake->warnings.size(), 1u);
    EXPECT_TRUE(fake->warnings[0].text.contains(name)) << fake->warnings[0].text.toStdString();
    EXPECT_TRUE(fake->questions.empty());
  }
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_EQ(dlg->windowTitle(), "Orvane");
}

// The status line names both files, because only one of them was chosen in the dialog.
TEST_F(MainWindowEditTest, SaveConfirmsInTheStatusLineAndTheTitleNamesTheFile) {
  auto* status = Find<QLabel>("statusLine");
  EXPECT_TRUE(status->text().isEmpty());
  fake->savePaths = {Path("lift.txt")};
  Click("IDC_SAVE");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(status->text(), "Saved lift.txt and lift_raw.csv");
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(dlg->windowTitle(), "lift.txt - Orvane");
  // The next Save suggests the same name.
  Click("IDC_SAVE");
  // No path was queued for the second Save, so that dialog was cancelled; its request still shows
  // which name was suggested.
  EXPECT_EQ(fake->saveRequests.back().initialName, "lift.txt");

  fake->openPaths = {Path("lift_raw.csv")};
  Click("IDC_LOAD");
  EXPECT_EQ(dlg->windowTitle(), "lift_raw.csv - Orvane");
  // The confirmation belongs to the save. After a load it would speak of something that is no
  // longer the last thing done, so it is cleared.
  EXPECT_TRUE(status->text().isEmpty());
}

// The mark has three parts that must agree: the property, the background colour and the tooltip.
// The plain colour and tooltip are noted first, to show at the end that they come back exactly.
TEST_F(MainWindowEditTest, ARangeTypedButNotSetIsMarkedAndSaveKeepsTheRangeInUse) {
  QLineEdit* box = Edit("IDC_MASTER_RANGE");
  const QColor plain = box->palette().color(QPalette::Base);
  EXPECT_FALSE(box->property("unapplied").toBool());
  const QString plainTip = box->toolTip();
  EXPECT_FALSE(plainTip.contains("press Set"));

  Type("IDC_MASTER_RANGE", "2");
  EXPECT_TRUE(box->property("unapplied").toBool());
  EXPECT_NE(box->palette().color(QPalette::Base), plain);
  EXPECT_EQ(box->toolTip(), "press Set or Enter to apply");

  fake->savePaths = {Path("cam.txt")};
  Click("IDC_SAVE");
  // The range in use, 1, goes into the file, not the 2 in the box. A save must not apply a text
  // the user has not set.
  EXPECT_EQ(ReadBytes(Path("cam_raw.csv")), "0.000000, 0.000000\r\n1.000000, 0\r\n");

  // The comparison is by value: "1.0" is the range 1 and needs no Set. A text that is no number,
  // such as "x", cannot equal the range and so counts as not applied.
  Type("IDC_MASTER_RANGE", "1.0");  // the same number: nothing to apply
  EXPECT_FALSE(box->property("unapplied").toBool());
  Type("IDC_MASTER_RANGE", "x");
  EXPECT_TRUE(box->property("unapplied").toBool());
  SetRange("3");
  EXPECT_FALSE(box->property("unapplied").toBool());
  EXPECT_EQ(box->palette().color(QPalette::Base), plain);
  EXPECT_EQ(box->toolTip(), plainTip);
  dlg->Undo();  // back to range 1 and the text "1"
  EXPECT_FALSE(box->property("unapplied").toBool());
}

TEST_F(MainWindowEditTest, LoadShowsTheFirstRow) {
  std::string text;
  // 200 records with masters from 1/256 to 200/256, all below the closing record's 1, so they stay
  // in order and none is taken for another.
  for (int i = 1; i <= 200; ++i) text += FormatFixed6(i / 256.0) + ", 1\n";
  WriteBytes(Path("many.csv"), text + "1, 0\n");
  AddPoints({{0.1, 1}, {0.2, 1}, {0.3, 1}, {0.4, 1}, {0.5, 1}, {0.6, 1}, {0.7, 1}, {0.8, 1}, {0.9, 1}});
  List()->scrollToBottom();
  // Makes sure that the list really was scrolled, as otherwise the check after the load would hold
  // without the load doing anything.
  ASSERT_GT(List()->verticalScrollBar()->value(), 0);
  fake->openPaths = {Path("many.csv")};
  Click("IDC_LOAD");
  EXPECT_EQ(List()->verticalScrollBar()->value(), 0);
  EXPECT_EQ(List()->rowAt(0), 0);
}

TEST_F(MainWindowEditTest, ACutOffCellShowsTheWholeNumberAsATooltip) {
  AddPoint("123456789.125", "2");
  QTableView* list = List();
  // Narrower than the number, so the cell has to cut it off. Only column 0 is changed; column 1
  // keeps the 140 pixels in which its text fits.
  list->setColumnWidth(0, 60);
  const auto tipAt = [&](int row, int column) {
    const QRect cell = list->visualRect(list->model()->index(row, column));
    // The event is sent directly, so the test need not wait for the delay after which a resting
    // mouse brings up a tooltip.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // The fitting cell is asked first, while no tooltip is up. In the other order the tip of the
  // cut-off cell could still be visible and be taken for this cell's.
  EXPECT_EQ(tipAt(1, 1), "");  // "2.000000" fits its 140 pixels
  // The tip is the number in its shortest form and not the cell's text, which would end in six
  // decimals.
  EXPECT_EQ(tipAt(1, 0), "123456789.125");
}

TEST_F(MainWindowEditTest, BothPlotAreasShareOneLeftEdge) {
  // Line through (0.5, 12345.5): position labels such as "12962.7750", velocity
  // ones such as "-27160.1000": of different widths.
  AddPoint("0.5", "12345.5");
  // Grabbing draws each graph, so the label widths and plot areas read below belong to the curve
  // just made and not to the one before it.
  for (const char* graph : {"IDC_POSITION_GRAPH", "IDC_VELOCITY_GRAPH"}) Find<QWidget>(graph)->grab();
  // The premise of the test: with labels of equal width the two plot areas would line up without
  // any help.
  EXPECT_NE(dlg->Page().positionGraph.YLabelWidth(), dlg->Page().velocityGraph.YLabelWidth());
  EXPECT_EQ(dlg->Page().positionGraph.PlotRect().left, dlg->Page().velocityGraph.PlotRect().left);
  const QPoint positionLeft = Find<QWidget>("IDC_POSITION_GRAPH")->mapTo(dlg.get(), QPoint(0, 0));
  const QPoint velocityLeft = Find<QWidget>("IDC_VELOCITY_GRAPH")->mapTo(dlg.get(), QPoint(0, 0));
  // PlotRect is relative to its own widget, so equal values mean a common edge on the screen only
  // if the two widgets also begin at the same place.
  EXPECT_EQ(positionLeft.x(), velocityLeft.x());
}

// Reads the entries from a menu that is created but not run, and then pops it up to see how it is
// drawn. The menu is held by a unique_ptr and goes away before the window that is its parent.
TEST_F(MainWindowTest, TheContextMenuHoldsUndoRedoASeparatorAndTheAboutEntry) {
  std::unique_ptr<QMenu> menu(dlg->CreateContextMenu(dlg.get()));
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->objectName(), "undoAction");
  EXPECT_EQ(actions[1]->objectName(), "redoAction");
  EXPECT_FALSE(actions[0]->isEnabled());  // nothing to undo yet
  EXPECT_TRUE(actions[2]->isSeparator());
  EXPECT_EQ(actions[3]->text(), QStringLiteral("&About Orvane..."));
  EXPECT_FALSE(menu->separatorsCollapsible());

  // The separator takes a row of its own in the drawn menu.
  menu->popup(dlg->mapToGlobal(QPoint(10, 10)));
  // popup() returns at once, unlike exec(), so the test waits until the menu is on the screen
  // before asking for the geometry of its entries.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
  const QRect redo = menu->actionGeometry(actions[1]);
  const QRect separator = menu->actionGeometry(actions[2]);
  const QRect about = menu->actionGeometry(actions[3]);
  EXPECT_GT(separator.height(), 0);
  EXPECT_GE(separator.top(), redo.bottom());
  EXPECT_GE(about.top(), separator.bottom());
  const QImage picture = menu->grab().toImage();
  // Counts the pixels darker than grey 200 inside the separator's rectangle. A line drawn across
  // gives about one for each column, so more than half the width means there is a line, while
  // empty space or a few stray pixels do not reach that.
  int dark = 0;
  for (int x = separator.left(); x <= separator.right(); ++x)
    for (int y = separator.top(); y <= separator.bottom(); ++y) dark += qGray(picture.pixel(x, y)) < 200;
  EXPECT_GT(dark, separator.width() / 2) << "the separator line is drawn";
  menu->hide();
}

// Inspects the About box that `open` brings up and closes it with its button.
void ExpectAboutBoxOpens(const std::function<void()>& open, QWidget* mainWindow) {
  // Counts the ticks that found the box open. The first of them closes it, so 1 means that it
  // opened once and was inspected, and 0 that it did not appear.
  int seen = 0;
  // The responder handles two situations. While a menu is up it presses the mnemonic of the About
  // entry; once a visible About box is the modal widget it checks that box and presses OK. An
  // opener that needs no menu goes straight to the second.
  WhileModal(open, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      // Pressed from a timer of its own: the About box then runs its modal loop
      // there, and this responder keeps ticking.
      QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_A); });  // the mnemonic
      return;
    }
    auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    if (!about || !about->isVisible()) return;
    ++seen;
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Orvane"));
    EXPECT_EQ(about->parentWidget(), mainWindow);
    // The size is given in dialog units and converted with the base units of the box's own font,
    // so the check holds for whatever font the platform provides.
    EXPECT_EQ(about->size(), DluToPixels(QSize(170, 62), BaseUnitsOf(about->font())));
    auto* version = about->findChild<QLabel*>("aboutVersion");
    auto* notice = about->findChild<QLabel*>("aboutNotice");
    auto* icon = about->findChild<QLabel*>("aboutIcon");
    auto* ok = about->findChild<QPushButton*>("IDOK");
    ASSERT_TRUE(version && notice && icon && ok);
    EXPECT_EQ(version->text(), QStringLiteral("Orvane Version 1.0"));
    EXPECT_EQ(notice->text(), QStringLiteral("Electronic cam design tool"));
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    // Ends the modal loop, and with it the blocking call inside `open`. Without this click
    // WhileModal would not return.
    ok->click();
  });
  EXPECT_EQ(seen, 1);
}

#ifndef Q_OS_WIN  // Windows puts the About entry in the window's system menu instead.
TEST_F(MainWindowTest, TheBackgroundsContextMenuOpensTheAboutBox) {
  AddPoints({{0.5, 1}});
  const auto table = dlg->Document().Result()->Table().camTable;
  // Near the lower left corner of the window, where no control lies that would take the event
  // itself.
  const QPoint background(5, dlg->height() - 5);
  ExpectAboutBoxOpens(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, background, dlg->mapToGlobal(background));
        QApplication::sendEvent(dlg.get(), &event);
      },
      dlg.get());
  // Opening and closing the box is not an edit: the table and the rows must be untouched.
  EXPECT_EQ(dlg->Document().Result()->Table().camTable, table);
  EXPECT_EQ(ListRows().size(), 2u);
  EXPECT_TRUE(dlg->isVisible());
}
#endif

// The menu's action runs the box directly, so this works on every platform, also where the context
// menu entry is left out.
TEST_F(MainWindowTest, HelpAboutOpensTheAboutBox) {
  auto* about = dlg->findChild<QAction*>("aboutAction");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), QStringLiteral("&About Orvane..."));
  ExpectAboutBoxOpens([&] { about->trigger(); }, dlg.get());
  EXPECT_TRUE(dlg->isVisible());
}

// F1 and Help ▸ Manual show the compiled-in manual, every picture of it
// found; asking again raises the same window.
TEST_F(MainWindowTest, F1OpensTheManual) {
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  // The key goes to the window and not to a particular control, and the window must be active for
  // the shortcut to fire.
  QTest::keyClick(dlg.get(), Qt::Key_F1);
  auto* help = dlg->findChild<QWidget*>("helpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  auto* browser = help->findChild<QTextBrowser*>("manualBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->source(), QUrl("qrc:/manual/index.html"));
  EXPECT_EQ(browser->documentTitle(), QStringLiteral("Orvane Manual"));
  const QString html = browser->toHtml();
  int pictures = 0;
  // Walks the document block by block and each block fragment by fragment. A picture is a fragment
  // whose character format is an image format, and its name is the address the browser has to
  // resolve.
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFormat format = fragment.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      SCOPED_TRACE(name.toStdString());
      // Depending on its kind a resource comes back as an image, a pixmap or raw bytes. One of the
      // three being filled is enough; all three empty means that the picture is not there.
      const QVariant image = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
      EXPECT_FALSE(image.value<QImage>().isNull() && image.value<QPixmap>().isNull() && image.toByteArray().isEmpty());
      ++pictures;
    }
  }
  EXPECT_GE(pictures, 3);
  // For a person to look at.
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(help->grab().toImage().save(outDir + "/help_window.png"));
  // Each section must have its anchor, written as name="..." in the HTML, which is what a link
  // within the manual jumps to.
  for (const char* section : {"getting-started", "laws", "machine", "analysis", "files", "command-line"})
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(section)))) << section;
  help->close();

  auto* manual = dlg->findChild<QAction*>("manualAction");
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
  manual->trigger();
  // Only closed above, not destroyed, so the second request has to show the same object again. A
  // second window with this name would make the count 2.
  EXPECT_EQ(dlg->findChildren<QWidget*>("helpWindow").size(), 1);
  EXPECT_TRUE(help->isVisible());
  help->close();
}

// Sixteen Tabs for sixteen controls. Each pass notes the focus before it presses the key, so the
// list comes first in `visited`, and after the last Tab the focus has to be on the list once more.
TEST_F(MainWindowTest, TabVisitsTheControlsInTheLayoutsOrder) {
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  List()->setFocus();
  QStringList visited;
  for (int i = 0; i < 16; ++i) {
    visited << QApplication::focusWidget()->objectName();
    // The key is sent to whatever has the focus at that moment, since that widget is the one that
    // passes the focus on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // The layout's order, from the list round to it again.
  EXPECT_EQ(visited, (QStringList{"IDC_POINT_LIST", "IDC_DELETE", "IDC_CLEAR_ALL", "machineButton", "IDC_SAVE",
                                  "IDC_LOAD", "analysisPanel", "IDC_POSITION_GRAPH", "lowerGraphSelector",
                                  "IDC_VELOCITY_GRAPH", "IDC_MASTER_RANGE", "IDC_SET", "IDC_MASTER_POSITION",
                                  "IDC_SLAVE_POSITION", "IDC_ADD_POINT", "IDC_INTERPOLATION_TYPE"}));
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "IDC_POINT_LIST");
}

// Places are given in dialog units of the window's font and converted to pixels. The page opens at
// the template's size and may not become smaller, so the layout only has to deal with extra room.
TEST_F(MainWindowTest, ControlsSitAtTheTemplatePlacesAndTheGraphsGrowWithTheWindow) {
  const DialogBaseUnits base = BaseUnitsOf(dlg->font());
  EXPECT_EQ(dlg->Page().TemplateSize(), DluToPixels(QSize(569, 384), base));
  EXPECT_EQ(dlg->Page().size(), dlg->Page().TemplateSize());
  EXPECT_EQ(dlg->Page().minimumSize(), dlg->Page().TemplateSize());

  auto* position = Find<QWidget>("IDC_POSITION_GRAPH");
  auto* velocity = Find<QWidget>("IDC_VELOCITY_GRAPH");
  auto* addPoint = Button("IDC_ADD_POINT");
  auto* list = List();
  EXPECT_EQ(position->geometry(), DluToPixels(QRect(41, 28, 265, 155), base));
  EXPECT_EQ(velocity->geometry(), DluToPixels(QRect(41, 209, 265, 155), base));
  EXPECT_EQ(addPoint->geometry(), DluToPixels(QRect(446, 154, 50, 14), base));
  EXPECT_EQ(list->geometry(), DluToPixels(QRect(314, 14, 230, 70), base));

  // Texts wider in this font than in the template's keep their ends.
  for (QLabel* label : dlg->Page().findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A label that wraps has a size hint that is not the width of its text on one line, so
    // comparing its width would say nothing.
    if (label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  EXPECT_GE(Combo()->width(), Combo()->sizeHint().width());

  // The selector's label ends left of the selector.
  const auto* typeLabel = [&]() -> QLabel* {
    for (QLabel* label : dlg->findChildren<QLabel*>())
      if (label->text() == "&Interpolation Type: ") return label;
    return nullptr;
  }();
  ASSERT_NE(typeLabel, nullptr);
  EXPECT_LT(typeLabel->geometry().right(), Combo()->geometry().left());

  const QRect positionBefore = position->geometry();
  const QRect velocityBefore = velocity->geometry();
  const QRect addBefore = addPoint->geometry();
  const QRect listBefore = list->geometry();
  // The odd height of 101 shows how the rest is shared. The upper graph grows by 50; the lower one
  // moves down by 50 and its bottom by 101, so it grows by 51. The whole width of 200 goes to both
  // graphs.
  ResizePage(dlg->Page().TemplateSize() + QSize(200, 101));
  EXPECT_EQ(position->geometry(), positionBefore.adjusted(0, 0, 200, 50));
  EXPECT_EQ(velocity->geometry(), velocityBefore.adjusted(0, 50, 200, 101));
  // The list takes the upper half of the extra height; what stands below it moves along.
  EXPECT_EQ(list->geometry(), listBefore.adjusted(200, 0, 200, 50));
  EXPECT_EQ(addPoint->geometry(), addBefore.translated(200, 50));

  // Back at the old size every control must be exactly where it was. A layout that adds changes up
  // step by step would drift by the rounding of the odd pixel.
  ResizePage(dlg->Page().TemplateSize());
  EXPECT_EQ(position->geometry(), positionBefore);
  EXPECT_EQ(addPoint->geometry(), addBefore);
  EXPECT_EQ(list->geometry(), listBefore);
}

TEST_F(MainWindowTest, HandlesAHundredThousandRows) {
  // Loaded in one go; the list is reset, not refilled, and formats only the rows it shows.
  QTemporaryDir dir;
  std::string text;
  // Steps of 1e-5 stay distinct with six decimals, and the slaves run from 1 to 4. None of them is
  // 0, so the last record is a point and not a closing record: 100000 points and the head make
  // 100001 rows.
  for (int i = 1; i <= 100000; ++i) text += FormatFixed6(i * 1e-5) + ", " + FormatFixed6(1 + (i % 7) * 0.5) + "\n";
  WriteBytes(dir.filePath("many.csv"), text);
  fake->openPaths = {dir.filePath("many.csv")};
  Click("IDC_LOAD");
  ASSERT_TRUE(fake->warnings.empty());
  ASSERT_EQ(List()->model()->rowCount(), 100001);
  EXPECT_EQ(List()->model()->index(100000, 0).data().toString(), "1.000000");
  EXPECT_EQ(List()->model()->index(99999, 0).data().toString(), "0.999990");
  EXPECT_EQ(List()->model()->headerData(100000, Qt::Vertical).toString(), "100000");
  // Row 99998 has master 0.99998. Once it is deleted the row below moves up, so index 99998 then
  // shows 0.999990.
  ClickRow(99998);
  EXPECT_EQ(dlg->Editor().SelectedRow(), 99998.0);
  Click("IDC_DELETE");
  EXPECT_EQ(List()->model()->rowCount(), 100000);
  EXPECT_EQ(List()->model()->index(99998, 0).data().toString(), "0.999990");
}

// Negative zero loses its sign. 1234567 needs seven digits and so turns to the exponent form,
// rounded to 1.23457e+06, while 123456 fits in six digits and stays as it is. A very small number
// takes an exponent as well.
TEST(FormatFigureTest, ReadsAsSixSignificantDigitsWhateverTheLocale) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.0, "0"},          {-0.0, "0"},           {1.5, "1.5"},
                        {-2.0, "-2"},        {1234567.0, "1.23457e+06"}, {0.000123456789, "0.000123457"},
                        {1e-7, "1e-07"},     {3.6e6, "3.6e+06"},    {123456.0, "123456"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFigure(c.value), c.text);
  }
}

// Adds access to the analysis panel, the selector of the lower graph and the readout line, which
// show the analysis and the curve at a chosen master.
class MainWindowMotionTest : public MainWindowTest {
 protected:
  AnalysisPanel* Panel() { return Find<AnalysisPanel>("analysisPanel"); }
  QComboBox* LowerSelector() { return Find<QComboBox>("lowerGraphSelector"); }
  QLabel* Readout() { return Find<QLabel>("cursorReadout"); }
  QWidget* Graph(const char* id) { return Find<QWidget>(id); }

  // Panel rows as (name, value, master) texts.
  std::vector<std::array<QString, 3>> PanelRows() {
    std::vector<std::array<QString, 3>> rows;
    AnalysisPanel* panel = Panel();
    for (int r = 0; r < panel->rowCount(); ++r)
      rows.push_back({panel->item(r, 0)->text(), panel->item(r, 1)->text(), panel->item(r, 2)->text()});
    return rows;
  }
  // Gives the first row with this exact name, or nothing. A missing row is a result of its own
  // here: the tests use it to show that Line has no "acceleration max".
  std::optional<std::array<QString, 3>> PanelRow(const QString& name) {
    for (const auto& row : PanelRows())
      if (row[0] == name) return row;
    return std::nullopt;
  }
  // The widget position over `graph` of `master`, halfway down the plot area.
  QPoint PixelOf(const CVeloraCtrl& graph, double master) {
    const PixelRect plot = graph.PlotRect();
    // Cuts down to a whole pixel, so the master under the result may be a little smaller than the
    // one asked for. With the plot at 40 and 0.0025 units per pixel, master 0.3333 is 133.32
    // pixels in, giving column 173, whose master is 0.3325. Tests that need the exact master work
    // it out from the pixel.
    const int x = plot.left + static_cast<int>((master - graph.XMin()) / graph.XScale());
    return QPoint(x, (plot.top + plot.bottom) / 2) + graph.contentsRect().topLeft();
  }
  void PaintGraphs() {
    // repaint() draws at once where update() would wait for the event loop, so the plot areas read
    // afterwards are those of the curve on show.
    for (const char* id : {"IDC_POSITION_GRAPH", "IDC_VELOCITY_GRAPH"}) Graph(id)->repaint();
  }
  static QString Figure(double v) { return QString::fromStdString(FormatFigure(v)); }
};

// A closed C2 spline's jumps are rounding residues: they read 0 and name no
// master; the natural spline's seam velocity jump is real and keeps its figure.
TEST_F(MainWindowMotionTest, JumpResiduesReadZeroAndRealJumpsKeepTheirFigure) {
  // Irregular masters and slaves, so that the spline's two sides at a knot come out a few last
  // digits apart instead of exactly equal.
  AddPoints({{0.13, 1.7}, {0.41, -3.1}, {0.66, 2.2}, {0.9, 0.3}});
  SelectInterpolation(static_cast<int>(InterpolationType::SplinePeriodic));
  const MotionAnalysis& a = dlg->Document().Result()->Analysis();
  // The unrounded figures of the analysis. The panel is expected to judge them against the size of
  // the curve, so a residue is shown as 0 and, having no place worth naming, with an empty master.
  const double raw[] = {a.velocityJump.value, a.accelerationJump.value, a.seamVelocity, a.seamAcceleration};
  // The fixture holds residues at all, or it would show nothing.
  EXPECT_TRUE(std::any_of(std::begin(raw), std::end(raw), [](double v) { return v != 0.0; }));
  for (const char* name : {"knot velocity jump", "knot accel. jump", "seam position jump",
                           "seam velocity jump", "seam accel. jump"}) {
    SCOPED_TRACE(name);
    const auto row = PanelRow(QString::fromLatin1(name));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ((*row)[1], "0");
    EXPECT_EQ((*row)[2], "");
  }
  SelectInterpolation(static_cast<int>(InterpolationType::SplineNatural));
  const double seam = dlg->Document().Result()->Analysis().seamVelocity;
  // Well above any residue: the natural spline does not tie the slope at the end to the slope at
  // the start, so the jump at the seam is part of the design.
  ASSERT_GT(std::abs(seam), 1e-3);
  EXPECT_EQ((*PanelRow("seam velocity jump"))[1], Figure(seam));
}

TEST_F(MainWindowMotionTest, ThePanelShowsTheCoresAnalysisOfEachType) {
  // Two neighbouring points at the same slave, 3, make a dwell from 0.45 to 0.5, which a spline
  // may leave and a straight line cannot.
  AddPoints({{0.2, 1}, {0.45, 3}, {0.5, 3}, {0.8, -1}});
  for (const InterpolationMethod& method : kInterpolationMethods) {
    const auto type = method.type;
    SCOPED_TRACE(std::string(method.selectorText));
    SelectInterpolation(static_cast<int>(type));
    const CamTableResult result = ComputeCamTable(dlg->Document().Profile().points, dlg->Document().Profile().masterRange, type);
    MotionAnalyzer analyzer;
    // The result is a reference to data inside `analyzer`, which therefore has to live as long as
    // `expected` is used. The panel's figures come from the same computation and are compared as
    // text with no tolerance.
    const MotionAnalysis& expected = analyzer.Analyze(result);
    const auto expectRow = [&](const char* name, double value, const QString& master) {
      SCOPED_TRACE(name);
      const auto row = PanelRow(QString::fromLatin1(name));
      ASSERT_TRUE(row.has_value());
      EXPECT_EQ((*row)[1], Figure(value));
      EXPECT_EQ((*row)[2], master);
    };
    expectRow("position max", expected.position.max.value, Figure(expected.position.max.master));
    expectRow("position min", expected.position.min.value, Figure(expected.position.min.master));
    expectRow("velocity max", expected.velocity.max.value, Figure(expected.velocity.max.master));
    expectRow("velocity min", expected.velocity.min.value, Figure(expected.velocity.min.master));
    // The rule for jumps: one that is negligible beside the largest magnitude of its own curve
    // counts as 0. Each seam figure is weighed against the curve it belongs to, the velocity jump
    // against the velocity and so on.
    const auto counted = [](double jump, const MotionExtremes& of) {
      return JumpCounts(jump, LargestMagnitude(of)) ? jump : 0.0;
    };
    // The seam rows have an empty master, since the jump lies between the end of the cycle and its
    // start and not at one place within it.
    expectRow("seam position jump", counted(expected.seamPosition, expected.position), "");
    expectRow("seam velocity jump", counted(expected.seamVelocity, expected.velocity), "");
    expectRow("seam accel. jump", counted(expected.seamAcceleration, expected.acceleration), "");
    expectRow("table error", expected.tableError.value, Figure(expected.tableError.master));
    // Line has rows of its own: the sentence in place of the acceleration figures, and a real
    // velocity jump with its master. The other methods have extremes for acceleration and jerk.
    if (type == InterpolationType::Line) {
      // Chords: the velocity steps at the knots, so the acceleration has no bound.
      EXPECT_TRUE(PanelRow("velocity jumps at knots: acceleration unbounded").has_value());
      // A sentence with no figure spans the panel, so it is not cut off at the first column.
      for (int r = 0; r < Panel()->rowCount(); ++r) {
        if (Panel()->item(r, 0)->text().startsWith("velocity jumps at knots")) {
          EXPECT_EQ(Panel()->columnSpan(r, 0), Panel()->columnCount());
        }
      }
      EXPECT_FALSE(PanelRow("acceleration max").has_value());
      expectRow("knot velocity jump", expected.velocityJump.value, Figure(expected.velocityJump.master));
    } else {
      expectRow("acceleration max", expected.acceleration.max.value, Figure(expected.acceleration.max.master));
      expectRow("acceleration min", expected.acceleration.min.value, Figure(expected.acceleration.min.master));
      expectRow("jerk max", expected.jerk.max.value, Figure(expected.jerk.max.master));
      expectRow("jerk min", expected.jerk.min.value, Figure(expected.jerk.min.master));
    }
    // One warning row per overshoot, in the warning colour; none for Line.
    int warnings = 0;
    for (int r = 0; r < Panel()->rowCount(); ++r) {
      const QString name = Panel()->item(r, 0)->text();
      // Warning rows are recognised by how their text begins: "dwell" where the curve leaves a
      // level stretch, "overshoot" otherwise. Their number must equal that of the core's
      // overshoots, so none is dropped and none is shown twice.
      if (!name.startsWith("overshoot") && !name.startsWith("dwell")) continue;
      ++warnings;
      EXPECT_EQ(Panel()->item(r, 0)->foreground().color(), QColor(0xB0, 0x20, 0x20));
    }
    EXPECT_EQ(warnings, static_cast<int>(expected.overshoots.size()));
    if (type == InterpolationType::Line) {
      EXPECT_EQ(warnings, 0);
    }
  }
  // The dwell 0.45..0.5 at 3 bulges under a natural spline: a dwell warning.
  SelectInterpolation(static_cast<int>(InterpolationType::SplineNatural));
  bool dwell = false;
  for (const auto& row : PanelRows()) dwell |= row[0].startsWith("dwell 0.45..0.5");
  EXPECT_TRUE(dwell);
}

// A click on any cell of a row will do; the value column is used here. The readout must begin with
// the master of the peak, and the two cursor lines show that both graphs are marked.
TEST_F(MainWindowMotionTest, ClickingAPanelRowPutsTheCursorAtItsMaster) {
  AddPoints({{0.3, 2}, {0.7, -1}});
  SelectInterpolation(static_cast<int>(InterpolationType::SplineClamped));
  PaintGraphs();
  AnalysisPanel* panel = Panel();
  int row = -1;
  for (int r = 0; r < panel->rowCount(); ++r)
    if (panel->item(r, 0)->text() == "velocity max") row = r;
  ASSERT_GE(row, 0);
  const double master = dlg->Document().Result()->Analysis().velocity.max.master;
  QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, panel->visualItemRect(panel->item(row, 1)).center());
  EXPECT_TRUE(Readout()->text().startsWith("master " + Figure(master) + " ")) << Readout()->text().toStdString();
  EXPECT_EQ((*dlg->Page().cursorOverlay).Lines().size(), 2u);
}

// The error of the table Save writes comes after the edits: while they come
// its row reads "…" and names no master; then the figure of the design now
// shown, for the last of the edits.
TEST_F(MainWindowMotionTest, TheTableErrorAsWrittenFollowsOnceTheEditIsShown) {
  AddPoints({{0.3, 2}, {0.7, -1}});
  QApplication::processEvents();
  // The master stays 0.5, so each call replaces the slave of one point. The second design thus
  // differs from the first in its figures, not in its number of rows.
  const auto edit = [&](double slave) {
    dlg->Document().Edit("slave", [slave](DocumentState& next) { next.profile.points.InsertPoint(0.5, slave); });
  };
  edit(0.123456789);
  QApplication::processEvents();
  edit(4.0e-4);  // a design whose six decimals matter
  QApplication::processEvents();
  auto row = PanelRow("table error as written");
  ASSERT_TRUE(row.has_value());
  // The placeholder must stand there even though an earlier design had a figure: an old number
  // beside new curves could be taken for the new one.
  EXPECT_EQ((*row)[1], QString::fromUtf8("…"));
  EXPECT_EQ((*row)[2], "");
  int index = -1;
  for (int r = 0; r < Panel()->rowCount(); ++r)
    if (Panel()->item(r, 0)->text() == "table error as written") index = r;
  // NaN is the panel's way of saying that a row has no master, so a click on it has nowhere to put
  // the cursor.
  EXPECT_TRUE(std::isnan(Panel()->RowMaster(index)));

  // Not settled yet, which shows that the figure really does come later. The wait then runs the
  // event loop until it has arrived.
  EXPECT_FALSE(Panel()->Settled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Panel()->Settled(); }));
  ProfileEvaluator evaluator;
  // Computed here directly from the document's profile. Had the panel finished the first of the
  // two edits instead of the last, its figure would be another one.
  const MotionExtreme expected = evaluator.Evaluate(dlg->Document().Profile()).WrittenTableError();
  ASSERT_GT(expected.value, 0.0);
  row = PanelRow("table error as written");
  EXPECT_EQ((*row)[1], Figure(expected.value));
  EXPECT_EQ((*row)[2], Figure(expected.master));
  EXPECT_EQ(Panel()->RowMaster(index), expected.master);
  // Its own figure, not the unrounded table's.
  EXPECT_NE((*row)[1], (*PanelRow("table error"))[1]);
  // A row like the others: a click puts the cursor there.
  PaintGraphs();
  QTest::mouseClick(Panel()->viewport(), Qt::LeftButton, {}, Panel()->visualItemRect(Panel()->item(index, 1)).center());
  EXPECT_TRUE(Readout()->text().startsWith("master " + Figure(expected.master) + " ")) << Readout()->text().toStdString();
}

// The cycle's mean |velocity| and RMS acceleration come with the table error
// as written: "…" (per second too) until the edits stop, then the figures of
// the last edit, exactly the core's, per second beside them with a speed.
TEST_F(MainWindowMotionTest, TheCharacteristicsFollowOnceTheEditIsShown) {
  AddPoints({{0.3, 2}, {0.7, -1}});
  SelectInterpolation(static_cast<int>(InterpolationType::SplineNatural));
  // The second pass adds a master speed and with it the fourth column. Both passes wait for a
  // settled panel first, so that the placeholder seen later comes from their own edits.
  for (const bool speed : {false, true}) {
    SCOPED_TRACE(speed ? "with a master speed" : "per master unit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel()->Settled(); }));
    dlg->Document().Edit("speed", [speed](DocumentState& next) {
      if (speed) next.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
      next.profile.points.InsertPoint(0.5, 1.25);
    });
    // A second edit right after the first, before the event loop has run. The figures expected at
    // the end are those for slave 0.75, not for the 1.25 set a moment earlier.
    dlg->Document().Edit("slave", [](DocumentState& next) { next.profile.points.InsertPoint(0.5, 0.75); });
    QApplication::processEvents();
    const int columns = speed ? 4 : 3;
    ASSERT_EQ(Panel()->columnCount(), columns);
    const auto rowOf = [&](const char* name) {
      for (int r = 0; r < Panel()->rowCount(); ++r)
        if (Panel()->item(r, 0)->text() == QLatin1String(name)) return r;
      return -1;
    };
    const int mean = rowOf("mean |velocity|"), rms = rowOf("RMS accel.");
    ASSERT_GE(mean, 0);
    ASSERT_GE(rms, 0);
    EXPECT_FALSE(Panel()->Settled());
    for (const int row : {mean, rms}) {
      EXPECT_EQ(Panel()->item(row, 1)->text(), QString::fromUtf8("…"));
      EXPECT_EQ(Panel()->item(row, 2)->text(), "");
      if (speed) {
        // The physical column waits together with the per-master one, so no figure stands beside a
        // placeholder.
        EXPECT_EQ(Panel()->item(row, 3)->text(), QString::fromUtf8("…"));
      }
    }
    // Brings the row to the top so that the saved picture shows it. The picture taken after the
    // wait is saved under the same name with "_settled" added.
    Panel()->scrollToItem(Panel()->item(mean, 0), QAbstractItemView::PositionAtTop);
    const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
    ASSERT_TRUE(QDir().mkpath(outDir));
    const QString picture = outDir + QStringLiteral("/panel_late_figures_%1.png").arg(columns);
    EXPECT_TRUE(Panel()->grab().save(picture));

    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel()->Settled(); }));
    ProfileEvaluator evaluator;
    const ProfileResult& result = evaluator.Evaluate(dlg->Document().Profile());
    const CycleCharacteristics& c = result.Characteristics();
    ASSERT_GT(c.meanVelocity, 0.0);
    ASSERT_GT(c.rmsAcceleration, 0.0);
    const struct {
      int row;
      double value;
      int power;
      const char* unit;
    } rows[] = {{mean, c.meanVelocity, 1, "mm/s"}, {rms, c.rmsAcceleration, 2, "mm/s²"}};
    for (const auto& [row, value, power, unit] : rows) {
      EXPECT_EQ(Panel()->item(row, 1)->text(), Figure(value));
      EXPECT_EQ(Panel()->item(row, 2)->text(), "");
      // A mean and an RMS value describe the whole cycle, so unlike a peak they have no master to
      // name.
      EXPECT_TRUE(std::isnan(Panel()->RowMaster(row)));
      if (!speed) continue;
      // The power says how often the master speed enters: once for velocity, twice for
      // acceleration. 30 cycles/min over a range of 1 is 0.5 units per second, so the mean
      // velocity is multiplied by 0.5 and the RMS acceleration by 0.25.
      const QString perSecond = Figure(result.PerSecond(value, power)) + " " + QString::fromUtf8(unit);
      EXPECT_EQ(Panel()->item(row, 3)->text(), perSecond);
      EXPECT_EQ(Panel()->item(row, 3)->toolTip(), perSecond);  // whole, where the column wraps it
    }
    EXPECT_TRUE(Panel()->grab().save(QString(picture).replace(QStringLiteral(".png"), QStringLiteral("_settled.png"))));
  }
}

TEST_F(MainWindowMotionTest, TheLowerGraphPlotsVelocityAccelerationOrJerk) {
  AddPoints({{0.25, 1}, {0.6, 2.5}});
  SelectInterpolation(static_cast<int>(InterpolationType::SplineNotAKnot));
  const auto table = dlg->Document().Result()->Table().camTable;
  const auto positionPoints = PointsOf(dlg->Page().positionGraph, 2);
  const int steps = dlg->Document().UndoStack().index();
  // Computed apart from the document, so the graph is compared with what the core gives and not
  // with the data it was filled from.
  const CamTableResult result = ComputeCamTable(dlg->Document().Profile().points, dlg->Document().Profile().masterRange, InterpolationType::SplineNotAKnot);
  struct Case {
    int index;
    const char* title;
    const std::array<double, kCamTableSize>* samples;
    ValueRange range;
    LineType lineType;
  };
  // Acceleration and jerk come first and velocity last, so every entry is a real change of the
  // selector. The jerk is drawn in steps, since it is constant between two knots of a cubic spline
  // and changes at once at each.
  const Case cases[] = {
      {1, "Acceleration", &result.acceleration, WithMargins(result.accelerationMin, result.accelerationMax),
       LineType::Solid},
      {2, "Jerk", &result.jerk, WithMargins(result.jerkMin, result.jerkMax), LineType::StepVerticalFirst},
      {0, "Velocity", &result.velocity, WithMargins(result.velocityMin, result.velocityMax), LineType::Solid},
  };
  // The title is found by the text it has at the start. The pointer is kept, because that text
  // changes with the first choice and the search would then find nothing.
  QLabel* title = nullptr;
  for (QLabel* label : dlg->findChildren<QLabel*>())
    if (label->text() == "Velocity") title = label;
  ASSERT_NE(title, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    recomputes = 0;
    LowerSelector()->setCurrentIndex(c.index);
    EXPECT_EQ(title->text(), c.title);
    const CVeloraCtrl& lower = dlg->Page().velocityGraph;
    std::vector<std::pair<double, double>> expected;
    for (int k = 0; k < kCamTableSize; ++k) expected.emplace_back(result.sampleMaster[k], (*c.samples)[k]);
    EXPECT_EQ(PointsOf(lower, 1), expected);
    EXPECT_EQ(lower.Element(1).m_lineType, c.lineType);
    EXPECT_EQ(lower.XMax(), 1.0);
    // Each curve brings its own range with margins, taken from its extremes, so a large jerk does
    // not flatten a velocity chosen after it.
    EXPECT_EQ(lower.YMin(), c.range.min);
    EXPECT_EQ(lower.YMax(), c.range.max);
    // A view setting: the profile, the table and the upper graph stay.
    EXPECT_EQ(recomputes, 0);
    EXPECT_EQ(dlg->Document().Result()->Table().camTable, table);
    EXPECT_EQ(PointsOf(dlg->Page().positionGraph, 2), positionPoints);
    EXPECT_EQ(dlg->Document().UndoStack().index(), steps);
  }
  // The choice lasts through later changes.
  LowerSelector()->setCurrentIndex(1);
  AddPoint("0.8", "1");
  const CamTableResult after = ComputeCamTable(dlg->Document().Profile().points, dlg->Document().Profile().masterRange, InterpolationType::SplineNotAKnot);
  // The last sample is enough to tell the curves apart: it is the acceleration of the design with
  // the new point, so the graph was refilled and still plots the chosen quantity.
  EXPECT_EQ(PointsOf(dlg->Page().velocityGraph, 1).back().second, after.acceleration.back());
}

TEST_F(MainWindowMotionTest, TheReadoutFollowsTheMouseOverEitherGraph) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  SelectInterpolation(static_cast<int>(InterpolationType::SplineNatural));
  PaintGraphs();
  const CVeloraCtrl& position = dlg->Page().positionGraph;
  const CamTableResult result = ComputeCamTable(dlg->Document().Profile().points, dlg->Document().Profile().masterRange, InterpolationType::SplineNatural);
  EXPECT_TRUE(Readout()->text().isEmpty());

  for (const char* id : {"IDC_POSITION_GRAPH", "IDC_VELOCITY_GRAPH"}) {
    SCOPED_TRACE(id);
    // The id is turned into a std::string so that the contents are compared and not the addresses
    // of two literals.
    const CVeloraCtrl& graph = id == std::string("IDC_POSITION_GRAPH") ? position : dlg->Page().velocityGraph;
    // A pixel a third of the way along: its master is the mapping's inverse.
    const QPoint at = PixelOf(graph, 0.3333);
    const PixelRect plot = graph.PlotRect();
    // The inverse of the mapping in PixelOf, starting from the whole pixel. The margin of the
    // contents rectangle comes off first, because the plot area is measured from there. This is
    // the master the readout has to show, not the 0.3333 asked for.
    const double master = graph.XMin() + ((at.x() - graph.contentsRect().left()) - plot.left) * graph.XScale();
    QTest::mouseMove(Graph(id), at);
    // The readout is the curve's own value at that master, worked out from the segments, and not
    // the nearest of the table's samples.
    const ProfilePoint exact = EvaluateProfile(result, master);
    EXPECT_EQ(Readout()->text(), QStringLiteral("master %1   position %2\nvelocity %3   acceleration %4   jerk %5")
                                     .arg(Figure(master), Figure(exact.position), Figure(exact.velocity),
                                          Figure(exact.acceleration), Figure(exact.jerk)));
    // One line through each graph's plot area, at the same column.
    const std::vector<QLine>& lines = (*dlg->Page().cursorOverlay).Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x1(), lines[1].x1());
    // The overlay and the graph have different origins, so both columns are mapped to the window
    // before they are compared.
    EXPECT_EQ((*dlg->Page().cursorOverlay).mapTo(dlg.get(), lines[0].p1()).x(), Graph(id)->mapTo(dlg.get(), at).x());

    // A simulated mouse move to another place does not bring a leave event along, so it is sent by
    // hand. It has to clear both the text and the lines.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Graph(id), &leave);
    EXPECT_TRUE(Readout()->text().isEmpty());
    EXPECT_TRUE((*dlg->Page().cursorOverlay).Lines().empty());
  }
  // The picture with the cursor, for review.
  QTest::mouseMove(Graph("IDC_POSITION_GRAPH"), PixelOf(position, 0.6));
  const QString dir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(dir));
  EXPECT_TRUE(dlg->grab().toImage().save(dir + "/main_window_cursor.png"));
}

TEST_F(MainWindowMotionTest, ADiamondUnderTheCursorIsNamedAndAClickSelectsItsRow) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 0.5}});
  PaintGraphs();
  const CVeloraCtrl& position = dlg->Page().positionGraph;
  const CGraphElement& diamonds = position.Element(0);
  // Builds the mapping from the graph's current plot area and axis ends, so a diamond's pixel is
  // found with the same arithmetic that draws it.
  const PlotMapping mapping =
      PlotMapping::FromRange(position.PlotRect(), position.XMin(), position.XMax(), position.YMin(), position.YMax());
  // The index counts the knots: 0 is the head, 1 to 3 are the points and 4 is the end knot. Up to
  // 3 it is also the row in the list.
  const auto diamondAt = [&](std::size_t i) {
    return QPoint(mapping.MapX(diamonds.m_points[i].m_x), mapping.MapElementY(diamonds, diamonds.m_points[i].m_y)) +
           position.contentsRect().topLeft();
  };
  // A few pixels off the centre still count as on the diamond, which is drawn with a half-size of
  // 5. The next move, 40 pixels away, must not name it any more.
  QTest::mouseMove(Graph("IDC_POSITION_GRAPH"), diamondAt(2) + QPoint(2, -3));
  EXPECT_TRUE(Readout()->text().contains("   point 2 (0.5, 2)\n")) << Readout()->text().toStdString();
  QTest::mouseMove(Graph("IDC_POSITION_GRAPH"), diamondAt(2) + QPoint(0, 40));
  EXPECT_FALSE(Readout()->text().contains("point")) << Readout()->text().toStdString();

  QTest::mouseClick(Graph("IDC_POSITION_GRAPH"), Qt::LeftButton, {}, diamondAt(3));
  EXPECT_EQ(dlg->Editor().SelectedRow(), 3.0);
  EXPECT_EQ(List()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(List()->selectionModel()->selectedRows().front().row(), 3);
  // The end point is not a row: a click there selects nothing new.
  QTest::mouseClick(Graph("IDC_POSITION_GRAPH"), Qt::LeftButton, {}, diamondAt(4) + QPoint(-1, 0));
  // The end knot has no row, so the row number stays at the 3 from the click before. The pointer
  // is put one pixel to the left because this knot lies on the right edge of the plot.
  EXPECT_EQ(dlg->Editor().SelectedRow(), 3.0);
  QTest::mouseMove(Graph("IDC_POSITION_GRAPH"), diamondAt(4) + QPoint(-1, 0));
  EXPECT_TRUE(Readout()->text().contains("   end point (1, 0)\n")) << Readout()->text().toStdString();
}

class MainWindowDesignFileTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // A dwell-rise-dwell-return design with laws, a speed and limits.
  void Design() {
    // Rows 1 to 3 after the head: at rest at 0 until 0.25, up to 10 by 0.5, at rest until 0.75 and
    // back to 0 at the end. A law belongs to the segment that starts at its row, so row 1 has the
    // rise and row 3 the return.
    AddPoints({{0.25, 0}, {0.5, 10}, {0.75, 10}});
    SelectInterpolation(SplineClamped);
    dlg->Editor().ChooseLaw(1, MotionLaw::ModifiedSine);
    dlg->Editor().ChooseLaw(3, MotionLaw::Cycloid);
    dlg->Document().Edit(QStringLiteral("Machine"), [](DocumentState& s) {
      s.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
      s.profile.limits.acceleration = 5000.0;
    });
  }
  QTemporaryDir dir;
};

TEST_F(MainWindowDesignFileTest, SaveAndLoadOfferBothFormats) {
  fake->savePaths = {Path("a.txt")};
  Click("IDC_SAVE");
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  // The design is still the head alone under Line, of which a cam table loses nothing, so the
  // table is offered first and gives the suffix. A spline turns the order round, as the test of
  // saving both files shows.
  EXPECT_EQ(fake->saveRequests[0].filter, "Cam table (*.txt);;Orvane profile (*.orvane)");
  EXPECT_EQ(fake->saveRequests[0].defaultSuffix, "txt");
  Click("IDC_LOAD");
  ASSERT_EQ(fake->openRequests.size(), 1u);
  EXPECT_EQ(fake->openRequests[0].filter,
            "All supported files (*.orvane *.csv *.txt);;Orvane profile (*.orvane);;Cam points (*.csv);;"
            "Cam table (*.txt);;All files (*)");
}

// A profile named design.json once opened as a profile and was saved over
// as a cam table, with design.json_raw.csv beside it.
TEST_F(MainWindowDesignFileTest, SaveWritesTheFormatTheDesignWasOpenedAs) {
  Design();
  // Written by the core directly, because the suffix .json is not the profile's own. What matters
  // is that the window opened the file as a profile.
  ASSERT_TRUE(SaveProfileFile(Path("design.json").toStdString(), dlg->Document().Profile()).ok);
  fake->openPaths = {Path("design.json")};
  Click("IDC_LOAD");
  ASSERT_TRUE(fake->warnings.empty()) << fake->warnings[0].text.toStdString();
  const std::string before = ReadBytes(Path("design.json"));
  AddPoint("0.6", "10");

  fake->answers = {false};  // the suffix is not the profile's: asked first, and declined
  EXPECT_FALSE(dlg->Files().Save());
  ASSERT_EQ(fake->questions.size(), 1u);
  EXPECT_EQ(fake->questions[0].text, "Save design.json as Orvane profile (*.orvane)?");
  // Declined means untouched: the question comes before the first byte is written.
  EXPECT_EQ(ReadBytes(Path("design.json")), before);
  fake->answers = {true};
  EXPECT_TRUE(dlg->Files().Save());
  EXPECT_EQ(ReadBytes(Path("design.json")), FormatProfile(dlg->Document().Profile()));
  // Both names a raw file could have been given are checked, with the suffix .json kept and with
  // it taken off.
  EXPECT_FALSE(QFileInfo::exists(Path("design.json_raw.csv")));
  EXPECT_FALSE(QFileInfo::exists(Path("design_raw.csv")));
  AddPoint("0.65", "10");
  EXPECT_TRUE(dlg->Files().Save());  // asked once per file
  // One question was declined and one accepted, and the third save asked nothing. The consent
  // holds for the file, so a later save goes through in silence.
  EXPECT_EQ(fake->questions.size(), 2u);
  EXPECT_TRUE(fake->saveRequests.empty());

  // A cam table opens through its raw point file and saves as a cam table again.
  fake->savePaths = {Path("cam.txt")};
  ASSERT_TRUE(dlg->Files().SaveAs());
  const std::string raw = ReadBytes(Path("cam_raw.csv"));
  fake->openPaths = {Path("cam.txt")};
  Click("IDC_LOAD");
  ASSERT_TRUE(fake->warnings.empty()) << fake->warnings[0].text.toStdString();
  EXPECT_EQ(dlg->windowTitle(), "cam.txt - Orvane");
  EXPECT_TRUE(dlg->Files().Save());
  // The files are written, yet the design counts as not saved, because a cam table has no place
  // for the type, the speed and the limits. The status line gives the short warning and its
  // tooltip the full account.
  EXPECT_EQ(Find<QLabel>("statusLine")->text(), "cam.txt keeps no type, speed or limits: the design is not saved.");
  EXPECT_EQ(Find<QLabel>("statusLine")->toolTip(),
            "Saved cam.txt and cam_raw.csv; they do not keep the interpolation type, the machine speed and the "
            "limits (Save As a profile keeps them).");
  // The table is compared with the document as it is after the load. The laws were lost on the way
  // through the raw file, so this is not the table written by the Save As above.
  EXPECT_EQ(ReadBytes(Path("cam.txt")), FormatCamTable(dlg->Document().Result()->Table().camTable));  // no laws in a raw file
  EXPECT_EQ(ReadBytes(Path("cam_raw.csv")), raw);
  EXPECT_EQ(fake->saveRequests.size(), 1u);

  // A points file is not what Save writes: it asks for a name.
  fake->openPaths = {Path("cam_raw.csv")};
  Click("IDC_LOAD");
  // The document came from a points file alone, which is not a format Save writes, so Save opens
  // the dialog; with no path left it is cancelled and the result is false.
  EXPECT_FALSE(dlg->Files().Save());
  EXPECT_EQ(fake->saveRequests.size(), 2u);

  // Save As with a suffix of no format takes the suggested format, after
  // asking: the profile, the cam table losing the type, speed and limits.
  fake->savePaths = {Path("copy.json")};
  fake->answers = {true};
  EXPECT_TRUE(dlg->Files().SaveAs());
  EXPECT_EQ(fake->questions.back().text, "Save copy.json as Orvane profile (*.orvane)?");
  EXPECT_EQ(ReadBytes(Path("copy.json")), FormatProfile(dlg->Document().Profile()));
  EXPECT_FALSE(QFileInfo::exists(Path("copy.json_raw.csv")));
}

// Two windows on one file: the one that did not save must not silently put
// its old design back.
TEST_F(MainWindowDesignFileTest, SaveOverAFileChangedOnDiskAsksFirst) {
  using Choice = UserPrompts::ChangedFileChoice;
  Design();
  fake->savePaths = {Path("s.orvane")};
  ASSERT_TRUE(dlg->Files().SaveAs());
  AddPoint("0.6", "10");
  // The window's own write has to renew what it remembers of the file. Otherwise each save would
  // be taken for a foreign change by the next one.
  EXPECT_TRUE(dlg->Files().Save());
  EXPECT_TRUE(fake->changedFileQuestions.empty());  // only this window wrote it

  // Stands in for the other window: a different design written to the same path behind this
  // window's back. Its bytes are kept in order to show that neither Cancel nor Save As touches
  // them.
  CamProfile other;
  other.points.InsertPoint(0.5, 3.0);
  other.masterRange = 2.0;
  ASSERT_TRUE(SaveProfileFile(Path("s.orvane").toStdString(), other).ok);  // the other window saves
  const std::string theirs = ReadBytes(Path("s.orvane"));
  AddPoint("0.7", "10");

  fake->changedFileChoices = {Choice::Cancel};
  EXPECT_FALSE(dlg->Files().Save());
  ASSERT_EQ(fake->changedFileQuestions.size(), 1u);
  EXPECT_EQ(fake->changedFileQuestions[0].text, "s.orvane has changed on disk since it was opened or saved here.");
  EXPECT_EQ(ReadBytes(Path("s.orvane")), theirs);

  fake->changedFileChoices = {Choice::SaveAs};
  fake->savePaths = {Path("mine.orvane")};
  // Save As leaves the changed file alone and writes this design under the new name, which is the
  // document's file from then on.
  EXPECT_TRUE(dlg->Files().Save());
  EXPECT_EQ(ReadBytes(Path("s.orvane")), theirs);
  EXPECT_EQ(ReadBytes(Path("mine.orvane")), FormatProfile(dlg->Document().Profile()));

  // Written in place, same size: the modification time tells.
  fake->openPaths = {Path("s.orvane")};
  fake->saveChoices = {UserPrompts::SaveChoice::Discard};
  Click("IDC_LOAD");
  const std::filesystem::path onDisk = Path("s.orvane").toStdString();
  // The contents stay the same and only the time moves, by two whole seconds, so that the
  // difference shows even on a file system that keeps times coarsely.
  std::filesystem::last_write_time(onDisk, std::filesystem::last_write_time(onDisk) + std::chrono::seconds(2));
  AddPoint("0.8", "1");
  fake->changedFileChoices = {Choice::Overwrite};
  EXPECT_TRUE(dlg->Files().Save());
  // The third question in all: one for Cancel, one for Save As and this one. The save after the
  // overwrite adds none, since the file on disk is again what this window wrote.
  EXPECT_EQ(fake->changedFileQuestions.size(), 3u);
  EXPECT_EQ(ReadBytes(Path("s.orvane")), FormatProfile(dlg->Document().Profile()));
  EXPECT_TRUE(dlg->Files().Save());  // and now it is this window's again
  EXPECT_EQ(fake->changedFileQuestions.size(), 3u);
}

TEST_F(MainWindowDesignFileTest, OpenDecidesByTheCoresSniff) {
  const std::string profile = FormatProfile([] {
    CamProfile p;
    p.points.InsertPoint(0.5, 3.0);
    p.masterRange = 2.0;
    return p;
  }());
  // Five thousand blanks stand before the opening brace, so a check that looks only at the first
  // bytes would see nothing of the profile and try to read points.
  WriteBytes(Path("blanks.orvane"), std::string(5000, ' ') + profile);
  fake->openPaths = {Path("blanks.orvane")};
  Click("IDC_LOAD");
  ASSERT_TRUE(fake->warnings.empty()) << fake->warnings[0].text.toStdString();
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);

#ifndef _WIN32
  // A FIFO is refused at once; the window never waits on it.
  ASSERT_EQ(::mkfifo(Path("fifo.csv").toLocal8Bit().constData(), 0644), 0);
  fake->warnings.clear();
  fake->openPaths = {Path("fifo.csv")};
  // Opening a FIFO for reading normally waits until someone opens it for writing, and no one does
  // here. The test would hang if the file were opened before its kind is looked at.
  Click("IDC_LOAD");
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_EQ(fake->warnings[0].text, "Cannot oepn the file");
#endif
}

// The window once named cam.txt when it was cam_raw.csv that failed.
TEST_F(MainWindowDesignFileTest, ASaveErrorNamesTheFileThatFailed) {
  // A folder with the name of the raw file makes that half of the pair impossible to write, while
  // cam.txt alone would have been no trouble.
  ASSERT_TRUE(QDir(dir.path()).mkdir("cam_raw.csv"));
  fake->savePaths = {Path("cam.txt")};
  EXPECT_FALSE(dlg->Files().SaveAs());
  ASSERT_EQ(fake->warnings.size(), 1u);
  const UserMessage& warning = fake->warnings[0];
  EXPECT_TRUE(warning.text.contains("cam_raw.csv")) << warning.text.toStdString();
  EXPECT_FALSE(warning.text.contains("cam.txt")) << warning.text.toStdString();
  EXPECT_FALSE(warning.detail.contains("cam.txt")) << warning.detail.toStdString();
  // The pair is written together or not at all: a cam.txt without its points could not be opened
  // again as a design.
  EXPECT_FALSE(QFileInfo::exists(Path("cam.txt")));
}

TEST_F(MainWindowDesignFileTest, AProfileSavedAndLoadedBackIsTheSameDesign) {
  Design();
  const CamProfile designed = dlg->Document().Profile();
  fake->savePaths = {Path("lift.orvane")};
  Click("IDC_SAVE");
  ASSERT_TRUE(fake->warnings.empty()) << fake->warnings[0].text.toStdString();
  // The file is exactly what the core formats for this profile, so the program's other users of
  // that function produce the same bytes.
  EXPECT_EQ(ReadBytes(Path("lift.orvane")), FormatProfile(designed));
  EXPECT_FALSE(QFileInfo::exists(Path("lift_raw.csv")));  // one file, no pair
  EXPECT_EQ(Find<QLabel>("statusLine")->text(), "Saved lift.orvane");
  EXPECT_EQ(dlg->windowTitle(), "lift.orvane - Orvane");

  // Points and type are both changed before the load, so the equality below can only come from the
  // file. The change also puts the star in the title and makes Load ask first.
  Click("IDC_CLEAR_ALL");
  SelectInterpolation(Line);
  EXPECT_EQ(dlg->windowTitle(), "lift.orvane* - Orvane");
  fake->openPaths = {Path("lift.orvane")};
  Click("IDC_LOAD");
  ASSERT_EQ(fake->saveQuestions.size(), 1u);  // the changes were discarded
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(dlg->Document().Profile(), designed);
  EXPECT_EQ(Combo()->currentIndex(), int(SplineClamped));
  // Column 2 shows the law by its text, so the law reached the list again and not only the
  // document.
  EXPECT_EQ(List()->model()->index(1, 2).data().toString(), "Modified sine");
  EXPECT_EQ(dlg->windowTitle(), "lift.orvane - Orvane");
  ExpectRecomputedFor(SplineClamped);
}

TEST_F(MainWindowDesignFileTest, LoadTellsTheFormatsApartByContent) {
  Design();
  fake->savePaths = {Path("design.orvane")};
  Click("IDC_SAVE");
  const CamProfile designed = dlg->Document().Profile();
  // The suffixes are swapped on purpose: a profile named .csv and points named .orvane. Both have
  // to be recognised by what they contain.
  ASSERT_TRUE(QFile::copy(Path("design.orvane"), Path("design.csv")));
  WriteBytes(Path("points.orvane"), "0.5, 2\n2, 0\n");
  Click("IDC_CLEAR_ALL");

  fake->openPaths = {Path("design.csv")};
  Click("IDC_LOAD");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(dlg->Document().Profile(), designed);

  // A points file replaces the points and the range only.
  fake->openPaths = {Path("points.orvane")};
  Click("IDC_LOAD");
  EXPECT_TRUE(fake->warnings.empty());
  // The head and one point; the closing record "2, 0" became the range. The type and the machine
  // are those of the profile loaded just before.
  EXPECT_EQ(dlg->Document().Profile().points.RowCount(), 2u);
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);
  EXPECT_EQ(dlg->Document().Profile().interpolation, SplineClamped);
  EXPECT_EQ(dlg->Document().Profile().machine, designed.machine);
}

TEST_F(MainWindowDesignFileTest, APointsFileFromAGermanSpreadsheetLoads) {
  // With a semicolon or a tab between the fields a comma can only be a decimal mark, so
  // "180,5;50,25" is master 180.5 and slave 50.25. The first line of words is passed over as a
  // header because a record follows it.
  WriteBytes(Path("de.csv"), "Master;Slave\r\n90;0\r\n180,5;50,25\r\n360;0\r\n");
  WriteBytes(Path("tabs.csv"), "90\t0\n180,5\t50,25\n360\t0\n");
  for (const char* file : {"de.csv", "tabs.csv"}) {
    SCOPED_TRACE(file);
    fake->openPaths = {Path(file)};
    Click("IDC_LOAD");
    ASSERT_TRUE(fake->warnings.empty()) << fake->warnings[0].text.toStdString();
    EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"90.000000", "0.000000"}, {"180.500000", "50.250000"}}));
    EXPECT_EQ(dlg->Document().Profile().masterRange, 360.0);
    EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "360");
  }
}

TEST_F(MainWindowDesignFileTest, AFaultyProfileShowsTheCoresMessageAndChangesNothing) {
  struct Case {
    const char* file;
    std::string text;
    const char* says;
  };
  // The UTF-16 case is given with its length of 6, since the literal has zero bytes in it: two for
  // the byte order mark, then two for each of the two characters. Without the length the string
  // would end at the first zero.
  const Case cases[] = {
      // what only looks like a profile, or is one in another encoding, is told so, not "master, slave"
      {"wide.orvane", std::string("\xFF\xFE{\0\n\0", 6), "wide.orvane: the file is UTF-16; save it as UTF-8"},
      {"comment.orvane", "// a design\n{}", "comment.orvane: line 1"},
      {"syntax.orvane", "{\"format\": \"orvane-profile\",\n  \"version\": 1,\n  oops}\n", "syntax.orvane: line 3"},
      {"law.orvane",
       "{\"format\": \"orvane-profile\", \"version\": 1, \"masterRange\": 1.0, \"interpolation\": \"line\",\n"
       " \"points\": [{\"master\": 0.5, \"slave\": 1.0, \"law\": \"sine\"}]}\n",
       "points[0].law"},
      {"newer.orvane", "{\"format\": \"orvane-profile\", \"version\": 9}\n", "newer"},
  };
  // Gives the document something to lose. Its edits are unsaved, and they must still count as
  // unsaved after each refused load.
  Design();
  const CamProfile designed = dlg->Document().Profile();
  const int steps = dlg->Document().UndoStack().count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(Path(c.file), c.text);
    fake->warnings.clear();
    fake->openPaths = {Path(c.file)};
    Click("IDC_LOAD");
    ASSERT_EQ(fake->warnings.size(), 1u);
    EXPECT_TRUE(fake->warnings[0].text.contains(c.says)) << fake->warnings[0].text.toStdString();
    EXPECT_EQ(dlg->Document().Profile(), designed);
    // The number of steps stays the same, so a refused file neither adds a step nor starts the
    // history afresh as an opened one does.
    EXPECT_EQ(dlg->Document().UndoStack().count(), steps);
    EXPECT_TRUE(dlg->Document().IsModified());
  }
}

// The star follows the position in the undo stack: an edit sets it, and undoing that edit takes it
// away again together with "Untitled", since nothing is left to save.
TEST_F(MainWindowDesignFileTest, TheTitleMarksChangesAndSaveGoesBackToTheSameFile) {
  EXPECT_EQ(dlg->windowTitle(), "Orvane");
  AddPoint("0.5", "1");
  EXPECT_EQ(dlg->windowTitle(), "Untitled* - Orvane");
  dlg->Undo();
  EXPECT_EQ(dlg->windowTitle(), "Orvane");

  // Ctrl+S without a file asks for one, with one writes it without a question.
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  AddPoint("0.5", "1");
  fake->savePaths = {Path("s.orvane")};
  // Sent to the window itself, which must be active for the shortcut. With no file yet, Save turns
  // into Save As and asks for a name once.
  QTest::keyClick(dlg.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(dlg->windowTitle(), "s.orvane - Orvane");
  AddPoint("0.7", "2");
  EXPECT_EQ(dlg->windowTitle(), "s.orvane* - Orvane");
  QTest::keyClick(dlg.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(fake->saveRequests.size(), 1u);
  // Overwriting its own file needs no consent, unlike overwriting a file that was there before.
  EXPECT_TRUE(fake->questions.empty());
  EXPECT_EQ(dlg->windowTitle(), "s.orvane - Orvane");
  EXPECT_EQ(ReadBytes(Path("s.orvane")), FormatProfile(dlg->Document().Profile()));
  // Ctrl+Shift+S always asks.
  QTest::keyClick(dlg.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // No path was queued for this request, so it is cancelled and the document keeps its file; the
  // dialog still started from the current name.
  EXPECT_EQ(fake->saveRequests.size(), 2u);
  EXPECT_EQ(fake->saveRequests.back().initialName, "s.orvane");
}

TEST_F(MainWindowDesignFileTest, ClosingOverChangesAsksSaveDiscardOrCancel) {
  // Closing only hides the window here, since the fixture owns it, so it can be shown again for
  // the next case.
  dlg->close();  // nothing changed: no question
  EXPECT_TRUE(fake->saveQuestions.empty());
  EXPECT_FALSE(dlg->isVisible());
  dlg->show();

  AddPoint("0.5", "1");
  using Choice = UserPrompts::SaveChoice;
  fake->saveChoices = {Choice::Cancel};
  // close() returns false when the window refuses the close event, which is how Cancel keeps it
  // open.
  EXPECT_FALSE(dlg->close());
  EXPECT_EQ(fake->saveQuestions.size(), 1u);
  EXPECT_TRUE(dlg->isVisible());

  // Save, but the save dialog is cancelled: the window stays.
  fake->saveChoices = {Choice::Save};
  // Save without a file leads to the save dialog, which is cancelled for want of a queued path.
  // Closing all the same would lose the design the user wanted to keep.
  EXPECT_FALSE(dlg->close());
  EXPECT_TRUE(dlg->isVisible());

  fake->saveChoices = {Choice::Save};
  fake->savePaths = {Path("kept.orvane")};
  EXPECT_TRUE(dlg->close());
  EXPECT_EQ(ReadBytes(Path("kept.orvane")), FormatProfile(dlg->Document().Profile()));

  dlg->show();
  AddPoint("0.7", "1");
  // Discard lets the window close but does not clean the document: shown again, it still has its
  // changes, and the load further down asks about them.
  fake->saveChoices = {Choice::Discard};
  EXPECT_TRUE(dlg->close());

  // Load over changes: Cancel opens no file dialog.
  dlg->show();
  AddPoint("0.8", "1");
  fake->saveChoices = {Choice::Cancel};
  Click("IDC_LOAD");
  EXPECT_TRUE(fake->openRequests.empty());
  // The head and the points at 0.5, 0.7 and 0.8. The discarded point is still among them, and the
  // cancelled load took nothing away.
  EXPECT_EQ(dlg->Document().Profile().points.RowCount(), 4u);
}

TEST_F(MainWindowDesignFileTest, RecentFilesListTheNewestFirstAndLoadFromTheMenu) {
  WriteBytes(Path("one.csv"), "0.5, 1\n1, 0\n");
  WriteBytes(Path("two.csv"), "0.25, 3\n2, 0\n");
  // The first file is opened twice. The second time moves it to the front instead of listing it
  // again, so two entries remain and one.csv leads.
  for (const char* file : {"one.csv", "two.csv", "one.csv"}) {
    fake->openPaths = {Path(file)};
    Click("IDC_LOAD");
  }
  EXPECT_EQ(dlg->Files().RecentFiles(),
            (QStringList{QFileInfo(Path("one.csv")).absoluteFilePath(), QFileInfo(Path("two.csv")).absoluteFilePath()}));
  auto* menu = dlg->findChild<QMenu*>("recentFilesMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  // The number is the entry's place and, with the ampersand before it, its key in the menu. The
  // text shows the file name alone, while the stored list has the full path.
  EXPECT_EQ(menu->actions()[1]->text(), "&2 two.csv");
  menu->actions()[1]->trigger();
  EXPECT_EQ(dlg->Document().Profile().masterRange, 2.0);
  EXPECT_EQ(dlg->windowTitle(), "two.csv - Orvane");
}

// The recent files are stored under "Orvane"/"Orvane"; the organisation name
// handed to the framework stays the original's text, and nothing is stored
// under it.
TEST_F(MainWindowDesignFileTest, TheRecentFilesAreStoredUnderOrvane) {
  // Both names are global to the process, and other tests compare captions with the application
  // name, so they are noted here and put back at the end.
  const QString organisation = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  // Set before the settings are opened, since a settings object fixes its place when it is
  // created. Where settings are files, this keeps the test out of the user's own.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  COrvaneApp::NameApplication();
  EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral(u"本機 AppWizard 所產生的應用程式"));
  {
    const std::unique_ptr<QSettings> settings = COrvaneApp::OpenSettings();
    EXPECT_EQ(settings->organizationName(), "Orvane");
    EXPECT_EQ(settings->applicationName(), "Orvane");
    settings->clear();  // on Windows the registry keeps what earlier runs stored
    // Declared after the settings, so it is destroyed before them: the window gets only a plain
    // pointer and must not outlive the object behind it.
    auto window = std::make_unique<MainWindow>(std::make_unique<FakeUserPrompts>(), settings.get());
    WriteBytes(Path("one.csv"), "0.5, 1\n1, 0\n");
    window->Files().LoadFile(Path("one.csv"));
    // Writes the values out at once, so they are stored before the file is looked for below.
    settings->sync();
    EXPECT_EQ(settings->value("recentFiles").toStringList(), QStringList{QFileInfo(Path("one.csv")).absoluteFilePath()});
  }
#ifndef _WIN32  // Windows keeps the settings in the registry, not in the folder set above
  EXPECT_TRUE(QFileInfo::exists(config.filePath("Orvane/Orvane.conf")));
  const QStringList stored = QDir(config.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  // The only entry in the folder. Anything stored under the organisation name set above would show
  // up here as a second one.
  EXPECT_EQ(stored, QStringList{"Orvane"});
#endif
  QCoreApplication::setOrganizationName(organisation);
  QCoreApplication::setApplicationName(application);
}

TEST_F(MainWindowTest, TheMachineDialogSetsSpeedAndLimitsAndThePanelGivesEachAVerdict) {
  AddPoints({{0.25, 0}, {0.5, 10}, {0.75, 10}});
  SelectInterpolation(SplineClamped);
  // Returns a filler for the dialog that holds the texts as plain pointers. The strings behind
  // them must therefore live until the dialog has run, which is why the limits below are kept in
  // named strings.
  const auto fill = [](const char* speed, const char* velocity, const char* acceleration, const char* jerk) {
    return [=](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("masterSpeed")->setText(speed);
      dialog.findChild<QLineEdit*>("masterUnit")->setText("deg");
      dialog.findChild<QLineEdit*>("slaveUnit")->setText("mm");
      dialog.findChild<QLineEdit*>("velocityLimit")->setText(velocity);
      dialog.findChild<QLineEdit*>("accelerationLimit")->setText(acceleration);
      dialog.findChild<QLineEdit*>("jerkLimit")->setText(jerk);
      // accept() may refuse and leave the dialog open with a message, so the filler reports the
      // dialog's result instead of assuming success.
      dialog.accept();
      return dialog.result() == QDialog::Accepted;
    };
  };
  // A limit without a speed, or a number that does not read, keeps the dialog open.
  for (auto bad : {fill("", "1", "", ""), fill("60", "x", "", ""), fill("-60", "", "", "")}) {
    fake->fillDialog = bad;
    dlg->EditMachine();
    EXPECT_FALSE(dlg->Document().Profile().machine.has_value());
    // The newest step is still the choice of the type, so none of the three refused fillings added
    // a Machine step.
    EXPECT_EQ(dlg->Document().UndoStack().undoText(), "Interpolation Type");
  }
  // 60 cycles/min of range 1: one master unit per second, so the physical values equal the per-master ones.
  const double peakVelocity = dlg->Document().Result()->Analysis().velocity.max.value;
  // One limit of twice the velocity peak, which holds, and below it half that same number as the
  // acceleration limit, which the much larger acceleration exceeds. Typed in shortest form, they
  // read back as the same doubles.
  const std::string generous = FormatShortest(2 * peakVelocity);
  const std::string tight = FormatShortest(peakVelocity / 2);
  fake->fillDialog = fill("60", generous.c_str(), tight.c_str(), "");
  const int steps = dlg->Document().UndoStack().index();
  dlg->EditMachine();
  EXPECT_EQ(dlg->Document().UndoStack().index(), steps + 1);
  EXPECT_EQ(dlg->Document().UndoStack().undoText(), "Machine");
  const CamProfile& profile = dlg->Document().Profile();
  ASSERT_TRUE(profile.machine.has_value());
  EXPECT_EQ(profile.machine->masterSpeed, 60.0);
  EXPECT_EQ(profile.machine->unit, SpeedUnit::CyclesPerMinute);
  EXPECT_EQ(profile.machine->slaveUnit, "mm");
  EXPECT_EQ(profile.limits.velocity, 2 * peakVelocity);
  EXPECT_FALSE(profile.limits.jerk.has_value());

  // The highest speed heads the panel, then the verdicts, each once, in text
  // and colour: the limit names the row, the verdict and the limit's use stand
  // under "value", the peak per second under "per second".
  const std::vector<LimitCheck> checks = CheckLimits(dlg->Document().Result()->Analysis(), 1.0, profile.limits);
  // Only limits that are set are checked. The jerk box was empty, so there are two checks,
  // velocity first, and no row for jerk.
  ASSERT_EQ(checks.size(), 2u);
  ASSERT_FALSE(checks[1].unbounded);
  auto* panel = Find<AnalysisPanel>("analysisPanel");
  const auto figure = [](double v) { return QString::fromStdString(FormatFigure(v)); };
  // The percentage is the peak divided by the limit, without decimals: a peak of half the limit
  // reads 50%, and anything above 100% goes with "exceeded". The unit of the peak follows the
  // power of time, mm/s and then mm/s².
  const struct {
    QString name, verdict, peak;
    QColor colour;
  } rows[] = {
      {QString::fromUtf8("velocity \u2264 ") + figure(2 * peakVelocity) + " (" +
           QString::number(*checks[0].peak / *profile.limits.velocity * 100.0, 'f', 0) + "%)",
       "ok",
       figure(*checks[0].peak) + " mm/s",
       QColor(0x10, 0x80, 0x20)},
      {QString::fromUtf8("accel. \u2264 ") + figure(*profile.limits.acceleration) + " (" +
           QString::number(*checks[1].peak / *profile.limits.acceleration * 100.0, 'f', 0) + "%)",
       "exceeded",
       figure(*checks[1].peak) + QString::fromUtf8(" mm/s\u00b2"), QColor(0xB0, 0x20, 0x20)},
  };
  ASSERT_EQ(panel->columnCount(), 4);
  EXPECT_TRUE(panel->item(0, 0)->text().startsWith("runs up to ")) << panel->item(0, 0)->text().toStdString();
  EXPECT_TRUE(panel->item(0, 0)->text().endsWith(" cycles/min (acceleration)")) << panel->item(0, 0)->text().toStdString();
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    // Row 0 is the highest speed the limits allow, here set by the acceleration, so the verdict
    // for check r stands in row r + 1.
    const int row = r + 1;
    EXPECT_EQ(panel->item(row, 0)->text(), rows[r].name);
    EXPECT_EQ(panel->item(row, 1)->text(), rows[r].verdict);
    EXPECT_EQ(panel->item(row, 2)->text(), figure(checks[r].master));
    EXPECT_EQ(panel->item(row, 3)->text(), rows[r].peak);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(panel->item(row, column)->foreground().color(), rows[r].colour);
    EXPECT_EQ(panel->RowMaster(row), checks[r].master);
  }
  // A click on a verdict puts the cursor at its master.
  QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, panel->visualItemRect(panel->item(2, 1)).center());
  EXPECT_TRUE(Find<QLabel>("cursorReadout")->text().startsWith(
      "master " + QString::fromStdString(FormatFigure(checks[1].master)) + " "));
  // Undo takes the machine away again.
  dlg->Undo();
  EXPECT_FALSE(dlg->Document().Profile().machine.has_value());
  EXPECT_FALSE(panel->item(0, 0)->text().contains(QString::fromUtf8("\u2264")));
  // Without a machine there is no speed to speak of, so the row at the top goes together with the
  // verdicts and the panel begins with the plain analysis.
  EXPECT_FALSE(panel->item(0, 0)->text().startsWith("runs "));
}

// Line's velocity steps at its knots: without a cycle time the acceleration
// has no bound; with one set in the dialog the step is a figure and the
// verdict judges it. One Machine step, undone as one.
TEST_F(MainWindowTest, TheMachineDialogsCycleTimeTurnsAStepIntoAVerdictWithAFigure) {
  // Up from 0 to 1 over half the range and down again over the other half: the slope is 2 and then
  // -2, a step of 4 at the knot and again at the seam.
  AddPoints({{0.5, 1}});
  const auto fill = [](const char* cycleTime, const char* acceleration) {
    return [=](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("masterSpeed")->setText("60");
      dialog.findChild<QLineEdit*>("accelerationLimit")->setText(acceleration);
      dialog.findChild<QLineEdit*>("cycleTime")->setText(cycleTime);
      dialog.accept();
      return dialog.result() == QDialog::Accepted;
    };
  };
  auto* panel = Find<AnalysisPanel>("analysisPanel");
  // The limit's row, wherever the highest speed's row puts it.
  const auto verdict = [panel] {
    for (int row = 0; row < panel->rowCount(); ++row)
      if (panel->item(row, 0) && panel->item(row, 0)->text().startsWith(QString::fromUtf8("accel. \u2264")))
        return panel->item(row, 1)->text();
    // An empty text if there is no such row, which equals none of the verdicts expected below.
    return QString();
  };
  fake->fillDialog = fill("", "300");
  dlg->EditMachine();
  ASSERT_TRUE(dlg->Document().Profile().machine.has_value());
  EXPECT_EQ(verdict(), "unbounded");
  // ω = 1 and a velocity step of 4 (2 up, 2 down): 400 per second² over 0.01 s.
  fake->fillDialog = fill("0.01", "300");
  const int steps = dlg->Document().UndoStack().index();
  dlg->EditMachine();
  EXPECT_EQ(dlg->Document().UndoStack().index(), steps + 1);
  EXPECT_EQ(dlg->Document().Profile().machine->cycleTime, 0.01);
  ASSERT_EQ(dlg->Document().Result()->limits.size(), 1u);
  // The document keeps the checks with its result. `fromStep` tells that the peak is not one of
  // the curve but the step spread over the cycle time.
  const LimitCheck& check = dlg->Document().Result()->limits[0];
  EXPECT_TRUE(check.fromStep);
  EXPECT_EQ(check.peak, 400.0);
  EXPECT_EQ(verdict(), "exceeded");
  // Twice the time halves the figure: 4 / 0.02 = 200 per second², which is under the limit of 300.
  fake->fillDialog = fill("0.02", "300");
  dlg->EditMachine();
  EXPECT_EQ(verdict(), "ok");
  // The first undo goes back to a cycle time of 0.01 and the second to none. The machine and its
  // limit remain, so the verdict is "unbounded" once more and not gone.
  dlg->Undo();
  dlg->Undo();
  EXPECT_FALSE(dlg->Document().Profile().machine->cycleTime.has_value());
  EXPECT_EQ(verdict(), "unbounded");
}

// A slave that gains 2 per cycle: without its period the seam jumps back by
// 2; the Machine dialog's slave period (one Machine step, undone as one)
// closes the cycle a period on, moves the end knot's diamond there and leaves
// no jump.
TEST_F(MainWindowTest, TheMachineDialogsSlavePeriodClosesTheCycleAPeriodOn) {
  SetRange("360");
  // The last point lies at the range itself with slave 2, while the end knot there is still at 0.
  // That difference is the jump of 2 expected below.
  AddPoints({{150, 0.8}, {210, 1.2}, {360, 2}});
  auto* panel = Find<AnalysisPanel>("analysisPanel");
  const auto seamJump = [panel] {
    for (int row = 0; row < panel->rowCount(); ++row)
      if (panel->item(row, 0) && panel->item(row, 0)->text() == "seam position jump") return panel->item(row, 1)->text();
    return QString();
  };
  // Takes the last knot by value, because the graph's points are replaced with every recompute.
  const auto endDiamond = [this] { return dlg->Page().positionGraph.Element(kPointsElement).m_points.Points().back(); };
  EXPECT_EQ(seamJump(), "2");
  QString typed = "2";
  fake->fillDialog = [&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("slavePeriod")->text(), "");
    dialog.findChild<QLineEdit*>("slavePeriod")->setText(typed);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
  };
  const int steps = dlg->Document().UndoStack().index();
  dlg->EditMachine();
  EXPECT_EQ(dlg->Document().UndoStack().index(), steps + 1);
  EXPECT_EQ(dlg->Document().UndoStack().undoText(), "Machine");
  EXPECT_EQ(dlg->Document().Profile().slavePeriod, 2.0);
  // The period is a property of the profile and not of the machine, so it is stored although the
  // speed was left empty.
  EXPECT_FALSE(dlg->Document().Profile().machine.has_value());
  EXPECT_EQ(seamJump(), "0");
  // The end knot is now at (360, 2), where the last point already is. The start of the table stays
  // at 0: it is the end that moves by a period, not the beginning.
  EXPECT_EQ(endDiamond().m_x, 360.0);
  EXPECT_EQ(endDiamond().m_y, 2.0);
  EXPECT_EQ(dlg->Document().Result()->Table().camTable[0], 0.0);
  // A period that is not a number keeps the dialog open and the design as it is.
  fake->fillDialog = [&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("slavePeriod")->text(), "2");
    dialog.findChild<QLineEdit*>("slavePeriod")->setText("inf");
    dialog.accept();
    EXPECT_EQ(dialog.findChild<QLabel*>("machineError")->text(), "Slave period: \"inf\" is not a number.");
    return dialog.result() == QDialog::Accepted;
  };
  dlg->EditMachine();
  EXPECT_EQ(dlg->Document().UndoStack().index(), steps + 1);
  dlg->Undo();
  EXPECT_EQ(dlg->Document().Profile().slavePeriod, 0.0);
  // The end knot is back on 0 and with it the jump of 2, so a single undo takes the period and all
  // its effects away.
  EXPECT_EQ(endDiamond().m_y, 0.0);
  EXPECT_EQ(seamJump(), "2");
}

// At 120 cycles/min of range 1, ω = 2 master units/s: the physical values are
// the per-master ones times 2, 4 and 8, exactly, so they compare as equal.
TEST_F(MainWindowTest, WithAMasterSpeedThePanelGraphAndReadoutShowPhysicalValues) {
  AddPoints({{0.25, 0}, {0.5, 10}, {0.75, 10}});
  SelectInterpolation(SplineClamped);
  auto* panel = Find<AnalysisPanel>("analysisPanel");
  QComboBox* lower = Find<QComboBox>("lowerGraphSelector");
  const auto rowNamed = [&](const QString& name) {
    for (int r = 0; r < panel->rowCount(); ++r)
      if (panel->item(r, 0)->text() == name) return r;
    ADD_FAILURE() << name.toStdString();
    return 0;
  };
  const auto figure = [](double v) { return QString::fromStdString(FormatFigure(v)); };
  ASSERT_EQ(panel->columnCount(), 3);

  dlg->Document().Edit(QStringLiteral("Machine"), [](DocumentState& s) {
    s.profile.machine = MachineSpeed{120.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  });
  const MotionAnalysis& a = dlg->Document().Result()->Analysis();
  // Copied, because the figures without the speed are compared again after the undo, when the
  // document's own result has been replaced.
  const CamTableResult result = dlg->Document().Result()->Table();
  ASSERT_EQ(panel->columnCount(), 4);
  EXPECT_EQ(panel->horizontalHeaderItem(3)->text(), "per second");
  // Each case ties a panel row to its curve: factor 2 for velocity, 2 x 2 = 4 for acceleration and
  // 2 x 2 x 2 = 8 for jerk. Multiplying by a power of two changes only the exponent of a double,
  // so the plotted samples can be compared with ASSERT_EQ.
  const struct {
    const char* row;
    double perMaster, factor;
    QString unit;
    const std::array<double, kCamTableSize>* samples;
    const char* title;
  } cases[] = {
      {"velocity max", a.velocity.max.value, 2.0, "mm/s", &result.velocity, "Velocity (mm/s)"},
      {"acceleration min", a.acceleration.min.value, 4.0, QString::fromUtf8("mm/s²"), &result.acceleration,
       "Acceleration (mm/s²)"},
      {"jerk max", a.jerk.max.value, 8.0, QString::fromUtf8("mm/s³"), &result.jerk, "Jerk (mm/s³)"},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].row);
    const int r = rowNamed(cases[i].row);
    // The value column stays per master unit. The physical figure is added beside it and does not
    // replace it.
    EXPECT_EQ(panel->item(r, 1)->text(), figure(cases[i].perMaster));
    EXPECT_EQ(panel->item(r, 3)->text(), figure(cases[i].perMaster * cases[i].factor) + " " + cases[i].unit);
    lower->setCurrentIndex(i);
    EXPECT_EQ(dlg->Page().lowerGraphTitle->text(), QString::fromUtf8(cases[i].title));
    const std::vector<std::pair<double, double>> plotted = PointsOf(dlg->Page().velocityGraph, 1);
    ASSERT_EQ(plotted.size(), static_cast<std::size_t>(kCamTableSize));
    for (int k = 0; k < kCamTableSize; ++k)
      ASSERT_EQ(plotted[k].second, (*cases[i].samples)[k] * cases[i].factor) << k;
  }
  // A position has no time in it, so a speed gives it no other value and its cell stays empty.
  EXPECT_EQ(panel->item(rowNamed("position max"), 3)->text(), "");

  // Puts the cursor at a master directly, without a mouse position, so the value is free of the
  // rounding to a pixel.
  dlg->Pointer().ShowCursorAt(0.4);
  const ProfilePoint at = EvaluateProfile(result, 0.4);
  EXPECT_TRUE(Find<QLabel>("cursorReadout")->text().endsWith(
      QString::fromUtf8("\nvelocity %1 mm/s   acceleration %2 mm/s²   jerk %3 mm/s³")
          .arg(figure(2 * at.velocity), figure(4 * at.acceleration), figure(8 * at.jerk))))
      << Find<QLabel>("cursorReadout")->text().toStdString();

  // Without the speed, everything is per master again.
  dlg->Undo();
  // The column goes with the speed, and the curve and the readout lose both factor and unit. A
  // scale left over would show as a doubled velocity.
  EXPECT_EQ(panel->columnCount(), 3);
  lower->setCurrentIndex(0);
  EXPECT_EQ(dlg->Page().lowerGraphTitle->text(), "Velocity");
  EXPECT_EQ(PointsOf(dlg->Page().velocityGraph, 1).back().second, result.velocity.back());
  dlg->Pointer().ShowCursorAt(0.4);
  EXPECT_TRUE(Find<QLabel>("cursorReadout")->text().endsWith(
      QStringLiteral("\nvelocity %1   acceleration %2   jerk %3")
          .arg(figure(at.velocity), figure(at.acceleration), figure(at.jerk))));
}

// A limit that fails is marked at the master of its peak on both graphs,
// whatever the lower one plots; a limit that holds, or none, marks nothing.
TEST_F(MainWindowTest, BothGraphsMarkTheMasterOfAnExceededLimit) {
  AddPoints({{0.25, 0}, {0.5, 10}, {0.75, 10}});
  SelectInterpolation(SplineClamped);
  // A graph may have markers of other kinds, so only those whose text speaks of a limit are taken.
  const auto limitMarks = [](const CVeloraCtrl& graph) {
    std::vector<GraphMarker> marks;
    for (const GraphMarker& m : graph.Markers())
      if (m.text.find("limit") != std::string::npos) marks.push_back(m);
    return marks;
  };
  const MotionAnalysis& a = dlg->Document().Result()->Analysis();
  // Read as plain numbers before the first edit. The analysis belongs to the current result, so
  // the reference is not to be used after the document has changed.
  const double velocityPeak = LargestMagnitude(a.velocity), accelerationPeak = LargestMagnitude(a.acceleration);
  const auto setLimits = [&](std::optional<double> velocity, std::optional<double> acceleration) {
    dlg->Document().Edit(QStringLiteral("Machine"), [&](DocumentState& s) {
      s.profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};  // ω = 1
      s.profile.limits.velocity = velocity;
      s.profile.limits.acceleration = acceleration;
    });
  };
  QComboBox* lower = Find<QComboBox>("lowerGraphSelector");
  // The marks are about a place in the cycle and not about the plotted quantity, so each choice of
  // the lower graph has to leave them on both graphs.
  const auto expectMarks = [&](const std::vector<GraphMarker>& expected) {
    for (int curve = 0; curve < 3; ++curve) {
      SCOPED_TRACE(curve);
      lower->setCurrentIndex(curve);
      EXPECT_EQ(limitMarks(dlg->Page().positionGraph), expected);
      EXPECT_EQ(limitMarks(dlg->Page().velocityGraph), expected);
    }
  };
  expectMarks({});
  setLimits(2 * velocityPeak, 2 * accelerationPeak);
  expectMarks({});
  setLimits(2 * velocityPeak, accelerationPeak / 2);
  const std::vector<LimitCheck> checks =
      CheckLimits(dlg->Document().Result()->Analysis(), 1.0, dlg->Document().Profile().limits);
  ASSERT_EQ(checks.size(), 2u);
  ASSERT_FALSE(checks[1].ok);
  ASSERT_FALSE(checks[1].unbounded);
  // A mark at every peak beyond the limit (the three knots where the
  // clamped spline's acceleration peaks), the check's own among them.
  std::vector<GraphMarker> every;
  // A mark whose two ends are the same master is a line at one place. The colour is red in the
  // COLORREF layout.
  for (const ExceedingPeak& peak : dlg->Document().Result()->exceeding)
    every.push_back({peak.master, peak.master, 0x0000FF, "acceleration limit exceeded"});
  ASSERT_EQ(every.size(), 3u);
  // The check names one master, the worst, while the marks cover every peak beyond the limit.
  // Finding it exactly once shows that the panel's verdict and the graphs speak of the same place.
  EXPECT_EQ(std::count_if(every.begin(), every.end(), [&](const GraphMarker& m) { return m.from == checks[1].master; }), 1);
  expectMarks(every);
  // The check's mark stands where the acceleration peaks.
  EXPECT_NEAR(std::abs(EvaluateProfile(dlg->Document().Result()->Table(), checks[1].master).acceleration), accelerationPeak,
              1e-9 * accelerationPeak);
  // Two steps, one for each call of setLimits. With both undone there is neither a speed nor a
  // limit, and so no marks.
  dlg->Undo();
  dlg->Undo();
  expectMarks({});
}

// The Machine button lies in free room of the template: it covers no other
// control (the Line notice included), and opens the same dialog as the menu.
TEST_F(MainWindowTest, TheMachineButtonFitsTheTemplateAndOpensTheDialog) {
  ResizePage(dlg->Page().TemplateSize());
  QPushButton* button = Button("machineButton");
  ASSERT_TRUE(button->isVisible());
  // One tenth less than the hint is allowed, since the hint contains some room around the text.
  EXPECT_GE(button->width(), button->sizeHint().width() * 9 / 10) << "text cut off";
  for (QWidget* other : dlg->Page().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The overlay for the cursor is laid over other controls by design and is left out, as is the
    // button itself. Everything else counts, hidden widgets included, because a notice that is
    // hidden now may appear later.
    if (other == button || other == dlg->Page().cursorOverlay) continue;
    EXPECT_FALSE(other->geometry().intersects(button->geometry()))
        << other->objectName().toStdString() << " " << other->metaObject()->className();
  }
  // Fills in the speed alone; units and limits may stay empty.
  fake->fillDialog = [](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("masterSpeed")->setText("30");
    dialog.accept();
    return true;
  };
  Click("machineButton");
  ASSERT_TRUE(dlg->Document().Profile().machine.has_value());
  EXPECT_EQ(dlg->Document().Profile().machine->masterSpeed, 30.0);
  EXPECT_EQ(dlg->Document().UndoStack().undoText(), "Machine");
}

// Adds the steps for choosing a law in the list's third column, where each row sets the law of the
// segment that starts at it.
class MainWindowLawTest : public MainWindowTest {
 protected:
  static QString Text(const MotionLawInfo& row) {
    return QString::fromUtf8(row.selectorText.data(), static_cast<qsizetype>(row.selectorText.size()));
  }
  // Opens the Law cell of `row` as a user would: a click on it, then F2.
  QComboBox* OpenLawEditor(int row) {
    QTableView* list = List();
    const QModelIndex cell = list->model()->index(row, 2);
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    // The key opens the editor of the current cell, so the click must have made this cell the
    // current one. F2 alone would otherwise edit another row.
    EXPECT_EQ(list->currentIndex(), cell);
    QTest::keyClick(list, Qt::Key_F2);
    return list->findChild<QComboBox*>("lawSelector");
  }
  // Picks an entry of the open editor, as a click in its list does.
  static void Pick(QComboBox* selector, MotionLaw law) {
    // Setting the index in code does not emit activated(), which a user's choice does, so the
    // signal is emitted by hand after it.
    selector->setCurrentIndex(static_cast<int>(law));
    emit selector->activated(static_cast<int>(law));
    QCoreApplication::sendPostedEvents();  // the change, taken after the editor closed
    // Objects marked with deleteLater() are not removed by an ordinary round of events at this
    // level, so that kind is asked for by name. If the old editor stayed, the next search for
    // "lawSelector" could find it instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
  }
  QString LawCell(int row) { return List()->model()->index(row, 2).data().toString(); }
  // Grey marks a row without a law of its own: the text it shows is the type of the whole profile.
  bool LawCellGrey(int row) {
    return List()->model()->index(row, 2).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::gray);
  }
};

// The three rows follow the type with no law stored in any of them, so the text has to be worked
// out when shown. Each type is tried, to see that no row keeps the name of the one before.
TEST_F(MainWindowLawTest, EveryRowStartsInterpolatedShownAsTheTypeInGrey) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  EXPECT_EQ(List()->model()->headerData(2, Qt::Horizontal).toString(), "Law");
  for (const InterpolationMethod& method : kInterpolationMethods) {
    SCOPED_TRACE(std::string(method.selectorText));
    SelectInterpolation(static_cast<int>(method.type));
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(LawCell(row), QString::fromUtf8(method.selectorText.data(),
                                                static_cast<qsizetype>(method.selectorText.size())));
      EXPECT_TRUE(LawCellGrey(row));
    }
  }
}

TEST_F(MainWindowLawTest, AChosenLawIsOneStepAndTheCurveFollowsIt) {
  AddPoints({{0.25, 0}, {0.5, 10}, {0.75, 10}});
  SelectInterpolation(SplineNatural);
  struct Case {
    int row;
    MotionLaw law;
  };
  // The head's row too; the last row's law covers the segment to the end knot.
  const Case cases[] = {{1, MotionLaw::ModifiedSine}, {0, MotionLaw::Cycloid}, {3, MotionLaw::Poly345},
                        {2, MotionLaw::Line}};
  for (const Case& c : cases) {
    // The table is indexed by the law's value, so its order has to be that of the enum; Pick
    // relies on the same order for the selector.
    const MotionLawInfo& info = kMotionLaws[static_cast<int>(c.law)];
    SCOPED_TRACE(std::string(info.commandName));
    QComboBox* selector = OpenLawEditor(c.row);
    ASSERT_NE(selector, nullptr);
    // The law table's texts, "interpolated" as the type's name in parentheses, in grey.
    ASSERT_EQ(selector->count(), static_cast<int>(std::size(kMotionLaws)));
    EXPECT_EQ(selector->itemText(0), "(Spline: Nature)");
    EXPECT_EQ(selector->itemData(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    for (int i = 1; i < selector->count(); ++i) EXPECT_EQ(selector->itemText(i), Text(kMotionLaws[i]));
    // Each case takes a row that no case before it has touched, so every editor opens on the first
    // entry.
    EXPECT_EQ(selector->currentIndex(), 0);

    // A copy taken before the choice, for comparing the whole list after the undo and not just the
    // one law.
    const CamPointList before = dlg->Document().Profile().points;
    const int steps = dlg->Document().UndoStack().index();
    recomputes = 0;
    Pick(selector, c.law);
    EXPECT_EQ(recomputes, 1);
    EXPECT_EQ(dlg->Document().Profile().points.Law(c.row), c.law);
    EXPECT_EQ(dlg->Document().UndoStack().index(), steps + 1);
    EXPECT_EQ(dlg->Document().UndoStack().undoText(), "Law");
    EXPECT_EQ(LawCell(c.row), Text(info));
    EXPECT_FALSE(LawCellGrey(c.row));
    ExpectRecomputedFor(SplineNatural);  // the core's computation, laws included

    dlg->Undo();
    EXPECT_EQ(dlg->Document().Profile().points, before);
    EXPECT_EQ(LawCell(c.row), "Spline: Nature");
    dlg->Redo();
    // The redo leaves the law in place for the next case, so by the end all four rows have one and
    // the later recomputes run with several laws at once.
    EXPECT_EQ(dlg->Document().Profile().points.Law(c.row), c.law);
  }
  // Rows keep their laws through a change of type; the grey rows follow it.
  SelectInterpolation(Line);
  // Only rows without a law show the type. Row 1 has one of its own, so the new type changes
  // neither its text nor its law.
  EXPECT_EQ(LawCell(1), "Modified sine");
  EXPECT_EQ(dlg->Document().Profile().points.Law(1), MotionLaw::ModifiedSine);
}

// The undo index is 1 because of the one point added at the start, and it has to stay there
// through both attempts.
TEST_F(MainWindowLawTest, EscapeOrTheSameLawChangesNothing) {
  AddPoints({{0.5, 1}});
  QComboBox* selector = OpenLawEditor(1);
  ASSERT_NE(selector, nullptr);
  QTest::keyClick(selector, Qt::Key_Escape);
  // Lets the closed editor be deleted before the next one is opened, for the same reason as in
  // Pick.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(dlg->Document().UndoStack().index(), 1);
  selector = OpenLawEditor(1);
  ASSERT_NE(selector, nullptr);
  // Picks the law the row already has. The signal arrives as for any other choice, and the
  // document has to notice that nothing changes.
  Pick(selector, MotionLaw::Interpolated);
  EXPECT_EQ(dlg->Document().UndoStack().index(), 1);
  EXPECT_EQ(dlg->Document().Profile().points.Law(1), MotionLaw::Interpolated);
  // The head's number cells stay read-only, a double-click on them too.
  QTableView* list = List();
  const QModelIndex master = list->model()->index(0, 0);
  testing::DoubleClick(*list->viewport(), list->visualRect(master).center());
  // An editor for a number cell would be a line edit inside the list. Finding none shows that the
  // head's (0, 0) cannot be typed over.
  EXPECT_EQ(list->findChild<QLineEdit*>(), nullptr);
}

TEST_F(MainWindowMotionTest, TheSelectorOffersThePeriodicSplineFifth) {
  ASSERT_EQ(Combo()->count(), static_cast<int>(std::size(kInterpolationMethods)));
  EXPECT_EQ(Combo()->itemText(4), "Spline: Periodic");
  EXPECT_EQ(Combo()->itemText(5), "Spline: Monotone");  // the table's next row, with nothing else to change
  AddPoints({{0.3, 2}, {0.6, -1}});
  SelectInterpolation(4);
  // Compared exactly with the core for the periodic type, which the test of all types at the head
  // of the motion tests covers only through the panel.
  ExpectRecomputedFor(InterpolationType::SplinePeriodic);
  // Periodic: the cycle wraps without a velocity or acceleration jump.
  EXPECT_NEAR(dlg->Document().Result()->Analysis().seamVelocity, 0.0, 1e-9);
  // The two sides of the seam are computed from different segments, so they agree up to rounding
  // only; hence a tolerance here and for the velocity, where other tests compare exactly.
  EXPECT_NEAR(dlg->Document().Result()->Analysis().seamAcceleration, 0.0, 1e-9);
}

}  // namespace
}  // namespace orvane
