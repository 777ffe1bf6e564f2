#include "app/dialog_units.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/window_layout.h"

namespace orvane {
namespace {

TEST(DialogBaseUnits, AverageWidthIsHalfOfTheRoundedUpTwoLetterWidth) {
  struct Case {
    int alphabetWidth, height;
    DialogBaseUnits expected;
  };
  const Case cases[] = {
      {312, 13, {6, 13}},  // MS Shell Dlg 8 pt at 96 dpi: 6 x 13
      {364, 15, {7, 15}},  // Segoe UI 9 pt: 7 x 15
      {337, 14, {6, 14}},  // 12.96 per pair: (12 + 1) / 2 = 6
      {338, 14, {7, 14}},  // 13 per pair: (13 + 1) / 2 = 7
      {0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alphabetWidth);
    EXPECT_EQ(BaseUnitsFromMetrics(c.alphabetWidth, c.height), c.expected);
  }
}

TEST(DialogBaseUnits, MapsTheTemplateLikeMulDiv) {
  const DialogBaseUnits base{7, 15};
  // The window: 569 x 384 units.
  EXPECT_EQ(DluToPixels(QSize(569, 384), base), QSize(996, 720));
  // The position graph at 41, 28, 265 x 155: 71.75 -> 72, 52.5 -> 53, 463.75 -> 464, 290.625 -> 291.
  EXPECT_EQ(DluToPixels(QRect(41, 28, 265, 155), base), QRect(72, 53, 464, 291));
  // Half pixels round away from zero, as MulDiv does.
  EXPECT_EQ(DluToPixelsX(1, {2, 0}), 1);
  EXPECT_EQ(DluToPixelsX(-1, {2, 0}), -1);
  EXPECT_EQ(DluToPixelsY(4, {3, 3}), 2);  // 1.5 -> 2
  EXPECT_EQ(DluToPixelsY(8, {0, 13}), 13);
}

TEST(DialogBaseUnits, MeasuresTheDialogFont) {
  const DialogBaseUnits base = BaseUnitsOf(DialogFont());
  EXPECT_GT(base.x, 3);
  EXPECT_GT(base.y, base.x);
  EXPECT_EQ(DialogFont().pointSize(), 9);
}

TEST(PlaceControl, GraphsShareTheGrowthAndTheRightSideFollowsTheEdge) {
  const QRect r(10, 20, 100, 50);
  struct Case {
    const char* row;
    Follow follow;
    QSize extra;
    QRect expected;
  };
  const Case cases[] = {
      {"stay", follow::kStay, {40, 31}, r},
      {"right top", follow::kRightTop, {40, 31}, QRect(50, 20, 100, 50)},
      {"upper graph", follow::kUpperGraph, {40, 31}, QRect(10, 20, 140, 65)},
      {"lower graph", follow::kLowerGraph, {40, 31}, QRect(10, 35, 140, 66)},
      {"lower title", follow::kLowerGraphTitle, {40, 31}, QRect(10, 35, 100, 50)},
      {"corner", follow::kUpperGraphCorner, {40, 31}, QRect(50, 35, 100, 50)},
      {"point list", follow::kPointList, {40, 31}, QRect(50, 20, 100, 65)},
      {"right column", follow::kRightColumn, {40, 31}, QRect(50, 35, 100, 50)},
      {"panel", follow::kAnalysisPanel, {40, 31}, QRect(50, 35, 100, 66)},
      {"readout", follow::kBelowGraphs, {40, 31}, QRect(10, 51, 140, 50)},
      {"status", follow::kBottomRight, {40, 31}, QRect(50, 51, 100, 50)},
      // Smaller than the template counts as the template's size.
      {"lower graph, smaller", follow::kLowerGraph, {-5, -9}, r},
      {"right top, same size", follow::kRightTop, {0, 0}, r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(PlaceControl(r, c.follow, c.extra), c.expected);
  }
  // Stacked controls keep their gap: the lower graph starts where the upper
  // one's growth ends, the panel where the list's does.
  for (const auto& [above, below] : {std::pair{follow::kUpperGraph, follow::kLowerGraph},
                                     std::pair{follow::kPointList, follow::kRightColumn},
                                     std::pair{follow::kRightColumn, follow::kAnalysisPanel}}) {
    for (int dh : {0, 1, 31, 300}) {
      const QRect upper = PlaceControl(QRect(0, 0, 10, 100), above, {0, dh});
      const QRect lower = PlaceControl(QRect(0, 120, 10, 100), below, {0, dh});
      EXPECT_EQ(lower.top() - upper.bottom(), 120 - 99) << dh;
    }
  }
  EXPECT_EQ(PlaceControl(QRect(0, 120, 10, 100), follow::kLowerGraph, {0, 31}).bottom(), 219 + 31);
}

}  // namespace
}  // namespace orvane
