// The three cubic splines. Each solves for the second derivatives M[0..n] at the
// knots in one frame: widths, interior right-hand sides and rows, a Thomas sweep
// over the interior rows, and the coefficient step. They differ only in their
// first and last rows, which FitSpline takes from an Ends policy.
#include "interp/segments.h"

namespace orvane {
namespace {

// The workspace arrays of one fit as bare pointers, so the loops index raw memory.
struct Frame {
  int n;
  const double* x;
  const double* y;
  double *h, *sub, *diag, *super, *g, *r, *z, *M;
};

// Widths h[0..n-1], right-hand sides r[1..n-1] and the interior rows
// sub/diag/super[0..n-2]: row i - 1 is the slope continuity at knot i.
Frame SetUp(int n, const double* x, const double* y, SplineWorkspace& workspace) {
  workspace.Reserve(static_cast<std::size_t>(n));
  Frame f{n,
          x,
          y,
          workspace.h.data(),
          workspace.sub.data(),
          workspace.diag.data(),
          workspace.super.data(),
          workspace.g.data(),
          workspace.r.data(),
          workspace.z.data(),
          workspace.M.data()};
  double* const h = f.h;
  double* const sub = f.sub;
  double* const diag = f.diag;
  double* const super = f.super;
  double* const r = f.r;
  h[0] = x[1] - x[0];
  double slopeBefore = (y[1] - y[0]) / h[0];
  for (int i = 1; i < n; ++i) {
    h[i] = x[i + 1] - x[i];
    const double slope = (y[i + 1] - y[i]) / h[i];
    r[i] = (slope - slopeBefore) * 6;
    sub[i - 1] = h[i - 1];
    diag[i - 1] = (h[i - 1] + h[i]) * 2;
    super[i - 1] = h[i];
    slopeBefore = slope;
  }
  return f;
}

// Forward elimination of rows 2..n-1, once the ends have set g[1] and z[1].
void SweepForward(const Frame& f) {
  const double* const sub = f.sub;
  const double* const diag = f.diag;
  const double* const super = f.super;
  const double* const r = f.r;
  double* const g = f.g;
  double* const z = f.z;
  for (int i = 2; i < f.n; ++i) {
    const double pivot = diag[i - 1] - g[i - 1] * sub[i - 1];
    g[i] = super[i - 1] / pivot;
    z[i] = (r[i] - z[i - 1] * sub[i - 1]) / pivot;
  }
}

// M[n] = z[n] and back substitution down to M[1]; M[0] is left to the ends.
void SweepBackward(const Frame& f) {
  const double* const g = f.g;
  const double* const z = f.z;
  double* const M = f.M;
  M[f.n] = z[f.n];
  for (int i = f.n - 1; i >= 1; --i) M[i] = z[i] - g[i] * M[i + 1];
}

// Each segment through both its knots with second derivatives M[i] and M[i+1].
void WriteCoefficients(const Frame& f, double* a, double* b, double* c, double* d) {
  const double* const y = f.y;
  const double* const h = f.h;
  const double* const M = f.M;
  for (int i = 0; i < f.n; ++i) {
    a[i] = y[i];
    b[i] = (y[i + 1] - y[i]) / h[i] - (h[i] * 0.5) * M[i] - (M[i + 1] - M[i]) * (h[i] / 6);
    c[i] = M[i] * 0.5;
    d[i] = (M[i + 1] - M[i]) / (h[i] * 6);
  }
}

// An Ends policy supplies the method's first and last rows:
//   Start(f)  sets r[0], r[n] where used, g[1], z[1] and any auxiliary z[0];
//   LastZ(f)  gives z[n] from the last row once z[n-1] and g[n-1] are known;
//   FirstM(f) gives M[0] once M[1..n] are known.
template <class Ends>
void FitSpline(int n, const double* x, const double* y, double* a, double* b, double* c,
               double* d, SplineWorkspace& workspace) {
  const Frame f = SetUp(n, x, y, workspace);
  Ends::Start(f);
  SweepForward(f);
  f.z[n] = Ends::LastZ(f);
  SweepBackward(f);
  f.M[0] = Ends::FirstM(f);
  WriteCoefficients(f, a, b, c, d);
}

// M[0] = M[n] = 0: the known ends drop out of the first and last interior rows.
struct NaturalEnds {
  static void Start(const Frame& f) {
    f.r[0] = 0.0;
    f.r[f.n] = 0.0;
    f.g[1] = f.super[0] / f.diag[0];
    f.z[1] = f.r[1] / f.diag[0];
  }
  static double LastZ(const Frame&) { return 0.0; }
  static double FirstM(const Frame&) { return 0.0; }
};

// Slope 0.0 at both ends: 2h[0]M[0] + h[0]M[1] = r[0] and
// h[n-1]M[n-1] + 2h[n-1]M[n] = r[n], the first eliminated with the factor 0.5,
// the last divided through by h[n-1].
struct ClampedEnds {
  static void Start(const Frame& f) {
    const int n = f.n;
    f.r[0] = ((f.y[1] - f.y[0]) / f.h[0] - 0.0) * 6;
    f.r[n] = (0.0 - (f.y[n] - f.y[n - 1]) / f.h[n - 1]) * 6;
    f.sub[n - 1] = f.h[n - 1];
    f.g[1] = f.super[0] / (f.diag[0] - f.sub[0] * 0.5);
    f.z[0] = f.r[0] / (f.sub[0] + f.sub[0]);
    f.z[1] = (f.r[1] - f.r[0] * 0.5) / (f.diag[0] - f.sub[0] * 0.5);
  }
  static double LastZ(const Frame& f) {
    const int n = f.n;
    return (f.r[n] / f.sub[n - 1] - f.z[n - 1]) / (2.0 - f.g[n - 1]);
  }
  static double FirstM(const Frame& f) { return f.z[0] - f.M[1] * 0.5; }
};

// Third derivative continuous across knots 1 and n-1. The first condition folded
// into row 1 gives z[0] = M[0] + M[1] + M[2] and a reduced first row; the last
// condition folded into row n-1 gives the closing row.
struct NotAKnotEnds {
  static void Start(const Frame& f) {
    f.g[1] = (f.super[0] - f.sub[0]) / (f.diag[0] - f.sub[0]);
    f.z[0] = f.r[1] / (f.super[0] + f.sub[0]);
    f.z[1] = (f.r[1] - f.z[0] * f.sub[0]) / (f.diag[0] - f.sub[0]);
  }
  static double LastZ(const Frame& f) {
    const int n = f.n;
    const double p = f.sub[n - 2];
    const double q = f.super[n - 2];
    const double s = f.r[n - 1];
    const double w = f.diag[n - 2];
    return ((p * s / (q + p) - s) / (p - w) - f.z[n - 1]) / ((p - q) / (p - w) - f.g[n - 1]);
  }
  static double FirstM(const Frame& f) { return f.z[0] - f.M[1] - f.M[2]; }
};

// Three knots leave the not-a-knot rows singular (both conditions fall on knot 1);
// the fit is the parabola through them: M[0] = M[1] = M[2], whose sum is z[0].
void FitParabola(const double* x, const double* y, double* a, double* b, double* c,
                 double* d, SplineWorkspace& workspace) {
  const Frame f = SetUp(2, x, y, workspace);
  NotAKnotEnds::Start(f);
  f.M[0] = f.M[1] = f.M[2] = f.z[0] / 3;
  WriteCoefficients(f, a, b, c, d);
}

// Two knots with zero slope at both: y0 + Δ·(3τ² − 2τ³) with τ = t / h.
void FitClampedPair(const double* x, const double* y, double* a, double* b, double* c,
                    double* d) {
  const double h = x[1] - x[0];
  const double delta = y[1] - y[0];
  a[0] = y[0];
  b[0] = 0.0;
  c[0] = 3 * delta / (h * h);
  d[0] = -2 * delta / (h * h * h) + 0.0;  // + 0.0: a flat pair gives 0.0, not −0.0
}

}  // namespace

// Two knots: M = 0 at both, which is the chord.
void ComputeNaturalSpline(int n, const double* x, const double* y, double* a, double* b,
                          double* c, double* d, SplineWorkspace& workspace) {
  if (n == 1) return ComputeLineSegments(n, x, y, a, b, c, d);
  FitSpline<NaturalEnds>(n, x, y, a, b, c, d, workspace);
}

void ComputeClampedSpline(int n, const double* x, const double* y, double* a, double* b,
                          double* c, double* d, SplineWorkspace& workspace) {
  if (n == 1) return FitClampedPair(x, y, a, b, c, d);
  FitSpline<ClampedEnds>(n, x, y, a, b, c, d, workspace);
}

// Two knots: the chord (the unique cubic of lowest degree through them).
// Three knots: the parabola through them.
void ComputeNotAKnotSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d, SplineWorkspace& workspace) {
  if (n == 1) return ComputeLineSegments(n, x, y, a, b, c, d);
  if (n == 2) return FitParabola(x, y, a, b, c, d, workspace);
  FitSpline<NotAKnotEnds>(n, x, y, a, b, c, d, workspace);
}

}  // namespace orvane
