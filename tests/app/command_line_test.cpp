// The window started with files on its command line, as a shell or a file
// manager (the desktop entry's "orvane %F") starts it, against File > Open.
#include "app/orvane_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/expected");

struct ScriptedWindow {
  FakeUserPrompts* prompts = nullptr;
  std::unique_ptr<MainWindow> window;
};

ScriptedWindow NewWindow() {
  auto prompts = std::make_unique<FakeUserPrompts>();
  ScriptedWindow made{prompts.get(), std::make_unique<MainWindow>(std::move(prompts))};
  made.window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(made.window.get()));
  return made;
}

// The File menu's Open entry, as the user picks it.
void FileOpen(MainWindow& window, FakeUserPrompts& prompts, const QString& path) {
  prompts.openPaths = {path};
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text() != QStringLiteral("&File")) continue;
    for (QAction* entry : menu->menu()->actions()) {
      if (entry->text() == QStringLiteral("&Open...")) {
        entry->trigger();
        return;
      }
    }
  }
  ADD_FAILURE() << "no File > Open";
}

// The window as it looks when it is the active one (the focus frame shows).
QImage Picture(MainWindow& window) {
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  return window.grab().toImage();
}

// Starts `window` as InitInstance does with `arguments`; returns the further
// windows opened.
std::vector<ScriptedWindow> StartWith(MainWindow& window, const QStringList& arguments) {
  std::vector<ScriptedWindow> more;
  COrvaneApp::OpenFiles(window, COrvaneApp::FilesToOpen(arguments), [&]() -> MainWindow& {
    more.push_back(NewWindow());
    return *more.back().window;
  });
  return more;
}

TEST(CommandLine, AFileGivenOpensTheSameWindowAsFileOpen) {
  const QString files[] = {kFixtures + "/dwell_rise_dwell_return/design.orvane",
                           kFixtures + "/rise_dwell_return/points.csv"};
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    ScriptedWindow opened = NewWindow();
    FileOpen(*opened.window, *opened.prompts, path);
    ScriptedWindow started = NewWindow();
    EXPECT_TRUE(StartWith(*started.window, {"orvane", path}).empty());

    const QString title = QFileInfo(path).fileName() + " - Orvane";
    EXPECT_EQ(opened.window->windowTitle(), title);
    EXPECT_EQ(started.window->windowTitle(), title);
    EXPECT_TRUE(opened.prompts->warnings.empty());
    EXPECT_TRUE(started.prompts->warnings.empty());
    EXPECT_TRUE(started.prompts->openRequests.empty());  // no dialog
    EXPECT_EQ(started.window->Document().Profile(), opened.window->Document().Profile());
    EXPECT_EQ(started.window->Document().FileName(), opened.window->Document().FileName());
    EXPECT_EQ(started.window->Files().RecentFiles(), opened.window->Files().RecentFiles());
    EXPECT_FALSE(started.window->Document().IsModified());
    ASSERT_EQ(started.window->size(), opened.window->size());
    EXPECT_EQ(Picture(*started.window), Picture(*opened.window));
  }
}

// A name relative to the working folder is the file there, remembered by its
// whole path; after "--" a name may start with a dash.
TEST(CommandLine, NamesAreTakenAsTheShellGivesThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fixture = kFixtures + "/dwell_rise_dwell_return/design.orvane";
  ASSERT_TRUE(QFile::copy(fixture, dir.filePath("-design.orvane")));
  ASSERT_TRUE(QFile::copy(fixture, dir.filePath("with space.orvane")));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QStringList relative = COrvaneApp::FilesToOpen({"orvane", "with space.orvane"});
  const QStringList dashed = COrvaneApp::FilesToOpen({"orvane", "--", "-design.orvane"});
  const QStringList none = COrvaneApp::FilesToOpen({"orvane"});
  ASSERT_TRUE(QDir::setCurrent(before));
  EXPECT_EQ(relative, QStringList{QDir(dir.path()).absoluteFilePath("with space.orvane")});
  EXPECT_EQ(dashed, QStringList{QDir(dir.path()).absoluteFilePath("-design.orvane")});
  EXPECT_TRUE(none.isEmpty());

  ScriptedWindow started = NewWindow();
  EXPECT_TRUE(StartWith(*started.window, {"orvane", "--", dashed[0]}).empty());
  EXPECT_EQ(started.window->windowTitle(), "-design.orvane - Orvane");
  EXPECT_EQ(started.window->Files().RecentFiles(), dashed);
}

// A file that cannot be opened is said in a message box; the window starts
// untitled and empty, as after a refused File > Open.
TEST(CommandLine, AFileThatCannotBeOpenedIsSaidAndTheWindowStartsEmpty) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile bad(dir.filePath("broken.orvane"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{\"format\": \"orvane-profile\", \"version\": 1");
  bad.close();
  const QString paths[] = {dir.filePath("missing.orvane"), dir.filePath("broken.orvane")};
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    ScriptedWindow fresh = NewWindow();
    ScriptedWindow opened = NewWindow();
    FileOpen(*opened.window, *opened.prompts, path);
    ScriptedWindow started = NewWindow();
    EXPECT_TRUE(StartWith(*started.window, {"orvane", path}).empty());

    ASSERT_EQ(started.prompts->warnings.size(), 1u);
    ASSERT_EQ(opened.prompts->warnings.size(), 1u);
    EXPECT_EQ(started.prompts->warnings[0].text, opened.prompts->warnings[0].text);
    EXPECT_EQ(started.prompts->warnings[0].detail, opened.prompts->warnings[0].detail);
    const UserMessage& said = started.prompts->warnings[0];
    EXPECT_TRUE((said.text + said.detail).contains(QFileInfo(path).fileName())) << said.detail.toStdString();
    EXPECT_TRUE(started.window->isVisible());
    EXPECT_EQ(started.window->windowTitle(), "Orvane");
    EXPECT_EQ(started.window->Document().Profile(), fresh.window->Document().Profile());
    EXPECT_TRUE(started.window->Files().RecentFiles().isEmpty());
  }
}

// A file manager hands over every file chosen: each opens in a window of its
// own, the first in the window already there; one that fails leaves its
// window empty and the others open.
TEST(CommandLine, EachFileGivenOpensInAWindowOfItsOwn) {
  const QString profile = kFixtures + "/dwell_rise_dwell_return/design.orvane";
  const QString points = kFixtures + "/peak/points.csv";
  const QString missing = kFixtures + "/no such file.csv";
  ScriptedWindow first = NewWindow();
  const std::vector<ScriptedWindow> more = StartWith(*first.window, {"orvane", profile, missing, points});
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(first.window->windowTitle(), "design.orvane - Orvane");
  EXPECT_EQ(more[0].window->windowTitle(), "Orvane");
  EXPECT_EQ(more[0].prompts->warnings.size(), 1u);
  EXPECT_EQ(more[1].window->windowTitle(), "points.csv - Orvane");
  EXPECT_TRUE(first.prompts->warnings.empty());
  EXPECT_TRUE(more[1].prompts->warnings.empty());
  EXPECT_TRUE(more[1].window->isVisible());
}

}  // namespace
}  // namespace orvane
