// Every figure of one design, computed once: the window's graphs, panel and
// readout, every export and orvane-table's report only read a ProfileResult.
//
// Contract:
// - Table() is CamTableComputer::Compute of the profile's points, range and
//   type; Analysis() is MotionAnalyzer::Analyze of that table (see their
//   headers for the rules and units: per master unit). Both live in the
//   evaluator's storage, which is why a result is not copied.
// - With a machine (a master speed), ω = MachineSpeed::MasterUnitsPerSecond of
//   the range; `physical` holds the analysis's extremes of velocity,
//   acceleration and jerk per second, per second² and per second³, and
//   `perSecond` the 1000 samples of each, both by PhysicalValue (finite:
//   saturating, a NaN reads 0). Without one, `physical` is empty and
//   `perSecond` holds the per-master samples.
// - The jump rule's tolerance is JumpToleranceOf the machine, for the
//   analysis and everything here that counts a jump.
// - `jumps`: the analysis's jumps, those that do not count read 0.
// - WrittenTableError(): the error of the table Save writes as a drive runs
//   it (SavedCamTable: 1000 entries, six decimals, periodic, linear between
//   entries, cam/drive_table.h); {0, 0} for a TableOnly evaluation.
// - `limits`: CheckLimits of the analysis at ω with the machine's cycle time,
//   one check per limit set (none without a machine). Of peaks equal but for a few units in the last place
//   the first master is named, the law segments' critical points included (a
//   rise and its mirrored return).
// - UnboundedKnots(): every place where a derivative has no bound, with the
//   lowest quantity that jumps there, by the analysis's jump rule (JumpCounts
//   against the largest |value| of the quantity that jumps): the seam first (at
//   master 0) when its position, velocity or acceleration jump counts, then the
//   knots inside (0, R) in master order. The analysis's `unbounded` flags and
//   their masters are exactly what this list says, and FirstUnbounded() reads
//   them from there; the list itself is found on first use (one pass over the
//   segments, only when a knot's jump counts), so that a view that shows no
//   marks pays nothing for it.
// - `exceeding`: for each limit whose peak exceeds it (bounded), one peak per
//   stretch of the samples where |value| stays above the limit: the largest
//   sample of the stretch and its master, or the check's own peak and master
//   for the stretch that holds it (also where no sample exceeds). In the
//   order of `limits`, each by master; a stretch running over the seam counts
//   at both ends. Empty where every limit holds or without a machine.
// - Analysis().beyondRange (points below 0 or above the range, both signs)
//   and Analysis().laws (the law segments with their peaks) are the analysis's.
// - `headroom`: with a machine and limits, FindHeadroom of the analysis and
//   `limits` (cam/headroom.h). Characteristics(): FindCharacteristics of the
//   table (cam/characteristics.h), per master unit, found on first use.
// - An evaluation that runs out of memory throws std::bad_alloc; the result
//   is then torn until the next Evaluate that returns.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "cam/cam_profile.h"
#include "cam/cam_table.h"
#include "cam/characteristics.h"
#include "cam/headroom.h"
#include "cam/drive_table.h"
#include "cam/motion_analysis.h"
#include "cam/physical_limits.h"

namespace orvane {

// The jump rule's tolerance of a design: the machine's, else the default.
inline double JumpToleranceOf(const std::optional<MachineSpeed>& machine) {
  return machine && machine->jumpTolerance ? *machine->jumpTolerance : kJumpTolerance;
}

// A place where the derivatives above `jumping` have no bound.
struct UnboundedKnot {
  double master = 0.0;  // 0 for the seam
  bool seam = false;
  MotionQuantity jumping = MotionQuantity::Velocity;  // the lowest quantity that jumps here

