// The normalised rises of the motion laws.
#include "interp/motion_laws.h"

#include <algorithm>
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

namespace {

// The moving cycloid from the knot at w = 0 whose velocity is `near`, the
// other's `far`: p, p' and the z-derivatives of p' (see MovingRise). The
// versines are written as squared sines, which keep their digits near 0.
MovingRise MovingCycloidFrom(double w, double near, double far, double k) {
  const double s1 = std::sin(kPi * w), s2 = std::sin(2 * kPi * w), c2 = std::cos(2 * kPi * w);
  const double versine = 2 * s1 * s1;  // 1 − cos 2πw
  const double change = far - near;
  MovingRise m;
  m.p = near * w + change * (w * w * 0.5 - versine / (4 * kPi * kPi)) + k * (w - s2 / (2 * kPi));
  m.v = near + change * (w - s2 / (2 * kPi)) + k * versine;
  m.a = change * versine + 2 * kPi * k * s2;
  m.j = change * 2 * kPi * s2 + 4 * kPi * kPi * k * c2;
  return m;
}

}  // namespace

MovingRise EvaluateMovingCycloid(double z, double v0, double v1, double k) {
  if (z <= 0.5) return MovingCycloidFrom(z, v0, v1, k);
  // Mirrored: the same form from the end knot, in w = 1 − z.
  MovingRise m = MovingCycloidFrom(1 - z, v1, v0, k);
  m.fromEnd = true;
  m.a = -m.a;
  return m;
}

// With θ = 2πz, c = v1 − v0 and q = 2πk: S'' ∝ sin(θ/2)·(c·sin(θ/2) + q·cos(θ/2)),
// S''' ∝ c·sin θ + q·cos θ and S'''' ∝ c·cos θ − q·sin θ, each 0 at one angle
// per half turn.
int MovingCycloidCritical(double v0, double v1, double k, double (&z)[5]) {
  const double c = v1 - v0, q = 2 * kPi * k;
  int count = 0;
  if (c == 0.0 && q == 0.0) return 0;  // a dwell: S'' = 0 everywhere
  // The angle in [0, π) of the direction (x, y) or its opposite.
  auto halfTurn = [](double y, double x) {
    double angle = std::atan2(y, x);
    if (angle < 0.0) angle += kPi;
    if (angle >= kPi) angle -= kPi;
    return angle;
  };
  const double turn = halfTurn(-q, c);
  const double peak = halfTurn(c, q);
  const double candidates[] = {turn / kPi, turn / (2 * kPi), (turn + kPi) / (2 * kPi),
                               peak / (2 * kPi), (peak + kPi) / (2 * kPi)};
  for (double at : candidates) {
    if (at > 0.0 && at < 1.0) z[count++] = at;
  }
  std::sort(z, z + count);
  return static_cast<int>(std::unique(z, z + count) - z);
}

LawValues EvaluateModifiedTrapezoid(double z) { return Symmetric<TrapezoidLowerHalf>(z); }
LawValues EvaluatePoly345(double z) { return Symmetric<Poly345>(z); }
LawValues EvaluatePoly4567(double z) { return Symmetric<Poly4567>(z); }

}  // namespace orvane
