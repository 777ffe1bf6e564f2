// Clamping, the edge rule, the segments and bars of every line type, symbol
// positions and symbol shapes, all in pixels.
#include "graph/element_geometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "graph/pixel_stamp.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

// Clip rectangle of a 100 x 80 plot area at (10, 10) and a line width of 2.
const PixelRect kPlot{10, 10, 110, 90};
const PixelRect kClip{12, 12, 108, 88};

TEST(ClipRectTest, IsThePlotAreaShrunkByTheLineWidth) {
  // The width is added to left and top and taken from right and bottom: 10 + 2 = 12, 110 - 2 = 108
  // and 90 - 2 = 88.
  EXPECT_EQ(ClipRect(kPlot, 2), kClip);
  EXPECT_EQ(ClipRect(kPlot, 0), kPlot);
  // Wider than half the area: inside out.
  EXPECT_EQ(ClipRect(kPlot, 60), (PixelRect{70, 70, 50, 30}));
  // Widths at the ends of int stay clear of overflow.
  EXPECT_GT(ClipRect(kPlot, INT_MAX).left, ClipRect(kPlot, INT_MAX).right);
  // Only the far side of 2^21 is asked for, not an exact value, because plain arithmetic such as
  // 110 - INT_MIN would overflow an int. The result has to be limited yet stay well outside the
  // plot area.
  EXPECT_LT(ClipRect(kPlot, INT_MIN).left, -(1 << 21));
  EXPECT_GT(ClipRect(kPlot, INT_MIN).right, 1 << 21);
}

