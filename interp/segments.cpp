// The dispatcher, the Line method and the workspace.
#include "interp/segments.h"

#include <iterator>

namespace orvane {

void SplineWorkspace::Reserve(std::size_t n) {
  const std::size_t size = n + 1;
  for (std::vector<double>* array : {&h, &g, &r, &z}) {
    if (array->size() < size) {
      array->clear();  // nothing worth copying into the new block
      array->resize(size);
    }
  }
}

namespace {

// The selector's index is the type's value, so row i must hold type i.
constexpr bool RowsInValueOrder() {
  int i = 0;
  for (const InterpolationMethod& m : kInterpolationMethods) {
    if (static_cast<int>(m.type) != i++) return false;
  }
  return true;
}
static_assert(RowsInValueOrder());

}  // namespace

const InterpolationMethod* FindInterpolationMethod(InterpolationType type) {
  // Compared as unsigned so that negative values miss too.
  const auto index = static_cast<unsigned>(type);
  if (index >= std::size(kInterpolationMethods)) return nullptr;
  return &kInterpolationMethods[index];
}

const InterpolationMethod* FindInterpolationMethod(std::string_view commandName) {
  for (const InterpolationMethod& m : kInterpolationMethods) {
    if (m.commandName == commandName) return &m;
  }
  return nullptr;
}

void ComputeSegments(int n, const double* x, const double* y, InterpolationType type,
                     double* a, double* b, double* c, double* d, SplineWorkspace& workspace) {
  if (n <= 0) return;
  if (const InterpolationMethod* method = FindInterpolationMethod(type)) {
    method->fit(n, x, y, a, b, c, d, workspace);
    return;
  }
  // One segment is always written, so that its caller never reads stale values.
  if (n == 1) a[0] = b[0] = c[0] = d[0] = 0.0;
}

void ComputeSegments(int n, const double* x, const double* y, InterpolationType type,
                     double* a, double* b, double* c, double* d) {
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
