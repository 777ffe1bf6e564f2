#include "cam/cam_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "interp/runs.h"
#include "interp/segment_view.h"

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

bool IsChord(const CamTableResult& r, std::size_t s) {
  return r.knotX.size() >= 2 && r.segments.Law(s) == MotionLaw::Line;
}

bool AllFinite(const SegmentValues<double>& v) {
  return std::isfinite(v.position) && std::isfinite(v.velocity) &&
         std::isfinite(v.acceleration) && std::isfinite(v.jerk);
}

// A sample's values, finite whenever t and the coefficients are, but for the
// position and velocity of a fitted cubic: those tell Compute that the fit
// failed. Chords are repaired, the other laws re-evaluated in long double.
SegmentValues<double> SampleValues(const CamTableResult& r, std::size_t s, double p, double t) {
  const SegmentForm form = SegmentFormOf(r, s);
  SegmentValues<double> v = Evaluate(form, t);
  if (IsChord(r, s)) {
    if (!(std::isfinite(v.position) && std::isfinite(v.velocity))) {
      const ChordValues repaired = EvaluateChord(form, p);
      if (!std::isfinite(v.position)) v.position = repaired.position;
      if (!std::isfinite(v.velocity)) v.velocity = repaired.velocity;
    }
    v.acceleration = v.jerk = 0.0;
    return v;
  }
  if (AllFinite(v) || std::isnan(t)) return v;
  // The long double exponent range holds any product of a few doubles, so
  // finite coefficients give finite values there.
  const SegmentValues<long double> wide = Evaluate(form, static_cast<long double>(t));
  if (form.law != MotionLaw::Interpolated) {
    v.position = FiniteValue(wide.position);
    v.velocity = FiniteValue(wide.velocity);
  }
  if (!(std::isfinite(v.acceleration) && std::isfinite(v.jerk))) {
    v.acceleration = FiniteValue(wide.acceleration);
    v.jerk = FiniteValue(wide.jerk);
  }
  return v;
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
  if (!g.g.empty()) {
    form.g = g.g[s];
    form.h = g.h[s];
  }
  form.scale = g.masterScale;
  return form;
}

SegmentForm CamTableComputer::FitForm(std::size_t s) const {
  SegmentForm form = SegmentFormOf(result_, s);
  if (form.scale != 0) {
    const std::vector<double>& x = FitX();
    form.x0 = x[s];
    form.x1 = x[std::min(s + 1, x.size() - 1)];
    if (form.MovingCycloid()) {  // its velocities are per master unit at every scale
      form.b = std::scalbn(form.b, form.scale);
      form.c = std::scalbn(form.c, form.scale);
    }
    form.scale = 0;
  }
  return form;
}

CamTableComputer::Scales CamTableComputer::ScalesToTry() const {
  double largest = 0.0;
  for (double x : result_.knotX) largest = std::max(largest, std::abs(x));
  const int k = largest > 0.0 && largest <= kLargest ? std::ilogb(largest) : 0;
  // Beyond 2^±128 a quintic's t⁵ term (per master unit^5) can underflow while
  // the fit stays finite: such knots are scaled first, and fitted per unit
  // where the scaled fit is not finite. Nearer 1 the fit per unit keeps its
  // bits, and the scaled fit is the remedy for one not finite.
  if (k > kFarFromOne || k < -kFarFromOne) return {{k, 0}, 2};
  if (k == 0) return {{0}, 1};
  return {{0, k}, 2};
}

void CamTableComputer::UseScale(int k) {
  result_.segments.masterScale = k;
  if (k == 0) return;
  scaledX_.resize(result_.knotX.size());
  for (std::size_t i = 0; i < scaledX_.size(); ++i) scaledX_[i] = std::scalbn(result_.knotX[i], -k);
}

ProfilePoint EvaluateSegment(const CamTableResult& r, std::size_t s, double master) {
  const SegmentValues<double> v = EvaluateFinite(SegmentFormOf(r, s), master);
  return {s, master, v.position, v.velocity, v.acceleration, v.jerk};
}

ProfilePoint EvaluateProfile(const CamTableResult& r, double master) {
  return EvaluateSegment(r, ProfileSegment(r, master), master);
}

