// Renders the window with a profile in each interpolation type to PNG files
// under ORVANE_TEST_OUTPUT_DIR/app for a person to look at, and checks the few
// pixels that must hold whatever the font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/about_dlg.h"
#include "app/analysis_panel.h"
#include "app/main_window.h"
#include "interp/segments.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::FakeUserPrompts;

TEST(MainWindowPicture, ShowsTheProfileInEachInterpolationType) {
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));

  MainWindow dlg(std::make_unique<FakeUserPrompts>());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto* master = dlg.findChild<QLineEdit*>("IDC_MASTER_POSITION");
  auto* slave = dlg.findChild<QLineEdit*>("IDC_SLAVE_POSITION");
  auto* range = dlg.findChild<QLineEdit*>("IDC_MASTER_RANGE");
  auto* combo = dlg.findChild<QComboBox*>("IDC_INTERPOLATION_TYPE");
  ASSERT_TRUE(master && slave && range && combo);

  range->setText("360");
  dlg.findChild<QPushButton*>("IDC_SET")->click();
  const char* const points[][2] = {{"60", "10"}, {"120", "40"}, {"180", "45"}, {"240", "20"}, {"300", "-5"}};
  for (const auto& [m, s] : points) {
    master->setText(m);
    slave->setText(s);
    dlg.findChild<QPushButton*>("IDC_ADD_POINT")->click();
  }

  // Every type with every choice of the lower graph.
  const char* const curves[] = {"velocity", "acceleration", "jerk"};
  auto* lower = dlg.findChild<QComboBox*>("lowerGraphSelector");
  ASSERT_NE(lower, nullptr);
  for (const InterpolationMethod& method : kInterpolationMethods) {
    for (int curve = 0; curve < 3; ++curve) {
      const QString file = QStringLiteral("main_window_%1_%2.png")
                               .arg(QString::fromUtf8(method.commandName.data(),
                                                      static_cast<qsizetype>(method.commandName.size())),
                                    QString::fromLatin1(curves[curve]));
      SCOPED_TRACE(file.toStdString());
      combo->setCurrentIndex(static_cast<int>(method.type));
      lower->setCurrentIndex(curve);
      // The panel with every figure, as the README shows it.
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Page().analysisPanel->Settled(); }));
      const QImage image = dlg.grab().toImage();
      ASSERT_EQ(image.size(), dlg.size() * image.devicePixelRatio());
      EXPECT_TRUE(image.save(outDir + "/" + file));

      // Both plot areas are white over much of the graph.
      for (const char* graph : {"IDC_POSITION_GRAPH", "IDC_VELOCITY_GRAPH"}) {
        SCOPED_TRACE(graph);
        QWidget* g = dlg.findChild<QWidget*>(graph);
        ASSERT_NE(g, nullptr);
        const QImage plot = g->grab().toImage();
        int white = 0;
        for (int y = 0; y < plot.height(); ++y)
          for (int x = 0; x < plot.width(); ++x) white += plot.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_GT(white, plot.width() * plot.height() / 3);
      }
    }
  }
  lower->setCurrentIndex(0);

  // A larger window: bigger graphs.
  dlg.resize(dlg.size() - dlg.Page().size() + dlg.Page().TemplateSize() + QSize(300, 200));
  combo->setCurrentIndex(2);
  EXPECT_TRUE(dlg.grab().toImage().save(outDir + "/main_window_large.png"));

  // A spline that cannot be fitted (knots 0, 200, 0 make the natural spline's
  // system singular): the notice shows beside the selector.
  dlg.resize(dlg.size() - dlg.Page().size() + dlg.Page().TemplateSize());
  range->setText("0");
  dlg.findChild<QPushButton*>("IDC_SET")->click();
  dlg.findChild<QPushButton*>("IDC_CLEAR_ALL")->click();
  master->setText("200");
  slave->setText("30");
  dlg.findChild<QPushButton*>("IDC_ADD_POINT")->click();
  combo->setCurrentIndex(1);
  EXPECT_TRUE(dlg.findChild<QWidget*>("lineFallbackNotice")->isVisible());
  EXPECT_TRUE(dlg.grab().toImage().save(outDir + "/main_window_fallback.png"));
}

TEST(AboutBoxPicture, ShowsItsTextsInTheDialogFont) {
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  CAboutDlg about;
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  const QImage image = about.grab().toImage();
  EXPECT_TRUE(image.save(outDir + "/about_box.png"));
  // Every text fits its line: nothing is cut at the right.
  for (QLabel* label : about.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
  }
}

}  // namespace
}  // namespace orvane
