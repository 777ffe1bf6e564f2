// The main window driven through its controls, with the file dialogs and
// message boxes answered by FakeUserPrompts.
#include "app/orvane_dlg.h"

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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/about_dlg.h"
#include "app/dialog_units.h"
#include "app/number_text.h"
#include "cam/cam_files.h"
#include "cam/cam_table.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using enum InterpolationType;
using Rows = std::vector<std::pair<QString, QString>>;
using Points = std::vector<std::pair<double, double>>;

// The position in this array is both the combo box index and the numeric value of the
// InterpolationType, so the order has to follow the enum.
const char* const kTypeNames[] = {"Line", "Spline: Nature", "Spline: Clamped", "Spline: Not A Knot",
                                  "Spline: Periodic"};
// Adding an interpolation method without a name here stops the build instead of letting a test
// index past the end.
static_assert(std::size(kTypeNames) == std::size(kInterpolationMethods));

// A file that cannot be opened yields a marker text with its path, so a comparison with the
// expected bytes fails and shows which file was absent. Without the Text flag Qt leaves line ends
// alone, so "\r\n" can be checked.
std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<cannot open " + path.toStdString() + ">";
  return file.readAll().toStdString();
}

// A failed ASSERT returns from this helper, not from the test that called it; the test then goes
// on without the file.
void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Calls `respond` every few milliseconds while `action` runs, so that modal
// dialogs and popup menus opened by `action` can be inspected and closed.
void WhileModal(const std::function<void()>& action, const std::function<void()>& respond) {
  // A modal dialog keeps `action` from returning but runs an event loop of its own, and the timer
  // fires inside that loop. `respond` must therefore close what was opened, or `action` does not
  // come back and the test hangs.
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, respond);
  timer.start();
  action();
  timer.stop();
}

