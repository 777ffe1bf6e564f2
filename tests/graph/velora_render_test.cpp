// The control rendered offscreen: layout from the measured labels, the static
// layers and the elements, checked at a few defining pixels; robustness on
// tiny areas and wild data. The window's two graphs, set up as the window
// does, are rendered in the window's tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "graph/element_geometry.h"
#include "graph/gdi_pens.h"
#include "graph/velora_ctrl.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

using testing::PixelAt;

constexpr int kWidth = testing::kWindowGraphWidth;
constexpr int kHeight = testing::kWindowGraphHeight;
constexpr COLORREF kFrame = testing::kFrameColour;
constexpr COLORREF kGrid = 0xA9A9A9;
constexpr COLORREF kAxis = 0xFFFFFF;

QFont TickFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  return font;
}

int TextWidth(const char* text) { return QFontMetrics(TickFont()).horizontalAdvance(QString::fromLatin1(text)); }

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() { graph.resize(kWidth, kHeight); }

  QImage Render() { return graph.RenderClientImage(); }

  // Data values that map to a given column, or row of `element`, under the
  // geometry of the last paint.
  double DataX(int column) const {
    return graph.XMin() + (column - graph.PlotRect().left + 0.5) * graph.XScale();
  }
  double DataY(int element, int row) const {
    const CGraphElement& e = graph.Element(element);
    const PixelRect plot = graph.PlotRect();
    const double s = (e.m_scaleMax - e.m_scaleMin) / (plot.bottom - plot.top);
    return e.m_scaleMin - e.m_yOffset + (plot.bottom - row + 0.5) * s;
  }

  CVeloraCtrl graph;
};

TEST_F(RenderTest, ClientAreaIsTheContentsInsideTheSunkenEdge) {
  const QImage image = Render();
  EXPECT_EQ(image.size(), QSize(kWidth - 4, kHeight - 4));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(graph.ClientRect(), (PixelRect{0, 0, kWidth - 4, kHeight - 4}));
}

TEST_F(RenderTest, PlotAreaLeavesRoomForTheMeasuredLabels) {
  Render();
  // Default: y labels 0.0000 .. 1.0000 in 8 steps, all six characters; x label "1".
  const int height = QFontMetrics(TickFont()).height();
  int yLabelWidth = 0;
  for (const char* label : {"0.0000", "0.1250", "0.2500", "0.3750", "0.5000", "0.6250", "0.7500", "0.8750", "1.0000"})
    yLabelWidth = std::max(yLabelWidth, TextWidth(label));
  const PixelRect expected{15 + yLabelWidth, 15, kWidth - 4 - TextWidth("1") / 2 - 15, kHeight - 4 - height - 15};
  EXPECT_EQ(graph.PlotRect(), expected);
  EXPECT_DOUBLE_EQ(graph.XScale(), 1.0 / (expected.right - expected.left));
  EXPECT_DOUBLE_EQ(graph.YScale(), 1.0 / (expected.bottom - expected.top));

  // The widest label of 0..12000 is the last one.
  graph.SetAxisRange(0, 1, 0, 12000);
  Render();
  EXPECT_EQ(graph.PlotRect().left, 15 + TextWidth("12000.0000"));
}

TEST_F(RenderTest, BackgroundsHaveBlackOutlines) {
  graph.SetPlotColor(0x336699);
  const QImage image = Render();
  const PixelRect plot = graph.PlotRect();
  EXPECT_EQ(PixelAt(image, 0, 0), 0x000000u);
  EXPECT_EQ(PixelAt(image, image.width() - 1, image.height() - 1), 0x000000u);
  EXPECT_EQ(PixelAt(image, image.width() - 2, 1), kFrame);
  EXPECT_EQ(PixelAt(image, 1, image.height() / 2), kFrame);
  // Inside the plot area, away from grid lines: a tenth and a half of a division in.
  const int x = plot.left + (plot.right - plot.left) / 20;
  const int y = plot.top + (plot.bottom - plot.top) * 3 / 16;
  EXPECT_EQ(PixelAt(image, x, y), 0x336699u);
}

