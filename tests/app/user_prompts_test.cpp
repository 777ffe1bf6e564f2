// The platform side of the seam: the dialogs it builds, inspected and closed
// from a timer while they run.
#include "app/user_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace orvane {
namespace {

// Runs `inspect` on the first modal widget of type T that `action` opens.
template <class T>
int InspectModal(const std::function<void()>& action, const std::function<void(T&)>& inspect) {
  int seen = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    auto* widget = qobject_cast<T*>(modal);
    if (!widget) {
      ADD_FAILURE() << "unexpected " << modal->metaObject()->className();
      modal->close();
      return;
    }
    ++seen;
    inspect(*widget);
  });
  timer.start();
  action();
  return seen;
}

TEST(QtUserPrompts, SaveDialogFiltersSuffixesAndLeavesTheReplaceQuestionToTheWindow) {
  QtUserPrompts prompts;
  QString chosen = "not asked";
  const int seen = InspectModal<QFileDialog>(
      [&] {
        chosen = prompts.AskSavePath(nullptr, {"txt files(*.txt)", "txt", "cam.txt"});
      },
      [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"txt files(*.txt)"});
        EXPECT_EQ(dialog.defaultSuffix(), "txt");
        // Save asks once about both files it writes (see the window's tests).
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        dialog.reject();
      });
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(chosen.isEmpty());  // cancelled
}

TEST(QtUserPrompts, OpenDialogFiltersAndSuffixes) {
  QtUserPrompts prompts;
  QString chosen = "not asked";
  const int seen = InspectModal<QFileDialog>(
      [&] { chosen = prompts.AskOpenPath(nullptr, {"csv files(*.csv)", "csv", "*.csv"}); },
      [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"csv files(*.csv)"});
        EXPECT_EQ(dialog.defaultSuffix(), "csv");
        dialog.reject();
      });
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(chosen.isEmpty());
}

TEST(QtUserPrompts, WarningShowsCaptionTextAndDetailWithOneOkButton) {
  QtUserPrompts prompts;
  const int seen = InspectModal<QMessageBox>(
      [&] { prompts.ShowWarning(nullptr, {"orvane", "Cannot oepn the file", "/p/a.csv: No such file"}); },
      [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "orvane");
        EXPECT_EQ(box.text(), "Cannot oepn the file");
        EXPECT_EQ(box.informativeText(), "/p/a.csv: No such file");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        box.button(QMessageBox::Ok)->click();
      });
  EXPECT_EQ(seen, 1);
}

TEST(QtUserPrompts, QuestionOffersYesAndNoWithNoAsTheDefault) {
  QtUserPrompts prompts;
  for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
    bool result = answer != QMessageBox::Yes;
    const int seen = InspectModal<QMessageBox>(
        [&] { result = prompts.AskYesNo(nullptr, {"orvane", "cam_raw.csv already exists.", "Save writes two files."}); },
        [&](QMessageBox& box) {
          EXPECT_EQ(box.text(), "cam_raw.csv already exists.");
          EXPECT_EQ(box.informativeText(), "Save writes two files.");
          EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
          EXPECT_EQ(box.standardButton(box.defaultButton()), QMessageBox::No);
          box.button(answer)->click();
        });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(result, answer == QMessageBox::Yes);
  }
}

TEST(QtUserPrompts, ChangedFileQuestionOffersOverwriteSaveAsAndCancelAsTheDefault) {
  QtUserPrompts prompts;
  using Choice = UserPrompts::ChangedFileChoice;
  const struct {
    const char* button;  // the text of the button clicked; empty: Esc
    Choice choice;
  } cases[] = {{"&Overwrite", Choice::Overwrite}, {"Save &As...", Choice::SaveAs}, {"", Choice::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Choice result = Choice::Overwrite;
    const int seen = InspectModal<QMessageBox>(
        [&] { result = prompts.AskChangedFile(nullptr, {"orvane", "s.orvane has changed on disk.", "Overwrite it?"}); },
        [&](QMessageBox& box) {
          EXPECT_EQ(box.text(), "s.orvane has changed on disk.");
          EXPECT_EQ(box.informativeText(), "Overwrite it?");
          EXPECT_EQ(box.standardButton(box.defaultButton()), QMessageBox::Cancel);
          EXPECT_EQ(box.buttons().size(), 3);
          if (*c.button == '\0') {
            box.reject();
            return;
          }
          for (QAbstractButton* button : box.buttons())
            if (button->text() == c.button) button->click();
        });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(result, c.choice);
  }
}

}  // namespace
}  // namespace orvane
