// A program for the autosave test to kill: the window with an autosave in
// the folder argv[1], one step to the test design, and "written" on stdout
// once the copy is on disk; then it runs until killed.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "tests/app/autosave_design.h"
#include "tests/app/fake_user_prompts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  orvane::MainWindow window(std::make_unique<orvane::testing::FakeUserPrompts>());
  using namespace std::chrono_literals;
  if (!window.Autosaver().Start(QString::fromLocal8Bit(argv[1]), {10min, 0ms})) return 3;
  window.show();
  window.Document().Edit(QStringLiteral("Design"),
                         [](orvane::DocumentState& s) { s.profile = orvane::testing::AutosavedDesign(); });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!QFileInfo::exists(window.Autosaver().CopyPath())) return;
    poll.stop();
    std::puts("written");
    std::fflush(stdout);
  });
  poll.start(10);
  return QApplication::exec();
}
