// The graph control's data model and plotting operations: construction
// defaults, SetAxisRange's acceptance test and element scales, the colour
// setter's range check, PlotPoint and ClearElement, and repaint requests.
#include "graph/velora_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

const COLORREF kDefaultColours[8] = {0xFFFFFF, 0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF};

TEST(GraphDefaultsTest, EveryElementStartsHiddenEmptyAndWithTheUnitScale) {
  const CVeloraCtrl graph;
  for (int i = 0; i < CVeloraCtrl::kElementCount; ++i) {
    SCOPED_TRACE(i);
    const CGraphElement& e = graph.Element(i);
    const COLORREF colour = i < 8 ? kDefaultColours[i] : 0x000000;
    EXPECT_FALSE(e.m_visible);
    EXPECT_FALSE(e.m_hasData);
    EXPECT_EQ(e.m_lineColor, colour);
    EXPECT_EQ(e.m_symbolColor, colour);
    EXPECT_EQ(e.m_lineType, LineType::Solid);
    EXPECT_EQ(e.m_lineWidth, 0);
    EXPECT_EQ(e.m_symbolType, SymbolType::None);
    EXPECT_EQ(e.m_dataMinY, 0.0);
    EXPECT_EQ(e.m_yOffset, 0.0);
    EXPECT_EQ(e.m_scaleMin, 0.0);
    EXPECT_EQ(e.m_scaleMax, 1.0);
    EXPECT_TRUE(e.m_points.empty());
  }
  EXPECT_THROW(graph.Element(24), std::out_of_range);
  EXPECT_THROW(graph.Element(-1), std::out_of_range);
}