// Builds a fresh window for each test and drives it with mouse and key events. Results are read
// from the list model, the graphs and the dialog's accessors, while `fake` supplies the answers to
// prompts and records what was asked.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prompts = std::make_unique<FakeUserPrompts>();
    // Taken before the move, which leaves `prompts` null. Tests queue answers and read warnings
    // through this pointer, which does not own the object.
    fake = prompts.get();
    dlg = std::make_unique<COrvaneDlg>(std::move(prompts));
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // One model reset is counted as one recompute. The connection is made after the window is up,
    // so resets during its construction do not count and tests start from 0.
    QObject::connect(List()->model(), &QAbstractItemModel::modelReset, [this] { ++recomputes; });
  }

  template <class T>
  T* Find(const char* name) {
    // A wrong name is reported here together with the name, before the caller uses the null
    // pointer.
    T* widget = dlg->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QTableView* List() { return Find<QTableView>("IDC_POINT_LIST"); }
  QLineEdit* Edit(const char* id) { return Find<QLineEdit>(id); }
  QPushButton* Button(const char* id) { return Find<QPushButton>(id); }
  QComboBox* Combo() { return Find<QComboBox>("IDC_INTERPOLATION_TYPE"); }

  void Type(const char* id, const QString& text) {
    QLineEdit* edit = Edit(id);
    // Key clicks insert at the cursor, so old text would otherwise stay in front of or behind the
    // new one.
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  void Click(const char* id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

  void AddPoint(const QString& master, const QString& slave) {
    Type("IDC_MASTER_POSITION", master);
    Type("IDC_SLAVE_POSITION", slave);
    Click("IDC_ADD_POINT");
  }
  // The shortest form reads back as the same double, so the window receives exactly the numbers
  // given here and not a version rounded to six decimals.
  void AddPoints(const Points& points) {
    for (const auto& [m, s] : points)
      AddPoint(QString::fromStdString(FormatShortest(m)), QString::fromStdString(FormatShortest(s)));
  }
  void SetRange(const QString& text) {
    Type("IDC_MASTER_RANGE", text);
    Click("IDC_SET");
  }
  // Picks an entry with the keyboard, as a user would.
  void SelectInterpolation(InterpolationType type) { SelectInterpolation(static_cast<int>(type)); }
  // Each key press moves the choice by one entry, so going from 0 to 3 also passes through 1 and
  // 2, and each of them takes effect. The index must exist in the box, or the loop does not end.
  void SelectInterpolation(int index) {
    QComboBox* combo = Combo();
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
  }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTableView* list = List();
    const QModelIndex index = list->model()->index(row, 0);
    // A row outside the visible part has a rectangle outside the viewport, and a click there would
    // miss it.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
  }

  // Reads the display text from the model, so rows scrolled out of view are included and the
  // six-decimal format is checked as well.
  Rows ListRows() {
    Rows rows;
    QAbstractItemModel* model = List()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      rows.emplace_back(model->index(r, 0).data().toString(), model->index(r, 1).data().toString());
    return rows;
  }

  // What the window must show for its current points, range and type.
  void ExpectRecomputedFor(InterpolationType type) {
    // Computes the table afresh from the window's present inputs. This shows that the window is up
    // to date with them; it does not check the mathematics of ComputeCamTable itself.
    const CamTableResult expected = ComputeCamTable(dlg->Points(), dlg->MasterRange(), type);
    EXPECT_EQ(dlg->CamTable(), expected.camTable);

    std::vector<std::pair<double, double>> knots;
    for (std::size_t i = 0; i < dlg->Points().RowCount(); ++i)
      knots.emplace_back(dlg->Points().Row(i).master, dlg->Points().Row(i).slave);
    // The curve closes at slave 0 at the end of the master range. That point is not in the list,
    // so it is added here for the comparison: with range 1 and a point (0.5, 1) the knots are (0,
    // 0), (0.5, 1), (1, 0).
    knots.emplace_back(dlg->MasterRange(), 0.0);
    for (int element : {0, 1}) EXPECT_EQ(PointsOf(dlg->PositionGraph(), element), knots);

    // The sampled curves share their x values, sampleMaster; position is element 2 of its graph
    // and velocity is element 1 of the other.
    std::vector<std::pair<double, double>> position, velocity;
    for (int k = 0; k < kCamTableSize; ++k) {
      position.emplace_back(expected.sampleMaster[k], expected.camTable[k]);
      velocity.emplace_back(expected.sampleMaster[k], expected.velocity[k]);
    }
    EXPECT_EQ(PointsOf(dlg->PositionGraph(), 2), position);
    EXPECT_EQ(PointsOf(dlg->VelocityGraph(), 1), velocity);
  }
  // Flattens a graph element into pairs, which can be compared in one step with ==.
  static std::vector<std::pair<double, double>> PointsOf(const CVeloraCtrl& graph, int element) {
    std::vector<std::pair<double, double>> points;
    for (const CElementPoint& p : graph.Element(element).m_points) points.emplace_back(p.m_x, p.m_y);
    return points;
  }

  std::unique_ptr<COrvaneDlg> dlg;
  // Not owned: it points into the prompts handed to the dialog, so it must not be used once `dlg`
  // has been reset.
  FakeUserPrompts* fake = nullptr;
  int recomputes = 0;
};

// Pins the state that the other tests start from: one head row at (0, 0), range 1, type Line and
// empty position boxes.
TEST_F(MainWindowTest, StartsWithTheHeadAloneAndTheTemplateSettings) {
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}}));
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "1");
  EXPECT_EQ(Edit("IDC_MASTER_POSITION")->text(), "");
  EXPECT_EQ(Edit("IDC_SLAVE_POSITION")->text(), "");
  EXPECT_EQ(dlg->MasterRange(), 1.0);
  // The remembered row number starts at 1 although no row is selected, which decides what Delete
  // does before the first click.
  EXPECT_EQ(dlg->SelectedRow(), 1.0);
  EXPECT_TRUE(dlg->windowTitle().isEmpty());

  QComboBox* combo = Combo();
  EXPECT_FALSE(combo->isEditable());
  ASSERT_EQ(combo->count(), static_cast<int>(std::size(kTypeNames)));
  for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), kTypeNames[i]);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->currentText(), "Line");

  // With the head at slave 0 and the closing point also at 0, the straight line between them is 0
  // throughout.
  for (double v : dlg->CamTable()) EXPECT_EQ(v, 0.0);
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
  EXPECT_EQ(dlg->focusWidget(), list);

  // In a QDialog, Enter inside an edit box presses the default button or an autoDefault one. Both
  // are off so that Enter can mean something different in each box.
  for (QPushButton* button : dlg->findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  const QStringList expectedTexts = {"Master range: ", "Master Position(PPU): ", "Slave Position(PPU): ",
                                     "Interpolation Type: ", "Position", "Velocity", "Slave", "Master"};
  QStringList labelTexts;
  // The fixed captions carry no object name, which keeps named labels such as lineFallbackNotice
  // out of the list. Searching direct children also leaves out labels that belong to a child
  // widget. The comparison depends on the order in which the captions were created.
  for (QLabel* label : dlg->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (label->objectName().isEmpty()) labelTexts << label->text();
  EXPECT_EQ(labelTexts, expectedTexts);
}

// A COLORREF holds blue in its high byte and red in its low byte, so 0xFF0000 is blue and 0x0000FF
// is red, the reverse of the usual RGB notation.
TEST_F(MainWindowTest, ConfiguresBothGraphsWithTheFourteenSetterCalls) {
  const CVeloraCtrl& position = dlg->PositionGraph();
  const CVeloraCtrl& velocity = dlg->VelocityGraph();
  EXPECT_EQ(position.PlotColor(), 0xFFFFFFu);
  EXPECT_EQ(velocity.PlotColor(), 0xFFFFFFu);

  struct ElementCase {
    const CVeloraCtrl* graph;
    int element;
    COLORREF colour;
    bool visible;
    int lineWidth;
    int symbolType;
  };
  const ElementCase cases[] = {
      {&position, 0, 0xFF0000, true, 5, 3},  // blue diamonds, half-size 5
      {&position, 1, 0x0000FF, false, 2, 0},
      {&position, 2, 0x0000FF, true, 2, 0},  // the red position line
      {&velocity, 1, 0x0000FF, true, 1, 0},  // keeps the width SetElementColor gave it
  };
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

// Row 0 is the head and stays in place; the rows behind it are kept sorted by master, with one row
// for each master value. That is why -2 lands in row 1, behind the head's 0, and why entering 1 a
// second time changes the slave to 9 without adding a row.
TEST_F(MainWindowTest, AddPointInsertsInMasterOrderAndReplacesAnEqualMaster) {
  // The steps build on one another, so `rows` is the whole list after this step and all those
  // before it.
  struct Step {
    const char* master;
    const char* slave;
    Rows rows;
  };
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
    // Replacing a point costs one recompute, just as inserting one does.
    EXPECT_EQ(recomputes, ++expectedRecomputes);
    EXPECT_EQ(ListRows(), step.rows);
    // The boxes keep what was typed, down to the blanks in " -2 "; an accepted number is not
    // written back in another format.
    EXPECT_EQ(Edit("IDC_MASTER_POSITION")->text(), step.master);
    EXPECT_EQ(Edit("IDC_SLAVE_POSITION")->text(), step.slave);
  }
  EXPECT_TRUE(fake->warnings.empty());
  ExpectRecomputedFor(Line);
}

// The range is set to 2 first, so a reset to the initial 1 would be noticed.
TEST_F(MainWindowTest, ClearAllKeepsTheHeadAndTheMasterRange) {
  SetRange("2");
  AddPoints({{0.5, 1}, {1.5, -1}});
  Click("IDC_CLEAR_ALL");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}}));
  EXPECT_EQ(dlg->MasterRange(), 2.0);
  ExpectRecomputedFor(Line);
}

