// Marks over the plot area: position marks at one master share one label,
// crowded marks are thinned, and levels draw dashed lines at their values.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "graph/element_geometry.h"
#include "graph/velora_ctrl.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

constexpr COLORREF kRed = 0x0000FF;

class MarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graph.resize(testing::kWindowGraphWidth, testing::kWindowGraphHeight);
    graph.SetPlotColor(0xFFFFFF);
    graph.SetAxisRange(0.0, 360.0, -100.0, 100.0);
  }
  QImage Picture() const { return graph.RenderImage(graph.contentsRect().size()); }
  // Columns of the plot area that hold a red pixel in the row just below the top.
  std::vector<int> RedColumns(const QImage& image, int row) const {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
      if (testing::PixelAt(image, x, row) == kRed) columns.push_back(x);
    return columns;
  }
  CVeloraCtrl graph;
};

TEST_F(MarksTest, MarksAtOneMasterShareOneLabel) {
  graph.SetMarkers({{90, 90, kRed, "velocity limit exceeded"}, {90, 90, kRed, "acceleration limit exceeded"},
                    {90, 90, kRed, "velocity limit exceeded"}});
  const QImage shared = Picture();
  graph.SetMarkers({{90, 90, kRed, "velocity limit exceeded, acceleration limit exceeded"}});
  EXPECT_EQ(Picture(), shared);
  graph.SetMarkers({{90, 90, kRed, "velocity limit exceeded"}, {90, 90, kRed, "acceleration limit exceeded"}});
  EXPECT_EQ(Picture(), shared);  // each text once
}

TEST_F(MarksTest, CrowdedMarksAreThinnedAndLabelsNeverOverprint) {
  std::vector<GraphMarker> many;
  for (int i = 0; i <= 360; ++i) many.push_back({i * 1.0, i * 1.0, kRed, "jerk limit exceeded"});
  graph.SetMarkers(many);
  const QImage image = Picture();
  const PlotMapping mapping = graph.MappingFor(graph.contentsRect().size());
  // Well below the labels: only the mark lines are red there.
  const std::vector<int> columns = RedColumns(image, mapping.plot.bottom - 10);
  ASSERT_FALSE(columns.empty());
  for (std::size_t i = 1; i < columns.size(); ++i) EXPECT_GE(columns[i] - columns[i - 1], kCrowdedSymbolSpacing);
  // The first label reads as it does alone: where the lines leave the plot
  // white, its cell holds exactly the pixels of that label, none over it.
  for (GraphMarker& m : many) m.text.clear();
  graph.SetMarkers(many);
  const QImage lines = Picture();
  graph.SetMarkers({many.front()});
  const QImage bare = Picture();
  graph.SetMarkers({{0, 0, kRed, "jerk limit exceeded"}});
  const QImage one = Picture();
  int compared = 0;
  for (int y = mapping.plot.top; y < mapping.plot.top + 16; ++y)
    for (int x = mapping.plot.left + 4; x < mapping.plot.left + 90; ++x) {
      if (testing::PixelAt(lines, x, y) != 0xFFFFFFu) continue;
      ++compared;
      EXPECT_EQ(testing::PixelAt(image, x, y), testing::PixelAt(one, x, y)) << x << ", " << y;
    }
  EXPECT_GT(compared, 300);
  EXPECT_NE(one, bare);
}

TEST_F(MarksTest, LevelsAreDashedLinesAtTheirValues) {
  const QImage plain = Picture();
  graph.SetLevels({{50.0, kRed}, {-50.0, kRed}, {500.0, kRed}});
  const QImage levels = Picture();
  const PlotMapping mapping = graph.MappingFor(graph.contentsRect().size());
  for (double value : {50.0, -50.0}) {
    const int y = mapping.MapY(value);
    int red = 0;
    for (int x = mapping.plot.left; x < mapping.plot.right; ++x) red += testing::PixelAt(levels, x, y) == kRed;
    EXPECT_GT(red, mapping.plot.Width() / 2);                 // dashes
    EXPECT_LT(red, mapping.plot.Width() - 10);                // with gaps
  }
  graph.SetLevels({});
  EXPECT_EQ(Picture(), plain);
}

}  // namespace
}  // namespace orvane
