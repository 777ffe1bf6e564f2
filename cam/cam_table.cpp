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

bool AllFinite(const SegmentCoefficients& s) {
  return AllFinite(s.a) && AllFinite(s.b) && AllFinite(s.c) && AllFinite(s.d);
}

// The order of the sums fixes the last bits of the cam table.
double Position(const SegmentCoefficients& s, std::size_t i, double t) {
  return ((s.b[i] * t + s.a[i]) + (t * t) * s.c[i]) + ((t * t) * t) * s.d[i];
}

double Velocity(const SegmentCoefficients& s, std::size_t i, double t) {
  return ((s.c[i] + s.c[i]) * t + s.b[i]) + (s.d[i] * 3.0) * (t * t);
}

double Saturate(double v) { return std::clamp(v, -kLargest, kLargest); }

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

}  // namespace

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
}

void CamTableComputer::Fit(InterpolationType type) {
  const std::size_t knots = result_.knotX.size();
  SegmentCoefficients& s = result_.segments;
  s.Resize(std::max<std::size_t>(knots - 1, 1));
  if (knots == 1) {
    s.a[0] = result_.knotY[0];
    s.b[0] = s.c[0] = s.d[0] = 0.0;
    return;
  }
  ComputeSegments(static_cast<int>(knots - 1), result_.knotX.data(), result_.knotY.data(), type,
                  s.a.data(), s.b.data(), s.c.data(), s.d.data(), workspace_);
}

bool CamTableComputer::Sample(const CamPointList& points, double masterRange, bool lineFit) {
  CamTableResult& r = result_;
  const std::vector<double>& x = r.knotX;
  const std::size_t lastSegment = r.segments.a.size() - 1;
  const bool chord = lineFit && x.size() >= 2;

  r.positionMax = 0.0;
  r.velocityMax = 0.0;
  r.velocityMin = 0.0;
  for (const CamPointNode& p : points.Points()) {
    if (p.slave > r.positionMax) r.positionMax = p.slave;
  }
  r.positionMin = 0.0;

  bool finite = true;
  const double step = masterRange / 1000.0;
  double p = 0.0;
  std::size_t s = 0;
  for (int k = 0; k < kCamTableSize; ++k) {
    // Also moves on past a NaN, but never beyond the last segment.
    while (s < lastSegment && !(x[s + 1] >= p)) ++s;
    const double t = p - x[s];
    double position = Position(r.segments, s, t);
    double velocity = Velocity(r.segments, s, t);
    if (chord && !(std::isfinite(position) && std::isfinite(velocity))) {
      const ChordSample repaired = RepairChord(r, s, p);
      if (!std::isfinite(position)) position = repaired.position;
      if (!std::isfinite(velocity)) velocity = repaired.velocity;
    }
    finite &= std::isfinite(position) && std::isfinite(velocity);

    r.sampleMaster[k] = p;
    r.camTable[k] = position;
    r.velocity[k] = velocity;
    if (position > r.positionMax) r.positionMax = position;
    if (position < r.positionMin) r.positionMin = position;
    if (velocity < r.velocityMin) r.velocityMin = velocity;
    if (velocity > r.velocityMax) r.velocityMax = velocity;
    p = step + p;
  }

  // Saturated so that a finite profile always gives the graphs a finite range.
  const double positionMargin = Margin(r.positionMax, r.positionMin);
  r.positionRange = {0.0, masterRange, Saturate(r.positionMin - positionMargin),
                     Saturate(r.positionMax + positionMargin)};
  const double velocityMargin = Margin(r.velocityMax, r.velocityMin);
  r.velocityRange = {0.0, masterRange, Saturate(r.velocityMin - velocityMargin),
                     Saturate(r.velocityMax + velocityMargin)};
  return finite;
}

const CamTableResult& CamTableComputer::Compute(const CamPointList& points, double masterRange,
                                                InterpolationType type) {
  if (FindInterpolationMethod(type) == nullptr) type = InterpolationType::Line;
  result_.lineFallback = false;
  BuildKnots(points, masterRange);
  Fit(type);
  if (type == InterpolationType::Line) {
    Sample(points, masterRange, true);
    return result_;
  }
  // Knots out of master order can make a spline's equations singular.
  if (AllFinite(result_.segments) && Sample(points, masterRange, false)) return result_;
  result_.lineFallback = true;
  Fit(InterpolationType::Line);
  Sample(points, masterRange, true);
  return result_;
}

CamTableResult ComputeCamTable(const CamPointList& points, double masterRange,
                               InterpolationType type) {
  CamTableComputer computer;
  computer.Compute(points, masterRange, type);
  return std::move(computer.result_);
}

}  // namespace orvane