// All four limits are inclusive, so (108, 88) is kept as it is. Each axis is limited by itself:
// (-5, -5) goes to the corner (12, 12), and a point above the plot keeps its x.
TEST(ClampToClipTest, PutsOutsidePointsOnTheNearestEdge) {
  const struct {
    QPoint in;
    QPoint out;
  } cases[] = {
      {{50, 50}, {50, 50}},       {{0, 50}, {12, 50}},      {{200, 50}, {108, 50}},
      {{50, -900}, {50, 12}},     {{50, 900}, {50, 88}},    {{-5, -5}, {12, 12}},
      {{108, 88}, {108, 88}},     {{1 << 22, -(1 << 22)}, {108, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    EXPECT_EQ(ClampToClip(c.in, kClip), c.out);
  }
}

// With left 70 beyond right 50 and top 70 beyond bottom 30 no point can satisfy both limits, so
// the order in which they are applied decides. Left must win over right and bottom over top: x =
// 500 is first cut to 50, then raised to 70, and y = 0 is first raised to 70, then cut to 30.
TEST(ClampToClipTest, AnInsideOutRectanglePutsEveryPointOnLeftAndBottom) {
  const PixelRect inverted{70, 70, 50, 30};
  for (QPoint p : {QPoint(0, 0), QPoint(60, 50), QPoint(500, 500)})
    EXPECT_EQ(ClampToClip(p, inverted), QPoint(70, 30));
}

// Both points must lie on the same edge. Equal coordinates alone are not enough, as the inside
// point paired with itself shows, and neither are two points on different edges. Line segments and
// symbols both depend on this rule to leave out runs that were clamped flat against the clip
// rectangle.
TEST(EdgeRuleTest, PairsOnOneEdgeAreRecognised) {
  const struct {
    QPoint previous;
    QPoint current;
    bool onOneEdge;
  } cases[] = {
      {{12, 30}, {12, 60}, true},    // both on the left edge
      {{108, 30}, {108, 60}, true},  // right
      {{20, 12}, {90, 12}, true},    // top
      {{20, 88}, {90, 88}, true},    // bottom
      {{12, 12}, {12, 12}, true},    // a corner paired with itself
      {{12, 30}, {40, 12}, false},   // left, then top: different edges
      {{40, 50}, {40, 12}, false},   // into the edge
      {{40, 12}, {60, 50}, false},   // back out
      {{40, 50}, {40, 50}, false},   // inside, paired with itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.previous) + " " + ::testing::PrintToString(c.current));
    EXPECT_EQ(OnOneEdge(c.previous, c.current, kClip), c.onOneEdge);
  }
}

TEST(BaselineTest, BarsAreLimitedBothWaysDropLinesOnlyAtTheBottom) {
  EXPECT_EQ(BarBaseline(50, kClip), 50);
  EXPECT_EQ(BarBaseline(200, kClip), 88);
  EXPECT_EQ(BarBaseline(-200, kClip), 12);
  EXPECT_EQ(DropBaseline(200, kClip), 88);
  // Unlike a bar, a drop line keeps a baseline above the clip rectangle, so code that uses this
  // value must not assume that it lies inside kClip.
  EXPECT_EQ(DropBaseline(-200, kClip), -200);
}

TEST(MapAndClampTest, MapsThroughTheElementScaleAndClamps) {
  // One x unit is one pixel here, as 100 units span 100 pixels. The y range 0..1 given to the
  // mapping must not matter: the element's own scale of 0..80 over 80 pixels puts y = 40 at 90 -
  // 40 = 50.
  const PlotMapping mapping = PlotMapping::FromRange(kPlot, 0.0, 100.0, 0.0, 1.0);
  CGraphElement element;
  element.m_scaleMin = 0.0;
  element.m_scaleMax = 80.0;
  // The last two points go through the limits of the pixel conversion. The huge values end up on
  // the right and bottom edges, while a point that is not a number maps to the lower left corner
  // (10, 90) of the plot area and is then clamped to (12, 88).
  element.m_points = {{0.0, 0.0}, {50.0, 40.0}, {1e300, -1e300}, {std::nan(""), std::nan("")}};
  const std::vector<QPoint> pixels = MapAndClamp(mapping, element, kClip);
  EXPECT_EQ(pixels, (std::vector<QPoint>{{12, 88}, {60, 50}, {108, 88}, {12, 88}}));
}

// Symbols placed straight from the points are those placed from their
// mapped and clamped copy: edges, repeats, points off the plot, not numbers.
TEST(SymbolCentresTest, AreTheCentresOfTheMappedAndClampedPoints) {
  const PlotMapping mapping = PlotMapping::FromRange(kPlot, 0.0, 100.0, 0.0, 1.0);
  const double nan = std::nan("");
  using Points = std::vector<CElementPoint>;
  // In the fourth case the first three points all fall on pixel (20, 50), since 10.2 and 40.1 are
  // truncated, and the next two are clamped to neighbouring pixels of the top edge. The fifth case
  // starts with two points on the left edge, has two in a row on the right edge and ends on the
  // bottom edge.
  const Points cases[] = {
      {},
      {{50.0, 40.0}},
      {{0.0, 0.0}, {50.0, 40.0}, {1e300, -1e300}, {nan, nan}},
      {{10.0, 40.0}, {10.0, 40.0}, {10.2, 40.1}, {30.0, 90.0}, {31.0, 95.0}, {60.0, 40.0}},
      {{-5.0, 10.0}, {-4.0, 20.0}, {5.0, 20.0}, {150.0, 20.0}, {160.0, 30.0}, {70.0, -10.0}},
  };
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(c);
    CGraphElement element;
    element.m_scaleMin = 0.0;
    element.m_scaleMax = 80.0;
    for (const CElementPoint& p : cases[c]) element.m_points.Own().push_back(p);
    // The two-step path serves as the reference, so a change to the rules for symbols has to be
    // made in both paths to keep this equal.
    EXPECT_EQ(SymbolCentres(mapping, element, kClip), ComputeSymbolCentres(MapAndClamp(mapping, element, kClip), kClip));
  }
}

using Lines = std::vector<GdiSegment>;

TEST(ElementLineTest, SolidLineJoinsConsecutivePoints) {
  // The last argument is the baseline, which leaves no trace in a solid line.
  const ElementLineGeometry g = ComputeElementLine({{20, 50}, {40, 30}, {60, 70}}, kClip, LineType::Solid, 88);
  // The first point joined to itself draws nothing.
  EXPECT_EQ(g.segments, (Lines{{20, 50, 40, 30}, {40, 30, 60, 70}}));
  EXPECT_TRUE(g.bars.empty());
}

TEST(ElementLineTest, StepTypesTurnAtTheCorner) {
  // A clip rectangle this wide keeps both points off its edges, so neither clamping nor the edge
  // rule affects the corner. With kClip, x = 10 would lie outside.
  const PixelRect wide{0, 0, 200, 200};
  const std::vector<QPoint> points{{10, 40}, {30, 20}};
  // Type 6: horizontal first. Type 7: vertical first, a stroke from (10, 40)
  // to (10, 20), then a horizontal one to (30, 20).
  EXPECT_EQ(ComputeElementLine(points, wide, LineType::StepHorizontalFirst, 200).segments,
            (Lines{{10, 40, 30, 40}, {30, 40, 30, 20}}));
  EXPECT_EQ(ComputeElementLine(points, wide, LineType::StepVerticalFirst, 200).segments,
            (Lines{{10, 40, 10, 20}, {10, 20, 30, 20}}));
}

TEST(ElementLineTest, BarsReachFromThePreviousPointDownToTheBaseline) {
  // A bar takes its left side and its top from the previous point, and only its right side from
  // the current one. The y of the last point, 70, therefore appears in no bar.
  const ElementLineGeometry g = ComputeElementLine({{20, 50}, {40, 30}, {60, 70}}, kClip, LineType::Bar, 80);
  EXPECT_TRUE(g.segments.empty());
  // The first bar has zero width and is left out.
  ASSERT_EQ(g.bars.size(), 2u);
  EXPECT_EQ(g.bars[0], (PixelRect{20, 50, 40, 80}));
  EXPECT_EQ(g.bars[1], (PixelRect{40, 30, 60, 80}));
  // A baseline below the clip rectangle is limited to its bottom.
  EXPECT_EQ(ComputeElementLine({{20, 50}, {40, 30}}, kClip, LineType::Bar, 500).bars.back().bottom, 88);
}

TEST(ElementLineTest, DropLinesGoDownFromEveryPointIncludingTheFirst) {
  // The order is part of the result: the first point adds only its drop line, and each later one
  // adds the joining segment before its own drop line.
  const ElementLineGeometry g = ComputeElementLine({{20, 50}, {40, 30}}, kClip, LineType::Drop, 80);
  EXPECT_EQ(g.segments, (Lines{{20, 50, 20, 80}, {20, 50, 40, 30}, {40, 30, 40, 80}}));
  // A baseline above the clip rectangle stays where it is.
  EXPECT_EQ(ComputeElementLine({{20, 50}}, kClip, LineType::Drop, -40).segments, (Lines{{20, 50, 20, -40}}));
}

TEST(ElementLineTest, PointsSharingAPixelAddNothingTwice) {
  const std::vector<QPoint> points{{20, 50}, {20, 50}, {20, 50}, {40, 30}, {40, 30}};
  // A repeated pixel adds neither a joining segment nor a second drop line, so five points give
  // the same three segments as the two distinct ones.
  EXPECT_EQ(ComputeElementLine(points, kClip, LineType::Drop, 80).segments,
            (Lines{{20, 50, 20, 80}, {20, 50, 40, 30}, {40, 30, 40, 80}}));
  // Of the five pairs, counting the first point with itself, only (20, 50) to (40, 30) has any
  // width.
  EXPECT_EQ(ComputeElementLine(points, kClip, LineType::Bar, 80).bars.size(), 1u);
  EXPECT_EQ(ComputeSymbolCentres(points, kClip), (std::vector<QPoint>{{20, 50}, {40, 30}}));
}

TEST(ElementLineTest, ASinglePointDrawsNoSegment) {
  // Drop is missing from this list because a single point does get its drop line there.
  for (LineType type : {LineType::Solid, LineType::Dash, LineType::StepHorizontalFirst, LineType::StepVerticalFirst,
                        LineType::Bar}) {
    SCOPED_TRACE(static_cast<int>(type));
    const ElementLineGeometry g = ComputeElementLine({{20, 50}}, kClip, type, 80);
    EXPECT_TRUE(g.segments.empty());
    EXPECT_TRUE(g.bars.empty());
  }
}

TEST(ElementLineTest, APointAboveThePlotAreaIsReachedOnTheTopEdge) {
  // Clamped: (40, -500) lies at (40, 12).
  const std::vector<QPoint> points{{20, 50}, ClampToClip({40, -500}, kClip), {60, 50}};
  EXPECT_EQ(ComputeElementLine(points, kClip, LineType::Solid, 88).segments,
            (Lines{{20, 50, 40, 12}, {40, 12, 60, 50}}));
  EXPECT_EQ(ComputeSymbolCentres(points, kClip), (std::vector<QPoint>{{20, 50}, {40, 12}, {60, 50}}));
}

TEST(ElementLineTest, ARunBeyondOneEdgeIsNotDrawnAlongTheEdge) {
  // The pairs (30, 12) to (40, 12) and (40, 12) to (50, 12) lie on the top edge and are skipped.
  // The segments into and out of the run have one end inside and stay.
  const std::vector<QPoint> points{{20, 50}, {30, 12}, {40, 12}, {50, 12}, {60, 50}};
  EXPECT_EQ(ComputeElementLine(points, kClip, LineType::Solid, 88).segments,
            (Lines{{20, 50, 30, 12}, {50, 12, 60, 50}}));
  // Only the first of the run gets a symbol.
  EXPECT_EQ(ComputeSymbolCentres(points, kClip), (std::vector<QPoint>{{20, 50}, {30, 12}, {60, 50}}));
  // Along the edge a drop line still comes down from each point.
  EXPECT_EQ(ComputeElementLine(points, kClip, LineType::Drop, 80).segments.size(), 2u + 5u);
}

TEST(ElementLineTest, AFirstPointOnAnEdgeGetsNoSymbolAndNoSegmentLeavesThePlotArea) {
  // The first point is paired with itself. Clamped to (12, 50) it makes a pair on the left edge,
  // which the edge rule rejects as a symbol. The segment to (40, 50) is still drawn because its
  // other end is inside.
  const std::vector<QPoint> points{ClampToClip({-100, 50}, kClip), {40, 50}};
  EXPECT_EQ(ComputeSymbolCentres(points, kClip), (std::vector<QPoint>{{40, 50}}));
  EXPECT_EQ(ComputeElementLine(points, kClip, LineType::Solid, 88).segments, (Lines{{12, 50, 40, 50}}));
}

TEST(ElementLineTest, AnInsideOutClipRectangleDrawsNothing) {
  const PixelRect inverted{70, 70, 50, 30};
  std::vector<QPoint> points;
  // All three points collapse to (70, 30). Without any distance between them there is no segment,
  // and as x = 70 equals the left edge, each pair counts as lying on one edge and gets no symbol.
  for (QPoint p : {QPoint(20, 50), QPoint(40, 30), QPoint(60, 70)}) points.push_back(ClampToClip(p, inverted));
  EXPECT_TRUE(ComputeElementLine(points, inverted, LineType::Solid, 88).segments.empty());
  EXPECT_TRUE(ComputeSymbolCentres(points, inverted).empty());
}

TEST(SymbolShapeTest, VerticesOfEveryPolygonSymbol) {
  // The centre has different x and y values so that swapped coordinates show up. The vertex order
  // is compared too, because the polygons are checked for equality and not for covering the same
  // area. The base of the left triangle stands at R - 1 = 105, so it is not the mirror image of
  // the right one, whose base is at L = 94.
  const QPoint c(100, 50);
  // r = 6: L 94, T 44, R 106, B 56, h 3.
  const struct {
    SymbolType type;
    std::vector<QPolygon> polygons;
  } cases[] = {
      {SymbolType::Diamond, {QPolygon({{100, 44}, {106, 50}, {100, 56}, {94, 50}})}},
      {SymbolType::Triangles,
       {QPolygon({{100, 44}, {103, 53}, {97, 56}}), QPolygon({{94, 47}, {103, 50}, {106, 56}}),
        QPolygon({{97, 47}, {106, 47}, {97, 56}})}},
      {SymbolType::TriangleDown, {QPolygon({{94, 44}, {106, 44}, {100, 56}})}},
      {SymbolType::TriangleUp, {QPolygon({{100, 44}, {106, 56}, {94, 56}})}},
      {SymbolType::TriangleLeft, {QPolygon({{105, 44}, {94, 50}, {105, 56}})}},
      {SymbolType::TriangleRight, {QPolygon({{94, 44}, {106, 50}, {94, 56}})}},
  };
  for (const auto& c2 : cases) {
    SCOPED_TRACE(static_cast<int>(c2.type));
    const SymbolShape shape = MakeSymbolShape(c2.type, c, 6);
    EXPECT_EQ(shape.kind, SymbolShape::Kind::Polygons);
    EXPECT_EQ(shape.polygons, c2.polygons);
  }
  EXPECT_EQ(MakeSymbolShape(SymbolType::Circle, c, 6).kind, SymbolShape::Kind::Ellipse);
  EXPECT_EQ(MakeSymbolShape(SymbolType::Square, c, 6).box, (PixelRect{94, 44, 106, 56}));
  // Codes beyond the table draw nothing.
  EXPECT_EQ(MakeSymbolShape(static_cast<SymbolType>(9), c, 6).kind, SymbolShape::Kind::None);
  // A negative code needs the same guard as one past the end, so a check of the upper bound alone
  // on a signed value would not do.
  EXPECT_EQ(MakeSymbolShape(static_cast<SymbolType>(-1), c, 6).kind, SymbolShape::Kind::None);
  // A negative width counts as 0.
  EXPECT_EQ(MakeSymbolShape(SymbolType::Square, c, -4).box, (PixelRect{100, 50, 100, 50}));
}

// The pixels a stamp covers, relative to its anchor, as a set of points.
std::set<std::pair<int, int>> Covered(const PixelStamp& stamp) {
  // A set counts a pixel once even if runs overlap, so its size is the covered area.
  // QRect::right() is inclusive, hence the <= below. Only the top row of a run is read, which
  // makes this valid for runs one pixel high.
  std::set<std::pair<int, int>> pixels;
  for (const QRect& run : stamp.runs)
    for (int x = run.left(); x <= run.right(); ++x) pixels.insert({x, run.top()});
  return pixels;
}

TEST(PixelStampTest, DiamondCoversItsVerticesAndInteriorOnly) {
  // A pixel is covered when |x| + |y| is at most 5: (-2, -3) sums to 5 and is in, (-3, -3) sums to
  // 6 and is out.
  const std::set<std::pair<int, int>> pixels = Covered(SymbolStamp(SymbolType::Diamond, 5));
  for (auto p : {std::pair{0, -5}, {5, 0}, {0, 5}, {-5, 0}, {0, 0}, {2, 2}, {-2, -3}})
    EXPECT_TRUE(pixels.count(p)) << p.first << "," << p.second;
  for (auto p : {std::pair{0, -6}, {6, 0}, {0, 6}, {-6, 0}, {4, 4}, {-3, -3}})
    EXPECT_FALSE(pixels.count(p)) << p.first << "," << p.second;
  // A diamond of half-size r covers 2r^2 + 2r + 1 pixels.
  EXPECT_EQ(pixels.size(), 61u);
}

TEST(PixelStampTest, CircleAndSquareStayInsideTheirRightAndBottomExclusiveBox) {
  for (SymbolType type : {SymbolType::Circle, SymbolType::Square}) {
    SCOPED_TRACE(static_cast<int>(type));
    const std::set<std::pair<int, int>> pixels = Covered(SymbolStamp(type, 4));
    // An empty stamp would pass the loop below without a single check.
    ASSERT_FALSE(pixels.empty());
    // With a half-size of 4 the box runs from -4 up to but not including 4, which is 8 x 8 = 64
    // pixels for the square. The anchor is thus not the exact middle, unlike in the diamond, which
    // reaches equally far on both sides.
    for (auto [x, y] : pixels) {
      EXPECT_GE(x, -4);
      EXPECT_LE(x, 3);
      EXPECT_GE(y, -4);
      EXPECT_LE(y, 3);
    }
    EXPECT_TRUE(pixels.count({-4, 0}));
    EXPECT_TRUE(pixels.count({3, 0}));
  }
  EXPECT_EQ(Covered(SymbolStamp(SymbolType::Square, 4)).size(), 64u);
}

TEST(PixelStampTest, ZeroSizeAndUnknownSymbolsCoverNothing) {
  EXPECT_TRUE(SymbolStamp(SymbolType::Diamond, 0).runs.empty());
  EXPECT_TRUE(SymbolStamp(SymbolType::Diamond, -3).runs.empty());
  EXPECT_TRUE(SymbolStamp(static_cast<SymbolType>(42), 5).runs.empty());
}

TEST(PixelStampTest, RoundEndOfATwoPixelPenIsTheTwoByTwoSquareUpAndLeft) {
  EXPECT_EQ(Covered(RoundCapStamp(2)), (std::set<std::pair<int, int>>{{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}));
  EXPECT_TRUE(RoundCapStamp(1).runs.empty());
  // An odd width has a middle pixel, so this stamp reaches two pixels to either side of the
  // anchor. An even width cannot be centred and leans up and left.
  const std::set<std::pair<int, int>> five = Covered(RoundCapStamp(5));
  EXPECT_TRUE(five.count({0, 0}));
  EXPECT_TRUE(five.count({-2, 0}));
  EXPECT_TRUE(five.count({2, 0}));
  EXPECT_FALSE(five.count({3, 0}));
}

// Stamps near and beyond the image edges, on the direct path (RGB32) and
// through the paint engine (ARGB32): the same pixels.
TEST(PixelStampTest, FillingWritesTheSamePixelsOnEveryPathAndClipsAtTheEdges) {
  const PixelStamp diamond = SymbolStamp(SymbolType::Diamond, 4);
  // Only (10, 10) lies wholly inside the 30 x 20 image. The stamps at (0, 0), (29, 5), (-3, 12)
  // and (15, 23) are cut by the left and top, right, left and bottom edges, the last down to one
  // pixel at (15, 19). The two far anchors must write nothing.
  const std::vector<QPoint> anchors{{0, 0}, {10, 10}, {29, 5}, {-3, 12}, {15, 23}, {100, 100}, {-100, 5}};
  QImage direct(30, 20, QImage::Format_RGB32);
  QImage engine(30, 20, QImage::Format_ARGB32);
  for (QImage* image : {&direct, &engine}) {
    image->fill(Qt::white);
    // The painter lives for one pass of the loop only, so it has ended before the pixels are read
    // below.
    QPainter painter(image);
    FillStamps(painter, diamond, anchors, QColor(0, 0, 255));
  }
  int blue = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) {
      // An assertion that stops at the first difference avoids up to 600 messages.
      ASSERT_EQ(direct.pixel(x, y), engine.pixel(x, y)) << x << "," << y;
      blue += direct.pixel(x, y) == qRgb(0, 0, 255);
    }
  }
  EXPECT_EQ(direct.pixel(10, 6), qRgb(0, 0, 255));
  EXPECT_EQ(direct.pixel(10, 5), qRgb(255, 255, 255));
  // One whole diamond of half-size 4 covers 41 pixels, so a larger count proves that the partly
  // visible stamps were drawn as well.
  EXPECT_GT(blue, 41);
}

}  // namespace
}  // namespace orvane
