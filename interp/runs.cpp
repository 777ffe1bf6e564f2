// The dispatcher of run fits.
#include "interp/runs.h"

#include "interp/monotone.h"

namespace orvane {

RunEnd OwnEnd(InterpolationType type) {
  switch (type) {
    case InterpolationType::SplineClamped: return {RunEnd::Kind::Slope, 0.0};
    case InterpolationType::SplineNotAKnot: return {RunEnd::Kind::NotAKnot, 0.0};
    // The default RunEnd is Natural with slope 0, which FitRun turns into a null end slope for the
    // monotone spline.
    default: return {};
  }
}

void FitRun(InterpolationType type, int n, const double* x, const double* y, RunEnd start,
            RunEnd end, double* a, double* b, double* c, double* d) {
  // An empty run returns before any array is read or written.
  if (n <= 0) return;
  switch (type) {
    case InterpolationType::SplineNatural:
    case InterpolationType::SplineClamped:
    case InterpolationType::SplineNotAKnot:
    case InterpolationType::SplinePeriodic:
      return FitSplineRun(n, x, y, start, end, a, b, c, d);
    case InterpolationType::SplineMonotone: {
      // Only a Slope end passes its number on: for Curvature the same field holds S'', which must
      // not be taken for a velocity.
      const bool startGiven = start.kind == RunEnd::Kind::Slope;
      const bool endGiven = end.kind == RunEnd::Kind::Slope;
      return FitMonotone(n, x, y, startGiven ? &start.slope : nullptr,
                         endGiven ? &end.slope : nullptr, a, b, c, d);
    }
    case InterpolationType::Line:
      break;
  }
  // Reached by Line and by any value without a case above; start and end are not used here.
  ComputeLineSegments(n, x, y, a, b, c, d);
}

}  // namespace orvane
