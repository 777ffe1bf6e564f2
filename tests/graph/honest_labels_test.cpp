// Tick labels that tell their ticks apart, one notation along an x axis,
// flat ranges widened, zoom arithmetic, crowded symbols thinned and the
// points a zoomed view draws. Checked against the axes a user hit: a jerk
// axis of tiny values, a master range of 1.44e6 pulses, a zoom far into a
// large master range.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "graph/axis_geometry.h"
#include "graph/element_geometry.h"
#include "graph/label_format.h"
#include "graph/view_range.h"
#include "tests/graph/graph_test_support.h"

namespace orvane {
namespace {

// Formats each value by itself, without regard to its neighbours, as the reference for the
// functions that format a whole axis.
std::vector<std::string> Plain(const std::vector<double>& values, std::string (*format)(double)) {
  std::vector<std::string> texts;
  for (double v : values) texts.push_back(format(v));
  return texts;
}

// A set drops repeats, so the sizes agree only when no text occurs twice. An empty list counts as
// distinct.
bool Distinct(const std::vector<std::string>& texts) {
  return std::set<std::string>(texts.begin(), texts.end()).size() == texts.size();
}

// Locale-free, as the labels are written.
double Read(const std::string& text) {
  // std::from_chars leaves the value untouched when it fails, so text that is no number reads as
  // NaN. Every comparison with NaN is false, which makes the callers' checks fail instead of
  // passing by chance.
  double value = std::numeric_limits<double>::quiet_NaN();
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The sign has to be taken from the text, because -0.0 == 0.0 holds once it is read as a number.
bool NegativeZero(const std::string& text) { return text[0] == '-' && Read(text) == 0.0; }

// Each label, read back as a number, lies nearer its own tick than any other.
void ExpectLabelsReadAsTheirTicks(const std::vector<double>& values, const std::vector<std::string>& texts) {
  // The step below needs two values. The assertion leaves only this helper, and the calling test
  // goes on.
  ASSERT_GE(values.size(), 2u);
  // The first gap stands for all of them, so the values must be evenly spaced. The texts must be
  // as many as the values, since both are indexed together.
  const double step = std::fabs(values[1] - values[0]);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double read = Read(texts[i]);
    // On the jerk axis the step is 0.000048, so a label may be off by less than 0.000024.
    // "-0.00019" for the tick at -0.000192 is off by only 0.000002.
    EXPECT_LT(std::fabs(read - values[i]), step / 2) << texts[i];
  }
}

TEST(YLabelsTest, LabelsThatAlreadyDifferStayExactlyAsPrintfFixedFour) {
  for (const auto& [min, max] : std::vector<std::pair<double, double>>{
           {0, 1}, {-1100, 1100}, {0, 12000}, {-1.8, 1.8}, {0.25, 7.5}, {-12345, 12345}, {5, 6}}) {
    SCOPED_TRACE(::testing::Message() << min << " .. " << max);
    // Ten intervals give eleven values, with both ends of the range included.
    const std::vector<double> values = LabelValues(min, max, 10);
    const std::vector<std::string> plain = Plain(values, FormatYLabel);
    // Ranges whose plain texts repeat or show a negative zero are expected to change, so they are
    // skipped here and left to the next test.
    if (!Distinct(plain)) continue;
    bool negativeZero = false;
    for (const std::string& t : plain) negativeZero = negativeZero || t == "-0.0000";
    if (negativeZero) continue;
    EXPECT_EQ(FormatYLabels(values), plain);
  }
}

struct YAxisCase {
  const char* name;
  double min, max;
  std::vector<std::string> expected;  // empty: only the properties are checked
};

TEST(YLabelsTest, RepeatedOrNegativeZeroLabelsGetTheDigitsToDiffer) {
  // With four decimals the first two ticks of the jerk axis, -0.00024 and -0.000192, would both
  // read "-0.0002". The fifth decimal separates them, and all labels of the axis get the same
  // number of decimals. The nano range changes to exponent notation instead, with a bare "0" for
  // zero.
  const YAxisCase cases[] = {
      // The jerk axis a new user saw as "0.0002, 0.0002, 0.0001, 0.0001, 0.0000, -0.0000".
      {"jerk axis", -0.00024, 0.00024,
       {"-0.00024", "-0.00019", "-0.00014", "-0.00010", "-0.00005", "0.00000", "0.00005", "0.00010", "0.00014",
        "0.00019", "0.00024"}},
      // A rounding residue of zero alone reads as zero, nothing else changes.
      {"residue at the centre", -1.8, 1.8,
       {"-1.8000", "-1.4400", "-1.0800", "-0.7200", "-0.3600", "0.0000", "0.3600", "0.7200", "1.0800", "1.4400",
        "1.8000"}},
      {"nano values", 0.0, 2e-9,
       {"0", "2e-10", "4e-10", "6e-10", "8e-10", "1e-09", "1.2e-09", "1.4e-09", "1.6e-09", "1.8e-09", "2e-09"}},
      {"a tiny step on a large value", 1000.0, 1000.00002, {}},
      {"tiny around zero", -3e-7, 3e-7, {}},
  };
  for (const YAxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> values = LabelValues(c.min, c.max, 10);
    const std::vector<std::string> texts = FormatYLabels(values);
    // The size must match before the texts are indexed by the values.
    ASSERT_EQ(texts.size(), values.size());
    if (!c.expected.empty()) {
      EXPECT_EQ(texts, c.expected);
    }
    EXPECT_TRUE(Distinct(texts));
    for (const std::string& t : texts) EXPECT_FALSE(NegativeZero(t)) << t;
    ExpectLabelsReadAsTheirTicks(values, texts);
  }
}

TEST(YLabelsTest, DenseSweepOfScalesAlwaysTellsDistinctTicksApart) {
  // Every scale from 1e-12 to 1e6, centred and offset: distinct ticks, distinct labels.
  for (int exponent = -12; exponent <= 6; ++exponent) {
    // The offset counts in spans: 0 centres the range on zero, -0.5 makes it end at zero, 0.3 puts
    // zero inside but off centre, and 7 gives a range from 6.5 to 7.5 spans that does not contain
    // zero.
    for (double offset : {0.0, -0.5, 0.3, 7.0}) {
      const double span = std::pow(10.0, exponent) * 2.4;
      const double min = offset * span - span / 2;
      SCOPED_TRACE(::testing::Message() << "span " << span << " offset " << offset);
      const std::vector<double> values = LabelValues(min, min + span, 10);
      const std::vector<std::string> texts = FormatYLabels(values);
      EXPECT_TRUE(Distinct(texts));
      for (const std::string& t : texts) EXPECT_FALSE(NegativeZero(t)) << t;
      ExpectLabelsReadAsTheirTicks(values, texts);
    }
  }
}

TEST(YLabelsTest, TicksThatCannotDifferKeepThePlainTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Two NaN ticks print alike with any number of digits, so the search for distinct texts must end
  // and fall back to the plain format for the whole axis, including the 1.0.
  const std::vector<double> values = {nan, nan, 1.0};
  EXPECT_EQ(FormatYLabels(values), Plain(values, FormatYLabel));
  EXPECT_TRUE(FormatYLabels({}).empty());
}

TEST(XLabelsTest, OneNotationAlongTheAxisAndDistinctTexts) {
  // Six significant digits write 720000 in full but 1440000 as 1.44e+06, so formatting label by
  // label would mix notations. In the zoomed case the ticks are 0.01 apart near one million and
  // need nine significant digits, as in 1000000.11. In the last case a tick that misses zero by a
  // rounding residue must not bring an exponent among the hundreds.
  const struct {
    const char* name;
    double min, max;
    std::vector<std::string> expected;
  } cases[] = {
      {"unit range, as always", 0, 1, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {"3600 pulses, as always", 0, 3600,
       {"0", "360", "720", "1080", "1440", "1800", "2160", "2520", "2880", "3240", "3600"}},
      {"1.44e6 pulses: no 720000 beside 1.44e+06", 0, 1.44e6,
       {"0", "1.44e+05", "2.88e+05", "4.32e+05", "5.76e+05", "7.2e+05", "8.64e+05", "1.008e+06", "1.152e+06",
        "1.296e+06", "1.44e+06"}},
      {"zoomed far into a large range", 1000000.1, 1000000.2, {}},
      {"a residue of zero among hundreds", -100.0, 900.0000000000001, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> values = LabelValues(c.min, c.max, 10);
    const std::vector<std::string> texts = FormatXLabels(values);
    if (!c.expected.empty()) {
      EXPECT_EQ(texts, c.expected);
    }
    EXPECT_TRUE(Distinct(texts));
    int exponent = 0;
    int fixed = 0;
    for (const std::string& t : texts) {
      // Zero is written the same in both notations and says nothing about which one the axis uses.
      if (t == "0") continue;
      ++(t.find('e') != std::string::npos ? exponent : fixed);
    }
    EXPECT_TRUE(exponent == 0 || fixed == 0) << exponent << " exponent, " << fixed << " fixed";
    ExpectLabelsReadAsTheirTicks(values, texts);
  }
}

TEST(WidenFlatRangeTest, OnlyAZeroHeightRangeIsWidened) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A flat range grows by 5 % of its magnitude to each side: 0.25 around 5 and 10 around -200.
  // Where that moves nothing, as at 0, it grows by 1. A reversed range has a height and stays
  // reversed.
  const struct {
    double min, max;
    ValueRange expected;
  } cases[] = {
      {5, 5, {4.75, 5.25}},
      {-200, -200, {-210, -190}},
      {0, 0, {-1, 1}},
      {1e-320, 1e-320, {1e-320 - 1, 1e-320 + 1}},  // 5 % of a denormal moves nothing
      {1, 2, {1, 2}},
      {2, 1, {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ", " << c.max);
    EXPECT_EQ(WidenFlatRange(c.min, c.max), c.expected);
  }
  // NaN differs from itself, so the range does not count as flat, and the result has to be checked
  // with isnan because an equality check would fail.
  const ValueRange n = WidenFlatRange(nan, nan);
  EXPECT_TRUE(std::isnan(n.min) && std::isnan(n.max));
}

TEST(ZoomRangeTest, TheAnchorKeepsItsPlaceAndItsShareOfTheRange) {
  // The distances from the anchor are scaled: 25 - 25 * 0.5 = 12.5 and 25 + 75 * 0.5 = 62.5. The
  // anchor stays a quarter of the way along. These numbers are exact in binary, so zooming back
  // out by 2 restores 0 and 100 exactly.
  const ValueRange in = ZoomRange(0, 100, 25, 0.5);
  EXPECT_EQ(in, (ValueRange{12.5, 62.5}));
  const ValueRange out = ZoomRange(in.min, in.max, 25, 2.0);
  EXPECT_EQ(out, (ValueRange{0, 100}));
}

TEST(ThinCrowdedSymbolsTest, FewSymbolsStayAndManyAreSmallerAndApart) {
  std::vector<QPoint> few;
  for (int i = 0; i < 30; ++i) few.emplace_back(10 + 10 * i, 50);
  const SymbolPlan kept = ThinCrowdedSymbols(few, 5, 300, kCrowdedSymbolSpacing);
  EXPECT_EQ(kept.centres, few);
  EXPECT_EQ(kept.halfSize, 5);

  // 1000 symbols one pixel apart on a 300-pixel plot: half size, no two overlapping.
  std::vector<QPoint> crowded;
  // The integer division puts three or four symbols in each of 300 columns, and i % 7 spreads them
  // over seven rows.
  for (int i = 0; i < 1000; ++i) crowded.emplace_back(10 + i * 300 / 1000, 50 + (i % 7));
  const SymbolPlan thinned = ThinCrowdedSymbols(crowded, 5, 300, kCrowdedSymbolSpacing);
  // Half of 5 is truncated to 2. Diamonds of half-size 2 share no pixel once |dx| + |dy| is at
  // least 2 * 2 + 1 = 5, the distance that both loops below use.
  EXPECT_EQ(thinned.halfSize, 2);
  ASSERT_FALSE(thinned.centres.empty());
  EXPECT_EQ(thinned.centres.front(), crowded.front());
  EXPECT_LT(thinned.centres.size(), crowded.size() / 4);
  // No two kept ones overlap, and every dropped one lies under a kept one.
  for (std::size_t i = 0; i < thinned.centres.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const QPoint d = thinned.centres[i] - thinned.centres[j];
      ASSERT_GE(std::abs(d.x()) + std::abs(d.y()), 5) << i << ", " << j;
    }
  for (const QPoint& centre : crowded) {
    // Starting at INT_MAX makes the check fail if no kept symbol is found. A kept symbol finds
    // itself at distance 0.
    int nearest = INT_MAX;
    for (const QPoint& k : thinned.centres)
      nearest = std::min(nearest, std::abs(centre.x() - k.x()) + std::abs(centre.y() - k.y()));
    ASSERT_LT(nearest, 5) << centre.x() << "," << centre.y();
  }
  // Symbols of no size are never thinned: they draw nothing anyway.
  EXPECT_EQ(ThinCrowdedSymbols(crowded, 0, 300, kCrowdedSymbolSpacing).centres.size(), crowded.size());
}

TEST(VisiblePointRangeTest, AscendingPointsKeepTheVisibleOnesAndOneNeighbourEachSide) {
  std::vector<CElementPoint> points;
  for (int i = 0; i <= 100; ++i) points.push_back({static_cast<double>(i), 0.0});
  // The result is half open: for 25 to 50 it is [24, 52), the visible points plus 24 and 51, so
  // that the lines crossing both borders are drawn. Between 25.5 and 25.7 no point is visible, yet
  // 25 and 26 are kept for the line between them.
  const struct {
    double min, max;
    std::size_t first, last;
  } cases[] = {
      {25, 50, 24, 52}, {-10, 200, 0, 101}, {0, 100, 0, 101}, {25.5, 25.7, 25, 27}, {200, 300, 100, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max);
    const auto [first, last] = VisiblePointRange(points, c.min, c.max);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
  // Any other order: every point.
  std::swap(points[3], points[4]);
  // The swapped pair lies well outside the view, so the order has to be checked over all points
  // and not just near the borders.
  EXPECT_EQ(VisiblePointRange(points, 25, 50), (std::pair<std::size_t, std::size_t>{0, 101}));
  // The swap below puts x = 3 back in its place and leaves the NaN at index 4. A test that only
  // looks for a smaller successor would miss it, since comparisons with NaN are false.
  points[3].m_x = std::numeric_limits<double>::quiet_NaN();
  std::swap(points[3], points[4]);
  EXPECT_EQ(VisiblePointRange(points, 25, 50), (std::pair<std::size_t, std::size_t>{0, 101}));
}

}  // namespace
}  // namespace orvane
