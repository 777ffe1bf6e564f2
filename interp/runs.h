// Fits of a run: consecutive segments fitted with an interpolation type on
// their own, each end with its own condition, as between motion laws.
//
// Plain arithmetic on caller-owned arrays with ComputeSegments' rules (n >= 1
// segments on x[0..n], y[0..n]; a, b, c, d written for 0..n-1; a may be y;
// nothing allocated, nothing checked).
#pragma once

#include <cstdint>

#include "interp/segments.h"

namespace orvane {

// The condition at one end of a run.
struct RunEnd {
  enum class Kind : std::uint8_t {
    Natural,   // S'' = 0 (the monotone spline: its own end slope)
    Slope,     // S' = slope (the clamped end next to a law)
    NotAKnot,  // third derivative continuous at the first interior knot;
               // natural where the run has none (one segment)
    Curvature,  // S'' = slope (an acceleration set at the end); natural for
                // the monotone spline, which has no S'' to set
  };
  Kind kind = Kind::Natural;
  double slope = 0.0;  // S', or S'' for Curvature
};

// The end condition that `type` has at the cycle's start or end: natural,
// slope 0 for clamped, not-a-knot, and natural for the others (the monotone
// spline takes its own end slope there; the periodic one has no ends).
RunEnd OwnEnd(InterpolationType type);

// A run of `type` with the given ends. Line gives the chords whatever the
// ends; a type without a row in kInterpolationMethods is fitted as Line.
// The splines share the frame of ComputeSegments' methods: one segment is the
// cubic with its two conditions (two slopes: the Hermite cubic; natural at
// both ends: the chord).
void FitRun(InterpolationType type, int n, const double* x, const double* y, RunEnd start,
            RunEnd end, double* a, double* b, double* c, double* d);

// The cubic-spline part of FitRun (types natural to periodic).
void FitSplineRun(int n, const double* x, const double* y, RunEnd start, RunEnd end,
                  double* a, double* b, double* c, double* d);

}  // namespace orvane
