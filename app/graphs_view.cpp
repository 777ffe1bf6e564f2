#include "app/graphs_view.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "app/cam_document.h"
#include "app/core_texts.h"
#include "app/graph_setup.h"
#include "app/physical_scale.h"
#include "app/template_page.h"
#include "cam/profile_result.h"
#include "graph/round_ticks.h"
#include "graph/view_range.h"

namespace orvane {
namespace {
constexpr COLORREF kUnboundedColour = 0x0000FF;  // red, as the graph's colours are written
const QString kRoundTicksKey = QStringLiteral("view/roundAxisTicks");

}  // namespace

GraphsView::GraphsView(CamDocument& document, TemplatePage& page)
    : QObject(&page), m_document(document), m_page(page) {
  ConfigureGraphs(page.positionGraph, page.velocityGraph);
  connect(page.lowerGraphCombo, &QComboBox::currentIndexChanged, this, [this] {
    PlotLowerGraph();
    emit lowerCurveChanged();
  });
  connect(&document, &CamDocument::recomputed, this, &GraphsView::ShowResult);
  m_roundTicksAction = new QAction(tr("&Round axis ticks"), this);
  m_roundTicksAction->setObjectName(QStringLiteral("roundTicksAction"));
  m_roundTicksAction->setCheckable(true);
  connect(m_roundTicksAction, &QAction::toggled, this, &GraphsView::SetRoundTicks);
  ShowResult();
}

void GraphsView::UseSettings(QSettings* settings) {
  m_settings = settings;
  if (m_settings) SetRoundTicks(m_settings->value(kRoundTicksKey, false).toBool());
}

void GraphsView::SetRoundTicks(bool on) {
  if (m_settings) m_settings->setValue(kRoundTicksKey, on);
  m_roundTicksAction->setChecked(on);
  if (on == m_roundTicks) return;
  m_roundTicks = on;
  m_page.positionGraph.SetRoundTicks(on);
  m_page.velocityGraph.SetRoundTicks(on);
  ShowResult();
}

void GraphsView::SetRange(CVeloraCtrl& graph, double xMin, double xMax, double yMin, double yMax) const {
  ValueRange y = WidenFlatRange(yMin, yMax);
  if (m_roundTicks) y = CoverWithRoundTicks(y.min, y.max);
  graph.SetAxisRange(xMin, xMax, y.min, y.max);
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
  std::vector<CElementPoint> curve(kCamTableSize);
  for (int k = 0; k < kCamTableSize; ++k)
    curve[static_cast<std::size_t>(k)] = {table.sampleMaster[k], table.camTable[k]};
  CVeloraCtrl& position = m_page.positionGraph;
  {
    // The knots' buffer becomes the graph's, and the hidden copy shares it:
    // one copy of 10^6 points, two only while the old one is replaced.
    std::vector<CElementPoint> diamonds;
    diamonds.reserve(profile.points.RowCount() + 1);
    diamonds.push_back({0.0, 0.0});  // the head
    for (const CamPointNode& node : profile.points.Points()) diamonds.push_back({node.master, node.slave});
    diamonds.push_back({profile.masterRange, table.slavePeriod});  // the end knot
    position.SetElementPoints(kPointsElement, std::move(diamonds));
  }
  position.ShareElementPoints(kPointsCopyElement, kPointsElement);
  position.SetElementPoints(kPositionElement, curve);
  // The master axis starts at 0: nothing moves it.
  const ValueRange positions = WithMargins(table.positionMin, table.positionMax);
  if (m_heldScale)
    position.SetAxisRange(0.0, profile.masterRange, m_heldScale->first, m_heldScale->second);
  else
    SetRange(position, 0.0, profile.masterRange, positions.min, positions.max);
  PlotLowerGraph();
  const std::optional<MachineSpeed>& machine = profile.machine;
  m_page.ShowMasterAxisTitle(machine ? QString::fromStdString(machine->masterUnit) : QString());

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
  const ValueRange range = curve == LowerCurve::Velocity       ? WithMargins(table.velocityMin, table.velocityMax)
                          : curve == LowerCurve::Acceleration ? WithMargins(table.accelerationMin, table.accelerationMax)
                                                              : WithMargins(table.jerkMin, table.jerkMax);
  const ValueRange extremes = curve == LowerCurve::Velocity       ? ValueRange{table.velocityMin, table.velocityMax}
                            : curve == LowerCurve::Acceleration ? ValueRange{table.accelerationMin, table.accelerationMax}
                                                                : ValueRange{table.jerkMin, table.jerkMax};
  CVeloraCtrl& lower = m_page.velocityGraph;
  const LineType line = curve == LowerCurve::Jerk ? LineType::StepVerticalFirst : LineType::Solid;
  lower.SetElementLineType(kLowerCurveElement, static_cast<int>(line));
  const std::optional<PhysicalScale> physical = PhysicalScaleOf(m_document.Profile());
  std::vector<CElementPoint> points(kCamTableSize);
  for (int k = 0; k < kCamTableSize; ++k)
    points[static_cast<std::size_t>(k)] = {table.sampleMaster[k], samples[static_cast<std::size_t>(k)]};
  lower.SetElementPoints(kLowerCurveElement, points);
  // With a limit of the quantity shown, its two lines and the curve both fit.
  const std::optional<double> limit = ShownLimit();
  const ValueRange shown = limit ? WithMargins(std::min(result->PerSecond(extremes.min, power), -*limit),
                                              std::max(result->PerSecond(extremes.max, power), *limit))
                                : ValueRange{result->PerSecond(range.min, power), result->PerSecond(range.max, power)};
  SetRange(lower, 0.0, m_document.Profile().masterRange, shown.min, shown.max);
  std::vector<GraphLevel> levels;
  if (limit) levels = {{*limit, kUnboundedColour}, {-*limit, kUnboundedColour}};
  lower.SetLevels(std::move(levels));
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
    if (knot.Leaves(quantity))
      marks.push_back({knot.master, knot.master, kUnboundedColour, tr("unbounded").toStdString()});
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
    m_page.analysisPanel->AddNote(tr("Beyond the range"),
                                  tr("%1: the profile runs backwards").arg(text), at);
  };
  note(below, tr("1 point below master 0"), tr("%1 points below master 0"), 0.0);
  note(beyond, tr("1 point beyond the master range"), tr("%1 points beyond the master range"),
       range);
  for (GraphMarker& mark : FailedLimits()) marks.push_back(std::move(mark));
  m_page.positionGraph.SetMarkers(std::move(marks));
}

