// The edits of a design: each a pure function from a profile to a new one,
// named by the undo step the window shows for it, with its outcome.
//
// Contract of every edit:
// - `from` is never changed. Applied: `profile` holds the new design, which
//   differs from `from`. Unchanged: the edit would leave the design as it is;
//   `profile` is empty. Refused: `reason` says why in words; `profile` is empty.
// - Numbers are in the profile's own units (PPU for masters and slaves).
//   A master, slave or range that is not finite is refused.
// - Row numbers are those of CamPointList::Row: 0 is the head, which no edit
//   moves or removes.
// - Running out of memory throws std::bad_alloc with nothing changed.
//
// ProfileChange is what one undo step keeps of an edit: the few fields of the
// profile on both sides and the rows that differ, never a copy of every point
// (a speed, a type or the head's law keeps no row, a drag one row each way).
//
// A row's boundary values (CamPointList::Boundary) travel with its point as
// its law does: a move, a cell edit and a drag keep them, Delete and Clear All
// take them along, a replaced slave keeps the values of its master. An edit
// that would leave a set velocity beside a law that cannot take it
// (FirstBoundaryConflict) where the design had none is refused with the
// rule's reason, so that every design saved opens again.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cam/cam_profile.h"

namespace orvane {

// The undo steps' names, as the window shows them ("Undo Add Point").
namespace step_name {
inline constexpr std::string_view kAddPoint = "Add Point";
inline constexpr std::string_view kDragPoint = "Drag Point";
inline constexpr std::string_view kEditPoint = "Edit Point";
inline constexpr std::string_view kDelete = "Delete";
inline constexpr std::string_view kClearAll = "Clear All";
inline constexpr std::string_view kSetRange = "Set";
inline constexpr std::string_view kInterpolationType = "Interpolation Type";
inline constexpr std::string_view kLaw = "Law";
inline constexpr std::string_view kMachine = "Machine";
inline constexpr std::string_view kLoad = "Load";
inline constexpr std::string_view kPaste = "Paste";
inline constexpr std::string_view kExportForDrive = "Export for Drive";
inline constexpr std::string_view kVelocity = "Velocity";
inline constexpr std::string_view kAcceleration = "Acceleration";
inline constexpr std::string_view kDragSlope = "Drag Slope";
}  // namespace step_name

enum class EditStatus { Applied, Unchanged, Refused };

struct EditOutcome {
  std::string_view stepName;
  EditStatus status = EditStatus::Unchanged;
  std::optional<CamProfile> profile;  // exactly when Applied
  std::string reason;                 // when Refused
  // SetCell of a master only: a point that already had that master took the
  // slave (the edited point is gone, with its law).
  bool replacedAnother = false;

