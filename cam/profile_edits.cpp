/*
 * Carries out the edits of a cam profile as plain functions: each takes the current profile by
 * const reference and returns an outcome that is applied with a new profile, unchanged, or refused
 * with a reason. Input is checked first, then a copy is edited, so a refusal leaves nothing half
 * done. Edits that add, move or remove points end in Outcome, which compares the copy with the
 * original and looks for boundary conflicts. ProfileChange then stores the difference between two
 * profiles as runs of differing rows plus the remaining fields, and rebuilds either profile from
 * the other.
 */
#include "cam/profile_edits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "cam/boundary_rules.h"
#include "interp/motion_laws.h"
#include "interp/segments.h"

namespace orvane {
namespace {

// Bit equality: -0 is not 0 and NaN is itself, so that undo gives back every bit.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
// Stricter than comparing with ==: a slave that went from 0 to -0 counts as a different node, and
// a node holding NaN equals its own copy.
bool SameNode(const CamPointNode& a, const CamPointNode& b) {
  return SameBits(a.master, b.master) && SameBits(a.slave, b.slave);
}

// Two absent values are equal. The has_value test must come first: once it holds, a present `a`
// guarantees that `b` may be dereferenced.
bool SameValue(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}
bool SameBoundary(const KnotBoundary& a, const KnotBoundary& b) {
  return SameValue(a.velocity, b.velocity) && SameValue(a.acceleration, b.acceleration);
}

// Carries no profile, so a caller must look at the status before it reads one.
EditOutcome Unchanged(std::string_view step) { return {step, EditStatus::Unchanged, std::nullopt, {}, false}; }
EditOutcome Refused(std::string_view step, std::string reason) {
  return {step, EditStatus::Refused, std::nullopt, std::move(reason), false};
}
// Applied, unless the edit left the profile as it was or brought a set
// velocity beside a law that cannot take it (the profile reader would refuse
// the design as saved).
EditOutcome Outcome(std::string_view step, const CamProfile& from, CamProfile&& next) {
  // Tested before the conflicts, so an edit without effect reports Unchanged even in a profile
  // that already has a conflict.
  if (next == from) return Unchanged(step);
  if (next.points.HasBoundaries()) {
    RowConflict now = FirstBoundaryConflict(next.points);
    // Refuses only when `from` had no conflict at all. A profile that already carries one can
    // still be edited, even if the edit leaves the conflict in place.
    if (!now.reason.empty() && FirstBoundaryConflict(from.points).reason.empty()) {
      return Refused(step, std::move(now.reason));
    }
  }
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

constexpr const char* kSpeedDoesNotFit =
    "the master would run at more units per second than a number holds";

std::string NotFinite(std::string_view what) { return std::string(what) + " is not a finite number"; }
std::string NoPoint(std::size_t row) { return "row " + std::to_string(row) + " is not a point"; }

// Row 0 is the head, which has a law and boundary values but is not a point: it cannot be moved,
// edited or deleted. SetLaw and SetBoundaryValue therefore test only the upper bound.
bool IsPointRow(const CamPointList& points, std::size_t row) { return row >= 1 && row < points.RowCount(); }

// The rows a point of `row` may move between without passing a neighbour.
bool StaysBetweenNeighbours(const CamPointList& points, std::size_t row, double master) {
  // An unchanged master passes whatever the neighbours are, so an edit of the slave alone gets
  // through. `row` must be at least 1, because row - 1 is read below; both callers check
  // IsPointRow first.
  if (SameBits(master, points.Row(row).master)) return true;
  // Strict on both sides: between neighbours at 10 and 30, a master of 25 stays and 30 does not,
  // since two points would then share a master. A neighbour that is NaN fails the comparison too.
  const bool aboveLeft = points.Row(row - 1).master < master;
  const bool belowRight = row + 1 >= points.RowCount() || master < points.Row(row + 1).master;
  return aboveLeft && belowRight;
}

// The row of the point whose master is `master` (a number), or 0 for none.
// Linear: the callers have just copied the list.
std::size_t RowOf(const CamPointList& list, double master) {
  // The span leaves out the head, so element 0 is row 1; that is why 0 is free to mean none.
  const std::span<const CamPointNode> rows = list.Points();
  const auto at = std::find_if(rows.begin(), rows.end(), [master](const CamPointNode& n) { return n.master == master; });
  return at == rows.end() ? 0 : static_cast<std::size_t>(at - rows.begin()) + 1;
}

// Puts a point in again at (master, slave) with the law and boundary values
// it had before it was taken out.
void InsertCarrying(CamPointList& list, double master, double slave, MotionLaw law, const KnotBoundary& boundary) {
  list.InsertPoint(master, slave, law);
  // The row is looked up again because its number depends on where the list put the point.
  // `master` must be a number: NaN never equals itself, RowOf would give 0, and the values would
  // land on the head.
  if (boundary.Any()) list.SetBoundary(RowOf(list, master), boundary);
}

// `row` taken out and put in again at (master, slave), with its law and values.
CamProfile Moved(const CamProfile& from, std::size_t row, double master, double slave) {
  CamProfile next = from;
  CamPointList& list = next.points;
  // Law and boundary values are read before the deletion, because afterwards `row` names the
  // following point.
  const MotionLaw law = list.Law(row);
  const KnotBoundary boundary = list.Boundary(row);
  list.DeleteRow(static_cast<double>(row));
  InsertCarrying(list, master, slave, law, boundary);
  return next;
}

bool IsPositiveFinite(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

// Both numbers are checked before the list sees them, and Outcome decides afterwards whether the
// insertion changed anything.
EditOutcome AddPoint(const CamProfile& from, double master, double slave) {
  constexpr std::string_view step = step_name::kAddPoint;
  if (!std::isfinite(master)) return Refused(step, NotFinite("the master"));
  if (!std::isfinite(slave)) return Refused(step, NotFinite("the slave"));
  CamProfile next = from;
  next.points.InsertPoint(master, slave);
  return Outcome(step, from, std::move(next));
}

EditOutcome MovePoint(const CamProfile& from, std::size_t row, double master, double slave) {
  constexpr std::string_view step = step_name::kDragPoint;
  if (!IsPointRow(from.points, row)) return Refused(step, NoPoint(row));
  if (!std::isfinite(master)) return Refused(step, NotFinite("the master"));
  if (!std::isfinite(slave)) return Refused(step, NotFinite("the slave"));
  // A drag may not change the order of the points. SetCell, in contrast, lets a typed master jump
  // past its neighbours.
  if (!StaysBetweenNeighbours(from.points, row, master))
    return Refused(step, "the master would pass a neighbouring point");
  return Outcome(step, from, Moved(from, row, master, slave));
}

EditOutcome SetCell(const CamProfile& from, std::size_t row, PointCell cell, double value) {
  constexpr std::string_view step = step_name::kEditPoint;
  if (!IsPointRow(from.points, row)) return Refused(step, NoPoint(row));
  if (!std::isfinite(value)) return Refused(step, NotFinite(cell == PointCell::Master ? "the master" : "the slave"));
  // The cell that is not edited keeps its old number, so the rest of the function handles a whole
  // node whichever cell was typed.
  const CamPointNode old = from.points.Row(row);
  const CamPointNode now = cell == PointCell::Master ? CamPointNode{value, old.slave} : CamPointNode{old.master, value};
  // Within its neighbours the edit is an ordinary move; only the step name differs. An edited
  // slave leaves the master's bits alone and so always goes this way.
  if (StaysBetweenNeighbours(from.points, row, now.master)) {
    EditOutcome moved = MovePoint(from, row, now.master, now.slave);
    moved.stepName = step;
    return moved;
  }
  CamProfile next = from;
  CamPointList& list = next.points;
  const MotionLaw law = list.Law(row);
  const KnotBoundary boundary = list.Boundary(row);
  // From here the master leaves its gap. With points at 10, 20 and 30 and the 20 typed as 35, the
  // list has 4 rows with the head, 3 after the deletion and 4 after the insertion, so the point
  // has moved. Typed as 30, it stays at 3 rows: the existing point took the new slave.
  list.DeleteRow(static_cast<double>(row));
  const std::size_t rowsLeft = list.RowCount();
  list.InsertPoint(now.master, now.slave);
  // A list that did not grow replaced the slave of the point with this master.
  const bool replaced = list.RowCount() == rowsLeft;
  // Only a point that kept a row of its own gets its law and boundary values back. When another
  // point was replaced, those of the edited point are dropped with it.
  if (!replaced) InsertCarrying(list, now.master, now.slave, law, boundary);
  EditOutcome outcome = Outcome(step, from, std::move(next));
  // Set only for an applied outcome, so a refused or unchanged edit never reports a replaced
  // point.
  outcome.replacedAnother = replaced && outcome.Applied();
  return outcome;
}

// One row out of range refuses the whole request. The head is skipped without complaint, so a
// selection that includes it deletes just the points.
EditOutcome DeleteRows(const CamProfile& from, std::span<const std::size_t> rows) {
  constexpr std::string_view step = step_name::kDelete;
  std::vector<std::size_t> points;
  points.reserve(rows.size());
  for (std::size_t row : rows) {
    if (row >= from.points.RowCount()) return Refused(step, NoPoint(row));
    if (row > 0) points.push_back(row);
  }
  if (points.empty()) return Unchanged(step);
  std::sort(points.begin(), points.end());
  // A row listed twice must go once: deleting row 3 a second time would take the former row 4. For
  // rows 3, 1, 3 the list becomes 1, 3 and is deleted as 3, then 1.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  CamProfile next = from;
  // From the end, so that the row numbers still to go stay valid.
  for (auto it = points.rbegin(); it != points.rend(); ++it) next.points.DeleteRow(static_cast<double>(*it));
  return Outcome(step, from, std::move(next));
}

EditOutcome ClearPoints(const CamProfile& from) {
  CamProfile next = from;
  next.points.ClearPoints();
  return Outcome(step_name::kClearAll, from, std::move(next));
}

EditOutcome SetRange(const CamProfile& from, double masterRange) {
  constexpr std::string_view step = step_name::kSetRange;
  if (!std::isfinite(masterRange)) return Refused(step, NotFinite("the master range"));
  if (!MasterRangeAllowed(masterRange)) return Refused(step, "the master range must not be negative");
  // The speed in units depends on the machine and the range together, so SetMachine makes the same
  // check from its side. Both are needed to keep the pair valid whichever changes last.
  if (!MasterSpeedFits(from.machine, masterRange)) return Refused(step, kSpeedDoesNotFit);
  if (masterRange == from.masterRange) return Unchanged(step);
  CamProfile next = from;
  next.masterRange = masterRange;
  // Built without Outcome: equality was tested above, and boundary conflicts are judged from the
  // points, which this edit does not touch.
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

EditOutcome SetType(const CamProfile& from, InterpolationType type) {
  constexpr std::string_view step = step_name::kInterpolationType;
  if (FindInterpolationMethod(type) == nullptr) return Refused(step, "no such interpolation type");
  if (type == from.interpolation) return Unchanged(step);
  CamProfile next = from;
  next.interpolation = type;
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

// Row 0 is accepted here, as the head has a law for the segment that starts at it.
EditOutcome SetLaw(const CamProfile& from, std::size_t row, MotionLaw law) {
  constexpr std::string_view step = step_name::kLaw;
  if (row >= from.points.RowCount()) return Refused(step, NoPoint(row));
  if (FindMotionLaw(law) == nullptr) return Refused(step, "no such motion law");
  if (from.points.Law(row) == law) return Unchanged(step);
  CamProfile next = from;
  if (!next.points.SetLaw(row, law)) return Refused(step, "a point whose master is not a number has no law");
  // The segment meets its own knot and the next one (the last's: the head's,
  // at the end knot, or a point's at 0 in its place).
  const std::size_t end = row + 1 < next.points.RowCount() ? row + 1 : SeamRow(next.points);
  // Both knots are checked on the edited copy, which is simply dropped on a conflict. With 4 rows,
  // row 1 checks rows 1 and 2, while row 3 checks itself and the seam row.
  for (std::size_t knot : {row, end})
    if (std::string why = BoundaryConflict(next.points, knot); !why.empty()) return Refused(step, std::move(why));
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

// An empty `value` clears the quantity. The other quantity of the knot is kept, because the edit
// starts from the row's present boundary.
EditOutcome SetBoundaryValue(const CamProfile& from, std::size_t row, BoundaryQuantity quantity,
                             std::optional<double> value) {
  const bool velocity = quantity == BoundaryQuantity::Velocity;
  const std::string_view step = velocity ? step_name::kVelocity : step_name::kAcceleration;
  if (row >= from.points.RowCount()) return Refused(step, NoPoint(row));
  if (value && !std::isfinite(*value)) return Refused(step, NotFinite(velocity ? "the velocity" : "the acceleration"));
  KnotBoundary boundary = from.points.Boundary(row);
  (velocity ? boundary.velocity : boundary.acceleration) = value;
  if (boundary == from.points.Boundary(row)) return Unchanged(step);
  CamProfile next = from;
  if (!next.points.SetBoundary(row, boundary))
    return Refused(step, "a point whose master is not a number has no boundary values");
  // Only this row is checked, so a conflict at another knot does not block the edit.
  if (std::string why = BoundaryConflict(next.points, row); !why.empty()) return Refused(step, std::move(why));
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

// Follows the same rules as a typed velocity; the step name is replaced for every outcome,
// refusals included.
EditOutcome DragSlope(const CamProfile& from, std::size_t row, double velocity) {
  EditOutcome outcome = SetBoundaryValue(from, row, BoundaryQuantity::Velocity, velocity);
  outcome.stepName = step_name::kDragSlope;
  return outcome;
}

// Absent arguments differ in meaning: no `slavePeriod` keeps the present period, whereas no
// `machine` or an absent limit removes the one that was set.
EditOutcome SetMachine(const CamProfile& from, const std::optional<MachineSpeed>& machine,
                       const MotionLimits& limits, std::optional<double> slavePeriod) {
  constexpr std::string_view step = step_name::kMachine;
  if (machine && !IsPositiveFinite(machine->masterSpeed))
    return Refused(step, "the master speed is not a positive finite number");
  for (const std::optional<double>& limit : {limits.velocity, limits.acceleration, limits.jerk})
    if (limit && !IsPositiveFinite(*limit)) return Refused(step, "a limit is not a positive finite number");
  // Removing the machine therefore means passing empty limits in the same call.
  if (!machine && limits.Any()) return Refused(step, "limits need a master speed");
  if (!MasterSpeedFits(machine, from.masterRange)) return Refused(step, kSpeedDoesNotFit);
  if (slavePeriod && !SlavePeriodAllowed(*slavePeriod)) return Refused(step, NotFinite("the slave period"));
  // A period of -0 is none: 0, as the profile file keeps it.
  const double period = !slavePeriod ? from.slavePeriod : *slavePeriod == 0.0 ? 0.0 : *slavePeriod;
  if (machine == from.machine && limits == from.limits && SameBits(period, from.slavePeriod))
    return Unchanged(step);
  CamProfile next = from;
  next.machine = machine;
  next.limits = limits;
  next.slavePeriod = period;
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

// The list replaces the old one whole, so one bad entry refuses them all. Reasons count tables
// from 1, and their ranges are literal text that must follow the constants when those change.
EditOutcome SetExports(const CamProfile& from, std::vector<DriveExportChoice> exports) {
  constexpr std::string_view step = step_name::kExportForDrive;
  for (std::size_t i = 0; i < exports.size(); ++i) {
    const DriveExportChoice& e = exports[i];
    const std::string which = "drive table " + std::to_string(i + 1);
    if (e.target.empty() || e.file.empty()) return Refused(step, which + " has no target or no file");
    // A tolerance takes the place of the entry count: when one is given, `entries` is not looked
    // at.
    if (e.tolerance ? !IsPositiveFinite(*e.tolerance) : e.entries < kMinTableEntries || e.entries > kMaxTableEntries)
      return Refused(step, which + ": entries from 2 to 1000000, or a positive finite tolerance");
    if (e.optimised && !e.tolerance) return Refused(step, which + ": an optimised table needs a tolerance");
    if (e.number.decimals < 0 || e.number.decimals > kMaxDecimals)
      return Refused(step, which + ": decimals from 0 to 17");
    // The scale must be nonzero as well as finite; the offset may be 0.
    if (!std::isfinite(e.number.scale) || e.number.scale == 0.0 || !std::isfinite(e.number.offset))
      return Refused(step, which + ": a finite scale other than 0 and a finite offset");
  }
  if (exports == from.exports) return Unchanged(step);
  CamProfile next = from;
  next.exports = std::move(exports);
  return {step, EditStatus::Applied, std::move(next), {}, false};
}

EditOutcome ReplacePoints(const CamProfile& from, CamPointList points, double masterRange) {
  constexpr std::string_view step = step_name::kLoad;
  if (!std::isfinite(masterRange)) return Refused(step, NotFinite("the master range"));
  // Starts from an empty profile and copies each kept setting by name, so a field added to
  // CamProfile must be added here as well, or loading points would reset it.
  CamProfile next;
  next.points = std::move(points);
  // The head's law and boundary belong to the present design and survive a load. They are set
  // after the points are moved in, since that assignment replaces the whole list, head included.
  next.points.SetLaw(0, from.points.HeadLaw());
  next.points.SetBoundary(0, from.points.HeadBoundary());
  next.masterRange = masterRange;
  next.slavePeriod = from.slavePeriod;
  next.interpolation = from.interpolation;
  next.machine = from.machine;
  next.limits = from.limits;
  next.exports = from.exports;
  return Outcome(step, from, std::move(next));
}

EditOutcome PastePoints(const CamProfile& from, std::span<const CamPointNode> points) {
  constexpr std::string_view step = step_name::kPaste;
  // All points are checked before the first is inserted, so a paste goes in whole or not at all.
  // The reason counts from 1 within the pasted points, not in rows of the profile.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!std::isfinite(points[i].master) || !std::isfinite(points[i].slave))
      return Refused(step, "point " + std::to_string(i + 1) + " is not two finite numbers");
  if (points.empty()) return Unchanged(step);
  CamProfile next = from;
  next.points.InsertPoints(points);
  return Outcome(step, from, std::move(next));
}

// --- ProfileChange ---

ProfileChange ProfileChange::Between(const CamProfile& before, const CamProfile& after) {
  // Fields outside the points are stored in full for both sides; the points are stored only where
  // they differ. A new profile field needs a place in Fields, here, in Empty and in Apply.
  ProfileChange change;
  const auto fields = [](const CamProfile& p) {
    return Fields{p.masterRange,        p.slavePeriod,            p.interpolation, p.machine, p.limits,
                  p.points.HeadLaw(), p.points.HeadBoundary(), p.exports};
  };
  change.before_ = fields(before);
  change.after_ = fields(after);

  const std::span<const CamPointNode> a = before.points.Points();
  const std::span<const CamPointNode> b = after.points.Points();
  // Laws and boundary values are compared and stored only if one of the lists has any, so a change
  // between plain lists holds nodes alone.
  const bool lawsMatter = !before.points.PointLaws().empty() || !after.points.PointLaws().empty();
  const bool valuesMatter = !before.points.PointBoundaries().empty() || !after.points.PointBoundaries().empty();
  // Row k + 1 of each list is element k of its points.
  const auto sameRow = [&](std::size_t i, std::size_t j) {
    return SameNode(a[i], b[j]) && (!lawsMatter || before.points.Law(i + 1) == after.points.Law(j + 1)) &&
           (!valuesMatter || SameBoundary(before.points.Boundary(i + 1), after.points.Boundary(j + 1)));
  };
  const auto take = [lawsMatter, valuesMatter](const CamPointList& list, const CamPointNode& node, std::size_t k,
                                               Rows& rows) {
    rows.nodes.push_back(node);
    if (lawsMatter) rows.laws.push_back(list.Law(k + 1));
    if (valuesMatter)
      if (const KnotBoundary set = list.Boundary(k + 1); set.Any()) rows.boundaries.push_back({rows.nodes.size() - 1, set});
  };
  // A merge of the two lists by master (both ascending where masters are
  // numbers): a run ends where the two lists hold the same row again.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && sameRow(i, j)) {
      ++i;
      ++j;
      continue;
    }
    // The start is noted in both lists, since Redo walks the old one and Undo the new one. For
    // masters 10, 20, 30 against 10, 25, 30 the run starts at 1 in both, removes 20, inserts 25
    // and ends at 30.
    Hunk hunk{i, j, {}, {}};
    while ((i < a.size() || j < b.size()) && !(i < a.size() && j < b.size() && sameRow(i, j))) {
      const bool both = i < a.size() && j < b.size();
      // The smaller master goes first, so the other list can wait for its match. Each branch
      // advances at least one index, which ends the loop.
      if (j == b.size() || (both && a[i].master < b[j].master)) {
        take(before.points, a[i], i, hunk.removed);
        ++i;
      } else if (i == a.size() || (both && b[j].master < a[i].master)) {
        take(after.points, b[j], j, hunk.inserted);
        ++j;
      } else {  // one master with another slave or law, or not a number
        // Also reached when only bits differ, as with a slave of 0 against -0, or when a NaN makes
        // both comparisons false.
        take(before.points, a[i], i, hunk.removed);
        take(after.points, b[j], j, hunk.inserted);
        ++i;
        ++j;
      }
    }
    // Growth leaves spare capacity, which HeldBytes would count.
    for (Rows* rows : {&hunk.removed, &hunk.inserted}) {
      rows->nodes.shrink_to_fit();
      rows->laws.shrink_to_fit();
      rows->boundaries.shrink_to_fit();
    }
    change.hunks_.push_back(std::move(hunk));
  }
  change.hunks_.shrink_to_fit();
  return change;
}

bool ProfileChange::Empty() const {
  // Takes numbers by their bits, as the row comparison does, so a change of the range from 0 to -0
  // is not empty.
  const auto same = [](const Fields& x, const Fields& y) {
    const bool sameMachine = x.machine.has_value() == y.machine.has_value() &&
                             (!x.machine || (SameBits(x.machine->masterSpeed, y.machine->masterSpeed) &&
                                             x.machine->unit == y.machine->unit &&
                                             x.machine->masterUnit == y.machine->masterUnit &&
                                             x.machine->slaveUnit == y.machine->slaveUnit));
    return SameBits(x.masterRange, y.masterRange) && SameBits(x.slavePeriod, y.slavePeriod) &&
           x.interpolation == y.interpolation && sameMachine &&
           SameValue(x.limits.velocity, y.limits.velocity) &&
           SameValue(x.limits.acceleration, y.limits.acceleration) && SameValue(x.limits.jerk, y.limits.jerk) &&
           x.headLaw == y.headLaw && SameBoundary(x.headBoundary, y.headBoundary) && x.exports == y.exports;
  };
  return hunks_.empty() && same(before_, after_);
}

// Runs are held by position only, so `after` must have the same points as the later profile given
// to Between; Redo needs those of the earlier one.
CamProfile ProfileChange::Undo(const CamProfile& after) const { return Apply(after, before_, false); }

CamProfile ProfileChange::Redo(const CamProfile& before) const { return Apply(before, after_, true); }

CamProfile ProfileChange::Apply(const CamProfile& from, const Fields& to, bool forward) const {
  CamProfile next;
  next.masterRange = to.masterRange;
  next.slavePeriod = to.slavePeriod;
  next.interpolation = to.interpolation;
  next.machine = to.machine;
  next.limits = to.limits;
  next.exports = to.exports;
  // No run means equal points, so the list is copied with its laws and values. The head is set for
  // both branches at the end.
  if (hunks_.empty()) {
    next.points = from.points;
  } else {
    const std::span<const CamPointNode> old = from.points.Points();
    const bool fromLaws = !from.points.PointLaws().empty();
    const bool fromValues = !from.points.PointBoundaries().empty();
    // One row with a law is enough to need the full list of laws, because `laws` runs parallel to
    // `nodes`; rows without one are filled with Interpolated.
    bool anyLaw = fromLaws;
    std::size_t grows = 0;
    for (const Hunk& hunk : hunks_) {
      const Rows& in = forward ? hunk.inserted : hunk.removed;
      anyLaw = anyLaw || std::any_of(in.laws.begin(), in.laws.end(),
                                     [](MotionLaw law) { return law != MotionLaw::Interpolated; });
      grows += in.nodes.size();
    }
    std::vector<CamPointNode> nodes;
    std::vector<MotionLaw> laws;           // of each row of `nodes`, when any row has one
    std::vector<RowBoundary> boundaries;   // by index into `nodes`, for the rows that set any
    nodes.reserve(old.size() + grows);
    if (anyLaw) laws.reserve(old.size() + grows);
    std::size_t cursor = 0;  // the next row of `from` to keep
    const auto keep = [&](std::size_t end) {
      // Clamped so that a run's position can neither go back before the cursor nor pass the end of
      // the list.
      end = std::max(cursor, std::min(end, old.size()));
      nodes.insert(nodes.end(), old.begin() + static_cast<std::ptrdiff_t>(cursor),
                   old.begin() + static_cast<std::ptrdiff_t>(end));
      if (anyLaw)
        for (std::size_t k = cursor; k < end; ++k) laws.push_back(fromLaws ? from.points.Law(k + 1) : MotionLaw::Interpolated);
      if (fromValues)
        for (std::size_t k = cursor; k < end; ++k)
          if (const KnotBoundary set = from.points.Boundary(k + 1); set.Any())
            boundaries.push_back({nodes.size() - (end - k), set});
      cursor = end;
    };
    // Each run copies the rows up to it, adds its own and skips those it replaces. In the example
    // of 20 against 25, Redo keeps 10, adds 25, moves the cursor from 1 to 2, and the final keep
    // copies 30.
    for (const Hunk& hunk : hunks_) {
      const Rows& out = forward ? hunk.removed : hunk.inserted;
      const Rows& in = forward ? hunk.inserted : hunk.removed;
      keep(forward ? hunk.atBefore : hunk.atAfter);
      const std::size_t first = nodes.size();
      nodes.insert(nodes.end(), in.nodes.begin(), in.nodes.end());
      // Positions in a run count from its own first row, so they are shifted by the rows already
      // in place.
      for (const RowBoundary& set : in.boundaries) boundaries.push_back({first + set.at, set.boundary});
      if (anyLaw)
        for (std::size_t k = 0; k < in.nodes.size(); ++k)
          laws.push_back(k < in.laws.size() ? in.laws[k] : MotionLaw::Interpolated);
      cursor = std::min(cursor + out.nodes.size(), old.size());
    }
    keep(old.size());
    // Rows taken from lists keep their order when inserted again one by one.
    next.points.InsertPointsFrom(std::move(nodes));
    for (std::size_t k = 0; k < laws.size(); ++k)
      if (laws[k] != MotionLaw::Interpolated) next.points.SetLaw(k + 1, laws[k]);
    for (const RowBoundary& set : boundaries) next.points.SetBoundary(set.at + 1, set.boundary);
  }
  // Done last, because copied points bring the head of `from`, not the one wanted.
  next.points.SetLaw(0, to.headLaw);
  next.points.SetBoundary(0, to.headBoundary);
  return next;
}

// Counts heap blocks by capacity rather than size, on top of the object itself; what the allocator
// adds is not included.
std::size_t ProfileChange::HeldBytes() const {
  std::size_t bytes = sizeof(*this);
  bytes += hunks_.capacity() * sizeof(Hunk);
  for (const Hunk& hunk : hunks_)
    for (const Rows* rows : {&hunk.removed, &hunk.inserted})
      bytes += rows->nodes.capacity() * sizeof(CamPointNode) + rows->laws.capacity() * sizeof(MotionLaw) +
               rows->boundaries.capacity() * sizeof(RowBoundary);
  for (const Fields* fields : {&before_, &after_}) {
    bytes += fields->exports.capacity() * sizeof(DriveExportChoice);
    for (const DriveExportChoice& e : fields->exports)
      for (const std::string* text : {&e.target, &e.file})
        if (text->capacity() > std::string().capacity()) bytes += text->capacity() + 1;
    if (!fields->machine) continue;
    // Texts longer than the short-string buffer live on the heap.
    for (const std::string* text : {&fields->machine->masterUnit, &fields->machine->slaveUnit})
      if (text->capacity() > std::string().capacity()) bytes += text->capacity() + 1;
  }
  return bytes;
}

}  // namespace orvane
