// Grid lines, tick marks, axis lines and tick labels for 10, 7 and 1
// divisions. The plot area is 300 x 200 pixels at (50, 15) with data ranges
// 0..300 and 0..200, so one data unit is one pixel and the expected positions
// can be worked out in integers.
#include "graph/axis_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

constexpr int kLeft = 50;
constexpr int kTop = 15;
constexpr int kRight = 350;
constexpr int kBottom = 215;

AxisSetup AxesOver300By200(int xDivisions, int yDivisions) {
  AxisSetup s;
  s.xMin = 0.0;
  s.xMax = 300.0;
  s.yMin = 0.0;
  s.yMax = 200.0;
  s.xDivisions = xDivisions;
  s.yDivisions = yDivisions;
  s.mapping = PlotMapping::FromRange({kLeft, kTop, kRight, kBottom}, s.xMin, s.xMax, s.yMin, s.yMax);
  return s;
}

// Six pixels per character, 13 high: enough to see where labels are anchored.
TextExtent FakeMeasure(const std::string& text) {
  return text.empty() ? TextExtent{} : TextExtent{6 * static_cast<int>(text.size()), 13};
}

// Pixel of tick i of n over a 300-pixel axis, worked out in integers.
int MajorX(int i, int n) { return kLeft + 300 * i / n; }
int MajorY(int i, int n) { return kBottom - 200 * i / n; }

// Minor marks in the written order, (i * step) / 5: with 7 divisions minor 21
// comes out at 179.99999999999997, one pixel short of 300 * 21 / 35.
int MinorX(int i, int n) { return kLeft + static_cast<int>((i * (300.0 / n)) / 5); }
int MinorY(int i, int n) { return kBottom - static_cast<int>((i * (200.0 / n)) / 5); }

TEST(TickValueTest, AreComputedInTheWrittenOrder) {
  EXPECT_EQ(TickValue(6, 0.1, 0.0), 0.6000000000000001);
  EXPECT_EQ(TickValue(3, 0.1, 0.0), 0.30000000000000004);
  EXPECT_EQ(MinorTickValue(7, 0.5, 1.0), 1.7);
  EXPECT_EQ(LabelValues(0.0, 1.0, 10).size(), 11u);
  EXPECT_TRUE(LabelValues(0.0, 1.0, -3).empty());
}

struct DivisionCase {
  int divisions;
  std::size_t dotted;
  std::size_t centre;
  std::size_t majorPerEdge;
  std::size_t minorPerEdge;
};

const DivisionCase kDivisionCases[] = {
    {10, 9, 1, 9, 49},
    {7, 6, 0, 6, 34},
    {1, 0, 0, 0, 4},
};

TEST(GridLinesTest, DottedLinesAtInnerTicksAndACentreLineForEvenCounts) {
  for (const DivisionCase& c : kDivisionCases) {
    SCOPED_TRACE(c.divisions);
    const GridLines grid = ComputeGridLines(AxesOver300By200(c.divisions, c.divisions));
    ASSERT_EQ(grid.verticalDotted.size(), c.dotted);
    ASSERT_EQ(grid.horizontalDotted.size(), c.dotted);
    ASSERT_EQ(grid.verticalCentre.size(), c.centre);
    ASSERT_EQ(grid.horizontalCentre.size(), c.centre);
    for (std::size_t k = 0; k < c.dotted; ++k) {
      const int i = static_cast<int>(k) + 1;
      // From the bottom of the y range up to its top; from left to right.
      EXPECT_EQ(grid.verticalDotted[k], GdiSegment(MajorX(i, c.divisions), kBottom, MajorX(i, c.divisions), kTop));
      EXPECT_EQ(grid.horizontalDotted[k], GdiSegment(kLeft, MajorY(i, c.divisions), kRight, MajorY(i, c.divisions)));
    }
  }
  const GridLines ten = ComputeGridLines(AxesOver300By200(10, 10));
  EXPECT_EQ(ten.verticalCentre.front(), ten.verticalDotted[4]);
  EXPECT_EQ(ten.horizontalCentre.front(), ten.horizontalDotted[4]);
}

