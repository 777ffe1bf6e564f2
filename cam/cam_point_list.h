// The cam point list: a fixed head (0, 0) followed by the entered points in
// ascending master order, each master at most once.
//
// Row 0 is the head, row k (k >= 1) the k-th point behind it. The head is never
// compared, replaced or removed, so master 0 may appear twice (head and a point).
// Results equal those of a walk from the head with plain IEEE comparisons:
// a master that is not a number is appended at the end and passed over by every
// later insertion. Insertion and lookup are logarithmic in the number of points
// while no such master is present.
//
// Each row also carries the motion law of the segment that starts at it (the
// last row's covers the segment to the end knot). Laws other than
// Interpolated are kept by the master of their row, apart from the points, so
// a list without laws costs nothing more and every insertion rule above stays
// as it is: a new point starts Interpolated, a replaced slave keeps its law, a
// deleted point takes its law along. A point whose master is not a number
// cannot carry a law.
//
// A row may also set the slave's velocity and acceleration at its knot
// (KnotBoundary); they are kept by master as the laws are and follow the same
// rules (a replaced slave keeps them, a deleted point takes them along).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "interp/motion_laws.h"

namespace orvane {

struct CamPointNode {
  double master = 0.0;  // PPU
  double slave = 0.0;   // PPU
  friend bool operator==(const CamPointNode&, const CamPointNode&) = default;
};

// Velocity and acceleration set at a knot, in slave units per master unit and
// per master unit²; one left unset is automatic (the fit chooses it).
struct KnotBoundary {
  std::optional<double> velocity, acceleration;

  bool Any() const { return velocity.has_value() || acceleration.has_value(); }
  friend bool operator==(const KnotBoundary&, const KnotBoundary&) = default;
};

class CamPointList {
 public:
  // Inserts in master order, or replaces the slave of the point with that master.
  void InsertPoint(double master, double slave);

  // InsertPoint, then the point's law set to `law` (Interpolated clears it).
  void InsertPoint(double master, double slave, MotionLaw law);

  // The same result as InsertPoint for each point in order, in O(m log m + size).
  void InsertPoints(std::span<const CamPointNode> points);
  // Same; into an empty list, points already in strictly ascending master
  // order are taken over without a copy (a file written by Save).
  void InsertPointsFrom(std::vector<CamPointNode>&& points);

  // Removes the point at `row` when row is a whole number from 1 to RowCount() - 1;
  // otherwise nothing. Returns whether a point was removed.
  bool DeleteRow(double row);

  // Removes every point behind the head.
  void ClearPoints();

  // Rows, head included (always >= 1).
  std::size_t RowCount() const { return points_.size() + 1; }

  // Row k, 0 <= k < RowCount(); row 0 is the head (0, 0).
  CamPointNode Row(std::size_t k) const { return k == 0 ? CamPointNode{} : points_[k - 1]; }

  // The points behind the head, in row order (row k is element k - 1).
  std::span<const CamPointNode> Points() const { return points_; }

  // The law of the segment starting at `row` (row 0: the head); Interpolated
  // for a row out of range. O(log L) for L laws set.
  MotionLaw Law(std::size_t row) const;
  // Sets the law of `row`; false (nothing changed) for a row out of range or a
  // point whose master is not a number.
  bool SetLaw(std::size_t row, MotionLaw law);
  // Any row's law other than Interpolated.
  bool HasLaws() const { return headLaw_ != MotionLaw::Interpolated || !laws_.empty(); }

  // A point's master and the law of its row, for the rows whose law is set
  // (the head's is HeadLaw()), in ascending master order.
  struct MasterLaw {
    double master = 0.0;
    MotionLaw law = MotionLaw::Interpolated;
    friend bool operator==(const MasterLaw&, const MasterLaw&) = default;
  };
  std::span<const MasterLaw> PointLaws() const { return laws_; }
  MotionLaw HeadLaw() const { return headLaw_; }

  // The boundary values set at `row`'s knot (row 0: the head); none for a
  // row out of range. O(log B) for B points with values set.
  KnotBoundary Boundary(std::size_t row) const;
  // Sets them (an empty KnotBoundary clears them); false (nothing changed) for
  // a row out of range or a point whose master is not a number.
  bool SetBoundary(std::size_t row, KnotBoundary boundary);
  bool HasBoundaries() const { return headBoundary_.Any() || !boundaries_.empty(); }

  // A point's master and its boundary values, for the rows that set any (the
  // head's are HeadBoundary()), in ascending master order.
  struct MasterBoundary {
    double master = 0.0;
    KnotBoundary boundary;
    friend bool operator==(const MasterBoundary&, const MasterBoundary&) = default;
  };
  std::span<const MasterBoundary> PointBoundaries() const { return boundaries_; }
  KnotBoundary HeadBoundary() const { return headBoundary_; }

  friend bool operator==(const CamPointList&, const CamPointList&) = default;

 private:
  std::vector<CamPointNode> points_;
  std::size_t nanMasters_ = 0;  // points whose master is not a number
  MotionLaw headLaw_ = MotionLaw::Interpolated;
  std::vector<MasterLaw> laws_;  // ascending masters, none Interpolated
  KnotBoundary headBoundary_;
  std::vector<MasterBoundary> boundaries_;  // ascending masters, none empty

  void SetLawOf(double master, MotionLaw law);
  void SetBoundaryOf(double master, const KnotBoundary& boundary);
};

}  // namespace orvane