TEST_F(RenderTest, AxesAreTwoPixelsWideAndFrameThePlotArea) {
  const QImage image = Render();
  const PixelRect plot = graph.PlotRect();
  const int midY = (plot.top + plot.bottom) / 2 + 3;
  const int midX = (plot.left + plot.right) / 2 + 3;
  // Left axis at MapX(xMin) = left covers left-1 and left.
  EXPECT_EQ(PixelAt(image, plot.left - 2, midY), kFrame);
  EXPECT_EQ(PixelAt(image, plot.left - 1, midY), kAxis);
  EXPECT_EQ(PixelAt(image, plot.left, midY), kAxis);
  // Bottom axis at MapY(yMin) = bottom covers bottom-1 and bottom.
  EXPECT_EQ(PixelAt(image, midX, plot.bottom), kAxis);
  EXPECT_EQ(PixelAt(image, midX, plot.bottom - 1), kAxis);
  EXPECT_EQ(PixelAt(image, midX, plot.bottom + 1), kFrame);
  EXPECT_EQ(PixelAt(image, midX, plot.top - 1), kAxis);
  EXPECT_EQ(PixelAt(image, midX, plot.top - 2), kFrame);
}

TEST_F(RenderTest, TicksPointInwardsSixAndFourPixelsLong) {
  graph.SetAxisRange(0, 100, 0, 100);
  graph.SetPlotColor(0x000000);
  const QImage image = Render();
  const PixelRect plot = graph.PlotRect();
  const int bottom = plot.bottom;
  // First major at tick 1, first minor at a fifth of a division.
  const int major = plot.left + static_cast<int>(10.0 / graph.XScale());
  const int minor = plot.left + static_cast<int>(2.0 / graph.XScale());
  // LineTo leaves out the end pixel: a 6-pixel mark covers bottom .. bottom-5.
  EXPECT_EQ(PixelAt(image, major, bottom - 5), kAxis);
  EXPECT_NE(PixelAt(image, major, bottom - 6), kAxis);
  EXPECT_EQ(PixelAt(image, minor, bottom - 3), kAxis);
  EXPECT_EQ(PixelAt(image, minor, bottom - 4), 0x000000u);
  const int top = plot.top;
  EXPECT_EQ(PixelAt(image, major, top + 5), kAxis);
  EXPECT_NE(PixelAt(image, major, top + 6), kAxis);
  const int row = plot.bottom - static_cast<int>(10.0 / graph.YScale());
  EXPECT_EQ(PixelAt(image, plot.left + 5, row), kAxis);
  EXPECT_NE(PixelAt(image, plot.left + 6, row), kAxis);
  const int right = plot.left + static_cast<int>(100.0 / graph.XScale());
  EXPECT_EQ(PixelAt(image, right - 5, row), kAxis);
  EXPECT_NE(PixelAt(image, right - 6, row), kAxis);
}

TEST_F(RenderTest, GridIsDottedThreeOnThreeOffWithGapsInThePlotColourAndASolidCentre) {
  graph.SetAxisRange(0, 100, 0, 100);
  graph.SetPlotColor(0x204060);
  const QImage image = Render();
  const PixelRect plot = graph.PlotRect();
  const int dotted = plot.left + static_cast<int>(20.0 / graph.XScale());  // tick 2
  const int centre = plot.left + static_cast<int>(50.0 / graph.XScale());  // tick 5
  // Rows of the first division above the bottom ticks, below the first horizontal line.
  const int firstLine = plot.bottom - static_cast<int>(10.0 / graph.YScale());
  std::string pattern;
  for (int y = plot.bottom; y > firstLine; --y) {
    if (y > plot.bottom - 6) continue;  // under the ticks and the axis
    const COLORREF c = PixelAt(image, dotted, y);
    ASSERT_TRUE(c == kGrid || c == 0x204060u) << "row " << y << " colour " << std::hex << c;
    pattern += c == kGrid ? '#' : '.';
    EXPECT_EQ(PixelAt(image, centre, y), kGrid) << "centre, row " << y;
  }
  // The pattern starts at the bottom end of the line: rows bottom-6.. continue it.
  const std::string expected = "###...###...###...###...###...###...###...";
  EXPECT_EQ(pattern, expected.substr(6, pattern.size()));
}

