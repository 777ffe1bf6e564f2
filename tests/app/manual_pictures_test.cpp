// The manual's pictures, drawn from the designs in app/manual/designs as the
// window shows them now. Each must equal the picture the manual holds, so a
// change to the window that the manual does not show fails here; with
// ORVANE_UPDATE_MANUAL=1 the test writes the new pictures into app/manual
// instead, for a person to look at and commit.
//
// The pictures are checked pixel for pixel where they were drawn: on Linux,
// by fontconfig's choice of the fonts the build installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTest>
#include <functional>
#include <memory>

#include "app/analysis_panel.h"
#include "app/machine_dialog.h"
#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

const QString kManual = QStringLiteral(ORVANE_SOURCE_DIR "/app/manual");

std::unique_ptr<MainWindow> OpenDesign(const QString& file, int lowerCurve) {
  auto window = std::make_unique<MainWindow>(std::make_unique<testing::FakeUserPrompts>());
  window->Files().LoadFile(kManual + "/designs/" + file);
  window->Page().lowerGraphCombo->setCurrentIndex(lowerCurve);
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Page().analysisPanel->Settled(); }));
  return window;
}

void ExpectManualPicture(const QString& name, const QImage& drawn) {
  SCOPED_TRACE(name.toStdString());
  const QString path = kManual + "/" + name;
  const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
  if (qEnvironmentVariableIntValue("ORVANE_UPDATE_MANUAL") == 1) {
    EXPECT_TRUE(image.save(path));
    return;
  }
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/manual");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(image.save(outDir + "/" + name));
  const QImage held(path);
  ASSERT_FALSE(held.isNull()) << "the manual has no " << name.toStdString();
  EXPECT_TRUE(held.convertToFormat(QImage::Format_RGB32) == image)
      << "the window changed: see " << (outDir + "/" + name).toStdString()
      << " and run the test with ORVANE_UPDATE_MANUAL=1";
}

TEST(ManualPictures, ShowTheWindowAsItIs) {
  {
    // The knife cam at 120 cycles/min with its limits, the acceleration below.
    const std::unique_ptr<MainWindow> window = OpenDesign(QStringLiteral("knife.orvane"), 1);
    ExpectManualPicture(QStringLiteral("window_knife.png"), window->grab().toImage());
    MachineDialog machine(window->Document().Profile(), window.get());
    machine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&machine));
    ExpectManualPicture(QStringLiteral("machine_dialog.png"), machine.grab().toImage());
  }
  {
    // Six points from a spreadsheet, closed by the periodic spline.
    const std::unique_ptr<MainWindow> window = OpenDesign(QStringLiteral("points.csv"), 0);
    auto* type = window->findChild<QComboBox*>(QStringLiteral("IDC_INTERPOLATION_TYPE"));
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(static_cast<int>(InterpolationType::SplinePeriodic));
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Page().analysisPanel->Settled(); }));
    ExpectManualPicture(QStringLiteral("window_points.png"), window->grab().toImage());
  }
}

}  // namespace
}  // namespace orvane