// The remembered row number is 1 from the start and stays 1. Each Delete removes whatever has
// moved up into row 1: first 0.25, then 0.5, then 0.75. The fourth click finds just the head,
// which stays.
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
    EXPECT_EQ(recomputes, before + 1);
    EXPECT_EQ(dlg->SelectedRow(), 1.0);
  }
  ExpectRecomputedFor(Line);
}

// The window remembers a row number, not a point. After row 2 (0.5) is deleted, 0.75 moves up into
// row 2, and the next Delete removes that one without a new click.
TEST_F(MainWindowTest, DeleteActsOnTheSelectedRowNumberWhichOutlivesTheRefill) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, 3}});
  ClickRow(2);
  EXPECT_EQ(dlg->SelectedRow(), 2.0);

  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}, {"0.750000", "3.000000"}}));
  EXPECT_EQ(dlg->SelectedRow(), 2.0);
  // The model reset clears the selection in the view, yet the remembered number survives it. The
  // two must not be taken for the same thing.
  EXPECT_TRUE(List()->selectionModel()->selection().isEmpty());

  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}}));
  const int before = recomputes;
  // Row 2 is now past the end of the list. Nothing is removed, but the recompute still takes
  // place.
  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.250000", "1.000000"}}));
  EXPECT_EQ(recomputes, before + 1);
}

// The head cannot be deleted, and the click is dropped before any recompute. This differs from a
// row number past the end, which removes nothing but recomputes.
TEST_F(MainWindowTest, DeleteWithTheHeadSelectedDoesNothingAtAll) {
  AddPoints({{0.25, 1}, {0.5, 2}});
  ClickRow(0);
  EXPECT_EQ(dlg->SelectedRow(), 0.0);
  const auto table = dlg->CamTable();
  const int before = recomputes;
  Click("IDC_DELETE");
  Click("IDC_DELETE");
  EXPECT_EQ(recomputes, before);
  EXPECT_EQ(ListRows().size(), 3u);
  EXPECT_EQ(dlg->CamTable(), table);
}

