// One segment of a cam profile as every evaluation reads it, and the one
// evaluation of its position, velocity, acceleration and jerk.
//
// A segment runs from knot (x0, y0) to knot (x1, y1); t is the offset of the
// master from x0. By its law it is
//   Interpolated, Line, Poly5, Poly7: the polynomial y0 + b·t + c·t² + d·t³
//     (+ e·t⁴ + f·t⁵ for Poly5 and Poly7, + g·t⁶ + h·t⁷ for Poly7 only); a Line
//     segment is the chord, c = d = 0;
//   any other law: y0 + D·f(t/h), h = x1 − x0, D = y1 − y0, with the law's
//     normalised rise f (see motion_laws.h); b..h are not read, but for a
//     cycloid whose b (V0) or c (V1) is not 0: the cycloid from velocity V0 to
//     V1 (EvaluateMovingCycloid), V0 and V1 per master unit at every scale.
// A polynomial may be kept on a scaled master u = t·2^-scale (`scale` 0 but
// where the knots lie so far from 1 that per-unit coefficients leave the
// double range): b..f are then per u, and Evaluate returns the derivatives per
// master unit all the same (velocity ·2^-scale, acceleration ·2^-2·scale, jerk
// ·2^-3·scale, which may overflow or underflow as any product does). Scale 0
// multiplies by nothing, so its values keep their bits. The rises never scale.
// Evaluate<T> works in T (double, or long double to re-evaluate what overflowed
// in double) and checks nothing: overflow gives infinities or NaN, which the
// caller repairs. The polynomial's sums are in a fixed order that fixes the
// last bits of the cam table.
#pragma once

#include <algorithm>
#include <cmath>

#include "interp/motion_laws.h"

namespace orvane {

struct SegmentForm {
  MotionLaw law = MotionLaw::Interpolated;
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  double b = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0, g = 0.0, h = 0.0;
  int scale = 0;  // b..h per master·2^-scale

