// Small frictions of first use, each driven through the window: mnemonics,
// Enter in the panel, the Law selector's names, the boxes after an in-place
// edit and a decimal comma typed under a comma locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "app/analysis_panel.h"
#include "app/machine_dialog.h"
#include "app/main_window.h"
#include "cam/formats/points_file.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

// The letter after a single "&" ("&&" is a literal one), upper case; none: 0.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return QChar();
}

class FirstUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prompts = std::make_unique<FakeUserPrompts>();
    fake = prompts.get();
    window = std::make_unique<MainWindow>(std::move(prompts));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  TemplatePage& Page() { return window->Page(); }
  void Type(QLineEdit& box, const QString& text) {
    box.clear();
    QTest::keyClicks(&box, text);
  }
  void AddPoint(const QString& master, const QString& slave) {
    Type(Page().masterEdit, master);
    Type(Page().slaveEdit, slave);
    QTest::mouseClick(Page().addPointButton, Qt::LeftButton);
  }
  // Every entry of `menu` and its submenus: no two of one menu share a letter.
  static void ExpectDistinctMnemonics(const QMenu& menu, const QString& where) {
    std::map<QChar, QString> taken;
    for (const QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      const QChar letter = Mnemonic(action->text());
      if (!letter.isNull()) {
        const auto [at, fresh] = taken.emplace(letter, action->text());
        EXPECT_TRUE(fresh) << where.toStdString() << ": \"" << action->text().toStdString() << "\" and \""
                           << at->second.toStdString() << "\" share " << QString(letter).toStdString();
      }
      if (action->menu()) ExpectDistinctMnemonics(*action->menu(), where + " > " + action->text());
    }
  }
  // The popup menu that `open` shows, checked and closed.
  void CheckPopup(const std::function<void()>& open, const QString& where) {
    bool seen = false;
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      seen = true;
      ExpectDistinctMnemonics(*menu, where);
      menu->close();
    });
    open();
    EXPECT_TRUE(seen) << where.toStdString();
  }

  std::unique_ptr<MainWindow> window;
  FakeUserPrompts* fake = nullptr;
};

TEST_F(FirstUseTest, NoTwoEntriesOfAMenuShareAMnemonic) {
  std::map<QChar, QString> bar;
  for (QAction* top : window->menuBar()->actions()) {
    SCOPED_TRACE(top->text().toStdString());
    ASSERT_NE(top->menu(), nullptr);
    EXPECT_TRUE(bar.emplace(Mnemonic(top->text()), top->text()).second);
    ExpectDistinctMnemonics(*top->menu(), top->text());
  }
  const std::unique_ptr<QMenu> background(window->CreateContextMenu(window.get()));
  ExpectDistinctMnemonics(*background, QStringLiteral("context menu"));
  CheckPopup([&] { emit Page().pointList.customContextMenuRequested(QPoint(5, 5)); }, QStringLiteral("list"));
  for (CVeloraCtrl* graph : {&Page().positionGraph, &Page().velocityGraph})
    CheckPopup([&] { emit graph->customContextMenuRequested(QPoint(5, 5)); }, graph->objectName());
}

TEST_F(FirstUseTest, EveryBoxHasAMnemonicThatFocusesIt) {
  struct Box {
    QWidget* box;
    Qt::Key key;
  };
  const Box boxes[] = {{&Page().rangeEdit, Qt::Key_R},
                       {&Page().masterEdit, Qt::Key_P},
                       {&Page().slaveEdit, Qt::Key_O},
                       {&Page().interpolationCombo, Qt::Key_I}};
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.box->objectName().toStdString());
    const QLabel* label = nullptr;
    for (const QLabel* candidate : Page().findChildren<QLabel*>())
      if (candidate->buddy() == b.box) label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Mnemonic(label->text()), QChar(b.key));
    Page().pointList.setFocus();
    QTest::keyClick(window.get(), b.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), b.box);
  }
}