// Several rows may be selected but one number is remembered: the lowest. With rows 3 and 1
// selected it is 1; when row 1 is deselected it goes back to 3; when nothing is left it stays at
// 3.
TEST_F(MainWindowTest, TheLowestSelectedRowWinsAndNoSelectionKeepsIt) {
  AddPoints({{0.2, 1}, {0.4, 2}, {0.6, 3}});
  ClickRow(3);
  EXPECT_EQ(dlg->SelectedRow(), 3.0);
  ClickRow(1, Qt::ControlModifier);
  EXPECT_EQ(dlg->SelectedRow(), 1.0);
  EXPECT_EQ(List()->selectionModel()->selectedRows().size(), 2);

  ClickRow(1, Qt::ControlModifier);  // deselects row 1; row 3 stays selected
  EXPECT_EQ(dlg->SelectedRow(), 3.0);
  ClickRow(3, Qt::ControlModifier);  // nothing selected now
  EXPECT_TRUE(List()->selectionModel()->selection().isEmpty());
  EXPECT_EQ(dlg->SelectedRow(), 3.0);

  ClickRow(2);
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    List()->visualRect(List()->model()->index(3, 0)).center());
  EXPECT_EQ(dlg->SelectedRow(), 2.0);
  // Rows 2 and 3 are both selected, but just the lowest one, 0.4, is removed; 0.6 remains.
  Click("IDC_DELETE");
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.200000", "1.000000"}, {"0.600000", "3.000000"}}));
}

// The range feeds the curve's closing point as well as the x axis of both graphs, so all of them
// have to follow a change.
TEST_F(MainWindowTest, SetStoresTheMasterRangeByButtonAndByEnter) {
  AddPoints({{0.5, 1}});
  SetRange("2.5");
  EXPECT_EQ(dlg->MasterRange(), 2.5);
  ExpectRecomputedFor(Line);
  EXPECT_EQ(dlg->PositionGraph().XMax(), 2.5);
  EXPECT_EQ(dlg->VelocityGraph().XMax(), 2.5);

  Type("IDC_MASTER_RANGE", "4");
  // Enter in the range box has the effect of the Set button and must not close the dialog.
  QTest::keyClick(Edit("IDC_MASTER_RANGE"), Qt::Key_Return);
  EXPECT_EQ(dlg->MasterRange(), 4.0);
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "4");
  ExpectRecomputedFor(Line);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWindowTest, EachInterpolationTypeRecomputesAtOnce) {
  AddPoints({{0.2, 1}, {0.4, 3}, {0.6, 2.5}, {0.8, -0.5}});
  std::vector<std::array<double, kCamTableSize>> tables;
  int previous = 0;
  // The last step goes from 4 back to 0, so moving upwards through the list is covered too, and
  // Line is compared after the splines have been in use.
  for (int type : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(kTypeNames[type]);
    const int before = recomputes;
    SelectInterpolation(type);
    EXPECT_EQ(Combo()->currentText(), kTypeNames[type]);
    // The keyboard passes the entries one by one: 0 to 1 gives one recompute, while 4 to 0 gives
    // four.
    EXPECT_EQ(recomputes, before + std::abs(type - previous));  // once per entry passed
    previous = type;
    ExpectRecomputedFor(static_cast<InterpolationType>(type));
    EXPECT_FALSE(Find<QLabel>("lineFallbackNotice")->isVisible());
    tables.push_back(dlg->CamTable());
  }
  // Ten pairs from five tables. Two equal ones would mean that a choice in the box does not reach
  // the computation.
  for (std::size_t i = 0; i < tables.size(); ++i)
    for (std::size_t j = i + 1; j < tables.size(); ++j) EXPECT_NE(tables[i], tables[j]) << i << " " << j;
}

// When the chosen spline has no solution, the window shows the table for Line together with the
// notice, and choosing Line itself takes the notice away.
TEST_F(MainWindowTest, ShowsANoticeWhileTheSplineFallsBackToLine) {
  AddPoints({{2, 1}});
  SetRange("0");  // knots 0, 2, 0: the natural spline's system is singular
  SelectInterpolation(SplineNatural);
  EXPECT_TRUE(Find<QLabel>("lineFallbackNotice")->isVisible());
  // The expected table is computed with Line although the natural spline is still the one chosen.
  EXPECT_EQ(dlg->CamTable(), ComputeCamTable(dlg->Points(), 0.0, Line).camTable);
  SelectInterpolation(Line);
  EXPECT_FALSE(Find<QLabel>("lineFallbackNotice")->isVisible());
}

