// Motion laws: the shape of one segment of the cam profile, chosen per segment.
//
// A segment runs from knot (x0, y0) to knot (x1, y1), h = x1 − x0, D = y1 − y0.
// "interpolated" is fitted with the profile's interpolation type (see
// kInterpolationMethods); "poly5" is the quintic that matches its neighbours'
// position, velocity and acceleration at both ends; every other law is a
// normalised rise f on z = (x − x0)/h in [0, 1] with f(0) = 0, f(1) = 1, so
// S = y0 + D·f(z).
#pragma once

#include <cstdint>
#include <iterator>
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
};

// One row per law: everything that lists the laws (the profile file, the
// command line, the window's Law column, the analysis, the tests) walks this
// table, so a new law is one row and its functions.
struct MotionLawInfo {
  MotionLaw law;
  std::string_view commandName;   // in profile files and reports
  std::string_view selectorText;  // in the window's Law column; empty: the interpolation type's name
};

inline constexpr MotionLawInfo kMotionLaws[] = {
    {MotionLaw::Interpolated, "interpolated", ""},
    {MotionLaw::Line, "line", "Line"},
    {MotionLaw::Poly5, "poly5", "Poly5 (matched)"},
    {MotionLaw::Cycloid, "cycloid", "Cycloid"},
    {MotionLaw::Harmonic, "harmonic", "Harmonic"},
    {MotionLaw::ModifiedSine, "modified-sine", "Modified sine"},
    {MotionLaw::ModifiedTrapezoid, "modified-trapezoid", "Modified trapezoid"},
    {MotionLaw::Poly345, "poly345", "Poly 3-4-5"},
    {MotionLaw::Poly4567, "poly4567", "Poly 4-5-6-7"},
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