TEST_F(RenderTest, AnOddDivisionCountHasNoSolidCentreLine) {
  // Both counts are 8 on a new control: the centre lines lie at tick 4.
  graph.SetPlotColor(0x000000);
  const QImage image = Render();
  const PixelRect plot = graph.PlotRect();
  const int centreRow = plot.bottom - static_cast<int>(0.5 / graph.YScale());
  int grey = 0;
  for (int x = plot.left + 7; x < plot.right - 7; ++x) grey += PixelAt(image, x, centreRow) == kGrid;
  EXPECT_GT(grey, (plot.right - plot.left) * 9 / 10);
}

TEST_F(RenderTest, ADiamondOfHalfSize5AtPixel100And50) {
  graph.SetAxisRange(0, 10, 0, 10);
  graph.SetElementSymbolType(0, 3);
  graph.SetElementColor(0, 0xFF0000);
  graph.SetElementLineWidth(0, 5);
  graph.SetElementVisible(0, true);
  graph.SetPlotColor(0xFFFFFF);
  Render();
  graph.PlotPoint(0, DataX(100), DataY(0, 50));
  const QImage image = Render();
  for (QPoint vertex : {QPoint(100, 45), QPoint(105, 50), QPoint(100, 55), QPoint(95, 50), QPoint(100, 50)})
    EXPECT_EQ(PixelAt(image, vertex.x(), vertex.y()), 0xFF0000u) << vertex.x() << "," << vertex.y();
  for (QPoint outside : {QPoint(100, 44), QPoint(106, 50), QPoint(100, 56), QPoint(94, 50), QPoint(104, 46)})
    EXPECT_EQ(PixelAt(image, outside.x(), outside.y()), 0xFFFFFFu) << outside.x() << "," << outside.y();
}

TEST_F(RenderTest, ElementZeroShowsOnlySymbolsWhateverItsLineType) {
  graph.SetAxisRange(0, 10, 0, 10);
  graph.SetPlotColor(0xFFFFFF);
  for (short e : {short(0), short(1)}) {
    graph.SetElementColor(e, 0x0000FF);
    graph.SetElementVisible(e, true);
  }
  Render();
  // The same horizontal segment at row 60 in element 0 and at row 80 in element 1.
  for (auto [e, row] : {std::pair{short(0), 60}, std::pair{short(1), 80}}) {
    graph.PlotPoint(e, DataX(120), DataY(e, row));
    graph.PlotPoint(e, DataX(200), DataY(e, row));
  }
  const QImage image = Render();
  EXPECT_EQ(PixelAt(image, 150, 60), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 150, 80), 0x0000FFu);
}

TEST_F(RenderTest, StepLineOfType7GoesUpThenAcross) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    const std::vector<QPoint> points{{10, 40}, {30, 20}};
    const PixelRect clip{0, 0, 200, 200};
    DrawGdiLines(painter, ComputeElementLine(points, clip, LineType::StepVerticalFirst, 200).segments,
                 LinePen(LineType::StepVerticalFirst, 1, 0x00AA00));
  }
  for (int y = 21; y <= 40; ++y) EXPECT_EQ(PixelAt(image, 10, y), 0x00AA00u) << "vertical, row " << y;
  for (int x = 10; x <= 29; ++x) EXPECT_EQ(PixelAt(image, x, 20), 0x00AA00u) << "horizontal, column " << x;
  EXPECT_EQ(PixelAt(image, 30, 20), 0xFFFFFFu);  // LineTo leaves out its end
  EXPECT_EQ(PixelAt(image, 11, 40), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 10, 41), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 20, 30), 0xFFFFFFu);  // nothing on the diagonal

  // The same step through the control, from (110, 140) to (130, 120).
  graph.SetAxisRange(0, 10, 0, 10);
  graph.SetPlotColor(0xFFFFFF);
  graph.SetElementColor(3, 0x00AA00);
  graph.SetElementLineType(3, 7);
  graph.SetElementVisible(3, true);
  Render();
  graph.PlotPoint(3, DataX(110), DataY(3, 140));
  graph.PlotPoint(3, DataX(130), DataY(3, 120));
  const QImage rendered = Render();
  for (int y = 121; y <= 140; ++y) EXPECT_EQ(PixelAt(rendered, 110, y), 0x00AA00u) << "vertical, row " << y;
  for (int x = 110; x <= 129; ++x) EXPECT_EQ(PixelAt(rendered, x, 120), 0x00AA00u) << "horizontal, column " << x;
  EXPECT_EQ(PixelAt(rendered, 120, 130), 0xFFFFFFu);
}