// Key_Return is the main Enter key and Key_Enter the one on the number pad; they arrive as
// different keys, so both are tried.
TEST_F(MainWindowTest, EnterActsInTheBoxesAndNeitherEnterNorEscCloses) {
  Type("IDC_MASTER_POSITION", "0.5");
  Type("IDC_SLAVE_POSITION", "1");
  QTest::keyClick(Edit("IDC_MASTER_POSITION"), Qt::Key_Return);
  EXPECT_EQ(ListRows().size(), 2u);
  // The master box still holds 0.5, so this Enter replaces the slave 1 with 2 and the list stays
  // at two rows.
  Type("IDC_SLAVE_POSITION", "2");
  QTest::keyClick(Edit("IDC_SLAVE_POSITION"), Qt::Key_Enter);
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.500000", "2.000000"}}));

  // The boxes still hold valid numbers, so an Enter that adds a point or sets the range repeats
  // what is already there and raises no warning.
  for (QWidget* target : std::initializer_list<QWidget*>{dlg.get(), List(), Edit("IDC_MASTER_POSITION"),
                                                        Edit("IDC_MASTER_RANGE"), Combo()}) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(target->objectName().toStdString() + " key " + std::to_string(key));
      QTest::keyClick(target, key);
      EXPECT_TRUE(dlg->isVisible());
    }
  }
  // accept() would have set the result to 1. reject() leaves it at 0 but hides the dialog, which
  // the visibility checks above would catch.
  EXPECT_EQ(dlg->result(), 0);

  // Enter on a focused button presses that button.
  Button("IDC_CLEAR_ALL")->setFocus();
  QTest::keyClick(Button("IDC_CLEAR_ALL"), Qt::Key_Return);
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}}));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(fake->warnings.empty());
}

// A refused text must leave everything as it was: one warning, no recompute, and the same rows,
// range and table.
TEST_F(MainWindowTest, RefusesEveryTextThatIsNotOneFiniteNumber) {
  AddPoints({{0.5, 1}});
  SetRange("2");
  const Rows rows = ListRows();
  const auto table = dlg->CamTable();

  // `id` is the box that gets the bad text, `name` is how a warning refers to it, and `button` is
  // the one that reads it.
  struct Box {
    const char* id;
    const char* name;
    const char* button;
  };
  const Box boxes[] = {{"IDC_MASTER_POSITION", "Master Position", "IDC_ADD_POINT"},
                       {"IDC_SLAVE_POSITION", "Slave Position", "IDC_ADD_POINT"},
                       {"IDC_MASTER_RANGE", "Master range", "IDC_SET"}};
  const char* const badTexts[] = {"", "  ", "abc", "1.5abc", "1,5", "nan", "inf", "-inf", "0x10", "1e999", "1 2"};
  for (const Box& box : boxes) {
    for (const char* bad : badTexts) {
      SCOPED_TRACE(std::string(box.name) + " \"" + bad + "\"");
      // Every box first gets a valid number, then one is overwritten with the bad text, so the
      // warning can come from that box alone. The valid numbers differ from the current state: if
      // (0.25, 3) or range 5 were taken in part, the checks below would show it.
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
      EXPECT_EQ(dlg->MasterRange(), 2.0);
      EXPECT_EQ(dlg->CamTable(), table);
      // The bad text stays in its box, where the user can correct it.
      EXPECT_EQ(Edit(box.id)->text(), bad);
    }
  }
  // The reason is named.
  fake->warnings.clear();
  // The slave box still holds the valid 3 from the loop, so the master box is the one to complain.
  Type("IDC_MASTER_POSITION", "");
  Click("IDC_ADD_POINT");
  Type("IDC_MASTER_POSITION", "nan");
  Click("IDC_ADD_POINT");
  Type("IDC_MASTER_RANGE", "1,5");
  QTest::keyClick(Edit("IDC_MASTER_RANGE"), Qt::Key_Return);
  ASSERT_EQ(fake->warnings.size(), 3u);
  EXPECT_EQ(fake->warnings[0].text, "Master Position: the box is empty.");
  EXPECT_EQ(fake->warnings[1].text, "Master Position: \"nan\" is not a finite number.");
  EXPECT_EQ(fake->warnings[2].text, "Master range: \"1,5\" is not a number.");
  EXPECT_EQ(dlg->MasterRange(), 2.0);
}

// Adds a temporary folder of its own for each test, which QTemporaryDir removes at the end along
// with the files in it.
class MainWindowFileTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // This override replaces the base version, so the window has to be set up by an explicit call.
    MainWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Builds the expected bytes of a saved table: one value per line with six decimals, each line
  // ended by "\r\n", with no header.
  static std::string CamTableText(const std::array<double, kCamTableSize>& table) {
    std::string text;
    for (double v : table) text += FormatFixed6(v) + "\r\n";
    return text;
  }
  QTemporaryDir dir;
};

