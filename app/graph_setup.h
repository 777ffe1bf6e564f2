// The main window's two graphs as the user sees them: white plot areas, the
// cam points as blue diamonds of half-size 5 (element 0 of the upper graph), a
// hidden copy of them (element 1), the sampled position as a red line 2 wide
// (element 2) and the sampled velocity as a red line 1 wide (element 1 of the
// lower graph). Shared by the window, its tests and its benchmarks.
#pragma once

#include <QPoint>
#include <cstddef>

#include "graph/velora_ctrl.h"

namespace orvane {

// Elements that the window plots into.
inline constexpr short kPointsElement = 0;
inline constexpr short kPointsCopyElement = 1;
inline constexpr short kPositionElement = 2;
inline constexpr short kLowerCurveElement = 1;

// The fourteen setter calls, in their order: SetElementColor also sets the
// width to 1, so the widths come after the colours.
void ConfigureGraphs(CVeloraCtrl& position, CVeloraCtrl& velocity);

// The centre of the diamond of point `row` (an index into kPointsElement) in
// the upper graph's widget coordinates, by its current mapping.
QPoint DiamondCentre(const CVeloraCtrl& position, std::size_t row);

}  // namespace orvane
