// The monotone spline with given end slopes, for fits on part of the knots.
// ComputeMonotoneSpline (segments.h) is this with its own end slopes.
#pragma once

namespace orvane {

// n >= 1 segments through x[0..n], y[0..n]. `startSlope`, `endSlope`: the
// slope at x[0] and x[n], or nullptr for the interpolant's own end rule (the
// chord's slope when n == 1). Writes a, b, c, d as ComputeSegments does, with
// its rules on overlap; allocates nothing.
void FitMonotone(int n, const double* x, const double* y, const double* startSlope,
                 const double* endSlope, double* a, double* b, double* c, double* d);

}  // namespace orvane
