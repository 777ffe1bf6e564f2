// The window's two graphs, configured by the window's own set-up, drawn with
// a hand-made profile and written to PNG for review; a few defining pixels
// are checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "app/graph_setup.h"
#include "graph/velora_ctrl.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

using testing::PixelAt;

constexpr int kWidth = testing::kWindowGraphWidth;
constexpr int kHeight = testing::kWindowGraphHeight;
constexpr COLORREF kFrame = testing::kFrameColour;

// Configures both graphs as the main window does, then plots a cam profile:
// a rise and return over a master range of 3600 with the entered points on it.
void ShowLikeTheWindow(CVeloraCtrl& position, CVeloraCtrl& velocity) {
  ConfigureGraphs(position, velocity);

  const double range = 3600.0;
  const double lift = 2500.0;
  const double pi = std::acos(-1.0);
  auto slave = [&](double p) { return lift * (1 - std::cos(2 * pi * p / range)) / 2; };
  auto speed = [&](double p) { return lift * pi / range * std::sin(2 * pi * p / range); };
  for (double master : {0.0, 600.0, 1200.0, 1800.0, 2700.0}) {
    position.PlotPoint(0, master, slave(master));
    position.PlotPoint(1, master, slave(master));
  }
  position.PlotPoint(0, range, 0.0);
  position.PlotPoint(1, range, 0.0);
  double top = 0, bottom = 0, vTop = 0, vBottom = 0;
  double p = 0.0;
  for (int k = 0; k < 1000; ++k, p += range / 1000.0) {
    position.PlotPoint(2, p, slave(p));
    velocity.PlotPoint(1, p, speed(p));
    top = std::max(top, slave(p));
    bottom = std::min(bottom, slave(p));
    vTop = std::max(vTop, speed(p));
    vBottom = std::min(vBottom, speed(p));
  }
  const double margin = (top - bottom) * 0.05;
  position.SetAxisRange(0.0, range, bottom - margin, top + margin);
  const double vMargin = (vTop - vBottom) * 0.05;
  velocity.SetAxisRange(0.0, range, vBottom - vMargin, vTop + vMargin);
}

TEST(WindowPictureTest, WritesThePositionAndVelocityGraphsForReview) {
  CVeloraCtrl position;
  CVeloraCtrl velocity;
  position.resize(kWidth, kHeight);
  velocity.resize(kWidth, kHeight);
  ShowLikeTheWindow(position, velocity);

  const QString dir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  const QImage positionImage = position.grab().toImage();
  const QImage velocityImage = velocity.grab().toImage();
  ASSERT_TRUE(positionImage.save(dir + QStringLiteral("/graph_position.png")));
  ASSERT_TRUE(velocityImage.save(dir + QStringLiteral("/graph_velocity.png")));

  // A few defining pixels of the position graph, in client coordinates.
  const QImage client = position.RenderClientImage();
  const PixelRect plot = position.PlotRect();
  EXPECT_EQ(PixelAt(client, 2, 2), kFrame);
  EXPECT_EQ(PixelAt(client, plot.left + 3, plot.top + 3), 0xFFFFFFu);
  // The cam point at master 1800 is the top of the curve: a blue diamond.
  const int x = plot.left + static_cast<int>(1800.0 / position.XScale());
  const CGraphElement& points = position.Element(0);
  const double s = (points.m_scaleMax - points.m_scaleMin) / (plot.bottom - plot.top);
  const int y = plot.bottom - static_cast<int>((2500.0 - points.m_scaleMin) / s);
  // The red curve, drawn after element 0, covers the diamond's centre; its
  // lower half stays blue.
  EXPECT_EQ(PixelAt(client, x, y), 0x0000FFu);
  EXPECT_EQ(PixelAt(client, x, y + 4), 0xFF0000u);
  EXPECT_EQ(PixelAt(client, x + 3, y + 4), 0xFFFFFFu);
  // The red curve crosses the middle of the master range at mid height.
  const int quarter = plot.left + static_cast<int>(900.0 / position.XScale());
  int red = 0;
  for (int row = plot.top; row < plot.bottom; ++row) red += PixelAt(client, quarter, row) == 0x0000FFu;
  EXPECT_GE(red, 2);
}

}  // namespace
}  // namespace orvane
