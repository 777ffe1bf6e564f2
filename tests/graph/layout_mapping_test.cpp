// Plot-area layout, the three mappings and the label formats: the arithmetic
// every layer of the graph relies on, checked with numbers.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "graph/label_format.h"
#include "graph/plot_layout.h"
#include "graph/plot_mapping.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

struct PlotRectCase {
  const char* name;
  PixelRect client;
  int yLabelWidth;
  TextExtent xMaxLabel;
  int titleHeight;
  PixelRect expected;
};

TEST(CalcPlotRectTest, MarginsComeFromTheLabelExtents) {
  const PlotRectCase cases[] = {
      {"window graph", {0, 0, 394, 248}, 38, {6, 13}, 0, {53, 15, 376, 220}},
      // Half the x label is an integer division truncated toward zero.
      {"odd x label width", {0, 0, 394, 248}, 38, {13, 13}, 0, {53, 15, 373, 220}},
      {"wide y labels", {0, 0, 394, 248}, 65, {6, 13}, 0, {80, 15, 376, 220}},
      {"no labels", {0, 0, 100, 80}, 0, {0, 0}, 0, {15, 15, 85, 65}},
      // The title height enters the left, top and bottom margins.
      {"with a title", {0, 0, 394, 248}, 38, {6, 13}, 19, {72, 34, 376, 201}},
      {"offset client", {10, 20, 110, 120}, 10, {4, 13}, 0, {35, 35, 93, 92}},
      {"too small: inverted", {0, 0, 20, 20}, 38, {6, 13}, 0, {53, 15, 2, -8}},
  };
  for (const PlotRectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CalcPlotRect(c.client, c.yLabelWidth, c.xMaxLabel, c.titleHeight), c.expected);
  }
}

TEST(TruncToPixelTest, TruncatesTowardZeroAndStaysDefined) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int expected;
  } cases[] = {
      {0.0, 0},       {0.999, 0},     {-0.5, 0},        {-0.999, 0},
      {1.0, 1},       {-1.5, -1},     {322.99, 322},    {-322.99, -322},
      {1e300, kPixelLimit},           {-1e300, -kPixelLimit},
      {inf, kPixelLimit},             {-inf, -kPixelLimit},
      {std::nan(""), 0},              {kPixelLimit - 0.5, kPixelLimit - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncToPixel(c.value), c.expected);
  }
}

// A plot area 300 wide and 200 high: 0..3 on x is 0.01 per pixel, -1..1 on y 0.01.
class MappingTest : public ::testing::Test {
 protected:
  PlotMapping mapping = PlotMapping::FromRange({50, 15, 350, 215}, 0.0, 3.0, -1.0, 1.0);
};

TEST_F(MappingTest, ScalesAreDataUnitsPerPixel) {
  EXPECT_DOUBLE_EQ(mapping.xScale, 0.01);
  EXPECT_DOUBLE_EQ(mapping.yScale, 0.01);
}

