// The cam table bit for bit against a literal transcription of the written
// arithmetic: each product rounded before it is added, in the written order.
// This file is compiled without contraction as the core is; a core build that
// fused a multiply-add (arm64, -mfma) would differ in the last bits here.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

using Array = std::vector<double>;

struct Coefficients {
  Array a, b, c, d;
};

// Widths, interior right-hand sides and rows as the common frame writes them.
struct Rows {
  Array h, r, sub, diag, super;
  Rows(int n, const Array& x, const Array& y)
      : h(n), r(n + 1), sub(n), diag(n), super(n) {
    for (int i = 0; i < n; ++i) h[i] = x[i + 1] - x[i];
    for (int i = 1; i < n; ++i) r[i] = ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]) * 6;
    for (int j = 0; j + 1 < n; ++j) {
      sub[j] = h[j];
      diag[j] = (h[j] + h[j + 1]) * 2;
      super[j] = h[j + 1];
    }
  }
};

Coefficients FromSecondDerivatives(int n, const Array& y, const Array& h, const Array& M) {
  Coefficients k{Array(n), Array(n), Array(n), Array(n)};
  for (int i = 0; i < n; ++i) {
    k.a[i] = y[i];
    k.b[i] = (y[i + 1] - y[i]) / h[i] - (h[i] * 0.5) * M[i] - (M[i + 1] - M[i]) * (h[i] / 6);
    k.c[i] = M[i] * 0.5;
    k.d[i] = (M[i + 1] - M[i]) / (h[i] * 6);
  }
  return k;
}