TEST(TickMarksTest, MajorAndMinorMarksOnAllFourEdgesPointInwards) {
  for (const DivisionCase& c : kDivisionCases) {
    SCOPED_TRACE(c.divisions);
    const std::vector<GdiSegment> marks = ComputeTickMarks(AxesOver300By200(c.divisions, c.divisions));
    const std::size_t perEdge = c.majorPerEdge + c.minorPerEdge;
    ASSERT_EQ(marks.size(), 4 * perEdge);
    const int n = c.divisions;
    std::size_t at = 0;
    // lineFor(position, length) gives the mark of one edge.
    auto expectEdge = [&](auto majorAt, auto minorAt, auto lineFor) {
      for (std::size_t k = 0; k < c.majorPerEdge; ++k, ++at)
        EXPECT_EQ(marks[at], lineFor(majorAt(static_cast<int>(k) + 1, n), 6)) << "major " << k;
      for (std::size_t k = 0; k < c.minorPerEdge; ++k, ++at)
        EXPECT_EQ(marks[at], lineFor(minorAt(static_cast<int>(k) + 1, n), 4)) << "minor " << k;
    };
    expectEdge(MajorX, MinorX, [](int x, int len) { return GdiSegment(x, kBottom, x, kBottom - len); });
    expectEdge(MajorX, MinorX, [](int x, int len) { return GdiSegment(x, kTop, x, kTop + len); });
    expectEdge(MajorY, MinorY, [](int y, int len) { return GdiSegment(kLeft, y, kLeft + len, y); });
    expectEdge(MajorY, MinorY, [](int y, int len) { return GdiSegment(kRight, y, kRight - len, y); });
  }
  const std::vector<GdiSegment> seven = ComputeTickMarks(AxesOver300By200(7, 7));
  EXPECT_EQ(seven[6 + 20].from.x(), kLeft + 179);  // bottom minor 21
}

TEST(TickMarksTest, EveryFifthMinorMarkLiesOnAMajorMark) {
  const std::vector<GdiSegment> marks = ComputeTickMarks(AxesOver300By200(10, 10));
  std::set<int> minorBottomXs;
  for (std::size_t k = 9; k < 9 + 49; ++k) minorBottomXs.insert(marks[k].from.x());
  for (std::size_t k = 0; k < 9; ++k) EXPECT_TRUE(minorBottomXs.count(marks[k].from.x())) << k;
}

TEST(AxisLinesTest, FrameThePlotAreaBottomLeftRightTop) {
  const std::array<GdiSegment, 4> axes = ComputeAxisLines(AxesOver300By200(10, 10));
  EXPECT_EQ(axes[0], GdiSegment(kLeft, kBottom, kRight, kBottom));
  EXPECT_EQ(axes[1], GdiSegment(kLeft, kBottom, kLeft, kTop));
  EXPECT_EQ(axes[2], GdiSegment(kRight, kBottom, kRight, kTop));
  EXPECT_EQ(axes[3], GdiSegment(kLeft, kTop, kRight, kTop));
}

TEST(TickLabelsTest, XLabelsAreCentredOnTheirTicksBelowThePlotArea) {
  for (const DivisionCase& c : kDivisionCases) {
    SCOPED_TRACE(c.divisions);
    const std::vector<TickLabel> labels = ComputeXTickLabels(AxesOver300By200(c.divisions, 10), FakeMeasure);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(c.divisions) + 1);
    for (int i = 0; i <= c.divisions; ++i) {
      const TickLabel& label = labels[i];
      const int half = label.extent.width / 2;
      EXPECT_EQ(label.topRight, QPoint(MajorX(i, c.divisions) + half, kBottom + 5)) << label.text;
    }
    EXPECT_EQ(labels.front().text, "0");
    EXPECT_EQ(labels.back().text, "300");
  }
  const std::vector<TickLabel> seven = ComputeXTickLabels(AxesOver300By200(7, 10), FakeMeasure);
  EXPECT_EQ(seven[1].text, "42.8571");
  EXPECT_EQ(seven[1].topRight, QPoint(92 + 21, 220));  // "42.8571" is 42 wide
}

