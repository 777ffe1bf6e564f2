#include "cam/profile_result.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "interp/motion_laws.h"

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

double Clean(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kLargest, kLargest); }

}  // namespace

const std::array<double, kCamTableSize>& ProfileResult::Shown(int power) const {
  return power <= 1 ? perSecond.velocity : power == 2 ? perSecond.acceleration : perSecond.jerk;
}

std::optional<UnboundedKnot> ProfileResult::FirstUnbounded(MotionQuantity quantity) const {
  // The seam comes first: the cycle starts there.
  if (seam_ && seam_->Leaves(quantity)) return seam_;
  const UnboundedDerivatives& u = analysis_->unbounded;
  switch (quantity) {
    case MotionQuantity::Acceleration:
      if (u.acceleration) return UnboundedKnot{u.accelerationMaster, false, MotionQuantity::Velocity};
      break;
    case MotionQuantity::Jerk:
      if (u.jerk) {
        // The first knot where either jumps: the velocity's, unless the
        // acceleration alone jumps earlier.
        const bool velocity = u.acceleration && !(u.jerkMaster < u.accelerationMaster);
        return UnboundedKnot{u.jerkMaster, false, velocity ? MotionQuantity::Velocity : MotionQuantity::Acceleration};
      }
      break;
    default:
      break;  // the position jumps only at the seam
  }
  return std::nullopt;
}

const std::vector<UnboundedKnot>& ProfileResult::UnboundedKnots() const {
  if (!knotsFound_) {
    FindUnboundedKnots();
    knotsFound_ = true;
  }
  return unboundedKnots_;
}

const CycleCharacteristics& ProfileResult::Characteristics() const {
  if (!characteristics_) characteristics_ = FindCharacteristics(*table_);
  return *characteristics_;
}

const MotionExtreme& ProfileResult::WrittenTableError() const {
  if (!writtenTableError_) {
    if (saved_ == nullptr) {
      writtenTableError_ = MotionExtreme{};
    } else {
      SavedCamTable(*table_, *saved_);
      writtenTableError_ = orvane::WrittenTableError(*table_, *saved_, TableInterpolation::Linear);
    }
  }
  return *writtenTableError_;
}

double ProfileResult::PerSecond(double perMaster, int power) const {
  return physical ? PhysicalValue(perMaster, physical->masterSpeed, power) : perMaster;
}

ProfilePoint ProfileResult::At(double master) const {
  ProfilePoint p = EvaluateProfile(*table_, master);
  p.velocity = PerSecond(p.velocity, 1);
  p.acceleration = PerSecond(p.acceleration, 2);
  p.jerk = PerSecond(p.jerk, 3);
  return p;
}

const ProfileResult& ProfileEvaluator::Evaluate(const CamProfile& profile, EvaluationScope scope) {
  ProfileResult& r = result_;
  tableComputed_ = false;
  r.table_ = &computer_.Compute(profile.points, profile.masterRange, profile.interpolation, profile.slavePeriod);
  tableComputed_ = true;
  r.analysis_ = &none_;
  r.physical.reset();
  r.limits.clear();
  r.exceeding.clear();
  r.headroom.reset();
  r.characteristics_.reset();
  r.seam_.reset();
  r.unboundedKnots_.clear();  // keeps its storage for the next time
  r.knotsFound_ = false;
  r.jumps = {};
  r.writtenTableError_.reset();
  r.saved_ = nullptr;
  if (scope == EvaluationScope::Everything) {
    r.analysis_ = &analyzer_.Analyze(*r.table_, JumpToleranceOf(profile.machine));
    r.saved_ = &saved_;
    CountJumps();
    FindSeam();
    if (profile.machine) {
      const double omega = profile.machine->MasterUnitsPerSecond(profile.masterRange);
      r.physical = PhysicalExtremes(*r.analysis_, omega);
      CheckLimits(*r.analysis_, omega, profile.limits, r.limits, profile.machine->cycleTime);
      NameFirstEqualPeaks();
      if (!r.limits.empty()) r.headroom = FindHeadroom(*r.analysis_, r.limits, profile.masterRange, profile.machine->cycleTime);
    }
  }
  ConvertPerSecond();
  FindExceedingPeaks();
  return r;
}

void ProfileEvaluator::FindExceedingPeaks() {
  ProfileResult& r = result_;
  const CamTableResult& t = *r.table_;
  for (const LimitCheck& check : r.limits) {
    if (check.ok || !check.peak) continue;
    const std::array<double, kCamTableSize>& v = r.Shown(static_cast<int>(check.quantity));
    const std::size_t first = r.exceeding.size();
    bool ownPeakPlaced = false;
    for (int k = 0; k < kCamTableSize;) {
      if (!(std::fabs(v[k]) > check.limit)) {
        ++k;
        continue;
      }
      int peak = k;
      const int start = k;
      for (; k < kCamTableSize && std::fabs(v[k]) > check.limit; ++k)
        if (std::fabs(v[k]) > std::fabs(v[peak])) peak = k;
      // The stretch's masters reach to the next sample (or the range's end).
      const double from = t.sampleMaster[start];
      const double to = k < kCamTableSize ? t.sampleMaster[k] : t.masterRange;
      ExceedingPeak found{check.quantity, t.sampleMaster[peak], v[peak]};
      if (!ownPeakPlaced && check.master >= from && check.master <= to) {
        found = {check.quantity, check.master, std::copysign(*check.peak, v[peak])};
        ownPeakPlaced = true;
      }
      r.exceeding.push_back(found);
    }
    if (!ownPeakPlaced) {
      const auto at = std::find_if(r.exceeding.begin() + static_cast<std::ptrdiff_t>(first), r.exceeding.end(),
                                   [&](const ExceedingPeak& p) { return p.master > check.master; });
      r.exceeding.insert(at, {check.quantity, check.master, *check.peak});
    }
  }
}

