// The window on a scaled screen: run with QT_SCALE_FACTOR=2 on a 1600 x 1000
// screen (its ctest entry sets both), where the template does not fit. The
// window takes the screen's free area, every control can be scrolled into
// view, by the keyboard too, and the graphs are drawn at device resolution.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/main_window.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

class ScaledScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    window = std::make_unique<MainWindow>(std::make_unique<testing::FakeUserPrompts>());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    scroller = window->findChild<QScrollArea*>("pageScroller");
    ASSERT_NE(scroller, nullptr);
  }

  TemplatePage& Page() { return window->Page(); }
  // The part of `control` the viewport shows is all of it, or as much as the viewport holds.
  bool Shown(const QWidget& control) {
    const QRect at(control.mapTo(scroller->viewport(), QPoint(0, 0)), control.size());
    return scroller->viewport()->rect().intersected(at).size() == at.size().boundedTo(scroller->viewport()->size());
  }

  std::unique_ptr<MainWindow> window;
  QScrollArea* scroller = nullptr;
};

TEST_F(ScaledScreenTest, ThePageOpensScrolledToItsTopLeft) {
  QApplication::processEvents();
  ASSERT_TRUE(scroller->horizontalScrollBar()->maximum() > 0 || scroller->verticalScrollBar()->maximum() > 0);
  EXPECT_EQ(scroller->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);
}

TEST_F(ScaledScreenTest, TheWindowFitsTheScreenAndEveryControlScrollsIntoView) {
  const QRect room = window->screen()->availableGeometry();
  EXPECT_TRUE(room.contains(window->frameGeometry())) << "screen " << room.width() << " x " << room.height();
  const QSize frame = window->frameGeometry().size() - window->size();
  EXPECT_LE(window->minimumSizeHint().width() + frame.width(), room.width());
  EXPECT_LE(window->minimumSizeHint().height() + frame.height(), room.height());
  // The page keeps the template: it scrolls rather than squeezes.
  EXPECT_EQ(Page().size(), Page().TemplateSize());
  ASSERT_LT(scroller->viewport()->height(), Page().height()) << "the screen holds the template: nothing to test";

  QWidget* const controls[] = {&Page().positionGraph, &Page().pointList,     &Page().velocityGraph,
                               Page().deleteButton,   &Page().rangeEdit,     &Page().masterEdit,
                               &Page().slaveEdit,     Page().clearAllButton, Page().addPointButton,
                               Page().setButton,      &Page().interpolationCombo, Page().saveButton,
                               Page().loadButton,     Page().machineButton,  Page().lowerGraphCombo,
                               Page().analysisPanel,  Page().readout,        Page().statusLine};
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    const QRect at(control->mapTo(&Page(), QPoint(0, 0)), control->size());
    scroller->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1, at.height() / 2 + 1);
    EXPECT_TRUE(Shown(*control));
  }

  // Tab brings each control it reaches into view, from the top of the page.
  scroller->ensureVisible(0, 0);
  Page().pointList.setFocus();
  for (int i = 0; i < 16; ++i) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    SCOPED_TRACE(focused->objectName().toStdString());
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_TRUE(Shown(*QApplication::focusWidget())) << QApplication::focusWidget()->objectName().toStdString();
  }
}

TEST_F(ScaledScreenTest, TheCurveIsDrawnAtDeviceResolution) {
  window->Document().Edit("points", [](DocumentState& next) {
    next.profile.points.InsertPoint(0.3, 1.0);
    next.profile.points.InsertPoint(0.6, -0.5);
    next.profile.interpolation = InterpolationType::SplineNatural;
  });
  CVeloraCtrl& upper = Page().positionGraph;
  const QImage picture = upper.grab().toImage();
  ASSERT_EQ(picture.devicePixelRatio(), 2.0);
  ASSERT_EQ(picture.size(), upper.size() * 2);
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(picture.save(outDir + "/scaled_screen_upper_graph.png"));
  EXPECT_TRUE(window->grab().toImage().save(outDir + "/scaled_screen_window.png"));
  // Some curve pixel differs from its partner in the 2 x 2 block a 1x picture
  // would be scaled up into.
  const QColor red(0xFF, 0, 0);
  int curve = 0, finer = 0;
  for (int y = 0; y + 1 < picture.height(); y += 2)
    for (int x = 0; x + 1 < picture.width(); x += 2) {
      const int reds = (picture.pixelColor(x, y) == red) + (picture.pixelColor(x + 1, y) == red) +
                       (picture.pixelColor(x, y + 1) == red) + (picture.pixelColor(x + 1, y + 1) == red);
      curve += reds > 0;
      finer += reds > 0 && reds < 4;
    }
  ASSERT_GT(curve, 100) << "no curve drawn";
  EXPECT_GT(finer, curve / 10);
}

}  // namespace
}  // namespace orvane