TEST(TickLabelsTest, XLabelsOfTheUnitRangeReadAsShortDecimals) {
  AxisSetup s = AxesOver300By200(10, 10);
  s.xMax = 1.0;
  s.mapping = PlotMapping::FromRange({kLeft, kTop, kRight, kBottom}, 0.0, 1.0, 0.0, 200.0);
  std::vector<std::string> texts;
  for (const TickLabel& label : ComputeXTickLabels(s, FakeMeasure)) texts.push_back(label.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8",
                                             "0.9", "1"}));
}

std::vector<std::string> TextsOf(const std::vector<TickLabel>& labels) {
  std::vector<std::string> texts;
  for (const TickLabel& label : labels) texts.push_back(label.text);
  return texts;
}

// A range of 3.6e6 pulses over `pixels`: "%g" labels such as "1.08e+06" run
// together where the axis is short.
AxisSetup PulseAxis(int pixels) {
  AxisSetup s;
  s.xMax = 3.6e6;
  s.mapping = PlotMapping::FromRange({0, 0, pixels, 100}, 0.0, 3.6e6, 0.0, 1.0);
  return s;
}

TEST(TickLabelsTest, OverlappingXLabelsAreThinnedKeepingBothEnds) {
  struct Case {
    int pixels;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      // Six pixels a character: "1.08e+06" is 48 wide; ticks 60 apart fit.
      // One notation along the axis: 3.6e+05, not 360000.
      {600, {"0", "3.6e+05", "7.2e+05", "1.08e+06", "1.44e+06", "1.8e+06", "2.16e+06", "2.52e+06", "2.88e+06",
             "3.24e+06", "3.6e+06"}},
      {400, {"0", "7.2e+05", "1.44e+06", "2.16e+06", "2.88e+06", "3.6e+06"}},
      {150, {"0", "1.8e+06", "3.6e+06"}},
      {60, {"0", "3.6e+06"}},
      {20, {"0", "3.6e+06"}},  // even the two ends collide: they stay all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    const std::vector<TickLabel> all = ComputeXTickLabels(PulseAxis(c.pixels), FakeMeasure);
    const std::vector<TickLabel> kept = ThinOverlappingLabels(all);
    EXPECT_EQ(TextsOf(kept), c.texts);
    // A kept label stays exactly where it was.
    for (const TickLabel& label : kept) {
      const auto same = std::find_if(all.begin(), all.end(), [&](const TickLabel& a) { return a.text == label.text; });
      ASSERT_NE(same, all.end());
      EXPECT_EQ(label.topRight, same->topRight);
    }
    if (c.pixels < 60) continue;
    for (std::size_t i = 1; i < kept.size(); ++i)
      EXPECT_GE(kept[i].topRight.x() - kept[i].extent.width, kept[i - 1].topRight.x() + kMinLabelSpacing);
  }
}

TEST(TickLabelsTest, ThinningLeavesLabelsThatFitAlone) {
  AxisSetup s = AxesOver300By200(10, 10);
  const std::vector<TickLabel> all = ComputeXTickLabels(s, FakeMeasure);
  EXPECT_EQ(TextsOf(ThinOverlappingLabels(all)), TextsOf(all));
  // Seven divisions: the every-second choice would keep 0, 2, 4, 6 and the end
  // 7, which crowds 6; label 6 gives way to the end.
  std::vector<TickLabel> seven = ComputeXTickLabels(AxesOver300By200(7, 10), FakeMeasure);
  for (TickLabel& label : seven) label.extent.width = 41;  // ticks 42 or 43 apart: too close
  EXPECT_EQ(TextsOf(ThinOverlappingLabels(seven)),
            (std::vector<std::string>{"0", "85.7143", "171.429", "300"}));
}

