// The picture as a function of the model and a size: mapping without a
// paint, ratio-2 pictures drawn at device resolution, PNG and SVG exports,
// a flat profile, marks, and a zoomed view.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#if ORVANE_SVG_EXPORT
#include <QSvgRenderer>
#endif
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "graph/graph_export.h"
#if ORVANE_SVG_EXPORT
#include "graph/graph_svg.h"
#endif
#include "graph/velora_ctrl.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

using testing::PixelAt;

constexpr int kWidth = testing::kWindowGraphWidth;
constexpr int kHeight = testing::kWindowGraphHeight;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// The window's upper graph in small: blue diamonds of half-size 5 at the
// points, a red line 2 wide through a sine.
class PictureTest : public ::testing::Test {
 protected:
  PictureTest() {
    graph.resize(kWidth, kHeight);
    graph.SetPlotColor(kWhite);
    graph.SetElementColor(0, kBlue);
    graph.SetElementSymbolType(0, 3);
    graph.SetElementLineWidth(0, 5);
    graph.SetElementVisible(0, true);
    graph.SetElementColor(2, kRed);
    graph.SetElementLineWidth(2, 2);
    graph.SetElementVisible(2, true);
  }

  void PlotSine(int samples, int diamonds) {
    for (int i = 0; i < samples; ++i) graph.PlotPoint(2, 100.0 * i / samples, Sine(100.0 * i / samples));
    for (int i = 0; i < diamonds; ++i) {
      const double x = 100.0 * i / (diamonds - 1);
      graph.PlotPoint(0, x, Sine(x));
    }
    graph.SetAxisRange(0, 100, -1.1, 1.1);
  }
  static double Sine(double x) { return std::sin(x / 100.0 * 6.283185307179586); }

  QSize Client() const { return graph.contentsRect().size(); }

  static int Count(const QImage& image, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += PixelAt(image, x, y) == colour;
    return n;
  }

  CVeloraCtrl graph;
};

TEST_F(PictureTest, MappingAndPictureDependOnlyOnTheModelAndTheSize) {
  PlotSine(1000, 8);
  // Before any paint the mapping is known already, and a paint agrees with it.
  const PlotMapping before = graph.MappingFor(Client());
  const QImage painted = graph.RenderClientImage();
  EXPECT_EQ(graph.PlotRect(), before.plot);
  EXPECT_EQ(graph.XScale(), before.xScale);
  EXPECT_EQ(graph.YScale(), before.yScale);
  EXPECT_EQ(graph.CurrentMapping().plot, before.plot);

  // A picture of another size in between leaves nothing behind.
  const QImage large = graph.RenderImage(QSize(900, 600));
  EXPECT_EQ(large.size(), QSize(900, 600));
  EXPECT_NE(graph.MappingFor(QSize(900, 600)).plot, before.plot);
  EXPECT_EQ(graph.MappingFor(Client()).plot, before.plot);
  EXPECT_EQ(graph.RenderImage(Client()), painted);

  // Hit tests read the data back from the same mapping.
  const int column = before.MapX(37.0);
  EXPECT_LE(before.DataX(column), 37.0);
  EXPECT_GT(before.DataX(column + 1), 37.0);
}