TEST(GraphDefaultsTest, RangeDivisionsColourAndFrame) {
  const CVeloraCtrl graph;
  EXPECT_EQ(graph.XMin(), 0.0);
  EXPECT_EQ(graph.XMax(), 1.0);
  EXPECT_EQ(graph.YMin(), 0.0);
  EXPECT_EQ(graph.YMax(), 1.0);
  EXPECT_EQ(graph.XDivisions(), 10);
  EXPECT_EQ(graph.YDivisions(), 8);
  EXPECT_EQ(graph.PlotColor(), 0x000000u);
  EXPECT_EQ(graph.PlotRect(), PixelRect{});
  EXPECT_EQ(graph.ClientRect(), PixelRect{});
  // A sunken client edge two pixels wide around the drawing area.
  EXPECT_EQ(graph.frameShape(), QFrame::Panel);
  EXPECT_EQ(graph.frameShadow(), QFrame::Sunken);
  EXPECT_EQ(graph.lineWidth(), 2);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct AxisRangeCase {
  const char* name;
  double xMin, xMax, yMin, yMax;
  bool applied;
  double scaleMin, scaleMax;
};

TEST(SetAxisRangeTest, AcceptsOnlyOrderedDistinctPairsYetAlwaysSetsDivisionsAndScales) {
  const AxisRangeCase cases[] = {
      {"accepted", 0, 100, -10, 10, true, -10, 10},
      {"flat y: scale v..v+1", 0, 100, 5, 5, false, 5, 6},
      {"zero-width x", 0, 0, -10, 10, false, -10, 10},
      {"reversed y: swapped scale", 0, 100, 10, -10, false, -10, 10},
      {"reversed x", 100, 0, -10, 10, false, -10, 10},
      {"flat y at 0, as at start-up", 0, 1, 0, 0, false, 0, 1},
      // NaN compares false, so the negated tests let it through.
      {"NaN x passes", kNaN, 1, 0, 2, true, 0, 2},
  };
  for (const AxisRangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVeloraCtrl graph;
    graph.SetAxisRange(-1, 50, -2, 3);  // an earlier range that a refusal keeps
    graph.SetAxisRange(c.xMin, c.xMax, c.yMin, c.yMax);
    const double expected[4] = {c.applied ? c.xMin : -1, c.applied ? c.xMax : 50, c.applied ? c.yMin : -2,
                                c.applied ? c.yMax : 3};
    const double actual[4] = {graph.XMin(), graph.XMax(), graph.YMin(), graph.YMax()};
    for (int k = 0; k < 4; ++k) {
      if (std::isnan(expected[k]))
        EXPECT_TRUE(std::isnan(actual[k])) << k;
      else
        EXPECT_EQ(actual[k], expected[k]) << k;
    }
    EXPECT_EQ(graph.XDivisions(), 10);
    EXPECT_EQ(graph.YDivisions(), 10);
    for (int i = 0; i < CVeloraCtrl::kElementCount; ++i) {
      EXPECT_EQ(graph.Element(i).m_scaleMin, c.scaleMin) << i;
      EXPECT_EQ(graph.Element(i).m_scaleMax, c.scaleMax) << i;
    }
  }
}

TEST(SetAxisRangeTest, ARefusedRangeStillMovesTheYDivisionsOfANewControlTo10) {
  CVeloraCtrl graph;
  graph.SetAxisRange(0, 100, 5, 5);
  EXPECT_EQ(graph.YMax(), 1.0);
  EXPECT_EQ(graph.YDivisions(), 10);
}

TEST(SetElementColorTest, RefusesIndicesOutsideTheTableAsUnsigned16Bit) {
  for (short index : {short(24), short(-1), short(-32768), short(32767)}) {
    SCOPED_TRACE(index);
    CVeloraCtrl graph;
    EXPECT_EQ(graph.SetElementColor(index, 0x123456), -1);
    for (int i = 0; i < CVeloraCtrl::kElementCount; ++i) {
      EXPECT_EQ(graph.Element(i).m_lineColor, i < 8 ? kDefaultColours[i] : 0u);
      EXPECT_EQ(graph.Element(i).m_lineWidth, 0);
    }
  }
}

TEST(SetElementColorTest, SetsBothColoursAndReplacesTheWidthWith1) {
  for (short index : {short(0), short(3), short(23)}) {
    SCOPED_TRACE(index);
    CVeloraCtrl graph;
    graph.SetElementLineWidth(index, 5);
    EXPECT_EQ(graph.SetElementColor(index, 0x123456), 0);
    EXPECT_EQ(graph.Element(index).m_lineColor, 0x123456u);
    EXPECT_EQ(graph.Element(index).m_symbolColor, 0x123456u);
    EXPECT_EQ(graph.Element(index).m_lineWidth, 1);
  }
}

TEST(ElementSettersTest, ChangeOnlyTheirOwnMember) {
  CVeloraCtrl graph;
  graph.SetElementVisible(4, true);
  graph.SetElementLineWidth(4, 7);
  graph.SetElementSymbolType(4, 3);
  graph.SetPlotColor(0xFFFFFF);
  const CGraphElement& e = graph.Element(4);
  EXPECT_TRUE(e.m_visible);
  EXPECT_EQ(e.m_lineWidth, 7);
  EXPECT_EQ(e.m_symbolType, SymbolType::Diamond);
  EXPECT_EQ(e.m_lineColor, 0x00FF00u);
  EXPECT_EQ(graph.PlotColor(), 0xFFFFFFu);
  EXPECT_FALSE(graph.Element(3).m_visible);
}

TEST(ElementSettersTest, OutOfRangeIndicesAreIgnored) {
  CVeloraCtrl graph;
  for (short index : {short(-1), short(24), short(1000)}) {
    graph.PlotPoint(index, 1, 2);
    graph.ClearElement(index);
    graph.SetElementVisible(index, true);
    graph.SetElementLineWidth(index, 3);
    graph.SetElementSymbolType(index, 3);
  }
  for (int i = 0; i < CVeloraCtrl::kElementCount; ++i) EXPECT_TRUE(graph.Element(i).m_points.empty());
}

TEST(PlotPointTest, AppendsInOrderAndTracksTheSmallestY) {
  CVeloraCtrl graph;
  graph.PlotPoint(2, 0.0, 3.0);
  EXPECT_TRUE(graph.Element(2).m_hasData);
  EXPECT_EQ(graph.Element(2).m_dataMinY, 0.0);  // never above 0
  graph.PlotPoint(2, 1.0, -4.0);
  graph.PlotPoint(2, 2.0, -1.0);
  const CGraphElement& e = graph.Element(2);
  ASSERT_EQ(e.m_points.size(), 3u);
  EXPECT_EQ(e.m_points[0].m_x, 0.0);
  EXPECT_EQ(e.m_points[1].m_y, -4.0);
  EXPECT_EQ(e.m_points[2].m_x, 2.0);
  EXPECT_EQ(e.m_dataMinY, -4.0);
  EXPECT_FALSE(graph.Element(1).m_hasData);
}

// Setting an element's points at once leaves it as clearing it and plotting
// them one by one does: points, smallest y (never reset), whether it has data.
TEST(SetElementPointsTest, LeavesTheElementAsClearingAndPlottingOneByOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using Points = std::vector<CElementPoint>;
  struct Case {
    const char* name;
    Points before, points;
  };
  const Case cases[] = {
      {"into an empty element", {}, {{0, 1}, {1, -2}, {2, 3}}},
      {"none", {{0, -1}}, {}},
      {"fewer than before", {{0, 1}, {1, 2}, {2, 3}, {3, -7}}, {{5, 4}}},
      {"more than before", {{0, 1}}, {{0, 1}, {1, 2}, {2, -0.5}, {3, 4}, {4, 5}}},
      {"not numbers and infinities", {{0, 1}}, {{0, nan}, {nan, -2}, {2, -HUGE_VAL}, {3, HUGE_VAL}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied from a span, taken over as a vector, and shared with another
    // element that holds them (element 5), with and without points before.
    CVeloraCtrl oneByOne, copied, taken, shared, sharedTwice;
    for (CVeloraCtrl* graph : {&oneByOne, &copied, &taken, &shared, &sharedTwice})
      for (const CElementPoint& p : c.before) graph->PlotPoint(3, p.m_x, p.m_y);
    oneByOne.ClearElement(3);
    for (const CElementPoint& p : c.points) oneByOne.PlotPoint(3, p.m_x, p.m_y);
    copied.SetElementPoints(3, c.points);
    taken.SetElementPoints(3, Points(c.points));
    for (CVeloraCtrl* graph : {&shared, &sharedTwice}) {
      graph->SetElementPoints(5, c.points);
      graph->ShareElementPoints(3, 5);
    }
    sharedTwice.ShareElementPoints(3, 5);
    const CGraphElement& expected = oneByOne.Element(3);
    for (const CVeloraCtrl* graph : {&copied, &taken, &shared, &sharedTwice}) {
      const CGraphElement& actual = graph->Element(3);
      ASSERT_EQ(actual.m_points.size(), expected.m_points.size());
      for (std::size_t i = 0; i < expected.m_points.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.m_points[i].m_x), std::bit_cast<std::uint64_t>(expected.m_points[i].m_x));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.m_points[i].m_y), std::bit_cast<std::uint64_t>(expected.m_points[i].m_y));
      }
      EXPECT_EQ(actual.m_dataMinY, expected.m_dataMinY);
      EXPECT_EQ(actual.m_hasData, expected.m_hasData);
    }
  }
  CVeloraCtrl graph;
  graph.SetElementPoints(24, std::vector<CElementPoint>{{1, 2}});  // out of range: ignored
  graph.SetElementPoints(-1, std::vector<CElementPoint>{{1, 2}});
  for (int i = 0; i < CVeloraCtrl::kElementCount; ++i) EXPECT_TRUE(graph.Element(i).m_points.empty());
}

