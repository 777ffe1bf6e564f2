// Placeholder until the list lands.
#include "cam/cam_point_list.h"

namespace orvane {
void CamPointList::InsertPoint(double, double) {}
void CamPointList::InsertPoints(std::span<const CamPointNode>) {}
bool CamPointList::DeleteRow(double) { return false; }
void CamPointList::ClearPoints() { points_.clear(); }
}  // namespace orvane
