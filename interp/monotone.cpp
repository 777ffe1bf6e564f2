// The monotone spline: the shape-preserving piecewise cubic Hermite
// interpolant (PCHIP), with the knot slopes and end slopes of SciPy's
// PchipInterpolator. It is C1: the second derivative jumps at the knots.
//
// The knot slopes are kept in b (slope i is the first coefficient of segment
// i) and the last one in a local, so nothing is allocated.
#include "interp/monotone.h"

#include <cmath>

#include "interp/segments.h"

namespace orvane {
namespace {

bool SameStrictSign(double p, double q) { return (p > 0.0 && q > 0.0) || (p < 0.0 && q < 0.0); }

// The weighted harmonic mean of the two secants beside an interior knot, or 0
// where they differ in sign or one is flat (the knot is an extremum).
double InteriorSlope(double hBefore, double h, double mBefore, double m) {
  if (!SameStrictSign(mBefore, m)) return 0.0;
  const double w1 = 2 * h + hBefore;
  const double w2 = h + 2 * hBefore;
  return 1.0 / ((w1 / mBefore + w2 / m) / (w1 + w2));
}

double Sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : v); }

// The one-sided three-point slope at an end, from the end interval (h0, m0)
// and its neighbour (h1, m1): 0 where it turns against the end secant, at most
// three times the end secant where the secants change sign.
double EndSlope(double h0, double h1, double m0, double m1) {
  const double d = ((2 * h0 + h1) * m0 - h0 * m1) / (h0 + h1);
  if (Sign(d) != Sign(m0)) return 0.0;
  if (Sign(m0) != Sign(m1) && std::abs(d) > 3.0 * std::abs(m0)) return 3.0 * m0;
  return d;
}

// Segment i's Hermite cubic from its knot slopes, in SciPy's arithmetic.
void WriteHermite(int i, const double* x, const double* y, double slope0, double slope1,
                  double* a, double* b, double* c, double* d) {
  const double h = x[i + 1] - x[i];
  const double secant = (y[i + 1] - y[i]) / h;
  const double t = (slope0 + slope1 - 2 * secant) / h;
  a[i] = y[i];
  b[i] = slope0;
  c[i] = (secant - slope0) / h - t;
  d[i] = t / h;
}

}  // namespace

void FitMonotone(int n, const double* x, const double* y, const double* startSlope,
                 const double* endSlope, double* a, double* b, double* c, double* d) {
  auto width = [x](int i) { return x[i + 1] - x[i]; };
  auto secant = [x, y](int i) { return (y[i + 1] - y[i]) / (x[i + 1] - x[i]); };
  double last;
  if (n == 1) {
    // SciPy's two-point rule: the chord's slope at both ends.
    b[0] = startSlope != nullptr ? *startSlope : secant(0);
    last = endSlope != nullptr ? *endSlope : secant(0);
  } else {
    b[0] = startSlope != nullptr ? *startSlope
                                 : EndSlope(width(0), width(1), secant(0), secant(1));
    for (int k = 1; k < n; ++k) b[k] = InteriorSlope(width(k - 1), width(k), secant(k - 1), secant(k));
    last = endSlope != nullptr
               ? *endSlope
               : EndSlope(width(n - 1), width(n - 2), secant(n - 1), secant(n - 2));
  }
  for (int i = 0; i < n; ++i) {
    WriteHermite(i, x, y, b[i], i + 1 < n ? b[i + 1] : last, a, b, c, d);
  }
}

void ComputeMonotoneSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d) {
  FitMonotone(n, x, y, nullptr, nullptr, a, b, c, d);
}

}  // namespace orvane