// One Save writes two files: the computed table under the chosen name, and the points beside it
// under the same base name with "_raw.csv". Load reads the second kind and computes the table
// again.
TEST_F(MainWindowFileTest, SaveWritesBothFilesAndLoadBringsThemBack) {
  AddPoints({{0.25, 1}, {0.5, 2}, {0.75, -0.5}});
  SelectInterpolation(SplineClamped);
  const auto savedTable = dlg->CamTable();
  const CamPointList savedPoints = dlg->Points();

  // Queues the answer to the next save dialog. With nothing queued, the fake behaves as if the
  // user had cancelled.
  fake->savePaths = {Path("cam.txt")};
  Click("IDC_SAVE");
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(fake->saveRequests[0].filter, "txt files(*.txt)");
  EXPECT_EQ(fake->saveRequests[0].defaultSuffix, "txt");
  EXPECT_EQ(fake->saveRequests[0].initialName, "*.txt");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(ReadBytes(Path("cam.txt")), CamTableText(savedTable));
  // The head comes first, then the points, then a closing record holding the master range and a
  // bare 0. That last record is how the range survives a save.
  EXPECT_EQ(ReadBytes(Path("cam_raw.csv")),
            "0.000000, 0.000000\r\n"
            "0.250000, 1.000000\r\n"
            "0.500000, 2.000000\r\n"
            "0.750000, -0.500000\r\n"
            "1.000000, 0\r\n");

  // Change everything that Load restores.
  Click("IDC_CLEAR_ALL");
  // Row 0 is clicked next, so the remembered row has to change as well. The interpolation type is
  // left alone because the file does not carry it.
  SetRange("3");
  ClickRow(0);

  fake->openPaths = {Path("cam_raw.csv")};
  Click("IDC_LOAD");
  ASSERT_EQ(fake->openRequests.size(), 1u);
  EXPECT_EQ(fake->openRequests[0].filter, "csv files(*.csv)");
  EXPECT_EQ(fake->openRequests[0].defaultSuffix, "csv");
  EXPECT_EQ(fake->openRequests[0].initialName, "*.csv");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(dlg->Points(), savedPoints);
  EXPECT_EQ(dlg->MasterRange(), 1.0);
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "1");
  // The list has rows 0 to 3, so the number is 4, and a Delete right after loading would find no
  // row to remove.
  EXPECT_EQ(dlg->SelectedRow(), 4.0);  // one past the last row
  EXPECT_EQ(Combo()->currentIndex(), int(SplineClamped));
  // Exact equality is possible because 0.25, 0.5, 0.75 and the slaves lose nothing when written
  // with six decimals.
  EXPECT_EQ(dlg->CamTable(), savedTable);
  ExpectRecomputedFor(SplineClamped);

  // Saving again gives the same bytes.
  fake->savePaths = {Path("again.txt")};
  Click("IDC_SAVE");
  EXPECT_EQ(ReadBytes(Path("again.txt")), ReadBytes(Path("cam.txt")));
  EXPECT_EQ(ReadBytes(Path("again_raw.csv")), ReadBytes(Path("cam_raw.csv")));
}

TEST_F(MainWindowFileTest, LoadTakesTheRangeFromTheClosingRecordIntoTheBox) {
  // This file differs from one the window saves: there is no head record, lines end in "\n", and
  // the blank after the comma is missing once. The head row appears all the same, and the closing
  // record 2.5, 0 becomes the range and not a row.
  WriteBytes(Path("points.csv"), "0.5, 2\n1.25,-1\n2.5, 0\n");
  fake->openPaths = {Path("points.csv")};
  Click("IDC_LOAD");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(ListRows(), (Rows{{"0.000000", "0.000000"}, {"0.500000", "2.000000"}, {"1.250000", "-1.000000"}}));
  EXPECT_EQ(dlg->MasterRange(), 2.5);
  EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "2.5");
  ExpectRecomputedFor(Line);
  // Set with the box untouched keeps the loaded range.
  Click("IDC_SET");
  EXPECT_EQ(dlg->MasterRange(), 2.5);
}

// The folder's name also contains ".txt". The raw file's name must be formed from the end of the
// path; changing the first ".txt" found would send it to another place.
TEST_F(MainWindowFileTest, SaveNextToAFolderNamedLikeATextFileStaysInIt) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("old.txt"));
  fake->savePaths = {Path("old.txt/cam.txt")};
  Click("IDC_SAVE");
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_EQ(ReadBytes(Path("old.txt/cam_raw.csv")), "0.000000, 0.000000\r\n1.000000, 0\r\n");
  EXPECT_EQ(ReadBytes(Path("old.txt/cam.txt")), CamTableText({}));
}

// No paths are queued, so both dialogs are asked for and cancelled. Cancelling is not an error, so
// it brings no warning.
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
  WriteBytes(Path("header.csv"), "master,slave\r\n1, 2\r\n");
  WriteBytes(Path("third.csv"), "0.5, 1\n1, 2, 3\n");
  WriteBytes(Path("empty.csv"), "");
  WriteBytes(Path("nan.csv"), "0.5, nan\n");

  AddPoints({{0.5, 1}});
  SetRange("2");
  // Clicked before the type is changed: the recompute clears the visible selection, but the
  // remembered row 1 stays and is checked after each refused load.
  ClickRow(1);
  SelectInterpolation(SplineNotAKnot);
  const Rows rows = ListRows();
  const auto table = dlg->CamTable();

  // `textContains` is the file name, with the line number where one line is to blame; `unopenable`
  // marks the case whose message has a different form.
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
      // A file that cannot be opened gets a fixed text, and its name goes into the detail instead.
      EXPECT_EQ(warning.text, "Cannot oepn the file");
      EXPECT_TRUE(warning.detail.contains(c.file)) << warning.detail.toStdString();
    }
    EXPECT_EQ(recomputes, before);
    EXPECT_EQ(ListRows(), rows);
    EXPECT_EQ(dlg->MasterRange(), 2.0);
    EXPECT_EQ(Edit("IDC_MASTER_RANGE")->text(), "2");
    EXPECT_EQ(dlg->SelectedRow(), 1.0);
    EXPECT_EQ(dlg->CamTable(), table);
  }
}

