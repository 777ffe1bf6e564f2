#include "cam/cam_point_list.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvane {
namespace {

// A walk from the head stops at the first point whose master is greater than
// or equal to `master`; a NaN on either side never stops it.
bool StopsWalk(const CamPointNode& node, double master) { return node.master >= master; }

bool ByMaster(const CamPointNode& l, const CamPointNode& r) { return l.master < r.master; }

// A point whose master is not a number sits behind every non-NaN point that
// existed when it was appended, and before every later one with a greater
// master. `limit` is the largest such master then; `hasLimit` false when there
// was none, so every non-NaN point goes behind it.
struct NanPoint {
  CamPointNode node;
  bool hasLimit = false;
  double limit = 0.0;
};

// Sorts by master and keeps one point per master: the master of the first of
// equal masters, the slave of the last (what repeated insertion leaves).
void SortAndCollapse(std::vector<CamPointNode>& points) {
  if (!std::is_sorted(points.begin(), points.end(), ByMaster)) {
    std::stable_sort(points.begin(), points.end(), ByMaster);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept > 0 && points[kept - 1].master == points[i].master) {
      points[kept - 1].slave = points[i].slave;
    } else {
      points[kept++] = points[i];
    }
  }
  points.resize(kept);
}

// Merges two ascending point rows with distinct masters each; on equal masters
// the existing master stays and the incoming slave replaces its slave.
std::vector<CamPointNode> Merge(std::span<const CamPointNode> existing,
                                std::span<const CamPointNode> incoming) {
  std::vector<CamPointNode> out;
  out.reserve(existing.size() + incoming.size());
  std::size_t i = 0, j = 0;
  while (i < existing.size() && j < incoming.size()) {
    if (existing[i].master < incoming[j].master) {
      out.push_back(existing[i++]);
    } else if (incoming[j].master < existing[i].master) {
      out.push_back(incoming[j++]);
    } else {
      out.push_back({existing[i++].master, incoming[j++].slave});
    }
  }
  out.insert(out.end(), existing.begin() + static_cast<std::ptrdiff_t>(i), existing.end());
  out.insert(out.end(), incoming.begin() + static_cast<std::ptrdiff_t>(j), incoming.end());
  return out;
}

// The rows kept by master beside the points (laws, boundary values):
// ascending masters, none holding its empty value. Rows set in row order (a
// file being read) go to the end without a search.
template <class Row>
auto RowAtMaster(std::vector<Row>& rows, double master) {
  return rows.empty() || rows.back().master < master
             ? rows.end()
             : std::lower_bound(rows.begin(), rows.end(), master,
                                [](const Row& r, double m) { return r.master < m; });
}

template <class Row, class Value>
void SetAtMaster(std::vector<Row>& rows, double master, Value Row::*field, const Value& value, bool clear) {
  auto it = RowAtMaster(rows, master);
  const bool present = it != rows.end() && it->master == master;
  if (clear) {
    if (present) rows.erase(it);
  } else if (present) {
    (*it).*field = value;
  } else {
    Row row;
    row.master = master;
    row.*field = value;
    rows.insert(it, row);
  }
}

template <class Row, class Value>
Value ValueAtMaster(const std::vector<Row>& rows, double master, Value Row::*field, Value none) {
  auto it = std::lower_bound(rows.begin(), rows.end(), master,
                             [](const Row& r, double m) { return r.master < m; });
  return it != rows.end() && it->master == master ? (*it).*field : none;
}

}  // namespace

void CamPointList::InsertPoint(double master, double slave) {
  if (std::isnan(master)) {
    points_.push_back({master, slave});
    ++nanMasters_;
    return;
  }
  // Without NaN masters the points are strictly ascending, so the walk's stop
  // is the lower bound.
  auto it = nanMasters_ == 0
                ? std::lower_bound(points_.begin(), points_.end(), master,
                                   [](const CamPointNode& n, double m) { return n.master < m; })
                : std::find_if(points_.begin(), points_.end(),
                               [master](const CamPointNode& n) { return StopsWalk(n, master); });
  if (it != points_.end() && it->master == master) {
    it->slave = slave;
  } else {
    points_.insert(it, {master, slave});
  }
}