TEST_F(RenderTest, BarsAndDropLinesReachDownToTheSmallestYEverPlotted) {
  graph.SetAxisRange(0, 10, -10, 10);
  graph.SetPlotColor(0xFFFFFF);
  for (short e : {short(3), short(4)}) {
    graph.SetElementColor(e, 0x0000AA * (e - 2));
    graph.SetElementVisible(e, true);
  }
  graph.SetElementLineType(3, 8);
  graph.SetElementLineType(4, 9);
  Render();
  // The baseline is the row of -4 (element 3) and of 0 (element 4).
  graph.PlotPoint(3, DataX(100), DataY(3, 60));
  graph.PlotPoint(3, DataX(140), DataY(3, 80));
  graph.PlotPoint(3, DataX(150), -4.0);
  graph.PlotPoint(4, DataX(250), DataY(4, 60));
  const PixelRect plot = graph.PlotRect();
  const int base3 = plot.bottom - static_cast<int>((-4.0 + 10.0) / (20.0 / (plot.bottom - plot.top)));
  const int base4 = plot.bottom - static_cast<int>((0.0 + 10.0) / (20.0 / (plot.bottom - plot.top)));
  const QImage image = Render();
  // The bar from the first point to the second: columns 100..139, rows 60 down to the baseline.
  EXPECT_EQ(PixelAt(image, 100, 60), 0x0000AAu);
  EXPECT_EQ(PixelAt(image, 139, base3 - 1), 0x0000AAu);
  EXPECT_EQ(PixelAt(image, 120, base3 + 1), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 120, 59), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 140, 85), 0x0000AAu);  // the second bar starts at row 80
  // A single point of type 9 still gets its drop line.
  EXPECT_EQ(PixelAt(image, 250, 60), 0x000154u);
  EXPECT_EQ(PixelAt(image, 250, base4 - 1), 0x000154u);
  EXPECT_NE(PixelAt(image, 250, base4 + 3), 0x000154u);
}

// Qt and the window system step diagonal lines differently by up to a pixel;
// straight lines match exactly, and in every direction the end is left out.
TEST(GdiLinesTest, OnePixelLinesDrawTheirStartAndLeaveOutTheirEndInEveryDirection) {
  const QPoint start(20, 20);
  for (QPoint delta : {QPoint(9, 0), QPoint(-9, 0), QPoint(0, 9), QPoint(0, -9), QPoint(1, 0), QPoint(0, -1),
                       QPoint(9, 4), QPoint(-9, -4), QPoint(9, -4), QPoint(-9, 4), QPoint(4, 9), QPoint(-4, -9),
                       QPoint(4, -9), QPoint(-4, 9), QPoint(7, 7), QPoint(-7, -7), QPoint(7, -7), QPoint(-7, 7)}) {
    SCOPED_TRACE(::testing::PrintToString(delta));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      // A line before it in the same batch must not change how it ends.
      DrawGdiLines(painter, {GdiSegment(2, 2, 6, 2), GdiSegment(start, start + delta)}, LinePen(LineType::Solid, 0, 0x000000));
    }
    image.setPixel(2, 2, qRgb(255, 255, 255));
    image.setPixel(3, 2, qRgb(255, 255, 255));
    image.setPixel(4, 2, qRgb(255, 255, 255));
    image.setPixel(5, 2, qRgb(255, 255, 255));
    const auto drawn = [&](int x, int y) { return PixelAt(image, x, y) == 0x000000u; };
    int count = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) count += drawn(x, y);
    const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
    EXPECT_EQ(count, length);
    EXPECT_FALSE(drawn(start.x() + delta.x(), start.y() + delta.y()));
    if (delta.x() == 0 || delta.y() == 0) {
      const QPoint step(delta.x() / length, delta.y() / length);
      for (int k = 0; k < length; ++k) EXPECT_TRUE(drawn(start.x() + k * step.x(), start.y() + k * step.y())) << k;
    } else {
      bool nearStart = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) nearStart = nearStart || drawn(start.x() + dx, start.y() + dy);
      EXPECT_TRUE(nearStart);
    }
  }
}

