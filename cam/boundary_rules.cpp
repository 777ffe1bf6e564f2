#include "cam/boundary_rules.h"

#include "interp/motion_laws.h"

namespace orvane {
namespace {

bool KeepsRestAtItsEnds(MotionLaw law) {
  const MotionLawInfo* row = FindMotionLaw(law);
  return row != nullptr && row->restToRest && law != MotionLaw::Cycloid;
}

}  // namespace

std::string BoundaryConflict(const CamPointList& points, std::size_t row) {
  if (row >= points.RowCount()) return {};
  const KnotBoundary set = points.Boundary(row);
  if (!set.velocity || *set.velocity == 0.0) return {};
  const MotionLaw after = points.Law(row);
  const MotionLaw before = points.Law(row == 0 ? points.RowCount() - 1 : row - 1);
  for (MotionLaw law : {after, before}) {
    if (KeepsRestAtItsEnds(law)) {
      return std::string("the law ") + std::string(FindMotionLaw(law)->selectorText) +
             " starts and ends at rest; a velocity set at its knot needs Cycloid, Poly5 or "
             "the interpolation type";
    }
  }
  return {};
}

RowConflict FirstBoundaryConflict(const CamPointList& points) {
  if (!points.HasBoundaries()) return {};
  if (std::string why = BoundaryConflict(points, 0); !why.empty()) return {0, why};
  for (std::size_t row = 1; row < points.RowCount(); ++row) {
    if (points.Boundary(row).Any()) {
      if (std::string why = BoundaryConflict(points, row); !why.empty()) return {row, why};
    }
  }
  return {};
}

}  // namespace orvane
