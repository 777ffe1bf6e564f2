#include "cam/cam_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

bool AllFinite(const std::vector<double>& values) {
  // Branch-free so that the loop vectorises; |NaN| <= max is false as well.
  bool finite = true;
  for (double v : values) finite &= std::abs(v) <= kLargest;
  return finite;
}

// The constant terms are the knot slaves, finite whenever the points are.
bool AllFinite(const CamSegments& s) {
  return AllFinite(s.b) && AllFinite(s.c) && AllFinite(s.d);
}

double Saturate(double v) { return std::clamp(v, -kLargest, kLargest); }

// A finite figure from a value that may have overflowed: saturated, NaN read as 0.
double Finite(long double v) {
  if (std::isnan(v)) return 0.0;
  return static_cast<double>(std::clamp(v, static_cast<long double>(-kLargest),
                                        static_cast<long double>(kLargest)));
}

bool IsChord(const CamTableResult& r, std::size_t s) {
  return r.knotX.size() >= 2 && r.segments.Law(s) == MotionLaw::Line;
}

bool AllFinite(const SegmentValues<double>& v) {
  return std::isfinite(v.position) && std::isfinite(v.velocity) &&
         std::isfinite(v.acceleration) && std::isfinite(v.jerk);
}

// The long double exponent range holds any product of a few doubles, so finite
// coefficients give finite values there.
struct WideValues {
  double position, velocity, acceleration, jerk;
};

WideValues EvaluateWide(const SegmentForm& form, long double t) {
  const SegmentValues<long double> v = Evaluate(form, t);
  return {Finite(v.position), Finite(v.velocity), Finite(v.acceleration), Finite(v.jerk)};
}

// A chord sample the polynomial form cannot represent: the zero quadratic and
// cubic terms turn into NaN once t³ overflows, and the slope, the offset from
// the knot or the slope times the offset can overflow where the chord itself
// stays in range. Evaluated here as y0 + (y1 − y0)·u with u the fraction of
// the interval, on quarters of the slaves (exact for the large values that
// overflow) so that no intermediate overflows; only what truly lies beyond the
// double range saturates.
struct ChordSample {
  double position, velocity;
};

ChordSample RepairChord(const CamTableResult& r, std::size_t s, double p) {
  const double x0 = r.knotX[s], x1 = r.knotX[s + 1];
  double offset = p - x0, width = x1 - x0, scale = 4.0;
  if (!(std::isfinite(offset) && std::isfinite(width))) {
    offset = p * 0.5 - x0 * 0.5;
    width = x1 * 0.5 - x0 * 0.5;
    scale = 2.0;
  }
  const double u = offset / width;
  const double y0 = r.knotY[s] * 0.25, y1 = r.knotY[s + 1] * 0.25;
  const double position = u == 0.0 ? r.knotY[s] : (y0 + (y1 - y0) * u) * 4.0;
  double slope = r.segments.b[s];
  if (!std::isfinite(slope)) slope = (y1 - y0) / width * scale;
  return {Saturate(position), Saturate(slope)};
}

// 5 % of the span, also where the span itself exceeds the double range.
double Margin(double max, double min) {
  const double span = max - min;
  return std::isfinite(span) ? span * 0.05 : max * 0.05 - min * 0.05;
}

// A sample's values, finite whenever t and the coefficients are, but for the
// position and velocity of a fitted cubic: those tell Compute that the fit
// failed. Chords are repaired, the other laws re-evaluated in long double.
SegmentValues<double> SampleValues(const CamTableResult& r, std::size_t s, double p, double t) {
  const SegmentForm form = SegmentFormOf(r, s);
  SegmentValues<double> v = Evaluate(form, t);
  if (IsChord(r, s)) {
    if (!(std::isfinite(v.position) && std::isfinite(v.velocity))) {
      const ChordSample repaired = RepairChord(r, s, p);
      if (!std::isfinite(v.position)) v.position = repaired.position;
      if (!std::isfinite(v.velocity)) v.velocity = repaired.velocity;
    }
    v.acceleration = v.jerk = 0.0;
    return v;
  }
  if (AllFinite(v) || std::isnan(t)) return v;
  const WideValues wide = EvaluateWide(form, t);
  if (form.law != MotionLaw::Interpolated) {
    v.position = wide.position;
    v.velocity = wide.velocity;
  }
  if (!(std::isfinite(v.acceleration) && std::isfinite(v.jerk))) {
    v.acceleration = wide.acceleration;
    v.jerk = wide.jerk;
  }
  return v;
}