// Two elements sharing their points each stay as they are when the other is
// written, by every setter.
TEST(ShareElementPointsTest, AWriteToEitherLeavesTheOtherAsItWas) {
  using Points = std::vector<CElementPoint>;
  const Points points{{0, 1}, {1, -2}, {2, 3}};
  const auto pointsOf = [](const CVeloraCtrl& graph, int element) {
    const std::vector<CElementPoint>& p = graph.Element(element).m_points;
    std::vector<std::pair<double, double>> xy;
    for (const CElementPoint& q : p) xy.emplace_back(q.m_x, q.m_y);
    return xy;
  };
  const std::vector<std::pair<double, double>> before{{0, 1}, {1, -2}, {2, 3}};
  struct Case {
    const char* name;
    void (*write)(CVeloraCtrl&, short);
  };
  const Case cases[] = {
      {"plot a point", [](CVeloraCtrl& g, short e) { g.PlotPoint(e, 9, 9); }},
      {"set fewer points", [](CVeloraCtrl& g, short e) { g.SetElementPoints(e, Points{{7, 7}}); }},
      {"set as many from a span",
       [](CVeloraCtrl& g, short e) {
         const Points other{{4, 4}, {5, 5}, {6, 6}};
         g.SetElementPoints(e, std::span<const CElementPoint>(other));
       }},
      {"clear", [](CVeloraCtrl& g, short e) { g.ClearElement(e); }},
  };
  for (const Case& c : cases) {
    for (short written : {short(0), short(1)}) {
      SCOPED_TRACE(std::string(c.name) + (written == 0 ? " into the first" : " into the copy"));
      CVeloraCtrl graph;
      graph.SetElementPoints(0, points);
      graph.ShareElementPoints(1, 0);
      ASSERT_TRUE(graph.Element(1).m_points.SharesWith(graph.Element(0).m_points));
      c.write(graph, written);
      EXPECT_EQ(pointsOf(graph, 1 - written), before);
      EXPECT_TRUE(graph.Element(1 - written).m_hasData);
      EXPECT_NE(pointsOf(graph, written), before);
    }
  }
  CVeloraCtrl graph;
  graph.SetElementPoints(0, points);
  graph.ShareElementPoints(24, 0);  // out of range: ignored
  graph.ShareElementPoints(1, -1);
  EXPECT_TRUE(graph.Element(1).m_points.empty());
}