TEST_F(MappingTest, MapXTruncatesTowardZero) {
  const struct {
    double x;
    int expected;
  } cases[] = {
      {0.0, 50},
      {3.0, 350},
      {1.5, 200},
      {0.0149, 51},
      // Half a pixel left of xMin truncates to the left edge, not to 49.
      {-0.005, 50},
      {-0.015, 49},
      {1e300, 50 + kPixelLimit},
      {std::nan(""), 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(mapping.MapX(c.x), c.expected);
  }
}

TEST_F(MappingTest, MapYTruncatesTowardZero) {
  const struct {
    double y;
    int expected;
  } cases[] = {
      {-1.0, 215},
      {1.0, 15},
      {0.0, 115},
      // Half a pixel below yMin maps to the bottom edge.
      {-1.005, 215},
      {-1.015, 216},
      {0.0149, 114},
      {-1e300, 215 + kPixelLimit},
      {std::nan(""), 215},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(mapping.MapY(c.y), c.expected);
  }
}

TEST(MappingRangeEndTest, MayFallOnePixelShortOfTheEdge) {
  // 1.1 / (1.1 / 7) is 6.999999999999999: the upper end lands on column 6, and
  // no code substitutes the edge for it.
  const PlotMapping m = PlotMapping::FromRange({0, 0, 7, 7}, 0.0, 1.1, 0.0, 1.1);
  EXPECT_EQ(m.MapX(1.1), 6);
  EXPECT_EQ(m.MapY(1.1), 1);
  const PlotMapping exact = PlotMapping::FromRange({0, 0, 8, 8}, 0.0, 1.1, 0.0, 1.1);
  EXPECT_EQ(exact.MapX(1.1), 8);
}

TEST_F(MappingTest, MapElementYUsesTheElementScaleAndOffset) {
  CGraphElement element;
  element.m_scaleMin = 0.0;
  element.m_scaleMax = 400.0;  // 2 units per pixel over 200 pixels
  const struct {
    double offset;
    double y;
    int expected;
  } cases[] = {
      {0.0, 0.0, 215},   {0.0, 400.0, 15},  {0.0, 3.9, 214},   {0.0, -1.0, 215},
      {0.0, -2.0, 216},  {10.0, 0.0, 210},  {-10.0, 10.0, 215},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " y " << c.y);
    element.m_yOffset = c.offset;
    EXPECT_EQ(mapping.MapElementY(element, c.y), c.expected);
  }
}

TEST_F(MappingTest, DegenerateAreasAndScalesMapWithoutUndefinedBehaviour) {
  CGraphElement flat;
  flat.m_scaleMin = 5.0;
  flat.m_scaleMax = 5.0;  // zero-width scale: s is 0
  EXPECT_EQ(mapping.MapElementY(flat, 5.0), 215);  // 0/0 is NaN
  EXPECT_EQ(mapping.MapElementY(flat, 6.0), 215 - kPixelLimit);

  // A plot area of zero size: infinite or NaN scales.
  const PlotMapping empty = PlotMapping::FromRange({40, 40, 40, 40}, 0.0, 1.0, 0.0, 1.0);
  EXPECT_EQ(empty.MapX(0.5), 40);
  EXPECT_EQ(empty.MapY(0.5), 40);
  CGraphElement element;
  EXPECT_EQ(empty.MapElementY(element, 0.5), 40);
}

struct FormatCase {
  double value;
  const char* x;
  const char* y;
};

const FormatCase kFormatCases[] = {
    {0.25, "0.25", "0.2500"},
    {2.0, "2", "2.0000"},
    {1000000.0, "1e+06", "1000000.0000"},
    {0.1 * 3, "0.3", "0.3000"},
    {0.6000000000000001, "0.6", "0.6000"},
    {-0.00001, "-1e-05", "-0.0000"},
    {1234.5, "1234.5", "1234.5000"},
    {12000.0, "12000", "12000.0000"},
    {0.0, "0", "0.0000"},
    {-2.5, "-2.5", "-2.5000"},
    {123456789.0, "1.23457e+08", "123456789.0000"},
};

void ExpectFormats() {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatXLabel(c.value), c.x);
    EXPECT_EQ(FormatYLabel(c.value), c.y);
  }
}

TEST(LabelFormatTest, MatchesPrintfGAndFixedFour) { ExpectFormats(); }

TEST(LabelFormatTest, IgnoresACommaDecimalLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const QLocale previousQt;
  // The same locale by its POSIX and by its Windows name.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                      std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
  ASSERT_TRUE(german) << "no German locale is installed";
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ExpectFormats();
  std::setlocale(LC_ALL, previous.c_str());
  QLocale::setDefault(previousQt);
}

TEST(LabelFormatTest, HugeValuesFormatInFull) {
  const std::string y = FormatYLabel(1e300);
  EXPECT_EQ(y.size(), 301u + 5u);
  EXPECT_EQ(y.substr(y.size() - 5), ".0000");
  EXPECT_EQ(FormatXLabel(-1e300), "-1e+300");
}

}  // namespace
}  // namespace orvane