// Saturated so that a finite profile always gives the graphs a finite range.
AxisRange WithMargins(double masterRange, double min, double max) {
  const double margin = Margin(max, min);
  return {0.0, masterRange, Saturate(min - margin), Saturate(max + margin)};
}

}  // namespace

std::size_t ProfileSegment(const CamTableResult& r, double master) {
  const std::vector<double>& x = r.knotX;
  const std::size_t last = r.segments.size() - 1;
  if (std::isnan(master)) return last;
  if (r.knotsAscending && x.size() >= 2) {
    const auto end = x.begin() + static_cast<std::ptrdiff_t>(last) + 1;
    return static_cast<std::size_t>(std::lower_bound(x.begin() + 1, end, master) - x.begin()) - 1;
  }
  std::size_t s = 0;
  while (s < last && !(x[s + 1] >= master)) ++s;
  return s;
}

SegmentForm SegmentFormOf(const CamTableResult& r, std::size_t s) {
  const CamSegments& g = r.segments;
  const std::size_t next = std::min(s + 1, r.knotX.size() - 1);
  SegmentForm form{g.Law(s), r.knotX[s], r.knotX[next], r.knotY[s], r.knotY[next],
                   g.b[s], g.c[s], g.d[s]};
  if (!g.e.empty()) {
    form.e = g.e[s];
    form.f = g.f[s];
  }
  return form;
}

ProfilePoint EvaluateSegment(const CamTableResult& r, std::size_t s, double master) {
  ProfilePoint point;
  point.segment = s;
  point.master = master;
  const SegmentForm form = SegmentFormOf(r, s);
  const SegmentValues<double> v = Evaluate(form, master - r.knotX[s]);
  point.position = v.position;
  point.velocity = v.velocity;
  point.acceleration = v.acceleration;
  point.jerk = v.jerk;
  if (AllFinite(v)) return point;
  if (IsChord(r, s)) {
    const ChordSample repaired = RepairChord(r, s, master);
    if (!std::isfinite(point.position)) point.position = repaired.position;
    if (!std::isfinite(point.velocity)) point.velocity = repaired.velocity;
    point.acceleration = point.jerk = 0.0;
  } else {
    const WideValues wide = EvaluateWide(form, static_cast<long double>(master) - r.knotX[s]);
    point.position = wide.position;
    point.velocity = wide.velocity;
    point.acceleration = wide.acceleration;
    point.jerk = wide.jerk;
  }
  point.position = Finite(point.position);
  point.velocity = Finite(point.velocity);
  return point;
}

ProfilePoint EvaluateProfile(const CamTableResult& r, double master) {
  return EvaluateSegment(r, ProfileSegment(r, master), master);
}

void CamTableComputer::BuildKnots(const CamPointList& points, double masterRange) {
  // A zero-width interval would divide by zero in every fit, so equal masters
  // share one knot: the point's over the head's and the end knot's. Points
  // never share a master with each other, so only the two ends can merge.
  const std::span<const CamPointNode> p = points.Points();
  std::vector<double>& x = result_.knotX;
  std::vector<double>& y = result_.knotY;
  x.resize(p.size() + 2);
  y.resize(p.size() + 2);
  x[0] = 0.0;
  y[0] = 0.0;
  std::size_t k = (!p.empty() && p[0].master == 0.0) ? 0 : 1;
  for (const CamPointNode& node : p) {
    x[k] = node.master;
    y[k] = node.slave;
    ++k;
  }
  if (!(x[k - 1] == masterRange)) {
    x[k] = masterRange;
    y[k] = 0.0;
    ++k;
  }
  x.resize(k);
  y.resize(k);
  bool ascending = true;
  for (std::size_t i = 0; i + 1 < k; ++i) ascending &= x[i] < x[i + 1];
  result_.knotsAscending = ascending;
}

