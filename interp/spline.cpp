// The cubic splines. Each solves for the second derivatives M[0..n] at the
// knots in one frame: interior right-hand sides and rows from the widths, a
// Thomas sweep over the interior rows, and the coefficient step. They differ
// only in their first and last rows, which FitSpline takes from an Ends policy.
// The periodic spline has no ends: its rows close into a cycle, solved apart,
// and it shares only the coefficient step.
//
// Nothing is allocated. The sweep's factors g and z live in the output arrays
// b and c (index i of each is read for the last time just before segment i is
// written there), widths are taken again from the knots, and the few values
// the ends need from the sweep travel in locals. Every value is computed by the
// same operations in the same order wherever it is needed, so the bits do not
// depend on where it is kept.
#include "interp/runs.h"
#include "interp/segments.h"

namespace orvane {
namespace {

// The knots, and the sweep's factors as bare pointers into b and c.
struct Frame {
  int n;
  const double* x;
  const double* y;
  double* g;  // elimination factors, g[1..n-1]
  double* z;  // eliminated right-hand sides, z[0..n-1]; z[n] is the last row's
  double h(int i) const { return x[i + 1] - x[i]; }
  // The rows' entries, read from the widths.
  double sub(int j) const { return h(j); }
  double diag(int j) const { return (h(j) + h(j + 1)) * 2; }
  double super(int j) const { return h(j + 1); }
};

// Segment i from knot (·, y0) to (·, y1), width h, with second derivatives M0
// and M1 at its ends: through both knots whatever M0 and M1 are.
inline void WriteCubic(int i, double y0, double y1, double h, double M0, double M1, double* a,
                       double* b, double* c, double* d) {
  a[i] = y0;
  b[i] = (y1 - y0) / h - (h * 0.5) * M0 - (M1 - M0) * (h / 6);
  c[i] = M0 * 0.5;
  d[i] = (M1 - M0) / (h * 6);
}

// Interior row 0 (slope continuity at knot 1): its right-hand side
// 6 (slope[1] − slope[0]), and slope[1], from which the sweep goes on.
struct FirstRow {
  double value, slope;
};

FirstRow SetUpFirstRow(const Frame& f) {
  const double slope0 = (f.y[1] - f.y[0]) / f.h(0);
  const double slope1 = (f.y[2] - f.y[1]) / f.h(1);
  return {(slope1 - slope0) * 6, slope1};
}

// Interior rows 1..n-2 set up and eliminated in one pass, once the ends have set
// g[1] and z[1]: the sweep waits on its divisions, which leaves room for the
// set-up. Returns the right-hand side of the last interior row, r[n-1].
double SetUpAndEliminate(const Frame& f, FirstRow first) {
  double* const g = f.g;
  double* const z = f.z;
  double h = f.h(1);
  double slope = first.slope;
  double rowValue = first.value;
  for (int i = 2; i < f.n; ++i) {
    const double hBefore = h;
    const double slopeBefore = slope;
    h = f.x[i + 1] - f.x[i];
    slope = (f.y[i + 1] - f.y[i]) / h;
    rowValue = (slope - slopeBefore) * 6;
    // Row i - 1: sub h[i - 1], diag (h[i - 1] + h[i]) * 2, super h[i].
    const double pivot = (hBefore + h) * 2 - g[i - 1] * hBefore;
    g[i] = h / pivot;
    z[i] = (rowValue - z[i - 1] * hBefore) / pivot;
  }
  return rowValue;
}

// The second derivatives at the knot and its successor, which the ends read
// back once the substitution has reached knot 1.
struct Substituted {
  double M1, M2;
};

// Back substitution from M[n] down to M[1], each segment written as soon as
// both its second derivatives are known. M[0] and segment 0 are left to the ends.
Substituted SubstituteAndWrite(const Frame& f, double Mn, double* a, double* b, double* c,
                               double* d) {
  double after = Mn, afterNext = Mn;
  for (int i = f.n - 1; i >= 1; --i) {
    const double here = f.z[i] - f.g[i] * after;
    WriteCubic(i, f.y[i], f.y[i + 1], f.h(i), here, after, a, b, c, d);
    afterNext = after;
    after = here;
  }
  return {after, afterNext};
}

// An Ends policy (its functions static, or members of the object passed in)
// supplies the method's first and last rows:
//   Start(f, r1)     sets g[1], z[1] and what else the first row needs (z[0]),
//                    given the right-hand side of interior row 0;
//   LastZ(f, rLast)  gives z[n] from the last row once z[n-1] and g[n-1] are
//                    known, given the right-hand side of the last interior row;
//   FirstM(f, s)     gives M[0] from M[1] and M[2], read before segment 0 is written.
template <class Ends>
void FitSpline(int n, const double* x, const double* y, double* a, double* b, double* c,
               double* d, const Ends& ends = {}) {
  const Frame f{n, x, y, b, c};
  const FirstRow first = SetUpFirstRow(f);
  ends.Start(f, first.value);
  const double lastRow = SetUpAndEliminate(f, first);
  const Substituted s = SubstituteAndWrite(f, ends.LastZ(f, lastRow), a, b, c, d);
  WriteCubic(0, y[0], y[1], f.h(0), ends.FirstM(f, s), s.M1, a, b, c, d);
}

// M[0] = M[n] = 0: the known ends drop out of the first and last interior rows.
struct NaturalEnds {
  static void Start(const Frame& f, double r1) {
    f.g[1] = f.super(0) / f.diag(0);
    f.z[1] = r1 / f.diag(0);
  }
  static double LastZ(const Frame&, double) { return 0.0; }
  static double FirstM(const Frame&, Substituted) { return 0.0; }
};

// Given S'' = m0 and mn at the ends: M[0] = m0 moves into the first interior
// row's right-hand side; the back substitution starts from M[n] = mn.
struct CurvatureEnds {
  static void StartWith(const Frame& f, double r1, double m0) {
    f.g[1] = f.super(0) / f.diag(0);
    f.z[1] = (r1 - f.sub(0) * m0) / f.diag(0);
  }
};

// Given slopes s0 and sn at the ends: 2h[0]M[0] + h[0]M[1] = r[0] and
// h[n-1]M[n-1] + 2h[n-1]M[n] = r[n], the first eliminated with the factor 0.5,
// the last divided through by h[n-1]. The clamped spline's slopes are 0.0.
struct SlopeEnds {
  static void StartWith(const Frame& f, double r1, double s0) {
    const double r0 = ((f.y[1] - f.y[0]) / f.h(0) - s0) * 6;
    f.g[1] = f.super(0) / (f.diag(0) - f.sub(0) * 0.5);
    f.z[0] = r0 / (f.sub(0) + f.sub(0));
    f.z[1] = (r1 - r0 * 0.5) / (f.diag(0) - f.sub(0) * 0.5);
  }
  static double LastZWith(const Frame& f, double sn) {
    const int n = f.n;
    const double rn = (sn - (f.y[n] - f.y[n - 1]) / f.h(n - 1)) * 6;
    return (rn / f.sub(n - 1) - f.z[n - 1]) / (2.0 - f.g[n - 1]);
  }
  static double FirstM(const Frame& f, Substituted s) { return f.z[0] - s.M1 * 0.5; }
};

struct ClampedEnds {
  static void Start(const Frame& f, double r1) { SlopeEnds::StartWith(f, r1, 0.0); }
  static double LastZ(const Frame& f, double) { return SlopeEnds::LastZWith(f, 0.0); }
  static double FirstM(const Frame& f, Substituted s) { return SlopeEnds::FirstM(f, s); }
};

// Third derivative continuous across knots 1 and n-1. The first condition folded
// into row 1 gives z[0] = M[0] + M[1] + M[2] and a reduced first row; the last
// condition folded into row n-1 gives the closing row.
struct NotAKnotEnds {
  static void Start(const Frame& f, double r1) {
    f.g[1] = (f.super(0) - f.sub(0)) / (f.diag(0) - f.sub(0));
    f.z[0] = r1 / (f.super(0) + f.sub(0));
    f.z[1] = (r1 - f.z[0] * f.sub(0)) / (f.diag(0) - f.sub(0));
  }
  static double LastZ(const Frame& f, double rLast) {
    const int n = f.n;
    const double p = f.sub(n - 2);
    const double q = f.super(n - 2);
    const double s = rLast;
    const double w = f.diag(n - 2);
    return ((p * s / (q + p) - s) / (p - w) - f.z[n - 1]) / ((p - q) / (p - w) - f.g[n - 1]);
  }
  static double FirstM(const Frame& f, Substituted s) { return f.z[0] - s.M1 - s.M2; }
};

// Each end on its own: natural, a given slope or not-a-knot, for a run of
// segments between motion laws. Both ends not-a-knot need n >= 3.
struct MixedEnds {
  RunEnd start, end;
  void Start(const Frame& f, double r1) const {
    switch (start.kind) {
      case RunEnd::Kind::Slope: return SlopeEnds::StartWith(f, r1, start.slope);
      case RunEnd::Kind::NotAKnot: return NotAKnotEnds::Start(f, r1);
      case RunEnd::Kind::Curvature: return CurvatureEnds::StartWith(f, r1, start.slope);
      case RunEnd::Kind::Natural: return NaturalEnds::Start(f, r1);
    }
  }
  double LastZ(const Frame& f, double rLast) const {
    switch (end.kind) {
      case RunEnd::Kind::Slope: return SlopeEnds::LastZWith(f, end.slope);
      case RunEnd::Kind::NotAKnot: return NotAKnotEnds::LastZ(f, rLast);
      case RunEnd::Kind::Curvature: return end.slope;
      case RunEnd::Kind::Natural: break;
    }
    return NaturalEnds::LastZ(f, rLast);
  }
  double FirstM(const Frame& f, Substituted s) const {
    switch (start.kind) {
      case RunEnd::Kind::Slope: return SlopeEnds::FirstM(f, s);
      case RunEnd::Kind::NotAKnot: return NotAKnotEnds::FirstM(f, s);
      case RunEnd::Kind::Curvature: return start.slope;
      case RunEnd::Kind::Natural: break;
    }
    return NaturalEnds::FirstM(f, s);
  }
};

// One segment with a slope, a given S'' or S'' = 0 at each end (a not-a-knot
// end has no interior knot and counts as natural): 2M0 + M1 = 6(m − s0)/h for
// a start slope, M0 + 2M1 = 6(s1 − m)/h for an end slope.
void FitOneSegment(const double* x, const double* y, RunEnd start, RunEnd end, double* a,
                   double* b, double* c, double* d) {
  const double h = x[1] - x[0];
  const double m = (y[1] - y[0]) / h;
  const bool startSlope = start.kind == RunEnd::Kind::Slope;
  const bool endSlope = end.kind == RunEnd::Kind::Slope;
  const double A = startSlope ? (m - start.slope) * 6 / h : 0.0;
  const double B = endSlope ? (end.slope - m) * 6 / h : 0.0;
  const double given0 = start.kind == RunEnd::Kind::Curvature ? start.slope : 0.0;
  const double given1 = end.kind == RunEnd::Kind::Curvature ? end.slope : 0.0;
  double M0 = given0, M1 = given1;
  if (startSlope && endSlope) {
    M0 = (2 * A - B) / 3;
    M1 = (2 * B - A) / 3;
  } else if (startSlope) {
    M0 = (A - M1) * 0.5;
  } else if (endSlope) {
    M1 = (B - M0) * 0.5;
  }
  WriteCubic(0, y[0], y[1], h, M0, M1, a, b, c, d);
}

// Three knots leave the not-a-knot rows singular (both conditions fall on knot 1);
// the fit is the parabola through them: M[0] = M[1] = M[2], whose sum is z[0].
void FitParabola(const double* x, const double* y, double* a, double* b, double* c,
                 double* d) {
  const Frame f{2, x, y, b, c};
  NotAKnotEnds::Start(f, SetUpFirstRow(f).value);
  const double M = f.z[0] / 3;
  WriteCubic(0, y[0], y[1], f.h(0), M, M, a, b, c, d);
  WriteCubic(1, y[1], y[2], f.h(1), M, M, a, b, c, d);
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

// The periodic rows over the unknowns M[0..n-1], with M[n] = M[0] and indices
// taken round the cycle:
//   h[i-1]·M[i-1] + 2(h[i-1] + h[i])·M[i] + h[i]·M[i+1] = 6(slope[i] − slope[i-1]),
// row 0 being S'(x[0]) = S'(x[n]). The matrix is tridiagonal but for its two
// corners, both h[n-1]. Sherman-Morrison: A = T + u·vᵀ with γ = −diag[0],
// u = (γ, 0, …, 0, h[n-1]), v = (1, 0, …, 0, h[n-1] / γ); T shares A's bands
// with diag[0] − γ and diag[n-1] − h[n-1]² / γ. One elimination of T carries
// both right-hand sides: r into z and u into w. Requires n >= 3.
void FitPeriodic(int n, const double* x, const double* y, double* a, double* b, double* c,
                 double* d) {
  // g, z and w live in b, c and d; widths and M are never stored: the sweep
  // keeps the previous width, and the last pass forms each M from z and w as
  // the segments are written, index i read just before it is overwritten.
  double* const g = b;
  double* const z = c;
  double* const w = d;
  const int last = n - 1;
  const double corner = x[n] - x[last];
  double hBefore = corner;
  double slopeBefore = (y[n] - y[last]) / corner;

  double h = x[1] - x[0];
  double slope = (y[1] - y[0]) / h;
  const double gamma = -((corner + h) * 2);
  double inverse = 1.0 / (-gamma - gamma);  // one division per row, three products
  g[0] = h * inverse;
  z[0] = ((slope - slopeBefore) * 6) * inverse;
  w[0] = gamma * inverse;
  hBefore = h;
  slopeBefore = slope;
  for (int i = 1; i < last; ++i) {
    h = x[i + 1] - x[i];
    slope = (y[i + 1] - y[i]) / h;
    inverse = 1.0 / ((hBefore + h) * 2 - g[i - 1] * hBefore);
    g[i] = h * inverse;
    z[i] = ((slope - slopeBefore) * 6 - z[i - 1] * hBefore) * inverse;
    w[i] = (0.0 - w[i - 1] * hBefore) * inverse;
    hBefore = h;
    slopeBefore = slope;
  }
  slope = (y[n] - y[last]) / corner;
  inverse = 1.0 / (((hBefore + corner) * 2 - corner * corner / gamma) - g[last - 1] * hBefore);
  z[last] = ((slope - slopeBefore) * 6 - z[last - 1] * hBefore) * inverse;
  w[last] = (corner - w[last - 1] * hBefore) * inverse;

  for (int i = last - 1; i >= 0; --i) {
    z[i] = z[i] - g[i] * z[i + 1];
    w[i] = w[i] - g[i] * w[i + 1];
  }
  const double factor =
      (z[0] + corner * z[last] / gamma) / (1.0 + w[0] + corner * w[last] / gamma);
  const double first = z[0] - factor * w[0];
  double after = first;  // M[n] = M[0]
  for (int i = last; i >= 1; --i) {
    const double here = z[i] - factor * w[i];
    WriteCubic(i, y[i], y[i + 1], x[i + 1] - x[i], here, after, a, b, c, d);
    after = here;
  }
  WriteCubic(0, y[0], y[1], x[1] - x[0], first, after, a, b, c, d);
}

// Three knots: the two cyclic rows
//   2H·M[0] + H·M[1] = D,  H·M[0] + 2H·M[1] = −D,  H = h[0] + h[1], D = 6(slope[0] − slope[1]),
// solved exactly: M[0] = D / H, M[1] = −D / H.
void FitPeriodicPair(const double* x, const double* y, double* a, double* b, double* c,
                     double* d) {
  const double h0 = x[1] - x[0];
  const double h1 = x[2] - x[1];
  const double D = ((y[1] - y[0]) / h0 - (y[2] - y[1]) / h1) * 6;
  const double H = h0 + h1;
  WriteCubic(0, y[0], y[1], h0, D / H, -D / H, a, b, c, d);
  WriteCubic(1, y[1], y[2], h1, -D / H, D / H, a, b, c, d);
}

}  // namespace

// Two knots: M = 0 at both, which is the chord.
void ComputeNaturalSpline(int n, const double* x, const double* y, double* a, double* b,
                          double* c, double* d) {
  if (n == 1) return ComputeLineSegments(n, x, y, a, b, c, d);
  FitSpline<NaturalEnds>(n, x, y, a, b, c, d);
}

void ComputeClampedSpline(int n, const double* x, const double* y, double* a, double* b,
                          double* c, double* d) {
  if (n == 1) return FitClampedPair(x, y, a, b, c, d);
  FitSpline<ClampedEnds>(n, x, y, a, b, c, d);
}

// Two knots: the chord. Three knots: the parabola through them, as the
// not-a-knot rows are singular there.
void ComputeNotAKnotSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d) {
  if (n == 1) return ComputeLineSegments(n, x, y, a, b, c, d);
  if (n == 2) return FitParabola(x, y, a, b, c, d);
  FitSpline<NotAKnotEnds>(n, x, y, a, b, c, d);
}

void FitSplineRun(int n, const double* x, const double* y, RunEnd start, RunEnd end,
                  double* a, double* b, double* c, double* d) {
  if (n == 1) return FitOneSegment(x, y, start, end, a, b, c, d);
  if (n == 2 && start.kind == RunEnd::Kind::NotAKnot && end.kind == RunEnd::Kind::NotAKnot) {
    return FitParabola(x, y, a, b, c, d);
  }
  FitSpline(n, x, y, a, b, c, d, MixedEnds{start, end});
}

// Two knots: both conditions give M[0] = 0, the chord.
void ComputePeriodicSpline(int n, const double* x, const double* y, double* a, double* b,
                           double* c, double* d) {
  if (n == 1) return ComputeLineSegments(n, x, y, a, b, c, d);
  if (n == 2) return FitPeriodicPair(x, y, a, b, c, d);
  FitPeriodic(n, x, y, a, b, c, d);
}

}  // namespace orvane
