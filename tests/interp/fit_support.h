// Knot sets, a fit helper and the evaluation of segments for the interp tests.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "interp/segments.h"
#include "tests/interpolation_types_support.h"

namespace orvane::testing {

struct Knots {
  std::vector<double> x, y;
  int Segments() const { return static_cast<int>(x.size()) - 1; }
};

// Fits through ComputeSegments into fresh arrays.
inline SegmentCoefficients Fit(const Knots& knots, InterpolationType type) {
  SegmentCoefficients s;
  s.Resize(knots.x.size() - 1);
  ComputeSegments(knots.Segments(), knots.x.data(), knots.y.data(), type, s.a.data(),
                  s.b.data(), s.c.data(), s.d.data());
  return s;
}

// Solves the augmented size x (size + 1) system A by Gaussian elimination
// with partial pivoting: the independent route the spline tests compare with.
inline std::vector<double> SolveDense(std::vector<std::vector<double>> A) {
  const int size = static_cast<int>(A.size());
  for (int col = 0; col < size; ++col) {
    int pivot = col;
    for (int row = col + 1; row < size; ++row)
      if (std::abs(A[row][col]) > std::abs(A[pivot][col])) pivot = row;
    std::swap(A[col], A[pivot]);
    for (int row = col + 1; row < size; ++row) {
      const double f = A[row][col] / A[col][col];
      for (int j = col; j <= size; ++j) A[row][j] -= f * A[col][j];
    }
  }
  std::vector<double> M(size);
  for (int row = size - 1; row >= 0; --row) {
    double sum = A[row][size];
    for (int j = row + 1; j < size; ++j) sum -= A[row][j] * M[j];
    M[row] = sum / A[row][row];
  }
  return M;
}

// Segment i at offset t from its first knot: value and first two derivatives.
inline double Value(const SegmentCoefficients& s, int i, double t) {
  return s.a[i] + s.b[i] * t + s.c[i] * t * t + s.d[i] * t * t * t;
}
inline double Slope(const SegmentCoefficients& s, int i, double t) {
  return s.b[i] + 2 * s.c[i] * t + 3 * s.d[i] * t * t;
}
inline double Curvature(const SegmentCoefficients& s, int i, double t) {
  return 2 * s.c[i] + 6 * s.d[i] * t;
}

// Fifty irregular intervals (widths 0.1 to 1.3) under a wavy profile.
inline Knots IrregularKnots(int n = 50) {
  Knots k;
  double x = -3.0;
  for (int i = 0; i <= n; ++i) {
    k.x.push_back(x);
    k.y.push_back(10 * std::sin(1.3 * i) + 0.5 * i);
    x += 0.1 + ((i * 7919) % 13) / 10.0;
  }
  return k;
}

}  // namespace orvane::testing
