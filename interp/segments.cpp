// The dispatcher, the Line method and the workspace.
#include "interp/segments.h"

namespace orvane {

void SplineWorkspace::Reserve(std::size_t n) {
  const std::size_t size = n + 1;
  for (std::vector<double>* array : {&h, &sub, &diag, &super, &g, &r, &z, &M}) {
    if (array->size() < size) {
      array->clear();  // nothing worth copying into the new block
      array->resize(size);
    }
  }
}

void ComputeSegments(int n, const double* x, const double* y, int type, double* a,
                     double* b, double* c, double* d, SplineWorkspace& workspace) {
  if (n <= 0) return;
  switch (type) {
    case Line:
      ComputeLineSegments(n, x, y, a, b, c, d);
      return;
    case SplineNatural:
      ComputeNaturalSpline(n, x, y, a, b, c, d, workspace);
      return;
    case SplineClamped:
      ComputeClampedSpline(n, x, y, a, b, c, d, workspace);
      return;
    case SplineNotAKnot:
      ComputeNotAKnotSpline(n, x, y, a, b, c, d, workspace);
      return;
    default:
      // One segment is always written, so that its caller never reads stale values.
      if (n == 1) a[0] = b[0] = c[0] = d[0] = 0.0;
      return;
  }
}

void ComputeSegments(int n, const double* x, const double* y, int type, double* a,
                     double* b, double* c, double* d) {
  SplineWorkspace workspace;  // allocates only when a spline needs it
  ComputeSegments(n, x, y, type, a, b, c, d, workspace);
}

void ComputeLineSegments(int n, const double* x, const double* y, double* a, double* b,
                         double* c, double* d) {
  for (int i = 0; i < n; ++i) {
    a[i] = y[i];
    b[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    c[i] = 0.0;
    d[i] = 0.0;
  }
}

}  // namespace orvane
