// File > Export for Drive… and File > Export Again, in-process through the
// prompts seam: the dialog's figures as the choices change, the file written
// whole, the choice kept in the design as one undo step, and every kept table
// rewritten in one step (or none when a target refuses one).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "app/cam_document.h"
#include "app/drive_export_dialog.h"
#include "app/main_window.h"
#include "app/template_page.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/drive/export_choice.h"
#include "cam/formats/profile_file.h"
#include "tests/app/fake_user_prompts.h"
#include "tests/file_test_support.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

CamProfile Knife() {
  CamProfile p;
  p.masterRange = 360.0;
  p.points.InsertPoint(90.0, 0.0, MotionLaw::ModifiedSine);
  p.points.InsertPoint(180.0, 50.0);
  p.points.InsertPoint(270.0, 50.0, MotionLaw::ModifiedSine);
  return p;
}

class DriveExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    auto prompts = std::make_unique<FakeUserPrompts>();
    fake = prompts.get();
    window = std::make_unique<MainWindow>(std::move(prompts));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(window->Document().Open(Knife(), Path("knife.orvane")), CamDocument::EditResult::Applied);
  }
  QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  QAction* Action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
  const CamProfile& Profile() { return window->Document().Profile(); }

  QTemporaryDir folder;
  FakeUserPrompts* fake = nullptr;
  std::unique_ptr<MainWindow> window;
};

// The figures follow every choice, and are the library's own.
TEST_F(DriveExportTest, TheDialogShowsTheTableAsTheDriveWillRunItAsTheChoicesChange) {
  const CamTableResult& table = window->Document().Result()->Table();
  DriveExportDialog dialog(table, DefaultExportChoice(*FindDriveTarget("codesys")));
  auto* entries = dialog.findChild<QSpinBox*>("entries");
  auto* convention = dialog.findChild<QComboBox*>("convention");
  auto* figures = dialog.findChild<QLabel*>("figures");
  ASSERT_TRUE(entries && convention && figures);
  entries->setValue(256);
  DriveExportChoice choice = DefaultExportChoice(*FindDriveTarget("codesys"));
  choice.entries = 256;
  const PreparedExport expected = PrepareDriveExport(*FindDriveTarget("codesys"), table, DescribeExport(choice));
  ASSERT_TRUE(expected.ok);
  EXPECT_EQ(dialog.Prepared().writtenError.value, expected.writtenError.value);
  EXPECT_TRUE(figures->text().startsWith("256 entries\n")) << figures->text().toStdString();
  EXPECT_TRUE(figures->text().contains("cap: 32767 elements (nElements: INT)"));
  // CODESYS fixes the convention; the CSV takes either.
  EXPECT_FALSE(convention->isEnabled());
  EXPECT_EQ(convention->currentIndex(), 1);
  auto* target = dialog.findChild<QComboBox*>("target");
  target->setCurrentIndex(target->findData("csv"));
  EXPECT_TRUE(convention->isEnabled());
  convention->setCurrentIndex(0);
  EXPECT_EQ(dialog.Choice().convention, TableEnds::Periodic);
  // Past the cap: the rule, and OK keeps the dialog open.
  target->setCurrentIndex(target->findData("galil"));
  EXPECT_EQ(entries->maximum(), 257);
  auto* form = dialog.findChild<QComboBox*>("numberForm");
  EXPECT_EQ(form->count(), 1);  // increments only
  entries->setValue(200);
  EXPECT_FALSE(dialog.Prepared().ok);
  EXPECT_TRUE(figures->text().startsWith("galil: the master interval")) << figures->text().toStdString();
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  entries->setValue(181);
  EXPECT_TRUE(dialog.Prepared().ok) << dialog.Prepared().error;
  // By a tolerance, optimised where the target takes it: the point count.
  target->setCurrentIndex(target->findData("kas"));
  dialog.findChild<QComboBox*>("sizeBy")->setCurrentIndex(1);
  dialog.findChild<QLineEdit*>("tolerance")->setText("0.001");
  dialog.findChild<QCheckBox*>("optimised")->setChecked(true);
  ASSERT_TRUE(dialog.Prepared().ok) << dialog.Prepared().error;
  EXPECT_FALSE(dialog.Prepared().table.equidistant);
  EXPECT_LE(dialog.Prepared().writtenError.value, 0.001);
  EXPECT_TRUE(figures->text().contains(" points (")) << figures->text().toStdString();
  dialog.findChild<QLineEdit*>("tolerance")->setText("x");
  EXPECT_TRUE(figures->text().startsWith("A number does not read."));
}