// The points with a number as master always stay strictly ascending among
// themselves, whatever NaN masters stand between them, and a NaN point never
// changes place relative to the points that were there before it. So the result
// is the merged ascending row with each NaN point placed by its limit.
void CamPointList::InsertPoints(std::span<const CamPointNode> points) {
  if (points.empty()) return;

  std::vector<NanPoint> nans;
  std::vector<CamPointNode> existingNumbers;
  std::span<const CamPointNode> existing = points_;
  bool hasMax = false;
  double max = 0.0;  // largest non-NaN master so far
  if (nanMasters_ > 0) {
    existingNumbers.reserve(points_.size() - nanMasters_);
    for (const CamPointNode& p : points_) {
      if (std::isnan(p.master)) {
        nans.push_back({p, hasMax, max});
      } else {
        existingNumbers.push_back(p);
        hasMax = true;
        max = p.master;
      }
    }
    existing = existingNumbers;
  } else if (!points_.empty()) {
    hasMax = true;
    max = points_.back().master;
  }

  std::vector<CamPointNode> incoming;
  incoming.reserve(points.size());
  for (const CamPointNode& p : points) {
    if (std::isnan(p.master)) {
      nans.push_back({p, hasMax, max});
    } else {
      incoming.push_back(p);
      if (!hasMax || p.master > max) max = p.master;
      hasMax = true;
    }
  }
  SortAndCollapse(incoming);
  std::vector<CamPointNode> merged =
      existing.empty() ? std::move(incoming) : Merge(existing, incoming);

  nanMasters_ = nans.size();
  if (nans.empty()) {
    points_ = std::move(merged);
    return;
  }
  // Limits grow with insertion order, so one pass places every NaN point.
  points_.clear();
  points_.reserve(merged.size() + nans.size());
  auto next = merged.begin();
  for (const NanPoint& nan : nans) {
    while (nan.hasLimit && next != merged.end() && next->master <= nan.limit) {
      points_.push_back(*next++);
    }
    points_.push_back(nan.node);
  }
  points_.insert(points_.end(), next, merged.end());
}

void CamPointList::InsertPointsFrom(std::vector<CamPointNode>&& points) {
  const auto ascending = [](const CamPointNode& a, const CamPointNode& b) { return !(a.master < b.master); };
  const bool takenOver = points_.empty() && !points.empty() && !std::isnan(points.front().master) &&
                         std::adjacent_find(points.begin(), points.end(), ascending) == points.end();
  if (!takenOver) {
    InsertPoints(std::span<const CamPointNode>(points));
    return;
  }
  points_ = std::move(points);
  nanMasters_ = 0;
}

void CamPointList::InsertPoint(double master, double slave, MotionLaw law) {
  InsertPoint(master, slave);
  if (!std::isnan(master)) SetLawOf(master, law);
}

void CamPointList::SetLawOf(double master, MotionLaw law) {
  SetAtMaster(laws_, master, &MasterLaw::law, law, law == MotionLaw::Interpolated);
}

MotionLaw CamPointList::Law(std::size_t row) const {
  if (row == 0) return headLaw_;
  if (row > points_.size()) return MotionLaw::Interpolated;
  return ValueAtMaster(laws_, points_[row - 1].master, &MasterLaw::law, MotionLaw::Interpolated);
}

bool CamPointList::SetLaw(std::size_t row, MotionLaw law) {
  if (row == 0) {
    headLaw_ = law;
    return true;
  }
  if (row > points_.size() || std::isnan(points_[row - 1].master)) return false;
  SetLawOf(points_[row - 1].master, law);
  return true;
}

void CamPointList::SetBoundaryOf(double master, const KnotBoundary& boundary) {
  SetAtMaster(boundaries_, master, &MasterBoundary::boundary, boundary, !boundary.Any());
}

KnotBoundary CamPointList::Boundary(std::size_t row) const {
  if (row == 0) return headBoundary_;
  if (row > points_.size()) return {};
  return ValueAtMaster(boundaries_, points_[row - 1].master, &MasterBoundary::boundary, KnotBoundary{});
}

bool CamPointList::SetBoundary(std::size_t row, KnotBoundary boundary) {
  if (row == 0) {
    headBoundary_ = boundary;
    return true;
  }
  if (row > points_.size() || std::isnan(points_[row - 1].master)) return false;
  SetBoundaryOf(points_[row - 1].master, boundary);
  return true;
}

bool CamPointList::DeleteRow(double row) {
  // Row numbers are compared as doubles: only a whole number names a row.
  if (!(row >= 1.0 && row <= static_cast<double>(points_.size()) && row == std::floor(row))) {
    return false;
  }
  auto it = points_.begin() + static_cast<std::ptrdiff_t>(row - 1.0);
  if (std::isnan(it->master)) {
    --nanMasters_;
  } else {
    SetLawOf(it->master, MotionLaw::Interpolated);
    SetBoundaryOf(it->master, {});
  }
  points_.erase(it);
  return true;
}

void CamPointList::ClearPoints() {
  points_.clear();
  laws_.clear();
  boundaries_.clear();
  nanMasters_ = 0;
}

}  // namespace orvane