// Each LineTo starts the pattern afresh at its own start, whichever way it goes.
TEST(GdiLinesTest, StyledLinesStartTheirPatternAtTheirStart) {
  const struct {
    LineType lineType;
    const char* pattern;  // one period, from the start pixel
  } styles[] = {
      {LineType::Dot, "###..."},
      {LineType::Dash, "##################......"},
      {LineType::DashDot, "#########......###......"},
      {LineType::DashDotDot, "#########...###...###..."},
  };
  const QPoint start(40, 40);
  for (const auto& style : styles) {
    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      for (int length : {29, 30, 31}) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(style.lineType) << " step " << step.x() << "," << step.y()
                                          << " length " << length);
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
          QPainter painter(&image);
          DrawGdiLines(painter, {GdiSegment(start, start + length * step)}, LinePen(style.lineType, 0, 0x000000));
        }
        std::string drawn;
        for (int k = 0; k <= length; ++k) {
          const QPoint p = start + k * step;
          drawn += PixelAt(image, p.x(), p.y()) == 0x000000u ? '#' : '.';
        }
        std::string expected;
        const std::string period = style.pattern;
        for (int k = 0; k < length; ++k) expected += period[k % period.size()];
        EXPECT_EQ(drawn, expected + ".");
      }
    }
  }
}

TEST_F(RenderTest, WideSolidLinesHaveTheWindowSystemsRoundEnds) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawGdiLines(painter, {GdiSegment(5, 10, 25, 10)}, LinePen(LineType::Solid, 2, 0x0000FF));
  }
  // A 2-pixel pen covers the row above and the row of the line, and its round
  // ends reach one pixel before the start.
  for (int x = 4; x <= 25; ++x) {
    EXPECT_EQ(PixelAt(image, x, 9), 0x0000FFu) << x;
    EXPECT_EQ(PixelAt(image, x, 10), 0x0000FFu) << x;
  }
  EXPECT_EQ(PixelAt(image, 3, 10), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 26, 10), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 10, 11), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(image, 10, 8), 0xFFFFFFu);
}

TEST_F(RenderTest, LaterElementsCoverEarlierOnesAndHiddenOrClearedOnesAreNotDrawn) {
  graph.SetAxisRange(0, 10, 0, 10);
  graph.SetPlotColor(0xFFFFFF);
  for (short e : {short(2), short(3), short(4)}) {
    graph.SetElementColor(e, 0x000010 * (e + 1));
    graph.SetElementVisible(e, true);
  }
  Render();
  for (short e : {short(2), short(3), short(4)}) {
    graph.PlotPoint(e, DataX(100), DataY(e, 70));
    graph.PlotPoint(e, DataX(200), DataY(e, 70));
  }
  graph.SetElementVisible(4, false);
  EXPECT_EQ(PixelAt(Render(), 150, 70), 0x000040u);
  graph.ClearElement(3);
  EXPECT_EQ(PixelAt(Render(), 150, 70), 0x000030u);
}

