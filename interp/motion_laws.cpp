// The normalised rises of the motion laws.
#include "interp/motion_laws.h"

#include <cmath>
#include <numbers>

namespace orvane {
namespace {

constexpr double kPi = std::numbers::pi;

// Modified trapezoid below z = 1/2; the upper half is its mirror image
// f(z) = 1 − f(1 − z). Acceleration A·sin 4πz, then A, then A·cos 4π(z − 3/8),
// each piece integrated from the end values of the one before.
constexpr double kTrapezoidA = 8 * kPi / (kPi + 2);
constexpr double kTrapezoidW = 4 * kPi;
constexpr double kTrapezoidF1 = kTrapezoidA / kTrapezoidW * (0.125 - 1 / kTrapezoidW);
constexpr double kTrapezoidV1 = kTrapezoidA / kTrapezoidW;
constexpr double kTrapezoidF2 = kTrapezoidF1 + kTrapezoidV1 * 0.25 + kTrapezoidA / 32;
constexpr double kTrapezoidV2 = kTrapezoidV1 + kTrapezoidA * 0.25;

LawValues TrapezoidLowerHalf(double z) {
  constexpr double A = kTrapezoidA, w = kTrapezoidW;
  if (z < 0.125) {
    const double s = std::sin(w * z), c = std::cos(w * z);
    return {A / w * (z - s / w), A / w * (1 - c), A * s, A * w * c};
  }
  if (z < 0.375) {
    const double u = z - 0.125;
    return {kTrapezoidF1 + kTrapezoidV1 * u + A * 0.5 * u * u, kTrapezoidV1 + A * u, A, 0.0};
  }
  const double u = z - 0.375;
  const double s = std::sin(w * u), c = std::cos(w * u);
  return {kTrapezoidF2 + kTrapezoidV2 * u + A / (w * w) * (1 - c), kTrapezoidV2 + A / w * s,
          A * c, -A * w * s};
}

constexpr double kSineK = 1 / (4 + kPi);

// A rise symmetric about (1/2, 1/2) taken from its lower half: near z = 1 the
// polynomials would lose their last digits to cancellation, and f(1) is then
// exactly 1.
template <LawValues (*Lower)(double)>
LawValues Symmetric(double z) {
  if (z <= 0.5) return Lower(z);
  const LawValues m = Lower(1 - z);
  return {1 - m.f, m.f1, -m.f2, m.f3};
}

LawValues Poly345(double z) {
  const double u = z * (1 - z);
  return {z * z * z * (10 + z * (-15 + 6 * z)), 30 * u * u, 60 * u * (1 - 2 * z),
          60 * (1 + z * (-6 + 6 * z))};
}

LawValues Poly4567(double z) {
  const double u = z * (1 - z);
  return {z * z * z * z * (35 + z * (-84 + z * (70 - 20 * z))), 140 * u * u * u,
          420 * u * u * (1 - 2 * z), 840 * u * (1 - 5 * u)};
}

LawValues CycloidLowerHalf(double z) {
  const double s = std::sin(2 * kPi * z), c = std::cos(2 * kPi * z);
  return {z - s / (2 * kPi), 1 - c, 2 * kPi * s, 4 * kPi * kPi * c};
}

LawValues HarmonicLowerHalf(double z) {
  const double s = std::sin(kPi * z), c = std::cos(kPi * z);
  return {(1 - c) * 0.5, kPi * 0.5 * s, kPi * kPi * 0.5 * c, -kPi * kPi * kPi * 0.5 * s};
}

// The modified sine's first piece, z < 1/8; its last is the mirror image.
LawValues ModifiedSineStart(double z) {
  constexpr double K = kSineK;
  const double s = std::sin(4 * kPi * z), c = std::cos(4 * kPi * z);
  return {K * (kPi * z - 0.25 * s), K * kPi * (1 - c), K * 4 * kPi * kPi * s,
          K * 16 * kPi * kPi * kPi * c};
}

}  // namespace

LawValues EvaluateLine(double z) { return {z, 1.0, 0.0, 0.0}; }

// The rises below are symmetric about (1/2, 1/2). Their upper ends are taken
// from the lower ones at 1 − z (exact there), where sin 2π·z in double would
// leave a residue of 1e-16 at z = 1: the end velocity and acceleration of a
// rest-to-rest law are then exactly 0.
LawValues EvaluateCycloid(double z) { return Symmetric<CycloidLowerHalf>(z); }

LawValues EvaluateHarmonic(double z) { return Symmetric<HarmonicLowerHalf>(z); }

LawValues EvaluateModifiedSine(double z) {
  constexpr double K = kSineK;
  if (z < 0.125) return ModifiedSineStart(z);
  if (z > 0.875) {
    const LawValues m = ModifiedSineStart(1 - z);
    return {1 - m.f, m.f1, -m.f2, m.f3};
  }
  const double theta = 4 * kPi * z / 3 + kPi / 3;
  const double s = std::sin(theta), c = std::cos(theta);
  return {K * (2 + kPi * z - 2.25 * s), K * kPi * (1 - 3 * c), K * 4 * kPi * kPi * s,
          K * 16 * kPi * kPi * kPi / 3 * c};
}

LawValues EvaluateModifiedTrapezoid(double z) { return Symmetric<TrapezoidLowerHalf>(z); }
LawValues EvaluatePoly345(double z) { return Symmetric<Poly345>(z); }
LawValues EvaluatePoly4567(double z) { return Symmetric<Poly4567>(z); }

}  // namespace orvane
