#include "app/graphs_view.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/cam_document.h"
#include "app/graph_setup.h"
#include "app/physical_scale.h"
#include "app/template_page.h"
#include "cam/profile_result.h"

namespace orvane {
namespace {
constexpr COLORREF kUnboundedColour = 0x0000FF;  // red, as the graph's colours are written
constexpr double kLargest = std::numeric_limits<double>::max();

// An axis's span of values.
struct ValueSpan {
  double min = 0.0, max = 0.0;
};

// The values with 5 % of their span on either side, also where the span
// itself exceeds the double range; saturated, so that a finite profile always
// gives the graph a finite range.
ValueSpan WithMargins(double min, double max) {
  const double span = max - min;
  const double margin = std::isfinite(span) ? span * 0.05 : max * 0.05 - min * 0.05;
  return {std::clamp(min - margin, -kLargest, kLargest), std::clamp(max + margin, -kLargest, kLargest)};
}

}  // namespace

GraphsView::GraphsView(CamDocument& document, TemplatePage& page)
    : QObject(&page), m_document(document), m_page(page) {
  ConfigureGraphs(page.positionGraph, page.velocityGraph);
  connect(page.lowerGraphCombo, &QComboBox::currentIndexChanged, this, [this] {
    PlotLowerGraph();
    emit lowerCurveChanged();
  });
  connect(&document, &CamDocument::recomputed, this, &GraphsView::ShowResult);
  ShowResult();
}

void GraphsView::HoldPositionScale(bool hold) {
  if (hold == m_heldScale.has_value()) return;
  if (hold) {
    m_heldScale.emplace(m_page.positionGraph.YMin(), m_page.positionGraph.YMax());
    return;
  }
  m_heldScale.reset();
  ShowResult();
}

GraphsView::LowerCurve GraphsView::Lower() const {
  return static_cast<LowerCurve>(m_page.lowerGraphCombo->currentIndex());
}

void GraphsView::ShowResult() {
  const ProfileResult* result = m_document.Result();
  if (result == nullptr) return;
  const CamTableResult& table = result->Table();
  const CamProfile& profile = m_document.Profile();
  // What the graphs take is made before they change, so that running out of
  // memory here leaves the picture whole.
  m_diamonds.clear();
  m_diamonds.push_back({0.0, 0.0});  // the head
  for (const CamPointNode& node : profile.points.Points()) m_diamonds.push_back({node.master, node.slave});
  m_diamonds.push_back({profile.masterRange, 0.0});
  std::vector<CElementPoint> curve(kCamTableSize);
  for (int k = 0; k < kCamTableSize; ++k)
    curve[static_cast<std::size_t>(k)] = {table.sampleMaster[k], table.camTable[k]};
  CVeloraCtrl& position = m_page.positionGraph;
  position.SetElementPoints(kPointsElement, m_diamonds);
  position.SetElementPoints(kPointsCopyElement, m_diamonds);
  position.SetElementPoints(kPositionElement, curve);
  // The master axis starts at 0: nothing moves it.
  const ValueSpan positions = WithMargins(table.positionMin, table.positionMax);
  if (m_heldScale)
    position.SetAxisRange(0.0, profile.masterRange, m_heldScale->first, m_heldScale->second);
  else
    position.SetAxisRangeWidened(0.0, profile.masterRange, positions.min, positions.max);
  PlotLowerGraph();

  m_page.analysisPanel->Show(*result, profile.interpolation == InterpolationType::Line || table.lineFallback,
                             PhysicalScaleOf(profile));
  MarkPointsBeyondRange();
  m_page.fallbackNotice->setVisible(table.lineFallback);
}

// Acceleration and jerk come from the same segments at the same masters as
// the velocity; jerk is constant on each segment, so it is drawn as steps.
void GraphsView::PlotLowerGraph() {
  const ProfileResult* result = m_document.Result();
  if (result == nullptr) return;
  const CamTableResult& table = result->Table();
  const LowerCurve curve = Lower();
  const int power = static_cast<int>(curve) + 1;
  // With a master speed the result's samples are per second^order; ω > 0 keeps their shape.
  const std::array<double, kCamTableSize>& samples = result->Shown(power);
  const ValueSpan range = curve == LowerCurve::Velocity       ? WithMargins(table.velocityMin, table.velocityMax)
                          : curve == LowerCurve::Acceleration ? WithMargins(table.accelerationMin, table.accelerationMax)
                                                              : WithMargins(table.jerkMin, table.jerkMax);
  CVeloraCtrl& lower = m_page.velocityGraph;
  const LineType line = curve == LowerCurve::Jerk ? LineType::StepVerticalFirst : LineType::Solid;
  lower.SetElementLineType(kLowerCurveElement, static_cast<int>(line));
  const std::optional<PhysicalScale> physical = PhysicalScaleOf(m_document.Profile());
  std::vector<CElementPoint> points(kCamTableSize);
  for (int k = 0; k < kCamTableSize; ++k)
    points[static_cast<std::size_t>(k)] = {table.sampleMaster[k], samples[static_cast<std::size_t>(k)]};
  lower.SetElementPoints(kLowerCurveElement, points);
  lower.SetAxisRangeWidened(0.0, m_document.Profile().masterRange, result->PerSecond(range.min, power),
                            result->PerSecond(range.max, power));
  std::vector<GraphMarker> marks = UnboundedKnots(*result, curve);
  for (GraphMarker& mark : FailedLimits()) marks.push_back(std::move(mark));
  lower.SetMarkers(std::move(marks));
  const QComboBox& selector = *m_page.lowerGraphCombo;
  QStringList choices;
  for (int i = 0; physical && i < selector.count(); ++i)
    choices << QStringLiteral("%1 (%2)").arg(selector.itemText(i), physical->RateUnit(i + 1));
  m_page.ShowLowerGraphTitle(selector.currentText(), physical ? physical->RateUnit(power) : QString(), choices);
  AlignPlotAreas();
}

std::vector<GraphMarker> GraphsView::UnboundedKnots(const ProfileResult& result, LowerCurve curve) {
  const MotionQuantity quantity = curve == LowerCurve::Velocity       ? MotionQuantity::Velocity
                                  : curve == LowerCurve::Acceleration ? MotionQuantity::Acceleration
                                                                      : MotionQuantity::Jerk;
  std::vector<GraphMarker> marks;
  // The list is not walked where the analysis finds the quantity bounded.
  if (!result.FirstUnbounded(quantity)) return marks;
  for (const UnboundedKnot& knot : result.UnboundedKnots()) {
    if (knot.Leaves(quantity)) marks.push_back({knot.master, knot.master, kUnboundedColour, "unbounded"});
  }
  return marks;
}

void GraphsView::MarkPointsBeyondRange() {
  const double range = m_document.Profile().masterRange;
  const std::vector<double>& masters = m_document.Result()->Analysis().beyondRange;
  const auto below = static_cast<std::size_t>(std::count_if(masters.begin(), masters.end(), [](double x) { return x < 0.0; }));
  const std::size_t beyond = masters.size() - below;
  std::vector<GraphMarker> marks;
  // A mark where the range ends on the side the points lie, and a panel row.
  const auto note = [&](std::size_t count, const QString& one, const QString& many, double at) {
    if (count == 0) return;
    const QString text = count == 1 ? one : many.arg(count);
    marks.push_back({at, at, kUnboundedColour, text.toStdString()});
    m_page.analysisPanel->AddNote(QStringLiteral("Beyond the range"),
                                  QStringLiteral("%1: the profile runs backwards").arg(text), at);
  };
  note(below, QStringLiteral("1 point below master 0"), QStringLiteral("%1 points below master 0"), 0.0);
  note(beyond, QStringLiteral("1 point beyond the master range"), QStringLiteral("%1 points beyond the master range"),
       range);
  for (GraphMarker& mark : FailedLimits()) marks.push_back(std::move(mark));
  m_page.positionGraph.SetMarkers(std::move(marks));
}

std::vector<GraphMarker> GraphsView::FailedLimits() const {
  std::vector<GraphMarker> marks;
  for (const LimitCheck& check : m_document.Result()->limits) {
    if (check.ok) continue;
    const std::string verdict = check.unbounded ? " unbounded" : " limit exceeded";
    marks.push_back({check.master, check.master, kUnboundedColour, std::string(QuantityName(check.quantity)) + verdict});
  }
  return marks;
}

void GraphsView::AlignPlotAreas() {
  CVeloraCtrl& upper = m_page.positionGraph;
  CVeloraCtrl& lower = m_page.velocityGraph;
  const int labelWidth = std::max(upper.YLabelWidth(), lower.YLabelWidth());
  upper.SetMinimumYLabelWidth(labelWidth);
  lower.SetMinimumYLabelWidth(labelWidth);
}

}  // namespace orvane