void ProfileEvaluator::ConvertPerSecond() {
  ProfileResult& r = result_;
  const CamTableResult& table = *r.table_;
  if (!r.physical) {
    r.perSecond = {table.velocity, table.acceleration, table.jerk};
    return;
  }
  const double omega = r.physical->masterSpeed;
  for (int k = 0; k < kCamTableSize; ++k) {
    r.perSecond.velocity[k] = PhysicalValue(table.velocity[k], omega, 1);
    r.perSecond.acceleration[k] = PhysicalValue(table.acceleration[k], omega, 2);
    r.perSecond.jerk[k] = PhysicalValue(table.jerk[k], omega, 3);
  }
}

void ProfileEvaluator::CountJumps() {
  const MotionAnalysis& a = *result_.analysis_;
  const auto counted = [&a](double jump, const MotionExtremes& of) {
    return JumpCounts(jump, LargestMagnitude(of), a.jumpTolerance) ? jump : 0.0;
  };
  const auto countedAt = [&](const MotionExtreme& jump, const MotionExtremes& of) {
    return counted(jump.value, of) != 0.0 ? jump : MotionExtreme{};
  };
  result_.jumps = {counted(a.seamPosition, a.position), counted(a.seamVelocity, a.velocity),
                   counted(a.seamAcceleration, a.acceleration), countedAt(a.velocityJump, a.velocity),
                   countedAt(a.accelerationJump, a.acceleration)};
}

// A law's rise reaches its peaks at its critical points, and a mirrored
// return reaches them again but for rounding: the check names the first.
void ProfileEvaluator::NameFirstEqualPeaks() {
  const CamTableResult& t = *result_.table_;
  const double range = t.masterRange;
  for (LimitCheck& check : result_.limits) {
    if (!check.peak) continue;
    const int power = static_cast<int>(check.quantity);
    for (const LawSpan& span : result_.analysis_->laws) {
      if (!(span.from < check.master)) break;
      const MotionLawInfo* law = FindMotionLaw(span.law);
      if (law == nullptr || law->evaluate == nullptr) continue;
      for (const double z : law->criticalPoints) {
        const double master = span.from + z * (span.to - span.from);
        if (!(master >= 0.0 && master <= range && master < check.master)) continue;
        const ProfilePoint at = result_.At(master);
        const double value = power == 1 ? at.velocity : power == 2 ? at.acceleration : at.jerk;
        if (EqualPeaks(value, *check.peak)) check.master = master;
      }
    }
  }
}

void ProfileEvaluator::FindSeam() {
  const MotionAnalysis& a = *result_.analysis_;
  const auto at = [](MotionQuantity jumping) { return UnboundedKnot{0.0, true, jumping}; };
  const auto counts = [&a](double jump, const MotionExtremes& of) {
    return JumpCounts(jump, LargestMagnitude(of), a.jumpTolerance);
  };
  if (counts(a.seamPosition, a.position)) {
    result_.seam_ = at(MotionQuantity::Position);
  } else if (counts(a.seamVelocity, a.velocity)) {
    result_.seam_ = at(MotionQuantity::Velocity);
  } else if (counts(a.seamAcceleration, a.acceleration)) {
    result_.seam_ = at(MotionQuantity::Acceleration);
  }
}

// The analysis's rule, knot by knot: each covered stretch of [0, R] (the
// sampling's segment choice) against the one before it, where they meet
// inside (0, R).
void ProfileResult::FindUnboundedKnots() const {
  const CamTableResult& t = *table_;
  const MotionAnalysis& a = *analysis_;
  std::vector<UnboundedKnot>& knots = unboundedKnots_;
  knots.clear();
  if (seam_) knots.push_back(*seam_);
  const double range = t.masterRange;
  if (!(range > 0.0 && range <= kLargest)) return;  // no interval, no knot inside it
  // The largest jumps tell whether any knot's counts: most profiles need no pass.
  const double velocityScale = LargestMagnitude(a.velocity);
  const double accelerationScale = LargestMagnitude(a.acceleration);
  const double tolerance = a.jumpTolerance;
  if (!JumpCounts(a.velocityJump.value, velocityScale, tolerance) &&
      !JumpCounts(a.accelerationJump.value, accelerationScale, tolerance))
    return;
  const std::vector<double>& x = t.knotX;
  const std::size_t segments = t.segments.size();
  double before = -std::numeric_limits<double>::infinity();  // largest end knot so far
  ProfilePoint previous;
  bool havePrevious = false;
  for (std::size_t s = 0; s < segments; ++s) {
    const bool last = s + 1 == segments;
    const double end = last ? range : std::min(x[s + 1], range);
    // False for a NaN knot, and once the stretches have reached R.
    const bool covers = before < range && (before < 0.0 ? end >= 0.0 : end > before);
    if (covers) {
      const double lo = std::max(before, 0.0);
      const ProfilePoint first = EvaluateSegment(t, s, lo);
      if (havePrevious && lo > 0.0 && lo < range) {
        if (JumpCounts(Clean(first.velocity - previous.velocity), velocityScale, tolerance)) {
          knots.push_back({lo, false, MotionQuantity::Velocity});
        } else if (JumpCounts(Clean(first.acceleration - previous.acceleration), accelerationScale, tolerance)) {
          knots.push_back({lo, false, MotionQuantity::Acceleration});
        }
      }
      previous = lo == end ? first : EvaluateSegment(t, s, end);
      havePrevious = true;
    }
    if (!last && x[s + 1] > before) before = x[s + 1];
  }
}

}  // namespace orvane