  // The polynomial laws (and a value without a row in kMotionLaws), read
  // from b..h; the rises from the knots alone.
  bool Polynomial() const {
    if (law == MotionLaw::Interpolated || law == MotionLaw::Line || law == MotionLaw::Poly5) return true;
    const MotionLawInfo* row = FindMotionLaw(law);
    return row == nullptr || row->evaluate == nullptr || law == MotionLaw::Line;
  }
  // A quintic or septic: the terms from e on are read.
  bool HighDegree() const { return law == MotionLaw::Poly5 || law == MotionLaw::Poly7; }
  // A cycloid that starts or ends in motion.
  bool MovingCycloid() const { return law == MotionLaw::Cycloid && (b != 0.0 || c != 0.0); }
};

// v·2^exponent, exact unless it leaves the range; v itself for exponent 0.
template <class T>
T ScaleByPowerOfTwo(T v, int exponent) {
  return exponent == 0 ? v : std::scalbn(v, exponent);
}

template <class T>
struct SegmentValues {
  T position{}, velocity{}, acceleration{}, jerk{};
};

// A rise no wider than this many ulps of its knots has no master inside it to
// show its shape.
inline constexpr double kSliverUlps = 4.0;

// A rise (not a polynomial) whose width is nonzero and at most kSliverUlps
// ulps of its larger |knot|.
inline bool IsSliver(const SegmentForm& s) {
  const double h = std::abs(s.x1 - s.x0);
  const double m = std::max(std::abs(s.x0), std::abs(s.x1));
  // An ulp of m is at most m·2^-52: a rise wider than m·2^-50 is none, and
  // most are decided by that product alone.
  if (!(h > 0.0) || h > m * 0x1p-50) return false;
  return h <= kSliverUlps * (std::nextafter(m, HUGE_VAL) - m);
}

// The rise y0 + D·f(t/h) by its law's formula (s.Polynomial() false).
template <class T>
SegmentValues<T> EvaluateRise(const SegmentForm& s, T t) {
  const T h = static_cast<T>(s.x1) - static_cast<T>(s.x0);
  const T D = static_cast<T>(s.y1) - static_cast<T>(s.y0);
  if (s.MovingCycloid()) {
    const T v0 = s.b, v1 = s.c;
    const T k = D / h - (v0 + v1) * static_cast<T>(0.5);
    const MovingRise m = EvaluateMovingCycloid(static_cast<double>(t / h), s.b, s.c, static_cast<double>(k));
    const T along = h * static_cast<T>(m.p);
    return {m.fromEnd ? static_cast<T>(s.y1) - along : static_cast<T>(s.y0) + along,
            static_cast<T>(m.v), static_cast<T>(m.a) / h, static_cast<T>(m.j) / h / h};
  }
  const LawValues v = FindMotionLaw(s.law)->evaluate(static_cast<double>(t / h));
  const T slope = D / h;
  return {static_cast<T>(s.y0) + D * static_cast<T>(v.f), slope * static_cast<T>(v.f1),
          slope / h * static_cast<T>(v.f2), slope / h / h * static_cast<T>(v.f3)};
}

// The cubic part of a polynomial segment per its own unit (scale 0): the
// whole of Evaluate for a cubic or a chord, in the sums' fixed order.
template <class T>
SegmentValues<T> EvaluateCubic(const SegmentForm& s, T t) {
  const T a = s.y0, b = s.b, c = s.c, d = s.d;
  return {((b * t + a) + (t * t) * c) + ((t * t) * t) * d,
          ((c + c) * t + b) + (d * static_cast<T>(3)) * (t * t),
          (c + c) + (d * static_cast<T>(6)) * t, d * static_cast<T>(6)};
}

// A sliver is read as the chord between its exact end values, so its
// velocity is D/h however narrow it is: its law's shape lies between masters.
template <class T>
SegmentValues<T> Evaluate(const SegmentForm& s, T t) {
  if (!s.Polynomial()) {
    if (!IsSliver(s)) return EvaluateRise(s, t);
    const T h = static_cast<T>(s.x1) - static_cast<T>(s.x0);
    const T y0 = static_cast<T>(s.y0), y1 = static_cast<T>(s.y1);
    const T position = t <= T{0} ? y0 : (t >= h ? y1 : y0 + (y1 - y0) * (t / h));
    return {position, (y1 - y0) / h, T{0}, T{0}};
  }
  if (s.scale != 0) {
    SegmentForm perScaledUnit = s;
    perScaledUnit.scale = 0;
    SegmentValues<T> v = Evaluate(perScaledUnit, ScaleByPowerOfTwo(t, -s.scale));
    v.velocity = ScaleByPowerOfTwo(v.velocity, -s.scale);
    v.acceleration = ScaleByPowerOfTwo(v.acceleration, -2 * s.scale);
    v.jerk = ScaleByPowerOfTwo(v.jerk, -3 * s.scale);
    return v;
  }
  SegmentValues<T> v = EvaluateCubic(s, t);
  if (s.HighDegree()) {
    const T e = s.e, f = s.f;
    const T t2 = t * t;
    v.position = v.position + (t2 * t2) * e + ((t2 * t2) * t) * f;
    v.velocity = v.velocity + (e * static_cast<T>(4)) * (t2 * t) + (f * static_cast<T>(5)) * (t2 * t2);
    v.acceleration =
        v.acceleration + (e * static_cast<T>(12)) * t2 + (f * static_cast<T>(20)) * (t2 * t);
    v.jerk = v.jerk + (e * static_cast<T>(24)) * t + (f * static_cast<T>(60)) * t2;
  }
  if (s.law == MotionLaw::Poly7) {
    const T g = s.g, h = s.h;
    const T t3 = t * t * t;
    v.position = v.position + (t3 * t3) * g + ((t3 * t3) * t) * h;
    v.velocity = v.velocity + (g * static_cast<T>(6)) * ((t3 * t) * t) + (h * static_cast<T>(7)) * (t3 * t3);
    v.acceleration =
        v.acceleration + (g * static_cast<T>(30)) * (t3 * t) + (h * static_cast<T>(42)) * ((t3 * t) * t);
    v.jerk = v.jerk + (g * static_cast<T>(120)) * t3 + (h * static_cast<T>(210)) * (t3 * t);
  }
  return v;
}

}  // namespace orvane
