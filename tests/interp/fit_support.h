// Knot sets, a fit helper and the evaluation of segments for the interp tests.
#pragma once

#include <cmath>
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