TEST_F(MainWindowFileTest, ASaveThatCannotBeWrittenNamesTheFile) {
  fake->savePaths = {Path("no-such-folder/cam.txt")};
  Click("IDC_SAVE");
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_EQ(fake->warnings[0].caption, QCoreApplication::applicationName());
  EXPECT_TRUE(fake->warnings[0].text.contains("cam.txt")) << fake->warnings[0].text.toStdString();
  // A failed save must not leave a folder or a raw file behind.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(MainWindowTest, TheContextMenuEndsWithASeparatorAndTheAboutEntry) {
  // The caller owns the menu, so it is held in a unique_ptr and deleted before the dialog that is
  // its parent.
  std::unique_ptr<QMenu> menu(dlg->CreateContextMenu(dlg.get()));
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_TRUE(actions[0]->isSeparator());
  EXPECT_EQ(actions[1]->text(), QStringLiteral(u"關於 Orvane(&A)..."));
  // QMenu hides a leading separator while separators are collapsible, so this has to be off for
  // the first entry to show.
  EXPECT_FALSE(menu->separatorsCollapsible());
}

// Inspects the About box that `open` brings up and closes it with its button.
void ExpectAboutBoxOpens(const std::function<void()>& open, QWidget* mainWindow) {
  // Counts the About boxes that were seen and closed. Zero would mean that `open` brought none up,
  // and that its calls returned without one.
  int seen = 0;
  WhileModal(open, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      // Pressed from a timer of its own: the About box then runs its modal loop
      // there, and this responder keeps ticking.
      QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_A); });  // the mnemonic
      return;
    }
    auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    // A tick may come before the box has been shown; the next one looks again.
    if (!about || !about->isVisible()) return;
    ++seen;
    EXPECT_EQ(about->windowTitle(), QStringLiteral(u"關於 Orvane"));
    EXPECT_EQ(about->parentWidget(), mainWindow);
    EXPECT_EQ(about->size(), DluToPixels(QSize(170, 62), BaseUnitsOf(about->font())));
    auto* version = about->findChild<QLabel*>("aboutVersion");
    auto* notice = about->findChild<QLabel*>("aboutNotice");
    auto* icon = about->findChild<QLabel*>("aboutIcon");
    auto* ok = about->findChild<QPushButton*>("IDOK");
    // A failed ASSERT leaves this responder without closing the box, so a missing widget is met
    // again at each tick.
    ASSERT_TRUE(version && notice && icon && ok);
    EXPECT_EQ(version->text(), QStringLiteral(u"Orvane 1.0 版"));
    EXPECT_FALSE(notice->text().isEmpty());
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(ok->text(), QStringLiteral(u"確定"));
    EXPECT_TRUE(ok->isDefault());
    // Ends the box's modal loop, which lets `open` return and WhileModal stop the timer.
    ok->click();
  });
  EXPECT_EQ(seen, 1);
}

TEST_F(MainWindowTest, TheBackgroundsContextMenuOpensTheAboutBox) {
  AddPoints({{0.5, 1}});
  const auto table = dlg->CamTable();
  // Five pixels in from the lower left corner, where the background lies. The event needs this
  // point in window coordinates and also in screen coordinates.
  const QPoint background(5, dlg->height() - 5);
  ExpectAboutBoxOpens(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, background, dlg->mapToGlobal(background));
        QApplication::sendEvent(dlg.get(), &event);
      },
      dlg.get());
  EXPECT_EQ(dlg->CamTable(), table);
  EXPECT_EQ(ListRows().size(), 2u);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWindowTest, F1OpensTheAboutBox) {
  dlg->activateWindow();
  // Keyboard shortcuts and focus depend on the window being active, so the key is sent after that
  // has been confirmed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  ExpectAboutBoxOpens([&] { QTest::keyClick(dlg.get(), Qt::Key_F1); }, dlg.get());
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTemplateOrder) {
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  List()->setFocus();
  QStringList visited;
  // The name is noted before Tab is pressed, so eleven rounds record eleven controls, and the
  // eleventh Tab must lead back to the list. It also shows that Tab leaves the list and does not
  // walk through its cells.
  for (int i = 0; i < 11; ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, (QStringList{"IDC_POINT_LIST", "IDC_DELETE", "IDC_MASTER_RANGE", "IDC_MASTER_POSITION",
                                  "IDC_SLAVE_POSITION", "IDC_CLEAR_ALL", "IDC_ADD_POINT", "IDC_SET",
                                  "IDC_INTERPOLATION_TYPE", "IDC_SAVE", "IDC_LOAD"}));
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "IDC_POINT_LIST");
}

