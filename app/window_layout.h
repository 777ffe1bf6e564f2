// How the main window's controls follow the window when it grows beyond its
// template size. Each placed control has a row in the window's layout table:
// its rectangle at the template size and how it follows, as fractions of the
// extra width and height.
#pragma once

#include <QRect>
#include <QSize>

namespace orvane {

// The left and top edges move by `move` times the extra width and height, the
// right and bottom edges by `move + grow` times it; each product is truncated
// toward zero, so two controls whose facing edges use the same fraction keep
// their gap.
struct Follow {
  double moveX = 0.0;
  double moveY = 0.0;
  double growX = 0.0;
  double growY = 0.0;
};

namespace follow {
inline constexpr Follow kStay{};                             // titles left of and above the upper graph
inline constexpr Follow kUpperGraph{0.0, 0.0, 1.0, 0.5};     // all extra width, the upper half of the height
inline constexpr Follow kLowerGraph{0.0, 0.5, 1.0, 0.5};     // below it, the lower half
inline constexpr Follow kLowerGraphTitle{0.0, 0.5, 0.0, 0.0};
inline constexpr Follow kUpperGraphCorner{1.0, 0.5, 0.0, 0.0};  // "Master", below the upper graph's right end
inline constexpr Follow kBelowGraphs{0.0, 1.0, 1.0, 0.0};    // the cursor readout
inline constexpr Follow kRightTop{1.0, 0.0, 0.0, 0.0};
inline constexpr Follow kPointList{1.0, 0.0, 0.0, 0.5};      // the list takes the upper half of the height
inline constexpr Follow kRightColumn{1.0, 0.5, 0.0, 0.0};    // buttons and boxes below the list
inline constexpr Follow kAnalysisPanel{1.0, 0.5, 0.0, 0.5};  // the rest of the height
inline constexpr Follow kBottomRight{1.0, 1.0, 0.0, 0.0};    // the status line
}  // namespace follow

// `atTemplateSize` is the control's rectangle when the client area has the
// template's size; `extra` is how much larger the client area is now (negative
// parts count as 0: the window is never smaller than its template).
QRect PlaceControl(const QRect& atTemplateSize, const Follow& follow, QSize extra);

}  // namespace orvane