Coefficients Line(int n, const Array& x, const Array& y) {
  Coefficients k{Array(n), Array(n), Array(n), Array(n)};
  for (int i = 0; i < n; ++i) {
    k.a[i] = y[i];
    k.b[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  }
  return k;
}

Coefficients Natural(int n, const Array& x, const Array& y) {
  Rows q(n, x, y);
  Array g(n + 1), z(n + 1), M(n + 1);
  g[1] = q.super[0] / q.diag[0];
  for (int i = 2; i <= n - 1; ++i) g[i] = q.super[i - 1] / (q.diag[i - 1] - g[i - 1] * q.sub[i - 1]);
  z[1] = q.r[1] / q.diag[0];
  z[n] = 0.0;
  for (int i = 2; i <= n - 1; ++i) {
    z[i] = (q.r[i] - z[i - 1] * q.sub[i - 1]) / (q.diag[i - 1] - g[i - 1] * q.sub[i - 1]);
  }
  M[n] = z[n];
  for (int i = n - 1; i >= 1; --i) M[i] = z[i] - g[i] * M[i + 1];
  M[0] = 0.0;
  return FromSecondDerivatives(n, y, q.h, M);
}

Coefficients Clamped(int n, const Array& x, const Array& y) {
  Rows q(n, x, y);
  q.r[0] = ((y[1] - y[0]) / q.h[0] - 0.0) * 6;
  q.r[n] = (0.0 - (y[n] - y[n - 1]) / q.h[n - 1]) * 6;
  q.sub[n - 1] = q.h[n - 1];
  Array g(n + 1), z(n + 1), M(n + 1);
  g[1] = q.super[0] / (q.diag[0] - q.sub[0] * 0.5);
  for (int i = 2; i <= n - 1; ++i) g[i] = q.super[i - 1] / (q.diag[i - 1] - g[i - 1] * q.sub[i - 1]);
  z[0] = q.r[0] / (q.sub[0] + q.sub[0]);
  z[1] = (q.r[1] - q.r[0] * 0.5) / (q.diag[0] - q.sub[0] * 0.5);
  for (int i = 2; i <= n - 1; ++i) {
    z[i] = (q.r[i] - z[i - 1] * q.sub[i - 1]) / (q.diag[i - 1] - g[i - 1] * q.sub[i - 1]);
  }
  z[n] = (q.r[n] / q.sub[n - 1] - z[n - 1]) / (2.0 - g[n - 1]);
  M[n] = z[n];
  for (int i = n - 1; i >= 1; --i) M[i] = z[i] - g[i] * M[i + 1];
  M[0] = z[0] - M[1] * 0.5;
  return FromSecondDerivatives(n, y, q.h, M);
}

Coefficients NotAKnot(int n, const Array& x, const Array& y) {
  Rows q(n, x, y);
  Array g(n + 1), z(n + 1), M(n + 1);
  if (n == 2) {  // three knots: the parabola, M[0] = M[1] = M[2] = z[0] / 3
    z[0] = q.r[1] / (q.super[0] + q.sub[0]);
    M[0] = M[1] = M[2] = z[0] / 3;
    return FromSecondDerivatives(n, y, q.h, M);
  }
  g[1] = (q.super[0] - q.sub[0]) / (q.diag[0] - q.sub[0]);
  for (int i = 2; i <= n - 1; ++i) g[i] = q.super[i - 1] / (q.diag[i - 1] - q.sub[i - 1] * g[i - 1]);
  z[0] = q.r[1] / (q.super[0] + q.sub[0]);
  z[1] = (q.r[1] - z[0] * q.sub[0]) / (q.diag[0] - q.sub[0]);
  for (int i = 2; i <= n - 1; ++i) {
    z[i] = (q.r[i] - z[i - 1] * q.sub[i - 1]) / (q.diag[i - 1] - g[i - 1] * q.sub[i - 1]);
  }
  const double p = q.sub[n - 2], s = q.r[n - 1], qq = q.super[n - 2], w = q.diag[n - 2];
  z[n] = ((p * s / (qq + p) - s) / (p - w) - z[n - 1]) / ((p - qq) / (p - w) - g[n - 1]);
  M[n] = z[n];
  for (int i = n - 1; i >= 1; --i) M[i] = z[i] - g[i] * M[i + 1];
  M[0] = z[0] - M[1] - M[2];
  return FromSecondDerivatives(n, y, q.h, M);
}

// Equal first and second derivatives at both ends: the cyclic rows with the
// corner entries h[n-1], solved by a sweep that multiplies by each row's
// reciprocal pivot, with a correction column w.
Coefficients Periodic(int n, const Array& x, const Array& y) {
  Array h(n), g(n), z(n), w(n), M(n + 1);
  for (int i = 0; i < n; ++i) h[i] = x[i + 1] - x[i];
  if (n == 2) {
    const double D = ((y[1] - y[0]) / h[0] - (y[2] - y[1]) / h[1]) * 6;
    const double H = h[0] + h[1];
    M[0] = D / H;
    M[1] = -D / H;
    M[2] = M[0];
    return FromSecondDerivatives(n, y, h, M);
  }
  const int last = n - 1;
  const double corner = h[last];
  const double gamma = -((corner + h[0]) * 2);
  double inverse = 1.0 / (-gamma - gamma);
  g[0] = h[0] * inverse;
  z[0] = (((y[1] - y[0]) / h[0] - (y[n] - y[last]) / corner) * 6) * inverse;
  w[0] = gamma * inverse;
  for (int i = 1; i < last; ++i) {
    inverse = 1.0 / ((h[i - 1] + h[i]) * 2 - g[i - 1] * h[i - 1]);
    g[i] = h[i] * inverse;
    z[i] = (((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]) * 6 - z[i - 1] * h[i - 1]) * inverse;
    w[i] = (0.0 - w[i - 1] * h[i - 1]) * inverse;
  }
  inverse = 1.0 / (((h[last - 1] + corner) * 2 - corner * corner / gamma) - g[last - 1] * h[last - 1]);
  z[last] = (((y[n] - y[last]) / corner - (y[last] - y[last - 1]) / h[last - 1]) * 6 -
             z[last - 1] * h[last - 1]) * inverse;
  w[last] = (corner - w[last - 1] * h[last - 1]) * inverse;
  for (int i = last - 1; i >= 0; --i) {
    z[i] = z[i] - g[i] * z[i + 1];
    w[i] = w[i] - g[i] * w[i + 1];
  }
  const double factor = (z[0] + corner * z[last] / gamma) / (1.0 + w[0] + corner * w[last] / gamma);
  for (int i = 0; i < n; ++i) M[i] = z[i] - factor * w[i];
  M[n] = M[0];
  return FromSecondDerivatives(n, y, h, M);
}

// SciPy's PchipInterpolator as its source writes it: knot slopes, then the
// Hermite coefficients.
int Sign(double v) { return (v > 0.0) - (v < 0.0); }

double PchipEdge(double h0, double h1, double m0, double m1) {
  double d = ((2 * h0 + h1) * m0 - h0 * m1) / (h0 + h1);
  if (Sign(d) != Sign(m0)) {
    d = 0.0;
  } else if (Sign(m0) != Sign(m1) && std::abs(d) > 3.0 * std::abs(m0)) {
    d = 3.0 * m0;
  }
  return d;
}

Coefficients Monotone(int n, const Array& x, const Array& y) {
  Array h(n), m(n), dk(n + 1);
  for (int i = 0; i < n; ++i) {
    h[i] = x[i + 1] - x[i];
    m[i] = (y[i + 1] - y[i]) / h[i];
  }
  if (n == 1) {
    dk[0] = dk[1] = m[0];
  } else {
    for (int k = 1; k < n; ++k) {
      if (Sign(m[k]) != Sign(m[k - 1]) || m[k] == 0.0 || m[k - 1] == 0.0) continue;
      const double w1 = 2 * h[k] + h[k - 1], w2 = h[k] + 2 * h[k - 1];
      dk[k] = 1.0 / ((w1 / m[k - 1] + w2 / m[k]) / (w1 + w2));
    }
    dk[0] = PchipEdge(h[0], h[1], m[0], m[1]);
    dk[n] = PchipEdge(h[n - 1], h[n - 2], m[n - 1], m[n - 2]);
  }
  Coefficients k{Array(n), Array(n), Array(n), Array(n)};
  for (int i = 0; i < n; ++i) {
    const double t = (dk[i] + dk[i + 1] - 2 * m[i]) / h[i];
    k.a[i] = y[i];
    k.b[i] = dk[i];
    k.c[i] = (m[i] - dk[i]) / h[i] - t;
    k.d[i] = t / h[i];
  }
  return k;
}

Coefficients Literal(InterpolationType type, int n, const Array& x, const Array& y) {
  switch (type) {
    case InterpolationType::Line: return Line(n, x, y);
    case InterpolationType::SplineNatural: return Natural(n, x, y);
    case InterpolationType::SplineClamped: return Clamped(n, x, y);
    case InterpolationType::SplineNotAKnot: return NotAKnot(n, x, y);
    case InterpolationType::SplinePeriodic: return Periodic(n, x, y);
    case InterpolationType::SplineMonotone: return Monotone(n, x, y);
  }
  ADD_FAILURE() << "no transcription for " << type;
  return {};
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(UnfusedArithmetic, CamTableEqualsTheLiteralTranscriptionBitForBit) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> slave(-50.0, 50.0);
  for (int points : {1, 2, 3, 4, 7, 16, 101}) {
    for (int set = 0; set < 6; ++set) {
      // Distinct masters inside (0, range): no knots merge.
      const double range = std::uniform_real_distribution<double>(0.5, 400.0)(random);
      std::vector<double> masters;
      while (static_cast<int>(masters.size()) < points) {
        const double m = std::uniform_real_distribution<double>(0.0, range)(random);
        if (m > 0.0 && std::find(masters.begin(), masters.end(), m) == masters.end()) masters.push_back(m);
      }
      std::sort(masters.begin(), masters.end());
      CamPointList list;
      Array x{0.0}, y{0.0};
      for (double m : masters) {
        const double s = slave(random);
        list.InsertPoint(m, s);
        x.push_back(m);
        y.push_back(s);
      }
      x.push_back(range);
      y.push_back(0.0);
      const int n = static_cast<int>(x.size()) - 1;

      for (InterpolationType type : testing::AllTypes()) {
        SCOPED_TRACE(testing::TypeName(type) + ", " + std::to_string(points) + " points, set " +
                     std::to_string(set));
        const Coefficients k = Literal(type, n, x, y);
        const CamTableResult r = ComputeCamTable(list, range, type);
        ASSERT_FALSE(r.lineFallback);
        double p = 0.0;
        int s = 0;
        for (int sample = 0; sample < kCamTableSize; ++sample) {
          while (s < n - 1 && !(x[s + 1] >= p)) ++s;
          const double t = p - x[s];
          const double position = ((k.b[s] * t + k.a[s]) + (t * t) * k.c[s]) + ((t * t) * t) * k.d[s];
          const double velocity = ((k.c[s] + k.c[s]) * t + k.b[s]) + (k.d[s] * 3.0) * (t * t);
          ASSERT_EQ(Bits(r.camTable[sample]), Bits(position)) << "sample " << sample;
          ASSERT_EQ(Bits(r.velocity[sample]), Bits(velocity)) << "sample " << sample;
          p = range / 1000.0 + p;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane
