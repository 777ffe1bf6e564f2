// The dispatcher and the Line method.
#include "interp/segments.h"

#include <iterator>

namespace orvane {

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
                     double* a, double* b, double* c, double* d) {
  if (n <= 0) return;
  if (const InterpolationMethod* method = FindInterpolationMethod(type)) {
    method->fit(n, x, y, a, b, c, d);
    return;
  }
  // One segment is always written, so that its caller never reads stale values.
  if (n == 1) a[0] = b[0] = c[0] = d[0] = 0.0;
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
