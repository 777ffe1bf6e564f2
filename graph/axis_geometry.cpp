#include "graph/axis_geometry.h"

#include <algorithm>

#include "graph/label_format.h"

namespace orvane {
namespace {

constexpr int kMinorPerMajor = 5;

double XStep(const AxisSetup& s) { return (s.xMax - s.xMin) / s.xDivisions; }
double YStep(const AxisSetup& s) { return (s.yMax - s.yMin) / s.yDivisions; }

enum class Axis { X, Y };
enum class Tick { Major, Minor };

// Pixels of the inner ticks of one axis: majors 1 .. n-1, minors 1 .. 5n-1;
// with round ticks, those strictly inside the range.
std::vector<int> TickPixels(const AxisSetup& s, Axis axis, Tick tick) {
  const bool x = axis == Axis::X;
  if (const std::optional<RoundTicks>& round = x ? s.xRound : s.yRound) {
    const double min = x ? s.xMin : s.yMin;
    const double max = x ? s.xMax : s.yMax;
    std::vector<int> pixels;
    for (double value : tick == Tick::Major ? round->major : round->minor)
      if (value > min && value < max) pixels.push_back(x ? s.mapping.MapX(value) : s.mapping.MapY(value));
    return pixels;
  }
  const int divisions = x ? s.xDivisions : s.yDivisions;
  const double step = x ? XStep(s) : YStep(s);
  const double min = x ? s.xMin : s.yMin;
  const int count = tick == Tick::Major ? divisions : kMinorPerMajor * divisions;
  std::vector<int> pixels;
  for (int i = 1; i <= count - 1; ++i) {
    const double value = tick == Tick::Major ? TickValue(i, step, min) : MinorTickValue(i, step, min);
    pixels.push_back(x ? s.mapping.MapX(value) : s.mapping.MapY(value));
  }
  return pixels;
}

// Marks of `length` at every position along one edge, pointing by `inward`
// (+1 or -1) into the plot area.
void AppendVerticalMarks(const std::vector<int>& xs, int edgeY, int length, int inward, std::vector<GdiSegment>& out) {
  for (int x : xs) out.emplace_back(x, edgeY, x, edgeY + inward * length);
}

void AppendHorizontalMarks(const std::vector<int>& ys, int edgeX, int length, int inward, std::vector<GdiSegment>& out) {
  for (int y : ys) out.emplace_back(edgeX, y, edgeX + inward * length, y);
}

int LeftOf(const TickLabel& label) { return label.topRight.x() - label.extent.width; }

// Two labels of one run overlap when their cells, along the run, come nearer
// than `minSpacing`: x labels side by side, y labels one above the other.
bool Overlap(const TickLabel& before, const TickLabel& after, int minSpacing, LabelRun run) {
  if (run == LabelRun::Horizontal) return LeftOf(after) < before.topRight.x() + minSpacing;
  const int top = std::max(before.topRight.y(), after.topRight.y());
  const int bottom = std::min(before.topRight.y() + before.extent.height, after.topRight.y() + after.extent.height);
  return top < bottom + minSpacing;
}

// Label indices 0, stride, 2 * stride, ... and the last one; a label that
// crowds the last one gives way to it.
std::vector<std::size_t> EveryNth(std::size_t count, std::size_t stride) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i + 1 < count; i += stride) kept.push_back(i);
  kept.push_back(count - 1);
  return kept;
}

bool AnyOverlap(const std::vector<TickLabel>& labels, const std::vector<std::size_t>& kept, int minSpacing,
                LabelRun run) {
  for (std::size_t k = 1; k < kept.size(); ++k)
    if (Overlap(labels[kept[k - 1]], labels[kept[k]], minSpacing, run)) return true;
  return false;
}

}  // namespace

double TickValue(int i, double step, double min) { return i * step + min; }

double MinorTickValue(int i, double step, double min) { return (i * step) / kMinorPerMajor + min; }

std::vector<double> LabelValues(double min, double max, int divisions) {
  std::vector<double> values;
  const double step = (max - min) / divisions;
  for (int i = 0; i <= divisions; ++i) values.push_back(TickValue(i, step, min));
  return values;
}

GridLines ComputeGridLines(const AxisSetup& s) {
  const PlotMapping& m = s.mapping;
  const int bottom = m.MapY(s.yMin);
  const int top = m.MapY(s.yMax);
  const int left = m.MapX(s.xMin);
  const int right = m.MapX(s.xMax);
  GridLines grid;
  for (int x : TickPixels(s, Axis::X, Tick::Major)) grid.verticalDotted.emplace_back(x, bottom, x, top);
  if (s.xRound) {
    if (s.xMin < 0.0 && 0.0 < s.xMax) grid.verticalCentre.emplace_back(m.MapX(0.0), bottom, m.MapX(0.0), top);
  } else if (s.xDivisions % 2 == 0) {
    const int x = m.MapX(TickValue(s.xDivisions / 2, XStep(s), s.xMin));
    grid.verticalCentre.emplace_back(x, bottom, x, top);
  }
  for (int y : TickPixels(s, Axis::Y, Tick::Major)) grid.horizontalDotted.emplace_back(left, y, right, y);
  if (s.yRound) {
    if (s.yMin < 0.0 && 0.0 < s.yMax) grid.horizontalCentre.emplace_back(left, m.MapY(0.0), right, m.MapY(0.0));
  } else if (s.yDivisions % 2 == 0) {
    const int y = m.MapY(TickValue(s.yDivisions / 2, YStep(s), s.yMin));
    grid.horizontalCentre.emplace_back(left, y, right, y);
  }
  return grid;
}