// A short plot area (an export of a wide, low picture) piles ten y labels 13
// high into a block: they are thinned as the x labels are, both ends kept.
TEST(TickLabelsTest, OverlappingYLabelsAreThinnedKeepingBothEnds) {
  struct Case {
    int height;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {200, {"0.0000", "20.0000", "40.0000", "60.0000", "80.0000", "100.0000", "120.0000", "140.0000", "160.0000",
             "180.0000", "200.0000"}},
      {100, {"0.0000", "40.0000", "80.0000", "120.0000", "160.0000", "200.0000"}},
      {40, {"0.0000", "100.0000", "200.0000"}},
      {20, {"0.0000", "200.0000"}},
  };
  CGraphElement element;
  element.m_scaleMin = 0.0;
  element.m_scaleMax = 200.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    AxisSetup s = AxesOver300By200(10, 10);
    s.mapping = PlotMapping::FromRange({kLeft, kTop, kRight, kTop + c.height}, 0.0, 300.0, 0.0, 200.0);
    const std::vector<TickLabel> kept =
        ThinOverlappingLabels(ComputeYTickLabels(s, element, FakeMeasure), kMinLabelSpacing, LabelRun::Vertical);
    EXPECT_EQ(TextsOf(kept), c.texts);
    if (c.height < 40) continue;
    for (std::size_t i = 1; i < kept.size(); ++i)
      EXPECT_GE(kept[i - 1].topRight.y(), kept[i].topRight.y() + kept[i].extent.height + kMinLabelSpacing);
  }
}

TEST(TickLabelsTest, YLabelsShowTheElementScaleLeftOfThePlotArea) {
  CGraphElement element;
  element.m_scaleMin = -10.0;
  element.m_scaleMax = 10.0;  // 0.1 units per pixel over 200 pixels
  for (const DivisionCase& c : kDivisionCases) {
    SCOPED_TRACE(c.divisions);
    const std::vector<TickLabel> labels = ComputeYTickLabels(AxesOver300By200(10, c.divisions), element, FakeMeasure);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(c.divisions) + 1);
    for (int i = 0; i <= c.divisions; ++i) {
      // Right end 5 left of the plot area, centred (13 / 2 = 6) on the tick.
      EXPECT_EQ(labels[i].topRight, QPoint(kLeft - 5, MajorY(i, c.divisions) - 6)) << labels[i].text;
    }
    EXPECT_EQ(labels.front().text, "-10.0000");
    EXPECT_EQ(labels.back().text, "10.0000");
  }
  const std::vector<TickLabel> ten = ComputeYTickLabels(AxesOver300By200(10, 10), element, FakeMeasure);
  EXPECT_EQ(ten[5].text, "0.0000");
  EXPECT_EQ(ten[7].text, "4.0000");
}

TEST(TickLabelsTest, YLabelsFollowTheElementScaleNotTheGraphRange) {
  CGraphElement element;
  element.m_scaleMin = 5.0;
  element.m_scaleMax = 6.0;  // as after a refused range 5..5
  const std::vector<TickLabel> labels = ComputeYTickLabels(AxesOver300By200(10, 10), element, FakeMeasure);
  EXPECT_EQ(labels.front().text, "5.0000");
  EXPECT_EQ(labels[1].text, "5.1000");
  EXPECT_EQ(labels.back().text, "6.0000");
}

TEST(AxisGeometryTest, NonPositiveDivisionCountsDrawLittleAndEnd) {
  for (int n : {0, -1, -10}) {
    SCOPED_TRACE(n);
    const AxisSetup s = AxesOver300By200(n, n);
    const GridLines grid = ComputeGridLines(s);
    EXPECT_TRUE(grid.verticalDotted.empty());
    EXPECT_TRUE(grid.horizontalDotted.empty());
    EXPECT_TRUE(ComputeTickMarks(s).empty());
    EXPECT_LE(ComputeXTickLabels(s, FakeMeasure).size(), 1u);
  }
}

}  // namespace
}  // namespace orvane
