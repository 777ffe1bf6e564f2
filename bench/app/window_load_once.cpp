// One Load of FILE into a fresh window, painted, then exit: the process whose
// peak memory bench_app sets beside orvane-table's on the same file.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_load_once FILE\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto prompts = std::make_unique<orvane::testing::FakeUserPrompts>();
  orvane::testing::FakeUserPrompts& fake = *prompts;
  orvane::MainWindow window(std::move(prompts));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  fake.openPaths = {QString::fromLocal8Bit(argv[1])};
  window.findChild<QPushButton*>("IDC_LOAD")->click();
  window.findChild<QWidget*>("IDC_POSITION_GRAPH")->repaint();
  window.findChild<QWidget*>("IDC_VELOCITY_GRAPH")->repaint();
  return fake.warnings.empty() ? 0 : 1;
}