// Repeated pictures reuse what they can (the static layers, measured texts):
// after each change the picture must be the one drawn from scratch.
TEST_F(PictureTest, ARepeatedPictureIsTheOneDrawnAfreshAfterEveryChange) {
  const auto afresh = [this](QSize size, qreal scale) {
    QImage image(size, QImage::Format_RGB32);
    {
      QPainter painter(&image);
      graph.Render(painter, size, scale);
    }
    image.setDevicePixelRatio(scale);
    return image;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    QSize size;
    qreal scale;
  };
  const QSize client = Client();
  const Step steps[] = {
      {"first", [this] { PlotSine(1000, 8); }, client, 1.0},
      {"the same again", [] {}, client, 1.0},
      {"new data, same axes", [this] { graph.PlotPoint(2, 50.0, 0.5); }, client, 1.0},
      {"another y range", [this] { graph.SetAxisRange(0, 100, -3.5, 2.25); }, client, 1.0},
      {"wider y labels", [this] { graph.SetAxisRange(0, 100, -1234567.0, 2.5e6); }, client, 1.0},
      {"another x range", [this] { graph.SetAxisRange(-20, 80, -1.1, 1.1); }, client, 1.0},
      {"zoomed", [this] { graph.SetVisibleXRange(10, 30); }, client, 1.0},
      {"panned", [this] { graph.SetVisibleXRange(12, 32); }, client, 1.0},
      {"whole range", [this] { graph.ResetVisibleXRange(); }, client, 1.0},
      {"a band and a line",
       [this] { graph.SetMarkers({{20.0, 40.0, kRed, "band"}, {60.0, 60.0, kBlue, "line"}}); }, client, 1.0},
      {"the band moved", [this] { graph.SetMarkers({{25.0, 40.0, kRed, "band"}}); }, client, 1.0},
      {"the band's colour", [this] { graph.SetMarkers({{25.0, 40.0, kBlue, "band"}}); }, client, 1.0},
      {"no marks", [this] { graph.SetMarkers({}); }, client, 1.0},
      {"plot colour", [this] { graph.SetPlotColor(0x00FFFF); }, client, 1.0},
      {"room for wider labels", [this] { graph.SetMinimumYLabelWidth(60); }, client, 1.0},
      {"another size", [] {}, QSize(520, 300), 1.0},
      {"ratio 2", [] {}, client * 2, 2.0},
      {"ratio 1 again", [] {}, client, 1.0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(graph.RenderImage(step.size, step.scale), afresh(step.size, step.scale));
  }
}

TEST_F(PictureTest, RatioTwoIsDrawnAtDeviceResolutionNotScaledUp) {
  PlotSine(1000, 8);
  const QImage one = graph.RenderImage(Client(), 1.0);
  const QImage two = graph.RenderImage(Client() * 2, 2.0);
  ASSERT_EQ(two.size(), Client() * 2);
  EXPECT_EQ(two.devicePixelRatio(), 2.0);
  EXPECT_EQ(one, graph.RenderClientImage());

  // The layout is the logical one, doubled: the left axis, 2 pixels wide at
  // ratio 1 (left-1, left), is 4 device pixels wide around 2 * left.
  const PlotMapping logical = graph.MappingFor(Client());
  const int midRow = logical.plot.top + logical.plot.bottom + 7;
  const int left = 2 * logical.plot.left;
  for (int x = left - 2; x <= left + 1; ++x) EXPECT_EQ(PixelAt(two, x, midRow), 0xFFFFFFu) << "axis, column " << x;
  EXPECT_EQ(PixelAt(two, left - 3, midRow), testing::kFrameColour);

  // A scaled-up picture has every pixel in a 2 x 2 block of one colour; the
  // curve drawn at device resolution does not.
  const auto splitBlocks = [&two](int fromRow, int toRow, auto inBlock) {
    int split = 0;
    for (int y = fromRow & ~1; y + 1 < toRow; y += 2)
      for (int x = 0; x + 1 < two.width(); x += 2) {
        const int n = inBlock(PixelAt(two, x, y)) + inBlock(PixelAt(two, x + 1, y)) +
                      inBlock(PixelAt(two, x, y + 1)) + inBlock(PixelAt(two, x + 1, y + 1));
        split += n > 0 && n < 4;
      }
    return split;
  };
  EXPECT_GT(splitBlocks(0, two.height(), [](COLORREF c) { return c == kRed; }), 100);
  // The tick labels under the plot area too: text drawn at device size.
  const int labelsTop = 2 * logical.plot.bottom + 6;
  EXPECT_GT(splitBlocks(labelsTop, two.height() - 2, [](COLORREF c) { return c == 0x000000u; }), 20);
  // About as much red per logical pixel as at ratio 1: the same line, finer.
  const double ratio = Count(two, kRed) / (4.0 * Count(one, kRed));
  EXPECT_GT(ratio, 0.6);
  EXPECT_LT(ratio, 1.4);
}

// As on a screen of ratio 2: the widget paints the ratio-2 picture and
// copies it pixel for pixel.
TEST_F(PictureTest, TheWidgetPaintsAtTheRatioOfItsDevice) {
  PlotSine(1000, 8);
  QImage device(graph.size() * 2, QImage::Format_RGB32);
  device.setDevicePixelRatio(2.0);
  graph.render(&device);
  // Inside the sunken edge: the ratio-2 picture itself, not the ratio-1 one scaled.
  const QImage picture = graph.RenderImage(Client() * 2, 2.0);
  const QPoint offset = graph.contentsRect().topLeft() * 2;
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      differing += picture.pixel(x, y) != device.pixel(x + offset.x(), y + offset.y());
  EXPECT_EQ(differing, 0);
}

TEST_F(PictureTest, PngAndSvgReadBackAsPicturesOfTheRequestedSize) {
  PlotSine(1000, 8);
  for (QSize size : {Client() * 2, QSize(1000, 333), QSize(120, 90)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
    QImage png;
    ASSERT_TRUE(png.loadFromData(RenderPng(graph, size), "PNG"));
    EXPECT_EQ(png.size(), size);
    EXPECT_GT(Count(png.convertToFormat(QImage::Format_RGB32), kRed), 0);

#if ORVANE_SVG_EXPORT  // a Qt without its SVG module makes no SVG
    QSvgRenderer svg(RenderSvg(graph, size, QStringLiteral("Position")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), size * kSvgUnitsPerPixel));
    const QSizeF defaultSize = svg.defaultSize();
    EXPECT_NEAR(defaultSize.width() / defaultSize.height(), static_cast<double>(size.width()) / size.height(), 0.01);
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
      QPainter painter(&drawn);
      svg.render(&painter);
    }
    EXPECT_GT(Count(drawn, kRed), 0) << "the curve";
    const PixelRect plot = graph.MappingFor(size).plot;
    EXPECT_GT(Count(drawn, kWhite), plot.Width() * plot.Height() / 2) << "the plot area";
#endif
  }
  EXPECT_EQ(PictureScale(graph, Client() * 2), 2.0);
  EXPECT_TRUE(RenderPng(graph, QSize(0, 10)).isEmpty());
#if ORVANE_SVG_EXPORT
  EXPECT_TRUE(RenderSvg(graph, QSize(10, 0)).isEmpty());
#endif
}

