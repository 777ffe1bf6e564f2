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
// cubic terms turn into NaN once t³ overflows, and the slope or the offset from
// the knot can overflow over a huge or tiny interval. The chord itself is still
// well defined; what lies beyond the double range saturates.
struct ChordSample {
  double position, velocity;
};

ChordSample RepairChord(const CamTableResult& r, std::size_t s, double p) {
  // Halving is exact for the large values that overflow, and halved
  // differences of doubles are finite.
  double slope = r.segments.b[s];
  if (std::isnan(slope)) {
    slope = (r.knotY[s + 1] * 0.5 - r.knotY[s] * 0.5) / (r.knotX[s + 1] * 0.5 - r.knotX[s] * 0.5);
  }
  const double a = r.segments.a[s];
  const double halfT = p * 0.5 - r.knotX[s] * 0.5;
  const double position = (halfT == 0.0 || slope == 0.0) ? a : (slope * halfT + a * 0.5) * 2.0;
  return {Saturate(position), Saturate(slope)};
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

  const double positionMargin = (r.positionMax - r.positionMin) * 0.05;
  r.positionRange = {0.0, masterRange, r.positionMin - positionMargin,
                     r.positionMax + positionMargin};
  const double velocityMargin = (r.velocityMax - r.velocityMin) * 0.05;
  r.velocityRange = {0.0, masterRange, r.velocityMin - velocityMargin,
                     r.velocityMax + velocityMargin};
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
