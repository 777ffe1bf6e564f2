#include "cam/boundary_rules.h"

#include <algorithm>
#include <span>

#include "interp/motion_laws.h"

namespace orvane {
namespace {

// The laws that honour `wanted` (from the law table), as a list for a sentence:
// "Poly5 (matched), Cycloid, Poly7 (matched) or the interpolation type".
std::string LawsThatTake(BoundaryValues wanted) {
  std::string names;
  for (const MotionLawInfo& row : kMotionLaws) {
    if (row.law == MotionLaw::Interpolated || row.takesSet < wanted) continue;
    names += std::string(row.selectorText) + ", ";
  }
  if (!names.empty()) names.erase(names.size() - 2);
  return names + " or the interpolation type";
}

std::string Conflict(const CamPointList& points, std::size_t row, bool& acceleration) {
  acceleration = false;
  if (row >= points.RowCount()) return {};
  const KnotBoundary set = points.Boundary(row);
  const bool moving = set.velocity && *set.velocity != 0.0;
  const bool accelerating = set.acceleration && *set.acceleration != 0.0;
  if (!moving && !accelerating) return {};
  const MotionLaw after = points.Law(row);
  const MotionLaw last = points.Law(points.RowCount() - 1);
  const MotionLaw before = row == 0 ? last : points.Law(row - 1);
  // A point at 0 stands for the head's knot, which the cycle's last segment
  // also meets.
  const bool seam = row != 0 && row == SeamRow(points);
  for (MotionLaw law : {after, before, seam ? last : before}) {
    const MotionLawInfo* info = FindMotionLaw(law);
    // Line keeps its slope and acceleration 0: a value set beside it that
    // differs shows as a jump, as between any two laws.
    if (info == nullptr || !info->restToRest) continue;
    if (moving && info->takesSet < BoundaryValues::Velocity) {
      return "the law " + std::string(info->selectorText) +
             " starts and ends at rest; a velocity set at its knot needs " +
             LawsThatTake(BoundaryValues::Velocity);
    }
    if (accelerating && info->takesSet < BoundaryValues::VelocityAndAcceleration) {
      acceleration = true;
      return "the law " + std::string(info->selectorText) +
             " keeps its own acceleration at its ends; an acceleration set at its knot needs " +
             LawsThatTake(BoundaryValues::VelocityAndAcceleration);
    }
  }
  return {};
}

}  // namespace

std::size_t SeamRow(const CamPointList& points) {
  return points.RowCount() > 1 && points.Row(1).master == 0.0 ? 1 : 0;
}

std::string BoundaryConflict(const CamPointList& points, std::size_t row) {
  bool acceleration = false;
  return Conflict(points, row, acceleration);
}

RowConflict FirstBoundaryConflict(const CamPointList& points) {
  if (!points.HasBoundaries()) return {};
  bool acceleration = false;
  if (std::string why = Conflict(points, 0, acceleration); !why.empty()) return {0, why, acceleration};
  for (const CamPointList::MasterBoundary& set : points.PointBoundaries()) {
    // The rows with values set, found by their masters (ascending, as the rows).
    const std::span<const CamPointNode> rows = points.Points();
    const auto at = std::lower_bound(rows.begin(), rows.end(), set.master,
                                     [](const CamPointNode& p, double m) { return p.master < m; });
    const std::size_t row = static_cast<std::size_t>(at - rows.begin()) + 1;
    if (std::string why = Conflict(points, row, acceleration); !why.empty()) return {row, why, acceleration};
  }
  return {};
}

}  // namespace orvane
