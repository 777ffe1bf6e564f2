// GraphsView: the view that draws the document's latest result: the cam
// points and the sampled position in the upper graph, the chosen lower curve
// (velocity, acceleration or jerk: a view setting, not part of the profile)
// in the lower graph, per second with a master speed, whose unit the lower
// graph's title and axis then name, the analysis panel and the Line-fallback
// notice. Both plot areas start at one column, so that a master stands at the
// same x in both.
// It computes nothing: the core's result is drawn as it is. The axes take 5 %
// of the sampled span beyond each side, and a flat range is widened so that
// its line shows; the lower graph marks the knots where its
// quantity is unbounded, the upper one where points lie beyond the range, and
// both mark the master of each limit that fails (its peak, or the jump that
// leaves it unbounded).
#pragma once

#include <QObject>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QSettings;

#include "cam/profile_result.h"
#include "graph/graph_element.h"
#include "graph/graph_marker.h"

namespace orvane {

class CamDocument;
class CVeloraCtrl;
class TemplatePage;

class GraphsView : public QObject {
  Q_OBJECT

 public:
  enum class LowerCurve { Velocity = 0, Acceleration = 1, Jerk = 2 };

  GraphsView(CamDocument& document, TemplatePage& page);

  LowerCurve Lower() const;

  // View ▸ Round axis ticks: both graphs' ticks at 1-2-5 steps, their value
  // ranges widened to the ticks that cover them, the zero line drawn. Off by
  // default; a view setting, never part of the profile. The checkable action
  // for a menu; with settings the choice is read from them and kept there.
  QAction* RoundTicksAction() const { return m_roundTicksAction; }
  void UseSettings(QSettings* settings);
  void SetRoundTicks(bool on);
  bool RoundTicks() const { return m_roundTicks; }

  // The result's knots where `curve` has no bound, marked "unbounded": the
  // seam where the position jumps for every curve, and the places where the
  // velocity jumps for the acceleration, and where it or the acceleration
  // jumps for the jerk (ProfileResult::UnboundedKnots).
  static std::vector<GraphMarker> UnboundedKnots(const ProfileResult& result, LowerCurve curve);

  // While held, the upper graph keeps the vertical scale it has (a drag's
  // diamond stays under the mouse); letting go rescales it to the design.
  void HoldPositionScale(bool hold);

 signals:
  // The lower graph shows another curve.
  void lowerCurveChanged();

 private:
  void ShowResult();
  void PlotLowerGraph();
  void AlignPlotAreas();
  // Points beyond the master range: a mark at the range's end (0 for points
  // below it, the range for those above) and a panel row, for each side.
  void MarkPointsBeyondRange();
  // Marks for each failed limit check of the result: at every peak beyond
  // the limit (ProfileResult::exceeding), or where a jump leaves it unbounded.
  std::vector<GraphMarker> FailedLimits() const;
  // The limit of the quantity the lower graph shows, with a master speed.
  std::optional<double> ShownLimit() const;

  // The value range of `graph`: flat ranges widened, covered by round ticks when they are on.
  void SetRange(CVeloraCtrl& graph, double xMin, double xMax, double yMin, double yMax) const;

  CamDocument& m_document;
  TemplatePage& m_page;
  QAction* m_roundTicksAction = nullptr;
  QSettings* m_settings = nullptr;
  bool m_roundTicks = false;
  std::optional<std::pair<double, double>> m_heldScale;  // the upper graph's y range while held
};

}  // namespace orvane
