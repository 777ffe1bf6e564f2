// Geometry of the static layers: grid lines, tick marks, axis lines and tick
// labels, in pixels of the client area. No painting happens here; the control
// walks the results.
//
// Lines are the window system's MoveTo/LineTo pairs: p1 is drawn, p2 is not.
// Tick value i of an axis is i * step + min with step = (max - min) / divisions;
// minor tick value i is (i * step) / 5 + min. Division counts are positive in
// every use; zero or negative counts draw little and never loop long.
#pragma once

#include <QPoint>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph_element.h"
#include "graph/plot_layout.h"
#include "graph/plot_mapping.h"
#include "graph/round_ticks.h"

namespace orvane {

inline constexpr int kMajorTickLength = 6;
inline constexpr int kMinorTickLength = 4;
inline constexpr int kLabelGap = 5;

struct AxisSetup {
  PlotMapping mapping;
  double xMin = 0.0;
  double xMax = 1.0;
  double yMin = 0.0;
  double yMax = 1.0;
  int xDivisions = 10;
  int yDivisions = 10;
  // In the pixels of `mapping`: a picture at a higher device pixel ratio
  // scales them with it.
  int majorTickLength = kMajorTickLength;
  int minorTickLength = kMinorTickLength;
  int labelGap = kLabelGap;
  // Round ticks in place of the divisions (none: the divisions): the grid,
  // the marks and the labels follow them, and the grid's solid line is the
  // zero line, drawn where 0 lies inside the range, instead of the centre.
  std::optional<RoundTicks> xRound, yRound;
};

double TickValue(int i, double step, double min);
double MinorTickValue(int i, double step, double min);

// Values of the labels of one axis: tick values 0 to divisions inclusive
// (none when divisions is negative).
std::vector<double> LabelValues(double min, double max, int divisions);

// In drawing order: each group is drawn after the one before, so a later
// dotted line crosses an earlier centre line.
struct GridLines {
  std::vector<GdiSegment> verticalDotted;    // ticks 1 .. n-1
  std::vector<GdiSegment> verticalCentre;    // tick n/2, only for an even count
  std::vector<GdiSegment> horizontalDotted;
  std::vector<GdiSegment> horizontalCentre;
};
GridLines ComputeGridLines(const AxisSetup& setup);

// All four edges, marks pointing into the plot area: bottom, top, left, right,
// each majors then minors (every fifth minor lies over a major).
std::vector<GdiSegment> ComputeTickMarks(const AxisSetup& setup);

// Bottom, left, right, top.
std::array<GdiSegment, 4> ComputeAxisLines(const AxisSetup& setup);

// A label anchored at the right end of its text and the top of its text cell.
struct TickLabel {
  std::string text;
  QPoint topRight;
  TextExtent extent;
};

using MeasureText = std::function<TextExtent(const std::string&)>;

// Texts as FormatYLabels and FormatXLabels give them for the axis's ticks.
// y labels show the scale of `element` (element 0): each ends labelGap pixels
// left of MapX(xMin) and is centred vertically on MapElementY of its value.
std::vector<TickLabel> ComputeYTickLabels(const AxisSetup& setup, const CGraphElement& element,
                                          const MeasureText& measure);

// x labels: centred on their ticks, top labelGap pixels below MapY(yMin).
std::vector<TickLabel> ComputeXTickLabels(const AxisSetup& setup, const MeasureText& measure);

// Blank pixels that must separate two neighbouring x labels.
inline constexpr int kMinLabelSpacing = 3;

// The labels to draw of one axis, in tick order: all of them when no two
// neighbours overlap; else every second, fifth or tenth (the first of these
// that leaves no overlap), always with both ends; else the two ends alone.
// Neighbours closer than
// `minSpacing` blank pixels along the run (x labels side by side, y labels
// one above the other) overlap.
enum class LabelRun { Horizontal, Vertical };
std::vector<TickLabel> ThinOverlappingLabels(std::vector<TickLabel> labels, int minSpacing = kMinLabelSpacing,
                                             LabelRun run = LabelRun::Horizontal);

}  // namespace orvane