TEST_F(PictureTest, AFlatProfileDrawsItsLine) {
  for (double level : {0.0, 5.0, -250.0}) {
    SCOPED_TRACE(level);
    graph.ClearElement(2);
    for (int i = 0; i <= 100; ++i) graph.PlotPoint(2, i, level);
    graph.SetAxisRange(0, 100, level, level);
    EXPECT_EQ(Count(graph.RenderImage(Client()), kRed), 0) << "as specified, the flat range is refused";
    graph.SetAxisRangeWidened(0, 100, level, level);
    const QImage image = graph.RenderImage(Client());
    const PlotMapping mapping = graph.MappingFor(Client());
    const int row = mapping.MapElementY(graph.Element(2), level);
    EXPECT_EQ(row, (mapping.plot.top + mapping.plot.bottom + 1) / 2);
    EXPECT_EQ(PixelAt(image, (mapping.plot.left + mapping.plot.right) / 2 + 3, row), kRed);
    EXPECT_GT(Count(image, kRed), mapping.plot.Width());
  }
}

TEST_F(PictureTest, MarksLeaveThePictureAloneUntilSetAndStayInThePlotArea) {
  PlotSine(200, 8);
  const QImage plain = graph.RenderImage(Client());
  graph.SetMarkers({});
  EXPECT_EQ(graph.RenderImage(Client()), plain);
  // Outside the visible range: nothing to see.
  graph.SetMarkers({{150, 150, 0x00AA00, "unbounded"}, {-50, -10, 0x00AA00, ""}});
  EXPECT_EQ(graph.RenderImage(Client()), plain);

  graph.SetMarkers({{30, 30, 0x00AA00, "unbounded"}, {60, 80, 0x0000FF, "exceeded"}});
  const QImage marked = graph.RenderImage(Client());
  const PlotMapping mapping = graph.MappingFor(Client());
  const int line = mapping.MapX(30);
  int green = 0;
  for (int y = mapping.plot.top; y < mapping.plot.bottom; ++y) green += PixelAt(marked, line, y) == 0x00AA00u;
  EXPECT_GT(green, mapping.plot.Height() / 2) << "a dashed line over the plot's height";
  // The band tints the plot colour between its ends, not beyond.
  const int row = mapping.plot.top + mapping.plot.Height() / 8 + 1;
  const COLORREF inside = PixelAt(marked, (mapping.MapX(60) + mapping.MapX(80)) / 2 + 1, row);
  EXPECT_NE(inside, kWhite);
  EXPECT_GT(inside & 0xFF, (inside >> 8) & 0xFF) << "reddish";
  EXPECT_EQ(PixelAt(marked, mapping.MapX(80) + 3, row), kWhite);
  EXPECT_EQ(PixelAt(marked, mapping.MapX(60) - 3, row), kWhite);
  // A position on the range's end (points beyond the master range) stays in view.
  graph.SetMarkers({{100, 100, 0x00AA00, "beyond"}});
  const QImage end = graph.RenderImage(Client());
  int endGreen = 0;
  for (int y = mapping.plot.top; y < mapping.plot.bottom; ++y)
    endGreen += PixelAt(end, std::min(mapping.MapX(100), mapping.plot.right - 1), y) == 0x00AA00u;
  EXPECT_GT(endGreen, mapping.plot.Height() / 2);
  // Outside the plot area the picture is unchanged.
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (x < mapping.plot.left - 2 || x > mapping.plot.right + 1 || y < mapping.plot.top - 2 ||
          y > mapping.plot.bottom + 1) {
        ASSERT_EQ(PixelAt(marked, x, y), PixelAt(plain, x, y)) << x << "," << y;
      }
}

