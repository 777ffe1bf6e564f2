#include "app/graphs_view.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/cam_document.h"
#include "app/graph_setup.h"
#include "app/physical_scale.h"
#include "app/template_page.h"
#include "cam/motion_analysis.h"

namespace orvane {
namespace {
constexpr COLORREF kUnboundedColour = 0x0000FF;  // red, as the graph's colours are written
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

GraphsView::LowerCurve GraphsView::Lower() const {
  return static_cast<LowerCurve>(m_page.lowerGraphCombo->currentIndex());
}

void GraphsView::ShowResult() {
  const CamTableResult* result = m_document.Result();
  if (result == nullptr) return;
  const CamProfile& profile = m_document.Profile();
  // What the graphs take is made before they change, so that running out of
  // memory here leaves the picture whole.
  m_diamonds.clear();
  m_diamonds.push_back({0.0, 0.0});  // the head
  for (const CamPointNode& node : profile.points.Points()) m_diamonds.push_back({node.master, node.slave});
  m_diamonds.push_back({profile.masterRange, 0.0});
  std::vector<CElementPoint> curve(kCamTableSize);
  for (int k = 0; k < kCamTableSize; ++k)
    curve[static_cast<std::size_t>(k)] = {result->sampleMaster[k], result->camTable[k]};
  CVeloraCtrl& position = m_page.positionGraph;
  position.SetElementPoints(kPointsElement, m_diamonds);
  position.SetElementPoints(kPointsCopyElement, m_diamonds);
  position.SetElementPoints(kPositionElement, curve);
  // The master axis starts at 0: nothing moves it.
  position.SetAxisRangeWidened(0.0, profile.masterRange, result->positionRange.yMin, result->positionRange.yMax);
  m_limits.clear();
  if (profile.machine && profile.limits.Any())
    m_limits = CheckLimits(*m_document.Analysis(), profile.machine->MasterUnitsPerSecond(profile.masterRange),
                           profile.limits);
  PlotLowerGraph();

  m_page.analysisPanel->Show(*m_document.Analysis(),
                             profile.interpolation == InterpolationType::Line || result->lineFallback, m_limits,
                             PhysicalScaleOf(profile));
  MarkPointsBeyondRange();
  m_page.fallbackNotice->setVisible(result->lineFallback);
}

// Acceleration and jerk come from the same segments at the same masters as
// the velocity; jerk is constant on each segment, so it is drawn as steps.
void GraphsView::PlotLowerGraph() {
  const CamTableResult* result = m_document.Result();
  if (result == nullptr) return;
  const LowerCurve curve = Lower();
  const std::array<double, kCamTableSize>& samples = curve == LowerCurve::Velocity       ? result->velocity
                                                     : curve == LowerCurve::Acceleration ? result->acceleration
                                                                                         : result->jerk;
  const AxisRange& range = curve == LowerCurve::Velocity       ? result->velocityRange
                           : curve == LowerCurve::Acceleration ? result->accelerationRange
                                                               : result->jerkRange;
  CVeloraCtrl& lower = m_page.velocityGraph;
  const LineType line = curve == LowerCurve::Jerk ? LineType::StepVerticalFirst : LineType::Solid;
  lower.SetElementLineType(kLowerCurveElement, static_cast<int>(line));
  // With a master speed the curve is drawn per second^order; ω > 0 keeps its shape.
  const std::optional<PhysicalScale> physical = PhysicalScaleOf(m_document.Profile());
  const int power = static_cast<int>(curve) + 1;
  const auto shown = [&](double v) { return physical ? physical->Value(v, power) : v; };
  std::vector<CElementPoint> points(kCamTableSize);
  for (int k = 0; k < kCamTableSize; ++k)
    points[static_cast<std::size_t>(k)] = {result->sampleMaster[k], shown(samples[k])};
  lower.SetElementPoints(kLowerCurveElement, points);
  lower.SetAxisRangeWidened(0.0, m_document.Profile().masterRange, shown(range.yMin), shown(range.yMax));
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

std::vector<GraphMarker> GraphsView::UnboundedKnots(const CamTableResult& result, LowerCurve curve) {
  std::vector<GraphMarker> marks;
  if (curve == LowerCurve::Velocity) return marks;
  // The core's jump rule, against the largest sampled |value| of what jumps.
  const auto largest = [](double a, double b) { return std::max(std::abs(a), std::abs(b)); };
  const double velocityScale = largest(result.velocityMin, result.velocityMax);
  const double accelerationScale = largest(result.accelerationMin, result.accelerationMax);
  const std::size_t knots = result.knotX.size();
  for (std::size_t i = 1; i + 1 < knots; ++i) {
    const double at = result.knotX[i];
    const ProfilePoint left = EvaluateSegment(result, i - 1, at);
    const ProfilePoint right = EvaluateSegment(result, i, at);
    bool jumps = JumpCounts(right.velocity - left.velocity, velocityScale);
    if (curve == LowerCurve::Jerk)
      jumps = jumps || JumpCounts(right.acceleration - left.acceleration, accelerationScale);
    if (jumps) marks.push_back({at, at, kUnboundedColour, "unbounded"});
  }
  return marks;
}

void GraphsView::MarkPointsBeyondRange() {
  const CamProfile& profile = m_document.Profile();
  std::size_t beyond = 0;
  for (const CamPointNode& p : profile.points.Points()) beyond += p.master > profile.masterRange ? 1 : 0;
  std::vector<GraphMarker> marks;
  if (beyond > 0) {
    const QString text = beyond == 1 ? QStringLiteral("1 point beyond the master range")
                                     : QStringLiteral("%1 points beyond the master range").arg(beyond);
    marks.push_back({profile.masterRange, profile.masterRange, kUnboundedColour, text.toStdString()});
    m_page.analysisPanel->AddNote(QStringLiteral("Beyond the range"),
                                  QStringLiteral("%1: the profile runs backwards").arg(text), profile.masterRange);
  }
  for (GraphMarker& mark : FailedLimits()) marks.push_back(std::move(mark));
  m_page.positionGraph.SetMarkers(std::move(marks));
}

std::vector<GraphMarker> GraphsView::FailedLimits() const {
  std::vector<GraphMarker> marks;
  for (const LimitCheck& check : m_limits) {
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
