// Whether the segments that meet a knot can honour the velocity and
// acceleration set there (CamPointList::Boundary). A rest-to-rest law starts
// and ends with velocity 0 and its own acceleration: a non-zero velocity set
// at one of its knots is refused unless its row in kMotionLaws takes set
// velocities (the cycloid), a non-zero acceleration unless it takes set
// accelerations (none of them), each with a sentence that names the laws
// that take one (from the law table). Values of 0 are the laws' own ends
// (an acceleration 0 beside the harmonic is left to show as a jump). Line
// keeps its slope whatever is set beside it; the interpolation type, Poly5
// and Poly7 take both (see cam_table.h for how far each type can).
#pragma once

#include <cstddef>
#include <string>

#include "cam/cam_point_list.h"

namespace orvane {

// The row whose knot the cycle's last segment ends at: a point at master 0
// (row 1), which stands in for the head's knot, else the head (row 0).
std::size_t SeamRow(const CamPointList& points);

// Why the values set at `row`'s knot (0: the head, which the cycle's last
// segment also meets, as it meets a point at 0) cannot be honoured; empty
// when they can or none is set.
std::string BoundaryConflict(const CamPointList& points, std::size_t row);

// The first conflict of any row, with its row; empty when there is none.
struct RowConflict {
  std::size_t row = 0;
  std::string reason;
  bool acceleration = false;  // the value refused is the acceleration, else the velocity
};
RowConflict FirstBoundaryConflict(const CamPointList& points);

}  // namespace orvane
