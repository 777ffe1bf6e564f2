// The cam table computation: from the point list, the master range and the
// interpolation type to everything the window shows and Save writes.
//
// Knots are the head (0, 0), the points in row order and the end knot
// (masterRange, 0); a run of consecutive knots with equal masters becomes one
// knot, the point's where the run holds one. A single knot left gives that
// knot's slave at every sample and velocity 0.
//
// Sample k lies at the running sum of masterRange / 1000 (sample 0 at 0) and
// uses the first segment, counted on from the previous sample's, whose end knot
// is not less than it, but never one past the last segment; so a negative or
// NaN range reads nothing outside the knots.
//
// Finite points and a finite range give a finite cam table and finite
// velocities: a spline whose coefficients or samples are not all finite (knots
// out of master order can make its equations singular) is replaced by the Line
// fit and `lineFallback` is set, and a Line sample whose value lies beyond the
// double range saturates at the largest finite double of its sign. A type
// without a row in kInterpolationMethods cannot come from the window or the
// command-line tool; it is computed as Line, without `lineFallback`.
#pragma once

#include <array>
#include <vector>

#include "cam/cam_point_list.h"
#include "interp/segments.h"

namespace orvane {

inline constexpr int kCamTableSize = 1000;

// Arguments of a graph's SetAxisRange, in its order.
struct AxisRange {
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
};

struct CamTableResult {
  // The knots as fitted: head, points and end knot (masterRange, 0), with
  // consecutive equal masters merged (a point wins over the head and the end knot).
  std::vector<double> knotX, knotY;
  SegmentCoefficients segments;  // knotX.size() - 1 entries (at least 1)

  std::array<double, kCamTableSize> sampleMaster{};  // running sum of masterRange / 1000
  std::array<double, kCamTableSize> camTable{};      // slave position of each sample
  std::array<double, kCamTableSize> velocity{};      // d slave / d master of each sample

  double positionMax = 0.0, positionMin = 0.0;  // max includes the points' slaves
  double velocityMin = 0.0, velocityMax = 0.0;
  AxisRange positionRange, velocityRange;  // with 5 % margins, x from 0 to masterRange

  // The chosen spline gave a coefficient that is not finite; Line was used instead.
  bool lineFallback = false;
};

// Holds the working storage of repeated computations so that large fits reuse it.
class CamTableComputer {
 public:
  // Recomputes from scratch; the reference stays valid until the next call.
  const CamTableResult& Compute(const CamPointList& points, double masterRange,
                                InterpolationType type);

 private:
  friend CamTableResult ComputeCamTable(const CamPointList&, double, InterpolationType);

  void BuildKnots(const CamPointList& points, double masterRange);
  void Fit(InterpolationType type);
  // Fills the samples, velocities, extremes and ranges; false when a sample or
  // velocity is not finite. `lineFit`: the segments are chords (see above).
  bool Sample(const CamPointList& points, double masterRange, bool lineFit);

  CamTableResult result_;
  SplineWorkspace workspace_;
};

// One-off form of CamTableComputer::Compute.
CamTableResult ComputeCamTable(const CamPointList& points, double masterRange,
                               InterpolationType type);

}  // namespace orvane
