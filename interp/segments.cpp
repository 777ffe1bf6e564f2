// Placeholder until the methods land.
#include "interp/segments.h"

namespace orvane {
void SplineWorkspace::Reserve(std::size_t) {}
void ComputeSegments(int, const double*, const double*, int, double*, double*, double*, double*,
                     SplineWorkspace&) {}
void ComputeSegments(int, const double*, const double*, int, double*, double*, double*, double*) {}
void ComputeLineSegments(int, const double*, const double*, double*, double*, double*, double*) {}
void ComputeNaturalSpline(int, const double*, const double*, double*, double*, double*, double*,
                          SplineWorkspace&) {}
void ComputeClampedSpline(int, const double*, const double*, double*, double*, double*, double*,
                          SplineWorkspace&) {}
void ComputeNotAKnotSpline(int, const double*, const double*, double*, double*, double*, double*,
                           SplineWorkspace&) {}
}  // namespace orvane