  bool Applied() const { return status == EditStatus::Applied; }
};

// Add Point: the point in master order, or the slave of the point with that
// master replaced (that point keeps its law). The head is never replaced.
[[nodiscard]] EditOutcome AddPoint(const CamProfile& from, double master, double slave);

// Drag Point: the point of `row` (1 …) moved to (master, slave), keeping its
// law. The master stays strictly between its neighbours' (the head counts as
// the first row's; the last row has no right neighbour) or keeps its value;
// anything else is refused, so the rows keep their order.
[[nodiscard]] EditOutcome MovePoint(const CamProfile& from, std::size_t row, double master, double slave);

// Edit Point: one number typed into the master or slave cell of `row` (1 …).
// Within the neighbours it is MovePoint. A master beyond them moves the point
// to its place in master order with its law; a master another point already
// has gives that point this slave (replacedAnother), as Add Point does.
enum class PointCell { Master, Slave };
[[nodiscard]] EditOutcome SetCell(const CamProfile& from, std::size_t row, PointCell cell, double value);

// Delete: the points of `rows`, in any order, duplicates and the head passed
// over, as one edit. A row beyond the list refuses the whole edit.
[[nodiscard]] EditOutcome DeleteRows(const CamProfile& from, std::span<const std::size_t> rows);

// Clear All: every point behind the head goes, with its law (the head keeps its).
[[nodiscard]] EditOutcome ClearPoints(const CamProfile& from);

// Set: the master range (any finite number; the points stay).
[[nodiscard]] EditOutcome SetRange(const CamProfile& from, double masterRange);

// Interpolation Type: a type listed in kInterpolationMethods.
[[nodiscard]] EditOutcome SetType(const CamProfile& from, InterpolationType type);

// Law: the law of the segment starting at `row` (0 is the head's). A row
// beyond the list, a law not in kMotionLaws and a point whose master is not a
// number are refused, and so is a law that cannot take the velocity set at
// one of the segment's two knots (the reason is BoundaryConflict's).
[[nodiscard]] EditOutcome SetLaw(const CamProfile& from, std::size_t row, MotionLaw law);

// Velocity / Acceleration: the slave's velocity (slave units per master unit)
// or acceleration (per master unit²) set at `row`'s knot (0: the head), or
// with no value cleared, so that the fit chooses it again (automatic). A row
// beyond the list, a value that is not finite, a point whose master is not a
// number, and a velocity that a law meeting the knot cannot take (the reason
// is BoundaryConflict's) are refused.
enum class BoundaryQuantity { Velocity, Acceleration };
[[nodiscard]] EditOutcome SetBoundaryValue(const CamProfile& from, std::size_t row, BoundaryQuantity quantity,
                                           std::optional<double> value);

// Drag Slope: the velocity at `row`'s knot set by the graph's slope handle;
// as SetBoundaryValue of the velocity, under its own step name.
[[nodiscard]] EditOutcome DragSlope(const CamProfile& from, std::size_t row, double velocity);

// Machine: the master speed and units (none: no machine), the limits and,
// when given, the slave period (CamProfile::slavePeriod; none keeps the
// design's, 0 or -0 closes at slave 0; it needs no master speed). A speed that is
// not a positive finite number, a limit that is not one, limits without a
// machine and a slave period that is not finite are refused.
[[nodiscard]] EditOutcome SetMachine(const CamProfile& from, const std::optional<MachineSpeed>& machine,
                                     const MotionLimits& limits,
                                     std::optional<double> slavePeriod = std::nullopt);

// Export for Drive: the design's drive tables (CamProfile::exports) replaced
// by `exports`, in their order. An export without a target or a file, with
// entries out of 2 … 1000000, a tolerance that is not a positive finite
// number, "optimised" without a tolerance, decimals out of 0 … 17 or a scale
// that is 0 or not finite (or an offset that is not finite) is refused.
[[nodiscard]] EditOutcome SetExports(const CamProfile& from, std::vector<DriveExportChoice> exports);

// Load of a points file: the file's points and master range replace the
// design's. Kept: the interpolation type, the head's law and boundary values,
// the machine, the limits, the slave period and the drive tables. The points'
// laws and boundary values are those of `points` (a points file holds none, so
// the design's go).
[[nodiscard]] EditOutcome ReplacePoints(const CamProfile& from, CamPointList points, double masterRange);

// Paste: points already read from the text, inserted in their order as Add
// Point inserts each (a replaced slave keeps its law and boundary values). No
// point: unchanged.
[[nodiscard]] EditOutcome PastePoints(const CamProfile& from, std::span<const CamPointNode> points);

// What one edit changed, both ways. Undo and Redo are exact (every bit, laws
// and boundary values included) when given the profile on the other side;
// given another profile they return some valid profile.
class ProfileChange {
 public:
  ProfileChange() = default;
  // O(size) time; holds the rows that differ, in runs, and none of the rest.
  static ProfileChange Between(const CamProfile& before, const CamProfile& after);

  // Nothing changed, to the bit.
  bool Empty() const;
  [[nodiscard]] CamProfile Undo(const CamProfile& after) const;
  [[nodiscard]] CamProfile Redo(const CamProfile& before) const;
  // The memory this change holds, itself included.
  std::size_t HeldBytes() const;

 private:
  // Everything of a profile but its points' rows.
  struct Fields {
    double masterRange = 1.0;
    double slavePeriod = 0.0;
    InterpolationType interpolation = InterpolationType::Line;
    std::optional<MachineSpeed> machine;
    MotionLimits limits;
    MotionLaw headLaw = MotionLaw::Interpolated;
    KnotBoundary headBoundary;
    std::vector<DriveExportChoice> exports;
  };
  // A row's boundary values, by its place among its Rows' nodes.
  struct RowBoundary {
    std::size_t at = 0;
    KnotBoundary boundary;
  };
  // Consecutive rows behind the head with their laws (none when neither side
  // has any) and the values of those rows that set any.
  struct Rows {
    std::vector<CamPointNode> nodes;
    std::vector<MotionLaw> laws;
    std::vector<RowBoundary> boundaries;
  };

  // One run of rows that differs: at `atBefore` in the list before, the rows
  // `removed` gave way to `inserted`, found at `atAfter` in the list after.
  struct Hunk {
    std::size_t atBefore = 0, atAfter = 0;  // indices into Points()
    Rows removed, inserted;
  };

  // `from` with `to`'s fields and each hunk's rows swapped in (forward: the
  // removed rows give way to the inserted ones; backward the other way).
  CamProfile Apply(const CamProfile& from, const Fields& to, bool forward) const;

  Fields before_, after_;
  std::vector<Hunk> hunks_;  // in row order
};

}  // namespace orvane
