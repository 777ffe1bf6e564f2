// The cam table computation: from the point list, the master range and the
// interpolation type to everything the window shows and Save writes.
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
  CamTableResult result_;
  SplineWorkspace workspace_;
};

// One-off form of CamTableComputer::Compute.
CamTableResult ComputeCamTable(const CamPointList& points, double masterRange,
                               InterpolationType type);

}  // namespace orvane
