// Whether the segments that meet a knot can honour the velocity and
// acceleration set there (CamPointList::Boundary). A rest-to-rest law starts
// and ends with velocity 0: a non-zero velocity set at one of its knots is
// refused, with a sentence that names the laws that take one.
#pragma once

#include <cstddef>
#include <string>

#include "cam/cam_point_list.h"

namespace orvane {

// Why the values set at `row`'s knot (0: the head, which the cycle's last
// segment also meets) cannot be honoured; empty when they can or none is set.
std::string BoundaryConflict(const CamPointList& points, std::size_t row);

// The first conflict of any row, with its row; empty when there is none.
struct RowConflict {
  std::size_t row = 0;
  std::string reason;
};
RowConflict FirstBoundaryConflict(const CamPointList& points);

}  // namespace orvane