TEST_F(PictureTest, AZoomedViewFollowsTicksAndClipsTheElements) {
  // A peak and a drop left of the view, then y = x; a diamond at every point.
  graph.ClearElement(2);
  const std::vector<std::pair<double, double>> points = {{0, 50}, {10, 100}, {20, 0}, {30, 30}, {40, 40},
                                                         {50, 50}, {60, 60}, {80, 80}, {100, 100}};
  for (auto [x, y] : points) {
    graph.PlotPoint(2, x, y);
    graph.PlotPoint(0, x, y);
  }
  graph.SetAxisRange(0, 100, 0, 100);
  const QImage whole = graph.RenderImage(Client());

  graph.SetVisibleXRange(25, 50);
  EXPECT_TRUE(graph.IsZoomed());
  EXPECT_EQ(graph.VisibleXMin(), 25);
  EXPECT_EQ(graph.XMin(), 0) << "the axis range stays";
  const QImage zoomed = graph.RenderImage(Client());
  const PlotMapping mapping = graph.MappingFor(Client());
  EXPECT_EQ(mapping.xMin, 25);

  // The line from (20, 0) to (30, 30) enters the view at its true height
  // (y = 15), not from the corner where clamping would put (20, 0).
  const int column = mapping.plot.left + 3;
  const int entry = mapping.MapElementY(graph.Element(2), 15.0 + 3 * mapping.xScale * 3);
  int red = 0;
  for (int y = mapping.plot.top + 2; y < mapping.plot.bottom - 2; ++y) {
    if (PixelAt(zoomed, column, y) != kRed) continue;
    ++red;
    EXPECT_LE(std::abs(y - entry), 4) << "row " << y;
  }
  EXPECT_GT(red, 0);
  // Nothing of the elements outside the plot area; the margins are as unzoomed.
  for (int y = 0; y < zoomed.height(); ++y)
    for (int x = 0; x < mapping.plot.left - 2; ++x) {
      const COLORREF c = PixelAt(zoomed, x, y);
      ASSERT_TRUE(c != kRed && c != kBlue) << x << "," << y;
    }
  // Setting the axis range again keeps the view; resetting returns to the range.
  graph.SetAxisRange(0, 100, 0, 100);
  EXPECT_TRUE(graph.IsZoomed());
  graph.ResetVisibleXRange();
  EXPECT_FALSE(graph.IsZoomed());
  EXPECT_EQ(graph.RenderImage(Client()), whole);
  // A view equal to the range is no zoom, and follows the range; bad views are ignored.
  graph.SetVisibleXRange(0, 100);
  EXPECT_FALSE(graph.IsZoomed());
  EXPECT_EQ(graph.RenderImage(Client()), whole);
  graph.SetAxisRange(0, 200, 0, 100);
  EXPECT_FALSE(graph.IsZoomed());
  EXPECT_EQ(graph.VisibleXMax(), 200);
  graph.SetAxisRange(0, 100, 0, 100);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [a, b] : {std::pair{50.0, 50.0}, std::pair{60.0, 40.0}, std::pair{0.0, inf}, std::pair{nan, 1.0}}) {
    graph.SetVisibleXRange(a, b);
    EXPECT_FALSE(graph.IsZoomed()) << a << " .. " << b;
  }
}

