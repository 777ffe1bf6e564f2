// Motion laws: the shape of one segment of the cam profile, chosen per segment.
//
// A segment runs from knot (x0, y0) to knot (x1, y1), h = x1 − x0, D = y1 − y0.
// "interpolated" is fitted with the profile's interpolation type (see
// kInterpolationMethods); "poly5" is the quintic that matches its neighbours'
// position, velocity and acceleration at both ends, "poly7" the septic that
// matches the jerk too; every other law is a normalised rise f on
// z = (x − x0)/h in [0, 1] with f(0) = 0, f(1) = 1, so S = y0 + D·f(z).
// The cycloid also starts and ends in motion where its knots set velocities
// V0, V1 (EvaluateMovingCycloid); at V0 = V1 = 0 it is the rise above.
//
// Each such law gives f and its first three derivatives at any z (outside
// [0, 1] its first or last piece continues), and the z in (0, 1) where any of
// f', f'', f''' can peak or change its formula: with the ends, those are all
// the places where a segment's velocity, acceleration or jerk is extreme.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace orvane {

// The values are the row order of kMotionLaws; they are stored nowhere as
// numbers (files carry the command name), so the order is free to grow.
enum class MotionLaw : std::uint8_t {
  Interpolated = 0,
  Line,
  Poly5,
  Cycloid,
  Harmonic,
  ModifiedSine,
  ModifiedTrapezoid,
  Poly345,
  Poly4567,
  Poly7,
};

// A normalised rise and its derivatives at z: f, f', f'', f'''.
struct LawValues {
  double f = 0.0, f1 = 0.0, f2 = 0.0, f3 = 0.0;
};

LawValues EvaluateLine(double z);
LawValues EvaluateCycloid(double z);
LawValues EvaluateHarmonic(double z);
LawValues EvaluateModifiedSine(double z);
LawValues EvaluateModifiedTrapezoid(double z);
LawValues EvaluatePoly345(double z);
LawValues EvaluatePoly4567(double z);

// The cycloid from velocity v0 to v1 (slave per master unit) over a segment
// of width h and rise D, k = D/h − (v0 + v1)/2:
//   S' = v0 + (v1 − v0)(z − sin 2πz/(2π)) + k(1 − cos 2πz),
// S'' = 0 at both ends. Taken from the nearer knot, so that both ends are met
// exactly: S = y0 + h·p (fromEnd false) or y1 − h·p (fromEnd true),
// S' = v, S'' = a/h, S''' = j/h².
struct MovingRise {
  bool fromEnd = false;
  double p = 0.0, v = 0.0, a = 0.0, j = 0.0;
};
MovingRise EvaluateMovingCycloid(double z, double v0, double v1, double k);

// The z in (0, 1) where the moving cycloid's S'', S''' or S'''' is 0,
// ascending, each from its closed form; returns how many (at most 5).
int MovingCycloidCritical(double v0, double v1, double k, double (&z)[5]);

// Interior candidates for the extremes of f', f'' and f''' (zeros of f'', f'''
// and f'''', and the joints of the pieces), ascending.
inline constexpr double kCycloidCritical[] = {0.25, 0.5, 0.75};
inline constexpr double kHarmonicCritical[] = {0.5};
inline constexpr double kModifiedSineCritical[] = {0.125, 0.5, 0.875};
inline constexpr double kModifiedTrapezoidCritical[] = {0.125, 0.375, 0.5, 0.625, 0.875};
// (3 ∓ √3)/6 and 1/2.
inline constexpr double kPoly345Critical[] = {0.21132486540518713, 0.5, 0.7886751345948128};
// (1 ∓ √0.6)/2, (1 ∓ √0.2)/2 and 1/2.
inline constexpr double kPoly4567Critical[] = {0.1127016653792583, 0.27639320225002106, 0.5,
                                               0.7236067977499789, 0.8872983346207417};

// Which of the velocity and acceleration set at a knot a law honours there.
enum class BoundaryValues : std::uint8_t { None, Velocity, VelocityAndAcceleration };

// One row per law: everything that lists the laws (the profile file, the
// command line, the window's Law column, the analysis, the tests) walks this
// table, so a new law is one row and its functions.
struct MotionLawInfo {
  MotionLaw law;
  std::string_view commandName;   // in profile files and reports
  std::string_view selectorText;  // in the window's Law column; empty: the interpolation type's name
  // The normalised rise; nullptr for the laws fitted to their neighbours
  // (Interpolated, Poly5, Poly7), whose segments are polynomials in the offset.
  LawValues (*evaluate)(double z) = nullptr;
  std::span<const double> criticalPoints = {};
  // Velocity 0 at both ends: a run beside it is clamped to slope 0 there.
  bool restToRest = false;
  // What it honours of the values set at its knots; it keeps its own ends
  // where it takes none (a rest-to-rest law refuses a velocity other than 0).
  BoundaryValues takesSet = BoundaryValues::None;
};

inline constexpr MotionLawInfo kMotionLaws[] = {
    {MotionLaw::Interpolated, "interpolated", "", nullptr, {}, false,
     BoundaryValues::VelocityAndAcceleration},
    {MotionLaw::Line, "line", "Line", EvaluateLine, {}, false},
    {MotionLaw::Poly5, "poly5", "Poly5 (matched)", nullptr, {}, false,
     BoundaryValues::VelocityAndAcceleration},
    {MotionLaw::Cycloid, "cycloid", "Cycloid", EvaluateCycloid, kCycloidCritical, true,
     BoundaryValues::Velocity},
    {MotionLaw::Harmonic, "harmonic", "Harmonic", EvaluateHarmonic, kHarmonicCritical, true},
    {MotionLaw::ModifiedSine, "modified-sine", "Modified sine", EvaluateModifiedSine,
     kModifiedSineCritical, true},
    {MotionLaw::ModifiedTrapezoid, "modified-trapezoid", "Modified trapezoid",
     EvaluateModifiedTrapezoid, kModifiedTrapezoidCritical, true},
    {MotionLaw::Poly345, "poly345", "Poly 3-4-5", EvaluatePoly345, kPoly345Critical, true},
    {MotionLaw::Poly4567, "poly4567", "Poly 4-5-6-7", EvaluatePoly4567, kPoly4567Critical,
     true},
    {MotionLaw::Poly7, "poly7", "Poly7 (matched)", nullptr, {}, false,
     BoundaryValues::VelocityAndAcceleration},
};

static_assert([] {
  unsigned i = 0;
  for (const MotionLawInfo& row : kMotionLaws) {
    if (static_cast<unsigned>(row.law) != i++) return false;
  }
  return true;
}(), "row i of kMotionLaws must hold law i");

// The row of `law`, or nullptr for a value no row has.
constexpr const MotionLawInfo* FindMotionLaw(MotionLaw law) {
  const auto index = static_cast<unsigned>(law);
  if (index >= std::size(kMotionLaws)) return nullptr;
  return &kMotionLaws[index];
}

// The row whose commandName is `name`, or nullptr.
constexpr const MotionLawInfo* FindMotionLaw(std::string_view name) {
  for (const MotionLawInfo& row : kMotionLaws) {
    if (row.commandName == name) return &row;
  }
  return nullptr;
}

}  // namespace orvane