TEST_F(FirstUseTest, EnterOnAPanelRowActsAsAClick) {
  AddPoint("0.5", "1");
  AnalysisPanel& panel = *Page().analysisPanel;
  int row = -1;
  for (int r = 0; r < panel.rowCount() && row < 0; ++r)
    if (!panel.item(r, 0)->toolTip().isEmpty() && panel.item(r, 0)->toolTip().contains("click")) row = r;
  ASSERT_GE(row, 0);
  QSignalSpy chosen(&panel, &AnalysisPanel::masterChosen);
  panel.setFocus();
  panel.setCurrentCell(row, 0);
  QTest::keyClick(&panel, Qt::Key_Return);
  ASSERT_EQ(chosen.size(), 1);
  QTest::keyClick(&panel, Qt::Key_Enter);
  EXPECT_EQ(chosen.size(), 2);
}

TEST_F(FirstUseTest, ThePanelReturnsToItsTopAfterOpen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("points.csv"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("0.25, 1\n0.5, 2\n1, 0\n");
  file.close();
  window->Document().Edit(QStringLiteral("Machine"), [](DocumentState& s) {
    s.profile.points.InsertPoint(0.5, 1.0);
    s.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
    s.profile.limits.velocity = 1.0;
  });
  AnalysisPanel& panel = *Page().analysisPanel;
  panel.scrollToBottom();
  ASSERT_GT(panel.verticalScrollBar()->value(), 0) << "the panel holds all its rows: nothing to test";
  window->Files().LoadFile(file.fileName());
  EXPECT_EQ(panel.verticalScrollBar()->value(), 0);
}

TEST_F(FirstUseTest, TheLawColumnFitsEveryLawsName) {
  const QTableView& list = Page().pointList;
  const int width = list.columnWidth(PointListModel::LawColumn);
  for (const char* text : {"Poly5 (matched)", "Spline: Not A Knot", "Modified Trapezoid"})
    EXPECT_GT(width, list.fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 8) << text;
}

TEST_F(FirstUseTest, ThePointBoxesFollowAnInPlaceEdit) {
  AddPoint("0.25", "1");
  AddPoint("0.5", "2");
  Page().pointList.selectRow(1);
  ASSERT_EQ(Page().masterEdit.text(), "0.25");
  window->Editor().EditCell(1, PointListModel::SlaveColumn, QStringLiteral("3.5"));
  EXPECT_EQ(Page().masterEdit.text(), "0.25");
  EXPECT_EQ(Page().slaveEdit.text(), "3.5");
  window->Editor().EditCell(1, PointListModel::MasterColumn, QStringLiteral("0.75"));  // past its neighbour
  EXPECT_EQ(Page().masterEdit.text(), "0.75");
  EXPECT_EQ(Page().slaveEdit.text(), "3.5");
}

// Under a comma locale the boxes read "45,5" as Load does, and "45.5"; the
// files keep ".".
TEST_F(FirstUseTest, BoxesTakeTheLocalesDecimalComma) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  AddPoint(QStringLiteral("45,5"), QStringLiteral("1,25"));
  AddPoint(QStringLiteral("90.5"), QStringLiteral("-2"));
  Type(Page().rangeEdit, QStringLiteral("360,5"));
  QTest::mouseClick(Page().setButton, Qt::LeftButton);
  EXPECT_TRUE(fake->warnings.empty());
  const CamPointList& points = window->Document().Profile().points;
  ASSERT_EQ(points.RowCount(), 3u);
  EXPECT_EQ(points.Row(1).master, 45.5);
  EXPECT_EQ(points.Row(1).slave, 1.25);
  EXPECT_EQ(points.Row(2).master, 90.5);
  EXPECT_EQ(window->Document().Profile().masterRange, 360.5);
  // "1,2,5" and "1.234,5" stay refused.
  for (const char* bad : {"1,2,5", "1.234,5"}) {
    fake->warnings.clear();
    AddPoint(QString::fromLatin1(bad), QStringLiteral("1"));
    EXPECT_EQ(fake->warnings.size(), 1u) << bad;
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  fake->savePaths = {dir.filePath("comma.txt")};
  QTest::mouseClick(Page().saveButton, Qt::LeftButton);
  QFile raw(dir.filePath("comma_raw.csv"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.readAll(), QByteArray("0.000000, 0.000000\r\n45.500000, 1.250000\r\n90.500000, -2.000000\r\n"
                                      "360.500000, 0\r\n"));
  QLocale::setDefault(before);

  // Under a "." locale a comma is refused, as before.
  QLocale::setDefault(QLocale::c());
  fake->warnings.clear();
  AddPoint(QStringLiteral("45,5"), QStringLiteral("1"));
  EXPECT_EQ(fake->warnings.size(), 1u);
  QLocale::setDefault(before);
}

TEST_F(FirstUseTest, CopyWritesEachRowsLawAndPasteReadsItBack) {
  AddPoint("0.25", "0");
  AddPoint("0.5", "10");
  AddPoint("0.75", "10");
  window->Editor().ChooseLaw(1, MotionLaw::ModifiedSine);
  window->Editor().ChooseLaw(3, MotionLaw::Poly5);
  QApplication::processEvents();
  const CamPointList designed = window->Document().Profile().points;
  ASSERT_EQ(designed.Law(1), MotionLaw::ModifiedSine);

  QTableView& list = Page().pointList;
  list.selectionModel()->select(QItemSelection(list.model()->index(1, 0), list.model()->index(3, 0)),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  window->Editor().CopySelected();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.25\t0\tmodified-sine\n0.5\t10\n0.75\t10\tpoly5\n");

  QTest::mouseClick(Page().clearAllButton, Qt::LeftButton);
  window->Editor().Paste();
  EXPECT_EQ(window->Document().Profile().points, designed);
  EXPECT_EQ(window->Document().UndoStack().undoText(), "Paste");

  // A spreadsheet's columns with the Law column's text; a name that is no law
  // refuses the text, as any third column does.
  QTest::mouseClick(Page().clearAllButton, Qt::LeftButton);
  QGuiApplication::clipboard()->setText(QStringLiteral("0,25;1;Poly5 (matched)\r\n0,5;2;\r\n"));
  window->Editor().Paste();
  const CamPointList& pasted = window->Document().Profile().points;
  ASSERT_EQ(pasted.RowCount(), 3u);
  EXPECT_EQ(pasted.Row(1), (CamPointNode{0.25, 1.0}));
  EXPECT_EQ(pasted.Law(1), MotionLaw::Poly5);
  EXPECT_EQ(pasted.Law(2), MotionLaw::Interpolated);
  QGuiApplication::clipboard()->setText(QStringLiteral("0.9\t1\tsmooth\n"));
  window->Editor().Paste();
  EXPECT_EQ(fake->warnings.size(), 1u);
  EXPECT_EQ(window->Document().Profile().points.RowCount(), 3u);

  // Load still refuses a third column, a law's name included.
  EXPECT_FALSE(ParsePoints("0.25\t1\tcycloid\n1\t0\n", "points.csv").ok);
}

TEST_F(FirstUseTest, TheMachineDialogShowsEachLimitsUnit) {
  CamProfile profile;
  profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  MachineDialog dialog(profile);
  const auto unit = [&](const char* name) {
    const QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
  };
  EXPECT_EQ(unit("velocityLimitUnit"), "mm/s");
  EXPECT_EQ(unit("accelerationLimitUnit"), QStringLiteral(u"mm/s²"));
  EXPECT_EQ(unit("jerkLimitUnit"), QStringLiteral(u"mm/s³"));
  // They follow the slave unit as it is typed.
  auto* slave = dialog.findChild<QLineEdit*>(QStringLiteral("slaveUnit"));
  ASSERT_NE(slave, nullptr);
  slave->setText(QStringLiteral("rad"));
  EXPECT_EQ(unit("accelerationLimitUnit"), QStringLiteral(u"rad/s²"));
  slave->clear();
  EXPECT_EQ(unit("velocityLimitUnit"), "slave units/s");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QString dir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  QDir().mkpath(dir);
  slave->setText(QStringLiteral("mm"));
  EXPECT_TRUE(dialog.grab().save(dir + QStringLiteral("/machine_dialog_units.png")));
}

}  // namespace
}  // namespace orvane
