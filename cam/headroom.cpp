#include "cam/headroom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

double LargestPerMaster(const MotionAnalysis& a, MotionQuantity quantity) {
  switch (quantity) {
    case MotionQuantity::Velocity: return LargestMagnitude(a.velocity);
    case MotionQuantity::Acceleration: return LargestMagnitude(a.acceleration);
    case MotionQuantity::Jerk: return LargestMagnitude(a.jerk);
    default: return LargestMagnitude(a.position);
  }
}

bool Holds(double largest, double omega, int power, double limit) {
  return PhysicalValue(largest, omega, power) <= limit;
}

// The root and its rounding are a few units in the last place from the
// truth: this many steps reach it, also where the product saturates.
constexpr int kSteps = 64;

// The largest ω with largest·ω^power <= limit: the root, then stepped by
// units in the last place to the last speed that holds.
double HighestSpeed(double largest, int power, double limit) {
  const double ratio = limit / largest;
  double omega = power == 1 ? ratio : power == 2 ? std::sqrt(ratio) : std::cbrt(ratio);
  omega = std::min(omega, std::numeric_limits<double>::max());
  for (int i = 0; i < kSteps && omega > 0.0 && !Holds(largest, omega, power, limit); ++i) {
    omega = std::nextafter(omega, 0.0);
  }
  for (int i = 0; i < kSteps; ++i) {
    const double next = std::nextafter(omega, std::numeric_limits<double>::infinity());
    if (!(next <= std::numeric_limits<double>::max()) || !Holds(largest, next, power, limit)) break;
    omega = next;
  }
  return omega;
}

// The highest speed at which every counted step below `quantity`, rated over
// the cycle time, stays within `limit`; infinity when none bounds it, 0 when
// a step no speed can bring within it (a position step at the seam).
double HighestSpeedForSteps(const MotionAnalysis& a, MotionQuantity quantity, double limit, double cycleTime) {
  const int order = static_cast<int>(quantity);
  double highest = std::numeric_limits<double>::infinity();
  const auto step = [&](double jump, const MotionExtremes& of, int jumpOrder) {
    if (jumpOrder >= order || !JumpCounts(jump, LargestMagnitude(of), a.jumpTolerance)) return;
    double perSpeed = std::abs(jump);  // the rating at ω = 1
    for (int i = 0; i < order - jumpOrder; ++i) perSpeed /= cycleTime;
    if (jumpOrder == 0) {
      if (perSpeed > limit) highest = 0.0;
      return;
    }
    highest = std::min(highest, HighestSpeed(perSpeed, jumpOrder, limit));
  };
  step(a.seamPosition, a.position, 0);
  step(a.seamVelocity, a.velocity, 1);
  step(a.seamAcceleration, a.acceleration, 2);
  step(a.velocityJump.value, a.velocity, 1);
  step(a.accelerationJump.value, a.acceleration, 2);
  return highest;
}

}  // namespace

double CutDown(double speed, int digits) {
  if (!(speed > 0.0) || !(speed <= std::numeric_limits<double>::max()) || digits < 1) return speed;
  // By the decimal digits themselves, not pow and log10, whose last bits
  // differ between platforms: 25 significant digits of a double cannot have
  // carried into the first `digits` (< 17) unless it is that decimal itself.
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, speed, std::chars_format::scientific, 24);
  if (written.ec != std::errc()) return speed;
  char* const e = std::find(text, written.ptr, 'e');
  // "d.ddd…e±x": keep the first `digits` digits, zero the rest before the exponent.
  int kept = 0;
  for (char* p = text; p != e; ++p) {
    if (*p == '.') continue;
    if (kept++ >= digits) *p = '0';
  }
  double shown = 0.0;
  if (std::from_chars(text, written.ptr, shown).ec != std::errc()) return speed;
  return shown > 0.0 ? shown : speed;
}

Headroom FindHeadroom(const MotionAnalysis& a, const std::vector<LimitCheck>& checks, double range,
                      std::optional<double> cycleTime) {
  Headroom h;
  struct Bound {
    double largest, limit;
    int power;
  };
  std::array<Bound, 3> bounds{};  // of the limits with a highest speed
  std::size_t boundCount = 0;
  bool unbounded = false;
  for (const LimitCheck& check : checks) {
    if (h.count == h.store.size()) break;
    LimitHeadroom& l = h.store[h.count++];
    l.quantity = check.quantity;
    const int power = static_cast<int>(check.quantity);
    if (check.unbounded) {
      if (!unbounded) {
        unbounded = true;
        h.masterSpeed = 0.0;
        h.decidedBy = check.quantity;
      }
    } else {
      l.use = check.peak.value_or(0.0) / check.limit * 100.0;
      const double largest = LargestPerMaster(a, check.quantity);
      const double bySteps = cycleTime ? HighestSpeedForSteps(a, check.quantity, check.limit, *cycleTime)
                                       : std::numeric_limits<double>::infinity();
      if (largest > 0.0 || bySteps < std::numeric_limits<double>::infinity()) {
        l.masterSpeed = std::min(largest > 0.0 ? HighestSpeed(largest, power, check.limit)
                                               : std::numeric_limits<double>::max(),
                                 bySteps);
        if (largest > 0.0) bounds[boundCount++] = {largest, check.limit, power};
        if (!unbounded && !(h.masterSpeed && *h.masterSpeed <= *l.masterSpeed)) {
          h.masterSpeed = l.masterSpeed;
          h.decidedBy = check.quantity;
        }
      }
    }
  }
  if (h.masterSpeed && range > 0.0 && range <= std::numeric_limits<double>::max()) {
    // As the machine converts it back, so that this speed holds too.
    double n = *h.masterSpeed * 60.0 / range;
    const auto holds = [&](double cycles) {
      const double omega = range * cycles / 60.0;
      for (std::size_t i = 0; i < boundCount; ++i) {
        const Bound& b = bounds[i];
        if (!Holds(b.largest, omega, b.power, b.limit)) return false;
      }
      return true;
    };
    for (int i = 0; i < kSteps && n > 0.0 && !holds(n); ++i) n = std::nextafter(n, 0.0);
    h.cyclesPerMinute = n;
  }
  return h;
}

}  // namespace orvane