void CamTableComputer::BuildKnots(const CamPointList& points, double masterRange, double slavePeriod) {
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
  headIsKnot_ = k == 1;
  for (const CamPointNode& node : p) {
    x[k] = node.master;
    y[k] = node.slave;
    ++k;
  }
  if (!(x[k - 1] == masterRange)) {
    x[k] = masterRange;
    y[k] = slavePeriod;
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
  s.fittedRuns.clear();
  s.e.clear();
  s.f.clear();
  s.g.clear();
  s.h.clear();
  s.uniformLaw = type == InterpolationType::Line ? MotionLaw::Line : MotionLaw::Interpolated;
  if (knots == 1) {
    s.b[0] = s.c[0] = s.d[0] = 0.0;
    return;
  }
  // The constant terms are written over the knot slaves they equal.
  double* const y = result_.knotY.data();
  ComputeSegments(static_cast<int>(knots - 1), FitX().data(), y, type, y, s.b.data(),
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
  nonFinite_.clear();
  const double step = masterRange / 1000.0;
  double p = 0.0;
  std::size_t s = 0;
  for (std::size_t k = 0; k < r.camTable.size(); ++k) {
    // Also moves on past a NaN, but never beyond the last segment.
    while (s < lastSegment && !(x[s + 1] >= p)) ++s;
    const SegmentValues<double> v = SampleValues(r, s, p, p - x[s]);
    const double position = v.position, velocity = v.velocity;
    if (!(std::isfinite(position) && std::isfinite(velocity))) {
      finite = false;
      if (nonFinite_.empty() || nonFinite_.back() != s) nonFinite_.push_back(s);
    }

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
  return finite;
}

const CamTableResult& CamTableComputer::Compute(const CamPointList& points, double masterRange,
                                                InterpolationType type, double slavePeriod) {
  if (FindInterpolationMethod(type) == nullptr) type = InterpolationType::Line;
  result_.lineFallback = false;
  result_.masterRange = masterRange;
  result_.slavePeriod = slavePeriod == 0.0 ? 0.0 : slavePeriod;  // -0 is none too
  result_.knotBoundaries.clear();
  BuildKnots(points, masterRange, result_.slavePeriod);
  UseScale(0);
  if ((points.HasLaws() || points.HasBoundaries()) && result_.knotX.size() >= 2) {
    TakeLaws(points);
    if (!result_.segments.laws.empty()) {
      ComputeWithLaws(points, masterRange, type);
      return result_;
    }
  }
  if (type == InterpolationType::Line) {
    Fit(type);
    Sample(points, masterRange);
    return result_;
  }
  for (const int k : ScalesToTry()) {
    UseScale(k);
    Fit(type);
    if (AllFinite(result_.segments) && Sample(points, masterRange)) return result_;
  }
  UseScale(0);
  // Knots out of master order can make a spline's equations singular.
  result_.lineFallback = true;
  Fit(InterpolationType::Line);
  Sample(points, masterRange);
  return result_;
}

void CamTableComputer::TakeLaws(const CamPointList& points) {
  CamSegments& g = result_.segments;
  const std::size_t n = result_.knotX.size() - 1;
  const std::size_t firstRow = headIsKnot_ ? 0 : 1;
  g.laws.resize(n);
  // The rows' masters ascend as the laws' do: one walk through both.
  const std::span<const CamPointNode> p = points.Points();
  const std::span<const CamPointList::MasterLaw> set = points.PointLaws();
  std::size_t next = 0;
  bool any = false;
  for (std::size_t s = 0; s < n; ++s) {
    const std::size_t row = s + firstRow;
    MotionLaw law = points.HeadLaw();
    if (row > 0) {
      const double master = p[row - 1].master;
      while (next < set.size() && set[next].master < master) ++next;
      law = next < set.size() && set[next].master == master ? set[next].law
                                                            : MotionLaw::Interpolated;
    }
    if (FindMotionLaw(law) == nullptr) law = MotionLaw::Interpolated;  // no such law
    g.laws[s] = law;
    any |= law != MotionLaw::Interpolated;
  }
  g.fittedRuns.resize(n);
  for (std::size_t s = 0; s < n; ++s) g.fittedRuns[s] = g.laws[s] == MotionLaw::Interpolated ? 1 : 0;
  TakeBoundaries(points);
  if (!any && result_.knotBoundaries.empty()) {
    g.laws.clear();
    g.fittedRuns.clear();
  }
}

bool CamTableComputer::FitWithLaws(const CamPointList& points, double masterRange,
                                   InterpolationType type) {
  CamTableResult& r = result_;
  CamSegments& g = r.segments;
  const std::size_t n = r.knotX.size() - 1;
  g.Resize(n);
  g.e.clear();
  g.f.clear();
  g.g.clear();
  g.h.clear();
  r.lineFallback = false;
  const std::vector<double>& x = FitX();
  const std::vector<double>& y = r.knotY;
  // Laws with their own ends: chords, and rises that read only their knots.
  for (std::size_t s = 0; s < n; ++s) {
    const bool line = g.laws[s] == MotionLaw::Line;
    g.b[s] = line ? (y[s + 1] - y[s]) / (x[s + 1] - x[s]) : 0.0;
    g.c[s] = g.d[s] = 0.0;
    // A cycloid keeps the velocities set at its knots, per master unit.
    if (g.laws[s] == MotionLaw::Cycloid && !r.knotBoundaries.empty()) {
      g.b[s] = r.knotBoundaries[s].velocity.value_or(0.0);
      g.c[s] = r.knotBoundaries[s + 1].velocity.value_or(0.0);
    }
  }
  FitRuns(type, masterRange);
  FitQuintics(masterRange);
  return Sample(points, masterRange) && !r.lineFallback;
}

void CamTableComputer::ComputeWithLaws(const CamPointList& points, double masterRange,
                                       InterpolationType type) {
  // The fits mark their runs, so the laws are taken afresh for each try.
  const Scales scales = ScalesToTry();
  for (const int k : scales) {
    if (k != scales.at[0]) TakeLaws(points);
    UseScale(k);
    if (FitWithLaws(points, masterRange, type)) return;
  }
  // The runs fall back at the scale tried first: per unit as they always
  // did, or scaled for knots far from 1.
  if (result_.segments.masterScale != scales.at[0]) {
    TakeLaws(points);
    UseScale(scales.at[0]);
    FitWithLaws(points, masterRange, type);
  }
  if (nonFinite_.empty()) return;
  // A spline run whose samples are not finite: its chords, and once more.
  const std::vector<std::size_t> failed = nonFinite_;
  for (std::size_t s : failed) FallBack(s);
  FitQuintics(masterRange);
  Sample(points, masterRange);
}

namespace {

// A segment's values at its end (`atEnd`) or start, for the neighbours that
// meet it there: a rise's by its law even where it is a sliver (read as its
// chord), so that a run beside a rest-to-rest sliver still meets it at rest.
// A chord so wide that t² overflows meets its neighbours with its slope.
SegmentValues<double> AtKnot(const SegmentForm& form, bool atEnd) {
  const double t = atEnd ? form.x1 - form.x0 : 0.0;
  if (!form.Polynomial()) return EvaluateRise(form, t);
  SegmentValues<double> v = Evaluate(form, t);
  if (form.law == MotionLaw::Line && !(std::isfinite(v.velocity) && std::isfinite(v.acceleration))) {
    v.velocity = form.b;
    v.acceleration = v.jerk = 0.0;
  }
  return v;
}

}  // namespace

void CamTableComputer::FitRuns(InterpolationType type, double masterRange) {
  CamTableResult& r = result_;
  CamSegments& g = r.segments;
  const std::size_t n = r.knotX.size() - 1;
  const bool periodic = type == InterpolationType::SplinePeriodic;
  const double range = std::scalbn(masterRange, -g.masterScale);
  runs_.clear();
  for (std::size_t s = 0; s < n; ++s) {
    if (g.laws[s] != MotionLaw::Interpolated) continue;
    // A knot with a set velocity ends a run: the runs on both sides are clamped there.
    if (!runs_.empty() && runs_.back().first + runs_.back().count == s && !SetVelocityAt(s)) {
      ++runs_.back().count;
    } else {
      runs_.push_back({s, 1});
    }
  }
  const std::vector<double>& x = FitX();
  const std::vector<double>& y = r.knotY;
  // Across the seam as one run; where the seam's two knots hold different
  // slaves only S' and S'' are joined there (see below).
  if (periodic && runs_.size() >= 2 && runs_.front().first == 0 &&
      runs_.back().first + runs_.back().count == n && !SetVelocityAt(0) && !SetVelocityAt(n)) {
    runs_.back().count += runs_.front().count;
    runs_.erase(runs_.begin());
  }
  const bool line = type == InterpolationType::Line || FindInterpolationMethod(type) == nullptr;
  for (const Run& run : runs_) {
    const std::size_t last = (run.first + run.count - 1) % n;
    for (std::size_t i = 0; i < run.count; ++i) {
      g.laws[(run.first + i) % n] = line ? MotionLaw::Line : MotionLaw::Interpolated;
    }
    if (line) {
      FallBack(run);
      continue;
    }
    // The neighbours; for periodic the cycle has no ends.
    const bool hasBefore = run.first > 0 || (periodic && g.laws[n - 1] != MotionLaw::Interpolated);
    const bool hasAfter = last + 1 < n || (periodic && g.laws[0] != MotionLaw::Interpolated);
    // A set velocity clamps the end; a set acceleration alone is the spline's
    // S'' where the end would be natural or the type's own.
    auto condition = [&](bool has, std::size_t neighbour, bool neighbourEnds, std::size_t knot) {
      const KnotBoundary set = r.knotBoundaries.empty() ? KnotBoundary{} : r.knotBoundaries[knot];
      if (set.velocity) return RunEnd{RunEnd::Kind::Slope, std::scalbn(*set.velocity, g.masterScale)};
      const bool curvature = set.acceleration && type != InterpolationType::SplineMonotone;
      const RunEnd given{RunEnd::Kind::Curvature,
                         curvature ? std::scalbn(*set.acceleration, 2 * g.masterScale) : 0.0};
      if (!has) return curvature ? given : OwnEnd(type);
      if (g.laws[neighbour] == MotionLaw::Poly5 || g.laws[neighbour] == MotionLaw::Poly7) {
        return curvature ? given : RunEnd{};
      }
      return RunEnd{RunEnd::Kind::Slope, AtKnot(FitForm(neighbour), neighbourEnds).velocity};
    };
    const RunEnd start = condition(hasBefore, run.first > 0 ? run.first - 1 : n - 1, true, run.first);
    const RunEnd end = condition(hasAfter, last + 1 < n ? last + 1 : 0, false, last + 1);
    const int count = static_cast<int>(run.count);
    if (periodic && run.count == n && !hasBefore && !SetVelocityAt(0) && !SetVelocityAt(n)) {
      // The whole cycle in one run (values set elsewhere than at the seam
      // but none splitting it): the periodic spline itself.
      double* const ys = result_.knotY.data();
      ComputeSegments(count, x.data(), ys, type, ys, g.b.data(), g.c.data(), g.d.data());
    } else if (run.first + run.count <= n) {
      double* const ys = result_.knotY.data() + run.first;
      FitRun(type, count, x.data() + run.first, ys, start, end, ys, g.b.data() + run.first,
             g.c.data() + run.first, g.d.data() + run.first);
    } else {
      // Across the seam: the knots before it moved back by the range, those
      // after it raised by the position's jump there (with a slave period
      // the next cycle's knots, P on), which moves no coefficient but the
      // constant terms (the knots' own slaves).
      const double jump = y[n] - y[0];
      wrapX_.resize(run.count + 1);
      wrapY_.resize(run.count + 1);
      wrapB_.resize(run.count);
      wrapC_.resize(run.count);
      wrapD_.resize(run.count);
      for (std::size_t i = 0; i <= run.count; ++i) {
        const std::size_t k = run.first + i;
        wrapX_[i] = k < n ? x[k] - range : x[k - n];
        wrapY_[i] = k <= n ? y[k] : y[k - n] + jump;
      }
      FitRun(type, count, wrapX_.data(), wrapY_.data(), start, end, wrapY_.data(),
             wrapB_.data(), wrapC_.data(), wrapD_.data());
      for (std::size_t i = 0; i < run.count; ++i) {
        const std::size_t s = (run.first + i) % n;
        g.b[s] = wrapB_[i];
        g.c[s] = wrapC_[i];
        g.d[s] = wrapD_[i];
      }
    }
    bool finite = true;
    for (std::size_t i = 0; i < run.count; ++i) {
      const std::size_t s = (run.first + i) % n;
      finite &= std::isfinite(g.b[s]) && std::isfinite(g.c[s]) && std::isfinite(g.d[s]);
    }
    if (!finite) FallBack(run);
  }
}

void CamTableComputer::FallBack(std::size_t s) {
  // The runs ascend by their first segment (a run across the seam starts last),
  // so the run holding s is the last one starting at or before it, or the one
  // across the seam.
  const std::size_t n = result_.knotX.size() - 1;
  auto holds = [&](const Run& run) { return (s + n - run.first) % n < run.count; };
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), s,
                                      [](std::size_t segment, const Run& run) { return segment < run.first; });
  if (after != runs_.begin() && holds(*(after - 1))) {
    FallBack(*(after - 1));
  } else if (!runs_.empty() && holds(runs_.back())) {
    FallBack(runs_.back());
  }
}

void CamTableComputer::FallBack(const Run& run) {
  CamTableResult& r = result_;
  CamSegments& g = r.segments;
  const std::size_t n = r.knotX.size() - 1;
  for (std::size_t i = 0; i < run.count; ++i) {
    const std::size_t k = (run.first + i) % n;
    if (g.laws[k] == MotionLaw::Interpolated) r.lineFallback = true;
    g.laws[k] = MotionLaw::Line;
    g.b[k] = (r.knotY[k + 1] - r.knotY[k]) / (FitX()[k + 1] - FitX()[k]);
    g.c[k] = g.d[k] = 0.0;
  }
}

void CamTableComputer::FitQuintics(double masterRange) {
  CamTableResult& r = result_;
  CamSegments& g = r.segments;
  const std::size_t n = r.knotX.size() - 1;
  const bool septics = std::find(g.laws.begin(), g.laws.end(), MotionLaw::Poly7) != g.laws.end();
  if (!septics && std::find(g.laws.begin(), g.laws.end(), MotionLaw::Poly5) == g.laws.end()) return;
  g.e.assign(n, 0.0);
  g.f.assign(n, 0.0);
  if (septics) {
    g.g.assign(n, 0.0);
    g.h.assign(n, 0.0);
  }
  const std::vector<double>& x = FitX();
  const double range = std::scalbn(masterRange, -g.masterScale);
  const std::vector<double>& y = r.knotY;
  // Knot k's master and slave for k from −1 to n + 1, the cam repeating
  // beyond the seam.
  auto knotX = [&](std::ptrdiff_t k) {
    const auto last = static_cast<std::ptrdiff_t>(n);
    if (k < 0) return x[static_cast<std::size_t>(k + last)] - range;
    if (k > last) return x[static_cast<std::size_t>(k - last)] + range;
    return x[static_cast<std::size_t>(k)];
  };
  // The next and the previous cycle's slaves are shifted by the period (no
  // sum at all without one, so that such a profile keeps its bits).
  const double period = r.slavePeriod;
  auto knotY = [&](std::ptrdiff_t k) {
    const auto last = static_cast<std::ptrdiff_t>(n);
    if (period != 0.0 && k < 0) return y[static_cast<std::size_t>(k + last)] - period;
    if (period != 0.0 && k > last) return y[static_cast<std::size_t>(k - last)] + period;
    return y[static_cast<std::size_t>(k < 0 ? k + last : (k > last ? k - last : k))];
  };
  struct Motion {
    double velocity, acceleration, jerk;
  };
  // At knot k, from the neighbour segment (before it or after it), but for
  // what is set at the knot.
  auto fromNeighbour = [&](std::size_t neighbour, bool neighbourEnds, std::ptrdiff_t k) {
    Motion m{};
    if (g.laws[neighbour] == MotionLaw::Poly5 || g.laws[neighbour] == MotionLaw::Poly7) {
      m = {(knotY(k + 1) - knotY(k - 1)) / (knotX(k + 1) - knotX(k - 1)), 0.0, 0.0};
    } else {
      const SegmentValues<double> v = AtKnot(FitForm(neighbour), neighbourEnds);
      m = {v.velocity, v.acceleration, v.jerk};
    }
    if (!r.knotBoundaries.empty()) {
      const KnotBoundary& set = r.knotBoundaries[static_cast<std::size_t>(k)];
      if (set.velocity) m.velocity = std::scalbn(*set.velocity, g.masterScale);
      if (set.acceleration) m.acceleration = std::scalbn(*set.acceleration, 2 * g.masterScale);
    }
    return m;
  };
  for (std::size_t s = 0; s < n; ++s) {
    if (g.laws[s] != MotionLaw::Poly5 && g.laws[s] != MotionLaw::Poly7) continue;
    const auto k = static_cast<std::ptrdiff_t>(s);
    const Motion m0 = fromNeighbour(s > 0 ? s - 1 : n - 1, true, k);
    const Motion m1 = fromNeighbour(s + 1 < n ? s + 1 : 0, false, k + 1);
    const double h = x[s + 1] - x[s], D = y[s + 1] - y[s];
    const double v0 = m0.velocity, a0 = m0.acceleration, v1 = m1.velocity, a1 = m1.acceleration;
    if (g.laws[s] == MotionLaw::Poly7) {
      FitSeptic(s, h, D, m0.velocity, m0.acceleration, m0.jerk, m1.velocity, m1.acceleration, m1.jerk);
      continue;
    }
    g.b[s] = v0;
    g.c[s] = a0 / 2;
    g.d[s] = (20 * D - (8 * v1 + 12 * v0) * h - (3 * a0 - a1) * h * h) / (2 * h * h * h);
    g.e[s] = (-30 * D + (14 * v1 + 16 * v0) * h + (3 * a0 - 2 * a1) * h * h) / (2 * h * h * h * h);
    g.f[s] = (12 * D - 6 * (v1 + v0) * h + (a1 - a0) * h * h) / (2 * h * h * h * h * h);
  }
}

// The septic with position, velocity, acceleration and jerk given at both
// ends: the cubic of the start's values, and the four higher terms from what
// it leaves at the end, r_i = (end value − the cubic's)·h^i, through the
// inverse of the end conditions' matrix.
void CamTableComputer::FitSeptic(std::size_t s, double h, double D, double v0, double a0,
                                 double j0, double v1, double a1, double j1) {
  CamSegments& g = result_.segments;
  const double r0 = D - (v0 * h + a0 * h * h / 2 + j0 * h * h * h / 6);
  const double r1 = (v1 - (v0 + a0 * h + j0 * h * h / 2)) * h;
  const double r2 = (a1 - (a0 + j0 * h)) * h * h;
  const double r3 = (j1 - j0) * h * h * h;
  const double h4 = h * h * h * h;
  g.b[s] = v0;
  g.c[s] = a0 / 2;
  g.d[s] = j0 / 6;
  g.e[s] = (35 * r0 - 15 * r1 + 2.5 * r2 - r3 / 6) / h4;
  g.f[s] = (-84 * r0 + 39 * r1 - 7 * r2 + r3 / 2) / (h4 * h);
  g.g[s] = (70 * r0 - 34 * r1 + 6.5 * r2 - r3 / 2) / (h4 * h * h);
  g.h[s] = (-20 * r0 + 10 * r1 - 2 * r2 + r3 / 6) / (h4 * h * h * h);
}

void CamTableComputer::TakeBoundaries(const CamPointList& points) {
  std::vector<KnotBoundary>& sets = result_.knotBoundaries;
  sets.clear();
  if (!points.HasBoundaries()) return;
  const std::size_t knots = result_.knotX.size();
  const std::size_t firstRow = headIsKnot_ ? 0 : 1;
  // The end knot (masterRange, slavePeriod) is the first knot's, the cam
  // repeating (the head's, or a point's at 0 in its place), unless a point
  // lies at masterRange.
  const bool endIsHead = knots > points.Points().size() + (headIsKnot_ ? 1 : 0);
  sets.resize(knots);
  bool any = false;
  for (std::size_t k = 0; k < knots; ++k) {
    sets[k] = points.Boundary(k + 1 == knots && endIsHead ? firstRow : k + firstRow);
    any |= sets[k].Any();
  }
  if (!any) sets.clear();
}

CamTableResult ComputeCamTable(const CamPointList& points, double masterRange,
                               InterpolationType type, double slavePeriod) {
  CamTableComputer computer;
  computer.Compute(points, masterRange, type, slavePeriod);
  return std::move(computer.result_);
}

}  // namespace orvane