  // Whether `quantity` has no bound here: it lies above the one that jumps.
  bool Leaves(MotionQuantity quantity) const { return quantity > jumping; }
};

// The analysis's seam and knot jumps as the window lists them: each 0 where
// the jump rule calls it a rounding residue, a knot jump's master then 0 too.
struct CountedJumps {
  double seamPosition = 0.0, seamVelocity = 0.0, seamAcceleration = 0.0;
  MotionExtreme velocity, acceleration;  // the largest at an interior knot
};

// A peak beyond a limit, per second^order like the limit.
struct ExceedingPeak {
  MotionQuantity quantity = MotionQuantity::Velocity;
  double master = 0.0;
  double value = 0.0;  // signed
};

struct PerSecondSamples {
  std::array<double, kCamTableSize> velocity{}, acceleration{}, jerk{};
};

class ProfileResult {
 public:
  ProfileResult(const ProfileResult&) = delete;
  ProfileResult& operator=(const ProfileResult&) = delete;

  const CamTableResult& Table() const { return *table_; }
  const MotionAnalysis& Analysis() const { return *analysis_; }

  std::optional<PhysicalMotion> physical;  // with a master speed
  PerSecondSamples perSecond;              // per master unit without a master speed
  std::vector<LimitCheck> limits;
  std::vector<ExceedingPeak> exceeding;
  std::optional<Headroom> headroom;  // with a master speed and limits
  CountedJumps jumps;

  // Found on the first call after an evaluation.
  const CycleCharacteristics& Characteristics() const;
  // Found on the first call after an evaluation: the window shows no such
  // figure, so an edit does not pay for it.
  const MotionExtreme& WrittenTableError() const;

  // Found on the first call after an evaluation; may throw std::bad_alloc.
  const std::vector<UnboundedKnot>& UnboundedKnots() const;
  // The first place where `quantity` has no bound, or none when it has one.
  std::optional<UnboundedKnot> FirstUnbounded(MotionQuantity quantity) const;

  // A per-master derivative of order `power` (1..3) per second^power at the
  // master speed, by PhysicalValue; unchanged without a master speed.
  double PerSecond(double perMaster, int power) const;
  // The profile at `master` (EvaluateProfile: any master, finite), its
  // derivatives converted by PerSecond.
  ProfilePoint At(double master) const;

  // The samples of the derivative of order `power` (1..3), per second^power
  // with a master speed.
  const std::array<double, kCamTableSize>& Shown(int power) const;

 private:
  friend class ProfileEvaluator;
  ProfileResult() = default;
  void FindUnboundedKnots() const;

  const CamTableResult* table_ = nullptr;
  const MotionAnalysis* analysis_ = nullptr;
  std::optional<UnboundedKnot> seam_;  // when a jump at the seam counts
  mutable std::vector<UnboundedKnot> unboundedKnots_;
  mutable bool knotsFound_ = false;
  mutable std::optional<CycleCharacteristics> characteristics_;
  DriveTable* saved_ = nullptr;  // the evaluator's storage for the table Save writes; null: TableOnly
  mutable std::optional<MotionExtreme> writtenTableError_;
};

// How much of the result an evaluation fills.
enum class EvaluationScope {
  Everything,
  // The table alone (Save and --samples): Analysis() is that of an empty
  // profile, `physical`, `limits` and UnboundedKnots() are empty,
  // WrittenTableError() is {0, 0} and
  // `perSecond` is as without a machine.
  TableOnly,
};

// Keeps the storage of the computation and the analysis between calls, so
// that repeated evaluations of large profiles reuse it.
class ProfileEvaluator {
 public:
  ProfileEvaluator() = default;
  ProfileEvaluator(const ProfileEvaluator&) = delete;
  ProfileEvaluator& operator=(const ProfileEvaluator&) = delete;

  // Evaluates from scratch; the reference stays valid until the next call.
  const ProfileResult& Evaluate(const CamProfile& profile,
                                EvaluationScope scope = EvaluationScope::Everything);
  // After an Evaluate that threw: whether the cam table was whole before memory
  // ran out (the analysis failed), so that a message can say which ran out.
  bool TableComputed() const { return tableComputed_; }

 private:
  void CountJumps();
  void NameFirstEqualPeaks();
  void FindSeam();
  void ConvertPerSecond();
  void FindExceedingPeaks();

  CamTableComputer computer_;
  MotionAnalyzer analyzer_;
  const MotionAnalysis none_{};  // the analysis of a TableOnly evaluation
  DriveTable saved_;             // the table Save writes, for its error as written
  bool tableComputed_ = false;
  ProfileResult result_;
};

}  // namespace orvane
