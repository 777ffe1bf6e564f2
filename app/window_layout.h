// How the main window's controls follow the window when it grows beyond its
// template size: the two graphs share the extra height and take all the extra
// width; whatever stands right of them moves along with the right edge.
#pragma once

#include <QRect>
#include <QSize>

namespace orvane {

enum class Anchor {
  Fixed,             // keeps its place (left-hand titles above the upper graph)
  Right,             // moves with the right edge
  UpperGraph,        // grows by the extra width and the upper half of the extra height
  LowerGraph,        // moves down by the upper half, grows by the rest and the extra width
  BelowUpperGraph,   // moves down with the lower graph's top ("Velocity")
  UpperGraphCorner,  // follows the upper graph's bottom-right corner ("Master")
};

// `atTemplateSize` is the control's rectangle when the client area has the
// template's size; `extra` is how much larger the client area is now (negative
// parts count as 0: the window is never smaller than its template).
QRect PlaceControl(const QRect& atTemplateSize, Anchor anchor, QSize extra);

}  // namespace orvane