TEST(ClearElementTest, EmptiesTheElementButKeepsItsSettingsAndSmallestY) {
  CVeloraCtrl graph;
  graph.SetElementVisible(1, true);
  graph.SetElementColor(1, 0x0000FF);
  graph.SetAxisRange(0, 1, -5, 5);
  graph.PlotPoint(1, 0.0, -3.0);
  graph.ClearElement(1);
  const CGraphElement& e = graph.Element(1);
  EXPECT_FALSE(e.m_hasData);
  EXPECT_TRUE(e.m_points.empty());
  EXPECT_TRUE(e.m_visible);
  EXPECT_EQ(e.m_lineColor, 0x0000FFu);
  EXPECT_EQ(e.m_lineWidth, 1);
  EXPECT_EQ(e.m_scaleMin, -5.0);
  EXPECT_EQ(e.m_dataMinY, -3.0);  // never reset
  // Positive points never move it.
  graph.PlotPoint(1, 0.0, 2.0);
  EXPECT_EQ(graph.Element(1).m_dataMinY, -3.0);
  CVeloraCtrl fresh;
  fresh.PlotPoint(1, 0.0, 2.0);
  fresh.ClearElement(1);
  fresh.PlotPoint(1, 0.0, 7.0);
  EXPECT_EQ(fresh.Element(1).m_dataMinY, 0.0);
}

// Counts the paints a shown control receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(RepaintTest, OperationsAskForAPaintAndManyOfThemLeadToOne) {
  CVeloraCtrl graph;
  graph.resize(200, 150);
  graph.show();
  QApplication::processEvents();
  PaintCounter counter;
  graph.installEventFilter(&counter);

  for (int i = 0; i < 2000; ++i) graph.PlotPoint(2, i / 2000.0, i % 7);
  graph.SetAxisRange(0, 1, 0, 7);
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);

  const auto paintsAfter = [&](auto operation) {
    counter.paints = 0;
    operation();
    QApplication::processEvents();
    return counter.paints;
  };
  EXPECT_EQ(paintsAfter([&] { graph.ClearElement(2); }), 1);
  EXPECT_EQ(paintsAfter([&] { graph.SetElementPoints(2, std::vector<CElementPoint>(5000, {0.5, 1.0})); }), 1);
  EXPECT_EQ(paintsAfter([&] { graph.SetPlotColor(0xFFFFFF); }), 1);
  EXPECT_EQ(paintsAfter([&] { graph.SetElementColor(2, 0xFF); }), 1);
  EXPECT_EQ(paintsAfter([&] { graph.SetElementVisible(2, true); }), 1);
  EXPECT_EQ(paintsAfter([&] { graph.SetElementLineWidth(2, 2); }), 1);
  EXPECT_EQ(paintsAfter([&] { graph.SetElementSymbolType(2, 1); }), 1);
  EXPECT_EQ(paintsAfter([] {}), 0);
}

TEST(YLabelWidthTest, AMinimumWidthMovesOnlyTheLeftEdgeOfTheNarrowerGraph) {
  CVeloraCtrl narrow, wide;
  for (CVeloraCtrl* graph : {&narrow, &wide}) graph->resize(300, 200);
  narrow.SetAxisRange(0, 1, 0, 1);          // "0.0000" .. "1.0000"
  wide.SetAxisRange(0, 1, -12345.0, 12345.0);  // "-12345.0000"
  ASSERT_GT(wide.YLabelWidth(), narrow.YLabelWidth());
  narrow.RenderClientImage();
  wide.RenderClientImage();
  const PixelRect alone = narrow.PlotRect();
  ASSERT_LT(alone.left, wide.PlotRect().left);

  narrow.SetMinimumYLabelWidth(wide.YLabelWidth());
  narrow.RenderClientImage();
  EXPECT_EQ(narrow.PlotRect().left, wide.PlotRect().left);
  EXPECT_EQ(narrow.PlotRect().right, alone.right);
  EXPECT_EQ(narrow.PlotRect().top, alone.top);

  // A minimum below the graph's own labels changes nothing.
  wide.SetMinimumYLabelWidth(1);
  const PixelRect before = wide.PlotRect();
  wide.RenderClientImage();
  EXPECT_EQ(wide.PlotRect(), before);
}

}  // namespace
}  // namespace orvane