TEST_F(PictureTest, AZoomedViewShowsThePartsOfSymbolsJustOutsideIt) {
  // Two diamonds left of the view, the farther one still reaching into it.
  graph.SetAxisRange(0, 100, 0, 100);
  graph.SetVisibleXRange(25, 50);
  const PlotMapping mapping = graph.MappingFor(Client());
  const double pixel = mapping.xScale;
  graph.PlotPoint(0, 25 - 3.5 * pixel, 80);  // centre 3-4 pixels left of the edge
  graph.PlotPoint(0, 25 - 1.5 * pixel, 20);
  graph.PlotPoint(0, 40, 50);
  const QImage image = graph.RenderImage(Client());
  const int row = mapping.MapElementY(graph.Element(0), 80);
  EXPECT_EQ(PixelAt(image, mapping.plot.left, row), kBlue);
  EXPECT_NE(PixelAt(image, mapping.plot.left - 1, row), kBlue) << "cut at the plot area";
}

TEST_F(PictureTest, ZoomedTickLabelsFollowTheView) {
  graph.SetAxisRange(0, 3600, -1, 1);
  graph.SetVisibleXRange(1000, 1100);
  // The labels measured for the layout: the view's upper end.
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  const int expectedRight = Client().width() - QFontMetrics(font).horizontalAdvance(QStringLiteral("1100")) / 2 - 15;
  EXPECT_EQ(graph.MappingFor(Client()).plot.right, expectedRight);
}

TEST_F(PictureTest, ManyDiamondsAreThinnedSoThatTheCurveShows) {
  PlotSine(1000, 12);
  const int fewBlue = Count(graph.RenderImage(Client()), kBlue);
  EXPECT_GT(fewBlue, 12 * 30) << "a dozen diamonds at full size";
  graph.ClearElement(0);
  for (int i = 0; i < 5000; ++i) graph.PlotPoint(0, 100.0 * i / 4999, Sine(100.0 * i / 4999));
  const QImage crowded = graph.RenderImage(Client());
  const PlotMapping mapping = graph.MappingFor(Client());
  // Full-size diamonds would cover a band 11 pixels high along the curve; the
  // thinned, smaller ones leave most of it white.
  int white = 0, band = 0;
  for (int x = mapping.plot.left + 5; x < mapping.plot.right - 5; ++x) {
    const double data = mapping.DataX(x);
    const int row = mapping.MapElementY(graph.Element(0), Sine(data));
    for (int dy : {-4, 4}) {
      ++band;
      white += PixelAt(crowded, x, row + dy) == kWhite;
    }
  }
  EXPECT_GT(white, band / 2);
  EXPECT_GT(Count(crowded, kRed), 0);
}

}  // namespace
}  // namespace orvane