// The template gives places in dialog units, which depend on the font. Converting them with the
// window's own font keeps the expected pixels right on any machine.
TEST_F(MainWindowTest, ControlsSitAtTheTemplatePlacesAndTheGraphsGrowWithTheWindow) {
  const DialogBaseUnits base = BaseUnitsOf(dlg->font());
  EXPECT_EQ(dlg->TemplateSize(), DluToPixels(QSize(569, 384), base));
  EXPECT_EQ(dlg->size(), dlg->TemplateSize());
  EXPECT_EQ(dlg->minimumSize(), dlg->TemplateSize());

  auto* position = Find<QWidget>("IDC_POSITION_GRAPH");
  auto* velocity = Find<QWidget>("IDC_VELOCITY_GRAPH");
  auto* addPoint = Button("IDC_ADD_POINT");
  auto* list = List();
  EXPECT_EQ(position->geometry(), DluToPixels(QRect(41, 28, 265, 155), base));
  EXPECT_EQ(velocity->geometry(), DluToPixels(QRect(41, 209, 265, 155), base));
  EXPECT_EQ(addPoint->geometry(), DluToPixels(QRect(446, 154, 50, 14), base));
  EXPECT_EQ(list->geometry(), DluToPixels(QRect(314, 14, 230, 70), base));

  // Texts wider in this font than in the template's keep their ends.
  for (QLabel* label : dlg->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A wrapping label can be narrower than its size hint without losing text, so the width check
    // does not apply to it.
    if (label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  EXPECT_GE(Combo()->width(), Combo()->sizeHint().width());

  const QRect positionBefore = position->geometry();
  const QRect velocityBefore = velocity->geometry();
  const QRect addBefore = addPoint->geometry();
  // The extra height is odd on purpose: the two graphs share 101 pixels as 50 for the upper and 51
  // for the lower. The lower one also starts 50 further down, so the gap between them stays the
  // same.
  dlg->resize(dlg->TemplateSize() + QSize(200, 101));
  EXPECT_EQ(position->geometry(), positionBefore.adjusted(0, 0, 200, 50));
  EXPECT_EQ(velocity->geometry(), velocityBefore.adjusted(0, 50, 200, 101));
  // The controls to the right of the graphs move with the right edge and keep their size and
  // height in the window.
  EXPECT_EQ(addPoint->geometry(), addBefore.translated(200, 0));

  // Going back must give the first layout exactly, with no rounding left over from the larger
  // size.
  dlg->resize(dlg->TemplateSize());
  EXPECT_EQ(position->geometry(), positionBefore);
  EXPECT_EQ(addPoint->geometry(), addBefore);
}

TEST_F(MainWindowTest, HandlesAHundredThousandRows) {
  // Loaded in one go; the list is reset, not refilled, and formats only the rows it shows.
  QTemporaryDir dir;
  std::string text;
  // Record i has master i * 0.00001, so a row's number gives its master: row 99999 shows 0.999990.
  // The last record has slave 3.5, not 0, and is kept as a point, which with the head makes 100001
  // rows.
  for (int i = 1; i <= 100000; ++i) text += FormatFixed6(i * 1e-5) + ", " + FormatFixed6(1 + (i % 7) * 0.5) + "\n";
  WriteBytes(dir.filePath("many.csv"), text);
  fake->openPaths = {dir.filePath("many.csv")};
  Click("IDC_LOAD");
  ASSERT_TRUE(fake->warnings.empty());
  ASSERT_EQ(List()->model()->rowCount(), 100001);
  EXPECT_EQ(List()->model()->index(100000, 0).data().toString(), "1.000000");
  EXPECT_EQ(List()->model()->index(99999, 0).data().toString(), "0.999990");
  EXPECT_EQ(List()->model()->headerData(100000, Qt::Vertical).toString(), "100000");
  ClickRow(99998);
  EXPECT_EQ(dlg->SelectedRow(), 99998.0);
  Click("IDC_DELETE");
  EXPECT_EQ(List()->model()->rowCount(), 100000);
  // Row 99998 is gone, so the former row 99999 has moved up into its place.
  EXPECT_EQ(List()->model()->index(99998, 0).data().toString(), "0.999990");
}

}  // namespace
}  // namespace orvane
