// Piecewise cubic fits through a row of knots.
//
// Knots are x[0..n], y[0..n]; segment i runs from knot i to knot i + 1 and is
//   S(X)  = a[i] + b[i]·t + c[i]·t² + d[i]·t³,   t = X − x[i]
//   S'(X) = b[i] + 2·c[i]·t + 3·d[i]·t²
// All functions are plain arithmetic on caller-owned arrays: they check nothing,
// never reorder the knots and keep no state between calls. Input validation
// (finite numbers, merged zero-width intervals) happens where knots are built.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvane {

// Equal to the index of the entry in the window's interpolation selector; the
// values are stored nowhere but must keep their meaning, so new types append.
enum class InterpolationType : int {
  Line = 0,            // "Line": chords
  SplineNatural = 1,   // "Spline: Nature": second derivative 0 at both ends
  SplineClamped = 2,   // "Spline: Clamped": first derivative 0 at both ends
  SplineNotAKnot = 3,  // "Spline: Not A Knot": third derivative continuous at x[1] and x[n-1]
  SplinePeriodic = 4,  // "Spline: Periodic": equal first and second derivatives at both ends
  SplineMonotone = 5,  // "Spline: Monotone": shape-preserving, never leaves the band of its two knots
};

// The four coefficient arrays of n segments, constant to cubic term.
struct SegmentCoefficients {
  std::vector<double> a, b, c, d;
  void Resize(std::size_t n) { a.resize(n); b.resize(n); c.resize(n); d.resize(n); }
};

// The one entry point. n segments (n + 1 knots); type as above.
//  n >= 2: the selected method; a type that is not in kInterpolationMethods
//          writes nothing.
//  n == 1: every method's exact fit through the two knots (chord for Line,
//          natural, not-a-knot, periodic and monotone; zero end slopes for clamped); an
//          unknown type writes 0.0 into the first entry of each array.
//  n <= 0: writes nothing.
// No method allocates: the splines keep their elimination in b, c and d before
// the coefficients overwrite it, so none of these may overlap x, y or each
// other. For the types in the table `a` may be y itself, as every method writes
// a[i] = y[i]: a caller that keeps the knots need not keep the constant terms twice.
void ComputeSegments(int n, const double* x, const double* y, InterpolationType type,
                     double* a, double* b, double* c, double* d);

// The methods, reached through ComputeSegments; each requires n >= 1 and writes
// entries 0..n-1 of a, b, c, d, with ComputeSegments' rules on overlap. With
// n == 1 each gives its fit through the two knots as listed above.
void ComputeLineSegments(int n, const double* x, const double* y, double* a, double* b,
                         double* c, double* d);
void ComputeNaturalSpline(int n, const double* x, const double* y, double* a, double* b,
                          double* c, double* d);
void ComputeClampedSpline(int n, const double* x, const double* y, double* a, double* b,
                          double* c, double* d);
// With n == 2 (three knots) gives the single parabola through them.
void ComputeNotAKnotSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d);
// S'(x[0]) = S'(x[n]) and S''(x[0]) = S''(x[n]), solved as a cyclic
// tridiagonal system in O(n); y[0] need not equal y[n]. Two knots give the
// chord, three an exact 2 x 2 solve.
void ComputePeriodicSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d);
// The piecewise cubic Hermite interpolant whose knot slopes are the weighted
// harmonic means of the neighbouring secants (0 at an extremum), with the
// one-sided three-point end slopes, as SciPy's PchipInterpolator. C1 only.
// Two knots give the chord.
void ComputeMonotoneSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d);

// One row per interpolation type: everything that lists the types (the
// dispatcher, the cam table's check, the command line, the window's selector,
// the tests) walks this table, so a new type is one row and its method.
struct InterpolationMethod {
  InterpolationType type;
  std::string_view commandName;   // value of orvane-table's --type
  std::string_view selectorText;  // entry of the window's selector, at index `type`
  void (*fit)(int n, const double* x, const double* y, double* a, double* b, double* c,
              double* d);
};

inline constexpr InterpolationMethod kInterpolationMethods[] = {
    {InterpolationType::Line, "line", "Line", ComputeLineSegments},
    {InterpolationType::SplineNatural, "natural", "Spline: Nature", ComputeNaturalSpline},
    {InterpolationType::SplineClamped, "clamped", "Spline: Clamped", ComputeClampedSpline},
    {InterpolationType::SplineNotAKnot, "not-a-knot", "Spline: Not A Knot",
     ComputeNotAKnotSpline},
    {InterpolationType::SplinePeriodic, "periodic", "Spline: Periodic", ComputePeriodicSpline},
    {InterpolationType::SplineMonotone, "monotone", "Spline: Monotone", ComputeMonotoneSpline},
};

// The row of `type`, or nullptr for a value no row has.
const InterpolationMethod* FindInterpolationMethod(InterpolationType type);
// The row whose commandName is `name`, or nullptr.
const InterpolationMethod* FindInterpolationMethod(std::string_view commandName);

}  // namespace orvane