void CamTableComputer::Fit(InterpolationType type) {
  const std::size_t knots = result_.knotX.size();
  CamSegments& s = result_.segments;
  s.Resize(std::max<std::size_t>(knots - 1, 1));
  s.laws.clear();
  s.e.clear();
  s.f.clear();
  s.uniformLaw = type == InterpolationType::Line ? MotionLaw::Line : MotionLaw::Interpolated;
  if (knots == 1) {
    s.b[0] = s.c[0] = s.d[0] = 0.0;
    return;
  }
  // The constant terms are written over the knot slaves they equal.
  double* const y = result_.knotY.data();
  ComputeSegments(static_cast<int>(knots - 1), result_.knotX.data(), y, type, y, s.b.data(),
                  s.c.data(), s.d.data());
}

bool CamTableComputer::Sample(const CamPointList& points, double masterRange) {
  CamTableResult& r = result_;
  const std::vector<double>& x = r.knotX;
  const std::size_t lastSegment = r.segments.size() - 1;

  r.positionMax = 0.0;
  r.velocityMax = 0.0;
  r.velocityMin = 0.0;
  for (const CamPointNode& p : points.Points()) {
    if (p.slave > r.positionMax) r.positionMax = p.slave;
  }
  r.positionMin = 0.0;
  r.accelerationMin = r.accelerationMax = 0.0;
  r.jerkMin = r.jerkMax = 0.0;

  bool finite = true;
  const double step = masterRange / 1000.0;
  double p = 0.0;
  std::size_t s = 0;
  for (std::size_t k = 0; k < r.camTable.size(); ++k) {
    // Also moves on past a NaN, but never beyond the last segment.
    while (s < lastSegment && !(x[s + 1] >= p)) ++s;
    const SegmentValues<double> v = SampleValues(r, s, p, p - x[s]);
    const double position = v.position, velocity = v.velocity;
    finite &= std::isfinite(position) && std::isfinite(velocity);

    r.sampleMaster[k] = p;
    r.camTable[k] = position;
    r.velocity[k] = velocity;
    if (position > r.positionMax) r.positionMax = position;
    if (position < r.positionMin) r.positionMin = position;
    if (velocity < r.velocityMin) r.velocityMin = velocity;
    if (velocity > r.velocityMax) r.velocityMax = velocity;

    const double acceleration = v.acceleration, jerk = v.jerk;
    r.acceleration[k] = acceleration;
    r.jerk[k] = jerk;
    if (acceleration < r.accelerationMin) r.accelerationMin = acceleration;
    if (acceleration > r.accelerationMax) r.accelerationMax = acceleration;
    if (jerk < r.jerkMin) r.jerkMin = jerk;
    if (jerk > r.jerkMax) r.jerkMax = jerk;
    p = step + p;
  }

  r.positionRange = WithMargins(masterRange, r.positionMin, r.positionMax);
  r.velocityRange = WithMargins(masterRange, r.velocityMin, r.velocityMax);
  r.accelerationRange = WithMargins(masterRange, r.accelerationMin, r.accelerationMax);
  r.jerkRange = WithMargins(masterRange, r.jerkMin, r.jerkMax);
  return finite;
}

const CamTableResult& CamTableComputer::Compute(const CamPointList& points, double masterRange,
                                                InterpolationType type) {
  if (FindInterpolationMethod(type) == nullptr) type = InterpolationType::Line;
  result_.lineFallback = false;
  result_.masterRange = masterRange;
  BuildKnots(points, masterRange);
  Fit(type);
  if (type == InterpolationType::Line) {
    Sample(points, masterRange);
    return result_;
  }
  // Knots out of master order can make a spline's equations singular.
  if (AllFinite(result_.segments) && Sample(points, masterRange)) return result_;
  result_.lineFallback = true;
  Fit(InterpolationType::Line);
  Sample(points, masterRange);
  return result_;
}

CamTableResult ComputeCamTable(const CamPointList& points, double masterRange,
                               InterpolationType type) {
  CamTableComputer computer;
  computer.Compute(points, masterRange, type);
  return std::move(computer.result_);
}

}  // namespace orvane
