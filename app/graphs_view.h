// GraphsView: the view that draws the document's latest result: the cam
// points and the sampled position in the upper graph, the chosen lower curve
// (velocity, acceleration or jerk: a view setting, not part of the profile)
// in the lower graph, the analysis panel and the Line-fallback notice. Both
// plot areas start at one column, so that a master stands at the same x in both.
// It computes nothing: the core's result is drawn as it is.
#pragma once

#include <QObject>

namespace orvane {

class CamDocument;
class TemplatePage;

class GraphsView : public QObject {
  Q_OBJECT

 public:
  enum class LowerCurve { Velocity = 0, Acceleration = 1, Jerk = 2 };

  GraphsView(CamDocument& document, TemplatePage& page);

  LowerCurve Lower() const;

 signals:
  // The lower graph shows another curve.
  void lowerCurveChanged();

 private:
  void ShowResult();
  void PlotLowerGraph();
  void AlignPlotAreas();

  CamDocument& m_document;
  TemplatePage& m_page;
};

}  // namespace orvane