TEST_F(RenderTest, ThePaintCopiesThePictureInsideTheFrame) {
  graph.SetPlotColor(0xFFFFFF);
  graph.SetElementColor(2, 0x0000FF);
  graph.SetElementVisible(2, true);
  for (int i = 0; i <= 10; ++i) graph.PlotPoint(2, i / 10.0, (i % 3) / 3.0);
  const QImage client = Render();
  const QImage widget = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(widget.size(), QSize(kWidth, kHeight));
  const QPoint offset = graph.contentsRect().topLeft();
  EXPECT_EQ(offset, QPoint(2, 2));
  int differing = 0;
  for (int y = 0; y < client.height(); ++y)
    for (int x = 0; x < client.width(); ++x) differing += client.pixel(x, y) != widget.pixel(x + 2, y + 2);
  EXPECT_EQ(differing, 0);
}

TEST(RenderRobustnessTest, TinyWidgetsRenderWithoutCrashing) {
  for (QSize size :
       {QSize(0, 0), QSize(4, 4), QSize(5, 5), QSize(6, 30), QSize(20, 20), QSize(60, 40), QSize(90, 60)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
    CVeloraCtrl graph;
    graph.resize(size);
    graph.SetAxisRange(0, 1, -1, 1);
    for (short e : {short(0), short(1), short(2)}) {
      graph.SetElementVisible(e, true);
      graph.SetElementSymbolType(e, e + 1);
      graph.SetElementLineWidth(e, 3);
      for (int i = 0; i < 20; ++i) graph.PlotPoint(e, i / 20.0, std::sin(i));
    }
    const QImage image = graph.RenderClientImage();
    EXPECT_EQ(image.isNull(), size.width() <= 4 || size.height() <= 4);
    EXPECT_FALSE(graph.grab().isNull() && size.width() > 0);
  }
}

TEST(RenderRobustnessTest, HugeNaNAndManyValuesRenderWithoutCrashing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CVeloraCtrl graph;
  graph.resize(kWidth, kHeight);
  graph.SetPlotColor(0xFFFFFF);
  // Every line type and symbol type, known or not, over every kind of value.
  for (short e = 0; e < CVeloraCtrl::kElementCount; ++e) {
    graph.SetElementVisible(e, true);
    graph.SetElementSymbolType(e, e % 10);
    graph.SetElementLineType(e, e % 12 - 1);
    graph.SetElementLineWidth(e, e % 4 - 1);
    for (double v : {1e300, -1e300, inf, -inf, nan, 0.0, 0.5}) {
      graph.PlotPoint(e, v, 0.5);
      graph.PlotPoint(e, 0.5, v);
      graph.PlotPoint(e, v, v);
    }
  }
  const struct {
    double xMin, xMax, yMin, yMax;
  } ranges[] = {{0, 1, 0, 1}, {-1e300, 1e300, -1e300, 1e300}, {nan, 1, nan, 1}, {0, 1e-300, 0, 5e-324}, {0, 1, 7, 7}};
  for (const auto& r : ranges) {
    graph.SetAxisRange(r.xMin, r.xMax, r.yMin, r.yMax);
    EXPECT_FALSE(graph.RenderClientImage().isNull());
  }

  // Widths far beyond the plot area, and at the ends of int, unzoomed and
  // zoomed (clipped rather than clamped), at ratio 1 and 2.
  for (int width : {1000, 100000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(width);
    graph.SetElementLineWidth(2, width);
    graph.SetElementLineWidth(3, width);
    EXPECT_FALSE(graph.RenderClientImage().isNull());
    graph.SetVisibleXRange(0.25, 0.5);
    EXPECT_FALSE(graph.RenderImage(graph.contentsRect().size() * 2, 2.0).isNull());
    graph.ResetVisibleXRange();
  }

  // 10^6 points in one element, as a line with drop lines and as symbols.
  graph.SetAxisRange(0, 1, -1, 1);
  graph.SetElementLineType(5, 9);
  graph.SetElementSymbolType(5, 3);
  graph.SetElementLineWidth(5, 2);
  for (int i = 0; i < 1000000; ++i) graph.PlotPoint(5, i / 1e6, std::sin(i * 0.001));
  EXPECT_FALSE(graph.RenderClientImage().isNull());
}

}  // namespace
}  // namespace orvane