TEST_F(DriveExportTest, ExportForDriveWritesTheFileAndKeepsTheChoiceAsOneStep) {
  fake->fillDialog = [](QDialog& dialog) {
    auto* target = dialog.findChild<QComboBox*>("target");
    target->setCurrentIndex(target->findData("codesys"));
    dialog.findChild<QSpinBox*>("entries")->setValue(256);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
  };
  fake->savePaths = {Path("drive.st")};
  const int steps = window->Document().UndoStack().index();
  Action("exportForDriveAction")->trigger();
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(fake->saveRequests[0].defaultSuffix, "st");
  const std::string text = testing::ReadFile(Path("drive.st").toStdString());
  EXPECT_NE(text.find("SMC_CAMTable_LREAL_256_1"), std::string::npos);
  EXPECT_NE(text.find("(* profile: knife.orvane *)"), std::string::npos);
  ASSERT_EQ(Profile().exports.size(), 1u);
  EXPECT_EQ(Profile().exports[0].file, "drive.st");
  EXPECT_EQ(Profile().exports[0].entries, 256u);
  EXPECT_EQ(Profile().exports[0].convention, TableEnds::Inclusive);
  EXPECT_EQ(window->Document().UndoStack().index(), steps + 1);
  EXPECT_EQ(window->Document().UndoStack().undoText(), "Export for Drive");
  EXPECT_TRUE(window->Page().statusLine->text().startsWith("Saved drive.st: 256 entries, inclusive"));
  // Undo takes the choice back, not the file.
  window->Document().Undo();
  EXPECT_TRUE(Profile().exports.empty());
  window->Document().Redo();
  EXPECT_EQ(Profile().exports.size(), 1u);

  // Cancel writes nothing; a file outside the design's folder is written but not kept.
  fake->savePaths = {};
  EXPECT_FALSE(QFile::exists(Path("none.st")));
  Action("exportForDriveAction")->trigger();
  QTemporaryDir elsewhere;
  fake->savePaths = {elsewhere.filePath("out.st")};
  Action("exportForDriveAction")->trigger();
  EXPECT_TRUE(QFile::exists(elsewhere.filePath("out.st")));
  EXPECT_EQ(Profile().exports.size(), 1u);
  EXPECT_TRUE(window->Page().statusLine->text().contains("not kept in the design"));
}

TEST_F(DriveExportTest, ExportAgainRewritesEveryKeptTableOrNone) {
  ASSERT_TRUE(QDir(folder.path()).mkdir("drive"));
  DriveExportChoice codesys = DefaultExportChoice(*FindDriveTarget("codesys"));
  codesys.file = "drive/knife.st";
  codesys.entries = 256;
  DriveExportChoice csv = DefaultExportChoice(*FindDriveTarget("csv"));
  csv.file = "knife.csv";
  ASSERT_EQ(window->Document().Apply([&](const CamProfile& from) { return SetExports(from, {codesys, csv}); }),
            CamDocument::EditResult::Applied);
  QAction* again = Action("exportAgainAction");
  ASSERT_TRUE(again->isEnabled());
  again->trigger();
  EXPECT_TRUE(fake->warnings.empty());
  EXPECT_NE(testing::ReadFile(Path("drive/knife.st").toStdString()).find("SMC_CAMTable_LREAL_256_1"),
            std::string::npos);
  const std::string rows = testing::ReadFile(Path("knife.csv").toStdString());
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1001);  // the header and 1000 rows
  EXPECT_EQ(window->Page().statusLine->text(), "Saved the drive tables drive/knife.st, knife.csv");

  // A table its target refuses: a warning, and not one file rewritten.
  QFile::remove(Path("drive/knife.st"));
  QFile::remove(Path("knife.csv"));
  DriveExportChoice galil = DefaultExportChoice(*FindDriveTarget("galil"));
  galil.file = "knife.dmc";
  galil.entries = 200;  // 360/199 is no whole number of counts
  window->Document().Apply([&](const CamProfile& from) { return SetExports(from, {codesys, csv, galil}); });
  again->trigger();
  ASSERT_EQ(fake->warnings.size(), 1u);
  EXPECT_EQ(fake->warnings[0].text, "knife.dmc cannot be written; nothing was saved.");
  EXPECT_FALSE(QFile::exists(Path("drive/knife.st")));
  EXPECT_FALSE(QFile::exists(Path("knife.csv")));
  EXPECT_FALSE(QFile::exists(Path("knife.dmc")));
}

}  // namespace
}  // namespace orvane