std::vector<GraphMarker> GraphsView::FailedLimits() const {
  const ProfileResult& result = *m_document.Result();
  std::vector<GraphMarker> marks;
  for (const LimitCheck& check : result.limits) {
    if (check.ok) continue;
    const QString name = CoreText(QuantityName(check.quantity));
    if (check.unbounded) {
      marks.push_back({check.master, check.master, kUnboundedColour, tr("%1 unbounded").arg(name).toStdString()});
      continue;
    }
    // Every peak beyond the limit, each a mark.
    const std::string text = tr("%1 limit exceeded").arg(name).toStdString();
    for (const ExceedingPeak& peak : result.exceeding)
      if (peak.quantity == check.quantity) marks.push_back({peak.master, peak.master, kUnboundedColour, text});
  }
  return marks;
}

std::optional<double> GraphsView::ShownLimit() const {
  const MotionLimits& limits = m_document.Profile().limits;
  if (!m_document.Profile().machine) return std::nullopt;
  switch (Lower()) {
    case LowerCurve::Velocity:
      return limits.velocity;
    case LowerCurve::Acceleration:
      return limits.acceleration;
    case LowerCurve::Jerk:
      return limits.jerk;
  }
  return std::nullopt;
}

void GraphsView::AlignPlotAreas() {
  CVeloraCtrl& upper = m_page.positionGraph;
  CVeloraCtrl& lower = m_page.velocityGraph;
  const int labelWidth = std::max(upper.YLabelWidth(), lower.YLabelWidth());
  upper.SetMinimumYLabelWidth(labelWidth);
  lower.SetMinimumYLabelWidth(labelWidth);
}

}  // namespace orvane