std::vector<GdiSegment> ComputeTickMarks(const AxisSetup& s) {
  const PlotMapping& m = s.mapping;
  const int bottom = m.MapY(s.yMin);
  const int top = m.MapY(s.yMax);
  const int left = m.MapX(s.xMin);
  const int right = m.MapX(s.xMax);
  const std::vector<int> majorXs = TickPixels(s, Axis::X, Tick::Major);
  const std::vector<int> minorXs = TickPixels(s, Axis::X, Tick::Minor);
  const std::vector<int> majorYs = TickPixels(s, Axis::Y, Tick::Major);
  const std::vector<int> minorYs = TickPixels(s, Axis::Y, Tick::Minor);
  std::vector<GdiSegment> marks;
  marks.reserve(2 * (majorXs.size() + minorXs.size() + majorYs.size() + minorYs.size()));
  const int major = s.majorTickLength;
  const int minor = s.minorTickLength;
  AppendVerticalMarks(majorXs, bottom, major, -1, marks);
  AppendVerticalMarks(minorXs, bottom, minor, -1, marks);
  AppendVerticalMarks(majorXs, top, major, +1, marks);
  AppendVerticalMarks(minorXs, top, minor, +1, marks);
  AppendHorizontalMarks(majorYs, left, major, +1, marks);
  AppendHorizontalMarks(minorYs, left, minor, +1, marks);
  AppendHorizontalMarks(majorYs, right, major, -1, marks);
  AppendHorizontalMarks(minorYs, right, minor, -1, marks);
  return marks;
}

std::array<GdiSegment, 4> ComputeAxisLines(const AxisSetup& s) {
  const PlotMapping& m = s.mapping;
  const int bottom = m.MapY(s.yMin);
  const int top = m.MapY(s.yMax);
  const int left = m.MapX(s.xMin);
  const int right = m.MapX(s.xMax);
  return {GdiSegment(left, bottom, right, bottom), GdiSegment(left, bottom, left, top), GdiSegment(right, bottom, right, top),
          GdiSegment(left, top, right, top)};
}

std::vector<TickLabel> ComputeYTickLabels(const AxisSetup& s, const CGraphElement& element,
                                          const MeasureText& measure) {
  std::vector<TickLabel> labels;
  const int right = s.mapping.MapX(s.xMin) - s.labelGap;
  const std::vector<double> values =
      s.yRound ? s.yRound->major : LabelValues(element.m_scaleMin, element.m_scaleMax, s.yDivisions);
  std::vector<std::string> texts = s.yRound ? s.yRound->labels : FormatYLabels(values);
  for (std::size_t i = 0; i < values.size(); ++i) {
    TickLabel label{std::move(texts[i]), {}, {}};
    label.extent = measure(label.text);
    label.topRight = QPoint(right, s.mapping.MapElementY(element, values[i]) - label.extent.height / 2);
    labels.push_back(std::move(label));
  }
  return labels;
}

std::vector<TickLabel> ComputeXTickLabels(const AxisSetup& s, const MeasureText& measure) {
  std::vector<TickLabel> labels;
  const int top = s.mapping.MapY(s.yMin) + s.labelGap;
  const std::vector<double> values = s.xRound ? s.xRound->major : LabelValues(s.xMin, s.xMax, s.xDivisions);
  std::vector<std::string> texts = s.xRound ? s.xRound->labels : FormatXLabels(values);
  for (std::size_t i = 0; i < values.size(); ++i) {
    TickLabel label{std::move(texts[i]), {}, {}};
    label.extent = measure(label.text);
    label.topRight = QPoint(s.mapping.MapX(values[i]) + label.extent.width / 2, top);
    labels.push_back(std::move(label));
  }
  return labels;
}

std::vector<TickLabel> ThinOverlappingLabels(std::vector<TickLabel> labels, int minSpacing, LabelRun run) {
  if (labels.size() < 3) return labels;
  const std::size_t count = labels.size();
  std::vector<std::size_t> kept = EveryNth(count, 1);
  for (std::size_t stride : {2, 5, 10}) {
    if (!AnyOverlap(labels, kept, minSpacing, run)) break;
    kept = EveryNth(count, stride);
    // The last regular label may crowd the end label, which always stays.
    if (kept.size() > 2 && Overlap(labels[kept[kept.size() - 2]], labels.back(), minSpacing, run) &&
        (count - 1) % stride != 0)
      kept.erase(kept.end() - 2);
  }
  if (AnyOverlap(labels, kept, minSpacing, run)) kept = {0, count - 1};
  if (kept.size() == count) return labels;
  std::vector<TickLabel> thinned;
  thinned.reserve(kept.size());
  for (std::size_t i : kept) thinned.push_back(std::move(labels[i]));
  return thinned;
}

}  // namespace orvane
