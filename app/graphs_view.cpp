#include "app/graphs_view.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "app/cam_document.h"
#include "app/graph_setup.h"
#include "app/template_page.h"

namespace orvane {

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
  const std::size_t rowCount = profile.points.RowCount();
  {
    // The graphs drop their points before they take the new ones: take the
    // memory for the diamonds first, so that a failure leaves the picture whole.
    std::vector<CElementPoint> room;
    room.reserve(2 * (rowCount + 1));
  }
  CVeloraCtrl& position = m_page.positionGraph;
  position.ClearElement(kPointsElement);
  position.ClearElement(kPointsCopyElement);
  position.ClearElement(kPositionElement);
  m_page.velocityGraph.ClearElement(kLowerCurveElement);

  for (std::size_t i = 0; i < rowCount; ++i) {
    const CamPointNode node = profile.points.Row(i);
    position.PlotPoint(kPointsElement, node.master, node.slave);
    position.PlotPoint(kPointsCopyElement, node.master, node.slave);
  }
  position.PlotPoint(kPointsElement, profile.masterRange, 0.0);
  position.PlotPoint(kPointsCopyElement, profile.masterRange, 0.0);
  for (int k = 0; k < kCamTableSize; ++k)
    position.PlotPoint(kPositionElement, result->sampleMaster[k], result->camTable[k]);
  // The master axis starts at 0: nothing moves it.
  position.SetAxisRange(0.0, profile.masterRange, result->positionRange.yMin, result->positionRange.yMax);
  PlotLowerGraph();

  m_page.analysisPanel->Show(*m_document.Analysis(),
                             profile.interpolation == InterpolationType::Line || result->lineFallback);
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
  lower.ClearElement(kLowerCurveElement);
  const LineType line = curve == LowerCurve::Jerk ? LineType::StepVerticalFirst : LineType::Solid;
  lower.SetElementLineType(kLowerCurveElement, static_cast<int>(line));
  for (int k = 0; k < kCamTableSize; ++k) lower.PlotPoint(kLowerCurveElement, result->sampleMaster[k], samples[k]);
  lower.SetAxisRange(0.0, m_document.Profile().masterRange, range.yMin, range.yMax);
  m_page.lowerGraphTitle->setText(m_page.lowerGraphCombo->currentText());
  AlignPlotAreas();
}

void GraphsView::AlignPlotAreas() {
  CVeloraCtrl& upper = m_page.positionGraph;
  CVeloraCtrl& lower = m_page.velocityGraph;
  const int labelWidth = std::max(upper.YLabelWidth(), lower.YLabelWidth());
  upper.SetMinimumYLabelWidth(labelWidth);
  lower.SetMinimumYLabelWidth(labelWidth);
}

}  // namespace orvane
